#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace veltor {

// The running calculation number of the report headings, kept in "<program>_nr_uzv.ini" beside the
// program: section "namber", key "n", the number the next report prints.
inline constexpr std::string_view kNumberingSuffix = "_nr_uzv.ini";

// 1 when the file is missing, the key is missing, or its text is not a whole 32-bit number.
std::int32_t ReadCalculationNumber(const std::filesystem::path& counter_file);

// Writes n when `folder_check` (the probe of the program's folder, which warns the user itself)
// succeeds; the file's other keys stay as they were. A counter file that cannot be read, or may
// not be written (read-only, or not a regular file), is left as it is. False when nothing was written.
bool WriteCalculationNumber(const std::filesystem::path& counter_file, std::int32_t n,
                            const std::function<bool()>& folder_check);

}  // namespace veltor

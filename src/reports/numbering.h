// The numbers of the reports, counted in a settings file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/safe_file.h"

namespace veltor {

// The running calculation number of the report headings, kept in "<program>_nr_uzv.ini" beside the
// program: section "namber", key "n", the number the next report prints.
inline constexpr std::string_view kNumberingSuffix = "_nr_uzv.ini";

// 1 when the file is missing, the key is missing, or its text is not a whole 32-bit number.
std::int32_t ReadCalculationNumber(const std::filesystem::path& counter_file);

// Writes n when `folder_check` (the probe of the program's folder, which warns the user itself)
// succeeds; the file's other keys stay as they were. A counter file that cannot be read, or may
// not be written (read-only, or not a regular file), is left as it is. The reason when nothing was
// written: the file's own (it could not be read, is read-only, is a folder or a device...), or
// kPermissionDenied when the folder check failed; `unreadable` tells that the file is there but
// could not be read (and so was not touched).
FileStatus StoreCalculationNumber(const std::filesystem::path& counter_file, std::int32_t n,
                                  const std::function<bool()>& folder_check, bool* unreadable = nullptr);

// The counter file's new text holding n: one "[namber]" section with n once, where the first such
// section stood, and every other line of a readable file as it was, with "\n" line ends. A file
// that is no settings text (control characters, broken UTF-8, lines that are neither a header nor
// key=value) becomes that section alone.
std::string CounterFileText(std::string_view old_text, std::int32_t n);

// "calculation_<n>.docx", the name of the numbered calculation report.
std::string CalculationReportName(std::int32_t n);

// The number the next report takes in `folder`: `wanted` when no file or folder of its report name
// is there, otherwise one above the highest calculation_<N>.docx found there, so that an earlier
// report is never replaced, whatever the counter says. nullopt when no number is left.
std::optional<std::int32_t> FreeReportNumber(const std::filesystem::path& folder, std::int32_t wanted);

}  // namespace veltor

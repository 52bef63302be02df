// Saved calculations: the request as a UTF-8 JSON file, written and read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "calc/request.h"
#include "core/json.h"
#include "core/safe_file.h"

namespace veltor {

// A saved calculation: one UTF-8 JSON object {"format": "veltor-calculation", "version": 1, ...}
// holding a request under names that explain themselves (list items by their texts, numbers with
// their units in the name). The fields are listed in the README.
inline constexpr std::string_view kSavedCalculationFormat = "veltor-calculation";
inline constexpr int kSavedCalculationVersion = 1;
// A saved calculation is a few kilobytes; a file beyond this is refused unread.
inline constexpr std::size_t kSavedCalculationMaxBytes = 16u << 20;

// A new calculation, as a fresh window holds it: no number entered yet.
CalculationRequest NewCalculation();

Json SavedCalculationJson(const CalculationRequest& request);

// The name a calculation type has in the file ("error_at_flow", ...).
std::string_view CalculationTypeName(CalculationType type);
// The field of the file an input is written in ("pressure_mpa", "device.beams",
// "gas_composition.components_pct", ...), as a refusal or a change names it.
std::string_view FieldKey(InputField field);
std::string SavedCalculationText(const CalculationRequest& request);

// Why a saved calculation was not read; `message` is the user's message in Russian.
struct SavedCalculationError {
    std::string message;
};

// The request of a saved calculation. A file of another format, of a newer version, or damaged (bad
// JSON, wrong types, values out of their range) gives its message and no request. Unknown fields of
// the same version are ignored.
std::optional<CalculationRequest> ParseSavedCalculation(std::string_view text, SavedCalculationError& error);

// The request of the fields of a saved calculation (format and version not checked); nullopt with
// the reason ("поле \"pressure_mpa\" должно быть числом") when a field is missing, of a wrong type or
// out of its range.
std::optional<CalculationRequest> RequestFromSavedJson(const Json& doc, std::string& reason);

// The file read (a regular file only) and parsed.
std::optional<CalculationRequest> OpenSavedCalculation(const std::filesystem::path& path, SavedCalculationError& error);

// The request written through the safe-file helper.
[[nodiscard]] FileStatus SaveCalculationFile(const std::filesystem::path& path, const CalculationRequest& request);

}  // namespace veltor

// Evaluating a saved calculation without a window, as calc does.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace veltor::cli {

struct ScenarioOptions {
    bool json = false;
    std::optional<char> decimal_separator;  // the process's setting is kept when not given
    // Where reports and the calculation number go, as the program's folder would take them; the
    // current folder when not given.
    std::filesystem::path output_dir;
};

struct ScenarioResult {
    int status = 0;   // 0 ran to the end (a refused calculation included), 2 malformed scenario
    std::string out;  // the report
    std::string err;  // the one-line error of a malformed scenario
};

// Computes a saved calculation as every caller does, without a window: the file's request is
// validated, calculated (or its devices selected) and reported as its "report" field says; a
// question is answered "Нет" and a gas method without its gas data in the file is refused. The text
// output is what the window shows after opening the file and pressing "Рассчитать"; the JSON output
// has the transcript, the result views, the record and the model flows. Status 2 for a file that
// cannot be read or is not a valid saved calculation.
ScenarioResult RunSavedCalculation(const std::filesystem::path& path, const ScenarioOptions& options);

}  // namespace veltor::cli

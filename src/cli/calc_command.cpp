/*
 * Runs the calc command: reads the file argument and the shared options, computes the saved
 * calculation, and copies its output to out. On failure it writes one error line to err, prefixed
 * with the tool and command name.
 */
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/output_text.h"
#include "cli/saved_run.h"
#include "core/number_text.h"

namespace veltor::cli {

int RunCalculationCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    FileCommand c;
    // A status comes back only after help (0) or refused arguments (2); nullopt goes on with the
    // decimal separator already set.
    if (const auto status = ParseFileCommand(kCalcCommand, args, out, err, c,
                                             {"FILE", "Saved calculation (.veltor.json)",
                                              "Print the transcript, the result views, the record and the model flows as JSON"}))
        return *status;
    const ScenarioResult result = RunSavedCalculation(std::filesystem::path(c.path), c.options);
    // A nonzero status becomes the exit status; path and message are escaped so the error stays
    // one line.
    if (result.status != 0) {
        err << "veltor-calc calc: " << EscapeControls(c.path) << ": " << EscapeControls(result.err) << "\n";
        return result.status;
    }
    out << result.out;
    return 0;
}

}  // namespace veltor::cli

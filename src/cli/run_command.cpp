#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/output_text.h"
#include "cli/scenario.h"
#include "core/number_text.h"
#include "core/safe_file.h"

namespace veltor::cli {
namespace {

const char* ReadFailure(const FileStatus& status) {
    switch (status.error) {
        case FileError::kMissing: return "no such file";
        case FileError::kNotRegularFile: return "not a regular file";
        case FileError::kPermissionDenied: return "permission denied";
        default: return "read error";
    }
}

}  // namespace

int RunScenarioCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    FileCommand c;
    if (const auto status = ParseFileCommand(kRunCommand, args, out, err, c,
                                             {"SCENARIO", "Scenario file: UTF-8 text, one action a line (see the README)",
                                              "Print every control, the record and the model flows as JSON"}))
        return *status;
    // A folder, a pipe or a device is refused unopened, and a read that fails part way refuses the
    // whole scenario: a scenario cut short would run as a different one.
    const FileContent file = ReadRegularFile(std::filesystem::path(c.path));
    if (!file.status.ok()) {
        err << "veltor-calc run: cannot read '" << EscapeControls(c.path) << "': " << ReadFailure(file.status) << "\n";
        return 2;
    }
    const ScenarioResult result = RunScenario(file.data, c.options);
    if (result.status != 0) {
        err << "veltor-calc run: " << EscapeControls(c.path) << ": " << result.err << "\n";
        return result.status;
    }
    out << result.out;
    return 0;
}

}  // namespace veltor::cli

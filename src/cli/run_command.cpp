#include <filesystem>
#include <locale>
#include <string>

#include "cli/commands.h"
#include "cli/output_text.h"
#include "cli/saved_run.h"
#include "cli/scenario.h"
#include "core/number_text.h"
#include "core/safe_file.h"

namespace veltor::cli {

char LocaleSeparator() {
    try {
        return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
    } catch (const std::exception&) {
        return '.';
    }
}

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

namespace {

// The arguments `run` and `calc` share: one file, --json and --decimal-separator. False (after one
// line on err) when they are not that; `help` when --help was asked for.
struct FileCommand {
    ScenarioOptions options;
    std::string_view path;
    bool help = false;
};

bool ParseFileCommand(std::span<const std::string_view> args, std::string_view command, std::string_view what,
                      FileCommand& c, std::ostream& err) {
    bool separator_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--help" || args[i] == "-h") {
            c.help = true;
            return true;
        }
        if (args[i] == "--json") {
            c.options.json = true;
        } else if (args[i] == "--decimal-separator") {
            if (!TakeDecimalSeparator(args, i, err)) return false;
            separator_given = true;
        } else if (args[i] == "--output-dir") {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                err << "veltor-calc " << command << ": --output-dir needs a folder\n";
                return false;
            }
            c.options.output_dir = std::filesystem::path(std::string(args[++i]));
            if (!std::filesystem::is_directory(c.options.output_dir)) {
                err << "veltor-calc " << command << ": '" << EscapeControls(args[i]) << "' is no folder\n";
                return false;
            }
        } else if (c.path.empty() && !args[i].starts_with("--")) {
            c.path = args[i];
        } else {
            err << "veltor-calc " << command << ": unexpected argument '" << EscapeControls(args[i])
                << "'; see veltor-calc " << command << " --help\n";
            return false;
        }
    }
    if (c.path.empty()) {
        err << "veltor-calc " << command << ": no " << what << " given; see veltor-calc " << command << " --help\n";
        return false;
    }
    if (!separator_given) SetDecimalSeparator(LocaleSeparator());
    return true;
}

}  // namespace

int RunScenarioCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    FileCommand c;
    if (!ParseFileCommand(args, "run", "scenario file", c, err)) return 2;
    if (c.help) {
        out << "usage: veltor-calc run SCENARIO [--json] [--decimal-separator C] [--output-dir DIR]\n"
               "  drives the main window headlessly, one action per line of SCENARIO, and prints the\n"
               "  messages and the results (--json: every control, the record and the model flows);\n"
               "  --decimal-separator takes ',' or '.'; exit status 2 for a malformed scenario\n";
        return 0;
    }
    // A folder, a pipe or a device is refused unopened, and a read that fails part way refuses the
    // whole scenario: a scenario cut short would run as a different one.
    const FileContent file = ReadRegularFile(std::filesystem::path(std::string(c.path)));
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

int RunCalculationCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    FileCommand c;
    if (!ParseFileCommand(args, "calc", "calculation file", c, err)) return 2;
    if (c.help) {
        out << "usage: veltor-calc calc FILE [--json] [--decimal-separator C] [--output-dir DIR]\n"
               "  opens a saved calculation (JSON) as the window would and presses Calculate; prints what\n"
               "  run prints for the same inputs; exit status 2 for an unreadable or invalid file\n";
        return 0;
    }
    const ScenarioResult result = RunSavedCalculation(std::filesystem::path(std::string(c.path)), c.options);
    if (result.status != 0) {
        err << "veltor-calc calc: " << EscapeControls(c.path) << ": " << EscapeControls(result.err) << "\n";
        return result.status;
    }
    out << result.out;
    return 0;
}

}  // namespace veltor::cli

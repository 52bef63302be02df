#include <filesystem>
#include <locale>
#include <string>

#include "cli/commands.h"
#include "cli/scenario.h"
#include "core/number_text.h"
#include "core/safe_file.h"

namespace veltor::cli {
namespace {

// The decimal separator of the user's locale, '.' when the environment names none that exists.
char LocaleSeparator() {
    try {
        return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
    } catch (const std::exception&) {
        return '.';
    }
}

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
    ScenarioOptions options;
    std::string_view path;
    bool separator_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            options.json = true;
        } else if (args[i] == "--decimal-separator") {
            if (!TakeDecimalSeparator(args, i, err)) return 2;
            separator_given = true;
        } else if (path.empty() && !args[i].starts_with("--")) {
            path = args[i];
        } else {
            err << "veltor-calc run: unexpected argument '" << args[i] << "'\n";
            return 2;
        }
    }
    if (path.empty()) {
        err << "veltor-calc run: no scenario file given\n";
        return 2;
    }
    if (!separator_given) SetDecimalSeparator(LocaleSeparator());
    // A folder, a pipe or a device is refused unopened, and a read that fails part way refuses the
    // whole scenario: a scenario cut short would run as a different one.
    const FileContent file = ReadRegularFile(std::filesystem::path(std::string(path)));
    if (!file.status.ok()) {
        err << "veltor-calc run: cannot read '" << EscapeControls(path) << "': " << ReadFailure(file.status) << "\n";
        return 2;
    }
    const ScenarioResult result = RunScenario(file.data, options);
    if (result.status != 0) {
        err << "veltor-calc run: " << EscapeControls(path) << ": " << result.err << "\n";
        return result.status;
    }
    out << result.out;
    return 0;
}

int RunCalculationCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    ScenarioOptions options;
    std::string_view path;
    bool separator_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            options.json = true;
        } else if (args[i] == "--decimal-separator") {
            if (!TakeDecimalSeparator(args, i, err)) return 2;
            separator_given = true;
        } else if (path.empty() && !args[i].starts_with("--")) {
            path = args[i];
        } else {
            err << "veltor-calc calc: unexpected argument '" << args[i] << "'\n";
            return 2;
        }
    }
    if (path.empty()) {
        err << "veltor-calc calc: no calculation file given\n";
        return 2;
    }
    if (!separator_given) SetDecimalSeparator(LocaleSeparator());
    const ScenarioResult result = RunSavedCalculation(std::filesystem::path(std::string(path)), options);
    if (result.status != 0) {
        err << "veltor-calc calc: " << EscapeControls(path) << ": " << EscapeControls(result.err) << "\n";
        return result.status;
    }
    out << result.out;
    return 0;
}

}  // namespace veltor::cli

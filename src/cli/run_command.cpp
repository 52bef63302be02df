#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>

#include "cli/commands.h"
#include "cli/scenario.h"
#include "core/number_text.h"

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
    std::ifstream file{std::string(path), std::ios::binary};
    if (!file) {
        err << "veltor-calc run: cannot read '" << path << "'\n";
        return 2;
    }
    std::ostringstream text;
    text << file.rdbuf();
    const ScenarioResult result = RunScenario(text.str(), options);
    if (result.status != 0) {
        err << "veltor-calc run: " << path << ": " << result.err << "\n";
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
        err << "veltor-calc calc: " << path << ": " << result.err << "\n";
        return result.status;
    }
    out << result.out;
    return 0;
}

}  // namespace veltor::cli

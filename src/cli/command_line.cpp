/*
 * Builds the CLI11 command lines the commands share. It supplies a help formatter that puts the
 * usage line first, and the common options with value checks. Parsing turns help, parse errors and
 * leftover arguments into exit statuses. CommandLine allows extras, so unknown arguments are not
 * errors inside CLI11; ParseArguments collects them afterwards and names the first.
 * ParseFileCommand chains the pieces for one-file commands: it creates the app and registers the
 * file, --json, --decimal-separator and --output-dir into a FileCommand. It parses, and only when
 * the command goes on does it set the decimal separator.
 */
#include <filesystem>
#include <functional>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/output_text.h"
#include "core/number_text.h"

namespace veltor::cli {

// std::locale("") reads the environment's locale and throws when that names none that exists; the
// catch falls back to '.'.
char LocaleSeparator() {
    try {
        return std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
    } catch (const std::exception&) {
        return '.';
    }
}

namespace {

// The help as a terminal tool's: the usage line first, then what the command does, then its
// arguments.
class HelpLayout final : public CLI::Formatter {
public:
    // Relabels the usage and subcommand headings and sets the width of the help's option-name
    // column.
    HelpLayout() {
        label("Usage", "usage");
        label("SUBCOMMAND", "COMMAND");
        column_width(28);
    }
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override {
        // A subcommand shown inside another help is printed expanded; the usage-first layout is
        // only for the app being asked.
        if (mode == CLI::AppFormatMode::Sub) return make_expanded(app);
        return make_usage(app, name) + "\n" + make_description(app) + make_positionals(app) + make_groups(app, mode) +
               make_subcommands(app, mode) + make_footer(app);
    }
    // An empty description adds nothing, so no blank line follows the usage line.
    std::string make_description(const CLI::App* app) const override {
        return app->get_description().empty() ? std::string() : app->get_description() + "\n";
    }
};

}  // namespace

std::unique_ptr<CLI::App> CommandLine(std::string name, std::string_view about) {
    auto app = std::make_unique<CLI::App>(std::string(about), std::move(name));
    app->formatter(std::make_shared<HelpLayout>());
    // Unknown arguments stay in remaining() instead of raising, so ParseArguments can refuse them
    // in its own wording.
    app->allow_extras();
    // The last of a repeated option counts, as it always did.
    app->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    return app;
}

std::unique_ptr<CLI::App> CommandLine(const CommandInfo& command) {
    return CommandLine("veltor-calc " + std::string(command.name), command.about);
}

// The text returned becomes the validator's error message; an empty string accepts the value.
CLI::Validator ValueCheck(std::function<std::string(const std::string&)> problem) {
    // No description: the option's help says what it takes.
    return CLI::Validator([problem = std::move(problem)](std::string& value) { return problem(value); }, "");
}

// The check limits the value to "," or ".", so the first character taken by the callback is the
// whole value.
CLI::Option* AddDecimalSeparatorOption(CLI::App& app, char& separator, std::string_view default_text) {
    return app
        .add_option_function<std::string>(
            "--decimal-separator", [&separator](const std::string& value) { separator = value[0]; },
            "Decimal separator of the numbers, ',' or '.' (default: " + std::string(default_text) + ")")
        ->type_name(",|.")
        // Any other character would be read as part of a number: with "0", "0,5" would read as 5.
        ->check(ValueCheck([](const std::string& value) {
            return value == "," || value == "." ? std::string() : "'" + value + "' is neither ',' nor '.'";
        }));
}

CLI::Option* AddJsonOption(CLI::App& app, bool& json, std::string_view what) {
    return app.add_flag("--json", json, std::string(what));
}

// The folder must exist at parse time: a missing path or a plain file fails is_directory and is
// refused.
CLI::Option* AddOutputDirOption(CLI::App& app, std::filesystem::path& dir) {
    return app
        .add_option_function<std::string>(
            "--output-dir", [&dir](const std::string& value) { dir = std::filesystem::path(value); },
            "Existing folder the reports go into (default: the current folder)")
        ->type_name("DIR")
        ->check(ValueCheck([](const std::string& value) {
            return std::filesystem::is_directory(value) ? std::string() : "'" + value + "' is no folder";
        }));
}

std::optional<int> ParseArguments(CLI::App& app, std::span<const std::string_view> args, std::ostream& out,
                                  std::ostream& err) {
    // CLI11 takes a vector of arguments last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        // Validator refusals arrive as ParseError too, so they become one line on err and status
        // 2; --help prints on out and gives 0.
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        return RefuseArguments(app, e.what(), err);
    }
    // Only the first leftover is named: a leading '-' reports it as an option, anything else as a
    // stray argument, e.g. "calc a.json --x" gives unknown option '--x'.
    if (const std::vector<std::string> left = app.remaining(); !left.empty()) {
        const std::string& first = left.front();
        return RefuseArguments(app, (first.starts_with('-') ? "unknown option '" : "unexpected argument '") + first + "'",
                               err);
    }
    return std::nullopt;
}

// Returns 2, the bad-arguments status every command documents.
int RefuseArguments(const CLI::App& app, std::string_view problem, std::ostream& err) {
    err << app.get_name() << ": " << EscapeControls(problem) << "; see " << app.get_name() << " --help\n";
    return 2;
}


std::optional<int> ParseFileCommand(const CommandInfo& command, std::span<const std::string_view> args,
                                    std::ostream& out, std::ostream& err, FileCommand& c, const FileArgument& file) {
    const auto app = CommandLine(command);
    // One-file commands default to the locale's separator, not the current one as the catalogue
    // does.
    char separator = LocaleSeparator();
    // An empty type_name drops the type hint after the positional's name in the help; required
    // makes a missing file a parse error.
    app->add_option(file.name, c.path, file.help)->type_name("")->required();
    AddJsonOption(*app, c.options.json, file.json_help);
    AddDecimalSeparatorOption(*app, separator, "the system locale's");
    AddOutputDirOption(*app, c.options.output_dir);
    // Returns before SetDecimalSeparator, so help or a refusal leaves the separator as it was.
    if (const auto status = ParseArguments(*app, args, out, err)) return status;
    SetDecimalSeparator(separator);
    return std::nullopt;
}

}  // namespace veltor::cli

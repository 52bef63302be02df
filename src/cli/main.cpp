// veltor-calc: the calculator's command-line tool.
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "core/build_version.h"

namespace {

using veltor::cli::CommandInfo;

struct Command {
    const CommandInfo& info;
    int (*run)(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);
};

const Command kCommands[] = {
    {veltor::cli::kCatalogueCommand, &veltor::cli::RunCatalogue},
    {veltor::cli::kMediumCommand,
     [](std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
         return veltor::cli::RunMedium(args, out, err);
     }},
    {veltor::cli::kRunCommand, &veltor::cli::RunScenarioCommand},
    {veltor::cli::kCalcCommand, &veltor::cli::RunCalculationCommand},
    {veltor::cli::kBatchCommand, &veltor::cli::RunBatchCommand},
    {veltor::cli::kUpdateCommand, &veltor::cli::RunUpdate},
};

std::string FirstLine(std::string_view text) { return std::string(text.substr(0, text.find('\n'))); }

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    // A command reads its own arguments, --help included.
    for (const Command& c : kCommands) {
        if (!args.empty() && args[0] == c.info.name) return c.run(std::span(args).subspan(1), std::cout, std::cerr);
    }

    const auto app = veltor::cli::CommandLine("veltor-calc", "The flow-meter calculator without a window.");
    const veltor::BuildVersion v = veltor::ThisBuildVersion();
    app->set_version_flag("--version", "veltor-calc " + v.file_version + " (" + v.release_date + ")",
                          "Print the version and the release date and exit");
    // Listed for the help; each command reads its own arguments, so none are taken here.
    for (const Command& c : kCommands) {
        CLI::App* listed = app->add_subcommand(std::string(c.info.name), FirstLine(c.info.about));
        listed->group("Commands");
        listed->prefix_command();
        listed->set_help_flag();
    }
    app->footer("\nveltor-calc COMMAND --help tells the options of a command.");
    // Nothing after a word that is no command counts, --version and --help included.
    app->prefix_command();
    // The tool's own help, also when a command's name follows --help.
    const auto help = [&app] {
        return app->get_formatter()->make_help(app.get(), app->get_name(), CLI::AppFormatMode::Normal);
    };
    if (args.empty()) {
        std::cout << help();
        return 2;
    }
    try {
        app->parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << help();
        return 0;
    } catch (const CLI::CallForVersion& version) {
        std::cout << version.what() << '\n';
        return 0;
    } catch (const CLI::ParseError& e) {
        return veltor::cli::RefuseArguments(*app, e.what(), std::cerr);
    }
    // Anything else is no command of the tool.
    const std::vector<std::string> left = app->remaining();
    const std::string first = left.empty() ? std::string() : left.front();
    return veltor::cli::RefuseArguments(
        *app, (first.starts_with('-') ? "unknown option '" : "unknown command '") + first + "'", std::cerr);
}

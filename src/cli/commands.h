// The commands of veltor-calc, each a function of its arguments and output streams.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/saved_run.h"
#include "medium/calc_context.h"

namespace CLI {
class App;
class Option;
class Validator;
}  // namespace CLI

namespace veltor::cli {

// A command as `veltor-calc --help` lists it (the first line of `about`) and as its own --help
// describes it.
struct CommandInfo {
    std::string_view name;
    std::string_view about;
};

inline constexpr CommandInfo kCatalogueCommand{"catalogue", "Prints the per-size data of every device family."};
inline constexpr CommandInfo kMediumCommand{
    "medium",
    "Prints a medium's record and its state at a point, as the device models obtain them.\n"
    "Exit status 1 when K cannot be computed at the point (k_ratio = -1, a warning on stderr)."};
inline constexpr CommandInfo kRunCommand{
    "run",
    "Drives the main window without a display, one action a line of SCENARIO; prints the results.\n"
    "Exit status 2 for a malformed scenario; a calculation that refuses its inputs exits 0."};
inline constexpr CommandInfo kCalcCommand{
    "calc",
    "Computes a saved calculation as the window does, without a window, and prints what run prints.\n"
    "Exit status 2 for an unreadable or invalid file; a refused calculation exits 0."};
inline constexpr CommandInfo kBatchCommand{
    "batch",
    "Computes one calculation per row of a table into a table of each row's inputs and results.\n"
    "Exit status 2 for an unreadable file or unknown columns, 1 when the results cannot be written."};
inline constexpr CommandInfo kUpdateCommand{
    "update",
    "Checks for a newer signed version of the program; with --yes installs and starts it.\n"
    "Exit status 0 when installed or up to date, 1 otherwise."};

// Each command takes its arguments (without the command word) and returns the exit status:
// 0 on success or after printing its --help on out, 2 on bad arguments (one line on err ending
// with "see veltor-calc COMMAND --help", nothing on out).
int RunCatalogue(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// veltor-calc medium: the medium's record and its state at one point (p kPa, T K), as the device
// models obtain them. Exit status 1 when K cannot be computed at the point (the state is printed
// with k_ratio = -1 and the warning goes to err).
int RunMedium(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
              const GasMethodLookup& gas_methods = &GasMethodFor);

// veltor-calc run SCENARIO: drives the main window as the scenario's user does and prints the
// transcript and the results. Exit status 2 for a malformed scenario or bad arguments (one line on
// err), 0 otherwise, a refused calculation included.
int RunScenarioCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// veltor-calc calc FILE: opens a saved calculation and presses "Рассчитать", printing what `run`
// prints for the same inputs. Exit status 2 for an unreadable or invalid file or bad arguments (one
// line on err), 0 otherwise, a refused calculation included.
int RunCalculationCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// veltor-calc update: the program's update check without a window. Exit status 0 when installed or
// up to date, 1 otherwise.
int RunUpdate(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// veltor-calc batch INPUT: one calculation per row of a table, on several threads, into a table of
// results. Exit status 2 for bad arguments, an unreadable input or base file, or unknown columns; 1
// when the results cannot be written; 0 otherwise, refused rows included.
int RunBatchCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

// The decimal separator of the user's locale, '.' when the environment names none that exists.
char LocaleSeparator();

// The command line of the tool or of one command ("veltor-calc medium"): the help starts with the
// usage line, and arguments it does not know are left for ParseArguments to name.
std::unique_ptr<CLI::App> CommandLine(std::string name, std::string_view about);
std::unique_ptr<CLI::App> CommandLine(const CommandInfo& command);

// The options several commands take, each defined here once.
// --decimal-separator ,|.: the separator of the numbers read and printed; `separator` keeps the
// command's own default (`default_text` in the help) when the option is not given.
CLI::Option* AddDecimalSeparatorOption(CLI::App& app, char& separator, std::string_view default_text);
// --json: the output as JSON; `what` says what it holds.
CLI::Option* AddJsonOption(CLI::App& app, bool& json, std::string_view what);
// --output-dir DIR: an existing folder for the reports.
CLI::Option* AddOutputDirOption(CLI::App& app, std::filesystem::path& dir);

// A check of an option's value: `problem` tells what is wrong with the value, empty when nothing is.
// The refusal names the option first: "--jobs: '0' is not a whole number from 1 to 256".
CLI::Validator ValueCheck(std::function<std::string(const std::string&)> problem);

// Reads args into the options of app. nullopt when the command goes on; otherwise its exit status:
// 0 after the help was printed on out, 2 after one line on err named the bad argument.
std::optional<int> ParseArguments(CLI::App& app, std::span<const std::string_view> args, std::ostream& out,
                                  std::ostream& err);

// Writes "NAME: PROBLEM; see NAME --help" on err, control characters escaped, and returns 2.
int RefuseArguments(const CLI::App& app, std::string_view problem, std::ostream& err);

// What `run` and `calc` share: one file, --json, --decimal-separator and --output-dir. The file is
// named and explained in the help by `file`. nullopt when the command goes on (the decimal separator
// then set), otherwise its exit status, as ParseArguments gives it.
struct FileCommand {
    ScenarioOptions options;
    std::string path;
};
struct FileArgument {
    std::string name, help, json_help;
};
std::optional<int> ParseFileCommand(const CommandInfo& command, std::span<const std::string_view> args,
                                    std::ostream& out, std::ostream& err, FileCommand& c, const FileArgument& file);

}  // namespace veltor::cli

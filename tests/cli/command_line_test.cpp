// The command line of veltor-calc: the options its commands share, each command's help and the
// one-line refusals of bad arguments; the tool itself, run as a user runs it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "../core/separator_guard.h"
#include "../core/temp_folder.h"

namespace veltor::cli {
namespace {

using Runner = int (*)(std::span<const std::string_view>, std::ostream&, std::ostream&);

// Adapts RunMedium to the Runner pointer type, so medium can sit in kCommands and in the refusal
// cases beside the other commands.
int Medium(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    return RunMedium(args, out, err);
}

// One captured run: the exit status and everything written to standard output and standard error.
struct CommandRun {
    // -1 marks a run that produced no status; Call always overwrites it, while Tool keeps it when
    // the spawn, the wait or a normal exit fails.
    int status = -1;
    std::string out, err;
};

// Runs a command in-process: the strings become views into args, which outlive the call, and both
// streams are turned into text after the runner returns.
CommandRun Call(Runner run, const std::vector<std::string>& args) {
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    CommandRun r;
    r.status = run(views, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// One command under test: its name as printed in help, its entry point and the option texts its
// help must contain.
struct Command {
    const char* name;
    Runner run;
    // Each is looked for as a plain substring of the help, placeholder included, such as
    // "--output-dir DIR".
    std::vector<const char*> shared;   // the shared options the command takes
};

// Only run and calc list --output-dir; the help test also checks that the other commands never
// mention it.
const Command kCommands[] = {
    {"catalogue", &RunCatalogue, {"--decimal-separator ,|."}},
    {"medium", &Medium, {"--json", "--decimal-separator ,|."}},
    {"run", &RunScenarioCommand, {"--json", "--decimal-separator ,|.", "--output-dir DIR"}},
    {"calc", &RunCalculationCommand, {"--json", "--decimal-separator ,|.", "--output-dir DIR"}},
    {"batch", &RunBatchCommand, {"--decimal-separator ,|."}},
    {"update", &RunUpdate, {}},
};

TEST(CommandLine, EachCommandsHelpIsItsOwnAndRunsNothing) {
    // The guard sets ',' as the separator the commands start from; a command given
    // --decimal-separator changes that process-wide value.
    const test::SeparatorGuard keep(',');
    for (const Command& c : kCommands) {
        // --help alone must succeed with exit 0 and nothing on standard error.
        const CommandRun r = Call(c.run, {"--help"});
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_EQ(r.err, "") << c.name;
        // rfind at position 0 is a starts-with test; the trailing blank requires more usage text
        // after the command name.
        EXPECT_EQ(r.out.rfind("usage: veltor-calc " + std::string(c.name) + " ", 0), 0u) << r.out;
        for (const char* option : c.shared) EXPECT_NE(r.out.find(option), std::string::npos) << c.name << ": " << option;
        // Only run and calc accept --output-dir, so no other help may mention it.
        if (std::string_view(c.name) != "run" && std::string_view(c.name) != "calc") {
            EXPECT_EQ(r.out.find("--output-dir"), std::string::npos) << c.name;
        }
    }
    // Help is asked for, so the table is not printed.
    EXPECT_EQ(Call(&RunCatalogue, {"--decimal-separator", ".", "-h"}).out.find("dn_index"), std::string::npos);
}

TEST(CommandLine, BadArgumentsGiveOneLineThatNamesTheProblemAndPointsToTheHelp) {
    const test::SeparatorGuard keep(',');
    const test::TempFolder folder;
    const std::string file = (folder.path() / "file.txt").string();
    // The empty file exists, so the refusals come from the option checks; it also serves as a path
    // that is not a folder for --output-dir.
    std::ofstream(file) << "";
    // Never created, so --output-dir must reject it as no folder.
    const std::string nowhere = (folder.path() / "nowhere").string();
    struct Case {
        const char* command;
        Runner run;
        std::vector<std::string> args;
        std::string problem;
    };
    // The escape case expects the control byte shown as backslash text, -j is reported under its
    // long name --jobs, and an empty --program value counts as missing.
    const Case cases[] = {
        {"catalogue", &RunCatalogue, {"--decimal-separator", "0"}, "--decimal-separator: '0' is neither ',' nor '.'"},
        {"medium", &Medium, {"--code", "9", "--p", "100", "--t", "230", "--decimal-separator", ";"},
         "--decimal-separator: ';' is neither ',' nor '.'"},
        {"run", &RunScenarioCommand, {file, "--decimal-separator", ",,"}, "--decimal-separator: ',,' is neither ',' nor '.'"},
        {"calc", &RunCalculationCommand, {file, "--decimal-separator"}, "--decimal-separator: 1 required ,|. missing"},
        // A terminal would take the escape sequence for a command.
        {"batch", &RunBatchCommand, {file, "--decimal-separator", "\x1b[2J"},
         "--decimal-separator: '\\x1b[2J' is neither ',' nor '.'"},
        {"run", &RunScenarioCommand, {file, "--output-dir", nowhere}, "--output-dir: '" + nowhere + "' is no folder"},
        {"calc", &RunCalculationCommand, {file, "--output-dir", file}, "--output-dir: '" + file + "' is no folder"},
        {"catalogue", &RunCatalogue, {"--json"}, "unknown option '--json'"},
        {"run", &RunScenarioCommand, {file, "other.txt"}, "unexpected argument 'other.txt'"},
        {"calc", &RunCalculationCommand, {"--json"}, "FILE is required"},
        {"batch", &RunBatchCommand, {file, "--jobs", "0"}, "--jobs: '0' is not a whole number from 1 to 256"},
        {"batch", &RunBatchCommand, {file, "-j", "2.5"}, "--jobs: '2.5' is not a whole number from 1 to 256"},
        {"update", &RunUpdate, {"--check-only", "--yes"}, "--check-only and --yes exclude each other"},
        {"update", &RunUpdate, {"--program", ""}, "--program: needs a value"},
    };
    // Every refusal has the same shape: exit status 2, nothing on standard output and exactly one
    // stderr line that points to the command's own help.
    for (const Case& c : cases) {
        const CommandRun r = Call(c.run, c.args);
        const std::string name = std::string("veltor-calc ") + c.command;
        EXPECT_EQ(r.status, 2) << c.problem;
        EXPECT_EQ(r.out, "") << c.problem;
        EXPECT_EQ(r.err, name + ": " + c.problem + "; see " + name + " --help\n");
    }
}

TEST(CommandLine, TheSeparatorGivenIsTheOneTheNumbersUse) {
    const test::SeparatorGuard keep(',');
    // The '.' run must succeed and leave '.' as the process separator.
    const CommandRun point = Call(&RunCatalogue, {"--decimal-separator", "."});
    ASSERT_EQ(point.status, 0) << point.err;
    EXPECT_EQ(DecimalSeparator(), '.');
    const CommandRun comma = Call(&RunCatalogue, {"--decimal-separator", ","});
    ASSERT_EQ(comma.status, 0) << comma.err;
    // Both outputs get every '.' turned into ','; they must then match, so the separator of the
    // numbers is the only allowed difference.
    std::string expected = point.out;
    std::replace(expected.begin(), expected.end(), '.', ',');
    std::string got = comma.out;
    std::replace(got.begin(), got.end(), '.', ',');   // titles keep their own points
    EXPECT_EQ(got, expected);
    // Rules out a vacuous match: identical outputs would mean the separator had no effect.
    EXPECT_NE(point.out, comma.out);
    // Not given, the process's separator stays.
    EXPECT_EQ(Call(&RunCatalogue, {}).out, comma.out);
}

// veltor-calc as a program: its stdout, stderr and exit status.
CommandRun Tool(const std::vector<std::string>& args) {
    // The folder holds the files that take the child's standard output and standard error; they
    // are read back after it exits.
    const test::TempFolder folder;
    const std::string out_file = (folder.path() / "out").string(), err_file = (folder.path() / "err").string();
    std::vector<std::string> words = {VELTOR_CALC_PROGRAM};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // argv points into words, so words must stay alive and unchanged until posix_spawn returns;
    // the list ends with the null entry exec requires.
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors 1 and 2 of the child are opened onto the truncated files, so both streams can be
    // compared in full.
    posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // posix_spawn takes argv[0] as a path, without a PATH search, and passes on the test's own
    // environment.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    CommandRun r;
    int status = 0;
    // A status is taken only after a successful spawn, a wait that reaped this child and a normal
    // exit; a child ended by a signal keeps -1.
    if (spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status)) r.status = WEXITSTATUS(status);
    const auto read = [](const std::string& path) {
        // Binary mode keeps the bytes as written, so line endings and escaped text compare
        // exactly.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    r.out = read(out_file);
    r.err = read(err_file);
    return r;
}

TEST(CommandLineTool, ListsItsCommandsAndHandsEachItsArguments) {
    const CommandRun help = Tool({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: veltor-calc ", 0), 0u) << help.out;
    // Command names are searched only after the "Commands:" heading, each as an indented line "
    // NAME ".
    const auto commands = help.out.find("\nCommands:\n");
    ASSERT_NE(commands, std::string::npos) << help.out;
    for (const char* name : {"catalogue", "medium", "run", "calc", "batch", "update"})
        EXPECT_NE(help.out.find(std::string("\n  ") + name + " ", commands), std::string::npos) << name;

    // With no arguments the tool prints the same help to standard output but exits 2.
    const CommandRun none = Tool({});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.out, help.out);
    // A --help before the command belongs to the tool and wins over the command after it.
    EXPECT_EQ(Tool({"--help", "run"}).out, help.out);

    // --help after a command is that command's, not the tool's.
    const CommandRun medium = Tool({"medium", "--help"});
    EXPECT_EQ(medium.status, 0);
    EXPECT_EQ(medium.out.rfind("usage: veltor-calc medium ", 0), 0u) << medium.out;
    // The medium help carries its own option --composition.
    EXPECT_NE(medium.out.find("--composition"), std::string::npos) << medium.out;

    // The same medium arguments succeed, so the refusal below comes from --fast alone and is
    // reported under the medium command's name.
    EXPECT_EQ(Tool({"medium", "--code", "9", "--p", "100", "--t", "230"}).status, 0);
    const CommandRun refused = Tool({"medium", "--code", "9", "--p", "100", "--t", "230", "--fast"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "veltor-calc medium: unknown option '--fast'; see veltor-calc medium --help\n");

    // --version prints exactly one line, starting with the tool name.
    const CommandRun version = Tool({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("veltor-calc ", 0), 0u) << version.out;
    EXPECT_EQ(std::count(version.out.begin(), version.out.end(), '\n'), 1) << version.out;

    struct Case {
        std::vector<std::string> args;
        const char* err;
    };
    // An unknown command is shown with its control byte escaped; an option before the command is
    // judged by the tool, which knows no --json; a bad command is refused before a later --version
    // counts.
    const Case wrong[] = {
        {{"bogus\x07"}, "veltor-calc: unknown command 'bogus\\x07'; see veltor-calc --help\n"},
        {{"--json", "run"}, "veltor-calc: unknown option '--json'; see veltor-calc --help\n"},
        {{"bogus", "--version"}, "veltor-calc: unknown command 'bogus'; see veltor-calc --help\n"},
    };
    for (const Case& c : wrong) {
        const CommandRun r = Tool(c.args);
        EXPECT_EQ(r.status, 2) << c.err;
        EXPECT_EQ(r.out, "") << c.err;
        EXPECT_EQ(r.err, c.err);
    }
}

}  // namespace
}  // namespace veltor::cli

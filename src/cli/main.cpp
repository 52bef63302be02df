// veltor-calc: the calculator's command-line tool.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/output_text.h"
#include "core/number_text.h"
#include "core/build_version.h"

namespace {

constexpr const char* kUsage =
    "usage: veltor-calc COMMAND [options]\n"
    "commands:\n"
    "  catalogue [--decimal-separator ,|.] per-size data of every device family\n"
    "  medium --code N --p KPA --t K [--rho-st X --n2 PCT --co2 PCT]\n"
    "         [--composition I=PCT,I=PCT,... --basis 0|1|2] [--direct] [--json] [--decimal-separator ,|.]\n"
    "                                      properties of a medium at a point (codes 1..21; --rho-st, --n2,\n"
    "                                      --co2 for codes 1 and 2; --composition for 3..7 with indices\n"
    "                                      0..23 and percentages written with '.'; --direct adds the state\n"
    "                                      of the method's own routine; JSON numbers always use '.')\n"
    "  run SCENARIO [--json] [--decimal-separator ,|.] [--output-dir DIR]\n"
    "                                      drives the main window headlessly, one action per line\n"
    "                                      (CONTROL = VALUE, click CONTROL, TForm2./TForm3. dialog input,\n"
    "                                      answer = ..., savefile = ...), and prints the messages and\n"
    "                                      the results; reports go into DIR (default: the current\n"
    "                                      folder); exit status 2 for a malformed scenario\n"
    "  calc FILE [--json] [--decimal-separator ,|.] [--output-dir DIR]\n"
    "                                      opens a saved calculation (JSON) and presses Calculate; prints\n"
    "                                      what run prints; exit status 2 for an unreadable or invalid file\n"
    "  batch INPUT [-o OUTPUT] [--jobs N] [--base FILE] [--decimal-separator ,|.]\n"
    "                                      one calculation per row of INPUT (CSV or .xlsx, columns named\n"
    "                                      after the saved calculation's fields) over the base FILE, on N\n"
    "                                      threads (default: every core); OUTPUT (.xlsx or .csv, default\n"
    "                                      INPUT-results.xlsx) holds each row's inputs and results; exit\n"
    "                                      status 2 for bad arguments, an unreadable file or unknown columns\n"
    "  update [--url URL] [--check-only] [--yes] [--no-start] [--public-key HEX] [--program PATH]\n"
    "                                      checks for a newer signed version and, with --yes, installs it\n"
    "                                      over PATH (default: veltor beside this program) and starts it\n"
    "                                      (not with --no-start); exit status 0 when installed or up to\n"
    "                                      date, 1 otherwise\n";

// The usage of one command: its lines of the overall usage, from its name to the next command.
std::string CommandUsage(std::string_view command) {
    const std::string all = kUsage;
    const std::string start = "\n  " + std::string(command) + " ";
    const auto from = all.find(start);
    if (from == std::string::npos) return {};
    auto to = from + 1;
    // The next line that starts a command (two blanks, then a letter).
    for (auto line = all.find('\n', to); line != std::string::npos; line = all.find('\n', line + 1)) {
        if (line + 3 < all.size() && all.compare(line + 1, 2, "  ") == 0 && all[line + 3] != ' ') {
            to = line + 1;
            return "usage: veltor-calc" + all.substr(from + 2, to - from - 2);
        }
    }
    return "usage: veltor-calc" + all.substr(from + 2);
}

bool AsksForHelp(const std::vector<std::string_view>& args) {
    for (std::string_view a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    // Every option a command takes is listed in the usage; `veltor-calc COMMAND --help` shows its part.
    if (!args.empty() && args[0] == "--version") {
        const veltor::BuildVersion v = veltor::ThisBuildVersion();
        std::cout << "veltor-calc " << v.file_version << " (" << v.release_date << ")\n";
        return 0;
    }
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return args.empty() ? 2 : 0;
    }
    const std::string_view command = args[0];
    args.erase(args.begin());
    if (AsksForHelp(args)) {
        const std::string usage = CommandUsage(command);
        if (!usage.empty()) {
            std::cout << usage;
            return 0;
        }
    }
    if (command == "catalogue") return veltor::cli::RunCatalogue(args, std::cout, std::cerr);
    if (command == "run") return veltor::cli::RunScenarioCommand(args, std::cout, std::cerr);
    if (command == "calc") return veltor::cli::RunCalculationCommand(args, std::cout, std::cerr);
    if (command == "batch") return veltor::cli::RunBatchCommand(args, std::cout, std::cerr);
    if (command == "update") return veltor::cli::RunUpdate(args, std::cout, std::cerr);
    if (command == "medium") return veltor::cli::RunMedium(args, std::cout, std::cerr);
    std::cerr << "veltor-calc: unknown command '" << veltor::cli::EscapeControls(command)
              << "'; see veltor-calc --help\n";
    return 2;
}

// veltor-calc: the calculator's command-line tool.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "core/number_text.h"

namespace {

constexpr const char* kUsage =
    "usage: veltor-calc COMMAND [options]\n"
    "commands:\n"
    "  catalogue [--decimal-separator C]   per-size data of every device family\n";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return args.empty() ? 2 : 0;
    }
    const std::string_view command = args[0];
    args.erase(args.begin());
    if (command == "catalogue") return veltor::cli::RunCatalogue(args, std::cout, std::cerr);
    std::cerr << "veltor-calc: unknown command '" << command << "'\n" << kUsage;
    return 2;
}

// Scenario files are outside input of the command-line tool: each one either runs to its end or is
// refused as malformed with one line naming the reason; the JSON output is always valid JSON.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "cli/scenario.h"
#include "core/json.h"

namespace {

std::filesystem::path g_folder;

// Whatever a scenario writes (reports, the calculation counter, saved calculations) goes into a
// folder of this run's own, emptied after every input so that each input starts alike.
void EmptyFolder() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(g_folder, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string name = (std::filesystem::temp_directory_path() / "veltor-scenario-fuzz-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr || ::chdir(name.c_str()) != 0) __builtin_trap();
    g_folder = name;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const std::string_view scenario(reinterpret_cast<const char*>(data), size);
    // Only names inside the run's own folder: no folder part at all.
    if (scenario.find('/') != std::string_view::npos) return 0;

    for (bool json : {false, true}) {
        veltor::cli::ScenarioOptions options;
        options.json = json;
        options.decimal_separator = ',';
        const auto result = veltor::cli::RunScenario(scenario, options);
        if (result.status == 2) {
            if (result.err.empty() || result.err.find('\n') != std::string::npos || !result.out.empty())
                __builtin_trap();
        } else if (result.status == 0) {
            if (!result.err.empty()) __builtin_trap();
            std::string error;
            if (json && !veltor::ParseJson(result.out, error)) __builtin_trap();
        } else {
            __builtin_trap();
        }
        EmptyFolder();
        if (result.status == 2) break;   // refused before anything ran: the JSON run says the same
    }
    return 0;
}

// Scenario files are outside input of the command-line tool.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    veltor::cli::ScenarioSession session;
    std::string error;
    (void)session.ExecuteAll(std::string_view(reinterpret_cast<const char*>(data), size), error);
    (void)veltor::cli::ScenarioText(session);
    return 0;
}

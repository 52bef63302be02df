// A saved calculation from anywhere: it is either read whole or refused with one line, and what is
// read saves to a file that reads back as the same request.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "calc/saved_calculation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace veltor;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    SavedCalculationError error;
    const auto request = ParseSavedCalculation(text, error);
    if (!request) {
        if (error.message.empty() || error.message.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    const std::string saved = SavedCalculationText(*request);
    SavedCalculationError again;
    const auto reread = ParseSavedCalculation(saved, again);
    if (!reread || SavedCalculationText(*reread) != saved) std::abort();
    return 0;
}

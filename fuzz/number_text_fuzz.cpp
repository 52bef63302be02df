// Number text typed by the user: reading must never crash, and a number read prints back as a text
// that reads again to the printed value (within the rounding of the print) and prints the same.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/decimals.h"
#include "core/number_text.h"

namespace {

void Check(double v, int decimals) {
    const std::string text = veltor::FormatFixed(v, decimals);
    const auto back = veltor::ParseNumber(text);
    if (!back) __builtin_trap();                                      // a printed number reads
    if (veltor::FormatFixed(*back, decimals) != text) __builtin_trap();  // and prints the same
    // Printing rounds at the last decimal or at the 8th significant digit, whichever comes first.
    const double ulp_last_decimal = 0.5 * std::pow(10.0, -decimals);
    const double ulp_significant = 5e-8 * std::fabs(v) + 1e-300;
    if (std::fabs(*back - v) > (ulp_last_decimal + ulp_significant) * (1.0 + 1e-9)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (char separator : {',', '.'}) {
        veltor::SetDecimalSeparator(separator);
        const std::string normal = veltor::NormalizeDecimal(text);
        if (const auto v = veltor::ParseNumber(normal)) {
            for (int decimals = 0; decimals <= 8; ++decimals) Check(*v, decimals);
            (void)veltor::RoundToSignificant(*v, 3);
            Check(*v, veltor::DecimalsFor(*v, 6));
            Check(*v, veltor::DecimalsForSignificant(*v, 5));
        }
    }
    return 0;
}

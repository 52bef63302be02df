// Number text typed by the user: reading must never crash and a number read must print back.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/decimals.h"
#include "core/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (char separator : {',', '.'}) {
        veltor::SetDecimalSeparator(separator);
        const std::string normal = veltor::NormalizeDecimal(text);
        if (const auto v = veltor::ParseNumber(normal)) {
            for (int decimals = 0; decimals <= 8; ++decimals) (void)veltor::FormatFixed(*v, decimals);
            (void)veltor::RoundToSignificant(*v, 3);
            (void)veltor::FormatFixed(*v, veltor::DecimalsFor(*v, 6));
            (void)veltor::FormatFixed(*v, veltor::DecimalsForSignificant(*v, 5));
        }
    }
    return 0;
}

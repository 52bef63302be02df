#include "core/decimals.h"

#include <cmath>
#include <cstdint>

namespace veltor {

int DecimalsFor(double x, int n) {
    if (n <= 0 || !std::isfinite(x)) return 0;
    const double frac = x - std::trunc(x);
    // Round half to even, as the fraction is scaled and rounded like a currency amount.
    auto m = static_cast<std::int64_t>(std::nearbyint(std::fabs(frac) * std::pow(10.0, n)));
    if (m == 0) return 0;
    int zeros = 0;
    while (m % 10 == 0 && zeros < n) {
        m /= 10;
        ++zeros;
    }
    return n - zeros;
}

int DecimalsForSignificant(double x, int s) {
    if (!std::isfinite(x)) return 0;
    double int_part = std::fabs(std::trunc(x));
    int k = 1;
    while (int_part >= 10.0) {
        int_part /= 10.0;
        ++k;
    }
    return k < s ? s - k : 0;
}

}  // namespace veltor

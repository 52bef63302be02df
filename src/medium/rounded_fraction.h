// A percentage as a fraction, rounded as it prints.
#pragma once

#include <charconv>
#include <cmath>
#include <system_error>

namespace veltor {

// A percentage as a fraction, percent * 0.01, rounded to 7 decimals the way the value prints and
// reads back (to the nearest, ties to even, on the exact binary value). Away from a tie the scaled
// value rounds to the same integer N, and N / 1e7 is the correctly rounded value of the printed
// decimal, so only near-ties take the way through the text.
inline double RoundedFraction(float percent) {
    const double x = static_cast<double>(percent) * 0.01;
    const double scaled = x * 1e7;
    if (std::fabs(scaled) < 1e15) {
        const double n = std::nearbyint(scaled);
        if (std::fabs(std::fabs(scaled - n) - 0.5) > 1e-3) return n / 1e7;
    }
    char text[64];
    const auto printed = std::to_chars(text, text + sizeof text, x, std::chars_format::fixed, 7);
    double back = x;  // a value that does not print (not finite) stays as it is and fails later
    if (printed.ec == std::errc{}) std::from_chars(text, printed.ptr, back, std::chars_format::fixed);
    return back;
}

}  // namespace veltor

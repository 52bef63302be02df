// Comparisons of single-precision quantities within one unit of their last place.
#pragma once

namespace veltor {

// Three-way comparison used by every limit test: values closer than 2^-23 (one unit of the
// last place of a float near 1) are equal. Returns 0 for equal, 1 for a > b and 3 for a < b.
inline constexpr double kCompareTolerance = 1.1920929e-7;

inline int CompareFloat(double a, double b) {
    const double d = a - b;
    if (d < kCompareTolerance && d > -kCompareTolerance) return 0;
    return d > 0 ? 1 : 3;
}

// The comparisons the limit tests ask, each through CompareFloat.
inline bool NearlyEqual(double a, double b) { return CompareFloat(a, b) == 0; }
inline bool LessThan(double a, double b) { return CompareFloat(a, b) == 3; }
inline bool GreaterThan(double a, double b) { return CompareFloat(a, b) == 1; }
inline bool AtMost(double a, double b) { return CompareFloat(a, b) != 1; }
inline bool AtLeast(double a, double b) { return CompareFloat(a, b) != 3; }

}  // namespace veltor

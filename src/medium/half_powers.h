// Half-integer powers of the temperature for the equations of state.
#pragma once

#include <array>
#include <cmath>

namespace veltor {

// T^(h/2) for h = -Fall..Rise, each a product of a few correctly rounded factors (T^½, 1/T^½, T,
// 1/T), so that a series in half powers of T costs no pow() per term and every method gets the same
// digits for the same power.
template <int Fall, int Rise>
class HalfPowers {
public:
    explicit HalfPowers(double t) {
        fall_[0] = rise_[0] = 1.0;
        fall_[1] = 1.0 / std::sqrt(t);
        fall_[2] = 1.0 / t;
        rise_[1] = std::sqrt(t);
        rise_[2] = t;
        for (int h = 3; h <= Fall; ++h) fall_[h] = fall_[h / 2] * fall_[h - h / 2];
        for (int h = 3; h <= Rise; ++h) rise_[h] = rise_[h / 2] * rise_[h - h / 2];
    }
    double Of(int h) const { return h >= 0 ? rise_[h] : fall_[-h]; }   // T^(h/2)

private:
    static_assert(Fall >= 2 && Rise >= 2);
    std::array<double, Fall + 1> fall_{};
    std::array<double, Rise + 1> rise_{};
};

}  // namespace veltor

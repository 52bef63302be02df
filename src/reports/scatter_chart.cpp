#include "reports/scatter_chart.h"

#include <cmath>

namespace veltor {

std::optional<AxisScale> RoundAxisScale(double lo, double hi) {
    if (!std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo)) return std::nullopt;
    const double rough = (hi - lo) / 5;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // The step of 1, 2, 5 or 10 times the power nearest to a fifth of the span, on a log scale.
    double major = power;
    for (const double m : {2.0, 5.0, 10.0})
        if (std::abs(std::log(m * power / rough)) < std::abs(std::log(major / rough))) major = m * power;
    AxisScale scale;
    scale.major = major;
    scale.min = std::floor(lo / major) * major;
    scale.max = std::ceil(hi / major) * major;
    // -0 prints as "-0" on some axes.
    if (scale.min == 0) scale.min = 0;
    return scale;
}

}  // namespace veltor

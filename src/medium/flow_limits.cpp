/*
 * Turns each slot's control value of a device block into a flow at working conditions and at
 * standard conditions. ConvertControlValues reads the kind of each slot and derives a bore
 * velocity or a flow from the value and the medium at the FlowPoint. It then converts between
 * working and standard flow, corrects insertion executions for the velocity profile and zeroes any
 * result that is not finite. InterpolateCurve supplies the Reynolds-dependent factors from the
 * block's curves and its profile table.
 */
#include "medium/flow_limits.h"

#include <cmath>

#include "medium/medium_types.h"

namespace veltor {
namespace {

constexpr double kQuarterPi = 0.78539816;   // bore area = kQuarterPi * d^2
constexpr double kSecondsPerHour = 3600.0;

// Slot kinds as the control values state them (kind = |code| - 1).
bool IsKind(int kind, int a, int b) { return kind == a || kind == b; }

}  // namespace

// Scans the leading increasing run, then stops at the first abscissa not below x, so i is the
// right end of the bracketing segment. Example: xs = {1, 2, 4, 3} and n = 4 give last = 2; x = 3
// stops at i = 2 and, in linear mode, returns the midpoint of ys[1] and ys[2]; x = 5 returns
// ys[2].
float InterpolateCurve(int mode, int n, const float* xs, const float* ys, float x) {
    // A NaN x also fails this test and gets the first ordinate.
    if (!(x >= xs[0])) return ys[0];
    int last = 0;  // last point of the leading strictly increasing run
    while (last + 1 < n && xs[last + 1] > xs[last]) ++last;
    int i = 0;
    while (i <= last && x > xs[i]) ++i;
    if (i > last) return ys[last];
    if (i == 0) return ys[0];

    const double x0 = xs[i - 1], x1 = xs[i], y0 = ys[i - 1], y1 = ys[i];
    switch (mode) {
        case 1:
            // Modes 1 and 2 take logarithms of x/x0 and x1/x0 (mode 2 also of y1/y0), so they need
            // positive abscissas, and mode 2 also positive ordinates.
            return static_cast<float>(y0 + (y1 - y0) * std::log(x / x0) / std::log(x1 / x0));
        case 2:
            return static_cast<float>(y0 * std::pow(x / x0, std::log(y1 / y0) / std::log(x1 / x0)));
        default:
            return static_cast<float>(y0 + (y1 - y0) * (x - x0) / (x1 - x0));
    }
}

void ConvertControlValues(const DeviceBlock& e_uzv, const FlowPoint& point,
                          std::array<float, kControlSlots>& kontr_q_ru,
                          std::array<float, kControlSlots>& kontr_q_su) {
    const double d20 = e_uzv.d20;
    const double area = kQuarterPi * d20 * d20;
    const double k = point.k_ratio;
    const double p = point.p_kpa, t = point.t_k;
    const double rho = point.rho, mu = point.mu, c = point.sound_speed;
    const Beam& beam = e_uzv.luch[0];
    // An insertion execution is recognised by dtr_pogr being larger than d20; its flows are
    // rescaled after the conversion.
    const bool insertion = e_uzv.dtr_pogr > e_uzv.d20;

    for (std::size_t i = 0; i < kControlSlots; ++i) {
        float qw = 0.0f, qs = 0.0f;
        const int kind = ControlKindOf(e_uzv.kontr_kod[i]);
        const double value = e_uzv.kontr_zn[i];
        bool standard_given = false;  // the value is a flow at standard conditions
        bool usable = true;           // the inputs the kind needs are there

        if (kind < 0) {
            kontr_q_ru[i] = 0.0f;
            kontr_q_su[i] = 0.0f;
            continue;
        }
        if (IsKind(kind, 2, 6)) {
            qw = static_cast<float>(value);
        } else if (IsKind(kind, 3, 7)) {
            standard_given = true;
            qs = static_cast<float>(value);
            // A standard flow is given, so the working flow is derived back through K, p and T;
            // the block after the conversions is skipped, so the insertion correction never
            // applies to kinds 3 and 7.
            qw = static_cast<float>(qs * k / (kStandardFactor * p / t));
        } else if (IsKind(kind, 11, 15)) {
            qw = static_cast<float>(kSecondsPerHour * value * area);
        } else if (IsKind(kind, 12, 16)) {
            usable = c != 0.0;
            qw = static_cast<float>(kSecondsPerHour * value * c * area);
        } else if (IsKind(kind, 10, 14)) {
            usable = rho != 0.0 && d20 != 0.0;
            // Inverts Re = rho v d / mu for the velocity.
            if (usable) qw = static_cast<float>(kSecondsPerHour * (value * mu / (rho * d20)) * area);
        } else if (kind == 26) {
            usable = rho != 0.0;
            // Velocity from the value taken as a dynamic pressure, v = sqrt(2 value / rho).
            if (usable) qw = static_cast<float>(kSecondsPerHour * std::sqrt(2.0 * value / rho) * area);
        } else if (IsKind(kind, 13, 17)) {
            usable = c != 0.0 && beam.cos_fi != 0.0f && beam.L_usl != 0.0f && rho != 0.0 && mu != 0.0;
            if (usable) {
                const double l_usl = beam.L_usl;
                const double t0_us = 1e6 * l_usl / c;
                // t0_us is the transit time along L_usl in microseconds; the velocity comes from
                // the value over t0 squared and the beam cosine. The Reynolds number of that
                // velocity picks the factor from curve 13 or 17 by logarithmic interpolation.
                const double v = l_usl * (1e6 * value / (t0_us * t0_us)) / (2.0 * beam.cos_fi);
                const double re = rho * v * d20 / mu;
                const float* xs = kind == 13 ? e_uzv.curve13_x() : e_uzv.curve17_x();
                const float* ys = kind == 13 ? e_uzv.curve13_y() : e_uzv.curve17_y();
                const double f = InterpolateCurve(1, static_cast<int>(kCurvePoints), xs, ys, static_cast<float>(re));
                qw = static_cast<float>(kSecondsPerHour * area * v * f);
            }
        }

        if (usable && !standard_given) {
            // Liquids (gas false) convert by K alone; gases also by pressure and temperature.
            qs = point.gas ? static_cast<float>(qw * kStandardFactor * p / (t * k)) : static_cast<float>(qw / k);
            if (insertion) {
                usable = d20 != 0.0 && mu != 0.0;
                if (usable) {
                    // The area ratio s = (dtr_pogr/d20)^2 rescales the flow from the bore to the
                    // dtr_pogr section; vb keeps the bore velocity from before that scaling for
                    // the Reynolds number.
                    const double m = e_uzv.dtr_pogr / d20;
                    const double s = m * m;
                    const double vb = qw / (kSecondsPerHour * area);
                    qw = static_cast<float>(s * qw);
                    qs = static_cast<float>(s * qs);
                    const double y = e_uzv.y_pogr;
                    const double re = 0.817 * std::pow(y, -1.0 / 7.0) * vb * e_uzv.dtr_pogr * rho / mu;
                    double n = InterpolateCurve(1, static_cast<int>(kProfilePoints), e_uzv.profile_re.data(),
                                                e_uzv.profile_n.data(), static_cast<float>(re));
                    // n is held within [0.7, 0.9]. Example: n = 0.8 gives a = 4 and b = 3 +
                    // sqrt(11) ≈ 6.317; with y_pogr = 0.5 this gives f = 0.8 / 0.5^(1/6.317) ≈
                    // 0.893.
                    if (n > 0.9) n = 0.9;
                    if (n < 0.7) n = 0.7;
                    const double a = n / (1.0 - n);
                    const double b = 0.75 * a + std::sqrt(0.5625 * a * a + 0.5 * a);
                    const double f = n / std::pow(y, 1.0 / b);
                    qw = static_cast<float>(f * qw);
                    qs = static_cast<float>(f * qs);
                }
            }
        }

        // Nothing that is not a number may reach the flow limits.
        if (!usable || !std::isfinite(qw) || !std::isfinite(qs)) qw = qs = 0.0f;
        kontr_q_ru[i] = qw;
        kontr_q_su[i] = qs;
    }
}

}  // namespace veltor

/*
 * Turns tabulated saturation points of six substances into saturation pressure, saturation
 * temperature and the message that refuses a point in the wrong phase. A lookup finds the
 * substance's Line in kLines, picks the bracketing interval of its ascending points with
 * IntervalOf, and interpolates ln p linearly in 1/T between the interval's ends.
 * SaturationTemperature runs the same straight line the other way. WrongPhaseText uses both: the
 * pressure at the point's temperature decides the phase, and for water the boiling temperature at
 * the point's pressure goes into the text.
 */
#include "medium/saturation.h"

#include <cmath>
#include <span>

#include "core/compare.h"
#include "core/number_text.h"
#include "medium/pure_substances.h"

namespace veltor {
namespace {

// One tabulated point: temperature in K, pressure in kPa. Within each table both values rise from
// point to point, which IntervalOf relies on for either key.
struct SaturationPoint {
    double t_k;
    double p_kpa;
};

// Saturation pressures by the ancillary vapour-pressure equations of the reference equations of
// state (carbon dioxide: Span-Wagner; ethane: Buecker-Wagner; ammonia: Gao et al. 2020; ethylene:
// Smukala, Span and Wagner 2000), by Lee-Kesler for acetylene (rough) and by IAPWS-IF97 region 4
// for water.
constexpr SaturationPoint kCarbonDioxide[] = {
    {220, 599.13}, {225, 735.08}, {230, 892.91}, {235, 1074.67}, {240, 1282.49}, {245, 1518.53},
    {250, 1785.04}, {255, 2084.33}, {260, 2418.78}, {265, 2790.91}, {270, 3203.35}, {275, 3658.93},
    {280, 4160.76}, {285, 4712.31}, {290, 5317.70}, {295, 5982.15}, {300, 6713.12},
};
constexpr SaturationPoint kEthane[] = {
    {213.15, 378.78}, {218.15, 459.25}, {223.15, 551.79}, {228.15, 657.46}, {233.15, 777.33},
    {243.15, 1064.14}, {248.15, 1233.37}, {253.15, 1421.41}, {258.15, 1629.48}, {263.15, 1858.87},
    {268.15, 2110.91}, {273.15, 2387.02}, {278.15, 2688.72}, {283.15, 3017.67}, {288.15, 3375.78},
    {293.15, 3765.37}, {298.15, 4189.61}, {303.15, 4654.31},
};
constexpr SaturationPoint kAmmonia[] = {
    {213.15, 21.84}, {218.15, 30.08}, {223.15, 40.77}, {228.15, 54.42}, {233.15, 71.62},
    {243.15, 119.37}, {248.15, 151.42}, {253.15, 190.04}, {258.15, 236.15}, {263.15, 290.72},
    {268.15, 354.77}, {273.15, 429.42}, {278.15, 515.79}, {283.15, 615.07}, {288.15, 728.53},
    {293.15, 857.43}, {298.15, 1003.12}, {303.15, 1166.97}, {308.15, 1350.41}, {313.15, 1554.89},
    {318.15, 1781.94}, {323.15, 2033.11}, {333.15, 2614.28}, {338.15, 2947.65}, {343.15, 3311.90},
    {348.15, 3708.87}, {353.15, 4140.50},
};
constexpr SaturationPoint kAcetylene[] = {
    {213.15, 355.40}, {218.15, 440.71}, {223.15, 540.57}, {228.15, 656.41}, {233.15, 789.70},
    {243.15, 1114.61}, {248.15, 1309.35}, {253.15, 1527.80}, {258.15, 1771.67}, {263.15, 2042.82},
    {268.15, 2343.20}, {273.15, 2674.99}, {278.15, 3040.53}, {283.15, 3442.48}, {288.15, 3883.81},
    {293.15, 4367.88}, {298.15, 4898.54}, {303.15, 5480.23}, {308.15, 6118.06}, {313.15, 6817.98},
    {318.15, 7586.93}, {323.15, 8432.99}, {333.15, 10396.17}, {338.15, 11537.64},
    {343.15, 12805.68}, {348.15, 14218.79}, {353.15, 15798.98},
};
constexpr SaturationPoint kEthylene[] = {
    {213.15, 754.03}, {218.15, 898.39}, {223.15, 1061.88}, {228.15, 1245.95}, {233.15, 1452.08},
    {243.15, 1936.65}, {248.15, 2218.33}, {253.15, 2528.59}, {258.15, 2869.35}, {263.15, 3242.78},
    {268.15, 3651.42}, {273.15, 4098.56}, {278.15, 4589.10},
};
constexpr SaturationPoint kWater[] = {
    {263, 0.28}, {268, 0.42}, {273, 0.60}, {278, 0.86}, {283, 1.22}, {288, 1.69}, {293, 2.32},
    {298, 3.14}, {303, 4.21}, {308, 5.58}, {313, 7.33}, {318, 9.52}, {323, 12.26}, {328, 15.65},
    {333, 19.81}, {343, 31.00}, {348, 38.35}, {353, 47.13}, {358, 57.53}, {363, 69.78},
    {368, 84.14}, {373, 100.88}, {378, 120.28}, {383, 142.66}, {403.15, 270.26}, {408.15, 313.20},
    {413.15, 361.50}, {418.15, 415.63}, {423.15, 476.10}, {428.15, 543.42}, {433.15, 618.14},
    {438.15, 700.82}, {443.15, 792.05}, {448.15, 892.45}, {453.15, 1002.63}, {458.15, 1123.27},
    {463.15, 1255.02}, {468.15, 1398.58}, {473.15, 1554.67}, {478.15, 1724.02}, {483.15, 1907.39},
    {488.15, 2105.55}, {493.15, 2319.29}, {498.15, 2549.42}, {503.15, 2796.79}, {513.15, 3346.65},
    {518.15, 3650.91}, {523.15, 3975.94}, {528.15, 4322.67}, {533.15, 4692.07},
};

// A substance's line: its points, and the critical point that bounds both lookups. Steam and water
// share one table and the same critical values.
struct Line {
    MediumCode code;
    std::span<const SaturationPoint> points;
    double t_critical_k;
    double p_critical_kpa;
};

// Critical points of the same formulations (acetylene: the accepted 308.3 K, 6138 kPa).
const Line kLines[] = {
    {kMediumCarbonDioxide, kCarbonDioxide, 304.1282, 7377.3},
    {kMediumEthane, kEthane, 305.322, 4872.2},
    {kMediumAmmonia, kAmmonia, 405.56, 11363.4},
    {kMediumAcetylene, kAcetylene, 308.3, 6138.0},
    {kMediumEthylene, kEthylene, 282.35, 5041.8},
    {kMediumSteam, kWater, 647.096, 22064.0},
    {kMediumWater, kWater, 647.096, 22064.0},
};

// Linear search of kLines. A code without an entry gives null, which the callers turn into no
// value.
const Line* LineOf(MediumCode code) {
    for (const Line& line : kLines) {
        if (line.code == code) return &line;
    }
    return nullptr;
}

// The interval of the line whose ends bracket `x` by `key`, the outermost one beyond the ends.
template <typename Key>
std::size_t IntervalOf(std::span<const SaturationPoint> points, double x, Key key) {
    // Steps past each interval whose upper end is still below x and stops at the last interval, so
    // the result is in 0..size-2. Carbon dioxide at x = 222 stops at once, giving 220..225. At x =
    // 302 it ends on 295..300, which is then extrapolated.
    std::size_t i = 0;
    while (i + 2 < points.size() && x > key(points[i + 1])) ++i;
    return i;
}

double InverseT(const SaturationPoint& s) { return 1.0 / s.t_k; }
double LogP(const SaturationPoint& s) { return std::log(s.p_kpa); }

// Three significant digits: 1.43, 0.0716, 12.8.
std::string ThreeDigits(double x) {
    // The digits before the point set the decimals. For 0.0716, floor(log10) is -2, giving 4
    // decimals. For 12.8 it gives 1. For 1234 it gives -1, clamped to 0. Zero or a negative value
    // takes 2.
    const int decimals = x > 0.0 ? 2 - static_cast<int>(std::floor(std::log10(x))) : 2;
    return FormatFixed(x, decimals < 0 ? 0 : decimals);
}

}  // namespace

std::optional<double> SaturationPressure(MediumCode code, double t_k) {
    const Line* line = LineOf(code);
    // The negated test also refuses NaN. A temperature equal to the critical one still gets a
    // pressure, and one below the first point is extrapolated from the first interval.
    if (line == nullptr || !(t_k > 0.0) || t_k > line->t_critical_k) return std::nullopt;
    const auto& pts = line->points;
    // Ascending temperature: the interval by temperature is the interval by 1/T read backwards.
    const std::size_t i = IntervalOf(pts, t_k, [](const SaturationPoint& s) { return s.t_k; });
    const SaturationPoint& a = pts[i];
    const SaturationPoint& b = pts[i + 1];
    // The fraction along the interval in 1/T, below 0 or above 1 outside the table. For carbon
    // dioxide at 222 K, f = (1/222 - 1/220)/(1/225 - 1/220) ≈ 0.405, so ln p lies that far from ln
    // 599.13 to ln 735.08, about 651 kPa.
    const double f = (1.0 / t_k - InverseT(a)) / (InverseT(b) - InverseT(a));
    return std::exp(LogP(a) + (LogP(b) - LogP(a)) * f);
}

std::optional<double> SaturationTemperature(MediumCode code, double p_kpa) {
    const Line* line = LineOf(code);
    // At or above the critical pressure there is no boiling temperature. Below the first tabulated
    // pressure, the first interval is extended.
    if (line == nullptr || !(p_kpa > 0.0) || p_kpa >= line->p_critical_kpa) return std::nullopt;
    const auto& pts = line->points;
    const std::size_t i = IntervalOf(pts, p_kpa, [](const SaturationPoint& s) { return s.p_kpa; });
    const SaturationPoint& a = pts[i];
    const SaturationPoint& b = pts[i + 1];
    // The same fraction along ln p is taken along 1/T, and the reciprocal turns the result back
    // into kelvin.
    const double f = (std::log(p_kpa) - LogP(a)) / (LogP(b) - LogP(a));
    return 1.0 / (InverseT(a) + (InverseT(b) - InverseT(a)) * f);
}

std::optional<std::string> WrongPhaseText(MediumCode code, float p_mpa, float t_c) {
    if (code == kMediumSteam) return std::nullopt;
    const double p_kpa = static_cast<double>(p_mpa) * 1000.0;
    const double t_k = static_cast<double>(t_c) + 273.15;
    const auto p_sat = SaturationPressure(code, t_k);
    // With no line, or above the critical temperature, the phase is not judged and the point
    // passes.
    if (!p_sat) return std::nullopt;
    // Every point of a model run passes here: the text is made only for a point that is refused.
    if (code == kMediumWater) {
        // Water above its saturation pressure stays liquid. At or below that pressure it boils,
        // and the text gives the boiling temperature at this pressure in °C to one decimal.
        if (GreaterThan(p_kpa, *p_sat)) return std::nullopt;
        const auto t_boil = SaturationTemperature(code, p_kpa);
        if (!t_boil) return std::nullopt;
        return "При P = " + FormatUpTo(p_mpa, 6) + " МПа " + PureSubstance(code).name + " кипит при T ≥ " +
               FormatFixed(*t_boil - 273.15, 1) + " °C; расчет для жидкости невозможен.";
    }
    // A gas below its saturation pressure stays a gas. Otherwise the text gives that pressure
    // converted to MPa with three significant digits.
    if (LessThan(p_kpa, *p_sat)) return std::nullopt;
    return "При T = " + FormatUpTo(t_c, 2) + " °C " + PureSubstance(code).name + " конденсируется при P ≥ " +
           ThreeDigits(*p_sat / 1000.0) + " МПа; расчет для газа невозможен.";
}

}  // namespace veltor

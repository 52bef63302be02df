/*
 * Checks InterpolateCurve, which reads an ordinate off a tabulated curve in one of three modes,
 * and ConvertControlValues, which turns each control slot of a DeviceBlock into a working flow
 * q_ru and a standard flow q_su for one FlowPoint. The Conversion fixture owns the block, the
 * point and both output arrays: a test fills slots with Slot, then calls Run. Expected values are
 * rebuilt by hand from the slot value, the point's properties and the bore area, so each case also
 * works as a worked formula.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "medium/flow_limits.h"
#include "medium/medium_types.h"

namespace veltor {
namespace {

TEST(InterpolateCurve, ModesAndBounds) {
    const float xs[] = {10, 100, 1000, 500, 2000};  // strictly increasing for the first three points only
    const float ys[] = {1, 2, 4, 8, 16};
    struct Case {
        const char* what;
        int mode, n;
        float x;
        double expected;
    };
    // The modes are tried at 31.6227766, the geometric mean of 10 and 100. Mode 1 is linear in log
    // x, which gives 1.5 between ordinates 1 and 2. Mode 2 is linear in log x and log y, which
    // gives sqrt(1*2). Mode 0 at the arithmetic midpoint 55 also gives 1.5.
    const Case cases[] = {
        {"below the first point", 1, 5, 5, 1},
        {"not a number", 1, 5, std::nanf(""), 1},
        {"at the first point", 2, 5, 10, 1},
        {"mode 1, logarithmic in x", 1, 5, 31.6227766f, 1.5},
        {"mode 2, power law", 2, 5, 31.6227766f, std::sqrt(2.0)},
        {"other modes, linear", 0, 5, 55, 1.5},
        {"at an inner point", 0, 5, 100, 2},
        {"beyond the increasing run: its last ordinate", 0, 5, 1500, 4},
        {"n limits the run", 0, 2, 500, 2},
    };
    // The run ends where the abscissas stop rising or after n points. Past its end the run's last
    // ordinate holds, so 1500 gives ys[2] = 4, and with n = 2, 500 gives ys[1] = 2. Below the run,
    // and for NaN, the first ordinate 1 is expected.
    for (const Case& c : cases) {
        EXPECT_NEAR(InterpolateCurve(c.mode, c.n, xs, ys, c.x), c.expected, 1e-5) << c.what;
    }
    // flat_x[1] equals flat_x[0], so the run has one point and x = 6 takes its ordinate 3,
    // although 6 lies between 5 and 7.
    const float flat_x[] = {5, 5, 7};
    const float flat_y[] = {3, 9, 9};
    EXPECT_EQ(InterpolateCurve(1, 3, flat_x, flat_y, 6), 3.0f) << "second abscissa not above the first";
}

constexpr double kFactor = 2.8931655563779914;
constexpr double kPi = 3.14159265358979;

// The default point is 101.325 kPa, 293.15 K and K = 1 with the last flag true; ReferencePoints
// uses false for a liquid. d20 = 0.1 is the bore diameter fed to Area.
struct Conversion : ::testing::Test {
    DeviceBlock block;
    FlowPoint point{101.325f, 293.15f, 1.0, 1.2f, 1.8e-5f, 340.0f, true};
    std::array<float, kControlSlots> q_ru{}, q_su{};

    Conversion() { block.d20 = 0.1f; }
    void Slot(std::size_t i, std::int8_t code, float value) {
        block.kontr_kod[i] = code;
        block.kontr_zn[i] = value;
    }
    // Prefilling with -9 makes any slot the conversion skipped show up, so the zero checks prove
    // every slot is written.
    void Run() {
        q_ru.fill(-9.0f);
        q_su.fill(-9.0f);
        ConvertControlValues(block, point, q_ru, q_su);
    }
    static double Area(double d) { return kPi / 4 * d * d; }
};

TEST_F(Conversion, KindsOfControlValue) {
    point = {202.65f, 293.15f, 0.95, 2.5f, 1.5e-5f, 330.0f, true};
    block.luch[0] = {0.1f, 0.5f};
    for (std::size_t i = 0; i < kCurvePoints; ++i) {
        block.curves[i] = 1.0f;                     // kind 13 abscissas
        block.curves[kCurvePoints + i] = 1.0f;      // kind 13 factors
        block.curves[2 * kCurvePoints + i] = 1.0f;  // kind 17 abscissas
        block.curves[3 * kCurvePoints + i] = 2.0f;  // kind 17 factors
    }
    // to_standard is the working-to-standard multiplier kFactor * p / (T * K) for this point. v_dt
    // is the velocity expected from the transit-time codes for beam path 0.1, cosine 0.5, sound
    // speed c and value 0.02.
    const double a = Area(0.1), k = 0.95, rho = 2.5, mu = 1.5e-5, c = 330;
    const double to_standard = kFactor * 202.65 / (293.15 * k);
    const double v_dt = 0.1 * (1e6 * 0.02 / std::pow(1e6 * 0.1 / c, 2)) / (2 * 0.5);
    struct Case {
        std::int8_t code;
        float value;
        double q_ru, q_su;
    };
    // For flow rows, q_ru is 3600 times a velocity times the bore area, and q_su is q_ru times
    // to_standard. The velocity is M*c for the Mach code, Re*mu/(rho*D) for Reynolds and
    // sqrt(2*dp/rho) for dynamic pressure. Codes 3 and -7 both take the value as the working flow.
    // Code 4 takes it as q_su and divides by to_standard to get q_ru.
    const Case cases[] = {
        {0, 5, 0, 0},                                               // empty slot
        {-1, 233, 0, 0},                                            // temperature limit
        {2, 10000, 0, 0},                                           // pressure limit
        {3, 100, 100, 100 * to_standard},                           // working flow
        {-7, 100, 100, 100 * to_standard},
        {4, 100, 100 * k / (kFactor * 202.65 / 293.15), 100},       // standard flow
        {12, 2, 3600 * 2 * a, 3600 * 2 * a * to_standard},          // velocity
        {-13, 0.1f, 3600 * 0.1 * c * a, 3600 * 0.1 * c * a * to_standard},  // Mach number
        {-11, 4000, 3600 * (4000 * mu / (rho * 0.1)) * a, 3600 * (4000 * mu / (rho * 0.1)) * a * to_standard},
        {27, 5, 3600 * std::sqrt(2 * 5 / rho) * a, 3600 * std::sqrt(2 * 5 / rho) * a * to_standard},
        {-14, 0.02f, 3600 * a * v_dt, 3600 * a * v_dt * to_standard},      // transit time, kind-13 curve
        {18, 0.02f, 3600 * a * v_dt * 2, 3600 * a * v_dt * 2 * to_standard},  // kind-17 curve
        {9, 50, 0, 0},                                              // a kind with no flow
    };
    // Row i fills slot i, so one Run converts every code in the table together.
    for (std::size_t i = 0; i < std::size(cases); ++i) Slot(i, cases[i].code, cases[i].value);
    Run();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // For zero rows the tolerance falls to 1e-9. The unary plus prints the int8_t code as a
        // number, not a character.
        EXPECT_NEAR(q_ru[i], cases[i].q_ru, 1e-5 * std::abs(cases[i].q_ru) + 1e-9) << "code " << +cases[i].code;
        EXPECT_NEAR(q_su[i], cases[i].q_su, 1e-5 * std::abs(cases[i].q_su) + 1e-9) << "code " << +cases[i].code;
    }
    // Slots past the table must come out 0, not the -9 prefill.
    for (std::size_t i = std::size(cases); i < kControlSlots; ++i) EXPECT_EQ(q_ru[i], 0.0f);
}

TEST_F(Conversion, ReferencePoints) {
    Slot(0, 3, 100);  // kind 2 at standard conditions, K = 1
    Run();
    EXPECT_FLOAT_EQ(q_ru[0], 100.0f);
    EXPECT_FLOAT_EQ(q_su[0], 100.0f);

    point.p_kpa = 202.65f;  // kind 3 at twice the standard pressure
    Slot(0, 4, 100);
    Run();
    EXPECT_FLOAT_EQ(q_ru[0], 50.0f);
    EXPECT_FLOAT_EQ(q_su[0], 100.0f);

    point = {500.0f, 300.0f, 0.98, 1000.0f, 1e-3f, 1.0f, false};  // liquid: Qs = Qw / K
    Slot(0, 3, 100);
    Run();
    // For the liquid point, pressure and temperature drop out: 100 / 0.98 is about 102.04.
    EXPECT_FLOAT_EQ(q_su[0], static_cast<float>(100 / 0.98));
}

// The bore flow 3600 * Area(0.036) per unit velocity is scaled by s, the square of dtr_pogr over
// d20 (about 192.9), and by a profile factor built from an exponent n and y_pogr.
TEST_F(Conversion, InsertionProfileCorrection) {
    block.d20 = 0.036f;
    block.dtr_pogr = 0.5f;
    block.y_pogr = 0.2f;
    Slot(0, 12, 1.0f);   // velocity 1 m/s in the probe bore
    Slot(1, 4, 100.0f);  // a standard flow is taken as it stands
    const double s = std::pow(0.5 / 0.036, 2);
    const double q_bore = 3600 * Area(0.036);
    // With a = n / (1 - n), n = 0.7 gives a = 7/3, b about 3.81 and a factor about 1.068.
    const auto profile_factor = [](double n) {
        const double a = n / (1 - n);
        const double b = 0.75 * a + std::sqrt(0.5625 * a * a + 0.5 * a);
        return n / std::pow(0.2, 1 / b);
    };

    Run();  // the profile curve left all zero gives n = 0.7
    EXPECT_NEAR(q_ru[0], q_bore * s * profile_factor(0.7), 1e-5 * q_ru[0]);
    EXPECT_NEAR(q_su[0], q_bore * s * profile_factor(0.7) * kFactor * 101.325 / 293.15, 1e-5 * q_su[0]);
    EXPECT_NEAR(profile_factor(0.7), 0.7 / std::pow(0.2, 1 / (0.75 * 7 / 3 + std::sqrt(0.5625 * 49 / 9 + 0.5 * 7 / 3))), 1e-12);
    // The standard flow in slot 1 gets neither the area ratio nor the profile factor.
    EXPECT_FLOAT_EQ(q_su[1], 100.0f);

    block.profile_re = {1, 1e3f, 1e9f, 0, 0, 0};
    block.profile_n = {0.95f, 0.95f, 0.95f, 0, 0, 0};  // above 0.9: limited to 0.9
    Run();
    EXPECT_NEAR(q_ru[0], q_bore * s * profile_factor(0.9), 1e-5 * q_ru[0]);

    // Re = 0.817 y^(-1/7) vb D rho / mu = 2e6 here; n between 1e6 and 1e7, logarithmic in Re.
    point.rho = static_cast<float>(2e6 * 1.8e-5 / (0.817 * std::pow(0.2, -1.0 / 7) * 1.0 * 0.5));
    block.profile_re = {1e6f, 1e7f, 0, 0, 0, 0};
    block.profile_n = {0.75f, 0.85f, 0, 0, 0, 0};
    Run();
    EXPECT_NEAR(q_ru[0], q_bore * s * profile_factor(0.75 + 0.1 * std::log10(2.0)), 2e-5 * q_ru[0]);
}

// Each case zeroes one quantity that a formula divides by. Both flows must then be exactly 0
// rather than an infinity or NaN.
TEST_F(Conversion, MissingPropertyGivesNoFlowInsteadOfInfinity) {
    block.luch[0] = {0.1f, 0.5f};
    struct Case {
        const char* what;
        std::int8_t code;
        float d20;
        FlowPoint point;
        Beam beam;
    };
    const FlowPoint good{300.0f, 290.0f, 0.99, 3.0f, 1.7e-5f, 340.0f, true};
    // Copies good and overwrites one member through a pointer to member, so each case differs in
    // that field alone.
    auto with = [&](auto member, float v) {
        FlowPoint p = good;
        p.*member = v;
        return p;
    };
    const Case cases[] = {
        {"Reynolds, zero bore", -11, 0.0f, good, {0.1f, 0.5f}},
        {"Reynolds, zero density", -11, 0.1f, with(&FlowPoint::rho, 0.0f), {0.1f, 0.5f}},
        {"dynamic pressure, zero density", 27, 0.1f, with(&FlowPoint::rho, 0.0f), {0.1f, 0.5f}},
        {"Mach number, zero sound speed", 13, 0.1f, with(&FlowPoint::sound_speed, 0.0f), {0.1f, 0.5f}},
        {"transit time, zero sound speed", -14, 0.1f, with(&FlowPoint::sound_speed, 0.0f), {0.1f, 0.5f}},
        {"transit time, zero viscosity", -14, 0.1f, with(&FlowPoint::mu, 0.0f), {0.1f, 0.5f}},
        {"transit time, zero beam cosine", -14, 0.1f, good, {0.1f, 0.0f}},
        {"transit time, zero path", -14, 0.1f, good, {0.0f, 0.5f}},
    };
    // d20, beam and point are reset on every pass because the fixture's block persists across
    // iterations.
    for (const Case& c : cases) {
        block.d20 = c.d20;
        block.luch[0] = c.beam;
        point = c.point;
        Slot(0, c.code, 0.02f);
        Run();
        EXPECT_EQ(q_ru[0], 0.0f) << c.what;
        EXPECT_EQ(q_su[0], 0.0f) << c.what;
    }

    // Insertion with no immersion depth would divide by zero.
    block.d20 = 0.036f;
    block.dtr_pogr = 0.5f;
    // The bore and dtr_pogr are as in the insertion test but y_pogr is zero, and velocity code 12
    // must then give 0 for both flows.
    block.y_pogr = 0.0f;
    point = good;
    Slot(0, 12, 1.0f);
    Run();
    EXPECT_EQ(q_ru[0], 0.0f);
    EXPECT_EQ(q_su[0], 0.0f);
}

}  // namespace
}  // namespace veltor

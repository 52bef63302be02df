#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "medium/gas_method.h"
#include "medium/gost30319_2.h"

namespace veltor {
namespace {

// A gas given the way these methods take it.
struct Gas {
    const char* label;
    float rho_st;   // kg/m3 at 293.15 K, 101.325 kPa
    float co2_pct;
    float n2_pct;
};

// Points of the AGA8 detail equation (AGA Report No. 8) for the same gases by full composition.
struct AgaPoint {
    float p_mpa;
    float t_k;
    double z;
    double rho;      // kg/m3
    double c;        // m/s
    double kappa;    // isentropic exponent
};

struct AgaCase {
    Gas gas;
    double z_st;     // AGA8 Z at 0.101325 MPa, 293.15 K
    std::vector<AgaPoint> points;
};

const Gas kGasA{"gas A", 0.6997857f, 0.5956f, 0.2595f};
const Gas kMethane{"methane", 0.6681640f, 0.0f, 0.0f};  // no N2 and no CO2: only the hydrocarbon terms remain
const Gas kTypical{"typical", 0.68f, 0.5f, 1.0f};

const std::vector<AgaCase>& AgaCases() {
    static const std::vector<AgaCase> cases{
        {kGasA, 0.997975205,
         {{0.101325f, 293.15f, 0.997975205, 0.6997857, 433.51577, 1.2979509},
          {1.0f, 263.15f, 0.970877868, 7.9084276, 407.07819, 1.3105265},
          {5.0f, 283.15f, 0.888862533, 40.1399622, 409.63846, 1.3471266},
          {7.5f, 313.15f, 0.893812970, 54.1402574, 437.11319, 1.3792623}}},
        {kMethane, 0.998142481,
         {{0.101325f, 293.15f, 0.998142481, 0.6681640, 445.00712, 1.3058714},
          {1.0f, 263.15f, 0.973222106, 7.5341382, 418.40060, 1.3189191},
          {5.0f, 283.15f, 0.898699033, 37.9129945, 423.15302, 1.3577286},
          {7.5f, 313.15f, 0.903917932, 51.1244641, 451.43218, 1.3891608}}},
    };
    return cases;
}

MediumInputs InputsFor(const Gas& gas) {
    MediumInputs inputs;
    inputs.gas_density_st = gas.rho_st;
    inputs.gas_composition[0] = gas.n2_pct;
    inputs.gas_composition[1] = gas.co2_pct;
    return inputs;
}

double RelDiff(double value, double reference) { return std::abs(value / reference - 1.0); }

// GERG-91 mod. claims about 0.1 % for Z; the accompanying formulas for density, speed of sound and
// adiabatic index are held to what their use in flow metering needs.
TEST(Gost30319_2, Gerg91MatchesTheDetailEquation) {
    for (const auto& c : AgaCases()) {
        const Gas& g = c.gas;
        for (const auto& pt : c.points) {
            SCOPED_TRACE(std::string(g.label) + " at " + std::to_string(pt.p_mpa) + " MPa, " + std::to_string(pt.t_k) + " K");
            EXPECT_LT(RelDiff(Gerg91Z(pt.p_mpa, pt.t_k, g.rho_st, g.co2_pct, g.n2_pct), pt.z), 1e-3);

            const MediumState s = Gerg91State(pt.p_mpa, pt.t_k, g.rho_st, g.co2_pct, g.n2_pct);
            EXPECT_LT(RelDiff(s.k_ratio, pt.z / c.z_st), 1e-3);
            EXPECT_LT(RelDiff(s.rho, pt.rho), 1e-3);
            EXPECT_LT(RelDiff(s.sound_speed, pt.c), 3e-3);
            EXPECT_LT(RelDiff(s.k_adiabatic, pt.kappa), 5e-3);
        }
    }
}

// Only z(p, T) / z(standard) of NX19 mod. has a meaning; it claims about 0.25 %.
TEST(Gost30319_2, Nx19RatioMatchesTheDetailEquation) {
    for (const auto& c : AgaCases()) {
        const Gas& g = c.gas;
        const float z_st = Nx19Z(0.101325f, 293.15f, g.rho_st, g.co2_pct, g.n2_pct);
        for (const auto& pt : c.points) {
            SCOPED_TRACE(std::string(g.label) + " at " + std::to_string(pt.p_mpa) + " MPa, " + std::to_string(pt.t_k) + " K");
            const double k = Nx19Z(pt.p_mpa, pt.t_k, g.rho_st, g.co2_pct, g.n2_pct) / static_cast<double>(z_st);
            EXPECT_LT(RelDiff(k, pt.z / c.z_st), 2.5e-3);
        }
    }
}

// Over the working range of a typical pipeline gas the two methods of the standard describe the same
// gas, so their K may differ by no more than their combined uncertainty.
TEST(Gost30319_2, BothMethodsAgreeOverTheWorkingRange) {
    const Gas& g = kTypical;
    const float nx19_st = Nx19Z(0.101325f, 293.15f, g.rho_st, g.co2_pct, g.n2_pct);
    for (float t_k : {250.0f, 275.0f, 300.0f, 325.0f, 350.0f}) {
        for (float p_mpa : {0.1f, 1.0f, 2.5f, 4.0f, 5.5f, 7.5f}) {
            SCOPED_TRACE(std::to_string(p_mpa) + " MPa, " + std::to_string(t_k) + " K");
            const double k_gerg = Gerg91State(p_mpa, t_k, g.rho_st, g.co2_pct, g.n2_pct).k_ratio;
            const double k_nx19 = Nx19Z(p_mpa, t_k, g.rho_st, g.co2_pct, g.n2_pct) / static_cast<double>(nx19_st);
            EXPECT_LT(RelDiff(k_nx19, k_gerg), 3e-3);
            EXPECT_GT(k_gerg, 0.7);
            EXPECT_LT(k_gerg, 1.01);
        }
    }
}

// The physical checks above leave room for a wrong constant in a small term. These values come from a
// separate evaluation of the published formulas in double precision (inputs and A1 in single
// precision), for a gas with much N2 and CO2 so that their terms weigh in.
TEST(Gost30319_2, MatchesASeparateEvaluationOfTheFormulas) {
    struct Golden {
        float p_mpa, t_k;
        double gerg_z, gerg_k, rho, k_adiabatic, sound_speed, viscosity, nx19_z;
    };
    const Gas g{"N2 8 %, CO2 5 %", 0.75f, 5.0f, 8.0f};
    const Golden table[] = {
        {0.101325f, 293.15f, 0.998326659, 1.00006233, 0.749953151, 1.30113292, 419.267731, 11.4511509, 0.998278737},
        {2.5f, 260.0f, 0.936602652, 0.938230978, 22.2377777, 1.3273077, 386.277557, 10.5300522, 0.93486315},
        {7.5f, 340.0f, 0.9421013, 0.943739212, 50.7183151, 1.36436212, 449.161377, 14.3737144, 0.939778268},
    };
    constexpr double kTol = 1e-6;  // a few units in the last place of a float
    for (const auto& r : table) {
        SCOPED_TRACE(std::to_string(r.p_mpa) + " MPa, " + std::to_string(r.t_k) + " K");
        EXPECT_LT(RelDiff(Gerg91Z(r.p_mpa, r.t_k, g.rho_st, g.co2_pct, g.n2_pct), r.gerg_z), kTol);
        const MediumState s = Gerg91State(r.p_mpa, r.t_k, g.rho_st, g.co2_pct, g.n2_pct);
        EXPECT_LT(RelDiff(s.k_ratio, r.gerg_k), kTol);
        EXPECT_LT(RelDiff(s.rho, r.rho), kTol);
        EXPECT_LT(RelDiff(s.k_adiabatic, r.k_adiabatic), kTol);
        EXPECT_LT(RelDiff(s.sound_speed, r.sound_speed), kTol);
        EXPECT_LT(RelDiff(s.mu, r.viscosity * 1e-6), kTol);
        EXPECT_LT(RelDiff(GasViscosity30319(r.p_mpa, r.t_k, g.rho_st, g.co2_pct, g.n2_pct), r.viscosity), kTol);
        EXPECT_LT(RelDiff(Nx19Z(r.p_mpa, r.t_k, g.rho_st, g.co2_pct, g.n2_pct), r.nx19_z), kTol);
    }
}

// A1 of GERG-91 mod. is carried in single precision; at these points that decides the last digit of
// the float Z (with A1 carried in double, each of them comes out one unit in the last place off).
TEST(Gost30319_2, Gerg91RoundsA1ToSinglePrecision) {
    struct Point {
        float p_mpa, t_k, z;
    };
    for (const Point& pt : {Point{0.02f, 280.0f, 0.999609351f}, Point{0.04f, 250.0f, 0.998853981f},
                            Point{0.44f, 310.0f, 0.994146824f}}) {
        EXPECT_EQ(Gerg91Z(pt.p_mpa, pt.t_k, 0.75f, 5.0f, 8.0f), pt.z) << pt.p_mpa << " MPa, " << pt.t_k << " K";
    }
}

TEST(Gost30319_2, ViscosityOfMethaneNearAtmosphericPressure) {
    // Published low-density viscosity of methane at 300 K: about 11.07 µPa s.
    EXPECT_NEAR(GasViscosity30319(0.101325f, 300.0f, kMethane.rho_st, 0.0f, 0.0f), 11.07, 0.2);
    // Viscosity of a gas grows with temperature and with pressure.
    const auto mu = [](float p_mpa, float t_k) {
        return GasViscosity30319(p_mpa, t_k, kTypical.rho_st, kTypical.co2_pct, kTypical.n2_pct);
    };
    EXPECT_LT(mu(0.1f, 250.0f), mu(0.1f, 350.0f));
    EXPECT_LT(mu(0.1f, 300.0f), mu(7.5f, 300.0f));
}

// Rounding A1 to single precision makes the discriminant slightly negative near zero pressure; the
// method then takes S = 0 and still gives the ideal-gas limit.
TEST(Gost30319_2, Gerg91NearZeroPressureWithNegativeDiscriminant) {
    for (float t_k : {263.15f, 350.0f}) {
        const float z = Gerg91Z(0.001f, t_k, kTypical.rho_st, kTypical.co2_pct, kTypical.n2_pct);
        ASSERT_TRUE(std::isfinite(z)) << t_k;
        EXPECT_LT(z, 1.0f) << t_k;
        EXPECT_GT(z, 0.9998f) << t_k;
    }
}

// At low temperature and high pressure A0 - S changes sign; the real cube root keeps Z continuous there.
TEST(Gost30319_2, Gerg91StaysContinuousWhereTheCubeRootArgumentTurnsNegative) {
    float previous = Gerg91Z(10.0f, 250.0f, kTypical.rho_st, kTypical.co2_pct, kTypical.n2_pct);
    for (int i = 1; i <= 40; ++i) {
        const float p_mpa = 10.0f + 0.05f * static_cast<float>(i);
        const float z = Gerg91Z(p_mpa, 250.0f, kTypical.rho_st, kTypical.co2_pct, kTypical.n2_pct);
        ASSERT_TRUE(std::isfinite(z)) << p_mpa;
        EXPECT_GT(z, 0.5f) << p_mpa;
        EXPECT_LT(std::abs(z - previous), 2e-3f) << p_mpa;
        previous = z;
    }
}

struct MethodCase {
    MediumCode code;
    const char* name;
    float k_adiabatic;
};

void PrintTo(const MethodCase& mc, std::ostream* os) { *os << "code " << mc.code; }

class NaturalGasMethod : public ::testing::TestWithParam<MethodCase> {};

TEST_P(NaturalGasMethod, SetupFillsTheRecord) {
    const MethodCase& mc = GetParam();
    const GasMethod* method = GasMethodFor(mc.code);
    ASSERT_NE(method, nullptr);
    MediumInputs inputs = InputsFor(kTypical);
    MediumRecord record;
    const GasSetup setup = method->Setup(inputs, record);
    EXPECT_EQ(record.name, mc.name);
    EXPECT_EQ(record.rho_st, 0.68f);
    EXPECT_FLOAT_EQ(record.r_gas, 508.2973f);  // 101325 / (293.15 * 0.68)
    EXPECT_EQ(record.k_adiabatic, mc.k_adiabatic);
    EXPECT_NEAR(setup.z_st, 1.0, 3e-3);
}

TEST_P(NaturalGasMethod, NodeIsExactlyOneAtStandardConditions) {
    const GasMethod* method = GasMethodFor(GetParam().code);
    ASSERT_NE(method, nullptr);
    for (const Gas& gas : {kTypical, kGasA, kMethane}) {
        MediumInputs inputs = InputsFor(gas);
        MediumRecord record;
        const GasSetup setup = method->Setup(inputs, record);
        EXPECT_EQ(method->Node(inputs, setup, 101.325f, 293.15f).k_ratio, 1.0f) << gas.label;
    }
}

// The service gives pressures in kPa and wants viscosity in Pa s.
TEST_P(NaturalGasMethod, NodeTakesKpaAndGivesPascalSeconds) {
    const GasMethod* method = GasMethodFor(GetParam().code);
    ASSERT_NE(method, nullptr);
    for (const auto& c : AgaCases()) {
        MediumInputs inputs = InputsFor(c.gas);
        MediumRecord record;
        const GasSetup setup = method->Setup(inputs, record);
        const AgaPoint& pt = c.points[2];  // 5 MPa, 283.15 K
        const GasNode node = method->Node(inputs, setup, pt.p_mpa * 1000.0f, pt.t_k);
        EXPECT_LT(RelDiff(node.k_ratio, pt.z / c.z_st), 2.5e-3) << c.gas.label;
    }
    MediumInputs methane = InputsFor(kMethane);
    MediumRecord record;
    const GasSetup setup = method->Setup(methane, record);
    EXPECT_NEAR(method->Node(methane, setup, 101.325f, 300.0f).mu, 11.07e-6, 0.2e-6);
}

INSTANTIATE_TEST_SUITE_P(Codes, NaturalGasMethod,
                         ::testing::Values(MethodCase{kMediumNx19, "газ природный NX19", 1.32f},
                                           MethodCase{kMediumGerg91, "газ природный ГОСТ30319.2", 1.3f}),
                         [](const auto& param_info) { return param_info.param.code == kMediumNx19 ? "Nx19" : "Gerg91"; });

TEST(Gost30319_2, StateAtPointTakesDensityN2AndCo2FromTheInputs) {
    // Distinct N2 and CO2 so that swapping them shows.
    MediumInputs inputs = InputsFor({"rich in N2", 0.72f, 0.5f, 6.0f});
    const auto state = GasMethodFor(kMediumGerg91)->StateAt(inputs, 4000.0f, 280.0f);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(*state, Gerg91State(4.0f, 280.0f, 0.72f, 0.5f, 6.0f));
    EXPECT_NE(state->k_ratio, Gerg91State(4.0f, 280.0f, 0.72f, 6.0f, 0.5f).k_ratio);
    EXPECT_EQ(state->k_ratio_copy, 0.0);
    EXPECT_EQ(state->composition_sum, 0.0f);
    EXPECT_EQ(*state, Gerg91StateAt(inputs, 4000.0f, 280.0f));

    EXPECT_EQ(Nx19ZAt(inputs, 4000.0f, 280.0f), Nx19Z(4.0f, 280.0f, 0.72f, 0.5f, 6.0f));
    EXPECT_NE(Nx19ZAt(inputs, 4000.0f, 280.0f), Nx19Z(4.0f, 280.0f, 0.72f, 6.0f, 0.5f));
    // NX19 mod. is tabulated only; the service interpolates its nodes.
    EXPECT_FALSE(GasMethodFor(kMediumNx19)->StateAt(inputs, 4000.0f, 280.0f).has_value());
}

}  // namespace
}  // namespace veltor

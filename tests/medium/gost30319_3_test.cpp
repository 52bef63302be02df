/*
 * Tests the GOST 30319.3 gas routines, which evaluate a MediumState from a composition at a
 * pressure in kPa and a temperature, plus a converged flag and a count of density-iteration
 * passes. Results are held against AGA8 detail-equation reference points for methane and gas A.
 * Other tests cover the composition basis, entries past the twelve components, rounding of
 * fractions and how failed points are marked. The GasMethod wrapper is checked to give, from one
 * Setup, states, nodes and node columns equal to fresh evaluations to the last bit.
 */
#include "medium/gost30319_3.h"
#include "reference_gases.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace veltor {
namespace {

using test::Composition;
using test::GasA;

// Entries: N2, CO2, H2, methane, ethane, propane, n-butane, i-butane, n-pentane, i-pentane, n-hexane, He.
Composition Methane() {
    // Composition value-initialises to zeros, so only the methane entry is non-zero.
    Composition c{};
    c[3] = 100.0f;
    return c;
}


// Basis codes for composition_basis and the basis argument. The failure test shows the mass basis
// is not computed.
constexpr std::uint16_t kVolume = 0;
constexpr std::uint16_t kMass = 1;
constexpr std::uint16_t kMolar = 2;

struct ReferencePoint {
    const char* gas;
    float p_kpa;
    float t_k;
    double z, rho, sound_speed, kappa;
};

// Values of the published reference implementation of the AGA8 detail equation.
constexpr ReferencePoint kReference[] = {
    {"methane", 101.325f, 293.15f, 0.998142481, 0.6681640, 445.00712, 1.3058714},
    {"methane", 1000.0f, 263.15f, 0.973222106, 7.5341382, 418.40060, 1.3189191},
    {"methane", 5000.0f, 283.15f, 0.898699033, 37.9129945, 423.15302, 1.3577286},
    {"methane", 7500.0f, 313.15f, 0.903917932, 51.1244641, 451.43218, 1.3891608},
    {"methane", 12000.0f, 300.0f, 0.837923263, 92.1095513, 452.97746, 1.5749857},
    {"methane", 20000.0f, 340.0f, 0.908129657, 124.9833449, 534.26198, 1.7837364},
    {"gas A", 101.325f, 293.15f, 0.997975205, 0.6997857, 433.51577, 1.2979509},
    {"gas A", 1000.0f, 263.15f, 0.970877868, 7.9084276, 407.07819, 1.3105265},
    {"gas A", 5000.0f, 283.15f, 0.888862533, 40.1399622, 409.63846, 1.3471266},
    {"gas A", 7500.0f, 313.15f, 0.893812970, 54.1402574, 437.11319, 1.3792623},
    {"gas A", 12000.0f, 300.0f, 0.820981644, 98.4429605, 438.60213, 1.5781377},
    {"gas A", 20000.0f, 340.0f, 0.895468083, 132.7269422, 520.59154, 1.7985533},
};

// Each row is evaluated on a molar basis for the gas its label names. The ASSERT ends the whole
// test on non-convergence, since a failed state's fields would only add noise.
TEST(Gost30319_3, MatchesReferenceEquationOfState) {
    for (const ReferencePoint& ref : kReference) {
        SCOPED_TRACE(std::string(ref.gas) + " p=" + std::to_string(ref.p_kpa) + " T=" + std::to_string(ref.t_k));
        const Composition gas = std::string(ref.gas) == "methane" ? Methane() : GasA();
        const Gost30319_3Result r = Gost30319_3Evaluate(gas, ref.p_kpa, ref.t_k, kMolar);
        ASSERT_TRUE(r.converged);
        const MediumState& st = r.state;
        // The single-precision steps cost Z about 1e-8 and the stopping rule of the density iteration
        // leaves up to 1e-6 in the density; the tolerances sit just above that, so that a mixing rule
        // term of a minor pair (CO2 in gas A) still shows.
        EXPECT_NEAR(st.k_ratio, ref.z, 2e-7 * ref.z);
        // Density carries the iteration's stopping error, so its tolerance is six times that of Z.
        EXPECT_NEAR(st.rho, ref.rho, 1.2e-6 * ref.rho);
        EXPECT_NEAR(st.sound_speed, ref.sound_speed, 2e-6 * ref.sound_speed);
        EXPECT_NEAR(st.k_adiabatic, ref.kappa, 2e-6 * ref.kappa);
        // composition_sum reports the entered percentages, and k_ratio_copy stays 0 on this path.
        EXPECT_FLOAT_EQ(st.composition_sum, 100.0f);
        EXPECT_EQ(st.k_ratio_copy, 0.0);
    }
}

// mu is in Pa s. Scaled to µPa s, it is pinned to 10.9 within 0.05 and also held within 2 % of
// 11.07.
TEST(Gost30319_3, MethaneViscosityAtStandardConditions) {
    const MediumState st = Gost30319_3State(Methane(), 101.325f, 293.15f, kMolar);
    const double mu_upas = st.mu * 1e6;
    EXPECT_NEAR(mu_upas, 10.9, 0.05);
    EXPECT_NEAR(mu_upas, 11.07, 0.02 * 11.07);  // published value for methane at this state
}

TEST(Gost30319_3, VolumeBasisWeighsByComponentCompressibility) {
    // A single component: the Zi weights cancel, both bases give the same state.
    EXPECT_EQ(Gost30319_3State(Methane(), 5000.0f, 283.15f, kVolume),
              Gost30319_3State(Methane(), 5000.0f, 283.15f, kMolar));

    // Methane 50 % and nitrogen 50 % by volume are 0.4999... / 0.5000... molar after division by Zi.
    Composition by_volume{};
    by_volume[0] = 50.0f;
    by_volume[3] = 50.0f;
    // 0.5/0.9997 is about 0.50015 and 0.5/0.9981 about 0.50095, so the molar twin is about 49.96 %
    // N2 and 50.04 % methane.
    const double w_n2 = 0.5 / 0.9997;
    const double w_ch4 = 0.5 / 0.9981;
    Composition by_mole{};
    by_mole[0] = static_cast<float>(100.0 * w_n2 / (w_n2 + w_ch4));
    by_mole[3] = static_cast<float>(100.0 * w_ch4 / (w_n2 + w_ch4));
    const MediumState v = Gost30319_3State(by_volume, 5000.0f, 283.15f, kVolume);
    const MediumState m = Gost30319_3State(by_mole, 5000.0f, 283.15f, kMolar);
    const MediumState unweighted = Gost30319_3State(by_volume, 5000.0f, 283.15f, kMolar);
    // The volume input must match its molar twin to 1e-8 in Z and 2e-6 in density. The same
    // numbers read as molar must move density by more than 1e-4.
    EXPECT_NEAR(v.k_ratio, m.k_ratio, 1e-8);
    EXPECT_NEAR(v.rho, m.rho, 2e-6 * m.rho);
    EXPECT_GT(std::fabs(v.rho - unweighted.rho), 1e-4 * m.rho);  // the weighting is not a no-op
    // The reported sum is that of the entered percentages, not of the weighted fractions.
    EXPECT_FLOAT_EQ(v.composition_sum, 100.0f);
}

TEST(Gost30319_3, EntriesBeyondTheTwelveComponentsChangeNothing) {
    Composition noisy = GasA();
    // Indices 12 to 23 get large non-zero values, and both bases must still give a state equal to
    // the clean gas A.
    for (int k = 12; k < 24; ++k) noisy[k] = 7.5f + static_cast<float>(k);
    for (std::uint16_t basis : {kVolume, kMolar}) {
        EXPECT_EQ(Gost30319_3State(noisy, 5000.0f, 283.15f, basis), Gost30319_3State(GasA(), 5000.0f, 283.15f, basis));
    }
}

TEST(Gost30319_3, FractionsAreRoundedToSevenDecimals) {
    struct Case {
        float ethane_percent;
        bool changes_result;
    };
    // 4e-6 % is 4e-8 as a fraction and rounds away; 1e-5 % is 1e-7 and stays.
    for (const Case& c : {Case{0.000004f, false}, Case{0.00001f, true}}) {
        SCOPED_TRACE(c.ethane_percent);
        Composition gas = Methane();
        gas[4] = c.ethane_percent;
        const MediumState st = Gost30319_3State(gas, 5000.0f, 283.15f, kMolar);
        const MediumState pure = Gost30319_3State(Methane(), 5000.0f, 283.15f, kMolar);
        // State and composition_sum must change together. Both stay equal to pure methane when the
        // ethane rounds away, and both differ when it survives.
        EXPECT_EQ(st == pure, !c.changes_result);
        EXPECT_EQ(st.composition_sum == pure.composition_sum, !c.changes_result);
    }
}

TEST(Gost30319_3, PointsThatCannotBeComputedAreMarkedFailed) {
    struct Case {
        const char* what;
        Composition gas;
        std::uint16_t basis;
        float p_kpa;
        int max_passes;
    };
    // Nothing entered, the mass basis, zero pressure and a 20000 kPa point allowed one pass must
    // all fail. Each gives converged false with k_ratio -1, rho 0 and mu 0, and the sum must stay
    // finite even for an empty composition.
    const Case cases[] = {
        {"empty composition", Composition{}, kMolar, 5000.0f, kGost30319_3MaxPasses},
        {"mass basis", GasA(), kMass, 5000.0f, kGost30319_3MaxPasses},
        {"zero pressure", GasA(), kMolar, 0.0f, kGost30319_3MaxPasses},
        {"iteration cut short", GasA(), kMolar, 20000.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Gost30319_3Result r = Gost30319_3Evaluate(c.gas, c.p_kpa, 283.15f, c.basis, c.max_passes);
        EXPECT_FALSE(r.converged);
        EXPECT_EQ(r.state.k_ratio, -1.0);
        EXPECT_EQ(r.state.rho, 0.0f);
        EXPECT_EQ(r.state.mu, 0.0f);
        EXPECT_TRUE(std::isfinite(r.state.composition_sum));
    }
    // The mass basis still reports the sum of what was entered.
    EXPECT_FLOAT_EQ(Gost30319_3State(GasA(), 5000.0f, 283.15f, kMass).composition_sum, 100.0f);
}

TEST(Gost30319_3, DensityIterationConvergesQuicklyOverTheWorkingRange) {
    for (const ReferencePoint& ref : kReference) {
        // Every reference pressure and temperature is run with gas A, including the methane rows'
        // points.
        const Gost30319_3Result r = Gost30319_3Evaluate(GasA(), ref.p_kpa, ref.t_k, kMolar);
        EXPECT_TRUE(r.converged);
        EXPECT_LE(r.newton_passes, 10) << ref.p_kpa << " kPa " << ref.t_k << " K";
    }
}

TEST(Gost30319_3Method, SetupAndNodesFollowTheStandardState) {
    const GasMethod* method = GasMethodFor(kMediumGost30319_3);
    ASSERT_NE(method, nullptr);
    MediumInputs inputs;
    inputs.medium_code = kMediumGost30319_3;
    inputs.composition_basis = kMolar;
    inputs.gas_composition = Methane();
    inputs.gas_composition[4] = 0.5f;  // 100.5 % in all, to see the sum carried over
    MediumRecord record;
    // Setup works from the standard state at 101.325 kPa and 293.15 K. rho_st is its density,
    // r_gas is 101325 / (293.15 * rho_st), and z_st is its Z. The entered sum, 100.5 here, is left
    // in inputs.composition_sum.
    const GasSetup setup = method->Setup(inputs, record);
    const MediumState st = Gost30319_3State(inputs.gas_composition, 101.325f, 293.15f, kMolar);

    EXPECT_EQ(record.name, "газ по ГОСТ30319.3");
    EXPECT_FLOAT_EQ(inputs.composition_sum, 100.5f);
    EXPECT_EQ(record.rho_st, st.rho);
    EXPECT_FLOAT_EQ(record.r_gas, static_cast<float>(101325.0 / (293.15 * st.rho)));
    EXPECT_EQ(record.k_adiabatic, st.k_adiabatic);
    EXPECT_EQ(setup.z_st, st.k_ratio);

    // A node carries Z over z_st as a float, and viscosity unchanged. For methane at 5000 kPa the
    // ratio is about 0.9.
    const GasNode node = method->Node(inputs, setup, 5000.0f, 283.15f);
    const MediumState at_node = Gost30319_3State(inputs.gas_composition, 5000.0f, 283.15f, kMolar);
    EXPECT_FLOAT_EQ(node.k_ratio, static_cast<float>(at_node.k_ratio / st.k_ratio));
    EXPECT_LT(node.k_ratio, 0.91f);
    EXPECT_EQ(node.mu, at_node.mu);
    EXPECT_EQ(method->StateAt(inputs, 5000.0f, 283.15f), at_node);
}

// The set-up kept for a gas gives every state and node exactly as the composition does afresh,
// whatever points were evaluated before from the same set-up.
TEST(Gost30319_3Method, SetUpGasGivesTheStatesOfItsCompositionToTheLastDigit) {
    const GasMethod& method = Gost30319_3Method();
    for (const std::uint16_t basis : {kMolar, kVolume}) {
        for (const Composition& gas : {Methane(), GasA()}) {
            SCOPED_TRACE(basis);
            MediumInputs inputs;
            inputs.composition_basis = basis;
            inputs.gas_composition = gas;
            MediumRecord record;
            const GasSetup setup = method.Setup(inputs, record);
            EXPECT_EQ(method.StandardStateWith(inputs, setup), Gost30319_3State(gas, 101.325f, 293.15f, basis));
            // Exact equality in both orders catches any result carried over in the setup from one
            // call to the next.
            for (int pass = 0; pass < 2; ++pass) {  // forwards, then backwards
                for (std::size_t k = 0; k < std::size(kReference); ++k) {
                    const ReferencePoint& ref = kReference[pass == 0 ? k : std::size(kReference) - 1 - k];
                    const MediumState fresh = Gost30319_3State(gas, ref.p_kpa, ref.t_k, basis);
                    // A failed state carries k_ratio -1. Requiring a positive value stops two
                    // equal failures from passing.
                    ASSERT_GT(fresh.k_ratio, 0.0);
                    EXPECT_EQ(method.StateWith(inputs, setup, ref.p_kpa, ref.t_k), fresh) << ref.p_kpa << " kPa";
                    const GasNode node = method.Node(inputs, setup, ref.p_kpa, ref.t_k);
                    EXPECT_EQ(node.k_ratio, static_cast<float>(fresh.k_ratio / setup.z_st));
                    EXPECT_EQ(node.mu, fresh.mu);
                }
            }
            // A column of nodes shares the terms of its temperature.
            const std::array<float, kMediumGrid> p_kpa{101.325f, 1000.0f, 5000.0f, 7500.0f, 12000.0f, 20000.0f};
            for (const float t_k : {263.15f, 300.0f, 340.0f}) {
                // Each column entry must equal the node computed afresh at its own pressure and
                // temperature.
                const auto column = method.NodeColumn(inputs, setup, p_kpa, t_k);
                for (std::size_t j = 0; j < p_kpa.size(); ++j) {
                    const MediumState fresh = Gost30319_3State(gas, p_kpa[j], t_k, basis);
                    EXPECT_EQ(column[j].k_ratio, static_cast<float>(fresh.k_ratio / setup.z_st)) << p_kpa[j];
                    EXPECT_EQ(column[j].mu, fresh.mu) << p_kpa[j] << " kPa " << t_k << " K";
                }
            }
        }
    }
}

TEST(Gost30319_3Method, MethaneRatioAgreesWithReference) {
    MediumInputs inputs;
    inputs.composition_basis = kMolar;
    inputs.gas_composition = Methane();
    MediumRecord record;
    const GasMethod& method = Gost30319_3Method();
    const GasSetup setup = method.Setup(inputs, record);
    EXPECT_NEAR(record.rho_st, 0.6681640, 1e-6);
    EXPECT_NEAR(record.k_adiabatic, 1.3058714, 2e-5);
    // The reference Z at 5000 kPa over its standard Z is about 0.90037, and the node must match it
    // within 2e-6.
    EXPECT_NEAR(method.Node(inputs, setup, 5000.0f, 283.15f).k_ratio, 0.898699033 / 0.998142481, 2e-6);
}

TEST(Gost30319_3Method, UncomputableCompositionGivesNodesTheServiceRepairsOrRejects) {
    MediumInputs inputs;
    inputs.composition_basis = kMass;
    inputs.gas_composition = GasA();
    MediumRecord record;
    const GasMethod& method = Gost30319_3Method();
    const GasSetup setup = method.Setup(inputs, record);
    // Under a mass basis the standard density is 0, yet r_gas must stay finite rather than become
    // an infinity from dividing by it.
    EXPECT_EQ(record.rho_st, 0.0f);
    EXPECT_TRUE(std::isfinite(record.r_gas));
    // Written as not above 1e-19 so that a zero, negative or NaN ratio all pass.
    EXPECT_FALSE(method.Node(inputs, setup, 5000.0f, 283.15f).k_ratio > 1e-19f);
}

}  // namespace
}  // namespace veltor

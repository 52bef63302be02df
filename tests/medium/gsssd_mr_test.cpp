#include "medium/gsssd_mr.h"
#include "reference_gases.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "medium/gas_method.h"

namespace veltor {
namespace {

using test::Composition;
using test::GasA;
using StateFn = MediumState (*)(const Composition&, float, float, std::uint16_t);

constexpr std::uint16_t kVolume = 0;
constexpr std::uint16_t kMass = 1;
constexpr std::uint16_t kMolar = 2;
constexpr double kR = 8.31448;

// Entries: 0 N2, 1 CO2, 2 H2, 3 methane, 4 ethane, 5 propane, 6 n-butane, 7 i-butane, 8 n-pentane,
// 9 i-pentane, 10 n-hexane, 11 Ar, 12 ethylene, 13 polar (water / ammonia), 14 O2, 15 H2S, 16 CO, 17 He.
Composition Pure(int entry) {
    Composition c{};
    c[entry] = 100.0f;
    return c;
}


// Molar mass of the mixture back from the state: rho = p M / (Z R T).
double MolarMass(const MediumState& st, float p_kpa, float t_k) {
    return static_cast<double>(st.rho) * st.k_ratio * kR * t_k / p_kpa;
}

void ExpectFailed(const MediumState& st) {
    EXPECT_EQ(st.k_ratio, -1.0);
    EXPECT_EQ(st.rho, 0.0f);
    EXPECT_EQ(st.k_adiabatic, 0.0f);
    EXPECT_EQ(st.mu, 0.0f);
}

struct PureEntry {
    int entry;
    const char* component;
    double m_g_mol;  // published molar mass
    double z_st;     // ISO 6976 compressibility factor at 293.15 K, 101.325 kPa; 0 where not comparable
};

// The polar entry and 16, 17 are checked per method below.
constexpr PureEntry kSharedEntries[] = {
    {0, "nitrogen", 28.0134, 0.9997},  {1, "carbon dioxide", 44.0095, 0.9947}, {2, "hydrogen", 2.01588, 1.0006},
    {3, "methane", 16.0425, 0.9981},   {4, "ethane", 30.069, 0.9920},          {5, "propane", 44.097, 0.9834},
    {6, "n-butane", 58.123, 0.9682},   {7, "i-butane", 58.123, 0.9710},        {8, "n-pentane", 72.150, 0.9450},
    {9, "i-pentane", 72.150, 0.9530},  {10, "n-hexane", 86.177, 0.919},        {11, "argon", 39.948, 0.9993},
    {12, "ethylene", 28.054, 0.9940},  {14, "oxygen", 31.9988, 0.9993},        {15, "hydrogen sulphide", 34.081, 0.990},
};

void CheckPureEntry(StateFn state_fn, const PureEntry& e) {
    SCOPED_TRACE(std::string("entry ") + std::to_string(e.entry) + " " + e.component);
    const MediumState st = state_fn(Pure(e.entry), kStandardPressureKpa, kStandardTemperatureK, kMolar);
    ASSERT_GT(st.k_ratio, 0.0);
    EXPECT_NEAR(MolarMass(st, kStandardPressureKpa, kStandardTemperatureK), e.m_g_mol, 0.006);
    // The heavier hydrocarbons are near condensation, where a two-coefficient virial series departs
    // most from the tabulated factors.
    if (e.z_st > 0.0) {
        EXPECT_NEAR(st.k_ratio, e.z_st, e.z_st < 0.995 ? 0.008 : 0.0006);
    }
}

TEST(GsssdMr, EachCompositionEntryIsItsComponent) {
    for (const PureEntry& e : kSharedEntries) {
        CheckPureEntry(&Mr135State, e);
        CheckPureEntry(&Mr118State, e);
    }
    CheckPureEntry(&Mr135State, {13, "water vapour", 18.0153, 0.0});
    CheckPureEntry(&Mr118State, {13, "ammonia", 17.0305, 0.9890});
    CheckPureEntry(&Mr118State, {16, "carbon monoxide", 28.0101, 0.9996});
    CheckPureEntry(&Mr118State, {17, "helium", 4.0026, 1.0005});

    // The isomers share a molar mass; the branched one is the less real gas.
    for (StateFn fn : {&Mr135State, &Mr118State}) {
        const auto z = [fn](int entry) {
            return fn(Pure(entry), kStandardPressureKpa, kStandardTemperatureK, kMolar).k_ratio;
        };
        EXPECT_GT(z(7), z(6) + 0.002);
        EXPECT_GT(z(9), z(8) + 0.003);
    }
}

struct VirialReference {
    int entry;
    const char* gas;
    double b_cm3_mol;  // second virial coefficient at 300 K
    double b_tol;
    double mu_upas;    // dilute-gas viscosity at 300 K
};

// Published second virial coefficients and viscosities at 300 K of the pure gases.
constexpr VirialReference kAt300K[] = {
    {0, "nitrogen", -4.5, 1.5, 17.9},   {1, "carbon dioxide", -122.0, 4.0, 15.0}, {2, "hydrogen", 14.8, 1.0, 9.0},
    {3, "methane", -42.5, 2.0, 11.2},   {4, "ethane", -182.0, 5.0, 9.5},         {11, "argon", -15.6, 1.5, 22.9},
    {14, "oxygen", -16.0, 1.5, 20.8},   {16, "carbon monoxide", -8.0, 1.5, 17.8}, {17, "helium", 11.8, 1.0, 20.0},
    {13, "ammonia", -260.0, 12.0, 10.2},
};

TEST(GsssdMr, PureGasesAgreeWithPublishedVirialCoefficientsAndViscosities) {
    const float p_kpa = 101.325f;
    const float t_k = 300.0f;
    for (const VirialReference& ref : kAt300K) {
        SCOPED_TRACE(ref.gas);
        const MediumState st = Mr118State(Pure(ref.entry), p_kpa, t_k, kMolar);
        ASSERT_GT(st.k_ratio, 0.0);
        // At atmospheric pressure the third coefficient adds well below 0.1 cm3/mol.
        const double b_apparent = (st.k_ratio - 1.0) * kR * t_k / (p_kpa / 1000.0);
        EXPECT_NEAR(b_apparent, ref.b_cm3_mol, ref.b_tol);
        EXPECT_NEAR(st.mu * 1e6, ref.mu_upas, 0.025 * ref.mu_upas);
        EXPECT_EQ(st.sound_speed, 0.0f);
        EXPECT_EQ(st.k_ratio_copy, 0.0);
    }
    // The viscosity of helium is known to 0.1 % from first principles: 19.825 µPa s at 298.15 K.
    EXPECT_NEAR(Mr118State(Pure(17), 101.325f, 298.15f, kMolar).mu * 1e6, 19.825, 0.004 * 19.825);
}

TEST(GsssdMr, ViscosityRisesWithDensity) {
    // Nitrogen at 300 K: 17.9 µPa s in the dilute gas, about 19.9 µPa s at 10 MPa.
    const MediumState dense = Mr135State(Pure(0), 10000.0f, 300.0f, kMolar);
    EXPECT_NEAR(dense.mu * 1e6, 19.9, 0.03 * 19.9);
    EXPECT_NEAR(dense.rho, 112.6, 0.01 * 112.6);
}

TEST(GsssdMr, MixtureViscosityOfLightAndHeavyGases) {
    // Wilke's rule from the pure viscosities; for mixtures with hydrogen or helium the kinetic theory
    // lies within a few per cent below it, both far above the mole-fraction average.
    struct Pair {
        int light, heavy;
        double m_light, m_heavy;
    };
    for (const Pair& pr : {Pair{2, 0, 2.0159, 28.0134}, Pair{17, 11, 4.0026, 39.948}}) {
        SCOPED_TRACE(pr.light);
        const float t_k = 298.15f;
        const double mu1 = Mr118State(Pure(pr.light), 101.325f, t_k, kMolar).mu;
        const double mu2 = Mr118State(Pure(pr.heavy), 101.325f, t_k, kMolar).mu;
        Composition mix{};
        mix[pr.light] = 50.0f;
        mix[pr.heavy] = 50.0f;
        const double mu = Mr118State(mix, 101.325f, t_k, kMolar).mu;
        const auto phi = [](double mu_i, double mu_j, double m_i, double m_j) {
            const double a = 1.0 + std::sqrt(mu_i / mu_j) * std::pow(m_j / m_i, 0.25);
            return a * a / std::sqrt(8.0 * (1.0 + m_i / m_j));
        };
        const double wilke = mu1 / (1.0 + phi(mu1, mu2, pr.m_light, pr.m_heavy)) +
                             mu2 / (1.0 + phi(mu2, mu1, pr.m_heavy, pr.m_light));
        EXPECT_LT(mu, wilke * 1.01);
        EXPECT_GT(mu, wilke * 0.94);
    }
}

TEST(GsssdMr, HumidMethaneCrossVirialCoefficient) {
    // Methane with 2 % water vapour at 10 kPa and 100 °C; the cross coefficient of the pair, from the
    // mixture and the pure components, is near the published -40 cm3/mol, far from water's own.
    const float p_kpa = 10.0f;
    const float t_k = 373.15f;
    const auto b_apparent = [&](const Composition& c) {
        return (Mr135State(c, p_kpa, t_k, kMolar).k_ratio - 1.0) * kR * t_k / (p_kpa / 1000.0);
    };
    Composition humid{};
    humid[3] = 98.0f;
    humid[13] = 2.0f;
    const double b_methane = b_apparent(Pure(3));
    const double b_water = b_apparent(Pure(13));
    const double b_cross =
        (b_apparent(humid) - 0.98 * 0.98 * b_methane - 0.02 * 0.02 * b_water) / (2.0 * 0.98 * 0.02);
    EXPECT_NEAR(b_cross, -40.0, 15.0);
    EXPECT_LT(b_water, -400.0);
}

struct DenseReference {
    const char* gas;
    float p_kpa, t_k;
    double z, z_rel_tol, rho, kappa, kappa_rel_tol;
};

// Values of the published reference implementation of the AGA8 detail equation; the truncated
// virial series holds them to a few parts per thousand up to 5 MPa.
constexpr DenseReference kAga8[] = {
    {"methane", 101.325f, 293.15f, 0.998142481, 1e-4, 0.6681640, 1.3058714, 4e-4},
    {"methane", 1000.0f, 263.15f, 0.973222106, 1e-3, 7.5341382, 1.3189191, 1e-3},
    {"methane", 5000.0f, 283.15f, 0.898699033, 2e-3, 37.9129945, 1.3577286, 4e-3},
    {"gas A", 101.325f, 293.15f, 0.997975205, 1e-4, 0.6997857, 1.2979509, 4e-4},
    {"gas A", 1000.0f, 263.15f, 0.970877868, 1e-3, 7.9084276, 1.3105265, 1e-3},
    {"gas A", 5000.0f, 283.15f, 0.888862533, 2e-3, 40.1399622, 1.3471266, 4e-3},
};

TEST(GsssdMr, NaturalGasFollowsTheReferenceEquationOfState) {
    for (const DenseReference& ref : kAga8) {
        SCOPED_TRACE(std::string(ref.gas) + " p=" + std::to_string(ref.p_kpa) + " T=" + std::to_string(ref.t_k));
        const Composition gas = std::string(ref.gas) == "methane" ? Pure(3) : GasA();
        for (StateFn fn : {&Mr135State, &Mr118State}) {
            const MediumState st = fn(gas, ref.p_kpa, ref.t_k, kMolar);
            EXPECT_NEAR(st.k_ratio, ref.z, ref.z_rel_tol * ref.z);
            EXPECT_NEAR(st.rho, ref.rho, 1.5 * ref.z_rel_tol * ref.rho);
            EXPECT_NEAR(st.k_adiabatic, ref.kappa, ref.kappa_rel_tol * ref.kappa);
        }
    }
}

TEST(GsssdMr, MixtureOfPermanentGasesIsDryAir) {
    Composition air{};
    air[0] = 78.084f;
    air[14] = 20.946f;
    air[11] = 0.934f;
    air[1] = 0.036f;
    const MediumState st = Mr135State(air, kStandardPressureKpa, kStandardTemperatureK, kMolar);
    EXPECT_FLOAT_EQ(st.composition_sum, 100.0f);
    EXPECT_NEAR(st.rho, 1.2041, 1e-3);
    EXPECT_NEAR(st.k_ratio, 0.99966, 1e-4);
    EXPECT_NEAR(st.mu * 1e6, 18.21, 0.2);
    EXPECT_NEAR(st.k_adiabatic, 1.401, 0.003);
}

TEST(GsssdMr, WaterVapourTakesTheVapourRootOfTheVolumeEquation) {
    // Superheated steam of the IAPWS steam tables: specific volume 1.6959 m3/kg at 100 kPa, 100 °C and
    // 1.9367 m3/kg at 100 kPa, 150 °C; viscosity 12.27 µPa s at 100 °C.
    const double r_water = 461.526;
    const MediumState at100 = Mr135State(Pure(13), 100.0f, 373.15f, kMolar);
    EXPECT_NEAR(at100.k_ratio, 100e3 * 1.6959 / (r_water * 373.15), 3e-4);
    EXPECT_NEAR(at100.mu * 1e6, 12.27, 0.25);
    const MediumState at150 = Mr135State(Pure(13), 100.0f, 423.15f, kMolar);
    EXPECT_NEAR(at150.k_ratio, 100e3 * 1.9367 / (r_water * 423.15), 5e-4);
}

TEST(GsssdMr, PointsWithoutAGasStateFail) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        StateFn fn;
        Composition gas;
        float p_kpa, t_k;
        std::uint16_t basis;
    };
    Composition co_he{};
    co_he[16] = 40.0f;
    co_he[17] = 60.0f;
    const Case cases[] = {
        {"no composition", &Mr118State, Composition{}, 101.325f, 293.15f, kMolar},
        {"no composition, volume", &Mr135State, Composition{}, 101.325f, 293.15f, kVolume},
        {"mass basis", &Mr135State, Pure(3), 101.325f, 293.15f, kMass},
        {"CO and He are not components of МР 135-07", &Mr135State, co_he, 101.325f, 293.15f, kMolar},
        {"zero pressure", &Mr135State, Pure(3), 0.0f, 293.15f, kMolar},
        {"negative temperature", &Mr118State, Pure(3), 101.325f, -5.0f, kMolar},
        {"pressure not a number", &Mr118State, Pure(3), nan, 293.15f, kMolar},
        {"temperature not a number", &Mr135State, Pure(3), 101.325f, nan, kMolar},
        // Water at 1 MPa and 20 °C is liquid; the virial series has no positive compressibility there.
        {"water above its vapour pressure", &Mr135State, Pure(13), 1000.0f, 293.15f, kMolar},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectFailed(c.fn(c.gas, c.p_kpa, c.t_k, c.basis));
    }
    // The sum of the entries is still reported for a composition without molar fractions.
    EXPECT_FLOAT_EQ(Mr135State(Pure(3), 101.325f, 293.15f, kMass).composition_sum, 100.0f);
}

TEST(GsssdMr, EntriesOfCarbonMonoxideAndHeliumMatterOnlyToMr118) {
    Composition base = GasA();
    Composition with_extra = base;
    with_extra[16] = 5.0f;
    with_extra[17] = 3.0f;
    const MediumState a = Mr135State(base, 2000.0f, 280.0f, kMolar);
    const MediumState b = Mr135State(with_extra, 2000.0f, 280.0f, kMolar);
    EXPECT_EQ(a, b);
    EXPECT_FLOAT_EQ(b.composition_sum, 100.0f);

    const MediumState c = Mr118State(base, 2000.0f, 280.0f, kMolar);
    const MediumState d = Mr118State(with_extra, 2000.0f, 280.0f, kMolar);
    EXPECT_FLOAT_EQ(d.composition_sum, 108.0f);
    EXPECT_GT(std::fabs(d.rho - c.rho), 0.01f * c.rho);
}

TEST(GsssdMr, EntriesAreRoundedToSevenDecimalsOfAFraction) {
    Composition c{};
    c[3] = 33.33333333f;
    c[4] = 33.33333333f;
    c[0] = 33.33333333f;
    // Each entry becomes 0.3333333, so the sum is 99.99999 % rather than the float sum 99.999998 %.
    EXPECT_FLOAT_EQ(Mr135State(c, 101.325f, 293.15f, kMolar).composition_sum, 99.99999f);
    Composition tiny{};
    tiny[3] = 100.0f;
    tiny[4] = 0.000004f;  // 4e-8 as a fraction rounds away entirely
    EXPECT_EQ(Mr118State(tiny, 500.0f, 293.15f, kMolar), Mr118State(Pure(3), 500.0f, 293.15f, kMolar));
}

TEST(GsssdMr, VolumeFractionsAreConvertedWithTheComponentCompressibility) {
    // 50 % methane and 50 % propane by volume: molar fractions (0.5 / 0.9981) and (0.5 / 0.9834)
    // normalised, that is 49.62907 % and 50.37093 %.
    Composition by_volume{};
    by_volume[3] = 50.0f;
    by_volume[5] = 50.0f;
    Composition by_moles{};
    by_moles[3] = 49.62907f;
    by_moles[5] = 50.37093f;
    for (StateFn fn : {&Mr135State, &Mr118State}) {
        const MediumState v = fn(by_volume, 3000.0f, 300.0f, kVolume);
        const MediumState m = fn(by_moles, 3000.0f, 300.0f, kMolar);
        EXPECT_NEAR(v.rho, m.rho, 2e-6 * m.rho);
        EXPECT_NEAR(v.k_ratio, m.k_ratio, 2e-7);
        EXPECT_NEAR(v.mu, m.mu, 2e-6 * m.mu);
        EXPECT_FLOAT_EQ(v.composition_sum, 100.0f);
    }
    // A volume composition that does not add up to 100 % is normalised; a molar one is taken as entered.
    Composition half{};
    half[3] = 50.0f;
    const MediumState full = Mr135State(Pure(3), kStandardPressureKpa, kStandardTemperatureK, kMolar);
    EXPECT_EQ(Mr135State(half, kStandardPressureKpa, kStandardTemperatureK, kVolume), [&] {
        MediumState s = full;
        s.composition_sum = 50.0f;
        return s;
    }());
    const MediumState as_entered = Mr135State(half, kStandardPressureKpa, kStandardTemperatureK, kMolar);
    EXPECT_LT(as_entered.rho, 0.51f * full.rho);
}

TEST(GsssdMr, GasMethodsOfCodesSixAndSeven) {
    struct Case {
        MediumCode code;
        const char* name;
        StateFn fn;
    };
    for (const Case& c : {Case{kMediumMr135, "газ по ГСССД МР135", &Mr135State},
                          Case{kMediumMr118, "газ по ГСССД МР118", &Mr118State}}) {
        SCOPED_TRACE(c.name);
        const GasMethod* method = GasMethodFor(c.code);
        ASSERT_NE(method, nullptr);
        MediumInputs inputs;
        inputs.medium_code = c.code;
        inputs.composition_basis = kVolume;
        inputs.gas_composition = GasA();
        inputs.gas_composition[1] = 5.5956f;  // more CO2, so that the sum is 105 %
        MediumRecord record;
        const GasSetup setup = method->Setup(inputs, record);

        const MediumState st = c.fn(inputs.gas_composition, 101.325f, 293.15f, kVolume);
        EXPECT_EQ(record.name, c.name);
        EXPECT_EQ(record.rho_st, st.rho);
        EXPECT_FLOAT_EQ(record.r_gas, static_cast<float>(101325.0 / (293.15 * record.rho_st)));
        EXPECT_EQ(record.k_adiabatic, st.k_adiabatic);
        EXPECT_EQ(setup.z_st, st.k_ratio);
        EXPECT_EQ(inputs.composition_sum, 0.0f);  // the service keeps the sum of code 5 only

        // Nodes: K = Z / Zst and the method's viscosity; 1 at standard conditions.
        const GasNode at_st = method->Node(inputs, setup, 101.325f, 293.15f);
        EXPECT_EQ(at_st.k_ratio, 1.0f);
        const GasNode node = method->Node(inputs, setup, 4000.0f, 270.0f);
        const MediumState at_node = c.fn(inputs.gas_composition, 4000.0f, 270.0f, kVolume);
        EXPECT_FLOAT_EQ(node.k_ratio, static_cast<float>(at_node.k_ratio / st.k_ratio));
        EXPECT_LT(node.k_ratio, 0.93f);
        EXPECT_EQ(node.mu, at_node.mu);

        const std::optional<MediumState> at_point = method->StateAt(inputs, 4000.0f, 270.0f);
        ASSERT_TRUE(at_point.has_value());
        EXPECT_EQ(*at_point, at_node);
        EXPECT_FLOAT_EQ(at_point->composition_sum, 105.0f);
    }
}

// The set-up kept for a gas gives every state and node exactly as the composition does afresh,
// whatever points were evaluated before from the same set-up; the polar component and the
// components of МР 118-05 alone take their own series.
TEST(GsssdMr, SetUpGasGivesTheStatesOfItsCompositionToTheLastDigit) {
    Composition humid = GasA();
    humid[3] -= 2.0f;
    humid[13] = 1.0f;  // water vapour / ammonia
    humid[17] = 1.0f;  // helium (МР 118-05)
    struct Point {
        float p_kpa, t_k;
    };
    const Point points[] = {{101.325f, 293.15f}, {5000.0f, 283.15f}, {500.0f, 240.0f}, {9000.0f, 390.0f},
                            {2000.0f, 320.0f}};
    for (const auto& [method, fn] : {std::pair{&Mr135Method(), &Mr135State}, std::pair{&Mr118Method(), &Mr118State}}) {
        for (const std::uint16_t basis : {kMolar, kVolume}) {
            for (const Composition& gas : {GasA(), humid}) {
                MediumInputs inputs;
                inputs.composition_basis = basis;
                inputs.gas_composition = gas;
                MediumRecord record;
                const GasSetup setup = method->Setup(inputs, record);
                EXPECT_EQ(method->StandardStateWith(inputs, setup), fn(gas, 101.325f, 293.15f, basis));
                for (int pass = 0; pass < 2; ++pass) {  // forwards, then backwards
                    for (std::size_t k = 0; k < std::size(points); ++k) {
                        const Point& at = points[pass == 0 ? k : std::size(points) - 1 - k];
                        const MediumState fresh = fn(gas, at.p_kpa, at.t_k, basis);
                        ASSERT_GT(fresh.k_ratio, 0.0);
                        EXPECT_EQ(method->StateWith(inputs, setup, at.p_kpa, at.t_k), fresh) << at.p_kpa << " kPa";
                        const GasNode node = method->Node(inputs, setup, at.p_kpa, at.t_k);
                        EXPECT_EQ(node.k_ratio, static_cast<float>(fresh.k_ratio / setup.z_st));
                        EXPECT_EQ(node.mu, fresh.mu);
                    }
                }
            }
        }
    }
}

TEST(GsssdMr, FailedCompositionOrPointGivesFailedNodes) {
    const GasMethod& mr135 = Mr135Method();
    MediumInputs inputs;
    inputs.medium_code = kMediumMr135;
    inputs.composition_basis = kMolar;
    inputs.gas_composition[16] = 100.0f;  // carbon monoxide, not a component of МР 135-07
    MediumRecord record;
    const GasSetup setup = mr135.Setup(inputs, record);
    EXPECT_EQ(record.name, "газ по ГСССД МР135");
    EXPECT_EQ(record.rho_st, 0.0f);
    EXPECT_EQ(record.r_gas, 0.0f);
    const GasNode node = mr135.Node(inputs, setup, 500.0f, 300.0f);
    EXPECT_EQ(node.k_ratio, 0.0f);
    EXPECT_EQ(node.mu, 0.0f);
    EXPECT_EQ(mr135.StateAt(inputs, 500.0f, 300.0f)->k_ratio, -1.0);

    // Steam is computable at standard pressure but not at a node above its condensation.
    inputs.gas_composition = Pure(13);
    const GasSetup steam = mr135.Setup(inputs, record);
    ASSERT_GT(steam.z_st, 0.0);
    EXPECT_GT(mr135.Node(inputs, steam, 100.0f, 373.15f).k_ratio, 0.9f);
    EXPECT_EQ(mr135.Node(inputs, steam, 1000.0f, 293.15f).k_ratio, 0.0f);
}

}  // namespace
}  // namespace veltor

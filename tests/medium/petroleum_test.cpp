#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "medium/gas_method.h"
#include "medium/petroleum_gas.h"
#include "medium/petroleum_gsssd.h"
#include "reference_gases.h"

namespace veltor {
namespace {

using test::Composition;
using test::GasA;

constexpr std::uint16_t kVolume = 0;
constexpr std::uint16_t kMass = 1;
constexpr std::uint16_t kMolar = 2;

// Entries: 0 N2, 1 CO2, 2 H2S, 3 CH4, 4 C2H6, 5 C3H8, 6 n-C4, 7 i-C4, 8 n-C5, 9 i-C5, 10 C6, 11 C7,
// 12 C8, 13 water vapour, 14 O2.
Composition Only(int entry) {
    Composition c{};
    c[entry] = 100.0f;
    return c;
}


// ---------------------------------------------------------------------------------------------
// Composition preparation

TEST(PetroleumComposition, LargestGroupAbsorbsTheMissingPercent) {
    Composition c{};
    c[3] = 89.5f;
    c[4] = 10.0f;
    for (PetroleumGrouping grouping : {PetroleumGrouping::kVnic, PetroleumGrouping::kGsssd}) {
        const PetroleumComposition p = PreparePetroleumComposition(c, grouping, kMolar);
        ASSERT_TRUE(p.usable);
        EXPECT_NEAR(p.sum_pct, 99.5, 1e-5);
        EXPECT_NEAR(p.x[3], 0.9, 1e-7);
        EXPECT_NEAR(p.x[4], 0.1, 1e-7);
    }
}

TEST(PetroleumComposition, VolumeAndMassPercentagesBecomeMolarFractions) {
    // Volume: mass fractions through the group densities at standard conditions, then moles.
    Composition vol{};
    vol[3] = 90.0f;
    vol[0] = 10.0f;
    const double ch4_vol = 0.9 * 0.6682 / 16.043;
    const double n2_vol = 0.1 * 1.1649 / 28.0135;
    // Mass: moles directly.
    Composition mass{};
    mass[3] = 50.0f;
    mass[0] = 50.0f;
    const double ch4_mass = 0.5 / 16.043;
    const double n2_mass = 0.5 / 28.0135;

    struct Case {
        const Composition* c;
        std::uint16_t basis;
        double x_ch4;
    } const cases[] = {
        {&vol, kVolume, ch4_vol / (ch4_vol + n2_vol)},
        {&mass, kMass, ch4_mass / (ch4_mass + n2_mass)},
        {&vol, kMolar, 0.9},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.basis);
        const PetroleumComposition p = PreparePetroleumComposition(*k.c, PetroleumGrouping::kGsssd, k.basis);
        EXPECT_NEAR(p.x[3], k.x_ch4, 1e-9);
        EXPECT_NEAR(p.x[0], 1.0 - k.x_ch4, 1e-9);
        const double m = k.x_ch4 * 16.043 + (1.0 - k.x_ch4) * 28.0135;
        EXPECT_NEAR(p.m_g_mol, m, 1e-9);
        EXPECT_NEAR(p.r_j_kg_k, 8314.441 / m, 1e-6);
        EXPECT_NEAR(p.rho_ideal_st, m * 101325.0 / (8314.441 * 293.15), 1e-9);
    }
}

TEST(PetroleumComposition, EntriesLandInTheirMethodsGroups) {
    // 10 % of one entry in methane; -1: the method does not read the entry (methane then takes all).
    struct Case {
        int entry;
        int vnic_group;
        int gsssd_group;
    } const cases[] = {
        {2, 2, 2},  {7, 7, 7},    {8, 6, 8},   {9, 6, 9},   {10, 6, 10}, {11, 6, 11},
        {12, 6, -1}, {13, 3, 3}, {14, 0, 0},  {15, -1, -1}, {17, -1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.entry);
        Composition c{};
        c[3] = 90.0f;
        c[k.entry] = 10.0f;
        for (auto [grouping, group] : {std::pair{PetroleumGrouping::kVnic, k.vnic_group},
                                       std::pair{PetroleumGrouping::kGsssd, k.gsssd_group}}) {
            const PetroleumComposition p = PreparePetroleumComposition(c, grouping, kMolar);
            EXPECT_NEAR(p.sum_pct, group < 0 ? 90.0 : 100.0, 1e-5);
            for (int g = 0; g < kPetroleumGroups; ++g) {
                double expected = g == 3 ? (group < 0 ? 1.0 : 0.9) : 0.0;
                if (g == group) expected += 0.1;
                EXPECT_NEAR(p.x[g], expected, 1e-7) << "group " << g;
            }
        }
    }
}

TEST(PetroleumComposition, NothingEnteredIsNoGas) {
    const PetroleumComposition p = PreparePetroleumComposition(Composition{}, PetroleumGrouping::kVnic, kMolar);
    EXPECT_FALSE(p.usable);
    EXPECT_EQ(p.sum_pct, 0.0);
}

// ---------------------------------------------------------------------------------------------
// Compressibility against the AGA8 detail equation (independent reference values)

struct ReferencePoint {
    const char* gas;
    double p_mpa;
    double t_k;
    double z;
};
constexpr ReferencePoint kReference[] = {
    {"methane", 0.101325, 293.15, 0.998142481}, {"methane", 1.0, 263.15, 0.973222106},
    {"methane", 5.0, 283.15, 0.898699033},      {"methane", 7.5, 313.15, 0.903917932},
    {"methane", 12.0, 300.0, 0.837923263},      {"gas A", 0.101325, 293.15, 0.997975205},
    {"gas A", 1.0, 263.15, 0.970877868},        {"gas A", 5.0, 283.15, 0.888862533},
    {"gas A", 7.5, 313.15, 0.893812970},        {"gas A", 12.0, 300.0, 0.820981644},
};

Composition GasNamed(const std::string& name) { return name == "methane" ? Only(3) : GasA(); }

TEST(PetroleumCompressibility, BothMethodsAgreeWithTheDetailEquation) {
    for (const ReferencePoint& ref : kReference) {
        SCOPED_TRACE(std::string(ref.gas) + " at " + std::to_string(ref.p_mpa) + " MPa, " + std::to_string(ref.t_k) + " K");
        const Composition c = GasNamed(ref.gas);
        const VnicMixture vnic = VnicSetup(PreparePetroleumComposition(c, PetroleumGrouping::kVnic, kMolar));
        EXPECT_NEAR(VnicZ(vnic, ref.p_mpa, ref.t_k).z, ref.z, 1.5e-3 * ref.z);
        const GsssdPetroleumMixture gsssd =
            GsssdPetroleumSetup(PreparePetroleumComposition(c, PetroleumGrouping::kGsssd, kMolar));
        const GsssdPetroleumSolution s = GsssdPetroleumZ(gsssd, ref.p_mpa, ref.t_k);
        ASSERT_FALSE(s.failed);
        EXPECT_NEAR(s.z, ref.z, 4e-4 * ref.z);
        // The density belongs to the state found: p = rho z R T.
        EXPECT_NEAR(s.rho * s.z * gsssd.r_j_kg_k * ref.t_k, ref.p_mpa * 1e6, 1e-5 * ref.p_mpa * 1e6);
    }
}

TEST(PetroleumCompressibility, GsssdPureMethaneIsTheReferenceFluid) {
    const GsssdPetroleumMixture m = GsssdPetroleumSetup(PreparePetroleumComposition(Only(3), PetroleumGrouping::kGsssd, kMolar));
    const std::array<double, 6> r_methane{1, 1, 0, 1, 0, 1};
    for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(m.r[k], r_methane[k]) << k;
    EXPECT_NEAR(m.t_pc, 190.564, 1e-9);
    EXPECT_NEAR(m.rho_pc, 162.66, 1e-4);
    EXPECT_NEAR(m.z_pc, 0.29036, 1e-12);
    EXPECT_FLOAT_EQ(m.m_g_mol, 16.043f);
}

TEST(PetroleumCompressibility, TwoPhaseStatesAreNotComputed) {
    // Propane at 2 MPa and -10 °C is a liquid: neither gas equation finds a density.
    const Composition propane = Only(5);
    const VnicMixture vnic = VnicSetup(PreparePetroleumComposition(propane, PetroleumGrouping::kVnic, kMolar));
    EXPECT_EQ(VnicZ(vnic, 2.0, 263.15).z, 0.0);
    const GsssdPetroleumMixture gsssd =
        GsssdPetroleumSetup(PreparePetroleumComposition(propane, PetroleumGrouping::kGsssd, kMolar));
    const GsssdPetroleumSolution s = GsssdPetroleumZ(gsssd, 2.0, 263.15);
    EXPECT_TRUE(s.failed);
    EXPECT_EQ(s.z, 0.0);
}

// ---------------------------------------------------------------------------------------------
// Viscosity against published values of the pure gases near atmospheric pressure, µPa s

TEST(PetroleumViscosity, PureGasesNearAtmosphericPressure) {
    struct Case {
        int entry;
        double t_k;
        double mu;  // published value
        double tolerance;
    } const cases[] = {
        {3, 293.15, 10.97, 0.025},  // methane
        {0, 300.0, 17.90, 0.015},   // nitrogen
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.entry);
        const Composition c = Only(k.entry);
        const VnicMixture vnic = VnicSetup(PreparePetroleumComposition(c, PetroleumGrouping::kVnic, kMolar));
        const VnicSolution v = VnicZ(vnic, 0.101325, k.t_k);
        ASSERT_GT(v.z, 0.0);
        EXPECT_NEAR(VnicViscosity(vnic, k.t_k, v.d), k.mu, k.tolerance * k.mu);
        const GsssdPetroleumMixture gsssd =
            GsssdPetroleumSetup(PreparePetroleumComposition(c, PetroleumGrouping::kGsssd, kMolar));
        const GsssdPetroleumSolution s = GsssdPetroleumZ(gsssd, 0.101325, k.t_k);
        EXPECT_NEAR(GsssdPetroleumViscosity(gsssd, k.t_k, s.rho), k.mu, k.tolerance * k.mu);
    }
    // Carbon dioxide (ГСССД only: the other method is meant for hydrocarbon gases).
    const GsssdPetroleumMixture co2 = GsssdPetroleumSetup(PreparePetroleumComposition(Only(1), PetroleumGrouping::kGsssd, kMolar));
    EXPECT_NEAR(GsssdPetroleumViscosity(co2, 300.0, GsssdPetroleumZ(co2, 0.101325, 300.0).rho), 15.02, 0.015 * 15.02);
}

TEST(PetroleumViscosity, GsssdMixtureLiesBetweenItsComponentsAndIgnoresAbsentGroups) {
    const double t = 300.0;
    auto dilute = [t](const Composition& c) {
        return GsssdPetroleumViscosity(GsssdPetroleumSetup(PreparePetroleumComposition(c, PetroleumGrouping::kGsssd, kMolar)), t, 0.0);
    };
    const double methane = dilute(Only(3));
    const double nitrogen = dilute(Only(0));
    Composition mix{};
    mix[3] = 50.0f;
    mix[0] = 50.0f;
    const double mixed = dilute(mix);
    EXPECT_GT(mixed, methane + 0.2 * (nitrogen - methane));
    EXPECT_LT(mixed, nitrogen - 0.2 * (nitrogen - methane));
    // A trace of a third gas changes the viscosity by about its share only.
    Composition traced = mix;
    traced[3] = 49.9999f;
    traced[4] = 0.0001f;
    EXPECT_NEAR(dilute(traced), mixed, 1e-5 * mixed);
}

// ---------------------------------------------------------------------------------------------
// The two methods as the property service uses them

struct MethodCase {
    MediumCode code;
    const char* name;
    double z_tolerance;  // of K against the detail equation
};
constexpr MethodCase kMethods[] = {
    {kMediumPetroleumVnic, "газ нефтян ВНИЦ СМВ", 1.5e-3},
    {kMediumPetroleumGsssd, "газ нефтяной ГСССД", 4e-4},
};

MediumInputs InputsFor(MediumCode code, const Composition& c, std::uint16_t basis = kMolar) {
    MediumInputs in;
    in.medium_code = code;
    in.composition_basis = basis;
    in.gas_composition = c;
    return in;
}

TEST(PetroleumGasMethods, SetUpFillsTheRecordFromTheComposition) {
    for (const MethodCase& m : kMethods) {
        SCOPED_TRACE(m.name);
        const GasMethod* method = GasMethodFor(m.code);
        ASSERT_NE(method, nullptr);
        Composition c = Only(3);
        c[3] = 99.0f;  // 1 % short: closed on methane, reported as entered
        MediumInputs in = InputsFor(m.code, c);
        MediumRecord rec;
        const GasSetup setup = method->Setup(in, rec);
        EXPECT_EQ(rec.name, m.name);
        EXPECT_FLOAT_EQ(rec.k_adiabatic, 1.16f);
        EXPECT_FLOAT_EQ(in.composition_sum, 99.0f);
        EXPECT_NEAR(setup.z_st, 0.998142481, m.z_tolerance);
        EXPECT_NEAR(rec.r_gas, 8314.441 / 16.043, 1e-3);
        // Methane at standard conditions: 0.6681640 kg/m3 by the detail equation.
        EXPECT_NEAR(rec.rho_st, 0.6681640, 0.6681640 * m.z_tolerance);
        EXPECT_NEAR(rec.rho_st, 16.043 * 101325.0 / (8314.441 * 293.15) / setup.z_st, 1e-6);
    }
}

TEST(PetroleumGasMethods, PureNitrogenHasTheMolarMassAndDensityOfNitrogen) {
    // Nitrogen: M = 28.0135 g/mol, so R = 8314.441 / 28.0135 = 296.801 J/(kg K); its density at
    // 20 °C and 101.325 kPa is 1.1649 kg/m3 (the method's own table, and M p / (Z R T) with
    // Z = 0.9997). A molar mass of 28.135 would give 295.52 and about 1.1699.
    for (const MethodCase& m : kMethods) {
        SCOPED_TRACE(m.name);
        MediumInputs in = InputsFor(m.code, Only(0));
        MediumRecord rec;
        GasMethodFor(m.code)->Setup(in, rec);
        EXPECT_NEAR(rec.r_gas, 296.801, 2e-3);
        EXPECT_NEAR(rec.rho_st, 1.1649, 2e-4);
    }
}

TEST(PetroleumGasMethods, NodesGiveTheCompressibilityRatioAndViscosity) {
    for (const MethodCase& m : kMethods) {
        SCOPED_TRACE(m.name);
        const GasMethod& method = *GasMethodFor(m.code);
        MediumInputs in = InputsFor(m.code, GasA());
        MediumRecord rec;
        const GasSetup setup = method.Setup(in, rec);
        const GasNode st = method.Node(in, setup, 101.325f, 293.15f);
        EXPECT_NEAR(st.k_ratio, 1.0f, 1e-6f);
        const GasNode node = method.Node(in, setup, 5000.0f, 283.15f);
        EXPECT_NEAR(node.k_ratio, 0.888862533 / 0.997975205, m.z_tolerance);
        // Pa s: natural gas at 5 MPa and 10 °C is near 11.7 µPa s.
        EXPECT_NEAR(node.mu, 11.7e-6f, 0.4e-6f);
    }
}

// The nodes of a column, computed from the kept set-up and sharing what depends on T, are those of a
// node alone and those of a set-up that kept no mixture (which prepares it from the composition).
TEST(PetroleumGasMethods, ColumnsOfTheKeptSetUpAreTheNodesOfTheCompositionToTheLastDigit) {
    Composition associated = GasA();
    associated[3] -= 6.0f;
    associated[2] = 1.0f;   // H2S
    associated[11] = 2.0f;  // heptane
    associated[13] = 3.0f;  // water vapour
    const std::array<float, kMediumGrid> p_kpa{101.325f, 500.0f, 2000.0f, 4998.0f, 5000.0f, 8000.0f};
    for (const MethodCase& m : kMethods) {
        for (const std::uint16_t basis : {kMolar, kVolume, kMass}) {
            SCOPED_TRACE(m.name);
            const GasMethod& method = *GasMethodFor(m.code);
            MediumInputs in = InputsFor(m.code, associated, basis);
            MediumRecord rec;
            const GasSetup setup = method.Setup(in, rec);
            GasSetup without_terms = setup;
            without_terms.terms.reset();
            for (const float t_k : {253.15f, 283.15f, 330.0f}) {
                const auto column = method.NodeColumn(in, setup, p_kpa, t_k);
                for (std::size_t j = 0; j < p_kpa.size(); ++j) {
                    const GasNode alone = method.Node(in, without_terms, p_kpa[j], t_k);
                    ASSERT_GT(alone.k_ratio, 0.5f) << p_kpa[j] << " kPa " << t_k << " K";
                    EXPECT_EQ(column[j].k_ratio, alone.k_ratio) << p_kpa[j] << " kPa " << t_k << " K";
                    EXPECT_EQ(column[j].mu, alone.mu) << p_kpa[j] << " kPa " << t_k << " K";
                    EXPECT_EQ(method.Node(in, setup, p_kpa[j], t_k).mu, alone.mu);
                }
            }
        }
    }
}

TEST(PetroleumGasMethods, AnUncomputableNodeOrGasGivesZero) {
    for (const MethodCase& m : kMethods) {
        SCOPED_TRACE(m.name);
        const GasMethod& method = *GasMethodFor(m.code);
        MediumInputs propane = InputsFor(m.code, Only(5));
        MediumRecord rec;
        const GasSetup setup = method.Setup(propane, rec);
        ASSERT_GT(setup.z_st, 0.0);
        const GasNode liquid = method.Node(propane, setup, 2000.0f, 263.15f);
        EXPECT_EQ(liquid.k_ratio, 0.0f);
        EXPECT_EQ(liquid.mu, 0.0f);
        // ВНИЦ СМВ leaves the node to the service's repair; the ГСССД iteration raises its error.
        EXPECT_EQ(liquid.calculation_error,
                  m.code == kMediumPetroleumGsssd ? std::string_view("Ошибка при вычислениях!") : std::string_view());

        // Nothing entered (a dialog closed without data): no density, every node fails.
        MediumInputs empty = InputsFor(m.code, Composition{});
        MediumRecord none;
        const GasSetup no_gas = method.Setup(empty, none);
        EXPECT_EQ(none.rho_st, 0.0f);
        EXPECT_EQ(empty.composition_sum, 0.0f);
        EXPECT_EQ(method.Node(empty, no_gas, 101.325f, 293.15f).k_ratio, 0.0f);
        EXPECT_FALSE(method.StateAt(empty, 101.325f, 293.15f).has_value());
    }
}

TEST(PetroleumGasMethods, VolumeBasisChangesTheGasOnlyThroughTheFractions) {
    // The same gas entered by volume and by its molar fractions gives the same record.
    Composition vol{};
    vol[3] = 90.0f;
    vol[0] = 10.0f;
    const double ch4 = 0.9 * 0.6682 / 16.043;
    const double n2 = 0.1 * 1.1649 / 28.0135;
    Composition molar{};
    molar[3] = static_cast<float>(100.0 * ch4 / (ch4 + n2));
    molar[0] = static_cast<float>(100.0 * n2 / (ch4 + n2));
    for (const MethodCase& m : kMethods) {
        SCOPED_TRACE(m.name);
        const GasMethod& method = *GasMethodFor(m.code);
        MediumInputs a = InputsFor(m.code, vol, kVolume);
        MediumInputs b = InputsFor(m.code, molar, kMolar);
        MediumRecord ra, rb;
        const GasSetup sa = method.Setup(a, ra);
        const GasSetup sb = method.Setup(b, rb);
        EXPECT_NEAR(ra.rho_st, rb.rho_st, 1e-6f);
        EXPECT_NEAR(sa.z_st, sb.z_st, 1e-7);
        EXPECT_NEAR(method.Node(a, sa, 3000.0f, 273.15f).k_ratio, method.Node(b, sb, 3000.0f, 273.15f).k_ratio, 1e-6f);
    }
}

}  // namespace
}  // namespace veltor

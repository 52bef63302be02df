#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "medium/medium_service.h"
#include "medium/pure_substances.h"
#include "recording_sink.h"

namespace veltor {
namespace {

using test::RecordingSink;
using test::ShownMessage;

constexpr double kPi = 3.14159265358979;

const ShownMessage kCompressibilityBox{"Внимание!", "Не удается рассчитать коэффициент сжимаемости.",
                                       MessageIcon::kWarning};

struct Service : ::testing::Test {
    CalcContext ctx;
    RecordingSink sink;
    Service() { ctx.messages = &sink; }

    MediumState Evaluate(MediumCode code, float p_kpa, float t_k) {
        ctx.inputs.medium_code = code;
        EXPECT_TRUE(SelectMedium(ctx));
        return EvaluateMediumAt(ctx, p_kpa, t_k, static_cast<std::uint8_t>(code));
    }

    // Slots from which the working density and the speed of sound used by the conversion can be
    // read back: a Mach-number slot of value 1 and a dynamic-pressure slot of 0.5 Pa, bore 0.1 m.
    void AddProbeSlots() {
        ctx.e_uzv.d20 = 0.1f;
        ctx.e_uzv.kontr_kod[0] = 13;  // kind 12, fraction of the speed of sound
        ctx.e_uzv.kontr_zn[0] = 1.0f;
        ctx.e_uzv.kontr_kod[1] = 27;  // kind 26, dynamic pressure
        ctx.e_uzv.kontr_zn[1] = 0.5f;
    }
    double Area() const { return kPi / 4 * 0.1 * 0.1; }
    double ProbedSoundSpeed() const { return ctx.kontr_q_ru[0] / (3600 * Area()); }
    double ProbedDensity() const {
        const double v = ctx.kontr_q_ru[1] / (3600 * Area());  // v = sqrt(2 * 0.5 / rho)
        return 1.0 / (v * v);
    }
};

TEST_F(Service, NitrogenAtAGridNodeGivesTheTabulatedValues) {
    const MediumState s = Evaluate(9, 100.0f, 230.0f);
    EXPECT_EQ(s.k_ratio, static_cast<double>(0.99871f));
    EXPECT_EQ(s.k_ratio_copy, static_cast<double>(0.99871f));
    EXPECT_EQ(s.mu, 1.4463e-05f);
    EXPECT_EQ(ctx.medium_state, s);
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(Service, InterpolatesBilinearlyAndExtrapolatesOutsideTheGrid) {
    struct Case {
        float p_kpa, t_k;
        double k_ratio, mu;
    };
    const Case cases[] = {
        // between 100/500 kPa and 230/250 K
        {300, 240, (0.99871 + 0.99372 + 0.99914 + 0.99582) / 4, (1.4463e-05 + 1.4531e-05 + 1.5487e-05 + 1.555e-05) / 4},
        // above the last pressure node: from the 1300 and 1700 kPa rows, not clamped
        {2000, 230, 0.980068 + (0.980068 - 0.98441) * 0.75, 1.4774e-05 + (1.4774e-05 - 1.4686e-05) * 0.75},
        // below the first temperature node: from the 230 and 250 K columns
        {100, 210, 0.99871 - (0.99914 - 0.99871), 1.4463e-05 - (1.5487e-05 - 1.4463e-05)},
    };
    for (const Case& c : cases) {
        const MediumState s = Evaluate(9, c.p_kpa, c.t_k);
        EXPECT_NEAR(s.k_ratio, c.k_ratio, 1e-6) << c.p_kpa << " kPa, " << c.t_k << " K";
        EXPECT_NEAR(s.mu, c.mu, 1e-10) << c.p_kpa << " kPa, " << c.t_k << " K";
    }
}

TEST_F(Service, GasDensityAndSoundSpeedFollowTheTabulatedK) {
    AddProbeSlots();
    const MediumState s = Evaluate(9, 100.0f, 230.0f);
    const double k = 0.99871;
    EXPECT_NEAR(ProbedDensity(), 1.16455 * 2.8931655563779914 * 100 / (230 * k), 1e-5);
    // r_gas is replaced by 101325 K / (293.15 rho_st) before the speed of sound is taken.
    EXPECT_NEAR(ctx.CurrentMedium.r_gas, 101325 * k / (293.15 * 1.16455), 1e-3);
    EXPECT_NEAR(ProbedSoundSpeed(), std::sqrt(1.401 * 101325 * 230 / (293.15 * 1.16455)), 1e-3);
    // The tabulated path leaves density, adiabatic index and sound speed of the block unset.
    EXPECT_EQ(s.rho, 0.0f);
    EXPECT_EQ(s.sound_speed, 0.0f);
}

TEST_F(Service, WaterTakesTheLiquidBranch) {
    AddProbeSlots();
    Evaluate(kMediumWater, 100.0f, 293.0f);
    // IAPWS-IF97 region 1: 998.206 kg/m3 at 101.325 kPa, 293.15 K, 998.236 kg/m3 at 100 kPa, 293 K.
    const double k = 998.206 / 998.236;
    EXPECT_NEAR(ProbedDensity(), 998.24, 0.02);
    EXPECT_NEAR(ProbedSoundSpeed(), 1.0, 1e-6);
    EXPECT_NEAR(ctx.kontr_q_su[0], ctx.kontr_q_ru[0] / k, 1e-4);  // Qs = Qw / K for a liquid
    EXPECT_EQ(ctx.CurrentMedium.r_gas, 0.0f);
}

TEST_F(Service, SpareRecordIsEmptyAndItsFirstPointReportsCompressibility) {
    ctx.kontr_q_ru.fill(7.0f);
    const MediumState s = Evaluate(kMediumSpare, 100.0f, 293.15f);
    EXPECT_EQ(ctx.CurrentMedium, MediumRecord{});
    EXPECT_EQ(s.k_ratio, -1.0);
    EXPECT_EQ(sink.shown, std::vector<ShownMessage>{kCompressibilityBox});
    EXPECT_EQ(ctx.kontr_q_ru[0], 7.0f);  // nothing else is computed
}

TEST_F(Service, InvalidCodesSelectAir) {
    for (MediumCode code : {0, 22, 255, 1000}) {
        ctx.inputs.medium_code = code;
        EXPECT_TRUE(SelectMedium(ctx));
        EXPECT_EQ(ctx.CurrentMedium.name, "воздух") << code;
    }
}

TEST_F(Service, MissingGasMethodFailsInsteadOfInventingNumbers) {
    ctx.gas_method_for = [](MediumCode) -> const GasMethod* { return nullptr; };
    ctx.inputs.medium_code = kMediumGerg91;
    ctx.CurrentMedium = PureSubstance(kMediumAir);
    EXPECT_FALSE(SelectMedium(ctx));
    EXPECT_EQ(ctx.CurrentMedium, MediumRecord{});
    EXPECT_EQ(EvaluateMediumAt(ctx, 100.0f, 293.15f, kMediumGerg91).k_ratio, -1.0);
    EXPECT_EQ(sink.shown, std::vector<ShownMessage>{kCompressibilityBox});
}

// A gas method with K linear in temperature and pressure, so that tabulation and repair can be
// checked against the function itself; chosen nodes fail (K = 0 or not a number).
class LinearGas final : public GasMethod {
public:
    static double K(double p, double t) { return 1.0 - 1e-5 * p + 1e-3 * (t - 300); }
    static double Mu(double t) { return 1e-5 + 1e-8 * t; }

    GasSetup Setup(MediumInputs& inputs, MediumRecord& record) const override {
        ++setups;
        sum_seen_at_setup = inputs.composition_sum;
        record.name = "linear";
        record.rho_st = 0.8f;
        record.r_gas = 101325.0f / (293.15f * 0.8f);
        record.k_adiabatic = 1.3f;
        inputs.composition_sum = 100.0f;
        return GasSetup{0.99};
    }
    GasNode Node(const MediumInputs& inputs, const GasSetup& setup, float p_kpa, float t_k) const override {
        EXPECT_EQ(setup.z_st, 0.99);
        const auto j = Index(inputs.grid_p, p_kpa), i = Index(inputs.grid_t, t_k);
        if (raising.count({j, i})) return {0.0f, 0.0f, "Ошибка при вычислениях!"};
        if (failed.count({j, i})) return {failed_value, 1.0f};
        return {static_cast<float>(K(p_kpa, t_k)), static_cast<float>(Mu(t_k))};
    }
    std::optional<MediumState> StateAt(const MediumInputs&, float p_kpa, float t_k) const override {
        if (!has_state) return std::nullopt;
        const bool standard = p_kpa == kStandardPressureKpa && t_k == kStandardTemperatureK;
        MediumState s;
        s.composition_sum = 100.0f;
        s.k_ratio = standard ? 0.998 : direct_k;
        s.rho = 7.0f;
        s.k_adiabatic = 1.25f;
        s.mu = standard ? 9e-6f : 2e-5f;
        s.sound_speed = standard ? 300.0f : 400.0f;
        return s;
    }

    static std::size_t Index(const std::array<float, 6>& grid, float v) {
        for (std::size_t n = 0; n < grid.size(); ++n) {
            if (grid[n] == v) return n;
        }
        ADD_FAILURE() << "node off the grid";
        return 0;
    }

    std::set<std::pair<std::size_t, std::size_t>> failed;  // (pressure row, temperature column)
    std::set<std::pair<std::size_t, std::size_t>> raising;  // nodes where the method raises its error
    float failed_value = 0.0f;
    bool has_state = true;
    double direct_k = 0.9;
    mutable int setups = 0;
    mutable float sum_seen_at_setup = -1.0f;
};

struct GasService : Service {
    LinearGas gas;
    GasService() {
        ctx.gas_method_for = [this](MediumCode code) -> const GasMethod* { return code <= 7 ? &gas : nullptr; };
        for (std::size_t n = 0; n < 6; ++n) {
            ctx.inputs.grid_t[n] = 288.0f + static_cast<float>(n);
            ctx.inputs.grid_p[n] = 498.0f + static_cast<float>(n);
        }
    }
    const MediumRecord& Tabulate(MediumCode code) {
        ctx.inputs.medium_code = code;
        ctx.inputs.composition_sum = 55.0f;
        EXPECT_TRUE(SelectMedium(ctx));
        return ctx.CurrentMedium;
    }
};

TEST_F(GasService, TabulatesTheMethodOverTheGridOnceSetUp) {
    const MediumRecord& r = Tabulate(kMediumNx19);
    EXPECT_EQ(gas.setups, 1);
    EXPECT_EQ(gas.sum_seen_at_setup, 0.0f);  // cleared before the set-up
    EXPECT_EQ(ctx.inputs.composition_sum, 100.0f);
    EXPECT_EQ(r.name, "linear");
    EXPECT_EQ(r.p_grid, ctx.inputs.grid_p);
    EXPECT_EQ(r.t_grid, ctx.inputs.grid_t);
    for (std::size_t j = 0; j < 6; ++j) {
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(r.k_ratio[j][i], static_cast<float>(LinearGas::K(r.p_grid[j], r.t_grid[i]))) << j << ',' << i;
            EXPECT_EQ(r.mu[j][i], static_cast<float>(LinearGas::Mu(r.t_grid[i])));
        }
    }
}

TEST_F(GasService, RepairsFailedNodesAlongTemperature) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::set<std::size_t> failed_columns;  // in pressure row 2
        float failed_value;
        std::array<float, 6> expected_t;  // temperature whose function value each column must hold
    };
    // Extrapolation is exact for a function linear in T; copies repeat the repaired column.
    const Case cases[] = {
        {"two lowest columns", {0, 1}, 0.0f, {289, 289, 290, 291, 292, 293}},
        {"middle column, not a number", {2}, nan, {290, 290, 290, 291, 292, 293}},
        {"K below 1e-19", {3}, 1e-20f, {291, 291, 291, 291, 292, 293}},
        {"second highest column", {4}, 0.0f, {293, 293, 293, 293, 293, 293}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gas.failed.clear();
        for (std::size_t col : c.failed_columns) gas.failed.insert({2, col});
        gas.failed_value = c.failed_value;
        const MediumRecord& r = Tabulate(kMediumGerg91);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_NEAR(r.k_ratio[2][i], LinearGas::K(500, c.expected_t[i]), 1e-6) << "column " << i;
            EXPECT_NEAR(r.mu[2][i], LinearGas::Mu(c.expected_t[i]), 1e-12) << "column " << i;
        }
        EXPECT_EQ(r.k_ratio[1][0], static_cast<float>(LinearGas::K(499, 288)));  // other rows untouched
    }
}

TEST_F(GasService, HighestColumnIsNeverRepaired) {
    gas.failed = {{3, 5}};
    const MediumRecord& r = Tabulate(kMediumGerg91);
    EXPECT_EQ(r.k_ratio[3][5], 0.0f);
    EXPECT_EQ(r.k_ratio[3][4], static_cast<float>(LinearGas::K(501, 292)));
}

TEST_F(GasService, ACalculationErrorOfTheMethodIsShownAndNothingIsComputedFromTheGas) {
    // One node of the lowest column raises the error: it is not repaired from the columns above.
    gas.raising = {{2, 0}};
    ctx.inputs.medium_code = kMediumPetroleumGsssd;
    EXPECT_FALSE(SelectMedium(ctx));
    EXPECT_EQ(ctx.CurrentMedium, MediumRecord{});
    const ShownMessage error{"Внимание!", "Ошибка при вычислениях!", MessageIcon::kError};
    EXPECT_EQ(sink.shown, std::vector<ShownMessage>{error});
    // Every later point of this medium fails without a second message, the standard-condition
    // conversion included.
    ctx.kontr_q_ru[4] = 123.0f;
    EXPECT_EQ(EvaluateMediumAt(ctx, 500.0f, 290.0f, kMediumPetroleumGsssd).k_ratio, -1.0);
    EXPECT_EQ(EvaluateMediumAt(ctx, 500.0f, kStandardTemperatureK, kStandardConditionsCall).k_ratio, -1.0);
    EXPECT_EQ(ctx.kontr_q_ru[4], 123.0f);
    EXPECT_EQ(sink.shown.size(), 1u);

    // Selected again without the error, the gas is computed as usual.
    gas.raising.clear();
    EXPECT_TRUE(SelectMedium(ctx));
    EXPECT_NEAR(EvaluateMediumAt(ctx, 500.0f, 290.0f, kMediumPetroleumGsssd).k_ratio, LinearGas::K(500, 290), 1e-6);
}

struct DirectCase {
    MediumCode code;
    double k_used;          // K that enters the standard-condition conversion
    double k_ratio_copy;
    double block_k_ratio;
    float sound_speed_used;  // 0: the one from the tables
};

// Flows at (500 kPa, 290 K) read back the K, viscosity and speed of sound the conversion used.
TEST_F(GasService, DirectRoutinesReplaceKViscosityAndSoundSpeed) {
    const double k_table = LinearGas::K(500, 290);
    const DirectCase cases[] = {
        {kMediumGerg91, 0.9, 0.9, 0.9, 400.0f},
        {kMediumGost30319_3, 0.9 / 0.998, 0.9 / 0.998, 0.9, 400.0f},
        {kMediumMr135, 0.9 / 0.998, 0.9 / 0.998, 0.9, 0.0f},
        {kMediumMr118, 0.9 / 0.998, 0.9 / 0.998, 0.9, 0.0f},
    };
    for (const DirectCase& c : cases) {
        SCOPED_TRACE(c.code);
        AddProbeSlots();
        ctx.e_uzv.kontr_kod[2] = 3;   // kind 2, a flow at working conditions
        ctx.e_uzv.kontr_zn[2] = 100.0f;
        ctx.e_uzv.kontr_kod[3] = 11;  // kind 10, Reynolds number
        ctx.e_uzv.kontr_zn[3] = 1000.0f;
        Tabulate(c.code);
        const MediumState s = EvaluateMediumAt(ctx, 500.0f, 290.0f, static_cast<std::uint8_t>(c.code));
        EXPECT_DOUBLE_EQ(s.k_ratio, c.block_k_ratio);
        EXPECT_NEAR(s.k_ratio_copy, c.k_ratio_copy, 1e-12);
        EXPECT_EQ(s.mu, 2e-5f);
        EXPECT_EQ(s.rho, 7.0f);
        EXPECT_NEAR(ctx.kontr_q_su[2], 100 * 2.8931655563779914 * 500 / (290 * c.k_used), 1e-3);
        // Working density stays the tabulated one; the viscosity is the routine's.
        const double rho_table = 0.8 * 2.8931655563779914 * 500 / (290 * k_table);
        EXPECT_NEAR(ctx.kontr_q_ru[3], 3600 * Area() * 1000 * 2e-5 / (rho_table * 0.1), 1e-6);
        const double c_table = std::sqrt(1.3 * 101325 * 290 / (293.15 * 0.8));
        EXPECT_NEAR(ProbedSoundSpeed(), c.sound_speed_used > 0 ? c.sound_speed_used : c_table, 1e-2);
    }
}

TEST_F(GasService, StandardConditionsCallUsesOnlyTheTables) {
    Tabulate(kMediumGerg91);
    const MediumState s = EvaluateMediumAt(ctx, 500.0f, 290.0f, kStandardConditionsCall);
    EXPECT_NEAR(s.k_ratio, LinearGas::K(500, 290), 1e-6);
    EXPECT_EQ(s.rho, 0.0f);
}

TEST_F(GasService, DirectRoutineThatCannotComputeKFails) {
    struct Case {
        MediumCode code;
        bool has_state;
        double direct_k;
    };
    const Case cases[] = {{kMediumGerg91, false, 0.9}, {kMediumGerg91, true, 0.0}, {kMediumGost30319_3, true, -0.5}};
    for (const Case& c : cases) {
        sink.shown.clear();
        gas.has_state = c.has_state;
        gas.direct_k = c.direct_k;
        Tabulate(c.code);
        EXPECT_EQ(EvaluateMediumAt(ctx, 500.0f, 290.0f, static_cast<std::uint8_t>(c.code)).k_ratio, -1.0) << c.code;
        EXPECT_EQ(sink.shown, std::vector<ShownMessage>{kCompressibilityBox});
    }
}

// A calculation sets its inputs afresh after Clear(); the set-up of the gas survives as long as the
// gas does, and any change to what the set-up reads makes a new one.
TEST_F(GasService, KeepsTheSetUpOfTheGasAcrossCalculationsAndRemakesItWhenTheGasChanges) {
    ctx.inputs.gas_composition[3] = 100.0f;
    const MediumInputs first = ctx.inputs;
    Tabulate(kMediumGost30319_3);
    EvaluateMediumAt(ctx, 500.0f, 290.0f, kMediumGost30319_3);
    ASSERT_EQ(gas.setups, 1);

    struct Case {
        const char* what;
        void (*change)(MediumInputs&);
        int setups_after;
    };
    const Case cases[] = {
        {"the same gas on another grid", [](MediumInputs& in) { in.grid_t[0] = 280.0f; }, 0},
        {"a component changed", [](MediumInputs& in) { in.gas_composition[3] = 99.0f; }, 2},
        {"another basis", [](MediumInputs& in) { in.composition_basis = 2; }, 2},
        {"another density", [](MediumInputs& in) { in.gas_density_st = 0.7f; }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gas.setups = 0;
        ctx.Clear();
        ctx.inputs = first;
        c.change(ctx.inputs);
        const MediumRecord& r = Tabulate(kMediumGost30319_3);
        EvaluateMediumAt(ctx, 500.0f, 290.0f, kMediumGost30319_3);
        // Back to the first gas: a set-up for each gas, none when the gas stayed as it was.
        ctx.Clear();
        ctx.inputs = first;
        Tabulate(kMediumGost30319_3);
        EXPECT_EQ(gas.setups, c.setups_after);
        EXPECT_EQ(r.name, "linear");  // what the set-up wrote is there whether it ran or not
        EXPECT_EQ(ctx.inputs.composition_sum, 100.0f);
    }
    // Another method for the same inputs has a set-up of its own.
    LinearGas other;
    gas.setups = 0;
    ctx.gas_method_for = [&other](MediumCode) -> const GasMethod* { return &other; };
    Tabulate(kMediumGost30319_3);
    EXPECT_EQ(other.setups, 1);
}

// With the built-in natural-gas method, a gas selected after another in the same context gets the
// record and direct state a fresh context computes for it.
TEST_F(Service, AChangedCompositionIsNotComputedFromTheSetUpOfThePreviousOne) {
    const auto select = [](CalcContext& c, const std::array<float, 24>& composition) {
        c.inputs.medium_code = kMediumGost30319_3;
        c.inputs.composition_basis = 2;
        c.inputs.gas_composition = composition;
        for (std::size_t n = 0; n < 6; ++n) {
            c.inputs.grid_t[n] = 281.15f + static_cast<float>(n);
            c.inputs.grid_p[n] = 4998.0f + static_cast<float>(n);
        }
        EXPECT_TRUE(SelectMedium(c));
        return EvaluateMediumAt(c, 5000.0f, 283.15f, kMediumGost30319_3);
    };
    std::array<float, 24> methane{}, with_nitrogen{};
    methane[3] = 100.0f;
    with_nitrogen[3] = 90.0f;
    with_nitrogen[0] = 10.0f;
    select(ctx, methane);
    const MediumState changed = select(ctx, with_nitrogen);

    CalcContext fresh;
    const MediumState expected = select(fresh, with_nitrogen);
    EXPECT_EQ(ctx.CurrentMedium, fresh.CurrentMedium);
    EXPECT_EQ(changed, expected);
    EXPECT_NE(changed.rho, select(fresh, methane).rho);  // the two gases differ where it shows
}

TEST_F(Service, ContextsDoNotShareState) {
    CalcContext other;
    other.inputs.medium_code = kMediumWater;
    SelectMedium(other);
    Evaluate(9, 100.0f, 230.0f);
    EXPECT_EQ(other.CurrentMedium.name, "вода");
    EXPECT_EQ(ctx.CurrentMedium.name, "азот");
    ctx.Clear();
    EXPECT_EQ(ctx.CurrentMedium, MediumRecord{});
    EXPECT_EQ(ctx.messages, &sink);  // connections survive the clearing
}

}  // namespace
}  // namespace veltor

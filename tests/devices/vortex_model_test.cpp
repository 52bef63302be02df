#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/number_text.h"
#include "devices/steam.h"
#include "devices/vortex_model.h"
#include "medium/medium_service.h"
#include "steep_gas.h"

namespace veltor {
namespace {

constexpr double kBoreArea100 = 0.78539816 * 0.1 * 0.1;  // DN100, m2

class RecordingObserver final : public ModelObserver {
public:
    void ShowWorkingCompressibility(double value) override { shown.push_back(value); }
    void ShowMediumSummary(const MediumState&) override {}
    std::vector<double> shown;
};

class RecordingSink final : public MessageSink {
public:
    void Message(std::string_view caption, std::string_view text, MessageIcon) override {
        messages.push_back(std::string(caption) + " " + std::string(text));
    }
    std::vector<std::string> messages;
};

DeviceInfo Vortex(std::uint8_t modification, std::uint8_t dn_index, std::uint8_t medium, bool su, float p_kpa, float t_k) {
    DeviceInfo rec;
    rec.device_type = kVortex;
    rec.modification = modification;
    rec.dn_index = dn_index;
    rec.medium_code = medium;
    rec.standard_conditions = su ? 1 : 0;
    rec.sig_digits = 3;
    rec.p_work = p_kpa;
    rec.t_work = t_k;
    rec.flow_unit = "м3/ч";
    return rec;
}

class VortexModelTest : public ::testing::Test {
protected:
    ModelFlows Run(const DeviceInfo& rec, ModelOptions window = {}) {
        ctx_.Clear();
        ctx_.messages = &sink_;
        window.shows_working_compressibility = true;
        window.record_p_work = rec.p_work;
        window.record_medium_code = rec.medium_code;
        ModelEnv env{ctx_, window, &observer_};
        ok_ = ModelVortex(env, rec, rec.t_work, rec.p_work);
        return ctx_.model_flows;
    }
    // K of the air table at a point, from the property service itself.
    double AirK(float p_kpa, float t_k) {
        CalcContext c;
        c.inputs.medium_code = kMediumAir;
        SelectMedium(c);
        return InterpolateMediumTables(c.CurrentMedium, p_kpa, t_k).k_ratio;
    }

    CalcContext ctx_;
    RecordingSink sink_;
    RecordingObserver observer_;
    bool ok_ = false;
};

TEST_F(VortexModelTest, AirAtStandardConditionsScalesTheWorkingFlowsAndDerivesTheTransitionFromTheThreshold) {
    const auto flows = Run(Vortex(kVortexPps, 2, kMediumAir, true, 500.0f, 293.15f));
    ASSERT_TRUE(ok_);
    // Qнаиб: 44.2 m/s through the DN100 bore at 500 kPa and 20 °C, brought to standard conditions.
    const double k = AirK(500.0f, 293.15f);
    const double f = (500.0 / 101.325) / k;
    EXPECT_NEAR(flows.q_naib().value, 3600.0 * 44.2 * kBoreArea100 * f, 1e-3);
    EXPECT_EQ(flows.q_naib2().value, flows.q_naib().value);
    // Qпор is its own value rounded to three significant digits, Qпер four times that.
    EXPECT_EQ(flows.q_por().value, static_cast<float>(RoundToSignificant(flows.q_por().value, 3)));
    EXPECT_FLOAT_EQ(flows.q_per().value, 4.0f * flows.q_por().value);
    EXPECT_LE(flows.q_por().value, flows.q_naim().value);
    EXPECT_TRUE(sink_.messages.empty());
    ASSERT_EQ(observer_.shown.size(), 1u);
    EXPECT_NEAR(observer_.shown[0], k, 1e-6);
}

TEST_F(VortexModelTest, AtWorkingConditionsTheTransitionScalesWithPressureAndKOnly) {
    const auto ru = Run(Vortex(kVortexPps, 2, kMediumAir, false, 500.0f, 313.15f));
    ASSERT_TRUE(ok_);
    const double k = AirK(500.0f, 313.15f);
    // The threshold at standard conditions: the larger of the Reynolds and velocity criteria there.
    CalcContext st;
    const auto rec = Vortex(kVortexPps, 2, kMediumAir, false, 500.0f, 313.15f);
    st.inputs.medium_code = kMediumAir;
    SetupVortex(st, rec, 293.15f, 101.325f);
    LoadVortexDn(st, rec);
    SelectMedium(st);
    EvaluateMediumAt(st, 101.325f, 293.15f, kStandardConditionsCall);
    const double q_por_st = RoundToSignificant(std::max(st.kontr_q_ru[0], st.kontr_q_ru[1]), 3);
    EXPECT_NEAR(ru.q_per().value, q_por_st * 4.0 * 101.325 / 500.0 * k, 1e-5);
    EXPECT_FLOAT_EQ(ru.q_por().value, ru.q_per().value * 0.25f);
    EXPECT_NEAR(ru.q_naib().value, 3600.0 * 44.2 * kBoreArea100, 1e-3);
}

TEST_F(VortexModelTest, DynamicPressureCountsOnlyForDdp) {
    // DN50 air at atmospheric pressure: 5.38 Pa of dynamic pressure needs about 3 m/s, more than the
    // Reynolds and velocity criteria.
    const auto pps = Run(Vortex(kVortexPps, 0, kMediumAir, false, 101.325f, 293.15f));
    const auto ddp = Run(Vortex(kVortexDdp, 0, kMediumAir, false, 101.325f, 293.15f));
    const double rho = 1.204 * 2.8931655563779914 * 101.325 / (293.15 * AirK(101.325f, 293.15f));
    const double area50 = 0.78539816 * 0.05 * 0.05;
    EXPECT_NEAR(ddp.q_naim().value, 3600.0 * area50 * std::sqrt(2 * 5.38 / rho), 1e-3);
    EXPECT_LT(pps.q_naim().value, ddp.q_naim().value * 0.9f);
    // Qнаиб: slot 9 for ППС, slot 10 for ДДП; the table gives both the same velocity.
    EXPECT_EQ(pps.q_naib().value, ddp.q_naib().value);
}

TEST_F(VortexModelTest, ThresholdAboveTheMinimumIsCappedAndTheTransitionFollows) {
    // Hot, low-pressure air: the minimum flow at working conditions brought to standard conditions
    // falls below the threshold found at standard conditions.
    const auto flows = Run(Vortex(kVortexPps, 2, kMediumAir, true, 101.325f, 373.15f));
    ASSERT_TRUE(ok_);
    EXPECT_EQ(flows.q_por().value, flows.q_naim().value);
    EXPECT_FLOAT_EQ(flows.q_per().value, 4.0f * static_cast<float>(RoundToSignificant(flows.q_naim().value, 3)));
}

TEST_F(VortexModelTest, SpareMediumFailsWithTheCompressibilityMessage) {
    Run(Vortex(kVortexPps, 2, kMediumSpare, true, 500.0f, 293.15f));
    EXPECT_FALSE(ok_);
    ASSERT_EQ(sink_.messages.size(), 1u);
    EXPECT_EQ(sink_.messages[0], "Внимание! Не удается рассчитать коэффициент сжимаемости.");
}

TEST_F(VortexModelTest, NoKAtTwentyDegreesFailsTheRun) {
    // K is fine at the working point (2.0 at 320 K) but the tables give none at 293.15 K, where the
    // minimum and maximum flows are taken: the run fails with the one compressibility message
    // instead of going on with the flows of the working temperature.
    const test::SteepGas gas;
    ctx_.gas_method_for = [&gas](MediumCode) -> const GasMethod* { return &gas; };
    for (const bool su : {false, true}) {
        sink_.messages.clear();
        Run(Vortex(kVortexPps, 2, kMediumNx19, su, 500.0f, 320.0f));
        EXPECT_FALSE(ok_) << su;
        EXPECT_EQ(sink_.messages, std::vector<std::string>{"Внимание! Не удается рассчитать коэффициент сжимаемости."});
    }
}

TEST_F(VortexModelTest, SteamIsWetAtOrBelowSaturationAndFlowsFromTheSteamTable) {
    struct Case { float p_kpa; std::uint8_t wet; };
    for (const Case c : {Case{300.0f, 0}, Case{600.0f, 1}}) {
        const auto flows = Run(Vortex(kVortexDdp, 2, kMediumSteam, false, c.p_kpa, 423.15f));
        ASSERT_TRUE(ok_);
        for (const auto& e : flows.entries) EXPECT_EQ(e.wet_steam, c.wet) << c.p_kpa;
        EXPECT_EQ(flows.q_naib().value, 1250.0f);
        const double p_mpa = c.p_kpa / 1000.0;
        const double rho = 0.74891 * (9.869232667 * p_mpa) * 293.15 / (150.0 + 283.15);
        EXPECT_NEAR(flows.q_naim().value, std::numbers::pi / 4 * 0.01 * 2.8 * 3600 * std::sqrt(1.204 / rho), 1e-3);
        EXPECT_NEAR(observer_.shown.back(), SteamZ(423.15, p_mpa), 1e-7);
    }
}

TEST_F(VortexModelTest, SteamMassFlowIsRoundedBeforeTheDensityFactor) {
    ModelOptions mass;
    mass.mass_flow = true;
    const auto flows = Run(Vortex(kVortexDdp, 2, kMediumSteam, true, 600.0f, 473.15f), mass);
    ASSERT_TRUE(ok_);
    const double fs = (293.15 / 473.15) * 9.869232667 * 0.6 / SteamZ(473.15, 0.6);
    EXPECT_FLOAT_EQ(flows.q_naib().value, static_cast<float>(RoundToSignificant(1250.0 * fs, 3) * 0.74891));
    // Superheated at 200 °C and 0.6 MPa.
    EXPECT_EQ(flows.q_naib().wet_steam, 0);
}

TEST(VortexPieces, Max3KeepsTheEarlierOfEqualValues) {
    EXPECT_EQ(Max3(1.0f, 2.0f, 0.0f), 2.0f);
    EXPECT_EQ(Max3(1.0f, 1.0f + 5e-8f, 0.0f), 1.0f);
    EXPECT_EQ(Max3(3.0f, 2.0f, 4.0f), 4.0f);
}

}  // namespace
}  // namespace veltor

/*
 * Tests the acoustic loaders, which fill CalcContext::e_uzv from catalogue rows and the device
 * record, and the acoustic models, which turn those control values into flows. Acoustic builds an
 * air DeviceInfo with 3 significant digits and range variant 270, at 500 kPa and 293.15 K unless
 * the caller gives other values. AcousticModelTest::Run clears its context, attaches a recording
 * sink and observer, and dispatches on device_type, so each test can inspect the messages, the
 * working compressibility values and the medium summaries from its last run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/number_text.h"
#include "devices/acoustic_models.h"
#include "devices/catalogue.h"
#include "medium/medium_service.h"
#include "steep_gas.h"

namespace veltor {
namespace {

class RecordingObserver final : public ModelObserver {
public:
    // Each reported compressibility is appended; tests read back() to get the one from the latest
    // run.
    void ShowWorkingCompressibility(double value) override { k.push_back(value); }
    void ShowMediumSummary(const MediumState& s) override { summaries.push_back(s); }
    std::vector<double> k;
    std::vector<MediumState> summaries;
};

class RecordingSink final : public MessageSink {
public:
    // Caption and text are joined with one space; the expected message strings in the tests follow
    // that shape.
    void Message(std::string_view caption, std::string_view text, MessageIcon) override {
        messages.push_back(std::string(caption) + " " + std::string(text));
    }
    std::vector<std::string> messages;
};

// The record carries only the fields the loaders and models read.
DeviceInfo Acoustic(std::uint8_t type, std::uint8_t modification, std::uint8_t dn, bool su, float p_kpa = 500.0f,
                    float t_k = 293.15f) {
    DeviceInfo rec;
    rec.device_type = type;
    rec.modification = modification;
    rec.dn_index = dn;
    rec.medium_code = kMediumAir;
    rec.standard_conditions = su ? 1 : 0;
    rec.sig_digits = 3;
    rec.range_variant = 270;
    rec.p_work = p_kpa;
    rec.t_work = t_k;
    return rec;
}

TEST(AcousticLoaders, OwnDiameterPicksTheRowOfItsSizeAndKeepsTheTypedDiameter) {
    struct Case {
        std::uint8_t modification, dn_index;
        float own_mm;
        int row;            // the standard row whose control values are loaded
        float d20, dtr_pogr, y_pogr;
    };
    // For an insert probe d20 comes from the own diameter in metres (80 mm gives 0.08) and
    // dtr_pogr stays 0. For an immersion probe d20 is the probe's 0.036, dtr_pogr is the own
    // diameter in metres, and y_pogr is 0.1 divided by it (150 mm gives 0.1/0.15). 650 mm stays on
    // row 8, the last insert row.
    const Case cases[] = {
        {kSonarInsert, 9, 80.0f, 1, 0.08f, 0.0f, 0.0f},
        {kSonarInsert, 9, 650.0f, 8, 0.65f, 0.0f, 0.0f},
        {kSonarImmersion, 12, 2500.0f, 11, 0.036f, 2.5f, 0.04f},
        {kSonarImmersion, 12, 150.0f, 1, 0.036f, 0.15f, 0.1f / 0.15f},
    };
    for (const auto& c : cases) {
        CalcContext ctx;
        auto rec = Acoustic(kSonar, c.modification, c.dn_index, true);
        rec.own_dn_mm = c.own_mm;
        const bool loaded = c.modification == kSonarInsert ? LoadSonarInsert(ctx, rec) : LoadSonarImmersion(ctx, rec);
        ASSERT_TRUE(loaded) << c.own_mm;
        // Immersion rows 0 to 3 come from the mono immersion table and rows from 4 on from the
        // immersion table, so the expected row is looked up in whichever table supplies it.
        const auto table = c.modification == kSonarInsert ? AcousticTable::SonarInsert
                           : c.row >= 4 ? AcousticTable::SonarImmersion
                                        : AcousticTable::SonarMonoImmersion;
        const auto row = *FindAcousticRow(table, c.row);
        // Slot 4 holds the row's m_min, and slots 6 and 9 both hold its m_max.
        EXPECT_EQ(ctx.e_uzv.kontr_zn[4], row.m_min) << c.own_mm;
        EXPECT_EQ(ctx.e_uzv.kontr_zn[6], row.m_max) << c.own_mm;
        EXPECT_EQ(ctx.e_uzv.kontr_zn[9], row.m_max) << c.own_mm;
        EXPECT_FLOAT_EQ(ctx.e_uzv.d20, c.d20) << c.own_mm;
        EXPECT_FLOAT_EQ(ctx.e_uzv.dtr_pogr, c.dtr_pogr) << c.own_mm;
        EXPECT_FLOAT_EQ(ctx.e_uzv.y_pogr, c.y_pogr) << c.own_mm;
    }
}

TEST(AcousticLoaders, InsertionGeometryAndTheLargerPipes) {
    CalcContext ctx;
    auto rec = Acoustic(kSonar, kSonarImmersion, 7, true);  // DN700: a row the mono probe does not have
    ASSERT_TRUE(LoadSonarImmersion(ctx, rec));
    EXPECT_FLOAT_EQ(ctx.e_uzv.dtr_pogr, 0.7f);
    EXPECT_FLOAT_EQ(ctx.e_uzv.kontr_zn[6], 0.117708f);
    EXPECT_FLOAT_EQ(ctx.e_uzv.kontr_zn[7], 0.5f);
    EXPECT_FLOAT_EQ(ctx.e_uzv.kontr_zn[8], 8000.0f);
    EXPECT_FLOAT_EQ(ctx.e_uzv.kontr_zn[10], 0.02f);
    EXPECT_FLOAT_EQ(ctx.e_uzv.luch[0].L_usl, 0.105f);
    EXPECT_FLOAT_EQ(ctx.e_uzv.luch[1].cos_fi, 0.238f);
    EXPECT_FLOAT_EQ(ctx.e_uzv.d20, 0.036f);
    EXPECT_FLOAT_EQ(ctx.e_uzv.b20, 0.0352f);
    EXPECT_FLOAT_EQ(ctx.e_uzv.alf_dtr_pogr, 0.000016f);

    CalcContext vs;
    auto vortex_sonar = Acoustic(kVortexSonar, kVortexSonarImmersion, 12, true);  // DN1400
    ASSERT_TRUE(LoadVortexSonarImmersion(vs, vortex_sonar));
    EXPECT_FLOAT_EQ(vs.e_uzv.dtr_pogr, 1.4f);
    EXPECT_FLOAT_EQ(vs.e_uzv.y_pogr, 0.1f / 1.4f);
    EXPECT_FLOAT_EQ(vs.e_uzv.kontr_zn[6], 0.10718f);
}

// Range variant 25 at DN50 and four beams at DN100 load the same replacement limits that
// catalogue_test checks directly; SonarM with variant 100 gives 0.0323 in slot 9.
TEST(AcousticLoaders, VariantsAndFourBeams) {
    CalcContext ctx;
    auto rec = Acoustic(kSonar, kSonarFullBore, 0, true);
    rec.range_variant = 25;
    LoadSonarFullBore(ctx, rec, 2);
    EXPECT_FLOAT_EQ(ctx.e_uzv.kontr_zn[6], 0.01279f);
    EXPECT_FLOAT_EQ(ctx.e_uzv.kontr_zn[10], 0.0045f);
    rec.dn_index = 2;
    LoadSonarFullBore(ctx, rec, 4);
    EXPECT_FLOAT_EQ(ctx.e_uzv.kontr_zn[4], 0.000773f);
    auto m = Acoustic(kSonarM, 0, 0, true);
    m.range_variant = 100;
    LoadSonarMDn(ctx, m);
    EXPECT_FLOAT_EQ(ctx.e_uzv.kontr_zn[9], 0.0323f);
}

class AcousticModelTest : public ::testing::Test {
protected:
    bool Run(const DeviceInfo& rec) {
        // Clearing first keeps values from an earlier Run in the same test from leaking into this
        // one; the sink is attached afterwards.
        ctx_.Clear();
        ctx_.messages = &sink_;
        ModelOptions window;
        window.shows_working_compressibility = true;
        window.record_p_work = rec.p_work;
        window.beams = 2;
        ModelEnv env{ctx_, window, &observer_};
        // Both sonar families other than SonarM and VortexSonar fall to ModelSonar, using the
        // record's own temperature and pressure as the working point.
        switch (rec.device_type) {
            case kSonarM: return ModelSonarM(env, rec, rec.t_work, rec.p_work);
            case kVortexSonar: return ModelVortexSonar(env, rec, rec.t_work, rec.p_work);
            default: return ModelSonar(env, rec, rec.t_work, rec.p_work);
        }
    }
    CalcContext ctx_;
    RecordingSink sink_;
    RecordingObserver observer_;
};

// Slots map to flows: 4 is the minimum, 6 and 9 the two maxima, the larger of 7 and 8 the
// transition, and the threshold is slot 10 capped at slot 4. At standard conditions the maximum
// comes from kontr_q_su instead of kontr_q_ru.
TEST_F(AcousticModelTest, SonarTakesItsLimitsFromTheSlotsAndCapsTheThresholdByTheMinimum) {
    ASSERT_TRUE(Run(Acoustic(kSonar, kSonarFullBore, 2, false)));
    const auto& q = ctx_.kontr_q_ru;
    const auto& f = ctx_.model_flows;
    EXPECT_EQ(f.q_naim().value, q[4]);
    EXPECT_EQ(f.q_naib().value, q[6]);
    EXPECT_EQ(f.q_naib2().value, q[9]);
    EXPECT_EQ(f.q_per().value, std::max(q[7], q[8]));
    EXPECT_EQ(f.q_por().value, std::min(q[10], q[4]));
    EXPECT_GT(f.k_work, 0.99f);
    ASSERT_EQ(observer_.summaries.size(), 1u);
    EXPECT_EQ(observer_.k.size(), 1u);

    ASSERT_TRUE(Run(Acoustic(kSonar, kSonarFullBore, 2, true)));
    EXPECT_EQ(ctx_.model_flows.q_naib().value, ctx_.kontr_q_su[6]);
}

TEST_F(AcousticModelTest, VortexSonarCapsAtEightTenthsAndRoundsOnlyAtStandardConditions) {
    // DN50 full bore in hydrogen: with its fast sound the transit-time threshold lies above the
    // minimum flow.
    auto rec = Acoustic(kVortexSonar, kVortexSonarFullBore, 0, false, 500.0f, 313.15f);
    // Medium 18 is the gas the comment above describes; the assertion below checks that the
    // threshold really lies above the minimum.
    rec.medium_code = 18;
    ASSERT_TRUE(Run(rec));
    const ModelFlows ru = ctx_.model_flows;
    const auto q = ctx_.kontr_q_ru;
    ASSERT_LT(q[4], q[10]);
    EXPECT_FLOAT_EQ(ru.q_por().value, 0.8f * q[4]);
    EXPECT_EQ(ru.q_naim().value, q[4]);
    // At working conditions no medium summary is reported.
    EXPECT_TRUE(observer_.summaries.empty());

    rec.standard_conditions = 1;
    ASSERT_TRUE(Run(rec));
    // Each standard-conditions flow is the working flow rounded to 3 significant digits, times
    // temperature ratio, times pressure ratio, divided by K. Without K that is about 0.9361 ×
    // 4.9346 ≈ 4.619.
    const double f = (293.15 / 313.15f) * (500.0 / 101.325) / observer_.k.back();
    for (std::size_t i = 0; i < ModelFlows::kEntries; ++i) {
        EXPECT_FLOAT_EQ(ctx_.model_flows.entries[i].value,
                        static_cast<float>(RoundToSignificant(ru.entries[i].value, 3) * f)) << i;
    }
}

TEST_F(AcousticModelTest, VortexSonarWithoutKAtTwentyDegreesFails) {
    // K = 2.0 at the working 320 K, none at 293.15 K where the slot flows are taken: one
    // compressibility message and no flows, at either conditions and in both executions.
    const test::SteepGas gas;
    // The hook hands this test gas to the model for every medium code.
    ctx_.gas_method_for = [&gas](MediumCode) -> const GasMethod* { return &gas; };
    for (const std::uint8_t execution : {kVortexSonarFullBore, kVortexSonarImmersion}) {
        for (const bool su : {false, true}) {
            sink_.messages.clear();
            auto rec = Acoustic(kVortexSonar, execution, 0, su, 500.0f, 320.0f);
            rec.medium_code = kMediumNx19;
            EXPECT_FALSE(Run(rec)) << int{execution} << su;
            EXPECT_EQ(sink_.messages, std::vector<std::string>{"Внимание! Не удается рассчитать коэффициент сжимаемости."});
        }
    }
}

// 40 mm lies below the insert probe's 50 mm range, so the run fails with one range message instead
// of loading a row.
TEST_F(AcousticModelTest, OwnDiameterBelowTheRangeIsRefusedWithAMessage) {
    auto rec = Acoustic(kSonar, kSonarInsert, 9, true);
    rec.own_dn_mm = 40.0f;
    EXPECT_FALSE(Run(rec));
    ASSERT_EQ(sink_.messages.size(), 1u);
    EXPECT_EQ(sink_.messages[0], "Внимание! Указанный Dy вне диапазона: 50 мм. - 600 мм.");
}

}  // namespace
}  // namespace veltor

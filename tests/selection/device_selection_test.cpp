// Device selection on small records: the candidate line, the bound flows read from a sweep, and the
// merge and fallbacks of the list.
#include "selection/device_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../medium/recording_sink.h"
#include "calc/lists.h"

namespace veltor {
namespace {

// A record with only its identity set; range_variant 0 means no range variant.
DeviceInfo Candidate(std::uint8_t device, std::uint8_t modification, std::uint8_t dn, std::uint8_t group,
                     std::uint32_t range_variant = 0) {
    DeviceInfo rec;
    rec.device_type = device;
    rec.modification = modification;
    rec.dn_index = dn;
    rec.accuracy_group = group;
    rec.range_variant = range_variant;
    return rec;
}

// kBothAccuracyGroups drops the group part; the full-bore DN50 shows its range variant as -G; the
// same size index names different sizes by execution (index 6 full-bore and index 4 immersion are
// both DN400); the families kSonarM, kVortexSonar and kT20 give empty text.
TEST(CandidateText, NamesFamilyExecutionSizeAndGroup) {
    struct Case {
        DeviceInfo rec;
        const char* text;
    };
    const std::vector<Case> cases = {
        {Candidate(kSonar, kSonarFullBore, 0, 0, 270), "ВЕЛТОР-Сонар Полнопроходной; DN50-G270; группа точности: обычная;"},
        {Candidate(kSonar, kSonarFullBore, 0, 1, 25), "ВЕЛТОР-Сонар Полнопроходной; DN50-G25; группа точности: повышенная;"},
        {Candidate(kSonar, kSonarFullBore, 0, kBothAccuracyGroups, 100), "ВЕЛТОР-Сонар Полнопроходной; DN50-G100;"},
        {Candidate(kSonar, kSonarFullBore, 6, 0), "ВЕЛТОР-Сонар Полнопроходной; DN400; группа точности: обычная;"},
        {Candidate(kSonar, kSonarInsert, 8, kBothAccuracyGroups), "ВЕЛТОР-Сонар Врезной; DN600;"},
        {Candidate(kSonar, kSonarImmersion, 11, 1), "ВЕЛТОР-Сонар Погружная; DN2000; группа точности: повышенная;"},
        {Candidate(kSonar, kSonarImmersion, 4, kBothAccuracyGroups), "ВЕЛТОР-Сонар Погружная; DN400;"},
        {Candidate(kSonar, kSonarMonoImmersion, 0, 0), "ВЕЛТОР-Сонар Моно-погружная; DN100; группа точности: обычная;"},
        {Candidate(kVortex, kVortexPps, 0, 0), "ВЕЛТОР-ВХ7 Полнопроходной-ППС; DN50; группа точности: обычная;"},
        {Candidate(kVortex, kVortexDdp, 5, 1), "ВЕЛТОР-ВХ7 Полнопроходной-ДДП; DN300; группа точности: повышенная;"},
        {Candidate(kVortex, kVortexDdp, 2, kBothAccuracyGroups), "ВЕЛТОР-ВХ7 Полнопроходной-ДДП; DN100;"},
        {Candidate(kSonarM, 0, 0, 0), ""},
        {Candidate(kVortexSonar, 0, 1, 0), ""},
        {Candidate(kT20, 0, 1, 0), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(CandidateText(c.rec), c.text);
}

// A record whose standard-condition sweep holds Qнаиб (row 0) and Qδ (row 8) at the five points:
// 0 p_from/t_from, 1 p_to/t_from, 2 middle, 3 p_from/t_to, 4 p_to/t_to.
DeviceInfo SweptRecord(std::array<float, 5> q_naib, std::array<float, 5> q_delta, std::uint8_t sig_digits = 3) {
    DeviceInfo rec;
    rec.sig_digits = sig_digits;
    // Columns 2 to 6 of a sweep row hold the five points.
    for (std::size_t m = 0; m < 5; ++m) {
        rec.sweep[0][2 + m].value = q_naib[m];
        rec.sweep[8][2 + m].value = q_delta[m];
        // Working-condition rows must not be read.
        rec.sweep[2][2 + m].value = 1.0e6f;
        rec.sweep[10][2 + m].value = 1.0e-3f;
    }
    return rec;
}

// Points 0 and 3 give Qδ max(20, 25) = 25 and Qнаиб min(1000, 950) = 950; points 1 and 4 give
// max(30, 28) = 30 and min(1500, 1400) = 1400; the result lists lower-pressure Qδ, Qнаиб, then
// upper-pressure Qδ, Qнаиб.
TEST(CandidateBoundFlows, TakesTheNarrowerRangeOverBothTemperaturesAtEachPressure) {
    // The middle point (index 2) lies between the pressures and is never used.
    const auto b = CandidateBoundFlows(SweptRecord({1000, 1500, 1, 950, 1400}, {20, 30, 999, 25, 28}));
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ((*b)[0], 25.0f);     // the larger Qδ of points 0 and 3
    EXPECT_FLOAT_EQ((*b)[1], 950.0f);    // the smaller Qнаиб of points 0 and 3
    EXPECT_FLOAT_EQ((*b)[2], 30.0f);     // points 1 and 4
    EXPECT_FLOAT_EQ((*b)[3], 1400.0f);
}

// With three significant digits, Qδ 12.3456 becomes 12.3 and 1.23456 becomes 1.23, while Qнаиб
// 1234.56 and 2345.67 round to the whole numbers 1235 and 2346.
TEST(CandidateBoundFlows, RoundsToTheSignificantDigitsOfTheRecord) {
    const auto b = CandidateBoundFlows(SweptRecord({1234.56f, 2345.67f, 0, 1300, 2400}, {12.3456f, 1.23456f, 0, 12.0f, 1.0f}));
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ((*b)[0], 12.3f);
    EXPECT_FLOAT_EQ((*b)[1], 1235.0f);
    EXPECT_FLOAT_EQ((*b)[2], 1.23f);
    EXPECT_FLOAT_EQ((*b)[3], 2346.0f);
}

// -1 stands for a bound flow that is undefined at that point.
TEST(CandidateBoundFlows, AnUndefinedBoundFlowFailsTheCandidate) {
    // Qнаиб undefined at point 3 (the required error is not met there): the smaller of the two is -1.
    EXPECT_FALSE(CandidateBoundFlows(SweptRecord({1000, 1500, 0, -1, 1400}, {20, 30, 0, 25, 28})));
    // Qδ undefined at both upper-pressure points.
    EXPECT_FALSE(CandidateBoundFlows(SweptRecord({1000, 1500, 0, 950, 1400}, {20, -1, 0, 25, -1})));
}

// The selection request of ВЕЛТОР-Сонар "Полнопроходная" at standard conditions over 0.3..0.6 MPa
// and 10..30 °C, a required error of 2 %.
struct BuildFixture : ::testing::Test {
    // Filled in SetUp; Build changes only its medium, so a fresh fixture starts every test.
    CalculationRequest selection;
    void SetUp() override {
        selection.type = SelectDevice;
        selection.modification = kSonarFullBore;
        selection.standard_conditions = true;
        selection.p_mpa = 0.3f;
        selection.p_to_mpa = 0.6f;
        selection.t_c = 10.0f;
        selection.t_to_c = 30.0f;
        selection.setting = 2.0f;
    }
    // Each call runs BuildSelectionRecord with a new context and sink and returns the record it
    // builds, so nothing but the selection carries from one call to the next.
    DeviceInfo Build(std::uint8_t device, int medium, int dn, int group, int variant) {
        selection.medium = SelectionMediumKey(medium);
        const CalculationRequest candidate = CandidateRequest(selection, device, dn, group, variant);
        CalculationResult out;
        CalcContext ctx;
        test::RecordingSink sink;
        CalcRun run{candidate, ctx, sink, out};
        BuildSelectionRecord(run);
        return out.Device;
    }
};

// The medium code and the allowed pressures depend on family, execution and medium;
// kMediumNotAllowed marks a medium the device cannot measure. Every case uses size index 1 and the
// ordinary group.
TEST_F(BuildFixture, MediumCodeAndPressureLimitsByFamilyAndExecution) {
    struct Case {
        std::uint8_t device;
        int variant;   // ВЕЛТОР-ВХ7: the execution
        int medium;    // item of the selection medium list
        std::uint8_t code;
        float p_min_kpa, p_max_kpa;
    };
    const Case cases[] = {
        {kSonar, 0, 0, 2, 100, 7500},       {kSonar, 0, 1, 5, 100, 16000},     {kSonar, 0, 2, 4, 50, 16000},
        {kSonar, 0, 5, kMediumNotAllowed, 50, 16000},                          {kSonar, 0, 13, 19, 50, 16000},
        {kSonar, 0, 14, kMediumNotAllowed, 50, 16000},                         {kSonar, 0, 15, 6, 100, 5000},
        {kSonar, 0, 16, 7, 100, 10000},     {kVortex, kVortexPps, 0, 2, 100, 2500},
        {kVortex, kVortexPps, 2, kMediumNotAllowed, 50, 2500},                 {kVortex, kVortexPps, 5, 10, 50, 2500},
        {kVortex, kVortexPps, 11, kMediumNotAllowed, 50, 2500},                {kVortex, kVortexPps, 14, kMediumNotAllowed, 50, 2500},
        {kVortex, kVortexDdp, 1, 5, 100, 10000},                               {kVortex, kVortexDdp, 2, 4, 50, 10000},
        {kVortex, kVortexDdp, 14, kMediumSteam, 50, 2500},                     {kVortex, kVortexDdp, 16, kMediumNotAllowed, 50, 10000},
    };
    for (const Case& c : cases) {
        const DeviceInfo rec = Build(c.device, c.medium, 1, 0, c.variant);
        // The streamed values name the failing case.
        EXPECT_EQ(rec.medium_code, c.code) << int(c.device) << " " << c.variant << " " << c.medium;
        EXPECT_FLOAT_EQ(rec.p_min_allowed, c.p_min_kpa) << int(c.device) << " " << c.variant << " " << c.medium;
        EXPECT_FLOAT_EQ(rec.p_max_allowed, c.p_max_kpa) << int(c.device) << " " << c.variant << " " << c.medium;
    }
}

// For the full-bore DN50 the variant 0, 1, 2 gives range 25, 100, 270; any other size gets 0 even
// right after a 270 build.
TEST_F(BuildFixture, RangeVariantOnlyForTheFullBoreDn50) {
    EXPECT_EQ(Build(kSonar, 3, 0, 0, 0).range_variant, 25u);
    EXPECT_EQ(Build(kSonar, 3, 0, 0, 1).range_variant, 100u);
    EXPECT_EQ(Build(kSonar, 3, 0, 0, 2).range_variant, 270u);
    EXPECT_EQ(Build(kSonar, 3, 1, 0, 0).range_variant, 0u);   // not the 270 of the candidate before
    EXPECT_EQ(Build(kVortex, 3, 0, 0, kVortexDdp).range_variant, 0u);
}

// For DN50: 2 − 0.1 = 1.9, and 3.61 − 0.0196 − 0.09 − 0.36 = 3.1404, whose root is 1.77212.
TEST_F(BuildFixture, TheAdditionalErrorsTakenOutAreThoseOfTheCandidateItself) {
    selection.additional_errors = true;
    selection.t_ambient_from_c = -20;
    selection.t_ambient_to_c = 40;
    // DN50, ordinary group: sqrt((2 - 0.1)^2 - 0.14^2 - 0.3^2 - 0.6^2), the 0.3 % of its size and
    // 0.6 % of the ambient temperature.
    const DeviceInfo dn50 = Build(kSonar, 3, 0, 0, 2);
    EXPECT_NEAR(dn50.setting, 1.77212f, 1e-4f);
    EXPECT_FLOAT_EQ(dn50.setting_copy, dn50.setting);
    const DeviceInfo dn200 = Build(kSonar, 3, 4, 1, 0);
    // 3.61 − 0.0196 − 0.36 − 0.0576 = 3.1728, whose root is 1.78124.
    EXPECT_NEAR(dn200.setting, 1.78124f, 1e-4f);   // no size part, 0.24 % for DN150 and larger
    // Building DN50 again after DN200 gives the same value, so nothing carries over between
    // builds.
    EXPECT_FLOAT_EQ(Build(kSonar, 3, 0, 0, 2).setting, dn50.setting);
}

// DN50-G25 and ВЕЛТОР-ВХ7 ППС DN80 appear in both groups and merge; the other three appear in one
// group only and keep it, so seven records become five in their first order.
TEST(MergeAccuracyGroups, DevicesFittingInBothGroupsAreListedOnceWithoutTheGroup) {
    std::vector<DeviceInfo> list = {Candidate(kSonar, kSonarFullBore, 0, 0, 25),  Candidate(kSonar, kSonarFullBore, 0, 0, 270),
                                    Candidate(kSonar, kSonarFullBore, 0, 1, 25),  Candidate(kSonar, kSonarFullBore, 3, 1),
                                    Candidate(kVortex, kVortexPps, 1, 0),         Candidate(kVortex, kVortexDdp, 1, 0),
                                    Candidate(kVortex, kVortexPps, 1, 1)};
    MergeAccuracyGroups(list);
    // CandidateList puts the heading line before the candidates.
    EXPECT_EQ(CandidateList(list).lines, (std::vector<std::string>{
                                               "Результаты расчета:",
                                               "ВЕЛТОР-Сонар Полнопроходной; DN50-G25;",
                                               "ВЕЛТОР-Сонар Полнопроходной; DN50-G270; группа точности: обычная;",
                                               "ВЕЛТОР-Сонар Полнопроходной; DN150; группа точности: повышенная;",
                                               "ВЕЛТОР-ВХ7 Полнопроходной-ППС; DN80;",
                                               "ВЕЛТОР-ВХ7 Полнопроходной-ДДП; DN80; группа точности: обычная;",
                                           }));
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0].accuracy_group, kBothAccuracyGroups);
}

// The beam count follows the size (DN50 full-bore 1, index 2 two, index 5 four, the immersion
// index 3 one), the range variant follows the DN50 variant, and for ВЕЛТОР-ВХ7 the group sets the
// fine class and the variant sets the execution, whatever the selection held before.
TEST(CandidateRequest, TakesBeamsErrorClassAndRangeFromTheCandidate) {
    CalculationRequest selection;
    selection.type = SelectDevice;
    selection.modification = kSonarFullBore;
    selection.beams = 4;               // whatever an earlier candidate or the window left
    selection.vx7_fine_class = true;
    selection.range_variant = 270;
    const CalculationRequest dn50 = CandidateRequest(selection, kSonar, 0, 0, 0);
    EXPECT_EQ(dn50.beams, 1);
    EXPECT_EQ(dn50.range_variant, 25u);
    EXPECT_EQ(CandidateRequest(selection, kSonar, 2, 0, 0).beams, 2);
    EXPECT_EQ(CandidateRequest(selection, kSonar, 2, 0, 0).range_variant, 0u);
    EXPECT_EQ(CandidateRequest(selection, kSonar, 5, 1, 0).beams, 4);
    const CalculationRequest vx7_ordinary = CandidateRequest(selection, kVortex, 1, 0, kVortexDdp);
    EXPECT_FALSE(vx7_ordinary.vx7_fine_class);
    EXPECT_EQ(vx7_ordinary.modification, kVortexDdp);
    EXPECT_TRUE(CandidateRequest(selection, kVortex, 1, 1, kVortexPps).vx7_fine_class);
    selection.modification = kSonarImmersion;
    EXPECT_EQ(CandidateRequest(selection, kSonar, 3, 0, 0).beams, 1);
}

}  // namespace
}  // namespace veltor

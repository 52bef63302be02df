// The pressure and temperature sweeps through a calculation of the window.
#include <gtest/gtest.h>

#include <string>

#include "../core/separator_guard.h"
#include "form_fixture.h"
#include "forms/calculate.h"
#include "calc/sweeps.h"

namespace veltor::test {
namespace {

struct SweepSetup {
    CalculationType type;
    const char* device;
    const char* modification;
    const char* medium;
    const char* dn;
    bool working;  // РУ selected
    const char* p_from;
    const char* p_to;
    const char* t_from;
    const char* t_to;
    const char* setting;
};

class SweepTest : public FormTest {
protected:
    // A completed calculation of the window; the record then holds the sweep of its type.
    void Calculate(const SweepSetup& s) {
        Type(s.type);
        Configure(s.device, s.modification);
        Pick("ComboBox_Environment", s.medium);
        Pick("ComboBox_Dy", s.dn);
        if (s.working && form.RadioButton_RU.visible) {
            ASSERT_TRUE(Click(form, prompter, "RadioButton_RU"));
        }
        for (const auto& [edit, text] : {std::pair{"Edit_Pabs", s.p_from}, {"Edit_Pabs_do", s.p_to},
                                         {"Edit_T", s.t_from}, {"Edit_T_do", s.t_to}, {"Edit_Setting", s.setting}})
            ASSERT_TRUE(TypeText(form, prompter, edit, text)) << edit;
        Button_CalculateClick(form, prompter);
        // Every sweep value is a flow, an error or -1: a 0 is a sweep that did not run.
        ASSERT_NE(form.Device.sweep[3][2].value, 0.0f) << "the calculation stopped";
    }
    // The transition-flow sweep again over the record as it stands, with the window's request.
    void SweepErrorsAgain() {
        const CalculationRequest req = ReadRequest(form);
        CalculationResult out;
        out.Device = form.Device;
        PrompterMessageSink sink(prompter);
        CalcRun run{req, form.ctx, sink, out};
        SweepErrors(run);
        form.Device = out.Device;
        form.SweepK = out.SweepK;
    }
    float Point(std::size_t row, int m) const { return form.Device.sweep[row][static_cast<std::size_t>(2 + m)].value; }
    bool AllUndefined(std::size_t row) const {
        for (const auto& e : form.Device.sweep[row])
            if (e.value != -1.0f) return false;
        return true;
    }
};

const SweepSetup kVx7Air{MetrologicalCalc, "ВЕЛТОР-ВХ7", "Полнопроходной - ППС", "Воздух", "100", false,
                         "0,3", "0,6", "10", "30", "1,5"};

TEST_F(SweepTest, EqualEndsGiveFiveEqualPointsAndEqualExtremes) {
    SeparatorGuard comma(',');
    SweepSetup s = kVx7Air;
    s.p_to = "0,3";
    s.t_to = "10";
    Calculate(s);
    for (std::size_t row = 0; row < kSweepRows; ++row) {
        const auto& r = form.Device.sweep[row];
        for (std::size_t i = 0; i < kSweepEntries; ++i) EXPECT_EQ(r[i].value, r[2].value) << "row " << row << " entry " << i;
    }
    EXPECT_GT(Point(2, 0), 0.0f);  // a real flow, not an undefined row
}

TEST_F(SweepTest, RowsHoldTheirPointsWithMinimumAndMaximum) {
    SeparatorGuard comma(',');
    Calculate(kVx7Air);
    const SweepTable& sweep = form.Device.sweep;
    for (std::size_t row = 0; row < kSweepRows; ++row) {
        float lo = sweep[row][2].value, hi = lo;
        for (int m = 1; m < 5; ++m) {
            lo = std::min(lo, Point(row, m));
            hi = std::max(hi, Point(row, m));
        }
        EXPECT_EQ(sweep[row][0].value, lo) << row;
        EXPECT_EQ(sweep[row][1].value, hi) << row;
    }
    // The standard-condition maximum flow grows with pressure (0.3 to 0.6 MPa).
    EXPECT_GT(Point(0, 1), 1.8f * Point(0, 0));
    // ВХ7: 0.9 % (РУ) and 1.0 % (СУ) at Qнаиб; at standard conditions the required 1.5 % is met from
    // Qδ = 2·Qпор/(1.5 − 0.5), half of Qпер = 4·Qпор.
    for (int m = 0; m < 5; ++m) {
        EXPECT_FLOAT_EQ(Point(3, m), 0.9f);
        EXPECT_FLOAT_EQ(Point(1, m), 1.0f);
        EXPECT_NEAR(Point(8, m), Point(4, m) / 2.0f, Point(4, m) * 0.01f) << m;
        EXPECT_FLOAT_EQ(Point(9, m), 1.5f);
    }
    // K = Z/Zst of air near 1 at every point.
    for (float k : form.SweepK) EXPECT_NEAR(k, 1.0f, 0.01f);
}

TEST_F(SweepTest, ARequiredErrorBelowTheErrorAtQnaibUndefinesThatPair) {
    SeparatorGuard comma(',');
    Calculate(kVx7Air);
    // At standard conditions ВХ7 has 1.0 % above Qпер: a required 0.95 % is met nowhere there, while
    // the working-condition requirement (0.9 % basic error) still is.
    form.Device.setting = 0.95f;
    SweepErrorsAgain();
    for (std::size_t row : {0u, 1u, 4u, 5u, 8u, 9u}) EXPECT_TRUE(AllUndefined(row)) << row;
    EXPECT_GT(Point(2, 0), 0.0f);
    EXPECT_FLOAT_EQ(Point(3, 0), 0.9f);
}

TEST_F(SweepTest, ThresholdErrorsExistOnlyForTheVortexBody) {
    SeparatorGuard comma(',');
    // ДДП raises a flow below Qнаим to Qнаим, but not at the threshold: there the curve gives
    // 1.467 + 0.533 = 2.0 % (РУ) and 2.0 + 0.5 = 2.5 % (СУ).
    Calculate({RangeCheckCalc, "ВЕЛТОР-ВХ7", "Полнопроходной - ДДП", "Воздух", "100", false, "0,3", "0,6", "10",
               "30", "2"});
    for (int m = 0; m < 5; ++m) {
        EXPECT_FLOAT_EQ(Point(7, m), 2.0f) << m;
        EXPECT_FLOAT_EQ(Point(5, m), 2.5f) << m;
        EXPECT_GT(Point(6, m), 0.0f);
    }
}

TEST_F(SweepTest, AcousticThresholdErrorsAreUndefinedAndFlowsKept) {
    SeparatorGuard comma(',');
    Calculate({RangeCheckCalc, "ВЕЛТОР-Сонар", "Полнопроходная", "воздух", "100", true, "0,3", "0,6", "10", "30",
               "2"});
    EXPECT_TRUE(AllUndefined(5));
    EXPECT_TRUE(AllUndefined(7));
    for (int m = 0; m < 5; ++m) {
        EXPECT_GT(Point(4, m), 0.0f);
        EXPECT_GT(Point(6, m), 0.0f);
        EXPECT_LE(Point(6, m), Point(10, m));  // the threshold lies below Qδ
    }
}

TEST_F(SweepTest, T20HasNoErrorAtStandardConditions) {
    SeparatorGuard comma(',');
    Calculate({MetrologicalCalc, "ВЕЛТОР-Т20", "Полнопроходной - ППС", "Воздух", "100", true, "0,3", "0,6", "10",
               "30", "1,5"});
    for (std::size_t row : {1u, 5u, 9u}) EXPECT_TRUE(AllUndefined(row)) << row;
    for (std::size_t row : {0u, 8u}) EXPECT_GT(Point(row, 0), 0.0f) << row;  // the flows stay
    EXPECT_FLOAT_EQ(Point(3, 0), 1.0f);
    // The transition-flow sweep has no Т20 pair at all.
    SweepErrorsAgain();
    for (std::size_t row : {4u, 5u, 6u, 7u}) EXPECT_TRUE(AllUndefined(row)) << row;
    EXPECT_GT(Point(2, 0), 0.0f);
}

TEST_F(SweepTest, APointWhoseModelFailsIsUndefinedNotStale) {
    SeparatorGuard comma(',');
    Calculate({MetrologicalCalc, "ВЕЛТОР-ВХ7", "Полнопроходной - ППС", "Газ природный, Метод расчета ГОСТ30319.2-2015",
               "100", false, "0,3", "0,6", "10", "30", "1,5"});
    ASSERT_GT(Point(2, 1), 0.0f);
    // At absolute zero the method gives no K: points 3 and 4 lie at t_to.
    form.Device.t_to = -273.15f;
    SweepErrorsAgain();
    for (std::size_t row = 0; row < kSweepRows; ++row) {
        EXPECT_EQ(Point(row, 3), -1.0f) << row;
        EXPECT_EQ(Point(row, 4), -1.0f) << row;
    }
    EXPECT_GT(Point(2, 0), 0.0f);
    EXPECT_GT(Point(2, 1), 0.0f);
}

}  // namespace
}  // namespace veltor::test

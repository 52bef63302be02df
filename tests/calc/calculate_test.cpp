// The calculation as a value: a request in, a result out, its messages kept with it.
#include "calc/calculate.h"

#include <gtest/gtest.h>

#include "../core/separator_guard.h"
#include "../medium/recording_sink.h"
#include "core/device_info.h"

namespace veltor::test {
namespace {

// ВЕЛТОР-ВХ7 "ППС" DN100 with air at standard conditions, "Расчет погрешности" at 500 m3/h.
CalculationRequest Vx7Air(float p_mpa) {
    CalculationRequest r;
    r.type = ErrorAtFlowCalc;
    r.device_type = kVortex;
    r.modification = kVortexPps;
    r.medium = kMediumAir;
    r.dn_mm = 100;
    r.p_mpa = p_mpa;
    r.t_c = 20.0f;
    r.setting = 500.0f;
    return r;
}

TEST(Calculate, KeepsEveryMessageItRaisedWithTheResult) {
    SeparatorGuard comma(',');
    CalcContext ctx;
    RecordingSink shown;
    const CalculationResult refused = Calculate(Vx7Air(3.0f), ctx, shown);
    EXPECT_FALSE(refused.completed);
    const std::vector<ShownMessage> expected = {
        {"Внимание!", "Введенное давление P= 3 МПа больше максимального Pmax= 2,5 МПа", MessageIcon::kWarning}};
    EXPECT_EQ(shown.shown, expected);
    ASSERT_EQ(refused.messages.size(), 1u);
    EXPECT_EQ(refused.messages[0].text, expected[0].text);
    EXPECT_EQ(refused.marks, (std::vector<FieldMark>{{InputField::kPressure, true}}));
}

TEST(Calculate, TheSameRequestGivesTheSameResultWhateverCameBefore) {
    SeparatorGuard comma(',');
    CalcContext ctx;
    RecordingSink shown;
    const CalculationResult first = Calculate(Vx7Air(0.5f), ctx, shown);
    ASSERT_TRUE(first.completed);
    Calculate(Vx7Air(3.0f), ctx, shown);   // a refused one in between, in the same context
    const CalculationResult again = Calculate(Vx7Air(0.5f), ctx, shown);
    EXPECT_EQ(again.Device, first.Device);
    EXPECT_EQ(again.results.lines, first.results.lines);
    EXPECT_EQ(again.legend.lines, first.legend.lines);
}

}  // namespace
}  // namespace veltor::test

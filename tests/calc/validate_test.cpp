// The checks of a request below the window: the pairs of device selection and the entries of the
// typed numbers, with the fields they mark.
#include "calc/validate.h"

#include <gtest/gtest.h>

#include <vector>

#include "../core/separator_guard.h"
#include "../medium/recording_sink.h"
#include "calc/lists.h"
#include "medium/medium_types.h"

namespace veltor::test {
namespace {

using F = InputField;

// Air over 0,2..0,4 MPa and 10..20 °C, flows 10..20 and 10..20 m3/h, 2 % required.
CalculationRequest Selection() {
    CalculationRequest r;
    r.type = SelectDevice;
    r.modification = 0;
    r.medium = kMediumAir;
    r.measurement_kind = 0;
    r.p_mpa = 0.2f;
    r.p_to_mpa = 0.4f;
    r.t_c = 10.0f;
    r.t_to_c = 20.0f;
    r.setting = 2.0f;
    r.bound_flows = {10.0, 20.0, 10.0, 20.0};
    return r;
}

bool Red(const std::vector<FieldMark>& marks, F field) {
    bool red = false;
    for (const FieldMark& m : marks)
        if (m.field == field) red = m.refused;
    return red;
}

struct PairCase {
    const char* what;
    Entry from, to;
    double from_value, to_value;
    bool accepted, from_red, to_red;
};

const PairCase kPairs[] = {
    {"in order", Entry::kGiven, Entry::kGiven, 10, 20, true, false, false},
    {"equal ends are a range", Entry::kGiven, Entry::kGiven, 20, 20, true, false, false},
    {"reversed", Entry::kGiven, Entry::kGiven, 30, 20, false, true, true},
    {"from empty", Entry::kEmpty, Entry::kGiven, 0, 20, false, true, false},
    {"to malformed", Entry::kGiven, Entry::kMalformed, 10, 0, false, false, true},
};

TEST(ValidateSelection, AFlowPairIsReadWhenBothAreNumbersInOrder) {
    for (const PairCase& c : kPairs) {
        CalculationRequest r = Selection();
        r.bound_flows[0] = c.from_value;
        r.bound_flows[1] = c.to_value;
        r.SetEntry(F::kFlowAtPminFrom, c.from);
        r.SetEntry(F::kFlowAtPminTo, c.to);
        RecordingSink sink;
        std::vector<FieldMark> marks;
        EXPECT_EQ(ValidateSelectionInputs(r, sink, marks), c.accepted) << c.what;
        if (!c.accepted) {
            ASSERT_EQ(sink.shown.size(), 1u) << c.what;
            EXPECT_EQ(sink.shown[0].text, "Необходимо корректно указать значения параметров! ") << c.what;
        } else {
            EXPECT_TRUE(sink.shown.empty()) << c.what;
        }
        EXPECT_EQ(Red(marks, F::kFlowAtPminFrom), c.from_red) << c.what;
        EXPECT_EQ(Red(marks, F::kFlowAtPminTo), c.to_red) << c.what;
    }
}

// Numbers that read but no physical system has are refused like unreadable ones.
TEST(ValidateSelection, RefusesWhatNoPlantHas) {
    struct Case {
        const char* what;
        void (*spoil)(CalculationRequest&);
        F red;
    };
    const Case cases[] = {
        {"no pressure above vacuum", [](CalculationRequest& r) { r.p_mpa = 0.0f; }, F::kPressure},
        {"below absolute zero", [](CalculationRequest& r) { r.t_c = -274.0f; }, F::kTemperature},
        {"no flow at the lower pressure", [](CalculationRequest& r) { r.bound_flows[0] = 0.0; }, F::kFlowAtPminFrom},
        {"no required error", [](CalculationRequest& r) { r.setting = 0.0f; }, F::kSetting},
    };
    for (const Case& c : cases) {
        CalculationRequest r = Selection();
        c.spoil(r);
        RecordingSink sink;
        std::vector<FieldMark> marks;
        EXPECT_FALSE(ValidateSelectionInputs(r, sink, marks)) << c.what;
        ASSERT_EQ(sink.shown.size(), 1u) << c.what;
        EXPECT_EQ(sink.shown[0].text, "Необходимо корректно указать значения параметров! ") << c.what;
        EXPECT_TRUE(Red(marks, c.red)) << c.what;
    }
}

// ГОСТ 30319.3 by molar shares: methane 70 % and up, the upper limits of each component; the sum is
// judged with the decimals the entries were given with.
TEST(ValidateComposition, SumAndRangesOfGost30319_3) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> slots;   // slot, %
        std::string message;
        int red_slot;
    };
    const Case cases[] = {
        {"sum of tenths", {{4, 90.0}, {5, 9.4}, {0, 0.3}, {1, 0.3}}, "", -1},
        {"sum 99,9", {{4, 90.0}, {5, 9.9}}, "Cумма введенных значений 99,9% не равна 100%!", -1},
        {"methane below 70 %", {{4, 69.0}, {0, 20.0}, {1, 11.0}},
         "  В соответствии с ГОСТ 30319.3 молярная доля метана\r\n должна удовлетворять диапазону 70%<=CH4<100%", 4},
        {"propane above 3,5 %", {{4, 90.0}, {6, 4.0}, {0, 6.0}},
         "  В соответствии с ГОСТ 30319.3 молярная доля пропана\r\n должна удовлетворять диапазону C3H8<=3,5%", 6},
    };
    SeparatorGuard comma(',');
    for (const Case& c : cases) {
        CompositionPercentages pct{};
        for (const auto& [slot, v] : c.slots) pct[static_cast<std::size_t>(slot)] = v;
        RecordingSink sink;
        std::vector<FieldMark> marks;
        EXPECT_EQ(ValidateGasComposition(pct, 2, kMediumGost30319_3, sink, marks), c.message.empty()) << c.what;
        if (c.message.empty()) continue;
        ASSERT_EQ(sink.shown.size(), 1u) << c.what;
        EXPECT_EQ(sink.shown[0].text, c.message) << c.what;
        bool red = false;
        for (const FieldMark& m : marks) red = red || (m.slot == c.red_slot && m.refused);
        EXPECT_EQ(red, c.red_slot >= 0) << c.what;
    }
}

}  // namespace
}  // namespace veltor::test

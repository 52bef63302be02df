// The checks of a request below the window: the pairs of device selection, the entries of the typed
// numbers, and the conditions against the device, the gas methods, water steam and the media tables,
// with the fields they mark. The expected limits are those the methods and the device state.
#include "calc/validate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/separator_guard.h"
#include "../medium/recording_sink.h"
#include "air_requests.h"
#include "record_fixture.h"
#include "calc/lists.h"
#include "calc/record_builder.h"
#include "core/device_info.h"
#include "medium/medium_types.h"

namespace veltor::test {
namespace {

using F = InputField;

// Air over 0,2..0,4 MPa and 10..20 °C, flows 10..20 and 10..20 m3/h, 2 % required.
CalculationRequest Selection() {
    // A valid selection; the tests below change one field of it at a time and expect exactly that
    // field to be refused.
    CalculationRequest r;
    r.type = SelectDevice;
    // Modification 0 keeps the selection tied to no particular execution.
    r.modification = 0;
    r.medium = kMediumAir;
    r.measurement_kind = MeasurementKind::kPetroleumGasProduction;
    r.p_mpa = 0.2f;
    r.p_to_mpa = 0.4f;
    r.t_c = 10.0f;
    r.t_to_c = 20.0f;
    r.setting = 2.0f;
    // Indices 0 and 1 are the pair marked by kFlowAtPminFrom and kFlowAtPminTo in the pair test.
    r.bound_flows = {10.0, 20.0, 10.0, 20.0};
    return r;
}

// The last mark for the field decides, so a field that is refused and later accepted reads as not
// red; a field never marked reads as false.
bool Red(const std::vector<FieldMark>& marks, F field) {
    bool red = false;
    for (const FieldMark& m : marks)
        if (m.field == field) red = m.refused;
    return red;
}

// Each end carries its entry state and its number. The state, not the number, is what makes an end
// empty or malformed.
struct PairCase {
    const char* what;
    Entry from, to;
    double from_value, to_value;
    bool accepted, from_red, to_red;
};

// Equal ends form a range. A reversed pair marks both ends, while an empty or malformed end marks
// only itself. The value of such an end is 0 because its entry state decides.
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
        // The entry states are set after the values, so the request's entry record matches what
        // the case describes.
        r.SetEntry(F::kFlowAtPminFrom, c.from);
        r.SetEntry(F::kFlowAtPminTo, c.to);
        RecordingSink sink;
        std::vector<FieldMark> marks;
        EXPECT_EQ(ValidateSelectionInputs(r, sink, marks), c.accepted) << c.what;
        // Every refusal shows the same single message with its trailing space, and an acceptance
        // shows nothing.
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
    // Each lambda captures nothing, so it converts to the plain function pointer spoil.
    struct Case {
        const char* what;
        void (*spoil)(CalculationRequest&);
        F red;
    };
    // Every number here reads as a number: 0 MPa, -274 °C (below -273.15), zero flow and a
    // required error of 0 must each be refused and mark their own field.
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
    // An empty message means the composition is accepted; red_slot -1 means no slot may be marked.
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> slots;   // slot, %
        std::string message;
        int red_slot;
    };
    // 90 + 9.4 + 0.3 + 0.3 is 100 in tenths, but the binary doubles may not add up to exactly 100;
    // the case expects acceptance. 99.9 is refused with no slot marked. Methane 69 marks slot 4
    // and propane 4 marks slot 6.
    const Case cases[] = {
        {"sum of tenths", {{4, 90.0}, {5, 9.4}, {0, 0.3}, {1, 0.3}}, "", -1},
        {"sum 99,9", {{4, 90.0}, {5, 9.9}}, "Cумма введенных значений 99,9% не равна 100%!", -1},
        {"methane below 70 %", {{4, 69.0}, {0, 20.0}, {1, 11.0}},
         "  В соответствии с ГОСТ 30319.3 молярная доля метана\r\n должна удовлетворять диапазону 70%<=CH4<100%", 4},
        {"propane above 3,5 %", {{4, 90.0}, {6, 4.0}, {0, 6.0}},
         "  В соответствии с ГОСТ 30319.3 молярная доля пропана\r\n должна удовлетворять диапазону C3H8<=3,5%", 6},
    };
    // The expected messages print commas, as in "99,9". The guard holds ',' as the separator while
    // it is in scope.
    SeparatorGuard comma(',');
    for (const Case& c : cases) {
        CompositionPercentages pct{};
        // The array is value-initialised, so slots not listed stay 0.
        for (const auto& [slot, v] : c.slots) pct[static_cast<std::size_t>(slot)] = v;
        RecordingSink sink;
        std::vector<FieldMark> marks;
        EXPECT_EQ(ValidateGasComposition(pct, CompositionBasis::kMolar, kMediumGost30319_3, sink, marks), c.message.empty()) << c.what;
        if (c.message.empty()) continue;
        ASSERT_EQ(sink.shown.size(), 1u) << c.what;
        EXPECT_EQ(sink.shown[0].text, c.message) << c.what;
        bool red = false;
        // Unlike Red, this looks for any refused mark on the slot, not the last mark.
        for (const FieldMark& m : marks) red = red || (m.slot == c.red_slot && m.refused);
        EXPECT_EQ(red, c.red_slot >= 0) << c.what;
    }
}

// ---- The conditions against the device, the methods, steam and the tables -------------------------

// The one message a check showed, empty when it showed none.
std::string Shown(const RecordingSink& sink) {
    // The test fails if a check showed more than one message, but the first is still returned so
    // that the comparison that follows reports it.
    EXPECT_LE(sink.shown.size(), 1u);
    return sink.shown.empty() ? std::string() : sink.shown[0].text;
}

// A refusal names the field it marks; an acceptance shows nothing and leaves the field unmarked red.
struct Refusal {
    // red names the field that must be marked when refused and must stay unmarked when accepted.
    const char* what;
    bool accepted;
    std::string message;
    F red;
};

// Runs a check with its own sink and marks, and judges what it did.
template <class Check>
void Judge(const Refusal& c, Check check) {
    RecordingSink sink;
    std::vector<FieldMark> marks;
    // check gets the fresh sink and marks and returns its verdict. An accepted case must show an
    // empty message, and the red field follows the verdict.
    EXPECT_EQ(check(sink, marks), c.accepted) << c.what;
    EXPECT_EQ(Shown(sink), c.accepted ? "" : c.message) << c.what;
    EXPECT_EQ(Red(marks, c.red), !c.accepted) << c.what;
}

// Both messages are shared by the method-range test and the selection test, which must show the
// same wording.
const std::string kGost2Pressures = "В соответствии с ГОСТ 30319.2 допустимый диапазон давлений от 0.1МПа до 7.5МПа.";
const std::string kGost2Temperatures = "В соответствии с ГОСТ 30319.2 допустимый диапазон температур от 250K до 350K.";

// The natural gas of ГОСТ 30319.2 on ВЕЛТОР-ВХ7: density 0,66 ... 1,05 kg/m3, nitrogen and carbon
// dioxide each up to 20 %; NX19 on ВЕЛТОР-ВХ7-Сонар has no such ranges.
TEST(ValidateGasData, TheRangesOfGost30319_2) {
    // The leading spaces and the \r\n are part of the message; the comparison is exact, so they
    // must be kept.
    const std::string density =
        "       В соответствии с ГОСТ 30319.2 плотность газа\r\n должна удовлетворять диапазону от 0.66 до 1.05 кг/м3";
    const std::string nitrogen = "В соответствии с ГОСТ 30319.2 количество азота\r\n должно удовлетворять диапазону от 0% до 20%";
    const std::string co2 = "В соответствии с ГОСТ 30319.2 количество СО2\r\n должно удовлетворять диапазону от 0% до 20%";
    struct Case {
        Refusal verdict;
        std::uint8_t method;
        GasDensityData gas;
    };
    // The order in GasDensityData, as the cases use it, is density, nitrogen, carbon dioxide. Both
    // density ends, 0.66 and 1.05, pass while 0.659 and 1.051 fail; 20 % of nitrogen or CO2 passes
    // and 20.01 % fails. NX19 accepts 0.5 kg/m3 and 25 % nitrogen.
    const Case cases[] = {
        {{"lowest density", true, "", F::kGasDensity}, kMediumGerg91, {0.66f, 1.5f, 0.8f}},
        {{"below the lowest density", false, density, F::kGasDensity}, kMediumGerg91, {0.659f, 1.5f, 0.8f}},
        {{"highest density", true, "", F::kGasDensity}, kMediumGerg91, {1.05f, 1.5f, 0.8f}},
        {{"above the highest density", false, density, F::kGasDensity}, kMediumGerg91, {1.051f, 1.5f, 0.8f}},
        {{"nitrogen 20 %", true, "", F::kNitrogen}, kMediumGerg91, {0.7f, 20.0f, 0.0f}},
        {{"nitrogen above 20 %", false, nitrogen, F::kNitrogen}, kMediumGerg91, {0.7f, 20.01f, 0.0f}},
        {{"carbon dioxide 20 %", true, "", F::kCarbonDioxide}, kMediumGerg91, {0.7f, 0.0f, 20.0f}},
        {{"carbon dioxide above 20 %", false, co2, F::kCarbonDioxide}, kMediumGerg91, {0.7f, 0.0f, 20.01f}},
        {{"NX19 takes a lighter gas", true, "", F::kGasDensity}, kMediumNx19, {0.5f, 25.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        CalculationRequest r;
        // NX19 is judged on kVortexSonar and the other methods on kVortex, as the heading says.
        r.device_type = c.method == kMediumNx19 ? kVortexSonar : kVortex;
        r.modification = 0;
        r.medium = c.method;
        r.gas_density = c.gas;
        Judge(c.verdict, [&](RecordingSink& sink, std::vector<FieldMark>& marks) { return ValidateGasData(r, sink, marks); });
    }
}

// The stated ranges of the gas methods, both ends admissible: ГОСТ 30319.2 0,1 ... 7,5 MPa and
// 250 ... 350 K, ГОСТ 30319.3 up to 30 MPa, ГСССД МР 135-07 -40 ... 60 °C and up to 5 MPa with no
// lower pressure of its own, МР 118-05 200,15 ... 400,15 K.
TEST(CheckMethodPoint, TheStatedRangesOfTheGasMethods) {
    const std::string gost3_p = "В соответствии с ГОСТ 30319.3 допустимый диапазон давлений от 0.1МПа до 30МПа.";
    const std::string mr135_p = "В соответствии с ГСССД МР 135-07 допустимый диапазон давлений до 5МПа.";
    const std::string mr135_t =
        "В соответствии с ГСССД МР 135-07 допустимый диапазон температур от -40 до 60 гр. Цельсия.";
    const std::string mr118_t =
        "В соответствии с ГСССД МР 118-05 допустимый диапазон температур от 200 до 400 гр. Кельвина.";
    // The temperature is given in kelvin here; the messages print °C for МР 135-07.
    struct Case {
        Refusal verdict;
        std::uint8_t method;
        float p_mpa, t_k;
    };
    // -40 °C is 233.15 K, so 233.1 K is refused; 60 °C is 333.15 K, so 333.2 K is refused. МР
    // 118-05 refuses 200 K because its range starts at 200.15 K, even though the message prints
    // 200.
    const Case cases[] = {
        {{"ГОСТ 30319.2 lowest pressure", true, "", F::kPressure}, kMediumGerg91, 0.1f, 293.15f},
        {{"ГОСТ 30319.2 below 0,1 MPa", false, kGost2Pressures, F::kPressure}, kMediumGerg91, 0.0999f, 293.15f},
        {{"ГОСТ 30319.2 highest pressure", true, "", F::kPressure}, kMediumGerg91, 7.5f, 293.15f},
        {{"ГОСТ 30319.2 above 7,5 MPa", false, kGost2Pressures, F::kPressure}, kMediumGerg91, 7.501f, 293.15f},
        {{"ГОСТ 30319.2 at 250 K", true, "", F::kTemperature}, kMediumGerg91, 1.0f, 250.0f},
        {{"ГОСТ 30319.2 below 250 K", false, kGost2Temperatures, F::kTemperature}, kMediumGerg91, 1.0f, 249.99f},
        {{"ГОСТ 30319.2 at 350 K", true, "", F::kTemperature}, kMediumGerg91, 1.0f, 350.0f},
        {{"ГОСТ 30319.2 above 350 K", false, kGost2Temperatures, F::kTemperature}, kMediumGerg91, 1.0f, 350.01f},
        // The temperature is judged first.
        {{"ГОСТ 30319.2 both out", false, kGost2Temperatures, F::kTemperature}, kMediumGerg91, 8.0f, 360.0f},
        {{"ГОСТ 30319.3 at 30 MPa", true, "", F::kPressure}, kMediumGost30319_3, 30.0f, 293.15f},
        {{"ГОСТ 30319.3 above 30 MPa", false, gost3_p, F::kPressure}, kMediumGost30319_3, 30.01f, 293.15f},
        {{"МР 135-07 below 0,1 MPa", true, "", F::kPressure}, kMediumMr135, 0.05f, 293.15f},
        {{"МР 135-07 above 5 MPa", false, mr135_p, F::kPressure}, kMediumMr135, 5.01f, 293.15f},
        {{"МР 135-07 at -40 °C", true, "", F::kTemperature}, kMediumMr135, 1.0f, 233.15f},
        {{"МР 135-07 below -40 °C", false, mr135_t, F::kTemperature}, kMediumMr135, 1.0f, 233.1f},
        {{"МР 135-07 above 60 °C", false, mr135_t, F::kTemperature}, kMediumMr135, 1.0f, 333.2f},
        {{"МР 118-05 at 200 K", false, mr118_t, F::kTemperature}, kMediumMr118, 1.0f, 200.0f},
        {{"МР 118-05 at 400,15 K", true, "", F::kTemperature}, kMediumMr118, 1.0f, 400.15f},
        {{"air has no method range", true, "", F::kPressure}, kMediumAir, 50.0f, 1000.0f},
    };
    for (const Case& c : cases) {
        // Here the third and fourth members are 0; the steam test fills them with the typed
        // pressure and the Celsius temperature. The last two name the fields to mark.
        const ConditionPoint point{c.p_mpa, c.t_k, 0.0f, 0.0f, F::kPressure, F::kTemperature};
        Judge(c.verdict, [&](RecordingSink& sink, std::vector<FieldMark>& marks) { return CheckMethodPoint(c.method, point, sink, marks); });
    }
}

// The admissible pressures of each family, kPa: the lowest 50 kPa, ВЕЛТОР-Сонар's 100 kPa at
// working conditions; the highest by body.
TEST(DeviceLimits, TheAdmissiblePressuresOfEachFamily) {
    // su is written to the record as standard_conditions 1 or 0.
    struct Case {
        std::uint8_t type, modification;
        bool su;
        float min_kpa, max_kpa;
    };
    // Sonar full bore allows 50 kPa at standard conditions, while the insert at working conditions
    // allows 100 kPa; the upper limits depend on the family and modification.
    const Case cases[] = {
        {kSonar, kSonarFullBore, true, 50.0f, 16000.0f},   {kSonar, kSonarInsert, false, 100.0f, 16000.0f},
        {kSonarM, 0, false, 100.0f, 16000.0f},             {kVortex, kVortexPps, true, 50.0f, 2500.0f},
        {kT20, kVortexDdp, false, 50.0f, 10000.0f},        {kVortexSonar, kVortexSonarFullBore, true, 50.0f, 6300.0f},
        {kVortexSonar, kVortexSonarImmersion, false, 50.0f, 16000.0f},
    };
    for (const Case& c : cases) {
        DeviceInfo rec;
        rec.device_type = c.type;
        rec.modification = c.modification;
        rec.standard_conditions = c.su ? 1 : 0;
        const PressureLimits limits = DeviceLimits(rec);
        // Exact float equality is expected, so the limits must be produced exactly, with no
        // arithmetic on them.
        EXPECT_EQ(limits.min_kpa, c.min_kpa) << int{c.type} << " " << int{c.modification};
        EXPECT_EQ(limits.max_kpa, c.max_kpa) << int{c.type} << " " << int{c.modification};
    }
}

// The pressures against the device's admissible ones as the record holds them, echoed as typed;
// the required error against the device's basic error.
TEST(CheckDeviceLimits, PressuresAndTheRequiredError) {
    // typed_p and typed_p_to are what the messages echo; p_kpa and p_to_mpa are the values the
    // record is judged on.
    struct Case {
        Refusal verdict;
        CalculationType type;
        bool gauge;
        float typed_p, p_kpa, typed_p_to, p_to_mpa;
        float err_required;
        bool additional_errors;
    };
    // 0.1 MPa is 100 kPa, equal to the minimum, and passes, while 99 kPa fails. The gauge 2.45 MPa
    // is held as 2551.325 kPa, that is 2450 plus 101.325, and the message shows both. The range
    // end of 2.6 marks kPressureTo. An err_required of 1 equals err_base and passes, 0.9 fails,
    // and -0.1 with additional errors fails with the "nothing left" text.
    const Case cases[] = {
        {{"at the lowest pressure", true, "", F::kPressure}, ErrorAtFlowCalc, false, 0.1f, 100.0f, 0, 0, 0, false},
        {{"below it", false, "Введенное давление P= 0,099 МПа меньше минимального Pmin= 0,1 МПа", F::kPressure},
         ErrorAtFlowCalc, false, 0.099f, 99.0f, 0, 0, 0, false},
        {{"a gauge pressure above it",
          false,
          "Введенное избыточное давление P= 2,45 МПа (абсолютное 2,551325 МПа) больше максимального Pmax= 2,5 МПа",
          F::kPressure},
         ErrorAtFlowCalc, true, 2.45f, 2551.325f, 0, 0, 0, false},
        {{"at the highest pressure", true, "", F::kPressure}, ErrorAtFlowCalc, false, 2.5f, 2500.0f, 0, 0, 0, false},
        {{"the upper end of a range above it",
          false,
          "Введенное давление P= 2,6 МПа больше максимального Pmax= 2,5 МПа",
          F::kPressureTo},
         MetrologicalCalc, false, 0.5f, 500.0f, 2.6f, 2.6f, 0, false},
        {{"the required error at the basic error", true, "", F::kSetting}, FlowAtErrorCalc, false, 0.5f, 500.0f, 0, 0, 1.0f,
         false},
        {{"below it", false, "Введенная погрешность 0,9% меньше минимального значения 1%.", F::kSetting}, FlowAtErrorCalc,
         false, 0.5f, 500.0f, 0, 0, 0.9f, false},
        {{"nothing left by the additional errors",
          false,
          "Введенная погрешность 0,9% не превышает дополнительных погрешностей: на основную погрешность прибора ничего "
          "не остается.",
          F::kSetting},
         FlowAtErrorCalc, false, 0.5f, 500.0f, 0, 0, -0.1f, true},
    };
    SeparatorGuard comma(',');
    for (const Case& c : cases) {
        CalculationRequest r;
        r.type = c.type;
        r.gauge_pressure = c.gauge;
        r.p_mpa = c.typed_p;
        r.p_to_mpa = c.typed_p_to;
        // Every message quotes this typed 0.9, while the verdict depends on the record's
        // err_required.
        r.setting = 0.9f;
        r.additional_errors = c.additional_errors;
        DeviceInfo rec;
        // The admissible range is 100 ... 2500 kPa, the same for every case.
        rec.p_min_allowed = 100.0f;
        rec.p_max_allowed = 2500.0f;
        // The working pressure is held in kPa, but the range's upper end is given as 2.6, the MPa
        // figure that the message prints.
        rec.p_work = c.p_kpa;
        rec.p_to = c.p_to_mpa;
        rec.err_base = 1.0f;
        rec.err_required = c.err_required;
        RecordingSink sink;
        std::vector<FieldMark> marks;
        const bool accepted = CheckDeviceLimits(r, rec, sink, marks);
        EXPECT_EQ(accepted, c.verdict.accepted) << c.verdict.what;
        EXPECT_EQ(Shown(sink), c.verdict.accepted ? "" : c.verdict.message) << c.verdict.what;
        // The required error marks nothing: the window keeps the setting as typed.
        if (c.verdict.red != F::kSetting) {
            EXPECT_EQ(Red(marks, c.verdict.red), !c.verdict.accepted) << c.verdict.what;
        }
    }
}

// Water steam 100 ... 250 °C and 0,05 ... 2,5 MPa, both ends admissible: a maximum refuses with the
// value typed, a minimum with the whole range.
TEST(CheckSteam, MaximaAndMinima) {
    struct Case {
        Refusal verdict;
        float p_mpa, t_c;
        SteamLimit limit;
    };
    // Both corners are admissible. Maxima echo the typed value ("250,01"), minima print the whole
    // range. The last two cases show that the temperature maximum is reported before the pressure
    // maximum, and before the pressure minimum of 0.01 MPa.
    const Case cases[] = {
        {{"lowest corner", true, "", F::kTemperature}, 0.05f, 100.0f, SteamLimit::kWithin},
        {{"highest corner", true, "", F::kTemperature}, 2.5f, 250.0f, SteamLimit::kWithin},
        {{"above 250 °C", false, "Введенная T= 250,01 град. больше Tmax=250 град.", F::kTemperature}, 1.0f, 250.01f,
         SteamLimit::kTemperatureOut},
        {{"above 2,5 MPa", false, "Введенное давление P= 2,501 МПа больше максимального Pmax= 2,5 МПа", F::kPressure},
         2.501f, 200.0f, SteamLimit::kPressureOut},
        {{"below 100 °C", false, "T вне диапазона 100 ... 250 гр. Цельсия", F::kTemperature}, 1.0f, 99.99f,
         SteamLimit::kTemperatureOut},
        {{"below 0,05 MPa", false, "P вне диапазона 0,05 ... 2,50 МПа", F::kPressure}, 0.0499f, 150.0f,
         SteamLimit::kPressureOut},
        // The temperature is judged before the pressure, the maxima before the minima.
        {{"both above", false, "Введенная T= 260 град. больше Tmax=250 град.", F::kTemperature}, 3.0f, 260.0f,
         SteamLimit::kTemperatureOut},
        {{"too hot at too low a pressure", false, "Введенная T= 260 град. больше Tmax=250 град.", F::kTemperature}, 0.01f,
         260.0f, SteamLimit::kTemperatureOut},
    };
    SeparatorGuard comma(',');
    // The default request is passed only to the maxima check.
    const CalculationRequest r;
    for (const Case& c : cases) {
        // The point holds the kelvin temperature (t_c + 273.15) together with the typed pressure
        // and Celsius value.
        const ConditionPoint point{c.p_mpa, c.t_c + 273.15f, c.p_mpa, c.t_c, F::kPressure, F::kTemperature};
        Judge(c.verdict, [&](RecordingSink& sink, std::vector<FieldMark>& marks) {
            SteamLimit limit = CheckSteamMaxima(r, point, sink, marks);
            // Minima are checked only when the maxima pass, so at most one message is shown.
            if (limit == SteamLimit::kWithin) limit = CheckSteamMinima(point, sink, marks);
            EXPECT_EQ(limit, c.limit) << c.verdict.what;
            return limit == SteamLimit::kWithin;
        });
    }
}

// The given flow against Qнаим and Qнаиб as printed with three significant digits: 12,345 prints
// 12,3 and 987,65 prints 988.
TEST(CheckGivenFlow, AgainstTheLimitsAsPrinted) {
    struct Case {
        float q;
        std::string message;   // empty: accepted
    };
    // Qнаим is 12.345 and prints 12,3, so 12.31 passes and 12.29 fails. Qнаиб is 987.65 and prints
    // 988, so 988 passes and 988.5 fails.
    const Case cases[] = {
        {12.3f, ""},
        {12.31f, ""},   // below the exact 12,345 but not below the 12,3 the user reads
        {12.29f, "Введенный расход Q= 12,29 м3/ч меньше Qнаим.= 12,3 м3/ч"},
        {988.0f, ""},   // above the exact 987,65
        {988.5f, "Введенный расход Q= 988,5 м3/ч больше максимального Qнаиб.= 988 м3/ч"},
    };
    SeparatorGuard comma(',');
    // The second and fourth flows are the Qнаим and Qнаиб given in the heading.
    const DeviceInfo base = FlowRecord(kVortex, kVortexPps, {5.0f, 12.345f, 50.0f, 987.65f}, 1.0f, 2.5f);
    for (const Case& c : cases) {
        CalculationRequest r;
        r.type = ErrorAtFlowCalc;
        r.setting = c.q;
        DeviceInfo rec = base;
        // The flow is set both as the typed setting, which the message echoes, and as flow_given
        // in the record.
        rec.flow_given = c.q;
        RecordingSink sink;
        // This check takes no marks, so only the verdict and the message are judged.
        EXPECT_EQ(CheckGivenFlow(r, rec, sink), c.message.empty()) << c.q;
        EXPECT_EQ(Shown(sink), c.message) << c.q;
    }
}

// "Другой" of ВЕЛТОР-Сонар: 50 ... 600 mm "Врезная", 100 ... 2000 mm "Погружная", both ends admissible.
TEST(ValidateCalculationInputs, TheOwnDiameterRanges) {
    const std::string insert = "Указанный Dy вне диапазона: 50 мм. - 600 мм.";
    const std::string immersion = "Указанный Dy вне диапазона: 100 мм. - 2000 мм.";
    struct Case {
        Refusal verdict;
        int modification;
        float mm;
    };
    // Each range is checked at its exact ends and 0.1 mm beyond them, for both modifications.
    const Case cases[] = {
        {{"Врезная 50", true, "", F::kOwnDn}, kSonarInsert, 50.0f},
        {{"Врезная 49,9", false, insert, F::kOwnDn}, kSonarInsert, 49.9f},
        {{"Врезная 600", true, "", F::kOwnDn}, kSonarInsert, 600.0f},
        {{"Врезная 600,1", false, insert, F::kOwnDn}, kSonarInsert, 600.1f},
        {{"Погружная 100", true, "", F::kOwnDn}, kSonarImmersion, 100.0f},
        {{"Погружная 99,9", false, immersion, F::kOwnDn}, kSonarImmersion, 99.9f},
        {{"Погружная 2000", true, "", F::kOwnDn}, kSonarImmersion, 2000.0f},
        {{"Погружная 2000,1", false, immersion, F::kOwnDn}, kSonarImmersion, 2000.1f},
    };
    for (const Case& c : cases) {
        CalculationRequest r = ErrorAtFlowOnAir(kSonar, c.modification, 0, 0.5f, 100.0f);
        // own_dn switches on the typed diameter, so that own_dn_mm is the value judged.
        r.own_dn = true;
        r.own_dn_mm = c.mm;
        Judge(c.verdict, [&](RecordingSink& sink, std::vector<FieldMark>& marks) { return ValidateCalculationInputs(r, sink, marks); });
    }
}

// The reach of the built-in tables: the table's temperatures widened by half their span on either
// side, in the whole degrees the message prints. Air 233 ... 373 K reaches 163 ... 443 K, -110,15 ...
// 169,85 °C: "-110 ... 170"; nitrogen 230 ... 330 K reaches -93,15 ... 106,85 °C: "-93 ... 107";
// argon 220 ... 350 K reaches -118,15 ... 141,85 °C; water 273 ... 373 K reaches -50,15 ... 149,85 °C.
TEST(CheckTableReach, TheTablesWidenedByHalfTheirSpanAsPrinted) {
    const std::string air = "T вне диапазона -110 ... 170 гр. Цельсия";
    const std::string nitrogen = "T вне диапазона -93 ... 107 гр. Цельсия";
    const std::string argon = "T вне диапазона -118 ... 142 гр. Цельсия";
    const std::string water = "T вне диапазона -50 ... 150 гр. Цельсия";
    struct Case {
        Refusal verdict;
        std::uint8_t medium;
        float t_c;
    };
    // Air at 170 passes even though the exact reach is 169.85 °C, because the reach is compared in
    // the whole degrees printed; 170.1 fails. Nitrogen at 107 passes against 106.85 in the same
    // way, and water at 150 passes against 149.85. Steam and ГОСТ 30319.2 at 400 °C pass this
    // check.
    const Case cases[] = {
        {{"air at 170", true, "", F::kTemperature}, kMediumAir, 170.0f},
        {{"air at 169,9", true, "", F::kTemperature}, kMediumAir, 169.9f},
        {{"air at 170,1", false, air, F::kTemperature}, kMediumAir, 170.1f},
        {{"air at -110", true, "", F::kTemperature}, kMediumAir, -110.0f},
        {{"air at -110,1", false, air, F::kTemperature}, kMediumAir, -110.1f},
        {{"nitrogen at 107", true, "", F::kTemperature}, kMediumNitrogen, 107.0f},
        {{"nitrogen at 107,1", false, nitrogen, F::kTemperature}, kMediumNitrogen, 107.1f},
        {{"nitrogen at -93,1", false, nitrogen, F::kTemperature}, kMediumNitrogen, -93.1f},
        {{"argon at -118", true, "", F::kTemperature}, kMediumArgon, -118.0f},
        {{"argon at 142,1", false, argon, F::kTemperature}, kMediumArgon, 142.1f},
        {{"water at 150", true, "", F::kTemperature}, kMediumWater, 150.0f},
        {{"water at -50,1", false, water, F::kTemperature}, kMediumWater, -50.1f},
        // Steam and the gas methods have limits of their own.
        {{"steam", true, "", F::kTemperature}, kMediumSteam, 400.0f},
        {{"ГОСТ 30319.2", true, "", F::kTemperature}, kMediumGerg91, 400.0f},
    };
    for (const Case& c : cases) {
        // The default request's type judges only t_c. The range check after the loop shows that a
        // Metrological request judges t_to_c too.
        CalculationRequest r;
        r.medium = c.medium;
        r.t_c = c.t_c;
        Judge(c.verdict, [&](RecordingSink& sink, std::vector<FieldMark>& marks) { return CheckTableReach(r, sink, marks); });
    }
    // The range types judge the upper end too.
    CalculationRequest range;
    range.type = MetrologicalCalc;
    range.medium = kMediumAir;
    range.t_c = 20.0f;
    range.t_to_c = 170.1f;
    // The lower end of 20 °C is in reach, so only the upper end is refused, and it marks
    // kTemperatureTo.
    Judge({"air range to 170,1", false, air, F::kTemperatureTo},
          [&](RecordingSink& sink, std::vector<FieldMark>& marks) { return CheckTableReach(range, sink, marks); });
}

// Device selection: the ranges within the limits of the medium's method, or of steam at both corners.
TEST(CheckSelectionConditions, RangesWithinTheMethodOrSteam) {
    struct Case {
        Refusal verdict;
        std::uint8_t medium;
        bool gauge;
        float p_from, p_to, t_from, t_to;
    };
    // For ГОСТ 30319.2, 70 °C is 343.15 K and passes, while 80 °C is 353.15 K, above 350, and
    // marks kTemperatureTo. For steam, a gauge 2.45 MPa stands for 2.45 + 0.101325 = 2.551325 MPa
    // absolute, above 2.5. Air passes with any range.
    const Case cases[] = {
        {{"ГОСТ 30319.2 within", true, "", F::kPressure}, kMediumGerg91, false, 0.1f, 7.5f, 0, 70},
        {{"ГОСТ 30319.2 from below 0,1 MPa", false, kGost2Pressures, F::kPressure}, kMediumGerg91, false, 0.09f, 1.0f, 10, 20},
        {{"ГОСТ 30319.2 to above 7,5 MPa", false, kGost2Pressures, F::kPressureTo}, kMediumGerg91, false, 1.0f, 7.6f, 10, 20},
        {{"ГОСТ 30319.2 to above 350 K", false, kGost2Temperatures, F::kTemperatureTo}, kMediumGerg91, false, 1.0f, 2.0f, 10, 80},
        {{"steam within", true, "", F::kPressure}, kMediumSteam, false, 0.05f, 2.5f, 100, 250},
        {{"steam to above 250 °C", false, "Введенная T= 251 град. больше Tmax=250 град.", F::kTemperatureTo}, kMediumSteam,
         false, 0.3f, 1.0f, 150, 251},
        // A gauge pressure is echoed as typed, with the absolute pressure it stands for.
        {{"steam to above 2,5 MPa, gauge",
          false,
          "Введенное избыточное давление P= 2,45 МПа (абсолютное 2,551325 МПа) больше максимального Pmax= 2,5 МПа",
          F::kPressureTo},
         kMediumSteam, true, 0.3f, 2.45f, 150, 200},
        {{"air has no method range", true, "", F::kPressure}, kMediumAir, false, 0.01f, 50.0f, -100, 300},
    };
    SeparatorGuard comma(',');
    for (const Case& c : cases) {
        // Starting from Selection keeps the flows and the setting valid, so only the conditions of
        // each case decide the verdict.
        CalculationRequest r = Selection();
        r.medium = c.medium;
        // With gauge set, the upper pressure is judged as absolute, but the message echoes it as
        // typed.
        r.gauge_pressure = c.gauge;
        r.p_mpa = c.p_from;
        r.p_to_mpa = c.p_to;
        r.t_c = c.t_from;
        r.t_to_c = c.t_to;
        Judge(c.verdict, [&](RecordingSink& sink, std::vector<FieldMark>& marks) { return CheckSelectionConditions(r, sink, marks); });
    }
}

}  // namespace
}  // namespace veltor::test

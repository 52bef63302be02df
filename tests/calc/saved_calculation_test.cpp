// Saved calculations: what is written reads back as the same request, and what cannot be a saved
// calculation of this version is refused with its message.
#include "calc/saved_calculation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/lists.h"
#include "core/device_info.h"
#include "medium/medium_types.h"

namespace veltor {
namespace {

CalculationRequest ErrorAtFlowVx7Air() {
    CalculationRequest r;
    // Each builder fills the fields its calculation type carries, so that the round trip below
    // covers every one of them; the device, medium and modification come from the lists of the
    // device and media headers.
    r.type = ErrorAtFlowCalc;
    r.device_type = kVortex;
    r.modification = kVortexPps;
    r.medium = kMediumAir;
    r.dn_mm = 100;
    // The class switch and the ambient range from -20 to 40 °C have to survive the round trip
    // together with the additional-errors switch they go with.
    r.vx7_fine_class = true;
    r.p_mpa = 0.5f;
    r.t_c = 20.0f;
    r.setting = 500.0f;
    r.additional_errors = true;
    r.t_ambient_from_c = -20;
    r.t_ambient_to_c = 40;
    r.show_flow_ranges = true;
    return r;
}

// A two-ended request, pressure 0.3 ... 0.6 MPa and temperature -10.5 ... 30 °C, with a molar
// composition whose three shares sum to 100.
CalculationRequest MetrologicalSonarGost3() {
    CalculationRequest r;
    r.type = MetrologicalCalc;
    r.device_type = kSonar;
    r.modification = kSonarFullBore;
    r.medium = kMediumGost30319_3;
    r.dn_mm = 50;
    r.beams = 1;
    r.accuracy_group = AccuracyGroup::kHigher;
    r.range_variant = 100;
    r.standard_conditions = false;
    r.p_mpa = 0.3f;
    r.p_to_mpa = 0.6f;
    r.t_c = -10.5f;
    r.t_to_c = 30.0f;
    r.setting = 1.5f;
    r.show_speed = true;
    GasCompositionData gas;
    gas.basis = CompositionBasis::kMolar;
    gas.values[4] = 95.0f;   // CH4
    gas.values[5] = 3.0f;    // C2H6
    gas.values[0] = 2.0f;    // N2
    r.gas_composition = gas;
    return r;
}

// A selection names no device type and no DN, only a modification; the four bound flows and the
// tolerance take their place.
CalculationRequest SelectionGerg91() {
    CalculationRequest r;
    r.type = SelectDevice;
    r.modification = kSonarInsert;
    r.medium = kMediumGerg91;
    r.p_mpa = 0.2f;
    r.p_to_mpa = 0.4f;
    r.t_c = 10.0f;
    r.t_to_c = 20.0f;
    r.setting = 2.5f;
    // 200.5 checks that a flow with a fraction reads back as the same double.
    r.bound_flows = {100.0, 200.5, 300.0, 1000.0};
    r.tolerance = true;
    r.tolerance_pct = 10.0;
    r.measurement_kind = MeasurementKind::kNaturalGas;
    r.gas_density = GasDensityData{0.6833f, 0.12f, 1.01f};
    return r;
}

// The steam request adds the mass-flow and report switches, which no other builder sets.
CalculationRequest ExternalInputsSteam() {
    CalculationRequest r;
    r.type = ExternalInputsCalc;
    r.device_type = kVortex;
    r.modification = kVortexDdp;
    r.medium = kMediumSteam;
    r.dn_mm = 300;
    r.mass_flow = true;
    r.p_mpa = 0.3f;
    r.p_to_mpa = 1.2f;
    r.t_c = 150.0f;
    r.t_to_c = 200.0f;
    r.setting = 4.0f;
    r.report = true;
    return r;
}

// EXPECT_EQ compares whole requests, so a field that is written but not read back, or read back
// with a different value, fails here; the text is printed on failure.
TEST(SavedCalculation, EveryTypeReadsBackAsTheSameRequest) {
    for (const CalculationRequest& r :
         {ErrorAtFlowVx7Air(), MetrologicalSonarGost3(), SelectionGerg91(), ExternalInputsSteam()}) {
        const std::string text = SavedCalculationText(r);
        SavedCalculationError error;
        // The result is tested as a bool and dereferenced. The error is filled only when parsing
        // fails, and its message is printed by the ASSERT.
        const auto back = ParseSavedCalculation(text, error);
        ASSERT_TRUE(back) << error.message << "\n" << text;
        EXPECT_EQ(*back, r) << text;
    }
}

// Items are saved as the texts of their lists ("ВЕЛТОР-Сонар", the medium name), not as internal
// codes. DN is saved as the string "50", while beams and the range stay numbers.
TEST(SavedCalculation, NamesItemsByTheirTextsAndNumbersAsTyped) {
    const Json doc = SavedCalculationJson(MetrologicalSonarGost3());
    EXPECT_EQ(doc["format"], "veltor-calculation");
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["calculation_type"], "metrological");
    EXPECT_EQ(doc["device"]["family"], "ВЕЛТОР-Сонар");
    EXPECT_EQ(doc["device"]["dn"], "50");
    EXPECT_EQ(doc["device"]["beams"], 1);
    EXPECT_EQ(doc["device"]["measuring_range_m3h"], 100);
    EXPECT_EQ(doc["medium"], "газ природный, Метод расчета ГОСТ 30319.3-2015");
    EXPECT_EQ(doc["conditions"], "working");
    // The float typed as 0.3 is saved as 0.3, not as its binary neighbour 0.30000001192092896.
    EXPECT_EQ(JsonText(doc["pressure_mpa"], -1), "0.3");
    EXPECT_EQ(JsonText(doc["temperature_c"], -1), "-10.5");
    EXPECT_EQ(doc["gas_composition"]["basis"], "molar");
    EXPECT_EQ(doc["gas_composition"]["components_pct"]["CH4"], 95.0);
    EXPECT_EQ(doc["gas_composition"]["components_pct"]["He"], 0.0);
}

// Unknown keys, whether at the top level or inside "device", must not cause a refusal while the
// version is still 1.
TEST(SavedCalculation, UnknownFieldsOfTheSameVersionAreIgnored) {
    Json doc = SavedCalculationJson(ErrorAtFlowVx7Air());
    doc["comment"] = "точка учета №3";
    doc["device"]["serial"] = 12345;
    SavedCalculationError error;
    // Parsing the indented text shows that whitespace has no effect on the result.
    const auto back = ParseSavedCalculation(JsonText(doc, 2), error);
    ASSERT_TRUE(back) << error.message;
    EXPECT_EQ(*back, ErrorAtFlowVx7Air());
}

// Every case is either raw text or the good document with a single change, so each refusal is
// caused by that change alone.
TEST(SavedCalculation, RefusesWhatItCannotRead) {
    const Json good = SavedCalculationJson(MetrologicalSonarGost3());
    // Each call copies the good document, applies the change and writes it with indent 2, so no
    // case affects another.
    auto with = [&](auto change) {
        Json doc = good;
        change(doc);
        return JsonText(doc, 2);
    };
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    const std::string damaged = "Файл расчета поврежден: ";
    const std::vector<Case> cases = {
        {"not JSON", "{\"format\": \"veltor-calculation\",", damaged},
        {"not an object", "[1, 2]", damaged + "ожидается объект JSON"},
        {"another format", with([](Json& d) { d["format"] = "something-else"; }),
         "Файл не является файлом расчета Велтор-ПК."},
        {"no format", with([](Json& d) { d.erase("format"); }), "Файл не является файлом расчета Велтор-ПК."},
        {"newer version", with([](Json& d) { d["version"] = 99; }),
         "Файл расчета записан более новой версией программы (версия формата 99); обновите программу."},
        {"unknown type", with([](Json& d) { d["calculation_type"] = "guess"; }),
         damaged + "неизвестный вид расчета \"guess\""},
        {"device not in the list", with([](Json& d) { d["device"]["family"] = "ВЕЛТОР-X"; }),
         damaged + "неизвестное значение \"ВЕЛТОР-X\" поля \"family\""},
        // A value quoted in the message keeps it one line.
        {"device with a line break", with([](Json& d) { d["device"]["family"] = "ВЕЛТОР\nX"; }),
         damaged + "неизвестное значение \"ВЕЛТОР\\x0aX\" поля \"family\""},
        {"type with a line break", with([](Json& d) { d["calculation_type"] = "select_device\n"; }),
         damaged + "неизвестный вид расчета \"select_device\\x0a\""},
        {"component with a line break", with([](Json& d) { d["gas_composition"]["components_pct"]["CH4\r"] = 1; }),
         damaged + "компонент \"CH4\\x0d\" не входит в состав метода"},
        {"DN of another execution", with([](Json& d) { d["device"]["dn"] = "2000"; }),
         damaged + "неизвестное значение \"2000\" поля \"dn\""},
        {"pressure as a switch", with([](Json& d) { d["pressure_mpa"] = true; }),
         damaged + "поле \"pressure_mpa\" должно быть числом"},
        {"pressure beyond single precision", with([](Json& d) { d["pressure_mpa"] = 1e39; }),
         damaged + "поле \"pressure_mpa\" вне допустимых значений"},
        {"beams not a count of the device", with([](Json& d) { d["device"]["beams"] = 3; }),
         damaged + "поле \"beams\" вне допустимых значений"},
        {"component of another method", with([](Json& d) { d["gas_composition"]["components_pct"]["NH3"] = 1; }),
         damaged + "компонент \"NH3\" не входит в состав метода"},
        {"negative share", with([](Json& d) { d["gas_composition"]["components_pct"]["CH4"] = -5; }),
         damaged + "доля \"CH4\" вне диапазона 0..100 %"},
        {"switch as a number", with([](Json& d) { d["report"] = 1; }),
         damaged + "поле \"report\" должно быть true или false"},
        // 2^64 - 20 once read as -20 °C.
        {"integer beyond 64 bits", with([](Json& d) { d["additional_errors"] = {{"ambient_from_c", 18446744073709551596ull}}; }),
         damaged + "поле \"ambient_from_c\" вне допустимых значений"},
        {"key given twice", "{\"format\": \"veltor-calculation\", \"version\": 1, \"medium\": \"Воздух\", \"medium\": \"Азот\"}",
         damaged + "ключ \"medium\" повторяется в объекте"},
        {"key with a line break given twice", "{\"a\\r\\nb\": 1, \"a\\r\\nb\": 2}",
         damaged + "ключ \"a\\x0d\\x0ab\" повторяется в объекте"},
        {"number beyond a double", "{\"format\": \"veltor-calculation\", \"version\": 1, \"pressure_mpa\": 1e400}",
         damaged + "число '1e400' вне допустимых значений"},
        {"larger than any saved calculation", std::string(16u << 20, ' ') + "{}",
         "Файл расчета больше 16 МБ; это не файл расчета Велтор-ПК."},
    };
    // Every case must be refused. Prefix-only cases are matched by rfind(prefix, 0) == 0, which
    // holds only when the message begins with the prefix; all the others must match in full.
    for (const Case& c : cases) {
        SavedCalculationError error;
        EXPECT_FALSE(ParseSavedCalculation(c.text, error)) << c.what;
        if (c.message == damaged)
            EXPECT_EQ(error.message.rfind(damaged, 0), 0u) << c.what << ": " << error.message;
        else
            EXPECT_EQ(error.message, c.message) << c.what;
    }
}

}  // namespace
}  // namespace veltor

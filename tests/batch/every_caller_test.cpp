// One calculation for every caller: the same inputs refused (or computed) with the same message by
// the window, by a saved calculation run from the command line, and by a batch row.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../core/separator_guard.h"
#include "../core/temp_folder.h"
#include "../reports/package_reader.h"
#include "batch/batch.h"
#include "calc/saved_calculation.h"
#include "cli/saved_run.h"
#include "cli/scenario.h"
#include "core/json.h"
#include "core/safe_file.h"
#include "core/text.h"

namespace veltor::test {
namespace {

namespace fs = std::filesystem;

// Base saved calculation of most cases: an error_at_flow point for air. kVx7AirWindow types the
// same inputs into the window with comma decimals, so 0.5 becomes "0,5", matching the separator
// guard of the test.
const char* const kVx7Air = R"({"format": "veltor-calculation", "version": 1, "calculation_type": "error_at_flow",
  "device": {"family": "ВЕЛТОР-ВХ7", "modification": "Полнопроходной - ППС", "dn": "100"},
  "medium": "Воздух", "conditions": "standard", "pressure_mpa": 0.5, "temperature_c": 20, "setting": 500})";
const char* const kVx7AirWindow =
    "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
    "ComboBox_DeviceModification = Полнопроходной - ППС\nComboBox_Environment = Воздух\nComboBox_Dy = 100\n"
    "Edit_Pabs = 0,5\nEdit_T = 20\nEdit_Setting = 500\n";

// Base of the natural gas cases computed by the density method; with no gas_density or
// gas_composition block merged in it is refused, which GasMethodWithoutGasData checks with the
// empty change "{}".
const char* const kVx7Gost2 = R"({"format": "veltor-calculation", "version": 1, "calculation_type": "error_at_flow",
  "device": {"family": "ВЕЛТОР-ВХ7", "modification": "Полнопроходной - ППС", "dn": "150"},
  "medium": "Газ природный, Метод расчета ГОСТ30319.2-2015", "conditions": "standard",
  "pressure_mpa": 1.2, "temperature_c": 5, "setting": 2000})";
// Window script of the gas base, used instead of kVx7AirWindow when a case's base text equals
// kVx7Gost2.
const char* const kVx7Gost2Window =
    "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
    "ComboBox_DeviceModification = Полнопроходной - ППС\n"
    "ComboBox_Environment = Газ природный, Метод расчета ГОСТ30319.2-2015\nComboBox_Dy = 150\n"
    "Edit_Pabs = 1,2\nEdit_T = 5\nEdit_Setting = 2000\n";

// Used only by CompositionSummingTo80, whose window entry is nullptr, so no window script is kept
// for it.
const char* const kSonarMr135 = R"({"format": "veltor-calculation", "version": 1, "calculation_type": "error_at_flow",
  "device": {"family": "ВЕЛТОР-Сонар", "modification": "Полнопроходная", "dn": "100", "beams": 2},
  "medium": "газ, Метод расчета ГСССД МР 135-07", "conditions": "standard",
  "pressure_mpa": 0.5, "temperature_c": 20, "setting": 500})";

// Device selection base: pressure and temperature are given as from/to ranges, and flows are
// listed at both ends of the pressure range.
const char* const kSelectionAir = R"({"format": "veltor-calculation", "version": 1, "calculation_type": "select_device",
  "device": {"modification": "Полнопроходная"}, "medium": "воздух", "conditions": "standard",
  "pressure_mpa": 0.2, "pressure_to_mpa": 0.4, "temperature_c": 10, "temperature_to_c": 20, "setting": 1.5,
  "selection": {"flows_at_pmin_m3h": [1, 2], "flows_at_pmax_m3h": [1, 2], "measurement_kind": 2}})";

// Window text of the density refusal, with its leading spaces and CRLF break; a batch cell is
// compared with OneLine of it rather than with this text.
const std::string kGost2Density =
    "       В соответствии с ГОСТ 30319.2 плотность газа\r\n должна удовлетворять диапазону от 0.66 до 1.05 кг/м3";

// One text shared by four cases: a point, a range and a selection that reach the saturation line
// are all refused with it.
const std::string kCo2Condensed =
    "При T = -30 °C углекислый газ конденсируется при P ≥ 1,43 МПа; расчет для газа невозможен.";

// One set of inputs run through all three callers; name becomes the suffix of the generated test
// name, so each name must be unique and valid in a test name.
struct Case {
    const char* name;
    const char* base;              // the saved calculation
    const char* change;            // its fields changed, merged over the base
    const char* window;            // the same inputs in the window; nullptr where the window asks a dialog
    std::optional<std::string> message;   // the refusal; nullopt: computed
};

// Built on the first call and returned by reference; each change text is a JSON merge patch that
// Fields applies to its base.
const std::vector<Case>& Cases() {
    // Refused and computing cases bracket each limit: density 0.55 is refused and 0.68 computes
    // against the 0.66..1.05 range; carbon dioxide at -30 °C is refused at 1.5 MPa and computes at
    // 1.2 MPa, on either side of 1.43.
    static const std::vector<Case> cases = {
        {"Gost2DensityBelowItsRange", kVx7Gost2,
         R"({"gas_density": {"density_kg_m3": 0.55, "nitrogen_pct": 1.5, "carbon_dioxide_pct": 0.8}})",
         "TForm2.Edit1 = 0,55\nTForm2.Edit2 = 1,5\nTForm2.Edit3 = 0,8\n", kGost2Density},
        {"Gost2DensityAboveTheLowerEndComputes", kVx7Gost2,
         R"({"gas_density": {"density_kg_m3": 0.68, "nitrogen_pct": 1.5, "carbon_dioxide_pct": 0.8}})",
         "TForm2.Edit1 = 0,68\nTForm2.Edit2 = 1,5\nTForm2.Edit3 = 0,8\n", std::nullopt},
        {"CompositionSummingTo80", kSonarMr135,
         R"({"gas_composition": {"basis": "molar", "components_pct": {"CH4": 80}}})", nullptr,
         "Cумма введенных значений 80% не равна 100%!"},
        {"GasMethodWithoutGasData", kVx7Gost2, "{}", nullptr, std::string(
             "Нет данных газа для метода расчета: укажите столбцы gas_density.* или gas_composition.components_pct.*")},
        {"NoPressure", kVx7Air, R"({"pressure_mpa": null})", "Edit_Pabs = \n", "Не указано давление P! "},
        {"ZeroPressure", kVx7Air, R"({"pressure_mpa": 0})", "Edit_Pabs = 0\n", "Некорректно указано давление P! "},
        // The air table of 233..373 K reaches half its span further: -110..170 °C.
        {"AirFarBeyondItsTable", kVx7Air, R"({"temperature_c": 46042})", "Edit_T = 46042\n",
         "T вне диапазона -110 ... 170 гр. Цельсия"},
        {"AirNearItsTableComputes", kVx7Air, R"({"temperature_c": 150})", "Edit_T = 150\n", std::nullopt},
        // Carbon dioxide condenses at -30 °C from 1.43 MPa (its saturation line): no gas state there.
        {"CarbonDioxideCondensed", kVx7Air, R"({"medium": "Углекислый газ", "pressure_mpa": 1.5, "temperature_c": -30})",
         "ComboBox_Environment = Углекислый газ\nComboBox_Dy = 100\nEdit_Pabs = 1,5\nEdit_T = -30\n", kCo2Condensed},
        {"CarbonDioxideBelowSaturationComputes", kVx7Air,
         R"({"medium": "Углекислый газ", "pressure_mpa": 1.2, "temperature_c": -30})",
         "ComboBox_Environment = Углекислый газ\nComboBox_Dy = 100\nEdit_Pabs = 1,2\nEdit_T = -30\n", std::nullopt},
        // A range is judged at its highest pressure and lowest temperature.
        {"CarbonDioxideRangeReachingSaturation", kVx7Air,
         R"({"calculation_type": "range_check", "medium": "Углекислый газ", "pressure_mpa": 0.5,
             "pressure_to_mpa": 1.5, "temperature_c": -30, "temperature_to_c": 20})",
         nullptr, kCo2Condensed},
        {"CarbonDioxideSelectionReachingSaturation", kSelectionAir,
         R"({"medium": "углекислый газ", "pressure_to_mpa": 1.5, "temperature_c": -30})", nullptr, kCo2Condensed},
    };
    return cases;
}

// merge_patch removes a member set to null, so NoPressure drops pressure_mpa instead of setting it
// to zero; nested objects merge member by member, and "{}" changes nothing.
Json Fields(const Case& c) {
    std::string error;
    Json doc = *ParseJson(c.base, error);
    doc.merge_patch(*ParseJson(c.change, error));
    return doc;
}

// Runs the fields as a saved calculation from the command line with JSON output and collects the
// text of each entry of its messages array. A refusal is expected to arrive as a message with exit
// status 0; output that does not parse yields no texts.
std::vector<std::string> CalcMessages(const Json& fields, const fs::path& folder) {
    const fs::path file = folder / "case.veltor.json";
    EXPECT_TRUE(WriteFileSafely(file, JsonText(fields, 2)).ok());
    cli::ScenarioOptions options;
    options.json = true;
    options.output_dir = folder;
    const cli::ScenarioResult run = cli::RunSavedCalculation(file, options);
    EXPECT_EQ(run.status, 0) << run.err;
    std::string error;
    const auto doc = ParseJson(run.out, error);
    std::vector<std::string> texts;
    if (!doc) return texts;
    for (const Json& e : (*doc)["messages"]) texts.push_back(e["text"].get<std::string>());
    return texts;
}

class EveryCaller : public ::testing::TestWithParam<Case> {};

TEST_P(EveryCaller, GivesTheWindowsAnswer) {
    const Case& c = GetParam();
    // The comma separator holds for the whole test, matching "0,5" in the window scripts and the
    // ',' given to RowComputer.
    SeparatorGuard comma(',');
    const TempFolder folder;
    const Json fields = Fields(c);
    // True only when the case expects a refusal and exactly that text is among the texts; for a
    // computing case it is false whatever was said, which the checks compare with has_value()
    // being false.
    const auto refused_with = [&](const std::vector<std::string>& texts) {
        return c.message && std::find(texts.begin(), texts.end(), *c.message) != texts.end();
    };

    // The command line.
    const std::vector<std::string> by_calc = CalcMessages(fields, folder.path());
    EXPECT_EQ(refused_with(by_calc), c.message.has_value()) << ::testing::PrintToString(by_calc);

    // A batch row.
    const RowRequest row = MakeRowRequest(fields, {}, TableRow{});
    ASSERT_TRUE(row.request) << row.refusal;
    RowComputer computer(',');
    const RowOutcome outcome = computer.Compute(*row.request);
    // A batch cell holds the message as one line.
    EXPECT_EQ(outcome.refusal, OneLine(c.message.value_or(""))) << c.name;

    // The window.
    if (!c.window) return;
    cli::ScenarioSession session;
    // Every case that gets this far has the air base or the density gas base, so one of the two
    // window scripts fits it.
    const bool gost2 = std::string(c.base) == kVx7Gost2;
    std::string error;
    // The case's lines come after the base's, so they set the same controls again with the changed
    // values before the click.
    ASSERT_TRUE(session.ExecuteAll(std::string(gost2 ? kVx7Gost2Window : kVx7AirWindow) + c.window +
                                       "click Button_Calculate\n",
                                   error))
        << error;
    std::vector<std::string> shown;
    // Only entries of kind "message" are compared; other transcript entries are left out.
    for (const auto& e : session.prompter.Transcript())
        if (e.kind == "message") shown.push_back(e.text);
    EXPECT_EQ(refused_with(shown), c.message.has_value()) << ::testing::PrintToString(shown);
    if (!c.message) {
        // A computed window leaves a positive err_required on the device, showing that the
        // calculation ran rather than stopped without a message.
        EXPECT_GT(session.form.Device.err_required, 0.0f);
    }
}

// Each case's name becomes its test name, e.g.
// Inputs/EveryCaller.GivesTheWindowsAnswer/NoPressure.
INSTANTIATE_TEST_SUITE_P(Inputs, EveryCaller, ::testing::ValuesIn(Cases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// An empty cell of a row over a new calculation is a number not entered, as an empty edit is.
TEST(EveryCaller, AnEmptyPressureCellIsNotEntered) {
    SeparatorGuard comma(',');
    InputTable table;
    table.header = {"calculation_type", "device.family", "device.modification", "device.dn", "medium",
                    "pressure_mpa", "temperature_c", "setting"};
    table.rows = {{"error_at_flow", "ВЕЛТОР-ВХ7", "Полнопроходной - ППС", "100", "Воздух", "", "20", "500"}};
    table.row_numbers = {2};
    // With no base calculation the empty cell leaves pressure unset, so the request builds and the
    // refusal comes from the computer.
    const auto rows = MakeRowRequests(table, std::nullopt);
    ASSERT_TRUE(rows[0].request) << rows[0].refusal;
    RowComputer computer(',');
    // The window's message without its trailing space.
    EXPECT_EQ(computer.Compute(*rows[0].request).refusal, "Не указано давление P!");
}

// Device selection takes the execution from the file: ВЕЛТОР-Сонар "Врезная" offers its own sizes.
TEST(EveryCaller, SelectionTakesTheExecutionOfTheFile) {
    SeparatorGuard comma(',');
    const TempFolder folder;
    std::string error;
    // The modification "Полнопроходная" of the base is replaced by "Врезная", and the flows are
    // raised to 500..2000 and 500..3000 m3/h.
    Json fields = *ParseJson(kSelectionAir, error);
    fields["device"]["modification"] = "Врезная";
    fields["selection"]["flows_at_pmin_m3h"] = {500, 2000};
    fields["selection"]["flows_at_pmax_m3h"] = {500, 3000};
    const RowRequest row = MakeRowRequest(fields, {}, TableRow{});
    ASSERT_TRUE(row.request) << row.refusal;
    RowComputer computer(',');
    const RowOutcome outcome = computer.Compute(*row.request);
    EXPECT_EQ(outcome.refusal, "");
    bool insert_listed = false;
    for (const auto& [name, value] : outcome.results)
        if (name == "Подходящие приборы") insert_listed = value.text.find("ВЕЛТОР-Сонар Врезной; DN100;") != std::string::npos;
    EXPECT_TRUE(insert_listed);
}

}  // namespace
}  // namespace veltor::test

namespace veltor::test {
namespace {

// A report made from a reopened calculation says what the calculation holds (a molar composition
// here), word for word as the report of the window where the user typed the same inputs.
TEST(EveryCaller, AReportOfAReopenedCalculationEqualsTheTypedOne) {
    // Three folders keep the outputs apart (typed window, reopened window, command line), and each
    // gets its own calculation_1.docx.
    SeparatorGuard comma(',');
    const TempFolder typed_folder, opened_folder, calc_folder;
    // A natural gas point by GOST 30319.3 with a report requested and a composition of 95 + 3 + 1
    // + 1 = 100 %, which passes the sum check that refused 80 % above.
    const std::string typed =
        "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-Сонар\n"
        "ComboBox_DeviceModification = Полнопроходная\n"
        "ComboBox_Environment = газ природный, Метод расчета ГОСТ 30319.3-2015\nComboBox_Dy = 100\n"
        "Edit_Pabs = 0,5\nEdit_T = 20\nEdit_Setting = 500\nCheckBox_Report = 1\n"
        "TForm3.RadioButton3 = 1\nTForm3.EditG1 = 95\nTForm3.EditG2 = 3\nTForm3.EditG4 = 1\nTForm3.EditG5 = 1\n"
        "click Button_Calculate\n";
    // The window saves the calculation beside its program_file, set to the typed folder below; the
    // other two callers reopen this file.
    const fs::path saved = typed_folder.path() / "calculation_1.veltor.json";
    // Reads the paragraphs and table cells of word/document.xml, the main part of the report in
    // the given folder.
    const auto body = [](const fs::path& folder) {
        return ReadBody(ReadPackage(folder / "calculation_1.docx").at("word/document.xml"));
    };
    std::string error;
    cli::ScenarioSession window;
    window.form.program_file = typed_folder.path() / "veltor";
    ASSERT_TRUE(window.ExecuteAll(typed, error)) << error;
    ASSERT_TRUE(fs::exists(saved));

    cli::ScenarioSession reopened;
    reopened.form.program_file = opened_folder.path() / "veltor";
    // A second window opens the saved file and calculates with nothing typed, writing its report
    // into opened_folder.
    ASSERT_TRUE(reopened.ExecuteAll("opencalc = " + saved.string() + "\nclick Button_Calculate\n", error)) << error;

    cli::ScenarioOptions options;
    options.output_dir = calc_folder.path();
    // The command line runs the same file into calc_folder and must exit with 0.
    ASSERT_EQ(cli::RunSavedCalculation(saved, options).status, 0);

    const DocumentBody expected = body(typed_folder.path());
    // The molar line is checked in the typed report first, so the equality below cannot hold only
    // because every report left it out.
    EXPECT_NE(std::find(expected.paragraphs.begin(), expected.paragraphs.end(),
                        "Тип процентного состава газа: Молярный"),
              expected.paragraphs.end());
    // Both the paragraphs and the table cells must match word for word.
    for (const fs::path& folder : {opened_folder.path(), calc_folder.path()}) {
        const DocumentBody other = body(folder);
        EXPECT_EQ(other.paragraphs, expected.paragraphs) << folder;
        EXPECT_EQ(other.cells, expected.cells) << folder;
    }
}

}  // namespace
}  // namespace veltor::test

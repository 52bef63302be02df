// A calculation saved from the window and opened again, in the window or by `veltor-calc calc`,
// gives the same record, results and grids as the scenario that made it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <algorithm>
#include <string>
#include <vector>

#include "../core/separator_guard.h"
#include "../core/temp_folder.h"
#include "cli/commands.h"
#include "cli/scenario.h"
#include "core/json.h"

namespace veltor::cli {
namespace {

namespace fs = std::filesystem;

struct SavedCase {
    const char* name;
    std::string scenario;   // ends with the press
};

const SavedCase kCases[] = {
    {"ErrorAtFlowVx7AirWithAdditionalErrors",
     "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
     "ComboBox_DeviceModification = Полнопроходной - ППС\nComboBox_Environment = Воздух\nComboBox_Dy = 100\n"
     "RadioButton_07protsent = 1\nCheckBox_DopError = 1\nEdit_TsredyOt = -20\nEdit_TsredyDo = 40\n"
     "Edit_Pabs = 0,5\nEdit_T = 20\nEdit_Setting = 500\nclick Button_Calculate\n"},
    {"FlowAtErrorSonarDn50RangeWorking",
     "ComboBox_CalculationType = Расчет расхода\nComboBox_DeviceType = ВЕЛТОР-Сонар\n"
     "ComboBox_DeviceModification = Полнопроходная\nComboBox_Environment = азот\nComboBox_Dy = 50\n"
     "RadioButton_RU = 1\nRadioButton_Diap100 = 1\nEdit_Pabs = 0,8\nEdit_T = 5,5\nEdit_Setting = 2\n"
     "click Button_Calculate\n"},
    {"MetrologicalGost3Composition",
     "ComboBox_CalculationType = Метрологический расчет\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
     "ComboBox_DeviceModification = Полнопроходной - ППС\n"
     "ComboBox_Environment = Газ природный, Метод расчета ГОСТ30319.3-2015\nComboBox_Dy = 150\n"
     "Edit_Pabs = 0,3\nEdit_Pabs_do = 0,6\nEdit_T = 10\nEdit_T_do = 30\nEdit_Setting = 1,5\n"
     "TForm3.EditG1 = 95\nTForm3.EditG2 = 3\nTForm3.EditG4 = 2\nclick Button_Calculate\n"},
    {"RangeCheckSteamMassFlow",
     "ComboBox_CalculationType = Проверка диапазонов\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
     "ComboBox_DeviceModification = Полнопроходной - ДДП\nComboBox_Environment = Водяной пар\nComboBox_Dy = 100\n"
     "VPAR_M = 1\nEdit_Pabs = 0,3\nEdit_Pabs_do = 0,6\nEdit_T = 150\nEdit_T_do = 160\nEdit_Setting = 2,5\n"
     "click Button_Calculate\n"},
    {"ExternalInputsGost2Density",
     "ComboBox_CalculationType = Для Флоукалка-СП\nComboBox_DeviceType = ВЕЛТОР-ВХ7\n"
     "ComboBox_DeviceModification = Полнопроходной - ППС\n"
     "ComboBox_Environment = Газ природный, Метод расчета ГОСТ30319.2-2015\nComboBox_Dy = 80\n"
     "Edit_Pabs = 0,3\nEdit_Pabs_do = 0,6\nEdit_T = 10\nEdit_T_do = 30\nEdit_TsredyOt = 10\nEdit_TsredyDo = 30\n"
     "ComboBox_ISO_Err = 2.5\nTForm2.Edit1 = 0,7\nclick Button_Calculate\n"},
    {"SelectDeviceAir",
     "ComboBox_Environment = воздух\nApplicationType = 2\nEdit_Pabs = 0,2\nEdit_Pabs_do = 0,4\nEdit_T = 10\n"
     "Edit_T_do = 20\nEdit_Setting = 1,5\nEditPminOt = 10\nEditPminDo = 100\nEditPmaxOt = 20\nEditPmaxDo = 200\n"
     "click Button_Calculate\n"},
};

class SavedCalculationScenario : public ::testing::TestWithParam<SavedCase> {};

TEST_P(SavedCalculationScenario, OpensToTheSameResults) {
    test::SeparatorGuard comma(',');
    test::TempFolder folder;
    const fs::path file = folder.path() / "point.veltor.json";
    const SavedCase& c = GetParam();

    ScenarioSession made;
    std::string error;
    // The save line is appended after the scenario's own press, so the file is written from the
    // state the calculation left; on failure the runner's message lands in error and is streamed
    // with the assertion.
    ASSERT_TRUE(made.ExecuteAll(c.scenario + "savecalc = " + file.string() + "\n", error)) << error;
    ASSERT_TRUE(fs::exists(file));
    // This guards against an empty comparison. The case must either have filled the working-point
    // range block with a positive q_naib or produced more than one ResultChoice line; otherwise
    // equal empty outputs would prove nothing.
    ASSERT_TRUE(made.form.Device.ranges[0].q_naib().value > 0.0f || made.form.ResultChoice.lines.size() > 1)
        << "the scenario computed nothing to compare";
    // Saving puts the file name into the window caption, and the opened session is checked for the
    // same name below.
    EXPECT_NE(made.form.Caption.find("point.veltor.json"), std::string::npos) << made.form.Caption;

    // In the window: open, press.
    ScenarioSession opened;
    ASSERT_TRUE(opened.ExecuteAll("opencalc = " + file.string() + "\nclick Button_Calculate\n", error)) << error;
    // By the command line.
    const ScenarioResult by_command = RunSavedCalculation(file, {});
    ASSERT_EQ(by_command.status, 0) << by_command.err;

    for (ScenarioSession* s : {&opened}) {
        // Equal range blocks and sweep show the record gave the model the same inputs.
        EXPECT_EQ(s->form.Device.ranges, made.form.Device.ranges);
        EXPECT_EQ(s->form.Device.sweep, made.form.Device.sweep);
        EXPECT_EQ(s->form.RichEdit_Results.lines, made.form.RichEdit_Results.lines);
        EXPECT_EQ(s->form.RichEdit_Legend.lines, made.form.RichEdit_Legend.lines);
        EXPECT_EQ(s->form.ResultChoice.lines, made.form.ResultChoice.lines);
        // Each of the three grids is compared in turn, the reopened one against the one that made
        // the file.
        for (auto [a, b] : {std::pair{&s->form.ZTableQ, &made.form.ZTableQ}, {&s->form.ZTableQ2, &made.form.ZTableQ2},
                            {&s->form.ZTableQ3, &made.form.ZTableQ3}}) {
            // ASSERT rather than EXPECT: a size mismatch ends the test here, so the loop below
            // never indexes past the shorter grid.
            ASSERT_EQ(a->cells.size(), b->cells.size());
            // The index is streamed so a failure names the first differing cell.
            for (std::size_t i = 0; i < a->cells.size(); ++i) EXPECT_EQ(a->cells[i].text, b->cells[i].text) << i;
        }
        EXPECT_NE(s->form.Caption.find("point.veltor.json"), std::string::npos);
    }
    // What the command prints is what the window shows after opening and pressing.
    EXPECT_EQ(by_command.out, ScenarioText(opened).substr(0)) << "the same report";
}

// The lambda turns each case's name into the test name suffix, so names must stay valid gtest
// identifiers.
INSTANTIATE_TEST_SUITE_P(Saved, SavedCalculationScenario, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// Each unusable file must end the command with exit code 2, an empty stdout and a one-line message
// on stderr.
TEST(SavedCalculationCommand, RefusesDamagedAndNewerFilesWithExitTwo) {
    test::TempFolder folder;
    struct Case {
        const char* name;
        std::string text;
        std::string message_start;
    };
    // One case has a numeric calculation_type, one has format version 99, and one has a different
    // format tag. Each is paired with the start of the message it must produce.
    const Case cases[] = {
        {"damaged.json", "{\"format\": \"veltor-calculation\", \"version\": 1, \"calculation_type\": 7}",
         "Файл расчета поврежден: "},
        {"newer.json", "{\"format\": \"veltor-calculation\", \"version\": 99}",
         "Файл расчета записан более новой версией программы (версия формата 99)"},
        {"other.json", "{\"format\": \"spreadsheet\"}", "Файл не является файлом расчета Велтор-ПК."},
    };
    for (const Case& c : cases) {
        const fs::path path = folder.path() / c.name;
        // The temporary stream is closed at the end of this statement, so the whole text is on
        // disk before the command reads it.
        std::ofstream(path) << c.text;
        std::ostringstream out, err;
        const std::string arg = path.string();
        // args holds views into arg, which stays alive for the call.
        const std::vector<std::string_view> args{arg};
        EXPECT_EQ(RunCalculationCommand(args, out, err), 2) << c.name;
        EXPECT_TRUE(out.str().empty()) << c.name;
        const std::string line = err.str();
        EXPECT_NE(line.find(c.message_start), std::string::npos) << line;
        // Exactly one newline: the refusal is a single line, with no trailing detail lines.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    }
    std::ostringstream out, err;
    // A path that was never written must also give exit code 2; only the code is checked for it.
    const std::string missing = (folder.path() / "missing.json").string();
    const std::vector<std::string_view> args{missing};
    EXPECT_EQ(RunCalculationCommand(args, out, err), 2);
}

TEST(SavedCalculationCommand, JsonStatesHowTheErrorIsMadeUp) {
    // ВЕЛТОР-ВХ7 "ППС" DN100, air at 0.5 MPa: Qпор 25.1, Qпер 100 m3/h; at 50 m3/h the curve gives
    // 2.0·25.1/50 + 0.5 = 1.504 %; ambient −20..10 °C: A = 0.6; below Qпер the 0.1 % addition:
    // sqrt(1.504² + 0.14² + 0.6²) + 0.1 = 1.7253 %.
    test::TempFolder folder;
    // setting 50 is the flow at which the error is wanted; the ambient range −20..10 switches on
    // the additional errors used in the worked figure above.
    const fs::path path = folder.path() / "budget.veltor.json";
    std::ofstream(path) << R"({"format": "veltor-calculation", "version": 1, "calculation_type": "error_at_flow",
        "device": {"family": "ВЕЛТОР-ВХ7", "modification": "Полнопроходной - ППС", "dn": "100"},
        "medium": "Воздух", "conditions": "standard", "pressure_mpa": 0.5, "temperature_c": 20, "setting": 50,
        "additional_errors": {"ambient_from_c": -20, "ambient_to_c": 10}})";
    std::ostringstream out, err;
    const std::string arg = path.string();
    const std::vector<std::string_view> args{arg, "--json", "--decimal-separator", ","};
    ASSERT_EQ(RunCalculationCommand(args, out, err), 0) << err.str();
    const Json doc = Json::parse(out.str());
    ASSERT_TRUE(doc["result"].contains("budget")) << out.str();
    const Json& b = doc["result"]["budget"];
    // "added" marks a budget built up from the basic error. The selection test expects "taken_out"
    // when a required total is broken down instead.
    EXPECT_EQ(b["direction"], "added");
    EXPECT_NEAR(b["flow"].get<double>(), 50.0, 1e-9);
    EXPECT_NEAR(b["characteristic_from"].get<double>(), 25.1, 1e-4);
    EXPECT_NEAR(b["basic_pct"].get<double>(), 1.504, 1e-4);
    EXPECT_TRUE(b["on_curve"].get<bool>());
    EXPECT_NEAR(b["additional_errors"]["ambient_a_pct"].get<double>(), 0.6, 1e-9);
    // Exact zero, not near: with nothing to add on that side the value must be 0 itself.
    EXPECT_EQ(b["additional_errors"]["ambient_b_pct"].get<double>(), 0.0);
    EXPECT_TRUE(b["additional_errors"]["addition_applies"].get<bool>());
    EXPECT_NEAR(b["total_pct"].get<double>(), 1.7253, 1e-4);
    // The last result line rounds 1.7253 to two decimals with the requested comma: 1,73.
    EXPECT_EQ(doc["result"]["results"].back(), "Погрешность измерения: 1,73 %");
    // The figures are the shortest decimals of what was computed: no float noise.
    EXPECT_EQ(JsonText(b["characteristic_from"], -1), "25.1");
    EXPECT_NEAR(doc["result"]["error_pct"].get<double>(), 1.7253, 1e-4);
    EXPECT_NEAR(doc["result"]["basic_error_pct"].get<double>(), 1.504, 1e-4);
}

TEST(SavedCalculationCommand, JsonComparesTheDevicesWithTheirCurvesAndWhyEachFits) {
    // Air, 0.3 ... 0.6 MPa, 10 ... 30 °C, 1.2 %: every device listed with its curve from Qнаим to
    // Qнаиб at each pressure, its upper flow checked at 30 °C (air at standard conditions gives the
    // smaller Qнаиб there) and the required error, with no additional errors, left whole.
    test::TempFolder folder;
    const fs::path path = folder.path() / "selection.veltor.json";
    // The two flow pairs are given at Pmin and at Pmax, with measurement_kind 0.
    std::ofstream(path) << R"({"format": "veltor-calculation", "version": 1, "calculation_type": "select_device",
        "device": {"modification": "Полнопроходная"}, "medium": "воздух", "conditions": "standard",
        "pressure_mpa": 0.3, "pressure_to_mpa": 0.6, "temperature_c": 10, "temperature_to_c": 30, "setting": 1.2,
        "selection": {"flows_at_pmin_m3h": [100, 1000], "flows_at_pmax_m3h": [150, 2000], "measurement_kind": 0}})";
    std::ostringstream out, err;
    const std::string arg = path.string();
    const std::vector<std::string_view> args{arg, "--json"};
    ASSERT_EQ(RunCalculationCommand(args, out, err), 0) << err.str();
    const Json doc = Json::parse(out.str());
    ASSERT_TRUE(doc.contains("comparison")) << out.str();
    ASSERT_FALSE(doc["comparison"].empty());
    // SCOPED_TRACE names the device in any failure inside this loop.
    for (const Json& c : doc["comparison"]) {
        SCOPED_TRACE(c["device"].get<std::string>());
        // 30 is the upper end of the 10..30 °C range given in the record.
        EXPECT_EQ(c["temperature_at_upper_flow_c"].get<double>(), 30.0);
        const Json& b = c["required_error_budget"];
        // With no additional errors, the required 1.2 % is both the total and the basic share.
        EXPECT_EQ(b["direction"], "taken_out");
        EXPECT_NEAR(b["total_pct"].get<double>(), 1.2, 1e-6);
        EXPECT_NEAR(b["basic_pct"].get<double>(), 1.2, 1e-6);
        for (const char* at : {"at_lower_pressure", "at_upper_pressure"}) {
            const Json& a = c[at];
            ASSERT_FALSE(a["curve"].empty());
            // Each curve must start at that pressure's q_naim and end at its q_naib, for both the
            // lower and the upper pressure.
            EXPECT_EQ(a["curve"].front()["q"], a["q_naim"]);
            EXPECT_EQ(a["curve"].back()["q"], a["q_naib"]);
        }
    }
}

TEST(SavedCalculationInTheWindow, ADamagedFileChangesNothing) {
    test::SeparatorGuard comma(',');
    test::TempFolder folder;
    const fs::path file = folder.path() / "broken.json";
    // The text stops after a comma, so it cannot be parsed.
    std::ofstream(file) << "{\"format\": \"veltor-calculation\", \"version\": 1, \"calculation_type\": \"range_check\",";
    ScenarioSession s;
    std::string error;
    // The window is given some state first, so the test can show that opening the damaged file
    // leaves it alone.
    ASSERT_TRUE(s.ExecuteAll("ComboBox_CalculationType = Расчет погрешности\nEdit_Pabs = 0,5\n", error)) << error;
    const std::string caption = s.form.Caption;
    ASSERT_TRUE(s.ExecuteAll("opencalc = " + file.string() + "\n", error)) << error;
    // Type, typed pressure and caption all keep what the window had before the open.
    EXPECT_EQ(s.form.CalcType, ErrorAtFlowCalc);
    EXPECT_EQ(s.form.Edit_Pabs.text, "0,5");
    EXPECT_EQ(s.form.Caption, caption);
    ASSERT_FALSE(s.prompter.Transcript().empty());
    EXPECT_EQ(s.prompter.Transcript().back().caption, "Ошибка");
    // rfind with position 0 tests that the text starts with the prefix.
    EXPECT_EQ(s.prompter.Transcript().back().text.rfind("Файл расчета поврежден: ", 0), 0u);
}

}  // namespace
}  // namespace veltor::cli

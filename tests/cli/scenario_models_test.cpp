// Whole calculations whose medium or model cannot give a number: they end with their message and
// show no flows, as a user runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/scenario.h"
#include "../core/separator_guard.h"

namespace veltor::cli {
namespace {

struct UserRun {
    ScenarioSession session;
    std::vector<TranscriptEntry> warnings;   // every message box but information boxes of the cascade
};

void RunScenarioText(UserRun& run, const std::string& scenario) {
    std::string error;
    ASSERT_TRUE(run.session.ExecuteAll(scenario, error)) << error;
    for (const auto& e : run.session.prompter.Transcript())
        if (e.kind == "message" && e.icon != Icon::kInformation) run.warnings.push_back(e);
}

bool AnyRangeFilled(const DeviceInfo& d) {
    for (const auto& r : d.ranges)
        if (r.q_naib().value > 0.0f) return true;
    return false;
}

// A rich associated gas, molar %: methane 40, ethane 15, propane 20, n-butane 8, i-butane 5,
// n-pentane 4, i-pentane 3, hexane 2, heptane 1, nitrogen 1, carbon dioxide 1 (rows of the
// composition dialog, the same for both petroleum methods).
const std::string kRichGas =
    "TForm3.EditG1 = 40\nTForm3.EditG2 = 15\nTForm3.EditG3 = 20\nTForm3.EditG4 = 1\nTForm3.EditG5 = 1\n"
    "TForm3.EditG11 = 8\nTForm3.EditG10 = 5\nTForm3.EditG13 = 4\nTForm3.EditG12 = 3\nTForm3.EditG14 = 2\n"
    "TForm3.EditG15 = 1\n";

// At 2 MPa and about -23 °C the ГСССД density iteration of this gas runs into a negative density
// at nodes of the table around the point: the method stops with "Ошибка при вычислениях!", and the
// calculation ends there. Before, the failed nodes were filled in from liquid-like neighbours
// (K = 0.104 at -23.15 °C, flows a tenth of the gas's) without a word.
TEST(MethodError, GsssdPetroleumGasTheMethodCannotComputeEndsWithItsMessage) {
    test::SeparatorGuard comma(',');
    for (const char* t : {"-23", "-23,15"}) {
        SCOPED_TRACE(t);
        UserRun run;
        RunScenarioText(run,
                        "ComboBox_CalculationType = Расчет погрешности\nComboBox_DeviceType = ВЕЛТОР-Сонар\n"
                        "ComboBox_DeviceModification = Полнопроходная\n"
                        "ComboBox_Environment = газ нефтяной, попутный, коксовый, Метод ГСССД\nComboBox_Dy = 100\n"
                        "RadioButton_SU = 1\nEdit_Pabs = 2\nEdit_T = " + std::string(t) + "\nEdit_Setting = 500\n" +
                            kRichGas + "click Button_Calculate\n");
        ASSERT_EQ(run.warnings.size(), 1u);
        EXPECT_EQ(run.warnings[0].text, "Ошибка при вычислениях!");
        EXPECT_EQ(run.warnings[0].caption, "Внимание!");
        EXPECT_EQ(run.warnings[0].icon, Icon::kError);
        EXPECT_EQ(run.session.form.RichEdit_Results.lines, std::vector<std::string>{"Результаты расчета:"});
        EXPECT_FALSE(AnyRangeFilled(run.session.form.Device));
    }
}

// ВЕЛТОР-ВХ7-Сонар takes its slot flows at the working pressure and 20 °C from the tables built
// around the working point. For the rich gas by ВНИЦ СМВ at 5 MPa and 40 °C, K is 0.341 at the
// point but climbs by about 0.03 per kelvin there (0.311 at 39 °C, 0.371 at 41 °C), so the tables
// extrapolated 20 K down give 0.341 - 0.03 * 20 < 0 at 20 °C: no K. The calculation ends with the
// compressibility message instead of printing the flows of the working temperature as if they
// were those of 20 °C.
TEST(MethodError, VortexSonarWithoutKAtTwentyDegreesEndsWithTheCompressibilityMessage) {
    test::SeparatorGuard comma(',');
    UserRun run;
    RunScenarioText(run,
                    "ComboBox_CalculationType = Расчет расхода\nComboBox_DeviceType = ВЕЛТОР-ВХ7-Сонар\n"
                    "ComboBox_DeviceModification = Погружной\n"
                    "ComboBox_Environment = газ нефтяной, попутный, коксовый, Метод ВНИЦ СМВ\nComboBox_Dy = #0\n"
                    "RadioButton_SU = 1\nEdit_Pabs = 5\nEdit_T = 40\nEdit_Setting = 3\n" +
                        kRichGas + "click Button_Calculate\n");
    ASSERT_EQ(run.warnings.size(), 1u);
    EXPECT_EQ(run.warnings[0].text, "Не удается рассчитать коэффициент сжимаемости.");
    EXPECT_EQ(run.warnings[0].caption, "Внимание!");
    EXPECT_EQ(run.session.form.RichEdit_Results.lines, std::vector<std::string>{"Результаты расчета:"});
}

}  // namespace
}  // namespace veltor::cli

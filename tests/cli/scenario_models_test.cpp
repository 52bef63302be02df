// Whole calculations whose medium or model cannot give a number: they end with their message and
// show no flows, as a user runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/scenario.h"
#include "session_helpers.h"
#include "../core/separator_guard.h"

namespace veltor::cli {
namespace {

using test::RunScenarioText;
using test::UserRun;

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

// ВЕЛТОР-Т20 "ППС" DN100 at 20 °C, working conditions, errors 1.0 / 3.0 %. In air at 2.5 MPa the
// range is Qнаим 3.62 (velocity criterion) and Qпер 4.04 = 4·Qпор; in nitrogen at 1.594 MPa
// Qнаим 3.62 and Qпер 6.33. With r = Qнаим/Qпер the curve through 3.0 % at Qнаим and 1.0 % at
// Qпер is δ = 1 + 2·(Qнаим/Q − r)/(1 − r), and the flow of an error δ is
// Q = Qнаим / (r + (δ − 1)·(1 − r)/2). The tabulated 2.67·Qнаим/Q + 0.33 gave 2.72 % at 4.04 and
// 1.00 % at 4.05, and answered 1.5 % in nitrogen with 8.261 m3/h, above Qпер.
struct T20Case {
    const char* what;
    std::string scenario;
    const char* result;
};

std::string T20Point(const char* type, const char* medium, const char* p, const char* setting) {
    return std::string("ComboBox_CalculationType = ") + type +
           "\nComboBox_DeviceType = ВЕЛТОР-Т20\nComboBox_DeviceModification = Полнопроходной - ППС\n"
           "ComboBox_Environment = " + medium + "\nComboBox_Dy = 100\nRadioButton_RU = 1\nEdit_Pabs = " + p +
           "\nEdit_T = 20\nEdit_Setting = " + setting + "\nclick Button_Calculate\n";
}

TEST(T20Characteristic, MeetsTheBasicErrorAtTheTransitionFlowOfTheRange) {
    test::SeparatorGuard comma(',');
    const T20Case cases[] = {
        {"air at Qнаим", T20Point("Расчет погрешности", "Воздух", "2,5", "3,62"), "Погрешность измерения: 3,00 %"},
        // 1 + 2·(3.62/3.8 − 0.8960396)/0.1039604 = 2.0887
        {"air at 3.8", T20Point("Расчет погрешности", "Воздух", "2,5", "3,8"), "Погрешность измерения: 2,09 %"},
        {"air at Qпер", T20Point("Расчет погрешности", "Воздух", "2,5", "4,04"), "Погрешность измерения: 1,00 %"},
        {"air above Qпер", T20Point("Расчет погрешности", "Воздух", "2,5", "4,05"), "Погрешность измерения: 1,00 %"},
        // 3.62 / (0.8960396 + 0.5·0.1039604) = 3.81849
        {"air, 2 %", T20Point("Расчет расхода", "Воздух", "2,5", "2"),
         "Данная погрешность соответствует расходу\rбольше равно 3,818 м3/ч и меньше равно 1250 м3/ч"},
        // r = 3.62/6.33 = 0.5718799: 3.62 / (0.5718799 + 0.25·0.4281201) = 5.33208
        {"nitrogen, 1.5 %", T20Point("Расчет расхода", "Азот", "1,594", "1,5"),
         "Данная погрешность соответствует расходу\rбольше равно 5,332 м3/ч и меньше равно 1250 м3/ч"},
    };
    for (const T20Case& c : cases) {
        SCOPED_TRACE(c.what);
        UserRun run;
        RunScenarioText(run, c.scenario);
        EXPECT_TRUE(run.warnings.empty());
        EXPECT_EQ(run.session.form.RichEdit_Results.lines, (std::vector<std::string>{"Результаты расчета:", c.result}));
    }
}

}  // namespace
}  // namespace veltor::cli

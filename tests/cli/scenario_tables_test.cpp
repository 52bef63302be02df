// What a user reads after "Рассчитать" in the range calculations: the grids of the corners of the
// pressure and temperature range and the boundary flows under them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/scenario.h"
#include "core/number_text.h"
#include "../core/separator_guard.h"

namespace veltor::cli {
namespace {

// Scenario fixes DN100 and the ranges 0,3 to 0,6 MPa and 10 to 30 °C, inserts rest and presses
// Calculate last, so rest must end with a newline.
std::string Scenario(const char* type, const char* device, const char* modification, const char* medium,
                const std::string& rest) {
    return std::string("ComboBox_CalculationType = ") + type + "\nComboBox_DeviceType = " + device +
           "\nComboBox_DeviceModification = " + modification + "\nComboBox_Environment = " + medium +
           "\nComboBox_Dy = 100\nEdit_Pabs = 0,3\nEdit_Pabs_do = 0,6\nEdit_T = 10\nEdit_T_do = 30\n" + rest +
           "click Button_Calculate\n";
}

void Execute(ScenarioSession& session, const std::string& scenario) {
    std::string error;
    ASSERT_TRUE(session.ExecuteAll(scenario, error)) << error;
}

// Number records a failure for text that does not parse and returns -1, so the test can go on to
// report its other mismatches.
double Number(const std::string& text) {
    const auto v = ParseNumber(text);
    EXPECT_TRUE(v.has_value()) << text;
    return v.value_or(-1.0);
}

// Cell takes the column first and the row second. RowTexts walks every column of one row,
// including the two heading columns.
std::vector<std::string> RowTexts(const Grid& g, int row) {
    std::vector<std::string> out;
    for (int c = 0; c < g.col_count; ++c) out.push_back(g.Cell(c, row).text);
    return out;
}

using Texts = std::vector<std::string>;

TEST(RangeTables, MetrologicalTableOfTheVortexBody) {
    test::SeparatorGuard comma(',');
    ScenarioSession s;
    Execute(s, Scenario("Метрологический расчет", "ВЕЛТОР-ВХ7", "Полнопроходной - ППС", "Воздух", "Edit_Setting = 1,5\n"));
    const MainForm& f = s.form;
    ASSERT_TRUE(f.ZTableQ.visible);
    EXPECT_FALSE(f.ZTableQ2.visible);
    const Grid& g = f.ZTableQ;
    // Columns 2 to 5 are the four corners, in the order 10 °C at 0,3 MPa, 10 °C at 0,6 MPa, 30 °C
    // at 0,3 MPa and 30 °C at 0,6 MPa. Rows 2, 4 and 6 hold the flows whose errors are in rows 3,
    // 5 and 7.
    EXPECT_EQ(RowTexts(g, 0), (Texts{"Температура, °С", "", "10", "10", "30", "30"}));
    EXPECT_EQ(RowTexts(g, 1), (Texts{"Абс. давление, МПа", "", "0,3", "0,6", "0,3", "0,6"}));
    EXPECT_EQ(RowTexts(g, 3), (Texts{"", "δ, %", "1", "1", "1", "1"}));
    EXPECT_EQ(RowTexts(g, 5), (Texts{"", "δ, %", "1", "1", "1", "1"}));
    EXPECT_EQ(RowTexts(g, 7), (Texts{"", "δ, %", "1,5", "1,5", "1,5", "1,5"}));
    for (int c = 2; c < 6; ++c) {
        // At standard conditions the maximum flow doubles with the pressure, and 1,5 % is met from
        // Qδ = 2·Qпор/(1,5 − 0,5), half of Qпер = 4·Qпор.
        const double q_naib = Number(g.Cell(c, 2).text), q_per = Number(g.Cell(c, 4).text);
        // Worked example: 2·Qпор/(1,5 − 0,5) = 2·Qпор, and with Qпер = 4·Qпор that is Qпер/2. The
        // tolerance is 0,5 % of Qпер.
        EXPECT_NEAR(Number(g.Cell(c, 6).text), q_per / 2, q_per * 0.005) << c;
        EXPECT_GT(q_naib, 30 * q_per) << c;
    }
    // Columns 2 and 3 share the temperature of 10 °C, and 0,6 MPa is twice 0,3 MPa.
    EXPECT_NEAR(Number(g.Cell(3, 2).text) / Number(g.Cell(2, 2).text), 2.0, 0.01);
    ASSERT_EQ(f.RichEdit_Results.lines.size(), 4u);
    EXPECT_EQ(f.RichEdit_Results.lines[1], "эксплуатации при СУ:");
    // The range at the lower pressure: the larger Qδ and the smaller Qнаиб of the two temperatures.
    EXPECT_EQ(f.RichEdit_Results.lines[2], "при Pmin.  Q= " + g.Cell(2, 6).text + " - " + g.Cell(4, 2).text + " м3/ч");
}

TEST(RangeTables, RangeCheckOfTheAcousticMeterShowsThresholdsAndTheSpeed) {
    test::SeparatorGuard comma(',');
    ScenarioSession s;
    Execute(s, Scenario("Проверка диапазонов", "ВЕЛТОР-Сонар", "Полнопроходная", "воздух",
                   "RadioButton_RU = 1\nCheckBox_Speed = 1\nEdit_Setting = 2\n"));
    const MainForm& f = s.form;
    ASSERT_TRUE(f.ZTableQ2.visible);
    ASSERT_TRUE(f.ZTableQ3.visible);
    EXPECT_TRUE(f.Label_ErrorQpor.visible);
    // The threshold table's error row holds "X" for every corner, not a number.
    EXPECT_EQ(RowTexts(f.ZTableQ3, 1), (Texts{"", "δ, %", "X", "X", "X", "X"}));
    const Grid& g = f.ZTableQ2;
    EXPECT_EQ(RowTexts(g, 5), (Texts{"", "δ, %", "2", "2", "2", "2"}));
    for (int c = 2; c < 6; ++c) {
        // In each corner, the threshold must be below Qпер and Qпер below Qнаиб.
        EXPECT_LT(Number(f.ZTableQ3.Cell(c, 0).text), Number(g.Cell(c, 4).text)) << c;
        EXPECT_LT(Number(g.Cell(c, 4).text), Number(g.Cell(c, 2).text)) << c;
    }
    ASSERT_EQ(f.RichEdit_Results.lines.size(), 4u);
    EXPECT_EQ(f.RichEdit_Results.lines[1], "эксплуатации при РУ:");
    const std::string& range = f.RichEdit_Results.lines[2];
    // The range line has the form "Q= a - b unit". q1 lies between "Q= " and the dash, and q2
    // between the dash and the last space.
    ASSERT_EQ(range.rfind("Q= ", 0), 0u);
    const auto dash = range.find(" - ");
    const double q1 = Number(range.substr(3, dash - 3));
    const double q2 = Number(range.substr(dash + 3, range.rfind(' ') - dash - 3));
    // DN 100: A = 0,00785 m².
    const double area = 0.1 * 0.1 * 3.14 * 0.25;
    // The speed is W = Q/(A·3600) m/s, with the lower value given to two decimals and the upper to
    // one. For example, 100 m3/h gives 100/28,26, about 3,54 m/s.
    EXPECT_EQ(f.RichEdit_Results.lines[3], "Скорость потока W= " + FormatFixed(q1 / (area * 3600), 2) + " - " +
                                               FormatFixed(q2 / (area * 3600), 1) + " м/с");
}

TEST(RangeTables, T20MetrologicalCalculationShowsTheRangeTable) {
    test::SeparatorGuard comma(',');
    ScenarioSession s;
    Execute(s, Scenario("Метрологический расчет", "ВЕЛТОР-Т20", "Полнопроходной - ППС", "Воздух", "Edit_Setting = 1,5\n"));
    const MainForm& f = s.form;
    EXPECT_FALSE(f.ZTableQ.visible);
    EXPECT_TRUE(f.ZTableQ2.visible);
    EXPECT_FALSE(f.ZTableQ3.visible);
    EXPECT_FALSE(f.Label_TableName3.visible);
    // For this family the δ row of ZTableQ2 is 1 at every corner, at working conditions.
    EXPECT_EQ(RowTexts(f.ZTableQ2, 3), (Texts{"", "δ, %", "1", "1", "1", "1"}));   // Т20 at РУ
    EXPECT_EQ(f.RichEdit_Results.lines[1], "эксплуатации при РУ:");
}

TEST(RangeTables, WorkingFlowsForTheExternalProgramMatchTheWorkingConditionTable) {
    test::SeparatorGuard comma(',');
    ScenarioSession ext;
    Execute(ext, Scenario("Для Флоукалка-СП", "ВЕЛТОР-ВХ7", "Полнопроходной - ППС", "Воздух",
                     "ComboBox_ISO_Err = 1.5\nEdit_TsredyOt = 20\nEdit_TsredyDo = 20\n"));
    ScenarioSession working;
    Execute(working, Scenario("Метрологический расчет", "ВЕЛТОР-ВХ7", "Полнопроходной - ППС", "Воздух",
                         "RadioButton_RU = 1\nEdit_Setting = 1,5\n"));
    const Grid& g = ext.form.ZTableQ;
    const Grid& w = working.form.ZTableQ;
    for (int c = 2; c < 6; ++c) {
        const std::string& q = g.Cell(c, 2).text;
        ASSERT_GE(q.size(), 2u);
        EXPECT_EQ(q[q.size() - 2], ',') << q;   // exactly one decimal
        // Standard-condition flows converted back with K of their corner give the working flows to
        // within the rounding of the standard-condition figures.
        EXPECT_NEAR(Number(q), Number(w.Cell(c, 2).text), Number(w.Cell(c, 2).text) * 0.002) << c;
        // In each corner of the external table, Qδ is below Qпер and Qпер is below Qнаиб.
        EXPECT_LT(Number(g.Cell(c, 6).text), Number(g.Cell(c, 4).text)) << c;
        EXPECT_LT(Number(g.Cell(c, 4).text), Number(q)) << c;
    }
    // The external calculation's heading line starts with a space and has no conditions suffix.
    EXPECT_EQ(ext.form.RichEdit_Results.lines[1], " эксплуатации");
    EXPECT_EQ(ext.form.RichEdit_Results.lines.size(), 4u);
}

}  // namespace
}  // namespace veltor::cli

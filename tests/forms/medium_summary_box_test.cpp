// The medium summary box of the transit-time meters at the working point.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "../core/separator_guard.h"
#include "form_fixture.h"
#include "calc/calculate.h"
#include "forms/calculate.h"
#include "medium/gost30319_2.h"
#include "medium/gost30319_3.h"

namespace veltor::test {
namespace {

class MediumSummaryBox : public FormTest {
protected:
    // "Расчет погрешности" for ВЕЛТОР-Сонар "Полнопроходная" DN100 at 0,5 MPa and 20 °C, with the
    // medium summary asked for; gives the text of the summary box, or "" when none was shown.
    std::string Calculate(const std::string& medium, bool asked = true) {
        SeparatorGuard comma(',');
        Type(ErrorAtFlowCalc);
        Configure("ВЕЛТОР-Сонар", "Полнопроходная");
        Pick("ComboBox_Environment", medium);
        Pick("ComboBox_Dy", "100");
        EXPECT_TRUE(TypeText(form, prompter, "Edit_Pabs", "0,5"));
        EXPECT_TRUE(TypeText(form, prompter, "Edit_T", "20"));
        EXPECT_TRUE(TypeText(form, prompter, "Edit_Setting", "100"));
        // The summary is a switch of the request: the window does not show its box.
        CalculationRequest req = ReadRequest(form);
        req.show_medium_summary = asked;
        EXPECT_TRUE(AskGasData(form, prompter, req));
        PrompterMessageSink sink(prompter);
        const CalculationResult result = ::veltor::Calculate(req, form.ctx, sink);
        EXPECT_TRUE(result.completed);
        std::string text;
        int boxes = 0;
        for (const auto& r : prompter.Transcript()) {
            if (r.caption != "Параметры среды.") continue;
            EXPECT_EQ(r.icon, Icon::kInformation);
            text = r.text;
            ++boxes;
        }
        EXPECT_LE(boxes, 1);
        return text;
    }
};

TEST_F(MediumSummaryBox, TabulatedMediumShowsZerosBesidesKAndViscosity) {
    const std::string text = Calculate("воздух");
    EXPECT_EQ(text.rfind("сумма компонентов газа: 0,000\n\rкоэффициент сжимаемости: 0,99", 0), 0u) << text;
    EXPECT_NE(text.find("\n\rплотность: 0,0000000 кг/м3\n\rпоказатель адиабаты: 0,0000000\n\r"), std::string::npos) << text;
    EXPECT_NE(text.find("вязкости: 18,"), std::string::npos) << text;   // about 18.3 µPa s
    EXPECT_NE(text.find("скорость звука: 0,0000000"), std::string::npos) << text;
}

TEST_F(MediumSummaryBox, NaturalGasByDensityShowsTheFullRoutine) {
    prompter.QueueGasDensityDialog({{}, true});   // the standard values 0.6833, 0.12, 1.01
    const std::string text = Calculate("газ природный, Метод расчета ГОСТ 30319.2-2015");
    const MediumState s = Gerg91State(0.5f, 293.15f, 0.6833f, 1.01f, 0.12f);
    SeparatorGuard comma(',');
    EXPECT_NE(text.find("коэффициент сжимаемости: " + FormatFixed(s.k_ratio, 7)), std::string::npos) << text;
    EXPECT_NE(text.find("плотность: " + FormatFixed(s.rho, 7) + " кг/м3"), std::string::npos) << text;
    EXPECT_NE(text.find("скорость звука: " + FormatFixed(s.sound_speed, 7)), std::string::npos) << text;
}

TEST_F(MediumSummaryBox, NaturalGasByCompositionShowsZAtThePoint) {
    prompter.QueueCompositionDialog({{{"EditG1", "95"}, {"EditG2", "3"}, {"EditG4", "2"}}, true});
    const std::string text = Calculate("газ природный, Метод расчета ГОСТ 30319.3-2015");
    // The compressibility factor Z at the point (about 0.990), not the ratio to standard conditions
    // (about 0.992).
    std::array<float, 24> g{};
    g[0] = 2.0f;    // N2
    g[3] = 95.0f;   // methane
    g[4] = 3.0f;    // ethane
    const MediumState s = Gost30319_3State(g, 500.0f, 293.15f, 2);
    SeparatorGuard comma(',');
    EXPECT_NE(text.find("сумма компонентов газа: 100,000"), std::string::npos) << text;
    EXPECT_NE(text.find("коэффициент сжимаемости: " + FormatFixed(s.k_ratio, 7)), std::string::npos) << text;
    EXPECT_LT(s.k_ratio, 0.991);
}

TEST_F(MediumSummaryBox, NoBoxUnlessAsked) { EXPECT_EQ(Calculate("воздух", false), ""); }

TEST_F(MediumSummaryBox, TheHiddenSwitchOfTheWindowShowsNothing) {
    SeparatorGuard comma(',');
    Type(ErrorAtFlowCalc);
    Configure("ВЕЛТОР-Сонар", "Полнопроходная");
    Pick("ComboBox_Environment", "воздух");
    Pick("ComboBox_Dy", "100");
    for (auto [edit, text] : {std::pair{"Edit_Pabs", "0,5"}, {"Edit_T", "20"}, {"Edit_Setting", "100"}})
        ASSERT_TRUE(TypeText(form, prompter, edit, text));
    form.CB_GAZStract.checked = true;   // not on the window: a control the user cannot see decides nothing
    Button_CalculateClick(form, prompter);
    for (const auto& r : prompter.Transcript()) EXPECT_NE(r.caption, "Параметры среды.");
    EXPECT_EQ(form.RichEdit_Results.lines.back().rfind("Погрешность измерения:", 0), 0u);
}

}  // namespace
}  // namespace veltor::test

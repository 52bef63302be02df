// Copying a results view and the validation of device selection on the window.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../core/separator_guard.h"
#include "form_fixture.h"
#include "forms/calculate.h"
#include "forms/result_views.h"

namespace veltor::test {
namespace {

// Only a right click prompts, with "Копировать?", and only an OK answer gives back the view's
// text: its lines are joined with "\n", and a "\r" inside a line also becomes "\n". A left click
// returns nullopt without asking, which is why the transcript is still empty after it.
TEST_F(FormTest, CopyPromptGivesTheWholeTextOnOk) {
    form.RichEdit_Results.lines = {"Результаты расчета:", "Данная погрешность соответствует расходу\rот: 1 до 2"};
    form.ResultChoice.lines = {"Результаты:", "ВЕЛТОР-Сонар"};
    EXPECT_EQ(RichEdit_ResultsMouseActivate(form, prompter, MouseButton::kLeft), std::nullopt);
    EXPECT_TRUE(prompter.Transcript().empty());

    // Each answer is queued before the click that consumes it, one answer per prompt, so the three
    // right clicks leave exactly three records.
    prompter.QueueAnswer(Answer::kOk);
    EXPECT_EQ(RichEdit_ResultsMouseActivate(form, prompter, MouseButton::kRight),
              "Результаты расчета:\nДанная погрешность соответствует расходу\nот: 1 до 2");
    prompter.QueueAnswer(Answer::kCancel);
    EXPECT_EQ(ResultChoiceMouseActivate(form, prompter, MouseButton::kRight), std::nullopt);
    prompter.QueueAnswer(Answer::kOk);
    EXPECT_EQ(ResultChoiceMouseActivate(form, prompter, MouseButton::kRight), "Результаты:\nВЕЛТОР-Сонар");
    ASSERT_EQ(prompter.Transcript().size(), 3u);
    for (const PromptRecord& r : prompter.Transcript()) EXPECT_EQ(r.text, "Копировать?");
}

// Device selection of air over 0,2..0,4 MPa and 10..20 °C with the bound flows 100..200 and
// 30000..150000 m3/h: for the natural-gas measurement the decree limit of these flows is 1,5 %.
class ValidateSelectionTest : public FormTest {
protected:
    // The guard is a member, so the comma separator holds from fixture construction, before SetUp
    // runs, until the fixture is destroyed.
    SeparatorGuard comma{','};

    void SetUp() override {
        FormTest::SetUp();
        Type(SelectDevice);
        Pick("ComboBox_Environment", "воздух");
        // The measurement kind is chosen by index; -1 means none is chosen, which
        // StopsAtTheFirstMissingInput relies on.
        form.ApplicationType.item_index = 2;
        // Edit_Setting is typed with a point, "1.5"; the first calculation checks that the window
        // rewrites it with the comma as "1,5".
        for (auto [edit, text] : {std::pair{"Edit_Pabs", "0,2"}, {"Edit_Pabs_do", "0,4"}, {"Edit_T", "10"},
                                  {"Edit_T_do", "20"}, {"EditPminOt", "100"}, {"EditPminDo", "200"},
                                  {"EditPmaxOt", "30000"}, {"EditPmaxDo", "150000"}, {"Edit_Setting", "1.5"}})
            ASSERT_TRUE(TypeText(form, prompter, edit, text)) << edit;
        // Checked here only so the test can see that a calculation clears it.
        form.CB_Tolerance.checked = true;
        // Prompts raised while typing are dropped, so each test sees only the prompts of its own
        // click.
        prompter.ClearTranscript();
    }
};

const char* const kRegulatoryQuestion =
    "Введенная погрешность не соответствует \"Постановлению правительства Российской Федерации от 16 ноября 2020г. "
    "№ 1847\". Изменить значение погрешности?";

TEST_F(ValidateSelectionTest, AsksOnlyWhenTheErrorDiffersFromTheRegulatoryLimit) {
    const auto asked_regulatory = [&] {
        for (const PromptRecord& r : prompter.Transcript())
            if (r.kind == PromptRecord::Kind::kAsk && r.text == kRegulatoryQuestion) return true;
        return false;
    };
    // Answers a possible nearest-fit question; at 1,5 % the regulatory question must not be asked
    // at all.
    prompter.QueueAnswer(Answer::kNo);   // the nearest fit, should nothing fit
    Click(form, prompter, "Button_Calculate");
    EXPECT_FALSE(asked_regulatory());
    EXPECT_EQ(form.Edit_Setting.text, "1,5") << "normalised";
    EXPECT_FALSE(form.CB_Tolerance.checked);

    // With 1,0 % the regulatory question comes first: "No" keeps "1,0", while "Yes" replaces it
    // with the limit written as "1,50".
    for (const Answer answer : {Answer::kNo, Answer::kYes}) {
        prompter.ClearTranscript();
        form.Edit_Setting.text = "1.0";
        prompter.QueueAnswer(answer);
        // The second queued answer covers the nearest-fit question that may follow the regulatory
        // one.
        prompter.QueueAnswer(Answer::kNo);
        Click(form, prompter, "Button_Calculate");
        ASSERT_FALSE(prompter.Transcript().empty());
        const PromptRecord asked{PromptRecord::Kind::kAsk, "Подтверждение", kRegulatoryQuestion, Icon::kQuestion};
        EXPECT_EQ(prompter.Transcript()[0], asked);
        EXPECT_EQ(form.Edit_Setting.text, answer == Answer::kYes ? "1,50" : "1,0");
    }
}

// Each case spoils one input of an otherwise valid window and expects a single message and no
// candidate devices.
TEST_F(ValidateSelectionTest, StopsAtTheFirstMissingInput) {
    struct Case {
        const char* what;
        void (*spoil)(MainForm&);
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no medium", [](MainForm& f) { f.ComboBox_Environment.Select(-1); }, "Не указаны данные прибора! "},
        {"no measurement kind", [](MainForm& f) { f.ApplicationType.item_index = -1; }, "Не выбран вид измерения! "},
        {"bound flow unreadable", [](MainForm& f) { f.EditPmaxDo.text = "x"; },
         "Необходимо корректно указать значения параметров! "},
        {"error unreadable", [](MainForm& f) { f.Edit_Setting.text = "1.5x"; },
         "Необходимо корректно указать значения параметров! "},
    };
    for (const Case& c : cases) {
        // SetUp is run again so each case starts from the valid inputs and differs from them in
        // one place only.
        SetUp();
        c.spoil(form);
        Click(form, prompter, "Button_Calculate");
        ASSERT_EQ(prompter.Transcript().size(), 1u) << c.what;
        EXPECT_EQ(prompter.Transcript()[0].text, c.message) << c.what;
        EXPECT_TRUE(form.Candidates.empty()) << c.what;
    }
    // After the loop, the last case, the unreadable error, is the one still on the window, so its
    // field is checked for the red mark.
    EXPECT_TRUE(form.Edit_Setting.invalid()) << "the unreadable error is painted red";
}

}  // namespace
}  // namespace veltor::test

/*
 * Drives the gas density and gas composition dialogs through real Qt widgets. The tests check each
 * dialog's title, which controls show for the chosen method, how a refused value is marked red and
 * reported, and how accepting or cancelling closes the dialog with the matching result. Each test
 * fills a form struct, runs FormCreate on it for a screen size, then builds the dialog over that
 * form and the fixture's scripted prompter, so typed text lands in the form's fields and every
 * message lands in a transcript. One test opens the density dialog modally through the desktop
 * prompter; the last test checks FormulaMarkup on its own.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "../core/separator_guard.h"
#include "forms/scripted_prompter.h"
#include "gui/composition_dialog.h"
#include "gui/gas_density_dialog.h"
#include "gui/qt_prompter.h"

namespace veltor::test {
namespace {

class GasDialogsGuiTest : public ::testing::Test {
protected:
    // Creates one QApplication for the whole suite unless one already exists. argc and argv are
    // static because QApplication keeps referring to them for as long as it lives.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "gui_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
    // Looks up a child by object name. A missing child is recorded as a non-fatal failure tagged
    // with its name and yields null, so a caller that dereferences the result at once crashes
    // rather than stops cleanly.
    template <class W>
    static W* Find(QWidget& dialog, const char* name) {
        auto* w = dialog.findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void Type(QWidget& dialog, const char* edit, const QString& text) {
        auto* e = Find<QLineEdit>(dialog, edit);
        ASSERT_NE(e, nullptr);
        // Selecting everything first makes the typed text replace the whole field instead of being
        // inserted at the cursor.
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    // Pins the decimal separator to '.', which the density test relies on when it expects the
    // typed "0,75" to read back as "0.75".
    SeparatorGuard separator{'.'};
    // Records the messages a dialog raises instead of showing boxes, so a test can count them and
    // read their text through Transcript().
    ScriptedPrompter prompter;
};

TEST_F(GasDialogsGuiTest, DensityDialogTypesRefusesAndAccepts) {
    GasDensityForm form;
    // With this method chosen, Button1 starts hidden; clicking RadioButton2 below makes it appear.
    form.gost30319_2_selected = true;
    FormCreate(form, 1920, 1080);
    GasDensityDialog dialog(form, &prompter);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Параметры газа"));
    EXPECT_EQ(Find<QLabel>(dialog, "Label29")->text(), QStringLiteral("ρ  ="));
    EXPECT_FALSE(Find<QPushButton>(dialog, "Button1")->isVisible());
    // Every control the form declares must have a widget carrying the same object name in the
    // dialog.
    form.ForEachControl([&](std::string_view name, auto&) {
        EXPECT_NE(dialog.findChild<QWidget*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))),
                  nullptr)
            << name;
    });

    QTest::mouseClick(Find<QRadioButton>(dialog, "RadioButton2"), Qt::LeftButton);
    EXPECT_TRUE(Find<QPushButton>(dialog, "Button1")->isVisible());
    Type(dialog, "Edit1", QStringLiteral("0,75"));
    Type(dialog, "Edit2", QStringLiteral("25"));
    Type(dialog, "Edit3", QStringLiteral("1"));
    // The typed text reaches the form field directly, before any button is pressed.
    EXPECT_EQ(form.Edit2.text, "25");

    // A nitrogen share of 25 lies outside 0 % to 20 %. The dialog therefore stays open, raises
    // exactly one message and paints Edit2 red.
    QTest::mouseClick(Find<QPushButton>(dialog, "BitBtn1"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(prompter.Transcript().size(), 1u);
    EXPECT_EQ(prompter.Transcript()[0].text,
              "В соответствии с ГОСТ 30319.2 количество азота\r\n должно удовлетворять диапазону от 0% до 20%");
    EXPECT_EQ(Find<QLineEdit>(dialog, "Edit2")->palette().color(QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(Find<QLineEdit>(dialog, "Edit1")->text(), QStringLiteral("0.75"));

    // At 2 the value is in range, so the same press accepts and closes the dialog without a second
    // message.
    Type(dialog, "Edit2", QStringLiteral("2"));
    QTest::mouseClick(Find<QPushButton>(dialog, "BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(prompter.Transcript().size(), 1u);
}

TEST_F(GasDialogsGuiTest, CompositionDialogShowsTheLayoutOfTheMethod) {
    CompositionForm form;
    // Medium code 5 picks a layout in which EditG7 and RadioButton2 are hidden and RadioButton3 is
    // preselected.
    form.medium_code = 5;
    FormCreate(form, 1920, 1080);
    CompositionDialog dialog(form, &prompter);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Компонентный состав газа"));
    EXPECT_FALSE(Find<QLineEdit>(dialog, "EditG7")->isVisible());
    EXPECT_FALSE(Find<QRadioButton>(dialog, "RadioButton2")->isVisible());
    EXPECT_TRUE(Find<QRadioButton>(dialog, "RadioButton3")->isChecked());
    EXPECT_EQ(Find<QLabel>(dialog, "NameG6")->text(), QStringLiteral("Водород (H<sub>2</sub>)"));

    // A content of 100 in EditG1 is refused: the dialog stays open and the field turns red.
    Type(dialog, "EditG1", QStringLiteral("100"));
    QTest::mouseClick(Find<QPushButton>(dialog, "BitBtn1"), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Find<QLineEdit>(dialog, "EditG1")->palette().color(QPalette::Base), QColor(255, 0, 0));
    // Retyping the field clears its red mark at once, without pressing Apply.
    Type(dialog, "EditG1", QStringLiteral("95"));
    EXPECT_NE(Find<QLineEdit>(dialog, "EditG1")->palette().color(QPalette::Base), QColor(255, 0, 0));
    Type(dialog, "EditG4", QStringLiteral("5"));
    QTest::mouseClick(Find<QPushButton>(dialog, "BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.EditG4.text, "5");
}

TEST_F(GasDialogsGuiTest, DesktopPrompterOpensTheModalDialog) {
    GasDensityForm form;
    form.Edit1.text = "0.6833";
    form.Edit2.text = "0.12";
    form.Edit3.text = "1.01";
    QString seen;
    // ShowGasDensityDialog blocks in the modal loop, so this zero-delay timer only fires once that
    // loop runs. It records which widget is modal and presses its Apply button.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        seen = modal->objectName();
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    });
    // Never hang the run: a dialog still open after a while is closed (and the result is false).
    QTimer guard;
    guard.setSingleShot(true);
    // If the dialog is still open after five seconds, it is closed so the blocking call returns.
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    guard.start(5000);
    QtPrompter desktop;
    // The preset values are accepted, so the call returns true, and the form is marked as created
    // by the time it returns.
    EXPECT_TRUE(desktop.ShowGasDensityDialog(form));
    EXPECT_EQ(seen, QStringLiteral("TForm2"));
    EXPECT_TRUE(form.created);
}

// "Отмена" of both dialogs closes them as cancelled, whatever was typed.
TEST_F(GasDialogsGuiTest, CancelClosesEitherDialogAsCancelled) {
    GasDensityForm density;
    FormCreate(density, 1920, 1080);
    GasDensityDialog density_dialog(density, &prompter);
    CompositionForm composition;
    FormCreate(composition, 1920, 1080);
    CompositionDialog composition_dialog(composition, &prompter);
    // Both dialogs go through the same steps: show, find the Cancel button, click it, expect
    // Rejected and hidden.
    for (QDialog* dialog : {static_cast<QDialog*>(&density_dialog), static_cast<QDialog*>(&composition_dialog)}) {
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        auto* cancel = Find<QPushButton>(*dialog, "Cancel");
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("Отмена"));
        EXPECT_TRUE(cancel->isVisible());
        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_FALSE(dialog->isVisible());
    }
}

// On a screen shorter than the composition dialog (1920×1080 at twice the scale leaves about 540
// pixels) the dialog fits and its sheet scrolls to "Применить значения".
TEST_F(GasDialogsGuiTest, CompositionDialogFitsASmallScreenAndScrolls) {
    CompositionForm form;
    // The form is laid out for a 960×400 screen, and FitInto then limits the dialog to that size
    // before it is shown.
    FormCreate(form, 960, 400);
    CompositionDialog dialog(form, &prompter);
    dialog.FitInto(QSize(960, 400));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_LE(dialog.height(), 400);
    auto* scroll = dialog.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    QWidget* apply = Find<QPushButton>(dialog, "BitBtn1");
    // After scrolling to the Apply button, the button's whole rectangle, mapped into viewport
    // coordinates, must lie inside the viewport.
    scroll->ensureWidgetVisible(apply);
    EXPECT_TRUE(scroll->viewport()->rect().contains(QRect(apply->mapTo(scroll->viewport(), QPoint(0, 0)), apply->size())));
}

TEST(FormulaMarkup, AtomCountsAreSubscriptsAndNothingElseIs) {
    // A digit directly after a letter becomes a subscript. The "-4" after a hyphen, names without
    // digits and a leading space all stay as given.
    const std::pair<const char*, const char*> cases[] = {
        {"Метан (CH4)", "Метан (CH<sub>4</sub>)"},
        {" н-Октан (н-C8H18)", " н-Октан (н-C<sub>8</sub>H<sub>18</sub>)"},
        {"Водород (H2)", "Водород (H<sub>2</sub>)"},
        {"Гелий (Не-4)", "Гелий (Не-4)"},
        {"Газ", "Газ"},
        {"Водяной пар", "Водяной пар"},
    };
    for (const auto& [plain, rich] : cases) EXPECT_EQ(FormulaMarkup(QString::fromUtf8(plain)), QString::fromUtf8(rich)) << plain;
}

}  // namespace
}  // namespace veltor::test

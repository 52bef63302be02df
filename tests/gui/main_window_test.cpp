/*
 * Exercises the main calculation window end to end: its drawn geometry, how it grows or scrolls on
 * small screens, the combo-box cascade that shows and hides inputs, calculating through Enter or
 * the button, and the chart's axis break and user point. It also covers the File menu, the batch
 * run, and the desktop prompter's message boxes, report notice, device comparison dialog and
 * long-text window. The fixture builds the window for a 1920×1080 screen with a scripted prompter,
 * so messages land in a transcript. Tests that need real boxes use a QtPrompter and catch them
 * with a delayed single-shot timer, because the call under test blocks in the box's own event
 * loop. ThreeDevices, kRequired and OnComparison feed and drive the comparison tests.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QChart>
#include <QChartView>
#include <functional>
#include <QKeySequence>
#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QPushButton>
#include <QMessageBox>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "../core/separator_guard.h"
#include "../core/temp_folder.h"
#include "forms/about.h"
#include "forms/scripted_prompter.h"
#include "core/number_text.h"
#include "gui/chart_view.h"
#include "gui/comparison_dialog.h"
#include "gui/main_window.h"
#include "gui/qt_prompter.h"

namespace veltor::test {
namespace {

class MainWindowTest : public ::testing::Test {
protected:
    // Creates one QApplication for the suite unless one exists. The arguments are static because
    // QApplication keeps referring to them while it lives.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "gui_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
    // The prompter is set before Create, so anything the window reports from then on goes to the
    // transcript. Waiting for exposure makes the geometry final before a test measures it.
    void SetUp() override {
        window.SetPrompter(&prompter);
        window.Create(1920, 1080);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Looks up a window child by object name. A missing one is a non-fatal failure tagged with its
    // name, and the result is then null.
    template <class W>
    W* Widget(const char* name) {
        auto* w = window.findChild<W*>(QString::fromUtf8(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // setCurrentIndex alone does not emit activated, which Qt sends only for user picks. Emitting
    // it by hand runs the window's handlers as a real choice would. An item the box lacks stops
    // the test.
    void Choose(const char* combo, const QString& text) {
        auto* box = Widget<QComboBox>(combo);
        ASSERT_NE(box, nullptr);
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << combo;
        box->setCurrentIndex(index);
        emit box->activated(index);   // what the box sends when the user picks the item
    }

    ScriptedPrompter prompter;
    MainWindow window;
};

TEST_F(MainWindowTest, OpensAtItsDrawnSizeAndGivesExtraRoomToTheResults) {
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("Велтор-ПК. Расчет погрешности. V1.0.0.0 от ")));
    // The title shown must be the caption the form model holds.
    EXPECT_EQ(window.windowTitle().toStdString(), window.Form().Caption);
    // The client area of the drawing, under the menu bar, with nothing to scroll.
    const QWidget* client = window.findChild<QWidget*>(QStringLiteral("ClientArea"));
    const QWidget* menu = window.findChild<QWidget*>(QStringLiteral("MenuBar"));
    ASSERT_NE(client, nullptr);
    ASSERT_NE(menu, nullptr);
    // At 1920×1080 the client area has exactly its drawn size of 1029×625, placed directly under
    // the menu bar.
    EXPECT_EQ(client->size(), QSize(1029, 625));
    EXPECT_EQ(client->y(), menu->height());
    auto* inputs = Widget<QScrollArea>("InputsScroll");
    auto* results = Widget<QScrollArea>("ResultsScroll");
    ASSERT_TRUE(inputs && results);
    EXPECT_FALSE(inputs->verticalScrollBar()->isVisible());
    EXPECT_FALSE(results->verticalScrollBar()->isVisible());
    // Every control at its drawn place in the client area.
    const auto in_client = [&](const char* name) {
        QWidget* w = Widget<QWidget>(name);
        return QRect(w->mapTo(client, QPoint(0, 0)), w->size());
    };
    // Each rectangle is the widget's position mapped into client coordinates plus its size,
    // compared with the drawn layout.
    EXPECT_EQ(in_client("Button_Calculate"), QRect(350, 590, 90, 28));
    EXPECT_EQ(in_client("ChartError"), QRect(450, 6, 571, 326));
    EXPECT_EQ(in_client("RichEdit_Legend"), QRect(822, 360, 199, 258));

    // A larger window: the inputs stay as drawn, the chart and the texts take the room.
    window.resize(1029 + 400, 625 + menu->height() + 300);
    QCoreApplication::processEvents();
    EXPECT_EQ(in_client("Button_Calculate"), QRect(350, 590, 90, 28));
    const QRect chart = in_client("ChartError");
    // Of the 400 extra pixels, more than 300 go to the chart's width. The calculate button keeps
    // its drawn place.
    EXPECT_GT(chart.width(), 571 + 300);
    EXPECT_GT(chart.height(), 326 + 100);
    const QRect text = in_client("RichEdit_Results");
    EXPECT_GT(text.height(), 258 + 100);
    // The results text sits below the chart, and the legend's right edge stays inside the client
    // area.
    EXPECT_GT(text.top(), chart.bottom());
    EXPECT_LE(in_client("RichEdit_Legend").right(), client->width());
}

// A 1920×1080 screen at twice the scale, or 1366×768 at 125 %, leaves about 960×540 or 1093×614
// for the window: it fits, and every input, "Рассчитать" among them, can be scrolled to.
TEST_F(MainWindowTest, OnASmallScreenTheWindowFitsAndItsPanesScroll) {
    // Create is called again on the same window for each screen size.
    for (const QSize screen : {QSize(960, 540), QSize(1093, 614)}) {
        window.Create(screen.width(), screen.height());
        QCoreApplication::processEvents();
        EXPECT_LE(window.width(), screen.width());
        EXPECT_LE(window.height(), screen.height());
        // The minimum size must also fit; otherwise the window could not be made as small as the
        // screen.
        EXPECT_LE(window.minimumWidth(), screen.width());
        EXPECT_LE(window.minimumHeight(), screen.height());
        auto* inputs = Widget<QScrollArea>("InputsScroll");
        auto* results = Widget<QScrollArea>("ResultsScroll");
        ASSERT_TRUE(inputs && results);
        EXPECT_TRUE(inputs->verticalScrollBar()->isVisible());
        // The results are never squeezed below their drawing: they scroll too.
        EXPECT_GE(Widget<QWidget>("ChartError")->width(), 571);
        EXPECT_GE(Widget<QWidget>("ZTableQ")->height(), 203);
        QWidget* press = Widget<QWidget>("Button_Calculate");
        // After scrolling the inputs to the calculate button, the button's whole rectangle must
        // lie inside the viewport.
        inputs->ensureWidgetVisible(press);
        const QRect seen(press->mapTo(inputs->viewport(), QPoint(0, 0)), press->size());
        EXPECT_TRUE(inputs->viewport()->rect().contains(seen)) << screen.width();
    }
}

TEST_F(MainWindowTest, EnterInAnInputFieldPressesCalculate) {
    MainForm& form = window.Form();
    // Drives the form model through its own functions rather than the widgets. Render then pushes
    // the resulting state into the widgets.
    SetCalculationType(form, window.Prompt(), ErrorAtFlowCalc);
    for (const char* item : {"ВЕЛТОР-ВХ7"}) {
        // Looks up the device's index in the form's item list by its text.
        const auto& items = form.ComboBox_DeviceType.items;
        SelectItem(form, window.Prompt(), "ComboBox_DeviceType",
                   static_cast<int>(std::find(items.begin(), items.end(), item) - items.begin()));
    }
    SelectItem(form, window.Prompt(), "ComboBox_DeviceModification", 0);
    SelectItem(form, window.Prompt(), "ComboBox_Environment", 2);   // "Воздух"
    SelectItem(form, window.Prompt(), "ComboBox_Dy", 2);
    TypeText(form, window.Prompt(), "Edit_Pabs", "0.5");
    TypeText(form, window.Prompt(), "Edit_T", "20");
    TypeText(form, window.Prompt(), "Edit_Setting", "500");
    window.Render();
    auto* setting = window.findChild<QLineEdit*>(QStringLiteral("Edit_Setting"));
    ASSERT_NE(setting, nullptr);
    setting->setFocus();
    // Return in the focused field triggers the calculation. Afterwards the results hold more than
    // one line and the first range has a positive Q наиб.
    QTest::keyClick(setting, Qt::Key_Return);
    EXPECT_GT(form.RichEdit_Results.lines.size(), 1u);
    EXPECT_GT(form.Device.ranges[0].q_naib().value, 0.0f);
}

// A copy that is not installed has its icon too: the one built into the program.
TEST_F(MainWindowTest, TheWindowShowsTheProgramsIcon) {
    EXPECT_FALSE(window.windowIcon().isNull());
    // The icon is checked both on the window and from ProgramIcon() directly, at 32×32.
    EXPECT_FALSE(ProgramIcon().pixmap(32, 32).isNull());
}

TEST(AboutText, NamesVersionMethodsAndLibraries) {
    const std::string text = AboutText({"1.2.3.4", "05.06.27"});
    for (const char* part : {"Версия 1.2.3.4 от 05.06.27", "ГОСТ 30319.2", "ГОСТ 30319.3", "ГСССД МР 135-07",
                             "ГСССД МР 118-05", "ВНИЦ СМВ", "Qt 6", "LGPL-3.0", "GPL-3.0", "libxlsxwriter", "libzip",
                             "nlohmann/json", "libcurl", "libsodium", "Expat"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
}

TEST_F(MainWindowTest, TheFileMenuOpensSavesAndQuits) {
    const auto* open = window.findChild<QAction*>(QStringLiteral("ActionOpenCalculation"));
    const auto* save = window.findChild<QAction*>(QStringLiteral("ActionSaveCalculation"));
    const auto* quit = window.findChild<QAction*>(QStringLiteral("ActionExit"));
    ASSERT_NE(open, nullptr);
    ASSERT_NE(save, nullptr);
    ASSERT_NE(quit, nullptr);
    // The ampersand marks each menu entry's keyboard mnemonic.
    EXPECT_EQ(open->text(), QStringLiteral("&Открыть расчет…"));
    EXPECT_EQ(save->text(), QStringLiteral("&Сохранить расчет…"));
    EXPECT_EQ(quit->text(), QStringLiteral("В&ыход"));
    EXPECT_NE(window.findChild<QAction*>(QStringLiteral("ActionAbout")), nullptr);
    EXPECT_EQ(open->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
}

// "Файл → Пакетный расчет…" runs the example table with its progress dialog and saves the results
// where the user chooses; the window stays usable and shows the summary.
TEST_F(MainWindowTest, TheBatchOfTheMenuRunsATableAndSavesItsResults) {
    auto* batch = window.findChild<QAction*>(QStringLiteral("ActionBatch"));
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->text(), QStringLiteral("&Пакетный расчет…"));
    const TempFolder dir;
    const auto output = dir.path() / "results.csv";
    // The queued paths answer, in order, the open dialog for the example table and the save dialog
    // for the results file.
    prompter.QueueOpenFile(std::string(VELTOR_EXAMPLES_DIR) + "/batch.csv");
    prompter.QueueSaveFile(output.string());
    batch->trigger();
    ASSERT_TRUE(std::filesystem::exists(output));
    // The last transcript record is an open request for the very file that was saved.
    const auto& said = prompter.Transcript().back();
    EXPECT_EQ(said.kind, PromptRecord::Kind::kOpen);
    EXPECT_EQ(said.text, output.string());
    bool summary = false;
    // rfind with position 0 is a prefix test. The summary must read "9 расчетов, 3 с ошибками, "
    // followed by anything, under the caption "Пакетный расчет".
    for (const auto& r : prompter.Transcript())
        summary |= r.kind == PromptRecord::Kind::kMessage && r.caption == "Пакетный расчет" &&
                   r.text.rfind("9 расчетов, 3 с ошибками, ", 0) == 0;
    EXPECT_TRUE(summary);
    // The window is enabled again once the batch has finished.
    EXPECT_TRUE(window.isEnabled());
}

// ВЕЛТОР-ВХ7 DN 100 on air at 0,5 MPa has Qнаиб = 6178 m³/h, far beyond the drawn part of the flow
// axis: the axis shows its break, ends at Qнаиб, and the user's 500 m³/h stands on the compressed
// part at the 1.00 % the results state.
TEST_F(MainWindowTest, TheChartMarksTheUsersPointAndTheBreakOfItsFlowAxis) {
    Choose("ComboBox_CalculationType", QStringLiteral("Расчет погрешности"));
    Choose("ComboBox_DeviceType", QStringLiteral("ВЕЛТОР-ВХ7"));
    Choose("ComboBox_DeviceModification", QStringLiteral("Полнопроходной - ППС"));
    Choose("ComboBox_Environment", QStringLiteral("Воздух"));
    Choose("ComboBox_Dy", QStringLiteral("100"));
    // The pressure is typed with whatever separator is current, so it reads as 0.5 in any locale.
    const QString point{QChar(DecimalSeparator())};
    for (const auto& [edit, text] : {std::pair{"Edit_Pabs", QStringLiteral("0") + point + QStringLiteral("5")},
                                     std::pair{"Edit_T", QStringLiteral("20")},
                                     std::pair{"Edit_Setting", QStringLiteral("500")}}) {
        auto* e = Widget<QLineEdit>(edit);
        e->selectAll();
        QTest::keyClicks(e, text);
    }
    QTest::mouseClick(Widget<QPushButton>("Button_Calculate"), Qt::LeftButton);
    auto* chart = Widget<ChartView>("ChartError");
    ASSERT_TRUE(chart);
    // On failure, the last line of the results is printed to show why nothing was plotted.
    ASSERT_FALSE(chart->ErrorPoints().isEmpty()) << window.Form().RichEdit_Results.lines.back();
    EXPECT_TRUE(chart->AxisBreakShown());
    const QStringList ticks = chart->FlowTicks();
    ASSERT_FALSE(ticks.isEmpty());
    EXPECT_EQ(ticks.back(), QStringLiteral("6178"));
    // Every other tick is a flow to scale, left of the break.
    const double break_at = window.Form().ChartError.x_break;
    // Ticks are parsed with the chart's own locale, so a comma separator does not break the
    // comparison.
    for (int i = 0; i + 1 < ticks.size(); ++i) EXPECT_LT(QLocale(chart->chart()->locale()).toDouble(ticks[i]), break_at);
    // Each flow named once.
    EXPECT_EQ(chart->Labels(), (QStringList{"A,B", "C", "D"}));
    const QList<QPointF> own = chart->CalculatedPoints();
    ASSERT_EQ(own.size(), 1);
    // The user's 500 m³/h lies between the break and the axis end, on the compressed part, at 1.00
    // % error.
    EXPECT_GT(own[0].x(), break_at);
    EXPECT_LT(own[0].x(), window.Form().ChartError.x_end);
    EXPECT_NEAR(own[0].y(), 1.0, 1e-6);
    // A changed input clears the chart, its break and its point with it.
    auto* pressure = Widget<QLineEdit>("Edit_Pabs");
    // Appending one character to the pressure counts as a changed input, which clears the chart.
    QTest::keyClicks(pressure, QStringLiteral("1"));
    EXPECT_TRUE(chart->ErrorPoints().isEmpty());
    EXPECT_TRUE(chart->CalculatedPoints().isEmpty());
    EXPECT_FALSE(chart->AxisBreakShown());
}

TEST_F(MainWindowTest, EveryControlHasItsWidget) {
    int controls = 0;
    // Counts every control the form declares. isHidden is used instead of isVisible because
    // isVisible is also false when a parent is hidden, whereas isHidden reflects only the widget's
    // own shown or hidden state.
    window.Form().ForEachControl([&](std::string_view name, const auto& control) {
        ++controls;
        const QString n = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        QWidget* w = window.findChild<QWidget*>(n);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_EQ(!w->isHidden(), control.visible) << name;
    });
    EXPECT_GT(controls, 0);
    // A few names picked from different kinds of control must exist whether or not they are
    // visible.
    for (const char* name : {"ComboBox_CalculationType", "Edit_SvoyDy", "AGB_SetDiap_UK", "HTMLabel_DimensionCalc_RU",
                             "RadioButton_05protsent", "ApplicationType", "ZTableQ3", "ChartError", "Edit21",
                             "Button_Calculate"})
        EXPECT_NE(window.findChild<QWidget*>(QString::fromUtf8(name)), nullptr) << name;
}

TEST_F(MainWindowTest, ChoosingADeviceRunsTheCascadeIntoTheWidgets) {
    // In range-check mode the ZTableQ2 table shows, with "Q наиб." in its third row.
    Choose("ComboBox_CalculationType", QStringLiteral("Проверка диапазонов"));
    EXPECT_TRUE(Widget<QTableWidget>("ZTableQ2")->isVisible());
    EXPECT_EQ(Widget<QTableWidget>("ZTableQ2")->item(2, 0)->text(), QStringLiteral("Q наиб."));
    Choose("ComboBox_DeviceType", QStringLiteral("ВЕЛТОР-Сонар"));
    Choose("ComboBox_DeviceModification", QStringLiteral("Врезная"));
    auto* dn = Widget<QComboBox>("ComboBox_Dy");
    // The sonar insertion model offers ten DN entries. Choosing "Другой" reveals the field for a
    // custom DN.
    EXPECT_EQ(dn->count(), 10);
    EXPECT_FALSE(Widget<QLineEdit>("Edit_SvoyDy")->isVisible());
    Choose("ComboBox_Dy", QStringLiteral("Другой"));
    EXPECT_TRUE(Widget<QLineEdit>("Edit_SvoyDy")->isVisible());
    // For this device the ComboBox_PEP box is fixed at "1" and disabled.
    EXPECT_EQ(Widget<QComboBox>("ComboBox_PEP")->currentText(), QStringLiteral("1"));
    EXPECT_FALSE(Widget<QComboBox>("ComboBox_PEP")->isEnabled());

    // A real click on the working-conditions button.
    auto* ru = Widget<QRadioButton>("RadioButton_RU");
    // Clicks 8 pixels in from the left at mid-height, where the round indicator is drawn, so the
    // press lands on the button itself.
    QTest::mouseClick(ru, Qt::LeftButton, {}, QPoint(8, ru->height() / 2));
    EXPECT_TRUE(ru->isChecked());
    EXPECT_FALSE(Widget<QRadioButton>("RadioButton_SU")->isChecked());
    EXPECT_EQ(Widget<QLabel>("Label_TableName_RU_SU")->text(), QStringLiteral("при рабочих условиях"));

    // Typing into a field marked red paints it back.
    window.Form().Edit_Pabs.colour = Colour::kRed;
    window.Render();
    auto* pabs = Widget<QLineEdit>("Edit_Pabs");
    EXPECT_EQ(pabs->palette().color(QPalette::Base), QColor(255, 0, 0));
    QTest::keyClicks(pabs, "0,5");
    EXPECT_EQ(window.Form().Edit_Pabs.text, "0,5");
    EXPECT_NE(pabs->palette().color(QPalette::Base), QColor(255, 0, 0));
}

TEST_F(MainWindowTest, T20MessageGoesThroughTheQtPrompter) {
    window.SetPrompter(nullptr);   // the real message boxes
    Choose("ComboBox_CalculationType", QStringLiteral("Расчет погрешности"));
    QString caption, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Choosing the T20 opens a modal box that blocks Choose. This 50 ms timer reads the visible
    // box's title, text and icon, then accepts it.
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                caption = box->windowTitle();
                text = box->text();
                icon = box->icon();
                box->accept();
            }
    });
    Choose("ComboBox_DeviceType", QStringLiteral("ВЕЛТОР-Т20"));
    EXPECT_EQ(caption, QStringLiteral("Внимание!"));
    EXPECT_EQ(text, QStringLiteral("Особенность прибора Т20: погрешность при СУ не нормирована."));
    EXPECT_EQ(icon, QMessageBox::Information);
    // After the notice, the standard-conditions button is hidden and working conditions stay
    // checked.
    EXPECT_FALSE(Widget<QRadioButton>("RadioButton_SU")->isVisible());
    EXPECT_TRUE(Widget<QRadioButton>("RadioButton_RU")->isChecked());
}

// The desktop's word after a report: the folder, every file, and the two ways to look at them.
TEST_F(MainWindowTest, AWrittenReportIsSaidWithItsFilesAndOpenButtons) {
    QtPrompter desktop;
    // With the window as parent, the boxes of this prompter open over the main window.
    desktop.SetParent(&window);
    QString text;
    QStringList buttons;
    // Records the report notice's text and every button label, then clicks Ok so ReportFinished
    // returns.
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                text = box->text();
                for (QAbstractButton* b : box->buttons()) buttons << b->text();
                box->button(QMessageBox::Ok)->click();
            }
    });
    // Two written files are passed, and the second list holds only the .docx. The notice must name
    // the folder and both files and offer both open buttons.
    desktop.ReportFinished({"/tmp/reports/calculation_7.docx", "/tmp/reports/calculation_7.veltor.json"},
                           {"/tmp/reports/calculation_7.docx"});
    EXPECT_TRUE(text.contains(QStringLiteral("/tmp/reports"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("calculation_7.docx")));
    EXPECT_TRUE(text.contains(QStringLiteral("calculation_7.veltor.json")));
    EXPECT_TRUE(buttons.contains(QStringLiteral("Открыть папку")));
    EXPECT_TRUE(buttons.contains(QStringLiteral("Открыть отчет")));
    // The related menu setting must be a checkable action.
    auto* setting = window.findChild<QAction*>(QStringLiteral("ActionOpenReports"));
    ASSERT_NE(setting, nullptr);
    EXPECT_TRUE(setting->isCheckable());
}

// The flow-range box: its "\n\r" breaks are single line breaks and its caption is not cut.
TEST_F(MainWindowTest, MessageBoxesBreakLinesOnceAndHoldTheirCaption) {
    QtPrompter desktop;
    desktop.SetParent(&window);
    QString text;
    int width = 0, caption = 0;
    QTimer::singleShot(50, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                text = box->text();
                width = box->width();
                caption = box->fontMetrics().horizontalAdvance(box->windowTitle());
                box->accept();
            }
    });
    // "\n\r", "\r\n" and a lone "\r" each become a single "\n", giving four lines.
    desktop.Message("Диапазоны измеряемых расходов!", "Q пор.= 3 м3/ч;\n\rQ наим.= 5 м3/ч;\r\nQ наиб.= 90 м3/ч;\rконец",
                    Icon::kInformation);
    EXPECT_EQ(text, QStringLiteral("Q пор.= 3 м3/ч;\nQ наим.= 5 м3/ч;\nQ наиб.= 90 м3/ч;\nконец"));
    // The box must be more than 100 pixels wider than its caption's text width.
    EXPECT_GT(width, caption + 100) << "room for the caption beside the title bar's buttons";
}

// Three fitting devices with their curves over 1 ... 3677 m3/h, compared against 100 ... 1000 and
// 150 ... 2000 m3/h at 1.2 %.
std::vector<CandidateFigures> ThreeDevices() {
    // All three devices get identical low and high figures; only their names and margins differ.
    std::vector<CandidateFigures> devices(3);
    const char* names[] = {"ВЕЛТОР-Сонар DN80", "ВЕЛТОР-Сонар DN200", "ВЕЛТОР-ВХ7 DN80"};
    const float margins[] = {83.7f, 8.7f, 9.6f};
    for (std::size_t i = 0; i < devices.size(); ++i) {
        devices[i].device = names[i];
        devices[i].margin_pct = margins[i];
        devices[i].low = {0.3f, 1.0f, 14.5f, 1837.0f, 1.0f, 1.0f, {{1.0f, 2.0f}, {14.5f, 1.0f}, {1837.0f, 1.0f}}};
        devices[i].high = {0.6f, 6.0f, 20.2f, 3677.0f, -1.0f, 1.0f, {{6.0f, 2.0f}, {20.2f, 1.0f}, {3677.0f, 1.0f}}};
    }
    return devices;
}
const ComparedFlows kRequired{{100.0, 1000.0, 150.0, 2000.0}, 1.2f, "м3/ч"};

// Runs `act` on the comparison dialog once it is shown.
void OnComparison(std::function<void(QDialog*, QTableWidget*)> act) {
    // act is copied into the timer's lambda because the std::function parameter is gone by the
    // time the timer fires.
    QTimer::singleShot(50, [act] {
        // Acts on each visible top-level dialog that contains a ComparisonTable.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                if (auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("ComparisonTable"))) act(dialog, table);
    });
}

// The comparison of fitting devices sorts by value: 9.6 % before 83.7 % and 8.7 %, not as text; a
// double click opens the device of the row clicked, whatever the order.
TEST_F(MainWindowTest, TheComparisonOfDevicesSortsByValueAndOpensTheDeviceDoubleClicked) {
    QtPrompter desktop;
    desktop.SetParent(&window);
    QStringList order, high_error_from;
    OnComparison([&](QDialog*, QTableWidget* table) {
        // Descending on the last column puts 83.7, 9.6 and 8.7 in that order. A text sort would
        // give 9.6, 83.7, 8.7.
        table->sortByColumn(table->columnCount() - 1, Qt::DescendingOrder);
        for (int r = 0; r < table->rowCount(); ++r) order << table->item(r, 0)->text();
        high_error_from << table->item(0, 11)->text();
        // After sorting, row 1 is ВЕЛТОР-ВХ7 DN80, which was index 2 in the input. So the dialog
        // must return 2, not the row number.
        emit table->cellDoubleClicked(1, 3);
    });
    const auto chosen = desktop.ShowComparison(ThreeDevices(), kRequired);
    EXPECT_EQ(order, (QStringList{"ВЕЛТОР-Сонар DN80", "ВЕЛТОР-ВХ7 DN80", "ВЕЛТОР-Сонар DN200"}));
    EXPECT_EQ(high_error_from, QStringList{"-"}) << "an error that is not defined is a dash";
    EXPECT_EQ(chosen, std::optional<std::size_t>(2)) << "the second row after sorting is the third device";
}

// The chart overlays the ticked devices (the first ticked at the start), each at both pressures,
// over the two shaded required ranges and the required error; a device beyond five is not ticked.
TEST_F(MainWindowTest, TheComparisonChartsTheTickedDevicesOverTheRequiredFlows) {
    // A comma separator makes the required-error series read "1,2 %".
    test::SeparatorGuard comma(',');
    std::vector<CandidateFigures> devices = ThreeDevices();
    // Appends four more copies of the three devices, giving seven rows, more than can be charted.
    for (int i = 0; i < 4; ++i) devices.push_back(devices[static_cast<std::size_t>(i % 3)]);
    QtPrompter desktop;
    desktop.SetParent(&window);
    QStringList at_start, all_ticked;
    int ticked_rows = 0;
    QString note;
    const auto names = [](QChart* chart) {
        QStringList out;
        for (QAbstractSeries* s : chart->series()) out << s->name();
        return out;
    };
    // Names the chart's series at the start, ticks every row, names them again, counts how many
    // ticks held, reads the note, then rejects the dialog.
    OnComparison([&](QDialog* dialog, QTableWidget* table) {
        QChart* chart = dialog->findChild<QChartView*>(QStringLiteral("ComparisonChart"))->chart();
        at_start = names(chart);
        for (int r = 0; r < table->rowCount(); ++r) table->item(r, 0)->setCheckState(Qt::Checked);
        all_ticked = names(chart);
        for (int r = 0; r < table->rowCount(); ++r) ticked_rows += table->item(r, 0)->checkState() == Qt::Checked;
        note = dialog->findChild<QLabel*>(QStringLiteral("ComparisonNote"))->text();
        dialog->reject();
    });
    EXPECT_EQ(desktop.ShowComparison(devices, kRequired), std::nullopt) << "closed, nothing to open";
    // At the start only the first device is ticked: two required-range series, that device at both
    // pressures, and the required-error line.
    EXPECT_EQ(at_start, (QStringList{"Требуемые расходы при P мин.", "Требуемые расходы при P макс.",
                                     "ВЕЛТОР-Сонар DN80", "ВЕЛТОР-Сонар DN80, P мин.",
                                     "Требуемая погрешность 1,2 %"}));
    // When all are ticked, the chart holds two required ranges, two series for each of kMaxCharted
    // devices, and one error line. Rows past kMaxCharted stay unticked.
    EXPECT_EQ(all_ticked.size(), 2 + 2 * kMaxCharted + 1);
    EXPECT_EQ(ticked_rows, kMaxCharted);
    EXPECT_FALSE(note.isEmpty()) << "the refused tick is explained";
}

// A budget with the points of a range is read in a window that fits the screen and scrolls.
TEST_F(MainWindowTest, ALongTextIsShownInAWindowThatFitsTheScreen) {
    QtPrompter desktop;
    desktop.SetParent(&window);
    std::string text = "Составляющие";
    // 200 long lines make the text far taller than any screen.
    for (int i = 0; i < 200; ++i) text += "\nP 0,3 МПа, t 10 °C, Q наиб. 3837 м3/ч: δ прибора 1,00 %, суммарная 1,17 %";
    QString shown;
    QSize size;
    QTimer::singleShot(50, [&] {
        // Only the dialog whose object name is TextDialog is read; its text and size are captured
        // before it is rejected.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible() &&
                                                          dialog->objectName() == QStringLiteral("TextDialog")) {
                shown = dialog->findChild<QPlainTextEdit*>(QStringLiteral("TextView"))->toPlainText();
                size = dialog->size();
                dialog->reject();
            }
    });
    desktop.ShowText("Составляющие погрешности", text);
    // The shown text must equal the input exactly, line breaks included.
    EXPECT_EQ(shown.toStdString(), text);
    // The dialog's size is compared with the primary screen's available geometry, which excludes
    // task bars.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    EXPECT_LE(size.height(), screen.height());
    EXPECT_LE(size.width(), screen.width());
}

}  // namespace
}  // namespace veltor::test

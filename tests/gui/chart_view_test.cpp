/*
 * Drives the Qt main window with a scripted prompter. It checks that the chart and text views show
 * what the form's models hold, that right-click copying goes through the prompter, and that chart
 * views give back their memory. ResultViewsTest creates one QApplication for the whole suite and
 * shows a fresh window for each test. CalculateErrorAtFlow fills a record by hand, runs the
 * error-text, legend-and-chart and result steps, and renders; the views are then found by object
 * name and compared with the form's models.
 */
#include <gtest/gtest.h>

#include <malloc.h>

#include <QApplication>
#include <QChart>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLegend>
#include <QTest>
#include <QTextBlock>
#include <QValueAxis>

#include "core/number_text.h"
#include "calc/error_characteristic.h"
#include "calc/record_builder.h"
#include "calc/result_texts.h"
#include "forms/calculate.h"
#include "forms/scripted_prompter.h"
#include "gui/chart_view.h"
#include "gui/main_window.h"
#include "gui/result_text_view.h"

namespace veltor::test {
namespace {

class ResultViewsTest : public ::testing::Test {
protected:
    // A QApplication must exist before any widget is made, and its argc and argv must outlive it,
    // hence the statics. It is made once and never deleted, so later tests reuse it through
    // instance().
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "gui_tests";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
    }
    void SetUp() override {
        window.SetPrompter(&prompter);
        window.Create(1920, 1080);
        window.show();
        // Waiting for exposure gives the widgets real geometry, which isVisible and the viewport
        // coordinate mapping below depend on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The steps of "Расчет погрешности" after the range check, on a record whose ranges are set.
    void CalculateErrorAtFlow() {
        MainForm& form = window.Form();
        SetCalculationType(form, prompter, ErrorAtFlowCalc);
        // Working conditions are chosen on the window to agree with req.standard_conditions being
        // false.
        form.RadioButton_SU.checked = false;
        form.RadioButton_RU.checked = true;
        DeviceInfo& rec = form.Device;
        rec.device_type = kSonar;
        rec.sig_digits = 3;
        rec.flow_unit = "м3/ч";
        rec.err_base = 0.6f;
        rec.err_at_min = 2.0f;
        rec.p_work = 400.0f;
        rec.t_work = 293.15f;
        // The ranges must be set by hand because the range-check step is skipped; the flow axis
        // later reports that it is compressed above Qпер = 50.
        rec.ranges[0].q_por().value = 5.0f;
        rec.ranges[0].q_naim().value = 10.0f;
        rec.ranges[0].q_per().value = 50.0f;
        rec.ranges[0].q_naib().value = 550.0f;
        rec.flow_given = 25.0f;
        CalculationRequest req;
        req.standard_conditions = false;
        req.setting = rec.flow_given;
        // The required error is the curve's value at the given flow of 25, taken before the record
        // is copied into out, so that the copy carries it.
        rec.err_required = ErrorAtFlow(ErrorOptionsOf(req), rec, rec.flow_given);
        CalculationResult out;
        out.Device = rec;
        CalcContext ctx;
        PrompterMessageSink sink(prompter);
        CalcRun run{req, ctx, sink, out};
        ShowErrorText(run);
        ShowLegendAndChart(run, rec);
        // ShowResult puts out on the form; Render then redraws the widgets from the form's models.
        ShowResult(form, out);
        window.Render();
    }

    ScriptedPrompter prompter;
    MainWindow window;
};

// Turns model points into the QPointF list that the view's series are compared with.
QList<QPointF> PointsOf(const std::vector<ChartPoint>& series) {
    QList<QPointF> out;
    for (const ChartPoint& p : series) out << QPointF(p.x, p.y);
    return out;
}

TEST_F(ResultViewsTest, ChartViewHoldsTheModelsPointsLabelsAndTitles) {
    CalculateErrorAtFlow();
    const Chart& model = window.Form().ChartError;
    // More than 100 points shows that the curve was really sampled, not just a few marker points
    // drawn.
    ASSERT_GT(model.SeriesError.size(), 100u);
    auto* view = window.findChild<ChartView*>(QStringLiteral("ChartError"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->ErrorPoints(), PointsOf(model.SeriesError));
    EXPECT_EQ(view->MarkerPoints(), PointsOf(model.Series1));
    EXPECT_EQ(view->Labels(), (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(view->chart()->title(), QStringLiteral("График погрешности от расхода"));
    // The axes give their quantities and units; this flow axis is compressed above Qпер and says so.
    EXPECT_EQ(view->FlowAxis()->titleText(), QStringLiteral("Q, м³/ч. Значение Qнаиб. условно не показано."));
    EXPECT_EQ(view->ErrorAxis()->titleText(), QStringLiteral("δ, %"));
    EXPECT_DOUBLE_EQ(view->FlowAxis()->max(), model.x_max);
    EXPECT_DOUBLE_EQ(view->ErrorAxis()->max(), 3.0);
    EXPECT_FALSE(view->chart()->legend()->isVisible());
    EXPECT_EQ(view->rubberBand(), QChartView::NoRubberBand);
    // Tick numbers follow the program's decimal separator.
    EXPECT_TRUE(view->chart()->localizeNumbers());
    EXPECT_EQ(view->chart()->locale().decimalPoint(), QString(QChar(DecimalSeparator())));

    auto* legend = window.findChild<ResultTextView*>(QStringLiteral("RichEdit_Legend"));
    ASSERT_NE(legend, nullptr);
    EXPECT_TRUE(legend->isVisible());
    const QTextBlock header = legend->document()->firstBlock();
    EXPECT_EQ(header.text(), QStringLiteral(" Условные обозначения:"));
    EXPECT_EQ(header.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    // Only the header is bold; the third block, a legend entry, is not.
    EXPECT_NE(header.next().next().begin().fragment().charFormat().fontWeight(), QFont::Bold);

    // Emptied results take the axes with them: nothing of this calculation stays on the chart.
    const double flow_axis_before = view->FlowAxis()->max();
    ResetResults(window.Form());
    window.Render();
    EXPECT_TRUE(view->ErrorPoints().isEmpty());
    EXPECT_EQ(view->FlowAxis()->titleText(), QStringLiteral("Значение расхода"));
    EXPECT_NE(view->FlowAxis()->max(), flow_axis_before);
}

TEST_F(ResultViewsTest, RightClickOnTheResultsCopiesTheirTextAfterOk) {
    CalculateErrorAtFlow();
    auto* results = window.findChild<ResultTextView*>(QStringLiteral("RichEdit_Results"));
    ASSERT_NE(results, nullptr);
    const QString expected = QString::fromStdString(VisibleText(window.Form().RichEdit_Results));
    EXPECT_TRUE(expected.contains(QStringLiteral("Погрешность измерения: ")));
    EXPECT_EQ(results->toPlainText(), expected);

    // The clipboard is preset so that a cancelled copy can be told apart from a copy of an empty
    // text.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const auto right_click = [&] {
        // A right click reaches a text view as a context-menu event on its viewport, so the event
        // is sent there, with the global position mapped from the same point.
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), results->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(results->viewport(), &event);
    };
    prompter.QueueAnswer(Answer::kCancel);
    right_click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    prompter.QueueAnswer(Answer::kOk);
    right_click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    ASSERT_EQ(prompter.Transcript().size(), 2u);
    EXPECT_EQ(prompter.Transcript()[1].text, "Копировать?");
}

// Every result window builds a chart view; closing one must give back all its chart took. Heap in
// use after a hundred views is compared with the heap before them, the first view (fonts, styles
// and other caches of Qt) built beforehand.
TEST(ChartViewMemory, AClosedViewLeavesNoChartBehind) {
    // This plain TEST is outside the fixture, so it creates the QApplication itself if no earlier
    // test did.
    static int argc = 1;
    static char name[] = "gui_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    const auto heap_in_use = [] {
        // Deferred deletes are flushed first, so objects released through deleteLater are freed
        // before the heap is measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // mallinfo2().uordblks is the number of heap bytes the C library's allocator has handed
        // out and not yet freed.
        return static_cast<long long>(::mallinfo2().uordblks);
    };
    { ChartView first; }
    const long long before = heap_in_use();
    constexpr int kViews = 100;
    // Each view is built and destroyed within its own iteration.
    for (int i = 0; i < kViews; ++i) ChartView view;
    const long long grown = heap_in_use() - before;
    // A chart left behind is tens of kilobytes: a hundred of them would be megabytes.
    EXPECT_LT(grown, kViews * 2 * 1024) << grown / kViews << " bytes a view";
}

}  // namespace
}  // namespace veltor::test

/*
 * Builds and runs the comparison dialog: FillTable puts one sortable row per candidate in the
 * upper part of a splitter, and ComparisonChart redraws the lower part from the ticked candidates.
 * Each row's name cell keeps the candidate's index under kIndexRole, so CandidateOf maps a row
 * back to its candidate however the table is sorted. RunComparisonDialog keeps the ticked indices
 * in a local vector. Its itemChanged handler edits that vector and calls Show again. The open and
 * budget handlers read the current row. The dialog returns the index set by the open lambda, or
 * nothing when it is simply closed.
 */
#include "gui/comparison_dialog.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QLocale>
#include <QLogValueAxis>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QScreen>
#include <QSplitter>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "forms/pressure_and_budget.h"
#include "gui/screen_area.h"
#include "core/number_text.h"

namespace veltor {
namespace {

// The length is passed explicitly, so the view needs no terminating null and may point into a
// larger buffer.
QString Q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Colours told apart also in grey print and by the colour-blind (Okabe and Ito).
const QColor kCurveColours[kMaxCharted] = {QColor(0x00, 0x72, 0xB2), QColor(0xD5, 0x5E, 0x00), QColor(0x00, 0x9E, 0x73),
                                           QColor(0xCC, 0x79, 0xA7), QColor(0x56, 0xB4, 0xE9)};

// Stored on each row's name cell as the candidate's position in `candidates`; the value moves with
// the row when the table is sorted.
constexpr int kIndexRole = Qt::UserRole + 1;

// A number shown to `decimals` places (all its digits when negative `decimals`): flows and
// pressures as the results print them, errors and margins to hundredths.
QTableWidgetItem* NumberItem(double v, int decimals = -1) {
    // A negative value is shown as "-" instead of a number, so missing figures read as absent.
    // Otherwise the value is rounded first. For example, 3.14159 with 2 decimals gives
    // round(314.159) / 100 = 3.14, and -1 keeps the value unrounded.
    auto* item = new QTableWidgetItem;
    // Numbers are kept as numbers, so that a click on a heading sorts by value, not by text.
    if (v < 0.0) {
        item->setText(QStringLiteral("-"));
    } else {
        if (decimals >= 0) v = std::round(v * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
        // The double is stored under the display role, so the view formats it with the table's
        // locale set in FillTable.
        item->setData(Qt::DisplayRole, v);
    }
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// One row per candidate, in the order given, under 14 headings. These are the device, then six
// figures at the lower pressure, six at the upper pressure, and the margin. Only the first row
// starts ticked, so the chart opens with one device.
QTableWidget* FillTable(QWidget* parent, const std::vector<CandidateFigures>& candidates, const QString& unit) {
    auto* table = new QTableWidget(parent);
    table->setObjectName(QStringLiteral("ComparisonTable"));
    const QString u = QStringLiteral(", ") + unit;
    const QStringList heads = {QStringLiteral("Прибор"),
                               QStringLiteral("P мин., МПа"),
                               QStringLiteral("Q наим.") + u,
                               QStringLiteral("Q перех.") + u,
                               QStringLiteral("Q наиб.") + u,
                               QStringLiteral("δ при Q от, %"),
                               QStringLiteral("δ при Q до, %"),
                               QStringLiteral("P макс., МПа"),
                               QStringLiteral("Q наим.") + u,
                               QStringLiteral("Q перех.") + u,
                               QStringLiteral("Q наиб.") + u,
                               QStringLiteral("δ при Q от, %"),
                               QStringLiteral("δ при Q до, %"),
                               QStringLiteral("Запас, %")};
    table->setColumnCount(static_cast<int>(heads.size()));
    table->setHorizontalHeaderLabels(heads);
    // Rows are sized before filling; each setItem below writes into the row numbered by the
    // candidate's position.
    table->setRowCount(static_cast<int>(candidates.size()));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int r = 0; r < static_cast<int>(candidates.size()); ++r) {
        const CandidateFigures& c = candidates[static_cast<std::size_t>(r)];
        auto* name = new QTableWidgetItem(Q(c.device));
        name->setData(kIndexRole, r);
        // The tick box lives in the name column only; the itemChanged handler ignores every other
        // column.
        name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
        name->setCheckState(r == 0 ? Qt::Checked : Qt::Unchecked);
        name->setToolTip(QStringLiteral("Отметьте, чтобы показать на графике (не более %1 приборов)").arg(kMaxCharted));
        table->setItem(r, 0, name);
        int col = 1;
        // Low pressure first, then high, matching the order of the headings: pressure and three
        // flows unrounded, then the two errors to hundredths.
        for (const CandidateFigures::AtPressure* at : {&c.low, &c.high}) {
            for (const float v : {at->p_mpa, at->q_naim, at->q_per, at->q_naib})
                table->setItem(r, col++, NumberItem(static_cast<double>(v)));
            for (const float v : {at->error_from, at->error_to}) table->setItem(r, col++, NumberItem(static_cast<double>(v), 2));
        }
        // col is 13 here: 1 for the name plus 6 for each pressure.
        table->setItem(r, col, NumberItem(static_cast<double>(c.margin_pct), 1));
    }
    // Decimals written as the rest of the program writes them, without thousands separators.
    QLocale locale = DecimalSeparator() == ',' ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c();
    // Without this, large flows would print with group separators and no longer match the rest of
    // the program's numbers.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    table->setLocale(locale);
    // Turned on only after every item is set, because a sorting table moves rows while items are
    // being inserted and would scatter a row's cells.
    table->setSortingEnabled(true);
    table->resizeColumnsToContents();
    // The name column fits its text but is capped at 340 px, so long device lines cannot push the
    // figures out of view.
    table->setColumnWidth(0, std::min(table->columnWidth(0), 340));
    return table;
}

// The candidate a row of the (possibly sorted) table shows.
// A device as the chart's legend names it: its line of the list without the closing ";".
QString DeviceName(const std::string& line) {
    // Trims first, so a ";" followed by spaces is still removed. For example, " Прибор А;; "
    // becomes "Прибор А".
    QString name = Q(line).trimmed();
    while (name.endsWith(';')) name.chop(1);
    return name;
}

std::size_t CandidateOf(const QTableWidget* table, int row) {
    // Expects a valid row whose column 0 holds an item, which FillTable gives every row.
    return static_cast<std::size_t>(table->item(row, 0)->data(kIndexRole).toInt());
}

QLineSeries* Curve(const std::vector<CandidateFigures::AtPressure::Point>& points) {
    // Points are appended in the given order; the line joins them in that order rather than
    // sorting them by flow.
    auto* series = new QLineSeries;
    for (const auto& p : points) series->append(p.q, p.error);
    return series;
}

// The chart of the ticked candidates over the required flows: each device's curve at the upper
// pressure solid and at the lower one dashed, in one colour; the required flows shaded, each range
// in the colour of its pressure; the required error a dotted line.
class ComparisonChart {
public:
    // Sets the view's look once. Show rebuilds the series and axes on every call. The required
    // flows are copied into the object.
    ComparisonChart(QChartView* view, const ComparedFlows& required) : view_(view), required_(required) {
        view_->setRenderHint(QPainter::Antialiasing);
        QChart* chart = view_->chart();
        chart->legend()->setAlignment(Qt::AlignRight);
        chart->setMargins(QMargins(4, 4, 4, 4));
        chart->setTitle(QStringLiteral("Погрешность от расхода: сплошные линии при P макс., штриховые при P мин."));
        QFont title = chart->titleFont();
        // The long title is set at 90% of the default size.
        title.setPointSizeF(title.pointSizeF() * 0.9);
        chart->setTitleFont(title);
    }

    void Show(const std::vector<CandidateFigures>& candidates, const std::vector<std::size_t>& ticked) {
        QChart* chart = view_->chart();
        // The chart deletes its series here; axes are only detached by removeAxis, so they are
        // deleted by hand to avoid piling up over repeated calls.
        chart->removeAllSeries();
        for (QAbstractAxis* axis : chart->axes()) {
            chart->removeAxis(axis);
            delete axis;
        }
        const QString unit = Q(required_.flow_unit);
        // A logarithmic flow axis takes only positive values, which is why the bands below and the
        // range at the end skip flows that are not above zero.
        auto* x = new QLogValueAxis;
        x->setTitleText(QStringLiteral("Q, ") + unit);
        x->setLabelFormat(QStringLiteral("%g"));
        x->setBase(10.0);
        x->setMinorTickCount(8);
        auto* y = new QValueAxis;
        y->setTitleText(QStringLiteral("δ, %"));
        y->setLabelFormat(QStringLiteral("%.2g"));
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);

        // Indexes 0 and 1 hold the lower-pressure range and 2 and 3 the upper-pressure one, as the
        // band calls use them. The extremes are widened below by every drawn curve point.
        double q_min = std::min(required_.bound_flows[0], required_.bound_flows[2]);
        double q_max = std::max(required_.bound_flows[1], required_.bound_flows[3]);
        double e_max = required_.required_error;
        const auto attach = [&](QAbstractSeries* s) {
            chart->addSeries(s);
            s->attachAxis(x);
            s->attachAxis(y);
        };
        const auto band = [&](double from, double to, const QColor& colour, const QString& name) {
            // Also rejects NaN and empty or reversed ranges, so a missing range draws no band.
            if (!(from > 0.0) || !(to > from)) return;
            auto* upper = new QLineSeries;
            auto* lower = new QLineSeries;
            // Higher than any error the axis shows: the plot area cuts the band at its top.
            upper->append(from, 1e4);
            upper->append(to, 1e4);
            lower->append(from, 0.0);
            lower->append(to, 0.0);
            auto* area = new QAreaSeries(upper, lower);
            // Reparented to the area series, so they are deleted together with it when the chart
            // next removes all series.
            upper->setParent(area);
            lower->setParent(area);
            area->setName(name);
            QColor fill = colour;
            // At 45 of 255 the band stays faint, so curves drawn over it remain visible.
            fill.setAlpha(45);
            area->setBrush(fill);
            area->setPen(Qt::NoPen);
            attach(area);
        };
        band(required_.bound_flows[0], required_.bound_flows[1], QColor(0x80, 0x80, 0x80),
             QStringLiteral("Требуемые расходы при P мин."));
        band(required_.bound_flows[2], required_.bound_flows[3], QColor(0xE6, 0x9F, 0x00),
             QStringLiteral("Требуемые расходы при P макс."));

        // The cap on k keeps the colour index within the five entries of kCurveColours. A device's
        // colour is its position in the ticked list.
        for (std::size_t k = 0; k < ticked.size() && k < static_cast<std::size_t>(kMaxCharted); ++k) {
            const CandidateFigures& c = candidates[ticked[k]];
            const QColor colour = kCurveColours[k];
            for (const bool upper : {true, false}) {
                const CandidateFigures::AtPressure& at = upper ? c.high : c.low;
                // A pressure with no curve points adds no series, so a device may appear with a
                // single line.
                if (at.curve.empty()) continue;
                QLineSeries* s = Curve(at.curve);
                s->setName(upper ? DeviceName(c.device) : DeviceName(c.device) + QStringLiteral(", P мин."));
                QPen pen(colour, 2.0);
                if (!upper) pen.setStyle(Qt::DashLine);
                s->setPen(pen);
                attach(s);
                // One legend entry a device; the title says which line is which pressure.
                if (!upper)
                    for (QLegendMarker* marker : chart->legend()->markers(s)) marker->setVisible(false);
                for (const auto& p : at.curve) {
                    q_min = std::min(q_min, static_cast<double>(p.q));
                    q_max = std::max(q_max, static_cast<double>(p.q));
                    e_max = std::max(e_max, static_cast<double>(p.error));
                }
            }
        }
        // When the required error is zero or less, no dotted line is drawn.
        if (required_.required_error > 0.0f) {
            auto* limit = new QLineSeries;
            // The line runs from half the smallest flow to twice the largest, beyond the axis
            // range set below, so it crosses the whole plot. For example, flows 1 to 100 give an
            // axis from 0.8 to 125 and a line from 0.5 to 200.
            limit->append(q_min / 2.0, required_.required_error);
            limit->append(q_max * 2.0, required_.required_error);
            limit->setName(QStringLiteral("Требуемая погрешность ") + Q(ShortestText(required_.required_error)) +
                           QStringLiteral(" %"));
            QPen pen(QColor(0xC0, 0x00, 0x00), 1.5, Qt::DotLine);
            limit->setPen(pen);
            attach(limit);
        }
        // The bands carry only their colour in the legend; a curve's name says its device and pressure.
        if (q_min > 0.0) x->setRange(q_min / 1.25, q_max * 1.25);
        // 10% of headroom over the highest error, which is then rounded outward. For example, 1.5
        // gives 1.65 before rounding. With no positive error the axis shows 0 to 1.
        y->setRange(0.0, e_max > 0.0 ? e_max * 1.1 : 1.0);
        y->applyNiceNumbers();
    }

private:
    QChartView* view_;
    ComparedFlows required_;
};

}  // namespace

std::optional<std::size_t> RunComparisonDialog(QWidget* parent, const std::vector<CandidateFigures>& candidates,
                                               const ComparedFlows& required) {
    // With no candidates the dialog is not shown at all.
    if (candidates.empty()) return std::nullopt;
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ComparisonDialog"));
    dialog.setWindowTitle(QStringLiteral("Сравнение подходящих приборов"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* hint = new QLabel(QStringLiteral("Отметьте до %1 приборов, чтобы сравнить их кривые погрешности на графике. "
                                           "Двойной щелчок открывает прибор как расчет погрешности при наибольшем "
                                           "требуемом расходе.")
                                .arg(kMaxCharted),
                            &dialog);
    hint->setWordWrap(true);
    layout->addWidget(hint);

    auto* splitter = new QSplitter(Qt::Vertical, &dialog);
    QTableWidget* table = FillTable(splitter, candidates, Q(required.flow_unit));
    // The chart view receives a fresh QChart, which ComparisonChart then styles.
    auto* view = new QChartView(new QChart(), splitter);
    view->setObjectName(QStringLiteral("ComparisonChart"));
    view->setMinimumHeight(220);
    splitter->addWidget(table);
    splitter->addWidget(view);
    // The table as tall as its rows (up to ten), the chart the rest.
    const int rows_height = table->horizontalHeader()->sizeHint().height() +
                            std::min(table->rowCount(), 10) * table->verticalHeader()->defaultSectionSize() +
                            table->horizontalScrollBar()->sizeHint().height() + 4;
    splitter->setSizes({rows_height, 10000});
    // When the dialog is resized only the chart grows; the table keeps its height.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter, 1);
    auto* note = new QLabel(&dialog);
    note->setObjectName(QStringLiteral("ComparisonNote"));
    note->hide();
    layout->addWidget(note);

    ComparisonChart chart(view, required);
    std::vector<std::size_t> ticked;   // in the order ticked, which keeps each device's colour
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0)->checkState() == Qt::Checked) ticked.push_back(CandidateOf(table, r));
    chart.Show(candidates, ticked);
    QObject::connect(table, &QTableWidget::itemChanged, &dialog, [&](QTableWidgetItem* item) {
        // Only the name column carries a tick, so edits in any other cell are ignored here.
        if (item->column() != 0) return;
        const std::size_t index = static_cast<std::size_t>(item->data(kIndexRole).toInt());
        const auto at = std::find(ticked.begin(), ticked.end(), index);
        const bool checked = item->checkState() == Qt::Checked;
        // The handler returns when the tick already agrees with the list. This covers itemChanged
        // signals fired for reasons other than the check state.
        if (checked == (at != ticked.end())) return;
        if (checked && ticked.size() >= static_cast<std::size_t>(kMaxCharted)) {
            // Signals are blocked while the tick is taken back, so the revert does not re-enter
            // this handler.
            const QSignalBlocker quiet(table);
            item->setCheckState(Qt::Unchecked);
            note->setText(QStringLiteral("На графике не более %1 приборов: снимите отметку с другого.").arg(kMaxCharted));
            note->show();
            return;
        }
        note->hide();
        if (checked)
            ticked.push_back(index);
        else
            ticked.erase(at);
        chart.Show(candidates, ticked);
    });

    std::optional<std::size_t> chosen;
    // Out-of-range rows are ignored. The row is mapped through kIndexRole, so the returned index
    // stays right after sorting. accept ends exec below.
    const auto open = [&](int row) {
        if (row < 0 || row >= table->rowCount()) return;
        chosen = CandidateOf(table, row);
        dialog.accept();
    };
    QObject::connect(table, &QTableWidget::cellDoubleClicked, &dialog, [&](int row, int) { open(row); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QPushButton* budget = buttons->addButton(QString::fromUtf8(kBudgetCaption), QDialogButtonBox::ActionRole);
    budget->setObjectName(QStringLiteral("ComparisonBudget"));
    QPushButton* open_button = buttons->addButton(QStringLiteral("Открыть расчет"), QDialogButtonBox::ActionRole);
    open_button->setObjectName(QStringLiteral("ComparisonOpen"));
    // Falls back to the first row when no row is current, so both buttons always act on some
    // device.
    const auto current_row = [table] {
        const int row = table->currentRow();
        return row >= 0 ? row : 0;
    };
    QObject::connect(open_button, &QPushButton::clicked, &dialog, [&] { open(current_row()); });
    QObject::connect(budget, &QPushButton::clicked, &dialog, [&] {
        // The box describes the upper-pressure figures and is modal over the dialog.
        const CandidateFigures& c = candidates[CandidateOf(table, current_row())];
        QString text = DeviceName(c.device) + QStringLiteral("\nпри P макс. ") + Q(ShortestText(c.high.p_mpa)) +
                       QStringLiteral(" МПа (абсолютном)\n\n");
        text += Q(BudgetText(c.required));
        QMessageBox box(QMessageBox::Information, QString::fromUtf8(kBudgetCaption), text,
                        QMessageBox::Ok, &dialog);
        box.setObjectName(QStringLiteral("ComparisonBudgetBox"));
        box.exec();
    });
    // Close emits rejected. It leaves chosen empty, so the caller gets nullopt.
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);

    const QRect screen = AvailableScreen(QRect(0, 0, 1024, 600));
    // The dialog is 1100 × 760 at most, cut down to the size of the rectangle AvailableScreen
    // returns.
    dialog.resize(QSize(1100, 760).boundedTo(screen.size()));
    dialog.exec();
    // Set only by the open lambda. The lambdas that capture these locals by reference are all
    // bound to the dialog, and exec returns before any of them can outlive it.
    return chosen;
}

}  // namespace veltor

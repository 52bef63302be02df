// The result of one calculation: its figures, texts, grids, chart and the marks of refused inputs.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "calc/candidate_figures.h"
#include "calc/error_budget.h"
#include "calc/request.h"
#include "calc/views.h"
#include "core/device_info.h"
#include "core/model_flows.h"
#include "medium/message_sink.h"

namespace veltor {

// A message the calculation showed, as it showed it.
struct RaisedMessage {
    std::string caption;
    std::string text;
    MessageIcon icon = MessageIcon::kInformation;
    friend bool operator==(const RaisedMessage&, const RaisedMessage&) = default;
};

// A refused input (painted red) or one found good again (its red cleared); `slot` names the
// component of a composition.
struct FieldMark {
    InputField field;
    bool refused;
    int slot = -1;
    friend bool operator==(const FieldMark&, const FieldMark&) = default;
};

// Whoever shows the inputs and wants a refused one painted as it is refused, before the message that
// says why: a message sink that also implements this is told of every mark first.
class FieldMarkObserver {
public:
    virtual ~FieldMarkObserver() = default;
    virtual void Marked(const FieldMark& mark) = 0;
};

// Keeps a mark and tells the sink of it when the sink watches marks.
inline void MarkField(MessageSink& sink, std::vector<FieldMark>& marks, const FieldMark& mark) {
    marks.push_back(mark);
    if (auto* observer = dynamic_cast<FieldMarkObserver*>(&sink)) observer->Marked(mark);
}

inline constexpr const char* kResultsHeader = "Результаты расчета:";

// The flows over which a required error holds ("Расчет расхода"): from a lower flow up to Qнаиб,
// in the flow unit of the result. The lower end is Qнаим (the whole range), Qпер itself excluded
// (the error is the device's base error), or the flow the characteristic gives for the error,
// stated with `from_decimals` decimals.
struct FlowRange {
    enum class From : std::uint8_t { kQNaim, kAboveQPer, kSolved };
    From from_kind = From::kQNaim;
    double from = 0.0;
    int from_decimals = 0;
    double to = 0.0;
    friend bool operator==(const FlowRange&, const FlowRange&) = default;
};

// Which table a mark of wet steam stands under.
enum class TableOfNote : std::uint8_t { kErrorTable, kRangeTable };

// Everything a calculation shows, saves or reports: the record with its ranges and sweep, the texts,
// the legend and chart, the grids, the selection candidates, and the marks of refused inputs.
struct CalculationResult {
    // The calculation ran to its end (false: a message said why it stopped).
    bool completed = false;

    DeviceInfo Device;
    ModelFlows model_flows;
    // K = Z/Zst of the medium at the five sweep points of the transition-flow sweep.
    std::array<float, 5> SweepK{};
    std::string flow_unit = kFlowUnitVolume;

    RichText results{{kResultsHeader}, {}, true};
    RichText legend{{}, {}, false};
    Chart chart;   // the characteristic, its start marker and the axis maxima

    Grid error_table{6, 8, 2, 2};       // ZTableQ
    Grid range_table{6, 6, 2, 2};       // ZTableQ2
    Grid threshold_table{6, 2, 2, 0};   // ZTableQ3

    // What the calculation shows beside the grids and texts; nothing when it leaves it as it is.
    std::optional<std::string> working_compressibility;   // the second value box
    std::optional<std::string> abbreviation;               // the line under the chart
    std::optional<bool> wet_steam_note;                    // "* - влажный пар." under a table
    TableOfNote wet_steam_note_under = TableOfNote::kErrorTable;
    std::optional<bool> threshold_note;                    // "X - погрешность ... не нормирована."
    std::optional<bool> threshold_table_shown;             // ZTableQ3 with its title
    std::optional<bool> error_table_shown;                 // ZTableQ
    std::optional<bool> range_table_shown;                 // ZTableQ2

    // The error the result states, %: at the flow of "Расчет погрешности", with the additional
    // errors when they are counted; and the device's own error there. Nothing where the device has
    // no error defined at the point.
    std::optional<float> stated_error_pct;
    std::optional<float> basic_error_pct;
    // "Расчет расхода": the flows the required error holds over; nothing when none.
    std::optional<FlowRange> flow_range;

    // How the stated uncertainty is made up: the error at the flow of "Расчет погрешности", the
    // required error taken apart for "Расчет расхода" and the range types.
    std::optional<ErrorBudget> budget;
    // The errors the tables of the range types state at each point of the range (the corners and
    // the middle), at the conditions the tables show, each taken apart.
    struct CornerBudget {
        float p_mpa = 0.0f;    // absolute
        float t_c = 0.0f;
        std::string flow;      // the table's column: "Q наиб.", "Q перех." or "Q пор.", "Q наим."
        ErrorBudget budget;
    };
    std::vector<CornerBudget> corner_budgets;

    // Device selection: the fitting devices and their list.
    std::vector<DeviceInfo> candidates;
    // The same devices side by side, in the order of the list.
    std::vector<CandidateFigures> comparison;
    RichText choice;
    bool selection_ran = false;

    std::vector<FieldMark> marks;
    // Every message the calculation raised, in order (also kept for batches and reports).
    std::vector<RaisedMessage> messages;

    void Mark(InputField field, bool refused) { marks.push_back({field, refused}); }
    // The results text, the chart and the legend as a press starts them.
    void ResetViews() {
        results.Clear();
        results.Add(kResultsHeader);
        chart.ClearData();
        legend.visible = false;
    }
};

}  // namespace veltor

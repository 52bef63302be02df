/*
 * Runs a saved calculation file with nobody at the screen. It opens the request, runs Evaluate
 * with one CommandLineUser as both the report host and the interaction, and builds the report when
 * the request asks for one. It then renders either the evaluation as JSON or, as text, the boxes
 * the user would have seen, the views the window would show and the files written. The chosen
 * decimal separator is set process-wide before anything is formatted.
 */
#include "cli/saved_run.h"

#include <utility>
#include <vector>

#include "calc/saved_calculation.h"
#include "cli/evaluation_json.h"
#include "cli/output_text.h"
#include "core/build_version.h"
#include "core/captions.h"
#include "core/json.h"
#include "core/number_text.h"
#include "calc/result_grids.h"
#include "reports/calculation_reports.h"
#include "selection/evaluate.h"

namespace veltor::cli {
namespace {

// Appended to every answer the code gives in the user's place, so the transcript shows it was not
// a person's choice.
constexpr const char* kNotAsked = " (not scripted)";

// The user of the command line: nobody to answer, so every box goes into the transcript, a question
// is answered "Нет", the folder chooser is cancelled and no document is opened.
class CommandLineUser final : public ReportHost, public Interaction {
public:
    // Boxes are recorded, not shown, in the order they arrive.
    void Message(std::string_view caption, std::string_view text, MessageIcon icon) override {
        transcript.push_back({"message", std::string(caption), IconName(icon), std::string(text), ""});
    }
    // Returning false makes every confirmation come out as "no".
    bool Confirm(std::string_view text) override {
        transcript.push_back({"question", std::string(kCaptionConfirm), "question", std::string(text),
                              std::string("no") + kNotAsked});
        return false;
    }
    // An empty result is how the chooser reports a cancel.
    std::optional<std::string> ChooseFolder(std::string_view title) override {
        transcript.push_back({"folder", std::string(title), "none", "", std::string("cancel") + kNotAsked});
        return std::nullopt;
    }
    // Written paths feed the "written:" lines of the text output and the list given to
    // EvaluationJson.
    void Written(const std::filesystem::path& path) override { written.push_back(path.string()); }
    void Open(const std::filesystem::path& path) override { transcript.push_back({"open", "", "none", path.string(), ""}); }

    std::vector<TranscriptLine> transcript;
    std::vector<std::string> written;
};

// What the window would show of the evaluation: the views its calculation type lays out, filled by
// the result when the calculation ran and empty (the tables with their fixed texts) when a check
// refused the request first.
struct Views {
    const RichText* results = nullptr;
    RichText choice;
    const RichText* legend = nullptr;
    std::string working_compressibility;
    struct Shown {
        const char* name;
        const Grid* grid;
    };
    std::vector<Shown> grids;
    const Chart* chart = nullptr;
};

// When the evaluation did not calculate, the pointers refer into `empty`, so `empty` must outlive
// the returned Views. For a device selection, the choice starts as a heading line, becomes the
// result's choice when there are candidates, and is cleared when no device fits and a tolerance
// was asked for.
Views ViewsOf(const CalculationRequest& req, const Evaluation& e, const CalculationResult& empty) {
    const CalculationResult& r = e.calculated ? e.result : empty;
    Views v;
    if (req.type == SelectDevice) {
        v.choice.Add("Результаты:");
        if (!r.candidates.empty()) v.choice = r.choice;
        if (e.outcome == Outcome::kNoDevice && e.request.tolerance) v.choice.Clear();
        return v;
    }
    v.results = &r.results;
    if (e.calculated && r.legend.visible) v.legend = &r.legend;
    if (IsPointType(req.type)) {
        if (e.calculated && r.working_compressibility) v.working_compressibility = *r.working_compressibility;
        v.chart = &r.chart;
        return v;
    }
    // By default a range check shows the range and threshold tables and every other type shows the
    // error table. A calculated result's flags override each default where they are set.
    bool error_table = req.type != RangeCheckCalc;
    bool range_table = req.type == RangeCheckCalc;
    bool threshold_table = range_table;
    if (e.calculated) {
        error_table = r.error_table_shown.value_or(error_table);
        range_table = r.range_table_shown.value_or(range_table);
        threshold_table = r.threshold_table_shown.value_or(threshold_table);
    }
    if (error_table) v.grids.push_back({"ZTableQ", &r.error_table});
    if (range_table) v.grids.push_back({"ZTableQ2", &r.range_table});
    if (threshold_table) v.grids.push_back({"ZTableQ3", &r.threshold_table});
    return v;
}

std::string ResultText(const Views& v, const CommandLineUser& user) {
    // The text output order is: the transcript, then the results (or the choice), the legend, the
    // working compressibility, the tables, both chart series and the files written.
    std::string out;
    WriteTranscriptText(out, user.transcript);
    const auto text = [&](const char* name, const RichText& view) {
        out += std::string(name) + ":\n";
        for (const auto& l : view.lines) out += "  " + Escaped(l) + "\n";
    };
    if (v.results) text("RichEdit_Results", *v.results);
    if (!v.results) text("ResultChoice", v.choice);
    if (v.legend) text("RichEdit_Legend", *v.legend);
    if (!v.working_compressibility.empty()) out += "Edit_Setting_RU: " + Escaped(v.working_compressibility) + "\n";
    for (const Views::Shown& g : v.grids) WriteGridText(out, g.name, *g.grid);
    if (v.chart) {
        WriteChartText(out, "SeriesError", v.chart->SeriesError);
        WriteChartText(out, "Series1", v.chart->Series1);
    }
    for (const std::string& path : user.written) out += "written: " + Escaped(path) + "\n";
    return out;
}

}  // namespace

ScenarioResult RunSavedCalculation(const std::filesystem::path& path, const ScenarioOptions& options) {
    // Set before the file is opened, so every number formatted afterwards uses it.
    if (options.decimal_separator) SetDecimalSeparator(*options.decimal_separator);
    ScenarioResult result;
    SavedCalculationError error;
    const auto request = OpenSavedCalculation(path, error);
    if (!request) {
        // A file that can't be opened yields status 2 with the loader's message and no output.
        result.status = 2;
        result.err = error.message;
        return result;
    }
    CommandLineUser user;
    CalcContext ctx;
    const Evaluation e = Evaluate(*request, ctx, user, user);
    // The reports go where the program's folder would take them: the output folder given, else the
    // current one.
    const std::filesystem::path folder = options.output_dir.empty() ? std::filesystem::current_path() : options.output_dir;
    // Reports go to a "veltor" folder inside the chosen folder, stamped with this build's file
    // version.
    ReportPlace place{folder / "veltor", {}, {}, "", VersionTextFrom(ThisBuildVersion().file_version)};
    if (e.calculated && e.request.report) BuildCalculationReport(e.request, e.result, place, user);

    // The views of the request as computed: held to what its device allows.
    CalculationResult empty;
    // The flow unit follows the request, so the empty tables' fixed texts match a mass or volume
    // flow.
    empty.flow_unit = e.request.mass_flow ? kFlowUnitMass : kFlowUnitVolume;
    FillEmptyTables(empty);
    const Views views = ViewsOf(e.request, e, empty);
    // JSON output is indented by two spaces; text output is built from the views and the user's
    // transcript.
    result.out = options.json ? JsonText(EvaluationJson(e, user.written), 2) + "\n" : ResultText(views, user);
    return result;
}

}  // namespace veltor::cli

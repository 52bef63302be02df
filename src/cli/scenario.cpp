/*
 * Runs a scenario, one action per line, against the main window without a display, and then
 * renders what the user saw and the result views. ScenarioSession::ExecuteAll splits the text into
 * lines, and Execute turns each line into one of these: a click, a queued answer or file path, a
 * saved calculation to save or open, a dialog input, or a main-window control value. Dialog inputs
 * wait in pending scripts together with their scenario lines. They go to ScenarioPrompter only at
 * the next click, savecalc or opencalc, at a "TFormN = ok|cancel" line, or at the end. When a
 * dialog later opens, RunDialogNoting matches the inputs it rejected back to their own lines, so
 * that ExecuteAll can fail naming the right line. RunScenario ties these steps together and
 * chooses text or JSON output.
 */
#include "cli/scenario.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>

#include "calc/saved_calculation.h"
#include "cli/output_text.h"
#include "core/json.h"
#include "core/number_text.h"
#include "core/text.h"
#include "forms/calculation_file.h"
#include "forms/startup.h"
#include "reports/chart_report.h"

namespace veltor::cli {
namespace {

std::string_view Trim(std::string_view s) { return TrimBlanks(s); }

// Accepts only a whole non-negative decimal number: "3" gives 3, while "", "3a", "+3", "-1" or a
// number too large for int give nullopt, because from_chars must consume every character and
// report no error.
std::optional<int> ParseIndex(std::string_view s) {
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
    return v;
}

// The empty string after the switch is returned only for a value outside the listed enumerators;
// the same holds for ColourName.
const char* IconName(Icon icon) {
    switch (icon) {
        case Icon::kNone: return "none";
        case Icon::kInformation: return "information";
        case Icon::kWarning: return "warning";
        case Icon::kError: return "error";
        case Icon::kQuestion: return "question";
    }
    return "";
}

const char* ColourName(Colour c) {
    switch (c) {
        case Colour::kWindow: return "window";
        case Colour::kRed: return "red";
        case Colour::kGrey: return "grey";
        case Colour::kWhite: return "white";
    }
    return "";
}


// Visits every control of the form and keeps the last one whose name matches and whose type is
// exactly Control. A name held by a control of another type yields nullptr, which lets
// SetMainControl try each control kind in turn.
template <class Control, class Form>
Control* FindControl(Form& form, std::string_view name) {
    Control* found = nullptr;
    form.ForEachControl([&](std::string_view n, auto& c) {
        if constexpr (std::is_same_v<std::decay_t<decltype(c)>, Control>)
            if (n == name) found = &c;
    });
    return found;
}

// Matches a name on a control of any type; this is how an unknown name is told apart from a
// control that takes no value.
template <class Form>
bool HasControl(Form& form, std::string_view name) {
    bool found = false;
    form.ForEachControl([&](std::string_view n, auto&) { found = found || n == name; });
    return found;
}






// The type is chosen at compile time, and each kind writes its own "kind" tag and fields; a
// control type not listed here is written as an empty object.
template <class C>
void WriteControl(JsonWriter& j, const C& c) {
    j.BeginObject();
    if constexpr (std::is_same_v<C, Edit>) {
        j.Field("kind", "edit");
        j.Field("text", c.text);
        j.Field("visible", c.visible);
        j.Field("enabled", c.enabled);
        j.Field("read_only", c.read_only);
        j.Field("invalid", c.invalid());
        j.Field("colour", ColourName(c.colour));
    } else if constexpr (std::is_same_v<C, ComboBox>) {
        j.Field("kind", "combobox");
        j.Field("text", c.text);
        WriteStrings(j, "items", c.items);
        j.Field("item_index", c.item_index);
        j.Field("visible", c.visible);
        j.Field("enabled", c.enabled);
    } else if constexpr (std::is_same_v<C, CheckBox> || std::is_same_v<C, RadioButton>) {
        j.Field("kind", std::is_same_v<C, CheckBox> ? "checkbox" : "radiobutton");
        j.Field("text", c.caption);
        j.Field("checked", c.checked);
        j.Field("visible", c.visible);
        j.Field("enabled", c.enabled);
    } else if constexpr (std::is_same_v<C, Label>) {
        j.Field("kind", "label");
        j.Field("text", c.text);
        j.Field("visible", c.visible);
    } else if constexpr (std::is_same_v<C, GroupBox>) {
        j.Field("kind", "group");
        j.Field("text", c.caption);
        j.Field("visible", c.visible);
    } else if constexpr (std::is_same_v<C, RadioGroup>) {
        j.Field("kind", "radiogroup");
        j.Field("text", c.caption);
        WriteStrings(j, "items", c.items);
        j.Field("item_index", c.item_index);
        j.Field("visible", c.visible);
    } else if constexpr (std::is_same_v<C, Button>) {
        j.Field("kind", "button");
        j.Field("text", c.caption);
        j.Field("visible", c.visible);
        j.Field("enabled", c.enabled);
    } else if constexpr (std::is_same_v<C, RichText>) {
        j.Field("kind", "richtext");
        WriteStrings(j, "lines", c.lines);
        j.Field("visible", c.visible);
    } else if constexpr (std::is_same_v<C, Grid>) {
        j.Field("kind", "grid");
        j.Field("visible", c.visible);
        j.Field("col_count", c.col_count);
        j.Field("row_count", c.row_count);
        j.Key("cells");
        j.BeginArray();
        // Cells are written row by row, so cells[r][col] holds Cell(col, r); a grid with 2 columns
        // and 3 rows gives three arrays of two strings each.
        for (int r = 0; r < c.row_count; ++r) {
            j.BeginArray();
            for (int col = 0; col < c.col_count; ++col) j.String(c.Cell(col, r).text);
            j.EndArray();
        }
        j.EndArray();
        j.Key("spans");
        j.BeginArray();
        // Each span is written as its starting column and row together with its cols and rows
        // counts.
        for (const GridSpan& s : c.spans) {
            j.BeginObject();
            j.Field("col", s.col);
            j.Field("row", s.row);
            j.Field("cols", s.cols);
            j.Field("rows", s.rows);
            j.EndObject();
        }
        j.EndArray();
    } else if constexpr (std::is_same_v<C, Chart>) {
        j.Field("kind", "chart");
        j.Field("visible", c.visible);
        WriteChartSeries(j, "SeriesError", c.SeriesError);
        WriteChartSeries(j, "Series1", c.Series1);
    }
    j.EndObject();
}



}  // namespace



// ---- The scripted user ------------------------------------------------------------------------------

const std::vector<TranscriptEntry>& ScenarioPrompter::Transcript() const {
    // The entries are rebuilt on every call from the base prompter's records, pairing record i
    // with answer i. The result lives in the mutable entries_ member, which is why it stays valid
    // only until the next call.
    const auto& records = ScriptedPrompter::Transcript();
    const auto& answers = Answers();
    std::vector<TranscriptEntry>& out = entries_;
    out.clear();
    out.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const PromptRecord& r = records[i];
        const PromptAnswer& a = answers[i];
        switch (r.kind) {
            // Messages keep their own icon and have no answer, and questions always carry the
            // question icon. Dialogs take their text from the answer's form rather than from the
            // record.
            case PromptRecord::Kind::kMessage: out.push_back({"message", r.caption, r.icon, r.text, ""}); break;
            case PromptRecord::Kind::kAsk: out.push_back({"question", r.caption, Icon::kQuestion, r.text, a.answer}); break;
            case PromptRecord::Kind::kSaveFile: out.push_back({"savefile", r.caption, Icon::kNone, r.text, a.answer}); break;
            case PromptRecord::Kind::kFolder: out.push_back({"folder", r.caption, Icon::kNone, r.text, a.answer}); break;
            case PromptRecord::Kind::kOpenFile: out.push_back({"openfile", r.caption, Icon::kNone, r.text, a.answer}); break;
            case PromptRecord::Kind::kDialog: out.push_back({"dialog", r.caption, Icon::kNone, a.form, a.answer}); break;
            // Entries for an opened file have neither a caption nor an answer.
            case PromptRecord::Kind::kOpen: out.push_back({"open", "", Icon::kNone, r.text, ""}); break;
        }
    }
    return out;
}

// Pairs each input, written as "name=value", with its scenario line, or with 0 when lines is
// shorter than the inputs. The pairs go to the density queue for dialog 2 and to the composition
// queue for any other number. They are queued in the same order as the scripts handed to the base
// prompter, so RunDialogNoting takes them back in step.
void ScenarioPrompter::QueueDialog(int dialog, DialogScript script, std::vector<int> lines) {
    std::vector<std::pair<std::string, int>> inputs;
    for (std::size_t i = 0; i < script.inputs.size(); ++i)
        inputs.emplace_back(script.inputs[i].first + "=" + script.inputs[i].second, i < lines.size() ? lines[i] : 0);
    (dialog == 2 ? density_lines_ : composition_lines_).push_back(std::move(inputs));
    if (dialog == 2)
        QueueGasDensityDialog(std::move(script));
    else
        QueueCompositionDialog(std::move(script));
}

// The dialog takes the next script of its queue; the inputs it adds to the rejected ones are those
// of that script, in its order.
template <class Run>
bool ScenarioPrompter::RunDialogNoting(int dialog, Run run) {
    auto& queue = dialog == 2 ? density_lines_ : composition_lines_;
    std::vector<std::pair<std::string, int>> inputs;
    if (!queue.empty()) {
        inputs = std::move(queue.front());
        queue.pop_front();
    }
    // Only the rejections added during this run are examined, counted from the size before it.
    const std::size_t before = RejectedInputs().size();
    const bool accepted = run();
    const auto& rejected = RejectedInputs();
    std::size_t next = 0;
    for (std::size_t i = before; i < rejected.size(); ++i) {
        while (next < inputs.size() && inputs[next].first != rejected[i]) ++next;
        // Only the first rejection of the whole session is kept; later ones still advance the
        // matching.
        if (!first_rejected_) first_rejected_ = RejectedInput{next < inputs.size() ? inputs[next].second : 0, dialog, rejected[i]};
        if (next < inputs.size()) ++next;
    }
    return accepted;
}

// The numbers 2 and 3 select the density and composition queues inside RunDialogNoting, and they
// are the numbers used in error messages.
bool ScenarioPrompter::ShowGasDensityDialog(GasDensityForm& dialog) {
    return RunDialogNoting(2, [&] { return ScriptedPrompter::ShowGasDensityDialog(dialog); });
}

bool ScenarioPrompter::ShowCompositionDialog(CompositionForm& dialog) {
    return RunDialogNoting(3, [&] { return ScriptedPrompter::ShowCompositionDialog(dialog); });
}

// ---- The session ------------------------------------------------------------------------------------

ScenarioSession::ScenarioSession() {
    FormCreate(form, prompter, ThisBuildVersion(), 1920, 1080);
}

// Called before a click, savecalc or opencalc and at the end, so that a dialog opened by that
// action finds the inputs given before it. The pending state is cleared afterwards, so the same
// inputs are never queued twice.
void ScenarioSession::FlushDialogScripts() {
    if (pending_density_) prompter.QueueDialog(2, std::move(*pending_density_), std::move(pending_density_lines_));
    if (pending_composition_)
        prompter.QueueDialog(3, std::move(*pending_composition_), std::move(pending_composition_lines_));
    pending_density_.reset();
    pending_composition_.reset();
    pending_density_lines_.clear();
    pending_composition_lines_.clear();
}

// Only the names of an edit or radio button of that dialog are accepted here. Whether the dialog
// takes the value is known only when it opens, in RunDialogNoting.
bool ScenarioSession::SetDialogControl(int dialog, std::string_view name, std::string_view value, std::string& error) {
    bool known = false;
    auto check = [&](std::string_view n, auto& c) {
        using C = std::decay_t<decltype(c)>;
        if (n == name && (std::is_same_v<C, Edit> || std::is_same_v<C, RadioButton>)) known = true;
    };
    if (dialog == 2)
        form.Form2.ForEachControl(check);
    else
        form.Form3.ForEachControl(check);
    if (!known) {
        error = "TForm" + std::to_string(dialog) + " has no edit or radio button '" + std::string(name) + "'";
        return false;
    }
    auto& pending = dialog == 2 ? pending_density_ : pending_composition_;
    if (!pending) pending.emplace();
    // Inputs and their lines are appended together, so both lists keep the same length and
    // QueueDialog pairs them by position.
    pending->inputs.emplace_back(std::string(name), std::string(value));
    (dialog == 2 ? pending_density_lines_ : pending_composition_lines_).push_back(line_);
    return true;
}

// Control kinds are tried in a fixed order by exact type: combo box, edit, check box, radio
// button, radio group. Every kind except the radio group is changed through SelectItem, TypeText
// or Click rather than by writing the control's fields.
bool ScenarioSession::SetMainControl(std::string_view name, std::string_view value, std::string& error) {
    const std::string n(name);
    if (auto* box = FindControl<ComboBox>(form, name)) {
        int index = -1;
        // "#N" selects by position, so "#0" is the first item. Otherwise the text must equal an
        // item, and when items repeat, the last equal one is chosen.
        if (!value.empty() && value.front() == '#') {
            const auto i = ParseIndex(value.substr(1));
            if (!i) {
                error = "'" + std::string(value) + "' is no item index of " + n;
                return false;
            }
            index = *i;
        } else {
            for (std::size_t i = 0; i < box->items.size(); ++i)
                if (box->items[i] == value) index = static_cast<int>(i);
        }
        // The index is checked against the items as they are at this moment, since earlier lines
        // may have changed the list; "#3" on a box with three items fails.
        if (index < 0 || index >= static_cast<int>(box->items.size())) {
            error = n + " has no item '" + std::string(value) + "' now";
            return false;
        }
        if (!SelectItem(form, prompter, name, index)) {
            error = n + " is hidden or disabled";
            return false;
        }
        return true;
    }
    if (FindControl<Edit>(form, name)) {
        if (!TypeText(form, prompter, name, std::string(value))) {
            error = n + " is hidden, disabled or read-only";
            return false;
        }
        return true;
    }
    if (auto* check = FindControl<CheckBox>(form, name)) {
        if (value != "1" && value != "0") {
            error = n + " takes 1 or 0";
            return false;
        }
        // A click happens only when the box must change state. Asking for the state it already has
        // succeeds without any click, even when the box is disabled.
        if (check->checked != (value == "1") && !Click(form, prompter, name)) {
            error = n + " is hidden or disabled";
            return false;
        }
        return true;
    }
    if (auto* radio = FindControl<RadioButton>(form, name)) {
        if (value != "1" && value != "0") {
            error = n + " takes 1 or 0";
            return false;
        }
        // A radio button cannot be cleared on its own, so "0" succeeds only when the button is
        // already clear.
        if (value == "0") {
            if (radio->checked) {
                error = n + " is cleared by choosing another button of its group";
                return false;
            }
            return true;
        }
        if (!Click(form, prompter, name)) {
            error = n + " is hidden or disabled";
            return false;
        }
        return true;
    }
    // A radio group's index is assigned directly, with no Click or SelectItem call, and only its
    // visibility is checked.
    if (auto* group = FindControl<RadioGroup>(form, name)) {
        const auto i = ParseIndex(value);
        if (!i || *i >= static_cast<int>(group->items.size())) {
            error = n + " has no item " + std::string(value);
            return false;
        }
        if (!group->visible) {
            error = n + " is hidden";
            return false;
        }
        group->item_index = *i;
        return true;
    }
    error = HasControl(form, name) ? n + " takes no value" : "unknown control '" + n + "'";
    return false;
}

bool ScenarioSession::Execute(std::string_view raw, std::string& error) {
    const std::string_view line = Trim(raw);
    // A '#' that starts the trimmed line marks a comment. A combo box's "#N" does not clash with
    // this, because it comes after the '='.
    if (line.empty() || line.front() == '#') return true;
    // substr(5) drops the word "click", and Trim then drops the separating blank.
    if (line.starts_with("click ") || line.starts_with("click\t")) {
        const std::string_view control = Trim(line.substr(5));
        // Pending dialog inputs are queued before the name is even checked, so that a dialog
        // opened by this click finds them.
        FlushDialogScripts();
        if (!HasControl(form, control)) {
            error = "unknown control '" + std::string(control) + "'";
            return false;
        }
        if (!Click(form, prompter, control)) {
            error = "cannot click " + std::string(control) + " (hidden, disabled or not clickable)";
            return false;
        }
        return true;
    }
    // Only the first '=' splits the line, so a value may itself contain '='.
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
        error = "expected 'CONTROL = VALUE' or 'click CONTROL'";
        return false;
    }
    const std::string_view left = Trim(line.substr(0, eq));
    const std::string_view value = Trim(line.substr(eq + 1));
    if (left == "answer") {
        if (value == "yes") prompter.QueueAnswer(Answer::kYes);
        else if (value == "no") prompter.QueueAnswer(Answer::kNo);
        else if (value == "ok") prompter.QueueAnswer(Answer::kOk);
        else if (value == "cancel") prompter.QueueAnswer(Answer::kCancel);
        else {
            error = "answer takes yes, no, ok or cancel";
            return false;
        }
        return true;
    }
    if (left == "savefile" || left == "folder" || left == "openfile") {
        if (value.empty()) {
            error = std::string(left) + " takes a path or cancel";
            return false;
        }
        // "cancel" queues an empty answer for the chooser; any other text is queued as the path.
        std::optional<std::string> answer = value == "cancel" ? std::nullopt : std::optional<std::string>(value);
        if (left == "savefile") prompter.QueueSaveFile(std::move(answer));
        else if (left == "folder") prompter.QueueFolder(std::move(answer));
        else prompter.QueueOpenFile(std::move(answer));
        return true;
    }
    if (left == "savecalc" || left == "opencalc") {
        if (value.empty()) {
            error = std::string(left) + " takes a path";
            return false;
        }
        FlushDialogScripts();
        if (left == "savecalc")
            SaveCalculation(form, prompter, std::string(value));
        else
            OpenCalculation(form, prompter, std::string(value));
        return true;
    }
    if (left == "TForm2" || left == "TForm3") {
        if (value != "ok" && value != "cancel") {
            error = std::string(left) + " takes ok or cancel";
            return false;
        }
        const int dialog = left == "TForm2" ? 2 : 3;
        auto& pending = dialog == 2 ? pending_density_ : pending_composition_;
        auto& lines = dialog == 2 ? pending_density_lines_ : pending_composition_lines_;
        // A TFormN line with no inputs before it still queues an empty script, so that the next
        // opening of that dialog is answered ok or cancel.
        DialogScript script = pending ? std::move(*pending) : DialogScript{};
        pending.reset();
        script.ok = value == "ok";
        prompter.QueueDialog(dialog, std::move(script), std::move(lines));
        // The vector was moved from, so it is cleared to leave it in a known empty state for the
        // next inputs.
        lines.clear();
        return true;
    }
    if (left.starts_with("TForm2.")) return SetDialogControl(2, left.substr(7), value, error);
    if (left.starts_with("TForm3.")) return SetDialogControl(3, left.substr(7), value, error);
    // Any other line names a main-window control, with an optional "TForm1." prefix.
    return SetMainControl(left.starts_with("TForm1.") ? left.substr(7) : left, value, error);
}

bool ScenarioSession::ExecuteAll(std::string_view scenario, std::string& error) {
    if (scenario.starts_with("\xEF\xBB\xBF")) scenario.remove_prefix(3);  // a byte-order mark
    // Refused before anything runs: text that is not UTF-8 would reach the outputs damaged.
    if (const int bad = FirstLineNotUtf8(scenario)) {
        error = "line " + std::to_string(bad) + ": the text is not valid UTF-8";
        return false;
    }
    // Checked after every line, because a dialog opened by that line's action may have rejected an
    // input given on an earlier line. The error names the input's own line and splits the input
    // into name and value at its first '='.
    const auto rejected_dialog_input = [&] {
        const auto& r = prompter.FirstRejected();
        if (!r) return false;
        const std::size_t eq = r->input.find('=');
        error = "line " + std::to_string(r->line) + ": TForm" + std::to_string(r->dialog) + " did not take " +
                EscapeControls(r->input.substr(0, eq)) + " = " + EscapeControls(r->input.substr(eq + 1)) +
                " (hidden, disabled or not given such a value)";
        return true;
    };
    int number = 0;
    while (!scenario.empty()) {
        // Lines are split on '\n' only. A final line without '\n' still runs, and a trailing '\n'
        // adds no empty line, because the loop stops once nothing remains.
        const std::size_t end = scenario.find('\n');
        const std::string_view line = scenario.substr(0, end);
        scenario = end == std::string_view::npos ? std::string_view() : scenario.substr(end + 1);
        // line_ is set only while Execute runs, so that SetDialogControl records the current line;
        // outside ExecuteAll it is 0.
        line_ = ++number;
        std::string reason;
        const bool done = Execute(line, reason);
        line_ = 0;
        if (!done) {
            error = "line " + std::to_string(number) + ": " + EscapeControls(reason);
            return false;
        }
        if (rejected_dialog_input()) return false;
    }
    // Inputs left pending after the last line are still handed to the prompter.
    FlushDialogScripts();
    return true;
}

// ---- Output -----------------------------------------------------------------------------------------

namespace {

// The transcript as the printers take it: icons by name.
std::vector<TranscriptLine> Lines(const std::vector<TranscriptEntry>& transcript) {
    std::vector<TranscriptLine> out;
    out.reserve(transcript.size());
    for (const TranscriptEntry& e : transcript) out.push_back({e.kind, e.caption, IconName(e.icon), e.text, e.answer});
    return out;
}

}  // namespace

// The output comes in this order: the transcript, the visible rich-text views, the setting edit
// when it is visible and non-empty, the visible grids, the chart's two series when the chart is
// visible, and last the paths of written files.
std::string ScenarioText(const ScenarioSession& session) {
    std::string out;
    WriteTranscriptText(out, Lines(session.prompter.Transcript()));
    const MainForm& f = session.form;
    for (const auto& [name, view] : {std::pair<const char*, const RichText*>{"RichEdit_Results", &f.RichEdit_Results},
                                     {"ResultChoice", &f.ResultChoice},
                                     {"RichEdit_Legend", &f.RichEdit_Legend}}) {
        if (!view->visible) continue;
        out += std::string(name) + ":\n";
        // Each view line is indented by two spaces under its view's name.
        for (const auto& l : view->lines) out += "  " + Escaped(l) + "\n";
    }
    if (f.Edit_Setting_RU.visible && !f.Edit_Setting_RU.text.empty())
        out += "Edit_Setting_RU: " + Escaped(f.Edit_Setting_RU.text) + "\n";
    for (const auto& [name, grid] : {std::pair<const char*, const Grid*>{"ZTableQ", &f.ZTableQ},
                                     {"ZTableQ2", &f.ZTableQ2},
                                     {"ZTableQ3", &f.ZTableQ3}})
        if (grid->visible) WriteGridText(out, name, *grid);
    if (f.ChartError.visible) {
        WriteChartText(out, "SeriesError", f.ChartError.SeriesError);
        WriteChartText(out, "Series1", f.ChartError.Series1);
    }
    // The report files, for scripts to pick up; the tool never opens them.
    for (const std::string& path : session.prompter.Written()) out += "written: " + Escaped(path) + "\n";
    return out;
}

// Unlike the text output, every control is written whatever its visibility. The comparison appears
// only when device selection ran, while budgets are written whenever there is a last result.
std::string ScenarioJson(ScenarioSession& session) {
    JsonWriter j;
    j.BeginObject();
    j.Key("transcript");
    WriteTranscriptJson(j, Lines(session.prompter.Transcript()));
    j.Key("form");
    j.BeginObject();
    session.form.ForEachControl([&](std::string_view name, const auto& control) {
        j.Key(name);
        WriteControl(j, control);
    });
    j.EndObject();
    // The calculation type is written as its underlying integer.
    j.Field("CalcType", static_cast<int>(session.form.CalcType));
    j.Field("FlowUnit", session.form.FlowUnit);
    if (session.form.last_result && session.form.last_result->selection_ran) {
        j.Key("comparison");
        WriteComparison(j, session.form.last_result->comparison);
    }
    if (session.form.last_result) WriteBudgets(j, *session.form.last_result);
    j.Key("device");
    WriteDevice(j, session.form.Device);
    j.Key("model_flows");
    WriteFlows(j, session.form.model_flows);
    j.Key("written");
    j.BeginArray();
    for (const std::string& path : session.prompter.Written()) j.String(path);
    j.EndArray();
    j.EndObject();
    return j.Text() + "\n";
}

ScenarioResult RunScenario(std::string_view scenario, const ScenarioOptions& options) {
    // The separator is set process-wide before the session exists, so that nothing in the session
    // runs under the former setting.
    if (options.decimal_separator) SetDecimalSeparator(*options.decimal_separator);
    ScenarioSession session;
    // The program file is pointed into output_dir, because reports and the calculation number are
    // placed beside the program file.
    if (!options.output_dir.empty()) session.form.program_file = options.output_dir / "veltor";
    ScenarioResult result;
    std::string error;
    // A malformed scenario gives status 2 and the one-line error, and out stays empty even if
    // earlier lines produced results.
    if (!session.ExecuteAll(scenario, error)) {
        result.status = 2;
        result.err = error;
        return result;
    }
    result.out = options.json ? ScenarioJson(session) : ScenarioText(session);
    return result;
}

}  // namespace veltor::cli

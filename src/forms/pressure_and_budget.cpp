/*
 * Keeps the window's pressure kind (absolute, or gauge over an atmosphere) in step with
 * calculation requests and a settings file, and turns the last result's error budget and device
 * comparison into the texts and dialogs the user opens. Kept reads the settings file once into
 * form.kept_pressure. RestorePressureKind and ComboBox_PressureKindChange read from that cache,
 * and KeepAtmosphere writes back only when the kind or the atmosphere changed. ReadPressureKind
 * and ShowPressureKind move the kind between window and request. The budget and compare buttons
 * act only once last_result (and, for comparing, last_request) is set.
 */
#include "forms/pressure_and_budget.h"

#include "core/captions.h"
#include "core/ini_file.h"
#include "core/number_text.h"
#include "forms/calculate.h"
#include "forms/calculation_file.h"
#include "selection/comparison.h"

namespace veltor {
namespace {

constexpr std::string_view kSection = "Давление";
constexpr std::string_view kKey = "P_atm";
// The kind the user last calculated with, offered again at the next start.
constexpr std::string_view kKindKey = "Kind";
constexpr const char* kKindGauge = "gauge";
constexpr const char* kKindAbsolute = "absolute";

// What the settings file keeps, read once a run; a calculation writes it only when it changes.
const MainForm::KeptPressure& Kept(MainForm& f) {
    MainForm::KeptPressure& k = f.kept_pressure;
    // The read flag makes every later call return the cached values without opening the file
    // again, even if the file has changed since.
    if (k.read) return k;
    k.read = true;
    const IniFile ini = IniFile::Load(f.pressure_settings_file);
    // Only the exact text "gauge" means gauge; a missing key or any other text leaves the kind
    // absolute.
    k.gauge = ini.Value(kSection, kKindKey) == std::optional<std::string>(kKindGauge);
    // With the default 0.0, a kept value of 0 means no atmosphere: ComboBox_PressureKindChange
    // offers only a positive one.
    k.atmosphere_mpa = static_cast<float>(ini.ReadFloat(kSection, kKey, 0.0));
    return k;
}

// The atmosphere's box beside a gauge pressure and the caption naming the kind chosen.
void LayOutPressureKind(MainForm& f) {
    // Item 1 is the gauge kind, by the order SetUpPressureKind gives the items.
    const bool gauge = f.ComboBox_PressureKind.item_index == 1;
    f.Label_Patm.visible = gauge;
    f.Edit_Patm.visible = gauge;
    NamePressureKind(f);
}

}  // namespace

// Starts on absolute pressure, with the atmosphere box hidden and prefilled with the standard
// atmosphere, and with the budget and compare buttons hidden.
void SetUpPressureKind(MainForm& f) {
    f.ComboBox_PressureKind.items = {kPressureAbsolute, kPressureGauge};
    f.ComboBox_PressureKind.Select(0);
    f.Label_Patm.text = "Pатм.";
    f.Label_Patm.visible = false;
    f.Edit_Patm.text = ShortestText(kStandardAtmosphereMpa);
    f.Edit_Patm.visible = false;
    f.Button_Budget.caption = kBudgetCaption;
    f.Button_Budget.visible = false;
    f.Button_Compare.caption = kCompareCaption;
    f.Button_Compare.visible = false;
}

void ComboBox_PressureKindChange(MainForm& f, Prompter&) {
    const bool gauge = f.ComboBox_PressureKind.item_index == 1;
    // The kept atmosphere replaces the typed text only when there is a settings file and it holds
    // a positive value; otherwise the box keeps its text.
    if (gauge && !f.pressure_settings_file.empty() && Kept(f).atmosphere_mpa > 0.0f)
        f.Edit_Patm.text = ShortestText(Kept(f).atmosphere_mpa);
    LayOutPressureKind(f);
}

void KeepAtmosphere(MainForm& f, const CalculationRequest& r) {
    // Nothing is kept without a settings file or while the kind box is hidden, which is also the
    // case ReadPressureKind reports as absolute.
    if (f.pressure_settings_file.empty() || !f.ComboBox_PressureKind.visible) return;
    MainForm::KeptPressure& kept = f.kept_pressure;
    // Fills the cache so the comparison below sees the file's values.
    Kept(f);
    // No write when nothing changed. For an absolute request the atmosphere is not compared, so an
    // absolute run after a gauge one with a kept 0.101 leaves that 0.101 in the cache.
    if (kept.gauge == r.gauge_pressure && (!r.gauge_pressure || kept.atmosphere_mpa == r.atmospheric_mpa)) return;
    // Loaded again and changed only in these keys before saving.
    IniFile ini = IniFile::Load(f.pressure_settings_file);
    ini.WriteString(kSection, kKindKey, r.gauge_pressure ? kKindGauge : kKindAbsolute);
    if (r.gauge_pressure) ini.WriteFloat(kSection, kKey, r.atmospheric_mpa);
    // A folder that takes no file keeps nothing; the calculation stands.
    if (!ini.Save(f.pressure_settings_file)) return;
    // The cache follows only a successful save, so after a failed save the next calculation still
    // sees a change and tries again.
    kept.gauge = r.gauge_pressure;
    if (r.gauge_pressure) kept.atmosphere_mpa = r.atmospheric_mpa;
}

void RestorePressureKind(MainForm& f, Prompter& prompter) {
    // Only a kept gauge kind changes anything; absolute is the state SetUpPressureKind leaves.
    if (f.pressure_settings_file.empty() || !Kept(f).gauge) return;
    f.ComboBox_PressureKind.Select(1);
    // Runs the change handler as a user's selection would, which brings in the kept atmosphere and
    // shows its box.
    ComboBox_PressureKindChange(f, prompter);
}

void NamePressureKind(MainForm& f) {
    f.Label_Pabs.text = NamedForPressureKind(f.Label_Pabs.text, f.ComboBox_PressureKind.item_index == 1);
}

void ReadPressureKind(const MainForm& f, CalculationRequest& r) {
    // A hidden kind box always means absolute, whatever item it has selected.
    r.gauge_pressure = f.ComboBox_PressureKind.visible && f.ComboBox_PressureKind.item_index == 1;
    if (!r.gauge_pressure) return;
    // An atmospheric pressure that is no number is refused by the checks as no atmosphere at all.
    const auto v = ParseFloatNumber(NormalizeDecimal(f.Edit_Patm.text));
    // Text that does not parse becomes 0.
    r.atmospheric_mpa = v.value_or(0.0f);
}

void ShowPressureKind(MainForm& f, const CalculationRequest& r) {
    // For an absolute request the atmosphere box keeps its old text and is only hidden.
    f.ComboBox_PressureKind.Select(r.gauge_pressure ? 1 : 0);
    if (r.gauge_pressure) f.Edit_Patm.text = ShortestText(r.atmospheric_mpa);
    LayOutPressureKind(f);
}

std::string BudgetText(const ErrorBudget& budget) {
    std::string text;
    for (const BudgetRow& row : BudgetRows(budget)) text += row.name + ": " + row.value + "\n";
    // Each row ends with a newline; the last one is dropped, and an empty budget gives an empty
    // text.
    if (!text.empty()) text.pop_back();
    return text;
}

void Button_CompareClick(MainForm& f, Prompter& prompter) {
    // Nothing happens without a stored result that has comparison rows, or without its request.
    if (!f.last_result || f.last_result->comparison.empty() || !f.last_request) return;
    const CalculationResult& result = *f.last_result;
    // The required flows are the last request's bound flows and setting, in the result's flow
    // unit.
    const ComparedFlows required{f.last_request->bound_flows, f.last_request->setting, result.flow_unit};
    const auto chosen = prompter.ShowComparison(result.comparison, required);
    // A closed comparison, or an index past either the comparison or the candidate list, is
    // ignored.
    if (!chosen || *chosen >= result.comparison.size() || *chosen >= result.candidates.size()) return;
    OpenCandidate(f, prompter, *chosen);
}

void OpenCandidate(MainForm& f, Prompter& prompter, std::size_t index) {
    if (!f.last_result || !f.last_request || index >= f.last_result->comparison.size() ||
        index >= f.last_result->candidates.size())
        return;
    // Taken before the window changes: choosing another calculation type clears the results.
    const CalculationRequest request =
        CandidateErrorRequest(*f.last_request, f.last_result->candidates[index], f.last_result->comparison[index]);
    std::string reason;
    // ApplyRequest fills reason, which is shown after the fixed text.
    if (!ApplyRequest(f, prompter, request, reason)) {
        prompter.Message(kCaptionError, "Прибор не может быть открыт: " + reason + ".", Icon::kError);
        return;
    }
    // A new calculation, not the file the selection may have come from.
    f.calculation_file.clear();
    f.Caption = f.BaseCaption;
    // The candidate is calculated at once, as if the user pressed Calculate.
    Button_CalculateClick(f, prompter);
}

std::string CornerBudgetText(const std::vector<CalculationResult::CornerBudget>& corners) {
    std::string text;
    for (const CalculationResult::CornerBudget& c : corners) {
        const ErrorBudget& b = c.budget;
        // One line per corner: pressure and temperature through ShortestText, the flow through
        // FormatUpTo with 3, the device's error through FormatFixed with 2.
        text += "Pабс. " + ShortestText(c.p_mpa) + " МПа, t " + ShortestText(c.t_c) + " °C, " + c.flow + " " +
                FormatUpTo(b.flow, 3) + " " + b.flow_unit + ": δ прибора " + FormatFixed(b.basic, 2) + " %";
        // The total is added only when the budget has additional errors, marked when the addition
        // applies.
        if (b.additional)
            text += ", суммарная " + FormatFixed(b.total, 2) + " %" + (b.addition_applies ? " (с добавкой)" : "");
        text += "\n";
    }
    if (!text.empty()) text.pop_back();
    return text;
}

void Button_BudgetClick(MainForm& f, Prompter& prompter) {
    // Nothing happens before a result with a budget.
    if (!f.last_result || !f.last_result->budget) return;
    std::string text = BudgetText(*f.last_result->budget);
    // The corner lines follow a blank line, and only when the result has corner budgets.
    if (!f.last_result->corner_budgets.empty())
        text += "\n\nПогрешности таблиц в точках диапазона:\n" + CornerBudgetText(f.last_result->corner_budgets);
    // In a prompter without its own ShowText this becomes an information message.
    prompter.ShowText(kBudgetCaption, text);
}

}  // namespace veltor

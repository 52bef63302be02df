#include "forms/pressure_and_budget.h"

#include "core/ini_file.h"
#include "core/number_text.h"

namespace veltor {
namespace {

constexpr std::string_view kSection = "Давление";
constexpr std::string_view kKey = "P_atm";
// The kind the user last calculated with, offered again at the next start.
constexpr std::string_view kKindKey = "Kind";
constexpr const char* kKindGauge = "gauge";
constexpr const char* kKindAbsolute = "absolute";

}  // namespace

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
    f.Label_Patm.visible = gauge;
    f.Edit_Patm.visible = gauge;
    if (gauge && !f.pressure_settings_file.empty()) {
        const double kept = IniFile::Load(f.pressure_settings_file).ReadFloat(kSection, kKey, 0.0);
        if (kept > 0.0) f.Edit_Patm.text = ShortestText(static_cast<float>(kept));
    }
    NamePressureKind(f);
}

void KeepAtmosphere(const MainForm& f, const CalculationRequest& r) {
    if (f.pressure_settings_file.empty() || !f.ComboBox_PressureKind.visible) return;
    IniFile ini = IniFile::Load(f.pressure_settings_file);
    const std::string kind = r.gauge_pressure ? kKindGauge : kKindAbsolute;
    const bool same_kind = ini.Value(kSection, kKindKey).value_or(kKindAbsolute) == kind;
    const bool same_atmosphere =
        !r.gauge_pressure || ini.Value(kSection, kKey) == std::optional<std::string>(ShortestText(r.atmospheric_mpa));
    if (same_kind && same_atmosphere) return;
    ini.WriteString(kSection, kKindKey, kind);
    if (r.gauge_pressure) ini.WriteFloat(kSection, kKey, r.atmospheric_mpa);
    ini.Save(f.pressure_settings_file);   // a folder that takes no file keeps nothing; the calculation stands
}

void RestorePressureKind(MainForm& f) {
    if (f.pressure_settings_file.empty()) return;
    if (IniFile::Load(f.pressure_settings_file).Value(kSection, kKindKey) != std::optional<std::string>(kKindGauge)) return;
    f.ComboBox_PressureKind.Select(1);
    const double kept = IniFile::Load(f.pressure_settings_file).ReadFloat(kSection, kKey, 0.0);
    if (kept > 0.0) f.Edit_Patm.text = ShortestText(static_cast<float>(kept));
    f.Label_Patm.visible = true;
    f.Edit_Patm.visible = true;
    NamePressureKind(f);
}

void NamePressureKind(MainForm& f) {
    const bool gauge = f.ComboBox_PressureKind.item_index == 1;
    struct Names { std::string_view absolute, gauge; };
    static constexpr Names kNames[] = {{"Абс. давление", "Изб. давление"}, {"абсолютного давления", "избыточного давления"}};
    std::string& text = f.Label_Pabs.text;
    for (const Names& n : kNames) {
        const std::string_view from = gauge ? n.absolute : n.gauge, to = gauge ? n.gauge : n.absolute;
        if (const auto at = text.find(from); at != std::string::npos) text.replace(at, from.size(), to);
    }
}

void ReadPressureKind(const MainForm& f, CalculationRequest& r) {
    r.gauge_pressure = f.ComboBox_PressureKind.visible && f.ComboBox_PressureKind.item_index == 1;
    if (!r.gauge_pressure) return;
    // An atmospheric pressure that is no number is refused by the checks as no atmosphere at all.
    const auto v = ParseFloatNumber(NormalizeDecimal(f.Edit_Patm.text));
    r.atmospheric_mpa = v.value_or(0.0f);
}

void ShowPressureKind(MainForm& f, const CalculationRequest& r) {
    f.ComboBox_PressureKind.Select(r.gauge_pressure ? 1 : 0);
    if (r.gauge_pressure) f.Edit_Patm.text = ShortestText(r.atmospheric_mpa);
    f.Label_Patm.visible = r.gauge_pressure;
    f.Edit_Patm.visible = r.gauge_pressure;
    NamePressureKind(f);
}

std::string BudgetText(const ErrorBudget& budget) {
    std::string text;
    for (const BudgetRow& row : BudgetRows(budget)) text += row.name + ": " + row.value + "\n";
    if (!text.empty()) text.pop_back();
    return text;
}

void Button_CompareClick(MainForm& f, Prompter& prompter) {
    if (!f.last_result || f.last_result->comparison.empty()) return;
    prompter.ShowComparison(f.last_result->comparison, f.last_result->flow_unit);
}

void Button_BudgetClick(MainForm& f, Prompter& prompter) {
    if (!f.last_result || !f.last_result->budget) return;
    prompter.Message(kBudgetCaption, BudgetText(*f.last_result->budget), Icon::kInformation);
}

}  // namespace veltor

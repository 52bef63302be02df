// The pressure kind beside the typed pressures, and the budget of a stated error as the window shows it.
#pragma once

#include <string>

#include "calc/input_labels.h"
#include "calc/request.h"
#include "forms/main_form.h"
#include "forms/prompter.h"

namespace veltor {

// The kind of the pressures typed beside them: "абсолютное" or "избыточное" over the atmospheric
// pressure, which shows only for a gauge pressure.
inline constexpr const char* kPressureAbsolute = kCaptionPressureAbsolute.data();
inline constexpr const char* kPressureGauge = kCaptionPressureGauge.data();
void SetUpPressureKind(MainForm& form);
// The kind of pressure (and its atmosphere) the user last calculated with, from the settings file.
void RestorePressureKind(MainForm& form, Prompter& prompter);
void ComboBox_PressureKindChange(MainForm& form, Prompter& prompter);
// The atmospheric pressure of the last calculation at a gauge pressure, kept in the settings and
// offered again when a gauge pressure is chosen.
void KeepAtmosphere(MainForm& form, const CalculationRequest& request);

// The caption of the pressure inputs names the kind chosen ("Изб. давление газа").
void NamePressureKind(MainForm& form);
// The kind and the atmospheric pressure into the request, as the user sees them.
void ReadPressureKind(const MainForm& form, CalculationRequest& request);
// The kind of an opened calculation into the window.
void ShowPressureKind(MainForm& form, const CalculationRequest& request);

// "Составляющие погрешности": how the error the results state is made up, on demand.
inline constexpr const char* kBudgetCaption = "Составляющие погрешности";
// The fitting devices of a selection side by side.
inline constexpr const char* kCompareCaption = "Сравнить приборы";
// The comparison, and the candidate the user chose there opened as its own "Расчет погрешности".
void Button_CompareClick(MainForm& form, Prompter& prompter);
// Candidate `index` of the last selection as "Расчет погрешности" at its upper required flow,
// calculated at once (CandidateErrorRequest); a new calculation the user can save.
void OpenCandidate(MainForm& form, Prompter& prompter, std::size_t index);
void Button_BudgetClick(MainForm& form, Prompter& prompter);
// The budget's table as the box shows it, one "name: value" line a row.
std::string BudgetText(const ErrorBudget& budget);
// The errors of the range tables at each point, a line each: the point, the flow, the device's error
// and, with the additional errors, the total.
std::string CornerBudgetText(const std::vector<CalculationResult::CornerBudget>& corners);

}  // namespace veltor

// Opening and saving a calculation from the window.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "calc/request.h"
#include "forms/main_form.h"
#include "forms/prompter.h"

namespace veltor {

// Saved calculations in the window: "Файл" → "Открыть расчет…" and "Сохранить расчет…".

// The request the window would calculate now: what its visible controls hold, with the gas data of
// the last calculation (or of the opened file) when the medium is the same.
CalculationRequest RequestToSave(const MainForm& form);

// Sets every control of the request as the user would, running the cascade of each choice, so that
// the next press of "Рассчитать" gives the calculation that was saved; the gas data wait for that
// press instead of the dialog. False with the reason when the window cannot show the request.
bool ApplyRequest(MainForm& form, Prompter& prompter, const CalculationRequest& request, std::string& reason);

// Opening and saving a file, with the messages of a failure. The file name then stands in the
// caption after the version.
bool OpenCalculation(MainForm& form, Prompter& prompter, const std::filesystem::path& path);
bool SaveCalculation(MainForm& form, Prompter& prompter, const std::filesystem::path& path);

// The menu commands: the file dialogs, then the above.
void OpenCalculationCommand(MainForm& form, Prompter& prompter);
void SaveCalculationCommand(MainForm& form, Prompter& prompter);

inline constexpr const char* kCalculationFileFilter = "Расчет Велтор-ПК (*.veltor.json)";

}  // namespace veltor

#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "batch/batch.h"
#include "forms/main_form.h"
#include "forms/prompter.h"

namespace veltor {

// Runs the rows while the window shows their progress; rows left when the user cancels have no
// outcome (and `progress.cancel` is set).
using BatchRunner = std::function<std::vector<std::optional<RowOutcome>>(const std::vector<RowRequest>& rows,
                                                                         BatchProgress& progress)>;

inline constexpr const char* kBatchCaption = "Пакетный расчет";
inline constexpr const char* kBatchInputFilter = "Таблицы расчетов (*.csv *.xlsx)";
inline constexpr const char* kBatchOutputFilter = "Книга Excel (*.xlsx);;Таблица CSV (*.csv)";

// "Файл → Пакетный расчет…": the table chosen in the open dialog, its columns checked, every row run
// over the calculation the window shows (the base of the empty cells), and the results saved where
// the user chooses. Each failure is said in a message. True when the results were saved.
bool BatchMenuCommand(MainForm& form, Prompter& prompter, const BatchRunner& run);

}  // namespace veltor

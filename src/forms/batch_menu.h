// The window's batch menu: choosing a table, running it and saying how it went.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "batch/batch.h"
#include "batch/batch_output.h"
#include "forms/main_form.h"
#include "forms/prompter.h"

namespace veltor {

// Runs the batch (RunBatchFile) while the window shows its progress; the user's cancel sets
// `progress.cancel`, and nothing is written then.
using BatchRunner = std::function<BatchFileRun(TableReader& table, const std::optional<CalculationRequest>& base,
                                               const std::filesystem::path& output, const OutputFormat& format,
                                               BatchProgress& progress)>;

inline constexpr const char* kBatchCaption = "Пакетный расчет";
inline constexpr const char* kBatchInputFilter = "Таблицы расчетов (*.csv *.xlsx)";
inline constexpr const char* kBatchOutputFilter = "Книга Excel (*.xlsx);;Таблица CSV (*.csv)";

// "Файл → Пакетный расчет…": the table chosen in the open dialog, its columns checked, the file for
// the results chosen, every row run over the calculation the window shows (the base of the empty
// cells) and its results written as it goes. Each failure is said in a message. True when the
// results were saved.
bool BatchMenuCommand(MainForm& form, Prompter& prompter, const BatchRunner& run);

}  // namespace veltor

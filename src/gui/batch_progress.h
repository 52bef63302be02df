// Running a batch from the window with a progress dialog.
#pragma once

#include <filesystem>
#include <optional>

#include "batch/batch_output.h"

class QWidget;

namespace veltor {

// Runs the batch on every core while a progress dialog shows how many rows are done and how much of
// the table is read; its "Отмена" stops the batch between chunks of rows, and nothing is written
// then. The window stays responsive meanwhile.
BatchFileRun RunWithProgressDialog(QWidget* parent, TableReader& table, const std::optional<CalculationRequest>& base,
                                   const std::filesystem::path& output, const OutputFormat& format,
                                   BatchProgress& progress);

}  // namespace veltor

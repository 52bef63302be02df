#pragma once

#include <optional>
#include <vector>

#include "batch/batch.h"

class QWidget;

namespace veltor {

// Runs the rows on every core while a progress dialog shows how many are done; its "Отмена" stops
// the batch between rows. The window stays responsive meanwhile.
std::vector<std::optional<RowOutcome>> RunWithProgressDialog(QWidget* parent, const std::vector<RowRequest>& rows,
                                                             BatchProgress& progress);

}  // namespace veltor

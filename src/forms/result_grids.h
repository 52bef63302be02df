#pragma once

#include "forms/main_form.h"

namespace veltor {

// The fixed texts of the result grids: row titles, "Q, " + flow unit, "δ, %" and the merged title
// cells, with the cell styles of every fill. The numbers of a calculation are written over them.
void FillErrorTableFrame(MainForm& form);      // ZTableQ
void FillRangeTableFrame(MainForm& form);      // ZTableQ2
void FillThresholdTableFrame(MainForm& form);  // ZTableQ3

}  // namespace veltor

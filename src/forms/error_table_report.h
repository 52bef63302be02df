#pragma once

#include "calc/request.h"
#include "calc/result.h"
#include "forms/main_form.h"
#include "forms/prompter.h"

namespace veltor {

// The names of the error-table report's files for a calculation number.
inline constexpr const char* kErrorTableWorkbookPattern = "calculation_<N>.xlsx";

// The error-table report of a range calculation (range check, metrological calculation, inputs for
// the external flow program) when "Сформировать отчет" is ticked: the workbook "calculation_<N>.xlsx"
// with the table of flows and uncertainties at the corners of the range, and the document
// "calculation_<N>.docx" with the calculation's description and the same table, both under one new
// number, written into the output folder and opened. A file that cannot be written is said in a
// message; then neither file stays and the number does not advance.
void BuildErrorTableReport(MainForm& form, Prompter& prompter, const CalculationRequest& request,
                           const CalculationResult& result);

// The device-selection report of a selection that found devices, when "Сформировать отчет" is ticked:
// the document "calculation_<N>.docx" with the conditions, the medium, the required error, the
// measurement kind and the fitting devices, written into the output folder and opened.
void BuildSelectionReport(MainForm& form, Prompter& prompter, const CalculationRequest& request,
                          const CalculationResult& result);

}  // namespace veltor

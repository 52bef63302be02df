#pragma once

#include "calc/request.h"
#include "core/device_info.h"
#include "forms/main_form.h"
#include "forms/prompter.h"

namespace veltor {

// Names of the written report files in the output folder.
inline constexpr const char* kAmountWorkbookName = "amount.xlsx";
std::string ChartDocumentName(int number);   // "calculation_<number>.docx"

// The data-and-chart report of an error-at-flow or flow-at-error calculation when "Сформировать
// отчет" is ticked: the workbook of flows and uncertainties with its chart and the document with the
// device, the flow ranges and the chart picture, written into the output folder and opened. A folder
// that takes no file, or a file that cannot be written, is said in a message and leaves no file
// behind. The calculation number advances only when the program's folder is writable.
void BuildDataAndChartReport(MainForm& form, Prompter& prompter, const CalculationRequest& request,
                             const DeviceInfo& rec);

}  // namespace veltor

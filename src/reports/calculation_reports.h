// The reports of a calculation, built from its request and result.
#pragma once

#include <string>

#include "calc/request.h"
#include "calc/result.h"
#include "core/device_info.h"
#include "reports/report_document.h"
#include "reports/report_output.h"

namespace veltor {

// The reports of a calculation, built from its request and its result (never from a window), and
// written where `place` says, each with its saved calculation beside it. A report is written only
// when the request asks for one ("Сформировать отчет").

// What the report documents print besides the record: the choices and typed values of the request,
// the flow line of the results text, the error with the additional errors, the version and the date.
ReportContext ReportContextFor(const CalculationRequest& request, const CalculationResult& result,
                             const std::string& version_text);

inline constexpr const char* kNoT20StandardReport =
    "Отчет с графиком погрешности для ВЕЛТОР-Т20 при стандартных условиях не формируется.";

// The data-and-chart report of an error-at-flow or flow-at-error calculation: the workbook of flows
// and uncertainties with its chart (amount.xlsx) and the document with the device, the flow ranges
// and the chart.
void BuildDataAndChartReport(const CalculationRequest& request, const CalculationResult& result, ReportPlace& place,
                             ReportHost& host);

// The error-table report of a range calculation (range check, metrological calculation, inputs for
// the external flow program): the workbook "calculation_<N>.xlsx" with the table of flows and
// uncertainties at the corners of the range, and the document "calculation_<N>.docx" with the
// calculation's description and the same table, under one number.
void BuildErrorTableReport(const CalculationRequest& request, const CalculationResult& result, ReportPlace& place,
                           ReportHost& host);

// The device-selection report of a selection that found devices: the document "calculation_<N>.docx"
// with the conditions, the medium, the required error, the measurement kind and the fitting devices.
void BuildSelectionReport(const CalculationRequest& request, const CalculationResult& result, ReportPlace& place,
                          ReportHost& host);

// The report of whatever the calculation was, when its request asks for one; Т20 at standard
// conditions has no chart report, which is said.
void BuildCalculationReport(const CalculationRequest& request, const CalculationResult& result, ReportPlace& place,
                            ReportHost& host);

}  // namespace veltor

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/candidate_figures.h"
#include "calc/error_budget.h"
#include "calc/request.h"
#include "core/device_info.h"
#include "reports/docx_writer.h"

namespace veltor {

// What the report document reads from the main window besides the record.
struct ReportWindow {
    int calc_type = 4;               // item of the calculation-type list (4 error at flow, 5 flow at error)
    int device_type_item = -1;       // item of the device-type list
    bool additional_errors = false;  // "дополнительная погрешность" ticked
    std::string setting_text;        // the setting edit as typed
    std::string ambient_from, ambient_to;   // the ambient temperature edits as typed
    std::uint8_t medium = 0;         // the medium code (kMediumLiquefiedGas for the liquefied gas)
    int beams = 0;                   // beam count shown: 1, 2, 4; 0 none
    int accuracy_item = -1;          // 0 "обычная", 1 "повышенная"
    bool range_g25 = false, range_100 = false, range_270 = false;   // ВЕЛТОР-Сонар DN50 variants
    bool range_m100 = false, range_m200 = false;                      // ВЕЛТОР-Сонар-М DN50 variants
    bool max_rate_100 = false, max_rate_270 = false;                  // ВЕЛТОР-ВХ7-Сонар DN50 variants
    int composition_basis_item = 0;  // 1 volume, 2 mass, 3 molar percentages; 0 none chosen
    int measurement_kind_item = -1;  // item of the measurement-kind list of device selection
    std::string result_flow_text;    // the flow line of the result text
    float combined_error = 0.0f;     // the error with the additional errors, for an error-at-flow result
    std::string version_text;
    std::string release_date;        // DD.MM.YY
    std::string today;               // DD.MM.YYYY
};

// A message box the report asks the caller to show.
struct ReportMessage {
    std::string caption;
    std::string text;
    bool warning = false;
    friend bool operator==(const ReportMessage&, const ReportMessage&) = default;
};

// The heading block: program, module version, "Расчет № " with the number and the date.
void WriteReportHeading(Document& doc, const ReportWindow& window, std::int32_t number);

// The device, its medium, the additional parameters and the results. A missing modification,
// device type, medium or DN row cuts only its section short, with a message.
void WriteDeviceSection(Document& doc, const DeviceInfo& rec, const ReportWindow& window,
                        std::vector<ReportMessage>& messages);

// The closing section of every report, "Исходные данные расчета": the saved calculation to open to
// recompute it, the program's version and every input of the request under its saved name.
void WriteCalculationInputs(Document& doc, const CalculationRequest& request, const ReportWindow& window,
                            std::string_view saved_file_name);

// "Составляющие погрешности": each component of a stated error with its value as printed, the
// combined value last, so that a reader can follow how the result's error is made up.
void AppendBudgetTable(Document& doc, const ErrorBudget& budget);

// "Составляющие погрешности" of a selection: a row per fitting device, the required error taken
// apart by its components into the basic error the device must show, beside the basic error it
// has above Qпер.
void AppendSelectionBudgetTable(Document& doc, const std::vector<CandidateFigures>& candidates);

// "Сравнение подходящих приборов": the fitting devices side by side, two rows each (the lower and
// the upper required pressure): the characteristic flows, the error at the ends of the required
// flow range and the margin of the required flows inside the range.
void AppendComparisonTable(Document& doc, const std::vector<CandidateFigures>& candidates, std::string_view flow_unit);

// The device-selection report: heading, the pressure and temperature ranges, the medium, the
// required error, the measurement kind and one paragraph per fitting device (`candidate_lines`).
// The ranges, the medium and the conditions are those of `selection`, the record the candidates were
// built from. False, with its message, when the medium has no line: the report is then not written.
bool WriteSelectionReport(Document& doc, const DeviceInfo& selection, const std::vector<std::string>& candidate_lines,
                          const ReportWindow& window, std::int32_t number, std::vector<ReportMessage>& messages);

}  // namespace veltor

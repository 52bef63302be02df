// The sections every report document shares: heading, device, results and inputs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/candidate_figures.h"
#include "calc/error_budget.h"
#include "calc/request.h"
#include "core/device_info.h"
#include "reports/docx_writer.h"

namespace veltor {

// What a report states besides the device record: the request's choices and typed texts it
// quotes, the figures the result states, and the program that wrote it.
struct ReportContext {
    CalculationType type = ErrorAtFlowCalc;
    int device_type = -1;            // DeviceType; -1 none chosen
    bool additional_errors = false;  // the additional errors are counted
    std::string setting_text;        // the setting as typed
    std::string ambient_from, ambient_to;   // the ambient temperatures as typed
    std::uint8_t medium = 0;         // the medium code (kMediumLiquefiedGas for the liquefied gas)
    int beams = 0;                   // 1, 2, 4; 0 where the device has no beam count
    bool higher_accuracy = false;    // the accuracy group "повышенная"
    std::uint32_t range_variant = 0; // the measuring range of a DN50, m3/h; 0 none
    std::optional<std::uint8_t> composition_basis;   // 0 volume, 1 mass, 2 molar percentages
    std::optional<MeasurementKind> measurement_kind;   // the measurement kind of device selection
    std::string result_flow_text;    // the flows a required error holds over, as the results state them
    std::optional<float> stated_error_pct;   // the error the result states at its flow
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
void WriteReportHeading(Document& doc, const ReportContext& window, std::int32_t number);

// The device, its medium, the additional parameters and the results. A missing modification,
// device type, medium or DN row cuts only its section short, with a message.
void WriteDeviceSection(Document& doc, const DeviceInfo& rec, const ReportContext& window,
                        std::vector<ReportMessage>& messages);

// The closing section of every report, "Исходные данные расчета": the saved calculation to open to
// recompute it, the program's version and every input of the request under its saved name.
void WriteCalculationInputs(Document& doc, const CalculationRequest& request, const ReportContext& window,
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
                          const ReportContext& window, std::int32_t number, std::vector<ReportMessage>& messages);

}  // namespace veltor

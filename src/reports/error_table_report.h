// The error-table report of the range calculations: workbook and document.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/device_info.h"
#include "reports/docx_writer.h"
#include "reports/report_document.h"
#include "reports/xlsx_writer.h"

namespace veltor {

// The sheet of the error-table report.
inline constexpr const char* kErrorTableSheetName = "Погрешность измерения";

// The three tables of the range calculations:
//   kTransition  Qнаиб, Qпер, Qнаим (metrological calculation);
//   kWorking     the same, the flows converted to working conditions (inputs of the external flow
//                program), Qнаиб with one decimal;
//   kRange       Qнаиб, Qнаим (range check; metrological calculation of ВЕЛТОР-Т20), with the
//                threshold flow Qпор below for the acoustic families.
enum class ErrorTableVariant { kTransition, kWorking, kRange };

// The variant a calculation type (item of the calculation-type list) gives for a device family;
// nullopt for the types that have no error table.
std::optional<ErrorTableVariant> ErrorTableVariantFor(int calc_type, int device_type);

// What the table is built from: the record as the calculation left it, with its sweeps, the flow
// unit of the result and the compressibility ratios of the sweep points (for kWorking).
struct ErrorTableSource {
    ErrorTableVariant variant = ErrorTableVariant::kTransition;
    DeviceInfo rec;
    std::string flow_unit;
    std::array<float, 5> sweep_k{};
};

// The sheet: titles, the corner temperatures and pressures, a row pair of flows and errors per
// characteristic flow, the notes (and the threshold block). Values are numbers with the format that
// shows their printed decimals; "X" (not defined) and a wet-steam mark are text.
Workbook BuildErrorTableWorkbook(const ErrorTableSource& source);

// The used range of the sheet, B1 to the last written row, column I.
CellRange ErrorTableRange(const Workbook& sheet);

// Appends the cells of `range` as a Word table with the same texts, numbers as the sheet shows them,
// joined cells, edges, bold and alignment.
void AppendSheetTable(Document& doc, const Workbook& sheet, const CellRange& range);

// The document: heading, device section, the required uncertainty, two empty paragraphs and the
// table of the sheet.
Document BuildErrorTableDocument(const ErrorTableSource& source, const Workbook& sheet, const ReportContext& window,
                                 std::int32_t number, std::vector<ReportMessage>& messages);

}  // namespace veltor

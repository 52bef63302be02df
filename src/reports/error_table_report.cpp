#include "reports/error_table_report.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <initializer_list>

#include "calc/result_grids.h"
#include "core/decimals.h"
#include "core/number_text.h"
#include "core/table_format.h"
#include "reports/excel_font.h"

namespace veltor {
namespace {

constexpr const char* kTitle = "Относительная расширенная неопределенность измерения расхода газа";
constexpr const char* kNotNormed = "X - погрешность в данной точке не нормирована.";
constexpr const char* kWetSteam = "* - влажный пар.";
constexpr const char* kColumns = "EFGH";   // the corners (t_from, p_from), (t_from, p_to), (t_to, p_from), (t_to, p_to)
std::string Cell(int corner, int row) { return std::string(1, kColumns[corner]) + std::to_string(row); }

struct FlowPair {
    const char* label;
    int flow_base, error_base;
};

// Writes a printed table value: a number with the format that shows its decimals when the text is a
// plain number, else the text itself ("X", a marked flow).
class TableSheet {
public:
    explicit TableSheet(Workbook& wb) : wb_(wb) {}

    void Text(ExcelFont font, std::string address, std::string text) {
        font.address = std::move(address);
        font.text = std::move(text);
        wb_.WriteStyledCell(font);
    }

    void Value(ExcelFont font, std::string address, const std::string& printed) {
        if (printed == "X") undefined_ = true;
        const auto range = ParseRange(address);
        Text(std::move(font), std::move(address), printed);
        if (!ParseNumber(printed) || printed.find_first_of("eE") != std::string::npos) return;
        // The nearest double to the printed decimal, so that the cell holds exactly what is shown.
        std::string plain = printed;
        const auto sep = plain.find(DecimalSeparator());
        if (sep != std::string::npos) plain[sep] = '.';
        double number = 0;
        std::from_chars(plain.data(), plain.data() + plain.size(), number);
        const std::size_t decimals = sep == std::string::npos ? 0 : plain.size() - sep - 1;
        const int row = range->first.row + 1, col = range->first.col + 1;
        wb_.WriteNumber(row, col, number);
        wb_.SetNumberFormat(row, col, decimals == 0 ? "0" : "0." + std::string(decimals, '0'));
    }

    // Whether an "X" (a value not defined) was printed, which the note then explains.
    bool Undefined() const { return undefined_; }

private:
    Workbook& wb_;
    bool undefined_ = false;
};

}  // namespace

std::optional<ErrorTableVariant> ErrorTableVariantFor(int calc_type, int device_type) {
    switch (calc_type) {
        case 1: return ErrorTableVariant::kRange;
        case 2: return device_type == kT20 ? ErrorTableVariant::kRange : ErrorTableVariant::kTransition;
        case 3: return ErrorTableVariant::kWorking;
        default: return std::nullopt;
    }
}

Workbook BuildErrorTableWorkbook(const ErrorTableSource& source) {
    const DeviceInfo& rec = source.rec;
    const int s = rec.sig_digits;
    const bool working = source.variant == ErrorTableVariant::kWorking;
    const std::string flow_unit = working ? kExternalInputsFlowUnit : source.flow_unit;
    Workbook wb(kErrorTableSheetName);
    TableSheet sheet(wb);

    wb.WriteCell("B1:I1", kTitle, false, 0, true);
    ExcelFont f;
    f.h_center = f.v_center = f.merge = f.set_width = true;
    f.width = 9;
    // The external flow program takes working-condition flows whatever the range was given in.
    sheet.Text(f, "B2:I2",
               rec.standard_conditions == 1 && !working ? "при стандартных условиях." : "при рабочих условиях.");

    f.borders = f.bold = true;
    // The letters the original sheets drew in a symbol font and raised (δ, the degree sign) are
    // written as the characters themselves: the file reads the same in any office program.
    sheet.Text(f, "C3:D3", "Температура, °С");
    for (int i = 0; i < 4; ++i) sheet.Value(f, Cell(i, 3), FormatTableTemperature(CornerTemperature(rec, i), 2, s));
    f.medium_bottom = true;
    sheet.Text(f, "C4:D4", "Абс. давление, МПа");
    for (int i = 0; i < 4; ++i) sheet.Value(f, Cell(i, 4), FormatTableValue(CornerPressure(rec, i), 6, false, s));

    const bool range = source.variant == ErrorTableVariant::kRange;
    const std::vector<FlowPair> pairs =
        range ? std::vector<FlowPair>{{"Q наиб.", kSweepQNaib, kSweepQNaibError}, {"Q наим.", kSweepQDelta, kSweepQDeltaError}}
              : std::vector<FlowPair>{{"Q наиб.", kSweepQNaib, kSweepQNaibError},
                                      {"Q перех.", kSweepSecond, kSweepSecondError},
                                      {"Q наим.", kSweepQDelta, kSweepQDeltaError}};
    bool marked = false;
    int r = 5;
    for (std::size_t p = 0; p < pairs.size(); ++p, r += 2) {
        const FlowPair& pair = pairs[p];
        // The last pair closes the table with thin edges; the others are set apart by a medium one.
        const bool medium = p + 1 < pairs.size();
        const auto marks = CornerFlags(rec, pair.flow_base);
        const auto errors = CornerValues(rec, pair.error_base);
        marked = marked || std::any_of(marks.begin(), marks.end(), [](std::uint8_t m) { return m != 0; });

        f.bold = true;
        f.medium_bottom = medium;
        sheet.Text(f, "C" + std::to_string(r) + ":C" + std::to_string(r + 1), pair.label);
        f.medium_bottom = false;
        sheet.Text(f, "D" + std::to_string(r), "Q, " + flow_unit);
        f.medium_bottom = medium;
        sheet.Text(f, "D" + std::to_string(r + 1), "δ, %");
        f.bold = false;
        for (int i = 0; i < 4; ++i) {
            const auto k = static_cast<std::size_t>(i);
            f.medium_bottom = false;
            sheet.Value(f, Cell(i, r), CornerFlowText(rec, source.sweep_k, pair.flow_base, i, working));
            f.medium_bottom = medium;
            sheet.Value(f, Cell(i, r + 1), FormatTableValue(errors[k], 2, false, s));
        }
    }

    ExcelFont note = f;
    note.borders = note.bold = note.h_center = note.medium_bottom = false;
    const bool acoustic = rec.device_type == kSonar || rec.device_type == kSonarM || rec.device_type == kVortexSonar;
    // The notes below the table, one after the other: "X" explained only where one was printed.
    auto notes = [&](int row, char last_col) {
        std::vector<const char*> lines;
        if (sheet.Undefined()) lines.push_back(kNotNormed);
        if (marked) lines.push_back(kWetSteam);
        for (const char* line : lines) {
            const std::string at = std::to_string(row++);
            sheet.Text(note, "C" + at + ":" + last_col + at, line);
        }
    };
    if (!range) {
        notes(11, 'I');
    } else if (!acoustic) {
        notes(10, 'H');
    } else {
        // The acoustic families measure down to their threshold flow; wet steam is no medium of theirs.
        wb.WriteCell("B10:I10", "Предел чувствительности прибора - Q пороговое (Qпор.):", false, 0, true);
        ExcelFont head = f;
        head.bold = true;
        head.medium_bottom = false;
        sheet.Text(head, "C11:C12", "Q пор.");
        sheet.Text(head, "D11", "Q, " + flow_unit);
        sheet.Text(head, "D12", "δ, %");
        ExcelFont value;
        value.borders = value.merge = value.h_center = value.v_center = true;
        const auto flows = CornerValues(rec, kSweepSecond);
        const auto errors = CornerValues(rec, kSweepSecondError);
        for (int i = 0; i < 4; ++i) {
            const auto k = static_cast<std::size_t>(i);
            sheet.Value(value, Cell(i, 11), FormatTableValue(flows[k], 0, false, s));
            sheet.Value(value, Cell(i, 12), FormatTableValue(errors[k], 2, false, s));
        }
        marked = false;   // wet steam is no medium of the acoustic families
        notes(13, 'H');
    }
    // The whole table on one page width; a table that runs on keeps its title and corner rows.
    wb.SetPrintSetup(1, 4);
    return wb;
}

CellRange ErrorTableRange(const Workbook& sheet) {
    int last = 1;
    for (int row = 1; row <= 64; ++row)
        for (int col = 2; col <= 9; ++col)
            if (const CellContent* c = sheet.Cell(row, col); c && (c->number || (c->text && !c->text->empty())))
                last = row;
    return {{0, 1}, {last - 1, 8}};
}

void AppendSheetTable(Document& doc, const Workbook& sheet, const CellRange& range) {
    const int rows = range.last.row - range.first.row + 1, cols = range.last.col - range.first.col + 1;
    const int table = doc.AddTable(rows, cols);
    doc.UseCellEdges(table);
    auto edge = [](EdgeWeight w) {
        return w == EdgeWeight::kMedium ? DocEdge::kMedium : w == EdgeWeight::kThin ? DocEdge::kThin : DocEdge::kNone;
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const CellContent* content = sheet.Cell(range.first.row + r + 1, range.first.col + c + 1);
            if (!content) continue;
            DocTableCell cell;
            cell.size_pt = 10;
            if (content->text) {
                cell.text = *content->text;
            } else if (content->number) {
                // As the sheet shows it: the decimals of its number format, the program's separator.
                const std::string& format = content->style.number_format;
                const auto point = format.find('.');
                const int decimals = point == std::string::npos ? 0 : static_cast<int>(format.size() - point - 1);
                cell.text = FormatFixed(*content->number, decimals);
            }
            cell.bold = content->style.bold;
            cell.alignment = content->style.h_center ? ParagraphAlignment::kCentre : ParagraphAlignment::kLeft;
            cell.left = edge(content->style.left);
            cell.top = edge(content->style.top);
            cell.bottom = edge(content->style.bottom);
            cell.right = edge(content->style.right);
            doc.SetTableCell(table, r + 1, c + 1, std::move(cell));
        }
    for (const CellRange& m : sheet.Merges())
        if (m.first.row >= range.first.row && m.last.row <= range.last.row && m.first.col >= range.first.col &&
            m.last.col <= range.last.col)
            doc.MergeTableCells(table, {m.first.row - range.first.row + 1, m.first.col - range.first.col + 1,
                                        m.last.row - m.first.row + 1, m.last.col - m.first.col + 1});
}

Document BuildErrorTableDocument(const ErrorTableSource& source, const Workbook& sheet, const ReportContext& window,
                                 std::int32_t number, std::vector<ReportMessage>& messages) {
    const DeviceInfo& rec = source.rec;
    Document doc;
    WriteReportHeading(doc, window, number);
    WriteDeviceSection(doc, rec, window, messages);
    const bool standard = rec.standard_conditions == 1;
    std::string required;
    // The external program's inputs are computed from the standard-condition errors.
    if (source.variant == ErrorTableVariant::kWorking)
        required = "Заданная погрешность (с учетом дополнительной) при стандартных условиях: " + window.setting_text + " %";
    else if (!window.additional_errors)
        required = std::string(standard ? "Заданная погрешность при стандартных условиях: "
                                        : "Заданная погрешность при рабочих условиях: ") +
                   FormatUpTo(rec.setting_copy, 2) + " %";
    else
        required = std::string("Заданная погрешность (с учетом дополнительной) при ") +
                   (standard ? "стандартных условиях: " : "рабочих условиях: ") + window.setting_text + " %";
    doc.AddParagraph(required, 12, ParagraphAlignment::kLeft, false);
    doc.AddParagraph("", 12, ParagraphAlignment::kLeft, false);
    doc.AddParagraph("", 12, ParagraphAlignment::kLeft, false);
    AppendSheetTable(doc, sheet, ErrorTableRange(sheet));
    return doc;
}

}  // namespace veltor

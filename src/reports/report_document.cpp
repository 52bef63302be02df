/*
 * Writes the paragraphs and tables of the Word calculation reports: the heading, the device
 * section with its medium and results, the table of calculation inputs, the budget and comparison
 * tables, and the selection report. Body text goes out one 12-point paragraph at a time through
 * Line. Raised and lowered characters are set afterwards by Mark on the paragraph just added, at
 * character positions counted from the text's start. Problems go into the caller's `messages`; a
 * missing device type, modification or medium stops the section that needs it. Each Mark has to
 * come right after the Line it targets.
 */
#include "reports/report_document.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/captions.h"
#include "calc/gas_components.h"
#include "calc/input_labels.h"
#include "calc/lists.h"
#include "core/decimals.h"
#include "core/number_text.h"
#include "core/text.h"
#include "medium/medium_types.h"
#include "medium/pure_substances.h"

namespace veltor {
namespace {

constexpr auto kLeft = ParagraphAlignment::kLeft;
constexpr auto kCentre = ParagraphAlignment::kCentre;
// Units as a Russian text sets them: the degree sign before a Cyrillic "С", a blank before each.
constexpr const char* kDegrees = " °С";
constexpr const char* kMpa = " МПа";

// Characters of a text: the positions of the document's marks count them.
int CharCount(std::string_view text) { return static_cast<int>(CodePoints(text)); }

// Every body paragraph: 12 pt, left aligned. Mark and SetScript act on LastParagraphNumber, so a
// mark must be set before the next Line is added.
void Line(Document& doc, std::string_view text, bool bold = false) { doc.AddParagraph(text, 12, kLeft, bold); }

// Marks `count` characters of the last paragraph, starting at the byte offset `at` of its text.
void Mark(Document& doc, ScriptMode mode, std::string_view text, std::size_t at, int count) {
    // The document counts 1-based characters while `at` is a byte offset, so the prefix is
    // converted first. For "СО2" with at = 4 bytes, CharCount("СО") is 2 and the mark starts at
    // character 3.
    doc.SetScript(mode, doc.LastParagraphNumber(), count, CharCount(text.substr(0, at)) + 1);
}


// "м3/ч" has its "3" raised; "кг/ч" is left as it is.
void RaiseUnitCube(Document& doc, std::string_view text, std::size_t unit_at, std::string_view unit) {
    // Mass units carry no cube, so nothing is raised.
    if (unit == kFlowUnitMass) return;
    const std::size_t m = unit.find("м");
    // The "3" follows "м", which is two bytes in UTF-8. For "м3/ч" at byte unit_at, the mark
    // covers the one character at unit_at + 0 + 2. A unit without "м" gets no mark.
    if (m != std::string_view::npos) Mark(doc, ScriptMode::kSuperscript, text, unit_at + m + std::string_view("м").size(), 1);
}

// Errors are queued under kCaptionError with the flag false; the DN warning below uses
// kCaptionWarning with true.
void Error(std::vector<ReportMessage>& messages, std::string text) { messages.push_back({std::string(kCaptionError), std::move(text), false}); }

// The diameter text of the record's DN index, from the family's DN list: the size, or the typed
// diameter of "Другой"; nullopt when the family has no such item.
std::optional<std::string> DnText(const DeviceInfo& rec) {
    const auto& items = DnItems(rec.device_type, rec.modification);
    // A DN index at or past the end of the family's list gives nullopt rather than a read past it.
    if (rec.dn_index >= items.size()) return std::nullopt;
    const std::string& item = items[rec.dn_index];
    // The "Другой" item stands for the typed diameter, printed with up to one decimal.
    return IsOwnDnItem(item) ? FormatUpTo(rec.own_dn_mm, 1) : item;
}

void WriteDnParagraph(Document& doc, const DeviceInfo& rec, std::vector<ReportMessage>& messages) {
    const auto dn = DnText(rec);
    if (dn) {
        Line(doc, "Диаметр условного прохода DN: " + *dn + " мм.");
    } else if (rec.device_type == kVortex || rec.device_type == kT20) {
        messages.push_back({std::string(kCaptionWarning), "Не указан диаметр условного прохода Dy!", true});
    } else {
        Line(doc, "");
    }
}

void WriteNaturalGasData(Document& doc, const DeviceInfo& rec) {
    const std::string density = "Плотность газа при НУ: " + FormatFixed(rec.rho_st, 4) + " кг/м3";
    Line(doc, density);
    // The last character of the density line is the "3" of "кг/м3", so CharCount(density) is its
    // 1-based position.
    doc.SetScript(ScriptMode::kSuperscript, doc.LastParagraphNumber(), 1, CharCount(density));
    const std::string nitrogen = "Количество азота в газе (N2): " + FormatFixed(rec.composition[0], 2) + " %";
    Line(doc, nitrogen);
    // "N" is one ASCII byte, so find("N2") + 1 is the byte offset of the "2" that is lowered.
    Mark(doc, ScriptMode::kSubscript, nitrogen, nitrogen.find("N2") + 1, 1);
    const std::string carbon = "Количество СО2 в газе: " + FormatFixed(rec.composition[1], 2) + " %";
    Line(doc, carbon);
    // The "СО" here is written in Cyrillic letters, four bytes in all, so the "2" sits at find +
    // 4.
    Mark(doc, ScriptMode::kSubscript, carbon, carbon.find("СО2") + std::string_view("СО").size(), 1);
}

struct Component {
    const char* label;
    std::size_t index;
};

// Every run of digits of the label's formula is lowered with one mark.
void WriteComponent(Document& doc, const DeviceInfo& rec, const Component& c) {
    const std::string label = c.label;
    const std::string text = label + FormatFixed(rec.composition[c.index], 2) + " %";
    Line(doc, text);
    // The text starts with the label, so a byte offset in the label is the same offset in the
    // text. For a label holding "C3H8", the runs "3" and "8" each get their own one-character
    // mark.
    for (std::size_t i = 0; i < label.size();) {
        if (label[i] < '0' || label[i] > '9') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < label.size() && label[end] >= '0' && label[end] <= '9') ++end;
        // A run of several digits, such as "10", is lowered as one mark of that many characters.
        Mark(doc, ScriptMode::kSubscript, text, i, static_cast<int>(end - i));
        i = end;
    }
}

void WriteGasComposition(Document& doc, const DeviceInfo& rec, const ReportContext& window) {
    static constexpr const char* kBases[] = {"Объемный", "Массовый", "Молярный"};
    // A missing basis, or an index past the three names, leaves an empty paragraph instead.
    if (window.composition_basis && *window.composition_basis < std::size(kBases))
        Line(doc, std::string("Тип процентного состава газа: ") + kBases[*window.composition_basis]);
    else
        Line(doc, "");
    Line(doc, "");
    Line(doc, "Паспорт газа:");
    // One line per component slot the medium code lists, each with its share to two decimals.
    for (const GasComponentSlot& c : CompositionComponents(rec.medium_code))
        WriteComponent(doc, rec, Component{c.report_label.data(), c.slot});
}

enum class GasBlock { kNone, kNaturalGas, kComposition };

struct MediumLine {
    std::string text;
    GasBlock block;
};

// The line of a built-in substance, named with a capital as the lists of ВЕЛТОР-ВХ7 name it.
std::optional<MediumLine> SubstanceLine(std::string_view head, int code) {
    // A code outside 0..255 cannot be a MediumCode, so it gets the empty name and no substance
    // line.
    const std::string_view name = code >= 0 && code <= 255 ? PureSubstanceName(static_cast<MediumCode>(code)) : "";
    if (name.empty()) return std::nullopt;
    return MediumLine{std::string(head) + Capitalised(name), GasBlock::kNone};
}

// The medium line by code, the medium capitalised as the window's list names it.
std::optional<MediumLine> GeneralMediumLine(int code) {
    // Substance names are tried first, so a code that names a substance never reaches the switch
    // below.
    if (auto line = SubstanceLine("Тип измеряемой среды: ", code)) return line;
    switch (code) {
        // The natural-gas block prints density, nitrogen and carbon dioxide; the composition block
        // prints the gas passport.
        case 1: return MediumLine{"Тип измеряемой среды: Газ природный, метод расчета NX19", GasBlock::kNaturalGas};
        case 2: return MediumLine{"Тип измеряемой среды: Газ природный, метод расчета ГОСТ 30319.2", GasBlock::kNaturalGas};
        case 3: return MediumLine{"Тип измеряемой среды: Газ нефтяной, попутный, коксовый, метод расчета ВНИЦ СМВ", GasBlock::kComposition};
        case 4: return MediumLine{"Тип измеряемой среды: Газ нефтяной, попутный, коксовый, метод расчета ГСССД", GasBlock::kComposition};
        case 5: return MediumLine{"Тип измеряемой среды: Газ природный, метод расчета ГОСТ 30319.3", GasBlock::kComposition};
        case 6: return MediumLine{"Тип измеряемой среды: Газ, метод расчета ГСССД МР 135-07", GasBlock::kComposition};
        case 7: return MediumLine{"Тип измеряемой среды: Газ, метод расчета ГСССД МР 118-05", GasBlock::kComposition};
        case 21: return MediumLine{"Тип измеряемой среды: Пользовательский", GasBlock::kNone};
        case 255: return MediumLine{"Тип измеряемой среды: Сжиженный углеводородный газ", GasBlock::kComposition};
        default: return std::nullopt;
    }
}

// The lines of ВЕЛТОР-ВХ7-Сонар's media, by medium code: the substances of its list, and its gases
// with wording of their own.
std::optional<MediumLine> CombinedMediumLine(std::uint8_t medium) {
    // A medium the full-bore ВЕЛТОР-ВХ7-Сонар list does not hold gives nullopt, which
    // WriteMediumLine reports as "no medium chosen".
    if (MediumIndexOf(kVortexSonar, kVortexSonarFullBore, medium) < 0) return std::nullopt;
    if (auto line = SubstanceLine("Тип среды измерения: ", medium)) return line;
    struct Keyed {
        std::uint8_t medium;
        const char* text;
        GasBlock block;
    };
    static constexpr Keyed kLines[] = {
        {kMediumNx19, "Тип среды измерения: Газ природный, Метод расчета NX19", GasBlock::kNaturalGas},
        {kMediumGerg91, "Тип среды измерения: Газ природный, Метод расчета ГОСТ 30319.2", GasBlock::kNaturalGas},
        {kMediumPetroleumVnic, "Тип среды измерения: Газ нефтяной, попутный, коксовый, Метод расчета ВНИЦ СМВ",
         GasBlock::kComposition},
        {kMediumPetroleumGsssd, "Тип среды измерения: Газ нефтяной, попутный, коксовый, Метод расчета ГСССД",
         GasBlock::kComposition},
        {kMediumLiquefiedGas, "Тип среды измерения: Сжиженный углеводородный газ", GasBlock::kComposition},
    };
    // Of the media on the list, those neither a substance nor in kLines also give nullopt.
    for (const Keyed& k : kLines)
        if (k.medium == medium) return MediumLine{k.text, k.block};
    return std::nullopt;
}

// The medium line and its gas block; false, with the message, when there is no line.
bool WriteMediumLine(Document& doc, const DeviceInfo& rec, const ReportContext& window,
                     const std::optional<MediumLine>& medium, std::vector<ReportMessage>& messages) {
    // WriteSelectionReport stops on this false; WriteMediumSection goes on, with only the message
    // as a trace.
    if (!medium) {
        Error(messages, "Не выбран тип среды измерения.");
        return false;
    }
    Line(doc, medium->text);
    if (medium->block == GasBlock::kNaturalGas) WriteNaturalGasData(doc, rec);
    if (medium->block == GasBlock::kComposition) WriteGasComposition(doc, rec, window);
    return true;
}

// The ambient temperatures as typed.
void WriteAmbientTemperature(Document& doc, const ReportContext& window) {
    Line(doc, "Заданная температура окружающей среды:");
    Line(doc, "Т среды: от " + window.ambient_from + " до " + window.ambient_to + kDegrees);
}

// The medium section; `combined` is the ВЕЛТОР-ВХ7-Сонар variant with its own wording and list.
void WriteMediumSection(Document& doc, const DeviceInfo& rec, const ReportContext& window, bool combined,
                        std::vector<ReportMessage>& messages) {
    Line(doc, "");
    Line(doc, "Параметры измеряемой среды", true);
    Line(doc, "");
    const bool standard = rec.standard_conditions == 1;
    if (IsRangeType(window.type)) {
        // The ВЕЛТОР-ВХ7-Сонар variant prints pressures with up to 3 decimals, the others with up
        // to 6.
        const int p_decimals = combined ? 3 : 6;
        Line(doc, "Заданный диапазон абс. давлений измеряемой среды: от " + FormatUpTo(rec.p_from, p_decimals) + kMpa +
                      " до " + FormatUpTo(rec.p_to, p_decimals) + kMpa);
        Line(doc, "Заданный диапазон температур измеряемой среды: от " + FormatUpTo(rec.t_from, 2) + kDegrees + " до " +
                      FormatUpTo(rec.t_to, 2) + kDegrees + ".");
    } else {
        // Outside the range types the single working point is printed: pressure in kPa, and
        // temperature taken from kelvin. For example, t_work 293.15 prints as 20.
        Line(doc, "Абсолютное давление измеряемой среды: " + FormatUpTo(rec.p_work, 3) + " кПа");
        Line(doc, "Температура измеряемой среды: " + FormatUpTo(rec.t_work - 273.15, 2) + kDegrees + ".");
    }
    // Only the error-at-flow calculation states the given flow. The ВЕЛТОР-ВХ7-Сонар wording names
    // the gas and always shows two decimals.
    if (window.type == ErrorAtFlowCalc) {
        std::string text = combined ? (standard ? "Расход газа при стандартных условиях: " : "Расход газа при рабочих условиях: ")
                                    : (standard ? "Расход при стандартных условиях: " : "Расход при рабочих условиях: ");
        text += combined ? FormatFixed(rec.flow_given, 2) : FormatUpTo(rec.flow_given, 2);
        text += " ";
        // Taken before the unit is appended, so RaiseUnitCube gets the unit's byte offset in this
        // very text.
        const std::size_t unit_at = text.size();
        text += rec.flow_unit;
        Line(doc, text);
        RaiseUnitCube(doc, text, unit_at, rec.flow_unit);
    }
    // The ВЕЛТОР-ВХ7-Сонар variant looks up the medium chosen in the window; the others look up
    // the record's medium code.
    const auto medium = combined ? CombinedMediumLine(window.medium) : GeneralMediumLine(rec.medium_code);
    WriteMediumLine(doc, rec, window, medium, messages);
}

std::string BeamsText(int beams) {
    switch (beams) {
        case 1: return ", один луч.";
        case 2: return ", два луча.";
        case 4: return ", четыре луча.";
        // Any other beam count adds nothing to the modification line.
        default: return "";
    }
}

void WriteResults(Document& doc, const DeviceInfo& rec, const ReportContext& window) {
    // Only these two calculation types have a results section; the range types stop here.
    if (window.type != ErrorAtFlowCalc && window.type != FlowAtErrorCalc) return;
    Line(doc, "");
    Line(doc, "Результаты расчета", true);
    Line(doc, "");
    const bool standard = rec.standard_conditions == 1;
    const char* conditions = standard ? "стандартным условиям" : "рабочим условиям";
    const char* flow_middle = standard ? " % расход при стандартных условиях, составляет: "
                                       : " % расход при рабочих условиях, составляет: ";
    // An error not defined at the point is stated as not stated.
    const std::string stated = window.stated_error_pct ? FormatUpTo(*window.stated_error_pct, 2) + " %" : "не нормирована";
    // Four wordings: flow-at-error or error-at-flow, each with or without the additional errors.
    // The first two end with the stated error, the last two with the result flow.
    if (window.type == ErrorAtFlowCalc && !window.additional_errors) {
        Line(doc, std::string("Пределы допускаемой относительной погрешности расходомера-счетчика по показаниям счетчика "
                              "объема рабочего газа (пара), приведенного к ") +
                      conditions + ", равны: " + stated);
    } else if (window.type == ErrorAtFlowCalc) {
        Line(doc, std::string("Погрешность расходомера-счетчика (с учетом дополнительной погрешности), приведенная к ") +
                      conditions + ", равна: " + stated);
    } else if (!window.additional_errors) {
        Line(doc, "Для относительной погрешности расходомера-счетчика по показаниям счетчика объема рабочего газа (пара) " +
                      FormatUpTo(rec.err_required, 2) + flow_middle + window.result_flow_text);
    } else {
        Line(doc, "Для погрешности расходомера-счетчика (включая дополнительную погрешность): " + window.setting_text +
                      flow_middle + window.result_flow_text);
    }
}

}  // namespace

// Four centred bold 14-point paragraphs, the last one empty, ahead of every report.
void WriteReportHeading(Document& doc, const ReportContext& window, std::int32_t number) {
    doc.AddParagraph("Программный комплекс \"ВЕЛТОР-ПК\"", 14, kCentre, true);
    doc.AddParagraph("модуль \"Расчет погрешности\" версия " + window.version_text + " от " + window.release_date, 14,
                     kCentre, true);
    doc.AddParagraph("Расчет № " + std::to_string(number) + " от " + window.today + " ", 14, kCentre, true);
    doc.AddParagraph("", 14, kCentre, true);
}

void WriteDeviceSection(Document& doc, const DeviceInfo& rec, const ReportContext& window,
                        std::vector<ReportMessage>& messages) {
    Line(doc, "");
    Line(doc, "Параметры прибора:", true);
    Line(doc, "");
    // These two suffixes are used only on the full-bore lines (and врезной takes the beams).
    const std::string accuracy = window.higher_accuracy ? ", повышенной точности" : "";
    const std::string beams = BeamsText(window.beams);
    auto base_error_and_medium = [&] {
        WriteDnParagraph(doc, rec, messages);
        Line(doc, "Максимальная точность измерения расхода: " + FormatFixed(rec.err_base, 1) + " %");
        WriteMediumSection(doc, rec, window, false, messages);
    };
    // A missing modification or device type returns with an error message. The
    // additional-parameters block and the results are then not written either.
    switch (rec.device_type) {
        case kT20:
        case kVortex:
            Line(doc, rec.device_type == kT20 ? "Тип прибора: ВЕЛТОР-Т20" : "Тип прибора: ВЕЛТОР-ВХ7");
            if (rec.modification == kVortexPps) Line(doc, "Модификация прибора: Полнопроходной-ППС.");
            else if (rec.modification == kVortexDdp) Line(doc, "Модификация прибора: Полнопроходной-ДДП.");
            else return Error(messages, "Не выбрана модификация прибора.");
            // For ВЕЛТОР-Т20 and ВЕЛТОР-ВХ7 the DN comes before the base error, and the medium
            // section follows.
            base_error_and_medium();
            break;
        case kVortexSonar:
            Line(doc, "Тип прибора: ВЕЛТОР-ВХ7-Сонар");
            if (rec.modification == kVortexSonarFullBore) Line(doc, "Модификация прибора: Полнопроходной");
            else if (rec.modification == kVortexSonarImmersion) Line(doc, "Модификация прибора: Погружной");
            else return Error(messages, "Не выбрана модификация прибора.");
            WriteDnParagraph(doc, rec, messages);
            // The flow-range line appears only for full bore at the first DN item, and only for
            // the listed range values; any other value prints nothing.
            if (rec.modification == kVortexSonarFullBore && rec.dn_index == 0) {
                if (window.range_variant == 100) Line(doc, "Максимальный расход при раб. условиях 100 м3/ч");
                if (window.range_variant == 270) Line(doc, "Максимальный расход при раб. условиях 270 м3/ч");
            }
            WriteMediumSection(doc, rec, window, true, messages);
            break;
        case kSonar:
            Line(doc, "Тип прибора: ВЕЛТОР-Сонар");
            switch (rec.modification) {
                case kSonarFullBore: Line(doc, "Модификация прибора: полнопроходной" + accuracy + beams); break;
                case kSonarInsert: Line(doc, "Модификация прибора: врезной" + beams); break;
                case kSonarImmersion: Line(doc, "Модификация прибора: погружной"); break;
                case kSonarMonoImmersion: Line(doc, "Модификация прибора: моно-погружной"); break;
                default: return Error(messages, "Не выбрана модификация прибора.");
            }
            // ВЕЛТОР-Сонар prints its range line before the DN, unlike the vortex families.
            if (rec.modification == kSonarFullBore && rec.dn_index == 0) {
                const char* prefix = "Модификация в зависимости от диапазона расходов: ";
                if (window.range_variant == 25) Line(doc, std::string(prefix) + "G25.");
                if (window.range_variant == 100) Line(doc, std::string(prefix) + "100.");
                if (window.range_variant == 270) Line(doc, std::string(prefix) + "270.");
            }
            WriteDnParagraph(doc, rec, messages);
            WriteMediumSection(doc, rec, window, false, messages);
            break;
        case kSonarM:
            Line(doc, "Тип прибора: ВЕЛТОР-Сонар-М");
            // ВЕЛТОР-Сонар-М has only the full-bore modification; anything else is an error.
            if (rec.modification != kSonarFullBore) return Error(messages, "Не выбрана модификация прибора.");
            Line(doc, "Модификация прибора: полнопроходной" + accuracy + beams);
            if (rec.dn_index == 0) {
                const char* prefix = "Модификация в зависимости от диапазона расходов: ";
                if (window.range_variant == 100) Line(doc, std::string(prefix) + "100.");
                if (window.range_variant == 200) Line(doc, std::string(prefix) + "200.");
            }
            WriteDnParagraph(doc, rec, messages);
            WriteMediumSection(doc, rec, window, false, messages);
            break;
        default: return Error(messages, "Не выбран тип прибора.");
    }
    // The ambient temperatures belong to the additional errors and are printed only with them.
    if (window.additional_errors) {
        Line(doc, "");
        Line(doc, "Дополнительные параметры расчета:", true);
        Line(doc, "");
        WriteAmbientTemperature(doc, window);
    }
    WriteResults(doc, rec, window);
}

void WriteCalculationInputs(Document& doc, const CalculationRequest& request, const ReportContext& window,
                            std::string_view saved_file_name) {
    Line(doc, "");
    Line(doc, "");
    Line(doc, "Исходные данные расчета", true);
    // Each paragraph from the title down is kept with the next one, so the whole lead-in moves to
    // a new page with the table.
    doc.KeepWithNext();
    Line(doc, "");
    doc.KeepWithNext();
    Line(doc, "Версия программы: " + window.version_text + " от " + window.release_date);
    doc.KeepWithNext();
    Line(doc, "Файл расчета: " + std::string(saved_file_name) +
                  " (Файл → Открыть расчет… или veltor-calc calc повторяет этот расчет)");
    doc.KeepWithNext();
    Line(doc, "");
    doc.KeepWithNext();
    // Each input under its window label with the value as the window shows it; the small third
    // column names the field of the saved calculation, which a batch table takes as its column.
    const std::vector<InputRow> rows = CalculationInputRows(request);
    // One row more than the inputs for the heads; rows and columns count from 1.
    const int table = doc.AddTable(static_cast<int>(rows.size()) + 1, 3);
    doc.SetColumnWeights(table, {9, 7, 5});
    // Kept on one page where it fits; the paragraphs above are chained to it.
    doc.KeepTogether(table);
    doc.SetTableCell(table, 1, 1, {"Параметр", true, kLeft, 10});
    doc.SetTableCell(table, 1, 2, {"Значение", true, kLeft, 10});
    doc.SetTableCell(table, 1, 3, {"Поле файла расчета", true, kLeft, 8});
    int row = 2;
    for (const InputRow& input : rows) {
        doc.SetTableCell(table, row, 1, {input.label, false, kLeft, 10});
        doc.SetTableCell(table, row, 2, {input.value, false, kLeft, 10});
        doc.SetTableCell(table, row, 3, {input.field, false, kLeft, 8});
        ++row;
    }
}

namespace {

// A table the reports append after their result: an empty line, its bold title kept with what
// follows, a lead line where given, then the heads in bold and the body, all in `pt` points, kept
// together on a page where it fits.
void AppendTitledTable(Document& doc, std::string_view title, std::string_view lead, const std::vector<std::string>& heads,
                       std::vector<int> weights, const std::vector<std::vector<std::string>>& body, int pt) {
    // The empty line is not chained, so a page may break before the title but not between the
    // title and the table.
    Line(doc, "");
    Line(doc, title, true);
    doc.KeepWithNext();
    if (!lead.empty()) {
        Line(doc, lead);
        doc.KeepWithNext();
    }
    // Heads fill row 1 and the body starts at row 2, one table row per body row.
    const int table = doc.AddTable(static_cast<int>(body.size()) + 1, static_cast<int>(heads.size()));
    doc.SetColumnWeights(table, std::move(weights));
    doc.KeepTogether(table);
    for (std::size_t c = 0; c < heads.size(); ++c)
        doc.SetTableCell(table, 1, static_cast<int>(c) + 1, {heads[c], true, kLeft, pt});
    for (std::size_t r = 0; r < body.size(); ++r)
        for (std::size_t c = 0; c < body[r].size(); ++c)
            doc.SetTableCell(table, static_cast<int>(r) + 2, static_cast<int>(c) + 1, {body[r][c], false, kLeft, pt});
}

}  // namespace

void AppendBudgetTable(Document& doc, const ErrorBudget& budget) {
    std::vector<std::vector<std::string>> body;
    // Two columns, name and value, weighted 3:1.
    for (const BudgetRow& r : BudgetRows(budget)) body.push_back({r.name, r.value});
    AppendTitledTable(doc, "Составляющие погрешности", {}, {"Составляющая", "Значение"}, {3, 1}, body, 10);
}

void AppendSelectionBudgetTable(Document& doc, const std::vector<CandidateFigures>& candidates) {
    // No candidates, no table.
    if (candidates.empty()) return;
    // The first candidate decides whether the lead line and the three additional columns appear;
    // every row follows that choice.
    const ErrorBudget& first = candidates.front().required;
    const std::string lead = first.additional ? "Заданная погрешность " + FormatFixed(first.total, 2) +
                                                    " % за вычетом дополнительных: " + CombinationRule(first) + ", " +
                                                    AmbientRangeText(first) + "."
                                              : std::string();
    std::vector<std::string> heads = {"Прибор", "Основная погрешность выше Q перех., %"};
    std::vector<int> weights{7, 4};
    if (first.additional) {
        heads.insert(heads.end(), {"δd, %", "A, %", "B, %"});
        weights.insert(weights.end(), {2, 2, 2});
    }
    heads.push_back("Погрешность, которую должен обеспечить прибор, %");
    weights.push_back(4);
    std::vector<std::vector<std::string>> body;
    for (const CandidateFigures& candidate : candidates) {
        const ErrorBudget& b = candidate.required;
        std::vector<std::string>& row = body.emplace_back(std::vector<std::string>{candidate.device, FormatFixed(b.err_base, 2)});
        // Sizes and ambient parts with up to three decimals, filled only when the first candidate
        // has the additional columns.
        if (first.additional)
            row.insert(row.end(), {FormatUpTo(b.parts.size, 3), FormatUpTo(b.parts.ambient_a, 3), FormatUpTo(b.parts.ambient_b, 3)});
        // A required basic error of zero or less is shown as "-".
        row.push_back(b.basic > 0.0f ? FormatFixed(b.basic, 2) : std::string("-"));
    }
    AppendTitledTable(doc, "Составляющие погрешности", lead, heads, std::move(weights), body, 8);
}

void AppendComparisonTable(Document& doc, const std::vector<CandidateFigures>& candidates, std::string_view flow_unit) {
    if (candidates.empty()) return;
    const std::string unit = ", " + std::string(flow_unit);
    // Negative figures are shown as "-".
    const auto number = [](float v, int decimals) { return v < 0.0f ? std::string("-") : FormatUpTo(v, decimals); };
    // Two rows a device: at the lower and at the upper pressure.
    std::vector<std::vector<std::string>> body;
    for (const CandidateFigures& c : candidates) {
        // Two rows a device: the low-pressure row carries the name and the margin, the
        // high-pressure row leaves them blank. Three candidates give six body rows under the head
        // row.
        for (const CandidateFigures::AtPressure* at : {&c.low, &c.high}) {
            const bool first = at == &c.low;
            body.push_back({first ? c.device : std::string(), FormatUpTo(at->p_mpa, 6), number(at->q_naim, 1),
                            number(at->q_per, 1), number(at->q_naib, 1), number(at->error_from, 2),
                            number(at->error_to, 2), first ? FormatUpTo(c.margin_pct, 1) : std::string()});
        }
    }
    AppendTitledTable(doc, "Сравнение подходящих приборов", {},
                      {"Прибор", "P, МПа", "Q наим." + unit, "Q перех." + unit, "Q наиб." + unit, "δ при Q от, %",
                       "δ при Q до, %", "Запас, %"},
                      {8, 3, 3, 3, 3, 3, 3, 3}, body, 8);
}

// Returns false when the medium has no line; the heading, ranges and messages written so far stay
// in `doc`.
bool WriteSelectionReport(Document& doc, const DeviceInfo& selection, const std::vector<std::string>& candidate_lines,
                          const ReportContext& window, std::int32_t number, std::vector<ReportMessage>& messages) {
    WriteReportHeading(doc, window, number);
    Line(doc, "");
    Line(doc, "Параметры измеряемой среды", true);
    Line(doc, "");
    // Each range is its own paragraph after a line feed, indented by a tab.
    Line(doc, "Заданный диапазон абс. давлений измеряемой среды:\n\tот " + FormatUpTo(selection.p_from, 6) + kMpa + " до " +
                  FormatUpTo(selection.p_to, 6) + kMpa);
    Line(doc, "Заданный диапазон температур измеряемой среды:\n\tот " + FormatUpTo(selection.t_from, 2) + kDegrees +
                  " до " + FormatUpTo(selection.t_to, 2) + kDegrees + ".");
    Line(doc, "");
    if (!WriteMediumLine(doc, selection, window, GeneralMediumLine(selection.medium_code), messages)) return false;
    Line(doc, "");
    const bool standard = selection.standard_conditions == 1;
    if (!window.additional_errors) {
        Line(doc, std::string(standard ? "Заданная погрешность при стандартных условиях: "
                                       : "Заданная погрешность при рабочих условиях: ") +
                      FormatUpTo(selection.setting_copy, 2) + " %");
    } else {
        Line(doc, std::string("Заданная погрешность (с учетом дополнительной) при ") +
                      (standard ? "стандартных условиях: " : "рабочих условиях: ") + window.setting_text + " %");
        // With additional errors the ambient range follows the required error; without them only
        // the plain setting is printed.
        WriteAmbientTemperature(doc, window);
    }
    Line(doc, "");
    Line(doc, "Наименование вида измерения", true);
    // A missing kind of measurement leaves an empty paragraph.
    Line(doc, window.measurement_kind ? MeasurementKindText(*window.measurement_kind) : std::string());
    Line(doc, "");
    Line(doc, "");
    Line(doc, "Результаты подбора прибора:", true);
    Line(doc, "");
    // The candidate lines come ready-made from the caller, one paragraph each, in the order given.
    for (const std::string& candidate : candidate_lines) Line(doc, candidate);
    return true;
}

}  // namespace veltor

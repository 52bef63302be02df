/*
 * Turns a calculation request into display rows of label, value and field path. The request is
 * serialized by SavedCalculationJson, flattened into dotted leaf paths, and each leaf except the
 * file's format and version marks is mapped by RowFor to a caption and a formatted value; an
 * unrecognized path keeps its raw name as the label. The pressure, temperature and setting labels
 * depend on the calculation type, the gauge or absolute pressure kind and the standard or working
 * conditions.
 */
#include "calc/input_labels.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "calc/calculate.h"
#include "calc/gas_components.h"
#include "calc/lists.h"
#include "calc/saved_calculation.h"
#include "core/device_info.h"
#include "core/json.h"
#include "core/number_text.h"
#include "core/text.h"

namespace veltor {
namespace {

// Device selection counts as a range calculation besides the types IsRangeType accepts, so it gets
// the "от"/"до" labels.
bool IsRange(CalculationType type) { return type == SelectDevice || IsRangeType(type); }

// The request's fields as "name" → value, nested names joined with dots, list items numbered.
void Flatten(const Json& value, const std::string& name, std::vector<std::pair<std::string, const Json*>>& out) {
    // Objects join keys with dots and arrays append "[i]", so {"device":{"dn":50}} yields
    // "device.dn"; the collected pointers point into `value`, which must outlive `out`.
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) Flatten(member, name.empty() ? key : name + "." + key, out);
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) Flatten(value[i], name + "[" + std::to_string(i) + "]", out);
    } else {
        out.emplace_back(name, &value);
    }
}

// A list text without its markup: "<p>Измерения …,<br>при добыче …</p>" reads as one line.
std::string PlainText(std::string_view markup) {
    // Characters outside tags are copied; at '<' the tag up to its '>' is skipped, so
    // "<p>A,<br>B</p>" becomes "A, B".
    std::string out;
    for (std::size_t i = 0; i < markup.size(); ++i) {
        if (markup[i] != '<') {
            out += markup[i];
            continue;
        }
        const auto close = markup.find('>', i);
        // A tag with no closing '>' ends the text there, dropping everything after it.
        if (close == std::string_view::npos) break;
        // A line break reads as one blank, whether or not the text has one beside it.
        const bool blank_follows = close + 1 < markup.size() && markup[close + 1] == ' ';
        // The blank is added only when some text precedes, it does not already end in a blank and
        // no blank follows, so "A, <br>B" and "A,<br> B" do not get two blanks.
        if (markup.substr(i, close - i + 1) == "<br>" && !out.empty() && out.back() != ' ' && !blank_follows) out += ' ';
        i = close;
    }
    // Leading and trailing blanks left by tags are trimmed.
    return std::string(TrimBlanks(out));
}

std::string YesNo(const Json& v) { return v.get<bool>() ? "да" : "нет"; }

// A number of the file as the window shows it: the typed single-precision value's shortest text with
// the user's decimal separator ("10", "0,3"), whole numbers as they are.
std::string NumberText(const Json& v) {
    // Integers keep their JSON text; other numbers are narrowed to float first, so a value stored
    // as the double of a typed single-precision figure prints as that figure.
    if (v.is_number_integer()) return JsonText(v, -1);
    return ShortestText(static_cast<float>(v.get<double>()));
}

// Null and any other kind fall through to the compact JSON text.
std::string ValueText(const Json& v) {
    if (v.is_boolean()) return YesNo(v);
    if (v.is_number()) return NumberText(v);
    if (v.is_string()) return v.get<std::string>();
    return JsonText(v, -1);
}

std::string Join(std::string_view label, std::string_view tail) { return std::string(label) + std::string(tail); }

// A chain of exact path matches; the `row` helper stamps the field path into every row.
InputRow RowFor(const CalculationRequest& r, const std::string& field, const Json& v) {
    const CalculationType type = r.type;
    const bool range = IsRange(type);
    auto row = [&](std::string label, std::string value) { return InputRow{std::move(label), std::move(value), field}; };
    if (field == "calculation_type") {
        const auto& items = CalculationTypeItems();
        // The type is checked against the list size before indexing; an out-of-range type shows
        // its raw value.
        return row(std::string(kLabelCalculationType),
                   static_cast<std::size_t>(type) < items.size() ? items[type] : ValueText(v));
    }
    if (field == "device.family") return row(std::string(kLabelDeviceType), ValueText(v));
    if (field == "device.modification") return row(std::string(kLabelModification), ValueText(v));
    if (field == "device.dn") return row(std::string(kLabelDn), ValueText(v));
    if (field == "device.own_dn_mm") return row(Join(kLabelDn, " (Другой), мм"), ValueText(v));
    if (field == "device.beams") return row(std::string(kLabelBeams), ValueText(v));
    if (field == "device.accuracy_group") return row(std::string(kLabelAccuracy), ValueText(v));
    // Range variant 25 shows "G25" whatever the stored number is.
    if (field == "device.measuring_range_m3h")
        return row(std::string(kLabelRangeGroup), r.range_variant == 25 ? "G25" : NumberText(v) + " м3/ч");
    // One of four captions, chosen by standard conditions and the fine-class flag together.
    if (field == "device.fine_error_class") {
        const bool fine = v.get<bool>();
        const std::string_view caption = r.standard_conditions ? (fine ? kCaptionFineClassSu : kCaptionClassSu)
                                                               : (fine ? kCaptionFineClassRu : kCaptionClassRu);
        return row(std::string(kLabelErrorGroup), std::string(caption));
    }
    if (field == "medium") return row(std::string(kLabelMedium), ValueText(v));
    if (field == "conditions")
        return row("Условия", std::string(r.standard_conditions ? kCaptionStandard : kCaptionWorking));
    if (field == "mass_flow") return row("Расход", std::string(r.mass_flow ? kCaptionMassFlow : kCaptionVolumeFlow));
    // Range types read "от, МПа"; the label is reworded for gauge or absolute pressure.
    if (field == "pressure_mpa")
        return row(Join(PressureLabel(type, r.gauge_pressure), range ? " от, МПа" : ", МПа"), ValueText(v));
    if (field == "pressure_to_mpa") return row(Join(PressureLabel(type, r.gauge_pressure), " до, МПа"), ValueText(v));
    if (field == "pressure_kind")
        return row(std::string(kLabelPressureKind),
                   std::string(r.gauge_pressure ? kCaptionPressureGauge : kCaptionPressureAbsolute));
    if (field == "atmospheric_pressure_mpa") return row(Join(kLabelAtmosphere, ", МПа"), ValueText(v));
    if (field == "temperature_c") return row(Join(TemperatureLabel(type), range ? " от, °С" : ", °С"), ValueText(v));
    if (field == "temperature_to_c") return row(Join(TemperatureLabel(type), " до, °С"), ValueText(v));
    if (field == "setting") {
        // Only the error-at-flow calculation takes a flow setting, in kg/h for mass flow and m3/h
        // otherwise; every other type sets an error in %.
        const std::string_view unit = type != ErrorAtFlowCalc ? ", %" : r.mass_flow ? ", кг/ч" : ", м3/ч";
        return row(Join(SettingLabel(type, r.standard_conditions), unit), ValueText(v));
    }
    if (field == "additional_errors.ambient_from_c") return row(Join(kLabelAmbient, " от, °С"), ValueText(v));
    if (field == "additional_errors.ambient_to_c") return row(Join(kLabelAmbient, " до, °С"), ValueText(v));
    // "selection.flows_at_pmin[0]" becomes "… при Pmin от, м3/ч"; any path without "pmin" is taken
    // as Pmax, and any index other than [0] as "до".
    if (field.starts_with("selection.flows_at_")) {
        const bool pmin = field.find("pmin") != std::string::npos;
        const bool from = field.ends_with("[0]");
        return row(Join(kLabelBoundFlows, std::string(pmin ? ", при Pmin" : ", при Pmax") + (from ? " от" : " до") + ", м3/ч"),
                   ValueText(v));
    }
    if (field == "selection.measurement_kind") {
        const int item = v.get<int>();
        // Only items 0 to 2 are named; any other number, or an empty text, shows "не выбран".
        const std::string kind = item >= 0 && item <= 2 ? MeasurementKindText(static_cast<MeasurementKind>(item)) : "";
        return row("Наименование вида измерения", kind.empty() ? "не выбран" : kind);
    }
    if (field == "selection.tolerance_pct") return row(Join(kLabelTolerance, ", %"), ValueText(v));
    if (field == "report") return row(std::string(kCaptionReport), YesNo(v));
    if (field == "show_flow_ranges") return row(std::string(kCaptionFlowRanges), YesNo(v));
    if (field == "show_speed") return row(std::string(kCaptionSpeed), YesNo(v));
    if (field == "show_medium_summary") return row(std::string(kCaptionGasData), YesNo(v));
    if (field == "gas_density.density_kg_m3") return row(Join(kLabelGasDensity, ", кг/м3"), ValueText(v));
    if (field == "gas_density.nitrogen_pct") return row(Join(kLabelGasNitrogen, ", %"), ValueText(v));
    if (field == "gas_density.carbon_dioxide_pct") return row(Join(kLabelGasCarbonDioxide, ", %"), ValueText(v));
    if (field == "gas_composition.basis") {
        const std::string basis = ValueText(v);
        const std::string_view shown = basis == "mass" ? kCaptionMassBasis : basis == "molar" ? kCaptionMolarBasis
                                                                                              : kCaptionVolumeBasis;
        return row(std::string(kLabelCompositionBasis), std::string(TrimBlanks(shown)));
    }
    // The formula after the prefix is looked up in the request's method table; a formula missing
    // there falls through to the raw-path row below.
    if (constexpr std::string_view kComponents = "gas_composition.components_pct."; field.starts_with(kComponents)) {
        const std::string_view formula = std::string_view(field).substr(kComponents.size());
        for (const GasComponentSlot& c : CompositionComponents(GasMethodCode(r)))
            if (c.formula == formula) {
                std::string_view label = c.report_label;
                while (!label.empty() && (label.back() == ' ' || label.back() == ':')) label.remove_suffix(1);
                return row(Join(label, ", %"), ValueText(v));
            }
    }
    // Unmatched paths show the path itself as the label.
    return row(field, ValueText(v));
}

}  // namespace

std::string_view PressureLabel(CalculationType type) { return IsRange(type) ? kLabelPressureRange : kLabelPressurePoint; }

// Each pair is swapped in the direction of the pressure kind, first occurrence only: with gauge
// true, "Абс. давление" becomes "Изб. давление"; with gauge false, the reverse.
std::string NamedForPressureKind(std::string label, bool gauge) {
    static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
        {"Абс. давление", "Изб. давление"}, {"абсолютного давления", "избыточного давления"}};
    for (const auto& [absolute, excess] : kNames) {
        const std::string_view from = gauge ? absolute : excess, to = gauge ? excess : absolute;
        if (const auto at = label.find(from); at != std::string::npos) label.replace(at, from.size(), to);
    }
    return label;
}

std::string PressureLabel(CalculationType type, bool gauge) {
    return NamedForPressureKind(std::string(PressureLabel(type)), gauge);
}

std::string_view TemperatureLabel(CalculationType type) {
    // The range-check calculation gets the gas-temperature label before the generic range test.
    if (type == RangeCheckCalc) return kLabelGasTemperatureRange;
    return IsRange(type) ? kLabelTemperatureRange : kLabelTemperaturePoint;
}

std::string_view SettingLabel(CalculationType type, bool standard_conditions) {
    if (type == ErrorAtFlowCalc) return standard_conditions ? kLabelFlowSettingSu : kLabelFlowSettingRu;
    return standard_conditions ? kLabelErrorSettingSu : kLabelErrorSettingRu;
}

// An index outside the application-type list yields an empty text, which RowFor shows as "не
// выбран".
std::string MeasurementKindText(MeasurementKind kind) {
    const int item = static_cast<int>(kind);
    const auto& items = ApplicationTypeItems();
    return item >= 0 && static_cast<std::size_t>(item) < items.size() ? PlainText(items[static_cast<std::size_t>(item)])
                                                                      : std::string();
}

std::vector<InputRow> CalculationInputRows(const CalculationRequest& request) {
    // The document is local to this function; the flattened pointers are used only before it goes
    // out of scope.
    const Json doc = SavedCalculationJson(request);
    std::vector<std::pair<std::string, const Json*>> fields;
    Flatten(doc, "", fields);
    std::vector<InputRow> rows;
    for (const auto& [field, value] : fields) {
        // The file's own marks, not inputs.
        if (field == "format" || field == "version") continue;
        rows.push_back(RowFor(request, field, *value));
    }
    return rows;
}

}  // namespace veltor

/*
 * Converts a calculation request to and from a JSON document. Writing maps list indices to their
 * item texts, leaves out numbers that were not entered and lists that were not chosen, and keeps
 * text that did not read as a number, so that reopening the file refuses it again. Reading goes
 * from OpenSavedCalculation to ParseSavedCalculation (size, JSON syntax, format tag and version)
 * to RequestFromSavedJson and Read. The helpers under Read throw Damaged with a reason, which
 * becomes a message after the damaged-file prefix. Read relies on order: the calculation type,
 * family and modification come first because the dn, medium, range and gas component lists depend
 * on them.
 */
#include "calc/saved_calculation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "calc/calculate.h"
#include "calc/gas_components.h"
#include "core/text.h"
#include "calc/lists.h"
#include "core/device_info.h"
#include "core/number_text.h"

namespace veltor {
namespace {

// The order must follow CalculationType: Read casts the position of the found name to the enum,
// and the writer and CalculationTypeName index this array by the enum.
constexpr std::array<std::string_view, 6> kTypeNames{"select_device", "range_check",    "metrological",
                                                     "external_inputs", "error_at_flow", "flow_at_error"};
// The order must follow CompositionBasis, for the same reason: Read casts a position, and the
// writer indexes by the enum value.
constexpr std::array<std::string_view, 3> kBasisNames{"volume", "mass", "molar"};

// Any index outside the list, including -1 for "not chosen", gives an empty text; the writer then
// leaves that field out.
std::string ItemText(const std::vector<std::string>& items, int index) {
    return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)] : std::string();
}

// The reader: every failure is a damaged file with its reason.
struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A JSON null counts as absent, so "field": null reads the same as a missing field in every helper
// below.
const Json* Field(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// A whole number of the file; one beyond the 64-bit range is out of every field's range (read as
// a signed number it would wrap round to a plausible value).
long long Integer(const Json& v, const char* name) {
    if (!v.is_number_integer()) throw Damaged(std::string("поле \"") + name + "\" должно быть целым числом");
    // An unsigned value above the long long maximum, such as 2^63, is refused here, before
    // get<long long> could turn it into a negative number.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<long long>::max()))
        throw Damaged(std::string("поле \"") + name + "\" вне допустимых значений");
    return v.get<long long>();
}

// An absent field returns the fallback without checking it against lo..hi, so a fallback of -1 can
// stand for "none" while the range starts at -1.
int Whole(const Json& object, const char* name, int fallback, int lo, int hi) {
    const Json* v = Field(object, name);
    if (!v) return fallback;
    const auto i = Integer(*v, name);
    if (i < lo || i > hi) throw Damaged(std::string("поле \"") + name + "\" вне допустимых значений");
    return static_cast<int>(i);
}

// An absent or null flag reads as false, which is also how a missing option was meant.
bool Flag(const Json& object, const char* name) {
    const Json* v = Field(object, name);
    if (!v) return false;
    if (!v->is_boolean()) throw Damaged(std::string("поле \"") + name + "\" должно быть true или false");
    return v->get<bool>();
}

std::optional<std::string> Text(const Json& object, const char* name) {
    const Json* v = Field(object, name);
    if (!v) return std::nullopt;
    if (!v->is_string()) throw Damaged(std::string("поле \"") + name + "\" должно быть строкой");
    return v->get<std::string>();
}

// Returns null when the field is absent; a present value that is not an object is damage rather
// than absent.
const Json* Object(const Json& object, const char* name) {
    const Json* v = Field(object, name);
    if (v && !v->is_object()) throw Damaged(std::string("поле \"") + name + "\" должно быть объектом");
    return v;
}

// The index of a list item named by its text; -1 when the field is absent.
int ItemIndex(const Json& object, const char* name, const std::vector<std::string>& items) {
    // Matches the stored text exactly against the items. Any other text throws, while a missing
    // field gives -1.
    const auto text = Text(object, name);
    if (!text) return -1;
    const auto it = std::find(items.begin(), items.end(), *text);
    if (it == items.end()) throw Damaged(std::string("неизвестное значение \"") + Excerpt(*text) + "\" поля \"" + name + "\"");
    return static_cast<int>(it - items.begin());
}

// A number the user types: a text in its place is what was typed where no number reads (the
// checks then say "Некорректно указан…", as the window does for its edit); absent, it was not typed.
struct Typed {
    double value = 0.0;
    Entry entry = Entry::kEmpty;
    std::string text;   // what was typed, where no number reads
};
// A string gives kMalformed with the text kept and a value of 0. A number beyond the float range,
// e.g. 1e39, is refused because callers narrow it to float.
Typed TypedNumber(const Json* v, const char* name) {
    if (!v || v->is_null()) return {};
    if (v->is_string()) return {0.0, Entry::kMalformed, v->get<std::string>()};
    if (!v->is_number()) throw Damaged(std::string("поле \"") + name + "\" должно быть числом");
    const double d = v->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        throw Damaged(std::string("поле \"") + name + "\" вне допустимых значений");
    return {d, Entry::kGiven, {}};
}

// A whole number the user types; a fraction is typed too, and is told apart from no number at all.
Typed TypedWhole(const Json* v, const char* name, int lo, int hi) {
    Typed t = TypedNumber(v, name);
    if (t.entry != Entry::kGiven) return t;
    // For example, 20.5 becomes kNotWhole with the text from ShortestText and a value of 0. The
    // range check below therefore applies only to whole values.
    if (t.value != std::floor(t.value)) return {0.0, Entry::kNotWhole, ShortestText(static_cast<float>(t.value))};
    if (t.value < lo || t.value > hi) throw Damaged(std::string("поле \"") + name + "\" вне допустимых значений");
    return t;
}

// A number of the file that nobody types as text (the atmosphere, the gas data): a text is damage.
float Number(const Json& object, const char* name, float fallback) {
    const Json* v = Field(object, name);
    // This rejects a string before TypedNumber can turn it into kMalformed; absent or null gives
    // the fallback.
    if (v && v->is_string()) throw Damaged(std::string("поле \"") + name + "\" должно быть числом");
    const Typed t = TypedNumber(v, name);
    return t.entry == Entry::kGiven ? static_cast<float>(t.value) : fallback;
}

// Records how the field was entered. For a given or empty field, the text is empty, so it clears
// any earlier unread text.
void Take(CalculationRequest& r, InputField field, const Typed& t) {
    r.SetEntry(field, t.entry);
    r.unread_text[static_cast<std::size_t>(field)] = t.text;
}

// An absent pair gives two default Typed values (kEmpty, 0). Each element may itself be a number,
// a string or null.
std::pair<Typed, Typed> FlowPair(const Json& object, const char* name) {
    const Json* v = Field(object, name);
    if (!v) return {};
    if (!v->is_array() || v->size() != 2) throw Damaged(std::string("поле \"") + name + "\" должно быть парой чисел");
    return {TypedNumber(&(*v)[0], name), TypedNumber(&(*v)[1], name)};
}

}  // namespace

namespace {

// Builds the request field by field; the first failing check throws Damaged and stops the whole
// read.
CalculationRequest Read(const Json& doc) {
    CalculationRequest r;
    const auto type = Text(doc, "calculation_type");
    if (!type) throw Damaged("нет поля \"calculation_type\"");
    const auto t = std::find(kTypeNames.begin(), kTypeNames.end(), *type);
    if (t == kTypeNames.end()) throw Damaged("неизвестный вид расчета \"" + Excerpt(*type) + "\"");
    // The position of the name in kTypeNames becomes the enum value.
    r.type = static_cast<CalculationType>(t - kTypeNames.begin());

    // When "device" is absent, every lookup below runs on this empty object and sees its fields as
    // absent.
    static const Json kEmptyObject = Json::object();
    const Json* device_field = Object(doc, "device");
    const Json& device = device_field ? *device_field : kEmptyObject;
    // Device selection has no family in the file. Its modification list is the kSonar family's,
    // matching what the writer uses.
    if (r.type != SelectDevice) r.device_type = ItemIndex(device, "family", kFullDeviceTypes);
    const int family = r.type == SelectDevice ? static_cast<int>(kSonar) : r.device_type;
    r.modification = ItemIndex(device, "modification", ModificationItems(family));
    if (r.type != SelectDevice) {
        // The dn list depends on both the family and the modification, so it can only be read
        // after them.
        const auto& sizes = DnItems(r.device_type, r.modification);
        const int dn = ItemIndex(device, "dn", sizes);
        if (dn >= 0) {
            // The chosen dn item decides both whether a custom diameter is used and the
            // millimetres it stands for.
            r.own_dn = IsOwnDnItem(sizes[static_cast<std::size_t>(dn)]);
            r.dn_mm = DnMmOf(sizes[static_cast<std::size_t>(dn)]);
        }
    }
    // The own diameter value is always taken, but its entry is recorded here only when it is
    // malformed. The empty case is settled further down, once the dn text is known.
    const Typed own_dn = TypedNumber(Field(device, "own_dn_mm"), "own_dn_mm");
    r.own_dn_mm = static_cast<float>(own_dn.value);
    if (own_dn.entry == Entry::kMalformed) Take(r, InputField::kOwnDn, own_dn);
    if (const Json* beams = Field(device, "beams")) {
        const auto b = Integer(*beams, "beams");
        // Besides lying in 0..4, the count must have an item in the beam list, the same test the
        // writer uses before writing it.
        if (b < 0 || b > 4 || BeamItemOf(static_cast<int>(b)) < 0) throw Damaged("поле \"beams\" вне допустимых значений");
        r.beams = static_cast<int>(b);
    }
    if (const auto group = Text(device, "accuracy_group")) {
        // ItemIndex checks the text against the list. Item 1 maps to the higher group and every
        // other item to the ordinary one.
        r.accuracy_group = ItemIndex(device, "accuracy_group", AccuracyGroupItems()) == 1 ? AccuracyGroup::kHigher
                                                                                         : AccuracyGroup::kOrdinary;
    }
    if (const Json* range = Field(device, "measuring_range_m3h")) {
        const auto v = Integer(*range, "measuring_range_m3h");
        // The allowed ranges come from the family (kSonar for selection), and the stored integer
        // must be one of them exactly.
        const auto ranges = Dn50Ranges(r.type == SelectDevice ? static_cast<int>(kSonar) : r.device_type);
        if (std::find(ranges.begin(), ranges.end(), v) == ranges.end())
            throw Damaged("поле \"measuring_range_m3h\" вне допустимых значений");
        r.range_variant = static_cast<std::uint32_t>(v);
    }
    r.vx7_fine_class = Flag(device, "fine_error_class");

    // Selection passes -1 as the family, and its medium index maps to a selection key rather than
    // to a family medium code.
    const int medium = ItemIndex(doc, "medium", MediumItems(r.type == SelectDevice ? -1 : r.device_type, r.modification));
    if (medium >= 0)
        r.medium = r.type == SelectDevice ? SelectionMediumKey(medium) : MediumCodeOf(r.device_type, r.modification, medium);
    if (const auto conditions = Text(doc, "conditions")) {
        if (*conditions != "standard" && *conditions != "working")
            throw Damaged("поле \"conditions\" должно быть \"standard\" или \"working\"");
        r.standard_conditions = *conditions == "standard";
    }
    r.mass_flow = Flag(doc, "mass_flow");
    // Absent: absolute, as every file written before gauge pressures were taken.
    if (const auto kind = Text(doc, "pressure_kind")) {
        if (*kind != "absolute" && *kind != "gauge")
            throw Damaged("поле \"pressure_kind\" должно быть \"absolute\" или \"gauge\"");
        r.gauge_pressure = *kind == "gauge";
    }
    // An absent value falls back to the standard atmosphere. It is read even for an absolute
    // pressure, in which case the writer does not store it.
    r.atmospheric_mpa = Number(doc, "atmospheric_pressure_mpa", kStandardAtmosphereMpa);
    // A number the file leaves out was never entered: the checks say "Не указано", as the window
    // does for an empty edit.
    using F = InputField;
    // An absent number is recorded as kEmpty with a value of 0, so the checks report it as not
    // entered.
    const auto entered = [&](const Json& object, const char* name, F field, float& value) {
        const Typed number = TypedNumber(Field(object, name), name);
        Take(r, field, number);
        value = static_cast<float>(number.value);
    };
    entered(doc, "pressure_mpa", F::kPressure, r.p_mpa);
    entered(doc, "temperature_c", F::kTemperature, r.t_c);
    entered(doc, "setting", F::kSetting, r.setting);
    // The numbers only some calculations take are "not entered" only where they are taken.
    if (IsRangeType(r.type) || r.type == SelectDevice) {
        entered(doc, "pressure_to_mpa", F::kPressureTo, r.p_to_mpa);
        entered(doc, "temperature_to_c", F::kTemperatureTo, r.t_to_c);
    } else {
        r.p_to_mpa = static_cast<float>(TypedNumber(Field(doc, "pressure_to_mpa"), "pressure_to_mpa").value);
        r.t_to_c = static_cast<float>(TypedNumber(Field(doc, "temperature_to_c"), "temperature_to_c").value);
    }
    const auto dn = Text(device, "dn");
    // Placed after the own_dn_mm read: a custom dn with no value is marked not entered, instead of
    // keeping a diameter of 0 unmarked.
    if (dn && IsOwnDnItem(*dn) && !Field(device, "own_dn_mm")) r.SetEntry(F::kOwnDn, Entry::kEmpty);
    // The object's presence alone turns additional errors on. A missing ambient value reads as
    // kEmpty and a fraction as kNotWhole, and both leave 20 °C as the value.
    if (const Json* additional = Object(doc, "additional_errors")) {
        r.additional_errors = true;
        for (const auto& [name, field, value] : {std::tuple{"ambient_from_c", F::kAmbientFrom, &r.t_ambient_from_c},
                                                 std::tuple{"ambient_to_c", F::kAmbientTo, &r.t_ambient_to_c}}) {
            const Typed ambient = TypedWhole(Field(*additional, name), name, -273, 1000);
            Take(r, field, ambient);
            *value = ambient.entry == Entry::kGiven ? static_cast<int>(ambient.value) : 20;
        }
    }
    // For selection, all four flows start as not entered, so a file without "selection" still
    // reports them as missing.
    if (r.type == SelectDevice)
        for (F f : {F::kFlowAtPminFrom, F::kFlowAtPminTo, F::kFlowAtPmaxFrom, F::kFlowAtPmaxTo}) r.SetEntry(f, Entry::kEmpty);
    if (const Json* selection = Object(doc, "selection")) {
        const auto low = FlowPair(*selection, "flows_at_pmin_m3h");
        const auto high = FlowPair(*selection, "flows_at_pmax_m3h");
        // The order pmin from, pmin to, pmax from, pmax to fills bound_flows[0..3], the same
        // indices the writer uses (i and i+1 with i = 0 and 2).
        const std::array<std::pair<Typed, F>, 4> flows{{{low.first, F::kFlowAtPminFrom}, {low.second, F::kFlowAtPminTo},
                                                        {high.first, F::kFlowAtPmaxFrom}, {high.second, F::kFlowAtPmaxTo}}};
        for (std::size_t i = 0; i < flows.size(); ++i) {
            r.bound_flows[i] = flows[i].first.value;
            Take(r, flows[i].second, flows[i].first);
        }
        // Any non-null value turns the tolerance on, even a text, which is then recorded as
        // malformed.
        if (const Json* tolerance = Field(*selection, "tolerance_pct")) {
            const Typed pct = TypedNumber(tolerance, "tolerance_pct");
            r.tolerance = true;
            r.tolerance_pct = pct.value;
            Take(r, F::kTolerance, pct);
        }
        // -1, either written or absent, leaves measurement_kind unset; 0..2 become the enum.
        if (const int kind = Whole(*selection, "measurement_kind", -1, -1, 2); kind >= 0)
            r.measurement_kind = static_cast<MeasurementKind>(kind);
    }
    r.report = Flag(doc, "report");
    r.show_flow_ranges = Flag(doc, "show_flow_ranges");
    r.show_speed = Flag(doc, "show_speed");
    r.show_medium_summary = Flag(doc, "show_medium_summary");

    // Each missing value inside the object falls back to 0.
    if (const Json* density = Object(doc, "gas_density")) {
        r.gas_density = GasDensityData{Number(*density, "density_kg_m3", 0.0f), Number(*density, "nitrogen_pct", 0.0f),
                                       Number(*density, "carbon_dioxide_pct", 0.0f)};
    }
    if (const Json* composition = Object(doc, "gas_composition")) {
        GasCompositionData data;
        if (const auto basis = Text(*composition, "basis")) {
            const auto b = std::find(kBasisNames.begin(), kBasisNames.end(), *basis);
            if (b == kBasisNames.end()) throw Damaged("неизвестный тип процентного состава \"" + Excerpt(*basis) + "\"");
            data.basis = static_cast<CompositionBasis>(b - kBasisNames.begin());
        }
        // The allowed components depend on GasMethodCode(r), which is why the composition is read
        // after the device and medium fields.
        const auto components = CompositionComponents(GasMethodCode(r));
        if (const Json* values = Object(*composition, "components_pct")) {
            for (const auto& [formula, value] : values->items()) {
                const auto c = std::find_if(components.begin(), components.end(),
                                            [&](const GasComponentSlot& s) { return s.formula == formula; });
                if (c == components.end()) throw Damaged("компонент \"" + Excerpt(formula) + "\" не входит в состав метода");
                if (!value.is_number()) throw Damaged("доля \"" + formula + "\" должна быть числом");
                const double pct = value.get<double>();
                // The test is written as a negation so that anything not within 0..100 inclusive
                // fails. Components the file does not name keep GasCompositionData's default.
                if (!(pct >= 0.0 && pct <= 100.0)) throw Damaged("доля \"" + formula + "\" вне диапазона 0..100 %");
                data.values[c->slot] = static_cast<float>(pct);
            }
        }
        r.gas_composition = data;
    }
    return r;
}

}  // namespace

// Precondition: the type must be one of the six enum values, since the array is indexed without a
// check.
std::string_view CalculationTypeName(CalculationType type) { return kTypeNames[type]; }

// Gives the dotted path of a field in the file, with [0] or [1] for the two ends of a flow pair. A
// value outside the switch gives an empty view.
std::string_view FieldKey(InputField field) {
    using F = InputField;
    switch (field) {
        case F::kPressure: return "pressure_mpa";
        case F::kPressureTo: return "pressure_to_mpa";
        case F::kTemperature: return "temperature_c";
        case F::kTemperatureTo: return "temperature_to_c";
        case F::kSetting: return "setting";
        case F::kOwnDn: return "device.own_dn_mm";
        case F::kAmbientFrom: return "additional_errors.ambient_from_c";
        case F::kAmbientTo: return "additional_errors.ambient_to_c";
        case F::kTolerance: return "selection.tolerance_pct";
        case F::kFlowAtPminFrom: return "selection.flows_at_pmin_m3h[0]";
        case F::kFlowAtPminTo: return "selection.flows_at_pmin_m3h[1]";
        case F::kFlowAtPmaxFrom: return "selection.flows_at_pmax_m3h[0]";
        case F::kFlowAtPmaxTo: return "selection.flows_at_pmax_m3h[1]";
        case F::kDevice: return "device.family";
        case F::kMedium: return "medium";
        case F::kDn: return "device.dn";
        case F::kMeasurementKind: return "selection.measurement_kind";
        case F::kGasDensity: return "gas_density.density_kg_m3";
        case F::kNitrogen: return "gas_density.nitrogen_pct";
        case F::kCarbonDioxide: return "gas_density.carbon_dioxide_pct";
        case F::kGasComponent: return "gas_composition.components_pct";
        case F::kGasComposition: return "gas_composition";
        case F::kBeams: return "device.beams";
        case F::kAccuracyGroup: return "device.accuracy_group";
        case F::kFineClass: return "device.fine_error_class";
        case F::kRangeVariant: return "device.measuring_range_m3h";
        case F::kMassFlow: return "mass_flow";
        case F::kConditions: return "conditions";
        case F::kAdditionalErrors: return "additional_errors";
    }
    return {};
}

// Every field starts as not entered, so an untouched new calculation reads as empty in the checks.
CalculationRequest NewCalculation() {
    CalculationRequest r;
    r.entries.fill(Entry::kEmpty);
    return r;
}

// Mirrors Read: every field it writes is read back by the same name and under the same conditions.
Json SavedCalculationJson(const CalculationRequest& r) {
    Json doc = Json::object();
    doc["format"] = kSavedCalculationFormat;
    doc["version"] = kSavedCalculationVersion;
    doc["calculation_type"] = kTypeNames[r.type];
    Json device = Json::object();
    const bool selection = r.type == SelectDevice;
    // Device selection writes no family and no dn, matching the fields Read skips for it.
    if (!selection) device["family"] = ItemText(kFullDeviceTypes, r.device_type);
    device["modification"] = ItemText(ModificationItems(selection ? static_cast<int>(kSonar) : r.device_type), r.modification);
    if (!selection)
        device["dn"] = ItemText(DnItems(r.device_type, r.modification),
                                DnIndexOf(r.device_type, r.modification, r.dn_mm, r.own_dn));
    // Malformed text is kept as text. Otherwise a value is written only when it is non-zero and
    // given, so a value of 0 reads back as absent.
    if (r.EntryOf(InputField::kOwnDn) == Entry::kMalformed)
        device["own_dn_mm"] = r.unread_text[static_cast<std::size_t>(InputField::kOwnDn)];
    else if (r.own_dn_mm != 0.0f && r.Given(InputField::kOwnDn))
        device["own_dn_mm"] = ShortestDecimal(r.own_dn_mm);
    // Written only when the beam list has an item for the count, which is the condition Read
    // enforces.
    if (BeamItemOf(r.beams) >= 0) device["beams"] = r.beams;
    device["accuracy_group"] = AccuracyGroupItems()[r.accuracy_group == AccuracyGroup::kHigher ? 1 : 0];
    // 0 stands for "no range chosen" and is left out.
    if (r.range_variant != 0) device["measuring_range_m3h"] = r.range_variant;
    device["fine_error_class"] = r.vx7_fine_class;
    // Empty texts of an unchosen list are left out, so that a reader sees "not chosen".
    for (auto it = device.begin(); it != device.end();) {
        if (it->is_string() && it->get<std::string>().empty())
            it = device.erase(it);
        else
            ++it;
    }
    doc["device"] = device;
    const std::string medium = ItemText(MediumItems(selection ? -1 : r.device_type, r.modification),
                                        MediumIndexOf(selection ? -1 : r.device_type, r.modification, r.medium));
    // An unchosen medium gives an empty text and is left out, which reads back as index -1.
    if (!medium.empty()) doc["medium"] = medium;
    doc["conditions"] = r.standard_conditions ? "standard" : "working";
    doc["mass_flow"] = r.mass_flow;
    // A number that was not entered is left out, so that the file says "not entered" too.
    using F = InputField;
    // A number typed where none reads is kept as its text, a fraction where a whole number was due
    // as that number: reading the file refuses it again as the window refused it.
    const auto typed = [&](F field, auto value) -> Json {
        const std::string& text = r.unread_text[static_cast<std::size_t>(field)];
        switch (r.EntryOf(field)) {
            case Entry::kGiven: return value;
            case Entry::kEmpty: return nullptr;
            case Entry::kNotWhole:
                if (const auto v = ParseNumber(NormalizeDecimal(text))) return *v;
                return text;
            case Entry::kMalformed: return text;
        }
        return nullptr;
    };
    const auto entered = [&](Json& object, const char* name, F field, auto value) {
        // Not-entered fields are skipped entirely, so they read back as kEmpty.
        if (r.EntryOf(field) != Entry::kEmpty) object[name] = typed(field, value);
    };
    // An absolute pressure is left unmarked, so that a file means what files always meant.
    if (r.gauge_pressure) {
        doc["pressure_kind"] = "gauge";
        doc["atmospheric_pressure_mpa"] = ShortestDecimal(r.atmospheric_mpa);
    }
    // Numbers go through ShortestDecimal so that the float stored in the request is written
    // without extra digits.
    entered(doc, "pressure_mpa", F::kPressure, ShortestDecimal(r.p_mpa));
    entered(doc, "temperature_c", F::kTemperature, ShortestDecimal(r.t_c));
    // The "to" values are written only for the types whose reader records them.
    if (IsRangeType(r.type) || selection) {
        entered(doc, "pressure_to_mpa", F::kPressureTo, ShortestDecimal(r.p_to_mpa));
        entered(doc, "temperature_to_c", F::kTemperatureTo, ShortestDecimal(r.t_to_c));
    }
    entered(doc, "setting", F::kSetting, ShortestDecimal(r.setting));
    if (r.additional_errors) {
        Json ambient = Json::object();
        entered(ambient, "ambient_from_c", F::kAmbientFrom, r.t_ambient_from_c);
        entered(ambient, "ambient_to_c", F::kAmbientTo, r.t_ambient_to_c);
        // The object is written whenever additional errors are on, even with both temperatures
        // empty, because its presence alone turns the option on when read.
        doc["additional_errors"] = ambient;
    }
    if (selection) {
        Json s = Json::object();
        for (const auto& [name, from, to, i] : {std::tuple{"flows_at_pmin_m3h", F::kFlowAtPminFrom, F::kFlowAtPminTo, 0},
                                                std::tuple{"flows_at_pmax_m3h", F::kFlowAtPmaxFrom, F::kFlowAtPmaxTo, 2}}) {
            // A pair is left out only when both ends are empty. A single empty end is written as
            // null, which Read takes as not entered.
            if (r.EntryOf(from) == Entry::kEmpty && r.EntryOf(to) == Entry::kEmpty) continue;
            s[name] = {typed(from, r.bound_flows[static_cast<std::size_t>(i)]),
                       typed(to, r.bound_flows[static_cast<std::size_t>(i) + 1])};
        }
        // An unset kind is written as -1, the value Whole in Read treats as none.
        s["measurement_kind"] = r.measurement_kind ? static_cast<int>(*r.measurement_kind) : -1;
        // The tolerance field is written whenever the tolerance is on, even when its value was not
        // entered. In that case it is null, which Read treats as absent, so the option comes back
        // off.
        if (r.tolerance) s["tolerance_pct"] = typed(F::kTolerance, r.tolerance_pct);
        doc["selection"] = s;
    }
    doc["report"] = r.report;
    doc["show_flow_ranges"] = r.show_flow_ranges;
    doc["show_speed"] = r.show_speed;
    doc["show_medium_summary"] = r.show_medium_summary;
    if (r.gas_density) {
        doc["gas_density"] = {{"density_kg_m3", ShortestDecimal(r.gas_density->rho_st)},
                              {"nitrogen_pct", ShortestDecimal(r.gas_density->n2_pct)},
                              {"carbon_dioxide_pct", ShortestDecimal(r.gas_density->co2_pct)}};
    }
    if (r.gas_composition) {
        Json values = Json::object();
        // Every component of the method is written, zeros included, so reading back sets every
        // slot explicitly.
        for (const GasComponentSlot& c : CompositionComponents(GasMethodCode(r)))
            values[std::string(c.formula)] = ShortestDecimal(r.gas_composition->values[c.slot]);
        doc["gas_composition"] = {{"basis", kBasisNames[static_cast<std::size_t>(r.gas_composition->basis)]},
                                  {"components_pct", values}};
    }
    return doc;
}

std::string SavedCalculationText(const CalculationRequest& request) {
    // Indented by two spaces and ended with a newline.
    return JsonText(SavedCalculationJson(request), 2) + "\n";
}

// The checks run in order: size before parsing, then the top-level object, the format tag, the
// version (an integer of at least 1 that is not newer than kSavedCalculationVersion), and only
// then the content.
std::optional<CalculationRequest> ParseSavedCalculation(std::string_view text, SavedCalculationError& error) {
    const std::string damaged = "Файл расчета поврежден: ";
    if (text.size() > kSavedCalculationMaxBytes) {
        error.message = "Файл расчета больше 16 МБ; это не файл расчета Велтор-ПК.";
        return std::nullopt;
    }
    std::string reason;
    const auto doc = ParseJson(text, reason);
    if (!doc) {
        error.message = damaged + reason;
        return std::nullopt;
    }
    if (!doc->is_object()) {
        error.message = damaged + "ожидается объект JSON";
        return std::nullopt;
    }
    const auto format = doc->find("format");
    // A missing or different format tag gives a "not a calculation file" message without the
    // damaged-file prefix.
    if (format == doc->end() || !format->is_string() || format->get<std::string>() != kSavedCalculationFormat) {
        error.message = "Файл не является файлом расчета Велтор-ПК.";
        return std::nullopt;
    }
    const auto version = doc->find("version");
    // A missing version, 0 or a non-integer such as 1.5 all count as having no version number.
    if (version == doc->end() || !version->is_number_integer() || version->get<long long>() < 1) {
        error.message = damaged + "нет номера версии формата";
        return std::nullopt;
    }
    if (version->get<long long>() > kSavedCalculationVersion) {
        error.message = "Файл расчета записан более новой версией программы (версия формата " +
                        std::to_string(version->get<long long>()) + "); обновите программу.";
        return std::nullopt;
    }
    std::string why;
    if (auto request = RequestFromSavedJson(*doc, why)) return request;
    error.message = damaged + why;
    return std::nullopt;
}

// Turns both Damaged and JSON library exceptions, such as a failed get on a wrong type, into a
// reason string. On success, reason is left untouched.
std::optional<CalculationRequest> RequestFromSavedJson(const Json& doc, std::string& reason) {
    try {
        return Read(doc);
    } catch (const Damaged& e) {
        reason = e.what();
    } catch (const Json::exception& e) {
        reason = e.what();
    }
    return std::nullopt;
}

std::optional<CalculationRequest> OpenSavedCalculation(const std::filesystem::path& path, SavedCalculationError& error) {
    std::error_code ec;
    // The size is checked before reading so that a huge file is never loaded. The !ec guard
    // matters because file_size returns (uintmax_t)-1 on failure, which would otherwise look too
    // large.
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) > kSavedCalculationMaxBytes && !ec) {
        error.message = "Файл расчета больше 16 МБ; это не файл расчета Велтор-ПК: " + path.string();
        return std::nullopt;
    }
    // Any failure to read, including a file that vanished after the size check, is reported
    // through this status instead.
    const FileContent file = ReadRegularFile(path);
    if (!file.status.ok()) {
        switch (file.status.error) {
            case FileError::kMissing: error.message = "Файл расчета не найден: " + path.string(); break;
            case FileError::kNotRegularFile: error.message = "Не является файлом: " + path.string(); break;
            default: error.message = "Не удалось прочитать файл расчета " + path.string(); break;
        }
        return std::nullopt;
    }
    return ParseSavedCalculation(file.data, error);
}

FileStatus SaveCalculationFile(const std::filesystem::path& path, const CalculationRequest& request) {
    // The text written is exactly what SavedCalculationText produces, so a saved file parses back
    // through ParseSavedCalculation.
    return WriteFileSafely(path, SavedCalculationText(request));
}

}  // namespace veltor

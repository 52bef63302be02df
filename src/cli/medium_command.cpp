/*
 * Computes one medium's properties at one pressure and temperature for the `medium` command.
 * DefineArgs binds the options into a MediumArgs. CheckArgs then checks how they combine and
 * resolves the composition against the chosen method. RunMedium fills a CalcContext's inputs and
 * lays a grid around the point. It then runs SelectMedium and EvaluateMediumAt, collects the
 * results in a Fields list, and writes them as key=value lines or as one JSON object. The
 * calculation's messages and the out-of-range warning go to `err`. The exit status is 2 when the
 * method is missing and 1 when the state's k_ratio comes out as -1; otherwise it is 0.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/commands.h"

#include "calc/gas_components.h"
#include "devices/model_env.h"
#include "core/compare.h"
#include "core/json.h"
#include "core/number_text.h"
#include "medium/gost30319_2.h"
#include "medium/medium_service.h"
#include "medium/method_limits.h"

namespace veltor::cli {
namespace {

// Starts each line this command writes to `err` itself (the unavailable method, the range
// warning).
constexpr std::string_view kPrefix = "veltor-calc medium: ";
// Both bounds are exclusive: CheckArgs refuses a point at or above them.
constexpr double kMaxPressureKpa = 1e6;
constexpr double kMaxTemperatureK = 2000.0;
// How far from 100 % the components may sum: the rounding of a composition as analyses state it.
constexpr double kCompositionSumTolerance = 0.5;

// Uses nine significant digits, then puts `separator` in place of '.', so 1.5 with ',' gives
// "1,5". Non-finite values get fixed words whatever the separator.
std::string NumberText(double v, char separator) {
    if (!std::isfinite(v)) return std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    std::string s(buf);
    for (char& ch : s) {
        if (ch == '.') ch = separator;
    }
    return s;
}

// Filled by the option callbacks during parsing. `code` stays -1 until --code is read.
// `has_composition` is set only when --composition parsed without error.
struct MediumArgs {
    int code = -1;
    // An empty optional means the option was not given; CheckArgs relies on this to tell which
    // options came with which code.
    std::optional<double> p_kpa, t_k, rho_st, n2, co2;
    // As given: a component by its formula or by its index in the method's order, and its share.
    std::vector<std::pair<std::string, double>> given_composition;
    // This and `by_formula` are derived from `given_composition` by ResolveComposition, never by
    // parsing.
    std::vector<std::pair<int, double>> composition;   // by index of the method's order
    std::vector<std::pair<int, double>> by_formula;    // by slot of a calculation's composition
    bool has_composition = false;
    std::optional<int> basis;
    bool direct = false;
    bool json = false;
    char separator = '.';
};

// A number as the user types it: either decimal separator, nothing else around it.
std::optional<double> ReadNumber(std::string_view text) {
    // Commas become '.', so "1,5" and "1.5" both read as 1.5.
    std::string canonical(text);
    for (char& ch : canonical) {
        if (ch == ',') ch = '.';
    }
    // The empty text and a leading '+' are refused here; a leading '-' is left to from_chars,
    // which accepts it.
    if (canonical.empty() || canonical.front() == '+') return std::nullopt;
    double v = 0.0;
    const auto [end, ec] = std::from_chars(canonical.data(), canonical.data() + canonical.size(), v);
    // Trailing characters ("1.5x") fail the end check. A value out of range fails through `ec`.
    // "inf" and "nan", which from_chars parses, are refused by isfinite.
    if (ec != std::errc{} || end != canonical.data() + canonical.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int> ReadInt(std::string_view text) {
    int v = 0;
    // The whole text must be a decimal int: "-3" gives -3, while "3x", "" and values past the int
    // range give nothing.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// "CH4=96.5,C2H6=1.8,..." (or indices of the method's order in place of formulas): the components
// with their percentages; which component a name is, the method decides once it is known.
bool ReadComposition(std::string_view text, std::vector<std::pair<std::string, double>>& items, std::string& error) {
    // Splits at every comma, so the percentages can't use ',' as decimal separator. "CH4=96,5"
    // splits into "CH4=96" and "5", and "5" fails for lack of '='. A trailing comma leaves an
    // empty item, which fails too.
    std::size_t pos = 0;
    while (true) {
        const std::size_t comma = text.find(',', pos);
        const std::string_view item = text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        const std::size_t eq = item.find('=');
        const auto percent = eq == std::string_view::npos ? std::nullopt : ReadNumber(item.substr(eq + 1));
        // Refused: an item with no '=', one that starts with '=' (no name), and one whose
        // percentage ReadNumber can't read.
        if (eq == 0 || !percent) {
            error = "composition item '" + std::string(item) + "' is not FORMULA=PERCENT";
            return false;
        }
        const std::string name(item.substr(0, eq));
        // Names are compared by their text only. Items accepted before a failing one are left in
        // `items`.
        for (const auto& [other, pct] : items) {
            if (other == name) {
                error = "composition component " + name + " is given twice";
                return false;
            }
        }
        items.emplace_back(name, *percent);
        if (comma == std::string_view::npos) return true;
        pos = comma + 1;
    }
}

// The components given: an index in the order of the method `code`, or a formula, which names
// the component as a calculation's composition holds it.
bool ResolveComposition(std::uint8_t code, MediumArgs& a, std::string& error) {
    // Both lists are cleared first so that a second call does not add to the first one's results.
    a.composition.clear();
    a.by_formula.clear();
    for (const auto& [name, percent] : a.given_composition) {
        // Any name that reads as an int is an index, never a formula.
        if (const auto number = ReadInt(name)) {
            // The valid range is the size of MediumInputs' gas_composition array.
            if (*number < 0 || *number >= static_cast<int>(MediumInputs{}.gas_composition.size())) {
                error = "composition index " + name + " is out of range 0..23";
                return false;
            }
            a.composition.emplace_back(*number, percent);
        } else if (const GasComponentSlot* c = ComponentByFormula(code, name)) {
            a.by_formula.emplace_back(c->slot, percent);
        } else {
            // The refusal lists every formula the method knows, joined with ", ".
            std::string known;
            for (const GasComponentSlot& k : CompositionComponents(code)) known += (known.empty() ? "" : ", ") + std::string(k.formula);
            error = "medium code " + std::to_string(code) + " has no component " + name + " (" + known + ")";
            return false;
        }
    }
    return true;
}

// A number option, read as the user types it.
CLI::Option* AddNumberOption(CLI::App& app, const std::string& name, std::optional<double>& value,
                             const std::string& type, const std::string& help) {
    // The check refuses text ReadNumber can't read and shows its message. The callback stores the
    // same parse into `value`, which stays empty when the option is absent.
    return app
        .add_option_function<std::string>(name, [&value](const std::string& text) { value = ReadNumber(text); }, help)
        ->type_name(type)
        ->check(ValueCheck(
            [](const std::string& text) { return ReadNumber(text) ? std::string() : "'" + text + "' is not a number"; }));
}

// Every callback captures `a` by reference, so `a` must outlive the parsing of `app`.
void DefineArgs(CLI::App& app, MediumArgs& a) {
    app.add_option_function<std::string>(
           "--code", [&a](const std::string& text) { a.code = *ReadInt(text); },
           "Medium code: 1 natural gas NX19 mod., 2 GERG-91 mod. (ГОСТ 30319.2), 3..7 the composition\n"
           "methods, 8..20 the tabulated substances, 21 the spare record")
        ->type_name("1..21")
        ->required()
        ->check(ValueCheck([](const std::string& text) {
            const auto code = ReadInt(text);
            return code && *code >= 1 && *code <= kMediumSpare ? std::string()
                                                               : "unknown medium code '" + text + "' (1..21)";
        }));
    AddNumberOption(app, "--p", a.p_kpa, "KPA", "Absolute pressure, kPa")->required();
    AddNumberOption(app, "--t", a.t_k, "K", "Temperature, K")->required();
    AddNumberOption(app, "--rho-st", a.rho_st, "KG/M3", "Density at standard conditions, kg/m³ (codes 1 and 2)");
    AddNumberOption(app, "--n2", a.n2, "PCT", "Nitrogen, % (codes 1 and 2)");
    AddNumberOption(app, "--co2", a.co2, "PCT", "Carbon dioxide, % (codes 1 and 2)");
    app.add_option_function<std::string>(
           "--composition",
           [&a](const std::string& text) {
               // The error is dropped because the check on this option already reported it.
               // `has_composition` records only whether the parse succeeded.
               std::string checked_already;
               a.has_composition = ReadComposition(text, a.given_composition, checked_already);
           },
           "Components by formula (CH4, C2H6, N2, n-C4H10, ...) or by index 0..23 in the method's\n"
           "order, with their percentages written with '.' (codes 3..7)")
        ->type_name("FORMULA=PCT,...")
        ->check(ValueCheck([](const std::string& text) {
            // Parses into a scratch list, so the check leaves `a` unchanged.
            std::vector<std::pair<std::string, double>> items;
            std::string error;
            return ReadComposition(text, items, error) ? std::string() : error;
        }));
    app.add_option_function<std::string>(
           "--basis", [&a](const std::string& text) { a.basis = ReadInt(text); },
           "Basis of the composition: 0 volume (default), 1 mass, 2 molar (codes 3..7)")
        ->type_name("0|1|2")
        ->check(ValueCheck([](const std::string& text) {
            const auto basis = ReadInt(text);
            return basis && *basis >= 0 && *basis <= 2 ? std::string() : "'" + text + "' is not 0, 1 or 2";
        }));
    app.add_flag("--direct", a.direct, "Add the state of the method's own routine at the point");
    AddJsonOption(app, a.json, "Print one JSON object; its numbers always use '.'");
    AddDecimalSeparatorOption(app, a.separator, "'.'");
    // A point is stated once: an option given twice is refused rather than one of them taken.
    for (CLI::Option* option : app.get_options()) {
        // The help option keeps its own policy; every other option, flags included, throws when
        // repeated.
        if (option != app.get_help_ptr()) option->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    }
}

// What the options say together, and the point against the bounds of every medium.
bool CheckArgs(MediumArgs& a, std::string& error) {
    // The dereferences hold because --p and --t are required, so parsing has already ended the run
    // without them.
    if (*a.p_kpa <= 0.0 || *a.t_k <= 0.0) {
        error = "the absolute pressure and the temperature must be above zero";
        return false;
    }
    // Beyond any medium the program knows: the tables and methods would give numbers of no meaning.
    if (*a.p_kpa >= kMaxPressureKpa) {
        error = "the absolute pressure must be below 1e6 kPa";
        return false;
    }
    if (*a.t_k >= kMaxTemperatureK) {
        error = "the temperature must be below 2000 K";
        return false;
    }
    // Codes 1 and 2 take a standard density; the range from kMediumPetroleumVnic to kMediumMr118
    // takes a composition. Other codes take neither kind of option.
    const bool density_method = a.code == kMediumNx19 || a.code == kMediumGerg91;
    const bool composition_method = a.code >= kMediumPetroleumVnic && a.code <= kMediumMr118;
    if (!density_method && (a.rho_st || a.n2 || a.co2)) {
        error = "medium code " + std::to_string(a.code) + " takes no --rho-st, --n2 or --co2";
        return false;
    }
    if (density_method && !a.rho_st) {
        error = "medium code " + std::to_string(a.code) + " needs --rho-st";
        return false;
    }
    if (!composition_method && (a.has_composition || a.basis)) {
        error = "medium code " + std::to_string(a.code) + " takes no --composition or --basis";
        return false;
    }
    if (composition_method && !a.has_composition) {
        error = "medium code " + std::to_string(a.code) + " needs --composition";
        return false;
    }
    // The method decides whether it offers the basis given. When --basis is absent, no check is
    // made and RunMedium uses 0.
    if (composition_method && a.basis && !CompositionBasisOffered(static_cast<std::uint8_t>(a.code), static_cast<CompositionBasis>(*a.basis))) {
        error = "medium code " + std::to_string(a.code) + " takes the volume (0) or molar (2) basis, not the mass basis";
        return false;
    }
    // Runs only after the code is known to be a composition method, so ComponentByFormula is asked
    // about a method that exists.
    if (composition_method && !ResolveComposition(static_cast<std::uint8_t>(a.code), a, error)) return false;
    if (density_method) {
        if (*a.rho_st <= 0.0) {
            error = "--rho-st must be above zero";
            return false;
        }
        // Each share is checked only if given. The pair then bounds their sum: --n2 60 with --co2
        // 50 gives 110 and is refused.
        for (const auto& [name, value] : {std::pair{"--n2", a.n2}, std::pair{"--co2", a.co2}}) {
            if (value && (*value < 0.0 || *value > 100.0)) {
                error = std::string(name) + " must lie within 0..100 %";
                return false;
            }
        }
        if (a.n2.value_or(0.0) + a.co2.value_or(0.0) > 100.0) {
            error = "--n2 and --co2 together exceed 100 %";
            return false;
        }
    }
    if (composition_method) {
        double sum = 0.0;
        // Checks the shares as the user gave them, whether named by index or by formula.
        for (const auto& [name, percent] : a.given_composition) {
            if (percent < 0.0 || percent > 100.0) {
                error = "composition component " + name + " must lie within 0..100 %";
                return false;
            }
            sum += percent;
        }
        // With the 0.5 tolerance, a sum of 99.6 passes and 99.4 is refused (|99.4 − 100| = 0.6).
        if (std::fabs(sum - 100.0) > kCompositionSumTolerance) {
            // The sum is printed with '.', whatever --decimal-separator says.
            error = "the composition sums to " + NumberText(sum, '.') + " %, not 100 %";
            return false;
        }
    }
    return true;
}

// Messages of the calculation go to stderr, one line each.
class StreamSink final : public MessageSink {
public:
    explicit StreamSink(std::ostream& err) : err_(err) {}
    // The icon is ignored: each message becomes "caption text" on one line.
    void Message(std::string_view caption, std::string_view text, MessageIcon /*icon*/) override {
        err_ << caption << ' ' << text << '\n';
    }

private:
    std::ostream& err_;
};

// Each value is formatted once in both forms as it is added, so Write only picks one of them.
struct Field {
    std::string key;
    std::string text;        // key=value form
    std::string json_value;  // JSON form
};

class Fields {
public:
    explicit Fields(char separator) : separator_(separator) {}
    void Text(std::string key, std::string_view value) {
        // The JSON form is quoted by JsonString. The text form is the raw value.
        fields_.push_back({std::move(key), std::string(value), JsonString(value)});
    }
    void Number(std::string key, double value) {
        // JSON has no nan or inf, so a non-finite value becomes null there but keeps its word in
        // the text form.
        fields_.push_back({std::move(key), NumberText(value, separator_),
                           std::isfinite(value) ? NumberText(value, '.') : "null"});
    }
    void State(const std::string& prefix, const MediumState& s) {
        // Adds the state's seven values under `prefix`, in this order; RunMedium uses it for both
        // "state" and "direct".
        Number(prefix + ".composition_sum", s.composition_sum);
        Number(prefix + ".k_ratio", s.k_ratio);
        Number(prefix + ".rho", s.rho);
        Number(prefix + ".k_adiabatic", s.k_adiabatic);
        Number(prefix + ".mu", s.mu);
        Number(prefix + ".sound_speed", s.sound_speed);
        Number(prefix + ".k_ratio_copy", s.k_ratio_copy);
    }
    // Fields come out in the order they were added. The JSON is one line with its keys quoted as
    // JSON strings.
    void Write(std::ostream& out, bool json) const {
        if (!json) {
            for (const Field& f : fields_) out << f.key << '=' << f.text << '\n';
            return;
        }
        out << '{';
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            out << (i ? ", " : "") << JsonString(fields_[i].key) << ": " << fields_[i].json_value;
        }
        out << "}\n";
    }

private:
    char separator_;
    std::vector<Field> fields_;
};

// Whether the point lies outside the conditions the method of the medium is stated for; the
// methods that only bound the pressure from above leave low pressures to the device's range.
bool OutsideMethodRange(const MethodLimits& limits, double p_kpa, double t_k) {
    // The limits are in MPa and the point is in kPa, so 5000 kPa is compared as 5 MPa. The
    // temperature is always bounded at both ends.
    const double p_mpa = p_kpa / 1000.0;
    return p_mpa > limits.p_max_mpa || (limits.refuses_low_pressure && p_mpa < limits.p_min_mpa) ||
           t_k < limits.t_min_k || t_k > limits.t_max_k;
}

}  // namespace

int RunMedium(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
              const GasMethodLookup& gas_methods) {
    const auto app = CommandLine(kMediumCommand);
    MediumArgs a;
    DefineArgs(*app, a);
    // ParseArguments returns a status when parsing ends the run (help, a bad option); otherwise
    // the run goes on.
    if (const auto status = ParseArguments(*app, args, out, err)) return *status;
    if (std::string error; !CheckArgs(a, error)) return RefuseArguments(*app, error, err);
    const auto code = static_cast<MediumCode>(a.code);
    // With no lookup, every method is null.
    const GasMethod* method = gas_methods ? gas_methods(code) : nullptr;
    // Only codes up to kMediumMr118 need a method. Tabulated substances and the spare record go on
    // without one.
    if (code <= kMediumMr118 && method == nullptr) {
        err << kPrefix << "the calculation method of medium code " << a.code << " is not available\n";
        return 2;
    }

    // The messages of the calculation write numbers as the fields do.
    const ScopedDecimalSeparator separator(a.separator);
    StreamSink sink(err);
    CalcContext ctx;
    ctx.messages = &sink;
    ctx.gas_method_for = gas_methods;
    MediumInputs& in = ctx.inputs;
    in.medium_code = code;
    // Without --basis the volume basis (0) is used; without --rho-st the density is 0.
    in.composition_basis = static_cast<std::uint16_t>(a.basis.value_or(0));
    in.gas_density_st = static_cast<float>(a.rho_st.value_or(0.0));
    if (code == kMediumNx19 || code == kMediumGerg91) {
        // Codes 1 and 2 carry nitrogen and carbon dioxide in the first two composition entries.
        in.gas_composition[0] = static_cast<float>(a.n2.value_or(0.0));
        in.gas_composition[1] = static_cast<float>(a.co2.value_or(0.0));
    }
    // Components by formula take the way a calculation's composition reaches the method.
    if (!a.by_formula.empty()) {
        // The formula shares go into a fresh DeviceInfo's composition at their slots, and
        // CopyGasData carries them into the inputs.
        DeviceInfo rec;
        for (const auto& [slot, percent] : a.by_formula) rec.composition[static_cast<std::size_t>(slot)] = static_cast<float>(percent);
        CopyGasData(rec, in, true);
        // The basis and density are set again after the copy, so the options' values stand over
        // whatever the copy left in these fields.
        in.composition_basis = static_cast<std::uint16_t>(a.basis.value_or(0));
        in.gas_density_st = static_cast<float>(a.rho_st.value_or(0.0));
    }
    // Indexed shares are written after the copy, so they stand over what the copy put at the same
    // index.
    for (const auto& [index, percent] : a.composition) {
        in.gas_composition[static_cast<std::size_t>(index)] = static_cast<float>(percent);
    }
    // The grid around the point, as the device set-ups lay it.
    const auto p_kpa = static_cast<float>(*a.p_kpa);
    const auto t_k = static_cast<float>(*a.t_k);
    // Offsets run from -2 upward in steps of 1 K and 1 kPa. For 300 K and 500 kPa, entry 0 is 298
    // K and 498 kPa, and entry 2 is the point itself.
    for (std::size_t i = 0; i < kMediumGrid; ++i) {
        const float step = static_cast<float>(i) - 2.0f;
        in.grid_t[i] = t_k + step;
        in.grid_p[i] = p_kpa + step;
    }

    SelectMedium(ctx);
    const MediumRecord medium = ctx.CurrentMedium;  // before the point adjusts the gas constant
    // The working density and speed of sound the flow conversion takes at the point; NaN when K
    // could not be computed (nothing is converted then).
    FlowPoint working{.rho = std::nanf(""), .sound_speed = std::nanf("")};
    // Fills `working` when it can compute them; the NaN defaults stay otherwise.
    const MediumState state = EvaluateMediumAt(ctx, p_kpa, t_k, static_cast<std::uint8_t>(code), &working);

    Fields fields(a.separator);
    fields.Text("medium.name", medium.name);
    fields.Number("medium.rho_st", medium.rho_st);
    fields.Number("medium.r_gas", medium.r_gas);
    fields.Number("medium.k_adiabatic", medium.k_adiabatic);
    fields.State("state", state);
    // A method with no limits never counts as outside its range.
    const auto limits = LimitsOfMethod(static_cast<std::uint8_t>(code));
    const bool outside = limits && OutsideMethodRange(*limits, *a.p_kpa, *a.t_k);
    fields.Number("state.outside_range", outside ? 1 : 0);
    fields.Number("work.rho", working.rho);
    fields.Number("work.sound_speed", working.sound_speed);
    if (outside) {
        // Prints the bounds with the shortest general format ("%g", six significant digits),
        // unlike the fields.
        const auto g = [](double v) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", v);
            return std::string(buf);
        };
        err << kPrefix << "warning: the point (" << NumberText(*a.p_kpa, '.') << " kPa, " << NumberText(*a.t_k, '.')
            << " K) lies outside the range of the method: ";
        // The lower pressure bound is shown only when it is checked, matching OutsideMethodRange.
        if (limits->refuses_low_pressure) err << g(limits->p_min_mpa) << "..";
        err << g(limits->p_max_mpa) << " MPa, " << g(limits->t_min_k) << ".." << g(limits->t_max_k) << " K\n";
    }
    // --direct adds fields only for NX19 mod. or for a code with a method; for other codes it adds
    // nothing.
    if (a.direct && code == kMediumNx19) {
        // NX19 mod. has no state of its own at a point: its compressibility value is what it gives.
        fields.Number("direct.z", Nx19ZAt(ctx.inputs, p_kpa, t_k));
    } else if (a.direct && method != nullptr) {
        // When StateAt gives nothing, no "direct" fields are written.
        if (const auto direct = method->StateAt(ctx.inputs, p_kpa, t_k)) fields.State("direct", *direct);
    }
    fields.Write(out, a.json);
    // A k_ratio of -1 marks a state that could not be computed. The fields are still printed, but
    // the status becomes 1.
    return NearlyEqual(state.k_ratio, -1.0) ? 1 : 0;
}

}  // namespace veltor::cli

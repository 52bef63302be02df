#include "calc/pressure_kind.h"
#include "calc/validate.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "calc/calculate.h"
#include "calc/lists.h"
#include "core/captions.h"
#include "core/compare.h"
#include "core/decimals.h"
#include "core/device_info.h"
#include "core/number_text.h"
#include "devices/acoustic_models.h"
#include "medium/aga8_92dc_data.h"
#include "medium/medium_types.h"
#include "medium/method_limits.h"
#include "medium/pure_substances.h"
#include "medium/saturation.h"

namespace veltor {
namespace {

using F = InputField;

constexpr std::string_view kNoPressure = "Не указано давление P! ";
constexpr std::string_view kBadPressure = "Некорректно указано давление P! ";
constexpr std::string_view kBadAtmosphere = "Некорректно указано атмосферное давление! ";
constexpr std::string_view kNoTemperature = "Не указана температура газа! ";
constexpr std::string_view kBadTemperature = "Некорректно указана температура газа! ";
constexpr std::string_view kNoFlow = "Не указан расход Q!";
constexpr std::string_view kNoError = "Не указана погрешность δ!";
constexpr std::string_view kBadSetting = "Некорректно указан параметр расхода или погрешности! ";
constexpr std::string_view kNoDn = "Не указан диаметр условного прохода (Dy)! ";
constexpr std::string_view kBadOwnDn = "  Некорректно указан Dy! ";
constexpr std::string_view kImpossibleTemperature = "Некорректно указана температура T!";
constexpr std::string_view kNoMeasurementKind = "Не выбран вид измерения! ";
constexpr std::string_view kNoSettings =
    "                       Расчет невозможен!\r\nОтсутствуют настройки для данного газа или жидкости! ";
constexpr std::string_view kLimitedMedium =
    "Работа прибора в данной среде имеет ограничения,\n\rуточните возможность применения в НПП \"ВЕЛТОР\"!";

// Absolute zero, °C: no temperature lies at or below it.
constexpr float kAbsoluteZeroC = -273.15f;
bool Physical(float t_c) { return GreaterThan(t_c, kAbsoluteZeroC); }

// One check under way: where its messages and marks go.
struct Checker {
    const CalculationRequest& req;
    MessageSink& messages;
    std::vector<FieldMark>& marks;

    void Warn(std::string_view text) const { messages.Message(kCaptionWarning, text, MessageIcon::kWarning); }
    void Red(std::initializer_list<F> fields) const {
        for (F f : fields) MarkField(messages, marks, {f, true});
    }
    void Clear(std::initializer_list<F> fields) const {
        for (F f : fields) MarkField(messages, marks, {f, false});
    }
    // A number that must be given: the empty and the malformed entry each have their message.
    bool Required(F field, std::string_view missing, std::string_view malformed) const {
        const Entry e = req.EntryOf(field);
        if (e == Entry::kGiven) return true;
        Red({field});
        Warn(e == Entry::kEmpty ? missing : malformed);
        return false;
    }
    // A pressure and a temperature that must be given, the temperature above absolute zero.
    bool PressureAndTemperature(F p, F t, float t_c) const {
        if (!Required(p, kNoPressure, kBadPressure) || !Required(t, kNoTemperature, kBadTemperature)) return false;
        if (Physical(t_c)) return true;
        Red({t});
        Warn(kImpossibleTemperature);
        return false;
    }
    // A pair "от" .. "до" of device selection: both numbers, the first not above the second.
    bool Pair(F from, F to, double a, double b) const {
        const bool a_read = req.Given(from), b_read = req.Given(to);
        if (!a_read) Red({from});
        if (!b_read) Red({to});
        if (a_read && b_read && !GreaterThan(a, b)) return true;
        if (a_read && b_read) Red({from, to});
        Warn(kTextBadParameters);
        return false;
    }
    // A pair that reads but no physical system can have: refused like an unreadable one.
    bool Refuse(std::initializer_list<F> fields) const {
        Red(fields);
        Warn(kTextBadParameters);
        return false;
    }
};

// The atmospheric pressure a gauge pressure is taken over: a pressure of the air at some altitude,
// not a typing slip (0 or 1 MPa).
bool CheckAtmosphere(const Checker& c) {
    const CalculationRequest& r = c.req;
    if (!r.gauge_pressure || (GreaterThan(r.atmospheric_mpa, 0.05f) && AtMost(r.atmospheric_mpa, 0.11f))) return true;
    c.Red({F::kPressure});
    c.Warn(kBadAtmosphere);
    return false;
}

bool CheckOwnDn(const Checker& c) {
    const CalculationRequest& r = c.req;
    const auto table = OwnDiameterTable(r.device_type, r.modification);
    if (!table || !r.own_dn) return true;
    if (!c.Required(F::kOwnDn, kNoDn, kBadOwnDn)) return false;
    const OwnDiameterRange range = OwnDiameterRangeOf(*table);
    if (LessThan(r.own_dn_mm, range.from_mm) || GreaterThan(r.own_dn_mm, range.to_mm)) {
        c.Red({F::kOwnDn});
        c.Warn(OwnDiameterOutText(*table));
        return false;
    }
    return true;
}

bool CheckRangeEnds(const Checker& c) {
    const CalculationRequest& r = c.req;
    if (!c.PressureAndTemperature(F::kPressureTo, F::kTemperatureTo, r.t_to_c)) return false;
    // Equal ends are a range too.
    if (GreaterThan(AbsolutePressure(r) * 1000.0f, AbsolutePressureTo(r) * 1000.0f)) {
        c.Red({F::kPressure, F::kPressureTo});
        c.Warn("Некорректно задан диапазон давлений! ");
        return false;
    }
    if (GreaterThan(r.t_c + 273.15f, r.t_to_c + 273.15f)) {
        c.Red({F::kTemperature, F::kTemperatureTo});
        c.Warn("Некорректно задан диапазон температур! ");
        return false;
    }
    return true;
}

// The tables of the built-in media are extrapolated linearly beyond their nodes; near the grid that
// is the method, far from it the numbers mean nothing. The reach in temperature: the grid widened by
// half its span on either side. Pressure is bounded by the device's admissible pressures.
bool WithinTableReach(const Checker& c, std::uint8_t code, float t_c, F t_field) {
    if (code < kFirstPureSubstance || code > kLastPureSubstance || code == kMediumSteam) return true;
    const MediumRecord& m = PureSubstance(code);
    const float half_span = (m.t_grid.back() - m.t_grid.front()) / 2.0f;
    // The reach is checked in the whole degrees the message prints, each end rounded to the nearest:
    // whoever reads "-110 ... 170" types 170 and expects it taken, and 170,1 refused. A fraction of
    // a degree changes nothing in a reach that is a judgement of half the table's span; the lower end
    // never reaches below absolute zero, which rounds inward.
    const float t_lo_c = std::round(std::max(m.t_grid.front() - half_span - 273.15f, kAbsoluteZeroC));
    const float t_hi_c = std::round(m.t_grid.back() + half_span - 273.15f);
    if (!LessThan(t_c, t_lo_c) && !GreaterThan(t_c, t_hi_c)) return true;
    c.Red({t_field});
    c.Warn("T вне диапазона " + FormatFixed(t_lo_c, 0) + " ... " + FormatFixed(t_hi_c, 0) + " гр. Цельсия");
    return false;
}

// A point on the table's side of the saturation line: a gas below its saturation pressure, water
// above it.
bool InTablePhase(const Checker& c, std::uint8_t code, float p_mpa, float t_c, F p_field, F t_field) {
    const auto refusal = WrongPhaseText(code, p_mpa, t_c);
    if (!refusal) return true;
    c.Red({p_field, t_field});
    c.Warn(*refusal);
    return false;
}

// A range is judged at the corner nearest the two-phase boundary: a gas condenses first at the
// highest pressure and the lowest temperature, water boils first at the lowest pressure and the
// highest temperature.
bool RangeInTablePhase(const Checker& c, std::uint8_t code) {
    const CalculationRequest& r = c.req;
    if (code == kMediumWater) return InTablePhase(c, code, AbsolutePressure(r), r.t_to_c, F::kPressure, F::kTemperatureTo);
    return InTablePhase(c, code, AbsolutePressureTo(r), r.t_c, F::kPressureTo, F::kTemperature);
}

}  // namespace

bool ValidateCalculationInputs(const CalculationRequest& r, MessageSink& messages, std::vector<FieldMark>& marks) {
    const Checker c{r, messages, marks};
    const std::uint8_t code = RequestMediumCode(r);
    if (r.device_type < 0 || r.modification < 0 || r.medium == 0) {
        c.Warn(kTextNoDeviceData);
        return false;
    }
    if (r.device_type == kVortexSonar && (code == kMediumLiquefiedGas || code == kMediumWater)) {
        c.Warn(kNoSettings);
        return false;
    }
    if (r.dn_mm <= 0 && !r.own_dn) {
        c.Warn(kNoDn);
        return false;
    }
    if (!c.PressureAndTemperature(F::kPressure, F::kTemperature, r.t_c)) return false;
    // The setting: the typed flow or error, or for "Для Флоукалка-СП" the error chosen in its list.
    if (r.type == ExternalInputsCalc) c.Clear({F::kSetting});
    // The setting is the flow of "Расчет погрешности" and the required error of the other types; a
    // negative one is no number a user can mean.
    const std::string_view no_setting = r.type == ErrorAtFlowCalc ? kNoFlow : kNoError;
    if (!c.Required(F::kSetting, no_setting, r.type == ExternalInputsCalc ? no_setting : kBadSetting)) return false;
    if (LessThan(r.setting, 0.0f)) {
        c.Red({F::kSetting});
        c.Warn(kBadSetting);
        return false;
    }
    const bool limited = code == kMediumCarbonDioxide;
    if (r.device_type == kVortexSonar && limited) c.Warn(kLimitedMedium);
    if (r.device_type == kSonar) {
        if (!CheckOwnDn(c)) return false;
        if (limited) c.Warn(kLimitedMedium);
    }
    const bool ranges = IsRangeType(r.type);
    if (ranges && !CheckRangeEnds(c)) return false;
    if (!CheckAtmosphere(c)) return false;
    // A gauge pressure at or below the vacuum is no pressure at all.
    const auto no_pressure = [&r](float p_abs) { return NearlyEqual(p_abs, 0.0f) || (r.gauge_pressure && p_abs < 0.0f); };
    if (no_pressure(AbsolutePressure(r))) {
        c.Red({F::kPressure});
        c.Warn(kBadPressure);
        return false;
    }
    if (ranges && no_pressure(AbsolutePressureTo(r))) {
        c.Red({F::kPressureTo});
        c.Warn(kBadPressure);
        return false;
    }
    // The ambient temperatures of the additional errors: whole degrees, "от" not above "до".
    if (r.additional_errors) {
        const bool bad = !r.Given(F::kAmbientFrom) || !r.Given(F::kAmbientTo) || r.t_ambient_to_c < r.t_ambient_from_c ||
                         !Physical(static_cast<float>(r.t_ambient_from_c));
        if (bad) {
            c.Red({F::kAmbientFrom, F::kAmbientTo});
            c.Warn(kTextBadAmbientTemperature);
            return false;
        }
        c.Clear({F::kAmbientFrom, F::kAmbientTo});
    }
    return true;
}

bool CheckTableReach(const CalculationRequest& r, MessageSink& messages, std::vector<FieldMark>& marks) {
    const Checker c{r, messages, marks};
    const std::uint8_t code = RequestMediumCode(r);
    return WithinTableReach(c, code, r.t_c, F::kTemperature) &&
           (!IsRangeType(r.type) || WithinTableReach(c, code, r.t_to_c, F::kTemperatureTo));
}

bool CheckMediumPhase(const CalculationRequest& r, MessageSink& messages, std::vector<FieldMark>& marks) {
    const Checker c{r, messages, marks};
    const std::uint8_t code = RequestMediumCode(r);
    if (IsRangeType(r.type)) return RangeInTablePhase(c, code);
    return InTablePhase(c, code, AbsolutePressure(r), r.t_c, F::kPressure, F::kTemperature);
}

bool CheckDeviceLimits(const CalculationRequest& r, const DeviceInfo& rec, MessageSink& messages,
                       std::vector<FieldMark>& marks) {
    const Checker c{r, messages, marks};
    const auto mpa = [](float kpa) { return FormatFixed(kpa / 1000.0f, DecimalsFor(kpa / 1000.0f, 6)); };
    // The message echoes the pressure as it was typed.
    const auto pressure_in_range = [&](float p_kpa, float typed_mpa, F field) {
        const bool low = LessThan(p_kpa, rec.p_min_allowed);
        if (!low && !GreaterThan(p_kpa, rec.p_max_allowed)) return true;
        c.Red({field});
        if (low) {
            c.Warn("Введенное " + TypedPressureText(r, typed_mpa) + " меньше минимального Pmin= " + mpa(rec.p_min_allowed) +
                   " МПа");
        } else {
            c.Warn("Введенное " + TypedPressureText(r, typed_mpa) + " больше максимального Pmax= " + mpa(rec.p_max_allowed) +
                   " МПа");
        }
        return false;
    };
    if (!pressure_in_range(rec.p_work, r.p_mpa, F::kPressure)) return false;
    if (IsRangeType(r.type) && !pressure_in_range(rec.p_to * 1000.0f, r.p_to_mpa, F::kPressureTo)) return false;
    if (r.type != FlowAtErrorCalc || !LessThan(rec.err_required, rec.err_base)) return true;
    const std::string typed = ShortestText(r.setting);
    const std::string minimum = FormatFixed(rec.err_base, DecimalsFor(rec.err_base, 4));
    if (!r.additional_errors) {
        c.Warn("Введенная погрешность " + typed + "% меньше минимального значения " + minimum + "%.");
    } else if (!GreaterThan(rec.err_required, 0.0f)) {
        c.Warn("Введенная погрешность " + typed +
               "% не превышает дополнительных погрешностей: на основную погрешность прибора ничего не остается.");
    } else {
        c.Warn("Введенная погрешность " + typed + "% за вычетом дополнительных погрешностей (" +
               FormatFixed(rec.err_required, DecimalsFor(rec.err_required, rec.sig_digits + 1)) +
               "%) меньше минимального значения " + minimum + "%.");
    }
    return false;
}

bool CheckMethodPoint(std::uint8_t medium_code, const ConditionPoint& pt, MessageSink& messages,
                      std::vector<FieldMark>& marks) {
    const auto limits = LimitsOfMethod(medium_code);
    if (!limits) return true;
    const bool t_out = LessThan(pt.t_k, limits->t_min_k) || GreaterThan(pt.t_k, limits->t_max_k);
    MarkField(messages, marks, {pt.field_t, t_out});
    if (t_out) {
        messages.Message(kCaptionWarning, limits->temperature_text, MessageIcon::kWarning);
        return false;
    }
    const bool p_out =
        (limits->refuses_low_pressure && LessThan(pt.p_mpa, limits->p_min_mpa)) || GreaterThan(pt.p_mpa, limits->p_max_mpa);
    MarkField(messages, marks, {pt.field_p, p_out});
    if (p_out) {
        messages.Message(kCaptionWarning, limits->pressure_text, MessageIcon::kWarning);
        return false;
    }
    return true;
}

bool CheckMethodLimits(const CalculationRequest& r, const DeviceInfo& rec, MessageSink& messages,
                       std::vector<FieldMark>& marks) {
    const auto at = [&](float p_mpa, float t_k, F field_p, F field_t) {
        return CheckMethodPoint(rec.medium_code, {p_mpa, t_k, 0.0f, 0.0f, field_p, field_t}, messages, marks);
    };
    if ((r.type == RangeCheckCalc || IsPointType(r.type)) && !at(rec.p_work / 1000.0f, rec.t_work, F::kPressure, F::kTemperature))
        return false;
    return !IsRangeType(r.type) || (at(rec.p_from, rec.t_from + 273.15f, F::kPressure, F::kTemperature) &&
                                    at(rec.p_to, rec.t_to + 273.15f, F::kPressureTo, F::kTemperatureTo));
}

namespace {

// The steam limits single-precision like the temperatures and pressures they are compared with, so
// that 100 °C typed in the window is the lower end and not just below it.
constexpr float kSteamTMinK = static_cast<float>(kSteamTMinC + 273.15);
constexpr float kSteamTMaxK = static_cast<float>(kSteamTMaxC + 273.15);
constexpr float kSteamPMin = static_cast<float>(kSteamPMinMpa);
constexpr float kSteamPMax = static_cast<float>(kSteamPMaxMpa);

}  // namespace

SteamLimit CheckSteamMaxima(const CalculationRequest& r, const ConditionPoint& pt, MessageSink& messages,
                            std::vector<FieldMark>& marks) {
    const Checker c{r, messages, marks};
    if (GreaterThan(pt.t_k, kSteamTMaxK)) {
        c.Red({pt.field_t});
        c.Warn("Введенная T= " + ShortestText(pt.typed_t_c) + " град. больше Tmax=" + FormatFixed(kSteamTMaxC, 0) + " град.");
        return SteamLimit::kTemperatureOut;
    }
    if (GreaterThan(pt.p_mpa, kSteamPMax)) {
        c.Red({pt.field_p});
        c.Warn("Введенное " + TypedPressureText(r, pt.typed_p_mpa) + " больше максимального Pmax= " +
               FormatFixed(kSteamPMaxMpa, 1) + " МПа");
        return SteamLimit::kPressureOut;
    }
    return SteamLimit::kWithin;
}

SteamLimit CheckSteamMinima(const ConditionPoint& pt, MessageSink& messages, std::vector<FieldMark>& marks) {
    const CalculationRequest none;
    const Checker c{none, messages, marks};
    if (LessThan(pt.t_k, kSteamTMinK)) {
        c.Red({pt.field_t});
        c.Warn("T вне диапазона " + FormatFixed(kSteamTMinC, 0) + " ... " + FormatFixed(kSteamTMaxC, 0) + " гр. Цельсия");
        return SteamLimit::kTemperatureOut;
    }
    if (LessThan(pt.p_mpa, kSteamPMin)) {
        c.Red({pt.field_p});
        c.Warn("P вне диапазона " + FormatFixed(kSteamPMinMpa, 2) + " ... " + FormatFixed(kSteamPMaxMpa, 2) + " МПа");
        return SteamLimit::kPressureOut;
    }
    return SteamLimit::kWithin;
}

bool CheckGivenFlow(const CalculationRequest& r, const DeviceInfo& rec, MessageSink& messages) {
    if (r.type != ErrorAtFlowCalc) return true;
    const int s = rec.sig_digits;
    const float q = rec.flow_given;
    const float q_naim = static_cast<float>(RoundToSignificant(rec.ranges[0].q_naim().value, s));
    const float q_naib = static_cast<float>(RoundToSignificant(rec.ranges[0].q_naib().value, s));
    const std::string given = "Введенный расход Q= " + ShortestText(r.setting) + " " + rec.flow_unit;
    const auto warn = [&messages](const std::string& text) { messages.Message(kCaptionWarning, text, MessageIcon::kWarning); };
    if (LessThan(q, q_naim)) {
        warn(given + " меньше Qнаим.= " + FormatFixed(q_naim, DecimalsForSignificant(q_naim, s)) + " " + rec.flow_unit);
        return false;
    }
    if (GreaterThan(q, q_naib)) {
        warn(given + " больше максимального Qнаиб.= " + FormatFixed(q_naib, DecimalsForSignificant(q_naib, s)) + " " +
             rec.flow_unit);
        return false;
    }
    return true;
}

bool CheckSelectionConditions(const CalculationRequest& r, MessageSink& messages, std::vector<FieldMark>& marks) {
    const float p_from = AbsolutePressure(r), p_to = AbsolutePressureTo(r);
    const float t_from_k = r.t_c + 273.15f, t_to_k = r.t_to_c + 273.15f;
    // The gas methods as ВЕЛТОР-Сонар, which knows them all, computes the selection's medium.
    if (const auto limits = LimitsOfMethod(SelectionMediumCode(kSonar, kSonarFullBore, r.medium))) {
        const auto p_out = [&](float p) {
            return (limits->refuses_low_pressure && LessThan(p, limits->p_min_mpa)) || GreaterThan(p, limits->p_max_mpa);
        };
        const auto t_out = [&](float t) { return LessThan(t, limits->t_min_k) || GreaterThan(t, limits->t_max_k); };
        const std::array<std::pair<F, bool>, 4> checks{{{F::kPressure, p_out(p_from)},
                                                        {F::kPressureTo, p_out(p_to)},
                                                        {F::kTemperature, t_out(t_from_k)},
                                                        {F::kTemperatureTo, t_out(t_to_k)}}};
        for (std::size_t i = 0; i < checks.size(); ++i) {
            if (!checks[i].second) continue;
            MarkField(messages, marks, {checks[i].first, true});
            messages.Message(kCaptionWarning, i < 2 ? limits->pressure_text : limits->temperature_text, MessageIcon::kWarning);
            return false;
        }
        return true;
    }
    if (r.medium != kMediumSteam) return true;
    // The messages echo the pressures as typed, gauge or absolute.
    const auto within = [&](const ConditionPoint& pt) {
        return CheckSteamMaxima(r, pt, messages, marks) == SteamLimit::kWithin &&
               CheckSteamMinima(pt, messages, marks) == SteamLimit::kWithin;
    };
    return within({p_from, t_from_k, r.p_mpa, r.t_c, F::kPressure, F::kTemperature}) &&
           within({p_to, t_to_k, r.p_to_mpa, r.t_to_c, F::kPressureTo, F::kTemperatureTo});
}

bool ValidateSelectionInputs(const CalculationRequest& r, MessageSink& messages, std::vector<FieldMark>& marks) {
    const Checker c{r, messages, marks};
    if (r.modification < 0 || r.medium == 0) {
        c.Warn(kTextNoDeviceData);
        return false;
    }
    if (!r.measurement_kind) {
        c.Warn(kNoMeasurementKind);
        return false;
    }
    if (!CheckAtmosphere(c)) return false;
    if (!c.Pair(F::kPressure, F::kPressureTo, AbsolutePressure(r), AbsolutePressureTo(r))) return false;
    if (!GreaterThan(AbsolutePressure(r), 0.0f)) return c.Refuse({F::kPressure});
    if (!c.Pair(F::kTemperature, F::kTemperatureTo, r.t_c, r.t_to_c)) return false;
    if (!Physical(r.t_c)) return c.Refuse({F::kTemperature});
    if (r.additional_errors) {
        // A number that is not whole reads as a number here and is refused as a temperature below.
        const auto number = [&](F f) { return r.Given(f) || r.EntryOf(f) == Entry::kNotWhole; };
        if (!number(F::kAmbientFrom) || !number(F::kAmbientTo)) {
            for (F f : {F::kAmbientFrom, F::kAmbientTo})
                if (!number(f)) c.Red({f});
            c.Warn(kTextBadParameters);
            return false;
        }
        if (!r.Given(F::kAmbientFrom) || !r.Given(F::kAmbientTo)) {
            c.Red({F::kAmbientFrom, F::kAmbientTo});
            c.Warn(kTextBadAmbientTemperature);
            return false;
        }
        if (!c.Pair(F::kAmbientFrom, F::kAmbientTo, r.t_ambient_from_c, r.t_ambient_to_c)) return false;
    }
    const auto& q = r.bound_flows;
    if (!c.Pair(F::kFlowAtPminFrom, F::kFlowAtPminTo, q[0], q[1])) return false;
    if (!GreaterThan(q[0], 0.0)) return c.Refuse({F::kFlowAtPminFrom});
    if (!c.Pair(F::kFlowAtPmaxFrom, F::kFlowAtPmaxTo, q[2], q[3])) return false;
    if (!GreaterThan(q[2], 0.0)) return c.Refuse({F::kFlowAtPmaxFrom});
    if (!CheckSelectionConditions(r, messages, marks)) return false;
    // The selection's medium key is the code of the first family that measures it.
    const std::uint8_t code = r.medium;
    if (!WithinTableReach(c, code, r.t_c, F::kTemperature) || !WithinTableReach(c, code, r.t_to_c, F::kTemperatureTo))
        return false;
    if (!RangeInTablePhase(c, code)) return false;
    // The required error.
    if (!r.Given(F::kSetting) || !GreaterThan(r.setting, 0.0f)) return c.Refuse({F::kSetting});
    return ValidateTolerance(r, messages, marks);
}

bool ValidateTolerance(const CalculationRequest& r, MessageSink& messages, std::vector<FieldMark>& marks) {
    // A tolerance of 100 % or more would lower every required flow to nothing.
    if (!r.tolerance || (r.Given(F::kTolerance) && GreaterThan(r.tolerance_pct, 0.0) && LessThan(r.tolerance_pct, 100.0)))
        return true;
    const Checker c{r, messages, marks};
    c.Red({F::kTolerance});
    c.Warn(kBadToleranceText);
    return false;
}

std::uint8_t GasDataMethod(const CalculationRequest& r) {
    if (r.type == SelectDevice || NeedsGasDensity(r) || NeedsGasComposition(r)) return GasMethodCode(r);
    return 0;
}

bool NeedsDensityData(std::uint8_t method) { return method == kMediumNx19 || method == kMediumGerg91; }
bool NeedsCompositionData(std::uint8_t method) { return method >= kMediumPetroleumVnic && method <= kMediumMr118; }

bool ValidateGasDensity(const GasDensityData& d, bool gost30319_2, MessageSink& messages, std::vector<FieldMark>& marks) {
    const CalculationRequest none;
    const Checker c{none, messages, marks};
    if (d.rho_st == 0.0f && d.n2_pct == 0.0f && d.co2_pct == 0.0f) {
        c.Warn("Все введенные значения нулевые!");
        return false;
    }
    // A gas has a density, and its nitrogen and carbon dioxide are parts of it.
    const bool no_density = !GreaterThan(d.rho_st, 0.0);
    const bool negative_part = LessThan(d.n2_pct, 0.0) || LessThan(d.co2_pct, 0.0);
    const bool parts_exceed = GreaterThan(static_cast<double>(d.n2_pct) + static_cast<double>(d.co2_pct), 100.0);
    if (no_density || negative_part || parts_exceed) {
        c.Red({no_density ? F::kGasDensity : LessThan(d.co2_pct, 0.0) ? F::kCarbonDioxide : F::kNitrogen});
        c.Warn(kBadGasInputText);
        return false;
    }
    if (!gost30319_2) return true;
    if (LessThan(d.rho_st, 0.66) || GreaterThan(d.rho_st, 1.05)) {
        c.Red({F::kGasDensity});
        c.Warn("       В соответствии с ГОСТ 30319.2 плотность газа\r\n должна удовлетворять диапазону от 0.66 до 1.05 кг/м3");
        return false;
    }
    c.Clear({F::kGasDensity});
    if (GreaterThan(d.n2_pct, 20.0)) {
        c.Red({F::kNitrogen});
        c.Warn("В соответствии с ГОСТ 30319.2 количество азота\r\n должно удовлетворять диапазону от 0% до 20%");
        return false;
    }
    c.Clear({F::kNitrogen});
    if (GreaterThan(d.co2_pct, 20.0)) {
        c.Red({F::kCarbonDioxide});
        c.Warn("В соответствии с ГОСТ 30319.2 количество СО2\r\n должно удовлетворять диапазону от 0% до 20%");
        return false;
    }
    c.Clear({F::kCarbonDioxide});
    return true;
}

namespace {

// The ranges of ГОСТ 30319.3 for one component or the sum of two, by the slots of the composition.
struct RangeCheck {
    std::initializer_list<int> slots;
    double upper;   // molar fraction
    const char* message;
};
constexpr int kSlotCh4 = 4;
constexpr const char* kMethaneMessage =
    "  В соответствии с ГОСТ 30319.3 молярная доля метана\r\n должна удовлетворять диапазону 70%<=CH4<100%";
const RangeCheck kGost3UpperLimits[] = {
    {{5}, 0.1, "  В соответствии с ГОСТ 30319.3 молярная доля этана\r\n должна удовлетворять диапазону C2H6<=10%"},
    {{6}, 0.035, "  В соответствии с ГОСТ 30319.3 молярная доля пропана\r\n должна удовлетворять диапазону C3H8<=3,5%"},
    {{8, 7}, 0.015, "В соответствии с ГОСТ 30319.3 молярная доля бутанов в сумме\r\n должна удовлетворять диапазону C4H10<=1,5%"},
    {{10, 9}, 0.005, "В соответствии с ГОСТ 30319.3 доля пентанов в сумме\r\n должна удовлетворять диапазону C5H12<=0,5%"},
    {{11}, 0.001, "  В соответствии с ГОСТ 30319.3 молярная доля гексана\r\n должна удовлетворять диапазону нC6H14<=0,1%"},
    {{0}, 0.2, "  В соответствии с ГОСТ 30319.3 молярная доля азота\r\n должна удовлетворять диапазону N2<=20%"},
    {{1}, 0.2, "В соответствии с ГОСТ 30319.3 молярная доля диоксида углерода\r\n должна удовлетворять диапазону CO2<=20%"},
    {{12}, 0.005, "  В соответствии с ГОСТ 30319.3 молярная доля гелия\r\n должна удовлетворять диапазону Не<=0,5%"},
    {{2}, 0.1, "  В соответствии с ГОСТ 30319.3 молярная доля водорода\r\n должна удовлетворять диапазону Н2<=10%"},
};

// The slot of each component of ГОСТ 30319.3 in the order of its compressibility table: methane,
// ethane, propane, i-butane, n-butane, i-pentane, n-pentane, n-hexane, nitrogen, carbon dioxide,
// helium, hydrogen.
constexpr int kGost3Slots[aga8::kComponents] = {4, 5, 6, 8, 7, 10, 9, 11, 0, 1, 12, 2};

// The molar fractions by slot: volume shares through the compressibility of each component at
// standard conditions, molar shares as entered.
CompositionPercentages MolarFractions(const CompositionPercentages& pct, bool volume) {
    CompositionPercentages x{};
    for (int i = 0; i < aga8::kComponents; ++i) {
        const auto s = static_cast<std::size_t>(kGost3Slots[i]);
        x[s] = static_cast<float>(pct[s]) * 0.01;
    }
    if (!volume) return x;
    double sum = 0.0;
    for (int i = 0; i < aga8::kComponents; ++i) sum += x[static_cast<std::size_t>(kGost3Slots[i])] / aga8::kComponentData[i].z_st;
    for (int i = 0; i < aga8::kComponents; ++i) {
        const auto s = static_cast<std::size_t>(kGost3Slots[i]);
        x[s] = x[s] / aga8::kComponentData[i].z_st / sum;
    }
    return x;
}

}  // namespace

bool ValidateGasComposition(const CompositionPercentages& pct, CompositionBasis basis, std::uint8_t code, MessageSink& messages,
                            std::vector<FieldMark>& marks) {
    const CalculationRequest none;
    const Checker c{none, messages, marks};
    const auto mark = [&](int slot, bool refused) { MarkField(messages, marks, {F::kGasComponent, refused, slot}); };
    int decimals = 0;
    double sum = 0.0;
    bool all_zero = true;
    for (std::size_t slot = 0; slot < pct.size(); ++slot) {
        const double v = pct[slot];
        if (v < 0.0 || v > 100.0) {
            mark(static_cast<int>(slot), true);
            c.Warn(kBadGasInputText);
            return false;
        }
        all_zero = all_zero && v == 0.0;
        sum += v;
        decimals = std::max(decimals, DecimalsFor(v, 5));
    }
    if (all_zero) {
        c.Warn("Все введенные значения нулевые!");
        return false;
    }
    // The sum is judged as it prints with the decimals the entries need: a float sum compared
    // within 2^-23 would refuse entries such as 90 + 9.4 + 0.3 + 0.3 as "100.0% не равна 100%!".
    const std::string sum_text = FormatFixed(sum, decimals);
    if (!NearlyEqual(ParseNumber(sum_text).value_or(sum), 100.0)) {
        c.Warn("Cумма введенных значений " + sum_text + "% не равна 100%!");
        return false;
    }
    if (code != kMediumGost30319_3) return true;
    // The method takes no mass shares.
    if (basis == CompositionBasis::kMass) {
        c.Warn(kBadGasInputText);
        return false;
    }
    const CompositionPercentages x = MolarFractions(pct, basis == CompositionBasis::kVolume);
    if (LessThan(x[kSlotCh4], 0.7) || NearlyEqual(x[kSlotCh4], 1.0)) {
        mark(kSlotCh4, true);
        c.Warn(kMethaneMessage);
        return false;
    }
    mark(kSlotCh4, false);
    for (const RangeCheck& check : kGost3UpperLimits) {
        double share = 0.0;
        for (int s : check.slots) share += x[static_cast<std::size_t>(s)];
        const bool out = GreaterThan(share, check.upper);
        for (int s : check.slots) mark(s, out);
        if (out) {
            c.Warn(check.message);
            return false;
        }
    }
    return true;
}

bool ValidateGasData(const CalculationRequest& r, MessageSink& messages, std::vector<FieldMark>& marks) {
    const std::uint8_t method = GasDataMethod(r);
    if (NeedsDensityData(method) && r.gas_density)
        return ValidateGasDensity(*r.gas_density, method == kMediumGerg91, messages, marks);
    if (NeedsCompositionData(method) && r.gas_composition) {
        CompositionPercentages pct{};
        for (std::size_t i = 0; i < pct.size(); ++i) pct[i] = ShortestDecimal(r.gas_composition->values[i]);
        return ValidateGasComposition(pct, r.gas_composition->basis, method, messages, marks);
    }
    return true;
}

}  // namespace veltor

/*
 * Builds an error budget in one of two directions and lays it out as labelled rows.
 * ErrorAtFlowBudget adds the additional errors to a device's basic error at one flow.
 * RequiredErrorBudget takes them out of a required total, leaving the basic error the device must
 * show. Both start from WithCharacteristic, and call WithAdditional and CombineErrors only when
 * additional errors are counted under standard conditions. BudgetRows and CombinationRule then
 * read the finished budget.
 */
#include "calc/error_budget.h"

#include "calc/error_characteristic.h"
#include "core/compare.h"
#include "core/number_text.h"

namespace veltor {
namespace {

// The characteristic's flows and figures, which every budget states.
ErrorBudget WithCharacteristic(const DeviceInfo& rec, ErrorBudget::Direction direction) {
    ErrorBudget b;
    b.direction = direction;
    b.flow_unit = rec.flow_unit;
    const CharacteristicFlows f = RoundedFlows(rec);
    // The vortex meter's curve starts at its threshold, the others' at Qнаим.
    b.q_low = rec.device_type == kVortex ? f.q_por : f.q_naim;
    b.q_per = f.q_per;
    b.q_naib = f.q_naib;
    b.err_base = rec.err_base;
    b.err_at_min = rec.err_at_min;
    return b;
}

void WithAdditional(ErrorBudget& b, const ErrorOptions& window, const DeviceInfo& rec) {
    b.additional = true;
    b.parts = AdditionalErrorParts(window, rec);
    b.ambient_from_c = window.t_ambient_from;
    b.ambient_to_c = window.t_ambient_to;
}

std::string Percent(double v) { return FormatFixed(v, 2) + " %"; }
std::string Component(double v) { return FormatUpTo(v, 3) + " %"; }
}  // namespace

std::string AmbientRangeText(const ErrorBudget& b) {
    return "температура окружающей среды " + ShortestText(b.ambient_from_c) + "..." + ShortestText(b.ambient_to_c) + " °C";
}

std::string CombinationRule(const ErrorBudget& b) {
    const std::string fixed = FormatUpTo(b.parts.fixed, 3), addition = FormatUpTo(b.parts.addition, 3);
    if (b.direction == ErrorBudget::Direction::kTakenOut)
        return "√((δтреб − " + addition + ")² − " + fixed + "² − δd² − A² − B²)";
    // In the added direction the addition sits outside the root and appears only when it applies;
    // in the taken-out direction it is always subtracted from δтреб first.
    return "√(δ² + " + fixed + "² + δd² + A² + B²)" + (b.addition_applies ? " + " + addition : "");
}

ErrorBudget ErrorAtFlowBudget(const ErrorOptions& window, const DeviceInfo& rec, float q, float basic,
                              bool additional) {
    ErrorBudget b = WithCharacteristic(rec, ErrorBudget::Direction::kAdded);
    b.flow = q;
    b.basic = basic;
    b.total = basic;
    // The basic error counts as on the curve only when it is defined, exceeds err_base and the
    // flow is under Qпер. For example, with err_base 1, a basic error of 1.5 below Qпер is on the
    // curve, but the same 1.5 at Qпер is not.
    b.on_curve = basic >= 0.0f && GreaterThan(basic, rec.err_base) && LessThan(q, b.q_per);
    // An error that is not defined (-1) has no additional errors to add; working conditions have none.
    if (!additional || basic < 0.0f || !window.standard_conditions) return b;
    WithAdditional(b, window, rec);
    // The addition counts only strictly below Qпер: at exactly Qпер it is left out.
    b.addition_applies = GreaterThan(static_cast<float>(b.q_per), q);
    b.total = CombineErrors(window, Combine::kAdd, b.addition_applies, basic, rec);
    return b;
}

ErrorBudget RequiredErrorBudget(const ErrorOptions& window, const DeviceInfo& rec, float total, bool additional) {
    ErrorBudget b = WithCharacteristic(rec, ErrorBudget::Direction::kTakenOut);
    b.total = total;
    b.basic = total;
    if (!additional || !window.standard_conditions) return b;
    WithAdditional(b, window, rec);
    // No flow is given here, so the addition is always taken out.
    b.addition_applies = true;
    b.basic = CombineErrors(window, Combine::kTakeOut, true, total, rec);
    return b;
}

std::vector<BudgetRow> BudgetRows(const ErrorBudget& b) {
    std::vector<BudgetRow> rows;
    const auto flow = [&b](double q) { return FormatUpTo(q, 3) + " " + b.flow_unit; };
    const bool added = b.direction == ErrorBudget::Direction::kAdded;
    // Only the added direction has a flow of its own, so the Расход row leads its rows.
    if (added) rows.push_back({"Расход", flow(b.flow)});
    rows.push_back({"Начало характеристики", flow(b.q_low)});
    rows.push_back({"Q перех.", flow(b.q_per)});
    rows.push_back({"Q наиб.", flow(b.q_naib)});
    rows.push_back({"Основная погрешность (выше Q перех.)", Percent(b.err_base)});
    rows.push_back({"Погрешность в начале характеристики", Percent(b.err_at_min)});
    if (added) {
        rows.push_back({b.on_curve ? "Погрешность прибора при расходе (по кривой ниже Q перех.)"
                                   : "Погрешность прибора при расходе",
                        b.basic < 0.0f ? std::string("не нормирована") : Percent(b.basic)});
    } else {
        rows.push_back({"Требуемая погрешность", Percent(b.total)});
    }
    if (b.additional) {
        rows.push_back({"Постоянная составляющая", Component(b.parts.fixed)});
        rows.push_back({"Составляющая типоразмера δd", Component(b.parts.size)});
        const std::string ambient = " (" + AmbientRangeText(b) + ")";
        rows.push_back({"Составляющая A" + ambient, Component(b.parts.ambient_a)});
        rows.push_back({"Составляющая B" + ambient, Component(b.parts.ambient_b)});
        rows.push_back({"Добавка " + Component(b.parts.addition),
                        b.addition_applies ? std::string("учитывается") : std::string("не учитывается")});
        rows.push_back({"Правило", CombinationRule(b)});
        if (added) {
            rows.push_back({"Суммарная погрешность", Percent(b.total)});
        } else {
            rows.push_back({"Основная погрешность, которую должен обеспечить прибор",
                            b.basic > 0.0f ? Percent(b.basic) : std::string("не остается")});
        }
    }
    return rows;
}

}  // namespace veltor

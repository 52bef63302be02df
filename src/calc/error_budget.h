// How a stated uncertainty is made up of the device's error and the additional errors.
#pragma once

#include <string>
#include <vector>

#include "core/device_info.h"
#include "devices/error_params.h"

namespace veltor {

// How an uncertainty of a result is made up: the device's error at the flow from its error
// characteristic, and, for a measurement at standard conditions with the additional errors counted,
// each component of their combination. Errors in %, flows in the record's flow unit.
//
// Two directions: a basic error at a flow with the additional errors added (the total error at the
// flow), or a required total error with them taken out (the basic error the device must show).
struct ErrorBudget {
    enum class Direction : std::uint8_t { kAdded, kTakenOut };
    Direction direction = Direction::kAdded;

    // The flow the device's error belongs to (-1 when the budget takes a required error apart) and
    // the flows that fix the characteristic: its low end (Qпор of ВЕЛТОР-ВХ7, Qнаим of the others),
    // Qпер and Qнаиб; the device's error there and whether the curve below Qпер gives it or err_base.
    double flow = -1.0;
    std::string flow_unit;
    double q_low = 0.0, q_per = 0.0, q_naib = 0.0;
    double err_base = 0.0, err_at_min = 0.0;
    bool on_curve = false;

    // The additional errors, when counted: the components with the ambient range that gives A and
    // B, and whether the 0.1 % addition applies.
    bool additional = false;
    AdditionalErrors parts;
    float ambient_from_c = 20.0f, ambient_to_c = 20.0f;
    bool addition_applies = false;

    // The basic error (the device's, at the flow; or what remains of the required one) and the total
    // error with the additional errors (the one given; or the one the results state). Without
    // additional errors the two are the same.
    float basic = 0.0f;
    float total = 0.0f;

    friend bool operator==(const ErrorBudget&, const ErrorBudget&) = default;
};

// The budget of the error at flow q of the record: `basic` is the device's error there (from
// ErrorAtFlow), the additional errors are added when asked for (the addition below Qпер).
ErrorBudget ErrorAtFlowBudget(const ErrorOptions& window, const DeviceInfo& rec, float q, float basic,
                              bool additional);

// The budget of a required total error: the additional errors are taken out (the addition always),
// leaving the basic error the device must show; `total` itself when they are not counted.
ErrorBudget RequiredErrorBudget(const ErrorOptions& window, const DeviceInfo& rec, float total, bool additional);

// "температура окружающей среды -10...30 °C": the range that gives A and B.
std::string AmbientRangeText(const ErrorBudget& budget);
// How the additional errors combine, in the budget's direction: "√(δ² + 0,14² + δd² + A² + B²)"
// (with "+ 0,1" where the addition applies), or "√((δтреб − 0,1)² − 0,14² − δd² − A² − B²)".
std::string CombinationRule(const ErrorBudget& budget);

// The budget as the rows of a table: what each line is and its value as printed.
struct BudgetRow {
    std::string name;
    std::string value;
};
std::vector<BudgetRow> BudgetRows(const ErrorBudget& budget);

}  // namespace veltor

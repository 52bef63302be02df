// The medium property service: a medium's tables over the grid of a model run.
#pragma once

#include <cstdint>
#include <string_view>

#include "medium/calc_context.h"
#include "medium/flow_limits.h"
#include "core/captions.h"

namespace veltor {

inline constexpr std::string_view kCompressibilityMessage = "Не удается рассчитать коэффициент сжимаемости.";
inline constexpr std::string_view kWarningCaption = kCaptionWarning;

// Fills ctx.CurrentMedium for ctx.inputs.medium_code: a copy of a built-in record for codes 8..20,
// the all-zero spare record for 21, air for 0 and codes above 21, and for the gas methods 1..7 the
// 6 x 6 tables of K and viscosity over ctx.inputs.grid_p x grid_t with failed nodes repaired. The
// set-up of a gas is made once and kept in ctx.gas_setup while the method and the gas stay the same.
// Returns false when the gas method of the code is not available; the record is then all zero, so
// the next EvaluateMediumAt reports that K cannot be computed instead of using made-up numbers.
// Returns false as well when the method raises its calculation error (at set-up or at a node): its
// message is shown, the record is all zero and ctx.medium_failed is set, so that every
// EvaluateMediumAt fails without a further message until the next SelectMedium.
bool SelectMedium(CalcContext& ctx);

struct TableSample {
    float mu = 0.0f;       // Pa s
    float k_ratio = 0.0f;  // K = Z/Zst
};

// Bilinear interpolation in the record's tables at (p kPa, T K). Outside the grid the outermost
// interval is extended linearly; nothing is clamped.
TableSample InterpolateMediumTables(const MediumRecord& record, float p_kpa, float t_k);

// The medium at (p kPa, T K) and, from it, the flow of every control slot of ctx.e_uzv into
// ctx.kontr_q_ru and ctx.kontr_q_su. `code` is the medium code of the working point, which also
// evaluates the direct routines of codes 2, 5, 6 and 7, or kStandardConditionsCall for a call made
// only for the flow conversion. When K cannot be computed the warning is shown, k_ratio is -1 and
// the slot flows are left as they were; a point of a built-in substance outside its table's phase
// (a condensed gas, boiling water; see WrongPhaseText) is refused the same way, the warning giving
// that reason; after a method's calculation error k_ratio is -1 with no
// further message. The block is also kept in ctx.medium_state; `point`, when given, receives the
// working point the slot flows were converted at and is left alone when K cannot be computed.
MediumState EvaluateMediumAt(CalcContext& ctx, float p_kpa, float t_k, std::uint8_t code,
                             FlowPoint* point = nullptr);

}  // namespace veltor

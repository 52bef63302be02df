#pragma once

#include <span>

#include "medium/medium_types.h"

namespace veltor {

// Built-in substances of codes 8 ("воздух") to 20 ("вода"), in code order: constants at standard
// conditions and 6 x 6 tables of K = Z/Zst and dynamic viscosity (Pa s).
inline constexpr MediumCode kFirstPureSubstance = 8;
inline constexpr MediumCode kLastPureSubstance = 20;

std::span<const MediumRecord> PureSubstances();

// The record of a code 8..20; any other code gives the air record.
const MediumRecord& PureSubstance(MediumCode code);

}  // namespace veltor

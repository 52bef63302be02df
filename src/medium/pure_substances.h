// The built-in substances (codes 8 to 20): constants and tables.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "medium/medium_types.h"

namespace veltor {

// Built-in substances of codes 8 ("воздух") to 20 ("вода"), in code order: constants at standard
// conditions and 6 x 6 tables of K = Z/Zst and dynamic viscosity (Pa s).
inline constexpr MediumCode kFirstPureSubstance = 8;
inline constexpr MediumCode kLastPureSubstance = 20;

std::span<const MediumRecord> PureSubstances();

// The record of a code 8..20; any other code gives the air record.
const MediumRecord& PureSubstance(MediumCode code);

// The name of a built-in substance as the medium lists and the reports name it, in lower case
// ("воздух", "водяной пар"); empty for any other code.
std::string_view PureSubstanceName(MediumCode code);
// A name with its first letter a capital, as the lists of ВЕЛТОР-ВХ7 and the reports print it
// ("Воздух").
std::string Capitalised(std::string_view name);

}  // namespace veltor

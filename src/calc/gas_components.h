// The composition methods' components and the kinds of percentage each method takes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "calc/request.h"

namespace veltor {

// One component of a gas given by its composition: where its percentage sits in the record's
// composition, its formula (the key of saved calculations) and its line in the reports.
struct GasComponentSlot {
    std::string_view formula;        // "CH4", "n-C4H10", ...
    std::string_view report_label;   // "Метан (CH4): "
    std::uint8_t slot;               // index into DeviceInfo::composition
};

// The components of the composition methods (medium codes 3 to 7) in the order the reports list
// them; for the other codes the components every method knows.
std::span<const GasComponentSlot> CompositionComponents(std::uint8_t medium_code);

// The component of a composition method by its formula ("CH4", "n-C4H10"); nothing when the method
// has none of that name.
const GasComponentSlot* ComponentByFormula(std::uint8_t medium_code, std::string_view formula);

// The kinds of percentage a composition method takes: by volume and molar for all, by mass for the
// petroleum-gas methods only.
bool CompositionBasisOffered(std::uint8_t medium_code, CompositionBasis basis);

}  // namespace veltor

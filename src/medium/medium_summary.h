// The properties of the medium at the working point as the information box lists them.
#pragma once

#include <string>
#include <string_view>

#include "medium/medium_types.h"

namespace veltor {

inline constexpr std::string_view kMediumSummaryCaption = "Параметры среды.";

// The properties of the medium at the working point as the information box lists them, one per
// line ("\n\r" between lines); numbers with the process's decimal separator.
std::string MediumSummaryText(const MediumState& state);

}  // namespace veltor

// Asking for the gas data of a method through its dialog.
#pragma once

#include <cstdint>
#include <optional>

#include "calc/request.h"
#include "forms/composition_form.h"
#include "forms/gas_density_form.h"
#include "forms/prompter.h"

namespace veltor {

// The natural-gas dialog for the density methods: the data the calculation last applied into the
// fields when there are any (`shown`), else "0.6833", "0.12", "1.01"; the dialog shown; on OK the
// density and the nitrogen and carbon dioxide. Nothing when the user cancels.
std::optional<GasDensityData> AskGasDensityData(GasDensityForm& dialog, Prompter& prompter, std::uint8_t medium_code,
                                                const std::optional<GasDensityData>& shown = std::nullopt);

// The composition dialog for the composition methods (medium codes 3..7), opening with the
// composition the calculation last applied when there is one (`shown`): on OK the kind of
// percentage and the rows in the layout of the medium code. Nothing when the user cancels.
std::optional<GasCompositionData> AskGasComposition(CompositionForm& dialog, Prompter& prompter,
                                                    std::uint8_t medium_code,
                                                    const std::optional<GasCompositionData>& shown = std::nullopt);

}  // namespace veltor

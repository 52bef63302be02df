#pragma once

#include "core/device_info.h"
#include "forms/composition_form.h"
#include "forms/gas_density_form.h"
#include "forms/prompter.h"

namespace veltor {

// The natural-gas dialog for the density methods: "0.6833", "0.12", "1.01" into the fields, the
// dialog shown; on OK the record gets rho_st, composition[0] (N2 %) and composition[1] (CO2 %).
// False when the user cancels.
bool AskGasDensityData(GasDensityForm& dialog, Prompter& prompter, DeviceInfo& rec);

// The composition dialog for the composition methods (medium codes 3..7): on OK the record gets the
// kind of percentage and the rows in the layout of its medium code. False when the user cancels.
bool AskGasComposition(CompositionForm& dialog, Prompter& prompter, DeviceInfo& rec);

}  // namespace veltor

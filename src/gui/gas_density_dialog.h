// The Qt view of the natural-gas dialog.
#pragma once

#include "forms/gas_density_form.h"
#include "gui/model_dialog.h"

namespace veltor {

// "Параметры газа": the natural-gas density, nitrogen and carbon dioxide of the density methods.
class GasDensityDialog final : public ModelDialog<GasDensityForm> {
public:
    explicit GasDensityDialog(GasDensityForm& form, Prompter* prompter = nullptr, QWidget* parent = nullptr);
};

}  // namespace veltor

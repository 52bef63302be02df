#pragma once

#include "forms/composition_form.h"
#include "gui/model_dialog.h"

class QShowEvent;

namespace veltor {

// "Компонентный состав газа": the composition of the gas for the composition methods, laid out
// for the medium code of the caller each time it is shown.
class CompositionDialog final : public ModelDialog<CompositionForm> {
public:
    explicit CompositionDialog(CompositionForm& form, Prompter* prompter = nullptr, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace veltor

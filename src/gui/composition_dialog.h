// The Qt view of the composition dialog.
#pragma once

#include "forms/composition_form.h"
#include "gui/model_dialog.h"

#include <QString>

class QShowEvent;

namespace veltor {

// A component's name as rich text with the atom counts of its formula as subscripts:
// "Этан (C2H6)" shows C₂H₆; an isotope's number ("Не-4") stays on the line.
QString FormulaMarkup(const QString& text);

// "Компонентный состав газа": the composition of the gas for the composition methods, laid out
// for the medium code of the caller each time it is shown.
class CompositionDialog final : public ModelDialog<CompositionForm> {
public:
    explicit CompositionDialog(CompositionForm& form, Prompter* prompter = nullptr, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace veltor

#pragma once

#include <string>
#include <string_view>

#include "forms/controls.h"

namespace veltor {

#define VELTOR_GAS_DENSITY_EDITS(X) X(Edit1) X(Edit2) X(Edit3)
#define VELTOR_GAS_DENSITY_LABELS(X)                                                                \
    X(Label27) X(Label31) X(Label29) X(Label9) X(Label10) X(Label5) X(Label4) X(Label6) X(Label7)    \
    X(Label2) X(Label1) X(Label33) X(Label3) X(Label8)
#define VELTOR_GAS_DENSITY_RADIOBUTTONS(X) X(RadioButton1) X(RadioButton2) X(RadioButton3)
#define VELTOR_GAS_DENSITY_GROUPS(X) X(GroupBox1)
#define VELTOR_GAS_DENSITY_BUTTONS(X) X(Button1) X(BitBtn1)

// The natural-gas parameters dialog (TForm2) as data: density at standard conditions (Edit1, kg/m3),
// nitrogen (Edit2, %) and carbon dioxide (Edit3, %), with the values saved to its settings file.
struct GasDensityForm {
#define VELTOR_DECLARE_EDIT(n) Edit n;
#define VELTOR_DECLARE_LABEL(n) Label n;
#define VELTOR_DECLARE_RADIOBUTTON(n) RadioButton n;
#define VELTOR_DECLARE_GROUP(n) GroupBox n;
#define VELTOR_DECLARE_BUTTON(n) Button n;
    VELTOR_GAS_DENSITY_EDITS(VELTOR_DECLARE_EDIT)
    VELTOR_GAS_DENSITY_LABELS(VELTOR_DECLARE_LABEL)
    VELTOR_GAS_DENSITY_RADIOBUTTONS(VELTOR_DECLARE_RADIOBUTTON)
    VELTOR_GAS_DENSITY_GROUPS(VELTOR_DECLARE_GROUP)
    VELTOR_GAS_DENSITY_BUTTONS(VELTOR_DECLARE_BUTTON)
#undef VELTOR_DECLARE_EDIT
#undef VELTOR_DECLARE_LABEL
#undef VELTOR_DECLARE_RADIOBUTTON
#undef VELTOR_DECLARE_GROUP
#undef VELTOR_DECLARE_BUTTON

    std::string Caption = "Параметры газа";
    // The values written to or read from the settings file.
    float saved_density = 0.0f, saved_n2 = 0.0f, saved_co2 = 0.0f;
    // What the dialog learns from the main window when it is opened: whether the selected medium is
    // natural gas by ГОСТ 30319.2 (its ranges apply then) and where its settings file lives.
    bool gost30319_2_selected = false;
    std::string settings_file;

    GasDensityForm();

    template <class Visit>
    void ForEachControl(Visit&& visit) {
#define VELTOR_VISIT(n) visit(std::string_view(#n), n);
        VELTOR_GAS_DENSITY_EDITS(VELTOR_VISIT)
        VELTOR_GAS_DENSITY_LABELS(VELTOR_VISIT)
        VELTOR_GAS_DENSITY_RADIOBUTTONS(VELTOR_VISIT)
        VELTOR_GAS_DENSITY_GROUPS(VELTOR_VISIT)
        VELTOR_GAS_DENSITY_BUTTONS(VELTOR_VISIT)
#undef VELTOR_VISIT
    }
};

}  // namespace veltor

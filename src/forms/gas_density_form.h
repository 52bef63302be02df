// The natural-gas dialog as data: density, nitrogen and carbon dioxide.
#pragma once

#include <string>
#include <string_view>

#include "core/safe_file.h"
#include "forms/controls.h"
#include "forms/prompter.h"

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
    // Placement on the screen; FormCreate runs once per dialog.
    static constexpr int kClientWidth = 372, kClientHeight = 318;
    int Left = 0, Top = 0;
    bool created = false;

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

// The dialog's handlers.
void FormCreate(GasDensityForm& form, int screen_width, int screen_height);
void FormClose(GasDensityForm& form);
void RadioButton1Click(GasDensityForm& form, Prompter& prompter);
void RadioButton2Click(GasDensityForm& form, Prompter& prompter);
void RadioButton3Click(GasDensityForm& form, Prompter& prompter);
void Button1Click(GasDensityForm& form, Prompter& prompter);
// True when the dialog closes with OK.
bool BitBtn1Click(GasDensityForm& form, Prompter& prompter);

// Whether the three fields hold acceptable numbers: digits and the separator only, not all zero, and
// inside the ranges of ГОСТ 30319.2 when that method is selected. A refusal has shown its message.
bool ValidateGasInputs(GasDensityForm& form, Prompter& prompter);
// Writes the saved values into the settings file when its folder takes files.
void SaveGasSettings(GasDensityForm& form, Prompter& prompter);
// Reads the saved values from the settings file, each key defaulting to its current value. Only a
// regular file is read; otherwise nothing changes and the status tells whether the file is missing
// or unreadable.
FileStatus LoadGasSettings(GasDensityForm& form);

// What a user does to a control of the dialog: the toolkit's change of the control, then its
// handler. False for an unknown control or one that takes no such action (hidden or disabled).
bool TypeText(GasDensityForm& form, Prompter& prompter, std::string_view edit, std::string text);
bool Click(GasDensityForm& form, Prompter& prompter, std::string_view control);

}  // namespace veltor

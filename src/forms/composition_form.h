// The composition dialog as data: its rows by method, its checks and its settings file.
#pragma once

#include <array>
#include <optional>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <string_view>

#include "calc/request.h"
#include "core/safe_file.h"
#include "forms/controls.h"
#include "forms/prompter.h"

namespace veltor {

#define VELTOR_COMPOSITION_ROWS(X)                                                                  \
    X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18)
#define VELTOR_COMPOSITION_LABELS(X) X(Label27) X(Label28)
#define VELTOR_COMPOSITION_RADIOBUTTONS(X) X(RadioButton1) X(RadioButton2) X(RadioButton3) X(RadioButton7) X(RadioButton8)
#define VELTOR_COMPOSITION_GROUPS(X) X(GroupBox1)
#define VELTOR_COMPOSITION_BUTTONS(X) X(Button1) X(BitBtn1)

inline constexpr int kCompositionRows = 18;

// A row of the dialog and the slot of the composition its component takes.
using RowSlot = std::pair<int, int>;
// The rows the dialog shows for a composition method (medium codes 3 to 7) and their slots.
std::span<const RowSlot> CompositionRowSlots(std::uint8_t medium_code);

// The gas composition dialog (TForm3) as data: eighteen component rows (name NameGn, percentage
// EditGn, "%" label LabelGn), the kind of percentage (volume, mass, molar) and the values saved to
// its settings file.
struct CompositionForm {
#define VELTOR_DECLARE_ROW(n) Label NameG##n; Edit EditG##n; Label LabelG##n;
#define VELTOR_DECLARE_LABEL(n) Label n;
#define VELTOR_DECLARE_RADIOBUTTON(n) RadioButton n;
#define VELTOR_DECLARE_GROUP(n) GroupBox n;
#define VELTOR_DECLARE_BUTTON(n) Button n;
    VELTOR_COMPOSITION_ROWS(VELTOR_DECLARE_ROW)
    VELTOR_COMPOSITION_LABELS(VELTOR_DECLARE_LABEL)
    VELTOR_COMPOSITION_RADIOBUTTONS(VELTOR_DECLARE_RADIOBUTTON)
    VELTOR_COMPOSITION_GROUPS(VELTOR_DECLARE_GROUP)
    VELTOR_COMPOSITION_BUTTONS(VELTOR_DECLARE_BUTTON)
#undef VELTOR_DECLARE_ROW
#undef VELTOR_DECLARE_LABEL
#undef VELTOR_DECLARE_RADIOBUTTON
#undef VELTOR_DECLARE_GROUP
#undef VELTOR_DECLARE_BUTTON

    std::string Caption = "Компонентный состав газа";
    int variant = 0;                                 // layout of the method, set when shown
    std::array<float, kCompositionRows> saved{};     // the values written to or read from the settings file
    // What the dialog learns from the main window when it is opened.
    int medium_code = 0;
    // The composition the dialog opens with: the one the calculation last applied, in the layout
    // of medium_code; nothing for a first calculation (the rows as they are).
    std::optional<GasCompositionData> opens_with;
    std::string settings_file;
    // Placement on the screen; FormCreate runs once per dialog.
    static constexpr int kClientWidth = 620, kClientHeight = 470;
    int Left = 0, Top = 0;
    bool created = false;

    CompositionForm();

    // Row n (1..18).
    Edit& EditG(int n);
    const Edit& EditG(int n) const;
    Label& NameG(int n);
    Label& LabelG(int n);

    template <class Visit>
    void ForEachControl(Visit&& visit) {
#define VELTOR_VISIT_ROW(n)                                                                         \
    visit(std::string_view("NameG" #n), NameG##n);                                                  \
    visit(std::string_view("EditG" #n), EditG##n);                                                  \
    visit(std::string_view("LabelG" #n), LabelG##n);
#define VELTOR_VISIT(n) visit(std::string_view(#n), n);
        VELTOR_COMPOSITION_ROWS(VELTOR_VISIT_ROW)
        VELTOR_COMPOSITION_LABELS(VELTOR_VISIT)
        VELTOR_COMPOSITION_RADIOBUTTONS(VELTOR_VISIT)
        VELTOR_COMPOSITION_GROUPS(VELTOR_VISIT)
        VELTOR_COMPOSITION_BUTTONS(VELTOR_VISIT)
#undef VELTOR_VISIT
#undef VELTOR_VISIT_ROW
    }
};

// The dialog's handlers.
void FormCreate(CompositionForm& form, int screen_width, int screen_height);
// The layout of the medium code the caller set: visible rows, their names, the variant and the
// kind of percentage. Rows it hides are set to "0"; a checked kind whose button it hides gives way
// to the method's own (molar where the method presets it, else volume).
void FormShow(CompositionForm& form);
void FormClose(CompositionForm& form);
// EditG1Change .. EditG17Change; rows 9 and 18 share the handlers of rows 8 and 17.
void EditGnChange(CompositionForm& form, int row);
void RadioButton7Click(CompositionForm& form, Prompter& prompter);
void RadioButton8Click(CompositionForm& form, Prompter& prompter);
void Button1Click(CompositionForm& form, Prompter& prompter);
// True when the dialog closes with OK.
bool BitBtn1Click(CompositionForm& form, Prompter& prompter);

// Whether the eighteen entries are acceptable: digits and the separator only, not all zero, summing
// to 100 %, and for natural gas by ГОСТ 30319.3 the ranges of its molar fractions. A refusal has
// shown its message and painted the offending rows red.
bool ValidateComposition(CompositionForm& form, Prompter& prompter);
void SaveCompositionSettings(CompositionForm& form, Prompter& prompter);
// Reads the eighteen saved values, each defaulting to its current value. Only a regular file is
// read; otherwise nothing changes and the status tells whether the file is missing or unreadable.
FileStatus LoadCompositionSettings(CompositionForm& form);

// What a user does to a control of the dialog: the toolkit's change of the control, then its
// handler. False for an unknown control or one that takes no such action (hidden or disabled).
bool TypeText(CompositionForm& form, Prompter& prompter, std::string_view edit, std::string text);
bool Click(CompositionForm& form, Prompter& prompter, std::string_view control);

}  // namespace veltor

// What a user does to a control of the main window: the toolkit's own change of the control's state,
// then the window's handler of that event.
#include <array>
#include <type_traits>

#include "forms/calculate.h"
#include "forms/main_form.h"
#include "forms/pressure_and_budget.h"

namespace veltor {

namespace {

// Walks every control the form enumerates and keeps the last one whose type is exactly Control and
// whose name matches; returns nullptr when none does. The if constexpr compiles the name check
// only for the asked type, so a control of another type with the same name is never returned.
template <class Control>
Control* Find(MainForm& f, std::string_view name) {
    Control* found = nullptr;
    f.ForEachControl([&](std::string_view n, auto& control) {
        if constexpr (std::is_same_v<std::decay_t<decltype(control)>, Control>)
            if (n == name) found = &control;
    });
    return found;
}

using Handler = void (*)(MainForm&, Prompter&);

// Pairs a control name, as ForEachControl reports it, with the window handler to run after the
// toolkit's own state change.
struct Binding {
    std::string_view control;
    Handler handler;
};

// Restores the normal background of a named Edit. The call does nothing when no Edit has that
// name.
void MarkBack(MainForm& f, std::string_view name) {
    if (auto* e = Find<Edit>(f, name)) e->colour = Colour::kWindow;
}

// Change handlers of the inputs the validation may paint red: typing paints them back.
constexpr std::array<std::string_view, 15> kMarkedInputs{"Edit_Patm",
    "Edit_Pabs",     "Edit_Pabs_do",  "Edit_T",     "Edit_SigSost", "Edit_T_do",  "Edit_Setting",  "Edit_SvoyDy",
    "Edit_TsredyOt", "Edit_TsredyDo", "EditPminOt", "EditPminDo",   "EditPmaxOt", "EditPmaxDo", "Edit_Tolerance"};

// ComboBox_PEP and ComboBox_veracity reuse ComboBox_DyChange, so changing either reruns the same
// handler as the diameter box.
const Binding kComboHandlers[] = {
    {"ComboBox_CalculationType", ComboBox_CalculationTypeClick},
    {"ComboBox_DeviceType", ComboBox_DeviceTypeChange},
    {"ComboBox_DeviceModification", ComboBox_DeviceModificationChange},
    {"ComboBox_Environment", ComboBox_EnvironmentChange},
    {"ComboBox_Dy", ComboBox_DyChange},
    {"ComboBox_PEP", ComboBox_DyChange},
    {"ComboBox_veracity", ComboBox_DyChange},
    {"ComboBox_ISO_Err", ComboBox_ISO_ErrChange},
    {"ComboBox_PressureKind", ComboBox_PressureKindChange},
};

// A check box or radio button missing from this table still changes state when clicked, but no
// window handler runs.
const Binding kClickHandlers[] = {
    {"CheckBox_DopError", CheckBox_DopErrorClick}, {"CB_Tolerance", CB_ToleranceClick},
    {"CheckBox_Speed", CheckBox_SpeedClick},       {"CheckBox_Report", CheckBox_ReportClick},
    {"RadioButton_RU", RadioButton_RUClick},       {"RadioButton_SU", RadioButton_SUClick},
    {"VPAR_M", VPAR_MClick},                       {"VPAR_V", VPAR_VClick},
};

// Linear search; the first binding with the name wins, and nullptr means the control has no
// handler.
Handler HandlerOf(std::string_view name, const Binding* begin, const Binding* end) {
    for (const Binding* b = begin; b != end; ++b)
        if (b->control == name) return b->handler;
    return nullptr;
}

// The radio buttons that exclude each other, by the panel or group that holds them.
std::vector<RadioButton*> SiblingsOf(MainForm& f, const RadioButton* button) {
    // The groups are rebuilt from the form's current addresses on every call, so they always point
    // into this form.
    const std::vector<std::vector<RadioButton*>> groups{
        {&f.RadioButton_SU, &f.RadioButton_RU},
        {&f.RadioButton_G25, &f.RadioButton_Diap100, &f.RadioButton_Diap270},
        {&f.RB_UK_Diap100, &f.RB_UK_Diap200},
        {&f.RadioButton_maxRate100, &f.RadioButton_maxRate270},
        {&f.RadioButton_1protsent, &f.RadioButton_07protsent, &f.RadioButton_09protsent,
         &f.RadioButton_06protsent, &f.RadioButton_05protsent},
        {&f.VPAR_V, &f.VPAR_M},
    };
    for (const auto& g : groups)
        for (auto* b : g)
            if (b == button) return g;
    // A button in no group gets an empty list. Clicking it then checks it without unchecking any
    // other button.
    return {};
}

}  // namespace

// Returns false and changes nothing for an unknown, hidden or disabled box, or for an index
// outside the items. Example: index 3 in a box of 3 items is refused.
bool SelectItem(MainForm& f, Prompter& prompter, std::string_view combo_box, int index) {
    ComboBox* box = Find<ComboBox>(f, combo_box);
    if (!box || !box->visible || !box->enabled) return false;
    if (index < 0 || index >= static_cast<int>(box->items.size())) return false;
    // Results are cleared before the new index is set, and the handler runs only after it. The
    // handler therefore sees the new selection, and no stale result stays on screen.
    ClearResults(f);
    box->Select(index);
    // Selecting an item also clears any validation colour on the box.
    box->colour = Colour::kWindow;
    if (Handler h = HandlerOf(combo_box, std::begin(kComboHandlers), std::end(kComboHandlers))) h(f, prompter);
    return true;
}

// Hidden, disabled and read-only edits are refused. The text is replaced as a whole, and the
// prompter is not used.
bool TypeText(MainForm& f, Prompter&, std::string_view edit, std::string text) {
    Edit* e = Find<Edit>(f, edit);
    if (!e || !e->visible || !e->enabled || e->read_only) return false;
    ClearResults(f);
    e->text = std::move(text);
    // Only the inputs listed in kMarkedInputs get their colour restored; other edits keep theirs.
    for (auto name : kMarkedInputs)
        if (name == edit) MarkBack(f, edit);
    return true;
}

bool Click(MainForm& f, Prompter& prompter, std::string_view control) {
    // The handler is looked up once by name and serves both the check-box and the radio-button
    // branches.
    const Handler h = HandlerOf(control, std::begin(kClickHandlers), std::end(kClickHandlers));
    if (CheckBox* c = Find<CheckBox>(f, control)) {
        if (!c->visible || !c->enabled) return false;
        ClearResults(f);
        c->checked = !c->checked;
        if (h) h(f, prompter);
        return true;
    }
    if (RadioButton* r = Find<RadioButton>(f, control)) {
        if (!r->visible || !r->enabled) return false;
        if (r->checked) return true;   // a checked button reports no click
        ClearResults(f);
        // The whole group is unchecked, the clicked button included, and then only the clicked
        // button is checked again.
        for (auto* sibling : SiblingsOf(f, r)) sibling->checked = false;
        r->checked = true;
        if (h) h(f, prompter);
        return true;
    }
    // A click on this edit only clears its validation colour. It leaves the results in place.
    if (control == "Edit_Setting_RU") {
        if (!f.Edit_Setting_RU.visible) return false;
        MarkBack(f, control);
        return true;
    }
    // A click on a radio group changes nothing; the result only tells whether the group is
    // visible.
    if (RadioGroup* g = Find<RadioGroup>(f, control)) return g->visible;
    // Compare and Budget need only to be visible, while Calculate must also be enabled.
    if (control == "Button_Compare") {
        if (!f.Button_Compare.visible) return false;
        Button_CompareClick(f, prompter);
        return true;
    }
    if (control == "Button_Budget") {
        if (!f.Button_Budget.visible) return false;
        Button_BudgetClick(f, prompter);
        return true;
    }
    if (control == "Button_Calculate") {
        if (!f.Button_Calculate.visible || !f.Button_Calculate.enabled) return false;
        Button_CalculateClick(f, prompter);
        return true;
    }
    // Any other name is reported as not clickable.
    return false;
}

}  // namespace veltor

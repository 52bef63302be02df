/*
 * Gives the natural-gas dialog its behaviour over the GasDensityForm fields. The constructor sets
 * the texts, and FormCreate centres the dialog and hides Button1. The three radio buttons choose
 * between the caller's standard values, saving the typed ones, and loading saved ones from the
 * "prir_gaz" section of the settings file. Typed values pass ValidateGasInputs before Button1
 * saves them or BitBtn1 accepts them. saved_density, saved_n2 and saved_co2 are the state shared
 * between the edits and the settings file. TypeText and Click drive controls by name as a user
 * would, running the matching handlers.
 */
#include "forms/gas_density_form.h"

#include <array>
#include <type_traits>

#include "calc/input_labels.h"
#include "core/captions.h"
#include "core/compare.h"
#include "core/ini_file.h"
#include "core/number_text.h"
#include "calc/validate.h"
#include "forms/calculate.h"
#include "forms/startup.h"

namespace veltor {

GasDensityForm::GasDensityForm() {
    Label27.text = "Укажите параметры газа:";
    Label31.text = kLabelGasDensity;
    Label29.text = "ρ  =";
    Label9.text = "кг/м";
    Label10.text = "3";
    Label5.text = kLabelGasCarbonDioxide;
    Label4.text = "CO  =";
    Label6.text = "2";
    Label7.text = "%";
    Label2.text = kLabelGasNitrogen;
    Label1.text = "N  =";
    Label33.text = "2";
    Label3.text = "%";
    Label8.text = "* стандартные значения по ГСССД 160";
    // The fields read "0" until a caller writes its own values into them before the dialog is
    // shown.
    for (Edit* e : {&Edit1, &Edit2, &Edit3}) e->text = "0";
    GroupBox1.caption = "Параметры газа : ";
    RadioButton1.caption = "Загрузить стандартные значения*";
    RadioButton2.caption = "Сохранить введенные значения";
    RadioButton3.caption = "Загрузить сохраненные  значения";
    Button1.caption = "Сохранить";
    BitBtn1.caption = "Применить значения";
}

namespace {

constexpr const char* kSection = "prir_gaz";
constexpr std::string_view kWarning = kCaptionWarning;
constexpr std::string_view kBadInput = kBadGasInputText;

// Compares each character only with the separator DecimalSeparator returns, so a minus sign or a
// space refuses the text. An empty text passes here and is refused by the later empty-field check.
bool OnlyDigitsAndSeparator(const std::string& text) {
    for (char c : text)
        if ((c < '0' || c > '9') && c != DecimalSeparator()) return false;
    return true;
}

// Only a file that is not there is reported as missing; a folder, a pipe or a file closed to the
// user under that name is one that cannot be read.
const char* SettingsReadFailure(const FileStatus& status) {
    return status.error == FileError::kMissing ? "Файл настроек не существует!" : "Не удалось прочитать файл настроек!";
}

// The three choices are cleared together before one is set in Click, and on create and close, so
// no choice stays checked when the dialog is shown again.
void UncheckChoices(GasDensityForm& f) {
    f.RadioButton1.checked = f.RadioButton2.checked = f.RadioButton3.checked = false;
}

}  // namespace

void FormCreate(GasDensityForm& f, int screen_width, int screen_height) {
    const Position at =
        CentreOnScreen(screen_width, screen_height, GasDensityForm::kClientWidth, GasDensityForm::kClientHeight);
    f.Left = at.left;
    f.Top = at.top;
    f.Button1.visible = false;
    UncheckChoices(f);
    f.created = true;
}

void FormClose(GasDensityForm& f) {
    UncheckChoices(f);
    // Closing also takes away the red marks the validation left on refused fields.
    for (Edit* e : {&f.Edit1, &f.Edit2, &f.Edit3}) e->colour = Colour::kWindow;
}

// The standard values are the ones the caller wrote into the fields before showing the dialog.
void RadioButton1Click(GasDensityForm& f, Prompter&) {
    f.Label8.visible = true;
    f.Button1.visible = false;
}

void RadioButton2Click(GasDensityForm& f, Prompter&) {
    f.Label8.visible = false;
    f.Button1.visible = true;
}

void RadioButton3Click(GasDensityForm& f, Prompter& prompter) {
    f.Label8.visible = true;
    f.Button1.visible = false;
    // The values are loaded into the saved fields first. On failure the edits keep what they show
    // and only the warning appears.
    const FileStatus status = LoadGasSettings(f);
    if (!status.ok()) {
        prompter.Message(kWarning, SettingsReadFailure(status), Icon::kWarning);
        return;
    }
    f.Edit1.text = FormatUpTo(f.saved_density, 5);
    f.Edit2.text = FormatUpTo(f.saved_n2, 5);
    f.Edit3.text = FormatUpTo(f.saved_co2, 5);
}

void Button1Click(GasDensityForm& f, Prompter& prompter) {
    // Validation leaves the edits holding the normalized texts it parsed successfully, so the
    // value_or fallbacks below are not reached after it passes.
    if (!ValidateGasInputs(f, prompter)) return;
    f.saved_density = static_cast<float>(ParseNumber(f.Edit1.text).value_or(0.0));
    f.saved_n2 = static_cast<float>(ParseNumber(f.Edit2.text).value_or(0.0));
    f.saved_co2 = static_cast<float>(ParseNumber(f.Edit3.text).value_or(0.0));
    SaveGasSettings(f, prompter);
}

bool BitBtn1Click(GasDensityForm& f, Prompter& prompter) { return ValidateGasInputs(f, prompter); }

// All three fields are normalized before any check. Each later loop stops at the first refused
// field, and fields after it are not examined. Example: "0,68" in Edit1 and "1a" in Edit2 give one
// message, Edit2 cleared, and false.
bool ValidateGasInputs(GasDensityForm& f, Prompter& prompter) {
    const std::array<Edit*, 3> edits{&f.Edit1, &f.Edit2, &f.Edit3};
    for (Edit* e : edits) e->text = NormalizeDecimal(e->text);
    for (Edit* e : edits) {
        if (!OnlyDigitsAndSeparator(e->text)) {
            prompter.Message(kWarning, kBadInput, Icon::kWarning);
            e->text.clear();
            return false;
        }
    }
    // An empty field passes the character check, so it needs this separate refusal; it is left
    // empty and nothing is cleared.
    for (Edit* e : edits) {
        if (e->text.empty()) {
            prompter.Message(kWarning, kBadInput, Icon::kWarning);
            return false;
        }
    }
    // Digits and separators that still make no number ("1.2.3", a lone separator) are refused like
    // any other wrong character, not read as some number.
    std::array<float, 3> v{};
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const auto number = ParseNumber(edits[i]->text);
        if (!number) {
            prompter.Message(kWarning, kBadInput, Icon::kWarning);
            edits[i]->text.clear();
            return false;
        }
        v[i] = static_cast<float>(*number);
    }
    // The values are checked as those of a saved calculation are.
    PaintingMessageSink sink(prompter, [&f](const FieldMark& m) {
        Edit* e = m.field == InputField::kGasDensity ? &f.Edit1 : m.field == InputField::kNitrogen ? &f.Edit2 : &f.Edit3;
        e->colour = m.refused ? Colour::kRed : Colour::kWindow;
    });
    std::vector<FieldMark> marks;
    // The values go in field order: density from Edit1, nitrogen from Edit2, carbon dioxide from
    // Edit3. The flag the caller set is passed on unchanged.
    return ValidateGasDensity(GasDensityData{v[0], v[1], v[2]}, f.gost30319_2_selected, sink, marks);
}

void SaveGasSettings(GasDensityForm& f, Prompter& prompter) {
    // When the folder check fails, nothing is written here.
    if (!CanWriteSettings(f.settings_file, prompter)) return;
    // The existing file is loaded first so the keys it already holds are written back, with only
    // these three changed.
    IniFile ini = IniFile::Load(f.settings_file);
    ini.WriteFloat(kSection, "p", f.saved_density);
    ini.WriteFloat(kSection, "n2", f.saved_n2);
    ini.WriteFloat(kSection, "co2", f.saved_co2);
    // A folder that takes files may still refuse this one (a read-only settings file).
    if (!ini.Save(f.settings_file))
        prompter.Message(kWarning, "Не удалось сохранить настройки программы!", Icon::kWarning);
}

FileStatus LoadGasSettings(GasDensityForm& f) {
    FileStatus status;
    // On a failed load the function returns before any read, so the saved values stay as they
    // were.
    const IniFile ini = IniFile::Load(f.settings_file, &status);
    if (!status.ok()) return status;
    // Each key defaults to the current value, so a key missing from the file leaves its value
    // unchanged.
    f.saved_density = static_cast<float>(ini.ReadFloat(kSection, "p", f.saved_density));
    f.saved_n2 = static_cast<float>(ini.ReadFloat(kSection, "n2", f.saved_n2));
    f.saved_co2 = static_cast<float>(ini.ReadFloat(kSection, "co2", f.saved_co2));
    return status;
}

bool TypeText(GasDensityForm& f, Prompter&, std::string_view edit, std::string text) {
    Edit* target = nullptr;
    // Only controls of type Edit can match, checked at compile time; a control of another kind
    // with the requested name is ignored.
    f.ForEachControl([&](std::string_view name, auto& control) {
        if constexpr (std::is_same_v<std::decay_t<decltype(control)>, Edit>)
            if (name == edit) target = &control;
    });
    // A hidden, disabled or read-only edit refuses the text as the toolkit would. An accepted text
    // is stored without running any handler.
    if (!target || !target->visible || !target->enabled || target->read_only) return false;
    target->text = std::move(text);
    return true;
}

bool Click(GasDensityForm& f, Prompter& prompter, std::string_view control) {
    using Handler = void (*)(GasDensityForm&, Prompter&);
    const struct {
        RadioButton* button;
        std::string_view name;
        Handler handler;
    } radios[] = {{&f.RadioButton1, "RadioButton1", RadioButton1Click},
                  {&f.RadioButton2, "RadioButton2", RadioButton2Click},
                  {&f.RadioButton3, "RadioButton3", RadioButton3Click}};
    // The handler runs after the button is checked and the others are cleared, so it sees the new
    // choice in place.
    for (const auto& r : radios) {
        if (r.name != control) continue;
        if (!r.button->visible || !r.button->enabled) return false;
        if (r.button->checked) return true;   // a checked button reports no click
        UncheckChoices(f);                   // the three choices share GroupBox1
        r.button->checked = true;
        r.handler(f, prompter);
        return true;
    }
    // Button1 is visible only after RadioButton2 is chosen, so a click on it counts only while
    // saving is the choice. Any other name, BitBtn1 included, gives false.
    if (control == "Button1") {
        if (!f.Button1.visible || !f.Button1.enabled) return false;
        Button1Click(f, prompter);
        return true;
    }
    return false;
}

}  // namespace veltor

#include "forms/composition_form.h"

#include "calc/gas_components.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "calc/input_labels.h"
#include "core/captions.h"
#include "core/compare.h"
#include "core/ini_file.h"
#include "core/number_text.h"
#include "calc/validate.h"
#include "forms/calculate.h"
#include "forms/startup.h"

namespace veltor {

CompositionForm::CompositionForm() {
    static const char* const kDesignNames[kCompositionRows] = {
        "Метан (CH4)", "Этан (C2H6)", "Пропан (C3H8)", "Азот (N2)", "Диоксид углерода (CO2)",
        "Сероводород (H2S)", " н-Октан (н-C8H18)", "Газ", "Газ", " и-Бутан (и-C4H10)", " н-Бутан (н-C4H10)",
        "и-Пентан (и-C5H12)", " н-Пентан (н-C5H12)", "н-Гексан (н-C6H14)", "н-Гептан (н-C7H16)", "Газ", "Газ", "Газ"};
    for (int n = 1; n <= kCompositionRows; ++n) {
        NameG(n).text = kDesignNames[n - 1];
        EditG(n).text = "0";
    }
#define VELTOR_PERCENT_LABEL(n) LabelG##n.text = "%";
    VELTOR_COMPOSITION_ROWS(VELTOR_PERCENT_LABEL)
#undef VELTOR_PERCENT_LABEL
    Label27.text = "Введите состав газа в процентах.";
    Label28.text = kLabelCompositionBasis;
    RadioButton1.caption = kCaptionVolumeBasis;
    RadioButton1.checked = true;
    RadioButton2.caption = kCaptionMassBasis;
    RadioButton3.caption = kCaptionMolarBasis;
    GroupBox1.caption = "Параметры газа : ";
    RadioButton7.caption = "Сохранить введенные значения";
    RadioButton8.caption = "Загрузить сохраненные  значения";
    Button1.caption = "Сохранить";
    BitBtn1.caption = "Применить значения";
}

Edit& CompositionForm::EditG(int n) {
    switch (n) {
#define VELTOR_ROW_CASE(k) case k: return EditG##k;
        VELTOR_COMPOSITION_ROWS(VELTOR_ROW_CASE)
#undef VELTOR_ROW_CASE
        default: return EditG1;
    }
}

const Edit& CompositionForm::EditG(int n) const { return const_cast<CompositionForm*>(this)->EditG(n); }

Label& CompositionForm::NameG(int n) {
    switch (n) {
#define VELTOR_ROW_CASE(k) case k: return NameG##k;
        VELTOR_COMPOSITION_ROWS(VELTOR_ROW_CASE)
#undef VELTOR_ROW_CASE
        default: return NameG1;
    }
}

Label& CompositionForm::LabelG(int n) {
    switch (n) {
#define VELTOR_ROW_CASE(k) case k: return LabelG##k;
        VELTOR_COMPOSITION_ROWS(VELTOR_ROW_CASE)
#undef VELTOR_ROW_CASE
        default: return LabelG1;
    }
}

namespace {

constexpr const char* kSection = "gaz";
constexpr std::string_view kWarning = kCaptionWarning;
constexpr std::string_view kBadInput = kBadGasInputText;

// The layout of each composition method when the dialog is shown.
struct MethodLayout {
    int medium_code;
    int variant;
    std::initializer_list<int> rows;   // visible rows; the others are hidden
    std::initializer_list<std::pair<int, const char*>> names;
    bool molar_preset;   // " Молярный" selected; false leaves the kind as it was
};

const MethodLayout kLayouts[] = {
    {5, 1, {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15}, {{6, "Водород (H2)"}, {15, "Гелий (He)"}}, true},
    {3, 0, {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15}, {{7, "н-Октан (н-С8Н18)"}, {6, "Сероводород (H2S)"}, {15, "н-Гептан (н-C7H16)"}}, true},
    {4, 0, {1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16}, {{6, "Сероводород (H2S)"}, {7, "Кислород (O2)"}, {15, "н-Гептан (н-C7H16)"}, {16, "Водяной пар"}}, true},
    {6, 2, {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17}, {{6, "Водород (H2)"}, {15, "Аргон (Ar)"}, {7, "Этилен (C2H4)"}, {17, "Водяной пар"}, {16, "Кислород (O2)"}, {8, "Сероводород (H2S)"}}, true},
    {7, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, {{6, "Сероводород (H2S)"}, {7, "Водород (Н2)"}, {8, "Этилен (C2H4)"}, {9, "Гелий (Не-4)"}, {15, "Аргон (Ar)"}, {16, "Кислород (O2)"}, {17, "Оксид углерода (СО)"}, {18, "Аммиак (NH3)"}}, false},
};

void SetRowVisible(CompositionForm& f, int n, bool visible) {
    f.NameG(n).visible = visible;
    f.EditG(n).visible = visible;
    f.LabelG(n).visible = visible;
}

void SetKind(CompositionForm& f, RadioButton& on) {
    f.RadioButton1.checked = f.RadioButton2.checked = f.RadioButton3.checked = false;
    on.checked = true;
}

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

std::string IniKey(int row) { return "gz" + std::to_string(row); }

// Dialog row -> composition slot, by medium code.
constexpr RowSlot kPetroleumVnicRows[] = {{4, 0}, {5, 1}, {6, 2}, {1, 4}, {2, 5}, {3, 6}, {11, 7},
                                         {10, 8}, {13, 9}, {12, 10}, {14, 11}, {15, 12}, {7, 14}};
constexpr RowSlot kPetroleumGsssdRows[] = {{4, 0}, {5, 1}, {6, 2}, {1, 4}, {2, 5}, {3, 6}, {11, 7},
                                          {10, 8}, {13, 9}, {12, 10}, {14, 11}, {15, 12}, {7, 17}, {16, 15}};
constexpr RowSlot kMr135Rows[] = {{4, 0}, {5, 1}, {8, 2}, {6, 3}, {1, 4}, {2, 5}, {3, 6}, {11, 7},
                                 {10, 8}, {13, 9}, {12, 10}, {14, 11}, {17, 15}, {15, 16}, {16, 17}, {7, 18}};
constexpr RowSlot kMr118Rows[] = {{4, 0}, {5, 1}, {6, 2}, {7, 3}, {1, 4}, {2, 5}, {3, 6}, {11, 7}, {10, 8},
                                 {13, 9}, {12, 10}, {14, 11}, {15, 16}, {16, 17}, {8, 18}, {17, 19}, {18, 20}, {9, 21}};


}  // namespace

std::span<const RowSlot> CompositionRowSlots(std::uint8_t medium_code) {
    switch (medium_code) {
        case kMediumPetroleumGsssd: return kPetroleumGsssdRows;
        case kMediumMr135: return kMr135Rows;
        case kMediumMr118: return kMr118Rows;
        default: return kPetroleumVnicRows;   // 3 and 5
    }
}

void FormCreate(CompositionForm& f, int screen_width, int screen_height) {
    const Position at =
        CentreOnScreen(screen_width, screen_height, CompositionForm::kClientWidth, CompositionForm::kClientHeight);
    f.Left = at.left;
    f.Top = at.top;
    f.RadioButton7.checked = f.RadioButton8.checked = false;
    f.Button1.visible = false;
    f.created = true;
}

void FormShow(CompositionForm& f) {
    for (int n : {8, 9, 16, 17, 18}) SetRowVisible(f, n, false);
    f.RadioButton2.visible = false;
    bool molar_default = false;   // otherwise the design-time kind, by volume
    for (const MethodLayout& layout : kLayouts) {
        if (layout.medium_code != f.medium_code) continue;
        f.variant = layout.variant;
        for (int n = 1; n <= kCompositionRows; ++n)
            SetRowVisible(f, n, std::find(layout.rows.begin(), layout.rows.end(), n) != layout.rows.end());
        for (const auto& [row, name] : layout.names) f.NameG(row).text = name;
        f.RadioButton2.visible = CompositionBasisOffered(static_cast<std::uint8_t>(layout.medium_code), CompositionBasis::kMass);
        if (layout.molar_preset) SetKind(f, f.RadioButton3);
        molar_default = layout.molar_preset;
    }
    // What the user cannot see must not decide the result: a share left in a row of another
    // method would count in the sum and reach this method's components, and a kind of percentage
    // chosen under another method would be applied to this one.
    for (int n = 1; n <= kCompositionRows; ++n)
        if (!f.EditG(n).visible) f.EditG(n).text = "0";
    for (const RadioButton* kind : {&f.RadioButton1, &f.RadioButton2, &f.RadioButton3})
        if (kind->checked && !kind->visible) SetKind(f, molar_default ? f.RadioButton3 : f.RadioButton1);
    // The composition the calculation last applied, so that a new pressure needs no retyping.
    if (!f.opens_with) return;
    for (const auto& [row, slot] : CompositionRowSlots(static_cast<std::uint8_t>(f.medium_code)))
        if (f.EditG(row).visible) f.EditG(row).text = ShortestText(f.opens_with->values[static_cast<std::size_t>(slot)]);
    RadioButton* kinds[] = {&f.RadioButton1, &f.RadioButton2, &f.RadioButton3};
    const auto basis = static_cast<std::size_t>(f.opens_with->basis);
    if (basis < std::size(kinds) && kinds[basis]->visible) SetKind(f, *kinds[basis]);
}

void FormClose(CompositionForm& f) {
    f.RadioButton7.checked = f.RadioButton8.checked = false;
    for (int n = 1; n <= kCompositionRows; ++n) f.EditG(n).colour = Colour::kWindow;
}

void EditGnChange(CompositionForm& f, int row) {
    if (row == 9) row = 8;
    if (row == 18) row = 17;
    f.EditG(row).colour = Colour::kWindow;
}

void RadioButton7Click(CompositionForm& f, Prompter&) { f.Button1.visible = true; }

void RadioButton8Click(CompositionForm& f, Prompter& prompter) {
    f.Button1.visible = false;
    const FileStatus status = LoadCompositionSettings(f);
    if (!status.ok()) {
        prompter.Message(kWarning, SettingsReadFailure(status), Icon::kWarning);
        return;
    }
    // The rows to restore are the ones this layout shows. Which rows a method uses cannot be told
    // from the layout's variant: the two petroleum methods share one but differ in row 16, and
    // МР 135-07 keeps its water vapour in row 17. A value for a hidden row stays out of it, where
    // it would count unseen.
    for (int n = 1; n <= kCompositionRows; ++n) {
        float& saved = f.saved[static_cast<std::size_t>(n - 1)];
        if (f.EditG(n).visible) {
            f.EditG(n).text = FormatUpTo(saved, 5);
        } else {
            f.EditG(n).text = "0";
            saved = 0.0f;
        }
    }
}

void Button1Click(CompositionForm& f, Prompter& prompter) {
    if (!ValidateComposition(f, prompter)) return;
    for (int n = 1; n <= kCompositionRows; ++n)
        f.saved[static_cast<std::size_t>(n - 1)] = static_cast<float>(ParseNumber(f.EditG(n).text).value_or(0.0));
    SaveCompositionSettings(f, prompter);
}

bool BitBtn1Click(CompositionForm& f, Prompter& prompter) { return ValidateComposition(f, prompter); }

bool ValidateComposition(CompositionForm& f, Prompter& prompter) {
    // The kind of percentage.
    const bool molar = f.RadioButton3.checked;
    const bool mass = !molar && f.RadioButton2.checked;
    // Each entry: digits and one separator, nothing empty.
    for (int n = 1; n <= kCompositionRows; ++n) f.EditG(n).text = NormalizeDecimal(f.EditG(n).text);
    for (int n = 1; n <= kCompositionRows; ++n) {
        if (!OnlyDigitsAndSeparator(f.EditG(n).text)) {
            prompter.Message(kWarning, kBadInput, Icon::kWarning);
            f.EditG(n).text.clear();
            return false;
        }
    }
    for (int n = 1; n <= kCompositionRows; ++n) {
        if (f.EditG(n).text.empty()) {
            prompter.Message(kWarning, kBadInput, Icon::kWarning);
            return false;
        }
    }
    // Digits and separators that still make no number ("1.2.3", a lone separator) are refused
    // like any other wrong character, not read as some number.
    for (int n = 1; n <= kCompositionRows; ++n) {
        if (!ParseNumber(f.EditG(n).text)) {
            prompter.Message(kWarning, kBadInput, Icon::kWarning);
            f.EditG(n).text.clear();
            return false;
        }
    }
    // The values are checked as those of a saved calculation are, by the slots of the method.
    CompositionPercentages pct{};
    for (const auto& [row, slot] : CompositionRowSlots(f.medium_code))
        pct[static_cast<std::size_t>(slot)] = ParseNumber(f.EditG(row).text).value_or(0.0);
    PaintingMessageSink sink(prompter, [&f](const FieldMark& m) {
        for (const auto& [row, slot] : CompositionRowSlots(f.medium_code))
            if (slot == m.slot) f.EditG(row).colour = m.refused ? Colour::kRed : Colour::kWindow;
    });
    std::vector<FieldMark> marks;
    return ValidateGasComposition(pct, molar ? CompositionBasis::kMolar : mass ? CompositionBasis::kMass : CompositionBasis::kVolume,
                                  f.medium_code, sink, marks);
}

void SaveCompositionSettings(CompositionForm& f, Prompter& prompter) {
    if (!CanWriteSettings(f.settings_file, prompter)) return;
    IniFile ini = IniFile::Load(f.settings_file);
    for (int n = 1; n <= kCompositionRows; ++n) ini.WriteFloat(kSection, IniKey(n), f.saved[static_cast<std::size_t>(n - 1)]);
    // A folder that takes files may still refuse this one (a read-only settings file).
    if (!ini.Save(f.settings_file))
        prompter.Message(kWarning, "Не удалось сохранить настройки программы!", Icon::kWarning);
}

FileStatus LoadCompositionSettings(CompositionForm& f) {
    FileStatus status;
    const IniFile ini = IniFile::Load(f.settings_file, &status);
    if (!status.ok()) return status;
    for (int n = 1; n <= kCompositionRows; ++n) {
        float& saved = f.saved[static_cast<std::size_t>(n - 1)];
        saved = static_cast<float>(ini.ReadFloat(kSection, IniKey(n), saved));
    }
    return status;
}

bool TypeText(CompositionForm& f, Prompter&, std::string_view edit, std::string text) {
    for (int n = 1; n <= kCompositionRows; ++n) {
        if (edit != "EditG" + std::to_string(n)) continue;
        Edit& e = f.EditG(n);
        if (!e.visible || !e.enabled || e.read_only) return false;
        e.text = std::move(text);
        EditGnChange(f, n);
        return true;
    }
    return false;
}

bool Click(CompositionForm& f, Prompter& prompter, std::string_view control) {
    RadioButton* button = nullptr;
    std::vector<RadioButton*> group;
    if (control == "RadioButton1" || control == "RadioButton2" || control == "RadioButton3") {
        group = {&f.RadioButton1, &f.RadioButton2, &f.RadioButton3};
        button = control == "RadioButton1" ? &f.RadioButton1 : control == "RadioButton2" ? &f.RadioButton2 : &f.RadioButton3;
    } else if (control == "RadioButton7" || control == "RadioButton8") {
        group = {&f.RadioButton7, &f.RadioButton8};   // the two commands share GroupBox1
        button = control == "RadioButton7" ? &f.RadioButton7 : &f.RadioButton8;
    } else if (control == "Button1") {
        if (!f.Button1.visible || !f.Button1.enabled) return false;
        Button1Click(f, prompter);
        return true;
    } else {
        return false;
    }
    if (!button->visible || !button->enabled) return false;
    if (button->checked) return true;   // a checked button reports no click
    for (RadioButton* b : group) b->checked = false;
    button->checked = true;
    if (button == &f.RadioButton7) RadioButton7Click(f, prompter);
    if (button == &f.RadioButton8) RadioButton8Click(f, prompter);
    return true;
}

}  // namespace veltor

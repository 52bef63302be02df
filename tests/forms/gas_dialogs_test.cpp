/*
 * Exercises the gas-parameter and gas-composition dialogs together with the ScriptedPrompter that
 * stands in for the user. AskGasDensityData and AskGasComposition fill a form, pass it to a
 * Prompter, and return data only when the prompter reports OK. ScriptedPrompter replays queued
 * field edits and button choices, and records each dialog and message in a transcript that the
 * tests compare.
 */
#include <gtest/gtest.h>

#include "../core/separator_guard.h"
#include "forms/gas_dialogs.h"
#include "forms/scripted_prompter.h"

namespace veltor {
namespace {

TEST(AskGasDensityData, FillsTheStandardValuesAndStoresWhatTheUserAccepts) {
    // Fixes the decimal separator to a dot for this test, so the typed "2.5" parses and the filled
    // "0.6833" is written with a dot.
    test::SeparatorGuard separator('.');
    GasDensityForm dialog;
    ScriptedPrompter prompter;
    // The script changes only Edit2 and then accepts, so every other field keeps the value the
    // function filled in before showing the dialog.
    prompter.QueueGasDensityDialog({{{"Edit2", "2.5"}}, true});
    const auto data = AskGasDensityData(dialog, prompter, 2);
    ASSERT_TRUE(data);
    // Edit1 was never scripted, so its text is the value filled in before the dialog, and rho_st
    // reads the same value back.
    EXPECT_EQ(dialog.Edit1.text, "0.6833");
    EXPECT_TRUE(dialog.gost30319_2_selected);
    EXPECT_FLOAT_EQ(data->rho_st, 0.6833f);
    EXPECT_FLOAT_EQ(data->n2_pct, 2.5f);
    EXPECT_FLOAT_EQ(data->co2_pct, 1.01f);

    // The same form object is reused. The flag that was true after the call with 2 reads false
    // after the call with 1, so each call sets it from its argument and not from the earlier
    // state.
    prompter.QueueGasDensityDialog({{}, false});
    EXPECT_FALSE(AskGasDensityData(dialog, prompter, 1));
    EXPECT_FALSE(dialog.gost30319_2_selected);
}

// Closes every dialog with OK as it stands, so that the mapping is seen without the dialog's checks.
class AcceptingPrompter final : public Prompter {
public:
    void Message(std::string_view, std::string_view, Icon) override {}
    // Answers any question with Cancel, while both dialogs close with OK and the form unchanged.
    Answer Ask(std::string_view, std::string_view, Buttons) override { return Answer::kCancel; }
    std::optional<std::string> ChooseSaveFile(std::string_view, std::string_view) override { return std::nullopt; }
    bool ShowGasDensityDialog(GasDensityForm&) override { return true; }
    bool ShowCompositionDialog(CompositionForm&) override { return true; }
};

TEST(AskGasComposition, MapsTheRowsByMediumCode) {
    // Row n holds the value n, so each slot tells which row it came from.
    struct Case {
        std::uint8_t code;
        std::vector<std::pair<int, int>> slot_row;
    };
    // A row of 0 means the slot takes no row and must stay zero. For code 3, slot 0 must read 4
    // (from EditG4) and slot 3 must read 0.
    const Case cases[] = {
        {3, {{0, 4}, {1, 5}, {2, 6}, {3, 0}, {4, 1}, {7, 11}, {12, 15}, {14, 7}, {15, 0}, {17, 0}}},
        {5, {{0, 4}, {2, 6}, {11, 14}, {12, 15}, {14, 7}}},
        {4, {{14, 0}, {15, 16}, {17, 7}}},
        {6, {{2, 8}, {3, 6}, {15, 17}, {16, 15}, {17, 16}, {18, 7}}},
        {7, {{2, 6}, {3, 7}, {16, 15}, {18, 8}, {19, 17}, {20, 18}, {21, 9}}},
    };
    for (const auto& c : cases) {
        CompositionForm dialog;
        // Rows are numbered from 1 through kCompositionRows, so a value of 0 can only mean an
        // empty slot.
        for (int n = 1; n <= kCompositionRows; ++n) dialog.EditG(n).text = std::to_string(n);
        dialog.RadioButton1.checked = false;
        dialog.RadioButton3.checked = true;
        AcceptingPrompter prompter;
        const auto data = AskGasComposition(dialog, prompter, c.code);
        ASSERT_TRUE(data);
        // The function stores the medium code on the form as well as using it for the mapping.
        EXPECT_EQ(dialog.medium_code, c.code);
        EXPECT_EQ(data->basis, CompositionBasis::kMolar);
        for (const auto& [slot, row] : c.slot_row) {
            EXPECT_EQ(data->values[static_cast<std::size_t>(slot)], static_cast<float>(row)) << "code " << int(c.code) << " slot " << slot;
        }
    }
}

TEST(ScriptedPrompter, RecordsTheDialogsAndTheButtonPressed) {
    ScriptedPrompter prompter;
    CompositionForm dialog;
    prompter.QueueCompositionDialog({{{"EditG1", "100"}}, false});
    EXPECT_FALSE(prompter.ShowCompositionDialog(dialog));
    EXPECT_EQ(dialog.EditG1.text, "100");
    GasDensityForm density;
    // No script: "Применить значения" as it stands, which refuses three zeros; the user gives up.
    EXPECT_FALSE(prompter.ShowGasDensityDialog(density));
    // Three entries in order: the composition dialog closing with "cancel", the zero-values
    // message raised by the density dialog's apply button, and the density dialog closing with
    // "cancel".
    ASSERT_EQ(prompter.Transcript().size(), 3u);
    EXPECT_EQ(prompter.Transcript()[0].caption, "Компонентный состав газа");
    EXPECT_EQ(prompter.Transcript()[0].text, "cancel");
    EXPECT_EQ(prompter.Transcript()[1].text, "Все введенные значения нулевые!");
    EXPECT_EQ(prompter.Transcript()[2].caption, "Параметры газа");
    EXPECT_EQ(prompter.Transcript()[2].text, "cancel");
}

}  // namespace
}  // namespace veltor

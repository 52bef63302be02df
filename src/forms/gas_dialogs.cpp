#include "forms/gas_dialogs.h"

#include <utility>

#include "core/number_text.h"
#include "medium/medium_types.h"

namespace veltor {
namespace {

float Value(const Edit& edit) {
    const auto v = ParseNumber(NormalizeDecimal(edit.text));
    return v ? static_cast<float>(*v) : 0.0f;
}

// Dialog row -> composition slot, by medium code.
using RowSlots = std::initializer_list<std::pair<int, int>>;
constexpr RowSlots kPetroleumVnicRows = {{4, 0}, {5, 1}, {6, 2}, {1, 4}, {2, 5}, {3, 6}, {11, 7},
                                         {10, 8}, {13, 9}, {12, 10}, {14, 11}, {15, 12}, {7, 14}};
constexpr RowSlots kPetroleumGsssdRows = {{4, 0}, {5, 1}, {6, 2}, {1, 4}, {2, 5}, {3, 6}, {11, 7},
                                          {10, 8}, {13, 9}, {12, 10}, {14, 11}, {15, 12}, {7, 17}, {16, 15}};
constexpr RowSlots kMr135Rows = {{4, 0}, {5, 1}, {8, 2}, {6, 3}, {1, 4}, {2, 5}, {3, 6}, {11, 7},
                                 {10, 8}, {13, 9}, {12, 10}, {14, 11}, {17, 15}, {15, 16}, {16, 17}, {7, 18}};
constexpr RowSlots kMr118Rows = {{4, 0}, {5, 1}, {6, 2}, {7, 3}, {1, 4}, {2, 5}, {3, 6}, {11, 7}, {10, 8},
                                 {13, 9}, {12, 10}, {14, 11}, {15, 16}, {16, 17}, {8, 18}, {17, 19}, {18, 20}, {9, 21}};

}  // namespace

std::optional<GasDensityData> AskGasDensityData(GasDensityForm& dialog, Prompter& prompter, std::uint8_t medium_code) {
    dialog.Edit1.text = "0.6833";
    dialog.Edit2.text = "0.12";
    dialog.Edit3.text = "1.01";
    dialog.gost30319_2_selected = medium_code == kMediumGerg91;
    if (!prompter.ShowGasDensityDialog(dialog)) return std::nullopt;
    return GasDensityData{Value(dialog.Edit1), Value(dialog.Edit2), Value(dialog.Edit3)};
}

std::optional<GasCompositionData> AskGasComposition(CompositionForm& dialog, Prompter& prompter,
                                                    std::uint8_t medium_code) {
    dialog.medium_code = medium_code;
    if (!prompter.ShowCompositionDialog(dialog)) return std::nullopt;
    GasCompositionData data;
    data.basis = dialog.RadioButton1.checked ? 0 : dialog.RadioButton2.checked ? 1 : 2;
    RowSlots rows = kPetroleumVnicRows;
    switch (medium_code) {
        case kMediumPetroleumGsssd: rows = kPetroleumGsssdRows; break;
        case kMediumMr135: rows = kMr135Rows; break;
        case kMediumMr118: rows = kMr118Rows; break;
        default: break;  // 3 and 5
    }
    for (const auto& [row, slot] : rows) data.values[static_cast<std::size_t>(slot)] = Value(dialog.EditG(row));
    return data;
}

}  // namespace veltor

/*
 * Fills a gas dialog from the data the calculation last applied, or from defaults, and shows it
 * through the prompter. On OK the fields are read back into the data the calculation takes; a
 * cancel gives nothing. Value reads each edit after normalizing the separator, and text that does
 * not parse becomes 0.
 */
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

}  // namespace

std::optional<GasDensityData> AskGasDensityData(GasDensityForm& dialog, Prompter& prompter, std::uint8_t medium_code,
                                                const std::optional<GasDensityData>& shown) {
    dialog.Edit1.text = shown ? ShortestText(shown->rho_st) : "0.6833";
    dialog.Edit2.text = shown ? ShortestText(shown->n2_pct) : "0.12";
    dialog.Edit3.text = shown ? ShortestText(shown->co2_pct) : "1.01";
    // Only the kMediumGerg91 code turns the dialog's range check on; every other medium code turns
    // it off.
    dialog.gost30319_2_selected = medium_code == kMediumGerg91;
    if (!prompter.ShowGasDensityDialog(dialog)) return std::nullopt;
    return GasDensityData{Value(dialog.Edit1), Value(dialog.Edit2), Value(dialog.Edit3)};
}

std::optional<GasCompositionData> AskGasComposition(CompositionForm& dialog, Prompter& prompter,
                                                    std::uint8_t medium_code,
                                                    const std::optional<GasCompositionData>& shown) {
    dialog.medium_code = medium_code;
    dialog.opens_with = shown;
    if (!prompter.ShowCompositionDialog(dialog)) return std::nullopt;
    GasCompositionData data;
    // RadioButton1 gives volume and RadioButton2 gives mass. Anything else, including neither
    // being checked, gives molar.
    data.basis = dialog.RadioButton1.checked   ? CompositionBasis::kVolume
                 : dialog.RadioButton2.checked ? CompositionBasis::kMass
                                               : CompositionBasis::kMolar;
    // CompositionRowSlots pairs each dialog row with a slot in values for this medium code; slots
    // it does not list keep their default.
    for (const auto& [row, slot] : CompositionRowSlots(medium_code))
        data.values[static_cast<std::size_t>(slot)] = Value(dialog.EditG(row));
    return data;
}

}  // namespace veltor

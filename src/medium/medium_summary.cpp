/*
 * Builds the text of a MediumState for display: six properties with fixed decimals, lines joined
 * by "\n\r".
 */
#include "medium/medium_summary.h"

#include "core/number_text.h"

namespace veltor {

std::string MediumSummaryText(const MediumState& s) {
    std::string text = "сумма компонентов газа: " + FormatFixed(s.composition_sum, 3);
    text += "\n\rкоэффициент сжимаемости: " + FormatFixed(s.k_ratio, 7);
    text += "\n\rплотность: " + FormatFixed(s.rho, 7);
    text += " кг/м3\n\rпоказатель адиабаты: " + FormatFixed(s.k_adiabatic, 7);
    // mu is held in Pa s; multiplying by 1e6 gives the µPa s named in the label.
    text += "\n\rкоэффициент динамической вязкости: " + FormatFixed(static_cast<double>(s.mu) * 1e6, 7);
    text += " мкПа*с\n\rскорость звука: " + FormatFixed(s.sound_speed, 7);
    return text;
}

}  // namespace veltor

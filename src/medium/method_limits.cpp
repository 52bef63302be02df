/*
 * Maps the medium code of a gas method to its stated pressure and temperature limits and the texts
 * that quote them.
 */
#include "medium/method_limits.h"

#include "medium/medium_types.h"

namespace veltor {

std::optional<MethodLimits> LimitsOfMethod(std::uint8_t medium_code) {
    switch (medium_code) {
        case kMediumGerg91:
            // Fields in declaration order: p_min and p_max in MPa, t_min and t_max in K, then
            // whether the method itself refuses pressures below p_min.
            return MethodLimits{0.1f, 7.5f, 250.0f, 350.0f, true,
                                "В соответствии с ГОСТ 30319.2 допустимый диапазон давлений от 0.1МПа до 7.5МПа.",
                                "В соответствии с ГОСТ 30319.2 допустимый диапазон температур от 250K до 350K."};
        case kMediumGost30319_3:
            return MethodLimits{0.1f, 30.0f, 250.0f, 350.0f, true,
                                "В соответствии с ГОСТ 30319.3 допустимый диапазон давлений от 0.1МПа до 30МПа.",
                                "В соответствии с ГОСТ 30319.3 допустимый диапазон температур от 250K до 350K."};
        case kMediumMr135:
            // Both MR methods leave low pressures to the device's own range; 233.15 to 333.15 K is
            // the -40 to 60 °C of its text.
            return MethodLimits{0.1f, 5.0f, 233.15f, 333.15f, false,
                                "В соответствии с ГСССД МР 135-07 допустимый диапазон давлений до 5МПа.",
                                "В соответствии с ГСССД МР 135-07 допустимый диапазон температур от -40 до 60 гр. Цельсия."};
        case kMediumMr118:
            return MethodLimits{0.1f, 10.0f, 200.15f, 400.15f, false,
                                "В соответствии с ГСССД МР 118-05 допустимый диапазон давлений до 10МПа.",
                                "В соответствии с ГСССД МР 118-05 допустимый диапазон температур от 200 до 400 гр. Кельвина."};
        // Codes 1, 3 and 4, the tabulated substances and any other code have no stated limits.
        default: return std::nullopt;
    }
}

}  // namespace veltor

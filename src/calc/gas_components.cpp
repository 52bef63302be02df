/*
 * Maps each composition method's medium code to a fixed table of gas components, each naming a
 * formula, a report label and a slot in the record's composition. The tables are constexpr arrays
 * with static storage, so the spans and pointers handed out stay valid for the whole run. A lookup
 * by formula scans the method's table, and the mass basis is offered only for the two
 * petroleum-gas methods.
 */
#include "calc/gas_components.h"

#include <array>

#include "medium/medium_types.h"

namespace veltor {
namespace {

using C = GasComponentSlot;

// Shared components keep one slot wherever they appear, but a formula outside this set can sit in
// different slots by method (H2 is slot 2 for natural gas and 3 for the МР methods), so a slot is
// read together with the table that gave it.
constexpr C kN2{"N2", "Азот (N2): ", 0};
constexpr C kCO2{"CO2", "Диоксид углерода (CO2): ", 1};
constexpr C kCH4{"CH4", "Метан (CH4): ", 4};
constexpr C kC2H6{"C2H6", "Этан (C2H6): ", 5};
constexpr C kC3H8{"C3H8", "Пропан (C3H8): ", 6};
constexpr C kNC4{"n-C4H10", "н-Бутан (н-C4H10): ", 7};
constexpr C kIC4{"i-C4H10", "и-Бутан (и-C4H10): ", 8};
constexpr C kNC5{"n-C5H12", "н-Пентан (н-C5H12): ", 9};
constexpr C kIC5{"i-C5H12", "и-Пентан (и-C5H12): ", 10};
constexpr C kNC6{"n-C6H14", "Гексан (н-C6H14): ", 11};

// Natural gas by ГОСТ 30319.3.
constexpr std::array kNatural{kN2, kCO2, kCH4, C{"H2", "Водород (H2): ", 2}, C{"He", "Гелий (He): ", 12},
                              kC2H6, kC3H8, kNC4, kIC4, kNC5, kIC5, kNC6};
// Petroleum gas by ВНИЦ СМВ.
constexpr std::array kPetroleumSmv{kN2,  kCO2, kCH4, C{"H2S", "Сероводород (H2S): ", 2},
                                   C{"n-C7H16", "Гептан (н-C7H16): ", 12}, C{"n-C8H18", "н-Октан (н-C8H18): ", 14},
                                   kC2H6, kC3H8, kNC4, kIC4, kNC5, kIC5, kNC6};
// Petroleum gas by ГСССД.
constexpr std::array kPetroleumGsssd{kN2,  kCO2, kCH4, C{"H2S", "Сероводород (H2S): ", 2},
                                     C{"n-C7H16", "Гептан (н-C7H16): ", 12}, C{"O2", "Кислород (O2): ", 17},
                                     C{"H2O", "Водяной пар: ", 15}, kC2H6, kC3H8, kNC4, kIC4, kNC5, kIC5, kNC6};
// Gases by ГСССД МР 135-07.
constexpr std::array kMr135{kN2,  kCO2, kCH4, C{"H2", "Водород (H2): ", 3}, C{"Ar", "Аргон (Ar): ", 16},
                            C{"C2H4", "Этилен (C2H4): ", 18}, C{"H2O", "Водяной пар: ", 15},
                            C{"O2", "Кислород (O2): ", 17}, C{"H2S", "Сероводород (H2S): ", 2},
                            kC2H6, kC3H8, kNC4, kIC4, kNC5, kIC5, kNC6};
// Gases by ГСССД МР 118-05.
constexpr std::array kMr118{kN2,  kCO2, kCH4, C{"H2", "Водород (H2): ", 3}, C{"Ar", "Аргон (Ar): ", 16},
                            C{"C2H4", "Этилен (C2H4): ", 18}, C{"O2", "Кислород (O2): ", 17},
                            C{"H2S", "Сероводород (H2S): ", 2}, C{"CO", "Оксид углерода (CO): ", 19},
                            C{"He", "Гелий (He4): ", 21}, C{"NH3", "Аммиак (NH3): ", 20},
                            kC2H6, kC3H8, kNC4, kIC4, kNC5, kIC5, kNC6};

// The components every method knows.
constexpr std::array kCommon{kN2, kCO2, kCH4, kC2H6, kC3H8, kNC4, kIC4, kNC5, kIC5, kNC6};

}  // namespace

// Any code not listed, including the non-composition media, gets the ten components every method
// knows.
std::span<const GasComponentSlot> CompositionComponents(std::uint8_t medium_code) {
    switch (medium_code) {
        case kMediumPetroleumVnic: return kPetroleumSmv;
        case kMediumPetroleumGsssd: return kPetroleumGsssd;
        case kMediumGost30319_3: return kNatural;
        case kMediumMr135: return kMr135;
        case kMediumMr118: return kMr118;
        default: return kCommon;
    }
}

// Returns the first entry with an exactly equal formula, pointing into the static table, or
// nullptr when the method's table has no such formula.
const GasComponentSlot* ComponentByFormula(std::uint8_t medium_code, std::string_view formula) {
    for (const GasComponentSlot& c : CompositionComponents(medium_code))
        if (c.formula == formula) return &c;
    return nullptr;
}

// Volume and molar bases pass for any code; mass passes only for kMediumPetroleumVnic and
// kMediumPetroleumGsssd, so a mass basis with kMediumGost30319_3 returns false.
bool CompositionBasisOffered(std::uint8_t medium_code, CompositionBasis basis) {
    return basis != CompositionBasis::kMass || medium_code == kMediumPetroleumVnic || medium_code == kMediumPetroleumGsssd;
}

}  // namespace veltor

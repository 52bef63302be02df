// The request of one calculation, every input in the domain's terms.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace veltor {

// The calculation types, in the order the window lists them.
enum CalculationType : std::uint8_t {
    SelectDevice = 0,
    RangeCheckCalc = 1,
    MetrologicalCalc = 2,
    ExternalInputsCalc = 3,
    ErrorAtFlowCalc = 4,
    FlowAtErrorCalc = 5,
};

inline bool IsRangeType(CalculationType t) {
    return t == RangeCheckCalc || t == MetrologicalCalc || t == ExternalInputsCalc;
}
inline bool IsPointType(CalculationType t) { return t == ErrorAtFlowCalc || t == FlowAtErrorCalc; }

// The inputs a check can refuse, each with the control the window paints red. The first ones are
// the numbers a user types (their entries); the rest are choices and the gas data.
enum class InputField : std::uint8_t {
    kPressure,
    kPressureTo,
    kTemperature,
    kTemperatureTo,
    kSetting,
    kOwnDn,
    kAmbientFrom,
    kAmbientTo,
    kTolerance,
    kFlowAtPminFrom,
    kFlowAtPminTo,
    kFlowAtPmaxFrom,
    kFlowAtPmaxTo,
    kDevice,
    kMedium,
    kDn,
    kMeasurementKind,
    kGasDensity,
    kNitrogen,
    kCarbonDioxide,
    kGasComponent,   // one component of a composition, named by its slot
    kGasComposition, // the composition as a whole: its kind of percentage, its method
    kBeams,
    kAccuracyGroup,
    kFineClass,
    kRangeVariant,
    kMassFlow,
    kConditions,
    kAdditionalErrors,
};
inline constexpr std::size_t kTypedFields = static_cast<std::size_t>(InputField::kFlowAtPmaxTo) + 1;

// How a number due from the user arrived: given, left empty (a file without the field), or typed
// as no number at all, or (a whole number due) as a fraction. A number that is not given holds 0 and is never computed with.
enum class Entry : std::uint8_t { kGiven, kEmpty, kMalformed, kNotWhole };

// The accuracy group of ВЕЛТОР-Сонар "Полнопроходная" (the others are of the ordinary one).
enum class AccuracyGroup : std::uint8_t { kOrdinary = 0, kHigher = 1 };

// The measurement kinds of the Government decree of 16 November 2020 No. 1847, in the window's
// order: associated petroleum gas at its production, at its processing, transport, storage and
// sale, and natural gas.
enum class MeasurementKind : std::uint8_t { kPetroleumGasProduction = 0, kPetroleumGasProcessing = 1, kNaturalGas = 2 };

// The kind of percentage a composition is given in.
enum class CompositionBasis : std::uint8_t { kVolume = 0, kMass = 1, kMolar = 2 };

// Natural gas given by its density at standard conditions and its nitrogen and carbon dioxide.
struct GasDensityData {
    float rho_st = 0.0f;   // kg/m3 at 293.15 K, 101.325 kPa
    float n2_pct = 0.0f;   // mole %
    float co2_pct = 0.0f;  // mole %
    friend bool operator==(const GasDensityData&, const GasDensityData&) = default;
};

// A gas given by its composition: the kind of percentage and the rows in the layout of the medium
// code's method (the composition dialog's layout).
struct GasCompositionData {
    CompositionBasis basis = CompositionBasis::kVolume;
    std::array<float, 22> values{};    // %
    friend bool operator==(const GasCompositionData&, const GasCompositionData&) = default;
};

// The atmospheric pressure a gauge pressure is taken over unless another one is given, MPa.
inline constexpr float kStandardAtmosphereMpa = 0.101325f;

// Every input of one calculation, as the user sees it. The window reads it once per press from its
// visible controls; saved calculations, the command line and the tests build it directly. A field
// that the calculation type or the device does not use keeps its default and is never read.
struct CalculationRequest {
    CalculationType type = ErrorAtFlowCalc;

    // The device by stable keys, never by list positions (the window maps its lists to these):
    // the family (DeviceType, -1 none chosen; not used by device selection, which sweeps families),
    // its execution (SonarModification, VortexModification or VortexSonarModification, -1 none), the
    // medium (its medium code, kMediumLiquefiedGas for the liquefied gas; device selection: the key
    // of its list's item, SelectionMediumKey; 0 none chosen), the nominal size in mm (0 none chosen)
    // or the own diameter of "Другой", and the beam count shown (1, 2 or 4; 0 none shown).
    int device_type = -1;
    int modification = -1;
    std::uint8_t medium = 0;
    int dn_mm = 0;
    bool own_dn = false;
    float own_dn_mm = 0.0f;          // the typed diameter of "Другой"
    int beams = 0;
    AccuracyGroup accuracy_group = AccuracyGroup::kOrdinary;
    std::uint32_t range_variant = 0; // measuring range of a DN50 variant: 25, 100, 200, 270; 0 none
    bool vx7_fine_class = false;     // ВЕЛТОР-ВХ7 error class "± 0,7%" (СУ) / "± 0,6%" (РУ)

    // Conditions: flows at standard conditions (СУ) or at working conditions (РУ); mass flow of steam.
    bool standard_conditions = true;
    bool mass_flow = false;

    // The working point (point types) or the lower ends of the ranges, and the upper ends. The
    // pressures are of the kind the user reads them: absolute, or gauge over the atmospheric
    // pressure given; the calculation takes them through AbsolutePressure (calc/pressure_kind.h).
    float p_mpa = 0.0f;
    float p_to_mpa = 0.0f;
    bool gauge_pressure = false;
    float atmospheric_mpa = kStandardAtmosphereMpa;
    float t_c = 0.0f;
    float t_to_c = 0.0f;

    // The setting: the flow of "Расчет погрешности", the required error (%) of the other types.
    float setting = 0.0f;

    // Additional errors of a measurement at standard conditions, over the ambient temperature range.
    bool additional_errors = false;
    int t_ambient_from_c = 20;
    int t_ambient_to_c = 20;

    // Device selection: the required flows at the lower pressure (from, to) and at the upper one,
    // the tolerance run, the measurement kind of the Government decree (-1 none).
    std::array<double, 4> bound_flows{};
    bool tolerance = false;
    double tolerance_pct = 0.0;
    std::optional<MeasurementKind> measurement_kind;

    // Switches.
    bool report = false;             // "Сформировать отчет"
    bool show_flow_ranges = false;   // "Диапазоны расходов": the ranges in a message box
    bool show_speed = false;         // "Показать скорость потока"
    bool show_medium_summary = false;// "Параметры газа"

    // Gas data of the methods that take it.
    std::optional<GasDensityData> gas_density;
    std::optional<GasCompositionData> gas_composition;

    // The entries of the typed numbers by field; all given unless a reader says otherwise.
    std::array<Entry, kTypedFields> entries{};
    Entry EntryOf(InputField field) const { return entries[static_cast<std::size_t>(field)]; }
    void SetEntry(InputField field, Entry e) { entries[static_cast<std::size_t>(field)] = e; }
    bool Given(InputField field) const { return EntryOf(field) == Entry::kGiven; }
    // What was typed where no number reads (kMalformed) or a whole number was due (kNotWhole), by
    // field, so that a saved calculation keeps it and is refused for it again when read.
    std::array<std::string, kTypedFields> unread_text{};

    // The setting and the ambient temperatures as the user typed them, which the reports print as
    // typed; empty when the request did not come from the keyboard (the value's shortest text then).
    std::string setting_text;
    std::string ambient_from_text, ambient_to_text;

    friend bool operator==(const CalculationRequest&, const CalculationRequest&) = default;
};

}  // namespace veltor

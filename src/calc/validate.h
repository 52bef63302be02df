// The checks of a request before and while it is computed, each with the window's message.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "calc/request.h"
#include "calc/result.h"
#include "core/device_info.h"
#include "medium/message_sink.h"

namespace veltor {

// The checks of a request before anything is computed. They live below the window so that every
// caller (the window, a saved calculation, a batch row) gets the same answer: each check says what
// the window says, in the window's order, through `messages`, and marks the inputs it concerns in
// `marks` (refused: painted red; accepted again: the red of an earlier refusal cleared). Each
// returns false when the request is refused.

// Every calculation type but device selection: the device chosen, the typed numbers and their
// ranges, the own diameter and the ambient temperatures.
bool ValidateCalculationInputs(const CalculationRequest& request, MessageSink& messages, std::vector<FieldMark>& marks);

// The temperatures of a calculation with a built-in medium (codes 8 to 20 but steam) within the reach
// of its table: the table's temperatures widened by half their span on either side. The calculation
// checks it after the device's and the method's limits.
bool CheckTableReach(const CalculationRequest& request, MessageSink& messages, std::vector<FieldMark>& marks);

// A gas of the built-in tables is not condensed, water (code 20) does not boil: the point, or for
// the range types the corner of the range nearest the two-phase boundary (the gas at the highest
// pressure and lowest temperature, water at the lowest pressure and highest temperature), lies on
// the table's side of the saturation line. Checked after the table's reach.
bool CheckMediumPhase(const CalculationRequest& request, MessageSink& messages, std::vector<FieldMark>& marks);

// ---- The conditions against the device record, checked by the calculation once it has built it ----
// In this order: the device's limits, the gas method's, water steam's; then the table's reach and
// the phase above; the given flow after the flow range is computed. A refusal by the device's limits,
// by steam's maxima or by the flow range also clears the results of the calculation before (the
// calculation does that: these checks see no results).

// A point of the conditions: the absolute pressure (MPa) and temperature (K) checked, the pressure
// (MPa, of the request's pressure kind) and temperature (°C) as typed, which the messages echo, and
// the inputs the point marks.
struct ConditionPoint {
    float p_mpa = 0.0f;
    float t_k = 0.0f;
    float typed_p_mpa = 0.0f;
    float typed_t_c = 0.0f;
    InputField field_p = InputField::kPressure;
    InputField field_t = InputField::kTemperature;
};

// The working pressure, and for the range types the upper pressure, within the device's admissible
// pressures (rec.p_min_allowed ... rec.p_max_allowed, kPa, the method's narrowing included); for
// "Расчет расхода" the required error less the additional errors (rec.err_required) not below the
// basic error of the device (rec.err_base).
bool CheckDeviceLimits(const CalculationRequest& request, const DeviceInfo& rec, MessageSink& messages,
                       std::vector<FieldMark>& marks);

// A point within the stated range of the gas method of `medium_code` (a medium without one passes).
// The temperature is judged and marked first (accepted: its red cleared), then the pressure.
bool CheckMethodPoint(std::uint8_t medium_code, const ConditionPoint& point, MessageSink& messages,
                      std::vector<FieldMark>& marks);
// The working point, and for the range types both corners of the ranges, within the method's range.
bool CheckMethodLimits(const CalculationRequest& request, const DeviceInfo& rec, MessageSink& messages,
                       std::vector<FieldMark>& marks);

// Water steam at a point: within its limits, or which input is out. The maxima are judged first
// (temperature, then pressure) and refused with the typed value, which clears the results; the
// minima after them, with the whole range.
enum class SteamLimit { kWithin, kTemperatureOut, kPressureOut };
SteamLimit CheckSteamMaxima(const CalculationRequest& request, const ConditionPoint& point, MessageSink& messages,
                            std::vector<FieldMark>& marks);
SteamLimit CheckSteamMinima(const ConditionPoint& point, MessageSink& messages, std::vector<FieldMark>& marks);

// The given flow of "Расчет погрешности" within Qнаим ... Qнаиб of the working range (rec.ranges[0])
// as they are printed, rounded to rec.sig_digits significant digits. Other types pass.
bool CheckGivenFlow(const CalculationRequest& request, const DeviceInfo& rec, MessageSink& messages);

// Device selection: the ranges of pressure and temperature within the limits of the method the
// selection's medium is computed by (as ВЕЛТОР-Сонар, which knows every gas method), or for water
// steam both corners within its limits.
bool CheckSelectionConditions(const CalculationRequest& request, MessageSink& messages, std::vector<FieldMark>& marks);

// Device selection: the choices, the ranges of pressure, temperature and ambient temperature, the
// flows required at both pressures, the limits of the medium's method, the required error and the
// tolerance of a nearest-fit run.
bool ValidateSelectionInputs(const CalculationRequest& request, MessageSink& messages, std::vector<FieldMark>& marks);

// The tolerance of a nearest-fit selection, when the request has one: more than 0 and less than 100 %.
bool ValidateTolerance(const CalculationRequest& request, MessageSink& messages, std::vector<FieldMark>& marks);

// The medium code whose gas data the request needs (device selection asks as ВЕЛТОР-Сонар, which
// knows every gas method); 0 when the medium takes none.
std::uint8_t GasDataMethod(const CalculationRequest& request);
bool NeedsDensityData(std::uint8_t method);
bool NeedsCompositionData(std::uint8_t method);

// The natural-gas data of the density methods as the natural-gas dialog checks them; ГОСТ 30319.2
// has ranges of its own.
bool ValidateGasDensity(const GasDensityData& data, bool gost30319_2, MessageSink& messages,
                        std::vector<FieldMark>& marks);

// A composition as the composition dialog checks it: the percentages by slot, each with the
// decimals it was entered with, the kind of percentage and the method.
// A refused component is marked by its slot.
using CompositionPercentages = std::array<double, std::tuple_size_v<decltype(GasCompositionData::values)>>;
bool ValidateGasComposition(const CompositionPercentages& pct, CompositionBasis basis, std::uint8_t medium_code,
                            MessageSink& messages, std::vector<FieldMark>& marks);

// The gas data of the request for its method, when it holds them (a request without them passes:
// whoever has a dialog asks for them, the others refuse with kNoGasDataText).
bool ValidateGasData(const CalculationRequest& request, MessageSink& messages, std::vector<FieldMark>& marks);

inline constexpr std::string_view kNoGasDataText =
    "Нет данных газа для метода расчета: укажите столбцы gas_density.* или gas_composition.components_pct.*";
inline constexpr std::string_view kBadGasInputText = "Введены неправильные данные!";
inline constexpr std::string_view kBadToleranceText =
    "Некорректно указан допуск подбора прибора! Допуск должен быть больше 0% и меньше 100%.";

}  // namespace veltor

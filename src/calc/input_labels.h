// The labels and value texts under which the window and the reports show a calculation's inputs.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/request.h"

namespace veltor {

// The texts under which the window shows the inputs of a calculation: its labels (without the
// colon some of them end with), its check-box and radio-button captions. The window and the reports'
// table of inputs both take them from here.
inline constexpr std::string_view kLabelCalculationType = "Вид расчета";
inline constexpr std::string_view kLabelDeviceType = "Тип прибора";
inline constexpr std::string_view kLabelModification = "Модификация";
inline constexpr std::string_view kLabelMedium = "Измеряемая среда";
inline constexpr std::string_view kLabelDn = "Условный диаметр DN";
inline constexpr std::string_view kLabelBeams = "Кол-во лучей";
inline constexpr std::string_view kLabelAccuracy = "Группа точности";
inline constexpr std::string_view kLabelRangeGroup = "Диапазон";
inline constexpr std::string_view kLabelErrorGroup = "Погрешность";
inline constexpr std::string_view kLabelPressureRange = "Диапазон измерения абсолютного давления";
inline constexpr std::string_view kLabelTemperatureRange = "Диапазон измерения температуры";
inline constexpr std::string_view kLabelGasTemperatureRange = "Диапазон измерения температуры газа";
inline constexpr std::string_view kLabelPressurePoint = "Абс. давление газа";
// The kind of the typed pressure and, for a gauge one, the atmospheric pressure it is over.
inline constexpr std::string_view kLabelPressureKind = "Вид давления";
inline constexpr std::string_view kCaptionPressureAbsolute = "абсолютное";
inline constexpr std::string_view kCaptionPressureGauge = "избыточное";
inline constexpr std::string_view kLabelAtmosphere = "Атмосферное давление";
inline constexpr std::string_view kLabelTemperaturePoint = "Температура газа";
// The setting: a required error at standard or working conditions (the "C" of "CУ" is Latin, as the
// window has always shown it), a flow, or the error of the flow calculation.
inline constexpr std::string_view kLabelErrorSettingSu = "Погрешность изм. при СУ";
inline constexpr std::string_view kLabelErrorSettingRu = "Погрешность изм. при РУ";
inline constexpr std::string_view kLabelFlowSettingSu = "Расход при стандартных усл.";
inline constexpr std::string_view kLabelFlowSettingRu = "Расход при рабочих усл.";
inline constexpr std::string_view kLabelErrorOfFlow = "Погрешность измерений.";
// The gas data dialogs.
inline constexpr std::string_view kLabelGasDensity = "Плотность газа при НУ";
inline constexpr std::string_view kLabelGasNitrogen = "Количество азота в газе";
inline constexpr std::string_view kLabelGasCarbonDioxide = "Количество CO2 в газе";
inline constexpr std::string_view kLabelCompositionBasis = "Тип процентного состава газа";
inline constexpr std::string_view kCaptionVolumeBasis = " Объемный";
inline constexpr std::string_view kCaptionMassBasis = " Массовый";
inline constexpr std::string_view kCaptionMolarBasis = " Молярный";
inline constexpr std::string_view kLabelAmbient = "Температура окружающей среды";
inline constexpr std::string_view kLabelTolerance = "Разрешить подбор прибора с допуском";
inline constexpr std::string_view kLabelBoundFlows = "Расход при граничных условиях";

inline constexpr std::string_view kCaptionStandard = "стандартные условия";
inline constexpr std::string_view kCaptionWorking = "рабочие условия";
inline constexpr std::string_view kCaptionVolumeFlow = "Объемный расход (м3/ч)";
inline constexpr std::string_view kCaptionMassFlow = "Массовый расход (кг/ч)";
inline constexpr std::string_view kCaptionAdditionalErrors = "Учесть доп. погрешности";
inline constexpr std::string_view kCaptionReport = "Сформировать отчет";
inline constexpr std::string_view kCaptionFlowRanges = "Диапазоны расходов";
inline constexpr std::string_view kCaptionSpeed = "Показать скорость потока";
inline constexpr std::string_view kCaptionGasData = "Параметры газа";
// The ВЕЛТОР-ВХ7 error classes: the usual and the fine one at standard and at working conditions.
inline constexpr std::string_view kCaptionClassSu = "± 1%";
inline constexpr std::string_view kCaptionFineClassSu = "± 0,7%";
inline constexpr std::string_view kCaptionClassRu = "± 0.9%";
inline constexpr std::string_view kCaptionFineClassRu = "± 0,6%";

// The labels of the pressure, temperature and setting fields, which change with the calculation
// type (and the conditions; the flow calculation's error reads as the required error at its
// conditions, as the window labels it once the conditions are chosen).
std::string_view PressureLabel(CalculationType type);
// The pressure's caption for the kind in force: "Изб. давление газа", "…избыточного давления".
std::string PressureLabel(CalculationType type, bool gauge);
// A pressure caption (of either kind) renamed for the kind in force.
std::string NamedForPressureKind(std::string label, bool gauge);
std::string_view TemperatureLabel(CalculationType type);
std::string_view SettingLabel(CalculationType type, bool standard_conditions);

// The measurement kind of the Government decree (an item of the selection's list) as one line of
// text; empty for no kind.
std::string MeasurementKindText(MeasurementKind kind);

// One input of a calculation as a person reads it: the window's label with the unit, the value as
// the window shows it (list texts, "да"/"нет", numbers with the user's decimal separator), and the
// field of the saved calculation that holds it ("device.dn"), which a batch table names as well.
struct InputRow {
    std::string label, value, field;
};
std::vector<InputRow> CalculationInputRows(const CalculationRequest& request);

}  // namespace veltor

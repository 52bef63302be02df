// The inputs of a calculation as the reports list them: the window's label with the unit, the value
// as the window shows it, the field of the saved calculation.
#include "calc/input_labels.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../core/separator_guard.h"
#include "core/device_info.h"
#include "medium/medium_types.h"

namespace veltor::test {
namespace {

// Pairs a row's label with its shown value; the defaulted equality lets EXPECT_EQ compare both at
// once, and the stream operator makes a failed comparison print as "label = value".
struct Shown {
    std::string label, value;
    friend bool operator==(const Shown&, const Shown&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Shown& s) { return os << s.label << " = " << s.value; }
};

// Keys each row from CalculationInputRows by its saved-calculation field; if two rows shared a
// field, the later one would overwrite the earlier in the map.
std::map<std::string, Shown> ByField(const CalculationRequest& r) {
    std::map<std::string, Shown> out;
    for (const InputRow& row : CalculationInputRows(r)) out[row.field] = {row.label, row.value};
    return out;
}

// Checks only the fields named in expected, so a test can list a subset of the rows and leave the
// rest unchecked, apart from the two file marks at the end; ASSERT_TRUE returns from the helper at
// a missing field, so rows.at never throws.
void ExpectRows(const CalculationRequest& r, const std::map<std::string, Shown>& expected) {
    const auto rows = ByField(r);
    for (const auto& [field, shown] : expected) {
        ASSERT_TRUE(rows.count(field)) << field;
        EXPECT_EQ(rows.at(field), shown) << field;
    }
    // The file's own marks are no inputs.
    EXPECT_FALSE(rows.count("format"));
    EXPECT_FALSE(rows.count("version"));
}

// "Метрологический расчет" of ВЕЛТОР-ВХ7 "ППС" DN100 on air.
CalculationRequest Vx7Metrological() {
    // The common ВЕЛТОР-ВХ7 base that the first two tests extend; each test sets its own
    // pressures, temperatures and setting on top.
    CalculationRequest r;
    r.type = MetrologicalCalc;
    r.device_type = kVortex;
    r.modification = kVortexPps;
    r.medium = kMediumAir;
    r.dn_mm = 100;
    return r;
}

TEST(CalculationInputRows, RangeCalculationUnderTheWindowsLabels) {
    // The guard's ',' is the separator the expected values use: 0.3f reads as "0,3" and 1.5f as
    // "1,5".
    SeparatorGuard comma(',');
    CalculationRequest r = Vx7Metrological();
    r.p_mpa = 0.3f;
    r.p_to_mpa = 0.6f;
    r.t_c = 10.0f;
    r.t_to_c = 30.0f;
    r.setting = 1.5f;
    r.report = true;
    // Whole-number values print without a fraction ("100", "10", "30"); show_speed is never set,
    // yet its row is still expected, reading "нет".
    ExpectRows(r, {
        {"calculation_type", {"Вид расчета", "Метрологический расчет"}},
        {"device.family", {"Тип прибора", "ВЕЛТОР-ВХ7"}},
        {"device.modification", {"Модификация", "Полнопроходной - ППС"}},
        {"device.dn", {"Условный диаметр DN", "100"}},
        {"device.fine_error_class", {"Погрешность", "± 1%"}},
        {"medium", {"Измеряемая среда", "Воздух"}},
        {"conditions", {"Условия", "стандартные условия"}},
        {"mass_flow", {"Расход", "Объемный расход (м3/ч)"}},
        {"pressure_mpa", {"Диапазон измерения абсолютного давления от, МПа", "0,3"}},
        {"pressure_to_mpa", {"Диапазон измерения абсолютного давления до, МПа", "0,6"}},
        {"temperature_c", {"Диапазон измерения температуры от, °С", "10"}},
        {"temperature_to_c", {"Диапазон измерения температуры до, °С", "30"}},
        {"setting", {"Погрешность изм. при СУ, %", "1,5"}},
        {"report", {"Сформировать отчет", "да"}},
        {"show_speed", {"Показать скорость потока", "нет"}},
    });
}

// A gauge pressure is named as one, with the atmosphere it stands over.
TEST(CalculationInputRows, AGaugePressureIsNamedAsTheWindowNamesIt) {
    SeparatorGuard comma(',');
    CalculationRequest r = Vx7Metrological();
    r.p_mpa = 0.4f;
    r.p_to_mpa = 0.5f;
    // With gauge_pressure set, both range labels say "избыточного" instead of "абсолютного", and
    // two more rows are expected: the kind and the atmospheric pressure.
    r.gauge_pressure = true;
    r.atmospheric_mpa = 0.0987f;
    ExpectRows(r, {
        {"pressure_mpa", {"Диапазон измерения избыточного давления от, МПа", "0,4"}},
        {"pressure_to_mpa", {"Диапазон измерения избыточного давления до, МПа", "0,5"}},
        {"pressure_kind", {"Вид давления", "избыточное"}},
        {"atmospheric_pressure_mpa", {"Атмосферное давление, МПа", "0,0987"}},
    });
}

// A point calculation takes one pressure and one temperature, so the labels name the gas instead
// of a range, and the setting becomes a flow in m3/h.
TEST(CalculationInputRows, PointCalculationWithGasDataAndAdditionalErrors) {
    SeparatorGuard comma(',');
    CalculationRequest r;
    r.type = ErrorAtFlowCalc;
    r.device_type = kVortex;
    r.modification = kVortexPps;
    r.medium = kMediumNx19;
    r.dn_mm = 100;
    // With vx7_fine_class set, the error-class row reads "± 0,7%" here and "± 0,6%" once
    // standard_conditions is cleared below.
    r.vx7_fine_class = true;
    r.p_mpa = 0.5f;
    // A negative fractional value keeps both its sign and its fraction: "-12,5".
    r.t_c = -12.5f;
    r.setting = 500.0f;
    r.additional_errors = true;
    r.t_ambient_from_c = -10;
    r.t_ambient_to_c = 40;
    // The three values go, in order, to the density, nitrogen and CO2 rows: 0.6833f, 0.12f and
    // 1.01f.
    r.gas_density = GasDensityData{0.6833f, 0.12f, 1.01f};
    ExpectRows(r, {
        {"calculation_type", {"Вид расчета", "Расчет погрешности"}},
        {"device.fine_error_class", {"Погрешность", "± 0,7%"}},
        {"pressure_mpa", {"Абс. давление газа, МПа", "0,5"}},
        {"temperature_c", {"Температура газа, °С", "-12,5"}},
        {"setting", {"Расход при стандартных усл., м3/ч", "500"}},
        {"additional_errors.ambient_from_c", {"Температура окружающей среды от, °С", "-10"}},
        {"additional_errors.ambient_to_c", {"Температура окружающей среды до, °С", "40"}},
        {"gas_density.density_kg_m3", {"Плотность газа при НУ, кг/м3", "0,6833"}},
        {"gas_density.nitrogen_pct", {"Количество азота в газе, %", "0,12"}},
        {"gas_density.carbon_dioxide_pct", {"Количество CO2 в газе, %", "1,01"}},
    });
    // At working conditions the setting and the error class read as the window then shows them.
    r.standard_conditions = false;
    // Only the three rows that change are checked again; the rest were checked above.
    ExpectRows(r, {{"conditions", {"Условия", "рабочие условия"}},
                   {"setting", {"Расход при рабочих усл., м3/ч", "500"}},
                   {"device.fine_error_class", {"Погрешность", "± 0,6%"}}});
}

TEST(CalculationInputRows, DeviceSelectionFlowsToleranceAndMeasurementKind) {
    // With the '.' guard the same kind of value reads with a point: 0.2f is "0.2".
    SeparatorGuard point('.');
    CalculationRequest r;
    r.type = SelectDevice;
    r.modification = kSonarInsert;
    r.medium = kMediumGerg91;
    r.p_mpa = 0.2f;
    r.p_to_mpa = 0.4f;
    r.setting = 2.5f;
    // The four bound flows split in pairs: entries 0–1 belong to Pmin and 2–3 to Pmax, so 200.5 is
    // "при Pmin до" (index 1) and 300 is "при Pmax от" (index 0 of the Pmax pair).
    r.bound_flows = {100.0, 200.5, 300.0, 1000.0};
    r.tolerance = true;
    // 10.0 prints as "10", with no fraction.
    r.tolerance_pct = 10.0;
    r.measurement_kind = MeasurementKind::kNaturalGas;
    ExpectRows(r, {
        {"calculation_type", {"Вид расчета", "Подобрать прибор"}},
        {"pressure_mpa", {"Диапазон измерения абсолютного давления от, МПа", "0.2"}},
        {"selection.flows_at_pmin_m3h[1]", {"Расход при граничных условиях, при Pmin до, м3/ч", "200.5"}},
        {"selection.flows_at_pmax_m3h[0]", {"Расход при граничных условиях, при Pmax от, м3/ч", "300"}},
        {"selection.tolerance_pct", {"Разрешить подбор прибора с допуском, %", "10"}},
        {"selection.measurement_kind",
         {"Наименование вида измерения",
          "Измерение объема газа горючего природного (природного газа), приведенного к СУ при добыче, "
          "переработке, транспортировке, хранении, реализации и потреблении."}},
    });
}

}  // namespace
}  // namespace veltor::test

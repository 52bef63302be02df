// Flow limits and errors of whole calculations, as a user runs them, against numbers worked out by hand
// from the calculation method: the medium tables, the control values of the size, the conversion to
// standard conditions and the error characteristics. None of the expected values is computed by the
// program's own routines, so they hold however the calculation layer is arranged inside.
//
// Notation: A = π·D²/4 of the bore; K, μ interpolated bilinearly in the medium's table (extrapolated
// linearly beyond it); ρ = ρst·(293.15/101.325)·p/(T·K); c = √(k·R·T) with R = 101325/(293.15·ρst);
// a flow "rounded" keeps 3 significant digits (5 for the mass flow of steam) as it is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch.h"
#include "calc/saved_calculation.h"
#include "cli/scenario.h"
#include "core/number_text.h"
#include "../core/separator_guard.h"

namespace veltor::cli {
namespace {

// Qпор, Qнаим, Qпер, Qнаиб of one pressure, in the unit of the calculation.
struct Flows {
    double por, naim, per, naib;
};

struct HandCase {
    const char* name;
    std::string scenario;
    Flows at_min;    // at the lowest admissible pressure
    Flows at_work;   // at the working pressure
    Flows at_max;    // at the highest admissible pressure
    std::array<bool, 3> wet;             // wet steam at the lowest, working and highest pressure
    std::vector<std::string> legend;     // the flow lines of the legend
    double error;                        // % at the flow typed into Edit_Setting
    const char* error_text;              // the result line
};

// Failures name the case, not the bytes of the record.
void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

std::string ErrorAtFlow(std::string_view lines) {
    return std::string("ComboBox_CalculationType = Расчет погрешности\n") + std::string(lines) +
           "click Button_Calculate\n";
}

const HandCase kCases[] = {
    // ВХ7 DN100 (D = 0.1 m, A = 0.0078539816 m²), air, 500 kPa, 293.15 K, working conditions, class ± 0.9 %.
    // At 500 kPa: K = 0.998156; at 500 kPa and 293.15 K: μ = 1.829710e-5 Pa·s, ρ = 5.952254 kg/m³.
    // At 101.325 kPa, 293.15 K: K = 0.9995957, μ = 1.824728e-5, ρ = 1.204487.
    {"Vx7Dn100Air05MPa20CWorking",
     ErrorAtFlow("ComboBox_DeviceType = ВЕЛТОР-ВХ7\nComboBox_DeviceModification = Полнопроходной - ППС\n"
                 "ComboBox_Environment = Воздух\nComboBox_Dy = 100\nRadioButton_RU = 1\n"
                 "Edit_Pabs = 0,5\nEdit_T = 20\nEdit_Setting = 10\n"),
     // Same formulas at 50 kPa (K and μ extrapolated below the 100 kPa row).
     {50.854992, 50.897415, 203.41996, 1249.7256},
     // Qнаим = 3600·(Re·μ/(ρ·D))·A = 5.09668 (Re 5864 beats 0.1281 m/s: 3.62194); Qнаиб = 3600·44.2·A;
     // Qпор,st = 3600·(5864·μ/(ρ·D))·A = 25.11785 → 25.1; Qпер = 4·25.1·(101.325/500)·K; Qпор = Qпер/4.
     {5.0771355, 5.0966774, 20.308542, 1249.7256},
     // At 2500 kPa the velocity criterion wins: Qнаим = 3600·0.1281·A.
     {1.0087635, 3.6219422, 4.0350540, 1249.7256},
     {false, false, false},
     {" А = Q пор.: 5,08 м3/ч", " B = Q наим.: 5,10 м3/ч", " C = Q перех.: 20,3 м3/ч", " D = Q наиб.: 1250 м3/ч"},
     // δ = 1.467·Qпор/Q + 0.533 with the printed Qпор 5.08 at Q = 10.
     1.278236, "1,28"},

    // The same point with flows at standard conditions, class ± 1 %: Qнаим and Qнаиб times
    // F = (293.15/T)·(p/101.325)/K = 4.943733; Qпер = 4·25.1 unscaled.
    {"Vx7Dn100Air05MPa20CStandard",
     ErrorAtFlow("ComboBox_DeviceType = ВЕЛТОР-ВХ7\nComboBox_DeviceModification = Полнопроходной - ППС\n"
                 "ComboBox_Environment = Воздух\nComboBox_Dy = 100\nRadioButton_SU = 1\n"
                 "Edit_Pabs = 0,5\nEdit_T = 20\nEdit_Setting = 30\n"),
     // At 50 kPa: F = 0.4935602 with K = 0.9998003; Qпор,st 25.1 stays below Qнаим.
     {25.1, 25.120939, 100.4, 616.81482},
     // Qнаим = 5.09668·F; Qнаиб = 3600·44.2·A·F.
     {25.1, 25.19661, 100.4, 6178.3089},
     // At 2500 kPa: Qнаим = 3600·0.1281·A·F with K(2500 kPa) = 0.9916058.
     {25.1, 90.120973, 100.4, 31095.605},
     {false, false, false},
     {" А = Q пор.: 25,1 м3/ч", " B = Q наим.: 25,2 м3/ч", " C = Q перех.: 100 м3/ч", " D = Q наиб.: 6178 м3/ч"},
     // δ = 2.0·Qпор/Q + 0.5 with the printed Qпор 25.1 at Q = 30.
     2.1733333, "2,17"},

    // Сонар full bore DN100, two beams (Mmin 0.000161, U 0.182 m/s, Re 4100, Mmax 0.1013, Δt 0.0077 µs,
    // L 0.08973 m, cos φ 0.3), air at 300 kPa, 283.15 K, flows at standard conditions.
    // K = 0.9984888, μ = 1.777250e-5, ρ = 3.696249, c = 337.34355 m/s; to standard: ·p·293.15/(101.325·T·K) = 3.069974.
    {"SonarDn100Air03MPa10CStandard",
     ErrorAtFlow("ComboBox_DeviceType = ВЕЛТОР-Сонар\nComboBox_DeviceModification = Полнопроходная\n"
                 "ComboBox_Environment = воздух\nComboBox_Dy = 100\nRadioButton_SU = 1\n"
                 "Edit_Pabs = 0,3\nEdit_T = 10\nEdit_Setting = 10\n"),
     // At 50 kPa: K = 0.9997179, μ = 1.77425e-5 (extrapolated below the 100 kPa row); c is the same.
     {0.23517344, 0.78476553, 17.083017, 493.76862},
     // Qнаим = 3600·Mmin·c·A = 1.53564; Qпер = 3600·(Re·μ/(ρ·D))·A = 5.57396 (> 3600·U·A = 5.14593);
     // Qнаиб = 3600·Mmax·c·A = 966.216; Qпор = 3600·A·v with t0 = 1e6·L/c = 265.99 µs,
     // v = L·(1e6·Δt/t0²)/(2·cos φ) = 0.016276 m/s: 0.46019; each times 3.069974.
     {1.4127775, 4.7143892, 17.111902, 2966.2585},
     // 16000 kPa lies far above the table: K = 0.9292805, μ = 2.20922e-5 by linear extrapolation.
     {80.959701, 270.15969, 905.30235, 169982.46},
     {false, false, false},
     {" А = Q пор.: 1,41 м3/ч", " B = Q наим.: 4,71 м3/ч", " C = Q перех.: 17,1 м3/ч", " D = Q наиб.: 2966 м3/ч"},
     // δ = (Qнаим/Q)·((Qпер − Q)/(Qпер − Qнаим))·(3.5 − 1.0) + 1.0 with 4.71 and 17.1 at Q = 10.
     1.6747578, "1,67"},

    // Т20 DN150 (D = 0.15 m), nitrogen at 800 kPa, 283.15 K, working conditions (errors 1.0 / 3.0).
    // K = 0.9970866; at 800 kPa, 293.15 K: μ = 1.766927e-5, ρ = 9.213683; standard: μ = 1.757570e-5, ρ = 1.164884.
    {"T20Dn150Nitrogen08MPa10C",
     ErrorAtFlow("ComboBox_DeviceType = ВЕЛТОР-Т20\nComboBox_DeviceModification = Полнопроходной - ППС\n"
                 "ComboBox_Environment = Азот\nComboBox_Dy = 150\n"
                 "Edit_Pabs = 0,8\nEdit_T = 10\nEdit_Setting = 20\n"),
     // At 50 kPa the Reynolds criterion gives both Qнаим and the 4·Qпор,st·(101.325/50)·K of Qпер.
     {91.376346, 91.399313, 365.50539, 2800.4314},
     // Qнаим = 3600·0.1021·A = 6.49532 (> Reynolds 7050: 5.73401); Qнаиб = 3600·44.02·A;
     // Qпор,st = 3600·(7050·μ/(ρ·D))·A = 45.11311 → 45.1; Qпер = 4·45.1·(101.325/800)·K; Qпор = Qпер/4.
     {5.6955552, 6.4953213, 22.782221, 2800.4314},
     // At 2500 kPa: Qпер = 4·45.1·(101.325/2500)·K with K = 0.9921337; Qнаим by velocity as above.
     {1.8135241, 6.4953213, 7.2540963, 2800.4314},
     {false, false, false},
     {" B = Q наим.: 6,50 м3/ч", " D = Q наиб.: 2800 м3/ч"},
     // With Qпер 22.8 below 4·Qнаим the curve runs through 3.0 % at Qнаим and 1.0 % at Qпер:
     // δ = 1 + 2·(Qнаим/Q − r)/(1 − r), r = 6.50/22.8 = 0.2850877, at Q = 20 (the tabulated
     // 2.67·Qнаим/Q + 0.33 would still give 1.09 % at Qпер and drop to 1.0 % there).
     1.1116564, "1,11"},

    // ВХ7 "ДДП" DN100, water steam at 300 kPa, 150 °C, working conditions: Qпор and Qпер of air at the same
    // point (K = 1 extrapolated, Qпер = 4·25.1·101.325/300), Qнаиб = 1250 of the steam table,
    // Qнаим = (π/4·D²·2.8·3600)·√(1.204/ρ) with ρ = 0.74891·9.869232667·0.3·293.15/(150 + 283.15) = 1.500672.
    // Qпер below Qнаим is raised to it. Saturation pressure at 150 °C (IAPWS): 0.47616 MPa, so only 2.5 MPa is wet.
    {"Vx7DdpDn100Steam03MPa150CWorking",
     ErrorAtFlow("ComboBox_DeviceType = ВЕЛТОР-ВХ7\nComboBox_DeviceModification = Полнопроходной - ДДП\n"
                 "ComboBox_Environment = Водяной пар\nComboBox_Dy = 100\nRadioButton_RU = 1\n"
                 "Edit_Pabs = 0,3\nEdit_T = 150\nEdit_Setting = 70,9\n"),
     // At 50 kPa: Qнаим = (π/4·D²·2.8·3600)·√(1.204/ρ), ρ = 0.250112; Qпер = 4·25.1·101.325/50.
     {50.86515, 173.69862, 203.4606, 1250.0},
     {8.477525, 70.912163, 70.912163, 1250.0},
     // At 2500 kPa: ρ = 12.50560; air K = 1.0077575 (extrapolated to 423.15 K) in Qпер.
     {1.0251947, 24.564694, 24.564694, 1250.0},
     {false, false, true},
     {" А = Q пор.: 8,48 м3/ч", " B = Q наим.: 70,9 м3/ч", " C = Q перех.: 70,9 м3/ч", " D = Q наиб.: 1250 м3/ч"},
     // At the printed Qнаим 1.467·8.48/70.9 + 0.533 = 0.708 is below the basic error 0.9.
     0.9, "0,90"},

    // The same device with the mass flow of steam at 600 kPa, 150 °C (standard conditions forced, 5 significant
    // digits): Z = 0.952889 from the steam table, Fs = (293.15/423.15)·9.869232667·0.6/Z = 4.305146; each flow
    // times Fs is rounded to 3 significant digits and multiplied by 0.74891 (Qнаим: 50.14247·Fs → 216 → 161.76456).
    // The air Qпор,st is rounded to 5 digits (25.118) before Qпер = 4·25.118·101.325/p·K.
    {"Vx7DdpDn100SteamMass06MPa150CWet",
     ErrorAtFlow("ComboBox_DeviceType = ВЕЛТОР-ВХ7\nComboBox_DeviceModification = Полнопроходной - ДДП\n"
                 "ComboBox_Environment = Водяной пар\nComboBox_Dy = 100\nVPAR_M = 1\n"
                 "Edit_Pabs = 0,6\nEdit_T = 150\nEdit_Setting = 1000\n"),
     // At 50 kPa: Z = 0.9915333, Fs = 0.3447797; Qпер = 4·25.118·101.325/50·Fs = 70.1995 → 70.2 → ·0.74891.
     {13.105925, 44.859709, 52.573482, 322.78021},
     // Qпор: 4.25668·Fs = 18.33 → 18.3; Qнаиб: 1250·Fs = 5381.4 → 5381 (no decimals past 3 digits).
     {13.705053, 161.76456, 161.76456, 4029.8847},
     // At 2500 kPa: Z = 0.9208 from the 2.5 MPa row, the same rounding.
     {14.22929, 341.50296, 341.50296, 17377.708},
     {false, true, true},
     {" А = Q пор.: 13,705* кг/ч", " B = Q наим.: 161,76* кг/ч", " C = Q перех.: 161,76* кг/ч",
      " D = Q наиб.: 4029,9* кг/ч"},
     // Above Qпер the basic error of standard conditions.
     1.0, "1,00"},
};

// ---- Reading the outputs of the scenario runner ------------------------------------------------------

struct RecordEntry {
    double value = 0.0;
    int wet_steam = 0;
};

struct RecordView {
    std::array<std::array<RecordEntry, 5>, 4> ranges{};
    double err_required = 0.0;
};

// The number after `key` at or behind `pos` in the JSON text; pos moves past it.
double NumberAfter(const std::string& json, std::string_view key, std::size_t& pos) {
    pos = json.find(key, pos);
    if (pos == std::string::npos) {
        ADD_FAILURE() << "no " << key << " in the record";
        return NAN;
    }
    pos += key.size();
    double v = NAN;
    const auto [end, ec] = std::from_chars(json.data() + pos, json.data() + json.size(), v);
    EXPECT_EQ(ec, std::errc()) << json.substr(pos, 20);
    pos = static_cast<std::size_t>(end - json.data());
    return v;
}

RecordView ReadRecord(const std::string& json) {
    RecordView r;
    const std::size_t device = json.find("\"device\":{");
    if (device == std::string::npos) {
        ADD_FAILURE() << "no device record";
        return r;
    }
    std::size_t pos = device;
    r.err_required = NumberAfter(json, "\"err_required\":", pos);
    pos = json.find("\"ranges\":[", device);
    for (auto& block : r.ranges)
        for (auto& e : block) {
            e.value = NumberAfter(json, "\"value\":", pos);
            e.wet_steam = static_cast<int>(NumberAfter(json, "\"wet_steam\":", pos));
        }
    return r;
}

// The lines of one view of the text output ("NAME:" followed by lines indented by two blanks).
std::vector<std::string> ViewLines(const std::string& text, const std::string& view) {
    std::vector<std::string> lines;
    const std::string head = view + ":\n";
    std::size_t pos = text.rfind(head, 0) == 0 ? 0 : text.find("\n" + head);
    if (pos == std::string::npos) return lines;
    pos = text.find('\n', pos + 1) + 1;
    while (pos < text.size() && text.compare(pos, 2, "  ") == 0) {
        const std::size_t end = text.find('\n', pos);
        lines.push_back(text.substr(pos + 2, end - pos - 2));
        pos = end + 1;
    }
    return lines;
}

void ExpectFlows(const std::array<RecordEntry, 5>& block, const Flows& expected, bool wet, const char* where) {
    SCOPED_TRACE(where);
    const double want[] = {expected.por, expected.naim, expected.per, expected.naib};
    const char* names[] = {"Qпор", "Qнаим", "Qпер", "Qнаиб"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(block[i].value, want[i], 1e-4 * want[i]) << names[i];
        EXPECT_EQ(block[i].wet_steam, wet ? 1 : 0) << names[i];
    }
}

class HandWorkedTest : public ::testing::TestWithParam<HandCase> {};

TEST_P(HandWorkedTest, FlowLimitsAndErrorFollowTheMethod) {
    const HandCase& c = GetParam();
    test::SeparatorGuard comma(',');
    ScenarioSession session;
    std::string error;
    ASSERT_TRUE(session.ExecuteAll(c.scenario, error)) << error;

    const std::string text = ScenarioText(session);
    ASSERT_EQ(text.find("icon=warning"), std::string::npos) << text;

    const RecordView record = ReadRecord(ScenarioJson(session));
    ExpectFlows(record.ranges[0], c.at_work, c.wet[1], "flows the error is taken from");
    ExpectFlows(record.ranges[1], c.at_min, c.wet[0], "lowest admissible pressure");
    ExpectFlows(record.ranges[2], c.at_work, c.wet[1], "working pressure");
    ExpectFlows(record.ranges[3], c.at_max, c.wet[2], "highest admissible pressure");
    EXPECT_NEAR(record.err_required, c.error, 1e-4 * c.error);

    std::vector<std::string> legend = {" Условные обозначения:", ""};
    legend.insert(legend.end(), c.legend.begin(), c.legend.end());
    EXPECT_EQ(ViewLines(text, "RichEdit_Legend"), legend);
    EXPECT_EQ(ViewLines(text, "RichEdit_Results"),
              (std::vector<std::string>{"Результаты расчета:", std::string("Погрешность измерения: ") + c.error_text + " %"}));

    // The grey box beside the setting says what its number is.
    EXPECT_EQ(session.form.Label_SettingOptions_RU.text, "Коэффициент K");
    EXPECT_NE(session.form.Edit_Setting_RU.hint.find("Z/Zст"), std::string::npos);

    // The same inputs as a batch row give the same numbers, as printed: rounded to the significant
    // digits of the calculation (at most two decimals), so within half a unit of the last digit.
    ASSERT_TRUE(session.form.last_request);
    const RowRequest row = MakeRowRequest(SavedCalculationJson(*session.form.last_request), {}, TableRow{});
    ASSERT_TRUE(row.request) << row.refusal;
    RowComputer computer(',');
    const RowOutcome outcome = computer.Compute(*row.request);
    ASSERT_EQ(outcome.refusal, "");
    const auto column = [&](const std::string& name) {
        for (const auto& [n, v] : outcome.results) {
            if (n != name) continue;
            if (v.number) return *v.number;
            std::string t = v.text;
            if (t.ends_with('*')) t.pop_back();   // wet steam
            return ParseNumber(t).value_or(NAN);
        }
        ADD_FAILURE() << "no column " << name;
        return double(NAN);
    };
    const std::array<std::pair<const char*, Flows>, 3> at{{{"Pмин", c.at_min}, {"Pраб", c.at_work}, {"Pмакс", c.at_max}}};
    for (const auto& [pressure, flows] : at) {
        const std::array<std::pair<const char*, double>, 4> want{
            {{"Qпор", flows.por}, {"Qнаим", flows.naim}, {"Qпер", flows.per}, {"Qнаиб", flows.naib}}};
        for (const auto& [name, value] : want)
            EXPECT_NEAR(column(std::string(name) + " при " + pressure), value, std::max(5e-3 * value, 5e-3))
                << name << " " << pressure;
    }
    EXPECT_NEAR(column("Погрешность, %"), c.error, 5e-3);
}

INSTANTIATE_TEST_SUITE_P(ErrorAtFlow, HandWorkedTest, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace veltor::cli

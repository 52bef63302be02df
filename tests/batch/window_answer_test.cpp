// A calculation file the window could never have written (a beam count against the size, standard
// conditions for ВЕЛТОР-Т20, a mass flow of air, gas data of another method, ...) gets the window's
// answer from every caller: `veltor-calc calc` prints what the window shows when it opens the file
// and "Рассчитать" is pressed, and a batch row states the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../core/separator_guard.h"
#include "../core/temp_folder.h"
#include "batch/batch.h"
#include "cli/output_text.h"
#include "cli/saved_run.h"
#include "cli/scenario.h"
#include "core/json.h"
#include "core/safe_file.h"
#include "core/text.h"
#include "calc/lists.h"

namespace veltor::test {
namespace {

namespace fs = std::filesystem;

// ВЕЛТОР-Сонар "Полнопроходная" DN150 of the higher accuracy group, air at 0,5 MPa, 60 m3/h.
const char* const kSonar = R"({"format": "veltor-calculation", "version": 1, "calculation_type": "error_at_flow",
  "device": {"family": "ВЕЛТОР-Сонар", "modification": "Полнопроходная", "dn": "150", "accuracy_group": "повышенная"},
  "medium": "воздух", "conditions": "standard", "pressure_mpa": 0.5, "temperature_c": 20, "setting": 60})";

const char* const kVx7 = R"({"format": "veltor-calculation", "version": 1, "calculation_type": "error_at_flow",
  "device": {"family": "ВЕЛТОР-ВХ7", "modification": "Полнопроходной - ППС", "dn": "100"},
  "medium": "Воздух", "conditions": "standard", "pressure_mpa": 0.5, "temperature_c": 20, "setting": 500})";

const char* const kSteam = R"({"format": "veltor-calculation", "version": 1, "calculation_type": "error_at_flow",
  "device": {"family": "ВЕЛТОР-ВХ7", "modification": "Полнопроходной - ДДП", "dn": "100"},
  "medium": "Водяной пар", "conditions": "standard", "pressure_mpa": 0.6, "temperature_c": 200, "setting": 500})";

const char* const kExternal = R"({"format": "veltor-calculation", "version": 1, "calculation_type": "external_inputs",
  "device": {"family": "ВЕЛТОР-ВХ7", "modification": "Полнопроходной - ППС", "dn": "80"},
  "medium": "Воздух", "conditions": "standard", "pressure_mpa": 0.3, "pressure_to_mpa": 0.6,
  "temperature_c": 10, "temperature_to_c": 30, "setting": 2.5,
  "additional_errors": {"ambient_from_c": 10, "ambient_to_c": 30}})";

const char* const kSelection = R"({"format": "veltor-calculation", "version": 1, "calculation_type": "select_device",
  "device": {"modification": "Полнопроходная"}, "medium": "воздух", "conditions": "standard",
  "pressure_mpa": 0.2, "pressure_to_mpa": 0.4, "temperature_c": 10, "temperature_to_c": 20, "setting": 1.5,
  "selection": {"flows_at_pmin_m3h": [10, 100], "flows_at_pmax_m3h": [20, 200], "measurement_kind": 2}})";

struct Case {
    const char* name;
    const char* base;
    const char* change;       // merged over the base
    const char* note;         // a part of the note that says what was changed; nullptr: none
    const char* refusal;      // a part of the refusal; nullptr: opened and computed
    const char* in_results;   // a part of the results the window states for these inputs; nullptr: not checked
};

// The errors the window states for the ВЕЛТОР-Сонар inputs: DN150 has four beams (1,51 %), DN50 one
// (0,90 %), "Врезная" DN150 one (1,50 %).
const Case kCases[] = {
    {"SonarWithoutBeams", kSonar, "{}", nullptr, nullptr, "1,51 %"},
    {"SonarWithTwoBeams", kSonar, R"({"device": {"beams": 2}})", "Число лучей", nullptr, "1,51 %"},
    {"SonarWithOneBeam", kSonar, R"({"device": {"beams": 1}})", "Число лучей", nullptr, "1,51 %"},
    {"SonarDn50WithoutBeams", kSonar, R"({"device": {"dn": "50"}})", nullptr, nullptr, "0,90 %"},
    {"SonarInsertWithoutBeams", kSonar, R"({"device": {"modification": "Врезная", "accuracy_group": null}, "setting": 500})",
     nullptr, nullptr, "1,50 %"},
    {"SonarInsertOfTheHigherGroup", kSonar, R"({"device": {"modification": "Врезная"}, "setting": 500})",
     "Группа точности", nullptr, "1,50 %"},
    {"SonarImmersionOfTheHigherGroup", kSonar, R"({"device": {"modification": "Погружная", "dn": "400"}, "setting": 600})",
     "Группа точности", nullptr, nullptr},
    {"SonarOfTheFineVortexClass", kSonar, R"({"device": {"fine_error_class": true}})", "Класс погрешности", nullptr,
     "1,51 %"},
    {"SonarDn150WithARangeOfDn50", kSonar, R"({"device": {"measuring_range_m3h": 100}})", "Диапазон измерений",
     nullptr, "1,51 %"},
    {"T20AtStandardConditions", kVx7, R"({"device": {"family": "ВЕЛТОР-Т20"}})", "при рабочих условиях: было «стандартные»",
     nullptr, nullptr},
    {"T20WithAdditionalErrors", kVx7,
     R"({"device": {"family": "ВЕЛТОР-Т20"}, "conditions": "working",
         "additional_errors": {"ambient_from_c": -20, "ambient_to_c": 40}})",
     "дополнительные погрешности не учитываются", nullptr, nullptr},
    {"AdditionalErrorsAtWorkingConditions", kVx7,
     R"({"conditions": "working", "additional_errors": {"ambient_from_c": -20, "ambient_to_c": 40}})",
     "только при стандартных условиях: было «да», стало «нет»", nullptr, nullptr},
    {"MassFlowOfAir", kVx7, R"({"mass_flow": true})", "Массовый расход", nullptr, nullptr},
    {"MassFlowOfSteamAtWorkingConditions", kSteam, R"({"mass_flow": true, "conditions": "working"})",
     "Массовый расход задается при стандартных условиях", nullptr, nullptr},
    {"ExternalInputsAtWorkingConditions", kExternal, R"({"conditions": "working"})",
     "выполняется при стандартных условиях", nullptr, nullptr},
    {"ExternalInputsWithoutAdditionalErrors", kExternal, R"({"additional_errors": null})",
     "учитываются всегда: было «нет», стало «да»", nullptr, nullptr},
    {"ExternalInputsWithAnErrorOffItsList", kExternal, R"({"setting": 1.3})", nullptr, "не входит в перечень Флоукалк-СП",
     nullptr},
    {"MassBasisForMr135", kSonar,
     R"({"medium": "газ, Метод расчета ГСССД МР 135-07", "device": {"accuracy_group": "обычная"}, "setting": 500,
         "gas_composition": {"basis": "mass", "components_pct": {"CH4": 100}}})",
     nullptr, "Массовый процентный состав", nullptr},
    {"CompositionForADensityMethod", kVx7,
     R"({"medium": "Газ природный, Метод расчета ГОСТ30319.2-2015",
         "gas_density": {"density_kg_m3": 0.68, "nitrogen_pct": 15, "carbon_dioxide_pct": 15},
         "gas_composition": {"basis": "molar"}})",
     nullptr, "Состав газа (gas_composition) не применяется", nullptr},
    {"DensityForAir", kVx7, R"({"gas_density": {"density_kg_m3": 0.68, "nitrogen_pct": 1, "carbon_dioxide_pct": 1}})",
     nullptr, "(gas_density) не применяются", nullptr},
    {"SelectionAtWorkingConditions", kSelection, R"({"conditions": "working"})", "выполняется при стандартных условиях",
     nullptr, nullptr},
    // A tolerance saved after a nearest-fit run is offered there again, not applied to the first run.
    {"SelectionWithASavedTolerance", kSelection,
     R"({"selection": {"flows_at_pmin_m3h": [1, 40000], "flows_at_pmax_m3h": [1, 40000], "tolerance_pct": 50}})",
     nullptr, nullptr, nullptr},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

Json Fields(const Case& c) {
    std::string error;
    Json doc = *ParseJson(c.base, error);
    doc.merge_patch(*ParseJson(c.change, error));
    return doc;
}

// The lines of a text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

bool Contains(const std::string& text, const char* part) { return part && text.find(part) != std::string::npos; }

// What every caller makes of one file: the window's answer after opening it and pressing
// "Рассчитать", and whether `calc` and a batch row give the same. `refusal`, `note` and `in_results`
// are what the case expects besides (nullptr: not checked; a note not expected is checked absent).
void ExpectTheWindowsAnswer(const Json& fields, const char* refusal, const char* note, const char* in_results,
                            bool note_checked) {
    const TempFolder folder;
    const fs::path file = folder.path() / "case.veltor.json";
    ASSERT_TRUE(WriteFileSafely(file, JsonText(fields, 2)).ok());

    // The window: open, then press.
    cli::ScenarioSession window;
    std::string error;
    ASSERT_TRUE(window.ExecuteAll("opencalc = " + file.string() + "\n", error)) << error;
    std::vector<std::string> opening;
    for (const auto& e : window.prompter.Transcript())
        if (e.kind == "message") opening.push_back(e.text);
    const std::string opening_text = Joined(opening);
    const bool not_opened = Contains(opening_text, "не может быть открыт");

    const cli::ScenarioResult calc = cli::RunSavedCalculation(file, {});
    ASSERT_EQ(calc.status, 0) << calc.err;

    const RowRequest row = MakeRowRequest(fields, {}, TableRow{});
    ASSERT_TRUE(row.request) << row.refusal;
    RowComputer computer(',');
    const RowOutcome batch = computer.Compute(*row.request);

    if (refusal || not_opened) {
        // The window cannot hold a value: it does not open the file, and says why as the others do.
        if (refusal) {
            EXPECT_TRUE(Contains(opening_text, refusal)) << opening_text;
            EXPECT_TRUE(not_opened) << opening_text;
        }
        const std::string kNotOpened = "не может быть открыт. ";
        std::string why = opening_text.substr(opening_text.find(kNotOpened) + kNotOpened.size());
        why = why.substr(0, why.find('\n'));
        EXPECT_TRUE(Contains(calc.out, why.c_str())) << calc.out << "\n" << opening_text;
        EXPECT_EQ(batch.refusal, why);
        return;
    }
    if (note) {
        EXPECT_TRUE(Contains(opening_text, note)) << opening_text;
        EXPECT_TRUE(Contains(calc.out, note)) << calc.out;
    } else if (note_checked) {
        EXPECT_FALSE(Contains(opening_text, ", стало ")) << opening_text;
    }

    window.prompter.ClearTranscript();
    ASSERT_TRUE(window.ExecuteAll("click Button_Calculate\n", error)) << error;
    const std::string shown = cli::ScenarioText(window);
    // What `calc` prints besides the window's press is what the window said on opening the file.
    std::vector<std::string> printed;
    for (const std::string& line : Lines(calc.out)) {
        const bool said_on_opening = std::any_of(opening.begin(), opening.end(), [&](const std::string& t) {
            return line.ends_with("text=" + cli::Escaped(t));
        });
        if (!said_on_opening) printed.push_back(line);
    }
    EXPECT_EQ(Joined(printed), shown);
    if (in_results) {
        EXPECT_TRUE(Contains(shown, in_results)) << shown;
    }

    // The batch row states the window's result, or its refusal.
    const bool selection = fields["calculation_type"] == "select_device";
    const auto result = std::find_if(batch.results.begin(), batch.results.end(), [&](const auto& r) {
        return r.first == (selection ? "Подходящие приборы" : "Результат");
    });
    if (selection && batch.refusal.empty()) {
        ASSERT_NE(result, batch.results.end());
        ASSERT_GT(window.form.ResultChoice.lines.size(), 1u);
        for (std::size_t i = 1; i < window.form.ResultChoice.lines.size(); ++i) {
            const std::string& line = window.form.ResultChoice.lines[i];
            EXPECT_NE(result->second.text.find(line.substr(line.find_first_not_of(' '))), std::string::npos) << line;
        }
    } else if (selection) {
        // No device fits: the window asks for a nearest fit, which nobody agrees to in a batch.
        EXPECT_EQ(batch.refusal, "Не удалось подобрать прибор.");
        EXPECT_TRUE(Contains(shown, "попробовать найти ближайший")) << shown;
        EXPECT_TRUE(std::any_of(batch.messages.begin(), batch.messages.end(), [](const RowMessage& m) {
            return m.text.ends_with("по расходу? — Нет");
        }));
    } else if (batch.refusal.empty()) {
        ASSERT_NE(result, batch.results.end());
        for (const std::string& line : window.form.RichEdit_Results.lines) {
            if (line.find_first_not_of(' ') == std::string::npos || line == window.form.RichEdit_Results.lines.front())
                continue;
            EXPECT_NE(OneLine(result->second.text).find(OneLine(line)), std::string::npos)
                << line << " | " << result->second.text;
        }
    } else {
        // The refusal is one the window said, as one line.
        const auto& said = window.prompter.Transcript();
        EXPECT_TRUE(std::any_of(said.begin(), said.end(), [&](const auto& e) { return OneLine(e.text) == batch.refusal; }))
            << batch.refusal << "\n" << shown;
    }
}

class WindowAnswer : public ::testing::TestWithParam<Case> {};

TEST_P(WindowAnswer, EveryCallerGivesIt) {
    const Case& c = GetParam();
    SeparatorGuard comma(',');
    ExpectTheWindowsAnswer(Fields(c), c.refusal, c.note, c.in_results, true);
}

INSTANTIATE_TEST_SUITE_P(HandMadeFiles, WindowAnswer, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace veltor::test

namespace veltor::test {
namespace {

// Files over every family, execution, medium kind and calculation type, with the choices the
// window forces or hides set every way: each gets the window's answer from every caller.
TEST(WindowAnswer, GeneratedFilesGetIt) {
    SeparatorGuard comma(',');
    static constexpr const char* kTypes[] = {"range_check", "metrological", "external_inputs", "error_at_flow",
                                             "flow_at_error"};
    std::uint32_t seed = 12345;
    const auto pick = [&](std::size_t n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<std::size_t>((seed >> 8) % n);
    };
    for (int i = 0; i < 300; ++i) {
        Json doc = {{"format", "veltor-calculation"}, {"version", 1}};
        const char* type = kTypes[pick(std::size(kTypes))];
        doc["calculation_type"] = type;
        const int family = static_cast<int>(pick(kFullDeviceTypes.size()));
        const auto& mods = ModificationItems(family);
        const int mod = static_cast<int>(pick(mods.size()));
        const auto& sizes = DnItems(family, mod);
        const auto& media = MediumItems(family, mod);
        const std::string medium = media[pick(media.size())];
        Json device = {{"family", kFullDeviceTypes[static_cast<std::size_t>(family)]},
                       {"modification", mods[static_cast<std::size_t>(mod)]},
                       {"dn", sizes[pick(sizes.size())]},
                       {"accuracy_group", pick(2) ? "повышенная" : "обычная"},
                       {"fine_error_class", pick(2) == 1}};
        if (const std::size_t beams = pick(4)) device["beams"] = beams == 3 ? 4 : static_cast<int>(beams);
        if (const auto ranges = Dn50Ranges(family); !ranges.empty() && pick(3) == 0)
            device["measuring_range_m3h"] = ranges[pick(ranges.size())];
        if (IsOwnDnItem(device["dn"])) device["own_dn_mm"] = 300;
        doc["device"] = device;
        doc["medium"] = medium;
        doc["conditions"] = pick(2) ? "standard" : "working";
        doc["mass_flow"] = pick(3) == 0;
        const bool steam = medium == "Водяной пар";
        doc["pressure_mpa"] = steam ? 0.6 : 0.5;
        doc["pressure_to_mpa"] = steam ? 0.8 : 0.7;
        doc["temperature_c"] = steam ? 200 : 10;
        doc["temperature_to_c"] = steam ? 220 : 30;
        doc["setting"] = std::string(type) == "error_at_flow" ? 300.0 : std::string(type) == "external_inputs" ? 2.5 : 1.5;
        if (pick(2)) doc["additional_errors"] = {{"ambient_from_c", -10}, {"ambient_to_c", 40}};
        doc["show_speed"] = pick(3) == 0;
        doc["show_flow_ranges"] = pick(3) == 0;
        // A gas method's own data always (the window would ask for them), and now and then data of
        // the other kind, which only the method's own may be.
        const bool density = Contains(medium, "30319.2") || Contains(medium, "NX19");
        const bool composition = !density && (Contains(medium, "30319.3") || Contains(medium, "ГСССД") ||
                                              Contains(medium, "ВНИЦ"));
        if (density || pick(4) == 0)
            doc["gas_density"] = {{"density_kg_m3", 0.7}, {"nitrogen_pct", 1}, {"carbon_dioxide_pct", 1}};
        if (composition || pick(4) == 0)
            doc["gas_composition"] = {{"basis", pick(3) ? "molar" : "mass"}, {"components_pct", {{"CH4", 100}}}};
        SCOPED_TRACE(JsonText(doc, 0));
        ExpectTheWindowsAnswer(doc, nullptr, nullptr, nullptr, false);
        if (HasFatalFailure()) return;
    }
}

// The saved calculations the fuzz targets start from, as files of the window's own.
TEST(WindowAnswer, SeedFilesGetIt) {
    SeparatorGuard comma(',');
    int files = 0;
    for (const auto& entry : fs::directory_iterator(VELTOR_SEEDS_DIR)) {
        const FileContent content = ReadRegularFile(entry.path());
        ASSERT_TRUE(content.status.ok());
        std::string error;
        const auto doc = ParseJson(content.data, error);
        ASSERT_TRUE(doc) << error;
        SCOPED_TRACE(entry.path().filename().string());
        ExpectTheWindowsAnswer(*doc, nullptr, nullptr, nullptr, true);
        ++files;
    }
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace veltor::test

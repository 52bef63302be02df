#include "batch/batch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../calc/air_requests.h"
#include "../core/separator_guard.h"
#include "../core/temp_folder.h"
#include "../reports/package_reader.h"
#include "batch/batch_output.h"
#include "calc/saved_calculation.h"
#include "cli/commands.h"
#include "cli/scenario.h"
#include "core/number_text.h"

namespace veltor {
namespace {

namespace fs = std::filesystem;

const fs::path kExample = fs::path(VELTOR_EXAMPLES_DIR) / "batch.csv";

InputTable Example() {
    std::string error;
    auto table = ReadInputTable(kExample, error);
    EXPECT_TRUE(table) << error;
    return table.value_or(InputTable{});
}

// A results table read back by a CSV reader: one table, the header first.
struct ReadBack {
    InputTable results, messages;
    std::size_t refused = 0;
};

const std::string* Column(const ReadBack& r, std::size_t row, std::string_view name) {
    static const std::string kEmpty;
    if (row >= r.results.rows.size()) return &kEmpty;
    for (std::size_t c = 0; c < r.results.header.size(); ++c)
        if (r.results.header[c] == name) return c < r.results.rows[row].size() ? &r.results.rows[row][c] : &kEmpty;
    return nullptr;
}

// The batch of `input` as the command line and the window run it, into `output` (.csv or .xlsx);
// with a .csv the results and the messages are read back.
ReadBack RunFile(const fs::path& input, const fs::path& output, int jobs) {
    std::string error;
    const auto table = OpenTable(input, error);
    EXPECT_TRUE(table) << error;
    if (!table) return {};
    BatchProgress progress;
    const BatchFileRun run = RunBatchFile(*table, std::nullopt, output, OutputFormat{',', ';', true}, jobs, progress);
    EXPECT_TRUE(run.saved.ok()) << run.saved.message;
    EXPECT_EQ(progress.done.load(), run.rows);
    ReadBack back;
    back.refused = run.refused;
    if (!HasExtension(output, ".csv")) return back;
    auto results = ReadInputTable(output, error);
    EXPECT_TRUE(results) << error;
    auto messages = ReadInputTable(ResultsTable::MessagesPath(output), error);
    EXPECT_TRUE(messages) << error;
    if (!results || !messages || results->rows.empty()) {
        ADD_FAILURE() << "no results read back from " << output;
        return back;
    }
    back.results = std::move(*results);
    back.messages = std::move(*messages);
    return back;
}

ReadBack RunRows(int jobs) {
    static int n = 0;
    static const test::TempFolder dir;
    return RunFile(kExample, dir.path() / ("r" + std::to_string(++n) + ".csv"), jobs);
}

TEST(BatchRows, CellsOverTheBaseCalculation) {
    CalculationRequest base;
    base.type = ErrorAtFlowCalc;
    base.device_type = kVortex;
    base.modification = kVortexPps;
    base.dn_mm = 100;
    base.medium = kMediumGerg91;
    base.p_mpa = 0.5f;
    base.t_c = 20;
    base.setting = 500;
    const InputTable table{{"temperature_c", "setting", "mass_flow", "additional_errors.ambient_from_c"},
                           {{"-5,5", "", "", ""}, {"abc"}, {"", "", "maybe"}, {"", "", "", "1.5"}, {"1", "2", "да", "4", "5"}},
                           {2, 3, 4, 5, 6}};
    const auto rows = MakeRowRequests(table, base);
    ASSERT_TRUE(rows[0].request) << rows[0].refusal;
    EXPECT_EQ(rows[0].request->t_c, -5.5f);          // the cell
    EXPECT_EQ(rows[0].request->setting, 500.0f);     // the base, under an empty cell
    EXPECT_EQ(rows[0].request->dn_mm, 100);
    // A number the window has an edit for is taken as typed there: the checks refuse it in the
    // window's words.
    ASSERT_TRUE(rows[1].request) << rows[1].refusal;
    EXPECT_EQ(rows[1].request->EntryOf(InputField::kTemperature), Entry::kMalformed);
    EXPECT_EQ(rows[1].request->unread_text[static_cast<std::size_t>(InputField::kTemperature)], "abc");
    EXPECT_EQ(rows[2].refusal, "столбец mass_flow: \"maybe\" не true/false");
    ASSERT_TRUE(rows[3].request) << rows[3].refusal;
    EXPECT_EQ(rows[3].request->EntryOf(InputField::kAmbientFrom), Entry::kNotWhole);
    RowComputer computer(',');
    EXPECT_EQ(computer.Compute(*rows[1].request).refusal, "Некорректно указана температура газа!");
    // A cell beyond the header is no column of the table: a note beside it.
    ASSERT_TRUE(rows[4].request) << rows[4].refusal;
    EXPECT_EQ(rows[4].request->t_ambient_from_c, 4);
    // A value the saved format refuses is said in its words.
    const InputTable family{{"device.family"}, {{"ВЕЛТОР-Х"}}, {2}};
    EXPECT_EQ(MakeRowRequests(family, base)[0].refusal, "неизвестное значение \"ВЕЛТОР-Х\" поля \"family\"");
}

TEST(BatchRows, ColumnsNameFieldsOfTheSavedFormat) {
    EXPECT_EQ(UnknownColumns({"pressure_mpa", "device.dn", "selection.flows_at_pmax_m3h[1]",
                              "gas_composition.components_pct.CH4", " medium "}),
              std::vector<std::string>{});
    EXPECT_EQ(UnknownColumns({"pressure", "device", "gas_composition.components_pct.", "format"}),
              (std::vector<std::string>{"pressure", "device", "gas_composition.components_pct.", "format"}));
}

// The example has every kind of row: point and range types, two media, and three rows that are
// refused (a temperature below absolute zero, a gas without its data, a pressure that is no number).
TEST(Batch, OneAndFourThreadsWriteTheSameBytes) {
    const test::TempFolder dir;
    for (const char* ext : {".csv", ".xlsx"}) {
        RunFile(kExample, dir.path() / (std::string("1") + ext), 1);
        RunFile(kExample, dir.path() / (std::string("4") + ext), 4);
    }
    std::ifstream one(dir.path() / "1.csv"), four(dir.path() / "4.csv");
    std::stringstream a_csv, b_csv;
    a_csv << one.rdbuf();
    b_csv << four.rdbuf();
    EXPECT_FALSE(a_csv.str().empty());
    EXPECT_EQ(a_csv.str(), b_csv.str());
    const auto a = test::ReadPackage(dir.path() / "1.xlsx");
    const auto b = test::ReadPackage(dir.path() / "4.xlsx");
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/worksheets/sheet2.xml"}) {
        ASSERT_TRUE(a.count(part)) << part;
        EXPECT_EQ(a.at(part), b.at(part)) << part;
    }
    EXPECT_NE(a.at("xl/workbook.xml").find("name=\"Результаты\""), std::string::npos);
    EXPECT_NE(a.at("xl/workbook.xml").find("name=\"Сообщения\""), std::string::npos);
}

TEST(Batch, RefusedRowsSayWhyAndTheBatchGoesOn) {
    test::SeparatorGuard comma(',');
    const ReadBack r = RunRows(2);
    ASSERT_EQ(r.results.rows.size(), 9u);
    EXPECT_EQ(r.refused, 3u);
    const std::vector<std::string> refusals = {"Некорректно указана температура T!",
                                               "Нет данных газа для метода расчета: укажите столбцы gas_density.* или "
                                               "gas_composition.components_pct.*",
                                               "Некорректно указано давление P!"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(*Column(r, 6 + i, "Сообщение"), refusals[i]);
        EXPECT_EQ(*Column(r, 6 + i, "Qнаиб"), "") << "no results for a refused row";
    }
    // Every message with its line in the file (the header is line 1).
    bool found = false;
    for (const auto& m : r.messages.rows) found |= m.size() == 3 && m[0] == "10" && m[2] == refusals[2];
    EXPECT_TRUE(found);
    // The rows before and after a refused one are computed.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(*Column(r, i, "Сообщение"), "") << i;
    EXPECT_TRUE(CellNumber(*Column(r, 0, "Qнаиб")));
    EXPECT_EQ(*Column(r, 4, "Погрешность: Q наиб. Q, м3/ч, Tмин Pмин"), "3837");
}

// Each computed row gives what the command line gives for the same calculation saved to a file.
TEST(Batch, EveryRowEqualsTheSavedCalculationComputedAlone) {
    test::SeparatorGuard comma(',');
    const InputTable table = Example();
    const auto requests = MakeRowRequests(table, std::nullopt);
    const ReadBack r = RunRows(2);
    const test::TempFolder dir;
    int compared = 0;
    for (std::size_t i = 0; i < requests.size(); ++i) {
        if (!Column(r, i, "Сообщение")->empty()) continue;
        const fs::path file = dir.path() / ("row" + std::to_string(i) + ".veltor.json");
        ASSERT_TRUE(SaveCalculationFile(file, *requests[i].request).ok());
        cli::ScenarioOptions options;
        options.json = true;
        options.output_dir = dir.path();
        const cli::ScenarioResult alone = cli::RunSavedCalculation(file, options);
        ASSERT_EQ(alone.status, 0) << alone.err;
        std::string error;
        const auto doc = ParseJson(alone.out, error);
        ASSERT_TRUE(doc) << error;
        const Json& result = (*doc)["result"];
        const char* const names[] = {"Qпор", "Qнаим", "Qпер", "Qнаиб"};
        const char* const keys[] = {"q_por", "q_naim", "q_per", "q_naib"};
        for (std::size_t k = 0; k < 4; ++k) {
            // The row holds the flow as the window prints it: rounded to its significant digits
            // (three or more), so within half a unit of the third digit.
            ASSERT_TRUE(result["flows"].contains(keys[k])) << alone.out;
            const double q = result["flows"][keys[k]].get<double>();
            const std::string* v = Column(r, i, names[k]);
            ASSERT_TRUE(v && CellNumber(*v)) << i << " " << names[k];
            EXPECT_NEAR(*CellNumber(*v), q, 5e-3 * q) << i << " " << names[k];
        }
        const std::string type = table.rows[i][0];
        if (type == "error_at_flow") {
            EXPECT_NEAR(CellNumber(*Column(r, i, "Погрешность, %")).value_or(-1), result["error_pct"].get<double>(), 0.005);
        }
        ++compared;
    }
    EXPECT_EQ(compared, 6);
}

TEST(BatchCommand, WritesTheResultsAndRefusesUnknownColumnsBeforeAnyRow) {
    test::SeparatorGuard comma(',');
    const test::TempFolder dir;
    std::ofstream(dir.path() / "in.csv") << "pressure_mpa;Давление\n0,5;1\n";
    std::ostringstream out, err;
    const std::string in = (dir.path() / "in.csv").string();
    std::vector<std::string_view> args = {in};
    EXPECT_EQ(cli::RunBatchCommand(args, out, err), 2);
    EXPECT_NE(err.str().find("unknown column 'Давление'"), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(dir.path() / "in-results.xlsx"));

    const std::string example = kExample.string();
    const std::string output = (dir.path() / "r.csv").string();
    args = {example, "-o", output, "--jobs", "2", "--decimal-separator", ","};
    out.str("");
    err.str("");
    ASSERT_EQ(cli::RunBatchCommand(args, out, err), 0) << err.str();
    EXPECT_EQ(out.str().rfind("9 расчетов, 3 с ошибками, ", 0), 0u) << out.str();
    EXPECT_NE(out.str().find("written: " + output + "\n"), std::string::npos);
    EXPECT_TRUE(fs::exists(output));

    for (const std::vector<std::string_view>& bad :
         {std::vector<std::string_view>{}, {example, "--jobs", "0"}, {example, "--base", in}, {"missing.csv"}}) {
        err.str("");
        EXPECT_EQ(cli::RunBatchCommand(bad, out, err), 2) << (bad.empty() ? "" : bad.back());
        EXPECT_FALSE(err.str().empty());
    }
}

TEST(BatchBudget, ARowGivesAColumnPerComponentOfItsError) {
    // ВЕЛТОР-Сонар "Полнопроходная" DN150, four beams, fine group (0.65 % above Qпер), air at
    // 0.5 MPa and 20 °C at 1500 m3/h; ambient −10..30 °C: δd 0.1, A = 30·0.015 = 0.45,
    // B = 30·0.006 = 0.18; sqrt(0.65² + 0.14² + 0.1² + 0.45² + 0.18²) = 0.8289 %.
    CalculationRequest r;
    r.type = ErrorAtFlowCalc;
    r.device_type = kSonar;
    r.modification = kSonarFullBore;
    r.medium = kMediumAir;
    r.dn_mm = 150;
    r.beams = 4;
    r.accuracy_group = AccuracyGroup::kHigher;
    r.p_mpa = 0.5f;
    r.t_c = 20.0f;
    r.setting = 1500.0f;
    r.additional_errors = true;
    r.t_ambient_from_c = -10;
    r.t_ambient_to_c = 30;
    RowComputer computer(',');
    const RowOutcome outcome = computer.Compute(r);
    ASSERT_TRUE(outcome.refusal.empty()) << outcome.refusal;
    const auto column = [&](std::string_view name) -> ResultValue {
        for (const auto& [key, value] : outcome.results)
            if (key == name) return value;
        return {std::nullopt, "(нет столбца)"};
    };
    EXPECT_EQ(column("Погрешность прибора при расходе, %").text, "0,65");
    EXPECT_EQ(column("Постоянная составляющая, %").text, "0,14");
    EXPECT_EQ(column("Составляющая δd, %").text, "0,1");
    EXPECT_EQ(column("Составляющая A, %").text, "0,45");
    EXPECT_EQ(column("Составляющая B, %").text, "0,18");
    EXPECT_EQ(column("Добавка 0,1 %").text, "нет");
    EXPECT_EQ(column("Суммарная погрешность, %").text, "0,83");
    EXPECT_NEAR(column("Суммарная погрешность, %").number.value_or(0), 0.8289, 0.005);
    // The error column is the error the row states, with its additional errors; the device's own
    // stands beside it.
    EXPECT_EQ(column("Погрешность, %").text, "0,83");
    EXPECT_EQ(column("Основная погрешность, %").text, "0,65");
    EXPECT_NE(column("Результат").text.find("0,83 %"), std::string::npos) << column("Результат").text;
}

TEST(BatchRows, AFlowAtErrorRowGivesTheFlowsItsErrorHoldsOver) {
    // ВЕЛТОР-ВХ7 "ППС" DN100, air at 0.5 MPa: Qпор 25.1, Qпер 100, Qнаиб 1700 m3/h (the DN's
    // range); the curve δ = 2.0·25.1/Q + 0.5 gives 1.5 % from Q = 2.0·25.1/(1.5 − 0.5) = 50.2 m3/h.
    CalculationRequest r;
    r.type = FlowAtErrorCalc;
    r.device_type = kVortex;
    r.modification = kVortexPps;
    r.medium = kMediumAir;
    r.dn_mm = 100;
    r.p_mpa = 0.5f;
    r.t_c = 20.0f;
    r.setting = 1.5f;
    RowComputer computer(',');
    const RowOutcome outcome = computer.Compute(r);
    ASSERT_TRUE(outcome.refusal.empty()) << outcome.refusal;
    std::optional<double> from, to;
    for (const auto& [key, value] : outcome.results) {
        if (key == "Q от") from = value.number;
        if (key == "Q до") to = value.number;
    }
    ASSERT_TRUE(from && to);
    EXPECT_NEAR(*from, 50.2, 0.01);
    EXPECT_GT(*to, *from);
}

TEST(BatchBudget, ASelectionRowTakesTheRequiredErrorApartForItsBestDevice) {
    // Air, 0.3 ... 0.6 MPa, 10 ... 30 °C, 1.2 % with the additional errors over ambient 10 ... 30 °C
    // (A = 10·0.015 = 0.15): the basic error left is sqrt(1.1² − 0.14² − 0.15²) = 1.0807 % for
    // ВЕЛТОР-ВХ7, sqrt(1.1² − 0.14² − 0.15² − 0.06²) = 1.0790 % for the ВЕЛТОР-Сонар from DN200
    // (B = 10·0.006), both printed 1,08.
    CalculationRequest r = test::AirSelection();
    r.additional_errors = true;
    r.t_ambient_from_c = 10;
    r.t_ambient_to_c = 30;
    RowComputer computer(',');
    const RowOutcome outcome = computer.Compute(r);
    ASSERT_TRUE(outcome.refusal.empty()) << outcome.refusal;
    const auto column = [&](std::string_view name) -> std::string {
        for (const auto& [key, value] : outcome.results)
            if (key == name) return value.text;
        return "(нет столбца)";
    };
    EXPECT_NE(column("Подходящие приборы").find(column("Лучший прибор")), std::string::npos);
    EXPECT_EQ(column("Требуемая погрешность, %"), "1,2");
    EXPECT_EQ(column("Составляющая A, %"), "0,15");
    EXPECT_EQ(column("Добавка 0,1 %"), "да");
    EXPECT_EQ(column("Основная погрешность прибора, %"), "1,08");
}

TEST(BatchPressureKind, ARowTakesTheKindAndTheAtmosphereAndAnUnknownKindRefusesIt) {
    const Json base = SavedCalculationJson(NewCalculation());
    const std::vector<std::string> header{"pressure_kind", "atmospheric_pressure_mpa", "pressure_mpa"};
    const RowRequest gauge = MakeRowRequest(base, header, std::vector<std::string>{"gauge", "0,0987", "0,4"});
    ASSERT_TRUE(gauge.request) << gauge.refusal;
    EXPECT_TRUE(gauge.request->gauge_pressure);
    EXPECT_FLOAT_EQ(gauge.request->atmospheric_mpa, 0.0987f);
    EXPECT_FLOAT_EQ(gauge.request->p_mpa, 0.4f);
    const RowRequest plain = MakeRowRequest(base, {"pressure_mpa"}, std::vector<std::string>{"0,4"});
    ASSERT_TRUE(plain.request);
    EXPECT_FALSE(plain.request->gauge_pressure);
    const RowRequest unknown = MakeRowRequest(base, header, std::vector<std::string>{"манометрическое", "0,1", "0,4"});
    EXPECT_FALSE(unknown.request);
    EXPECT_NE(unknown.refusal.find("pressure_kind"), std::string::npos) << unknown.refusal;
}

}  // namespace
}  // namespace veltor

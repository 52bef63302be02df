// A batch of "Расчет погрешности" rows from a file into a file, as the command line runs it: 10⁴, 10⁵
// and 10⁶ rows of CSV in and out, and of a workbook in and out. The peak resident memory of the
// process (getrusage) is reported with each run: it must stay flat in the number of rows.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <xlsxwriter.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "batch/batch_output.h"
#include "core/number_text.h"

namespace {

using namespace veltor;
namespace fs = std::filesystem;

// Nine columns, in the order Row fills its cells; both writers loop over exactly nine, so a new
// column needs a cell in Row and a new bound in both loops.
const char* const kHeader[] = {"calculation_type", "device.family", "device.modification", "device.dn",
                               "medium", "conditions", "pressure_mpa", "temperature_c", "setting"};
const char* const kDn[] = {"80", "100", "150"};
const char* const kP[] = {"0,3", "0,5", "1,2"};
const char* const kT[] = {"5", "20", "-10"};

// The diameter repeats every 3 rows, the pressure every 9, the temperature every 27 and the
// setting every 400; e.g. i = 13 gives "100", kP[1] "0,5", kT[1] "20" and setting 213.
std::vector<std::string> Row(std::size_t i) {
    return {"error_at_flow", "ВЕЛТОР-ВХ7", "Полнопроходной - ППС", kDn[i % 3], "Воздух", "standard",
            kP[(i / 3) % 3], kT[(i / 9) % 3], std::to_string(200 + i % 400)};
}

// An existing file for this row count and kind is reused as it is, so a change to Row or kHeader
// needs the old files deleted.
fs::path Input(std::size_t rows, bool workbook) {
    const fs::path dir = fs::temp_directory_path() / "veltor-batch-bench";
    fs::create_directories(dir);
    const fs::path path = dir / ("in-" + std::to_string(rows) + (workbook ? ".xlsx" : ".csv"));
    if (fs::exists(path)) return path;
    if (!workbook) {
        std::ofstream out(path);
        for (std::size_t c = 0; c < 9; ++c) out << (c ? ";" : "") << kHeader[c];
        out << "\n";
        for (std::size_t i = 0; i < rows; ++i) {
            const auto row = Row(i);
            for (std::size_t c = 0; c < row.size(); ++c) out << (c ? ";" : "") << row[c];
            out << "\n";
        }
        return path;
    }
    lxw_workbook_options options{};
    // In constant-memory mode libxlsxwriter writes each row out as it goes, so rows must come in
    // increasing order, as the loop writes them.
    options.constant_memory = LXW_TRUE;
    lxw_workbook* wb = workbook_new_opt(path.c_str(), &options);
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    for (lxw_col_t c = 0; c < 9; ++c) worksheet_write_string(ws, 0, c, kHeader[c], nullptr);
    for (std::size_t i = 0; i < rows; ++i) {
        const auto row = Row(i);
        for (lxw_col_t c = 0; c < 9; ++c)
            worksheet_write_string(ws, static_cast<lxw_row_t>(i + 1), c, row[c].c_str(), nullptr);
    }
    workbook_close(wb);
    return path;
}

void BatchFile(benchmark::State& state, bool workbook) {
    SetDecimalSeparator(',');
    const auto rows = static_cast<std::size_t>(state.range(0));
    const fs::path in = Input(rows, workbook);
    const fs::path out = in.parent_path() / (workbook ? "out.xlsx" : "out.csv");
    for (auto _ : state) {
        std::string error;
        auto table = OpenTable(in, error);
        if (!table) {
            state.SkipWithError(error.c_str());
            return;
        }
        BatchProgress progress;
        const BatchFileRun run = RunBatchFile(*table, std::nullopt, out, FormatFor(*table, ',', ','), 2, progress);
        // A short read, any refused row or a failed save marks the run as an error.
        if (!run.saved.ok() || run.rows != rows || run.refused != 0) state.SkipWithError("the batch did not compute every row");
    }
    // ru_maxrss is the peak of the whole process, in kilobytes on Linux; the runs go from the
    // smallest row count up, so each reading is the largest so far.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(rows) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}

// Multiplier 10 gives 10⁴, 10⁵ and 10⁶ rows with one iteration each, timed in real time because
// the batch runs on two threads.
BENCHMARK_CAPTURE(BatchFile, csv, false)->Name("BM_BatchFile/csv")->RangeMultiplier(10)->Range(10000, 1000000)
    ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(BatchFile, xlsx, true)->Name("BM_BatchFile/xlsx")->RangeMultiplier(10)->Range(10000, 1000000)
    ->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

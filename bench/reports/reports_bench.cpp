// Each report written whole, from the press of "Рассчитать" with "Сформировать отчет" ticked to its
// files on disk: the calculation, the documents built, written and the number advanced.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli/scenario.h"
#include "core/number_text.h"

namespace {

using namespace veltor;
namespace fs = std::filesystem;

// The measuring point of the data-and-chart report as the window's "name = value" field lines, its
// decimals written with the comma that WriteReport sets.
const char* const kPoint =
    "ComboBox_DeviceType = ВЕЛТОР-ВХ7\nComboBox_DeviceModification = Полнопроходной - ППС\n"
    "ComboBox_Environment = Воздух\nComboBox_Dy = 100\nEdit_Pabs = 0,5\nEdit_T = 20\n";

// The fields are set and the report box ticked once, outside the timing; each iteration then times
// only the click. The program file points into a fresh temporary folder, which is removed with
// everything in it after the loop.
void WriteReport(benchmark::State& state, const std::string& setup) {
    SetDecimalSeparator(',');
    std::string folder_template = (fs::temp_directory_path() / "reports-bench-XXXXXX").string();
    const fs::path folder = mkdtemp(folder_template.data());
    cli::ScenarioSession session;
    session.form.program_file = folder / "veltor";
    std::string error;
    if (!session.ExecuteAll(setup + "CheckBox_Report = 1\n", error)) state.SkipWithError(error.c_str());
    for (auto _ : state) {
        // Each iteration runs the calculation and writes the report anew.
        if (!session.ExecuteAll("click Button_Calculate\n", error)) state.SkipWithError(error.c_str());
        // The prompter's transcript is cleared so that it does not grow from one iteration to the
        // next.
        session.prompter.ClearTranscript();
    }
    fs::remove_all(folder);
}

// The data-and-chart report: about a thousand rows of uncertainty against flow, the chart twice.
void BM_DataAndChartReport(benchmark::State& state) {
    // An error calculation at one point with the setting 500.
    WriteReport(state, std::string("ComboBox_CalculationType = Расчет погрешности\n") + kPoint + "Edit_Setting = 500\n");
}

// A metrological calculation over pressures from 0,3 to 0,6 and temperatures from 10 to 30, for
// the error-table report.
void BM_ErrorTableReport(benchmark::State& state) {
    WriteReport(state, std::string("ComboBox_CalculationType = Метрологический расчет\n") +
                           "ComboBox_DeviceType = ВЕЛТОР-ВХ7\nComboBox_DeviceModification = Полнопроходной - ППС\n"
                           "ComboBox_Environment = Воздух\nComboBox_Dy = 100\nEdit_Pabs = 0,3\nEdit_Pabs_do = 0,6\n"
                           "Edit_T = 10\nEdit_T_do = 30\nEdit_Setting = 1,5\n");
}

// A device selection with ranges of pressure and temperature and limits for the flows at the
// minimum and maximum pressure, with no device fields given.
void BM_SelectionReport(benchmark::State& state) {
    WriteReport(state, "ComboBox_Environment = воздух\nApplicationType = 0\nEdit_Pabs = 0,3\nEdit_Pabs_do = 0,6\n"
                       "Edit_T = 10\nEdit_T_do = 30\nEdit_Setting = 1,2\nEditPminOt = 100\nEditPminDo = 1000\n"
                       "EditPmaxOt = 150\nEditPmaxDo = 2000\n");
}

// Each whole report is timed in milliseconds per click.
BENCHMARK(BM_DataAndChartReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ErrorTableReport)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectionReport)->Unit(benchmark::kMillisecond);

}  // namespace

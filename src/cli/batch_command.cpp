// veltor-calc batch: a table of calculations in, a table of results out, on every core.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <thread>

#include <CLI/CLI.hpp>

#include "batch/batch.h"
#include "batch/batch_output.h"
#include "calc/saved_calculation.h"
#include "cli/commands.h"
#include "cli/output_text.h"
#include "core/number_text.h"

namespace veltor::cli {
namespace {

// "[######......] 512/1000  830 расч./с  ост. 1 с" on one line of the terminal.
void DrawProgress(std::ostream& err, std::size_t done, std::size_t total, double seconds) {
    constexpr int kWidth = 30;
    const int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    const double left = rate > 0 ? static_cast<double>(total - done) / rate : 0;
    char line[160];
    std::snprintf(line, sizeof line, "\r[%s%s] %zu/%zu  %.0f расч./с  ост. %.0f с ", std::string(filled, '#').c_str(),
                  std::string(kWidth - filled, '.').c_str(), done, total, rate, left);
    err << line << std::flush;
}

}  // namespace

int RunBatchCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    const auto app = CommandLine(kBatchCommand);
    std::string input, output, base_file;
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    char separator = LocaleSeparator();
    app->add_option("INPUT", input,
                    "Table of calculations, one a row: CSV or .xlsx (its first sheet), the columns\n"
                    "named after the fields of the saved calculation (see the README)")
        ->type_name("")
        ->required();
    app->add_option("-o,--output", output, "Results, .xlsx or .csv (default: INPUT-results.xlsx)")->type_name("FILE");
    app->add_option("--base", base_file, "Saved calculation whose inputs fill the columns and cells left out")
        ->type_name("FILE");
    app->add_option_function<std::string>(
           "-j,--jobs", [&jobs](const std::string& text) { jobs = static_cast<int>(*ParseNumber(text)); },
           "Threads, 1..256 (default: every core)")
        ->type_name("N")
        ->check(ValueCheck([](const std::string& text) {
            const auto n = ParseNumber(text);
            return n && *n >= 1 && *n <= 256 && *n == static_cast<int>(*n)
                       ? std::string()
                       : "'" + text + "' is not a whole number from 1 to 256";
        }));
    AddDecimalSeparatorOption(*app, separator, "the system locale's");
    if (const auto status = ParseArguments(*app, args, out, err)) return *status;
    SetDecimalSeparator(separator);
    const std::filesystem::path input_path(input);
    if (output.empty()) output = (input_path.parent_path() / input_path.stem()).string() + "-results.xlsx";

    std::string error;
    const auto table = ReadInputTable(input_path, error);
    if (!table) {
        err << "veltor-calc batch: cannot read '" << EscapeControls(input) << "': " << error << "\n";
        return 2;
    }
    if (const auto unknown = UnknownColumns(table->header); !unknown.empty()) {
        err << "veltor-calc batch: " << EscapeControls(input) << ": unknown column";
        for (std::size_t i = 0; i < unknown.size(); ++i) err << (i ? ", '" : " '") << EscapeControls(unknown[i]) << "'";
        err << " (the header names fields of the saved calculation format, see the README)\n";
        return 2;
    }
    std::optional<CalculationRequest> base;
    if (!base_file.empty()) {
        SavedCalculationError why;
        base = OpenSavedCalculation(base_file, why);
        if (!base) {
            err << "veltor-calc batch: --base '" << EscapeControls(base_file) << "': " << why.message << "\n";
            return 2;
        }
    }

    const auto started = std::chrono::steady_clock::now();
    const std::vector<RowRequest> requests = MakeRowRequests(*table, base);
    BatchProgress progress;
    std::vector<std::optional<RowOutcome>> outcomes;
    std::thread runner([&] { outcomes = RunBatch(requests, jobs, separator, progress); });
    const bool terminal = isatty(STDERR_FILENO) == 1;
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
    while (progress.done.load() < requests.size()) {
        if (terminal) DrawProgress(err, progress.done.load(), requests.size(), elapsed());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    runner.join();
    if (terminal) {
        DrawProgress(err, requests.size(), requests.size(), elapsed());
        err << "\n";
    }
    const BatchResults results = CollectResults(*table, outcomes);
    const FileStatus saved = SaveResults(output, results, separator);
    if (!saved.ok()) {
        err << "veltor-calc batch: cannot write '" << EscapeControls(output) << "': " << FileErrorText(saved.error) << "\n";
        return 1;
    }
    out << BatchSummary(requests.size(), results.refused, elapsed(), separator) << "\n";
    out << "written: " << EscapeControls(output) << "\n";
    return 0;
}

}  // namespace veltor::cli

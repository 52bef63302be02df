// veltor-calc batch: a table of calculations in, a table of results out, on every core.
#include <unistd.h>

#include <algorithm>
#include <atomic>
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
#include "core/text.h"
#include "calc/saved_calculation.h"
#include "cli/commands.h"
#include "cli/output_text.h"
#include "core/number_text.h"

namespace veltor::cli {
namespace {

// "[######......] 512  830 расч./с  ост. 1 с" on one line of the terminal; the bar and the time
// left follow the part of the input read, as the number of rows is known only at its end.
void DrawProgress(std::ostream& err, std::size_t done, double read, double seconds) {
    // The bar is 30 characters wide, and only its filled part moves: `read` is the share of the
    // input consumed so far, from 0 to 1.
    constexpr int kWidth = 30;
    // The filled length is clamped to 0..30, so a `read` just above 1 cannot overrun the bar. For
    // example, `read` 0.4 gives 12 '#' followed by 18 '.'.
    const int filled = std::clamp(static_cast<int>(kWidth * read), 0, kWidth);
    // Before any time has passed the rate shows as 0 rather than dividing by zero.
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
    // The time left projects the elapsed time over the unread share. For example, 20 s spent at
    // `read` 0.25 gives 20 × 0.75 / 0.25 = 60 s.
    const double left = read > 0 ? seconds * (1 - read) / read : 0;
    char line[160];
    // The leading carriage return sends the cursor back to the line's start, so each draw
    // overwrites the one before.
    std::snprintf(line, sizeof line, "\r[%s%s] %zu  %.0f расч./с  ост. %.0f с ", std::string(filled, '#').c_str(),
                  std::string(kWidth - filled, '.').c_str(), done, rate, left);
    // The explicit flush is needed because the line ends without a newline.
    err << line << std::flush;
}

}  // namespace

int RunBatchCommand(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
    const auto app = CommandLine(kBatchCommand);
    std::string input, output, base_file;
    bool messages_csv = false;
    // hardware_concurrency may report 0, so at least one thread is used.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    char separator = LocaleSeparator();
    app->add_option("INPUT", input,
                    "Table of calculations, one a row: CSV or .xlsx (its first sheet), the columns\n"
                    "named after the fields of the saved calculation (see the README)")
        ->type_name("")
        ->required();
    CLI::Option* output_option =
        app->add_option("-o,--output", output, "Results, .xlsx or .csv (default: INPUT-results.xlsx)")->type_name("FILE");
    app->add_option("--base", base_file, "Saved calculation whose inputs fill the columns and cells left out")
        ->type_name("FILE");
    app->add_flag("--messages-csv", messages_csv,
                  "With a .csv output, also write every message of every row to OUTPUT-messages.csv");
    // The check below accepts only a whole number from 1 to 256, so this callback can dereference
    // the parsed value.
    app->add_option_function<std::string>(
           "-j,--jobs", [&jobs](const std::string& text) { jobs = static_cast<int>(*ParseNumber(text)); },
           "Threads, 1..256 (default: every core)")
        ->type_name("N")
        ->check(ValueCheck([](const std::string& text) {
            const auto n = ParseNumber(text);
            // Comparing with the integer cast refuses fractions such as "2.5".
            return n && *n >= 1 && *n <= 256 && *n == static_cast<int>(*n)
                       ? std::string()
                       : "'" + text + "' is not a whole number from 1 to 256";
        }));
    CLI::Option* separator_option =
        AddDecimalSeparatorOption(*app, separator, "the input CSV's (\",\" with \";\" fields), else the system locale's");
    // A returned status ends the command with that code before anything is read.
    if (const auto status = ParseArguments(*app, args, out, err)) return *status;
    // The separator is set before the table is opened, so the input's numbers are read with it.
    SetDecimalSeparator(separator);
    const std::filesystem::path input_path(input);
    // A default is supplied only when -o is absent; a -o given with an empty name is refused.
    if (output_option->count() > 0 && output.empty()) {
        err << "veltor-calc batch: --output: the file name is empty\n";
        return 2;
    }
    // For example, input "data/runs.csv" gives "data/runs-results.xlsx".
    if (output.empty()) output = (input_path.parent_path() / input_path.stem()).string() + "-results.xlsx";

    std::string error;
    const auto table = OpenTable(input_path, error);
    if (!table) {
        err << "veltor-calc batch: cannot read '" << EscapeControls(input) << "': " << error << "\n";
        return 2;
    }
    // Any header name outside the saved-calculation fields refuses the whole run before anything
    // is computed.
    if (const auto unknown = UnknownColumns(table->Header()); !unknown.empty()) {
        err << "veltor-calc batch: " << EscapeControls(input) << ": unknown column";
        for (std::size_t i = 0; i < unknown.size(); ++i)
            err << (i ? ", '" : " '") << EscapeControls(Excerpt(unknown[i])) << "'";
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
    // The output is checked before the run starts, so a long run does not end on a file it cannot
    // write. Problems with writing exit with 1, problems with input or usage with 2.
    if (const std::string problem = OutputProblem(output); !problem.empty()) {
        err << "veltor-calc batch: cannot write '" << EscapeControls(output) << "': " << problem << "\n";
        return 1;
    }
    // The separator is forced on the format only when the option was given; otherwise the table's
    // own format decides.
    OutputFormat format = FormatFor(*table, separator_option->count() > 0 ? std::optional<char>(separator) : std::nullopt,
                                    separator);
    format.messages_csv = messages_csv;

    const auto started = std::chrono::steady_clock::now();
    BatchProgress progress;
    BatchFileRun run;
    std::atomic<bool> finished{false};
    // The batch runs on its own thread while this one polls every 100 ms. `run` is read only after
    // `join`, and `progress` is read through its atomics.
    std::thread runner([&] {
        run = RunBatchFile(*table, base, output, format, jobs, progress);
        finished.store(true);
    });
    // Progress is drawn only when stderr is a terminal, so redirected output stays free of
    // carriage returns.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); };
    while (!finished.load()) {
        if (terminal) DrawProgress(err, progress.done.load(), progress.read.load(), elapsed());
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    runner.join();
    if (terminal) {
        // A last draw at read 1.0 shows the bar full.
        DrawProgress(err, progress.done.load(), 1.0, elapsed());
        err << "\n";
    }
    // An input error found during the run outranks a failed save: no results are written and the
    // exit code is 2.
    if (!run.input_error.empty()) {
        err << "veltor-calc batch: cannot read '" << EscapeControls(input) << "': " << run.input_error
            << " (no results written)\n";
        return 2;
    }
    // Values in columns without a header only produce a warning and do not change the exit code.
    if (!table->IgnoredColumns().empty())
        err << "veltor-calc batch: warning: values in columns without a header ignored: " << IgnoredColumnsText(*table)
            << "\n";
    if (!run.saved.ok()) {
        err << "veltor-calc batch: cannot write '" << EscapeControls(output) << "': " << SaveFailureText(run.saved)
            << "\n";
        return 1;
    }
    out << BatchSummary(run.rows, run.refused, elapsed(), format.decimal) << "\n";
    out << "written: " << EscapeControls(output) << "\n";
    // The messages file is reported only for a .csv output, the only case in which it is written.
    if (format.messages_csv && HasExtension(output, ".csv"))
        out << "written: " << EscapeControls(ResultsTable::MessagesPath(output).string()) << "\n";
    return 0;
}

}  // namespace veltor::cli

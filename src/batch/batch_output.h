// Writing a batch's results and messages as a workbook or CSV, row by row through a spill file.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "batch/batch.h"
#include "core/safe_file.h"

namespace veltor {

// How the results are written: the decimal separator of the numbers and, for CSV, the field
// separator; `messages_csv` asks for the list of messages in a CSV of its own beside a CSV output.
struct OutputFormat {
    char decimal = ',';
    char delimiter = ';';
    bool messages_csv = false;
};

// The output follows the input's separators: a CSV read with ";" is written with ";" and decimal
// commas, one read with "," with "," and decimal points, so that it goes back into the same program.
// A separator the user chose explicitly, and a workbook's input, give ";" for "," and "," for ".".
OutputFormat FormatFor(const TableReader& input, std::optional<char> chosen_decimal, char default_decimal);

// The results of a batch, collected row by row in a temporary file of their own (so that memory
// does not grow with the rows) and written when the batch is done: the result columns are known
// only then. The table holds the input columns, "Сообщение" (each row's messages, joined), then
// every result column any row gave, in the order they first appeared; the messages of every row
// with its number in the input file go to the sheet "Сообщения" of a workbook, or to
// "<name>-messages.csv" beside a CSV when asked for.
class ResultsTable {
public:
    // The rows are kept in `folder` (the output's, so that a big batch does not fill the temporary
    // folder, often in memory), in the system's temporary folder when it is empty.
    explicit ResultsTable(std::vector<std::string> input_columns, const std::filesystem::path& folder = {});
    ~ResultsTable();
    ResultsTable(const ResultsTable&) = delete;
    ResultsTable& operator=(const ResultsTable&) = delete;

    void Add(const TableRow& row, const RowOutcome& outcome);
    std::size_t Rows() const { return rows_; }
    std::size_t Refused() const { return refused_; }

    // By the extension of `path`: ".csv" CSV, anything else a workbook. Each file through a
    // temporary file and a rename. A value a workbook cannot hold is a message on its row; a table
    // it cannot hold at all (too many rows or columns) is not written, with the reason.
    FileStatus Save(const std::filesystem::path& path, const OutputFormat& format);

    // The CSV beside a CSV output that holds the messages: "results.csv" → "results-messages.csv".
    static std::filesystem::path MessagesPath(const std::filesystem::path& output);

private:
    struct Spill;
    FileStatus SaveCsv(const std::filesystem::path& path, const OutputFormat& format);
    FileStatus SaveMessagesCsv(const std::filesystem::path& path, const OutputFormat& format);
    FileStatus SaveWorkbook(const std::filesystem::path& path);

    std::vector<std::string> columns_;
    std::size_t inputs_ = 0;
    // The column of each result by its name (a row looks up every result it has).
    std::unordered_map<std::string, std::uint32_t> result_columns_;
    std::vector<std::size_t> widths_;   // characters of the longest value of each column
    std::unique_ptr<Spill> spill_;
    std::size_t rows_ = 0, refused_ = 0, messages_ = 0;
};

// What a batch from a file into a file did.
struct BatchFileRun {
    std::size_t rows = 0, refused = 0;
    bool cancelled = false;
    std::string input_error;   // the input was damaged past its header: nothing is written
    FileStatus saved;
};

// The whole batch of the command line and the window: every row of `reader` over `base`, the
// results saved to `output` (nothing written when cancelled or when the input is damaged). A hidden
// temporary file that a killed batch left beside `output` is removed first.
BatchFileRun RunBatchFile(TableReader& reader, const std::optional<CalculationRequest>& base,
                          const std::filesystem::path& output, const OutputFormat& format, int jobs,
                          BatchProgress& progress);

// Why `output` cannot take the results, in the words of a message ("ссылка на несуществующий файл"),
// empty when nothing is seen to be wrong before writing.
std::string OutputProblem(const std::filesystem::path& output);

// Why the results were not written: the writer's own reason where it gave one, else the system's
// as the program's messages word it.
std::string SaveFailureText(const FileStatus& saved);
// The columns without a header whose values were ignored, "F, H".
std::string IgnoredColumnsText(const TableReader& table);

// "1000 расчетов, 3 с ошибками, 2,4 с".
std::string BatchSummary(std::size_t rows, std::size_t refused, double seconds, char decimal_separator);

}  // namespace veltor

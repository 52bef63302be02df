// Tables of calculations: a row's request from its cells, its evaluation and its result columns, on several threads.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "batch/input_table.h"
#include "calc/request.h"
#include "core/json.h"
#include "medium/calc_context.h"

namespace veltor {

// A batch column names a field of the saved-calculation format by its path: "pressure_mpa",
// "device.family", "selection.flows_at_pmin_m3h[0]", "gas_composition.components_pct.CH4".
enum class ColumnKind { kText, kNumber, kWhole, kFlag };
std::optional<ColumnKind> InputColumnKind(std::string_view name);
// The columns of `header` that name no field, in order; a batch with any of them does not run.
std::vector<std::string> UnknownColumns(const std::vector<std::string>& header);
// A cell's number, written with either decimal separator (a cell holds one number, never a grouped
// one); nullopt for anything else.
std::optional<double> CellNumber(std::string text);

// One row of the batch made a request: its cells over the fields of the base calculation. A cell
// that does not read as its field's kind, or a request that the saved format refuses, gives the
// reason instead ("столбец pressure_mpa: \"abc\" не число").
struct RowRequest {
    std::optional<CalculationRequest> request;
    std::string refusal;
};
// A cell the reader could not read refuses its row; a date or time cell in a numeric column too
// ("столбец pressure_mpa: ячейка C5 содержит дату, а не число"). Values in messages are cut to 80
// characters.
RowRequest MakeRowRequest(const Json& base, const std::vector<std::string>& header, const TableRow& row);
RowRequest MakeRowRequest(const Json& base, const std::vector<std::string>& header, const std::vector<std::string>& cells);
// Every row of the table over the base calculation (a saved calculation's fields; the defaults of a
// new calculation when there is none).
std::vector<RowRequest> MakeRowRequests(const InputTable& table, const std::optional<CalculationRequest>& base);

// A value of the results: a number (with the text the window prints for it) or a text.
struct ResultValue {
    std::optional<double> number;
    std::string text;
    friend bool operator==(const ResultValue&, const ResultValue&) = default;
};

struct RowMessage {
    std::string caption;
    std::string text;
    friend bool operator==(const RowMessage&, const RowMessage&) = default;
};

// What one row gave: the refusal ("" when the calculation ran to its end), every message it raised,
// and its results by column name, in the order they are listed.
struct RowOutcome {
    std::string refusal;
    std::vector<RowMessage> messages;
    std::vector<std::pair<std::string, ResultValue>> results;
    friend bool operator==(const RowOutcome&, const RowOutcome&) = default;
};

// Rows computed on one thread by the calculation every caller uses: no report is written, a
// question is answered "Нет", and a gas method without its gas data in the row is refused instead of
// asking for them. Numbers are printed with `separator`, whatever the process's separator is. The
// working blocks of the calculation are reused from row to row; each calculation clears them first.
class RowComputer {
public:
    explicit RowComputer(char separator);
    ~RowComputer();
    RowComputer(const RowComputer&) = delete;
    RowComputer& operator=(const RowComputer&) = delete;
    RowOutcome Compute(const CalculationRequest& request);

private:
    char separator_;
    CalcContext context_;
};

// Progress of a running batch, for another thread to show; `cancel` stops it between rows.
struct BatchProgress {
    std::atomic<std::size_t> done{0};
    std::atomic<double> read{0};   // the part of the input read, 0..1
    std::atomic<bool> cancel{false};
};

// Every row, each independent of the others, on `jobs` threads (at least one). A row refused before
// it is computed keeps its refusal. Rows left when the batch is cancelled have no outcome.
std::vector<std::optional<RowOutcome>> RunBatch(const std::vector<RowRequest>& rows, int jobs, char separator,
                                                BatchProgress& progress);

// Every row of the table, read as it comes and computed in chunks of a bounded number of rows, each
// chunk on `jobs` threads; `finished` gets each row with its outcome in the order of the table, so
// that memory does not grow with the number of rows. Stops early when cancelled or when the table
// turns out damaged (the reader's Error()).
using FinishedRow = std::function<void(const TableRow& row, const RowOutcome& outcome)>;
void RunBatchStream(TableReader& reader, const std::optional<CalculationRequest>& base, int jobs, char separator,
                    BatchProgress& progress, const FinishedRow& finished);

}  // namespace veltor

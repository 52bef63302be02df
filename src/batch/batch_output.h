#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch.h"
#include "core/safe_file.h"

namespace veltor {

// The results of a batch as a table: the input columns, "Сообщение", then every result column any
// row gave, in the order they first appear; and the messages of every row with its number in the
// input file.
struct BatchResults {
    std::vector<std::string> columns;
    std::vector<std::vector<ResultValue>> rows;
    struct Message {
        int row = 0;
        std::string caption, text;
    };
    std::vector<Message> messages;
    std::size_t refused = 0;
    std::size_t computed = 0;   // rows with an outcome (all, unless cancelled)
};
BatchResults CollectResults(const InputTable& input, const std::vector<std::optional<RowOutcome>>& outcomes);

// The workbook: sheets "Результаты" and "Сообщения".
FileStatus SaveResultsWorkbook(const std::filesystem::path& path, const BatchResults& results);
// The same columns as CSV (RFC 4180, UTF-8, CRLF): ";" between fields when the decimal separator
// is ",", else ","; the messages follow under a line "Сообщения".
std::string ResultsCsv(const BatchResults& results, char decimal_separator);
// By the extension of `path`: ".csv" CSV, anything else a workbook.
FileStatus SaveResults(const std::filesystem::path& path, const BatchResults& results, char decimal_separator);

// "1000 расчетов, 3 с ошибками, 2,4 с".
std::string BatchSummary(std::size_t rows, std::size_t refused, double seconds, char decimal_separator);

}  // namespace veltor

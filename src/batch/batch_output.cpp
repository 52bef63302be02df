#include "batch/batch_output.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "reports/xlsx_writer.h"

namespace veltor {
namespace {

ResultValue InputValue(const std::string& text) {
    const auto v = CellNumber(text);
    if (v && std::isfinite(*v)) return {v, text};
    return {std::nullopt, text};
}

void CsvField(std::string& out, const std::string& text, char delimiter) {
    if (text.find_first_of(std::string{'"', '\r', '\n', delimiter}) == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

BatchResults CollectResults(const InputTable& input, const std::vector<std::optional<RowOutcome>>& outcomes) {
    BatchResults out;
    out.columns = input.header;
    out.columns.push_back("Сообщение");
    const std::size_t first_result = out.columns.size();
    std::map<std::string, std::size_t> index;
    for (const auto& outcome : outcomes) {
        if (!outcome) continue;
        for (const auto& [name, value] : outcome->results)
            if (index.emplace(name, out.columns.size()).second) out.columns.push_back(name);
    }
    for (std::size_t r = 0; r < outcomes.size(); ++r) {
        if (!outcomes[r]) continue;
        const RowOutcome& o = *outcomes[r];
        ++out.computed;
        if (!o.refusal.empty()) ++out.refused;
        std::vector<ResultValue> row(out.columns.size());
        const auto& cells = input.rows[r];
        for (std::size_t c = 0; c < cells.size() && c < input.header.size(); ++c) row[c] = InputValue(cells[c]);
        row[first_result - 1] = {std::nullopt, o.refusal};
        for (const auto& [name, value] : o.results) row[index.at(name)] = value;
        out.rows.push_back(std::move(row));
        const int number = r < input.row_numbers.size() ? input.row_numbers[r] : static_cast<int>(r + 2);
        for (const RowMessage& m : o.messages) out.messages.push_back({number, m.caption, m.text});
    }
    return out;
}

FileStatus SaveResultsWorkbook(const std::filesystem::path& path, const BatchResults& results) {
    PlainSheet sheet{"Результаты", results.columns, {}};
    for (const auto& row : results.rows) {
        std::vector<PlainCell> cells;
        for (const ResultValue& v : row) cells.push_back({v.number, v.text});
        sheet.rows.push_back(std::move(cells));
    }
    PlainSheet messages{"Сообщения", {"Строка", "Заголовок", "Сообщение"}, {}};
    for (const auto& m : results.messages)
        messages.rows.push_back({{static_cast<double>(m.row), std::to_string(m.row)}, {std::nullopt, m.caption},
                                 {std::nullopt, m.text}});
    return SavePlainWorkbook(path, {sheet, messages});
}

std::string ResultsCsv(const BatchResults& results, char decimal_separator) {
    const char delimiter = decimal_separator == ',' ? ';' : ',';
    std::string out;
    auto line = [&](const std::vector<std::string>& fields) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i) out += delimiter;
            CsvField(out, fields[i], delimiter);
        }
        out += "\r\n";
    };
    line(results.columns);
    for (const auto& row : results.rows) {
        std::vector<std::string> fields;
        for (const ResultValue& v : row) fields.push_back(v.text);
        line(fields);
    }
    line({});
    line({"Сообщения"});
    line({"Строка", "Заголовок", "Сообщение"});
    for (const auto& m : results.messages) line({std::to_string(m.row), m.caption, m.text});
    return out;
}

FileStatus SaveResults(const std::filesystem::path& path, const BatchResults& results, char decimal_separator) {
    if (HasExtension(path, ".csv")) return WriteFileSafely(path, ResultsCsv(results, decimal_separator));
    return SaveResultsWorkbook(path, results);
}

std::string BatchSummary(std::size_t rows, std::size_t refused, double seconds, char decimal_separator) {
    const std::size_t last2 = rows % 100, last = rows % 10;
    const char* noun = (last2 >= 11 && last2 <= 14) ? "расчетов" : last == 1 ? "расчет" : (last >= 2 && last <= 4) ? "расчета" : "расчетов";
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", seconds);
    std::string t = time;
    std::replace(t.begin(), t.end(), '.', decimal_separator);
    return std::to_string(rows) + " " + noun + ", " + std::to_string(refused) + " с ошибками, " + t + " с";
}

}  // namespace veltor

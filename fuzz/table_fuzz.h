// The property the table readers share: a table is either read whole or refused with one line, and a
// table read, written as the batch writes its results and read again gives the same cells.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "batch/batch.h"
#include "batch/batch_output.h"

namespace veltor::fuzz {

// The run's own folder for the files of each input, removed at exit (its name is never destroyed, so
// that the removal still has it).
inline const std::filesystem::path& Scratch() {
    static const auto* dir = [] {
        auto* d = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                            ("veltor-fuzz-" + std::to_string(::getpid())));
        std::filesystem::create_directories(*d);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Scratch(), ignored);
        });
        return d;
    }();
    return *dir;
}

inline bool SameNumber(const std::string& a, const std::string& b) {
    const auto x = CellNumber(a), y = CellNumber(b);
    return x && y && std::isfinite(*x) && std::fabs(*x - *y) <= 1e-15 * std::fabs(*x);
}

inline void CheckRoundTrip(const std::filesystem::path& input, const char* output_extension) {
    std::string error;
    auto reader = OpenTable(input, error);
    if (!reader) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return;
    }
    std::vector<TableRow> rows;
    TableRow row;
    while (reader->Next(row)) rows.push_back(row);
    if (!reader->Error().empty()) {
        if (reader->Error().find('\n') != std::string::npos) std::abort();
        return;
    }
    const std::vector<std::string> header = reader->Header();
    ResultsTable table(header, Scratch());
    for (const TableRow& r : rows) {
        // A row with cells that could not be read is refused with its reasons, as the batch does, so
        // that its line of the results says so.
        RowOutcome outcome;
        for (const std::string& p : r.problems) outcome.messages.push_back({"Ошибка", p});
        if (!r.problems.empty()) outcome.refusal = r.problems.front();
        table.Add(r, outcome);
    }
    const auto output = Scratch() / (std::string("out") + output_extension);
    if (!table.Save(output, OutputFormat{',', ';', false}).ok()) std::abort();
    auto back = OpenTable(output, error);
    if (!back) std::abort();
    // A text a spreadsheet would take for a formula comes back with the apostrophe the CSV puts
    // before it, in the header as in the cells.
    auto same = [](const std::string& was, const std::string& now) { return now == was || now == "'" + was; };
    const std::vector<std::string>& header_back = back->Header();
    if (header_back.size() != header.size() + 1 || header_back.back() != "Сообщение") std::abort();
    for (std::size_t c = 0; c < header.size(); ++c)
        if (!same(header[c], header_back[c])) std::abort();
    // Every row is written, one after another: a workbook's on consecutive sheet rows, a CSV's on
    // ascending lines (a cell with a line break spans more than one).
    const bool workbook = std::string_view(output_extension) == ".xlsx";
    std::size_t i = 0;
    int last = 1;
    while (back->Next(row)) {
        if (i >= rows.size() || row.number <= last || (workbook && row.number != last + 1)) std::abort();
        last = row.number;
        for (std::size_t c = 0; c < header.size(); ++c) {
            const std::string& was = rows[i].cells[c].text;
            const std::string& now = row.cells[c].text;
            // A workbook cuts a text longer than its cell holds, and stores a number as a number
            // ("1.60" comes back as "1.6"), to the 16 significant digits it writes.
            const bool cut = workbook && was.size() > 32767;
            if (!same(was, now) && !cut && !(workbook && SameNumber(was, now))) std::abort();
        }
        ++i;
    }
    if (!back->Error().empty() || i != rows.size()) std::abort();
}

}  // namespace veltor::fuzz

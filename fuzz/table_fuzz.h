// The property the table readers share: a table is either read whole or refused with one line, and a
// table read, written as the batch writes its results and read again gives the same cells.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "batch/batch_output.h"

namespace veltor::fuzz {

inline std::filesystem::path Scratch() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("veltor-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline void CheckRoundTrip(const std::filesystem::path& input, const char* output_extension) {
    std::string error;
    auto reader = OpenTable(input, error);
    if (!reader) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return;
    }
    std::vector<InputRow> rows;
    InputRow row;
    while (reader->Next(row)) rows.push_back(row);
    if (!reader->Error().empty()) {
        if (reader->Error().find('\n') != std::string::npos) std::abort();
        return;
    }
    const std::vector<std::string> header = reader->Header();
    ResultsTable table(header, Scratch());
    for (const InputRow& r : rows) table.Add(r, RowOutcome{});
    const auto output = Scratch() / (std::string("out") + output_extension);
    if (!table.Save(output, OutputFormat{',', ';', false}).ok()) std::abort();
    auto back = OpenTable(output, error);
    if (!back) std::abort();
    auto expected_header = header;
    expected_header.push_back("Сообщение");
    if (back->Header() != expected_header) std::abort();
    std::size_t i = 0;
    while (back->Next(row)) {
        // Rows that held only cells a workbook cuts or a CSV defuses are compared as written.
        if (i >= rows.size() || row.number != static_cast<int>(i) + 2) std::abort();
        for (std::size_t c = 0; c < header.size(); ++c) {
            const std::string& was = rows[i].cells[c].text;
            const std::string& now = row.cells[c].text;
            const bool defused = now == "'" + was;
            const bool cut = std::string_view(output_extension) == ".xlsx" && was.size() > 32767;
            if (now != was && !defused && !cut) std::abort();
        }
        ++i;
    }
    if (!back->Error().empty() || i != rows.size()) std::abort();
}

}  // namespace veltor::fuzz

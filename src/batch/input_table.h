#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltor {

// A table of inputs: a header of column names and the rows under it, every cell as text. Numbers of
// a workbook are given in their stored form ("0.5", "1E-3").
struct InputTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::vector<int> row_numbers;   // each row's line (CSV) or row (workbook) number in the file, 1-based
};

// CSV as RFC 4180: fields separated by the comma or the semicolon, whichever the header line uses
// (the semicolon when it has more of them), quoted fields with doubled quotes, line breaks inside
// quotes, CRLF or LF, a UTF-8 byte-order mark skipped. Empty lines are skipped. nullopt with the reason
// for an unterminated quote or text that is not UTF-8.
std::optional<InputTable> ParseCsv(std::string_view text, std::string& error);

// The first sheet of an .xlsx workbook: the first row that holds anything is the header. nullopt with
// the reason when the file is not a workbook that can be read.
std::optional<InputTable> ReadWorkbookTable(const std::filesystem::path& path, std::string& error);

// Whether the file's extension, in any case, is `lower_case` (".xlsx").
bool HasExtension(const std::filesystem::path& path, std::string_view lower_case);

// By the file's extension: ".xlsx" a workbook, anything else CSV.
std::optional<InputTable> ReadInputTable(const std::filesystem::path& path, std::string& error);

}  // namespace veltor

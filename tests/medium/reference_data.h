/*
 * Test helpers for the reference data. ReadTable parses a semicolon-separated file whose first
 * line names the columns, and Number reads one field as an optional double. ReferenceNodes turns
 * each row of reference_nodes.csv into a ReferenceNode.
 */
#pragma once

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "medium/medium_types.h"

namespace veltor::test {

// A semicolon-separated file of the reference data (tests/medium/data, sources in its README),
// as rows of named fields.
inline std::vector<std::map<std::string, std::string>> ReadTable(const std::string& file) {
    std::ifstream in(std::string(VELTOR_MEDIUM_DATA_DIR) + "/" + file);
    // A missing file fails the test without throwing; the reads below then find nothing, and an
    // empty list is returned.
    EXPECT_TRUE(in) << file;
    const auto split = [](const std::string& line) {
        std::vector<std::string> cells;
        std::stringstream s(line);
        for (std::string cell; std::getline(s, cell, ';');) cells.push_back(cell);
        // getline drops a trailing empty cell, so a line ending in ';' gets one added back: "1;2;"
        // gives three cells, and later columns stay aligned with the header.
        if (!line.empty() && line.back() == ';') cells.emplace_back();
        return cells;
    };
    std::string line;
    std::getline(in, line);
    const auto header = split(line);
    std::vector<std::map<std::string, std::string>> rows;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        const auto cells = split(line);
        std::map<std::string, std::string> row;
        // Cells beyond the header are dropped, and columns a short row lacks are absent from the
        // map, which Number then reports as nullopt.
        for (std::size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

inline std::optional<double> Number(const std::map<std::string, std::string>& row, const std::string& key) {
    const auto it = row.find(key);
    // An absent or empty field gives nullopt; any other text goes through std::stod, which throws
    // if it does not start with a number.
    if (it == row.end() || it->second.empty()) return std::nullopt;
    return std::stod(it->second);
}

struct ReferenceNode {
    MediumCode code;
    float p_kpa, t_k;
    bool vapour;
    std::optional<double> k_ratio, mu_upa_s;
};

inline std::vector<ReferenceNode> ReferenceNodes() {
    std::vector<ReferenceNode> nodes;
    for (const auto& row : ReadTable("reference_nodes.csv")) {
        // code, p_kPa, T_K and phase are read as required in every row; only the two reference
        // values may be empty.
        nodes.push_back({static_cast<MediumCode>(*Number(row, "code")), static_cast<float>(*Number(row, "p_kPa")),
                         static_cast<float>(*Number(row, "T_K")), row.at("phase") == "vapour",
                         Number(row, "K_reference"), Number(row, "mu_reference_uPa_s")});
    }
    return nodes;
}

}  // namespace veltor::test

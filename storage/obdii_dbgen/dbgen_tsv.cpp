/*
 * Loads a tab-separated file into memory and gives access to its cells by column name. ReadTsv
 * takes the first line that is neither empty nor a comment as the header and requires the same
 * cell count from each later non-empty line, which is what lets Cell use a header index on any row
 * it read.
 */
#include "storage/obdii_dbgen/dbgen_tsv.h"

#include <fstream>
#include <stdexcept>

namespace {

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string::npos) {
            // The rest after the last tab is a cell even when empty, so "a", tab, tab gives three
            // cells.
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

}  // namespace

int TsvTable::Column(const std::string& name) const {
    for (size_t i = 0; i < header.size(); ++i) {
        if (header[i] == name) return static_cast<int>(i);
    }
    return -1;
}

const std::string& TsvTable::Cell(size_t row, const std::string& name) const {
    const int column = Column(name);
    if (column < 0) throw std::runtime_error(path + ": no column " + name);
    return rows.at(row).at(static_cast<size_t>(column));
}

TsvTable ReadTsv(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot be read");
    TsvTable table;
    table.path = path;
    std::string line;
    size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        // The file is opened in binary mode, so the carriage return of a Windows line ending is
        // removed here; otherwise it would stay in the last cell.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (table.header.empty()) {
            if (line.empty() || line[0] == '#') continue;
            table.header = SplitTabs(line);
            continue;
        }
        if (line.empty()) continue;
        std::vector<std::string> cells = SplitTabs(line);
        if (cells.size() != table.header.size())
            throw std::runtime_error(path + ":" + std::to_string(number) + ": " +
                                     std::to_string(cells.size()) + " cells, the header has " +
                                     std::to_string(table.header.size()));
        table.rows.push_back(std::move(cells));
    }
    if (table.header.empty()) throw std::runtime_error(path + ": no header row");
    return table;
}

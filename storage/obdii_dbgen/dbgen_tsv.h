// Tab-separated source tables of the definition-database generator: UTF-8, lines starting
// with "#" before the header are comments, one header row, one row per line.
#ifndef ORV_STORAGE_OBDII_DBGEN_DBGEN_TSV_H
#define ORV_STORAGE_OBDII_DBGEN_DBGEN_TSV_H

#include <string>
#include <vector>

struct TsvTable {
    std::string path;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;

    // Index of the header column, or -1.
    int Column(const std::string& name) const;
    // The cell of a column that must exist; throws std::runtime_error otherwise.
    const std::string& Cell(size_t row, const std::string& name) const;
};

// Reads the file; every row must have as many cells as the header. Throws std::runtime_error
// with the file and line on a malformed file.
TsvTable ReadTsv(const std::string& path);

#endif

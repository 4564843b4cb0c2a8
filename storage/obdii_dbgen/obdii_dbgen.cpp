// Builds the program's OBD-II definition databases "pobdii.000" to "pobdii.003" from the
// source tables in data/, page-encrypted with the definition-database pass phrase.
//
//   obdii_dbgen <source folder> <output folder>
//
// pobdii.000  the generic vehicle row, the SAE J1979 diagnostic system, its module names and
//             the SAE J2012 trouble-code titles (the system's own tables must share its file)
// pobdii.001  the service $01 / $02 parameters of the SAE J1979 system
// pobdii.002  the service $09 information types
// pobdii.003  only the master list
//
// The same sources give the same tables and rows in the same order; only the pages' random
// nonces differ from one build to the next. Each file is written under a temporary name and
// renamed over the old one when complete.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/safe_file_writer.h"
#include "storage/obdii_dbgen/dbgen_parameters.h"
#include "storage/obdii_dbgen/dbgen_tsv.h"
#include "storage/pass_phrases.h"
#include "storage/psql.h"

namespace {

constexpr int kOpenReadWriteCreate = 0x02 | 0x04;

// A value to bind to one SQL parameter. The kind tells which member counts; a default one is NULL.
struct SqlValue {
    enum Kind { kNull, kText, kInteger } kind = kNull;
    std::string text;
    int64_t number = 0;
};

// Empty text is stored as NULL, so these tables hold no empty strings. ParameterTable relies on
// this for the columns it leaves unfilled.
SqlValue Text(const std::string& text) {
    SqlValue value;
    value.kind = text.empty() ? SqlValue::kNull : SqlValue::kText;
    value.text = text;
    return value;
}

SqlValue Integer(int64_t number) {
    SqlValue value;
    value.kind = SqlValue::kInteger;
    value.number = number;
    return value;
}

struct Column {
    std::string name;
    bool integer;
};

// A table held in memory until WriteTable creates it. Each row needs one value per column in the
// same order, because the INSERT names no columns.
struct Table {
    std::string name;
    std::vector<Column> columns;
    std::vector<std::vector<SqlValue>> rows;
    std::vector<std::string> indexedColumns;
};

// Changes ASCII letters only, so the result does not depend on the locale.
std::string Upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// A source table whose header names the columns ("name:integer" for an integer column); empty
// cells are NULL. Rows whose "file" cell names another file are left out, and so is that
// column.
Table TableFromTsv(const std::string& name, const TsvTable& source, const std::string& file) {
    Table table;
    table.name = name;
    // Stays -1 when the source has no "file" column; then no row is filtered and the file argument
    // has no effect.
    int fileColumn = -1;
    for (size_t i = 0; i < source.header.size(); ++i) {
        std::string header = source.header[i];
        if (header == "file") {
            fileColumn = static_cast<int>(i);
            continue;
        }
        bool integer = false;
        // A header "count:integer" becomes the integer column COUNT, and plain "count" a text
        // column. Any other word after the colon is an error, so a misspelt type cannot pass as
        // text.
        const size_t colon = header.find(':');
        if (colon != std::string::npos) {
            if (header.substr(colon + 1) != "integer")
                throw std::runtime_error(source.path + ": unknown column type in " + header);
            integer = true;
            header = header.substr(0, colon);
        }
        table.columns.push_back({Upper(header), integer});
    }
    for (const std::vector<std::string>& cells : source.rows) {
        if (fileColumn >= 0 && cells[static_cast<size_t>(fileColumn)] != file) continue;
        std::vector<SqlValue> row;
        // Counts output columns separately from source cells, because the dropped "file" column
        // shifts them: with "file" first, cell 1 belongs to column 0.
        size_t column = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (static_cast<int>(i) == fileColumn) continue;
            const std::string& cell = cells[i];
            // An empty cell skips the conversion and becomes NULL through Text, also in an integer
            // column.
            if (table.columns[column].integer && !cell.empty()) {
                size_t used = 0;
                const long long number = std::stoll(cell, &used);
                // stoll stops at the first character it cannot use, so "12x" would pass as 12
                // without this comparison.
                if (used != cell.size())
                    throw std::runtime_error(source.path + ": not an integer: " + cell);
                row.push_back(Integer(number));
            } else {
                row.push_back(Text(cell));
            }
            ++column;
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

Table ParameterTable(const std::string& name, const std::vector<ParameterRow>& parameters) {
    Table table;
    table.name = name;
    // The order here must match the order of the values in the row list below. They are paired by
    // position alone, so a column added in one place needs its value at the same place in the
    // other. The second string gives the type: i for integer, t for text.
    const char* const kColumns[][2] = {{"TYPE", "i"},
                                       {"DATA_ID", "t"},
                                       {"UNIQUE_ID", "t"},
                                       {"NAME", "t"},
                                       {"DESCRIPTION", "t"},
                                       {"CATEGORY", "t"},
                                       {"OBDII_TYPE", "t"},
                                       {"PARAMETER_ID", "t"},
                                       {"PID_LENGTH", "i"},
                                       {"START_BYTE", "i"},
                                       {"START_BIT", "i"},
                                       {"BIT_LENGTH", "i"},
                                       {"DATA_TYPE", "t"},
                                       {"ENGLISH_UNITS", "t"},
                                       {"METRIC_UNITS", "t"},
                                       {"ENGLISH_PRECISION", "i"},
                                       {"METRIC_PRECISION", "i"},
                                       {"PRIORITY", "i"},
                                       {"PRESCAN_SCRIPT", "t"},
                                       {"POSTSCAN_SCRIPT", "t"},
                                       {"PRIMARY_VALIDATE_SCRIPT", "t"},
                                       {"SECONDARY_VALIDATE_SCRIPT", "t"},
                                       {"CONVERSION_SCRIPT", "t"},
                                       {"ECU_VARIANT", "t"},
                                       {"ENUM_VALUES", "t"}};
    for (const auto& column : kColumns) table.columns.push_back({column[0], column[1][0] == 'i'});
    const int64_t kDatabasePidType = 100;
    for (const ParameterRow& p : parameters) {
        // The empty texts become NULL. They fill DATA_ID, the prescan, postscan and two validation
        // scripts, and ECU_VARIANT, for which a ParameterRow has no source. ENUM_VALUES is NULL
        // too unless the signal is an enumeration.
        table.rows.push_back({Integer(kDatabasePidType),
                              Text(""),
                              Text(p.uniqueId),
                              Text(p.name),
                              Text(p.description),
                              Text(p.category),
                              Text(p.obdiiType),
                              Text(p.parameterId),
                              Integer(p.pidLength),
                              Integer(p.startByte),
                              Integer(p.startBit),
                              Integer(p.bitLength),
                              Text(p.dataType),
                              Text(p.englishUnits),
                              Text(p.metricUnits),
                              Integer(p.englishPrecision),
                              Integer(p.metricPrecision),
                              Integer(p.priority),
                              Text(""),
                              Text(""),
                              Text(""),
                              Text(""),
                              Text(p.conversionScript),
                              Text(""),
                              Text(p.enumValues)});
    }
    table.indexedColumns.push_back("UNIQUE_ID");
    return table;
}

// Picks the cells by column name, so the source may order its columns freely or carry more of
// them. The manufacturer is the same for the whole table.
Table TroubleCodeTable(const std::string& name, const TsvTable& codes,
                       const std::string& manufacturer) {
    Table table;
    table.name = name;
    table.columns = {{"DTC", false}, {"DESCRIPTION", false}, {"MANUFACTURER", false}};
    for (size_t i = 0; i < codes.rows.size(); ++i)
        table.rows.push_back(
            {Text(codes.Cell(i, "code")), Text(codes.Cell(i, "title")), Text(manufacturer)});
    table.indexedColumns.push_back("DTC");
    return table;
}

// Creates the table, inserts its rows in order and then adds the indexes. Table and column names
// are joined into the SQL text because parameters can stand only for values, so source headers
// must be usable as SQL names; the cell values themselves are bound.
void WriteTable(PSqlDatabase& db, const Table& table) {
    std::string create = "CREATE TABLE " + table.name + " (";
    std::string insert = "INSERT INTO " + table.name + " VALUES (";
    for (size_t i = 0; i < table.columns.size(); ++i) {
        if (i > 0) {
            create += ", ";
            insert += ", ";
        }
        create += table.columns[i].name + (table.columns[i].integer ? " INTEGER" : " TEXT");
        insert += "?";
    }
    db.ExecuteUpdate(BaseString((create + ");").c_str()));
    // Prepared once and run again for each row. As a row binds all its positions, NULLs included,
    // no value from the row before is left behind.
    PSqlStatement statement = db.PrepareStatement(BaseString((insert + ");").c_str()));
    for (const std::vector<SqlValue>& row : table.rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            // SQL parameters are numbered from 1, the row's values from 0.
            const int index = static_cast<int>(i) + 1;
            switch (row[i].kind) {
                case SqlValue::kNull: statement.BindNull(index); break;
                case SqlValue::kText:
                    statement.BindString(index, BaseString(row[i].text.c_str()));
                    break;
                case SqlValue::kInteger: statement.BindInt64(index, row[i].number); break;
            }
        }
        statement.ExecuteUpdate();
    }
    // Finished with before the indexes are made, and so before WriteDatabase commits and closes
    // the database.
    statement.Finalize();
    for (const std::string& column : table.indexedColumns) {
        // Creating the index after the inserts builds it once over the full table instead of
        // updating it for each row. The table name is part of the index name, as in
        // SAE_J1979_PARAMETERS_UNIQUE_ID, which keeps the names in one file apart.
        db.ExecuteUpdate(BaseString(("CREATE INDEX " + table.name + "_" + column + " ON " +
                                     table.name + " (" + column + ");")
                                        .c_str()));
    }
}

void WriteDatabase(const std::string& path, const std::vector<Table>& tables) {
    // The database library writes the temporary file by name; the writer puts it in place.
    SafeFileWriter writer;
    // Begin has to come first, because it supplies the temporary path on which the database is
    // opened.
    if (writer.Begin(path.c_str()) != SafeWriteStatus::kOk) {
        throw std::runtime_error("cannot create a file beside " + path);
    }
    const std::string temporary = writer.TemporaryPath();
    try {
        PSqlDatabase db;
        db.Open(BaseString(temporary.c_str()), kOpenReadWriteCreate,
                PSqlDatabase::kEncryptionAes128, GetDefinitionDatabasePassPhrase());
        // One transaction covers all tables of the file, so they are committed together after the
        // last row.
        db.Begin(1);
        for (const Table& table : tables) WriteTable(db, table);
        db.Commit();
        // The database must be closed before the writer puts the file in place. A failed close
        // throws past the handler below, which takes only PSqlException, and so skips the
        // replacement.
        if (db.Close() != 0) throw std::runtime_error("cannot close " + temporary);
    } catch (const PSqlException& e) {
        // Rethrown as a standard exception, the type main reports, with the temporary file's name
        // added.
        throw std::runtime_error(temporary + ": " + e.GetText().c_str());
    }
    // The first step that touches the final path; a failure in any step above leaves without
    // reaching it.
    if (writer.Commit() != SafeWriteStatus::kOk) {
        throw std::runtime_error("cannot replace " + path + " with " + temporary);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <source folder> <output folder>\n", argv[0]);
        // Exit status 2 means wrong usage and 1 a failed build, so a calling script can tell them
        // apart.
        return 2;
    }
    const std::string source = std::string(argv[1]) + "/";
    const std::string output = std::string(argv[2]) + "/";
    try {
        // The sources are all read, and the parameters built from them, before the first database
        // is opened. A malformed table or formula therefore stops the run with the existing output
        // files as they were.
        const TsvTable master = ReadTsv(source + "master.tsv");
        const TsvTable vehicles = ReadTsv(source + "vehicles.tsv");
        const TsvTable systems = ReadTsv(source + "systems.tsv");
        const TsvTable modules = ReadTsv(source + "module_names.tsv");
        const TsvTable dtcMaster = ReadTsv(source + "dtc_master.tsv");
        const TsvTable dtcCodes = ReadTsv(source + "dtc_generic.tsv");
        const TsvTable signals = ReadTsv(source + "service01.tsv");
        const TsvTable enums = ReadTsv(source + "service01_enums.tsv");
        const TsvTable infoTypes = ReadTsv(source + "service09.tsv");

        const std::vector<ParameterRow> parameters = BuildService01Parameters(signals, enums);

        // The master list must be the first table of each entry, because the check before writing
        // looks at the front one.
        struct File {
            const char* name;
            std::vector<Table> tables;
        };
        std::vector<File> files;
        // The master list is read once and filtered by its "file" column for each database. The
        // other source tables pass an empty file name, which matters only if their header has such
        // a column.
        files.push_back({"pobdii.000",
                         {TableFromTsv("_OBDII_MASTER_LIST_", master, "pobdii.000"),
                          TableFromTsv("_VEHICLE_MASTER_LIST_", vehicles, ""),
                          TableFromTsv("_DIAGNOSTIC_SYSTEM_MASTER_LIST_", systems, ""),
                          TableFromTsv("SAE_J1979_MODULE_NAMES", modules, ""),
                          TableFromTsv("_DTC_MASTER_LIST_", dtcMaster, ""),
                          // Filed under "Generic", the name the trouble codes tab always asks.
                          TroubleCodeTable("SAE_J2012_TROUBLE_CODES", dtcCodes, "Generic")}});
        files.push_back({"pobdii.001",
                         {TableFromTsv("_OBDII_MASTER_LIST_", master, "pobdii.001"),
                          ParameterTable("SAE_J1979_PARAMETERS", parameters)}});
        files.push_back({"pobdii.002",
                         {TableFromTsv("_OBDII_MASTER_LIST_", master, "pobdii.002"),
                          TableFromTsv("SAE_J1979_INFO_TYPES", infoTypes, "")}});
        files.push_back(
            {"pobdii.003", {TableFromTsv("_OBDII_MASTER_LIST_", master, "pobdii.003")}});

        // Files are built and replaced one after another, so a failure partway leaves the earlier
        // ones new and the later ones untouched.
        for (const File& file : files) {
            // Both a missing and a duplicate master row for this file name stop the run before the
            // file is written.
            if (file.tables.front().rows.size() != 1)
                throw std::runtime_error(std::string("master.tsv: ") + file.name +
                                         " needs exactly one row");
            WriteDatabase(output + file.name, file.tables);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "obdii_dbgen: %s\n", e.what());
        return 1;
    }
    return 0;
}

// The definition databases the build writes beside the program: they open through the reader
// with the definition-database pass phrase and nothing else reads them, they hold every table
// and column the reader's queries use with the content of the source tables, and building
// again from the same sources gives the same rows.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/obdii_diagnostic_system.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_vehicle.h"
#include "engine/obdii_database.h"
#include "storage/pass_phrases.h"
#include "storage/psql.h"
#include "tests/storage/storage_fixture.h"

namespace {

const char* const kFiles[] = {"pobdii.000", "pobdii.001", "pobdii.002", "pobdii.003"};

std::string BuiltFile(const std::string& name) { return std::string(ORV_DATA_DIR) + "/" + name; }
std::string SourceFolder() {
    return std::string(ORV_TEST_SOURCE_DIR) + "/../../storage/obdii_dbgen/data";
}
std::string Generator() { return std::string(ORV_DATA_DIR) + "/../../bin/obdii_dbgen"; }

// The data rows of a source table as maps from column name to cell.
std::vector<std::map<std::string, std::string>> ReadSource(const std::string& name) {
    // A file that does not open yields no lines, so the caller gets an empty list and no error.
    std::ifstream in(SourceFolder() + "/" + name);
    std::vector<std::map<std::string, std::string>> rows;
    std::vector<std::string> header;
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and '#' lines are skipped only ahead of the header. After it each line
        // becomes a row and counts in the row totals compared below.
        if (header.empty() && (line.empty() || line[0] == '#')) continue;
        std::vector<std::string> cells;
        std::stringstream split(line);
        std::string cell;
        while (std::getline(split, cell, '\t')) cells.push_back(cell);
        // getline reports no empty cell after a final tab: a line of "a", tab, "b", tab splits
        // into two cells, and this adds the empty third one.
        if (!line.empty() && line.back() == '\t') cells.push_back("");
        if (header.empty()) {
            header = cells;
            continue;
        }
        std::map<std::string, std::string> row;
        // A row shorter than the header lacks the keys of its last columns, so at() on them
        // throws; cells beyond the header are dropped.
        for (size_t i = 0; i < header.size() && i < cells.size(); ++i) row[header[i]] = cells[i];
        rows.push_back(row);
    }
    return rows;
}

// Every table of a file with its schema and rows, read through the wrapper with the key.
std::string DumpDatabase(const std::string& path) {
    PSqlDatabase db;
    db.Open(path.c_str(), 0x01, PSqlDatabase::kEncryptionAny, GetDefinitionDatabasePassPhrase());
    std::string dump;
    // Sorting by name keeps the dump independent of the order in which the tables were created.
    for (const std::string& entry :
         storagetest::QueryRows(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name;")) {
        dump += entry + "\n";
        // Each entry is cut at its first two bars: "table|T|CREATE ..." gives the type "table" and
        // the name "T". Entries of another type add only their schema line to the dump.
        const std::string type = entry.substr(0, entry.find('|'));
        if (type != "table") continue;
        const std::string rest = entry.substr(entry.find('|') + 1);
        const std::string table = rest.substr(0, rest.find('|'));
        // Rowid order makes the order of insertion part of the comparison, so the same rows
        // written in another order give a different dump.
        PSqlResultSet rows =
            db.ExecuteQuery(("SELECT * FROM " + table + " ORDER BY rowid;").c_str());
        while (rows.NextRow()) {
            // The column type goes in front of each value, so a NULL differs from the text "NULL"
            // and the number 1 from the text "1".
            for (int i = 0; i < rows.GetColumnCount(); ++i)
                dump += std::to_string(rows.GetColumnType(i)) + ":" +
                        rows.GetString(i, "NULL").c_str() + "\t";
            dump += "\n";
        }
    }
    return dump;
}

// Opens the four built files through the reader and ties them to one vehicle, so whatever any of
// them loads is gathered in vehicle_.
class ObdiiDatabaseFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* file : kFiles) {
            ASSERT_TRUE(storagetest::FileExists(BuiltFile(file)))
                << BuiltFile(file) << " is missing: build the obdii_databases target";
            std::unique_ptr<ObdiiDatabase> db(new ObdiiDatabase(&context_));
            ASSERT_TRUE(
                db->Open(BuiltFile(file).c_str(), GetDefinitionDatabasePassPhrase().c_str()))
                << file;
            db->SetVehicle(&vehicle_);
            databases_.push_back(std::move(db));
        }
    }

    std::set<std::string> Columns(ObdiiDatabase* db, const std::string& table) {
        std::set<std::string> names;
        PSqlResultSet rows;
        if (!db->ExecuteQuery(("PRAGMA table_info(" + table + ");").c_str(), &rows)) return names;
        while (rows.NextRow()) names.insert(rows.GetString(BaseString("name")).c_str());
        return names;
    }

    // Returns -1 when the query fails, which cannot be mistaken for an empty table or match the
    // size of a source list.
    int64_t RowCount(ObdiiDatabase* db, const std::string& table) {
        PSqlResultSet rows;
        if (!db->ExecuteQuery(("SELECT count(*) FROM " + table + ";").c_str(), &rows) ||
            !rows.NextRow())
            return -1;
        return rows.GetInt64(0);
    }

    ObdiiLibraryContext context_;
    ObdiiVehicle vehicle_;
    // Declared last and so destroyed first, while the context and the vehicle that the databases
    // point to still exist.
    std::vector<std::unique_ptr<ObdiiDatabase>> databases_;
};

// Tries each file with plain SQLite, looks at its first bytes, then opens it through the reader
// with a wrong and with the right pass phrase.
TEST_F(ObdiiDatabaseFilesTest, OnlyOurReaderWithThePassPhraseReadsThem) {
    for (const char* file : kFiles) {
        SCOPED_TRACE(file);
        // SQLite without our page codec sees no database.
        sqlite3* plain = nullptr;
        ASSERT_EQ(SQLITE_OK,
                  sqlite3_open_v2(BuiltFile(file).c_str(), &plain, SQLITE_OPEN_READONLY, nullptr));
        sqlite3_stmt* statement = nullptr;
        // sqlite3_open_v2 does not read the file yet, which is why it succeeds above. The header
        // is first looked at when a statement is prepared, so the refusal shows up here.
        const int rc = sqlite3_prepare_v2(plain, "SELECT count(*) FROM sqlite_master;", -1,
                                          &statement, nullptr);
        EXPECT_EQ(SQLITE_NOTADB, rc) << sqlite3_errmsg(plain);
        // The statement stays null when prepare fails, and sqlite3_finalize accepts that. The
        // connection was opened all the same and has to be closed.
        sqlite3_finalize(statement);
        sqlite3_close(plain);

        // Nor does the header say what the file is.
        const std::vector<uint8_t> bytes = storagetest::ReadFileBytes(BuiltFile(file));
        // Guards the 16-byte range taken from the vector next.
        ASSERT_GT(bytes.size(), 16u);
        // A plain SQLite file starts with this 15-character text and a zero byte; the comparison
        // covers the 15 characters.
        EXPECT_NE(0,
                  std::string(bytes.begin(), bytes.begin() + 16).compare(0, 15, "SQLite format 3"));

        ObdiiDatabase wrong(&context_);
        EXPECT_FALSE(wrong.Open(BuiltFile(file).c_str(), "wrong"));
        // Opens with the default pass phrase, where SetUp used the one from
        // GetDefinitionDatabasePassPhrase, so the file has to open with both.
        ObdiiDatabase right(&context_);
        EXPECT_TRUE(
            right.Open(BuiltFile(file).c_str(), DefaultDefinitionDatabasePassPhrase().c_str()));
        EXPECT_TRUE(right.TableExists("_OBDII_MASTER_LIST_"));
    }

    // Python's sqlite3 module fails the same way.
    const char kPython[] = "/usr/bin/python3";
    // Skipped where Python is not installed at this path. An uncaught exception makes the
    // interpreter exit with a nonzero status, and its traceback is discarded.
    if (storagetest::FileExists(kPython)) {
        const std::string command = std::string(kPython) +
                                    " -c \"import sqlite3,sys; sqlite3.connect(sys.argv[1])."
                                    "execute('SELECT count(*) FROM sqlite_master').fetchall()\" '" +
                                    BuiltFile("pobdii.001") + "' 2>/dev/null";
        EXPECT_NE(0, std::system(command.c_str()));
    }
}

TEST_F(ObdiiDatabaseFilesTest, HoldEveryTableAndColumnTheQueriesRead) {
    ObdiiDatabase* core = databases_[0].get();
    ObdiiDatabase* parameters = databases_[1].get();
    // One table the reader queries, the file it must be in and the columns it must have.
    struct Expected {
        ObdiiDatabase* db;
        const char* table;
        std::vector<std::string> columns;
    } expected[] = {
        {core,
         "_VEHICLE_MASTER_LIST_",
         {"OBDII_KEY", "YEAR", "MAKE", "MODEL", "TYPE", "VEHICLE_VARS", "ECU_VARIANT",
          "DIAGNOSTIC_SYSTEMS"}},
        {core,
         "_DIAGNOSTIC_SYSTEM_MASTER_LIST_",
         {"SYSTEM_ID", "COMMENT", "SYSTEM_NAME", "MANUFACTURER_NAME", "SYSTEM_PRIORITY",
          "TARGET_ADDRESS", "RESPONSE_ADDRESS", "PROTOCOL", "FILTERS", "MODULE_NAMES", "SCAN_MODES",
          "PARAMETERS", "DTC_DESCRIPTIONS", "READ_DTC_MODES", "PENDING_DTC_MODES",
          "CLEAR_DTC_MODES", "ECU_INFO_MODES", "ECU_PING", "DIAGNOSTIC_SESSION"}},
        {core, "_DTC_MASTER_LIST_", {"TABLE_NAME", "MANUFACTURER_NAME"}},
        {core, "SAE_J2012_TROUBLE_CODES", {"DTC", "DESCRIPTION", "MANUFACTURER"}},
        {core, "SAE_J1979_MODULE_NAMES", {"RANGE_START", "RANGE_END", "NAME"}},
        {parameters,
         "SAE_J1979_PARAMETERS",
         {"TYPE",
          "DATA_ID",
          "UNIQUE_ID",
          "NAME",
          "DESCRIPTION",
          "CATEGORY",
          "OBDII_TYPE",
          "PARAMETER_ID",
          "PID_LENGTH",
          "START_BYTE",
          "START_BIT",
          "BIT_LENGTH",
          "DATA_TYPE",
          "ENGLISH_UNITS",
          "METRIC_UNITS",
          "ENGLISH_PRECISION",
          "METRIC_PRECISION",
          "PRIORITY",
          "PRESCAN_SCRIPT",
          "POSTSCAN_SCRIPT",
          "PRIMARY_VALIDATE_SCRIPT",
          "SECONDARY_VALIDATE_SCRIPT",
          "CONVERSION_SCRIPT",
          "ECU_VARIANT",
          "ENUM_VALUES"}},
        {databases_[2].get(),
         "SAE_J1979_INFO_TYPES",
         {"INFO_TYPE", "NAME", "TITLE", "COUNT_BYTE", "DATA_FORM", "ITEM_LENGTH", "ITEM_COUNT"}},
    };
    // The check goes one way: a missing column fails under its own name, while extra columns in a
    // table are accepted.
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.table);
        const std::set<std::string> columns = Columns(e.db, e.table);
        for (const std::string& column : e.columns) EXPECT_EQ(1u, columns.count(column)) << column;
    }
    // The master list has to be in all four files, since each is checked for compatibility on its
    // own.
    for (auto& db : databases_) {
        const std::set<std::string> master = Columns(db.get(), "_OBDII_MASTER_LIST_");
        EXPECT_EQ(1u, master.count("COMPATIBILITY_LEVEL"));
        EXPECT_EQ(1u, master.count("DATABASE_REVISION"));
        EXPECT_TRUE(db->IsCompatible());
    }

    // One table row is expected for each source row, so a row dropped or doubled by the build
    // shows here. The cast matches the signed result of RowCount.
    EXPECT_EQ(static_cast<int64_t>(ReadSource("dtc_generic.tsv").size()),
              RowCount(core, "SAE_J2012_TROUBLE_CODES"));
    EXPECT_EQ(static_cast<int64_t>(ReadSource("service01.tsv").size()),
              RowCount(parameters, "SAE_J1979_PARAMETERS"));
    EXPECT_EQ(static_cast<int64_t>(ReadSource("service09.tsv").size()),
              RowCount(databases_[2].get(), "SAE_J1979_INFO_TYPES"));
}

TEST_F(ObdiiDatabaseFilesTest, GenericVehicleSelectsTheSaeSystemFromAnyKey) {
    // The year, make, model and key match no listed vehicle, so the system found below can come
    // only from the generic flag.
    vehicle_.SetVehicle("2006", "Any", "Car", "", "NO_OBDII_KEY",
                        ObdiiDatabase::kVehicleFlagGeneric);
    // All four files must report success, although just one system results and it belongs to the
    // first file. A file with nothing to add is not a failure.
    for (auto& db : databases_) {
        EXPECT_TRUE(db->LoadDiagnosticSystems());
        EXPECT_TRUE(db->LoadVehicleInformation());
    }
    ASSERT_EQ(1u, vehicle_.GetDiagnosticSystemCount());
    const ObdiiDiagnosticSystem* system = vehicle_.FindDiagnosticSystem("OBDII_GENERIC");
    ASSERT_NE(nullptr, system);
    EXPECT_EQ(databases_[0].get(), system->GetDatabase());
    EXPECT_STREQ("Generic OBD-II (SAE J1979)", system->GetSystemName().c_str());
    EXPECT_STREQ("SAE", system->GetManufacturerName().c_str());
    EXPECT_TRUE(system->IsFunctionalTarget());
    // The functional request address depends on the protocol: 0x7DF on 11-bit CAN and 0x33 on
    // J1850.
    EXPECT_EQ(0x7DFu, system->GetTargetAddressForProtocol(kProtocolObdiiIso15765_11Bit250));
    EXPECT_EQ(0x33u, system->GetTargetAddressForProtocol(kProtocolObdiiJ1850Vpw));
    EXPECT_EQ(11u, system->GetProtocolSet().Count());
    EXPECT_EQ(0u, system->GetMessageFilters().Count());
    EXPECT_STREQ("SAE_J1979_PARAMETERS", system->GetParameterTables().Item(0)->c_str());
    EXPECT_STREQ("OBDII", system->GetReadDtcModes().Item(0)->c_str());
    EXPECT_STREQ("OBDII", system->GetEcuPingMode().c_str());
    EXPECT_TRUE(system->GetSessionInitCommand().IsEmpty());
    EXPECT_EQ(0u, vehicle_.GetEcuVariants().Count());

    // The name follows the language in force when the systems are loaded, so the vehicle is
    // selected again and the systems reloaded after the change. The first file is enough, as it
    // supplies the system.
    context_.SetLanguage("DE");
    vehicle_.SetVehicle("", "", "", "", "", ObdiiDatabase::kVehicleFlagGeneric);
    ASSERT_TRUE(databases_[0]->LoadDiagnosticSystems());
    EXPECT_STREQ("Generisches OBD-II (SAE J1979)",
                 vehicle_.GetDiagnosticSystem(0)->GetSystemName().c_str());

    // Without the generic flag a vehicle the files do not list has no system; the generic row
    // never shows in the selection lists.
    vehicle_.SetVehicle("", "", "", "", "NO_OBDII_KEY", 0);
    // Finding no matching system still counts as a successful load; only the system count shows
    // that nothing was found.
    for (auto& db : databases_) EXPECT_TRUE(db->LoadDiagnosticSystems());
    EXPECT_EQ(0u, vehicle_.GetDiagnosticSystemCount());
    for (auto& db : databases_) EXPECT_EQ(0u, db->GetYearList().Count());
}

TEST_F(ObdiiDatabaseFilesTest, TroubleCodeTitlesAndModuleNamesComeFromTheSources) {
    ObdiiDatabase* core = databases_[0].get();
    const auto codes = ReadSource("dtc_generic.tsv");
    ASSERT_GT(codes.size(), 2000u);
    // Checks every 97th code to keep the test short. With more than 2000 rows that is at least 21
    // lookups spread over the whole table.
    for (size_t i = 0; i < codes.size(); i += 97) {
        SCOPED_TRACE(codes[i].at("code"));
        BaseString description, manufacturer;
        ASSERT_TRUE(core->LookupTroubleCode(codes[i].at("code").c_str(), "SAE_J2012_TROUBLE_CODES",
                                            &description, &manufacturer));
        EXPECT_EQ(codes[i].at("title"), description.c_str());
        EXPECT_STREQ("Generic", manufacturer.c_str());
    }
    BaseString description, manufacturer;
    // P1000 lies in the range left to manufacturers, so the generic table must not know it.
    EXPECT_FALSE(
        core->LookupTroubleCode("P1000", "SAE_J2012_TROUBLE_CODES", &description, &manufacturer));
    EXPECT_EQ(1u, core->GetTroubleCodeManufacturers().Count());
    StringArray makers, descriptions, rowMakers;
    // The table's manufacturer reads "Generic", so this lower-case name matches only if the lookup
    // ignores case.
    makers.Add("generic");
    EXPECT_TRUE(core->LookupTroubleCodeByManufacturers("P0300", makers, &descriptions, &rowMakers));
    EXPECT_EQ(1u, descriptions.Count());

    StringArray tables;
    tables.Add("SAE_J1979_MODULE_NAMES");
    // The addresses sit on the edges of the ranges: 0x17 is the last engine address and 0x18 the
    // first transmission one, while 0x7DF and 0x7F0 lie just outside 0x7E0 to 0x7EF. On CAN a
    // module answers at its request address plus 8, so 0x7E0 and 0x7E8 must give the same name.
    struct Case {
        uint32_t address;
        bool found;
        const char* name;
    } cases[] = {
        {0x10, true, "Engine control module"},
        {0x17, true, "Engine control module"},
        {0x18, true, "Transmission control module"},
        {0x7DF, false, ""},
        {0x7E0, true, "Engine control module"},
        {0x7E1, true, "Transmission control module"},
        {0x7E7, true, "Emission-related control module"},
        {0x7E8, true, "Engine control module"},
        {0x7E9, true, "Transmission control module"},
        {0x7EF, true, "Emission-related control module"},
        {0x7F0, false, ""},
    };
    for (const Case& c : cases) {
        BaseString name;
        EXPECT_EQ(c.found, core->FindModuleName(c.address, tables, &name)) << c.address;
        // Also checks that the name stays empty when no range matches.
        EXPECT_STREQ(c.name, name.c_str()) << c.address;
    }
}

// Runs the generator twice into separate folders and compares the decrypted content of both
// results with each other and with the files of the build.
TEST_F(ObdiiDatabaseFilesTest, BuildingAgainGivesTheSameRows) {
    ASSERT_TRUE(storagetest::FileExists(Generator())) << Generator();
    storagetest::TempFolder first;
    storagetest::TempFolder second;
    for (const storagetest::TempFolder* folder : {&first, &second}) {
        // Dropping the last character of Path("") leaves the folder without its trailing slash.
        // The single quotes let the shell take paths with spaces.
        const std::string command = "'" + Generator() + "' '" + SourceFolder() + "' '" +
                                    folder->Path("").substr(0, folder->Path("").size() - 1) + "'";
        ASSERT_EQ(0, std::system(command.c_str())) << command;
    }
    for (const char* file : kFiles) {
        SCOPED_TRACE(file);
        const std::string a = DumpDatabase(first.Path(file));
        const std::string b = DumpDatabase(second.Path(file));
        // Two empty dumps would be equal too, so a minimum size is required.
        EXPECT_GT(a.size(), 50u);
        EXPECT_EQ(a, b);
        EXPECT_EQ(a, DumpDatabase(BuiltFile(file)));
        // Fresh nonces: the encrypted bytes differ although the rows are equal.
        EXPECT_NE(storagetest::ReadFileBytes(first.Path(file)),
                  storagetest::ReadFileBytes(second.Path(file)));
        // No temporary file may be left beside a finished database.
        EXPECT_FALSE(storagetest::FileExists(first.Path(std::string(file) + ".tmp")));
    }
}

// Runs the generator once on good sources, spoils one formula, and checks that the second run
// fails and leaves the earlier output alone.
TEST(ObdiiDatabaseGeneratorTest, RefusesBadSourcesAndKeepsTheOldFiles) {
    storagetest::TempFolder sources;
    storagetest::TempFolder output;
    const std::string outputFolder = output.Path("").substr(0, output.Path("").size() - 1);
    const std::string sourceFolder = sources.Path("").substr(0, sources.Path("").size() - 1);
    // Works on a copy, so that the edit below does not touch the real source tables.
    const std::string copy = "cp '" + SourceFolder() + "'/*.tsv '" + sourceFolder + "'";
    ASSERT_EQ(0, std::system(copy.c_str()));
    const std::string run =
        "'" + Generator() + "' '" + sourceFolder + "' '" + outputFolder + "' 2>/dev/null";
    ASSERT_EQ(0, std::system(run.c_str()));
    // Taken after the good run, as the state the failed run must preserve.
    const std::vector<uint8_t> before = storagetest::ReadFileBytes(output.Path("pobdii.001"));

    // A formula that reads a byte outside its field stops the build.
    {
        // The whole text is read before the same path is opened for writing, which empties it. The
        // inner block closes the output stream, so the changed file is complete on disk before the
        // generator runs again.
        std::ifstream in(sources.Path("service01.tsv"));
        std::stringstream text;
        text << in.rdbuf();
        std::string content = text.str();
        // The tabs on both sides make this match the whole cell. Engine speed is a two-byte field,
        // A and B, so the C put in below lies past its end.
        const std::string rpm = "\t(256*A+B)/4\t";
        const size_t at = content.find(rpm);
        // Stops here when the formula is not found, because replace would throw for that position.
        ASSERT_NE(std::string::npos, at);
        content.replace(at, rpm.size(), "\t(256*A+C)/4\t");
        std::ofstream out(sources.Path("service01.tsv"), std::ios::trunc);
        out << content;
    }
    EXPECT_NE(0, std::system(run.c_str()));
    // Equal bytes mean that the file was not written again: each build encrypts with fresh nonces,
    // so even a rebuild with the same rows would differ.
    EXPECT_EQ(before, storagetest::ReadFileBytes(output.Path("pobdii.001")));
    EXPECT_FALSE(storagetest::FileExists(output.Path("pobdii.001.tmp")));
}

}  // namespace

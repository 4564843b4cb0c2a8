// Opening, the schema of a new file, upgrades and refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "tests/lib/fleetdb/fleetdb_fixture.h"
#include "lib/fleetdb/fleetdb.h"
#include "storage/pass_phrases.h"
#include "storage/psql.h"

namespace {

using namespace fleettest;

struct Column {
    const char* name;
    const char* type;
    const char* defaultValue;  // as PRAGMA table_info shows it
};

const Column kMasterColumns[] = {
    {"COMPATIBILITY_LEVEL", "INTEGER", "NULL"},
    {"DATABASE_REVISION", "INTEGER", "NULL"},
    {"NEXT_VEHICLE_KEY", "INTEGER", "NULL"},
    {"NEXT_LOGFILE_KEY", "INTEGER", "NULL"},
};

const Column kVehicleColumns[] = {
    {"VEHICLE_KEY", "INTEGER", "NULL"},
    {"OBDII_KEY", "INTEGER", "NULL"},
    {"DIAGNOSTIC_TYPE", "INTEGER", "NULL"},
    {"YEAR", "TEXT", "NULL"},
    {"MAKE", "TEXT", "NULL"},
    {"MODEL", "TEXT", "NULL"},
    {"TYPE", "TEXT", "NULL"},
    {"VIN", "TEXT", "NULL"},
    {"REGISTRATION", "TEXT", "NULL"},
    {"ENGINE", "TEXT", "NULL"},
    {"TRANSMISSION", "TEXT", "NULL"},
    {"WEIGHT_POUNDS", "INTEGER", "NULL"},
    {"VEHICLE_NOTES", "TEXT", "NULL"},
    {"OWNER_NAME", "TEXT", "NULL"},
    {"OWNER_ADDRESS", "TEXT", "NULL"},
    {"OWNER_PHONE", "TEXT", "NULL"},
    {"OWNER_FAX", "TEXT", "NULL"},
    {"OWNER_EMAIL", "TEXT", "NULL"},
    {"OWNER_NOTES", "TEXT", "NULL"},
    {"LAST_DIAGNOSTIC_TIME", "INTEGER", "NULL"},
    {"ISO_KWP_KEEPALIVE_INTERVAL", "INTEGER", "3000"},
    {"OBDII_RESPONSE_TIMEOUT", "INTEGER", "200"},
    {"DISABLE_MODE_09_SUPPORT", "INTEGER", "0"},
    {"PRIMARY_ECU_ADDRESS", "INTEGER", "NULL"},
    {"PID_INFO", "TEXT", "NULL"},
    {"MODULE_INFO", "TEXT", "NULL"},
    {"DEFAULT_DIAGNOSTIC_SYSTEM", "TEXT", "NULL"},
};

const Column kLogInfoColumns[] = {
    {"LOGFILE_KEY", "INTEGER", "NULL"},  {"VEHICLE_KEY", "INTEGER", "NULL"},
    {"LOGFILE_NAME", "TEXT", "NULL"},    {"LOGFILE_TIME", "INTEGER", "NULL"},
    {"LOGFILE_COMMENT", "TEXT", "NULL"}, {"LOGFILE_DATA_SIZE", "INTEGER", "NULL"},
};

const Column kLogDataColumns[] = {
    {"LOGFILE_KEY", "INTEGER", "NULL"},
    {"LOGFILE_DATA", "BLOB", "NULL"},
};

template <size_t N>
std::vector<std::string> TableInfo(const Column (&columns)[N]) {
    std::vector<std::string> rows;
    for (size_t i = 0; i < N; ++i) {
        rows.push_back(std::to_string(i) + "|" + columns[i].name + "|" + columns[i].type + "|0|" +
                       columns[i].defaultValue + "|0");
    }
    return rows;
}

// The vehicle table of a revision 1 or 2 file: every column but DISABLE_MODE_09_SUPPORT.
std::string OldVehicleTable(bool withMode09Column) {
    std::string sql = "CREATE TABLE VEHICLE_LIST (";
    bool first = true;
    for (const Column& c : kVehicleColumns) {
        bool mode09 = std::string(c.name) == "DISABLE_MODE_09_SUPPORT";
        // The skip comes before the comma is written, so leaving out a column does not leave two
        // commas in a row.
        if (mode09 && !withMode09Column) continue;
        if (!first) sql += ", ";
        first = false;
        sql += std::string(c.name) + " " + c.type;
        // Two columns of the old tables get a DEFAULT clause, 3000 and 200; with the mode 09
        // column included, its 0 is the third.
        if (std::string(c.defaultValue) != "NULL") sql += std::string(" DEFAULT ") + c.defaultValue;
    }
    return sql + ");";
}

class FleetSchemaTest : public FleetTest {
protected:
    // A file as the first revision wrote it, with two vehicles.
    void MakeRevision1File(bool withMode09Column = false) {
        // The raw connection is a local, so it is gone before the test opens the file with
        // FleetDatabase.
        PSqlDatabase db;
        OpenRaw(db, database_);
        // The master row holds compatibility level 1, revision 1 and next vehicle key 2, which
        // fits the vehicles 0 and 1 added below. There is no log counter and there are no log
        // tables yet.
        db.ExecuteUpdate(
            "CREATE TABLE _FLEET_MASTER_LIST_ (COMPATIBILITY_LEVEL INTEGER, DATABASE_REVISION "
            "INTEGER, NEXT_VEHICLE_KEY INTEGER);"
            "INSERT INTO _FLEET_MASTER_LIST_ VALUES (1, 1, 2);");
        db.ExecuteUpdate(OldVehicleTable(withMode09Column).c_str());
        db.ExecuteUpdate(
            "INSERT INTO VEHICLE_LIST (VEHICLE_KEY, OBDII_KEY, DIAGNOSTIC_TYPE, YEAR, MAKE, MODEL, "
            "TYPE, OWNER_NAME) VALUES (0, '17', 1, '1999', 'Make''s', 'M', 'T', 'Ann');"
            "INSERT INTO VEHICLE_LIST (VEHICLE_KEY, OBDII_KEY, DIAGNOSTIC_TYPE, YEAR, MAKE, MODEL, "
            "TYPE) VALUES (1, '18', 0, '2004', 'Other', 'N', 'U');");
    }

    void MakeRevision2File() {
        PSqlDatabase db;
        OpenRaw(db, database_);
        // Revision 2 has the log tables and a log counter. It stands at 5, one past the log with
        // key 4 inserted below, so a test can tell that the counter is carried over and not worked
        // out anew.
        db.ExecuteUpdate(
            "CREATE TABLE _FLEET_MASTER_LIST_ (COMPATIBILITY_LEVEL INTEGER, DATABASE_REVISION "
            "INTEGER, NEXT_VEHICLE_KEY INTEGER, NEXT_LOGFILE_KEY INTEGER);"
            "INSERT INTO _FLEET_MASTER_LIST_ VALUES (1, 2, 1, 5);"
            "CREATE TABLE LOG_FILE_INFO (LOGFILE_KEY INTEGER, VEHICLE_KEY INTEGER, LOGFILE_NAME "
            "TEXT, LOGFILE_TIME INTEGER, LOGFILE_COMMENT TEXT, LOGFILE_DATA_SIZE INTEGER);"
            "CREATE TABLE LOG_FILE_DATA (LOGFILE_KEY INTEGER, LOGFILE_DATA BLOB);");
        db.ExecuteUpdate(OldVehicleTable(false).c_str());
        // The size of 3 in the info row matches the three bytes of the blob.
        db.ExecuteUpdate("INSERT INTO VEHICLE_LIST (VEHICLE_KEY, MAKE) VALUES (0, 'Kept');"
                         "INSERT INTO LOG_FILE_INFO VALUES (4, 0, 'log', 9, 'c', 3);"
                         "INSERT INTO LOG_FILE_DATA VALUES (4, x'010203');");
    }

    // A current file whose master row is then set by the given SQL.
    void MakeFileWithMaster(const std::string& sql) {
        {
            // The inner block ends the life of this object before the master row is changed
            // through another connection.
            FleetDatabase fleet;
            ASSERT_EQ(kFleetOk, fleet.Open(database_.c_str(), kFleetOpenCreate));
        }
        Execute(database_, sql);
    }
};

TEST_F(FleetSchemaTest, MissingFileWithoutCreateFlagIsNotCreated) {
    FleetDatabase fleet;
    EXPECT_EQ(kFleetFileMissing, fleet.Open(database_.c_str(), 0));
    // Permission to upgrade is not permission to create. The checks below make sure that the
    // failed calls left no empty file behind, as merely opening a database for writing could.
    EXPECT_EQ(kFleetFileMissing, fleet.Open(database_.c_str(), kFleetOpenUpgrade));
    EXPECT_FALSE(fleet.IsOpen());
    EXPECT_FALSE(PathExists(database_));
    EXPECT_FALSE(FleetDatabase::FileExists(database_.c_str()));
}

TEST_F(FleetSchemaTest, NewFileHasTheFourTablesAndTheMasterRow) {
    FleetDatabase fleet;
    ASSERT_EQ(kFleetOk, fleet.Open(database_.c_str(), kFleetOpenCreate));
    EXPECT_TRUE(fleet.IsOpen());
    EXPECT_TRUE(FleetDatabase::FileExists(database_.c_str()));
    EXPECT_FALSE(fleet.HasUnsupportedFeatures());
    EXPECT_EQ(1u, fleet.ReadCompatibilityLevel());
    EXPECT_EQ(3u, fleet.ReadDatabaseRevision());
    fleet.Close();
    EXPECT_FALSE(fleet.IsOpen());
    // After Close there is no file to ask, so the revision reads as 0, which no real file has.
    EXPECT_EQ(0u, fleet.ReadDatabaseRevision());

    PSqlDatabase db;
    OpenRaw(db, database_);
    // The query takes in indexes and triggers as well as tables, so an extra object of any kind
    // would show. The underscore sorts after the capital letters, which puts the master table
    // last.
    EXPECT_EQ((std::vector<std::string>{"LOG_FILE_DATA", "LOG_FILE_INFO", "VEHICLE_LIST",
                                        "_FLEET_MASTER_LIST_"}),
              Rows(db, "SELECT name FROM sqlite_master ORDER BY name;"));
    EXPECT_EQ(TableInfo(kMasterColumns), Rows(db, "PRAGMA table_info(_FLEET_MASTER_LIST_);"));
    EXPECT_EQ(TableInfo(kVehicleColumns), Rows(db, "PRAGMA table_info(VEHICLE_LIST);"));
    EXPECT_EQ(TableInfo(kLogInfoColumns), Rows(db, "PRAGMA table_info(LOG_FILE_INFO);"));
    EXPECT_EQ(TableInfo(kLogDataColumns), Rows(db, "PRAGMA table_info(LOG_FILE_DATA);"));
    // Compatibility level 1, revision 3, and both key counters at 0.
    EXPECT_EQ(std::vector<std::string>{"1|3|0|0"}, Rows(db, "SELECT * FROM _FLEET_MASTER_LIST_;"));
    db.Close();

    // Encrypted on disk, and opened again without any flag.
    std::vector<uint8_t> bytes = ReadBytes(database_);
    // The comparison below reads 16 bytes: an unencrypted SQLite file begins with the 15
    // characters of that text and a zero byte. The length is checked first to keep memcmp inside
    // the vector.
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_NE(0, std::memcmp(bytes.data(), "SQLite format 3", 16));
    EXPECT_EQ(kFleetOk, fleet.Open(database_.c_str(), 0));
    EXPECT_TRUE(SinkLines().empty());
}

TEST_F(FleetSchemaTest, DefaultFileLivesInTheApplicationDataFolder) {
    // SetUp points XDG_DATA_HOME at "data" in the test folder but does not create it, so the
    // folders on the way to the file have to be made before Open can succeed.
    std::string expected = Path("data") + "/orvanetessold/kst_fleetdb.vdb";
    EXPECT_EQ(expected, GetDefaultFleetDatabasePath().c_str());
    FleetDatabase fleet;
    ASSERT_EQ(kFleetOk, fleet.Open(GetDefaultFleetDatabasePath(), kFleetOpenCreate));
    EXPECT_TRUE(PathExists(expected));
}

TEST_F(FleetSchemaTest, Revision1FileUpgradesOnlyWithTheUpgradeFlag) {
    MakeRevision1File();
    // The bytes are kept so that the refused attempts can be shown to have written nothing;
    // looking at the revision alone would miss smaller changes.
    const std::vector<uint8_t> before = ReadBytes(database_);
    {
        FleetDatabase fleet;
        EXPECT_EQ(kFleetUpgradeNotAllowed, fleet.Open(database_.c_str(), 0));
        // The create flag concerns missing files and must not be taken as leave to upgrade an
        // existing one.
        EXPECT_EQ(kFleetUpgradeNotAllowed, fleet.Open(database_.c_str(), kFleetOpenCreate));
        EXPECT_FALSE(fleet.IsOpen());
    }
    EXPECT_EQ(before, ReadBytes(database_));
    EXPECT_FALSE(PathExists(database_ + "-journal"));

    FleetDatabase fleet;
    ASSERT_EQ(kFleetOk, fleet.Open(database_.c_str(), kFleetOpenCreate | kFleetOpenUpgrade));
    EXPECT_EQ(3u, fleet.ReadDatabaseRevision());
    EXPECT_FALSE(fleet.HasUnsupportedFeatures());
    // Revision 1 goes through both steps to 3. The vehicle counter keeps its 2, and the new log
    // counter is added without a value, so it is NULL until the first log.
    EXPECT_EQ((std::vector<std::string>{"1|3|2|NULL"}),
              RowsOf(database_, "SELECT * FROM _FLEET_MASTER_LIST_;"));
    EXPECT_EQ(TableInfo(kLogInfoColumns), RowsOf(database_, "PRAGMA table_info(LOG_FILE_INFO);"));
    EXPECT_EQ(TableInfo(kLogDataColumns), RowsOf(database_, "PRAGMA table_info(LOG_FILE_DATA);"));
    // The vehicles were there before the column, so their 0 comes from the default it was added
    // with.
    EXPECT_EQ((std::vector<std::string>{"0|0", "1|0"}),
              RowsOf(database_,
                     "SELECT VEHICLE_KEY, DISABLE_MODE_09_SUPPORT FROM VEHICLE_LIST ORDER BY 1;"));

    bool disabled = true;
    EXPECT_EQ(kFleetOk, fleet.GetDisableMode09Support(0, disabled));
    EXPECT_FALSE(disabled);
    BaseString text;
    EXPECT_EQ(kFleetOk, fleet.GetMake(0, text));
    EXPECT_STREQ("Make's", text.c_str());
    EXPECT_EQ(kFleetOk, fleet.GetOwnerName(0, text));
    EXPECT_STREQ("Ann", text.c_str());
    // The new counter reads NULL as 0; the vehicle counter goes on where it was.
    uint32_t key = 99;
    uint8_t byte = 7;
    EXPECT_EQ(kFleetOk, fleet.AddLogFile(key, 0, "first", 1, "", 1, &byte));
    EXPECT_EQ(0u, key);
    // This key comes from the old counter: vehicles 0 and 1 exist, so the next one is 2.
    EXPECT_EQ(kFleetOk, fleet.AddVehicle(key, "1", 0, "2020", "A", "B", "C"));
    EXPECT_EQ(2u, key);
}

TEST_F(FleetSchemaTest, Revision2FileGainsTheMode09ColumnAndKeepsItsLogs) {
    MakeRevision2File();
    FleetDatabase fleet;
    EXPECT_EQ(kFleetUpgradeNotAllowed, fleet.Open(database_.c_str(), kFleetOpenCreate));
    // Only the second step is left for this file. The upgrade flag is enough by itself, since the
    // file exists.
    ASSERT_EQ(kFleetOk, fleet.Open(database_.c_str(), kFleetOpenUpgrade));
    EXPECT_EQ(3u, fleet.ReadDatabaseRevision());
    EXPECT_EQ(kFleetOk, fleet.SetDisableMode09Support(0, true));
    bool disabled = false;
    EXPECT_EQ(kFleetOk, fleet.GetDisableMode09Support(0, disabled));
    EXPECT_TRUE(disabled);
    IntArray keys;
    ASSERT_EQ(kFleetOk, fleet.GetLogFileKeyList(keys));
    ASSERT_EQ(1u, keys.Count());
    EXPECT_EQ(4, *keys.ItemPtr(0));
    uint32_t key = 0;
    EXPECT_EQ(kFleetOk, fleet.AddLogFile(key, 0, "next", 1, "", 1, "x"));
    // The counter stood at 5 before the upgrade and must go on from there; starting again at 0
    // would sooner or later reach the existing log 4.
    EXPECT_EQ(5u, key);
}

TEST_F(FleetSchemaTest, FailedUpgradeStepLeavesTheLastCompletedRevision) {
    // The revision 3 column is there already, so the second step fails.
    MakeRevision1File(true);
    FleetDatabase fleet;
    // The first step adds the log tables and records revision 2, then the second fails on the
    // column that exists already. Each step is kept by itself, so the file stays at 2 and a later
    // attempt can go on from there.
    EXPECT_EQ(kFleetUpdateFailed, fleet.Open(database_.c_str(), kFleetOpenUpgrade));
    EXPECT_FALSE(fleet.IsOpen());
    // Revision 2 with the vehicle counter untouched and the log counter still NULL, so nothing of
    // the failed step remains.
    EXPECT_EQ((std::vector<std::string>{"1|2|2|NULL"}),
              RowsOf(database_, "SELECT * FROM _FLEET_MASTER_LIST_;"));
    EXPECT_EQ(
        2u,
        RowsOf(database_, "SELECT name FROM sqlite_master WHERE name LIKE 'LOG_FILE_%';").size());
    ASSERT_FALSE(SinkLines().empty());
    EXPECT_NE(std::string::npos, SinkLines().back().find("duplicate column"));
}

TEST_F(FleetSchemaTest, MasterRowDecidesWhetherTheFileOpens) {
    // The two numbers mean different things. A higher compatibility level shuts this program out,
    // while a higher revision still opens and is only reported through HasUnsupportedFeatures. A
    // missing row, a NULL in either number and level 0 all count as having no version.
    struct Case {
        const char* sql;
        int result;
        bool unsupported;
    } const cases[] = {
        {"UPDATE _FLEET_MASTER_LIST_ SET COMPATIBILITY_LEVEL = 2;", kFleetIncompatible, false},
        {"UPDATE _FLEET_MASTER_LIST_ SET DATABASE_REVISION = 4;", kFleetOk, true},
        {"DELETE FROM _FLEET_MASTER_LIST_;", kFleetNoVersion, false},
        {"UPDATE _FLEET_MASTER_LIST_ SET COMPATIBILITY_LEVEL = NULL;", kFleetNoVersion, false},
        {"UPDATE _FLEET_MASTER_LIST_ SET DATABASE_REVISION = NULL;", kFleetNoVersion, false},
        {"UPDATE _FLEET_MASTER_LIST_ SET COMPATIBILITY_LEVEL = 0;", kFleetNoVersion, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // MakeFileWithMaster creates a database and edits its master row, so the file of the
        // previous case has to go first; some of those would not open.
        std::remove(database_.c_str());
        MakeFileWithMaster(c.sql);
        const std::vector<uint8_t> before = ReadBytes(database_);
        FleetDatabase fleet;
        // Both flags are given, so a refusal cannot be due to a missing permission, and neither
        // flag may lead to a repair of the master row.
        EXPECT_EQ(c.result, fleet.Open(database_.c_str(), kFleetOpenCreate | kFleetOpenUpgrade));
        EXPECT_EQ(c.result == kFleetOk, fleet.IsOpen());
        EXPECT_EQ(c.unsupported, fleet.HasUnsupportedFeatures());
        // Closing comes before the file is read again, so the comparison sees its final state. For
        // a refused file nothing is open, and the call must be harmless.
        fleet.Close();
        if (c.result != kFleetOk) {
            EXPECT_EQ(before, ReadBytes(database_));
            uint32_t key = 0;
            EXPECT_EQ(kFleetNotOpen, fleet.AddVehicle(key, "", 0, "", "", "", ""));
        }
    }
}

TEST_F(FleetSchemaTest, OtherDatabasesAreLeftByteForByteUnchanged) {
    struct Case {
        const char* label;
        int encryption;
        const char* passPhrase;  // null: the fleet pass phrase
        int result;
    } const cases[] = {
        {"plain SQLite file", PSqlDatabase::kEncryptionNone, "", kFleetOpenFailed},
        {"fleet key, other tables", PSqlDatabase::kEncryptionAny, nullptr, kFleetSchemaFailed},
        {"another pass phrase", PSqlDatabase::kEncryptionAny, "not the fleet", kFleetOpenFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::remove(database_.c_str());
        {
            PSqlDatabase db;
            db.Open(database_.c_str(), 0x06, c.encryption,
                    c.passPhrase != nullptr ? BaseString(c.passPhrase)
                                            : GetFleetDatabasePassPhrase());
            // The file has a VEHICLE_LIST of its own but no master table. With the fleet pass
            // phrase it can be read, so Open goes as far as creating the schema and runs into that
            // table; whatever it had made by then must be rolled back. The other two files already
            // fail to open.
            db.ExecuteUpdate("CREATE TABLE customers (name TEXT, phone TEXT);"
                             "INSERT INTO customers VALUES ('Jo', '555');"
                             "CREATE TABLE VEHICLE_LIST (VEHICLE_KEY INTEGER);");
        }
        const std::vector<uint8_t> before = ReadBytes(database_);
        ASSERT_FALSE(before.empty());
        // The result must not depend on the flags: the four values 0 to 3 give the same refusal,
        // each with one sink line.
        for (uint32_t flags = 0; flags < 4; ++flags) {
            ClearSinkLines();
            FleetDatabase fleet;
            EXPECT_EQ(c.result, fleet.Open(database_.c_str(), flags)) << flags;
            EXPECT_FALSE(fleet.IsOpen());
            EXPECT_EQ(1u, SinkLines().size());
        }
        EXPECT_EQ(before, ReadBytes(database_));
        EXPECT_FALSE(PathExists(database_ + "-journal"));
    }
}

TEST_F(FleetSchemaTest, EmptyFileGetsTheSchema) {
    // SQLite takes a file of length zero for an empty database. As the file exists, the schema is
    // written without the create flag.
    std::FILE* file = std::fopen(database_.c_str(), "wb");
    ASSERT_NE(nullptr, file);
    std::fclose(file);
    FleetDatabase fleet;
    ASSERT_EQ(kFleetOk, fleet.Open(database_.c_str(), 0));
    EXPECT_EQ(3u, fleet.ReadDatabaseRevision());
}

TEST_F(FleetSchemaTest, CreateSchemaNeverReplacesExistingTables) {
    FleetDatabase fleet;
    ASSERT_EQ(kFleetNotOpen, fleet.CreateSchema());
    ASSERT_EQ(kFleetOk, fleet.Open(database_.c_str(), kFleetOpenCreate));
    uint32_t key = 0;
    ASSERT_EQ(kFleetOk, fleet.AddVehicle(key, "1", 0, "2001", "Kept", "", ""));
    // The tables are there, so creating them again must fail and leave the vehicle added above in
    // place.
    EXPECT_EQ(kFleetSchemaFailed, fleet.CreateSchema());
    BaseString make;
    EXPECT_EQ(kFleetOk, fleet.GetMake(key, make));
    EXPECT_STREQ("Kept", make.c_str());
    // Upgrading a current file: the steps fail and change nothing.
    EXPECT_EQ(kFleetOk, fleet.Upgrade());
    EXPECT_EQ(kFleetUpdateFailed, fleet.UpgradeToRevision2());
    EXPECT_EQ(kFleetUpdateFailed, fleet.UpgradeToRevision3());
    EXPECT_EQ(3u, fleet.ReadDatabaseRevision());
}

TEST_F(FleetSchemaTest, SinkLinesNameTheExceptionAndTheHandler) {
    FleetDatabase fleet;
    ASSERT_EQ(kFleetOk, fleet.Open(database_.c_str(), kFleetOpenCreate));
    BaseString text;
    EXPECT_EQ(kFleetQueryFailed, fleet.GetMake(42, text));
    std::vector<std::string> lines = SinkLines();
    ASSERT_EQ(1u, lines.size());
    // The line number in the message is matched as any digits, so editing the source it refers to
    // does not break the check. The rest, with the code and its name, is fixed.
    EXPECT_TRUE(std::regex_match(
        lines[0], std::regex("PSqlException: -1: UNKNOWN_ERROR\\[-1\\]: No values returned\\. "
                             "\\(File: fleetdb\\.cpp Line: [0-9]+\\)")))
        << lines[0];

    // A long message is cut to the buffer on a character boundary.
    std::string longMessage;
    // 400 characters of two bytes each make 800 bytes, more than the 499 a line may have.
    for (int i = 0; i < 400; ++i) longMessage += "\xC3\xBC";
    Execute(database_, "CREATE TRIGGER refuse BEFORE UPDATE ON VEHICLE_LIST BEGIN SELECT "
                       "RAISE(ABORT, '" +
                           longMessage + "'); END;");
    uint32_t key = 0;
    // The trigger acts on updates only, so the vehicle can still be added and the first failure is
    // the one from SetModel.
    ASSERT_EQ(kFleetOk, fleet.AddVehicle(key, "", 0, "", "", "", ""));
    ClearSinkLines();
    EXPECT_EQ(kFleetUpdateFailed, fleet.SetModel(key, "x"));
    lines = SinkLines();
    ASSERT_EQ(1u, lines.size());
    const std::string& line = lines[0];
    EXPECT_EQ(0u, line.find("PSqlException: 19: SQLITE_CONSTRAINT[19]: \xC3\xBC"));
    // The text before the message is 42 bytes long, so with two-byte characters a whole line has
    // an even length. The longest that fits is 498 = 42 + 228 * 2; a line of 499 would end in half
    // a character.
    EXPECT_LE(line.size(), 499u);
    EXPECT_GE(line.size(), 498u);
    // Ends on a whole two-byte character.
    size_t tail = line.find_last_not_of("\xC3\xBC");
    // tail is the last byte that belongs to neither half of the character, the space at index 41.
    // For a line of 498 bytes, 498 - 41 - 1 = 456 bytes follow, an even number.
    EXPECT_EQ(0u, (line.size() - tail - 1) % 2);
    EXPECT_EQ('\xBC', line.back());
}

}  // namespace

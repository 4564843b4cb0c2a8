// The definition-database reader on small encrypted databases made here: opening and the
// compatibility check, the vehicle selection lists, the key lookup over several files, the
// vehicle's variables and diagnostic systems, translated columns, trouble-code and module-name
// lookups, and the list and number readings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/obdii_diagnostic_system.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_log.h"
#include "engine/obdii_vehicle.h"
#include "engine/obdii_database.h"
#include "storage/psql.h"
#include "tests/storage/storage_fixture.h"

namespace {

// MakeDatabase encrypts with this phrase and OpenDatabase opens with it, so the two must go on
// using the same constant. Only the wrong-phrase check passes something else.
const char kReaderPass[] = "tests";

// Records the engine log while it lives.
class LogLines {
public:
    // The log callback is a plain function with no user pointer, so the live recorder is found
    // through Current(). That allows one recorder at a time: a second one would take over the
    // lines, and its destructor would stop the logging for both.
    LogLines() {
        Current() = this;
        ObdiiSetLogLevel(9);
        ObdiiSetLogCallback(&Record);
    }
    // The callback is taken out before the pointer is cleared, which undoes the constructor's
    // steps and leaves logging off for the next test.
    ~LogLines() {
        ObdiiSetLogCallback(nullptr);
        ObdiiSetLogLevel(0);
        Current() = nullptr;
    }
    // The whole line must match, trailing newline included. Some engine messages end in "\n" and
    // some do not, so the expected text has to copy that exactly.
    bool Has(const std::string& text) const {
        for (const std::string& line : lines) {
            if (line == text) return true;
        }
        return false;
    }
    // Counts exact matches like Has(), for messages that are expected once per row.
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& line : lines) n += line == text ? 1 : 0;
        return n;
    }
    // For messages that end in the SQL layer's own exception text, where only the fixed start can
    // be compared. A line shorter than the prefix compares as unequal and is no error.
    bool HasPrefix(const std::string& prefix) const {
        for (const std::string& line : lines) {
            if (line.compare(0, prefix.size(), prefix) == 0) return true;
        }
        return false;
    }
    std::vector<std::string> lines;

private:
    // The pointer sits in a function-local static, so the class needs no separate definition of a
    // static member. It is returned by reference because the constructor and destructor assign
    // through it.
    static LogLines*& Current() {
        static LogLines* current = nullptr;
        return current;
    }
    // Copies the text into a std::string, so nothing depends on how long the engine keeps its
    // buffer. Without a live recorder the line is dropped.
    static void Record(uint32_t, const char* text) {
        if (Current()) Current()->lines.push_back(text);
    }
};

// The smallest content that passes the compatibility check: level 1 and a revision that is neither
// 0 nor NULL. The other tests put it in front of their own tables, as a file without it does not
// open.
const char kReaderMaster[] =
    "CREATE TABLE _OBDII_MASTER_LIST_ (COMPATIBILITY_LEVEL INTEGER, DATABASE_REVISION INTEGER);"
    "INSERT INTO _OBDII_MASTER_LIST_ VALUES (1, 7);";

// ReaderSystemRow inserts without a column list, so the order and number of these 20 columns must
// stay in step with its values. SYSTEM_NAME_DE is the only translated column, which the language
// test relies on.
const char kSystemColumns[] =
    "CREATE TABLE _DIAGNOSTIC_SYSTEM_MASTER_LIST_ (SYSTEM_ID TEXT, COMMENT TEXT, SYSTEM_NAME TEXT, "
    "SYSTEM_NAME_DE TEXT, MANUFACTURER_NAME TEXT, SYSTEM_PRIORITY INTEGER, TARGET_ADDRESS TEXT, "
    "RESPONSE_ADDRESS TEXT, PROTOCOL TEXT, FILTERS TEXT, MODULE_NAMES TEXT, SCAN_MODES TEXT, "
    "PARAMETERS TEXT, DTC_DESCRIPTIONS TEXT, READ_DTC_MODES TEXT, PENDING_DTC_MODES TEXT, "
    "CLEAR_DTC_MODES TEXT, ECU_INFO_MODES TEXT, ECU_PING TEXT, DIAGNOSTIC_SESSION TEXT);";

// A system row with the given id, priority and German name (NULL when empty).
std::string ReaderSystemRow(const std::string& id, int priority, const std::string& nameDe = "") {
    // The id goes into the SQL unescaped, so it must hold no apostrophe. The fixed cells are
    // chosen for the parser: a list with an empty item ('D1,,D2'), filters with commas inside
    // parentheses, and a session text with spaces around its middle part.
    return "INSERT INTO _DIAGNOSTIC_SYSTEM_MASTER_LIST_ VALUES ('" + id + "', 'comment of " + id +
           "', 'Name " + id + "', " + (nameDe.empty() ? "NULL" : "'" + nameDe + "'") +
           ", 'Maker', " + std::to_string(priority) +
           ", 'FUNC', '$7E8', 'ALL_OBDII', 'PASS($7E8,$7E0)|FLOW($7E0,$7E8)', 'MODS', 'OBDII', "
           "'P1,P2', 'D1,,D2', 'OBDII,MODE$19_GM', 'OBDII', 'OBDII,MODE$14', 'OBDII,PING', "
           "'01_00', '(10_92, $3E ,2000)');";
}

class ObdiiDatabaseReaderTest : public ::testing::Test {
protected:
    // Writes an encrypted database from SQL text and returns its path.
    std::string MakeDatabase(const std::string& name, const std::string& sql) {
        // The name becomes a file in the test's temporary folder, so each database made within one
        // test needs its own name.
        const std::string path = folder_.Path(name);
        PSqlDatabase db;
        db.Open(path.c_str(), 0x02 | 0x04, PSqlDatabase::kEncryptionAes128, kReaderPass);
        // One call runs the whole script, which lets callers join several CREATE and INSERT
        // statements into one string.
        db.ExecuteUpdate(sql.c_str());
        // The writer is closed before the path is handed out, so the reader under test is the only
        // one holding the file.
        db.Close();
        return path;
    }

    // Gives nullptr when the file does not open, so callers assert the pointer before using it.
    // The vehicle is attached here because the load methods put their variables and systems into
    // vehicle_, where the tests then look for them.
    std::unique_ptr<ObdiiDatabase> OpenDatabase(const std::string& path) {
        std::unique_ptr<ObdiiDatabase> database(new ObdiiDatabase(&context_));
        if (!database->Open(path.c_str(), kReaderPass)) return nullptr;
        database->SetVehicle(&vehicle_);
        return database;
    }

    // Databases opened in a test body are locals and are destroyed before these members, so the
    // context and vehicle pointers given to them stay valid for as long as they live.
    storagetest::TempFolder folder_;
    ObdiiLibraryContext context_;
    ObdiiVehicle vehicle_;
};

// Copies the list into standard strings so that one EXPECT_EQ checks order, count and content
// together and prints both sides on failure. Empty items are kept, since several tests are about
// whether they survive.
std::vector<std::string> ReaderTexts(const StringArray& list) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list.Count(); ++i) out.push_back(list.Item(i)->c_str());
    return out;
}

// Each rejected case differs from the good file in one respect. All of them decrypt properly, so
// the refusal comes from the content check and not from the pass phrase.
TEST_F(ObdiiDatabaseReaderTest, OpensOnlyCompatibleFilesWithTheRightPassPhrase) {
    struct Case {
        const char* name;
        std::string sql;
        bool opens;
    } cases[] = {
        {"good", kReaderMaster, true},
        {"level 2",
         "CREATE TABLE _OBDII_MASTER_LIST_ (COMPATIBILITY_LEVEL INTEGER, DATABASE_REVISION "
         "INTEGER); INSERT INTO _OBDII_MASTER_LIST_ VALUES (2, 7);",
         false},
        {"revision 0",
         "CREATE TABLE _OBDII_MASTER_LIST_ (COMPATIBILITY_LEVEL INTEGER, DATABASE_REVISION "
         "INTEGER); INSERT INTO _OBDII_MASTER_LIST_ VALUES (1, 0);",
         false},
        {"revision NULL",
         "CREATE TABLE _OBDII_MASTER_LIST_ (COMPATIBILITY_LEVEL INTEGER, DATABASE_REVISION "
         "INTEGER); INSERT INTO _OBDII_MASTER_LIST_ VALUES (1, NULL);",
         false},
        {"no row",
         "CREATE TABLE _OBDII_MASTER_LIST_ (COMPATIBILITY_LEVEL INTEGER, DATABASE_REVISION "
         "INTEGER);",
         false},
        {"no revision column",
         "CREATE TABLE _OBDII_MASTER_LIST_ (COMPATIBILITY_LEVEL INTEGER); INSERT INTO "
         "_OBDII_MASTER_LIST_ VALUES (1);",
         false},
        {"no master", "CREATE TABLE other (a TEXT);", false},
    };
    // The counter gives each case its own file, compat0 to compat6, so no case opens tables left
    // by another.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = MakeDatabase("compat" + std::to_string(n++), c.sql);
        // The recorder starts after the file is written, so it holds only what opening logs.
        LogLines log;
        ObdiiDatabase database(&context_);
        EXPECT_EQ(c.opens, database.Open(path.c_str(), kReaderPass));
        // The incompatibility message and the success message exclude each other, while the
        // "Opening" line comes in both outcomes because it is logged before the result is known.
        EXPECT_EQ(!c.opens, log.Has("This is an invalid or incompatible OBD-II database!\n"));
        EXPECT_TRUE(log.Has("Opening database file: " + path + "\n"));
        EXPECT_EQ(c.opens, log.Has("Successfully opened database!\n"));
    }

    // The content is known to be good, so only the pass phrase can make the next open fail. That
    // failure is logged with a different message from the compatibility one.
    const std::string good = MakeDatabase("pass", kReaderMaster);
    LogLines log;
    ObdiiDatabase wrong(&context_);
    EXPECT_FALSE(wrong.Open(good.c_str(), "wrong"));
    EXPECT_TRUE(log.HasPrefix("Failed to open database file! "));
    ObdiiDatabase missing(&context_);
    // Nothing was written at this path, and opening it must fail like any other bad file.
    EXPECT_FALSE(missing.Open(folder_.Path("absent").c_str(), kReaderPass));
}

// K1 and K6 share year, make, model and type, which gives both the duplicate for the lists and the
// double match for the key lookup. K3 has an empty type and K4 a NULL one. The rows are
// deliberately out of order, Zeta before Alpha and 2004 before 1999, so a sorted result cannot
// come from the row order.
const char kVehicles[] =
    "CREATE TABLE _VEHICLE_MASTER_LIST_ (OBDII_KEY TEXT, YEAR TEXT, MAKE TEXT, MODEL TEXT, "
    "TYPE TEXT, VEHICLE_VARS TEXT, ECU_VARIANT TEXT, DIAGNOSTIC_SYSTEMS TEXT);"
    "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('K1', '2004', 'Zeta', 'Mk2', 'Coupe', '', '', '');"
    "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('K2', '2004', 'Zeta', 'Mk2', 'Estate', '', '', '');"
    "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('K3', '2004', 'Alpha', 'One', '', '', '', '');"
    "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('K4', '1999', 'Zeta', 'Mk1', NULL, '', '', '');"
    "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('K5', '2004', 'Zeta', 'Mk1', 'Coupe', '', '', '');"
    "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('K6', '2004', 'Zeta', 'Mk2', 'Coupe', '', '', '');"
    "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('O''K', '2010', 'O''Brien', 'X', 'Y', '', '', '');"
    "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('OBDII_GENERIC', NULL, NULL, NULL, NULL, '', '', "
    "'');";

// Each list is narrowed by the choices before it: makes by year, models by year and make, types by
// all three.
TEST_F(ObdiiDatabaseReaderTest, SelectionListsAreSortedDistinctAndWithoutEmptyValues) {
    std::unique_ptr<ObdiiDatabase> db =
        OpenDatabase(MakeDatabase("v", std::string(kReaderMaster) + kVehicles));
    ASSERT_TRUE(db);
    // Eight rows give three years: 2004 occurs five times but is listed once, and the generic
    // row's NULL year is left out.
    EXPECT_EQ((std::vector<std::string>{"1999", "2004", "2010"}), ReaderTexts(db->GetYearList()));
    EXPECT_EQ((std::vector<std::string>{"Alpha", "Zeta"}), ReaderTexts(db->GetMakeList("2004")));
    // Mk1 comes from K5. K4 is also a Zeta Mk1 but belongs to 1999, so it has no part in this
    // list.
    EXPECT_EQ((std::vector<std::string>{"Mk1", "Mk2"}),
              ReaderTexts(db->GetModelList("2004", "Zeta")));
    // K1 and K6 both say Coupe and yield one entry, while K2 adds Estate.
    EXPECT_EQ((std::vector<std::string>{"Coupe", "Estate"}),
              ReaderTexts(db->GetTypeList("2004", "Zeta", "Mk2")));
    // K3 stores an empty text as its type and K4 below stores NULL. Both must give an empty list
    // and not a list with one blank entry.
    EXPECT_TRUE(ReaderTexts(db->GetTypeList("2004", "Alpha", "One")).empty());
    EXPECT_TRUE(ReaderTexts(db->GetTypeList("1999", "Zeta", "Mk1")).empty());
    // The apostrophe comes back as stored. Only the SQL literal doubles it.
    EXPECT_EQ((std::vector<std::string>{"O'Brien"}), ReaderTexts(db->GetMakeList("2010")));

    StringArray years, makes, models, types;
    // An entry already in the caller's list shows that the results are appended: it stays first,
    // outside the sorted part.
    years.Add("earlier");
    // The type argument narrows nothing. No row has the type "ignored", yet both types of the 2004
    // Zeta Mk2 come back.
    EXPECT_EQ(kObdiiSuccess, db->GetVehicleSelectionLists("2004", "Zeta", "Mk2", "ignored", &years,
                                                          &makes, &models, &types));
    EXPECT_EQ((std::vector<std::string>{"earlier", "1999", "2004", "2010"}), ReaderTexts(years));
    EXPECT_EQ((std::vector<std::string>{"Alpha", "Zeta"}), ReaderTexts(makes));
    EXPECT_EQ((std::vector<std::string>{"Mk1", "Mk2"}), ReaderTexts(models));
    EXPECT_EQ((std::vector<std::string>{"Coupe", "Estate"}), ReaderTexts(types));

    // A file without the vehicle table gives empty lists.
    std::unique_ptr<ObdiiDatabase> bare = OpenDatabase(MakeDatabase("bare", kReaderMaster));
    ASSERT_TRUE(bare);
    EXPECT_TRUE(ReaderTexts(bare->GetYearList()).empty());
}

// The facade's search: every database in turn until one answers 0.
ObdiiResultCode FindKey(const std::vector<ObdiiDatabase*>& databases, const char* year,
                        const char* make, const char* model, const char* type, BaseString* key) {
    // The order of the vector decides which file wins. A miss must leave the key alone, because
    // the same string is passed on to the next database.
    for (ObdiiDatabase* db : databases) {
        if (db->GetObdiiKeyForVehicle(year, make, model, type, key) == kObdiiSuccess)
            return kObdiiSuccess;
    }
    return kObdiiNotFound;
}

// Three files are used: one with other vehicles, one with the wanted vehicle and one without a
// vehicle table.
TEST_F(ObdiiDatabaseReaderTest, KeyLookupGoesOnToTheFileThatHasTheVehicle) {
    // This vehicle table has no ECU_VARIANT column, so the test also shows that the key lookup
    // does not need it.
    const char kOther[] =
        "CREATE TABLE _VEHICLE_MASTER_LIST_ (OBDII_KEY TEXT, YEAR TEXT, MAKE TEXT, MODEL TEXT, "
        "TYPE TEXT, VEHICLE_VARS TEXT, DIAGNOSTIC_SYSTEMS TEXT);"
        "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('SECOND', '2012', 'Beta', 'B', 'Van', '', '');";
    std::unique_ptr<ObdiiDatabase> first =
        OpenDatabase(MakeDatabase("first", std::string(kReaderMaster) + kVehicles));
    std::unique_ptr<ObdiiDatabase> second =
        OpenDatabase(MakeDatabase("second", std::string(kReaderMaster) + kOther));
    std::unique_ptr<ObdiiDatabase> none = OpenDatabase(MakeDatabase("none", kReaderMaster));
    // OpenDatabase returns nullptr on failure, so one assertion guards all three before any is
    // used.
    ASSERT_TRUE(first && second && none);

    // The preset text reveals any write by a failed lookup.
    BaseString key("untouched");
    EXPECT_EQ(kObdiiNotFound, first->GetObdiiKeyForVehicle("2012", "Beta", "B", "Van", &key));
    EXPECT_STREQ("untouched", key.c_str());
    // A file without a vehicle table answers "not found" just like a file without the vehicle, so
    // a search can go on past it.
    EXPECT_EQ(kObdiiNotFound, none->GetObdiiKeyForVehicle("2012", "Beta", "B", "Van", &key));
    // The first two files miss and the last one answers, which proves that neither kind of miss
    // ends the search.
    EXPECT_EQ(kObdiiSuccess,
              FindKey({none.get(), first.get(), second.get()}, "2012", "Beta", "B", "Van", &key));
    EXPECT_STREQ("SECOND", key.c_str());

    // The key still holds "SECOND" from the search above, so it is set back before the next check
    // for unwanted writes.
    key = "untouched";
    // Only the type differs from the stored Van, so a match on year, make and model alone is not
    // enough.
    EXPECT_EQ(kObdiiNotFound,
              FindKey({first.get(), second.get()}, "2012", "Beta", "B", "Truck", &key));
    EXPECT_STREQ("untouched", key.c_str());

    // Quotes are escaped, not cut.
    EXPECT_EQ(kObdiiSuccess, first->GetObdiiKeyForVehicle("2010", "O'Brien", "X", "Y", &key));
    EXPECT_STREQ("O'K", key.c_str());

    // Two matching rows: the first key, and the content error is logged.
    LogLines log;
    // K1 and K6 both match. The lookup still succeeds, because a content error in the file should
    // not stop the user from selecting the vehicle.
    EXPECT_EQ(kObdiiSuccess, first->GetObdiiKeyForVehicle("2004", "Zeta", "Mk2", "Coupe", &key));
    EXPECT_STREQ("K1", key.c_str());
    EXPECT_TRUE(log.Has(
        "ERROR: Multiple vehicles matching that year/make/model/type! PLEASE CONTACT TECH SUPPORT!\n"));
}

// Checks the text of the query alone. No vehicle table exists in this file, as the query is built
// and not run.
TEST_F(ObdiiDatabaseReaderTest, VehicleQueryAddsGenericRowsAndEscapesTheKey) {
    std::unique_ptr<ObdiiDatabase> db = OpenDatabase(MakeDatabase("q", kReaderMaster));
    ASSERT_TRUE(db);
    // The last argument is a set of flags. With 0 the query names the vehicle's own key only. The
    // apostrophe in the key is doubled, since it would otherwise end the SQL literal early.
    vehicle_.SetVehicle("2004", "Zeta", "Mk2", "Coupe", "O'K", 0);
    EXPECT_STREQ("SELECT * FROM _VEHICLE_MASTER_LIST_ WHERE (OBDII_KEY = 'O''K');",
                 db->BuildVehicleQuery().c_str());
    // With 0x3 the generic key is joined by OR, so one query fetches both rows. The load tests
    // pass 1 and get the generic row as well.
    vehicle_.SetVehicle("2004", "Zeta", "Mk2", "Coupe", "K1", 0x3);
    EXPECT_STREQ("SELECT * FROM _VEHICLE_MASTER_LIST_ WHERE (OBDII_KEY = 'K1' OR OBDII_KEY = "
                 "'OBDII_GENERIC');",
                 db->BuildVehicleQuery().c_str());
}

// Items are separated by '|' and a name ends at the first '=', so FORMULA=a=b gives the value
// "a=b".
TEST_F(ObdiiDatabaseReaderTest, VehicleVariablesAndEcuVariantsAccumulateOverTheRows) {
    // The BAD row puts a valid item in front of the broken one, which shows how much is stored
    // before the load fails.
    const char kRows[] =
        "CREATE TABLE _VEHICLE_MASTER_LIST_ (OBDII_KEY TEXT, VEHICLE_VARS TEXT, ECU_VARIANT TEXT, "
        "DIAGNOSTIC_SYSTEMS TEXT);"
        "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('K1', 'ENGINE=V8|FORMULA=a=b', 'V8,,MT', '');"
        "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('OBDII_GENERIC', 'NO_OBDII_MODE_09=1', '', '');"
        "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('BAD', 'GOOD=1|EMPTY=', '', '');";
    std::unique_ptr<ObdiiDatabase> db =
        OpenDatabase(MakeDatabase("vars", std::string(kReaderMaster) + kRows));
    ASSERT_TRUE(db);
    // Only the key and the flags choose the rows, so year, make, model and type may stay empty.
    vehicle_.SetVehicle("", "", "", "", "K1", 1);
    EXPECT_TRUE(db->LoadVehicleInformation());
    BaseString value;
    // Stored as ENGINE and asked for as "engine": variable names are matched without regard to
    // case.
    EXPECT_TRUE(vehicle_.GetVehicleVariableString("engine", &value));
    EXPECT_STREQ("V8", value.c_str());
    EXPECT_TRUE(vehicle_.GetVehicleVariableString("FORMULA", &value));
    EXPECT_STREQ("a=b", value.c_str());
    // This variable exists only in the generic row, so finding it shows that the second row was
    // added to the first and did not replace it.
    EXPECT_TRUE(vehicle_.HasVehicleVariable("NO_OBDII_MODE_09"));
    // 'V8,,MT' gives two variants. The empty item is dropped here, although SplitList itself keeps
    // it.
    EXPECT_EQ((std::vector<std::string>{"V8", "MT"}), ReaderTexts(vehicle_.GetEcuVariants()));

    // A variable item with an empty value fails after the items before it were added.
    vehicle_.SetVehicle("", "", "", "", "BAD", 0);
    LogLines log;
    // The cell is read from left to right and nothing is rolled back, so after a false result the
    // vehicle holds part of its variables.
    EXPECT_FALSE(db->LoadVehicleInformation());
    EXPECT_TRUE(vehicle_.HasVehicleVariable("GOOD"));
    EXPECT_FALSE(vehicle_.HasVehicleVariable("EMPTY"));
    // The message quotes the whole cell and not just the failing item.
    EXPECT_TRUE(log.Has(
        "ObdiiDatabase::ParseVehicleVars(): Invalid vehicle variable string: GOOD=1|EMPTY=\n"));
    EXPECT_TRUE(log.Has("ERROR: Invalid vehicle variable string for selected vehicle!\n"));
    EXPECT_TRUE(log.Has(
        "ERROR: SOME FUNCTIONALITY MAY NOT WORK CORRECTLY, PLEASE NOTIFY TECHNICAL SUPPORT!\n"));
}

// A missing ECU_VARIANT column is tolerated, whereas a missing column in a diagnostic system row
// fails the load.
TEST_F(ObdiiDatabaseReaderTest, MissingEcuVariantColumnSelectsTheVehicleWithoutVariants) {
    const char kRows[] = "CREATE TABLE _VEHICLE_MASTER_LIST_ (OBDII_KEY TEXT, VEHICLE_VARS TEXT, "
                         "DIAGNOSTIC_SYSTEMS TEXT);"
                         "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('K1', 'A=1', '');"
                         "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('OBDII_GENERIC', 'B=2', '');";
    std::unique_ptr<ObdiiDatabase> db =
        OpenDatabase(MakeDatabase("novar", std::string(kReaderMaster) + kRows));
    ASSERT_TRUE(db);
    vehicle_.SetVehicle("", "", "", "", "K1", 1);
    LogLines log;
    EXPECT_TRUE(db->LoadVehicleInformation());
    EXPECT_TRUE(vehicle_.HasVehicleVariable("A"));
    EXPECT_TRUE(vehicle_.HasVehicleVariable("B"));
    EXPECT_EQ(0u, vehicle_.GetEcuVariants().Count());
    // The message is logged once for each row read, here K1 and the generic row, which makes two.
    EXPECT_EQ(2, log.Count("This database doesn't seem to have an ECU_VARIANT column. Selecting "
                           "vehicle anyways with no ECU variants!\n"));
}

// The vehicle row names its systems by id, and each id is then looked up in the system table. The
// empty item in 'S5,,S1' must add no system and cause no error.
TEST_F(ObdiiDatabaseReaderTest, LoadsEveryFieldOfADiagnosticSystemRow) {
    const std::string sql =
        std::string(kReaderMaster) +
        "CREATE TABLE _VEHICLE_MASTER_LIST_ (OBDII_KEY TEXT, VEHICLE_VARS TEXT, "
        "DIAGNOSTIC_SYSTEMS TEXT);"
        "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('K1', '', 'S5,,S1');"
        "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('OBDII_GENERIC', '', 'S3');" +
        kSystemColumns + ReaderSystemRow("S5", 5) + ReaderSystemRow("S1", 1, "Erstes") +
        ReaderSystemRow("S3", 3);
    std::unique_ptr<ObdiiDatabase> db = OpenDatabase(MakeDatabase("sys", sql));
    ASSERT_TRUE(db);
    vehicle_.SetVehicle("", "", "", "", "K1", 1);
    LogLines log;
    ASSERT_TRUE(db->LoadDiagnosticSystems());
    // Two systems come from K1 and one from the generic row. They are ordered by priority, 1, 3,
    // 5, and not in the order in which the rows list them.
    ASSERT_EQ(3u, vehicle_.GetDiagnosticSystemCount());
    EXPECT_STREQ("S1", vehicle_.GetDiagnosticSystem(0)->GetSystemId().c_str());
    EXPECT_STREQ("S3", vehicle_.GetDiagnosticSystem(1)->GetSystemId().c_str());
    EXPECT_STREQ("S5", vehicle_.GetDiagnosticSystem(2)->GetSystemId().c_str());

    const ObdiiDiagnosticSystem* s = vehicle_.FindDiagnosticSystem("S1");
    ASSERT_NE(nullptr, s);
    // The system remembers the database it was loaded from, so that database has to outlive any
    // use of this pointer.
    EXPECT_EQ(db.get(), s->GetDatabase());
    EXPECT_STREQ("comment of S1", s->GetComment().c_str());
    EXPECT_STREQ("Name S1", s->GetSystemName().c_str());  // language EN
    EXPECT_STREQ("Maker", s->GetManufacturerName().c_str());
    EXPECT_EQ(1u, s->GetPriority());
    EXPECT_TRUE(s->IsFunctionalTarget());
    EXPECT_EQ(0u, s->GetTargetAddress());  // no interface yet
    // "FUNC" stands for no fixed number. It is resolved per protocol, giving 0x7DF on 11-bit ISO
    // 15765 and 0x33 on ISO 14230.
    EXPECT_EQ(0x7DFu, s->GetTargetAddressForProtocol(kProtocolObdiiIso15765_11Bit500));
    EXPECT_EQ(0x33u, s->GetTargetAddressForProtocol(kProtocolObdiiIso14230FastInit));
    EXPECT_EQ(0x7E8u, s->GetResponseAddress());
    EXPECT_STREQ("ALL_OBDII", s->GetProtocolName().c_str());
    // A group name in the PROTOCOL cell expands to a set, here of 11 protocols, while
    // GetProtocolName() keeps the text as written.
    EXPECT_EQ(11u, s->GetProtocolSet().Count());
    // Filters are split at '|', because the commas inside the parentheses belong to a single
    // filter.
    EXPECT_EQ((std::vector<std::string>{"PASS($7E8,$7E0)", "FLOW($7E0,$7E8)"}),
              ReaderTexts(s->GetMessageFilters()));
    EXPECT_EQ((std::vector<std::string>{"MODS"}), ReaderTexts(s->GetModuleNameTables()));
    EXPECT_EQ((std::vector<std::string>{"OBDII"}), ReaderTexts(s->GetScanModes()));
    EXPECT_EQ((std::vector<std::string>{"P1", "P2"}), ReaderTexts(s->GetParameterTables()));
    // Unlike the system ids and ECU variants, this list keeps its empty item, so the positions
    // match the cell.
    EXPECT_EQ((std::vector<std::string>{"D1", "", "D2"}), ReaderTexts(s->GetTroubleCodeTables()));
    EXPECT_EQ((std::vector<std::string>{"OBDII", "MODE$19_GM"}), ReaderTexts(s->GetReadDtcModes()));
    EXPECT_EQ((std::vector<std::string>{"OBDII"}), ReaderTexts(s->GetPendingDtcModes()));
    EXPECT_EQ((std::vector<std::string>{"OBDII", "MODE$14"}), ReaderTexts(s->GetClearDtcModes()));
    EXPECT_EQ((std::vector<std::string>{"OBDII", "PING"}), ReaderTexts(s->GetEcuInfoModes()));
    EXPECT_STREQ("01_00", s->GetEcuPingMode().c_str());
    // The cell '(10_92, $3E ,2000)' loses its parentheses, is cut at the commas and has its parts
    // trimmed: the command that starts the session, the one that keeps it alive, and the interval
    // as a number.
    EXPECT_STREQ("10_92", s->GetSessionInitCommand().c_str());
    EXPECT_STREQ("$3E", s->GetSessionKeepAliveCommand().c_str());
    EXPECT_EQ(2000u, s->GetSessionKeepAliveInterval());
    // These lines carry no trailing newline, unlike the messages about opening, and Has() would
    // miss them if one were added.
    EXPECT_TRUE(log.Has("Loaded diagnostic system: S1"));
    EXPECT_TRUE(log.Has("\t Diagnostic Session: Init: 10_92 KeepAlive: $3E Interval: 2000"));

    // Without the generic flag only the vehicle's own rows count.
    vehicle_.SetVehicle("", "", "", "", "K1", 0);
    ASSERT_TRUE(db->LoadDiagnosticSystems());
    EXPECT_EQ(2u, vehicle_.GetDiagnosticSystemCount());
}

// Two ways to fail are covered: an id that occurs twice in the system table, and a system table
// that lacks a needed column.
TEST_F(ObdiiDatabaseReaderTest, BadSystemRowsFailTheLoad) {
    // The two S1 rows differ in priority, so the test can tell which of them was kept.
    const std::string duplicate = std::string(kReaderMaster) +
                                  "CREATE TABLE _VEHICLE_MASTER_LIST_ (OBDII_KEY TEXT, "
                                  "VEHICLE_VARS TEXT, DIAGNOSTIC_SYSTEMS TEXT);"
                                  "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('K1', '', 'S1,S2');" +
                                  kSystemColumns + ReaderSystemRow("S1", 1) +
                                  ReaderSystemRow("S1", 2) + ReaderSystemRow("S2", 2);
    std::unique_ptr<ObdiiDatabase> db = OpenDatabase(MakeDatabase("dup", duplicate));
    ASSERT_TRUE(db);
    vehicle_.SetVehicle("", "", "", "", "K1", 0);
    LogLines log;
    // The load stops at the first bad system, so S2 is missing although its own row is fine.
    EXPECT_FALSE(db->LoadDiagnosticSystems());
    ASSERT_EQ(1u, vehicle_.GetDiagnosticSystemCount());  // the first S1 stays, S2 is not reached
    EXPECT_EQ(1u, vehicle_.GetDiagnosticSystem(0)->GetPriority());
    EXPECT_TRUE(
        log.Has("ERROR: DIAGNOSTIC SYSTEM 'S1' IS NOT UNIQUE! PLEASE NOTIFY TECH SUPPORT!"));

    // A missing column (here ECU_PING) keeps the system out.
    const std::string missing =
        std::string(kReaderMaster) +
        "CREATE TABLE _VEHICLE_MASTER_LIST_ (OBDII_KEY TEXT, VEHICLE_VARS TEXT, "
        "DIAGNOSTIC_SYSTEMS TEXT); INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('K1', '', 'S1');"
        "CREATE TABLE _DIAGNOSTIC_SYSTEM_MASTER_LIST_ (SYSTEM_ID TEXT, COMMENT TEXT, SYSTEM_NAME "
        "TEXT, MANUFACTURER_NAME TEXT, SYSTEM_PRIORITY INTEGER, TARGET_ADDRESS TEXT, "
        "RESPONSE_ADDRESS TEXT, PROTOCOL TEXT, FILTERS TEXT, MODULE_NAMES TEXT, SCAN_MODES TEXT, "
        "PARAMETERS TEXT, DTC_DESCRIPTIONS TEXT, READ_DTC_MODES TEXT, PENDING_DTC_MODES TEXT, "
        "CLEAR_DTC_MODES TEXT, ECU_INFO_MODES TEXT, DIAGNOSTIC_SESSION TEXT);"
        "INSERT INTO _DIAGNOSTIC_SYSTEM_MASTER_LIST_ VALUES ('S1', '', 'n', 'm', 1, '$7E0', '', "
        "'ALL_OBDII', '', '', '', '', '', '', '', '', '', '');";
    std::unique_ptr<ObdiiDatabase> db2 = OpenDatabase(MakeDatabase("miss", missing));
    ASSERT_TRUE(db2);
    vehicle_.SetVehicle("", "", "", "", "K1", 0);
    // The row exists, but reading ECU_PING throws. The exception is caught and logged inside the
    // load, which returns false without adding a half-filled system.
    EXPECT_FALSE(db2->LoadDiagnosticSystems());
    EXPECT_EQ(0u, vehicle_.GetDiagnosticSystemCount());
    EXPECT_TRUE(log.HasPrefix("ObdiiDatabase::LoadDiagnosticSystem(): Unhandled SQL Exception: "));

    // Files without the master tables load nothing and succeed.
    std::unique_ptr<ObdiiDatabase> bare = OpenDatabase(MakeDatabase("bare", kReaderMaster));
    ASSERT_TRUE(bare);
    // A vehicle is still selected here. A missing table counts as nothing to load, in contrast to
    // the missing column above.
    EXPECT_TRUE(bare->LoadDiagnosticSystems());
    EXPECT_TRUE(bare->LoadVehicleInformation());
}

// A translated read tries the column with the language suffix first. It takes the plain column
// when the suffixed one is absent, NULL or empty, as the cases here and in the trouble-code test
// show.
TEST_F(ObdiiDatabaseReaderTest, TranslatedColumnsFallBackToThePlainColumn) {
    // Table T has a real column with an unknown suffix, NAME_XX. Reading "plain" from it proves
    // that the code itself is refused, and not merely that its column was not found.
    const std::string sql = std::string(kReaderMaster) +
                            "CREATE TABLE _VEHICLE_MASTER_LIST_ (OBDII_KEY TEXT, VEHICLE_VARS "
                            "TEXT, DIAGNOSTIC_SYSTEMS TEXT);"
                            "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('K1', '', 'S1,S2');" +
                            kSystemColumns + ReaderSystemRow("S1", 1, "Erstes") +
                            ReaderSystemRow("S2", 2) +
                            "CREATE TABLE T (NAME TEXT, NAME_XX TEXT);"
                            "INSERT INTO T VALUES ('plain', 'injected');";
    std::unique_ptr<ObdiiDatabase> db = OpenDatabase(MakeDatabase("lang", sql));
    ASSERT_TRUE(db);
    struct Case {
        const char* language;
        const char* first;
        const char* second;
    } cases[] = {
        {"EN", "Name S1", "Name S2"}, {"en", "Name S1", "Name S2"},
        {"DE", "Erstes", "Name S2"},                                 // S2's SYSTEM_NAME_DE is NULL
        {"de", "Erstes", "Name S2"},  {"ES", "Name S1", "Name S2"},  // no SYSTEM_NAME_ES column
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        context_.SetLanguage(c.language);
        // Selecting the vehicle again clears the systems of the previous language, so each round
        // loads its two systems afresh.
        vehicle_.SetVehicle("", "", "", "", "K1", 0);
        ASSERT_TRUE(db->LoadDiagnosticSystems());
        ASSERT_EQ(2u, vehicle_.GetDiagnosticSystemCount());
        EXPECT_STREQ(c.first, vehicle_.GetDiagnosticSystem(0)->GetSystemName().c_str());
        EXPECT_STREQ(c.second, vehicle_.GetDiagnosticSystem(1)->GetSystemName().c_str());
    }

    // Only the ten known language codes name a column; anything else reads the plain column.
    PSqlResultSet rows;
    ASSERT_TRUE(db->ExecuteQuery("SELECT * FROM T;", &rows));
    ASSERT_TRUE(rows.NextRow());
    // The second text contains SQL and would matter if a language code were ever pasted into a
    // query. It must count as unknown like the others, and so must the empty code.
    const char* const kOthers[] = {"XX", "DE' OR 1=1 --", ""};
    for (const char* language : kOthers) {
        context_.SetLanguage(language);
        EXPECT_STREQ("EN", db->GetColumnLanguage().c_str());
        EXPECT_STREQ("plain", db->GetTableTranslatedColumnString(rows, "NAME").c_str());
    }
    const char* const kKnown[] = {"EN", "DE", "RU", "PT", "NL", "PL", "IT", "ES", "EL", "SV"};
    for (const char* language : kKnown) {
        context_.SetLanguage(BaseString(language).MakeUpper().c_str());
        EXPECT_STREQ(language, db->GetColumnLanguage().c_str());
    }
    // Lower case is accepted, and the code is returned in upper case, the form the column suffixes
    // use.
    context_.SetLanguage("sv");
    EXPECT_STREQ("SV", db->GetColumnLanguage().c_str());

    // A missing plain column logs and gives the empty text.
    LogLines log;
    context_.SetLanguage("EN");
    EXPECT_STREQ("", db->GetTableTranslatedColumnString(rows, "MISSING").c_str());
    EXPECT_TRUE(log.HasPrefix("ObdiiDatabase::GetTableTranslatedColumnString(): Unhandled SQL "
                              "Exception: "));
}

// GENERIC_CODES starts with a P0143 row whose description is empty, which the lookup must pass
// over in favour of the next one. MAKER_CODES has two rows for P0301 and no German column. The
// module ranges are hexadecimal without '$', one of them in lower case, and MORE_MODULES covers
// the full 32-bit range.
const char kTroubleCodes[] =
    "CREATE TABLE _DTC_MASTER_LIST_ (TABLE_NAME TEXT, MANUFACTURER_NAME TEXT);"
    "INSERT INTO _DTC_MASTER_LIST_ VALUES ('GENERIC_CODES', 'SAE');"
    "INSERT INTO _DTC_MASTER_LIST_ VALUES ('MAKER_CODES', 'Maker');"
    "CREATE TABLE GENERIC_CODES (DTC TEXT, DESCRIPTION TEXT, DESCRIPTION_DE TEXT, MANUFACTURER "
    "TEXT);"
    "INSERT INTO GENERIC_CODES VALUES ('P0143', '', NULL, 'skipped');"
    "INSERT INTO GENERIC_CODES VALUES ('P0143', 'O2 Sensor Circuit Low Voltage (Bank 1 Sensor 3)', "
    "'', 'SAE');"
    "INSERT INTO GENERIC_CODES VALUES ('P0301', 'Cylinder 1 Misfire Detected', "
    "'Zylinder 1 Fehlzuendung', 'SAE');"
    "INSERT INTO GENERIC_CODES VALUES ('P''Q', 'quoted', '', 'SAE');"
    "CREATE TABLE MAKER_CODES (DTC TEXT, DESCRIPTION TEXT, MANUFACTURER TEXT);"
    "INSERT INTO MAKER_CODES VALUES ('P0301', 'Maker text one', 'Maker');"
    "INSERT INTO MAKER_CODES VALUES ('P0301', 'Maker text two', 'Maker II');"
    "CREATE TABLE MODULES (RANGE_START TEXT, RANGE_END TEXT, NAME TEXT, NAME_DE TEXT);"
    "INSERT INTO MODULES VALUES ('7E0', '7E7', 'Engine', 'Motor');"
    "INSERT INTO MODULES VALUES ('7e8', '7EF', 'Answers', NULL);"
    "CREATE TABLE MORE_MODULES (RANGE_START TEXT, RANGE_END TEXT, NAME TEXT);"
    "INSERT INTO MORE_MODULES VALUES ('0', 'FFFFFFFF', 'Anything');";

TEST_F(ObdiiDatabaseReaderTest, LooksTroubleCodesUpByTableAndByManufacturer) {
    // The recorder must exist before the file is opened, because the list of trouble-code tables
    // is read and reported during opening.
    LogLines log;
    std::unique_ptr<ObdiiDatabase> db =
        OpenDatabase(MakeDatabase("dtc", std::string(kReaderMaster) + kTroubleCodes));
    ASSERT_TRUE(db);
    EXPECT_TRUE(log.Has("Loaded information about 2 trouble code tables.\n"));
    // The names keep the order of the master rows, without sorting.
    EXPECT_EQ((std::vector<std::string>{"SAE", "Maker"}),
              ReaderTexts(db->GetTroubleCodeManufacturers()));

    struct Case {
        const char* language;
        const char* code;
        const char* table;
        bool found;
        const char* description;
        const char* manufacturer;
    } cases[] = {
        {"EN", "P0143", "GENERIC_CODES", true, "O2 Sensor Circuit Low Voltage (Bank 1 Sensor 3)",
         "SAE"},
        {"DE", "P0143", "GENERIC_CODES", true, "O2 Sensor Circuit Low Voltage (Bank 1 Sensor 3)",
         "SAE"},
        {"DE", "P0301", "GENERIC_CODES", true, "Zylinder 1 Fehlzuendung", "SAE"},
        {"EN", "P0301", "GENERIC_CODES", true, "Cylinder 1 Misfire Detected", "SAE"},
        {"DE", "P0301", "MAKER_CODES", true, "Maker text one", "Maker"},  // no DESCRIPTION_DE
        {"EN", "P'Q", "GENERIC_CODES", true, "quoted", "SAE"},
        {"EN", "P0420", "GENERIC_CODES", false, "", ""},
        {"EN", "P0301", "NO_SUCH_TABLE", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.code + " " + c.table);
        context_.SetLanguage(c.language);
        BaseString description, manufacturer;
        // The output strings are new in each round, so a miss has to leave them empty. For P0301
        // in MAKER_CODES only the first of the two rows is returned.
        EXPECT_EQ(c.found, db->LookupTroubleCode(c.code, c.table, &description, &manufacturer));
        EXPECT_STREQ(c.description, description.c_str());
        EXPECT_STREQ(c.manufacturer, manufacturer.c_str());
    }

    context_.SetLanguage("EN");
    BaseString table;
    // The manufacturer's name is matched without regard to case: "maker" finds the row for
    // 'Maker'.
    EXPECT_TRUE(db->FindTableForManufacturer("maker", &table));
    EXPECT_STREQ("MAKER_CODES", table.c_str());
    EXPECT_FALSE(db->FindTableForManufacturer("Other", &table));

    // The caller's order decides the order of the results. "Unknown" has no table and is skipped,
    // "MAKER" gives its two rows, and "sae" comes last.
    StringArray manufacturers, descriptions, rowMakers;
    manufacturers.Add("Unknown");
    manufacturers.Add("MAKER");
    manufacturers.Add("sae");
    descriptions.Add("kept");
    rowMakers.Add("kept");
    // This lookup takes all matching rows, where LookupTroubleCode stops at the first. The two
    // output lists grow side by side, so equal positions belong together.
    EXPECT_TRUE(
        db->LookupTroubleCodeByManufacturers("P0301", manufacturers, &descriptions, &rowMakers));
    EXPECT_EQ((std::vector<std::string>{"kept", "Maker text one", "Maker text two",
                                        "Cylinder 1 Misfire Detected"}),
              ReaderTexts(descriptions));
    // The names come from the row's own MANUFACTURER cell and not from the master list, which has
    // no 'Maker II'.
    EXPECT_EQ((std::vector<std::string>{"kept", "Maker", "Maker II", "SAE"}),
              ReaderTexts(rowMakers));
    StringArray none, noneMakers;
    EXPECT_FALSE(db->LookupTroubleCodeByManufacturers("P0420", manufacturers, &none, &noneMakers));

    // Without _DTC_MASTER_LIST_ the file opens with no tables listed.
    std::unique_ptr<ObdiiDatabase> bare = OpenDatabase(MakeDatabase("bare", kReaderMaster));
    ASSERT_TRUE(bare);
    EXPECT_EQ(0u, bare->GetTroubleCodeManufacturers().Count());
}

TEST_F(ObdiiDatabaseReaderTest, ModuleNameRangesAreInclusive) {
    std::unique_ptr<ObdiiDatabase> db =
        OpenDatabase(MakeDatabase("mod", std::string(kReaderMaster) + kTroubleCodes));
    ASSERT_TRUE(db);
    // The tables are searched in this order and the first hit wins. MORE_MODULES matches any
    // address, so it has to come last or it would hide MODULES. The missing table in front shows
    // that the search goes on past it.
    StringArray tables;
    tables.Add("NO_SUCH_TABLE");
    tables.Add("MODULES");
    tables.Add("MORE_MODULES");
    // The addresses sit on both ends of the ranges and just outside them: 0x7E0 and 0x7E7 are
    // still Engine, while 0x7DF and 0x7F0 fall through to the catch-all table. For 0x7EF the
    // German name is NULL, so the plain one is used.
    struct Case {
        uint32_t address;
        const char* language;
        const char* name;
    } cases[] = {
        {0x7DF, "EN", "Anything"}, {0x7E0, "EN", "Engine"},   {0x7E3, "EN", "Engine"},
        {0x7E7, "EN", "Engine"},   {0x7E7, "DE", "Motor"},    {0x7E8, "EN", "Answers"},
        {0x7EF, "DE", "Answers"},  {0x7F0, "EN", "Anything"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        context_.SetLanguage(c.language);
        BaseString name;
        EXPECT_TRUE(db->FindModuleName(c.address, tables, &name));
        EXPECT_STREQ(c.name, name.c_str());
    }
    context_.SetLanguage("EN");
    BaseString name("untouched");
    // Searched directly, without the catch-all table, 0x7F0 lies one past the last range, and the
    // name must stay as it was.
    EXPECT_FALSE(db->SearchModuleNameTable("MODULES", 0x7F0, &name));
    EXPECT_STREQ("untouched", name.c_str());
    EXPECT_FALSE(db->SearchModuleNameTable("NO_SUCH_TABLE", 0x7E0, &name));
    // A table without the range columns logs its exception and names nothing.
    LogLines log;
    EXPECT_FALSE(db->SearchModuleNameTable("_DTC_MASTER_LIST_", 0x7E0, &name));
    EXPECT_TRUE(log.HasPrefix("ObdiiDatabase::SearchModuleNameTable(): Unhandled SQL Exception: "));
}

TEST(ObdiiDatabaseTextTest, ListsNumbersAndQuotes) {
    // Empty items are kept at the start and in the middle, but a trailing separator adds none:
    // ",A" gives two items and "A," gives one. Nothing is trimmed, so callers that want trimmed
    // parts do that themselves.
    struct Split {
        const char* text;
        char separator;
        std::vector<std::string> items;
    } splits[] = {
        {"", ',', {}},
        {"A", ',', {"A"}},
        {"A,B", ',', {"A", "B"}},
        {"A,,B", ',', {"A", "", "B"}},
        {"A,", ',', {"A"}},
        {",A", ',', {"", "A"}},
        {" A , B", ',', {" A ", " B"}},
        {"PASS($7E8,$7E0)|FLOW(1,2)", '|', {"PASS($7E8,$7E0)", "FLOW(1,2)"}},
    };
    for (const Split& s : splits) {
        SCOPED_TRACE(s.text);
        EXPECT_EQ(s.items, ReaderTexts(ObdiiDatabase::SplitList(s.text, s.separator)));
    }

    // Leading spaces are skipped and reading stops at the first character that is no digit of the
    // base, so "12G4" in base 16 gives 0x12. A sign is not accepted, so "-5" gives 0 and does not
    // wrap to a large unsigned value.
    struct Number {
        const char* text;
        uint32_t base;
        uint32_t value;
    } numbers[] = {
        {"7E0", 16, 0x7E0}, {"  7e8", 16, 0x7E8}, {"FFFFFFFF", 16, 0xFFFFFFFF},
        {"12G4", 16, 0x12}, {"", 16, 0},          {"xyz", 10, 0},
        {"2024", 10, 2024}, {"12AB", 10, 12},     {"-5", 10, 0},
    };
    for (const Number& n : numbers) {
        SCOPED_TRACE(n.text);
        EXPECT_EQ(n.value, ObdiiDatabase::ParseNumber(n.text, n.base));
    }

    EXPECT_STREQ("O''Brien''s", ObdiiDatabase::QuoteSqlText("O'Brien's").c_str());
    // The two bytes of the UTF-8 letter must pass through unchanged. In the literal the hex escape
    // ends at 'n', which is not a hex digit.
    EXPECT_STREQ("Z\xC3\xBCndung", ObdiiDatabase::QuoteSqlText("Z\xC3\xBCndung").c_str());
    // A null pointer is read as empty text.
    EXPECT_STREQ("", ObdiiDatabase::QuoteSqlText(nullptr).c_str());

    // A leading '$' marks hexadecimal and anything else is read as decimal, so "2024" stays 2024.
    // Text without digits gives 0, which means that a result of 0 does not tell a bad text from a
    // real zero.
    struct Address {
        const char* text;
        uint32_t value;
    } addresses[] = {{"$7E0", 0x7E0}, {"2024", 2024}, {"", 0}, {"$", 0}, {"FUNC", 0}};
    for (const Address& a : addresses) EXPECT_EQ(a.value, ObdiiParseAddressText(a.text)) << a.text;
}

TEST(ObdiiVehicleRecordTest, VariablesAndSystemOrder) {
    ObdiiVehicle vehicle;
    EXPECT_FALSE(vehicle.IsSelected());
    vehicle.SetVehicle("2004", "Zeta", "Mk2", "Coupe", "K1", 1);
    EXPECT_TRUE(vehicle.IsSelected());
    // The two names differ only in case and the first one wins: the reads below get "$1F" and not
    // "7".
    vehicle.AddVehicleVariable("Speed", "$1F");
    vehicle.AddVehicleVariable("SPEED", "7");
    vehicle.AddVehicleVariable("Ratio", "3.5x");
    // The outputs start with values that no read below should leave in place, so a missing write
    // would show.
    uint32_t number = 99;
    double real = 9.9;
    BaseString text("x");
    // The integer read understands the '$' prefix: $1F is 1 * 16 + 15 = 31.
    EXPECT_TRUE(vehicle.GetVehicleVariableUint32("speed", &number));
    EXPECT_EQ(31u, number);
    // The floating-point read does not know '$' and stops at once, giving 0.0. It still returns
    // true, because the result says only that the variable exists.
    EXPECT_TRUE(vehicle.GetVehicleVariableFloat64("speed", &real));
    EXPECT_EQ(0.0, real);
    // Reading stops at the 'x', and the number before it is used.
    EXPECT_TRUE(vehicle.GetVehicleVariableFloat64("ratio", &real));
    EXPECT_EQ(3.5, real);
    // A missing variable clears the output, unlike GetObdiiKeyForVehicle, which leaves it
    // untouched.
    EXPECT_FALSE(vehicle.GetVehicleVariableString("none", &text));
    EXPECT_STREQ("", text.c_str());
    EXPECT_FALSE(vehicle.GetVehicleVariableUint32("none", &number));
    EXPECT_EQ(0u, number);

    // The priority is stored unsigned, so -1 becomes 4294967295 and sorts behind 5. The expected
    // order is therefore S1, S3, S5, S-1.
    const int32_t priorities[] = {5, 1, -1, 3};
    for (int32_t p : priorities) {
        ObdiiDiagnosticSystem* system = new ObdiiDiagnosticSystem(nullptr);
        system->SetSystemId(("S" + std::to_string(p)).c_str());
        system->SetPriority(static_cast<uint32_t>(p));
        // The test does not delete the system. From here on the raw pointer is left to the
        // vehicle.
        vehicle.AddDiagnosticSystem(system);
    }
    ASSERT_EQ(4u, vehicle.GetDiagnosticSystemCount());
    EXPECT_STREQ("S1", vehicle.GetDiagnosticSystem(0)->GetSystemId().c_str());
    EXPECT_STREQ("S3", vehicle.GetDiagnosticSystem(1)->GetSystemId().c_str());
    EXPECT_STREQ("S5", vehicle.GetDiagnosticSystem(2)->GetSystemId().c_str());
    EXPECT_STREQ("S-1", vehicle.GetDiagnosticSystem(3)->GetSystemId().c_str());
    // System ids are matched with regard to case, unlike variable names.
    EXPECT_EQ(nullptr, vehicle.FindDiagnosticSystem("s1"));
    // Selecting again, even with an empty key, discards both the systems and the variables, which
    // is what lets the other tests reuse one vehicle object.
    vehicle.SetVehicle("", "", "", "", "", 0);
    EXPECT_EQ(0u, vehicle.GetDiagnosticSystemCount());
    EXPECT_EQ(0u, vehicle.GetVehicleVariableCount());
}

}  // namespace

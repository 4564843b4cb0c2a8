// A diagnostic system's lookups in its definition database: module names (the literal "@"
// entry, the module-name tables) and trouble-code descriptions, on a small encrypted database
// made here.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/obdii_diagnostic_system.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_log.h"
#include "engine/obdii_database.h"
#include "storage/psql.h"
#include "tests/storage/storage_fixture.h"

namespace {

// SetUp uses this password twice, to write the encrypted file and to open it again through
// ObdiiDatabase, so both calls must keep using the same value.
const char kLookupPass[] = "tests";

// P0301 stands in both code tables with different texts, so the text returned tells which table
// was consulted first. P1234 is in MAKER_CODES alone and shows the move on to a later table. The
// module ranges are hex digits without a prefix and adjoin: 0x7EA falls in 7E8 to 7EF, while 0x10
// falls in neither range.
const char kDatabase[] =
    "CREATE TABLE _OBDII_MASTER_LIST_ (COMPATIBILITY_LEVEL INTEGER, DATABASE_REVISION INTEGER);"
    "INSERT INTO _OBDII_MASTER_LIST_ VALUES (1, 3);"
    "CREATE TABLE _DTC_MASTER_LIST_ (TABLE_NAME TEXT, MANUFACTURER_NAME TEXT);"
    "INSERT INTO _DTC_MASTER_LIST_ VALUES ('GENERIC_CODES', 'SAE');"
    "INSERT INTO _DTC_MASTER_LIST_ VALUES ('MAKER_CODES', 'Kestrel');"
    "CREATE TABLE GENERIC_CODES (DTC TEXT, DESCRIPTION TEXT, MANUFACTURER TEXT);"
    "INSERT INTO GENERIC_CODES VALUES ('P0301', 'Cylinder 1 Misfire Detected', 'SAE');"
    "CREATE TABLE MAKER_CODES (DTC TEXT, DESCRIPTION TEXT, MANUFACTURER TEXT);"
    "INSERT INTO MAKER_CODES VALUES ('P0301', 'Maker misfire text', 'Kestrel');"
    "INSERT INTO MAKER_CODES VALUES ('P1234', 'Maker only code', 'Kestrel');"
    "CREATE TABLE MODULES (RANGE_START TEXT, RANGE_END TEXT, NAME TEXT);"
    "INSERT INTO MODULES VALUES ('7E0', '7E7', 'Engine Control Module');"
    "INSERT INTO MODULES VALUES ('7E8', '7EF', 'Engine Answers');";

// A global, because the log callback is a plain function that has no fixture to reach. The test
// zeroes it before counting.
int gSqlErrors = 0;
// Other log text passes uncounted, so ordinary messages at the raised log level do not disturb the
// count.
void CountSqlErrors(uint32_t, const char* text) {
    if (std::string(text).find("Unhandled SQL Exception") != std::string::npos) ++gSqlErrors;
}

class DiagnosticSystemLookupTest : public ::testing::Test {
protected:
    // The definition file must exist before ObdiiDatabase opens it, and the system takes the
    // opened database in its constructor, so these steps cannot change places.
    void SetUp() override {
        const std::string path = folder_.Path("defs");
        {
            // The inner scope ends the writer's life after Close, so the file is complete and
            // released before the second open.
            PSqlDatabase db;
            db.Open(path.c_str(), 0x02 | 0x04, PSqlDatabase::kEncryptionAes128, kLookupPass);
            db.ExecuteUpdate(kDatabase);
            db.Close();
        }
        database_.reset(new ObdiiDatabase(&context_));
        // A fatal failure here keeps the test body from running, so no test goes on with a
        // half-built fixture.
        ASSERT_TRUE(database_->Open(path.c_str(), kLookupPass));
        system_.reset(new ObdiiDiagnosticSystem(database_.get()));
        // The literal "@" name answers for exactly these two addresses in the tests below;
        // changing them changes which lookups succeed.
        system_->SetTargetAddressText("$7E0");
        system_->SetResponseAddressText("$7E8");
    }
    // The callback is set through a free function and not through the fixture, so it has to be
    // taken down here or it would still be installed for the next test.
    void TearDown() override { ObdiiSetLogCallback(nullptr); }

    static StringArray List(std::initializer_list<const char*> items) {
        StringArray list;
        for (const char* item : items) list.Add(BaseString(item));
        return list;
    }

    // Members are destroyed in reverse order: the system goes before the database it points to,
    // the database before its context, and the folder with the file last.
    storagetest::TempFolder folder_;
    ObdiiLibraryContext context_;
    std::unique_ptr<ObdiiDatabase> database_;
    std::unique_ptr<ObdiiDiagnosticSystem> system_;
};

TEST_F(DiagnosticSystemLookupTest, SystemReachesTheContextThroughItsDatabase) {
    EXPECT_EQ(&context_, system_->GetContext());
    EXPECT_EQ(database_.get(), system_->GetDatabase());
}

TEST_F(DiagnosticSystemLookupTest, LiteralModuleNameForTheSystemsOwnAddresses) {
    // A single entry starting with "@" is a name in itself; the text after the sign is what
    // GetModuleName returns.
    system_->SetModuleNameTables(List({"@Body Computer"}));
    ObdiiSetLogLevel(3);
    ObdiiSetLogCallback(&CountSqlErrors);
    gSqlErrors = 0;
    BaseString name;
    EXPECT_TRUE(system_->GetModuleName(0x7E0, &name));
    EXPECT_STREQ("Body Computer", name.c_str());
    EXPECT_TRUE(system_->GetModuleName(0x7E8, &name));
    EXPECT_STREQ("Body Computer", name.c_str());
    // Checked before the 0x7E9 lookup, which does go to a missing table. Zero here shows that the
    // literal name was found without a failing query.
    EXPECT_EQ(0, gSqlErrors);
    // Any other address: the entry is taken for a table, which does not exist.
    EXPECT_FALSE(system_->GetModuleName(0x7E9, &name));
    // The output is written on failure too: the earlier "Body Computer" is replaced by the
    // fallback name.
    EXPECT_STREQ("Unknown Module", name.c_str());

    // Two entries: "@" is no literal name any more; the tables decide.
    system_->SetModuleNameTables(List({"@Body Computer", "MODULES"}));
    // 0x7E0 is still the system's own target, yet the name now comes from the row 7E0 to 7E7.
    EXPECT_TRUE(system_->GetModuleName(0x7E0, &name));
    EXPECT_STREQ("Engine Control Module", name.c_str());
    EXPECT_TRUE(system_->GetModuleName(0x7EA, &name));
    EXPECT_STREQ("Engine Answers", name.c_str());
    EXPECT_FALSE(system_->GetModuleName(0x10, &name));
    EXPECT_STREQ("Unknown Module", name.c_str());
    // TearDown removes the callback but leaves the log level, so the test lowers it itself.
    ObdiiSetLogLevel(0);
}

TEST_F(DiagnosticSystemLookupTest, TroubleCodeDescriptionFromTheFirstTableThatHasIt) {
    // Table order is search order. With MAKER_CODES first, its P0301 row hides the generic one;
    // the reversed list below gives the other text.
    system_->SetTroubleCodeTables(List({"MAKER_CODES", "GENERIC_CODES"}));
    BaseString description;
    BaseString manufacturer;
    ASSERT_TRUE(system_->GetTroubleCodeDescription("P0301", &description, &manufacturer));
    EXPECT_STREQ("Maker misfire text", description.c_str());
    EXPECT_STREQ("Kestrel", manufacturer.c_str());
    system_->SetTroubleCodeTables(List({"GENERIC_CODES", "MAKER_CODES"}));
    ASSERT_TRUE(system_->GetTroubleCodeDescription("P0301", &description, &manufacturer));
    EXPECT_STREQ("Cylinder 1 Misfire Detected", description.c_str());
    // GENERIC_CODES comes first here and has no P1234, so the search must carry on to MAKER_CODES.
    ASSERT_TRUE(system_->GetTroubleCodeDescription("P1234", &description, &manufacturer));
    EXPECT_STREQ("Maker only code", description.c_str());
    EXPECT_FALSE(system_->GetTroubleCodeDescription("U0100", &description, &manufacturer));
    // A system of no database describes nothing.
    ObdiiDiagnosticSystem bare(&context_, nullptr);
    // The table list is filled so that the failure comes from the null database and not from
    // having nothing to search.
    bare.SetTroubleCodeTables(List({"GENERIC_CODES"}));
    EXPECT_FALSE(bare.GetTroubleCodeDescription("P0301", &description, &manufacturer));
    BaseString name;
    EXPECT_FALSE(bare.GetModuleName(0x7E0, &name));
    EXPECT_STREQ("Unknown Module", name.c_str());
}

}  // namespace

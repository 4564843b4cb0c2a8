/*
 * Checks the SQLite wrapper from its error texts up to whole transactions, using real database
 * files in a temporary folder. The fixture builds one small table, and its tests run SQL through
 * the database object, which hands out result sets and prepared statements that own SQLite
 * statements. That ownership ties the objects together: a connection refuses to close while a
 * statement is still open, and a moved-from or finalized owner refuses further work. Many failures
 * are compared by their complete exception text, so rewording a message breaks tests here. The
 * last tests cover the text formatter and the pass phrase settings, which need no database.
 */
#include "storage/psql.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "storage/pass_phrases.h"
#include "tests/storage/storage_fixture.h"

namespace {

using namespace storagetest;

// Compares the complete text, so the code name, the number and the message must all match. Only
// PSqlException is caught; another exception type escapes and fails the whole test. The do/while
// wrapper makes the macro a single statement that takes a semicolon.
#define EXPECT_PSQL_THROW(statement, text)                         \
    do {                                                           \
        try {                                                      \
            statement;                                             \
            ADD_FAILURE() << "no exception from " #statement;      \
        } catch (const PSqlException& e) {                         \
            EXPECT_STREQ(e.GetText().c_str(), text) << #statement; \
        }                                                          \
    } while (0)

// --- Exceptions and texts ---

TEST(PSqlException, TextIsCodeNameCodeAndMessage) {
    struct Case {
        int code;
        const char* text;
    };
    // Code 1000 is the wrapper's own and lies outside SQLite's primary codes. 266 is an extended
    // SQLite code, 10 + 1 * 256; it is not reduced to its primary code 10, so it gets the unknown
    // name while the number is kept.
    const Case cases[] = {
        {0, "SQLITE_OK[0]: m"},           {1, "SQLITE_ERROR[1]: m"},
        {5, "SQLITE_BUSY[5]: m"},         {14, "SQLITE_CANTOPEN[14]: m"},
        {19, "SQLITE_CONSTRAINT[19]: m"}, {26, "SQLITE_NOTADB[26]: m"},
        {27, "UNKNOWN_ERROR[27]: m"},     {100, "SQLITE_ROW[100]: m"},
        {101, "SQLITE_DONE[101]: m"},     {1000, "PSQL_ERROR[1000]: m"},
        {-1, "UNKNOWN_ERROR[-1]: m"},     {266, "UNKNOWN_ERROR[266]: m"},
    };
    for (const Case& c : cases) {
        PSqlException e(c.code, "m");
        EXPECT_EQ(e.GetCode(), c.code);
        EXPECT_STREQ(e.GetText().c_str(), c.text);
        EXPECT_STREQ(e.what(), c.text);
    }
    // Every primary code up to 26 has its own name.
    for (int code = 0; code <= 26; ++code) {
        EXPECT_STRNE(PSqlCodeName(code), "UNKNOWN_ERROR") << code;
        // Comparing neighbours finds a name entered twice in a row; code 0 has no predecessor to
        // compare with.
        if (code > 0) {
            EXPECT_STRNE(PSqlCodeName(code), PSqlCodeName(code - 1)) << code;
        }
    }
    // Two fixed points, 25 and 22: a list of names that slipped by one entry could pass the loop
    // above but not these.
    EXPECT_STREQ(PSqlCodeName(SQLITE_RANGE), "SQLITE_RANGE");
    EXPECT_STREQ(PSqlCodeName(SQLITE_NOLFS), "SQLITE_NOLFS");
}

// The table holds the wrapper's own messages at 0 to 17, followed by SQLite's authorizer action
// names at 18 plus the action number. SQLITE_COPY is 0 and lands at 18; SQLITE_ANALYZE is 28 and
// lands at 46. Inserting a message before entry 18 would shift all the action names.
TEST(PSqlException, MessageTableFollowsSqliteAuthorizerNumbers) {
    EXPECT_STREQ(kPSqlMessages[0], "No Database opened");
    EXPECT_STREQ(kPSqlMessages[kPSqlInvalidEncryptionType], "Invalid encryption type");
    EXPECT_STREQ(kPSqlMessages[17], "Error clearing bindings");
    EXPECT_STREQ(kPSqlMessages[18 + SQLITE_COPY], "SQLITE_COPY");
    EXPECT_STREQ(kPSqlMessages[18 + SQLITE_CREATE_TABLE], "SQLITE_CREATE_TABLE");
    EXPECT_STREQ(kPSqlMessages[18 + SQLITE_INSERT], "SQLITE_INSERT");
    EXPECT_STREQ(kPSqlMessages[18 + SQLITE_ATTACH], "SQLITE_ATTACH");
    EXPECT_STREQ(kPSqlMessages[18 + SQLITE_ANALYZE], "SQLITE_ANALYZE");
    EXPECT_EQ(18 + SQLITE_ANALYZE, 46);
}

// --- Key texts and opening ---

TEST(PSqlDatabaseKey, MakeKeyTextIsPrefixAndUpperCaseDigest) {
    struct Case {
        int type;
        const char* phrase;
        const char* key;
    };
    // The digest is SHA-1 written as 40 upper-case hex digits. It depends on the phrase alone: the
    // three keys for "abc" differ only in the prefix that names the cipher. The last phrase shows
    // that the UTF-8 bytes are what gets hashed.
    const Case cases[] = {
        {0, "abc", ""},
        {11, "", ""},
        {10, "abc", "rc4:A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {11, "abc", "aes128:A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {12, "abc", "aes256:A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {11, "Z\xC3\xBCndung", "aes128:BF162C06C6492D95106CA985CEB0D5E91C647199"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(PSqlDatabase::MakeKeyText(c.type, c.phrase).c_str(), c.key) << c.type;
    }
    EXPECT_PSQL_THROW(PSqlDatabase::MakeKeyText(1, "abc"),
                      "PSQL_ERROR[1000]: Invalid encryption type (1)");
    EXPECT_PSQL_THROW(PSqlDatabase::MakeKeyText(5, ""),
                      "PSQL_ERROR[1000]: Invalid encryption type (5)");
}

// Members are built in the order they are declared, so folder_ must stand before path_, whose
// initializer calls it. Destruction runs the other way: db_ goes first, while the folder object
// still exists.
class PSqlTest : public testing::Test {
protected:
    void SetUp() override {
        // Mode 6 creates the file when it is missing, which each test relies on because its folder
        // starts without one.
        db_.Open(path_.c_str(), 6, PSqlDatabase::kEncryptionNone, "");
        // The rows carry the edge cases that later tests read: a NULL note, a name that begins
        // with digits, a blob with a zero byte in front, an empty blob that is not NULL, and a
        // note with spaces before its number.
        db_.ExecuteUpdate(
            "CREATE TABLE items(ID INTEGER PRIMARY KEY, Name TEXT, Price REAL, Data BLOB, "
            "Note TEXT);"
            "INSERT INTO items VALUES(1, 'Z\xC3\xBCndkerze', 2.5, x'00ff10', NULL);"
            "INSERT INTO items VALUES(2, '12abc', NULL, NULL, 'it''s');"
            "INSERT INTO items VALUES(3, 'three', 3.0, x'', '  -42 apples');");
    }

    TempFolder folder_;
    std::string path_ = folder_.Path("wrapper.db");
    PSqlDatabase db_;
};

TEST_F(PSqlTest, OpenRejectsUnknownEncryptionType) {
    PSqlDatabase db;
    EXPECT_PSQL_THROW(db.Open(path_.c_str(), 6, 5, "phrase"),
                      "PSQL_ERROR[1000]: Invalid encryption type (5)");
    EXPECT_FALSE(db.IsOpen());
    // Open accepts type 1 because it can try several keys in turn. OpenWithKey needs one definite
    // cipher and refuses the same number.
    EXPECT_PSQL_THROW(db.OpenWithKey(path_.c_str(), 6, 1, "phrase"),
                      "PSQL_ERROR[1000]: Invalid encryption type (1)");
    EXPECT_FALSE(db.IsOpen());
    // Without a pass phrase the type does not matter: the file is opened plain.
    db.Open(path_.c_str(), 6, 5, "");
    EXPECT_EQ(db.ExecuteScalar("SELECT count(*) FROM items"), 3);
}

// One database object goes through all these failures in turn, so a failed Open must leave it
// closed and ready for the next Open.
TEST_F(PSqlTest, OpenFailuresLeaveTheDatabaseClosed) {
    PSqlDatabase db;
    try {
        db.Open(folder_.Path("missing.db").c_str(), 1, PSqlDatabase::kEncryptionNone, "");
        ADD_FAILURE() << "opened a missing file read-only";
    } catch (const PSqlException& e) {
        EXPECT_EQ(e.GetCode(), SQLITE_CANTOPEN);
    }
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(FileExists(folder_.Path("missing.db")));
    // A file that is not a database at all.
    FILE* f = std::fopen(folder_.Path("junk.db").c_str(), "wb");
    // fputc keeps the low byte of i * 7, so the file starts 0, 7, 14 and cannot pass for a SQLite
    // header. 5000 bytes are more than one 4096-byte page, so the failure does not come from a
    // file that is too short.
    for (int i = 0; i < 5000; ++i) std::fputc(i * 7, f);
    std::fclose(f);
    // SQLite does not read the file when it opens a connection. Getting code 26 out of Open itself
    // means that Open also makes it read the file, with a key or without.
    for (int type : {0, 1, 10, 11, 12}) {
        try {
            db.Open(folder_.Path("junk.db").c_str(), 6, type, "x");
            ADD_FAILURE() << "opened junk with type " << type;
        } catch (const PSqlException& e) {
            EXPECT_EQ(e.GetCode(), 26) << type;
        }
        EXPECT_FALSE(db.IsOpen());
    }
}

TEST_F(PSqlTest, ClosedDatabaseRefusesWork) {
    PSqlDatabase db;
    // Closing a database that was never opened succeeds, so callers need no check before Close.
    EXPECT_EQ(db.Close(), SQLITE_OK);
    EXPECT_PSQL_THROW(db.ExecuteUpdate("SELECT 1"), "PSQL_ERROR[1000]: No Database opened");
    EXPECT_PSQL_THROW(db.ExecuteQuery("SELECT 1"), "PSQL_ERROR[1000]: No Database opened");
    EXPECT_PSQL_THROW(db.ExecuteScalar("SELECT 1"), "PSQL_ERROR[1000]: No Database opened");
    EXPECT_PSQL_THROW(db.PrepareStatement("SELECT 1"), "PSQL_ERROR[1000]: No Database opened");
    EXPECT_PSQL_THROW(db.Begin(1), "PSQL_ERROR[1000]: No Database opened");
    // The two catalogue calls answer with false and an empty list where the others throw. The busy
    // timeout can also be read without a connection and shows its default.
    EXPECT_FALSE(db.TableExists("items"));
    EXPECT_EQ(db.GetTableNames().Count(), 0u);
    EXPECT_EQ(db.GetBusyTimeout(), 60000);
}

TEST_F(PSqlTest, ExecuteUpdateCountsTheLastStatementAndReportsSqliteErrors) {
    EXPECT_EQ(db_.ExecuteUpdate("UPDATE items SET Note = 'n' WHERE ID < 3;"), 2);
    // The first statement changes three rows and the second one row. The result is 1, not 4,
    // because only the last statement counts.
    EXPECT_EQ(db_.ExecuteUpdate("UPDATE items SET Note = 'n'; DELETE FROM items WHERE ID = 3;"), 1);
    EXPECT_PSQL_THROW(db_.ExecuteUpdate("DELETE FROM missing;"),
                      "SQLITE_ERROR[1]: no such table: missing");
    EXPECT_PSQL_THROW(db_.ExecuteQuery("SELECT * FROM missing;"),
                      "SQLITE_ERROR[1]: no such table: missing");
    // The code reported is the primary one, 19, and the message is SQLite's own text for the
    // connection.
    EXPECT_PSQL_THROW(db_.ExecuteUpdate("INSERT INTO items(ID) VALUES(1);"),
                      "SQLITE_CONSTRAINT[19]: UNIQUE constraint failed: items.ID");
}

TEST_F(PSqlTest, QueryWithoutRowsIsAtItsEnd) {
    // IsEof is already true before the first NextRow, so the query has been stepped once by the
    // time the result set is handed over. The column count comes from the statement and is known
    // without a row.
    PSqlResultSet rs = db_.ExecuteQuery("SELECT * FROM items WHERE ID > 100");
    EXPECT_TRUE(rs.IsEof());
    EXPECT_EQ(rs.GetColumnCount(), 5);
    EXPECT_FALSE(rs.NextRow());
    EXPECT_FALSE(rs.NextRow());
}

TEST_F(PSqlTest, NextRowVisitsEveryRowOnceAndStaysAtTheEnd) {
    // Although the first row is already fetched here, the first NextRow must deliver it rather
    // than move past it; otherwise the loop would collect only 2 and 3.
    PSqlResultSet rs = db_.ExecuteQuery("SELECT ID FROM items ORDER BY ID");
    EXPECT_FALSE(rs.IsEof());
    std::vector<int> ids;
    while (rs.NextRow()) ids.push_back(rs.GetInt(0));
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(rs.IsEof());
    // Current SQLite versions restart a finished statement when it is stepped again, so NextRow
    // has to remember the end and stop stepping.
    EXPECT_FALSE(rs.NextRow()) << "stepping again must not start the query over";
    rs.Finalize();
    EXPECT_PSQL_THROW(rs.NextRow(), "PSQL_ERROR[1000]: Statement not accessible");
    EXPECT_PSQL_THROW(rs.GetInt(0), "PSQL_ERROR[1000]: Statement not accessible");
}

TEST_F(PSqlTest, ColumnsByIndexAndByName) {
    PSqlResultSet rs = db_.ExecuteQuery("SELECT * FROM items ORDER BY ID");
    ASSERT_TRUE(rs.NextRow());
    // Names are matched without regard to case: the column was declared as Name. Indexes count
    // from 0.
    EXPECT_EQ(rs.GetColumnIndex("name"), 1);
    EXPECT_EQ(rs.GetColumnIndex("PRICE"), 2);
    EXPECT_EQ(rs.GetColumnType(0), SQLITE_INTEGER);
    EXPECT_EQ(rs.GetColumnType(2), SQLITE_FLOAT);
    EXPECT_EQ(rs.GetColumnType(1), SQLITE_TEXT);
    EXPECT_EQ(rs.GetColumnType(3), SQLITE_BLOB);
    EXPECT_EQ(rs.GetColumnType(4), SQLITE_NULL);
    EXPECT_STREQ(rs.GetString("name").c_str(), "Z\xC3\xBCndkerze");
    EXPECT_STREQ(rs.GetString(4).c_str(), "");
    // The second argument is returned only when the column is NULL, for text and numbers alike.
    EXPECT_STREQ(rs.GetString("note", "none").c_str(), "none");
    EXPECT_EQ(rs.GetInt("note", -7), -7);
    // 1 << 40 does not fit in 32 bits, so this also shows that the default is passed through at
    // full width.
    EXPECT_EQ(rs.GetInt64(4, 1LL << 40), 1LL << 40);
    EXPECT_EQ(rs.GetInt("Price"), 2);  // SQLite's conversion
    int length = -1;
    // The length comes back through the second argument and must be used: the blob's first byte is
    // zero, so treating it as a C string would give nothing.
    const uint8_t* blob = rs.GetBlob("data", length);
    ASSERT_EQ(length, 3);
    EXPECT_EQ(blob[0], 0x00);
    EXPECT_EQ(blob[1], 0xFF);
    EXPECT_EQ(blob[2], 0x10);

    ASSERT_TRUE(rs.NextRow());
    EXPECT_EQ(rs.GetInt("name"), 12);  // '12abc' as an integer
    EXPECT_STREQ(rs.GetString("note").c_str(), "it's");
    EXPECT_STREQ(rs.GetString(2, "null price").c_str(), "null price");
    ASSERT_TRUE(rs.NextRow());
    EXPECT_STREQ(rs.GetString("data", "null").c_str(), "");  // an empty blob is no null

    EXPECT_PSQL_THROW(rs.GetString("nope"), "PSQL_ERROR[1000]: Invalid field name (nope)");
    EXPECT_PSQL_THROW(rs.GetColumnIndex(""), "PSQL_ERROR[1000]: Invalid field name ()");
    // The table has five columns, so 4 is the last valid index and 5 the first invalid one.
    EXPECT_PSQL_THROW(rs.GetString(5), "PSQL_ERROR[1000]: Invalid field index (5)");
    // The index is printed as an unsigned 32-bit number, which turns -1 into 4294967295.
    EXPECT_PSQL_THROW(rs.GetInt(-1), "PSQL_ERROR[1000]: Invalid field index (4294967295)");
    EXPECT_PSQL_THROW(rs.GetColumnType(5), "PSQL_ERROR[1000]: Invalid field index (5)");
}

TEST_F(PSqlTest, ResultSetsHandOverTheirStatement) {
    PSqlResultSet empty;
    EXPECT_TRUE(empty.IsEof());
    EXPECT_EQ(empty.GetColumnCount(), 0);
    EXPECT_PSQL_THROW(empty.NextRow(), "PSQL_ERROR[1000]: Statement not accessible");
    empty.Finalize();  // nothing owned: nothing to do

    PSqlResultSet first = db_.ExecuteQuery("SELECT ID FROM items ORDER BY ID");
    ASSERT_TRUE(first.NextRow());
    // Moving takes the statement together with its position: second continues with row 2, and
    // first behaves like a result set that never had a query.
    PSqlResultSet second = std::move(first);
    EXPECT_PSQL_THROW(first.NextRow(), "PSQL_ERROR[1000]: Statement not accessible");
    ASSERT_TRUE(second.NextRow());
    EXPECT_EQ(second.GetInt(0), 2);
    second = db_.ExecuteQuery("SELECT Name FROM items WHERE ID = 3");  // the old one finalized
    ASSERT_TRUE(second.NextRow());
    EXPECT_STREQ(second.GetString(0).c_str(), "three");
    second.Finalize();
    // Close would return SQLITE_BUSY if the replaced statement were still alive, so this result
    // proves that the assignment released it.
    EXPECT_EQ(db_.Close(), SQLITE_OK) << "every statement is finalized";
}

TEST_F(PSqlTest, ExecuteScalarReadsTheLeadingNumber) {
    struct Case {
        const char* sql;
        int32_t value;
    };
    // Parsing skips leading spaces, takes an optional sign and stops at the first character that
    // is not a digit. "2.9" therefore gives 2, and "  -42 apples" gives -42.
    const Case cases[] = {
        {"SELECT count(*) FROM items", 3},
        {"SELECT Note FROM items WHERE ID = 3", -42},  // '  -42 apples'
        {"SELECT Name FROM items WHERE ID = 3", 0},    // no digits
        {"SELECT Note FROM items WHERE ID = 1", 0},    // null
        {"SELECT '+17x'", 17},
        {"SELECT 2.9", 2},
    };
    for (const Case& c : cases) EXPECT_EQ(db_.ExecuteScalar(c.sql), c.value) << c.sql;
    // A query without a row is an error, unlike a NULL value, which counts as 0. Callers can tell
    // a missing row from an empty column only by the exception.
    EXPECT_PSQL_THROW(db_.ExecuteScalar("SELECT ID FROM items WHERE ID > 100"),
                      "PSQL_ERROR[1000]: Invalid scalar query");
    EXPECT_PSQL_THROW(db_.ExecuteScalar("CREATE TABLE s(x)"),
                      "PSQL_ERROR[1000]: Invalid scalar query");
}

TEST_F(PSqlTest, TableExistsAndTableNames) {
    db_.ExecuteUpdate(
        "CREATE TABLE \"it's\"(x); CREATE TABLE alpha(y); CREATE VIEW v AS SELECT 1;");
    EXPECT_TRUE(db_.TableExists("items"));
    EXPECT_TRUE(db_.TableExists("it's"));
    // Names containing quotes must reach SQLite as one quoted literal. Pasted in raw, this one
    // would be a syntax error, and the next one would match tables that have another name.
    EXPECT_FALSE(db_.TableExists("it'"));
    EXPECT_FALSE(db_.TableExists("items' OR '1'='1"));
    EXPECT_FALSE(db_.TableExists("v"));  // a view is no table
    EXPECT_FALSE(db_.TableExists(""));
    StringArray names = db_.GetTableNames();
    ASSERT_EQ(names.Count(), 3u);
    // The names come sorted by byte value: the apostrophe (0x27) is below "e" (0x65), so "it's"
    // stands before "items". The view is left out.
    EXPECT_STREQ(names.Item(0)->c_str(), "alpha");
    EXPECT_STREQ(names.Item(1)->c_str(), "it's");
    EXPECT_STREQ(names.Item(2)->c_str(), "items");
}

TEST_F(PSqlTest, StatementBindsAndRunsAgain) {
    db_.ExecuteUpdate("CREATE TABLE blobs(id INTEGER PRIMARY KEY, b BLOB, t TEXT, n, d REAL);");
    PSqlStatement insert =
        db_.PrepareStatement("INSERT INTO blobs(b, t, n, d) VALUES(?, ?, ?, ?);");
    uint8_t bytes[4] = {0, 1, 2, 255};
    // Parameter numbers start at 1, while result columns start at 0.
    insert.BindBlob(1, bytes, 4);
    bytes[0] = 99;  // SQLite took a copy
    insert.BindString(2, "it's \xC3\xA4");
    insert.BindInt64(3, int64_t(1) << 40);
    insert.BindDouble(4, 0.5);
    EXPECT_EQ(insert.ExecuteUpdate(), 1);
    // Running the statement must also reset it, or the second run could not start. A reset in
    // SQLite keeps the bound values.
    EXPECT_EQ(insert.ExecuteUpdate(), 1);  // bindings stay
    insert.BindNull(2);
    insert.BindInt(3, -3);
    EXPECT_EQ(insert.ExecuteUpdate(), 1);
    // Clearing sets all parameters back to NULL. In the last expected row hex(NULL) gives an empty
    // text, so that row begins with the separator.
    insert.ClearBindings();
    EXPECT_EQ(insert.ExecuteUpdate(), 1);
    EXPECT_EQ(QueryRows(db_, "SELECT hex(b), t, n, d FROM blobs ORDER BY id"),
              (std::vector<std::string>{"000102FF|it's \xC3\xA4|1099511627776|0.5",
                                        "000102FF|it's \xC3\xA4|1099511627776|0.5",
                                        "000102FF|NULL|-3|0.5", "|NULL|NULL|NULL"}));

    // The statement has four parameters, so 9 is out of range. The code is SQLite's, but the
    // message is the wrapper's own.
    EXPECT_PSQL_THROW(insert.BindBlob(9, bytes, 4), "SQLITE_RANGE[25]: Error binding blob param");
    insert.Finalize();
    EXPECT_PSQL_THROW(insert.BindBlob(1, bytes, 4), "PSQL_ERROR[1000]: Statement not accessible");
    EXPECT_PSQL_THROW(insert.ExecuteUpdate(), "PSQL_ERROR[1000]: Statement not accessible");
    // A statement that was never prepared reports a missing database, while a finalized one
    // reports an inaccessible statement.
    PSqlStatement none;
    EXPECT_PSQL_THROW(none.ExecuteUpdate(), "PSQL_ERROR[1000]: No Database opened");
}

TEST_F(PSqlTest, StatementErrorsKeepTheStatementUsable) {
    PSqlStatement insert = db_.PrepareStatement("INSERT INTO items(ID, Name) VALUES(?, 'x');");
    insert.BindInt(1, 1);
    EXPECT_PSQL_THROW(insert.ExecuteUpdate(),
                      "SQLITE_CONSTRAINT[19]: UNIQUE constraint failed: items.ID");
    // Binding works only on a statement that has been reset; SQLite answers SQLITE_MISUSE
    // otherwise. The failed run above must therefore reset the statement before it throws.
    insert.BindInt(1, 10);
    EXPECT_EQ(insert.ExecuteUpdate(), 1);
    PSqlStatement select = db_.PrepareStatement("SELECT ID FROM items;");
    try {
        select.ExecuteUpdate();
        ADD_FAILURE() << "a query ran as an update";
    } catch (const PSqlException& e) {
        // ExecuteUpdate expects a statement to finish without rows. A row in its place is reported
        // as an exception carrying SQLite's row code, 100.
        EXPECT_EQ(e.GetCode(), SQLITE_ROW);
    }
    EXPECT_PSQL_THROW(db_.PrepareStatement("INSERT INTO nowhere VALUES(1)"),
                      "SQLITE_ERROR[1]: no such table: nowhere");
}

TEST_F(PSqlTest, CloseWaitsForStatements) {
    PSqlStatement statement = db_.PrepareStatement("SELECT 1;");
    // SQLite refuses to close a connection that still has statements. The wrapper must keep its
    // handle in that case, so that work can go on and Close can be repeated.
    EXPECT_EQ(db_.Close(), SQLITE_BUSY);
    EXPECT_TRUE(db_.IsOpen());
    EXPECT_EQ(db_.ExecuteScalar("SELECT count(*) FROM items"), 3);
    statement.Finalize();
    EXPECT_EQ(db_.Close(), SQLITE_OK);
    EXPECT_FALSE(db_.IsOpen());
    // A database destroyed before its statement still closes once the statement goes.
    PSqlDatabase* db = new PSqlDatabase();
    db->Open(path_.c_str(), 6, PSqlDatabase::kEncryptionAes128, "");
    PSqlResultSet rs = db->ExecuteQuery("SELECT ID FROM items");
    delete db;
    EXPECT_TRUE(rs.NextRow());
}

TEST_F(PSqlTest, BeginTypesTakeTheirLocks) {
    struct Case {
        int type;
        bool blocksWriters;
    };
    // Types 2 and 3 take a write lock at once. Type 1 takes no lock until a statement needs one,
    // and the unlisted numbers 0 and 9 behave in the same way.
    const Case cases[] = {{1, false}, {2, true}, {3, true}, {0, false}, {9, false}};
    PSqlDatabase other;
    other.Open(path_.c_str(), 6, PSqlDatabase::kEncryptionNone, "");
    // A blocked Begin waits for the whole busy timeout. At the default of 60000 ms the two
    // blocking cases would take two minutes.
    other.SetBusyTimeout(50);
    EXPECT_EQ(other.GetBusyTimeout(), 50);
    for (const Case& c : cases) {
        db_.Begin(c.type);
        bool blocked = false;
        try {
            other.Begin(3);
            // Needed whenever Begin succeeded: a lock left on this connection would block the next
            // round's db_.Begin(2).
            other.Rollback();
        } catch (const PSqlException& e) {
            EXPECT_EQ(e.GetCode(), SQLITE_BUSY);
            blocked = true;
        }
        EXPECT_EQ(blocked, c.blocksWriters) << "type " << c.type;
        db_.Commit();
    }
    db_.Begin(1);
    db_.ExecuteUpdate("DELETE FROM items;");
    db_.Rollback();
    EXPECT_EQ(db_.ExecuteScalar("SELECT count(*) FROM items"), 3);
    // The rollback has already ended the transaction, so there is nothing left to commit.
    EXPECT_PSQL_THROW(db_.Commit(), "SQLITE_ERROR[1]: cannot commit - no transaction is active");
}

TEST(PSqlStatementBuffer, FormatsWithSqliteQuoting) {
    PSqlStatementBuffer buffer;
    EXPECT_EQ(buffer.Text(), nullptr);
    // %q doubles the quotes inside the text, and %Q also puts quotes around it. A null pointer
    // under %Q becomes the bare word NULL, which makes %Q suitable for whole SQL values.
    EXPECT_STREQ(buffer.Format("%q", "it's"), "it''s");
    EXPECT_STREQ(buffer.Format("name=%Q", "it's"), "name='it''s'");
    EXPECT_STREQ(buffer.Format("name=%Q", static_cast<const char*>(nullptr)), "name=NULL");
    EXPECT_STREQ(buffer.Format("%d-%s", 42, "x"), "42-x");
    // Each Format replaces the previous text, and Text returns the latest one until Clear drops
    // it.
    EXPECT_STREQ(buffer.Text(), "42-x");
    buffer.Clear();
    EXPECT_EQ(buffer.Text(), nullptr);
}

TEST(PassPhrases, SettingsStartAtTheirDefaults) {
    EXPECT_EQ(DefaultFleetDatabasePassPhrase().Length(), 11);
    EXPECT_EQ(DefaultDefinitionDatabasePassPhrase().Length(), 5);
    // The copy is kept in a variable because the loop walks a pointer into it; a temporary would
    // be gone after the first expression.
    BaseString definition = DefaultDefinitionDatabasePassPhrase();
    for (const char* c = definition.c_str(); *c != 0; ++c) {
        EXPECT_TRUE(*c >= 'a' && *c <= 'z');
    }
    EXPECT_STREQ(GetFleetDatabasePassPhrase().c_str(), DefaultFleetDatabasePassPhrase().c_str());
    SetFleetDatabasePassPhrase("another one");
    SetDefinitionDatabasePassPhrase("other");
    EXPECT_STREQ(GetFleetDatabasePassPhrase().c_str(), "another one");
    EXPECT_STREQ(GetDefinitionDatabasePassPhrase().c_str(), "other");
    EXPECT_STRNE(DefaultFleetDatabasePassPhrase().c_str(), "another one");
    // The settings outlive this test, so they are put back for other tests in the same process.
    SetFleetDatabasePassPhrase(DefaultFleetDatabasePassPhrase());
    SetDefinitionDatabasePassPhrase(DefaultDefinitionDatabasePassPhrase());
}

}  // namespace

// The encrypted file format as SQLite writes it through the codec layer, checked from outside
// (raw bytes, an independent decryptor in Python) and from inside (keys, attach, rollback).
#include "storage/sqlite_codec_vfs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "storage/psql.h"
#include "storage/sqlite_page_codec.h"
#include "tests/storage/storage_fixture.h"

namespace {

using namespace storagetest;

// Fifteen characters and the terminating zero fill the 16 bytes with which a plain SQLite file
// starts.
const char kMagic[16] = "SQLite format 3";
const char kVfsPhrase[] = "Pass phrase \xC3\xA4\xC3\xB6";  // not ASCII: the digest is over UTF-8
const char kVfsRowsQuery[] = "SELECT id, name, payload FROM t ORDER BY id";

// reserve is the number of bytes at the end of each page that SQLite leaves unused and the codec
// fills with its nonce. With 12 reserved bytes, 4084 of 4096 remain for content.
struct CipherCase {
    int type;
    int reserve;
    const char* name;
};

const CipherCase kCiphers[] = {
    {PSqlDatabase::kEncryptionRc4, 4, "Rc4"},
    {PSqlDatabase::kEncryptionAes128, 12, "Aes128"},
    {PSqlDatabase::kEncryptionAes256, 12, "Aes256"},
};

// The write has to fail with SQLITE_READONLY. The table is never created, so the macro leaves the
// file as it was and the connection can still be queried.
#define EXPECT_PSQL_READONLY(db)                              \
    do {                                                      \
        try {                                                 \
            (db).ExecuteUpdate("CREATE TABLE never(x);");     \
            ADD_FAILURE() << "wrote to a read-only database"; \
        } catch (const PSqlException& e) {                    \
            EXPECT_EQ(e.GetCode(), SQLITE_READONLY);          \
        }                                                     \
    } while (0)

// Becomes the last part of the test name, so it must be unique and may hold only characters that
// googletest allows there.
std::string CipherName(const testing::TestParamInfo<CipherCase>& info) { return info.param.name; }
// googletest finds this by argument lookup and prints the cipher's name in failures instead of the
// raw bytes of the struct.
void PrintTo(const CipherCase& c, std::ostream* os) { *os << c.name; }

class EncryptedFileTest : public testing::TestWithParam<CipherCase> {
protected:
    // Writes the sample through the codec and remembers its rows as the reference for later reads.
    // The tests then look at the raw file, so the connection must really be closed here; a result
    // other than 0 would mean that a statement still holds it open.
    void CreateSample(int rows) {
        PSqlDatabase db;
        db.Open(path_.c_str(), 6, GetParam().type, kVfsPhrase);
        CreateSampleTable(db, rows);
        expectedRows_ = QueryRows(db, kVfsRowsQuery);
        EXPECT_EQ(db.Close(), 0);
    }

    TempFolder folder_;
    std::string path_ = folder_.Path("sample.db");
    std::vector<std::string> expectedRows_;
};

// SQLite must know the page size and the reserve before a page can be decrypted, so these header
// bytes stay readable while the text in front of them does not.
TEST_P(EncryptedFileTest, HeaderKeepsGeometryInPlainAndHidesTheMagic) {
    CreateSample(300);
    std::vector<uint8_t> bytes = ReadFileBytes(path_);
    ASSERT_GE(bytes.size(), 3u * 4096);
    EXPECT_EQ(bytes.size() % 4096, 0u);
    EXPECT_EQ(bytes[16], 0x10);  // page size 4096, big-endian
    EXPECT_EQ(bytes[17], 0x00);
    EXPECT_EQ(bytes[18], 1);  // legacy (rollback journal) write and read versions
    EXPECT_EQ(bytes[19], 1);
    EXPECT_EQ(bytes[20], GetParam().reserve);
    EXPECT_EQ(bytes[21], 64);  // payload fractions
    EXPECT_EQ(bytes[22], 32);
    EXPECT_EQ(bytes[23], 32);
    EXPECT_NE(std::memcmp(bytes.data(), kMagic, 16), 0);
    // The 16-byte check could pass because of the final zero byte alone; this one demands a
    // difference within the visible text.
    EXPECT_NE(std::memcmp(bytes.data(), kMagic, 15), 0);
}

// Runs the independent decryptor; its output lines.
std::vector<std::string> RunPythonDecryptor(int type, const std::string& source,
                                            const std::string& target, int* status) {
    // The arguments stand in single quotes for the shell, so the phrase, the query and the paths
    // must not contain one. Error output is merged into the normal output and shows up in the
    // failure message.
    std::string command = std::string(ORV_SYSTEM_PYTHON) + " '" + ORV_TEST_SOURCE_DIR +
                          "/decrypt_pages.py' " + std::to_string(type) + " '" + kVfsPhrase + "' '" +
                          source + "' '" + target + "' '" + kVfsRowsQuery + "' 2>&1";
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        *status = -1;
        return lines;
    }
    std::string output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    *status = pclose(pipe);
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The status is the raw value from pclose, which is 0 only when the script ended normally with
    // exit code 0. It is -1 when the pipe could not be opened.
    return lines;
}

TEST_P(EncryptedFileTest, IndependentPythonDecryptorReadsEveryPageAndRow) {
    CreateSample(300);
    // The page count is taken from the file size and later compared with the script's own count.
    size_t pages = ReadFileBytes(path_).size() / 4096;
    int status = 0;
    std::vector<std::string> lines =
        RunPythonDecryptor(GetParam().type, path_, folder_.Path("plain.db"), &status);
    // The joined output is attached to the checks below, because the script's error text is the
    // best hint when they fail.
    std::string all;
    for (const std::string& line : lines) all += line + "\n";
    ASSERT_EQ(status, 0) << all;
    // The output has five fixed lines followed by one "row " line for each table row. The lines
    // are indexed below, so the count must be checked first.
    ASSERT_GE(lines.size(), 5u) << all;
    EXPECT_EQ(lines[0], "page_size 4096");
    EXPECT_EQ(lines[1], "reserve " + std::to_string(GetParam().reserve));
    EXPECT_EQ(lines[2], "pages " + std::to_string(pages));
    EXPECT_EQ(lines[3], "magic ok");
    EXPECT_EQ(lines[4], "integrity ok");
    std::vector<std::string> rows;
    for (size_t i = 5; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].rfind("row ", 0), 0u) << lines[i];
        // Cuts off the four characters of "row ", leaving the same column format that QueryRows
        // produced for expectedRows_.
        rows.push_back(lines[i].substr(4));
    }
    ASSERT_EQ(rows.size(), 300u);
    EXPECT_EQ(rows, expectedRows_);
}

TEST_P(EncryptedFileTest, WrongPassPhraseIsCode26AndLeavesTheFileAlone) {
    CreateSample(50);
    std::vector<uint8_t> before = ReadFileBytes(path_);
    PSqlDatabase db;
    // Runs with the file's own cipher and with the type that tries several keys, which must end in
    // the same error when none of them fits.
    for (int type : {GetParam().type, int(PSqlDatabase::kEncryptionAny)}) {
        try {
            db.Open(path_.c_str(), 6, type, "not the pass phrase");
            ADD_FAILURE() << "opened with a wrong pass phrase, type " << type;
        } catch (const PSqlException& e) {
            EXPECT_EQ(e.GetCode(), 26);
            EXPECT_STREQ(e.GetText().c_str(),
                         "SQLITE_NOTADB[26]: The specificed encryption key is invalid or the file "
                         "is not a database.");
        }
        EXPECT_FALSE(db.IsOpen());
    }
    // Compares all the bytes: a failed attempt may not write anything, not even a new header.
    EXPECT_EQ(ReadFileBytes(path_), before);
}

// Type 1 tries AES-128, then RC4: it reads those files, not AES-256 ones. Read-only, as the
// definition databases are opened.
TEST_P(EncryptedFileTest, TypeOneOpensAes128AndRc4Files) {
    CreateSample(20);
    PSqlDatabase db;
    if (GetParam().type == PSqlDatabase::kEncryptionAes256) {
        EXPECT_THROW(db.Open(path_.c_str(), 1, PSqlDatabase::kEncryptionAny, kVfsPhrase),
                     PSqlException);
        return;
    }
    // Mode 1 opens read-only, so recognizing the cipher has to work without writing to the file.
    db.Open(path_.c_str(), 1, PSqlDatabase::kEncryptionAny, kVfsPhrase);
    EXPECT_PSQL_READONLY(db);
    EXPECT_EQ(QueryRows(db, kVfsRowsQuery), expectedRows_);
}

// The same page content written twice: two encrypted images, one plain page.
TEST_P(EncryptedFileTest, RewrittenPageDiffersOnDiskAndReadsBackTheSame) {
    CreateSample(3);  // everything in the first pages: the table's root page is page 2
    std::vector<uint8_t> first = ReadFileBytes(path_);
    {
        PSqlDatabase db;
        db.Open(path_.c_str(), 6, GetParam().type, kVfsPhrase);
        // Both updates belong to one transaction. Page 2 counts as changed even though its content
        // ends up the same, so the commit writes it again.
        db.Begin(1);
        // Same length: SQLite overwrites the cell in place, so page 2 ends as it began.
        db.ExecuteUpdate("UPDATE t SET name = 'Zxxndung 1' WHERE id = 1;");
        // The umlaut takes two bytes in UTF-8, so this name and the one with "xx" are both 10
        // bytes long.
        db.ExecuteUpdate("UPDATE t SET name = 'Z\xC3\xBCndung 1' WHERE id = 1;");
        db.Commit();
        EXPECT_EQ(QueryRows(db, kVfsRowsQuery), expectedRows_);
    }
    // Read only after the block above has closed its connection.
    std::vector<uint8_t> second = ReadFileBytes(path_);
    ASSERT_EQ(first.size(), second.size());
    const size_t pageSize = 4096;
    const int reserve = GetParam().reserve;
    // Page n starts at (n - 1) * 4096 because SQLite counts pages from 1.
    const uint8_t* a = first.data() + pageSize;  // page 2
    const uint8_t* b = second.data() + pageSize;
    EXPECT_NE(std::memcmp(a, b, pageSize), 0);
    EXPECT_NE(std::memcmp(a + pageSize - reserve, b + pageSize - reserve, reserve), 0)
        << "the nonce must be drawn anew";

    std::string key = KeyTextFor(GetParam().type, kVfsPhrase);
    // A separate codec built from the same key text decrypts the raw bytes without SQLite. The
    // geometry must be set before the first page is decrypted.
    SqlitePageCodec codec(key.data(), int(key.size()));
    ASSERT_TRUE(codec.SetGeometry(int(pageSize), reserve));
    std::vector<uint8_t> plainA(a, a + pageSize), plainB(b, b + pageSize);
    ASSERT_TRUE(codec.DecryptPage(plainA.data(), 2));
    ASSERT_TRUE(codec.DecryptPage(plainB.data(), 2));
    // The comparison stops before the reserve, where the two nonces differ by design.
    EXPECT_EQ(std::memcmp(plainA.data(), plainB.data(), pageSize - reserve), 0);

    PSqlDatabase db;
    db.Open(path_.c_str(), 6, GetParam().type, kVfsPhrase);
    EXPECT_EQ(QueryRows(db, kVfsRowsQuery), expectedRows_);
    EXPECT_EQ(IntegrityCheck(db), "ok");
}

// A transaction bigger than the page cache spills pages to the file before it ends; rolling
// it back replays the journal through the layer.
TEST_P(EncryptedFileTest, RollbackOfASpilledTransactionRestoresTheFile) {
    CreateSample(200);
    PSqlDatabase db;
    db.Open(path_.c_str(), 6, GetParam().type, kVfsPhrase);
    // Five pages of cache against an update that adds 600 hex digits to each of 200 rows, about
    // 120,000 characters or some 30 pages, so changed pages must reach the file before the
    // transaction ends.
    db.ExecuteUpdate("PRAGMA cache_size=5;");
    db.Begin(1);
    db.ExecuteUpdate("UPDATE t SET payload = payload || hex(randomblob(300));");
    db.ExecuteUpdate("SAVEPOINT inner_work;");
    db.ExecuteUpdate("DELETE FROM t WHERE id % 2 = 0;");
    // Takes back only the deletion of the 100 even ids. The outer transaction stays open with its
    // update in place, so the count is 200 again.
    db.ExecuteUpdate("ROLLBACK TO inner_work;");
    EXPECT_EQ(db.ExecuteScalar("SELECT count(*) FROM t"), 200);
    db.Rollback();
    EXPECT_EQ(QueryRows(db, kVfsRowsQuery), expectedRows_);
    EXPECT_EQ(IntegrityCheck(db), "ok");
    db.Close();
    // A new connection has an empty cache, so these rows come from the file and not from pages
    // left in memory.
    db.Open(path_.c_str(), 6, GetParam().type, kVfsPhrase);
    EXPECT_EQ(QueryRows(db, kVfsRowsQuery), expectedRows_);
}

INSTANTIATE_TEST_SUITE_P(Ciphers, EncryptedFileTest, testing::ValuesIn(kCiphers), CipherName);

TEST(EncryptedFile, TypeOneCreatesAnAes128File) {
    TempFolder folder;
    std::string path = folder.Path("new.db");
    {
        PSqlDatabase db;
        db.Open(path.c_str(), 6, PSqlDatabase::kEncryptionAny, kVfsPhrase);
        db.ExecuteUpdate("CREATE TABLE a(x);");
    }
    // A reserve of 12 fits both AES variants. Only the opening with the AES-128 key below, and the
    // refusal of the other two, settles which cipher was used.
    EXPECT_EQ(ReadFileBytes(path)[20], 12);
    PSqlDatabase db;
    db.Open(path.c_str(), 6, PSqlDatabase::kEncryptionAes128, kVfsPhrase);
    EXPECT_TRUE(db.TableExists("a"));
    db.Close();
    for (int other : {int(PSqlDatabase::kEncryptionAes256), int(PSqlDatabase::kEncryptionRc4)}) {
        try {
            db.Open(path.c_str(), 6, other, kVfsPhrase);
            ADD_FAILURE() << "opened with key type " << other;
        } catch (const PSqlException& e) {
            EXPECT_EQ(e.GetCode(), 26);
        }
    }
}

TEST(EncryptedFile, PlainFileIsRefusedWithAKeyAndReadWithout) {
    TempFolder folder;
    std::string path = folder.Path("plain.db");
    {
        PSqlDatabase db;
        db.Open(path.c_str(), 6, PSqlDatabase::kEncryptionAes128, "");  // empty: no encryption
        db.ExecuteUpdate("CREATE TABLE a(x); INSERT INTO a VALUES(7);");
    }
    // Without encryption the header text is readable and no bytes are reserved at the end of the
    // pages.
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    EXPECT_EQ(std::memcmp(bytes.data(), kMagic, 16), 0);
    EXPECT_EQ(bytes[20], 0);
    PSqlDatabase db;
    try {
        db.Open(path.c_str(), 6, PSqlDatabase::kEncryptionAny, kVfsPhrase);
        ADD_FAILURE() << "a plain file opened with a key";
    } catch (const PSqlException& e) {
        EXPECT_EQ(e.GetCode(), 26);
    }
    // With type kEncryptionNone the pass phrase is ignored, so the plain file opens even though
    // one is given.
    db.Open(path.c_str(), 1, PSqlDatabase::kEncryptionNone, kVfsPhrase);
    EXPECT_EQ(db.ExecuteScalar("SELECT x FROM a"), 7);
}

// --- The connection-level key calls ---

class RawConnection : public testing::Test {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it.
    void OpenRaw(const std::string& path) {
        ASSERT_EQ(OpenCodecConnection(path.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                      &db_),
                  SQLITE_OK);
    }
    // sqlite3_close reports SQLITE_BUSY while a statement is open, so each test must finalize what
    // it prepared on db_. Closing a null handle is allowed and returns SQLITE_OK.
    void TearDown() override { EXPECT_EQ(sqlite3_close(db_), SQLITE_OK); }
    int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    // Returns the key kept for one of the connection's databases, by SQLite's numbering: 0 is
    // main, 1 is temp and 2 is the first attached one. A null key becomes a marker text so that it
    // differs from a key of length zero.
    std::string Key(int index) {
        const void* key = nullptr;
        int length = -1;
        SqlitePageCodec::GetKey(db_, index, &key, &length);
        return key == nullptr ? std::string("<null>")
                              : std::string(static_cast<const char*>(key), length);
    }

    TempFolder folder_;
    sqlite3* db_ = nullptr;
};

TEST_F(RawConnection, SetKeyKeepsTheFirstKeyAndIsBusyInATransaction) {
    OpenRaw(folder_.Path("keys.db"));
    EXPECT_EQ(Key(0), "<null>");  // no codec yet
    EXPECT_EQ(SqlitePageCodec::SetKey(db_, "aes128:AAAA", 11), SQLITE_OK);
    EXPECT_EQ(Key(0), "aes128:AAAA");
    // The second call succeeds but changes nothing, so its return value does not tell whether the
    // new key is in use.
    EXPECT_EQ(SqlitePageCodec::SetKey(db_, "aes256:BBBB", 11), SQLITE_OK);
    EXPECT_EQ(Key(0), "aes128:AAAA");
    EXPECT_EQ(Exec("CREATE TABLE a(x); BEGIN; INSERT INTO a VALUES(1);"), SQLITE_OK);
    // The open transaction holds changes made under the current key, and the call is refused until
    // it has ended.
    EXPECT_EQ(SqlitePageCodec::SetKey(db_, "rc4:CCCC", 8), SQLITE_BUSY);
    EXPECT_EQ(Exec("COMMIT;"), SQLITE_OK);
    EXPECT_EQ(Key(5), "<null>");  // no such slot
}

TEST_F(RawConnection, KeptKeyIsCutToTheKeyLength) {
    OpenRaw(folder_.Path("kept.db"));
    std::string key = KeyTextFor(PSqlDatabase::kEncryptionAes256, "x");
    ASSERT_EQ(key.size(), 7u + 40u);
    ASSERT_EQ(SqlitePageCodec::SetKey(db_, key.data(), int(key.size())), SQLITE_OK);
    // AES-256 uses 32 key characters, so the prefix of 7 and the first 32 of the 40 digest digits
    // are kept: 39 of 47 characters. Code that compares a kept key with the full key text has to
    // allow for this.
    EXPECT_EQ(Key(0), key.substr(0, 7 + 32));
}

TEST_F(RawConnection, AttachedDatabaseWithoutKeyGetsTheMainKey) {
    std::string key = KeyTextFor(PSqlDatabase::kEncryptionRc4, kVfsPhrase);
    std::string auxPath = folder_.Path("aux.db");
    OpenRaw(folder_.Path("main.db"));
    ASSERT_EQ(SqlitePageCodec::SetKey(db_, key.data(), int(key.size())), SQLITE_OK);
    ASSERT_EQ(Exec("CREATE TABLE m(x);"), SQLITE_OK);
    std::string attach = "ATTACH '" + auxPath + "' AS aux;";
    ASSERT_EQ(Exec(attach.c_str()), SQLITE_OK) << sqlite3_errmsg(db_);
    // Slot 2 is the first attached database. The RC4 key comes back whole here, unlike the
    // shortened AES-256 key in the test above.
    EXPECT_EQ(Key(2), key);
    ASSERT_EQ(Exec("CREATE TABLE aux.a(y); INSERT INTO aux.a VALUES('attached');"), SQLITE_OK)
        << sqlite3_errmsg(db_);
    // Detaching closes the file, so that its bytes and a second connection can be checked below.
    ASSERT_EQ(Exec("DETACH aux;"), SQLITE_OK);

    std::vector<uint8_t> bytes = ReadFileBytes(auxPath);
    ASSERT_GE(bytes.size(), 4096u);
    EXPECT_NE(std::memcmp(bytes.data(), kMagic, 16), 0);
    EXPECT_EQ(bytes[20], 4);  // the new attached file got the RC4 reserve

    PSqlDatabase aux;
    // Opening with the type that tries AES-128 and then RC4 finds the key without being told the
    // cipher.
    aux.Open(auxPath.c_str(), 6, PSqlDatabase::kEncryptionAny, kVfsPhrase);
    EXPECT_EQ(QueryRows(aux, "SELECT y FROM a"), std::vector<std::string>{"attached"});
    aux.Close();

    // Attaching it again reads it with the main key; a file with another key is refused.
    ASSERT_EQ(Exec(attach.c_str()), SQLITE_OK) << sqlite3_errmsg(db_);
    ASSERT_EQ(Exec("DETACH aux;"), SQLITE_OK);
    {
        PSqlDatabase other;
        other.Open(folder_.Path("other.db").c_str(), 6, PSqlDatabase::kEncryptionAes128, "other");
        other.ExecuteUpdate("CREATE TABLE o(z);");
    }
    std::string attachOther = "ATTACH '" + folder_.Path("other.db") + "' AS other;";
    // The main key is tried on the AES-128 file and does not fit. The error already comes from
    // ATTACH, before a table is touched.
    EXPECT_EQ(Exec(attachOther.c_str()), SQLITE_NOTADB);
}

TEST_F(RawConnection, AttachReplacesTheKeyOfASlot) {
    std::string auxPath = folder_.Path("aux.db");
    OpenRaw(folder_.Path("main.db"));
    ASSERT_EQ(SqlitePageCodec::SetKey(db_, "aes128:main", 11), SQLITE_OK);
    std::string attach = "ATTACH '" + auxPath + "' AS aux;";
    ASSERT_EQ(Exec(attach.c_str()), SQLITE_OK);
    // The attached file is still empty at this point, so its first page will be written under the
    // new key. The main database keeps its own key.
    ASSERT_EQ(SqlitePageCodec::Attach(db_, 2, "aes256:aux-key", 14), SQLITE_OK);
    EXPECT_EQ(Key(2), "aes256:aux-key");
    EXPECT_EQ(Key(0), "aes128:main");
    ASSERT_EQ(Exec("CREATE TABLE aux.a(y); INSERT INTO aux.a VALUES(42);"), SQLITE_OK);
    ASSERT_EQ(Exec("DETACH aux;"), SQLITE_OK);
    EXPECT_EQ(SqlitePageCodec::Attach(db_, 7, "aes128:x", 8), SQLITE_OK);  // no slot: nothing

    sqlite3* check = nullptr;
    // Opened without the create flag: if the attached file had not been written, this would fail
    // rather than start an empty one.
    ASSERT_EQ(OpenCodecConnection(auxPath.c_str(), SQLITE_OPEN_READWRITE, &check), SQLITE_OK);
    ASSERT_EQ(SqlitePageCodec::SetKey(check, "aes256:aux-key", 14), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(check, "SELECT y FROM a", -1, &statement, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 42);
    sqlite3_finalize(statement);
    sqlite3_close(check);
}

// SQLite reads bytes 24-39 of page 1 on its own; any part of a page is served decrypted, and
// a write of part of a page re-encrypts the whole page (with a new nonce in its reserve).
TEST_F(RawConnection, PartialReadsAndWritesGoThroughWholePages) {
    std::string path = folder_.Path("partial.db");
    OpenRaw(path);
    ASSERT_EQ(SqlitePageCodec::SetKey(db_, "aes128:partial", 14), SQLITE_OK);
    // A blob of 5000 bytes does not fit on one 4096-byte page and continues on another, which
    // gives the file the three pages needed below.
    ASSERT_EQ(Exec("CREATE TABLE a(x); INSERT INTO a VALUES(zeroblob(5000));"), SQLITE_OK);
    sqlite3_file* file = nullptr;
    // Fetches SQLite's own handle for the main file, so that the layer's read and write methods
    // can be called with offsets the pager would not use.
    ASSERT_EQ(sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &file), SQLITE_OK);
    const sqlite3_io_methods* io = file->pMethods;
    // Version 1 file methods end before the shared memory calls that a write-ahead log needs.
    EXPECT_EQ(io->iVersion, 1);

    SqlitePageCodec codec("aes128:partial", 14);
    ASSERT_TRUE(codec.SetGeometry(4096, 12));
    // Reads the file past the layer and decrypts it page by page with the separate codec, giving
    // an independent view to compare against. It works on a fresh copy at each call.
    auto plainFile = [&]() {
        std::vector<uint8_t> bytes = ReadFileBytes(path);
        for (size_t page = 0; page * 4096 < bytes.size(); ++page) {
            EXPECT_TRUE(codec.DecryptPage(bytes.data() + page * 4096, uint32_t(page + 1)));
        }
        return bytes;
    };
    std::vector<uint8_t> plain = plainFile();
    ASSERT_GE(plain.size(), 3u * 4096);
    uint8_t slice[5000];
    ASSERT_EQ(io->xRead(file, slice, 16, 24), SQLITE_OK);
    EXPECT_EQ(std::memcmp(slice, plain.data() + 24, 16), 0);
    // Bytes 4000 to 8999: the last 96 of page 1, all 4096 of page 2 and the first 808 of page 3.
    // The reserve bytes of pages 1 and 2 lie in this range, so they must read the same as after
    // DecryptPage.
    ASSERT_EQ(io->xRead(file, slice, 5000, 4000), SQLITE_OK);  // across three pages
    EXPECT_EQ(std::memcmp(slice, plain.data() + 4000, 5000), 0);

    // Byte 100 of page 2, well inside its usable part.
    const size_t at = 4096 + 100;
    // This goes beneath the pager, which does not learn of the change. No SQL runs on the
    // connection afterwards, so a stale cache does no harm here.
    ASSERT_EQ(io->xWrite(file, "HELLO-CODEC", 11, at), SQLITE_OK);
    std::vector<uint8_t> after = plainFile();
    ASSERT_EQ(after.size(), plain.size());
    std::memcpy(plain.data() + at, "HELLO-CODEC", 11);
    for (size_t page = 0; page * 4096 < plain.size(); ++page) {  // the usable part of each page
        // 4084 is the page size less the 12 reserved bytes. The comparison covers all the pages,
        // so it also shows that the write left its neighbours and the rest of page 2 unchanged.
        EXPECT_EQ(std::memcmp(after.data() + page * 4096, plain.data() + page * 4096, 4084), 0)
            << "page " << page + 1;
    }
    std::vector<uint8_t> raw = ReadFileBytes(path);
    EXPECT_EQ(std::search(raw.begin(), raw.end(), "HELLO", "HELLO" + 5), raw.end());
}

// No shared memory in the file methods: SQLite keeps the rollback journal.
TEST_F(RawConnection, WriteAheadLogIsNotAvailable) {
    OpenRaw(folder_.Path("wal.db"));
    ASSERT_EQ(SqlitePageCodec::SetKey(db_, "rc4:wal", 7), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL;", -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "delete");
    sqlite3_finalize(statement);
    EXPECT_EQ(Exec("CREATE TABLE a(x);"), SQLITE_OK);
    EXPECT_FALSE(FileExists(folder_.Path("wal.db-wal")));
}

TEST(CodecConnection, SetKeyOnAFileOutsideTheLayerRefusesAKey) {
    TempFolder folder;
    sqlite3* db = nullptr;
    // A null name in the last argument selects SQLite's default file layer, so this file is opened
    // without the codec.
    ASSERT_EQ(sqlite3_open_v2(folder.Path("stock.db").c_str(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    // The key cannot take effect on such a file, and the call says so instead of letting the
    // caller believe that the data will be encrypted.
    EXPECT_EQ(SqlitePageCodec::SetKey(db, "aes128:x", 8), SQLITE_MISUSE);
    EXPECT_EQ(SqlitePageCodec::SetKey(db, "", 0), SQLITE_OK);
    sqlite3_close(db);
    // An in-memory database needs no create flag. The handle variable is reused, so the previous
    // connection has to be closed first.
    ASSERT_EQ(sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(SqlitePageCodec::SetKey(db, "aes128:x", 8), SQLITE_OK);  // no file: nothing to do
    sqlite3_close(db);
}

}  // namespace

/*
 * Wraps SQLite connections, prepared statements and query results, and turns SQLite's result codes
 * into PSqlException. Opening a database sets the page key and then runs a probe query, because a
 * wrong key shows only when a page is read. A query is stepped once before its result set is
 * handed out, so the result set starts on a row already fetched. Result sets and statements keep
 * the connection pointer for error messages, so they should be finalized before the database is
 * closed. Text is converted from the narrow set to UTF-8 on the way in and back on the way out.
 */
#include "storage/psql.h"

#include <sqlite3.h>

#include <cstdarg>
#include <cstdio>
#include <utility>

#include "base/codec.h"
#include "base/text_conversion.h"
#include "storage/sqlite_codec_vfs.h"
#include "storage/sqlite_page_codec.h"

// The message constants used with ThrowWrapper index this table, so its order has to match them.
// An entry dropped from the list would leave a null pointer at the end, since the size is fixed at
// 47.
const char* const kPSqlMessages[47] = {
    "No Database opened",
    "Statement not accessible",
    "Out of memory",
    "Cannot decode binary",
    "Invalid field index",
    "Invalid field name",
    "Invalid row index",
    "Invalid scalar query",
    "Invalid encryption type",
    "Null Results pointer",
    "Error binding string param",
    "Error binding int param",
    "Error binding int64 param",
    "Error binding double param",
    "Error binding blob param",
    "Error binding date/time param",
    "Error binding NULL param",
    "Error clearing bindings",
    "SQLITE_COPY",
    "SQLITE_CREATE_INDEX",
    "SQLITE_CREATE_TABLE",
    "SQLITE_CREATE_TEMP_INDEX",
    "SQLITE_CREATE_TEMP_TABLE",
    "SQLITE_CREATE_TEMP_TRIGGER",
    "SQLITE_CREATE_TEMP_VIEW",
    "SQLITE_CREATE_TRIGGER",
    "SQLITE_CREATE_VIEW",
    "SQLITE_DELETE",
    "SQLITE_DROP_INDEX",
    "SQLITE_DROP_TABLE",
    "SQLITE_DROP_TEMP_INDEX",
    "SQLITE_DROP_TEMP_TABLE",
    "SQLITE_DROP_TEMP_TRIGGER",
    "SQLITE_DROP_TEMP_VIEW",
    "SQLITE_DROP_TRIGGER",
    "SQLITE_DROP_VIEW",
    "SQLITE_INSERT",
    "SQLITE_PRAGMA",
    "SQLITE_READ",
    "SQLITE_SELECT",
    "SQLITE_TRANSACTION",
    "SQLITE_UPDATE",
    "SQLITE_ATTACH",
    "SQLITE_DETACH",
    "SQLITE_ALTER_TABLE",
    "SQLITE_REINDEX",
    "SQLITE_ANALYZE",
};

const char* const kPSqlBadKeyMessage =
    "The specificed encryption key is invalid or the file is not a database.";

// Serves both as the key check in OpenWithKey and as the list for GetTableNames. Reading
// sqlite_master makes SQLite read the start of the file, which fails if the pages do not decode.
const char* const PSqlDatabase::kProbeQuery =
    "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;";

namespace {

// Indexed by the result code itself, from 0 for SQLITE_OK to 26 for SQLITE_NOTADB, so no entry may
// be moved or left out.
const char* const kCodeNames[] = {
    "SQLITE_OK",       "SQLITE_ERROR",   "SQLITE_INTERNAL", "SQLITE_PERM",     "SQLITE_ABORT",
    "SQLITE_BUSY",     "SQLITE_LOCKED",  "SQLITE_NOMEM",    "SQLITE_READONLY", "SQLITE_INTERRUPT",
    "SQLITE_IOERR",    "SQLITE_CORRUPT", "SQLITE_NOTFOUND", "SQLITE_FULL",     "SQLITE_CANTOPEN",
    "SQLITE_PROTOCOL", "SQLITE_EMPTY",   "SQLITE_SCHEMA",   "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT",
    "SQLITE_MISMATCH", "SQLITE_MISUSE",  "SQLITE_NOLFS",    "SQLITE_AUTH",     "SQLITE_FORMAT",
    "SQLITE_RANGE",    "SQLITE_NOTADB",
};

[[noreturn]] void Throw(int code, const char* message) { throw PSqlException(code, message); }

[[noreturn]] void ThrowWrapper(int message) { Throw(kPSqlErrorCode, kPSqlMessages[message]); }

// The wrapper's messages with an argument: "%s (%u)" or "%s (%s)".
[[noreturn]] void ThrowWrapperNumber(int message, unsigned value) {
    Throw(kPSqlErrorCode, BaseString::Formatted("%s (%u)", kPSqlMessages[message], value).c_str());
}

// SQLite's message of the connection, in the narrow set.
[[noreturn]] void ThrowSqlite(sqlite3* db, int code) {
    // The text from sqlite3_errmsg belongs to the connection and a later call may replace it, so
    // it is converted and put into the exception before any handler closes the connection.
    const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    Throw(code, Utf8ToAnsiString(BaseString(message)).c_str());
}

// Folds only A to Z, so bytes of multi-byte UTF-8 characters must match exactly. "Name" equals
// "NAME", but an accented capital differs from its small form. The end is tested after the
// comparison, so a shorter string differs at its terminator and neither is read past its end.
bool EqualsNoCaseAscii(const char* a, const char* b) {
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a);
        unsigned char y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
        if (x == 0) return true;
    }
}

// Leading white space, an optional sign, then decimal digits up to the first other character.
int32_t ParseLeadingInt(const char* text) { return static_cast<int32_t>(TextToInt64(text)); }

}  // namespace

// The range test keeps the table index within 0 to 26. SQLITE_ROW (100) and SQLITE_DONE (101) lie
// outside the table and are matched one by one.
const char* PSqlCodeName(int code) {
    if (code >= 0 && code <= SQLITE_NOTADB) return kCodeNames[code];
    if (code == SQLITE_ROW) return "SQLITE_ROW";
    if (code == SQLITE_DONE) return "SQLITE_DONE";
    if (code == kPSqlErrorCode) return "PSQL_ERROR";
    return "UNKNOWN_ERROR";
}

// Builds the whole text at once: code 5 with "database is locked" gives "SQLITE_BUSY[5]: database
// is locked". A null message becomes an empty one.
PSqlException::PSqlException(int code, const char* message)
    : code_(code),
      text_(BaseString::Formatted("%s[%d]: %s", PSqlCodeName(code), code,
                                  message != nullptr ? message : "")) {}

// --- PSqlResultSet ---

PSqlResultSet::PSqlResultSet() = default;

// Expects a statement that has already been stepped once, with eof telling whether that step found
// no row. A null statement is allowed and gives zero columns.
PSqlResultSet::PSqlResultSet(sqlite3* db, sqlite3_stmt* statement, bool eof, bool ownsStatement)
    : db_(db),
      statement_(statement),
      eof_(eof),
      firstRow_(true),
      columns_(statement != nullptr ? sqlite3_column_count(statement) : 0),
      ownsStatement_(ownsStatement) {}

PSqlResultSet::PSqlResultSet(PSqlResultSet&& other) noexcept
    : db_(other.db_),
      statement_(other.statement_),
      eof_(other.eof_),
      firstRow_(other.firstRow_),
      columns_(other.columns_),
      ownsStatement_(other.ownsStatement_) {
    // Only one object may finalize the statement, so the source gives it up here and its
    // destructor then does nothing.
    other.statement_ = nullptr;
}

PSqlResultSet& PSqlResultSet::operator=(PSqlResultSet&& other) noexcept {
    if (this != &other) {
        // The statement held so far must be finalized before its pointer is overwritten, or it
        // would leak and keep the connection from closing.
        FinalizeQuietly();
        db_ = other.db_;
        statement_ = other.statement_;
        eof_ = other.eof_;
        firstRow_ = other.firstRow_;
        columns_ = other.columns_;
        ownsStatement_ = other.ownsStatement_;
        other.statement_ = nullptr;
    }
    return *this;
}

PSqlResultSet::~PSqlResultSet() { FinalizeQuietly(); }

// Used by the destructor and the move assignment, which must not throw. Callers who want to see
// the error call Finalize themselves.
void PSqlResultSet::FinalizeQuietly() noexcept {
    try {
        Finalize();
    } catch (const PSqlException&) {
    }
}

void PSqlResultSet::CheckStatement() const {
    if (statement_ == nullptr) ThrowWrapper(kPSqlStatementNotAccessible);
}

void PSqlResultSet::CheckIndex(int index) const {
    CheckStatement();
    if (index < 0 || index > columns_ - 1) {
        // The index is printed as unsigned, so -1 appears in the message as 4294967295. With zero
        // columns no index passes the test.
        ThrowWrapperNumber(kPSqlInvalidFieldIndex, static_cast<unsigned>(index));
    }
}

// Moves to the next row and returns false at the end. For a query with two rows, the first call
// returns true without stepping, the second steps to row two, the third steps to SQLITE_DONE and
// returns false, and later calls stay false.
bool PSqlResultSet::NextRow() {
    CheckStatement();
    if (firstRow_) {
        firstRow_ = false;
        return !eof_;
    }
    // Stepping a finished statement would start the query over.
    if (eof_) return false;
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_DONE) {
        eof_ = true;
        return false;
    }
    if (rc == SQLITE_ROW) return true;
    // A failed step ends the result set: the statement is finalized and cleared before the throw,
    // so later calls report that it is not accessible instead of using a freed pointer.
    int finalizeResult = sqlite3_finalize(statement_);
    statement_ = nullptr;
    ThrowSqlite(db_, finalizeResult != SQLITE_OK ? finalizeResult : rc);
}

// Column names from SQLite are UTF-8, so the wanted name is converted first. When several columns
// share a name, the leftmost wins. An empty or unknown name throws, and so the overloads that take
// a name never see an invalid index.
int PSqlResultSet::GetColumnIndex(const BaseString& name) const {
    CheckStatement();
    BaseString utf8 = AnsiToUtf8String(name);
    if (!utf8.IsEmpty()) {
        for (int i = 0; i < columns_; ++i) {
            const char* column = sqlite3_column_name(statement_, i);
            if (column != nullptr && EqualsNoCaseAscii(column, utf8.c_str())) return i;
        }
    }
    Throw(kPSqlErrorCode,
          BaseString::Formatted("%s (%s)", kPSqlMessages[kPSqlInvalidFieldName], name.c_str())
              .c_str());
}

int PSqlResultSet::GetColumnType(int index) const {
    CheckIndex(index);
    return sqlite3_column_type(statement_, index);
}

BaseString PSqlResultSet::GetString(int index) const { return GetString(index, BaseString()); }

BaseString PSqlResultSet::GetString(const BaseString& name) const {
    return GetString(GetColumnIndex(name));
}

BaseString PSqlResultSet::GetString(int index, const BaseString& nullValue) const {
    CheckIndex(index);
    // The type has to be read before the text, because sqlite3_column_text may convert the value
    // in place and the type is undefined after that.
    if (sqlite3_column_type(statement_, index) == SQLITE_NULL) return nullValue;
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
    return Utf8ToAnsiString(BaseString(text != nullptr ? text : ""));  // null for an empty blob
}

BaseString PSqlResultSet::GetString(const BaseString& name, const BaseString& nullValue) const {
    return GetString(GetColumnIndex(name), nullValue);
}

int32_t PSqlResultSet::GetInt(int index, int32_t nullValue) const {
    CheckIndex(index);
    // SQLite returns 0 for a NULL column, so only this test lets the caller tell NULL from a
    // stored zero.
    if (sqlite3_column_type(statement_, index) == SQLITE_NULL) return nullValue;
    return sqlite3_column_int(statement_, index);
}

int32_t PSqlResultSet::GetInt(const BaseString& name, int32_t nullValue) const {
    return GetInt(GetColumnIndex(name), nullValue);
}

int64_t PSqlResultSet::GetInt64(int index, int64_t nullValue) const {
    CheckIndex(index);
    if (sqlite3_column_type(statement_, index) == SQLITE_NULL) return nullValue;
    return sqlite3_column_int64(statement_, index);
}

int64_t PSqlResultSet::GetInt64(const BaseString& name, int64_t nullValue) const {
    return GetInt64(GetColumnIndex(name), nullValue);
}

// The pointer belongs to SQLite and stays valid only until the next step, the finalize or a
// conversion of the same column, so the caller must copy what it wants to keep. A NULL column
// gives a null pointer and length 0.
const uint8_t* PSqlResultSet::GetBlob(int index, int& length) const {
    CheckIndex(index);
    const void* data = sqlite3_column_blob(statement_, index);
    // Asked after sqlite3_column_blob, so that the length fits the form of the value that call
    // returned.
    length = sqlite3_column_bytes(statement_, index);
    return static_cast<const uint8_t*>(data);
}

const uint8_t* PSqlResultSet::GetBlob(const BaseString& name, int& length) const {
    return GetBlob(GetColumnIndex(name), length);
}

// Leaves a statement alone that it does not own, and does nothing on a second call. The pointer is
// cleared before a possible throw, so the destructor cannot finalize it again.
void PSqlResultSet::Finalize() {
    if (!ownsStatement_ || statement_ == nullptr) return;
    int rc = sqlite3_finalize(statement_);
    statement_ = nullptr;
    if (rc != SQLITE_OK) ThrowSqlite(db_, rc);
}

// --- PSqlStatement ---

PSqlStatement::PSqlStatement(PSqlStatement&& other) noexcept
    : db_(other.db_), statement_(other.statement_) {
    other.statement_ = nullptr;
}

PSqlStatement& PSqlStatement::operator=(PSqlStatement&& other) noexcept {
    if (this != &other) {
        // The error of the old statement is dropped because this operator is noexcept; an
        // exception leaving it would end the program.
        try {
            Finalize();
        } catch (const PSqlException&) {
        }
        db_ = other.db_;
        statement_ = other.statement_;
        other.statement_ = nullptr;
    }
    return *this;
}

PSqlStatement::~PSqlStatement() {
    try {
        Finalize();
    } catch (const PSqlException&) {
    }
}

void PSqlStatement::CheckStatement() const {
    if (statement_ == nullptr) ThrowWrapper(kPSqlStatementNotAccessible);
}

// Parameter indexes start at 1, while column indexes of a result set start at 0. SQLITE_TRANSIENT
// makes SQLite copy the bytes, so the caller may free them at once. As in the other bind methods,
// a failure carries SQLite's code with the wrapper's message.
void PSqlStatement::BindBlob(int index, const void* data, int length) {
    CheckStatement();
    int rc = sqlite3_bind_blob(statement_, index, data, length, SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) Throw(rc, kPSqlMessages[kPSqlBindBlobFailed]);
}

void PSqlStatement::BindString(int index, const BaseString& value) {
    CheckStatement();
    BaseString utf8 = AnsiToUtf8String(value);
    // The length is that of the converted text, which can exceed that of the original. The copy
    // made for SQLITE_TRANSIENT is essential, as utf8 is gone when this method returns.
    int rc = sqlite3_bind_text(statement_, index, utf8.c_str(), utf8.Length(), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK) Throw(rc, kPSqlMessages[kPSqlBindStringFailed]);
}

void PSqlStatement::BindInt(int index, int32_t value) {
    CheckStatement();
    int rc = sqlite3_bind_int(statement_, index, value);
    if (rc != SQLITE_OK) Throw(rc, kPSqlMessages[kPSqlBindIntFailed]);
}

void PSqlStatement::BindInt64(int index, int64_t value) {
    CheckStatement();
    int rc = sqlite3_bind_int64(statement_, index, value);
    if (rc != SQLITE_OK) Throw(rc, kPSqlMessages[kPSqlBindInt64Failed]);
}

void PSqlStatement::BindDouble(int index, double value) {
    CheckStatement();
    int rc = sqlite3_bind_double(statement_, index, value);
    if (rc != SQLITE_OK) Throw(rc, kPSqlMessages[kPSqlBindDoubleFailed]);
}

void PSqlStatement::BindNull(int index) {
    CheckStatement();
    int rc = sqlite3_bind_null(statement_, index);
    if (rc != SQLITE_OK) Throw(rc, kPSqlMessages[kPSqlBindNullFailed]);
}

// Sets the parameters back to NULL. Resetting a statement does not do this, so values bound for
// one ExecuteUpdate remain for the next unless they are bound anew or cleared.
void PSqlStatement::ClearBindings() {
    CheckStatement();
    int rc = sqlite3_clear_bindings(statement_);
    if (rc != SQLITE_OK) Throw(rc, kPSqlMessages[kPSqlClearBindingsFailed]);
}

// Runs the statement to its end and resets it, on success and on failure, so that it can be bound
// and run again. The result is the row count of the connection's latest INSERT, UPDATE or DELETE;
// other SQL, such as CREATE TABLE, leaves that number as it was.
int PSqlStatement::ExecuteUpdate() {
    if (db_ == nullptr) ThrowWrapper(kPSqlNoDatabase);
    CheckStatement();
    int rc = sqlite3_step(statement_);
    if (rc == SQLITE_DONE) {
        int changed = sqlite3_changes(db_);
        rc = sqlite3_reset(statement_);
        if (rc != SQLITE_OK) ThrowSqlite(db_, rc);
        return changed;
    }
    int resetResult = sqlite3_reset(statement_);
    // A statement that yields rows resets cleanly; its step result is the failure then.
    ThrowSqlite(db_, resetResult != SQLITE_OK ? resetResult : rc);
}

void PSqlStatement::Finalize() {
    if (statement_ == nullptr) return;
    int rc = sqlite3_finalize(statement_);
    statement_ = nullptr;
    if (rc != SQLITE_OK) ThrowSqlite(db_, rc);
}

// --- PSqlDatabase ---

PSqlDatabase::~PSqlDatabase() { CloseAlways(); }

// Unlike CloseAlways, this can refuse: while statements are alive SQLite returns SQLITE_BUSY and
// the connection stays open. The pointer is kept then, so the caller can finalize them and try
// again.
int PSqlDatabase::Close() {
    if (db_ == nullptr) return SQLITE_OK;
    int rc = sqlite3_close(db_);
    if (rc == SQLITE_OK) db_ = nullptr;
    return rc;
}

// A connection whose statements are still alive closes as soon as the last one is finalized.
void PSqlDatabase::CloseAlways() noexcept {
    if (db_ == nullptr) return;
    if (sqlite3_close(db_) != SQLITE_OK) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void PSqlDatabase::SetBusyTimeout(int milliseconds) {
    // Remembered as well as applied, because OpenWithKey gives this value to each new connection.
    busyTimeout_ = milliseconds;
    if (db_ != nullptr) sqlite3_busy_timeout(db_, milliseconds);
}

// Builds the key text from a cipher prefix and the SHA-1 digest of the UTF-8 pass phrase in
// upper-case hex. For AES-128 that is 7 characters of "aes128:" plus 40 digits for 20 bytes, 47 in
// all. An empty pass phrase gives an empty key. Changing prefix, letter case or digest would alter
// the key text for existing files.
BaseString PSqlDatabase::MakeKeyText(int keyType, const BaseString& passPhrase) {
    const char* prefix = nullptr;
    switch (keyType) {
        case kEncryptionNone: return BaseString();
        case kEncryptionRc4: prefix = "rc4:"; break;
        case kEncryptionAes128: prefix = "aes128:"; break;
        case kEncryptionAes256: prefix = "aes256:"; break;
        default: ThrowWrapperNumber(kPSqlInvalidEncryptionType, static_cast<unsigned>(keyType));
    }
    if (passPhrase.IsEmpty()) return BaseString();
    BaseString utf8 = AnsiToUtf8String(passPhrase);
    uint8_t digest[20];
    if (Sha1Digest(utf8.c_str(), static_cast<size_t>(utf8.Length()), digest, 1) != 0) {
        ThrowWrapper(kPSqlOutOfMemory);
    }
    BaseString key(prefix);
    // Room for two digits and the terminator; a byte of 10 is written as "0A", so the length never
    // varies.
    char hex[3];
    for (uint8_t byte : digest) {
        std::snprintf(hex, sizeof hex, "%02X", byte);
        key.AppendText(hex);
    }
    return key;
}

void PSqlDatabase::Open(const BaseString& path, int flags, int encryptionType,
                        const BaseString& passPhrase) {
    // Without a cipher or a pass phrase there is one way to open the file, and the encryption type
    // is not checked further.
    if (encryptionType == kEncryptionNone || passPhrase.IsEmpty()) {
        OpenWithKey(path, flags, kEncryptionNone, passPhrase);
        return;
    }
    int keyTypes[2];
    int count = 0;
    switch (encryptionType) {
        // AES-128 is tried first and RC4 second. AES-256 is not among the guesses, so such a file
        // has to be opened with its own type.
        case kEncryptionAny:
            keyTypes[count++] = kEncryptionAes128;
            keyTypes[count++] = kEncryptionRc4;
            break;
        case kEncryptionRc4:
        case kEncryptionAes128:
        case kEncryptionAes256: keyTypes[count++] = encryptionType; break;
        default:
            ThrowWrapperNumber(kPSqlInvalidEncryptionType, static_cast<unsigned>(encryptionType));
    }
    for (int i = 0; i < count; ++i) {
        try {
            OpenWithKey(path, flags, keyTypes[i], passPhrase);
            return;
        } catch (const PSqlException&) {
            // A failure before the last candidate is dropped, whatever its cause, and the next key
            // type is tried. The caller sees only the last error.
            if (i == count - 1) {
                CloseAlways();
                throw;
            }
        }
    }
}

void PSqlDatabase::OpenWithKey(const BaseString& path, int flags, int keyType,
                               const BaseString& passPhrase) {
    CloseAlways();
    try {
        BaseString utf8Path = AnsiToUtf8String(path);
        int rc = OpenCodecConnection(utf8Path.c_str(), flags, &db_);
        if (rc != SQLITE_OK) ThrowSqlite(db_, rc);
        sqlite3_busy_timeout(db_, busyTimeout_);

        BaseString key = MakeKeyText(keyType, passPhrase);
        rc = SqlitePageCodec::SetKey(db_, key.c_str(), key.Length());
        if (rc != SQLITE_OK) ThrowSqlite(db_, rc);
        // Temporary tables and statement journals stay in memory, never plain on disk.
        rc = sqlite3_exec(db_, "PRAGMA temp_store=MEMORY;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) ThrowSqlite(db_, rc);

        // Setting a key does not prove that it fits, so a real read follows. Whatever the probe's
        // own error was, the caller gets the same code and message for it.
        try {
            PSqlResultSet probe = ExecuteQuery(kProbeQuery);
            probe.Finalize();
        } catch (const PSqlException&) {
            Throw(kPSqlNotADatabaseCode, kPSqlBadKeyMessage);
        }
    } catch (const PSqlException&) {
        CloseAlways();
        throw;
    }
}

void PSqlDatabase::CheckDatabase() const {
    if (db_ == nullptr) ThrowWrapper(kPSqlNoDatabase);
}

// Runs all statements in the text, separated by semicolons, and discards any rows. It stops at the
// first error, and what earlier statements did remains unless a transaction is rolled back.
int PSqlDatabase::ExecuteUpdate(const BaseString& sql) {
    CheckDatabase();
    BaseString utf8 = AnsiToUtf8String(sql);
    char* error = nullptr;
    int rc = sqlite3_exec(db_, utf8.c_str(), nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const char* text = error != nullptr ? error : sqlite3_errstr(rc);
        // The message was allocated by SQLite, so it is copied before sqlite3_free releases it,
        // and freed before the throw.
        BaseString message = Utf8ToAnsiString(BaseString(text));
        sqlite3_free(error);
        Throw(rc, message.c_str());
    }
    return sqlite3_changes(db_);
}

// Compiles only the first statement of the text. Blank text or a lone comment succeeds with a null
// statement, which callers must expect. The caller owns the result and has to finalize it.
sqlite3_stmt* PSqlDatabase::Prepare(const BaseString& sql) {
    CheckDatabase();
    BaseString utf8 = AnsiToUtf8String(sql);
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db_, utf8.c_str(), -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        ThrowSqlite(db_, rc);
    }
    return statement;
}

// The first step is taken here, so errors in running the query are thrown from this call and not
// from NextRow. SQL that yields no rows has already run to its end when the result set is
// returned.
PSqlResultSet PSqlDatabase::ExecuteQuery(const BaseString& sql) {
    sqlite3_stmt* statement = Prepare(sql);
    if (statement == nullptr) return PSqlResultSet(db_, nullptr, true, true);  // no SQL in text
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return PSqlResultSet(db_, statement, true, true);
    if (rc == SQLITE_ROW) return PSqlResultSet(db_, statement, false, true);
    int finalizeResult = sqlite3_finalize(statement);
    ThrowSqlite(db_, finalizeResult != SQLITE_OK ? finalizeResult : rc);
}

// Reads the first row directly, without NextRow, because ExecuteQuery has already stepped to it.
// The value goes through its text form, so a column holding 12.9 gives 12. A query without rows
// throws.
int32_t PSqlDatabase::ExecuteScalar(const BaseString& sql) {
    PSqlResultSet rs = ExecuteQuery(sql);
    if (rs.IsEof() || rs.GetColumnCount() < 1) ThrowWrapper(kPSqlInvalidScalarQuery);
    int32_t value = ParseLeadingInt(rs.GetString(0).c_str());
    rs.Finalize();
    return value;
}

PSqlStatement PSqlDatabase::PrepareStatement(const BaseString& sql) {
    return PSqlStatement(db_, Prepare(sql));
}

// Reports false for errors too, including a database that is not open, so false does not prove
// that the table is missing. The comparison is case-sensitive: "Cars" does not find "cars".
bool PSqlDatabase::TableExists(const BaseString& table) {
    try {
        // The name goes in as a bound value, never as SQL text.
        sqlite3_stmt* statement =
            Prepare("SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?;");
        BaseString utf8 = AnsiToUtf8String(table);
        int rc = sqlite3_bind_text(statement, 1, utf8.c_str(), utf8.Length(), SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = sqlite3_step(statement);
        // The count must be read before the finalize below, which frees the row.
        int count = rc == SQLITE_ROW ? sqlite3_column_int(statement, 0) : 0;
        int finalizeResult = sqlite3_finalize(statement);
        if (rc != SQLITE_ROW) ThrowSqlite(db_, finalizeResult != SQLITE_OK ? finalizeResult : rc);
        return count > 0;
    } catch (const PSqlException&) {
        return false;
    }
}

StringArray PSqlDatabase::GetTableNames() {
    StringArray names;
    try {
        PSqlResultSet rs = ExecuteQuery(kProbeQuery);
        while (rs.NextRow()) names.Add(rs.GetString(0, BaseString()));
        rs.Finalize();
    } catch (const PSqlException&) {
        // An error partway through must not pass for a complete list, so the names gathered so far
        // are thrown away.
        names.Clear();
    }
    return names;
}

// Types 2 and 3 both take the write lock at once. Type 1 and the default wait until the first read
// or write, as SQLite's plain begin is deferred. SQLite does not nest these transactions, so a
// second Begin throws.
void PSqlDatabase::Begin(int transactionType) {
    switch (transactionType) {
        case 1: ExecuteUpdate("begin deferred transaction"); break;
        case 2:
        case 3: ExecuteUpdate("begin immediate transaction"); break;
        default: ExecuteUpdate("begin transaction"); break;
    }
}

// Throws if no transaction is open. If SQLite reports busy, the transaction stays open and the
// commit can be tried again.
void PSqlDatabase::Commit() { ExecuteUpdate("commit transaction"); }

void PSqlDatabase::Rollback() { ExecuteUpdate("rollback transaction"); }

// --- PSqlStatementBuffer ---

PSqlStatementBuffer::~PSqlStatementBuffer() { Clear(); }

// Formats with SQLite's own printf, which adds %q and %Q for quoting SQL text. The buffer owns the
// result, which lasts until the next Format, Clear or destruction, and is null when memory runs
// out. No argument may point into the previous result, because that is freed first.
const char* PSqlStatementBuffer::Format(const char* format, ...) {
    Clear();
    va_list args;
    va_start(args, format);
    text_ = sqlite3_vmprintf(format, args);
    va_end(args);
    return text_;
}

void PSqlStatementBuffer::Clear() {
    // The text came from SQLite's allocator and must go back to it. A null pointer is accepted, so
    // clearing twice does no harm.
    sqlite3_free(text_);
    text_ = nullptr;
}

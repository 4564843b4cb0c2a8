// The SQL wrapper: a thin class layer over SQLite through which all database code runs.
//
//   PSqlDatabase         one connection, opened with an encryption type and a pass phrase
//   PSqlResultSet        the rows of a query
//   PSqlStatement        a prepared statement with bound values, for updates
//   PSqlStatementBuffer  an SQL text formatted by SQLite's formatter (%q, %Q)
//   PSqlException        every failure: SQLite's result code and message, or 1000 for the
//                        wrapper's own checks
//
// Callers pass narrow (ANSI) text; SQL texts and names go to SQLite as UTF-8 and column texts
// and messages come back as ANSI. One connection and its statements are used by one thread at
// a time.
//
// Encryption types of Open: 0 none, 1 AES-128 then RC4, 10 RC4, 11 AES-128, 12 AES-256. The
// key text is "rc4:", "aes128:" or "aes256:" followed by the SHA-1 digest of the pass phrase's
// UTF-8 bytes in 40 upper-case hex digits; the pass phrase itself is never kept.
#ifndef ORV_STORAGE_PSQL_H
#define ORV_STORAGE_PSQL_H

#include <cstdint>
#include <exception>

#include "base/arrays.h"
#include "base/base_string.h"

struct sqlite3;
struct sqlite3_stmt;

// Codes and messages of the wrapper itself.
constexpr int kPSqlErrorCode = 1000;
constexpr int kPSqlNotADatabaseCode = 26;
extern const char* const kPSqlMessages[47];
enum PSqlMessage {
    kPSqlNoDatabase = 0,
    kPSqlStatementNotAccessible = 1,
    kPSqlOutOfMemory = 2,
    kPSqlCannotDecodeBinary = 3,
    kPSqlInvalidFieldIndex = 4,
    kPSqlInvalidFieldName = 5,
    kPSqlInvalidRowIndex = 6,
    kPSqlInvalidScalarQuery = 7,
    kPSqlInvalidEncryptionType = 8,
    kPSqlNullResults = 9,
    kPSqlBindStringFailed = 10,
    kPSqlBindIntFailed = 11,
    kPSqlBindInt64Failed = 12,
    kPSqlBindDoubleFailed = 13,
    kPSqlBindBlobFailed = 14,
    kPSqlBindDateTimeFailed = 15,
    kPSqlBindNullFailed = 16,
    kPSqlClearBindingsFailed = 17,
    // 18-46: SQLite's authorizer action names, SQLITE_COPY (0) to SQLITE_ANALYZE (28).
};
extern const char* const kPSqlBadKeyMessage;

// The name of a result code ("SQLITE_BUSY", "PSQL_ERROR", ...), "UNKNOWN_ERROR" for others.
const char* PSqlCodeName(int code);

class PSqlException : public std::exception {
public:
    // text = code name + "[" + code + "]: " + message
    PSqlException(int code, const char* message);
    int GetCode() const { return code_; }
    const BaseString& GetText() const { return text_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    int32_t code_;
    BaseString text_;
};

class PSqlResultSet {
public:
    PSqlResultSet();  // no statement, at its end, 0 columns, not owning
    PSqlResultSet(sqlite3* db, sqlite3_stmt* statement, bool eof, bool ownsStatement);
    // Taking over: the target's statement is finalized, the source is left without one.
    PSqlResultSet(PSqlResultSet&& other) noexcept;
    PSqlResultSet& operator=(PSqlResultSet&& other) noexcept;
    PSqlResultSet(const PSqlResultSet&) = delete;
    PSqlResultSet& operator=(const PSqlResultSet&) = delete;
    ~PSqlResultSet();  // finalizes, ignoring errors

    // Moves to the next row; the first call after the query reports the row the query
    // already stepped to. False at the end. So: while (rs.NextRow()) { ... }
    bool NextRow();
    bool IsEof() const { return eof_; }
    int GetColumnCount() const { return columns_; }
    int GetColumnIndex(const BaseString& name) const;  // ASCII case ignored
    int GetColumnType(int index) const;                // 1 integer .. 5 null

    BaseString GetString(int index) const;  // "" for null
    BaseString GetString(const BaseString& name) const;
    BaseString GetString(int index, const BaseString& nullValue) const;
    BaseString GetString(const BaseString& name, const BaseString& nullValue) const;
    int32_t GetInt(int index, int32_t nullValue = 0) const;
    int32_t GetInt(const BaseString& name, int32_t nullValue = 0) const;
    int64_t GetInt64(int index, int64_t nullValue = 0) const;
    int64_t GetInt64(const BaseString& name, int64_t nullValue = 0) const;
    // The bytes stay valid until the next NextRow, Finalize or destruction.
    const uint8_t* GetBlob(int index, int& length) const;
    const uint8_t* GetBlob(const BaseString& name, int& length) const;

    void Finalize();

private:
    void CheckStatement() const;
    void CheckIndex(int index) const;
    void FinalizeQuietly() noexcept;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
    bool eof_ = true;
    bool firstRow_ = true;
    int32_t columns_ = 0;
    bool ownsStatement_ = false;
};

class PSqlStatement {
public:
    PSqlStatement() = default;
    PSqlStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    PSqlStatement(PSqlStatement&& other) noexcept;
    PSqlStatement& operator=(PSqlStatement&& other) noexcept;
    PSqlStatement(const PSqlStatement&) = delete;
    PSqlStatement& operator=(const PSqlStatement&) = delete;
    ~PSqlStatement();  // finalizes, ignoring errors

    // Parameters count from 1; SQLite copies texts and blobs.
    void BindBlob(int index, const void* data, int length);
    void BindString(int index, const BaseString& value);
    void BindInt(int index, int32_t value);
    void BindInt64(int index, int64_t value);
    void BindDouble(int index, double value);
    void BindNull(int index);
    void ClearBindings();

    // Runs the statement once and returns the rows changed; the bindings stay, so it can run
    // again.
    int ExecuteUpdate();
    void Finalize();

private:
    void CheckStatement() const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

class PSqlDatabase {
public:
    enum EncryptionType {
        kEncryptionNone = 0,
        kEncryptionAny = 1,  // AES-128, then RC4
        kEncryptionRc4 = 10,
        kEncryptionAes128 = 11,
        kEncryptionAes256 = 12,
    };
    static constexpr int kDefaultBusyTimeout = 60000;
    // The probe that proves the key: it makes SQLite read the schema.
    static const char* const kProbeQuery;

    PSqlDatabase() = default;
    PSqlDatabase(const PSqlDatabase&) = delete;
    PSqlDatabase& operator=(const PSqlDatabase&) = delete;
    ~PSqlDatabase();

    // Opens or creates path with SQLite's open flags (1 read-only, 2 read-write, 4 create).
    void Open(const BaseString& path, int flags, int encryptionType, const BaseString& passPhrase);
    // One attempt with one key type (0, 10, 11 or 12).
    void OpenWithKey(const BaseString& path, int flags, int keyType, const BaseString& passPhrase);
    static BaseString MakeKeyText(int keyType, const BaseString& passPhrase);
    // SQLite's close result; SQLITE_BUSY (and still open) while statements are unfinalized.
    int Close();
    bool IsOpen() const { return db_ != nullptr; }
    void SetBusyTimeout(int milliseconds);
    int GetBusyTimeout() const { return busyTimeout_; }

    int ExecuteUpdate(const BaseString& sql);
    PSqlResultSet ExecuteQuery(const BaseString& sql);
    int32_t ExecuteScalar(const BaseString& sql);
    PSqlStatement PrepareStatement(const BaseString& sql);
    bool TableExists(const BaseString& table);
    StringArray GetTableNames();

    // 1 deferred, 2 and 3 immediate, others plain.
    void Begin(int transactionType);
    void Commit();
    void Rollback();

private:
    void CheckDatabase() const;
    void CloseAlways() noexcept;
    sqlite3_stmt* Prepare(const BaseString& sql);

    sqlite3* db_ = nullptr;
    int busyTimeout_ = kDefaultBusyTimeout;
};

class PSqlStatementBuffer {
public:
    PSqlStatementBuffer() = default;
    PSqlStatementBuffer(const PSqlStatementBuffer&) = delete;
    PSqlStatementBuffer& operator=(const PSqlStatementBuffer&) = delete;
    ~PSqlStatementBuffer();

    // SQLite's formatter: "%q" doubles single quotes, "%Q" also adds them (NULL for null).
    const char* Format(const char* format, ...);
    void Clear();
    const char* Text() const { return text_; }

private:
    char* text_ = nullptr;
};

#endif

/*
 * Keeps a fleet of vehicles and their diagnostic log files in one encrypted SQLite database. Open
 * must succeed first: it checks or creates the schema, tests the compatibility level, upgrades old
 * revisions and caches both numbers, on which later calls decide what the file supports.
 * Operations then take the object's recursive lock, build a statement, and turn a PSqlException
 * into a status code after passing its text to a process-wide sink. New keys come from counters in
 * a one-row master table, and changes that span several rows run in a transaction that is rolled
 * back on failure.
 */
#include "lib/fleetdb/fleetdb.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "base/byte_stream.h"
#include "base/paths.h"
#include "base/recursive_lock.h"
#include "base/text_conversion.h"
#include "storage/pass_phrases.h"
#include "storage/psql.h"

const char kFleetDatabaseFileName[] = "kst_fleetdb.vdb";

BaseString GetDefaultFleetDatabasePath() { return GetAppDataFolder(true) + kFleetDatabaseFileName; }

namespace {

// One sink serves the whole process, so it is atomic: objects on different threads may report
// while another thread replaces it.
std::atomic<FleetDatabaseErrorSink> g_errorSink{nullptr};

// SQLite's open flags: read-write and create.
constexpr int kOpenReadWriteCreate = 0x02 | 0x04;
constexpr int kOwnCode = -1;  // code of the exceptions this class raises itself

// The presence of this table is what marks a file as a fleet database in CheckSchema.
const char kMasterTable[] = "_FLEET_MASTER_LIST_";
const char kListTables[] = "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name;";

// The table holds a single row. The queries and updates on it have no WHERE clause and rely on
// that.
const char kCreateMaster[] =
    "CREATE TABLE _FLEET_MASTER_LIST_ (COMPATIBILITY_LEVEL INTEGER, DATABASE_REVISION INTEGER, "
    "NEXT_VEHICLE_KEY INTEGER, NEXT_LOGFILE_KEY INTEGER);";
// Both counters start at 0, so the first vehicle and the first log file get key 0. Zero is
// therefore a real key and can't serve as a "not found" mark.
const char kInsertMasterRow[] =
    "INSERT INTO _FLEET_MASTER_LIST_ (COMPATIBILITY_LEVEL, DATABASE_REVISION, NEXT_VEHICLE_KEY, "
    "NEXT_LOGFILE_KEY) VALUES(%u, %u, 0, 0);";
// This is the layout of a new file. A column added here also needs an upgrade step for existing
// files, as DISABLE_MODE_09_SUPPORT has in UpgradeToRevision3. Upgraded files hold such a column
// at the end, so statements must name columns and not count on their order. VEHICLE_KEY has no
// uniqueness constraint; distinct keys come from the counter in AddVehicle.
const char kCreateVehicleList[] =
    "CREATE TABLE VEHICLE_LIST (VEHICLE_KEY INTEGER, OBDII_KEY INTEGER, DIAGNOSTIC_TYPE INTEGER, "
    "YEAR TEXT, MAKE TEXT, MODEL TEXT, TYPE TEXT, VIN TEXT, REGISTRATION TEXT, ENGINE TEXT, "
    "TRANSMISSION TEXT, WEIGHT_POUNDS INTEGER, VEHICLE_NOTES TEXT, OWNER_NAME TEXT, "
    "OWNER_ADDRESS TEXT, OWNER_PHONE TEXT, OWNER_FAX TEXT, OWNER_EMAIL TEXT, OWNER_NOTES TEXT, "
    "LAST_DIAGNOSTIC_TIME INTEGER, ISO_KWP_KEEPALIVE_INTERVAL INTEGER DEFAULT 3000, "
    "OBDII_RESPONSE_TIMEOUT INTEGER DEFAULT 200, DISABLE_MODE_09_SUPPORT INTEGER DEFAULT 0, "
    "PRIMARY_ECU_ADDRESS INTEGER, PID_INFO TEXT, MODULE_INFO TEXT, "
    "DEFAULT_DIAGNOSTIC_SYSTEM TEXT);";
// Used both for new files and by UpgradeToRevision2, so a change to this text also changes what an
// upgraded file gets.
const char kCreateLogFileInfo[] =
    "CREATE TABLE LOG_FILE_INFO (LOGFILE_KEY INTEGER, VEHICLE_KEY INTEGER, LOGFILE_NAME TEXT, "
    "LOGFILE_TIME INTEGER, LOGFILE_COMMENT TEXT, LOGFILE_DATA_SIZE INTEGER);";
// The bytes live apart from their description and are joined to it by LOGFILE_KEY alone. Each log
// file needs one row in both tables, so the two are written and deleted within one transaction.
const char kCreateLogFileData[] =
    "CREATE TABLE LOG_FILE_DATA (LOGFILE_KEY INTEGER, LOGFILE_DATA BLOB);";

const char kNoValues[] = "No values returned.";
const char kNoRowChanged[] = "No row was changed.";

// Gives failures found here the same type as those of the database layer, so one catch block per
// method handles both.
[[noreturn]] void Raise(const char* message) { throw PSqlException(kOwnCode, message); }

// Cuts a zero-terminated UTF-8 text of length bytes so that it ends on a whole character.
void CutToWholeCharacter(char* text, size_t length) {
    if (length == 0) return;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the byte that starts the last
    // character. With 499 bytes ending in E2 82, start goes from 498 to 497.
    size_t start = length - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    unsigned char lead = static_cast<unsigned char>(text[start]);
    // Tested from the highest range down, since a lead byte of 0xF0 also passes the lower tests.
    // E2 gives 3, but only 499 - 497 = 2 bytes are there, so the text is cut at 497.
    size_t needed = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length - start < needed) text[start] = 0;
}

// Called from catch blocks while the object's lock is held, so a sink must not wait for another
// thread that uses the same FleetDatabase.
void ReportException(const PSqlException& e, const char* file, int line) {
    // Loaded once, so the null test and the call below use the same pointer even if the sink is
    // replaced in between.
    FleetDatabaseErrorSink sink = g_errorSink.load();
    if (sink == nullptr) return;
    const char* name = std::strrchr(file, '/');
    name = name != nullptr ? name + 1 : file;
    char buffer[500];
    int n = std::snprintf(buffer, sizeof buffer, "PSqlException: %d: %s (File: %s Line: %d)",
                          e.GetCode(), e.GetText().c_str(), name, line);
    // snprintf returns the length the full text would have had, or a negative number on an
    // encoding error. A result of 620 means that 499 bytes and the terminating zero were stored,
    // and the last character may be split.
    if (n < 0) return;
    if (static_cast<size_t>(n) >= sizeof buffer) CutToWholeCharacter(buffer, sizeof buffer - 1);
    // The text is in a local buffer, so a sink that wants to keep it must copy it.
    sink(buffer);
}

// A macro, so that __FILE__ and __LINE__ name the catch block and not ReportException.
#define REPORT(e) ReportException((e), __FILE__, __LINE__)

// Takes the object's lock for the rest of the enclosing public operation.
#define FLEET_LOCK(failure)                     \
    int lockResult = LockRecursiveLock(lock_);  \
    ScopedUnlock lockScope(&lock_, lockResult); \
    if (lockResult != kLockAcquired) return failure

// An UPDATE whose key matches no row is no error to SQLite. This turns it into one, so that
// callers learn that nothing was stored.
void RequireRowChanged(int changed) {
    if (changed <= 0) Raise(kNoRowChanged);
}

// The first row of a query; "No values returned." when there is none.
PSqlResultSet QueryRow(PSqlDatabase& db, const BaseString& sql) {
    // The result set is returned already standing on its first row; callers read from it without
    // calling NextRow again.
    PSqlResultSet rs = db.ExecuteQuery(sql);
    if (!rs.NextRow()) Raise(kNoValues);
    return rs;
}

// Appends to keys, so callers empty the list first. Only column 0 is read. A key of 2^31 or more
// becomes negative in the list, for example 3000000000 becomes -1294967296, and a cast back to
// uint32_t restores it.
void ReadKeys(PSqlDatabase& db, const BaseString& sql, IntArray& keys) {
    PSqlResultSet rs = db.ExecuteQuery(sql);
    while (rs.NextRow()) keys.Add(static_cast<int32_t>(rs.GetInt64(0, 0)));
}

// SQLite integers are signed 64-bit. The bits are kept, so 2^64 - 1 is stored as -1 and the
// readers' cast to uint64_t gives the original back.
int64_t Unsigned64(uint64_t value) { return static_cast<int64_t>(value); }

// Must run before WriteLogFileData, which narrows the size to int. A null pointer is accepted only
// together with size 0.
void CheckLogData(uint64_t dataSize, const void* data) {
    // The blob binding takes a signed 32-bit byte count.
    if (dataSize > static_cast<uint64_t>(INT_MAX)) Raise("Log file data too large.");
    if (dataSize > 0 && data == nullptr) Raise("No log file data given.");
}

}  // namespace

void SetFleetDatabaseErrorSink(FleetDatabaseErrorSink sink) { g_errorSink.store(sink); }

FleetDatabase::FleetDatabase()
    : lock_(CreateRecursiveLock(1)), db_(nullptr), compatibilityLevel_(0), databaseRevision_(0) {}

// Close takes the lock, so the lock may be freed only after it.
FleetDatabase::~FleetDatabase() {
    Close();
    FreeLockMember(&lock_);
}

// --- Opening and the schema ---

bool FleetDatabase::FileExists(const BaseString& path) { return ::FileExists(path); }

// Makes text fit between single quotes in a statement: O'NEIL becomes O''NEIL. The quotes are
// doubled in the UTF-8 form, where a quote byte is never part of a longer character. Where a value
// is bound as a parameter it must not pass through here, or the doubled quotes would be stored.
BaseString FleetDatabase::QuoteSqlText(const BaseString& text) {
    BaseString quoted = AnsiToUtf8String(text);
    quoted.Replace("'", "''");
    return Utf8ToAnsiString(quoted);
}

// Expects the caller to hold the lock. It may be called when nothing is open, which lets Open use
// it both at its start and on its failure paths.
void FleetDatabase::CloseDatabase() {
    if (db_ != nullptr) {
        db_->Close();
        delete db_;
        db_ = nullptr;
    }
    // Zero means that no database is open, so the revision tests don't go on using the numbers of
    // the previous file.
    compatibilityLevel_ = 0;
    databaseRevision_ = 0;
}

int FleetDatabase::Close() {
    FLEET_LOCK(kFleetOk);
    CloseDatabase();
    return kFleetOk;
}

bool FleetDatabase::IsOpen() const {
    FLEET_LOCK(false);
    return db_ != nullptr;
}

// A file with a newer revision but an acceptable compatibility level is opened all the same; this
// tells the caller that it may hold data this code doesn't know.
bool FleetDatabase::HasUnsupportedFeatures() const {
    FLEET_LOCK(false);
    return databaseRevision_ > kCurrentRevision;
}

int FleetDatabase::Open(const BaseString& path, uint32_t flags) {
    FLEET_LOCK(kFleetOpenFailed);
    // The previous database is closed even if the new one then fails to open.
    CloseDatabase();
    // The open mode below would create a missing file, so without kFleetOpenCreate the call has to
    // stop here.
    if (!FileExists(path) && (flags & kFleetOpenCreate) == 0) return kFleetFileMissing;

    // With nothrow, lack of memory shows as a null pointer. The catch blocks here handle
    // PSqlException only and would let std::bad_alloc through.
    db_ = new (std::nothrow) PSqlDatabase();
    if (db_ == nullptr) return kFleetSchemaFailed;
    try {
        db_->Open(path, kOpenReadWriteCreate, PSqlDatabase::kEncryptionAny,
                  GetFleetDatabasePassPhrase());
    } catch (const PSqlException& e) {
        REPORT(e);
        CloseDatabase();
        return kFleetOpenFailed;
    }

    // Has to come before the version is read, because a new file gets its master row only here.
    int rc = CheckSchema();
    if (rc != kFleetOk) {
        CloseDatabase();
        return rc;
    }
    uint32_t level = ReadCompatibilityLevel();
    uint32_t revision = ReadDatabaseRevision();
    // ReadMasterValue returns 0 for a missing row as well as for a failed query, so 0 is never
    // accepted as a version.
    if (level == 0 || revision == 0) {
        CloseDatabase();
        return kFleetNoVersion;
    }
    // The level decides whether the file may be used at all, the revision only which features it
    // has. A higher level is refused, a higher revision is not.
    if (level > kCompatibilityLevel) {
        CloseDatabase();
        return kFleetIncompatible;
    }
    if (revision < kCurrentRevision) {
        if ((flags & kFleetOpenUpgrade) == 0) {
            CloseDatabase();
            return kFleetUpgradeNotAllowed;
        }
        rc = Upgrade();
        if (rc != kFleetOk) {
            CloseDatabase();
            return rc;
        }
    }
    // Read again because an upgrade changes the revision, for example from 1 to 3. The members are
    // set only at this point, so they stay 0 when opening fails.
    compatibilityLevel_ = ReadCompatibilityLevel();
    databaseRevision_ = ReadDatabaseRevision();
    return kFleetOk;
}

// A file with the master table is a fleet database; one without any table gets the schema;
// anything else is some other database and is left alone.
int FleetDatabase::CheckSchema() {
    StringArray tables;
    try {
        PSqlResultSet rs = db_->ExecuteQuery(kListTables);
        while (rs.NextRow()) tables.Add(rs.GetString(0));
        if (tables.Find(kMasterTable, nullptr, false)) return kFleetOk;
        // Caught just below, so the reason reaches the sink and the caller gets
        // kFleetSchemaFailed.
        if (!tables.IsEmpty()) Raise("Not a fleet database: tables without the master table.");
    } catch (const PSqlException& e) {
        REPORT(e);
        return kFleetSchemaFailed;
    }
    return CreateSchema();
}

int FleetDatabase::CreateSchema() {
    FLEET_LOCK(kFleetSchemaFailed);
    if (db_ == nullptr) return kFleetNotOpen;
    // Tells the handler whether Begin succeeded; without a transaction there is nothing to roll
    // back. The other methods with a transaction use the same flag.
    bool began = false;
    try {
        db_->Begin(0);
        began = true;
        // Inside the transaction, so that no table can appear between the check and the
        // creation.
        PSqlResultSet rs = db_->ExecuteQuery(kListTables);
        bool empty = !rs.NextRow();
        // rs stays in scope until the end of the try block, so the query is ended by hand before
        // the tables are created and the transaction commits.
        rs.Finalize();
        if (!empty) Raise("The file holds tables already.");
        db_->ExecuteUpdate(kCreateMaster);
        // The arguments fill the two %u in order: compatibility level, then revision. A new file
        // thus starts at the current revision and needs no upgrade.
        db_->ExecuteUpdate(
            BaseString::Formatted(kInsertMasterRow, kCompatibilityLevel, kCurrentRevision));
        db_->ExecuteUpdate(kCreateVehicleList);
        db_->ExecuteUpdate(kCreateLogFileInfo);
        db_->ExecuteUpdate(kCreateLogFileData);
        db_->Commit();
        return kFleetOk;
    } catch (const PSqlException& e) {
        REPORT(e);
        if (began) RollbackQuietly();
        return kFleetSchemaFailed;
    }
}

int FleetDatabase::Upgrade() {
    FLEET_LOCK(kFleetUpdateFailed);
    if (db_ == nullptr) return kFleetNotOpen;
    // Asks the file and not databaseRevision_, which is still 0 while Open is running.
    switch (ReadDatabaseRevision()) {
        case 1: {
            // Each step commits on its own. If the second one fails, the file stays a valid
            // revision 2 and the next upgrade goes on from case 2.
            int rc = UpgradeToRevision2();
            return rc != kFleetOk ? rc : UpgradeToRevision3();
        }
        case 2: return UpgradeToRevision3();
        default: return kFleetOk;
    }
}

int FleetDatabase::UpgradeToRevision2() {
    FLEET_LOCK(kFleetUpdateFailed);
    if (db_ == nullptr) return kFleetNotOpen;
    bool began = false;
    try {
        db_->Begin(2);
        began = true;
        db_->ExecuteUpdate(kCreateLogFileInfo);
        db_->ExecuteUpdate(kCreateLogFileData);
        db_->ExecuteUpdate("ALTER TABLE _FLEET_MASTER_LIST_ ADD COLUMN NEXT_LOGFILE_KEY INTEGER;");
        // Written in the same transaction as the new tables, so the stored revision can't run
        // ahead of the schema or lag behind it.
        db_->ExecuteUpdate(
            BaseString::Formatted("UPDATE _FLEET_MASTER_LIST_ SET DATABASE_REVISION = %u;", 2u));
        db_->Commit();
        return kFleetOk;
    } catch (const PSqlException& e) {
        REPORT(e);
        if (began) RollbackQuietly();
        return kFleetUpdateFailed;
    }
}

int FleetDatabase::UpgradeToRevision3() {
    FLEET_LOCK(kFleetUpdateFailed);
    if (db_ == nullptr) return kFleetNotOpen;
    bool began = false;
    try {
        db_->Begin(2);
        began = true;
        // The default also applies to existing rows, so older vehicles read as 0, which
        // GetDisableMode09Support returns as false.
        db_->ExecuteUpdate(
            "ALTER TABLE VEHICLE_LIST ADD COLUMN DISABLE_MODE_09_SUPPORT INTEGER DEFAULT 0;");
        db_->ExecuteUpdate(
            BaseString::Formatted("UPDATE _FLEET_MASTER_LIST_ SET DATABASE_REVISION = %u;", 3u));
        db_->Commit();
        return kFleetOk;
    } catch (const PSqlException& e) {
        REPORT(e);
        if (began) RollbackQuietly();
        return kFleetUpdateFailed;
    }
}

// Returns 0 when no database is open, when there is no row and when the query fails; Open treats
// these alike. The callers hold the lock.
uint32_t FleetDatabase::ReadMasterValue(const char* sql) {
    if (db_ == nullptr) return 0;
    try {
        PSqlResultSet rs = db_->ExecuteQuery(sql);
        if (!rs.NextRow()) return 0;
        return static_cast<uint32_t>(rs.GetInt64(0, 0));
    } catch (const PSqlException& e) {
        REPORT(e);
        return 0;
    }
}

uint32_t FleetDatabase::ReadCompatibilityLevel() {
    FLEET_LOCK(0);
    return ReadMasterValue("SELECT COMPATIBILITY_LEVEL FROM _FLEET_MASTER_LIST_;");
}

uint32_t FleetDatabase::ReadDatabaseRevision() {
    FLEET_LOCK(0);
    return ReadMasterValue("SELECT DATABASE_REVISION FROM _FLEET_MASTER_LIST_;");
}

// Called while an error is already being handled. An exception leaving this method would escape
// the handler and reach callers that expect a status code.
void FleetDatabase::RollbackQuietly() {
    try {
        db_->Rollback();
    } catch (const PSqlException&) {
        // SQLite may have rolled the transaction back itself already.
    }
}

// --- Vehicle columns ---

int FleetDatabase::GetVehicleString(uint32_t vehicleKey, const char* column, BaseString& value) {
    FLEET_LOCK(kFleetNotOpen);
    // Cleared before anything can fail, so the caller doesn't mistake an old value for the stored
    // one.
    value.Clear();
    if (db_ == nullptr) return kFleetNotOpen;
    try {
        // SQL parameters can't stand for column names, so the name goes into the statement text.
        // It must be a literal naming a column of VEHICLE_LIST, as the macros below pass it, and
        // not outside input.
        PSqlResultSet rs = QueryRow(
            *db_, BaseString::Formatted("SELECT %s FROM VEHICLE_LIST WHERE VEHICLE_KEY = %u;",
                                        column, vehicleKey));
        value = rs.GetString(0);
        return kFleetOk;
    } catch (const PSqlException& e) {
        REPORT(e);
        value.Clear();
        return kFleetQueryFailed;
    }
}

int FleetDatabase::GetVehicleUint64(uint32_t vehicleKey, const char* column, uint64_t& value) {
    FLEET_LOCK(kFleetNotOpen);
    value = 0;
    if (db_ == nullptr) return kFleetNotOpen;
    try {
        PSqlResultSet rs = QueryRow(
            *db_, BaseString::Formatted("SELECT %s FROM VEHICLE_LIST WHERE VEHICLE_KEY = %u;",
                                        column, vehicleKey));
        value = static_cast<uint64_t>(rs.GetInt64(0, 0));
        return kFleetOk;
    } catch (const PSqlException& e) {
        REPORT(e);
        value = 0;
        return kFleetQueryFailed;
    }
}

// Takes no lock itself, as GetVehicleUint64 does. If that call fails, wide is still 0 and so is
// the result. Only the low 32 bits are kept: a stored 4294967297 would come back as 1.
int FleetDatabase::GetVehicleUint32(uint32_t vehicleKey, const char* column, uint32_t& value) {
    uint64_t wide = 0;
    int rc = GetVehicleUint64(vehicleKey, column, wide);
    value = static_cast<uint32_t>(wide);
    return rc;
}

int FleetDatabase::SetVehicleString(uint32_t vehicleKey, const char* column,
                                    const BaseString& value) {
    FLEET_LOCK(kFleetNotOpen);
    if (db_ == nullptr) return kFleetNotOpen;
    try {
        // The value is bound to ?1, so quotes in it need no treatment. A single statement is a
        // transaction of its own in SQLite, hence no Begin.
        PSqlStatement update = db_->PrepareStatement(BaseString::Formatted(
            "UPDATE VEHICLE_LIST SET %s = ?1 WHERE VEHICLE_KEY = %u;", column, vehicleKey));
        update.BindString(1, value);
        // An unknown vehicleKey ends here as kFleetUpdateFailed.
        RequireRowChanged(update.ExecuteUpdate());
        return kFleetOk;
    } catch (const PSqlException& e) {
        REPORT(e);
        return kFleetUpdateFailed;
    }
}

int FleetDatabase::SetVehicleUint64(uint32_t vehicleKey, const char* column, uint64_t value) {
    FLEET_LOCK(kFleetNotOpen);
    if (db_ == nullptr) return kFleetNotOpen;
    try {
        PSqlStatement update = db_->PrepareStatement(BaseString::Formatted(
            "UPDATE VEHICLE_LIST SET %s = ?1 WHERE VEHICLE_KEY = %u;", column, vehicleKey));
        // Bound as the same 64 bits, so values of 2^63 and above read back unchanged.
        update.BindInt64(1, Unsigned64(value));
        RequireRowChanged(update.ExecuteUpdate());
        return kFleetOk;
    } catch (const PSqlException& e) {
        REPORT(e);
        return kFleetUpdateFailed;
    }
}

int FleetDatabase::SetVehicleUint32(uint32_t vehicleKey, const char* column, uint32_t value) {
    return SetVehicleUint64(vehicleKey, column, value);
}

// The per-column operations: a getter and a setter over the generic column access.
#define FLEET_COLUMN_GETTER(Name, Type, Generic, column)             \
    int FleetDatabase::Get##Name(uint32_t vehicleKey, Type& value) { \
        return GetVehicle##Generic(vehicleKey, column, value);       \
    }
#define FLEET_COLUMN_SETTER(Name, Type, Generic, column)            \
    int FleetDatabase::Set##Name(uint32_t vehicleKey, Type value) { \
        return SetVehicle##Generic(vehicleKey, column, value);      \
    }
// The getter takes BaseString& as output and the setter const BaseString& as input, which is why
// the type is given twice.
#define FLEET_TEXT_COLUMN(Name, column)                   \
    FLEET_COLUMN_GETTER(Name, BaseString, String, column) \
    FLEET_COLUMN_SETTER(Name, const BaseString&, String, column)
#define FLEET_UINT32_COLUMN(Name, column)               \
    FLEET_COLUMN_GETTER(Name, uint32_t, Uint32, column) \
    FLEET_COLUMN_SETTER(Name, uint32_t, Uint32, column)
#define FLEET_UINT64_COLUMN(Name, column)               \
    FLEET_COLUMN_GETTER(Name, uint64_t, Uint64, column) \
    FLEET_COLUMN_SETTER(Name, uint64_t, Uint64, column)

// Each line defines a Get and a Set method, here GetObdiiKey and SetObdiiKey. The text access
// works although OBDII_KEY is declared INTEGER, because SQLite column types are preferences and
// not limits. VIN gets only a getter, since its setter has to change the value first.
FLEET_TEXT_COLUMN(ObdiiKey, "OBDII_KEY")
FLEET_UINT32_COLUMN(DiagnosticType, "DIAGNOSTIC_TYPE")
FLEET_TEXT_COLUMN(Year, "YEAR")
FLEET_TEXT_COLUMN(Make, "MAKE")
FLEET_TEXT_COLUMN(Model, "MODEL")
FLEET_TEXT_COLUMN(Type, "TYPE")
FLEET_COLUMN_GETTER(Vin, BaseString, String, "VIN")
FLEET_TEXT_COLUMN(Registration, "REGISTRATION")
FLEET_TEXT_COLUMN(Engine, "ENGINE")
FLEET_TEXT_COLUMN(Transmission, "TRANSMISSION")
FLEET_UINT32_COLUMN(WeightPounds, "WEIGHT_POUNDS")
FLEET_TEXT_COLUMN(VehicleNotes, "VEHICLE_NOTES")
FLEET_TEXT_COLUMN(OwnerName, "OWNER_NAME")
FLEET_TEXT_COLUMN(OwnerAddress, "OWNER_ADDRESS")
FLEET_TEXT_COLUMN(OwnerPhone, "OWNER_PHONE")
FLEET_TEXT_COLUMN(OwnerFax, "OWNER_FAX")
FLEET_TEXT_COLUMN(OwnerEmail, "OWNER_EMAIL")
FLEET_TEXT_COLUMN(OwnerNotes, "OWNER_NOTES")
FLEET_UINT64_COLUMN(LastDiagnosticTime, "LAST_DIAGNOSTIC_TIME")
FLEET_UINT32_COLUMN(IsoKwpKeepaliveInterval, "ISO_KWP_KEEPALIVE_INTERVAL")
FLEET_UINT32_COLUMN(ObdiiResponseTimeout, "OBDII_RESPONSE_TIMEOUT")
FLEET_UINT32_COLUMN(PrimaryEcuAddress, "PRIMARY_ECU_ADDRESS")
FLEET_TEXT_COLUMN(PidInfo, "PID_INFO")
FLEET_TEXT_COLUMN(ModuleInfo, "MODULE_INFO")
FLEET_TEXT_COLUMN(DefaultDiagnosticSystem, "DEFAULT_DIAGNOSTIC_SYSTEM")

int FleetDatabase::SetVin(uint32_t vehicleKey, const BaseString& value) {
    // Stored in upper case because FindVehicleByVin upper-cases its search text and compares with
    // =, which is case-sensitive in SQLite. Both sides have to change together.
    BaseString upper(value);
    upper.MakeUpper();
    return SetVehicleString(vehicleKey, "VIN", upper);
}

int FleetDatabase::GetDisableMode09Support(uint32_t vehicleKey, bool& value) {
    FLEET_LOCK(kFleetNotOpen);
    value = false;
    if (db_ == nullptr) return kFleetNotOpen;
    // The column exists from revision 3 on. The test gives the caller a specific code where the
    // query would fail with a general one.
    if (databaseRevision_ < 3) return kFleetNeedsNewerRevision;
    uint32_t stored = 0;
    int rc = GetVehicleUint32(vehicleKey, "DISABLE_MODE_09_SUPPORT", stored);
    value = stored != 0;
    return rc;
}

int FleetDatabase::SetDisableMode09Support(uint32_t vehicleKey, bool value) {
    FLEET_LOCK(kFleetNotOpen);
    if (db_ == nullptr) return kFleetNotOpen;
    if (databaseRevision_ < 3) return kFleetNeedsNewerRevision;
    return SetVehicleUint32(vehicleKey, "DISABLE_MODE_09_SUPPORT", value ? 1 : 0);
}

// --- Vehicles ---

int FleetDatabase::AddVehicle(uint32_t& vehicleKey, const BaseString& obdiiKey,
                              uint32_t diagnosticType, const BaseString& year,
                              const BaseString& make, const BaseString& model,
                              const BaseString& type) {
    // The key is read from the counter, used for the row and then advanced, all in one
    // transaction. With the counter at 7 the vehicle gets 7 and the counter becomes 8; on failure
    // it stays 7. Keys of deleted vehicles are not handed out again.
    FLEET_LOCK(kFleetNotOpen);
    if (db_ == nullptr) return kFleetNotOpen;
    bool began = false;
    try {
        // The write lock from the start: no other writer can read the same counter value.
        db_->Begin(2);
        began = true;
        {
            // The inner block ends the query before the insert and the commit.
            PSqlResultSet rs = QueryRow(*db_, "SELECT NEXT_VEHICLE_KEY FROM _FLEET_MASTER_LIST_;");
            // The output is set before the row exists, so after a failure it may hold a key
            // without a vehicle. Only kFleetOk makes it usable.
            vehicleKey = static_cast<uint32_t>(rs.GetInt64(0, 0));
        }
        // Columns not named here take their defaults, such as 3000 for the keepalive interval and
        // 200 for the response timeout, or NULL.
        PSqlStatement insert = db_->PrepareStatement(BaseString::Formatted(
            "INSERT INTO VEHICLE_LIST (VEHICLE_KEY, OBDII_KEY, DIAGNOSTIC_TYPE, YEAR, MAKE, MODEL, "
            "TYPE) VALUES (%u, ?1, ?2, ?3, ?4, ?5, ?6);",
            vehicleKey));
        insert.BindString(1, obdiiKey);
        insert.BindInt64(2, diagnosticType);
        insert.BindString(3, year);
        insert.BindString(4, make);
        insert.BindString(5, model);
        insert.BindString(6, type);
        insert.ExecuteUpdate();
        insert.Finalize();
        db_->ExecuteUpdate(BaseString::Formatted(
            "UPDATE _FLEET_MASTER_LIST_ SET NEXT_VEHICLE_KEY = %u;", vehicleKey + 1));
        db_->Commit();
        return kFleetOk;
    } catch (const PSqlException& e) {
        REPORT(e);
        if (began) RollbackQuietly();
        return kFleetUpdateFailed;
    }
}

// Log files of the vehicle stay in the database if deleteLogFiles is false. An unknown key counts
// as success, since the number of deleted rows isn't checked.
int FleetDatabase::DeleteVehicle(uint32_t vehicleKey, bool deleteLogFiles) {
    FLEET_LOCK(kFleetNotOpen);
    if (db_ == nullptr) return kFleetNotOpen;
    bool began = false;
    try {
        db_->Begin(0);
        began = true;
        // Revision 1 has no log tables. Without this test the inner call would return
        // kFleetNeedsNewerRevision and the vehicle couldn't be deleted.
        if (deleteLogFiles && databaseRevision_ > 1) {
            // Passes false because SQLite doesn't nest transactions begun with BEGIN; the
            // deletions join the one opened above. The call handles its own exceptions, so its
            // failure shows only in rc and the rollback has to be done here.
            int rc = DeleteVehicleLogFiles(vehicleKey, false);
            if (rc != kFleetOk) {
                RollbackQuietly();
                return rc;
            }
        }
        db_->ExecuteUpdate(
            BaseString::Formatted("DELETE FROM VEHICLE_LIST WHERE VEHICLE_KEY = %u;", vehicleKey));
        db_->Commit();
        return kFleetOk;
    } catch (const PSqlException& e) {
        REPORT(e);
        if (began) RollbackQuietly();
        return kFleetUpdateFailed;
    }
}

int FleetDatabase::GetVehicleKeyList(IntArray& vehicleKeys) {
    FLEET_LOCK(kFleetNotOpen);
    if (db_ == nullptr) return kFleetNotOpen;
    // Done only once a database is known to be open; before that the caller's list is left as it
    // was.
    vehicleKeys.FreeStorage();
    try {
        // The list comes sorted by year, make, model and type without regard to ASCII case. YEAR
        // is text, so it sorts by characters and not by number.
        ReadKeys(*db_,
                 "SELECT VEHICLE_KEY FROM VEHICLE_LIST ORDER BY YEAR COLLATE NOCASE, MAKE COLLATE "
                 "NOCASE, MODEL COLLATE NOCASE, TYPE COLLATE NOCASE ASC;",
                 vehicleKeys);
        return kFleetOk;
    } catch (const PSqlException& e) {
        REPORT(e);
        return kFleetQueryFailed;
    }
}

// Returns a status code and not a bool, so compare it with kFleetOk. A missing vehicle raises
// kNoValues in QueryRow: it is reported to the sink and gives the same code as a failed query.
int FleetDatabase::VehicleExists(uint32_t vehicleKey) {
    FLEET_LOCK(kFleetNotOpen);
    if (db_ == nullptr) return kFleetNotOpen;
    try {
        QueryRow(*db_,
                 BaseString::Formatted(
                     "SELECT VEHICLE_KEY FROM VEHICLE_LIST WHERE VEHICLE_KEY = %u;", vehicleKey));
        return kFleetOk;
    } catch (const PSqlException& e) {
        REPORT(e);
        return kFleetQueryFailed;
    }
}

int FleetDatabase::FindVehicleByVin(const BaseString& vin, uint32_t& vehicleKey) {
    FLEET_LOCK(kFleetNotOpen);
    // Key 0 can belong to a real vehicle, so the return code and not the key tells whether one was
    // found.
    vehicleKey = 0;
    if (db_ == nullptr) return kFleetNotOpen;
    BaseString upper(vin);
    upper.MakeUpper();
    try {
        PSqlResultSet rs = db_->ExecuteQuery(BaseString::Formatted(
            "SELECT VEHICLE_KEY FROM VEHICLE_LIST WHERE VIN = '%s';", QuoteSqlText(upper).c_str()));
        // Returns without raising, so a VIN that isn't in the list leaves no message in the sink.
        // If several vehicles share a VIN, the one SQLite yields first is taken.
        if (!rs.NextRow()) return kFleetQueryFailed;
        vehicleKey = static_cast<uint32_t>(rs.GetInt64(0, 0));
        return kFleetOk;
    } catch (const PSqlException&) {
        return kFleetQueryFailed;
    }
}

// --- Stored log files ---

int FleetDatabase::LogFileAccess() const {
    // Shared entry test of the log file methods, whose tables exist from revision 2 on. The caller
    // must hold the lock.
    if (db_ == nullptr) return kFleetNotOpen;
    if (databaseRevision_ < 2) return kFleetNeedsNewerRevision;
    return kFleetOk;
}

int FleetDatabase::GetLogFileKeyList(IntArray& logKeys) {
    FLEET_LOCK(kFleetNotOpen);
    int rc = LogFileAccess();
    if (rc != kFleetOk) return rc;
    logKeys.FreeStorage();
    try {
        // Without ORDER BY the order of the keys is not defined.
        ReadKeys(*db_, "SELECT LOGFILE_KEY FROM LOG_FILE_INFO;", logKeys);
        return kFleetOk;
    } catch (const PSqlException& e) {
        REPORT(e);
        return kFleetQueryFailed;
    }
}

int FleetDatabase::GetVehicleLogFileKeyList(uint32_t vehicleKey, IntArray& logKeys) {
    FLEET_LOCK(kFleetNotOpen);
    int rc = LogFileAccess();
    if (rc != kFleetOk) return rc;
    logKeys.FreeStorage();
    try {
        ReadKeys(*db_,
                 BaseString::Formatted(
                     "SELECT LOGFILE_KEY,VEHICLE_KEY FROM LOG_FILE_INFO WHERE VEHICLE_KEY = %u;",
                     vehicleKey),
                 logKeys);
        return kFleetOk;
    } catch (const PSqlException& e) {
        REPORT(e);
        return kFleetQueryFailed;
    }
}

int FleetDatabase::GetLogFileInfo(uint32_t logKey, uint32_t& vehicleKey, BaseString& name,
                                  uint64_t& time, BaseString& comment, uint64_t& dataSize) {
    FLEET_LOCK(kFleetNotOpen);
    int rc = LogFileAccess();
    if (rc != kFleetOk) return rc;
    try {
        // The outputs are assigned only after a row was found, so an unknown key leaves them as
        // they were. Reading by column name keeps the result independent of the column order
        // behind SELECT *.
        PSqlResultSet rs = QueryRow(
            *db_,
            BaseString::Formatted("SELECT * FROM LOG_FILE_INFO WHERE LOGFILE_KEY = %u;", logKey));
        vehicleKey = static_cast<uint32_t>(rs.GetInt64("VEHICLE_KEY", 0));
        name = rs.GetString("LOGFILE_NAME");
        time = static_cast<uint64_t>(rs.GetInt64("LOGFILE_TIME", 0));
        comment = rs.GetString("LOGFILE_COMMENT");
        dataSize = static_cast<uint64_t>(rs.GetInt64("LOGFILE_DATA_SIZE", 0));
        return kFleetOk;
    } catch (const PSqlException& e) {
        REPORT(e);
        return kFleetQueryFailed;
    }
}

// On kFleetOk the caller owns the stream and must delete it; otherwise stream is null.
int FleetDatabase::GetLogFileData(uint32_t logKey, MemoryStream*& stream) {
    FLEET_LOCK(kFleetNotOpen);
    stream = nullptr;
    int rc = LogFileAccess();
    if (rc != kFleetOk) return rc;
    try {
        PSqlResultSet rs = QueryRow(
            *db_,
            BaseString::Formatted("SELECT * FROM LOG_FILE_DATA WHERE LOGFILE_KEY = %u;", logKey));
        int length = 0;
        const uint8_t* bytes = rs.GetBlob("LOGFILE_DATA", length);
        if (bytes == nullptr) Raise("NULL blob data value pointer returned.");
        // Held by a unique_ptr, so the Raise calls below free the stream on their way out.
        std::unique_ptr<MemoryStream> memory(new (std::nothrow) MemoryStream());
        if (memory == nullptr || memory->Open(BaseString(), kStreamRead | kStreamWrite,
                                              kStreamCreateAlways) != kStreamOk) {
            Raise("Failed to create blob data file object.");
        }
        uint32_t written = 0;
        // A short write counts as a failure too; the caller would otherwise get a truncated log
        // file.
        if (memory->Write(bytes, static_cast<uint32_t>(length), written) != kStreamOk ||
            written != static_cast<uint32_t>(length)) {
            Raise("Failed to write blob data to file object.");
        }
        // Writing leaves the position at the end, so without this the caller's first read would
        // find no data.
        if (memory->Seek(0, kSeekBegin) != kStreamOk) {
            Raise("Failed to seek blob data file object.");
        }
        stream = memory.release();
        return kFleetOk;
    } catch (const PSqlException& e) {
        REPORT(e);
        return kFleetQueryFailed;
    }
}

// Runs the insert or the update of the data row. The text in sql must hold one %u for the key and
// the parameter ?123. Errors are thrown, so it belongs inside the caller's try block and
// transaction.
void FleetDatabase::WriteLogFileData(const char* sql, uint32_t logKey, uint64_t dataSize,
                                     const void* data) {
    PSqlStatement statement = db_->PrepareStatement(BaseString::Formatted(sql, logKey));
    // The cast keeps the size because CheckLogData has limited it to INT_MAX. The number must
    // match the ?123 in both callers' statements.
    statement.BindBlob(123, data, static_cast<int>(dataSize));
    RequireRowChanged(statement.ExecuteUpdate());
}

int FleetDatabase::AddLogFile(uint32_t& logKey, uint32_t vehicleKey, const BaseString& name,
                              uint64_t time, const BaseString& comment, uint64_t dataSize,
                              const void* data) {
    FLEET_LOCK(kFleetNotOpen);
    int rc = LogFileAccess();
    if (rc != kFleetOk) return rc;
    bool began = false;
    try {
        // Checked before Begin, so a bad size or pointer fails without touching the database.
        CheckLogData(dataSize, data);
        db_->Begin(2);
        began = true;
        {
            PSqlResultSet rs = QueryRow(*db_, "SELECT NEXT_LOGFILE_KEY FROM _FLEET_MASTER_LIST_;");
            // Same scheme as in AddVehicle, with its own counter: after a failure logKey may be
            // set although no log file has that key.
            logKey = static_cast<uint32_t>(rs.GetInt64(0, 0));
        }
        // vehicleKey is stored as given, without a lookup in VEHICLE_LIST.
        PSqlStatement insert = db_->PrepareStatement(BaseString::Formatted(
            "INSERT INTO LOG_FILE_INFO (LOGFILE_KEY, VEHICLE_KEY, LOGFILE_NAME, LOGFILE_TIME, "
            "LOGFILE_COMMENT, LOGFILE_DATA_SIZE) VALUES (%u, %u, ?1, ?2, ?3, ?4);",
            logKey, vehicleKey));
        insert.BindString(1, name);
        insert.BindInt64(2, Unsigned64(time));
        insert.BindString(3, comment);
        insert.BindInt64(4, Unsigned64(dataSize));
        insert.ExecuteUpdate();
        insert.Finalize();
        WriteLogFileData("INSERT INTO LOG_FILE_DATA (LOGFILE_KEY, LOGFILE_DATA) VALUES (%u, ?123);",
                         logKey, dataSize, data);
        db_->ExecuteUpdate(BaseString::Formatted(
            "UPDATE _FLEET_MASTER_LIST_ SET NEXT_LOGFILE_KEY = %u;", logKey + 1));
        db_->Commit();
        return kFleetOk;
    } catch (const PSqlException& e) {
        REPORT(e);
        if (began) RollbackQuietly();
        return kFleetUpdateFailed;
    }
}

int FleetDatabase::UpdateLogFile(uint32_t logKey, uint32_t vehicleKey, const BaseString& name,
                                 uint64_t time, const BaseString& comment, uint64_t dataSize,
                                 const void* data) {
    FLEET_LOCK(kFleetNotOpen);
    int rc = LogFileAccess();
    if (rc != kFleetOk) return rc;
    bool began = false;
    try {
        CheckLogData(dataSize, data);
        db_->Begin(0);
        began = true;
        PSqlStatement update = db_->PrepareStatement(BaseString::Formatted(
            "UPDATE LOG_FILE_INFO SET VEHICLE_KEY = ?1, LOGFILE_NAME = ?2, LOGFILE_TIME = ?3, "
            "LOGFILE_COMMENT = ?4, LOGFILE_DATA_SIZE = ?5 WHERE LOGFILE_KEY = %u;",
            logKey));
        update.BindInt64(1, vehicleKey);
        update.BindString(2, name);
        update.BindInt64(3, Unsigned64(time));
        update.BindString(4, comment);
        update.BindInt64(5, Unsigned64(dataSize));
        // Both this row and the data row below must exist. If either is missing, the exception
        // rolls back the whole update, so the recorded size keeps matching the stored bytes.
        RequireRowChanged(update.ExecuteUpdate());
        update.Finalize();
        WriteLogFileData("UPDATE LOG_FILE_DATA SET LOGFILE_DATA = ?123 WHERE LOGFILE_KEY = %u;",
                         logKey, dataSize, data);
        db_->Commit();
        return kFleetOk;
    } catch (const PSqlException& e) {
        REPORT(e);
        if (began) RollbackQuietly();
        return kFleetUpdateFailed;
    }
}

int FleetDatabase::RenameLogFile(uint32_t logKey, const BaseString& name) {
    FLEET_LOCK(kFleetNotOpen);
    int rc = LogFileAccess();
    if (rc != kFleetOk) return rc;
    try {
        // Touches one row in one table, so it needs no explicit transaction, unlike UpdateLogFile.
        PSqlStatement update = db_->PrepareStatement(BaseString::Formatted(
            "UPDATE LOG_FILE_INFO SET LOGFILE_NAME = ?1 WHERE LOGFILE_KEY = %u;", logKey));
        update.BindString(1, name);
        RequireRowChanged(update.ExecuteUpdate());
        return kFleetOk;
    } catch (const PSqlException& e) {
        REPORT(e);
        return kFleetUpdateFailed;
    }
}

// Two statements that belong together, so the caller must have a transaction open. Rows that don't
// exist are not an error.
void FleetDatabase::DeleteLogFileRows(uint32_t logKey) {
    db_->ExecuteUpdate(
        BaseString::Formatted("DELETE FROM LOG_FILE_INFO WHERE LOGFILE_KEY = %u;", logKey));
    db_->ExecuteUpdate(
        BaseString::Formatted("DELETE FROM LOG_FILE_DATA WHERE LOGFILE_KEY = %u;", logKey));
}

// Deleting a key that isn't there returns kFleetOk.
int FleetDatabase::DeleteLogFile(uint32_t logKey) {
    FLEET_LOCK(kFleetNotOpen);
    int rc = LogFileAccess();
    if (rc != kFleetOk) return rc;
    bool began = false;
    try {
        db_->Begin(0);
        began = true;
        DeleteLogFileRows(logKey);
        db_->Commit();
        return kFleetOk;
    } catch (const PSqlException& e) {
        REPORT(e);
        if (began) RollbackQuietly();
        return kFleetUpdateFailed;
    }
}

// With ownTransaction false the caller must have begun a transaction and must roll it back if the
// result isn't kFleetOk.
int FleetDatabase::DeleteVehicleLogFiles(uint32_t vehicleKey, bool ownTransaction) {
    FLEET_LOCK(kFleetNotOpen);
    int rc = LogFileAccess();
    if (rc != kFleetOk) return rc;
    IntArray logKeys;
    // The keys are collected first, so no query on LOG_FILE_INFO is still running while its rows
    // are deleted. The nested call can take the lock again because it is recursive.
    rc = GetVehicleLogFileKeyList(vehicleKey, logKeys);
    if (rc != kFleetOk) return rc;
    bool began = false;
    try {
        if (ownTransaction) {
            db_->Begin(0);
            began = true;
        }
        for (uint32_t i = 0; i < logKeys.Count(); ++i) {
            // The cast undoes the signed form from ReadKeys: -1294967296 becomes key 3000000000
            // again.
            DeleteLogFileRows(static_cast<uint32_t>(*logKeys.ItemPtr(i)));
        }
        // began is true only for a transaction begun here, so one that belongs to DeleteVehicle is
        // neither committed nor rolled back by this method.
        if (began) db_->Commit();
        return kFleetOk;
    } catch (const PSqlException& e) {
        REPORT(e);
        if (began) RollbackQuietly();
        return kFleetUpdateFailed;
    }
}

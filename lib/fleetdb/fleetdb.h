// The fleet database: the user's vehicles (with owner record, connection settings and the
// remembered module and PID records) and the log files stored for them, in one encrypted
// SQLite file.
//
// Tables: _FLEET_MASTER_LIST_ (one row: compatibility level, revision and the two key
// counters), VEHICLE_LIST, LOG_FILE_INFO and LOG_FILE_DATA (the last two from revision 2 on).
// Keys come from the counters and are never reused. Every operation answers one of the result
// codes below; SQL failures never leave the class but are reported, one line each, to the
// process-wide error sink. Values are bound to statements, never spliced into SQL text, so the
// sink lines hold no vehicle or owner data.
//
// One object may be used by the GUI thread and the OBD-II worker thread: every public
// operation holds the object's lock, so its connection is used by one thread at a time.
// Several objects (connections) on one file rely on SQLite's locking; the key counters are
// read and advanced inside one immediate transaction, so two writers never get the same key.
#ifndef ORV_LIB_FLEETDB_FLEETDB_H
#define ORV_LIB_FLEETDB_FLEETDB_H

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"

class MemoryStream;
class PSqlDatabase;
class PSqlException;
class RecursiveLock;

enum FleetDatabaseResult : int {
    kFleetOk = 0,
    kFleetFileMissing = 100,        // the file does not exist and creating it was not allowed
    kFleetOpenFailed = 101,         // SQLite or key failure
    kFleetSchemaFailed = 102,       // no wrapper, schema check or creation failed, not a fleet file
    kFleetUpgradeNotAllowed = 103,  // revision below 3 without the upgrade flag
    kFleetNoVersion = 104,          // level or revision reads as 0
    kFleetQueryFailed = 105,        // a query failed or found no row
    kFleetUpdateFailed = 106,       // an insert, update, delete or upgrade failed or changed no row
    kFleetNotOpen = 107,
    kFleetIncompatible = 108,        // compatibility level above 1
    kFleetNeedsNewerRevision = 109,  // log files need revision 2, DISABLE_MODE_09_SUPPORT 3
};

// Open flags.
enum : uint32_t {
    kFleetOpenCreate = 1,   // create a missing file
    kFleetOpenUpgrade = 2,  // upgrade an older revision
};

// "kst_fleetdb.vdb" in the application-data folder.
extern const char kFleetDatabaseFileName[];
BaseString GetDefaultFleetDatabasePath();

// Receives "PSqlException: <code>: <text> (File: <source> Line: <line>)", at most 499 bytes.
typedef void (*FleetDatabaseErrorSink)(const char* line);
void SetFleetDatabaseErrorSink(FleetDatabaseErrorSink sink);

class FleetDatabase {
public:
    static constexpr uint32_t kCompatibilityLevel = 1;
    static constexpr uint32_t kCurrentRevision = 3;

    FleetDatabase();
    ~FleetDatabase();
    FleetDatabase(const FleetDatabase&) = delete;
    FleetDatabase& operator=(const FleetDatabase&) = delete;

    // Opening and the schema.
    //
    // Open creates the schema only in a file that holds no table at all; a database with other
    // tables and no master table is refused with 102 and left as it was. Older revisions are
    // upgraded under kFleetOpenUpgrade (each step in its own transaction), else 103 and the
    // file is left as it was. Every failure leaves the object closed.
    int Open(const BaseString& path, uint32_t flags);
    int Close();
    bool IsOpen() const;
    // The revision is above the one this program knows.
    bool HasUnsupportedFeatures() const;
    static bool FileExists(const BaseString& path);
    // 102 (nothing created) when the file holds any table.
    int CreateSchema();
    int Upgrade();
    int UpgradeToRevision2();
    int UpgradeToRevision3();
    // The master row's value; 0 for no row, NULL or an error.
    uint32_t ReadCompatibilityLevel();
    uint32_t ReadDatabaseRevision();

    // The text as a single-quoted SQL literal's content: each quote of its UTF-8 form doubled.
    static BaseString QuoteSqlText(const BaseString& text);

    // Vehicles. Keys start at 0 in a new file.
    int AddVehicle(uint32_t& vehicleKey, const BaseString& obdiiKey, uint32_t diagnosticType,
                   const BaseString& year, const BaseString& make, const BaseString& model,
                   const BaseString& type);
    // All in one transaction: on failure the vehicle and all its logs stay.
    int DeleteVehicle(uint32_t vehicleKey, bool deleteLogFiles);
    // Ordered by year, make, model and type, ignoring ASCII case.
    int GetVehicleKeyList(IntArray& vehicleKeys);
    int VehicleExists(uint32_t vehicleKey);  // 0 when it exists, else 105
    // Either letter case; 105 without a report when no vehicle has that VIN.
    int FindVehicleByVin(const BaseString& vin, uint32_t& vehicleKey);

    // One column of a vehicle row. Getters clear the output first and answer 105 for a key
    // without a row; setters answer 106 when no row has the key.
    int GetObdiiKey(uint32_t vehicleKey, BaseString& value);
    int SetObdiiKey(uint32_t vehicleKey, const BaseString& value);
    int GetDiagnosticType(uint32_t vehicleKey, uint32_t& value);
    int SetDiagnosticType(uint32_t vehicleKey, uint32_t value);
    int GetYear(uint32_t vehicleKey, BaseString& value);
    int SetYear(uint32_t vehicleKey, const BaseString& value);
    int GetMake(uint32_t vehicleKey, BaseString& value);
    int SetMake(uint32_t vehicleKey, const BaseString& value);
    int GetModel(uint32_t vehicleKey, BaseString& value);
    int SetModel(uint32_t vehicleKey, const BaseString& value);
    int GetType(uint32_t vehicleKey, BaseString& value);
    int SetType(uint32_t vehicleKey, const BaseString& value);
    int GetVin(uint32_t vehicleKey, BaseString& value);
    int SetVin(uint32_t vehicleKey, const BaseString& value);  // stored upper-case
    int GetRegistration(uint32_t vehicleKey, BaseString& value);
    int SetRegistration(uint32_t vehicleKey, const BaseString& value);
    int GetEngine(uint32_t vehicleKey, BaseString& value);
    int SetEngine(uint32_t vehicleKey, const BaseString& value);
    int GetTransmission(uint32_t vehicleKey, BaseString& value);
    int SetTransmission(uint32_t vehicleKey, const BaseString& value);
    int GetWeightPounds(uint32_t vehicleKey, uint32_t& value);
    int SetWeightPounds(uint32_t vehicleKey, uint32_t value);
    int GetVehicleNotes(uint32_t vehicleKey, BaseString& value);
    int SetVehicleNotes(uint32_t vehicleKey, const BaseString& value);
    int GetOwnerName(uint32_t vehicleKey, BaseString& value);
    int SetOwnerName(uint32_t vehicleKey, const BaseString& value);
    int GetOwnerAddress(uint32_t vehicleKey, BaseString& value);
    int SetOwnerAddress(uint32_t vehicleKey, const BaseString& value);
    int GetOwnerPhone(uint32_t vehicleKey, BaseString& value);
    int SetOwnerPhone(uint32_t vehicleKey, const BaseString& value);
    int GetOwnerFax(uint32_t vehicleKey, BaseString& value);
    int SetOwnerFax(uint32_t vehicleKey, const BaseString& value);
    int GetOwnerEmail(uint32_t vehicleKey, BaseString& value);
    int SetOwnerEmail(uint32_t vehicleKey, const BaseString& value);
    int GetOwnerNotes(uint32_t vehicleKey, BaseString& value);
    int SetOwnerNotes(uint32_t vehicleKey, const BaseString& value);
    int GetLastDiagnosticTime(uint32_t vehicleKey, uint64_t& value);
    int SetLastDiagnosticTime(uint32_t vehicleKey, uint64_t value);
    int GetIsoKwpKeepaliveInterval(uint32_t vehicleKey, uint32_t& value);
    int SetIsoKwpKeepaliveInterval(uint32_t vehicleKey, uint32_t value);
    int GetObdiiResponseTimeout(uint32_t vehicleKey, uint32_t& value);
    int SetObdiiResponseTimeout(uint32_t vehicleKey, uint32_t value);
    int GetDisableMode09Support(uint32_t vehicleKey, bool& value);  // 109 below revision 3
    int SetDisableMode09Support(uint32_t vehicleKey, bool value);
    int GetPrimaryEcuAddress(uint32_t vehicleKey, uint32_t& value);
    int SetPrimaryEcuAddress(uint32_t vehicleKey, uint32_t value);
    int GetPidInfo(uint32_t vehicleKey, BaseString& value);
    int SetPidInfo(uint32_t vehicleKey, const BaseString& value);
    int GetModuleInfo(uint32_t vehicleKey, BaseString& value);
    int SetModuleInfo(uint32_t vehicleKey, const BaseString& value);
    int GetDefaultDiagnosticSystem(uint32_t vehicleKey, BaseString& value);
    int SetDefaultDiagnosticSystem(uint32_t vehicleKey, const BaseString& value);

    // Stored log files (107 when closed, 109 below revision 2). The data are the bytes of a
    // whole log file, stored and returned as given; sizes above 2^31 - 1 bytes are refused
    // (106, nothing written). Keys start at 0.
    int GetLogFileKeyList(IntArray& logKeys);
    int GetVehicleLogFileKeyList(uint32_t vehicleKey, IntArray& logKeys);
    int GetLogFileInfo(uint32_t logKey, uint32_t& vehicleKey, BaseString& name, uint64_t& time,
                       BaseString& comment, uint64_t& dataSize);
    // On success the caller owns a new stream that holds the bytes, positioned at the start;
    // otherwise stream is null. An empty log cannot be loaded (105).
    int GetLogFileData(uint32_t logKey, MemoryStream*& stream);
    int AddLogFile(uint32_t& logKey, uint32_t vehicleKey, const BaseString& name, uint64_t time,
                   const BaseString& comment, uint64_t dataSize, const void* data);
    // 106 and nothing changed when no log has the key.
    int UpdateLogFile(uint32_t logKey, uint32_t vehicleKey, const BaseString& name, uint64_t time,
                      const BaseString& comment, uint64_t dataSize, const void* data);
    int RenameLogFile(uint32_t logKey, const BaseString& name);
    int DeleteLogFile(uint32_t logKey);
    // ownTransaction false: the caller runs the deletes inside its own transaction.
    int DeleteVehicleLogFiles(uint32_t vehicleKey, bool ownTransaction);

private:
    // Column names come only from the per-column operations above.
    int GetVehicleString(uint32_t vehicleKey, const char* column, BaseString& value);
    int GetVehicleUint32(uint32_t vehicleKey, const char* column, uint32_t& value);
    int GetVehicleUint64(uint32_t vehicleKey, const char* column, uint64_t& value);
    int SetVehicleString(uint32_t vehicleKey, const char* column, const BaseString& value);
    int SetVehicleUint32(uint32_t vehicleKey, const char* column, uint32_t value);
    int SetVehicleUint64(uint32_t vehicleKey, const char* column, uint64_t value);

    void CloseDatabase();
    int CheckSchema();
    uint32_t ReadMasterValue(const char* sql);
    int LogFileAccess() const;  // 0, 107 or 109
    void RollbackQuietly();
    void DeleteLogFileRows(uint32_t logKey);
    void WriteLogFileData(const char* sql, uint32_t logKey, uint64_t dataSize, const void* data);

    RecursiveLock* lock_;
    PSqlDatabase* db_;
    uint32_t compatibilityLevel_;
    uint32_t databaseRevision_;
};

#endif

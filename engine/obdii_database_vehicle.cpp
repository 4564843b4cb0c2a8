// The selected vehicle's rows: its variables and ECU variants, and its diagnostic systems.
#include "engine/obdii_database.h"

#include "engine/obdii_diagnostic_system.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_translate.h"
#include "engine/obdii_vehicle.h"
#include "storage/obdii_database_rows.h"

namespace {

// Both names are used for the table checks, while the SELECT texts below spell them out again, so
// a renamed table has to be changed in both places.
const char kVehicleTable[] = "_VEHICLE_MASTER_LIST_";
const char kSystemTable[] = "_DIAGNOSTIC_SYSTEM_MASTER_LIST_";

void LogVehicle(const char* what, const ObdiiVehicle& vehicle) {
    ObdiiLog(3, "%s for Year: %s Make: %s Model: %s Type: %s Obdii_Key: %s VehicleFlags: 0x%08x",
             what, vehicle.GetYear().c_str(), vehicle.GetMake().c_str(), vehicle.GetModel().c_str(),
             vehicle.GetType().c_str(), vehicle.GetObdiiKey().c_str(), vehicle.GetVehicleFlags());
}

}  // namespace

// A vehicle set on the database itself wins over the context's selected one. The result is null
// when neither exists, so the loaders below test it before use.
ObdiiVehicle* ObdiiDatabase::GetVehicle() const {
    if (vehicle_ != nullptr) return vehicle_;
    return context_ != nullptr ? context_->GetVehicle() : nullptr;
}

// Builds the query shared by LoadVehicleInformation and LoadDiagnosticSystems, so both read the
// same rows. For a vehicle with key K1 and the generic flag, the condition becomes (OBDII_KEY =
// 'K1' OR OBDII_KEY = '<generic key>'); without the flag, just the first term remains. Keys pass
// through QuoteSqlText because they are placed inside quoted SQL literals.
BaseString ObdiiDatabase::BuildVehicleQuery() {
    ObdiiVehicle* vehicle = GetVehicle();
    BaseString terms;
    if (vehicle != nullptr) {
        terms = BaseString::Formatted("OBDII_KEY = '%s'",
                                      QuoteSqlText(vehicle->GetObdiiKey().c_str()).c_str());
        // The generic row is added to the vehicle's own row and does not replace it, so the
        // loaders must cope with more than one result row.
        if (vehicle->GetVehicleFlags() & kVehicleFlagGeneric) {
            terms.AppendText(" OR ");
            terms.AppendString(
                BaseString::Formatted("OBDII_KEY = '%s'", QuoteSqlText(kGenericObdiiKey).c_str()));
        }
    } else {
        terms = "OBDII_KEY = ''";
    }
    return BaseString::Formatted("SELECT * FROM _VEHICLE_MASTER_LIST_ WHERE (%s);", terms.c_str());
}

// Adds the variables and ECU variants of all matching rows to the vehicle. A missing table or a
// query that cannot be run counts as "nothing to load" and gives true; false means no vehicle, a
// malformed variable string or an SQL exception while reading. What was added before a failure
// stays on the vehicle.
bool ObdiiDatabase::LoadVehicleInformation() {
    ObdiiVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) return false;
    if (!TableExists(kVehicleTable)) return true;
    LogVehicle("Loading vehicle information", *vehicle);
    PSqlResultSet rows;
    if (!ExecuteQuery(BuildVehicleQuery().c_str(), &rows)) return true;
    try {
        while (ObdiiNextRow(rows)) {
            const BaseString vars = rows.GetString(BaseString("VEHICLE_VARS"));
            ObdiiLog(3, "Vehicle variables are: %s", vars.c_str());
            // A malformed variable string ends the whole load, so the ECU variants of this row and
            // any further rows are not read.
            if (!ParseVehicleVars(vars.c_str())) return false;
            BaseString variants;
            // The column is read in its own try block because a database may lack it. Without the
            // inner handler the outer one would turn the missing column into a failed load.
            try {
                variants = rows.GetString(BaseString("ECU_VARIANT"));
            } catch (const PSqlException& e) {
                ObdiiLog(3,
                         "ObdiiDatabase::LoadVehicleInformation(): Unhandled SQL Exception (while "
                         "trying to load ECU variant list): %s\n",
                         e.GetText().c_str());
                ObdiiLog(3, "This database doesn't seem to have an ECU_VARIANT column. Selecting "
                            "vehicle anyways with no ECU variants!\n");
                // The variables of this row are already stored at this point; just its variants
                // are skipped, and the next row is still read.
                continue;
            }
            ObdiiLog(3, "Vehicle ECU variants are: %s", variants.c_str());
            ParseEcuVariants(variants.c_str());
        }
    } catch (const PSqlException& e) {
        ObdiiLog(3, "ObdiiDatabase::LoadVehicleInformation(): Unhandled SQL Exception: %s\n",
                 e.GetText().c_str());
        return false;
    }
    return true;
}

// Splits "name=value" items at '|' and adds them one at a time. "A=1|B=2=3" gives A with "1" and B
// with "2=3", since an item is cut at its first '='. Null or empty text adds nothing and succeeds.
bool ObdiiDatabase::ParseVehicleVars(const char* text) {
    ObdiiVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) return false;
    const BaseString all(text ? text : "");
    BaseString rest = all;
    while (!rest.IsEmpty()) {
        BaseString item;
        const int32_t bar = rest.FindChar('|');
        if (bar < 0) {
            item = rest;
            rest.Clear();
        } else {
            item = rest.Left(bar);
            // Everything after the bar is kept for the next pass. A bar at the very end leaves an
            // empty rest, which ends the loop without an error, whereas "A=1||B=2" produces an
            // empty item and is rejected below.
            rest = rest.Mid(bar + 1, rest.Length() - bar - 1);
        }
        const int32_t equals = item.FindChar('=');
        const BaseString name = equals < 0 ? item : item.Left(equals);
        const BaseString value =
            equals < 0 ? BaseString() : item.Mid(equals + 1, item.Length() - equals - 1);
        // Both halves are required, so "A", "A=" and "=1" all fail. Items before the bad one have
        // already been added and are not taken back.
        if (name.IsEmpty() || value.IsEmpty()) {
            ObdiiLog(3, "ObdiiDatabase::ParseVehicleVars(): Invalid vehicle variable string: %s\n",
                     all.c_str());
            ObdiiLog(1, "%s",
                     ObdiiTranslateText(
                         "ERROR: Invalid vehicle variable string for selected vehicle!\n"));
            ObdiiLog(1, "%s",
                     ObdiiTranslateText("ERROR: SOME FUNCTIONALITY MAY NOT WORK CORRECTLY, PLEASE "
                                        "NOTIFY TECHNICAL SUPPORT!\n"));
            return false;
        }
        vehicle->AddVehicleVariable(name.c_str(), value.c_str());
    }
    return true;
}

// Adds the comma-separated variants to the vehicle. It answers true even without a vehicle, and
// the caller above does not look at the result.
bool ObdiiDatabase::ParseEcuVariants(const char* text) {
    ObdiiVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) return true;
    const StringArray items = SplitList(BaseString(text ? text : ""), ',');
    for (uint32_t i = 0; i < items.Count(); ++i) {
        // Empty entries are skipped, so "V1,,V2" adds two variants.
        if (!items.Item(i)->IsEmpty()) vehicle->AddEcuVariant(items.Item(i)->c_str());
    }
    return true;
}

// Follows the ids in the DIAGNOSTIC_SYSTEMS column of the vehicle's rows and loads one system per
// id. Either table missing, or the vehicle query not running, gives true with no systems added.
bool ObdiiDatabase::LoadDiagnosticSystems() {
    ObdiiVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) return false;
    if (!TableExists(kVehicleTable) || !TableExists(kSystemTable)) return true;
    LogVehicle("Loading diagnostic systems", *vehicle);
    PSqlResultSet rows;
    if (!ExecuteQuery(BuildVehicleQuery().c_str(), &rows)) return true;
    try {
        while (ObdiiNextRow(rows)) {
            const StringArray ids = GetColumnList(rows, "DIAGNOSTIC_SYSTEMS", ',');
            for (uint32_t i = 0; i < ids.Count(); ++i) {
                // One failed id stops the load; systems added for earlier ids remain on the
                // vehicle.
                if (!LoadDiagnosticSystem(ids.Item(i)->c_str())) return false;
            }
        }
    } catch (const PSqlException& e) {
        ObdiiLog(3, "ObdiiDatabase::LoadDiagnosticSystems(): Unhandled SQL Exception: %s\n",
                 e.GetText().c_str());
        return false;
    }
    return true;
}

// Builds a new system from the current row, without moving to another one. The caller receives the
// raw pointer and has to pass it on or delete it.
ObdiiDiagnosticSystem* ObdiiDatabase::ReadDiagnosticSystemRow(const PSqlResultSet& row) {
    ObdiiDiagnosticSystem* system = new ObdiiDiagnosticSystem(this);
    try {
        system->SetSystemId(row.GetString(BaseString("SYSTEM_ID")).c_str());
        system->SetComment(row.GetString(BaseString("COMMENT")).c_str());
        system->SetSystemName(GetTableTranslatedColumnString(row, "SYSTEM_NAME").c_str());
        system->SetManufacturerName(row.GetString(BaseString("MANUFACTURER_NAME")).c_str());
        system->SetPriority(static_cast<uint32_t>(row.GetInt(BaseString("SYSTEM_PRIORITY"), 0)));
        system->SetTargetAddressText(row.GetString(BaseString("TARGET_ADDRESS")).c_str());
        system->SetResponseAddressText(row.GetString(BaseString("RESPONSE_ADDRESS")).c_str());
        system->SetProtocolName(row.GetString(BaseString("PROTOCOL")).c_str());
        system->SetMessageFilters(GetColumnList(row, "FILTERS", '|'));
        system->SetModuleNameTables(GetColumnList(row, "MODULE_NAMES", ','));
        system->SetScanModes(GetColumnList(row, "SCAN_MODES", ','));
        system->SetParameterTables(GetColumnList(row, "PARAMETERS", ','));
        system->SetTroubleCodeTables(GetColumnList(row, "DTC_DESCRIPTIONS", ','));
        system->SetReadDtcModes(GetColumnList(row, "READ_DTC_MODES", ','));
        system->SetPendingDtcModes(GetColumnList(row, "PENDING_DTC_MODES", ','));
        system->SetClearDtcModes(GetColumnList(row, "CLEAR_DTC_MODES", ','));
        system->SetEcuInfoModes(GetColumnList(row, "ECU_INFO_MODES", ','));
        system->SetEcuPingMode(row.GetString(BaseString("ECU_PING")).c_str());
        system->SetDiagnosticSession(row.GetString(BaseString("DIAGNOSTIC_SESSION")).c_str());
    } catch (...) {
        // Reading a column can throw, for example when it does not exist. The half-filled system
        // is deleted here because no caller has its pointer yet, and the exception goes on to the
        // handler in LoadDiagnosticSystem.
        delete system;
        throw;
    }
    return system;
}

// Looks up one id and adds its system to the vehicle. Here a query that cannot be run is a
// failure, unlike in the two loaders above.
bool ObdiiDatabase::LoadDiagnosticSystem(const char* systemId) {
    ObdiiVehicle* vehicle = GetVehicle();
    if (vehicle == nullptr) return false;
    const BaseString query = BaseString::Formatted(
        "SELECT * FROM _DIAGNOSTIC_SYSTEM_MASTER_LIST_ WHERE SYSTEM_ID = '%s';",
        QuoteSqlText(systemId).c_str());
    PSqlResultSet rows;
    if (!ExecuteQuery(query.c_str(), &rows)) return false;
    try {
        // An id without a row in the system table is passed over silently, so the vehicle's
        // remaining ids are still loaded.
        if (!ObdiiNextRow(rows)) return true;
        ObdiiDiagnosticSystem* system = ReadDiagnosticSystemRow(rows);
        system->LogSummary();
        vehicle->AddDiagnosticSystem(system);
        // A second row means the id is ambiguous. The check comes after the first row was added,
        // so that system stays on the vehicle although the result is false.
        if (ObdiiNextRow(rows)) {
            ObdiiLog(1, "ERROR: DIAGNOSTIC SYSTEM '%s' IS NOT UNIQUE! PLEASE NOTIFY TECH SUPPORT!",
                     systemId ? systemId : "");
            return false;
        }
    } catch (const PSqlException& e) {
        ObdiiLog(3, "ObdiiDatabase::LoadDiagnosticSystem(): Unhandled SQL Exception: %s\n",
                 e.GetText().c_str());
        return false;
    }
    return true;
}

// The parts of a diagnostic system that read its definition database and write the module-
// information document.
#include "engine/obdii_diagnostic_system.h"

#include "engine/core/obdii_log.h"
#include "engine/core/obdii_translate.h"
#include "engine/obdii_vehicle_info.h"
#include "engine/obdii_database.h"

// The lone "@" entry wins over the database, but just for the addresses this system itself uses:
// "@ABS" gives "ABS". With two or more entries this branch is skipped. The name is also written
// when the result is false, as the translated fallback text, so it can be shown without a check.
bool ObdiiDiagnosticSystem::GetModuleName(uint32_t ecuAddress, BaseString* name) const {
    if ((ecuAddress == GetTargetAddress() || ecuAddress == GetResponseAddress()) &&
        moduleNameTables_.Count() == 1 && moduleNameTables_.Item(0)->StartsWithChar('@')) {
        const BaseString& entry = *moduleNameTables_.Item(0);
        name->AssignString(entry.Mid(1, entry.Length() - 1));
        return true;
    }
    if (database_ != nullptr && database_->FindModuleName(ecuAddress, moduleNameTables_, name))
        return true;
    name->AssignText(ObdiiTranslateText("Unknown Module"));
    return false;
}

// Table order is precedence: the search stops at the first hit, so reordering the tables can
// change the text a code gets. Without a database neither output is touched.
bool ObdiiDiagnosticSystem::GetTroubleCodeDescription(const char* code, BaseString* description,
                                                      BaseString* manufacturer) const {
    if (database_ == nullptr) return false;
    for (uint32_t i = 0; i < troubleCodeTables_.Count(); ++i) {
        if (database_->LookupTroubleCode(code, troubleCodeTables_.Item(i)->c_str(), description,
                                         manufacturer))
            return true;
    }
    return false;
}

ObdiiResultCode ObdiiDiagnosticSystem::ReadEcuInformation() {
    if (!IsUsable()) return kObdiiInvalidDiagnosticSystem;
    ObdiiLog(3, "DIAGSYS: Detecting ECU information on diagnostic system '%s'.", systemId_.c_str());
    for (uint32_t i = 0; i < ecuInfoModes_.Count(); ++i) {
        const BaseString& mode = *ecuInfoModes_.Item(i);
        // Each mode entry gets a new reader, and the outcome of its read is not checked, so
        // success means that the listed modes were known, not that a module answered.
        ObdiiVehicleInfo info(context_);
        if (mode.CompareNoCase("OBDII") == 0) {
            info.ReadAllVehicleInformation(this);
        } else if (mode.CompareNoCase("PING") == 0) {
            info.ReadPingEcuInfo(this);
        } else {
            ObdiiLog(1,
                     "ERROR: Diagnostic system '%s' contains unknown ECU info mode '%s'. PLEASE "
                     "NOTIFY TECH SUPPORT!",
                     systemId_.c_str(), mode.c_str());
            return kObdiiInvalidDiagnosticSystem;
        }
    }
    return kObdiiSuccess;
}

// The facade's set-up, databases, vehicle selection, connection and engine step. The request
// methods are in obdii_internal_api_requests.cpp.
#include "engine/obdii_internal_api.h"

#include <algorithm>
#include <new>

#include "adaptors/interface_base.h"
#include "adaptors/t16_driver.h"
#include "adaptors/interface_null.h"
#include "adaptors/ports/data_port.h"
#include "base/clock.h"
#include "engine/obdii_diagnostic_system.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_options.h"
#include "engine/obdii_parameter_set.h"
#include "engine/obdii_scan_mode.h"
#include "engine/obdii_vehicle.h"
#include "engine/obdii_database.h"

namespace {

// Mask of the state bits a notification speaks for; a bit in the mask but not in the state is
// reported as off. Closing uses it with state 0, which also ends a reconnect display.
const uint32_t kChangedAll = ObdiiEventCallbacks::kAdaptorPresent |
                             ObdiiEventCallbacks::kVehicleConnected |
                             ObdiiEventCallbacks::kReconnecting;
// Opening reports only these two bits and leaves the reconnecting bit out of the mask.
const uint32_t kChangedLink =
    ObdiiEventCallbacks::kAdaptorPresent | ObdiiEventCallbacks::kVehicleConnected;

// Callers may pass null for a text they do not have; from here on it counts as an empty one.
const char* TextOf(const char* text) { return text ? text : ""; }

}  // namespace

ObdiiInternalAPI::ObdiiInternalAPI() : context_(new ObdiiLibraryContext) {}

ObdiiInternalAPI::~ObdiiInternalAPI() {
    // The shell disconnects before it quits; a driver still connected is closed all the same,
    // so that its port does not stay open. The context only keeps the interface.
    context_->SetScanMode(nullptr);
    // The context lets go of the interface before it is closed and deleted, so nothing reached
    // through the context can use a dying driver. Unlike CloseConnection, this path tells neither
    // the plugins nor the callbacks.
    if (ObdiiInterface* interface = context_->GetInterface()) {
        context_->SetInterface(nullptr);
        interface->CloseConnection();
        delete interface;
    }
    DeleteAuxInputs();
    context_->SetDataImport(nullptr);
    Uninitialize();
    // Last, because every step above still works through the context.
    delete context_;
}

// ---- Helpers ----

bool ObdiiInternalAPI::HasVehicle() const {
    // A vehicle object can exist with nothing selected in it, so both conditions are tested.
    const ObdiiVehicle* vehicle = context_->GetVehicle();
    return vehicle != nullptr && vehicle->IsSelected();
}

// Zero without a vehicle, so loops bounded by this count do not run, and their bodies use
// GetSystem's result without a null check.
uint32_t ObdiiInternalAPI::GetSystemCount() const {
    const ObdiiVehicle* vehicle = context_->GetVehicle();
    return vehicle ? vehicle->GetDiagnosticSystemCount() : 0;
}

ObdiiDiagnosticSystem* ObdiiInternalAPI::GetSystem(uint32_t index) const {
    const ObdiiVehicle* vehicle = context_->GetVehicle();
    return vehicle ? vehicle->GetDiagnosticSystem(index) : nullptr;
}

// ---- Set-up and databases ----

ObdiiResultCode ObdiiInternalAPI::Initialize(const char* language) {
    context_->SetLanguage(language);
    // Whatever the reason for the failure, the caller sees one code. The language has been stored
    // by then.
    if (context_->CreateScriptRuntimes() != kObdiiSuccess) return kObdiiScriptEngineInitFailed;
    return kObdiiSuccess;
}

// Releases the databases only; an open interface and the script runtimes stay. With no database
// loaded it does nothing, so the destructor can call it after an earlier explicit call.
ObdiiResultCode ObdiiInternalAPI::Uninitialize() { return UnloadDatabases(); }

ObdiiResultCode ObdiiInternalAPI::SetCallback(uint32_t slot,
                                              ObdiiEventCallbacks::Function function) {
    return context_->GetEventCallbacks()->SetCallback(slot, function);
}

ObdiiResultCode ObdiiInternalAPI::SetOption(uint32_t id, double value) {
    return context_->GetOptions()->SetOptionValue(id, value);
}

ObdiiResultCode ObdiiInternalAPI::LoadDatabase(const char* path, const char* password) {
    // The nothrow form turns a failed allocation of the reader into a result code instead of an
    // exception.
    ObdiiDatabase* database = new (std::nothrow) ObdiiDatabase(context_);
    if (!database) return kObdiiDatabaseCreateError;
    // The reader is opened before it joins the list, so a file that fails to open never appears
    // among the databases that the other methods walk.
    if (!database->Open(TextOf(path), TextOf(password))) {
        delete database;
        return kObdiiDatabaseOpenError;
    }
    // From here the context's list holds the reader, until UnloadDatabases takes it out and
    // deletes it.
    context_->AddDatabase(database);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInternalAPI::UnloadDatabases() {
    // The vehicle's systems keep pointers to the databases that loaded them.
    if (context_->GetDatabaseCount() != 0 && context_->GetVehicle() != nullptr) {
        // The current system is one of the vehicle's, so the context drops its pointer before the
        // vehicle is cleared. An open interface is not closed here.
        context_->SetDiagnosticSystem(nullptr);
        context_->GetVehicle()->Clear();
    }
    while (context_->GetDatabaseCount() != 0) delete context_->RemoveDatabase(0);
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInternalAPI::GetVehicleSelectionLists(const char* year, const char* make,
                                                           const char* model, const char* type,
                                                           StringArray* years, StringArray* makes,
                                                           StringArray* models,
                                                           StringArray* types) {
    // The order years, makes, models, types must match the output arguments of the database call
    // below, which are passed by index.
    StringArray* lists[] = {years, makes, models, types};
    for (StringArray* list : lists) {
        // Cleared once, before the loop over the databases, so that the results of several files
        // add up while those of an earlier call vanish.
        if (list) list->Clear();
    }
    StringArray scratch[4];
    for (int i = 0; i < 4; ++i) {
        if (!lists[i]) lists[i] = &scratch[i];
    }
    for (uint32_t i = 0; i < context_->GetDatabaseCount(); ++i) {
        context_->GetDatabase(i)->GetVehicleSelectionLists(TextOf(year), TextOf(make),
                                                           TextOf(model), TextOf(type), lists[0],
                                                           lists[1], lists[2], lists[3]);
    }
    for (StringArray* list : lists) {
        // Done after all databases have been read, because two files may both list the same make.
        // Only exact duplicates go: "Ford" and "FORD" would both stay.
        list->RemoveDuplicates(true);
        list->Sort(true, false);
    }
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInternalAPI::FindVehicleKey(const char* year, const char* make,
                                                 const char* model, const char* type,
                                                 BaseString* key) {
    // Lets a caller pass null to ask only whether the vehicle exists.
    BaseString scratch;
    if (!key) key = &scratch;
    // The reader answers 53 both for a query that fails and for a file without the vehicle,
    // so the search goes on to the file that has it.
    for (uint32_t i = 0; i < context_->GetDatabaseCount(); ++i) {
        // The first database that answers 0 ends the search, so load order decides when two files
        // know the same vehicle.
        if (context_->GetDatabase(i)->GetObdiiKeyForVehicle(
                TextOf(year), TextOf(make), TextOf(model), TextOf(type), key) == kObdiiSuccess)
            return kObdiiSuccess;
    }
    return kObdiiNotFound;
}

// Changes the vehicle under a connection that may be open. The current diagnostic system is
// remembered by id, dropped, and looked up again among the newly loaded systems; if it is found
// the connection stays up, otherwise it is closed.
ObdiiResultCode ObdiiInternalAPI::SelectVehicle(const char* year, const char* make,
                                                const char* model, const char* type,
                                                const char* obdiiKey, uint32_t flags) {
    ObdiiVehicle* vehicle = context_->GetVehicle();
    BaseString previousSystem;
    bool hadSystem = false;
    if (ObdiiDiagnosticSystem* current = context_->GetDiagnosticSystem()) {
        // The id is kept as text because the system object may not outlive the change of vehicle.
        previousSystem = current->GetSystemId();
        hadSystem = true;
        context_->SetDiagnosticSystem(nullptr);
    }
    ObdiiResultCode result = vehicle->SetVehicle(TextOf(year), TextOf(make), TextOf(model),
                                                 TextOf(type), TextOf(obdiiKey), flags);
    if (result == kObdiiSuccess) {
        for (uint32_t i = 0; i < context_->GetDatabaseCount(); ++i) {
            ObdiiDatabase* database = context_->GetDatabase(i);
            // A failure does not stop the loop, and the last one wins: 310 from the first database
            // and 312 from the second give 312. A later success does not clear an earlier failure.
            if (!database->LoadDiagnosticSystems()) result = kObdiiDiagnosticSystemsLoadError;
            if (!database->LoadVehicleInformation()) result = kObdiiVehicleSettingsLoadError;
        }
    }
    if (hadSystem) {
        // Looked up even when loading failed, since some databases may still have supplied the
        // system.
        if (ObdiiDiagnosticSystem* again = vehicle->FindDiagnosticSystem(previousSystem.c_str())) {
            context_->SetDiagnosticSystem(again);
        } else {
            ObdiiLog(1, "Warning: You have changed the vehicle selection to an incompatible "
                        "vehicle.");
            ObdiiLog(1, "Warning: You will have to reconnect to the vehicle now.");
            // The caller still gets the selection's own result; the lost connection shows only
            // through the log and the state callback.
            if (context_->GetInterface()) CloseConnection();
        }
    }
    return result;
}

ObdiiResultCode ObdiiInternalAPI::GetDiagnosticSystemList(StringArray* ids, StringArray* names) {
    // Emptied before the vehicle check, so a call that answers 70 leaves no stale entries.
    if (ids) ids->Clear();
    if (names) names->Clear();
    if (!HasVehicle()) return kObdiiNoVehicleSelected;
    for (uint32_t i = 0; i < GetSystemCount(); ++i) {
        const ObdiiDiagnosticSystem* system = GetSystem(i);
        // Ids and names are added in step, so the same index in both lists means the same system.
        if (ids) ids->Add(system->GetSystemId());
        if (names) names->Add(system->GetSystemName());
    }
    return kObdiiSuccess;
}

// ---- Connection ----

ObdiiResultCode ObdiiInternalAPI::DetectT16(const char* portName, uint32_t destination) {
    // This driver is never set as the context's interface, so a connection already open stays the
    // current one.
    ObdiiInterface* driver = nullptr;
    const ObdiiResultCode created =
        CreateObdiiInterface(BaseString("T16"), BaseString("T16"),
                             BaseString(portName != nullptr ? portName : ""), context_, &driver);
    if (created != kObdiiSuccess) return created;
    if (driver == nullptr) return kObdiiInvalidInterfaceType;
    // The factory returns the base type, while the detection exists only on the T16 driver; a
    // driver of another type answers as an invalid interface type.
    ObdiiInterfaceT16* t16 = dynamic_cast<ObdiiInterfaceT16*>(driver);
    const ObdiiResultCode result =
        t16 != nullptr ? t16->DetectT16(destination) : kObdiiInvalidInterfaceType;
    delete driver;
    return result;
}

// Runs in three stages: check the request, bring the link up, then announce it and start the
// sessions. Only a failure while bringing the link up goes through the common clean-up; earlier
// ones return directly.
ObdiiResultCode ObdiiInternalAPI::OpenConnection(const ObdiiConnectionInfo& connection) {
    ObdiiEventCallbacks* callbacks = context_->GetEventCallbacks();
    // The null interface keeps this state, since no vehicle answers behind it; only a successful
    // ping raises it to connected.
    uint32_t state = kStateAdaptorOnly;
    if (connection.InterfaceType.CompareNoCase("DUMMY") == 0) {
        // A connection left open is not leaked under the new one.
        if (context_->GetInterface()) CloseConnection();
        ObdiiInterface* null = new ObdiiInterfaceNull;
        null->SetContext(context_);
        context_->SetInterface(null);
        context_->SetDiagnosticSystem(nullptr);
    } else {
        // The vehicle and the system are checked before the old connection is closed, so a request
        // refused for either reason leaves that connection running. A driver that cannot be made
        // is found out later, when the old link is already gone.
        if (!HasVehicle()) return kObdiiNoVehicleSelected;
        ObdiiDiagnosticSystem* system =
            context_->GetVehicle()->FindDiagnosticSystem(connection.DiagnosticSystemId.c_str());
        if (!system) return kObdiiInvalidDiagnosticSystem;
        if (context_->GetInterface()) CloseConnection();

        ObdiiInterface* driver = nullptr;
        if (connection.PortName.CompareNoCase("AUTO") == 0) {
            driver = CreateObdiiInterfaceAutoPort(connection.InterfaceType,
                                                  connection.InterfaceName, context_);
            if (!driver) return kObdiiInvalidInterfaceType;
        } else {
            const ObdiiResultCode created =
                CreateObdiiInterface(connection.InterfaceType, connection.InterfaceName,
                                     connection.PortName, context_, &driver);
            if (created != kObdiiSuccess) return created;
            if (!driver) return kObdiiInvalidInterfaceType;
        }

        ObdiiResultCode result = driver->OpenConnection(system->GetProtocolCode());
        if (result == kObdiiSuccess) {
            // The context receives the driver only once its port and protocol are open, and
            // together with the matching system, before filters and ping run.
            context_->SetInterface(driver);
            context_->SetDiagnosticSystem(system);
            result = system->ApplyMessageFilters();
            if (result == kObdiiSuccess) {
                for (uint32_t i = 0; i < GetSystemCount(); ++i) {
                    ObdiiDiagnosticSystem* other = GetSystem(i);
                    // Only the chosen system's filters decide whether the connection succeeds; the
                    // results for the other systems are ignored.
                    if (other != system) other->ApplyMessageFilters();
                }
                // An open port does not prove that a vehicle is there, so the chosen system must
                // also answer a ping.
                result = system->PingEcu(nullptr);
            }
            if (result == kObdiiSuccess) state = kStateConnected;
        }
        if (result != kObdiiSuccess) {
            // Both pointers are cleared before the driver is deleted. When the driver itself
            // failed to open they were not yet set, and clearing them changes nothing.
            context_->SetInterface(nullptr);
            context_->SetDiagnosticSystem(nullptr);
            delete driver;
            callbacks->NotifyConnectionState(kChangedLink, 0);
            return result;
        }
    }
    callbacks->NotifyConnectionState(kChangedLink, state);
    // Runs for every system of the vehicle, not just the connected one, and the results do not
    // affect the answer.
    for (uint32_t i = 0; i < GetSystemCount(); ++i) GetSystem(i)->InitializeDiagnosticSession();
    CallPlugins(ObdiiPluginHost::kOpenConnection, kObdiiSuccess);
    return kObdiiSuccess;
}

// Also called by OpenConnection, SelectVehicle and the lost-link path. It may be called without an
// interface: the auxiliary inputs are still deleted, and the plugins and the callback still told.
ObdiiResultCode ObdiiInternalAPI::CloseConnection() {
    if (ObdiiInterface* interface = context_->GetInterface()) {
        // Closed while the context still holds it, then detached, then deleted.
        interface->CloseConnection();
        context_->SetInterface(nullptr);
        delete interface;
    }
    context_->SetInterface(nullptr);
    context_->SetDiagnosticSystem(nullptr);
    DeleteAuxInputs();
    CallPlugins(ObdiiPluginHost::kCloseConnection, kObdiiSuccess);
    // Sent last, so that whoever reacts to it finds the connection already taken down.
    context_->GetEventCallbacks()->NotifyConnectionState(kChangedAll, 0);
    return kObdiiSuccess;
}

// Means that an interface exists, not that a vehicle answers: it is also true for the null
// interface and while a lost link waits for its next try.
bool ObdiiInternalAPI::IsConnected() const { return context_->GetInterface() != nullptr; }

void ObdiiInternalAPI::EndReconnectWait() {
    ObdiiLibraryContext::LostLink* lost = context_->GetLostLink();
    // Zero lies before any current clock value, so the next step skips the wait and pings. The
    // back-off length is kept, so another failure goes on doubling from there.
    if (lost->lost) lost->nextTryMs = 0;
}

ObdiiProtocolCode ObdiiInternalAPI::GetActiveProtocol() const {
    ObdiiInterface* interface = context_->GetInterface();
    return interface ? interface->GetCurrentProtocol() : kProtocolNone;
}

const BaseString& ObdiiInternalAPI::GetDataPortName(BaseString* name) const {
    // Gives a null caller something to refer to; otherwise the returned reference is the caller's
    // own string.
    static const BaseString kNone;
    if (!name) return kNone;
    name->Clear();
    ObdiiInterface* interface = context_->GetInterface();
    if (interface && interface->GetDataPort())
        name->AssignText(interface->GetDataPort()->GetTraceName());
    return *name;
}

// ---- Engine step ----

ObdiiResultCode ObdiiInternalAPI::ObdiiWorker() {
    bool worked = false;
    if (ObdiiInterface* interface = context_->GetInterface()) {
        // For the keep-alives a nonzero answer counts as work done and does not end the step.
        if (interface->SendIsoKwpKeepAlive() != kObdiiSuccess) worked = true;
        for (uint32_t i = 0; i < GetSystemCount(); ++i) {
            if (GetSystem(i)->KeepAliveDiagnosticSession() != kObdiiSuccess) worked = true;
        }
        ObdiiLibraryContext::LostLink* lost = context_->GetLostLink();
        // Negative or zero means the try is due. With 4 ms left the step sleeps 4 ms, with 800 ms
        // left only the 10 ms slice, and then goes on to the inputs, plugins and scan mode.
        const int64_t untilTry = lost->nextTryMs - MonotonicTimeMs();
        if (lost->lost && untilTry > 0) {
            // Lost, and the next reconnect try is not due yet.
            SleepMs(static_cast<uint32_t>(
                std::min<int64_t>(untilTry, static_cast<int64_t>(kReconnectWaitSliceMs))));
        } else if (interface->PingVehicle() != kObdiiSuccess) {
            worked = true;
            // This may close the connection and delete the interface, so the local pointer must
            // not be used after it.
            HandleLostLink();
        } else if (lost->lost) {
            // The vehicle answers again without a reconnect.
            *lost = ObdiiLibraryContext::LostLink();
            context_->GetEventCallbacks()->NotifyConnectionState(kChangedAll, kStateConnected);
        }
    }
    if (RunAuxInputWorkers()) worked = true;
    if (PluginWorker()) worked = true;
    ObdiiResultCode scan = kObdiiSuccess;
    // Fetched only now, after the link handling and the plugins have run. It is stepped even
    // without an interface or while the link is lost.
    if (ObdiiScanMode* scanMode = context_->GetScanMode()) scan = scanMode->Worker();
    // The error code here only says that something happened in this step; a caller cannot tell a
    // failure from ordinary work by it.
    return scan != kObdiiSuccess || worked ? kObdiiError : kObdiiSuccess;
}

// One reconnect attempt, made by the engine step when the vehicle ping fails. It marks the link
// lost, asks the GUI whether to go on, then either closes, recovers or schedules the next try.
void ObdiiInternalAPI::HandleLostLink() {
    ObdiiInterface* interface = context_->GetInterface();
    ObdiiEventCallbacks* callbacks = context_->GetEventCallbacks();
    ObdiiLibraryContext::LostLink* lost = context_->GetLostLink();
    lost->lost = true;
    // Separates a silent vehicle from an adaptor that is gone, so that the GUI can show which of
    // the two is missing.
    const bool adaptorPresent = interface->PingInterface() == kObdiiSuccess;
    SleepMs(kLostLinkPauseMs);
    ObdiiLog(3,
             "ObdiiInternalAPI::ObdiiWorker() VEHICLE CONNECTION HAS BEEN LOST! RECONNECTING...");
    uint32_t state = ObdiiEventCallbacks::kReconnecting;
    if (adaptorPresent) state |= ObdiiEventCallbacks::kAdaptorPresent;
    // The callback's answer is the user's decision: 0 cancels, anything else goes on to the
    // attempt.
    if (callbacks->NotifyConnectionState(kChangedAll, state) == 0) {
        ObdiiLog(3, "ObdiiInternalAPI::ObdiiWorker() User has cancelled reconnect. Closing "
                    "connection.");
        callbacks->NotifyConnectionState(ObdiiEventCallbacks::kReconnecting, 0);
        CloseConnection();
        // The interface was deleted by CloseConnection, so the attempt below must not run.
        return;
    }
    // Restoring the communication is not enough by itself; the vehicle must also answer a ping.
    // Success resets the lost-link record, so a later loss starts again at the shortest wait.
    if (interface->ReEstablishVehicleCommunications() == kObdiiSuccess &&
        interface->PingVehicle() == kObdiiSuccess) {
        *lost = ObdiiLibraryContext::LostLink();
        callbacks->NotifyConnectionState(kChangedAll, kStateConnected);
        return;
    }
    // A failed attempt reports nothing more: the step after the back-off finds the link still
    // lost and asks again. The waits double from the first to the longest, so that a port that
    // is gone for good is not searched without end.
    lost->delayMs = lost->delayMs == 0 ? kFirstReconnectDelayMs
                                       : std::min(lost->delayMs * 2, kMaxReconnectDelayMs);
    // Counted from the end of the failed attempt, however long that took. The waits run 1000,
    // 2000, 4000, 8000 and 16000 ms, then 30000, because the doubled 32000 is capped.
    lost->nextTryMs = MonotonicTimeMs() + lost->delayMs;
    ObdiiLog(3, "ObdiiInternalAPI::ObdiiWorker() Reconnecting failed. Next try in %u ms.",
             lost->delayMs);
}

const char* ObdiiInternalAPI::GetResultCodeText(ObdiiResultCode code) {
    // The leading scope operator picks the free function; without it this method would call itself
    // without end.
    return ::GetResultCodeText(code);
}

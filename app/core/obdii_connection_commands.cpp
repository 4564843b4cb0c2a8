// The worker's connection and vehicle commands: opening and closing the vehicle connection,
// the T16 address search, the VIN, the vehicle and its parameter set, module and supported-PID
// detection, and PID descriptions and settings between the engine and the PID configuration.
#include <memory>

#include <wx/intl.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_messages.h"
#include "app/core/obdii_worker.h"
#include "app/core/status_scope.h"
#include "engine/obdii_internal_api.h"
#include "session/core/pid_configuration.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"
#include "storage/vehicle_info_xml.h"

namespace {

// Runs vehicle commands against the engine and carries their outcome to the rest of the program in
// two ways: shared session values, touched here under ObdiiScopedLock, and events posted to the
// main frame. SelectVehicle fills the session's diagnostic system lists, and
// OpenObdiiConnectionWorker later checks the requested id against them, so a vehicle is normally
// selected before a connection is opened. Detection commands take the XML text known so far,
// extend it and post the new text back. SetPidOptions stores the choices that ApplyPidInfoXml can
// later replay into the engine.
BaseString ConnectionToBase(const wxString& text) { return BaseString(text.utf8_str()); }
// The inverse of ConnectionToBase: both directions go through UTF-8, so text with non-ASCII
// characters survives the round trip.
wxString ConnectionFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }
// wxGetTranslation returns the text itself when no translation is found, so the result can be
// shown either way.
wxString ConnectionTr(const char* text) { return wxGetTranslation(text); }

// Ignores case, because the fallback below is spelled "None" while the comparison uses "NONE".
bool IsNone(const wxString& value) { return value.CmpNoCase("NONE") == 0; }

// The connection values of a closed connection; the aux input's only when asked.
void ResetConnectionValues(ObdiiSession& session, bool auxInput) {
    // The caller must hold ObdiiLock, since these fields are read and written together as one
    // state.
    session.Connected = false;
    session.DummyConnection = false;
    session.ConnectedPortName = ConnectionToBase(ConnectionTr("N/A"));
    session.ProtocolCode = 0;
    session.DiagnosticSystemId.Clear();
    session.DiagnosticSystemName.Clear();
    // A failed open passes false and leaves the aux fields as they were; CloseConnection passes
    // true.
    if (auxInput) {
        session.AuxInputConnected = false;
        session.AuxInputPort = ConnectionToBase(ConnectionTr("N/A"));
    }
}

// The auxiliary input types whose PIDs every parameter set gets, in order.
const char* const kAuxInputTypes[] = {"LM-1", "AEM", "TechEdge", "RAVKO", "Zeitronix"};

}  // namespace

// Resolves the system id, opens the engine's connection, records the outcome in the session, posts
// it, and then reads the VIN and opens the aux input. Without an engine it returns before anything
// is posted.
void OpenObdiiConnectionWorker(const BaseString& diagnosticSystemId, bool dummyConnection) {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    if (engine == nullptr) return;
    // Comes before the open, so that the connection is made with the current settings.
    ApplyObdiiSettings();
    StatusScope status(ConnectionTr("Opening OBD-II Connection..."), false);

    // A local copy, because an unknown id is replaced below and the replacement is used for the
    // connection and the session alike.
    BaseString id = diagnosticSystemId;
    {
        // Held for the whole lookup: `ids` is a reference into the session, and SelectVehicle
        // clears and refills that list under the same lock.
        ObdiiScopedLock lock;
        const StringArray& ids = GetObdiiSession().DiagnosticSystemIds;
        uint32_t index = 0;
        if (!ids.Find(id, &index, true)) {
            PrintErrorMessage(ConnectionTr("ERROR: Unknown diagnostic system: %s\n"),
                              ConnectionFromBase(id));
            const BaseString generic("OBDII_GENERIC");
            // The generic id wins when it is listed or when the list is empty; otherwise the first
            // listed system is taken. With the list "A", "B" and a request for "X", the connection
            // uses "A". The count is tested first, so Item(0) is reached only with a non-empty
            // list.
            if (ids.Count() == 0 || ids.Find(generic, &index, true)) {
                id = generic;
            } else {
                id = *ids.Item(0);
            }
            PrintErrorMessage(ConnectionTr("ERROR: Using this diagnostic system instead: %s\n"),
                              ConnectionFromBase(id));
        }
    }

    GlobalSettings* settings = GetGlobalSettings();
    // Without settings the port falls back to "AUTO" and both aux values to "None", which skips
    // the aux input of a normal connection and refuses a dummy one.
    const wxString port = settings != nullptr ? settings->GetObdiiInterfacePort() : "AUTO";
    const wxString key = settings != nullptr ? settings->GetObdiiInterfaceType() : "";
    const wxString auxPort = settings != nullptr ? settings->GetAuxInput1Port() : "None";
    const wxString auxType = settings != nullptr ? settings->GetAuxInput1Type() : "None";
    wxString interfaceType = GetEditionInterfaceType(key);
    const wxString interfaceName = GetEditionInterfaceDisplayName(key);
    if (dummyConnection) {
        PrintDebugMessage("Opening DUMMY connection!");
        // Replaces just the type given to the engine; the display name still comes from the
        // configured interface.
        interfaceType = "DUMMY";
    }
    PrintDebugMessage(
        "OpenObdiiConnectionWorker() InterfaceType = %s InterfacePort = %s DiagnosticSystemId = "
        "%s AuxInput1Port = %s AuxInput1Type = %s\n",
        interfaceType, port, ConnectionFromBase(id), auxPort, auxType);

    ObdiiResultCode result;
    // A dummy connection needs both aux values. The refusal sets a result code instead of
    // returning, so that it takes the same path as an engine failure: message, session reset and
    // result event.
    if (dummyConnection && (IsNone(auxPort) || IsNone(auxType))) {
        PrintErrorMessage(ConnectionTr("You must select both an aux input port and type!\n"));
        result = kObdiiUnknownAuxInputType;
    } else {
        // Outside ObdiiLock: a pass-through connection may wait for the user's device choice.
        ObdiiConnectionInfo connection;
        connection.InterfaceType = ConnectionToBase(interfaceType);
        connection.InterfaceName = ConnectionToBase(interfaceName);
        connection.PortName = ConnectionToBase(port);
        connection.DiagnosticSystemId = id;
        result = engine->OpenConnection(connection);
    }

    if (result == kObdiiSuccess) {
        PrintInfoMessage(ConnectionTr("OBD-II connection successful!\n"));
        // Taken after the open has returned, so the lock is not held while the engine connects,
        // and kept until all the session values agree with each other.
        ObdiiScopedLock lock;
        ObdiiSession& session = GetObdiiSession();
        session.Connected = true;
        session.DummyConnection = dummyConnection;
        // The port is asked from the engine and not copied from the setting, which may be "AUTO"
        // and name no actual port.
        session.ConnectedPortName = engine->GetDataPortName();
        session.ProtocolCode = engine->GetActiveProtocol();
        session.DiagnosticSystemId = id;
        uint32_t index = 0;
        // Ids and names are parallel lists paired by index, and the names may be the shorter one,
        // hence the second test. The generic id chosen for an empty list is not found here and
        // gets the "Unknown Diagnostic System" name.
        if (session.DiagnosticSystemIds.Find(id, &index, true) &&
            index < session.DiagnosticSystemNames.Count()) {
            session.DiagnosticSystemName = *session.DiagnosticSystemNames.Item(index);
        } else {
            session.DiagnosticSystemName =
                ConnectionToBase(ConnectionTr("Unknown Diagnostic System"));
        }
        PrintDebugMessage("Vehicle protocol type is %s.\n", GetProtocolName());
    } else {
        PrintErrorMessage(ConnectionTr("Failed to open OBD-II connection! Error %u: %s\n"), result,
                          ConnectionFromBase(FormatObdiiError(result)));
        ObdiiScopedLock lock;
        // Clears the values of an earlier connection too, so that a failed open does not leave the
        // session marked as connected.
        ResetConnectionValues(GetObdiiSession(), false);
    }

    // Posted for success and failure alike, after the session was updated and the lock released,
    // so that a handler finds values that match the result.
    PostMainFrameEvent(ConnectionResultEvent(result));
    if (result != kObdiiSuccess) return;

    // Runs after the result event, so the connection result is posted ahead of the VIN event.
    Obd2Thread::ReadVin();
    // One missing aux value is enough to skip the aux input; this is the normal end for a
    // connection without one.
    if (IsNone(auxPort) || IsNone(auxType)) return;
    // The temporary strings live until the call returns, so the engine must not be assumed to have
    // valid pointers after that. A failure here does not take back the success already posted for
    // the main connection.
    const ObdiiResultCode aux =
        engine->OpenAuxInput(ConnectionToBase(auxPort).c_str(), ConnectionToBase(auxType).c_str());
    if (aux != kObdiiSuccess) {
        PrintInfoMessage(ConnectionTr("Failed to connect aux input 1 to %s on %s. Error %u: %s\n"),
                         auxType, auxPort, aux, ConnectionFromBase(FormatObdiiError(aux)));
        // Copied out under the lock and used after the block, because CloseConnection takes the
        // lock itself.
        bool closeDummy;
        {
            ObdiiScopedLock lock;
            ObdiiSession& session = GetObdiiSession();
            session.AuxInputConnected = false;
            session.AuxInputPort = ConnectionToBase(ConnectionTr("N/A"));
            closeDummy = session.DummyConnection;
        }
        // A dummy connection exists only for its aux input.
        if (closeDummy) Obd2Thread::CloseConnection();
    } else {
        PrintInfoMessage(ConnectionTr("Successfully connected aux input 1 to %s on %s.\n"), auxType,
                         auxPort);
        ObdiiScopedLock lock;
        ObdiiSession& session = GetObdiiSession();
        session.AuxInputConnected = true;
        session.AuxInputPort = ConnectionToBase(auxPort);
    }
}

// Works without an engine as well: the session is still reset and the closed event still posted.
void Obd2Thread::CloseConnection() {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    StatusScope status(ConnectionTr("Closing OBD-II Connection..."), false);
    // Logging is stopped while the connection is still open, and before the lock is taken.
    if (IsLoggingActive()) StopLogging();
    // One piece under the lock, so that a reader sees either the open or the closed state.
    ObdiiScopedLock lock;
    if (engine != nullptr) engine->CloseConnection();
    PrintInfoMessage(ConnectionTr("OBD-II Connection Closed."));
    // True resets the aux values too, since this close ends both inputs.
    ResetConnectionValues(GetObdiiSession(), true);
    PostMainFrameEvent(ConnectionClosedEvent());
}

// Tries the destination addresses 0 to 255 in turn and stores the first one that answers in the
// settings.
void Obd2Thread::DetectT16(const BaseString& portName) {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    if (engine == nullptr) return;
    const wxString text = ConnectionTr("Detecting T16...");
    StatusScope status(text, 256, 0, true);
    bool found = false;
    // Declared outside the loop because the address of the hit is needed after it.
    uint32_t address = 0;
    for (; address < 256; ++address) {
        status.SetText(text + "\n" +
                       wxString::Format(ConnectionTr("Scanning destination address %u (0x%02X)"),
                                        address, address));
        // Tested before each probe, so a cancel takes effect between two addresses and not during
        // one. `found` stays false and the stored address is left alone.
        if (status.IsCancelled()) break;
        // Success at 16, for example, breaks out with `address` still 16, shown as 16 (0x10). The
        // break skips the increment, which would otherwise store the next address.
        if (engine->DetectT16(portName.c_str(), address) == kObdiiSuccess) {
            found = true;
            break;
        }
        status.Step();
    }
    if (found) {
        PrintInfoMessage(ConnectionTr("Found T16 destination address: %u (0x%02X)\n"), address,
                         address);
        if (GlobalSettings* settings = GetGlobalSettings()) {
            settings->SetT16DestinationAddress(address);
        }
    } else {
        PrintInfoMessage(ConnectionTr("T16 destination address not found!\n"));
    }
}

void Obd2Thread::ReadVin() {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    StatusScope status(ConnectionTr("Retrieving VIN..."), false);
    BaseString vin;
    if (engine != nullptr && engine->ReadVin(&vin) == kObdiiSuccess) {
        PrintInfoMessage(ConnectionTr("VIN is %s\n"), ConnectionFromBase(vin));
    } else {
        // Drops whatever a failed read may have left, so the event carries either a VIN that was
        // read or an empty one.
        vin.Clear();
    }
    PostMainFrameEvent(VinEvent(vin));
}

// A failing step is reported and noted in `ok`, but the later steps still run, so that the event
// is posted in the end with whatever could be loaded.
void Obd2Thread::SelectVehicle(const BaseString& year, const BaseString& make,
                               const BaseString& model, const BaseString& type,
                               const BaseString& obdiiKey, uint32_t diagnosticType) {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    if (engine == nullptr) return;
    StatusScope status(ConnectionTr("Loading OBD-II Parameter Set..."), false);
    PrintDebugMessage(
        "Selecting vehicle -- Year: %s Make: %s Model: %s Type: %s ObdiiKey: %s DiagnosticType: "
        "0x%08x\n",
        ConnectionFromBase(year), ConnectionFromBase(make), ConnectionFromBase(model),
        ConnectionFromBase(type), ConnectionFromBase(obdiiKey), diagnosticType);
    // Logging ends before the parameter set it works with is replaced.
    if (IsLoggingActive()) StopLogging();

    BaseString key = obdiiKey;
    // The lookup by year, make, model and type runs only when the caller gave no key. If it fails
    // the key is emptied, and the selection below goes on with the four texts alone.
    if (key.IsEmpty() && engine->FindVehicleKey(year.c_str(), make.c_str(), model.c_str(),
                                                type.c_str(), &key) != kObdiiSuccess) {
        key.Clear();
    }

    bool ok = true;
    if (engine->SelectVehicle(year.c_str(), make.c_str(), model.c_str(), type.c_str(), key.c_str(),
                              diagnosticType) != kObdiiSuccess) {
        PrintErrorMessage(ConnectionTr("ERROR: Failed to select vehicle!"));
        ok = false;
    }
    {
        // The engine writes directly into the session's lists, so the lock covers the clearing,
        // the filling and the reading back for the debug lines.
        ObdiiScopedLock lock;
        ObdiiSession& session = GetObdiiSession();
        session.DiagnosticSystemIds.Clear();
        session.DiagnosticSystemNames.Clear();
        if (engine->GetDiagnosticSystemList(&session.DiagnosticSystemIds,
                                            &session.DiagnosticSystemNames) != kObdiiSuccess) {
            PrintErrorMessage(ConnectionTr("ERROR: Failed to get diagnostic system list!"));
            ok = false;
        } else {
            PrintDebugMessage("Diagnostic System List for Selected Vehicle:");
            for (uint32_t i = 0; i < session.DiagnosticSystemIds.Count(); ++i) {
                // A system without a matching name is listed with an empty one instead of reading
                // past the end of the names.
                const BaseString name = i < session.DiagnosticSystemNames.Count()
                                            ? *session.DiagnosticSystemNames.Item(i)
                                            : BaseString();
                PrintDebugMessage("System Id: %s System Name: %s",
                                  ConnectionFromBase(*session.DiagnosticSystemIds.Item(i)),
                                  ConnectionFromBase(name));
            }
        }
    }
    if (engine->LoadParameterSet() != kObdiiSuccess) {
        PrintErrorMessage(ConnectionTr("ERROR: Failed to load PID set!"));
        ok = false;
    }
    // Collected apart from `ok`, so that several failing types give one error message. The loop
    // goes on after a failure, so one type cannot keep the others out.
    bool auxOk = true;
    for (const char* auxType : kAuxInputTypes) {
        if (engine->AddAuxInputParameters(auxType) != kObdiiSuccess) auxOk = false;
    }
    if (!auxOk) {
        PrintErrorMessage(ConnectionTr("ERROR: Failed to load aux input PIDs!"));
        ok = false;
    }
    // Scripts and plug-ins come after the parameter set has been loaded, and before the event
    // tells the main frame that the set is ready.
    ReloadPidScripts();
    ReloadPluginPids();
    PostMainFrameEvent(ParameterSetLoadedEvent(ok, engine->GetTroubleCodeManufacturers()));
}

// Adds the modules found to the XML text passed in and posts the merged document. If the modules
// cannot be read, it returns without an event.
void Obd2Thread::DetectVehicleInfo(const BaseString& moduleInfo) {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    if (engine == nullptr) return;
    StatusScope status(ConnectionTr("Detecting Vehicle Information..."), false);
    VehicleModuleInfoXml document;
    // Text that cannot be parsed counts as no earlier information: the document starts empty.
    if (!document.FromString(moduleInfo)) document.Clear();

    const ObdiiResultCode result = engine->ReadModuleInfo();
    if (result != kObdiiSuccess) {
        PrintErrorMessage(ConnectionTr("Failed to detect vehicle information! Error %u: %s\n"),
                          result, ConnectionFromBase(FormatObdiiError(result)));
        return;
    }
    const uint32_t count = engine->GetModuleCount();
    PrintInfoMessage(ConnectionTr("Detected %u on-board modules.\n"), count);
    PrintDebugMessage(ConnectionTr("Modules found:\n"));
    const uint32_t protocol = GetProtocolCode();
    // The first pass enters every module by address; the second attaches the data items to the
    // same addresses, so the modules are in the document first.
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t address = engine->GetModule(i);
        const BaseString name = engine->GetModuleName(i);
        PrintDebugMessage(ConnectionTr("Module address $%02X - %s\n"), address,
                          ConnectionFromBase(name));
        document.AddEcu(address, name, protocol);
    }
    PrintDebugMessage(ConnectionTr("Module information:\n"));
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t address = engine->GetModule(i);
        const uint32_t items = engine->GetModuleDataCount(address);
        for (uint32_t j = 0; j < items; ++j) {
            uint32_t dataType = 0;
            BaseString name, value;
            // An item that cannot be read is left out, and the module's remaining items are still
            // tried.
            if (engine->GetModuleData(address, j, &dataType, &name, &value) != kObdiiSuccess) {
                continue;
            }
            PrintDebugMessage(ConnectionTr("$%02X: %s - %s (DataType: %u)\n"), address,
                              ConnectionFromBase(name), ConnectionFromBase(value), dataType);
            document.AddEcuDataInfo(address, dataType, name, value);
        }
    }
    PrintInfoMessage(ConnectionTr("Finished detecting vehicle information.\n"));
    // The system is marked as detected only when at least one module answered; otherwise the
    // document keeps its earlier marks.
    if (count > 0) document.AddDetectedSystem(GetDiagnosticSystemId());
    const BaseString text = document.ToString();
    PrintDebugMessage("%s", ConnectionFromBase(text));
    PostMainFrameEvent(VehicleInfoDetectedEvent(text));
}

void Obd2Thread::RequestPidInfoTable() {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    if (engine == nullptr) return;
    const uint32_t count = engine->GetParameterCount();
    // Owned by the handler of the event from here on.
    ObdiiPidInfo* table = count > 0 ? new ObdiiPidInfo[count] : nullptr;
    // With no parameters the loop does not run, so the null table is not touched, and the event
    // carries null with count 0.
    for (uint32_t i = 0; i < count; ++i) engine->GetParameterInfoByIndex(i, &table[i]);
    PostMainFrameEvent(PidInfoTableEvent(table, count));
}

// Writes the settings to two places: the engine, where they take effect, and the PID
// configuration, which keeps them for a later reapply. Either may be absent without stopping the
// other.
void Obd2Thread::SetPidOptions(const ObdiiPidInfo& info) {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    if (engine != nullptr) engine->SetParameterSettings(info);
    if (PidConfiguration* configuration = GetPidConfiguration()) {
        PidOption option;
        // The unique id is the key by which ApplyPidInfoXml finds the parameter again; the
        // configuration gets just the unit system and the priority along with it.
        option.unique_id = info.UniqueId;
        option.unit_system = info.UnitSystem;
        option.priority = info.Priority;
        configuration->SetPidOptions(option);
    }
}

// The two flags are independent. With both set the XML is loaded first, so the user's stored
// options are applied on top of it.
void Obd2Thread::ApplyPidInfoXml(const BaseString& pidInfo, bool load, bool reapply) {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    if (engine == nullptr) return;
    if (load) {
        VehiclePidInfoXml document;
        // Unreadable text still leads to a load, with the settings node of an empty document.
        if (!document.FromString(pidInfo)) document.Clear();
        PrintTraceMessage("PID information has changed! Dumping new XML PID info string:\n");
        PrintTraceMessage("%s", ConnectionFromBase(pidInfo));
        engine->LoadPidInfoXml(document.GetPidSettingsNode());
    }
    PidConfiguration* configuration = GetPidConfiguration();
    if (!reapply || configuration == nullptr) return;
    const uint32_t count = configuration->GetPidOptionCount();
    for (uint32_t i = 0; i < count; ++i) {
        const PidOption option = configuration->GetPidOption(i);
        engine->SetParameterUnitSystem(option.unique_id.c_str(), option.unit_system);
        // A priority of 0 is not sent, so the engine keeps the one it has; the unit system is sent
        // for each option, whatever its value.
        if (option.priority != 0) {
            engine->SetParameterPriority(option.unique_id.c_str(), option.priority);
        }
    }
}

// Loads the known PID settings, has the engine validate its parameters, and posts the resulting
// document after a cancel too.
void Obd2Thread::DetectSupportedPids(uint32_t validationMode, const BaseString& pidInfo) {
    ObdiiWorkerEngine* engine = GetObdiiWorkerEngine();
    if (engine == nullptr) return;
    StatusScope status(ConnectionTr("Detecting Supported PIDs..."), 100, 0, true);
    if (validationMode == 1) {
        PrintDebugMessage("Validation mode is: Normal");
    } else if (validationMode == 2) {
        PrintDebugMessage("Validation mode is: Aggressive");
    } else {
        // An unknown mode changes just this debug line; the number is passed on to the engine
        // unchanged.
        PrintDebugMessage("Validation mode is: Unknown (%d)", static_cast<int>(validationMode));
    }
    VehiclePidInfoXml document;
    if (!document.FromString(pidInfo)) document.Clear();
    engine->LoadPidInfoXml(document.GetPidSettingsNode());
    // The engine gets the status object so that it can use it during the long scan; the same
    // object tells afterwards whether the user cancelled.
    engine->ValidateParameters(validationMode, &status);
    if (status.IsCancelled()) {
        PrintDebugMessage("Supported PID detection was cancelled.");
    } else {
        PrintDebugMessage("Supported PID detection is finished.");
        // Reached only by a complete run. After a cancel the system is not marked as validated and
        // the partial findings are not saved, so the posted document holds what was parsed from
        // `pidInfo`.
        document.AddValidatedSystem(GetDiagnosticSystemId());
        engine->SavePidInfoXml(document.GetPidSettingsNode());
    }
    PostMainFrameEvent(PidValidationDoneEvent(document.ToString()));
}

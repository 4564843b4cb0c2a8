/*
 * Runs one background thread around the OBD-II engine and gives the rest of the program a command
 * queue and a locked session to reach it. InitObdiiLibrary makes the engine, starts the thread and
 * waits for Initialize's result; the thread then loads the databases and alternates between
 * draining the queue and stepping the engine until a quit command. Commands go in as clones
 * through PostObdiiCommand and are dispatched by event type, while state is read back through
 * small session accessors. ObdiiLock guards the shared state and the rendezvous has its own mutex;
 * where both are held, ObdiiLock is taken first. The remaining functions turn ports, protocols,
 * values and error codes into text.
 */
#include "app/core/obdii_worker.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>

#include <wx/intl.h>
#include <wx/log.h>

#include "aux_pids/aux_pids.h"
#include "plugins/plugin_host.h"
#include "adaptors/ports/serial_port.h"
#include "app/core/global_accessors.h"
#include "app/core/obdii_callbacks.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_messages.h"
#include "base/paths.h"
#include "engine/core/obdii_options.h"
#include "engine/obdii_internal_api.h"
#include "script/script_engine_host.h"
#include "session/core/pid_configuration.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"
#include "storage/pass_phrases.h"

namespace {

// The edition feature that adds the third and fourth definition database.
const uint32_t kExtraDefinitionDatabasesFeature = 15;
// How long InitObdiiLibrary waits for the worker's Initialize.
const auto kInitializeWait = std::chrono::seconds(30);
const char kUnhandledExceptionText[] = "Unhandled exception in OBD-II worker thread!";

BaseString WorkerToBase(const wxString& text) { return BaseString(text.utf8_str()); }
// FromUTF8 gives an empty string when the bytes are not valid UTF-8, so a badly encoded text shows
// as nothing rather than as garbage.
wxString WorkerFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }
BaseString Translated(const char* text) { return WorkerToBase(wxGetTranslation(text)); }

// Everything ObdiiLock guards. Never destroyed: a detached worker may outlive static
// destruction at exit.
struct WorkerState {
    // Made by InitObdiiLibrary and, once the thread runs, deleted by the worker, which then clears
    // this pointer through ForgetWorker.
    ObdiiWorkerEngine* engine = nullptr;
    // Set before the thread is created and cleared when the worker is done, so it also blocks a
    // second start while Initialize is still running and running is still false.
    Obd2Thread* thread = nullptr;
    bool running = false;
    // Owned clones in posting order. Posting does not check for a worker, and InitObdiiLibrary
    // empties the queue, so what was posted before a start is dropped.
    std::deque<std::unique_ptr<wxEvent>> queue;
    ObdiiSession session;
    // Read from the settings by the thread that calls InitObdiiLibrary, so the worker does not
    // touch the settings for it.
    BaseString language;
    ObdiiWorkerEngineFactory factory = nullptr;
    BaseString databaseFolder;
};

// Made on first use, which also builds the session with its translated "N/A" texts. The function
// does not lock: callers take ObdiiLock before touching what it returns.
WorkerState& State() {
    static WorkerState* state = new WorkerState;
    return *state;
}

// The hand-over of Initialize's result from the worker to InitObdiiLibrary.
struct StartRendezvous {
    // InitObdiiLibrary sets kWaiting before each start; the worker moves it once, to kStarted or
    // kFailed.
    enum Phase { kWaiting, kStarted, kFailed };
    std::mutex mutex;
    std::condition_variable changed;
    Phase phase = kWaiting;
    // Meaningful with kFailed. After an abandoned start it can hold kObdiiSuccess, because
    // Initialize itself worked but came back too late.
    ObdiiResultCode result = kObdiiSuccess;
    bool abandoned = false;  // InitObdiiLibrary stopped waiting
};

// One object serves every start and is never destroyed, so a worker that comes back after the wait
// was given up still finds a live mutex.
StartRendezvous& Rendezvous() {
    static StartRendezvous* rendezvous = new StartRendezvous;
    return *rendezvous;
}

// A null result, which a factory may give, makes InitObdiiLibrary return without starting a
// thread. InitObdiiLibrary already holds ObdiiLock when it calls this, so the lock here is a
// nested one and the factory runs under the outer one.
ObdiiWorkerEngine* MakeEngine() {
    ObdiiWorkerEngineFactory factory;
    {
        ObdiiScopedLock lock;
        factory = State().factory;
    }
    return factory != nullptr ? factory() : new ObdiiFacadeWorkerEngine;
}

// Clears the engine and thread pointers after the worker has deleted the engine.
void ForgetWorker() {
    ObdiiScopedLock lock;
    State().engine = nullptr;
    State().thread = nullptr;
    State().running = false;
}

// wxLogFatalError shows the text and then aborts the process, so nothing queued after this call on
// the GUI thread runs.
void ShowFatalBox() { wxLogFatalError(kUnhandledExceptionText); }

// The catch-all of the worker: no window here; the fatal box, which ends the process, is left
// to the GUI thread, and without a main frame the process ends at once.
void ReportUnhandledException() {
    PrintErrorMessage(kUnhandledExceptionText);
    std::fprintf(stderr, "%s\n", kUnhandledExceptionText);
    // abort need not flush open streams, so the text is pushed out before it can be reached.
    std::fflush(stderr);
    if (!CallAfterOnMainFrame(&ShowFatalBox)) std::abort();
}

// Each name is both the stored key and the source text for its translation, and the array order is
// the order in which the ports are listed.
const char* const kComPorts[] = {"COM1",  "COM2",  "COM3",  "COM4",  "COM5",  "COM6",
                                 "COM7",  "COM8",  "COM9",  "COM10", "COM11", "COM12",
                                 "COM13", "COM14", "COM15", "COM16"};

// The match is exact: "COM16" is a key, "COM17" and "com1" are not.
bool IsComKey(const wxString& key) {
    for (const char* port : kComPorts) {
        if (key == port) return true;
    }
    return false;
}

}  // namespace

// ---- Engine ----

ObdiiWorkerEngine::~ObdiiWorkerEngine() = default;

ObdiiFacadeWorkerEngine::ObdiiFacadeWorkerEngine() {
    // The engine's script, plugin and auxiliary-input parts, installed before the facade's
    // context is made.
    InstallScriptEngineHost();
    InstallPluginHost();
    ObdiiInstallAuxInputPids();
    api_ = new ObdiiInternalAPI;
}

// Frees the facade and does not call Uninitialize. Entry makes that call itself, and only for an
// engine whose Initialize succeeded.
ObdiiFacadeWorkerEngine::~ObdiiFacadeWorkerEngine() { delete api_; }

ObdiiResultCode ObdiiFacadeWorkerEngine::Initialize(const char* language) {
    return api_->Initialize(language);
}
ObdiiResultCode ObdiiFacadeWorkerEngine::Uninitialize() { return api_->Uninitialize(); }
ObdiiResultCode ObdiiFacadeWorkerEngine::SetCallback(uint32_t slot,
                                                     ObdiiEventCallbacks::Function function) {
    return api_->SetCallback(slot, function);
}
ObdiiResultCode ObdiiFacadeWorkerEngine::SetOption(uint32_t id, double value) {
    return api_->SetOption(id, value);
}
ObdiiResultCode ObdiiFacadeWorkerEngine::LoadDatabase(const char* path, const char* password) {
    return api_->LoadDatabase(path, password);
}
ObdiiResultCode ObdiiFacadeWorkerEngine::UnloadDatabases() { return api_->UnloadDatabases(); }
ObdiiResultCode ObdiiFacadeWorkerEngine::ObdiiWorker() { return api_->ObdiiWorker(); }
bool ObdiiFacadeWorkerEngine::IsConnected() { return api_->IsConnected(); }

// Takes effect at the next InitObdiiLibrary; an engine already made stays. A null factory brings
// back the facade engine.
void SetObdiiWorkerEngineFactory(ObdiiWorkerEngineFactory factory) {
    ObdiiScopedLock lock;
    State().factory = factory;
}

// Read by the next LoadObdiiDatabases; databases already loaded are not touched. An empty folder
// selects the program data folder.
void SetObdiiDatabaseFolder(const BaseString& folder) {
    ObdiiScopedLock lock;
    State().databaseFolder = folder;
}

// ---- Lock, session, thread ----

RecursiveLock* GetObdiiLock() {
    // Must be recursive: SetLoggingPaused, for one, still holds it when it calls PostObdiiCommand,
    // which takes it again. Like the worker state it is never destroyed.
    static RecursiveLock* lock = CreateRecursiveLock(1);
    return lock;
}

ObdiiSession::ObdiiSession()
    : ConnectedPortName(Translated("N/A")), AuxInputPort(Translated("N/A")) {}

// Returns a reference without locking, so the caller has to hold ObdiiLock for as long as it uses
// the session, as the accessors below do.
ObdiiSession& GetObdiiSession() { return State().session; }

// Starts the worker and blocks the caller until Initialize has answered or the wait has run out.
// Does nothing when a worker is running or still starting. On success it returns before the
// databases are loaded; commands posted from then on wait in the queue until they are.
void InitObdiiLibrary() {
    GlobalSettings* settings = GetGlobalSettings();
    const BaseString language = settings != nullptr ? WorkerToBase(settings->GetLocale()) : "EN";
    StartRendezvous& rendezvous = Rendezvous();
    {
        ObdiiScopedLock lock;
        if (!lock.Held()) return;
        WorkerState& state = State();
        if (state.running || state.thread != nullptr) return;
        ObdiiWorkerEngine* engine = MakeEngine();
        if (engine == nullptr) return;
        state.engine = engine;
        state.language = language;
        state.queue.clear();
        {
            std::lock_guard<std::mutex> guard(rendezvous.mutex);
            // Reset before the thread exists. Otherwise the kStarted of an earlier run would
            // satisfy the wait below at once, and an old abandoned flag would make the new worker
            // end itself.
            rendezvous.phase = StartRendezvous::kWaiting;
            rendezvous.abandoned = false;
        }
        // Entry waits for ObdiiLock, so it sees the pointers set here.
        auto* thread = new Obd2Thread;
        state.thread = thread;
        if (thread->Create() != wxTHREAD_NO_ERROR || thread->Run() != wxTHREAD_NO_ERROR) {
            delete thread;  // a detached thread that never ran is ours to delete
            // Until Run succeeds both objects belong to this function. Afterwards the worker
            // deletes the engine, so it is not deleted on the later failure paths.
            delete engine;
            state.engine = nullptr;
            state.thread = nullptr;
            return;
        }
    }

    // ObdiiLock has been released by now. Waiting with it held would block the worker at its first
    // step, and the wait could only time out.
    std::unique_lock<std::mutex> guard(rendezvous.mutex);
    // The condition is tested before sleeping as well as after each wake-up, so an answer given
    // before the wait begins is not missed and a spurious wake-up does not count as one.
    const bool answered = rendezvous.changed.wait_for(guard, kInitializeWait, [&rendezvous] {
        return rendezvous.phase != StartRendezvous::kWaiting;
    });
    if (!answered) {
        // The worker ends itself when Initialize comes back.
        rendezvous.abandoned = true;
        // Released before printing, because a worker coming back from Initialize needs this mutex
        // to see that it was abandoned.
        guard.unlock();
        PrintErrorMessage(wxGetTranslation("Failed to initialize OBD-II library!\n"));
        return;
    }
    if (rendezvous.phase == StartRendezvous::kFailed) {
        // Copied while the mutex is still held, since the rendezvous is shared and is used again
        // by the next start.
        const ObdiiResultCode result = rendezvous.result;
        guard.unlock();
        PrintErrorMessage(wxGetTranslation("Failed to initialize OBD-II library!\n"));
        PrintErrorMessage("%s", WorkerFromBase(FormatObdiiError(result)));
    }
}

// False while Initialize is still running, as well as before a start and after the worker has
// ended.
bool IsObdiiThreadRunning() {
    ObdiiScopedLock lock;
    return State().running;
}

// The lock is released on return, so it does not keep the engine alive: the worker deletes it when
// it quits. Code on the worker thread cannot meet that deletion half-way, since the same thread
// does it; code on another thread has to hold ObdiiLock from this call to its last use of the
// pointer.
ObdiiWorkerEngine* GetObdiiWorkerEngine() {
    ObdiiScopedLock lock;
    return State().engine;
}

ObdiiInternalAPI* GetObdiiFacade() {
    ObdiiScopedLock lock;
    return State().engine != nullptr ? State().engine->GetFacade() : nullptr;
}

wxThread::ExitCode Obd2Thread::Entry() {
    ObdiiWorkerEngine* engine;
    BaseString language;
    {
        ObdiiScopedLock lock;
        engine = State().engine;
        language = State().language;
    }
    // First of all: the script runtimes Initialize makes belong to this thread.
    const ObdiiResultCode result = engine->Initialize(language.c_str());
    // ObdiiLock is never taken while the rendezvous is held (InitObdiiLibrary nests them the
    // other way round).
    if (result == kObdiiSuccess) {
        ObdiiScopedLock lock;
        InstallObdiiCallbacks(engine);
        // Replaces the whole session, so values stored before this point, such as the keep-alive
        // interval or the response timeout, go back to their defaults. It also translates the
        // "N/A" texts again, in the language now in use.
        State().session = ObdiiSession();
        State().running = true;
    }
    StartRendezvous& rendezvous = Rendezvous();
    bool started;
    {
        std::lock_guard<std::mutex> guard(rendezvous.mutex);
        // The abandoned flag is read and the phase set under one hold of the mutex, so exactly one
        // side wins. If Initialize takes 29 seconds the waiter sees kStarted; if it takes 31 the
        // flag is already set, started is false, and the engine is taken down again although
        // Initialize succeeded.
        started = result == kObdiiSuccess && !rendezvous.abandoned;
        if (started) rendezvous.phase = StartRendezvous::kStarted;
    }
    if (!started) {
        if (result == kObdiiSuccess) engine->Uninitialize();
        delete engine;
        // Comes before the phase changes, so that a caller woken by kFailed finds the state
        // cleared and can call InitObdiiLibrary again.
        ForgetWorker();
        {
            std::lock_guard<std::mutex> guard(rendezvous.mutex);
            rendezvous.phase = StartRendezvous::kFailed;
            rendezvous.result = result;
        }
        rendezvous.changed.notify_all();
        return 0;
    }
    rendezvous.changed.notify_all();

    try {
        LoadObdiiDatabases();
        CommandLoop(engine);
    } catch (...) {
        // The engine may be in any state: it is left alone, and the process ends.
        ReportUnhandledException();
        // ForgetWorker is skipped here: the engine is not deleted either, so its pointer still
        // names a live object for GUI code that runs before the fatal box ends the process.
        return reinterpret_cast<ExitCode>(1);
    }

    {
        // Held from Uninitialize to ForgetWorker, so that a thread taking the lock finds either
        // the whole engine or a null pointer, not an engine being torn down.
        ObdiiScopedLock lock;
        engine->Uninitialize();
        delete engine;
        // The thread pointer has to be gone before Entry returns, because a detached wxThread
        // deletes itself afterwards; if it stayed, InitObdiiLibrary would also refuse the next
        // start.
        ForgetWorker();
    }
    return 0;
}

// Each pass runs every queued command, then steps the engine once and rests. A command posted by a
// handler is picked up in the same pass. After a quit command the pass still finishes with its
// engine step before the loop ends.
void Obd2Thread::CommandLoop(ObdiiWorkerEngine* engine) {
    bool quit = false;
    while (!quit) {
        while (wxEvent* popped = PopObdiiCommand()) {
            std::unique_ptr<wxEvent> command(popped);
            if (command->GetEventType() == EVT_CMD_QUIT) {
                quit = true;  // what is queued behind it never runs
                break;
            }
            RunCommand(*command);
        }
        engine->ObdiiWorker();
        // A cancelled reconnect is answered at the next step, not after the wait for its try.
        if (IsReconnectCancelled()) engine->EndReconnectWait();
        // The engine closed the link itself (a reconnect declined or failed).
        if (IsObdiiConnected() && !engine->IsConnected()) {
            PrintInfoMessage(wxGetTranslation(
                "The vehicle connection was lost and reconnecting was cancelled."));
            CloseConnection();
        }
        Sleep();
    }
    // The link is closed here because Entry uninitializes and deletes the engine as soon as this
    // function returns.
    if (IsObdiiConnected()) CloseConnection();
}

// Each branch casts to the class that goes with the event type, without a check, so a command must
// be posted with the type its class is meant for. The event types of wxWidgets are given out at
// run time and cannot be case labels, hence the chain of comparisons. CommandLoop deletes the
// command after this call, so a handler has to copy what it wants to keep.
void Obd2Thread::RunCommand(const wxEvent& command) {
    const wxEventType type = command.GetEventType();
    if (type == EVT_CMD_OPEN_CONNECTION) {
        const auto& open = static_cast<const OpenConnectionCommandEvent&>(command);
        OpenObdiiConnectionWorker(open.GetDiagnosticSystemId(), open.IsDummyConnection());
    } else if (type == EVT_CMD_CLOSE_CONNECTION) {
        CloseConnection();
    } else if (type == EVT_CMD_DETECT_T16) {
        DetectT16(static_cast<const DetectT16CommandEvent&>(command).GetPortName());
    } else if (type == EVT_CMD_SELECT_VEHICLE) {
        const auto& select = static_cast<const SelectVehicleCommandEvent&>(command);
        SelectVehicle(select.GetYear(), select.GetMake(), select.GetModel(), select.GetType(),
                      select.GetObdiiKey(), select.GetDiagnosticType());
    } else if (type == EVT_CMD_START_LOGGING) {
        const auto& start = static_cast<const StartLoggingCommandEvent&>(command);
        StartLogging(start.GetSessionType(), start.GetScanMode(), start.GetUniqueIds());
    } else if (type == EVT_CMD_STOP_LOGGING) {
        StopLogging();
    } else if (type == EVT_CMD_PAUSE_LOGGING) {
        PauseLogging(static_cast<const PauseLoggingCommandEvent&>(command).GetPause());
    } else if (type == EVT_CMD_RESTART_LOGGING) {
        RestartLogging();
    } else if (type == EVT_CMD_REQUEST_PID_INFO_TABLE) {
        RequestPidInfoTable();
    } else if (type == EVT_CMD_SET_PID_OPTIONS) {
        SetPidOptions(static_cast<const SetPidOptionsCommandEvent&>(command).GetPidInfo());
    } else if (type == EVT_CMD_PID_INFO_CHANGED) {
        const auto& changed = static_cast<const PidInfoChangedCommandEvent&>(command);
        ApplyPidInfoXml(changed.GetPidInfo(), changed.IsLoadPidInfo(),
                        changed.IsReapplyPidSettings());
    } else if (type == EVT_CMD_DETECT_SUPPORTED_PIDS) {
        const auto& detect = static_cast<const DetectSupportedPidsCommandEvent&>(command);
        DetectSupportedPids(detect.GetValidationMode(), detect.GetPidInfo());
    } else if (type == EVT_CMD_DETECT_VEHICLE_INFO) {
        DetectVehicleInfo(static_cast<const ModuleInfoEvent&>(command).GetModuleInfo());
    } else if (type == EVT_CMD_SCAN_TROUBLE_CODES) {
        ScanTroubleCodes();
    } else if (type == EVT_CMD_CLEAR_TROUBLE_CODES) {
        ClearTroubleCodes();
    } else if (type == EVT_CMD_READ_TROUBLE_CODE_INFO) {
        ReadMiscTroubleCodeInfo();
    } else if (type == EVT_CMD_READ_FREEZE_FRAME) {
        ReadFreezeFrame(
            static_cast<const ReadFreezeFrameCommandEvent&>(command).GetFreezeFrameNumber());
    } else if (type == EVT_CMD_LOOKUP_TROUBLE_CODE) {
        const auto& lookup = static_cast<const LookupTroubleCodeCommandEvent&>(command);
        LookupTroubleCodeDescription(lookup.GetCode(), lookup.GetTroubleCodeManufacturers());
    } else if (type == EVT_CMD_SEND_CUSTOM_MESSAGE) {
        const auto& send = static_cast<const SendCustomMessageCommandEvent&>(command);
        uint8_t bytes[256];
        for (uint32_t i = 0; i < send.GetLength(); ++i) bytes[i] = send.GetByte(i);
        SendCustomMessage(send.GetLength(), bytes);
    } else if (type == EVT_CMD_SEND_J1979_MESSAGE) {
        const auto& send = static_cast<const SendJ1979MessageCommandEvent&>(command);
        SendJ1979Message(send.GetMode(), send.GetPid());
    } else if (type == EVT_CMD_READ_MONITOR_STATUS) {
        ReadMonitorStatus();
    } else if (type == EVT_CMD_TEST_SCRIPT) {
        const auto& test = static_cast<const TestScriptCommandEvent&>(command);
        TestScript(test.GetPidScriptInfo(), test.GetReplyAddress());
    } else if (type == EVT_CMD_RELOAD_PID_SCRIPTS) {
        ReloadPidScripts();
    } else if (type == EVT_CMD_LOAD_PLUGIN) {
        const auto& load = static_cast<const LoadPluginCommandEvent&>(command);
        LoadPlugin(load.GetPluginPath(), load.GetReplyAddress());
    } else if (type == EVT_CMD_UNLOAD_PLUGIN) {
        UnloadPlugin(static_cast<const UnloadPluginCommandEvent&>(command).GetPluginPath());
    } else if (type == EVT_CMD_GET_PLUGIN_LIST) {
        GetPluginList(static_cast<const GetPluginListCommandEvent&>(command).GetReplyAddress());
    } else if (type == EVT_CMD_RELOAD_PLUGIN_PIDS) {
        ReloadPluginPids();
    } else if (type == EVT_CMD_PLUGIN_SETTINGS) {
        // Parks the worker until the request is answered or its last copy is gone; meanwhile no
        // other command runs and the engine is not stepped.
        ShowPluginSettings(static_cast<const PluginSettingsCommandEvent&>(command).GetPluginPath());
    } else if (type == EVT_CMD_READ_O2_SENSOR_TESTS) {
        ReadO2SensorTests();
    } else if (type == EVT_CMD_GET_VEHICLE_LISTS) {
        const auto& lists = static_cast<const GetVehicleListsCommandEvent&>(command);
        GetVehicleLists(lists.GetReplyAddress(), lists.GetYear(), lists.GetMake(), lists.GetModel(),
                        lists.GetType());
    } else if (type == EVT_CMD_GET_VEHICLE_KEY) {
        const auto& key = static_cast<const GetVehicleKeyCommandEvent&>(command);
        GetVehicleKey(key.GetReplyAddress(), key.GetYear(), key.GetMake(), key.GetModel(),
                      key.GetType());
    } else if (type == EVT_CMD_READ_VIN) {
        ReadVin();
    } else if (type == EVT_CMD_SCAN_PID_BY_UNIQUE_ID) {
        const auto& scan = static_cast<const ScanPidByUniqueIdCommandEvent&>(command);
        ScanPidByUniqueId(scan.GetUniqueIds(), scan.GetStatusText(), scan.GetReplyAddress());
    } else if (type == EVT_CMD_SCAN_PID_BY_DATA_ID) {
        const auto& scan = static_cast<const ScanPidByDataIdCommandEvent&>(command);
        ScanPidByDataId(scan.GetDataIds(), scan.GetStatusText(), scan.GetReplyAddress());
    } else if (type == EVT_CMD_DATA_IMPORT) {
        const auto& import = static_cast<const DataImportCommandEvent&>(command);
        // Runs its own loop, which steps the engine, until the import is done. Commands posted
        // meanwhile, a quit included, wait for it to return.
        DataImport(import.GetDeviceType(), import.GetDataPort());
    }
    // A type without a handler is deleted without effect.
}

// While a session is logging and not paused it only yields, so that the next engine step follows
// at once; otherwise it gives up a millisecond per pass to keep an idle worker from using a whole
// core. The qualified calls are needed because this method hides wxThread's own Sleep.
void Obd2Thread::Sleep() {
    if (!IsLoggingActive() || IsLoggingPaused()) {
        wxThread::Sleep(1);
    } else {
        wxThread::Yield();
    }
}

// The queue takes a clone, so the caller keeps its event and may make it on the stack. When the
// lock is not held the command is dropped without a message.
void PostObdiiCommand(const wxEvent& command) {
    ObdiiScopedLock lock;
    if (!lock.Held()) return;
    State().queue.emplace_back(command.Clone());
}

// Hands ownership to the caller. Null means an empty queue or a lock that was not held; in the
// second case the command stays queued for the next pass.
wxEvent* PopObdiiCommand() {
    ObdiiScopedLock lock;
    if (!lock.Held() || State().queue.empty()) return nullptr;
    wxEvent* command = State().queue.front().release();
    State().queue.pop_front();
    return command;
}

void LoadObdiiDatabases() {
    ObdiiWorkerEngine* engine;
    BaseString folder;
    {
        ObdiiScopedLock lock;
        engine = State().engine;
        folder = State().databaseFolder;
    }
    if (engine == nullptr) return;
    if (folder.IsEmpty()) {
        folder = GetProgramDataFolder(true);
    } else if (!folder.EndsWithChar('/')) {
        // A folder set by the program may lack the final slash: "/data" becomes "/data/", and the
        // first file "/data/pobdii.000". The program data folder is used as it comes.
        folder.AppendChar('/');
    }
    PrintDebugMessage("Loading OBD-II databases...\n");
    // Makes a second call a reload instead of adding the same files on top of the loaded ones.
    engine->UnloadDatabases();
    const bool extra = IsEditionFeatureEnabled(kExtraDefinitionDatabasesFeature);
    const char* const names[] = {"pobdii.000", "pobdii.001", "pobdii.002", "pobdii.003"};
    const BaseString passPhrase = GetDefinitionDatabasePassPhrase();
    // Without the extra feature the first two names are loaded, with it all four. A file that
    // fails prints the three messages and the loop goes on, so the remaining databases are still
    // tried.
    for (int i = 0; i < (extra ? 4 : 2); ++i) {
        BaseString path = folder;
        path.AppendText(names[i]);
        if (engine->LoadDatabase(path.c_str(), passPhrase.c_str()) != kObdiiSuccess) {
            PrintErrorMessage(wxGetTranslation("ERROR: Failed to load OBD-II database!"));
            PrintErrorMessage(wxGetTranslation(
                "ERROR: OBD-II and PID functionality will probably not work right!"));
            PrintErrorMessage(wxGetTranslation(
                "ERROR: This is probably an installation problem. Please re-install the program!"));
        }
    }
}

// Pushes the current settings into the engine; the session setters below only store their values,
// so a change reaches the engine when this runs. The keep-alive interval and the response timeout
// were range-checked by their setters, while the values taken from GlobalSettings are passed on as
// they are.
void ApplyObdiiSettings() {
    ObdiiWorkerEngine* engine;
    {
        ObdiiScopedLock lock;
        engine = State().engine;
    }
    if (engine == nullptr) return;
    GlobalSettings* settings = GetGlobalSettings();
    const uint32_t keepAlive = GetWorkerIsoKwpKeepAliveInterval();
    const uint32_t t16Address = settings != nullptr ? settings->GetT16DestinationAddress() : 0;
    const uint32_t wait2 = settings != nullptr ? settings->GetPriority2PidFrameWaitCount() : 0;
    const uint32_t wait3 = settings != nullptr ? settings->GetPriority3PidFrameWaitCount() : 0;
    const uint32_t primaryEcu = GetWorkerPrimaryEcuAddress();
    const uint32_t timeout = GetWorkerObdiiResponseTimeout();
    const bool noMode09 = GetWorkerDisableMode09Support();

    PrintDebugMessage("Applying OBD-II settings...\n");
    PrintDebugMessage("ISO/KWP Keep Alive Interval: %u\n", keepAlive);
    engine->SetOption(ObdiiOptions::kKeepAliveInterval, keepAlive);
    PrintDebugMessage("T16 Destination Address: 0x%02X\n", t16Address);
    engine->SetOption(ObdiiOptions::kT16DestinationAddress, t16Address);
    PrintDebugMessage("Priority 2 PID Frame Wait Count: %u\n", wait2);
    engine->SetOption(ObdiiOptions::kPriority2FrameWaitCount, wait2);
    PrintDebugMessage("Priority 3 PID Frame Wait Count: %u\n", wait3);
    engine->SetOption(ObdiiOptions::kPriority3FrameWaitCount, wait3);
    PrintDebugMessage("Primary ECU Address: $%02X\n", primaryEcu);
    engine->SetOption(ObdiiOptions::kPrimaryEcuAddress, primaryEcu);
    PrintDebugMessage("OBD-II Response Timeout: %u\n", timeout);
    engine->SetOption(ObdiiOptions::kResponseTimeout, timeout);
    PrintDebugMessage("Disable OBD-II Mode $09 Support: %s\n", noMode09 ? "TRUE" : "FALSE");
    // Options are passed as doubles, so a flag goes in as 1.0 or 0.0.
    engine->SetOption(ObdiiOptions::kDisableMode09, noMode09 ? 1.0 : 0.0);
    engine->SetOption(ObdiiOptions::kWorkerTimeout, 10.0);
}

// ---- Session accessors ----

#define ORV_READ_SESSION(expression, fallback)     \
    ObdiiScopedLock lock;                          \
    if (!lock.Held()) return fallback;             \
    const ObdiiSession& session = State().session; \
    return expression

// Each reader takes ObdiiLock, returns its fallback when the lock is not held, and otherwise
// copies the value out before the lock is released. Two calls are two separate looks at the
// session, so values from different readers need not belong to the same moment.
bool IsObdiiConnected() { ORV_READ_SESSION(session.Connected, false); }
bool IsDummyConnection() { ORV_READ_SESSION(session.DummyConnection, false); }
BaseString GetConnectedPortName() { ORV_READ_SESSION(session.ConnectedPortName, BaseString()); }
uint32_t GetProtocolCode() { ORV_READ_SESSION(session.ProtocolCode, 0u); }
// The whole array is copied under the lock, so the caller can walk through it while the worker
// changes the session.
StringArray GetDiagnosticSystemIds() {
    ORV_READ_SESSION(session.DiagnosticSystemIds, StringArray());
}
StringArray GetDiagnosticSystemNames() {
    ORV_READ_SESSION(session.DiagnosticSystemNames, StringArray());
}
BaseString GetDiagnosticSystemId() { ORV_READ_SESSION(session.DiagnosticSystemId, BaseString()); }
BaseString GetDiagnosticSystemName() {
    ORV_READ_SESSION(session.DiagnosticSystemName, BaseString());
}
bool IsAuxInputConnected() { ORV_READ_SESSION(session.AuxInputConnected, false); }
BaseString GetAuxInputPort() { ORV_READ_SESSION(session.AuxInputPort, BaseString()); }
uint32_t GetLoggingSessionType() { ORV_READ_SESSION(session.SessionType, 0u); }
// True for any session type but kLogSessionNone, so a data import counts as logging too.
bool IsLoggingActive() { ORV_READ_SESSION(session.SessionType != kLogSessionNone, false); }
bool IsRecording() { ORV_READ_SESSION(session.SessionType == kLogSessionRecording, false); }
bool IsMonitoring() { ORV_READ_SESSION(session.SessionType == kLogSessionMonitoring, false); }
bool IsTerminalActive() { ORV_READ_SESSION(session.SessionType == kLogSessionTerminal, false); }
bool IsLoggingPaused() { ORV_READ_SESSION(session.PauseRequest != 0, false); }
bool IsNewLogFramePending() { ORV_READ_SESSION(session.NewLogFramePending, false); }
// The fallback of 3000 is the value the setter stores for an interval out of range; the response
// timeout pairs 200 in the same way.
uint32_t GetWorkerIsoKwpKeepAliveInterval() {
    ORV_READ_SESSION(session.IsoKwpKeepAliveInterval, 3000u);
}
uint32_t GetWorkerObdiiResponseTimeout() { ORV_READ_SESSION(session.ObdiiResponseTimeout, 200u); }
uint32_t GetWorkerPrimaryEcuAddress() { ORV_READ_SESSION(session.PrimaryEcuAddress, 0u); }
bool GetWorkerDisableMode09Support() { ORV_READ_SESSION(session.DisableMode09Support, false); }
int64_t GetLoggerStartTime() { ORV_READ_SESSION(session.LoggingStartTime, int64_t{0}); }
int64_t GetLoggerStartUtcTime() { ORV_READ_SESSION(session.LoggingStartUtcTime, int64_t{0}); }
int64_t GetLoggerMonotonicStartTime() {
    ORV_READ_SESSION(session.LoggingMonotonicStartTime, int64_t{0});
}

#undef ORV_READ_SESSION

#define ORV_WRITE_SESSION(statement)         \
    ObdiiScopedLock lock;                    \
    if (!lock.Held()) return;                \
    ObdiiSession& session = State().session; \
    statement

void SetLoggingPaused(uint32_t pause) {
    // Stored before the command is queued, so that a reader never sees the command without
    // the request.
    ORV_WRITE_SESSION(session.PauseRequest = pause);
    // The lock declared by the macro lasts to the end of the function, so the worker cannot pop
    // the command before this returns. If the lock was not held, the macro has already returned
    // and no command is posted.
    PostObdiiCommand(PauseLoggingCommandEvent(pause));
}
void SetNewLogFramePending(bool pending) {
    ORV_WRITE_SESSION(session.NewLogFramePending = pending);
}
// An interval outside 1000 to 5000 is replaced by the default, not moved to the nearer limit: 5000
// is kept, 5001 becomes 3000.
void SetWorkerIsoKwpKeepAliveInterval(uint32_t milliseconds) {
    const bool valid = milliseconds >= 1000 && milliseconds <= 5000;
    ORV_WRITE_SESSION(session.IsoKwpKeepAliveInterval = valid ? milliseconds : 3000);
}
// The same rule for 5 to 1000: 1000 is kept, while 4 and 1001 both become 200.
void SetWorkerObdiiResponseTimeout(uint32_t milliseconds) {
    const bool valid = milliseconds >= 5 && milliseconds <= 1000;
    ORV_WRITE_SESSION(session.ObdiiResponseTimeout = valid ? milliseconds : 200);
}
void SetWorkerPrimaryEcuAddress(uint32_t address) {
    ORV_WRITE_SESSION(session.PrimaryEcuAddress = address);
}
void SetWorkerDisableMode09Support(bool disable) {
    ORV_WRITE_SESSION(session.DisableMode09Support = disable);
}

#undef ORV_WRITE_SESSION

wxString ProtocolDisplayName(uint32_t protocolCode) {
    // Only the low byte chooses the name: 276 is 0x114, its low byte is 20, and the result is "CAN
    // (11-bit)". The 0 that GetProtocolCode returns without the lock falls through to "N/A".
    switch (protocolCode & 0xFF) {
        case 16: return wxGetTranslation("J1850-VPW");
        case 17: return wxGetTranslation("J1850-PWM");
        case 18:
        case 32: return wxGetTranslation("ISO-9141");
        case 19: return wxGetTranslation("ISO-14230");
        case 20: return wxGetTranslation("CAN (11-bit)");
        case 21: return wxGetTranslation("CAN (29-bit)");
        default: return wxGetTranslation("N/A");
    }
}

wxString GetProtocolName() { return ProtocolDisplayName(GetProtocolCode()); }

// ---- Interface ports ----

bool IsDeviceOrSocketPortKey(const wxString& key) {
    return key.StartsWith("/dev/") || key.StartsWith("tty") || key.StartsWith("tcp://") ||
           key.StartsWith("udp://");
}

// Builds the texts for a port choice, in the order None, AUTO, COM ports, devices found. Without
// withCom it returns before the serial ports are enumerated, so no device paths are listed either.
// InterfacePortKey turns a chosen text back into its key.
wxArrayString ListInterfacePorts(bool withNone, bool withAuto, bool withCom) {
    wxArrayString ports;
    if (withNone) ports.Add(wxGetTranslation("None"));
    if (withAuto) ports.Add(wxGetTranslation("AUTO"));
    if (!withCom) return ports;
    for (const char* port : kComPorts) ports.Add(wxGetTranslation(port));
    const StringArray found = ObdiiDataPortRs232::EnumValidPorts();
    for (uint32_t i = 0; i < found.Count(); ++i) {
        const wxString device = WorkerFromBase(*found.Item(i));
        // ttyS devices come as COM names: the first sixteen are listed already and the others
        // are no keys.
        if (IsDeviceOrSocketPortKey(device) && ports.Index(device) == wxNOT_FOUND) {
            ports.Add(device);
        }
    }
    return ports;
}

// Turns a stored key into the text to show. Device and socket keys are shown as they are, whatever
// the flags say; a key that is unknown or not allowed falls back to AUTO, or to None where AUTO is
// not allowed, so "COM17" shows as AUTO when allowAuto is set.
wxString InterfacePortDisplayName(const wxString& key, bool allowNone, bool allowAuto,
                                  bool allowCom) {
    if (IsDeviceOrSocketPortKey(key)) return key;
    if (allowNone && key == "None") return wxGetTranslation("None");
    if (allowAuto && key == "AUTO") return wxGetTranslation("AUTO");
    if (allowCom && IsComKey(key)) return wxGetTranslation(key);
    return allowAuto ? wxGetTranslation("AUTO") : wxGetTranslation("None");
}

// The way back from a shown text to its key. Keys are not translated, so a stored one keeps its
// meaning when the language changes; the text, however, must be in the language now in use, since
// it is compared with fresh translations. An unmatched text falls back as in
// InterfacePortDisplayName.
wxString InterfacePortKey(const wxString& displayText, bool allowNone, bool allowAuto,
                          bool allowCom) {
    if (IsDeviceOrSocketPortKey(displayText)) return displayText;
    if (allowNone && displayText == wxGetTranslation("None")) return "None";
    if (allowAuto && displayText == wxGetTranslation("AUTO")) return "AUTO";
    if (allowCom) {
        for (const char* port : kComPorts) {
            if (displayText == wxGetTranslation(port)) return port;
        }
    }
    return allowAuto ? "AUTO" : "None";
}

// ---- Values and messages ----

double GetPidValueNumber(const ObdiiPidValue& value, bool english) {
    return english ? value.EnglishValue : value.MetricValue;
}

wxString FormatPidNumber(const ObdiiPidValue& value, bool english, const ObdiiPidInfo* info) {
    if (value.PidValueType != ObdiiPidValue::kTypeNumber) {
        return WorkerFromBase(english ? value.EnglishValueString : value.MetricValueString);
    }
    const double number = GetPidValueNumber(value, english);
    // Tested before any formatting, since printf-style output of such values differs between
    // platforms.
    if (!std::isfinite(number)) return "### NAN or INF ###";
    // Without PID information no precision is known, and %g keeps six significant digits: 14.5
    // stays "14.5", 1234567 becomes "1.23457e+06".
    if (info == nullptr) return wxString::Format("%g", number);
    // The precisions come from user input: more than 15 decimals say nothing about a double.
    uint32_t decimals = english ? info->EnglishPrecision : info->MetricPrecision;
    if (decimals > 15) decimals = 15;
    // With a precision of 2, 3.14159 gives "3.14"; a precision of 200 was cut to 15 above. The
    // star takes an int, hence the cast.
    return wxString::Format("%.*f", static_cast<int>(decimals), number);
}

// Looks up the precision for FormatPidNumber by the value's own id. Text values return before the
// lookup, and a PID missing from the configuration is formatted without a precision.
wxString FormatPidValue(const ObdiiPidValue& value, bool english) {
    if (value.PidValueType != ObdiiPidValue::kTypeNumber) {
        return WorkerFromBase(english ? value.EnglishValueString : value.MetricValueString);
    }
    ObdiiPidInfo info;
    PidConfiguration* configuration = GetPidConfiguration();
    const bool found = configuration != nullptr && configuration->GetPidInfo(value.UniqueId, info);
    return FormatPidNumber(value, english, found ? &info : nullptr);
}

// The result text comes from a static function, so this also works when no engine exists, as after
// a failed start.
BaseString FormatObdiiError(ObdiiResultCode code) {
    return WorkerToBase(
        wxGetTranslation(wxString::FromUTF8(ObdiiInternalAPI::GetResultCodeText(code))));
}

// Sends the text to the main frame as an event, so worker code such as DataImport can report an
// error without opening a window on its own thread.
void PostErrorMessage(const wxString& message, const wxString& caption) {
    PostMainFrameEvent(ErrorMessageEvent(message, caption));
}

// Goes through the queue like any other vehicle selection, so it takes effect after the commands
// already waiting there.
void PostNoVehicleSelection() {
    PostObdiiCommand(
        SelectVehicleCommandEvent("NO_YEAR", "NO_MAKE", "NO_MODEL", "NO_TYPE", "NO_OBDII_KEY", 1));
}

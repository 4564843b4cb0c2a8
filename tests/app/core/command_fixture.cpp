/*
 * Runs the command tests on a real worker thread whose engine answers calls from one shared Script
 * where a test has scripted them and passes the others to the facade base class. SetUp clears that
 * script, installs the engine factory and then starts the library. A test fills in script fields,
 * posts commands and waits while the frame collects the worker's events. The worker reads the same
 * script under its mutex, and test callbacks are copied out and run without the lock. TearDown
 * waits for the worker thread to end before it takes away the frame, log and settings.
 */
#include "tests/app/core/command_fixture.h"

#include <chrono>
#include <cstdio>

#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "storage/log_file_api.h"

namespace cmdtest {

namespace {

// Metric and English carry the same number, so a test can compare one figure whichever unit the
// command reads.
ObdiiPidValue NumberValue(const std::string& id, double metric) {
    ObdiiPidValue value;
    value.UniqueId = id.c_str();
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    value.MetricValue = metric;
    value.EnglishValue = metric;
    return value;
}

}  // namespace

// The script outlives the single test, so a field added to Script must be cleared here too, or its
// value leaks into the next test.
void Script::Reset() {
    std::lock_guard<std::mutex> guard(mutex);
    calls.clear();
    codes = false;
    storedResult = pendingResult = kObdiiSuccess;
    stored.clear();
    pending.clear();
    current.clear();
    scanParameter = nullptr;
    dataIds.clear();
    parameters = false;
    pids.clear();
    onInfo = nullptr;
    o2 = false;
    o2Result = kObdiiSuccess;
    locations = ObdiiO2SensorLocations();
    import = false;
    importStartResult = kObdiiSuccess;
    importSteps = stepsDone = 0;
    importing = false;
    vehicleLists = false;
    onImportStep = nullptr;
    onImportWorker = nullptr;
    importUserData = nullptr;
    settingsThread = std::thread::id();
    settingsCalls = 0;
    inSettings = false;
    stepsDuringSettings = 0;
    steps = 0;
}

// Takes the lock itself, and the mutex is not recursive, so code that already holds it must push
// to calls directly, as the overrides below do. Test callbacks run unlocked and may call this.
void Script::Note(const std::string& call) {
    std::lock_guard<std::mutex> guard(mutex);
    calls.push_back(call);
}

// Returns a copy made under the lock, so a test can compare it while the worker goes on appending.
std::vector<std::string> Script::Calls() {
    std::lock_guard<std::mutex> guard(mutex);
    return calls;
}

Script& S() {
    // Allocated once and not deleted, so no static destructor can pull the script away from a
    // thread that still runs at process exit.
    static Script* script = new Script;
    return *script;
}

// ---- The scripted facade ----

ScriptedFacade::~ScriptedFacade() { apptest::NoteWorkerThread(); }

// Counts the step first. While an import runs and onImportWorker is set, that callback takes the
// place of the facade's step; otherwise the real engine step follows.
ObdiiResultCode ScriptedFacade::ObdiiWorker() {
    std::function<void()> during;
    {
        std::lock_guard<std::mutex> guard(S().mutex);
        ++S().steps;
        // Counted apart from the total, so a test can tell whether the worker kept stepping while
        // the plugin settings were open.
        if (S().inSettings) ++S().stepsDuringSettings;
        if (S().importing) during = S().onImportWorker;
    }
    // The callback runs after the lock is released, because it may call Note, which would deadlock
    // on a mutex held here.
    if (during) {
        during();
        return kObdiiSuccess;
    }
    return ObdiiFacadeWorkerEngine::ObdiiWorker();
}

ObdiiResultCode ScriptedFacade::ScanCurrentTroubleCodes() {
    std::lock_guard<std::mutex> guard(S().mutex);
    if (!S().codes) return ObdiiFacadeWorkerEngine::ScanCurrentTroubleCodes();
    S().calls.push_back("ScanCurrentTroubleCodes");
    // A failed scan empties the current list, so codes from an earlier scan cannot be read as its
    // result. After a stored scan with two codes, a failing pending scan makes GetTroubleCodeCount
    // return 0.
    S().current = S().storedResult == kObdiiSuccess ? S().stored : std::vector<TroubleCodeEntry>();
    return S().storedResult;
}

ObdiiResultCode ScriptedFacade::ScanPendingTroubleCodes() {
    std::lock_guard<std::mutex> guard(S().mutex);
    if (!S().codes) return ObdiiFacadeWorkerEngine::ScanPendingTroubleCodes();
    S().calls.push_back("ScanPendingTroubleCodes");
    S().current =
        S().pendingResult == kObdiiSuccess ? S().pending : std::vector<TroubleCodeEntry>();
    return S().pendingResult;
}

// Counts the list of whichever scan ran last, stored or pending; before the first scripted scan it
// is 0.
uint32_t ScriptedFacade::GetTroubleCodeCount() {
    std::lock_guard<std::mutex> guard(S().mutex);
    if (!S().codes) return ObdiiFacadeWorkerEngine::GetTroubleCodeCount();
    return static_cast<uint32_t>(S().current.size());
}

ObdiiResultCode ScriptedFacade::GetTroubleCode(uint32_t index, BaseString* code,
                                               BaseString* description, uint32_t* status,
                                               uint32_t* ecuAddress) {
    std::lock_guard<std::mutex> guard(S().mutex);
    if (!S().codes)
        return ObdiiFacadeWorkerEngine::GetTroubleCode(index, code, description, status,
                                                       ecuAddress);
    // With two codes, indexes 0 and 1 are answered and 2 is refused. The output arguments are left
    // untouched on refusal.
    if (index >= S().current.size()) return kObdiiIndexOutOfRange;
    *code = S().current[index].Code;
    *description = S().current[index].Description;
    *status = static_cast<uint32_t>(S().current[index].Status);
    *ecuAddress = S().current[index].EcuAddress;
    return kObdiiSuccess;
}

ObdiiResultCode ScriptedFacade::ScanParameter(const char* uniqueId, ObdiiPidValue* value,
                                              bool freezeFrame, uint32_t frameNumber) {
    std::function<ObdiiResultCode(const std::string&, ObdiiPidValue*)> scripted;
    {
        std::lock_guard<std::mutex> guard(S().mutex);
        scripted = S().scanParameter;
        if (scripted) {
            // An unfrozen scan of SAE.RPM with frame number 0 is noted as
            // "ScanParameter:SAE.RPM:0:0".
            S().calls.push_back(std::string("ScanParameter:") + uniqueId + ":" +
                                (freezeFrame ? "1" : "0") + ":" + std::to_string(frameNumber));
        }
    }
    // Calls the copy outside the lock, so the scripted answer may use Note or change the script.
    if (scripted) return scripted(uniqueId, value);
    return ObdiiFacadeWorkerEngine::ScanParameter(uniqueId, value, freezeFrame, frameNumber);
}

ObdiiResultCode ScriptedFacade::ScanParameterByDataId(const char* dataId, ObdiiPidValue* value) {
    {
        std::lock_guard<std::mutex> guard(S().mutex);
        // Noted before the lookup, so ids that go on to the facade appear in the calls as well.
        S().calls.push_back(std::string("ScanParameterByDataId:") + dataId);
        // The first match wins if a test lists the same id twice.
        for (const auto& answer : S().dataIds) {
            if (answer.first == dataId) {
                *value = NumberValue("SAE.TIRE_" + answer.first, answer.second);
                // NumberValue sets just the unique id and the numbers, so the data id has to be
                // added here.
                value->DataId = dataId;
                return kObdiiSuccess;
            }
        }
    }
    return ObdiiFacadeWorkerEngine::ScanParameterByDataId(dataId, value);
}

uint32_t ScriptedFacade::GetParameterCount() {
    std::lock_guard<std::mutex> guard(S().mutex);
    if (!S().parameters) return ObdiiFacadeWorkerEngine::GetParameterCount();
    return static_cast<uint32_t>(S().pids.size());
}

// Takes the lock twice, so that onInfo can run in between and change the parameter set while the
// worker is walking through it.
ObdiiResultCode ScriptedFacade::GetParameterInfoByIndex(uint32_t index, ObdiiPidInfo* info) {
    std::function<void(uint32_t)> before;
    {
        std::lock_guard<std::mutex> guard(S().mutex);
        if (!S().parameters) return ObdiiFacadeWorkerEngine::GetParameterInfoByIndex(index, info);
        before = S().onInfo;
    }
    if (before) before(index);
    std::lock_guard<std::mutex> guard(S().mutex);
    S().calls.push_back("GetParameterInfoByIndex:" + std::to_string(index));
    // Checked after onInfo, against the list as it now stands. If the callback for index 1 cuts
    // three PIDs down to one, this call already reports the index as out of range.
    if (index >= S().pids.size()) return kObdiiParameterIndexOutOfRange;
    *info = ObdiiPidInfo();
    // The id goes into a fixed array: a longer one is cut to fit and still ends in a null.
    std::snprintf(info->UniqueId, sizeof info->UniqueId, "%s", S().pids[index].uniqueId.c_str());
    info->Supported = S().pids[index].supported ? 1 : 0;
    return kObdiiSuccess;
}

ObdiiResultCode ScriptedFacade::ScanParameterByIndex(uint32_t index, ObdiiPidValue* value,
                                                     bool freezeFrame, uint32_t frameNumber) {
    std::lock_guard<std::mutex> guard(S().mutex);
    if (!S().parameters) {
        return ObdiiFacadeWorkerEngine::ScanParameterByIndex(index, value, freezeFrame,
                                                             frameNumber);
    }
    S().calls.push_back("ScanParameterByIndex:" + std::to_string(index) + ":" +
                        (freezeFrame ? "1" : "0") + ":" + std::to_string(frameNumber));
    // The result code differs from the one GetParameterInfoByIndex gives for a bad index. The
    // supported flag is not looked at, so a PID marked unsupported still gets its value.
    if (index >= S().pids.size()) return kObdiiParameterNotFound;
    *value = NumberValue(S().pids[index].uniqueId, S().pids[index].metric);
    return kObdiiSuccess;
}

ObdiiResultCode ScriptedFacade::ReadO2SensorsPresent(ObdiiO2SensorLocations* locations) {
    std::lock_guard<std::mutex> guard(S().mutex);
    if (!S().o2) return ObdiiFacadeWorkerEngine::ReadO2SensorsPresent(locations);
    S().calls.push_back("ReadO2SensorsPresent");
    // A failed read may leave anything in the record.
    *locations = S().locations;
    return S().o2Result;
}

ObdiiResultCode ScriptedFacade::ReadO2SensorTestResults(uint32_t bank, uint32_t sensor,
                                                        uint32_t layoutFlag,
                                                        ObdiiO2SensorTestResults* results) {
    std::lock_guard<std::mutex> guard(S().mutex);
    if (!S().o2) {
        return ObdiiFacadeWorkerEngine::ReadO2SensorTestResults(bank, sensor, layoutFlag, results);
    }
    S().calls.push_back("ReadO2SensorTestResults:" + std::to_string(bank) + ":" +
                        std::to_string(sensor) + ":" + std::to_string(layoutFlag));
    results->LayoutFlag = layoutFlag;
    results->Bank = bank;
    results->Sensor = sensor;
    results->AnyResult = 1;
    results->Tests[0].Present = 1;
    // Makes the value name its sensor: bank 1 sensor 2 gives 12 and bank 2 sensor 1 gives 21, so
    // swapped arguments show. Entries of Tests after the first stay as the caller passed them.
    results->Tests[0].Value = bank * 10.0 + sensor;
    return kObdiiSuccess;
}

// Holds inSettings true from before the facade's call until after the pause. The mutex is free in
// between, since ObdiiWorker needs it to count a step; holding it would block the very step the
// test looks for.
ObdiiResultCode ScriptedFacade::ShowPluginSettings(const char* path) {
    {
        std::lock_guard<std::mutex> guard(S().mutex);
        S().settingsThread = std::this_thread::get_id();
        ++S().settingsCalls;
        S().inSettings = true;
    }
    const ObdiiResultCode result = ObdiiFacadeWorkerEngine::ShowPluginSettings(path);
    // Room for a worker that did not wait to take a step; not a measure of anything.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::lock_guard<std::mutex> guard(S().mutex);
    S().inSettings = false;
    return result;
}

ObdiiResultCode ScriptedFacade::StartAuxDataImport(const char* portName, const char* auxType,
                                                   void* userData) {
    {
        std::lock_guard<std::mutex> guard(S().mutex);
        if (S().import) {
            S().calls.push_back(std::string("StartAuxDataImport:") + portName + ":" + auxType);
            S().importUserData = userData;
            S().stepsDone = 0;
            // A refused start leaves importing false, so ObdiiWorker keeps taking the facade's
            // steps.
            S().importing = S().importStartResult == kObdiiSuccess;
            return S().importStartResult;
        }
    }
    return ObdiiFacadeWorkerEngine::StartAuxDataImport(portName, auxType, userData);
}

ObdiiResultCode ScriptedFacade::AuxDataImportStep(void* userData) {
    std::function<void(int)> step;
    int number;
    {
        std::lock_guard<std::mutex> guard(S().mutex);
        if (!S().import) return ObdiiFacadeWorkerEngine::AuxDataImportStep(userData);
        // A step with a different pointer than the start got is noted as an extra call, which a
        // test comparing the call list will see.
        if (userData != S().importUserData) S().calls.push_back("AuxDataImportStep:other data");
        // Incremented before use, so the first step is number 1. The count goes up before the
        // callback runs, so IsAuxDataImportDone called from inside the last step already returns
        // true.
        number = ++S().stepsDone;
        step = S().onImportStep;
    }
    if (step) step(number);
    return kObdiiSuccess;
}

bool ScriptedFacade::IsAuxDataImportDone() {
    std::lock_guard<std::mutex> guard(S().mutex);
    if (!S().import) return ObdiiFacadeWorkerEngine::IsAuxDataImportDone();
    // With importSteps at 3 the import is done after the third step; with 0 it is done before any
    // step.
    return S().stepsDone >= S().importSteps;
}

ObdiiResultCode ScriptedFacade::EndAuxDataImport() {
    std::lock_guard<std::mutex> guard(S().mutex);
    if (!S().import) return ObdiiFacadeWorkerEngine::EndAuxDataImport();
    S().calls.push_back("EndAuxDataImport");
    // From here on ObdiiWorker goes back to the facade's step.
    S().importing = false;
    return kObdiiSuccess;
}

ObdiiResultCode ScriptedFacade::GetVehicleSelectionLists(const char* year, const char* make,
                                                         const char* model, const char* type,
                                                         StringArray* years, StringArray* makes,
                                                         StringArray* models, StringArray* types) {
    {
        std::lock_guard<std::mutex> guard(S().mutex);
        if (S().vehicleLists) {
            S().calls.push_back(std::string("GetVehicleSelectionLists:") + year + ":" + make + ":" +
                                model + ":" + type);
            // Each list names the filter it was given, so that the test sees which is which.
            years->Add("2004");
            // The year list gets two entries and the others one. The texts are appended, so
            // whatever the caller's arrays already held stays in front.
            years->Add(BaseString(year));
            makes->Add(BaseString(make));
            models->Add(BaseString(model));
            types->Add(BaseString(type));
            return kObdiiSuccess;
        }
    }
    return ObdiiFacadeWorkerEngine::GetVehicleSelectionLists(year, make, model, type, years, makes,
                                                             models, types);
}

ObdiiWorkerEngine* MakeScriptedFacade() { return new ScriptedFacade; }

// ---- The test ----

void CommandTest::SetUp() {
    apptest::StartToolkit();
    S().Reset();
    settings_.Reset("test_settings");
    SetGlobalSettings(&settings_);
    SetPidConfiguration(&pids_);
    LogFileApiClear();
    SetCurrentLogFile(&log_);
    SetObdiiWorkerEngineFactory(&MakeScriptedFacade);
    SetObdiiDatabaseFolder("");
    frame_.reset(new Frame);
    InitObdiiLibrary();
    ASSERT_TRUE(IsObdiiThreadRunning());
}

void CommandTest::TearDown() {
    // A test may have stopped the worker itself, so stopping is skipped then.
    if (IsObdiiThreadRunning()) {
        EXPECT_TRUE(apptest::StopWorker());
    }
    // Nothing below may go before this wait: the frame, log and settings are used by the worker
    // thread.
    EXPECT_TRUE(apptest::WaitForWorkerThreadGone());
    while (wxEvent* command = PopObdiiCommand()) delete command;
    if (elm_) elm_->Stop();
    // Takes in the worker's last events while the frame still exists to receive them.
    frame_->Drain();
    frame_.reset();
    SetObdiiWorkerEngineFactory(nullptr);
    SetCurrentLogFile(nullptr);
    LogFileApiClear();
    SetPidConfiguration(nullptr);
    SetGlobalSettings(nullptr);
    apptest::DiscardConsoleMessages();
}

int CommandTest::WaitFor(wxEventType type, size_t from, const std::function<void()>& poll) {
    int found = -1;
    apptest::WaitUntil([&] {
        // Events reach the list when the frame is drained, so each round drains first, then lets
        // poll act, then searches again from the same mark.
        frame_->Drain();
        if (poll) poll();
        for (size_t i = from; i < frame_->Events().size(); ++i) {
            if (frame_->Events()[i]->GetEventType() == type) {
                found = static_cast<int>(i);
                return true;
            }
        }
        return false;
    });
    return found;
}

// Drains before counting, so events already posted fall before the mark. Take the mark before
// posting a command, or a quick answer lands in front of it and WaitFor misses it.
size_t CommandTest::EventCount() {
    frame_->Drain();
    return frame_->Events().size();
}

std::vector<int> CommandTest::IndexesOf(wxEventType type, size_t from) {
    frame_->Drain();
    std::vector<int> found;
    for (size_t i = from; i < frame_->Events().size(); ++i) {
        if (frame_->Events()[i]->GetEventType() == type) found.push_back(static_cast<int>(i));
    }
    return found;
}

// Pass a fresh mark on each call. With an old one the search stops at an earlier table event,
// which proves nothing about the new commands and whose table has already been freed.
void CommandTest::Settle(size_t from) {
    PostObdiiCommand(RequestPidInfoTableCommandEvent());
    const int marker = WaitFor(EVT_PID_INFO_TABLE, from);
    ASSERT_GE(marker, 0);
    // The event hands its table over as a raw array, so the receiver has to free it.
    delete[] EventAt<PidInfoTableEvent>(marker).GetTable();
}

void CommandTest::SelectNoVehicle() {
    const size_t from = EventCount();
    PostNoVehicleSelection();
    const int loaded = WaitFor(EVT_PARAMETER_SET_LOADED, from);
    ASSERT_GE(loaded, 0);
    ASSERT_TRUE(EventAt<ParameterSetLoadedEvent>(loaded).IsOk());
}

void CommandTest::StartSimulator(int protocol) {
    StartSimulatedElm327(settings_, vehicle_, protocol, pty_, elm_);
}

// The settings must already name a port, which StartSimulator sets. Result and VIN are both
// searched from the same mark, so either may arrive first.
void CommandTest::Connect() {
    const size_t from = EventCount();
    PostObdiiCommand(OpenConnectionCommandEvent("OBDII_GENERIC", false));
    const int result = WaitFor(EVT_CONNECTION_RESULT, from);
    ASSERT_GE(result, 0);
    ASSERT_EQ(kObdiiSuccess, EventAt<ConnectionResultEvent>(result).GetResult());
    ASSERT_GE(WaitFor(EVT_VIN, from), 0);
}

void CommandTest::ValidatePids() {
    const size_t from = EventCount();
    PostObdiiCommand(DetectSupportedPidsCommandEvent(1, ""));
    const int done = WaitFor(EVT_PID_VALIDATION_DONE, from);
    ASSERT_GE(done, 0);
    // An empty PID list counts as a failure here, since scans after it would have nothing to ask
    // for.
    ASSERT_FALSE(EventAt<PidValidationDoneEvent>(done).GetPidInfo().IsEmpty());
}

// The simulator keeps raw pointers to the vehicle and the link, so both must outlive it.
// CommandTest declares them before elm_ and therefore destroys them after it.
void StartSimulatedElm327(GlobalSettings& settings, sim::Vehicle& vehicle, int protocol,
                          std::unique_ptr<sim::PtyLink>& pty, std::unique_ptr<sim::Elm327>& elm,
                          bool paced) {
    sim::Elm327::Config config;
    config.protocol = protocol;
    config.paced = paced;
    config.baud_divisor = false;
    pty.reset(new sim::PtyLink);
    ASSERT_TRUE(pty->Create());
    elm.reset(new sim::Elm327(pty.get(), &vehicle, config));
    elm->Start();
    // The device path is read after Create has succeeded; a failed Create returns earlier and
    // leaves the settings unchanged.
    settings.SetObdiiInterfacePort(wxString::FromUTF8(pty->DevicePath()));
    settings.SetObdiiInterfaceType("TESSOLD");
}

std::vector<std::string> Texts(const StringArray& list) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list.Count(); ++i) out.push_back(list.Item(i)->c_str());
    return out;
}

}  // namespace cmdtest

// The worker on the program's facade for the tests of the diagnostic, script and plugin
// commands: a stand-in main frame that reads the events (and answers the worker's plugin
// settings request as the GUI side), the simulated ELM327, and a facade of which a test may
// script single calls that the vehicle or the databases cannot answer as the case needs.
#ifndef ORV_TESTS_APP_CORE_COMMAND_FIXTURE_H
#define ORV_TESTS_APP_CORE_COMMAND_FIXTURE_H

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/core/log_file.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "session/core/pid_configuration.h"
#include "settings/core/global_settings.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"

namespace cmdtest {

// One PID of a scripted parameter set.
struct FakePid {
    std::string uniqueId;
    bool supported;
    double metric;  // the value a scan gives
};

// The scripted calls. Each member left empty (or unset) leaves the call to the facade. Set by
// the test before its command, read by the facade on the worker (or GUI) thread; every access
// holds the mutex.
struct Script {
    std::mutex mutex;
    std::vector<std::string> calls;  // what the scripted calls were asked, in order

    // Trouble codes: the results and lists of the stored and the pending scan.
    bool codes = false;
    ObdiiResultCode storedResult = kObdiiSuccess;
    ObdiiResultCode pendingResult = kObdiiSuccess;
    std::vector<TroubleCodeEntry> stored, pending;
    std::vector<TroubleCodeEntry> current;  // the engine's list after the last scan

    // ScanParameter by unique id.
    std::function<ObdiiResultCode(const std::string& id, ObdiiPidValue* value)> scanParameter;
    // ScanParameterByDataId: ids answered with this metric number; the others go to the facade.
    std::vector<std::pair<std::string, double>> dataIds;

    // The parameter set of count, description and scan by index; onInfo runs before index i's
    // description is given.
    bool parameters = false;
    std::vector<FakePid> pids;
    std::function<void(uint32_t index)> onInfo;

    // Oxygen sensors: the locations read and their result.
    bool o2 = false;
    ObdiiResultCode o2Result = kObdiiSuccess;
    ObdiiO2SensorLocations locations = {};

    // Data import: the start's result, how many steps the download takes and what each does.
    bool import = false;
    ObdiiResultCode importStartResult = kObdiiSuccess;
    int importSteps = 0;
    int stepsDone = 0;
    bool importing = false;                      // from the start to the end of the download
    std::function<void(int step)> onImportStep;  // 1 first
    std::function<void()> onImportWorker;        // the engine step during the import
    void* importUserData = nullptr;

    // GetVehicleSelectionLists: the lists each of the four filters' texts answers.
    bool vehicleLists = false;

    // ShowPluginSettings: the thread it ran on, and whether the engine stepped meanwhile.
    std::thread::id settingsThread;
    int settingsCalls = 0;
    bool inSettings = false;
    int stepsDuringSettings = 0;
    int steps = 0;  // engine steps of the command loop

    void Reset();
    void Note(const std::string& call);
    std::vector<std::string> Calls();
};

Script& S();

class ScriptedFacade : public ObdiiFacadeWorkerEngine {
public:
    ~ScriptedFacade() override;
    ObdiiResultCode ObdiiWorker() override;
    ObdiiResultCode ScanCurrentTroubleCodes() override;
    ObdiiResultCode ScanPendingTroubleCodes() override;
    uint32_t GetTroubleCodeCount() override;
    ObdiiResultCode GetTroubleCode(uint32_t index, BaseString* code, BaseString* description,
                                   uint32_t* status, uint32_t* ecuAddress) override;
    ObdiiResultCode ScanParameter(const char* uniqueId, ObdiiPidValue* value, bool freezeFrame,
                                  uint32_t frameNumber) override;
    ObdiiResultCode ScanParameterByDataId(const char* dataId, ObdiiPidValue* value) override;
    uint32_t GetParameterCount() override;
    ObdiiResultCode GetParameterInfoByIndex(uint32_t index, ObdiiPidInfo* info) override;
    ObdiiResultCode ScanParameterByIndex(uint32_t index, ObdiiPidValue* value, bool freezeFrame,
                                         uint32_t frameNumber) override;
    ObdiiResultCode ReadO2SensorsPresent(ObdiiO2SensorLocations* locations) override;
    ObdiiResultCode ReadO2SensorTestResults(uint32_t bank, uint32_t sensor, uint32_t layoutFlag,
                                            ObdiiO2SensorTestResults* results) override;
    ObdiiResultCode ShowPluginSettings(const char* path) override;
    ObdiiResultCode StartAuxDataImport(const char* portName, const char* auxType,
                                       void* userData) override;
    ObdiiResultCode AuxDataImportStep(void* userData) override;
    bool IsAuxDataImportDone() override;
    ObdiiResultCode EndAuxDataImport() override;
    ObdiiResultCode GetVehicleSelectionLists(const char* year, const char* make, const char* model,
                                             const char* type, StringArray* years,
                                             StringArray* makes, StringArray* models,
                                             StringArray* types) override;
};

ObdiiWorkerEngine* MakeScriptedFacade();

// The stand-in main frame: statuses go to its list. A plugin settings request is only
// recorded; the test answers it as the main frame does.
class Frame : public apptest::StatusRouter {};

class CommandTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Handles what the worker posted until an event of the type arrives after the first
    // `from` events; its index, or -1 after the guard time.
    int WaitFor(wxEventType type, size_t from = 0, const std::function<void()>& poll = nullptr);
    template <typename T>
    const T& EventAt(int index) {
        return dynamic_cast<const T&>(*frame_->Events().at(static_cast<size_t>(index)));
    }
    size_t EventCount();
    // The indexes of the events of the type from `from` on.
    std::vector<int> IndexesOf(wxEventType type, size_t from);
    // Waits until the commands posted so far have run (the PID table behind them).
    void Settle(size_t from);

    void SelectNoVehicle();
    // The simulated ELM327 on a pseudo-terminal as the interface port, the vehicle speaking
    // the ELM protocol number (6: ISO 15765 11-bit 500 kbit/s, 2: SAE J1850 VPW), then the
    // connection.
    void StartSimulator(int protocol = 6);
    void Connect();
    // The engine scans only PIDs with valid ECUs: validates the parameter set against the
    // simulated vehicle (some seconds).
    void ValidatePids();

    GlobalSettings settings_;
    PidConfiguration pids_;
    LogFile log_;
    std::unique_ptr<Frame> frame_;
    sim::Vehicle vehicle_;
    std::unique_ptr<sim::PtyLink> pty_;
    std::unique_ptr<sim::Elm327> elm_;
};

std::vector<std::string> Texts(const StringArray& list);

// The simulated ELM327 on a new pseudo-terminal, the vehicle speaking the ELM protocol number,
// made the settings' interface (port and type); unpaced, it answers at once.
void StartSimulatedElm327(GlobalSettings& settings, sim::Vehicle& vehicle, int protocol,
                          std::unique_ptr<sim::PtyLink>& pty, std::unique_ptr<sim::Elm327>& elm,
                          bool paced = true);

}  // namespace cmdtest

#endif

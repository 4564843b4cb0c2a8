// The connection, vehicle and logging-session commands on the real worker thread: the
// program's facade over the definition databases talks to the simulated ELM327 on a
// pseudo-terminal or a 127.0.0.1 socket, and a stand-in main frame reads the events. Where a
// case needs an answer the vehicle cannot give, the facade is wrapped and that call scripted.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_messages.h"
#include "app/core/obdii_worker.h"
#include "base/clock.h"
#include "engine/obdii_internal_api.h"
#include "session/core/pid_configuration.h"
#include "settings/core/global_settings.h"
#include "storage/log_file_api.h"
#include "storage/vehicle_info_xml.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"

// The sanitizer's suppressions of this program are in obdii_worker_threads_test.cpp.

namespace {

using apptest::FakeLog;
using apptest::WaitUntil;

const char kVin[] = "1ORV0TESSOLD12345";

// What the wrapped facade was asked and what it is to answer instead of the engine. Set by
// the test before the command; read after its events arrived.
struct Script {
    // Guards the fields below, which the facade touches on the worker thread and the tests on
    // their own. Reset, Note and Calls lock it themselves, and std::mutex is not recursive, so
    // none of them may be called while a guard on it is held.
    std::mutex mutex;
    // Calls seen, in order ("OpenConnection:<id>", "CloseConnection", "Uninitialize", ...).
    std::vector<std::string> calls;
    // One entry for each StartLogging call, added before a scripted result is asked for, so a
    // start that the script refuses is listed as well.
    std::vector<StringArray> startIds;
    // An empty function leaves the call to the real engine. When set, this one and detectT16
    // replace the engine's call completely.
    std::function<ObdiiResultCode(const ObdiiConnectionInfo&)> openConnection;
    std::function<ObdiiResultCode(uint32_t address)> detectT16;
    // Works differently from the two above: only a failure replaces the engine's call. After
    // kObdiiSuccess the real StartLogging still runs, so a script can fail one chosen call and
    // leave the others real.
    std::function<ObdiiResultCode(int call)> startLogging;  // call 1 first
    bool noModules = false;
    int startCalls = 0;

    // Drops the scripted functions together with the recorded calls, so a test that resets between
    // cases has to install its script again afterwards.
    void Reset() {
        std::lock_guard<std::mutex> guard(mutex);
        calls.clear();
        startIds.clear();
        openConnection = nullptr;
        detectT16 = nullptr;
        startLogging = nullptr;
        noModules = false;
        startCalls = 0;
    }
    void Note(const std::string& call) {
        std::lock_guard<std::mutex> guard(mutex);
        calls.push_back(call);
    }
    std::vector<std::string> Calls() {
        std::lock_guard<std::mutex> guard(mutex);
        return calls;
    }
} gScript;

// Notes the calls the tests look at, gives the scripted answer where there is one and otherwise
// forwards to the real facade. Each scripted function is copied under the lock and called after
// the lock is released, because a script may block until the GUI side has acted, and must not keep
// the test out of gScript meanwhile.
class ScriptedFacade : public ObdiiFacadeWorkerEngine {
public:
    ~ScriptedFacade() override { apptest::NoteWorkerThread(); }
    ObdiiResultCode Uninitialize() override {
        gScript.Note("Uninitialize");
        return ObdiiFacadeWorkerEngine::Uninitialize();
    }
    ObdiiResultCode OpenConnection(const ObdiiConnectionInfo& connection) override {
        gScript.Note(std::string("OpenConnection:") + connection.DiagnosticSystemId.c_str());
        std::function<ObdiiResultCode(const ObdiiConnectionInfo&)> scripted;
        {
            std::lock_guard<std::mutex> guard(gScript.mutex);
            scripted = gScript.openConnection;
        }
        if (scripted) return scripted(connection);
        return ObdiiFacadeWorkerEngine::OpenConnection(connection);
    }
    ObdiiResultCode CloseConnection() override {
        gScript.Note("CloseConnection");
        return ObdiiFacadeWorkerEngine::CloseConnection();
    }
    ObdiiResultCode DetectT16(const char* port, uint32_t address) override {
        gScript.Note("DetectT16:" + std::to_string(address));
        std::function<ObdiiResultCode(uint32_t)> scripted;
        {
            std::lock_guard<std::mutex> guard(gScript.mutex);
            scripted = gScript.detectT16;
        }
        if (scripted) return scripted(address);
        return ObdiiFacadeWorkerEngine::DetectT16(port, address);
    }
    ObdiiResultCode StartLogging(uint32_t mode, const StringArray& ids) override {
        std::function<ObdiiResultCode(int)> scripted;
        int call;
        {
            std::lock_guard<std::mutex> guard(gScript.mutex);
            gScript.startIds.push_back(ids);
            // Counted under the same lock that stores the ids, so call number n belongs to
            // startIds[n - 1].
            call = ++gScript.startCalls;
            scripted = gScript.startLogging;
        }
        if (scripted) {
            const ObdiiResultCode result = scripted(call);
            if (result != kObdiiSuccess) return result;
        }
        return ObdiiFacadeWorkerEngine::StartLogging(mode, ids);
    }
    uint32_t GetModuleCount() override {
        {
            std::lock_guard<std::mutex> guard(gScript.mutex);
            // Reporting 0 here hides the modules from the detection while the connection and
            // everything else stay real.
            if (gScript.noModules) return 0;
        }
        return ObdiiFacadeWorkerEngine::GetModuleCount();
    }
};

// Nothing on the test side deletes the engine, so the caller of the factory takes it over.
ObdiiWorkerEngine* MakeScriptedFacade() { return new ScriptedFacade; }

// The stand-in main frame, which also keeps the order of status events among the others.
class Frame : public apptest::StatusRouter {
public:
    // A copy of what a test compares later. Events other than statuses fill in only the type;
    // their remaining fields are placeholders.
    struct Seen {
        wxEventType type;
        std::string text;  // a status's text, position and range
        bool active;
        int32_t position;
        int32_t range;
    };
    std::vector<Seen> seen;

protected:
    // Records before the base class handles the event, so the list follows the order of handling,
    // with statuses and other events in one sequence. The base's result is returned unchanged, so
    // recording does not alter the routing.
    bool TryBefore(wxEvent& event) override {
        if (event.GetEventType() == EVT_STATUS) {
            const auto& status = static_cast<StatusEvent&>(event);
            const StatusInfo& info = status.GetStatusInfo();
            seen.push_back(
                {EVT_STATUS, info.Text.c_str(), status.IsActive(), info.Position, info.Range});
        } else {
            seen.push_back({event.GetEventType(), "", false, 0, 0});
        }
        return apptest::StatusRouter::TryBefore(event);
    }
};

StringArray Ids(const std::vector<std::string>& ids) {
    StringArray list;
    for (const std::string& id : ids) list.Add(BaseString(id.c_str()));
    return list;
}
// The reverse of Ids: plain vectors compare element by element, and gtest prints both sides when
// they differ.
std::vector<std::string> Texts(const StringArray& list) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list.Count(); ++i) out.push_back(list.Item(i)->c_str());
    return out;
}

class CommandsTest : public ::testing::Test {
protected:
    // Everything the worker can reach is in place before InitObdiiLibrary starts the thread:
    // settings, PID configuration, log, engine factory and frame. Setting one of them later would
    // race with the first pass of the worker's loop.
    void SetUp() override {
        apptest::StartToolkit();
        gScript.Reset();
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
    // The reverse order matters as much. The thread has to be gone before the simulator, the frame
    // and the globals are taken away, since it could still use any of them. A test that has
    // already stopped the worker skips the stop but not the wait that follows.
    void TearDown() override {
        if (IsObdiiThreadRunning()) {
            EXPECT_TRUE(apptest::StopWorker());
        }
        // A thread that no longer counts as running may still be on its way out, so its end is
        // awaited separately. Only then can the commands it left in the queue be popped and
        // deleted here without a second consumer.
        EXPECT_TRUE(apptest::WaitForWorkerThreadGone());
        while (wxEvent* command = PopObdiiCommand()) delete command;
        if (elm_) elm_->Stop();
        // Handles the last events the worker posted while the frame still exists to receive them.
        frame_->Drain();
        frame_.reset();
        SetObdiiWorkerEngineFactory(nullptr);
        SetCurrentLogFile(nullptr);
        LogFileApiClear();
        SetPidConfiguration(nullptr);
        SetGlobalSettings(nullptr);
        apptest::DiscardConsoleMessages();
    }

    // Handles what the worker posted until an event of the type arrives after the first
    // `from` events; its index, or -1 after the guard time.
    int WaitFor(wxEventType type, size_t from = 0, const std::function<void()>& poll = nullptr) {
        // The scan starts again at `from` on each pass, so the first match is returned, including
        // one that had arrived before the call. The poll runs on the test's thread right after a
        // drain, when the status list is up to date; this is where the tests press Cancel.
        int found = -1;
        WaitUntil([&] {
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
    template <typename T>
    const T& EventAt(int index) {
        // A wrong index or type ends in an exception instead of a bad read: -1 from a failed wait
        // becomes a huge size_t that at() refuses, and dynamic_cast to a reference throws for
        // another event class. The reference points into the frame's list.
        return dynamic_cast<const T&>(*frame_->Events().at(static_cast<size_t>(index)));
    }
    // Drains first, so that everything posted up to now is counted. Taken just before a command is
    // posted, the count is the `from` of the following wait, and an older event of the same type
    // cannot be mistaken for the answer.
    size_t EventCount() {
        frame_->Drain();
        return frame_->Events().size();
    }
    // Types posted from index `from` on, without the statuses of the dialog and the
    // engine's connection-state reports.
    std::vector<wxEventType> TypesFrom(size_t from) {
        frame_->Drain();
        std::vector<wxEventType> types;
        for (size_t i = from; i < frame_->Events().size(); ++i) {
            const wxEventType type = frame_->Events()[i]->GetEventType();
            if (type != EVT_CONNECTION_STATUS) types.push_back(type);
        }
        return types;
    }
    // Waits until the commands posted so far have run: the PID table asked for behind them
    // marks their end (it talks to no vehicle and prints nothing).
    void Settle(size_t from) {
        PostObdiiCommand(RequestPidInfoTableCommandEvent());
        const int marker = WaitFor(EVT_PID_INFO_TABLE, from);
        ASSERT_GE(marker, 0);
        // The event hands over an array that its receiver must free exactly once. The event stays
        // in the frame's list afterwards, so its table pointer must not be used again.
        delete[] EventAt<PidInfoTableEvent>(marker).GetTable();
    }
    // Runs a command that posts no event of its own.
    void RunQuietly(const wxEvent& command) {
        // The index is taken before the command is posted; otherwise a table event from an earlier
        // call would pass for the marker of this one.
        const size_t from = EventCount();
        PostObdiiCommand(command);
        Settle(from);
    }

    // The generic vehicle of the databases (what the program selects without a vehicle).
    void SelectNoVehicle() {
        const size_t from = EventCount();
        PostNoVehicleSelection();
        const int loaded = WaitFor(EVT_PARAMETER_SET_LOADED, from);
        ASSERT_GE(loaded, 0);
        ASSERT_TRUE(EventAt<ParameterSetLoadedEvent>(loaded).IsOk());
    }
    // The simulator on a pseudo-terminal (or a 127.0.0.1 port), set as the interface port.
    void StartSimulator(bool tcp = false) {
        vehicle_.SetVin(kVin);
        sim::Elm327::Config config;
        config.protocol = 6;  // ISO 15765 11-bit 500 kbit/s
        config.baud_divisor = false;
        if (tcp) {
            tcp_.reset(new sim::TcpLink);
            ASSERT_TRUE(tcp_->Listen());
            // The port number is read only after Listen has succeeded, and goes into the address
            // the worker will open.
            port_ = "tcp://127.0.0.1:" + std::to_string(tcp_->Port());
            elm_.reset(new sim::Elm327(tcp_.get(), &vehicle_, config));
        } else {
            pty_.reset(new sim::PtyLink);
            ASSERT_TRUE(pty_->Create());
            port_ = pty_->DevicePath();
            elm_.reset(new sim::Elm327(pty_.get(), &vehicle_, config));
        }
        elm_->Start();
        // The open command carries only a system id and the dummy flag, so the worker learns the
        // port and the interface type from these settings. They must be written before Connect
        // posts its command.
        settings_.SetObdiiInterfacePort(wxString::FromUTF8(port_));
        settings_.SetObdiiInterfaceType("TESSOLD");
    }
    // The engine scans only PIDs with valid ECUs: the first call of the program validates
    // the parameter set against the simulator's vehicle (normal mode, some seconds), later
    // ones hand the engine the PID information that validation gave.
    void ValidatePids() {
        // Static because gtest builds a new fixture for each test, while the result of the slow
        // detection should serve them all. If no result arrives, the assertion leaves before the
        // assignment, the string stays empty and the next test tries the detection again.
        static std::string validated;
        const size_t from = EventCount();
        if (validated.empty()) {
            PostObdiiCommand(DetectSupportedPidsCommandEvent(1, ""));
            const int done = WaitFor(EVT_PID_VALIDATION_DONE, from);
            ASSERT_GE(done, 0);
            validated = EventAt<PidValidationDoneEvent>(done).GetPidInfo().c_str();
        } else {
            RunQuietly(PidInfoChangedCommandEvent(validated.c_str(), true, false));
        }
    }
    // Selection, simulator, connection and validation.
    void ConnectAndValidate() {
        // An ASSERT inside a helper returns from that helper only; the wrapper makes this function
        // stop as well. The steps depend on each other: the selection loads the parameter set, the
        // simulator supplies the port, and the validation needs both the set and an open
        // connection.
        ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
        ASSERT_NO_FATAL_FAILURE(StartSimulator());
        ASSERT_NO_FATAL_FAILURE(Connect());
        ASSERT_NO_FATAL_FAILURE(ValidatePids());
    }
    void Connect() {
        const size_t from = EventCount();
        PostObdiiCommand(OpenConnectionCommandEvent("OBDII_GENERIC", false));
        const int result = WaitFor(EVT_CONNECTION_RESULT, from);
        ASSERT_GE(result, 0);
        ASSERT_EQ(kObdiiSuccess, EventAt<ConnectionResultEvent>(result).GetResult());
        // The VIN follows the connection result as an event of its own. Waiting for it here keeps
        // it out of the range that a test examines after its next EventCount.
        ASSERT_GE(WaitFor(EVT_VIN, from), 0);
    }

    // The PID information table the worker posts; the test owns its records.
    std::vector<ObdiiPidInfo> PidTable() {
        const size_t from = EventCount();
        PostObdiiCommand(RequestPidInfoTableCommandEvent());
        const int index = WaitFor(EVT_PID_INFO_TABLE, from);
        if (index < 0) return {};
        const auto& event = EventAt<PidInfoTableEvent>(index);
        // The records are copied before the array is released. A count of 0 makes both iterators
        // equal and the vector empty, and delete[] accepts a null pointer. A timeout above gives
        // an empty vector too.
        std::vector<ObdiiPidInfo> table(event.GetTable(), event.GetTable() + event.GetCount());
        delete[] event.GetTable();
        return table;
    }
    // The logging states posted from `from` on.
    std::vector<uint32_t> StatesFrom(size_t from) {
        frame_->Drain();
        std::vector<uint32_t> states;
        for (size_t i = from; i < frame_->Events().size(); ++i) {
            if (frame_->Events()[i]->GetEventType() == EVT_LOGGING_STATE) {
                states.push_back(static_cast<LoggingStateEvent&>(*frame_->Events()[i]).GetState());
            }
        }
        return states;
    }

    // This object, the PID configuration and the log are reached by the worker through the globals
    // set in SetUp, so they have to live until TearDown has seen the thread end.
    GlobalSettings settings_;
    PidConfiguration pids_;
    LogFile log_;
    std::unique_ptr<Frame> frame_;
    sim::Vehicle vehicle_;
    std::unique_ptr<sim::PtyLink> pty_;
    std::unique_ptr<sim::TcpLink> tcp_;
    // Declared after the vehicle and both links, whose addresses it was given, so it is destroyed
    // before them.
    std::unique_ptr<sim::Elm327> elm_;
    std::string port_;
};

// ---- Connection ----

// The session's connection values as the accessors give them.
struct ConnectionValues {
    bool connected;
    std::string port;
    std::string protocol;
    std::string id;
    std::string name;
    bool auxConnected;
    std::string auxPort;
    bool operator==(const ConnectionValues& o) const {
        return connected == o.connected && port == o.port && protocol == o.protocol && id == o.id &&
               name == o.name && auxConnected == o.auxConnected && auxPort == o.auxPort;
    }
};
// Lets gtest print the fields in order when two sets of values differ.
std::ostream& operator<<(std::ostream& out, const ConnectionValues& v) {
    return out << v.connected << " " << v.port << " " << v.protocol << " " << v.id << " " << v.name
               << " " << v.auxConnected << " " << v.auxPort;
}
// Reads the values one after another through their accessors, not as a single snapshot. Call it
// once the event that ends a command has arrived, or it can mix values from before and after a
// change.
ConnectionValues Values() {
    return {IsObdiiConnected(),
            GetConnectedPortName().c_str(),
            GetProtocolName().ToStdString(),
            GetDiagnosticSystemId().c_str(),
            GetDiagnosticSystemName().c_str(),
            IsAuxInputConnected(),
            GetAuxInputPort().c_str()};
}
const ConnectionValues kClosed = {false, "N/A", "N/A", "", "", false, "N/A"};

TEST_F(CommandsTest, OpeningReadsTheVinAndClosingResetsTheSession) {
    // Both transports run on the same worker and the same fixture, so the second pass also shows
    // that a new connection can follow a closed one.
    for (bool tcp : {false, true}) {
        SCOPED_TRACE(tcp ? "tcp" : "pty");
        ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
        ASSERT_NO_FATAL_FAILURE(StartSimulator(tcp));
        // `seen` also holds the dialog's statuses, so its indexes do not match those of Events()
        // and each list needs its own starting point.
        const size_t seen = frame_->seen.size();
        const size_t from = EventCount();
        ASSERT_NO_FATAL_FAILURE(Connect());

        // The statuses and the results in the order they were posted.
        std::vector<std::string> order;
        for (size_t i = seen; i < frame_->seen.size(); ++i) {
            const Frame::Seen& event = frame_->seen[i];
            // Inactive and empty statuses are skipped and a repeated text counts once. The number
            // of updates depends on timing; the sequence of texts does not.
            if (event.type == EVT_STATUS && event.active && !event.text.empty() &&
                (order.empty() || order.back() != event.text)) {
                order.push_back(event.text);
            } else if (event.type == EVT_CONNECTION_RESULT) {
                order.push_back("CONNECTION_RESULT");
            } else if (event.type == EVT_VIN) {
                order.push_back("VIN");
            }
        }
        const std::vector<std::string> expected = {"Opening OBD-II Connection...",
                                                   "CONNECTION_RESULT", "Retrieving VIN...", "VIN"};
        EXPECT_EQ(expected, order);
        // The event is already in the list after Connect, so this wait returns at once and serves
        // as a lookup.
        EXPECT_EQ(std::string(kVin), EventAt<VinEvent>(WaitFor(EVT_VIN, from)).GetVin().c_str());
        // The engine's name of the data port: the device, or "TCP" for a socket.
        const ConnectionValues open = {true,
                                       tcp ? "TCP" : port_,
                                       "CAN (11-bit)",
                                       "OBDII_GENERIC",
                                       "Generic OBD-II (SAE J1979)",
                                       false,
                                       "N/A"};
        EXPECT_EQ(open, Values());

        // Closing twice: the second finds it closed and says and posts the same.
        for (int round = 0; round < 2; ++round) {
            // A new recorder for each round, so one closing line is expected both times and the
            // first cannot stand in for the second.
            apptest::MessageRecorder messages;
            const size_t before = EventCount();
            PostObdiiCommand(CloseConnectionCommandEvent());
            ASSERT_GE(WaitFor(EVT_CONNECTION_CLOSED, before), 0) << round;
            EXPECT_EQ(kClosed, Values()) << round;
            EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "OBD-II Connection Closed."));
        }
        elm_->Stop();
        // Destroyed before the next pass sets up another link. A null pointer also tells TearDown
        // that there is no simulator left to stop.
        elm_.reset();
    }
}

struct SystemCase {
    const char* name;
    std::vector<std::string> ids;
    const char* requested;
    const char* used;
};

TEST_F(CommandsTest, AnUnknownSystemIsReplacedAndBothLinesPrinted) {
    // The cases spell out the choice of a system. A requested id that is in the list is used as it
    // is. Otherwise the generic id is taken if the list has it or is empty, and failing that the
    // first entry. Letter case counts: with "B" and "obdii_generic" in the list, a request for "X"
    // ends at "B".
    const SystemCase cases[] = {
        {"known", {"A", "OBDII_GENERIC"}, "A", "A"},
        {"generic in the list", {"A", "OBDII_GENERIC"}, "X", "OBDII_GENERIC"},
        {"empty list", {}, "X", "OBDII_GENERIC"},
        {"other ids", {"B", "C"}, "X", "B"},
        {"case counts", {"B", "obdii_generic"}, "X", "B"},
    };
    {
        // The engine's answer is not the point here: the connection fails on its own terms.
        std::lock_guard<std::mutex> guard(gScript.mutex);
        gScript.openConnection = [](const ObdiiConnectionInfo&) {
            return kObdiiDataPortOpenFailed;
        };
    }
    for (const SystemCase& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The lists are shared with the worker, so they are changed under the session's lock.
            // The block ends before the command is posted, so the worker does not find the lock
            // still held by this thread.
            ObdiiScopedLock lock;
            ObdiiSession& session = GetObdiiSession();
            session.DiagnosticSystemIds.Clear();
            session.DiagnosticSystemNames.Clear();
            for (const std::string& id : c.ids) {
                session.DiagnosticSystemIds.Add(BaseString(id.c_str()));
                // Ids and names are filled in step, so that a name has the same index as its id.
                session.DiagnosticSystemNames.Add(BaseString(("name of " + id).c_str()));
            }
        }
        // Clears the calls of the previous case and, with them, the script, which is therefore
        // installed again below.
        gScript.Reset();
        {
            std::lock_guard<std::mutex> guard(gScript.mutex);
            gScript.openConnection = [](const ObdiiConnectionInfo&) {
                return kObdiiDataPortOpenFailed;
            };
        }
        apptest::MessageRecorder messages;
        const size_t from = EventCount();
        PostObdiiCommand(OpenConnectionCommandEvent(c.requested, false));
        const int result = WaitFor(EVT_CONNECTION_RESULT, from);
        ASSERT_GE(result, 0);
        EXPECT_EQ(kObdiiDataPortOpenFailed, EventAt<ConnectionResultEvent>(result).GetResult());
        // Comparing the whole list checks more than the id: one attempt was made, with no retry
        // and no CloseConnection after the failure.
        EXPECT_EQ(std::vector<std::string>{std::string("OpenConnection:") + c.used},
                  gScript.Calls());
        // The request and its replacement are reported on separate lines, so both are counted: one
        // each when the id was replaced, none when it was known.
        const bool replaced = std::string(c.requested) != c.used;
        EXPECT_EQ(replaced ? 1 : 0,
                  messages.Count(ObdiiMessageKind::kError, std::string("ERROR: Unknown diagnostic "
                                                                       "system: ") +
                                                               c.requested));
        EXPECT_EQ(
            replaced ? 1 : 0,
            messages.Count(ObdiiMessageKind::kError,
                           std::string("ERROR: Using this diagnostic system instead: ") + c.used));
        const std::string failed = "Failed to open OBD-II connection! Error 100: " +
                                   std::string(FormatObdiiError(kObdiiDataPortOpenFailed).c_str());
        EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kError, failed));
        EXPECT_EQ(kClosed, Values());
        // No VIN is read after a failure.
        EXPECT_EQ(std::vector<wxEventType>{EVT_CONNECTION_RESULT}, TypesFrom(from));
    }
}

TEST_F(CommandsTest, ADummyConnectionNeedsItsAuxInputAndEndsWithoutIt) {
    // With aux input 1 unusable, a dummy connection can fail at two points. Without a type it is
    // refused before the engine is called; with a port that cannot be opened it is fully opened
    // first and then closed again.
    ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
    // Aux type "None": 800 and the engine is not asked.
    settings_.SetAuxInput1Port("/dev/null");
    settings_.SetAuxInput1Type("None");
    {
        apptest::MessageRecorder messages;
        const size_t from = EventCount();
        PostObdiiCommand(OpenConnectionCommandEvent("OBDII_GENERIC", true));
        const int result = WaitFor(EVT_CONNECTION_RESULT, from);
        ASSERT_GE(result, 0);
        EXPECT_EQ(kObdiiUnknownAuxInputType, EventAt<ConnectionResultEvent>(result).GetResult());
        EXPECT_TRUE(gScript.Calls().empty());
        EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kError,
                                    "You must select both an aux input port and type!"));
        EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kError,
                                    "Failed to open OBD-II connection! Error 800: " +
                                        std::string(FormatObdiiError(800).c_str())));
        EXPECT_EQ(kClosed, Values());
    }
    // A port that does not open: the dummy connection opens, reads its VIN and is closed.
    settings_.SetAuxInput1Port("/dev/orv-no-such-port");
    settings_.SetAuxInput1Type("LM-1");
    {
        apptest::MessageRecorder messages;
        const size_t from = EventCount();
        PostObdiiCommand(OpenConnectionCommandEvent("OBDII_GENERIC", true));
        // The close is the last of the three events expected, so once it is here the list compared
        // below is complete.
        ASSERT_GE(WaitFor(EVT_CONNECTION_CLOSED, from), 0);
        const std::vector<wxEventType> expected = {EVT_CONNECTION_RESULT, EVT_VIN,
                                                   EVT_CONNECTION_CLOSED};
        EXPECT_EQ(expected, TypesFrom(from));
        // The aux failure does not change the result already posted: the open itself reports
        // success, and the close that follows is what ends the connection.
        EXPECT_EQ(kObdiiSuccess,
                  EventAt<ConnectionResultEvent>(WaitFor(EVT_CONNECTION_RESULT, from)).GetResult());
        const std::vector<std::string> calls = {"OpenConnection:OBDII_GENERIC", "CloseConnection"};
        EXPECT_EQ(calls, gScript.Calls());
        // The failed aux input is reported as an info line, unlike the error lines of the refused
        // open above.
        EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo,
                                    "Failed to connect aux input 1 to LM-1 on "
                                    "/dev/orv-no-such-port. Error 100: " +
                                        std::string(FormatObdiiError(100).c_str())));
        EXPECT_EQ(kClosed, Values());
        EXPECT_FALSE(IsDummyConnection());
    }
}

// `answersAt` and `cancelAt` steer the scripted engine and the poll; the last three fields are
// what the search must leave behind. `lastAsked` is the highest address tried, counting from 0.
struct T16Case {
    const char* name;
    int answersAt;  // -1: none answers
    int cancelAt;   // -1: no cancel
    int lastAsked;
    const char* line;
    uint32_t stored;
};

TEST_F(CommandsTest, TheT16SearchStoresTheAddressFound) {
    // An answer at 34 ends the search after 35 calls, 0 to 34, and 34 (0x22) is stored. Without an
    // answer all 256 addresses are tried and the setting keeps its 7. A cancel during address 5
    // lets that call finish, and address 6 is never asked.
    const T16Case cases[] = {
        {"found", 34, -1, 34, "Found T16 destination address: 34 (0x22)", 34},
        {"none answers", -1, -1, 255, "T16 destination address not found!", 7},
        {"cancelled", -1, 5, 5, "T16 destination address not found!", 7},
    };
    for (const T16Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings_.SetT16DestinationAddress(7);
        gScript.Reset();
        // Shared ownership, because the script stays in gScript after this pass of the loop and
        // the worker may hold a copy of it. For the same reason the lambda takes the case by
        // value.
        auto cancelled = std::make_shared<std::atomic<bool>>(false);
        {
            std::lock_guard<std::mutex> guard(gScript.mutex);
            gScript.detectT16 = [c, cancelled](uint32_t address) {
                // Held until the user's Cancel has reached the status list.
                if (static_cast<int>(address) == c.cancelAt)
                    WaitUntil([&] { return cancelled->load(); });
                return static_cast<int>(address) == c.answersAt ? kObdiiSuccess
                                                                : kObdiiInterfaceCommFailure;
            };
        }
        apptest::MessageRecorder messages;
        const size_t from = EventCount();
        PostObdiiCommand(DetectT16CommandEvent("/dev/ttyUSB0"));
        PostObdiiCommand(ReadVinCommandEvent());  // marks the end of the search
        // The " (" after the number makes the match exact: for 5 it does not match "address 50 (".
        // Without a cancel the text is built from -1 and the poll below never looks for it.
        const std::string held =
            "Scanning destination address " + std::to_string(c.cancelAt) + " (";
        ASSERT_GE(WaitFor(EVT_VIN, from,
                          [&] {
                              const std::string shown = frame_->list.Displayed().Text.c_str();
                              if (c.cancelAt >= 0 && !*cancelled &&
                                  shown.find(held) != std::string::npos) {
                                  // Cancel is pressed before the flag is set. The worker stands in
                                  // the scripted call for address 5 until it sees the flag, so by
                                  // the time it goes on the cancel is already in the status list.
                                  EXPECT_TRUE(frame_->list.CancelDisplayed());
                                  *cancelled = true;
                              }
                          }),
                  0);
        std::vector<std::string> expected;
        for (int a = 0; a <= c.lastAsked; ++a) expected.push_back("DetectT16:" + std::to_string(a));
        // Taken after the VIN event. That command was queued behind the search, so the search has
        // ended and no further call can be added.
        std::vector<std::string> calls = gScript.Calls();
        EXPECT_EQ(expected, calls);
        EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, c.line));
        EXPECT_EQ(c.stored, settings_.GetT16DestinationAddress());
    }
}

// ---- Logging sessions ----

TEST_F(CommandsTest, AVehicleSelectionStopsTheRecordingFirst) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndValidate());
    const size_t from = EventCount();
    PostObdiiCommand(StartLoggingCommandEvent(kLogSessionRecording, 1, Ids({"SAE.RPM"})));
    ASSERT_GE(WaitFor(EVT_LOGGING_STATE, from), 0);
    EXPECT_TRUE(IsRecording());
    const size_t before = EventCount();
    PostNoVehicleSelection();
    ASSERT_GE(WaitFor(EVT_PARAMETER_SET_LOADED, before), 0);
    // Only these two types are kept, since the order between the stop and the loaded set is the
    // point; other events may come between them.
    std::vector<wxEventType> types;
    for (wxEventType type : TypesFrom(before)) {
        if (type == EVT_LOGGING_STATE || type == EVT_PARAMETER_SET_LOADED) types.push_back(type);
    }
    const std::vector<wxEventType> expected = {EVT_LOGGING_STATE, EVT_PARAMETER_SET_LOADED};
    EXPECT_EQ(expected, types);
    // State 2 is the stopped state, the one the stop command posts in the session table further
    // down.
    EXPECT_EQ(std::vector<uint32_t>{2}, StatesFrom(before));
    EXPECT_FALSE(IsLoggingActive());
}

TEST_F(CommandsTest, RecordedFramesReachTheLogFileStampedFromTheEnginesStart) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndValidate());
    // 0 means that no session is running; it must be back once the session has stopped.
    EXPECT_EQ(0, GetLoggerStartTime());
    const size_t from = EventCount();
    PostObdiiCommand(
        StartLoggingCommandEvent(kLogSessionRecording, 1, Ids({"SAE.RPM", "SAE.VSS"})));
    ASSERT_GE(WaitFor(EVT_LOGGING_STATE, from), 0);
    const int64_t start = GetLoggerStartTime();
    EXPECT_NE(0, start);
    // The session keeps its start in local time and the log in UTC, so the two agree only after
    // the conversion.
    EXPECT_EQ(LocalMsToUtcMs(start), log_.GetStartTime());
    int rpm = 700;
    ASSERT_TRUE(WaitUntil([&] {
        frame_->Drain();  // the PID values posted to the frame
        // The speed rises by 4 on each poll, 704 at the first, so the simulator does not answer
        // with one constant value.
        vehicle_.SetRpm(rpm += 4);
        // The loop at the end reads frames 0 to 99, so the session may stop only when at least 100
        // are there.
        return log_.GetFrameCount() >= 100;
    }));
    const size_t before = EventCount();
    PostObdiiCommand(StopLoggingCommandEvent());
    ASSERT_GE(WaitFor(EVT_LOGGING_STATE, before), 0);
    EXPECT_EQ(0, GetLoggerStartTime());
    // Stopping clears the session's start but not the log's, which its recorded frames still need.
    EXPECT_EQ(LocalMsToUtcMs(start), log_.GetStartTime());

    // -1 lies below any frame time, so a first frame at 0 passes the ordering check.
    int64_t previous = -1;
    for (uint32_t i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        ObdiiPidValue first, second;
        ASSERT_TRUE(log_.GetFramePidValue(i, "SAE.RPM", first));
        ASSERT_TRUE(log_.GetFramePidValue(i, "SAE.VSS", second));
        // The frame begins at the time of its first value, counted from the engine's start.
        EXPECT_EQ(static_cast<int64_t>(first.TimeStamp), log_.GetFrameTime(i));
        EXPECT_LE(first.TimeStamp, second.TimeStamp);
        EXPECT_LE(previous, log_.GetFrameTime(i));
        previous = log_.GetFrameTime(i);
    }
}

// The values' stamps count from the engine's monotonic start, which the session keeps beside
// the local start: a stamp plus that start is a reading of the monotonic clock between the
// start command and the value's arrival.
TEST_F(CommandsTest, TheSessionKeepsTheMonotonicOriginOfTheValuesStamps) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndValidate());
    EXPECT_EQ(0, GetLoggerMonotonicStartTime());
    // Read before the command is posted. Together with the reading after the state event it
    // encloses the engine's start from both sides.
    const int64_t before = MonotonicTimeMs();
    const size_t from = EventCount();
    PostObdiiCommand(StartLoggingCommandEvent(kLogSessionDragStripRun, 1, Ids({"SAE.VSS"})));
    ASSERT_GE(WaitFor(EVT_LOGGING_STATE, from), 0);
    const int64_t start = GetLoggerMonotonicStartTime();
    EXPECT_LE(before, start);
    EXPECT_LE(start, MonotonicTimeMs());
    int values = 0;
    // Kept outside the lambda so that each poll goes on where the last one ended and no value is
    // counted twice.
    size_t next = from;
    ASSERT_TRUE(WaitUntil([&] {
        frame_->Drain();
        // Read after the drain: each value in the list had arrived by then, so its start plus
        // stamp cannot lie beyond this reading. Read before the drain, it could be older than a
        // value that came in between.
        const int64_t now = MonotonicTimeMs();
        for (; next < frame_->Events().size(); ++next) {
            const wxEvent& event = *frame_->Events()[next];
            if (event.GetEventType() != EVT_PID_VALUE) continue;
            const uint32_t stamp = static_cast<const PidValueEvent&>(event).GetPidValue().TimeStamp;
            EXPECT_LE(start + stamp, now);
            ++values;
        }
        return values >= 20;
    }));
    const size_t stop = EventCount();
    PostObdiiCommand(StopLoggingCommandEvent());
    ASSERT_GE(WaitFor(EVT_LOGGING_STATE, stop), 0);
    EXPECT_EQ(0, GetLoggerMonotonicStartTime());
}

// A session over a log that already holds frames (an opened log under monitoring, the
// terminal, a dyno pull) leaves its start and so every frame's relative time as they were; a
// recording into the emptied log takes the engine's start.
TEST_F(CommandsTest, OnlyAnEmptyLogTakesTheSessionsStartTime) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndValidate());
    const int64_t opened = 1600000000000;
    log_.SetStartTime(opened);
    for (int i = 0; i < 3; ++i) {
        // Frames at 0, 1000 and 2000 ms after the log's start. Frame 2 must still read 2000 after
        // each session; a changed log start would shift it.
        log_.BeginFrame(opened + 1000 * i);
        log_.EndFrame();
    }
    const struct {
        uint32_t type;
        uint32_t mode;
    } sessions[] = {{kLogSessionMonitoring, 1}, {kLogSessionTerminal, 2}, {kLogSessionDynoPull, 1}};
    for (const auto& session : sessions) {
        SCOPED_TRACE(session.type);
        // The three sessions run one after another over the same log, so each must end with its
        // own stop before the next can start.
        size_t from = EventCount();
        PostObdiiCommand(StartLoggingCommandEvent(session.type, session.mode, Ids({"SAE.RPM"})));
        ASSERT_GE(WaitFor(EVT_LOGGING_STATE, from), 0);
        EXPECT_NE(0, GetLoggerStartTime());
        from = EventCount();
        PostObdiiCommand(StopLoggingCommandEvent());
        ASSERT_GE(WaitFor(EVT_LOGGING_STATE, from), 0);
        EXPECT_EQ(opened, log_.GetStartTime());
        EXPECT_EQ(3u, log_.GetFrameCount());
        EXPECT_EQ(2000, log_.GetFrameTime(2));
    }
    // Once the frames are gone the log counts as empty, and the next recording sets its start,
    // replacing the old one.
    log_.Clear();
    const size_t from = EventCount();
    PostObdiiCommand(StartLoggingCommandEvent(kLogSessionRecording, 1, Ids({"SAE.RPM"})));
    ASSERT_GE(WaitFor(EVT_LOGGING_STATE, from), 0);
    EXPECT_EQ(LocalMsToUtcMs(GetLoggerStartTime()), log_.GetStartTime());
    const size_t before = EventCount();
    PostObdiiCommand(StopLoggingCommandEvent());
    ASSERT_GE(WaitFor(EVT_LOGGING_STATE, before), 0);
}

// One command of the session table and what it must leave behind.
struct SessionStep {
    const char* name;
    std::function<void()> post;
    std::vector<uint32_t> states;    // logging states posted
    std::vector<std::string> lines;  // info and error lines printed
    uint32_t typeAfter;
    bool startTimeAfter;  // GetLoggerStartTime not 0
    bool starts;          // the engine's logging is started, with these ids
    // Compared only for a step that starts the engine; in the other steps it is left empty and not
    // read.
    std::vector<std::string> scanned;
};

TEST_F(CommandsTest, TheSessionCommandsFollowTheSessionType) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndValidate());
    // Builds the error line as it is printed: the sentence, the code as a number, then the
    // engine's text for that code.
    auto error = [](const char* line, ObdiiResultCode code) {
        return std::string(line) + " Error " + std::to_string(code) + ": " +
               FormatObdiiError(code).c_str();
    };
    auto start = [](uint32_t type, uint32_t mode, std::vector<std::string> ids) {
        // Captures by value, because the returned function runs from the step table long after
        // this lambda's arguments are gone.
        return [=] { PostObdiiCommand(StartLoggingCommandEvent(type, mode, Ids(ids))); };
    };
    auto stop = [] { PostObdiiCommand(StopLoggingCommandEvent()); };
    auto restart = [] { PostObdiiCommand(RestartLoggingCommandEvent()); };
    // The selection differs on purpose from the SAE.RPM that the recording starts with. A restart
    // must scan what is selected now, so one that reused the old ids would show up in the
    // comparison.
    pids_.Reset(false);
    pids_.SelectPid("SAE.VSS");
    pids_.SelectPid("SAE.ECT");
    // The steps run in this order on one session, and the state left by each is the precondition
    // of the next, so a row cannot be moved or dropped alone. In the states column 1 is started, 2
    // stopped, 3 paused and 4 resumed. A restart posts no state, and in this table it reaches the
    // engine only for type 1, not for type 7 or the terminal.
    const SessionStep steps[] = {
        {"stop without a session", stop, {}, {}, 0, false, false, {}},
        {"pause without a session",
         [] { SetLoggingPaused(1); },
         {},
         {error("Failed to pause OBD-II logging!", kObdiiLoggingNotStarted)},
         0,
         false,
         false,
         {}},
        // The request left by the failed pause must not pause the next session.
        {"record",
         start(1, 1, {"SAE.RPM"}),
         {1},
         {"OBD-II data recording started."},
         1,
         true,
         true,
         {"SAE.RPM"}},
        {"a second start", start(2, 1, {"SAE.VSS"}), {}, {}, 1, true, false, {}},
        {"pause", [] { SetLoggingPaused(1); }, {3}, {"OBD-II logging paused."}, 1, true, false, {}},
        {"resume",
         [] { SetLoggingPaused(0); },
         {4},
         {"OBD-II logging resumed."},
         1,
         true,
         false,
         {}},
        {"restart while recording", restart, {}, {}, 1, true, true, Texts(pids_.GetSelectedPids())},
        {"stop", stop, {2}, {"OBD-II logging stopped."}, 0, false, false, {}},
        {"type 7",
         start(7, 1, {"SAE.RPM"}),
         {1},
         {"OBD-II logging started."},
         7,
         true,
         true,
         {"SAE.RPM"}},
        {"restart of type 7", restart, {}, {}, 7, true, false, {}},
        {"stop type 7", stop, {2}, {"OBD-II logging stopped."}, 0, false, false, {}},
        {"terminal", start(3, 2, {}), {1}, {"OBD-II terminal started."}, 3, true, true, {}},
        {"restart in the terminal", restart, {}, {}, 3, true, false, {}},
        {"stop the terminal", stop, {2}, {"OBD-II logging stopped."}, 0, false, false, {}},
    };
    for (const SessionStep& step : steps) {
        SCOPED_TRACE(step.name);
        int startsBefore;
        {
            std::lock_guard<std::mutex> guard(gScript.mutex);
            // startCalls runs on through the whole table, so each step is measured against its own
            // starting value.
            startsBefore = gScript.startCalls;
        }
        apptest::MessageRecorder messages;
        const size_t from = EventCount();
        step.post();
        // Several steps must post nothing at all, so there is no event to wait for; the marker
        // shows that the worker is past the step.
        ASSERT_NO_FATAL_FAILURE(Settle(from));
        EXPECT_EQ(step.states, StatesFrom(from));
        std::vector<std::string> lines;
        for (const auto& line : messages.Lines()) {
            if (line.first == ObdiiMessageKind::kInfo || line.first == ObdiiMessageKind::kError) {
                lines.push_back(line.second);
            }
        }
        EXPECT_EQ(step.lines, lines);
        EXPECT_EQ(step.typeAfter, GetLoggingSessionType());
        EXPECT_EQ(step.startTimeAfter, GetLoggerStartTime() != 0);
        // The request stays as the GUI set it (also after a failed pause); a start clears it.
        const std::string name = step.name;
        EXPECT_EQ(name == "pause without a session" || name == "pause", IsLoggingPaused());
        std::lock_guard<std::mutex> guard(gScript.mutex);
        // Fatal on a mismatch, because the next check reads the last entry of startIds, which has
        // to be the one this step added.
        ASSERT_EQ(startsBefore + (step.starts ? 1 : 0), gScript.startCalls);
        if (step.starts) {
            EXPECT_EQ(step.scanned, Texts(gScript.startIds.back()));
        }
    }
}

TEST_F(CommandsTest, AFailedRestartEndsTheSessionWithAnErrorLineOnly) {
    ASSERT_NO_FATAL_FAILURE(ConnectAndValidate());
    {
        std::lock_guard<std::mutex> guard(gScript.mutex);
        // Call 1 is the start below and goes on to the real engine; call 2 is the restart, which
        // fails before the engine is reached.
        gScript.startLogging = [](int call) { return call == 2 ? kObdiiError : kObdiiSuccess; };
    }
    const size_t from = EventCount();
    PostObdiiCommand(StartLoggingCommandEvent(kLogSessionMonitoring, 1, Ids({"SAE.RPM"})));
    ASSERT_GE(WaitFor(EVT_LOGGING_STATE, from), 0);
    EXPECT_NE(0, GetLoggerStartTime());
    apptest::MessageRecorder messages;
    const size_t before = EventCount();
    RunQuietly(RestartLoggingCommandEvent());
    // The session ends without a stopped state being posted; only the session values and the error
    // line show it.
    EXPECT_TRUE(StatesFrom(before).empty());
    EXPECT_EQ(0u, GetLoggingSessionType());
    EXPECT_EQ(0, GetLoggerStartTime());
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kError,
                                "Failed to restart OBD-II data logging! Error 10: " +
                                    std::string(FormatObdiiError(kObdiiError).c_str())));
}

// ---- The command loop's own paths ----

TEST_F(CommandsTest, CommandsQueuedTogetherRunInOrderBeforeOneStep) {
    // The worker gets its engine when it starts, so it has to be stopped and gone before another
    // factory can take effect.
    ASSERT_TRUE(apptest::StopWorker());
    ASSERT_TRUE(apptest::WaitForWorkerThreadGone());
    // An engine without a facade that counts its steps.
    FakeLog().Reset();
    // Shared with the step callback, which is stored in the fake's log and runs on the worker
    // thread.
    auto gate = std::make_shared<apptest::StepGate>();
    {
        std::lock_guard<std::mutex> guard(FakeLog().mutex);
        FakeLog().onStep = [gate](int step) { gate->Pass(step); };
    }
    SetObdiiWorkerEngineFactory(&apptest::MakeFakeEngine);
    // Armed before the thread starts, so that a step is caught and held however quickly the loop
    // begins.
    gate->Arm();
    InitObdiiLibrary();
    ASSERT_TRUE(IsObdiiThreadRunning());
    // While the worker is held inside a step it takes no commands. The four posted below are
    // therefore all in the queue before it goes on, which is what makes the step count
    // predictable.
    gate->WaitHeld();
    const int held = gate->HeldStep();
    const size_t from = EventCount();
    PostObdiiCommand(CloseConnectionCommandEvent());
    PostObdiiCommand(ReadVinCommandEvent());
    PostObdiiCommand(RequestPidInfoTableCommandEvent());
    PostObdiiCommand(QuitCommandEvent());
    gate->Release();
    ASSERT_TRUE(WaitUntil([] { return !IsObdiiThreadRunning(); }));
    {
        std::lock_guard<std::mutex> guard(FakeLog().mutex);
        // If the worker was held in step 1, the count must end at 2: one pass takes all four
        // commands, quit included, and one step follows before the loop ends. A step after each
        // command would give a higher number.
        EXPECT_EQ(held + 1, FakeLog().steps);
        // The fake's log outlives this test, so the callback and its hold on the gate are dropped
        // here.
        FakeLog().onStep = nullptr;
    }
    const std::vector<wxEventType> expected = {EVT_CONNECTION_CLOSED, EVT_VIN, EVT_PID_INFO_TABLE};
    EXPECT_EQ(expected, TypesFrom(from));
    // Without a facade: no VIN, and no parameter to describe.
    EXPECT_EQ(0u, EventAt<VinEvent>(WaitFor(EVT_VIN, from)).GetVin().Length());
    EXPECT_EQ(0u, EventAt<PidInfoTableEvent>(WaitFor(EVT_PID_INFO_TABLE, from)).GetCount());
}

TEST_F(CommandsTest, ASilentVehicleWithTheReconnectDeclinedIsClosedByTheLoop) {
    ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(Connect());
    const size_t from = EventCount();
    // No command is posted from here on; the worker's own steps have to notice that the answers
    // have stopped.
    elm_->SetSilent(true);
    const std::string lost = "Vehicle connection has been lost. Reconnecting...";
    bool declined = false;
    ASSERT_GE(WaitFor(EVT_CONNECTION_CLOSED, from,
                      [&] {
                          const StatusInfo shown = frame_->list.Displayed();
                          // Only the start of the text is compared, since more may follow it. The
                          // flag takes the result of the cancel, so a press that did not take
                          // effect is tried again at the next poll, and one that did is not
                          // repeated.
                          if (!declined &&
                              std::string(shown.Text.c_str()).compare(0, lost.size(), lost) == 0) {
                              declined = frame_->list.CancelDisplayed();
                          }
                      }),
              0);
    EXPECT_TRUE(declined);
    EXPECT_EQ(kClosed, Values());
    const std::vector<std::string> calls = gScript.Calls();
    // The lost connection must be closed once, not again by a later pass of the loop.
    EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "CloseConnection"));
}

TEST_F(CommandsTest, QuitWhileConnectedClosesTheConnectionFirst) {
    ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(Connect());
    // Forgets the calls made by Connect, so that the list below holds only what quitting caused.
    gScript.Reset();
    const size_t from = EventCount();
    ASSERT_TRUE(apptest::StopWorker());
    // The order is the point: the connection is closed while the engine is still initialised.
    const std::vector<std::string> calls = {"CloseConnection", "Uninitialize"};
    EXPECT_EQ(calls, gScript.Calls());
    EXPECT_EQ(std::vector<wxEventType>{EVT_CONNECTION_CLOSED}, TypesFrom(from));
    EXPECT_EQ(kClosed, Values());
}

// ---- Modules, PIDs and their settings ----

struct ModuleCase {
    const char* name;
    bool connected;
    bool enginesModules;  // the engine reports the modules it finds
    bool posted;
    std::vector<std::string> systems;
};

TEST_F(CommandsTest, ModuleDetectionAddsToTheDocumentPassedIn) {
    ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
    VehicleModuleInfoXml earlier;
    // A module from an earlier run, with an address the simulator's modules do not use, so that
    // adding to the document can be told from replacing it.
    earlier.AddEcu(0x10, "Earlier module", 0x14);
    earlier.AddEcuDataInfo(0x10, 3, "Calibration", "CAL-1");
    // The case without a connection comes first, because the loop only ever connects and the later
    // cases share the one connection.
    const ModuleCase cases[] = {
        {"not connected", false, true, false, {}},
        {"none found", true, false, true, {}},
        {"found", true, true, true, {"OBDII_GENERIC"}},
    };
    for (const ModuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.connected && !IsObdiiConnected()) {
            ASSERT_NO_FATAL_FAILURE(StartSimulator());
            ASSERT_NO_FATAL_FAILURE(Connect());
        }
        {
            std::lock_guard<std::mutex> guard(gScript.mutex);
            gScript.noModules = !c.enginesModules;
        }
        apptest::MessageRecorder messages;
        const size_t from = EventCount();
        PostObdiiCommand(ModuleInfoEvent(earlier.ToString()));
        // A failed detection posts no result event, so waiting for that event would only run out
        // the time. The marker behind the command works for both outcomes.
        ASSERT_NO_FATAL_FAILURE(Settle(from));
        const std::vector<wxEventType> types = TypesFrom(from);
        const bool posted =
            std::find(types.begin(), types.end(), EVT_VEHICLE_INFO_DETECTED) != types.end();
        ASSERT_EQ(c.posted, posted);
        if (!posted) {
            EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kError,
                                        "Failed to detect vehicle information! Error 107: " +
                                            std::string(FormatObdiiError(107).c_str())));
            // Without an event there is no document to examine; the error line is the whole
            // result.
            continue;
        }
        VehicleModuleInfoXml found;
        ASSERT_TRUE(found.FromString(
            EventAt<VehicleInfoDetectedEvent>(WaitFor(EVT_VEHICLE_INFO_DETECTED, from))
                .GetModuleInfo()));
        // The system is listed only when modules were found. An empty detection still sends the
        // document back, with the earlier module as its only content.
        EXPECT_EQ(c.systems, Texts(found.GetDetectedSystems()));
        // The earlier module stays with its item.
        ASSERT_TRUE(found.HasEcu(0x10));
        EXPECT_TRUE(found.HasEcuDataInfo(0x10, 3, "Calibration", "CAL-1"));
        if (c.enginesModules) {
            // The simulator's engine and transmission answer on CAN.
            EXPECT_EQ(3u, found.GetEcuCount());
            EXPECT_TRUE(found.HasEcu(0x7E8));
            EXPECT_TRUE(found.HasEcu(0x7E9));
            EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "Detected 2 on-board modules."));
        } else {
            EXPECT_EQ(1u, found.GetEcuCount());
            EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "Detected 0 on-board modules."));
        }
    }
}

TEST_F(CommandsTest, SupportedPidDetectionReportsProgressAndACancelKeepsTheDocument) {
    ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(Connect());
    VehiclePidInfoXml known;
    // A system validated in an earlier run, to show that both outcomes keep what the document
    // already held.
    known.AddValidatedSystem("EARLIER_SYSTEM");
    const std::string text = known.ToString().c_str();
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "to the end");
        const size_t seen = frame_->seen.size();
        const size_t from = EventCount();
        bool cancelled = false;
        PostObdiiCommand(DetectSupportedPidsCommandEvent(1, text.c_str()));
        const int done = WaitFor(EVT_PID_VALIDATION_DONE, from, [&] {
            const StatusInfo shown = frame_->list.Displayed();
            // Cancelled once the detection is under way: the last PIDs answer quickly, so a
            // cancel read only past the middle can come too late on a loaded machine.
            if (cancel && !cancelled && shown.Range == 100 && shown.Position >= 1 &&
                std::string(shown.Text.c_str()).rfind("Detecting Supported PIDs...", 0) == 0) {
                // Set from the result of the cancel, so the poll tries again until one has taken
                // effect.
                cancelled = frame_->list.CancelDisplayed();
            }
        });
        ASSERT_GE(done, 0);
        int32_t highest = -1;
        for (size_t i = seen; i < frame_->seen.size(); ++i) {
            const Frame::Seen& event = frame_->seen[i];
            if (event.type == EVT_STATUS && event.range == 100 &&
                event.text.rfind("Detecting Supported PIDs...", 0) == 0) {
                // The highest position is kept, not the last one seen, because only reaching 100
                // matters here.
                highest = std::max(highest, event.position);
            }
        }
        VehiclePidInfoXml result;
        ASSERT_TRUE(result.FromString(EventAt<PidValidationDoneEvent>(done).GetPidInfo()));
        if (cancel) {
            EXPECT_TRUE(cancelled);
            // The document as it was loaded: no validated system added, no valid ECUs saved.
            VehiclePidInfoXml loaded;
            ASSERT_TRUE(loaded.FromString(text.c_str()));
            loaded.GetPidSettingsNode();
            EXPECT_EQ(std::string(loaded.ToString().c_str()), result.ToString().c_str());
        } else {
            EXPECT_EQ(100, highest);
            // The new system is appended behind the earlier one; the comparison includes the
            // order.
            const std::vector<std::string> systems = {"EARLIER_SYSTEM", "OBDII_GENERIC"};
            EXPECT_EQ(systems, Texts(result.GetValidatedSystems()));
            EXPECT_NE(std::string::npos, std::string(result.ToString().c_str()).find("7e8"));
        }
    }
}

// The last three fields name the parameter to look up and the values the engine's table must show
// after the command.
struct PidSettingCase {
    const char* name;
    std::function<void(PidConfiguration&)> command;  // posts it
    const char* uniqueId;
    uint32_t unitSystem;
    uint32_t priority;
};

TEST_F(CommandsTest, PidSettingsMoveBetweenTheConfigurationAndTheEngine) {
    // No vehicle yet: an empty parameter set gives an empty table.
    EXPECT_TRUE(PidTable().empty());
    ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
    const std::vector<ObdiiPidInfo> before = PidTable();
    // Makes sure that a full parameter set was loaded before single entries are compared.
    ASSERT_GT(before.size(), 40u);
    auto find = [](const std::vector<ObdiiPidInfo>& table, const char* id) {
        for (const ObdiiPidInfo& info : table) {
            if (std::string(info.UniqueId) == id) return info;
        }
        // An unknown id gives an empty record. The loop below compares UniqueId first, so a
        // missing parameter shows up there as such.
        return ObdiiPidInfo();
    };
    auto option = [](const char* id, uint32_t unitSystem, uint32_t priority) {
        PidOption made;
        made.unique_id = id;
        made.unit_system = unitSystem;
        made.priority = priority;
        return made;
    };
    // Three ways for a setting to travel. The options command changes the engine and the
    // configuration. With the last flag set, the second command makes the engine take over what
    // the configuration holds. With both flags clear the engine must keep its old values although
    // the configuration has changed, so that case expects the values from `before`.
    const PidSettingCase cases[] = {
        {"set options",
         [&](PidConfiguration&) {
             ObdiiPidInfo info = find(before, "SAE.RPM");
             info.UnitSystem = 1;
             info.Priority = 2;
             PostObdiiCommand(SetPidOptionsCommandEvent(info));
         },
         "SAE.RPM", 1, 2},
        {"reapply",
         [&](PidConfiguration& pids) {
             pids.SetPidOptions(option("SAE.VSS", 1, 3));
             PostObdiiCommand(PidInfoChangedCommandEvent("", false, true));
         },
         "SAE.VSS", 1, 3},
        {"both flags clear",
         [&](PidConfiguration& pids) {
             pids.SetPidOptions(option("SAE.ECT", 1, 1));
             PostObdiiCommand(PidInfoChangedCommandEvent("", false, false));
         },
         "SAE.ECT", find(before, "SAE.ECT").UnitSystem, find(before, "SAE.ECT").Priority},
    };
    for (const PidSettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.command(pids_);
        // PidTable posts its request behind the command just sent, and the worker takes commands
        // in order, so the table already shows the effect.
        const ObdiiPidInfo after = find(PidTable(), c.uniqueId);
        EXPECT_EQ(std::string(c.uniqueId), after.UniqueId);
        EXPECT_EQ(c.unitSystem, after.UnitSystem);
        EXPECT_EQ(c.priority, after.Priority);
    }
    // The options command also went into the configuration.
    bool stored = false;
    // The test never wrote SAE.RPM into the configuration itself, so an entry with 1 and 2 can
    // only have come from the worker's handling of the command.
    for (uint32_t i = 0; i < pids_.GetPidOptionCount(); ++i) {
        const PidOption option = pids_.GetPidOption(i);
        if (std::string(option.unique_id.c_str()) == "SAE.RPM") {
            stored = option.unit_system == 1 && option.priority == 2;
        }
    }
    EXPECT_TRUE(stored);
}

}  // namespace

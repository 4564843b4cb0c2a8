/*
 * Runs real worker threads and checks their start, stepping, settings, replies and end, first
 * against a fake engine and then against the program's own facade. A typical test installs a step
 * hook, calls InitObdiiLibrary() and watches from the main thread what the worker does; a step
 * gate can hold the worker inside a step while the test fills the queue or closes a window. The
 * fake's log is shared by both threads and guarded by its mutex. Data captured by a hook is held
 * through shared_ptr, because the hook may run until TearDown has ended the worker.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <wx/thread.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_callbacks.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_messages.h"
#include "app/core/obdii_reply_targets.h"
#include "app/core/obdii_worker.h"
#include "base/paths.h"
#include "engine/core/obdii_options.h"
#include "settings/core/global_settings.h"
#include "tests/app/core/app_core_fixture.h"

// The worker is a detached toolkit thread: it ends on its own, with no join that would tell
// ThreadSanitizer so. The tests wait until it is gone, but the toolkit and the crypto library
// then destroy, at exit, locks that the finished thread took on its way out, with no order the
// sanitizer knows of. Only reports whose access is such a destruction are silenced.
// The message printers of several threads read the local clock at once; the C library guards
// its time-zone state (tzset) with an internal lock the sanitizer cannot see.
extern "C" const char* __tsan_default_suppressions() {
    return "race:pthread_mutex_destroy\nrace:pthread_rwlock_destroy\nrace:tzset_internal\n";
}

namespace {

using apptest::FakeLog;
using apptest::WaitUntil;

// Each test starts its own worker with the engine its factory makes, and ends it.
class WorkerThreadTest : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::StartToolkit();
        // The log belongs to the whole process, so the counts of the previous test are cleared
        // before a new worker can add to them.
        FakeLog().Reset();
        settings_.Reset("test_settings");
        // The locale is handed to the engine as its language, which the quit test checks.
        settings_.SetLocale("DE");
        SetGlobalSettings(&settings_);
        SetObdiiWorkerEngineFactory(&apptest::MakeFakeEngine);
        SetObdiiDatabaseFolder("");
    }
    void TearDown() override {
        // Some tests end their worker themselves or never start one, so a stop is requested only
        // when one runs.
        if (IsObdiiThreadRunning()) {
            EXPECT_TRUE(apptest::StopWorker());
        }
        // The running flag going false is not taken as the end of the detached thread. The
        // settings and the hook below may only be taken away once the thread itself is gone.
        EXPECT_TRUE(apptest::WaitForWorkerThreadGone());
        {
            std::lock_guard<std::mutex> guard(FakeLog().mutex);
            // Dropping the hook also releases the state that its lambda shares with the test.
            FakeLog().onStep = nullptr;
        }
        while (wxEvent* command = PopObdiiCommand()) delete command;
        SetObdiiWorkerEngineFactory(nullptr);
        SetObdiiDatabaseFolder("");
        SetGlobalSettings(nullptr);
        SetMainFrame(nullptr);
    }
    // The worker changes the count while tests poll it, so it is read under the log's mutex. A
    // caller must not hold that mutex already.
    int Steps() {
        std::lock_guard<std::mutex> guard(FakeLog().mutex);
        return FakeLog().steps;
    }
    // Tests set the hook before they start the worker, so it sees the steps from the first one on.
    void OnStep(std::function<void(int)> hook) {
        std::lock_guard<std::mutex> guard(FakeLog().mutex);
        FakeLog().onStep = std::move(hook);
    }

    GlobalSettings settings_;
};

TEST_F(WorkerThreadTest, QuitWithACommandBehindItEndsAfterOneMoreStep) {
    auto gate = std::make_shared<apptest::StepGate>();
    OnStep([gate](int step) { gate->Pass(step); });
    gate->Arm();
    InitObdiiLibrary();
    ASSERT_TRUE(IsObdiiThreadRunning());
    gate->WaitHeld();
    const int held = gate->HeldStep();
    // Both commands are posted while the worker is held inside a step, so they are waiting
    // together when it next looks at the queue.
    PostObdiiCommand(QuitCommandEvent());
    PostObdiiCommand(DetectT16CommandEvent("behind the quit"));
    gate->Release();
    ASSERT_TRUE(WaitUntil([] { return !IsObdiiThreadRunning(); }));

    // The held step finishes, the quit is taken and the engine steps once more before the loop
    // ends. If step 5 was held, the count stops at 6.
    EXPECT_EQ(held + 1, Steps());
    // The command behind the quit was never taken from the queue.
    std::unique_ptr<wxEvent> left(PopObdiiCommand());
    ASSERT_NE(nullptr, left);
    EXPECT_STREQ("behind the quit",
                 dynamic_cast<DetectT16CommandEvent&>(*left).GetPortName().c_str());
    EXPECT_EQ(nullptr, PopObdiiCommand());

    // Taken only now, because Steps() above locks the same mutex and one thread cannot lock a
    // std::mutex twice.
    std::lock_guard<std::mutex> guard(FakeLog().mutex);
    EXPECT_EQ(1, FakeLog().created);
    EXPECT_EQ(1, FakeLog().initializeCalls);
    EXPECT_EQ("DE", FakeLog().language);
    // The engine has to be initialized, and further down destroyed, on the worker thread and not
    // on the thread that called InitObdiiLibrary().
    EXPECT_FALSE(FakeLog().initializedOnMainThread);
    EXPECT_EQ(1, FakeLog().uninitializeCalls);
    EXPECT_EQ(1, FakeLog().destroyed);
    EXPECT_FALSE(FakeLog().destroyedOnMainThread);
}

TEST_F(WorkerThreadTest, QueuedCommandsAreAllRunBeforeTheNextStep) {
    // Shared with the hook, which may run until TearDown has ended the worker.
    struct State {
        apptest::StepGate gate;
        // 0 means that the check has not run yet, which also keeps it from running twice.
        std::atomic<int> checkedStep{0};
        std::atomic<bool> queueWasEmpty{false};
    };
    auto state = std::make_shared<State>();
    // This runs on the worker itself, between two rounds of commands. A null pop in the step after
    // the held one means that the commands posted meanwhile have all been taken.
    OnStep([state](int step) {
        if (step == state->gate.HeldStep() + 1 && state->checkedStep == 0) {
            wxEvent* leftover = PopObdiiCommand();
            state->queueWasEmpty = leftover == nullptr;
            delete leftover;
            // Stored after the result, because the test waits for this value and then reads
            // queueWasEmpty.
            state->checkedStep = step;
        }
        state->gate.Pass(step);
    });
    state->gate.Arm();
    InitObdiiLibrary();
    state->gate.WaitHeld();
    // With the one after the loop, six commands are waiting when the gate opens.
    for (uint32_t i = 0; i < 5; ++i) PostObdiiCommand(ReadFreezeFrameCommandEvent(i));
    PostObdiiCommand(SendCustomMessageCommandEvent(0, nullptr));
    state->gate.Release();
    ASSERT_TRUE(WaitUntil([&] { return state->checkedStep != 0; }));
    EXPECT_TRUE(state->queueWasEmpty);
}

TEST_F(WorkerThreadTest, AStartedWorkerHasTheNineEngineCallbacksInSlotOrder) {
    InitObdiiLibrary();
    ASSERT_TRUE(IsObdiiThreadRunning());
    using Function = ObdiiEventCallbacks::Function;
    // The callbacks have different signatures, so they are cast to the one stored type just to
    // compare addresses. The comparison covers the slot numbers and also the order in which they
    // were set.
    const std::vector<std::pair<uint32_t, Function>> expected = {
        {0, reinterpret_cast<Function>(&OnObdiiChoiceRequest)},
        {1, reinterpret_cast<Function>(&ObdiiCallbackLogging)},
        {2, reinterpret_cast<Function>(&OnObdiiMessageReceived)},
        {3, reinterpret_cast<Function>(&OnDetectSupportedPidsProgress)},
        {4, reinterpret_cast<Function>(&OnScriptDataRequest)},
        {5, reinterpret_cast<Function>(&OnSetPluginSetting)},
        {6, reinterpret_cast<Function>(&OnGetPluginSetting)},
        {7, reinterpret_cast<Function>(&OnObdiiConnectionStatus)},
        {8, reinterpret_cast<Function>(&OnDownloadProgress)},
    };
    std::lock_guard<std::mutex> guard(FakeLog().mutex);
    // There is no wait before this check: the callbacks have to be in place when
    // InitObdiiLibrary() returns.
    EXPECT_EQ(expected, FakeLog().callbacks);
}

TEST_F(WorkerThreadTest, AFailedInitializePrintsTwoLinesAndStartsNothing) {
    apptest::MessageRecorder messages;
    // Written without the mutex, as no worker exists yet that could read it.
    FakeLog().initializeResult = 50;
    InitObdiiLibrary();
    EXPECT_FALSE(IsObdiiThreadRunning());
    EXPECT_EQ(nullptr, GetObdiiFacade());
    const std::vector<std::pair<ObdiiMessageKind, std::string>> expected = {
        {ObdiiMessageKind::kError, "Failed to initialize OBD-II library!"},
        {ObdiiMessageKind::kError, FormatObdiiError(50).c_str()},
    };
    EXPECT_EQ(expected, messages.Lines());
    {
        std::lock_guard<std::mutex> guard(FakeLog().mutex);
        EXPECT_EQ(1, FakeLog().destroyed);
        // Even after a failed start the engine is deleted on the thread that made the attempt.
        // Uninitialize is not called for an engine that never became initialized.
        EXPECT_FALSE(FakeLog().destroyedOnMainThread);
        EXPECT_EQ(0, FakeLog().uninitializeCalls);
        EXPECT_EQ(0, FakeLog().steps);
        // The same fake is used for the second start below, which has to succeed.
        FakeLog().initializeResult = kObdiiSuccess;
    }
    // Nothing is left behind: the next call starts a worker.
    InitObdiiLibrary();
    EXPECT_TRUE(IsObdiiThreadRunning());
}

TEST_F(WorkerThreadTest, ASecondInitChangesNothing) {
    InitObdiiLibrary();
    ASSERT_TRUE(IsObdiiThreadRunning());
    // A start sets the session back to its defaults, so these two values would be lost if the
    // second call started anything.
    SetWorkerPrimaryEcuAddress(0x7E9);
    SetWorkerIsoKwpKeepAliveInterval(4000);
    const int before = Steps();
    InitObdiiLibrary();
    EXPECT_TRUE(IsObdiiThreadRunning());
    EXPECT_EQ(0x7E9u, GetWorkerPrimaryEcuAddress());
    EXPECT_EQ(4000u, GetWorkerIsoKwpKeepAliveInterval());
    // The same worker goes on stepping.
    EXPECT_TRUE(WaitUntil([&] { return Steps() > before + 2; }));
    std::lock_guard<std::mutex> guard(FakeLog().mutex);
    EXPECT_EQ(1, FakeLog().created);
    EXPECT_EQ(1, FakeLog().initializeCalls);
}

TEST_F(WorkerThreadTest, InitResetsTheSessionAndLoadsTheDatabasesFromTheDataFolder) {
    // These values are set before the start to show that it discards them: the address goes back
    // to 0, the timeout to 200 and the pause is lifted.
    SetWorkerPrimaryEcuAddress(0x10);
    SetWorkerObdiiResponseTimeout(500);
    SetLoggingPaused(1);
    apptest::MessageRecorder messages;
    InitObdiiLibrary();
    // The databases are loaded before the first step, so after one step the list of loads is
    // complete.
    ASSERT_TRUE(WaitUntil([this] { return Steps() > 0; }));
    EXPECT_EQ(0u, GetWorkerPrimaryEcuAddress());
    EXPECT_EQ(200u, GetWorkerObdiiResponseTimeout());
    EXPECT_FALSE(IsLoggingPaused());
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kDebug, "Loading OBD-II databases..."));

    const std::string folder = GetProgramDataFolder(true).c_str();
    // The four files are loaded in the order of their numbers, and the comparison covers that
    // order.
    const std::vector<std::string> expected = {folder + "pobdii.000", folder + "pobdii.001",
                                               folder + "pobdii.002", folder + "pobdii.003"};
    std::lock_guard<std::mutex> guard(FakeLog().mutex);
    EXPECT_EQ(1, FakeLog().unloadCalls);
    EXPECT_EQ(expected, FakeLog().loads);
}

TEST_F(WorkerThreadTest, SettingsArePushedToTheEngineInTheirOrder) {
    settings_.SetT16DestinationAddress(0x22);
    settings_.SetPriority2PidFrameWaitCount(9);
    settings_.SetPriority3PidFrameWaitCount(4);
    apptest::MessageRecorder messages;
    auto applied = std::make_shared<std::atomic<bool>>(false);
    // The hook runs on the worker thread, so the settings are applied there. Steps after the first
    // return at once, which keeps the options to a single round.
    OnStep([applied](int step) {
        if (step != 1) return;
        SetWorkerIsoKwpKeepAliveInterval(2500);
        SetWorkerPrimaryEcuAddress(0x7E8);
        SetWorkerObdiiResponseTimeout(300);
        SetWorkerDisableMode09Support(true);
        ApplyObdiiSettings();
        *applied = true;
    });
    InitObdiiLibrary();
    ASSERT_TRUE(WaitUntil([&] { return applied->load(); }));
    // The address 0x22 and the two frame counts come from the settings object and four values from
    // the hook, while the worker timeout of 10 is set by neither. A flag is passed as 1.
    const std::vector<std::pair<uint32_t, double>> options = {
        {ObdiiOptions::kKeepAliveInterval, 2500},    {ObdiiOptions::kT16DestinationAddress, 0x22},
        {ObdiiOptions::kPriority2FrameWaitCount, 9}, {ObdiiOptions::kPriority3FrameWaitCount, 4},
        {ObdiiOptions::kPrimaryEcuAddress, 0x7E8},   {ObdiiOptions::kResponseTimeout, 300},
        {ObdiiOptions::kDisableMode09, 1},           {ObdiiOptions::kWorkerTimeout, 10},
    };
    {
        std::lock_guard<std::mutex> guard(FakeLog().mutex);
        EXPECT_EQ(options, FakeLog().options);
    }
    std::vector<std::string> debug;
    for (const auto& line : messages.Lines()) {
        // Lines that begin with Loading come from the database load at the start and are not part
        // of what is compared here.
        if (line.first == ObdiiMessageKind::kDebug && line.second.find("Loading") != 0) {
            debug.push_back(line.second);
        }
    }
    // One heading and seven values: the eighth option, the worker timeout, is pushed without a
    // line of its own.
    const std::vector<std::string> lines = {
        "Applying OBD-II settings...",        "ISO/KWP Keep Alive Interval: 2500",
        "T16 Destination Address: 0x22",      "Priority 2 PID Frame Wait Count: 9",
        "Priority 3 PID Frame Wait Count: 4", "Primary ECU Address: $7E8",
        "OBD-II Response Timeout: 300",       "Disable OBD-II Mode $09 Support: TRUE",
    };
    EXPECT_EQ(lines, debug);
}

// The reply of a command whose window closed while it waited is dropped; a live window still
// gets its own. Under AddressSanitizer a post into the destroyed window would be a use after
// free.
TEST_F(WorkerThreadTest, AReplyToADestroyedWindowIsDropped) {
    struct State {
        apptest::EventRecorder open;
        // Declared after the window, so it registers a finished object and is destroyed before it.
        ObdiiReplyTarget openTarget{&open};
        // Serves only as an address to look up; once the window is destroyed it must not be
        // dereferenced.
        wxEvtHandler* closedWindow = nullptr;
        apptest::StepGate gate;
        // -1 means no attempt yet, 0 a refused reply and 1 an accepted one.
        std::atomic<int> posted{-1};
        std::atomic<bool> droppedClosed{false};
    };
    auto state = std::make_shared<State>();
    auto closed = std::make_unique<apptest::EventRecorder>();
    auto closedTarget = std::make_unique<ObdiiReplyTarget>(closed.get());
    state->closedWindow = closed.get();
    OnStep([state](int step) {
        // The gate comes first, so the worker waits here while the test destroys the window and
        // only then tries to post.
        state->gate.Pass(step);
        if (state->posted >= 0) return;
        state->droppedClosed =
            !PostObdiiReply(state->closedWindow, PluginListEvent(StringArray(), StringArray()));
        // Written last, because the test waits for it and then reads droppedClosed.
        state->posted =
            PostObdiiReply(&state->open, PluginLoadResultEvent(true, "/plugins/a.so")) ? 1 : 0;
    });
    state->gate.Arm();
    InitObdiiLibrary();
    state->gate.WaitHeld();
    closedTarget.reset();  // the window closes while the worker holds its request
    // The window goes after its registration, so at no moment is a destroyed window still
    // registered.
    closed.reset();
    state->gate.Release();
    ASSERT_TRUE(WaitUntil([&] { return state->posted >= 0; }));
    EXPECT_TRUE(state->droppedClosed);
    EXPECT_EQ(1, state->posted);
    state->open.Drain();
    ASSERT_EQ(1u, state->open.Events().size());
    EXPECT_EQ("/plugins/a.so",
              dynamic_cast<const PluginLoadResultEvent&>(*state->open.Events()[0]).GetPluginPath());
}

// Windows open and close while the worker posts replies to them all the time.
TEST_F(WorkerThreadTest, RepliesRaceWithClosingWindows) {
    struct State {
        std::atomic<wxEvtHandler*> current{nullptr};
        std::atomic<int> delivered{0};
    };
    auto state = std::make_shared<State>();
    OnStep([state](int) {
        // The pointer may be null or name a window that is already gone. The registry has to
        // refuse both without touching the object, and only accepted replies are counted.
        if (PostObdiiReply(state->current.load(), VehicleKeyEvent("KEY"))) ++state->delivered;
    });
    InitObdiiLibrary();
    size_t received = 0;
    for (int round = 0; round < 100; ++round) {
        apptest::EventRecorder window;
        {
            ObdiiReplyTarget target(&window);
            // This address stays in place after the round ends, so the worker keeps posting to a
            // closed window until the next round replaces it.
            state->current = &window;
            const int before = state->delivered;
            WaitUntil([&] { return state->delivered > before; });
        }
        // The registration has ended, so no further reply can arrive and the number of events is
        // final.
        window.Drain();
        received += window.Events().size();
    }
    // The sum is checked and not each round, because a reply accepted by the previous window may
    // be counted only after the next round has begun. Each round still waits for one more accepted
    // reply, so 100 rounds give at least 100.
    EXPECT_GE(received, 100u);
}

// Frames come and go (each clears the pointer before it is destroyed) while the worker posts
// notifications all the time: none reaches a frame that is gone.
TEST_F(WorkerThreadTest, NotificationsNeverReachAFrameThatIsGone) {
    auto delivered = std::make_shared<std::atomic<int>>(0);
    OnStep([delivered](int) {
        if (PostMainFrameEvent(ConnectionStatusEvent(7, 3))) ++*delivered;
    });
    InitObdiiLibrary();
    size_t received = 0;
    for (int round = 0; round < 100; ++round) {
        apptest::EventRecorder frame;
        SetMainFrame(&frame);
        const int before = *delivered;
        WaitUntil([&] { return *delivered > before; });
        // Has to come before the frame is destroyed at the end of the round. Notifications
        // accepted earlier are already in the frame's queue and are counted by the drain.
        SetMainFrame(nullptr);
        frame.Drain();
        received += frame.Events().size();
    }
    EXPECT_GE(received, 100u);
}

// Two posting threads: each poster's commands leave the queue in the order it posted them.
TEST_F(WorkerThreadTest, TwoPostersKeepTheirOwnOrder) {
    const uint32_t kEach = 3000;
    auto poster = [kEach](uint32_t id) {
        // The poster's id goes into the top byte and the running number into the lower 24 bits, so
        // command 5 of poster 2 carries 0x02000005. 3000 numbers fit well below that limit.
        for (uint32_t i = 0; i < kEach; ++i)
            PostObdiiCommand(PauseLoggingCommandEvent(id << 24 | i));
    };
    std::thread a(poster, 1u);
    std::thread b(poster, 2u);
    a.join();
    b.join();
    // The next number expected from each poster, indexed by its id; slot 0 is unused because the
    // ids are 1 and 2.
    uint32_t next[3] = {0, 0, 0};
    while (wxEvent* popped = PopObdiiCommand()) {
        std::unique_ptr<wxEvent> command(popped);
        const uint32_t value = dynamic_cast<PauseLoggingCommandEvent&>(*command).GetPause();
        const uint32_t id = value >> 24;
        // Checked before the id is used as an index into next.
        ASSERT_TRUE(id == 1 || id == 2);
        // How the two posters interleave is left open. Only the numbers of one poster have to rise
        // by one each time, so a lost, doubled or swapped command shows up here.
        ASSERT_EQ(next[id], value & 0xFFFFFF) << "poster " << id;
        ++next[id];
    }
    EXPECT_EQ(kEach, next[1]);
    EXPECT_EQ(kEach, next[2]);
}

// The program's facade, watched: where Initialize and the deletion run, what each database
// load answers, how many steps ran.
struct FacadeWatch {
    std::mutex mutex;
    // The flags and the result start at values the tests do not accept, so a call that never
    // happens fails the checks instead of passing unnoticed.
    bool initializedOnMainThread = true;
    ObdiiResultCode initializeResult = 1;
    bool destroyedOnMainThread = true;
    bool destroyed = false;
    std::vector<std::pair<std::string, ObdiiResultCode>> loads;
    int steps = 0;
} gWatch;

// Runs the real facade and notes in the global watch what happened. The calls into the base class
// are made without the mutex held, so a test polling the step count never waits for a database
// load or a step to finish.
class WatchedFacade : public ObdiiFacadeWorkerEngine {
public:
    ~WatchedFacade() override {
        apptest::NoteWorkerThread();
        std::lock_guard<std::mutex> guard(gWatch.mutex);
        gWatch.destroyed = true;
        gWatch.destroyedOnMainThread = wxThread::IsMain();
    }
    ObdiiResultCode Initialize(const char* language) override {
        const ObdiiResultCode result = ObdiiFacadeWorkerEngine::Initialize(language);
        std::lock_guard<std::mutex> guard(gWatch.mutex);
        gWatch.initializedOnMainThread = wxThread::IsMain();
        gWatch.initializeResult = result;
        return result;
    }
    ObdiiResultCode LoadDatabase(const char* path, const char* password) override {
        const ObdiiResultCode result = ObdiiFacadeWorkerEngine::LoadDatabase(path, password);
        std::lock_guard<std::mutex> guard(gWatch.mutex);
        gWatch.loads.emplace_back(path, result);
        return result;
    }
    ObdiiResultCode ObdiiWorker() override {
        {
            std::lock_guard<std::mutex> guard(gWatch.mutex);
            ++gWatch.steps;
        }
        return ObdiiFacadeWorkerEngine::ObdiiWorker();
    }
};

// Clears the watch before it makes the facade, so the record belongs to this engine alone; two
// tests share the one global. The caller owns the returned object.
ObdiiWorkerEngine* MakeWatchedFacade() {
    std::lock_guard<std::mutex> guard(gWatch.mutex);
    gWatch.initializedOnMainThread = gWatch.destroyedOnMainThread = true;
    gWatch.initializeResult = 1;
    gWatch.destroyed = false;
    gWatch.loads.clear();
    gWatch.steps = 0;
    return new WatchedFacade;
}

int WatchedSteps() {
    std::lock_guard<std::mutex> guard(gWatch.mutex);
    return gWatch.steps;
}

// Gives the processor time of the whole process, with its threads added together, so the polling
// test thread is included. 1 s and 500000000 ns give 1.5.
double ProcessCpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

TEST_F(WorkerThreadTest, TheProgramsFacadeLivesOnTheWorkerThread) {
    SetObdiiWorkerEngineFactory(&MakeWatchedFacade);
    apptest::MessageRecorder messages;
    InitObdiiLibrary();
    ASSERT_TRUE(IsObdiiThreadRunning());
    ASSERT_TRUE(WaitUntil([] { return WatchedSteps() > 0; }));  // the databases came first
    EXPECT_NE(nullptr, GetObdiiFacade());

    // How busy the idle worker keeps the processor over a hundred passes, for the record (it
    // sleeps 1 ms a pass).
    const double cpu0 = ProcessCpuSeconds();
    const int steps0 = WatchedSteps();
    const auto wall0 = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([steps0] { return WatchedSteps() >= steps0 + 100; }));
    const double cpu = ProcessCpuSeconds() - cpu0;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    const int steps = WatchedSteps() - steps0;
    // 0.02 s of processor time over 0.4 s of wall time would print as 5 %. The figure is only
    // recorded and has no limit, since it depends on the machine.
    std::cout << "idle worker: " << 100.0 * cpu / wall << " % of one processor, " << steps
              << " steps in " << wall << " s\n";
    RecordProperty("idle_cpu_percent", std::to_string(100.0 * cpu / wall));

    ASSERT_TRUE(apptest::StopWorker());
    EXPECT_EQ(nullptr, GetObdiiFacade());
    const std::string folder = GetProgramDataFolder(true).c_str();
    const std::vector<std::pair<std::string, ObdiiResultCode>> loads = {{folder + "pobdii.000", 0},
                                                                        {folder + "pobdii.001", 0},
                                                                        {folder + "pobdii.002", 0},
                                                                        {folder + "pobdii.003", 0}};
    // The worker has been stopped by now, so the deletion of the facade is already in the record.
    std::lock_guard<std::mutex> guard(gWatch.mutex);
    EXPECT_EQ(kObdiiSuccess, gWatch.initializeResult);  // the script runtimes were made
    EXPECT_FALSE(gWatch.initializedOnMainThread);
    EXPECT_EQ(loads, gWatch.loads);
    EXPECT_TRUE(gWatch.destroyed);
    EXPECT_FALSE(gWatch.destroyedOnMainThread);
    // A start with all the files present must not print a single error line.
    for (const auto& line : messages.Lines()) EXPECT_NE(ObdiiMessageKind::kError, line.first);
}

TEST_F(WorkerThreadTest, AMissingDatabaseFilePrintsThreeLinesAndTheWorkerGoesOn) {
    // mkdtemp() overwrites the six X characters in place, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/orv_databases_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    const std::string folder = pattern;
    const std::string data = GetProgramDataFolder(true).c_str();
    // Three of the four files are linked from the real data folder. pobdii.002 is left out, so
    // exactly one load has to fail.
    for (const char* name : {"pobdii.000", "pobdii.001", "pobdii.003"}) {
        ASSERT_EQ(0, symlink((data + name).c_str(), (folder + "/" + name).c_str()));
    }
    // The folder is given without a slash at its end, and the paths checked below contain one, so
    // the separator is added when the paths are built.
    SetObdiiDatabaseFolder(folder.c_str());
    SetObdiiWorkerEngineFactory(&MakeWatchedFacade);
    apptest::MessageRecorder messages;
    InitObdiiLibrary();
    ASSERT_TRUE(IsObdiiThreadRunning());
    ASSERT_TRUE(WaitUntil([] { return WatchedSteps() > 3; }));  // it goes on
    ASSERT_TRUE(apptest::StopWorker());

    std::vector<std::string> errors;
    for (const auto& line : messages.Lines()) {
        if (line.first == ObdiiMessageKind::kError) errors.push_back(line.second);
    }
    const std::vector<std::string> expected = {
        "ERROR: Failed to load OBD-II database!",
        "ERROR: OBD-II and PID functionality will probably not work right!",
        "ERROR: This is probably an installation problem. Please re-install the program!",
    };
    EXPECT_EQ(expected, errors);
    {
        std::lock_guard<std::mutex> guard(gWatch.mutex);
        // All four loads are attempted: the failure at index 2 does not keep the last file from
        // being loaded. The size is asserted first because the entries are indexed below.
        ASSERT_EQ(4u, gWatch.loads.size());
        EXPECT_EQ(folder + "/pobdii.002", gWatch.loads[2].first);
        EXPECT_NE(kObdiiSuccess, gWatch.loads[2].second);
        for (int i : {0, 1, 3}) EXPECT_EQ(kObdiiSuccess, gWatch.loads[i].second) << i;
    }
    // rmdir() removes only an empty folder, so the links go first. Unlinking them leaves the files
    // they point to in place.
    for (const char* name : {"pobdii.000", "pobdii.001", "pobdii.003"}) {
        unlink((folder + "/" + name).c_str());
    }
    rmdir(folder.c_str());
}

}  // namespace

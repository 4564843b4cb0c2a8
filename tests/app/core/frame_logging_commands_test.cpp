/*
 * Drives the frame move, playback, slider and logging commands and checks what they leave behind:
 * the log's frame index, the calls on the host, the printed info lines and the commands in the
 * worker queue. Time stands still unless a test moves the fake clock, which makes playback
 * positions exact. The clock source, session state, command queue and log contents are shared by
 * the whole process, so SetUp puts them into a known state and TearDown clears them again.
 */
#include "app/core/frame_logging_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/core/frame_menu_tables.h"
#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "app/core/playback_clock.h"
#include "base/clock.h"
#include "session/core/pid_configuration.h"
#include "storage/log_file_api.h"
#include "tests/app/core/app_core_fixture.h"

namespace {

// In milliseconds. Playback steps add 10 and the long pauses add 60000.
int64_t g_loggingMonotonicMs = 0;
int64_t LoggingFakeMonotonic() { return g_loggingMonotonicMs; }
const ClockSource kLoggingFakeClock = {nullptr, &LoggingFakeMonotonic};

// Records what the commands asked of the frame; the new-log prompt answers NewLogAnswer.
class RecordingHost : public FrameLoggingHost {
public:
    void RefreshAllTabs() override { Calls.push_back("refresh"); }
    void NotifyLogFileChanged() override { Calls.push_back("notify"); }
    // Noted before the answer is given, so a cancelled prompt shows in Calls too.
    bool NewLogFileWithPrompt() override {
        Calls.push_back("new log");
        return NewLogAnswer;
    }
    void CopyVehicleInfoToLog() override { Calls.push_back("copy vehicle"); }
    std::vector<std::string> Calls;
    bool NewLogAnswer = true;
};

// A 30-frame log (frame i at i x 100 ms), the fake monotonic clock and an empty worker queue;
// no worker runs, so what a command posts stays queued.
class FrameLoggingCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::StartToolkit();
        // Starting far from zero means playback gets a target time of 0 at its start just when it
        // subtracts the clock value it began at.
        g_loggingMonotonicMs = 5000000;
        SetClockSource(&kLoggingFakeClock);
        // Throws away commands left by an earlier test, so the counts in the tests cover their own
        // commands alone.
        apptest::TakeQueuedCommands();
        apptest::SetSessionState(false, kLogSessionNone, 0);
        // Must come before the frames are added, since it empties the log that log_ works on.
        LogFileApiClear();
        const int64_t start = 1600000000000;
        log_.SetStartTime(start);
        for (int i = 0; i < 30; ++i) {
            log_.BeginFrame(start + i * 100);
            log_.EndFrame();
        }
        log_.SetCurrentFrameIndex(0);
        ASSERT_EQ(30u, log_.GetFrameCount());
    }
    void TearDown() override {
        SetClockSource(nullptr);
        apptest::TakeQueuedCommands();
        apptest::SetSessionState(false, kLogSessionNone, 0);
        // A test may have set this to a configuration on its own stack, which is gone by now.
        SetPidConfiguration(nullptr);
        LogFileApiClear();
    }
    // The info lines printed since the recorder started, without their stamps.
    std::vector<std::string> InfoLines() const {
        std::vector<std::string> lines;
        for (const auto& line : messages_->Lines()) {
            if (line.first == ObdiiMessageKind::kInfo) lines.push_back(line.second);
        }
        return lines;
    }
    // Steps playback every 10 ms of clock time until the log reaches the frame.
    void PlayTo(uint32_t frame, double factor) {
        PlaybackSettings settings;
        settings.SpeedFactor = factor;
        // Swallows the refreshes and stop requests of the steps, so host_.Calls holds just what
        // the commands under test asked for.
        struct Sink : PlaybackHandler {
            void RefreshAllTabs() override {}
            void StopPlayback() override {}
        } sink;
        // The limit stops a playback that does not advance from looping forever. 100000 steps of
        // 10 ms are 1000 s of clock time, against 2.9 s from the first frame to the last.
        for (int i = 0; i < 100000 && log_.GetCurrentFrameIndex() < frame; ++i) {
            g_loggingMonotonicMs += 10;
            clock_.Step(log_, settings, sink);
        }
        // Equality also catches a jump: if a step goes from frame 11 straight to 13, PlayTo(12)
        // fails here.
        ASSERT_EQ(frame, log_.GetCurrentFrameIndex());
    }

    LogFile log_;
    PlaybackClock clock_;
    RecordingHost host_;
    // Forgets the lines printed so far.
    void ResetMessages() {
        // Dropped before the new one is built; a plain assignment would have both recorders alive
        // at once.
        messages_.reset();
        messages_ = std::make_unique<apptest::MessageRecorder>();
    }

    std::unique_ptr<apptest::MessageRecorder> messages_ =
        std::make_unique<apptest::MessageRecorder>();
};

TEST_F(FrameLoggingCommandsTest, FrameMovesOnThirtyFrames) {
    struct Case {
        int Command;
        uint32_t From;
        uint32_t To;
        const char* Line;  // null: the command does nothing
    };
    // The multiple moves go 10 frames and stop at the ends: 25 goes to 15 and 3 to 13, while 4
    // stops at 0 and 24 at 29, the last index. A single step at either end changes nothing and
    // must stay silent.
    const Case cases[] = {
        {kCmdMoveBackwardMultiple, 4, 0, "Moving backward multiple frames."},
        {kCmdMoveBackwardMultiple, 25, 15, "Moving backward multiple frames."},
        {kCmdMoveForwardMultiple, 24, 29, "Moving forward multiple frames."},
        {kCmdMoveForwardMultiple, 3, 13, "Moving forward multiple frames."},
        {kCmdMoveToStart, 17, 0, "Moving to first frame of log file."},
        {kCmdMoveToPrevious, 17, 16, "Moving to previous frame."},
        {kCmdMoveToPrevious, 0, 0, nullptr},
        {kCmdMoveToNext, 17, 18, "Moving to next frame."},
        {kCmdMoveToNext, 29, 29, nullptr},
        {kCmdMoveToEnd, 3, 29, "Moving to end of log file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Command << " from " << c.From);
        // InfoLines returns all lines since the recorder started, so each case needs a new one.
        ResetMessages();
        host_.Calls.clear();
        log_.SetCurrentFrameIndex(c.From);
        RunFrameMoveCommand(c.Command, log_, host_);
        EXPECT_EQ(c.To, log_.GetCurrentFrameIndex());
        if (c.Line == nullptr) {
            EXPECT_TRUE(host_.Calls.empty());
            EXPECT_TRUE(InfoLines().empty());
        } else {
            EXPECT_EQ(std::vector<std::string>{"refresh"}, host_.Calls);
            EXPECT_EQ(std::vector<std::string>{c.Line}, InfoLines());
        }
    }
}

// With no frames, a last index taken as count minus one would wrap to 4294967295 in unsigned 32
// bits, so the commands have to notice the empty log first.
TEST_F(FrameLoggingCommandsTest, MoveToEndOfAnEmptyLogDoesNothing) {
    LogFileApiClear();
    RunFrameMoveCommand(kCmdMoveToEnd, log_, host_);
    RunFrameMoveCommand(kCmdMoveToNext, log_, host_);
    EXPECT_TRUE(host_.Calls.empty());
    EXPECT_TRUE(InfoLines().empty());
}

TEST_F(FrameLoggingCommandsTest, PlayPausePlayResumesAtTheSameFrameAtEveryFactor) {
    for (double factor : {1.0, 2.25, 0.44}) {
        SCOPED_TRACE(factor);
        // The previous round leaves the clock playing. Without this stop the next Play would not
        // be a fresh start and the expected "Starting" line would be missing.
        clock_.Stop();
        log_.SetCurrentFrameIndex(0);
        PlayCommand(clock_, log_, factor, host_);
        ASSERT_TRUE(clock_.IsPlaying());
        PlayTo(12, factor);
        PauseCommand(clock_, log_, factor);
        ASSERT_TRUE(clock_.IsPaused());
        g_loggingMonotonicMs += 60000;  // a long pause
        // Play during a pause resumes, just as a second Pause does; the two ways are tested one
        // after the other in each round.
        PlayCommand(clock_, log_, factor, host_);
        EXPECT_TRUE(clock_.IsPlaying());
        EXPECT_FALSE(clock_.IsPaused());
        // Resumed at frame 12's time: no frame skipped, the next one after its own spacing.
        EXPECT_EQ(1200, clock_.TargetTime(g_loggingMonotonicMs, factor) / 10 * 10);
        // If the 60 s pause counted as playing time, the log would run past frame 13 at once and
        // PlayTo would fail.
        PlayTo(13, factor);
        PlayTo(14, factor);
        // The pause and resume of the Pause command itself behave the same.
        PauseCommand(clock_, log_, factor);
        g_loggingMonotonicMs += 60000;
        PauseCommand(clock_, log_, factor);
        EXPECT_FALSE(clock_.IsPaused());
        // Frame 14 lies at 1400 ms. Dividing and multiplying by 10 accepts 1400 to 1409, which
        // leaves room for rounding with factors such as 0.44.
        EXPECT_EQ(1400, clock_.TargetTime(g_loggingMonotonicMs, factor) / 10 * 10);
    }
    const std::vector<std::string> expected = {
        "Starting log file playback.", "Pausing log file playback.", "Resuming log file playback.",
        "Pausing log file playback.", "Resuming log file playback."};
    std::vector<std::string> all = InfoLines();
    ASSERT_EQ(15u, all.size());
    for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(expected[i % 5], all[i]) << i;
}

TEST_F(FrameLoggingCommandsTest, PlayAtTheLastFrameStartsAgainAtFrameZero) {
    log_.SetCurrentFrameIndex(29);
    PlayCommand(clock_, log_, 1.0, host_);
    EXPECT_TRUE(clock_.IsPlaying());
    EXPECT_EQ(0u, log_.GetCurrentFrameIndex());
    // The clock has not moved since Play, so the target is exactly the start of the log.
    EXPECT_EQ(0, clock_.TargetTime(g_loggingMonotonicMs, 1.0));
    EXPECT_EQ((std::vector<std::string>{"notify", "refresh", "refresh"}), host_.Calls);
}

TEST_F(FrameLoggingCommandsTest, PlayIsRefusedWhileASessionRunsOrTheLogIsEmpty) {
    apptest::SetSessionState(true, kLogSessionMonitoring, 0);
    PlayCommand(clock_, log_, 1.0, host_);
    EXPECT_FALSE(clock_.IsPlaying());
    // The session is ended before the log is cleared, so the second refusal can come from the
    // empty log alone.
    apptest::SetSessionState(false, kLogSessionNone, 0);
    LogFileApiClear();
    PlayCommand(clock_, log_, 1.0, host_);
    EXPECT_FALSE(clock_.IsPlaying());
    // A refused Play still refreshes the tabs, once per call, though it prints nothing.
    EXPECT_EQ((std::vector<std::string>{"refresh", "refresh"}), host_.Calls);
    EXPECT_TRUE(InfoLines().empty());
}

TEST_F(FrameLoggingCommandsTest, StopWhileMonitoringPostsTheStopAndKeepsPlaybackFlags) {
    // Sets both flags on the clock directly, so that a Stop meant for the session would show if it
    // touched them.
    clock_.Start(0, 1.0);
    clock_.SetPaused(true);
    apptest::SetSessionState(true, kLogSessionMonitoring, 0);
    StopCommand(clock_, host_);
    auto commands = apptest::TakeQueuedCommands();
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ(EVT_CMD_STOP_LOGGING, commands[0]->GetEventType());
    EXPECT_TRUE(clock_.IsPlaying());
    EXPECT_TRUE(clock_.IsPaused());
    EXPECT_EQ(std::vector<std::string>{"refresh"}, host_.Calls);

    // Without a session Stop ends playback and posts nothing.
    apptest::SetSessionState(true, kLogSessionNone, 0);
    StopCommand(clock_, host_);
    EXPECT_TRUE(apptest::TakeQueuedCommands().empty());
    EXPECT_FALSE(clock_.IsPlaying());
    EXPECT_FALSE(clock_.IsPaused());
    // The recorder was not reset in between, so this single line also proves that stopping the
    // session printed no info line.
    EXPECT_EQ(std::vector<std::string>{"Stopping log file playback."}, InfoLines());
}

TEST_F(FrameLoggingCommandsTest, PausePausesAndResumesTheLoggingSession) {
    apptest::SetSessionState(true, kLogSessionRecording, 0);
    PauseCommand(clock_, log_, 1.0);
    // The paused state changes with the command itself: no worker runs here that could have
    // handled the posted event.
    EXPECT_TRUE(IsLoggingPaused());
    PauseCommand(clock_, log_, 1.0);
    EXPECT_FALSE(IsLoggingPaused());
    auto commands = apptest::TakeQueuedCommands();
    ASSERT_EQ(2u, commands.size());
    EXPECT_NE(0u, dynamic_cast<PauseLoggingCommandEvent&>(*commands[0]).GetPause());
    EXPECT_EQ(0u, dynamic_cast<PauseLoggingCommandEvent&>(*commands[1]).GetPause());
    EXPECT_EQ((std::vector<std::string>{"Pausing OBD-II logging.", "Resuming OBD-II logging."}),
              InfoLines());
}

// The slider compares with the frame the log stands at: dragging back to a value it applied
// before moves the log when another command has moved it meanwhile.
TEST_F(FrameLoggingCommandsTest, SliderComparesWithTheCurrentFrame) {
    // Passed by reference and updated when a move is applied; refused calls must leave it alone.
    int last = 0;
    EXPECT_TRUE(ApplyFrameSlider(7, last, false, log_, host_));
    EXPECT_EQ(7, last);
    EXPECT_EQ(7u, log_.GetCurrentFrameIndex());
    EXPECT_FALSE(ApplyFrameSlider(7, last, false, log_, host_));  // already there
    log_.SetCurrentFrameIndex(3);  // moved by another command meanwhile
    EXPECT_TRUE(ApplyFrameSlider(7, last, false, log_, host_));
    EXPECT_EQ(7u, log_.GetCurrentFrameIndex());
    // With the flag true, and below with a session running, the value 9 is refused: last and the
    // log both stay at 7.
    EXPECT_FALSE(ApplyFrameSlider(9, last, true, log_, host_));
    apptest::SetSessionState(true, kLogSessionMonitoring, 0);
    EXPECT_FALSE(ApplyFrameSlider(9, last, false, log_, host_));
    EXPECT_EQ(7, last);
    EXPECT_EQ(7u, log_.GetCurrentFrameIndex());
    // Two refreshes match the two calls that returned true; the other three add none.
    EXPECT_EQ((std::vector<std::string>{"refresh", "refresh"}), host_.Calls);
}

TEST_F(FrameLoggingCommandsTest, RecordOverAModifiedLogAsksFirstAndCancelPostsNothing) {
    PidConfiguration pids;
    pids.SelectPid("SAE.RPM");
    pids.SelectPid("SAE.VSS");
    SetPidConfiguration(&pids);
    apptest::SetSessionState(true, kLogSessionNone, 0);
    host_.NewLogAnswer = false;
    StartLoggingSessionCommand(kLogSessionRecording, false, host_);
    // After a cancelled prompt neither the vehicle copy nor the notification may follow.
    EXPECT_EQ(std::vector<std::string>{"new log"}, host_.Calls);
    EXPECT_TRUE(apptest::TakeQueuedCommands().empty());

    host_.Calls.clear();
    host_.NewLogAnswer = true;
    StartLoggingSessionCommand(kLogSessionRecording, false, host_);
    // The order matters: vehicle info copied before the new log exists would go into the old one.
    EXPECT_EQ((std::vector<std::string>{"new log", "copy vehicle", "notify"}), host_.Calls);
    auto commands = apptest::TakeQueuedCommands();
    ASSERT_EQ(1u, commands.size());
    auto& start = dynamic_cast<StartLoggingCommandEvent&>(*commands[0]);
    // The session type is checked as a plain number, 1 for recording and 2 for monitoring below,
    // so renumbering the constants makes the test fail.
    EXPECT_EQ(1u, start.GetSessionType());
    EXPECT_EQ(1u, start.GetScanMode());
    std::vector<std::string> ids;
    for (uint32_t i = 0; i < start.GetUniqueIds().Count(); ++i)
        ids.push_back(start.GetUniqueIds().Item(i)->c_str());
    // Sorted because the test asks which PIDs are sent, not in what order.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ((std::vector<std::string>{"SAE.RPM", "SAE.VSS"}), ids);

    // Monitoring needs no new log.
    host_.Calls.clear();
    // The recording command was posted but not run, so the session state is still none and a
    // second start is accepted.
    StartLoggingSessionCommand(kLogSessionMonitoring, false, host_);
    EXPECT_EQ(std::vector<std::string>{"notify"}, host_.Calls);
    commands = apptest::TakeQueuedCommands();
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ(2u, dynamic_cast<StartLoggingCommandEvent&>(*commands[0]).GetSessionType());
}

// Each of the three calls has a single reason to be refused: SetUp left the state offline, then it
// is online but playing, then online with a running session that is not paused.
TEST_F(FrameLoggingCommandsTest, StartDoesNothingOfflineWhilePlayingOrWhileASessionRuns) {
    StartLoggingSessionCommand(kLogSessionRecording, false, host_);  // offline
    apptest::SetSessionState(true, kLogSessionNone, 0);
    StartLoggingSessionCommand(kLogSessionRecording, true, host_);  // playing
    apptest::SetSessionState(true, kLogSessionMonitoring, 0);
    StartLoggingSessionCommand(kLogSessionRecording, false, host_);  // running, not paused
    EXPECT_TRUE(host_.Calls.empty());
    EXPECT_TRUE(apptest::TakeQueuedCommands().empty());
    EXPECT_TRUE(InfoLines().empty());
}

TEST_F(FrameLoggingCommandsTest, WhilePausedStartPrintsTheResumeLineAndLiftsThePause) {
    struct Case {
        uint32_t Running;
        const char* Line;  // null: none
    };
    const Case cases[] = {
        {kLogSessionRecording, "Resuming OBD-II recording."},
        {kLogSessionMonitoring, "Resuming OBD-II monitoring."},
        {kLogSessionTerminal, "Resuming OBD-II terminal."},
        {kLogSessionDynoPull, "Resuming dyno pull."},
        {kLogSessionDragStripRun, "Resuming drag strip run."},
        {kLogSessionDataImport, "Resuming data import."},
        {7, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Running);
        ResetMessages();
        // The last argument marks the session as paused, which turns the start command into a
        // resume.
        apptest::SetSessionState(true, c.Running, 1);
        // The line is the running session's, whichever command asked.
        StartLoggingSessionCommand(kLogSessionMonitoring, false, host_);
        EXPECT_FALSE(IsLoggingPaused());
        auto commands = apptest::TakeQueuedCommands();
        // Exactly one command, and it lifts the pause; a start command here would make the cast
        // throw. Type 7 has no line of its own, yet its pause is lifted as well.
        ASSERT_EQ(1u, commands.size());
        EXPECT_EQ(0u, dynamic_cast<PauseLoggingCommandEvent&>(*commands[0]).GetPause());
        if (c.Line == nullptr) {
            EXPECT_TRUE(InfoLines().empty());
        } else {
            EXPECT_EQ(std::vector<std::string>{c.Line}, InfoLines());
        }
    }
    // Calls is not cleared inside the loop, so this covers all seven cases: resuming neither
    // prompts for a new log nor notifies or refreshes, even for a recording.
    EXPECT_TRUE(host_.Calls.empty());
}

}  // namespace

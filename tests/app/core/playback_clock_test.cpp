/*
 * Plays small hand-built logs against a clock that moves only when a test moves it, and checks
 * which frames are shown, in what order, and when playback stops or starts over. The fixture
 * installs the fake clock, a test builds a log and calls Start, and then Run or the test advances
 * the monotonic time and calls Step. Step moves the log's current frame and calls back into the
 * handler, which records that frame or stops the clock. The fake times are globals shared with the
 * clock source, so SetUp resets them for each test.
 */
#include "app/core/playback_clock.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/core/log_file.h"
#include "base/clock.h"
#include "storage/log_file_api.h"

namespace {

int64_t g_playbackMonotonicMs = 0;
int64_t g_utcMs = 0;
int64_t PlaybackFakeMonotonic() { return g_playbackMonotonicMs; }
int64_t FakeUtc() { return g_utcMs; }
const ClockSource kPlaybackFakeClock = {&FakeUtc, &PlaybackFakeMonotonic};

// Records the frames the tabs were refreshed at and stops like the Stop command.
class RecordingHandler : public PlaybackHandler {
public:
    RecordingHandler(PlaybackClock& clock, LogFile& log) : clock_(clock), log_(log) {}
    // Reads the index from the log itself, so the record also proves that Step moves the log
    // before it refreshes.
    void RefreshAllTabs() override { Refreshed.push_back(log_.GetCurrentFrameIndex()); }
    void StopPlayback() override {
        ++Stops;
        // Turns IsPlaying false, which is what ends the loop in Run before its time limit.
        clock_.Stop();
    }
    std::vector<uint32_t> Refreshed;
    int Stops = 0;

private:
    PlaybackClock& clock_;
    LogFile& log_;
};

class PlaybackClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_playbackMonotonicMs = 1000000;
        g_utcMs = 1700000000000;
        SetClockSource(&kPlaybackFakeClock);
        LogFileApiClear();
    }
    void TearDown() override {
        SetClockSource(nullptr);
        LogFileApiClear();
    }
    // Frames at the given ms since the start; the frame at pauseIndex (if any) is a pause frame.
    void BuildLog(const std::vector<int64_t>& times, int pauseIndex = -1) {
        // Lies 100000000 seconds before the fake UTC time, so playback can match the log only
        // through time differences.
        const int64_t start = 1600000000000;
        log_.SetStartTime(start);
        for (size_t i = 0; i < times.size(); ++i) {
            log_.BeginFrame(start + times[i]);
            if (static_cast<int>(i) == pauseIndex) log_.MarkPauseFrame();
            log_.EndFrame();
        }
        log_.SetCurrentFrameIndex(0);
        // A failed ASSERT leaves only this helper; the calling test carries on with the log as it
        // is.
        ASSERT_EQ(times.size(), log_.GetFrameCount());
        if (pauseIndex >= 0) {
            ASSERT_TRUE(log_.IsPauseFrame(static_cast<uint32_t>(pauseIndex)));
        }
    }
    // Steps every stepMs of clock time until playback stops or maxMs passed.
    void Run(const PlaybackSettings& settings, int64_t stepMs, int64_t maxMs) {
        // Time advances before each Step, so the first one already sees stepMs elapsed. The limit
        // keeps a looping or stuck playback from running forever.
        for (int64_t spent = 0; spent < maxMs && clock_.IsPlaying(); spent += stepMs) {
            g_playbackMonotonicMs += stepMs;
            clock_.Step(log_, settings, handler_);
        }
    }

    LogFile log_;
    PlaybackClock clock_;
    RecordingHandler handler_{clock_, log_};
};

TEST_F(PlaybackClockTest, PositionHoldsAtEveryFactor) {
    for (double factor : {0.44, 1.0, 2.25, 1.5 * 1.5 * 1.5}) {
        SCOPED_TRACE(factor);
        clock_.SetPosition(5000, 100000, factor);
        EXPECT_GE(clock_.TargetTime(5000, factor), 100000);
        // At the largest factor, 3.375, one clock millisecond is worth 3.375 log milliseconds,
        // hence the slack of 3. The position may come out late but not early.
        EXPECT_LE(clock_.TargetTime(5000, factor), 100000 + 3);
    }
}

TEST_F(PlaybackClockTest, NotPlayingOrPausedDoesNothing) {
    BuildLog({0, 100, 200});
    PlaybackSettings settings;
    EXPECT_FALSE(clock_.Step(log_, settings, handler_));
    clock_.Start(0, 1.0);
    clock_.SetPaused(true);
    // Enough time for both later frames to fall due if the pause were ignored.
    g_playbackMonotonicMs += 1000;
    EXPECT_FALSE(clock_.Step(log_, settings, handler_));
    EXPECT_EQ(0u, log_.GetCurrentFrameIndex());
    EXPECT_TRUE(handler_.Refreshed.empty());
}

TEST_F(PlaybackClockTest, LoopOffStopsAtTheLastFrame) {
    BuildLog({0, 100, 200, 300});
    PlaybackSettings settings;
    clock_.Start(0, 1.0);
    Run(settings, 50, 5000);
    EXPECT_FALSE(clock_.IsPlaying());
    EXPECT_EQ(1, handler_.Stops);
    // Frame 0 is current from the start and is not refreshed, so the record begins with 1.
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), handler_.Refreshed);
    EXPECT_EQ(3u, log_.GetCurrentFrameIndex());
}

TEST_F(PlaybackClockTest, LoopOnRestartsAtFrameZeroWithAFreshClock) {
    BuildLog({0, 100, 200, 300});
    PlaybackSettings settings;
    settings.Loop = true;
    clock_.Start(0, 1.0);
    Run(settings, 50, 300);
    EXPECT_EQ(0u, log_.GetCurrentFrameIndex());
    EXPECT_EQ(g_playbackMonotonicMs, clock_.Base());
    // Of these 350 ms, 300 complete a second pass; the remaining 50 fall short of frame 1 at 100
    // ms, so no seventh refresh is recorded.
    Run(settings, 50, 350);
    EXPECT_TRUE(clock_.IsPlaying());
    EXPECT_EQ(0, handler_.Stops);
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 1, 2, 3}), handler_.Refreshed);
}

TEST_F(PlaybackClockTest, PauseFrameIsPassedAfterThePauseDelayAtEveryFactor) {
    // Frame 2 is a pause frame followed by a gap of ten minutes.
    for (double factor : {2.25, 0.44, 1.0}) {
        SCOPED_TRACE(factor);
        // The factors share one fixture, so the log and the record must be emptied before each
        // round.
        LogFileApiClear();
        handler_.Refreshed.clear();
        handler_.Stops = 0;
        BuildLog({0, 100, 200, 600200, 600300, 600400}, 2);
        PlaybackSettings settings;
        settings.SpeedFactor = factor;
        settings.PauseDelayMs = 500;
        clock_.Start(0, factor);
        const int64_t started = g_playbackMonotonicMs;
        // Waiting out the gap would take about 1364000 ms at factor 0.44, still within this limit,
        // so such a wait would fail the duration check below.
        Run(settings, 5, 3600000);
        EXPECT_EQ(1, handler_.Stops);
        // Every frame shown once, in order: none skipped, the gap not waited for.
        EXPECT_EQ((std::vector<uint32_t>{1, 2, 3, 4, 5}), handler_.Refreshed);
        const double logMs = 400 + 500;  // the frames' spacing plus the pause delay
        // At factor 2.25 this allows 900 / 2.25 + 100 = 500 ms of clock time.
        EXPECT_LT(g_playbackMonotonicMs - started, static_cast<int64_t>(logMs / factor) + 100);
    }
}

TEST_F(PlaybackClockTest, FactorsSkipNoFrame) {
    std::vector<int64_t> times;
    for (int i = 0; i < 40; ++i) times.push_back(i * 100);
    for (double factor : {2.25, 0.44}) {
        SCOPED_TRACE(factor);
        LogFileApiClear();
        handler_.Refreshed.clear();
        BuildLog(times);
        PlaybackSettings settings;
        settings.SpeedFactor = factor;
        clock_.Start(0, factor);
        // Each 10 ms step covers at most 22.5 ms of log time, well below the 100 ms between
        // frames.
        Run(settings, 10, 100000);
        ASSERT_EQ(39u, handler_.Refreshed.size());
        for (uint32_t i = 0; i < handler_.Refreshed.size(); ++i)
            EXPECT_EQ(i + 1, handler_.Refreshed[i]);
    }
}

TEST_F(PlaybackClockTest, WallClockStepDoesNotMovePlayback) {
    BuildLog({0, 100, 200, 300});
    PlaybackSettings settings;
    clock_.Start(0, 1.0);
    g_utcMs += 3600000;
    // Only frame 1 is due after 150 ms; an hour of wall time would be past the end of the log.
    g_playbackMonotonicMs += 150;
    clock_.Step(log_, settings, handler_);
    EXPECT_EQ(1u, log_.GetCurrentFrameIndex());
}

TEST_F(PlaybackClockTest, ReentryFromARefreshDoesNothing) {
    BuildLog({0, 100, 200, 300});
    PlaybackSettings settings;
    struct Reentering : PlaybackHandler {
        PlaybackClock* Clock;
        LogFile* Log;
        PlaybackSettings Settings;
        int Calls = 0;
        bool Inner = false;
        void RefreshAllTabs() override {
            ++Calls;
            // Makes the remaining frames overdue, so a nested Step that did any work would refresh
            // again and raise Calls.
            g_playbackMonotonicMs += 1000;
            Inner = Clock->Step(*Log, Settings, *this);
        }
        void StopPlayback() override { Clock->Stop(); }
    } handler;
    handler.Clock = &clock_;
    handler.Log = &log_;
    clock_.Start(0, 1.0);
    g_playbackMonotonicMs += 100;
    EXPECT_TRUE(clock_.Step(log_, settings, handler));
    EXPECT_EQ(1, handler.Calls);
    // The nested Step returns true though it shows nothing, so true does not mean that a frame was
    // shown.
    EXPECT_TRUE(handler.Inner);
    EXPECT_EQ(1u, log_.GetCurrentFrameIndex());
}

}  // namespace

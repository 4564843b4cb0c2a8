/*
 * Checks which menu and toolbar commands are usable or ticked in a given application state, and
 * where the frame moves end. A FrameCommandState goes into ComputeCommandUpdate with a command id,
 * and the resulting CommandUpdate is shortened to a two-letter code so that the tables stay
 * readable. The rules see nothing but that state, so a test needs no session, log or window. The
 * last tests call the move and slider helpers directly with indexes and counts.
 */
#include "app/core/menu_update_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "app/core/frame_menu_tables.h"

namespace {

// One state of the table: connected, session type, logging pause, playing, playback pause,
// frame count and current index.
FrameCommandState State(bool connected, uint32_t session, bool loggingPaused, bool playing,
                        bool playbackPaused, uint32_t frames, uint32_t current) {
    // Fields without a parameter, such as the bar and bookmark flags, keep their defaults.
    FrameCommandState state;
    state.Connected = connected;
    state.SessionType = session;
    state.LoggingPaused = loggingPaused;
    state.Playing = playing;
    state.PlaybackPaused = playbackPaused;
    state.FrameCount = frames;
    state.CurrentFrame = current;
    return state;
}

// "E"/"D" enabled or disabled, "C"/"U" checked or unchecked, "-" for a property the rule
// leaves as it is: "ED" is unusable, so each code is two letters, enable then check.
std::string Code(int id, const FrameCommandState& state) {
    // A fresh update is used for each call, so nothing is carried over from the command before.
    // The Enable and Check values count only when their Sets flag is on; otherwise the rule has no
    // say and the code shows a dash.
    CommandUpdate update;
    if (!ComputeCommandUpdate(id, state, update)) return "none";
    std::string code;
    code += update.SetsEnable ? (update.Enable ? 'E' : 'D') : '-';
    code += update.SetsCheck ? (update.Check ? 'C' : 'U') : '-';
    return code;
}

TEST(MenuUpdateRulesTest, LoggingCommandsOverSessionAndPlaybackStates) {
    struct Case {
        const char* Name;
        FrameCommandState State;
        // Monitor, Record, Stop, Pause, Play, backward moves, forward moves, slider
        const char* Monitor;
        const char* Record;
        const char* Stop;
        const char* Pause;
        const char* Play;
        const char* Backward;
        const char* Forward;
        const char* Slider;
    };
    // The raw session numbers are 0 for none, 1 for recording, 2 for monitoring and 3 for a
    // terminal. A running mode shows as "-C" on its own command: it is ticked, but its usability
    // is left alone. Stop is ticked when nothing runs and there is something to play or a
    // connection, and is usable but not ticked while something runs. When playback is paused, Play
    // and Pause are both ticked.
    const Case cases[] = {
        {"offline, empty log", State(false, 0, false, false, false, 0, 0), "DU", "DU", "DU", "DU",
         "DU", "D-", "D-", "E-"},
        {"online, idle, 30 frames at 5", State(true, 0, false, false, false, 30, 5), "EU", "EU",
         "EC", "DU", "EU", "E-", "E-", "E-"},
        {"online, monitoring", State(true, 2, false, false, false, 30, 5), "-C", "DU", "EU", "EU",
         "DU", "D-", "D-", "D-"},
        {"online, recording paused", State(true, 1, true, false, false, 30, 29), "DU", "-C", "EU",
         "EC", "DU", "D-", "D-", "D-"},
        {"online, terminal session", State(true, 3, false, false, false, 30, 5), "DU", "DU", "EU",
         "DU", "DU", "D-", "D-", "D-"},
        {"online, playing", State(true, 0, false, true, false, 30, 5), "DU", "DU", "EU", "EU", "EC",
         "D-", "D-", "D-"},
        {"offline, playing", State(false, 0, false, true, false, 30, 12), "DU", "DU", "EU", "EU",
         "EC", "D-", "D-", "D-"},
        {"offline, playback paused", State(false, 0, false, true, true, 30, 12), "DU", "DU", "EU",
         "EC", "EC", "D-", "D-", "D-"},
        {"offline, stopped at the last frame", State(false, 0, false, false, false, 30, 29), "DU",
         "DU", "EC", "DU", "EU", "E-", "D-", "E-"},
        {"offline, stopped at frame 0", State(false, 0, false, false, false, 30, 0), "DU", "DU",
         "EC", "DU", "EU", "D-", "E-", "E-"},
        {"offline, one frame", State(false, 0, false, false, false, 1, 0), "DU", "DU", "EC", "DU",
         "EU", "D-", "D-", "E-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Monitor, Code(kCmdMonitor, c.State));
        EXPECT_EQ(c.Record, Code(kCmdRecord, c.State));
        EXPECT_EQ(c.Stop, Code(kCmdStop, c.State));
        EXPECT_EQ(c.Pause, Code(kCmdPause, c.State));
        EXPECT_EQ(c.Play, Code(kCmdPlay, c.State));
        // The three backward commands share one rule, as do the three forward ones. Backward needs
        // a current index above 0 and forward one below the last, so a log of one frame disables
        // both. The counts are unsigned, so a comparison with count - 1 would wrap at 0 frames;
        // the empty row covers that.
        for (int id : {kCmdMoveToStart, kCmdMoveBackwardMultiple, kCmdMoveToPrevious})
            EXPECT_EQ(c.Backward, Code(id, c.State)) << id;
        for (int id : {kCmdMoveToNext, kCmdMoveForwardMultiple, kCmdMoveToEnd})
            EXPECT_EQ(c.Forward, Code(id, c.State)) << id;
        EXPECT_EQ(c.Slider, Code(kCmdFrameSlider, c.State));
    }
}

TEST(MenuUpdateRulesTest, ConfigurationPrintingViewAndConnectionCommands) {
    FrameCommandState plain;
    FrameCommandState other;
    // Many fields are flipped at once. A row therefore shows that the code changes between the two
    // states, but not which field causes it.
    other.Connected = true;
    other.SessionType = kLogSessionRecording;
    other.ConfigurationModified = true;
    other.ActiveTabHasReport = true;
    other.LogModified = true;
    other.ToolBarShown = false;
    other.StatusBarShown = false;
    other.DataControlPanelShown = false;
    other.FullScreen = true;
    other.ProfileWindowShown = true;
    struct Case {
        int Id;
        const char* Plain;  // defaults: offline, nothing modified, every bar shown
        const char* Other;
    };
    // Commands for bars and windows only set the tick and those for files, printing and connection
    // only set usability, so each code has one dash. Page setup is usable in both states.
    const Case cases[] = {
        {kCmdSaveConfiguration, "D-", "E-"}, {kCmdPageSetup, "E-", "E-"},
        {kCmdPrintPreview, "D-", "E-"},      {kCmdPrint, "D-", "E-"},
        {kCmdToolBar, "-C", "-U"},           {kCmdStatusBar, "-C", "-U"},
        {kCmdDataControlPanel, "-C", "-U"},  {kCmdFullScreen, "-U", "-C"},
        {kCmdConnect, "E-", "D-"},           {kCmdDisconnect, "D-", "E-"},
        {kCmdSaveLogFile, "D-", "E-"},       {kCmdScriptEditor, "E-", "D-"},
        {kCmdProfileWindow, "-U", "-C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Id);
        EXPECT_EQ(c.Plain, Code(c.Id, plain));
        EXPECT_EQ(c.Other, Code(c.Id, other));
    }
    // Commands without a rule keep their items as they are.
    for (int id : {kCmdNewConfiguration, kCmdSaveConfigurationAs, kCmdExit, kCmdNewLogFile,
                   kCmdOpenLogFile, kCmdLanguageGerman, kCmdDebugLevel1, kCmdAbout})
        EXPECT_EQ("none", Code(id, other)) << id;
}

TEST(MenuUpdateRulesTest, AddBookmarkNeedsFramesAndAnUnmarkedCurrentFrame) {
    const struct {
        uint32_t Frames;
        bool Marked;
        uint32_t Session;
        bool Enabled;
    } cases[] = {
        {0, false, kLogSessionNone, false},       {100, false, kLogSessionNone, true},
        {100, true, kLogSessionNone, false},      {100, false, kLogSessionRecording, true},
        {100, true, kLogSessionRecording, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Frames << " " << c.Marked << " " << c.Session);
        FrameCommandState state;
        state.FrameCount = c.Frames;
        state.CurrentFrameBookmarked = c.Marked;
        state.SessionType = c.Session;
        CommandUpdate update;
        ASSERT_TRUE(ComputeCommandUpdate(kCmdAddBookmark, state, update));
        EXPECT_TRUE(update.SetsEnable);
        EXPECT_FALSE(update.SetsCheck);
        EXPECT_EQ(c.Enabled, update.Enable);
    }
}

TEST(MenuUpdateRulesTest, MultipleFrameMovesStopAtTheEnds) {
    struct Case {
        uint32_t Current;
        uint32_t Count;
        uint32_t Backward;
        uint32_t Forward;
    };
    // A move covers 10 frames and stops at 0 or at the last index. From 4 the target is 0, because
    // 4 - 10 would wrap in unsigned arithmetic; from 24 it is 29, not 34. From 19 the forward move
    // lands exactly on 29 and from 10 the backward one on 0, so both limits are also met without
    // clamping. An empty log gives 0 both ways, although it has no last index.
    const Case cases[] = {
        {4, 30, 0, 14},  {25, 30, 15, 29}, {24, 30, 14, 29}, {19, 30, 9, 29},
        {10, 30, 0, 20}, {0, 30, 0, 10},   {29, 30, 19, 29}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Current << " of " << c.Count);
        EXPECT_EQ(c.Backward, BackwardMultipleTarget(c.Current));
        EXPECT_EQ(c.Forward, ForwardMultipleTarget(c.Current, c.Count));
    }
}

TEST(MenuUpdateRulesTest, SliderMovesOnlyOffTheCurrentFrameAndNotWhilePlayingOrLogging) {
    // Position 0 is a real target, while -1 is refused as no frame. The last two flags each block
    // the move on their own, and a position equal to the current index is ignored because there is
    // nothing to change.
    EXPECT_TRUE(SliderMovesLog(7, 6, false, false));
    EXPECT_TRUE(SliderMovesLog(0, 6, false, false));
    EXPECT_FALSE(SliderMovesLog(6, 6, false, false));
    EXPECT_FALSE(SliderMovesLog(-1, 6, false, false));
    EXPECT_FALSE(SliderMovesLog(7, 6, true, false));
    EXPECT_FALSE(SliderMovesLog(7, 6, false, true));
}

}  // namespace

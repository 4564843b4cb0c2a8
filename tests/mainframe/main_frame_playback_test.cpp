// The data control panel in the running program: playback driven from the panel's tools on a
// test clock, bookmarks added through the frame's command and kept in a saved file, and a log
// recorded by the real worker from the simulated ELM327 over a pseudo-terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/modalhook.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "app/core/frame_menu_tables.h"
#include "app/core/global_accessors.h"
#include "app/core/obdii_worker.h"
#include "app/core/playback_clock.h"
#include "mainframe/kestrix_frame.h"
#include "base/clock.h"
#include "lib/fleetdb/fleetdb.h"
#include "logging/add_bookmark_dialog.h"
#include "logging/log_file_bookmark_window.h"
#include "logging/log_file_control_panel.h"
#include "session/connection_prompt_dialogs.h"
#include "session/core/vehicle_manager_rules.h"
#include "settings/core/global_settings.h"
#include "storage/log_file_api.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"
#include "tests/mainframe/program_app_fixture.h"
#include "tests/logging/core/log_file_manager_fixture.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"

namespace {

using logfiletest::Utf8;

// Milliseconds. It is the start time of the logs that BuildLog makes and also the base of the test
// wall clock.
constexpr int64_t kPlaybackStart = 1700000000000ll;

// The single time value behind both clock functions, in milliseconds. It moves only when a test
// adds to it and is not reset between tests, so a test must measure differences and not rely on
// its absolute value.
int64_t gNowMs = 1000000;
int64_t TestUtc() { return kPlaybackStart + gNowMs; }
int64_t TestMonotonic() { return gNowMs; }
// Wall clock and monotonic time read the same variable, so they always advance by the same amount.
const ClockSource kTestClock = {&TestUtc, &TestMonotonic};

// The user of the bookmark dialog: types a frame number and a note and presses a button.
class BookmarkUser : public wxModalDialogHook {
public:
    // The hook is active exactly as long as the object lives. A test therefore creates it in a
    // block around the command that opens the dialog.
    BookmarkUser() { Register(); }
    ~BookmarkUser() override { Unregister(); }
    int typedFrame = -1;  // -1: the number as shown
    std::string note;
    int button = wxID_OK;
    // The number the dialog offered before anything was typed; -1 means that no bookmark dialog
    // was reached.
    int shownFrame = -1;
    // The number left in the control after the typed one was processed, which can differ from
    // typedFrame when that lies outside the log.
    int keptFrame = -1;
    int shown = 0;

protected:
    // Called before the dialog is on the screen, while ShowModal blocks its caller until the
    // dialog ends. The action is therefore queued and runs inside the dialog's own event loop.
    int Enter(wxDialog* dialog) override {
        dialog->CallAfter([this, dialog] { Act(dialog); });
        // wxID_NONE lets the dialog open as usual. Any other value would become the result of
        // ShowModal without the dialog being shown.
        return wxID_NONE;
    }
    void Act(wxDialog* dialog) {
        // Counted before the type is checked, so an unexpected dialog of another kind is counted
        // too.
        ++shown;
        auto* bookmark = dynamic_cast<AddBookmarkDialog*>(dialog);
        ASSERT_NE(nullptr, bookmark);
        wxSpinCtrl* number = bookmark->GetFrameNumberControl();
        shownFrame = number->GetValue();
        if (typedFrame >= 0) {
            number->SetValue(typedFrame);
            // Setting the value from code is not the same as typing it, so the text event is sent
            // by hand to run the dialog's handling of typed input.
            wxCommandEvent typed(wxEVT_TEXT, AddBookmarkDialog::kFrameNumberId);
            typed.SetEventObject(number);
            number->GetEventHandler()->ProcessEvent(typed);
        }
        keptFrame = number->GetValue();
        bookmark->GetNotesControl()->SetValue(wxString::FromUTF8(note.c_str()));
        wxCommandEvent click(wxEVT_BUTTON, button);
        // The dialog receives the event as if its own button had been pressed, which ends the
        // modal loop and lets the blocked command continue.
        click.SetEventObject(dialog->FindWindow(button));
        dialog->GetEventHandler()->ProcessEvent(click);
    }
    void Exit(wxDialog*) override {}
};

class FramePanelTest : public progtest::RunningProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(StartIdleProgram(&prompts_));
        // Sets the pace the tests count on: speed 0 plays the log in real time, playback ends at
        // the last frame, and a pause frame holds for 500 ms. A test that needs something else
        // changes it in its own body.
        settings_->SetPlaybackSpeed(0);
        settings_->SetLoopPlayback(false);
        settings_->SetPauseDelayTime(500);
        NewFrame(nullptr);
        ShowFrame(wxSize(1100, 700));
    }
    void TearDown() override {
        // Takes the test clock out before the program is shut down, and does so after every test,
        // whether or not it installed the clock.
        SetClockSource(nullptr);
        EndIdleProgram();
    }
    // Fetched from the manager on each use, so no test holds on to a log across a new or reopened
    // file.
    LogFile& Log() { return frame_->GetLogFileManager().GetLogFile(); }
    LogFileControlPanel& Panel() { return *frame_->GetDataControlPanel(); }
    // Makes one frame per entry, with times in milliseconds after kPlaybackStart. The default
    // pauseFrame of -1 matches no index, so no frame is marked.
    void BuildLog(const std::vector<int64_t>& times, int pauseFrame = -1) {
        Log().SetStartTime(kPlaybackStart);
        for (size_t i = 0; i < times.size(); ++i) {
            Log().BeginFrame(kPlaybackStart + times[i]);
            // The mark applies to the frame being built, so it has to be set between BeginFrame
            // and EndFrame.
            if (static_cast<int>(i) == pauseFrame) Log().MarkPauseFrame();
            Log().EndFrame();
        }
        Log().SetCurrentFrameIndex(0);
        frame_->RefreshAllTabs(false);
    }
    // A click on the panel's tool, which travels up to the frame as its command.
    void Tool(int id) {
        wxToolBar* bar = Panel().GetToolBar();
        wxCommandEvent click(wxEVT_TOOL, id);
        click.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(click);
    }
    bool ToolEnabled(int id) {
        // The enabled state is normally brought up to date by update events in idle time. Forcing
        // them here makes the answer reflect the log as it is now.
        Panel().GetToolBar()->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return Panel().GetToolBar()->GetToolEnabled(id);
    }
    // Idle steps 10 ms apart on the test clock; each new current frame once, in order.
    std::vector<uint32_t> Steps(int count) {
        // The first entry is the frame shown after the first step, usually the one already
        // current, so consecutive results overlap by one frame. The loop ends early when playback
        // stops, but a paused playback still counts as playing.
        std::vector<uint32_t> shown;
        for (int i = 0; i < count && frame_->GetPlaybackClock().IsPlaying(); ++i) {
            gNowMs += 10;
            frame_->PlaybackStep();
            const uint32_t current = Log().GetCurrentFrameIndex();
            if (shown.empty() || shown.back() != current) shown.push_back(current);
        }
        return shown;
    }

    QuietCommandPrompts prompts_;
};

// Frames at 0, 100, 200, a pause frame at 300 and the next at 10,300.
TEST_F(FramePanelTest, PlaybackFromTheToolsPassesThePauseAndStopsOrLoops) {
    SetClockSource(&kTestClock);
    BuildLog({0, 100, 200, 300, 10300}, 3);
    Tool(kCmdPlay);
    ASSERT_TRUE(frame_->IsPlaybackActive());
    // 0 .. 3 in the first 300 ms; the pause frame holds for its delay, then 4 at once.
    std::vector<uint32_t> shown = {Log().GetCurrentFrameIndex()};
    // Frame 3 is due at 300 ms and holds for the 500 ms pause delay, so frame 4 appears at about
    // 800 ms and not at its recorded 10,300 ms. The upper limit of 820 allows two more steps of 10
    // ms.
    int64_t startedAt = gNowMs, reachedFour = 0;
    // 200 steps cover 2,000 ms, enough for the shortened pause but far too few to play the
    // recorded gap in full.
    for (int i = 0; i < 200 && frame_->IsPlaybackActive(); ++i) {
        gNowMs += 10;
        frame_->PlaybackStep();
        if (Log().GetCurrentFrameIndex() != shown.back()) {
            shown.push_back(Log().GetCurrentFrameIndex());
            if (shown.back() == 4) reachedFour = gNowMs - startedAt;
        }
    }
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 3, 4}), shown);
    EXPECT_GE(reachedFour, 800);
    EXPECT_LE(reachedFour, 820);
    EXPECT_FALSE(frame_->IsPlaybackActive()) << "loop off: the Stop command at the last frame";
    EXPECT_EQ("4", Utf8(Panel().GetCurrentFrameLabel()->GetLabel()));

    settings_->SetLoopPlayback(true);
    Tool(kCmdPlay);  // at the last frame: from frame 0
    EXPECT_EQ(0u, Log().GetCurrentFrameIndex());
    // The step that reaches the last frame shows it and goes back to frame 0 with a fresh
    // clock: 1 follows 100 ms later.
    int loops = 0;
    for (int i = 0; i < 100; ++i) {
        gNowMs += 10;
        const uint32_t before = Log().GetCurrentFrameIndex();
        frame_->PlaybackStep();
        // Frame 4 is never seen between two steps, because the step that reaches it also returns
        // to frame 0. A change from 3 straight to 0 is therefore the sign of a loop. The 100 steps
        // cover 1,000 ms: about 800 to the end and 100 more to frame 1.
        if (before == 3 && Log().GetCurrentFrameIndex() == 0) ++loops;
        // Frame 1 also comes by in the first round, so the loop count has to be part of the
        // condition.
        if (Log().GetCurrentFrameIndex() == 1 && loops == 1) break;
    }
    EXPECT_EQ(1, loops) << "loop on: back to frame 0";
    EXPECT_EQ(1u, Log().GetCurrentFrameIndex());
    EXPECT_TRUE(frame_->IsPlaybackActive());
    Tool(kCmdStop);
    EXPECT_FALSE(frame_->IsPlaybackActive());
}

// At 1.5 times real time from a frame at 60 s the next frame shown is the one after it, and
// a pause and resume from the tools skips nothing.
TEST_F(FramePanelTest, FasterPlaybackAndPausesSkipNoFrame) {
    SetClockSource(&kTestClock);
    std::vector<int64_t> times;
    // 121 frames, one a second, so a frame's index equals its time in seconds.
    for (int i = 0; i <= 120; ++i) times.push_back(1000ll * i);
    BuildLog(times);
    settings_->SetPlaybackSpeed(1);
    // The step counts below depend on this factor: a second of log takes about 667 ms on the test
    // clock.
    ASSERT_DOUBLE_EQ(1.5, settings_->GetPlaybackSpeedFactor());
    Log().SetCurrentFrameIndex(60);
    Tool(kCmdPlay);
    // 700 ms at 1.5 is 1,050 ms of log, just past frame 61. The factor must apply only to the time
    // since frame 60; applied to the whole 60 s it would jump to frame 90. The next 200 steps
    // bring the total to 4,050 ms, which is frame 64.
    std::vector<uint32_t> shown = Steps(70);
    EXPECT_EQ((std::vector<uint32_t>{60, 61}), shown);
    shown = Steps(200);
    EXPECT_EQ((std::vector<uint32_t>{61, 62, 63, 64}), shown);

    Tool(kCmdPause);
    EXPECT_TRUE(frame_->GetPlaybackClock().IsPaused());
    // If the paused minute counted, playback would leap 90 s ahead on resuming. Instead 140 more
    // steps add 2,100 ms to the 4,050 and end at frame 66.
    gNowMs += 60000;
    EXPECT_EQ((std::vector<uint32_t>{64}), Steps(5));
    frame_->PlaybackStep();
    EXPECT_EQ(64u, Log().GetCurrentFrameIndex()) << "paused";
    Tool(kCmdPause);  // resume
    shown = Steps(140);
    EXPECT_EQ((std::vector<uint32_t>{64, 65, 66}), shown);
    Tool(kCmdPause);
    gNowMs += 60000;
    Tool(kCmdPlay);  // Play resumes a paused playback too
    shown = Steps(70);
    EXPECT_EQ((std::vector<uint32_t>{66, 67}), shown);
    Tool(kCmdStop);
}

TEST_F(FramePanelTest, AddBookmarkThroughTheToolAndSavedWithTheLog) {
    EXPECT_FALSE(ToolEnabled(kCmdAddBookmark)) << "an empty log";
    std::vector<int64_t> times;
    for (int i = 0; i < 100; ++i) times.push_back(100ll * i);
    BuildLog(times);
    Log().SetCurrentFrameIndex(40);
    EXPECT_TRUE(ToolEnabled(kCmdAddBookmark));
    // Clears the flag after the log has been built, so that whatever sets it from here on is the
    // bookmark.
    frame_->GetLogFileManager().SetModified(false);

    {
        BookmarkUser user;
        user.button = wxID_CANCEL;
        user.note = "never";
        Tool(kCmdAddBookmark);
        EXPECT_EQ(1, user.shown);
        EXPECT_EQ(40, user.shownFrame);
    }
    // Cancel must drop the typed note and leave the log unmodified.
    EXPECT_EQ(0u, Log().GetBookmarkList().Count());
    EXPECT_FALSE(frame_->GetLogFileManager().IsModified());
    {
        BookmarkUser user;
        user.note = "Idle";
        Tool(kCmdAddBookmark);
        EXPECT_EQ(1, user.shown);
    }
    EXPECT_TRUE(Log().IsBookmarkFrame(40));
    EXPECT_EQ("Idle", Utf8(Log().GetBookmarkNote(40)));
    EXPECT_TRUE(frame_->GetLogFileManager().IsModified());
    EXPECT_FALSE(ToolEnabled(kCmdAddBookmark)) << "the current frame carries a bookmark";
    {
        BookmarkUser user;  // typing past the end keeps the last frame
        user.typedFrame = 500;
        user.note = "End";
        // Frame 40 now has a bookmark and its tool is disabled, so the log moves to a free frame
        // first. Frame 10 also serves as the starting point for the marker clicks below.
        Log().SetCurrentFrameIndex(10);
        Tool(kCmdAddBookmark);
        EXPECT_EQ(99, user.keptFrame);
    }
    EXPECT_EQ("End", Utf8(Log().GetBookmarkNote(99)));

    // A left click on a marker: nothing while recording, a jump during playback.
    LogFileBookmarkWindow* strip = Panel().GetBookmarkWindow();
    // The strip needs its markers laid out for the current bookmarks before a rectangle is read.
    // Marker 0 belongs to frame 40, the first in the list.
    Panel().UpdateControls();
    Pump();
    const MarkerRect marker = strip->GetMarkerRect(0);
    auto click = [&] {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.SetPosition(wxPoint(marker.X + marker.Width / 2, marker.Y + marker.Height / 2));
        down.SetEventObject(strip);
        strip->GetEventHandler()->ProcessEvent(down);
    };
    // Only the session state is set to recording here; no worker runs. It has to be cleared again
    // before Play.
    apptest::SetSessionState(true, kLogSessionRecording, 0);
    click();
    EXPECT_EQ(10u, Log().GetCurrentFrameIndex());
    apptest::SetSessionState(false, kLogSessionNone, 0);
    Tool(kCmdPlay);
    ASSERT_TRUE(frame_->IsPlaybackActive());
    click();
    EXPECT_EQ(40u, Log().GetCurrentFrameIndex());
    EXPECT_EQ("40", Utf8(Panel().GetCurrentFrameLabel()->GetLabel()));
    Tool(kCmdStop);

    const std::string file = program_->Folder() + "/marks.lgf";
    ASSERT_TRUE(frame_->GetLogFileManager().SaveLogFile(wxString::FromUTF8(file.c_str())));
    // Empties the log first, so the bookmarks found after opening can only have come from the
    // file.
    frame_->GetLogFileManager().NewLogFile(false);
    EXPECT_EQ(0u, Log().GetBookmarkList().Count());
    ASSERT_TRUE(frame_->GetLogFileManager().OpenLogFile(wxString::FromUTF8(file.c_str())));
    ASSERT_EQ(2u, Log().GetBookmarkList().Count());
    EXPECT_EQ(40, *Log().GetBookmarkList().ItemPtr(0));
    EXPECT_EQ(99, *Log().GetBookmarkList().ItemPtr(1));
    EXPECT_EQ("Idle", Utf8(Log().GetBookmarkNote(40)));
    EXPECT_EQ("End", Utf8(Log().GetBookmarkNote(99)));
}

// The real worker records from the simulated ELM327 while the panel shows the session.
class RecordedPanelTest : public progtest::RunningProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(StartProgram(&prompts_, "/tmp/frame_playback.XXXXXX"));
        settings_->SetAutoSaveNewLogFiles(false);
    }
    void TearDown() override { EndProgram(); }
    // The order matters: the vehicle is stored and the database closed before the frame is made,
    // and the simulator runs before the frame connects. The same VIN goes into the database and
    // the simulated vehicle, and the stored key is set as the last selected one.
    void ConnectToSimulator() {
        FleetDatabase db;
        ASSERT_EQ(0,
                  db.Open(BaseString(FleetPath().c_str()), kFleetOpenCreate | kFleetOpenUpgrade));
        const int32_t key = logfiletest::AddFleetVehicle(db, "1HGCM82633A004352");
        db.Close();
        settings_->SetLastSelectedVehicleKey(key);
        vehicle_.SetVin("1HGCM82633A004352");
        ASSERT_NO_FATAL_FAILURE(StartSimulator(6));
        NewFrame(&notices_);
        ASSERT_NO_FATAL_FAILURE(ShowFrameAndConnect(&notices_, wxSize(1100, 700)));
    }
    LogFile& Log() { return frame_->GetLogFileManager().GetLogFile(); }
    LogFileControlPanel& Panel() { return *frame_->GetDataControlPanel(); }
    // The panel takes its colour while handling update events, so these are forced before the
    // colour is read.
    wxColour Background() {
        Panel().UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return Panel().GetBackgroundColour();
    }
    void Command(int id) {
        frame_->ProcessMenuCommand(id);
        Pump();
    }
    void Slide(int value) {
        wxSlider* slider = Panel().GetSlider();
        // Setting the position from code sends no slider event, so one is built by hand and
        // carries the same value.
        slider->SetValue(value);
        wxCommandEvent event(wxEVT_SLIDER, LogFileControlPanel::kSliderId);
        event.SetEventObject(slider);
        event.SetInt(value);
        slider->GetEventHandler()->ProcessEvent(event);
    }

    QuietCommandPrompts prompts_;
    progtest::CountingConnectionPrompts notices_;
};

TEST_F(RecordedPanelTest, ARecordingShowsOnThePanelWithItsSessionColours) {
    ASSERT_NO_FATAL_FAILURE(ConnectToSimulator());
    const wxColour own = Panel().GetDefaultBackground();
    EXPECT_EQ(own, Background());

    Command(kCmdMonitor);
    // The worker starts and stops on its own time, so each command is followed by a wait for the
    // session state before the colour is checked.
    ASSERT_TRUE(PumpUntil([&] { return IsMonitoring(); }));
    EXPECT_EQ(wxColour(0, 255, 0), Background());
    Command(kCmdStop);
    ASSERT_TRUE(PumpUntil([&] { return !IsLoggingActive(); }));
    EXPECT_EQ(own, Background());

    Command(kCmdRecord);
    // 300 frames are enough for every index used below and give a slider page of at least 300 / 15
    // = 20.
    ASSERT_TRUE(PumpUntil([&] { return IsRecording() && Log().GetFrameCount() >= 300; }));
    EXPECT_EQ(wxColour(255, 0, 0), Background());
    // A slider event during the session changes nothing.
    const uint32_t atSlide = Log().GetCurrentFrameIndex();
    Slide(5);
    // The recording keeps moving the current frame, so it can't be compared for equality. It must
    // not land on 5 and must not fall behind where it was before the slide.
    EXPECT_NE(5u, Log().GetCurrentFrameIndex());
    EXPECT_GE(Log().GetCurrentFrameIndex(), atSlide);
    Command(kCmdStop);
    ASSERT_TRUE(PumpUntil([&] { return !IsLoggingActive(); }));
    Pump();
    EXPECT_EQ(own, Background());

    // The panel over the recorded log: one slider position a frame, a page of a fifteenth.
    const uint32_t n = Log().GetFrameCount();
    ASSERT_GE(n, 300u);
    Log().SetCurrentFrameIndex(150);
    frame_->RefreshAllTabs(false);
    wxSlider* slider = Panel().GetSlider();
    EXPECT_EQ(0, slider->GetMin());
    EXPECT_EQ(static_cast<int>(n) - 1, slider->GetMax());
    EXPECT_EQ(static_cast<int>(n / 15), slider->GetPageSize());
    EXPECT_LE(20, slider->GetPageSize());
    EXPECT_EQ(std::to_string(n - 1), Utf8(Panel().GetLastFrameLabel()->GetLabel()));
    EXPECT_EQ(150, slider->GetValue());
    EXPECT_EQ("150", Utf8(Panel().GetCurrentFrameLabel()->GetLabel()));
    EXPECT_EQ(Utf8(Log().FormatFrameTime(150)), Utf8(Panel().GetTimeLabel()->GetLabel()));
    EXPECT_NE("00:00:00.000", Utf8(Panel().GetTimeLabel()->GetLabel()));

    // A slider event during playback changes nothing; afterwards it moves the log.
    Command(kCmdPlay);
    ASSERT_TRUE(frame_->IsPlaybackActive());
    frame_->GetPlaybackClock().SetPaused(true);  // hold the frame for the check
    // This test runs without the test clock, so only the pause keeps the frame from moving on
    // between this reading and the comparison.
    const uint32_t playingAt = Log().GetCurrentFrameIndex();
    Slide(10);
    EXPECT_EQ(playingAt, Log().GetCurrentFrameIndex());
    Command(kCmdStop);
    Slide(10);
    EXPECT_EQ(10u, Log().GetCurrentFrameIndex());

    // The marks include two neighbouring frames and the very last one, so the saved picture shows
    // markers close together and at the end of the strip.
    for (uint32_t f : {20u, 100u, 101u, 200u, n - 1}) Log().AddBookmark(f, "mark");
    Log().SetCurrentFrameIndex(100);
    frame_->Move(0, 0);  // the whole panel on the screen
    frame_->RefreshAllTabs(false);
    Pump();
    EXPECT_TRUE(SaveWindowScreenshot(&Panel(), "frame_data_control_panel.png"));
}

}  // namespace

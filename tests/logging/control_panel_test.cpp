// The data control panel, its bookmark strip and the bookmark dialog over a log built in the
// test, inside a stand-in main frame that counts refreshes and tells whether playback runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/tooltip.h>

#include "app/core/frame_menu_tables.h"
#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "app/core/obdii_worker.h"
#include "app/tab_host.h"
#include "logging/add_bookmark_dialog.h"
#include "logging/log_file_bookmark_window.h"
#include "logging/log_file_control_panel.h"
#include "storage/log_file_api.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"

namespace {

using apptest::Utf8;

// Drives the control panel without a user: the tests build a log of evenly timed frames, send
// slider, mouse, toolbar and button events straight to the controls, and read back labels, pixels
// and the log's position. The fixture makes the log and the host frame globally known before it
// creates the panel. When the panel or its strip moves the log, the frame's RefreshAllTabs counts
// the call and updates the panel, so the labels follow. A modal dialog opened by a click is
// answered from inside its own event loop by a hook, and changed notes are reported to a recording
// sink.
constexpr int64_t kPanelStart = 1700000000000ll;

// A main frame stand-in with the four status fields.
class HostFrame : public wxFrame, public KestrixTabHost {
public:
    HostFrame() : wxFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(900, 200)) {
        CreateStatusBar(4);
    }
    // The answer of IsPlaybackActive; a test sets it to act as if playback ran.
    bool playing = false;
    int refreshes = 0;

    void ActivateTab(wxWindow*) override {}
    void CloseTab(wxWindow*, bool) override {}
    void AddDynamicTab(KestrixChildFrame*) override {}
    void CloseDynamicTabs() override {}
    std::vector<KestrixChildFrame*> GetAllTabs() const override { return {}; }
    std::vector<KestrixChildFrame*> GetDynamicTabList() const override { return {}; }
    wxWindow* GetActiveTab() const override { return nullptr; }
    void ShowDiagnosticsStartPage() override {}
    void ShowObdiiSettingsTab() override {}
    void RefreshAllTabs(bool) override {
        ++refreshes;
        // panel is null until SetUp has created it. The update makes slider and labels show the
        // log's new frame right after a move.
        if (panel) panel->UpdateControls();
    }
    void NotifyLogFileChanged() override {}
    bool TabHasReport(wxWindow*) const override { return false; }
    wxHtmlPrintout* CreateTabPrintout(wxWindow*) const override { return nullptr; }
    bool IsPlaybackActive() const override { return playing; }
    void UpdateTitle() override {}
    bool IsStatusCancelled(const StatusInfo&) const override { return false; }

    LogFileControlPanel* panel = nullptr;
};

class ModifiedRecorder : public LogModifiedSink {
public:
    // Keeps the values in call order, so a test can tell one SetModified(true) from several or
    // from none.
    void SetModified(bool modified) override { calls.push_back(modified); }
    std::vector<bool> calls;
};

// Stands in for the user of one bookmark dialog: notes what it shows, types and presses.
class BookmarkDialogUser : public wxModalDialogHook {
public:
    // The hook works for as long as the object lives. Each block that needs one creates its own,
    // so shown starts at 0 there.
    BookmarkDialogUser() { Register(); }
    ~BookmarkDialogUser() override { Unregister(); }
    int button = wxID_CANCEL;
    std::string typedNote;
    std::string screenshot;
    std::string title, shownNote;
    // The starting values -1 and, below, true differ from the 30 and false a test expects, so a
    // match proves that Act has read the dialog.
    int shownFrame = -1;
    bool numberEnabled = true;
    int shown = 0;

protected:
    int Enter(wxDialog* dialog) override {
        // wxWidgets calls Enter before the dialog's modal loop starts. CallAfter queues Act to run
        // inside that loop. Returning wxID_NONE lets the dialog open; another value would be taken
        // as its result and the dialog would not be shown.
        dialog->CallAfter([this, dialog] { Act(dialog); });
        return wxID_NONE;
    }
    void Act(wxDialog* dialog) {
        // Pending events are handled first, so the dialog has settled before it is read or
        // pictured.
        PumpWindowEvents();
        ++shown;
        auto* bookmark = dynamic_cast<AddBookmarkDialog*>(dialog);
        ASSERT_NE(nullptr, bookmark);
        title = Utf8(dialog->GetTitle());
        shownFrame = bookmark->GetFrameNumberControl()->GetValue();
        numberEnabled = bookmark->GetFrameNumberControl()->IsEnabled();
        shownNote = Utf8(bookmark->GetNotesControl()->GetValue());
        if (!screenshot.empty()) {
            EXPECT_TRUE(SaveWindowScreenshot(dialog, screenshot));
        }
        // The note is typed whichever button follows, so Cancel has a changed text to throw away.
        bookmark->GetNotesControl()->SetValue(wxString::FromUTF8(typedNote.c_str()));
        // The press is what ends the modal loop; without it the click that opened the dialog would
        // not return.
        wxCommandEvent click(wxEVT_BUTTON, button);
        click.SetEventObject(dialog->FindWindow(button));
        dialog->GetEventHandler()->ProcessEvent(click);
    }
    void Exit(wxDialog*) override {}
};

class ControlPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        LogFileApiClear();
        log_ = std::make_unique<LogFile>();
        // The panel gets no log through its constructor, so the current log is set before the
        // panel exists.
        SetCurrentLogFile(log_.get());
        // The frame is released with Destroy in TearDown, not with delete, and takes its child
        // panel_ with it.
        frame_ = new HostFrame;
        SetMainFrame(frame_);
        panel_ = new LogFileControlPanel(frame_, LogFileControlPanel::kPanelId);
        frame_->panel = panel_;
        panel_->SetLogModifiedSink(&modified_);
        frame_->Show();
        PumpWindowEvents();
    }
    void TearDown() override {
        apptest::SetSessionState(false, kLogSessionNone, 0);
        // gtest calls TearDown even when SetUp ended early, and frame_ is then still null.
        if (frame_) {
            SetMainFrame(nullptr);
            // Destroy only queues a top-level window for deletion. Pumping events lets that happen
            // while log_ still exists; log_ is freed last, after the global pointer to it has been
            // cleared.
            frame_->Destroy();
            PumpWindowEvents(true);
        }
        SetCurrentLogFile(nullptr);
        log_.reset();
    }
    // Frames 100 ms apart.
    void AddFrames(uint32_t count) {
        log_->SetStartTime(kPanelStart);
        // Goes on from the frames already there: with 14 in the log, AddFrames(1) adds index 14 at
        // 1400 ms after the start.
        const uint32_t first = log_->GetFrameCount();
        for (uint32_t i = first; i < first + count; ++i) {
            log_->BeginFrame(kPanelStart + 100ll * i);
            log_->EndFrame();
        }
    }
    void Slide(int value) {
        wxSlider* slider = panel_->GetSlider();
        // Setting the value from code does not stand for a user's drag, so the slider event is
        // sent by hand. It reaches the handlers even when the slider is disabled.
        slider->SetValue(value);
        wxCommandEvent event(wxEVT_SLIDER, LogFileControlPanel::kSliderId);
        event.SetEventObject(slider);
        event.SetInt(value);
        slider->GetEventHandler()->ProcessEvent(event);
    }
    bool SliderEnabled() {
        // Runs the update handlers now instead of at idle time, so the enabled state read next is
        // current.
        panel_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return panel_->GetSlider()->IsEnabled();
    }
    LogFileBookmarkWindow* Strip() { return panel_->GetBookmarkWindow(); }
    // A mouse event of the type at the strip's client point.
    void Mouse(wxEventType type, int x, int y) {
        // The event is handled before this method returns. A right click that opens a modal dialog
        // therefore returns only after the dialog has closed, and its results can be checked at
        // once.
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetEventObject(Strip());
        Strip()->GetEventHandler()->ProcessEvent(event);
    }
    // The strip's client point at the middle of the marker of list index i.
    wxPoint MarkerCentre(int i) {
        // A marker at X 250 and Y 1, 5 wide and 6 high, gives 250 + 5 / 2 = 252 and 1 + 6 / 2 = 4.
        const MarkerRect r = Strip()->GetMarkerRect(i);
        return wxPoint(r.X + r.Width / 2, r.Y + r.Height / 2);
    }

    std::unique_ptr<LogFile> log_;
    HostFrame* frame_ = nullptr;
    LogFileControlPanel* panel_ = nullptr;
    ModifiedRecorder modified_;
};

TEST_F(ControlPanelTest, SliderLabelsAndPageFollowTheLog) {
    EXPECT_EQ("panel", Utf8(panel_->GetName()));
    // The label keeps this placeholder until the first UpdateControls.
    EXPECT_EQ("HH:MM:SS.MMM", Utf8(panel_->GetTimeLabel()->GetLabel()));
    panel_->UpdateControls();
    // GTK has no empty slider range: the toolkit widens 0..0 to 0..1.
    EXPECT_EQ(0, panel_->GetSlider()->GetMin());
    EXPECT_GE(1, panel_->GetSlider()->GetMax());
    EXPECT_EQ(0, panel_->GetSlider()->GetValue());
    EXPECT_EQ("0", Utf8(panel_->GetLastFrameLabel()->GetLabel()));
    EXPECT_EQ("0", Utf8(panel_->GetCurrentFrameLabel()->GetLabel()));
    EXPECT_EQ("00:00:00.000", Utf8(panel_->GetTimeLabel()->GetLabel()));

    // The page is the frame count divided by 15, rounded down: 14 gives 0, 15 gives 1 and 300
    // gives 20.
    const struct {
        uint32_t Total;
        int Page;
    } cases[] = {{14, 0}, {15, 1}, {300, 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Total);
        // Adds only what is missing: 14 frames, then 1, then 285. The totals must rise from case
        // to case, as the unsigned difference would wrap otherwise.
        AddFrames(c.Total - log_->GetFrameCount());
        // The frame before the last one keeps the slider's value apart from its maximum.
        log_->SetCurrentFrameIndex(c.Total - 2);
        panel_->UpdateControls();
        EXPECT_EQ(static_cast<int>(c.Total) - 1, panel_->GetSlider()->GetMax());
        EXPECT_EQ(static_cast<int>(c.Total) - 2, panel_->GetSlider()->GetValue());
        EXPECT_EQ(c.Page, panel_->GetSlider()->GetPageSize());
        EXPECT_EQ(1, panel_->GetSlider()->GetLineSize());
        EXPECT_EQ(std::to_string(c.Total - 1), Utf8(panel_->GetLastFrameLabel()->GetLabel()));
        EXPECT_EQ(std::to_string(c.Total - 2), Utf8(panel_->GetCurrentFrameLabel()->GetLabel()));
        EXPECT_EQ(Utf8(log_->FormatFrameTime(c.Total - 2)),
                  Utf8(panel_->GetTimeLabel()->GetLabel()));
    }
    // The last case stands at frame 298, which is 298 * 100 ms = 29.8 s after the start.
    EXPECT_EQ("00:00:29.800", Utf8(panel_->GetTimeLabel()->GetLabel()));
}

TEST_F(ControlPanelTest, ToolbarHoldsTheSeventeenToolsWithTheirPictures) {
    wxToolBar* bar = panel_->GetToolBar();
    EXPECT_EQ(LogFileControlPanel::kToolBarId, bar->GetId());
    EXPECT_EQ(19u, bar->GetToolsCount());  // with the two separators
    int tools = 0;
    for (size_t i = 0; i < bar->GetToolsCount(); ++i) {
        const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
        if (tool->IsSeparator()) continue;
        ++tools;
        SCOPED_TRACE(tool->GetId());
        EXPECT_TRUE(tool->GetNormalBitmap().IsOk());
        EXPECT_EQ(16, tool->GetNormalBitmap().GetWidth());
        EXPECT_FALSE(tool->GetLongHelp().empty());
    }
    EXPECT_EQ(17, tools);
    // The tool's name is held in its short help, the tooltip text, while its label stays empty.
    EXPECT_EQ("", Utf8(bar->FindById(kCmdExport)->GetLabel()));
    EXPECT_EQ("Export", Utf8(bar->GetToolShortHelp(kCmdExport)));
    EXPECT_TRUE(bar->FindById(kCmdPlay)->CanBeToggled());
    EXPECT_FALSE(bar->FindById(kCmdMoveToNext)->CanBeToggled());
    // A tool's click goes up to the frame as its command.
    int heard = 0;
    frame_->Bind(
        wxEVT_TOOL, [&](wxCommandEvent& e) { heard = e.GetId(); }, kCmdAddBookmark);
    // A command event sent to the toolbar climbs from parent to parent, so the frame hears it only
    // if the panel lets it pass.
    wxCommandEvent click(wxEVT_TOOL, kCmdAddBookmark);
    click.SetEventObject(bar);
    bar->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(kCmdAddBookmark, heard);
}

// The slider compares with the frame the log stands at; playback and sessions lock it.
TEST_F(ControlPanelTest, SliderMovesTheLogOffItsCurrentFrameOnly) {
    AddFrames(30);
    log_->SetCurrentFrameIndex(0);
    panel_->UpdateControls();
    Slide(7);
    EXPECT_EQ(7u, log_->GetCurrentFrameIndex());
    EXPECT_EQ(7, panel_->GetLastSliderValue());
    // This one refresh also updated the panel, which is how the label below came to show 7.
    EXPECT_EQ(1, frame_->refreshes);
    EXPECT_EQ("7", Utf8(panel_->GetCurrentFrameLabel()->GetLabel()));
    Slide(7);
    EXPECT_EQ(1, frame_->refreshes) << "already at 7";
    log_->SetCurrentFrameIndex(12);  // a toolbar command or playback moved the log
    // The last slider value is still 7 here, so a comparison with it instead of the log's frame
    // would drop this move.
    Slide(7);
    EXPECT_EQ(7u, log_->GetCurrentFrameIndex()) << "back to the value applied before";
    EXPECT_EQ(2, frame_->refreshes);

    EXPECT_TRUE(SliderEnabled());
    frame_->playing = true;
    EXPECT_FALSE(SliderEnabled());
    // The event goes round the disabled slider, so the handler itself has to refuse it during
    // playback.
    Slide(20);
    EXPECT_EQ(7u, log_->GetCurrentFrameIndex());
    frame_->playing = false;
    apptest::SetSessionState(true, kLogSessionMonitoring, 0);
    EXPECT_FALSE(SliderEnabled());
    Slide(20);
    EXPECT_EQ(7u, log_->GetCurrentFrameIndex());
    // A refused move leaves the last slider value alone as well as the log.
    EXPECT_EQ(7, panel_->GetLastSliderValue());
    EXPECT_EQ(2, frame_->refreshes);
}

// The toolkit's widened range of an empty or one-frame log leads nowhere.
TEST_F(ControlPanelTest, SliderPastTheLastFrameChangesNothing) {
    panel_->UpdateControls();
    // Without frames not even index 0 exists, so the 1 has to be refused.
    Slide(1);
    EXPECT_EQ(0, frame_->refreshes);
    AddFrames(1);
    panel_->UpdateControls();
    // The only frame has index 0, and the slider's range may still reach 1.
    Slide(1);
    EXPECT_EQ(0u, log_->GetCurrentFrameIndex());
    EXPECT_EQ(0, panel_->GetLastSliderValue());
    EXPECT_EQ(0, frame_->refreshes);
}

TEST_F(ControlPanelTest, BackgroundShowsTheSessionAndReturnsToItsOwnColour) {
    const wxColour own = panel_->GetDefaultBackground();
    ASSERT_TRUE(own.IsOk());
    const struct {
        uint32_t Session;
        wxColour Colour;
    } steps[] = {{kLogSessionMonitoring, wxColour(0, 255, 0)},
                 {kLogSessionNone, own},
                 {kLogSessionRecording, wxColour(255, 0, 0)},
                 {kLogSessionNone, own}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Session);
        apptest::SetSessionState(true, step.Session, 0);
        panel_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_EQ(step.Colour, panel_->GetBackgroundColour());
    }
}

// Help in field 0 for entering and leaving; field 1 keeps the connection indicators.
TEST_F(ControlPanelTest, ToolHelpUsesStatusFieldZero) {
    frame_->SetStatusText("connected", 1);
    auto enter = [&](int tool) {
        wxCommandEvent event(wxEVT_TOOL_ENTER, LogFileControlPanel::kToolBarId);
        event.SetEventObject(panel_->GetToolBar());
        // wxWidgets puts the tool's id here, or -1 once the pointer has moved off the tools.
        event.SetInt(tool);
        panel_->GetToolBar()->GetEventHandler()->ProcessEvent(event);
    };
    enter(kCmdPlay);
    EXPECT_EQ("Plays back the log data starting from the current frame",
              Utf8(frame_->GetStatusBar()->GetStatusText(0)));
    EXPECT_EQ("connected", Utf8(frame_->GetStatusBar()->GetStatusText(1)));
    enter(-1);
    EXPECT_EQ("", Utf8(frame_->GetStatusBar()->GetStatusText(0)));
    EXPECT_EQ("connected", Utf8(frame_->GetStatusBar()->GetStatusText(1)));
}

TEST_F(ControlPanelTest, StripPlacesMarkersAndDrawsTheEarlierFrameOnTop) {
    Strip()->SetMinSize(wxSize(502, 8));
    Strip()->SetSize(502, 8);
    // The positions below hold for this client width only; a border taking some of it would shift
    // them.
    ASSERT_EQ(wxSize(502, 8), Strip()->GetClientSize());
    AddFrames(100);
    for (uint32_t f : {0u, 50u, 99u}) log_->AddBookmark(f, "");
    // With 100 frames each one takes 5 pixels: 50 * 5 = 250 and 99 * 5 = 495. The last marker ends
    // at x 499, inside the strip.
    const int xs[] = {0, 250, 495};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(xs[i], Strip()->GetMarkerRect(i).X);
        EXPECT_EQ(5, Strip()->GetMarkerRect(i).Width);
        EXPECT_EQ(1, Strip()->GetMarkerRect(i).Y);
        EXPECT_EQ(6, Strip()->GetMarkerRect(i).Height);
    }

    // 1000 frames: markers of frames 10 (x 6..8) and 12 (x 7..9) overlap.
    log_->Clear();
    AddFrames(1000);
    // Added in reverse on purpose: marker indexes follow the frame number, so index 0 below is
    // frame 10.
    log_->AddBookmark(12, "later");
    log_->AddBookmark(10, "earlier");
    EXPECT_EQ(6, Strip()->GetMarkerRect(0).X);
    EXPECT_EQ(7, Strip()->GetMarkerRect(1).X);
    EXPECT_EQ(3, Strip()->GetMarkerRect(1).Width);
    // x 8 lies in both markers and goes to the earlier frame, x 9 lies only in frame 12's. The hit
    // test thus picks the marker that is drawn on top.
    EXPECT_EQ(0, Strip()->HitTestMarker(wxPoint(8, 3)));
    EXPECT_EQ(1, Strip()->HitTestMarker(wxPoint(9, 3)));
    EXPECT_EQ(-1, Strip()->HitTestMarker(wxPoint(200, 3)));

    wxBitmap picture(502, 8);
    {
        // The inner block ends the DC's life before the conversion below, since a bitmap should
        // not be read while it is selected into a memory DC.
        wxMemoryDC dc(picture);
        Strip()->Draw(dc, wxRect(0, 0, 502, 8));
    }
    const wxImage image = picture.ConvertToImage();
    auto rgb = [&](int x, int y) {
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    };
    // With frame 12 on top the two colours would be swapped: x 7 would be its blue left edge and x
    // 8 its red inside.
    EXPECT_EQ(wxColour(0, 0, 255), rgb(8, 4)) << "frame 10's outline over frame 12's inside";
    EXPECT_EQ(wxColour(255, 0, 0), rgb(7, 4)) << "frame 10's inside";
    EXPECT_EQ(wxColour(255, 255, 255), rgb(100, 4));
    EXPECT_EQ(wxColour(0, 0, 0), rgb(100, 0));
    EXPECT_EQ(wxColour(0, 0, 0), rgb(501, 4));
}

TEST_F(ControlPanelTest, StripToolTipShowsFrameAndNoteAndGoesOffTheMarkers) {
    Strip()->SetSize(502, 8);
    AddFrames(100);
    log_->AddBookmark(12, "Idle");
    const wxPoint on = MarkerCentre(0);
    Mouse(wxEVT_MOTION, on.x, on.y);
    ASSERT_NE(nullptr, Strip()->GetToolTip());
    EXPECT_EQ("Frame 12\nIdle", Utf8(Strip()->GetToolTipText()));
    // Comparing the pointers shows that a move within the marker keeps the same tooltip object and
    // does not build an equal one.
    wxToolTip* shown = Strip()->GetToolTip();
    Mouse(wxEVT_MOTION, on.x, on.y + 1);
    EXPECT_EQ(shown, Strip()->GetToolTip()) << "kept while the pointer stays on the marker";
    Mouse(wxEVT_MOTION, 300, 4);
    EXPECT_EQ(nullptr, Strip()->GetToolTip());
}

TEST_F(ControlPanelTest, LeftClickJumpsExceptWhileASessionLogs) {
    Strip()->SetSize(502, 8);
    AddFrames(100);
    log_->AddBookmark(40, "");
    log_->SetCurrentFrameIndex(3);
    const wxPoint on = MarkerCentre(0);
    apptest::SetSessionState(true, kLogSessionRecording, 0);
    Mouse(wxEVT_LEFT_DOWN, on.x, on.y);
    EXPECT_EQ(3u, log_->GetCurrentFrameIndex());
    EXPECT_EQ(0, frame_->refreshes);
    apptest::SetSessionState(true, kLogSessionNone, 0);
    // Playback alone does not lock the strip, unlike the slider; only a running session does.
    frame_->playing = true;
    Mouse(wxEVT_LEFT_DOWN, on.x, on.y);
    EXPECT_EQ(40u, log_->GetCurrentFrameIndex());
    EXPECT_EQ(1, frame_->refreshes);
    log_->SetCurrentFrameIndex(3);
    Mouse(wxEVT_LEFT_DOWN, 400, 4);  // beside the markers
    EXPECT_EQ(3u, log_->GetCurrentFrameIndex());
}

TEST_F(ControlPanelTest, RightClickEditsTheNoteOnOkOnly) {
    Strip()->SetSize(502, 8);
    AddFrames(100);
    log_->AddBookmark(30, "Old");
    const wxPoint on = MarkerCentre(0);
    {
        BookmarkDialogUser user;
        user.typedNote = "Changed";
        user.button = wxID_CANCEL;
        Mouse(wxEVT_RIGHT_DOWN, on.x, on.y);
        EXPECT_EQ(1, user.shown);
        EXPECT_EQ("Edit Bookmark", user.title);
        EXPECT_FALSE(user.numberEnabled);
        EXPECT_EQ(30, user.shownFrame);
        EXPECT_EQ("Old", user.shownNote);
    }
    EXPECT_EQ("Old", Utf8(log_->GetBookmarkNote(30)));
    EXPECT_TRUE(modified_.calls.empty());
    {
        BookmarkDialogUser user;
        user.typedNote = "Hill start";
        user.button = wxID_OK;
        user.screenshot = "edit_bookmark_dialog.png";
        Mouse(wxEVT_RIGHT_DOWN, on.x, on.y);
        EXPECT_EQ(1, user.shown);
    }
    EXPECT_EQ("Hill start", Utf8(log_->GetBookmarkNote(30)));
    // Exactly one report: the OK gave it, and the cancelled edit before added none.
    EXPECT_EQ(std::vector<bool>{true}, modified_.calls);
    {
        BookmarkDialogUser user;
        Mouse(wxEVT_RIGHT_DOWN, 400, 4);
        EXPECT_EQ(0, user.shown) << "beside the markers";
    }
}

TEST_F(ControlPanelTest, DialogKeepsTheFrameNumberInsideTheLog) {
    AddFrames(100);
    AddBookmarkDialog dialog;
    ASSERT_TRUE(dialog.Create(frame_, wxID_ANY, "Add Bookmark"));
    dialog.SetFrameNumber(42);
    dialog.SetNote("note");
    // Copies frame number and note from the members into the controls, which are read next.
    dialog.InitDialog();
    wxSpinCtrl* number = dialog.GetFrameNumberControl();
    EXPECT_EQ(AddBookmarkDialog::kFrameNumberId, number->GetId());
    EXPECT_EQ(42, number->GetValue());
    EXPECT_TRUE(number->IsEnabled());
    EXPECT_EQ("Add Bookmark", Utf8(dialog.GetTitle()));
    EXPECT_EQ("note", Utf8(dialog.GetNotesControl()->GetValue()));
    // With 100 frames the last index is 99. The spin and the text event each get one number past
    // it, which is cut to 99, and one within range, which stays.
    const struct {
        int Typed, Kept;
        bool Spin;
    } cases[] = {{500, 99, true}, {100, 99, false}, {99, 99, true}, {0, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        number->SetValue(c.Typed);
        wxCommandEvent changed(c.Spin ? wxEVT_SPINCTRL : wxEVT_TEXT,
                               AddBookmarkDialog::kFrameNumberId);
        changed.SetEventObject(number);
        number->GetEventHandler()->ProcessEvent(changed);
        EXPECT_EQ(c.Kept, number->GetValue());
    }
    // OK takes the control's values; the members stay until then. (Showing the dialog
    // initialises it from the members again.)
    dialog.Show();
    number->SetValue(77);
    dialog.GetNotesControl()->SetValue("Overtaking");
    EXPECT_EQ(42, dialog.GetFrameNumber());
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(dialog.FindWindow(wxID_OK));
    dialog.GetEventHandler()->ProcessEvent(ok);
    EXPECT_EQ(77, dialog.GetFrameNumber());
    EXPECT_EQ("Overtaking", Utf8(dialog.GetNote()));
    // The controls are filled from the members again, so the picture shows 77 and the new note.
    dialog.Show();
    PumpWindowEvents();
    EXPECT_TRUE(SaveWindowScreenshot(&dialog, "add_bookmark_dialog.png"));
}

TEST_F(ControlPanelTest, PanelWithBookmarksScreenshot) {
    frame_->SetSize(1040, 150);
    AddFrames(300);
    // The set includes the neighbours 95 and 96, whose markers lie close together, and 299, the
    // last frame of the 300.
    for (uint32_t f : {20u, 95u, 96u, 180u, 299u}) log_->AddBookmark(f, "");
    log_->SetCurrentFrameIndex(120);
    panel_->UpdateControls();
    frame_->Layout();
    // Lets the new size and layout take effect before the picture is taken.
    PumpWindowEvents();
    EXPECT_EQ(299, panel_->GetSlider()->GetMax());
    EXPECT_TRUE(SaveWindowScreenshot(frame_, "log_file_control_panel.png"));
}

}  // namespace

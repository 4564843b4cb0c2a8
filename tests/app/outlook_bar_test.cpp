// The outlook bar under a display in a frame with a menu bar, a toolbar and a status bar: its
// cells and scrolling from the measured font, the commands a press and a release send, and
// the help texts shown only with style bit 2.
#include "app/outlook_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

#include "app/core/outlook_bar_layout.h"
#include "tests/app/app_gui_fixture.h"

namespace {

// Each id reaches a different place: the first three are in the menu, with kDisabledId greyed out,
// kToolOnlyId is only on the toolbar, and kNowhereId is in neither, so a lookup for it must come
// back empty.
enum : int {
    kConnectId = 20001,
    kLogId = 20002,
    kDisabledId = 20003,
    kToolOnlyId = 20004,
    kNowhereId = 20005,
};

void OutlookPump() { PumpWindowEvents(); }

// Holds one frame with one bar and the ids of the commands that reached the frame. Open() builds
// them, Mouse() feeds the bar events by hand, and the tests read the bar's state, the status text
// and commands_.
class OutlookBarTest : public ::testing::Test {
protected:
    void SetUp() override { ORV_NEED_DISPLAY(); }
    // frame_ is null when SetUp() skipped the test or the test destroyed its frame itself. The bar
    // is a child of the frame and goes with it.
    void TearDown() override {
        if (frame_ != nullptr) frame_->Destroy();
        OutlookPump();
    }
    // Builds the menu, toolbar and status bar before the bar, so that help texts and enabled
    // states can be looked up from the first event on. Item indexes follow the AddItem() order: 0
    // Connect, 1 Log Files, 2 Disabled, 3 Tool, 4 Nowhere.
    void Open(long style, wxSize size = wxSize(140, 400)) {
        frame_ = new wxFrame(nullptr, wxID_ANY, "outlook bar", wxPoint(0, 0), wxSize(400, 500));
        auto* menu = new wxMenu;
        menu->Append(kConnectId, "&Connect", "Connect to the vehicle");
        menu->Append(kLogId, "&Log", "Record a log file");
        menu->Append(kDisabledId, "&Disabled", "Never runs");
        menu->Enable(kDisabledId, false);
        auto* bar = new wxMenuBar;
        bar->Append(menu, "&File");
        frame_->SetMenuBar(bar);
        wxToolBar* tools = frame_->CreateToolBar();
        tools->AddTool(kToolOnlyId, "Tool", wxBitmap(16, 16), "short help", wxITEM_NORMAL);
        tools->SetToolLongHelp(kToolOnlyId, "Only on the toolbar");
        tools->Realize();
        frame_->CreateStatusBar();
        // Records the command where it arrives, at the frame, so commands_ shows both what was
        // sent and in which order.
        frame_->Bind(wxEVT_MENU, [this](wxCommandEvent& e) { commands_.push_back(e.GetId()); });
        // A marker no help text equals; a test can tell from it that the bar never wrote to the
        // status bar.
        frame_->SetStatusText("untouched");

        bar_ = new wxOutlookBar(frame_, wxID_ANY, wxDefaultPosition, size, style);
        bar_->AddItem("Connect", kConnectId);
        bar_->AddItem("Log Files", kLogId);
        bar_->AddItem("Disabled", kDisabledId);
        bar_->AddItem("Tool", kToolOnlyId);
        bar_->AddItem("Nowhere", kNowhereId);
        frame_->Show();
        // A wxFrame stretches its single child, bars not counted, over the whole client area when
        // it lays itself out, so the size asked for is set once more after Show().
        bar_->SetSize(size);
        OutlookPump();
    }
    // The centre of an item's cell in window coordinates (the bar is not scrolled).
    wxPoint Centre(int item) {
        const wxRect cell = bar_->GetItemRect(item);
        return wxPoint(cell.x + cell.width / 2, cell.y + cell.height / 2);
    }
    // Hands the event straight to the bar's handler instead of moving the real pointer. It is
    // handled before the call returns, so the tests check the state at once without pumping.
    void Mouse(wxEventType type, const wxPoint& at) {
        wxMouseEvent event(type);
        event.SetPosition(at);
        event.SetEventObject(bar_);
        bar_->GetEventHandler()->ProcessEvent(event);
    }
    // The motion between press and release is what a real drag would deliver, so the bar sees the
    // pointer arrive at releaseOn before the button goes up.
    void PressAndRelease(int pressOn, int releaseOn) {
        Mouse(wxEVT_LEFT_DOWN, Centre(pressOn));
        Mouse(wxEVT_MOTION, Centre(releaseOn));
        Mouse(wxEVT_LEFT_UP, Centre(releaseOn));
    }
    wxString Status() { return frame_->GetStatusBar()->GetStatusText(); }
    // Measures the metrics apart from the bar, in the system GUI font, so the tests hold with
    // whatever font the machine has. The labels must match those Open() adds, and the client size
    // is only right once the window has its final size.
    OutlookBarMetrics Expected(bool horizontal) {
        OutlookBarMetrics metrics;
        wxClientDC dc(bar_);
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
        metrics.textHeight = dc.GetCharHeight();
        int widest = 0;
        for (const char* label : {"Connect", "Log Files", "Disabled", "Tool", "Nowhere"}) {
            widest = std::max(widest, dc.GetTextExtent(label).x);
        }
        // Integer division drops the odd pixel: a widest label of 61 gives 30. The bar's own value
        // is compared exactly, so it has to round the same way.
        metrics.halfMaxLabelWidth = widest / 2;
        bar_->GetClientSize(&metrics.clientWidth, &metrics.clientHeight);
        metrics.horizontal = horizontal;
        return metrics;
    }
    wxFrame* frame_ = nullptr;
    wxOutlookBar* bar_ = nullptr;
    std::vector<int> commands_;
};

TEST_F(OutlookBarTest, CellsAndScrollingFollowTheFontAndTheLayout) {
    for (bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        // Smaller than the virtual size, which the window answers only when it is larger.
        Open(horizontal ? long{kOutlookBarHorizontal} : 0L,
             horizontal ? wxSize(240, 90) : wxSize(90, 240));
        EXPECT_EQ(wxString("wxOutlookBar"), bar_->GetClassInfo()->GetClassName());
        EXPECT_EQ(5u, bar_->GetItemCount());
        EXPECT_EQ(kLogId, bar_->GetItemCommandId(1));
        const OutlookBarMetrics expected = Expected(horizontal);
        EXPECT_EQ(expected.halfMaxLabelWidth, bar_->GetHalfMaxLabelWidth());
        // The layout functions are fed the independently measured metrics, so a wrong font, label
        // width or client size inside the bar shows up as a differing cell.
        for (int i = 0; i < 5; ++i) {
            const LayoutRect cell = OutlookBarItemRect(expected, i);
            EXPECT_EQ(wxRect(cell.X, cell.Y, cell.Width, cell.Height), bar_->GetItemRect(i)) << i;
        }
        const OutlookBarScrolling scrolling = OutlookBarScrollingFor(expected, 5);
        int rateX = -1, rateY = -1;
        bar_->GetScrollPixelsPerUnit(&rateX, &rateY);
        EXPECT_EQ(scrolling.rateX, rateX);
        EXPECT_EQ(scrolling.rateY, rateY);
        EXPECT_EQ(wxSize(scrolling.virtualWidth, scrolling.virtualHeight), bar_->GetVirtualSize());
        frame_->Destroy();
        // The next pass opens a new frame, and after the last pass TearDown() must not destroy
        // this one a second time.
        frame_ = nullptr;
        OutlookPump();
    }
}

TEST_F(OutlookBarTest, BothLayoutsDrawTheirItemsWithTheHoveredAndPressedLooks) {
    Open(0, wxSize(100, 300));
    // A second bar beside the first puts both layouts in one picture. Its items are only drawn, so
    // they can share an id that leads nowhere.
    auto* row = new wxOutlookBar(frame_, wxID_ANY, wxPoint(110, 0), wxSize(280, 120),
                                 kOutlookBarHorizontal);
    for (const char* label : {"Connect", "Log Files", "Dashboards", "Terminal"}) {
        row->AddItem(label, kNowhereId);
    }
    Mouse(wxEVT_MOTION, Centre(1));     // hovered
    Mouse(wxEVT_LEFT_DOWN, Centre(2));  // pressed
    EXPECT_EQ(2, bar_->GetPressedItem());
    EXPECT_TRUE(SaveWindowScreenshot(frame_, "outlook_bars.png"));
    // Releasing outside the cells ends the press, and with it any mouse capture, before the frame
    // is destroyed.
    Mouse(wxEVT_LEFT_UP, wxPoint(-5, -5));
}

TEST_F(OutlookBarTest, OnlyAPressAndReleaseOnTheSameItemSendsItsCommand) {
    Open(kOutlookBarHelpText);
    PressAndRelease(0, 1);
    EXPECT_TRUE(commands_.empty()) << "released over another item";
    EXPECT_EQ(-1, bar_->GetPressedItem());
    // A capture left behind would keep sending the mouse to the bar after the button is up.
    EXPECT_FALSE(bar_->HasCapture());

    PressAndRelease(1, 1);
    EXPECT_EQ(std::vector<int>{kLogId}, commands_);
    // Pressed beside every item, released on one: nothing.
    Mouse(wxEVT_LEFT_DOWN, wxPoint(1, 1));
    // The release alone is over a valid item, so only the missing press keeps the command back.
    Mouse(wxEVT_LEFT_UP, Centre(0));
    EXPECT_EQ(std::vector<int>{kLogId}, commands_);
    // A disabled menu item blocks its command; an id the menu bar lacks goes nowhere.
    PressAndRelease(2, 2);
    PressAndRelease(4, 4);
    EXPECT_EQ(std::vector<int>{kLogId}, commands_);
    // A lost capture forgets the press.
    Mouse(wxEVT_LEFT_DOWN, Centre(0));
    EXPECT_EQ(0, bar_->GetPressedItem());
    // The loss is simulated by handing the bar the event. The release that follows on the same
    // item must then send nothing, as the press no longer counts.
    wxMouseCaptureLostEvent lost(bar_->GetId());
    bar_->GetEventHandler()->ProcessEvent(lost);
    EXPECT_EQ(-1, bar_->GetPressedItem());
    Mouse(wxEVT_LEFT_UP, Centre(0));
    EXPECT_EQ(std::vector<int>{kLogId}, commands_);
    // Shows that the lost capture left no state behind: the next full click works, and its id is
    // appended after the earlier one.
    PressAndRelease(0, 0);
    EXPECT_EQ((std::vector<int>{kLogId, kConnectId}), commands_);
}

// The steps run in order and build on each other: item 4 comes after items with a text, so an
// empty status proves the old text was cleared, and item 1 comes last because the pressed part
// goes on from there.
TEST_F(OutlookBarTest, HelpTextsFromTheMenuOrTheToolbarOnlyWithStyleBit2) {
    Open(kOutlookBarHelpText);
    struct Step {
        int item;
        const char* status;
    } steps[] = {
        {0, "Connect to the vehicle"},
        {3, "Only on the toolbar"},
        {4, ""},
        {1, "Record a log file"},
    };
    for (const Step& s : steps) {
        Mouse(wxEVT_MOTION, Centre(s.item));
        EXPECT_EQ(s.item, bar_->GetHoveredItem());
        EXPECT_EQ(s.status, Status()) << s.item;
    }
    // Pressed, the pressed item's text stays, also outside the window.
    Mouse(wxEVT_LEFT_DOWN, Centre(1));
    Mouse(wxEVT_MOTION, Centre(0));
    EXPECT_EQ("Record a log file", Status());
    // Hover and press are separate: leaving resets the hovered item to -1, while the pressed
    // item's text stays until the button is released.
    Mouse(wxEVT_LEAVE_WINDOW, wxPoint(-5, -5));
    EXPECT_EQ(-1, bar_->GetHoveredItem());
    EXPECT_EQ("Record a log file", Status());
    Mouse(wxEVT_LEFT_UP, wxPoint(-5, -5));
    EXPECT_TRUE(commands_.empty());
    // Checks only that the help text is gone, not what the status bar shows in its place.
    EXPECT_NE("Record a log file", Status()) << "the help goes once nothing is pressed or hovered";
    Mouse(wxEVT_MOTION, Centre(0));
    Mouse(wxEVT_LEAVE_WINDOW, wxPoint(-5, -5));
    EXPECT_NE("Connect to the vehicle", Status());
}

TEST_F(OutlookBarTest, WithoutStyleBit2TheStatusBarIsNeverTouched) {
    Open(0);
    // These items have a help text in the menu or on the toolbar, so an unchanged status comes
    // from the missing style bit and not from a missing text.
    for (int item : {0, 1, 3}) {
        Mouse(wxEVT_MOTION, Centre(item));
        EXPECT_EQ(item, bar_->GetHoveredItem());
        EXPECT_EQ("untouched", Status());
    }
    PressAndRelease(0, 0);
    Mouse(wxEVT_LEAVE_WINDOW, wxPoint(-5, -5));
    EXPECT_EQ("untouched", Status());
    EXPECT_EQ(std::vector<int>{kConnectId}, commands_) << "commands still go";
}

}  // namespace

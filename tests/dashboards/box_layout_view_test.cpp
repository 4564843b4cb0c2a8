// The box window and the box layout view on the display, driven by real pointer and key input
// (XTest): dragging, Escape, the locked view, the caption buttons, the right-click menu, the
// view's resizing, its scroll area, and what a box paints.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "dashboards/box.h"
#include "dashboards/box_layout_view.h"
#include "dashboards/core/box_layout.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/resources/gui_test_fixture.h"

namespace {

// Stands in for a concrete box: Settings and the two zoom actions only count their calls, so no
// dialog opens, while Remove counts and then goes on to the real removal.
class TestBox : public Box {
public:
    wxString caption = "Engine RPM";
    bool zoomable = false;
    int settingsCalls = 0, zoomInCalls = 0, zoomOutCalls = 0, removeCalls = 0;
    // Starts as a non-null marker that is compared but not dereferenced. A null found here later
    // therefore means that Remove ran and saw a cleared menu target, not that the field was left
    // untouched.
    Box* targetAtRemove = reinterpret_cast<Box*>(1);

    wxString GetCaption() const override { return caption; }
    wxString GetKindName() const override { return "Gauge"; }
    bool CanZoom() const override { return zoomable; }
    void ShowSettings() override { ++settingsCalls; }
    void ZoomIn() override { ++zoomInCalls; }
    void ZoomOut() override { ++zoomOutCalls; }
    void Remove() override {
        ++removeCalls;
        // Read before Box::Remove(), which starts the removal. The cast requires the parent to be
        // a BoxLayoutView, so a TestBox must be created directly on one.
        targetAtRemove = static_cast<BoxLayoutView*>(GetParent())->GetMenuTarget();
        Box::Remove();
    }
};

// What one pop-up of the context menu showed.
struct ShownMenu {
    wxPoint at;
    Box* target = nullptr;
    std::map<int, wxString> labels;
    // Both maps are keyed by menu id. checked has entries for checkable items only, so a plain
    // command appears in labels and enabled alone.
    std::map<int, bool> enabled, checked;
};

// Flattens the menu tree: entries of a submenu go into the same maps as those of the top level, so
// ids must differ across levels. The item that opens a submenu is recorded too, before its
// contents, which lets a test check the submenu's own label.
void ReadMenu(const wxMenu& menu, ShownMenu& shown) {
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator()) continue;
        shown.labels[item->GetId()] = item->GetItemLabel();
        shown.enabled[item->GetId()] = item->IsEnabled();
        if (item->IsCheckable()) shown.checked[item->GetId()] = item->IsChecked();
        if (item->GetSubMenu() != nullptr) ReadMenu(*item->GetSubMenu(), shown);
    }
}

// A view whose pop-up notes what the menu shows and then chooses the next command queued, the
// way the toolkit delivers a chosen item: to the view, while the menu is still up.
class TestView : public BoxLayoutView {
public:
    std::vector<ShownMenu> shown;
    // Used from the front, one id per pop-up. With nothing queued the pop-up is recorded and ends
    // as if dismissed, without a command.
    std::vector<int> choices;
    // Sends the pop-up to the toolkit instead. Nothing is then added to shown or taken from
    // choices; only popUpsReturned tells that it is over.
    bool realPopUp = false;
    int popUpsReturned = 0;

protected:
    void PopUpContextMenu(wxMenu& menu, const wxPoint& at) override {
        if (realPopUp) {
            BoxLayoutView::PopUpContextMenu(menu, at);
            ++popUpsReturned;
            return;
        }
        // The record is complete before any command runs, so it holds the state in which the menu
        // opened. After choosing Lock, for example, the record still has the item unchecked
        // although the view is already locked.
        ShownMenu record;
        record.at = at;
        record.target = GetMenuTarget();
        ReadMenu(menu, record);
        shown.push_back(record);
        if (choices.empty()) return;
        wxCommandEvent chosen(wxEVT_MENU, choices.front());
        // Taken off the queue before the event is processed, so a pop-up opened by the command
        // itself would not choose the same id again.
        choices.erase(choices.begin());
        chosen.SetEventObject(&menu);
        // ProcessEvent() runs the handlers before it returns, so a queued command has taken effect
        // by the time ShowContextMenu() returns to the test.
        GetEventHandler()->ProcessEvent(chosen);
    }
};

// Gives x, y, width and height as text, so one comparison covers the whole rectangle and a failure
// prints all four numbers: {16, 16, 200, 144} becomes "16,16,200,144".
std::string Str(const BoxRect& r) {
    return std::to_string(r.X) + "," + std::to_string(r.Y) + "," + std::to_string(r.Width) + "," +
           std::to_string(r.Height);
}

// Puts one view in a frame and counts the mouse events that reach the boxes. Simulated input
// arrives through the event loop, so the helpers note a counter, send the input and wait for the
// counter to rise before a test looks at the result.
class BoxLayoutViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        frame_ = new wxFrame(nullptr, wxID_ANY, "boxes", wxPoint(40, 40), wxDefaultSize);
        // Created in two steps, and owned by the frame from Create() on. Neither the view nor its
        // boxes are deleted by hand; they go with the frame.
        view_ = new TestView;
        ASSERT_TRUE(view_->Create(frame_, wxID_ANY, wxDefaultPosition, wxDefaultSize, ViewStyle()));
        // This handler was bound last, so it runs first. Skip() passes the event on to the view's
        // own resizing; without it the view would not lay out its boxes.
        view_->Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            ++viewSizes_;
            e.Skip();
        });
        frame_->SetClientSize(ClientSize());
        frame_->Show();
        frame_->Raise();
        // The expected percentages and tiled sizes are worked out from this client area, so no
        // test may start before the view really has it.
        ASSERT_TRUE(guitest::WaitFor([&] { return view_->GetClientSize() == ClientSize(); },
                                     "the view to take the frame's client area"));
        // Off the frame, so that the first move of a test reaches its window.
        sim_.MouseMove(0, 0);
        ASSERT_TRUE(guitest::WaitUntilPainted(frame_));
    }
    void TearDown() override {
        // googletest calls TearDown() even when SetUp() ended early, so there may be no frame.
        // Destroy() only queues a top-level window for deletion; handling the pending events lets
        // it go before the next test.
        if (frame_ != nullptr) frame_->Destroy();
        guitest::DrainEvents();
    }
    // SetUp() calls this and ClientSize() after construction, so a derived fixture can change both
    // by overriding them.
    virtual long ViewStyle() const { return wxHSCROLL | wxVSCROLL; }
    virtual wxSize ClientSize() const { return wxSize(600, 400); }

    // Makes a box on the view, which owns it, and hooks up the counters. The rectangle is in view
    // pixels and is subject to the grid: with 8 pixels set, {16, 16, 5, 100} comes out as
    // 16,16,0,96.
    TestBox* AddBox(const BoxRect& rect, bool zoomable = false) {
        auto* box = new TestBox;
        box->zoomable = zoomable;
        box->Create(view_);
        // Each counting handler skips its event so that it also reaches the box's own handling.
        // Without that the counters would rise but no drag or button would react.
        box->Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
            ++motions_;
            e.Skip();
        });
        // A second press soon after the first comes as a double click.
        for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK}) {
            box->Bind(type, [this](wxMouseEvent& e) {
                ++presses_;
                e.Skip();
            });
        }
        box->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) {
            ++releases_;
            e.Skip();
        });
        box->SetPixelRect(rect, true, true);
        return box;
    }
    // Right-clicks the window at (x, y) and chooses from the toolkit's own menu by the key;
    // true once the pop-up has returned. A menu the key did not close would hold the test
    // inside the pop-up: like a modal dialog nobody answers, it fails the test and is closed
    // at the modal deadline.
    bool ChooseFromToolkitMenu(wxWindow* window, int x, int y, char key, Box** target) {
        view_->realPopUp = true;
        bool opened = false, closed = false;
        // Acts on the first opening only, since a submenu that opens later sends the same event
        // and would cause a second key press.
        auto onOpen = [&](wxMenuEvent& e) {
            if (!opened) {
                opened = true;
                *target = view_->GetMenuTarget();
                // Deferred, so that the key is sent after this handler has returned and not while
                // the menu is still being opened.
                view_->CallAfter([this, key] { sim_.Char(key); });
            }
            e.Skip();
        };
        auto onClose = [&](wxMenuEvent& e) {
            closed = true;
            e.Skip();
        };
        // The handlers are named variables because Unbind() finds a functor by its address; an
        // equal lambda written again would not match. They refer to locals of this method, so they
        // must be unbound before it returns.
        view_->Bind(wxEVT_MENU_OPEN, onOpen);
        view_->Bind(wxEVT_MENU_CLOSE, onClose);
        wxTimer guard;
        // The pop-up runs its own event loop inside the wait below, so the wait cannot end it. The
        // timer still fires in that loop and sends Escape, unless the menu never opened or has
        // already closed.
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (!opened || closed) return;
            ADD_FAILURE() << "the context menu stayed open";
            sim_.Char(WXK_ESCAPE);
        });
        guard.StartOnce(static_cast<int>(guitest::kModalDeadline.count()));
        // Noted before the click, because the pop-up may have come and gone by the time the wait
        // first looks.
        const int before = view_->popUpsReturned;
        sim_.MouseMove(OnScreen(window, x, y));
        sim_.MouseClick(wxMOUSE_BTN_RIGHT);
        const bool done = guitest::WaitFor([&] { return view_->popUpsReturned > before; },
                                           "the menu chosen by its key");
        EXPECT_TRUE(view_->Unbind(wxEVT_MENU_OPEN, onOpen));
        EXPECT_TRUE(view_->Unbind(wxEVT_MENU_CLOSE, onClose));
        view_->realPopUp = false;
        // Both are needed: the pop-up call could return without a menu having opened, and then no
        // key was sent and target was not set.
        return done && opened;
    }
    // Runs a context-menu command as if it had been chosen on the view's background.
    void Command(int id) {
        // The id has to be queued first, because the pop-up takes it while ShowContextMenu() is
        // running. It relies on choices being empty beforehand; an older entry would be chosen
        // instead.
        view_->choices.push_back(id);
        view_->ShowContextMenu(nullptr, 1, 1);
    }

    wxPoint OnScreen(wxWindow* window, int x, int y) { return window->ClientToScreen({x, y}); }
    // Moves to a point in the window's client coordinates and waits for a motion event. Only boxes
    // made by AddBox count motion, so a move over the bare view would wait in vain; those tests
    // use the simulator directly.
    bool MoveTo(wxWindow* window, int x, int y, const std::string& what) {
        const int before = motions_;
        sim_.MouseMove(OnScreen(window, x, y));
        return guitest::WaitFor([&] { return motions_ > before; }, what);
    }
    // Returns once a box has received the press, whether it came as a single or a double click.
    // The pointer must already be over a box.
    bool Press(const std::string& what) {
        const int before = presses_;
        sim_.MouseDown();
        return guitest::WaitFor([&] { return presses_ > before; }, what);
    }
    bool Release(const std::string& what) {
        const int before = releases_;
        sim_.MouseUp();
        return guitest::WaitFor([&] { return releases_ > before; }, what);
    }

    wxFrame* frame_ = nullptr;
    TestView* view_ = nullptr;
    wxUIActionSimulator sim_;
    int motions_ = 0, presses_ = 0, releases_ = 0, viewSizes_ = 0;
};

TEST_F(BoxLayoutViewTest, CaptionDragMovesTheBoxSnappedToTheGrid) {
    // Goes through the menu like a user's choice, and before AddBox, so the box is already placed
    // under the grid.
    Command(kBoxMenuGridOff + 3);  // 8 pixels
    ASSERT_EQ(view_->GetGridSize(), 8);
    TestBox* box = AddBox({16, 16, 200, 144});
    ASSERT_EQ(Str(box->GetPixelRect()), "16,16,200,144");

    ASSERT_TRUE(MoveTo(box, 50, 10, "the pointer on the caption"));
    ASSERT_TRUE(Press("the press on the caption"));
    ASSERT_TRUE(box->GetDragState().Moving);
    // Taken before the box moves. Client coordinates travel with the box, so converting them again
    // after the drag would give another point on the screen.
    const wxPoint start = OnScreen(box, 50, 10);
    // The offset is added to the rectangle at the press: 16 + 30 = 46 and 16 + 20 = 36. Snapping
    // goes down to a grid line, so 46 becomes 40 where the nearest line would be 48, and 36
    // becomes 32.
    sim_.MouseMove(start + wxPoint(30, 20));
    // 46, 36 snapped to the 8-pixel grid.
    ASSERT_TRUE(guitest::WaitFor([&] { return Str(box->GetPixelRect()) == "40,32,200,144"; },
                                 "the box to follow the pointer: " + Str(box->GetPixelRect())));
    EXPECT_EQ(box->GetCursorKind(), BoxCursor::Move);
    ASSERT_TRUE(Release("the release"));
    EXPECT_FALSE(box->GetDragState().Moving);
    EXPECT_EQ(Str(box->GetPixelRect()), "40,32,200,144");
    // The percentages follow the snapped pixels: 40 of 600 is about 6.67 and 32 of 400 is 8, not
    // the values 46 and 36 would give.
    const PercentRect percent = box->GetPercentRect();
    EXPECT_DOUBLE_EQ(percent.X, 40.0 / 600 * 100);
    EXPECT_DOUBLE_EQ(percent.Y, 32.0 / 400 * 100);
}

TEST_F(BoxLayoutViewTest, EscapeMidDragPutsTheBoxBackAndLaterMotionLeavesIt) {
    TestBox* box = AddBox({20, 20, 200, 150});
    ASSERT_TRUE(MoveTo(box, 60, 10, "the pointer on the caption"));
    ASSERT_TRUE(Press("the press on the caption"));
    const wxPoint start = OnScreen(box, 60, 10);
    // With no grid set the box follows exactly: 20 + 40 = 60 and 20 + 25 = 45.
    sim_.MouseMove(start + wxPoint(40, 25));
    ASSERT_TRUE(guitest::WaitFor([&] { return Str(box->GetPixelRect()) == "60,45,200,150"; },
                                 "the drag: " + Str(box->GetPixelRect())));
    // A simulated key goes to the window with the focus, so Escape would miss the box if it were
    // sent before the press had brought the focus there.
    ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == box; }, "the focus"));
    sim_.Char(WXK_ESCAPE);
    ASSERT_TRUE(guitest::WaitFor([&] { return box->GetDragState().Cancelled; }, "Escape"));
    EXPECT_EQ(Str(box->GetPixelRect()), "20,20,200,150");
    // Cancelling does not end the drag state. Moving stays set until the button is released, and
    // Cancelled is what keeps further motion from moving the box.
    EXPECT_TRUE(box->GetDragState().Moving);

    // Waiting for this motion to arrive gives the next check its meaning; otherwise the rectangle
    // could be unchanged simply because the event was still on its way.
    const int before = motions_;
    sim_.MouseMove(start + wxPoint(90, 60));
    ASSERT_TRUE(guitest::WaitFor([&] { return motions_ > before; }, "the later motion"));
    EXPECT_EQ(Str(box->GetPixelRect()), "20,20,200,150");
    ASSERT_TRUE(Release("the release"));
    // The release clears the flag, so the next press starts a fresh drag.
    EXPECT_FALSE(box->GetDragState().Cancelled);
    EXPECT_EQ(Str(box->GetPixelRect()), "20,20,200,150");
}

TEST_F(BoxLayoutViewTest, BorderDragsResizeAndTheLeftEdgeStopsOnePixelWide) {
    TestBox* box = AddBox({100, 60, 200, 150});
    // The bottom-right corner: both sides follow.
    ASSERT_TRUE(MoveTo(box, 198, 148, "the pointer on the bottom-right corner"));
    EXPECT_EQ(box->GetCursorKind(), BoxCursor::SizeNWSE);
    ASSERT_TRUE(Press("the press on the corner"));
    ASSERT_TRUE(box->GetDragState().ResizeRight && box->GetDragState().ResizeBottom);
    // The corner moves by the pointer's offset: the width goes from 200 to 150 and the height from
    // 150 to 180, while the top-left corner stays at 100,60. The right edge is now at 250, which
    // the next part builds on.
    sim_.MouseMove(OnScreen(box, 198, 148) + wxPoint(-50, 30));
    ASSERT_TRUE(guitest::WaitFor([&] { return Str(box->GetPixelRect()) == "100,60,150,180"; },
                                 "the corner drag: " + Str(box->GetPixelRect())));
    ASSERT_TRUE(Release("the release of the corner"));

    // The left edge dragged 40 pixels past the right edge at 250.
    ASSERT_TRUE(MoveTo(box, 1, 90, "the pointer on the left edge"));
    EXPECT_EQ(box->GetCursorKind(), BoxCursor::SizeWE);
    ASSERT_TRUE(Press("the press on the left edge"));
    const wxPoint start = OnScreen(box, 1, 90);
    // The left edge would go to 100 + 190 = 290. It stops at 249 instead, one pixel short of the
    // fixed right edge at 250, so the width is 1 and not negative.
    sim_.MouseMove(start + wxPoint(190, 0));
    ASSERT_TRUE(guitest::WaitFor([&] { return Str(box->GetPixelRect()) == "249,60,1,180"; },
                                 "the left edge drag: " + Str(box->GetPixelRect())));
    // Back left of the view's origin: x stays 0 and the right edge (the start's, 250) stays.
    sim_.MouseMove(start + wxPoint(-130, 0));
    // 100 - 130 would be -30, so x stops at 0 and the width is 250 - 0 = 250. It is measured from
    // the rectangle at the press, not from the one-pixel box of the previous step.
    ASSERT_TRUE(guitest::WaitFor([&] { return Str(box->GetPixelRect()) == "0,60,250,180"; },
                                 "the drag past the origin: " + Str(box->GetPixelRect())));
    ASSERT_TRUE(Release("the release of the left edge"));
}

TEST_F(BoxLayoutViewTest, LockedViewStartsNoDragYetButtonsAndMenuCommandsAct) {
    TestBox* box = AddBox({30, 30, 200, 150}, true);
    TestBox* other = AddBox({300, 60, 120, 90});

    // Unlocked, the right edge shows the sizing cursor.
    ASSERT_TRUE(MoveTo(box, 198, 80, "the pointer on the right edge"));
    EXPECT_EQ(box->GetCursorKind(), BoxCursor::SizeWE);

    // Lock through a right-click on the background, choosing "&Lock View".
    view_->choices.push_back(kBoxMenuLock);
    const int sizesBefore = static_cast<int>(view_->shown.size());
    // This point is outside both boxes, which end at x 230 and x 420, so the click reaches the
    // view itself and the menu has no target.
    sim_.MouseMove(OnScreen(view_, 500, 350));
    sim_.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(guitest::WaitFor(
        [&] { return static_cast<int>(view_->shown.size()) > sizesBefore; }, "the menu"));
    ASSERT_TRUE(view_->IsLocked());
    EXPECT_EQ(view_->shown.back().at, wxPoint(500, 350));
    EXPECT_EQ(view_->shown.back().target, nullptr);
    EXPECT_FALSE(view_->shown.back().checked[kBoxMenuLock]);

    ASSERT_TRUE(MoveTo(box, 197, 80, "the pointer on the right edge, locked"));
    EXPECT_EQ(box->GetCursorKind(), BoxCursor::Arrow);
    ASSERT_TRUE(MoveTo(box, 2, 2, "the pointer on a corner, locked"));
    EXPECT_EQ(box->GetCursorKind(), BoxCursor::Arrow);

    // Caption and border presses start nothing.
    ASSERT_TRUE(MoveTo(box, 60, 10, "the pointer on the caption"));
    ASSERT_TRUE(Press("the press on the caption"));
    EXPECT_FALSE(box->GetDragState().Moving);
    // The pointer ends at 100,40 in the box, still over it, so the release reaches the box
    // although no drag is running. The motion was sent first and has therefore been handled before
    // the release is counted.
    sim_.MouseMove(OnScreen(box, 60, 10) + wxPoint(40, 30));
    ASSERT_TRUE(Release("the release after the attempted move"));
    EXPECT_EQ(Str(box->GetPixelRect()), "30,30,200,150");
    ASSERT_TRUE(MoveTo(box, 1, 100, "the pointer on the left edge"));
    ASSERT_TRUE(Press("the press on the border"));
    EXPECT_FALSE(box->GetDragState().Resizing);
    ASSERT_TRUE(Release("the release on the border"));

    // The caption buttons still act: Settings, Zoom In, Zoom Out at 200 pixels wide.
    struct Button {
        int x;
        // A pointer to the counter the button should raise, so one loop can check three different
        // members.
        int TestBox::*calls;
    };
    // Each offset from the box's right edge gives a button's left side, and 3 more lands inside
    // it. For a width of 200 the pointer goes to x 175, 163 and 150.
    const Button buttons[] = {{200 - 28 + 3, &TestBox::settingsCalls},
                              {200 - 40 + 3, &TestBox::zoomInCalls},
                              {200 - 53 + 3, &TestBox::zoomOutCalls}};
    for (const Button& b : buttons) {
        ASSERT_TRUE(MoveTo(box, b.x, 11, "the pointer on a button"));
        ASSERT_TRUE(Press("the press on a button"));
        ASSERT_TRUE(Release("the release on a button"));
        EXPECT_EQ(box->*b.calls, 1) << b.x;
    }

    // Tile, square and snap still move boxes.
    Command(kBoxMenuTileHorizontally);
    EXPECT_EQ(Str(box->GetPixelRect()), "0,0,600,200");
    EXPECT_EQ(Str(other->GetPixelRect()), "0,200,600,200");
    // The square takes the shorter side: 600 x 200 becomes 200 x 200 with the top-left corner
    // unchanged.
    view_->choices.push_back(kBoxMenuSquare);
    view_->ShowContextMenu(other, 10, 10);
    EXPECT_EQ(view_->shown.back().target, other);
    EXPECT_EQ(Str(other->GetPixelRect()), "0,200,200,200");
    // Set while the grid is still off, so these uneven numbers are kept as they are until a
    // command snaps them.
    other->SetPixelRect({13, 221, 50, 33}, true, true);
    Command(kBoxMenuGridOff + 3);
    EXPECT_EQ(Str(other->GetPixelRect()), "13,221,50,33") << "a grid command moves nothing";
    // Position and size all go down to a multiple of 8: 13 to 8, 221 to 216, 50 to 48 and 33 to
    // 32.
    Command(kBoxMenuSnapAll);
    EXPECT_EQ(Str(other->GetPixelRect()), "8,216,48,32");
    ASSERT_TRUE(view_->IsLocked());
    // No choice is queued, so this only records the menu, now with the lock item checked.
    view_->ShowContextMenu(nullptr, 5, 5);
    EXPECT_TRUE(view_->shown.back().checked[kBoxMenuLock]);
}

TEST_F(BoxLayoutViewTest, CloseActsOnlyWhenPressedAndReleasedOnIt) {
    TestBox* box = AddBox({40, 40, 200, 150});
    AddBox({300, 40, 100, 100});
    // Close starts at 200 - 16 = 184 across and 8 down, so 187,11 is three pixels inside it.
    ASSERT_TRUE(MoveTo(box, 187, 11, "the pointer on Close"));
    ASSERT_TRUE(Press("the press on Close"));
    EXPECT_TRUE(box->GetDragState().ClosePressed);
    // The pressed button is drawn one pixel down and right.
    ASSERT_TRUE(MoveTo(box, 100, 80, "the pointer off Close"));
    ASSERT_TRUE(Release("the release off Close"));
    EXPECT_FALSE(box->GetDragState().ClosePressed);
    // Lets a removal that was wrongly started come through before the counts are checked.
    guitest::DrainEvents();
    EXPECT_EQ(box->removeCalls, 0);
    ASSERT_EQ(view_->GetBoxCount(), 2);

    ASSERT_TRUE(MoveTo(box, 187, 11, "the pointer on Close again"));
    ASSERT_TRUE(Press("the second press on Close"));
    ASSERT_TRUE(Release("the release on Close"));
    EXPECT_EQ(box->removeCalls, 1);
    // The box is destroyed during this wait, so its removeCalls has to be read beforehand and box
    // must not be used afterwards.
    ASSERT_TRUE(guitest::WaitFor([&] { return view_->GetBoxCount() == 1; }, "the box to go"));
}

TEST_F(BoxLayoutViewTest, ToolkitPopUpRunsTheChosenCommandWhileTheTargetIsSet) {
    TestBox* box = AddBox({40, 40, 240, 150});
    Box* target = nullptr;
    // "Resize To S&quare" by its mnemonic.
    ASSERT_TRUE(ChooseFromToolkitMenu(box, 120, 90, 'q', &target));
    EXPECT_EQ(target, box);
    EXPECT_EQ(view_->GetMenuTarget(), nullptr);
    EXPECT_EQ(Str(box->GetPixelRect()), "40,40,150,150");
    EXPECT_EQ(box->settingsCalls, 0);

    // "Remove &All" from the box's own menu destroys it inside its right-button handler.
    AddBox({300, 40, 100, 100});
    // The box is now 150 pixels wide, and 60,90 still lies on it. After this call box points to a
    // destroyed window; only the view may be asked.
    ASSERT_TRUE(ChooseFromToolkitMenu(box, 60, 90, 'a', &target));
    EXPECT_EQ(view_->GetBoxCount(), 0);
    EXPECT_EQ(view_->GetMenuTarget(), nullptr);
}

TEST_F(BoxLayoutViewTest, MenuRemoveClearsTheTargetFirstAndDestroysAfterwards) {
    TestBox* box = AddBox({40, 40, 200, 150});
    view_->choices.push_back(kBoxMenuRemove);
    view_->ShowContextMenu(box, 50, 50);
    EXPECT_EQ(box->removeCalls, 1);
    // Null here means the view had already cleared its target when it called Remove(), since the
    // field starts as a non-null marker.
    EXPECT_EQ(box->targetAtRemove, nullptr);
    EXPECT_EQ(view_->GetMenuTarget(), nullptr);
    // The menu command only starts the removal; the box leaves the view's count later, which is
    // why the fields above can still be read.
    ASSERT_TRUE(guitest::WaitFor([&] { return view_->GetBoxCount() == 0; }, "the box to go"));
}

TEST_F(BoxLayoutViewTest, ResizingTheViewRelaysOnlyAbove100PixelsWithAutoLayout) {
    TestBox* box = AddBox({0, 0, 10, 10});
    // The numbers are percentages of the 600 x 400 view: 10 gives 60 across and 40 down, and 40
    // gives 240 by 160.
    view_->PlaceBox(box, 10, 10, 40, 40);
    ASSERT_EQ(Str(box->GetPixelRect()), "60,40,240,160");

    struct Step {
        const char* name;
        bool autoLayout;
        wxSize size;
        const char* rect;
    };
    // Each step starts from the result of the one before. A width of exactly 100 is not enough for
    // a new layout, so the first rectangle stays. At 300 x 300 the box becomes 30,30,120,120. With
    // auto layout off it keeps that at 500 x 200, where a new layout would give 50,20,200,80.
    const Step steps[] = {
        {"100 pixels wide", true, {100, 300}, "60,40,240,160"},
        {"300 pixels wide", true, {300, 300}, "30,30,120,120"},
        {"auto layout off", false, {500, 200}, "30,30,120,120"},
    };
    for (const Step& s : steps) {
        view_->SetAutoLayout(s.autoLayout);
        const int before = viewSizes_;
        view_->SetSize(s.size);
        ASSERT_TRUE(guitest::WaitFor([&] { return viewSizes_ > before; }, s.name));
        // The counter rises before the view's own size handler has run, so the remaining events
        // are handled before the rectangle is read.
        guitest::DrainEvents();
        EXPECT_EQ(Str(box->GetPixelRect()), s.rect) << s.name;
        // Resizing works from the stored percentages and leaves them alone, so repeated resizing
        // does not add up rounding errors.
        EXPECT_DOUBLE_EQ(box->GetPercentRect().Width, 40) << s.name;
    }
}

TEST_F(BoxLayoutViewTest, PlaceBoxWithoutASizeTakesAQuarter) {
    TestBox* box = AddBox({5, 5, 10, 10});
    // One negative size is enough: the position 30,30 and the valid height of 20 are dropped as
    // well. The box goes to the origin with a quarter of each side, 600 / 4 = 150 and 400 / 4 =
    // 100.
    view_->PlaceBox(box, 30, 30, -1, 20);
    EXPECT_EQ(Str(box->GetPixelRect()), "0,0,150,100");
    const PercentRect percent = box->GetPercentRect();
    EXPECT_DOUBLE_EQ(percent.X, 0);
    EXPECT_DOUBLE_EQ(percent.Y, 0);
    EXPECT_DOUBLE_EQ(percent.Width, 25);
    EXPECT_DOUBLE_EQ(percent.Height, 25);
}

TEST_F(BoxLayoutViewTest, ContextMenusOfTheBackgroundAndOfABox) {
    TestBox* zoomable = AddBox({20, 20, 200, 150}, true);
    AddBox({300, 20, 200, 150});
    view_->ShowContextMenu(nullptr, 10, 300);
    // Copied, because each later pop-up adds to shown and may move its elements.
    ShownMenu background = view_->shown.back();
    EXPECT_EQ(background.labels[kBoxMenuSettings], "Box &Settings");
    EXPECT_EQ(background.labels[kBoxMenuRemove], "&Remove Box");
    // The first three need a target box, which the background does not give; Snap All is disabled
    // because the grid is off, and is enabled further down once a grid is set.
    for (int id : {kBoxMenuSettings, kBoxMenuRemove, kBoxMenuSquare, kBoxMenuSnapAll})
        EXPECT_FALSE(background.enabled[id]) << id;
    // Zoom commands are left out of the menu altogether when there is no zoomable target, not
    // merely disabled.
    EXPECT_EQ(background.labels.count(kBoxMenuZoomIn), 0u);
    EXPECT_EQ(background.labels.count(kBoxMenuZoomOut), 0u);
    EXPECT_TRUE(background.checked[kBoxMenuGridOff]);
    EXPECT_EQ(background.labels[kBoxMenuLayoutSubmenu], "La&yout");
    EXPECT_EQ(background.labels[kBoxMenuGridSubmenu], "Snap &Grid Settings");
    EXPECT_EQ(background.labels[kBoxMenuSaveLayout], "&Save Layout");
    EXPECT_EQ(view_->GetMenuTarget(), nullptr) << "the target is cleared after the pop-up";

    Command(kBoxMenuGridOff + 3);
    view_->ShowContextMenu(nullptr, 10, 300);
    ShownMenu after = view_->shown.back();
    EXPECT_TRUE(after.enabled[kBoxMenuSnapAll]);
    EXPECT_TRUE(after.checked[kBoxMenuGridOff + 3]);
    EXPECT_FALSE(after.checked[kBoxMenuGridOff]);

    // A right-click on the zoomable box, through the box.
    const size_t before = view_->shown.size();
    sim_.MouseMove(OnScreen(zoomable, 100, 80));
    sim_.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(guitest::WaitFor([&] { return view_->shown.size() > before; }, "the box menu"));
    const ShownMenu onBox = view_->shown.back();
    EXPECT_EQ(onBox.target, zoomable);
    // The menu position is in the view's coordinates: the click at 100,80 in a box at 20,20
    // becomes 120,100.
    EXPECT_EQ(onBox.at, wxPoint(120, 100));
    EXPECT_EQ(onBox.labels.at(kBoxMenuSettings), "Gauge &Settings");
    EXPECT_EQ(onBox.labels.count(kBoxMenuZoomIn), 1u);
    EXPECT_EQ(onBox.labels.count(kBoxMenuZoomOut), 1u);
    EXPECT_TRUE(onBox.enabled.at(kBoxMenuSquare));

    Command(kBoxMenuRemoveAll);
    // Remove All needs no wait: the count is already zero when the command returns.
    EXPECT_EQ(view_->GetBoxCount(), 0);
    view_->ShowContextMenu(nullptr, 10, 10);
    for (int id : {kBoxMenuRemoveAll, kBoxMenuTileHorizontally, kBoxMenuTileVertically})
        EXPECT_FALSE(view_->shown.back().enabled[id]) << id;
}

TEST_F(BoxLayoutViewTest, BackgroundMenuOpensAtThePressInClientCoordinatesWhenScrolled) {
    AddBox({20, 700, 200, 150});
    // The scroll area ends 19 pixels below the lowest box: 700 + 150 = 850, and 850 + 19 = 869.
    ASSERT_EQ(view_->GetVirtualSize().y, 869);
    // Scroll() counts in scroll units, not pixels, as does GetViewStart() in the wait below.
    view_->Scroll(0, 10);
    ASSERT_TRUE(guitest::WaitFor([&] { return view_->GetViewStart().y == 10; }, "the scroll"));
    const size_t before = view_->shown.size();
    sim_.MouseMove(OnScreen(view_, 400, 150));
    sim_.MouseClick(wxMOUSE_BTN_RIGHT);
    ASSERT_TRUE(guitest::WaitFor([&] { return view_->shown.size() > before; }, "the menu"));
    // The scrolled distance must not be added: the position stays the one in the visible client
    // area.
    EXPECT_EQ(view_->shown.back().at, wxPoint(400, 150));
    EXPECT_EQ(view_->shown.back().target, nullptr);
}

TEST_F(BoxLayoutViewTest, ZeroSizedBoxPaintsWhiteAndTilingGivesItASize) {
    Command(kBoxMenuGridOff + 3);
    // Snapping down turns the width of 5 into 0 and the height of 100 into 96, which is how a box
    // without a width comes about.
    TestBox* box = AddBox({16, 16, 5, 100});
    ASSERT_EQ(Str(box->GetPixelRect()), "16,16,0,96");
    const wxImage picture = box->PaintBitmap().ConvertToImage();
    // Goes by the picture's own size, not by the box's width of 0.
    for (int x = 0; x < picture.GetWidth(); ++x)
        for (int y = 0; y < picture.GetHeight(); ++y)
            ASSERT_EQ(wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)),
                      *wxWHITE)
                << x << "," << y;
    // A single box gets the whole view when tiled, so even one with no width can be seen again.
    Command(kBoxMenuTileVertically);
    EXPECT_EQ(Str(box->GetPixelRect()), "0,0,600,400");
}

TEST_F(BoxLayoutViewTest, PrintOptionsAreKeptAsGiven) {
    EXPECT_TRUE(view_->GetPrintOptions() == DashPrintOptions());
    DashPrintOptions options;
    options.Text = 1;
    options.PrintType = 1;
    options.Border = true;
    view_->SetPrintOptions(options);
    EXPECT_TRUE(view_->GetPrintOptions() == options);
}

wxColour PixelAt(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Colours are compared as #RRGGBB text, so a failure prints them in readable form.
std::string Hex(const wxColour& c) { return std::string(c.GetAsString(wxC2S_HTML_SYNTAX)); }

TEST_F(BoxLayoutViewTest, ZoomGlyphsInThePaintBitmapMatchTheirTable) {
    TestBox* box = AddBox({20, 20, 240, 120}, true);
    box->caption = "RPM";
    const wxImage picture = box->PaintBitmap().ConvertToImage();
    const wxColour lit = wxSystemSettings::GetColour(wxSYS_COLOUR_CAPTIONTEXT);
    const wxColour bar = wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION);
    ASSERT_NE(Hex(lit), Hex(bar)) << "the glyphs would not show";
    // In both tables '#' is the caption text colour and '.' the caption bar. A table is 10 x 10
    // although the button is 8 x 8, because the glyph reaches one pixel beyond the button on every
    // side.
    const char* zoomIn[10] = {"...####...", "..#....#..", ".#..##..#.", "#...##...#", "#.######.#",
                              "#.######.#", "#...##...#", ".#..##..#.", "..#....#..", "...####..."};
    const char* zoomOut[10] = {"...####...", "..#....#..", ".#......#.", "#........#",
                               "#.######.#", "#.######.#", "#........#", ".#......#.",
                               "..#....#..", "...####..."};
    const BoxParts parts = box->GetParts();
    struct Glyph {
        const char* name;
        BoxRect button;
        const char** rows;
    };
    const Glyph glyphs[] = {{"Zoom In", parts.ZoomIn, zoomIn},
                            {"Zoom Out", parts.ZoomOut, zoomOut}};
    // The buttons are placed from the right edge of the 240-pixel box: 240 - 40 = 200 and 240 - 53
    // = 187.
    ASSERT_EQ(Str(parts.ZoomIn), "200,8,8,8");
    ASSERT_EQ(Str(parts.ZoomOut), "187,8,8,8");
    for (const Glyph& g : glyphs) {
        for (int row = 0; row < 10; ++row) {
            std::string seen;
            for (int column = 0; column < 10; ++column) {
                const std::string c =
                    Hex(PixelAt(picture, g.button.X - 1 + column, g.button.Y - 1 + row));
                // Any third colour becomes '?', which matches neither table and shows in the
                // failure text where it was found.
                seen += c == Hex(lit) ? '#' : c == Hex(bar) ? '.' : '?';
            }
            EXPECT_EQ(seen, g.rows[row]) << g.name << " row " << row;
        }
    }
    // The Settings square and the frame's colours.
    EXPECT_EQ(Hex(PixelAt(picture, 212 + 1, 8 + 1)), Hex(lit));
    // The square is drawn one pixel inside its button, so the button's own corner at 212,8 still
    // has the bar's colour.
    EXPECT_EQ(Hex(PixelAt(picture, 212, 8)), Hex(bar));
    // Column 239 is the last one of the 240-pixel box, where the shadow line runs.
    EXPECT_EQ(Hex(PixelAt(picture, 239, 60)),
              Hex(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
    EXPECT_EQ(Hex(PixelAt(picture, 100, 20)),
              Hex(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWFRAME)));
}

TEST_F(BoxLayoutViewTest, ScreenshotOfThreeBoxes) {
    TestBox* plain = AddBox({10, 10, 280, 180});
    TestBox* zoomable = AddBox({300, 10, 280, 180}, true);
    zoomable->caption = "Vehicle speed graph";
    TestBox* shortened = AddBox({10, 200, 160, 150});
    shortened->caption = "Intake manifold absolute pressure, bank 1";
    view_->RefreshAllBoxes(true);

    const std::string path = std::string(ORV_TEST_BINARY_DIR) + "/box_layout_view_three_boxes.png";
    ASSERT_TRUE(SaveWindowScreenshotAs(frame_, path)) << path;
    wxImage shot;
    ASSERT_TRUE(shot.LoadFile(path, wxBITMAP_TYPE_PNG)) << path;

    const wxPoint origin = frame_->GetScreenPosition();
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_CAPTIONTEXT);
    const wxColour bar = wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION);
    // Turns a point in a box into one in the picture. The picture starts at the frame's top-left
    // corner, so the frame's screen position is taken off.
    auto at = [&](Box* box, int x, int y) {
        const wxPoint p = box->ClientToScreen({x, y}) - origin;
        return PixelAt(shot, p.x, p.y);
    };
    // Text pixels: nearer the caption text colour than the caption bar's.
    auto dark = [&](const wxColour& c) {
        // Adds up the differences of the three channels. Smoothed text has blended colours, so
        // comparing for the exact text colour would miss many of its pixels.
        auto distance = [&c](const wxColour& to) {
            return std::abs(c.Red() - to.Red()) + std::abs(c.Green() - to.Green()) +
                   std::abs(c.Blue() - to.Blue());
        };
        return distance(text) < distance(bar);
    };
    for (TestBox* box : {plain, zoomable, shortened}) {
        const BoxParts parts = box->GetParts();
        const BoxRect t = parts.CaptionText;
        int darkPixels = 0, lastDarkColumn = -1;
        for (int x = t.X; x < t.X + t.Width; ++x) {
            for (int y = t.Y; y < t.Y + t.Height; ++y) {
                if (!dark(at(box, x, y))) continue;
                ++darkPixels;
                // Columns are visited from left to right, so the last value stored is the
                // rightmost column with text.
                lastDarkColumn = x;
            }
        }
        EXPECT_GT(darkPixels, 20) << box->caption;
        if (box != shortened) continue;
        // Cut to the longest start that fits, with "...": it nearly fills the rectangle and
        // nothing is drawn between it and the buttons.
        EXPECT_GE(lastDarkColumn, t.X + t.Width - 12);
        // Runs up to and including the first column of the Settings button, which still shows the
        // bar because the square starts one pixel further in.
        for (int x = t.X + t.Width; x <= parts.Settings.X; ++x)
            for (int y = t.Y; y < t.Y + t.Height; ++y)
                EXPECT_EQ(Hex(at(box, x, y)), Hex(bar)) << x << "," << y;
    }
    // The border: the frame colour between caption and content, the shadow on the right.
    EXPECT_EQ(Hex(at(plain, 140, 20)), Hex(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWFRAME)));
    EXPECT_EQ(Hex(at(plain, 279, 100)), Hex(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
    // The middle of Zoom In's cross bar, on the screen too.
    EXPECT_EQ(Hex(at(zoomable, 280 - 40 - 1 + 4, 8 - 1 + 4)), Hex(text));
}

TEST_F(BoxLayoutViewTest, CloseFlagOffLeavesBothButtonsUndrawn) {
    TestBox* box = AddBox({20, 20, 200, 120});
    const wxColour bar = wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION);
    struct Case {
        bool close, settings;
        bool closeDrawn, settingsDrawn;
    };
    // The middle case shows that the flags are not independent: with the outer button off, the
    // inner one is not drawn either, although its own flag is on. The last case shows that the
    // reverse does not hold.
    const Case cases[] = {
        {true, true, true, true}, {false, true, false, false}, {true, false, true, false}};
    for (const Case& c : cases) {
        view_->SetShowOuterCaptionButton(c.close);
        view_->SetShowInnerCaptionButton(c.settings);
        const wxImage picture = box->PaintBitmap().ConvertToImage();
        // The middle of the cross and of the square.
        EXPECT_EQ(Hex(PixelAt(picture, 184 + 3, 8 + 3)) != Hex(bar), c.closeDrawn) << c.close;
        // Any colour other than the bar's counts as drawn. For a width of 200 the Settings square
        // starts at 200 - 28 = 172.
        EXPECT_EQ(Hex(PixelAt(picture, 172 + 3, 8 + 3)) != Hex(bar), c.settingsDrawn)
            << c.close << c.settings;
    }
}

TEST_F(BoxLayoutViewTest, PixelsToPercentOnAViewWithNoSizeKeepThePercentRectangle) {
    // A view not yet laid out: client and virtual size 0 x 0.
    auto* unsized = new BoxLayoutView;
    // A second view on the same frame, which owns it and destroys it in TearDown().
    ASSERT_TRUE(unsized->Create(frame_, wxID_ANY, wxPoint(0, 0), wxSize(0, 0), 0));
    unsized->SetVirtualSize(0, 0);
    ASSERT_EQ(unsized->GetClientSize(), wxSize(0, 0));
    ASSERT_EQ(unsized->GetVirtualSize(), wxSize(0, 0));
    auto* box = new TestBox;
    ASSERT_TRUE(box->Create(unsized));
    const PercentRect read{10, 20, 30, 40};
    box->SetPercentRect(read);
    EXPECT_EQ(Str(box->PercentToPixelRect(read)), "0,0,0,0");
    // Percentages cannot be worked out from a size of 0, so the stored rectangle has to survive
    // this call unchanged.
    box->SetPixelRect({8, 8, 50, 50}, true, false);
    const PercentRect kept = box->GetPercentRect();
    EXPECT_TRUE(kept == read) << kept.X << " " << kept.Y << " " << kept.Width << " " << kept.Height;
    // With a virtual size, that size is used.
    unsized->SetVirtualSize(400, 200);
    // The client size is still 0 x 0, so the percentages come from the virtual size: 40 of 400 is
    // 10 and 50 of 200 is 25.
    box->SetPixelRect({40, 20, 100, 50}, true, false);
    EXPECT_DOUBLE_EQ(box->GetPercentRect().X, 10);
    EXPECT_DOUBLE_EQ(box->GetPercentRect().Height, 25);
}

// A view without scroll bars keeps its client size, so the scroll area is the computed one.
class BoxLayoutViewNoBarsTest : public BoxLayoutViewTest {
protected:
    long ViewStyle() const override { return 0; }
    wxSize ClientSize() const override { return wxSize(800, 600); }
};

TEST_F(BoxLayoutViewNoBarsTest, ScrollAreaReachesEveryBox) {
    struct Case {
        BoxRect box;
        wxSize virtualSize;
        int rate;
    };
    // The first box reaches past the view: 700 + 150 + 19 = 869 and 500 + 150 + 19 = 669, with 20
    // pixels per scroll unit. The second ends at 250,250, so the area equals the client size and a
    // rate of 0 turns scrolling off.
    const Case cases[] = {
        {{700, 500, 150, 150}, {869, 669}, 20},
        {{100, 100, 150, 150}, {800, 600}, 0},
    };
    for (const Case& c : cases) {
        TestBox* box = AddBox(c.box);
        EXPECT_EQ(view_->GetVirtualSize(), c.virtualSize) << Str(c.box);
        // Starts at -1, a value neither case expects, so a result that was not written would fail
        // the checks.
        int rx = -1, ry = -1;
        view_->GetScrollPixelsPerUnit(&rx, &ry);
        EXPECT_EQ(rx, c.rate) << Str(c.box);
        EXPECT_EQ(ry, c.rate) << Str(c.box);
        box->Destroy();
        // With the box destroyed the area must shrink back to the client size, which also gives
        // the next case a clean start.
        view_->UpdateScrollArea();
        EXPECT_EQ(view_->GetVirtualSize(), wxSize(800, 600));
    }
}

}  // namespace

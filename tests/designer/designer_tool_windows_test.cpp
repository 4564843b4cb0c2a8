// The designer's tool windows on the display: point picking by a real click and by Esc (also
// from a modal dialog, as the list editors ask, and from a point row's button), where the
// floating window goes while the pointer moves, the XY read-out, the needle tester's controls
// and the close boxes.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/propgrid/propgrid.h>
#include <wx/slider.h>
#include <wx/timer.h>

#include "designer/core/editor_entry_list.h"
#include "designer/core/tool_window_pick.h"
#include "designer/dash_edit_frame.h"
#include "designer/dash_object_properties.h"
#include "designer/dash_object_view.h"
#include "designer/designer_tool_windows.h"
#include "designer/editors/point_list_editor_dialog.h"
#include "designer/properties/geometry_properties.h"
#include "designer/properties/property_pick.h"
#include "designer/zandelboard_view.h"
#include "tests/designer/designer_window_fixture.h"
#include "tests/designer/editor_dialog_fixture.h"
#include "tests/resources/gui_test_fixture.h"
#include "vector/core/vector_choice.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_needle.h"
#include "vector/core/vector_shapes.h"

namespace {

using designertest::DesignerWindowTest;

class ToolWindowsTest : public DesignerWindowTest {
protected:
    FloatingStatusFrame* Floating() const { return frame_->GetFloatingStatusFrame(); }

    // Runs the pick; the input is given once its loop runs. A pick that nobody ends fails
    // the test at half the modal deadline (before a modal dialog around it is cancelled) and
    // is ended by hiding the window.
    bool Pick(ZandelPoint* point, const std::function<void()>& input) {
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            ADD_FAILURE() << "the pick never ended";
            Floating()->Hide();
        });
        guard.StartOnce(static_cast<int>(guitest::kModalDeadline.count() / 2));
        canvas_->CallAfter([this, input] {
            if (!guitest::WaitFor([&] { return Floating()->IsShownOnScreen(); },
                                  "the floating window to be shown")) {
                return;
            }
            input();
        });
        return Floating()->PickPoint(*point);
    }
    // The canvas units of a client point, as the pick gives them.
    ZandelPoint Expected(const wxPoint& client) const {
        const wxSize size = canvas_->GetClientSize();
        const ZandelPoint p = frame_->GetDashboard()->WindowToLogical(
            client.x, client.y, 0, 0, size.GetWidth(), size.GetHeight());
        return {TruncatePickedCoordinate(p.x), TruncatePickedCoordinate(p.y)};
    }
};

TEST_F(ToolWindowsTest, AClickPicksTheCanvasPointTruncatedToThreeDecimals) {
    const wxPoint at(333, 217);
    ZandelPoint point{-7, -7};
    bool shownDuringPick = false;
    wxString title, description;
    const bool picked = Pick(&point, [&] {
        shownDuringPick = Floating()->IsShown() && !frame_->GetObjectView()->IsShown() &&
                          !frame_->GetPropertiesFrame()->IsShown() &&
                          !frame_->GetNeedleTester()->IsShown();
        title = Floating()->GetTitle();
        description = Floating()->GetDescription();
        sim_.MouseMove(OnScreen(at));
        sim_.MouseClick();
    });
    EXPECT_TRUE(picked);
    const ZandelPoint expected = Expected(at);
    EXPECT_DOUBLE_EQ(point.x, expected.x);
    EXPECT_DOUBLE_EQ(point.y, expected.y);
    EXPECT_TRUE(shownDuringPick);
    EXPECT_EQ(title, "Select Point");
    EXPECT_EQ(description, "Click to select point.");
    // Afterwards: the floating window hidden, the others back, the mouse free, and the press
    // started nothing on the canvas.
    EXPECT_FALSE(Floating()->IsShown());
    EXPECT_TRUE(frame_->GetObjectView()->IsShown());
    EXPECT_TRUE(frame_->GetPropertiesFrame()->IsShown());
    EXPECT_TRUE(frame_->GetNeedleTester()->IsShown());
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    EXPECT_FALSE(canvas_->IsDragging());
}

TEST_F(ToolWindowsTest, EscCancelsThePickAndShowsOnlyTheWindowsShownBefore) {
    frame_->GetNeedleTester()->Hide();
    ZandelPoint point{-7, -7};
    const bool picked = Pick(&point, [&] {
        sim_.MouseMove(OnScreen(wxPoint(200, 200)));
        sim_.Char(WXK_ESCAPE);
    });
    EXPECT_FALSE(picked);
    EXPECT_DOUBLE_EQ(point.x, -7);
    EXPECT_DOUBLE_EQ(point.y, -7);
    EXPECT_FALSE(Floating()->IsShown());
    EXPECT_TRUE(frame_->GetObjectView()->IsShown());
    EXPECT_TRUE(frame_->GetPropertiesFrame()->IsShown());
    EXPECT_FALSE(frame_->GetNeedleTester()->IsShown());
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
}

TEST_F(ToolWindowsTest, TheFloatingWindowJumpsToTheOtherHalfAndTheCrosshairFollows) {
    const wxRect screen = wxDisplay(0u).GetGeometry();
    struct Seen {
        wxPoint window;
        wxPoint crosshair;
        wxString x;
    };
    Seen left, right;
    ZandelPoint point{0, 0};
    const wxPoint leftPoint(100, 150);
    const wxPoint rightPoint(800, 150);
    auto follow = [&](const wxPoint& client, Seen* seen) {
        sim_.MouseMove(OnScreen(client));
        guitest::WaitFor([&] { return canvas_->GetPointerPosition() == client; },
                         "the cross-hair to follow the pointer");
        seen->window = Floating()->GetPosition();
        seen->crosshair = canvas_->GetPointerPosition();
        seen->x = frame_->GetXYPosFrame()->GetXText();
    };
    Pick(&point, [&] {
        follow(leftPoint, &left);
        SaveShot(Floating(), "designer_floating_status_pick.png");
        SaveShot(frame_, "designer_frame_during_pick.png");
        follow(rightPoint, &right);
        sim_.Char(WXK_ESCAPE);
    });
    const wxSize own = Floating()->GetSize();
    const int leftX = OnScreen(leftPoint).x;
    const int rightX = OnScreen(rightPoint).x;
    ASSERT_LT(leftX, screen.width / 2);
    ASSERT_GT(rightX, screen.width / 2);
    EXPECT_EQ(left.window,
              wxPoint(screen.width * 75 / 100 - own.x / 2, screen.height * 25 / 100 - own.y / 2));
    EXPECT_EQ(right.window,
              wxPoint(screen.width * 25 / 100 - own.x / 2, screen.height * 25 / 100 - own.y / 2));
    EXPECT_EQ(left.crosshair, leftPoint);
    EXPECT_EQ(right.crosshair, rightPoint);
    EXPECT_EQ(left.x, wxString::Format("%.3f", 100 * 100.0 / canvas_->GetClientSize().x));
}

TEST_F(ToolWindowsTest, APickFromAModalDialogWorksAsFromTheFrame) {
    wxDialog dialog(frame_, wxID_ANY, "Points");
    auto* button = new wxButton(&dialog, wxID_ANY, "Pick");
    const wxPoint at(420, 300);
    ZandelPoint point{-7, -7};
    bool picked = false;
    button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        dialog.Move(4000, 4000);
        picked = Pick(&point, [&] {
            sim_.MouseMove(OnScreen(at));
            sim_.MouseClick();
        });
        if (dialog.IsModal()) dialog.EndModal(wxID_OK);
    });
    dialog.CallAfter([button] {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
    });
    dialog.ShowModal();
    EXPECT_TRUE(picked);
    const ZandelPoint expected = Expected(at);
    EXPECT_DOUBLE_EQ(point.x, expected.x);
    EXPECT_DOUBLE_EQ(point.y, expected.y);
}

// The rows' and editors' pick over this test's own frame (the program's designer is the one
// the vector library opened, which these tests do not use).
class ToolWindowsTestPickSource : public PropertyPickSource {
public:
    explicit ToolWindowsTestPickSource(DashEditFrame* frame) : frame_(frame) {}
    const ZandelObject* GetSelectedObject() override {
        return frame_->GetObjectView()->GetSelectedObject();
    }
    bool PickPoint(PGPoint& point) override {
        ZandelPoint picked{point.x, point.y};
        if (!frame_->GetFloatingStatusFrame()->PickPoint(picked)) return false;
        point.x = picked.x;
        point.y = picked.y;
        return true;
    }

private:
    DashEditFrame* frame_;
};

// Installs a ToolWindowsTestPickSource for its lifetime, also when an assertion ends the test.
class ToolWindowsTestPickInstalled {
public:
    explicit ToolWindowsTestPickInstalled(DashEditFrame* frame)
        : source_(frame), previous_(GetPropertyPickSource()) {
        SetPropertyPickSource(&source_);
    }
    ~ToolWindowsTestPickInstalled() { SetPropertyPickSource(previous_); }

private:
    ToolWindowsTestPickSource source_;
    PropertyPickSource* previous_;
};

// The point editor's Pick over the real canvas: a click fills the fields with the point in the
// selected polygon's own coordinates (its container is moved 10 units right), and the dialog
// comes back to its place.
TEST_F(ToolWindowsTest, ThePointEditorsPickFillsTheSelectedPolygonsCoordinates) {
    auto* container = new ZandelContainer;
    container->SetOffsetX(10);
    Append(container);
    AddAndSelect(new ZandelPolygon, container);
    PropertyPickSource* previous = GetPropertyPickSource();
    ToolWindowsTestPickSource source(frame_);
    SetPropertyPickSource(&source);
    using Dialog = wxArrayPointDoubleEditorDialog;
    auto* dialog = new Dialog(wxArrayPGPoint(), frame_, 10013, "Point Editor");
    const wxPoint at(200, 100);
    const ZandelPoint expected = Expected(at);
    editordialogtest::Strings fields;
    wxPoint home, after;
    editordialogtest::ModalUser user([&](wxDialog* modal) {
        home = modal->GetPosition();
        FloatingStatusFrame* floating = Floating();
        modal->CallAfter([this, floating, at] {
            if (guitest::WaitFor([&] { return floating->IsShownOnScreen(); },
                                 "the floating window to be shown")) {
                sim_.MouseMove(OnScreen(at));
                sim_.MouseClick();
            }
        });
        editordialogtest::Click(modal, Dialog::kPickId);
        after = modal->GetPosition();
        fields = editordialogtest::FieldTexts(modal, {Dialog::kXFieldId, Dialog::kYFieldId});
        editordialogtest::Click(modal, wxID_CANCEL);
    });
    EXPECT_EQ(wxID_CANCEL, dialog->ShowModal());
    dialog->Destroy();
    SetPropertyPickSource(previous);
    EXPECT_EQ(home, after);
    EXPECT_EQ((editordialogtest::Strings{FormatEditorCoordinate(expected.x - 10).utf8_string(),
                                         FormatEditorCoordinate(expected.y).utf8_string()}),
              fields);
}

// A point row's button over the real canvas, sized 400 x 400: the release at (200, 100) is
// the canvas point (50, 25), stored as (40, 25) in the coordinates of the selected polygon,
// whose container is moved 10 units right, and read back into the polygon; Esc keeps it.
TEST_F(ToolWindowsTest, APointRowsButtonStoresThePickInTheSelectedPolygonsCoordinates) {
    const wxSize around = frame_->GetClientSize() - canvas_->GetClientSize();
    frame_->SetClientSize(wxSize(400, 400) + around);
    ASSERT_TRUE(guitest::WaitFor([&] { return canvas_->GetClientSize() == wxSize(400, 400); },
                                 "the canvas to be 400 x 400"));
    auto* container = new ZandelContainer;
    container->SetOffsetX(10);
    Append(container);
    auto* polygon = new ZandelPolygon;
    polygon->GetBrush().SetGradientPoint1({5, 5});
    AddAndSelect(polygon, container);
    // The properties window beside the canvas, wholly on the screen.
    frame_->GetPropertiesFrame()->Move(450, 40);
    wxPropertyGrid* grid = frame_->GetPropertiesFrame()->GetGrid();
    const char* const kRow = "Brush_GradientPoint1";
    ASSERT_NE(nullptr, dynamic_cast<PGPointProperty*>(grid->GetPropertyByName(kRow)));
    ToolWindowsTestPickInstalled source(frame_);
    // Presses the row's button as a click on it does, with the input given once the pick runs;
    // the input must have come while the pick ran.
    auto pressButton = [&](const std::function<void()>& input) {
        grid->SelectProperty(kRow, true);
        wxWindow* button = grid->GetEditorControlSecondary();
        ASSERT_NE(nullptr, button);
        auto given = std::make_shared<bool>(false);
        auto pressed = std::make_shared<bool>(true);
        FloatingStatusFrame* floating = Floating();
        canvas_->CallAfter([floating, input, given, pressed] {
            if (!*pressed) return;
            if (guitest::WaitFor(
                    [&] { return floating->IsPicking() && floating->IsShownOnScreen(); },
                    "the floating window to be shown")) {
                input();
                *given = true;
            }
        });
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
        *pressed = false;
        EXPECT_TRUE(*given) << "the button started no pick";
    };
    auto stored = [&] {
        const PGPoint* held = wxVariantData_PGPoint::ValueOf(grid->GetPropertyValue(kRow));
        return held != nullptr ? ZandelPoint{held->x, held->y} : ZandelPoint{-1, -1};
    };
    pressButton([&] {
        MoveTo(wxPoint(200, 100), "the pointer over the canvas");
        SaveShot(frame_, "designer_point_row_pick.png");
        sim_.MouseClick();
    });
    EXPECT_DOUBLE_EQ(40, stored().x);
    EXPECT_DOUBLE_EQ(25, stored().y);
    EXPECT_DOUBLE_EQ(40, polygon->GetBrush().GetGradientPoint1().x);
    EXPECT_DOUBLE_EQ(25, polygon->GetBrush().GetGradientPoint1().y);
    // The user clicks the button again once the properties window is back on the screen.
    grid->EnsureVisible(kRow);
    ASSERT_TRUE(guitest::WaitUntilPainted(frame_->GetPropertiesFrame()));
    SaveShot(frame_->GetPropertiesFrame(), "designer_point_row_picked.png");
    pressButton([&] {
        sim_.MouseMove(OnScreen(wxPoint(300, 300)));
        sim_.Char(WXK_ESCAPE);
    });
    EXPECT_FALSE(Floating()->IsShown());
    EXPECT_DOUBLE_EQ(40, stored().x);
    EXPECT_DOUBLE_EQ(25, stored().y);
    EXPECT_DOUBLE_EQ(40, polygon->GetBrush().GetGradientPoint1().x);
    EXPECT_DOUBLE_EQ(25, polygon->GetBrush().GetGradientPoint1().y);
}

TEST_F(ToolWindowsTest, XYWindowShowsZerosUntilThePointerFirstMovesOverTheCanvas) {
    XYPosFrame* xy = frame_->GetXYPosFrame();
    EXPECT_EQ(xy->GetXText(), "0.000");
    EXPECT_EQ(xy->GetYText(), "0.000");
    xy->Move(20, 500);
    xy->Raise();
    SaveShot(xy, "designer_xy_pos.png");
    const wxPoint at(250, 147);
    ASSERT_TRUE(MoveTo(at, "the pointer over the canvas"));
    const wxSize size = canvas_->GetClientSize();
    EXPECT_EQ(xy->GetXText(), wxString::Format("%.3f", 250 * 100.0 / size.x));
    EXPECT_EQ(xy->GetYText(), wxString::Format("%.3f", 147 * 100.0 / size.y));
}

TEST_F(ToolWindowsTest, NeedleTesterSendsTheSliderWhileCheckedAndZeroOnceCleared) {
    auto* needle = new ZandelNeedle;
    Append(needle);
    auto* tracker = new ZandelStateTracker;
    for (const char* name : {"low", "middle", "high"}) {
        auto* item = new ZandelStateItem;
        item->SetStateId(name);
        tracker->AddChild(item);
    }
    Append(tracker);
    NeedleTesterFrame* tester = frame_->GetNeedleTester();
    tester->Move(20, 500);
    tester->Raise();
    ASSERT_TRUE(guitest::WaitUntilPainted(tester));

    auto setSlider = [&](int value) {
        tester->GetSlider()->SetValue(value);
        wxCommandEvent moved(wxEVT_SLIDER, NeedleTesterFrame::kSliderId);
        moved.SetInt(value);
        moved.SetEventObject(tester->GetSlider());
        tester->GetSlider()->ProcessWindowEvent(moved);
    };
    // The slider alone, with the box clear, keeps sending 0.
    setSlider(50);
    EXPECT_DOUBLE_EQ(needle->GetTestPosition(), 0);
    EXPECT_STREQ(tracker->GetCurrentState().c_str(), "low");

    // A real click on the box.
    wxCheckBox* check = tester->GetCheckBox();
    sim_.MouseMove(check->ClientToScreen(wxPoint(check->GetSize().x / 2, check->GetSize().y / 2)));
    sim_.MouseClick();
    ASSERT_TRUE(guitest::WaitFor([&] { return check->IsChecked(); }, "the box to be checked"));
    EXPECT_DOUBLE_EQ(needle->GetTestPosition(), 50);
    EXPECT_STREQ(tracker->GetCurrentState().c_str(), "middle");
    SaveShot(tester, "designer_needle_tester.png");
    setSlider(100);
    EXPECT_DOUBLE_EQ(needle->GetTestPosition(), 100);
    EXPECT_STREQ(tracker->GetCurrentState().c_str(), "high");

    sim_.MouseClick();
    ASSERT_TRUE(guitest::WaitFor([&] { return !check->IsChecked(); }, "the box to be cleared"));
    EXPECT_DOUBLE_EQ(needle->GetTestPosition(), 0);
    EXPECT_STREQ(tracker->GetCurrentState().c_str(), "low");
}

TEST_F(ToolWindowsTest, CloseBoxesOnlyHideTheToolWindows) {
    for (wxFrame* window :
         {static_cast<wxFrame*>(frame_->GetXYPosFrame()),
          static_cast<wxFrame*>(frame_->GetNeedleTester()), static_cast<wxFrame*>(Floating())}) {
        window->Show();
        EXPECT_FALSE(window->Close()) << window->GetTitle();
        EXPECT_FALSE(window->IsShown()) << window->GetTitle();
        guitest::DrainEvents();
        EXPECT_FALSE(window->IsBeingDeleted()) << window->GetTitle();
    }
    EXPECT_NE(frame_->GetXYPosFrame(), nullptr);
}

}  // namespace

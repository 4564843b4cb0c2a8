// The designer canvas on the display, driven by real pointer and key input: handle drags that
// change the document (at the release, or at every motion with immediate commit), Esc, a lost
// capture, rotating a container, the cursors over the handles, the dashes' timer and what the
// paint puts on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <wx/menu.h>

#include "designer/core/frame_rules.h"
#include "designer/dash_edit_frame.h"
#include "designer/dash_object_view.h"
#include "designer/zandelboard_view.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/designer/designer_window_fixture.h"
#include "tests/resources/gui_test_fixture.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_shapes.h"

namespace {

using designertest::DesignerWindowTest;

// The values a drag might alter, copied out of the rectangle, so the state before can be compared
// with the state after while the object itself changes.
struct RectangleState {
    double x, y, width, height, penWidth;
};

RectangleState StateOf(const ZandelRectangle& r) {
    return {r.GetCenter().x, r.GetCenter().y, r.GetWidth(), r.GetHeight(), r.GetPen().GetWidth()};
}

// The tolerance absorbs rounding in the arithmetic but is far below a pixel, so even the smallest
// leftover of a drag fails.
void ExpectSameRectangle(const RectangleState& a, const RectangleState& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.width, b.width, 1e-9);
    EXPECT_NEAR(a.height, b.height, 1e-9);
    EXPECT_NEAR(a.penWidth, b.penWidth, 1e-9);
}

class ZandelboardViewTest : public DesignerWindowTest {
protected:
    void SetUp() override {
        DesignerWindowTest::SetUp();
        // A fatal failure or a skip in the base SetUp returns from that function alone and would
        // let this one run on with a window that may not exist.
        if (HasFatalFailure() || IsSkipped()) return;
        // With the aspect lock on, the edge handles 1, 3, 4 and 6 are absent, and several tests
        // drag one of them.
        SetOption(kDashMenuLockAspect, false);
    }
    // Canvas units per client pixel.
    double UnitsX() const { return 100.0 / canvas_->GetClientSize().GetWidth(); }
    // The canvas spans 100 units in both directions whatever the shape of the window, so the two
    // scales differ unless the client area is square: 800 by 500 pixels would give 0.125 and 0.2
    // units per pixel.
    double UnitsY() const { return 100.0 / canvas_->GetClientSize().GetHeight(); }
    // Bounds come from cairo's path extents, kept in 1/256 pixel.
    double Tol() const { return UnitsX() / 4; }
};

TEST_F(ZandelboardViewTest, RightEdgeDragShowsAPreviewAndChangesTheDocumentAtTheRelease) {
    auto* rect = AddAndSelect(new ZandelRectangle);  // 10..40 by 5..25
    ASSERT_FALSE(frame_->IsModified());
    // Taken before the press: the handle moves along with the preview, so asking for its place
    // later would give another point.
    const wxPoint start = HandlePoint(4);
    ASSERT_TRUE(PressHandle(4));
    ASSERT_TRUE(MoveTo(start + wxPoint(40, 0), "the pointer 40 pixels right"));

    // The display follows; the document waits for the release.
    const CanvasBounds& shown = canvas_->GetSelectionDisplay().bounds;
    EXPECT_NEAR(shown.x, 10, Tol());
    EXPECT_NEAR(shown.width, 30 + 40 * UnitsX(), Tol());
    EXPECT_DOUBLE_EQ(rect->GetWidth(), 30);
    EXPECT_FALSE(frame_->IsModified());

    ASSERT_TRUE(Release("the release ending the drag"));
    EXPECT_NEAR(rect->GetWidth(), 30 + 40 * UnitsX(), Tol());
    // The rectangle is stored by centre and size, so keeping the left edge at 10 while the width
    // grows means the centre has to move by half the growth.
    EXPECT_NEAR(rect->GetCenter().x - rect->GetWidth() / 2, 10, Tol());  // the left edge stays
    EXPECT_DOUBLE_EQ(rect->GetHeight(), 20);
    EXPECT_DOUBLE_EQ(rect->GetCenter().y, 15);
    EXPECT_TRUE(frame_->IsModified());
    EXPECT_TRUE(frame_->GetTitle().EndsWith(" *]")) << frame_->GetTitle();
    // The display is the document's again, with the handles round the new box.
    EXPECT_NEAR(canvas_->GetSelectionDisplay().bounds.width, rect->GetWidth(), Tol());
    EXPECT_TRUE(canvas_->IsCrosshairShown());
}

TEST_F(ZandelboardViewTest, MoveHandleDragInsideAContainerLandsWhereThePreviewShowedIt) {
    // The container's offset and scale stand between the canvas and the rectangle's own
    // coordinates, so the drag has to be converted back through them before it is stored.
    auto* container = new ZandelContainer;
    container->SetOffsetX(10);
    container->SetScaleX(2);
    container->SetScaleY(2);
    Append(container);
    auto* rect = AddAndSelect(new ZandelRectangle, container);
    // A copy, not a reference: the display changes during the drag, and its states before, during
    // and after it are compared below.
    const CanvasBounds before = canvas_->GetSelectionDisplay().bounds;
    EXPECT_NEAR(before.x, 10 + 2 * 10, Tol());  // offset plus the scaled left edge

    const wxPoint start = HandlePoint(8);
    ASSERT_TRUE(PressHandle(8));
    ASSERT_TRUE(MoveTo(start + wxPoint(30, 20), "the pointer 30, 20 pixels away"));
    const CanvasBounds previewed = canvas_->GetSelectionDisplay().bounds;
    ASSERT_TRUE(Release("the release of the move"));

    const CanvasBounds after = canvas_->GetSelectionDisplay().bounds;
    EXPECT_NEAR(after.x, before.x + 30 * UnitsX(), Tol());
    EXPECT_NEAR(after.y, before.y + 20 * UnitsY(), Tol());
    EXPECT_NEAR(after.x, previewed.x, Tol());
    EXPECT_NEAR(after.y, previewed.y, Tol());
    // In the container's own units the move is half as long.
    EXPECT_NEAR(rect->GetCenter().x, 25 + 15 * UnitsX(), Tol());
    EXPECT_NEAR(rect->GetCenter().y, 15 + 10 * UnitsY(), Tol());
    EXPECT_TRUE(frame_->IsModified());
}

TEST_F(ZandelboardViewTest, ImmediateCommitChangesAtEveryMotionAndEscPutsEverythingBack) {
    SetOption(kDashMenuCommitImmediately, true);
    auto* rect = AddAndSelect(new ZandelRectangle);
    // Set before the snapshot and the saved text are taken, so neither sees this as a change made
    // by the drag.
    rect->GetPen().SetWidth(2);
    const RectangleState original = StateOf(*rect);
    // The whole document as text, which also catches a leftover in something RectangleState does
    // not cover.
    const std::string saved = DocumentText();
    const wxPoint start = HandlePoint(7);
    ASSERT_TRUE(PressHandle(7));
    ASSERT_TRUE(MoveTo(start + wxPoint(30, 12), "the first motion"));
    const double widthAfterFirst = rect->GetWidth();
    EXPECT_NEAR(widthAfterFirst, 30 + 30 * UnitsX(), Tol());
    EXPECT_TRUE(frame_->IsModified());
    // Measured from the handle's new place: the second motion adds only its own step.
    ASSERT_TRUE(MoveTo(start + wxPoint(50, 12), "the second motion"));
    // The pointer goes from 30 to 50 pixels, so the width grows by 20 more. Measured from the
    // press instead, the motion would add 50 to a box already 30 wider.
    EXPECT_NEAR(rect->GetWidth(), widthAfterFirst + 20 * UnitsX(), 2 * UnitsX());
    EXPECT_TRUE(canvas_->IsDragging());

    // The drag has already written to the document twice, so Esc has to restore the state from
    // before the press and not merely the one before the last motion.
    ASSERT_TRUE(Escape("Esc ending the drag"));
    ExpectSameRectangle(StateOf(*rect), original);
    EXPECT_EQ(DocumentText(), saved);
    EXPECT_NEAR(canvas_->GetSelectionDisplay().bounds.width, 30, Tol());
    EXPECT_FALSE(canvas_->HasCapture());
}

TEST_F(ZandelboardViewTest, EscAfterAnImmediateTurnPutsTheAngleBack) {
    SetOption(kDashMenuCommitImmediately, true);
    auto* container = new ZandelContainer;
    container->SetRotationPoint({50, 50});
    container->SetRotationAngle(20);
    Append(container);
    container->AddChild(new ZandelEllipse);
    // The ellipse was added to the container directly, so the tree is built anew before the
    // container is selected.
    View()->BuildTree();
    Select(container);
    const std::string saved = DocumentText();
    const ZandelPoint c = Scratch().ToClient(50, 50);
    // Degrees to radians, the factor being pi / 180.
    const double turn = 20 * 0.017453292519943295;
    // A point 200 pixels from the rotation centre in the direction of the current angle. Client y
    // grows downwards, so adding the sine turns clockwise on the screen.
    const wxPoint far(static_cast<int>(std::lround(c.x + 200 * std::cos(turn))),
                      static_cast<int>(std::lround(c.y + 200 * std::sin(turn))));
    ASSERT_TRUE(MoveTo(far, "the pointer on the rotation handle's far end"));
    sim_.MouseDown();
    // Simulated input reaches the canvas as events, so the pointer must not move on before the
    // canvas has taken the press as a drag of handle 9.
    ASSERT_TRUE(
        guitest::WaitFor([&] { return canvas_->GetDraggedHandle() == 9; }, "the rotation drag"));
    ASSERT_TRUE(MoveTo(wxPoint(static_cast<int>(c.x), static_cast<int>(c.y) + 150),
                       "the pointer below the centre"));
    // The target was cut to whole pixels; at a distance of 150 pixels, one pixel sideways is about
    // 0.4 degrees, which the tolerance of 1 covers.
    EXPECT_NEAR(container->GetRotationAngle(), 90, 1);
    EXPECT_TRUE(frame_->IsModified());
    ASSERT_TRUE(Escape("Esc ending the turn"));
    EXPECT_DOUBLE_EQ(container->GetRotationAngle(), 20);
    EXPECT_EQ(DocumentText(), saved);
}

TEST_F(ZandelboardViewTest, EscWithoutImmediateCommitDropsThePreviewAndChangesNothing) {
    auto* rect = AddAndSelect(new ZandelRectangle);
    const RectangleState original = StateOf(*rect);
    // Handle 0 is the upper left corner, so pulling it left and up makes the box larger.
    const wxPoint start = HandlePoint(0);
    ASSERT_TRUE(PressHandle(0));
    ASSERT_TRUE(MoveTo(start + wxPoint(-25, -10), "the pointer up and left"));
    EXPECT_GT(canvas_->GetSelectionDisplay().bounds.width, 30);
    ASSERT_TRUE(Escape("Esc ending the drag"));
    // The release that follows Esc is no drag's end either.
    ExpectSameRectangle(StateOf(*rect), original);
    EXPECT_FALSE(frame_->IsModified());
    EXPECT_NEAR(canvas_->GetSelectionDisplay().bounds.width, 30, Tol());
}

TEST_F(ZandelboardViewTest, ALostCaptureEndsTheDragKeepingWhatWasCommitted) {
    SetOption(kDashMenuCommitImmediately, true);
    auto* rect = AddAndSelect(new ZandelRectangle);
    const wxPoint start = HandlePoint(8);
    ASSERT_TRUE(PressHandle(8));
    ASSERT_TRUE(MoveTo(start + wxPoint(20, 0), "the move"));
    // With immediate commit the move is already in the document here. This is the value that must
    // survive the end of the drag, in contrast to Esc, which would take it back.
    const double moved = rect->GetCenter().x;
    EXPECT_NEAR(moved, 25 + 20 * UnitsX(), Tol());

    // The display server ends the grab when its window disappears.
    canvas_->Hide();
    // The end of the grab is reported by an event, so the test waits for it and does not look at
    // once.
    ASSERT_TRUE(guitest::WaitFor([&] { return !canvas_->IsDragging(); }, "the drag to end"));
    EXPECT_FALSE(canvas_->HasCapture());
    canvas_->Show();
    // The simulated button is still down from the press. Its late release, handled in the drain
    // below, must not count as the end of a drag and move the rectangle again.
    sim_.MouseUp();
    guitest::DrainEvents();
    EXPECT_DOUBLE_EQ(rect->GetCenter().x, moved);
    // The left edge lies half the width of 30, that is 15, from the centre.
    EXPECT_NEAR(canvas_->GetSelectionDisplay().bounds.x, moved - 15, Tol());
    EXPECT_TRUE(canvas_->IsCrosshairShown());
}

TEST_F(ZandelboardViewTest, RotationHandleTurnsAContainerWithShiftInStepsOf15) {
    auto* container = new ZandelContainer;
    container->SetRotationPoint({50, 50});
    container->SetRotationAngle(30);
    Append(container);
    auto* rect = new ZandelRectangle;
    // Placed off the rotation point: a turn that was wrongly worked into the child's coordinates
    // would shift this centre, which the checks after the release look for.
    rect->SetCenter({50, 40});
    container->AddChild(rect);
    View()->BuildTree();
    Select(container);
    const CanvasSelection& shown = canvas_->GetSelectionDisplay();
    ASSERT_TRUE(shown.containerSelected);
    ASSERT_NE(shown.handles[kCanvasRotationHandle], nullptr);
    ASSERT_TRUE(SaveShot(canvas_, "designer_canvas_rotated_container.png"));

    // The far end of the rotation handle: 200 pixels from the centre at 30 degrees.
    const CanvasScratch scratch = Scratch();
    const ZandelPoint c = scratch.ToClient(50, 50);
    const double turn = 30 * 0.017453292519943295;
    const wxPoint centre(static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)));
    const wxPoint far(static_cast<int>(std::lround(c.x + 200 * std::cos(turn))),
                      static_cast<int>(std::lround(c.y + 200 * std::sin(turn))));
    ASSERT_TRUE(MoveTo(far, "the pointer on the rotation handle's far end"));
    EXPECT_EQ(canvas_->GetCursorKind(), CanvasCursor::kHand);
    sim_.MouseDown();
    ASSERT_TRUE(
        guitest::WaitFor([&] { return canvas_->GetDraggedHandle() == 9; }, "the rotation drag"));
    // Straight below the centre is 90 degrees, clockwise on the screen.
    ASSERT_TRUE(MoveTo(centre + wxPoint(0, 150), "the pointer below the centre"));
    // The preview shows 90 degrees while the container still has its 30, because without immediate
    // commit the angle is stored at the release.
    EXPECT_NEAR(canvas_->GetSelectionDisplay().rotationAngle, 90, 1e-9);
    EXPECT_DOUBLE_EQ(container->GetRotationAngle(), 30);
    ASSERT_TRUE(Release("the release of the turn"));
    EXPECT_NEAR(container->GetRotationAngle(), 90, 1e-9);
    EXPECT_TRUE(frame_->IsModified());
    // The turn changes no geometry.
    EXPECT_DOUBLE_EQ(rect->GetCenter().x, 50);
    EXPECT_DOUBLE_EQ(rect->GetCenter().y, 40);

    // With Shift, a pointer at about 100 degrees gives 90.
    const ZandelPoint c2 = Scratch().ToClient(50, 50);
    const wxPoint farNow(static_cast<int>(std::lround(c2.x)),
                         static_cast<int>(std::lround(c2.y + 200)));
    ASSERT_TRUE(MoveTo(farNow, "the pointer on the far end again"));
    sim_.MouseDown();
    ASSERT_TRUE(guitest::WaitFor([&] { return canvas_->IsDragging(); }, "the second turn"));
    sim_.KeyDown(WXK_SHIFT);
    const double a = 100 * 0.017453292519943295;
    ASSERT_TRUE(MoveTo(centre + wxPoint(static_cast<int>(std::lround(150 * std::cos(a))),
                                        static_cast<int>(std::lround(150 * std::sin(a)))),
                       "the pointer at about 100 degrees"));
    // The button goes up before Shift does, so Shift still holds when the release stores the
    // angle.
    ASSERT_TRUE(Release("the release of the second turn"));
    sim_.KeyUp(WXK_SHIFT);
    // The step is cut down, not rounded to the nearest: 100 is closer to 105, yet the expected
    // angle is 90.
    EXPECT_DOUBLE_EQ(container->GetRotationAngle(), 90);
}

// The handles are numbered row by row from the upper left: 0 to 2 along the top, 3 and 4 at the
// sides, 5 to 7 along the bottom, and 8 for moving. Opposite handles therefore share a cursor,
// such as 0 and 7.
TEST_F(ZandelboardViewTest, CursorTellsTheHandleUnderThePointerAndTheCrosshairOnlyOffThem) {
    AddAndSelect(new ZandelRectangle);
    const struct {
        int handle;
        CanvasCursor cursor;
    } cases[] = {
        {0, CanvasCursor::kSizeNWSE}, {1, CanvasCursor::kSizeNS},   {2, CanvasCursor::kSizeNESW},
        {3, CanvasCursor::kSizeWE},   {4, CanvasCursor::kSizeWE},   {5, CanvasCursor::kSizeNESW},
        {6, CanvasCursor::kSizeNS},   {7, CanvasCursor::kSizeNWSE}, {8, CanvasCursor::kSizing},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(
            MoveTo(HandlePoint(c.handle), "the pointer on handle " + std::to_string(c.handle)));
        EXPECT_EQ(canvas_->GetCursorKind(), c.cursor) << "handle " << c.handle;
        EXPECT_FALSE(canvas_->IsCrosshairShown()) << "handle " << c.handle;
    }
    ASSERT_TRUE(MoveTo(wxPoint(600, 500), "the pointer on no handle"));
    EXPECT_EQ(canvas_->GetCursorKind(), CanvasCursor::kArrow);
    EXPECT_TRUE(canvas_->IsCrosshairShown());

    // With the aspect lock only the corners and the move handle are left.
    SetOption(kDashMenuLockAspect, true);
    ASSERT_TRUE(MoveTo(HandlePoint(0) + wxPoint(2, 0), "the pointer near handle 0"));
    const CanvasSelection& shown = canvas_->GetSelectionDisplay();
    // An edge handle changes one dimension alone, which would break the locked proportions, so the
    // four edges lose their handles.
    for (int handle : {1, 3, 4, 6}) EXPECT_EQ(shown.handles[handle], nullptr) << handle;
    for (int handle : {0, 2, 5, 7, 8}) EXPECT_NE(shown.handles[handle], nullptr) << handle;
}

TEST_F(ZandelboardViewTest, DashesRepaintOnTheirTimerOnlyWhileSomethingDashedIsShown) {
    int paints = 0;
    // Counts the paints and passes them on: without Skip the event would end here and the canvas
    // would never draw itself.
    canvas_->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    // The root is selected after the tree is built: nothing to show, nothing to repaint.
    EXPECT_EQ(canvas_->GetSelectionDisplay().object, nullptr);
    EXPECT_FALSE(canvas_->IsAnimating());

    AddAndSelect(new ZandelRectangle);
    EXPECT_TRUE(canvas_->IsAnimating());
    // Lets the repaints caused by the selection run out, so those counted from here on come
    // without any new input.
    guitest::DrainEvents();
    const int before = paints;
    ASSERT_TRUE(guitest::WaitFor([&] { return paints >= before + 3; },
                                 "three repaints of the dashes without any input"));

    // Only the handles: still dashed.
    SetOption(kDashMenuHighlightSelected, false);
    EXPECT_TRUE(canvas_->IsAnimating());
    // With the outline and the handles both off nothing dashed is left, and the timer has to stop;
    // either of them alone keeps it running.
    SetOption(kDashMenuShowHandles, false);
    EXPECT_EQ(canvas_->GetSelectionDisplay().outline, nullptr);
    EXPECT_FALSE(canvas_->GetSelectionDisplay().HasHandles());
    EXPECT_FALSE(canvas_->IsAnimating());
    SetOption(kDashMenuHighlightSelected, true);
    EXPECT_TRUE(canvas_->IsAnimating());
}

TEST_F(ZandelboardViewTest, PaintShowsTheDocumentHandlesAndCrosshairOnTheScreen) {
    auto* rect = AddAndSelect(new ZandelRectangle);
    rect->GetBrush().SetColor({200, 0, 0, 255});
    // The brush was changed directly on the object, which therefore has to be marked for
    // redrawing.
    rect->SetDirty(true);
    const wxPoint handle = HandlePoint(4);
    // The cross-hair far from the rectangle, over the grey background.
    const wxPoint pointer(700, 600);
    ASSERT_TRUE(MoveTo(pointer, "the pointer on the background"));
    ASSERT_TRUE(SaveShot(canvas_, "designer_canvas_selection.png"));
    const wxImage shot = CaptureCanvas();
    ASSERT_TRUE(shot.IsOk());

    const ZandelPoint inside = Scratch().ToClient(25, 15);
    const int ix = static_cast<int>(inside.x);
    const int iy = static_cast<int>(inside.y);
    // The fill is red 200, checked with loose bounds that still tell it from the grey background,
    // whose channels are all 128.
    EXPECT_GT(shot.GetRed(ix, iy), 150) << "the rectangle's fill";
    EXPECT_LT(shot.GetGreen(ix, iy), 60);
    // Handles are filled opaque white.
    EXPECT_EQ(shot.GetRed(handle.x, handle.y), 255);
    EXPECT_EQ(shot.GetGreen(handle.x, handle.y), 255);
    // The cross-hair's lines: (224, 224, 224) by difference with the grey 128 below.
    const wxPoint onLine(pointer.x, pointer.y - 40);
    // 224 - 128 = 96 on the line, while three pixels beside it the plain 128 shows that the line
    // is thin.
    EXPECT_EQ(shot.GetRed(onLine.x, onLine.y), 96);
    EXPECT_EQ(shot.GetRed(onLine.x + 3, onLine.y), 128);
    EXPECT_EQ(shot.GetGreen(pointer.x + 40, pointer.y), 96);
}

// Moving the pointer or the preview repaints only what changed: nothing of the old picture may
// stay behind.
TEST_F(ZandelboardViewTest, PartialRepaintsLeaveNoStaleCrosshairOrHandle) {
    AddAndSelect(new ZandelRectangle);
    int paints = 0;
    canvas_->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    // The count is taken on entry, so just a paint that happens after the call satisfies the wait.
    // The drain then handles what is still queued before the screen is read.
    auto settle = [&](const std::string& what) {
        const int before = paints;
        const bool painted = guitest::WaitFor([&] { return paints > before; }, what);
        guitest::DrainEvents();
        return painted;
    };
    const wxPoint first(700, 600);
    const wxPoint second(760, 640);
    ASSERT_TRUE(MoveTo(first, "the pointer at the first place"));
    ASSERT_TRUE(settle("the cross-hair at the first place"));
    ASSERT_TRUE(MoveTo(second, "the pointer at the second place"));
    ASSERT_TRUE(settle("the cross-hair at the second place"));
    wxImage shot = ReadCanvasScreen();
    ASSERT_TRUE(shot.IsOk());
    // 40 pixels from the old pointer place along each arm: back at the background's 128, where a
    // line not repainted would still read 96.
    EXPECT_EQ(shot.GetRed(first.x, first.y - 40), 128) << "the old vertical line";
    EXPECT_EQ(shot.GetRed(first.x - 40, first.y), 128) << "the old horizontal line";
    EXPECT_EQ(shot.GetRed(second.x, second.y - 40), 96);
    EXPECT_EQ(shot.GetRed(second.x - 40, second.y), 96);

    const wxPoint handle = HandlePoint(4);
    ASSERT_TRUE(PressHandle(4));
    // The right edge follows the pointer, so its handle should now stand 80 pixels further right
    // and leave its old place bare.
    ASSERT_TRUE(MoveTo(handle + wxPoint(80, 0), "the preview 80 pixels wider"));
    ASSERT_TRUE(settle("the preview painted"));
    shot = ReadCanvasScreen();
    // The handle is opaque white, so a stale one would read 255 here and not the grey of the
    // background.
    EXPECT_EQ(shot.GetRed(handle.x, handle.y), 128) << "the handle's old place";
    EXPECT_EQ(shot.GetGreen(handle.x + 80, handle.y), 255) << "the handle's new place";
    ASSERT_TRUE(Escape("Esc ending the drag"));
}

}  // namespace

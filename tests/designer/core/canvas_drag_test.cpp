/*
 * Drives canvas drags the way a pointer would and checks what they do to the selection preview and
 * to the document. Most tests build a bench, add a shape, select it, press a handle, then move,
 * release or escape, and compare boxes or angles. Pointer deltas are in client pixels while
 * expected boxes are in units, so a delta of 20 pixels shows up as 5 units. Tables of cases get a
 * fresh bench for each row, so no geometry or drag state carries over. Options are set before the
 * selection is built, because building it reads them, except where a test changes the lock on
 * purpose.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/designer/core/canvas_fixture.h"
#include "designer/core/canvas_drag.h"
#include "tests/vector/core/vector_document_fixture.h"

using canvastest::Box;
using canvastest::CanvasBench;

namespace {

// Compares edge by edge with a tolerance, since the boxes come out of divisions and matrix
// products. The non-fatal checks let one failure report all the edges that are off, each labelled
// with the case.
void ExpectBox(const Box& expected, const Box& actual, const std::string& what) {
    EXPECT_NEAR(expected.left, actual.left, 1e-6) << what;
    EXPECT_NEAR(expected.top, actual.top, 1e-6) << what;
    EXPECT_NEAR(expected.right, actual.right, 1e-6) << what;
    EXPECT_NEAR(expected.bottom, actual.bottom, 1e-6) << what;
}

}  // namespace

// The default rectangle spans 10..40 x 5..25; on the 400-pixel canvas 4 pixels make a unit.
TEST(CanvasDragTest, ResizesAndMovesTheDefaultRectangle) {
    // The deltas count from the press point. Dragging the left edge by 200 pixels asks for 50
    // units, which would put it at 60, but it stops at 40 - 2.5 = 37.5. For the top-right corner,
    // (4, -24) pixels are (1, -6) units; the larger of 1 and 6 wins, so right becomes 46 and top
    // -1.
    struct Case {
        const char* what;
        bool aspectLock;
        int handle;
        int dx;
        int dy;
        Box expected;
    } cases[] = {
        // A left edge dragged past the right one stops 10 pixels short of it.
        {"left edge past the right", false, 3, 200, 0, {37.5, 5, 40, 25}},
        {"right edge past the left", false, 4, -200, 0, {10, 5, 12.5, 25}},
        {"top edge up", false, 1, 0, -20, {10, 0, 40, 25}},
        {"bottom edge down", false, 6, 0, 40, {10, 5, 40, 35}},
        {"bottom past the top", false, 6, 0, -300, {10, 5, 40, 7.5}},
        {"free corner", false, 7, 40, 20, {10, 5, 50, 30}},
        // With the lock both deltas of a corner equal the larger one.
        {"bottom-right, x larger", true, 7, 40, 20, {10, 5, 50, 35}},
        {"bottom-right, y larger", true, 7, -8, 20, {10, 5, 45, 30}},
        {"top-left", true, 0, -8, -40, {8, 3, 40, 25}},
        // The mixed corners keep opposite signs: top-right by max(ux, -uy).
        {"top-right, x wins", true, 2, 20, -8, {10, 0, 45, 25}},
        {"top-right, y wins", true, 2, 4, -24, {10, -1, 46, 25}},
        // Bottom-left by max(uy, -ux).
        {"bottom-left, y wins", true, 5, -4, 20, {5, 5, 40, 30}},
        {"bottom-left, x wins", true, 5, -24, 8, {4, 5, 40, 31}},
        {"move", false, 8, 20, -8, {15, 3, 45, 23}},
        {"move with the lock", true, 8, 20, -8, {15, 3, 45, 23}},
    };
    for (const Case& c : cases) {
        CanvasBench bench;
        bench.options.aspectLock = c.aspectLock;
        auto* rect = bench.Add(new ZandelRectangle);
        bench.Select(rect);
        ASSERT_TRUE(bench.Press(c.handle)) << c.what;
        bench.MoveTo(c.dx, c.dy);
        // The preview shows the result, the document is still as it was.
        ExpectBox(c.expected, canvastest::BoundsBox(bench.selection.bounds), c.what);
        // The rectangle itself is read here, not the selection, so a preview that wrote through to
        // the shape would fail.
        ExpectBox({10, 5, 40, 25}, canvastest::RectangleBox(*rect), c.what);
        bench.Release(c.dx, c.dy);
        ExpectBox(c.expected, canvastest::RectangleBox(*rect), c.what);
        EXPECT_FALSE(bench.drag.IsDragging());
    }
}

// The lock turned on after the press of a single edge: the neighbouring edge follows.
TEST(CanvasDragTest, LockedSingleEdgeMovesItsNeighbourToo) {
    // Handle 4 dragged by 20 pixels moves the right edge 5 units to 45, and the bottom edge takes
    // the same 5 units to 30. For handle 6, -20 pixels bring the bottom to 20 and the right edge
    // to 35.
    struct Case {
        int handle;
        int dx, dy;
        Box expected;
    } cases[] = {
        {3, 20, 0, {15, 10, 40, 25}},
        {1, 0, 20, {15, 10, 40, 25}},
        {4, 20, 0, {10, 5, 45, 30}},
        {6, 0, -20, {10, 5, 35, 20}},
    };
    for (const Case& c : cases) {
        CanvasBench bench;
        bench.options.aspectLock = false;
        auto* rect = bench.Add(new ZandelRectangle);
        bench.Select(rect);
        ASSERT_TRUE(bench.Press(c.handle));
        // The selection was built with the lock off. The commit is handed the options again, so
        // the change takes effect in the middle of the drag.
        bench.options.aspectLock = true;
        // There is no motion before the release, so the commit alone has to work out the whole
        // delta.
        bench.Release(c.dx, c.dy);
        ExpectBox(c.expected, canvastest::RectangleBox(*rect), std::to_string(c.handle));
    }
}

TEST(CanvasDragTest, ConstrainAspectDeltaEqualsTheDeltas) {
    // Corners 0 and 7 give both axes the larger signed delta, so (-2, -5) becomes (-2, -2).
    // Corners 2 and 5 keep opposite signs: (3, 1) on handle 2 compares 3 with -1 and yields (3,
    // -3). Edges 3 and 4 copy ux to uy, edges 1 and 6 copy uy to ux, and handles 8 and 9 leave
    // both as they are.
    struct Case {
        int handle;
        double ux, uy;
        double expectedX, expectedY;
    } cases[] = {
        {7, 3, 1, 3, 3},   {7, -2, 1, 1, 1},   {0, -2, -5, -2, -2}, {0, 4, 1, 4, 4},
        {2, 3, -5, 5, -5}, {2, 3, 1, 3, -3},   {5, -3, 1, -3, 3},   {5, 1, 6, -6, 6},
        {3, 4, -9, 4, 4},  {4, -1, 7, -1, -1}, {1, 8, -2, -2, -2},  {6, 8, 3, 3, 3},
        {8, 5, -2, 5, -2}, {9, 5, -2, 5, -2},
    };
    for (const Case& c : cases) {
        double ux = c.ux;
        double uy = c.uy;
        ConstrainAspectDelta(HandleFlags(c.handle), &ux, &uy);
        // Exact comparison is fine here: the inputs are small whole numbers that are only
        // compared, copied or negated.
        EXPECT_EQ(c.expectedX, ux) << "handle " << c.handle;
        EXPECT_EQ(c.expectedY, uy) << "handle " << c.handle;
    }
}

// A shape inside a transformed container is committed where the preview showed it, in canvas
// units, for every kind of drag; converting only the translation would leave the first case at
// 15..60 on the canvas instead of 20..65.
TEST(CanvasDragTest, CommitInsideAContainerMatchesThePreview) {
    // With offset (10, 4) and scale (0.5, 2) the rectangle starts at 15..30 x 14..54 on the
    // canvas. The locked corner drag of (40, 8) pixels is (10, 2) units, so both axes grow by 10
    // and end at 40 and 64. The lock therefore equalises canvas units, not the container's own
    // units.
    struct Case {
        const char* what;
        double offsetX, offsetY, scaleX, scaleY;
        bool aspectLock;
        bool selectContainer;
        int handle;
        int dx, dy;
        Box expected;  // canvas units
    } cases[] = {
        {"right edge, offset", 10, 0, 1, 1, false, false, 4, 60, 0, {20, 5, 65, 25}},
        {"left edge, offset", 10, 0, 1, 1, false, false, 3, 20, 0, {25, 5, 50, 25}},
        {"corner, offset and scale", 10, 4, 0.5, 2, true, false, 7, 40, 8, {15, 14, 40, 64}},
        {"move, offset and scale", 10, 4, 0.5, 2, false, false, 8, 20, -8, {20, 12, 35, 52}},
        {"top edge, scale", 0, 0, 2, 0.5, false, false, 1, 0, -8, {20, 0.5, 80, 12.5}},
        // A selected container scales its offset by the factors.
        {"container right edge", 10, 0, 1, 1, false, true, 4, 60, 0, {20, 5, 65, 25}},
        {"container corner", 10, 4, 0.5, 2, true, true, 7, 40, 8, {15, 14, 40, 64}},
    };
    for (const Case& c : cases) {
        CanvasBench bench;
        bench.options.aspectLock = c.aspectLock;
        ZandelContainer* container = bench.AddContainer(c.offsetX, c.offsetY, c.scaleX, c.scaleY);
        auto* rect = bench.Add(new ZandelRectangle, container);
        // The cast gives both branches of the conditional one common pointer type.
        bench.Select(c.selectContainer ? static_cast<ZandelObject*>(container) : rect);
        ASSERT_TRUE(bench.Press(c.handle)) << c.what;
        bench.MoveTo(c.dx, c.dy);
        ExpectBox(c.expected, canvastest::BoundsBox(bench.selection.bounds), c.what);
        bench.Release(c.dx, c.dy);
        ExpectBox(c.expected, canvastest::RectangleCanvasBox(*rect), c.what);
        // The release rebuilt the selection from the document, so this checks that the bounds
        // drawn after the commit do not jump away from the preview.
        ExpectBox(c.expected, canvastest::BoundsBox(bench.selection.bounds), c.what);
    }
}

// Checks the numbers stored in the shape rather than where it appears: 60 pixels are 15 units, so
// the right edge goes from 40 to 55 in the container's coordinates, without the offset of 10.
TEST(CanvasDragTest, WrittenCoordinatesInsideAnOffsetContainer) {
    CanvasBench bench;
    bench.options.aspectLock = false;
    auto* rect = bench.Add(new ZandelRectangle, bench.AddContainer(10, 0));
    bench.Select(rect);
    ASSERT_TRUE(bench.Press(4));
    bench.Release(60, 0);
    ExpectBox({10, 5, 55, 25}, canvastest::RectangleBox(*rect), "stored");
    EXPECT_NEAR(45, rect->GetWidth(), 1e-9);
}

TEST(CanvasDragTest, RotationFollowsThePointerAndShiftSnapsDown) {
    // Angles grow clockwise from the positive x axis because client y points down: (280, 260) lies
    // 80 right and 60 below the centre, giving 36.87 degrees. Results stay in 0..360, so (298,
    // 183) gives 350.16 and not -9.84. The snapped values are multiples of 15.
    struct Case {
        int x, y;  // client pixels; the rotation centre is at (200, 200)
        bool shift;
        double expected;
    } cases[] = {
        {280, 260, false, 36.869897645844},
        {280, 260, true, 30},
        {298, 183, false, 350.158617},
        {298, 183, true, 345},
        {200, 300, false, 90},
        {200, 300, true, 90},
        {100, 199, true, 180},
        {200, 100, true, 270},
    };
    for (const Case& c : cases) {
        CanvasBench bench;
        ZandelContainer* container = bench.AddContainer(0, 0);
        bench.Add(new ZandelRectangle, container);
        bench.Select(container);
        ASSERT_TRUE(bench.Press(kCanvasRotationHandle));
        // Subtracting the press point turns the table's absolute pointer position into the delta
        // the bench expects.
        bench.MoveTo(c.x - bench.PressX(), c.y - bench.PressY(), c.shift);
        EXPECT_NEAR(c.expected, bench.selection.rotationAngle, 1e-3) << c.x << ", " << c.y;
        // Until the release only the selection carries the new angle.
        EXPECT_EQ(0.0, container->GetRotationAngle());
        bench.Release(c.x - bench.PressX(), c.y - bench.PressY(), c.shift);
        EXPECT_NEAR(c.expected, container->GetRotationAngle(), 1e-3) << c.x << ", " << c.y;
        // Rotation leaves the geometry alone.
        EXPECT_EQ(0.0, container->GetOffsetX());
        EXPECT_EQ(1.0, container->GetScaleX());
    }
}

TEST(CanvasDragTest, ImmediateCommitChangesTheDocumentOnEveryMotion) {
    CanvasBench bench;
    bench.options.aspectLock = false;
    bench.options.immediateCommit = true;
    auto* rect = bench.Add(new ZandelRectangle);
    bench.Select(rect);
    ASSERT_TRUE(bench.Press(4));
    bench.MoveTo(20, 0);
    EXPECT_NEAR(45, canvastest::RectangleBox(*rect).right, 1e-6);
    // Deltas still count from the press, so 40 pixels mean 10 units in total. The 5 units already
    // committed must not be added again, which would give 55.
    bench.MoveTo(40, 0);
    EXPECT_NEAR(50, canvastest::RectangleBox(*rect).right, 1e-6);
    bench.Release(40, 0);
    // The release at the last motion's point adds at most the pixel the handle centre was
    // truncated to.
    EXPECT_NEAR(50, canvastest::RectangleBox(*rect).right, 0.25);
    EXPECT_NEAR(10, canvastest::RectangleBox(*rect).left, 1e-6);
}

// Esc with immediate commit undoes every committed step, also where a turned container makes
// the step's matrix shear; without immediate commit the document never changed.
TEST(CanvasDragTest, EscapeRestoresTheDocument) {
    struct Case {
        const char* what;
        bool immediate;
        double containerAngle;
        double scaleX;
        bool selectContainer;
        int handle;
    } cases[] = {
        {"rectangle", true, 0, 1, false, 7},
        {"rectangle in a scaled container", true, 0, 0.5, false, 4},
        {"rectangle in a turned container", true, 30, 1, false, 4},
        {"scaled container", true, 0, 0.5, true, 7},
        {"turned container resized", true, 30, 1, true, 6},
        {"container turned", true, 10, 1, true, kCanvasRotationHandle},
        {"preview only", false, 0, 1, false, 7},
        {"preview of a turn", false, 10, 1, true, kCanvasRotationHandle},
    };
    for (const Case& c : cases) {
        CanvasBench bench;
        bench.options.aspectLock = false;
        bench.options.immediateCommit = c.immediate;
        ZandelContainer* container = bench.AddContainer(4, 2, c.scaleX, 1);
        container->SetRotationAngle(c.containerAngle);
        auto* rect = bench.Add(new ZandelRectangle, container);
        bench.Select(c.selectContainer ? static_cast<ZandelObject*>(container) : rect);
        const std::string before = vectortest::DocumentText(&bench.Root());
        ASSERT_TRUE(bench.Press(c.handle)) << c.what;
        // Two motions in different directions make immediate mode commit more than once, so
        // undoing only the last step would not bring the old text back.
        bench.MoveTo(24, 36, true);
        bench.MoveTo(-30, 12, true);
        const std::string during = vectortest::DocumentText(&bench.Root());
        EXPECT_EQ(c.immediate, during != before) << c.what;
        // Cancelling reports true just when there were committed steps to take back; a preview
        // alone gives false.
        EXPECT_EQ(c.immediate, bench.Escape()) << c.what;
        EXPECT_EQ(before, vectortest::DocumentText(&bench.Root())) << c.what;
        EXPECT_NEAR(c.containerAngle, container->GetRotationAngle(), 1e-9) << c.what;
        EXPECT_FALSE(bench.drag.IsDragging());
    }
}

TEST(CanvasDragTest, NothingHappensWithoutADrag) {
    CanvasBench bench;
    auto* rect = bench.Add(new ZandelRectangle);
    bench.Select(rect);
    EXPECT_FALSE(bench.drag.CommitDrag(300, 300, false, bench.options, bench.Scratch()));
    EXPECT_FALSE(bench.drag.CancelDrag());
    // Handle 12 must not start a drag, even with an object selected.
    bench.drag.Begin(bench.selection, 12, 0, 0, bench.Scratch());
    EXPECT_FALSE(bench.drag.IsDragging());
    Box box = canvastest::RectangleBox(*rect);
    EXPECT_EQ(10, box.left);
    EXPECT_EQ(40, box.right);
}

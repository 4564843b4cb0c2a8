/*
 * Checks what the canvas shows for a selected object (its outline, bounds, handles and rotation
 * centre) and which handle a pixel hits. Most tests put objects into a CanvasBench, set its
 * options, call Select and then read the selection it rebuilt. Options have to be set before
 * Select, which is where they take effect. Shapes and bounds are in canvas units, 0 to 100 across
 * the canvas, while hit tests take pixels, 4 to the unit on the bench. The last two tests build
 * the selection directly, because they need a scratch with another mapping or with no usable area.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/designer/core/canvas_fixture.h"
#include "designer/core/canvas_selection.h"
#include "vector/core/vector_choice.h"
#include "vector/core/vector_line.h"
#include "vector/core/vector_tick_marks.h"

using canvastest::Box;
using canvastest::CanvasBench;
using canvastest::PathBox;

namespace {

// Collects the numbers of the handles that have a path; an absent handle is a null entry. A set
// makes a failed comparison list the handles themselves.
std::set<int> PresentHandles(const CanvasSelection& selection) {
    std::set<int> present;
    for (int i = 0; i < kCanvasHandleCount; ++i) {
        if (selection.handles[i] != nullptr) present.insert(i);
    }
    return present;
}

// A path from (10, 50) to (90, 50): it has a length but a height of zero, which gives an outline
// without a box to hang handles on.
ZandelPath* HorizontalSegment() {
    auto* path = new ZandelPath;
    ZandelPathItemList items;
    ZandelPathStruct move;
    move.type = kPathMoveTo;
    AppendPointToList(move.points, {10, 50});
    ZandelPathStruct line;
    line.type = kPathLineTo;
    AppendPointToList(line.points, {90, 50});
    AppendPathItem(items, move);
    AppendPathItem(items, line);
    path->SetPathItems(items);
    return path;
}

// Tests the filled area of the path at a point in canvas units, the units the path is stored in.
bool Contains(const CanvasScratch& scratch, const cairo_path_t* path, double x, double y) {
    // The scratch context is shared and cairo appends to its current path, so whatever is left
    // there would count as part of the shape. It is cleared again afterwards for the next user.
    cairo_new_path(scratch.cr());
    cairo_append_path(scratch.cr(), path);
    const bool inside = cairo_in_fill(scratch.cr(), x, y);
    cairo_new_path(scratch.cr());
    return inside;
}

}  // namespace

// 7 pixels make 1.75 canvas units; the default rectangle's bounds are 10, 5, 30 x 20.
TEST(CanvasSelectionTest, HandleBoxesOfTheDefaultRectangle) {
    CanvasBench bench;
    bench.options.aspectLock = false;
    auto* rect = bench.Add(new ZandelRectangle);
    bench.Select(rect);
    EXPECT_EQ(rect, bench.selection.object);
    const Box bounds = canvastest::BoundsBox(bench.selection.bounds);
    EXPECT_NEAR(10, bounds.left, 1e-9);
    EXPECT_NEAR(5, bounds.top, 1e-9);
    EXPECT_NEAR(40, bounds.right, 1e-9);
    EXPECT_NEAR(25, bounds.bottom, 1e-9);
    struct Case {
        int handle;
        double x, y;
    } boxes[] = {
        {0, 6.5, 1.5},      {1, 24.125, 1.5}, {2, 41.75, 1.5},    {3, 6.5, 14.125},
        {4, 41.75, 14.125}, {5, 6.5, 26.75},  {6, 24.125, 26.75}, {7, 41.75, 26.75},
    };
    for (const Case& c : boxes) {
        const Box box = PathBox(bench.selection.handles[c.handle].get(), bench.Scratch());
        EXPECT_NEAR(c.x, box.left, 1e-9) << c.handle;
        EXPECT_NEAR(c.y, box.top, 1e-9) << c.handle;
        EXPECT_NEAR(1.75, box.right - box.left, 1e-9) << c.handle;
        EXPECT_NEAR(1.75, box.bottom - box.top, 1e-9) << c.handle;
    }
    // The move handle: a circle at (13.5, 8.5) + half a box, its cross one box beyond it.
    const Box move = PathBox(bench.selection.handles[kCanvasMoveHandle].get(), bench.Scratch());
    // The circle's centre is (14.375, 9.375) and the cross reaches 1.75 from it both ways: 14.375
    // - 1.75 = 12.625 and 14.375 + 1.75 = 16.125.
    EXPECT_NEAR(12.625, move.left, 1e-9);
    EXPECT_NEAR(7.625, move.top, 1e-9);
    EXPECT_NEAR(16.125, move.right, 1e-9);
    EXPECT_NEAR(11.125, move.bottom, 1e-9);
    EXPECT_EQ(nullptr, bench.selection.handles[kCanvasRotationHandle]);
}

// Handles 0 to 7 are the boxes, 8 moves and 9 rotates. The aspect lock removes the boxes in the
// middle of the sides (1, 3, 4 and 6) and leaves the corners.
TEST(CanvasSelectionTest, WhichHandlesExist) {
    enum Kind { kRect, kContainer, kLayer, kStateItem };
    struct Case {
        const char* what;
        Kind kind;
        bool aspectLock;
        std::set<int> expected;
    } cases[] = {
        {"rectangle", kRect, false, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"rectangle, locked", kRect, true, {0, 2, 5, 7, 8}},
        {"container", kContainer, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"container, locked", kContainer, true, {0, 2, 5, 7, 8, 9}},
        {"layer, locked", kLayer, true, {0, 2, 5, 7, 8, 9}},
        // A State Item has no rotation handle of its own.
        {"state item, locked", kStateItem, true, {0, 2, 5, 7, 8}},
    };
    for (const Case& c : cases) {
        CanvasBench bench;
        bench.options.aspectLock = c.aspectLock;
        ZandelObject* selected = nullptr;
        switch (c.kind) {
            case kRect: selected = bench.Add(new ZandelRectangle); break;
            case kContainer:
                selected = bench.AddContainer(0, 0);
                // The container gets a shape because its box comes from its children; without one
                // there would be no handles to count.
                bench.Add(new ZandelRectangle, selected);
                break;
            case kLayer:
                selected = bench.Foreground();
                bench.Add(new ZandelRectangle);
                break;
            case kStateItem: {
                auto* tracker = bench.Add(new ZandelStateTracker);
                auto* item = bench.Add(new ZandelStateItem, tracker);
                // Makes the item the tracker's current state before the selection is built.
                tracker->SetCurrentState(item->GetStateId());
                bench.Add(new ZandelRectangle, item);
                selected = item;
                break;
            }
        }
        bench.Select(selected);
        EXPECT_EQ(c.expected, PresentHandles(bench.selection)) << c.what;
        // A State Item holds children as well, yet it does not count as a selected container.
        EXPECT_EQ(c.kind == kContainer || c.kind == kLayer, bench.selection.containerSelected)
            << c.what;
    }
}

TEST(CanvasSelectionTest, HitTestTakesFilledAreasInHandleOrder) {
    CanvasBench bench;
    bench.options.aspectLock = false;
    ZandelContainer* container = bench.AddContainer(0, 0);
    bench.Add(new ZandelRectangle, container);
    bench.Select(container);
    // Pixels divided by 4 give canvas units: (29, 9) is (7.25, 2.25), inside box 0, which spans
    // 6.5 to 8.25 and 1.5 to 3.25. (51, 37) is (12.75, 9.25), on the arm of the cross but left of
    // the circle, which begins at 13.5. (200, 200) is the rotation centre and (399, 200) the far
    // end of its handle; (300, 200) lies on the line between them.
    struct Case {
        int x, y;
        int expected;
    } cases[] = {
        {29, 9, 0},
        {99, 9, 1},
        {170, 60, 4},
        {57, 37, 8},
        // The move handle's cross and the rotation handle's line are not hit.
        {51, 37, -1},
        {300, 200, -1},
        {200, 200, 9},
        {399, 200, 9},
        {100, 60, -1},
        {20, 20, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, HitTestHandle(bench.selection, bench.Scratch(), c.x, c.y))
            << c.x << ", " << c.y;
    }
}

TEST(CanvasSelectionTest, OverlappingHandlesAnswerTheLowerNumber) {
    CanvasBench bench;
    bench.options.aspectLock = false;
    // An object one box in size: box 7 covers the move handle's circle.
    auto* tiny = bench.Add(new ZandelRectangle);
    // The bounds are 49.125 to 50.875. Box 7 starts at 50.875 + 1.75 = 52.625, so its centre is
    // 53.5, and the circle's centre is 49.125 + 3.5 + 0.875 = 53.5 as well.
    tiny->SetCenter({50, 50});
    tiny->SetWidth(1.75);
    tiny->SetHeight(1.75);
    bench.Select(tiny);
    int x = 0;
    int y = 0;
    ASSERT_TRUE(HandleCentre(bench.selection, kCanvasMoveHandle, bench.Scratch(), &x, &y));
    const ZandelPoint p = bench.Scratch().ToCanvas(x, y);
    // Makes sure that the pixel does lie in the move handle, so that the answer 7 comes from the
    // order of the handles and not from a miss.
    ASSERT_TRUE(
        Contains(bench.Scratch(), bench.selection.handles[kCanvasMoveHandle].get(), p.x, p.y));
    EXPECT_EQ(7, HitTestHandle(bench.selection, bench.Scratch(), x, y));

    // A rotation centre on the move handle: the move handle wins.
    CanvasBench other;
    ZandelContainer* container = other.AddContainer(0, 0);
    other.Add(new ZandelRectangle, container);
    // Exactly the centre of the move handle's circle for the default rectangle; pixel (57, 37) is
    // the nearest to the upper left of it.
    container->SetRotationPoint({14.375, 9.375});
    other.Select(container);
    EXPECT_EQ(8, HitTestHandle(other.selection, other.Scratch(), 57, 37));
}

TEST(CanvasSelectionTest, MoveHandleStaysOnTheCanvas) {
    // Objects at or beyond an edge of the canvas, where the usual place for the handle would be
    // off it. The first one starts at x = 97, which would put the circle's centre at 97 + 3.5 +
    // 0.875 = 101.375.
    struct Case {
        double centreX, centreY, width, height;
    } cases[] = {
        {98.5, 50, 3, 10}, {50, 98.5, 10, 3}, {99.9, 99.9, 0.2, 0.2},
        {-10, 50, 20, 10}, {50, -10, 10, 20}, {-5, -5, 4, 4},
    };
    for (const Case& c : cases) {
        CanvasBench bench;
        auto* rect = bench.Add(new ZandelRectangle);
        rect->SetCenter({c.centreX, c.centreY});
        rect->SetWidth(c.width);
        rect->SetHeight(c.height);
        bench.Select(rect);
        const Box move = PathBox(bench.selection.handles[kCanvasMoveHandle].get(), bench.Scratch());
        EXPECT_GE(move.left, 0) << c.centreX << ", " << c.centreY;
        EXPECT_GE(move.top, 0) << c.centreX << ", " << c.centreY;
        // The limit itself is excluded on this side: 100 units is pixel 400, and the last pixel of
        // the canvas is 399.
        EXPECT_LT(move.right, 100) << c.centreX << ", " << c.centreY;
        EXPECT_LT(move.bottom, 100) << c.centreX << ", " << c.centreY;
    }
}

TEST(CanvasSelectionTest, SelectionsWithoutHandles) {
    enum Kind { kNothing, kRoot, kHorizontalPath, kEmptyCondition, kHiddenShape };
    struct Case {
        const char* what;
        Kind kind;
        bool outline;
    } cases[] = {
        {"nothing", kNothing, false},
        {"root", kRoot, false},
        // The segment is outlined, but its box has no height.
        {"horizontal segment", kHorizontalPath, true},
        {"condition without children", kEmptyCondition, false},
        {"container of a hidden shape", kHiddenShape, false},
    };
    for (const Case& c : cases) {
        CanvasBench bench;
        ZandelObject* selected = nullptr;
        switch (c.kind) {
            case kNothing: break;
            case kRoot: selected = &bench.Root(); break;
            case kHorizontalPath: selected = bench.Add(HorizontalSegment()); break;
            case kEmptyCondition: selected = bench.Add(new ZandelCondition); break;
            case kHiddenShape: {
                selected = bench.AddContainer(0, 0);
                // The container has a child, but one that is not visible, and it adds nothing to
                // the container's box.
                bench.Add(new ZandelRectangle, selected)->SetVisible(false);
                break;
            }
        }
        bench.Select(selected);
        EXPECT_TRUE(PresentHandles(bench.selection).empty()) << c.what;
        EXPECT_EQ(c.outline, bench.selection.outline != nullptr) << c.what;
        EXPECT_EQ(c.outline, bench.selection.IsAnimated()) << c.what;
        // In the middle of the canvas, where a container with the default rotation centre would
        // answer 9.
        EXPECT_EQ(-1, HitTestHandle(bench.selection, bench.Scratch(), 200, 200)) << c.what;
    }
}

TEST(CanvasSelectionTest, TickMarkTemplateSelectsItsScale) {
    CanvasBench bench;
    auto* ticks = bench.Add(new ZandelTickMarks);
    auto* line = bench.Add(new ZandelLine, ticks);
    bench.Select(line);
    // The line is a child of the tick marks and serves as their template, so the selection moves
    // up to the parent.
    EXPECT_EQ(ticks, bench.selection.object);
    // The reference is the path the tick marks make themselves, held by a CanvasPath like the
    // outline it is compared with.
    CanvasPath own(ticks->CreatePath(bench.Scratch().Context()));
    ASSERT_NE(nullptr, own);
    const Box expected = PathBox(own.get(), bench.Scratch());
    const Box shown = PathBox(bench.selection.outline.get(), bench.Scratch());
    EXPECT_NEAR(expected.left, shown.left, 1e-6);
    EXPECT_NEAR(expected.top, shown.top, 1e-6);
    EXPECT_NEAR(expected.right, shown.right, 1e-6);
    EXPECT_NEAR(expected.bottom, shown.bottom, 1e-6);
    // The circular scale of 270 degrees about (40, 40) reaches well past the line's length.
    EXPECT_GT(expected.right - expected.left, 30);
}

TEST(CanvasSelectionTest, ContainersAreOutlinedByTheirBoxUnlessChildrenAreAsked) {
    for (bool children : {false, true}) {
        CanvasBench bench;
        bench.options.children = children;
        ZandelContainer* container = bench.AddContainer(0, 0);
        // With a width of 30 the rectangles span 0 to 30 and 50 to 80, so x = 40 falls in the gap
        // between them.
        bench.Add(new ZandelRectangle, container)->SetCenter({15, 45});
        bench.Add(new ZandelRectangle, container)->SetCenter({65, 45});
        bench.Select(container);
        const Box bounds = canvastest::BoundsBox(bench.selection.bounds);
        EXPECT_NEAR(0, bounds.left, 1e-9);
        EXPECT_NEAR(80, bounds.right, 1e-9);
        ASSERT_NE(nullptr, bench.selection.outline);
        // Between the two rectangles: inside the box, outside both outlines.
        EXPECT_EQ(!children, Contains(bench.Scratch(), bench.selection.outline.get(), 40, 45));
        EXPECT_TRUE(Contains(bench.Scratch(), bench.selection.outline.get(), 15, 45));
    }
}

TEST(CanvasSelectionTest, OutlineIsInCanvasUnits) {
    CanvasBench bench;
    ZandelContainer* container = bench.AddContainer(10, 4, 0.5, 2);
    container->SetRotationPoint({20, 30});
    auto* rect = bench.Add(new ZandelRectangle, container);
    bench.Select(rect);
    const Box bounds = canvastest::BoundsBox(bench.selection.bounds);
    // The offset plus the scaled coordinate: 10 + 0.5 * 10 = 15 and 10 + 0.5 * 40 = 30 across, 4 +
    // 2 * 5 = 14 and 4 + 2 * 25 = 54 down. The rotation point has no part in it while the angle is
    // zero.
    EXPECT_NEAR(15, bounds.left, 1e-6);
    EXPECT_NEAR(14, bounds.top, 1e-6);
    EXPECT_NEAR(30, bounds.right, 1e-6);
    EXPECT_NEAR(54, bounds.bottom, 1e-6);
    EXPECT_FALSE(bench.selection.containerSelected);

    // A nested container's rotation centre is shown where its parent puts it.
    ZandelContainer* inner = bench.Add(new ZandelContainer, container);
    inner->SetRotationPoint({20, 10});
    inner->SetRotationAngle(25);
    bench.Add(new ZandelRectangle, inner);
    bench.Select(inner);
    EXPECT_TRUE(bench.selection.containerSelected);
    EXPECT_EQ(25, bench.selection.rotationAngle);
    // The inner point (20, 10) goes through the outer container: 10 + 0.5 * 20 = 20 and 4 + 2 * 10
    // = 24.
    EXPECT_NEAR(20, bench.selection.rotationCentre.x, 1e-9);
    EXPECT_NEAR(24, bench.selection.rotationCentre.y, 1e-9);
}

TEST(CanvasSelectionTest, OptionsHideOutlineOrHandles) {
    struct Case {
        bool highlight;
        bool handles;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const Case& c : cases) {
        CanvasBench bench;
        bench.options.highlight = c.highlight;
        bench.options.handles = c.handles;
        bench.Select(bench.Add(new ZandelRectangle));
        EXPECT_EQ(c.highlight, bench.selection.outline != nullptr);
        EXPECT_EQ(c.handles, bench.selection.HasHandles());
        // The bounds belong to the handles: with these switched off they stay at zero, even when
        // the outline is shown.
        EXPECT_EQ(c.handles ? 30.0 : 0.0, bench.selection.bounds.width);
        // Either part alone is enough to keep the display animated.
        EXPECT_EQ(c.highlight || c.handles, bench.selection.IsAnimated());
    }
}

TEST(CanvasSelectionTest, LetterboxedMappingAgreesWithTheRoot) {
    ZandelDashboard root;
    root.SetMaintainAspectRatio(true);
    // A ratio of 2 to 1 in a square of 400 pixels leaves a box of 400 x 200, from y = 100 up to
    // 300. The rows tested below lie inside it.
    root.SetAspectRatioX(2);
    root.SetAspectRatioY(1);
    CanvasScratch scratch(root, 400, 400);
    ASSERT_TRUE(scratch.Usable());
    for (int x : {0, 37, 200, 399}) {
        for (int y : {100, 150, 299}) {
            const ZandelPoint expected = root.WindowToLogical(x, y, 0, 0, 400, 400);
            const ZandelPoint actual = scratch.ToCanvas(x, y);
            EXPECT_NEAR(expected.x, actual.x, 1e-9) << x << ", " << y;
            EXPECT_NEAR(expected.y, actual.y, 1e-9) << x << ", " << y;
        }
    }
    // Half the height for the 100 units: a handle box is twice as tall in canvas units.
    auto* rect = new ZandelRectangle;
    root.GetChild(1)->AddChild(rect);
    CanvasSelection selection;
    BuildSelection(&selection, rect, CanvasOptions(), scratch);
    // Across, 4 pixels make a unit and 7 pixels are 1.75 units. Down, 200 pixels hold the 100
    // units, so the same 7 pixels are 3.5.
    const Box box = PathBox(selection.handles[0].get(), scratch);
    EXPECT_NEAR(1.75, box.right - box.left, 1e-9);
    EXPECT_NEAR(3.5, box.bottom - box.top, 1e-9);
}

// A width of zero or less makes the scratch unusable even with a good height. Building a selection
// and hit testing still accept such a scratch and give an empty result.
TEST(CanvasSelectionTest, AnEmptyClientAreaShowsAndHitsNothing) {
    for (int side : {0, -3}) {
        ZandelDashboard root;
        auto* rect = new ZandelRectangle;
        root.GetChild(1)->AddChild(rect);
        CanvasScratch scratch(root, side, 400);
        EXPECT_FALSE(scratch.Usable());
        CanvasSelection selection;
        BuildSelection(&selection, rect, CanvasOptions(), scratch);
        EXPECT_EQ(nullptr, selection.outline);
        EXPECT_FALSE(selection.HasHandles());
        EXPECT_EQ(-1, HitTestHandle(selection, scratch, 0, 0));
    }
}

// Containers and layers: the transformation in matrices, paths and pixels, clipping to the
// first child, flattening, transformations cairo cannot take, and the XML properties.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/vector/core/vector_test_fixture.h"
#include "vector/core/vector_container.h"

namespace {

using vectortest::CanvasSurface;
using vectortest::PropertyDoc;
using vectortest::TestShape;

const RgbaColor kContainerRed(255, 0, 0, 255);
const RgbaColor kContainerBlue(0, 0, 255, 255);

// The points of a path, all segments together.
std::vector<ZandelPoint> ContainerPathPoints(const cairo_path_t* path) {
    // The length in a cairo path header counts the header itself, so an element's points sit at i
    // + 1 up to i + length - 1. A line of length 2 gives one point, a curve of length 4 its two
    // control points and its end, and a close of length 1 none.
    std::vector<ZandelPoint> points;
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        for (int j = 1; j < path->data[i].header.length; ++j) {
            points.push_back({path->data[i + j].point.x, path->data[i + j].point.y});
        }
    }
    return points;
}

// Sines and cosines are rarely exact, the cosine of 90 degrees comes out near 6e-17 and not 0, so
// mapped points are compared within 1e-9.
void ContainerExpectPoint(ZandelPoint expected, ZandelPoint actual, const char* what) {
    EXPECT_NEAR(expected.x, actual.x, 1e-9) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-9) << what;
}

ZandelPoint ContainerMap(const cairo_matrix_t& m, ZandelPoint p) {
    cairo_matrix_transform_point(&m, &p.x, &p.y);
    return p;
}

TEST(VectorContainerTest, TransformationInMatrixPathAndPixels) {
    // The expected points follow from the default rotation point (50, 50) with y growing
    // downwards. Turned by 90 degrees, (50, 10) goes from 40 above the centre to 40 right of it,
    // (90, 50). The second case scales from the origin and then adds the offset: x = 5 gives 2 * 5
    // + 10 = 20, where adding the offset first would give 30.
    struct Case {
        const char* what;
        double angle, offsetX, offsetY, scaleX, scaleY;
        ZandelPoint from, to;  // the child's segment
        ZandelPoint mappedFrom, mappedTo;
    } cases[] = {
        {"turned 90 degrees", 90, 0, 0, 1, 1, {50, 10}, {50, 30}, {90, 50}, {70, 50}},
        {"scale (2, 1), offset (10, 0)", 0, 10, 0, 2, 1, {5, 5}, {25, 5}, {20, 5}, {60, 5}},
    };
    for (const Case& k : cases) {
        CanvasSurface canvas(100, 100);
        ZandelLayer layer;
        auto* container = new ZandelContainer;
        layer.AddChild(container);
        container->SetRotationAngle(k.angle);
        container->SetOffsetX(k.offsetX);
        container->SetOffsetY(k.offsetY);
        container->SetScaleX(k.scaleX);
        container->SetScaleY(k.scaleY);
        container->AddChild(TestShape::Segment(k.from, k.to, 2));
        // A layer moved by (1, 2) shows in the accumulated matrix only.
        layer.SetOffsetX(1);
        layer.SetOffsetY(2);

        cairo_matrix_t own = container->GetTransform(false);
        ContainerExpectPoint(k.mappedFrom, ContainerMap(own, k.from), k.what);
        ContainerExpectPoint(k.mappedTo, ContainerMap(own, k.to), k.what);
        cairo_matrix_t all = container->GetTransform(true);
        ContainerExpectPoint({k.mappedFrom.x + 1, k.mappedFrom.y + 2}, ContainerMap(all, k.from),
                             k.what);

        // The layer is still moved here, yet the path is expected at the container's own mapped
        // points: CreatePath leaves the parent's matrix out. The size is asserted after the path
        // is destroyed, so that an early return does not leak it.
        cairo_path_t* path = container->CreatePath(canvas.Context());
        std::vector<ZandelPoint> points = ContainerPathPoints(path);
        cairo_path_destroy(path);
        ASSERT_EQ(2u, points.size()) << k.what;
        ContainerExpectPoint(k.mappedFrom, points[0], k.what);
        ContainerExpectPoint(k.mappedTo, points[1], k.what);

        // Back to zero, or the drawing would sit 1 right of and 2 below the points looked up next.
        layer.SetOffsetX(0);
        layer.SetOffsetY(0);
        layer.Draw(canvas.Context());
        EXPECT_FALSE(container->IsDirty()) << k.what;
        // Ink at the middle of the mapped segment, none at the middle of the unmapped one.
        ZandelPoint middle = PointAlongSegment(k.mappedFrom, k.mappedTo, 50);
        // Turned, the middles are (80, 50) mapped and (50, 20) unmapped. Scaled, they are (40, 5)
        // and (15, 5); the latter stays blank because the mapped segment begins at x = 20.
        EXPECT_GT(canvas.Darkness(static_cast<int>(middle.x), static_cast<int>(middle.y)), 0.4)
            << k.what;
        ZandelPoint unmapped = PointAlongSegment(k.from, k.to, 50);
        EXPECT_EQ(0.0, canvas.Darkness(static_cast<int>(unmapped.x), static_cast<int>(unmapped.y)))
            << k.what;
        // An error sticks to a cairo context, so one look at the end covers the calls before it.
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr()));
    }
}

TEST(VectorContainerTest, ADefaultContainerLeavesTheContextAlone) {
    CanvasSurface canvas(100, 100);
    ZandelContainer container;
    container.AddChild(TestShape::Box(10, 10, 20, 20, kContainerRed));
    cairo_matrix_t before;
    cairo_get_matrix(canvas.cr(), &before);
    cairo_set_line_width(canvas.cr(), 7);
    container.Draw(canvas.Context());
    cairo_matrix_t after;
    cairo_get_matrix(canvas.cr(), &after);
    // Compared byte for byte, without a tolerance: with default fields the matrix has to come back
    // exactly as it was.
    EXPECT_EQ(0, std::memcmp(&before, &after, sizeof before));
    EXPECT_EQ(0xFF0000u, canvas.Pixel(20, 20));
    EXPECT_FALSE(container.IsDirty());
}

TEST(VectorContainerTest, ClippingToTheFirstChild) {
    struct Case {
        const char* what;
        // The outline spans 20 to 50 on both axes, so (35, 35) lies inside it and (80, 80)
        // outside. Blue and white at these points mean that the clip was set, blue at both that it
        // was not.
        bool outlineVisible;
        uint32_t inside, outside;
    } cases[] = {
        {"clipped", true, 0x0000FF, 0xFFFFFF},
        {"outline hidden: nothing clipped", false, 0x0000FF, 0x0000FF},
    };
    for (const Case& k : cases) {
        CanvasSurface canvas(100, 100);
        ZandelContainer container;
        container.SetClipping(true);
        auto* outline = TestShape::Box(20, 20, 30, 30, kContainerRed);
        outline->SetVisible(k.outlineVisible);
        auto* filler = TestShape::Box(0, 0, 100, 100, kContainerBlue);
        // Order decides the roles: the child added first is the clip outline. Added the other way
        // round, the filler would be the clip and the red box the thing drawn.
        container.AddChild(outline);
        container.AddChild(filler);
        container.Draw(canvas.Context());
        EXPECT_EQ(k.inside, canvas.Pixel(35, 35)) << k.what;
        EXPECT_EQ(k.outside, canvas.Pixel(80, 80)) << k.what;
        EXPECT_EQ(0, outline->DrawCount()) << k.what << ": the outline is never drawn";
        canvas.WritePng(std::string("container_clip_") + (k.outlineVisible ? "on" : "hidden"));
        // The clip is lifted afterwards.
        cairo_rectangle(canvas.cr(), 70, 70, 20, 20);
        cairo_set_source_rgb(canvas.cr(), 0, 1, 0);
        cairo_fill(canvas.cr());
        // The green square covers (80, 80), which the clip shut out in the first case. With the
        // clip still set, the pixel would have stayed white there.
        EXPECT_EQ(0x00FF00u, canvas.Pixel(80, 80)) << k.what;
    }
}

TEST(VectorContainerTest, ApplyTransformToChildrenKeepsEveryPixel) {
    // Turn, shift and unequal scales are combined, about a point other than the default, so steps
    // taken in a wrong order or a lost rotation point would move pixels in the second image.
    auto build = [](ZandelContainer& container) {
        container.SetOffsetX(10);
        container.SetOffsetY(-5);
        container.SetScaleX(1.5);
        container.SetScaleY(0.75);
        container.SetRotationAngle(30);
        container.SetRotationPoint({40, 60});
        auto* box = TestShape::Box(20, 30, 30, 20, kContainerRed);
        box->GetPen().SetStyle(kPenSolid);
        box->GetPen().SetWidth(2);
        container.AddChild(box);
        // Uniform pens: a flattened non-uniform scale cannot stretch an outline any more.
        auto* segment = TestShape::Segment({10, 80}, {60, 70}, 1);
        segment->GetPen().SetUniformWidth(true);
        container.AddChild(segment);
    };
    CanvasSurface before(120, 120);
    CanvasSurface after(120, 120);
    ZandelContainer container;
    build(container);
    // This drawing gives the reference image and also clears the dirty flag, so that IsDirty below
    // answers for ApplyTransformToChildren and not for the setters in build.
    container.Draw(before.Context());
    container.ApplyTransformToChildren();
    // The transformation now sits in the children, so the container must be left neutral, or the
    // next drawing would apply it twice. The rotation point's x goes from 40 back to the default
    // 50.
    EXPECT_TRUE(container.IsIdentity());
    EXPECT_EQ(50.0, container.GetRotationPoint().x);
    EXPECT_TRUE(container.IsDirty());
    container.Draw(after.Context());
    before.WritePng("container_flatten_before");
    after.WritePng("container_flatten_after");
    std::vector<uint32_t> a = before.Pixels();
    std::vector<uint32_t> b = after.Pixels();
    int differing = 0;
    int worst = 0;
    // Both canvases have the same size, so one index names the same pixel in each. Soft edges may
    // round differently once the points carry the transformation, hence 2 of 255 levels are let
    // through, but not one pixel may differ by more.
    for (size_t i = 0; i < a.size(); ++i) {
        int d = std::abs(vectortest::Green(a[i]) - vectortest::Green(b[i]));
        if (d > 2) ++differing;
        if (d > worst) worst = d;
    }
    EXPECT_EQ(0, differing) << "largest channel difference " << worst;

    // Offset (10, 0) alone moves the child's points by 10 in x.
    ZandelContainer moved;
    moved.SetOffsetX(10);
    auto* box = TestShape::Box(1, 2, 3, 4, kContainerRed);
    moved.AddChild(box);
    moved.ApplyTransformToChildren();
    ContainerExpectPoint({11, 2}, box->Points()[0], "moved");
    EXPECT_TRUE(box->IsDirty());
}

// A transformation cairo cannot take would leave the context in its error state for good.
TEST(VectorContainerTest, AnUnusableTransformationDrawsNothingAndSparesTheSiblingsAfterIt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        // The scales of 1e-200 are the subtle case: each is a valid non-zero number, but their
        // product 1e-400 is below the smallest double and becomes 0, which makes the matrix
        // singular. An infinite offset leaves the determinant at 1, so testing the determinant
        // alone would not catch it.
        double scaleX, scaleY, angle, offsetX;
        bool layer;
    } cases[] = {
        {"scale 0", 0, 1, 0, 0, false},
        {"both scales 0", 0, 0, 0, 0, true},
        {"scale NaN", nan, 1, 0, 0, false},
        {"scale infinite", inf, 1, 0, 0, true},
        {"angle NaN", 1, 1, nan, 0, false},
        {"offset infinite", 1, 1, 0, inf, false},
        {"scale 1e-200", 1e-200, 1e-200, 0, 0, false},
    };
    for (const Case& k : cases) {
        CanvasSurface canvas(100, 100);
        ZandelLayer root;  // any container will do as the parent
        ZandelContainer* broken = k.layer ? new ZandelLayer : new ZandelContainer;
        broken->SetScaleX(k.scaleX);
        broken->SetScaleY(k.scaleY);
        broken->SetRotationAngle(k.angle);
        broken->SetOffsetX(k.offsetX);
        auto* hidden = TestShape::Box(0, 0, 100, 100, kContainerRed);
        broken->AddChild(hidden);
        root.AddChild(broken);
        // Added after the broken one and so drawn after it. A context in error ignores further
        // drawing, so this box would be missing had the status gone bad in between.
        root.AddChild(TestShape::Box(60, 60, 20, 20, kContainerBlue));
        root.Draw(canvas.Context());
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr())) << k.what;
        EXPECT_EQ(0, hidden->DrawCount()) << k.what;
        // Being skipped still clears the dirty flag, as a real drawing does.
        EXPECT_FALSE(broken->IsDirty()) << k.what;
        EXPECT_EQ(0x0000FFu, canvas.Pixel(70, 70)) << k.what << ": the later sibling is drawn";
        EXPECT_EQ(0xFFFFFFu, canvas.Pixel(20, 20)) << k.what;

        // An unusable container gives an empty path and not a null pointer, so callers can read
        // num_data and destroy the path as usual.
        cairo_path_t* path = broken->CreatePath(canvas.Context());
        ASSERT_NE(nullptr, path) << k.what;
        EXPECT_EQ(0, path->num_data) << k.what;
        cairo_path_destroy(path);
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr())) << k.what;
    }
}

// As a file may hold them: no scales at all (both read 0), "nan" or "1e999".
TEST(VectorContainerTest, ScalesReadFromAFileThatCairoCannotTakeDrawNothing) {
    // Each file states that the container is visible, so that a blank canvas can be put down to
    // the scales. 1e999 lies beyond the largest double, about 1.8e308, and has no finite value.
    const char* files[] = {
        "<p><visible>yes</visible></p>",
        "<p><visible>yes</visible><scale_x>nan</scale_x><scale_y>1</scale_y></p>",
        "<p><visible>yes</visible><scale_x>1</scale_x><scale_y>1e999</scale_y></p>",
    };
    for (const char* file : files) {
        CanvasSurface canvas(100, 100);
        PropertyDoc doc;
        XmlElementHandle root = doc.Parse(file);
        ZandelLayer parent;
        auto* broken = new ZandelContainer;
        broken->LoadProperties(doc.Node(), root);
        broken->AddChild(TestShape::Box(0, 0, 100, 100, kContainerRed));
        parent.AddChild(broken);
        parent.AddChild(TestShape::Box(60, 60, 20, 20, kContainerBlue));
        parent.Draw(canvas.Context());
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr())) << file;
        EXPECT_EQ(0xFFFFFFu, canvas.Pixel(20, 20)) << file;
        EXPECT_EQ(0x0000FFu, canvas.Pixel(70, 70)) << file;
    }
}

TEST(VectorContainerTest, HiddenChildrenAndHiddenContainersAddNoPath) {
    CanvasSurface canvas(100, 100);
    ZandelContainer container;
    container.AddChild(TestShape::Box(0, 0, 1, 1, kContainerRed));
    auto* hidden = TestShape::Box(5, 5, 1, 1, kContainerRed);
    hidden->SetVisible(false);
    container.AddChild(hidden);
    container.SetClipping(true);  // the first child stays part of the path
    cairo_path_t* path = container.CreatePath(canvas.Context());
    // The box's four corners and the move to its start that follows its close.
    EXPECT_EQ(5u, ContainerPathPoints(path).size());
    cairo_path_destroy(path);
    container.SetVisible(false);
    path = container.CreatePath(canvas.Context());
    EXPECT_EQ(0, path->num_data);
    cairo_path_destroy(path);
}

TEST(VectorContainerTest, PathJoinsEveryVisibleChild) {
    CanvasSurface canvas(100, 100);
    ZandelContainer container;
    container.SetOffsetX(5);
    // Each rectangle is given by its centre and size and then moved by 5 in x. The first sets the
    // left edge, 10 - 2 + 5 = 13, and the top, 8; the second the right edge, 60 + 2 + 5 = 67; the
    // third the bottom, 80 + 2 = 82. Losing one of them changes an extent.
    container.AddChild(vectortest::FilledRectangle({10, 10}, 4, 4, kContainerRed));
    container.AddChild(vectortest::FilledRectangle({60, 30}, 4, 4, kContainerRed));
    container.AddChild(vectortest::FilledRectangle({30, 80}, 4, 4, kContainerRed));
    cairo_path_t* path = container.CreatePath(canvas.Context());
    // Emptied first, because the extents and the fill test read the context's whole current path.
    cairo_new_path(canvas.cr());
    cairo_append_path(canvas.cr(), path);
    double x1, y1, x2, y2;
    cairo_path_extents(canvas.cr(), &x1, &y1, &x2, &y2);
    EXPECT_DOUBLE_EQ(13, x1);
    EXPECT_DOUBLE_EQ(8, y1);
    EXPECT_DOUBLE_EQ(67, x2);
    EXPECT_DOUBLE_EQ(82, y2);
    for (ZandelPoint p : {ZandelPoint{15, 10}, ZandelPoint{65, 30}, ZandelPoint{35, 80}}) {
        EXPECT_TRUE(cairo_in_fill(canvas.cr(), p.x, p.y)) << p.x << ", " << p.y;
    }
    cairo_path_destroy(path);
}

TEST(VectorContainerTest, SettersMarkOnlyRealChanges) {
    ZandelLayer layer;
    auto* container = new ZandelContainer;
    layer.AddChild(container);
    // Both flags are cleared so that adding the child cannot be what the checks below see.
    container->SetDirty(false);
    layer.SetDirty(false);
    container->SetScaleX(1.0);
    // The next double above 1 is about 2.2e-16 larger. It must count as no change, so this setter
    // compares with a tolerance and not bit for bit.
    container->SetScaleX(std::nextafter(1.0, 2.0));
    container->SetRotationPoint({50, 50});
    container->SetClipping(false);
    EXPECT_FALSE(container->IsDirty());
    EXPECT_FALSE(layer.IsDirty());
    // A change in one coordinate is enough, and the mark climbs to the parent as well.
    container->SetRotationPoint({50, 51});
    EXPECT_TRUE(container->IsDirty());
    EXPECT_TRUE(layer.IsDirty());
}

TEST(VectorContainerTest, TransformGeometryScalesTheOffsetsAndPassesOn) {
    ZandelContainer container;
    container.SetOffsetX(4);
    container.SetOffsetY(6);
    container.SetRotationAngle(10);
    container.SetScaleX(3);
    auto* box = TestShape::Box(1, 1, 1, 1, kContainerRed);
    container.AddChild(box);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, 2, 0.5);
    // The two factors repeat the scales of the matrix. The offsets follow them, 4 * 2 = 8 and 6 *
    // 0.5 = 3, while the container's own angle and scale stay as they are.
    container.TransformGeometry(m, 2, 0.5);
    EXPECT_EQ(8.0, container.GetOffsetX());
    EXPECT_EQ(3.0, container.GetOffsetY());
    EXPECT_EQ(10.0, container.GetRotationAngle());
    EXPECT_EQ(3.0, container.GetScaleX());
    ContainerExpectPoint({2, 0.5}, box->Points()[0], "child");
    // The pen has one width for both directions; the expected factor 1.25 is the mean of 2 and
    // 0.5.
    EXPECT_DOUBLE_EQ(0.5 * 1.25, box->GetPen().GetWidth());
}

TEST(VectorContainerTest, PropertiesSurviveSaveAndLoad) {
    for (bool layerKind : {false, true}) {
        ZandelContainer* saved = layerKind ? new ZandelLayer : new ZandelContainer;
        // The numbers and flags differ from those of a new object, so a field that saving or
        // loading passed over would show its default. The fractions are exact in binary, which
        // lets plain equality hold after the way through text.
        saved->SetVisible(false);
        saved->SetId("needle group");
        saved->SetDescription("Foreground");
        saved->SetOffsetX(1.5);
        saved->SetOffsetY(-2.25);
        saved->SetRotationAngle(33.5);
        saved->SetRotationPoint({12.5, 70});
        saved->SetScaleX(0.5);
        saved->SetScaleY(4);
        saved->SetClipping(true);
        PropertyDoc doc;
        saved->SaveProperties(doc.Root());
        saved->SaveProperties(doc.Root());  // written twice, still one of each
        XmlElementHandle root = doc.Reparse();

        ZandelContainer* loaded = layerKind ? new ZandelLayer : new ZandelContainer;
        loaded->SetDirty(false);
        loaded->LoadProperties(doc.Node(), root);
        const char* what = layerKind ? "layer" : "container";
        EXPECT_TRUE(loaded->IsDirty()) << what;
        EXPECT_FALSE(loaded->GetVisible()) << what;
        EXPECT_STREQ("needle group", loaded->GetId().c_str()) << what;
        EXPECT_STREQ("Foreground", loaded->GetDescription().c_str()) << what;
        EXPECT_EQ(1.5, loaded->GetOffsetX()) << what;
        EXPECT_EQ(-2.25, loaded->GetOffsetY()) << what;
        EXPECT_EQ(33.5, loaded->GetRotationAngle()) << what;
        ContainerExpectPoint({12.5, 70}, loaded->GetRotationPoint(), what);
        EXPECT_EQ(0.5, loaded->GetScaleX()) << what;
        EXPECT_EQ(4.0, loaded->GetScaleY()) << what;
        EXPECT_TRUE(loaded->IsClipping()) << what;
        for (const char* name : {"rotation_point", "scale_x", "visible"}) {
            EXPECT_EQ(1, doc.CountNamed(root, name)) << what << " " << name;
        }
        // Neither object was given a parent, so the test deletes both itself.
        delete saved;
        delete loaded;
    }
}

}  // namespace

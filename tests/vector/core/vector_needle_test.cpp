// Needles: the turn of a circular needle and the move or clip of a linear one, probed on the
// pixels of a thin child, with the matrices and paths that follow them, and the properties.
#include "vector/core/vector_needle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "tests/vector/core/vector_test_fixture.h"
#include "vector/core/vector_document.h"

namespace {

using vectortest::CanvasSurface;
using vectortest::PropertyDoc;
using vectortest::TestShape;

constexpr double kNeedleTestNaN = std::numeric_limits<double>::quiet_NaN();
// Two pixels per unit, which is why the probes below multiply canvas coordinates by 2.
constexpr int kNeedleCanvas = 200;  // pixels for the 0..100 canvas

// A layer holding a needle whose child is a thin segment from the centre 30 units to the
// right.
struct NeedleScene {
    NeedleScene() {
        needle = new ZandelNeedle;
        layer.AddChild(needle);
        // The segment lies along the zero direction from the needle's default centre, so the angle
        // at which it appears is the angle the needle turned it by.
        needle->AddChild(TestShape::Segment({50, 50}, {80, 50}, 1.0));
    }
    // Draws on a fresh canvas; whether the point 25 units from the centre at the angle is
    // dark, and no other probe on that circle (every 45 degrees) is.
    bool PointsAt(double degrees) {
        CanvasSurface canvas(kNeedleCanvas, kNeedleCanvas);
        layer.Draw(canvas.Context());
        // Checked before the probes, since a context in error would leave the canvas blank and
        // hide the cause.
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr()));
        bool found = false;
        for (int probe = 0; probe < 8; ++probe) {
            const double a = probe * 45.0;
            const double r = a * M_PI / 180.0;
            // 25 units out is inside the 30 unit segment, short of its end, so the edge of the
            // line does not blur the reading.
            const bool dark = canvas.Darkness(static_cast<int>((50 + 25 * std::cos(r)) * 2),
                                              static_cast<int>((50 + 25 * std::sin(r)) * 2)) > 0.5;
            // The remainder folds whole turns away: for 405 degrees the probe at 45 gives -360,
            // which becomes 0 and matches. The tolerance absorbs rounding.
            const bool wanted = std::fabs(std::remainder(a - degrees, 360.0)) < 1e-6;
            // Fails both when the wanted probe is light and when another one is dark.
            if (dark != wanted) return false;
            found = found || dark;
        }
        // An angle that is not a multiple of 45 matches no probe, so the answer is then false even
        // if nothing stray was drawn.
        return found;
    }
    ZandelLayer layer;
    ZandelNeedle* needle;
};

TEST(VectorNeedle, ACircularNeedleTurnsItsChildrenByTheValueWithinTheRange) {
    // A test position of -1 means none is set, and the value decides. The default sweep is 270
    // degrees, so 50 in 0..100 gives 135. Values are held to the range, but a test position is
    // not: 150 gives 1.5 * 270 = 405. A reversed range is not interpolated, since 30 between 100
    // and 0 gives the full 270 and not 189. An empty range gives 0 instead of dividing by zero.
    const struct {
        const char* what;
        double value, start, end, test, angle;
    } cases[] = {
        {"half way", 50, 0, 100, -1, 135},
        {"below the range", -20, 0, 100, -1, 0},
        {"above the range", 250, 0, 100, -1, 270},
        {"not a number", kNeedleTestNaN, 0, 100, -1, 0},
        {"not a number, range from 20", kNeedleTestNaN, 20, 100, -1, 0},
        {"start above end", 30, 100, 0, -1, 270},
        {"test position 50", 0, 0, 100, 50, 135},
        {"test position 150", 0, 0, 100, 150, 405},
        {"empty range", 10, 10, 10, -1, 0},
    };
    for (const auto& c : cases) {
        NeedleScene scene;
        scene.needle->SetCircularRangeStart(c.start);
        scene.needle->SetCircularRangeEnd(c.end);
        scene.needle->SetTestNumber(c.value);
        scene.needle->SetTestPosition(c.test);
        EXPECT_DOUBLE_EQ(c.angle, scene.needle->GetAngle()) << c.what;
        EXPECT_TRUE(scene.PointsAt(c.angle)) << c.what;
        // The matrix must agree with the drawing. It is applied to the segment's far end (80, 50),
        // which for 135 degrees lands near (28.79, 71.21); y grows downwards, so positive angles
        // turn clockwise on screen.
        cairo_matrix_t m = scene.needle->GetTransform(true);
        double x = 80, y = 50;
        cairo_matrix_transform_point(&m, &x, &y);
        EXPECT_NEAR(50 + 30 * std::cos(c.angle * M_PI / 180), x, 1e-9) << c.what;
        EXPECT_NEAR(50 + 30 * std::sin(c.angle * M_PI / 180), y, 1e-9) << c.what;
    }
}

TEST(VectorNeedle, ASweepThatIsNotANumberLeavesTheNeedleAtZeroAndTheContextUsable) {
    NeedleScene scene;
    // A matrix holding NaN would put the cairo context into a lasting error, so the needle has to
    // settle the angle before it reaches cairo.
    scene.needle->SetCircularSweep(kNeedleTestNaN);
    scene.needle->SetTestNumber(50);
    EXPECT_EQ(0.0, scene.needle->GetAngle());
    CanvasSurface canvas(kNeedleCanvas, kNeedleCanvas);
    scene.layer.Draw(canvas.Context());
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr()));
    // Pixel (150, 100) is the point (75, 50), 25 units right of the centre: the needle is still
    // drawn, unturned.
    EXPECT_GT(canvas.Darkness(150, 100), 0.5);
    // A centre that is not finite draws nothing and still leaves the context usable.
    scene.needle->SetCircularCenterPoint({kNeedleTestNaN, 0});
    // The box shares the layer with the broken needle and serves as the witness: it can appear
    // only if the needle left the context working.
    scene.layer.AddChild(TestShape::Box(0, 0, 10, 10, RgbaColor(0, 0, 0, 255)));
    CanvasSurface second(kNeedleCanvas, kNeedleCanvas);
    scene.layer.Draw(second.Context());
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(second.cr()));
    EXPECT_GT(second.Darkness(10, 10), 0.5);
}

TEST(VectorNeedle, OnlyARealChangeOfValueOrTestPositionMarksTheNeedle) {
    NeedleScene scene;
    CanvasSurface canvas(kNeedleCanvas, kNeedleCanvas);
    // Drawing clears the marks left by building the scene, so a mark seen later comes from the
    // setter under test.
    scene.layer.Draw(canvas.Context());
    ASSERT_FALSE(scene.needle->IsDirty());
    scene.needle->SetTestNumber(0.0);  // the binding's number already
    // -1 is already the default, so this too is no change.
    scene.needle->SetTestPosition(-1.0);
    EXPECT_FALSE(scene.needle->IsDirty());
    EXPECT_FALSE(scene.layer.IsDirty());
    scene.needle->SetTestNumber(12.0);
    EXPECT_TRUE(scene.needle->IsDirty());
    EXPECT_TRUE(scene.layer.IsDirty());
    // Draw again to clear the mark left by the value, otherwise the check after the test position
    // would pass by itself.
    scene.layer.Draw(canvas.Context());
    scene.needle->SetTestPosition(40.0);
    EXPECT_TRUE(scene.layer.IsDirty());
}

TEST(VectorNeedle, ALinearOffsetNeedleMovesItsChildrenAlongTheTrack) {
    ZandelLayer layer;
    auto* needle = new ZandelNeedle;
    layer.AddChild(needle);
    needle->SetNeedleType(ZandelNeedle::kLinear);
    // The box is centred on (20, 40). The default track is 60 units long, so a value of 50 in
    // 0..100 moves it 30 units right, to (50, 40).
    needle->AddChild(TestShape::Box(18, 38, 4, 4, RgbaColor(0, 0, 0, 255)));
    needle->SetTestNumber(50);
    CanvasSurface canvas(kNeedleCanvas, kNeedleCanvas);
    layer.Draw(canvas.Context());
    EXPECT_GT(canvas.Darkness(100, 80), 0.5);  // (50, 40)
    EXPECT_LT(canvas.Darkness(40, 80), 0.5);   // (20, 40)
    // The move appears as a pure translation in the matrix, 30 across and nothing down.
    const cairo_matrix_t m = needle->GetTransform(false);
    EXPECT_DOUBLE_EQ(30.0, m.x0);
    EXPECT_DOUBLE_EQ(0.0, m.y0);
    // The path comes back with the move already applied: the box's sides at 18 and 22 become 48
    // and 52, while its top stays at 38. The caller destroys the path.
    cairo_path_t* path = needle->CreatePath(canvas.Context());
    double x1, y1, x2, y2;
    // Drop any path left on the context, or the extents would include it.
    cairo_new_path(canvas.cr());
    cairo_append_path(canvas.cr(), path);
    cairo_path_extents(canvas.cr(), &x1, &y1, &x2, &y2);
    cairo_path_destroy(path);
    EXPECT_DOUBLE_EQ(48.0, x1);
    EXPECT_DOUBLE_EQ(52.0, x2);
    EXPECT_DOUBLE_EQ(38.0, y1);
}

TEST(VectorNeedle, ALinearClipNeedleUncoversItsChildrenBetweenTheValueAndTheClipPoint) {
    // By default the value runs along x from 20 to 80 and the clip point is at x 50. Value 0
    // therefore uncovers 20 to 50, value 100 uncovers 50 to 80, and value 50 meets the clip point
    // and uncovers nothing.
    const struct {
        double value;
        double from, to;  // the x range shown
    } cases[] = {{0, 20, 50}, {100, 50, 80}, {50, 50, 50}};
    for (const auto& c : cases) {
        ZandelLayer layer;
        auto* needle = new ZandelNeedle;
        layer.AddChild(needle);
        needle->SetNeedleType(ZandelNeedle::kLinear);
        needle->SetLinearType(ZandelNeedle::kClip);
        needle->AddChild(TestShape::Box(5, 10, 90, 80, RgbaColor(0, 0, 0, 255)));
        needle->SetTestNumber(c.value);
        CanvasSurface canvas(kNeedleCanvas, kNeedleCanvas);
        layer.Draw(canvas.Context());
        // Odd positions only, so no probe falls on an edge at 20, 50 or 80. The run from 7 to 93
        // stays inside the box, so a light pixel means clipped and not merely empty.
        for (int x = 7; x <= 93; x += 2) {
            const bool shown = x > c.from && x < c.to;
            // 12 and 88 lie just inside the top and bottom of the box, which shows that the clip
            // leaves its full height visible.
            for (int y : {12, 40, 88}) {
                EXPECT_EQ(shown, canvas.Darkness(x * 2, y * 2) > 0.5)
                    << "value " << c.value << " at " << x << ", " << y;
            }
        }
        EXPECT_DOUBLE_EQ(0.0, needle->GetTransform(false).x0);  // a clip needle stays put
    }
}

TEST(VectorNeedle, ItNeedsItsPidWithoutChildrenAndTakesAnyChildButRootAndLayer) {
    ZandelNeedle needle;
    needle.GetValue().SetPid("SAE.VSS");
    // No child has been added, so the one PID comes from the needle's own value.
    const StringArray pids = needle.GetRequiredPids();
    ASSERT_EQ(1u, pids.Count());
    EXPECT_STREQ("SAE.VSS", pids.Item(0)->c_str());
    ZandelLayer layer;
    ZandelContainer container;
    ZandelNeedle other;
    EXPECT_FALSE(needle.CanAcceptChild(&layer));
    EXPECT_TRUE(needle.CanAcceptChild(&container));
    EXPECT_TRUE(needle.CanAcceptChild(&other));
}

TEST(VectorNeedle, PropertiesRoundTripWithoutPenOrBrushAndACopyHasNoTestPosition) {
    ZandelNeedle needle;
    needle.SetNeedleType(ZandelNeedle::kLinear);
    needle.SetCircularCenterPoint({40, 45});
    needle.SetCircularSweep(180);
    needle.SetCircularRangeStart(-10);
    needle.SetCircularRangeEnd(8000);
    needle.SetLinearType(ZandelNeedle::kClip);
    needle.SetLinearStartPoint({10, 20});
    needle.SetLinearEndPoint({90, 20});
    needle.SetLinearRangeStart(5);
    needle.SetLinearRangeEnd(55);
    needle.SetLinearClipPoint({30, 20});
    needle.GetValue().SetPid("SAE.ECT");
    needle.GetValue().SetUnitSystem(2);
    // Set on purpose, so that the -1 found in both the loaded needle and the clone proves the test
    // position was neither saved nor copied.
    needle.SetTestPosition(70);
    PropertyDoc doc;
    needle.SaveProperties(doc.Root());
    XmlElementHandle root = doc.Reparse();
    const std::string names = doc.ChildNames(root);
    // The comparison covers names, order and the trailing space, so adding, renaming or moving a
    // property breaks it. No pen or brush entry appears.
    EXPECT_EQ("visible object_id description needle_type circular_center_point circular_sweep "
              "circular_range_start circular_range_end linear_type linear_start_point "
              "linear_end_point linear_range_start linear_range_end linear_clip_point "
              "needle_obdii_value ",
              names);
    ZandelNeedle read;
    read.LoadProperties(doc.Node(), root);
    EXPECT_EQ(ZandelNeedle::kLinear, read.GetNeedleType());
    EXPECT_EQ(40, read.GetCircularCenterPoint().x);
    EXPECT_EQ(180, read.GetCircularSweep());
    EXPECT_EQ(-10, read.GetCircularRangeStart());
    EXPECT_EQ(8000, read.GetCircularRangeEnd());
    EXPECT_EQ(ZandelNeedle::kClip, read.GetLinearType());
    EXPECT_EQ(10, read.GetLinearStartPoint().x);
    EXPECT_EQ(90, read.GetLinearEndPoint().x);
    EXPECT_EQ(5, read.GetLinearRangeStart());
    EXPECT_EQ(55, read.GetLinearRangeEnd());
    EXPECT_EQ(30, read.GetLinearClipPoint().x);
    EXPECT_STREQ("SAE.ECT", read.GetValue().GetPid().c_str());
    EXPECT_EQ(2, read.GetValue().GetUnitSystem());
    EXPECT_EQ(-1.0, read.GetTestPosition());

    // The clone is taken from the needle itself and not from the saved document, so copying is
    // checked separately from saving and loading.
    std::unique_ptr<ZandelObject> copy(needle.Clone());
    auto* needleCopy = static_cast<ZandelNeedle*>(copy.get());
    EXPECT_EQ(-1.0, needleCopy->GetTestPosition());
    EXPECT_EQ(55, needleCopy->GetLinearRangeEnd());
    EXPECT_STREQ("SAE.ECT", needleCopy->GetValue().GetPid().c_str());

    // Read without needle_type: circular.
    root = doc.Parse("<properties><visible>yes</visible></properties>");
    ZandelNeedle bare;
    // Start from linear, so that the circular type seen afterwards must come from loading and not
    // from the constructor.
    bare.SetNeedleType(ZandelNeedle::kLinear);
    bare.LoadProperties(doc.Node(), root);
    EXPECT_EQ(ZandelNeedle::kCircular, bare.GetNeedleType());
}

TEST(VectorNeedle, TheFactoryMakesTheLiveAndDrawnKinds) {
    const struct {
        uint32_t type;
        const char* name;
    } kinds[] = {{kZandelPicture, "Picture"},     {kZandelTickMarks, "Tick Marks"},
                 {kZandelText, "Text"},           {kZandelNeedle, "Needle"},
                 {kZandelCondition, "Condition"}, {kZandelStateTracker, "State Tracker"},
                 {kZandelStateItem, "State Item"}};
    for (const auto& k : kinds) {
        std::unique_ptr<ZandelObject> object(ZandelCreateObject(k.type));
        ASSERT_NE(nullptr, object) << k.name;
        EXPECT_EQ(k.type, object->GetTypeId());
        EXPECT_EQ(k.name, object->GetTypeName());
        // The base object's Clone returns null, so a kind without its own Clone would fail here,
        // and one that inherited another kind's would show the wrong type id.
        std::unique_ptr<ZandelObject> copy(object->Clone());
        ASSERT_NE(nullptr, copy);
        EXPECT_EQ(k.type, copy->GetTypeId());
    }
}

}  // namespace

// Tick marks: the tick walk's points, values and angles seen through recording Line and Text
// templates, in drawing and in path making, and the properties.
#include "vector/core/vector_tick_marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "tests/vector/core/vector_test_fixture.h"
#include "vector/core/vector_line.h"
#include "vector/core/vector_text.h"

namespace {

using vectortest::CanvasSurface;
using vectortest::PropertyDoc;

// One tick as the walk asked for it: from lies on the track, to at the tick's other end.
struct TickSegment {
    ZandelPoint from;
    ZandelPoint to;
};

struct TickLabel {
    ZandelPoint at;
    double number;
    double angle;
};

// Line and Text templates that record every stamp, drawn or made into a path, and otherwise
// behave as the real kinds.
class TickRecordingLine : public ZandelLine {
public:
    void DrawSegment(const ZandelRenderContext& context, const ZandelPoint& from,
                     const ZandelPoint& to) override {
        // The stamp is recorded first and then handed to the real Line, so drawing and path making
        // still run in full under the recorder.
        segments.push_back({from, to});
        ZandelLine::DrawSegment(context, from, to);
    }
    cairo_path_t* SegmentPath(const ZandelRenderContext& context, const ZandelPoint& from,
                              const ZandelPoint& to) override {
        segments.push_back({from, to});
        return ZandelLine::SegmentPath(context, from, to);
    }
    std::vector<TickSegment> segments;
};

class TickRecordingText : public ZandelText {
public:
    TickRecordingText() {
        SetText("%.0f");
        GetFont().SetFaceName("Default Internal");
    }
    void DrawNumberAt(const ZandelRenderContext& context, const ZandelPoint& at, double number,
                      double angle) override {
        labels.push_back({at, number, angle});
        ZandelText::DrawNumberAt(context, at, number, angle);
    }
    cairo_path_t* NumberPathAt(const ZandelRenderContext& context, const ZandelPoint& at,
                               double number, double angle) override {
        labels.push_back({at, number, angle});
        return ZandelText::NumberPathAt(context, at, number, angle);
    }
    std::vector<TickLabel> labels;
};

// Tick marks holding a recording Line and a recording Text.
struct TickScene {
    // line and text are raw pointers to the children just added, kept so that a test can read
    // their records after a walk.
    TickScene() {
        ticks.AddChild(line = new TickRecordingLine);
        ticks.AddChild(text = new TickRecordingText);
    }
    // Draws, or makes the path (true when one was made); the context stays sound.
    void Draw() {
        CanvasSurface canvas(200, 200);
        ticks.Draw(canvas.Context());
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr()));
    }
    bool MakePath() {
        CanvasSurface canvas(200, 200);
        cairo_path_t* path = ticks.CreatePath(canvas.Context());
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr()));
        const bool made = path != nullptr;
        if (path != nullptr) {
            EXPECT_GT(path->num_data, 0);
            cairo_path_destroy(path);
        }
        return made;
    }
    ZandelTickMarks ticks;
    TickRecordingLine* line;
    TickRecordingText* text;
};

// Measured from (40, 40), the circular centre a new ZandelTickMarks has.
double TickRadius(const ZandelPoint& p) { return std::hypot(p.x - 40.0, p.y - 40.0); }

// Degrees run clockwise on the canvas because y grows downwards: (40, 20), straight above the
// centre, gives atan2(-20, 0) = -90 and so 270.
double TickDegrees(const ZandelPoint& p) {
    double degrees = std::atan2(p.y - 40.0, p.x - 40.0) * 180.0 / M_PI;
    return degrees < 0 ? degrees + 360.0 : degrees;
}

// New tick marks have 21 ticks over a sweep of 270 degrees from 135, so 20 steps of 13.5 degrees
// each: tick 10 stands at 270 and the last at 405, which is 45. The track radius is 20; ticks
// reach 4 units inwards or outwards from it and labels stand 6 units away, giving 16 and 14 or 24
// and 26.
TEST(VectorTickMarks, CircularTicksRunEvenlyFromTheAngleThroughTheSweep) {
    const struct {
        const char* what;
        int32_t direction;
        double tickEnd, label;
    } cases[] = {{"inside", ZandelTickMarks::kInside, 16, 14},
                 {"outside", ZandelTickMarks::kOutside, 24, 26}};
    for (const auto& c : cases) {
        // Drawing and path making must stamp the same ticks and labels, so each case runs through
        // both, with a new scene so that the records start empty.
        for (bool path : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (path ? " path" : " draw"));
            TickScene scene;
            scene.ticks.SetCircularDirection(c.direction);
            if (path) {
                EXPECT_TRUE(scene.MakePath());
            } else {
                scene.Draw();
            }
            ASSERT_EQ(21u, scene.line->segments.size());
            ASSERT_EQ(21u, scene.text->labels.size());
            for (int i = 0; i < 21; ++i) {
                const TickSegment& s = scene.line->segments[i];
                const TickLabel& l = scene.text->labels[i];
                const double degrees = std::fmod(135.0 + 13.5 * i, 360.0);
                EXPECT_NEAR(20.0, TickRadius(s.from), 1e-6) << i;
                EXPECT_NEAR(c.tickEnd, TickRadius(s.to), 1e-6) << i;
                EXPECT_NEAR(c.label, TickRadius(l.at), 1e-6) << i;
                // std::remainder folds the difference into -180 to 180, so 359.999999 against 0
                // counts as close instead of almost a full turn apart.
                EXPECT_NEAR(0.0, std::remainder(TickDegrees(s.from) - degrees, 360.0), 1e-5);
                EXPECT_NEAR(0.0, std::remainder(TickDegrees(s.to) - degrees, 360.0), 1e-5);
                EXPECT_NEAR(0.0, std::remainder(TickDegrees(l.at) - degrees, 360.0), 1e-5);
                // The label range 0 to 100 is split by the same 20 steps, so each label rises by
                // 5.
                EXPECT_DOUBLE_EQ(5.0 * i, l.number) << i;
                EXPECT_EQ(0.0, l.angle);
            }
        }
    }
}

// The track runs from (20, 40) to (80, 40), so 21 ticks stand 3 units apart. The tick end lies 5
// units from it and the label 7; the first side is above the track, where y is smaller, and the
// second below.
TEST(VectorTickMarks, StraightTicksStandOnTheTrackOnTheChosenSide) {
    const struct {
        int32_t direction;
        double tickEnd, label;
    } cases[] = {{ZandelTickMarks::kFirstSide, 35, 33}, {ZandelTickMarks::kSecondSide, 45, 47}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        TickScene scene;
        scene.ticks.SetTickMarksType(ZandelTickMarks::kStraight);
        scene.ticks.SetStraightDirection(c.direction);
        scene.Draw();
        ASSERT_EQ(21u, scene.line->segments.size());
        ASSERT_EQ(21u, scene.text->labels.size());
        for (int i = 0; i < 21; ++i) {
            // The first tick stands a thousandth of the 60-unit track past its start, at 20.06;
            // the others sit at their exact places, such as 23 and 26.
            const double x = i == 0 ? 20.06 : 20.0 + 3.0 * i;
            const TickSegment& s = scene.line->segments[i];
            EXPECT_NEAR(x, s.from.x, 1e-9) << i;
            EXPECT_NEAR(40.0, s.from.y, 1e-9) << i;
            EXPECT_NEAR(x, s.to.x, 1e-9) << i;
            EXPECT_NEAR(c.tickEnd, s.to.y, 1e-9) << i;
            EXPECT_NEAR(x, scene.text->labels[i].at.x, 1e-9) << i;
            EXPECT_NEAR(c.label, scene.text->labels[i].at.y, 1e-9) << i;
            EXPECT_DOUBLE_EQ(5.0 * i, scene.text->labels[i].number) << i;
        }
        // The drawn ticks are dropped so that the 21 counted next come from path making alone.
        scene.line->segments.clear();
        EXPECT_TRUE(scene.MakePath());
        EXPECT_EQ(21u, scene.line->segments.size());
    }
}

TEST(VectorTickMarks, SkipsCountsAndLabelRotationsShapeTheWalk) {
    {
        SCOPED_TRACE("skip first and last");
        TickScene scene;
        IntArray skip;
        // The list holds zero-based tick numbers. Skipping leaves a gap and does not renumber the
        // rest, so the first label left still reads 5 and the last one 95.
        skip.Add(0);
        skip.Add(20);
        scene.ticks.SetSkipTickList(skip);
        scene.Draw();
        ASSERT_EQ(19u, scene.line->segments.size());
        ASSERT_EQ(19u, scene.text->labels.size());
        for (int i = 0; i < 19; ++i) EXPECT_DOUBLE_EQ(5.0 * (i + 1), scene.text->labels[i].number);
    }
    for (int32_t type : {ZandelTickMarks::kCircular, ZandelTickMarks::kStraight}) {
        SCOPED_TRACE(type);
        TickScene scene;
        scene.ticks.SetTickMarksType(type);
        // With a single tick there are no steps to divide the sweep or the track by; the tick
        // stands at the start and takes the start of the label range.
        scene.ticks.SetTickCount(1);
        scene.ticks.SetLabelStartRange(7);
        scene.Draw();
        ASSERT_EQ(1u, scene.line->segments.size());
        ASSERT_EQ(1u, scene.text->labels.size());
        EXPECT_DOUBLE_EQ(7.0, scene.text->labels[0].number);
        const ZandelPoint from = scene.line->segments[0].from;
        if (type == ZandelTickMarks::kCircular) {
            EXPECT_NEAR(135.0, TickDegrees(from), 1e-5);
        } else {
            EXPECT_NEAR(20.06, from.x, 1e-9);  // the start nudged along the track
            EXPECT_NEAR(40.0, from.y, 1e-9);
        }
    }
    {
        SCOPED_TRACE("label rotations");
        TickScene scene;
        // Three ticks make two steps, so the rotation goes from -90 by 90 each time to 0 and then
        // 90.
        scene.ticks.SetTickCount(3);
        scene.ticks.SetLabelStartRotation(-90);
        scene.ticks.SetLabelEndRotation(90);
        scene.Draw();
        ASSERT_EQ(3u, scene.text->labels.size());
        EXPECT_DOUBLE_EQ(-90.0, scene.text->labels[0].angle);
        EXPECT_DOUBLE_EQ(0.0, scene.text->labels[1].angle);
        EXPECT_DOUBLE_EQ(90.0, scene.text->labels[2].angle);
    }
    {
        SCOPED_TRACE("count 0");
        TickScene scene;
        // Nothing is stamped for a count of zero, and CreatePath gives null instead of an empty
        // path.
        scene.ticks.SetTickCount(0);
        scene.Draw();
        EXPECT_FALSE(scene.MakePath());
        EXPECT_TRUE(scene.line->segments.empty());
        EXPECT_TRUE(scene.text->labels.empty());
    }
}

TEST(VectorTickMarks, OnlyTheFirstVisibleTemplateOfEachKindStampsTicksOrLabels) {
    {
        SCOPED_TRACE("hidden first line");
        TickScene scene;
        auto* second = new TickRecordingLine;
        scene.ticks.AddChild(second);
        // A hidden first Line does not hand its part to the next one: neither stamps, and the
        // labels are still placed.
        scene.line->SetVisible(false);
        scene.Draw();
        EXPECT_TRUE(scene.line->segments.empty());
        EXPECT_TRUE(second->segments.empty());
        EXPECT_EQ(21u, scene.text->labels.size());
        EXPECT_TRUE(scene.MakePath());  // the labels alone
    }
    {
        SCOPED_TRACE("labels off");
        TickScene scene;
        scene.ticks.SetShowTickLabels(false);
        scene.Draw();
        EXPECT_EQ(21u, scene.line->segments.size());
        EXPECT_TRUE(scene.text->labels.empty());
    }
    {
        SCOPED_TRACE("no text");
        ZandelTickMarks ticks;
        auto* line = new TickRecordingLine;
        ticks.AddChild(line);
        CanvasSurface canvas(200, 200);
        ticks.Draw(canvas.Context());
        EXPECT_EQ(21u, line->segments.size());
        EXPECT_EQ(nullptr, ticks.FindTextTemplate());
    }
    {
        SCOPED_TRACE("no templates");
        ZandelTickMarks ticks;
        CanvasSurface canvas(200, 200);
        // Without a Line or a Text there is nothing to stamp, so no path is made and nothing has
        // to be freed.
        EXPECT_EQ(nullptr, ticks.CreatePath(canvas.Context()));
    }
}

TEST(VectorTickMarks, AHugeCountFromAFileIsKeptButWalksAtMostTheBound) {
    PropertyDoc doc;
    // 4000000000 is above the signed 32-bit limit of 2147483647 but fits an unsigned count, so it
    // must survive loading. The labels are switched off, which leaves just the ticks to count.
    XmlElementHandle root = doc.Parse(
        "<properties><visible>yes</visible><tick_count>4000000000</tick_count>"
        "<show_tick_labels>no</show_tick_labels><circular_horz_radius>20</circular_horz_radius>"
        "</properties>");
    TickScene scene;
    scene.ticks.LoadProperties(doc.Node(), root);
    EXPECT_EQ(4000000000u, scene.ticks.GetTickCount());
    scene.Draw();
    // The bound acts on the walk and leaves the stored count alone; without it a file could ask
    // for four billion stamps in one draw.
    EXPECT_EQ(ZandelTickMarks::kMaxTicks, scene.line->segments.size());
}

TEST(VectorTickMarks, TicksDrawThroughTheLineTemplateOnTheCanvas) {
    ZandelTickMarks ticks;
    auto* line = new ZandelLine;
    DoubleArray widths;
    widths.Add(1.0);
    line->SetWidths(widths);
    ticks.AddChild(line);
    CanvasSurface canvas(200, 200);
    ticks.Draw(canvas.Context());
    // The tick at 270 degrees (straight up) runs from (40, 20) to (40, 24); between ticks the
    // ring stays white.
    EXPECT_GT(canvas.Darkness(80, 44), 0.5);
    // At 200 pixels for 100 units, canvas (40, 22) in the middle of that tick is pixel (80, 44).
    // Pixel (80, 60) is canvas (40, 30), past the tick's inner end, and pixel (100, 44) is canvas
    // (50, 22), to the side of it.
    EXPECT_LT(canvas.Darkness(80, 60), 0.1);
    EXPECT_LT(canvas.Darkness(100, 44), 0.1);
    EXPECT_FALSE(ticks.IsDirty());
}

TEST(VectorTickMarks, TransformGeometryScalesRadiiByAxisAndLengthsByTheMean) {
    ZandelTickMarks ticks;
    cairo_matrix_t matrix;
    // The scales are 2 and 0.5, their mean 1.25. The centre (40, 40) goes to (2 * 40 + 10, 40 / 2)
    // = (90, 20), and the radius of 20 becomes 40 across and 10 down. Lengths and label positions
    // have no axis and take the mean: 20 becomes 25, 30 becomes 37.5, 5 becomes 6.25 and 7 becomes
    // 8.75.
    cairo_matrix_init(&matrix, 2, 0, 0, 0.5, 10, 0);
    ticks.TransformGeometry(matrix, 2, 0.5);
    EXPECT_DOUBLE_EQ(90, ticks.GetCircularCenterPoint().x);
    EXPECT_DOUBLE_EQ(20, ticks.GetCircularCenterPoint().y);
    EXPECT_DOUBLE_EQ(40, ticks.GetCircularHorzRadius());
    EXPECT_DOUBLE_EQ(10, ticks.GetCircularVertRadius());
    EXPECT_DOUBLE_EQ(25, ticks.GetCircularLength());
    EXPECT_DOUBLE_EQ(37.5, ticks.GetCircularLabelPosition());
    EXPECT_DOUBLE_EQ(6.25, ticks.GetStraightLength());
    EXPECT_DOUBLE_EQ(8.75, ticks.GetStraightLabelPosition());
    EXPECT_DOUBLE_EQ(50, ticks.GetStraightStartPoint().x);
    EXPECT_DOUBLE_EQ(170, ticks.GetStraightEndPoint().x);
    EXPECT_DOUBLE_EQ(20, ticks.GetStraightEndPoint().y);
}

TEST(VectorTickMarks, PropertiesRoundTripInOrderAndACopyKeepsTheSkipList) {
    ZandelTickMarks ticks;
    ticks.SetTickMarksType(ZandelTickMarks::kStraight);
    // The count and the numbers below differ from those of new tick marks, such as 21 ticks,
    // radius 20 and sweep 270, so a property lost on the way would show.
    ticks.SetTickCount(11);
    IntArray skip;
    skip.Add(3);
    skip.Add(7);
    ticks.SetSkipTickList(skip);
    ticks.SetShowTickLabels(false);
    ticks.SetLabelStartRange(-40);
    ticks.SetLabelEndRange(160);
    ticks.SetLabelStartRotation(-30);
    ticks.SetLabelEndRotation(30);
    ticks.SetCircularDirection(ZandelTickMarks::kOutside);
    ticks.SetCircularCenterPoint({45, 55});
    ticks.SetCircularHorzRadius(30);
    ticks.SetCircularVertRadius(25);
    ticks.SetCircularAngle(180);
    ticks.SetCircularSweep(180);
    ticks.SetCircularLength(10);
    ticks.SetCircularLabelPosition(15);
    ticks.SetStraightDirection(ZandelTickMarks::kSecondSide);
    ticks.SetStraightStartPoint({10, 70});
    ticks.SetStraightEndPoint({90, 70});
    ticks.SetStraightLength(3);
    ticks.SetStraightLabelPosition(4);
    PropertyDoc doc;
    ticks.SaveProperties(doc.Root());
    XmlElementHandle root = doc.Reparse();
    EXPECT_EQ("visible object_id description tick_marks_type tick_count skip_tick_list "
              "show_tick_labels label_start_range label_end_range label_start_rotation "
              "label_end_rotation circular_direction circular_center_point circular_horz_radius "
              "circular_vert_radius circular_angle circular_sweep circular_length "
              "circular_label_position straight_direction straight_start_point "
              "straight_end_point straight_length straight_label_position ",
              doc.ChildNames(root));
    // read is filled from the reparsed text and copy from the object itself; both must then pass
    // the same checks.
    ZandelTickMarks read;
    read.LoadProperties(doc.Node(), root);
    std::unique_ptr<ZandelObject> copy(ticks.Clone());
    const ZandelTickMarks* both[] = {&read, static_cast<const ZandelTickMarks*>(copy.get())};
    for (const ZandelTickMarks* t : both) {
        EXPECT_EQ(ZandelTickMarks::kStraight, t->GetTickMarksType());
        EXPECT_EQ(11u, t->GetTickCount());
        EXPECT_TRUE(skip.Equals(t->GetSkipTickList()));
        EXPECT_FALSE(t->GetShowTickLabels());
        EXPECT_EQ(-40, t->GetLabelStartRange());
        EXPECT_EQ(160, t->GetLabelEndRange());
        EXPECT_EQ(-30, t->GetLabelStartRotation());
        EXPECT_EQ(30, t->GetLabelEndRotation());
        EXPECT_EQ(ZandelTickMarks::kOutside, t->GetCircularDirection());
        EXPECT_EQ(55, t->GetCircularCenterPoint().y);
        EXPECT_EQ(30, t->GetCircularHorzRadius());
        EXPECT_EQ(25, t->GetCircularVertRadius());
        EXPECT_EQ(180, t->GetCircularAngle());
        EXPECT_EQ(180, t->GetCircularSweep());
        EXPECT_EQ(10, t->GetCircularLength());
        EXPECT_EQ(15, t->GetCircularLabelPosition());
        EXPECT_EQ(ZandelTickMarks::kSecondSide, t->GetStraightDirection());
        EXPECT_EQ(10, t->GetStraightStartPoint().x);
        EXPECT_EQ(90, t->GetStraightEndPoint().x);
        EXPECT_EQ(3, t->GetStraightLength());
        EXPECT_EQ(4, t->GetStraightLabelPosition());
    }
    // A missing element reads as zero; the labels only for exactly "yes".
    root = doc.Parse("<properties><visible>yes</visible></properties>");
    ZandelTickMarks bare;
    bare.LoadProperties(doc.Node(), root);
    // The count drops from 21 to 0 here, so loading replaces the default even when the element is
    // absent.
    EXPECT_EQ(0u, bare.GetTickCount());
    EXPECT_FALSE(bare.GetShowTickLabels());
    EXPECT_EQ(0, bare.GetCircularHorzRadius());
}

}  // namespace

// A whole gauge made of every kind the library has, rendered through the root at window size
// and kept as a PNG: each kind's colour must show somewhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/vector/core/vector_test_fixture.h"
#include "vector/core/vector_choice.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_line.h"
#include "vector/core/vector_needle.h"
#include "vector/core/vector_picture.h"
#include "vector/core/vector_text.h"
#include "vector/core/vector_tick_marks.h"

namespace {

// The text object is returned bare, and each use below ends in an AddChild call. The same string
// field serves two purposes: a fixed caption such as "RPM x1000", or a printf-style pattern such
// as "%.0f" for a number supplied elsewhere.
ZandelText* SceneText(const char* string, ZandelPoint at, double height, RgbaColor color) {
    auto* text = new ZandelText;
    text->GetFont().SetFaceName("Default Internal");
    text->GetFont().SetSize(height, height);
    text->SetText(string);
    text->SetTextPosition(at);
    text->GetBrush().SetColor(color);
    return text;
}

ZandelEllipse* SceneDisc(ZandelPoint centre, double radius, RgbaColor color) {
    auto* disc = new ZandelEllipse;
    disc->SetCenter(centre);
    disc->SetHorzRadius(radius);
    disc->SetVertRadius(radius);
    disc->GetBrush().SetColor(color);
    // Without an outline the disc has one colour, so a probe inside it can be compared exactly.
    disc->GetPen().SetStyle(kPenTransparent);
    return disc;
}

CairoImage SceneImage() {
    CairoImage image;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns an image.
    EXPECT_TRUE(image.Allocate(64, 64, kPixelOrderArgb));
    // The pointer runs on from row to row without consulting a stride, so the loop counts on rows
    // of exactly 64 * 4 = 256 bytes.
    uint8_t* p = image.GetPixels();
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x, p += 4) {
            p[0] = 255;
            // The largest coordinate is 63, and 63 * 4 = 252, so neither ramp wraps round within
            // its byte.
            p[1] = static_cast<uint8_t>(x * 4);
            p[2] = 128;
            p[3] = static_cast<uint8_t>(y * 4);
        }
    }
    return image;
}

// The match is exact. Antialiased edge pixels are blends and do not count, so a kind passes only
// if at least one pixel carries its full colour.
bool SceneHas(const std::vector<uint32_t>& pixels, uint32_t rgb) {
    return std::find(pixels.begin(), pixels.end(), rgb) != pixels.end();
}

TEST(VectorGaugeScene, EveryKindTogetherRendersAGaugeAtWindowSize) {
    ZandelDashboard root;
    root.SetBackgroundColor(RgbaColor(40, 40, 48, 255));
    // The dashboard comes with its layers in place. The fixed parts go into child 0 and the live
    // parts into child 1, and the needle has to show over the dial.
    ZandelObject* back = root.GetChild(0);
    ZandelObject* front = root.GetChild(1);

    auto* bezel = new ZandelRoundRectangle;
    bezel->SetCenter({50, 50});
    bezel->SetWidth(96);
    bezel->SetHeight(96);
    bezel->SetRadius(6);
    bezel->GetBrush().SetColor(RgbaColor(20, 20, 24, 255));
    back->AddChild(bezel);
    // The dial spans 40 - 28 = 12 to 40 + 28 = 68 in both directions, the same x range as the
    // straight bar further down.
    back->AddChild(SceneDisc({40, 40}, 28, RgbaColor(236, 236, 228, 255)));

    auto* scale = new ZandelTickMarks;
    auto* tick = new ZandelLine;
    DoubleArray widths;
    widths.Add(0.8);
    tick->SetWidths(widths);
    scale->AddChild(tick);
    // A child of the tick marks acts as a pattern, so this position is not a place on the canvas,
    // and the format receives the label's number.
    scale->AddChild(SceneText("%.0f", {0, 0}, 2.5, RgbaColor(0, 0, 0, 255)));
    back->AddChild(scale);
    auto* minor = new ZandelTickMarks;
    minor->SetTickCount(101);
    minor->SetCircularLength(8);
    // With labels off, a line is the only child this scale needs.
    minor->SetShowTickLabels(false);
    minor->AddChild(new ZandelLine);
    back->AddChild(minor);
    auto* bar = new ZandelTickMarks;
    bar->SetTickMarksType(ZandelTickMarks::kStraight);
    bar->SetTickCount(5);
    bar->SetStraightStartPoint({12, 90});
    bar->SetStraightEndPoint({68, 90});
    bar->SetStraightLength(3);
    bar->SetStraightLabelPosition(5);
    bar->SetLabelEndRange(4);
    bar->AddChild(new ZandelLine);
    bar->AddChild(SceneText("%.0f", {0, 0}, 2.0, RgbaColor(236, 236, 228, 255)));
    back->AddChild(bar);
    back->AddChild(SceneText("RPM x1000", {40, 55}, 3.0, RgbaColor(90, 90, 90, 255)));

    auto* picture = new ZandelPicture;
    picture->SetCenterPoint({84, 14});
    picture->SetSize(16, 16);
    picture->SetImage(SceneImage());
    back->AddChild(picture);
    // No image is set on purpose. No object in this scene is given pure red, so the FF0000 looked
    // for at the end has to come from the outline of an empty picture.
    auto* placeholder = new ZandelPicture;
    placeholder->SetCenterPoint({84, 36});
    placeholder->SetSize(16, 16);
    back->AddChild(placeholder);

    auto* needle = new ZandelNeedle;
    needle->SetCircularCenterPoint({40, 40});
    ZandelPointList points;
    // Pointing at the scale's zero, 135 degrees.
    AppendPointToList(points, {40.71, 40.71});
    // The tip is 25 units from the pivot: 25 * 0.7071 = 17.68, giving 40 - 17.68 = 22.32 and 40 +
    // 17.68 = 57.68. The other two points lie 1 unit to either side of the pivot.
    AppendPointToList(points, {22.32, 57.68});
    AppendPointToList(points, {39.29, 39.29});
    auto* blade = new ZandelPolygon;
    blade->SetPoints(points);
    blade->GetBrush().SetColor(RgbaColor(220, 30, 30, 255));
    blade->GetPen().SetStyle(kPenTransparent);
    DestroyPointList(points);
    needle->AddChild(blade);
    needle->SetTestPosition(65);  // 175.5 degrees on, at 65 on the scale
    front->AddChild(needle);
    front->AddChild(SceneDisc({40, 40}, 3, RgbaColor(60, 60, 60, 255)));

    auto* readout = SceneText("%.0f rpm", {40, 68}, 4.0, RgbaColor(0, 90, 200, 255));
    readout->SetUseObdiiValue(true);
    readout->GetValue().SetValueType(4);
    readout->SetTestNumber(3250);
    front->AddChild(readout);

    // Both discs share a centre and radius, so the colour of one pixel tells which child was
    // drawn. No test number is set, which leaves the value at 0.
    auto* warning = new ZandelCondition;
    warning->AddChild(SceneDisc({84, 60}, 5, RgbaColor(255, 160, 0, 255)));
    warning->AddChild(SceneDisc({84, 60}, 5, RgbaColor(80, 80, 80, 255)));
    front->AddChild(warning);

    auto* group = new ZandelContainer;
    auto* frame = new ZandelRectangle;
    frame->SetCenter({84, 80});
    frame->SetWidth(16);
    frame->SetHeight(8);
    frame->GetBrush().SetColor(RgbaColor(0, 120, 60, 255));
    group->AddChild(frame);
    auto* tracker = new ZandelStateTracker;
    for (const char* id : {"Park", "Drive"}) {
        auto* item = new ZandelStateItem;
        item->SetStateId(id);
        item->AddChild(SceneText(id, {84, 80}, 2.5, RgbaColor(255, 255, 255, 255)));
        tracker->AddChild(item);
    }
    // Both labels sit at (84, 80), so they would overprint if the tracker drew more than the item
    // whose id matches.
    tracker->SetCurrentState("Drive");
    group->AddChild(tracker);
    front->AddChild(group);

    vectortest::CanvasSurface canvas(800, 600);
    // Render gets the pixel size and does the stretch itself, 800 / 100 = 8 across and 600 / 100 =
    // 6 down. A scale already on the context would multiply with that and move the probes below.
    cairo_identity_matrix(canvas.cr());
    root.Render(canvas.cr(), canvas.Width(), canvas.Height());
    // Cairo errors stick, and a context in error ignores further drawing, so the pixel checks
    // would mean nothing after a failure here.
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(canvas.cr()));
    const std::vector<uint32_t> pixels = canvas.Pixels();
    EXPECT_TRUE(SceneHas(pixels, 0xDC1E1E));   // the needle
    EXPECT_TRUE(SceneHas(pixels, 0xECECE4));   // the dial
    // The background (40, 40, 48) and the bezel's fill (20, 20, 24) are dark but not black, so
    // neither can pass for a tick.
    EXPECT_TRUE(SceneHas(pixels, 0x0000000));  // ticks and labels
    EXPECT_TRUE(SceneHas(pixels, 0x005AC8));   // the live readout
    EXPECT_TRUE(SceneHas(pixels, 0x00783C));   // the container's frame
    EXPECT_TRUE(SceneHas(pixels, 0xFF0000));   // the placeholder's outline
    // The canvas is stretched to the target: the condition shows its first branch.
    EXPECT_EQ(0xFFA000u, canvas.Pixel(672, 360));
    // The needle at 65 on the scale: 310.5 degrees, 18 units out from the centre.
    EXPECT_EQ(0xDC1E1Eu, canvas.Pixel(static_cast<int>((40 + 18 * 0.6494) * 8),
                                      static_cast<int>((40 - 18 * 0.7604) * 6)));
    const std::string png = canvas.WritePng("vector_gauge_scene");
    EXPECT_FALSE(png.empty());
}

}  // namespace

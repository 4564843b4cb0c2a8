// A picture of the live kinds together: three needles at the start, middle and end of their
// sweep, a condition and a state tracker, checked at probe points and left as a PNG.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/vector/core/vector_test_fixture.h"
#include "vector/core/vector_choice.h"
#include "vector/core/vector_needle.h"

namespace {

using vectortest::CanvasSurface;
using vectortest::TestShape;

const RgbaColor kPictureBlack(0, 0, 0, 255);
const RgbaColor kPictureRed(255, 0, 0, 255);
const RgbaColor kPictureGreen(0, 160, 0, 255);
const RgbaColor kPictureBlue(0, 0, 255, 255);

// A needle about the centre whose child is a thin wedge 12 units long pointing right.
ZandelNeedle* PictureNeedle(ZandelPoint centre, double value) {
    auto* needle = new ZandelNeedle;
    needle->SetCircularCenterPoint(centre);
    auto* wedge = new TestShape(
        {{centre.x, centre.y - 1}, {centre.x + 12, centre.y}, {centre.x, centre.y + 1}}, true);
    wedge->GetBrush().SetColor(kPictureBlack);
    wedge->GetPen().SetStyle(kPenTransparent);
    needle->AddChild(wedge);
    needle->SetTestNumber(value);
    return needle;
}

ZandelStateItem* PictureItem(const char* id, const RgbaColor& color) {
    auto* item = new ZandelStateItem;
    item->SetStateId(id);
    item->AddChild(TestShape::Box(60, 60, 30, 30, color));
    return item;
}

TEST(VectorLivePicture, NeedlesAtThreeValuesAConditionAndAStateTracker) {
    ZandelLayer layer;
    const double values[3] = {0, 50, 100};
    for (int i = 0; i < 3; ++i) layer.AddChild(PictureNeedle({20.0 + 30 * i, 30}, values[i]));
    auto* condition = new ZandelCondition;
    condition->AddChild(TestShape::Box(10, 60, 30, 30, kPictureRed));
    condition->AddChild(TestShape::Box(10, 60, 30, 30, kPictureGreen));
    condition->SetTestNumber(7);  // not 0: the second child
    layer.AddChild(condition);
    auto* tracker = new ZandelStateTracker;
    tracker->AddChild(PictureItem("Idle", kPictureRed));
    tracker->AddChild(PictureItem("Run", kPictureGreen));
    tracker->AddChild(PictureItem("Stop", kPictureBlue));
    tracker->SetCurrentState("Stop");
    layer.AddChild(tracker);

    CanvasSurface canvas(400, 400);
    layer.Draw(canvas.Context());
    EXPECT_FALSE(canvas.WritePng("vector_live_kinds").empty());

    // Each needle's tip 10 units out at 0, 135 and 270 degrees, and nothing where the others
    // would point.
    const double angles[3] = {0, 135, 270};
    for (int i = 0; i < 3; ++i) {
        for (double a : angles) {
            const double r = a * M_PI / 180;
            const int x = static_cast<int>((20 + 30 * i + 10 * std::cos(r)) * 4);
            const int y = static_cast<int>((30 + 10 * std::sin(r)) * 4);
            EXPECT_EQ(a == angles[i], canvas.Darkness(x, y) > 0.5) << "needle " << i << " " << a;
        }
    }
    EXPECT_EQ(0x00A000u, canvas.Pixel(100, 300));
    EXPECT_EQ(0x0000FFu, canvas.Pixel(300, 300));
}

}  // namespace

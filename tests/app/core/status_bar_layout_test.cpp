#include "app/core/status_bar_layout.h"

#include <gtest/gtest.h>

namespace {

void ExpectRect(const LayoutRect& r, int x, int y, int width, int height) {
    EXPECT_EQ(x, r.X);
    EXPECT_EQ(y, r.Y);
    EXPECT_EQ(width, r.Width);
    EXPECT_EQ(height, r.Height);
}

TEST(StatusBarLayoutTest, TwoFieldSizes) {
    struct Case {
        LayoutRect Field;
        int H;  // the shrunk height
    };
    const Case cases[] = {{{150, 2, 120, 22}, 20}, {{300, 4, 200, 37}, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.H);
        const IndicatorLayout layout = ComputeIndicatorLayout(c.Field, 50, 13, 12);
        ExpectRect(layout.Image, c.Field.X + 1, c.Field.Y + 1, c.Field.Width - 2, c.H);
        ExpectRect(layout.ScanToolBox, 2, c.H / 4, c.H, c.H / 2);
        EXPECT_EQ(c.H + 7, layout.ScanToolCaption.X);
        EXPECT_EQ((c.H - 13) / 2, layout.ScanToolCaption.Y);
        ExpectRect(layout.VehicleBox, c.H + 50 + 12, c.H / 4, c.H, c.H / 2);
        EXPECT_EQ(2 * c.H + 50 + 17, layout.VehicleCaption.X);
        EXPECT_EQ((c.H - 12) / 2, layout.VehicleCaption.Y);
    }
}

TEST(StatusBarLayoutTest, LongerCaptionMovesTheVehicleIndicatorByTheExtraWidth) {
    const LayoutRect field{0, 0, 200, 24};
    const IndicatorLayout shortCaption = ComputeIndicatorLayout(field, 48, 13, 13);
    const IndicatorLayout longCaption = ComputeIndicatorLayout(field, 96, 13, 13);
    EXPECT_EQ(shortCaption.ScanToolBox.X, longCaption.ScanToolBox.X);
    EXPECT_EQ(shortCaption.ScanToolCaption.X, longCaption.ScanToolCaption.X);
    EXPECT_EQ(shortCaption.VehicleBox.X + 48, longCaption.VehicleBox.X);
    EXPECT_EQ(shortCaption.VehicleCaption.X + 48, longCaption.VehicleCaption.X);
    // The gaps after the first caption and after the vehicle box stay.
    EXPECT_EQ(5, longCaption.VehicleBox.X - (longCaption.ScanToolCaption.X + 96));
    EXPECT_EQ(5, longCaption.VehicleCaption.X -
                     (longCaption.VehicleBox.X + longCaption.VehicleBox.Width));
}

}  // namespace

/*
 * Checks the pixel arithmetic of the status bar with plain rectangles and integers, and no window
 * is created. One group of tests feeds a field and text sizes to ComputeIndicatorLayout and checks
 * the picture with its two boxes and captions. IndicatorFieldWidth is checked through that same
 * layout, so the two must agree on the gaps. The last test runs FitStatusFieldWidths over a table
 * of totals, requests and minimums.
 */
#include "app/core/status_bar_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void StatusExpectRect(const LayoutRect& r, int x, int y, int width, int height) {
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
    // First case: field height 22 less a pixel above and below gives H = 20. The first box is then
    // at 2,5 with size 20x10, its caption at x 27, the second box at x 82 and its caption at x
    // 107. With H = 35 the halves and quarters round down: 35 / 4 = 8 and 35 / 2 = 17.
    const Case cases[] = {{{150, 2, 120, 22}, 20}, {{300, 4, 200, 37}, 35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.H);
        const IndicatorLayout layout = ComputeIndicatorLayout(c.Field, 50, 13, 12);
        StatusExpectRect(layout.Image, c.Field.X + 1, c.Field.Y + 1, c.Field.Width - 2, c.H);
        StatusExpectRect(layout.ScanToolBox, 2, c.H / 4, c.H, c.H / 2);
        EXPECT_EQ(c.H + 7, layout.ScanToolCaption.X);
        EXPECT_EQ((c.H - 13) / 2, layout.ScanToolCaption.Y);
        StatusExpectRect(layout.VehicleBox, c.H + 50 + 12, c.H / 4, c.H, c.H / 2);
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

TEST(StatusBarLayoutTest, TheIndicatorFieldHoldsTheVehicleCaptionWhole) {
    // With H = 22 the vehicle caption starts at 2 * 22 + 60 + 17 = 121 and ends at 166. The
    // picture is 2 px narrower than the field, so the two checks below accept field widths from
    // 168 to 170.
    const LayoutRect field{0, 0, IndicatorFieldWidth(24, 60, 45), 24};
    const IndicatorLayout layout = ComputeIndicatorLayout(field, 60, 13, 13);
    EXPECT_LE(layout.VehicleCaption.X + 45, layout.Image.Width);
    EXPECT_GT(layout.VehicleCaption.X + 45 + 3, layout.Image.Width) << "no more than a margin";
}

TEST(StatusBarLayoutTest, FieldsKeepTheirMinimumsAndShareTheRestByWeight) {
    const std::vector<int> weights = {-13, -11, -8, -8};
    struct Case {
        const char* name;
        int total;
        std::vector<int> requests;
        std::vector<int> minimums;
        std::vector<int> widths;
    };
    // A negative request is a weight and a positive one a width in pixels. At 1600 the weights add
    // up to 40, so the first field gets 1600 * 13 / 40 = 520. In the raised case 400 - 80 leaves
    // 320, or 160 for each of the two weighted fields. The too narrow case has minimums of 420 for
    // 300 px, and the weighted field without a minimum ends at 0.
    const Case cases[] = {
        {"room for every share", 1600, weights, {0, 170, 60, 190}, {520, 440, 320, 320}},
        // 600 px: 165 and 120 fall short of 170 and 190; 240 left, shared 13:8.
        {"two fields held", 600, weights, {0, 170, 60, 190}, {148, 170, 92, 190}},
        // Holding the indicators leaves shares of 110 for the last two fields: one more round.
        {"a second round", 500, weights, {0, 170, 100, 120}, {110, 170, 100, 120}},
        {"a fixed request is raised to its minimum", 400, {-1, 50, -1}, {0, 80, 0}, {160, 80, 160}},
        {"a fixed request above its minimum stays",
         400,
         {-1, 100, -1},
         {0, 80, 0},
         {150, 100, 150}},
        {"too narrow: the minimums overflow", 300, weights, {0, 170, 60, 190}, {0, 170, 60, 190}},
        {"the rounding goes to the last shared field", 100, {-1, -1, -1}, {}, {33, 33, 34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> widths = FitStatusFieldWidths(c.total, c.requests, c.minimums);
        EXPECT_EQ(c.widths, widths);
        // Runs over the minimums, not the widths, because the last case passes an empty list,
        // which sets no lower bound.
        for (size_t i = 0; i < c.minimums.size(); ++i) EXPECT_GE(widths[i], c.minimums[i]) << i;
    }
}

}  // namespace

/*
 * Paints the car outline into images in memory and checks single pixels against the colours
 * expected there. Positions are given in a logical box of 0 to 100 in both directions and mapped
 * to pixels through the car's offset and size, so the same points serve a panel that fits exactly,
 * one that is too wide and one that is too tall. The last test covers the placement arithmetic of
 * the tire image, which needs no drawing.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "diagnostics/core/tire_car_outline.h"

namespace {

// A pixel's colour without alpha. The comparison and the stream operator below let EXPECT_EQ check
// it and print it as numbers when it fails.
struct OutlineRgb {
    int r, g, b;
    bool operator==(const OutlineRgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& out, const OutlineRgb& c) {
    return out << c.r << "," << c.g << "," << c.b;
}

const RgbaColor kOutlineBackground(32, 32, 32, 255);
// Each tire gets a colour of its own, so two swapped arguments of the drawing call would show up
// as a wrong pixel.
const RgbaColor kRightFront(255, 0, 0, 255);
const RgbaColor kRightRear(0, 0, 255, 255);
const RgbaColor kLeftRear(255, 0, 255, 255);
const RgbaColor kLeftFront(0, 255, 0, 255);
// Must stay equal to kOutlineBackground, which is what the images are drawn with.
const OutlineRgb kBackgroundRgb{32, 32, 32};
// The body colour is not passed to DrawTireCarOutline; it is fixed on the drawing side.
const OutlineRgb kBodyRgb{192, 192, 192};

// The opaque pixel at (x, y) of an image of order 4 (B, G, R, A in memory).
OutlineRgb OutlineAt(const CairoImage& image, int x, int y) {
    // Rows are taken to follow each other without padding, four bytes to a pixel. The coordinates
    // are not checked, so they must lie inside the image.
    const uint8_t* p = image.GetPixels() + (static_cast<size_t>(y) * image.GetWidth() + x) * 4;
    return {p[2], p[1], p[0]};
}

// The pixel that holds a point of the logical 0..100 box of a picture whose car spans the
// pixels from (left, top), carWidth x carHeight.
OutlineRgb AtLogical(const CairoImage& image, double left, double top, double carWidth,
                     double carHeight, double x, double y) {
    // Rounding down picks the pixel that contains the point: at 280 x 392 the right front tire's
    // middle (79, 27.85) falls at 221.2, 109.17 and reads pixel (221, 109).
    return OutlineAt(image, static_cast<int>(std::floor(left + x * carWidth / 100)),
                     static_cast<int>(std::floor(top + y * carHeight / 100)));
}

bool OutlineNear(const OutlineRgb& a, const OutlineRgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The middles of the tires in the logical box.
constexpr double kRightTireX = 79.0;
// Mirroring at 49.3 turns x into 98.6 - x, so the left tires are at 19.6. The same formula gives
// the mirrored body and background points in the tests.
constexpr double kLeftTireX = 98.6 - kRightTireX;  // mirrored at x 49.3
constexpr double kFrontTireY = 27.85;
constexpr double kRearTireY = kFrontTireY + 44.3;

// Draws with the fixed test colours and, if a name is given, also saves the picture for viewing. A
// failed save is reported but does not stop the caller, which still gets its image.
CairoImage Draw(int width, int height, const std::string& png) {
    CairoImage image = CairoImage::CairoImageSized(width, height, kPixelOrderBgraPremul);
    DrawTireCarOutline(image, kOutlineBackground, kRightFront, kRightRear, kLeftRear, kLeftFront);
    if (!png.empty() && !image.IsEmpty()) {
        cairo_surface_t* surface = image.CreateSurface();
        EXPECT_EQ(CAIRO_STATUS_SUCCESS,
                  cairo_surface_write_to_png(
                      surface, (std::string(ORV_TEST_BINARY_DIR) + "/" + png).c_str()));
        // The surface belongs to this function and has to be released after the file is written.
        cairo_surface_destroy(surface);
    }
    return image;
}

TEST(TireCarOutlineTest, EachColourFillsItsOwnTireOnTheBody) {
    // Exactly 1 : 1.4: the logical box covers the whole image.
    const CairoImage image = Draw(280, 392, "tire_car_outline.png");
    const double w = 280, h = 392;
    EXPECT_EQ((OutlineRgb{255, 0, 0}), AtLogical(image, 0, 0, w, h, kRightTireX, kFrontTireY))
        << "top right: right front";
    EXPECT_EQ((OutlineRgb{0, 255, 0}), AtLogical(image, 0, 0, w, h, kLeftTireX, kFrontTireY))
        << "top left: left front";
    EXPECT_EQ((OutlineRgb{0, 0, 255}), AtLogical(image, 0, 0, w, h, kRightTireX, kRearTireY))
        << "bottom right: right rear";
    EXPECT_EQ((OutlineRgb{255, 0, 255}), AtLogical(image, 0, 0, w, h, kLeftTireX, kRearTireY))
        << "bottom left: left rear";
    // The body's side bars and centre bar, the combs, and the background around the car.
    EXPECT_EQ(kBodyRgb, AtLogical(image, 0, 0, w, h, 19.8, 50));
    EXPECT_EQ(kBodyRgb, AtLogical(image, 0, 0, w, h, 98.6 - 19.8, 50));
    EXPECT_EQ(kBodyRgb, AtLogical(image, 0, 0, w, h, 49.3, 60));
    EXPECT_EQ(kBodyRgb, AtLogical(image, 0, 0, w, h, 65.5, 27.85));
    EXPECT_EQ(kBodyRgb, AtLogical(image, 0, 0, w, h, 98.6 - 65.5, 27.85));
    EXPECT_EQ(kBackgroundRgb, OutlineAt(image, 1, 1));
    EXPECT_EQ(kBackgroundRgb, AtLogical(image, 0, 0, w, h, 35, 50));  // between the pieces
    EXPECT_EQ(kBackgroundRgb, AtLogical(image, 0, 0, w, h, 98.6 - 35, 50));
    EXPECT_EQ(kBackgroundRgb, AtLogical(image, 0, 0, w, h, 8, 50));
    EXPECT_EQ(kBackgroundRgb, AtLogical(image, 0, 0, w, h, 90.6, 50));
}

TEST(TireCarOutlineTest, AWidePanelHasBackgroundOnBothSidesOfTheCentredCar) {
    const CairoImage image = Draw(400, 140, "tire_car_outline_wide.png");
    // The car keeps 1 : 1.4: 100 pixels wide over the full height, centred.
    const double carWidth = 140 / 1.4, left = (400 - carWidth) / 2;
    // The car spans columns 150 to 250, so all of these columns lie outside it.
    for (int x : {5, 100, 140, 260, 300, 395}) {
        EXPECT_EQ(kBackgroundRgb, OutlineAt(image, x, 70)) << x;
    }
    EXPECT_EQ((OutlineRgb{255, 0, 0}),
              AtLogical(image, left, 0, carWidth, 140, kRightTireX, kFrontTireY));
    EXPECT_EQ((OutlineRgb{0, 255, 0}),
              AtLogical(image, left, 0, carWidth, 140, kLeftTireX, kFrontTireY));
    EXPECT_EQ(kBodyRgb, AtLogical(image, left, 0, carWidth, 140, 49.3, 60));
}

TEST(TireCarOutlineTest, ATallPanelCentresTheCarVertically) {
    const CairoImage image = Draw(100, 400, "tire_car_outline_tall.png");
    // The car is 140 pixels high and starts at row 130, so it ends at row 270 and the four rows
    // tested next lie above or below it.
    const double carHeight = 100 * 1.4, top = (400 - carHeight) / 2;
    for (int y : {5, 100, 300, 395}) EXPECT_EQ(kBackgroundRgb, OutlineAt(image, 50, y)) << y;
    EXPECT_EQ((OutlineRgb{0, 0, 255}),
              AtLogical(image, 0, top, 100, carHeight, kRightTireX, kRearTireY));
    EXPECT_EQ((OutlineRgb{255, 0, 255}),
              AtLogical(image, 0, top, 100, carHeight, kLeftTireX, kRearTireY));
}

TEST(TireCarOutlineTest, AnImageWithoutPixelsIsLeftAsItIsAndATinyOneIsPainted) {
    CairoImage empty;
    // An image without pixels must come back empty and still without a pixel order, so the drawing
    // may not allocate one.
    DrawTireCarOutline(empty, kOutlineBackground, kRightFront, kRightRear, kLeftRear, kLeftFront);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(kPixelOrderNone, empty.GetPixelOrder());

    // A car of a pixel or two: painted over the background without a failure.
    const CairoImage tiny = Draw(3, 2, "");
    // The car box is about 1.43 pixels wide and starts near x 0.79, so it reaches a little into
    // both corner columns. The tolerance allows for a slight tint there.
    EXPECT_TRUE(OutlineNear(kBackgroundRgb, OutlineAt(tiny, 0, 0), 8)) << OutlineAt(tiny, 0, 0);
    EXPECT_TRUE(OutlineNear(kBackgroundRgb, OutlineAt(tiny, 2, 1), 8)) << OutlineAt(tiny, 2, 1);
}

TEST(TireImagePlacementTest, NinetyPercentOfTheAreaAtHalfTheMargin) {
    struct Case {
        int width, height;
        int x, y, imageWidth, imageHeight;
    };
    // Width and height are treated separately. The margin is a tenth of the length in whole
    // pixels, and half of it, rounded down, is the offset: 19 has a margin of 1, which leaves 18
    // at offset 0, and 50 has a margin of 5, which leaves 45 at offset 2.
    const Case cases[] = {
        {200, 100, 10, 5, 180, 90},  // margins 20 and 10
        {9, 9, 0, 0, 9, 9},          // under 10 pixels: full size at offset 0
        {9, 300, 0, 15, 9, 270},    {10, 19, 0, 0, 9, 18},  // a margin of 1 gives offset 0
        {0, 0, 0, 0, 0, 0},         {0, 50, 0, 2, 0, 45},
    };
    for (const Case& c : cases) {
        const TireImagePlacement p = PlaceTireImage(c.width, c.height);
        EXPECT_EQ(c.x, p.X) << c.width << "x" << c.height;
        EXPECT_EQ(c.y, p.Y) << c.width << "x" << c.height;
        EXPECT_EQ(c.imageWidth, p.Width) << c.width << "x" << c.height;
        EXPECT_EQ(c.imageHeight, p.Height) << c.width << "x" << c.height;
    }
}

}  // namespace

// The staging tree's picture rendered into images: the colour at every lamp's centre for each
// light state and the red light, the countdown number, and lamps that stretch into ellipses
// on a picture wider than high.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "performance/core/drag_lights_picture.h"

namespace {

// Every test of this program sees only the test fonts; fontconfig reads the variable when it
// first starts.
const bool kLightsFontsSelected = setenv("FONTCONFIG_FILE", ORV_TEST_FONTCONFIG_FILE, 1) == 0;

struct LightsPixel {
    int r, g, b;
};

// Cairo's ARGB32 order in memory: B, G, R, A (all opaque here).
LightsPixel PixelAt(const CairoImage& image, int x, int y) {
    const uint8_t* p = image.GetPixels() + (static_cast<size_t>(y) * image.GetWidth() + x) * 4;
    return {p[2], p[1], p[0]};
}

// A lamp's centre: its colour half-way to white.
LightsPixel LampCentre(const RgbaColor& c) {
    const auto half = [](int channel) { return 255 - (255 - channel) / 2; };
    return {half(c.red), half(c.green), half(c.blue)};
}

// Within a few steps: a pixel's centre lies half a pixel off the gradient's centre.
bool Near(const LightsPixel& a, const LightsPixel& b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

const int kLightsRows[5] = {kDragLampRowFirstAmber, kDragLampRowSecondAmber, kDragLampRowThirdAmber,
                            kDragLampRowGreen, kDragLampRowRed};

TEST(DragLightsPictureTest, LampCentresForEveryStateAndTheRedLight) {
    DragLightsPicture picture;
    picture.RebuildBackground(300, 300);
    const struct {
        int state;
        bool red;
        std::set<int> lit;
    } cases[] = {
        {0, false, {}},
        {1, false, {kDragLampRowFirstAmber}},
        {2, false, {kDragLampRowFirstAmber, kDragLampRowSecondAmber}},
        {3, false, {kDragLampRowFirstAmber, kDragLampRowSecondAmber, kDragLampRowThirdAmber}},
        {4, false, {kDragLampRowGreen}},
        {4, true, {kDragLampRowGreen, kDragLampRowRed}},  // a false start
        {2, true, {kDragLampRowFirstAmber, kDragLampRowSecondAmber, kDragLampRowRed}},
        {5, false, {}},
    };
    for (const auto& c : cases) {
        const CairoImage image = picture.Render(c.state, c.red);
        ASSERT_EQ(300, image.GetWidth());
        for (int row : kLightsRows) {
            const bool lit = c.lit.count(row) != 0;
            for (int column : kDragLampColumns) {
                const LightsPixel seen = PixelAt(image, column * 3, row * 3);
                const LightsPixel wanted = LampCentre(DragLampColour(row, lit));
                EXPECT_TRUE(Near(wanted, seen))
                    << "state " << c.state << " red " << c.red << " lamp " << column << "," << row
                    << (lit ? " lit" : " dark") << ": " << seen.r << " " << seen.g << " " << seen.b;
            }
        }
    }
}

TEST(DragLightsPictureTest, DarkTreeOnTheGreyGround) {
    DragLightsPicture picture;
    picture.RebuildBackground(200, 100);
    const CairoImage& background = picture.GetBackground();
    ASSERT_EQ(200, background.GetWidth());
    ASSERT_EQ(100, background.GetHeight());
    // Beside the lamps, the ground; on the post between two lamp rows, the post's light grey.
    EXPECT_TRUE(Near({128, 128, 128}, PixelAt(background, 4, 95), 0));
    const LightsPixel post = PixelAt(background, 100, 37);
    EXPECT_GT(post.r, 200);
    EXPECT_EQ(post.r, post.b);
    // The state 0 rendering is the background itself.
    const CairoImage dark = picture.Render(0, false);
    EXPECT_EQ(0, std::memcmp(dark.GetPixels(), background.GetPixels(), 200 * 100 * 4));
}

// The columns in which the rendering differs from the dark tree.
std::set<int> ChangedColumns(const CairoImage& image, const CairoImage& dark) {
    std::set<int> columns;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const LightsPixel a = PixelAt(image, x, y), b = PixelAt(dark, x, y);
            if (a.r != b.r || a.g != b.g || a.b != b.b) columns.insert(x);
        }
    }
    return columns;
}

TEST(DragLightsPictureTest, CountdownDrawsTheNumberInTheMiddle) {
    ASSERT_TRUE(kLightsFontsSelected);
    DragLightsPicture picture;
    picture.RebuildBackground(300, 300);
    const CairoImage dark = picture.Render(0, false);
    const CairoImage one = picture.Render(-1, false);
    EXPECT_EQ("1", std::string(picture.GetCountdownText().GetText().c_str()));
    const std::set<int> oneColumns = ChangedColumns(one, dark);
    const CairoImage sixty = picture.Render(-60, false);
    EXPECT_EQ("60", std::string(picture.GetCountdownText().GetText().c_str()));
    const std::set<int> sixtyColumns = ChangedColumns(sixty, dark);
    ASSERT_FALSE(oneColumns.empty()) << "the number is drawn";
    ASSERT_FALSE(sixtyColumns.empty());
    // Two digits take more room than one; both centred about the post.
    const int oneWidth = *oneColumns.rbegin() - *oneColumns.begin();
    const int sixtyWidth = *sixtyColumns.rbegin() - *sixtyColumns.begin();
    EXPECT_GT(sixtyWidth, oneWidth * 3 / 2);
    EXPECT_NEAR(150, (*sixtyColumns.rbegin() + *sixtyColumns.begin()) / 2, 10);
    // The digit 1's ink sits right of its box's centre.
    EXPECT_NEAR(150, (*oneColumns.rbegin() + *oneColumns.begin()) / 2, 30);
    // A dark lamp under the number keeps no lit colour: the state shows no lamp.
    EXPECT_TRUE(Near(LampCentre(DragLampColour(kDragLampRowGreen, false)),
                     PixelAt(one, 30 * 3, kDragLampRowGreen * 3)));
}

TEST(DragLightsPictureTest, WidePictureDrawsEllipses) {
    // Lamp (30, 10), radius 8 units: on 400 x 200 that is 32 px across and 16 px up and down.
    const struct {
        int width, height;
        bool insideLeft;  // 20 px left of the centre is inside the lamp
    } cases[] = {{400, 200, true}, {200, 200, false}};
    for (const auto& c : cases) {
        DragLightsPicture picture;
        picture.RebuildBackground(c.width, c.height);
        const CairoImage image = picture.Render(1, false);
        const int cx = 30 * c.width / 100, cy = 10 * c.height / 100;
        const LightsPixel left = PixelAt(image, cx - 20, cy);
        EXPECT_EQ(c.insideLeft, !Near({128, 128, 128}, left)) << c.width << "x" << c.height;
        // 18 px below the centre lies outside on both.
        EXPECT_TRUE(Near({128, 128, 128}, PixelAt(image, cx - 4, cy + 18)))
            << c.width << "x" << c.height;
    }
}

TEST(DragLightsPictureTest, NoBackgroundWithoutASize) {
    DragLightsPicture picture;
    picture.RebuildBackground(0, 100);
    EXPECT_TRUE(picture.GetBackground().IsEmpty());
    EXPECT_TRUE(picture.Render(2, true).IsEmpty());
}

}  // namespace

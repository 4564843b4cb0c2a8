// The lamp picture drawn into images: the band in the lamp colour, the hole and the word.
#include <gtest/gtest.h>

#include <stdlib.h>

#include "diagnostics/core/check_engine_lamp.h"

namespace {

// Every test of this program sees only the test fonts; fontconfig reads the variable when it
// first starts.
const bool kLampFontsSelected = setenv("FONTCONFIG_FILE", ORV_TEST_FONTCONFIG_FILE, 1) == 0;

struct Pixel {
    int r, g, b, a;
};

// A pixel of an image in cairo's order (B, G, R, A premultiplied; opaque here).
Pixel LampAt(const CairoImage& image, int x, int y) {
    const uint8_t* p = image.GetPixels() + (static_cast<size_t>(y) * image.GetWidth() + x) * 4;
    return {p[2], p[1], p[0], p[3]};
}

bool Is(const Pixel& p, const RgbaColor& c) {
    return p.r == c.red && p.g == c.green && p.b == c.blue && p.a == c.alpha;
}

// Pixels of exactly the colour in the rows of the word's box below the band.
int WordPixels(const CairoImage& image, const RgbaColor& color) {
    int count = 0;
    for (int y = image.GetHeight() * 63 / 100; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) count += Is(LampAt(image, x, y), color) ? 1 : 0;
    }
    return count;
}

TEST(CheckEngineLamp, EachStateDrawsItsBandHoleAndWord) {
    ASSERT_TRUE(kLampFontsSelected);
    const RgbaColor orange(255, 102, 0, 255), green(0, 204, 0, 255), grey(96, 96, 96, 255);
    const RgbaColor black(0, 0, 0, 255);
    const struct {
        int state;
        RgbaColor color;
        bool word;
    } cases[] = {{0, grey, false}, {1, orange, true}, {2, green, true}, {7, grey, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        const LampLook look = LampLookOf(c.state);
        EXPECT_TRUE(
            Is({look.Color.red, look.Color.green, look.Color.blue, look.Color.alpha}, c.color));
        CairoImage image = RenderCheckEngineLamp(c.state, 90, 90);
        ASSERT_EQ(90, image.GetWidth());
        ASSERT_EQ(90, image.GetHeight());
        // The band's left side (logical x 11.9 to 15.7 at y 34), the hole inside it, a corner
        // of the background above the band's shoulder.
        EXPECT_TRUE(Is(LampAt(image, 12, 31), c.color));
        EXPECT_TRUE(Is(LampAt(image, 43, 31), black));
        EXPECT_TRUE(Is(LampAt(image, 1, 1), black));
        // The word is in the lamp colour, under the band; none for 0 and 7.
        const int word = WordPixels(image, c.color);
        if (c.word) {
            EXPECT_GT(word, 40);
        } else {
            EXPECT_EQ(0, word);
        }
    }
    EXPECT_STREQ("CHECK", LampLookOf(1).Word.c_str());
    EXPECT_STREQ("OK", LampLookOf(2).Word.c_str());
    EXPECT_TRUE(LampLookOf(7).Word.IsEmpty());
}

TEST(CheckEngineLamp, TheCallersTextItemIsLeftAsItWas) {
    CairoImage image;
    ASSERT_TRUE(image.Allocate(40, 40, kPixelOrderBgraPremul));
    ChartTextItem text;
    text.SetText(BaseString("OK"));
    text.GetTextStyle().SetSize(3.0, 2.0);
    DrawCheckEngineLamp(image, RgbaColor(0, 204, 0, 255), RgbaColor(0, 0, 0, 255), text);
    EXPECT_DOUBLE_EQ(30.0, text.GetPosition().x);
    EXPECT_DOUBLE_EQ(30.0, text.GetPosition().y);
    EXPECT_EQ(kJustifyCenter, text.GetVertJustification());
    EXPECT_EQ(kLayoutCharacterSize, text.GetTextStyle().GetLayoutMethod());
    EXPECT_DOUBLE_EQ(3.0, text.GetTextStyle().GetHeight());
    // An empty image is left alone.
    CairoImage empty;
    DrawCheckEngineLamp(empty, RgbaColor(), RgbaColor(), text);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(CheckEngineLamp, ThePanelPutsItsPictureInsideATenthMargin) {
    const struct {
        int w, h;
        LampPlacement expected;
    } cases[] = {
        {100, 100, {5, 5, 90, 90}},
        {15, 40, {0, 2, 14, 36}},  // 15 x 10 / 100 = 1: a 14-pixel picture at x 0
        {9, 9, {0, 0, 9, 9}},
        {0, 0, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const LampPlacement p = PlaceLamp(c.w, c.h);
        EXPECT_EQ(c.expected.X, p.X);
        EXPECT_EQ(c.expected.Y, p.Y);
        EXPECT_EQ(c.expected.Width, p.Width);
        EXPECT_EQ(c.expected.Height, p.Height);
    }
    // Nothing to draw into at zero size.
    EXPECT_TRUE(RenderCheckEngineLamp(1, 0, 0).IsEmpty());
    EXPECT_TRUE(RenderCheckEngineLamp(1, 14, 0).IsEmpty());
}

}  // namespace

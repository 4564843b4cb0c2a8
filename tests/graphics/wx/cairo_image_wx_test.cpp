// The wxImage conversions of CairoImage.
#include "graphics/cairo_image.h"

#include <gtest/gtest.h>
#include <wx/image.h>

namespace {

TEST(CairoImageWxTest, ImageWithoutAlphaIsOpaque) {
    // The false leaves the pixels uncleared, which does no harm as both are set before the
    // conversion.
    wxImage source(2, 1, false);
    source.SetRGB(0, 0, 10, 20, 30);
    source.SetRGB(1, 0, 40, 50, 60);
    ASSERT_FALSE(source.HasAlpha());
    CairoImage image = CairoImage::CairoImageFromWx(source);
    ASSERT_EQ(2, image.GetWidth());
    EXPECT_EQ(kPixelOrderArgb, image.GetPixelOrder());
    // Four bytes per pixel in the order alpha, red, green, blue. The source has no alpha, so the
    // conversion fills in 255.
    const uint8_t expected[8] = {255, 10, 20, 30, 255, 40, 50, 60};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(expected[i], image.GetPixels()[i]) << i;
}

TEST(CairoImageWxTest, AlphaRoundTripAndInvalidImages) {
    wxImage source(1, 2, false);
    // Creates the alpha channel, which must exist before single alpha values can be set.
    source.SetAlpha();
    source.SetRGB(0, 0, 255, 0, 64);
    source.SetAlpha(0, 0, 128);
    source.SetRGB(0, 1, 1, 2, 3);
    source.SetAlpha(0, 1, 255);
    CairoImage image;
    image.AssignWxImage(source);
    // Sends the pixels through premultiplied form and back. Blue 64 at alpha 128 becomes about 32,
    // and 32 x 255/128 = 63.75 rounds to 64 again.
    image.SetPixelOrder(kPixelOrderBgraPremul);
    wxImage back = image.ToWxImage();
    ASSERT_TRUE(back.IsOk());
    ASSERT_TRUE(back.HasAlpha());
    // ToWxImage has changed the order of the image itself, not of a copy.
    EXPECT_EQ(kPixelOrderArgb, image.GetPixelOrder());
    EXPECT_EQ(255, back.GetRed(0, 0));
    EXPECT_EQ(64, back.GetBlue(0, 0));
    EXPECT_EQ(128, back.GetAlpha(0, 0));
    EXPECT_EQ(3, back.GetBlue(0, 1));
    EXPECT_EQ(255, back.GetAlpha(0, 1));

    image.AssignWxImage(wxImage());  // invalid: unchanged
    EXPECT_EQ(2, image.GetHeight());
    CairoImage empty;
    EXPECT_FALSE(empty.ToWxImage().IsOk());
}

}  // namespace

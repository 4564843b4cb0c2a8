// The edition profile's pictures come from the built-in archive at their sizes.
#include "settings/edition_pictures.h"

#include <gtest/gtest.h>

#include "tests/resources/builtin_images_fixture.h"

namespace {

// Fetches the edition's logos and icons and checks that they decode at the expected pixel sizes;
// what they depict is not compared. The images are tested as plain wxImage objects, the icon
// bundle behind ORV_NEED_DISPLAY.
TEST(EditionPicturesTest, LogosAndIconDecodeAtTheirSizes) {
    const struct {
        const char* place;
        wxImage image;
        int width, height;
    } cases[] = {
        {"splash", GetEditionSplashLogo(), 416, 80},
        {"about", GetEditionAboutLogo(), 416, 80},
        {"start page", GetEditionStartPageLogo(), 416, 80},
        {"dyno", GetEditionDynoLogo(), 416, 80},
        {"drag strip", GetEditionDragStripLogo(), 300, 50},
        {"about icon", GetEditionAboutIcon(), 32, 32},
    };
    for (const auto& c : cases) {
        // An image that failed to decode has no size to read, so the test stops here and names the
        // place.
        ASSERT_TRUE(c.image.IsOk()) << c.place;
        EXPECT_EQ(c.width, c.image.GetWidth()) << c.place;
        EXPECT_EQ(c.height, c.image.GetHeight()) << c.place;
    }
}

TEST(EditionPicturesTest, IconBundleHoldsTheSixteenAndTheThirtyTwoPixelIcons) {
    ORV_NEED_DISPLAY();
    wxIconBundle bundle = GetEditionIconBundle();
    ASSERT_EQ(2u, bundle.GetIconCount());
    EXPECT_EQ(16, bundle.GetIconByIndex(0).GetWidth());
    EXPECT_EQ(32, bundle.GetIconByIndex(1).GetWidth());
    // FALLBACK_NONE accepts an exact size match alone, so a scaled or neighbouring icon cannot
    // stand in.
    EXPECT_EQ(16, bundle.GetIcon(wxSize(16, 16), wxIconBundle::FALLBACK_NONE).GetHeight());
    EXPECT_EQ(32, bundle.GetIcon(wxSize(32, 32), wxIconBundle::FALLBACK_NONE).GetHeight());
}

}  // namespace

// The image export options' file-type choice: the text the user selected, compared with the
// texts the BMP and JPEG items show, gives the toolkit's bitmap type number.
#include "settings/core/image_export_types.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageExportTypesTest, TheSelectedTextGivesItsBitmapType) {
    struct Case {
        const char* selected;
        int type;
    } cases[] = {
        {"BMP", 1},  {"bmp", 1}, {"Bmp", 1},  {"JPEG", 17}, {"jpeg", 17}, {"PNG", 15},
        {"png", 15}, {"", 15},   {"JPG", 15}, {"BMP ", 15}, {"GIF", 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.type, ImageTypeFromChoiceText(c.selected, "BMP", "JPEG")) << c.selected;
    }
    EXPECT_EQ("BMP", ImageTypeBmpText());
    EXPECT_EQ("JPEG", ImageTypeJpegText());
    EXPECT_EQ("PNG", ImageTypePngText());
}

TEST(ImageExportTypesTest, TranslatedItemsCompareAgainstTheTextTheyShow) {
    const wxString bmp = wxString::FromUTF8("Bitmap-Datei");
    const wxString jpeg = wxString::FromUTF8("JPEG-Grafik \xc3\xa4");
    EXPECT_EQ(kImageTypeBmp, ImageTypeFromChoiceText("Bitmap-Datei", bmp, jpeg));
    EXPECT_EQ(kImageTypeBmp, ImageTypeFromChoiceText("BITMAP-DATEI", bmp, jpeg));
    EXPECT_EQ(kImageTypeJpeg,
              ImageTypeFromChoiceText(wxString::FromUTF8("jpeg-grafik \xc3\xa4"), bmp, jpeg));
    EXPECT_EQ(kImageTypePng, ImageTypeFromChoiceText("PNG-Bild", bmp, jpeg));
    // The English text is not what the items show any more.
    EXPECT_EQ(kImageTypePng, ImageTypeFromChoiceText("BMP", bmp, jpeg));
    EXPECT_EQ(kImageTypePng, ImageTypeFromChoiceText("JPEG", bmp, jpeg));
}

}  // namespace

// The image row in a property grid: the held picture and its thumbnail in the cell, loading a
// picture through the file dialog seam, a file that is not a picture, typed text, the equality
// of its values and the wildcard of its file dialog.
#include "designer/properties/image_property.h"

#include <gtest/gtest.h>

#include <wx/filename.h>

#include <string>

#include "tests/designer/property_grid_fixture.h"
#include "tests/vector/core/vector_document_fixture.h"

namespace propertytest {
namespace {

// A picture whose left half is red and right half blue.
wxImage ImageHalves(int width, int height) {
    wxImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer division sets the split: a width of 300 gives red columns 0 to 149 and blue
            // ones from 150 on. With an odd width the middle column is blue.
            if (x < width / 2) {
                image.SetRGB(x, y, 255, 0, 0);
            } else {
                image.SetRGB(x, y, 0, 0, 255);
            }
        }
    }
    return image;
}

// With a single colour everywhere, one probed pixel stands for the whole picture, and scaling it
// to a thumbnail leaves the colour as it was.
wxImage ImageFilled(int width, int height, unsigned char r, unsigned char g, unsigned char b) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), r, g, b);
    return image;
}

// Compares channel by channel with a tolerance of 40 either way: 215 still passes for 255 and 40
// for 0, while 214 and 41 do not. Pure red, blue and white therefore stay distinct. The caller
// must keep x and y inside the image.
bool ImageIsColour(const wxImage& image, int x, int y, int r, int g, int b) {
    auto near = [](int a, int c) { return a >= c - 40 && a <= c + 40; };
    return near(image.GetRed(x, y), r) && near(image.GetGreen(x, y), g) &&
           near(image.GetBlue(x, y), b);
}

class ImageRowTest : public PropertyGridTest {
protected:
    // What the grid shows, read back from a screenshot of it with no row selected.
    wxImage GridPicture(const std::string& name) {
        // A selected row has its editor open over the value cell, so the selection goes first and
        // the shot shows what the row itself painted.
        grid_->ClearSelection();
        // The name becomes a file name, so a test that takes two shots gives each its own and both
        // stay on disk for a look afterwards.
        const std::string path = std::string(ORV_TEST_BINARY_DIR) + "/" + name + ".png";
        // A fatal assertion cannot stand in a function that returns a value, so a failed save is
        // noted here and the callers check the returned image with IsOk.
        EXPECT_TRUE(SaveWindowScreenshotAs(grid_, path));
        return wxImage(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG);
    }
    // The x of the first pixel of the colour along the middle of the row's value cell, -1
    // when there is none.
    int FirstInCell(const wxImage& shot, wxPGProperty* row, int r, int g, int b) {
        // Passing the row as both ends of the range gives the rectangle of that one row. Its
        // coordinates are used as pixels of the shot, which therefore has to be a shot of the grid
        // and not of the frame.
        const wxRect rect = grid_->GetPropertyRect(row, row);
        const int y = rect.y + rect.height / 2;
        // The scan starts at the splitter to leave out the label column, and stops at the edge of
        // the shot or of the row, whichever comes first, so no pixel outside the image is read.
        for (int x = grid_->GetSplitterPosition(); x < shot.GetWidth() && x < rect.GetRight();
             ++x) {
            if (ImageIsColour(shot, x, y, r, g, b)) return x;
        }
        return -1;
    }

    vectortest::ScratchFolder folder_;
};

// The row keeps the picture at full size and derives a square thumbnail whatever its shape: 300 by
// 100 becomes 64 by 64, so the proportions are not kept.
TEST_F(ImageRowTest, HoldsThePictureAndSqueezesItsThumbnailIntoTheCell) {
    const wxImage picture = ImageHalves(300, 100);
    auto* row = Add(new wxImageProperty("Picture", "Picture_Image", picture));
    EXPECT_TRUE(row->GetImage().IsSameAs(picture));
    EXPECT_EQ(300, row->GetImage().GetWidth());
    EXPECT_EQ(wxSize(64, 64), row->GetThumbnail().GetSize());
    EXPECT_EQ("wxImage", Utf8(row->GetValue().GetType()));
    // A picture has no text form, so the value string is empty even while a picture is held.
    EXPECT_EQ("", Utf8(row->GetValueAsString()));

    const wxImage shot = GridPicture("designer_image_row");
    ASSERT_TRUE(shot.IsOk());
    const int red = FirstInCell(shot, row, 255, 0, 0);
    const int blue = FirstInCell(shot, row, 0, 0, 255);
    ASSERT_GE(red, 0);
    // Red has to come first, then blue: both halves are painted, side by side and not mirrored.
    // The difference is the painted width of the red half.
    ASSERT_GT(blue, red);
    // 64 pixels of thumbnail across a cell narrower than that: each half narrower than 32.
    EXPECT_LE(blue - red, 32);
    EXPECT_GE(blue - red, 4);
}

// The second picture arrives through the grid's SetPropertyValue, and the cell must be painted
// from a thumbnail made anew from it.
TEST_F(ImageRowTest, ANewPictureIsPaintedInPlaceOfTheOnePaintedBefore) {
    auto* row =
        Add(new wxImageProperty("Picture", "Picture_Image", ImageFilled(40, 40, 255, 0, 0)));
    const wxImage before = GridPicture("designer_image_row_before");
    ASSERT_TRUE(before.IsOk());
    ASSERT_GE(FirstInCell(before, row, 255, 0, 0), 0);

    wxVariant blue;
    blue << ImageFilled(40, 40, 0, 0, 255);
    grid_->SetPropertyValue(row, blue);
    const wxImage after = GridPicture("designer_image_row_after");
    ASSERT_TRUE(after.IsOk());
    EXPECT_GE(FirstInCell(after, row, 0, 0, 255), 0);
    // Finding blue is not enough: red left anywhere along the cell's middle would mean the old
    // thumbnail still shows beside or under the new one.
    EXPECT_EQ(-1, FirstInCell(after, row, 255, 0, 0));
}

TEST_F(ImageRowTest, ARowWithoutAPicturePaintsAWhiteCell) {
    // On a green background the white found below cannot be the cell's ordinary background; it has
    // to come from the row's own painting.
    grid_->SetCellBackgroundColour(wxColour(0, 160, 0));
    auto* row = Add(new wxImageProperty("Picture", "Picture_Image"));
    EXPECT_FALSE(row->GetImage().IsOk());
    const wxImage shot = GridPicture("designer_image_row_empty");
    ASSERT_TRUE(shot.IsOk());
    EXPECT_GE(FirstInCell(shot, row, 255, 255, 255), 0);
}

TEST_F(ImageRowTest, ABitmapFileReplacesPictureAndThumbnail) {
    auto* row = Add(new wxImageProperty("Picture", "Picture_Image", ImageHalves(300, 100)));
    const std::string bmp = folder_.Path("green.bmp");
    // BMP keeps the pixels exactly, so the green of 200 can be compared without a tolerance after
    // loading.
    ASSERT_TRUE(ImageFilled(10, 20, 0, 200, 0).SaveFile(bmp, wxBITMAP_TYPE_BMP));
    prompts_.answer = bmp;
    EXPECT_TRUE(PressButton(row));
    EXPECT_EQ(1, prompts_.dialogs);
    EXPECT_EQ(grid_, prompts_.parent);
    EXPECT_EQ("Load Image File", prompts_.message);
    EXPECT_EQ(wxSize(10, 20), row->GetImage().GetSize());
    EXPECT_EQ(200, row->GetImage().GetGreen(5, 5));
    EXPECT_EQ(wxSize(64, 64), row->GetThumbnail().GetSize());
    // The middle of the 64 by 64 thumbnail; a picture of one colour keeps that colour when it is
    // scaled up from 10 by 20.
    EXPECT_EQ(200, row->GetThumbnail().GetGreen(32, 32));
    EXPECT_TRUE(prompts_.errors.empty());
}

TEST_F(ImageRowTest, AFileThatIsNotAPictureIsReportedAndChangesNothing) {
    const wxImage picture = ImageHalves(300, 100);
    auto* row = Add(new wxImageProperty("Picture", "Picture_Image", picture));
    const std::string text = folder_.Path("notes.txt");
    vectortest::WriteBytes(text, "not a picture\n");
    prompts_.answer = text;
    EXPECT_FALSE(PressButton(row));
    ASSERT_EQ(1u, prompts_.errors.size());
    // The recorded error has the form "caption: text", so this pins the caption "Error" as well as
    // the message with the full path.
    EXPECT_EQ("Error: The file \"" + text + "\" could not be loaded as a picture.",
              prompts_.errors[0]);
    EXPECT_TRUE(row->GetImage().IsSameAs(picture));
    // Column 5 lies in the left half of the thumbnail, columns 0 to 31, which is red for the old
    // picture.
    EXPECT_EQ(255, row->GetThumbnail().GetRed(5, 32));
    EXPECT_TRUE(changed_.empty());
}

TEST_F(ImageRowTest, CancelAndTypedTextChangeNothing) {
    const wxImage picture = ImageHalves(30, 10);
    auto* row = Add(new wxImageProperty("Picture", "Picture_Image", picture));
    EXPECT_FALSE(PressButton(row));  // no answer: Cancel
    EXPECT_EQ(1, prompts_.dialogs);
    // Even a text that looks like a file name is not taken as a path to load.
    EXPECT_FALSE(TypeInto(row, "picture.png"));
    EXPECT_TRUE(row->GetImage().IsSameAs(picture));
    EXPECT_EQ("", Utf8(row->GetValueAsString()));
    EXPECT_TRUE(changed_.empty());
}

// Equality goes by shared data, not by pixels. Copies of one wxImage share their reference-counted
// data and compare equal; loading the same file twice gives two separate blocks of data, so the
// values differ although the pixels match.
TEST_F(ImageRowTest, RowsOfOnePictureAreEqualAReloadIsNot) {
    const wxImage picture = ImageHalves(30, 10);
    const wxImageProperty first("A", "A", picture);
    const wxImageProperty second("B", "B", picture);
    EXPECT_TRUE(first.GetValue() == second.GetValue());

    const std::string png = folder_.Path("halves.png");
    ASSERT_TRUE(picture.SaveFile(png, wxBITMAP_TYPE_PNG));
    const wxImageProperty loaded("C", "C", wxImage(png, wxBITMAP_TYPE_PNG));
    const wxImageProperty reloaded("D", "D", wxImage(png, wxBITMAP_TYPE_PNG));
    EXPECT_FALSE(loaded.GetValue() == reloaded.GetValue());
    EXPECT_FALSE(first.GetValue() == loaded.GetValue());
}

TEST_F(ImageRowTest, AnInvalidPictureKeepsTheThumbnail) {
    const wxImage picture = ImageHalves(30, 10);
    auto* row = Add(new wxImageProperty("Picture", "Picture_Image", picture));
    // A variant of another type leaves the picture.
    row->SetValue(wxVariant(1.5));
    EXPECT_TRUE(row->GetImage().IsSameAs(picture));
    EXPECT_EQ("wxImage", Utf8(row->GetValue().GetType()));
    // An invalid image has the right variant type, so unlike the number above it is taken as the
    // value: the row then holds no valid picture, while the thumbnail stays that of the last valid
    // one.
    wxVariant invalid;
    invalid << wxImage();
    row->SetValue(invalid);
    EXPECT_FALSE(row->GetImage().IsOk());
    EXPECT_EQ(wxSize(64, 64), row->GetThumbnail().GetSize());
    EXPECT_EQ(255, row->GetThumbnail().GetRed(5, 32));
}

TEST_F(ImageRowTest, TheDialogListsTheRegisteredFormats) {
    auto* row = Add(new wxImageProperty("Picture", "Picture_Image"));
    // No answer is scripted, so the dialog ends as a Cancel; what matters is the wildcard it was
    // given.
    PressButton(row);
    const std::vector<wxString> extensions = wxImageProperty::RegisteredImageExtensions();
    EXPECT_EQ(Utf8(BuildImageWildcard(extensions)), prompts_.wildcard);
    size_t handlers = 0;
    for (auto node = wxImage::GetHandlers().GetFirst(); node; node = node->GetNext()) {
        const wxString extension = static_cast<wxImageHandler*>(node->GetData())->GetExtension();
        // Guards the index used on the next line, and must be fatal: an extra handler would
        // otherwise read past the end of the extensions.
        ASSERT_LT(handlers, extensions.size());
        EXPECT_EQ(Utf8(extension), Utf8(extensions[handlers++]));
    }
    // The loop showed that each handler has its extension, in the same order; equal counts show
    // that the list holds nothing more.
    EXPECT_EQ(handlers, extensions.size());
    for (const char* part : {"*.bmp", "BMP files (*.BMP)|*.bmp", "PNG files (*.PNG)|*.png"}) {
        EXPECT_NE(std::string::npos, prompts_.wildcard.find(part)) << part;
    }
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // wildcard begins with the entry for all images.
    EXPECT_EQ(0u, prompts_.wildcard.rfind("All Image Files|*.", 0));
}

}  // namespace
}  // namespace propertytest

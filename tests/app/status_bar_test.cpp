/*
 * Checks the status bar's connection indicators and the widths of its fields against a layout
 * worked out separately. Open() puts the bar in a real frame, the tests change states, captions or
 * sizes, and ExpectedLayout() feeds the measured field and caption into ComputeIndicatorLayout().
 * The result is compared with the image control's rectangle, and its boxes tell CentreOf() which
 * pixels to read from the drawn bitmap. Events have to be pumped after a resize before the two can
 * agree.
 */
#include "app/status_bar.h"

#include <gtest/gtest.h>

#include <string>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/utils.h>

#include "app/core/status_bar_layout.h"
#include "tests/app/app_gui_fixture.h"

namespace {

class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override { ORV_NEED_DISPLAY(); }
    void Open(int width) {
        frame_ = new wxFrame(nullptr, wxID_ANY, "status bar", wxPoint(0, 0), wxSize(width, 120));
        bar_ = new KestrixStatusBar(frame_, 10263,
                                    wxST_SIZEGRIP | wxFULL_REPAINT_ON_RESIZE | wxNO_BORDER |
                                        wxCLIP_CHILDREN | wxCLIP_SIBLINGS);
        // Negative widths are shares in wxStatusBar. Of 40 parts field 1, which holds the
        // indicators, gets 11: as a plain share that is 165 of 600 pixels. The last test asks for
        // more than shares, namely widths that fit the texts.
        const int widths[] = {-13, -11, -8, -8};
        bar_->SetFieldsCount(4, widths);
        frame_->SetStatusBar(bar_);
        frame_->Show();
        Pump();
    }
    void TearDown() override {
        // Null when the test was skipped or has already destroyed its frame.
        if (frame_) frame_->Destroy();
        Pump();
    }
    static void Pump() { PumpWindowEvents(); }
    // The colour drawn at the centre of a rectangle of the indicator image.
    wxColour CentreOf(const LayoutRect& r) const {
        // Reads the control's bitmap and not the screen, so it works even where the bar reaches
        // past the display. The rectangle is in image coordinates and must lie inside the image: X
        // 4 and Width 10 read column 9.
        const wxImage image = bar_->GetIndicatorImage()->GetBitmap().ConvertToImage();
        const int x = r.X + r.Width / 2;
        const int y = r.Y + r.Height / 2;
        return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
    // Takes the caption as a parameter so that a test can ask for the layout of a translated text.
    // In the result Image is placed in the bar, while the boxes and captions are placed within
    // that image.
    IndicatorLayout ExpectedLayout(const wxString& caption = "Scan Tool") const {
        wxRect field;
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(bar_->GetFieldRect(1, field));
        wxFont bold = bar_->GetFont();
        bold.MakeBold();
        wxCoord width = 0, height = 0;
        // Measured in bold, the font the expected layout is based on; the regular font would give
        // other widths and move the vehicle box.
        bar_->GetTextExtent(caption, &width, &height, nullptr, nullptr, &bold);
        return ComputeIndicatorLayout({field.x, field.y, field.width, field.height}, width, height,
                                      height);
    }
    int CaptionWidth(const wxString& caption) const {
        wxFont bold = bar_->GetFont();
        bold.MakeBold();
        wxCoord width = 0, height = 0;
        bar_->GetTextExtent(caption, &width, &height, nullptr, nullptr, &bold);
        return width;
    }
    void Screenshot(const char* name) {
        // The ASSERT below leaves only this helper; the calling test carries on after a failed
        // picture.
        frame_->Refresh();
        ASSERT_TRUE(SaveWindowScreenshot(bar_, name)) << name;
    }

    // The indicators as drawn, straight from the image control.
    void SaveIndicators(const char* name) {
        const std::string path = std::string(ORV_TEST_BINARY_DIR) + "/" + name;
        ASSERT_TRUE(bar_->GetIndicatorImage()->GetBitmap().ConvertToImage().SaveFile(
            path, wxBITMAP_TYPE_PNG))
            << path;
    }

    wxFrame* frame_ = nullptr;
    KestrixStatusBar* bar_ = nullptr;
};

TEST_F(StatusBarTest, IndicatorsShowTheStatesInTheirField) {
    Open(600);
    EXPECT_FALSE(bar_->IsInterfaceConnected());
    EXPECT_FALSE(bar_->IsVehicleConnected());
    // Only the vehicle is set, so the two boxes must differ and a mix-up of the two states would
    // show.
    bar_->SetVehicleConnected(true);
    Pump();
    const IndicatorLayout expected = ExpectedLayout();
    EXPECT_EQ(wxRect(expected.Image.X, expected.Image.Y, expected.Image.Width,
                     expected.Image.Height),
              bar_->GetIndicatorImage()->GetRect());
    EXPECT_EQ(*wxRED, CentreOf(expected.ScanToolBox));
    EXPECT_EQ(*wxGREEN, CentreOf(expected.VehicleBox));
    Screenshot("status_bar_600.png");
    SaveIndicators("status_bar_indicators_600.png");
    bar_->SetVehicleConnected(false);
    // No Pump() comes before this check: the setter itself has to redraw the bitmap.
    EXPECT_EQ(*wxRED, CentreOf(expected.VehicleBox));
}

TEST_F(StatusBarTest, ResizingRedrawsAtTheNewFieldSize) {
    Open(600);
    const int narrow = bar_->GetIndicatorImage()->GetRect().width;
    // Kept from before the resize, as the wait below ends when the bar's width differs from it.
    const int barWidth = bar_->GetSize().GetWidth();
    frame_->SetSize(900, 120);
    // The window system sizes the frame, and the frame its status bar, in later events.
    ASSERT_TRUE(guitest::WaitFor([&] { return bar_->GetSize().GetWidth() != barWidth; },
                                 "the status bar to take the frame's new width"));
    // The wait ends as soon as the bar has its new width; events still queued by the resize are
    // handled here before the layout is compared.
    Pump();
    const IndicatorLayout expected = ExpectedLayout();
    const wxRect wide = bar_->GetIndicatorImage()->GetRect();
    EXPECT_GT(wide.width, narrow);
    EXPECT_EQ(expected.Image.Width, wide.width);
    EXPECT_EQ(expected.Image.X, wide.x);
    SaveIndicators("status_bar_indicators_900.png");
}

TEST_F(StatusBarTest, WiderFrameShowsBothCaptions) {
    Open(1000);
    bar_->SetInterfaceConnected(true);
    bar_->SetVehicleConnected(true);
    Pump();
    const IndicatorLayout expected = ExpectedLayout();
    EXPECT_EQ(*wxGREEN, CentreOf(expected.ScanToolBox));
    EXPECT_EQ(*wxGREEN, CentreOf(expected.VehicleBox));
    SaveIndicators("status_bar_indicators_1000.png");
}

TEST_F(StatusBarTest, CaptionTwiceAsLongMovesTheVehicleIndicatorByTheExtraWidth) {
    // Wide enough to give the longer caption room in field 1.
    Open(1200);
    const IndicatorLayout english = ExpectedLayout();
    const char* longCaption = "Scan Tool Adaptor";
    {
        ScopedTestTranslations translations(
            std::map<std::string, std::string>{{"Scan Tool", longCaption}});
        // Makes sure the replacement catalogue is in force; otherwise the checks below would be
        // measuring the English text.
        ASSERT_EQ(wxString(longCaption), _("Scan Tool"));
        // The state changes while the translation is active, so the redraw it causes picks up the
        // long caption. It also turns the vehicle box green, which makes it distinguishable from
        // the red scan tool box.
        bar_->SetVehicleConnected(true);
        Pump();
        const IndicatorLayout translated = ExpectedLayout(longCaption);
        const int englishWidth = CaptionWidth("Scan Tool");
        const int extra = CaptionWidth(longCaption) - englishWidth;
        // Whole-number form of extra >= 0.8 * englishWidth, so the long caption is at least 1.8
        // times as wide. With 60 and 120 pixels, extra is 60 and 600 >= 480 holds.
        ASSERT_GE(extra * 10, englishWidth * 8) << "about twice as long";
        EXPECT_EQ(english.VehicleBox.X + extra, translated.VehicleBox.X);
        EXPECT_EQ(english.VehicleCaption.X + extra, translated.VehicleCaption.X);
        // The scan tool box stands before its caption, so a longer caption must not move it.
        EXPECT_EQ(english.ScanToolBox.X, translated.ScanToolBox.X);
        // The drawn picture follows: the vehicle box is green where the longer layout puts it,
        // and the English layout's vehicle box is now covered by the caption, not the box.
        EXPECT_EQ(*wxGREEN, CentreOf(translated.VehicleBox));
        EXPECT_EQ(*wxRED, CentreOf(translated.ScanToolBox));
        EXPECT_NE(*wxGREEN, CentreOf(english.VehicleBox));
        // The bar is wider than the test display: the drawn indicators are the picture.
        SaveIndicators("status_bar_indicators_long_caption.png");
    }
}

// The bar as the main frame fills it: the vehicle's description and the connection's state in
// the last two fields, at the narrow and the wide frame that cut them with fixed shares.
TEST_F(StatusBarTest, IndicatorsAndTextsKeepTheWidthTheirTextNeeds) {
    const wxString description = "2004 Make Model";
    const wxString connection = "Connected: Generic OBD-II";
    for (int width : {600, 900}) {
        SCOPED_TRACE(width);
        Open(width);
        bar_->SetStatusText("Connects to the vehicle", 0);
        bar_->SetStatusText(description, 2);
        bar_->SetStatusText(connection, 3);
        bar_->SetVehicleConnected(true);
        Pump();
        const IndicatorLayout expected = ExpectedLayout();
        const wxRect image = bar_->GetIndicatorImage()->GetRect();
        EXPECT_EQ(expected.Image.Width, image.width);
        // Both terms count from the image's left edge, so the caption is whole when its end does
        // not pass the image's width.
        EXPECT_LE(expected.VehicleCaption.X + CaptionWidth("Vehicle"), image.width)
            << "the vehicle caption whole";
        // Only the last field shares its room with the size grip, taken here as a square as high
        // as the bar. A 150 pixel text in a 22 pixel high bar then needs 150 + 4 + 22 = 176 pixels
        // in field 3, but 154 in field 2.
        const struct {
            int field;
            wxString text;
            int grip;
        } texts[] = {{2, description, 0}, {3, connection, bar_->GetClientSize().y}};
        for (const auto& t : texts) {
            wxRect rect;
            ASSERT_TRUE(bar_->GetFieldRect(t.field, rect));
            EXPECT_LE(bar_->GetTextExtent(t.text).x + 4 + t.grip, rect.width) << t.field;
        }
        // Widening some fields must come out of the others: a larger sum would push the last field
        // out of the bar, a smaller one would leave a gap.
        int sum = 0;
        for (int i = 0; i < bar_->GetFieldsCount(); ++i) sum += bar_->GetStatusWidth(i);
        EXPECT_EQ(bar_->GetClientSize().x, sum) << "the fields fill the bar";
        wxRect first;
        ASSERT_TRUE(bar_->GetFieldRect(0, first));
        EXPECT_GT(first.width, 0) << "the help field keeps the rest";
        Screenshot(width == 600 ? "status_bar_texts_600.png" : "status_bar_texts_900.png");
        frame_->Destroy();
        // Stops TearDown() from destroying the frame again after the last width.
        frame_ = nullptr;
        Pump();
    }
}

}  // namespace

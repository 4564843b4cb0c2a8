// The box layout view's printing on the display: the pictures of its boxes and of the whole
// view, the HTML printout with its title, heading and pages, and the pictures' stay in the
// memory file system, which ends with the printout.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/cmndata.h>
#include <wx/dcmemory.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/html/htmprint.h>
#include <wx/image.h>

#include "app/report_printout.h"
#include "app/tab_host.h"
#include "dashboards/box.h"
#include "dashboards/box_layout_view.h"
#include "settings/core/edition_profile.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/dashboards/dashboard_box_fixture.h"
#include "tests/resources/gui_test_fixture.h"

namespace {

std::string PrintoutUtf8(const wxString& text) { return text.utf8_string(); }

// Searching on from at + 1 also counts overlapping matches: "aa" occurs twice in "aaa".
size_t PrintoutCount(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Colours are compared as text such as "200,30,30", so a failed check prints readable values.
std::string PrintoutRgb(const wxImage& image, int x, int y) {
    return std::to_string(image.GetRed(x, y)) + "," + std::to_string(image.GetGreen(x, y)) + "," +
           std::to_string(image.GetBlue(x, y));
}

// Same format as the image overload, so a pixel can be compared directly with the colour a box was
// filled with.
std::string PrintoutRgb(const wxColour& colour) {
    return std::to_string(colour.Red()) + "," + std::to_string(colour.Green()) + "," +
           std::to_string(colour.Blue());
}

// A box whose content is one colour, or nothing at all, and that remembers how it was drawn.
class PrintoutTestBox : public Box {
public:
    wxString caption = "Engine RPM";
    wxString kind = "Gauge";
    // Negative sides mean no best size; the box is then drawn at the size asked for.
    wxSize best = wxSize(-1, -1);
    bool paints = true;
    wxColour fill = wxColour(200, 30, 30);

    int draws = 0;
    wxRect drawnAt;
    bool printing = false, transparentBackground = false, blackText = false;

    void DrawContent(wxDC& dc, const wxRect& rect, bool print, bool transparent,
                     bool black) override {
        // Recorded before the early return, so a box that paints nothing still reports the options
        // it was drawn with.
        ++draws;
        drawnAt = rect;
        printing = print;
        transparentBackground = transparent;
        blackText = black;
        if (!paints) return;
        // With a pen the rectangle would get an outline of another colour, and the checks of edge
        // pixels could not tell it from the printed border.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(fill));
        dc.DrawRectangle(rect);
    }
    wxString GetCaption() const override { return caption; }
    wxString GetKindName() const override { return kind; }
    wxSize GetBestBoxSize() const override { return best; }
};

// A main frame as far as printing asks: the page set-up of its reports.
class PrintoutTestHost : public KestrixTabHost {
public:
    wxPageSetupDialogData setup;

    // Paper and margins in millimetres.
    void SetPage(int paperWidth, int paperHeight, int margin) {
        setup.SetPaperSize(wxSize(paperWidth, paperHeight));
        setup.SetMarginTopLeft(wxPoint(margin, margin));
        setup.SetMarginBottomRight(wxPoint(margin, margin));
    }
    // Hands out the host's own object, so a later SetPage shows in the next printout and the host
    // has to outlive the use of the pointer.
    const wxPageSetupDialogData* GetReportPageSetup() const override { return &setup; }

    // The overrides from here on do nothing or answer with an empty list, null or false: printing
    // takes only the page set-up from this host.
    void ActivateTab(wxWindow*) override {}
    void CloseTab(wxWindow*, bool) override {}
    void AddDynamicTab(KestrixChildFrame*) override {}
    void CloseDynamicTabs() override {}
    std::vector<KestrixChildFrame*> GetAllTabs() const override { return {}; }
    std::vector<KestrixChildFrame*> GetDynamicTabList() const override { return {}; }
    wxWindow* GetActiveTab() const override { return nullptr; }
    void ShowDiagnosticsStartPage() override {}
    void ShowObdiiSettingsTab() override {}
    void RefreshAllTabs(bool) override {}
    void NotifyLogFileChanged() override {}
    bool TabHasReport(wxWindow*) const override { return false; }
    wxHtmlPrintout* CreateTabPrintout(wxWindow*) const override { return nullptr; }
    bool IsPlaybackActive() const override { return false; }
    void UpdateTitle() override {}
    bool IsStatusCancelled(const StatusInfo&) const override { return false; }
};

// The picture the memory file system holds under the name; an invalid image when none.
wxImage PrintoutMemoryPicture(const wxString& name) {
    wxFileSystem fs;
    // OpenFile returns null for a name the memory file system does not hold, which is how the
    // tests see that a picture is gone. The caller owns the file.
    std::unique_ptr<wxFSFile> file(fs.OpenFile("memory:" + name));
    if (!file) return wxImage();
    // The stream belongs to the file, so the image is decoded while the file is still open. The
    // pixels then live in the image and stay valid after the picture is removed.
    return wxImage(*file->GetStream(), wxBITMAP_TYPE_BMP);
}

// Lays page of the printout out on a white bitmap of the size, as printing does.
wxBitmap RenderPrintoutTestPage(wxHtmlPrintout& printout, int page, const wxSize& size,
                                int* pageCount) {
    wxBitmap bitmap(size.x, size.y, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    // The order matters: SetUp gives the printout its device context and page size,
    // OnPreparePrinting breaks the HTML into pages for them, and only then do GetPageInfo and
    // HasPage have answers.
    EXPECT_TRUE(printout.SetUp(dc));
    printout.OnPreparePrinting();
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    *pageCount = maxPage;
    EXPECT_TRUE(printout.OnBeginDocument(page, page));
    EXPECT_TRUE(printout.HasPage(page));
    EXPECT_TRUE(printout.OnPrintPage(page));
    printout.OnEndDocument();
    // The bitmap has to be released from the device context before others read it or select it
    // elsewhere.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

// Counts exact matches only. Pixels blended by scaling or smoothing are left out, so checks on a
// scaled page use lower bounds instead of exact numbers.
int PrintoutPixels(const wxImage& image, const wxColour& colour) {
    int n = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                image.GetBlue(x, y) == colour.Blue())
                ++n;
    return n;
}

// A shown dashboard window titled "My Dash" whose view is 600 × 400 pixels, on a printable page
// of 700 × 900 (paper 218 × 340 mm with margins of 10 mm).
class BoxLayoutPrintoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        // Handlers are registered for the whole process, while SetUp runs once per test. The
        // static initialiser adds the handler a single time, before the first printout stores a
        // picture.
        static const bool memoryFiles = [] {
            wxFileSystem::AddHandler(new wxMemoryFSHandler);
            return true;
        }();
        (void)memoryFiles;
        host_.SetPage(218, 340, 10);
        frame_ = new DashboardHostFrame(wxSize(600, 400));
        frame_->SetTitle("My Dash");
        ASSERT_TRUE(frame_->ShowAndWait());
        view_ = frame_->GetView();
    }
    void TearDown() override {
        // TearDown runs even when SetUp stopped early, so the frame may not have been created. A
        // top-level window is ended with Destroy, not delete.
        if (frame_ != nullptr) frame_->Destroy();
        // Destroy only schedules the deletion of a frame; handling the events here lets it happen
        // before the next test, while host_ still exists.
        PumpWindowEvents(true);
    }
    // Caption and fill are set before Create; tests change other fields, such as kind or best,
    // through the returned pointer before they print. No test deletes the box.
    PrintoutTestBox* AddBox(const BoxRect& rect, const wxString& caption, const wxColour& fill) {
        auto* box = new PrintoutTestBox;
        box->caption = caption;
        box->fill = fill;
        box->Create(view_);
        box->SetPixelRect(rect, true, true);
        return box;
    }
    // What the numbers mean, as the tests below show: text 0 asks for black text, background 0 for
    // a transparent background, print type 0 for one picture of the whole dashboard and 1 for one
    // item per page. The values stay with the view until the next call.
    void SetOptions(int32_t text, int32_t background, int32_t printType, bool border) {
        DashPrintOptions options;
        options.Text = text;
        options.Background = background;
        options.PrintType = printType;
        options.Border = border;
        view_->SetPrintOptions(options);
    }

    PrintoutTestHost host_;
    DashboardHostFrame* frame_ = nullptr;
    DashboardHostView* view_ = nullptr;
};

TEST_F(BoxLayoutPrintoutTest, ThePageSizeComesFromTheHostsPageSetupOrA4) {
    // The expected widths are about 3.54 pixels per millimetre between the margins, cut to whole
    // pixels: 198 mm gives 700. The heights fit 3 pixels per millimetre of paper less 6 per
    // millimetre of margin: 340 × 3 - 20 × 6 = 900.
    EXPECT_EQ(wxSize(700, 900), GetReportPrintablePageSize(&host_));
    host_.SetPage(210, 297, 20);
    // 170 mm remain across, giving 601; the height is 297 × 3 - 40 × 6 = 651.
    EXPECT_EQ(wxSize(601, 651), GetReportPrintablePageSize(&host_));
    // Before the page set-up knows its paper, and without a host: A4.
    PrintoutTestHost fresh;
    fresh.setup.SetMarginTopLeft(wxPoint(10, 10));
    fresh.setup.SetMarginBottomRight(wxPoint(10, 10));
    // The A4 paper is assumed but the host's margins still count: 190 mm across gives 672, and 891
    // - 120 = 771 down.
    EXPECT_EQ(wxSize(672, 771), GetReportPrintablePageSize(&fresh));
    // Without a host there are no margins either, so the whole 210 × 297 mm is used.
    EXPECT_EQ(wxSize(743, 891), GetReportPrintablePageSize(nullptr));

    AddBox(BoxRect(0, 0, 200, 100), "Engine RPM", *wxRED);
    SetOptions(0, 0, 1, false);
    std::unique_ptr<PictureReportPrintout> printout(view_->BuildHtmlPrintout(nullptr));
    ASSERT_NE(nullptr, printout);
    const PictureReportPrintout* content = printout.get();
    ASSERT_EQ(1u, content->GetPictures().size());
    // The 200 × 100 box is scaled by min(743 / 200, 891 / 100) = 3.715; the height of 371.5 is cut
    // to 371. This shows that a printout without a host uses the page size checked above.
    EXPECT_EQ(wxSize(743, 371), PrintoutMemoryPicture(content->GetPictures()[0]).GetSize());
}

TEST_F(BoxLayoutPrintoutTest, TheTitleAndTheHeadingCarryTheTabTitle) {
    AddBox(BoxRect(0, 0, 200, 100), "Boost <psi> & more", *wxBLUE);
    SetOptions(0, 0, 1, false);
    std::unique_ptr<PictureReportPrintout> printout(view_->BuildHtmlPrintout(&host_));
    ASSERT_NE(nullptr, printout);
    // The printout's title is plain text for the print system, so it keeps its ordinary blank;
    // only the heading in the HTML is escaped.
    EXPECT_EQ(PrintoutUtf8(GetEditionProductName() + " - My Dash"),
              PrintoutUtf8(printout->GetTitle()));
    const PictureReportPrintout* content = printout.get();
    ASSERT_NE(nullptr, content);
    const std::string html = PrintoutUtf8(content->GetPageHtml());
    EXPECT_NE(std::string::npos, html.find("  <h3><u>My&nbsp;Dash</u></h3><br>")) << html;
    // Unlike the heading, a caption keeps ordinary blanks and escapes just its markup characters.
    // The two blanks before the break are part of the expected text.
    EXPECT_NE(std::string::npos, html.find("Boost &lt;psi&gt; &amp; more  <br>")) << html;
    EXPECT_EQ(std::string::npos, html.find("<psi>")) << "a caption is text, not markup";
}

// The title's markup characters print as text, its blanks as non-breaking spaces, and the one
// picture of the whole dashboard leaves the memory file system with its printout.
TEST_F(BoxLayoutPrintoutTest, AMarkupTitleHeadsTheWholeDashboardAsText) {
    frame_->SetTitle("A<B & C");
    AddBox(BoxRect(0, 0, 200, 100), "Engine RPM", *wxRED);
    SetOptions(0, 0, 0, false);
    auto* printout = view_->BuildHtmlPrintout(&host_);
    ASSERT_NE(nullptr, printout);
    EXPECT_EQ(PrintoutUtf8(GetEditionProductName() + " - A<B & C"),
              PrintoutUtf8(printout->GetTitle()));
    ASSERT_EQ(1u, printout->GetPictures().size());
    // A copy, because the list it comes from goes away with the printout, and the name is needed
    // afterwards.
    const wxString picture = printout->GetPictures()[0];
    // Compares the complete page, so a change to any tag or blank in the generated HTML shows up
    // here, including the empty page title and the lack of a caption.
    EXPECT_EQ(
        "<html> <head> <title></title> </head> <body>  <h3><u>A&lt;B&nbsp;&amp;&nbsp;C</u></h3>"
        "<br>  <br>  <font face=Verdana>  <img src=\"memory:" +
            PrintoutUtf8(picture) + "\"><br>  </font> </body></html>",
        PrintoutUtf8(printout->GetPageHtml()));
    // The 600 × 400 view is scaled by min(700 / 600, 900 / 400) = 7 / 6, and the height of 466.67
    // is cut to 466.
    EXPECT_EQ(wxSize(700, 466), PrintoutMemoryPicture(picture).GetSize());
    delete printout;
    EXPECT_FALSE(PrintoutMemoryPicture(picture).IsOk()) << "the picture outlived its printout";
}

TEST_F(BoxLayoutPrintoutTest, OneItemPerPageGivesEachBoxItsPageAndPicture) {
    const wxColour fills[] = {wxColour(200, 30, 30), wxColour(30, 160, 30), wxColour(30, 30, 200)};
    PrintoutTestBox* first = AddBox(BoxRect(0, 0, 200, 100), "Engine RPM", fills[0]);
    AddBox(BoxRect(200, 0, 100, 200), "Vehicle Speed", fills[1])->kind = "Graph";
    AddBox(BoxRect(0, 200, 300, 150), "Fuel Trim", fills[2])->kind = "Table";
    SetOptions(1, 1, 1, false);

    auto* printout = view_->BuildHtmlPrintout(&host_);
    ASSERT_NE(nullptr, printout);
    const PictureReportPrintout* content = printout;
    ASSERT_NE(nullptr, content);
    const std::string html = PrintoutUtf8(content->GetPageHtml());
    const size_t captions[] = {html.find("Engine RPM  <br>"), html.find("Vehicle Speed  <br>"),
                               html.find("Fuel Trim  <br>")};
    // Checked apart from the order below: npos is the largest size_t, so a missing last caption
    // would still pass as coming after the others.
    for (size_t at : captions) EXPECT_NE(std::string::npos, at) << html;
    EXPECT_LT(captions[0], captions[1]);
    EXPECT_LT(captions[1], captions[2]);
    // Breaks stand between boxes, so three boxes need two.
    EXPECT_EQ(2u, PrintoutCount(html, "<div style=\"page-break-before:always\"></div>"));
    EXPECT_GT(html.find("page-break"), captions[0]) << "no break before the first box";

    ASSERT_EQ(3u, content->GetPictures().size());
    const std::vector<wxString> pictures = content->GetPictures();
    EXPECT_EQ(3u, std::set<wxString>(pictures.begin(), pictures.end()).size());
    // The smaller of the two ratios decides. 200 × 100 grows by min(3.5, 9) to 700 × 350, 100 ×
    // 200 by min(7, 4.5) to 450 × 900, and 300 × 150 by min(7 / 3, 6) to 700 × 350.
    const wxSize sizes[] = {wxSize(700, 350), wxSize(450, 900), wxSize(700, 350)};
    for (size_t i = 0; i < pictures.size(); ++i) {
        SCOPED_TRACE(PrintoutUtf8(pictures[i]));
        EXPECT_NE(std::string::npos,
                  html.find(PrintoutUtf8("<img src=\"memory:" + pictures[i] + "\">")));
        const wxImage picture = PrintoutMemoryPicture(pictures[i]);
        ASSERT_TRUE(picture.IsOk());
        EXPECT_EQ(sizes[i], picture.GetSize()) << "a box fills the page keeping its shape";
        // The fills differ, so the middle pixel proves that each name leads to the picture of its
        // own box and not to a neighbour's.
        EXPECT_EQ(PrintoutRgb(fills[i]),
                  PrintoutRgb(picture, picture.GetWidth() / 2, picture.GetHeight() / 2));
    }
    // The kind was changed after the box was added, so the picture's name takes the kind the box
    // has when it is printed.
    EXPECT_NE(std::string::npos, PrintoutUtf8(pictures[1]).find("-Graph.bmp"));
    // The options were text 1 and background 1, so neither black text nor a transparent background
    // is passed on.
    EXPECT_TRUE(first->printing);
    EXPECT_FALSE(first->blackText);
    EXPECT_FALSE(first->transparentBackground);

    // The pages as printing lays them out: one per box.
    int pageCount = 0;
    // Laying out the pages reads the pictures back from the memory file system, so the printout
    // has to be alive here.
    const wxBitmap page = RenderPrintoutTestPage(*printout, 1, wxSize(1000, 1500), &pageCount);
    EXPECT_EQ(3, pageCount);
    // Half of the picture's 245,000 pixels is enough, which leaves room for the scaling between
    // the HTML page and this bitmap.
    EXPECT_GT(PrintoutPixels(page.ConvertToImage(), fills[0]), 700 * 350 / 2)
        << "the first page shows the first box's picture";
    EXPECT_TRUE(page.ConvertToImage().SaveFile(
        std::string(ORV_TEST_BINARY_DIR) + "/dash_printout_item_page.png", wxBITMAP_TYPE_PNG));

    delete printout;
    for (const wxString& name : pictures)
        EXPECT_FALSE(PrintoutMemoryPicture(name).IsOk())
            << PrintoutUtf8(name) << " outlived its printout";
}

TEST_F(BoxLayoutPrintoutTest, PictureNamesAreNeverReusedAndLeaveWithTheirOwnPrintout) {
    AddBox(BoxRect(0, 0, 200, 100), "Engine RPM", *wxRED);
    // Both print types are tried, because the whole-dashboard picture and the pictures of single
    // boxes must follow the same naming rule.
    for (int32_t printType : {0, 1}) {
        SCOPED_TRACE(printType);
        SetOptions(0, 0, printType, false);
        // Printouts made one after another, within a second and often at the address the one
        // before was freed from.
        std::set<wxString> names;
        for (int i = 0; i < 5; ++i) {
            std::unique_ptr<PictureReportPrintout> printout(view_->BuildHtmlPrintout(&host_));
            // The printout dies at the end of each round but its names stay in the set, so a name
            // used again by a later printout fails to insert.
            for (const wxString& name : printout->GetPictures())
                EXPECT_TRUE(names.insert(name).second) << PrintoutUtf8(name) << " again";
        }
        EXPECT_EQ(5u, names.size());

        std::unique_ptr<PictureReportPrintout> earlier(view_->BuildHtmlPrintout(&host_));
        std::unique_ptr<PictureReportPrintout> later(view_->BuildHtmlPrintout(&host_));
        // The names are copied while both printouts live; the lists inside them cannot be read
        // after reset.
        const std::vector<wxString> earlierPictures = earlier->GetPictures();
        const std::vector<wxString> laterPictures = later->GetPictures();
        ASSERT_EQ(1u, earlierPictures.size());
        ASSERT_EQ(1u, laterPictures.size());
        EXPECT_NE(earlierPictures[0], laterPictures[0]);

        // Removing pictures must go by the printout's own names. If both used one name, this would
        // also take away the picture of the later printout.
        earlier.reset();
        EXPECT_FALSE(PrintoutMemoryPicture(earlierPictures[0]).IsOk());
        EXPECT_TRUE(PrintoutMemoryPicture(laterPictures[0]).IsOk())
            << "the other printout keeps its own";
        // A printout made now, perhaps at the freed one's address, shows what the view shows now.
        static_cast<PrintoutTestBox*>(view_->GetBox(0))->fill = *wxGREEN;
        std::unique_ptr<PictureReportPrintout> again(view_->BuildHtmlPrintout(&host_));
        const wxImage picture = PrintoutMemoryPicture(again->GetPictures().at(0));
        ASSERT_TRUE(picture.IsOk());
        // The view's box is green by now, so a red pixel here would mean that an old picture was
        // found under the new name.
        EXPECT_EQ(PrintoutRgb(*wxGREEN), PrintoutRgb(picture, 10, 10));
        // Back to red, so that turning the box green is a real change in the next round as well.
        static_cast<PrintoutTestBox*>(view_->GetBox(0))->fill = *wxRED;
    }
}

TEST_F(BoxLayoutPrintoutTest, TheWholeDashboardIsLaidOutFromThePercentRectangles) {
    // The pixel rectangle and the percent rectangle deliberately disagree, so the picture shows
    // which of the two was used.
    PrintoutTestBox* right = AddBox(BoxRect(450, 0, 100, 100), "Engine RPM", wxColour(200, 30, 30));
    right->SetPercentRect(PercentRect{50, 50, 50, 50});  // pixels left where they were
    AddBox(BoxRect(400, 300, 50, 50), "Vehicle Speed", wxColour(30, 160, 30))
        ->SetPercentRect(PercentRect{0, 0, 25, 25});

    // Rendered without a printout, so the exact pixels can be checked before any scaling by the
    // HTML page.
    const wxImage picture = view_->RenderViewToBitmap(wxSize(700, 900)).ConvertToImage();
    ASSERT_TRUE(picture.IsOk());
    // 600 × 400 scaled by 7 / 6.
    EXPECT_EQ(wxSize(700, 466), picture.GetSize());
    // 50 percent of 700 × 466 is (350, 233), the first pixel of the box; its last one is (699,
    // 465), the corner of the picture.
    EXPECT_EQ("200,30,30", PrintoutRgb(picture, 350, 233));
    EXPECT_EQ("200,30,30", PrintoutRgb(picture, 699, 465));
    EXPECT_EQ("255,255,255", PrintoutRgb(picture, 349, 240)) << "white around the boxes";
    EXPECT_EQ("30,160,30", PrintoutRgb(picture, 0, 0));
    // 25 percent of 700 × 466 is 175 × 116.5, cut to 175 × 116, so (174, 115) is the last pixel
    // inside and (175, 116) the first outside.
    EXPECT_EQ("30,160,30", PrintoutRgb(picture, 174, 115));
    EXPECT_EQ("255,255,255", PrintoutRgb(picture, 175, 116));
    // The pixel rectangle at (450, 0) scaled by 7 / 6 would cover x 525 to 641 and y 0 to 115,
    // which includes this point.
    EXPECT_EQ("255,255,255", PrintoutRgb(picture, 560, 50))
        << "not where the pixels would have put it";
    // The box is told to draw at the origin, not at (350, 233): placing it in the whole picture is
    // not the box's job. Its size is half of 700 × 466.
    EXPECT_EQ(wxRect(0, 0, 350, 233), right->drawnAt);

    SetOptions(0, 0, 0, false);
    std::unique_ptr<PictureReportPrintout> printout(view_->BuildHtmlPrintout(&host_));
    const PictureReportPrintout* content = printout.get();
    ASSERT_EQ(1u, content->GetPictures().size());
    EXPECT_EQ(1u, PrintoutCount(PrintoutUtf8(content->GetPageHtml()), "<img"));
    EXPECT_EQ(0u, PrintoutCount(PrintoutUtf8(content->GetPageHtml()), "Engine RPM"))
        << "no captions on the whole page";
    EXPECT_EQ(wxSize(700, 466), PrintoutMemoryPicture(content->GetPictures()[0]).GetSize());

    int pageCount = 0;
    const wxBitmap page = RenderPrintoutTestPage(*printout, 1, wxSize(1000, 1500), &pageCount);
    EXPECT_EQ(1, pageCount);
    const wxImage pageImage = page.ConvertToImage();
    // In the picture the boxes cover 350 × 233 = 81,550 and 175 × 116 = 20,300 pixels; the lower
    // limits of 60,000 and 15,000 allow for some loss when the page is laid out.
    EXPECT_GT(PrintoutPixels(pageImage, wxColour(200, 30, 30)), 300 * 200);
    EXPECT_GT(PrintoutPixels(pageImage, wxColour(30, 160, 30)), 150 * 100);
    EXPECT_TRUE(pageImage.SaveFile(std::string(ORV_TEST_BINARY_DIR) + "/dash_printout_page.png",
                                   wxBITMAP_TYPE_PNG));
}

TEST_F(BoxLayoutPrintoutTest, AnEmptyDashboardPrintsWhiteOrItsHeadingAlone) {
    // No box has been added, so every pixel of the bitmap must be white, and the bitmap itself
    // must still be valid.
    const wxImage white = view_->RenderViewToBitmap(wxSize(700, 900)).ConvertToImage();
    ASSERT_TRUE(white.IsOk());
    EXPECT_EQ(white.GetWidth() * white.GetHeight(), PrintoutPixels(white, *wxWHITE));

    // With one item per page and no items the printout still exists, with a heading but no
    // picture.
    SetOptions(0, 0, 1, false);
    std::unique_ptr<PictureReportPrintout> printout(view_->BuildHtmlPrintout(&host_));
    const PictureReportPrintout* content = printout.get();
    EXPECT_TRUE(content->GetPictures().empty());
    EXPECT_NE(std::string::npos, PrintoutUtf8(content->GetPageHtml()).find("My&nbsp;Dash"));
    EXPECT_EQ(0u, PrintoutCount(PrintoutUtf8(content->GetPageHtml()), "<img"));
}

TEST_F(BoxLayoutPrintoutTest, WithoutAPageTheCaptionsPrintAlone) {
    AddBox(BoxRect(0, 0, 200, 100), "Engine RPM", *wxRED);
    AddBox(BoxRect(200, 0, 200, 100), "Vehicle Speed", *wxRED);
    // 20 mm of paper less two margins of 10 mm leaves a width of 0, so no picture can be given a
    // size.
    host_.SetPage(20, 40, 10);  // the margins take the whole paper
    EXPECT_EQ(0, GetReportPrintablePageSize(&host_).x);
    for (int32_t printType : {0, 1}) {
        SCOPED_TRACE(printType);
        SetOptions(0, 0, printType, false);
        std::unique_ptr<PictureReportPrintout> printout(view_->BuildHtmlPrintout(&host_));
        const PictureReportPrintout* content = printout.get();
        const std::string html = PrintoutUtf8(content->GetPageHtml());
        EXPECT_TRUE(content->GetPictures().empty());
        EXPECT_EQ(0u, PrintoutCount(html, "<img"));
        EXPECT_NE(std::string::npos, html.find("My&nbsp;Dash"));
        // Captions belong to the one-item-per-page printout; the whole-dashboard printout has
        // none, so only its heading is left when the picture is missing.
        EXPECT_EQ(printType != 0 ? 1u : 0u, PrintoutCount(html, "Vehicle Speed  <br>"));
    }
}

TEST_F(BoxLayoutPrintoutTest, ABoxPictureStartsWhiteAndTakesTheOptions) {
    PrintoutTestBox* box = AddBox(BoxRect(0, 0, 200, 100), "Engine RPM", *wxRED);
    // Nothing is painted, so what the picture shows comes from the view's preparation of the
    // bitmap alone.
    box->paints = false;
    const wxImage blank = view_->RenderBoxToBitmap(0, 40, 20).ConvertToImage();
    ASSERT_TRUE(blank.IsOk());
    EXPECT_EQ(40 * 20, PrintoutPixels(blank, *wxWHITE)) << "what the box leaves unpainted is white";

    struct Case {
        int32_t text, background;
        bool blackText, transparentBackground;
    };
    // All four combinations are tried, so mixing up the two options or tying one to the other
    // would fail. Zero turns a flag on: text 0 gives black text and background 0 a transparent
    // background.
    for (const Case& c : {Case{0, 0, true, true}, Case{1, 1, false, false}, Case{0, 1, true, false},
                          Case{1, 0, false, true}}) {
        SCOPED_TRACE(std::to_string(c.text) + "/" + std::to_string(c.background));
        SetOptions(c.text, c.background, 0, false);
        view_->RenderBoxToBitmap(0, 40, 20);
        EXPECT_TRUE(box->printing);
        EXPECT_EQ(c.blackText, box->blackText);
        EXPECT_EQ(c.transparentBackground, box->transparentBackground);
    }
    // A side of 0 gives an invalid bitmap and not a failure, so callers have to test IsOk before
    // using the result.
    EXPECT_FALSE(view_->RenderBoxToBitmap(0, 0, 20).IsOk());
    // Indexes start at 0 and the view has a single box, so 1 is the first index past the end.
    EXPECT_FALSE(view_->RenderBoxToBitmap(1, 40, 20).IsOk()) << "no such box";
}

TEST_F(BoxLayoutPrintoutTest, TheBorderOutlinesEveryPicture) {
    PrintoutTestBox* box = AddBox(BoxRect(0, 0, 200, 100), "Engine RPM", wxColour(200, 30, 30));
    SetOptions(0, 0, 1, true);
    const wxImage framed = view_->RenderBoxToBitmap(0, 60, 30).ConvertToImage();
    ASSERT_EQ(wxSize(60, 30), framed.GetSize());
    // The four corners and the middle of each side. The last row and column are 29 and 59, so a
    // border drawn one pixel too large would be cut off there and missed.
    for (const wxPoint& p : {wxPoint(0, 0), wxPoint(59, 0), wxPoint(0, 29), wxPoint(59, 29),
                             wxPoint(30, 0), wxPoint(30, 29), wxPoint(0, 15), wxPoint(59, 15)})
        EXPECT_EQ("0,0,0", PrintoutRgb(framed, p.x, p.y)) << p.x << ", " << p.y;
    // One pixel in from the corners the fill is back, so the border is exactly one pixel wide at
    // both ends.
    EXPECT_EQ("200,30,30", PrintoutRgb(framed, 1, 1));
    EXPECT_EQ("200,30,30", PrintoutRgb(framed, 58, 28));

    SetOptions(0, 0, 1, false);
    const wxImage plain = view_->RenderBoxToBitmap(0, 60, 30).ConvertToImage();
    // Without the border the fill reaches the outermost pixels, which shows that the black above
    // came from the option and not from the box.
    EXPECT_EQ("200,30,30", PrintoutRgb(plain, 0, 0));
    EXPECT_EQ("200,30,30", PrintoutRgb(plain, 59, 29));

    // In the whole-dashboard picture too.
    box->SetPercentRect(PercentRect{0, 0, 50, 50});
    SetOptions(0, 0, 0, true);
    // The border follows the box's rectangle, not the edge of the whole picture: 50 percent of 700
    // × 466 is 350 × 233, so its last corner is (349, 232).
    const wxImage whole = view_->RenderViewToBitmap(wxSize(700, 900)).ConvertToImage();
    EXPECT_EQ("0,0,0", PrintoutRgb(whole, 0, 0));
    EXPECT_EQ("0,0,0", PrintoutRgb(whole, 349, 232));
    EXPECT_EQ("200,30,30", PrintoutRgb(whole, 348, 231));
}

TEST_F(BoxLayoutPrintoutTest, ABestSizeIsRenderedAtAndScaled) {
    PrintoutTestBox* box = AddBox(BoxRect(0, 0, 200, 100), "Engine RPM", wxColour(200, 30, 30));
    // The border is on because its width shows whether it was drawn before or after the scaling.
    SetOptions(0, 0, 1, true);

    // No best size: drawn at the size asked for, the border one pixel wide.
    wxImage picture = view_->RenderBoxToBitmap(0, 200, 100).ConvertToImage();
    EXPECT_EQ(wxRect(0, 0, 200, 100), box->drawnAt);
    EXPECT_EQ(wxSize(200, 100), picture.GetSize());
    EXPECT_EQ("200,30,30", PrintoutRgb(picture, 1, 1));

    // A best size of 50 × 25: drawn there, then scaled four times, the border with it.
    box->best = wxSize(50, 25);
    picture = view_->RenderBoxToBitmap(0, 200, 100).ConvertToImage();
    EXPECT_EQ(wxRect(0, 0, 50, 25), box->drawnAt);
    EXPECT_EQ(wxSize(200, 100), picture.GetSize());
    // 200 / 50 = 4, so the one-pixel border now covers pixels 0 to 3 and, at the far corner, 196
    // to 199 across and 96 to 99 down.
    EXPECT_EQ("0,0,0", PrintoutRgb(picture, 2, 2));
    EXPECT_EQ("0,0,0", PrintoutRgb(picture, 197, 97));
    // Lies in the second pixel of the small picture, 5 / 4 cut to 1, and so just inside the
    // widened border.
    EXPECT_EQ("200,30,30", PrintoutRgb(picture, 5, 5));
    EXPECT_EQ("200,30,30", PrintoutRgb(picture, 100, 50));

    // Only a best size with both sides counts.
    box->best = wxSize(-1, 25);
    // Only the rectangle the box was given matters here, so the bitmap is dropped. With a width of
    // -1 the size asked for is used again.
    view_->RenderBoxToBitmap(0, 200, 100);
    EXPECT_EQ(wxRect(0, 0, 200, 100), box->drawnAt);
}

}  // namespace

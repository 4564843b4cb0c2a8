/*
 * Pins down the texts and numbers that the main frame derives from plain state: window title,
 * slider range, printable page size, report HTML and language choice. The rules are called as free
 * functions with values in and a string or small struct out, so no window is created. Most tests
 * walk a table of inputs and compare whole strings, blanks included, which means that a change of
 * spacing in the HTML or the labels shows up as a failure.
 */
#include "app/core/main_frame_rules.h"

#include <gtest/gtest.h>

#include "app_core_fixture.h"

namespace {

TEST(FrameTitleTest, UntitledModifiedAndBoth) {
    struct Case {
        FrameTitleState State;
        const char* Expected;
    };
    // A default state stands for an untitled configuration and an untitled log, both unmodified.
    // The other states are copies with a few fields changed, so a new field with another default
    // would affect several rows.
    FrameTitleState untitled;
    FrameTitleState modified;
    modified.ConfigurationUntitled = false;
    modified.ConfigurationPath = "/home/u/car.ocf";
    modified.ConfigurationModified = true;
    modified.LogUntitled = false;
    modified.LogName = "trip.olf";
    // Only the two modified flags differ from the untitled state. The star then follows the
    // placeholder names too, and for the log it sits inside the brackets.
    FrameTitleState both = untitled;
    both.ConfigurationModified = true;
    both.LogModified = true;
    FrameTitleState namedLogModified = modified;
    namedLogModified.ConfigurationModified = false;
    namedLogModified.LogModified = true;
    const Case cases[] = {
        {untitled, "App - New Configuration - [New Log File]"},
        {modified, "App - /home/u/car.ocf* - [trip.olf]"},
        {both, "App - New Configuration* - [New Log File*]"},
        {namedLogModified, "App - /home/u/car.ocf - [trip.olf*]"},
    };
    for (const Case& c : cases) {
        // The title is built in two steps: the state gives the document part, and the second call
        // puts the application name in front.
        EXPECT_EQ(c.Expected, BuildFrameWindowTitle("App", BuildFrameTitleText(c.State)));
    }
}

TEST(FrameSliderTest, RangeLabelAndPageSize) {
    struct Case {
        uint32_t Frames;
        uint32_t Current;
        int Maximum;
        const char* Label;
        int PageSize;
    };
    // The maximum is the last index, so 16 frames give 15, while 0 and 1 frame both give 0. The
    // label is that maximum with a trailing blank. The page sizes fit the frame count divided by
    // 15 in whole numbers: 1 gives 0, 16 gives 1 and 45 gives 3.
    const Case cases[] = {
        {0, 0, 0, "0 ", 0},
        {1, 0, 0, "0 ", 0},
        {16, 7, 15, "15 ", 1},
        {45, 44, 44, "44 ", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Frames);
        const FrameSliderState slider = ComputeFrameSlider(c.Frames, c.Current);
        EXPECT_EQ(0, slider.Minimum);
        EXPECT_EQ(c.Maximum, slider.Maximum);
        EXPECT_EQ(static_cast<int>(c.Current), slider.Position);
        EXPECT_EQ(1, slider.LineSize);
        EXPECT_EQ(c.PageSize, slider.PageSize);
        EXPECT_EQ(c.Label, slider.RightLabel);
    }
}

TEST(PrintablePageSizeTest, MarginsAsWritten) {
    // A4 with 10 mm margins: (210 - 20) x 3.54 = 672.6 and (297 - 2 x 20) x 3 = 771.
    const PrintablePageSize a4 = ComputePrintablePageSize(210, 297, 10, 10, 10, 10);
    EXPECT_EQ(672, a4.Width);
    EXPECT_EQ(771, a4.Height);
    // Left and right count once for the width, top and bottom twice for the height.
    const PrintablePageSize uneven = ComputePrintablePageSize(216, 279, 5, 15, 20, 0);
    EXPECT_EQ(693, uneven.Width);   // 196 x 3.54 = 693.84
    EXPECT_EQ(717, uneven.Height);  // (279 - 40) x 3
}

TEST(PrintablePageSizeTest, AReportPageOfAnUnknownPaperIsA4) {
    // The first two rows show that a known paper keeps its own size: 218 wide with margins of 10
    // gives 198 x 3.54 = 700.92, cut to 700, and 340 high gives (340 - 40) x 3 = 900. In the rows
    // with one missing side the other already has its A4 value, so they do not tell whether one
    // side or both are replaced.
    const struct {
        int paperWidth, paperHeight, margin, width, height;
    } cases[] = {
        {218, 340, 10, 700, 900},
        {210, 297, 20, 601, 651},
        // A paper not known yet is A4, whichever side is missing.
        {0, 0, 10, 672, 771},
        {0, 297, 0, 743, 891},
        {210, -1, 0, 743, 891},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paperWidth << " x " << c.paperHeight);
        const PrintablePageSize page = ComputeReportPageSize(c.paperWidth, c.paperHeight, c.margin,
                                                             c.margin, c.margin, c.margin);
        EXPECT_EQ(c.width, page.Width);
        EXPECT_EQ(c.height, page.Height);
    }
}

TEST(TitledReportTest, TheTitleIsEscapedBeforeItsBlanksBecomeNonBreaking) {
    // The order matters because the inserted &nbsp; contains an ampersand: escaping afterwards
    // would turn it into &amp;nbsp; and print it as text. A title that already holds &nbsp; is
    // typed text and does get escaped. Two blanks in a row give two entities, so neither is
    // collapsed.
    const struct {
        const char* title;
        wxString body;
        const char* heading;
    } cases[] = {
        {"My Dash", "", "My&nbsp;Dash"},
        {"A<B & C", ReportPictureHtml("7-0x1-0x2.bmp"), "A&lt;B&nbsp;&amp;&nbsp;C"},
        {"R&D  <\"Tab\">", "", "R&amp;D&nbsp;&nbsp;&lt;&quot;Tab&quot;&gt;"},
        {"&nbsp;", "", "&amp;nbsp;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The body goes in unescaped, since it is markup such as the picture tag. Only the heading
        // is treated as text.
        EXPECT_EQ(wxString("<html> <head> <title></title> </head> <body>  <h3><u>") + c.heading +
                      "</u></h3><br>  <br>  <font face=Verdana>" + c.body +
                      "  </font> </body></html>",
                  BuildTitledReportHtml(wxString::FromUTF8(c.title), c.body));
    }
    EXPECT_EQ("  <img src=\"memory:7-0x1-0x2.bmp\"><br>", ReportPictureHtml("7-0x1-0x2.bmp"));
}

TEST(TitledReportTest, ThePrintoutTitleIsTheTabTitleAsTyped) {
    // The printout title is plain text and not HTML, so ampersands and angle brackets stay as they
    // are.
    EXPECT_EQ("Orvane - My Dash", ReportPrintoutTitle("Orvane", "My Dash"));
    EXPECT_EQ("Orvane - R&D <1>", ReportPrintoutTitle("Orvane", "R&D <1>"));
}

TEST(TitledReportTest, PictureNamesKeepTheStampAndWholeAddresses) {
    // The first two arguments are the largest 64-bit values, so narrowing either to 32 bits would
    // lose digits. The stamp is written in decimal and the two addresses in hexadecimal.
    EXPECT_EQ("18446744073709551615-0xffffffffffffffff-0x7ffd00000010.bmp",
              ReportPictureName(18446744073709551615ull, 0xffffffffffffffffull, 0x7ffd00000010ull));
}

TEST(ReportHeaderTest, VehicleText) {
    struct Case {
        ReportVehicle Vehicle;
        const char* Expected;
    };
    // A part brings a leading blank once the text before it is not empty. With only "Make" given,
    // the empty year adds nothing, then the two empty parts after the make add a blank each, hence
    // two at the end. The registration follows in parentheses, and an empty one leaves them out.
    const Case cases[] = {
        {{"", "2004", "Make", "Model", "Sedan", ""}, "2004 Make Model Sedan"},
        {{"", "", "Make", "Model", "Van", "AB-12"}, "Make Model Van (AB-12)"},
        // An empty part after a non-empty one still brings its blank.
        {{"", "", "Make", "", "", ""}, "Make  "},
        {{"", "", "", "", "", "AB-12"}, "(AB-12)"},
        {{"", "", "", "", "", ""}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.Expected, BuildReportVehicleText(c.Vehicle));
}

TEST(ReportHeaderTest, OwnerAndVehicleAreEscaped) {
    ReportVehicle vehicle{"Smith & <Sons>", "", "A&B", "\"Q\"", "Van", "<1>"};
    const wxString html = BuildReportHeaderHtml(vehicle);
    EXPECT_NE(wxNOT_FOUND,
              html.Find("<td width=\"85%\" valign=middle align=left>Smith &amp; &lt;Sons&gt;"
                        "     </td>"));
    EXPECT_NE(wxNOT_FOUND, html.Find("<td width=\"85%\" valign=middle align=left>A&amp;B "
                                     "&quot;Q&quot; Van (&lt;1&gt;)     </td>"));
    // The raw tag must not appear anywhere, which also catches a second, unescaped copy that the
    // searches above would miss.
    EXPECT_EQ(wxNOT_FOUND, html.Find("<Sons>"));
    EXPECT_TRUE(html.StartsWith("<table border=1 width=\"100%\"></table><font face=Verdana "
                                "size=2>"));
    EXPECT_NE(wxNOT_FOUND, html.Find("<img src=\"memory:hollin_icon.png\">"));
    EXPECT_TRUE(html.EndsWith("</font><table border=1 width=\"100%\"></table>"));
    EXPECT_EQ(wxNOT_FOUND, html.Find("\n"));
}

TEST(ReportFooterTest, PageMarkerAndCreationTime) {
    apptest::StartToolkit();
    const wxDateTime when(17, wxDateTime::Mar, 2025, 14, 5, 9);
    const wxString html = BuildReportFooterHtml(when);
    EXPECT_NE(wxNOT_FOUND, html.Find("<td width=\"20%\" valign=top align=center>   -@PAGENUM@-  "
                                     "</td>"));
    // The formats %X and %x depend on the locale, so the expected text is made with the same calls
    // instead of being written out.
    const wxString created =
        wxString("   Created: ") + when.Format("%X") + " " + when.Format("%x") + "  </td>";
    EXPECT_NE(wxNOT_FOUND, html.Find(created));
    EXPECT_NE(wxNOT_FOUND, html.Find("   Generated by "));
    EXPECT_TRUE(html.EndsWith(" </tr></table></font>"));
}

TEST(LanguageTableTest, CodesAreExact) {
    struct Case {
        const char* Code;
        wxLanguage Language;
        int MenuId;
    };
    // The match is on exact capitals: "de" and "De" are unknown codes just like "XX" and the empty
    // text. Unknown codes fall back to English in both functions, so language and menu item stay
    // in step.
    const Case cases[] = {
        {"EN", wxLANGUAGE_ENGLISH, 10081}, {"DE", wxLANGUAGE_GERMAN, 10082},
        {"RU", wxLANGUAGE_RUSSIAN, 10167}, {"SV", wxLANGUAGE_SWEDISH, 10008},
        {"EL", wxLANGUAGE_GREEK, 10394},   {"de", wxLANGUAGE_ENGLISH, 10081},
        {"", wxLANGUAGE_ENGLISH, 10081},   {"De", wxLANGUAGE_ENGLISH, 10081},
        {"XX", wxLANGUAGE_ENGLISH, 10081},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(c.Language, LanguageIdFromCode(c.Code));
        EXPECT_EQ(c.MenuId, LanguageMenuIdFromCode(c.Code));
    }
}

}  // namespace

// A dashboard printout's arithmetic, picture names, title and page body.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dashboards/core/dash_printout_rules.h"

namespace {

// Converts to UTF-8 bytes, so that the texts compare and print as std::string.
std::string RulesUtf8(const wxString& text) { return text.utf8_string(); }

// The search resumes one character after the start of the last match, so overlapping matches would
// count too.
size_t RulesCount(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The smaller of the two ratios, page width to width and page height to height, scales both sides.
// For 600 by 400 these are 1.1667 and 2.25, so the width fills the page and the height is 400 ×
// 1.1667 = 466.67, cut to 466. No size is returned when a side or the page is not positive, or
// when a scaled side falls below one pixel.
TEST(DashPrintoutScaleTest, PicturesFillThePageKeepingTheirShape) {
    struct Case {
        int width, height, pageWidth, pageHeight;
        std::optional<DashPictureSize> expected;
    };
    const Case cases[] = {
        {200, 100, 700, 900, DashPictureSize{700, 350}},  // the width limits
        {100, 200, 700, 900, DashPictureSize{450, 900}},  // the height limits
        {600, 400, 700, 900, DashPictureSize{700, 466}},  // 466.67 truncated
        {300, 300, 700, 900, DashPictureSize{700, 700}},
        {0, 100, 700, 900, std::nullopt},  // a side of zero has no scale
        {200, 0, 700, 900, std::nullopt},
        {200, 100, 0, 900, std::nullopt},  // nor a page without width
        {200, 100, 700, -3, std::nullopt},
        {100000, 1, 700, 900, std::nullopt},  // 700 × 0.007: no pixel high
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " on " +
                     std::to_string(c.pageWidth) + " x " + std::to_string(c.pageHeight));
        const std::optional<DashPictureSize> size =
            ScaleDashPictureToPage(c.width, c.height, c.pageWidth, c.pageHeight);
        // Presence must agree first; after that, a size on one side means that both optionals may
        // be read.
        ASSERT_EQ(c.expected.has_value(), size.has_value());
        if (size) {
            EXPECT_EQ(c.expected->Width, size->Width);
            EXPECT_EQ(c.expected->Height, size->Height);
        }
    }
}

TEST(DashPrintoutScaleTest, BoxesGoWhereTheirPercentRectanglesSay) {
    // The percentages refer to the scaled picture, not to the page: half of 700 by 466 is 350 by
    // 233.
    const DashPictureSize picture{700, 466};
    EXPECT_EQ(BoxRect(350, 233, 350, 233),
              DashPicturePlacement(PercentRect{50, 50, 50, 50}, picture));
    // Each side truncated on its own: 700 × 0.333 = 233.1, 466 × 0.125 = 58.25.
    EXPECT_EQ(BoxRect(233, 58, 175, 116),
              DashPicturePlacement(PercentRect{33.3, 12.5, 25, 25}, picture));
    EXPECT_EQ(BoxRect(0, 0, 700, 466), DashPicturePlacement(PercentRect{0, 0, 100, 100}, picture));
}

TEST(DashPictureNameTest, NamesCarryTheSerialAndWholeAddresses) {
    EXPECT_EQ("7-0x1234-0xabcdef-Gauge.bmp",
              RulesUtf8(DashBoxPictureName(7, 0x1234, 0xabcdef, "Gauge")));
    // Addresses above 32 bits are kept whole, or two printouts could share a name.
    EXPECT_EQ("12-0x7ffd12345678-0x7ffd00000010-Map.bmp",
              RulesUtf8(DashBoxPictureName(12, 0x7ffd12345678ull, 0x7ffd00000010ull, "Map")));

    // The serial alone keeps names apart for the same printout and box addresses.
    std::set<std::string> names;
    // The addresses stay the same in all rounds, so a repeated serial would repeat a name, which
    // the set would swallow, leaving fewer than 100.
    for (int i = 0; i < 100; ++i)
        names.insert(RulesUtf8(DashBoxPictureName(NextDashPictureSerial(), 0x10, 0x20, "Gauge")));
    EXPECT_EQ(100u, names.size());
}

// The break is placed between items, so three items give two and the printout does not open with a
// blank page.
TEST(DashPrintoutHtmlTest, OneItemPerPageBreaksBeforeEveryBoxButTheFirst) {
    const std::vector<DashPrintoutItem> items = {
        {"Engine RPM", "1-0x10-0x20-Gauge.bmp"},
        {"Boost <psi> & \"more\"", "2-0x10-0x30-Graph.bmp"},
        {"Fuel Trim", ""},  // no picture: the caption alone
    };
    const std::string html = RulesUtf8(BuildDashItemsPrintoutBody(items));
    // Captions are escaped, since a box title may hold markup characters. The memory: prefix makes
    // the HTML renderer fetch the picture from wxWidgets' in-memory file system.
    EXPECT_EQ("Engine RPM  <br>  <img src=\"memory:1-0x10-0x20-Gauge.bmp\"><br>"
              "  <div style=\"page-break-before:always\"></div>"
              "Boost &lt;psi&gt; &amp; &quot;more&quot;  <br>"
              "  <img src=\"memory:2-0x10-0x30-Graph.bmp\"><br>"
              "  <div style=\"page-break-before:always\"></div>"
              "Fuel Trim  <br>",
              html);
    EXPECT_EQ(2u, RulesCount(html, "page-break-before"));
    EXPECT_EQ(2u, RulesCount(html, "<img"));
}

}  // namespace

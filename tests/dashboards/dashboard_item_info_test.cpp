// The dashboard item base on memory device contexts: the static layer kept across moves and
// rebuilt on resizes and printed draws, and the text areas' drawing, font fitting and cache.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "dashboards/core/dashboard_drawing.h"
#include "tests/dashboards/dashboard_box_fixture.h"
#include "tests/resources/gui_test_fixture.h"

namespace {

// A white bitmap selected into a memory DC; the image is read with the bitmap deselected.
class ItemCanvas {
public:
    // The DC must hold the bitmap before Clear runs, since clearing paints into whatever bitmap is
    // selected.
    ItemCanvas(int width, int height) : bitmap_(width, height, 24) {
        dc_.SelectObject(bitmap_);
        Clear();
    }
    wxMemoryDC& dc() { return dc_; }
    void Clear(const wxColour& colour = *wxWHITE) {
        dc_.SetBackground(wxBrush(colour));
        dc_.Clear();
    }
    // Returns a snapshot: later drawing does not change it, so tests call this again after each
    // draw they check. The bitmap goes back into the DC before returning, so drawing can continue
    // on the same pixels.
    wxImage Image() {
        dc_.SelectObject(wxNullBitmap);
        wxImage image = bitmap_.ConvertToImage();
        dc_.SelectObject(bitmap_);
        return image;
    }

private:
    // Declared before dc_ so that it is destroyed after it: the DC lets go of the bitmap while the
    // bitmap still exists.
    wxBitmap bitmap_;
    wxMemoryDC dc_;
};

wxColour ItemPixel(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Gives "#RRGGBB" text, so a failed comparison prints readable colours.
std::string ItemHex(const wxColour& c) { return std::string(c.GetAsString(wxC2S_HTML_SYNTAX)); }

// Sums the three channel differences, so the result ranges from 0 to 765. Pure blue against (40,
// 40, 245) gives 40 + 40 + 10 = 90, which a tolerance of 90 just accepts.
bool NearColour(const wxColour& a, const wxColour& b, int tolerance) {
    return std::abs(a.Red() - b.Red()) + std::abs(a.Green() - b.Green()) +
               std::abs(a.Blue() - b.Blue()) <=
           tolerance;
}

// The pixels within the rectangle near the colour, and their bounding box.
struct ColourCount {
    int count = 0;
    // Keeps its default empty value when no pixel matches, so check count before relying on it.
    wxRect box;
};
// The tolerance lets slightly blended glyph edges count as text. It stays far below the distance
// between the colours told apart here: red, blue and white differ from one another by 510.
ColourCount CountColour(const wxImage& image, const wxRect& within, const wxColour& colour,
                        int tolerance = 90) {
    ColourCount result;
    // The bounds start inverted, just beyond the opposite edges, so the first match sets all four.
    // GetRight and GetBottom are inclusive, which is why the loops below use <=.
    int left = within.GetRight() + 1, top = within.GetBottom() + 1, right = -1, bottom = -1;
    for (int x = within.x; x <= within.GetRight(); ++x) {
        for (int y = within.y; y <= within.GetBottom(); ++y) {
            if (!NearColour(ItemPixel(image, x, y), colour, tolerance)) continue;
            ++result.count;
            left = std::min(left, x);
            top = std::min(top, y);
            right = std::max(right, x);
            bottom = std::max(bottom, y);
        }
    }
    // The two-point constructor includes both corners, so a single matching pixel gives a 1 x 1
    // box.
    if (result.count > 0) result.box = wxRect(wxPoint(left, top), wxPoint(right, bottom));
    return result;
}

const wxColour kAreaRed(255, 0, 0), kTextBlue(0, 0, 255);

// The rectangle is in percent of the item's rectangle, not in pixels: {10, 10, 80, 80} in a 200 x
// 100 item becomes 160 x 80 pixels at (20, 10). Background and text use the two colours that the
// pixel counts look for.
DashboardTextArea RedArea(const DashRectDouble& percent) {
    DashboardTextArea area;
    area.active = true;
    area.area = percent;
    area.horz_justification = 4;
    area.vert_justification = 4;
    area.background_color = DashColor{255, 0, 0};
    area.font_info.font_size = 12;
    area.font_info.font_color = DashColor{0, 0, 255};
    return area;
}

class DashboardItemInfoTest : public ::testing::Test {
protected:
    void SetUp() override { ORV_NEED_DISPLAY(); }
};

TEST_F(DashboardItemInfoTest, StaticLayerIsKeptOnAMoveAndRebuiltOnAResize) {
    ItemCanvas canvas(200, 150);
    CountingDashboardItem item(1);
    item.fill = wxColour(0, 128, 0);
    item.SetRect(DashRect{10, 20, 50, 40});
    item.Draw(canvas.dc(), false, false, false);
    ASSERT_EQ(item.staticRenders, 1);
    EXPECT_FALSE(item.IsDirty());
    // Rendered in the coordinates of dc and copied at the rectangle.
    wxImage image = canvas.Image();
    // A 50 x 40 rectangle at (10, 20) covers x 10 to 59 and y 20 to 59. The four pixels checked
    // are two opposite corners and their neighbours just outside, so an offset or size wrong by
    // one pixel shows up.
    EXPECT_EQ(ItemHex(ItemPixel(image, 10, 20)), "#008000");
    EXPECT_EQ(ItemHex(ItemPixel(image, 59, 59)), "#008000");
    EXPECT_EQ(ItemHex(ItemPixel(image, 9, 20)), "#FFFFFF");
    EXPECT_EQ(ItemHex(ItemPixel(image, 60, 59)), "#FFFFFF");

    struct Step {
        const char* name;
        DashRect rect;
        bool rebuilt;
    };
    // Each step is compared with the one before it, so the order matters: the first keeps the
    // initial 50 x 40 size, and the third keeps the 51 x 40 of the second. All rectangles leave a
    // free column at their right inside the 200 x 150 canvas for the white-pixel check.
    const Step steps[] = {
        {"a pure move", {70, 90, 50, 40}, false},
        {"one pixel wider", {70, 90, 51, 40}, true},
        {"another move", {0, 0, 51, 40}, false},
        {"one pixel taller", {0, 0, 51, 41}, true},
    };
    for (const Step& s : steps) {
        // This copy shares the bitmap's reference-counted data and keeps it alive. A rebuilt layer
        // therefore cannot reuse the same storage and pass for the old one in IsSameAs.
        const wxBitmap before = item.GetStaticLayer();
        const int rendersBefore = item.staticRenders;
        item.SetRect(s.rect);
        // Checked before Draw, which clears the flag.
        EXPECT_EQ(item.IsDirty(), s.rebuilt) << s.name;
        canvas.Clear();
        item.Draw(canvas.dc(), false, false, false);
        EXPECT_EQ(item.staticRenders, rendersBefore + (s.rebuilt ? 1 : 0)) << s.name;
        EXPECT_EQ(item.GetStaticLayer().IsSameAs(before), !s.rebuilt) << s.name;
        EXPECT_EQ(item.GetStaticLayer().GetSize(), wxSize(s.rect.width, s.rect.height)) << s.name;
        image = canvas.Image();
        EXPECT_EQ(ItemHex(ItemPixel(image, s.rect.x, s.rect.y)), "#008000") << s.name;
        EXPECT_EQ(
            ItemHex(ItemPixel(image, s.rect.x + s.rect.width - 1, s.rect.y + s.rect.height - 1)),
            "#008000")
            << s.name;
        // The canvas was cleared for this step, so white here shows that the layer is no wider
        // than the new rectangle.
        EXPECT_EQ(ItemHex(ItemPixel(image, s.rect.x + s.rect.width, s.rect.y)), "#FFFFFF")
            << s.name;
    }
    // One for the first draw and one for each of the four steps: the dynamic layer is drawn even
    // when the static layer is reused.
    EXPECT_EQ(item.dynamicDraws, 5);
}

TEST_F(DashboardItemInfoTest, DynamicLayerCanAskForANewStaticLayerWithinTheDraw) {
    ItemCanvas canvas(100, 100);
    CountingDashboardItem item(1);
    item.SetRect(DashRect{0, 0, 100, 100});
    // With one request, a single Draw renders the static layer, draws the dynamic layer, then does
    // both again, which gives the counts of two below. The item must still end up clean.
    item.staticRequests = 1;
    item.Draw(canvas.dc(), false, false, false);
    EXPECT_EQ(item.staticRenders, 2);
    EXPECT_EQ(item.dynamicDraws, 2);
    EXPECT_FALSE(item.IsDirty());
}

TEST_F(DashboardItemInfoTest, PrintedDrawRebuildsTheStaticLayerAndBypassesTextAreaCaches) {
    ItemCanvas canvas(300, 100);
    CountingDashboardItem item(1);
    item.fill = wxColour(0, 128, 0);
    item.SetRect(DashRect{0, 0, 300, 100});
    // Two halves of 150 x 100 pixels side by side, so that the caches of several areas in one item
    // are checked independently.
    for (const DashRectDouble& percent : {DashRectDouble{0, 0, 50, 100}, {50, 0, 50, 100}}) {
        CountingDashboardItem::Area a;
        a.area = RedArea(percent);
        a.area.auto_size_font = true;
        // Starts small so that a fitted size, expected above 6, cannot be mistaken for the
        // starting value.
        a.area.font_info.font_size = 5;
        a.text = "88";
        item.areas.push_back(a);
    }
    item.Draw(canvas.dc(), false, false, false);
    ASSERT_EQ(item.staticRenders, 1);
    // Holding these pointers keeps the first bitmaps alive, so a newly made one cannot get the
    // same address and compare equal.
    std::shared_ptr<TextAreaCacheBitmap> cached[2];
    for (int i = 0; i < 2; ++i) {
        DashboardTextArea& area = item.areas[i].area;
        ASSERT_TRUE(area.cache.valid) << i;
        ASSERT_GT(area.font_info.font_size, 6) << i;
        cached[i] = area.cache.bitmap;
        // A size no fit would give: it stays while the cache is used.
        area.font_info.font_size = 5;
    }

    item.Draw(canvas.dc(), false, false, false);
    EXPECT_EQ(item.staticRenders, 1);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(item.areas[i].area.cache.bitmap, cached[i]) << "restored from the cache " << i;
        EXPECT_EQ(item.areas[i].area.font_info.font_size, 5) << "not fitted " << i;
    }

    // Printed, with black text and no backgrounds: a new static layer, every area fitted and
    // drawn afresh in black over the static layer.
    canvas.Clear();
    item.Draw(canvas.dc(), true, true, true);
    EXPECT_EQ(item.staticRenders, 2);
    // The three options last only for the one Draw call; if they stayed set, the next screen draw
    // would come out as print.
    EXPECT_FALSE(item.IsPrinting());
    EXPECT_FALSE(item.IsTransparentBackground());
    EXPECT_FALSE(item.IsBlackText());
    const wxImage image = canvas.Image();
    for (int i = 0; i < 2; ++i) {
        const DashboardTextArea& area = item.areas[i].area;
        EXPECT_NE(area.cache.bitmap, cached[i]) << "drawn afresh " << i;
        EXPECT_GT(area.font_info.font_size, 6) << "fitted " << i;
        const wxRect half(i * 150, 0, 150, 100);
        EXPECT_EQ(CountColour(image, half, kAreaRed).count, 0) << "no background " << i;
        // The tolerance of 60 keeps the green fill (0, 128, 0) out of the count, as it lies 128
        // away from black, while dark glyph edges still match.
        EXPECT_GT(CountColour(image, half, *wxBLACK, 60).count, 20) << "black text " << i;
        EXPECT_EQ(CountColour(image, half, kTextBlue).count, 0) << i;
        EXPECT_FALSE(area.cache.valid) << "the printed pixels are not kept " << i;
    }

    // Back on the screen at the same size: a new static layer (not the printed one), and the
    // areas drawn in their own colours again.
    EXPECT_TRUE(item.IsDirty());
    canvas.Clear();
    item.Draw(canvas.dc(), false, false, false);
    // One render each for the first screen draw, the printed draw and this one; the cached draw in
    // between added none.
    EXPECT_EQ(item.staticRenders, 3);
    EXPECT_FALSE(item.IsDirty());
    const wxImage screen = canvas.Image();
    for (int i = 0; i < 2; ++i) {
        const wxRect half(i * 150, 0, 150, 100);
        EXPECT_GT(CountColour(screen, half, kAreaRed).count, 100) << "background " << i;
        EXPECT_GT(CountColour(screen, half, kTextBlue).count, 20) << "coloured text " << i;
        EXPECT_TRUE(item.areas[i].area.cache.valid) << i;
    }
}

TEST_F(DashboardItemInfoTest, UnchangedTextAreaIsRestoredFromItsCacheAtTheAreasPosition) {
    ItemCanvas canvas(250, 150);
    CountingDashboardItem item(1);
    // DrawTextArea is called directly here, and a dirty item would bypass the cache, as a case
    // further down checks.
    item.SetDirty(false);
    DashboardTextArea area = RedArea({10, 10, 80, 80});
    const DashRect rect{0, 0, 200, 100};
    item.DrawTextArea(canvas.dc(), "42", area, rect, false, true);
    ASSERT_TRUE(area.cache.valid);
    EXPECT_EQ(area.cache.text, "42");
    // 10% of 200 is 20 and 10% of 100 is 10; 80% of each gives 160 x 80. The last covered pixel is
    // thus (20 + 160 - 1, 10 + 80 - 1) = (179, 89).
    EXPECT_EQ(area.cache.x, 20);
    EXPECT_EQ(area.cache.y, 10);
    EXPECT_EQ(area.cache.width, 160);
    EXPECT_EQ(area.cache.height, 80);
    ASSERT_NE(area.cache.bitmap, nullptr);
    EXPECT_EQ(area.cache.bitmap->bitmap.GetSize(), wxSize(160, 80));
    wxImage image = canvas.Image();
    EXPECT_EQ(ItemHex(ItemPixel(image, 20, 10)), "#FF0000");
    EXPECT_EQ(ItemHex(ItemPixel(image, 179, 89)), "#FF0000");
    EXPECT_EQ(ItemHex(ItemPixel(image, 19, 10)), "#FFFFFF");
    EXPECT_EQ(ItemHex(ItemPixel(image, 180, 89)), "#FFFFFF");
    EXPECT_GT(CountColour(image, wxRect(20, 10, 160, 80), kTextBlue).count, 10);
    // The cached pixels are those drawn.
    const wxImage cachedImage = area.cache.bitmap->bitmap.ConvertToImage();
    EXPECT_EQ(CountColour(cachedImage, wxRect(0, 0, 160, 80), kTextBlue).count,
              CountColour(image, wxRect(20, 10, 160, 80), kTextBlue).count);

    // A green cache shows where the cache is copied: at the area's place in the moved rect.
    wxBitmap green(160, 80, 24);
    {
        // The inner scope ends the DC's hold on the bitmap before the bitmap is handed to the
        // cache and used by another DC.
        wxMemoryDC paint(green);
        paint.SetBackground(*wxGREEN_BRUSH);
        paint.Clear();
    }
    area.cache.bitmap = std::make_shared<TextAreaCacheBitmap>(green);
    canvas.Clear();
    // The rectangle moves by (10, 5) at the same size, so the cache remains usable and its stored
    // position follows from (20, 10) to (30, 15).
    item.DrawTextArea(canvas.dc(), "42", area, DashRect{10, 5, 200, 100}, true, true);
    image = canvas.Image();
    EXPECT_EQ(area.cache.x, 30);
    EXPECT_EQ(area.cache.y, 15);
    EXPECT_EQ(ItemHex(ItemPixel(image, 30, 15)), "#00FF00");
    EXPECT_EQ(ItemHex(ItemPixel(image, 189, 94)), "#00FF00");
    EXPECT_EQ(ItemHex(ItemPixel(image, 29, 15)), "#FFFFFF");
    EXPECT_EQ(ItemHex(ItemPixel(image, 190, 94)), "#FFFFFF");
    // No red means that the area's background was not painted again under or around the copied
    // bitmap.
    EXPECT_EQ(CountColour(image, wxRect(0, 0, 250, 150), kAreaRed).count, 0);

    // Anything changed: drawn afresh.
    struct Case {
        const char* name;
        wxString text;
        bool dirty, printing;
    };
    // "43" has the same length as the cached "42", and "420" begins with it, so neither a length
    // check nor a prefix check would be enough. The last two keep the text and change only the
    // item's state.
    const Case cases[] = {
        {"another text", "43", false, false},
        {"a longer text", "420", false, false},
        {"the item dirty", "42", true, false},
        {"printing", "42", false, true},
    };
    for (const Case& c : cases) {
        // Restores the text and the green bitmap that the previous case replaced, so each case
        // differs from a cache hit only by its own change.
        area.cache.text = "42";
        area.cache.bitmap = std::make_shared<TextAreaCacheBitmap>(green);
        const std::shared_ptr<TextAreaCacheBitmap> before = area.cache.bitmap;
        item.SetDirty(c.dirty);
        item.SetPrinting(c.printing);
        canvas.Clear();
        item.DrawTextArea(canvas.dc(), c.text, area, rect, false, true);
        image = canvas.Image();
        EXPECT_NE(area.cache.bitmap, before) << c.name;
        EXPECT_EQ(area.cache.text, c.text) << c.name;
        // Red instead of green at the corner shows that the area was painted rather than copied.
        EXPECT_EQ(ItemHex(ItemPixel(image, 20, 10)), "#FF0000") << c.name;
    }
}

TEST_F(DashboardItemInfoTest, TransparentAreasAreNeverCached) {
    struct Case {
        const char* name;
        bool areaTransparent, printTransparent;
        bool backgroundPainted, cached;
    };
    // The two kinds of transparency differ. A transparent area is not cached, while the item's
    // print option merely leaves out the background and still allows caching as long as the item
    // is not printing.
    const Case cases[] = {
        {"a transparent area", true, false, false, false},
        {"the transparent-background print option", false, true, false, true},
        {"both", true, true, false, false},
        {"neither", false, false, true, true},
    };
    for (const Case& c : cases) {
        ItemCanvas canvas(200, 100);
        CountingDashboardItem item(1);
        item.SetDirty(false);
        item.SetTransparentBackground(c.printTransparent);
        DashboardTextArea area = RedArea({0, 0, 100, 100});
        area.transparent_background = c.areaTransparent;
        // For a transparent area, a cache of the same text marked valid, which it must not use.
        area.cache.valid = c.areaTransparent;
        area.cache.text = "7";
        item.DrawTextArea(canvas.dc(), "7", area, DashRect{0, 0, 200, 100}, false, true);
        const wxImage image = canvas.Image();
        EXPECT_EQ(area.cache.valid, c.cached) << c.name;
        // The bitmap starts out null, so for a transparent area this also shows that none was
        // created, besides the valid mark being cleared.
        EXPECT_EQ(area.cache.bitmap != nullptr, c.cached) << c.name;
        EXPECT_EQ(ItemHex(ItemPixel(image, 1, 1)), c.backgroundPainted ? "#FF0000" : "#FFFFFF")
            << c.name;
        EXPECT_GT(CountColour(image, wxRect(0, 0, 200, 100), kTextBlue).count, 5) << c.name;
    }
}

TEST_F(DashboardItemInfoTest, AutoSizeFitsTheMeasuringTextAndStoresTheSize) {
    struct Case {
        const char* name;
        bool autoSize, allowAutoSize;
        bool fitted;
    };
    const Case cases[] = {
        {"auto size", true, true, true},
        {"auto size not allowed by the caller", true, false, false},
        {"fixed size", false, true, false},
    };
    for (const Case& c : cases) {
        ItemCanvas canvas(300, 40);
        CountingDashboardItem item(1);
        DashboardTextArea area = RedArea({0, 0, 100, 100});
        area.auto_size_font = c.autoSize;
        area.font_info.font_size = 10;
        // Makes the fit measure a four-digit text, "1000", instead of the "1" passed in, so the
        // font size does not jump as a value gains digits.
        area.min_digits = 4;
        item.DrawTextArea(canvas.dc(), "1", area, DashRect{0, 0, 300, 40}, false, c.allowAutoSize);
        const int32_t size = area.font_info.font_size;
        if (!c.fitted) {
            EXPECT_EQ(size, 10) << c.name;
            continue;
        }
        // The size started at 10, so a larger value shows both that the fit ran and that its
        // result was written back to the area.
        ASSERT_GT(size, 10) << c.name;
        ASSERT_LT(size, 69) << c.name;
        // "1000" fits the 300 x 40 box at the stored size and not at one more.
        wxMemoryDC& dc = canvas.dc();
        dc.SetFont(MakeDashboardFont(area.font_info, size));
        const wxSize atSize = dc.GetTextExtent("1000");
        EXPECT_LE(atSize.x, 300) << c.name;
        EXPECT_LE(atSize.y, 40) << c.name;
        dc.SetFont(MakeDashboardFont(area.font_info, size + 1));
        const wxSize larger = dc.GetTextExtent("1000");
        // Exceeding either dimension is enough. Together with the checks above, this makes the
        // stored size the largest that fits, not just one that does.
        EXPECT_TRUE(larger.x > 300 || larger.y > 40) << c.name << " " << size;
        // Only the "1" is drawn: its text is far narrower than the measuring text.
        dc.SetFont(MakeDashboardFont(area.font_info, size));
        const ColourCount text = CountColour(canvas.Image(), wxRect(0, 0, 300, 40), kTextBlue);
        ASSERT_GT(text.count, 0) << c.name;
        // The extent of "10" leaves a little room around the single digit but is well short of
        // "1000", so drawing the measuring text by mistake would fail here.
        EXPECT_LE(text.box.width, dc.GetTextExtent("10").x) << c.name;
    }
}

TEST_F(DashboardItemInfoTest, TextThatFitsAtNoSizeDrawsOnlyTheBackground) {
    struct Case {
        const char* name;
        DashRectDouble percent;
        bool autoSize;
        int32_t storedSize;
    };
    // Both areas start at (20, 10) and are 100 pixels wide in the 200 x 100 item, with heights of
    // 1 and 50. The same pixels on row 10 therefore serve both: 20 and 119 inside, 120 outside.
    const Case cases[] = {
        // One pixel high: no text is below that even at size 1.
        {"too large at size 1", {10, 10, 50, 1}, true, 12},
        {"stored size 0 without auto size", {10, 10, 50, 50}, false, 0},
    };
    for (const Case& c : cases) {
        ItemCanvas canvas(200, 100);
        CountingDashboardItem item(1);
        DashboardTextArea area = RedArea(c.percent);
        area.auto_size_font = c.autoSize;
        area.font_info.font_size = c.storedSize;
        item.DrawTextArea(canvas.dc(), "12345", area, DashRect{0, 0, 200, 100}, false, true);
        const wxImage image = canvas.Image();
        // A failed fit must leave the stored size alone; writing a failure value over the 12 would
        // lose the configured size.
        EXPECT_EQ(area.font_info.font_size, c.storedSize) << c.name;
        EXPECT_FALSE(area.cache.valid) << c.name;
        EXPECT_EQ(area.cache.bitmap, nullptr) << c.name;
        EXPECT_EQ(ItemHex(ItemPixel(image, 20, 10)), "#FF0000") << c.name;
        EXPECT_EQ(ItemHex(ItemPixel(image, 119, 10)), "#FF0000") << c.name;
        EXPECT_EQ(ItemHex(ItemPixel(image, 120, 10)), "#FFFFFF") << c.name;
        EXPECT_EQ(CountColour(image, wxRect(0, 0, 200, 100), kTextBlue).count, 0) << c.name;
    }
}

TEST_F(DashboardItemInfoTest, InactiveAreaDrawsNothing) {
    ItemCanvas canvas(100, 100);
    CountingDashboardItem item(1);
    DashboardTextArea area = RedArea({0, 0, 100, 100});
    area.active = false;
    item.DrawTextArea(canvas.dc(), "5", area, DashRect{0, 0, 100, 100}, true, true);
    const wxImage image = canvas.Image();
    // With tolerance 0 only pure white counts, so a single touched pixel would bring the total
    // below 10000.
    EXPECT_EQ(CountColour(image, wxRect(0, 0, 100, 100), *wxWHITE, 0).count, 100 * 100);
    EXPECT_FALSE(area.cache.valid);
    // Still the size set by RedArea: an inactive area is not fitted either, even though the caller
    // allows it.
    EXPECT_EQ(area.font_info.font_size, 12);
}

}  // namespace

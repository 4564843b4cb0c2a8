// Tiling, the scrollable area, placing from percent and the context menu's items and rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "dashboards/core/box_layout.h"
#include "dashboards/core/dash_print_options.h"

namespace {

// Flattens the rectangles into one string, so a single comparison covers count, order and all four
// sides, and a failure prints both lists in full. An empty list gives an empty string, which is
// what the case of zero boxes compares.
std::string Rects(const std::vector<BoxRect>& rects) {
    std::string out;
    for (const BoxRect& r : rects)
        out += "(" + std::to_string(r.X) + ", " + std::to_string(r.Y) + ", " +
               std::to_string(r.Width) + ", " + std::to_string(r.Height) + ") ";
    return out;
}

// Pins the exact tiling of an 800 by 600 area. Sides are whole pixels cut down from the division:
// three boxes side by side get 800 / 3 = 266 each, start at 0, 266 and 532, and leave the last 2
// pixels on the right uncovered.
TEST(BoxTilingTest, RectanglesOn800By600) {
    struct Case {
        int count;
        // True fills column after column from the top down, false fills row after row from the
        // left. With three boxes there is a single line, so true stacks them at full width and
        // false sets them side by side at full height.
        bool horizontally;
        std::vector<BoxRect> rects;
    };
    // When the boxes do not divide evenly, the last line takes the extra ones and its boxes
    // shrink. Five boxes give lines of two and three: with true, the left column has heights of
    // 600 / 2 = 300 and the right one 600 / 3 = 200. Changing which line takes the surplus changes
    // these tables.
    const Case cases[] = {
        {3, true, {{0, 0, 800, 200}, {0, 200, 800, 200}, {0, 400, 800, 200}}},
        {3, false, {{0, 0, 266, 600}, {266, 0, 266, 600}, {532, 0, 266, 600}}},
        {5,
         true,
         {{0, 0, 400, 300},
          {0, 300, 400, 300},
          {400, 0, 400, 200},
          {400, 200, 400, 200},
          {400, 400, 400, 200}}},
        {5,
         false,
         {{0, 0, 400, 300},
          {400, 0, 400, 300},
          {0, 300, 266, 300},
          {266, 300, 266, 300},
          {532, 300, 266, 300}}},
        // Columns of three, three and four.
        {10,
         true,
         {{0, 0, 266, 200},
          {0, 200, 266, 200},
          {0, 400, 266, 200},
          {266, 0, 266, 200},
          {266, 200, 266, 200},
          {266, 400, 266, 200},
          {532, 0, 266, 150},
          {532, 150, 266, 150},
          {532, 300, 266, 150},
          {532, 450, 266, 150}}},
        {10,
         false,
         {{0, 0, 266, 200},
          {266, 0, 266, 200},
          {532, 0, 266, 200},
          {0, 200, 266, 200},
          {266, 200, 266, 200},
          {532, 200, 266, 200},
          {0, 400, 200, 200},
          {200, 400, 200, 200},
          {400, 400, 200, 200},
          {600, 400, 200, 200}}},
        {1, true, {{0, 0, 800, 600}}},
        {0, true, {}},
    };
    for (const Case& c : cases) {
        const std::vector<BoxRect> got = TileBoxRects(c.count, 800, 600, c.horizontally);
        EXPECT_EQ(Rects(got), Rects(c.rects))
            << c.count << (c.horizontally ? " horizontally" : " vertically");
    }
}

// Covers counts that the exact tables leave out. It checks the number of boxes, positive sides and
// the outer bounds; it does not look for overlaps.
TEST(BoxTilingTest, EveryBoxGetsASizeForAnyCount) {
    for (int count = 1; count <= 30; ++count) {
        for (bool horizontally : {true, false}) {
            const std::vector<BoxRect> got = TileBoxRects(count, 800, 600, horizontally);
            ASSERT_EQ(static_cast<int>(got.size()), count);
            for (const BoxRect& r : got) {
                EXPECT_GT(r.Width, 0) << count;
                EXPECT_GT(r.Height, 0) << count;
                // A box may end exactly on the edge, as one box does with 0 + 800 = 800, so the
                // bound includes 800 itself.
                EXPECT_LE(r.X + r.Width, 800) << count;
                EXPECT_LE(r.Y + r.Height, 600) << count;
            }
        }
    }
}

// The two axes are worked out separately. An axis overflows when the last pixel of its furthest
// box, position + size - 1, lies beyond the client size. The virtual size is then that pixel plus
// a margin of 20, and the scroll step is 20. For the first case this gives 700 + 150 - 1 + 20 =
// 869 and 500 + 150 - 1 + 20 = 669. Without overflow the axis keeps the client size and a step of
// 0.
TEST(BoxScrollAreaTest, MarginAndStepWhereBoxesOverflow) {
    struct Case {
        const char* name;
        std::vector<BoxRect> boxes;
        int vw, vh, rx, ry;
    };
    // The last two cases fix the boundary. A box 801 wide ends on pixel 800, which still counts as
    // inside, while one 802 wide ends on 801 and gives 801 + 20 = 821. A comparison that is off by
    // one fails one of them.
    const Case cases[] = {
        {"past both sides", {{700, 500, 150, 150}}, 869, 669, 20, 20},
        {"inside", {{100, 100, 150, 150}}, 800, 600, 0, 0},
        {"no boxes", {}, 800, 600, 0, 0},
        {"past the right only", {{10, 10, 50, 50}, {790, 0, 30, 100}}, 839, 600, 20, 0},
        {"last pixel on the client edge", {{0, 0, 801, 601}}, 800, 600, 0, 0},
        {"one pixel past", {{0, 0, 802, 600}}, 821, 600, 20, 0},
    };
    for (const Case& c : cases) {
        const BoxScrollArea area = ComputeBoxScrollArea(c.boxes, 800, 600);
        EXPECT_EQ(area.VirtualWidth, c.vw) << c.name;
        EXPECT_EQ(area.VirtualHeight, c.vh) << c.name;
        EXPECT_EQ(area.RateX, c.rx) << c.name;
        EXPECT_EQ(area.RateY, c.ry) << c.name;
    }
}

// One negative side is enough to discard the whole request, position included: 10, 20 with a width
// of -1 becomes 0, 0, 25, 25. Zero is not negative, so an empty size passes through unchanged.
TEST(BoxPlacementTest, NegativeSizePlacesAQuarter) {
    struct Case {
        double x, y, w, h;
        PercentRect out;
    };
    const Case cases[] = {
        {10, 20, -1, 30, {0, 0, 25, 25}},
        {10, 20, 30, -1, {0, 0, 25, 25}},
        {10, 20, 30, 40, {10, 20, 30, 40}},
        {10, 20, 0, 0, {10, 20, 0, 0}},
    };
    for (const Case& c : cases) {
        const PercentRect p = PlacementPercentRect(c.x, c.y, c.w, c.h);
        // The exact comparison of doubles holds because the values are either handed through
        // untouched or the plain number 25.
        EXPECT_TRUE(p == c.out) << c.w << " x " << c.h;
    }
}

// The top left corner stays and the longer side is cut to the shorter one, whichever axis that is:
// 300 by 120 becomes 120 by 120, and 90 by 200 becomes 90 by 90.
TEST(BoxPlacementTest, SquareTakesTheShorterSide) {
    EXPECT_EQ(SquareBoxRect(BoxRect(10, 20, 300, 120)), BoxRect(10, 20, 120, 120));
    EXPECT_EQ(SquareBoxRect(BoxRect(5, 6, 90, 200)), BoxRect(5, 6, 90, 90));
}

// Searches depth first, testing an item before its children, so a submenu's own id is found as
// well as those inside it. Separators are passed over whatever their Id holds. The result points
// into the given vector and is valid only while that vector lives unchanged; nullptr means that no
// item has the id.
const BoxMenuItem* FindItem(const std::vector<BoxMenuItem>& items, int id) {
    for (const BoxMenuItem& item : items) {
        if (item.ItemKind != BoxMenuItem::Separator && item.Id == id) return &item;
        if (const BoxMenuItem* found = FindItem(item.Children, id)) return found;
    }
    return nullptr;
}

// Needs a menu that holds all the grid commands, since the result of FindItem is used without a
// null test. It also relies on the ids from kBoxMenuGridOff to kBoxMenuGrid64 being consecutive.
std::vector<int> CheckedGridIds(const std::vector<BoxMenuItem>& items) {
    std::vector<int> ids;
    for (int id = kBoxMenuGridOff; id <= kBoxMenuGrid64; ++id)
        if (FindItem(items, id)->Checked) ids.push_back(id);
    return ids;
}

// Uses a context in which nothing is left out or disabled: a box that can zoom, at least one box
// to act on and a grid that is on. The full menu can therefore be compared position by position.
TEST(BoxMenuTest, ItemsInOrderWithLabelsAndKinds) {
    BoxMenuContext context;
    context.HaveBox = true;
    context.KindName = "Gauge";
    context.CanZoom = true;
    context.BoxCount = 1;
    context.GridSize = 4;
    const std::vector<BoxMenuItem> items = BuildBoxMenuItems(context);
    struct Expected {
        BoxMenuItem::Kind kind;
        int id;
        const char* label;
    };
    // Position does not follow the id: the layout submenu, 30018, stands before 30005. The literal
    // numbers catch a renumbering that the named constants would hide.
    const Expected expected[] = {
        {BoxMenuItem::Normal, 30000, "Gauge &Settings"},
        {BoxMenuItem::Normal, 30001, "&Remove Gauge"},
        {BoxMenuItem::Normal, 30002, "Zoom &In"},
        {BoxMenuItem::Normal, 30003, "Zoom &Out"},
        {BoxMenuItem::Normal, 30004, "Resize To S&quare"},
        {BoxMenuItem::Separator, 0, ""},
        {BoxMenuItem::Submenu, 30018, "La&yout"},
        {BoxMenuItem::Separator, 0, ""},
        {BoxMenuItem::Check, 30005, "&Lock View"},
        {BoxMenuItem::Check, 30006, "Remove &All"},
        {BoxMenuItem::Check, 30007, "Tile &Horizontally"},
        {BoxMenuItem::Check, 30008, "Tile &Vertically"},
        {BoxMenuItem::Check, 30009, "Snap All &To Grid"},
        {BoxMenuItem::Separator, 0, ""},
        {BoxMenuItem::Submenu, 30010, "Snap &Grid Settings"},
    };
    // Stops the test on a wrong length, because the loop and the fixed indices 0, 6, 8 and 14
    // below would otherwise read past the end.
    ASSERT_EQ(items.size(), std::size(expected));
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].ItemKind, expected[i].kind) << i;
        // For separators the kind alone counts; the 0 and the empty label in their rows are not
        // compared.
        if (expected[i].kind == BoxMenuItem::Separator) continue;
        EXPECT_EQ(items[i].Id, expected[i].id) << i;
        EXPECT_EQ(items[i].Label, expected[i].label) << i;
        EXPECT_TRUE(items[i].Enabled) << i;
    }
    EXPECT_EQ(items[0].Help, "Displays and edits the settings for the current control");
    EXPECT_EQ(items[8].Help, "Prevents controls from being moved or resized on this view");
    ASSERT_EQ(items[6].Children.size(), 2u);
    EXPECT_EQ(items[6].Children[0].Id, kBoxMenuLoadLayout);
    EXPECT_EQ(items[6].Children[0].Label, "&Load Layout");
    EXPECT_EQ(items[6].Children[1].Id, kBoxMenuSaveLayout);
    const std::vector<BoxMenuItem>& grid = items[14].Children;
    ASSERT_EQ(grid.size(), 8u);
    EXPECT_EQ(grid[0].Label, "Grid &Off");
    EXPECT_EQ(grid[1].ItemKind, BoxMenuItem::Separator);
    const char* sizes[] = {"&2 Pixels",  "&4 Pixels",  "&8 Pixels",
                           "&16 Pixels", "&32 Pixels", "&64 Pixels"};
    // The sizes start at index 2, after the off item and its separator. For i = 3 this is index 5,
    // "&16 Pixels", with id 30012 + 3 = 30015.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(grid[2 + i].Label, sizes[i]);
        EXPECT_EQ(grid[2 + i].Id, 30012 + i);
        EXPECT_EQ(grid[2 + i].ItemKind, BoxMenuItem::Check);
    }
    EXPECT_EQ(grid[4].Help, "Gives the alignment grid a size of 8 pixels");
}

// The lists name the exceptions: an id in neither disabled nor absent must be present and enabled.
// A new rule in the menu therefore shows up even in cases that do not mention it.
TEST(BoxMenuTest, EnableAndCheckRules) {
    struct Case {
        const char* name;
        BoxMenuContext context;
        std::vector<int> disabled;
        std::vector<int> absent;
        std::vector<int> checked;  // outside the grid submenu
        int gridChecked;
    };
    auto context = [](bool box, bool zoom, bool locked, int grid, int count) {
        BoxMenuContext c;
        c.HaveBox = box;
        c.KindName = box ? "Graph" : "";
        c.CanZoom = zoom;
        c.Locked = locked;
        c.GridSize = grid;
        c.BoxCount = count;
        return c;
    };
    // Without a box the settings, remove and square commands are disabled, and the zoom items are
    // missing even if CanZoom is set. No boxes at all also disables 30006 to 30008. Snapping,
    // 30009, depends on the grid: size 1 disables it, while 2 and even 3 leave it enabled. A size
    // with no menu entry, such as 3, checks the off item.
    const Case cases[] = {
        {"background",
         context(false, true, false, 1, 2),
         {30000, 30001, 30004, 30009},
         {30002, 30003},
         {},
         30011},
        {"box without zoom", context(true, false, false, 8, 2), {}, {30002, 30003}, {}, 30014},
        {"zoomable box", context(true, true, false, 16, 1), {}, {}, {}, 30015},
        {"no boxes",
         context(false, false, false, 2, 0),
         {30000, 30001, 30004, 30006, 30007, 30008},
         {30002, 30003},
         {},
         30012},
        {"locked", context(true, false, true, 64, 3), {}, {30002, 30003}, {30005}, 30017},
        {"grid of no menu size", context(true, false, false, 3, 3), {}, {30002, 30003}, {}, 30011},
    };
    const int checkable[] = {30005, 30006, 30007, 30008, 30009};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BoxMenuItem> items = BuildBoxMenuItems(c.context);
        for (int id = 30000; id <= 30020; ++id) {
            // The two submenu entries are skipped, as the lists describe commands and not their
            // containers.
            if (id == kBoxMenuLayoutSubmenu || id == kBoxMenuGridSubmenu) continue;
            const BoxMenuItem* item = FindItem(items, id);
            const bool absent = std::find(c.absent.begin(), c.absent.end(), id) != c.absent.end();
            // Fails both when an expected item is missing and when an unwanted one appears.
            // Passing it for the whole id range also assures the later lookups, which use their
            // pointers directly.
            ASSERT_EQ(item == nullptr, absent) << id;
            if (item == nullptr) continue;
            const bool disabled =
                std::find(c.disabled.begin(), c.disabled.end(), id) != c.disabled.end();
            EXPECT_EQ(item->Enabled, !disabled) << id;
        }
        for (int id : checkable) {
            const bool checked =
                std::find(c.checked.begin(), c.checked.end(), id) != c.checked.end();
            EXPECT_EQ(FindItem(items, id)->Checked, checked) << id;
        }
        // Comparing against a list of one id proves that exactly one grid item is checked, as in a
        // radio group.
        EXPECT_EQ(CheckedGridIds(items), std::vector<int>{c.gridChecked});
    }
}

// HaveBox keeps its default here, so the labels must fall back to the word Box although a kind
// name is set.
TEST(BoxMenuTest, BackgroundMenuNamesTheKindBox) {
    BoxMenuContext context;
    context.KindName = "Table";  // ignored without a box
    const std::vector<BoxMenuItem> items = BuildBoxMenuItems(context);
    EXPECT_EQ(FindItem(items, kBoxMenuSettings)->Label, "Box &Settings");
    EXPECT_EQ(FindItem(items, kBoxMenuRemove)->Label, "&Remove Box");
}

// The off command stands for a grid of 1, not 0. Zero is the answer for ids that choose no size,
// which includes the grid submenu itself, 30010.
TEST(BoxMenuTest, GridCommandsGiveTheirSizes) {
    const std::pair<int, int> cases[] = {{30011, 1},  {30012, 2},  {30013, 4},  {30014, 8},
                                         {30015, 16}, {30016, 32}, {30017, 64}, {30010, 0},
                                         {30018, 0},  {30009, 0}};
    for (const auto& c : cases) EXPECT_EQ(GridSizeOfBoxMenuId(c.first), c.second) << c.first;
}

// A const object without an initializer has to get its values from the type itself, so this pins
// the defaults written there.
TEST(DashPrintOptionsTest, WrittenDefaults) {
    const DashPrintOptions options;
    EXPECT_EQ(options.Text, 0);
    EXPECT_EQ(options.Background, 0);
    EXPECT_EQ(options.PrintType, 0);
    EXPECT_FALSE(options.Border);
}

}  // namespace

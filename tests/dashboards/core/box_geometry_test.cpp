// A box's parts, press and pointer rules, SetPixelRect's constraints, the percent conversions,
// the caption shortening and the zoom glyphs, over plain rectangles.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dashboards/core/box_geometry.h"

// How a failed comparison shows a rectangle.
static void PrintTo(const BoxRect& r, std::ostream* out) {
    *out << "(" << r.X << ", " << r.Y << ", " << r.Width << ", " << r.Height << ")";
}

namespace {

// The default-constructed rectangle stands for a part the box does not have; the tables below
// compare against it.
const BoxRect kAbsent;

// Gives the PrintTo form as a string, for messages that are streamed by hand with <<, where gtest
// does not call PrintTo itself.
std::string BoxRectText(const BoxRect& r) {
    std::ostringstream out;
    PrintTo(r, &out);
    return out.str();
}

// One set of button flags, in the order close, settings, zoom, with the rectangles that depend on
// them. The parts that stay the same for all flags are checked in the loop instead.
struct PartsCase {
    const char* name;
    BoxButtonFlags flags;
    BoxRect close, settings, zoomIn, zoomOut, text;
};

// The buttons form a chain from the right: Settings is placed 12 left of Close (184 to 172), Zoom
// In 12 left of Settings (160) and Zoom Out 13 left of that (147). A missing link therefore
// removes every button after it, whatever its own flag says. With a full chain the text ends 2
// pixels before the leftmost button: 6 + 164 = 170 beside Settings at 172, and 6 + 139 = 145
// beside Zoom Out at 147.
TEST(BoxPartsTest, CaptionButtonsAndTextAt200By200) {
    const PartsCase cases[] = {
        {"both buttons",
         {true, true, false},
         {184, 8, 8, 8},
         {172, 8, 8, 8},
         kAbsent,
         kAbsent,
         {6, 4, 164, 15}},
        {"both buttons, zoomable",
         {true, true, true},
         {184, 8, 8, 8},
         {172, 8, 8, 8},
         {160, 8, 8, 8},
         {147, 8, 8, 8},
         {6, 4, 139, 15}},
        // Without Close there is no anchor for the others; absent buttons count -1 in the text.
        {"Close off", {false, true, true}, kAbsent, kAbsent, kAbsent, kAbsent, {6, 4, 175, 15}},
        {"Settings off",
         {true, false, true},
         {184, 8, 8, 8},
         kAbsent,
         kAbsent,
         kAbsent,
         {6, 4, 166, 15}},
    };
    for (const PartsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BoxParts parts = ComputeBoxParts(200, 200, c.flags);
        // The frame is 4 pixels wide, so the caption gets 200 - 2 * 4 = 192. The content starts at
        // 4 + 15 + 4 = 23, below the caption and a 4 pixel strip, and keeps 200 - 23 - 4 = 173 of
        // the height.
        EXPECT_EQ(parts.Caption, BoxRect(4, 4, 192, 15));
        EXPECT_EQ(parts.Content, BoxRect(4, 23, 192, 173));
        EXPECT_EQ(parts.Close, c.close);
        EXPECT_EQ(parts.Settings, c.settings);
        EXPECT_EQ(parts.ZoomIn, c.zoomIn);
        EXPECT_EQ(parts.ZoomOut, c.zoomOut);
        EXPECT_EQ(parts.CaptionText, c.text);
        // Each edge runs the full length of its side, so neighbouring edges overlap in a 4 by 4
        // corner. That overlap is what lets a corner press resize two sides at once.
        EXPECT_EQ(parts.LeftEdge, BoxRect(0, 0, 4, 200));
        EXPECT_EQ(parts.TopEdge, BoxRect(0, 0, 200, 4));
        EXPECT_EQ(parts.RightEdge, BoxRect(196, 0, 4, 200));
        EXPECT_EQ(parts.BottomEdge, BoxRect(0, 196, 200, 4));
    }
}

// Settings and zoom are asked for here but lose their anchor along with Close. Their places must
// fall through to the caption, which covers y 4 to 18, and not react as invisible buttons.
TEST(BoxPartsTest, CloseFlagOffLeavesNoButtonToHit) {
    const BoxParts parts = ComputeBoxParts(200, 200, {false, true, true});
    // The button places of a box with all four: pressing there is a caption press.
    for (int x : {186, 174, 162, 149}) {
        SCOPED_TRACE(x);
        // ClassifyBoxPress reports by setting flags in the state it is given, so each press starts
        // from a fresh one.
        BoxDragState state;
        ClassifyBoxPress(parts, x, 10, false, state);
        EXPECT_FALSE(state.ClosePressed || state.SettingsPressed || state.ZoomInPressed ||
                     state.ZoomOutPressed);
        EXPECT_TRUE(state.Moving);
    }
}

// One side of zero or less is enough to drop all parts, even when the other side is 200. The
// negative width checks that the test is not merely for zero.
TEST(BoxPartsTest, NoPartWithoutWidthOrHeight) {
    const std::pair<int, int> sizes[] = {{0, 200}, {200, 0}, {0, 0}, {-5, 50}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.first) + " x " + std::to_string(size.second));
        const BoxParts parts = ComputeBoxParts(size.first, size.second, {true, true, true});
        for (const BoxRect* part : {&parts.Caption, &parts.Content, &parts.Close, &parts.Settings,
                                    &parts.ZoomIn, &parts.ZoomOut, &parts.CaptionText})
            EXPECT_TRUE(part->IsAbsent()) << BoxRectText(*part);
        // The sweep covers the top left of a normal box, from just outside it through the frame,
        // the caption (up to y 18) and the strip down to the content at 23. None of these may
        // answer for a box without a size.
        for (int x = -1; x < 10; ++x) {
            for (int y = -1; y < 30; ++y) {
                EXPECT_FALSE(parts.InBorder(x, y));
                BoxDragState state;
                ClassifyBoxPress(parts, x, y, false, state);
                EXPECT_FALSE(state.Moving || state.Resizing || state.ClosePressed);
            }
        }
    }
}

// The right and bottom limits are excluded: x 10 with width 5 covers 10 to 14, so 15 is already
// outside. Parts that touch therefore never share a pixel.
TEST(BoxPartsTest, RectanglesAreHalfOpenAndAbsentContainsNothing) {
    const BoxRect r(10, 20, 5, 4);
    EXPECT_TRUE(r.Contains(10, 20));
    EXPECT_TRUE(r.Contains(14, 23));
    EXPECT_FALSE(r.Contains(15, 23));
    EXPECT_FALSE(r.Contains(14, 24));
    EXPECT_FALSE(r.Contains(9, 20));
    // The sweep passes over the origin and negative coordinates, so an absent part must not catch
    // a pointer there either.
    for (int x = -3; x < 3; ++x)
        for (int y = -3; y < 3; ++y) EXPECT_FALSE(kAbsent.Contains(x, y));
}

struct PressCase {
    int x, y;
    bool locked;
    const char* expect;  // "close", "settings", "in", "out", "move", "resize LTRB" or "none"
};

// Names the first flag found, buttons before drags, so a state with several flags set shows only
// one of them. Edge letters come out in the fixed order L, T, R, B: the top right corner reads
// "TR". A resize without an edge keeps its trailing space, "resize ".
std::string Describe(const BoxDragState& s) {
    if (s.ClosePressed) return "close";
    if (s.SettingsPressed) return "settings";
    if (s.ZoomInPressed) return "in";
    if (s.ZoomOutPressed) return "out";
    if (s.Moving) return "move";
    if (s.Resizing)
        return std::string("resize ") + (s.ResizeLeft ? "L" : "") + (s.ResizeTop ? "T" : "") +
               (s.ResizeRight ? "R" : "") + (s.ResizeBottom ? "B" : "");
    return "none";
}

// The points sit on the limits of the parts. Close covers x 184 to 191 and y 8 to 15, so (191, 15)
// still closes while (192, 8) is caption and moves the box. The caption's last row is 18 (4 + 15 =
// 19 is excluded). Buttons lie inside the caption and so have to be tested before it.
TEST(BoxPressTest, FirstMatchingPartWins) {
    const BoxParts parts = ComputeBoxParts(200, 200, {true, true, true});
    const PressCase cases[] = {
        {184, 8, false, "close"},
        {191, 15, false, "close"},
        {192, 8, false, "move"},
        {172, 8, false, "settings"},
        {160, 12, false, "in"},
        {147, 8, false, "out"},
        {4, 4, false, "move"},
        {100, 18, false, "move"},
        {1, 100, false, "resize L"},
        {1, 1, false, "resize LT"},
        {198, 198, false, "resize RB"},
        {198, 2, false, "resize TR"},
        {100, 198, false, "resize B"},
        // The strip between caption and content is border but no edge.
        {100, 20, false, "resize "},
        {100, 100, false, "none"},
        // Locked: the buttons still act, caption and border start nothing.
        {184, 8, true, "close"},
        {172, 8, true, "settings"},
        {160, 8, true, "in"},
        {147, 8, true, "out"},
        {50, 10, true, "none"},
        {1, 1, true, "none"},
        {198, 100, true, "none"},
    };
    for (const PressCase& c : cases) {
        BoxDragState state;
        ClassifyBoxPress(parts, c.x, c.y, c.locked, state);
        EXPECT_EQ(Describe(state), c.expect)
            << "at " << c.x << ", " << c.y << (c.locked ? " locked" : "");
    }
}

// The look is decided in two steps: a running move or resize fixes the cursor and suppresses the
// tip, and only an idle pointer is matched against the parts. (184, 8) during a move lies on Close
// and still gives the Move cursor without a tip.
TEST(BoxPointerLookTest, CursorAndTooltipTable) {
    const BoxParts parts = ComputeBoxParts(200, 200, {true, true, true});
    // Builds a drag state from edge letters; their order does not matter, so "RT" and "TR" mean
    // the same corner.
    auto drag = [](bool moving, bool resizing, const char* edges) {
        BoxDragState s;
        s.Moving = moving;
        s.Resizing = resizing;
        const std::string e = edges;
        s.ResizeLeft = e.find('L') != std::string::npos;
        s.ResizeTop = e.find('T') != std::string::npos;
        s.ResizeRight = e.find('R') != std::string::npos;
        s.ResizeBottom = e.find('B') != std::string::npos;
        return s;
    };
    struct Case {
        BoxDragState state;
        bool locked;
        int x, y;
        BoxCursor cursor;
        BoxTip tip;
    };
    // Opposite corners share a cursor: left-top and right-bottom give SizeNWSE, the other two
    // SizeNESW. A resize without an edge, as started on the strip under the caption, keeps the
    // arrow.
    const Case cases[] = {
        // During a drag the drag decides, wherever the pointer is.
        {drag(true, false, ""), false, 184, 8, BoxCursor::Move, BoxTip::None},
        {drag(false, true, "LT"), false, 100, 100, BoxCursor::SizeNWSE, BoxTip::None},
        {drag(false, true, "RB"), false, 100, 100, BoxCursor::SizeNWSE, BoxTip::None},
        {drag(false, true, "RT"), false, 100, 100, BoxCursor::SizeNESW, BoxTip::None},
        {drag(false, true, "LB"), false, 100, 100, BoxCursor::SizeNESW, BoxTip::None},
        {drag(false, true, "R"), false, 100, 100, BoxCursor::SizeWE, BoxTip::None},
        {drag(false, true, "T"), false, 100, 100, BoxCursor::SizeNS, BoxTip::None},
        {drag(false, true, ""), false, 1, 1, BoxCursor::Arrow, BoxTip::None},
        // Idle pointer over the parts.
        {BoxDragState(), false, 2, 2, BoxCursor::SizeNWSE, BoxTip::None},
        {BoxDragState(), false, 197, 197, BoxCursor::SizeNWSE, BoxTip::None},
        {BoxDragState(), false, 197, 2, BoxCursor::SizeNESW, BoxTip::None},
        {BoxDragState(), false, 2, 197, BoxCursor::SizeNESW, BoxTip::None},
        {BoxDragState(), false, 198, 100, BoxCursor::SizeWE, BoxTip::None},
        {BoxDragState(), false, 100, 1, BoxCursor::SizeNS, BoxTip::None},
        {BoxDragState(), false, 185, 9, BoxCursor::Arrow, BoxTip::Close},
        {BoxDragState(), false, 172, 8, BoxCursor::Arrow, BoxTip::Settings},
        {BoxDragState(), false, 160, 8, BoxCursor::Arrow, BoxTip::ZoomIn},
        {BoxDragState(), false, 150, 10, BoxCursor::Arrow, BoxTip::ZoomOut},
        {BoxDragState(), false, 100, 100, BoxCursor::Arrow, BoxTip::None},
        // Locked: no sizing cursor on the edges, the buttons' tips stay.
        {BoxDragState(), true, 2, 2, BoxCursor::Arrow, BoxTip::None},
        {BoxDragState(), true, 198, 100, BoxCursor::Arrow, BoxTip::None},
        {BoxDragState(), true, 100, 198, BoxCursor::Arrow, BoxTip::None},
        {BoxDragState(), true, 185, 9, BoxCursor::Arrow, BoxTip::Close},
    };
    for (const Case& c : cases) {
        const BoxPointerLook look = BoxPointerLookAt(parts, c.state, c.locked, c.x, c.y);
        // The enum values are cast to int so that a failed check prints readable numbers.
        EXPECT_EQ(static_cast<int>(look.Cursor), static_cast<int>(c.cursor))
            << "at " << c.x << ", " << c.y << " " << Describe(c.state);
        EXPECT_EQ(static_cast<int>(look.Tip), static_cast<int>(c.tip))
            << "at " << c.x << ", " << c.y << " " << Describe(c.state);
    }
    EXPECT_EQ(BoxTipText(BoxTip::Close), "Close");
    EXPECT_EQ(BoxTipText(BoxTip::Settings), "Settings");
    EXPECT_EQ(BoxTipText(BoxTip::ZoomIn), "Zoom In");
    EXPECT_EQ(BoxTipText(BoxTip::ZoomOut), "Zoom Out");
    EXPECT_TRUE(BoxTipText(BoxTip::None).empty());
}

// Holds only the drag flags that matter here: the left and top edges move the origin, so
// correcting a size there must also shift X or Y. Without them the origin stays and only the size
// changes.
struct ConstrainCase {
    const char* name;
    BoxRect in;
    bool resizing, left, top;
    int grid;
    BoxRect out;
};

// The minimum size comes first, then negative positions, then the grid. The last row proves the
// final step: x -3 dragged from the left becomes 0 with width 50 - 3 = 47, which snaps to 40;
// snapping first would have left 48. Because the grid comes last, the one pixel minimum is not
// restored: width 5 on grid 8 ends as 0. Moving clamps the position and keeps the size, while a
// left or top drag keeps the far edge: -30 + 80 leaves it at 50.
TEST(BoxConstrainTest, SetPixelRectConstraintsInOrder) {
    const ConstrainCase cases[] = {
        {"grid 8 snaps toward zero", {13, 21, 50, 33}, false, false, false, 8, {8, 16, 48, 32}},
        {"a side shorter than the grid becomes 0",
         {16, 16, 5, 40},
         false,
         false,
         false,
         8,
         {16, 16, 0, 40}},
        {"grid 1 keeps the values", {13, 21, 50, 33}, false, false, false, 1, {13, 21, 50, 33}},
        {"grid 64", {130, 70, 200, 63}, false, false, false, 64, {128, 64, 192, 0}},
        {"zero width is one pixel", {40, 40, 0, 20}, false, false, false, 1, {40, 40, 1, 20}},
        {"width from the left below one keeps the far edge",
         {180, 50, -20, 40},
         true,
         true,
         false,
         1,
         {159, 50, 1, 40}},
        {"height from the top below one", {30, 90, 40, -9}, true, false, true, 1, {30, 80, 40, 1}},
        {"negative x while moving", {-30, 10, 50, 50}, false, false, false, 1, {0, 10, 50, 50}},
        {"negative y while moving", {10, -7, 50, 50}, false, false, false, 1, {10, 0, 50, 50}},
        {"negative x from the left keeps the right edge",
         {-30, 10, 80, 50},
         true,
         true,
         false,
         1,
         {0, 10, 50, 50}},
        {"negative y from the top keeps the bottom edge",
         {10, -12, 50, 60},
         true,
         false,
         true,
         1,
         {10, 0, 50, 48}},
        {"snapping after clamping", {-3, 21, 50, 33}, true, true, false, 8, {0, 16, 40, 32}},
    };
    for (const ConstrainCase& c : cases) {
        BoxDragState state;
        state.Resizing = c.resizing;
        state.ResizeLeft = c.left;
        state.ResizeTop = c.top;
        EXPECT_EQ(ConstrainBoxRect(c.in, state, c.grid), c.out) << c.name;
    }
}

// DragResizeRect does not clamp, so its width may go negative; ConstrainBoxRect needs that raw
// value to find the fixed edge again. 180 - 20 = 160 is the old right edge, and one pixel before
// it gives x 159. The 33 pixels of vertical movement have no effect, as neither top nor bottom is
// dragged.
TEST(BoxConstrainTest, LeftEdgeDraggedPastTheRightEdge) {
    BoxDragState state;
    state.StartMouseX = 500;
    state.StartMouseY = 300;
    state.StartRect = BoxRect(100, 50, 60, 40);
    state.Resizing = state.ResizeLeft = true;
    // 80 pixels right: 20 past the right edge at 160.
    const BoxRect asked = DragResizeRect(state, 580, 333);
    EXPECT_EQ(asked, BoxRect(180, 50, -20, 40));
    EXPECT_EQ(ConstrainBoxRect(asked, state, 1), BoxRect(159, 50, 1, 40));
}

// Results are computed from the rectangle and pointer stored at the start of the drag, not from
// the previous step, so moves do not add up. Negative positions pass through here and are left to
// ConstrainBoxRect.
TEST(BoxConstrainTest, DragRectanglesFollowThePointer) {
    BoxDragState state;
    state.StartMouseX = 400;
    state.StartMouseY = 300;
    state.StartRect = BoxRect(40, 30, 100, 80);
    EXPECT_EQ(DragMoveRect(state, 430, 320), BoxRect(70, 50, 100, 80));
    EXPECT_EQ(DragMoveRect(state, 300, 250), BoxRect(-60, -20, 100, 80));
    struct Case {
        const char* edges;
        BoxRect out;
    };
    const Case cases[] = {
        {"L", {50, 30, 90, 80}},  {"R", {40, 30, 110, 80}}, {"T", {40, 35, 100, 75}},
        {"B", {40, 30, 100, 85}}, {"LT", {50, 35, 90, 75}}, {"RB", {40, 30, 110, 85}},
    };
    // The pointer has moved by 10 and 5. A left or top drag adds that to the origin and takes it
    // from the size (40 to 50, 100 to 90), a right or bottom drag changes the size alone. The
    // state is reused, so all four edge flags are set anew each time. Resizing stays false: the
    // edge flags alone steer DragResizeRect.
    for (const Case& c : cases) {
        const std::string e = c.edges;
        state.ResizeLeft = e.find('L') != std::string::npos;
        state.ResizeTop = e.find('T') != std::string::npos;
        state.ResizeRight = e.find('R') != std::string::npos;
        state.ResizeBottom = e.find('B') != std::string::npos;
        EXPECT_EQ(DragResizeRect(state, 410, 305), c.out) << c.edges;
    }
}

// The base is chosen for both axes together. In the last case only the client width is 0, yet Y is
// 150 / 1200 = 12.5 percent; taking the usable client height of 600 would have given 25.
TEST(BoxPercentTest, PixelToPercentUsesClientThenVirtualSize) {
    struct Case {
        const char* name;
        int cw, ch, vw, vh;
        PercentRect out;
    };
    const BoxRect r(80, 150, 200, 300);
    const Case cases[] = {
        {"client size", 800, 600, 2000, 2000, {10, 25, 25, 50}},
        {"client 0 x 0: virtual size", 0, 0, 400, 300, {20, 50, 50, 100}},
        {"client width 0: virtual size for both", 0, 600, 1600, 1200, {5, 12.5, 12.5, 25}},
    };
    for (const Case& c : cases) {
        const auto percent = PixelToPercent(r, c.cw, c.ch, c.vw, c.vh);
        // The result is optional and must hold a value before it is dereferenced, hence ASSERT and
        // not EXPECT.
        ASSERT_TRUE(percent.has_value()) << c.name;
        EXPECT_DOUBLE_EQ(percent->X, c.out.X) << c.name;
        EXPECT_DOUBLE_EQ(percent->Y, c.out.Y) << c.name;
        EXPECT_DOUBLE_EQ(percent->Width, c.out.Width) << c.name;
        EXPECT_DOUBLE_EQ(percent->Height, c.out.Height) << c.name;
    }
}

// With no client size, one virtual side of 0 is already enough for an empty result, as one of the
// two divisions would have no divisor.
TEST(BoxPercentTest, NothingToDivideByGivesNoPercentRectangle) {
    const std::pair<int, int> virtualSizes[] = {{0, 0}, {400, 0}, {0, 300}};
    for (const auto& v : virtualSizes)
        EXPECT_FALSE(PixelToPercent(BoxRect(10, 10, 50, 50), 0, 0, v.first, v.second))
            << v.first << " x " << v.second;
}

// Each value is cut toward zero by itself: 33.333 percent of 800 is 266.664 and gives 266, and
// 33.333 percent of 600 is 199.998 and gives 199, not 200. -10.5 becomes -10, not -11. A client
// size of 0 gives an all-zero rectangle, so the percent values cannot be recovered from it.
TEST(BoxPercentTest, PercentToPixelTruncates) {
    struct Case {
        PercentRect in;
        int cw, ch;
        BoxRect out;
    };
    const Case cases[] = {
        {{25, 25, 50, 50}, 800, 600, {200, 150, 400, 300}},
        {{33.333, 66.667, 33.333, 33.333}, 800, 600, {266, 400, 266, 199}},
        {{12.5, 12.5, 99.99, 99.99}, 0, 0, {0, 0, 0, 0}},
        {{-10.5, 0, 10, 10}, 100, 100, {-10, 0, 10, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PercentToPixel(c.in, c.cw, c.ch), c.out) << BoxRectText(c.out);
}

// The width function is passed in, so no font or window is needed. "Engine RPM" takes 60 pixels;
// at 59 it is cut to "Engine...", 9 characters or 54 pixels. One character plus dots is the
// shortest form, even where it does not fit: "C..." needs 24 and is still returned for 23 and 0.
// An empty caption stays empty and gets no dots.
TEST(BoxCaptionTest, ShortenedToFit) {
    // Six pixels per character.
    const auto measure = [](const wxString& s) { return static_cast<int>(s.length()) * 6; };
    struct Case {
        const char* text;
        int width;
        const char* shown;
    };
    const Case cases[] = {
        {"Engine RPM", 60, "Engine RPM"},
        {"Engine RPM", 59, "Engine..."},
        {"Coolant temperature", 60, "Coolant..."},
        {"Coolant temperature", 24, "C..."},
        {"Coolant temperature", 23, "C..."},
        {"Coolant temperature", 0, "C..."},
        {"", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortenBoxCaption(c.text, c.width, measure), c.shown)
            << c.text << " in " << c.width;
}

// Both glyphs share a ring and the horizontal bar in rows 4 and 5. Zoom In adds columns 4 and 5 in
// rows 2, 3, 6 and 7, which turns the bar into a plus.
TEST(BoxZoomGlyphTest, LitColumnsOfEachRow) {
    const std::vector<std::vector<int>> zoomIn = {{3, 4, 5, 6},
                                                  {2, 7},
                                                  {1, 4, 5, 8},
                                                  {0, 4, 5, 9},
                                                  {0, 2, 3, 4, 5, 6, 7, 9},
                                                  {0, 2, 3, 4, 5, 6, 7, 9},
                                                  {0, 4, 5, 9},
                                                  {1, 4, 5, 8},
                                                  {2, 7},
                                                  {3, 4, 5, 6}};
    const std::vector<std::vector<int>> zoomOut = {{3, 4, 5, 6},
                                                   {2, 7},
                                                   {1, 8},
                                                   {0, 9},
                                                   {0, 2, 3, 4, 5, 6, 7, 9},
                                                   {0, 2, 3, 4, 5, 6, 7, 9},
                                                   {0, 9},
                                                   {1, 8},
                                                   {2, 7},
                                                   {3, 4, 5, 6}};
    for (int row = 0; row < 10; ++row) {
        std::vector<int> litIn, litOut;
        // The glyph is 10 columns wide, but 16 bits are looked at so that a stray bit beyond
        // column 9 fails the comparison.
        for (int column = 0; column < 16; ++column) {
            // Bit n of a row is column n, counted from the lowest bit: columns 3 to 6 of row 0 are
            // 8 + 16 + 32 + 64 = 120.
            if (ZoomGlyphRow(true, row) & (1u << column)) litIn.push_back(column);
            if (ZoomGlyphRow(false, row) & (1u << column)) litOut.push_back(column);
        }
        EXPECT_EQ(litIn, zoomIn[row]) << "Zoom In row " << row;
        EXPECT_EQ(litOut, zoomOut[row]) << "Zoom Out row " << row;
    }
}

}  // namespace

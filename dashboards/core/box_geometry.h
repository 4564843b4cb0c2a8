// A dashboard box's parts, drag rules and caption without a display: every part is computed
// from the box's client size and its view's flags, rectangles are half-open, and an absent part
// is (-1, -1, -1, -1), which contains no point.
#ifndef ORV_DASHBOARDS_CORE_BOX_GEOMETRY_H
#define ORV_DASHBOARDS_CORE_BOX_GEOMETRY_H

#include <cstdint>
#include <functional>
#include <optional>

#include <wx/string.h>

struct BoxRect {
    int X = -1, Y = -1, Width = -1, Height = -1;

    BoxRect() = default;
    BoxRect(int x, int y, int width, int height) : X(x), Y(y), Width(width), Height(height) {}
    bool Contains(int px, int py) const {
        return X <= px && Y <= py && px - X < Width && py - Y < Height;
    }
    bool IsAbsent() const { return X == -1 && Y == -1 && Width == -1 && Height == -1; }
    bool operator==(const BoxRect& other) const {
        return X == other.X && Y == other.Y && Width == other.Width && Height == other.Height;
    }
    bool operator!=(const BoxRect& other) const { return !(*this == other); }
};

// x and width in percent of the view's client width, y and height of its client height.
struct PercentRect {
    double X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const PercentRect& other) const {
        return X == other.X && Y == other.Y && Width == other.Width && Height == other.Height;
    }
};

// What decides which caption buttons exist: the view's two button flags and the box's CanZoom.
struct BoxButtonFlags {
    bool ShowClose = true;
    bool ShowSettings = true;
    bool CanZoom = false;
};

struct BoxParts {
    BoxRect Caption, Content;
    BoxRect Close, Settings, ZoomIn, ZoomOut;
    BoxRect LeftEdge, TopEdge, RightEdge, BottomEdge;
    // Where the caption text is drawn; absent with the caption.
    BoxRect CaptionText;
    int Width = 0, Height = 0;

    // Inside the box but neither in the caption nor in the content.
    bool InBorder(int x, int y) const;
    bool InTopLeftOrBottomRight(int x, int y) const;
    bool InTopRightOrBottomLeft(int x, int y) const;
};

BoxParts ComputeBoxParts(int width, int height, const BoxButtonFlags& flags);

// A box's mouse state between a left-button press and its release.
struct BoxDragState {
    int StartMouseX = 0, StartMouseY = 0;  // screen coordinates
    BoxRect StartRect{0, 0, 0, 0};         // view client coordinates
    bool Moving = false, Resizing = false;
    bool ResizeLeft = false, ResizeTop = false, ResizeRight = false, ResizeBottom = false;
    bool Cancelled = false;
    bool ClosePressed = false, SettingsPressed = false, ZoomInPressed = false,
         ZoomOutPressed = false;

    void Reset() { *this = BoxDragState(); }
};

// Sets the pressed button, or the move or resize flags, for a left-button press at (x, y) in
// box client coordinates; the drag start and start rectangle are left to the caller. Buttons
// act while the view is locked, moving and resizing do not start.
void ClassifyBoxPress(const BoxParts& parts, int x, int y, bool locked, BoxDragState& state);

enum class BoxCursor { Arrow, Move, SizeNWSE, SizeNESW, SizeWE, SizeNS };
enum class BoxTip { None, Close, Settings, ZoomIn, ZoomOut };

struct BoxPointerLook {
    BoxCursor Cursor = BoxCursor::Arrow;
    BoxTip Tip = BoxTip::None;
    bool operator==(const BoxPointerLook& other) const {
        return Cursor == other.Cursor && Tip == other.Tip;
    }
};

// The cursor and tooltip for the pointer at (x, y) in box client coordinates.
BoxPointerLook BoxPointerLookAt(const BoxParts& parts, const BoxDragState& state, bool locked,
                                int x, int y);
// "Close", "Settings", "Zoom In", "Zoom Out" translated; empty for none.
wxString BoxTipText(BoxTip tip);

// The rectangle SetPixelRect moves a box to: sides below one pixel become one (a side dragged
// from the left or top keeps its far edge one pixel on), the top-left corner is kept inside the
// view (a resize from the left keeps its right edge), and each value is then cut toward zero to
// a multiple of the grid.
BoxRect ConstrainBoxRect(BoxRect rect, const BoxDragState& state, int grid);
// The rectangles a move and a resize drag ask for with the pointer at (mx, my) on the screen.
BoxRect DragMoveRect(const BoxDragState& state, int mx, int my);
BoxRect DragResizeRect(const BoxDragState& state, int mx, int my);

// Pixels to percent against the client size, or the virtual size when a client side is 0.
// Nothing when the size used still has a side of 0: the percent rectangle stays as it was.
std::optional<PercentRect> PixelToPercent(const BoxRect& rect, int clientWidth, int clientHeight,
                                          int virtualWidth, int virtualHeight);
// trunc(CW * (px * 0.01)), trunc(py * 0.01 * CH), trunc(CW * (pw * 0.01)), trunc(ph * 0.01 * CH).
BoxRect PercentToPixel(const PercentRect& rect, int clientWidth, int clientHeight);

// The caption cut to fit the width: unchanged when it fits, else the longest start of it
// followed by "..." that fits, and at least its first character and "...".
wxString ShortenBoxCaption(const wxString& text, int width,
                           const std::function<int(const wxString&)>& measure);

// The zoom glyphs: 10 rows of 10 points, bit c of a row lit for column c; the top-left point
// lies one pixel up and left of the button's rectangle.
uint16_t ZoomGlyphRow(bool zoomIn, int row);

#endif

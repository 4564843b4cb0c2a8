/*
 * Holds the arithmetic behind a box, without touching any window. ComputeBoxParts cuts the box
 * into edges, caption, content and buttons; ClassifyBoxPress tests a press against those parts and
 * records the result in a BoxDragState. That state then steers the rest of a drag:
 * BoxPointerLookAt picks the cursor from it, DragMoveRect and DragResizeRect derive the new
 * rectangle from it, and ConstrainBoxRect uses it to decide which side stays put. The percent
 * conversions, caption shortening and glyph rows stand on their own.
 */
#include "dashboards/core/box_geometry.h"

#include <cmath>
#include <limits>

#include <wx/intl.h>

namespace {

// Moves an anchor rectangle left; an absent anchor leaves the result absent.
BoxRect BoxButtonLeftOf(const BoxRect& anchor, int by) {
    if (anchor.IsAbsent()) return BoxRect();
    return BoxRect(anchor.X - by, anchor.Y, anchor.Width, anchor.Height);
}

// Truncates toward zero; values outside the integer range (or not numbers) give 0.
int TruncBoxCoordinate(double value) {
    // Converting a double outside the integer range is undefined in C++, so the test must come
    // before the cast. The two limits themselves also give 0.
    if (!std::isfinite(value) || value >= static_cast<double>(std::numeric_limits<int>::max()) ||
        value <= static_cast<double>(std::numeric_limits<int>::min()))
        return 0;
    return static_cast<int>(std::trunc(value));
}

constexpr uint16_t kZoomInGlyph[10] = {
    0x078, 0x084, 0x132, 0x231, 0x2fd, 0x2fd, 0x231, 0x132, 0x084, 0x078,
};
constexpr uint16_t kZoomOutGlyph[10] = {
    0x078, 0x084, 0x102, 0x201, 0x2fd, 0x2fd, 0x201, 0x102, 0x084, 0x078,
};

}  // namespace

// Border is whatever lies in the box outside caption and content, which includes the strip between
// those two.
bool BoxParts::InBorder(int x, int y) const {
    return BoxRect(0, 0, Width, Height).Contains(x, y) && !Caption.Contains(x, y) &&
           !Content.Contains(x, y);
}

// A corner is where two edge strips overlap, a square of 4 by 4 pixels.
bool BoxParts::InTopLeftOrBottomRight(int x, int y) const {
    return (LeftEdge.Contains(x, y) && TopEdge.Contains(x, y)) ||
           (RightEdge.Contains(x, y) && BottomEdge.Contains(x, y));
}

bool BoxParts::InTopRightOrBottomLeft(int x, int y) const {
    return (RightEdge.Contains(x, y) && TopEdge.Contains(x, y)) ||
           (LeftEdge.Contains(x, y) && BottomEdge.Contains(x, y));
}

BoxParts ComputeBoxParts(int width, int height, const BoxButtonFlags& flags) {
    BoxParts parts;
    parts.Width = width;
    parts.Height = height;
    parts.LeftEdge = BoxRect(0, 0, 4, height);
    parts.TopEdge = BoxRect(0, 0, width, 4);
    parts.RightEdge = BoxRect(width - 4, 0, 4, height);
    parts.BottomEdge = BoxRect(0, height - 4, width, 4);
    // A box without area gets its edge rectangles only; caption, content and buttons stay absent.
    if (width <= 0 || height <= 0) return parts;

    // For a box of 200 by 100 the caption is (4, 4, 192, 15) and the content (4, 23, 192, 73),
    // which ends at 96 and leaves the 4-pixel bottom edge free.
    parts.Caption = BoxRect(4, 4, width - 8, 15);
    parts.Content = BoxRect(4, 23, width - 8, height - 27);
    const BoxRect& caption = parts.Caption;
    // Buttons are laid out from right to left, each anchored on its right neighbour, so a hidden
    // button also hides those to its left. With a caption of (4, 4, 192, 15), Close lies at (184,
    // 8), Settings at x 172, Zoom In at 160 and Zoom Out at 147.
    if (flags.ShowClose)
        parts.Close =
            BoxRect(caption.X + caption.Width - 12, caption.Y + (caption.Height - 7) / 2, 8, 8);
    if (flags.ShowSettings) parts.Settings = BoxButtonLeftOf(parts.Close, 12);
    if (flags.CanZoom) parts.ZoomIn = BoxButtonLeftOf(parts.Settings, 12);
    parts.ZoomOut = BoxButtonLeftOf(parts.ZoomIn, 13);

    // An absent button counts as width -1 here.
    BoxRect text = caption;
    // Continuing with the 192-pixel caption and all four buttons: 192 less 24 is 168, less 25 is
    // 143, less 4 is 139. The text then runs from x 6 to 145, just short of Zoom Out at 147.
    text.Width -= parts.Settings.Width + parts.Close.Width + 8;
    if (flags.CanZoom) text.Width -= parts.ZoomOut.Width + parts.ZoomIn.Width + 9;
    text.Width -= 4;
    text.X += 2;
    parts.CaptionText = text;
    return parts;
}

// Flags are set but not cleared here, so the state should come in without old ones. The buttons
// are tested before the caption because they lie inside it; otherwise pressing one would start a
// move. A locked view still takes button presses and refuses moves and resizes.
void ClassifyBoxPress(const BoxParts& parts, int x, int y, bool locked, BoxDragState& state) {
    if (parts.Close.Contains(x, y)) {
        state.ClosePressed = true;
    } else if (parts.Settings.Contains(x, y)) {
        state.SettingsPressed = true;
    } else if (parts.ZoomIn.Contains(x, y)) {
        state.ZoomInPressed = true;
    } else if (parts.ZoomOut.Contains(x, y)) {
        state.ZoomOutPressed = true;
    } else if (!locked && parts.Caption.Contains(x, y)) {
        state.Moving = true;
    } else if (!locked && parts.InBorder(x, y)) {
        state.Resizing = true;
        // Two sides are set together at a corner, which makes both directions follow the mouse.
        state.ResizeLeft = parts.LeftEdge.Contains(x, y);
        state.ResizeTop = parts.TopEdge.Contains(x, y);
        state.ResizeRight = parts.RightEdge.Contains(x, y);
        state.ResizeBottom = parts.BottomEdge.Contains(x, y);
    }
}

BoxPointerLook BoxPointerLookAt(const BoxParts& parts, const BoxDragState& state, bool locked,
                                int x, int y) {
    BoxPointerLook look;
    // During a drag the cursor follows the recorded flags, not the position, since the pointer can
    // leave the edge it started on.
    if (state.Moving) {
        look.Cursor = BoxCursor::Move;
    } else if (state.Resizing) {
        const bool left = state.ResizeLeft, top = state.ResizeTop;
        const bool right = state.ResizeRight, bottom = state.ResizeBottom;
        if ((left && top) || (right && bottom))
            look.Cursor = BoxCursor::SizeNWSE;
        else if ((right && top) || (left && bottom))
            look.Cursor = BoxCursor::SizeNESW;
        else if (left || right)
            look.Cursor = BoxCursor::SizeWE;
        else if (top || bottom)
            look.Cursor = BoxCursor::SizeNS;
    } else if (!locked && parts.InTopLeftOrBottomRight(x, y)) {
        look.Cursor = BoxCursor::SizeNWSE;
    } else if (!locked && parts.InTopRightOrBottomLeft(x, y)) {
        look.Cursor = BoxCursor::SizeNESW;
    } else if (!locked && (parts.LeftEdge.Contains(x, y) || parts.RightEdge.Contains(x, y))) {
        look.Cursor = BoxCursor::SizeWE;
    } else if (!locked && (parts.TopEdge.Contains(x, y) || parts.BottomEdge.Contains(x, y))) {
        look.Cursor = BoxCursor::SizeNS;
    } else if (parts.Close.Contains(x, y)) {
        look.Tip = BoxTip::Close;
    } else if (parts.Settings.Contains(x, y)) {
        look.Tip = BoxTip::Settings;
    } else if (parts.ZoomIn.Contains(x, y)) {
        look.Tip = BoxTip::ZoomIn;
    } else if (parts.ZoomOut.Contains(x, y)) {
        look.Tip = BoxTip::ZoomOut;
    }
    return look;
}

wxString BoxTipText(BoxTip tip) {
    switch (tip) {
        case BoxTip::Close: return _("Close");
        case BoxTip::Settings: return _("Settings");
        case BoxTip::ZoomIn: return _("Zoom In");
        case BoxTip::ZoomOut: return _("Zoom Out");
        case BoxTip::None: break;
    }
    return wxString();
}

BoxRect ConstrainBoxRect(BoxRect rect, const BoxDragState& state, int grid) {
    // Size is corrected first, then position, then the grid. When the left side was dragged too
    // far right, the right side must stay: a box at X 100 and width 50 with its left side moved by
    // 60 arrives as X 160, width -10, and becomes X 149, width 1, still ending at 150.
    if (rect.Width < 1) {
        if (state.ResizeLeft) rect.X += rect.Width - 1;
        rect.Width = 1;
    }
    if (rect.Height < 1) {
        if (state.ResizeTop) rect.Y += rect.Height - 1;
        rect.Height = 1;
    }
    if (rect.X < 0) {
        // A resize past the view's left side gives up the overhang, so X -5 with width 60 becomes
        // X 0 with width 55. A move keeps its width and is just pushed back in.
        if (state.Resizing) rect.Width += rect.X;
        rect.X = 0;
    }
    if (rect.Y < 0) {
        if (state.Resizing) rect.Height += rect.Y;
        rect.Y = 0;
    }
    // X and Y are no longer negative here, so the remainder rounds them down: with a grid of 10, X
    // 37 becomes 30 and width 128 becomes 120. A grid of 1 changes nothing.
    if (grid > 1) {
        rect.X -= rect.X % grid;
        rect.Y -= rect.Y % grid;
        rect.Width -= rect.Width % grid;
        rect.Height -= rect.Height % grid;
    }
    return rect;
}

// Works from the rectangle and mouse position at the start of the drag, not from the last step, so
// snapping along the way does not add up. The mouse must be in the same coordinates as the
// recorded start: from 280 to 300, a box at X 100 goes to 120.
BoxRect DragMoveRect(const BoxDragState& state, int mx, int my) {
    return BoxRect(mx + state.StartRect.X - state.StartMouseX,
                   my + state.StartRect.Y - state.StartMouseY, state.StartRect.Width,
                   state.StartRect.Height);
}

BoxRect DragResizeRect(const BoxDragState& state, int mx, int my) {
    const int dx = mx - state.StartMouseX, dy = my - state.StartMouseY;
    BoxRect rect = state.StartRect;
    // Dragging the left or top side shifts the origin and takes the same amount off the size,
    // which holds the opposite side still. The size can fall below 1 here; ConstrainBoxRect
    // corrects that from the same side flags.
    if (state.ResizeLeft) {
        rect.X += dx;
        rect.Width -= dx;
    }
    if (state.ResizeRight) rect.Width += dx;
    if (state.ResizeTop) {
        rect.Y += dy;
        rect.Height -= dy;
    }
    if (state.ResizeBottom) rect.Height += dy;
    return rect;
}

std::optional<PercentRect> PixelToPercent(const BoxRect& rect, int clientWidth, int clientHeight,
                                          int virtualWidth, int virtualHeight) {
    double width = clientWidth, height = clientHeight;
    // If either client side is 0, both are replaced by the virtual size, so the two directions use
    // the same basis.
    if (clientWidth == 0 || clientHeight == 0) {
        width = virtualWidth;
        height = virtualHeight;
    }
    if (width == 0 || height == 0) return std::nullopt;
    PercentRect percent;
    // The divisor is a double, which keeps the fractions that integer division would drop.
    percent.X = rect.X / width * 100;
    percent.Y = rect.Y / height * 100;
    percent.Width = rect.Width / width * 100;
    percent.Height = rect.Height / height * 100;
    return percent;
}

BoxRect PercentToPixel(const PercentRect& rect, int clientWidth, int clientHeight) {
    // Pixels are cut off, not rounded: 33 percent of 50 gives 16. Converting to percent and back
    // can therefore lose a pixel.
    return BoxRect(TruncBoxCoordinate(clientWidth * (rect.X * 0.01)),
                   TruncBoxCoordinate(rect.Y * 0.01 * clientHeight),
                   TruncBoxCoordinate(clientWidth * (rect.Width * 0.01)),
                   TruncBoxCoordinate(rect.Height * 0.01 * clientHeight));
}

wxString ShortenBoxCaption(const wxString& text, int width,
                           const std::function<int(const wxString&)>& measure) {
    if (text.empty() || measure(text) <= width) return text;
    wxString candidate;
    // Takes one more character off the end per step and measures again with the dots. At 10 pixels
    // a character and a width of 60, "Dashboard" becomes "Das...". If nothing fits, the first
    // character with the dots is returned although it is too wide.
    for (size_t n = text.length(); n >= 1; --n) {
        candidate = text.Left(n) + "...";
        if (measure(candidate) <= width) break;
    }
    return candidate;
}

uint16_t ZoomGlyphRow(bool zoomIn, int row) {
    // Rows outside 0 to 9 answer 0, which has no bits set, so a caller may ask beyond the glyph.
    if (row < 0 || row >= 10) return 0;
    return zoomIn ? kZoomInGlyph[row] : kZoomOutGlyph[row];
}

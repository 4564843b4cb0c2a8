/*
 * Implements a child window of a BoxLayoutView that the user can move, resize, zoom, configure and
 * close with the mouse. GetParts works out the layout anew on each call, and painting and hit
 * testing both use it, so a button reacts where it is drawn. A left press records its start in
 * drag_, motion turns that into new rectangles through SetPixelRect, and release or loss of the
 * capture clears it. Next to its pixel position the box keeps percent_, its place relative to the
 * view. Painting goes through an off-screen bitmap.
 */
#include "dashboards/box.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include "dashboards/box_layout_view.h"

wxIMPLEMENT_CLASS(Box, wxWindow);

namespace {

// Restores the pen and brush a drawing step found on the device context.
class BoxPenBrushKeeper {
public:
    // Keeps a reference to the device context, so the keeper must go out of scope before the
    // context does.
    explicit BoxPenBrushKeeper(wxDC& dc) : dc_(dc), pen_(dc.GetPen()), brush_(dc.GetBrush()) {}
    ~BoxPenBrushKeeper() {
        dc_.SetPen(pen_);
        dc_.SetBrush(brush_);
    }
    // A copy would put the old pen and brush back a second time, possibly in the middle of a later
    // drawing step.
    BoxPenBrushKeeper(const BoxPenBrushKeeper&) = delete;
    BoxPenBrushKeeper& operator=(const BoxPenBrushKeeper&) = delete;

private:
    wxDC& dc_;
    wxPen pen_;
    wxBrush brush_;
};

// Fills whole pixels, so that lines and points land exactly on the pixel grid.
void FillBoxPixels(wxDC& dc, const wxColour& colour, int x, int y, int width, int height) {
    // With a visible pen the rectangle would get an outline as well. Pen and brush stay changed on
    // return, which is why callers hold a BoxPenBrushKeeper.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(colour, wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(x, y, width, height);
}

// The second colour is painted last, so it also takes the top right and bottom left corner pixels.
void DrawBoxFrame(wxDC& dc, const BoxRect& r, const wxColour& first, const wxColour& second) {
    BoxPenBrushKeeper keep(dc);
    FillBoxPixels(dc, first, r.X, r.Y, r.Width, 1);
    FillBoxPixels(dc, first, r.X, r.Y, 1, r.Height);
    FillBoxPixels(dc, second, r.X, r.Y + r.Height - 1, r.Width, 1);
    FillBoxPixels(dc, second, r.X + r.Width - 1, r.Y, 1, r.Height);
}

// A one-pixel diagonal from (x, y), seven pixels long (the end point is left out).
void DrawBoxDiagonal(wxDC& dc, const wxColour& colour, int x, int y, int stepX) {
    for (int i = 0; i < 7; ++i) FillBoxPixels(dc, colour, x + i * stepX, y + i, 1, 1);
}

void DrawBoxButton(wxDC& dc, const BoxRect& button, bool pressed, BoxTip kind,
                   const wxColour& colour) {
    if (button.IsAbsent()) return;
    BoxPenBrushKeeper keep(dc);
    // A pressed button's glyph moves one pixel right and down.
    const int x = button.X + (pressed ? 1 : 0), y = button.Y + (pressed ? 1 : 0);
    switch (kind) {
        case BoxTip::Close:
            // Each stroke of the cross is two diagonals side by side. Together they cover columns
            // x to x + 7 and rows y to y + 6.
            DrawBoxDiagonal(dc, colour, x, y, 1);
            DrawBoxDiagonal(dc, colour, x + 1, y, 1);
            DrawBoxDiagonal(dc, colour, x + 7, y, -1);
            DrawBoxDiagonal(dc, colour, x + 6, y, -1);
            break;
        case BoxTip::Settings: FillBoxPixels(dc, colour, x + 1, y + 1, 6, 6); break;
        case BoxTip::ZoomIn:
        case BoxTip::ZoomOut:
            for (int row = 0; row < 10; ++row) {
                // Each row of the glyph is a bit mask with bit 0 as its leftmost column. The 10 by
                // 10 picture starts one pixel above and left of the button's corner.
                const uint16_t lit = ZoomGlyphRow(kind == BoxTip::ZoomIn, row);
                for (int column = 0; column < 10; ++column)
                    if (lit & (1u << column))
                        FillBoxPixels(dc, colour, x - 1 + column, y - 1 + row, 1, 1);
            }
            break;
        case BoxTip::None: break;
    }
}

wxStockCursor BoxStockCursor(BoxCursor cursor) {
    switch (cursor) {
        case BoxCursor::Move: return wxCURSOR_SIZING;
        case BoxCursor::SizeNWSE: return wxCURSOR_SIZENWSE;
        case BoxCursor::SizeNESW: return wxCURSOR_SIZENESW;
        case BoxCursor::SizeWE: return wxCURSOR_SIZEWE;
        case BoxCursor::SizeNS: return wxCURSOR_SIZENS;
        case BoxCursor::Arrow: break;
    }
    return wxCURSOR_ARROW;
}

}  // namespace

Box::Box() = default;

bool Box::Create(BoxLayoutView* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                 long style, const wxString& name) {
    // OnPaint covers the whole client area, so the toolkit need not clear the background first,
    // which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, id, position, size, style | wxWANTS_CHARS, name)) return false;
    Bind(wxEVT_PAINT, &Box::OnPaint, this);
    Bind(wxEVT_ERASE_BACKGROUND, &Box::OnEraseBackground, this);
    Bind(wxEVT_LEFT_DOWN, &Box::OnLeftDown, this);
    // The toolkit turns the second of two quick presses into a double click: still a press.
    Bind(wxEVT_LEFT_DCLICK, &Box::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &Box::OnLeftUp, this);
    Bind(wxEVT_MOTION, &Box::OnMotion, this);
    Bind(wxEVT_RIGHT_DOWN, &Box::OnRightDown, this);
    Bind(wxEVT_CHAR, &Box::OnChar, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &Box::OnCaptureLost, this);
    Bind(wxEVT_SIZE, &Box::OnSize, this);
    return true;
}

// The cast relies on Create, which accepts only a BoxLayoutView as parent. The box must not be
// moved under another kind of window, nor this be called before Create.
BoxLayoutView* Box::GetView() const { return static_cast<BoxLayoutView*>(GetParent()); }

bool Box::IsViewLocked() const { return GetView()->IsLocked(); }

BoxRect Box::GetPixelRect() const {
    const wxPoint position = GetPosition();
    const wxSize size = GetSize();
    return BoxRect(position.x, position.y, size.x, size.y);
}

void Box::SetPixelRect(const BoxRect& rect, bool recomputePercent, bool notifyView) {
    BoxLayoutView* view = GetView();
    // The constrained rectangle, not the requested one, is used from here on, so percent_ matches
    // where the box really ends up.
    const BoxRect placed = ConstrainBoxRect(rect, drag_, view->GetGridSize());
    // Without the flag a coordinate of -1 would mean "leave unchanged", and a box dragged to x =
    // -1 would stay where it was.
    SetSize(placed.X, placed.Y, placed.Width, placed.Height, wxSIZE_ALLOW_MINUS_ONE);
    if (recomputePercent) percent_ = PixelToPercentRect(placed);
    if (notifyView) view->UpdateScrollArea();
    OnGeometryChanged();
    RefreshContent(true);
}

PercentRect Box::PixelToPercentRect(const BoxRect& rect) const {
    const BoxLayoutView* view = GetView();
    const wxSize client = view->GetClientSize();
    const wxSize virtualSize = view->GetVirtualSize();
    // When the conversion has no result, the box keeps the percentages it had.
    return PixelToPercent(rect, client.x, client.y, virtualSize.x, virtualSize.y)
        .value_or(percent_);
}

BoxRect Box::PercentToPixelRect(const PercentRect& rect) const {
    const wxSize client = GetView()->GetClientSize();
    return PercentToPixel(rect, client.x, client.y);
}

void Box::RefreshContent(bool force) {
    if (!IsShown() && !force) return;
    // Refresh only marks the window for painting; Update paints it before returning, so the box
    // keeps up with a drag.
    Refresh(true);
    Update();
}

void Box::Remove() {
    // The caller is one of this box's handlers or the view's pop-up menu: destroy the window
    // only once that has returned.
    CallAfter([this] { Destroy(); });
}

void Box::DrawContent(wxDC&, const wxRect&, bool, bool, bool) {}

wxString Box::GetCaption() const { return _("(Unknown)"); }

wxString Box::GetKindName() const { return _("Box"); }

BoxParts Box::GetParts() const {
    const wxSize size = GetClientSize();
    const BoxLayoutView* view = GetView();
    BoxButtonFlags flags;
    flags.ShowClose = view->GetShowOuterCaptionButton();
    flags.ShowSettings = view->GetShowInnerCaptionButton();
    flags.CanZoom = CanZoom();
    return ComputeBoxParts(size.x, size.y, flags);
}

wxBitmap Box::PaintBitmap() {
    const wxSize size = GetClientSize();
    // A bitmap needs at least one pixel each way. For an empty box this yields a single white
    // pixel, as DrawBox then returns at once.
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1));
    wxMemoryDC dc(bitmap);
    {
        BoxPenBrushKeeper keep(dc);
        FillBoxPixels(dc, wxColour(255, 255, 255), 0, 0, bitmap.GetWidth(), bitmap.GetHeight());
    }
    DrawBox(dc);
    // The bitmap must be released from this context before the caller can select it into another
    // one, as OnPaint does.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

void Box::DrawBox(wxDC& dc) {
    const BoxParts parts = GetParts();
    const int w = parts.Width, h = parts.Height;
    if (w < 1 || h < 1) return;
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW);
    {
        BoxPenBrushKeeper keep(dc);
        FillBoxPixels(dc, wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWFRAME), 0, 0, w, h);
    }
    DrawBoxFrame(dc, BoxRect(0, 0, w, h), light, shadow);
    // The colours are swapped against the outer frame, so the two inner frames look sunken. With h
    // = 100 the caption frame takes rows 3 to 19 and the content frame rows 22 to 96, leaving a
    // margin of three pixels.
    DrawBoxFrame(dc, BoxRect(3, 3, w - 6, 17), shadow, light);
    DrawBoxFrame(dc, BoxRect(3, 22, w - 6, h - 25), shadow, light);
    DrawCaptionBar(dc, parts);
    const BoxRect& c = parts.Content;
    DrawContent(dc, wxRect(c.X, c.Y, c.Width, c.Height), false, false, false);
}

void Box::DrawCaptionBar(wxDC& dc, const BoxParts& parts) {
    const BoxRect& caption = parts.Caption;
    const wxColour textColour = wxSystemSettings::GetColour(wxSYS_COLOUR_CAPTIONTEXT);
    {
        BoxPenBrushKeeper keep(dc);
        FillBoxPixels(dc, wxSystemSettings::GetColour(wxSYS_COLOUR_ACTIVECAPTION), caption.X,
                      caption.Y, caption.Width, caption.Height);
    }
    const BoxRect& text = parts.CaptionText;
    dc.SetFont(*wxNORMAL_FONT);
    dc.SetTextForeground(textColour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // The caption is measured with the font selected above, so the font has to be set first.
    const wxString shown = ShortenBoxCaption(GetCaption(), text.Width, [&dc](const wxString& s) {
        return dc.GetTextExtent(s).x;
    });
    // Centres the text vertically: with text.Y = 4, a height of 15 and characters 13 high it
    // starts at 4 + 7 - 6 = 5.
    if (!shown.empty())
        dc.DrawText(shown, text.X, text.Y + text.Height / 2 - dc.GetCharHeight() / 2);

    DrawBoxButton(dc, parts.Close, drag_.ClosePressed, BoxTip::Close, textColour);
    DrawBoxButton(dc, parts.Settings, drag_.SettingsPressed, BoxTip::Settings, textColour);
    DrawBoxButton(dc, parts.ZoomIn, drag_.ZoomInPressed, BoxTip::ZoomIn, textColour);
    DrawBoxButton(dc, parts.ZoomOut, drag_.ZoomOutPressed, BoxTip::ZoomOut, textColour);
}

void Box::OnPaint(wxPaintEvent&) {
    // The paint context is created even if nothing gets drawn, since the toolkit needs it to mark
    // the exposed area as handled.
    wxPaintDC dc(this);
    // GTK 3 also sends the box a paint over a child window (a table's grid) that repaints
    // itself; nothing of the box shows there, and its full drawing would run for every cell
    // the child changes.
    wxRegion exposed = GetUpdateRegion();
    for (const wxWindow* child : GetChildren()) {
        // A top-level child such as a dialog gives its rectangle in screen coordinates, and it
        // covers no part of the box's own area.
        if (child->IsShown() && !child->IsTopLevel()) exposed.Subtract(child->GetRect());
    }
    if (exposed.IsEmpty()) return;
    wxBitmap bitmap = PaintBitmap();
    wxMemoryDC source(bitmap);
    dc.Blit(0, 0, bitmap.GetWidth(), bitmap.GetHeight(), &source, 0, 0);
}

// Handling the event without Skip keeps the default erase from running.
void Box::OnEraseBackground(wxEraseEvent&) {}

void Box::OnLeftDown(wxMouseEvent& event) {
    SetToolTip(wxString());
    // Screen coordinates are used because the box moves under the pointer: if both go 30 pixels
    // right, the position within the box does not change. OnMotion measures the same way.
    const wxPoint mouse = wxGetMousePosition();
    drag_.Reset();
    drag_.StartMouseX = mouse.x;
    drag_.StartMouseY = mouse.y;
    // The starting rectangle is stored after Reset, which would clear it. Dragging works from it,
    // and Escape puts it back.
    drag_.StartRect = GetPixelRect();
    ClassifyBoxPress(GetParts(), event.GetX(), event.GetY(), IsViewLocked(), drag_);
    // The capture keeps motion and the release coming to this box when the pointer leaves it.
    if (!HasCapture()) CaptureMouse();
    Raise();
    SetFocus();
    Refresh();
}

void Box::OnMotion(wxMouseEvent& event) {
    const bool locked = IsViewLocked();
    // After Escape, Moving or Resizing is still set until the button goes up, so Cancelled is what
    // stops further motion from dragging the box again.
    if (!locked && !drag_.Cancelled) {
        const wxPoint mouse = wxGetMousePosition();
        if (drag_.Moving) SetPixelRect(DragMoveRect(drag_, mouse.x, mouse.y), true, true);
        if (drag_.Resizing) SetPixelRect(DragResizeRect(drag_, mouse.x, mouse.y), true, true);
    }
    const BoxPointerLook look =
        BoxPointerLookAt(GetParts(), drag_, locked, event.GetX(), event.GetY());
    // Cursor and tooltip are touched only on a change, as this handler runs for each small
    // movement.
    if (look.Cursor != cursorKind_) {
        cursorKind_ = look.Cursor;
        SetCursor(wxCursor(BoxStockCursor(look.Cursor)));
    }
    const wxString tip = BoxTipText(look.Tip);
    if (tip != GetToolTipText()) SetToolTip(tip);
    if (drag_.Moving || drag_.Resizing) GetView()->UpdateScrollArea();
}

void Box::EndDrag() {
    drag_.Reset();
    GetView()->UpdateScrollArea();
    Refresh();
}

void Box::OnLeftUp(wxMouseEvent& event) {
    SetToolTip(wxString());
    // The capture is given up first, so the pointer is free while a button's action runs.
    if (HasCapture()) ReleaseMouse();
    const BoxParts parts = GetParts();
    const int x = event.GetX(), y = event.GetY();
    // A button acts only if the press and the release both fall on it; sliding off before letting
    // go calls it off.
    if (parts.Settings.Contains(x, y) && drag_.SettingsPressed) ShowSettings();
    if (parts.ZoomIn.Contains(x, y) && drag_.ZoomInPressed) ZoomIn();
    if (parts.ZoomOut.Contains(x, y) && drag_.ZoomOutPressed) ZoomOut();
    // Worked out before EndDrag, which clears ClosePressed. Remove comes last, when nothing else
    // here needs the box.
    const bool close = parts.Close.Contains(x, y) && drag_.ClosePressed;
    EndDrag();
    if (close) Remove();
}

void Box::OnChar(wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_ESCAPE) {
        event.Skip();
        return;
    }
    // Escape without a drag in progress is swallowed: it does nothing and is not passed on.
    if (!drag_.Moving && !drag_.Resizing) return;
    // Set before the box goes back, so SetPixelRect already sees the drag as cancelled when it
    // constrains the starting rectangle.
    drag_.Cancelled = true;
    SetPixelRect(drag_.StartRect, true, true);
    Refresh();
}

// The capture was taken away, so no release will follow. The drag ends where it is and no button
// action runs.
void Box::OnCaptureLost(wxMouseCaptureLostEvent&) { EndDrag(); }

void Box::OnRightDown(wxMouseEvent& event) {
    Raise();
    SetFocus();
    // No menu opens in the middle of a left button press or drag.
    if (HasCapture()) return;
    BoxLayoutView* view = GetView();
    // The menu position is wanted in the view's coordinates, so it goes through the screen: a
    // click at (5, 6) in a borderless box at (40, 30) becomes (45, 36).
    const wxPoint at = view->ScreenToClient(ClientToScreen(event.GetPosition()));
    view->ShowContextMenu(this, at.x, at.y);
}

void Box::OnSize(wxSizeEvent& event) {
    // The layout depends on the size, so the whole box is painted again, even while hidden. Skip
    // then lets the default size handling run too.
    RefreshContent(true);
    event.Skip();
}

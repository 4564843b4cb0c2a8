/*
 * Turns mouse, key, timer and size events into invalidated areas, which OnPaint later draws into a
 * back buffer and copies to the window. selection_ describes what is outlined and drag_ holds the
 * handle being pulled: a drag writes its preview into selection_, while UpdateSelection rebuilds
 * it from the object tree. A drag starts in OnLeftDown, goes on in OnMotion and ends on release,
 * Escape, loss of the capture or a change of the selected object. Code that changes selection_
 * must invalidate selectionRects_ too, or later repaints use rectangles of the previous state.
 */
#include "designer/zandelboard_view.h"

#include <cairo.h>

#include <cmath>
#include <memory>

#include <wx/dcclient.h>
#include <wx/graphics.h>
#include <wx/menu.h>
#include <wx/region.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/treebase.h>

#include "base/clock.h"
#include "designer/core/canvas_overlay.h"
#include "designer/core/canvas_repaint.h"
#include "designer/core/frame_rules.h"
#include "designer/dash_edit_frame.h"
#include "designer/dash_object_view.h"
#include "designer/designer_tool_windows.h"

wxIMPLEMENT_DYNAMIC_CLASS(ZandelboardView, wxPanel);

namespace {

// The switch has no default label, so a compiler can warn when a new enumerator is not handled;
// kArrow and values outside the enum reach the final return.
wxStockCursor ZbvStockCursor(CanvasCursor kind) {
    switch (kind) {
        case CanvasCursor::kSizeNWSE: return wxCURSOR_SIZENWSE;
        case CanvasCursor::kSizeNS: return wxCURSOR_SIZENS;
        case CanvasCursor::kSizeNESW: return wxCURSOR_SIZENESW;
        case CanvasCursor::kSizeWE: return wxCURSOR_SIZEWE;
        case CanvasCursor::kSizing: return wxCURSOR_SIZING;
        case CanvasCursor::kHand: return wxCURSOR_HAND;
        case CanvasCursor::kArrow: break;
    }
    return wxCURSOR_ARROW;
}

// Lets wxWidgets draw text straight into an existing cairo context, so the text obeys the clip set
// there. The result may be null, which the callers test.
std::unique_ptr<wxGraphicsContext> ZbvTextContext(cairo_t* cr) {
    return std::unique_ptr<wxGraphicsContext>(
        wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(cr));
}

}  // namespace

ZandelboardView::ZandelboardView() { Init(); }

ZandelboardView::ZandelboardView(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                 const wxSize& size, long style) {
    Init();
    Create(parent, id, position, size, style);
}

// The surface is held by a plain pointer, so it is freed here; the timer stops first, so that no
// tick comes during the teardown.
ZandelboardView::~ZandelboardView() {
    timer_.Stop();
    if (backBuffer_ != nullptr) cairo_surface_destroy(backBuffer_);
}

void ZandelboardView::Init() {
    pointer_ = wxPoint(-1, -1);
    crosshairShown_ = true;
    selection_ = CanvasSelection();
    drag_.EndDrag();
    cursor_ = CanvasCursor::kArrow;
}

bool ZandelboardView::Create(wxWindow* parent, wxWindowID id, const wxPoint& position,
                             const wxSize& size, long style) {
    // The paint handler covers every pixel: no erase, so nothing flickers.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // On failure nothing below runs: no handler is bound and the timer has no owner.
    if (!wxPanel::Create(parent, id, position, size, style, "panel")) return false;
    // Set once: a window without its own font and colours asks GTK's style for them at every
    // paint.
    guiFont_ = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    SetOwnFont(guiFont_);
    SetOwnForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    SetOwnBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    SetSizer(new wxBoxSizer(wxVERTICAL));
    Centre();
    // The timer gets an id of its own, and the timer handler below is bound to that id, so ticks
    // of other timers do not reach OnTimer.
    timer_.SetOwner(this, NewControlId());
    Bind(wxEVT_PAINT, &ZandelboardView::OnPaint, this);
    Bind(wxEVT_SIZE, &ZandelboardView::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &ZandelboardView::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &ZandelboardView::OnLeftUp, this);
    Bind(wxEVT_MOTION, &ZandelboardView::OnMotion, this);
    // Key-down and char events share one handler. A skipped key-down goes on to produce its char
    // event; the Escape that cancels a drag is not skipped and so is handled once.
    Bind(wxEVT_KEY_DOWN, &ZandelboardView::OnKey, this);
    Bind(wxEVT_CHAR, &ZandelboardView::OnKey, this);
    Bind(wxEVT_TIMER, &ZandelboardView::OnTimer, this, timer_.GetId());
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &ZandelboardView::OnCaptureLost, this);
    return true;
}

// Null when the direct parent is not an edit frame, for instance when a plain panel lies between;
// callers have to test it.
DashEditFrame* ZandelboardView::GetEditFrame() const {
    return dynamic_cast<DashEditFrame*>(GetParent());
}

// The menu's check marks are the only store of these options, so they are read afresh at each use.
// An item missing from the menu keeps its default: IsChecked may not be asked about an unknown id,
// hence the FindItem test.
CanvasOptions ZandelboardView::ReadOptions() const {
    CanvasOptions options;
    const DashEditFrame* frame = GetEditFrame();
    const wxMenuBar* bar = frame != nullptr ? frame->GetMenuBar() : nullptr;
    if (bar == nullptr) return options;
    auto read = [bar](int id, bool* value) {
        if (bar->FindItem(id) != nullptr) *value = bar->IsChecked(id);
    };
    read(kDashMenuHighlightSelected, &options.highlight);
    read(kDashMenuHighlightChildren, &options.children);
    read(kDashMenuShowHandles, &options.handles);
    read(kDashMenuCommitImmediately, &options.immediateCommit);
    read(kDashMenuLockAspect, &options.aspectLock);
    return options;
}

// Pairs the document with the client size of this moment, so handlers make a new one per event
// instead of keeping one across a resize.
CanvasScratch ZandelboardView::MakeScratch() const {
    const wxSize size = GetClientSize();
    return CanvasScratch(root_, size.GetWidth(), size.GetHeight());
}

// Without an object tree this returns before touching anything, the repaint included. Otherwise
// the selection is rebuilt first, because the drag check and the timer decision below both read
// the new selection_.
void ZandelboardView::UpdateSelection() {
    DashEditFrame* frame = GetEditFrame();
    DashObjectView* view = frame != nullptr ? frame->GetObjectView() : nullptr;
    if (view == nullptr) return;
    const CanvasScratch scratch = MakeScratch();
    BuildSelection(&selection_, view->GetSelectedObject(), ReadOptions(), scratch);
    selectionRects_.Invalidate();
    // A drag never goes on with an object the display no longer shows: it may have left the
    // document.
    if (drag_.IsDragging() && drag_.Object() != selection_.object) EndDrag();
    UpdateAnimation();
    Refresh(false);
}

// Start is called only on the change from still to animated. On a running timer it would begin the
// interval again, and since OnMotion calls this at every mouse move, a steadily moving pointer
// would hold the dashes still.
void ZandelboardView::UpdateAnimation() {
    const bool animated = selection_.IsAnimated();
    if (animated && !timer_.IsRunning()) {
        timer_.Start(static_cast<int>(kCanvasAntsStepMs));
    } else if (!animated && timer_.IsRunning()) {
        timer_.Stop();
    }
}

// This only queues the areas: wxWidgets joins them into the update region of a later paint, so
// overlapping old and new rectangles are no problem.
void ZandelboardView::RefreshRects(const std::vector<DesignerRect>& rects) {
    for (const DesignerRect& r : rects) RefreshRect(wxRect(r.x, r.y, r.width, r.height), false);
}

// The visibility is a parameter, not read from crosshairShown_, because OnMotion also repaints the
// old lines as they were shown before the move.
void ZandelboardView::RefreshCrosshair(const wxPoint& point, bool shown) {
    if (!shown) return;
    const wxSize size = GetClientSize();
    RefreshRects(CrosshairRepaintRects(point.x, point.y, size.GetWidth(), size.GetHeight()));
}

// The last kind is remembered so that mouse moves within the same area do not set the window's
// cursor again.
void ZandelboardView::SetCursorKind(CanvasCursor kind) {
    if (kind == cursor_) return;
    cursor_ = kind;
    SetCursor(wxCursor(ZbvStockCursor(kind)));
}

// Stores the point even when the cross-hair is hidden or there is no frame, but then leaves the
// position window as it is. Nothing is repainted here: callers must save the old point first and
// refresh both places.
void ZandelboardView::ShowPointer(const wxPoint& clientPoint) {
    pointer_ = clientPoint;
    DashEditFrame* frame = GetEditFrame();
    XYPosFrame* xy = frame != nullptr ? frame->GetXYPosFrame() : nullptr;
    if (!crosshairShown_ || xy == nullptr) return;
    const wxSize size = GetClientSize();
    wxString x, y;
    if (CanvasPointerTexts(root_, pointer_.x, pointer_.y, size.GetWidth(), size.GetHeight(), &x,
                           &y)) {
        xy->SetValues(x, y);
    }
}

void ZandelboardView::MoveCrosshair(const wxPoint& clientPoint) {
    // A copy, since ShowPointer overwrites pointer_ and the old lines still have to be wiped.
    const wxPoint old = pointer_;
    ShowPointer(clientPoint);
    RefreshCrosshair(old, crosshairShown_);
    RefreshCrosshair(pointer_, crosshairShown_);
}

// The buffer keeps the last picture; a repaint of part of the window (the dashes' timer, a
// drag's preview, the cross-hair, an exposure) draws only that part of it again.
void ZandelboardView::OnPaint(wxPaintEvent&) {
    // Made before the early return below, because wxWidgets requires a paint DC in every paint
    // handler, even one that draws nothing.
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    const int w = size.GetWidth();
    const int h = size.GetHeight();
    // On GTK 3 the native handle of a DC is its cairo context.
    auto* target = static_cast<cairo_t*>(dc.GetHandle());
    if (w <= 0 || h <= 0 || target == nullptr) return;
    // A buffer of a new size holds no picture yet, so it is drawn without a clip and copied
    // entirely, whatever the update region says.
    bool whole = false;
    if (backBuffer_ == nullptr || cairo_image_surface_get_width(backBuffer_) != w ||
        cairo_image_surface_get_height(backBuffer_) != h) {
        if (backBuffer_ != nullptr) cairo_surface_destroy(backBuffer_);
        backBuffer_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        whole = true;
    }
    cairo_t* cr = cairo_create(backBuffer_);
    if (!whole) {
        // The rectangles form one path, so the clip is their union; clipping after each one would
        // leave only their intersection.
        for (wxRegionIterator area(GetUpdateRegion()); area; ++area) {
            cairo_rectangle(cr, area.GetX(), area.GetY(), area.GetW(), area.GetH());
        }
        cairo_clip(cr);
    }
    const wxRegion& area = GetUpdateRegion();
    PaintBuffer(cr, w, h, whole ? nullptr : &area);
    cairo_destroy(cr);
    cairo_surface_flush(backBuffer_);

    // Copied piece by piece: the display server then receives only the pieces, not the
    // extents of all of them (the dashes of a large box are four thin strips).
    auto copy = [this, target](int x, int y, int width, int height) {
        // A cairo clip can only shrink. Without save and restore the second piece would be cut
        // down to its overlap with the first, which is usually nothing.
        cairo_save(target);
        cairo_rectangle(target, x, y, width, height);
        cairo_clip(target);
        cairo_set_source_surface(target, backBuffer_, 0, 0);
        cairo_paint(target);
        cairo_restore(target);
    };
    if (whole) {
        copy(0, 0, w, h);
        return;
    }
    for (wxRegionIterator piece(area); piece; ++piece) {
        copy(piece.GetX(), piece.GetY(), piece.GetW(), piece.GetH());
    }
}

// The render-time text is drawn again only where the repaint reaches it, or when it changed:
// most repaints are the dashes'.
void ZandelboardView::PaintBuffer(cairo_t* cr, int w, int h, const wxRegion* area) {
    // Under the dashboard, which paints over it where it draws.
    if (root_.IsDirty()) {
        // The text context lives only in this block, so it is gone before Render draws on the same
        // cairo context.
        std::unique_ptr<wxGraphicsContext> gc = ZbvTextContext(cr);
        if (gc != nullptr) {
            wxFont font = guiFont_;
            font.SetPointSize(CanvasRegeneratingPointSize(w, h));
            gc->SetFont(font, *wxRED);
            const wxString notice = CanvasRegeneratingText();
            double tw = 0, th = 0;
            gc->GetTextExtent(notice, &tw, &th);
            // Centred on the middle of the window: with w 401 and tw 121 the left edge is 200 -
            // 60.5 = 139.5, cut to 139.
            gc->DrawText(notice, static_cast<int>(w / 2 - tw / 2), static_cast<int>(h / 2 - th / 2),
                         gc->CreateBrush(*wxWHITE_BRUSH));
        }
    }
    root_.Render(cr, w, h);
    // Asked after Render, so that a time set by this rendering is the one shown.
    const wxString renderTime = CanvasRenderTimeText(root_.GetRenderTime());
    if (area == nullptr || renderTime != renderTimeText_ ||
        area->Contains(renderTimeArea_) != wxOutRegion) {
        std::unique_ptr<wxGraphicsContext> gc = ZbvTextContext(cr);
        if (gc != nullptr) {
            gc->SetFont(guiFont_, wxColour(0, 0, 255));
            double tw = 0, th = 0;
            gc->GetTextExtent(renderTime, &tw, &th);
            gc->DrawText(renderTime, 0, 0);
            renderTimeText_ = renderTime;
            // Rounded up with a pixel to spare, so that the area test covers fractional edges: a
            // text 83.2 wide is remembered as 85.
            renderTimeArea_ = wxRect(0, 0, static_cast<int>(std::ceil(tw)) + 1,
                                     static_cast<int>(std::ceil(th)) + 1);
        }
    }
    // The overlay gets the clock's time instead of a count of ticks, so repaints with another
    // cause also draw the dashes for the present moment. It comes after the dashboard, which would
    // otherwise cover it.
    DrawSelectionOverlay(cr, root_, w, h, selection_, CurrentTimeMs());
    if (crosshairShown_) DrawCanvasCrosshair(cr, pointer_.x, pointer_.y, w, h);
}

// The layer caches are drawn again at the new size, and the handles keep their pixel size.
void ZandelboardView::OnSize(wxSizeEvent& event) {
    root_.SetDirty(true);
    // During a drag selection_ holds the preview, which a rebuild from the object tree would throw
    // away.
    if (!drag_.IsDragging()) UpdateSelection();
    Refresh(false);
    // Passed on so that the window's own size handling can lay out the sizer.
    event.Skip();
}

void ZandelboardView::OnTimer(wxTimerEvent&) {
    // A hidden canvas keeps its timer but queues no repaints, so the dashes go on by themselves
    // once it is shown again.
    if (IsShownOnScreen()) RefreshRects(selectionRects_.Rects(selection_, MakeScratch()));
}

// A press during a drag is ignored, so the running drag keeps its handle and starting point. A
// press beside the handles changes nothing here and goes on to the default handling.
void ZandelboardView::OnLeftDown(wxMouseEvent& event) {
    if (drag_.IsDragging()) return;
    const CanvasScratch scratch = MakeScratch();
    const int handle = HitTestHandle(selection_, scratch, event.GetX(), event.GetY());
    if (handle == kCanvasNoHandle) {
        event.Skip();
        return;
    }
    BeginDrag(handle, event.GetX(), event.GetY(), scratch);
}

void ZandelboardView::BeginDrag(int handle, int x, int y, const CanvasScratch& scratch) {
    drag_.Begin(selection_, handle, x, y, scratch);
    // Begin can decline, and then the focus, the capture and the cross-hair must stay as they
    // were.
    if (!drag_.IsDragging()) return;
    crosshairShown_ = false;
    // The focus brings Escape to OnKey; the capture brings moves and the release here even when
    // the pointer leaves the canvas.
    SetFocus();
    if (!HasCapture()) CaptureMouse();
    Refresh(false);
}

// Only what changed is repainted: the cross-hair's lines, or the display before and after a
// preview; an immediate commit changes the document, which repaints it all.
void ZandelboardView::OnMotion(wxMouseEvent& event) {
    const int x = event.GetX();
    const int y = event.GetY();
    const CanvasScratch scratch = MakeScratch();
    const wxPoint oldPointer = pointer_;
    const bool oldShown = crosshairShown_;
    if (drag_.IsDragging()) {
        const CanvasOptions options = ReadOptions();
        // The order matters: the old place is queued while selection_ still describes it, then the
        // preview changes selection_, the cache is dropped and the new place is queued. Without
        // the first call the old outline would stay on the screen.
        RefreshRects(selectionRects_.Rects(selection_, scratch));
        drag_.PreviewDrag(x, y, event.ShiftDown(), options, scratch, &selection_);
        selectionRects_.Invalidate();
        RefreshRects(selectionRects_.Rects(selection_, scratch));
        if (options.immediateCommit) {
            CommitDrag(x, y, event.ShiftDown(), options, scratch);
            // Runs after the commit because DocumentChanged may have rebuilt selection_ by then,
            // and the drag has to go on from that state.
            drag_.ContinueFrom(selection_, scratch);
        }
        crosshairShown_ = false;
    } else {
        const int handle = HitTestHandle(selection_, scratch, x, y);
        SetCursorKind(HandleCursor(handle));
        crosshairShown_ = handle == kCanvasNoHandle;
    }
    // Called after crosshairShown_ is settled, since it updates the position window only while the
    // cross-hair is shown.
    ShowPointer(event.GetPosition());
    // Visibility is compared as well as position, because the cross-hair can appear or vanish
    // while the pointer stays in place.
    if (oldPointer != pointer_ || oldShown != crosshairShown_) {
        RefreshCrosshair(oldPointer, oldShown);
        RefreshCrosshair(pointer_, crosshairShown_);
    }
    UpdateAnimation();
    event.Skip();
}

void ZandelboardView::OnLeftUp(wxMouseEvent& event) {
    if (!drag_.IsDragging()) {
        event.Skip();
        return;
    }
    const CanvasScratch scratch = MakeScratch();
    // Commits at the release point, which may differ from the last move, and before EndDrag, which
    // forgets the drag.
    CommitDrag(event.GetX(), event.GetY(), event.ShiftDown(), ReadOptions(), scratch);
    EndDrag();
}

void ZandelboardView::CommitDrag(int x, int y, bool shift, const CanvasOptions& options,
                                 const CanvasScratch& scratch) {
    // When the drag reports no change, the frame is not marked modified.
    if (drag_.CommitDrag(x, y, shift, options, scratch)) DocumentChanged();
}

void ZandelboardView::DocumentChanged() {
    DashEditFrame* frame = GetEditFrame();
    if (frame == nullptr) return;
    if (frame->GetObjectView() != nullptr) {
        // The empty event names no item; the call reuses the path of a real tree selection to
        // rebuild what depends on it. That can lead back into UpdateSelection, even in the middle
        // of a drag.
        wxTreeEvent none;
        frame->GetObjectView()->OnSelChanged(none);
    }
    frame->SetModified(true);
}

// Esc during a drag puts back what the drag changed, or only drops the preview. Other keys go
// on to the frame (its menu shortcuts among them).
void ZandelboardView::OnKey(wxKeyEvent& event) {
    if (!drag_.IsDragging() || event.GetKeyCode() != WXK_ESCAPE) {
        event.Skip();
        return;
    }
    // CancelDrag needs the drag's state, so it comes before EndDrag. The last step rebuilds
    // selection_ from the document, which removes a preview that was never committed.
    if (drag_.CancelDrag()) DocumentChanged();
    EndDrag();
    UpdateSelection();
}

// What was committed stays; the display shows the document again, not a preview.
void ZandelboardView::OnCaptureLost(wxMouseCaptureLostEvent&) {
    // ResetDrag and not EndDrag: the capture is already gone when this event arrives, so there is
    // nothing to release.
    ResetDrag();
    UpdateSelection();
}

void ZandelboardView::EndDrag() {
    if (HasCapture()) ReleaseMouse();
    ResetDrag();
}

// Leaves selection_ alone, so a caller that abandons a preview must call UpdateSelection
// afterwards, as OnKey and OnCaptureLost do.
void ZandelboardView::ResetDrag() {
    drag_.EndDrag();
    crosshairShown_ = true;
    Refresh(false);
}

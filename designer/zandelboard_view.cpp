#include "designer/zandelboard_view.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/treebase.h>

#include "base/clock.h"
#include "designer/core/canvas_overlay.h"
#include "designer/core/frame_rules.h"
#include "designer/dash_edit_frame.h"
#include "designer/dash_object_view.h"
#include "designer/designer_tool_windows.h"
#include "vector/vector_render.h"

wxIMPLEMENT_DYNAMIC_CLASS(ZandelboardView, wxPanel);

namespace {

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

// Grows the box (x1, y1, x2, y2) to hold the path's extents.
void ZbvAddExtents(const CanvasScratch& scratch, const cairo_path_t* path, bool* any,
                   double box[4]) {
    double x1, y1, x2, y2;
    if (!scratch.PathExtents(path, &x1, &y1, &x2, &y2)) return;
    if (!*any) {
        box[0] = x1;
        box[1] = y1;
        box[2] = x2;
        box[3] = y2;
        *any = true;
        return;
    }
    box[0] = std::min(box[0], x1);
    box[1] = std::min(box[1], y1);
    box[2] = std::max(box[2], x2);
    box[3] = std::max(box[3], y2);
}

}  // namespace

ZandelboardView::ZandelboardView() { Init(); }

ZandelboardView::ZandelboardView(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                 const wxSize& size, long style) {
    Init();
    Create(parent, id, position, size, style);
}

ZandelboardView::~ZandelboardView() { timer_.Stop(); }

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
    if (!wxPanel::Create(parent, id, position, size, style, "panel")) return false;
    SetSizer(new wxBoxSizer(wxVERTICAL));
    Centre();
    timer_.SetOwner(this, NewControlId());
    Bind(wxEVT_PAINT, &ZandelboardView::OnPaint, this);
    Bind(wxEVT_SIZE, &ZandelboardView::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &ZandelboardView::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &ZandelboardView::OnLeftUp, this);
    Bind(wxEVT_MOTION, &ZandelboardView::OnMotion, this);
    Bind(wxEVT_KEY_DOWN, &ZandelboardView::OnKey, this);
    Bind(wxEVT_CHAR, &ZandelboardView::OnKey, this);
    Bind(wxEVT_TIMER, &ZandelboardView::OnTimer, this, timer_.GetId());
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &ZandelboardView::OnCaptureLost, this);
    return true;
}

DashEditFrame* ZandelboardView::GetEditFrame() const {
    return dynamic_cast<DashEditFrame*>(GetParent());
}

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

CanvasScratch ZandelboardView::MakeScratch() const {
    const wxSize size = GetClientSize();
    return CanvasScratch(root_, size.GetWidth(), size.GetHeight());
}

void ZandelboardView::UpdateSelection() {
    DashEditFrame* frame = GetEditFrame();
    DashObjectView* view = frame != nullptr ? frame->GetObjectView() : nullptr;
    if (view == nullptr) return;
    const CanvasScratch scratch = MakeScratch();
    BuildSelection(&selection_, view->GetSelectedObject(), ReadOptions(), scratch);
    // A drag never goes on with an object the display no longer shows: it may have left the
    // document.
    if (drag_.IsDragging() && drag_.Object() != selection_.object) EndDrag();
    UpdateAnimation();
    Refresh(false);
}

void ZandelboardView::UpdateAnimation() {
    const bool animated = selection_.IsAnimated();
    if (animated && !timer_.IsRunning()) {
        timer_.Start(static_cast<int>(kCanvasAntsStepMs));
    } else if (!animated && timer_.IsRunning()) {
        timer_.Stop();
    }
}

wxRect ZandelboardView::OverlayArea() const {
    const CanvasScratch scratch = MakeScratch();
    if (!scratch.Usable()) return wxRect();
    bool any = false;
    double box[4] = {0, 0, 0, 0};
    ZbvAddExtents(scratch, selection_.outline.get(), &any, box);
    for (const CanvasPath& handle : selection_.handles) {
        ZbvAddExtents(scratch, handle.get(), &any, box);
    }
    const CanvasBounds& b = selection_.bounds;
    if (b.width != 0.0 || b.height != 0.0) {
        const double x2 = b.x + b.width;
        const double y2 = b.y + b.height;
        if (!any) {
            box[0] = box[2] = b.x;
            box[1] = box[3] = b.y;
            any = true;
        }
        box[0] = std::min({box[0], b.x, x2});
        box[1] = std::min({box[1], b.y, y2});
        box[2] = std::max({box[2], b.x, x2});
        box[3] = std::max({box[3], b.y, y2});
    }
    if (!any) return wxRect();
    const ZandelPoint a = scratch.ToClient(box[0], box[1]);
    const ZandelPoint c = scratch.ToClient(box[2], box[3]);
    // The dashes are a pixel wide and drawn smooth: two pixels round the box hold them.
    const wxRect client(GetClientSize());
    auto clamp = [](double v, int low, int high) {
        if (!std::isfinite(v)) return low;
        return static_cast<int>(std::clamp(v, static_cast<double>(low), static_cast<double>(high)));
    };
    const int left = clamp(std::floor(std::min(a.x, c.x)) - 2, 0, client.width);
    const int top = clamp(std::floor(std::min(a.y, c.y)) - 2, 0, client.height);
    const int right = clamp(std::ceil(std::max(a.x, c.x)) + 2, 0, client.width);
    const int bottom = clamp(std::ceil(std::max(a.y, c.y)) + 2, 0, client.height);
    return wxRect(left, top, right - left, bottom - top);
}

void ZandelboardView::SetCursorKind(CanvasCursor kind) {
    if (kind == cursor_) return;
    cursor_ = kind;
    SetCursor(wxCursor(ZbvStockCursor(kind)));
}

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
    ShowPointer(clientPoint);
    Refresh(false);
}

// The buffer keeps the last picture; a repaint of part of the window (the dashes' timer, an
// exposure) draws only that part of it again, every other state change repaints it all.
void ZandelboardView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    const int w = size.GetWidth();
    const int h = size.GetHeight();
    if (w <= 0 || h <= 0) return;
    bool whole = false;
    if (!backBuffer_.IsOk() || backBuffer_.GetSize() != size) {
        backBuffer_.Create(w, h);
        whole = true;
    }
    wxMemoryDC memory(backBuffer_);
    auto* cr = static_cast<cairo_t*>(memory.GetHandle());
    if (cr == nullptr) return;
    cairo_save(cr);
    if (!whole) {
        const wxRect area = GetUpdateRegion().GetBox();
        cairo_rectangle(cr, area.x, area.y, area.width, area.height);
        cairo_clip(cr);
    }

    if (root_.IsDirty()) {
        wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        font.SetPointSize(CanvasRegeneratingPointSize(w, h));
        memory.SetFont(font);
        memory.SetTextForeground(*wxRED);
        memory.SetTextBackground(*wxWHITE);
        memory.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
        const wxString notice = CanvasRegeneratingText();
        const wxSize extent = memory.GetTextExtent(notice);
        memory.DrawText(notice, w / 2 - extent.x / 2, h / 2 - extent.y / 2);
    }
    RenderOnWindowDc(root_, memory);

    memory.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    memory.SetTextForeground(wxColour(0, 0, 255));
    memory.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    memory.DrawText(CanvasRenderTimeText(root_.GetRenderTime()), 0, 0);

    DrawSelectionOverlay(cr, root_, w, h, selection_, CurrentTimeMs());
    if (crosshairShown_) DrawCanvasCrosshair(cr, pointer_.x, pointer_.y, w, h);
    cairo_restore(cr);
    dc.Blit(0, 0, w, h, &memory, 0, 0);
}

// The layer caches are drawn again at the new size, and the handles keep their pixel size.
void ZandelboardView::OnSize(wxSizeEvent& event) {
    root_.SetDirty(true);
    if (!drag_.IsDragging()) UpdateSelection();
    Refresh(false);
    event.Skip();
}

void ZandelboardView::OnTimer(wxTimerEvent&) {
    if (!IsShownOnScreen()) return;
    const wxRect area = OverlayArea();
    if (!area.IsEmpty()) RefreshRect(area, false);
}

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
    if (!drag_.IsDragging()) return;
    crosshairShown_ = false;
    SetFocus();
    if (!HasCapture()) CaptureMouse();
    Refresh(false);
}

void ZandelboardView::OnMotion(wxMouseEvent& event) {
    const int x = event.GetX();
    const int y = event.GetY();
    const CanvasScratch scratch = MakeScratch();
    if (drag_.IsDragging()) {
        const CanvasOptions options = ReadOptions();
        drag_.PreviewDrag(x, y, event.ShiftDown(), options, scratch, &selection_);
        if (options.immediateCommit) {
            CommitDrag(x, y, event.ShiftDown(), options, scratch);
            drag_.ContinueFrom(selection_, scratch);
        }
        crosshairShown_ = false;
    } else {
        const int handle = HitTestHandle(selection_, scratch, x, y);
        SetCursorKind(HandleCursor(handle));
        crosshairShown_ = handle == kCanvasNoHandle;
    }
    ShowPointer(event.GetPosition());
    UpdateAnimation();
    Refresh(false);
    event.Skip();
}

void ZandelboardView::OnLeftUp(wxMouseEvent& event) {
    if (!drag_.IsDragging()) {
        event.Skip();
        return;
    }
    const CanvasScratch scratch = MakeScratch();
    CommitDrag(event.GetX(), event.GetY(), event.ShiftDown(), ReadOptions(), scratch);
    EndDrag();
}

void ZandelboardView::CommitDrag(int x, int y, bool shift, const CanvasOptions& options,
                                 const CanvasScratch& scratch) {
    if (drag_.CommitDrag(x, y, shift, options, scratch)) DocumentChanged();
}

void ZandelboardView::DocumentChanged() {
    DashEditFrame* frame = GetEditFrame();
    if (frame == nullptr) return;
    if (frame->GetObjectView() != nullptr) {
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
    if (drag_.CancelDrag()) DocumentChanged();
    EndDrag();
    UpdateSelection();
}

// What was committed stays; the display shows the document again, not a preview.
void ZandelboardView::OnCaptureLost(wxMouseCaptureLostEvent&) {
    ResetDrag();
    UpdateSelection();
}

void ZandelboardView::EndDrag() {
    if (HasCapture()) ReleaseMouse();
    ResetDrag();
}

void ZandelboardView::ResetDrag() {
    drag_.EndDrag();
    crosshairShown_ = true;
    Refresh(false);
}

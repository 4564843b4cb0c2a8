#include "designer/zandelboard_view.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include "vector/vector_render.h"

wxIMPLEMENT_DYNAMIC_CLASS(ZandelboardView, wxPanel);

ZandelboardView::ZandelboardView(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                 const wxSize& size, long style) {
    Create(parent, id, position, size, style);
}

bool ZandelboardView::Create(wxWindow* parent, wxWindowID id, const wxPoint& position,
                             const wxSize& size, long style) {
    // The paint handler covers every pixel: no erase, so nothing flickers.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxPanel::Create(parent, id, position, size, style, "panel")) return false;
    Bind(wxEVT_PAINT, &ZandelboardView::OnPaint, this);
    Bind(wxEVT_SIZE, &ZandelboardView::OnSize, this);
    return true;
}

void ZandelboardView::UpdateSelection() { Refresh(false); }

// Drawn into a bitmap of the client size, then copied: the render reads its size from the
// context it draws on.
void ZandelboardView::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (size.GetWidth() <= 0 || size.GetHeight() <= 0) return;
    wxBitmap buffer(size.GetWidth(), size.GetHeight());
    wxMemoryDC memory(buffer);
    RenderOnWindowDc(root_, memory);
    dc.Blit(0, 0, size.GetWidth(), size.GetHeight(), &memory, 0, 0);
}

// The layer caches are drawn again at the new size.
void ZandelboardView::OnSize(wxSizeEvent& event) {
    root_.SetDirty(true);
    Refresh(false);
    event.Skip();
}

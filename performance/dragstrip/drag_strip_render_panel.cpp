/*
 * Draws the staging lights off screen and copies the picture to the window. The setters just store
 * a new state and ask for a repaint; OnPaint then renders the stored state over the background
 * that OnSize last rebuilt for the client size.
 */
#include "performance/dragstrip/drag_strip_render_panel.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "performance/core/drag_lights_picture.h"

wxIMPLEMENT_DYNAMIC_CLASS(DragStripRenderPanel, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(DragStripRenderPanel, wxPanel)
    EVT_SIZE(DragStripRenderPanel::OnSize)
    EVT_PAINT(DragStripRenderPanel::OnPaint)
    EVT_ERASE_BACKGROUND(DragStripRenderPanel::OnEraseBackground)
wxEND_EVENT_TABLE();
// clang-format on

DragStripRenderPanel::DragStripRenderPanel() : picture_(std::make_unique<DragLightsPicture>()) {}

DragStripRenderPanel::DragStripRenderPanel(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                           const wxSize& size, long style)
    : wxPanel(parent, id, position, size, style, "panel"),
      picture_(std::make_unique<DragLightsPicture>()) {}

// Defined here because the header only forward declares DragLightsPicture, and unique_ptr needs
// the complete type to delete it.
DragStripRenderPanel::~DragStripRenderPanel() = default;

CairoImage DragStripRenderPanel::RenderPicture() {
    return picture_->Render(lightState_, redLight_);
}

void DragStripRenderPanel::SetLightState(int state) {
    if (state == lightState_) return;
    lightState_ = state;
    Refresh(false);
}

void DragStripRenderPanel::SetRedLight(bool on) {
    if (on == redLight_) return;
    redLight_ = on;
    Refresh(false);
}

void DragStripRenderPanel::OnSize(wxSizeEvent& event) {
    const wxSize size = GetClientSize();
    picture_->RebuildBackground(size.x, size.y);
    Refresh(false);
    event.Skip();
}

void DragStripRenderPanel::OnPaint(wxPaintEvent&) {
    // Made before the early return: a paint handler must create a wxPaintDC, or Windows keeps
    // asking for the repaint.
    wxPaintDC dc(this);
    CairoImage picture = RenderPicture();
    if (picture.IsEmpty()) return;
    wxBitmap bitmap(picture.ToWxImage());
    wxMemoryDC memory(bitmap);
    dc.Blit(0, 0, bitmap.GetWidth(), bitmap.GetHeight(), &memory, 0, 0);
    memory.SelectObject(wxNullBitmap);
}

// Left empty on purpose, since clearing the window before the copy would flicker.
void DragStripRenderPanel::OnEraseBackground(wxEraseEvent&) {}

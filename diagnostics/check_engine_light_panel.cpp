/*
 * Paints a picture chosen by a stored state number: SetLampState stores the number and asks for a
 * repaint, and OnPaint renders the picture at the panel's present size. No picture is kept between
 * paints, so lampState_ is all there is to keep up to date.
 */
#include "diagnostics/check_engine_light_panel.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/image.h>

#include "diagnostics/core/check_engine_lamp.h"

wxIMPLEMENT_DYNAMIC_CLASS(CheckEngineLightPanel, wxPanel);

wxBEGIN_EVENT_TABLE(CheckEngineLightPanel, wxPanel) EVT_PAINT(CheckEngineLightPanel::OnPaint)
    EVT_ERASE_BACKGROUND(CheckEngineLightPanel::OnEraseBackground) wxEND_EVENT_TABLE()

        CheckEngineLightPanel::CheckEngineLightPanel(wxWindow* parent, wxWindowID id,
                                                     const wxPoint& position, const wxSize& size,
                                                     long style) {
    Create(parent, id, position, size, style);
}

bool CheckEngineLightPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                   const wxSize& size, long style) {
    return wxPanel::Create(parent, id, position, size, style, "panel");
}

void CheckEngineLightPanel::SetLampState(int state) {
    lampState_ = state;
    Refresh(true);
}

void CheckEngineLightPanel::OnPaint(wxPaintEvent&) {
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    // Fills everything before the size checks, because the erase handler draws nothing: the
    // margins, and a panel that ends up without a picture, would otherwise keep old pixels.
    dc.DrawRectangle(GetClientRect());
    const LampPlacement place = PlaceLamp(size.x, size.y);
    // A panel too small for a picture shows only its background.
    CairoImage image = RenderCheckEngineLamp(lampState_, place.Width, place.Height);
    if (image.IsEmpty()) return;
    const wxImage picture = image.ToWxImage();
    if (!picture.IsOk()) return;
    // Drawn without a mask, so the picture replaces the black beneath it.
    dc.DrawBitmap(wxBitmap(picture), place.X, place.Y, false);
}

void CheckEngineLightPanel::OnEraseBackground(wxEraseEvent&) {}

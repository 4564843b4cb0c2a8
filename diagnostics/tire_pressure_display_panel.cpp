/*
 * Paints a car picture whose tires take their colours from four public fields. Each paint fills
 * the background, asks for the picture's place in the current client area, draws the car into an
 * off-screen image of that size and copies it over. Nothing is cached between paints, so a changed
 * colour or size needs only a refresh.
 */
#include "diagnostics/tire_pressure_display_panel.h"

#include <wx/bitmap.h>
#include <wx/dcbuffer.h>
#include <wx/image.h>

#include "diagnostics/core/tire_car_outline.h"
#include "diagnostics/core/tire_pressure_texts.h"
#include "graphics/cairo_image.h"

namespace {

const RgbaColor kBackground(32, 32, 32, 255);

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(TirePressureDisplayPanel, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(TirePressureDisplayPanel, wxPanel)
    EVT_PAINT(TirePressureDisplayPanel::OnPaint)
    EVT_ERASE_BACKGROUND(TirePressureDisplayPanel::OnEraseBackground)
    EVT_SIZE(TirePressureDisplayPanel::OnSize)
wxEND_EVENT_TABLE();
// clang-format on

TirePressureDisplayPanel::TirePressureDisplayPanel() { Init(); }

TirePressureDisplayPanel::TirePressureDisplayPanel(wxWindow* parent, wxWindowID id,
                                                   const wxPoint& position, const wxSize& size,
                                                   long style) {
    // Colours come first, so that the first paint already finds all four set.
    Init();
    Create(parent, id, position, size, style);
}

bool TirePressureDisplayPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                      const wxSize& size, long style) {
    // Custom background before the window exists, as buffered painting asks.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxPanel::Create(parent, id, position, size, style, "panel")) return false;
    return true;
}

void TirePressureDisplayPanel::Init() {
    rightFrontColor = kTireGrey;
    rightRearColor = kTireGrey;
    leftRearColor = kTireGrey;
    leftFrontColor = kTireGrey;
}

void TirePressureDisplayPanel::OnPaint(wxPaintEvent&) {
    // Background erasing is switched off, so this handler must cover the whole client area itself;
    // the rectangle below does that.
    wxAutoBufferedPaintDC dc(this);
    const wxSize client = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(kBackground.red, kBackground.green, kBackground.blue)));
    dc.DrawRectangle(0, 0, client.x, client.y);

    const TireImagePlacement place = PlaceTireImage(client.x, client.y);
    // An empty area has no pixels to draw the car into: the background is all it shows.
    if (place.Width <= 0 || place.Height <= 0) return;
    CairoImage image =
        CairoImage::CairoImageSized(place.Width, place.Height, kPixelOrderBgraPremul);
    // Gets the panel's own background colour, so the picture's surroundings match the filled area.
    // The colours go clockwise from the right front.
    DrawTireCarOutline(image, kBackground, rightFrontColor, rightRearColor, leftRearColor,
                       leftFrontColor);
    const wxImage picture = image.ToWxImage();
    if (picture.IsOk()) dc.DrawBitmap(wxBitmap(picture), place.X, place.Y, false);
}

// Empty on purpose: erasing before the buffered paint would cause flicker.
void TirePressureDisplayPanel::OnEraseBackground(wxEraseEvent&) {}

void TirePressureDisplayPanel::OnSize(wxSizeEvent& event) {
    // The picture scales with the panel, so the whole area is invalidated, not just the newly
    // exposed strip.
    Refresh(true);
    event.Skip();
}

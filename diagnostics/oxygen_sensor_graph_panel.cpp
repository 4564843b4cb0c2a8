/*
 * Fills the panel with an example picture: OnSize only asks for a repaint, and OnPaint draws what
 * RenderExample returns for the current client size.
 */
#include "diagnostics/oxygen_sensor_graph_panel.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "diagnostics/core/oxygen_sensor_graph.h"

wxIMPLEMENT_DYNAMIC_CLASS(OxygenSensorGraphPanel, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(OxygenSensorGraphPanel, wxPanel)
    EVT_SIZE(OxygenSensorGraphPanel::OnSize)
    EVT_PAINT(OxygenSensorGraphPanel::OnPaint)
    EVT_ERASE_BACKGROUND(OxygenSensorGraphPanel::OnEraseBackground)
wxEND_EVENT_TABLE();
// clang-format on

OxygenSensorGraphPanel::OxygenSensorGraphPanel(wxWindow* parent, wxWindowID id,
                                               const wxPoint& position, const wxSize& size,
                                               long style)
    : wxPanel(parent, id, position, size, style, "panel") {}

wxImage OxygenSensorGraphPanel::RenderExample() const {
    const wxSize size = GetClientSize();
    CairoImage image = OxygenSensorGraph::Render(size.x, size.y);
    return image.IsEmpty() ? wxImage() : image.ToWxImage();
}

void OxygenSensorGraphPanel::OnSize(wxSizeEvent& event) {
    // The picture scales with the panel, so the whole area is invalidated, not just the strip
    // uncovered.
    Refresh(false);
    event.Skip();
}

void OxygenSensorGraphPanel::OnPaint(wxPaintEvent&) {
    // Must be created even if nothing is drawn, or some platforms keep sending the paint event.
    wxPaintDC dc(this);
    const wxImage image = RenderExample();
    if (!image.IsOk()) return;
    // Off screen first, then copied in one go.
    wxBitmap bitmap(image);
    wxMemoryDC memory(bitmap);
    dc.Blit(0, 0, bitmap.GetWidth(), bitmap.GetHeight(), &memory, 0, 0);
    memory.SelectObject(wxNullBitmap);
}

// Without Skip the default erase does not run, which would flicker before each picture.
void OxygenSensorGraphPanel::OnEraseBackground(wxEraseEvent&) {}

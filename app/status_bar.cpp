#include "app/status_bar.h"

#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include "app/core/status_bar_layout.h"

wxIMPLEMENT_DYNAMIC_CLASS(KestrixStatusBar, wxStatusBar);

// clang-format off
wxBEGIN_EVENT_TABLE(KestrixStatusBar, wxStatusBar)
    EVT_SIZE(KestrixStatusBar::OnSize)
wxEND_EVENT_TABLE();
// clang-format on

KestrixStatusBar::KestrixStatusBar(wxWindow* parent, wxWindowID id, long style) {
    Create(parent, id, style);
}

bool KestrixStatusBar::Create(wxWindow* parent, wxWindowID id, long style) {
    wxStatusBar::Create(parent, id, style, "statusBar");
    indicators_ = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxDefaultSize,
                                     0, "staticBitmap");
    return true;
}

void KestrixStatusBar::SetInterfaceConnected(bool connected) {
    interfaceConnected_ = connected;
    RedrawIndicators();
}

void KestrixStatusBar::SetVehicleConnected(bool connected) {
    vehicleConnected_ = connected;
    RedrawIndicators();
}

void KestrixStatusBar::OnSize(wxSizeEvent& event) {
    RedrawIndicators();
    event.Skip();
}

void KestrixStatusBar::RedrawIndicators() {
    if (!indicators_ || GetFieldsCount() < 2) return;
    wxRect field;
    if (!GetFieldRect(1, field)) return;
    wxFont bold = GetFont();
    bold.MakeBold();
    const wxString scanTool = _("Scan Tool");
    const wxString vehicle = _("Vehicle");
    wxCoord scanWidth = 0, scanHeight = 0, vehicleWidth = 0, vehicleHeight = 0;
    GetTextExtent(scanTool, &scanWidth, &scanHeight, nullptr, nullptr, &bold);
    GetTextExtent(vehicle, &vehicleWidth, &vehicleHeight, nullptr, nullptr, &bold);
    const IndicatorLayout layout = ComputeIndicatorLayout(
        {field.x, field.y, field.width, field.height}, scanWidth, scanHeight, vehicleHeight);
    if (layout.Image.Width <= 0 || layout.Image.Height <= 0) return;

    wxBitmap bitmap(layout.Image.Width, layout.Image.Height);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_MENU)));
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.DrawRectangle(0, 0, layout.Image.Width, layout.Image.Height);
        dc.SetFont(bold);
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(interfaceConnected_ ? *wxGREEN_BRUSH : *wxRED_BRUSH);
        dc.DrawRectangle(layout.ScanToolBox.X, layout.ScanToolBox.Y, layout.ScanToolBox.Width,
                         layout.ScanToolBox.Height);
        dc.DrawText(scanTool, layout.ScanToolCaption.X, layout.ScanToolCaption.Y);
        dc.SetBrush(vehicleConnected_ ? *wxGREEN_BRUSH : *wxRED_BRUSH);
        dc.DrawRectangle(layout.VehicleBox.X, layout.VehicleBox.Y, layout.VehicleBox.Width,
                         layout.VehicleBox.Height);
        dc.DrawText(vehicle, layout.VehicleCaption.X, layout.VehicleCaption.Y);
        dc.SelectObject(wxNullBitmap);
    }
    indicators_->SetBitmap(bitmap);
    indicators_->SetSize(layout.Image.X, layout.Image.Y, layout.Image.Width, layout.Image.Height);
}

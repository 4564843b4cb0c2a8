/*
 * Keeps the bar's fields wide enough for their contents and paints the two connection indicators
 * into a bitmap control placed over field 1. The requested widths are stored apart from the pixel
 * widths in force, so every refit starts from the request and not from the last result. A new
 * size, text or request leads to a refit. Size events and state changes also paint the indicators
 * anew.
 */
#include "app/status_bar.h"

#include <wx/brush.h>
#include <wx/dcmemory.h>
#include <wx/intl.h>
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
    // Starts without a picture; RedrawIndicators gives it bitmap, position and size once field 1
    // exists.
    indicators_ = new wxStaticBitmap(this, wxID_ANY, wxNullBitmap, wxDefaultPosition, wxDefaultSize,
                                     0, "staticBitmap");
    return true;
}

void KestrixStatusBar::SetInterfaceConnected(bool connected) {
    // The state is kept even when nothing can be drawn yet, and the next redraw picks it up.
    interfaceConnected_ = connected;
    RedrawIndicators();
}

void KestrixStatusBar::SetVehicleConnected(bool connected) {
    vehicleConnected_ = connected;
    RedrawIndicators();
}

void KestrixStatusBar::OnSize(wxSizeEvent& event) {
    // Fitting comes first because the indicators take their place from field 1's rectangle, which
    // the fit may move.
    FitFields();
    RedrawIndicators();
    event.Skip();
}

void KestrixStatusBar::SetStatusWidths(int n, const int widths[]) {
    // Null widths mean equal shares: three fields are stored as -1, -1, -1.
    requests_.assign(static_cast<size_t>(n), -1);
    if (widths != nullptr) requests_.assign(widths, widths + n);
    wxStatusBar::SetStatusWidths(n, widths);
    FitFields();
}

void KestrixStatusBar::DoUpdateStatusText(int number) {
    wxStatusBar::DoUpdateStatusText(number);
    FitFields();
}

// The least width for a field's content, including the toolkit's border. 0 means that the field
// asks for no minimum.
int KestrixStatusBar::NeededWidth(int field) const {
    wxRect rect;
    if (!GetFieldRect(field, rect)) return 0;
    // What the toolkit keeps of a field's width around the rectangle it draws in.
    const wxArrayInt widths = CalculateAbsWidths(GetClientSize().x);
    // A field 100 wide with a drawing rectangle of 96 has an inset of 4, which is added back below
    // because the widths set later are whole field widths.
    const int inset = static_cast<size_t>(field) < widths.size() ? widths[field] - rect.width : 0;
    if (field == 1 && indicators_ != nullptr) {
        // Measured in the same bold font that RedrawIndicators draws with; the normal font would
        // give too small a width.
        wxFont bold = GetFont();
        bold.MakeBold();
        wxCoord scanWidth = 0, vehicleWidth = 0;
        GetTextExtent(_("Scan Tool"), &scanWidth, nullptr, nullptr, nullptr, &bold);
        GetTextExtent(_("Vehicle"), &vehicleWidth, nullptr, nullptr, nullptr, &bold);
        return IndicatorFieldWidth(rect.height, scanWidth, vehicleWidth) + inset;
    }
    const wxString text = GetStatusText(field);
    if (text.empty()) return 0;
    // The toolkit draws the text two pixels in; the last field also holds the size grip,
    // about as wide as the bar is high.
    int width = GetTextExtent(text).x + 2 * 2 + inset;
    if (field == GetFieldsCount() - 1 && HasFlag(wxSTB_SIZEGRIP)) width += GetClientSize().y;
    return width;
}

void KestrixStatusBar::FitFields() {
    // There is nothing to fit until widths have been requested for the present number of fields.
    // fitting_ turns away a nested call, should setting the widths lead back here.
    if (fitting_ || requests_.empty() || static_cast<int>(requests_.size()) != GetFieldsCount())
        return;
    const int total = GetClientSize().x;
    if (total <= 0) return;
    fitting_ = true;
    std::vector<int> minimums(requests_.size(), 0);
    // The first field shows the menus' help and gives way to the others.
    for (size_t i = 1; i < requests_.size(); ++i) minimums[i] = NeededWidth(static_cast<int>(i));
    const std::vector<int> widths = FitStatusFieldWidths(total, requests_, minimums);
    bool same = true;
    for (size_t i = 0; i < widths.size(); ++i) {
        if (GetStatusWidth(static_cast<int>(i)) != widths[i]) same = false;
    }
    // The base class is called directly: the override would store these pixel widths as the
    // request, and the fields would stop sharing the bar by weight. Unchanged widths are not set
    // again.
    if (!same) wxStatusBar::SetStatusWidths(static_cast<int>(widths.size()), widths.data());
    fitting_ = false;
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
    // The image rectangle is in the bar's coordinates and places the control, while the boxes and
    // captions are drawn in the bitmap's own.
    const IndicatorLayout layout = ComputeIndicatorLayout(
        {field.x, field.y, field.width, field.height}, scanWidth, scanHeight, vehicleHeight);
    if (layout.Image.Width <= 0 || layout.Image.Height <= 0) return;

    wxBitmap bitmap(layout.Image.Width, layout.Image.Height);
    {
        wxMemoryDC dc(bitmap);
        // A new bitmap has undefined contents, so all of it is filled before the boxes are drawn.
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
        // The bitmap must be out of the drawing context before the control uses it.
        dc.SelectObject(wxNullBitmap);
    }
    indicators_->SetBitmap(bitmap);
    indicators_->SetSize(layout.Image.X, layout.Image.Y, layout.Image.Width, layout.Image.Height);
}

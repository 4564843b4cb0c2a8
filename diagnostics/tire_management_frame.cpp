/*
 * Shows tire data in three views, a grid, a box of texts per road tire and a coloured car picture,
 * all fed from one table of values. Refresh only posts a scan command; the answer comes back later
 * as an event, is merged into the table, and then the three views are rebuilt from it. No view
 * keeps data of its own, so a change to the table shows only after UpdateDisplay. The controls
 * must exist before the grid is set up or any view is updated.
 */
#include "diagnostics/tire_management_frame.h"

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "app/tab_host.h"
#include "diagnostics/tire_pressure_display_panel.h"

namespace {

constexpr int kGridColumns = 6;
// These two are the columns rewritten after each scan; they must match the places of "Pressure"
// and "ID Number" in the title list of SetUpGrid.
constexpr int kPressureColumn = 1;
constexpr int kIdColumn = 4;

// The height of the grid font's characters, as a memory context measures it.
int TireCharHeightOf(wxGrid* grid) {
    // No bitmap is selected because nothing is drawn; the context only measures the font.
    wxMemoryDC dc;
    dc.SetFont(grid->GetFont());
    return dc.GetCharHeight();
}

// The normal GUI font at another size, its other settings kept.
wxFont GuiFont(int pointSize, bool bold) {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetPointSize(pointSize);
    if (bold) font.SetWeight(wxFONTWEIGHT_BOLD);
    return font;
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(TireManagementFrame, KestrixChildFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(TireManagementFrame, KestrixChildFrame)
    EVT_BUTTON(TireManagementFrame::kRefreshButtonId, TireManagementFrame::OnRefresh)
    EVT_CUSTOM(EVT_PID_SCAN_RESULT, wxID_ANY, TireManagementFrame::OnPidScanResult)
wxEND_EVENT_TABLE();
// clang-format on

TireManagementFrame::TireManagementFrame(wxAuiMDIParentFrame* parent, wxWindowID id,
                                         const wxString& title, const wxPoint& position,
                                         const wxSize& size, long style) {
    Create(parent, id, title, position, size, style);
}

bool TireManagementFrame::Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& position, const wxSize& size, long style) {
    KestrixChildFrame::Create(parent, id, title, position, size, style);
    CreateControls();
    // The page was sized before it had controls: lay them out now.
    Layout();
    Centre(wxBOTH);
    // Both calls write through pointers that CreateControls sets, so they cannot move above it.
    SetUpGrid();
    UpdateDisplay();
    return true;
}

void TireManagementFrame::CreateControls() {
    auto* panel = new wxScrolledWindow(this, kPanelId, wxDefaultPosition, wxDefaultSize,
                                       wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL, "panel");
    // Without a scroll rate above zero the window would show no scrollbars; 1 scrolls by single
    // pixels.
    panel->SetScrollRate(1, 1);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    SetSizer(frameSizer);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);

    auto* top = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(top, 0, wxEXPAND | wxALL, 5);
    auto* operations = new wxStaticBoxSizer(wxVERTICAL, panel, _("Operations"));
    top->Add(operations, 0, wxALL, 5);
    operations->Add(new wxButton(operations->GetStaticBox(), kRefreshButtonId, _("&Refresh")), 0,
                    wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    auto* sensors = new wxStaticBoxSizer(wxVERTICAL, panel, _("Tire Pressure Sensor Info"));
    top->Add(sensors, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid_ = new wxGrid(sensors->GetStaticBox(), kGridId, wxDefaultPosition, wxSize(200, 120),
                       wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL, "grid");
    // Creates all rows at once, the spare's included; SetUpGrid and UpdateGrid rely on them and
    // add none.
    grid_->CreateGrid(kTireCount, kGridColumns, wxGrid::wxGridSelectCells);
    sensors->Add(grid_, 1, wxEXPAND | wxALL, 5);

    auto* cars = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(cars, 1, wxEXPAND | wxALL, 5);
    const wxFont boxFont = GuiFont(12, false);
    const wxFont pressureFont = GuiFont(28, true);
    // Builds one tire's box and stores its two texts under the tire's position, the index by which
    // UpdateTireLabels finds them again.
    auto makeTireBox = [&](wxSizer* column, const wxString& label, TirePosition tire) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, label);
        box->GetStaticBox()->SetFont(boxFont);
        column->Add(box, 0, wxEXPAND | wxALL, 5);
        // The fixed width with no auto-resize keeps the text centred in 150 pixels when the label
        // changes; otherwise the control would shrink or grow around each new value.
        auto* pressure =
            new wxStaticText(box->GetStaticBox(), wxID_ANY, wxEmptyString, wxDefaultPosition,
                             wxSize(150, -1), wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
        pressure->SetFont(pressureFont);
        box->Add(pressure, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        auto* id = new wxStaticText(box->GetStaticBox(), wxID_ANY, wxEmptyString, wxDefaultPosition,
                                    wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
        box->Add(id, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        pressureTexts_[tire] = pressure;
        idTexts_[tire] = id;
    };
    auto makeColumn = [&](const wxString& front, TirePosition frontTire, const wxString& rear,
                          TirePosition rearTire) {
        auto* column = new wxBoxSizer(wxVERTICAL);
        makeTireBox(column, front, frontTire);
        // The stretching spacer takes the spare height, which holds the front box at the top and
        // the rear box at the bottom.
        column->Add(5, 5, 1);
        makeTireBox(column, rear, rearTire);
        return column;
    };
    // The two tire columns have proportion 0 and the picture between them 1, so extra width goes
    // to the picture alone.
    cars->Add(makeColumn(_("Left Front Tire"), kTireLeftFront, _("Left Rear Tire"), kTireLeftRear),
              0, wxEXPAND | wxALL, 5);
    display_ = new TirePressureDisplayPanel(panel, kDisplayPanelId, wxDefaultPosition,
                                            wxSize(200, 100), wxSUNKEN_BORDER);
    cars->Add(display_, 1, wxEXPAND | wxALL, 5);
    cars->Add(makeColumn(_("Right Front Tire"), kTireRightFront, _("Right Rear Tire"),
                         kTireRightRear),
              0, wxEXPAND | wxALL, 5);
}

void TireManagementFrame::SetUpGrid() {
    grid_->EnableEditing(false);
    grid_->SetRowLabelSize(0);
    // wxTRANSLATE only marks the texts for the catalogue; the lookup happens in the loop below, in
    // the language then active.
    const char* const titles[kGridColumns] = {
        wxTRANSLATE("Location"),     wxTRANSLATE("Pressure"),  wxTRANSLATE("Temperature"),
        wxTRANSLATE("Battery Life"), wxTRANSLATE("ID Number"), wxTRANSLATE("Tire Size")};
    for (int column = 0; column < kGridColumns; ++column) {
        grid_->SetColLabelValue(column, wxGetTranslation(titles[column]));
        grid_->SetColSize(column, column == 0 ? 130 : 90);
        // Each column needs a new attribute, since SetColAttr takes over the reference passed to
        // it.
        auto* attr = new wxGridCellAttr;
        attr->SetAlignment(column == 0 ? wxALIGN_LEFT : wxALIGN_RIGHT, wxALIGN_CENTRE);
        grid_->SetColAttr(column, attr);
    }
    // A TirePosition value doubles as the row number, here and in UpdateGrid, so reordering the
    // enum reorders the rows.
    for (uint32_t row = 0; row < kTireCount; ++row) {
        grid_->SetCellValue(static_cast<int>(row), 0,
                            wxGetTranslation(TireLocationName(static_cast<TirePosition>(row))));
    }
    const int charHeight = TireCharHeightOf(grid_);
    grid_->SetColLabelSize(charHeight + 4);
    // The true also resizes the rows that CreateGrid has already made, not just later ones. With
    // characters 16 pixels high, the rows become 19 and the column labels 20.
    grid_->SetDefaultRowSize(charHeight + 3, true);
    grid_->DisableDragRowSize();
    grid_->SetGridCursor(0, 0);
    // A pen of width 0 hides the frame around the current cell, which the grid would otherwise
    // draw at the cursor's cell.
    grid_->SetCellHighlightPenWidth(0);
}

void TireManagementFrame::OnRefresh(wxCommandEvent&) {
    KestrixTabHost* host = TabHostOf(this);
    // Without a host or a connection nothing is posted, and the values shown stay as they were.
    if (host == nullptr || !host->CheckConnectionRequired(true)) return;
    // Returns at once; the result arrives in OnPidScanResult because this window is named as the
    // receiver.
    PostObdiiCommand(
        ScanPidByDataIdCommandEvent(TireScanDataIds(), _("Reading Tire Information..."), this));
}

void TireManagementFrame::OnPidScanResult(wxEvent& event) {
    // The event table passes a plain wxEvent, so the type is checked before merging. An event of
    // another type leaves the table alone and merely redraws the same values.
    if (const auto* result = dynamic_cast<const PidScanResultEvent*>(&event)) {
        table_.Merge(*result);
    }
    UpdateDisplay();
}

bool TireManagementFrame::FindTireValue(const wxString& dataId, ObdiiPidValue& value) const {
    return table_.Find(dataId, value);
}

// Each step reads the table afresh and none uses another's output, so they can also be called
// singly or in another order.
void TireManagementFrame::UpdateDisplay() {
    UpdateGrid();
    UpdateTireLabels();
    UpdateTireColors();
}

// Runs over kTireCount rows, so the spare appears here although it has no box and no place in the
// picture.
void TireManagementFrame::UpdateGrid() {
    const TireDisplayTexts texts = BuildTireDisplayTexts(table_);
    for (uint32_t row = 0; row < kTireCount; ++row) {
        grid_->SetCellValue(static_cast<int>(row), kPressureColumn, texts.GridPressure[row]);
        grid_->SetCellValue(static_cast<int>(row), kIdColumn, texts.GridId[row]);
    }
}

// Stops at kRoadTireCount, the size of both text arrays; running to kTireCount would read past
// their end for the spare.
void TireManagementFrame::UpdateTireLabels() {
    const TireDisplayTexts texts = BuildTireDisplayTexts(table_);
    for (uint32_t tire = 0; tire < kRoadTireCount; ++tire) {
        pressureTexts_[tire]->SetLabel(texts.LabelPressure[tire]);
        idTexts_[tire]->SetLabel(texts.LabelId[tire]);
    }
}

void TireManagementFrame::UpdateTireColors() {
    const TireColors colors = ComputeTireColors(table_);
    display_->rightFrontColor = colors.Color[kTireRightFront];
    display_->rightRearColor = colors.Color[kTireRightRear];
    display_->leftRearColor = colors.Color[kTireLeftRear];
    display_->leftFrontColor = colors.Color[kTireLeftFront];
    // The colours are plain fields, so writing them repaints nothing; the refresh makes the panel
    // draw with the new ones.
    display_->Refresh(true);
}

// Gives null for the spare, whose position lies beyond the array, so callers must check the
// result.
wxStaticText* TireManagementFrame::GetPressureText(TirePosition tire) const {
    return tire < kRoadTireCount ? pressureTexts_[tire] : nullptr;
}

wxStaticText* TireManagementFrame::GetIdText(TirePosition tire) const {
    return tire < kRoadTireCount ? idTexts_[tire] : nullptr;
}

KestrixChildFrame* TireManagementFrame::Make(wxAuiMDIParentFrame* frame, int id,
                                             const wxString& title, const wxSize& size) {
    return new TireManagementFrame(frame, id, title, wxDefaultPosition, size);
}

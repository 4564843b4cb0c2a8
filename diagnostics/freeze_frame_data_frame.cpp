/*
 * Asks for the freeze frame data of a chosen frame number, shows the answer in a read-only grid
 * and prints that grid. Create makes the window, then the controls, then sets up the grid, and the
 * steps depend on that order. OnReadFreezeFrame only posts a command; the rows change when
 * OnFreezeFrameData is called with the values. No other copy of the shown data is kept here:
 * BuildReportHtml reads the grid's cells back for BuildPrintHtml.
 */
#include "diagnostics/freeze_frame_data_frame.h"

#include <algorithm>

#include <vector>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/html/htmprint.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "app/tab_host.h"
#include "diagnostics/core/freeze_frame_rows.h"
#include "app/report_printout.h"
#include "settings/core/edition_profile.h"

wxIMPLEMENT_DYNAMIC_CLASS(FreezeFrameDataFrame, KestrixChildFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(FreezeFrameDataFrame, KestrixChildFrame)
    EVT_BUTTON(FreezeFrameDataFrame::kReadButtonId, FreezeFrameDataFrame::OnReadFreezeFrame)
    EVT_UPDATE_UI(FreezeFrameDataFrame::kReadButtonId, FreezeFrameDataFrame::OnUpdateReadButton)
    EVT_UPDATE_UI(FreezeFrameDataFrame::kFrameNumberId, FreezeFrameDataFrame::OnUpdateFrameNumber)
wxEND_EVENT_TABLE();
// clang-format on

FreezeFrameDataFrame::FreezeFrameDataFrame(wxAuiMDIParentFrame* parent, wxWindowID id,
                                           const wxString& title, const wxPoint& position,
                                           const wxSize& size, long style) {
    Create(parent, id, title, position, size, style);
}

bool FreezeFrameDataFrame::Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                                  const wxPoint& position, const wxSize& size, long style) {
    KestrixChildFrame::Create(parent, id, title, position, size, style);
    // Needs the base window, which becomes the panel's parent, and must run before PrepareGrid,
    // which uses grid_.
    CreateControls();
    // The page was sized before it had controls: lay them out now.
    Layout();
    Centre(wxBOTH);
    PrepareGrid();
    return true;
}

void FreezeFrameDataFrame::CreateControls() {
    auto* panel =
        new wxPanel(this, kPanelId, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, "panel");
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    // The frame owns its sizer and child windows and deletes them with itself, so frameNumber_ and
    // grid_ are plain pointers that are not deleted here.
    SetSizer(frameSizer);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(top, 0, wxALL, 5);
    top->Add(new wxButton(panel, kReadButtonId, _("Read Freeze Frame Data")), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    top->Add(new wxStaticText(panel, wxID_STATIC, _("Frame Number:")), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The range keeps the value at 0 to 255, so the cast to unsigned in OnReadFreezeFrame cannot
    // meet a negative number.
    frameNumber_ = new wxSpinCtrl(panel, kFrameNumberId, "0", wxDefaultPosition, wxDefaultSize,
                                  wxSP_ARROW_KEYS, 0, 255, 0);
    top->Add(frameNumber_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    grid_ = new wxGrid(panel, kGridId, wxDefaultPosition, wxSize(200, 150),
                       wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL);
    grid_->CreateGrid(0, kFreezeFrameColumnCount, wxGrid::wxGridSelectRows);
    sizer->Add(grid_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
}

void FreezeFrameDataFrame::PrepareGrid() {
    if (grid_->GetNumberRows() > 0) grid_->DeleteRows(0, grid_->GetNumberRows());
    const int widths[kFreezeFrameColumnCount] = {120, 300, 120, 80, 120, 80};
    // A column is never narrower than its heading in the label font (the unit headings do not
    // fit 80 pixels in a bold font).
    wxMemoryDC labelDc;
    // A device context measures in its own font, so the grid's label font has to be set before
    // GetTextExtent is called.
    labelDc.SetFont(grid_->GetLabelFont());
    for (int column = 0; column < kFreezeFrameColumnCount; ++column) {
        const wxString title = wxGetTranslation(FreezeFrameColumnTitle(column));
        grid_->SetColLabelValue(column, title);
        // A heading 95 pixels wide in an 80 pixel column gives max(80, 105) = 105; one of 60
        // pixels leaves the column at 80.
        grid_->SetColSize(column,
                          std::max(widths[column], labelDc.GetTextExtent(title).GetWidth() + 10));
    }
    grid_->EnableEditing(false);
    // (The grid has no rows yet: the cursor goes to the first cell when rows arrive.)
    if (grid_->GetNumberRows() > 0) grid_->SetGridCursor(0, 0);
    grid_->SetCellHighlightPenWidth(0);
    grid_->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    for (int column = 0; column < kFreezeFrameColumnCount; ++column) {
        if (!IsFreezeFrameValueColumn(column)) continue;
        // SetColAttr takes over the reference, so the attribute is not released here and each
        // value column gets an object of its own.
        auto* attr = new wxGridCellAttr;
        attr->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
        grid_->SetColAttr(column, attr);
    }
    grid_->SetRowLabelSize(0);
    wxMemoryDC dc;
    dc.SetFont(grid_->GetFont());
    // Four pixels of room: text 15 pixels high gives rows and headings of 19.
    const int height = dc.GetTextExtent("0000").GetHeight() + 4;
    grid_->SetDefaultRowSize(height, true);
    grid_->SetColLabelSize(height);
    grid_->DisableDragRowSize();
}

void FreezeFrameDataFrame::OnReadFreezeFrame(wxCommandEvent&) {
    KestrixTabHost* host = TabHostOf(this);
    // Without a tab host, or when the connection check fails, nothing is posted and the grid keeps
    // its old rows.
    if (host == nullptr || !host->CheckConnectionRequired(false)) return;
    PostObdiiCommand(ReadFreezeFrameCommandEvent(static_cast<uint32_t>(frameNumber_->GetValue())));
}

// Stays enabled with no vehicle connected too; the connection is checked on the click.
void FreezeFrameDataFrame::OnUpdateReadButton(wxUpdateUIEvent& event) { event.Enable(true); }

void FreezeFrameDataFrame::OnUpdateFrameNumber(wxUpdateUIEvent& event) { event.Enable(true); }

void FreezeFrameDataFrame::OnFreezeFrameData(const FreezeFrameDataEvent& event) {
    // The batch holds back repainting until the matching EndBatch; without that call the grid
    // would stay frozen.
    grid_->BeginBatch();
    // Old rows go first so that two reads do not mix; an event without values leaves the grid
    // empty.
    if (grid_->GetNumberRows() > 0) grid_->DeleteRows(0, grid_->GetNumberRows());
    const PidValueArray& values = event.GetValues();
    for (uint32_t i = 0; i < values.Count(); ++i) {
        grid_->AppendRows(1);
        const int row = grid_->GetNumberRows() - 1;
        const FreezeFrameRow cells = BuildFreezeFrameRow(values.Item(i), GetPidConfiguration());
        for (int column = 0; column < kFreezeFrameColumnCount; ++column) {
            grid_->SetCellValue(row, column, cells.Cells[column]);
        }
    }
    // With false, the fitted heights do not become the rows' minimum heights.
    grid_->AutoSizeRows(false);
    grid_->EndBatch();
    // Comes after EndBatch because ForceRefresh has no effect inside a batch; Update then paints
    // at once instead of waiting for the next paint event.
    grid_->ForceRefresh();
    grid_->Update();
}

wxString FreezeFrameDataFrame::BuildReportHtml() const {
    std::vector<FreezeFrameRow> rows;
    // Reading the cells makes the report match the texts on screen; a grid without rows gives an
    // empty list.
    for (int row = 0; row < grid_->GetNumberRows(); ++row) {
        FreezeFrameRow cells;
        for (int column = 0; column < kFreezeFrameColumnCount; ++column) {
            cells.Cells[column] = grid_->GetCellValue(row, column);
        }
        rows.push_back(cells);
    }
    return BuildFreezeFrameReportHtml(rows);
}

wxHtmlPrintout* FreezeFrameDataFrame::BuildPrintHtml() {
    return CreateReportPrintout(TabHostOf(this),
                                GetEditionProductNamePlain() + " - " + _("Freeze Frame Data"),
                                BuildReportHtml());
}

KestrixChildFrame* FreezeFrameDataFrame::Make(wxAuiMDIParentFrame* frame, int id,
                                              const wxString& title, const wxSize& size) {
    // The default position is only provisional, since Create centres the frame.
    return new FreezeFrameDataFrame(frame, id, title, wxDefaultPosition, size);
}

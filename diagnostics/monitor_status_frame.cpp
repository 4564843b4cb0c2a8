/*
 * Shows monitor names and their states in two grids, with a button that asks the worker for new
 * states. Create builds the controls, fills the grids and measures them before the page is laid
 * out. A click only posts a command; the states arrive later through ShowMonitorStatus, which
 * rewrites the status cells. Monitors are numbered in one run with the continuous ones first, and
 * kContinuousMonitorCount marks the split. The report is read back from the grid cells, so before
 * the first result it prints "N/A".
 */
#include "diagnostics/monitor_status_frame.h"

#include <algorithm>
#include <vector>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/grid.h>
#include <wx/html/htmprint.h>
#include <wx/intl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "app/tab_host.h"
#include "diagnostics/core/monitor_status_texts.h"
#include "app/report_printout.h"
#include "settings/core/edition_profile.h"

namespace {

wxColour MonitorToColour(const RgbaColor& c) { return wxColour(c.red, c.green, c.blue, c.alpha); }

// The height of the grid font's characters, as a memory context measures it.
int MonitorCharHeightOf(wxGrid* grid) {
    wxMemoryDC dc;
    // The context starts with a default font, so the grid's own must be set before measuring.
    dc.SetFont(grid->GetFont());
    return dc.GetCharHeight();
}

// The grid as tall as its heading and every row, so that none hides behind a scroll bar.
void FitGridToRows(wxGrid* grid) {
    // Sums the labels, columns and rows as SetUpGrid left them. With characters 13 pixels high,
    // four rows give 17 + 4 * 16 = 81 in height, and the width is 0 + 200 + 130 = 330.
    wxSize content(grid->GetRowLabelSize(), grid->GetColLabelSize());
    for (int col = 0; col < grid->GetNumberCols(); ++col) content.x += grid->GetColSize(col);
    for (int row = 0; row < grid->GetNumberRows(); ++row) content.y += grid->GetRowSize(row);
    // The sum covers only the client area; this adds the border. The height is set exactly, while
    // the minimum width can only grow.
    const wxSize outer = grid->ClientToWindowSize(content);
    grid->SetMinSize(wxSize(std::max(outer.x, grid->GetMinSize().x), outer.y));
}

// Relies on the column order of SetUpGrid: name in 0, status in 1. Only the text is taken, not the
// cell colours.
std::vector<MonitorRow> MonitorRowsOf(const wxGrid* grid) {
    std::vector<MonitorRow> rows;
    for (int row = 0; row < grid->GetNumberRows(); ++row) {
        rows.push_back({grid->GetCellValue(row, 0), grid->GetCellValue(row, 1)});
    }
    return rows;
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(MonitorStatusFrame, KestrixChildFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(MonitorStatusFrame, KestrixChildFrame)
    EVT_BUTTON(MonitorStatusFrame::kReadButtonId, MonitorStatusFrame::OnReadMonitorStatus)
    EVT_UPDATE_UI(MonitorStatusFrame::kReadButtonId, MonitorStatusFrame::OnUpdateReadMonitorStatus)
wxEND_EVENT_TABLE();
// clang-format on

MonitorStatusFrame::MonitorStatusFrame(wxAuiMDIParentFrame* parent, wxWindowID id,
                                       const wxString& title, const wxPoint& position,
                                       const wxSize& size, long style) {
    // The default constructor skips this call, so the grid pointers stay null until Create is
    // called.
    Create(parent, id, title, position, size, style);
}

bool MonitorStatusFrame::Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                                const wxPoint& position, const wxSize& size, long style) {
    KestrixChildFrame::Create(parent, id, title, position, size, style);
    CreateControls();
    // The second argument is the number of the grid's first monitor, so the second grid begins
    // where the first ends. Both must be set up before they are fitted, because the fit adds up
    // the row heights set here.
    SetUpGrid(continuous_, 0, kContinuousMonitorCount);
    SetUpGrid(nonContinuous_, kContinuousMonitorCount, kNonContinuousMonitorCount);
    FitGridToRows(continuous_);
    FitGridToRows(nonContinuous_);
    // The page was sized before it had controls: lay them out now.
    Layout();
    if (wxWindow* panel = FindWindow(kPanelId)) {
        panel->Layout();
        // Recomputes the scrollable area from the sizer, since fitting has changed the grids'
        // minimum sizes.
        panel->FitInside();
    }
    Centre(wxBOTH);
    return true;
}

void MonitorStatusFrame::CreateControls() {
    auto* panel = new wxScrolledWindow(this, kPanelId, wxDefaultPosition, wxDefaultSize,
                                       wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL, "panel");
    // Scrolls in steps of one pixel; a rate of zero would turn scrolling off.
    panel->SetScrollRate(1, 1);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    SetSizer(frameSizer);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);
    sizer->Add(new wxButton(panel, kReadButtonId, _("Read Monitor Status")), 0,
               wxTOP | wxLEFT | wxRIGHT, 5);

    auto makeGroup = [&](const wxString& label, wxWindowID id, const wxSize& gridSize) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, label);
        sizer->Add(box, 0, wxEXPAND | wxALL, 5);
        auto* grid = new wxGrid(box->GetStaticBox(), id, wxDefaultPosition, gridSize,
                                wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL, "grid");
        // The five by five cells are only a start: SetUpGrid deletes them and inserts its own.
        grid->CreateGrid(5, 5, wxGrid::wxGridSelectRows);
        box->Add(grid, 0, wxEXPAND | wxALL, 5);
        return grid;
    };
    continuous_ = makeGroup(_("Continuous Monitors"), kContinuousGridId, wxSize(350, 100));
    nonContinuous_ =
        makeGroup(_("Non-Continuous Monitors"), kNonContinuousGridId, wxSize(350, 160));
}

void MonitorStatusFrame::SetUpGrid(wxGrid* grid, uint32_t firstMonitor, uint32_t rows) {
    grid->EnableEditing(false);
    grid->DeleteCols(0, grid->GetNumberCols());
    grid->DeleteRows(0, grid->GetNumberRows());
    grid->SetRowLabelSize(0);
    grid->InsertCols(0, 2);
    grid->SetColLabelValue(0, _("Name"));
    grid->SetColSize(0, 200);
    grid->SetColLabelValue(1, _("Status"));
    grid->SetColSize(1, 130);
    grid->InsertRows(0, static_cast<int>(rows));
    // A row's monitor number is firstMonitor + row, the reverse of the split in ShowMonitorStatus.
    // With four continuous monitors, row 0 of the second grid is monitor 4.
    for (uint32_t row = 0; row < rows; ++row) {
        grid->SetCellValue(static_cast<int>(row), 0,
                           wxGetTranslation(MonitorName(firstMonitor + row)));
        grid->SetCellValue(static_cast<int>(row), 1, _("N/A"));
    }
    grid->SetGridCursor(0, 0);
    // Hides the frame around the current cell.
    grid->SetCellHighlightPenWidth(0);
    const int charHeight = MonitorCharHeightOf(grid);
    // Passing true also resizes the rows already inserted above.
    grid->SetDefaultRowSize(charHeight + 3, true);
    grid->SetColLabelSize(charHeight + 4);
    grid->DisableDragRowSize();
    grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_CENTRE);
    auto* attr = new wxGridCellAttr;
    attr->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
    // The grid takes over the attribute, so it is not released here.
    grid->SetColAttr(1, attr);
}

void MonitorStatusFrame::OnReadMonitorStatus(wxCommandEvent&) {
    KestrixTabHost* host = TabHostOf(this);
    // Without a host, or when the host's check refuses, nothing is posted and the grids keep their
    // contents.
    if (host == nullptr || !host->CheckConnectionRequired(false)) return;
    PostObdiiCommand(ReadMonitorStatusCommandEvent());
}

// The button stays enabled even without a connection, because the check is made on the click.
void MonitorStatusFrame::OnUpdateReadMonitorStatus(wxUpdateUIEvent& event) { event.Enable(true); }

void MonitorStatusFrame::ShowMonitorStatus(const MonitorStatusEvent& event) {
    const ObdiiMonitorStatus& status = event.GetMonitorStatus();
    for (uint32_t i = 0; i < kMonitorRecordCount; ++i) {
        const auto state = static_cast<int32_t>(status.State[i]);
        // Turns the running number into a grid and a row: with four continuous monitors, state 5
        // goes to row 5 - 4 = 1 of the second grid.
        if (i < kContinuousMonitorCount) {
            SetStatusCell(continuous_, static_cast<int>(i), 1, state);
        } else {
            SetStatusCell(nonContinuous_, static_cast<int>(i - kContinuousMonitorCount), 1, state);
        }
    }
}

void MonitorStatusFrame::SetStatusCell(wxGrid* grid, int row, int column, int32_t state) {
    const MonitorStateLook look = LookOfMonitorState(state);
    grid->SetCellValue(row, column, look.Text);
    // A fresh attribute for each call replaces the cell's earlier one, so no colour from a
    // previous state remains; the grid takes it over.
    auto* attr = new wxGridCellAttr;
    attr->SetBackgroundColour(MonitorToColour(look.Background));
    grid->SetAttr(row, column, attr);
}

wxString MonitorStatusFrame::BuildReportHtml() const {
    // Both grids must exist, so Create has to come first.
    return BuildMonitorStatusReportHtml(MonitorRowsOf(continuous_), MonitorRowsOf(nonContinuous_));
}

wxHtmlPrintout* MonitorStatusFrame::BuildPrintHtml() {
    return CreateReportPrintout(
        TabHostOf(this), wxString::Format(_("%s - Monitor Status"), GetEditionProductNamePlain()),
        BuildReportHtml());
}

KestrixChildFrame* MonitorStatusFrame::Make(wxAuiMDIParentFrame* frame, int id,
                                            const wxString& title, const wxSize& size) {
    // The window belongs to its parent, which destroys it; the caller must not delete it.
    return new MonitorStatusFrame(frame, id, title, wxDefaultPosition, size);
}

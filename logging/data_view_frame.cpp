/*
 * Presents a DataViewRows object in a wxGrid through a thin table adapter, and swaps in the
 * overlay when the grid is empty. A redraw refills the rows from the current log, reports the
 * changed row count to the grid and then chooses which of the two windows is visible. Live values
 * take a shorter path that changes one row and repaints one cell. Both paths use the grid, so
 * Create has to come first. Table and printed report read the same rows_ member, which is the only
 * store of cell texts.
 */
#include "logging/data_view_frame.h"

#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/html/htmprint.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "app/core/obdii_worker.h"
#include "app/report_printout.h"
#include "app/tab_host.h"
#include "engine/core/obdii_pid_value.h"
#include "logging/data_view_overlay.h"
#include "settings/core/edition_profile.h"

// The grid's cells are the rows' texts; the grid keeps none of its own.
class DataViewGridTable : public wxGridTableBase {
public:
    // Holds a reference, so refilling or assigning the frame's rows_ is seen here without setting
    // the table again.
    explicit DataViewGridTable(const DataViewRows& rows) : rows_(rows) {}
    int GetNumberRows() override { return static_cast<int>(rows_.GetCount()); }
    int GetNumberCols() override { return kDataViewColumnCount; }
    wxString GetValue(int row, int column) override {
        // Between a change of the rows and Resize the grid may still believe in the old count. If
        // 40 rows became 25, a request for row 30 gets an empty text.
        if (row < 0 || static_cast<size_t>(row) >= rows_.GetCount() || column < 0 ||
            column >= kDataViewColumnCount)
            return wxString();
        return rows_.GetCell(row, column);
    }
    void SetValue(int, int, const wxString&) override {}
    wxString GetColLabelValue(int column) override {
        // wxTRANSLATE only marks the labels for extraction; the lookup happens on each call, so
        // the static array holds untranslated text.
        static const char* const kLabels[kDataViewColumnCount] = {
            wxTRANSLATE("PID"), wxTRANSLATE("Name"), wxTRANSLATE("Value"), wxTRANSLATE("Units"),
            wxTRANSLATE("Min"), wxTRANSLATE("Avg"),  wxTRANSLATE("Max"),
        };
        return column >= 0 && column < kDataViewColumnCount ? wxGetTranslation(kLabels[column])
                                                            : wxString();
    }
    // Tells the grid how many rows there are now.
    void Resize(int before) {
        // The grid needs only the difference in count, since texts are fetched when painted. Going
        // from 40 to 25 rows reports 15 deleted at position 25, whichever PIDs really went; 25 to
        // 40 reports 15 appended, and an equal count sends nothing.
        const int after = GetNumberRows();
        if (after < before) {
            wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, after,
                                       before - after);
            GetView()->ProcessTableMessage(message);
        } else if (after > before) {
            wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, after - before);
            GetView()->ProcessTableMessage(message);
        }
    }

private:
    const DataViewRows& rows_;
};

wxIMPLEMENT_DYNAMIC_CLASS(DataViewFrame, KestrixChildFrame);

DataViewFrame::DataViewFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                             const wxPoint& position, const wxSize& size, long style) {
    Create(parent, id, title, position, size, style);
}

DataViewFrame::~DataViewFrame() = default;

bool DataViewFrame::Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                           const wxPoint& position, const wxSize& size, long style) {
    if (!KestrixChildFrame::Create(parent, id, title, position, size, style)) return false;
    CreateControls();
    Bind(wxEVT_SIZE, &DataViewFrame::OnSize, this);
    // Both child windows start out shown, so this first call hides one of them.
    UpdateOverlay();
    return true;
}

KestrixChildFrame* DataViewFrame::Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                       const wxSize& size) {
    return new DataViewFrame(frame, id, title, wxDefaultPosition, size);
}

void DataViewFrame::CreateControls() {
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    grid_ = new wxGrid(this, kGridId, wxDefaultPosition, wxSize(200, 150), wxVSCROLL | wxHSCROLL,
                       "grid");
    grid_->SetDefaultColSize(50);
    grid_->SetDefaultRowSize(25);
    grid_->SetColLabelSize(25);
    grid_->SetRowLabelSize(0);
    table_ = new DataViewGridTable(rows_);
    // Passing true makes the grid delete the table. The column widths and attributes below need
    // the columns that this call brings in.
    grid_->SetTable(table_, true, wxGrid::wxGridSelectRows);
    column->Add(grid_, 1, wxEXPAND);
    overlay_ = new DataViewOverlay;
    overlay_->Create(this, DataViewOverlay::kOverlayId, wxDefaultPosition, wxDefaultSize,
                     wxTAB_TRAVERSAL | wxNO_BORDER);
    column->Add(overlay_, 1, wxEXPAND);

    const int kWidths[kDataViewColumnCount] = {120, 250, 75, 75, 75, 75, 75};
    for (int c = 0; c < kDataViewColumnCount; ++c) grid_->SetColSize(c, kWidths[c]);
    grid_->EnableEditing(false);
    grid_->SetCellHighlightPenWidth(0);
    grid_->SetColLabelAlignment(wxALIGN_CENTRE, wxALIGN_CENTRE);
    for (int c : {kDataViewValue, kDataViewMin, kDataViewAvg, kDataViewMax}) {
        auto* attr = new wxGridCellAttr;
        attr->SetAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
        // The grid takes over the attribute's reference, hence a new one for each column and no
        // release here.
        grid_->SetColAttr(c, attr);
    }
    wxClientDC dc(grid_);
    dc.SetFont(grid_->GetFont());
    // Row height follows the font: digits 16 pixels high give rows and a header of 20. The true
    // below applies it to existing rows too.
    const int height = dc.GetTextExtent("0000").GetHeight();
    grid_->SetDefaultRowSize(height + 4, true);
    grid_->SetColLabelSize(height + 4);
    grid_->DisableDragRowSize();
}

int DataViewFrame::GetRowCount() const { return grid_ != nullptr ? grid_->GetNumberRows() : 0; }

void DataViewFrame::OnPidValue(const ObdiiPidValue* value) {
    if (value == nullptr || !DataViewTakesLiveValues(GetLoggingSessionType())) return;
    UpdatePidValue(*value);
}

void DataViewFrame::OnPidInfoTable() { OnRedraw(false); }

void DataViewFrame::OnRedraw(bool) {
    RebuildGrid();
    UpdateOverlay();
}

void DataViewFrame::UpdatePidValue(const ObdiiPidValue& value) {
    const int row = rows_.UpdatePidValue(value, GetPidConfiguration());
    // A negative row means the value has no row to go to, and the grid stays as it was.
    if (row < 0) return;
    grid_->SetGridCursor(row, kDataViewValue);
    // RebuildGrid sets the pen to 0, so the frame around the current cell appears only once a live
    // value has arrived.
    grid_->SetCellHighlightPenWidth(1);
    // Painted by the event loop with the next refresh, not one repaint per value.
    grid_->RefreshBlock(row, kDataViewValue, row, kDataViewValue);
}

void DataViewFrame::RebuildGrid() {
    grid_->BeginBatch();
    // Must be read before the rows change, because Resize compares the grid's old count with the
    // new one. The batch holds back painting until rows, count and heights agree again.
    const int before = grid_->GetNumberRows();
    if (LogFile* log = GetCurrentLogFile())
        rows_.Rebuild(*log, GetPidConfiguration());
    else
        rows_ = DataViewRows();
    grid_->SetCellHighlightPenWidth(0);
    table_->Resize(before);
    grid_->AutoSizeRows(true);
    grid_->EndBatch();
    grid_->Refresh(true);
    grid_->Update();
}

void DataViewFrame::UpdateOverlay() {
    if (grid_ == nullptr || overlay_ == nullptr) return;
    const bool rows = grid_->GetNumberRows() > 0;
    wxWindow* shown = rows ? static_cast<wxWindow*>(grid_) : overlay_;
    wxWindow* hidden = rows ? static_cast<wxWindow*>(overlay_) : grid_;
    // Layout runs only when visibility changes. This matters because OnSize calls here on every
    // size event: with rows present and the overlay already hidden, nothing is done.
    const bool switched = hidden->IsShown();
    if (switched) hidden->Hide();
    if (!shown->IsShown()) {
        shown->Show();
        Layout();
    } else if (switched) {
        Layout();
    }
}

void DataViewFrame::OnSize(wxSizeEvent& event) {
    UpdateOverlay();
    // Skipping lets the default size handling lay out the sizer.
    event.Skip();
}

wxHtmlPrintout* DataViewFrame::BuildPrintHtml() {
    return CreateReportPrintout(TabHostOf(this),
                                wxString::Format(_("%s - Data View"), GetEditionProductNamePlain()),
                                rows_.BuildReportHtml());
}

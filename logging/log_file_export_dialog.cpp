/*
 * Previews a selection of the current log as a table and writes that same table to a CSV file.
 * Create takes the current log, builds the controls, gives the grid its table and then fills the
 * two tick lists. A tick, or the Select All and Clear All buttons, leads to UpdatePreview, which
 * passes the ticks to the table's cells and tells the grid by messages how its rows and columns
 * changed. Export hands the same cells to the CSV writer, so the file follows the selection last
 * applied to the preview.
 */
#include "logging/log_file_export_dialog.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "app/core/status_scope.h"
#include "logging/core/log_file_manager.h"

wxIMPLEMENT_DYNAMIC_CLASS(LogFileExportDialog, wxDialog);

// ---- the grid's table -------------------------------------------------------------------------

bool LogExportGridTable::AppendRows(size_t count) {
    // The cells change before the grid is told, so that a grid reading the table while it handles
    // the message finds the new rows.
    cells_.AppendSpecialRows(static_cast<int>(count));
    // The view is null until the table is attached to a grid; the cells change either way.
    if (wxGrid* grid = GetView()) {
        wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, static_cast<int>(count));
        grid->ProcessTableMessage(message);
    }
    return true;
}

// The message carries the number of rows the cells report as removed, not the number asked for,
// because the grid's own row count has to stay equal to the table's. If nothing was removed, no
// message is sent.
bool LogExportGridTable::DeleteRows(size_t pos, size_t count) {
    const int removed = cells_.DeleteSpecialRows(static_cast<int>(pos), static_cast<int>(count));
    if (removed > 0) {
        if (wxGrid* grid = GetView()) {
            const int from = static_cast<int>(count) > removed ? 0 : static_cast<int>(pos);
            wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, from, removed);
            grid->ProcessTableMessage(message);
        }
    }
    return true;
}

bool LogExportGridTable::AppendCols(size_t count) {
    cells_.AppendCols(static_cast<int>(count));
    if (wxGrid* grid = GetView()) {
        wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_COLS_APPENDED, static_cast<int>(count));
        grid->ProcessTableMessage(message);
    }
    return true;
}

// As with rows, the grid is told the number really removed, and nothing when that is zero.
bool LogExportGridTable::DeleteCols(size_t pos, size_t count) {
    const int removed = cells_.DeleteCols(static_cast<int>(pos), static_cast<int>(count));
    if (removed > 0) {
        if (wxGrid* grid = GetView()) {
            wxGridTableMessage message(this, wxGRIDTABLE_NOTIFY_COLS_DELETED, static_cast<int>(pos),
                                       removed);
            grid->ProcessTableMessage(message);
        }
    }
    return true;
}

// ---- the dialog -------------------------------------------------------------------------------

bool LogFileExportDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                 const wxPoint& position, const wxSize& size, long style) {
    // Checked before the window is created, so that a false return without a log leaves no
    // half-built dialog. The pointer is kept, not copied: the log must outlive the dialog's use of
    // it.
    log_ = GetCurrentLogFile();
    if (log_ == nullptr) return false;
    // Command events from the controls stop at the dialog and do not travel on to its parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, position, size, style, "dialog")) return false;
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    // The order matters: FillParameterList passes its columns to table_, which InitPreviewGrid
    // creates.
    InitPreviewGrid();
    FillSpecialRows();
    FillParameterList();
    return true;
}

void LogFileExportDialog::CreateControls() {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* columns = new wxBoxSizer(wxHORIZONTAL);
    top->Add(columns, 1, wxEXPAND | wxALL, 5);

    wxBoxSizer* left = new wxBoxSizer(wxVERTICAL);
    columns->Add(left, 1, wxEXPAND);
    left->Add(new wxStaticText(this, wxID_STATIC, _("Special Rows:")), 0, wxALL, 5);
    specialRows_ = new wxCheckListBox(this, kSpecialRowsId, wxDefaultPosition, wxSize(-1, 65), 0,
                                      nullptr, wxLB_SINGLE, wxDefaultValidator, "listBox");
    left->Add(specialRows_, 0, wxEXPAND | wxALL, 5);
    left->Add(new wxStaticText(this, wxID_STATIC, _("Parameter List:")), 0, wxALL, 5);
    parameters_ = new wxCheckListBox(this, kParameterListId, wxDefaultPosition, wxSize(-1, 65), 0,
                                     nullptr, wxLB_SINGLE, wxDefaultValidator, "listBox");
    left->Add(parameters_, 1, wxEXPAND | wxALL, 5);
    wxBoxSizer* ticks = new wxBoxSizer(wxHORIZONTAL);
    left->Add(ticks, 0, wxALL, 0);
    ticks->Add(new wxButton(this, kSelectAllId, _("Select All")), 0, wxALL, 5);
    ticks->Add(new wxButton(this, kClearAllId, _("Clear All")), 0, wxALL, 5);

    wxBoxSizer* right = new wxBoxSizer(wxVERTICAL);
    columns->Add(right, 3, wxEXPAND);
    right->Add(new wxStaticText(this, wxID_STATIC, _("Preview:")), 0, wxALL, 5);
    grid_ = new wxGrid(this, kPreviewGridId, wxDefaultPosition, wxDefaultSize,
                       wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL, "grid");
    right->Add(grid_, 1, wxEXPAND | wxALL, 5);

    wxBoxSizer* bottom = new wxBoxSizer(wxHORIZONTAL);
    top->Add(bottom, 0, wxEXPAND);
    bottom->AddStretchSpacer();
    bottom->Add(new wxButton(this, kExportId, _("Export")), 0, wxALL, 5);
    bottom->Add(new wxButton(this, wxID_CANCEL, _("&Close")), 0, wxALL, 5);
    SetSizer(top);

    Bind(
        wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) { UpdatePreview(); }, kSpecialRowsId);
    Bind(
        wxEVT_CHECKLISTBOX, [this](wxCommandEvent&) { UpdatePreview(); }, kParameterListId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { TickAllParameters(true); }, kSelectAllId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { TickAllParameters(false); }, kClearAllId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Export(); }, kExportId);
}

// Needs log_ and grid_. It attaches the table and derives the row height from the grid's font.
void LogFileExportDialog::InitPreviewGrid() {
    grid_->SetDefaultColSize(50);
    grid_->SetDefaultRowSize(25);
    grid_->SetColLabelSize(25);
    table_ = new LogExportGridTable(*log_);
    // With true the grid takes ownership and deletes the table; table_ stays a borrowed pointer,
    // valid as long as the grid keeps this table.
    grid_->SetTable(table_, true, wxGrid::wxGridSelectCells);
    grid_->EnableEditing(false);
    wxClientDC dc(grid_);
    dc.SetFont(grid_->GetFont());
    const int height = dc.GetTextExtent("0000").GetHeight();
    // The text height plus 4 pixels, so a 15-pixel font gives rows of 19. The true applies it to
    // rows that already exist as well.
    grid_->SetDefaultRowSize(height + 4, true);
    grid_->SetColLabelSize(height + 4);
    // A width of 0 hides the row labels.
    grid_->SetRowLabelSize(0);
    grid_->SetDefaultCellAlignment(wxALIGN_RIGHT, wxALIGN_CENTRE);
}

void LogFileExportDialog::FillSpecialRows() {
    specialRows_->Clear();
    specialRows_->Append(ExportSpecialRowTexts());
}

void LogFileExportDialog::FillParameterList() {
    // The texts go into the list box in the order of list_, so a position in the box is also an
    // index into list_. UpdatePreview relies on this when it passes the ticked positions on;
    // sorting the box would break it.
    list_ = BuildExportParameterList(*log_);
    parameters_->Clear();
    parameters_->Append(list_.Texts);
    table_->SetColumns(list_.Columns);
}

void LogFileExportDialog::TickAllParameters(bool ticked) {
    // Check sends no list event, so the preview is rebuilt once after the loop and not once per
    // entry.
    for (unsigned int i = 0; i < parameters_->GetCount(); ++i) parameters_->Check(i, ticked);
    UpdatePreview();
}

// Reads the ticks, applies them to the table, brings the grid's counts into line and sets the
// column widths. Drawing is held back until the end, since the grid and its table disagree on
// their counts in between.
void LogFileExportDialog::UpdatePreview() {
    grid_->Freeze();
    grid_->BeginBatch();
    wxArrayString rows;
    for (unsigned int i = 0; i < specialRows_->GetCount(); ++i) {
        if (specialRows_->IsChecked(i)) rows.Add(specialRows_->GetString(i));
    }
    std::vector<int> ticked;
    for (unsigned int i = 0; i < parameters_->GetCount(); ++i) {
        if (parameters_->IsChecked(i)) ticked.push_back(static_cast<int>(i));
    }
    // Header rows are chosen by their texts, columns by their positions in list_.
    table_->Cells().Select(rows, list_, ticked);
    // The grid learns the new counts from the table's messages.
    const int rowsNow = table_->GetNumberRows();
    const int rowsShown = grid_->GetNumberRows();
    // Only the difference is reported. With 5 rows shown and 3 now, 2 rows are deleted from row 3
    // on; with 3 shown and 5 now, 2 are appended.
    if (rowsShown > rowsNow) {
        wxGridTableMessage message(table_, wxGRIDTABLE_NOTIFY_ROWS_DELETED, rowsNow,
                                   rowsShown - rowsNow);
        grid_->ProcessTableMessage(message);
    } else if (rowsShown < rowsNow) {
        wxGridTableMessage message(table_, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, rowsNow - rowsShown);
        grid_->ProcessTableMessage(message);
    }
    const int colsShown = grid_->GetNumberCols();
    // Columns are replaced as a whole, even at an equal count, because other parameters may be
    // ticked: going from 4 to 3 deletes 4 and appends 3. A count of zero sends no message.
    if (colsShown > 0) {
        wxGridTableMessage message(table_, wxGRIDTABLE_NOTIFY_COLS_DELETED, 0, colsShown);
        grid_->ProcessTableMessage(message);
    }
    const int colsNow = table_->GetNumberCols();
    if (colsNow > 0) {
        wxGridTableMessage message(table_, wxGRIDTABLE_NOTIFY_COLS_APPENDED, colsNow);
        grid_->ProcessTableMessage(message);
    }
    // Headings are measured in bold, the grid's usual label font, and cells in the cell font.
    wxFont bold = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    wxClientDC dc(grid_);
    // Each column as wide as its heading and its header rows' texts (the Name row's names).
    const int headerRows = table_->Cells().GetSpecialRowCount();
    for (int col = 0; col < colsNow; ++col) {
        dc.SetFont(bold);
        int width = dc.GetTextExtent(table_->GetColLabelValue(col)).GetWidth();
        dc.SetFont(grid_->GetDefaultCellFont());
        for (int row = 0; row < headerRows; ++row) {
            width = std::max(width, dc.GetTextExtent(table_->GetValue(row, col)).GetWidth());
        }
        // The widest text plus 10 pixels: a heading of 42 and a name of 60 give 70. Data rows are
        // not measured, which spares a pass over the log's frames.
        grid_->SetColSize(col, width + 10);
    }
    grid_->EndBatch();
    grid_->Thaw();
    grid_->ForceRefresh();
}

// Does nothing without prompts, and ends silently when no path is chosen. Failures to open and to
// write get separate messages.
void LogFileExportDialog::Export() {
    if (prompts_ == nullptr) return;
    wxString path;
    if (!ChooseSavePath(
            kExportCsvDialog,
            [this](wxString& chosen) {
                return prompts_->ChooseLogFile(kExportCsvDialog, wxString(), this, chosen);
            },
            [this](const wxString& file) { return prompts_->AskReplaceFile(file, this); }, path)) {
        return;
    }
    CsvExportFile file;
    if (file.Open(path) != CsvExportResult::kOk) {
        prompts_->ShowError(_("Failed to open output file!"), _("Error"));
        return;
    }
    CsvExportResult result;
    {
        // The inner block ends the status scope before an error box can open. Its total is the
        // preview's row count.
        StatusScope status(_("Exporting Logged Data"), grid_->GetNumberRows(), 0, false);
        result = file.Write(table_->Cells(), &status);
    }
    if (result != CsvExportResult::kOk) {
        prompts_->ShowError(_("Failed to write output file!"), _("Error"));
    }
}

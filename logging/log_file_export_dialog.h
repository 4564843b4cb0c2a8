// The "Log File Export" dialog: the user ticks header rows (Special Rows) and columns
// (Parameter List) of the current log, sees the table in the preview grid and writes it as CSV
// with Export. The table and its cell rules are LogExportTable (logging/core); the grid shows
// them through LogExportGridTable. GUI thread only.
#ifndef ORV_LOGGING_LOG_FILE_EXPORT_DIALOG_H
#define ORV_LOGGING_LOG_FILE_EXPORT_DIALOG_H

#include <vector>

#include <wx/dialog.h>
#include <wx/grid.h>

#include "logging/core/log_export.h"

class LogFile;
class LogFilePrompts;
class wxCheckListBox;

// The preview grid's table over a LogExportTable; the grid owns it.
class LogExportGridTable : public wxGridTableBase {
public:
    explicit LogExportGridTable(const LogFile& log) : cells_(log) {}

    LogExportTable& Cells() { return cells_; }
    const LogExportTable& Cells() const { return cells_; }
    void SetColumnSelection(const std::vector<int>& selection) {
        cells_.SetColumnSelection(selection);
    }
    void SetColumns(const ExportColumnArray& columns) { cells_.SetColumns(columns); }

    int GetNumberRows() override { return cells_.GetNumberRows(); }
    int GetNumberCols() override { return cells_.GetNumberCols(); }
    bool IsEmptyCell(int, int) override { return false; }
    wxString GetValue(int row, int col) override { return cells_.GetValue(row, col); }
    void SetValue(int, int, const wxString&) override {}
    bool AppendRows(size_t count = 1) override;
    bool DeleteRows(size_t pos = 0, size_t count = 1) override;
    bool AppendCols(size_t count = 1) override;
    bool DeleteCols(size_t pos = 0, size_t count = 1) override;
    wxString GetRowLabelValue(int row) override { return cells_.GetRowLabel(row); }
    void SetRowLabelValue(int row, const wxString& text) override { cells_.SetRowLabel(row, text); }
    wxString GetColLabelValue(int col) override { return cells_.GetColLabel(col); }
    void SetColLabelValue(int col, const wxString& text) override { cells_.SetColLabel(col, text); }
    void Clear() override {}

private:
    LogExportTable cells_;
};

class LogFileExportDialog : public wxDialog {
public:
    enum : int {
        kDialogId = 10296,
        kParameterListId = 10297,
        kPreviewGridId = 10298,
        kSelectAllId = 10300,
        kClearAllId = 10301,
        kExportId = 10302,
        kSpecialRowsId = 10303,
    };

    LogFileExportDialog() = default;
    // Who chooses the file and shows the error boxes; not owned, set before an export.
    void SetPrompts(LogFilePrompts* prompts) { prompts_ = prompts; }
    // Over the current log file; false when there is none.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMAXIMIZE_BOX |
                             wxRESIZE_BORDER);

    // Rebuilds the preview's rows and columns from the ticks.
    void UpdatePreview();
    // Chooses the file and writes the preview's table to it; the dialog stays open.
    void Export();

    wxCheckListBox* GetSpecialRowsList() const { return specialRows_; }
    wxCheckListBox* GetParameterList() const { return parameters_; }
    wxGrid* GetPreviewGrid() const { return grid_; }

private:
    void CreateControls();
    void InitPreviewGrid();
    void FillSpecialRows();
    void FillParameterList();
    void TickAllParameters(bool ticked);

    LogFilePrompts* prompts_ = nullptr;
    const LogFile* log_ = nullptr;
    wxCheckListBox* specialRows_ = nullptr;
    wxCheckListBox* parameters_ = nullptr;
    wxGrid* grid_ = nullptr;
    LogExportGridTable* table_ = nullptr;
    ExportParameterList list_;

    wxDECLARE_DYNAMIC_CLASS(LogFileExportDialog);
};

#endif

// The CSV export of the current log without a display: the Parameter List with its column
// records, the table of header rows and frame rows with its cell rules (what the export
// dialog's preview grid shows), and the writer of that table as CSV.
//
// CSV bytes: UTF-8 without a byte-order mark; every cell in double quotes (a double quote in
// the text doubled) and followed by a comma; every line ends in CR LF. The file is written to a
// temporary file in the target's folder and renamed over the target only when all of it was
// written and closed, so a failed export leaves the previous file as it was.
//
// GUI thread; the log's calls are serialised by the log-file library.
#ifndef ORV_LOGGING_CORE_LOG_EXPORT_H
#define ORV_LOGGING_CORE_LOG_EXPORT_H

#include <cstdint>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "app/core/frame_file_dialogs.h"
#include "base/base_string.h"
#include "base/safe_file_writer.h"
#include "engine/core/obdii_pid_info.h"

class LogFile;
class StatusScope;

enum ExportFrameColumnKind : int {
    kExportFrameNumber = 0,
    kExportFrameTimeOfDay = 1,
    kExportFrameTimeMs = 2,
    kExportFrameDeltaMs = 3,
    kExportFrameColumnCount = 4,
};

// One entry of the Parameter List: a frame column or a PID column.
struct ExportColumn {
    bool IsFrameColumn = false;
    int FrameColumnKind = kExportFrameNumber;
    bool TimeStamp = false;  // PID column: the value's time stamp
    bool English = false;    // PID column: English units, else metric
    ObdiiPidInfo PidInfo;    // as looked up when the list was made; all empty without one
    // The PID whose values the column shows: the value's own id, so that a PID without a
    // description still exports its values.
    BaseString UniqueId;
};
using ExportColumnArray = std::vector<ExportColumn>;

// The Special Rows entries, in order: "PID", "Name", "Title", "Units", "Title and Units".
wxArrayString ExportSpecialRowTexts();
// The translated text of a frame column.
wxString ExportFrameColumnText(int kind);

struct ExportParameterList {
    wxArrayString Texts;
    ExportColumnArray Columns;  // at the same positions as Texts
};
// The four frame columns, then for each value of the log's last frame its time-stamp column,
// its English column and, when its text differs without regard to case, its metric column.
ExportParameterList BuildExportParameterList(const LogFile& log);

// The PID's description as the PID configuration (or the log's descriptions) give it; all
// empty when there is none.
ObdiiPidInfo LookUpExportPidInfo(const BaseString& uniqueId);

// The table behind the preview grid: special rows (header rows with their entry's text as
// label) followed by one row per frame of the log, read from the log whenever asked.
class LogExportTable {
public:
    explicit LogExportTable(const LogFile& log) : log_(log) {}

    int GetSpecialRowCount() const { return static_cast<int>(rowLabels_.size()); }
    int GetNumberRows() const;
    int GetNumberCols() const { return static_cast<int>(colLabels_.size()); }

    void AppendSpecialRows(int count);
    // Removes at most count special rows from pos (from 0 when count exceeds the special rows);
    // the number removed. Frame rows cannot be deleted.
    int DeleteSpecialRows(int pos, int count);
    void AppendCols(int count);
    // The number removed.
    int DeleteCols(int pos, int count);

    // A special row's label, or a frame row's frame index.
    wxString GetRowLabel(int row) const;
    void SetRowLabel(int row, const wxString& text);  // ignored for frame rows
    wxString GetColLabel(int col) const;
    void SetColLabel(int col, const wxString& text);

    // Column j shows the Parameter List entry at selection[j].
    void SetColumnSelection(const std::vector<int>& selection) { selection_ = selection; }
    void SetColumns(const ExportColumnArray& columns) { columns_ = columns; }

    // The special rows become the ticked Special Rows texts and the columns the ticked
    // Parameter List entries, both in list order.
    void Select(const wxArrayString& specialRows, const ExportParameterList& list,
                const std::vector<int>& tickedParameters);

    wxString GetValue(int row, int col) const;

private:
    wxString SpecialCell(const wxString& kind, const wxString& label) const;
    wxString FrameCell(uint32_t frame, const ExportColumn& column) const;

    const LogFile& log_;
    std::vector<wxString> rowLabels_;
    std::vector<wxString> colLabels_;
    std::vector<int> selection_;
    ExportColumnArray columns_;
};

// A cell as written: the text in double quotes, each double quote doubled, then a comma.
void AppendCsvCell(std::string& line, const wxString& text);

enum class CsvExportResult { kOk, kOpenFailed, kWriteFailed };

// The chooser of the export's file: "Export Logged Data", CSV files, save mode; a name typed
// without an extension gets ".csv".
extern const FrameFileDialogDef kExportCsvDialog;

// One export to one file: Open creates the temporary file beside the target, Write writes the
// table into it and puts it in place. Destroyed before a successful Write, it removes the
// temporary file and leaves the target alone.
class CsvExportFile {
public:
    CsvExportFile() = default;
    CsvExportFile(const CsvExportFile&) = delete;
    CsvExportFile& operator=(const CsvExportFile&) = delete;

    // kOpenFailed when the temporary file cannot be created (a folder that does not exist, no
    // access).
    CsvExportResult Open(const wxString& path);
    // Every row of the table from the top, cell by cell. The status, when given, advances
    // over the rows (its range set to the row count). kWriteFailed when a write, the close or
    // the rename failed: the target is then unchanged and the temporary file removed.
    CsvExportResult Write(const LogExportTable& table, StatusScope* status);

private:
    SafeFileWriter writer_;
};

// Open and Write in one; see CsvExportFile.
CsvExportResult WriteLogExportCsv(const LogExportTable& table, const wxString& path,
                                  StatusScope* status);

#endif

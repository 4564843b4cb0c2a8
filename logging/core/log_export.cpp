/*
 * Builds the list of columns a log can export, fills a table from the entries picked and writes
 * that table as CSV. BuildExportParameterList puts each list text and its column record at the
 * same position; LogExportTable::Select keeps the picked texts as column labels and their
 * positions as indices into the records. GetValue then answers a header cell by taking the column
 * label apart, and a frame cell by reading the log through the record. CsvExportFile has to be
 * opened before it is written, and it pulls the cells from the table row by row.
 */
#include "logging/core/log_export.h"

#include <algorithm>
#include <cstdio>

#include <wx/intl.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "app/core/obdii_worker.h"
#include "app/core/status_scope.h"
#include "engine/core/obdii_pid_value.h"
#include "session/core/pid_configuration.h"

namespace {

// Indexed by ExportFrameColumnKind, so the order here must match the enum. ExportFrameColumnText
// translates an entry on each call.
const char* const kFrameColumnTexts[kExportFrameColumnCount] = {
    "Frame Number", "Frame Time (h:m:s.ms)", "Frame Time (ms)", "Frame Time (delta)"};

wxString Text(const char* utf8) { return wxString::FromUTF8(utf8); }

// The label before its last "." and after it; without a ".", the whole label and nothing.
void SplitAtLastDot(const wxString& label, wxString& before, wxString& after) {
    // Searches from the right, because an id may contain dots itself: "A.B.rpm" gives "A.B" and
    // "rpm".
    const int dot = label.Find('.', true);
    if (dot == wxNOT_FOUND) {
        before = label;
        after.clear();
        return;
    }
    before = label.Left(static_cast<size_t>(dot));
    after = label.Mid(static_cast<size_t>(dot) + 1);
}

// The title is the part of the description's id after its last dot, "B" for "A.B". An id without a
// dot is its own title, and an empty description gives an empty title.
wxString TitleOf(const ObdiiPidInfo& info) {
    const wxString id = Text(info.UniqueId);
    const int dot = id.Find('.', true);
    return dot == wxNOT_FOUND ? id : id.Mid(static_cast<size_t>(dot) + 1);
}

}  // namespace

wxArrayString ExportSpecialRowTexts() {
    wxArrayString texts;
    texts.Add(_("PID"));
    texts.Add(_("Name"));
    texts.Add(_("Title"));
    texts.Add(_("Units"));
    texts.Add(_("Title and Units"));
    return texts;
}

wxString ExportFrameColumnText(int kind) {
    if (kind < 0 || kind >= kExportFrameColumnCount) return wxString();
    return wxGetTranslation(kFrameColumnTexts[kind]);
}

ObdiiPidInfo LookUpExportPidInfo(const BaseString& uniqueId) {
    ObdiiPidInfo info;
    PidConfiguration* configuration = GetPidConfiguration();
    // The record is reset after a failed lookup too, so callers get either a full description or
    // an empty one, whatever the failed call left in it.
    if (configuration == nullptr || !configuration->GetPidInfo(uniqueId, info)) {
        info = ObdiiPidInfo();
    }
    return info;
}

ExportParameterList BuildExportParameterList(const LogFile& log) {
    ExportParameterList list;
    for (int kind = 0; kind < kExportFrameColumnCount; ++kind) {
        ExportColumn column;
        column.IsFrameColumn = true;
        column.FrameColumnKind = kind;
        list.Texts.Add(ExportFrameColumnText(kind));
        list.Columns.push_back(column);
    }
    const uint32_t frames = log.GetFrameCount();
    // The frame columns are listed even for an empty log. The return also keeps frames - 1 from
    // wrapping round below zero.
    if (frames == 0) return list;
    const uint32_t last = frames - 1;
    const uint32_t values = log.GetFramePidCount(last);
    for (uint32_t i = 0; i < values; ++i) {
        ObdiiPidValue value;
        // A value that cannot be read adds neither text nor column, which keeps the two lists in
        // step.
        if (!log.GetFramePidValueByIndex(last, i, value)) continue;
        const wxString id = Text(value.UniqueId.c_str());
        ExportColumn column;
        column.UniqueId = value.UniqueId;
        column.PidInfo = LookUpExportPidInfo(value.UniqueId);

        // One record serves for all columns of this PID: push_back stores a copy, then the flags
        // are changed for the next one.
        column.TimeStamp = true;
        list.Texts.Add(id + "." + _("(timestamp)"));
        list.Columns.push_back(column);

        column.TimeStamp = false;
        column.English = true;
        const wxString english = id + "." + Text(column.PidInfo.EnglishUnits);
        list.Texts.Add(english);
        list.Columns.push_back(column);

        const wxString metric = id + "." + Text(column.PidInfo.MetricUnits);
        // Both texts start with the same id, so only the units can differ. Units "mph" and "km/h"
        // give two columns; "rpm" for both gives one, as do the empty units of a PID without a
        // description.
        if (!metric.IsSameAs(english, false)) {
            column.English = false;
            list.Texts.Add(metric);
            list.Columns.push_back(column);
        }
    }
    return list;
}

// ---- the table --------------------------------------------------------------------------------

int LogExportTable::GetNumberRows() const {
    // The frame count is read from the log on each call, so the table grows while frames are being
    // recorded.
    return GetSpecialRowCount() + static_cast<int>(log_.GetFrameCount());
}

void LogExportTable::AppendSpecialRows(int count) {
    if (count > 0) rowLabels_.resize(rowLabels_.size() + static_cast<size_t>(count));
}

// With 3 special rows, pos 2 and count 2 remove one row, since the count is cut to what follows
// pos. Count 5 exceeds the rows, so pos becomes 0 and all 3 go.
int LogExportTable::DeleteSpecialRows(int pos, int count) {
    const int rows = GetSpecialRowCount();
    if (count <= 0 || rows == 0) return 0;
    if (count > rows) pos = 0;
    if (pos < 0 || pos >= rows) return 0;
    const int removed = std::min(count, rows - pos);
    rowLabels_.erase(rowLabels_.begin() + pos, rowLabels_.begin() + pos + removed);
    return removed;
}

void LogExportTable::AppendCols(int count) {
    if (count > 0) colLabels_.resize(colLabels_.size() + static_cast<size_t>(count));
}

int LogExportTable::DeleteCols(int pos, int count) {
    const int cols = GetNumberCols();
    if (count <= 0 || pos < 0 || pos >= cols) return 0;
    const int removed = std::min(count, cols - pos);
    colLabels_.erase(colLabels_.begin() + pos, colLabels_.begin() + pos + removed);
    return removed;
}

// Frame rows are numbered from 0 after the special rows: with 2 special rows, row 2 is labelled
// "0".
wxString LogExportTable::GetRowLabel(int row) const {
    if (row < 0) return wxString();
    if (row < GetSpecialRowCount()) return rowLabels_[static_cast<size_t>(row)];
    return wxString::Format("%d", row - GetSpecialRowCount());
}

void LogExportTable::SetRowLabel(int row, const wxString& text) {
    if (row >= 0 && row < GetSpecialRowCount()) rowLabels_[static_cast<size_t>(row)] = text;
}

wxString LogExportTable::GetColLabel(int col) const {
    if (col < 0 || col >= GetNumberCols()) return wxString();
    return colLabels_[static_cast<size_t>(col)];
}

void LogExportTable::SetColLabel(int col, const wxString& text) {
    if (col >= 0 && col < GetNumberCols()) colLabels_[static_cast<size_t>(col)] = text;
}

// An index outside the list is dropped from the labels and the selection alike, so both stay
// aligned by column. All of the list's records are copied, not just the ticked ones, because the
// selection holds positions in the full list.
void LogExportTable::Select(const wxArrayString& specialRows, const ExportParameterList& list,
                            const std::vector<int>& tickedParameters) {
    rowLabels_.assign(specialRows.begin(), specialRows.end());
    colLabels_.clear();
    std::vector<int> selection;
    for (int index : tickedParameters) {
        if (index < 0 || static_cast<size_t>(index) >= list.Texts.size()) continue;
        colLabels_.push_back(list.Texts[static_cast<size_t>(index)]);
        selection.push_back(index);
    }
    selection_ = selection;
    columns_ = list.Columns;
}

// A frame cell is found in two steps: the column gives an entry in selection_, and the entry gives
// a record in columns_. With 2 special rows, row 5 reads frame 3. Each index is checked, because
// labels, selection and records can be set separately; a column without a selection entry shows
// empty frame cells.
wxString LogExportTable::GetValue(int row, int col) const {
    if (row < 0 || col < 0 || col >= GetNumberCols()) return wxString();
    const wxString& label = colLabels_[static_cast<size_t>(col)];
    if (row < GetSpecialRowCount()) return SpecialCell(rowLabels_[static_cast<size_t>(row)], label);
    const uint32_t frame = static_cast<uint32_t>(row - GetSpecialRowCount());
    if (frame >= log_.GetFrameCount()) return wxString();
    if (static_cast<size_t>(col) >= selection_.size()) return wxString();
    const int entry = selection_[static_cast<size_t>(col)];
    if (entry < 0 || static_cast<size_t>(entry) >= columns_.size()) return wxString();
    return FrameCell(frame, columns_[static_cast<size_t>(entry)]);
}

// Works from the column label alone, so an edited label changes the header cells. A frame column
// shows its label in every header row, whatever the row's kind. Kinds are compared with the
// translated texts, so a row label must be in the current language; an unknown or blank one gives
// an empty cell.
wxString LogExportTable::SpecialCell(const wxString& kind, const wxString& label) const {
    for (int k = 0; k < kExportFrameColumnCount; ++k) {
        if (label.IsSameAs(ExportFrameColumnText(k), false)) return label;
    }
    wxString uniqueId, suffix;
    SplitAtLastDot(label, uniqueId, suffix);
    if (kind == _("PID")) return uniqueId;
    if (kind == _("Units")) return suffix;
    const ObdiiPidInfo info = LookUpExportPidInfo(BaseString(uniqueId.utf8_str().data()));
    if (kind == _("Name")) return Text(info.Name);
    if (kind == _("Title")) return TitleOf(info);
    if (kind == _("Title and Units")) return TitleOf(info) + " " + suffix;
    return wxString();
}

// The record decides what is read: frame columns need only the frame index, PID columns look up
// the value by id in that frame.
wxString LogExportTable::FrameCell(uint32_t frame, const ExportColumn& column) const {
    if (column.IsFrameColumn) {
        switch (column.FrameColumnKind) {
            case kExportFrameNumber: return wxString::Format("%d", static_cast<int>(frame));
            case kExportFrameTimeOfDay: return log_.FormatFrameAbsoluteTime(frame);
            case kExportFrameTimeMs:
                return wxString::Format("%d", static_cast<int32_t>(log_.GetFrameTime(frame)));
            case kExportFrameDeltaMs:
                return wxString::Format("%d", static_cast<int32_t>(log_.GetFrameDeltaTime(frame)));
            default: return wxString();
        }
    }
    ObdiiPidValue value;
    if (column.UniqueId.IsEmpty() || !log_.GetFramePidValue(frame, column.UniqueId, value)) {
        return wxString();  // the frame holds no value of this PID
    }
    if (column.TimeStamp) return wxString::Format("%u", value.TimeStamp);
    return FormatPidValue(value, column.English);
}

// ---- the CSV writer ---------------------------------------------------------------------------

void AppendCsvCell(std::string& line, const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    line += '"';
    // A quote is written twice, so 5" becomes "5""", with the comma after it. The loop ends at the
    // first null byte of the text.
    for (const char* c = utf8.data(); *c != '\0'; ++c) {
        if (*c == '"') line += '"';
        line += *c;
    }
    line += "\",";
}

const FrameFileDialogDef kExportCsvDialog = {
    wxTRANSLATE("Export Logged Data"),
    wxTRANSLATE("Comma Separated Values Files (*.csv)|*.csv|All Files (*.*)|*"), true, "csv"};

CsvExportResult CsvExportFile::Open(const wxString& path) {
    if (writer_.Begin(path.utf8_str().data()) != SafeWriteStatus::kOk) {
        return CsvExportResult::kOpenFailed;
    }
    return CsvExportResult::kOk;
}

// The row count is taken once at the start, so frames recorded during the export are left out and
// the progress range stays fixed. The first failed or short write ends the loop.
CsvExportResult CsvExportFile::Write(const LogExportTable& table, StatusScope* status) {
    if (!writer_.IsOpen()) return CsvExportResult::kWriteFailed;
    ByteStream& file = writer_.Stream();
    const int rows = table.GetNumberRows();
    const int cols = table.GetNumberCols();
    if (status != nullptr) status->SetProgress(0, rows);
    int shownPercent = 0;
    bool ok = true;
    std::string line;
    for (int row = 0; row < rows && ok; ++row) {
        line.clear();
        for (int col = 0; col < cols; ++col) AppendCsvCell(line, table.GetValue(row, col));
        line += "\r\n";
        uint32_t written = 0;
        ok = file.Write(line.data(), static_cast<uint32_t>(line.size()), written) == kStreamOk &&
             written == line.size();
        if (status != nullptr) {
            // The status moves row by row; it is sent on whenever the whole percent changes.
            ++status->Position;
            // The product is formed in 64 bits, because row * 100 could overflow an int in a long
            // log. With 250 rows the percent first changes at the third row (300 / 250 = 1). The
            // last row is sent in any case.
            const int percent = static_cast<int>(int64_t{row + 1} * 100 / rows);
            if (percent != shownPercent || row + 1 == rows) {
                shownPercent = percent;
                status->Update();
            }
        }
    }
    if (!ok) {
        writer_.Cancel();
        return CsvExportResult::kWriteFailed;
    }
    if (writer_.Commit() != SafeWriteStatus::kOk) return CsvExportResult::kWriteFailed;
    return CsvExportResult::kOk;
}

CsvExportResult WriteLogExportCsv(const LogExportTable& table, const wxString& path,
                                  StatusScope* status) {
    // The file object is local, so each return, early or not, ends the export and leaves no
    // temporary file behind.
    CsvExportFile file;
    const CsvExportResult opened = file.Open(path);
    if (opened != CsvExportResult::kOk) return opened;
    return file.Write(table, status);
}

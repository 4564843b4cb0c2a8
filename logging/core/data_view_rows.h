// The rows of the Data View tab without a display: one row per PID of the current log frame,
// kept in ascending order of the unique id without regard to case, with the cell texts the
// grid shows (id, name, value, units, minimum, average, maximum), the live update of a value
// cell and the tab's report HTML. GUI thread; the log and the PID configuration serialise
// their own calls.
#ifndef ORV_LOGGING_CORE_DATA_VIEW_ROWS_H
#define ORV_LOGGING_CORE_DATA_VIEW_ROWS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/string.h>

class LogFile;
class ObdiiPidValue;
class PidConfiguration;

enum DataViewColumn : int {
    kDataViewPid = 0,
    kDataViewName,
    kDataViewValue,
    kDataViewUnits,
    kDataViewMin,
    kDataViewAvg,
    kDataViewMax,
    kDataViewColumnCount
};

struct DataViewRow {
    wxString Cells[kDataViewColumnCount];
};

// Live values reach the view only while a session records (1) or monitors (2).
bool DataViewTakesLiveValues(uint32_t sessionType);

// Whether bringing the Data View tab to the front asks what to do: only while a vehicle is
// connected, nothing is logged and the view has no rows.
bool ShouldOfferDataViewPrompt(bool connected, bool loggingActive, size_t rows);

class DataViewRows {
public:
    size_t GetCount() const { return rows_.size(); }
    const DataViewRow& GetRow(size_t row) const { return rows_[row]; }
    const wxString& GetCell(size_t row, int column) const { return rows_[row].Cells[column]; }

    // Where a row for the id goes: -1 when a row with an id equal to it without regard to case
    // exists, else the first row whose id is greater, else the count.
    int FindInsertRow(const wxString& uniqueId) const;

    // Replaces the rows with the PIDs of the log's current frame; a second value of an id
    // (in any case) is skipped. The configuration (may be null) names and formats them.
    void Rebuild(const LogFile& log, const PidConfiguration* configuration);
    // The same from the values of a frame, in the frame's order; the statistics come from
    // the log.
    void RebuildFrom(const std::vector<ObdiiPidValue>& frame, const LogFile& log,
                     const PidConfiguration* configuration);

    // Sets the Value cell of the first row whose id equals the value's without regard to
    // case; the row, or -1 when there is none (nothing changes).
    int UpdatePidValue(const ObdiiPidValue& value, const PidConfiguration* configuration);

    // The report page: the table's header row, then one row per grid row, texts escaped.
    wxString BuildReportHtml() const;

private:
    std::vector<DataViewRow> rows_;
};

#endif

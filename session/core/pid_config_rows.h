// The rows of the PID Config tab without a display: which PIDs of the PID information table
// the list shows under the three filters and the supported-only switch, in which order, with
// which cell texts and state images, what the filter combos hold, the status counts, the
// search candidates and where a searched PID is found. The tab's virtual list asks this for
// every cell it draws. GUI thread; the configuration it reads takes its own lock per call.
#ifndef ORV_SESSION_CORE_PID_CONFIG_ROWS_H
#define ORV_SESSION_CORE_PID_CONFIG_ROWS_H

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <wx/string.h>

#include "engine/core/obdii_pid_info.h"
#include "session/core/parameter_selection.h"

class PidConfiguration;

// The list's columns, in display order.
enum PidConfigColumn : int {
    kPidColumnId = 0,
    kPidColumnName,
    kPidColumnUnits,
    kPidColumnCategory,
    kPidColumnType,
    kPidColumnManufacturer,
    kPidColumnPriority,
    kPidColumnCount
};

// The state images of the first column, as indexes of the tab's image list: a check box
// (ticked when the PID is selected) beside a green tick (supported) or a red cross.
enum PidStateImage : int {
    kPidImageNone = -1,
    kPidImageUncheckedSupported = 0,
    kPidImageUncheckedUnsupported = 1,
    kPidImageCheckedSupported = 2,
    kPidImageCheckedUnsupported = 3,
};

// The three filter combos.
enum class PidConfigFilter { kCategory = 0, kType = 1, kManufacturer = 2 };

struct PidConfigCounts {
    int visible = 0;
    int total = 0;  // the table's rows that are not "Internal"
    int supported = 0;
    int selected = 0;
};

class PidConfigRows {
public:
    explicit PidConfigRows(const PidConfiguration& configuration);

    // The filters as the controls hold them: the combos' texts ("All" at first) and the
    // supported-only switch (on at first). Changing them does not rebuild the rows.
    const wxString& GetFilter(PidConfigFilter filter) const;
    void SetFilter(PidConfigFilter filter, const wxString& text);
    bool IsSupportedOnly() const { return supportedOnly_; }
    void SetSupportedOnly(bool on) { supportedOnly_ = on; }

    // What each combo holds: "All", then every value rows brought in, never removed, sorted as
    // the tab's sorted combos sort them (without regard to case).
    std::vector<wxString> GetChoiceItems(PidConfigFilter filter) const;

    // False for an "Internal" row (any case), an unsupported one while the switch is on, and
    // one that a filter other than "All" does not name (without regard to case; the type
    // filter by the untranslated type name, so only known type numbers match it).
    bool MatchesFilters(const ObdiiPidInfo& info) const;

    struct RebuildResult {
        bool rowsChanged = false;
        // The values each combo gained, in the order they came (category, type, manufacturer).
        std::vector<wxString> added[3];
        bool ChoicesAdded() const {
            return !added[0].empty() || !added[1].empty() || !added[2].empty();
        }
    };
    // Drops the listed ids that no longer pass (or that nothing describes any more), appends
    // the table's rows that pass and are not listed, and re-sorts when the rows changed.
    RebuildResult RebuildList();

    // Sorts the rows ascending by the column's key (texts without regard to case, the priority
    // as a number) and remembers the column; other columns keep the order.
    void SortByColumn(int column);
    int GetSortColumn() const { return sortColumn_; }

    size_t GetRowCount() const { return ids_.size(); }
    // The unique id of a row; empty past the end.
    wxString GetRowId(long row) const;
    // The row of the id (exact), -1 when it is not listed.
    long FindRow(const wxString& uniqueId) const;

    // The cell's text, empty for every column when nothing describes the row's PID.
    wxString GetCellText(long row, int column) const;
    // The first column's state image; kPidImageNone for other columns and missing records.
    int GetCellImage(long row, int column) const;

    PidConfigCounts GetCounts() const;
    // The four status fields for the counts, and before the first count.
    static std::vector<wxString> StatusTexts(const PidConfigCounts& counts);
    static std::vector<wxString> InitialStatusTexts();

    // The search control's candidates: every table row in table order with allPids, else the
    // listed rows in display order; each with its display text and unique id.
    ParameterListing SearchCandidates(bool allPids) const;

    enum class FindOutcome {
        kInvalid,   // nothing describes the id: "Invaid PID!"
        kNotFound,  // no filter setting can list it (an "Internal" one): "Could not find PID!"
        kFound,
    };
    struct FindResult {
        FindOutcome outcome = FindOutcome::kInvalid;
        long row = -1;
        bool switchCleared = false;  // the supported-only switch was turned off
        bool filtersReset = false;   // the three combos were set to "All"
        RebuildResult rebuilt;       // what those rebuilds changed, together
    };
    // Makes the PID listed when a filter setting can: an unsupported one turns the switch
    // off, one still not listed sets the three filters to "All", each followed by a rebuild;
    // then the row whose id equals it without regard to case.
    FindResult FindPid(const wxString& uniqueId);

private:
    bool AddChoice(PidConfigFilter filter, const std::string& seenKey, const wxString& text,
                   RebuildResult& result);
    void RebuildIndex();

    const PidConfiguration& configuration_;
    wxString filters_[3];
    bool supportedOnly_ = true;
    std::vector<wxString> ids_;
    std::unordered_map<std::string, long> index_;  // UTF-8 id -> row
    std::unordered_set<std::string> seen_[3];      // types by their number as decimal text
    std::vector<wxString> items_[3];               // "All" first, then in the order added
    int sortColumn_ = kPidColumnId;
};

#endif

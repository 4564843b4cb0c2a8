// The table item of a classic dashboard without a display: its record (parameters, area and
// seven column records) with the table_info XML, the grid column of a column type, the column
// widths, labels and alignments, the seven texts of a parameter's row from the current log file
// and the PID configuration, and the rules of the table settings dialog's two lists.
#ifndef ORV_DASHBOARDS_CORE_DASH_TABLE_RULES_H
#define ORV_DASHBOARDS_CORE_DASH_TABLE_RULES_H

#include <array>
#include <cstdint>
#include <vector>

#include <wx/string.h>

#include "base/xml/xml_handles.h"
#include "dashboards/core/dashboard_records.h"

// Column types, in their stored codes.
enum : int32_t {
    kTableColumnPid = 0,
    kTableColumnName = 1,
    kTableColumnValue = 2,
    kTableColumnUnits = 3,
    kTableColumnMin = 4,
    kTableColumnAvg = 5,
    kTableColumnMax = 6,
};
constexpr int kTableColumnCount = 7;
// The widest column the settings dialog accepts, in percent or pixels.
constexpr int32_t kTableColumnWidthLimit = 500;

struct TableColumnInfo {
    int32_t show_column = 1;        // 1 shown, 0 hidden
    int32_t column_type = 0;        // kTableColumnPid ... kTableColumnMax
    int32_t column_width_type = 0;  // 0 percent of the table window's width, else pixels
    int32_t column_width = 0;
    int32_t column_alignment = 0;  // 0 left, 1 centred, else right
    bool operator==(const TableColumnInfo& other) const {
        return show_column == other.show_column && column_type == other.column_type &&
               column_width_type == other.column_width_type && column_width == other.column_width &&
               column_alignment == other.column_alignment;
    }
    bool operator!=(const TableColumnInfo& other) const { return !(*this == other); }
};

using TableColumns = std::array<TableColumnInfo, kTableColumnCount>;
using DashboardParameterArray = std::vector<DashboardParameter>;

// What a table item stores: its rows in display order, its pixel area in the box and its
// columns left to right.
struct DashTableRecord {
    DashboardParameterArray parameters;
    DashRect area{50, 50, 400, 400};
    TableColumns columns = DefaultColumns();

    // PID 15 %, Name 30 %, Value 10 % right, Units 15 %, Min, Avg and Max 10 % right; all shown.
    static TableColumns DefaultColumns();
};

// The grid column that shows the type: the number of shown records before the first shown
// record of that type; -1 when no shown record has it.
int TableColumnIndex(const TableColumns& columns, int32_t type);
// The number of grid columns: the shown records.
int TableShownColumnCount(const TableColumns& columns);
// A pixel width as it is; a percentage of the window width, truncated toward zero.
int TableColumnWidthPixels(const TableColumnInfo& column, int windowWidth);
// "PID", "Name", "Value", "Units", "Min", "Avg", "Max"; "Unknown" for any other code.
// Untranslated.
const char* TableColumnTypeLabel(int32_t type);

enum class TableCellAlignment { Left, Centre, Right };
TableCellAlignment TableColumnAlignment(int32_t code);

// table_info inside parent; true when there was one. The parameters are replaced by the
// pid_array's (none without one), the area read from its rect (zeros when missing), and record i
// takes the i-th column_list child's inner column_info, where there is one; the other records
// keep their values. Without table_info the record is unchanged.
bool ReadTableInfoXml(XmlElementHandle parent, DashTableRecord& table);
// Appends table_info with pid_array, area and the seven column_info wrappers.
void WriteTableInfoXml(XmlElementHandle parent, const DashTableRecord& table);

// The seven texts of a parameter's row, indexed by column type.
using TableRowTexts = std::array<wxString, kTableColumnCount>;
// The unique id, the configured PID's name and units in the PID's own unit system, and the
// current frame's value and the log's minimum, average and maximum formatted in that system;
// an absent value is empty, an absent statistic "-". A PID the configuration does not describe
// gets only its unique id and "-" three times.
TableRowTexts MakeTableRowTexts(const DashboardParameter& parameter);

// The settings dialog's list rules. A selection is an index or -1 for none; each edit answers
// the selection it leaves.
// "Parameter 0", "Parameter 1", ...: one entry per parameter.
std::vector<wxString> TableParameterListEntries(const DashTableRecord& table);
// The selection a refreshed list shows: -1 for an empty list, else none becomes 0 and one at or
// past the end the last.
int TableListSelection(int remembered, int count);
// What the parameter controls show for the selection (after TableListSelection).
struct TableParameterControls {
    bool enabled = false;  // Remove, Move Up, Move Down, the PID field, Select PID, the radios
    wxString pid;          // the PID field
    bool english = false;  // "English" checked, else "Metric"
};
TableParameterControls TableParameterControlsFor(const DashTableRecord& table, int selection);
// Appends the unique id in the English system and selects it.
int TableAddParameter(DashTableRecord& table, const wxString& uniqueId);
// Removes the selected parameter (nothing outside the list) and selects the one before it, or
// the first when the first went.
int TableRemoveParameter(DashTableRecord& table, int selection);
// Swap the selected parameter with its neighbour and follow it; nothing at the ends.
int TableMoveParameterUp(DashTableRecord& table, int selection);
int TableMoveParameterDown(DashTableRecord& table, int selection);
// Swap a whole column record with its neighbour and follow it; nothing at the ends.
int TableMoveColumnUp(DashTableRecord& table, int selection);
int TableMoveColumnDown(DashTableRecord& table, int selection);
// The width the dialog stores for a typed or spun value: 0 to kTableColumnWidthLimit.
int32_t TableClampColumnWidth(int value);

#endif

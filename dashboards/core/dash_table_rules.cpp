/*
 * Stores the dashboard table in XML and reads it back, turns a parameter into the texts of its
 * row, and edits the parameter and column lists. Row texts are indexed by column type while column
 * records are kept in display order, so TableColumnIndex has to translate a type into its grid
 * position. The list edits change the record in place and return the selection to use next;
 * TableListSelection then fits that selection to the list's current length.
 */
#include "dashboards/core/dash_table_rules.h"

#include <utility>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "app/core/obdii_worker.h"
#include "base/base_string.h"
#include "base/xml/xml_helper_api.h"
#include "engine/core/obdii_pid_info.h"
#include "engine/core/obdii_pid_value.h"
#include "session/core/pid_configuration.h"

namespace {

const char kTableInfoElement[] = "table_info";
const char kTableColumnElement[] = "column_info";

// The fields not set here keep the member defaults, so the column is shown and its width is a
// percentage.
TableColumnInfo TableDefaultColumn(int32_t type, int32_t width, int32_t alignment) {
    TableColumnInfo column;
    column.column_type = type;
    column.column_width = width;
    column.column_alignment = alignment;
    return column;
}

// Overwrites all five fields, so nothing of the column's earlier values remains. The flag is
// reduced to 0 or 1, which keeps the comparison of two records meaningful.
void ReadTableColumnXml(XmlElementHandle element, TableColumnInfo& column) {
    column.show_column = XmlGetChildBool(element, "show_column") != 0 ? 1 : 0;
    column.column_type = XmlGetChildInt32(element, "column_type");
    column.column_width_type = XmlGetChildInt32(element, "column_width_type");
    column.column_width = XmlGetChildInt32(element, "column_width");
    column.column_alignment = XmlGetChildInt32(element, "column_alignment");
}

// Creates its own column_info inside the parent it is given. WriteTableInfoXml passes a wrapper of
// the same name, so the stored form is column_info within column_info, the nesting that
// ReadTableInfoXml expects.
void WriteTableColumnXml(XmlElementHandle parent, const TableColumnInfo& column) {
    XmlElementHandle element = XmlCreateElement(kTableColumnElement);
    XmlSetChildBool(element, "show_column", column.show_column != 0);
    XmlSetChildInt32(element, "column_type", column.column_type);
    XmlSetChildInt32(element, "column_width_type", column.column_width_type);
    XmlSetChildInt32(element, "column_width", column.column_width);
    XmlSetChildInt32(element, "column_alignment", column.column_alignment);
    XmlLinkChildElement(parent, element);
}

using TableStatistic = bool (LogFile::*)(const BaseString&, ObdiiPidValue&) const;

// The value the getter finds, formatted; unchanged when it finds none.
void TableFormatLogValue(const LogFile& log, TableStatistic getter, const BaseString& id,
                         const ObdiiPidInfo& info, wxString& text) {
    ObdiiPidValue value;
    // Without a value the text keeps what the caller put there: "-" for the statistics, empty for
    // the current value. The PID's own unit system selects the English or metric form.
    if ((log.*getter)(id, value)) text = FormatPidNumber(value, info.UnitSystem == 1, &info);
}

// The sign is tested before the cast, because -1 as size_t would be a huge number.
bool TableSelectionInside(int selection, size_t count) {
    return selection >= 0 && static_cast<size_t>(selection) < count;
}

}  // namespace

// The widths add up to 100 percent (15 + 30 + 10 + 15 + 10 + 10 + 10), so the default columns fill
// the window's width.
TableColumns DashTableRecord::DefaultColumns() {
    return {
        TableDefaultColumn(kTableColumnPid, 15, 0),   TableDefaultColumn(kTableColumnName, 30, 0),
        TableDefaultColumn(kTableColumnValue, 10, 2), TableDefaultColumn(kTableColumnUnits, 15, 0),
        TableDefaultColumn(kTableColumnMin, 10, 2),   TableDefaultColumn(kTableColumnAvg, 10, 2),
        TableDefaultColumn(kTableColumnMax, 10, 2)};
}

// Hidden records take no grid position. With the default columns and Name hidden, Value is found
// at 1: PID counts as 0 and Name is skipped. If two shown records have the same type, the first
// one wins.
int TableColumnIndex(const TableColumns& columns, int32_t type) {
    int shown = 0;
    for (const TableColumnInfo& column : columns) {
        if (column.show_column == 0) continue;
        if (column.column_type == type) return shown;
        ++shown;
    }
    return -1;
}

int TableShownColumnCount(const TableColumns& columns) {
    int shown = 0;
    for (const TableColumnInfo& column : columns) shown += column.show_column != 0 ? 1 : 0;
    return shown;
}

// For example, 15 percent of a 650 pixel window is 97.5, so the column gets 97 pixels.
int TableColumnWidthPixels(const TableColumnInfo& column, int windowWidth) {
    if (column.column_width_type != 0) return column.column_width;
    return static_cast<int>(column.column_width * 0.01 * windowWidth);
}

// The returned pointer refers to a string literal; the caller must not free it.
const char* TableColumnTypeLabel(int32_t type) {
    static const char* const labels[kTableColumnCount] = {"PID", "Name", "Value", "Units",
                                                          "Min", "Avg",  "Max"};
    if (type < 0 || type >= kTableColumnCount) return "Unknown";
    return labels[type];
}

TableCellAlignment TableColumnAlignment(int32_t code) {
    if (code == 0) return TableCellAlignment::Left;
    if (code == 1) return TableCellAlignment::Centre;
    return TableCellAlignment::Right;
}

bool ReadTableInfoXml(XmlElementHandle parent, DashTableRecord& table) {
    XmlElementHandle info = XmlFindChildElement(parent, kTableInfoElement);
    if (info == nullptr) return false;
    // Cleared only once table_info is found, so a parent without it leaves the record as it was.
    table.parameters.clear();
    XmlElementHandle pids = XmlFindChildElement(info, "pid_array");
    // The children are taken in document order, which becomes the row order; their element names
    // are not checked.
    for (XmlElementHandle item = XmlGetFirstChildElement(pids); item != nullptr;
         item = XmlGetNextSiblingElement(pids, item)) {
        DashboardParameter parameter;
        ReadParameterXml(item, parameter);
        table.parameters.push_back(parameter);
    }
    ReadRectXml(XmlFindChildElement(info, "area"), table.area);
    XmlElementHandle list = XmlFindChildElement(info, "column_list");
    const uint32_t listed = list != nullptr ? XmlCountChildElements(list) : 0;
    // Records and list entries are paired by position. Entries past the seventh are ignored, and
    // an entry without an inner column_info leaves its own record alone without shifting the later
    // ones.
    for (uint32_t i = 0; i < kTableColumnCount && i < listed; ++i) {
        XmlElementHandle inner =
            XmlFindChildElement(XmlGetChildElement(list, i), kTableColumnElement);
        if (inner != nullptr) ReadTableColumnXml(inner, table.columns[i]);
    }
    return true;
}

// Builds the whole table_info first and links it to the parent last. The column wrappers are
// written in record order, since the reader pairs them by position.
void WriteTableInfoXml(XmlElementHandle parent, const DashTableRecord& table) {
    XmlElementHandle info = XmlCreateElement(kTableInfoElement);
    XmlElementHandle pids = XmlAddChildElement(info, "pid_array");
    for (const DashboardParameter& parameter : table.parameters) {
        WriteParameterXml(XmlAddChildElement(pids, "pid_array_item"), parameter);
    }
    WriteRectXml(AppendMemberXml(info, "area"), table.area);
    XmlElementHandle list = XmlAddChildElement(info, "column_list");
    for (const TableColumnInfo& column : table.columns) {
        WriteTableColumnXml(XmlAddChildElement(list, kTableColumnElement), column);
    }
    XmlLinkChildElement(parent, info);
}

TableRowTexts MakeTableRowTexts(const DashboardParameter& parameter) {
    TableRowTexts texts;
    texts[kTableColumnPid] = parameter.unique_id;
    // Set before any lookup, so both early returns below already leave a complete row.
    texts[kTableColumnMin] = texts[kTableColumnAvg] = texts[kTableColumnMax] = "-";
    const BaseString id(parameter.unique_id.utf8_str().data());
    const PidConfiguration* configuration = GetPidConfiguration();
    ObdiiPidInfo info;
    if (configuration == nullptr || !configuration->GetPidInfo(id, info)) return texts;
    // The PID's own unit system decides, not the one stored with the parameter.
    const bool english = info.UnitSystem == 1;
    texts[kTableColumnName] = wxString::FromUTF8(info.Name);
    texts[kTableColumnUnits] = wxString::FromUTF8(english ? info.EnglishUnits : info.MetricUnits);
    const LogFile* log = GetCurrentLogFile();
    // Without a log the row still has its name and units; the value stays empty and the statistics
    // stay "-".
    if (log == nullptr) return texts;
    // All four lookups share one helper and differ only in the LogFile member function passed to
    // it.
    TableFormatLogValue(*log, &LogFile::GetCurrentFramePidValue, id, info,
                        texts[kTableColumnValue]);
    TableFormatLogValue(*log, &LogFile::GetPidMinimum, id, info, texts[kTableColumnMin]);
    TableFormatLogValue(*log, &LogFile::GetPidAverage, id, info, texts[kTableColumnAvg]);
    TableFormatLogValue(*log, &LogFile::GetPidMaximum, id, info, texts[kTableColumnMax]);
    return texts;
}

// The number is the entry's position and has no tie to the PID, so moving a parameter leaves these
// texts the same; only adding or removing one changes them.
std::vector<wxString> TableParameterListEntries(const DashTableRecord& table) {
    std::vector<wxString> entries;
    for (size_t i = 0; i < table.parameters.size(); ++i) {
        entries.push_back(wxString::Format("Parameter %d", static_cast<int>(i)));
    }
    return entries;
}

int TableListSelection(int remembered, int count) {
    // The empty list must be tested first: otherwise a remembered -1 would become 0, an index that
    // does not exist.
    if (count <= 0) return -1;
    if (remembered < 0) return 0;
    return remembered >= count ? count - 1 : remembered;
}

TableParameterControls TableParameterControlsFor(const DashTableRecord& table, int selection) {
    TableParameterControls controls;
    // Outside the list the default controls are returned: disabled, with an empty PID and metric.
    if (!TableSelectionInside(selection, table.parameters.size())) return controls;
    const DashboardParameter& parameter = table.parameters[static_cast<size_t>(selection)];
    controls.enabled = true;
    controls.pid = parameter.unique_id;
    controls.english = parameter.unit_system == 1;
    return controls;
}

int TableAddParameter(DashTableRecord& table, const wxString& uniqueId) {
    DashboardParameter parameter;
    parameter.unique_id = uniqueId;
    parameter.unit_system = 1;
    table.parameters.push_back(parameter);
    // The new parameter is last, so its index is the size less one: 3 after adding to a list of
    // three.
    return static_cast<int>(table.parameters.size()) - 1;
}

// Removing index 2 of four selects 1. Removing index 0 returns 0, which is now the former second
// entry, or no entry at all if the list became empty; TableListSelection turns that case into -1.
int TableRemoveParameter(DashTableRecord& table, int selection) {
    if (!TableSelectionInside(selection, table.parameters.size())) return selection;
    table.parameters.erase(table.parameters.begin() + selection);
    return selection > 0 ? selection - 1 : 0;
}

// The range test comes first, so -1 is never used as an index.
int TableMoveParameterUp(DashTableRecord& table, int selection) {
    if (!TableSelectionInside(selection, table.parameters.size()) || selection == 0)
        return selection;
    std::swap(table.parameters[selection], table.parameters[selection - 1]);
    return selection - 1;
}

int TableMoveParameterDown(DashTableRecord& table, int selection) {
    // Testing selection + 1 rejects the last entry, which has no neighbour below. The separate
    // sign test is needed because a selection of -1 gives 0, which is inside any list that isn't
    // empty.
    if (!TableSelectionInside(selection + 1, table.parameters.size()) || selection < 0)
        return selection;
    std::swap(table.parameters[selection], table.parameters[selection + 1]);
    return selection + 1;
}

// The whole record moves, so visibility, width and alignment stay with the type. Hidden columns
// count as positions here: swapping with a hidden neighbour changes the record but not the order
// seen in the grid.
int TableMoveColumnUp(DashTableRecord& table, int selection) {
    if (!TableSelectionInside(selection, table.columns.size()) || selection == 0) return selection;
    std::swap(table.columns[selection], table.columns[selection - 1]);
    return selection - 1;
}

int TableMoveColumnDown(DashTableRecord& table, int selection) {
    // With seven columns the last selection that can move is 5; 6 is returned unchanged.
    if (!TableSelectionInside(selection + 1, table.columns.size()) || selection < 0)
        return selection;
    std::swap(table.columns[selection], table.columns[selection + 1]);
    return selection + 1;
}

// A negative value becomes 0 and 600 becomes 500; the limit is the same for percentages and
// pixels.
int32_t TableClampColumnWidth(int value) {
    if (value < 0) return 0;
    return value > kTableColumnWidthLimit ? kTableColumnWidthLimit : value;
}

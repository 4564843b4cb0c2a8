/*
 * Fits the columns of a list to their contents, then the list to its columns: the total from
 * FitListColumns is meant as columnsWidth for WidenListToColumns.
 */
#include "app/list_columns.h"

#include <algorithm>

#include <wx/listctrl.h>
#include <wx/settings.h>

int FitListColumns(wxListCtrl* list, const std::vector<int>& minimums) {
    int total = 0;
    for (int col = 0; col < list->GetColumnCount(); ++col) {
        int width = static_cast<size_t>(col) < minimums.size() ? minimums[col] : 0;
        // The toolkit measures the items, or the heading, in the list's font.
        for (int measure : {wxLIST_AUTOSIZE, wxLIST_AUTOSIZE_USEHEADER}) {
            list->SetColumnWidth(col, measure);
            // Minimum 80, items 120 and heading 95 give 120. The loop leaves the heading's width
            // set, so the result is set again below.
            width = std::max(width, list->GetColumnWidth(col));
        }
        list->SetColumnWidth(col, width);
        total += width;
    }
    return total;
}

void WidenListToColumns(wxListCtrl* list, int columnsWidth, int maximum) {
    const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, list);
    const int border = list->GetSize().x - list->GetClientSize().x;
    // GetMetric answers -1 where the metric is unknown, which counts as 0 here.
    const int wanted = std::min(maximum, columnsWidth + std::max(0, scrollBar) + border);
    const wxSize minimum = list->GetMinSize();
    if (wanted > minimum.x) list->SetMinSize(wxSize(wanted, minimum.y));
}

// Report lists whose columns show their texts whole: each column as wide as its heading and its
// widest item in the list's own font, as the toolkit measures them. GUI thread only.
#ifndef ORV_APP_LIST_COLUMNS_H
#define ORV_APP_LIST_COLUMNS_H

#include <vector>

class wxListCtrl;

// Sets every column of a report list to the width its heading and items need, never below the
// column's entry in `minimums` (a column without one has no minimum). Answers the columns'
// total width.
int FitListColumns(wxListCtrl* list, const std::vector<int>& minimums);

// Widens the list's minimum size so that all its columns show side by side without a
// horizontal scroll bar (room kept for a vertical one), at most `maximum` pixels wide.
void WidenListToColumns(wxListCtrl* list, int columnsWidth, int maximum);

#endif

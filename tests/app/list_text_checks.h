// Checks that a report list shows its texts whole: each column at least as wide as its heading
// and its items in the list's font, and, where asked, all columns inside the list's width.
#ifndef ORV_TESTS_APP_LIST_TEXT_CHECKS_H
#define ORV_TESTS_APP_LIST_TEXT_CHECKS_H

#include <gtest/gtest.h>

#include <wx/listctrl.h>

namespace listtest {

// The room the list keeps beside a text inside its column, at the least.
constexpr int kTextMargin = 4;

inline void ExpectColumnsShowTheirTexts(wxListCtrl* list, bool allColumnsInside) {
    int total = 0;
    for (int col = 0; col < list->GetColumnCount(); ++col) {
        wxListItem heading;
        heading.SetMask(wxLIST_MASK_TEXT);
        ASSERT_TRUE(list->GetColumn(col, heading));
        const int width = list->GetColumnWidth(col);
        EXPECT_LE(list->GetTextExtent(heading.GetText()).x + kTextMargin, width)
            << "heading " << heading.GetText().utf8_string();
        for (long row = 0; row < list->GetItemCount(); ++row) {
            const wxString text = list->GetItemText(row, col);
            EXPECT_LE(list->GetTextExtent(text).x + kTextMargin, width) << text.utf8_string();
        }
        total += width;
    }
    if (allColumnsInside) {
        EXPECT_LE(total, list->GetClientSize().x) << "no column behind a scroll";
    }
}

}  // namespace listtest

#endif

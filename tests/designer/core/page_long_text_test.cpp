// The long-text field's escapes: what the row shows for a stored text and what a typed or
// edited field is stored as.
#include "designer/core/page_long_text.h"

#include <gtest/gtest.h>

namespace {

TEST(PageLongText, StoredTextsShowEscapedAndComeBackUnchanged) {
    const struct {
        const char* stored;
        const char* field;
    } cases[] = {
        {"", ""},
        {"Speed", "Speed"},
        {"A\nB", "A\\nB"},
        {"Col\tumn", "Col\\tumn"},
        {"x\r\ny", "x\\r\\ny"},
        {"C:\\temp\\new", "C:\\\\temp\\\\new"},  // a path's pairs are not escapes
        {"\\n", "\\\\n"},
        {"end\\", "end\\\\"},
        {"\n\n", "\\n\\n"},
        {"%.1f km/h", "%.1f km/h"},
    };
    for (const auto& c : cases) {
        const wxString stored = wxString::FromUTF8(c.stored);
        EXPECT_EQ(wxString::FromUTF8(c.field), PageEscapeLongText(stored)) << c.field;
        EXPECT_EQ(stored, PageExpandLongText(PageEscapeLongText(stored))) << c.field;
    }
    const wxString accented = wxString::FromUTF8(u8"Dr\u00fcck\n\u00b0C");
    EXPECT_EQ(wxString::FromUTF8(u8"Dr\u00fcck\\n\u00b0C"), PageEscapeLongText(accented));
    EXPECT_EQ(accented, PageExpandLongText(PageEscapeLongText(accented)));
}

TEST(PageLongText, TypedEscapesAreExpandedOnce) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"A\\nB", "A\nB"},       {"A\\tB", "A\tB"},
        {"A\\\\nB", "A\\nB"},                               // an escaped backslash, then the letter
        {"A\\\\\\nB", "A\\\nB"}, {"C:\\data", "C:\\data"},  // no escape: the backslash stays
        {"end\\", "end\\"},      {"\\", "\\"},
        {"A\nB", "A\nB"},  // a line feed already in the field stays one
        {"\\n\\t\\r", "\n\t\r"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wxString::FromUTF8(c.stored), PageExpandLongText(wxString::FromUTF8(c.typed)))
            << c.typed;
    }
}

}  // namespace

// The choice lists of the property pages: for every enumerated field, the labels offered in
// their fixed order, the label each stored value shows as and the value each label reads back
// as. The stored values are not the positions in the list.
#ifndef ORV_DESIGNER_CORE_PAGE_CHOICES_H
#define ORV_DESIGNER_CORE_PAGE_CHOICES_H

#include <wx/arrstr.h>
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

// A stored value and the English label it goes with.
struct PageChoiceEntry {
    int32_t value;
    const char* label;
};

// The translation lookup of the labels; the program's is wxGetTranslation.
using PageTranslator = std::function<wxString(const char* english)>;
wxString PageTranslate(const char* english);

class PageChoiceTable {
public:
    // list: the labels offered, in order. shown: the label of each stored value, and
    // shownDefault that of every other value. read: the value of each label, tried in order,
    // and readDefault that of a text matching none. The list is translated here, once.
    PageChoiceTable(const std::vector<const char*>& list, std::vector<PageChoiceEntry> shown,
                    const char* shownDefault, std::vector<PageChoiceEntry> read,
                    int32_t readDefault, PageTranslator translate = PageTranslate);
    // The common case: the list's labels in the list's order each map to one value, both ways.
    PageChoiceTable(std::vector<PageChoiceEntry> entries, const char* shownDefault,
                    int32_t readDefault, PageTranslator translate = PageTranslate);

    // The offered labels as translated when the table was made.
    const wxArrayString& GetLabels() const { return labels_; }
    // The label the value shows as, translated now.
    wxString LabelOf(int32_t value) const;
    // The value of a label read from the page: the first read label that, translated now,
    // equals the text exactly (case-sensitive); readDefault for any other text.
    int32_t ValueOf(const wxString& label) const;

private:
    wxArrayString labels_;
    std::vector<PageChoiceEntry> shown_;
    const char* shownDefault_;
    std::vector<PageChoiceEntry> read_;
    int32_t readDefault_;
    PageTranslator translate_;
};

// The enumerations the pages edit.
enum class PageChoice {
    kPenCap,
    kPenStyle,
    kBrushStyle,
    kGradientStyle,
    kHatchStyle,  // the 53 hatch tiles' names; the value is the position
    kValueType,
    kUnitSystem,
    kHorzJustification,
    kVertJustification,
    kLayoutMethod,
    kNeedleType,
    kLinearType,
    kTickMarksType,
    kCircularDirection,
    kStraightDirection,
    kOperator,
    kLogicOperator,
};
constexpr int kPageChoiceCount = static_cast<int>(PageChoice::kLogicOperator) + 1;

// The run's table of the enumeration, made and translated at its first use.
const PageChoiceTable& GetPageChoiceTable(PageChoice which);

// The suggestions of the state-id fields, "Depressed" then "NotDepressed", untranslated.
wxArrayString PageStateIdSuggestions();

#endif

// The choice lists of the property pages: the order offered, the label each stored value shows
// as, the value each label reads back as, and when the labels are translated.
#include "designer/core/page_choices.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "graphics/hatch_pattern.h"

namespace {

// Compares the property pages' choice tables with expected lists and mappings in both directions:
// LabelOf turns a stored value into the label shown, and ValueOf turns a label back into a value.
// Most tables are described as data in one function and run through one loop; the hatch styles are
// checked against the hatch pattern names instead. Further tests chain the two calls, as a page
// does when it is built and then applied, to show that unknown values settle on a default. The
// last test makes its own table with a replaceable translator to separate what is translated once
// from what is translated on each call.
std::vector<std::string> PageChoiceList(const PageChoiceTable& table) {
    std::vector<std::string> labels;
    for (const wxString& label : table.GetLabels()) labels.push_back(label.ToStdString());
    return labels;
}

// One table's expectations. The list is in the order offered, which need not follow the stored
// numbers: the pen cap list starts with "Round", value 1, and ends with "Butt", value 0.
struct PageChoiceCase {
    PageChoice which;
    std::vector<std::string> list;
    std::vector<std::pair<int32_t, const char*>> shown;  // stored value -> label shown
    std::vector<std::pair<const char*, int32_t>> read;   // label or text read -> value stored
};

const std::vector<PageChoiceCase>& PageChoiceCases() {
    // Besides the regular pairs, the cases hold values outside the mapping and texts that match no
    // label. Matching is exact: "round" is not "Round" and reads as 0, and "Image" does not match
    // "Image Pattern" and reads as 2. Some tables also read labels they do not offer: "Top" in the
    // horizontal list gives 3, although value 3 is shown there as "Center". In the straight
    // direction table the two fallbacks differ: an unknown value shows "First Side", which is 1,
    // while an unknown text is stored as 3.
    static const std::vector<PageChoiceCase> cases = {
        {PageChoice::kPenCap,
         {"Round", "Square", "Butt"},
         {{0, "Butt"}, {1, "Round"}, {2, "Square"}, {7, "Butt"}, {-1, "Butt"}},
         {{"Butt", 0}, {"Round", 1}, {"Square", 2}, {"round", 0}, {"", 0}}},
        {PageChoice::kPenStyle,
         {"Solid", "Transparent"},
         {{1, "Solid"}, {2, "Transparent"}, {0, "Solid"}, {3, "Solid"}},
         {{"Solid", 1}, {"Transparent", 2}, {"transparent", 1}}},
        {PageChoice::kBrushStyle,
         {"Solid", "Transparent", "Gradient", "Hatch", "Image Pattern"},
         {{1, "Transparent"},
          {2, "Solid"},
          {3, "Gradient"},
          {4, "Hatch"},
          {5, "Image Pattern"},
          {0, "Solid"},
          {6, "Solid"}},
         {{"Solid", 2},
          {"Transparent", 1},
          {"Gradient", 3},
          {"Hatch", 4},
          {"Image Pattern", 5},
          {"transparent", 2},
          {"Image", 2}}},
        {PageChoice::kGradientStyle,
         {"Radial", "Linear"},
         {{1, "Radial"}, {2, "Linear"}, {0, "Radial"}, {3, "Radial"}},
         {{"Radial", 1}, {"Linear", 2}, {"linear", 1}}},
        {PageChoice::kValueType,
         {"Name (String)", "Unit (String)", "Value (String)", "Value (Number)",
          "Value Min (Number)", "Value Max (Number)", "Value Average (Number)"},
         {{1, "Name (String)"},
          {2, "Unit (String)"},
          {3, "Value (String)"},
          {4, "Value (Number)"},
          {5, "Value Min (Number)"},
          {6, "Value Max (Number)"},
          {7, "Value Average (Number)"},
          {0, "Name (String)"},
          {8, "Name (String)"}},
         {{"Value Average (Number)", 7}, {"Value (Number)", 4}, {"Value", 1}}},
        {PageChoice::kUnitSystem,
         {"Metric", "English"},
         {{1, "Metric"}, {2, "English"}, {0, "Metric"}, {3, "Metric"}},
         {{"Metric", 1}, {"English", 2}, {"english", 1}}},
        {PageChoice::kHorzJustification,
         {"Left", "Right", "Center"},
         {{1, "Left"}, {2, "Right"}, {5, "Center"}, {3, "Center"}, {4, "Center"}, {0, "Center"}},
         {{"Left", 1}, {"Right", 2}, {"Center", 5}, {"Top", 3}, {"Bottom", 4}, {"left", 5}}},
        {PageChoice::kVertJustification,
         {"Top", "Bottom", "Center"},
         {{3, "Top"}, {4, "Bottom"}, {5, "Center"}, {1, "Center"}, {2, "Center"}, {9, "Center"}},
         {{"Top", 3}, {"Bottom", 4}, {"Center", 5}, {"Left", 1}, {"Right", 2}, {"", 5}}},
        {PageChoice::kLayoutMethod,
         {"Character Size", "Rectangle Size"},
         {{0, "Character Size"}, {1, "Rectangle Size"}, {2, "Character Size"}},
         {{"Character Size", 0}, {"Rectangle Size", 1}, {"rectangle size", 0}}},
        {PageChoice::kNeedleType,
         {"Circular", "Linear"},
         {{0, "Circular"}, {1, "Linear"}, {5, "Circular"}, {-1, "Circular"}},
         {{"Circular", 0}, {"Linear", 1}, {"Offset", 0}}},
        {PageChoice::kLinearType,
         {"Offset", "Clip"},
         {{1, "Offset"}, {2, "Clip"}, {0, "Offset"}, {3, "Offset"}},
         {{"Offset", 1}, {"Clip", 2}, {"clip", 1}}},
        {PageChoice::kTickMarksType,
         {"Circular", "Straight"},
         {{1, "Circular"}, {2, "Straight"}, {0, "Circular"}, {3, "Circular"}},
         {{"Circular", 1}, {"Straight", 2}, {"Linear", 1}}},
        {PageChoice::kCircularDirection,
         {"Inside", "Outside"},
         {{3, "Inside"}, {4, "Outside"}, {1, "Inside"}, {2, "Inside"}, {0, "Inside"}},
         {{"Inside", 3}, {"Outside", 4}, {"First Side", 1}, {"Second Side", 2}, {"outside", 3}}},
        {PageChoice::kStraightDirection,
         {"First Side", "Second Side"},
         {{1, "First Side"}, {2, "Second Side"}, {4, "First Side"}, {3, "First Side"}},
         {{"First Side", 1},
          {"Second Side", 2},
          {"Inside", 3},
          {"Outside", 4},
          {"second side", 3}}},
        {PageChoice::kOperator,
         {"Equal", "Not Equal", "Greater Than", "Greater Than Or Equal", "Less Than",
          "Less Than Or Equal"},
         {{1, "Equal"},
          {2, "Not Equal"},
          {3, "Greater Than"},
          {4, "Greater Than Or Equal"},
          {5, "Less Than"},
          {6, "Less Than Or Equal"},
          {0, "Equal"},
          {7, "Equal"}},
         {{"Less Than Or Equal", 6}, {"Greater Than", 3}, {"Not equal", 1}}},
        {PageChoice::kLogicOperator,
         {"None", "And", "Or"},
         {{1, "None"}, {2, "And"}, {3, "Or"}, {0, "None"}, {4, "None"}},
         {{"None", 1}, {"And", 2}, {"Or", 3}, {"OR", 1}}},
    };
    // The cases are built on the first call and kept for the run, so returning a reference is
    // valid.
    return cases;
}

TEST(PageChoiceTables, ListsShownLabelsAndReadValuesFollowEachEnumeration) {
    for (const PageChoiceCase& c : PageChoiceCases()) {
        const PageChoiceTable& table = GetPageChoiceTable(c.which);
        // The enumeration is turned into its number only so that a failure message can name the
        // table.
        const int which = static_cast<int>(c.which);
        // Compares the order as well as the labels, since the position in the list is what the
        // user sees.
        EXPECT_EQ(c.list, PageChoiceList(table)) << which;
        for (const auto& shown : c.shown) {
            EXPECT_EQ(shown.second, table.LabelOf(shown.first).ToStdString())
                << which << " value " << shown.first;
        }
        for (const auto& read : c.read) {
            // Reads the text without regard to whether the list offers it, which is how the
            // unlisted labels get checked.
            EXPECT_EQ(read.second, table.ValueOf(read.first)) << which << " text " << read.first;
        }
    }
}

// Build shows LabelOf(stored) and apply stores ValueOf(what is shown): every value shows an
// entry of its list, and a value outside the mapping comes back as the default.
TEST(PageChoiceTables, EveryValueShowsAnOfferedLabelAndSettlesAfterOneApply) {
    // Each inner pair is a stored value and the value after one build and apply. For horizontal
    // justification 3 shows "Center", and "Center" reads as 5, so {3, 5}; a listed value such as 2
    // comes back as 2. The hatch styles end at 52, so 53 is already outside and becomes 5.
    const std::vector<std::pair<PageChoice, std::vector<std::pair<int32_t, int32_t>>>> settles = {
        {PageChoice::kPenCap, {{7, 0}, {2, 2}}},
        {PageChoice::kPenStyle, {{0, 1}, {2, 2}}},
        {PageChoice::kBrushStyle, {{9, 2}, {1, 1}}},
        {PageChoice::kHatchStyle, {{60, 5}, {-1, 5}, {53, 5}, {0, 0}, {52, 52}}},
        {PageChoice::kNeedleType, {{5, 0}, {1, 1}}},
        {PageChoice::kCircularDirection, {{1, 3}, {2, 3}, {4, 4}}},
        {PageChoice::kStraightDirection, {{4, 1}, {3, 1}, {2, 2}}},
        {PageChoice::kHorzJustification, {{3, 5}, {4, 5}, {2, 2}}},
        {PageChoice::kVertJustification, {{1, 5}, {2, 5}, {4, 4}}},
        {PageChoice::kLogicOperator, {{0, 1}, {3, 3}}},
    };
    for (const auto& kind : settles) {
        const PageChoiceTable& table = GetPageChoiceTable(kind.first);
        for (const auto& change : kind.second) {
            EXPECT_EQ(change.second, table.ValueOf(table.LabelOf(change.first)))
                << static_cast<int>(kind.first) << " value " << change.first;
        }
    }
    // Runs over every table by number, so the enumerators must be numbered from 0 without gaps and
    // the count must be kept in step with them.
    for (int which = 0; which < kPageChoiceCount; ++which) {
        const PageChoiceTable& table = GetPageChoiceTable(static_cast<PageChoice>(which));
        // The range goes beyond both ends of the longest table, the hatch styles with 0 to 52, so
        // each table also meets values it does not know.
        for (int32_t value = -3; value <= 60; ++value) {
            const wxString label = table.LabelOf(value);
            // The arguments ask for a case-sensitive search from the front. A label missing from
            // the list would leave the page with nothing to select.
            EXPECT_NE(wxNOT_FOUND, table.GetLabels().Index(label, true, false))
                << which << " value " << value << " shows " << label;
            // The label has to be stable even where the value is not: a horizontal 4 turns into 5,
            // but both show "Center".
            EXPECT_EQ(label, table.LabelOf(table.ValueOf(label))) << which << " value " << value;
        }
    }
}

TEST(PageChoiceTables, HatchStylesAreTheTilesNamesNumberedByPosition) {
    const PageChoiceTable& table = GetPageChoiceTable(PageChoice::kHatchStyle);
    // Asserted because the loop below indexes the labels by style number.
    ASSERT_EQ(static_cast<size_t>(kHatchStyleCount), table.GetLabels().size());
    ASSERT_EQ(53, kHatchStyleCount);
    for (int32_t style = 0; style < kHatchStyleCount; ++style) {
        EXPECT_EQ(GetHatchStyleInfo(style)->name, table.GetLabels()[style]) << style;
        // Reading a name back gives its position only if no two styles share a name, so this also
        // guards against duplicates.
        EXPECT_EQ(style, table.ValueOf(table.GetLabels()[style])) << style;
    }
    // Spot checks that fix the numbering itself, which the loop cannot do because it compares two
    // lists that could shift together. 60 and -1 lie outside and show the name of style 5.
    const std::vector<std::pair<int32_t, const char*>> named = {
        {0, "Horizontal"},     {4, "Cross"},           {5, "Diagonal Cross"},
        {6, "05 Percent"},     {36, "Zig Zag"},        {49, "Small CheckerBoard"},
        {52, "Solid Diamond"}, {60, "Diagonal Cross"}, {-1, "Diagonal Cross"},
    };
    for (const auto& n : named) EXPECT_EQ(n.second, table.LabelOf(n.first)) << n.first;
    // Differs from the name of style 49 only in the small "b", so it matches nothing and gives the
    // default 5.
    EXPECT_EQ(5, table.ValueOf("Small Checkerboard"));
}

TEST(PageChoiceTables, StateIdSuggestionsAreFixed) {
    const wxArrayString suggestions = PageStateIdSuggestions();
    // Stops the test before the two index accesses if the number of suggestions changes.
    ASSERT_EQ(2u, suggestions.size());
    EXPECT_EQ("Depressed", suggestions[0]);
    EXPECT_EQ("NotDepressed", suggestions[1]);
}

// The list is translated once, when the table is made; the label shown for a value and the
// labels a read text is compared with follow the translation of the moment.
TEST(PageChoiceTables, TheListKeepsItsFirstTranslationWhileLookUpsFollowTheCurrentOne) {
    const std::map<std::string, std::string> german = {
        {"Round", "Rund"}, {"Square", "Eckig"}, {"Butt", "Flach"}};
    const std::map<std::string, std::string> french = {
        {"Round", "Rond"}, {"Square", "Carré"}, {"Butt", "Plat"}};
    // The translator reaches the catalog through this pointer, so pointing it at another map
    // changes the language for a table that already exists.
    const std::map<std::string, std::string>* catalog = &german;
    int lookups = 0;
    // Captures by reference, so the pointer and the counter must outlive the table. An English
    // text missing from the catalog is returned untranslated.
    PageTranslator translate = [&catalog, &lookups](const char* english) {
        ++lookups;
        const auto found = catalog->find(english);
        return found == catalog->end() ? wxString(english) : wxString::FromUTF8(found->second);
    };
    // After the entries come the label shown for an unknown value, the value stored for an unknown
    // text, and the translator.
    const PageChoiceTable table({{1, "Round"}, {2, "Square"}, {0, "Butt"}}, "Butt", 0, translate);
    EXPECT_EQ((std::vector<std::string>{"Rund", "Eckig", "Flach"}), PageChoiceList(table));
    // One look-up per entry, made in the constructor; reading the list added none. The count has
    // to be checked before the calls below, which translate again.
    EXPECT_EQ(3, lookups);
    EXPECT_EQ(2, table.ValueOf("Eckig"));
    EXPECT_EQ("Rund", table.LabelOf(1));
    // Only translated labels are compared, so "Square" finds no match and gives the default 0
    // instead of 2.
    EXPECT_EQ(0, table.ValueOf("Square"));  // the English label is no longer offered

    catalog = &french;
    EXPECT_EQ((std::vector<std::string>{"Rund", "Eckig", "Flach"}), PageChoiceList(table));
    // Compared as wxString made from UTF-8, so the accented letter does not pass through a narrow
    // string.
    EXPECT_EQ(wxString::FromUTF8("Carré"), table.LabelOf(2));
    // No entry has the value 9, so the default label is shown, and it too is translated at the
    // time of the call.
    EXPECT_EQ("Plat", table.LabelOf(9));
    EXPECT_EQ(2, table.ValueOf(wxString::FromUTF8("Carré")));
    // "Eckig" is still in the stored list, but the comparison now uses the French labels, so it
    // reads as the default 0.
    EXPECT_EQ(0, table.ValueOf("Eckig"));
}

}  // namespace

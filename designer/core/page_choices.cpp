/*
 * Converts between the numbers that objects store and the labels that choice lists show. A table
 * holds the translated list, one mapping from value to label and one from label to value, each
 * with its own default, so an unknown value or label still gives an answer. The two mappings can
 * differ, which lets two lists share one way of reading labels back. GetPageChoiceTable turns a
 * choice into one of a set of template instances, and each of these builds its table on first use
 * and keeps it.
 */
#include "designer/core/page_choices.h"

#include <wx/translation.h>

#include <cairo.h>

#include <utility>
#include <vector>

#include "graphics/hatch_pattern.h"
#include "graphics/text_style.h"
#include "vector/core/vector_brush.h"
#include "vector/core/vector_choice.h"
#include "vector/core/vector_needle.h"
#include "vector/core/vector_pen.h"
#include "vector/core/vector_tick_marks.h"

namespace {

// Makes the order of the entries the order of the list. Only the pointers are collected, so the
// label texts must outlive the result.
std::vector<const char*> PageChoiceLabelsOf(const std::vector<PageChoiceEntry>& entries) {
    std::vector<const char*> labels;
    labels.reserve(entries.size());
    for (const PageChoiceEntry& entry : entries) labels.push_back(entry.label);
    return labels;
}

// The justification of both directions reads back through one mapping.
const std::vector<PageChoiceEntry>& PageJustificationRead() {
    // Five rows cover both lists, which have Center in common; Left and Right serve one list, Top
    // and Bottom the other.
    static const std::vector<PageChoiceEntry> entries = {
        {kJustifyLeft, wxTRANSLATE("Left")},     {kJustifyRight, wxTRANSLATE("Right")},
        {kJustifyTop, wxTRANSLATE("Top")},       {kJustifyBottom, wxTRANSLATE("Bottom")},
        {kJustifyCenter, wxTRANSLATE("Center")},
    };
    return entries;
}

// So does the direction of both tick-mark groups.
const std::vector<PageChoiceEntry>& PageDirectionRead() {
    static const std::vector<PageChoiceEntry> entries = {
        {ZandelTickMarks::kInside, wxTRANSLATE("Inside")},
        {ZandelTickMarks::kOutside, wxTRANSLATE("Outside")},
        {ZandelTickMarks::kFirstSide, wxTRANSLATE("First Side")},
        {ZandelTickMarks::kSecondSide, wxTRANSLATE("Second Side")},
    };
    return entries;
}

PageChoiceTable PageHatchTable() {
    std::vector<PageChoiceEntry> entries;
    // The loop number is both the index of the style's name and the stored value, so the list
    // position of a hatch style equals its value.
    for (int style = 0; style < kHatchStyleCount; ++style) {
        entries.push_back({style, GetHatchStyleInfo(style)->name});
    }
    // The default label comes from the same style information as the entry, so the fallback label
    // and the fallback value name one style.
    return PageChoiceTable(std::move(entries), GetHatchStyleInfo(kHatchDiagonalCross)->name,
                           kHatchDiagonalCross);
}

}  // namespace

// Text without a translation comes back as the English passed in, so names that the catalogue
// lacks still work.
wxString PageTranslate(const char* english) { return wxGetTranslation(english); }

PageChoiceTable::PageChoiceTable(const std::vector<const char*>& list,
                                 std::vector<PageChoiceEntry> shown, const char* shownDefault,
                                 std::vector<PageChoiceEntry> read, int32_t readDefault,
                                 PageTranslator translate)
    : shown_(std::move(shown)),
      shownDefault_(shownDefault),
      read_(std::move(read)),
      readDefault_(readDefault),
      translate_(std::move(translate)) {
    // The member is called rather than the parameter, which the initialiser list has already moved
    // from. The list is translated once, here, while LabelOf and ValueOf translate at each call.
    for (const char* label : list) labels_.Add(translate_(label));
}

// One set of entries serves as list, shown mapping and read mapping. It is copied and not moved,
// because the arguments are evaluated in no fixed order and a move could empty it before another
// argument reads it.
PageChoiceTable::PageChoiceTable(std::vector<PageChoiceEntry> entries, const char* shownDefault,
                                 int32_t readDefault, PageTranslator translate)
    : PageChoiceTable(PageChoiceLabelsOf(entries), entries, shownDefault, entries, readDefault,
                      std::move(translate)) {}

// On the horizontal justification table kJustifyCenter matches neither Left nor Right, so the
// default "Center" is returned; kJustifyTop gives "Center" as well.
wxString PageChoiceTable::LabelOf(int32_t value) const {
    for (const PageChoiceEntry& entry : shown_) {
        if (entry.value == value) return translate_(entry.label);
    }
    return translate_(shownDefault_);
}

// Compares translated texts, so the label must be in the language that the translator gives now.
// If two entries translate to the same text, the earlier one wins.
int32_t PageChoiceTable::ValueOf(const wxString& label) const {
    for (const PageChoiceEntry& entry : read_) {
        if (translate_(entry.label) == label) return entry.value;
    }
    return readDefault_;
}

namespace {

PageChoiceTable PageMakeChoiceTable(PageChoice which) {
    switch (which) {
        case PageChoice::kPenCap:
            // The list order is not the numeric order of cairo's constants, where Butt is 0, so a
            // list position must not be used as the value. The same care applies to the other
            // tables.
            return PageChoiceTable({{CAIRO_LINE_CAP_ROUND, wxTRANSLATE("Round")},
                                    {CAIRO_LINE_CAP_SQUARE, wxTRANSLATE("Square")},
                                    {CAIRO_LINE_CAP_BUTT, wxTRANSLATE("Butt")}},
                                   wxTRANSLATE("Butt"), CAIRO_LINE_CAP_BUTT);
        case PageChoice::kPenStyle:
            return PageChoiceTable({{kPenSolid, wxTRANSLATE("Solid")},
                                    {kPenTransparent, wxTRANSLATE("Transparent")}},
                                   wxTRANSLATE("Solid"), kPenSolid);
        case PageChoice::kBrushStyle:
            return PageChoiceTable({{kBrushSolid, wxTRANSLATE("Solid")},
                                    {kBrushTransparent, wxTRANSLATE("Transparent")},
                                    {kBrushGradient, wxTRANSLATE("Gradient")},
                                    {kBrushHatch, wxTRANSLATE("Hatch")},
                                    {kBrushImagePattern, wxTRANSLATE("Image Pattern")}},
                                   wxTRANSLATE("Solid"), kBrushSolid);
        case PageChoice::kGradientStyle:
            return PageChoiceTable({{kGradientRadial, wxTRANSLATE("Radial")},
                                    {kGradientLinear, wxTRANSLATE("Linear")}},
                                   wxTRANSLATE("Radial"), kGradientRadial);
        case PageChoice::kHatchStyle: return PageHatchTable();
        case PageChoice::kValueType:
            // These values count from 1, one more than the list position: "Value (Number)" stands
            // at position 3 and has the value 4.
            return PageChoiceTable({{1, wxTRANSLATE("Name (String)")},
                                    {2, wxTRANSLATE("Unit (String)")},
                                    {3, wxTRANSLATE("Value (String)")},
                                    {4, wxTRANSLATE("Value (Number)")},
                                    {5, wxTRANSLATE("Value Min (Number)")},
                                    {6, wxTRANSLATE("Value Max (Number)")},
                                    {7, wxTRANSLATE("Value Average (Number)")}},
                                   wxTRANSLATE("Name (String)"), 1);
        case PageChoice::kUnitSystem:
            return PageChoiceTable({{1, wxTRANSLATE("Metric")}, {2, wxTRANSLATE("English")}},
                                   wxTRANSLATE("Metric"), 1);
        case PageChoice::kHorzJustification:
            // The shown mapping leaves Center out because the default label covers it. Reading
            // needs Center in its mapping or through its default, and here both give
            // kJustifyCenter.
            return PageChoiceTable(
                {wxTRANSLATE("Left"), wxTRANSLATE("Right"), wxTRANSLATE("Center")},
                {{kJustifyLeft, wxTRANSLATE("Left")}, {kJustifyRight, wxTRANSLATE("Right")}},
                wxTRANSLATE("Center"), PageJustificationRead(), kJustifyCenter);
        case PageChoice::kVertJustification:
            return PageChoiceTable(
                {wxTRANSLATE("Top"), wxTRANSLATE("Bottom"), wxTRANSLATE("Center")},
                {{kJustifyTop, wxTRANSLATE("Top")}, {kJustifyBottom, wxTRANSLATE("Bottom")}},
                wxTRANSLATE("Center"), PageJustificationRead(), kJustifyCenter);
        case PageChoice::kLayoutMethod:
            return PageChoiceTable({{kLayoutCharacterSize, wxTRANSLATE("Character Size")},
                                    {kLayoutRectangleSize, wxTRANSLATE("Rectangle Size")}},
                                   wxTRANSLATE("Character Size"), kLayoutCharacterSize);
        case PageChoice::kNeedleType:
            return PageChoiceTable({{ZandelNeedle::kCircular, wxTRANSLATE("Circular")},
                                    {ZandelNeedle::kLinear, wxTRANSLATE("Linear")}},
                                   wxTRANSLATE("Circular"), ZandelNeedle::kCircular);
        case PageChoice::kLinearType:
            return PageChoiceTable({{ZandelNeedle::kOffset, wxTRANSLATE("Offset")},
                                    {ZandelNeedle::kClip, wxTRANSLATE("Clip")}},
                                   wxTRANSLATE("Offset"), ZandelNeedle::kOffset);
        case PageChoice::kTickMarksType:
            return PageChoiceTable({{ZandelTickMarks::kCircular, wxTRANSLATE("Circular")},
                                    {ZandelTickMarks::kStraight, wxTRANSLATE("Straight")}},
                                   wxTRANSLATE("Circular"), ZandelTickMarks::kCircular);
        case PageChoice::kCircularDirection:
            // Only kOutside has a label of its own; another value, such as kFirstSide, shows as
            // "Inside". Choosing "Inside" then reads back as kInside.
            return PageChoiceTable({wxTRANSLATE("Inside"), wxTRANSLATE("Outside")},
                                   {{ZandelTickMarks::kOutside, wxTRANSLATE("Outside")}},
                                   wxTRANSLATE("Inside"), PageDirectionRead(),
                                   ZandelTickMarks::kInside);
        case PageChoice::kStraightDirection:
            // A stored kInside shows as "First Side", and reading that label gives kFirstSide, so
            // the number can change on the way through the list. The read default kInside applies
            // only to a label outside the shared mapping.
            return PageChoiceTable({wxTRANSLATE("First Side"), wxTRANSLATE("Second Side")},
                                   {{ZandelTickMarks::kSecondSide, wxTRANSLATE("Second Side")}},
                                   wxTRANSLATE("First Side"), PageDirectionRead(),
                                   ZandelTickMarks::kInside);
        case PageChoice::kOperator:
            return PageChoiceTable(
                {{ZandelCondition::kEqual, wxTRANSLATE("Equal")},
                 {ZandelCondition::kNotEqual, wxTRANSLATE("Not Equal")},
                 {ZandelCondition::kGreaterThan, wxTRANSLATE("Greater Than")},
                 {ZandelCondition::kGreaterThanOrEqual, wxTRANSLATE("Greater Than Or Equal")},
                 {ZandelCondition::kLessThan, wxTRANSLATE("Less Than")},
                 {ZandelCondition::kLessThanOrEqual, wxTRANSLATE("Less Than Or Equal")}},
                wxTRANSLATE("Equal"), ZandelCondition::kEqual);
        // The last choice leaves the switch so that the function ends in a return. A number
        // outside the enumeration would get this table too.
        case PageChoice::kLogicOperator: break;
    }
    return PageChoiceTable({{ZandelCondition::kLogicNone, wxTRANSLATE("None")},
                            {ZandelCondition::kLogicAnd, wxTRANSLATE("And")},
                            {ZandelCondition::kLogicOr, wxTRANSLATE("Or")}},
                           wxTRANSLATE("None"), ZandelCondition::kLogicNone);
}

}  // namespace

namespace {

// Each table is made, and its list translated, at its own first use.
template <int kIndex>
const PageChoiceTable& PageTableAt() {
    // Each index is a separate function with its own static, so asking for one choice does not
    // build the others. The language standard runs the initialisation once, even when threads
    // arrive together.
    static const PageChoiceTable table = PageMakeChoiceTable(static_cast<PageChoice>(kIndex));
    return table;
}

template <int... kIndices>
const PageChoiceTable& PageTableOf(int index, std::integer_sequence<int, kIndices...>) {
    using Getter = const PageChoiceTable& (*)();
    // Expands to one function address per index, so a number known only at run time can pick a
    // template instance. The array holds addresses only and builds no table.
    static constexpr Getter kGetters[] = {&PageTableAt<kIndices>...};
    // The index is not checked, so it must lie between 0 and the number of getters less one.
    return kGetters[index]();
}

}  // namespace

const PageChoiceTable& GetPageChoiceTable(PageChoice which) {
    // The enumerators' numbers serve as slots, so they must run from 0 without gaps and
    // kPageChoiceCount must cover them. A new choice needs the count and a case in
    // PageMakeChoiceTable.
    return PageTableOf(static_cast<int>(which),
                       std::make_integer_sequence<int, kPageChoiceCount>());
}

// The ids are added without translation, so they are the same in each language. A fresh array is
// built per call, and the caller may change it freely.
wxArrayString PageStateIdSuggestions() {
    wxArrayString suggestions;
    suggestions.Add("Depressed");
    suggestions.Add("NotDepressed");
    return suggestions;
}

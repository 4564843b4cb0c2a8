// The pages of the kinds that turn live values into movement or choice: needle, tick marks,
// condition, state tracker and state item. None shows a pen or brush page.
#include <wx/intl.h>

#include "designer/pages/object_pages.h"
#include "designer/pages/page_rows.h"
#include "vector/core/vector_choice.h"
#include "vector/core/vector_needle.h"
#include "vector/core/vector_tick_marks.h"

namespace {

// One comparison of the condition, under its number.
void PageGaugesBuildComparison(wxPropertyGrid* grid, int32_t op, const BaseString& value,
                               bool caseSensitive, const char* number) {
    // The number ends each row name, so "2" gives "Condition_Operator2",
    // "Condition_ConditionValue2" and "Condition_CaseSensitive2". The condition's apply spells
    // these names out in full, so a stem changed here has to be changed there too. The labels
    // carry no number: both comparisons show the same three, and the category above tells them
    // apart.
    AppendChoiceRow(grid, wxTRANSLATE("Operator"), wxString("Condition_Operator") + number,
                    PageChoice::kOperator, op);
    // The value to compare with travels as text both ways, shown by a text row and read with
    // ReadPageText, so this page parses no number from it.
    AppendTextRow(grid, wxTRANSLATE("Condition Value"),
                  wxString("Condition_ConditionValue") + number, value);
    AppendBoolRow(grid, wxTRANSLATE("Case Sensitive"), wxString("Condition_CaseSensitive") + number,
                  caseSensitive);
}

}  // namespace

// Lays out the circular and the linear settings together without looking at the needle type. The
// page therefore has the same rows for either type, and the apply can read all of them without
// first asking which type was chosen.
void BuildPropertyPage(wxPropertyGrid* grid, ZandelNeedle& needle) {
    // The cast picks the base page's overload. Without it the call would match this very function
    // and recurse without end.
    BuildPropertyPage(grid, static_cast<ZandelObject&>(needle));
    AppendPageCategory(grid, wxTRANSLATE("Needle"));
    // Two rows of this page are labelled "Type", and both categories have a "Range Start" and a
    // "Range End". The row names, here "Needle_Type" against "Needle_LinearType", are what keeps
    // them apart when they are read back.
    AppendChoiceRow(grid, wxTRANSLATE("Type"), "Needle_Type", PageChoice::kNeedleType,
                    needle.GetNeedleType());
    AppendPageCategory(grid, wxTRANSLATE("Circular Needle"));
    AppendPointRow(grid, wxTRANSLATE("Center Point"), "Needle_CircularCenterPoint",
                   needle.GetCircularCenterPoint());
    AppendDoubleRow(grid, wxTRANSLATE("Sweep"), "Needle_CircularSweep", needle.GetCircularSweep());
    AppendDoubleRow(grid, wxTRANSLATE("Range Start"), "Needle_CircularRangeStart",
                    needle.GetCircularRangeStart());
    AppendDoubleRow(grid, wxTRANSLATE("Range End"), "Needle_CircularRangeEnd",
                    needle.GetCircularRangeEnd());
    AppendPageCategory(grid, wxTRANSLATE("Linear Needle"));
    AppendChoiceRow(grid, wxTRANSLATE("Type"), "Needle_LinearType", PageChoice::kLinearType,
                    needle.GetLinearType());
    AppendPointRow(grid, wxTRANSLATE("Start Point"), "Needle_LinearStartPoint",
                   needle.GetLinearStartPoint());
    AppendPointRow(grid, wxTRANSLATE("End Point"), "Needle_LinearEndPoint",
                   needle.GetLinearEndPoint());
    AppendDoubleRow(grid, wxTRANSLATE("Range Start"), "Needle_LinearRangeStart",
                    needle.GetLinearRangeStart());
    AppendDoubleRow(grid, wxTRANSLATE("Range End"), "Needle_LinearRangeEnd",
                    needle.GetLinearRangeEnd());
    AppendPointRow(grid, wxTRANSLATE("Clip Point"), "Needle_LinearClipPoint",
                   needle.GetLinearClipPoint());
    // The binding's rows come last, under names without an index, since a needle has a single
    // value. A condition, which has two, passes an index instead.
    BuildPropertyPage(grid, needle.GetValue());
}

// Writes the settings of both forms back, whatever type was chosen, so the values of the form not
// selected are kept in the needle too. Nothing compares old and new values here: the setters run
// even for rows the user left alone.
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelNeedle& needle) {
    ApplyPropertyPage(grid, static_cast<ZandelObject&>(needle));
    // The read has to name the same PageChoice as the row was built with, because the entry shown
    // in the grid and the number stored in the needle are matched through it.
    needle.SetNeedleType(ReadPageChoice(grid, "Needle_Type", PageChoice::kNeedleType));
    // A point goes through a helper that is given the setter as a member pointer, so name and
    // setter are paired in one place. Swapping two setters of the same signature would still
    // compile.
    ApplyPagePoint(grid, "Needle_CircularCenterPoint", needle,
                   &ZandelNeedle::SetCircularCenterPoint);
    needle.SetCircularSweep(ReadPageDouble(grid, "Needle_CircularSweep"));
    needle.SetCircularRangeStart(ReadPageDouble(grid, "Needle_CircularRangeStart"));
    needle.SetCircularRangeEnd(ReadPageDouble(grid, "Needle_CircularRangeEnd"));
    needle.SetLinearType(ReadPageChoice(grid, "Needle_LinearType", PageChoice::kLinearType));
    ApplyPagePoint(grid, "Needle_LinearStartPoint", needle, &ZandelNeedle::SetLinearStartPoint);
    ApplyPagePoint(grid, "Needle_LinearEndPoint", needle, &ZandelNeedle::SetLinearEndPoint);
    needle.SetLinearRangeStart(ReadPageDouble(grid, "Needle_LinearRangeStart"));
    needle.SetLinearRangeEnd(ReadPageDouble(grid, "Needle_LinearRangeEnd"));
    ApplyPagePoint(grid, "Needle_LinearClipPoint", needle, &ZandelNeedle::SetLinearClipPoint);
    // GetValue gives access to the needle's own binding, which is changed in place, so no setter
    // follows.
    ApplyPropertyPage(grid, needle.GetValue());
}

// As with the needle, the circular and the straight layout are both shown whatever the tick marks
// type is. The first category holds what the two share: the count, the skipped ticks and the
// labels' ranges and rotations.
void BuildPropertyPage(wxPropertyGrid* grid, ZandelTickMarks& ticks) {
    BuildPropertyPage(grid, static_cast<ZandelObject&>(ticks));
    AppendPageCategory(grid, wxTRANSLATE("Tick Marks"));
    AppendChoiceRow(grid, wxTRANSLATE("Type"), "TickMarks_Type", PageChoice::kTickMarksType,
                    ticks.GetTickMarksType());
    AppendIntRow(grid, wxTRANSLATE("Tick Count"), "TickMarks_TickCount", ticks.GetTickCount());
    AppendUint32ListRow(grid, wxTRANSLATE("Skip Tick List"), "TickMarks_SkipTickList",
                        ticks.GetSkipTickList());
    AppendBoolRow(grid, wxTRANSLATE("Show Tick Labels"), "TickMarks_ShowTickLabels",
                  ticks.GetShowTickLabels());
    AppendDoubleRow(grid, wxTRANSLATE("Label Start Range"), "TickMarks_LabelStartRange",
                    ticks.GetLabelStartRange());
    AppendDoubleRow(grid, wxTRANSLATE("Label End Range"), "TickMarks_LabelEndRange",
                    ticks.GetLabelEndRange());
    AppendDoubleRow(grid, wxTRANSLATE("Label Start Rotation"), "TickMarks_LabelStartRotation",
                    ticks.GetLabelStartRotation());
    AppendDoubleRow(grid, wxTRANSLATE("Label End Rotation"), "TickMarks_LabelEndRotation",
                    ticks.GetLabelEndRotation());
    AppendPageCategory(grid, wxTRANSLATE("Circular Ticks"));
    // "Direction", "Length" and "Label Position" appear again under the straight ticks. The
    // "TickMarks_Circular_" and "TickMarks_Straight_" prefixes keep the row names unique. The two
    // directions also use different choice lists, so the rows are not interchangeable.
    AppendChoiceRow(grid, wxTRANSLATE("Direction"), "TickMarks_Circular_Direction",
                    PageChoice::kCircularDirection, ticks.GetCircularDirection());
    AppendPointRow(grid, wxTRANSLATE("Center Point"), "TickMarks_Circular_CenterPoint",
                   ticks.GetCircularCenterPoint());
    // The row name spells the radius out while the accessors shorten it to Horz and Vert. The
    // apply must use the row's spelling, "TickMarks_Circular_HorizontalRadius".
    AppendDoubleRow(grid, wxTRANSLATE("Horizontal Radius"), "TickMarks_Circular_HorizontalRadius",
                    ticks.GetCircularHorzRadius());
    AppendDoubleRow(grid, wxTRANSLATE("Vertical Radius"), "TickMarks_Circular_VerticalRadius",
                    ticks.GetCircularVertRadius());
    AppendDoubleRow(grid, wxTRANSLATE("Angle"), "TickMarks_Circular_Angle",
                    ticks.GetCircularAngle());
    AppendDoubleRow(grid, wxTRANSLATE("Sweep"), "TickMarks_Circular_Sweep",
                    ticks.GetCircularSweep());
    AppendDoubleRow(grid, wxTRANSLATE("Length"), "TickMarks_Circular_Length",
                    ticks.GetCircularLength());
    AppendDoubleRow(grid, wxTRANSLATE("Label Position"), "TickMarks_Circular_LabelPosition",
                    ticks.GetCircularLabelPosition());
    AppendPageCategory(grid, wxTRANSLATE("Straight Ticks"));
    AppendChoiceRow(grid, wxTRANSLATE("Direction"), "TickMarks_Straight_Direction",
                    PageChoice::kStraightDirection, ticks.GetStraightDirection());
    AppendPointRow(grid, wxTRANSLATE("Start Point"), "TickMarks_Straight_StartPoint",
                   ticks.GetStraightStartPoint());
    AppendPointRow(grid, wxTRANSLATE("End Point"), "TickMarks_Straight_EndPoint",
                   ticks.GetStraightEndPoint());
    AppendDoubleRow(grid, wxTRANSLATE("Length"), "TickMarks_Straight_Length",
                    ticks.GetStraightLength());
    AppendDoubleRow(grid, wxTRANSLATE("Label Position"), "TickMarks_Straight_LabelPosition",
                    ticks.GetStraightLabelPosition());
}

// Reads back what the build above laid out, by the same names. A row renamed in one of the two
// functions must be renamed in the other, as nothing at compile time ties the strings together.
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelTickMarks& ticks) {
    ApplyPropertyPage(grid, static_cast<ZandelObject&>(ticks));
    ticks.SetTickMarksType(ReadPageChoice(grid, "TickMarks_Type", PageChoice::kTickMarksType));
    ticks.SetTickCount(static_cast<uint32_t>(ReadPageInt(grid, "TickMarks_TickCount")));
    IntArray skip;
    // The list is set only if the read returns true. Otherwise the local array is dropped and the
    // tick marks keep the list they had.
    if (ReadPageUint32List(grid, "TickMarks_SkipTickList", skip)) ticks.SetSkipTickList(skip);
    ticks.SetShowTickLabels(ReadPageBool(grid, "TickMarks_ShowTickLabels"));
    ticks.SetLabelStartRange(ReadPageDouble(grid, "TickMarks_LabelStartRange"));
    ticks.SetLabelEndRange(ReadPageDouble(grid, "TickMarks_LabelEndRange"));
    ticks.SetLabelStartRotation(ReadPageDouble(grid, "TickMarks_LabelStartRotation"));
    ticks.SetLabelEndRotation(ReadPageDouble(grid, "TickMarks_LabelEndRotation"));
    ticks.SetCircularDirection(
        ReadPageChoice(grid, "TickMarks_Circular_Direction", PageChoice::kCircularDirection));
    ApplyPagePoint(grid, "TickMarks_Circular_CenterPoint", ticks,
                   &ZandelTickMarks::SetCircularCenterPoint);
    ticks.SetCircularHorzRadius(ReadPageDouble(grid, "TickMarks_Circular_HorizontalRadius"));
    ticks.SetCircularVertRadius(ReadPageDouble(grid, "TickMarks_Circular_VerticalRadius"));
    ticks.SetCircularAngle(ReadPageDouble(grid, "TickMarks_Circular_Angle"));
    ticks.SetCircularSweep(ReadPageDouble(grid, "TickMarks_Circular_Sweep"));
    ticks.SetCircularLength(ReadPageDouble(grid, "TickMarks_Circular_Length"));
    ticks.SetCircularLabelPosition(ReadPageDouble(grid, "TickMarks_Circular_LabelPosition"));
    // Needs the straight list, not the circular one used above: both reads pass their result to a
    // direction setter, so a mix-up would not show at compile time.
    ticks.SetStraightDirection(
        ReadPageChoice(grid, "TickMarks_Straight_Direction", PageChoice::kStraightDirection));
    ApplyPagePoint(grid, "TickMarks_Straight_StartPoint", ticks,
                   &ZandelTickMarks::SetStraightStartPoint);
    ApplyPagePoint(grid, "TickMarks_Straight_EndPoint", ticks,
                   &ZandelTickMarks::SetStraightEndPoint);
    ticks.SetStraightLength(ReadPageDouble(grid, "TickMarks_Straight_Length"));
    ticks.SetStraightLabelPosition(ReadPageDouble(grid, "TickMarks_Straight_LabelPosition"));
}

// Shows two comparisons, the operator that joins them, and then the two live values they work on.
// The bindings follow both comparisons rather than standing beside their own, so the page reads as
// the whole test first and its sources after.
void BuildPropertyPage(wxPropertyGrid* grid, ZandelCondition& condition) {
    BuildPropertyPage(grid, static_cast<ZandelObject&>(condition));
    AppendPageCategory(grid, wxTRANSLATE("Condition 1"));
    PageGaugesBuildComparison(grid, condition.GetOperator1(), condition.GetConditionValue1(),
                              condition.GetCaseSensitive1(), "1");
    AppendPageCategory(grid, wxTRANSLATE("Condition 2"));
    // The joining operator sits at the head of the second category, before that comparison's own
    // rows. Its name is written out with the 2 because it does not pass through the helper, though
    // its accessors carry no number.
    AppendChoiceRow(grid, wxTRANSLATE("Logic Operator"), "Condition_LogicOperator2",
                    PageChoice::kLogicOperator, condition.GetLogicOperator());
    PageGaugesBuildComparison(grid, condition.GetOperator2(), condition.GetConditionValue2(),
                              condition.GetCaseSensitive2(), "2");
    // The index goes into the binding's category label and row names. Without it both bindings
    // would build rows of the same names, and a read by name could not tell the first value from
    // the second.
    BuildPropertyPage(grid, condition.GetValue1(), 1);
    BuildPropertyPage(grid, condition.GetValue2(), 2);
}

// The names here are the helper's stems with the number already joined, so "Condition_Operator"
// and "1" are read as "Condition_Operator1". The base page is applied first, as in the build.
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelCondition& condition) {
    ApplyPropertyPage(grid, static_cast<ZandelObject&>(condition));
    condition.SetOperator1(ReadPageChoice(grid, "Condition_Operator1", PageChoice::kOperator));
    condition.SetConditionValue1(ReadPageText(grid, "Condition_ConditionValue1"));
    condition.SetCaseSensitive1(ReadPageBool(grid, "Condition_CaseSensitive1"));
    condition.SetLogicOperator(
        ReadPageChoice(grid, "Condition_LogicOperator2", PageChoice::kLogicOperator));
    condition.SetOperator2(ReadPageChoice(grid, "Condition_Operator2", PageChoice::kOperator));
    condition.SetConditionValue2(ReadPageText(grid, "Condition_ConditionValue2"));
    condition.SetCaseSensitive2(ReadPageBool(grid, "Condition_CaseSensitive2"));
    // The indexes must be those of the build, 1 for the first value and 2 for the second, or the
    // rows would be looked up under names the page does not have.
    ApplyPropertyPage(grid, condition.GetValue1(), 1);
    ApplyPropertyPage(grid, condition.GetValue2(), 2);
}

void BuildPropertyPage(wxPropertyGrid* grid, ZandelStateTracker& tracker) {
    BuildPropertyPage(grid, static_cast<ZandelObject&>(tracker));
    AppendPageCategory(grid, wxTRANSLATE("State Tracker"));
    // Both states use the state id row, whose content is read back as text. The state id of a
    // state item is shown and read the same way.
    AppendStateIdRow(grid, wxTRANSLATE("Default State"), "StateTracker_DefaultState",
                     tracker.GetDefaultState());
    AppendStateIdRow(grid, wxTRANSLATE("Current State"), "StateTracker_CurrentState",
                     tracker.GetCurrentState());
}

// Applying the page sets the current state as well as the default, so the grid's text replaces the
// state the tracker had at that moment.
void ApplyPropertyPage(wxPropertyGrid* grid, ZandelStateTracker& tracker) {
    ApplyPropertyPage(grid, static_cast<ZandelObject&>(tracker));
    tracker.SetDefaultState(ReadPageText(grid, "StateTracker_DefaultState"));
    tracker.SetCurrentState(ReadPageText(grid, "StateTracker_CurrentState"));
}

void BuildPropertyPage(wxPropertyGrid* grid, ZandelStateItem& item) {
    // The container page already starts with the base page, so the base is not built here a second
    // time. The label is translated at once with _() because it is handed over as a wxString,
    // while the other categories pass literals marked by wxTRANSLATE.
    BuildContainerPage(grid, item, _("Container"));
    AppendPageCategory(grid, wxTRANSLATE("State Item"));
    AppendStateIdRow(grid, wxTRANSLATE("State Id"), "StateItem_StateId", item.GetStateId());
}

void ApplyPropertyPage(wxPropertyGrid* grid, ZandelStateItem& item) {
    // Applies the container's rows and, through them, the base page. No label is needed, since
    // rows are found by name and not by category. The cast again keeps the call from choosing this
    // function.
    ApplyPropertyPage(grid, static_cast<ZandelContainer&>(item));
    item.SetStateId(ReadPageText(grid, "StateItem_StateId"));
}

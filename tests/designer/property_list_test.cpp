// The list rows in a property grid: their row texts, typed text (no change for the held list,
// refusals through the grid's display of a failed validation), the path row's check of the
// lists it takes, and the buttons that open the list editors through the editor seam.
#include "designer/properties/list_properties.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/designer/core/property_text_fixture.h"
#include "tests/designer/property_grid_fixture.h"

namespace propertytest {
namespace {

using propertytext::ListOfPoints;
using propertytext::PathItem;
using propertytext::PathOf;

// Builds the text from the held list and not through the row, so a check with it does not depend
// on the row's precision or on the text the row displays.
std::string RowPointsText(const wxArrayPGPoint& list) {
    wxString text;
    BuildPointListText(text, list, -1, true);
    return Utf8(text);
}

// The same for a path: it shows which items the row really holds after its check of the list.
std::string RowPathText(const ZandelPathStructArray& list) {
    wxString text;
    BuildPathText(text, list, -1, true);
    return Utf8(text);
}

using ListRowTest = PropertyGridTest;

// Two texts of one value: the displayed one writes numbers as short as they go (0.1, 2), the full
// one with six decimals. The editor shows the short one.
TEST_F(ListRowTest, PointRowShowsItsListAndTheFullValue) {
    const wxArrayPGPoint list = ListOfPoints({{0.1, 2}, {30.5, 40}});
    auto* row = Add(new wxArrayPGPointProperty("Points", "Polygon_Points", &list));
    EXPECT_EQ("[0.1, 2]  [30.5, 40]", Utf8(row->GetValueAsString()));
    EXPECT_EQ("[0.1, 2]  [30.5, 40]", EditorText(row));
    EXPECT_EQ("[0.100000, 2.000000]  [30.500000, 40.000000]",
              Utf8(row->GetValueAsString(wxPG_FULL_VALUE)));
    EXPECT_EQ("wxArrayPGPoint", Utf8(row->GetValue().GetType()));
    // Without a list the row is empty.
    auto* empty = Add(new wxArrayPGPointProperty("Empty", "Empty"));
    EXPECT_EQ(0u, empty->GetValueRecord().Count());
    EXPECT_EQ("", Utf8(empty->GetValueAsString()));
}

// A precision of 1 rounds 1.26 to 1.3 but adds no trailing zero, so 2 stays "2".
TEST_F(ListRowTest, ThePrecisionAttributeSetsTheRowsDecimals) {
    const wxArrayPGPoint list = ListOfPoints({{1.26, 2}});
    auto* row = Add(new wxArrayPGPointProperty("Points", "Points", &list));
    grid_->SetPropertyAttribute(row, wxPG_FLOAT_PRECISION, 1L);
    EXPECT_EQ(1, row->GetPrecision());
    EXPECT_EQ("[1.3, 2]", Utf8(row->GetValueAsString()));
    // The full value keeps every number with six decimals.
    EXPECT_EQ("[1.260000, 2.000000]", Utf8(row->GetValueAsString(wxPG_FULL_VALUE)));
}

// Typed text is parsed first and then compared as numbers with the held list, so a different
// spelling of the same points reports no change.
TEST_F(ListRowTest, RetypingTheHeldPointsIsNoChange) {
    const wxArrayPGPoint list = ListOfPoints({{1, 2}, {3, 4}});
    auto* row = Add(new wxArrayPGPointProperty("Points", "Points", &list));
    // Commas, spaces and brackets merely separate numbers; doubled or unmatched ones are harmless.
    // All three texts read as 1, 2, 3, 4.
    for (const char* typed : {"[1.0, 2]   [3, 4.0]", "1 2 3 4", "[[1,,2]]  3 4]"}) {
        EXPECT_FALSE(TypeInto(row, typed)) << typed;
    }
    // Three numbers make one point and a half: the missing y of the second point becomes 0.
    EXPECT_TRUE(TypeInto(row, "[1, 2] [3"));
    EXPECT_EQ("[1, 2]  [3, 0]", RowPointsText(row->GetValueRecord()));
    EXPECT_EQ("[1, 2]  [3, 0]", Utf8(row->GetValueAsString()));
    // An empty text is no refusal: it is read as an empty list, which differs from the two points
    // held.
    EXPECT_TRUE(TypeInto(row, ""));
    EXPECT_EQ(0u, row->GetValueRecord().Count());
    // The three spellings above added nothing, so the count holds just the two real changes.
    EXPECT_EQ(2u, changed_.size());
}

TEST_F(ListRowTest, ARefusedTokenIsShownAndTheValueStays) {
    const wxArrayPGPoint points = ListOfPoints({{1, 2}});
    auto* pointRow = Add(new wxArrayPGPointProperty("Points", "Points", &points));
    auto* pathRow = Add(new ZandelPathStructArrayProperty("Path", "Path_Path"));
    auto* stopRow = Add(new ZandelColorStopArrayProperty("Stops", "Stops"));
    // One token per case is refused, and the message quotes it. 1e400 is beyond the range of a
    // double, "2x" has a rest after its number, and 1.5 stands where the stop's alpha needs a
    // whole number, hence the other wording.
    const struct {
        wxPGProperty* row;
        const char* typed;
        const char* message;
    } cases[] = {
        {pointRow, "[1, x]", "\"x\" is not a floating-point number."},
        {pointRow, "[1e400, 2]", "\"1e400\" is not a floating-point number."},
        {pathRow, "line_to(1, 2x)", "\"2x\" is not a floating-point number."},
        {stopRow, "[0, (255, 0, 0), 1.5]", "\"1.5\" is not a number."},
    };
    for (const auto& c : cases) {
        const std::string before = Utf8(c.row->GetValueAsString(wxPG_FULL_VALUE));
        EXPECT_FALSE(TypeInto(c.row, c.typed)) << c.typed;
        // Fatal, because back() on an empty vector is undefined.
        ASSERT_FALSE(grid_->errors.empty()) << c.typed;
        EXPECT_EQ(c.message, grid_->errors.back()) << c.typed;
        EXPECT_EQ(before, Utf8(c.row->GetValueAsString(wxPG_FULL_VALUE))) << c.typed;
    }
    // Four refusals give four messages: a failed validation is shown once, not repeated.
    EXPECT_EQ(4u, grid_->errors.size());
    EXPECT_EQ("[1, 2]", RowPointsText(pointRow->GetValueRecord()));
    EXPECT_TRUE(changed_.empty());
}

TEST_F(ListRowTest, PathRowReadsTypedPathsAndKeepsOnlyItemsThatDraw) {
    // Five items go in and three come out. Kind 9 is unknown and is dropped, as is the curve_to,
    // which has one point where it needs three. The line_to has a point too many and is cut to its
    // first.
    const ZandelPathStructArray found = PathOf({
        PathItem(kPathMoveTo, {{10, 20}}),
        PathItem(9, {{1, 1}}),
        PathItem(kPathCurveTo, {{5, 5}}),
        PathItem(kPathLineTo, {{30, 20}, {7, 7}}),
        PathItem(kPathClose, {}),
    });
    auto* row = Add(new ZandelPathStructArrayProperty("Path", "Path_Path", &found));
    EXPECT_EQ("move_to(10, 20);  line_to(30, 20);  close_path();",
              RowPathText(row->GetValueRecord()));
    EXPECT_EQ(3u, row->GetValueRecord().Count());
    EXPECT_EQ(1u, row->GetValueRecord().Item(1)->points.Count());
    // What the grid hands the page is the checked list too.
    const ZandelPathStructArray* value =
        wxVariantData_ZandelPathStructArray::ValueOf(grid_->GetPropertyValue("Path_Path"));
    // ValueOf gives a pointer, dereferenced on the next line, so a variant without a path list has
    // to end the test here.
    ASSERT_NE(nullptr, value);
    EXPECT_TRUE(PropertyValuesEqual(*value, row->GetValueRecord()));

    // Keywords are read in any case, and commas and semicolons may be left out; the result equals
    // the held path, so nothing changes.
    EXPECT_FALSE(TypeInto(row, "MOVE_TO(10.0 20) Line_To(30, 20);close_path()"));
    // An unfinished curve is completed, not refused. The missing numbers are not 0 as in a point
    // list: each repeats the one two places before, so 1, 2, 3 becomes 1, 2, 3, 2, 3, 2.
    EXPECT_TRUE(TypeInto(row, "move_to(10, 20) curve_to(1, 2, 3"));
    EXPECT_EQ("move_to(10, 20);  curve_to(1, 2, 3, 2, 3, 2);", Utf8(row->GetValueAsString()));
    EXPECT_TRUE(TypeInto(row, "line_to(10, 20)"));  // not the move_to it was
}

TEST_F(ListRowTest, ColorStopRowComparesOffsetsExactly) {
    ZandelColorStopArray stops;
    AppendColorStop(stops, 0.25, RgbaColor(255, 0, 0, 255));
    AppendColorStop(stops, 1, RgbaColor(0, 0, 255, 128));
    auto* row = Add(new ZandelColorStopArrayProperty("Stops", "Brush_GradientColorStops", &stops));
    EXPECT_EQ("[0.25, (255, 0, 0), 255]  [1, (0, 0, 255), 128]", Utf8(row->GetValueAsString()));
    EXPECT_FALSE(TypeInto(row, "[0.250, (255,0,0), 255][1,(0,0,255),128]"));
    // The typed offset is the next double above 0.25. It already counts as a change, so offsets
    // are compared without a tolerance.
    EXPECT_TRUE(TypeInto(row, "[0.25000000000000006, (255,0,0), 255][1,(0,0,255),128]"));
    // Colour parts outside 0 to 255 are not refused but keep their low byte: 256 becomes 0, -1
    // becomes 255, and 300 becomes 300 - 256 = 44.
    EXPECT_TRUE(TypeInto(row, "[0, (256, -1, 300), 255]"));
    EXPECT_EQ("[0, (0, 255, 44), 255]", Utf8(row->GetValueAsString()));
}

TEST_F(ListRowTest, NumberRowsNeverRefuseAndHaveNoButton) {
    PArrayFloat64 dashes;
    dashes.Add(1);
    dashes.Add(2);
    auto* doubles = Add(new PArrayFloat64Property("Dash Sizes", "Pen_DashSize", &dashes));
    auto* whole = Add(new PArrayUint32Property("Skip Tick List", "TickMarks_SkipTickList"));
    EXPECT_EQ("1,2", Utf8(doubles->GetValueAsString()));
    EXPECT_FALSE(TypeInto(doubles, "1.0,2"));
    // The next double above 1: these rows compare exactly too.
    EXPECT_TRUE(TypeInto(doubles, "1.0000000000000002,2"));
    // The empty field between the commas is skipped, "x" is read as 0 and 1e2 as 100, giving three
    // numbers from four fields.
    EXPECT_TRUE(TypeInto(doubles, "2.5,,x,1e2"));
    EXPECT_EQ("2.5,0,100", Utf8(doubles->GetValueAsString()));
    // Dropping the selection closes the editor, so EditorText reads a newly opened one and not the
    // text typed above.
    grid_->ClearSelection();
    EXPECT_EQ("2.5,0,100", EditorText(doubles));
    // The secondary editor control is the button; the row must be selected when this is asked, as
    // it is after EditorText and after TypeInto.
    EXPECT_EQ(nullptr, grid_->GetEditorControlSecondary());
    // Here commas and spaces both separate, and letters after a number are dropped: "7abc" gives
    // 7.
    EXPECT_TRUE(TypeInto(whole, "1, 2,3  4 7abc"));
    EXPECT_EQ("1,2,3,4,7", Utf8(whole->GetValueAsString()));
    EXPECT_EQ(nullptr, grid_->GetEditorControlSecondary());
    // The precision attribute does nothing to them.
    grid_->SetPropertyAttribute(doubles, wxPG_FLOAT_PRECISION, 1L);
    EXPECT_EQ("2.5,0,100", Utf8(doubles->GetValueAsString()));
    EXPECT_EQ("PArrayUint32", Utf8(whole->GetValue().GetType()));
    EXPECT_EQ("PArrayFloat64", Utf8(doubles->GetValue().GetType()));
}

// ---- the buttons ----

TEST_F(ListRowTest, ButtonOpensTheEditorOnTheRowsListWhereTheGridProposes) {
    const wxArrayPGPoint list = ListOfPoints({{1, 2}, {3, 4}});
    auto* row = Add(new wxArrayPGPointProperty("Points", "Points", &list));
    // With a Cancel scripted the row stays as it is, and the checks below look just at how the
    // editor was made and run.
    editors_.result = wxID_CANCEL;
    EXPECT_FALSE(PressButton(row));
    ASSERT_EQ(1u, editors_.runs.size());
    const EditorRun& run = *editors_.runs[0];
    EXPECT_EQ("points", run.kind);
    EXPECT_EQ(grid_, run.request.parent);
    EXPECT_EQ(10013, run.request.id);
    EXPECT_EQ("Point Editor", Utf8(run.request.caption));
    EXPECT_EQ(wxDefaultPosition, run.request.position);
    EXPECT_EQ(wxSize(400, 300), run.request.size);
    EXPECT_EQ(wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, run.request.style);
    // The proposed place depends on the size of the dialog, so the dialog is first made at the
    // default position and then moved to where the grid wants it.
    EXPECT_EQ(grid_->GetGoodEditorDialogPosition(row, run.size), run.movedTo);
    EXPECT_TRUE(run.ran);
    EXPECT_EQ("[1, 2]  [3, 4]", RowPointsText(editors_.pointsGiven));
}

// After the editor the flag decides, not a comparison: OK with the flag set counts as a change
// even for an equal list. Typed text behaves the other way round and is compared.
TEST_F(ListRowTest, OkWithTheFlagReplacesTheValueEvenWithAnEqualList) {
    const wxArrayPGPoint list = ListOfPoints({{1, 2}});
    auto* row = Add(new wxArrayPGPointProperty("Points", "Points", &list));
    EXPECT_TRUE(PressButton(row));  // hands back the list it was given
    EXPECT_EQ(1u, changed_.size());
    editors_.points = std::make_unique<wxArrayPGPoint>(ListOfPoints({{5, 6}, {7, 8}}));
    EXPECT_TRUE(PressButton(row));
    EXPECT_EQ("[5, 6]  [7, 8]", RowPointsText(row->GetValueRecord()));
    EXPECT_EQ("[5, 6]  [7, 8]", EditorText(row));
    // A scripted empty list differs from no scripted list: it is a result like any other and
    // empties the row, while a null pointer hands back the list the editor was given.
    editors_.points = std::make_unique<wxArrayPGPoint>();
    EXPECT_TRUE(PressButton(row));
    EXPECT_EQ(0u, row->GetValueRecord().Count());
}

// Both conditions are needed. The scripted list differs from the held one, so taking it over after
// a Cancel, or after OK without the flag, would show.
TEST_F(ListRowTest, CancelOrNoFlagChangesNothing) {
    const wxArrayPGPoint list = ListOfPoints({{1, 2}});
    auto* row = Add(new wxArrayPGPointProperty("Points", "Points", &list));
    editors_.points = std::make_unique<wxArrayPGPoint>(ListOfPoints({{5, 6}}));
    editors_.result = wxID_CANCEL;
    EXPECT_FALSE(PressButton(row));
    editors_.result = wxID_OK;
    editors_.modified = false;
    EXPECT_FALSE(PressButton(row));
    EXPECT_EQ(2u, editors_.runs.size());
    EXPECT_EQ("[1, 2]", RowPointsText(row->GetValueRecord()));
    EXPECT_TRUE(changed_.empty());
}

TEST_F(ListRowTest, TheEditorGetsTheUncommittedRowText) {
    auto* row = Add(new wxArrayPGPointProperty("Points", "Points"));
    editors_.result = wxID_CANCEL;
    // The row's value is still the empty list, so the point can reach the editor solely by way of
    // the text standing in the row's text field.
    TypeWithoutCommit(row, "[9, 8]");
    PressButton(row);
    EXPECT_EQ("[9, 8]", RowPointsText(editors_.pointsGiven));
}

TEST_F(ListRowTest, PathAndStopRowsOpenTheirOwnEditors) {
    auto* path = Add(new ZandelPathStructArrayProperty("Path", "Path_Path"));
    auto* stops = Add(new ZandelColorStopArrayProperty("Stops", "Stops"));
    // The line_to in the middle has no point; it is there to be dropped when the row takes the
    // list back.
    editors_.path = std::make_unique<ZandelPathStructArray>(
        PathOf({PathItem(kPathMoveTo, {{1, 2}}), PathItem(kPathLineTo, {}),
                PathItem(kPathLineTo, {{3, 4}})}));
    editors_.stops = std::make_unique<ZandelColorStopArray>();
    AppendColorStop(*editors_.stops, 0.5, RgbaColor(1, 2, 3, 4));
    EXPECT_TRUE(PressButton(path));
    EXPECT_TRUE(PressButton(stops));
    ASSERT_EQ(2u, editors_.runs.size());
    EXPECT_EQ("path", editors_.runs[0]->kind);
    EXPECT_EQ("Path Editor", Utf8(editors_.runs[0]->request.caption));
    EXPECT_EQ("stops", editors_.runs[1]->kind);
    EXPECT_EQ("Color Stop Editor", Utf8(editors_.runs[1]->request.caption));
    // The path the editor hands back goes through the same check.
    EXPECT_EQ("move_to(1, 2);  line_to(3, 4);", Utf8(path->GetValueAsString()));
    EXPECT_EQ("[0.5, (1, 2, 3), 4]", Utf8(stops->GetValueAsString()));
}

// Until the list editor dialogs are installed, a button ends as a Cancel would.
TEST_F(ListRowTest, WithoutInstalledEditorsAButtonChangesNothing) {
    // Takes the scripted editors away again, so a button press finds no factory to make a dialog
    // with.
    SetListEditorFactory(nullptr);
    const wxArrayPGPoint list = ListOfPoints({{1, 2}});
    auto* row = Add(new wxArrayPGPointProperty("Points", "Points", &list));
    auto* path = Add(new ZandelPathStructArrayProperty("Path", "Path"));
    auto* stops = Add(new ZandelColorStopArrayProperty("Stops", "Stops"));
    // The casts bring three row types to their common base, without which the braced list would
    // have no single element type.
    for (wxPGProperty* button : {static_cast<wxPGProperty*>(row), static_cast<wxPGProperty*>(path),
                                 static_cast<wxPGProperty*>(stops)}) {
        EXPECT_FALSE(PressButton(button)) << Utf8(button->GetName());
    }
    EXPECT_EQ("[1, 2]", RowPointsText(row->GetValueRecord()));
    EXPECT_TRUE(editors_.runs.empty());
}

}  // namespace
}  // namespace propertytest

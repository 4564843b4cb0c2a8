// The page of every object kind: its categories and rows in order, an apply without an edit
// that leaves the saved document as it was, every row wired to the field it shows, and a
// screenshot of each page.
#include <gtest/gtest.h>

#include <wx/propgrid/advprops.h>
#include <wx/propgrid/props.h>

#include <map>
#include <string>
#include <vector>

#include "designer/properties/property_variant.h"
#include "tests/designer/page_fixture.h"
#include "vector/core/vector_choice.h"
#include "vector/core/vector_document.h"

namespace pagetest {
namespace {

using PageKindsTest = PageTest;

// These strings must match what RowsByCategory builds, character for character: label, colon, then
// each name after one space. The pieces are joined by the compiler, so the space at the end of a
// piece is what separates two names.
const char* const kPenRows =
    "Pen: Pen_Width Pen_UniformWidth Pen_DashSize Pen_GapSizes Pen_Color Pen_Opacity Pen_Cap "
    "Pen_Style";
const char* const kBrushRows =
    "Brush: Brush_Color Brush_Opacity Brush_Style Brush_GradientStyle Brush_GradientPoint1 "
    "Brush_GradientPoint2 Brush_GradientRadius1 Brush_GradientRadius2 Brush_GradientColorStops "
    "Brush_HatchStyle Brush_HatchColor Brush_HatchOpacity Brush_HatchScale Brush_ImagePattern "
    "Brush_ImageOpacity Brush_ImageScale Brush_ImageRotation";
const char* const kObjectRows = "Object: Object_Visible Object_Id Object_Description";
// Has no category label, because the same rows stand under "Layer" for a layer and under
// "Container" for a container or a state item.
const char* const kContainerRows =
    "Container_OffsetX Container_OffsetY Container_RotationAngle Container_RotationPoint "
    "Container_ScaleX Container_ScaleY Container_EnableClipping";

// Fits kinds with exactly one category of their own, placed between the object rows and the pen
// and brush. The ellipse, for example, gets four lines. Kinds with more categories, such as the
// rounded rectangle and the text, are written out in full.
std::vector<std::string> ShapeRows(const std::string& own) {
    return {kObjectRows, own, kPenRows, kBrushRows};
}

// Every kind's categories with the names of their rows, in the grid's order.
const std::map<uint32_t, std::vector<std::string>>& ExpectedRows() {
    // Read with at(), which throws for a kind that is not in the map, so a kind added to EveryKind
    // fails the layout test until its rows are entered here.
    static const std::map<uint32_t, std::vector<std::string>> rows = {
        {kZandelDashboard,
         {kObjectRows,
          "Dashboard: Dashboard_OpenPassword Dashboard_EditPassword Dashboard_BackgroundColor "
          "Dashboard_MaintainAspectRatio Dashboard_AspectRatioX Dashboard_AspectRatioY"}},
        {kZandelLayer, {kObjectRows, std::string("Layer: ") + kContainerRows}},
        {kZandelContainer, {kObjectRows, std::string("Container: ") + kContainerRows}},
        {kZandelLine,
         ShapeRows("Line: Line_StartPoint Line_EndPoint Line_Width Line_DashList Line_GapList")},
        {kZandelEllipse, ShapeRows("Ellipse: Ellipse_CenterPoint Ellipse_HorizontalRadius "
                                   "Ellipse_VerticalRadius")},
        {kZandelRectangle, ShapeRows("Rectangle: Rectangle_CenterPoint Rectangle_Size")},
        {kZandelRoundRectangle,
         {kObjectRows, "Rectangle: Rectangle_CenterPoint Rectangle_Size",
          "Rounded Rectangle: RoundRectangle_Radius RoundRectangle_UniformRadius", kPenRows,
          kBrushRows}},
        {kZandelArc, ShapeRows("Arc: Arc_CenterPoint Arc_HorizontalRadius Arc_VerticalRadius "
                               "Arc_Angle Arc_Sweep Arc_Width")},
        {kZandelPolygon, ShapeRows("Polygon: Polygon_Points")},
        {kZandelCurve, ShapeRows("Curve: Curve_StartPoint Curve_FirstControlPoint "
                                 "Curve_SecondControlPoint Curve_EndPoint")},
        {kZandelWedge, ShapeRows("Wedge: Wedge_CenterPoint Wedge_HorizontalRadius "
                                 "Wedge_VerticalRadius Wedge_Angle Wedge_Sweep")},
        {kZandelPath, ShapeRows("Path: Path_Path")},
        {kZandelPicture,
         {kObjectRows,
          "Picture: Picture_CenterPoint Picture_Size Picture_Picture Picture_Opacity"}},
        {kZandelTickMarks,
         {kObjectRows,
          "Tick Marks: TickMarks_Type TickMarks_TickCount TickMarks_SkipTickList "
          "TickMarks_ShowTickLabels TickMarks_LabelStartRange TickMarks_LabelEndRange "
          "TickMarks_LabelStartRotation TickMarks_LabelEndRotation",
          "Circular Ticks: TickMarks_Circular_Direction TickMarks_Circular_CenterPoint "
          "TickMarks_Circular_HorizontalRadius TickMarks_Circular_VerticalRadius "
          "TickMarks_Circular_Angle TickMarks_Circular_Sweep TickMarks_Circular_Length "
          "TickMarks_Circular_LabelPosition",
          "Straight Ticks: TickMarks_Straight_Direction TickMarks_Straight_StartPoint "
          "TickMarks_Straight_EndPoint TickMarks_Straight_Length "
          "TickMarks_Straight_LabelPosition"}},
        {kZandelText,
         {kObjectRows,
          "Text: Text_Position Text_HorzJustification Text_VertJustification Text_FormatString "
          "Text_RotationAngle Text_UseObdiiValue",
          "OBD-II Value: Obdii_Pid Obdii_ValueType Obdii_UnitSystem",
          "Font: Font_FaceName Font_Bold Font_Italic Font_Height Font_Width Font_LayoutMethod",
          kPenRows, kBrushRows}},
        {kZandelNeedle,
         {kObjectRows, "Needle: Needle_Type",
          "Circular Needle: Needle_CircularCenterPoint Needle_CircularSweep "
          "Needle_CircularRangeStart Needle_CircularRangeEnd",
          "Linear Needle: Needle_LinearType Needle_LinearStartPoint Needle_LinearEndPoint "
          "Needle_LinearRangeStart Needle_LinearRangeEnd Needle_LinearClipPoint",
          "OBD-II Value: Obdii_Pid Obdii_ValueType Obdii_UnitSystem"}},
        {kZandelCondition,
         {kObjectRows,
          "Condition 1: Condition_Operator1 Condition_ConditionValue1 Condition_CaseSensitive1",
          "Condition 2: Condition_LogicOperator2 Condition_Operator2 Condition_ConditionValue2 "
          "Condition_CaseSensitive2",
          "OBD-II Value 1: Obdii_Pid1 Obdii_ValueType1 Obdii_UnitSystem1",
          "OBD-II Value 2: Obdii_Pid2 Obdii_ValueType2 Obdii_UnitSystem2"}},
        {kZandelStateTracker,
         {kObjectRows, "State Tracker: StateTracker_DefaultState StateTracker_CurrentState"}},
        {kZandelStateItem,
         {kObjectRows, std::string("Container: ") + kContainerRows,
          "State Item: StateItem_StateId"}},
    };
    return rows;
}

TEST_F(PageKindsTest, EveryKindLaysOutItsCategoriesAndRowsInOrder) {
    // Guards the loop below, which could not notice a kind dropped from the list.
    ASSERT_EQ(19u, EveryKind().size());
    for (uint32_t kind : EveryKind()) {
        std::unique_ptr<ZandelObject> object = MakeChangedObject(kind);
        ASSERT_NE(nullptr, object) << kind;
        Build(object.get());
        // Compares whole lists, so a missing, extra, renamed or moved row fails, as does a
        // category out of place.
        EXPECT_EQ(ExpectedRows().at(kind), RowsByCategory()) << kind;
    }
}

TEST_F(PageKindsTest, AnApplyWithoutAnEditLeavesTheSavedDocumentUnchanged) {
    for (uint32_t kind : EveryKind()) {
        // The changed object reveals fields that an apply resets or loses; the untouched one
        // reveals fields that an apply fills in where the default should stay.
        for (const bool changed : {true, false}) {
            std::unique_ptr<ZandelObject> object =
                changed ? MakeChangedObject(kind)
                        : std::unique_ptr<ZandelObject>(ZandelCreateObject(kind));
            // Taken before Build, so a change made to the object while its page is built would
            // show up as well.
            const std::string before = Document(object.get());
            Build(object.get());
            Apply(object.get());
            EXPECT_EQ("", FirstDifference(before, Document(object.get())))
                << kind << (changed ? " changed" : "");
            // The page stays as it was, and applying it again changes nothing either.
            Apply(object.get());
            EXPECT_EQ("", FirstDifference(before, Document(object.get())))
                << kind << (changed ? " changed" : "");
        }
    }
}

// Gives the row a value of its kind other than the one it holds; false for a row of a kind
// this does not know.
bool ChangeRow(wxPGProperty* row) {
    // The order of the branches matters, because one row can fit several: the editable choice and
    // the colour row are both choice rows, and must be caught before the general choice branch.
    // The types without a plain variant name come later, where a null from ValueOf passes the row
    // on to the next test.
    const wxVariant value = row->GetValue();
    const wxString type = value.GetType();
    // An editable choice row accepts free text, so it is handled as a string and need not hold one
    // of its entries.
    if (dynamic_cast<wxEditEnumProperty*>(row) != nullptr || type == "string") {
        row->SetValue(wxVariant(value.GetString() + "x"));
    } else if (type == "wxColour") {  // a colour row is a choice row too
        wxColour colour;
        // The same operator reads or stores, depending on which side the variant is: here the
        // colour is taken out, below the new one is put in.
        colour << value;
        wxVariant changed;
        // Mirroring red always gives another value, since 255 is odd and no whole number equals
        // 255 minus itself. The pen's 11 becomes 244.
        changed << wxColour(255 - colour.Red(), colour.Green(), colour.Blue());
        row->SetValue(changed);
    } else if (dynamic_cast<wxEnumProperty*>(row) != nullptr) {
        const int count = static_cast<int>(row->GetChoices().GetCount());
        // Moves to the next entry and wraps from the last to the first: with three entries,
        // selection 2 becomes 0. The list needs at least two entries for this to be a change.
        row->SetChoiceSelection((row->GetChoiceSelection() + 1) % count);
    } else if (type == "bool") {
        row->SetValue(wxVariant(!value.GetBool()));
    } else if (type == "long") {
        row->SetValue(wxVariant(value.GetLong() + 1));
    } else if (type == "double") {
        // 1.25 is exact in binary, so adding it to values like 0.75 gives a clean 2.0 whose text
        // does not depend on rounding.
        row->SetValue(wxVariant(value.GetDouble() + 1.25));
    } else if (const PGPoint* point = wxVariantData_PGPoint::ValueOf(value)) {
        // Changing one coordinate is enough to alter the row; the other must come through as it
        // was.
        row->SetValue(wxVariantData_PGPoint::MakeVariant({point->x + 1.0, point->y}));
    } else if (const PGSize* size = wxVariantData_PGSize::ValueOf(value)) {
        row->SetValue(wxVariantData_PGSize::MakeVariant({size->width + 1.0, size->height}));
    } else if (const wxArrayPGPoint* points = wxVariantData_wxArrayPGPoint::ValueOf(value)) {
        // ValueOf points at constant data held by the variant, so the list is copied, extended and
        // put back as a new variant. The list branches below work the same way.
        wxArrayPGPoint list(*points);
        AppendPointToList(list, {66.0, 77.0});
        row->SetValue(wxVariantData_wxArrayPGPoint::MakeVariant(list));
    } else if (const ZandelPathStructArray* path =
                   wxVariantData_ZandelPathStructArray::ValueOf(value)) {
        ZandelPathStructArray list(*path);
        ZandelPathStruct item;
        item.type = kPathLineTo;
        // A line item carries a single point, as in the fixture's own path.
        AppendPointToList(item.points, {55.0, 44.0});
        AppendPathItem(list, item);
        row->SetValue(wxVariantData_ZandelPathStructArray::MakeVariant(list));
    } else if (const ZandelColorStopArray* stops =
                   wxVariantData_ZandelColorStopArray::ValueOf(value)) {
        ZandelColorStopArray list(*stops);
        AppendColorStop(list, 70.0, RgbaColor(9, 8, 7, 6));
        row->SetValue(wxVariantData_ZandelColorStopArray::MakeVariant(list));
    } else if (const PArrayUint32* numbers = wxVariantData_PArrayUint32::ValueOf(value)) {
        PArrayUint32 list(*numbers);
        list.Add(42);
        row->SetValue(wxVariantData_PArrayUint32::MakeVariant(list));
    } else if (const PArrayFloat64* numbers = wxVariantData_PArrayFloat64::ValueOf(value)) {
        PArrayFloat64 list(*numbers);
        list.Add(4.5);
        row->SetValue(wxVariantData_PArrayFloat64::MakeVariant(list));
    } else if (type == "wxImage") {
        wxVariant changed;
        // At 5 by 4 this picture differs in size from the fixture's 3 by 2 and 4 by 3, so the
        // change does not rest on the pixels alone.
        changed << MakeTestPicture(5, 4, 9);
        row->SetValue(changed);
    } else {
        // The caller asserts on this result, so a row with a new value type stops the test until a
        // branch is added for it.
        return false;
    }
    return true;
}

// What a row shows: its full text, or the pixels of its picture.
std::string Shown(wxPGProperty* row) {
    // Pictures are compared by content, because a row's text need not tell one picture from
    // another.
    if (row->GetValue().GetType() != "wxImage") {
        return Utf8(row->GetValueAsString(wxPG_FULL_VALUE));
    }
    wxImage image;
    image << row->GetValue();
    if (!image.IsOk()) return "no picture";
    // wxImage keeps colour and alpha in separate planes, three bytes and one byte per pixel. A 5
    // by 4 picture therefore gives "5x4" followed by 60 and 20 bytes. The picture must have an
    // alpha plane, as those from MakeTestPicture do.
    const size_t count = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    return std::to_string(image.GetWidth()) + "x" + std::to_string(image.GetHeight()) +
           std::string(reinterpret_cast<const char*>(image.GetData()), count * 3) +
           std::string(reinterpret_cast<const char*>(image.GetAlpha()), count);
}

// Checks both directions for one row at a time: the edit has to reach the object on apply, and a
// page built anew from that object has to show the same value.
TEST_F(PageKindsTest, EveryRowEditReachesTheSavedFieldAndShowsOnTheNextPage) {
    for (uint32_t kind : EveryKind()) {
        std::unique_ptr<ZandelObject> object = MakeChangedObject(kind);
        Build(object.get());
        // The names are collected first because each Build in the loop below fills the grid
        // afresh, which would upset an iterator and leave row pointers stale.
        std::vector<std::string> names;
        for (auto it = grid_->GetIterator(wxPG_ITERATE_CATEGORIES); !it.AtEnd(); ++it) {
            for (unsigned i = 0; i < (*it)->GetChildCount(); ++i) {
                names.push_back(Utf8((*it)->Item(i)->GetName()));
            }
        }
        for (const std::string& name : names) {
            // A fresh object for each row keeps the edits apart, so a changed document can only
            // come from the row under test.
            object = MakeChangedObject(kind);
            const std::string before = Document(object.get());
            Build(object.get());
            wxPGProperty* row = Row(name);
            ASSERT_TRUE(ChangeRow(row)) << name;
            // Recorded now, since the row pointer must not be used after the next Build.
            const std::string edited = Shown(row);
            Apply(object.get());
            const std::string after = Document(object.get());
            // Rebuilding drops the edited value from the grid, so what is shown afterwards comes
            // from the object itself.
            Build(object.get());
            if (name == "StateTracker_CurrentState") {
                // The tracker keeps it, the file does not.
                EXPECT_EQ("", FirstDifference(before, after)) << name;
                // Shows that the edit did reach the object: the fixture's "Somewhere" plus the x
                // that ChangeRow appends to strings.
                EXPECT_STREQ(
                    "Somewherex",
                    static_cast<ZandelStateTracker*>(object.get())->GetCurrentState().c_str());
            } else {
                // A plain truth check prints just the row name on failure, where EXPECT_NE would
                // print the whole document twice.
                EXPECT_TRUE(before != after) << name;
            }
            // A password comes back in its stored form, which the next test covers.
            if (name.find("Password") == std::string::npos) {
                EXPECT_EQ(edited, Shown(Row(name))) << name;
            }
        }
    }
}

// The pictures are not compared with anything; the test fails only if an object, a page or a file
// cannot be made.
TEST_F(PageKindsTest, ScreenshotOfThePageOfEachKind) {
    frame_->SetSize(wxSize(420, 900));
    // The grid is fitted to the smaller frame by hand, so its size is right before the first
    // picture is taken.
    grid_->SetSize(frame_->GetClientSize());
    for (uint32_t kind : EveryKind()) {
        std::unique_ptr<ZandelObject> object = MakeChangedObject(kind);
        Build(object.get());
        // Opens composite rows and categories, so that their parts are in the picture too.
        grid_->ExpandAll();
        // The type id keeps the file names apart, and the type name makes them readable once its
        // spaces are replaced by underscores.
        std::string name = "page_" + std::to_string(kind) + "_" + Utf8(object->GetTypeName());
        for (char& c : name) {
            if (c == ' ') c = '_';
        }
        EXPECT_TRUE(
            SaveWindowScreenshotAs(frame_, std::string(ORV_TEST_BINARY_DIR) + "/" + name + ".png"))
            << name;
    }
}

}  // namespace
}  // namespace pagetest

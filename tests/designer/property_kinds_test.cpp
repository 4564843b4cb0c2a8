// Every custom row kind of the designer in one grid: each has its class information (so it is
// also made by name, with the default value), its value type and its row editor; and the grid
// holding all of them is saved as a screenshot.
#include <gtest/gtest.h>

#include <wx/propgrid/editors.h>

#include <string>

#include "designer/properties/geometry_properties.h"
#include "designer/properties/image_property.h"
#include "designer/properties/list_properties.h"
#include "tests/designer/property_grid_fixture.h"

namespace propertytest {
namespace {

using PropertyKindsTest = PropertyGridTest;

// The table pairs base class and editor: rows derived from wxEditorDialogProperty have a text
// field with a button, those derived directly from wxPGProperty just the text field. A new row
// kind needs a line here and class information under exactly its class name.
TEST_F(PropertyKindsTest, EveryKindHasItsClassValueTypeAndEditor) {
    const struct {
        const char* className;
        const char* baseName;
        const char* typeName;
        const char* editor;
    } kinds[] = {
        {"PGSizeProperty", "wxPGProperty", "PGSize", "TextCtrl"},
        {"PGPointProperty", "wxEditorDialogProperty", "PGPoint", "TextCtrlAndButton"},
        {"PGRectProperty", "wxPGProperty", "PGRect", "TextCtrl"},
        {"wxVector3dProperty", "wxEditorDialogProperty", "wxVector3d", "TextCtrlAndButton"},
        {"wxArrayPGPointProperty", "wxEditorDialogProperty", "wxArrayPGPoint", "TextCtrlAndButton"},
        {"ZandelPathStructArrayProperty", "wxEditorDialogProperty", "ZandelPathStructArray",
         "TextCtrlAndButton"},
        {"ZandelColorStopArrayProperty", "wxEditorDialogProperty", "ZandelColorStopArray",
         "TextCtrlAndButton"},
        {"PArrayUint32Property", "wxPGProperty", "PArrayUint32", "TextCtrl"},
        {"PArrayFloat64Property", "wxPGProperty", "PArrayFloat64", "TextCtrl"},
        {"wxImageProperty", "wxEditorDialogProperty", "wxImage", "TextCtrlAndButton"},
    };
    for (const auto& kind : kinds) {
        const wxClassInfo* info = wxClassInfo::FindClass(kind.className);
        ASSERT_NE(nullptr, info) << kind.className;
        // This names the direct base class alone, so a class put between a row and its expected
        // base would fail here.
        EXPECT_EQ(std::string(kind.baseName), Utf8(info->GetBaseClassName1())) << kind.className;
        // CreateObject runs the default constructor and returns a plain wxObject, or null for a
        // class that cannot be made dynamically. The cast turns both null and an object of another
        // kind into null, which the next assertion stops at.
        auto* property = dynamic_cast<wxPGProperty*>(info->CreateObject());
        ASSERT_NE(nullptr, property) << kind.className;
        property->SetLabel(kind.className);
        // The name is the key by which the checks after the loop find the rows again, so it has to
        // be set before the row joins the grid and be different for each.
        property->SetName(kind.className);
        // Appending hands the property to the grid, which deletes it; until then nothing owns the
        // object made above.
        Add(property);
        EXPECT_EQ(kind.typeName, Utf8(property->GetValue().GetType())) << kind.className;
        EXPECT_EQ(kind.editor, Utf8(property->GetEditorClass()->GetName())) << kind.className;
        EXPECT_EQ(kind.className, Utf8(property->GetClassInfo()->GetClassName()));
    }
    // Made by name, each holds its type's default: zeros, an empty list, an empty picture.
    EXPECT_EQ(
        0.0,
        static_cast<PGRectProperty*>(grid_->GetProperty("PGRectProperty"))->GetValueRecord().width);
    EXPECT_EQ(0u, static_cast<wxArrayPGPointProperty*>(grid_->GetProperty("wxArrayPGPointProperty"))
                      ->GetValueRecord()
                      .Count());
    EXPECT_FALSE(
        static_cast<wxImageProperty*>(grid_->GetProperty("wxImageProperty"))->GetImage().IsOk());
}

// A colour gradient whose factors fit the size: the largest values are 2 * 119 = 238 and 3 * 79 =
// 237. A wider or higher picture would pass 255 and wrap round in the cast.
wxImage KindsPicture() {
    wxImage image(120, 80);
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 120; ++x) {
            image.SetRGB(x, y, static_cast<unsigned char>(2 * x), static_cast<unsigned char>(3 * y),
                         200);
        }
    }
    return image;
}

// The picture is meant to be looked at. The test itself checks that the path text parses and that
// the file could be saved, not what the rows look like.
TEST_F(PropertyKindsTest, ScreenshotOfEveryKind) {
    wxArrayPGPoint polygon;
    for (const PGPoint& p : {PGPoint{10, 10}, PGPoint{15, 5}, PGPoint{20, 10}, PGPoint{18, 20}}) {
        AppendPointToList(polygon, p);
    }
    ZandelPathStructArray path;
    wxString refusal;
    // Parsing reports success through its result and fills the list it is given; a refusal ends
    // the test before a half-read path gets into the grid.
    ASSERT_TRUE(ParsePathText("move_to(50, 30) line_to(70, 70) curve_to(35, 70, 35, 50, 50, 50) "
                              "close_path()",
                              path, refusal));
    ZandelColorStopArray stops;
    AppendColorStop(stops, 0, RgbaColor(255, 0, 0, 255));
    AppendColorStop(stops, 100, RgbaColor(0, 0, 255, 128));
    const PArrayUint32 skips = ParseUint32ListText("2,5,9");
    const PArrayFloat64 dashes = ParseFloat64ListText("0.5,2,12.25");

    // Rows appended after a category are placed under it, so the order of these calls makes the
    // grouping in the screenshot.
    grid_->Append(new wxPropertyCategory("Geometry"));
    Add(new PGPointProperty("Center Point", "Rectangle_CenterPoint", PGPoint{25, 15}));
    Add(new PGSizeProperty("Size", "Rectangle_Size", PGSize{30, 20}));
    Add(new PGRectProperty("Bounds", "Bounds", PGRect{1, 2, 3, 4}));
    Add(new wxVector3dProperty("Vector", "Vector", wxVector3d{1, 2, 7}));
    grid_->Append(new wxPropertyCategory("Lists"));
    Add(new wxArrayPGPointProperty("Points", "Polygon_Points", &polygon));
    Add(new ZandelPathStructArrayProperty("Path", "Path_Path", &path));
    Add(new ZandelColorStopArrayProperty("Gradient Color Stops", "Brush_GradientColorStops",
                                         &stops));
    Add(new PArrayUint32Property("Skip Tick List", "TickMarks_SkipTickList", &skips));
    Add(new PArrayFloat64Property("Dash Sizes", "Pen_DashSize", &dashes));
    grid_->Append(new wxPropertyCategory("Pictures"));
    Add(new wxImageProperty("Picture", "Picture_Image", KindsPicture()));
    // Made without a picture, to show the empty cell next to the filled one above.
    Add(new wxImageProperty("Image Pattern", "Brush_ImagePattern"));
    grid_->Expand("Rectangle_Size");
    // Selecting a row opens its editor, so the screenshot also shows the text field with its
    // button. The expanded size row above adds its child rows.
    grid_->SelectProperty("Rectangle_CenterPoint", false);
    EXPECT_TRUE(SaveWindowScreenshotAs(frame_, std::string(ORV_TEST_BINARY_DIR) +
                                                   "/designer_custom_properties.png"));
}

}  // namespace
}  // namespace propertytest

// A user's round trip through the designer: a file opened, objects picked in the tree, their
// pages edited in the properties window as the user types and chooses, the file saved and
// opened again with the tree and every edit as they were left.
#include <gtest/gtest.h>

#include <wx/propgrid/propgrid.h>

#include <string>

#include "designer/core/frame_rules.h"
#include "designer/dash_edit_frame.h"
#include "designer/dash_object_properties.h"
#include "designer/dash_object_view.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/designer/designer_fixture.h"
#include "tests/designer/property_grid_fixture.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_document.h"
#include "vector/core/vector_shapes.h"
#include "vector/core/vector_text.h"

namespace {

using designertest::DesignerTest;

class PageRoundTripTest : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        // Tall enough to show the longest page without scrolling.
        frame_->GetPropertiesFrame()->SetSize(0, 0, 420, 1000);
        PumpWindowEvents();
    }

    wxPropertyGrid* Grid() const { return frame_->GetPropertiesFrame()->GetGrid(); }

    // The foreground layer's children of the open document, in order.
    ZandelObject* Shape(int index) const {
        return frame_->GetDashboard()->GetChild(1)->GetChild(static_cast<uint32_t>(index));
    }

    // Types into the row of the page and commits it as Enter does.
    void Type(const char* name, const char* text) {
        wxPGProperty* row = Grid()->GetPropertyByName(name);
        ASSERT_NE(nullptr, row) << name;
        ASSERT_TRUE(propertytest::TypeIntoEditor(Grid(), row, wxString::FromUTF8(text))) << name;
        Grid()->CommitChangesFromEditor();
    }

    // Picks the entry of the choice row as the drop-down does.
    void Choose(const char* name, const char* label) {
        wxPGProperty* row = Grid()->GetPropertyByName(name);
        ASSERT_NE(nullptr, row) << name;
        const int index = row->GetChoices().Index(label);
        ASSERT_NE(wxNOT_FOUND, index) << label;
        Grid()->SelectProperty(row, true);
        Grid()->ChangePropertyValue(row, wxVariant(static_cast<long>(index)));
    }
};

// The document of the round trip: a rectangle in a container moved by (10, 0), a polygon, a
// path, an ellipse with a gradient brush and a text, all in the foreground layer.
void WriteRoundTripFile(const std::string& path) {
    ZandelDashboard root;
    ZandelObject* foreground = root.GetChild(1);
    auto* container = new ZandelContainer;
    container->SetOffsetX(10.0);
    container->AddChild(new ZandelRectangle);
    foreground->AddChild(container);
    foreground->AddChild(new ZandelPolygon);
    foreground->AddChild(new ZandelPath);
    auto* ellipse = new ZandelEllipse;
    ellipse->GetBrush().SetStyle(kBrushGradient);
    ZandelColorStopArray stops;
    AppendColorStop(stops, 50.0, RgbaColor(0, 255, 0, 255));
    ellipse->GetBrush().SetColorStops(stops);
    foreground->AddChild(ellipse);
    foreground->AddChild(new ZandelText);
    ASSERT_EQ(kZandelDocOk, ZandelDocumentSerializer().SaveFile(path.c_str(), &root));
}

TEST_F(PageRoundTripTest, EditsInThePagesSurviveASaveAndAReopen) {
    const std::string path = Path("round trip.gxf");
    WriteRoundTripFile(path);
    prompts_.files = {path};
    FrameCommand(kDashMenuOpen);
    const std::string tree = TreeText();
    ASSERT_EQ(
        "Dashboard\n  Layer (Background)\n  Layer (Foreground)\n    Container\n      Rectangle\n"
        "    Polygon\n    Path\n    Ellipse\n    Text\n",
        tree);

    auto* rectangle = static_cast<ZandelRectangle*>(Shape(0)->GetFirstChild());
    Select(rectangle);
    ASSERT_EQ(rectangle, frame_->GetPropertiesFrame()->GetPageObject());
    Choose("Pen_Cap", "Square");
    Type("Pen_Width", "1.75");
    Type("Rectangle_CenterPoint.X", "33");
    EXPECT_TRUE(frame_->IsModified());
    EXPECT_EQ(CAIRO_LINE_CAP_SQUARE, rectangle->GetPen().GetCap());
    EXPECT_EQ(1.75, rectangle->GetPen().GetWidth());
    EXPECT_EQ(33.0, rectangle->GetCenter().x);
    EXPECT_EQ(15.0, rectangle->GetCenter().y);

    Select(Shape(1));
    Type("Polygon_Points", "[10, 10]  [40, 10.5]  [25, 35]");
    Select(Shape(2));
    Type("Path_Path", "move_to(5, 5);  line_to(30, 5);  curve_to(35, 10, 35, 20, 30, 25);  "
                      "close_path();");
    Select(Shape(3));
    Type("Brush_GradientColorStops", "[0, (255, 0, 0), 255]  [100, (0, 0, 255), 128]");
    Select(Shape(4));
    Choose("Text_HorzJustification", "Right");
    Type("Text_FormatString", "RPM\\n%.0f");
    EXPECT_EQ(tree, TreeText());
    const std::string edited = DocumentText();

    FrameCommand(kDashMenuSave);
    EXPECT_FALSE(frame_->IsModified());
    FrameCommand(kDashMenuNew);
    ASSERT_NE(tree, TreeText());
    prompts_.files = {path};
    FrameCommand(kDashMenuOpen);
    EXPECT_EQ(tree, TreeText());
    EXPECT_EQ(edited, DocumentText());

    rectangle = static_cast<ZandelRectangle*>(Shape(0)->GetFirstChild());
    EXPECT_EQ(CAIRO_LINE_CAP_SQUARE, rectangle->GetPen().GetCap());
    EXPECT_EQ(1.75, rectangle->GetPen().GetWidth());
    EXPECT_EQ(33.0, rectangle->GetCenter().x);
    const ZandelPointList& points = static_cast<ZandelPolygon*>(Shape(1))->GetPoints();
    ASSERT_EQ(3u, points.Count());
    EXPECT_EQ(10.5, points.Item(1)->y);
    const ZandelPathItemList& items = static_cast<ZandelPath*>(Shape(2))->GetPathItems();
    ASSERT_EQ(4u, items.Count());
    EXPECT_EQ(kPathCurveTo, items.Item(2)->type);
    EXPECT_EQ(25.0, items.Item(2)->points.Item(2)->y);
    EXPECT_EQ(kPathClose, items.Item(3)->type);
    const ZandelColorStopArray& stops = Shape(3)->GetBrush().GetColorStops();
    ASSERT_EQ(2u, stops.Count());
    EXPECT_EQ(100.0, stops.Item(1)->offset);
    EXPECT_EQ(128, stops.Item(1)->color.alpha);
    auto* text = static_cast<ZandelText*>(Shape(4));
    EXPECT_EQ(kJustifyRight, text->GetHorzJustification());
    EXPECT_STREQ("RPM\n%.0f", text->GetText().c_str());

    // The reopened objects show their pages with the edits.
    Select(rectangle);
    EXPECT_EQ("Square", Grid()->GetPropertyByName("Pen_Cap")->GetValueAsString().utf8_string());
    Select(Shape(1));
    EXPECT_EQ("[10, 10]  [40, 10.5]  [25, 35]",
              Grid()->GetPropertyByName("Polygon_Points")->GetValueAsString().utf8_string());
    Select(text);
    EXPECT_FALSE(designertest::SaveScreenArea(frame_->GetPropertiesFrame()->GetScreenRect(),
                                              "designer_text_page.png")
                     .empty());
}

}  // namespace

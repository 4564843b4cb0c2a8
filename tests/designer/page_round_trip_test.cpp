// A user's round trip through the designer: a file opened, a rectangle moved and resized by
// dragging its handles on the canvas, objects picked in the tree and their pages edited in the
// properties window as the user types and chooses, the file saved and opened again with the
// tree and every edit as they were left.
#include <gtest/gtest.h>

#include <wx/propgrid/propgrid.h>

#include <string>

#include "designer/core/canvas_selection.h"
#include "designer/core/frame_rules.h"
#include "designer/dash_edit_frame.h"
#include "designer/dash_object_properties.h"
#include "designer/dash_object_view.h"
#include "designer/zandelboard_view.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/designer/designer_fixture.h"
#include "tests/designer/designer_window_fixture.h"
#include "tests/designer/property_grid_fixture.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_document.h"
#include "vector/core/vector_shapes.h"
#include "vector/core/vector_text.h"

namespace {

class PageRoundTripTest : public designertest::DesignerWindowTest {
protected:
    void SetUp() override {
        DesignerWindowTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        SetOption(kDashMenuLockAspect, false);
        // Beside the canvas, and tall enough to show the longest page without scrolling.
        const int left = frame_->GetRect().GetRight() + 1;
        frame_->GetPropertiesFrame()->SetSize(left, 0, 1280 - left, 1000);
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

    // The rectangle (centre (25, 15), 30 by 20) is moved by 40, 20 pixels and made 30 pixels
    // wider on the canvas; its page follows each drag.
    auto* rectangle = static_cast<ZandelRectangle*>(Shape(0)->GetFirstChild());
    Select(rectangle);
    ASSERT_EQ(rectangle, frame_->GetPropertiesFrame()->GetPageObject());
    const double unitsX = 100.0 / canvas_->GetClientSize().GetWidth();
    const double unitsY = 100.0 / canvas_->GetClientSize().GetHeight();
    const double tolerance = unitsX / 4;
    const wxPoint start = HandlePoint(kCanvasMoveHandle);
    ASSERT_TRUE(PressHandle(kCanvasMoveHandle));
    ASSERT_TRUE(MoveTo(start + wxPoint(40, 20), "the pointer 40, 20 pixels away"));
    ASSERT_TRUE(Release("the release of the move"));
    const wxPoint edge = HandlePoint(4);
    ASSERT_TRUE(PressHandle(4));
    ASSERT_TRUE(MoveTo(edge + wxPoint(30, 0), "the pointer 30 pixels right"));
    ASSERT_TRUE(Release("the release of the resize"));
    EXPECT_TRUE(frame_->IsModified());
    const double movedX = 25.0 + 40 * unitsX + 15 * unitsX;  // the left edge stays at a resize
    const double movedY = 15.0 + 20 * unitsY;
    const double width = 30.0 + 30 * unitsX;
    EXPECT_NEAR(movedX, rectangle->GetCenter().x, tolerance);
    EXPECT_NEAR(movedY, rectangle->GetCenter().y, tolerance);
    EXPECT_NEAR(width, rectangle->GetWidth(), tolerance);
    EXPECT_EQ(20.0, rectangle->GetHeight());
    ASSERT_EQ(rectangle, frame_->GetPropertiesFrame()->GetPageObject());
    EXPECT_EQ(rectangle->GetWidth(),
              Grid()->GetPropertyByName("Rectangle_Size.X")->GetValue().GetDouble());

    Choose("Pen_Cap", "Square");
    Type("Pen_Width", "1.75");
    Type("Rectangle_CenterPoint.Y", "33");
    EXPECT_EQ(CAIRO_LINE_CAP_SQUARE, rectangle->GetPen().GetCap());
    EXPECT_EQ(1.75, rectangle->GetPen().GetWidth());
    EXPECT_NEAR(movedX, rectangle->GetCenter().x, tolerance);
    EXPECT_EQ(33.0, rectangle->GetCenter().y);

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
    EXPECT_EQ(10.0, static_cast<ZandelContainer*>(Shape(0))->GetOffsetX());
    EXPECT_EQ(CAIRO_LINE_CAP_SQUARE, rectangle->GetPen().GetCap());
    EXPECT_EQ(1.75, rectangle->GetPen().GetWidth());
    EXPECT_NEAR(movedX, rectangle->GetCenter().x, tolerance);
    EXPECT_EQ(33.0, rectangle->GetCenter().y);
    EXPECT_NEAR(width, rectangle->GetWidth(), tolerance);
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
    EXPECT_TRUE(SaveShot(frame_, "designer_round_trip.png"));
    EXPECT_EQ("Square", Grid()->GetPropertyByName("Pen_Cap")->GetValueAsString().utf8_string());
    Select(Shape(1));
    EXPECT_EQ("[10, 10]  [40, 10.5]  [25, 35]",
              Grid()->GetPropertyByName("Polygon_Points")->GetValueAsString().utf8_string());
    Select(text);
    EXPECT_TRUE(SaveShot(frame_->GetPropertiesFrame(), "designer_text_page.png"));
}

}  // namespace

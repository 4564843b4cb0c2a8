// The geometry rows in a property grid: children per component, edits through a child, the
// equality of their values, and the pick buttons of the point and vector rows through the
// designer's pick seam.
#include "designer/properties/geometry_properties.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/designer/property_grid_fixture.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_shapes.h"

namespace propertytest {
namespace {

// A missing row is recorded as a failure and read as NAN, which equals no number, so the caller's
// EXPECT_EQ fails too and nothing dereferences null.
double GeometryChildNumber(wxPropertyGrid* grid, const char* name) {
    wxPGProperty* child = grid->GetPropertyByName(name);
    EXPECT_NE(nullptr, child) << name;
    return child != nullptr ? child->GetValue().GetDouble() : NAN;
}

// Each step moves to the next representable double, so the distance is counted in units in the
// last place and not as a fixed amount: from 10 one step is about 1.8e-15. The 1e300 only gives
// the direction, upwards.
double GeometryStepsAbove(double value, int steps) {
    for (int i = 0; i < steps; ++i) value = std::nextafter(value, 1e300);
    return value;
}

using GeometryRowTest = PropertyGridTest;

TEST_F(GeometryRowTest, PointRowShowsItsComponentsAndTakesAChildEdit) {
    auto* point = Add(new PGPointProperty("Position", "Text_Position", PGPoint{30, 40}));
    ASSERT_EQ(2u, point->GetChildCount());
    EXPECT_EQ("X", Utf8(point->Item(0)->GetLabel()));
    EXPECT_EQ("Y", Utf8(point->Item(1)->GetLabel()));
    EXPECT_EQ(30.0, GeometryChildNumber(grid_, "Text_Position.X"));
    EXPECT_EQ(40.0, GeometryChildNumber(grid_, "Text_Position.Y"));

    // The edit goes through the child row and must reach the parent: y becomes 45 in its record
    // while x keeps 30. The value the grid itself holds for the row is read as well, since both
    // have to agree.
    EXPECT_TRUE(TypeInto(grid_->GetPropertyByName("Text_Position.Y"), "45"));
    EXPECT_EQ(30.0, point->GetValueRecord().x);
    EXPECT_EQ(45.0, point->GetValueRecord().y);
    const PGPoint* held = wxVariantData_PGPoint::ValueOf(grid_->GetPropertyValue("Text_Position"));
    ASSERT_NE(nullptr, held);
    EXPECT_EQ(45.0, held->y);
}

TEST_F(GeometryRowTest, RowTextIsSplitIntoTheChildren) {
    auto* size = Add(new PGSizeProperty("Size", "Picture_Size", PGSize{20, 20}));
    // The semicolon separates the components. 12.5 goes to the first child and 7 to the second,
    // whose name ends in .Y although it holds the height.
    EXPECT_TRUE(TypeInto(size, "12.5; 7"));
    EXPECT_EQ(12.5, size->GetValueRecord().width);
    EXPECT_EQ(7.0, size->GetValueRecord().height);
    EXPECT_EQ(7.0, GeometryChildNumber(grid_, "Picture_Size.Y"));
}

TEST_F(GeometryRowTest, SettingAValueRefreshesEveryChildInOrder) {
    auto* rect = Add(new PGRectProperty("Bounds", "Bounds"));
    const char* labels[] = {"X", "Y", "Width", "Height"};
    ASSERT_EQ(4u, rect->GetChildCount());
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(labels[i], Utf8(rect->Item(i)->GetLabel()));
    // The values are 1 to 4 in component order, so child i must hold i + 1, and two children
    // swapped or left stale would show.
    grid_->SetPropertyValue("Bounds", wxVariantData_PGRect::MakeVariant(PGRect{1, 2, 3, 4}));
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(i + 1.0, rect->Item(i)->GetValue().GetDouble()) << labels[i];
    }
    EXPECT_EQ(4.0, rect->GetValueRecord().height);
}

TEST_F(GeometryRowTest, AVariantOfAnotherTypeLeavesTheValue) {
    auto* size = Add(new PGSizeProperty("Size", "Size", PGSize{3, 4}));
    // The point carries two numbers just as a size does, so only its type tells it apart. The row
    // must keep 3 and 4 and not take 8 and 9.
    size->SetValue(wxVariantData_PGPoint::MakeVariant(PGPoint{8, 9}));
    EXPECT_EQ(3.0, size->GetValueRecord().width);
    EXPECT_EQ(4.0, size->GetValueRecord().height);
    EXPECT_EQ(4.0, GeometryChildNumber(grid_, "Size.Y"));
    // A child index past the components changes nothing either.
    wxVariant value = size->GetValue();
    wxVariant child(99.0);
    // A size has children 0 and 1, so index 2 is the first one past the end. The variant handed
    // back must still be the size 3, 4, without the 99.
    const wxVariant result = size->ChildChanged(value, 2, child);
    EXPECT_TRUE(PropertyValuesEqual(PGSize{3, 4}, *wxVariantData_PGSize::ValueOf(result)));
}

// Equality of these values has a tolerance: one step is equal and three are not, and two steps are
// left unpinned. The comparison runs through the variants, as that is what the rows hold.
TEST_F(GeometryRowTest, SizesOneUnitInTheLastPlaceApartAreEqualThreeAreNot) {
    const PGSizeProperty held("A", "A", PGSize{10, 20});
    const PGSizeProperty near("B", "B", PGSize{GeometryStepsAbove(10, 1), 20});
    const PGSizeProperty far("C", "C", PGSize{GeometryStepsAbove(10, 3), 20});
    EXPECT_TRUE(held.GetValue() == near.GetValue());
    EXPECT_FALSE(held.GetValue() == far.GetValue());
    // The same numbers as a point are another type.
    EXPECT_FALSE(held.GetValue() == wxVariantData_PGPoint::MakeVariant(PGPoint{10, 20}));
    EXPECT_EQ("PGSize", Utf8(held.GetValue().GetType()));
}

// A dashboard whose foreground layer holds a container offset by (10, 0) with a rectangle.
class PointPickTest : public PropertyGridTest {
protected:
    // The base SetUp can skip or fail, and then there may be no grid to add the row to, hence the
    // early return. The row starts at (5, 5), the value against which the tests below judge
    // whether a pick is a change.
    void SetUp() override {
        PropertyGridTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        layer_ = dashboard_.GetChild(1);
        container_ = new ZandelContainer;
        container_->SetOffsetX(10);
        layer_->AddChild(container_);
        shape_ = new ZandelRectangle;
        container_->AddChild(shape_);
        point_ = Add(new PGPointProperty("Center Point", "Rectangle_CenterPoint", PGPoint{5, 5}));
    }

    ZandelDashboard dashboard_;
    ZandelObject* layer_ = nullptr;
    ZandelContainer* container_ = nullptr;
    ZandelObject* shape_ = nullptr;
    PGPointProperty* point_ = nullptr;
};

// The pick arrives in the dashboard's coordinates and is stored in those of the shape's container.
// With the offset of 10, x becomes 30 - 10 = 20 and y stays 40; the child row and the editor's
// text must follow.
TEST_F(PointPickTest, StoresThePickInTheSelectedObjectsCoordinates) {
    pick_.selected = shape_;
    pick_.answers = {PGPoint{30, 40}};
    EXPECT_TRUE(PressButton(point_));
    EXPECT_EQ(1, pick_.picks);
    EXPECT_EQ(20.0, point_->GetValueRecord().x);
    EXPECT_EQ(40.0, point_->GetValueRecord().y);
    EXPECT_EQ(20.0, GeometryChildNumber(grid_, "Rectangle_CenterPoint.X"));
    EXPECT_NE(std::string::npos, EditorText(point_).find("20")) << EditorText(point_);
}

TEST_F(PointPickTest, StoresThePickAsPickedForTheRootOrALayer) {
    // The offset makes a wrong conversion visible: mapped through the layer, the first pick's x
    // would be 30.125 - 25 = 5.125.
    static_cast<ZandelContainer*>(layer_)->SetOffsetX(25);
    const ZandelObject* selections[] = {&dashboard_, layer_};
    // The two picks differ because PressButton reports true only for a change; the same point
    // twice would give false the second time.
    const PGPoint picks[] = {{30.125, 40.5}, {60.25, 70.75}};
    for (int i = 0; i < 2; ++i) {
        pick_.selected = selections[i];
        pick_.answers = {picks[i]};
        EXPECT_TRUE(PressButton(point_)) << i;
        EXPECT_EQ(picks[i].x, point_->GetValueRecord().x) << i;
        EXPECT_EQ(picks[i].y, point_->GetValueRecord().y) << i;
    }
}

TEST_F(PointPickTest, ASingularTransformLeavesThePickUnconverted) {
    // A scale of 0 has no inverse, so the point can't be mapped back. It is then stored whole as
    // picked: x stays 30 too, where the offset alone would have made it 20.
    container_->SetScaleY(0);
    pick_.selected = shape_;
    pick_.answers = {PGPoint{30, 40}};
    EXPECT_TRUE(PressButton(point_));
    EXPECT_EQ(30.0, point_->GetValueRecord().x);
    EXPECT_EQ(40.0, point_->GetValueRecord().y);
}

TEST_F(PointPickTest, TheHeldPointACancelOrNoCanvasIsNoChange) {
    pick_.selected = shape_;
    // Mapped, y lies one step above the held 5, which still counts as equal, so no change event is
    // sent. That press uses up the only answer, which makes the next one a cancel.
    pick_.answers = {PGPoint{15, GeometryStepsAbove(5, 1)}};  // (5, 5) once mapped
    EXPECT_FALSE(PressButton(point_));
    EXPECT_EQ(1, pick_.picks);
    EXPECT_FALSE(PressButton(point_));  // Esc: the queue is empty
    EXPECT_EQ(2, pick_.picks);
    // Without a source the button has nothing to ask, and the press must end without a change.
    SetPropertyPickSource(nullptr);
    EXPECT_FALSE(PressButton(point_));
    EXPECT_TRUE(changed_.empty());
    EXPECT_EQ(5.0, point_->GetValueRecord().x);
    EXPECT_EQ(5.0, point_->GetValueRecord().y);
}

// Text typed into the row and not committed is the value the pick compares with.
TEST_F(PointPickTest, ComparesWithTheUncommittedRowText) {
    // With the dashboard selected the pick is not mapped and equals the typed text. For the shape
    // it would become (-3, 8) and differ. The row's committed value is still (5, 5), so a
    // comparison with that would report a change.
    pick_.selected = &dashboard_;
    pick_.answers = {PGPoint{7, 8}};
    TypeWithoutCommit(point_, "7; 8");
    EXPECT_FALSE(PressButton(point_));
    EXPECT_EQ(1, pick_.picks);
}

TEST_F(GeometryRowTest, VectorRowTakesThePickAndKeepsZ) {
    auto* vector = Add(new wxVector3dProperty("Vector", "Vector", wxVector3d{1, 2, 7}));
    ASSERT_EQ(3u, vector->GetChildCount());
    EXPECT_EQ("Z", Utf8(vector->Item(2)->GetLabel()));
    ZandelDashboard dashboard;
    auto* container = new ZandelContainer;
    container->SetOffsetX(10);
    dashboard.GetChild(1)->AddChild(container);
    auto* shape = new ZandelEllipse;
    container->AddChild(shape);
    pick_.selected = shape;  // no conversion for a vector
    // Two equal answers serve the first two presses, and the third finds the queue empty. Unlike a
    // point row, this one reports a change even when the picked point is the one it holds.
    pick_.answers = {PGPoint{30, 40}, PGPoint{30, 40}};
    EXPECT_TRUE(PressButton(vector));
    EXPECT_EQ(30.0, vector->GetValueRecord().x);
    EXPECT_EQ(40.0, vector->GetValueRecord().y);
    EXPECT_EQ(7.0, vector->GetValueRecord().z);
    // The same point again is still a change.
    EXPECT_TRUE(PressButton(vector));
    EXPECT_EQ(2u, changed_.size());
    EXPECT_FALSE(PressButton(vector));  // cancelled
}

// The grid creates editor controls for the selected row only, so each row is selected before its
// button is looked for. A null secondary control means the row has no button.
TEST_F(GeometryRowTest, OnlyThePointAndVectorRowsHaveAButton) {
    auto* size = Add(new PGSizeProperty("Size", "Size"));
    auto* rect = Add(new PGRectProperty("Rect", "Rect"));
    auto* point = Add(new PGPointProperty("Point", "Point"));
    for (wxPGProperty* row : {static_cast<wxPGProperty*>(size), static_cast<wxPGProperty*>(rect)}) {
        grid_->SelectProperty(row, false);
        EXPECT_EQ(nullptr, grid_->GetEditorControlSecondary()) << Utf8(row->GetName());
    }
    grid_->SelectProperty(point, false);
    EXPECT_NE(nullptr, grid_->GetEditorControlSecondary());
}

}  // namespace
}  // namespace propertytest

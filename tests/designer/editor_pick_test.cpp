// The list editors' Pick in the designer: the designer frame puts its own pick, selection and
// editor dialogs behind the grid rows while it is open, and a modal editor's Pick runs it.
#include <gtest/gtest.h>

#include <wx/uiaction.h>

#include "designer/dash_edit_frame.h"
#include "designer/dash_object_view.h"
#include "designer/designer_tool_windows.h"
#include "designer/editors/designer_list_editors.h"
#include "designer/editors/point_list_editor_dialog.h"
#include "tests/designer/designer_fixture.h"
#include "tests/designer/editor_dialog_fixture.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_shapes.h"

namespace editordialogtest {
namespace {

using PickDialog = wxArrayPointDoubleEditorDialog;

class DesignerPickTest : public designertest::DesignerTest {
protected:
    // A polygon in a container moved 10 units to the right, selected in the object tree.
    ZandelPolygon* SelectOffsetPolygon() {
        auto* container = new ZandelContainer;
        container->SetOffsetX(10);
        frame_->GetDashboard()->GetChild(1)->AddChild(container);
        auto* polygon = new ZandelPolygon;
        container->AddChild(polygon);
        View()->BuildTree();
        Select(polygon);
        return polygon;
    }
};

TEST_F(DesignerPickTest, TheOpenDesignerAnswersTheRowsAndGoesWithItsFrame) {
    ZandelPolygon* polygon = SelectOffsetPolygon();
    PropertyPickSource* source = GetPropertyPickSource();
    ASSERT_NE(nullptr, dynamic_cast<DesignerPickSource*>(source));
    EXPECT_EQ(polygon, source->GetSelectedObject());
    EXPECT_NE(nullptr, dynamic_cast<DesignerListEditorFactory*>(&GetListEditorFactory()));

    ASSERT_TRUE(CloseDesigner());
    EXPECT_EQ(nullptr, GetPropertyPickSource());
    EXPECT_EQ(nullptr, dynamic_cast<DesignerListEditorFactory*>(&GetListEditorFactory()));
    // Without a designer the source has nothing to pick on.
    DesignerPickSource orphan;
    PGPoint point{1, 2};
    EXPECT_EQ(nullptr, orphan.GetSelectedObject());
    EXPECT_FALSE(orphan.PickPoint(point));
    EXPECT_EQ(1.0, point.x);
}

// The Pick button of a modal editor over the designer runs the frame's floating status window's
// pick; Esc cancels it, which leaves the fields, and the dialog comes back to its place.
TEST_F(DesignerPickTest, AModalEditorsPickGoesToTheFloatingStatusWindow) {
    SelectOffsetPolygon();
    auto* dialog = new PickDialog(wxArrayPGPoint(), frame_, 10013, "Point Editor");
    Strings fields;
    wxPoint home;
    wxPoint after;
    ModalUser user([&](wxDialog* modal) {
        Type(modal, PickDialog::kXFieldId, "3");
        Type(modal, PickDialog::kYFieldId, "4");
        home = modal->GetPosition();
        // The pick runs until Esc: sent once the floating window is up, from inside its loop.
        FloatingStatusFrame* floating = frame_->GetFloatingStatusFrame();
        modal->CallAfter([floating] {
            if (guitest::WaitFor([&] { return floating->IsShownOnScreen(); },
                                 "the floating window to be shown")) {
                wxUIActionSimulator().Char(WXK_ESCAPE);
            }
        });
        Click(modal, PickDialog::kPickId);
        after = modal->GetPosition();
        fields = FieldTexts(modal, {PickDialog::kXFieldId, PickDialog::kYFieldId});
        Click(modal, wxID_CANCEL);
    });
    EXPECT_EQ(wxID_CANCEL, dialog->ShowModal());
    dialog->Destroy();
    EXPECT_EQ(1, user.dialogs);
    EXPECT_EQ((Strings{"3", "4"}), fields);
    EXPECT_EQ(home, after);
}

// A source a test put in place after the designer opened stays when the designer closes.
TEST_F(DesignerPickTest, ClosingLeavesAnotherSourceInPlace) {
    propertytest::ScriptedPick scripted;
    SetPropertyPickSource(&scripted);
    ASSERT_TRUE(CloseDesigner());
    EXPECT_EQ(&scripted, GetPropertyPickSource());
    SetPropertyPickSource(nullptr);
}

}  // namespace
}  // namespace editordialogtest

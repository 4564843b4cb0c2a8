// The object tree window in the designer: its items and colours, its popup menu, and the tree
// commands, each checked on the model and on the tree; and the properties window's page.
#include "designer/dash_object_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/menu.h>
#include <wx/propgrid/propgrid.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "designer/core/object_tree_rules.h"
#include "designer/dash_edit_frame.h"
#include "designer/dash_object_properties.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/designer/designer_fixture.h"
#include "vector/core/vector_choice.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_text.h"

namespace {

using designertest::DesignerTest;

using Lines = std::vector<std::string>;

// The command that adds an ellipse to the selected object.
constexpr int kAddEllipse = 10454;

std::string ViewUtf8(const wxString& text) { return text.utf8_string(); }

// Tests change the document through the tree's commands or the property grid, then compare the
// model, the tree items and the page. The helpers look items up again on each call, because
// commands can rebuild or remove them.
class DashObjectViewTest : public DesignerTest {
protected:
    ZandelDashboard* Root() { return frame_->GetDashboard(); }
    ZandelObject* Foreground() { return Root()->GetChild(1); }
    // Adds an object of the menu item under the object and answers the new object.
    ZandelObject* Add(ZandelObject* parent, int item) {
        // The new object is found through the selection, so this relies on the add command
        // selecting what it made. If the command added nothing, the parent would come back
        // instead.
        Select(parent);
        TreeCommand(item);
        return Selected();
    }
    ZandelObject* AddNamed(ZandelObject* parent, int item, const char* id) {
        ZandelObject* object = Add(parent, item);
        // SetId() changes the model alone. The labels have to be refreshed afterwards or the tree
        // would still show the item without its id.
        object->SetId(id);
        View()->UpdateItemLabels();
        return object;
    }
    wxTreeCtrl* Tree() { return View()->GetTree(); }
    std::string ItemText(const ZandelObject* object) {
        return ViewUtf8(Tree()->GetItemText(View()->FindItem(object)));
    }
    wxColour ItemColour(const ZandelObject* object) {
        return Tree()->GetItemTextColour(View()->FindItem(object));
    }
    wxPropertyGrid* Grid() { return frame_->GetPropertiesFrame()->GetGrid(); }
    std::string GridValue(const char* name) {
        wxPGProperty* property = Grid()->GetPropertyByName(name);
        // The "(none)" keeps a property that is not on the page apart from one whose value is
        // empty, such as the id of a new object.
        return property != nullptr ? ViewUtf8(property->GetValueAsString()) : "(none)";
    }
    // The ids of the parent's children joined by blanks.
    static std::string Ids(const ZandelObject& parent) {
        std::string ids;
        for (const ZandelObject* child = parent.GetFirstChild(); child != nullptr;
             child = child->GetNextSibling()) {
            // The blank goes in front of an id once there is text before it. An unnamed first
            // child leaves no trace, so an empty result means no children or only unnamed ones.
            ids += (ids.empty() ? "" : " ") + std::string(child->GetId().c_str());
        }
        return ids;
    }
    // The tree's structure is the model's, item for item.
    void ExpectTreeIsModel() {
        std::string plain;
        // A std::function is needed because the lambda calls itself by name.
        const std::function<void(const wxTreeItemId&, int)> walk = [&](const wxTreeItemId& item,
                                                                       int depth) {
            auto* data = dynamic_cast<DashObjectTreeItemData*>(Tree()->GetItemData(item));
            // A failed assertion leaves only this call of the lambda. The walk goes on with the
            // siblings, and the missing line then shows in the comparison too.
            ASSERT_NE(nullptr, data);
            plain +=
                std::string(2 * depth, ' ') + ViewUtf8(data->GetObject()->GetTypeName()) + "\n";
            // The cookie holds the position among the children, so each level needs its own while
            // the deeper levels are walked.
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = Tree()->GetFirstChild(item, cookie); child.IsOk();
                 child = Tree()->GetNextChild(item, cookie)) {
                walk(child, depth + 1);
            }
        };
        walk(Tree()->GetRootItem(), 0);
        EXPECT_EQ(ModelText(*Root()), plain);
    }
};

TEST_F(DashObjectViewTest, ANewDashboardShowsTheRootAndItsLayersWithTheRootSelected) {
    EXPECT_EQ("Dashboard\n  Layer (Background)\n  Layer (Foreground)\n", TreeText());
    EXPECT_EQ(Root(), Selected());
    EXPECT_EQ(Root(), frame_->GetPropertiesFrame()->GetPageObject());
    EXPECT_EQ("True", GridValue("Object_Visible"));
    // The empty value also shows that the property is there, since a missing one would read
    // "(none)".
    EXPECT_EQ("", GridValue("Object_Id"));
    ExpectTreeIsModel();
}

TEST_F(DashObjectViewTest, TickMarksComeWithTheirTemplatesAndStaySelected) {
    ZandelObject* ticks = Add(Foreground(), kDashMenuAddTickMarks);
    ASSERT_NE(nullptr, ticks);
    EXPECT_EQ(kZandelTickMarks, ticks->GetTypeId());
    EXPECT_EQ("Dashboard\n  Layer (Background)\n  Layer (Foreground)\n    Tick Marks\n"
              "      Line\n      Text\n",
              TreeText());
    // Child 0 is the line and child 1 the text, the order in which the tree lists them.
    auto* label = dynamic_cast<ZandelText*>(ticks->GetChild(1));
    ASSERT_NE(nullptr, label);
    EXPECT_STREQ("%.0f", label->GetText().c_str());
    EXPECT_EQ(ticks, frame_->GetPropertiesFrame()->GetPageObject());
    EXPECT_EQ("Gaugix Editor - [New File *]", Title());
    ExpectTreeIsModel();
}

TEST_F(DashObjectViewTest, AConditionComesWithItsTrueAndFalseContainers) {
    ZandelObject* condition = Add(Foreground(), kDashMenuAddCondition);
    EXPECT_EQ(kZandelCondition, condition->GetTypeId());
    EXPECT_EQ("Dashboard\n  Layer (Background)\n  Layer (Foreground)\n    Condition\n"
              "      Container (True)\n      Container (False)\n",
              TreeText());
    ExpectTreeIsModel();
}

TEST_F(DashObjectViewTest, PastesGoBeforeTheFirstAfterTheLastAndAreIndependent) {
    for (const char* id : {"a", "b"}) AddNamed(Foreground(), kDashMenuAddContainer, id);
    // Added last, so the layer reads "a b clip" before the pastes.
    ZandelObject* clip = AddNamed(Foreground(), kDashMenuAddContainer, "clip");
    AddNamed(clip, kDashMenuAddNeedle, "inside");
    // Adding the needle moved the selection into the container, so the container is selected again
    // to be copied whole.
    Select(clip);
    TreeCommand(kDashMenuCopy);
    ASSERT_NE(nullptr, View()->GetClipboard());
    // The clipboard holds a copy of its own, so later changes to the original can't reach what is
    // pasted.
    EXPECT_NE(clip, View()->GetClipboard());

    Select(Foreground()->GetChild(0));
    TreeCommand(kDashMenuPasteBefore);
    ZandelObject* first = Selected();
    EXPECT_EQ(Foreground()->GetFirstChild(), first);
    // By now the layer reads "clip a b clip", so the last child is the original container and the
    // second paste lands behind it.
    Select(Foreground()->GetLastChild());
    TreeCommand(kDashMenuPasteAfter);
    ZandelObject* last = Selected();
    EXPECT_EQ(Foreground()->GetLastChild(), last);
    EXPECT_EQ("clip a b clip clip", Ids(*Foreground()));
    // The line break and the blanks are put in by the test; only the two labels come from the
    // tree.
    EXPECT_EQ("Container [clip]\n      Needle [inside]",
              ItemText(first) + "\n      " + ItemText(first->GetFirstChild()));
    ExpectTreeIsModel();

    // Each paste is a copy of its own.
    first->SetId("first");
    first->GetFirstChild()->SetId("changed");
    // Both the other paste and the clipboard are checked, as a shared child would show the new id
    // in either place.
    EXPECT_EQ("inside", Ids(*last));
    EXPECT_EQ("inside", Ids(*View()->GetClipboard()));
    EXPECT_TRUE(frame_->IsModified());
}

TEST_F(DashObjectViewTest, CutAndPasteAsChildMovesASubtreeAndLeavesNoPageOfIt) {
    ZandelObject* box = AddNamed(Foreground(), kDashMenuAddContainer, "box");
    AddNamed(box, kDashMenuAddText, "label");
    ZandelObject* target = AddNamed(Root()->GetChild(0), kDashMenuAddContainer, "target");
    // Adding the target moved the selection to it, so the box is selected again before the cut.
    Select(box);
    ASSERT_EQ(box, frame_->GetPropertiesFrame()->GetPageObject());

    TreeCommand(kDashMenuCut);
    EXPECT_EQ("", Ids(*Foreground()));
    // The pointer serves only as a key for the lookup. The cut has taken the object out of the
    // model, so its fields are not read from here on.
    EXPECT_FALSE(View()->FindItem(box).IsOk());
    // Nothing is selected until the tree picks another item: no page remains.
    EXPECT_EQ(nullptr, frame_->GetPropertiesFrame()->GetPageObject());
    EXPECT_EQ(0u, Grid()->GetRoot()->GetChildCount());
    EXPECT_EQ(nullptr, Selected());
    // The tree picks its next item while events are handled, and the page must follow that
    // selection.
    PumpWindowEvents(true);
    ZandelObject* after = Selected();
    ASSERT_NE(nullptr, after);
    EXPECT_EQ(after, frame_->GetPropertiesFrame()->GetPageObject());

    Select(target);
    TreeCommand(kDashMenuPasteAsChild);
    // The pasted box is found through its new parent rather than through the old pointer.
    EXPECT_EQ("box", Ids(*target));
    EXPECT_EQ("label", Ids(*target->GetFirstChild()));
    EXPECT_EQ("Dashboard\n  Layer (Background)\n    Container [target]\n      Container [box]\n"
              "        Text [label]\n  Layer (Foreground)\n",
              TreeText());
    ExpectTreeIsModel();
}

TEST_F(DashObjectViewTest, AnEditOfAStalePageIsAppliedToNothing) {
    ZandelObject* a = AddNamed(Foreground(), kDashMenuAddContainer, "a");
    ZandelObject* b = AddNamed(Foreground(), kDashMenuAddContainer, "b");
    // b is selected; the grid is made to hold a's page.
    frame_->GetPropertiesFrame()->FillPage(a);
    // Adding the containers marked the document, so the mark is cleared to let the check below see
    // whether the edit sets it.
    frame_->SetModified(false);
    // ChangePropertyValue() sends the change event like an edit by the user, which
    // SetPropertyValue() would not do.
    Grid()->ChangePropertyValue("Object_Id", wxString("x"));
    EXPECT_STREQ("a", a->GetId().c_str());
    EXPECT_STREQ("b", b->GetId().c_str());
    EXPECT_FALSE(frame_->IsModified());
}

TEST_F(DashObjectViewTest, MovingAnObjectKeepsItsChildren) {
    AddNamed(Foreground(), kDashMenuAddContainer, "a");
    ZandelObject* b = AddNamed(Foreground(), kDashMenuAddContainer, "b");
    AddNamed(b, kAddEllipse, "ring");
    AddNamed(b, kDashMenuAddText, "value");
    Select(b);
    frame_->SetModified(false);
    TreeCommand(kDashMenuMoveUp);
    EXPECT_EQ("b a", Ids(*Foreground()));
    EXPECT_EQ(b, Selected());
    EXPECT_EQ("ring value", Ids(*b));
    // The false counts direct children only. Both must be there under the moved item, not just in
    // the model.
    EXPECT_EQ(2u, Tree()->GetChildrenCount(View()->FindItem(b), false));
    EXPECT_TRUE(frame_->IsModified());
    ExpectTreeIsModel();

    // At the top nothing moves.
    frame_->SetModified(false);
    // The object is already first, so the command must leave both the order and the modified mark
    // alone.
    TreeCommand(kDashMenuMoveUp);
    EXPECT_EQ("b a", Ids(*Foreground()));
    EXPECT_FALSE(frame_->IsModified());
    TreeCommand(kDashMenuMoveDown);
    EXPECT_EQ("a b", Ids(*Foreground()));
    ExpectTreeIsModel();
}

TEST_F(DashObjectViewTest, DeleteAsksOnceAndRemovesTheLayerWithEverythingInIt) {
    ZandelObject* box = Add(Foreground(), kDashMenuAddContainer);
    Add(box, kDashMenuAddNeedle);
    Select(Foreground());
    frame_->SetModified(false);
    // With No, the layer stays and the document is not marked, so the question has to come before
    // any change.
    prompts_.confirmAnswers = {false};
    TreeCommand(kDashMenuDelete);
    EXPECT_EQ(Lines{"confirm: Confirm: You are about to delete the selected dashboard object, and "
                    "all of it's children.\n\nDo you want to continue?"},
              prompts_.Take());
    EXPECT_EQ(2, Root()->GetChildCount());
    EXPECT_FALSE(frame_->IsModified());

    prompts_.confirmAnswers = {true};
    TreeCommand(kDashMenuDelete);
    // One question covers the whole subtree, although the layer holds a container with a needle in
    // it.
    EXPECT_EQ(1u, prompts_.Take().size());
    EXPECT_EQ(1, Root()->GetChildCount());
    EXPECT_EQ("Dashboard\n  Layer (Background)\n", TreeText());
    EXPECT_TRUE(frame_->IsModified());
    // The page belonged to the deleted layer, so its properties have to go with it.
    EXPECT_EQ(0u, Grid()->GetRoot()->GetChildCount());
}

TEST_F(DashObjectViewTest, NormalizingANeutralContainerChangesNothingButMarksTheDocument) {
    ZandelObject* box = Add(Foreground(), kDashMenuAddContainer);
    Add(box, kDashMenuAddLine);
    Select(box);
    const std::string before = DocumentText();
    // The adds marked the document. Clearing the mark separates the refused command, which must
    // not set it, from the confirmed one, which must.
    frame_->SetModified(false);
    prompts_.confirmAnswers = {false};
    TreeCommand(kDashMenuNormalize);
    EXPECT_FALSE(frame_->IsModified());
    const Lines asked = prompts_.Take();
    ASSERT_EQ(1u, asked.size());
    // The searched text spans the end of the warning and the start of the question, so it checks
    // the blank line between them as well.
    EXPECT_NE(std::string::npos, asked[0].find("rotation settings may be lost.\n\nAre you sure"));

    prompts_.confirmAnswers = {true};
    TreeCommand(kDashMenuNormalize);
    EXPECT_EQ(before, DocumentText());
    EXPECT_TRUE(frame_->IsModified());
    EXPECT_EQ(box, frame_->GetPropertiesFrame()->GetPageObject()) << "the page is filled again";

    // The offset of 10 gives the command something to do. Afterwards the container's offset is 0
    // again, yet the text differs from the one before, so the shift must have been carried
    // elsewhere in the document.
    dynamic_cast<ZandelContainer*>(box)->SetOffsetX(10.0);
    prompts_.confirmAnswers = {true};
    TreeCommand(kDashMenuNormalize);
    EXPECT_NE(before, DocumentText());
    EXPECT_DOUBLE_EQ(0.0, dynamic_cast<ZandelContainer*>(box)->GetOffsetX());
}

// The enabled items of the popup and its "Add Object" submenu as "label+" or "label-".
std::string MenuMarks(const wxMenu& menu) {
    std::string marks;
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        // A separator has no label to report, so it is written as a bar and skipped.
        if (item->IsSeparator()) {
            marks += "| ";
            continue;
        }
        marks += ViewUtf8(item->GetItemLabelText()) + (item->IsEnabled() ? "+ " : "- ");
    }
    return marks;
}

TEST_F(DashObjectViewTest, PopupMenuFitsTheSelectedObjectAndTheClipboard) {
    // The root is selected and nothing has been copied yet, so adding is the only thing the menu
    // offers.
    std::unique_ptr<wxMenu> menu = View()->BuildPopupMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ("Add Object+ | Normalize Children- Move Object Up- Move Object Down- Copy Object- "
              "Cut Object- Paste Before Object- Paste After Object- Paste as Child of Object- "
              "Delete Object- ",
              MenuMarks(*menu));
    EXPECT_EQ("Layer+ ", MenuMarks(*menu->FindItem(kDashMenuAddObject)->GetSubMenu()));
    EXPECT_EQ("Adds a new child dashboard object",
              ViewUtf8(menu->FindItem(kDashMenuAddObject)->GetHelp()));

    // A layer on the clipboard may go into the root.
    Select(Foreground());
    // The copy changes what the next menu allows: pasting depends on both the clipboard and the
    // selected object.
    TreeCommand(kDashMenuCopy);
    Select(Root());
    menu = View()->BuildPopupMenu();
    EXPECT_TRUE(menu->IsEnabled(kDashMenuPasteAsChild));
    // The root has no parent, so nothing can be pasted beside it.
    EXPECT_FALSE(menu->IsEnabled(kDashMenuPasteBefore));

    ZandelObject* condition = Add(Foreground(), kDashMenuAddCondition);
    ZandelObject* text = Add(Foreground(), kDashMenuAddText);
    Select(text);
    // The text replaces the layer on the clipboard, and the checks below depend on that.
    TreeCommand(kDashMenuCopy);
    menu = View()->BuildPopupMenu();
    // An object that can't be given children here gets a single disabled entry in place of an
    // empty submenu.
    EXPECT_EQ("(none)- ", MenuMarks(*menu->FindItem(kDashMenuAddObject)->GetSubMenu()));
    EXPECT_FALSE(menu->IsEnabled(kDashMenuPasteAsChild)) << "a text holds nothing";
    EXPECT_TRUE(menu->IsEnabled(kDashMenuPasteAfter));
    Select(condition);
    // The menu is built for one selection and does not follow later ones, so it is built again
    // after each Select().
    menu = View()->BuildPopupMenu();
    EXPECT_EQ("(none)- ", MenuMarks(*menu->FindItem(kDashMenuAddObject)->GetSubMenu()));
    EXPECT_TRUE(menu->IsEnabled(kDashMenuPasteAsChild)) << "a condition takes a text";
    EXPECT_FALSE(menu->IsEnabled(kDashMenuNormalize));
    Select(Foreground());
    menu = View()->BuildPopupMenu();
    EXPECT_EQ("Container+ | Tick Marks+ Needle+ Condition+ State Tracker+ | Line+ Ellipse+ "
              "Rectangle+ Rounded Rectangle+ Arc+ Polygon+ Bezier Curve+ Pie Wedge+ Path+ "
              "Picture+ Text+ ",
              MenuMarks(*menu->FindItem(kDashMenuAddObject)->GetSubMenu()));
    EXPECT_EQ("Add a new curve object", ViewUtf8(menu->FindItem(10459)->GetHelp()));
    EXPECT_TRUE(menu->IsEnabled(kDashMenuNormalize));
}

TEST_F(DashObjectViewTest, ItemColoursFollowVisibilityAndClipping) {
    ZandelObject* clipping = Add(Foreground(), kDashMenuAddContainer);
    // The first child of a clipping container is its clip shape, so the order of these two adds
    // decides which one turns green below.
    ZandelObject* shape = Add(clipping, kAddEllipse);
    ZandelObject* second = Add(clipping, kDashMenuAddText);
    ZandelObject* plain = Add(Foreground(), kDashMenuAddContainer);
    ZandelObject* plainFirst = Add(plain, kDashMenuAddText);
    const wxColour normal = Tree()->GetForegroundColour();
    EXPECT_EQ(normal, ItemColour(clipping));
    EXPECT_EQ(normal, ItemColour(shape));

    // The page's edits: the container's clipping (set on the model, then relabelled as an
    // edit of its page does), and the visible flag through the grid.
    dynamic_cast<ZandelContainer*>(clipping)->SetClipping(true);
    View()->UpdateItemLabels();
    EXPECT_EQ(wxColour(0, 0, 255), ItemColour(clipping));
    EXPECT_EQ(wxColour(0, 128, 0), ItemColour(shape));
    EXPECT_EQ(normal, ItemColour(second));
    // This is also a first child, but its container does not clip, so it keeps the normal colour.
    EXPECT_EQ(normal, ItemColour(plainFirst));
    Select(shape);
    // Sent through the grid as an edit by the user, so it reaches the model and the label without
    // a call to UpdateItemLabels().
    Grid()->ChangePropertyValue("Object_Visible", false);
    EXPECT_FALSE(shape->GetVisible());
    EXPECT_EQ(wxColour(255, 0, 0), ItemColour(shape)) << "hidden wins over the clip shape";
}

TEST_F(DashObjectViewTest, AnEditedIdAndDescriptionRelabelTheItem) {
    ZandelObject* tracker = Add(Foreground(), kDashMenuAddStateTracker);
    ZandelObject* item = Add(tracker, kDashMenuAddStateItem);
    EXPECT_EQ("State Item <MyState>", ItemText(item));
    frame_->SetModified(false);
    Grid()->ChangePropertyValue("Object_Id", wxString("G1"));
    // The label is put together as type, state in angle brackets, id in square brackets and
    // description in round ones; empty parts are left out.
    EXPECT_EQ("State Item <MyState> [G1]", ItemText(item));
    Grid()->ChangePropertyValue("Object_Description", wxString("big dial"));
    EXPECT_EQ("State Item <MyState> [G1] (big dial)", ItemText(item));
    EXPECT_STREQ("G1", item->GetId().c_str());
    EXPECT_TRUE(frame_->IsModified());

    // Another selection brings its own page.
    Select(tracker);
    // The tracker has no id, so the field must be empty rather than still show "G1" from the
    // item's page.
    EXPECT_EQ("", GridValue("Object_Id"));
    EXPECT_EQ(tracker, frame_->GetPropertiesFrame()->GetPageObject());
}

TEST_F(DashObjectViewTest, ARightClickSelectsTheItemAndShowsThePopup) {
    ZandelObject* box = Add(Foreground(), kDashMenuAddContainer);
    Add(box, kDashMenuAddNeedle);
    // The box must not be selected already, or the check at the end would pass without the right
    // click doing anything.
    Select(Root());
    View()->SetSize(300, 250);
    View()->Move(100, 100);
    View()->Raise();
    // The simulated mouse acts on the real screen, so the window has to be up and drawn before a
    // position in it is used.
    ASSERT_TRUE(guitest::WaitUntilPainted(View()));

    wxUIActionSimulator simulator;
    bool opened = false;
    bool closed = false;
    std::string shot;
    const wxRect itemRect = [&] {
        wxRect rect;
        // The true asks for the rectangle of the label alone, so a point a little inside it hits
        // the text and not the empty part of the row.
        Tree()->GetBoundingRect(View()->FindItem(box), rect, true);
        return rect;
    }();
    const wxPoint at = Tree()->ClientToScreen(itemRect.GetPosition() + wxPoint(10, 5));
    auto onOpen = [&](wxMenuEvent& event) {
        // The event can come more than once, for instance for a submenu, and the picture and the
        // Escape key are wanted once.
        if (!opened) {
            opened = true;
            // The event arrives before the menu is drawn, and the menu then runs a loop of its
            // own. Deferred work runs inside that loop, so the popup can be captured and then
            // closed from there.
            View()->CallAfter([&] {
                // The popup stands below and right of the pointer.
                shot = designertest::SaveScreenArea(
                    wxRect(View()->GetScreenPosition(), wxSize(700, 600)), "designer_popup.png");
                simulator.Char(WXK_ESCAPE);
            });
        }
        // Skip() passes the event on to the window's own handlers, which would otherwise not see
        // it.
        event.Skip();
    };
    auto onClose = [&](wxMenuEvent& event) {
        closed = true;
        event.Skip();
    };
    View()->Bind(wxEVT_MENU_OPEN, onOpen);
    View()->Bind(wxEVT_MENU_CLOSE, onClose);
    simulator.MouseMove(at);
    simulator.MouseClick(wxMOUSE_BTN_RIGHT);
    // Waiting for the close covers the picture too, since the Escape key is sent after it has been
    // taken.
    EXPECT_TRUE(guitest::WaitFor([&] { return closed; }, "the popup to open and close"));
    // The handlers refer to local variables, so they are removed before those go out of scope.
    // Unbind() needs the same function object that was bound, which is why the lambdas have names.
    View()->Unbind(wxEVT_MENU_OPEN, onOpen);
    View()->Unbind(wxEVT_MENU_CLOSE, onClose);
    EXPECT_TRUE(opened);
    EXPECT_EQ(box, Selected()) << "the clicked item is selected first";
    EXPECT_FALSE(shot.empty());
}

}  // namespace

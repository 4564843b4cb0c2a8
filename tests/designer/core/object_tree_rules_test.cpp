// The object tree's plain rules: item labels and colours, the popup's submenus and enabling, the
// objects the add items make, and the model side of paste, move, delete and normalize.
#include "designer/core/object_tree_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vector/core/vector_choice.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_document.h"
#include "vector/core/vector_line.h"
#include "vector/core/vector_text.h"

namespace {

// Builds small dashboards in memory, calls the object tree's rule functions on them and compares
// labels, colours, menu entries and enabling marks with tables of expected results. The trees
// start from a fresh dashboard, which already holds two layers, and the tests hang their own
// objects mostly under the second one. The edit tests share a fixture whose layer and clipboard
// container are set up anew for each test, then paste, move, delete and normalize in sequence, so
// later index lookups depend on the steps before them. Child order is checked through a string of
// ids, so one comparison covers both position and content.
std::string TreeText(const wxString& text) { return text.utf8_string(); }

// Returns a bare pointer. The callers hand the line to AddChild and do not delete it themselves,
// so a new caller must do the same.
ZandelLine* NamedLine(const char* id) {
    auto* line = new ZandelLine;
    line->SetId(id);
    return line;
}

// The ids of the parent's children, in order, joined by blanks ("-" for a child without one).
std::string ChildIds(const ZandelObject& parent) {
    std::string ids;
    for (const ZandelObject* child = parent.GetFirstChild(); child != nullptr;
         child = child->GetNextSibling()) {
        // The blank goes in before every child but the first. This test for "first" works because
        // a child without an id still adds "-", so the string is never empty once one child has
        // been handled.
        if (!ids.empty()) ids += " ";
        ids += child->GetId().IsEmpty() ? "-" : child->GetId().c_str();
    }
    return ids;
}

TEST(DashObjectTreeRulesTest, ItemLabelsNameKindStateIdAndDescription) {
    ZandelDashboard root;
    auto* item = new ZandelStateItem;
    item->SetId("G1");
    item->SetDescription("big dial");
    auto* tracker = new ZandelStateTracker;
    tracker->AddChild(item);
    // The item already hangs under the tracker here, so adding the tracker brings both into the
    // second layer of the dashboard.
    root.GetChild(1)->AddChild(tracker);
    auto* text = new ZandelText;
    text->SetId("T");
    root.GetChild(1)->AddChild(text);

    EXPECT_EQ("Dashboard", TreeText(DashObjectItemLabel(root)));
    EXPECT_EQ("Layer (Background)", TreeText(DashObjectItemLabel(*root.GetChild(0))));
    EXPECT_EQ("State Tracker", TreeText(DashObjectItemLabel(*tracker)));
    // The item was given no state id, so "MyState" is the one it starts with. The parts come in a
    // fixed order: kind, state in angle brackets, id in square brackets, description in round
    // ones.
    EXPECT_EQ("State Item <MyState> [G1] (big dial)", TreeText(DashObjectItemLabel(*item)));
    EXPECT_EQ("Text [T]", TreeText(DashObjectItemLabel(*text)));
    item->SetStateId("Hot");
    // An empty id drops its square brackets altogether instead of leaving "[]" in the label.
    item->SetId("");
    EXPECT_EQ("State Item <Hot> (big dial)", TreeText(DashObjectItemLabel(*item)));
}

TEST(DashObjectTreeRulesTest, ItemColoursMarkHiddenClippingAndTheClipShape) {
    ZandelDashboard root;
    auto* clipping = new ZandelContainer;
    clipping->SetClipping(true);
    // As the first child of a clipping container this line would count as the clip shape. Hiding
    // it shows that hidden takes precedence over that role.
    auto* hiddenShape = NamedLine("hidden shape");
    hiddenShape->SetVisible(false);
    clipping->AddChild(hiddenShape);
    clipping->AddChild(NamedLine("second"));
    // A second clipping container is needed for the clip shape colour, because the first child of
    // the other one is hidden.
    auto* shown = new ZandelContainer;
    shown->SetClipping(true);
    shown->AddChild(NamedLine("clip shape"));
    auto* plain = new ZandelContainer;
    plain->AddChild(NamedLine("plain first"));
    auto* stateItem = new ZandelStateItem;
    // Clipping is set on a state item as well, to show that the flag alone is not enough: neither
    // the item nor its first child gets a clipping colour.
    stateItem->SetClipping(true);
    stateItem->AddChild(NamedLine("state first"));
    ZandelObject* layer = root.GetChild(1);
    // The casts give the braced list a single element type; without them the loop could not deduce
    // one from the different classes.
    for (ZandelObject* child :
         {static_cast<ZandelObject*>(clipping), static_cast<ZandelObject*>(shown),
          static_cast<ZandelObject*>(plain), static_cast<ZandelObject*>(stateItem)}) {
        layer->AddChild(child);
    }
    auto* hiddenClipping = new ZandelContainer;
    hiddenClipping->SetClipping(true);
    hiddenClipping->SetVisible(false);
    layer->AddChild(hiddenClipping);
    // GetChild returns the base type, and a layer is also a container, so the cast gives access to
    // its clipping flag.
    dynamic_cast<ZandelContainer*>(root.GetChild(0))->SetClipping(true);

    const struct {
        const char* what;
        const ZandelObject* object;
        DashItemColour colour;
    } cases[] = {
        {"hidden clip shape", hiddenShape, DashItemColour::kHidden},
        {"hidden clipping container", hiddenClipping, DashItemColour::kHidden},
        {"clipping container", clipping, DashItemColour::kClipping},
        {"clipping layer", root.GetChild(0), DashItemColour::kClipping},
        {"its second child", clipping->GetChild(1), DashItemColour::kDefault},
        {"clip shape", shown->GetFirstChild(), DashItemColour::kClipShape},
        {"first of a plain container", plain->GetFirstChild(), DashItemColour::kDefault},
        {"plain container", plain, DashItemColour::kDefault},
        {"clipping state item", stateItem, DashItemColour::kDefault},
        {"first of a state item", stateItem->GetFirstChild(), DashItemColour::kDefault},
    };
    // The text in "what" is printed on a mismatch, as the pointers alone would not tell which case
    // failed.
    for (const auto& c : cases) EXPECT_EQ(c.colour, DashObjectItemColour(*c.object)) << c.what;

    const RgbaColor red = DashItemColourRgb(DashItemColour::kHidden);
    const RgbaColor blue = DashItemColourRgb(DashItemColour::kClipping);
    const RgbaColor green = DashItemColourRgb(DashItemColour::kClipShape);
    // Nine channels in one comparison, three each for hidden, clipping and clip shape. The green
    // is the half-bright 0, 128, 0 and not 0, 255, 0.
    EXPECT_EQ((std::vector<int>{255, 0, 0, 0, 0, 255, 0, 128, 0}),
              (std::vector<int>{red.red, red.green, red.blue, blue.red, blue.green, blue.blue,
                                green.red, green.green, green.blue}));
}

// Keeps the order of the entries and does not skip those with id 0, so the comparison also fixes
// where the groups of the submenu are divided.
std::vector<int> AddIds(uint32_t type) {
    std::vector<int> ids;
    for (const DashMenuEntry& entry : DashAddObjectEntries(type)) ids.push_back(entry.id);
    return ids;
}

TEST(DashObjectTreeRulesTest, AddSubmenuOffersTheKindsThatFit) {
    // The zeros divide the list into three groups: the container, then tick marks, needle,
    // condition and state tracker, then the eleven shapes, picture and text included.
    const std::vector<int> drawing = {10406, 0,     10554, 10556, 10557, 10558,
                                      0,     10453, 10454, 10455, 10456, 10457,
                                      10458, 10459, 10460, 10461, 10553, 10555};
    const struct {
        uint32_t type;
        std::vector<int> ids;
    } cases[] = {
        {kZandelDashboard, {10405}}, {kZandelLayer, drawing},     {kZandelContainer, drawing},
        {kZandelNeedle, drawing},    {kZandelStateItem, drawing}, {kZandelStateTracker, {10559}},
        {kZandelCondition, {10404}}, {kZandelText, {10404}},      {kZandelLine, {10404}},
        {kZandelTickMarks, {10404}},
    };
    // Types that offer nothing still yield one entry, 10404, so the submenu is never empty for
    // them. A condition is among these although it accepts a paste as child, as the enabling test
    // shows.
    for (const auto& c : cases) EXPECT_EQ(c.ids, AddIds(c.type)) << c.type;

    const std::vector<DashMenuEntry> none = DashAddObjectEntries(kZandelText);
    EXPECT_STREQ("(none)", none[0].label);
    ZandelText text;
    // The placeholder entry can be seen but not chosen; its enabling is asked with a text selected
    // and nothing on the clipboard.
    EXPECT_FALSE(DashPopupItemEnabled(kDashMenuAddNone, text, nullptr));
    const std::vector<DashMenuEntry> dashboard = DashAddObjectEntries(kZandelDashboard);
    EXPECT_STREQ("Layer", dashboard[0].label);
    EXPECT_STREQ("Add a new layer object", dashboard[0].help);
    EXPECT_STREQ("Bezier Curve", FindDashAddEntry(10459)->label);
    EXPECT_STREQ("Pie Wedge", FindDashAddEntry(10460)->label);
}

// The popup's enabled items among 10305-10313, as a string of "+" and "-".
std::string Enabling(const ZandelObject& selected, const ZandelObject* clipboard) {
    std::string marks;
    // Counts through the ids one by one, so the nine menu constants from normalize to delete must
    // stay consecutive and in this order, or the marks shift against the expected strings.
    for (int id = kDashMenuNormalize; id <= kDashMenuDelete; ++id)
        marks += DashPopupItemEnabled(id, selected, clipboard) ? '+' : '-';
    return marks;
}

TEST(DashObjectTreeRulesTest, PopupEnablingFollowsTheSelectionAndTheClipboard) {
    // The second layer ends up with condition, line, needle and tracker in that order, and the
    // state item sits inside the tracker. The three clipboard objects stay outside the tree.
    ZandelDashboard root;
    ZandelObject* layer = root.GetChild(1);
    auto* condition = ZandelCreateObject(kZandelCondition);
    layer->AddChild(condition);
    auto* line = new ZandelLine;
    layer->AddChild(line);
    auto* needle = ZandelCreateObject(kZandelNeedle);
    layer->AddChild(needle);
    auto* tracker = new ZandelStateTracker;
    layer->AddChild(tracker);
    auto* stateItem = new ZandelStateItem;
    tracker->AddChild(stateItem);
    ZandelLayer clipLayer;
    ZandelLine clipLine;
    ZandelStateItem clipItem;

    // Order: normalize, up, down, copy, cut, paste before, after, as child, delete.
    const struct {
        const char* what;
        const ZandelObject* selected;
        const ZandelObject* clipboard;
        const char* marks;
    } cases[] = {
        {"root, empty clipboard", &root, nullptr, "---------"},
        {"root, a layer", &root, &clipLayer, "-------+-"},
        {"root, a line", &root, &clipLine, "---------"},
        {"layer, empty clipboard", layer, nullptr, "+++++---+"},
        // The root takes no line beside a layer; the layer takes it as a child.
        {"layer, a line", layer, &clipLine, "+++++--++"},
        {"layer, a layer", layer, &clipLayer, "+++++++-+"},
        {"condition, a line", condition, &clipLine, "-++++++++"},
        {"line, a line", line, &clipLine, "-++++++-+"},
        {"needle, a line", needle, &clipLine, "-++++++++"},
        {"tracker, a state item", tracker, &clipItem, "-++++++++"},
        {"tracker, a line", tracker, &clipLine, "-++++++-+"},
        {"state item, a line", stateItem, &clipLine, "+++++--++"},
        {"state item, a state item", stateItem, &clipItem, "+++++++++"},
    };
    // Up and down depend on having a parent, not on the position: the condition is the first child
    // and still has up enabled, the tracker is the last and still has down. The move functions
    // themselves report false at the ends. Paste before and after ask what the parent accepts,
    // paste as child asks the selection. For a state item with a line on the clipboard this gives
    // "--+", since the tracker around it takes no line but the item does.
    for (const auto& c : cases) EXPECT_EQ(c.marks, Enabling(*c.selected, c.clipboard)) << c.what;
}

TEST(DashObjectTreeRulesTest, AddItemsMakeTheirKindAndTheTwoGroups) {
    const struct {
        int id;
        uint32_t type;
    } kinds[] = {
        {10405, kZandelLayer},     {10406, kZandelContainer},    {10453, kZandelLine},
        {10454, kZandelEllipse},   {10455, kZandelRectangle},    {10456, kZandelRoundRectangle},
        {10457, kZandelArc},       {10458, kZandelPolygon},      {10459, kZandelCurve},
        {10460, kZandelWedge},     {10461, kZandelPath},         {10553, kZandelPicture},
        {10554, kZandelTickMarks}, {10555, kZandelText},         {10556, kZandelNeedle},
        {10557, kZandelCondition}, {10558, kZandelStateTracker}, {10559, kZandelStateItem},
    };
    for (const auto& kind : kinds) {
        // The new object has no parent yet, so the test owns it and frees it at the end of each
        // round.
        std::unique_ptr<ZandelObject> made(NewDashObjectForMenuItem(kind.id));
        ASSERT_NE(nullptr, made) << kind.id;
        EXPECT_EQ(kind.type, made->GetTypeId()) << kind.id;
    }
    // Ids that stand for no kind give null, both the placeholder of the add submenu and a command
    // such as copy.
    EXPECT_EQ(nullptr, NewDashObjectForMenuItem(kDashMenuAddNone));
    EXPECT_EQ(nullptr, NewDashObjectForMenuItem(kDashMenuCopy));

    std::unique_ptr<ZandelObject> ticks(NewDashObjectForMenuItem(kDashMenuAddTickMarks));
    // The tick marks come with a line and a text already inside. The count is asserted first
    // because the lines below index into the children.
    ASSERT_EQ(2, ticks->GetChildCount());
    EXPECT_EQ(kZandelLine, ticks->GetChild(0)->GetTypeId());
    auto* label = dynamic_cast<ZandelText*>(ticks->GetChild(1));
    ASSERT_NE(nullptr, label);
    // The label text is a printf-style format, so a tick value of 12.0 would print as "12".
    EXPECT_STREQ("%.0f", label->GetText().c_str());

    std::unique_ptr<ZandelObject> condition(NewDashObjectForMenuItem(kDashMenuAddCondition));
    EXPECT_EQ(kZandelCondition, condition->GetTypeId());
    ASSERT_EQ(2, condition->GetChildCount());
    // The words in round brackets are the descriptions of two containers without ids, as in the
    // label rules above. The true branch must come first.
    EXPECT_EQ("Container (True)", TreeText(DashObjectItemLabel(*condition->GetChild(0))));
    EXPECT_EQ("Container (False)", TreeText(DashObjectItemLabel(*condition->GetChild(1))));
}

// A layer holding the lines a, b and c, and a clipboard container "box" with a line "inner".
class DashTreeEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Points into root_ and owns nothing; it stays valid because the layer is not deleted by
        // the tests.
        layer_ = root_.GetChild(1);
        for (const char* id : {"a", "b", "c"}) layer_->AddChild(NamedLine(id));
        clipboard_.SetId("box");
        clipboard_.AddChild(NamedLine("inner"));
    }
    // Looks up the position at the moment of the call, so the same index can name another object
    // after a paste or a move.
    ZandelObject* Child(int index) { return layer_->GetChild(index); }

    ZandelDashboard root_;
    ZandelObject* layer_ = nullptr;
    // Lives outside the tree. The paste functions only copy from it, so it can be pasted
    // repeatedly.
    ZandelContainer clipboard_;
};

TEST_F(DashTreeEditTest, PastesLandBeforeAfterOrInsideAsIndependentCopies) {
    // Puts the first copy at index 0 and shifts the lines by one, which is why c is Child(3) in
    // the next paste and a is Child(1) in the one after.
    ZandelObject* first = PasteCopyBefore(*Child(0), clipboard_);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(0, DashChildIndex(*first));
    ZandelObject* last = PasteCopyAfter(*Child(3), clipboard_);
    ASSERT_NE(nullptr, last);
    EXPECT_EQ(4, DashChildIndex(*last));
    ZandelObject* middle = PasteCopyAfter(*Child(1), clipboard_);  // after a
    EXPECT_EQ(2, DashChildIndex(*middle));
    EXPECT_EQ("box a box b c box", ChildIds(*layer_));

    // Each paste is a deep copy of its own: changing one changes neither the others nor the
    // clipboard.
    first->SetId("changed");
    first->GetFirstChild()->SetId("changed inner");
    EXPECT_EQ("changed a box b c box", ChildIds(*layer_));
    EXPECT_EQ("inner", ChildIds(*middle));
    EXPECT_EQ("inner", ChildIds(clipboard_));
    EXPECT_NE(clipboard_.GetFirstChild(), middle->GetFirstChild());
    // A pasted copy counts as changed from the start.
    EXPECT_TRUE(middle->IsDirty());

    ZandelObject* inside = PasteCopyAsChild(*middle, clipboard_);
    ASSERT_NE(nullptr, inside);
    EXPECT_EQ(middle, inside->GetParent());
    // Pasting as child appends behind the existing children, so "box" follows "inner".
    EXPECT_EQ("inner box", ChildIds(*middle));
    // Nothing beside the root.
    EXPECT_EQ(nullptr, PasteCopyBefore(root_, clipboard_));
    EXPECT_EQ(nullptr, PasteCopyAfter(root_, clipboard_));
}

TEST_F(DashTreeEditTest, MovesKeepChildrenAndStopAtTheEnds) {
    // Child(2) is still c here, so the box starts in last place, at index 3. Three moves up bring
    // it to the front and the fourth has nowhere to go.
    ZandelObject* moved = PasteCopyAfter(*Child(2), clipboard_);  // a b c box
    EXPECT_TRUE(MoveDashObjectUp(*moved));
    EXPECT_TRUE(MoveDashObjectUp(*moved));
    EXPECT_EQ("a box b c", ChildIds(*layer_));
    EXPECT_EQ("inner", ChildIds(*moved));
    EXPECT_TRUE(MoveDashObjectUp(*moved));
    EXPECT_FALSE(MoveDashObjectUp(*moved));
    EXPECT_EQ("box a b c", ChildIds(*layer_));
    EXPECT_FALSE(MoveDashObjectDown(*Child(3)));
    // Child(2) is b in "box a b c", and one step down swaps it with c.
    EXPECT_TRUE(MoveDashObjectDown(*Child(2)));
    EXPECT_EQ("box a c b", ChildIds(*layer_));
    // The root has no siblings to pass, so both directions report false and leave it alone.
    EXPECT_FALSE(MoveDashObjectUp(root_));
    EXPECT_FALSE(MoveDashObjectDown(root_));
}

TEST_F(DashTreeEditTest, DeleteRemovesTheSubtreeAndMarksTheParent) {
    ZandelObject* box = PasteCopyAfter(*Child(0), clipboard_);
    // Cut as the tree does it: a copy, the original deleted, the copy pasted elsewhere.
    std::unique_ptr<ZandelObject> cut(box->Clone());
    // Clears the mark left by building the tree, so the check below can only see the one set by
    // the delete.
    layer_->SetDirty(false);
    DeleteDashObject(box);
    EXPECT_EQ("a b c", ChildIds(*layer_));
    EXPECT_TRUE(layer_->IsDirty());
    auto* target = new ZandelContainer;
    target->SetId("target");
    root_.GetChild(0)->AddChild(target);
    // Pastes a copy of the copy; the cut object itself remains with its unique_ptr.
    PasteCopyAsChild(*target, *cut);
    EXPECT_EQ("box", ChildIds(*target));
    EXPECT_EQ("inner", ChildIds(*target->GetFirstChild()));
    // The root is a member of the fixture and was not created with new, so it must not be freed
    // through this call.
    DeleteDashObject(&root_);  // the root stays
    EXPECT_EQ(2, root_.GetChildCount());
}

TEST_F(DashTreeEditTest, NormalizeMovesTheTransformationIntoTheChildren) {
    auto* box = dynamic_cast<ZandelContainer*>(PasteCopyAfter(*Child(2), clipboard_));
    auto* inner = dynamic_cast<ZandelLine*>(box->GetFirstChild());
    // Taken by value, so it keeps the starting position while the line is moved.
    const ZandelPoint start = inner->GetStartPoint();
    // True means that the object can be normalized, not that something changed.
    EXPECT_TRUE(NormalizeDashObject(*box));  // neutral: nothing moves
    EXPECT_DOUBLE_EQ(start.x, inner->GetStartPoint().x);
    EXPECT_DOUBLE_EQ(start.y, inner->GetStartPoint().y);

    box->SetOffsetX(15.0);
    EXPECT_TRUE(NormalizeDashObject(*box));
    // The container's offset of 15 is added to the line's own coordinates and then reset to 0, so
    // the line is drawn in the same place as before.
    EXPECT_DOUBLE_EQ(start.x + 15.0, inner->GetStartPoint().x);
    EXPECT_DOUBLE_EQ(0.0, box->GetOffsetX());
    EXPECT_FALSE(NormalizeDashObject(*inner));
    ZandelStateItem item;
    // An item without children also succeeds, while a line and the root are refused. This matches
    // the normalize marks in the popup test.
    EXPECT_TRUE(NormalizeDashObject(item));
    EXPECT_FALSE(NormalizeDashObject(root_));
}

}  // namespace

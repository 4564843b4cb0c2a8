// The flat entry points: loading and saving roots through files and elements with their
// password prompts, the value pass over a whole tree, the callback table and the designer
// singleton.
#include "vector/core/vector_entry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/vector/core/vector_document_fixture.h"
#include "tests/vector/core/vector_live_fixture.h"
#include "tests/vector/core/vector_test_fixture.h"
#include "vector/core/vector_choice.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_needle.h"
#include "vector/core/vector_password.h"
#include "vector/core/vector_value.h"

namespace {

using vectortest::PropertyDoc;
using vectortest::RecordingCallbacks;
using vectortest::RecordingPrompts;
using vectortest::ScratchFolder;
using vectortest::TestShape;

// Lets a unique_ptr release loaded roots through the library's own delete entry point, also when a
// fatal assertion leaves the test early.
struct EntryRootDeleter {
    void operator()(ZandelObject* root) const { ZandelDeleteObject(root); }
};
using EntryRoot = std::unique_ptr<ZandelObject, EntryRootDeleter>;

std::string EntrySaveProtected(const ScratchFolder& folder, const char* name, const char* open,
                               const char* edit) {
    ZandelDashboard root;
    // The root stores hashes, while the prompts in the tests answer with the plain password, so a
    // load has to hash the answer before it can match.
    root.SetOpenPassword(ZandelHashPassword(open));
    root.SetEditPassword(ZandelHashPassword(edit));
    // A new root has this flag off, so finding it on after a load proves that the value came from
    // the file.
    root.SetMaintainAspectRatio(true);
    const std::string path = folder.Path(name);
    // This has to be EXPECT because a fatal assertion cannot be used in a function that returns a
    // value. After a failed save the test goes on and fails again at its load.
    EXPECT_TRUE(ZandelSaveFile(&root, path.c_str()));
    return path;
}

// Loads the same protected file twice, first with a wrong answer and then with the right one. The
// wrong answer costs one prompt and one notice and ends the load; there is no second try.
TEST(VectorEntry, AnOpenPasswordIsAskedOnceAndAWrongOneGivesNull) {
    ScratchFolder folder;
    const std::string path = EntrySaveProtected(folder, "open.gxf", "secret", "");
    {
        // The inner scope ends this recorder before the next one is made, so the counts checked
        // below start from zero.
        RecordingPrompts prompts;
        prompts.answers = {"guess"};
        EXPECT_EQ(nullptr, ZandelLoadFile(path.c_str()));
        EXPECT_EQ(1u, prompts.asked.size());
        EXPECT_EQ(1, prompts.invalidShown);
    }
    RecordingPrompts prompts;
    prompts.answers = {"secret"};
    EntryRoot root(ZandelLoadFile(path.c_str()));
    ASSERT_NE(nullptr, root);
    ASSERT_EQ(1u, prompts.asked.size());
    EXPECT_EQ(ZandelPasswordKind::kOpen, prompts.asked[0]);
    EXPECT_EQ(0, prompts.invalidShown);
    EXPECT_TRUE(ZandelGetMaintainAspectRatio(root.get()));
    EXPECT_EQ(nullptr, ZandelLoadFile(folder.Path("missing.gxf").c_str()));
}

TEST(VectorEntry, AnEditPasswordAloneAndElementLoadsNeverAsk) {
    ScratchFolder folder;
    const std::string path = EntrySaveProtected(folder, "edit.gxf", "", "secret");
    RecordingPrompts prompts;
    EntryRoot root(ZandelLoadFile(path.c_str()));
    ASSERT_NE(nullptr, root);
    EXPECT_TRUE(prompts.asked.empty());

    // Into an element and back, with both passwords set: no prompt either.
    ZandelDashboard protectedRoot;
    protectedRoot.SetOpenPassword(ZandelHashPassword("a"));
    protectedRoot.SetEditPassword(ZandelHashPassword("b"));
    // A needle inside a layer makes the element round trip cover nested objects and not just the
    // root's own properties.
    protectedRoot.GetFirstChild()->AddChild(new ZandelNeedle);
    PropertyDoc doc;
    ASSERT_TRUE(ZandelSaveNode(&protectedRoot, doc.Root()));
    XmlElementHandle element = doc.Reparse();
    EntryRoot fromNode(ZandelLoadNode(doc.Node(), element));
    ASSERT_NE(nullptr, fromNode);
    EXPECT_TRUE(prompts.asked.empty());
    // The two checks guard the chained calls below, which would otherwise dereference null if a
    // level were lost on the way.
    ASSERT_NE(nullptr, fromNode->GetFirstChild());
    ASSERT_NE(nullptr, fromNode->GetFirstChild()->GetFirstChild());
    EXPECT_EQ(kZandelNeedle, fromNode->GetFirstChild()->GetFirstChild()->GetTypeId());

    PropertyDoc empty;
    // An element that holds no saved root gives null and not a default dashboard.
    EXPECT_EQ(nullptr, ZandelLoadNode(empty.Node(), empty.Root()));
}

TEST(VectorEntry, SavingANullRootFailsAndWritesNothing) {
    PropertyDoc doc;
    EXPECT_FALSE(ZandelSaveNode(nullptr, doc.Root()));
    // The failure has to come before the first write, or a partial element would stay behind in
    // the caller's document.
    EXPECT_EQ(nullptr, doc.Node()->FirstChildElement(doc.Root()));
    ScratchFolder folder;
    EXPECT_FALSE(ZandelSaveFile(nullptr, folder.Path("none.gxf").c_str()));
    EXPECT_EQ("", vectortest::ReadBytes(folder.Path("none.gxf")));
    // Null is accepted here and does nothing; the getter below answers false for it.
    ZandelDeleteObject(nullptr);
    EXPECT_FALSE(ZandelGetMaintainAspectRatio(nullptr));
}

// Appends its id to the shared list on each value pass.
class EntryVisitRecorder : public ZandelContainer {
public:
    EntryVisitRecorder(const char* id, std::vector<std::string>* visits) : visits_(visits) {
        SetId(id);
    }
    // Records the visit and does not descend. Whatever the list shows about children therefore
    // comes from the walk in ZandelUpdateValues, not from the objects passing the call on.
    void UpdateValues() override { visits_->push_back(GetId().c_str()); }

private:
    // Borrowed from the test, which must keep the list alive for as long as value passes run over
    // the tree.
    std::vector<std::string>* visits_;
};

TEST(VectorEntry, TheValuePassVisitsDepthFirstParentFirstHiddenBranchesIncluded) {
    std::vector<std::string> visits;
    ZandelDashboard root;
    ZandelObject* background = root.GetFirstChild();
    // Builds a with the children a1 and a2, and a1x below a1. The expected order finishes the
    // branch under a1 before it reaches a2, then goes on to b, and takes the second layer's c
    // last.
    auto* a = new EntryVisitRecorder("a", &visits);
    auto* a1 = new EntryVisitRecorder("a1", &visits);
    a1->AddChild(new EntryVisitRecorder("a1x", &visits));
    a->AddChild(a1);
    a->AddChild(new EntryVisitRecorder("a2", &visits));
    background->AddChild(a);
    background->AddChild(new EntryVisitRecorder("b", &visits));
    root.GetChild(1)->AddChild(new EntryVisitRecorder("c", &visits));
    ZandelUpdateValues(&root);
    EXPECT_EQ((std::vector<std::string>{"a", "a1", "a1x", "a2", "b", "c"}), visits);

    // A needle in the branch a condition hides is refreshed all the same.
    RecordingCallbacks host;
    auto* condition = new ZandelCondition;
    condition->GetValue1().SetPid("SAE.VSS");
    // The first child is the branch shown while the condition holds and the second the one shown
    // when it does not. The empty container fills the first place so that the needle lands in the
    // second.
    condition->AddChild(new ZandelContainer);
    auto* needle = new ZandelNeedle;
    condition->AddChild(needle);
    root.GetChild(1)->AddChild(condition);
    host.number = 0.0;  // the condition holds: the needle's branch is hidden
    ZandelUpdateValues(&root);
    EXPECT_FALSE(needle->IsVisible(false));
    // The condition asks for its value before the needle does, parent first again. The needle was
    // given no pid, so SAE.RPM is its default.
    EXPECT_EQ((std::vector<std::string>{"SAE.VSS", "SAE.RPM"}), host.Pids());
    host.number = 2500.0;
    ZandelUpdateValues(&root);
    EXPECT_EQ(2500.0, needle->GetValue().GetNumber());
}

// Valid indexes are 1 and 2. Setting at a higher one returns the index itself and leaves both
// entries alone, and reading at 0 or 3 gives null.
TEST(VectorEntry, TheCallbackTableIgnoresIndexesPastTwo) {
    RecordingCallbacks host;
    const ZandelValueCallback one = ZandelGetValueCallback(1);
    const ZandelValueCallback two = ZandelGetValueCallback(2);
    EXPECT_EQ(3u, ZandelSetValueCallback(3, ZandelGetValueCallback(1)));
    // This number fits an unsigned 32-bit integer but not a signed one; a signed comparison would
    // see a negative value and could let it past the upper bound.
    EXPECT_EQ(4000000000u, ZandelSetValueCallback(4000000000u, nullptr));
    EXPECT_EQ(one, ZandelGetValueCallback(1));
    EXPECT_EQ(two, ZandelGetValueCallback(2));
    EXPECT_EQ(nullptr, ZandelGetValueCallback(0));
    EXPECT_EQ(nullptr, ZandelGetValueCallback(3));
    host.text = "Engine Speed";
    host.number = 812.0;
    EXPECT_STREQ("Engine Speed", ZandelGetValueText("SAE.RPM", 1, 1).c_str());
    EXPECT_EQ(812.0, ZandelGetValueNumber("SAE.RPM", 4, 2));
}

// A root with a counting box in each layer and, on the top layer, a needle turning a thin
// segment from (50, 50) to (80, 50) and a condition over a red and a blue square.
struct EntryLiveRoot {
    EntryLiveRoot() {
        // Each box counts its draws, so its count tells how often the layer it sits in was
        // redrawn. The pointer is kept on the side while the object lives in the root's tree.
        root.GetChild(0)->AddChild(lower = TestShape::Box(0, 0, 10, 10, {0, 160, 0, 255}));
        root.GetChild(1)->AddChild(upper = TestShape::Box(90, 90, 10, 10, {0, 160, 0, 255}));
        needle = new ZandelNeedle;
        needle->AddChild(TestShape::Segment({50, 50}, {80, 50}, 1.0));
        root.GetChild(1)->AddChild(needle);
        condition = new ZandelCondition;
        // Both squares cover the same area, so one pixel inside it tells which branch was drawn:
        // red for the first, blue for the second.
        condition->AddChild(TestShape::Box(5, 80, 10, 10, {255, 0, 0, 255}));
        condition->AddChild(TestShape::Box(5, 80, 10, 10, {0, 0, 255, 255}));
        root.GetChild(1)->AddChild(condition);
    }
    // On pixels, as a window's context is.
    void Render() {
        // The identity matrix drops whatever transform the surface carries, and the save and
        // restore pair puts it back for the checks that follow. The root then fits its 100 units
        // to 200 pixels, two pixels a unit, so the square at (5, 80) covers pixels 10 to 30 across
        // and 160 to 180 down.
        cairo_save(canvas.cr());
        cairo_identity_matrix(canvas.cr());
        root.Render(canvas.cr(), canvas.Width(), canvas.Height());
        cairo_restore(canvas.cr());
    }
    ZandelDashboard root;
    TestShape* lower;
    TestShape* upper;
    ZandelNeedle* needle;
    ZandelCondition* condition;
    vectortest::CanvasSurface canvas{200, 200};
};

TEST(VectorEntry, WithoutCallbacksValuesAreEmptyAndZeroAndTheDashboardStillRenders) {
    EntryLiveRoot live;
    // The test number must not leak into a live pass: after the update the needle reads 0, not 50.
    live.needle->SetTestNumber(50);
    live.condition->GetValue2().SetValueType(1);
    // With And, the red square appears only if both clauses hold, so a single pixel checks the
    // numeric and the text comparison together.
    live.condition->SetLogicOperator(ZandelCondition::kLogicAnd);
    live.condition->SetOperator2(ZandelCondition::kEqual);
    live.condition->SetConditionValue2("");
    ZandelUpdateValues(&live.root);
    EXPECT_EQ(0.0, live.needle->GetValue().GetNumber());
    EXPECT_STREQ("", live.condition->GetValue2().GetText().c_str());
    live.Render();
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(live.canvas.cr()));
    // Pixel (150, 100) is the point (75, 50), which lies on the segment as it was built, before
    // any turn.
    EXPECT_GT(live.canvas.Darkness(150, 100), 0.9);    // the needle at the range start
    EXPECT_EQ(0xFF0000u, live.canvas.Pixel(20, 170));  // 0 = "0" and "" = "": the first
    EXPECT_EQ(0x00A000u, live.canvas.Pixel(5, 5));     // the lower layer
}

// Follows the two draw counts through equal, nearly equal and clearly different values. A static
// layer must not pay for a needle that moves in another one.
TEST(VectorEntry, AnUnchangedValueRedrawsNoCacheAndAChangedOneOnlyItsLayer) {
    RecordingCallbacks host;
    EntryLiveRoot live;
    host.number = 2000;
    ZandelUpdateValues(&live.root);
    live.Render();
    // The first render has to fill both caches, so one draw each is the base for the counts that
    // follow.
    ASSERT_EQ(1, live.lower->DrawCount());
    ASSERT_EQ(1, live.upper->DrawCount());
    for (int pass = 0; pass < 3; ++pass) {
        ZandelUpdateValues(&live.root);
        live.Render();
    }
    EXPECT_EQ(1, live.lower->DrawCount());
    EXPECT_EQ(1, live.upper->DrawCount());
    EXPECT_FALSE(live.root.GetChild(1)->IsDirty());
    // Doubles near 2000 lie about 2.27e-13 apart, so this literal is stored two steps above 2000.
    // It is a different number, yet it must count as unchanged and cause no redraw.
    host.number = 2000.0000000000005;  // within 2 ULPs
    ZandelUpdateValues(&live.root);
    live.Render();
    EXPECT_EQ(1, live.upper->DrawCount());
    host.number = 50;
    ZandelUpdateValues(&live.root);
    live.Render();
    // The lower layer stays at one draw while the upper one, which holds the needle, goes to two.
    EXPECT_EQ(1, live.lower->DrawCount());
    EXPECT_EQ(2, live.upper->DrawCount());
    // Pixel (65, 135) is 35 left of and 35 below the centre at (100, 100), which is 135 degrees
    // clockwise from the segment's start along the x axis. Its distance of about 49 pixels is
    // within the segment's 60.
    EXPECT_GT(live.canvas.Darkness(65, 135), 0.9);  // turned 135 degrees
}

TEST(VectorEntry, ZoomAndTheUncachedRenderReachTheRoot) {
    EntryLiveRoot live;
    ZandelSetZoom(&live.root, 0.5);
    EXPECT_EQ(0.5, live.root.GetZoom());
    ZandelSetZoom(live.needle, 2.0);  // not a root: nothing
    ZandelSetZoom(nullptr, 2.0);
    vectortest::CanvasSurface print(100, 100);
    cairo_identity_matrix(print.cr());
    ZandelRenderUncached(&live.root, print.cr(), 100, 100);
    // At 100 pixels one unit is one pixel. Halving about (50, 50) moves the box from 0 to 10 onto
    // 25 to 30, and 27 falls inside it.
    EXPECT_EQ(0x00A000u, print.Pixel(27, 27));  // the lower box, halved about the centre
    EXPECT_EQ(1, live.lower->DrawCount());
    // The layer has not been rendered through its cache yet, so it must still be marked dirty. Had
    // the uncached render cleared the mark, a later window render could take an unfilled cache for
    // a current one.
    EXPECT_TRUE(live.root.GetChild(0)->IsDirty());  // the window's caches are left alone
    ZandelRenderUncached(nullptr, print.cr(), 100, 100);
}

// A designer stand-in that counts what the library asks of it.
class EntryFakeEditor : public ZandelEditor {
public:
    void Raise() override { ++raised; }
    void ForceClose() override {
        ++closed;
        // Reports the closing back to the library, with the same call the test below makes
        // directly for a frame that closes by itself.
        ZandelEditorClosed(this);
    }
    int raised = 0;
    int closed = 0;
};

class EntryFakeFactory : public ZandelEditorFactory {
public:
    ZandelEditor* CreateEditor() override {
        editors.push_back(std::make_unique<EntryFakeEditor>());
        // The factory keeps ownership and hands out a borrowed pointer. The editors sit on the
        // heap, so the pointer stays valid when the vector grows.
        return editors.back().get();
    }
    std::vector<std::unique_ptr<EntryFakeEditor>> editors;
};

TEST(VectorEntry, TheDesignerIsOneFrameRaisedWhenOpenedAgain) {
    ZandelOpenEditor();  // nothing installed: nothing opens
    EXPECT_EQ(nullptr, ZandelGetOpenEditor());
    EntryFakeFactory factory;
    InstallZandelEditorFactory(&factory);
    ZandelOpenEditor();
    ZandelOpenEditor();
    ASSERT_EQ(1u, factory.editors.size());
    // Two opens give one raise: the first makes the frame without raising it, and the second finds
    // it open.
    EXPECT_EQ(1, factory.editors[0]->raised);
    ZandelCloseEditor();
    EXPECT_EQ(1, factory.editors[0]->closed);
    EXPECT_EQ(nullptr, ZandelGetOpenEditor());
    ZandelCloseEditor();
    // Closing with no frame open does nothing, so the count stays at one.
    EXPECT_EQ(1, factory.editors[0]->closed);

    // The frame's own close lets the next open make a new one.
    ZandelOpenEditor();
    ASSERT_EQ(2u, factory.editors.size());
    ZandelEditorClosed(factory.editors[1].get());
    ZandelOpenEditor();
    EXPECT_EQ(3u, factory.editors.size());
    // The closed frame was not raised, so the third open made a new one instead of going back to
    // it.
    EXPECT_EQ(0, factory.editors[1]->raised);
    ZandelCloseEditor();
    // The factory is local to this test, so it is uninstalled, after the last frame is closed,
    // before it goes out of scope; otherwise the library would keep a dangling pointer.
    InstallZandelEditorFactory(nullptr);
}

}  // namespace

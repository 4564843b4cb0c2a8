/*
 * These helpers let a test drive the designer without a person at the screen. The scripted prompts
 * register themselves as the designer's prompts, log what is asked and answer from queues the test
 * fills. The test class opens the designer on set-up, keeps its frame in frame_ for the tree,
 * model and command helpers, and closes it on tear-down. Those helpers use frame_ unchecked, so
 * they need a successful OpenDesigner and no completed CloseDesigner since.
 */
#include "tests/designer/designer_fixture.h"

#include <wx/gdicmn.h>
#include <wx/treectrl.h>

#include "designer/dash_edit_frame.h"
#include "designer/dash_object_view.h"
#include "tests/app/app_gui_fixture.h"
#include "vector/core/vector_entry.h"

namespace designertest {

namespace {

std::string FixtureUtf8(const wxString& text) { return text.utf8_string(); }

template <typename T>
T FixtureNext(std::deque<T>& queue, const T& otherwise) {
    if (queue.empty()) return otherwise;
    // Copied before the pop, because pop_front destroys the element that front refers to.
    T next = queue.front();
    queue.pop_front();
    return next;
}

void FixtureTreeLines(const wxTreeCtrl* tree, const wxTreeItemId& item, int depth,
                      std::string& text) {
    text += std::string(2 * depth, ' ') + FixtureUtf8(tree->GetItemText(item)) + "\n";
    // Each level of the recursion has its own cookie, so walking a child's subtree does not
    // disturb the walk over its siblings.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
         child = tree->GetNextChild(item, cookie)) {
        FixtureTreeLines(tree, child, depth + 1, text);
    }
}

}  // namespace

ScriptedDesignerPrompts::ScriptedDesignerPrompts() { SetDesignerPrompts(this); }

// Resets to null instead of to an earlier instance, so the lifetimes of two instances must not
// overlap.
ScriptedDesignerPrompts::~ScriptedDesignerPrompts() { SetDesignerPrompts(nullptr); }

SaveChangesAnswer ScriptedDesignerPrompts::AskSaveChanges(wxWindow*, const wxString&,
                                                          const wxString& caption) {
    asked_.push_back("save question: " + FixtureUtf8(caption));
    return FixtureNext(saveAnswers, SaveChangesAnswer::kCancel);
}

bool ScriptedDesignerPrompts::ChooseFile(wxWindow*, const FrameFileDialogDef& def, wxString& path) {
    asked_.push_back(std::string("file: ") + def.Title);
    const std::string file = FixtureNext(files, std::string());
    // An exhausted queue and a queued empty entry both end here, and path keeps the caller's
    // value.
    if (file.empty()) return false;
    path = wxString::FromUTF8(file);
    return true;
}

bool ScriptedDesignerPrompts::ChooseImageFile(wxWindow*, const wxString& message, const wxString&,
                                              wxString& path) {
    asked_.push_back("image file: " + FixtureUtf8(message));
    // Takes from the same queue as ChooseFile, so a test must queue the names in the order in
    // which the two dialogs appear.
    const std::string file = FixtureNext(files, std::string());
    if (file.empty()) return false;
    path = wxString::FromUTF8(file);
    return true;
}

bool ScriptedDesignerPrompts::AskReplaceFile(wxWindow*, const wxString& path) {
    asked_.push_back("replace: " + FixtureUtf8(path));
    return FixtureNext(replaceAnswers, false);
}

bool ScriptedDesignerPrompts::Confirm(wxWindow*, const wxString& text, const wxString& caption) {
    asked_.push_back("confirm: " + FixtureUtf8(caption) + ": " + FixtureUtf8(text));
    return FixtureNext(confirmAnswers, false);
}

void ScriptedDesignerPrompts::ShowError(wxWindow*, const wxString& text, const wxString& caption) {
    asked_.push_back("error: " + FixtureUtf8(caption) + ": " + FixtureUtf8(text));
}

// Only the caption is logged; unlike ShowError, the text is dropped.
void ScriptedDesignerPrompts::ShowInfo(wxWindow*, const wxString&, const wxString& caption) {
    asked_.push_back("info: " + FixtureUtf8(caption));
}

std::vector<std::string> ScriptedDesignerPrompts::Take() {
    std::vector<std::string> taken;
    taken.swap(asked_);
    return taken;
}

void DesignerTest::SetUp() {
    ORV_NEED_DISPLAY();
    InstallDashEditorFactory();
    // A failure here skips the test body, but TearDown still runs and so has to cope with a null
    // frame.
    ASSERT_NE(nullptr, OpenDesigner());
}

void DesignerTest::TearDown() {
    if (GetDashEditFrame() != nullptr) {
        // Cleared first, so that closing raises no save question.
        GetDashEditFrame()->SetModified(false);
        ZandelCloseEditor();
    }
    PumpWindowEvents(true);
    RemoveDashEditorFactory();
}

DashEditFrame* DesignerTest::OpenDesigner() {
    ZandelOpenEditor();
    frame_ = GetDashEditFrame();
    PumpWindowEvents(true);
    return frame_;
}

bool DesignerTest::CloseDesigner() {
    if (frame_ == nullptr) return true;
    // False lets the close handler veto; frame_ then stays set and the test can go on with the
    // open designer.
    const bool closed = frame_->Close(false);
    PumpWindowEvents(true);
    if (closed) frame_ = nullptr;
    return closed;
}

DashObjectView* DesignerTest::View() const { return frame_->GetObjectView(); }

std::string TreeTextOf(const DashObjectView& view) {
    std::string text;
    const wxTreeCtrl* tree = view.GetTree();
    // An empty tree gives an empty string; otherwise the root is the first line, unindented.
    if (tree->GetRootItem().IsOk()) FixtureTreeLines(tree, tree->GetRootItem(), 0, text);
    return text;
}

std::string DesignerTest::TreeText() const { return TreeTextOf(*View()); }

std::string DesignerTest::ModelText(const ZandelObject& object, int depth) {
    // The object itself is the first line. From depth 0, a grandchild is at depth 2 and gets four
    // blanks.
    std::string text = std::string(2 * depth, ' ') + FixtureUtf8(object.GetTypeName()) + "\n";
    for (const ZandelObject* child = object.GetFirstChild(); child != nullptr;
         child = child->GetNextSibling()) {
        text += ModelText(*child, depth + 1);
    }
    return text;
}

void DesignerTest::Select(ZandelObject* object) {
    const wxTreeItemId item = View()->FindItem(object);
    // A failed assertion leaves only this function; the calling test runs on with the old
    // selection.
    ASSERT_TRUE(item.IsOk());
    View()->GetTree()->SelectItem(item);
}

ZandelObject* DesignerTest::Selected() const { return View()->GetSelectedObject(); }

void DesignerTest::TreeCommand(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(View());
    // Handled before this returns, so a test can check the effect at once. The result is ignored:
    // an id without a handler passes silently.
    View()->GetEventHandler()->ProcessEvent(command);
}

void DesignerTest::FrameCommand(int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(frame_);
    frame_->GetEventHandler()->ProcessEvent(command);
}

std::string DesignerTest::DocumentText() const {
    return vectortest::DocumentText(frame_->GetDashboard());
}

std::string DesignerTest::Title() const { return FixtureUtf8(frame_->GetTitle()); }

std::string SaveScreenArea(const wxRect& area, const std::string& name) {
    if (!guitest::WaitUntilAreaPainted(area)) return std::string();
    const std::string path = std::string(ORV_TEST_BINARY_DIR) + "/" + name;
    // The path is returned only if the save succeeded, so a non-empty result means that this call
    // wrote the picture.
    return SaveScreenAreaAs(area, path) ? path : std::string();
}

}  // namespace designertest

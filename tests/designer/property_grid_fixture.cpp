/*
 * Runs a property grid in a real frame and answers its point picks, list editors and image prompts
 * from scripts, so that no modal dialog waits for a user. SetUp installs the pick source and the
 * editor factory, and TearDown removes them before the window goes. The typing and button helpers
 * act on the selected row's own controls and judge success by whether the list of changed rows has
 * grown, which the handler bound in SetUp fills.
 */
#include "tests/designer/property_grid_fixture.h"

#include <wx/button.h>
#include <wx/textctrl.h>

namespace propertytest {

namespace {

// A list editor whose outcome is fixed when it is made: RunModal returns at once with the given
// result. What the caller does with it is noted in the shared run, which the test can still read
// after the editor is destroyed.
template <typename List>
class ScriptedEditor : public ListEditorDialog<List> {
public:
    ScriptedEditor(const List& answer, int result, bool modified, std::shared_ptr<EditorRun> run)
        : answer_(answer), result_(result), modified_(modified), run_(std::move(run)) {}
    wxSize DialogSize() const override { return run_->size; }
    void MoveTo(const wxPoint& position) override { run_->movedTo = position; }
    int RunModal() override {
        run_->ran = true;
        return result_;
    }
    bool IsModified() const override { return modified_; }
    const List& GetEditedList() const override { return answer_; }

private:
    const List answer_;
    const int result_;
    const bool modified_;
    const std::shared_ptr<EditorRun> run_;
};

// Without a scripted list the editor hands back the list it was given, while result and modified
// still apply. The given list is overwritten at each call, whereas runs gains one entry per
// editor.
template <typename List>
std::unique_ptr<ListEditorDialog<List>> MakeScriptedEditor(
    const char* kind, const List& list, const ListEditorRequest& request,
    const std::unique_ptr<List>& scripted, int result, bool modified, List& given,
    std::vector<std::shared_ptr<EditorRun>>& runs) {
    given = list;
    auto run = std::make_shared<EditorRun>();
    run->kind = kind;
    run->request = request;
    run->size = wxSize(300, 200);
    runs.push_back(run);
    return std::make_unique<ScriptedEditor<List>>(scripted ? *scripted : list, result, modified,
                                                  run);
}

}  // namespace

// The pick is counted even when it is cancelled. An empty queue stands for a cancel and leaves the
// point untouched.
bool ScriptedPick::PickPoint(PGPoint& point) {
    ++picks;
    if (answers.empty()) return false;
    point = answers.front();
    answers.pop_front();
    return true;
}

std::unique_ptr<ListEditorDialog<wxArrayPGPoint>> ScriptedEditors::MakePointEditor(
    const wxArrayPGPoint& list, const ListEditorRequest& request) {
    return MakeScriptedEditor("points", list, request, points, result, modified, pointsGiven, runs);
}

std::unique_ptr<ListEditorDialog<ZandelPathStructArray>> ScriptedEditors::MakePathEditor(
    const ZandelPathStructArray& list, const ListEditorRequest& request) {
    return MakeScriptedEditor("path", list, request, path, result, modified, pathGiven, runs);
}

std::unique_ptr<ListEditorDialog<ZandelColorStopArray>> ScriptedEditors::MakeColorStopEditor(
    const ZandelColorStopArray& list, const ListEditorRequest& request) {
    return MakeScriptedEditor("stops", list, request, stops, result, modified, stopsGiven, runs);
}

bool ScriptedImagePrompts::ChooseImageFile(wxWindow* window, const wxString& text,
                                           const wxString& filter, wxString& path) {
    ++dialogs;
    parent = window;
    message = Utf8(text);
    wildcard = Utf8(filter);
    // An empty answer is a cancelled dialog: the path stays as it was, but the request has already
    // been recorded.
    if (answer.empty()) return false;
    path = wxString::FromUTF8(answer.c_str());
    return true;
}

void ScriptedImagePrompts::ShowError(wxWindow* /*window*/, const wxString& text,
                                     const wxString& caption) {
    errors.push_back(Utf8(caption) + ": " + Utf8(text));
}

// The message is recorded and then passed on, so the grid still displays it as usual.
void RecordingGrid::DoShowPropertyError(wxPGProperty* property, const wxString& message) {
    errors.push_back(Utf8(message));
    wxPropertyGrid::DoShowPropertyError(property, message);
}

void PropertyGridTest::SetUp() {
    ORV_NEED_DISPLAY();
    frame_ = new wxFrame(nullptr, wxID_ANY, "Properties", wxDefaultPosition, wxSize(520, 640));
    frame_->CreateStatusBar();
    grid_ = new RecordingGrid(frame_, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxPG_SPLITTER_AUTO_CENTER | wxPG_DEFAULT_STYLE);
    // The grid's own display of a failed validation: the message in the frame's status bar
    // (not a message box), gone again once the failure is over.
    grid_->SetValidationFailureBehavior(wxPG_VFB_MARK_CELL | wxPG_VFB_SHOW_MESSAGE);
    grid_->Bind(wxEVT_PG_CHANGED, [this](wxPropertyGridEvent& event) {
        changed_.push_back(Utf8(event.GetPropertyName()));
    });
    frame_->Show();
    SetPropertyPickSource(&pick_);
    SetListEditorFactory(&editors_);
}

void PropertyGridTest::TearDown() {
    // Both seams point at members of this fixture, so they must be cleared before it is destroyed.
    // This runs even if SetUp stopped before making the frame, hence the null check below.
    SetPropertyPickSource(nullptr);
    SetListEditorFactory(nullptr);
    if (frame_ != nullptr) {
        frame_->Destroy();
        // Destroy only queues a top-level window for deletion; pumping events lets it go before
        // the next test.
        PumpWindowEvents(true);
    }
}

bool PropertyGridTest::TypeInto(wxPGProperty* property, const wxString& text) {
    TypeWithoutCommit(property, text);
    // Counted after the typing, because selecting the row may itself commit an edit pending in
    // another row. Only the commit below decides the result.
    const size_t before = changed_.size();
    grid_->CommitChangesFromEditor();
    return changed_.size() > before;
}

// Returns false if the row has no text editor. Nothing is committed here; that is left to the
// caller.
bool TypeIntoEditor(wxPropertyGrid* grid, wxPGProperty* property, const wxString& text) {
    grid->SelectProperty(property, true);
    wxTextCtrl* editor = grid->GetEditorTextCtrl();
    if (editor == nullptr) return false;
    // SetValue sends the text event by which the grid learns of the edit.
    editor->SetValue(text);
    return true;
}

void PropertyGridTest::TypeWithoutCommit(wxPGProperty* property, const wxString& text) {
    ASSERT_TRUE(TypeIntoEditor(grid_, property, text));
}

bool PropertyGridTest::PressButton(wxPGProperty* property) {
    grid_->SelectProperty(property, true);
    wxWindow* button = grid_->GetEditorControlSecondary();
    EXPECT_NE(nullptr, button);
    if (button == nullptr) return false;
    // Counted after the selection for the same reason as in TypeInto. The click is handled before
    // ProcessWindowEvent returns, so the new count is ready at once.
    const size_t before = changed_.size();
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
    return changed_.size() > before;
}

std::string PropertyGridTest::EditorText(wxPGProperty* property) {
    // A row already selected is not selected again, so text typed but not committed is read as it
    // stands.
    if (grid_->GetSelection() != property) grid_->SelectProperty(property, false);
    wxTextCtrl* editor = grid_->GetEditorTextCtrl();
    return editor != nullptr ? Utf8(editor->GetValue()) : std::string("<no editor>");
}

}  // namespace propertytest

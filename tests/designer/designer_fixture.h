// Helpers of the designer's window tests: prompts that tests answer and that record what was
// asked, the designer opened through the vector library's entry, its tree as text, commands
// sent as the menus send them, and screenshots of a screen area.
#ifndef ORV_TESTS_DESIGNER_DESIGNER_FIXTURE_H
#define ORV_TESTS_DESIGNER_DESIGNER_FIXTURE_H

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "designer/designer_prompts.h"
#include "tests/vector/core/vector_document_fixture.h"

class DashEditFrame;
class DashObjectView;
class wxRect;
class wxTreeItemId;
class ZandelObject;

namespace designertest {

// Installed for its lifetime. Every prompt is recorded as one line ("save question: <caption>",
// "file: <title>", "image file: <message>", "replace: <path>", "confirm: <caption>: <text>",
// "error: <caption>: <text>", "info: <caption>"); the answers come from the queues (both file
// dialogs take theirs from the files), and an empty queue answers No, Cancel or a cancelled
// dialog.
class ScriptedDesignerPrompts : public DesignerPrompts {
public:
    ScriptedDesignerPrompts();
    ~ScriptedDesignerPrompts() override;
    ScriptedDesignerPrompts(const ScriptedDesignerPrompts&) = delete;
    ScriptedDesignerPrompts& operator=(const ScriptedDesignerPrompts&) = delete;

    SaveChangesAnswer AskSaveChanges(wxWindow* parent, const wxString& text,
                                     const wxString& caption) override;
    bool ChooseFile(wxWindow* parent, const FrameFileDialogDef& def, wxString& path) override;
    bool ChooseImageFile(wxWindow* parent, const wxString& message, const wxString& wildcard,
                         wxString& path) override;
    bool AskReplaceFile(wxWindow* parent, const wxString& path) override;
    bool Confirm(wxWindow* parent, const wxString& text, const wxString& caption) override;
    void ShowError(wxWindow* parent, const wxString& text, const wxString& caption) override;
    void ShowInfo(wxWindow* parent, const wxString& text, const wxString& caption) override;

    // The lines recorded since the last call.
    std::vector<std::string> Take();

    std::deque<SaveChangesAnswer> saveAnswers;
    std::deque<std::string> files;  // an empty entry cancels the dialog
    std::deque<bool> replaceAnswers;
    std::deque<bool> confirmAnswers;

private:
    std::vector<std::string> asked_;
};

// The designer as the program opens it: the factory installed, the prompts scripted, the
// document's password entries recorded; closed (without a question) at the end.
class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens the designer through the library's entry; the frame, or null.
    DashEditFrame* OpenDesigner();
    // Closes it as the close box does (the question may veto it) and lets the toolkit destroy
    // it; true when it is gone.
    bool CloseDesigner();

    DashObjectView* View() const;
    // The tree's labels, one item a line, indented two blanks a level.
    std::string TreeText() const;
    // The model's kinds under the object, the same way, to compare with the tree's structure.
    static std::string ModelText(const ZandelObject& object, int depth = 0);
    // Selects the object's item as a click does.
    void Select(ZandelObject* object);
    ZandelObject* Selected() const;
    // A command of the popup menu on the selected item, or of the frame's menu bar.
    void TreeCommand(int id);
    void FrameCommand(int id);
    // The path of a scratch file.
    std::string Path(const std::string& name) const { return folder_.Path(name); }
    // The document as the serializer writes it.
    std::string DocumentText() const;
    std::string Title() const;

    DashEditFrame* frame_ = nullptr;
    ScriptedDesignerPrompts prompts_;
    vectortest::RecordingPrompts passwords_;
    vectortest::ScratchFolder folder_;
};

// The tree's labels, one item a line, indented two blanks a level.
std::string TreeTextOf(const DashObjectView& view);

// Saves the screen area, once the windows over it are drawn, as a PNG under the test binary
// folder; the path, empty on failure.
std::string SaveScreenArea(const wxRect& area, const std::string& name);

}  // namespace designertest

#endif

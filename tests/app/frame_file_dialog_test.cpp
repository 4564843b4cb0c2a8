/*
 * Tests the replace question and the save dialog of a frame without a dialog ever waiting for a
 * user. A modal dialog hook catches each dialog as it is about to open, notes its texts, style and
 * parent, and gives the answer the test has set. The tests then compare those notes with what was
 * expected and check what the functions returned.
 */
#include "app/frame_file_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "tests/app/app_gui_fixture.h"

namespace {

std::string FileDialogUtf8(const wxString& text) { return text.utf8_string(); }

// Notes each modal dialog instead of showing it: a message box as "box: caption | message",
// its style and parent, answered with the scripted id; a file dialog as "file: title |
// wildcard", its style and parent, cancelled.
class FileDialogAnswers : public wxModalDialogHook {
public:
    FileDialogAnswers() { Register(); }
    ~FileDialogAnswers() override { Unregister(); }
    void Clear() {
        shown.clear();
        styles.clear();
        parents.clear();
    }

    int boxAnswer = wxID_NO;
    std::vector<std::string> shown;
    std::vector<long> styles;
    std::vector<wxWindow*> parents;

protected:
    // The toolkit calls this before it shows a modal dialog. Any result other than wxID_NONE
    // becomes the dialog's answer and it is not shown, so all three paths return an id. Each path
    // also adds one entry to all three lists, which keeps their indexes in step.
    int Enter(wxDialog* dialog) override {
        parents.push_back(dialog->GetParent());
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
            shown.push_back("box: " + FileDialogUtf8(box->GetCaption()) + " | " +
                            FileDialogUtf8(box->GetMessage()));
            styles.push_back(box->GetMessageDialogStyle());
            return boxAnswer;
        }
        if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
            shown.push_back("file: " + FileDialogUtf8(file->GetMessage()) + " | " +
                            FileDialogUtf8(file->GetWildcard()));
            styles.push_back(file->GetWindowStyleFlag());
            return wxID_CANCEL;
        }
        shown.push_back("other: " + FileDialogUtf8(dialog->GetTitle()));
        styles.push_back(0);
        return wxID_CANCEL;
    }
    // Pure virtual in the base class, so it needs a body even with nothing to do.
    void Exit(wxDialog*) override {}
};

class FrameFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        frame_ = new wxFrame(nullptr, wxID_ANY, "Frame", wxPoint(0, 0), wxSize(320, 240));
        frame_->Show();
    }
    void TearDown() override {
        // The pointer is null if SetUp stopped before making the frame. Destroy() on a frame
        // deletes it later from the event loop, so the pending events are run afterwards.
        if (frame_ != nullptr) frame_->Destroy();
        PumpWindowEvents(true);
    }

    wxFrame* frame_ = nullptr;
    // A member, so that the hook is in place for the whole test and removed with the fixture.
    FileDialogAnswers answers_;
};

TEST_F(FrameFileDialogTest, TheReplaceBoxIsAWarningWithNoTheDefaultAndOnlyYesReplaces) {
    const struct {
        int answer;
        bool replaces;
    } cases[] = {{wxID_YES, true}, {wxID_NO, false}, {wxID_CANCEL, false}};
    // Closing the box without a choice gives wxID_CANCEL, which must leave the file alone just as
    // No does.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        answers_.Clear();
        answers_.boxAnswer = c.answer;
        EXPECT_EQ(c.replaces, AskReplaceFileBox(frame_, "/tmp/dash.gxf"));
        // Stops the test if no box came, since the checks below read element 0 of the lists.
        ASSERT_EQ(std::vector<std::string>{"box: Confirm | A file named \"/tmp/dash.gxf\" already "
                                           "exists.\nDo you want to replace it?"},
                  answers_.shown);
        // Compared as a whole, so an extra or missing style flag fails too.
        EXPECT_EQ(wxYES_NO | wxNO_DEFAULT | wxICON_WARNING | wxCENTRE, answers_.styles[0]);
        EXPECT_EQ(frame_, answers_.parents[0]);
    }
}

TEST_F(FrameFileDialogTest, ACancelledSaveDialogLeavesThePathAndAsksNothingElse) {
    const FrameFileDialogDef def = {"Save Pull", "Pull Files (*.pul)|*.pul|All Files (*)|*", true,
                                    "pul"};
    wxString path = "kept";
    EXPECT_FALSE(ShowFrameSaveDialog(frame_, def, path));
    EXPECT_EQ("kept", path);
    // A single entry shows that no replace question followed the cancelled dialog.
    ASSERT_EQ(std::vector<std::string>{"file: Save Pull | Pull Files (*.pul)|*.pul|All "
                                       "Files (*)|*"},
              answers_.shown);
    // Save mode without the toolkit's overwrite question, which would see the typed name only.
    EXPECT_TRUE(answers_.styles[0] & wxFD_SAVE);
    EXPECT_FALSE(answers_.styles[0] & wxFD_OVERWRITE_PROMPT);
    EXPECT_EQ(frame_, answers_.parents[0]);
}

}  // namespace

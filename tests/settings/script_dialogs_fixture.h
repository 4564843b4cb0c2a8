// Shared helpers of the script dialog tests: prompts that record what the dialogs show and
// answer as scripted, and a fixture with the worker on the program's facade, the per-user
// folder in a temporary folder and a frame to parent the dialogs.
#ifndef ORV_TESTS_SETTINGS_SCRIPT_DIALOGS_FIXTURE_H
#define ORV_TESTS_SETTINGS_SCRIPT_DIALOGS_FIXTURE_H

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/image.h>

#include "settings/script_dialog_prompts.h"
#include "tests/settings/scripts/settings_scripts_fixture.h"

namespace scripttest {

class RecordingPrompts : public ScriptDialogPrompts {
public:
    struct Message {
        std::string text;
        std::string caption;
        long style;
        wxWindow* parent;
    };
    struct File {
        std::string title;
        std::string wildcard;
        long style;
    };
    int ShowMessage(const wxString& text, const wxString& caption, long style,
                    wxWindow* parent) override;
    wxString AskText(const wxString& message, const wxString& caption, const wxString& value,
                     wxWindow* parent) override;
    wxString AskFile(const wxString& title, const wxString& wildcard, long style,
                     wxWindow* parent) override;

    std::vector<Message> messages;
    std::deque<int> messageAnswers;  // when empty: wxYES for a question, else wxOK
    std::vector<std::string> texts;  // "<caption>|<message>|<value>" of each text prompt
    std::deque<std::string> textAnswers;
    std::vector<File> files;
    std::deque<std::string> fileAnswers;
};

class ScriptDialogTest : public scriptstest::ConfigFolderCommandTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Handles the toolkit's events until the condition holds; a failure and false after the
    // tests' generous deadline.
    bool PumpUntil(const std::function<bool()>& condition);
    // Handles what is pending, idle work included, until nothing is left.
    void Pump();
    // A button click as the button sends it.
    static void Click(wxWindow* dialog, int id);
    std::string OutputPath(const std::string& name) const;

    wxFrame* window_ = nullptr;
    RecordingPrompts prompts_;

private:
    bool started_ = false;
};

// Runs on the dialog's thread inside the modal loop that the next ShowModal enters.
template <typename Dialog>
Dialog* FindModal() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<Dialog*>(window);
        if (dialog != nullptr && dialog->IsModal()) return dialog;
    }
    return nullptr;
}

PidScriptInfo ScriptRecord(const char* id, const char* name, const char* script);

}  // namespace scripttest

#endif

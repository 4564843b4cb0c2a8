/*
 * Replaces the user and prepares the screen for the script dialog tests. Each prompt a dialog
 * raises is recorded and then answered from a queue, oldest answer first, so a test fills the
 * queues before the click that leads to a prompt and reads the records afterwards. The fixture
 * puts up a frame to parent the dialogs and removes it again. Its helpers click buttons and run
 * the event loop, which the dialogs need because window deletion and painting happen later than
 * the calls that ask for them.
 */
#include "tests/settings/script_dialogs_fixture.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/msgdlg.h>

#include "tests/resources/builtin_images_fixture.h"

namespace scripttest {

int RecordingPrompts::ShowMessage(const wxString& text, const wxString& caption, long style,
                                  wxWindow* parent) {
    messages.push_back(
        {text.ToStdString(wxConvUTF8), caption.ToStdString(wxConvUTF8), style, parent});
    if (!messageAnswers.empty()) {
        const int answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    // Without a scripted answer a question is agreed to, so a delete goes ahead unless the test
    // queued wxNO.
    return (style & wxYES_NO) != 0 ? wxYES : wxOK;
}

wxString RecordingPrompts::AskText(const wxString& message, const wxString& caption,
                                   const wxString& value, wxWindow*) {
    texts.push_back((caption + "|" + message + "|" + value).ToStdString(wxConvUTF8));
    if (textAnswers.empty()) {
        // The answer decides what id a dialog uses, so there is no harmless default: the test
        // fails and the dialog gets an empty answer.
        ADD_FAILURE() << "an unscripted text prompt: " << message;
        return wxString();
    }
    const std::string answer = textAnswers.front();
    textAnswers.pop_front();
    return wxString::FromUTF8(answer);
}

wxString RecordingPrompts::AskFile(const wxString& title, const wxString& wildcard, long style,
                                   wxWindow*) {
    files.push_back({title.ToStdString(), wildcard.ToStdString(), style});
    // Running out of answers is no failure here: the empty path stands for Cancel.
    if (fileAnswers.empty()) return wxString();
    const std::string answer = fileAnswers.front();
    fileAnswers.pop_front();
    return wxString::FromUTF8(answer);
}

void ScriptDialogTest::SetUp() {
    ORV_NEED_DISPLAY();
    // Windows that earlier tests gave to Destroy leave the screen first.
    Pump();
    started_ = true;
    scriptstest::ConfigFolderCommandTest::SetUp();
    settings_.Reset("orvanetessold_global_config_settings");
    window_ = new wxFrame(nullptr, wxID_ANY, "Frame", wxPoint(0, 0), wxSize(800, 600));
    window_->Show();
    guitest::WaitFor([this] { return window_->IsShownOnScreen(); }, "the parent frame to show");
}

void ScriptDialogTest::TearDown() {
    // The test framework calls TearDown even when SetUp was left early, and then there is nothing
    // to undo.
    if (!started_) return;
    if (window_ != nullptr) {
        window_->Destroy();
        Pump();
    }
    scriptstest::ConfigFolderCommandTest::TearDown();
}

bool ScriptDialogTest::PumpUntil(const std::function<bool()>& condition) {
    return guitest::WaitFor(
        [&] {
            frame_->Drain();
            return condition();
        },
        "the condition of the test");
}

// Windows given to Destroy go at idle time, and until then stay on the screen.
void ScriptDialogTest::Pump() { guitest::DrainEvents(); }

void ScriptDialogTest::Click(wxWindow* dialog, int id) {
    wxButton* button = dynamic_cast<wxButton*>(dialog->FindWindow(id));
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    // The handlers run before this returns, so a click that opens a modal dialog comes back only
    // after that dialog has closed.
    button->GetEventHandler()->ProcessEvent(click);
}

std::string ScriptDialogTest::OutputPath(const std::string& name) const {
    return std::string(ORV_TEST_BINARY_DIR) + "/" + name;
}

PidScriptInfo ScriptRecord(const char* id, const char* name, const char* script) {
    PidScriptInfo info;
    info.UniqueId = id;
    info.Name = name;
    info.Category = "SCRIPT";
    info.Manufacturer = "Test";
    info.EnglishUnits = "psi";
    info.MetricUnits = "kPa";
    info.Priority = 2;
    info.EnglishPrecision = 1;
    info.MetricPrecision = 2;
    info.ExecutionOrder = 4;
    info.PidScript = script;
    return info;
}

}  // namespace scripttest

// The data-import wizard run modally with a scripted user; what it leaves in the worker's
// command queue.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/modalhook.h>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "logging/data_import_wizard.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/logging/core/log_file_manager_fixture.h"
#include "tests/logging/core/stored_logs_fixture.h"

namespace {

using logfiletest::Utf8;

// SetSelection changes the control without sending an event, so the wxEVT_CHOICE that a real
// selection causes is built and sent by hand. Without it the page would not hear of the choice. A
// text that is not in the list fails the test and leaves the selection as it was.
void Choose(wxChoice* choice, const std::string& text) {
    const int index = choice->FindString(wxString::FromUTF8(text.c_str()));
    ASSERT_NE(wxNOT_FOUND, index) << text;
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(index);
    event.SetString(choice->GetString(index));
    choice->GetEventHandler()->ProcessEvent(event);
}

// The user: one step of the script each turn of the wizard's modal loop. Steps: "next"
// (Next or Finish), "back", "cancel", "type:<text>" (an entry added when missing), "port:<text>",
// "shot:<file>", "page" (notes the page shown in `pages`).
class WizardUser : public wxModalDialogHook {
public:
    explicit WizardUser(std::vector<std::string> steps) : steps_(std::move(steps)) { Register(); }
    ~WizardUser() override { Unregister(); }
    std::vector<std::string> pages;
    std::string finishHtml;

protected:
    // Returning wxID_NONE lets the dialog open as usual; another value would become the result of
    // ShowModal without showing it. The first step is deferred with CallAfter, because the modal
    // loop has not started yet when the hook is called. Dialogs other than the wizard are left
    // alone.
    int Enter(wxDialog* dialog) override {
        auto* wizard = dynamic_cast<DataImportWizard*>(dialog);
        if (wizard == nullptr) return wxID_NONE;
        wizard->CallAfter([this, wizard] { Step(wizard); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    static std::string PageName(DataImportWizard* wizard) {
        wxWizardPage* page = wizard->GetCurrentPage();
        if (page == wizard->GetTypePage()) return "type";
        if (page == wizard->GetPortPage()) return "port";
        if (page == wizard->GetFinishPage()) return "finish";
        return "none";
    }
    // The click is handed to the button's own handler, from where a command event travels up to
    // the wizard as a real click would.
    static void Press(DataImportWizard* wizard, int id) {
        wxWindow* button = wizard->FindWindow(id);
        ASSERT_NE(nullptr, button);
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    // Carries out one step and then queues itself for the next, so the wizard's loop can handle
    // pending events between two steps.
    void Step(DataImportWizard* wizard) {
        // Cancelling here ends the modal loop; otherwise a script that is too short would leave
        // the test waiting forever.
        if (next_ >= steps_.size()) {
            ADD_FAILURE() << "the script ended with the wizard open";
            Press(wizard, wxID_CANCEL);
            return;
        }
        const std::string step = steps_[next_++];
        bool ends = false;
        if (step == "next") {
            // Must be read before the press, which changes the current page. A page without a
            // successor means that this press is Finish and closes the wizard.
            ends = wizard->GetCurrentPage()->GetNext() == nullptr;
            Press(wizard, wxID_FORWARD);
        } else if (step == "back") {
            Press(wizard, wxID_BACKWARD);
        } else if (step == "cancel") {
            ends = true;
            Press(wizard, wxID_CANCEL);
        } else if (step.rfind("type:", 0) == 0) {
            wxChoice* choice = wizard->GetTypePage()->GetChoice();
            const wxString text = wxString::FromUTF8(step.substr(5).c_str());
            // Lets a test pick a device type that the wizard does not offer by itself.
            if (choice->FindString(text) == wxNOT_FOUND) choice->Append(text);
            Choose(choice, step.substr(5));
        } else if (step.rfind("port:", 0) == 0) {
            Choose(wizard->GetPortPage()->GetChoice(), step.substr(5));
        } else if (step.rfind("shot:", 0) == 0) {
            PumpWindowEvents();
            EXPECT_TRUE(SaveWindowScreenshot(wizard, step.substr(5)));
        } else if (step == "page") {
            pages.push_back(PageName(wizard));
            // Taken while the wizard still exists, since Run destroys it before the test looks at
            // the result.
            if (PageName(wizard) == "finish") finishHtml = Utf8(wizard->GetFinishHtml());
        }
        // After Finish or Cancel nothing more is queued, as the wizard is about to be destroyed.
        if (!ends) wizard->CallAfter([this, wizard] { Step(wizard); });
    }

    std::vector<std::string> steps_;
    size_t next_ = 0;
};

class DataImportWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        // Commands left over from earlier tests would otherwise be counted as this test's result.
        apptest::TakeQueuedCommands();
        // Replaces the question box with a counter and a prepared answer. The lambda holds this
        // fixture's address, so TearDown has to take it out again.
        DataImportWizard::SetDisconnectQuestion([this] {
            ++questions_;
            return answer_;
        });
    }
    void TearDown() override {
        DataImportWizard::SetDisconnectQuestion(nullptr);
        logfiletest::SetWorkerConnection(false, "", "");
        apptest::TakeQueuedCommands();
    }
    // Runs a wizard through the steps; RunWizard's answer.
    bool Run(const std::vector<std::string>& steps, WizardUser** seen = nullptr) {
        // The user is a member and not a local, so the pointer handed out through seen stays valid
        // after the return, until the next Run replaces it.
        user_ = std::make_unique<WizardUser>(steps);
        auto* wizard = new DataImportWizard;
        EXPECT_TRUE(wizard->Create(nullptr));
        EXPECT_EQ(kDataImportWizardId, wizard->GetId());
        const bool finished = wizard->Run();
        wizard->Destroy();
        // Destroy on a top-level window only schedules the deletion, so events are pumped before
        // the test continues.
        PumpWindowEvents(true);
        if (seen != nullptr) *seen = user_.get();
        return finished;
    }

    std::unique_ptr<WizardUser> user_;
    int questions_ = 0;
    bool answer_ = true;
};

TEST_F(DataImportWizardTest, CancelOnAnyPagePostsNothing) {
    logfiletest::SetWorkerConnection(true, "COM1", "");
    // The scripts cancel on the type, port and finish page in turn; the script's length in the
    // trace tells which one failed.
    const std::vector<std::vector<std::string>> scripts = {
        {"cancel"},
        {"next", "cancel"},
        {"next", "next", "cancel"},
    };
    for (const auto& script : scripts) {
        SCOPED_TRACE(script.size());
        EXPECT_FALSE(Run(script));
        EXPECT_TRUE(logfiletest::TakeQueuedImportCommands().empty());
    }
    // The session is connected on COM1, which is also the port the untouched choice gives, yet no
    // question was asked. So the question belongs to Finish and not to reaching the last page.
    EXPECT_EQ(0, questions_);
}

TEST_F(DataImportWizardTest, AnotherDeviceCanOnlyFinishOnTheTypePageAndPostsNothing) {
    WizardUser* user = nullptr;
    // A single "next" has to end the run here. If a port page followed, the script would run out
    // and Step would report a failure.
    EXPECT_TRUE(Run({"type:Another Logger", "page", "next"}, &user));
    EXPECT_EQ(std::vector<std::string>{"type"}, user->pages);
    EXPECT_TRUE(logfiletest::TakeQueuedImportCommands().empty());
}

TEST_F(DataImportWizardTest, NotConnectedTheUntouchedPortChoicePostsOnlyTheImportOfTheFirstPort) {
    WizardUser* user = nullptr;
    // Walks to the finish page, goes back once to the port page and then forward again to Finish,
    // so the pages noted are type, port, finish, port. The import must still be posted once.
    EXPECT_TRUE(Run({"page", "shot:data_import_type_page.png", "next", "page",
                     "shot:data_import_port_page.png", "next", "page",
                     "shot:data_import_finish_page.png", "back", "page", "next", "next"},
                    &user));
    EXPECT_EQ((std::vector<std::string>{"type", "port", "finish", "port"}), user->pages);
    EXPECT_EQ(
        "<html><body>Ready to begin importing data.<br><br>Please make sure the <b>RAVKO Dexmo "
        "Data Logger</b> is connected on <b>COM1</b>.<br><br>To start the data import, first "
        "click the finish button. Then go to the RAVKO Dexmo Data Logger and initiate the data "
        "upload.</body></html>",
        user->finishHtml);
    EXPECT_EQ(std::vector<std::string>{"import RAVKO COM1"},
              logfiletest::TakeQueuedImportCommands());
    EXPECT_EQ(0, questions_);
}

TEST_F(DataImportWizardTest, ASamePortConnectionIsClosedFirstOnlyAfterYes) {
    // From the type page to the port page, COM3 chosen there, on to the finish page, then Finish.
    const std::vector<std::string> chooseCom3 = {"next", "port:COM3", "next", "next"};
    const struct {
        const char* name;
        const char* port;
        const char* auxPort;
        bool yes;
        std::vector<std::string> commands;
    } cases[] = {
        {"same port, other case, Yes", "com3", "", true, {"close", "import RAVKO COM3"}},
        {"same port, No", "COM3", "", false, {}},
        {"aux input 1 on it, Yes", "COM1", "COM3", true, {"close", "import RAVKO COM3"}},
        {"aux input 1 on it, No", "COM1", "cOm3", false, {}},
        {"elsewhere", "COM1", "COM2", true, {"import RAVKO COM3"}},
    };
    // The port names differ in case in some rows, as "com3" or "cOm3" against the chosen COM3, and
    // must still count as the same port. The auxiliary input's port is checked as well as the
    // connection's own.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logfiletest::SetWorkerConnection(true, c.port, c.auxPort);
        answer_ = c.yes;
        questions_ = 0;
        // Answering No still finishes the wizard with true; the refusal shows in the empty queue.
        EXPECT_TRUE(Run(chooseCom3));
        EXPECT_EQ(c.commands, logfiletest::TakeQueuedImportCommands());
        // A list of one command occurs just for "elsewhere", where no question is due. Yes gives
        // two commands and No gives none, both after one question.
        EXPECT_EQ(c.commands.size() == 1 ? 0 : 1, questions_);
    }
}

}  // namespace

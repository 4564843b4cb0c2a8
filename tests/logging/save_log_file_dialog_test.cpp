#include <gtest/gtest.h>

#include <string>

#include <wx/button.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>

#include "logging/save_log_file_dialog.h"
#include "tests/app/app_gui_fixture.h"

namespace {

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

wxTextCtrl* NameField(wxWindow* dialog) {
    return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(SaveLogFileDialog::kNameFieldId));
}

bool SaveEnabled(wxWindow* dialog) {
    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    return dialog->FindWindow(wxID_OK)->IsEnabled();
}

void Click(wxWindow* dialog, int id) {
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(dialog->FindWindow(id));
    dialog->GetEventHandler()->ProcessEvent(click);
}

// Stands in for the user: the dialog is shown for a moment (and once photographed), its name
// replaced, and the button pressed; its result is what ShowModal answers.
class SaveDialogUser : public wxModalDialogHook {
public:
    SaveDialogUser() { Register(); }
    ~SaveDialogUser() override { Unregister(); }
    std::string typed;
    int button = wxID_CANCEL;
    std::string screenshot;
    std::string shownName, title;
    bool selectedAll = false;

protected:
    // The user acts from inside the modal loop, as the toolkit's own handlers expect.
    int Enter(wxDialog* dialog) override {
        dialog->CallAfter([this, dialog] { Act(dialog); });
        return wxID_NONE;
    }
    void Act(wxDialog* dialog) {
        PumpWindowEvents();
        title = Utf8(dialog->GetTitle());
        wxTextCtrl* field = NameField(dialog);
        shownName = Utf8(field->GetValue());
        long from = 0, to = 0;
        field->GetSelection(&from, &to);
        selectedAll = from == 0 && to == field->GetLastPosition();
        if (!screenshot.empty()) {
            EXPECT_TRUE(SaveWindowScreenshot(dialog, screenshot));
        }
        field->ChangeValue(wxString::FromUTF8(typed.c_str()));
        Click(dialog, button);
    }
    void Exit(wxDialog*) override {}
};

class SaveLogFileDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "no display";
    }
};

TEST_F(SaveLogFileDialogTest, SaveNeedsANameAndEachButtonGivesItsResult) {
    SaveLogFileDialog dialog;
    ASSERT_TRUE(dialog.Create(nullptr, SaveLogFileDialog::kDialogId, "Save Log File", ""));
    dialog.Show();
    PumpWindowEvents();
    EXPECT_EQ("dialog", Utf8(dialog.GetName()));
    EXPECT_FALSE(SaveEnabled(&dialog)) << "an untitled log's empty name";
    NameField(&dialog)->ChangeValue("R");
    EXPECT_TRUE(SaveEnabled(&dialog));
    EXPECT_TRUE(dialog.FindWindow(SaveLogFileDialog::kSaveToFileId)->IsEnabled());
    EXPECT_EQ("Save To &File",
              Utf8(dynamic_cast<wxButton*>(dialog.FindWindow(SaveLogFileDialog::kSaveToFileId))
                       ->GetLabel()));
    dialog.Hide();

    const struct {
        const char* name;
        int button;
        int result;
        const char* after;
    } cases[] = {
        {"Save", wxID_OK, wxID_OK, "Evening run"},
        {"Save To File", SaveLogFileDialog::kSaveToFileId, SaveLogFileDialog::kSaveToFileId,
         "Morning run"},
        {"Cancel", wxID_CANCEL, wxID_CANCEL, "Morning run"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SaveDialogUser user;
        user.typed = "Evening run";
        user.button = c.button;
        if (c.button == wxID_OK) user.screenshot = "save_log_file_dialog.png";
        wxString name = "Morning run";
        EXPECT_EQ(c.result, ShowSaveLogFileDialog(nullptr, name));
        EXPECT_EQ("Save Log File", user.title);
        EXPECT_EQ("Morning run", user.shownName);
        EXPECT_TRUE(user.selectedAll);
        EXPECT_EQ(c.after, Utf8(name));
    }
}

}  // namespace

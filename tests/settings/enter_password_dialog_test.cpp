// The password dialog under a display: its layout and placement, the masked field, and what
// OK, Cancel and the Enter key leave in its password.
#include "settings/enter_password_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "settings/config/configuration_file.h"
#include "settings/configuration_prompts.h"
#include "tests/resources/builtin_images_fixture.h"
#include "tests/settings/settings_gui_fixture.h"

namespace {

using settingstest::Pump;

// Drives the password dialog through its real controls, looked up by window id, and checks what it
// leaves in its password member. The layout test shows it without a modal loop; the others go
// through ShowModal, directly or by way of WindowConfigurationPrompts::AskPassword. Since
// ShowModal returns only after the dialog has ended, what the user would do is arranged
// beforehand, with CallAfter or a timer, and runs inside the loop. Results are read once the loop
// is over.
class EnterPasswordDialogTest : public settingstest::DialogParentTest {
protected:
    // The dialog is made on the heap, so the caller ends it with Destroy. The 400 x 300 passed
    // here is a size the layout test expects to be replaced by the fitted one.
    EnterPasswordDialog* MakeDialog() {
        return new EnterPasswordDialog(frame_, kEnterPasswordDialogId, "Enter Password",
                                       wxDefaultPosition, wxSize(400, 300),
                                       wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    }
    static wxTextCtrl* Field(wxDialog* dialog) {
        return dynamic_cast<wxTextCtrl*>(dialog->FindWindow(EnterPasswordDialog::kPasswordFieldId));
    }
    // Sends the button event straight to the button, so neither pointer nor focus is needed.
    // ProcessEvent returns after the handlers have run.
    static void Click(wxDialog* dialog, int id) {
        wxButton* button = dynamic_cast<wxButton*>(dialog->FindWindow(id));
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
};

TEST_F(EnterPasswordDialogTest, OpensFittedAndCentredWithAMaskedFieldAndOkAsDefault) {
    EnterPasswordDialog* dialog = MakeDialog();
    EXPECT_EQ(wxString("EnterPasswordDialog"), dialog->GetClassInfo()->GetClassName());
    EXPECT_EQ(wxString("wxDialog"), dialog->GetClassInfo()->GetBaseClassName1());
    EXPECT_EQ(wxString("dialog"), dialog->GetName());
    EXPECT_TRUE(dialog->HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    EXPECT_TRUE(dialog->HasFlag(wxRESIZE_BORDER));
    EXPECT_EQ(dialog->password, "");
    wxTextCtrl* field = Field(dialog);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->HasFlag(wxTE_PASSWORD));
    EXPECT_EQ(field->GetValue(), "");
    EXPECT_GE(field->GetSize().GetWidth(), 200);
    ASSERT_NE(dialog->FindWindow(EnterPasswordDialog::kSeparatorId), nullptr);
    wxButton* ok = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_OK));
    ASSERT_NE(ok, nullptr);
    // The default item is what the Enter key presses; EnterPressesOk tries that with real keys.
    EXPECT_EQ(dialog->GetDefaultItem(), ok);

    field->ChangeValue("hunter2");
    dialog->Show();
    Pump();
    const wxSize size = dialog->GetSize();
    EXPECT_NE(size, wxSize(400, 300));
    EXPECT_EQ(dialog->GetClientSize(), dialog->GetSizer()->GetMinSize());
    EXPECT_EQ(dialog->GetMinSize(), size) << "the size hints are the fitted size";
    const wxRect parent = frame_->GetScreenRect();
    const wxRect rect = dialog->GetScreenRect();
    const wxPoint centre(rect.GetX() + rect.GetWidth() / 2, rect.GetY() + rect.GetHeight() / 2);
    const wxPoint parentCentre(parent.GetX() + parent.GetWidth() / 2,
                               parent.GetY() + parent.GetHeight() / 2);
    // Halving whole pixels can shift each centre by half a pixel, which the tolerance of 2
    // absorbs.
    EXPECT_NEAR(centre.x, parentCentre.x, 2);
    EXPECT_NEAR(centre.y, parentCentre.y, 30) << "the title bar may shift the frame's client";

    // The picture shows the typed text masked.
    ASSERT_NE(settingstest::SaveScreenshot(rect, "enter_password_dialog.png"), "");
    dialog->Destroy();
}

TEST_F(EnterPasswordDialogTest, ButtonsEndTheModalLoopWithThePasswordOrNothing) {
    struct Case {
        const char* name;
        const char* typed;
        int button;  // 0: the close box
        int result;
        const char* password;
    } cases[] = {
        {"OK with an empty field", "", wxID_OK, wxID_OK, ""},
        {"OK after typing", "Open Sesame", wxID_OK, wxID_OK, "Open Sesame"},
        {"Cancel after typing", "typed", wxID_CANCEL, wxID_CANCEL, ""},
        {"close box after typing", "typed", 0, wxID_CANCEL, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so no password is carried over from the one before.
        EnterPasswordDialog dialog(frame_, kEnterPasswordDialogId, "Enter Password",
                                   wxDefaultPosition, wxSize(400, 300));
        // Queued before ShowModal and run by its loop. The references stay valid because ShowModal
        // returns before dialog and c go out of scope.
        dialog.CallAfter([&dialog, &c] {
            Field(&dialog)->ChangeValue(c.typed);
            if (c.button != 0) {
                Click(&dialog, c.button);
            } else {
                // Close asks the dialog to close as its title bar box would, which has to end the
                // loop with wxID_CANCEL and no password.
                dialog.Close();
            }
        });
        EXPECT_EQ(dialog.ShowModal(), c.result);
        EXPECT_EQ(dialog.password, c.password);
    }
}

TEST_F(EnterPasswordDialogTest, EnterPressesOk) {
    EnterPasswordDialog dialog(frame_, kEnterPasswordDialogId, "Enter Password");
    // Real key presses in the modal loop, sent once the dialog is on screen with the field
    // focused and the pointer over it (without a window manager the keys go where the pointer
    // is); a loaded machine may take a while to map the dialog. The guard only ends a loop the
    // keys failed to end.
    bool typed = false;
    // Both timers are declared after dialog and typed, so they are destroyed first and cannot fire
    // into variables that are gone.
    wxTimer typer;
    typer.Bind(wxEVT_TIMER, [&dialog, &typed](wxTimerEvent&) {
        wxWindow* field = Field(&dialog);
        // Each tick tries again until the dialog is modal and its field visible; once the keys are
        // sent, later ticks do nothing.
        if (typed || !dialog.IsModal() || !field->IsShownOnScreen()) return;
        field->SetFocus();
        // Focus may not arrive at once. Keys sent without it could go elsewhere, so the attempt is
        // left to the next tick.
        if (wxWindow::FindFocus() != field) return;
        // Set before the keys go out, so that a tick arriving while they are being sent does not
        // type "abc" twice.
        typed = true;
        wxUIActionSimulator keys;
        keys.MouseMove(field->GetScreenRect().GetPosition() + wxPoint(4, 4));
        keys.Text("abc");
        keys.Char(WXK_RETURN);
    });
    typer.Start(50);
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
        // wxID_ABORT differs from the expected wxID_OK, so after a minute a stuck loop becomes a
        // failed test instead of a hang.
        if (dialog.IsModal()) dialog.EndModal(wxID_ABORT);
    });
    guard.StartOnce(60000);
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    typer.Stop();
    EXPECT_TRUE(typed);
    EXPECT_EQ(dialog.password, "abc");
}

TEST_F(EnterPasswordDialogTest, ThePromptAcceptsOnlyOk) {
    WindowConfigurationPrompts prompts(frame_);
    for (int button : {wxID_OK, wxID_CANCEL}) {
        SCOPED_TRACE(button);
        // The prompt's dialog is the frame's newest child once its modal loop runs.
        frame_->CallAfter([this, button] {
            auto* dialog =
                dynamic_cast<EnterPasswordDialog*>(frame_->GetChildren().GetLast()->GetData());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->GetId(), kEnterPasswordDialogId);
            EXPECT_EQ(dialog->GetTitle(), "Enter Password");
            Field(dialog)->ChangeValue("pass");
            Click(dialog, button);
        });
        // The old text shows that AskPassword overwrites its argument on Cancel too: it comes back
        // as "", not as "old".
        wxString entered = "old";
        EXPECT_EQ(prompts.AskPassword(entered), button == wxID_OK);
        EXPECT_EQ(entered, button == wxID_OK ? "pass" : "");
    }
}

}  // namespace

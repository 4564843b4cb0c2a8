/*
 * Follows a status from a StatusScope to the dialog on screen and a Cancel back again.
 * StandInFrame registers itself as the main frame and its dialog's list as the status list; scopes
 * then send status events, which it passes on as updates or ends. The tests open and close scopes
 * in nested blocks and read the dialog's description, gauge and Cancel button after each step. A
 * last test, which needs no window, checks which targets count as web addresses.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_messages.h"
#include "app/core/status_scope.h"
#include "app/open_url.h"
#include "app/status_dialog.h"
#include "tests/app/app_gui_fixture.h"

namespace {

// Stands in for the main frame: owns the status dialog, hands it every status event and lets
// the scopes read their Cancel from its list.
class StandInFrame : public wxFrame {
public:
    // The frame is registered first, then the dialog is made and its list published, and the
    // handler bound, so a scope opened after construction finds all of them in place.
    StandInFrame() : wxFrame(nullptr, wxID_ANY, "Frame", wxPoint(0, 0), wxSize(640, 480)) {
        SetMainFrame(this);
        dialog = new StatusDialog(this, wxID_ANY, _("Status"));
        SetStatusList(&dialog->GetStatusList());
        Bind(EVT_STATUS, &StandInFrame::OnStatus, this);
        Show();
    }
    // Runs before the base class deletes the child windows, so the global list pointer is cleared
    // while the dialog that owns the list still exists.
    ~StandInFrame() override {
        SetStatusList(nullptr);
        SetMainFrame(nullptr);
    }
    // Owned by the frame as its child window; do not delete it separately.
    StatusDialog* dialog;

private:
    // One event type carries both cases: an active status is shown or updated, an inactive one is
    // ended.
    void OnStatus(wxEvent& event) {
        const auto& status = static_cast<StatusEvent&>(event);
        if (status.IsActive()) {
            dialog->UpdateStatus(status.GetStatusInfo());
        } else {
            dialog->EndStatus(status.GetStatusInfo());
        }
    }
};

void StatusPump() { guitest::DrainEvents(); }

class StatusDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        frame_ = new StandInFrame;
        StatusPump();
    }
    // Also empties the console message queue, which does not belong to the frame, so that no
    // message is carried over into a later test.
    void TearDown() override {
        if (frame_ != nullptr) {
            frame_->Destroy();
            StatusPump();
        }
        ConsoleMessage message;
        while (PopConsoleMessage(message)) {
        }
    }
    wxButton* Cancel() { return dynamic_cast<wxButton*>(frame_->dialog->FindWindow(wxID_CANCEL)); }
    wxGauge* Gauge() {
        return dynamic_cast<wxGauge*>(frame_->dialog->FindWindow(StatusDialog::kGaugeId));
    }
    wxStaticText* Description() {
        return dynamic_cast<wxStaticText*>(
            frame_->dialog->FindWindow(StatusDialog::kDescriptionId));
    }
    // Delivers the click directly to the button's handler. A command event travels up to the
    // parent windows, so the dialog can handle it as it would a real click.
    void Click() {
        wxCommandEvent click(wxEVT_BUTTON, wxID_CANCEL);
        click.SetEventObject(Cancel());
        Cancel()->GetEventHandler()->ProcessEvent(click);
    }

    StandInFrame* frame_ = nullptr;
};

// There is no StatusPump() between the steps: on the GUI thread the scope's constructor and
// destructor must have their effect before they return.
TEST_F(StatusDialogTest, AScopeOnTheGuiThreadShowsAndHidesTheDialogBeforeControlReturns) {
    StatusDialog* dialog = frame_->dialog;
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(wxString("StatusDialog"), dialog->GetClassInfo()->GetClassName());
    {
        StatusScope scope("Opening log file", false);
        EXPECT_TRUE(dialog->IsShown());
        // While a status is shown the frame takes no input and the busy cursor is on; both must be
        // undone when the scope ends.
        EXPECT_FALSE(frame_->IsEnabled());
        EXPECT_TRUE(wxIsBusy());
        EXPECT_EQ("Opening log file", Description()->GetLabelText());
        EXPECT_FALSE(Cancel()->IsShown());
        EXPECT_FALSE(Gauge()->IsShown());
    }
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_TRUE(frame_->IsEnabled());
    EXPECT_FALSE(wxIsBusy());
}

TEST_F(StatusDialogTest, ProgressAndCancelAsShownOnScreen) {
    StatusDialog* dialog = frame_->dialog;
    StatusScope scope("Reading trouble codes & freeze frames", 100, 40, true);
    StatusPump();
    // A single & in a wxWidgets label marks a mnemonic, so the dialog has to double it. GetLabel()
    // returns the doubled form, GetLabelText() the text as the user reads it.
    EXPECT_EQ("Reading trouble codes && freeze frames", Description()->GetLabel());
    EXPECT_EQ("Reading trouble codes & freeze frames", Description()->GetLabelText());
    EXPECT_TRUE(Gauge()->IsShown());
    // The gauge has a fixed range of 10000 and the progress is scaled to it: 40 of 100 becomes
    // 4000.
    EXPECT_EQ(10000, Gauge()->GetRange());
    EXPECT_EQ(4000, Gauge()->GetValue());
    EXPECT_TRUE(Cancel()->IsShown());
    EXPECT_TRUE(Cancel()->IsEnabled());
    EXPECT_GE(Gauge()->GetSize().GetWidth(), 400);

    EXPECT_TRUE(SaveWindowScreenshot(dialog, "status_dialog.png"));
}

TEST_F(StatusDialogTest, CancelStaysOffForItsStatusAndALaterStatusOffersItAgain) {
    StatusScope first("Detecting supported PIDs", 100, 0, true);
    Click();
    EXPECT_TRUE(first.IsCancelled());
    EXPECT_FALSE(Cancel()->IsEnabled());
    // Progress sends the status to the dialog again; that update must neither enable the button
    // nor clear the cancelled flag.
    first.SetProgress(20);
    EXPECT_TRUE(first.Cancelled);
    EXPECT_FALSE(Cancel()->IsEnabled());
    {
        // Cancelling belongs to one status, so a nested one starts with a working button although
        // the outer one is already cancelled.
        StatusScope second("Reading the VIN", true);
        EXPECT_TRUE(Cancel()->IsEnabled());
        EXPECT_FALSE(second.IsCancelled());
    }
    // The first again: still cancelled, Cancel still off.
    EXPECT_EQ("Detecting supported PIDs", Description()->GetLabelText());
    EXPECT_FALSE(Cancel()->IsEnabled());
}

TEST_F(StatusDialogTest, ClosingTheDialogCancelsOrIsRefused) {
    StatusDialog* dialog = frame_->dialog;
    {
        StatusScope saving("Saving", false);
        // Close() returns false when the close is vetoed. A status without Cancel has to run to
        // its end, so the dialog stays and nothing is cancelled.
        EXPECT_FALSE(dialog->Close());
        EXPECT_TRUE(dialog->IsShown());
        EXPECT_FALSE(saving.IsCancelled());
    }
    StatusScope pull("Dyno pull", true);
    // With a cancellable status, closing counts as pressing Cancel. The dialog still stays up, as
    // the work goes on until its scope ends.
    dialog->Close();
    EXPECT_TRUE(pull.IsCancelled());
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_FALSE(Cancel()->IsEnabled());
}

TEST_F(StatusDialogTest, AnInnerScopeEndingLeavesTheOuterOneShown) {
    StatusDialog* dialog = frame_->dialog;
    // On the heap so that the test can end the outer scope at a chosen point and check the dialog
    // afterwards.
    auto outer = std::make_unique<StatusScope>("Connecting", true);
    {
        StatusScope inner("Reading the VIN", false);
        EXPECT_EQ("Reading the VIN", Description()->GetLabelText());
        EXPECT_FALSE(Cancel()->IsShown());
    }
    EXPECT_TRUE(dialog->IsShown());
    // The inner end must not release the frame: it stays disabled until the last scope is gone.
    EXPECT_FALSE(frame_->IsEnabled());
    EXPECT_EQ("Connecting", Description()->GetLabelText());
    EXPECT_TRUE(Cancel()->IsShown() && Cancel()->IsEnabled());
    outer.reset();
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_TRUE(frame_->IsEnabled());
}

TEST(OpenUrlTest, WebAddressesAndDocumentsAreTold) {
    // The false cases mark the limits: a single letter before the colon is a drive, a scheme
    // cannot start with a digit, and a colon after a slash is part of a path. The mailto case
    // shows that no double slash is needed.
    const struct {
        const char* target;
        bool address;
    } cases[] = {
        {"https://example.invalid/help", true},
        {"mailto:help@example.invalid", true},
        {"ftp://host/file", true},
        {"/usr/share/doc/manual.pdf", false},
        {"manual.pdf", false},
        {"C:\\manual.pdf", false},
        {"", false},
        {"1x://odd", false},
        {"docs/a:b.txt", false},
    };
    for (const auto& c : cases) EXPECT_EQ(c.address, IsWebAddress(c.target)) << c.target;
}

}  // namespace

// The parameter selection dialog over a fixture table: its opening state, the filters, the
// search box, OK, Cancel, the window's close and Escape.
#include "session/select_parameter_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <wx/button.h>

#include "session/core/pid_configuration.h"
#include "session/search_control.h"
#include "tests/session/core/parameter_table_fixture.h"
#include "tests/session/session_gui_fixture.h"

namespace {

using sessiontest::HaveDisplay;
using sessiontest::LetToolkitRun;
using sessiontest::PressKey;
using Texts = std::vector<std::string>;

// Reads the items in order through the interface that wxChoice and wxComboBox share, so one helper
// serves the filters and the parameter list.
Texts SelectItems(const wxItemContainerImmutable* control) {
    Texts items;
    for (unsigned int i = 0; i < control->GetCount(); ++i) {
        items.push_back(control->GetString(i).utf8_string());
    }
    return items;
}

class SelectParameterDialogTest : public testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        sessiontest::InstallFixtureParameterTable(table_);
    }
    void TearDown() override {
        if (dialog_ != nullptr) dialog_->Destroy();
        if (HaveDisplay()) LetToolkitRun();
    }

    // Creates the dialog without showing it. dialog_ holds one dialog at a time and TearDown
    // destroys only that one, so a test that opens another must first destroy the current one.
    SelectParameterDialog* Open(const PidConfiguration& table) {
        dialog_ =
            new SelectParameterDialog(nullptr, wxID_ANY, "Select Parameter", wxDefaultPosition,
                                      wxDefaultSize, wxCAPTION | wxSYSTEM_MENU, &table);
        return dialog_;
    }
    // Runs the dialog modally with the steps done inside its loop; the modal result.
    int RunModal(std::function<void()> steps) {
        // Queued before ShowModal, which does not return until the dialog ends, so the steps run
        // from the dialog's own event loop. The queued call keeps its own copy of them.
        dialog_->CallAfter([this, steps] {
            LetToolkitRun();
            steps();
            // A dialog the steps did not end is ended here, so that the test goes on.
            if (dialog_->IsModal()) {
                stillOpen_ = true;
                dialog_->EndModal(-7);
            }
        });
        return dialog_->ShowModal();
    }
    // Sends the click to the button itself, from where a command event travels up to the dialog.
    // The assertion leaves only this helper, not the calling test.
    void Click(int id) {
        wxWindow* button = dialog_->FindWindow(id);
        ASSERT_NE(nullptr, button);
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    void SetSupportedOnly(bool on) {
        wxCheckBox* box = dialog_->GetSupportedOnlyBox();
        // SetValue changes the box without sending an event, so the dialog would not refilter. The
        // event follows the change, so that the box and the event agree when the handler runs.
        box->SetValue(on);
        wxCommandEvent click(wxEVT_CHECKBOX, box->GetId());
        click.SetEventObject(box);
        click.SetInt(on ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(click);
    }
    void Choose(wxChoice* choice, const char* text) {
        // Fails when the choice has no such item. Selecting from code sends no event either, so
        // one is sent with the index and text a user's pick would carry.
        ASSERT_TRUE(choice->SetStringSelection(text)) << text;
        wxCommandEvent select(wxEVT_CHOICE, choice->GetId());
        select.SetEventObject(choice);
        select.SetInt(choice->GetSelection());
        select.SetString(text);
        choice->GetEventHandler()->ProcessEvent(select);
    }

    PidConfiguration table_;
    SelectParameterDialog* dialog_ = nullptr;
    // Set when RunModal had to end the dialog itself, which means the steps did not.
    bool stillOpen_ = false;
};

TEST_F(SelectParameterDialogTest, OpensOnTheFirstSupportedParameterWithEveryFilterAll) {
    Open(table_);
    EXPECT_EQ("dialog", dialog_->GetName());
    EXPECT_TRUE(dialog_->GetSupportedOnlyBox()->GetValue());
    // The order is checked too: "All" comes first and the categories after it are not sorted by
    // name.
    EXPECT_EQ((Texts{"All", "Speed", "Engine", "Transmission", "Brakes"}),
              SelectItems(dialog_->GetCategoryChoice()));
    // The internal parameter's type and maker are there; its category is not.
    EXPECT_EQ((Texts{"All", "Generic", "Engine", "GPS"}), SelectItems(dialog_->GetTypeChoice()));
    EXPECT_EQ((Texts{"All", "Acme", "Bolt"}), SelectItems(dialog_->GetManufacturerChoice()));
    for (wxChoice* choice : {dialog_->GetCategoryChoice(), dialog_->GetTypeChoice(),
                             dialog_->GetManufacturerChoice()}) {
        EXPECT_EQ("All", choice->GetStringSelection().utf8_string());
    }
    wxComboBox* combo = dialog_->GetParameterCombo();
    EXPECT_TRUE(combo->IsEnabled());
    // With the box ticked only the three supported parameters are listed, in the order of their
    // ids.
    EXPECT_EQ((Texts{"SAE.ECT: Engine Coolant Temperature (F,C)", "SAE.RPM: Engine RPM (rpm)",
                     "SAE.VSS: Vehicle Speed (mph,km/h)"}),
              SelectItems(combo));
    EXPECT_EQ("SAE.ECT: Engine Coolant Temperature (F,C)",
              combo->GetStringSelection().utf8_string());
    // The combo already has a selection, but the dialog reports no parameter until OK is pressed.
    EXPECT_TRUE(dialog_->GetSelectedPid().empty());

    // Shown without a modal loop, which is enough for the screenshot to have something painted.
    dialog_->Show();
    const std::string shot =
        sessiontest::SaveScreenshot(dialog_->GetScreenRect(), "select_parameter_dialog.png");
    EXPECT_FALSE(shot.empty());
}

TEST_F(SelectParameterDialogTest, FiltersListUnsupportedButNeverInternalParameters) {
    Open(table_);
    wxComboBox* combo = dialog_->GetParameterCombo();
    SetSupportedOnly(false);
    // Clearing the box adds the two unsupported parameters, so three rows become five, still
    // ordered by id.
    EXPECT_EQ((Texts{"ACME.TFT: Transmission Fluid Temp (F,C)",
                     "BOLT.WSS: Wheel Speed <front> & rear",
                     "SAE.ECT: Engine Coolant Temperature (F,C)", "SAE.RPM: Engine RPM (rpm)",
                     "SAE.VSS: Vehicle Speed (mph,km/h)"}),
              SelectItems(combo));
    // The selection moves to the first row of the new list instead of staying on the coolant
    // temperature.
    EXPECT_EQ("ACME.TFT: Transmission Fluid Temp (F,C)", combo->GetStringSelection().utf8_string());

    // The internal parameter's own type and maker keep it out too.
    Choose(dialog_->GetTypeChoice(), "GPS");
    // The type can be picked although nothing is listed under it; a selected placeholder in a
    // disabled combo then stands in for the list.
    EXPECT_FALSE(combo->IsEnabled());
    EXPECT_EQ(Texts{"[no parameters]"}, SelectItems(combo));
    EXPECT_EQ("[no parameters]", combo->GetStringSelection().utf8_string());

    // The filters apply together, so the type goes back to "All" before a maker is tried;
    // otherwise "GPS" would still empty the list.
    Choose(dialog_->GetTypeChoice(), "All");
    Choose(dialog_->GetManufacturerChoice(), "Bolt");
    EXPECT_TRUE(combo->IsEnabled());
    // The angle brackets and the ampersand appear as they are, not escaped as they would be for
    // HTML.
    EXPECT_EQ(Texts{"BOLT.WSS: Wheel Speed <front> & rear"}, SelectItems(combo));

    Choose(dialog_->GetManufacturerChoice(), "Acme");
    // Acme's one listed parameter is unsupported, so ticking the box again leaves the list empty.
    SetSupportedOnly(true);
    EXPECT_FALSE(combo->IsEnabled());
    EXPECT_EQ(Texts{"[no parameters]"}, SelectItems(combo));
}

TEST_F(SelectParameterDialogTest, EmptyTableGivesTheDisabledPlaceholder) {
    PidConfiguration empty;
    Open(empty);
    // No values come from an empty table, but "All" is still there.
    EXPECT_EQ(Texts{"All"}, SelectItems(dialog_->GetCategoryChoice()));
    EXPECT_FALSE(dialog_->GetParameterCombo()->IsEnabled());
    EXPECT_EQ(Texts{"[no parameters]"}, SelectItems(dialog_->GetParameterCombo()));
}

TEST_F(SelectParameterDialogTest, SearchSelectsTheComboTextAndOkReturnsItsId) {
    Open(table_);
    std::string chosenInLoop;
    const int result = RunModal([this, &chosenInLoop] {
        // BOLT.WSS is unsupported, so the combo has no row for the search to select until the box
        // is cleared.
        SetSupportedOnly(false);
        PWSearchControl* search = dialog_->GetSearchControl();
        EXPECT_EQ(10395, search->GetId());
        search->SetFocus();
        // The two words are not next to each other in "Wheel Speed <front> & rear", so the words
        // are matched separately, and the ampersand matches as a plain character.
        search->AppendText("wheel &");
        // A failure here leaves only the steps; RunModal then ends the dialog and the checks after
        // it still run.
        ASSERT_EQ(1u, search->GetPopup()->GetRowKeys().size());
        EXPECT_EQ("BOLT.WSS", search->GetPopup()->GetRowKeys()[0].utf8_string());
        PressKey(search, WXK_RETURN);
        // Read straight after the key with no event loop in between, so the search has to update
        // the combo at once.
        chosenInLoop = dialog_->GetParameterCombo()->GetStringSelection().utf8_string();
        Click(wxID_OK);
    });
    EXPECT_FALSE(stillOpen_);
    EXPECT_EQ(wxID_OK, result);
    EXPECT_EQ("BOLT.WSS: Wheel Speed <front> & rear", chosenInLoop);
    // What comes back is the id alone, not the text shown in the combo. The dialog object outlives
    // its modal run, so it can still be asked.
    EXPECT_EQ("BOLT.WSS", dialog_->GetSelectedPid().utf8_string());
}

TEST_F(SelectParameterDialogTest, EscapeKeepsItOpenCancelAndCloseLeaveTheIdEmpty) {
    // The two ways out that must count as cancelling. The name labels a failure with the case it
    // came from.
    const struct {
        const char* how;
        std::function<void()> end;
    } cases[] = {
        {"Cancel", [this] { Click(wxID_CANCEL); }},
        {"close", [this] { dialog_->Close(); }},
    };
    for (const auto& c : cases) {
        Open(table_);
        bool openAfterEscape = false;
        const int result = RunModal([this, &c, &openAfterEscape] {
            // wxDialog by default answers Escape in this event by cancelling. It is sent to the
            // dialog with the combo as its source, as if the key had been pressed there.
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(dialog_->GetParameterCombo());
            dialog_->GetEventHandler()->ProcessEvent(escape);
            // Gives a dialog that did react to Escape the chance to end before its state is read.
            LetToolkitRun();
            openAfterEscape = dialog_->IsModal();
            // If Escape already ended the dialog there is nothing left to end, and the check after
            // the loop reports it.
            if (openAfterEscape) c.end();
        });
        EXPECT_TRUE(openAfterEscape) << c.how;
        EXPECT_FALSE(stillOpen_) << c.how;
        // Reset so that a failure in the first case does not count against the second.
        stillOpen_ = false;
        EXPECT_EQ(wxID_CANCEL, result) << c.how;
        EXPECT_TRUE(dialog_->GetSelectedPid().empty()) << c.how;
        dialog_->Destroy();
        // Cleared because TearDown would otherwise destroy the same dialog a second time.
        dialog_ = nullptr;
        LetToolkitRun();
    }
}

}  // namespace

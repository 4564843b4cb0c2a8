#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/defs.h>
// (tabmdi.h needs the toolkit settings of defs.h first)
#include <wx/aui/tabmdi.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/statusbr.h>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "app/tab_host.h"
#include "session/core/pid_configuration.h"
#include "session/pid_config_frame.h"
#include "session/validate_pids_dialog.h"
#include "tests/session/core/pid_config_fixture.h"
#include "tests/session/core/session_core_fixture.h"
#include "tests/session/session_gui_fixture.h"

namespace {

using sessiontest::HaveDisplay;
using sessiontest::LetToolkitRun;

// Gives a std::string of its own, so comparisons with plain literals work and a failed one prints
// readable text.
std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

// A main frame stand-in: answers the connection check as told and counts refreshes.
class HostFrame : public wxAuiMDIParentFrame, public KestrixTabHost {
public:
    HostFrame()
        : wxAuiMDIParentFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(1100, 600)) {}
    // The tabs go first: a child frame's destructor asks its parent for the active child.
    ~HostFrame() override {
        if (wxAuiMDIClientWindow* client = GetClientWindow()) {
            // Deleting a child takes it out of the client's own list, which would break a loop
            // running over that list, so the pointers are copied first.
            std::vector<wxWindow*> children(client->GetChildren().begin(),
                                            client->GetChildren().end());
            for (wxWindow* child : children) {
                // Only tab frames are deleted here, and at once, while the host is still a whole
                // object. Other children are left to the toolkit's own cleanup.
                if (wxDynamicCast(child, wxAuiMDIChildFrame)) delete child;
            }
        }
    }
    bool allowOperation = true;
    // Keeps the argument of every connection check, so a test can tell both how often the tab
    // asked and what it asked for.
    std::vector<bool> connectAfterAsked;
    int refreshes = 0;

    bool CheckConnectionRequired(bool connectAfter) override {
        connectAfterAsked.push_back(connectAfter);
        return allowOperation;
    }
    // The tab host functions from here on do nothing or report nothing, apart from RefreshAllTabs,
    // which counts its calls.
    void ActivateTab(wxWindow*) override {}
    void CloseTab(wxWindow*, bool) override {}
    void AddDynamicTab(KestrixChildFrame*) override {}
    void CloseDynamicTabs() override {}
    std::vector<KestrixChildFrame*> GetAllTabs() const override { return {}; }
    std::vector<KestrixChildFrame*> GetDynamicTabList() const override { return {}; }
    wxWindow* GetActiveTab() const override { return nullptr; }
    void ShowDiagnosticsStartPage() override {}
    void ShowObdiiSettingsTab() override {}
    void RefreshAllTabs(bool) override { ++refreshes; }
    void NotifyLogFileChanged() override {}
    bool TabHasReport(wxWindow*) const override { return false; }
    wxHtmlPrintout* CreateTabPrintout(wxWindow*) const override { return nullptr; }
    bool IsPlaybackActive() const override { return false; }
    void UpdateTitle() override {}
    bool IsStatusCancelled(const StatusInfo&) const override { return false; }
};

// The commands queued for the worker, taken off the queue: "options:<id>:<unit>:<priority>",
// "table", "restart", "detect:<type>:<text>", else "other".
std::vector<std::string> TakeCommands() {
    std::vector<std::string> out;
    while (wxEvent* command = PopObdiiCommand()) {
        // The popped event belongs to the caller. Holding it here frees it at the end of each
        // pass, after its text has been built.
        std::unique_ptr<wxEvent> owned(command);
        const wxEventType type = command->GetEventType();
        if (type == EVT_CMD_SET_PID_OPTIONS) {
            // The cast relies on the event type checked just above; each type is tied to one event
            // class.
            const ObdiiPidInfo& info =
                static_cast<SetPidOptionsCommandEvent*>(command)->GetPidInfo();
            out.push_back(std::string("options:") + info.UniqueId + ":" +
                          std::to_string(info.UnitSystem) + ":" + std::to_string(info.Priority));
        } else if (type == EVT_CMD_REQUEST_PID_INFO_TABLE) {
            out.push_back("table");
        } else if (type == EVT_CMD_RESTART_LOGGING) {
            out.push_back("restart");
        } else if (type == EVT_CMD_DETECT_SUPPORTED_PIDS) {
            auto* detect = static_cast<DetectSupportedPidsCommandEvent*>(command);
            out.push_back("detect:" + std::to_string(detect->GetValidationMode()) + ":" +
                          detect->GetPidInfo().c_str());
        } else {
            out.push_back("other");
        }
    }
    return out;
}

class PidConfigFrameTest : public ::testing::Test {
protected:
    // The order matters: old commands are dropped, the configuration is filled before the tab gets
    // a pointer to it, and the list is read only after the table has been announced and the
    // toolkit has run.
    void SetUp() override {
        ORV_NEED_DISPLAY();
        TakeCommands();
        sessiontest::InstallTenPidTable(configuration_);
        host_ = new HostFrame;
        // The tab works on the fixture's own configuration, not a copy, so tests can see its
        // changes directly. The configuration must therefore outlive the tab, which TearDown takes
        // care of.
        tab_ = new PidConfigFrame(host_, PidConfigFrame::ID_FRAME, "PID Config", wxDefaultPosition,
                                  wxSize(1000, 500), wxDEFAULT_FRAME_STYLE, &configuration_);
        host_->Show();
        LetToolkitRun();
        tab_->OnPidInfoTable();
        LetToolkitRun();
        list_ = tab_->GetList();
    }
    void TearDown() override {
        // The check covers a SetUp that ended before the host was created. Destroy only schedules
        // the deletion of a top-level window, so the toolkit has to run before the configuration
        // goes away. Commands still queued by then are dropped for the next test.
        if (host_ != nullptr) host_->Destroy();
        LetToolkitRun();
        TakeCommands();
    }
    // Clears every row first, so the selection afterwards is exactly the given rows, and an empty
    // list means no selection.
    void Select(const std::vector<long>& rows) {
        for (long row = 0; row < list_->GetItemCount(); ++row)
            list_->SetItemState(row, 0, wxLIST_STATE_SELECTED);
        for (long row : rows)
            list_->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
    // Filters and sorting move rows about, so tests look a row up by its ID when they need it and
    // do not rely on fixed numbers.
    long Row(const char* id) const { return tab_->GetRows().FindRow(id); }
    std::vector<std::string> ListIds() const {
        std::vector<std::string> ids;
        for (long row = 0; row < list_->GetItemCount(); ++row)
            ids.push_back(Utf8(list_->GetItemText(row, 0)));
        return ids;
    }
    // Presses the left button at a point of the row: x pixels from the row's left edge, in the
    // window of the rows (under the header) that receives the real presses.
    void PressInRow(long row, int x) {
        wxRect bounds;
        ASSERT_TRUE(list_->GetItemRect(row, bounds));
        wxWindow* rowsWindow = FindRowsWindow();
        const wxPoint inList(bounds.x + x, bounds.y + bounds.height / 2);
        // The row's rectangle is in the list's coordinates, but the rows window starts below the
        // header. Going through screen coordinates removes that offset; without it the press would
        // land too low.
        const wxPoint at = rowsWindow->ScreenToClient(list_->ClientToScreen(inList));
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetPosition(at);
        press.m_leftDown = true;
        press.SetEventObject(rowsWindow);
        // ProcessEvent runs the handlers before it returns, so the effect of the press can be
        // checked right away.
        rowsWindow->GetEventHandler()->ProcessEvent(press);
        wxMouseEvent release(wxEVT_LEFT_UP);
        release.SetPosition(at);
        release.SetEventObject(rowsWindow);
        rowsWindow->GetEventHandler()->ProcessEvent(release);
    }
    // The generic list's child that holds the rows: the tallest of its children.
    wxWindow* FindRowsWindow() const {
        wxWindow* rows = list_;
        // Starting below zero lets even a child of height 0 replace the starting value. With no
        // children at all, the list itself is returned.
        int height = -1;
        for (wxWindow* child : list_->GetChildren()) {
            if (child->GetSize().y > height) {
                height = child->GetSize().y;
                rows = child;
            }
        }
        return rows;
    }
    // Sends the event straight to the tab, so it arrives even if the control is disabled, and the
    // control's own value does not change. Tests that depend on a value set it beforehand.
    void Command(int id, wxEventType type = wxEVT_BUTTON) {
        wxCommandEvent event(type, id);
        tab_->GetEventHandler()->ProcessEvent(event);
    }

    PidConfiguration configuration_;
    HostFrame* host_ = nullptr;
    PidConfigFrame* tab_ = nullptr;
    wxListCtrl* list_ = nullptr;
};

TEST_F(PidConfigFrameTest, TheFirstTableFillsTheListCombosAndStatusBar) {
    EXPECT_EQ((std::vector<std::string>{"ACME.BAT", "AUX.AFR", "SAE.ECT", "SAE.MAP", "SAE.RPM",
                                        "SAE.VSS"}),
              ListIds());
    EXPECT_EQ("mph  (mph,km/h)", Utf8(list_->GetItemText(Row("SAE.VSS"), kPidColumnUnits)));
    EXPECT_TRUE(tab_->GetSupportedOnlyBox()->GetValue());
    EXPECT_EQ(7, list_->GetColumnCount());
    EXPECT_EQ(185, list_->GetColumnWidth(0));
    EXPECT_EQ("listCtrl", Utf8(list_->GetName()));
    wxStatusBar* status = tab_->GetStatusFields();
    EXPECT_EQ("Visible PIDs: 6", Utf8(status->GetStatusText(0)));
    // The total counts the eight non-internal rows and six of them are supported. With the
    // supported-only box checked, the visible count is the same six.
    EXPECT_EQ("Total PIDs: 8", Utf8(status->GetStatusText(1)));
    EXPECT_EQ("Total Supported PIDs: 6", Utf8(status->GetStatusText(2)));
    EXPECT_EQ("Total Selected PIDs: 0", Utf8(status->GetStatusText(3)));

    // The switch off: every non-internal row, and the combos grow; "All" sorts among them.
    tab_->GetSupportedOnlyBox()->SetValue(false);
    // Setting a checkbox from code sends no event, so the command is sent by hand to make the tab
    // apply the change. The combos below need the same.
    Command(PidConfigFrame::ID_SUPPORTED_ONLY, wxEVT_CHECKBOX);
    EXPECT_EQ(8, list_->GetItemCount());
    wxComboBox* type = tab_->GetFilterCombo(PidConfigFilter::kType);
    ASSERT_EQ(7u, type->GetCount());
    EXPECT_EQ("ABS", Utf8(type->GetString(0)));
    EXPECT_EQ("All", Utf8(type->GetString(1)));
    EXPECT_EQ("All", Utf8(type->GetValue()));

    // The type filter "Engine" keeps type 110 only.
    type->SetStringSelection("Engine");
    Command(PidConfigFrame::ID_TYPE, wxEVT_COMBOBOX);
    EXPECT_EQ((std::vector<std::string>{"SAE.ECT", "SAE.MAP", "SAE.RPM"}), ListIds());
    EXPECT_EQ("Visible PIDs: 3", Utf8(status->GetStatusText(0)));
    EXPECT_EQ(7u, type->GetCount()) << "nothing leaves a combo";

    // A header click sorts by that column.
    wxListEvent click(wxEVT_LIST_COL_CLICK, PidConfigFrame::ID_LIST);
    // The type filter is still on, so three rows remain. By name SAE.RPM comes before SAE.MAP, the
    // reverse of the ID order above, which shows that the sort took effect.
    click.m_col = kPidColumnName;
    list_->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ((std::vector<std::string>{"SAE.ECT", "SAE.RPM", "SAE.MAP"}), ListIds());
}

TEST_F(PidConfigFrameTest, AClickOnTheStateImageTogglesTheRowAndLeavesTheSelection) {
    Select({Row("SAE.ECT")});
    const long rpm = Row("SAE.RPM");
    ASSERT_EQ(kPidImageUncheckedSupported, tab_->GetItemImage(rpm, 0));
    // Eight pixels from the row's edge lies on the state image. The press must toggle the PID
    // without reaching the list's own selection, so SAE.ECT stays the one selected row.
    PressInRow(rpm, 8);
    EXPECT_TRUE(configuration_.IsPidSelected("SAE.RPM"));
    EXPECT_EQ(kPidImageCheckedSupported, tab_->GetItemImage(rpm, 0));
    EXPECT_EQ(std::vector<long>{Row("SAE.ECT")}, tab_->GetSelectedRows());
    EXPECT_EQ(std::vector<std::string>{"restart"}, TakeCommands());
    EXPECT_EQ("Total Selected PIDs: 1", Utf8(tab_->GetStatusFields()->GetStatusText(3)));
    PressInRow(rpm, 8);
    EXPECT_FALSE(configuration_.IsPidSelected("SAE.RPM"));

    // A press on the row's text goes on to the list, which selects the row; nothing toggles.
    TakeCommands();
    // The first column is 185 pixels wide, so 260 falls past it and well clear of the image.
    PressInRow(rpm, 260);
    const std::vector<long> selected = tab_->GetSelectedRows();
    EXPECT_NE(selected.end(), std::find(selected.begin(), selected.end(), rpm));
    EXPECT_FALSE(configuration_.IsPidSelected("SAE.RPM"));
    EXPECT_TRUE(TakeCommands().empty());

    const std::string shot = sessiontest::SaveScreenshot(host_, "pid_config_tab.png");
    EXPECT_FALSE(shot.empty());
}

TEST_F(PidConfigFrameTest, ButtonsAndMenuItemsNeedASelection) {
    auto enabled = [&](int id) {
        // The toolkit normally updates enabled states when idle. Forcing the update here keeps
        // IsEnabled from reporting the state for an earlier selection.
        tab_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return tab_->FindWindow(id)->IsEnabled();
    };
    Select({});
    for (int id : {PidConfigFrame::ID_ENGLISH, PidConfigFrame::ID_METRIC, PidConfigFrame::ID_CHECK,
                   PidConfigFrame::ID_UNCHECK}) {
        EXPECT_FALSE(enabled(id)) << id;
    }
    // These two do not depend on selected rows: one creates a selection and the other works
    // without one.
    EXPECT_TRUE(enabled(PidConfigFrame::ID_SELECT_ALL));
    EXPECT_TRUE(enabled(PidConfigFrame::ID_VALIDATE));
    std::unique_ptr<wxMenu> none(tab_->BuildItemMenu());
    ASSERT_EQ(9u, none->GetMenuItemCount());
    // The loop needs the menu IDs from English to priority 3 to be consecutive, so a new item has
    // to keep that run unbroken.
    for (int id = PidConfigFrame::ID_MENU_ENGLISH; id <= PidConfigFrame::ID_MENU_PRIORITY_3; ++id) {
        EXPECT_FALSE(none->IsEnabled(id)) << id;
    }
    EXPECT_EQ("&English", Utf8(none->FindItem(PidConfigFrame::ID_MENU_ENGLISH)->GetItemLabel()));
    EXPECT_EQ("Set this parameter's priority to 3",
              Utf8(none->GetHelpString(PidConfigFrame::ID_MENU_PRIORITY_3)));

    // SAE.VSS shows English units, SAE.RPM metric ones.
    Select({Row("SAE.VSS"), Row("SAE.RPM")});
    for (int id : {PidConfigFrame::ID_ENGLISH, PidConfigFrame::ID_METRIC, PidConfigFrame::ID_CHECK,
                   PidConfigFrame::ID_UNCHECK}) {
        EXPECT_TRUE(enabled(id)) << id;
    }
    std::unique_ptr<wxMenu> mixed(tab_->BuildItemMenu());
    // With several rows selected, an item is ticked if at least one of them has that setting.
    // SAE.VSS brings English and priority 3, SAE.RPM brings metric and priority 1, so both of each
    // pair are ticked. No row has priority 2 or is chosen for logging, so those items stay clear.
    EXPECT_TRUE(mixed->IsChecked(PidConfigFrame::ID_MENU_ENGLISH));
    EXPECT_TRUE(mixed->IsChecked(PidConfigFrame::ID_MENU_METRIC));
    EXPECT_FALSE(mixed->IsChecked(PidConfigFrame::ID_MENU_CHECK));
    EXPECT_TRUE(mixed->IsChecked(PidConfigFrame::ID_MENU_PRIORITY_1));
    EXPECT_TRUE(mixed->IsChecked(PidConfigFrame::ID_MENU_PRIORITY_3));
    EXPECT_FALSE(mixed->IsChecked(PidConfigFrame::ID_MENU_PRIORITY_2));
    EXPECT_TRUE(mixed->IsEnabled(PidConfigFrame::ID_MENU_CHECK));

    // "Select All" selects every row.
    Command(PidConfigFrame::ID_SELECT_ALL);
    EXPECT_EQ(6u, tab_->GetSelectedRows().size());
}

TEST_F(PidConfigFrameTest, MenuKeysAndButtonsPostTheirCommands) {
    sessiontest::ModifiedRecorder modified;
    Select({Row("SAE.VSS"), Row("SAE.ECT"), Row("SAE.RPM")});
    // Each selected row posts its own options in list order with its unit unchanged, here 1 for
    // English and 0 for metric. One table request and one restart follow for the whole change.
    Command(PidConfigFrame::ID_MENU_PRIORITY_2, wxEVT_MENU);
    EXPECT_EQ((std::vector<std::string>{"options:SAE.ECT:1:2", "options:SAE.RPM:0:2",
                                        "options:SAE.VSS:1:2", "table", "restart"}),
              TakeCommands());
    EXPECT_GE(modified.Marked(), 1);
    EXPECT_EQ(1, host_->refreshes);

    // SAE.RPM and SAE.VSS go out with priorities 1 and 3 again, although 2 was just posted for
    // both. The change was only queued, and the configuration keeps its old values while no worker
    // answers. A unit change posts no restart.
    Command(PidConfigFrame::ID_METRIC);
    EXPECT_EQ((std::vector<std::string>{"options:SAE.ECT:0:2", "options:SAE.RPM:0:1",
                                        "options:SAE.VSS:0:3", "table"}),
              TakeCommands());

    // Space toggles every selected row; Right checks, Left unchecks.
    Select({Row("ACME.BAT"), Row("AUX.AFR"), Row("SAE.ECT"), Row("SAE.MAP")});
    sessiontest::PressKey(list_, WXK_SPACE);
    // Space posts one restart for each row it toggles, so four rows give four.
    EXPECT_EQ(std::vector<std::string>(4, "restart"), TakeCommands());
    EXPECT_EQ(4u, configuration_.GetSelectedPids().Count());
    Select({Row("SAE.MAP"), Row("SAE.VSS")});
    sessiontest::PressKey(list_, WXK_RIGHT);
    EXPECT_TRUE(configuration_.IsPidSelected("SAE.VSS"));
    sessiontest::PressKey(list_, WXK_LEFT);
    EXPECT_FALSE(configuration_.IsPidSelected("SAE.VSS"));
    EXPECT_FALSE(configuration_.IsPidSelected("SAE.MAP"));
    // SAE.VSS was checked, then both rows were unchecked: three changes but two restarts, so Right
    // and Left do not post one per row as Space does.
    EXPECT_EQ((std::vector<std::string>{"restart", "restart"}), TakeCommands());
    // Four were chosen with Space, Right added SAE.VSS, and Left removed it and SAE.MAP: 4 + 1 - 2
    // = 3.
    EXPECT_EQ("Total Selected PIDs: 3", Utf8(tab_->GetStatusFields()->GetStatusText(3)));
}

TEST_F(PidConfigFrameTest, FindPidShowsTheRowOrTheError) {
    sessiontest::ModalScript modal;
    wxComboBox* category = tab_->GetFilterCombo(PidConfigFilter::kCategory);
    category->SetStringSelection("Speed");
    Command(PidConfigFrame::ID_CATEGORY, wxEVT_COMBOBOX);
    ASSERT_EQ(1, list_->GetItemCount());

    // This PID is hidden both by the Speed filter and by the supported-only box. Finding it has to
    // lift both, which is why all eight rows are back and the combo reads All.
    tab_->FindPid("ACME.TFT");
    EXPECT_FALSE(tab_->GetSupportedOnlyBox()->GetValue());
    EXPECT_EQ("All", Utf8(category->GetValue()));
    EXPECT_EQ(8, list_->GetItemCount());
    EXPECT_EQ(std::vector<long>{Row("ACME.TFT")}, tab_->GetSelectedRows());
    EXPECT_TRUE(modal.messages.empty());

    tab_->FindPid("NOPE.PID");
    // This ID gets past the first check but has no row even with the filters lifted, so it gives
    // the second message and not the first.
    tab_->FindPid("BOLT.CNT");
    ASSERT_EQ(2u, modal.messages.size());
    EXPECT_EQ("Invaid PID!", modal.messages[0].text);
    EXPECT_EQ("Error", modal.messages[0].caption);
    EXPECT_TRUE(modal.messages[0].style & wxICON_ERROR);
    EXPECT_EQ("Could not find PID!", modal.messages[1].text);
    // A failed search does not leave the row found earlier selected.
    EXPECT_TRUE(tab_->GetSelectedRows().empty());
}

TEST_F(PidConfigFrameTest, ValidatePidsRunsTheDialogOnlyWhenTheFrameAllowsIt) {
    sessiontest::ModalScript modal;
    int dialogs = 0;
    // Each dialog is answered from inside its own modal loop as the user would.
    std::function<void(ValidatePidsDialog*)> answer;
    modal.onDialog = [&](wxDialog* dialog) {
        ++dialogs;
        auto* validate = dynamic_cast<ValidatePidsDialog*>(dialog);
        if (validate == nullptr) return static_cast<int>(wxID_CANCEL);
        EXPECT_EQ(ValidatePidsDialog::ID_DIALOG, validate->GetId());
        EXPECT_EQ("Validate Parameters", Utf8(validate->GetTitle()));
        EXPECT_EQ(host_, validate->GetParent());
        // The answer is queued and not run here, because the dialog's modal loop has not started
        // yet. The loop picks it up, and the click then ends the dialog as a user's would.
        dialog->CallAfter([validate, &answer] {
            LetToolkitRun();
            answer(validate);
        });
        return static_cast<int>(wxID_NONE);
    };

    // A refusal from the host stops the action before any dialog or command. The tab asks once,
    // and it does not request a connection afterwards.
    host_->allowOperation = false;
    Command(PidConfigFrame::ID_VALIDATE);
    EXPECT_EQ(0, dialogs);
    EXPECT_EQ(std::vector<bool>{false}, host_->connectAfterAsked);
    EXPECT_TRUE(TakeCommands().empty());

    host_->allowOperation = true;
    const struct {
        const char* name;
        std::function<void(ValidatePidsDialog*)> act;
        std::vector<std::string> posted;
    } cases[] = {
        {"validate untouched",
         [](ValidatePidsDialog* d) { sessiontest::ClickButton(d, wxID_OK); },
         {"detect:1:"}},
        {"aggressive",
         [](ValidatePidsDialog* d) {
             // The second radio entry posts type 2, while the untouched dialog posts type 1. The
             // text after the last colon is empty in both cases.
             d->GetScanTypeBox()->SetSelection(1);
             sessiontest::ClickButton(d, wxID_OK);
         },
         {"detect:2:"}},
        {"cancel", [](ValidatePidsDialog* d) { sessiontest::ClickButton(d, wxID_CANCEL); }, {}},
        {"close box", [](ValidatePidsDialog* d) { d->Close(); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The hook holds this variable by reference, so assigning it here changes what the next
        // dialog does.
        answer = c.act;
        dialogs = 0;
        Command(PidConfigFrame::ID_VALIDATE);
        EXPECT_EQ(1, dialogs);
        EXPECT_EQ(c.posted, TakeCommands());
    }
}

TEST_F(PidConfigFrameTest, TheValidationDialogAsBuilt) {
    // The dialog lives on the stack and its parent is the host. It is destroyed at the end of the
    // test body, before TearDown destroys the host, so the host does not delete it a second time.
    ValidatePidsDialog dialog(host_, ValidatePidsDialog::ID_DIALOG, "Validate Parameters",
                              wxDefaultPosition, wxSize(400, 300));
    EXPECT_EQ("dialog", Utf8(dialog.GetName()));
    EXPECT_EQ(0, dialog.GetScanTypeBox()->GetSelection());
    // (The toolkit keeps the labels without their mnemonic marks.)
    EXPECT_EQ("Normal (Faster)", Utf8(dialog.GetScanTypeBox()->GetString(0)));
    EXPECT_EQ("Aggressive (Slower)", Utf8(dialog.GetScanTypeBox()->GetString(1)));
    EXPECT_EQ(ValidatePidsDialog::kScanNone, dialog.GetScanType());
    bool stillOpen = false;
    // Escape ends it like Cancel, with no scan type.
    const int result = sessiontest::RunModal(
        &dialog,
        [&] {
            const std::string shot =
                sessiontest::SaveScreenshot(&dialog, "validate_pids_dialog.png");
            EXPECT_FALSE(shot.empty());
            // wxWidgets dialogs handle Escape in the char hook event, which comes before normal
            // key handling, so this type is sent and not a plain key press. The code is set
            // through the member because the event is built by hand.
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(&dialog);
            dialog.GetEventHandler()->ProcessEvent(escape);
        },
        &stillOpen);
    // The first check shows that Escape itself ended the modal loop; the other two show that it
    // did so as a cancel and left the scan type unset.
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(wxID_CANCEL, result);
    EXPECT_EQ(ValidatePidsDialog::kScanNone, dialog.GetScanType());
}

}  // namespace

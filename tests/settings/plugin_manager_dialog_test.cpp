// The plugin manager dialog under a display, with the test answering for the worker: it takes
// the commands off the queue and posts the replies a worker posts. Its list, the refusals and
// errors, Remove and Settings and their enabling, Close with the stored list and the PID
// reload in order, other endings, and replies that come too late.
#include "settings/plugin_manager_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/listctrl.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_reply_targets.h"
#include "app/core/obdii_worker.h"
#include "settings/config/plugin_manager_rules.h"
#include "settings/core/edition_profile.h"
#include "settings/core/global_settings.h"
#include "tests/resources/builtin_images_fixture.h"
#include "tests/settings/settings_gui_fixture.h"

namespace {

using settingstest::Click;
using settingstest::Pump;
using settingstest::TestMainFrame;
using settingstest::TestPluginManagerDialog;

// Empties the command queue into owning pointers. PopObdiiCommand hands over each event and
// returns null once the queue is empty, which ends the loop. The tests call it both to inspect
// what was posted and to throw away commands they do not want to count.
std::vector<std::unique_ptr<wxEvent>> TakeCommands() {
    std::vector<std::unique_ptr<wxEvent>> commands;
    while (wxEvent* command = PopObdiiCommand()) commands.emplace_back(command);
    return commands;
}

// Keeps the queue's order, so one comparison checks which commands were posted, how many, and in
// what sequence.
std::vector<wxEventType> Types(const std::vector<std::unique_ptr<wxEvent>>& commands) {
    std::vector<wxEventType> types;
    for (const auto& command : commands) types.push_back(command->GetEventType());
    return types;
}

class PluginManagerDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        // The queue outlives a single test, so anything left in it would be counted among this
        // test's commands.
        TakeCommands();
        settings_.Reset(GetEditionGlobalSettingsName());
        // Only a pointer to the fixture's member is registered, so TearDown has to clear it before
        // the fixture goes away.
        SetGlobalSettings(&settings_);
        frame_ = new TestMainFrame;
        frame_->Show();
        Pump();
    }
    void TearDown() override {
        // frame_ is still null when SetUp left early because there is no display; nothing has been
        // registered then.
        if (frame_ == nullptr) return;
        // Destroying a top-level window is deferred in wxWidgets, so events are pumped while the
        // settings are still registered.
        frame_->Destroy();
        Pump();
        SetGlobalSettings(nullptr);
        TakeCommands();
    }

    // The worker's answer to a list request: the rows given, posted to the reply window.
    static void AnswerList(wxEvtHandler* window, const std::vector<std::string>& rows) {
        // The two arrays run in parallel: the name at an index belongs to the path at the same
        // index.
        StringArray paths, names;
        for (const std::string& path : rows) {
            paths.Add(BaseString(path.c_str()));
            names.Add(BaseString(("Name of " + path).c_str()));
        }
        // The reply is only queued here; the dialog handles it during the Pump that follows. A
        // failed ASSERT leaves just this helper, and the calling test goes on.
        ASSERT_TRUE(PostObdiiReply(window, PluginListEvent(paths, names)));
        Pump();
    }
    static wxListCtrl* List(wxWindow* dialog) {
        return dynamic_cast<wxListCtrl*>(dialog->FindWindow(PluginManagerDialog::kPluginListId));
    }
    static bool Enabled(wxWindow* dialog, int id) {
        // Enabling is worked out in update-UI handlers, which normally run in idle time. Running
        // them now, children included, keeps IsEnabled from answering with an old state.
        dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dialog->FindWindow(id)->IsEnabled();
    }

    GlobalSettings settings_;
    // wxWidgets deletes the frame after Destroy, so the fixture holds a plain pointer. Null also
    // tells TearDown that SetUp did not finish.
    TestMainFrame* frame_ = nullptr;
};

using D = PluginManagerDialog;

TEST_F(PluginManagerDialogTest, OpensAskingForTheListAndShowsTheReplyInTwoColumns) {
    TestPluginManagerDialog dialog(frame_);
    EXPECT_EQ(wxString("PluginManagerDialog"), dialog.GetClassInfo()->GetClassName());
    EXPECT_TRUE(dialog.GetClassInfo()->IsDynamic());
    EXPECT_EQ(wxString("dialog"), dialog.GetName());
    EXPECT_TRUE(dialog.HasExtraStyle(wxWS_EX_BLOCK_EVENTS));
    EXPECT_FALSE(dialog.HasFlag(wxCLOSE_BOX));
    // Replies are delivered only to registered targets, and the dialog is one as soon as it is
    // constructed, before it is shown.
    EXPECT_TRUE(IsObdiiReplyTarget(&dialog));

    // The dialog has not been shown yet, so the single list request comes from its construction.
    auto commands = TakeCommands();
    ASSERT_EQ(1u, commands.size());
    // The type is asserted first because the static_cast below does not check it.
    ASSERT_EQ(EVT_CMD_GET_PLUGIN_LIST, commands[0]->GetEventType());
    EXPECT_EQ(&dialog, static_cast<GetPluginListCommandEvent&>(*commands[0]).GetReplyWindow());

    wxListCtrl* list = List(&dialog);
    ASSERT_NE(nullptr, list);
    EXPECT_TRUE(list->HasFlag(wxLC_REPORT));
    EXPECT_TRUE(list->HasFlag(wxLC_SINGLE_SEL));
    ASSERT_EQ(2, list->GetColumnCount());
    wxListItem column;
    // The mask names the attributes wanted from GetColumn, here the title text.
    column.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(list->GetColumn(0, column));
    EXPECT_EQ("Plugin Path", column.GetText());
    ASSERT_TRUE(list->GetColumn(1, column));
    EXPECT_EQ("Plugin Name", column.GetText());
    EXPECT_EQ(245, list->GetColumnWidth(0));
    EXPECT_EQ(245, list->GetColumnWidth(1));
    // The Close button carries wxID_OK, so closing this way ends the dialog with the OK code. It
    // is also the default item.
    auto* close = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK));
    ASSERT_NE(nullptr, close);
    EXPECT_EQ("&Close", close->GetLabel());
    EXPECT_EQ(close, dialog.GetDefaultItem());
    EXPECT_EQ("&Add Plugin", dialog.FindWindow(D::kAddPluginId)->GetLabel());
    EXPECT_EQ("&Remove Plugin", dialog.FindWindow(D::kRemovePluginId)->GetLabel());
    EXPECT_EQ("Plugin &Settings", dialog.FindWindow(D::kPluginSettingsId)->GetLabel());

    AnswerList(&dialog, {"/opt/plugins/wideband.so", "/home/user/Boost.so"});
    // Rows() joins the two columns of a row with a bar, path first.
    EXPECT_EQ((std::vector<std::string>{"/opt/plugins/wideband.so|Name of /opt/plugins/wideband.so",
                                        "/home/user/Boost.so|Name of /home/user/Boost.so"}),
              dialog.Rows());
    // A new reply replaces every row; an empty one leaves none.
    AnswerList(&dialog, {"/home/user/Boost.so"});
    EXPECT_EQ((std::vector<std::string>{"/home/user/Boost.so|Name of /home/user/Boost.so"}),
              dialog.Rows());

    dialog.Show();
    Pump();
    EXPECT_EQ(dialog.GetMinSize(), dialog.GetSize());
    // Two columns of 245 add up to 490, so both fit in a list at least 500 wide.
    EXPECT_GE(list->GetSize().GetWidth(), 500);
    EXPECT_GE(list->GetSize().GetHeight(), 300);
    EXPECT_TRUE(settingstest::SaveScreenshot(&dialog, "plugin_manager_dialog.png"));
    dialog.Hide();
    // Hiding does not end the dialog as a reply target: the empty reply still arrives and takes
    // the list from one row to none.
    AnswerList(&dialog, {});
    EXPECT_EQ(0, list->GetItemCount());
}

TEST_F(PluginManagerDialogTest, AddRefusesAListedPathAndALoadFailureAsksForNoList) {
    TestPluginManagerDialog dialog(frame_);
    // Drops the list request from construction, so the checks below see only what Add posts.
    TakeCommands();
    AnswerList(&dialog, {"/opt/plugins/Wideband.so"});

    // Exactly the listed path: refused, nothing posted.
    dialog.chosenFile = "/opt/plugins/Wideband.so";
    ASSERT_TRUE(Click(&dialog, D::kAddPluginId));
    EXPECT_EQ(std::vector<std::string>{"That plugin is already loaded!"}, dialog.errors);
    EXPECT_TRUE(TakeCommands().empty());

    // The file dialog cancelled: nothing.
    dialog.chooseOk = false;
    ASSERT_TRUE(Click(&dialog, D::kAddPluginId));
    EXPECT_TRUE(TakeCommands().empty());
    dialog.chooseOk = true;

    // Another letter case names another file here: it is loaded.
    dialog.chosenFile = "/opt/plugins/wideband.so";
    ASSERT_TRUE(Click(&dialog, D::kAddPluginId));
    auto commands = TakeCommands();
    ASSERT_EQ(1u, commands.size());
    ASSERT_EQ(EVT_CMD_LOAD_PLUGIN, commands[0]->GetEventType());
    const auto& load = static_cast<LoadPluginCommandEvent&>(*commands[0]);
    EXPECT_EQ("/opt/plugins/wideband.so", load.GetPluginPath());
    EXPECT_EQ(&dialog, load.GetReplyWindow());
    // Still just the refusal from the first click. The cancelled choice had the listed path set as
    // well, so had it gone on, a second refusal would be here.
    EXPECT_EQ(1u, dialog.errors.size());
    EXPECT_EQ(1, List(&dialog)->GetItemCount()) << "the list changes only with the reply";

    // The worker reports a failure: the error names the path, no list is asked for.
    ASSERT_TRUE(PostObdiiReply(&dialog, PluginLoadResultEvent(false, "/opt/plugins/wideband.so")));
    Pump();
    // One refusal and one failed load make two.
    ASSERT_EQ(2u, dialog.errors.size());
    EXPECT_EQ("Failed to load plugin: /opt/plugins/wideband.so", dialog.errors[1]);
    EXPECT_TRUE(TakeCommands().empty());
    EXPECT_EQ(1, List(&dialog)->GetItemCount());

    // A success asks for the new list.
    ASSERT_TRUE(PostObdiiReply(&dialog, PluginLoadResultEvent(true, "/opt/plugins/wideband.so")));
    Pump();
    commands = TakeCommands();
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ(EVT_CMD_GET_PLUGIN_LIST, commands[0]->GetEventType());
    EXPECT_EQ(2u, dialog.errors.size());
}

TEST_F(PluginManagerDialogTest, RemoveAndSettingsWorkOnTheSelectedRowOnly) {
    TestPluginManagerDialog dialog(frame_);
    dialog.Show();
    Pump();
    TakeCommands();
    AnswerList(&dialog, {"/p/a.so", "/p/b.so"});
    wxListCtrl* list = List(&dialog);

    EXPECT_FALSE(Enabled(&dialog, D::kRemovePluginId));
    EXPECT_FALSE(Enabled(&dialog, D::kPluginSettingsId));
    // Both buttons are clicked although they are disabled. The queue has to stay empty, since
    // without a selected row there is no path to send.
    ASSERT_TRUE(Click(&dialog, D::kRemovePluginId));
    ASSERT_TRUE(Click(&dialog, D::kPluginSettingsId));
    EXPECT_TRUE(TakeCommands().empty()) << "nothing without a selection";

    // The second row is chosen so that a handler that simply took the first one would send /p/a.so
    // and fail below.
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_TRUE(Enabled(&dialog, D::kRemovePluginId));
    EXPECT_TRUE(Enabled(&dialog, D::kPluginSettingsId));
    ASSERT_TRUE(Click(&dialog, D::kPluginSettingsId));
    ASSERT_TRUE(Click(&dialog, D::kRemovePluginId));
    auto commands = TakeCommands();
    // Settings posts one command and Remove posts two. The unload has to come before the list
    // request: the worker takes commands in order, so the list it answers with is already without
    // the plugin.
    ASSERT_EQ((std::vector<wxEventType>{EVT_CMD_PLUGIN_SETTINGS, EVT_CMD_UNLOAD_PLUGIN,
                                        EVT_CMD_GET_PLUGIN_LIST}),
              Types(commands));
    EXPECT_EQ("/p/b.so", static_cast<PluginSettingsCommandEvent&>(*commands[0]).GetPluginPath());
    EXPECT_EQ("/p/b.so", static_cast<UnloadPluginCommandEvent&>(*commands[1]).GetPluginPath());
    EXPECT_EQ(&dialog, static_cast<GetPluginListCommandEvent&>(*commands[2]).GetReplyWindow());

    // The list that comes back drops the selection with the row.
    AnswerList(&dialog, {"/p/a.so"});
    // The row left over was not the selected one, and refilling the list must not pass the
    // selection on to it.
    EXPECT_FALSE(Enabled(&dialog, D::kRemovePluginId));
    EXPECT_FALSE(Enabled(&dialog, D::kPluginSettingsId));
    dialog.Hide();
}

TEST_F(PluginManagerDialogTest, CloseAfterRemovingEveryPluginStoresNoneAndReloadsInOrder) {
    // Starts with one stored path, so that the count of 0 at the end can only come from Close.
    settings_.SetPluginPaths(wxArrayString(1, "/p/a.so"));
    TestPluginManagerDialog dialog(frame_);
    TakeCommands();
    AnswerList(&dialog, {"/p/a.so"});
    // ShowModal blocks until the dialog ends, so the steps are queued beforehand and run inside
    // its event loop. The captured dialog outlives that loop.
    dialog.CallAfter([&] {
        List(&dialog)->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        Click(&dialog, D::kRemovePluginId);
        // Removes the unload and the list request that Remove posted, leaving the queue to what
        // Close posts.
        TakeCommands();
        AnswerList(&dialog, {});
        Click(&dialog, wxID_OK);
    });
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    EXPECT_EQ(1, frame_->reloads);
    auto commands = TakeCommands();
    // The table is requested last, so the worker builds it after it has reloaded the plugin PIDs
    // and handled the change.
    ASSERT_EQ((std::vector<wxEventType>{EVT_CMD_RELOAD_PLUGIN_PIDS, EVT_CMD_PID_INFO_CHANGED,
                                        EVT_CMD_REQUEST_PID_INFO_TABLE}),
              Types(commands));
    const auto& changed = static_cast<PidInfoChangedCommandEvent&>(*commands[1]);
    EXPECT_STREQ("", changed.GetPidInfo().c_str());
    // Of the two flags only re-apply is set: Close asks for the PID settings to be applied again,
    // not for PID info to be loaded.
    EXPECT_FALSE(changed.IsLoadPidInfo());
    EXPECT_TRUE(changed.IsReapplyPidSettings());
    EXPECT_EQ(0u, settings_.GetPluginCount());
    BaseString count;
    // Reads the stored entry itself: removing every plugin has to write a count of 0, not leave
    // the entry out.
    ASSERT_TRUE(settings_.ReadString("ObdiiPlugin", "PluginCount", count));
    EXPECT_STREQ("0", count.c_str());
}

TEST_F(PluginManagerDialogTest, CloseStoresTheRowsInListOrderAndOtherEndingsStoreNothing) {
    TestPluginManagerDialog dialog(frame_);
    dialog.CallAfter([&] {
        // The paths are deliberately not in alphabetical order, so sorting them before storing
        // would show up below.
        AnswerList(&dialog, {"/p/z.so", "/p/a.so"});
        Click(&dialog, wxID_OK);
    });
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    ASSERT_EQ(2u, settings_.GetPluginCount());
    EXPECT_EQ("/p/z.so", settings_.GetPluginPath(0));
    EXPECT_EQ("/p/a.so", settings_.GetPluginPath(1));
    EXPECT_EQ(1, frame_->reloads);
    TakeCommands();

    // Escape ends it without Close: nothing stored, no reload asked for.
    TestPluginManagerDialog other(frame_);
    other.CallAfter([&] {
        AnswerList(&other, {"/p/q.so"});
        // Drops the list request from this dialog's construction, so that anything found after
        // ShowModal was posted by the ending itself.
        TakeCommands();
        // Ends the modal loop directly with the cancel code; no key press is sent.
        other.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(wxID_CANCEL, other.ShowModal());
    EXPECT_TRUE(TakeCommands().empty());
    // Both numbers are still those of the first dialog. Storing the single row /p/q.so would have
    // made the count 1.
    EXPECT_EQ(2u, settings_.GetPluginCount());
    EXPECT_EQ(1, frame_->reloads);
}

TEST_F(PluginManagerDialogTest, RepliesOnTheirWayWhenTheDialogEndsAreDropped) {
    // Once the inner block ends, this pointer is good only as an address to look up; the test
    // never follows it.
    wxEvtHandler* gone = nullptr;
    {
        TestPluginManagerDialog dialog(frame_);
        gone = &dialog;
        dialog.chosenFile = "/p/new.so";
        Click(&dialog, D::kAddPluginId);
        // Queued in the dialog but not yet handled when it goes.
        ASSERT_TRUE(PostObdiiReply(&dialog, PluginLoadResultEvent(false, "/p/new.so")));
        // Now two replies are pending. If handled, the first would report an error and this one
        // would refill the list, both on a destroyed dialog.
        ASSERT_TRUE(PostObdiiReply(&dialog, PluginListEvent(StringArray(), StringArray())));
    }
    // Destroying the dialog also takes it off the list of reply targets, which is why the next
    // post is refused.
    EXPECT_FALSE(IsObdiiReplyTarget(gone));
    // One more from the worker after it is gone: refused.
    EXPECT_FALSE(PostObdiiReply(gone, PluginLoadResultEvent(false, "/p/new.so")));
    Pump();  // nothing queued for the dialog is handled any more
}

}  // namespace

// The Log File Manager dialog over a real fleet database file with three logs of two vehicles.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/core/global_accessors.h"
#include "lib/fleetdb/fleetdb.h"
#include "logging/log_file_manager_dialog.h"
#include "session/core/vehicle_manager_rules.h"
#include "settings/core/global_settings.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/list_text_checks.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/logging/core/log_file_manager_fixture.h"
#include "tests/logging/core/stored_logs_fixture.h"

namespace {

using logfiletest::Utf8;

// Milliseconds since the epoch. The log an hour later adds 3600000, which moves the shown time
// from 10:13 PM to 11:13 PM.
constexpr uint64_t kManagerDialogStart = 1700000000000ull;  // Nov 14 2023 22:13:20 UTC

// The frame's side: opens recorded and answered from the script.
class FakeDialogHost : public LogManagerDialogHost {
public:
    FleetDatabase* GetFleetDatabase() override { return fleet; }
    LogFileManager& GetLogFileManager() override { return *manager; }
    LogFilePrompts& Prompts() override { return logHost->prompts; }
    int32_t GetSelectedVehicleKey() override { return selectedVehicle; }
    // The call is recorded before the scripted answer is given, so a refused open also shows up in
    // opened. Tests can then tell a load that failed from a load that was never attempted.
    bool OpenLogFileFromDatabase(int32_t key) override {
        opened.push_back("record " + std::to_string(key));
        return openSucceeds;
    }
    bool OpenLogFileFromFile(wxWindow*) override {
        opened.push_back("file");
        return openSucceeds;
    }

    FleetDatabase* fleet = nullptr;
    LogFileManager* manager = nullptr;
    logfiletest::RecordingLogHost* logHost = nullptr;
    // With this default the host reports no selected vehicle; SetUp replaces it with first_ and
    // one test puts it back.
    int32_t selectedVehicle = kNoVehicleKey;
    bool openSucceeds = true;
    std::vector<std::string> opened;
};

// Answers the dialog's rename and delete questions from fields, so that no nested modal window
// opens during a test. Each question is logged with what it was given: a rename of the log Morning
// is logged as "name? [Morning]".
class ScriptedQuestions : public LogManagerQuestions {
public:
    wxString AskNewName(wxWindow*, const wxString& current) override {
        asked.push_back("name? [" + Utf8(current) + "]");
        return wxString::FromUTF8(newName.c_str());
    }
    bool ConfirmDelete(wxWindow*) override {
        asked.push_back("delete?");
        return yes;
    }
    std::string newName;
    bool yes = true;
    std::vector<std::string> asked;
};

// Builds a new database in its own temporary folder for each test and drives the dialog without a
// modal loop. The dialog talks to host_, which passes on the same fleet_ and manager_ that the
// tests fill. Helpers come in two kinds: some read what the dialog shows, the others send it the
// events a user's action would cause.
class LogFileManagerDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/log_manager_dialog.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
        settings_.Reset("test_settings");
        SetGlobalSettings(&settings_);
        ASSERT_EQ(0, fleet_.Open(BaseString((folder_ + "/fleet.db").c_str()),
                                 kFleetOpenCreate | kFleetOpenUpgrade));
        // The manager and the dialog each have a host of their own, and both must point at the
        // same database; otherwise the list and the manager's operations would see different logs.
        logHost_.fleet = &fleet_;
        manager_.SetHost(&logHost_);
        host_.fleet = &fleet_;
        host_.manager = &manager_;
        host_.logHost = &logHost_;
        first_ = AddVehicle("2004", "Make", "Ada");
        second_ = AddVehicle("1999", "Other", "Bo");
        // The sizes are chosen for the MB column, which divides by 1048576: 1572864 gives 1.50,
        // 524288 gives 0.50 and 10 rounds to 0.00. The time 0 of the second record is shown as
        // Never.
        morning_ = AddRecord(first_, "Morning", kManagerDialogStart, 1572864, "first notes");
        noon_ = AddRecord(second_, "Noon", 0, 524288, "second notes");
        evening_ = AddRecord(first_, "Evening", kManagerDialogStart + 3600000, 10, "third notes");
        host_.selectedVehicle = first_;
        SetLogManagerQuestions(&questions_);
    }
    // The order matters: the dialog goes first because its host leads to the manager and the
    // database, then the manager lets go of its host, and only then is the database closed. The
    // global pointers are cleared because they refer to members that die with the fixture.
    void TearDown() override {
        SetLogManagerQuestions(nullptr);
        dialog_.reset();
        manager_.SetHost(nullptr);
        fleet_.Close();
        SetGlobalSettings(nullptr);
        apptest::DiscardConsoleMessages();
        // TearDown runs even if SetUp stopped early, and then there may be no folder to remove.
        if (!folder_.empty()) {
            EXPECT_EQ(0, system(("rm -rf '" + folder_ + "'").c_str()));
        }
    }

    int32_t AddVehicle(const char* year, const char* make, const char* owner) {
        return logfiletest::AddNamedVehicle(fleet_, year, make, owner);
    }
    // The log's content is just size copies of x, as these tests look only at its length and at
    // the stored fields.
    int32_t AddRecord(int32_t vehicle, const char* name, uint64_t time, size_t size,
                      const char* comment) {
        return logfiletest::AddStoredLog(fleet_, vehicle, name, time, std::string(size, 'x'),
                                         comment);
    }

    // Creates and shows a fresh dialog, destroying the one from an earlier call, so a reference
    // kept from before is then invalid. The host is set before Create so that it is in place while
    // the window is being built. Show is used instead of ShowModal, which returns control to the
    // test while the dialog stays open.
    LogFileManagerDialog& Open() {
        dialog_ = std::make_unique<LogFileManagerDialog>();
        dialog_->SetHost(&host_);
        EXPECT_TRUE(dialog_->Create(nullptr, kLogManagerDialogId, "Log File Manager"));
        dialog_->Show();
        PumpWindowEvents();
        return *dialog_;
    }
    // Joins the four columns of each row with " | ", so that one string comparison covers name,
    // vehicle, time and size, and the vector comparison also covers the row order.
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        wxListCtrl* list = dialog_->GetList();
        for (long i = 0; i < list->GetItemCount(); ++i) {
            std::string row;
            for (int column = 0; column < 4; ++column) {
                row += (column > 0 ? " | " : "") + Utf8(list->GetItemText(i, column));
            }
            rows.push_back(row);
        }
        return rows;
    }
    std::string Stats() {
        return Utf8(dialog_->GetCountLabel()->GetLabel()) + ", " +
               Utf8(dialog_->GetSizeLabel()->GetLabel());
    }
    // Makes the selection exactly the given rows: every other row is deselected, and an index
    // beyond the list has no effect. Events are pumped afterwards so that the dialog has reacted
    // before the test looks at it.
    void Select(const std::vector<long>& items) {
        wxListCtrl* list = dialog_->GetList();
        for (long i = 0; i < list->GetItemCount(); ++i) {
            bool on = false;
            for (long item : items) on = on || item == i;
            list->SetItemState(i, on ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
        }
        PumpWindowEvents();
    }
    // Button states are set by update-UI handlers that normally run in idle time. Running them
    // here makes the answer reflect the current selection and filter.
    bool Enabled(int id) {
        dialog_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dialog_->FindWindow(id)->IsEnabled();
    }
    // Sends the click straight to the button's handler and returns when it has been processed. It
    // does not look at the enabled state, so a test that cares about that has to ask Enabled
    // itself.
    void Click(int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(dialog_->FindWindow(id));
        dialog_->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
    }
    // SetValue moves the radio button without sending an event, so the one a user's click would
    // cause is built and sent here.
    void PickFilter(int id) {
        auto* radio = dynamic_cast<wxRadioButton*>(dialog_->FindWindow(id));
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, id);
        event.SetEventObject(radio);
        event.SetInt(1);
        radio->GetEventHandler()->ProcessEvent(event);
    }
    // Selecting by text sends no event either, so it follows by hand. The text must match an
    // entry; if not, the assertion leaves this helper only and the calling test goes on with a
    // recorded failure.
    void PickVehicle(const std::string& text) {
        wxComboBox* choice = dialog_->GetVehicleChoice();
        ASSERT_TRUE(choice->SetStringSelection(wxString::FromUTF8(text.c_str())));
        wxCommandEvent event(wxEVT_COMBOBOX, kLogManagerVehicleChoiceId);
        event.SetEventObject(choice);
        event.SetInt(choice->GetSelection());
        choice->GetEventHandler()->ProcessEvent(event);
    }

    // Declared first, so it is set up before the other members and outlives them; the expected
    // times such as 10:13 PM hold in UTC.
    logfiletest::ScopedUtcTimeZone utc_;
    std::string folder_;
    GlobalSettings settings_;
    FleetDatabase fleet_;
    logfiletest::RecordingLogHost logHost_;
    LogFileManager manager_;
    FakeDialogHost host_;
    ScriptedQuestions questions_;
    int32_t first_ = -1, second_ = -1, morning_ = -1, noon_ = -1, evening_ = -1;
    // Declared last, so that it is destroyed before the host and manager it uses, even without the
    // reset in TearDown.
    std::unique_ptr<LogFileManagerDialog> dialog_;
};

// The vehicle texts as the list and the vehicle choice show them: year, make, model, type and the
// owner in parentheses. Tests compare them literally.
const char kFirst[] = "2004 Make Model Sedan (Ada)";
const char kSecond[] = "1999 Other Model Sedan (Bo)";

// Walks one dialog through its three filters. Rows keep the order in which the records were added,
// and the totals cover the listed logs only: 1572864 + 10 bytes give 1.50 MB for the first
// vehicle, and the other vehicle's 524288 bytes bring it to 2.00 MB.
TEST_F(LogFileManagerDialogTest, FiltersSelectionAndButtonStatesFollowTheList) {
    LogFileManagerDialog& dialog = Open();
    EXPECT_EQ("dialog", Utf8(dialog.GetName()));
    const std::string morning =
        "Morning | " + std::string(kFirst) + " | Nov 14 2023 10:13 PM | 1.50 MB";
    const std::string evening =
        "Evening | " + std::string(kFirst) + " | Nov 14 2023 11:13 PM | 0.00 MB";
    const std::string noon = "Noon | " + std::string(kSecond) + " | Never | 0.50 MB";
    // The current vehicle at first; the vehicle choice on the selected vehicle but disabled.
    EXPECT_EQ((std::vector<std::string>{morning, evening}), Rows());
    EXPECT_EQ("2 log files, 1.50 MB", Stats());
    EXPECT_EQ(kFirst, Utf8(dialog.GetVehicleChoice()->GetStringSelection()));
    EXPECT_FALSE(Enabled(kLogManagerVehicleChoiceId));
    EXPECT_FALSE(Enabled(kLogManagerVehicleLabelId));
    EXPECT_FALSE(Enabled(kLogManagerDeleteId)) << "nothing selected";
    EXPECT_FALSE(Enabled(kLogManagerLoadId));

    PickFilter(kLogManagerAllVehiclesId);
    EXPECT_EQ((std::vector<std::string>{morning, noon, evening}), Rows());
    EXPECT_EQ("3 log files, 2.00 MB", Stats());
    EXPECT_FALSE(Enabled(kLogManagerVehicleChoiceId));

    // One selected: its notes, every button.
    Select({1});
    EXPECT_EQ("second notes", Utf8(dialog.GetNotes()->GetValue()));
    for (int id :
         {kLogManagerLoadId, kLogManagerRenameId, kLogManagerExportId, kLogManagerDeleteId}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    // Two selected: no notes, only Delete.
    Select({0, 2});
    EXPECT_EQ("", Utf8(dialog.GetNotes()->GetValue()));
    EXPECT_FALSE(Enabled(kLogManagerLoadId));
    EXPECT_FALSE(Enabled(kLogManagerRenameId));
    EXPECT_FALSE(Enabled(kLogManagerExportId));
    EXPECT_TRUE(Enabled(kLogManagerDeleteId));
    // With two rows selected there is no single log to name, so the key is -1.
    EXPECT_EQ(-1, dialog.GetSelectedLogFileKey());
    EXPECT_TRUE(SaveWindowScreenshot(&dialog, "log_file_manager_dialog.png"));

    // The choice still stands on the first vehicle, so this filter lists the same rows as the
    // current-vehicle filter did until another vehicle is picked.
    PickFilter(kLogManagerSpecificVehicleId);
    EXPECT_TRUE(Enabled(kLogManagerVehicleChoiceId));
    EXPECT_TRUE(Enabled(kLogManagerVehicleLabelId));
    EXPECT_EQ((std::vector<std::string>{morning, evening}), Rows());
    PickVehicle(kSecond);
    EXPECT_EQ((std::vector<std::string>{noon}), Rows()) << "refreshed at once";
    EXPECT_EQ("1 log files, 0.50 MB", Stats());
}

// The long log name belongs to the selected vehicle and so appears under both filters, while the
// long vehicle text appears only when all vehicles are listed. Column widths therefore have to
// suit the contents after each refill.
TEST_F(LogFileManagerDialogTest, ColumnsShowTheirTextsWholeSideBySide) {
    AddRecord(first_, "Highway run to the coast and back, the second day", kManagerDialogStart,
              2000000, "long name");
    const int32_t wide = AddVehicle("2011", "Manufacturer With A Long Name", "Owner");
    AddRecord(wide, "Short", kManagerDialogStart, 10, "");
    LogFileManagerDialog& dialog = Open();
    for (int filter : {kLogManagerCurrentVehicleId, kLogManagerAllVehiclesId}) {
        SCOPED_TRACE(filter);
        PickFilter(filter);
        PumpWindowEvents();
        listtest::ExpectColumnsShowTheirTexts(dialog.GetList(),
                                              filter == kLogManagerCurrentVehicleId);
    }
    EXPECT_TRUE(SaveWindowScreenshot(&dialog, "log_file_manager_long_texts.png"));
}

// The current-vehicle filter has nothing to match here, although the database still holds three
// logs.
TEST_F(LogFileManagerDialogTest, WithoutASelectedVehicleTheCurrentVehicleListIsEmpty) {
    host_.selectedVehicle = kNoVehicleKey;
    LogFileManagerDialog& dialog = Open();
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ("0 log files", Utf8(dialog.GetCountLabel()->GetLabel()));
    // The vehicle choice then starts on its first entry (sorted by text).
    EXPECT_EQ(kSecond, Utf8(dialog.GetVehicleChoice()->GetStringSelection()));
}

// Row 1 under the current-vehicle filter is the Evening log, since the other vehicle's log is not
// listed. Both ways of loading are refused first, then the same click is repeated with the host
// agreeing.
TEST_F(LogFileManagerDialogTest, LoadAndDoubleClickEndTheDialogOnlyWhenTheOpenSucceeds) {
    Open();
    Select({1});
    host_.openSucceeds = false;
    Click(kLogManagerLoadId);
    EXPECT_TRUE(dialog_->IsShown()) << "a failed load keeps the dialog";
    Click(kLogManagerLoadFromFileId);
    EXPECT_TRUE(dialog_->IsShown());
    EXPECT_EQ((std::vector<std::string>{"record " + std::to_string(evening_), "file"}),
              host_.opened);

    host_.openSucceeds = true;
    host_.opened.clear();
    Click(kLogManagerLoadId);
    EXPECT_FALSE(dialog_->IsShown());
    EXPECT_EQ(wxID_OK, dialog_->GetReturnCode());
    EXPECT_EQ(std::vector<std::string>{"record " + std::to_string(evening_)}, host_.opened);

    // A double-click on an item opens that item, whatever else is selected.
    Open();
    Select({0, 1});
    host_.opened.clear();
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, kLogManagerListId);
    activated.SetEventObject(dialog_->GetList());
    // The event carries the row itself. Rows 0 and 1 are both selected, so opening the Morning log
    // shows that the handler goes by this index and not by the selection.
    activated.m_itemIndex = 0;
    dialog_->GetList()->GetEventHandler()->ProcessEvent(activated);
    EXPECT_EQ(std::vector<std::string>{"record " + std::to_string(morning_)}, host_.opened);
    EXPECT_FALSE(dialog_->IsShown());
    EXPECT_EQ(wxID_OK, dialog_->GetReturnCode());
}

TEST_F(LogFileManagerDialogTest, RenameAndDeleteAskThenRefreshTheList) {
    Open();
    PickFilter(kLogManagerAllVehiclesId);
    Select({0});
    questions_.newName = "";
    Click(kLogManagerRenameId);
    EXPECT_EQ("Morning", Utf8(dialog_->GetList()->GetItemText(0, 0))) << "an empty name";
    questions_.newName = "Coast";
    Click(kLogManagerRenameId);
    EXPECT_EQ("Coast", Utf8(dialog_->GetList()->GetItemText(0, 0)));
    // Both questions offer Morning, which also shows that the empty answer left the stored name
    // alone.
    EXPECT_EQ((std::vector<std::string>{"name? [Morning]", "name? [Morning]"}), questions_.asked);

    questions_.asked.clear();
    Select({0, 1, 2});
    questions_.yes = false;
    Click(kLogManagerDeleteId);
    EXPECT_EQ(3u, Rows().size()) << "No deletes nothing";
    questions_.yes = true;
    // Created after the refused attempt, so that it records only the messages of the deletion that
    // goes through.
    apptest::MessageRecorder messages;
    Click(kLogManagerDeleteId);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ("3 log files deleted.", messages.Lines().back().second);
    EXPECT_EQ(1,
              messages.Count(ObdiiMessageKind::kInfo, "Deleting 3 log files from the database..."));
    EXPECT_EQ((std::vector<std::string>{"delete?", "delete?"}), questions_.asked);
    EXPECT_EQ("0 log files, 0.00 MB", Stats());
}

}  // namespace

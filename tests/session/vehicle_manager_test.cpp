// The vehicle manager over a real fleet database file, with real documents, a recording command
// sink and a recording fan-out: what a selection sends to the worker, stores and prints, the PID
// information it hands on, the last-diagnosis stamp, deleting, and the settings form's writes
// through EditVehicle with the dialog answered by a script.
#include "session/vehicle_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <wx/button.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_messages.h"
#include "app/core/obdii_worker.h"
#include "base/clock.h"
#include "session/vehicle_settings_dialog.h"
#include "settings/core/global_settings.h"
#include "storage/vehicle_info_xml.h"
#include "tests/session/core/fleet_file_fixture.h"
#include "tests/session/session_gui_fixture.h"

namespace {

using sessiontest::AddFleetVehicle;
using sessiontest::FleetFile;
using sessiontest::FleetVehicle;
using sessiontest::HaveDisplay;
using sessiontest::LetToolkitRun;
using sessiontest::ModalScript;
using sessiontest::StoredDefaultSystem;
using sessiontest::StoredVin;

// Guards g_lines: recording, clearing and reading all take this lock, so a line reported on
// another thread cannot change the vector while a test walks it.
std::mutex g_linesLock;
// Kept at namespace scope because RecordLine is a free function and cannot reach a fixture member.
// It therefore outlives a single test, and SetUp has to empty it.
std::vector<std::pair<ObdiiMessageKind, std::string>> g_lines;

// The technical-log sink: each line without its time stamp.
void RecordLine(ObdiiMessageKind kind, const wxString& text) {
    std::string line = text.utf8_string();
    // Cuts up to the first "] ", so "[stamp] Selected vehicle" is kept as "Selected vehicle". A
    // line without that pair is kept whole, and a bracketed VIN at the end of a line stays because
    // the search stops at the first match.
    const size_t stamp = line.find("] ");
    if (stamp != std::string::npos) line = line.substr(stamp + 2);
    std::lock_guard<std::mutex> hold(g_linesLock);
    g_lines.emplace_back(kind, line);
}

// Hands back a copy made under the lock, so a test can compare the whole list after the lock is
// released. Filtering by kind keeps debug output from upsetting an exact comparison of the
// information lines.
std::vector<std::string> InfoLines() {
    std::lock_guard<std::mutex> hold(g_linesLock);
    std::vector<std::string> info;
    for (const auto& line : g_lines) {
        if (line.first == ObdiiMessageKind::kInfo) info.push_back(line.second);
    }
    return info;
}

// The counterpart of InfoLines() for debug output, so that both kinds can be checked for exactly
// the lines expected.
std::vector<std::string> DebugLines() {
    std::lock_guard<std::mutex> hold(g_linesLock);
    std::vector<std::string> debug;
    for (const auto& line : g_lines) {
        if (line.first == ObdiiMessageKind::kDebug) debug.push_back(line.second);
    }
    return debug;
}

// Names a single detected system, which is enough to tell a loaded document from an emptied one
// through HasDetectedSystem().
const char kModuleInfo[] =
    "<?xml version=\"1.0\" ?><root_element><vehicle_module_info_v1><module_info_detected_systems>"
    "<system>OBDII_GENERIC</system></module_info_detected_systems></vehicle_module_info_v1>"
    "</root_element>";
// Serves two checks: parsed, it must give one validated system; as raw text, it must come back
// character for character in the PID information command.
const char kPidInfo[] =
    "<?xml version=\"1.0\" ?><root_element><pid_info_v1><validated_systems>"
    "<system>OBDII_GENERIC</system></validated_systems></pid_info_v1></root_element>";

// Holds the manager together with all it reports to. The context's callbacks write into commands_
// and notified_, so a test acts on the manager and then reads the fixture. No worker is started
// here: commands pile up instead of being carried out.
class VehicleManagerTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps GoogleTest from running the test body, but TearDown still
        // runs, so TearDown must cope with a SetUp that stopped at this line.
        ASSERT_TRUE(file_.Open(manager_));
        settings_.Reset("test_settings");
        // The global accessor now points at a fixture member, so TearDown has to clear it before
        // the fixture is destroyed.
        SetGlobalSettings(&settings_);
        SetObdiiMessageSink(RecordLine);
        {
            std::lock_guard<std::mutex> hold(g_linesLock);
            g_lines.clear();
        }
        VehicleManagerContext context;
        // The manager gets pointers, not copies: a selection fills or empties these two documents,
        // and the tests look into the same objects afterwards.
        context.moduleInfo = &modules_;
        context.pidInfo = &pids_;
        context.notifyTabsVehicleChanged = [this] { ++notified_; };
        context.postCommand = [this](const wxEvent& command) {
            // The event is only lent for the length of the call, so a clone is kept. Clone()
            // preserves the dynamic type, which the casts in Command() depend on.
            commands_.emplace_back(command.Clone());
        };
        manager_.SetContext(context);
    }
    void TearDown() override {
        SetObdiiMessageSink(nullptr);
        DiscardConsoleQueue();
        SetGlobalSettings(nullptr);
        // The worker's connection values are process-wide and a selection changes them, so they
        // are put back for the next test. 3000 and 0 are also what the test of a missing row
        // expects to find after the selection fails.
        SetWorkerIsoKwpKeepAliveInterval(3000);
        SetWorkerObdiiResponseTimeout(200);
        SetWorkerPrimaryEcuAddress(0);
        SetWorkerDisableMode09Support(false);
    }
    static void DiscardConsoleQueue() {
        ConsoleMessage message;
        // Pops until the queue reports that it is empty, so messages left by one test do not carry
        // over to the next.
        while (PopConsoleMessage(message)) {
        }
    }

    // Gives the event types in posting order, so one comparison checks which commands were sent,
    // how many and in what sequence.
    std::vector<wxEventType> CommandTypes() const {
        std::vector<wxEventType> types;
        for (const auto& command : commands_) types.push_back(command->GetEventType());
        return types;
    }
    // The cast is unchecked: T must be the class of the event recorded at this index, which a
    // comparison of CommandTypes() establishes. An index past the end throws from at() instead of
    // reading beyond the vector.
    template <typename T>
    const T& Command(size_t index) const {
        return static_cast<const T&>(*commands_.at(index));
    }

    // Declared before the manager and so destroyed after it: the file object outlives the manager
    // that has the database open.
    FleetFile file_;
    VehicleManager manager_;
    GlobalSettings settings_;
    VehicleModuleInfoXml modules_;
    VehiclePidInfoXml pids_;
    std::vector<std::unique_ptr<wxEvent>> commands_;
    int notified_ = 0;
};

TEST_F(VehicleManagerTest, SelectingAStoredVehicleTellsTheWorkerTheDocumentsAndEveryTab) {
    // The VIN goes in with small letters, while the information line below must show it in
    // capitals.
    const int32_t key = AddFleetVehicle(manager_, {"2004", "Kestrel", "Sable", "LX 2.4", "O'Brien",
                                                   "1hgcm82633a004352", "KESTREL_SABLE_04"});
    ASSERT_GE(key, 0);
    FleetDatabase& db = manager_.GetFleetDatabase();
    ASSERT_EQ(kFleetOk, db.SetModuleInfo(key, kModuleInfo));
    ASSERT_EQ(kFleetOk, db.SetPidInfo(key, kPidInfo));
    // The four connection values differ from those TearDown restores (4500 against 3000, 350
    // against 200, 0x7E8 against 0, true against false), so a selection that failed to pass one on
    // would be noticed.
    ASSERT_EQ(kFleetOk, db.SetIsoKwpKeepaliveInterval(key, 4500));
    ASSERT_EQ(kFleetOk, db.SetObdiiResponseTimeout(key, 350));
    ASSERT_EQ(kFleetOk, db.SetPrimaryEcuAddress(key, 0x7E8));
    ASSERT_EQ(kFleetOk, db.SetDisableMode09Support(key, true));

    manager_.SelectVehicle(key);

    EXPECT_EQ(key, manager_.GetSelectedVehicleKey());
    // Asserted, not merely expected, because the casts by index below are valid only if these
    // three types stand in this order.
    ASSERT_EQ((std::vector<wxEventType>{EVT_CMD_SELECT_VEHICLE, EVT_CMD_PID_INFO_CHANGED,
                                        EVT_CMD_REQUEST_PID_INFO_TABLE}),
              CommandTypes());
    const auto& select = Command<SelectVehicleCommandEvent>(0);
    EXPECT_STREQ("2004", select.GetYear().c_str());
    EXPECT_STREQ("Kestrel", select.GetMake().c_str());
    EXPECT_STREQ("Sable", select.GetModel().c_str());
    EXPECT_STREQ("LX 2.4", select.GetType().c_str());
    EXPECT_STREQ("KESTREL_SABLE_04", select.GetObdiiKey().c_str());
    EXPECT_EQ(1u, select.GetDiagnosticType());
    const auto& pidInfo = Command<PidInfoChangedCommandEvent>(1);
    EXPECT_STREQ(kPidInfo, pidInfo.GetPidInfo().c_str());
    // Selecting asks for loading alone; the reload test further down covers the combinations in
    // which the settings are applied again.
    EXPECT_TRUE(pidInfo.IsLoadPidInfo());
    EXPECT_FALSE(pidInfo.IsReapplyPidSettings());

    EXPECT_EQ(4500u, GetWorkerIsoKwpKeepAliveInterval());
    EXPECT_EQ(350u, GetWorkerObdiiResponseTimeout());
    EXPECT_EQ(0x7E8u, GetWorkerPrimaryEcuAddress());
    EXPECT_TRUE(GetWorkerDisableMode09Support());
    EXPECT_EQ(key, settings_.GetLastSelectedVehicleKey());
    EXPECT_TRUE(modules_.HasDetectedSystem("OBDII_GENERIC"));
    EXPECT_TRUE(pids_.HasValidatedSystem("OBDII_GENERIC"));
    // Comparing the whole vector also proves that one information line was written and no more.
    // Owner and VIN appear in their own kinds of brackets.
    EXPECT_EQ((std::vector<std::string>{
                  "Selected vehicle: 2004 Kestrel Sable LX 2.4 (O'Brien) [1HGCM82633A004352]"}),
              InfoLines());
    EXPECT_EQ(
        (std::vector<std::string>{"\tDEBUG: Selected vehicle key is " + std::to_string(key) + "."}),
        DebugLines());
    EXPECT_EQ(1, notified_);
}

TEST_F(VehicleManagerTest, TheInfoLineEndsAfterTheTypeWithoutOwnerAndVin) {
    // Only four texts are given, so owner, VIN and OBD-II key have no value here. The information
    // line must then leave out the brackets too, not print them empty.
    const int32_t key = AddFleetVehicle(manager_, {"1999", "Marlin", "Tern", "GT"});
    manager_.SelectVehicle(key);
    EXPECT_EQ((std::vector<std::string>{"Selected vehicle: 1999 Marlin Tern GT"}), InfoLines());
    // No OBD-II key stored: the worker looks it up itself.
    EXPECT_STREQ("", Command<SelectVehicleCommandEvent>(0).GetObdiiKey().c_str());
}

TEST_F(VehicleManagerTest, AKeyWithoutARowSelectsNoVehicleAndStillNotifies) {
    const int32_t key = AddFleetVehicle(manager_, {"2004", "Kestrel", "Sable", "LX"});
    // Gives the vehicle an address other than 0, so that the 0 expected after the second selection
    // can only come from a reset.
    ASSERT_EQ(kFleetOk, manager_.GetFleetDatabase().SetPrimaryEcuAddress(key, 0x7E8));
    manager_.SelectVehicle(key);
    // The row has no documents stored, so both are filled by hand. Otherwise they would be empty
    // before the second selection and the checks for emptied documents would prove nothing.
    ASSERT_TRUE(modules_.FromString(kModuleInfo));
    ASSERT_TRUE(pids_.FromString(kPidInfo));
    // Forgets what the first selection sent, so the indexes and counts below belong to the second
    // one alone.
    commands_.clear();
    notified_ = 0;
    {
        // The inner block releases the lock early: SelectVehicle() may report lines through
        // RecordLine, and InfoLines() takes the same non-recursive mutex, so holding it longer
        // would deadlock.
        std::lock_guard<std::mutex> hold(g_linesLock);
        g_lines.clear();
    }

    // One vehicle was added, so the next key has no row.
    manager_.SelectVehicle(key + 1);

    EXPECT_EQ(kNoVehicleKey, manager_.GetSelectedVehicleKey());
    EXPECT_EQ(-1, settings_.GetLastSelectedVehicleKey());
    EXPECT_TRUE(InfoLines().empty());
    ASSERT_EQ((std::vector<wxEventType>{EVT_CMD_SELECT_VEHICLE, EVT_CMD_PID_INFO_CHANGED,
                                        EVT_CMD_REQUEST_PID_INFO_TABLE}),
              CommandTypes());
    const auto& select = Command<SelectVehicleCommandEvent>(0);
    // A missing row sends placeholder words, which sets it apart from a stored vehicle with an
    // empty field: that one sends "" for its OBD-II key.
    EXPECT_STREQ("NO_YEAR", select.GetYear().c_str());
    EXPECT_STREQ("NO_MAKE", select.GetMake().c_str());
    EXPECT_STREQ("NO_MODEL", select.GetModel().c_str());
    EXPECT_STREQ("NO_TYPE", select.GetType().c_str());
    EXPECT_STREQ("NO_OBDII_KEY", select.GetObdiiKey().c_str());
    EXPECT_EQ(1u, select.GetDiagnosticType());
    EXPECT_STREQ("", Command<PidInfoChangedCommandEvent>(1).GetPidInfo().c_str());
    // The documents are emptied, the worker's connection values back at their defaults.
    EXPECT_FALSE(modules_.HasDetectedSystem("OBDII_GENERIC"));
    EXPECT_FALSE(pids_.HasValidatedSystem("OBDII_GENERIC"));
    EXPECT_EQ(0u, GetWorkerPrimaryEcuAddress());
    EXPECT_EQ(3000u, GetWorkerIsoKwpKeepAliveInterval());
    EXPECT_EQ(1, notified_);

    // Passing the no-vehicle key outright also tells the tabs, which takes the count from 1 to 2.
    manager_.SelectVehicle(kNoVehicleKey);
    EXPECT_EQ(-1, settings_.GetLastSelectedVehicleKey());
    EXPECT_EQ(2, notified_);
}

TEST_F(VehicleManagerTest, PidInfoReloadCarriesTheSelectedVehiclesTextOnlyWhenAsked) {
    const int32_t key = AddFleetVehicle(manager_, {"2004", "Kestrel", "Sable", "LX"});
    ASSERT_EQ(kFleetOk, manager_.GetFleetDatabase().SetPidInfo(key, kPidInfo));
    manager_.SelectVehicle(key);
    // Drops the commands of the selection, so indexes 0 and 1 are the two reloads.
    commands_.clear();
    // The first flag asks for loading, the second for applying the settings again. With loading
    // off the command carries an empty text, although the vehicle has PID information stored.
    manager_.ReloadVehiclePidInfo(false, true);
    manager_.ReloadVehiclePidInfo(true, true);
    ASSERT_EQ(2u, commands_.size());
    const auto& options = Command<PidInfoChangedCommandEvent>(0);
    EXPECT_STREQ("", options.GetPidInfo().c_str());
    EXPECT_FALSE(options.IsLoadPidInfo());
    EXPECT_TRUE(options.IsReapplyPidSettings());
    const auto& both = Command<PidInfoChangedCommandEvent>(1);
    EXPECT_STREQ(kPidInfo, both.GetPidInfo().c_str());
    EXPECT_TRUE(both.IsLoadPidInfo());
    EXPECT_TRUE(both.IsReapplyPidSettings());
}

TEST_F(VehicleManagerTest, TheLastDiagnosisIsStampedWithTheCurrentUtcTime) {
    const int32_t key = AddFleetVehicle(manager_, {"2004", "Kestrel", "Sable", "LX"});
    EXPECT_EQ("Never", manager_.FormatLastDiagnosticTime(key).utf8_string());
    // The stamp is bracketed by two clock readings. Both bounds are inclusive because all three
    // may fall in the same millisecond.
    const int64_t before = CurrentUtcTimeMs();
    ASSERT_EQ(kFleetOk, manager_.SetLastDiagnosticTime(key));
    const int64_t after = CurrentUtcTimeMs();
    uint64_t stored = 0;
    ASSERT_EQ(kFleetOk, manager_.GetFleetDatabase().GetLastDiagnosticTime(key, stored));
    EXPECT_GE(static_cast<int64_t>(stored), before);
    EXPECT_LE(static_cast<int64_t>(stored), after);
    EXPECT_NE("Never", manager_.FormatLastDiagnosticTime(key).utf8_string());
    // A missing row and a closed database are told apart: the first is a failed update, the second
    // is reported as not open.
    EXPECT_EQ(kFleetUpdateFailed, manager_.SetLastDiagnosticTime(key + 1));
    manager_.Close();
    EXPECT_EQ(kFleetNotOpen, manager_.SetLastDiagnosticTime(key));
    EXPECT_EQ("Invalid Vehicle", manager_.DescribeVehicle(key).utf8_string());
}

// The window tests: the settings dialog and the message boxes are answered by a script.
class VehicleManagerWindowTest : public VehicleManagerTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        VehicleManagerTest::SetUp();
    }
    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp failed or skipped the test, so the display is
        // checked again before the toolkit is run.
        if (!HaveDisplay()) return;
        // Lets pending window events finish while the settings and the message sink are still in
        // place; the base TearDown takes them away.
        LetToolkitRun();
        VehicleManagerTest::TearDown();
    }
    // Answers the settings dialog: fills its boxes and fields once it runs, then presses OK.
    void AnswerSettingsDialog(const VehicleSettingsValues& values) {
        // The values are captured by copy, because the lambda runs when EditVehicle opens the
        // dialog, after the temporary passed in here is gone.
        script_.onDialog = [values](wxDialog* dialog) {
            auto* form = dynamic_cast<VehicleSettingsDialog*>(dialog);
            if (form == nullptr) return static_cast<int>(wxID_NONE);
            // CallAfter() queues the filling for the dialog's own event loop. Returning wxID_NONE
            // below leaves the dialog unanswered, so it really runs and reaches these steps.
            form->CallAfter([form, values] {
                // ChangeValue() raises no text event, unlike SetValue(), so filling the boxes does
                // not set off the dialog's reaction to a change.
                form->GetBox(VehicleSettingsDialog::ID_YEAR)->ChangeValue(values.year);
                form->GetBox(VehicleSettingsDialog::ID_MAKE)->ChangeValue(values.make);
                form->GetBox(VehicleSettingsDialog::ID_MODEL)->ChangeValue(values.model);
                form->GetBox(VehicleSettingsDialog::ID_TYPE)->ChangeValue(values.type);
                form->GetOwnerNameField()->ChangeValue(values.ownerName);
                form->GetVinField()->ChangeValue(values.vin);
                // ProcessEvent() handles the click at once, so IsModal() on the line after it
                // already tells whether OK was accepted.
                wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
                click.SetEventObject(form->FindWindow(wxID_OK));
                form->GetEventHandler()->ProcessEvent(click);
                if (form->IsModal()) form->EndModal(wxID_CANCEL);  // refused: end the test's run
            });
            return static_cast<int>(wxID_NONE);
        };
    }
    static VehicleSettingsValues Form(const char* year, const char* owner) {
        VehicleSettingsValues values;
        values.year = year;
        values.make = "Kestrel";
        values.model = "Sable";
        values.type = "LX";
        values.ownerName = owner;
        // Small letters on purpose: the row must hold the VIN in capitals.
        values.vin = "1hgcm82633a004352";
        return values;
    }

    ModalScript script_;
};

TEST_F(VehicleManagerWindowTest, AddingAndEditingThroughTheFormWriteTheRow) {
    // When adding, the key is an output: it starts as no vehicle and must name the new row
    // afterwards. The edit below passes the same variable in to say which row to change.
    int32_t key = kNoVehicleKey;
    AnswerSettingsDialog(Form("2004", "O'Brien"));
    ASSERT_TRUE(manager_.EditVehicle(nullptr, key, true));
    ASSERT_GE(key, 0);
    EXPECT_EQ("2004 Kestrel Sable LX (O'Brien)", manager_.DescribeVehicle(key).utf8_string());
    EXPECT_EQ("1HGCM82633A004352", StoredVin(manager_, key));
    EXPECT_EQ("OBDII_GENERIC", StoredDefaultSystem(manager_, key));
    EXPECT_EQ("O'Brien", settings_.GetLastUsedOwnerName().utf8_string());

    // Stores a system other than the one a new row receives, so the edit can be shown to leave
    // that column alone.
    ASSERT_EQ(kFleetOk, manager_.GetFleetDatabase().SetDefaultDiagnosticSystem(key, "MAKER"));
    AnswerSettingsDialog(Form("2005", "Ann"));
    ASSERT_TRUE(manager_.EditVehicle(nullptr, key, false));
    EXPECT_EQ("2005 Kestrel Sable LX (Ann)", manager_.DescribeVehicle(key).utf8_string());
    EXPECT_EQ("MAKER", StoredDefaultSystem(manager_, key));
    EXPECT_TRUE(script_.messages.empty());
}

TEST_F(VehicleManagerWindowTest, AClosedDatabaseShowsTheFailedWriteAndAnswersFalse) {
    manager_.Close();
    int32_t key = kNoVehicleKey;
    AnswerSettingsDialog(Form("2004", "O'Brien"));
    EXPECT_FALSE(manager_.EditVehicle(nullptr, key, true));
    // A failed write must not hand out a key.
    EXPECT_EQ(kNoVehicleKey, key);
    ASSERT_EQ(1u, script_.messages.size());
    EXPECT_EQ("Failed to add or update vehicle! Error: 107", script_.messages[0].text);
    EXPECT_EQ("Error", script_.messages[0].caption);
    EXPECT_TRUE(script_.messages[0].style & wxICON_ERROR);
}

TEST_F(VehicleManagerWindowTest, CancellingTheFormWritesNothing) {
    const int32_t key = AddFleetVehicle(manager_, {"2004", "Kestrel", "Sable", "LX", "Ann"});
    script_.onDialog = [](wxDialog* dialog) {
        return dynamic_cast<VehicleSettingsDialog*>(dialog) ? static_cast<int>(wxID_CANCEL)
                                                            : static_cast<int>(wxID_NONE);
    };
    // EditVehicle takes a variable it may write to, so the constant key is copied first.
    int32_t edited = key;
    EXPECT_FALSE(manager_.EditVehicle(nullptr, edited, false));
    EXPECT_EQ("2004 Kestrel Sable LX (Ann)", manager_.DescribeVehicle(key).utf8_string());
}

TEST_F(VehicleManagerWindowTest, AFailedDeleteIsShownAndKeepsTheSelection) {
    const int32_t key = AddFleetVehicle(manager_, {"2004", "Kestrel", "Sable", "LX"});
    manager_.SelectVehicle(key);
    EXPECT_TRUE(manager_.DeleteVehicle(nullptr, key, true));
    EXPECT_EQ(key, manager_.GetSelectedVehicleKey());
    EXPECT_TRUE(script_.messages.empty());
    manager_.Close();
    // With the database closed the delete fails, and the code in its message is the same 107 that
    // a failed add shows.
    EXPECT_FALSE(manager_.DeleteVehicle(nullptr, key, false));
    ASSERT_EQ(1u, script_.messages.size());
    EXPECT_EQ("Failed to delete vehicle! Error: 107", script_.messages[0].text);
}

TEST_F(VehicleManagerWindowTest, AClosedDatabaseRefusesTheManagerDialog) {
    manager_.Close();
    // Cancels whatever dialog comes up, so a manager window opened by mistake would end at once
    // instead of blocking the test.
    script_.onDialog = [](wxDialog*) { return static_cast<int>(wxID_CANCEL); };
    manager_.ShowVehicleManager(true);
    ASSERT_EQ(1u, script_.messages.size());
    EXPECT_EQ(
        "The vehicle manager database has not been opened!\nPlease restart the software and try "
        "again.",
        script_.messages[0].text);
    EXPECT_TRUE(commands_.empty());
}

TEST_F(VehicleManagerWindowTest, ChoosingFromTheListAnswersTheKeyOfTheLine) {
    // Inserted first but listed second, so a result taken from insertion order would give the
    // wrong key. Ordering by make would put Kestrel first as well; the expected lines start with
    // 1999.
    const int32_t later = AddFleetVehicle(manager_, {"2010", "Kestrel", "Sable", "LX"});
    const int32_t earlier = AddFleetVehicle(manager_, {"1999", "Marlin", "Tern", "GT", "Ann"});
    std::vector<std::string> lines;
    script_.onDialog = [&lines](wxDialog* dialog) {
        auto* choice = dynamic_cast<wxSingleChoiceDialog*>(dialog);
        if (choice == nullptr) return static_cast<int>(wxID_NONE);
        wxListBox* list = nullptr;
        for (wxWindow* child : choice->GetChildren()) {
            // The assignment sits inside the condition so that the loop stops at the first list
            // box and leaves the pointer null if no child is one.
            if ((list = dynamic_cast<wxListBox*>(child)) != nullptr) break;
        }
        if (list == nullptr) return static_cast<int>(wxID_CANCEL);
        for (unsigned i = 0; i < list->GetCount(); ++i) {
            lines.push_back(list->GetString(i).utf8_string());
        }
        choice->SetSelection(1);
        return static_cast<int>(wxID_OK);
    };
    EXPECT_EQ(later, manager_.ChooseVehicle("Which vehicle?"));
    // Here a vehicle without an owner keeps its empty parentheses, unlike in the information line
    // written by a selection.
    EXPECT_EQ((std::vector<std::string>{"1999 Marlin Tern GT (Ann)", "2010 Kestrel Sable LX ()"}),
              lines);
    (void)earlier;
}

}  // namespace

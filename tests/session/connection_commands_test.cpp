// The Connect command's routing with a recording frame, the open-connection command it posts,
// the port rows of the settings tab over a fixed device list, and the one write of the
// connection-settings rows into the global settings, the vehicle's row and the worker.
#include "session/connection_commands.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/defs.h>

#include "adaptors/ports/serial_port.h"
#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "session/vehicle_manager.h"
#include "settings/core/global_settings.h"
#include "tests/session/core/fleet_file_fixture.h"

namespace {

using sessiontest::AddFleetVehicle;
using sessiontest::FleetFile;

// The main frame as the Connect command sees it: the dialog answers come from a script, the
// menu command 10022 runs the command again as the frame's handler does, and every step is
// written down.
class RecordingFrame : public ConnectCommandHost {
public:
    // The database and key for a command that is run again from the menu; they must match what the
    // test passes to the first run.
    FleetDatabase* db = nullptr;
    int32_t key = kNoVehicleKey;
    // Taken from the front, one for each dialog that is run.
    std::deque<std::pair<int, bool>> answers;  // result, aux-only flag
    std::vector<std::string> steps;
    std::vector<std::unique_ptr<wxEvent>> posted;

    // An exhausted script answers cancel, so a command that keeps reopening the dialog still comes
    // to an end. In that case auxOnly keeps the caller's value.
    int RunConnectDialog(bool& auxOnly) override {
        steps.push_back("dialog");
        if (answers.empty()) return wxID_CANCEL;
        const auto answer = answers.front();
        answers.pop_front();
        auxOnly = answer.second;
        return answer.first;
    }
    void ShowObdiiSettingsTab() override { steps.push_back("settings tab"); }
    // Command 10022 nests a second RunConnectCommand inside the first, so its steps follow in the
    // same list. Any other command is only written down, which for 10371 looks like a vehicle
    // manager that changed nothing.
    void ProcessMenuCommand(int commandId) override {
        steps.push_back("menu " + std::to_string(commandId));
        if (commandId == kConnectMenuCommand) RunConnectCommand(*this, db, key);
    }
    // The event arrives by reference, so a clone is kept for the test to look at after the command
    // has returned.
    void PostCommand(const wxEvent& command) override {
        steps.push_back("post");
        posted.emplace_back(command.Clone());
    }
    // The type check comes before the cast, and at() throws when nothing was posted at that index.
    const OpenConnectionCommandEvent& Open(size_t index) const {
        EXPECT_EQ(EVT_CMD_OPEN_CONNECTION, posted.at(index)->GetEventType());
        return static_cast<const OpenConnectionCommandEvent&>(*posted.at(index));
    }
};

// Runs the command for one stored vehicle whose default system is KESTREL_ENHANCED. The frame is
// given the same database and key as Run() passes, so a run nested through the menu works on the
// same vehicle as the outer one.
class ConnectCommandTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(file_.Open(db_));
        key_ = AddFleetVehicle(db_, {"2004", "Kestrel", "Sable", "LX"});
        // The key is signed, with kNoVehicleKey for no vehicle, while the database calls take it
        // unsigned; the check comes before the first cast.
        ASSERT_GE(key_, 0);
        ASSERT_EQ(kFleetOk,
                  db_.SetDefaultDiagnosticSystem(static_cast<uint32_t>(key_), "KESTREL_ENHANCED"));
        frame_.db = &db_;
        frame_.key = key_;
    }
    void Run() { RunConnectCommand(frame_, &db_, key_); }

    // Declared before db_, so it is destroyed after the database that was opened through it.
    FleetFile file_;
    FleetDatabase db_;
    int32_t key_ = kNoVehicleKey;
    RecordingFrame frame_;
};

// The dialog's aux-only flag must come out as the event's dummy-connection flag, while the system
// id is the vehicle's default in both rounds.
TEST_F(ConnectCommandTest, ConnectPostsTheVehiclesDefaultSystemWithTheAuxOnlyFlag) {
    for (const bool auxOnly : {false, true}) {
        frame_.answers = {{wxID_OK, auxOnly}};
        // Without this, Open(0) in the second round would still return the first round's event.
        frame_.posted.clear();
        Run();
        ASSERT_EQ(1u, frame_.posted.size());
        EXPECT_STREQ("KESTREL_ENHANCED", frame_.Open(0).GetDiagnosticSystemId().c_str());
        EXPECT_EQ(auxOnly, frame_.Open(0).IsDummyConnection());
    }
}

// The first run has a database but no vehicle, the second has no database either. Both must still
// post, since an empty id is a valid request and not a reason to drop the command.
TEST_F(ConnectCommandTest, WithoutAVehicleRowOrDatabaseConnectPostsAnEmptyId) {
    frame_.answers = {{wxID_OK, false}, {wxID_OK, false}};
    RunConnectCommand(frame_, &db_, kNoVehicleKey);
    RunConnectCommand(frame_, nullptr, kNoVehicleKey);
    ASSERT_EQ(2u, frame_.posted.size());
    EXPECT_STREQ("", frame_.Open(0).GetDiagnosticSystemId().c_str());
    EXPECT_STREQ("", frame_.Open(1).GetDiagnosticSystemId().c_str());
}

// Compares the complete list of steps, so the order counts as well as the presence of each step.
// After a vehicle change the outer run posts nothing itself: the nested run does, which is why one
// connection gives one post. The last case shows that a result matching no button ends the
// command, even with the aux-only flag set.
TEST_F(ConnectCommandTest, EachResultTakesItsOwnRoad) {
    const struct {
        const char* what;
        std::deque<std::pair<int, bool>> answers;
        std::vector<std::string> steps;
    } cases[] = {
        {"cancel", {{wxID_CANCEL, false}}, {"dialog"}},
        {"adjust settings", {{kConnectAdjustSettings, false}}, {"dialog", "settings tab"}},
        // The vehicle manager, then a new dialog; here the manager was cancelled and the new
        // dialog connects.
        {"change vehicle, then connect",
         {{kConnectChangeVehicle, false}, {wxID_OK, false}},
         {"dialog", "menu 10371", "menu 10022", "dialog", "post"}},
        {"change vehicle twice, then cancel",
         {{kConnectChangeVehicle, false}, {kConnectChangeVehicle, false}, {wxID_CANCEL, false}},
         {"dialog", "menu 10371", "menu 10022", "dialog", "menu 10371", "menu 10022", "dialog"}},
        {"a closed dialog", {{-1, true}}, {"dialog"}},
    };
    for (const auto& c : cases) {
        frame_.answers = c.answers;
        frame_.steps.clear();
        frame_.posted.clear();
        Run();
        EXPECT_EQ(c.steps, frame_.steps) << c.what;
        // A case expects an event just when its steps end in a post. The count catches a second
        // event, and the cleared list keeps the cases apart.
        const bool posts = c.steps.back() == "post";
        EXPECT_EQ(posts ? 1u : 0u, frame_.posted.size()) << c.what;
    }
}

// ---- Port rows ----

StringArray FixedDevices() {
    // COM1 is also among the fixed names COM1 to COM16, so it must not be listed twice. COM17 lies
    // just past them and must not be listed at all, although the system reports it.
    StringArray devices;
    for (const char* name : {"/dev/rfcomm0", "/dev/ttyACM0", "/dev/ttyUSB0", "COM1", "COM17"}) {
        devices.Add(BaseString(name));
    }
    return devices;
}

std::vector<std::string> Strings(const wxArrayString& texts) {
    std::vector<std::string> out;
    for (const wxString& text : texts) out.push_back(text.utf8_string());
    return out;
}

// The fixed names run from COM1 to COM16, both included, whatever devices are present.
std::vector<std::string> ComNames() {
    std::vector<std::string> names;
    for (int i = 1; i <= 16; ++i) names.push_back("COM" + std::to_string(i));
    return names;
}

class PortRowsTest : public testing::Test {
protected:
    // The enumerator is static, so it outlives the test; TearDown puts nullptr back so that other
    // tests do not see this device list.
    void SetUp() override { ObdiiDataPortRs232::SetPortEnumerator(&FixedDevices); }
    void TearDown() override { ObdiiDataPortRs232::SetPortEnumerator(nullptr); }
};

// Both rows are built in the expected order: the default word, the 16 COM names, then the three
// remaining devices. That makes 1 + 16 + 3 = 20 entries for the aux row, and 23 for the interface
// row with its three Wi-Fi names.
TEST_F(PortRowsTest, TheInterfaceRowListsDevicesNotYetListedThenWifiTheAuxRowNoWifi) {
    std::vector<std::string> interfaceRow = {"AUTO"};
    std::vector<std::string> auxRow = {"None"};
    for (const std::string& com : ComNames()) {
        interfaceRow.push_back(com);
        auxRow.push_back(com);
    }
    for (const char* device : {"/dev/rfcomm0", "/dev/ttyACM0", "/dev/ttyUSB0"}) {
        interfaceRow.push_back(device);
        auxRow.push_back(device);
    }
    for (const char* wifi : {"WiFi", "W-LAN", "WLAN"}) interfaceRow.push_back(wifi);
    EXPECT_EQ(interfaceRow, Strings(InterfacePortChoices()));
    EXPECT_EQ(auxRow, Strings(AuxPortChoices()));
}

TEST_F(PortRowsTest, KeysAndShownTextsBothWays) {
    // Stored key to shown text. Device paths, tty names and tcp addresses pass through even when
    // no such device is listed, but COM17 falls back, being past COM16. Each row falls back to its
    // own default word, AUTO or None, and the aux row does so for the Wi-Fi keys too.
    const struct {
        const char* key;
        const char* interfaceText;
        const char* auxText;
    } shows[] = {
        {"AUTO", "AUTO", "None"},
        {"None", "AUTO", "None"},
        {"COM3", "COM3", "COM3"},
        {"COM17", "AUTO", "None"},
        {"/dev/pts/7", "/dev/pts/7", "/dev/pts/7"},
        {"ttyUSB1", "ttyUSB1", "ttyUSB1"},
        {"tcp://127.0.0.1:35000", "tcp://127.0.0.1:35000", "tcp://127.0.0.1:35000"},
        {"ELM_SPECIAL_PORT_RAVKOPeltoWiFi", "WiFi", "None"},
        {"ELM_SPECIAL_PORT_ElmCanIIWLAN", "W-LAN", "None"},
        {"ELM_SPECIAL_PORT_ElmCanWLAN", "WLAN", "None"},
        {"garbage", "AUTO", "None"},
    };
    for (const auto& c : shows) {
        EXPECT_EQ(c.interfaceText, InterfacePortRowText(c.key)) << c.key;
        EXPECT_EQ(c.auxText, AuxPortRowText(c.key)) << c.key;
    }
    // Shown text back to stored key. The default word of the other row is turned into the row's
    // own, so None becomes AUTO in the interface row and AUTO becomes None in the aux row. Empty
    // or unknown text ends the same way.
    const struct {
        const char* shown;
        const char* interfaceKey;
        const char* auxKey;
    } keys[] = {
        {"AUTO", "AUTO", "None"},
        {"None", "AUTO", "None"},
        {"COM16", "COM16", "COM16"},
        {"/dev/pts/7", "/dev/pts/7", "/dev/pts/7"},
        {"tcp://127.0.0.1:35000", "tcp://127.0.0.1:35000", "tcp://127.0.0.1:35000"},
        {"udp://127.0.0.1:35000", "udp://127.0.0.1:35000", "udp://127.0.0.1:35000"},
        {"WiFi", "ELM_SPECIAL_PORT_RAVKOPeltoWiFi", "None"},
        {"W-LAN", "ELM_SPECIAL_PORT_ElmCanIIWLAN", "None"},
        {"WLAN", "ELM_SPECIAL_PORT_ElmCanWLAN", "None"},
        {"my adaptor", "AUTO", "None"},
        {"", "AUTO", "None"},
    };
    for (const auto& c : keys) {
        EXPECT_EQ(c.interfaceKey, InterfacePortRowKey(c.shown)) << c.shown;
        EXPECT_EQ(c.auxKey, AuxPortRowKey(c.shown)) << c.shown;
    }
}

// ---- The rows' one write ----

class GridRowsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(file_.Open(manager_));
        settings_.Reset("test_settings");
        // The global pointer refers to a member of the fixture, so TearDown clears it before that
        // member is destroyed.
        SetGlobalSettings(&settings_);
        VehicleManagerContext context;
        context.postCommand = [this](const wxEvent&) { ++commands_; };
        manager_.SetContext(context);
    }
    void TearDown() override {
        SetGlobalSettings(nullptr);
        // The worker's values are global and outlive the fixture. Without these three calls a
        // later test would start with 4500, 350 and mode $09 switched off.
        SetWorkerIsoKwpKeepAliveInterval(3000);
        SetWorkerObdiiResponseTimeout(200);
        SetWorkerDisableMode09Support(false);
    }
    FleetFile file_;
    VehicleManager manager_;
    GlobalSettings settings_;
    int commands_ = 0;
};

TEST_F(GridRowsStoreTest, ChangingOnlyTheModeSwitchRewritesPortAndTypeFromTheRows) {
    const int32_t key = AddFleetVehicle(manager_, {"2004", "Kestrel", "Sable", "LX"});
    manager_.SelectVehicle(key);
    // Port and type start with values that differ from the rows, so the checks below can pass only
    // if the store call wrote both.
    settings_.SetObdiiInterfacePort("COM2");
    settings_.SetObdiiInterfaceType("SOMETHING_ELSE");

    ConnectionGridRows rows;
    rows.interfacePort = "/dev/pts/7";
    // The type is stored in the spelling of its key: Tessold from the row becomes TESSOLD in the
    // settings.
    rows.interfaceType = "Tessold";
    rows.isoKwpKeepAliveInterval = 4500;
    rows.obdiiResponseTimeout = 350;
    rows.disableMode09Support = true;
    // One call writes to three places: port and type go to the global settings, and the two times
    // and the mode switch go to the selected vehicle's row and to the worker.
    StoreConnectionGridRows(rows, &settings_, &manager_);

    EXPECT_EQ("/dev/pts/7", settings_.GetObdiiInterfacePort());
    EXPECT_EQ("TESSOLD", settings_.GetObdiiInterfaceType());
    // These start from values other than the expected ones, so a getter that succeeds without
    // filling its output is noticed.
    uint32_t keepAlive = 0, timeout = 0;
    bool mode09 = false;
    ASSERT_EQ(kFleetOk, manager_.GetIsoKwpKeepaliveInterval(static_cast<uint32_t>(key), keepAlive));
    ASSERT_EQ(kFleetOk, manager_.GetObdiiResponseTimeout(static_cast<uint32_t>(key), timeout));
    ASSERT_EQ(kFleetOk, manager_.GetDisableMode09Support(static_cast<uint32_t>(key), mode09));
    EXPECT_EQ(4500u, keepAlive);
    EXPECT_EQ(350u, timeout);
    EXPECT_TRUE(mode09);
    // The worker holds them for the next connection.
    EXPECT_EQ(4500u, GetWorkerIsoKwpKeepAliveInterval());
    EXPECT_EQ(350u, GetWorkerObdiiResponseTimeout());
    EXPECT_TRUE(GetWorkerDisableMode09Support());

    // A Wi-Fi adaptor is stored as the driver's port name; an unknown text as AUTO.
    rows.interfacePort = "W-LAN";
    StoreConnectionGridRows(rows, &settings_, &manager_);
    EXPECT_EQ("ELM_SPECIAL_PORT_ElmCanIIWLAN", settings_.GetObdiiInterfacePort());
    rows.interfacePort = "the blue one";
    StoreConnectionGridRows(rows, &settings_, &manager_);
    EXPECT_EQ("AUTO", settings_.GetObdiiInterfacePort());
}

// Ports and types are translated separately. Types take the spelling of their key, so None becomes
// NONE and techedge becomes TechEdge. In the last call the aux row has no Wi-Fi, so the port falls
// back to None while the type LM-1 is stored all the same.
TEST_F(GridRowsStoreTest, AuxRowsStoreTheirKeys) {
    StoreAuxInputRows("/dev/ttyUSB3", "None", &settings_);
    EXPECT_EQ("/dev/ttyUSB3", settings_.GetAuxInput1Port());
    EXPECT_EQ("NONE", settings_.GetAuxInput1Type());
    StoreAuxInputRows("COM4", "techedge", &settings_);
    EXPECT_EQ("COM4", settings_.GetAuxInput1Port());
    EXPECT_EQ("TechEdge", settings_.GetAuxInput1Type());
    StoreAuxInputRows("WiFi", "LM-1", &settings_);
    EXPECT_EQ("None", settings_.GetAuxInput1Port());
    EXPECT_EQ("LM-1", settings_.GetAuxInput1Type());
}

}  // namespace

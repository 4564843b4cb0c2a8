// The OBD-II Settings tab in a plain MDI parent with a four-field status bar. First over the
// worker's session values set by the test (connected or not, logging or not): the grids'
// rows, their clamps and writes, the module tree, the two choices and their messages, the
// buttons. Then over the real worker and the simulated ELM327 on a pseudo-terminal: Connect
// from the tab, the connection's state, the module detection and Disconnect.
#include "session/connection_info_frame.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/aui/tabmdi.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/propgrid/propgrid.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "session/connect_dialog.h"
#include "session/connection_commands.h"
#include "session/vehicle_manager.h"
#include "settings/core/global_settings.h"
#include "storage/vehicle_info_xml.h"
#include "tests/session/core/fleet_file_fixture.h"
#include "tests/base/wait_until.h"
#include "tests/session/session_gui_fixture.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"
#include "tests/sim/sim_vehicle.h"

namespace {

using sessiontest::AddFleetVehicle;
using sessiontest::ClickButton;
using sessiontest::FleetFile;
using sessiontest::HaveDisplay;
using sessiontest::LetToolkitRun;
using sessiontest::ModalScript;
using sessiontest::SaveScreenshot;
using sessiontest::StoredDefaultSystem;

// Rows of the connection grid that must be enabled while disconnected and disabled while
// connected. Both fixtures loop over this list in both states, so a row added here is checked
// everywhere.
const char* const kEditableRows[] = {"ObdiiInterfacePort", "InterfaceType",
                                     "IsoKwpKeepAliveInterval", "ObdiiResponseTimeout",
                                     "DisableObdiiMode09Support"};

// The frame's own pixels with its status bar's drawn over their place (a window DC of the
// frame leaves the bar out).
std::string SaveFrameScreenshot(wxFrame* frame, const std::string& fileName) {
    // The screenshot goes to disk first and is then patched in place under the same path. An empty
    // string means failure, which callers test with empty(); a frame without a status bar keeps
    // its screenshot as taken.
    const std::string path = SaveScreenshot(frame, fileName);
    wxStatusBar* bar = frame->GetStatusBar();
    if (path.empty() || bar == nullptr) return path;
    wxBitmap bitmap;
    if (!bitmap.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) return std::string();
    {
        // Both positions are screen coordinates, so the difference is the bar's offset from the
        // frame's outer top-left corner and not from its client area.
        const wxPoint at = bar->GetScreenPosition() - frame->GetScreenPosition();
        const wxSize size = bar->GetSize();
        if (!guitest::WaitUntilPainted(bar)) return std::string();
        wxWindowDC source(bar);
        // The memory DC holds the bitmap selected while it lives. The enclosing block ends it
        // before SaveFile, so that the drawn pixels are in the bitmap and it is free for use
        // again.
        wxMemoryDC memory(bitmap);
        memory.Blit(at.x, at.y, size.x, size.y, &source, 0, 0);
    }
    if (!bitmap.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) return std::string();
    return path;
}

// Writes the session values directly, under the session's lock, and tells the tab nothing: a test
// must still call OnConnected, OnDisconnected or UpdateTab for the rows to follow. Protocol code
// 20 is the one the grid shows as "CAN (11-bit)". Passing a session type such as
// kLogSessionRecording makes the session look as if it is logging.
void SetConnected(bool connected, uint32_t sessionType = kLogSessionNone) {
    ObdiiScopedLock lock;
    ObdiiSession& session = GetObdiiSession();
    session.Connected = connected;
    session.SessionType = sessionType;
    session.ConnectedPortName = connected ? "/dev/pts/7" : "N/A";
    session.ProtocolCode = connected ? 20 : 0;
    session.DiagnosticSystemName = connected ? "Generic OBD-II" : "";
    // The lists are emptied first, so repeated calls do not pile up entries. Both states get the
    // same two systems in the same order, which lets a test pick index 0 for OBDII_GENERIC and
    // index 1 for KESTREL_ENHANCED.
    session.DiagnosticSystemIds.Clear();
    session.DiagnosticSystemNames.Clear();
    session.DiagnosticSystemIds.Add("OBDII_GENERIC");
    session.DiagnosticSystemNames.Add("Generic OBD-II");
    session.DiagnosticSystemIds.Add("KESTREL_ENHANCED");
    session.DiagnosticSystemNames.Add("Kestrel Enhanced");
}

// The tab's parent: the main frame's menu commands are written down.
class TabParent : public wxAuiMDIParentFrame {
public:
    TabParent()
        : wxAuiMDIParentFrame(nullptr, wxID_ANY, "Tab test", wxPoint(0, 0), wxSize(900, 700)) {
        // The tab writes its connection text into field kStatusField of this bar, so the bar must
        // exist before the tab is used.
        CreateStatusBar(4);
        // The handler does not call Skip, so a command ends here once it is noted. Handlers bound
        // later run earlier, which WorkerFrame uses to take over the commands.
        Bind(wxEVT_MENU, [this](wxCommandEvent& event) { commands.push_back(event.GetId()); });
    }
    std::vector<int> commands;
};

// Fixture without a worker thread. The session holds what SetConnected wrote, and commands the
// vehicle manager posts are kept in posted_ instead of being run.
class SettingsTabTest : public testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        settings_.Reset("test_settings");
        // The global accessor is given a pointer to a member of this fixture, so TearDown has to
        // set it back to null before the fixture goes away.
        SetGlobalSettings(&settings_);
        ASSERT_TRUE(file_.Open(manager_));
        VehicleManagerContext context;
        context.moduleInfo = &modules_;
        // The event reference is good for the duration of the call, so a clone is kept. Clone
        // preserves the dynamic type, which lets a test check the event type and then cast to the
        // real class.
        context.postCommand = [this](const wxEvent& command) {
            posted_.emplace_back(command.Clone());
        };
        manager_.SetContext(context);
        SetConnected(false);
    }
    void TearDown() override {
        // The page goes before its notebook's frame.
        if (tab_ != nullptr) tab_->Destroy();
        LetToolkitRun();
        // Destroying a frame merely queues its deletion; running the toolkit afterwards carries it
        // out while the settings, the manager and the modules still exist.
        if (parent_ != nullptr) parent_->Destroy();
        LetToolkitRun();
        SetConnected(false);
        SetGlobalSettings(nullptr);
        // These worker values are process-wide and the tests change them through the grid and the
        // choices, so they are put back to fixed values for the next test.
        SetWorkerIsoKwpKeepAliveInterval(3000);
        SetWorkerObdiiResponseTimeout(200);
        SetWorkerPrimaryEcuAddress(0);
        SetWorkerDisableMode09Support(false);
    }
    // Returns the key of a vehicle that is already selected. Its 4500 and 350 lie inside the
    // ranges the grid clamps to (1000 to 5000 and 5 to 1000), so the rows must show them
    // unchanged.
    int32_t AddSelectedVehicle() {
        const int32_t key = AddFleetVehicle(manager_, {"2004", "Kestrel", "Sable", "LX"});
        const uint32_t row = static_cast<uint32_t>(key);
        EXPECT_EQ(kFleetOk, manager_.SetIsoKwpKeepaliveInterval(row, 4500));
        EXPECT_EQ(kFleetOk, manager_.SetObdiiResponseTimeout(row, 350));
        EXPECT_EQ(kFleetOk, manager_.SetDefaultDiagnosticSystem(row, "OBDII_GENERIC"));
        manager_.SelectVehicle(key);
        // Anything posted while the vehicle was set up and selected is dropped, so a later count
        // of posted_ covers just what the test itself does.
        posted_.clear();
        return key;
    }
    // The manager is handed over before the frame is shown and the tab activated. Settings and
    // vehicle changes made after this call reach the rows through UpdateTab. Both windows are raw
    // pointers because the toolkit deletes them after Destroy in TearDown.
    void MakeTab() {
        parent_ = new TabParent;
        tab_ = new ConnectionInfoFrame(parent_, ConnectionInfoFrame::ID_FRAME, "OBD-II Settings");
        tab_->SetVehicleManager(&manager_);
        parent_->Show();
        tab_->Activate();
        LetToolkitRun();
    }
    wxPropertyGrid* Grid() { return tab_->GetConnectionGrid(); }
    wxPropertyGrid* Aux() { return tab_->GetAuxInputGrid(); }
    // Gives the text the user sees, such as "Tessold", while Number reads the property's typed
    // value.
    std::string Row(wxPropertyGrid* grid, const char* name) {
        return grid->GetPropertyValueAsString(name).utf8_string();
    }
    long Number(const char* name) { return Grid()->GetPropertyValue(name).GetLong(); }
    bool Enabled(wxPropertyGrid* grid, const char* name) {
        return grid->GetPropertyByName(name)->IsEnabled();
    }
    std::string StatusField() {
        return parent_->GetStatusBar()
            ->GetStatusText(ConnectionInfoFrame::kStatusField)
            .utf8_string();
    }
    // The buttons take their state from UI update events, which the toolkit normally sends when
    // idle. Forcing a recursive update makes them reflect the session as it is now, even right
    // after SetConnected with no call to the tab.
    bool ButtonEnabled(int id) {
        tab_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return tab_->FindWindow(id)->IsEnabled();
    }
    void Tick() {
        // The event takes its id from the timer, so the tab handles it as a tick of its own timer.
        // ProcessEvent calls the handler directly: one Tick adds one second to the count without
        // any real time passing.
        wxTimer timer(tab_, ConnectionInfoFrame::ID_TIMER);  // never started
        wxTimerEvent tick(timer);
        tab_->GetEventHandler()->ProcessEvent(tick);
    }
    // Takes a FleetDatabase getter as a member pointer and applies it to the manager, so one
    // helper reads any number stored per vehicle. A failed read is reported and gives 0.
    uint32_t StoredNumber(int (FleetDatabase::*getter)(uint32_t, uint32_t&), int32_t key) {
        uint32_t value = 0;
        EXPECT_EQ(kFleetOk, (manager_.*getter)(static_cast<uint32_t>(key), value));
        return value;
    }

    GlobalSettings settings_;
    FleetFile file_;
    VehicleManager manager_;
    VehicleModuleInfoXml modules_;
    std::vector<std::unique_ptr<wxEvent>> posted_;
    TabParent* parent_ = nullptr;
    ConnectionInfoFrame* tab_ = nullptr;
};

TEST_F(SettingsTabTest, DisconnectedTheRowsShowTheSettingsAndTheVehicleAndCanBeEdited) {
    // The stored texts are keys, while the rows show labels: TESSOLD must appear as "Tessold", and
    // lm-1, stored in lower case, as "LM-1".
    settings_.SetObdiiInterfacePort("/dev/pts/7");
    settings_.SetObdiiInterfaceType("TESSOLD");
    settings_.SetAuxInput1Port("COM2");
    settings_.SetAuxInput1Type("lm-1");
    AddSelectedVehicle();
    MakeTab();
    tab_->UpdateTab(true);
    EXPECT_EQ("No", Row(Grid(), "Connected"));
    EXPECT_EQ("00:00:00", Row(Grid(), "Duration"));
    EXPECT_EQ("N/A", Row(Grid(), "Port"));
    EXPECT_EQ("N/A", Row(Grid(), "DiagnosticProtocol"));
    EXPECT_EQ("/dev/pts/7", Row(Grid(), "ObdiiInterfacePort"));
    EXPECT_EQ("Tessold", Row(Grid(), "InterfaceType"));
    EXPECT_EQ(4500, Number("IsoKwpKeepAliveInterval"));
    EXPECT_EQ(350, Number("ObdiiResponseTimeout"));
    EXPECT_EQ("Not Connected", StatusField());
    for (const char* row : kEditableRows) EXPECT_TRUE(Enabled(Grid(), row)) << row;
    // These rows report the connection and take no input, so they must stay disabled even in the
    // state where the others can be edited.
    for (const char* row : {"Connected", "Duration", "Port", "DiagnosticProtocol"}) {
        EXPECT_FALSE(Enabled(Grid(), row)) << row;
    }
    EXPECT_EQ("No", Row(Aux(), "Connected1"));
    EXPECT_EQ("COM2", Row(Aux(), "Port1"));
    EXPECT_EQ("LM-1", Row(Aux(), "Type1"));
    EXPECT_TRUE(Enabled(Aux(), "Port1"));
    EXPECT_TRUE(ButtonEnabled(ConnectionInfoFrame::ID_CONNECT));
    EXPECT_FALSE(ButtonEnabled(ConnectionInfoFrame::ID_DISCONNECT));
    EXPECT_FALSE(ButtonEnabled(ConnectionInfoFrame::ID_DETECT_MODULES));
    EXPECT_FALSE(SaveFrameScreenshot(parent_, "settings_tab_not_connected.png").empty());
}

TEST_F(SettingsTabTest, WithoutAVehicleTheNumberRowsShowZeroAndEditsChangeNoRow) {
    MakeTab();
    tab_->UpdateTab(true);
    EXPECT_EQ(0, Number("IsoKwpKeepAliveInterval"));
    EXPECT_EQ(0, Number("ObdiiResponseTimeout"));
    EXPECT_EQ("Unknown Diagnostic System",
              tab_->GetDiagnosticSystemChoice()->GetStringSelection().utf8_string());
    // There is no vehicle to store the number for, yet the edit must leave the row as typed. 300
    // is within 5 to 1000, so clamping plays no part.
    Grid()->ChangePropertyValue("ObdiiResponseTimeout", 300L);
    EXPECT_EQ(300, Number("ObdiiResponseTimeout"));
}

TEST_F(SettingsTabTest, ConnectedTheRowsFollowTheConnectionAndTheTimerCountsUntilDisconnect) {
    AddSelectedVehicle();
    // These modules fill the tree for the screenshot; the checks of this test do not read them.
    modules_.AddEcu(0x7E8, "Engine", 6);
    modules_.AddEcuDataInfo(0x7E8, 2, "VIN", "1HGCM82633A004352");
    MakeTab();
    tab_->OnVehicleInfoDetected();
    tab_->GetModuleTree()->ExpandAll();
    // The second round proves that a disconnect resets everything: the count must reach 62 again,
    // where a count left over from the first round would give 124.
    for (int round = 0; round < 2; ++round) {
        // The session has to be changed first, because OnConnected reads the new values from it
        // into the rows.
        SetConnected(true);
        tab_->OnConnected();
        EXPECT_TRUE(tab_->IsTimerRunning());
        EXPECT_EQ("Yes", Row(Grid(), "Connected"));
        EXPECT_EQ("00:00:00", Row(Grid(), "Duration"));
        EXPECT_EQ("/dev/pts/7", Row(Grid(), "Port"));
        EXPECT_EQ("CAN (11-bit)", Row(Grid(), "DiagnosticProtocol"));
        EXPECT_EQ("Connected: Generic OBD-II", StatusField());
        for (const char* row : kEditableRows) EXPECT_FALSE(Enabled(Grid(), row)) << row;
        EXPECT_FALSE(Enabled(Aux(), "Port1"));
        EXPECT_FALSE(Enabled(Aux(), "Type1"));
        // 62 ticks are one minute and two seconds, so the test also covers the carry from seconds
        // into minutes: "00:01:02".
        for (int i = 0; i < 62; ++i) Tick();
        EXPECT_EQ(62u, tab_->GetConnectedSeconds());
        EXPECT_EQ("00:01:02", Row(Grid(), "Duration"));
        EXPECT_FALSE(ButtonEnabled(ConnectionInfoFrame::ID_CONNECT));
        EXPECT_TRUE(ButtonEnabled(ConnectionInfoFrame::ID_DISCONNECT));
        EXPECT_TRUE(ButtonEnabled(ConnectionInfoFrame::ID_DETECT_MODULES));
        // Both rounds look the same, so one picture under this file name is enough.
        if (round == 0) {
            EXPECT_FALSE(SaveFrameScreenshot(parent_, "settings_tab_connected.png").empty());
        }

        SetConnected(false);
        // Besides unlocking the rows, this must stop the timer and zero the count; otherwise the
        // duration would run on after the connection has ended.
        tab_->OnDisconnected();
        EXPECT_FALSE(tab_->IsTimerRunning());
        EXPECT_EQ(0u, tab_->GetConnectedSeconds());
        EXPECT_EQ("No", Row(Grid(), "Connected"));
        EXPECT_EQ("00:00:00", Row(Grid(), "Duration"));
        EXPECT_EQ("Not Connected", StatusField());
        for (const char* row : kEditableRows) EXPECT_TRUE(Enabled(Grid(), row)) << row;
        EXPECT_TRUE(Enabled(Aux(), "Type1"));
    }
}

TEST_F(SettingsTabTest, DetectModulesIsDisabledWhileLoggingAndPostsTheStoredModules) {
    const int32_t key = AddSelectedVehicle();
    // The text is stored on the vehicle and not in modules_, so finding it in the posted event
    // shows that detection sends the vehicle's stored modules.
    ASSERT_EQ(kFleetOk, manager_.SetModuleInfo(static_cast<uint32_t>(key), "<stored/>"));
    MakeTab();
    // The tab is not told of the change. ButtonEnabled forces the update, and the button must go
    // by the session type: connected but recording means Disconnect is allowed and detection is
    // not.
    SetConnected(true, kLogSessionRecording);
    EXPECT_FALSE(ButtonEnabled(ConnectionInfoFrame::ID_DETECT_MODULES));
    EXPECT_TRUE(ButtonEnabled(ConnectionInfoFrame::ID_DISCONNECT));
    SetConnected(true);
    EXPECT_TRUE(ButtonEnabled(ConnectionInfoFrame::ID_DETECT_MODULES));
    ClickButton(tab_, ConnectionInfoFrame::ID_DETECT_MODULES);
    ASSERT_EQ(1u, posted_.size());
    // An assertion and not an expectation, because the cast below is valid only for an event of
    // this type.
    ASSERT_EQ(EVT_CMD_DETECT_VEHICLE_INFO, posted_[0]->GetEventType());
    EXPECT_STREQ("<stored/>",
                 static_cast<const ModuleInfoEvent&>(*posted_[0]).GetModuleInfo().c_str());
    // Connect and Disconnect are the main frame's commands.
    ClickButton(tab_, ConnectionInfoFrame::ID_DISCONNECT);
    ClickButton(tab_, ConnectionInfoFrame::ID_CONNECT);
    EXPECT_EQ((std::vector<int>{kDisconnectMenuCommand, kConnectMenuCommand}), parent_->commands);
}

TEST_F(SettingsTabTest, KeepAliveAndTimeoutAreClampedInTheGridAndStored) {
    const int32_t key = AddSelectedVehicle();
    MakeTab();
    tab_->UpdateTab(true);
    // Covers values beyond each end, the ends themselves and one value between. Keep-alive is held
    // to 1000 to 5000, so 999 becomes 1000 and 60000 becomes 5000; the timeout is held to 5 to
    // 1000, so 0 becomes 5 and 1001 becomes 1000.
    const struct {
        const char* row;
        long entered;
        long kept;
    } cases[] = {
        {"IsoKwpKeepAliveInterval", 100, 1000},   {"IsoKwpKeepAliveInterval", 999, 1000},
        {"IsoKwpKeepAliveInterval", 60000, 5000}, {"IsoKwpKeepAliveInterval", 5000, 5000},
        {"IsoKwpKeepAliveInterval", 1000, 1000},  {"IsoKwpKeepAliveInterval", 2500, 2500},
        {"ObdiiResponseTimeout", 0, 5},           {"ObdiiResponseTimeout", 1001, 1000},
        {"ObdiiResponseTimeout", 5, 5},           {"ObdiiResponseTimeout", 1000, 1000},
    };
    // Each value is followed to three places: the grid's row, the vehicle's record and the worker.
    // All must hold the clamped number, not the entered one.
    for (const auto& c : cases) {
        Grid()->ChangePropertyValue(c.row, c.entered);
        EXPECT_EQ(c.kept, Number(c.row)) << c.row << " " << c.entered;
        const bool keepAlive = std::string(c.row) == "IsoKwpKeepAliveInterval";
        // The two getters have the same signature, so the conditional yields one member pointer
        // type that StoredNumber accepts.
        EXPECT_EQ(static_cast<uint32_t>(c.kept),
                  StoredNumber(keepAlive ? &FleetDatabase::GetIsoKwpKeepaliveInterval
                                         : &FleetDatabase::GetObdiiResponseTimeout,
                               key))
            << c.row << " " << c.entered;
        // What the worker holds is what the grid shows.
        EXPECT_EQ(static_cast<uint32_t>(c.kept),
                  keepAlive ? GetWorkerIsoKwpKeepAliveInterval() : GetWorkerObdiiResponseTimeout());
    }
}

TEST_F(SettingsTabTest, ChangingOnlyTheModeSwitchRewritesPortAndTypeFromTheRows) {
    const int32_t key = AddSelectedVehicle();
    // The rows must be loaded with these values first; the later edit is expected to write them
    // back.
    settings_.SetObdiiInterfacePort("COM3");
    settings_.SetObdiiInterfaceType("TESSOLD");
    MakeTab();
    tab_->UpdateTab(true);
    // The settings change behind the grid's back; the rows still say COM3 and Tessold.
    settings_.SetObdiiInterfacePort("COM9");
    settings_.SetObdiiInterfaceType("OTHER");
    // An edit of one row stores the port and type rows as well, so COM9 and OTHER are overwritten
    // with COM3 and TESSOLD although neither of those rows was touched.
    Grid()->ChangePropertyValue("DisableObdiiMode09Support", true);
    EXPECT_EQ("COM3", settings_.GetObdiiInterfacePort());
    EXPECT_EQ("TESSOLD", settings_.GetObdiiInterfaceType());
    bool mode09 = false;
    // The switch itself is kept with the vehicle, not in the settings, and is handed on to the
    // worker as well.
    ASSERT_EQ(kFleetOk, manager_.GetDisableMode09Support(static_cast<uint32_t>(key), mode09));
    EXPECT_TRUE(mode09);
    EXPECT_TRUE(GetWorkerDisableMode09Support());

    // Typed ports are their own keys; an unknown text stores AUTO and shows it again.
    Grid()->ChangePropertyValue("ObdiiInterfacePort", wxString("tcp://127.0.0.1:35000"));
    EXPECT_EQ("tcp://127.0.0.1:35000", settings_.GetObdiiInterfacePort());
    // A label from the list is stored under a key of its own that differs from the label, unlike a
    // typed address.
    Grid()->ChangePropertyValue("ObdiiInterfacePort", wxString("WiFi"));
    EXPECT_EQ("ELM_SPECIAL_PORT_RAVKOPeltoWiFi", settings_.GetObdiiInterfacePort());
    // Reloads the rows from the settings, which proves that the stored key is turned back into its
    // label and not shown raw.
    tab_->UpdateTab(false);
    EXPECT_EQ("WiFi", Row(Grid(), "ObdiiInterfacePort"));
    Grid()->ChangePropertyValue("ObdiiInterfacePort", wxString("my adaptor"));
    EXPECT_EQ("AUTO", settings_.GetObdiiInterfacePort());
    // After the reload the row must show what was really stored, so the unknown text is gone.
    tab_->UpdateTab(false);
    EXPECT_EQ("AUTO", Row(Grid(), "ObdiiInterfacePort"));
}

TEST_F(SettingsTabTest, TheAuxRowsStoreTheirKeys) {
    MakeTab();
    tab_->UpdateTab(true);
    Aux()->ChangePropertyValue("Port1", wxString("/dev/ttyUSB3"));
    EXPECT_EQ("/dev/ttyUSB3", settings_.GetAuxInput1Port());
    Aux()->ChangePropertyValue("Type1", wxString("TechEdge"));
    EXPECT_EQ("TechEdge", settings_.GetAuxInput1Type());
    // The stored key differs from the label in case here: "None" is kept as NONE, while TechEdge
    // is kept as it reads.
    Aux()->ChangePropertyValue("Type1", wxString("None"));
    EXPECT_EQ("NONE", settings_.GetAuxInput1Type());
    // An unknown port text falls back to "None" on this grid, where the connection grid falls back
    // to AUTO.
    Aux()->ChangePropertyValue("Port1", wxString("garbage"));
    EXPECT_EQ("None", settings_.GetAuxInput1Port());
}

// Collects the tree's items as "label|image", children indented.
void CollectTree(wxTreeCtrl* tree, wxTreeItemId parent, const std::string& indent,
                 std::vector<std::string>& out) {
    // The cookie holds the position among the children of one parent, so each level of the
    // recursion needs its own.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId item = tree->GetFirstChild(parent, cookie); item.IsOk();
         item = tree->GetNextChild(parent, cookie)) {
        // An item without an image reports -1, which therefore appears after the bar, as in "ECU
        // Name: ECM|-1".
        out.push_back(indent + tree->GetItemText(item).utf8_string() + "|" +
                      std::to_string(tree->GetItemImage(item)));
        CollectTree(tree, item, indent + "  ", out);
    }
}

// The root is not listed, just what lies below it, so an empty result means that the tree shows no
// modules.
std::vector<std::string> Tree(wxTreeCtrl* tree) {
    std::vector<std::string> out;
    CollectTree(tree, tree->GetRootItem(), "", out);
    return out;
}

TEST_F(SettingsTabTest, TheModuleTreeAndThePrimaryEcuChoiceFollowTheModuleDocument) {
    const int32_t key = AddSelectedVehicle();
    // The address is stored before any module is known. It must take effect later, once the
    // document contains 0x7E9.
    ASSERT_EQ(kFleetOk, manager_.SetPrimaryEcuAddress(static_cast<uint32_t>(key), 0x7E9));
    MakeTab();
    tab_->OnVehicleInfoDetected();
    EXPECT_TRUE(Tree(tab_->GetModuleTree()).empty());
    wxChoice* ecu = tab_->GetPrimaryEcuChoice();
    // With no modules the choice still has one entry, a placeholder, and so is not left blank.
    ASSERT_EQ(1u, ecu->GetCount());
    EXPECT_EQ("Not Available", ecu->GetStringSelection().utf8_string());

    modules_.AddEcu(0x7E8, "Engine", 6);
    modules_.AddEcuDataInfo(0x7E8, 2, "vin", "1HGCM82633A004352");
    modules_.AddEcuDataInfo(0x7E8, 4, "CALID", "KS-1234");
    modules_.AddEcuDataInfo(0x7E8, 6, "CVN", "0A1B2C3D");
    modules_.AddEcuDataInfo(0x7E8, 9, "ECU Name", "ECM");
    modules_.AddEcu(0x7E9, "Transmission", 6);
    tab_->OnVehicleInfoDetected();
    // Labels appear exactly as stored, lower-case "vin" included. Modules get image 0, the VIN,
    // CALID and CVN entries get 1, 2 and 3, and the ECU name has none.
    EXPECT_EQ((std::vector<std::string>{"$7E8 - Engine|0", "  vin: 1HGCM82633A004352|1",
                                        "  CALID: KS-1234|2", "  CVN: 0A1B2C3D|3",
                                        "  ECU Name: ECM|-1", "$7E9 - Transmission|0"}),
              Tree(tab_->GetModuleTree()));
    // One entry per module replaces the placeholder, in document order, and the stored 0x7E9
    // selects the second.
    ASSERT_EQ(2u, ecu->GetCount());
    EXPECT_EQ("$7E9 - Transmission", ecu->GetStringSelection().utf8_string());

    // Choosing stores the address; while disconnected no message.
    ModalScript script;
    ecu->SetSelection(0);
    // SetSelection changes the control without sending an event, so the event of a user's choice
    // is built and processed by hand.
    wxCommandEvent chosen(wxEVT_CHOICE, ConnectionInfoFrame::ID_PRIMARY_ECU);
    chosen.SetEventObject(ecu);
    ecu->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(0x7E8u, StoredNumber(&FleetDatabase::GetPrimaryEcuAddress, key));
    EXPECT_EQ(0x7E8u, GetWorkerPrimaryEcuAddress());
    EXPECT_TRUE(script.messages.empty());

    // An address not among the modules selects nothing.
    ASSERT_EQ(kFleetOk, manager_.SetPrimaryEcuAddress(static_cast<uint32_t>(key), 0x10));
    tab_->OnVehicleChanged();
    EXPECT_EQ(wxNOT_FOUND, ecu->GetSelection());
}

TEST_F(SettingsTabTest, TheChoicesShowTheirInfoMessageOnlyWhileConnected) {
    const int32_t key = AddSelectedVehicle();
    modules_.AddEcu(0x7E8, "Engine", 6);
    MakeTab();
    tab_->UpdateTab(true);
    wxChoice* systems = tab_->GetDiagnosticSystemChoice();
    wxChoice* ecu = tab_->GetPrimaryEcuChoice();
    // Selects and then sends the event itself, since a selection made by code raises none.
    auto choose = [](wxChoice* choice, int index) {
        choice->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        choice->GetEventHandler()->ProcessEvent(event);
    };
    for (const bool connected : {false, true}) {
        // The tab gets no notice of the new state; whether a message appears must depend on the
        // session at the moment of the choice.
        SetConnected(connected);
        ModalScript script;
        // The vehicle starts with OBDII_GENERIC, so choosing index 1 in the first pass and index 0
        // in the second makes both a real change of the stored system.
        choose(systems, connected ? 0 : 1);
        EXPECT_EQ(connected ? "OBDII_GENERIC" : "KESTREL_ENHANCED",
                  StoredDefaultSystem(manager_, key));
        choose(ecu, 0);
        if (!connected) {
            EXPECT_TRUE(script.messages.empty());
            continue;
        }
        // The two messages come in the order of the choices: the diagnostic system first, then the
        // primary ECU.
        ASSERT_EQ(2u, script.messages.size());
        EXPECT_EQ("Info", script.messages[0].caption);
        EXPECT_EQ("You have just changed the diagnostic system.\nFor this change to take effect "
                  "you will need to reconnect to the vehicle.",
                  script.messages[0].text);
        EXPECT_EQ("Info", script.messages[1].caption);
        EXPECT_EQ("You have just set the primary ECU address.\nFor this change to take effect "
                  "you will need to reconnect to the vehicle.",
                  script.messages[1].text);
    }
}

// ---- Over the real worker and the simulated ELM327 ----

std::atomic<long> g_infoWorkerThread{0};

// The program's engine; notes the worker thread, on which it is deleted.
class InfoNotingFacade : public ObdiiFacadeWorkerEngine {
public:
    // Stores the kernel's thread id, the number under which the thread is listed in
    // /proc/self/task, so that TearDown can tell when the thread has really ended.
    ~InfoNotingFacade() override { g_infoWorkerThread.store(syscall(SYS_gettid)); }
};

// A plain function, because the worker's factory is set as a function pointer. Ownership of the
// engine passes to the worker.
ObdiiWorkerEngine* MakeInfoNotingFacade() { return new InfoNotingFacade; }

bool InfoWaitUntil(const std::function<bool()>& condition) {
    return testwait::WaitUntil(condition);
}

// The main frame's part in a connection: the Connect command runs the real Connect dialog
// (answered with its Connect button), Disconnect posts the close command, and the worker's
// notifications reach the tab as the main frame hands them on, with the module detection after
// the VIN.
class WorkerFrame : public TabParent, public ConnectCommandHost {
public:
    WorkerFrame(VehicleManager& manager, VehicleModuleInfoXml& modules)
        : manager_(manager), modules_(modules) {
        // From here on the worker's notifications have this frame as their target. The destructor
        // clears the registration, so no pointer to a deleted frame stays behind.
        SetMainFrame(this);
        // Bound after the parent's recorder, so it runs first and ends the command.
        Bind(wxEVT_MENU, &WorkerFrame::OnMenu, this);
    }
    ~WorkerFrame() override { SetMainFrame(nullptr); }
    // Set by the fixture after both windows exist. TryBefore uses it without a null check, so it
    // must be set before the worker starts to send notifications.
    ConnectionInfoFrame* tab = nullptr;
    // The tests wait on this list and on the detected counter. Each is changed within the same
    // event that updates the tab, so once a wait ends the tab's rows are already current.
    std::vector<ObdiiResultCode> results;
    int detected = 0;

    int RunConnectDialog(bool& auxOnly) override {
        ConnectDialog dialog(&manager_, this, wxID_ANY, "Connect...");
        // The button is clicked from inside the modal loop, so the dialog's own checks and its
        // closing run as they would for a user.
        const int result = sessiontest::RunModal(&dialog, [&] { ClickButton(&dialog, wxID_OK); });
        // Has to be read before the dialog object goes out of scope; it tells the connect command
        // whether just the aux input was asked for.
        auxOnly = dialog.IsAuxOnly();
        return result;
    }
    void ShowObdiiSettingsTab() override {}
    void ProcessMenuCommand(int commandId) override {
        // Processed at once and not queued, so the command has been handled when this returns.
        wxCommandEvent command(wxEVT_MENU, commandId);
        ProcessEvent(command);
    }
    void PostCommand(const wxEvent& command) override { PostObdiiCommand(command); }

protected:
    // Sees events before the frame's own handlers do. Returning true ends an event here; anything
    // else goes on to the base class.
    bool TryBefore(wxEvent& event) override {
        const wxEventType type = event.GetEventType();
        if (type == EVT_CONNECTION_RESULT) {
            // Failures are noted too, so a waiting test ends and reports the code instead of
            // running into its deadline, but the tab is told of a success alone.
            results.push_back(static_cast<ConnectionResultEvent&>(event).GetResult());
            if (results.back() == kObdiiSuccess) tab->OnConnected();
            return true;
        }
        if (type == EVT_CONNECTION_CLOSED) {
            tab->OnDisconnected();
            return true;
        }
        if (type == EVT_VIN) {
            // Starts the second stage of a connection: the VIN has arrived, the stored module info
            // goes to the worker, and its answer comes back as EVT_VEHICLE_INFO_DETECTED.
            PostModuleInfoToWorker(&manager_);
            return true;
        }
        if (type == EVT_VEHICLE_INFO_DETECTED) {
            const BaseString& text = static_cast<VehicleInfoDetectedEvent&>(event).GetModuleInfo();
            // The text is first saved with the selected vehicle and then parsed into modules_.
            // Both must precede OnVehicleInfoDetected, which fills the tree and the choice from
            // modules_.
            manager_.SetModuleInfo(static_cast<uint32_t>(manager_.GetSelectedVehicleKey()), text);
            modules_.FromString(text);
            ++detected;
            tab->OnVehicleInfoDetected();
            return true;
        }
        return TabParent::TryBefore(event);
    }

private:
    void OnMenu(wxCommandEvent& event) {
        // A Connect while connected and a Disconnect while not connected do nothing, so a repeated
        // click cannot start a second connection or close one that is not there.
        if (event.GetId() == kConnectMenuCommand && !IsObdiiConnected()) {
            RunConnectCommand(*this, &manager_, manager_.GetSelectedVehicleKey());
        } else if (event.GetId() == kDisconnectMenuCommand && IsObdiiConnected()) {
            PostObdiiCommand(CloseConnectionCommandEvent());
        }
    }
    VehicleManager& manager_;
    VehicleModuleInfoXml& modules_;
};

// Fixture with the real worker thread. Commands go to its queue and the answers come back as
// events, so checks must wait with RunUntil before they read the tab.
class SimulatorTabTest : public testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        settings_.Reset("test_settings");
        SetGlobalSettings(&settings_);
        ASSERT_TRUE(file_.Open(manager_));
        VehicleManagerContext context;
        context.moduleInfo = &modules_;
        context.postCommand = [](const wxEvent& command) { PostObdiiCommand(command); };
        manager_.SetContext(context);

        // The frame and the tab are built before the worker starts, because its notifications need
        // somewhere to arrive.
        frame_ = new WorkerFrame(manager_, modules_);
        tab_ = new ConnectionInfoFrame(frame_, ConnectionInfoFrame::ID_FRAME, "OBD-II Settings");
        tab_->SetVehicleManager(&manager_);
        frame_->tab = tab_;
        frame_->Show();

        // The engine factory and the data folder must be in place before InitObdiiLibrary, which
        // starts the thread that uses them.
        SetObdiiWorkerEngineFactory(&MakeInfoNotingFacade);
        SetObdiiDatabaseFolder(ORV_DATA_DIR);
        InitObdiiLibrary();
        // Remembered so that TearDown stops the worker only if it ran; SetUp may have ended before
        // this line.
        started_ = IsObdiiThreadRunning();
        ASSERT_TRUE(started_);
        // The definitions' generic row, which every vehicle may use.
        const int32_t key =
            AddFleetVehicle(manager_, {"2004", "Kestrel", "Sable", "LX", "", "", "OBDII_GENERIC"});
        ASSERT_EQ(kFleetOk,
                  manager_.SetDefaultDiagnosticSystem(static_cast<uint32_t>(key), "OBDII_GENERIC"));
        manager_.SelectVehicle(key);
        // The list of diagnostic systems is filled by the worker in its own time. UpdateTab comes
        // after it, so that the choice can offer the vehicle's system.
        ASSERT_TRUE(RunUntil([] { return GetDiagnosticSystemIds().Count() > 0; }));
        tab_->UpdateTab(true);
    }
    void TearDown() override {
        if (started_) {
            // The worker is ended before the windows are destroyed, so that it cannot notify a
            // frame that is gone.
            PostObdiiCommand(QuitCommandEvent());
            EXPECT_TRUE(RunUntil([] { return !IsObdiiThreadRunning(); }));
            // Taken and reset in one step, so the id does not carry over into the next test.
            const long tid = g_infoWorkerThread.exchange(0);
            const std::string task = "/proc/self/task/" + std::to_string(tid);
            // The running flag can drop shortly before the thread itself ends. The thread is gone
            // once its entry under /proc/self/task has vanished; an id of 0 means no engine noted
            // one, and there is nothing to wait for.
            EXPECT_TRUE(InfoWaitUntil([&] { return tid == 0 || access(task.c_str(), F_OK) != 0; }));
            SetObdiiWorkerEngineFactory(nullptr);
            SetObdiiDatabaseFolder("");
        }
        if (tab_ != nullptr) tab_->Destroy();
        LetToolkitRun();
        if (frame_ != nullptr) frame_->Destroy();
        LetToolkitRun();
        SetGlobalSettings(nullptr);
    }
    // The simulated ELM327 on the link; the port row is set to the text as the user types it.
    void StartSimulator(sim::Link* link, const wxString& port) {
        sim::Elm327::Config config;
        config.protocol = 6;  // ISO 15765 11-bit 500 kbit/s
        config.baud_divisor = false;
        // Holds plain pointers to the link and the vehicle. The caller must have opened the link
        // already, with Create or Listen.
        elm_.reset(new sim::Elm327(link, &vehicle_, config));
        elm_->Start();
        Grid()->ChangePropertyValue("ObdiiInterfacePort", port);
        wxPGProperty* type = Grid()->GetPropertyByName("InterfaceType");
        // The type property is a list whose value is an index, so the index is looked up by label
        // instead of relying on the order of the entries.
        Grid()->ChangePropertyValue(type, static_cast<long>(type->GetChoices().Index("Tessold")));
        EXPECT_EQ(port, settings_.GetObdiiInterfacePort());
        EXPECT_EQ("TESSOLD", settings_.GetObdiiInterfaceType());
    }
    void Disconnect() {
        ClickButton(tab_, ConnectionInfoFrame::ID_DISCONNECT);
        // Two waits are needed: the session is closed by the worker first, and the tab follows
        // when the closing event is handled. Checking the rows after the first wait alone could
        // still find them connected.
        ASSERT_TRUE(RunUntil([] { return !IsObdiiConnected(); }));
        ASSERT_TRUE(RunUntil([&] { return !tab_->IsTimerRunning(); }));
        EXPECT_EQ("No", Row("Connected"));
        EXPECT_EQ("00:00:00", Row("Duration"));
        EXPECT_EQ(0u, tab_->GetConnectedSeconds());
        EXPECT_EQ(
            "Not Connected",
            frame_->GetStatusBar()->GetStatusText(ConnectionInfoFrame::kStatusField).utf8_string());
        for (const char* row : kEditableRows) {
            EXPECT_TRUE(Grid()->GetPropertyByName(row)->IsEnabled()) << row;
        }
        // The whole connection must have passed without a message box; one would have been caught
        // and kept here.
        EXPECT_TRUE(script_.messages.empty());
    }
    // Lets the toolkit run until the condition holds; a failure after the generous deadline.
    static bool RunUntil(const std::function<bool()>& condition) {
        return guitest::WaitFor(condition, "the condition of the test");
    }
    wxPropertyGrid* Grid() { return tab_->GetConnectionGrid(); }
    std::string Row(const char* name) {
        return Grid()->GetPropertyValueAsString(name).utf8_string();
    }
    bool ButtonEnabled(int id) {
        tab_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return tab_->FindWindow(id)->IsEnabled();
    }

    GlobalSettings settings_;
    FleetFile file_;
    VehicleManager manager_;
    VehicleModuleInfoXml modules_;
    // Declared above elm_, like the links, so it outlives the simulator that points to it.
    sim::Vehicle vehicle_;
    sim::PtyLink pty_;
    sim::TcpLink tcp_;
    std::unique_ptr<sim::Elm327> elm_;  // goes before the links
    WorkerFrame* frame_ = nullptr;
    ConnectionInfoFrame* tab_ = nullptr;
    bool started_ = false;
    // Message boxes are answered and kept rather than shown; the Connect dialog runs.
    ModalScript script_;
};

TEST_F(SimulatorTabTest, ConnectFromTheTabShowsTheConnectionItsModulesAndDisconnectClearsIt) {
    ASSERT_TRUE(pty_.Create());
    StartSimulator(&pty_, wxString::FromUTF8(pty_.DevicePath()));
    EXPECT_EQ("OBDII_GENERIC", SelectedDiagnosticSystemId(tab_->GetDiagnosticSystemChoice()));

    ClickButton(tab_, ConnectionInfoFrame::ID_CONNECT);
    ASSERT_TRUE(RunUntil([&] { return !frame_->results.empty(); }));
    // The index is safe to use after the wait, and stopping here on a failure spares the later
    // checks, which all need a connection.
    ASSERT_EQ(kObdiiSuccess, frame_->results[0]);
    EXPECT_EQ("Yes", Row("Connected"));
    EXPECT_EQ(pty_.DevicePath(), Row("Port"));
    EXPECT_EQ("CAN (11-bit)", Row("DiagnosticProtocol"));
    const std::string status =
        frame_->GetStatusBar()->GetStatusText(ConnectionInfoFrame::kStatusField).utf8_string();
    EXPECT_EQ("Connected: " + std::string(GetDiagnosticSystemName().c_str()), status);
    // Without this check the comparison above would also pass if the name were empty on both
    // sides.
    EXPECT_FALSE(GetDiagnosticSystemName().IsEmpty());
    for (const char* row : kEditableRows) {
        EXPECT_FALSE(Grid()->GetPropertyByName(row)->IsEnabled()) << row;
    }
    // Unlike the tests with Tick, this one relies on the tab's real timer, so at least a second
    // has to pass.
    EXPECT_TRUE(RunUntil([&] { return Row("Duration") != "00:00:00"; }));
    EXPECT_GT(tab_->GetConnectedSeconds(), 0u);

    // The detection after the VIN fills the tree and the primary-ECU choice.
    ASSERT_TRUE(RunUntil([&] { return frame_->detected > 0; }));
    std::vector<std::string> tree = Tree(tab_->GetModuleTree());
    ASSERT_FALSE(tree.empty());
    // A find result of 0 means that the text starts with the address; the name after it is left
    // open.
    EXPECT_EQ(0u, tree[0].find("$7E8 - ")) << tree[0];
    // The two leading spaces show that the VIN sits below a module, and "|1" that it carries the
    // VIN image. The value must be the simulated vehicle's own.
    EXPECT_NE(tree.end(), std::find(tree.begin(), tree.end(), "  VIN: " + vehicle_.Vin() + "|1"))
        << ::testing::PrintToString(tree);
    wxChoice* ecu = tab_->GetPrimaryEcuChoice();
    ASSERT_GE(ecu->GetCount(), 1u);
    EXPECT_EQ(0u, ecu->GetString(0).utf8_string().find("$7E8 - "));
    EXPECT_TRUE(ButtonEnabled(ConnectionInfoFrame::ID_DETECT_MODULES));
    tab_->GetModuleTree()->ExpandAll();
    EXPECT_FALSE(SaveFrameScreenshot(frame_, "settings_tab_simulator_connected.png").empty());

    // A terminal session is logging: no module detection meanwhile.
    PostObdiiCommand(StartLoggingCommandEvent(kLogSessionTerminal, 2, StringArray()));
    ASSERT_TRUE(RunUntil([] { return IsLoggingActive(); }));
    EXPECT_FALSE(ButtonEnabled(ConnectionInfoFrame::ID_DETECT_MODULES));
    PostObdiiCommand(StopLoggingCommandEvent());
    ASSERT_TRUE(RunUntil([] { return !IsLoggingActive(); }));
    EXPECT_TRUE(ButtonEnabled(ConnectionInfoFrame::ID_DETECT_MODULES));

    Disconnect();
}

TEST_F(SimulatorTabTest, ATypedTcpAddressIsKeptAndConnectsToTheSimulatorOverTcp) {
    // The simulator must be listening before the address can be built, since its port number is
    // part of the text.
    ASSERT_TRUE(tcp_.Listen());
    const wxString address = wxString::Format("tcp://127.0.0.1:%u", unsigned(tcp_.Port()));
    StartSimulator(&tcp_, address);
    // An address that is not in the row's list is shown as typed, and the check is repeated after
    // connecting to prove that the connection does not replace it.
    EXPECT_EQ(address, Row("ObdiiInterfacePort"));
    ClickButton(tab_, ConnectionInfoFrame::ID_CONNECT);
    ASSERT_TRUE(RunUntil([&] { return !frame_->results.empty(); }));
    ASSERT_EQ(kObdiiSuccess, frame_->results[0]);
    EXPECT_EQ("Yes", Row("Connected"));
    EXPECT_EQ("CAN (11-bit)", Row("DiagnosticProtocol"));
    EXPECT_EQ(address, Row("ObdiiInterfacePort"));
    // Waiting for the detection shows that data flows over TCP beyond the first handshake, and it
    // lets that work finish before the disconnect.
    ASSERT_TRUE(RunUntil([&] { return frame_->detected > 0; }));
    Disconnect();
}

}  // namespace

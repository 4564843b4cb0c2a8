// The vehicle information and owner information tabs under the display over a real fleet
// database file and the vehicle manager: loading, the change notice, Clear, Save with its
// failures, the weight spins, the status-bar description, vehicle changes, the printable
// pages and screenshots.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/html/htmprint.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_messages.h"
#include "diagnostics/core/vehicle_owner_records.h"
#include "diagnostics/owner_info_frame.h"
#include "diagnostics/vehicle_info_frame.h"
#include "session/vehicle_manager.h"
#include "settings/core/global_settings.h"
#include "storage/vehicle_info_xml.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/diagnostics/diagnostic_tabs_fixture.h"
#include "tests/session/core/fleet_file_fixture.h"

namespace {

using sessiontest::AddFleetVehicle;
using sessiontest::FleetFile;

// Answers every message box with OK instead of showing it, and keeps what it said.
class MessageBoxes : public wxModalDialogHook {
public:
    struct Box {
        std::string caption;
        std::string message;
        long style;
    };
    // Registration lasts as long as the object, so a test decides by scope which part of it has
    // its dialogs answered.
    MessageBoxes() { Register(); }
    ~MessageBoxes() override { Unregister(); }
    std::vector<Box> boxes;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        // wxID_NONE tells the toolkit to go on, so a dialog that is not a message box would really
        // open and wait for input.
        if (box == nullptr) return wxID_NONE;
        boxes.push_back({box->GetCaption().utf8_string(), box->GetMessage().utf8_string(),
                         box->GetMessageDialogStyle()});
        // Any other id becomes the result of ShowModal without the dialog being shown.
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

std::string Text(wxTextCtrl* text) { return text->GetValue().utf8_string(); }

// The Save and Clear buttons' and the notice's states after the toolkit's update pass.
struct ChangeState {
    bool saveEnabled, clearEnabled, noticeShown;
    // EXPECT_EQ compares whole states with this, so one check covers both buttons and the notice.
    bool operator==(const ChangeState& o) const {
        return saveEnabled == o.saveEnabled && clearEnabled == o.clearEnabled &&
               noticeShown == o.noticeShown;
    }
};
// GoogleTest finds this by the type's namespace and prints a failed comparison as "save 1 clear 1
// notice 1". It has to stay in the same namespace as ChangeState.
std::ostream& operator<<(std::ostream& out, const ChangeState& s) {
    return out << "save " << s.saveEnabled << " clear " << s.clearEnabled << " notice "
               << s.noticeShown;
}

// Sets up one manager over a fleet file with four vehicles, and both tabs in one host frame.
// Selecting or saving runs the manager's notify callback, which counts the notice and makes both
// tabs reload; the tests compare controls, stored row and notice count afterwards. The vehicles
// differ on purpose: full_ has every field set, other_ lacks contact details, yearOnly_ has just a
// year, and empty_ has blank fields.
class RecordTabsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        settings_.Reset("record_tabs_settings");
        SetGlobalSettings(&settings_);
        ASSERT_TRUE(file_.Open(manager_));
        full_ = AddFleetVehicle(manager_, {"1999", "Orla", "Comet", "Wagon", "Ben Ode", "VIN0001"});
        other_ =
            AddFleetVehicle(manager_, {"2011", "Kade", "Ridge", "Pickup", "Cal Ray", "VIN0002"});
        yearOnly_ = AddFleetVehicle(manager_, {"2004", "", "", ""});
        empty_ = AddFleetVehicle(manager_, {"", "", "", ""});
        ASSERT_GE(empty_, 0);
        const uint32_t row = static_cast<uint32_t>(full_);
        ASSERT_EQ(kFleetOk, manager_.SetRegistration(row, "OR-1999"));
        ASSERT_EQ(kFleetOk, manager_.SetEngine(row, "1.8 L"));
        ASSERT_EQ(kFleetOk, manager_.SetTransmission(row, "Manual"));
        ASSERT_EQ(kFleetOk, manager_.SetWeightPounds(row, 2650));
        ASSERT_EQ(kFleetOk, manager_.SetVehicleNotes(row, "Roof rack\nTow bar"));
        ASSERT_EQ(kFleetOk, manager_.SetOwnerAddress(row, "1 Long Road\nFarville"));
        ASSERT_EQ(kFleetOk, manager_.SetOwnerPhone(row, "555-0101"));
        ASSERT_EQ(kFleetOk, manager_.SetOwnerFax(row, "555-0102"));
        ASSERT_EQ(kFleetOk, manager_.SetOwnerEmail(row, "ben@example.org"));
        ASSERT_EQ(kFleetOk, manager_.SetOwnerNotes(row, "Calls first"));

        host_ = new diagtest::TabsHostFrame;
        // StatusField reads field 2, counted from zero, so the bar needs at least three fields.
        host_->CreateStatusBar(4);
        host_->Show();
        vehicleTab_ =
            new VehicleInfoFrame(host_, 15000, "Vehicle Info", wxDefaultPosition, wxSize(400, 500));
        ownerTab_ =
            new OwnerInfoFrame(host_, 16000, "Owner Info", wxDefaultPosition, wxSize(400, 300));
        // Both tabs ask for the manager through a callback, which lets a test take it away later
        // by passing nullptr.
        vehicleTab_->SetVehicleManagerLookup([this] { return &manager_; });
        ownerTab_->SetVehicleManagerLookup([this] { return &manager_; });

        // The context is set after the tabs exist because its notify callback uses both tab
        // pointers without a null check.
        VehicleManagerContext context;
        context.frame = host_;
        context.moduleInfo = &modules_;
        context.pidInfo = &pids_;
        // The frame's fan-out: every tab's OnVehicleChanged.
        context.notifyTabsVehicleChanged = [this] {
            ++notified_;
            vehicleTab_->OnVehicleChanged();
            ownerTab_->OnVehicleChanged();
        };
        // Commands the manager posts are dropped; these tests run no worker to take them.
        context.postCommand = [](const wxEvent&) {};
        manager_.SetContext(context);
        PumpWindowEvents();
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT ended SetUp early, and host_ is still null if that
        // happened before the frame was made. Destroying the frame takes its child tabs with it,
        // and the event pump after it lets the delayed deletion happen while manager_ is still
        // alive.
        if (host_ != nullptr) host_->Destroy();
        PumpWindowEvents(true);
        ConsoleMessage message;
        // Empties the console queue, which is not part of the fixture, so that messages from one
        // test do not reach the next.
        while (PopConsoleMessage(message)) {
        }
        // The global pointer refers to settings_, which dies with the fixture, so it must be
        // cleared first.
        SetGlobalSettings(nullptr);
    }
    // Selecting already raises the count through the notify callback. Resetting it here means that
    // a later value of 1 stands for one notice caused by the test's own action.
    void Select(int32_t key) {
        manager_.SelectVehicle(key);
        notified_ = 0;
    }
    // Hands the click straight to the tab's handler and waits for no mouse input. The button's
    // enabled state is not consulted, which is why the tests check that state separately through
    // StateOf.
    static void Click(wxWindow* tab, int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(tab->FindWindow(id));
        tab->GetEventHandler()->ProcessEvent(click);
    }
    static ChangeState StateOf(wxWindow* tab, int save, int clear, int notice) {
        // Runs the update handlers now instead of at the next idle time; without this the buttons
        // and the notice could still show the state before the last edit. The returned values
        // follow the member order of ChangeState: save, clear, notice.
        tab->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return {tab->FindWindow(save)->IsEnabled(), tab->FindWindow(clear)->IsEnabled(),
                tab->FindWindow(notice)->IsShown()};
    }
    ChangeState VehicleState() {
        return StateOf(vehicleTab_, VehicleInfoFrame::kSaveButtonId,
                       VehicleInfoFrame::kClearButtonId, VehicleInfoFrame::kChangesNoticeId);
    }
    ChangeState OwnerState() {
        return StateOf(ownerTab_, OwnerInfoFrame::kSaveButtonId, OwnerInfoFrame::kClearButtonId,
                       OwnerInfoFrame::kChangesNoticeId);
    }
    std::string StatusField() { return host_->GetStatusBar()->GetStatusText(2).utf8_string(); }
    wxTextCtrl* V(int id) { return vehicleTab_->GetText(id); }
    wxTextCtrl* O(int id) { return ownerTab_->GetText(id); }
    // Sets a spin as the user does and sends its change, as the control does.
    void Spin(wxSpinCtrl* spin, int value) {
        spin->SetValue(value);
        // Setting a spin's value from code sends no wxEVT_SPINCTRL, so the event is built by hand.
        // It starts at the spin and, being a command event, travels up to the tab.
        wxSpinEvent event(wxEVT_SPINCTRL, spin->GetId());
        event.SetEventObject(spin);
        event.SetPosition(value);
        spin->GetEventHandler()->ProcessEvent(event);
    }

    GlobalSettings settings_;
    FleetFile file_;
    // Members are destroyed from last to first, so the manager goes before the file it has open.
    VehicleManager manager_;
    VehicleModuleInfoXml modules_;
    VehiclePidInfoXml pids_;
    int notified_ = 0;
    // Keys returned by AddFleetVehicle; -1 until SetUp has added the vehicle.
    int32_t full_ = -1, other_ = -1, yearOnly_ = -1, empty_ = -1;
    // The three windows are plain pointers because the toolkit owns them: the tabs belong to the
    // frame, and the frame is destroyed in TearDown.
    diagtest::TabsHostFrame* host_ = nullptr;
    VehicleInfoFrame* vehicleTab_ = nullptr;
    OwnerInfoFrame* ownerTab_ = nullptr;
};

// Values in the order save, clear, notice. The two buttons and the notice are expected to switch
// together, so the tests need just these two states.
const ChangeState kUnchanged{false, false, false};
const ChangeState kChanged{true, true, true};

TEST_F(RecordTabsTest, NewTabsStayEmptyUntilTheFirstLoad) {
    Select(full_);
    // Built after the selection and told nothing: nothing is loaded.
    auto* fresh = new VehicleInfoFrame(host_, wxID_ANY, "fresh");
    // The notify callback knows only the fixture's two tabs, so no reload reaches this one until
    // the test asks for it. The frame owns it as its parent.
    fresh->SetVehicleManagerLookup([this] { return &manager_; });
    EXPECT_EQ("", Text(fresh->GetText(VehicleInfoFrame::kMakeId)));
    EXPECT_EQ(0, fresh->GetPoundsSpin()->GetValue());
    EXPECT_FALSE(fresh->IsModified());
    fresh->LoadVehicleInfo();
    EXPECT_EQ("Orla", Text(fresh->GetText(VehicleInfoFrame::kMakeId)));
    EXPECT_TRUE(fresh->HasReport());
    EXPECT_TRUE(ownerTab_->HasReport());
}

TEST_F(RecordTabsTest, VehicleTabShowsTheStoredRowAndDescribesItInTheStatusBar) {
    Select(full_);  // the manager's fan-out loads both tabs
    EXPECT_EQ("VIN0001", Text(V(VehicleInfoFrame::kVinId)));
    EXPECT_EQ("1999", Text(V(VehicleInfoFrame::kYearId)));
    EXPECT_EQ("Orla", Text(V(VehicleInfoFrame::kMakeId)));
    EXPECT_EQ("Comet", Text(V(VehicleInfoFrame::kModelId)));
    EXPECT_EQ("Wagon", Text(V(VehicleInfoFrame::kTypeId)));
    EXPECT_EQ("OR-1999", Text(V(VehicleInfoFrame::kRegistrationId)));
    EXPECT_EQ("1.8 L", Text(V(VehicleInfoFrame::kEngineId)));
    EXPECT_EQ("Manual", Text(V(VehicleInfoFrame::kTransmissionId)));
    EXPECT_EQ("Roof rack\nTow bar", Text(V(VehicleInfoFrame::kNotesId)));
    EXPECT_EQ(2650, vehicleTab_->GetPoundsSpin()->GetValue());
    // 2650 lb is 1202.02 kg, shown as 1202.
    EXPECT_EQ(1202, vehicleTab_->GetKilogramsSpin()->GetValue());
    EXPECT_EQ("Ben Ode - 1999 Orla Comet Wagon", StatusField());
    EXPECT_FALSE(vehicleTab_->IsModified());
    EXPECT_EQ(kUnchanged, VehicleState());
    EXPECT_TRUE(diagtest::SaveScreenshot(vehicleTab_, "vehicle_info_tab.png"));

    struct Case {
        int32_t* key;
        const char* description;
    };
    // The description is owner, " - ", then year, make, model and type with a space between each.
    // With only the year set, the blank owner leaves the leading " - " and the three blank parts
    // leave three trailing spaces. When all parts are blank the separators go too and the field is
    // empty.
    const Case cases[] = {
        {&yearOnly_, " - 2004   "}, {&empty_, ""}, {&other_, "Cal Ray - 2011 Kade Ridge Pickup"}};
    for (const Case& c : cases) {
        Select(*c.key);
        EXPECT_EQ(c.description, StatusField()) << *c.key;
    }
}

TEST_F(RecordTabsTest, TypingShowsTheNoticeAndClearRestoresTheStoredValues) {
    Select(full_);
    const int fields[] = {VehicleInfoFrame::kVinId,    VehicleInfoFrame::kYearId,
                          VehicleInfoFrame::kMakeId,   VehicleInfoFrame::kModelId,
                          VehicleInfoFrame::kTypeId,   VehicleInfoFrame::kRegistrationId,
                          VehicleInfoFrame::kEngineId, VehicleInfoFrame::kTransmissionId,
                          VehicleInfoFrame::kNotesId};
    // Each field is edited and cleared on its own, so every round starts from the unchanged state.
    // A field whose edits were not noticed would fail under its own id and could not hide behind
    // an earlier edit.
    for (int id : fields) {
        V(id)->AppendText("x");
        EXPECT_TRUE(vehicleTab_->IsModified()) << id;
        EXPECT_EQ(kChanged, VehicleState()) << id;
        Click(vehicleTab_, VehicleInfoFrame::kClearButtonId);
        EXPECT_EQ(kUnchanged, VehicleState()) << id;
    }
    EXPECT_EQ("Orla", Text(V(VehicleInfoFrame::kMakeId)));
    EXPECT_EQ("Roof rack\nTow bar", Text(V(VehicleInfoFrame::kNotesId)));

    // Edits a text and a spin together to show that one Clear restores both kinds of control.
    V(VehicleInfoFrame::kMakeId)->SetValue("Edited");
    Spin(vehicleTab_->GetPoundsSpin(), 10);
    EXPECT_EQ(kChanged, VehicleState());
    EXPECT_TRUE(diagtest::SaveScreenshot(vehicleTab_, "vehicle_info_tab_changed.png"));
    Click(vehicleTab_, VehicleInfoFrame::kClearButtonId);
    EXPECT_EQ("Orla", Text(V(VehicleInfoFrame::kMakeId)));
    EXPECT_EQ(2650, vehicleTab_->GetPoundsSpin()->GetValue());
    EXPECT_EQ(0, notified_);  // Clear only reloads this tab
}

TEST_F(RecordTabsTest, SaveStoresEveryVehicleFieldAndReloadsEveryTab) {
    Select(full_);
    // Entered in lower case on purpose: the stored VIN and the reloaded control are both expected
    // in upper case.
    V(VehicleInfoFrame::kVinId)->SetValue("1hgcm82633a004352");
    V(VehicleInfoFrame::kYearId)->SetValue("2003");
    V(VehicleInfoFrame::kMakeId)->SetValue("Hondo");
    V(VehicleInfoFrame::kModelId)->SetValue("Acord");
    V(VehicleInfoFrame::kTypeId)->SetValue("Coupe");
    V(VehicleInfoFrame::kRegistrationId)->SetValue("AB-123");
    V(VehicleInfoFrame::kEngineId)->SetValue("2.4 L");
    V(VehicleInfoFrame::kTransmissionId)->SetValue("Auto");
    V(VehicleInfoFrame::kNotesId)->SetValue("Lowered\nNew exhaust");
    Spin(vehicleTab_->GetPoundsSpin(), 3197);
    // An owner edit is dropped by the reload that follows the save.
    O(OwnerInfoFrame::kPhoneId)->SetValue("999");
    Click(vehicleTab_, VehicleInfoFrame::kSaveButtonId);

    // One save gives one notice, however many fields were changed. That notice reloads both tabs,
    // which is what the checks on the controls below rely on.
    EXPECT_EQ(1, notified_);
    const VehicleInfoValues stored = ReadVehicleInfo(manager_, full_);
    EXPECT_EQ("1HGCM82633A004352", stored.Vin);
    EXPECT_EQ("2003", stored.Year);
    EXPECT_EQ("Hondo", stored.Make);
    EXPECT_EQ("Acord", stored.Model);
    EXPECT_EQ("Coupe", stored.Type);
    EXPECT_EQ("AB-123", stored.Registration);
    EXPECT_EQ("2.4 L", stored.Engine);
    EXPECT_EQ("Auto", stored.Transmission);
    EXPECT_EQ(3197u, stored.WeightPounds);
    EXPECT_EQ("Lowered\nNew exhaust", stored.Notes);
    // The owner's name is part of the values read for a vehicle, but saving the vehicle tab must
    // leave it as it was.
    EXPECT_EQ("Ben Ode", stored.OwnerName);
    // Reloaded: the VIN as the database keeps it, the description of the new values.
    EXPECT_EQ("1HGCM82633A004352", Text(V(VehicleInfoFrame::kVinId)));
    EXPECT_EQ("Ben Ode - 2003 Hondo Acord Coupe", StatusField());
    EXPECT_EQ(kUnchanged, VehicleState());
    EXPECT_EQ("555-0101", Text(O(OwnerInfoFrame::kPhoneId)));
    EXPECT_FALSE(ownerTab_->IsModified());
}

TEST_F(RecordTabsTest, WeightSpinsConvertOneWayAtATime) {
    Select(full_);
    wxSpinCtrl* pounds = vehicleTab_->GetPoundsSpin();
    wxSpinCtrl* kilograms = vehicleTab_->GetKilogramsSpin();
    EXPECT_EQ(0, pounds->GetMin());
    EXPECT_EQ(kMaxWeight, pounds->GetMax());
    EXPECT_EQ(kMaxWeight, kilograms->GetMax());

    // 100 lb is 45.36 kg and the fraction is dropped, giving 45. Back the other way, 45 kg is 99.2
    // lb, giving 99; converting that again would turn 44.9 into 44 and change the number the user
    // had just entered.
    Spin(pounds, 100);
    EXPECT_EQ(45, kilograms->GetValue());
    EXPECT_TRUE(vehicleTab_->IsModified());
    Spin(kilograms, 45);
    // 99 lb would give 44 kg: the pounds set from the kilograms do not convert back.
    EXPECT_EQ(99, pounds->GetValue());
    EXPECT_EQ(45, kilograms->GetValue());

    // Typed into a spin's text: converted as well, unless it is the other spin's doing.
    pounds->SetValue(200);
    wxCommandEvent typed(wxEVT_TEXT, VehicleInfoFrame::kPoundsId);
    typed.SetEventObject(pounds);
    vehicleTab_->GetEventHandler()->ProcessEvent(typed);
    // 200 lb is 90.7 kg, so 90 shows that the conversion cuts the fraction off and does not round.
    EXPECT_EQ(90, kilograms->GetValue());

    // A large weight in kilograms must bring the pounds to their upper limit without wrapping
    // round, while the kilograms stay as entered. The save then writes the pounds value, so the
    // row holds the limit.
    Spin(kilograms, 974082199);
    EXPECT_EQ(kMaxWeight, pounds->GetValue());
    EXPECT_EQ(974082199, kilograms->GetValue());
    Click(vehicleTab_, VehicleInfoFrame::kSaveButtonId);
    EXPECT_EQ(static_cast<uint32_t>(kMaxWeight), ReadVehicleInfo(manager_, full_).WeightPounds);
}

TEST_F(RecordTabsTest, AFailedSaveKeepsTheEditsAndSaysWhy) {
    struct Case {
        const char* name;
        bool close;
        const char* message;
    };
    // The closed database has to come last, because the manager is not opened again in this test.
    const Case cases[] = {
        {"no vehicle selected", false, "Failed to save the changes! Error 106."},
        {"database closed", true, "Failed to save the changes! Error 107."},
    };
    for (const Case& c : cases) {
        // Selecting comes before closing: the second case needs a valid selection, so that the
        // closed database is the only reason for the failure.
        Select(c.close ? full_ : kNoVehicleKey);
        if (c.close) manager_.Close();
        V(VehicleInfoFrame::kMakeId)->SetValue("Unsaved");
        O(OwnerInfoFrame::kNameId)->SetValue("Unsaved Owner");
        // Created anew in each round, so the list starts empty and the two boxes counted below are
        // one from each tab.
        MessageBoxes boxes;
        Click(vehicleTab_, VehicleInfoFrame::kSaveButtonId);
        Click(ownerTab_, OwnerInfoFrame::kSaveButtonId);
        ASSERT_EQ(2u, boxes.boxes.size()) << c.name;
        for (const MessageBoxes::Box& box : boxes.boxes) {
            EXPECT_EQ("Error", box.caption) << c.name;
            EXPECT_EQ(c.message, box.message) << c.name;
            EXPECT_TRUE(box.style & wxICON_ERROR) << c.name;
        }
        // No notice means no reload, and a reload is what would have overwritten the edits checked
        // next.
        EXPECT_EQ(0, notified_) << c.name;
        EXPECT_EQ("Unsaved", Text(V(VehicleInfoFrame::kMakeId))) << c.name;
        EXPECT_EQ("Unsaved Owner", Text(O(OwnerInfoFrame::kNameId))) << c.name;
        EXPECT_EQ(kChanged, VehicleState()) << c.name;
        EXPECT_EQ(kChanged, OwnerState()) << c.name;
    }
    // Without a vehicle manager nothing can be written either.
    vehicleTab_->SetVehicleManagerLookup(nullptr);
    MessageBoxes boxes;
    Click(vehicleTab_, VehicleInfoFrame::kSaveButtonId);
    ASSERT_EQ(1u, boxes.boxes.size());
    // The same message as for a closed database, and again the edit stays in place.
    EXPECT_EQ("Failed to save the changes! Error 107.", boxes.boxes[0].message);
    EXPECT_TRUE(vehicleTab_->IsModified());
}

TEST_F(RecordTabsTest, AVehicleChangeDropsUnsavedEditsWithoutAsking) {
    Select(full_);
    V(VehicleInfoFrame::kMakeId)->SetValue("Unsaved");
    O(OwnerInfoFrame::kEmailId)->SetValue("unsaved@example.org");
    // Hooked in before the selection changes, so a question about unsaved edits would be recorded
    // here and not stop the test.
    MessageBoxes boxes;
    manager_.SelectVehicle(other_);
    EXPECT_TRUE(boxes.boxes.empty());
    EXPECT_EQ("Kade", Text(V(VehicleInfoFrame::kMakeId)));
    EXPECT_EQ("Cal Ray", Text(O(OwnerInfoFrame::kNameId)));
    // The second vehicle has no e-mail, so an empty field proves that the typed address is gone.
    EXPECT_EQ("", Text(O(OwnerInfoFrame::kEmailId)));
    EXPECT_EQ(kUnchanged, VehicleState());
    EXPECT_EQ(kUnchanged, OwnerState());
    // The other notifications reload as well.
    V(VehicleInfoFrame::kMakeId)->SetValue("Unsaved");
    // Each notification is tried after a new edit; otherwise the stored make would already be on
    // show and the check would prove nothing.
    vehicleTab_->OnVehicleInfoDetected();
    EXPECT_EQ("Kade", Text(V(VehicleInfoFrame::kMakeId)));
    V(VehicleInfoFrame::kMakeId)->SetValue("Unsaved");
    O(OwnerInfoFrame::kNameId)->SetValue("Unsaved");
    vehicleTab_->OnConfigurationChanged();
    ownerTab_->OnConfigurationChanged();
    EXPECT_EQ("Kade", Text(V(VehicleInfoFrame::kMakeId)));
    EXPECT_EQ("Cal Ray", Text(O(OwnerInfoFrame::kNameId)));
}

TEST_F(RecordTabsTest, OwnerTabLoadsEditsClearsAndSavesItsSixFields) {
    Select(full_);
    EXPECT_EQ("Ben Ode", Text(O(OwnerInfoFrame::kNameId)));
    EXPECT_EQ("1 Long Road\nFarville", Text(O(OwnerInfoFrame::kAddressId)));
    EXPECT_EQ("555-0101", Text(O(OwnerInfoFrame::kPhoneId)));
    EXPECT_EQ("555-0102", Text(O(OwnerInfoFrame::kFaxId)));
    EXPECT_EQ("ben@example.org", Text(O(OwnerInfoFrame::kEmailId)));
    EXPECT_EQ("Calls first", Text(O(OwnerInfoFrame::kNotesId)));
    EXPECT_EQ(kUnchanged, OwnerState());
    ownerTab_->Activate();
    EXPECT_TRUE(diagtest::SaveScreenshot(ownerTab_, "owner_info_tab.png"));

    const int fields[] = {OwnerInfoFrame::kNameId,  OwnerInfoFrame::kAddressId,
                          OwnerInfoFrame::kPhoneId, OwnerInfoFrame::kFaxId,
                          OwnerInfoFrame::kEmailId, OwnerInfoFrame::kNotesId};
    // As on the vehicle tab, one field at a time, so that a failure names the field whose edit or
    // reset was missed.
    for (int id : fields) {
        O(id)->AppendText("7");
        EXPECT_EQ(kChanged, OwnerState()) << id;
        Click(ownerTab_, OwnerInfoFrame::kClearButtonId);
        EXPECT_EQ(kUnchanged, OwnerState()) << id;
    }
    EXPECT_EQ("555-0101", Text(O(OwnerInfoFrame::kPhoneId)));

    // The angle brackets must come back unchanged from both the stored row and the status bar,
    // since neither is HTML.
    O(OwnerInfoFrame::kNameId)->SetValue("Dee <Dot>");
    O(OwnerInfoFrame::kAddressId)->SetValue("2 Short Lane\nNearby");
    O(OwnerInfoFrame::kPhoneId)->SetValue("555-0201");
    // Emptying a field counts as an edit: the old number 555-0102 has to be replaced by an empty
    // string, not kept.
    O(OwnerInfoFrame::kFaxId)->SetValue("");
    O(OwnerInfoFrame::kEmailId)->SetValue("dee@example.org");
    O(OwnerInfoFrame::kNotesId)->SetValue("Gate code\n1234");
    EXPECT_TRUE(diagtest::SaveScreenshot(ownerTab_, "owner_info_tab_changed.png"));
    Click(ownerTab_, OwnerInfoFrame::kSaveButtonId);
    EXPECT_EQ(1, notified_);
    const OwnerInfoValues stored = ReadOwnerInfo(manager_, full_);
    EXPECT_EQ("Dee <Dot>", stored.Name);
    EXPECT_EQ("2 Short Lane\nNearby", stored.Address);
    EXPECT_EQ("555-0201", stored.Phone);
    EXPECT_EQ("", stored.Fax);
    EXPECT_EQ("dee@example.org", stored.Email);
    EXPECT_EQ("Gate code\n1234", stored.Notes);
    EXPECT_EQ(kUnchanged, OwnerState());
    // The vehicle tab heard of it too: its description has the new owner.
    EXPECT_EQ("Dee <Dot> - 1999 Orla Comet Wagon", StatusField());
}

TEST_F(RecordTabsTest, PrintablePagesShowTheStoredValuesNotTheEdits) {
    Select(full_);
    V(VehicleInfoFrame::kMakeId)->SetValue("Unsaved");
    O(OwnerInfoFrame::kNameId)->SetValue("Unsaved");
    const wxString vehiclePage = vehicleTab_->BuildReportHtml();
    const wxString ownerPage = ownerTab_->BuildReportHtml();
    // The expected page is built from the stored row, so the comparison alone would fail if an
    // edit got in. The searches below then check the content itself, which comparing two results
    // of the same builder cannot do.
    EXPECT_EQ(BuildVehicleInfoPageHtml(ReadVehicleInfo(manager_, full_)), vehiclePage);
    EXPECT_EQ(BuildOwnerInfoPageHtml(ReadOwnerInfo(manager_, full_)), ownerPage);
    EXPECT_EQ(wxString::npos, vehiclePage.find("Unsaved"));
    EXPECT_NE(wxString::npos, vehiclePage.find("&nbsp;Orla    </td>"));
    // A line break in a stored text becomes a br tag followed by a non-breaking space, which keeps
    // the second line in step with the first.
    EXPECT_NE(wxString::npos, vehiclePage.find("Roof rack<br>&nbsp;Tow bar"));
    EXPECT_NE(wxString::npos, vehiclePage.find("Pounds: 2650 Kilograms: 1202"));
    EXPECT_NE(wxString::npos, ownerPage.find("1 Long Road<br>&nbsp;Farville"));
    EXPECT_EQ(wxString::npos, ownerPage.find("Unsaved"));

    // The caller owns the returned printouts, so they are held in unique_ptr.
    std::unique_ptr<wxHtmlPrintout> vehiclePrintout(vehicleTab_->BuildPrintHtml());
    std::unique_ptr<wxHtmlPrintout> ownerPrintout(ownerTab_->BuildPrintHtml());
    ASSERT_NE(nullptr, vehiclePrintout);
    ASSERT_NE(nullptr, ownerPrintout);
    EXPECT_EQ("Orvane Tessold - Vehicle Info", vehiclePrintout->GetTitle());
    EXPECT_EQ("Orvane Tessold - Owner Info", ownerPrintout->GetTitle());

    // No vehicle: six empty value cells.
    Select(kNoVehicleKey);
    const wxString empty = ownerTab_->BuildReportHtml();
    EXPECT_EQ(BuildOwnerInfoPageHtml(OwnerInfoValues()), empty);
    size_t cells = 0;
    // Counts the cells that hold nothing but the padding. Moving on by one character from each hit
    // finds the next one, and the loop ends when find returns npos.
    for (size_t at = empty.find("&nbsp;    </td>"); at != wxString::npos;
         at = empty.find("&nbsp;    </td>", at + 1)) {
        ++cells;
    }
    EXPECT_EQ(6u, cells);
    for (int id : {OwnerInfoFrame::kNameId, OwnerInfoFrame::kNotesId}) {
        EXPECT_EQ("", Text(O(id)));
    }
}

TEST_F(RecordTabsTest, TheVehiclePageRendersAsAPrintedSheet) {
    Select(full_);
    // Puts characters with a meaning in HTML into the make, so that the renderer is given a name
    // that could upset the markup.
    ASSERT_EQ(kFleetOk, manager_.SetMake(static_cast<uint32_t>(full_), "Orla <& Sons>"));
    wxBitmap sheet(595, 842);
    wxMemoryDC dc(sheet);
    // A new bitmap has undefined content. Painting it white first makes sure that the dark pixels
    // counted below come from the page.
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    wxHtmlDCRenderer renderer;
    renderer.SetDC(&dc);
    // The sheet less a margin of 20 on each side: 595 - 40 = 555 wide and 842 - 40 = 802 high.
    // Render starts at 20, 20 to match.
    renderer.SetSize(555, 802);
    renderer.SetHtmlText(vehicleTab_->BuildReportHtml());
    renderer.Render(20, 20, 0);
    EXPECT_GT(renderer.GetTotalHeight(), 200);
    // The bitmap must be released from the DC before it is converted to an image.
    dc.SelectObject(wxNullBitmap);
    const wxImage image = sheet.ConvertToImage();
    int dark = 0;
    for (int y = 0; y < image.GetHeight(); ++y) {
        // Red alone is enough to tell dark text from white paper: white has 255, and anything
        // below 100 counts as dark.
        for (int x = 0; x < image.GetWidth(); ++x) dark += image.GetRed(x, y) < 100 ? 1 : 0;
    }
    // A blank sheet would count 0 of its 500990 pixels. The bound is kept low because the exact
    // number depends on the fonts installed.
    EXPECT_GT(dark, 1500);
    EXPECT_TRUE(image.SaveFile(std::string(ORV_TEST_BINARY_DIR) + "/vehicle_info_page.png",
                               wxBITMAP_TYPE_PNG));
}

}  // namespace

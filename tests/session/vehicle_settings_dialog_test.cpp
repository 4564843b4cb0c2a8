// The vehicle settings dialog: first over a stand-in worker that answers its list and key
// commands as the worker's handlers do (the lists of a small vehicle table, the key of the
// vehicle that matches exactly), then over the real worker thread with the program's
// definition databases. Opening values, the "Other..." entry, typing, the refill that keeps
// the texts, OK's checks, the link's message, and replies after the dialog closed.
#include "session/vehicle_settings_dialog.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/hyperlink.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_reply_targets.h"
#include "app/core/obdii_worker.h"
#include "settings/core/global_settings.h"
#include "storage/pass_phrases.h"
#include "storage/psql.h"
#include "tests/base/wait_until.h"
#include "tests/session/session_gui_fixture.h"
#include "tests/storage/storage_fixture.h"

namespace {

using sessiontest::ClickButton;
using sessiontest::HaveDisplay;
using sessiontest::LetToolkitRun;
using sessiontest::ModalScript;
using sessiontest::SaveScreenshot;
using Texts = std::vector<std::string>;

struct TableVehicle {
    std::string year, make, model, type, key;
};

// Answers like the worker's list and key handlers, over its own vehicle table; keeps every
// command it was given as "lists|year|make|model|type" or "key|...".
class StandInWorker {
public:
    // The rows are chosen so that each narrowing shows: 2004 has two makes and its Sable two
    // types, listed here out of alphabetical order. Kestrel occurs in both years but with
    // different models, so a change of year can keep a make valid while the model no longer fits.
    std::vector<TableVehicle> vehicles = {
        {"", "", "", "", "OBDII_GENERIC"},  // the generic row: in no list
        {"2004", "Kestrel", "Sable", "LX", "K_SABLE_LX_04"},
        {"2004", "Kestrel", "Sable", "GT", "K_SABLE_GT_04"},
        {"2004", "Marlin", "Tern", "Base", "M_TERN_04"},
        {"2006", "Kestrel", "Egret", "Wagon", "K_EGRET_06"},
    };
    // Public so that a test can clear it after the opening requests and then compare exactly what
    // its own steps caused.
    Texts commands;

    // Runs directly inside the dialog's command sink. The command is therefore recorded before the
    // sink returns, while the answer is only queued and reaches the dialog when the event loop
    // next runs. Tests use that gap to look at the dialog before and after a refill.
    void operator()(const wxEvent& command) {
        if (command.GetEventType() == EVT_CMD_GET_VEHICLE_LISTS) {
            const auto& c = static_cast<const GetVehicleListsCommandEvent&>(command);
            commands.push_back(Line("lists", c.GetYear(), c.GetMake(), c.GetModel(), c.GetType()));
            const std::string year = c.GetYear().utf8_string(), make = c.GetMake().utf8_string(),
                              model = c.GetModel().utf8_string();
            // Sets drop repeated texts and sort them: the three rows of 2004 give the makes
            // Kestrel and Marlin, once each.
            std::set<std::string> years, makes, models, types;
            for (const TableVehicle& v : vehicles) {
                // Without this the generic row would put an empty entry among the years, and a
                // request with empty texts would match it at every level.
                if (v.year.empty()) continue;
                years.insert(v.year);
                // Each list depends only on the fields before it, and the years on none. For 2004,
                // Kestrel, Sable, GT the types are still GT and LX: the type sent along does not
                // narrow its own list.
                if (v.year == year) makes.insert(v.make);
                if (v.year == year && v.make == make) models.insert(v.model);
                if (v.year == year && v.make == make && v.model == model) types.insert(v.type);
            }
            PostObdiiReply(c.GetReplyAddress(), VehicleListsEvent(Array(years), Array(makes),
                                                                  Array(models), Array(types)));
        } else if (command.GetEventType() == EVT_CMD_GET_VEHICLE_KEY) {
            const auto& c = static_cast<const GetVehicleKeyCommandEvent&>(command);
            commands.push_back(Line("key", c.GetYear(), c.GetMake(), c.GetModel(), c.GetType()));
            std::string key;
            // Here the generic row does take part: a request with four empty texts matches it and
            // yields OBDII_GENERIC. All four fields must be equal, including case; without a match
            // the key stays empty.
            for (const TableVehicle& v : vehicles) {
                if (v.year == c.GetYear().utf8_string() && v.make == c.GetMake().utf8_string() &&
                    v.model == c.GetModel().utf8_string() && v.type == c.GetType().utf8_string()) {
                    key = v.key;
                    break;
                }
            }
            // Sent even when nothing matched, because an empty answer is what replaces the key of
            // an earlier choice in the dialog.
            PostObdiiReply(c.GetReplyAddress(), VehicleKeyEvent(wxString::FromUTF8(key)));
        } else {
            // Leaves a trace of any unexpected command, so the exact comparisons of the command
            // list fail on it.
            commands.push_back("other");
        }
    }

private:
    // Empty fields keep their separators, so a request with just year and make reads
    // "lists|2004|Kestrel||".
    static std::string Line(const char* kind, const wxString& year, const wxString& make,
                            const wxString& model, const wxString& type) {
        return std::string(kind) + "|" + year.utf8_string() + "|" + make.utf8_string() + "|" +
               model.utf8_string() + "|" + type.utf8_string();
    }
    static StringArray Array(const std::set<std::string>& texts) {
        StringArray array;
        for (const std::string& text : texts) array.Add(BaseString(text.c_str()));
        return array;
    }
};

// Reads the entries in the order shown, "Other..." included, so a comparison also checks where
// that entry stands.
Texts SettingsItems(wxComboBox* box) {
    Texts items;
    for (unsigned i = 0; i < box->GetCount(); ++i) items.push_back(box->GetString(i).utf8_string());
    return items;
}

// Opens the dialog with its commands led to worker_, then runs it modally with the test's steps
// inside the loop. Those steps alternate between changing a box and letting the queued replies
// arrive; what the dialog keeps after closing is checked once RunModal() has returned.
class VehicleSettingsDialogTest : public testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        settings_.Reset("test_settings");
        // Gives the owner field a known opening text, so a new vehicle can be seen to take the
        // last owner over.
        settings_.SetLastUsedOwnerName("Ann Lee");
        SetGlobalSettings(&settings_);
    }
    void TearDown() override {
        // A test that destroys the dialog itself sets the pointer to null, which keeps it from
        // being destroyed a second time here.
        if (dialog_ != nullptr) {
            dialog_->Hide();
            dialog_->Destroy();
        }
        if (!HaveDisplay()) return;
        // Destroy() on a top-level window only schedules the deletion. Running the toolkit carries
        // it out while the global settings still exist; they are cleared afterwards.
        LetToolkitRun();
        SetGlobalSettings(nullptr);
    }
    VehicleSettingsDialog* Open() {
        dialog_ = new VehicleSettingsDialog(nullptr, VehicleSettingsDialog::ID_DIALOG,
                                            "Vehicle Settings");
        // Set before the dialog runs, because the opening requests go out once it is running. This
        // also leaves a test time to call SetValues() first.
        dialog_->SetCommandSink([this](const wxEvent& command) { worker_(command); });
        return dialog_;
    }
    // Runs the dialog modally with the steps done inside its loop, after the replies to the
    // opening requests; -7 when the steps did not end it.
    int RunModal(std::function<void()> steps) {
        return sessiontest::RunModal(dialog_, std::move(steps), &stillOpen_);
    }
    wxComboBox* Box(int id) { return dialog_->GetBox(id); }
    // Changes the box's text as typing or picking an item does, then lets the replies arrive.
    void Change(int id, const char* text) {
        Box(id)->SetValue(wxString::FromUTF8(text));
        LetToolkitRun();
    }

    GlobalSettings settings_;
    // The dialog's sink refers to this object, so the dialog has to be gone before the fixture is;
    // TearDown sees to that.
    StandInWorker worker_;
    ModalScript script_;
    // Not an owning pointer: the toolkit deletes the window after Destroy().
    VehicleSettingsDialog* dialog_ = nullptr;
    bool stillOpen_ = false;
};

TEST_F(VehicleSettingsDialogTest, ANewVehicleOpensEmptyWithTheLastOwnerAndTheWorkersLists) {
    Open();
    RunModal([&] {
        for (int id : {VehicleSettingsDialog::ID_YEAR, VehicleSettingsDialog::ID_MAKE,
                       VehicleSettingsDialog::ID_MODEL, VehicleSettingsDialog::ID_TYPE}) {
            EXPECT_EQ("", Box(id)->GetValue().utf8_string()) << id;
        }
        EXPECT_EQ("Ann Lee", dialog_->GetOwnerNameField()->GetValue().utf8_string());
        EXPECT_EQ("", dialog_->GetVinField()->GetValue().utf8_string());
        EXPECT_EQ((Texts{"2004", "2006", "Other..."}),
                  SettingsItems(Box(VehicleSettingsDialog::ID_YEAR)));
        // An empty year belongs to no listed vehicle, so the lists below it hold nothing but the
        // entry for typing a value.
        EXPECT_EQ((Texts{"Other..."}), SettingsItems(Box(VehicleSettingsDialog::ID_MAKE)));
        EXPECT_EQ((Texts{"Other..."}), SettingsItems(Box(VehicleSettingsDialog::ID_TYPE)));
    });
    EXPECT_EQ((Texts{"lists||||", "key||||"}), worker_.commands);
    EXPECT_EQ("OBDII_GENERIC", dialog_->GetValues().obdiiKey);
}

TEST_F(VehicleSettingsDialogTest, AnEditedVehicleOpensWithItsValuesAndTheirLists) {
    Open();
    VehicleSettingsValues values;
    values.year = "2004";
    values.make = "Kestrel";
    values.model = "Sable";
    values.type = "GT";
    values.ownerName = "O'Brien";
    values.vin = "1HGCM82633A004352";
    // Called before the dialog runs, so the opening requests already name this vehicle and no pair
    // with empty texts precedes them.
    dialog_->SetValues(values);
    RunModal([&] {
        EXPECT_EQ("Kestrel", Box(VehicleSettingsDialog::ID_MAKE)->GetValue().utf8_string());
        EXPECT_EQ("GT", Box(VehicleSettingsDialog::ID_TYPE)->GetValue().utf8_string());
        EXPECT_EQ("O'Brien", dialog_->GetOwnerNameField()->GetValue().utf8_string());
        EXPECT_EQ("1HGCM82633A004352", dialog_->GetVinField()->GetValue().utf8_string());
        EXPECT_EQ((Texts{"Kestrel", "Marlin", "Other..."}),
                  SettingsItems(Box(VehicleSettingsDialog::ID_MAKE)));
        EXPECT_EQ((Texts{"GT", "LX", "Other..."}),
                  SettingsItems(Box(VehicleSettingsDialog::ID_TYPE)));
        SaveScreenshot(dialog_, "vehicle_settings_dialog_stand_in.png");
        // All details and the owner are present, so OK is accepted and ends the loop; stillOpen_
        // confirms it below.
        ClickButton(dialog_, wxID_OK);
    });
    EXPECT_FALSE(stillOpen_);
    EXPECT_EQ((Texts{"lists|2004|Kestrel|Sable|GT", "key|2004|Kestrel|Sable|GT"}),
              worker_.commands);
    const VehicleSettingsValues& out = dialog_->GetValues();
    // The key was not among the values set above, so it can only have come from the worker's
    // reply.
    EXPECT_EQ("K_SABLE_GT_04", out.obdiiKey);
    EXPECT_EQ(1u, out.diagnosticType);
    EXPECT_EQ("O'Brien", out.ownerName);
    EXPECT_EQ("O'Brien", settings_.GetLastUsedOwnerName());
}

TEST_F(VehicleSettingsDialogTest, OtherAsksForTheValueAddsItOnceAndRequestsAgain) {
    Open();
    // The answers are used up in order, one per prompt: the year first, then the make.
    script_.textAnswers = {"1987", "kestrel"};
    RunModal([&] {
        worker_.commands.clear();
        wxComboBox* year = Box(VehicleSettingsDialog::ID_YEAR);
        // Set directly and not through Change(), which would run the toolkit and let the refill
        // wipe out the state checked next.
        year->SetValue("Other...");
        // Added, shown and chosen before the worker's replies are handled.
        EXPECT_EQ("1987", year->GetValue().utf8_string());
        // The typed year is appended after "Other...", at index 3, and not sorted in. The requests
        // on the following lines already carry it.
        EXPECT_EQ((Texts{"2004", "2006", "Other...", "1987"}), SettingsItems(year));
        EXPECT_EQ(3, year->GetSelection());
        EXPECT_EQ((Texts{"lists|1987|||", "key|1987|||"}), worker_.commands);
        // The refill from the worker's lists drops the item; the text the user sees stays.
        LetToolkitRun();
        EXPECT_EQ("1987", year->GetValue().utf8_string());
        EXPECT_EQ((Texts{"2004", "2006", "Other..."}), SettingsItems(year));

        // A make equal to an item without regard to case adds nothing and takes the item.
        Change(VehicleSettingsDialog::ID_YEAR, "2004");
        worker_.commands.clear();
        // The scripted answer is "kestrel", in small letters.
        Change(VehicleSettingsDialog::ID_MAKE, "Other...");
        wxComboBox* make = Box(VehicleSettingsDialog::ID_MAKE);
        EXPECT_EQ("Kestrel", make->GetValue().utf8_string());
        EXPECT_EQ((Texts{"Kestrel", "Marlin", "Other..."}), SettingsItems(make));
        EXPECT_EQ((Texts{"lists|2004|Kestrel||", "key|2004|Kestrel||"}), worker_.commands);
    });
    ASSERT_EQ(2u, script_.textPrompts.size());
    EXPECT_EQ("Input Year", script_.textPrompts[0].caption);
    EXPECT_EQ("Please type in the year:", script_.textPrompts[0].text);
    EXPECT_EQ("Input Make", script_.textPrompts[1].caption);
    EXPECT_EQ("Please type in the make:", script_.textPrompts[1].text);
}

TEST_F(VehicleSettingsDialogTest, OtherAppendsATypedValueThatIsNotListed) {
    Open();
    RunModal([&] {
        Change(VehicleSettingsDialog::ID_YEAR, "2004");
        Change(VehicleSettingsDialog::ID_MAKE, "Kestrel");
        // Supplied only now, since choosing the year and make above must not open a prompt; the
        // count of prompts below confirms that just one came up.
        script_.textAnswers = {"Coupe S"};
        Change(VehicleSettingsDialog::ID_MODEL, "Other...");
        wxComboBox* model = Box(VehicleSettingsDialog::ID_MODEL);
        // Shown at once; the refill that follows keeps it shown though it is not listed.
        EXPECT_EQ("Coupe S", model->GetValue().utf8_string());
        EXPECT_EQ((Texts{"Sable", "Other..."}), SettingsItems(model));
    });
    ASSERT_EQ(1u, script_.textPrompts.size());
    EXPECT_EQ("Input Model", script_.textPrompts[0].caption);
}

TEST_F(VehicleSettingsDialogTest, CancellingOtherRestoresTheTextAndPostsNothing) {
    Open();
    RunModal([&] {
        // Gives the box a text that cancelling has to bring back.
        Change(VehicleSettingsDialog::ID_YEAR, "2006");
        worker_.commands.clear();
        Change(VehicleSettingsDialog::ID_YEAR, "Other...");  // no answer: Cancel
        EXPECT_EQ("2006", Box(VehicleSettingsDialog::ID_YEAR)->GetValue().utf8_string());
        // Putting the old text back must not count as a change, or it would send another pair of
        // requests.
        EXPECT_TRUE(worker_.commands.empty());
    });
    EXPECT_EQ(1u, script_.textPrompts.size());
}

TEST_F(VehicleSettingsDialogTest, EveryChangeRequestsAndARefillKeepsTheOtherTexts) {
    Open();
    RunModal([&] {
        worker_.commands.clear();
        // Unfinished input is sent as it stands: three changes give three pairs, with nothing held
        // back until the year is complete.
        Change(VehicleSettingsDialog::ID_YEAR, "2");
        Change(VehicleSettingsDialog::ID_YEAR, "20");
        Change(VehicleSettingsDialog::ID_YEAR, "2004");
        EXPECT_EQ((Texts{"lists|2|||", "key|2|||", "lists|20|||", "key|20|||", "lists|2004|||",
                         "key|2004|||"}),
                  worker_.commands);
        Change(VehicleSettingsDialog::ID_MAKE, "Kestrel");
        Change(VehicleSettingsDialog::ID_MODEL, "Sable");
        Change(VehicleSettingsDialog::ID_TYPE, "LX");
        EXPECT_EQ("K_SABLE_LX_04", dialog_->GetValues().obdiiKey);
        // A year without these: make, model and type keep their texts.
        Change(VehicleSettingsDialog::ID_YEAR, "2006");
        EXPECT_EQ("Kestrel", Box(VehicleSettingsDialog::ID_MAKE)->GetValue().utf8_string());
        EXPECT_EQ("Sable", Box(VehicleSettingsDialog::ID_MODEL)->GetValue().utf8_string());
        EXPECT_EQ("LX", Box(VehicleSettingsDialog::ID_TYPE)->GetValue().utf8_string());
        EXPECT_EQ((Texts{"Kestrel", "Other..."}),
                  SettingsItems(Box(VehicleSettingsDialog::ID_MAKE)));
        // For 2006 and Kestrel the models shrink to Egret. The box still shows Sable, which the
        // worker does not know for that year, and so the types below have no entry from the table.
        EXPECT_EQ((Texts{"Egret", "Other..."}),
                  SettingsItems(Box(VehicleSettingsDialog::ID_MODEL)));
        EXPECT_EQ((Texts{"Other..."}), SettingsItems(Box(VehicleSettingsDialog::ID_TYPE)));
        // The kept texts no longer name a vehicle in the table, so the key K_SABLE_LX_04 from
        // before the change must be gone.
        EXPECT_EQ("", dialog_->GetValues().obdiiKey);
    });
}

TEST_F(VehicleSettingsDialogTest, OkWantsEveryDetailAndTheOwnerThenStoresAHandTypedVehicle) {
    Open();
    const int result = RunModal([&] {
        Change(VehicleSettingsDialog::ID_YEAR, "1931");
        Change(VehicleSettingsDialog::ID_MAKE, "Heron");
        Change(VehicleSettingsDialog::ID_MODEL, "Roadster");
        ClickButton(dialog_, wxID_OK);  // no type
        // Still modal means that OK was refused; the message box was answered by the script in
        // between.
        EXPECT_TRUE(dialog_->IsModal());
        Change(VehicleSettingsDialog::ID_TYPE, "Open");
        // Must be emptied by hand, because a new vehicle opens with the last owner already filled
        // in.
        dialog_->GetOwnerNameField()->ChangeValue("");
        ClickButton(dialog_, wxID_OK);  // no owner
        EXPECT_TRUE(dialog_->IsModal());
        // Letters outside ASCII show that the name survives the way through the field and the
        // settings; FromUTF8() makes the conversion independent of the locale.
        dialog_->GetOwnerNameField()->ChangeValue(wxString::FromUTF8("Jürgen Groß"));
        ClickButton(dialog_, wxID_OK);
    });
    EXPECT_EQ(wxID_OK, result);
    ASSERT_EQ(2u, script_.messages.size());
    EXPECT_EQ("You have not selected a vehicle!", script_.messages[0].caption);
    EXPECT_EQ(
        "Please fill in all the vehicle details. If your vehicle year, make, model, or type is "
        "not listed, please enter it manually.",
        script_.messages[0].text);
    EXPECT_TRUE(script_.messages[0].style & wxICON_ERROR);
    EXPECT_EQ("Error", script_.messages[1].caption);
    EXPECT_EQ("Please fill in the owner name.", script_.messages[1].text);
    const VehicleSettingsValues& out = dialog_->GetValues();
    EXPECT_EQ("1931 Heron Roadster Open",
              out.year + " " + out.make + " " + out.model + " " + out.type);
    // A vehicle the worker does not know is accepted with an empty key, and a missing VIN does not
    // hold OK up either.
    EXPECT_EQ("", out.obdiiKey);
    EXPECT_EQ("", out.vin);
    EXPECT_EQ("Jürgen Groß", out.ownerName.utf8_string());
    EXPECT_EQ("Jürgen Groß", settings_.GetLastUsedOwnerName().utf8_string());
}

TEST_F(VehicleSettingsDialogTest, TheLinkExplainsWhatToDo) {
    Open();
    RunModal([&] {
        wxWindow* link = dialog_->FindWindow(VehicleSettingsDialog::ID_CANT_FIND_LINK);
        // An assertion inside the lambda returns from the lambda alone; the checks after
        // RunModal() are still carried out.
        ASSERT_NE(nullptr, link);
        wxHyperlinkEvent click(link, VehicleSettingsDialog::ID_CANT_FIND_LINK, wxEmptyString);
        // The event is handed straight to the link's handler, so the message box has been answered
        // when this call returns.
        link->GetEventHandler()->ProcessEvent(click);
    });
    ASSERT_EQ(1u, script_.messages.size());
    EXPECT_EQ("Can't find your vehicle?", script_.messages[0].caption);
    EXPECT_EQ(
        "If you don't see your vehicle listed, then please contact us!\n\nPlease note that we "
        "don't support all vehicle manufacturers at this time.\nOnly contact us if we support "
        "your vehicle manufacturer, but you can't find the vehicle.\n\nIf we don't support your "
        "vehicle manufacturer at this time, you can still\nuse the generic diagnostics on the "
        "vehicle. Just manually fill in the vehicle details.\n",
        script_.messages[0].text);
    EXPECT_TRUE(script_.messages[0].style & wxICON_INFORMATION);
}

TEST_F(VehicleSettingsDialogTest, RepliesAfterTheDialogEndedAreDropped) {
    Open();
    // A reply queued while the dialog runs, not yet handled when it ends, is not handled.
    RunModal([&] {
        // Queued but not yet handled when the next line ends the dialog. If it were still
        // delivered, the key would change from the generic one received at opening.
        PostObdiiReply(dialog_, VehicleKeyEvent("QUEUED_BEFORE_THE_END"));
        ClickButton(dialog_, wxID_CANCEL);
    });
    // The dialog stops being a reply target when its modal run ends, although the object still
    // exists. Posting to it is then refused, which the return value shows.
    EXPECT_FALSE(IsObdiiReplyTarget(dialog_));
    EXPECT_FALSE(PostObdiiReply(dialog_, VehicleKeyEvent("LATE")));
    LetToolkitRun();
    EXPECT_EQ("OBDII_GENERIC", dialog_->GetValues().obdiiKey);
    // Keeps just the address, turned into the base pointer while the object is alive. After the
    // deletion it serves only to look up the target.
    wxEvtHandler* gone = dialog_;
    dialog_->Destroy();
    dialog_ = nullptr;
    LetToolkitRun();
    EXPECT_FALSE(PostObdiiReply(gone, VehicleKeyEvent("AFTER_DESTROY")));
}

// ---- Over the real worker and the program's definition databases ----

std::atomic<long> g_settingsWorkerThread{0};

// The program's engine; notes the worker thread, on which it is deleted.
class SettingsNotingFacade : public ObdiiFacadeWorkerEngine {
public:
    // Takes the kernel's thread id, since that is the name under which the thread appears in
    // /proc/self/task, where TearDown looks for it.
    ~SettingsNotingFacade() override { g_settingsWorkerThread.store(syscall(SYS_gettid)); }
};

ObdiiWorkerEngine* MakeSettingsNotingFacade() { return new SettingsNotingFacade; }

bool SettingsWaitUntil(const std::function<bool()>& condition) {
    return testwait::WaitUntil(condition);
}

// Keeps the replies it receives.
class ReplyRecorder : public wxEvtHandler {
public:
    // Replies are delivered only to registered targets, so the recorder signs itself on here and
    // signs off in its destructor, before its memory goes away.
    ReplyRecorder() { RegisterObdiiReplyTarget(this); }
    ~ReplyRecorder() override { WithdrawObdiiReplyTarget(this); }
    std::vector<std::string> keys;

protected:
    // Called before the other handlers; returning true ends the processing, so no event goes any
    // further. Key replies are kept, other events are swallowed.
    bool TryBefore(wxEvent& event) override {
        if (event.GetEventType() == EVT_VEHICLE_KEY) {
            keys.push_back(static_cast<VehicleKeyEvent&>(event).GetVehicleKey().utf8_string());
        }
        return true;
    }
};

// Adds a running worker to the dialog fixture. Its tests build the dialog without a command sink,
// so requests and replies cross a thread, and results have to be waited for instead of read after
// a single run of the toolkit.
class RealWorkerSettingsDialogTest : public VehicleSettingsDialogTest {
protected:
    void StartWorker(const std::string& folder) {
        // Engine factory and database folder have to be in place before the library starts the
        // thread that uses them.
        SetObdiiWorkerEngineFactory(&MakeSettingsNotingFacade);
        SetObdiiDatabaseFolder(folder.c_str());
        InitObdiiLibrary();
        // Noted before the assertion, so TearDown knows whether there is a worker to stop even if
        // the test ends here.
        started_ = IsObdiiThreadRunning();
        ASSERT_TRUE(started_);
    }
    // The program's definition databases copied, with one vehicle added to the first.
    std::string DefinitionsWithVehicle() {
        // Works on copies, so the added vehicle does not end up in the program's own files.
        for (const char* name : {"pobdii.000", "pobdii.001", "pobdii.002", "pobdii.003"}) {
            std::filesystem::copy_file(std::string(ORV_DATA_DIR) + "/" + name, folder_.Path(name));
        }
        PSqlDatabase db;
        db.Open(folder_.Path("pobdii.000").c_str(), 0x02, PSqlDatabase::kEncryptionAny,
                GetDefinitionDatabasePassPhrase());
        db.ExecuteUpdate(
            "INSERT INTO _VEHICLE_MASTER_LIST_ (OBDII_KEY, YEAR, MAKE, MODEL, TYPE, "
            "DIAGNOSTIC_SYSTEMS) VALUES ('KESTREL_SABLE_04', '2004', 'Kestrel', 'Sable', 'LX', "
            "'OBDII_GENERIC');");
        // Closed before the folder is handed to the worker, which opens the same file.
        db.Close();
        return folder_.Path("");
    }
    void TearDown() override {
        if (started_) {
            // The worker is stopped before the base TearDown removes the dialog and the settings,
            // so no command is still being worked on at that point.
            PostObdiiCommand(QuitCommandEvent());
            EXPECT_TRUE(SettingsWaitUntil([] { return !IsObdiiThreadRunning(); }));
            // The flag above can turn false while the thread is still finishing, so the kernel's
            // entry for it is awaited too. exchange(0) fetches the id and clears it for the next
            // test; with an id of 0 there is no thread to look for.
            const long tid = g_settingsWorkerThread.exchange(0);
            const std::string task = "/proc/self/task/" + std::to_string(tid);
            EXPECT_TRUE(
                SettingsWaitUntil([&] { return tid == 0 || access(task.c_str(), F_OK) != 0; }));
            // Put back only once the thread is gone, so that it cannot meet a changed factory or
            // folder on its way out.
            SetObdiiWorkerEngineFactory(nullptr);
            SetObdiiDatabaseFolder("");
        }
        VehicleSettingsDialogTest::TearDown();
    }
    static constexpr int kBoxIds[] = {VehicleSettingsDialog::ID_YEAR,
                                      VehicleSettingsDialog::ID_MAKE,
                                      VehicleSettingsDialog::ID_MODEL,
                                      VehicleSettingsDialog::ID_TYPE};
    // Lives as long as the fixture, so the copied databases are still there when TearDown stops
    // the worker.
    storagetest::TempFolder folder_;
    bool started_ = false;

    // Lets the toolkit run until the condition holds (a guard against hanging).
    bool RunUntil(const std::function<bool()>& condition) {
        // Keeps handling events while it waits. This is needed because the worker's replies are
        // events to the dialog, which a plain sleep would leave in the queue.
        return guitest::WaitFor(condition, "the condition of the test");
    }
};

TEST_F(RealWorkerSettingsDialogTest, TheProgramsDatabasesFillEveryListWithOtherAlone) {
    StartWorker(ORV_DATA_DIR);
    dialog_ = new VehicleSettingsDialog(nullptr, VehicleSettingsDialog::ID_DIALOG,
                                        "Vehicle Settings");  // the worker's queue
    RunModal([&] {
        // Their only vehicle is the generic row, which has no texts and is in no list.
        EXPECT_TRUE(RunUntil([&] { return Box(VehicleSettingsDialog::ID_TYPE)->GetCount() > 0; }));
        for (int id : kBoxIds) EXPECT_EQ((Texts{"Other..."}), SettingsItems(Box(id))) << id;
        ClickButton(dialog_, wxID_CANCEL);
    });
}

TEST_F(RealWorkerSettingsDialogTest, ListsAndTheKeyOfADefinitionVehicleArriveAndLateRepliesDrop) {
    StartWorker(DefinitionsWithVehicle());
    dialog_ = new VehicleSettingsDialog(nullptr, VehicleSettingsDialog::ID_DIALOG,
                                        "Vehicle Settings");  // the worker's queue
    RunModal([&] {
        // More than one entry means that the added year has arrived next to "Other...".
        EXPECT_TRUE(RunUntil([&] { return Box(VehicleSettingsDialog::ID_YEAR)->GetCount() > 1; }));
        EXPECT_EQ((Texts{"2004", "Other..."}), SettingsItems(Box(VehicleSettingsDialog::ID_YEAR)));
        Change(VehicleSettingsDialog::ID_YEAR, "2004");
        Change(VehicleSettingsDialog::ID_MAKE, "Kestrel");
        Change(VehicleSettingsDialog::ID_MODEL, "Sable");
        Change(VehicleSettingsDialog::ID_TYPE, "LX");
        // Change() may return before the real worker has answered, so the key of the complete
        // combination is awaited. The lists are requested ahead of the key each time, so the boxes
        // are read only after it.
        EXPECT_TRUE(RunUntil([&] { return dialog_->GetValues().obdiiKey == "KESTREL_SABLE_04"; }));
        for (int id : kBoxIds) {
            const Texts items = SettingsItems(Box(id));
            // Asserted first because back() on an empty vector would be undefined.
            ASSERT_EQ(2u, items.size()) << id;
            EXPECT_EQ("Other...", items.back()) << id;
        }
        SaveScreenshot(dialog_, "vehicle_settings_dialog.png");
        ClickButton(dialog_, wxID_CANCEL);
    });
    EXPECT_EQ("KESTREL_SABLE_04", dialog_->GetValues().obdiiKey);

    // The dialog has ended: the worker's answer to a key request naming it goes nowhere, while
    // the same request for a live window arrives.
    ReplyRecorder live;
    // The request for the closed dialog is posted first. When the answer to the second one
    // arrives, the worker has already had the first to deal with, so waiting for the live window
    // covers both.
    PostObdiiCommand(GetVehicleKeyCommandEvent(dialog_, "1931", "Heron", "Roadster", "Open"));
    PostObdiiCommand(GetVehicleKeyCommandEvent(&live, "2004", "Kestrel", "Sable", "LX"));
    EXPECT_TRUE(RunUntil([&] { return !live.keys.empty(); }));
    EXPECT_EQ((std::vector<std::string>{"KESTREL_SABLE_04"}), live.keys);
    // Gives an answer wrongly queued for the dialog the chance to be handled before the key is
    // compared; 1931 Heron Roadster Open is in no list and would have changed it.
    LetToolkitRun();
    EXPECT_EQ("KESTREL_SABLE_04", dialog_->GetValues().obdiiKey);
    // And once it is gone.
    wxEvtHandler* gone = dialog_;
    dialog_->Destroy();
    dialog_ = nullptr;
    LetToolkitRun();
    PostObdiiCommand(GetVehicleKeyCommandEvent(gone, "", "", "", ""));
    PostObdiiCommand(GetVehicleKeyCommandEvent(&live, "", "", "", ""));
    // Waits for the number of replies and not for a text, because the second answer is an empty
    // key.
    EXPECT_TRUE(RunUntil([&] { return live.keys.size() == 2; }));
    EXPECT_EQ("", live.keys.back());
}

}  // namespace

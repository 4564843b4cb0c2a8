// The dyno tab in a stand-in main frame, with the worker's session state set by hand and the
// commands it posts taken off the queue: its fields and conversions, the checks before a pull,
// a pull and an estimate as states of the tab that end on their values, their Cancel and the
// tab's destruction during them, pull files, the image export and the printed sheet.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "graphics/chart/chart.h"
#include "performance/core/dyno_pull_file.h"
#include "performance/dyno/dyno_frame.h"
#include "performance/dyno/dyno_graph_panel.h"
#include "session/core/pid_configuration.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"

namespace {

using apptest::Utf8;

// Every message box is noted as "caption: message" and answered OK; other dialogs are noted by
// title and cancelled.
class DynoModalAnswers : public wxModalDialogHook {
public:
    // The hook is active exactly as long as this object lives; as a fixture member it covers
    // SetUp, the test body and TearDown.
    DynoModalAnswers() { Register(); }
    ~DynoModalAnswers() override { Unregister(); }
    // Swapping empties the list, so each call returns only the dialogs entered since the previous
    // call. Tests use this both to check messages and to discard expected ones.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(shown_);
        return taken;
    }

protected:
    // Any result other than wxID_NONE makes ShowModal return that value without showing the
    // dialog, so no test blocks waiting for a user.
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        // The cast gives null for dialogs that are not message boxes, such as a file dialog;
        // cancelling those makes the calling code take its "nothing chosen" path.
        if (box == nullptr) {
            shown_.push_back(Utf8(dialog->GetTitle()));
            return wxID_CANCEL;
        }
        shown_.push_back(Utf8(box->GetCaption()) + ": " + Utf8(box->GetMessage()));
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<std::string> shown_;
};

// The queued commands as "start:<type>:<mode>:<ids joined by |>", "stop", or "other".
std::vector<std::string> DynoTakeCommands() {
    std::vector<std::string> names;
    // Taking the commands also empties the queue, so an expectation sees just what was posted
    // since the last call. A second call right after the first returns an empty list.
    for (const auto& command : apptest::TakeQueuedCommands()) {
        if (command->GetEventType() == EVT_CMD_START_LOGGING) {
            // The cast is valid only because the event type was compared first.
            const auto& start = static_cast<const StartLoggingCommandEvent&>(*command);
            std::string text = "start:" + std::to_string(start.GetSessionType()) + ":" +
                               std::to_string(start.GetScanMode()) + ":";
            for (uint32_t i = 0; i < start.GetUniqueIds().Count(); ++i) {
                // The separator goes before each id except the first, so two ids read
                // "SAE.RPM|SAE.VSS" in the order they were requested.
                text += (i > 0 ? "|" : "") + std::string(start.GetUniqueIds().Item(i)->c_str());
            }
            names.push_back(text);
        } else if (command->GetEventType() == EVT_CMD_STOP_LOGGING) {
            names.push_back("stop");
        } else {
            names.push_back("other");
        }
    }
    return names;
}

// Both unit values are passed in unchanged and nothing here checks that they agree. A stamp of 0
// stands for a value without a time, which the tab ignores.
ObdiiPidValue DynoTabValue(const char* id, double english, double metric, uint32_t stamp) {
    ObdiiPidValue value;
    value.UniqueId = id;
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    value.EnglishValue = english;
    value.MetricValue = metric;
    value.TimeStamp = stamp;
    return value;
}

ObdiiPidValue DynoTabMph(double mph, uint32_t stamp) {
    // The metric value is derived from the speed, so the pair is consistent: 60 mph carries
    // 96.56064 km/h.
    return DynoTabValue("SAE.VSS", mph, mph * 1.609344, stamp);
}

ObdiiPidInfo DynoTabInfo(const char* id, bool supported) {
    ObdiiPidInfo info;
    // The size limit keeps the id inside the fixed array and always zero-terminated; a longer id
    // would be cut.
    std::snprintf(info.UniqueId, sizeof info.UniqueId, "%s", id);
    info.Supported = supported ? 1 : 0;
    return info;
}

std::string DynoTabRead(const std::string& path) {
    // Binary mode keeps the bytes unchanged for comparison. A file that cannot be opened yields an
    // empty string rather than a failure.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DynoFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        // Commands left over from an earlier test would otherwise appear in this test's first
        // expectation.
        apptest::TakeQueuedCommands();
        apptest::SetSessionState(true, kLogSessionNone, 0);
        SetSupported(true, true);
        // The global configuration now points at a fixture member, so TearDown has to reset it
        // before the fixture is destroyed.
        SetPidConfiguration(&pids_);
        // mkdtemp writes the generated name over the X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/orv-dyno-tab.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
        parent_ = new wxAuiMDIParentFrame(nullptr, wxID_ANY, "Dyno Host", wxDefaultPosition,
                                          wxSize(900, 650));
        tab_ = new DynoFrame(parent_, 20500, "Dyno", wxDefaultPosition, wxSize(500, 600));
        parent_->Show();
        PumpWindowEvents();
    }
    void TearDown() override {
        // The tab goes before its parent, which would otherwise destroy it as a child and leave
        // this pointer dangling. It may be null here, after a test that deleted the tab itself or
        // a SetUp that stopped early.
        delete tab_;
        if (parent_ != nullptr) {
            // Destroying a top-level window only schedules its deletion; pumping events lets that
            // happen within this test.
            parent_->Destroy();
            PumpWindowEvents(true);
        }
        SetPidConfiguration(nullptr);
        apptest::SetSessionState(false, kLogSessionNone, 0);
        // Deleting a tab in the middle of a pull posts a stop, so the queue is emptied after the
        // deletion and not only before the next test.
        apptest::TakeQueuedCommands();
        // The name is empty when SetUp stopped before creating the folder; then there is nothing
        // to remove.
        if (!folder_.empty()) {
            const std::string command = "rm -rf '" + folder_ + "'";
            EXPECT_EQ(0, std::system(command.c_str()));
        }
    }

    // Both entries are rewritten on each call, so a test can switch one parameter off without
    // carrying over an earlier setting of the other.
    void SetSupported(bool speed, bool rpm) {
        auto* table = new ObdiiPidInfo[2];
        table[0] = DynoTabInfo("SAE.VSS", speed);
        table[1] = DynoTabInfo("SAE.RPM", rpm);
        pids_.SetPidInfoTable(2, table);
    }
    // Typing into a field, with its text event.
    void Type(int id, const char* text) { tab_->GetField(id)->SetValue(text); }
    std::string Field(int id) { return Utf8(tab_->GetField(id)->GetValue()); }
    // ProcessEvent runs the handler synchronously, so its messages, commands and mode change can
    // be checked as soon as this returns.
    void Click(int id) {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(tab_);
        tab_->GetEventHandler()->ProcessEvent(click);
    }
    // Setting the selection from code sends no event in wxWidgets, so the change event is built by
    // hand, with the new index as its integer.
    void SelectUnits(int selection) {
        tab_->GetUnitSystemBox()->SetSelection(selection);
        wxCommandEvent changed(wxEVT_RADIOBOX, DynoFrame::kUnitSystemId);
        changed.SetInt(selection);
        changed.SetEventObject(tab_->GetUnitSystemBox());
        tab_->GetEventHandler()->ProcessEvent(changed);
    }
    // The example vehicle: 255/40/17, 3.73, 3000 lb.
    void FillSpecs() {
        Type(DynoFrame::kTireWidthId, "255");
        Type(DynoFrame::kTireRatioId, "40");
        Type(DynoFrame::kRimDiameterId, "17");
        Type(DynoFrame::kFinalDriveId, "3.73");
        Type(DynoFrame::kVehicleMassId, "3000");
    }
    // A pull started with Begin and the worker's dyno session running.
    void BeginPull() {
        // The assertions below are fatal but only leave this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well. The message shown by Begin stays in
        // answers_ until the test takes it.
        FillSpecs();
        Click(DynoFrame::kBeginPullId);
        ASSERT_EQ(DynoFrame::kModePull, tab_->GetMode());
        // This check also removes the start command, so later expectations see only what follows
        // it.
        ASSERT_EQ(std::vector<std::string>{"start:4:1:SAE.VSS"}, DynoTakeCommands());
        apptest::SetSessionState(true, kLogSessionDynoPull, 0);
    }
    // The value is handed straight to the tab without passing through an event, so its effect is
    // complete on return.
    void Feed(const ObdiiPidValue& value) { tab_->OnPidValue(&value); }
    // Rising speeds: 1 mph every 100 ms from 10 mph on.
    uint32_t FeedRising(int count, uint32_t stamp = 1000) {
        // The returned stamp is one step past the last value: 51 values from 1000 end with 60 mph
        // at 6000 and return 6100. The speeds only rise, so feeding them never ends a pull by
        // itself.
        for (int i = 0; i < count; ++i, stamp += 100) Feed(DynoTabMph(10.0 + i, stamp));
        return stamp;
    }
    std::string Path(const char* name) const { return folder_ + "/" + name; }
    // Images go to the build directory and not to the temporary folder, so they remain after
    // TearDown for viewing.
    std::string Screenshot(const char* name) const {
        return std::string(ORV_TEST_BINARY_DIR) + "/" + name;
    }

    PidConfiguration pids_;
    DynoModalAnswers answers_;
    wxAuiMDIParentFrame* parent_ = nullptr;
    DynoFrame* tab_ = nullptr;
    std::string folder_;
};

TEST_F(DynoFrameTest, FieldsComputeTheTireAndConvertTheMass) {
    Type(DynoFrame::kTireWidthId, "255");
    Type(DynoFrame::kTireRatioId, "40");
    Type(DynoFrame::kRimDiameterId, "17");
    // The two sidewalls are 2 x 255 x 0.40 = 204 mm, or 8.031 inches, and the 17 inch rim makes
    // 25.031.
    EXPECT_EQ("25.031", Field(DynoFrame::kTireDiameterId));
    EXPECT_EQ("255/40/17", Utf8(tab_->GetTireSizeText()));
    EXPECT_DOUBLE_EQ(25.031, tab_->GetTireDiameter());
    // Without a width the sidewalls add nothing and the rim alone remains, so a zero width still
    // gives a usable diameter.
    Type(DynoFrame::kTireWidthId, "0");
    EXPECT_EQ("17.000", Field(DynoFrame::kTireDiameterId));

    Type(DynoFrame::kVehicleMassId, "3000");
    EXPECT_EQ("Weight (lbs.)", Utf8(tab_->GetMassLabel()->GetLabel()));
    SelectUnits(1);
    // 3000 lb are 1360.78 kg, which the field shows rounded to 1361.
    EXPECT_EQ("1361", Field(DynoFrame::kVehicleMassId));
    EXPECT_EQ("Weight (kg.)", Utf8(tab_->GetMassLabel()->GetLabel()));
    // Converting the displayed 1361 kg back would give about 3000.49 lb. The exact 3000 shows that
    // the mass is not derived from the rounded text, so switching units repeatedly does not make
    // it drift.
    EXPECT_DOUBLE_EQ(3000.0, tab_->GetVehicleMassPounds());
    SelectUnits(0);
    EXPECT_EQ("3000", Field(DynoFrame::kVehicleMassId));
    EXPECT_EQ("Weight (lbs.)", Utf8(tab_->GetMassLabel()->GetLabel()));
    EXPECT_DOUBLE_EQ(1.0, tab_->GetSmoothFactor());
    EXPECT_TRUE(answers_.Take().empty());
}

// Each row breaks one precondition and leaves the others satisfied, so the single expected message
// identifies the check that stopped Begin.
TEST_F(DynoFrameTest, EachFailedCheckStopsBeginAndPostsNothing) {
    const struct {
        const char* width;
        const char* ratio;
        const char* mass;
        bool connected;
        uint32_t session;
        bool speed;
        const char* message;
    } cases[] = {
        {"0", "3.73", "3000", true, 0, true, "You must fill in the tire specs!"},
        {"255", "0", "3000", true, 0, true, "You must fill in the final drive ratio!"},
        {"255", "3.73", "", true, 0, true, "You must fill in the vehicle mass (weight)!"},
        {"255", "3.73", "3000", false, 0, true, "You must be connected to the vehicle to do this!"},
        {"255", "3.73", "3000", true, 1, true, "You must stop all data logging before doing this!"},
        {"255", "3.73", "3000", true, 0, false,
         "The vehicle speed parameter is not supported!\nPlease validate the parameters."},
    };
    for (const auto& c : cases) {
        // The fields are refilled for each row, so the broken value of one row does not reach the
        // next.
        FillSpecs();
        // The tire row needs a zero rim too: with a rim of 17, a zero width alone would still give
        // a diameter of 17.
        Type(DynoFrame::kRimDiameterId, c.width[0] == '0' ? "0" : "17");
        Type(DynoFrame::kTireWidthId, c.width);
        Type(DynoFrame::kFinalDriveId, c.ratio);
        Type(DynoFrame::kVehicleMassId, c.mass);
        apptest::SetSessionState(c.connected, c.session, 0);
        // RPM stays supported in all rows because a pull requests only the speed.
        SetSupported(c.speed, true);
        Click(DynoFrame::kBeginPullId);
        // Comparing the whole list also proves that no second message and no other dialog followed
        // the first failure.
        EXPECT_EQ(std::vector<std::string>{std::string("Error: ") + c.message}, answers_.Take());
        EXPECT_TRUE(DynoTakeCommands().empty()) << c.message;
        EXPECT_EQ(DynoFrame::kModeIdle, tab_->GetMode()) << c.message;
    }
}

TEST_F(DynoFrameTest, APullRunsOnItsValuesAfterBeginHasReturned) {
    Feed(DynoTabMph(30, 500));  // idle: nothing recorded
    ASSERT_NO_FATAL_FAILURE(BeginPull());
    // Begin has returned: the pull is a state of the tab.
    EXPECT_EQ(
        std::vector<std::string>{
            "Information: Please make sure your vehicle is stopped, and put it into the "
            "gear that you will dyno in.\nWhen you're ready, click OK and accelerate as "
            "fast as possible.\nThis software will then calculate your dyno results up "
            "until you start to slow down."},
        answers_.Take());

    // Not recorded: no stamp, another parameter, a standing vehicle, another session type.
    Feed(DynoTabMph(12, 0));
    // These values arrive while the pull is active and the session is right, so it is the tab's
    // own filter that drops them.
    Feed(DynoTabValue("SAE.RPM", 2000, 2000, 900));
    Feed(DynoTabMph(0, 950));
    // A value arriving under another session type is skipped without ending the pull, which
    // continues once the dyno session is back.
    apptest::SetSessionState(true, kLogSessionRecording, 0);
    Feed(DynoTabMph(13, 960));
    apptest::SetSessionState(true, kLogSessionDynoPull, 0);
    EXPECT_EQ(0u, tab_->GetPullSamples().Count());

    uint32_t stamp = FeedRising(51);  // 10 to 60 mph
    // FeedRising returned 6100, so this value is stamped 6200; the tab gets it as a recorded
    // sample that does not yet end the pull.
    Feed(DynoTabMph(55, stamp += 100));
    EXPECT_EQ(DynoFrame::kModePull, tab_->GetMode()) << "55 is 5 below the peak of 60";
    EXPECT_TRUE(DynoTakeCommands().empty());
    EXPECT_EQ(0u, tab_->GetCalculator().GetPoints().Count());
    // The pull ends only when the speed is more than 5 mph below the peak: 60 - 55 = 5 is not
    // enough, 60 - 54.9 = 5.1 is.
    Feed(DynoTabMph(54.9, stamp += 100));
    EXPECT_EQ(DynoFrame::kModeIdle, tab_->GetMode());
    EXPECT_EQ(std::vector<std::string>{"stop"}, DynoTakeCommands());
    // 51 rising values plus the 55 and the 54.9: the value that ends the pull is recorded too.
    EXPECT_EQ(53u, tab_->GetPullSamples().Count());
    EXPECT_GT(tab_->GetCalculator().GetPoints().Count(), 40u);
    // Engine speed is mph x 336 x ratio / tire diameter, here about 3004 rpm at 60 mph. The
    // tolerance leaves room for the calculator's processing of the samples.
    EXPECT_NEAR(60.0 * 336 * 3.73 / 25.031, tab_->GetCalculator().GetMaxRpm(), 150);

    // The pull is over: later values change nothing, and the timer posts no second stop.
    Feed(DynoTabMph(30, stamp += 100));
    EXPECT_EQ(53u, tab_->GetPullSamples().Count());
    // Draining the events gives a timer that was still running the chance to fire before the queue
    // is checked.
    guitest::DrainEvents();
    EXPECT_TRUE(DynoTakeCommands().empty());
}

TEST_F(DynoFrameTest, WhileAPullRunsBeginCalculateAndLoadAreRefused) {
    const std::string path = Path("earlier.dyn");
    PidValueArray earlier;
    earlier.Add(DynoTabMph(40, 100), 1);
    earlier.Add(DynoTabMph(45, 200), 1);
    earlier.Add(DynoTabMph(50, 300), 1);
    // The file is written successfully first, so the refusal to load it later can only come from
    // the running pull.
    ASSERT_TRUE(SaveDynoPullFile(path, earlier, DynoPullSpecs()));

    ASSERT_NO_FATAL_FAILURE(BeginPull());
    // The message shown by Begin is dropped so that the next lists hold only the refusals.
    answers_.Take();
    // Before the worker has started the session, too.
    apptest::SetSessionState(true, kLogSessionNone, 0);
    // These three values arrive with no session running and are not recorded; only the three fed
    // under the dyno session count, which gives the 3 samples expected at the end.
    FeedRising(3);
    apptest::SetSessionState(true, kLogSessionDynoPull, 0);
    FeedRising(3);
    const std::string stop = "Error: You must stop all data logging before doing this!";
    for (int button : {DynoFrame::kBeginPullId, DynoFrame::kCalculateFinalDriveId}) {
        // The worker is shown as idle on purpose: the refusal then has to come from the tab's own
        // mode and not from the session state.
        apptest::SetSessionState(true, kLogSessionNone, 0);
        Click(button);
        EXPECT_EQ(std::vector<std::string>{stop}, answers_.Take()) << button;
        EXPECT_TRUE(DynoTakeCommands().empty()) << button;
        EXPECT_EQ(DynoFrame::kModePull, tab_->GetMode());
    }
    Click(DynoFrame::kLoadPullId);
    // The list holds the error and no file dialog title, so the button is refused before a file is
    // asked for.
    EXPECT_EQ(std::vector<std::string>{stop}, answers_.Take());
    // The direct call is refused as well, so the guard does not depend on the button's handler.
    EXPECT_FALSE(tab_->LoadDynoPullFrom(path));
    EXPECT_EQ(3u, tab_->GetPullSamples().Count()) << "the pull's samples stay";
    EXPECT_EQ("3.73", Field(DynoFrame::kFinalDriveId));
}

TEST_F(DynoFrameTest, CancelEndsThePullWithWhatWasRecorded) {
    // The router has to exist before the pull begins in order to receive the status that it opens.
    apptest::StatusRouter router;
    ASSERT_NO_FATAL_FAILURE(BeginPull());
    ASSERT_EQ(1u, router.list.Count());
    EXPECT_EQ("Dyno Pull In Progress...", Utf8(router.list.Top().Text.c_str()));
    // Rising speeds cannot meet the slowdown condition, so only the Cancel can end this pull.
    FeedRising(30);
    ASSERT_TRUE(router.list.CancelDisplayed());
    // No value comes: the timer sees the Cancel.
    ASSERT_TRUE(guitest::WaitFor([&] { return tab_->GetMode() == DynoFrame::kModeIdle; },
                                 "the cancelled pull to end"));
    EXPECT_EQ(std::vector<std::string>{"stop"}, DynoTakeCommands());
    EXPECT_EQ(0u, router.list.Count()) << "the status is closed";
    EXPECT_EQ(30u, tab_->GetPullSamples().Count());
    // A cancelled pull is still calculated from its samples, just like one that ended by slowing
    // down.
    EXPECT_GT(tab_->GetCalculator().GetPoints().Count(), 20u);
}

TEST_F(DynoFrameTest, DestroyingTheTabCancelsAPullOrAnEstimate) {
    apptest::StatusRouter router;
    const struct {
        int button;
        const char* start;
    } cases[] = {
        {DynoFrame::kBeginPullId, "start:4:1:SAE.VSS"},
        {DynoFrame::kCalculateFinalDriveId, "start:4:1:SAE.RPM|SAE.VSS"},
    };
    for (const auto& c : cases) {
        // The first case uses the fixture's tab; the second needs a new one because the first
        // deleted it.
        if (tab_ == nullptr) {
            tab_ = new DynoFrame(parent_, 20500, "Dyno", wxDefaultPosition, wxSize(500, 600));
        }
        // The session stays at none for the whole case, so the stop is expected even though the
        // worker never reported the dyno session as running.
        apptest::SetSessionState(true, kLogSessionNone, 0);
        FillSpecs();
        Click(c.button);
        ASSERT_NE(DynoFrame::kModeIdle, tab_->GetMode()) << c.start;
        EXPECT_EQ(std::vector<std::string>{c.start}, DynoTakeCommands());
        EXPECT_EQ(1u, router.list.Count());
        // A direct delete, unlike a deferred destruction, has finished before the next line, so
        // its stop command and closed status can be checked at once.
        delete tab_;
        // TearDown deletes this pointer too, so it must not keep the old address.
        tab_ = nullptr;
        EXPECT_EQ(std::vector<std::string>{"stop"}, DynoTakeCommands()) << c.start;
        EXPECT_EQ(0u, router.list.Count()) << c.start;
        guitest::DrainEvents();
        EXPECT_TRUE(DynoTakeCommands().empty()) << "no timer is left to post again";
    }
}

TEST_F(DynoFrameTest, TheFinalDriveEstimateEndsOnASteadyCruise) {
    // Zero width with a 26 inch rim makes the diameter exactly 26, which keeps the expected ratio
    // easy to work out.
    Type(DynoFrame::kTireWidthId, "0");
    Type(DynoFrame::kRimDiameterId, "26");
    Type(DynoFrame::kFinalDriveId, "3.00");
    Click(DynoFrame::kCalculateFinalDriveId);
    ASSERT_EQ(DynoFrame::kModeFinalDrive, tab_->GetMode());
    // The estimate needs engine speed as well as vehicle speed, so it requests both, while a pull
    // requests the speed alone.
    EXPECT_EQ(std::vector<std::string>{"start:4:1:SAE.RPM|SAE.VSS"}, DynoTakeCommands());
    ASSERT_EQ(1u, answers_.Take().size());
    apptest::SetSessionState(true, kLogSessionDynoPull, 0);

    Feed(DynoTabValue("SAE.RPM", 2000, 2000, 100));
    Feed(DynoTabMph(34, 150));
    Feed(DynoTabValue("SAE.RPM", 2040, 2040, 200));
    // Going from 34 to 35 mph is not steady, so the estimate continues and the typed ratio
    // remains.
    Feed(DynoTabMph(35, 250));
    EXPECT_EQ(DynoFrame::kModeFinalDrive, tab_->GetMode()) << "the speed still changes";
    EXPECT_EQ("3.00", Field(DynoFrame::kFinalDriveId));
    Feed(DynoTabValue("SAE.RPM", 2000, 2000, 0));  // no stamp
    Feed(DynoTabMph(35, 350));
    Feed(DynoTabValue("SAE.RPM", 2000, 2000, 400));
    Feed(DynoTabValue("SAE.RPM", 2040, 2040, 450));
    EXPECT_EQ(DynoFrame::kModeIdle, tab_->GetMode());
    // The ratio is rpm x diameter / (mph x 336). With 2020 rpm, the mean of 2000 and 2040, it is
    // 2020 x 26 / (35 x 336) = 4.466, which replaces the typed 3.00.
    EXPECT_EQ("4.466", Field(DynoFrame::kFinalDriveId));
    EXPECT_EQ(std::vector<std::string>{"stop"}, DynoTakeCommands());
}

TEST_F(DynoFrameTest, PullFilesKeepTheMassInPoundsAndReloadThePull) {
    ASSERT_NO_FATAL_FAILURE(BeginPull());
    uint32_t stamp = FeedRising(41);
    // The 41 values peak at 50 mph, so 40 is 10 below and ends the pull. It is also the 42nd
    // sample, the count expected after reloading.
    Feed(DynoTabMph(40, stamp + 100));
    ASSERT_EQ(DynoFrame::kModeIdle, tab_->GetMode());
    DynoTakeCommands();
    answers_.Take();
    // Saving happens with kilograms displayed, so the file check below can tell the stored pounds
    // from the visible 1361.
    SelectUnits(1);
    ASSERT_EQ("1361", Field(DynoFrame::kVehicleMassId));
    const uint32_t points = tab_->GetCalculator().GetPoints().Count();
    const double torque = tab_->GetCalculator().GetMaxTorque();

    const std::string path = Path("metric.dyn");
    ASSERT_TRUE(tab_->SaveDynoPullTo(path));
    // Only the name is kept, without its folder.
    EXPECT_EQ("metric.dyn", Utf8(tab_->GetPullFileName()));
    std::string decoded;
    // The saved file is not plain XML, so it is decoded before its text is searched.
    ASSERT_TRUE(apptest::DecodeBlockStreamFile(path, decoded));
    EXPECT_NE(std::string::npos, decoded.find("<vehicle_mass_pounds>3000</vehicle_mass_pounds>"));
    EXPECT_NE(std::string::npos, decoded.find("<unit_system>1</unit_system>"));

    // Loaded over other fields: the pull and its vehicle data come back.
    SelectUnits(0);
    // The fields are overwritten first; otherwise the checks after loading would pass even if the
    // load restored nothing.
    Type(DynoFrame::kVehicleMassId, "1");
    Type(DynoFrame::kFinalDriveId, "9");
    Type(DynoFrame::kTireWidthId, "100");
    ASSERT_TRUE(tab_->LoadDynoPullFrom(path));
    EXPECT_TRUE(answers_.Take().empty());
    EXPECT_EQ(1, tab_->GetUnitSystemBox()->GetSelection());
    EXPECT_EQ("1361", Field(DynoFrame::kVehicleMassId));
    EXPECT_EQ("Weight (kg.)", Utf8(tab_->GetMassLabel()->GetLabel()));
    EXPECT_EQ("3.73", Field(DynoFrame::kFinalDriveId));
    // The diameter follows from the loaded tire size and replaces the one computed for width 100.
    EXPECT_EQ("25.031", Field(DynoFrame::kTireDiameterId));
    EXPECT_EQ(42u, tab_->GetPullSamples().Count());
    EXPECT_EQ(points, tab_->GetCalculator().GetPoints().Count());
    // The curve is calculated again from the reloaded samples, so the torque is compared with a
    // small tolerance for the passage through text.
    EXPECT_NEAR(torque, tab_->GetCalculator().GetMaxTorque(), 1e-6);
}

TEST_F(DynoFrameTest, FilesThatDoNotLoadChangeNothingAndMissingPartsReadEmpty) {
    ASSERT_NO_FATAL_FAILURE(BeginPull());
    Feed(DynoTabMph(40, 1100));
    Feed(DynoTabMph(50, 1200));
    Feed(DynoTabMph(60, 1300));
    // 50 is 10 below the peak of 60 and ends the pull as its fourth sample.
    Feed(DynoTabMph(50, 1400));
    ASSERT_EQ(DynoFrame::kModeIdle, tab_->GetMode());
    const uint32_t points = tab_->GetCalculator().GetPoints().Count();
    // The later checks that the curve stays mean something only if there is a curve to lose.
    ASSERT_GT(points, 0u);
    answers_.Take();

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded. The plain XML files further down load too, so a pull file need not
    // be encoded.
    std::ofstream(Path("other.dyn")) << "<?xml version=\"1.0\"?>\n<some_other_root/>\n";
    std::ofstream(Path("noise.dyn")) << "not xml at all <";
    const struct {
        std::string path;
        const char* message;
    } failures[] = {
        {Path("other.dyn"), "Error: Invalid dyno pull information file!"},
        {Path("noise.dyn"), "Error: Failed to load dyno pull information!"},
        {Path("missing.dyn"), "Error: Failed to load dyno pull information!"},
    };
    // Well-formed XML with a foreign root is reported as invalid, while unparsable or missing
    // files are reported as failed. In each case samples, fields and curve must stay as the pull
    // left them.
    for (const auto& failure : failures) {
        EXPECT_FALSE(tab_->LoadDynoPullFrom(failure.path));
        EXPECT_EQ(std::vector<std::string>{failure.message}, answers_.Take());
        EXPECT_EQ(4u, tab_->GetPullSamples().Count());
        EXPECT_EQ("3.73", Field(DynoFrame::kFinalDriveId));
        EXPECT_EQ(points, tab_->GetCalculator().GetPoints().Count());
    }

    // Samples only: English, empty fields, time 0; the three samples give a curve.
    std::ofstream(Path("samples.dyn"))
        << "<?xml version=\"1.0\"?>\n<orvanetessold_dyno_pull><dyno_data_samples>"
           "<i><unique_id>SAE.VSS</unique_id><english_value>20</english_value>"
           "<metric_value>32.18688</metric_value><time_stamp>100</time_stamp></i>"
           "<i><unique_id>SAE.VSS</unique_id><english_value>21</english_value>"
           "<metric_value>33.796224</metric_value><time_stamp>200</time_stamp></i>"
           "</dyno_data_samples></orvanetessold_dyno_pull>\n";
    // Metric is selected first so that the return to English is visible as an effect of the load.
    SelectUnits(1);
    ASSERT_TRUE(tab_->LoadDynoPullFrom(Path("samples.dyn")));
    EXPECT_EQ(0, tab_->GetUnitSystemBox()->GetSelection());
    EXPECT_EQ("Weight (lbs.)", Utf8(tab_->GetMassLabel()->GetLabel()));
    for (int id : {DynoFrame::kTireWidthId, DynoFrame::kTireRatioId, DynoFrame::kRimDiameterId,
                   DynoFrame::kFinalDriveId, DynoFrame::kVehicleMassId}) {
        EXPECT_EQ("", Field(id)) << id;
    }
    EXPECT_EQ("0.000", Field(DynoFrame::kTireDiameterId));
    // The time recorded by the pull is replaced by 0, not kept, when the file has none.
    EXPECT_EQ(0u, tab_->GetDynoTime());
    EXPECT_EQ(2u, tab_->GetPullSamples().Count());
    // Without a ratio, diameter or mass nothing is computed: the previous curve stays.
    EXPECT_EQ(points, tab_->GetCalculator().GetPoints().Count());

    // No samples at all: the samples are emptied, the curve stays.
    FillSpecs();
    std::ofstream(Path("nothing.dyn"))
        << "<?xml version=\"1.0\"?>\n<orvanetessold_dyno_pull><dyno_user_specs>"
           "<tire_width>255</tire_width><tire_ratio>40</tire_ratio><rim_diameter>17"
           "</rim_diameter><final_drive_ratio>3.73</final_drive_ratio><vehicle_mass_pounds>3000"
           "</vehicle_mass_pounds></dyno_user_specs></orvanetessold_dyno_pull>\n";
    // This file has all the vehicle data, so the missing samples are the only reason for not
    // calculating a new curve.
    ASSERT_TRUE(tab_->LoadDynoPullFrom(Path("nothing.dyn")));
    EXPECT_EQ(0u, tab_->GetPullSamples().Count());
    EXPECT_EQ(points, tab_->GetCalculator().GetPoints().Count());
    EXPECT_TRUE(answers_.Take().empty());
}

TEST_F(DynoFrameTest, AFailedSaveIsToldAndLeavesTheOldFile) {
    ASSERT_NO_FATAL_FAILURE(BeginPull());
    // The speeds run from 10 to 209 mph, so the final 100 ends the pull and the 201 samples need
    // far more than the 128 bytes allowed below.
    uint32_t stamp = FeedRising(200);
    Feed(DynoTabMph(100, stamp + 100));
    ASSERT_EQ(DynoFrame::kModeIdle, tab_->GetMode());
    answers_.Take();
    const std::string path = Path("kept.dyn");
    std::ofstream(path) << "the earlier pull";
    const std::string before = DynoTabRead(path);

    // A file-size limit far below the pull's file.
    struct sigaction ignore = {};
    // By default this signal ends the process when a write passes the limit. Ignored, the write
    // fails with an error that the save can report.
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous = {};
    sigaction(SIGXFSZ, &ignore, &previous);
    rlimit saved = {};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    // Only the soft limit is lowered, because an unprivileged process may raise it again up to the
    // unchanged hard limit.
    limited.rlim_cur = 128;
    setrlimit(RLIMIT_FSIZE, &limited);
    // The result is stored and checked only after the limit is lifted, since the test's own file
    // output would be subject to it too.
    const bool saved_ok = tab_->SaveDynoPullTo(path);
    setrlimit(RLIMIT_FSIZE, &saved);
    sigaction(SIGXFSZ, &previous, nullptr);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(std::vector<std::string>{"Error: Failed to save dyno pull information!"},
              answers_.Take());
    // The old content survives only if the save does not truncate the target before the new data
    // is complete.
    EXPECT_EQ(before, DynoTabRead(path));
    // The name changes only on a successful save.
    EXPECT_EQ("", Utf8(tab_->GetPullFileName()));
}

TEST_F(DynoFrameTest, TheEmptyGraphShowsDefaultRangesAndZeroMaxima) {
    wxBitmap bitmap(800, 600, 24);
    {
        // The inner scope ends the device context, which releases the bitmap before it is
        // converted to an image.
        wxMemoryDC dc(bitmap);
        tab_->DrawDynoGraph(dc, wxRect(0, 0, 800, 600));
    }
    const DynoChartParts& parts = tab_->GetChartParts();
    EXPECT_EQ(0, parts.rpmAxis->GetMinimum());
    // With nothing to scale to, the axes fall back to fixed ranges and not to an empty one from 0
    // to 0.
    EXPECT_EQ(4000, parts.rpmAxis->GetMaximum());
    EXPECT_EQ(200, parts.powerAxis->GetMaximum());
    EXPECT_EQ(200, parts.torqueAxis->GetMaximum());
    EXPECT_STREQ("Power (HP)", parts.powerSeries->GetLabel().c_str());
    EXPECT_STREQ("Torque (Ft/lbs)", parts.torqueSeries->GetLabel().c_str());
    ASSERT_EQ(2u, parts.maximaLegend->GetEntryCount());
    EXPECT_STREQ("Max Power: 0.00 @ 0 RPM", parts.maximaLegend->GetEntry(0)->label.c_str());
    EXPECT_STREQ("Max Torque: 0.00 @ 0 RPM", parts.maximaLegend->GetEntry(1)->label.c_str());
    // The header: date, mass, ratio, tire size and title; no file name yet.
    Chart& chart = tab_->GetChart();
    // Item 0, the date, is only counted and not compared because its text changes. Once a pull
    // file is named, its name becomes item 5.
    ASSERT_EQ(5u, chart.GetTextItemCount());
    EXPECT_STREQ("Vehicle Mass: 0 lbs", chart.GetTextItem(1)->GetText().c_str());
    EXPECT_STREQ("Final Drive Ratio: 0:1", chart.GetTextItem(2)->GetText().c_str());
    EXPECT_STREQ("Tire Size: 0/0/0", chart.GetTextItem(3)->GetText().c_str());
    EXPECT_STREQ("Orvane Tessold Dyno", chart.GetTextItem(4)->GetText().c_str());
    EXPECT_TRUE(bitmap.ConvertToImage().SaveFile(Screenshot("dyno_graph_empty.png")));
}

TEST_F(DynoFrameTest, TheExportAndTheSheetDrawThePull) {
    ASSERT_NO_FATAL_FAILURE(BeginPull());
    // A pull at 10 km/h per second from 8 to 120 km/h.
    uint32_t stamp = 1000;
    // One km/h per 100 ms makes the 10 km/h per second, over 113 values.
    for (int kmh = 8; kmh <= 120; ++kmh, stamp += 100) {
        Feed(DynoTabValue("SAE.VSS", kmh / 1.609344, kmh, stamp));
    }
    // 120 km/h is 74.6 mph and 110 km/h is 68.4 mph, a drop of 6.2, which is enough to end the
    // pull.
    Feed(DynoTabValue("SAE.VSS", 110 / 1.609344, 110, stamp));
    ASSERT_EQ(DynoFrame::kModeIdle, tab_->GetMode());
    // Saving gives the chart the file name that is looked for in its header below.
    ASSERT_TRUE(tab_->SaveDynoPullTo(Path("sheet.dyn")));

    const std::string exported = Screenshot("dyno_export_800x600.png");
    ASSERT_TRUE(tab_->ExportDynoGraphTo(exported, 800, 600, wxBITMAP_TYPE_PNG, false));
    wxImage image(exported, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(800, image.GetWidth());
    EXPECT_EQ(600, image.GetHeight());
    // This is a reference, so the checks after the metric drawing read the updated parts without
    // fetching them again.
    const DynoChartParts& parts = tab_->GetChartParts();
    EXPECT_STREQ("sheet.dyn", tab_->GetChart().GetTextItem(5)->GetText().c_str());
    EXPECT_EQ(0, parts.rpmAxis->GetMinimum());
    // 74.6 mph works out to about 3733 rpm, which fits under a top of 4000.
    EXPECT_EQ(4000, parts.rpmAxis->GetMaximum()) << tab_->GetCalculator().GetMaxRpm();
    // The torque peak of 237.7 exceeds the default top of 200, so the shared top rises to 250.
    EXPECT_EQ(250, parts.powerAxis->GetMaximum()) << tab_->GetCalculator().GetMaxTorque();

    // Metric relabels the curves and converts the maxima: 237.7 lb·ft are 322.3 N·m, so the
    // shared top becomes 350 (the 166 hp are 124 kW).
    SelectUnits(1);
    {
        wxBitmap metric(400, 300, 24);
        wxMemoryDC dc(metric);
        // The chart is drawn again after the unit change, before its labels and axes are read.
        tab_->DrawDynoGraph(dc, wxRect(0, 0, 400, 300));
    }
    EXPECT_STREQ("Power (Kw)", parts.powerSeries->GetLabel().c_str());
    EXPECT_STREQ("Torque (Nm)", parts.torqueSeries->GetLabel().c_str());
    EXPECT_EQ(350, parts.powerAxis->GetMaximum());
    EXPECT_EQ(350, parts.torqueAxis->GetMaximum());
    // A position of 0 means that the label starts with this text; the decimals and the engine
    // speed after it are left open.
    EXPECT_EQ(0u,
              std::string(parts.maximaLegend->GetEntry(1)->label.c_str()).find("Max Torque: 322."));
    EXPECT_STREQ("Vehicle Mass: 1361 kg", tab_->GetChart().GetTextItem(1)->GetText().c_str());
    SelectUnits(0);

    // Grey: every pixel's channels equal.
    const std::string grey = Screenshot("dyno_export_grey.bmp");
    ASSERT_TRUE(tab_->ExportDynoGraphTo(grey, 400, 300, wxBITMAP_TYPE_BMP, true));
    wxImage greyImage(grey, wxBITMAP_TYPE_BMP);
    ASSERT_TRUE(greyImage.IsOk());
    int coloured = 0;
    // Every third row and column is sampled, 100 by 134 points, which is enough to reveal a
    // coloured curve or label.
    for (int y = 0; y < 300; y += 3) {
        for (int x = 0; x < 400; x += 3) {
            coloured += greyImage.GetRed(x, y) != greyImage.GetGreen(x, y) ||
                        greyImage.GetGreen(x, y) != greyImage.GetBlue(x, y);
        }
    }
    EXPECT_EQ(0, coloured);

    // The unique_ptr takes ownership of the returned printout and deletes it at the end of the
    // test.
    std::unique_ptr<wxPrintout> printout(tab_->BuildPrintHtml());
    auto* sheet = dynamic_cast<DynoPrintout*>(printout.get());
    ASSERT_NE(nullptr, sheet);
    EXPECT_EQ("Orvane Tessold Dyno Sheet", Utf8(sheet->GetTitle()));
    EXPECT_EQ(tab_->GetGraphPanel(), sheet->GetPanel());
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    sheet->GetPageInfo(&minPage, &maxPage, &from, &to);
    // The sheet is a single page, so the available range and the default selection are both page
    // 1.
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1}), (std::vector<int>{minPage, maxPage, from, to}));
    EXPECT_TRUE(sheet->HasPage(1));
    EXPECT_FALSE(sheet->HasPage(2));
    // The page as printing lays it out, on a bitmap of A4's proportions.
    wxBitmap page(840, 1188, 24);
    {
        wxMemoryDC dc(page);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // The printout needs its device context before OnBeginDocument, which starts the document
        // on it.
        ASSERT_TRUE(sheet->SetUp(dc));
        // 840 by 1188 pixels for 210 by 297 mm gives 4 pixels per millimetre in both directions,
        // so the layout is not distorted.
        sheet->SetPageSizeMM(210, 297);
        EXPECT_TRUE(sheet->OnBeginDocument(1, 1));
        // Page 2 is refused inside an open document as well, in agreement with HasPage.
        EXPECT_FALSE(sheet->OnPrintPage(2));
        EXPECT_TRUE(sheet->OnPrintPage(1));
        sheet->OnEndDocument();
    }
    const wxImage printed = page.ConvertToImage();
    EXPECT_TRUE(printed.SaveFile(Screenshot("dyno_sheet_page.png")));
    // The curves reach the page: red and blue pixels inside the plot area (15 to 90 % down).
    int red = 0, blue = 0;
    // On this page the scan covers rows 178 to 1068 and leaves out a tenth of the width on each
    // side, so coloured pixels near the edges do not count as curves.
    for (int y = printed.GetHeight() * 15 / 100; y < printed.GetHeight() * 9 / 10; y += 2) {
        for (int x = printed.GetWidth() / 10; x < printed.GetWidth() * 9 / 10; x += 2) {
            const int r = printed.GetRed(x, y), g = printed.GetGreen(x, y),
                      b = printed.GetBlue(x, y);
            // The thresholds are wide enough to accept pixels blended at a line's edge, and the
            // low minimum of 20 suits thin curves.
            red += r > 180 && g < 100 && b < 100;
            blue += b > 180 && r < 100 && g < 100;
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);

    parent_->SetSize(1000, 700);
    // The new size has to be laid out and painted before the window is captured.
    PumpWindowEvents();
    EXPECT_TRUE(SaveWindowScreenshotAs(tab_, Screenshot("dyno_tab_after_pull.png")));
}

}  // namespace

// The drag-strip tab in a stand-in main frame under the display, with the worker's session
// state set by hand and the dialogs answered by the test: the enable rules of Start and Stop
// Run, Start Run with and without the vehicle speed, the unit switch inside and outside a
// run, the staging timer, loading and saving runs, the printout, the image export and the
// staging lights panel's repaints.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/cmndata.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/html/htmlwin.h>
#include <wx/html/htmprint.h>
#include <wx/image.h>
#include <wx/radiobox.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "app/core/frame_menu_tables.h"
#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "app/tab_host.h"
#include "base/clock.h"
#include "engine/core/obdii_pid_info.h"
#include "performance/core/drag_run_file.h"
#include "performance/dragstrip/drag_strip_frame.h"
#include "performance/dragstrip/drag_strip_render_panel.h"
#include "session/core/pid_configuration.h"
#include "app/core/frame_file_dialogs.h"
#include "settings/core/edition_profile.h"
#include "settings/edition_pictures.h"
#include "tests/app/app_gui_fixture.h"

namespace {

// The std::string copies the bytes before the temporary buffer from utf8_str() is gone. Comparing
// as std::string also lets gtest print both texts when an expectation fails.
std::string DragUtf8(const wxString& text) { return std::string(text.utf8_str()); }

// The slip's logo in the memory file system, as the program's start puts it there.
void DragRegisterLogo() {
    // SetUp calls this before each test, while the handlers and memory files belong to the whole
    // process. A second AddFile under the same name would log an error, so the work is done once.
    static bool done = false;
    if (done) return;
    done = true;
    // wxFileSystem takes ownership of the handler and deletes it at its clean-up.
    wxFileSystem::AddHandler(new wxMemoryFSHandler);
    wxMemoryFSHandler::AddFile("drag_strip_logo.png", GetEditionDragStripLogo(), wxBITMAP_TYPE_PNG);
}

// Stands in for the main frame. The host calls are answered with nothing: no tabs, no playback, no
// cancelled status. The page setup is the exception, because a printout needs real margins.
class DragHostFrame : public wxAuiMDIParentFrame, public KestrixTabHost {
public:
    DragHostFrame()
        : wxAuiMDIParentFrame(nullptr, wxID_ANY, "host", wxDefaultPosition, wxSize(1000, 700)) {
        setup.SetMarginTopLeft(wxPoint(11, 12));
        setup.SetMarginBottomRight(wxPoint(13, 14));
    }
    // The tabs go first, while the notebook they ask for their page is whole.
    ~DragHostFrame() override {
        if (wxAuiMDIClientWindow* client = GetClientWindow()) {
            // Deleting a window takes it out of its parent's child list, so the loop walks a copy.
            // Iterating over GetChildren() itself would go on from a node that has just been
            // removed.
            std::vector<wxWindow*> children(client->GetChildren().begin(),
                                            client->GetChildren().end());
            for (wxWindow* child : children) {
                if (wxDynamicCast(child, wxAuiMDIChildFrame)) delete child;
            }
        }
    }
    void ActivateTab(wxWindow*) override {}
    void CloseTab(wxWindow*, bool) override {}
    void AddDynamicTab(KestrixChildFrame*) override {}
    void CloseDynamicTabs() override {}
    std::vector<KestrixChildFrame*> GetAllTabs() const override { return {}; }
    std::vector<KestrixChildFrame*> GetDynamicTabList() const override { return {}; }
    wxWindow* GetActiveTab() const override { return nullptr; }
    void ShowDiagnosticsStartPage() override {}
    void ShowObdiiSettingsTab() override {}
    void RefreshAllTabs(bool) override {}
    void NotifyLogFileChanged() override {}
    bool TabHasReport(wxWindow*) const override { return false; }
    wxHtmlPrintout* CreateTabPrintout(wxWindow*) const override { return nullptr; }
    bool IsPlaybackActive() const override { return false; }
    void UpdateTitle() override {}
    bool IsStatusCancelled(const StatusInfo&) const override { return false; }
    const wxPageSetupDialogData* GetReportPageSetup() const override { return &setup; }

    // GetReportPageSetup hands out the address of this member, so the pointer is good only while
    // the frame lives.
    wxPageSetupDialogData setup;
};

// The dialogs: every message noted ("caption: text") and answered with the next answer (OK
// when none is left), the file dialogs answered with the next path (cancel when none).
class DragTestPrompts : public DragStripPrompts {
public:
    int ShowMessage(const wxString& text, const wxString& caption, long, wxWindow*) override {
        // The message is noted before the answer is chosen, so a question shows up in the list
        // whatever the reply. A test that queues no answers still sees every box.
        messages.push_back(DragUtf8(caption) + ": " + DragUtf8(text));
        if (answers.empty()) return wxOK;
        const int answer = answers.front();
        answers.pop_front();
        return answer;
    }
    bool ChooseFile(const FrameFileDialogDef& def, wxWindow*, wxString& path) override {
        // The title is noted even when the dialog is then cancelled, so the list tells how often a
        // file dialog came up.
        titles.push_back(def.Title);
        // An empty queue means cancel, and path is left as it was. This also ends any loop that
        // asks again: with one path queued, the second dialog returns false.
        if (paths.empty()) return false;
        path = wxString::FromUTF8(paths.front().c_str());
        paths.pop_front();
        return true;
    }
    bool ChooseExportOptions(wxWindow*, DragExportChoice& chosen) override {
        ++optionsShown;
        // The choice is filled in even when exportOk is false, so a caller has to go by the return
        // value and not by the contents of chosen.
        chosen = choice;
        return exportOk;
    }

    std::vector<std::string> messages;
    std::deque<int> answers;
    std::deque<std::string> paths;
    std::vector<std::string> titles;
    DragExportChoice choice;
    bool exportOk = true;
    int optionsShown = 0;
};

// Each call writes all three fields. Leaving out the last argument therefore sets the session's
// start time back to zero, which the tests use to end a run.
void SetDragSession(bool connected, uint32_t sessionType, int64_t monotonicStart = 0) {
    ObdiiScopedLock lock;
    ObdiiSession& session = GetObdiiSession();
    session.Connected = connected;
    session.SessionType = sessionType;
    session.LoggingMonotonicStartTime = monotonicStart;
}

// Empties the queue as well as returning it: each popped event passes to a unique_ptr, and the
// loop ends at the first null. SetUp and TearDown call it just for the emptying.
std::vector<std::unique_ptr<wxEvent>> TakeDragCommands() {
    std::vector<std::unique_ptr<wxEvent>> commands;
    while (wxEvent* command = PopObdiiCommand()) commands.emplace_back(command);
    return commands;
}

// Fills both unit systems from one speed, as the labels show either. For 40 mph the metric value
// is 40 * 1.609344 = 64.37, which the label rounds to 64.4 kmh.
ObdiiPidValue DragSpeed(double mph, uint32_t stamp) {
    ObdiiPidValue value;
    value.UniqueId = "SAE.VSS";
    value.PidValueType = ObdiiPidValue::kTypeNumber;
    value.EnglishValue = mph;
    value.MetricValue = mph * 1.609344;
    value.TimeStamp = stamp;
    return value;
}

// Builds a new host, tab and folder for each test. The prompts and the PID configuration are
// members of the fixture, so they are destroyed after TearDown has removed the tab and the global
// pointer that refer to them.
class DragStripFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        DragRegisterLogo();
        // An array and not a pointer to a literal, because mkdtemp writes the folder's real name
        // over the X characters.
        char pattern[] = "/tmp/orv-drag-tab.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        folder_ = pattern;
        // The session and the command queue are global and outlast a test, so both are cleared
        // here before the tab is built, and again in TearDown.
        SetDragSession(false, kLogSessionNone);
        TakeDragCommands();
        host_ = new DragHostFrame;
        tab_ = new DragStripFrame(host_, 21018, "Drag Strip", wxDefaultPosition, wxSize(400, 300));
        // Must come before any click: from here on the tab's dialogs are answered from the queues,
        // and no modal box can hold up the test.
        tab_->SetPrompts(&prompts_);
        // The timer's own ticks would race the test's: the test ticks by hand.
        tab_->GetStagingTimer().Stop();
        host_->Show();
        PumpWindowEvents();
    }
    void TearDown() override {
        SetDragSession(false, kLogSessionNone);
        TakeDragCommands();
        // The global pointer is cleared while pids_ still exists, since the member goes with the
        // fixture right after TearDown.
        SetPidConfiguration(nullptr);
        // gtest calls TearDown even when SetUp ended early, so the host and the folder may not
        // have been made.
        if (host_ != nullptr) host_->Destroy();
        // Destroy() on a top-level window only queues it for deletion when the event loop is idle.
        // Pumping here lets the host and its tabs go before the next test makes its own.
        PumpWindowEvents(true);
        if (!folder_.empty()) std::system(("rm -rf '" + folder_ + "'").c_str());
    }
    std::string PathOf(const std::string& name) const { return folder_ + "/" + name; }
    // Sends the command event straight to the button, from where it goes up to the parents as a
    // real click does. The handler has run by the time this returns. The button's enabled state is
    // not consulted, so tests of the enable rules use Enabled().
    void Click(int id) {
        wxWindow* button = tab_->FindWindow(id);
        ASSERT_NE(nullptr, button);
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
    bool Enabled(int id) {
        // The enable rules run from update-UI events, which normally come at idle time. Sending
        // them now, down through the children, makes the button reflect the session set just
        // before.
        tab_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return tab_->FindWindow(id)->IsEnabled();
    }
    void SelectUnits(int selection) {
        // SetSelection changes the box without sending an event, so the event a user's choice
        // would cause is built by hand below.
        tab_->GetUnitSystemBox()->SetSelection(selection);
        wxCommandEvent event(wxEVT_RADIOBOX, DragStripFrame::kUnitSystemId);
        event.SetInt(selection);
        event.SetEventObject(tab_->GetUnitSystemBox());
        tab_->GetUnitSystemBox()->GetEventHandler()->ProcessEvent(event);
    }
    // Time, speed and distance in that order; tests that look at one label use the index, so [1]
    // is the speed.
    std::vector<std::string> Status() {
        return {DragUtf8(tab_->GetTimeText()->GetLabel()),
                DragUtf8(tab_->GetSpeedText()->GetLabel()),
                DragUtf8(tab_->GetDistanceText()->GetLabel())};
    }
    // ToText gives the page's text without its markup, so the searches match what a reader would
    // see.
    std::string SlipPage() { return DragUtf8(tab_->GetTimeSlipWindow()->ToText()); }
    // The PID configuration with the vehicle speed supported or not.
    void UseSpeedPid(bool supported) {
        // The table has one entry, the vehicle speed, so the Supported flag alone decides whether
        // a run may start.
        auto* table = new ObdiiPidInfo[1];
        std::snprintf(table[0].UniqueId, sizeof table[0].UniqueId, "%s", "SAE.VSS");
        table[0].Supported = supported ? 1 : 0;
        pids_.SetPidInfoTable(1, table);
        SetPidConfiguration(&pids_);
    }
    // A run under way: green 5 s into the session, timed from the standing sample at 4000 ms,
    // 40 mph at 4500 ms.
    void RunUnderWay() {
        // Putting the start 5000 ms in the past makes the run clock read about 5000 at the tick
        // below. The session has to be set first, as a tick without a started session does
        // nothing.
        SetDragSession(true, kLogSessionDragStripRun, MonotonicTimeMs() - 5000);
        // State 3 is one step before green, so a single tick brings 4 and stamps the start of the
        // run without waiting for the countdown.
        tab_->GetLightsPanel()->SetLightState(3);
        tab_->StagingTick();
        ASSERT_EQ(4, tab_->GetLightsPanel()->GetLightState());
        const ObdiiPidValue standing = DragSpeed(0.0, 4000);
        const ObdiiPidValue moving = DragSpeed(40.0, 4500);
        tab_->OnPidValue(&standing);
        tab_->OnPidValue(&moving);
        // Makes sure the run has left real values behind. Tests that check that something is kept
        // or cleared would prove nothing on zeros.
        ASSERT_GT(tab_->GetRun().GetDistanceTravelledInFeet(), 0.0);
    }

    std::string folder_;
    DragHostFrame* host_ = nullptr;
    DragStripFrame* tab_ = nullptr;
    DragTestPrompts prompts_;
    PidConfiguration pids_;
};

TEST_F(DragStripFrameTest, StartAndStopRunFollowTheConnectionAndTheSession) {
    // Start needs a connection and no session of any type. Stop follows the drag session alone: in
    // the last row the connection is lost, yet the run can still be stopped.
    const struct {
        bool connected;
        uint32_t session;
        bool start, stop;
    } cases[] = {
        {false, kLogSessionNone, false, false},       {true, kLogSessionNone, true, false},
        {true, kLogSessionRecording, false, false},   {true, kLogSessionDynoPull, false, false},
        {true, kLogSessionDragStripRun, false, true}, {false, kLogSessionDragStripRun, false, true},
    };
    for (const auto& c : cases) {
        SetDragSession(c.connected, c.session);
        EXPECT_EQ(c.start, Enabled(DragStripFrame::kStartButtonId))
            << c.connected << " " << c.session;
        EXPECT_EQ(c.stop, Enabled(DragStripFrame::kStopButtonId))
            << c.connected << " " << c.session;
        // Loading, saving, printing and exporting work on the slip, so they stay enabled in each
        // of the six states.
        for (int id : {DragStripFrame::kLoadButtonId, DragStripFrame::kSaveButtonId,
                       DragStripFrame::kPrintButtonId, DragStripFrame::kExportButtonId}) {
            EXPECT_TRUE(Enabled(id)) << id;
        }
    }
}

TEST_F(DragStripFrameTest, StartRunWithoutTheVehicleSpeedChangesNothing) {
    SetDragSession(true, kLogSessionNone);
    RunUnderWay();
    // Back to connected with no session, the one state in which Start is enabled. The run's values
    // stay in the tab, and with the red light set below, a reset by mistake would show.
    SetDragSession(true, kLogSessionNone);
    tab_->GetLightsPanel()->SetRedLight(true);
    const TimeSlip slip = tab_->GetRun().GetTimeSlip();
    const std::vector<std::string> status = Status();
    const std::string page = SlipPage();
    // Two ways to lack the speed: no configuration at all, then one that lists it as unsupported.
    // The order counts, because UseSpeedPid leaves its configuration installed.
    for (bool haveConfiguration : {false, true}) {
        prompts_.messages.clear();
        if (haveConfiguration) UseSpeedPid(false);
        Click(DragStripFrame::kStartButtonId);
        EXPECT_EQ(std::vector<std::string>{"Error: The vehicle speed parameter is not "
                                           "supported!\nPlease validate the parameters."},
                  prompts_.messages);
        EXPECT_TRUE(TakeDragCommands().empty());
        EXPECT_EQ(4, tab_->GetLightsPanel()->GetLightState());
        EXPECT_TRUE(tab_->GetLightsPanel()->GetRedLight());
        EXPECT_EQ(slip.ReactionTime, tab_->GetRun().GetTimeSlip().ReactionTime);
        // A start stamp other than zero shows that the old run was not reset before the check for
        // the speed parameter.
        EXPECT_NE(0u, tab_->GetRun().GetRunStartTime());
        EXPECT_EQ(status, Status());
        EXPECT_EQ(page, SlipPage());
    }
}

TEST_F(DragStripFrameTest, StartRunPostsTheSessionAndArmsTheTree) {
    UseSpeedPid(true);
    SetDragSession(true, kLogSessionNone);
    // Leaves an old run in the tab, so that the zeros expected after the click come from the reset
    // and not from a new tab.
    RunUnderWay();
    SetDragSession(true, kLogSessionNone);
    tab_->GetLightsPanel()->SetRedLight(true);
    // The countdown starts at the negative of this value: 7 gives state -7, and the first tick of
    // a started session makes it -6.
    tab_->GetStagingTimeCtrl()->SetValue(7);
    Click(DragStripFrame::kStartButtonId);
    EXPECT_TRUE(prompts_.messages.empty());
    // Kept in a local because start below points into one of these events. Taking them also
    // empties the queue, so the later Stop is the one command left to find.
    const auto commands = TakeDragCommands();
    ASSERT_EQ(1u, commands.size());
    const auto* start = dynamic_cast<const StartLoggingCommandEvent*>(commands[0].get());
    ASSERT_NE(nullptr, start);
    EXPECT_EQ(uint32_t{kLogSessionDragStripRun}, start->GetSessionType());
    EXPECT_EQ(1u, start->GetScanMode());
    ASSERT_EQ(1u, start->GetUniqueIds().Count());
    EXPECT_EQ(std::string("SAE.VSS"), start->GetUniqueIds().Item(0)->c_str());
    EXPECT_EQ(-7, tab_->GetLightsPanel()->GetLightState());
    EXPECT_FALSE(tab_->GetLightsPanel()->GetRedLight());
    EXPECT_EQ(0u, tab_->GetRun().GetRunStartTime());
    EXPECT_EQ(0.0, tab_->GetRun().GetDistanceTravelledInFeet());
    EXPECT_EQ(0.0, tab_->GetRun().GetTimeSlip().ReactionTime);

    // Until the worker has started the session the ticks do nothing; then the countdown.
    tab_->StagingTick();
    EXPECT_EQ(-7, tab_->GetLightsPanel()->GetLightState());
    // The start time is what releases the countdown; the tick just before, without it, left the
    // state at -7.
    SetDragSession(true, kLogSessionDragStripRun, MonotonicTimeMs());
    tab_->StagingTick();
    EXPECT_EQ(-6, tab_->GetLightsPanel()->GetLightState());

    Click(DragStripFrame::kStopButtonId);
    const auto stops = TakeDragCommands();
    ASSERT_EQ(1u, stops.size());
    EXPECT_NE(nullptr, dynamic_cast<const StopLoggingCommandEvent*>(stops[0].get()));
}

TEST_F(DragStripFrameTest, UnitSwitchOutsideARunShowsZerosDuringOneOnlyChangesUnits) {
    // A new tab starts in English units with all three labels at zero.
    EXPECT_EQ((std::vector<std::string>{"0.000 sec", "0.000 mph", "0.000 miles"}), Status());
    RunUnderWay();
    // Brings the labels up to date with the samples before they are read.
    tab_->UpdateDragStatus();
    EXPECT_EQ("40.000 mph", Status()[1]);
    EXPECT_NE(std::string::npos, SlipPage().find("1/4 Mile ET"));

    // During the run: the units only.
    SelectUnits(1);
    EXPECT_EQ("64.4 kmh", Status()[1]);
    EXPECT_NE("0.000 sec", Status()[0]);
    EXPECT_NE("0.0 meters", Status()[2]);
    EXPECT_NE(std::string::npos, SlipPage().find("400m ET"));
    EXPECT_EQ(std::string::npos, SlipPage().find("1/4 Mile ET"));

    // After it: zeros in the units chosen.
    SetDragSession(true, kLogSessionNone);
    // The same switch gives zeros now that the session is over. Selection 0 is English with three
    // decimals, 1 is metric with one.
    SelectUnits(0);
    EXPECT_EQ((std::vector<std::string>{"0.000 sec", "0.000 mph", "0.000 miles"}), Status());
    SelectUnits(1);
    EXPECT_EQ((std::vector<std::string>{"0.000 sec", "0.0 kmh", "0.0 meters"}), Status());
    // The slip's values stay.
    EXPECT_NE(0.0, tab_->GetRun().GetTimeSlip().ReactionTime);
}

TEST_F(DragStripFrameTest, TheStagingTimerTicksEveryHalfSecondForTheLifeOfTheTab) {
    // A second tab, because SetUp has stopped the timer of the first one.
    auto* tab = new DragStripFrame(host_, wxID_ANY, "Second", wxDefaultPosition, wxSize(400, 300));
    EXPECT_TRUE(tab->GetStagingTimer().IsRunning());
    EXPECT_FALSE(tab->GetStagingTimer().IsOneShot());
    EXPECT_EQ(500, tab->GetStagingTimer().GetInterval());
    // The session starts now, so the stamps taken by the coming ticks are small but above zero.
    SetDragSession(true, kLogSessionDragStripRun, MonotonicTimeMs());
    // Starts shortly before the ambers to keep the wait short while the real timer still passes
    // the third amber and green.
    tab->GetLightsPanel()->SetLightState(-2);
    ASSERT_TRUE(guitest::WaitFor([&] { return tab->GetLightsPanel()->GetLightState() == 4; },
                                 "the timer's ticks up to green"));
    EXPECT_NE(0u, tab->GetRun().GetThirdAmberTime());
    // Strictly later, since the third amber and green come on different ticks, half a second
    // apart.
    EXPECT_GT(tab->GetRun().GetRunStartTime(), tab->GetRun().GetThirdAmberTime());
    tab->Destroy();
}

TEST_F(DragStripFrameTest, LoadReplacesOnlyTheSlip) {
    RunUnderWay();
    SetDragSession(true, kLogSessionNone);
    SelectUnits(1);
    // From here to the status, the values that a load must leave alone are noted or set to
    // something other than their defaults.
    const double distance = tab_->GetRun().GetDistanceTravelledInFeet();
    const uint32_t start = tab_->GetRun().GetRunStartTime();
    tab_->GetLightsPanel()->SetLightState(4);
    tab_->GetLightsPanel()->SetRedLight(true);
    const std::vector<std::string> status = Status();

    TimeSlip stored;
    stored.TimeSlipTime = 1600000000;
    // The two times differ so that the page tells which one it shows: 12.345 is the 400 m time
    // expected with metric units, 12.5 the quarter mile.
    stored.FourHundredMeterTime = 12.345;
    stored.QuarterMileTime = 12.5;
    ASSERT_TRUE(SaveDragRunFile(PathOf("stored.drg"), stored));
    prompts_.paths = {PathOf("stored.drg")};
    Click(DragStripFrame::kLoadButtonId);
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(std::vector<std::string>{"Open Drag Strip Run"}, prompts_.titles);
    EXPECT_EQ(1600000000u, tab_->GetRun().GetTimeSlip().TimeSlipTime);
    EXPECT_EQ(12.345, tab_->GetRun().GetTimeSlip().FourHundredMeterTime);
    // The stored slip has no reaction time, so zero here shows that the whole slip was replaced
    // and not merged with that of the run.
    EXPECT_EQ(0.0, tab_->GetRun().GetTimeSlip().ReactionTime);
    // Shown in the units selected.
    EXPECT_NE(std::string::npos, SlipPage().find("12.345 sec"));
    EXPECT_EQ(distance, tab_->GetRun().GetDistanceTravelledInFeet());
    EXPECT_EQ(start, tab_->GetRun().GetRunStartTime());
    EXPECT_EQ(4, tab_->GetLightsPanel()->GetLightState());
    EXPECT_TRUE(tab_->GetLightsPanel()->GetRedLight());
    EXPECT_EQ(status, Status());
    EXPECT_EQ(1, tab_->GetUnitSystemBox()->GetSelection());
}

TEST_F(DragStripFrameTest, LoadFailuresAreToldAndChangeNothing) {
    RunUnderWay();
    // The root element's name depends on the edition, so it is read from the profile. The bare
    // file then has the right root and fails for its missing slip data, while the wrong one has
    // the data under another root.
    const std::string root(GetEditionDragStripRunRoot().mb_str());
    std::FILE* wrong = std::fopen(PathOf("wrong.drg").c_str(), "w");
    std::fputs("<?xml version=\"1.0\"?><dyno_pull><time_slip_data/></dyno_pull>", wrong);
    std::fclose(wrong);
    std::FILE* bare = std::fopen(PathOf("bare.drg").c_str(), "w");
    std::fputs(("<?xml version=\"1.0\"?><" + root + "/>").c_str(), bare);
    std::fclose(bare);
    const struct {
        const char* name;
        std::string message;
    } cases[] = {
        {"missing.drg", "Error: Failed to load drag strip run information!"},
        {"wrong.drg", "Error: Invalid drag strip run information file!"},
        {"bare.drg", "Error: Invalid drag strip run information file!"},
    };
    // The slip and the page are noted once, before the loop, so a change made by any case would
    // also show in the later ones.
    const TimeSlip before = tab_->GetRun().GetTimeSlip();
    const std::string page = SlipPage();
    for (const auto& c : cases) {
        prompts_.messages.clear();
        prompts_.paths = {PathOf(c.name)};
        Click(DragStripFrame::kLoadButtonId);
        EXPECT_EQ(std::vector<std::string>{c.message}, prompts_.messages) << c.name;
        EXPECT_EQ(before.TimeSlipTime, tab_->GetRun().GetTimeSlip().TimeSlipTime) << c.name;
        EXPECT_EQ(before.ReactionTime, tab_->GetRun().GetTimeSlip().ReactionTime) << c.name;
        EXPECT_EQ(page, SlipPage()) << c.name;
    }
    // Cancel: nothing at all.
    prompts_.messages.clear();
    // Each case has used up its one path, so the queue is empty and the dialog is cancelled.
    Click(DragStripFrame::kLoadButtonId);
    EXPECT_TRUE(prompts_.messages.empty());
}

TEST_F(DragStripFrameTest, SaveAddsTheExtensionAndAsksAboutThatName) {
    // Before any run: zeros and the time the tab was made.
    const uint32_t made = tab_->GetRun().GetTimeSlip().TimeSlipTime;
    // The slip has a time of its own before any run, and the saved file has to carry that same
    // value.
    EXPECT_NE(0u, made);
    prompts_.paths = {PathOf("first")};
    Click(DragStripFrame::kSaveButtonId);
    EXPECT_TRUE(prompts_.messages.empty());
    TimeSlip saved;
    // Set to a value the file does not hold, so that the zero read below must come from the load.
    saved.ReactionTime = 9;
    ASSERT_EQ(DragRunFileResult::kLoaded, LoadDragRunFile(PathOf("first.drg"), saved));
    EXPECT_EQ(made, saved.TimeSlipTime);
    EXPECT_EQ(0.0, saved.ReactionTime);
    EXPECT_EQ(0.0, saved.QuarterMileSpeed);

    // The typed name exists only with the extension: the question names that file; No
    // brings the dialog back, which is then cancelled.
    RunUnderWay();
    prompts_.paths = {PathOf("first")};
    prompts_.answers = {wxNO};
    Click(DragStripFrame::kSaveButtonId);
    ASSERT_EQ(1u, prompts_.messages.size());
    EXPECT_NE(std::string::npos, prompts_.messages[0].find(PathOf("first.drg")));
    // The file still holds the zero of the first save, although the run in the tab now has a
    // reaction time.
    ASSERT_EQ(DragRunFileResult::kLoaded, LoadDragRunFile(PathOf("first.drg"), saved));
    EXPECT_EQ(0.0, saved.ReactionTime) << "not replaced";
    // Yes replaces it.
    prompts_.messages.clear();
    prompts_.paths = {PathOf("first")};
    prompts_.answers = {wxYES};
    Click(DragStripFrame::kSaveButtonId);
    ASSERT_EQ(DragRunFileResult::kLoaded, LoadDragRunFile(PathOf("first.drg"), saved));
    EXPECT_EQ(tab_->GetRun().GetTimeSlip().ReactionTime, saved.ReactionTime);
    EXPECT_NE(0.0, saved.ReactionTime);

    // A folder in the way: the write fails.
    ASSERT_EQ(0, mkdir(PathOf("taken.drg").c_str(), 0700));
    prompts_.messages.clear();
    prompts_.paths = {PathOf("taken.drg")};
    // The folder's name counts as existing, so the question about replacing it may come first; Yes
    // lets the save go on to the write that fails.
    prompts_.answers = {wxYES};
    Click(DragStripFrame::kSaveButtonId);
    ASSERT_FALSE(prompts_.messages.empty());
    // Only the last message is compared, as a question may stand before it in the list.
    EXPECT_EQ("Error: Failed to save drag strip run information!", prompts_.messages.back());
}

TEST_F(DragStripFrameTest, PrintoutIsTheSlipInPrintColours) {
    // The caller owns the printout, so the unique_ptr deletes it at the end of the test.
    std::unique_ptr<wxHtmlPrintout> printout(tab_->BuildPrintHtml());
    ASSERT_NE(nullptr, printout);
    EXPECT_EQ(DragUtf8(wxString::Format("%s Time Slip", GetEditionProductNamePlain())),
              DragUtf8(printout->GetTitle()));
    EXPECT_TRUE(tab_->HasReport());

    // Print Time Slip runs the frame's own Print command.
    int prints = 0;
    // Bound on the host, so the count goes up only if the command gets from the tab to the frame.
    // The handler refers to a local, so no Print command may be sent after the test body ends.
    host_->Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++prints; }, kCmdPrint);
    Click(DragStripFrame::kPrintButtonId);
    EXPECT_EQ(1, prints);
}

// The columns of the black frame of the card on the image's middle row: its width in pixels.
int CardWidth(const wxImage& image) {
    // The middle row cuts through both sides of the frame. Dark text between them does no harm,
    // because just the outermost dark pixels count.
    const int y = image.GetHeight() / 2;
    int first = -1, last = -1;
    for (int x = 0; x < image.GetWidth(); ++x) {
        // A limit of 40 for each channel, and not pure black, also takes in edge pixels lightened
        // a little by smoothing.
        if (image.GetRed(x, y) < 40 && image.GetGreen(x, y) < 40 && image.GetBlue(x, y) < 40) {
            if (first < 0) first = x;
            last = x;
        }
    }
    // Both ends are included: dark pixels from 10 to 409 make a width of 400. A row without any
    // gives 0, which the callers' lower limits reject.
    return first < 0 ? 0 : last - first + 1;
}

TEST_F(DragStripFrameTest, ExportScaleFollowsThePageOnScreen) {
    // Wide enough for the whole card in the slip's half of the tab.
    host_->SetSize(1270, 1000);
    host_->SendSizeEvent();
    // The scale is taken from the page as laid out on screen, so the window must have been laid
    // out and painted before its size is read.
    ASSERT_TRUE(guitest::WaitUntilPainted(tab_->GetTimeSlipWindow()));
    const wxHtmlContainerCell* page = tab_->GetTimeSlipWindow()->GetInternalRepresentation();
    ASSERT_NE(nullptr, page);
    const int pw = page->GetWidth(), ph = page->GetHeight();
    ASSERT_GT(pw, 0);
    ASSERT_GT(ph, 0);
    // The export size is set against the page's own: the same size gives 1, and twice the width
    // and height gives 2.
    EXPECT_DOUBLE_EQ(1.0, tab_->ExportScale(pw, ph));
    EXPECT_DOUBLE_EQ(2.0, tab_->ExportScale(2 * pw, 2 * ph));

    // The card is twice as wide at twice the scale.
    const wxImage onceImage = tab_->RenderTimeSlipImage(pw, ph, false);
    const wxImage twiceImage = tab_->RenderTimeSlipImage(2 * pw, 2 * ph, false);
    onceImage.SaveFile(wxString(ORV_TEST_BINARY_DIR) + "/drag_time_slip_scale1.png",
                       wxBITMAP_TYPE_PNG);
    twiceImage.SaveFile(wxString(ORV_TEST_BINARY_DIR) + "/drag_time_slip_scale2.png",
                        wxBITMAP_TYPE_PNG);
    const int once = CardWidth(onceImage);
    const int twice = CardWidth(twiceImage);
    // Makes sure a whole card was found before the two widths are compared; two widths of 0 would
    // satisfy the ratio as well.
    ASSERT_GT(once, 300);
    // (Text widths round at each scale.)
    EXPECT_NEAR(2.0 * once, twice, 0.06 * twice);
}

TEST_F(DragStripFrameTest, ExportOfATabNeverShownRendersAtScaleOne) {
    // This host is not shown, so its tab has no page size on screen to measure against and the
    // scale falls back to 1.
    auto* hidden = new DragHostFrame;
    auto* tab = new DragStripFrame(hidden, wxID_ANY, "Hidden", wxDefaultPosition, wxSize(400, 300));
    EXPECT_DOUBLE_EQ(1.0, tab->ExportScale(800, 600));
    const wxImage image = tab->RenderTimeSlipImage(800, 600, false);
    // The card is drawn at its usual size all the same, so the export does not depend on the tab
    // having been painted.
    EXPECT_GT(CardWidth(image), 300);
    hidden->Destroy();
}

TEST_F(DragStripFrameTest, ExportWritesTheImageOfTheChosenTypeAndSize) {
    RunUnderWay();
    // The fields are the image type, whether it is grey, the width and the height.
    prompts_.choice = {wxBITMAP_TYPE_PNG, false, 800, 600};
    // The name has no extension; the export adds the one of the chosen type, .png here and .jpg
    // for the second image.
    prompts_.paths = {PathOf("slip")};
    Click(DragStripFrame::kExportButtonId);
    EXPECT_TRUE(prompts_.messages.empty());
    EXPECT_EQ(std::vector<std::string>{"Export Time Slip"}, prompts_.titles);
    wxImage colour;
    ASSERT_TRUE(colour.LoadFile(wxString::FromUTF8(PathOf("slip.png").c_str()), wxBITMAP_TYPE_PNG));
    EXPECT_EQ(800, colour.GetWidth());
    EXPECT_EQ(600, colour.GetHeight());
    // White around the card in print colours; the blue title is there.
    EXPECT_EQ(255, colour.GetRed(2, 2));
    EXPECT_EQ(255, colour.GetBlue(2, 2));
    bool blue = false;
    for (int y = 0; y < 600 && !blue; ++y) {
        for (int x = 0; x < 800 && !blue; ++x) {
            // Both limits are needed: white has a blue of 255 too, and its red of 255 is what
            // rules it out.
            blue = colour.GetBlue(x, y) > 200 && colour.GetRed(x, y) < 60;
        }
    }
    EXPECT_TRUE(blue);
    colour.SaveFile(wxString(ORV_TEST_BINARY_DIR) + "/drag_time_slip_export_800x600.png",
                    wxBITMAP_TYPE_PNG);

    prompts_.choice = {wxBITMAP_TYPE_JPEG, true, 400, 300};
    prompts_.paths = {PathOf("grey")};
    Click(DragStripFrame::kExportButtonId);
    wxImage grey;
    ASSERT_TRUE(grey.LoadFile(wxString::FromUTF8(PathOf("grey.jpg").c_str()), wxBITMAP_TYPE_JPEG));
    EXPECT_EQ(400, grey.GetWidth());
    int coloured = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 400; ++x) {
            const int r = grey.GetRed(x, y), g = grey.GetGreen(x, y), b = grey.GetBlue(x, y);
            // JPEG is lossy, so the channels of a grey pixel may drift apart a little. A pixel of
            // 100, 108, 104 passes, while one of 100, 113, 104 counts as coloured.
            if (std::abs(r - g) > 12 || std::abs(g - b) > 12) ++coloured;
        }
    }
    EXPECT_EQ(0, coloured) << "JPEG noise aside, grey";

    // Cancel in either dialog writes nothing.
    prompts_.exportOk = false;
    // A path is ready this time, so it is the refusal in the options dialog that stops the export.
    prompts_.paths = {PathOf("never")};
    Click(DragStripFrame::kExportButtonId);
    prompts_.exportOk = true;
    // The path may still be queued from the click before. With the queue empty, the options are
    // accepted and the file dialog is the one that cancels.
    prompts_.paths.clear();
    Click(DragStripFrame::kExportButtonId);
    EXPECT_FALSE(wxFileExists(wxString::FromUTF8(PathOf("never.png").c_str())));
}

TEST_F(DragStripFrameTest, LightsRepaintOnlyWhenTheirValueChanges) {
    DragStripRenderPanel* panel = tab_->GetLightsPanel();
    // The first paint has to be over before counting starts, or it would pass for the repaint of
    // the new state.
    ASSERT_TRUE(guitest::WaitUntilPainted(panel));
    int paints = 0;
    panel->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++paints;
        // A handler bound later runs first; without Skip() the panel's own paint handler would not
        // be called.
        event.Skip();
    });
    panel->SetLightState(2);
    ASSERT_TRUE(guitest::WaitFor([&] { return paints > 0; }, "a repaint for the new state"));
    // Lets any further paints of this change arrive, so that the count noted next is final.
    PumpWindowEvents();
    const int settled = paints;
    // The state is already 2 and the red light already off, so neither call may cause a paint. The
    // pumping after them gives a stray repaint the time to show up.
    panel->SetLightState(2);
    panel->SetRedLight(false);
    PumpWindowEvents();
    PumpWindowEvents();
    EXPECT_EQ(settled, paints);
    panel->SetRedLight(true);
    ASSERT_TRUE(guitest::WaitFor([&] { return paints > settled; }, "a repaint for the red light"));
    // What the panel shows is the picture of its values at its size.
    const CairoImage shown = panel->RenderPicture();
    // The picture is made for the client area, so it fills the panel with no border left and no
    // scaling.
    EXPECT_EQ(panel->GetClientSize().x, shown.GetWidth());
    EXPECT_EQ(panel->GetClientSize().y, shown.GetHeight());
}

}  // namespace

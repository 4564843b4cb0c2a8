// A classic dashboard tab in the running program, connected through the real worker to the
// simulated ELM327 on a pseudo-terminal: its boxes show the simulator's values as they change
// while monitoring, every refresh feeds each item exactly once, a recorded log played back
// shows each step's value, and a new log makes every item drop its data.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/child_frame.h"
#include "app/core/frame_menu_tables.h"
#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "app/core/obdii_worker.h"
#include "base/clock.h"
#include "dashboards/dash_board.h"
#include "dashboards/dashboard_box.h"
#include "dashboards/dashboard_frame.h"
#include "engine/core/obdii_pid_value.h"
#include "mainframe/kestrix_frame.h"
#include "settings/config/configuration_frame.h"
#include "settings/core/global_settings.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/dashboards/dashboard_box_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"
#include "tests/mainframe/program_app_fixture.h"

namespace {

using progtest::Utf8;

int64_t gDashNowMs = 0;
int64_t DashTestUtcMs() { return 1700000000000ll + gDashNowMs; }
int64_t DashTestMonotonicMs() { return gDashNowMs; }
const ClockSource kDashTestClock = {&DashTestUtcMs, &DashTestMonotonicMs};

// A tab after the dashboard that counts the frame's refreshes and log-file changes.
class DashCountingTab : public KestrixChildFrame {
public:
    explicit DashCountingTab(wxAuiMDIParentFrame* parent) { Create(parent, wxID_ANY, "counts"); }
    void OnRefresh() override { ++refreshes; }
    void OnLogFileChanged() override { ++logChanges; }
    int refreshes = 0;
    int logChanges = 0;
};

// The number a box's text shows; -1 for none.
double DashShownNumber(const wxString& text) {
    const std::string utf8 = Utf8(text);
    char* end = nullptr;
    const double number = std::strtod(utf8.c_str(), &end);
    return end != utf8.c_str() ? number : -1;
}

class DashboardProgramTest : public progtest::RunningProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        for (int32_t kind = 1; kind <= 4; ++kind) {
            kinds_.push_back(
                std::make_unique<ScopedDashboardItemKind>(ValueTextDashboardKind(kind)));
        }
        ASSERT_NO_FATAL_FAILURE(StartProgram(&prompts_, "/tmp/orv-dash-program.XXXXXX"));
        settings_->SetAutoSaveNewLogFiles(false);
        settings_->SetShowDataViewPromptDialog(false);
        settings_->SetPlaybackSpeed(0);
        settings_->SetLoopPlayback(false);
        settings_->SetLastSelectedVehicleKey(AddVehicle("1HGCM82633A004352"));
        vehicle_.SetVin("1HGCM82633A004352");
        vehicle_.SetRpm(800);
        vehicle_.SetSpeed(0);
        vehicle_.SetCoolant(40);
        ASSERT_NO_FATAL_FAILURE(StartSimulator(6));
        NewFrame(&notices_);
        ASSERT_NO_FATAL_FAILURE(ShowFrameAndConnect(&notices_, wxSize(900, 640)));
        MakeDashboard();
    }
    void TearDown() override {
        SetClockSource(nullptr);
        EndProgram();
    }

    // "Live" with an engine speed and a speed box, then the counting tab; the dashboard shown.
    void MakeDashboard() {
        ConfigurationTab* made =
            frame_->CreateDynamicTab(kClassicDashboardTabType, DashboardFrame::kTabId, "Dashboard");
        tab_ = dynamic_cast<DashboardFrame*>(made);
        ASSERT_NE(nullptr, tab_);
        tab_->SetTitle("Live");
        frame_->AddDynamicTab(made);
        DashBoard* view = tab_->GetView();
        const struct {
            int32_t kind;
            PercentRect at;
            const char* caption;
            const char* pid;
        } boxes[] = {{1, {5, 10, 40, 40}, "Engine speed", "SAE.RPM"},
                     {2, {55, 10, 40, 40}, "Speed", "SAE.VSS"}};
        for (const auto& box : boxes) {
            DashboardBox* made = view->AddBox(box.kind);
            made->SetPercentRect(box.at);
            made->SetPixelRect(view->PercentToPixelRect(box.at), false, true);
            ValueTextDashboardItem item(box.kind);
            item.caption = box.caption;
            item.parameter.unique_id = box.pid;
            view->SetItemInfo(view->GetBoxCount() - 1, item);
        }
        counts_ = new DashCountingTab(frame_);
        frame_->AddDynamicTab(counts_);
        frame_->ActivateTab(tab_);
        Pump();
    }
    ValueTextDashboardItem& Item(int index) {
        return *dynamic_cast<ValueTextDashboardItem*>(
            tab_->GetView()->GetBoxAt(index)->GetItemInfo());
    }
    bool Shows(double rpm, double speed) {
        return DashShownNumber(Item(0).lastDrawnText) == rpm &&
               DashShownNumber(Item(1).lastDrawnText) == speed;
    }
    void Command(int id) {
        frame_->ProcessMenuCommand(id);
        Pump();
    }
    LogFile& Log() { return frame_->GetLogFileManager().GetLogFile(); }
    double LoggedRpm(uint32_t frame) {
        ObdiiPidValue value;
        if (!Log().GetFramePidValue(frame, "SAE.RPM", value)) return -1;
        return GetPidValueNumber(value, false);
    }
    static bool Screenshot(wxWindow* window, const std::string& name) {
        return SaveWindowScreenshotAs(window, std::string(ORV_TEST_BINARY_DIR) + "/" + name);
    }

    QuietCommandPrompts prompts_;
    progtest::CountingConnectionPrompts notices_;
    progtest::ModalAnswers dialogs_;
    std::vector<std::unique_ptr<ScopedDashboardItemKind>> kinds_;
    DashboardFrame* tab_ = nullptr;
    DashCountingTab* counts_ = nullptr;
};

// While monitoring, the boxes follow the simulator's engine speed and speed, and every refresh
// of the frame's tabs has fed each item once.
TEST_F(DashboardProgramTest, BoxesFollowTheSimulatorWhileMonitoring) {
    const int refreshesBefore = counts_->refreshes;
    const int updatesBefore[] = {Item(0).updates, Item(1).updates};
    Command(kCmdMonitor);
    ASSERT_TRUE(PumpUntil([&] { return IsMonitoring(); }));
    ASSERT_TRUE(PumpUntil([&] { return Shows(800, 0); }))
        << Utf8(Item(0).lastDrawnText) << " " << Utf8(Item(1).lastDrawnText);
    EXPECT_TRUE(Screenshot(frame_, "dashboard_tab_monitoring_800.png"));

    vehicle_.SetRpm(2400);
    vehicle_.SetSpeed(88);
    ASSERT_TRUE(PumpUntil([&] { return Shows(2400, 88); }))
        << Utf8(Item(0).lastDrawnText) << " " << Utf8(Item(1).lastDrawnText);
    EXPECT_TRUE(Screenshot(frame_, "dashboard_tab_monitoring_2400.png"));

    Command(kCmdStop);
    ASSERT_TRUE(PumpUntil([&] { return !IsLoggingActive(); }));
    Pump();
    const int refreshes = counts_->refreshes - refreshesBefore;
    EXPECT_GT(refreshes, 1);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(refreshes, Item(i).updates - updatesBefore[i]) << "one update a refresh";
    }
    EXPECT_TRUE(dialogs_.shown.empty());
}

// A log recorded from the simulator and played back on a test clock: each step that moves the
// current frame shows that frame's engine speed; the three speeds recorded all appear. Starting
// the playback and a new log each make every item drop its data once, and the empty new log
// leaves the boxes blank.
TEST_F(DashboardProgramTest, APlayedBackLogShowsEachStepAndANewLogResetsTheItems) {
    vehicle_.SetRpm(1000);
    Command(kCmdRecord);
    ASSERT_TRUE(PumpUntil([&] { return IsRecording(); }));
    for (double rpm : {1000.0, 2000.0, 3000.0}) {
        vehicle_.SetRpm(rpm);
        uint32_t reached = 0;
        ASSERT_TRUE(PumpUntil([&] {
            const uint32_t count = Log().GetFrameCount();
            if (count == 0 || LoggedRpm(count - 1) != rpm) return false;
            if (reached == 0) reached = count;
            return count >= reached + 3;
        })) << rpm;
    }
    Command(kCmdStop);
    ASSERT_TRUE(PumpUntil([&] { return !IsLoggingActive(); }));
    Command(kCmdDisconnect);
    ASSERT_TRUE(PumpUntil([&] { return !IsObdiiConnected(); }));
    Pump();
    const uint32_t frames = Log().GetFrameCount();
    ASSERT_GE(frames, 9u);

    // The test clock goes on from the monotonic clock's present reading, which the frame's
    // redraw pacer has seen.
    gDashNowMs = MonotonicTimeMs();
    SetClockSource(&kDashTestClock);
    const int resetsBefore[] = {Item(0).resets, Item(1).resets};
    const int changesBefore = counts_->logChanges;
    Command(kCmdPlay);
    ASSERT_TRUE(frame_->IsPlaybackActive());
    EXPECT_EQ(changesBefore + 1, counts_->logChanges);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(resetsBefore[i] + 1, Item(i).resets);
    ASSERT_EQ(0u, Log().GetCurrentFrameIndex());
    ASSERT_TRUE(PumpUntil([&] { return DashShownNumber(Item(0).lastDrawnText) == LoggedRpm(0); }));

    // Each new frame is held (the Pause command) while the frame's paced refresh comes due on
    // the test clock, then playback resumes from it.
    std::vector<uint32_t> stepped;
    std::set<double> shown;
    uint32_t current = 0;
    for (int guard = 0; guard < 100000 && frame_->IsPlaybackActive(); ++guard) {
        gDashNowMs += 10;
        frame_->PlaybackStep();
        if (Log().GetCurrentFrameIndex() == current) continue;
        current = Log().GetCurrentFrameIndex();
        stepped.push_back(current);
        if (!frame_->IsPlaybackActive()) break;  // the last frame stops it
        Command(kCmdPause);
        const double expected = LoggedRpm(current);
        ASSERT_TRUE(PumpUntil([&] {
            ++gDashNowMs;
            return DashShownNumber(Item(0).lastDrawnText) == expected;
        })) << "frame "
            << current << ": " << Utf8(Item(0).lastDrawnText);
        ASSERT_EQ(current, Log().GetCurrentFrameIndex());
        shown.insert(expected);
        if (current == frames / 2) {
            EXPECT_TRUE(Screenshot(frame_, "dashboard_tab_playback.png"));
        }
        Command(kCmdPause);
    }
    // The last frame, shown after the stop.
    ASSERT_TRUE(PumpUntil([&] {
        ++gDashNowMs;
        return DashShownNumber(Item(0).lastDrawnText) == LoggedRpm(frames - 1);
    })) << Utf8(Item(0).lastDrawnText);
    EXPECT_FALSE(frame_->IsPlaybackActive()) << "stopped at the last frame";
    ASSERT_FALSE(stepped.empty());
    EXPECT_EQ(frames - 1, stepped.back());
    EXPECT_EQ(1u, shown.count(1000));
    EXPECT_EQ(1u, shown.count(2000));
    EXPECT_EQ(1u, shown.count(3000));

    Command(kCmdNewLogFile);
    ASSERT_EQ(0u, Log().GetFrameCount());
    EXPECT_EQ(changesBefore + 2, counts_->logChanges);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(resetsBefore[i] + 2, Item(i).resets);
    ASSERT_TRUE(
        PumpUntil([&] { return Item(0).lastDrawnText.empty() && Item(1).lastDrawnText.empty(); }));
    EXPECT_TRUE(dialogs_.shown.empty());
}

}  // namespace

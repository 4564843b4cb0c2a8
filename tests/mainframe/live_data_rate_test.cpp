// The main frame under the unpaced simulated ELM327: the real worker records four PIDs as fast
// as the pseudo-terminal carries them while the Data View and three recording tabs are open,
// and the frame's handlers run inside the toolkit's own event loop. Every value and frame must
// still reach every tab in order, the saved log must hold every recorded frame, a menu command
// posted meanwhile must be handled while the recording runs, and the tabs must be refreshed at
// the display rate, not once per frame. A tab made slow on purpose makes the view fall behind:
// the technical log says so once, and once more when it has caught up.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <wx/evtloop.h>

#include "app/core/frame_menu_tables.h"
#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "app/core/redraw_pacer.h"
#include "app/core/technical_log.h"
#include "mainframe/kestrix_frame.h"
#include "logging/data_view_frame.h"
#include "settings/core/global_settings.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"
#include "tests/mainframe/program_app_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The main frame with a monotonic clock around every event it handles: the longest handler
// (outermost only; what it handles inside counts as its own time).
class TimedFrame : public KestrixFrame {
public:
    TimedFrame() : KestrixFrame(nullptr, kMainFrameId, "KESTRIX") {}
    bool ProcessEvent(wxEvent& event) override {
        if (depth_++ > 0) {
            const bool handled = KestrixFrame::ProcessEvent(event);
            --depth_;
            return handled;
        }
        const Clock::time_point start = Clock::now();
        const bool handled = KestrixFrame::ProcessEvent(event);
        --depth_;
        const double ms = MsSince(start);
        if (ms > longestMs) {
            longestMs = ms;
            longestType = event.GetEventType();
            longestAtMs = std::chrono::duration<double, std::milli>(start - since).count();
        }
        return handled;
    }
    double longestMs = 0;
    wxEventType longestType = wxEVT_NULL;
    double longestAtMs = 0;
    Clock::time_point since = Clock::now();

private:
    int depth_ = 0;
};

// A tab that notes every value ("id@time stamp"), frame and refresh; slowValueMs makes each
// value take that long.
class RateRecordingTab : public KestrixChildFrame {
public:
    RateRecordingTab(wxAuiMDIParentFrame* parent, const wxString& name) {
        Create(parent, wxID_ANY, name);
    }
    void OnPidValue(const ObdiiPidValue* value) override {
        values.push_back(std::string(value->UniqueId.c_str()) + "@" +
                         std::to_string(value->TimeStamp));
        // A tab slow to take each value, as a heavy gauge is: the time it takes, not a wait.
        if (slowValueMs > 0) wxMilliSleep(slowValueMs);
        if (onValue) onValue();
    }
    void OnLogFrameComplete(int32_t index) override { frames.push_back(index); }
    void OnRefresh() override { ++refreshes; }

    std::vector<std::string> values;
    std::vector<int32_t> frames;
    int refreshes = 0;
    unsigned slowValueMs = 0;
    std::function<void()> onValue;
};

std::string EventName(wxEventType type) {
    if (type == EVT_PID_VALUE) return "PID value";
    if (type == EVT_LOG_FRAME_COMPLETE) return "frame complete";
    if (type == EVT_LOGGING_STATE) return "logging state";
    if (type == wxEVT_TIMER) return "timer";
    if (type == wxEVT_MENU) return "menu";
    return std::to_string(type);
}

const char* const kFourPids[] = {"SAE.RPM", "SAE.VSS", "SAE.ECT", "SAE.OBDSUP"};

class LiveDataRateTest : public progtest::RunningProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(StartProgram(&prompts_, "/tmp/orv-live-rate.XXXXXX"));
        InstallTechnicalLogSink(&techLog_);
        settings_->SetAutoSaveNewLogFiles(false);
        settings_->SetShowDataViewPromptDialog(false);
        settings_->SetLastSelectedVehicleKey(AddVehicle("1HGCM82633A004352"));
        vehicle_.SetVin("1HGCM82633A004352");
        vehicle_.SetRpm(1800);
        vehicle_.SetSpeed(50);
        vehicle_.SetCoolant(85);
        ASSERT_NO_FATAL_FAILURE(StartSimulator(6, false));
        frame_ = timed_ = new TimedFrame;
        NewFrame(&notices_, timed_);
        ShowFrame(wxSize(1000, 700));
        ASSERT_NO_FATAL_FAILURE(
            InitializeAndConnect([&] { return notices_.messages == 1 && IsObdiiConnected(); }));
        WaitForValidatedSystem();
        for (int i = 0; i < 3; ++i) {
            tabs_.push_back(new RateRecordingTab(frame_, wxString::Format("recording %d", i)));
            frame_->AddDynamicTab(tabs_.back());
        }
        for (KestrixChildFrame* tab : frame_->GetAllTabs()) {
            if (auto* view = dynamic_cast<DataViewFrame*>(tab)) dataView_ = view;
        }
        ASSERT_NE(nullptr, dataView_);
        frame_->ActivateTab(dataView_);
        Pump();
    }
    void TearDown() override {
        EndProgram();
        InstallTechnicalLogSink(nullptr);
    }

    static void StartRecording() {
        StringArray ids;
        for (const char* id : kFourPids) ids.Add(BaseString(id));
        PostObdiiCommand(StartLoggingCommandEvent(kLogSessionRecording, 1, ids));
    }

    // Every value the log holds, as the tabs note them, frame by frame.
    static std::vector<std::string> RecordedValues(const LogFile& log) {
        std::vector<std::string> recorded;
        for (uint32_t i = 0; i < log.GetFrameCount(); ++i) {
            for (const char* id : kFourPids) {
                ObdiiPidValue value;
                if (log.GetFramePidValue(i, id, value))
                    recorded.push_back(std::string(id) + "@" + std::to_string(value.TimeStamp));
            }
        }
        return recorded;
    }

    // Every tab got the same values in time order, every recorded value among them, and every
    // recorded frame in order.
    void ExpectEveryValueInOrder(const LogFile& log) {
        const std::vector<std::string> recorded = RecordedValues(log);
        ASSERT_FALSE(recorded.empty());
        const auto stamp = [](const std::string& entry) {
            return std::stoul(entry.substr(entry.find('@') + 1));
        };
        for (RateRecordingTab* tab : tabs_) {
            SCOPED_TRACE(progtest::Utf8(tab->GetTitle()));
            EXPECT_EQ(tabs_[0]->values, tab->values);
            EXPECT_EQ(tabs_[0]->frames, tab->frames);
            size_t at = 0;
            for (const std::string& entry : tab->values) {
                if (at < recorded.size() && entry == recorded[at]) ++at;
            }
            EXPECT_EQ(recorded.size(), at) << "the recorded values, in order, among the tab's";
            for (size_t i = 1; i < tab->values.size(); ++i)
                ASSERT_LE(stamp(tab->values[i - 1]), stamp(tab->values[i])) << i;
            EXPECT_GE(tab->frames.size() + 1, static_cast<size_t>(log.GetFrameCount()));
            for (size_t i = 1; i < tab->frames.size(); ++i)
                ASSERT_LT(tab->frames[i - 1], tab->frames[i]);
        }
    }

    // The technical log's lines that contain the text.
    std::vector<std::string> TechnicalLogLines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(progtest::Utf8(techLog_.GetText()));
        for (std::string line; std::getline(in, line);) {
            if (line.find(text) != std::string::npos) lines.push_back(line);
        }
        return lines;
    }

    TechnicalLog techLog_;
    QuietCommandPrompts prompts_;
    progtest::CountingConnectionPrompts notices_;
    TimedFrame* timed_ = nullptr;
    DataViewFrame* dataView_ = nullptr;
    std::vector<RateRecordingTab*> tabs_;
};

TEST_F(LiveDataRateTest, TenSecondsUnpacedKeepEveryValueAndTheEventLoopAnswers) {
    LogFile* log = GetCurrentLogFile();
    ASSERT_NE(nullptr, log);
    constexpr int kRecordMs = 10000;
    constexpr int kMenuAtMs = 5000;

    // The menu command: posted to the frame half-way, noted when its handler runs.
    double menuPostedMs = -1, menuHandledMs = -1;
    bool recordingWhenHandled = false;
    Clock::time_point started;
    frame_->Bind(
        wxEVT_MENU,
        [&](wxCommandEvent& event) {
            menuHandledMs = MsSince(started);
            recordingWhenHandled = IsRecording();
            event.Skip();
        },
        kCmdClearConsole);

    StartRecording();
    ASSERT_TRUE(PumpUntil([] { return IsRecording(); }));
    wxGUIEventLoop loop;
    bool stopPosted = false;
    progtest::Ticker menu([&] {
        menuPostedMs = MsSince(started);
        wxCommandEvent command(wxEVT_MENU, kCmdClearConsole);
        frame_->GetEventHandler()->AddPendingEvent(command);
    });
    progtest::Ticker stop([&] {
        stopPosted = true;
        PostObdiiCommand(StopLoggingCommandEvent());
    });
    progtest::Ticker watch([&] {
        if (stopPosted && !IsLoggingActive()) loop.Exit();
    });
    started = Clock::now();
    timed_->since = started;
    timed_->longestMs = 0;
    const int refreshesBefore = tabs_[0]->refreshes;
    menu.StartOnce(kMenuAtMs);
    stop.StartOnce(kRecordMs);
    watch.Start(50);
    loop.Run();
    watch.Stop();
    const double recordedMs = MsSince(started);
    const int refreshes = tabs_[0]->refreshes - refreshesBefore;
    const double longestMs = timed_->longestMs;
    const std::string longestName = EventName(timed_->longestType);
    // What was still queued when the session ended reaches the tabs too.
    Pump();

    const uint32_t frames = log->GetFrameCount();
    ASSERT_GE(menuHandledMs, 0) << "the menu command was handled";
    EXPECT_TRUE(recordingWhenHandled) << "while the recording ran";
    ExpectEveryValueInOrder(*log);
    // Refreshed at the display rate, not once per completed frame.
    EXPECT_LT(refreshes, static_cast<int>(frames));
    EXPECT_LE(refreshes, static_cast<int>(recordedMs / RedrawPacer::kIntervalMs) + 10);

    // The saved log holds every frame the worker recorded.
    const std::string path = folder_ + "/ten-seconds.lgf";
    LogFileManager& manager = frame_->GetLogFileManager();
    ASSERT_TRUE(manager.SaveLogFile(wxString::FromUTF8(path)));
    const std::vector<std::string> recorded = RecordedValues(*log);
    ASSERT_TRUE(manager.OpenLogFile(wxString::FromUTF8(path)));
    EXPECT_EQ(frames, manager.GetLogFile().GetFrameCount());
    EXPECT_EQ(recorded, RecordedValues(manager.GetLogFile()));

    std::printf("[ figures  ] %u frames, %zu values per tab in %.0f ms; %d refreshes (%.1f/s); "
                "menu command posted at %.0f ms, handled %.1f ms later; longest handler "
                "%.1f ms (%s at %.0f ms)\n",
                frames, tabs_[0]->values.size(), recordedMs, refreshes,
                refreshes * 1000.0 / recordedMs, menuPostedMs, menuHandledMs - menuPostedMs,
                longestMs, longestName.c_str(), timed_->longestAtMs);
    EXPECT_TRUE(SaveWindowScreenshot(frame_, "live_data_rate_data_view.png"));
}

TEST_F(LiveDataRateTest, ASlowTabMakesTheViewFallBehindOnceAndCatchUpWithEveryValue) {
    LogFile* log = GetCurrentLogFile();
    ASSERT_NE(nullptr, log);
    frame_->SetViewLagBoundMs(300);
    // Each value takes the slow tab 5 ms, longer than the simulator takes to answer, until the
    // view is behind: then the tab ends the session and is quick again.
    bool stopPosted = false;
    tabs_[1]->slowValueMs = 5;
    tabs_[1]->onValue = [&] {
        if (!stopPosted && frame_->IsViewBehind()) {
            stopPosted = true;
            tabs_[1]->slowValueMs = 0;
            PostObdiiCommand(StopLoggingCommandEvent());
        }
    };
    StartRecording();
    ASSERT_TRUE(PumpUntil([&] { return stopPosted && !IsLoggingActive(); }));
    ASSERT_TRUE(PumpUntil([&] { return !frame_->IsViewBehind(); }));
    Pump();
    tabs_[1]->onValue = nullptr;

    ExpectEveryValueInOrder(*log);
    const std::vector<std::string> behind = TechnicalLogLines("The view fell behind");
    const std::vector<std::string> caughtUp = TechnicalLogLines("The view caught up");
    EXPECT_EQ(1u, behind.size());
    EXPECT_EQ(1u, caughtUp.size());
    for (const std::string& line : behind) std::printf("[ tech log ] %s\n", line.c_str());
    for (const std::string& line : caughtUp) std::printf("[ tech log ] %s\n", line.c_str());
    // Redraws were dropped while behind: fewer refreshes than frames.
    EXPECT_LT(tabs_[0]->refreshes, static_cast<int>(log->GetFrameCount()));
}

}  // namespace

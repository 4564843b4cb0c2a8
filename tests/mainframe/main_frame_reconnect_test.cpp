// A lost link in the running program: the frame, the real worker and the simulated ELM327 on a
// pseudo-terminal (reached through a link in the test's own folder, so that a simulator started
// again keeps the port's name) or on a loopback TCP port. The simulator is stopped while the
// program is idle, monitoring or recording; started again, the program reconnects by itself
// and a recording goes on in the same log; not started again, Cancel ends the tries, the status
// fields say "Not Connected" and the window closes.
#include <gtest/gtest.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <wx/propgrid/propgrid.h>
#include <wx/statusbr.h>

#include "app/core/frame_menu_tables.h"
#include "app/core/global_accessors.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "app/core/status_scope.h"
#include "mainframe/kestrix_frame.h"
#include "app/status_dialog.h"
#include "logging/core/log_file_manager.h"
#include "session/connection_info_frame.h"
#include "settings/core/global_settings.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"

namespace {

using Clock = std::chrono::steady_clock;

const char kReconnectVin[] = "1HGCM82633A004352";

enum class Link { kPty, kTcp };
enum class Session { kIdle, kMonitoring, kRecording };

const char* Name(Link link) { return link == Link::kPty ? "pty" : "tcp"; }
const char* Name(Session session) {
    switch (session) {
        case Session::kIdle: return "idle";
        case Session::kMonitoring: return "monitoring";
        default: return "recording";
    }
}

// CPU time of every thread of this process but the main (GUI) one, in ms.
double OtherThreadsCpuMs() {
    double total = 0;
    const long ticks = sysconf(_SC_CLK_TCK);
    const std::string self = std::to_string(getpid());
    std::vector<std::string> tasks;
    if (FILE* list = popen(("ls /proc/" + self + "/task").c_str(), "r")) {
        char line[64];
        while (fgets(line, sizeof line, list)) {
            std::string tid(line);
            while (!tid.empty() && (tid.back() == '\n')) tid.pop_back();
            if (tid != self) tasks.push_back(tid);
        }
        pclose(list);
    }
    for (const std::string& tid : tasks) {
        FILE* stat = fopen(("/proc/" + self + "/task/" + tid + "/stat").c_str(), "r");
        if (stat == nullptr) continue;
        char text[1024] = {0};
        const size_t n = fread(text, 1, sizeof text - 1, stat);
        fclose(stat);
        text[n] = '\0';
        // The fields after the command name in parentheses: state is field 3, utime 14, stime 15.
        const char* p = strrchr(text, ')');
        if (p == nullptr) continue;
        unsigned long utime = 0, stime = 0;
        if (sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) ==
            2)
            total += 1000.0 * static_cast<double>(utime + stime) / static_cast<double>(ticks);
    }
    return total;
}

class ReconnectProgramTest : public progtest::RunningProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        // Under /dev/ so that the link in it names a serial device.
        ASSERT_NO_FATAL_FAILURE(StartProgram(&prompts_, "/dev/shm/orv_reconnect.XXXXXX"));
    }
    void TearDown() override {
        EndProgram();
        tcp_.reset();
    }

    // The simulator on the link, on the port name the program knows: the folder's link to the
    // new pseudo-terminal, or the TCP port taken the first time.
    void StartAdaptor(Link link) {
        sim::Elm327::Config config;
        config.protocol = 6;
        config.baud_divisor = false;
        sim::Link* wire = nullptr;
        if (link == Link::kPty) {
            pty_.reset(new sim::PtyLink);
            ASSERT_TRUE(pty_->Create());
            const std::string name = folder_ + "/adaptor";
            const std::string fresh = name + ".new";
            unlink(fresh.c_str());
            ASSERT_EQ(0, symlink(pty_->DevicePath().c_str(), fresh.c_str()));
            ASSERT_EQ(0, rename(fresh.c_str(), name.c_str()));
            settings_->SetObdiiInterfacePort(wxString::FromUTF8(name));
            wire = pty_.get();
        } else {
            tcp_.reset(new sim::TcpLink);
            ASSERT_TRUE(tcp_->Listen(4, tcpPort_));
            tcpPort_ = tcp_->Port();
            settings_->SetObdiiInterfacePort(
                wxString::Format("tcp://127.0.0.1:%u", static_cast<unsigned>(tcpPort_)));
            wire = tcp_.get();
        }
        settings_->SetObdiiInterfaceType("TESSOLD");
        elm_.reset(new sim::Elm327(wire, &vehicle_, config));
        elm_->Start();
    }
    // The adaptor goes away as a pulled one does: the simulator stops and its end of the link
    // closes (the terminal hangs up, the connection and the listener close).
    // The link goes with it, so that no port is reached through a terminal number that
    // another program may now hold.
    void KillAdaptor() {
        lastAttempt_.clear();
        elm_->Stop();
        elm_.reset();
        if (pty_) unlink((folder_ + "/adaptor").c_str());
        pty_.reset();
        tcp_.reset();
    }

    void Connect(Link link) {
        settings_->SetLastSelectedVehicleKey(AddVehicle(kReconnectVin));
        vehicle_.SetVin(kReconnectVin);
        ASSERT_NO_FATAL_FAILURE(StartAdaptor(link));
        NewFrame(&notices_);
        frame_->Bind(wxEventTypeTag<ConnectionStatusEvent>(EVT_CONNECTION_STATUS),
                     [this](ConnectionStatusEvent& event) {
                         if (event.GetChangedMask() == 7 && event.GetStateBits() == 3)
                             ++reconnects_;
                         event.Skip();
                     });
        frame_->Bind(wxEventTypeTag<StatusEvent>(EVT_STATUS), [this](StatusEvent& event) {
            const std::string text = event.GetStatusInfo().Text.c_str();
            if (event.IsActive() && text.find("Reconnecting") != std::string::npos &&
                text != lastAttempt_) {
                lastAttempt_ = text;
                ++attempts_;
            }
            event.Skip();
        });
        frame_->Bind(wxEventTypeTag<PidValueEvent>(EVT_PID_VALUE), [this](PidValueEvent& event) {
            ++values_;
            event.Skip();
        });
        ShowFrame();
        ASSERT_NO_FATAL_FAILURE(
            InitializeAndConnect([&] { return notices_.messages == 1 && IsObdiiConnected(); }));
        WaitForValidatedSystem();
    }

    void Begin(Session session) {
        if (session == Session::kIdle) return;
        const int from = values_;
        frame_->ProcessMenuCommand(session == Session::kRecording ? kCmdRecord : kCmdMonitor);
        ASSERT_TRUE(PumpUntil([&] { return IsLoggingActive() && values_ >= from + 20; }));
        if (session == Session::kRecording) {
            ASSERT_TRUE(PumpUntil([&] { return Log().GetFrameCount() >= 5; }));
        }
    }

    LogFile& Log() { return frame_->GetLogFileManager().GetLogFile(); }

    // Handles events until the deadline: the one timed wait, the length of an outage.
    static void PumpUntilTime(Clock::time_point deadline) {
        while (Clock::now() < deadline) PumpWindowEvents(false);
    }

    // No frame's time before the one before it (a fast link fits two in a millisecond), each PID
    // at most once in a frame.
    void ExpectFramesInOrderAndSingle(uint32_t from) {
        for (uint32_t i = from; i < Log().GetFrameCount(); ++i) {
            if (i > 0) {
                ASSERT_GE(Log().GetFrameTime(i), Log().GetFrameTime(i - 1)) << i;
            }
            std::set<std::string> ids;
            for (uint32_t j = 0; j < Log().GetFramePidCount(i); ++j) {
                ObdiiPidValue value;
                ASSERT_TRUE(Log().GetFramePidValueByIndex(i, j, value));
                EXPECT_TRUE(ids.insert(value.UniqueId.c_str()).second)
                    << value.UniqueId.c_str() << " twice in frame " << i;
            }
        }
    }

    // The adaptor killed in the session and started again after the outage: the program
    // reconnects with the first try after the return, and a recording goes on in its log.
    void OutageAndReturn(Link link, Session session, std::chrono::seconds outage) {
        SCOPED_TRACE(std::string(Name(link)) + ", " + Name(session));
        ASSERT_NO_FATAL_FAILURE(Begin(session));
        std::vector<int64_t> timesBefore;
        const int before = reconnects_;
        const int attemptsBefore = attempts_;
        KillAdaptor();
        const Clock::time_point back = Clock::now() + outage;
        ASSERT_TRUE(PumpUntil([&] { return attempts_ > attemptsBefore; }));
        for (uint32_t i = 0; i < Log().GetFrameCount(); ++i)
            timesBefore.push_back(Log().GetFrameTime(i));
        PumpUntilTime(back);
        EXPECT_TRUE(IsObdiiConnected()) << "the connection waits for the adaptor";
        const int attemptsAtReturn = attempts_;
        const Clock::time_point returned = Clock::now();
        ASSERT_NO_FATAL_FAILURE(StartAdaptor(link));
        ASSERT_TRUE(PumpUntil([&] { return reconnects_ > before; }));
        const double seconds = std::chrono::duration<double>(Clock::now() - returned).count();
        RecordProperty("reconnect_after_return_ms", static_cast<int>(seconds * 1000));
        std::printf("%s %s outage %lld s: reconnected %.1f s after the return, try %d\n",
                    Name(link), Name(session), static_cast<long long>(outage.count()), seconds,
                    attempts_ - attemptsBefore);
        EXPECT_LE(attempts_, attemptsAtReturn + 1) << "the first try after the return connects";
        EXPECT_TRUE(IsObdiiConnected());
        if (session == Session::kIdle) return;
        // The values come again; a recording adds frames to the same log.
        const int valuesAtReturn = values_;
        ASSERT_TRUE(PumpUntil([&] { return values_ >= valuesAtReturn + 20; }));
        EXPECT_TRUE(IsLoggingActive());
        if (session == Session::kRecording) {
            const uint32_t target = static_cast<uint32_t>(timesBefore.size()) + 5;
            ASSERT_TRUE(PumpUntil([&] { return Log().GetFrameCount() >= target; }));
            for (size_t i = 0; i < timesBefore.size(); ++i)
                EXPECT_EQ(timesBefore[i], Log().GetFrameTime(static_cast<uint32_t>(i))) << i;
            ExpectFramesInOrderAndSingle(0);
            // The outage's frames are missing: one frame comes the outage after the one before
            // (the frame under way at the loss is finished after the reconnect, at its own time).
            int64_t longestGap = 0;
            for (uint32_t i = 1; i < Log().GetFrameCount(); ++i)
                longestGap =
                    std::max(longestGap, Log().GetFrameTime(i) - Log().GetFrameTime(i - 1));
            EXPECT_GE(longestGap, static_cast<int64_t>(outage.count()) * 1000);
        }
        frame_->ProcessMenuCommand(kCmdStop);
        ASSERT_TRUE(PumpUntil([&] { return !IsLoggingActive(); }));
    }

    progtest::CountingConnectionPrompts notices_;
    QuietCommandPrompts prompts_;
    std::unique_ptr<sim::TcpLink> tcp_;
    uint16_t tcpPort_ = 0;
    int reconnects_ = 0;
    int attempts_ = 0;
    int values_ = 0;
    std::string lastAttempt_;
};

const Link kLinks[] = {Link::kPty, Link::kTcp};
const Session kSessions[] = {Session::kIdle, Session::kMonitoring, Session::kRecording};

// One connection, the outages one after the other: idle, then monitoring, then recording.
TEST_F(ReconnectProgramTest, AFiveSecondOutageOnTheTerminalReconnectsByItselfInEverySession) {
    ASSERT_NO_FATAL_FAILURE(Connect(Link::kPty));
    for (Session session : kSessions)
        ASSERT_NO_FATAL_FAILURE(OutageAndReturn(Link::kPty, session, std::chrono::seconds(5)));
}

TEST_F(ReconnectProgramTest, AFiveSecondOutageOnTcpReconnectsByItselfInEverySession) {
    ASSERT_NO_FATAL_FAILURE(Connect(Link::kTcp));
    for (Session session : kSessions)
        ASSERT_NO_FATAL_FAILURE(OutageAndReturn(Link::kTcp, session, std::chrono::seconds(5)));
}

// Long: the back-off has reached its longer waits when the adaptor comes back. One link and
// session a test, so that the long outages run side by side.
class ReconnectLongOutageTest : public ReconnectProgramTest,
                                public testing::WithParamInterface<std::tuple<Link, Session>> {};

TEST_P(ReconnectLongOutageTest, LongOutageReconnectsAndTheSessionGoesOn) {
    const Link link = std::get<0>(GetParam());
    ASSERT_NO_FATAL_FAILURE(Connect(link));
    OutageAndReturn(link, std::get<1>(GetParam()), std::chrono::seconds(40));
}

INSTANTIATE_TEST_SUITE_P(EveryLinkAndSession, ReconnectLongOutageTest,
                         testing::Combine(testing::ValuesIn(kLinks), testing::ValuesIn(kSessions)),
                         [](const testing::TestParamInfo<std::tuple<Link, Session>>& info) {
                             std::string name = std::string(Name(std::get<0>(info.param))) + "_" +
                                                Name(std::get<1>(info.param));
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// Not started again: between the tries the worker waits without using the processor; Cancel
// ends the tries at once, every status field then says "Not Connected", the console names the
// cause, and the window closes.
TEST_F(ReconnectProgramTest, CancelEndsTheTriesAndTheWindowCloses) {
    for (Link link : kLinks) {
        SCOPED_TRACE(Name(link));
        apptest::MessageRecorder messages;
        ASSERT_NO_FATAL_FAILURE(Connect(link));
        ASSERT_NO_FATAL_FAILURE(Begin(Session::kRecording));
        KillAdaptor();
        ASSERT_TRUE(PumpUntil([&] { return attempts_ >= 3; }));
        // From the third try to the fourth: a wait of 4 s and one try.
        const double cpuBefore = OtherThreadsCpuMs();
        const Clock::time_point from = Clock::now();
        ASSERT_TRUE(PumpUntil([&] { return attempts_ >= 4; }));
        const double wallMs =
            std::chrono::duration<double, std::milli>(Clock::now() - from).count();
        const double share = (OtherThreadsCpuMs() - cpuBefore) / wallMs;
        std::printf("%s: worker and other threads used %.2f %% of a core between tries\n",
                    Name(link), 100.0 * share);
        EXPECT_LT(share, 0.05);

        StatusDialog* dialog = frame_->GetStatusDialog();
        ASSERT_NE(nullptr, dialog);
        ASSERT_TRUE(PumpUntil([&] { return dialog->GetStatusList().CancelDisplayed(); }));
        const Clock::time_point cancelled = Clock::now();
        const int attemptsAtCancel = attempts_;
        ASSERT_TRUE(PumpUntil([&] { return !IsObdiiConnected(); }));
        std::printf("%s: the connection closed %.0f ms after the cancel\n", Name(link),
                    std::chrono::duration<double, std::milli>(Clock::now() - cancelled).count());
        EXPECT_EQ(attemptsAtCancel, attempts_) << "no try after the cancel";
        Pump();
        EXPECT_FALSE(IsLoggingActive());
        EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo,
                                    "The vehicle connection was lost and reconnecting was "
                                    "cancelled."));

        wxStatusBar* bar = frame_->GetStatusBar();
        ASSERT_NE(nullptr, bar);
        bool notConnected = false;
        for (int i = 0; i < bar->GetFieldsCount(); ++i) {
            const std::string text = progtest::Utf8(bar->GetStatusText(i));
            EXPECT_EQ(std::string::npos, text.find("Connected:")) << text;
            if (text == "Not Connected") notConnected = true;
        }
        EXPECT_TRUE(notConnected);
        auto* settingsTab =
            dynamic_cast<ConnectionInfoFrame*>(frame_->GetFixedTab(kObdiiSettingsTab));
        ASSERT_NE(nullptr, settingsTab);
        frame_->ActivateTab(settingsTab);
        Pump();
        wxPropertyGrid* grid = settingsTab->GetConnectionGrid();
        EXPECT_EQ("No", progtest::Utf8(grid->GetPropertyValueAsString("Connected")));
        EXPECT_EQ("00:00:00", progtest::Utf8(grid->GetPropertyValueAsString("Duration")));
        if (link == Link::kPty) {
            frame_->SetSize(wxRect(0, 0, 1150, 760));
            Pump();
            EXPECT_TRUE(SaveWindowScreenshot(frame_, "reconnect_given_up.png"));
        }

        frame_->SetForcedExitHandler([] {});
        frame_->Close(false);
        ASSERT_TRUE(PumpUntil([&] { return frame_ == nullptr; }));
        ASSERT_NO_FATAL_FAILURE(EndProgram());
        ASSERT_NO_FATAL_FAILURE(SetUp());
        reconnects_ = attempts_ = values_ = 0;
        lastAttempt_.clear();
        notices_.messages = 0;
    }
}

// The window closes at any moment of a reconnect: the close stops the session and disconnects,
// which ends the reconnect and its status.
TEST_F(ReconnectProgramTest, TheWindowClosesWhileTheTriesGoOn) {
    ASSERT_NO_FATAL_FAILURE(Connect(Link::kTcp));
    ASSERT_NO_FATAL_FAILURE(Begin(Session::kMonitoring));
    KillAdaptor();
    ASSERT_TRUE(PumpUntil([&] { return attempts_ >= 2; }));
    frame_->SetForcedExitHandler([] {});
    frame_->Close(false);
    ASSERT_TRUE(PumpUntil([&] { return frame_ == nullptr; }));
    EXPECT_FALSE(IsObdiiConnected());
    EXPECT_FALSE(IsLoggingActive());
}

}  // namespace

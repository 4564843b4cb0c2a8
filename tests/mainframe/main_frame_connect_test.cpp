// The main frame's Connect command and connection check: the Connect dialog's results as the
// frame routes them, the connection-required question before it, and the OBD-II Settings tab
// among the fixed tabs.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/child_frame.h"
#include "app/core/frame_menu_tables.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "mainframe/command_prompts.h"
#include "mainframe/kestrix_frame.h"
#include "session/connection_commands.h"
#include "session/connection_info_frame.h"
#include "storage/log_file_api.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/mainframe/program_app_fixture.h"

namespace {

// Runs the main frame's Connect command and its connection check against scripted answers, so that
// no connection window waits for a user. A test fills the answer queues, triggers the command
// through the frame, then checks which prompts were asked, in what order, and which worker
// commands were left in the queue. The prompt object, session state, command queue and log file
// are shared beyond a single test, so the fixture resets them before and after each one. Window
// events are pumped where a check depends on the frame having settled.
void ConnectPump() { PumpWindowEvents(true); }

// The real prompts but for the two connection windows, whose answers come from scripts.
class ConnectPrompts : public WindowCommandPrompts {
public:
    ConnectPrompts() : WindowCommandPrompts(nullptr) {}
    // Each call takes one answer from the front; once the script runs out the dialog reports
    // Cancel, so a test that expects repeated dialogs must queue one entry per showing.
    std::deque<std::pair<int, bool>> dialogAnswers;  // result, aux-only flag
    std::deque<int> questionAnswers;
    std::vector<std::string> asked;

    int RunConnectDialog(VehicleManager*, bool& auxOnly) override {
        asked.push_back("connect dialog");
        // On this path auxOnly keeps the value the caller passed in.
        if (dialogAnswers.empty()) return wxID_CANCEL;
        const auto answer = dialogAnswers.front();
        dialogAnswers.pop_front();
        auxOnly = answer.second;
        return answer.first;
    }
    int AskConnectionRequired() override {
        asked.push_back("connection required?");
        if (questionAnswers.empty()) return wxID_CANCEL;
        const int answer = questionAnswers.front();
        questionAnswers.pop_front();
        return answer;
    }
};

class MainFrameConnectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        apptest::SetSessionState(false, kLogSessionNone, 0);
        // Drains commands left from earlier, since the tests count what is in the queue.
        apptest::TakeQueuedCommands();
        LogFileApiClear();
        SetCommandPrompts(&prompts_);
        program_ = std::make_unique<ScopedProgramApp>();
        frame_ = new KestrixFrame(nullptr, KestrixFrame::kMainFrameId, "KESTRIX");
        frame_->SetSize(900, 600);
        program_->SetFrame(frame_);
        frame_->Show();
        ConnectPump();
    }
    void TearDown() override {
        // frame_ is still null if SetUp ended before creating it, and TearDown runs even then.
        if (frame_) frame_->Close(true);
        // wxWidgets defers the deletion of a closed top-level window, so events are pumped before
        // the program object goes away.
        ConnectPump();
        program_.reset();
        // The installed pointer refers to a member of this fixture and must not outlive it.
        SetCommandPrompts(nullptr);
        apptest::SetSessionState(false, kLogSessionNone, 0);
        apptest::TakeQueuedCommands();
        LogFileApiClear();
    }
    void Connect() { frame_->ProcessMenuCommand(kCmdConnect); }

    ConnectPrompts prompts_;
    std::unique_ptr<ScopedProgramApp> program_;
    KestrixFrame* frame_ = nullptr;
};

TEST_F(MainFrameConnectTest, TheSettingsTabIsTheConnectionInfoFrame) {
    auto* tab = dynamic_cast<ConnectionInfoFrame*>(frame_->GetFixedTab(kObdiiSettingsTab));
    ASSERT_NE(nullptr, tab);
    EXPECT_EQ(14000, tab->GetId());
    EXPECT_EQ("OBD-II Settings", tab->GetTitle());
}

TEST_F(MainFrameConnectTest, ConnectPostsTheOpenCommandWithTheAuxOnlyFlag) {
    // The frame has no vehicle manager before its start-up: no diagnostic system is named.
    prompts_.dialogAnswers = {{wxID_OK, true}};
    Connect();
    auto commands = apptest::TakeQueuedCommands();
    ASSERT_EQ(1u, commands.size());
    // A reference cast throws std::bad_cast if the queued command is of another type, which fails
    // the test.
    const auto& open = dynamic_cast<const OpenConnectionCommandEvent&>(*commands[0]);
    EXPECT_STREQ("", open.GetDiagnosticSystemId().c_str());
    EXPECT_TRUE(open.IsDummyConnection());
}

TEST_F(MainFrameConnectTest, AdjustSettingsBringsTheSettingsTabForwardAndCancelDoesNothing) {
    prompts_.dialogAnswers = {{kConnectAdjustSettings, false}};
    Connect();
    ConnectPump();
    EXPECT_EQ(frame_->GetFixedTab(kObdiiSettingsTab), frame_->GetActiveTab());
    EXPECT_TRUE(apptest::TakeQueuedCommands().empty());

    // Leaves the settings tab that the first half activated; otherwise the EXPECT_NE below would
    // fail even though Cancel did nothing.
    frame_->ShowDiagnosticsStartPage();
    prompts_.dialogAnswers = {{wxID_CANCEL, false}};
    Connect();
    ConnectPump();
    EXPECT_NE(frame_->GetFixedTab(kObdiiSettingsTab), frame_->GetActiveTab());
    EXPECT_TRUE(apptest::TakeQueuedCommands().empty());
    EXPECT_EQ((std::vector<std::string>{"connect dialog", "connect dialog"}), prompts_.asked);
}

TEST_F(MainFrameConnectTest, ChangeVehicleShowsANewDialogAfterTheVehicleManager) {
    // The first answer leads back to a second dialog, whose OK posts the single command counted
    // below.
    prompts_.dialogAnswers = {{kConnectChangeVehicle, false}, {wxID_OK, false}};
    Connect();
    EXPECT_EQ((std::vector<std::string>{"connect dialog", "connect dialog"}), prompts_.asked);
    EXPECT_EQ(1u, apptest::TakeQueuedCommands().size());
}

TEST_F(MainFrameConnectTest, WhileConnectedConnectShowsNothing) {
    apptest::SetSessionState(true, kLogSessionNone, 0);
    // An OK is scripted although no dialog is expected, so one shown by mistake would be recorded
    // in asked instead of passing unnoticed.
    prompts_.dialogAnswers = {{wxID_OK, false}};
    Connect();
    EXPECT_TRUE(prompts_.asked.empty());
    EXPECT_TRUE(apptest::TakeQueuedCommands().empty());
}

TEST_F(MainFrameConnectTest, NotConnectedTheQuestionsOkRunsConnectAndAnswersTheCallersFlag) {
    for (const bool connectAfter : {true, false}) {
        prompts_.asked.clear();
        prompts_.questionAnswers = {wxID_OK};
        // The dialog is cancelled in both rounds, so the differing results, true then false, can
        // only come from the argument.
        prompts_.dialogAnswers = {{wxID_CANCEL, false}};
        // The flag's value whether or not the Connect dialog then connects.
        EXPECT_EQ(connectAfter, frame_->CheckConnectionRequired(connectAfter));
        EXPECT_EQ((std::vector<std::string>{"connection required?", "connect dialog"}),
                  prompts_.asked);
    }
    prompts_.asked.clear();
    prompts_.questionAnswers = {wxID_CANCEL};
    // Passing true shows that Cancel on the question overrides the caller's flag.
    EXPECT_FALSE(frame_->CheckConnectionRequired(true));
    EXPECT_EQ((std::vector<std::string>{"connection required?"}), prompts_.asked);
    EXPECT_TRUE(apptest::TakeQueuedCommands().empty());
}

}  // namespace

// The diagnostic tabs inside the running program: the main frame as the application builds it
// (with the program's application object and global settings), the real worker thread, the
// program's definition databases and the simulated ELM327 on a pseudo-terminal. The user's
// answers are scripted: message boxes through a modal hook, the frame's own prompts through
// recording stand-ins. The worker's notifications that reach the frame are noted by name.
#ifndef ORV_TESTS_MAINFRAME_DIAGNOSTIC_PROGRAM_FIXTURE_H
#define ORV_TESTS_MAINFRAME_DIAGNOSTIC_PROGRAM_FIXTURE_H

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/modalhook.h>
#include <wx/timer.h>

#include "mainframe/command_prompts.h"
#include "mainframe/fixed_tabs.h"
#include "mainframe/kestrix_frame.h"
#include "session/connection_prompt_dialogs.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/base/wait_until.h"
#include "tests/mainframe/program_app_fixture.h"
#include "tests/sim/sim_elm327.h"
#include "tests/sim/sim_link.h"
#include "tests/sim/sim_vehicle.h"

class GlobalSettings;
class wxListCtrl;

namespace progtest {

using apptest::Utf8;

// A vehicle row (2004 Make Model Sedan, the VIN given) in the fleet database file, which is
// made when missing; its key.
int32_t AddFleetVehicle(const std::string& databasePath, const std::string& vin);
// Closes the frame by force without the forced-exit handler's end of the process and handles
// the events until it is gone; the pointer, which the frame's destruction may clear, is null
// afterwards.
void CloseTestFrame(KestrixFrame*& frame);

// Runs a function from the event loop after the delay, or every period.
class Ticker : public wxTimer {
public:
    explicit Ticker(std::function<void()> tick) : tick_(std::move(tick)) {}
    void Notify() override { tick_(); }

private:
    std::function<void()> tick_;
};

// Every modal dialog: message boxes are noted ("caption: message") and answered with the next
// of answers (wxID_OK when none is left); other dialogs are noted by title and cancelled.
class ModalAnswers : public wxModalDialogHook {
public:
    ModalAnswers() { Register(); }
    ~ModalAnswers() override { Unregister(); }
    std::deque<int> answers;
    std::vector<std::string> shown;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
};

// The frame's prompts: the connection-required question answers connectionAnswer and the
// Connect dialog Cancel; both are noted in the log, and so is every error text.
class ScriptedCommandPrompts : public QuietCommandPrompts {
public:
    explicit ScriptedCommandPrompts(std::vector<std::string>* log) : log_(log) {}
    void ShowError(const wxString& text, const wxString&) override;
    int RunConnectDialog(VehicleManager*, bool& auxOnly) override;
    int AskConnectionRequired() override;
    int connectionAnswer = wxID_CANCEL;

private:
    std::vector<std::string>* log_;
};

// The connection notices: the start-up prompt is declined, the "Connected" message noted.
class QuietConnectionPrompts : public ConnectionPrompts {
public:
    explicit QuietConnectionPrompts(std::vector<std::string>* log) : log_(log) {}
    void ShowConnectionMessage(wxWindow*) override { log_->push_back("message"); }
    int ShowConnectPrompt(wxWindow*) override { return wxID_CANCEL; }

private:
    std::vector<std::string>* log_;
};

// The connection notices answered without windows: the start-up prompt is declined, the
// "Connected" messages counted.
class CountingConnectionPrompts : public ConnectionPrompts {
public:
    void ShowConnectionMessage(wxWindow*) override { ++messages; }
    int ShowConnectPrompt(wxWindow*) override { return wxID_CANCEL; }
    int messages = 0;
};

// The running program around a test: the program's application object and global settings,
// the frame, the real worker thread and the simulated ELM327 on a pseudo-terminal.
class RunningProgramTest : public ::testing::Test {
protected:
    // The application object with the fleet database at FleetPath(), no default configuration
    // and no plugins, the prompts as the frame's and the log library cleared. With a folder
    // pattern ("/tmp/name.XXXXXX") folder_ is a folder of its own, removed by EndProgram;
    // without one it is the program's temporary folder.
    void StartProgram(CommandPrompts* prompts, const char* folderPattern = nullptr);
    // Closes the frame, stops the worker and the simulator, drops queued commands, restores the
    // prompts, clears the log library and ends the application object (and its folder);
    // onceClosed runs when the frame is gone, before the worker is stopped.
    void EndProgram(const std::function<void()>& onceClosed = nullptr);
    // Without the worker: the session idle with no queued commands, the log library cleared,
    // the prompts as the frame's and the application object with its global settings.
    void StartIdleProgram(CommandPrompts* prompts);
    // Closes the frame, ends the application object, restores the prompts and leaves the
    // session idle again.
    void EndIdleProgram();
    std::string FleetPath() const { return folder_ + "/fleet.db"; }
    // A vehicle row (2004 Make Model Sedan) in the fleet database at the settings' path.
    int32_t AddVehicle(const std::string& vin);
    // The simulator on the protocol (2 J1850 VPW, 6 CAN 11-bit 500 kbit/s) as the interface;
    // unpaced, it answers at once.
    void StartSimulator(int protocol, bool paced = true);
    // The main frame (the one given, or a new one) given to the application object, with the
    // connection notices (when given); frame_ is cleared when it is destroyed.
    void NewFrame(ConnectionPrompts* notices, KestrixFrame* frame = nullptr);
    // Shows the frame (at the size when one is given) and handles the events.
    void ShowFrame(const wxSize& size = wxDefaultSize);
    // Initialize with the worker running, then Connect until the condition holds.
    void InitializeAndConnect(const std::function<bool()>& connected);
    // Until the connection's PID validation is stored, then handles the events.
    void WaitForValidatedSystem();
    // Shows the frame at the size, connects it until the first connection notice has come, and
    // waits until its PID validation is stored.
    void ShowFrameAndConnect(CountingConnectionPrompts* notices,
                             const wxSize& frameSize = wxDefaultSize);
    // The start of the tests that follow live values: StartProgram in a folder of the pattern,
    // new logs not saved on their own and no data-view prompt, a vehicle of the VIN added,
    // selected and simulated on the protocol (with the values vehicle_ has), then a new frame
    // with the notices shown at the size, connected, its PID validation stored.
    void StartConnectedProgram(CommandPrompts* prompts, const char* folderPattern,
                               CountingConnectionPrompts* notices, const wxSize& frameSize,
                               const std::string& vin = "1HGCM82633A004352", int protocol = 6);

    // Handles events until the condition holds; false after the guard (a hang, not speed).
    static bool PumpUntil(const std::function<bool()>& done,
                          std::chrono::milliseconds deadline = testwait::kDeadline);
    static void Pump();

    std::unique_ptr<ScopedProgramApp> program_;
    std::string folder_;
    GlobalSettings* settings_ = nullptr;
    KestrixFrame* frame_ = nullptr;
    sim::Vehicle vehicle_;
    std::unique_ptr<sim::PtyLink> pty_;
    std::unique_ptr<sim::Elm327> elm_;

private:
    bool ownFolder_ = false;
};

class DiagnosticProgramTest : public RunningProgramTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The frame with the test's prompts; the frame's commands are noted as "cmd:<name>", the
    // worker's notifications to it as "<name>".
    void MakeFrame();
    // Start-up with the vehicle selected, then Connect through the frame, until the after-connect
    // steps have asked for the PID table.
    void ConnectToSimulator(int32_t key, int protocol);
    // Until the connection's PID validation is stored and the table it asked for has arrived.
    void WaitForPidValidation();

    // Presses the tab's button as a click does.
    static void Click(wxWindow* tab, int id);
    // The frame at the screen's corner, large enough for the tabs' columns, saved by
    // SaveWindowScreenshot (in the app tests' build folder).
    bool Screenshot(const std::string& name);
    size_t Count(const std::string& entry) const;
    // The log entries from index `from` on that are one of the names.
    std::vector<std::string> Since(size_t from, const std::vector<std::string>& names) const;

    template <typename T>
    T* Tab(FixedTab which) {
        T* tab = dynamic_cast<T*>(frame_->GetFixedTab(which));
        EXPECT_NE(nullptr, tab);
        return tab;
    }

    std::vector<std::string> log_;
    // Runs for each of the frame's commands after it is noted, before it is queued.
    std::function<void(const std::string& name)> onCommand;
    ScriptedCommandPrompts commandPrompts_{&log_};
    QuietConnectionPrompts notices_{&log_};
    ModalAnswers dialogs_;
};

// The rows of a code list as "DTC|Description|ECU".
std::vector<std::string> ListRows(wxListCtrl* list);

}  // namespace progtest

#endif

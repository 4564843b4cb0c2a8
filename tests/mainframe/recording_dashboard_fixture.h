// The running program recording from the simulated ELM327 on a pseudo-terminal through the
// real worker (engine speed 3000 to begin with), connected, with a classic dashboard tab of one
// box of an item kind as the program registers it: the ground of the tests that watch an item
// follow the recording and a replayed log on the screen.
#ifndef ORV_TESTS_MAINFRAME_RECORDING_DASHBOARD_FIXTURE_H
#define ORV_TESTS_MAINFRAME_RECORDING_DASHBOARD_FIXTURE_H

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dashboards/core/box_geometry.h"
#include "tests/dashboards/dashboard_box_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"
#include "tests/mainframe/program_app_fixture.h"

class DashboardBox;
class DashboardFrame;
class LogFile;

class RecordingDashboardTest : public progtest::RunningProgramTest {
protected:
    void TearDown() override;

    // Registers the kind (its registration put back at the end), starts the program in a
    // folder of the pattern, connects to the simulator and adds a dashboard tab whose one box
    // of the kind stands at the percent rectangle; box_ is that box.
    void StartWithDashboardBox(int32_t kind, const std::function<void()>& registerKind,
                               const char* folderPattern, const PercentRect& at);
    // Shows the tab and waits until the box has painted.
    void ShowDashboardTab();

    void Command(int id);
    LogFile& Log();
    // The engine speed the frame logged; -1 without one.
    double LoggedRpm(uint32_t frame);
    bool Screenshot(const std::string& name);

    std::unique_ptr<ScopedDashboardItemKind> kindGuard_;
    QuietCommandPrompts prompts_;
    progtest::CountingConnectionPrompts notices_;
    progtest::ModalAnswers dialogs_;
    DashboardFrame* tab_ = nullptr;
    DashboardBox* box_ = nullptr;
};

#endif

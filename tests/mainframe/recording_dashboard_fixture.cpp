/*
 * Starts the program with one dashboard box in place, then lets tests drive it by menu command and
 * read back what was logged and painted. StartWithDashboardBox has to succeed first, because it
 * fills the tab and box pointers that ShowDashboardTab uses. Both pointers are borrowed from the
 * running frame, so they are of no use once TearDown has ended the program.
 */
#include "tests/mainframe/recording_dashboard_fixture.h"

#include <gtest/gtest.h>

#include "app/core/log_file.h"
#include "app/core/obdii_worker.h"
#include "dashboards/dash_board.h"
#include "dashboards/dashboard_box.h"
#include "dashboards/dashboard_frame.h"
#include "engine/core/obdii_pid_value.h"
#include "mainframe/kestrix_frame.h"
#include "settings/config/configuration_frame.h"
#include "settings/core/global_settings.h"
#include "tests/app/app_gui_fixture.h"

void RecordingDashboardTest::TearDown() {
    EndProgram();
    // The item kind stays registered until the program that draws with it has ended.
    kindGuard_.reset();
}

void RecordingDashboardTest::StartWithDashboardBox(int32_t kind,
                                                   const std::function<void()>& registerKind,
                                                   const char* folderPattern,
                                                   const PercentRect& at) {
    // The guard is made before registerKind changes the registration, since the guard puts the
    // earlier one back.
    kindGuard_ = std::make_unique<ScopedDashboardItemKind>(CountingDashboardItemKind(kind));
    registerKind();
    vehicle_.SetRpm(3000);
    ASSERT_NO_FATAL_FAILURE(
        StartConnectedProgram(&prompts_, folderPattern, &notices_, wxSize(900, 700)));

    ConfigurationTab* made =
        frame_->CreateDynamicTab(kClassicDashboardTabType, DashboardFrame::kTabId, "Dashboard");
    tab_ = dynamic_cast<DashboardFrame*>(made);
    ASSERT_NE(nullptr, tab_);
    frame_->AddDynamicTab(made);
    DashBoard* view = tab_->GetView();
    view->AddItem(kind);
    ASSERT_EQ(1, view->GetBoxCount());
    box_ = view->GetBoxAt(0);
    box_->SetPercentRect(at);
    box_->SetPixelRect(view->PercentToPixelRect(at), false, true);
}

void RecordingDashboardTest::ShowDashboardTab() {
    frame_->ActivateTab(tab_);
    Pump();
    ASSERT_TRUE(guitest::WaitUntilPainted(box_));
}

void RecordingDashboardTest::Command(int id) {
    frame_->ProcessMenuCommand(id);
    Pump();
}

LogFile& RecordingDashboardTest::Log() { return frame_->GetLogFileManager().GetLogFile(); }

double RecordingDashboardTest::LoggedRpm(uint32_t frame) {
    ObdiiPidValue value;
    // No engine speed is negative, so -1 cannot be mistaken for a logged value, while 0 remains a
    // valid reading.
    if (!Log().GetFramePidValue(frame, "SAE.RPM", value)) return -1;
    return GetPidValueNumber(value, false);
}

bool RecordingDashboardTest::Screenshot(const std::string& name) {
    return SaveWindowScreenshotAs(frame_, std::string(ORV_TEST_BINARY_DIR) + "/" + name);
}

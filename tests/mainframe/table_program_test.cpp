// A table box in a classic dashboard tab of the running program, recording through the real
// worker from the simulated ELM327 on a pseudo-terminal: after each completed frame its grid
// shows the monitored PIDs' current values and the log's statistics, repainted as they change.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/core/frame_menu_tables.h"
#include "app/core/log_file.h"
#include "dashboards/core/box_element.h"
#include "dashboards/dash_board.h"
#include "dashboards/dash_table_info.h"
#include "dashboards/dash_table_window.h"
#include "dashboards/dashboard_box.h"
#include "dashboards/dashboard_frame.h"
#include "mainframe/kestrix_frame.h"
#include "settings/config/configuration_frame.h"
#include "settings/core/global_settings.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/dashboards/dashboard_box_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"
#include "tests/mainframe/program_app_fixture.h"

namespace {

using progtest::Utf8;

class TableProgramTest : public progtest::RunningProgramTest {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        // Kind 3 as the program registers it; the guard puts back what it was before.
        kindGuard_ =
            std::make_unique<ScopedDashboardItemKind>(CountingDashboardItemKind(kDashKindTable));
        RegisterTableItemKind();
        vehicle_.SetRpm(3000);
        vehicle_.SetSpeed(40);
        ASSERT_NO_FATAL_FAILURE(StartConnectedProgram(&prompts_, "/tmp/orv-table-program.XXXXXX",
                                                      &notices_, wxSize(900, 700)));
        ASSERT_NO_FATAL_FAILURE(MakeDashboard());
    }
    void TearDown() override {
        EndProgram();
        kindGuard_.reset();
    }

    // A dashboard tab with one table of engine speed and vehicle speed over most of the view.
    void MakeDashboard() {
        ConfigurationTab* made =
            frame_->CreateDynamicTab(kClassicDashboardTabType, DashboardFrame::kTabId, "Tables");
        tab_ = dynamic_cast<DashboardFrame*>(made);
        ASSERT_NE(nullptr, tab_);
        frame_->AddDynamicTab(made);
        DashBoard* view = tab_->GetView();
        view->AddItem(kDashKindTable);
        ASSERT_EQ(1, view->GetBoxCount());
        box_ = view->GetBoxAt(0);
        const PercentRect at{5, 5, 80, 40};
        box_->SetPercentRect(at);
        box_->SetPixelRect(view->PercentToPixelRect(at), false, true);
        auto* table = dynamic_cast<DashTableInfo*>(box_->GetItemInfo());
        ASSERT_NE(nullptr, table);
        DashTableInfo edited = *table;
        edited.GetTable().parameters = {DashboardParameter{"SAE.RPM", 0},
                                        DashboardParameter{"SAE.VSS", 0}};
        view->SetItemInfo(0, edited);
        frame_->ActivateTab(tab_);
        Pump();
        ASSERT_TRUE(guitest::WaitUntilPainted(box_));
    }
    wxGrid* Grid() {
        return dynamic_cast<DashTableInfo*>(box_->GetItemInfo())->GetTableWindow()->GetGrid();
    }
    std::string Cell(int row, int type) {
        const int column = dynamic_cast<DashTableInfo*>(box_->GetItemInfo())->GetColumnIndex(type);
        return Utf8(Grid()->GetCellValue(row, column));
    }
    // The number a cell shows; -1 for none.
    double Number(int row, int type) {
        const std::string text = Cell(row, type);
        char* end = nullptr;
        const double number = std::strtod(text.c_str(), &end);
        return end != text.c_str() ? number : -1;
    }
    void Command(int id) {
        frame_->ProcessMenuCommand(id);
        Pump();
    }
    LogFile& Log() { return frame_->GetLogFileManager().GetLogFile(); }

    std::unique_ptr<ScopedDashboardItemKind> kindGuard_;
    QuietCommandPrompts prompts_;
    progtest::CountingConnectionPrompts notices_;
    progtest::ModalAnswers dialogs_;
    DashboardFrame* tab_ = nullptr;
    DashboardBox* box_ = nullptr;
};

TEST_F(TableProgramTest, TheTableFollowsTheRecordingFrameByFrame) {
    int paints = 0;
    Grid()->GetGridWindow()->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    EXPECT_EQ("SAE.RPM", Cell(0, kTableColumnPid));
    EXPECT_EQ("", Cell(0, kTableColumnValue));
    EXPECT_EQ("-", Cell(0, kTableColumnMax));

    Command(kCmdRecord);
    ASSERT_TRUE(PumpUntil([&] { return IsRecording(); }));
    ASSERT_TRUE(PumpUntil([&] {
        return Number(0, kTableColumnValue) == 3000 && Number(0, kTableColumnMax) == 3000 &&
               Number(1, kTableColumnValue) == 40;
    })) << "engine speed "
        << Cell(0, kTableColumnValue) << ", speed " << Cell(1, kTableColumnValue);
    EXPECT_EQ(3000, Number(0, kTableColumnMin));
    EXPECT_FALSE(Cell(0, kTableColumnName).empty());
    EXPECT_FALSE(Cell(0, kTableColumnUnits).empty());
    ASSERT_TRUE(PumpUntil([&] { return guitest::WaitUntilPainted(Grid()->GetGridWindow()); }));
    EXPECT_TRUE(SaveWindowScreenshotAs(frame_, std::string(ORV_TEST_BINARY_DIR) +
                                                   "/table_program_recording_3000.png"));

    // Each completed frame rewrites the cells: the value, then the statistics follow, and the
    // grid repaints.
    const int paintsAt3000 = paints;
    const uint32_t framesAt3000 = Log().GetFrameCount();
    vehicle_.SetRpm(6000);
    vehicle_.SetSpeed(80);
    const double averageAt3000 = Number(0, kTableColumnAvg);
    ASSERT_TRUE(PumpUntil([&] {
        return Number(0, kTableColumnValue) == 6000 && Number(0, kTableColumnMax) == 6000 &&
               Number(1, kTableColumnValue) == 80 && Log().GetFrameCount() >= framesAt3000 + 3;
    }));
    EXPECT_EQ(3000, Number(0, kTableColumnMin));
    // The average moves with the frames: between the two speeds once both are logged.
    EXPECT_EQ(3000, averageAt3000);
    EXPECT_GT(Number(0, kTableColumnAvg), 3000);
    EXPECT_LT(Number(0, kTableColumnAvg), 6000);
    EXPECT_GT(paints, paintsAt3000);
    ASSERT_TRUE(PumpUntil([&] { return guitest::WaitUntilPainted(Grid()->GetGridWindow()); }));
    EXPECT_TRUE(SaveWindowScreenshotAs(frame_, std::string(ORV_TEST_BINARY_DIR) +
                                                   "/table_program_recording_6000.png"));
    Command(kCmdStop);
    ASSERT_TRUE(PumpUntil([&] { return !IsLoggingActive(); }));
    EXPECT_EQ(2, Grid()->GetNumberRows());
    EXPECT_TRUE(dialogs_.shown.empty());
}

}  // namespace

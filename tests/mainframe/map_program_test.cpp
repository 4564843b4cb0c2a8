// A map box in a classic dashboard tab of the running program, over a log recorded through the
// real worker from the simulated ELM327 on a pseudo-terminal: a new log empties the map, and
// the reopened log stepped frame by frame fills it with one sample per refresh, each in the
// cell of the frame's engine speed and vehicle speed. The cell of two engine speeds takes more
// samples than the average's weight limit, so that its average is the capped running one.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/core/frame_menu_tables.h"
#include "app/core/log_file.h"
#include "dashboards/core/box_element.h"
#include "dashboards/core/dash_map_rules.h"
#include "dashboards/dash_board.h"
#include "dashboards/dash_map_info.h"
#include "dashboards/dash_map_window.h"
#include "dashboards/dashboard_box.h"
#include "dashboards/dashboard_frame.h"
#include "engine/core/obdii_pid_value.h"
#include "mainframe/kestrix_frame.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/mainframe/recording_dashboard_fixture.h"

namespace {

using progtest::Utf8;

// What the test expects of one cell: the average is the mean of the first samples up to the
// weight limit, then a running average in which each new sample has the limit's weight.
struct MapProgramCell {
    double count = 0, minimum = 0, maximum = 0, average = 0;
};

class MapProgramTest : public RecordingDashboardTest {
protected:
    // A map of engine speed (columns) over vehicle speed (rows) recording engine speed, and a
    // second box whose item counts the tab's refreshes.
    void SetUp() override {
        ORV_NEED_DISPLAY();
        counterGuard_ =
            std::make_unique<ScopedDashboardItemKind>(ValueTextDashboardKind(kDashKindGauge));
        ASSERT_NO_FATAL_FAILURE(StartWithDashboardBox(kDashKindMap, RegisterMapItemKind,
                                                      "/tmp/orv-map-program.XXXXXX",
                                                      PercentRect{2, 2, 80, 80}));
        DashBoard* view = tab_->GetView();
        DashMapInfo edited = Map();
        edited.GetMap().column_pid = {"SAE.RPM", 0};
        edited.GetMap().row_pid = {"SAE.VSS", 0};
        edited.GetMap().cell_value_pid = {"SAE.RPM", 0};
        view->SetItemInfo(0, edited);
        view->AddItem(kDashKindGauge);
        ASSERT_EQ(2, view->GetBoxCount());
        counter_ = dynamic_cast<ValueTextDashboardItem*>(view->GetBoxAt(1)->GetItemInfo());
        ASSERT_NE(nullptr, counter_);
        const PercentRect aside{84, 2, 14, 20};
        view->GetBoxAt(1)->SetPercentRect(aside);
        view->GetBoxAt(1)->SetPixelRect(view->PercentToPixelRect(aside), false, true);
        ASSERT_NO_FATAL_FAILURE(ShowDashboardTab());
    }
    void TearDown() override {
        RecordingDashboardTest::TearDown();
        counterGuard_.reset();
    }
    DashMapInfo& Map() { return *dynamic_cast<DashMapInfo*>(box_->GetItemInfo()); }
    double Stat(MapStatistic statistic, int row, int column) {
        return Map().GetStatistics().Get(statistic, Map().GetMap(), row, column);
    }
    double TotalCount() {
        double total = 0;
        for (int r = 0; r < Map().GetMap().row_count; ++r) {
            for (int k = 0; k < Map().GetMap().column_count; ++k)
                total += Stat(kMapSampleCount, r, k);
        }
        return total;
    }
    // The frame's metric value of the PID; 0 without one, as the map counts it.
    double Logged(uint32_t frame, const char* id) {
        ObdiiPidValue value;
        if (!Log().GetFramePidValue(frame, id, value)) return 0;
        return GetPidValueNumber(value, false);
    }
    // n refreshes at the current frame, as the test expects the map to take them: the default
    // bins, 400 rpm wide from 400 and 5 km/h high from 0.
    void Expect(int n) {
        const uint32_t frame = Log().GetCurrentFrameIndex();
        const double rpm = Logged(frame, "SAE.RPM"), kmh = Logged(frame, "SAE.VSS");
        if (rpm < 400 || rpm >= 8000 || kmh < 0 || kmh >= 100) return;
        const std::pair<int, int> cell{static_cast<int>(kmh / 5),
                                       static_cast<int>((rpm - 400) / 400)};
        for (int i = 0; i < n; ++i) {
            MapProgramCell& expected = expected_[cell];
            if (expected.count == 0 || rpm < expected.minimum) expected.minimum = rpm;
            if (expected.count == 0 || rpm > expected.maximum) expected.maximum = rpm;
            expected.count += 1;
            const double weight = std::min(expected.count, kMapAverageWeightLimit);
            expected.average = ((weight - 1) * expected.average + rpm) / weight;
            ++inside_;
        }
    }
    // A frame command, with the refreshes it caused counted at the frame it moved to.
    void Step(int command) {
        const int before = counter_->updates;
        Command(command);
        Expect(counter_->updates - before);
    }
    bool LastFramesAt(uint32_t n, double rpm, double kmh) {
        const uint32_t count = Log().GetFrameCount();
        if (count < n) return false;
        for (uint32_t i = count - n; i < count; ++i) {
            if (Logged(i, "SAE.RPM") != rpm || Logged(i, "SAE.VSS") != kmh) return false;
        }
        return true;
    }

    std::unique_ptr<ScopedDashboardItemKind> counterGuard_;
    ValueTextDashboardItem* counter_ = nullptr;
    std::map<std::pair<int, int>, MapProgramCell> expected_;
    int inside_ = 0;
};

TEST_F(MapProgramTest, ASteppedLogFillsTheMapOneSampleEachRefresh) {
    vehicle_.SetSpeed(40);
    Command(kCmdRecord);
    ASSERT_TRUE(PumpUntil([&] { return IsRecording(); }));
    // More frames of the first engine speed than the average weighs fully, however many the
    // worker logged before the test saw them.
    const uint32_t pastWeightLimit = static_cast<uint32_t>(kMapAverageWeightLimit) + 1;
    ASSERT_TRUE(PumpUntil([&] { return LastFramesAt(pastWeightLimit, 3000, 40); }));
    // Two engine speeds in one column (2800 to 3200), then another cell.
    vehicle_.SetRpm(3100);
    ASSERT_TRUE(PumpUntil([&] { return LastFramesAt(3, 3100, 40); }));
    vehicle_.SetRpm(6000);
    vehicle_.SetSpeed(80);
    ASSERT_TRUE(PumpUntil([&] { return LastFramesAt(3, 6000, 80); }));
    Command(kCmdStop);
    ASSERT_TRUE(PumpUntil([&] { return !IsLoggingActive(); }));
    Command(kCmdDisconnect);
    ASSERT_TRUE(PumpUntil([&] { return !IsObdiiConnected(); }));
    Pump();
    EXPECT_GT(TotalCount(), 0) << "the recording filled the map";

    const std::string file = folder_ + "/map.lgf";
    ASSERT_TRUE(frame_->GetLogFileManager().SaveLogFile(wxString::FromUTF8(file.c_str())));
    ASSERT_TRUE(frame_->CreateNewLogFile());
    Pump();
    ASSERT_EQ(0u, Log().GetFrameCount());
    EXPECT_EQ(0, TotalCount()) << "a new log clears the map";
    EXPECT_EQ("", Utf8(Map().GetMapWindow()->GetGrid()->GetCellValue(8, 6)));

    const int resets = counter_->resets;
    // Opened as the file command opens it, without its file dialog; the samples count from
    // the items' reset on.
    ASSERT_TRUE(frame_->GetLogFileManager().OpenLogFile(wxString::FromUTF8(file.c_str())));
    frame_->NotifyLogFileChanged();
    counter_->updates = 0;
    frame_->RefreshAllTabs(false);
    Pump();
    EXPECT_GT(counter_->resets, resets) << "opening a log resets the items";
    const uint32_t frames = Log().GetFrameCount();
    ASSERT_GE(frames, 9u);
    // The refreshes of the opening itself, at the frame it made current.
    Expect(counter_->updates);

    Step(kCmdMoveToStart);
    ASSERT_EQ(0u, Log().GetCurrentFrameIndex());
    for (uint32_t i = 1; i < frames; ++i) {
        Step(kCmdMoveToNext);
        ASSERT_EQ(i, Log().GetCurrentFrameIndex());
    }
    ASSERT_GE(expected_.size(), 2u);
    EXPECT_EQ(inside_, TotalCount()) << "one sample for each refresh inside the map";
    for (const auto& [cell, expected] : expected_) {
        const auto [row, column] = cell;
        SCOPED_TRACE("cell " + std::to_string(row) + "," + std::to_string(column));
        EXPECT_EQ(expected.count, Stat(kMapSampleCount, row, column));
        EXPECT_EQ(expected.minimum, Stat(kMapMinimum, row, column));
        EXPECT_EQ(expected.maximum, Stat(kMapMaximum, row, column));
        EXPECT_NEAR(expected.average, Stat(kMapAverage, row, column), 1e-9);
        EXPECT_FALSE(Map().GetMapWindow()->GetGrid()->GetCellValue(row, column).empty());
    }
    const std::pair<int, int> low{8, 6}, high{16, 14};
    EXPECT_EQ(3000, expected_[low].minimum);
    EXPECT_EQ(3100, expected_[low].maximum);
    EXPECT_GT(expected_[low].count, kMapAverageWeightLimit);
    EXPECT_GT(expected_[high].count, 0);
    // The cursor marks the cell of the last sample, the last frame's.
    wxGrid* grid = Map().GetMapWindow()->GetGrid();
    EXPECT_EQ(16, grid->GetGridCursorRow());
    EXPECT_EQ(14, grid->GetGridCursorCol());
    ASSERT_TRUE(PumpUntil([&] { return guitest::WaitUntilPainted(grid->GetGridWindow()); }));
    EXPECT_TRUE(Screenshot("map_program_stepped_log.png"));
    EXPECT_TRUE(dialogs_.shown.empty());
}

}  // namespace

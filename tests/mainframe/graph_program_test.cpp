// A graph in a classic dashboard tab of the running program, recording through the real worker
// from the simulated ELM327 on a pseudo-terminal: as frames complete, the frame's repaints
// scroll its window of ten frames, so that a new engine speed enters on the right and fills the
// plot; the saved log, reopened and stepped, centres the window on the current frame with the
// current-frame line in the middle of the plot.
#include <gtest/gtest.h>

#include <string>

#include <wx/image.h>

#include "app/core/frame_menu_tables.h"
#include "app/core/log_file.h"
#include "app/core/obdii_worker.h"
#include "dashboards/core/box_element.h"
#include "dashboards/dash_board.h"
#include "dashboards/dashboard_box.h"
#include "dashboards/dashboard_frame.h"
#include "gauges/core/graph_layout.h"
#include "gauges/virtual_graph.h"
#include "mainframe/kestrix_frame.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/mainframe/recording_dashboard_fixture.h"

namespace {

// The box as the screen shows it now.
wxImage GraphBoxOnScreen(wxWindow* box) { return ScreenImageOf(box->GetScreenRect()); }

bool GraphRedNear(const wxImage& image, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
        if (y + dy < 0 || y + dy >= image.GetHeight()) continue;
        if (image.GetRed(x, y + dy) > 160 && image.GetGreen(x, y + dy) < 80 &&
            image.GetBlue(x, y + dy) < 80) {
            return true;
        }
    }
    return false;
}

class GraphProgramTest : public RecordingDashboardTest {
protected:
    // One graph of engine speed on 0..8000 over ten frames.
    void SetUp() override {
        ORV_NEED_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(StartWithDashboardBox(kDashKindGraph, RegisterGraphItemKind,
                                                      "/tmp/orv-graph-program.XXXXXX",
                                                      PercentRect{5, 5, 80, 85}));
        auto* graph = dynamic_cast<VirtualGraph*>(box_->GetItemInfo());
        ASSERT_NE(nullptr, graph);
        VirtualGraph edited = *graph;
        GraphInfo& info = edited.GetGraphInfo();
        info.parameters[0].unique_id = "SAE.RPM";
        info.zoom_factor = 0.1;
        info.x_axis_info.active = true;
        GraphParameterInfo& line = info.line2d_parameter_info[0];
        line.active = true;
        line.line_width = 3;
        line.y_axis_info.range_maximum = 8000;
        edited.SetDirty(true);
        tab_->GetView()->SetItemInfo(0, edited);
        ASSERT_NO_FATAL_FAILURE(ShowDashboardTab());
    }
    VirtualGraph& Graph() { return *dynamic_cast<VirtualGraph*>(box_->GetItemInfo()); }
    // The row of the engine speed inside the plot, in box coordinates.
    int RowOf(double rpm) {
        return GraphPointY(Graph().GetGraphInfo().line2d_parameter_info[0].y_axis_info, Plot(),
                           rpm);
    }
    DashRect Plot() { return GraphPlotRect(Graph().GetGraphInfo()); }
    // The column at the percent of the plot width.
    int ColumnAt(double percent) { return GraphPointX(Graph().GetGraphInfo(), Plot(), percent); }
    // The screen shows the line at the speed and not at the other, at that percent of P.
    bool ShowsLineAt(const wxImage& image, double percent, double rpm, double notRpm) {
        const int x = ColumnAt(percent);
        return GraphRedNear(image, x, RowOf(rpm)) && !GraphRedNear(image, x, RowOf(notRpm));
    }
    // The newest frames, at least n of them, all hold the speed.
    bool LastFramesAt(uint32_t n, double rpm) {
        const uint32_t count = Log().GetFrameCount();
        if (count < n) return false;
        for (uint32_t i = count - n; i < count; ++i) {
            if (LoggedRpm(i) != rpm) return false;
        }
        return true;
    }
};

TEST_F(GraphProgramTest, GraphScrollsWhileRecordingAndCentresOnTheReplayedFrame) {
    Command(kCmdRecord);
    ASSERT_TRUE(PumpUntil([&] { return IsRecording(); }));
    // Twelve frames at 3000: the whole window shows 3000.
    ASSERT_TRUE(PumpUntil([&] {
        return LastFramesAt(12, 3000) && ShowsLineAt(GraphBoxOnScreen(box_), 50, 3000, 6000);
    })) << "the graph at 3000";
    const uint32_t startAt3000 = Graph().ReadWindow().start;

    vehicle_.SetRpm(6000);
    // The new speed enters at the right end while the left still shows 3000 ...
    ASSERT_TRUE(PumpUntil([&] {
        const wxImage image = GraphBoxOnScreen(box_);
        return ShowsLineAt(image, 95, 6000, 3000) && ShowsLineAt(image, 5, 3000, 6000);
    })) << "6000 entering on the right";
    EXPECT_TRUE(Screenshot("graph_recording_entering.png"));
    // ... and the window scrolls until it fills the plot.
    ASSERT_TRUE(PumpUntil([&] {
        return LastFramesAt(12, 6000) && ShowsLineAt(GraphBoxOnScreen(box_), 5, 6000, 3000);
    })) << "the graph at 6000";
    EXPECT_GT(Graph().ReadWindow().start, startAt3000 + 10);
    EXPECT_TRUE(Screenshot("graph_recording_6000.png"));
    Command(kCmdStop);
    ASSERT_TRUE(PumpUntil([&] { return !IsLoggingActive(); }));
    Command(kCmdDisconnect);
    ASSERT_TRUE(PumpUntil([&] { return !IsObdiiConnected(); }));
    Pump();

    const std::string file = folder_ + "/graph.lgf";
    ASSERT_TRUE(frame_->GetLogFileManager().SaveLogFile(wxString::FromUTF8(file.c_str())));
    frame_->GetLogFileManager().NewLogFile(false);
    ASSERT_EQ(0u, Log().GetFrameCount());
    ASSERT_TRUE(frame_->GetLogFileManager().OpenLogFile(wxString::FromUTF8(file.c_str())));
    const uint32_t frames = Log().GetFrameCount();
    ASSERT_GE(frames, 24u);

    // The first frame at 6000, made current: five frames of 3000 left of the middle, the
    // current one and five of 6000 right of it, the current-frame line in the middle.
    uint32_t first6000 = 0;
    while (first6000 < frames && LoggedRpm(first6000) != 6000) ++first6000;
    ASSERT_GE(first6000, 5u);
    ASSERT_LT(first6000 + 5, frames);
    ASSERT_EQ(3000, LoggedRpm(first6000 - 5));
    ASSERT_EQ(6000, LoggedRpm(first6000 + 5));
    Log().SetCurrentFrameIndex(first6000);
    frame_->RefreshAllTabs(false);
    const int middle = ColumnAt(50);
    ASSERT_TRUE(PumpUntil([&] {
        const wxImage image = GraphBoxOnScreen(box_);
        // The current-frame line over the black plot, clear of the line's rows.
        const int clear = (RowOf(3000) + Plot().y + Plot().height) / 2;
        return ShowsLineAt(image, 20, 3000, 6000) && ShowsLineAt(image, 80, 6000, 3000) &&
               image.GetRed(middle, clear) > 200 && image.GetGreen(middle, clear) > 200 &&
               image.GetRed(middle - 8, clear) < 60;
    })) << "the window centred on frame "
        << first6000;
    const GraphWindow window = Graph().ReadWindow();
    EXPECT_EQ(window.start, first6000 - 5);
    EXPECT_EQ(GraphCurrentPoint(window), 5);
    EXPECT_TRUE(Screenshot("graph_replayed_log.png"));

    // Near the start the window stays at frame 0 and the line moves left.
    Log().SetCurrentFrameIndex(2);
    frame_->RefreshAllTabs(false);
    ASSERT_TRUE(PumpUntil([&] {
        const wxImage image = GraphBoxOnScreen(box_);
        const int clear = (RowOf(3000) + Plot().y + Plot().height) / 2;
        return image.GetRed(ColumnAt(20), clear) > 200 && image.GetRed(middle, clear) < 60;
    }));
    EXPECT_EQ(Graph().ReadWindow().start, 0u);
    EXPECT_TRUE(dialogs_.shown.empty());
}

}  // namespace

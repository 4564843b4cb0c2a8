// A dial gauge in a classic dashboard tab of the running program, recording through the real
// worker from the simulated ELM327 on a pseudo-terminal: the frame's repaints move its needle
// on the screen as the engine speed changes, and the saved log, reopened and stepped frame by
// frame, moves it the same way while "Max" shows the log's maximum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include <wx/image.h>

#include "app/core/frame_menu_tables.h"
#include "app/core/log_file.h"
#include "app/core/obdii_worker.h"
#include "dashboards/core/box_element.h"
#include "dashboards/dash_board.h"
#include "dashboards/dashboard_box.h"
#include "dashboards/dashboard_frame.h"
#include "engine/core/obdii_pid_value.h"
#include "gauges/core/dial_geometry.h"
#include "gauges/core/gauge_rules.h"
#include "gauges/virtual_gauge.h"
#include "mainframe/kestrix_frame.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/mainframe/recording_dashboard_fixture.h"

namespace {

using progtest::Utf8;

// The pixel on the screen now, as the last repaint left it.
wxColour GaugeScreenPixel(const wxPoint& at) {
    const wxImage image = ScreenImageOf(wxRect(at, wxSize(1, 1)));
    return wxColour(image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0));
}

bool GaugeIsNeedleFill(const wxColour& c) {
    return std::abs(c.Red() - 128) + std::abs(c.Green() - 128) + std::abs(c.Blue() - 0) <= 30;
}

class GaugeProgramTest : public RecordingDashboardTest {
protected:
    // One dial on engine speed, 0 to 8000, labelled in thousands.
    void SetUp() override {
        ORV_NEED_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(StartWithDashboardBox(kDashKindGauge, RegisterGaugeItemKind,
                                                      "/tmp/orv-gauge-program.XXXXXX",
                                                      PercentRect{5, 5, 60, 85}));
        auto* gauge = dynamic_cast<VirtualGauge*>(box_->GetItemInfo());
        ASSERT_NE(nullptr, gauge);
        VirtualGauge edited = *gauge;
        GaugeInfo& info = edited.GetGaugeInfo();
        info.parameter.unique_id = "SAE.RPM";
        info.range_maximum = 8000;
        info.gauge_multiplier = 1000;
        edited.SetDirty(true);
        tab_->GetView()->SetItemInfo(0, edited);
        ASSERT_NO_FATAL_FAILURE(ShowDashboardTab());
    }
    VirtualGauge& Gauge() { return *dynamic_cast<VirtualGauge*>(box_->GetItemInfo()); }
    // Halfway along the main needle at the value, on the screen.
    wxPoint NeedleMiddle(double value) {
        const GaugeInfo& info = Gauge().GetGaugeInfo();
        const DialNeedle needle = DialNeedleGeometry(info, kGaugeNeedleCurrent, value);
        const DialFrame dial = DialFrameOf(info);
        return box_->ClientToScreen(wxPoint((needle.points[1].x + dial.centre.x) / 2,
                                            (needle.points[1].y + dial.centre.y) / 2));
    }
    // The screen shows the needle at the value and not at the other.
    bool ShowsNeedleAt(double value, double not_at) {
        return GaugeIsNeedleFill(GaugeScreenPixel(NeedleMiddle(value))) &&
               !GaugeIsNeedleFill(GaugeScreenPixel(NeedleMiddle(not_at)));
    }
    // The text the maximum area was last drawn with (it is cached, not transparent).
    std::string MaxShown() {
        return Utf8(Gauge().GetGaugeInfo().text_areas[kGaugeAreaValueMax].cache.text);
    }
};

TEST_F(GaugeProgramTest, DialFollowsTheRecordingAndTheReopenedLogFrameByFrame) {
    // The box's repaints, counted before the box paints.
    int paints = 0;
    box_->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });

    Command(kCmdRecord);
    ASSERT_TRUE(PumpUntil([&] { return IsRecording(); }));
    ASSERT_TRUE(PumpUntil([&] {
        const uint32_t count = Log().GetFrameCount();
        return count > 0 && LoggedRpm(count - 1) == 3000 && ShowsNeedleAt(3000, 6000);
    })) << "the dial at 3000";
    EXPECT_TRUE(Screenshot("gauge_dial_recording_3000.png"));

    const int paintsAt3000 = paints;
    vehicle_.SetRpm(6000);
    // Nothing but the frame's own repaints after each completed frame moves the needle.
    ASSERT_TRUE(PumpUntil([&] { return ShowsNeedleAt(6000, 3000); })) << "the dial at 6000";
    EXPECT_GT(paints, paintsAt3000);
    ASSERT_TRUE(PumpUntil([&] {
        const uint32_t count = Log().GetFrameCount();
        return count >= 6 && LoggedRpm(count - 1) == 6000 && LoggedRpm(count - 3) == 6000;
    }));
    EXPECT_TRUE(Screenshot("gauge_dial_recording_6000.png"));
    Command(kCmdStop);
    ASSERT_TRUE(PumpUntil([&] { return !IsLoggingActive(); }));
    Command(kCmdDisconnect);
    ASSERT_TRUE(PumpUntil([&] { return !IsObdiiConnected(); }));
    Pump();

    const std::string file = folder_ + "/dial.lgf";
    ASSERT_TRUE(frame_->GetLogFileManager().SaveLogFile(wxString::FromUTF8(file.c_str())));
    frame_->GetLogFileManager().NewLogFile(false);
    ASSERT_EQ(0u, Log().GetFrameCount());
    ASSERT_TRUE(frame_->GetLogFileManager().OpenLogFile(wxString::FromUTF8(file.c_str())));
    const uint32_t frames = Log().GetFrameCount();
    ASSERT_GE(frames, 6u);

    // Stepping the reopened log: at every change of the logged speed the needle moves to it.
    // The log's statistics grow with the frames loaded, so "Max" shows the largest speed
    // stepped over, the log's maximum once the last frame is reached.
    double previous = -1, largest = 0;
    int moves = 0;
    for (uint32_t i = 0; i < frames; ++i) {
        Log().SetCurrentFrameIndex(i);
        frame_->RefreshAllTabs(false);
        Pump();
        const double rpm = LoggedRpm(i);
        largest = std::max(largest, rpm);
        if (rpm == previous || (rpm != 3000 && rpm != 6000)) continue;
        const double other = rpm == 3000 ? 6000 : 3000;
        const std::string max = "Max: " + std::to_string(static_cast<int>(largest));
        ASSERT_TRUE(PumpUntil([&] { return ShowsNeedleAt(rpm, other) && MaxShown() == max; }))
            << "frame " << i << " at " << rpm << ", max shown \"" << MaxShown() << "\"";
        previous = rpm;
        ++moves;
    }
    EXPECT_GE(moves, 2);
    // Back to the first frame: the needle returns to 3000.
    ASSERT_EQ(3000, LoggedRpm(0));
    Log().SetCurrentFrameIndex(0);
    frame_->RefreshAllTabs(false);
    ASSERT_TRUE(PumpUntil([&] { return ShowsNeedleAt(3000, 6000); }));
    EXPECT_EQ("Max: 6000", MaxShown());
    EXPECT_TRUE(Screenshot("gauge_dial_reopened_log.png"));
    EXPECT_TRUE(dialogs_.shown.empty());
}

}  // namespace

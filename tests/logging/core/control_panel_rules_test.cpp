/*
 * Checks the plain functions that turn a log's state into what a playback panel and a bookmark
 * strip show. The panel tests pass in a frame count, a position or session flags and compare
 * slider limits, labels, background colour and the tool table. The marker tests pass in a frame, a
 * frame count and a strip size and compare pixel rectangles, then ask which marker lies under a
 * pixel. The test that reads a LogFile starts the toolkit first; the others hand their values over
 * directly.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/core/frame_menu_tables.h"
#include "app/core/log_file.h"
#include "logging/core/bookmark_markers.h"
#include "logging/core/control_panel_rules.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/logging/core/log_file_manager_fixture.h"

namespace {

using logfiletest::Utf8;

// The slider runs from 0 to the last frame index, so its maximum is the frame count less one, and
// 0 for an empty log. A page is a fifteenth of the count, rounded down: 14 frames give 0, 15 give
// 1, 300 give 20 and 100000 give 6666.
TEST(ControlPanelRulesTest, SliderRangePageAndLabelsByFrameCount) {
    const struct {
        uint32_t Frames, Current;
        int Maximum, Page;
        const char* Last;
    } cases[] = {
        {0, 0, 0, 0, "0"},    {1, 0, 0, 0, "0"},          {14, 13, 13, 0, "13"},
        {15, 7, 14, 1, "14"}, {300, 120, 299, 20, "299"}, {100000, 99999, 99999, 6666, "99999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Frames);
        const ControlPanelState state = ComputeControlPanelState(c.Frames, c.Current, "t");
        EXPECT_EQ(c.Maximum, state.SliderMaximum);
        EXPECT_EQ(static_cast<int>(c.Current), state.SliderValue);
        EXPECT_EQ(1, state.LineSize);
        EXPECT_EQ(c.Page, state.PageSize);
        EXPECT_EQ(c.Last, Utf8(state.LastFrameLabel));
        EXPECT_EQ(std::to_string(c.Current), Utf8(state.CurrentFrameLabel));
    }
}

TEST(ControlPanelRulesTest, LogStateCarriesTheCurrentFramesRelativeTime) {
    apptest::StartToolkit();
    LogFile log;
    // With no frame to take a time from, the label falls back to zero time instead of staying
    // blank.
    EXPECT_EQ("00:00:00.000", Utf8(ComputeControlPanelState(log).TimeLabel));
    EXPECT_EQ("0", Utf8(ComputeControlPanelState(log).LastFrameLabel));
    log.SetStartTime(1700000000000ll);
    // Offsets in milliseconds from the start time. The last one is 3600000 + 2 * 60000 + 3 * 1000
    // + 4, which the label shows as 01:02:03.004.
    for (int64_t t : {0, 1500, 3723004}) {
        log.BeginFrame(1700000000000ll + t);
        log.EndFrame();
    }
    log.SetCurrentFrameIndex(2);
    const ControlPanelState state = ComputeControlPanelState(log);
    EXPECT_EQ("01:02:03.004", Utf8(state.TimeLabel));
    EXPECT_EQ("2", Utf8(state.CurrentFrameLabel));
    EXPECT_EQ(2, state.SliderMaximum);
}

TEST(ControlPanelRulesTest, BackgroundFollowsTheSession) {
    const PanelBackground none = ComputePanelBackground(false, false);
    EXPECT_TRUE(none.Default);
    const PanelBackground monitor = ComputePanelBackground(true, false);
    EXPECT_FALSE(monitor.Default);
    EXPECT_EQ(0, monitor.Red);
    EXPECT_EQ(255, monitor.Green);
    EXPECT_EQ(0, monitor.Blue);
    const PanelBackground record = ComputePanelBackground(false, true);
    EXPECT_FALSE(record.Default);
    EXPECT_EQ(255, record.Red);
    EXPECT_EQ(0, record.Green);
    EXPECT_EQ(0, record.Blue);
}

// The tools are the frame's commands, each once, with the two separators in their places.
TEST(ControlPanelRulesTest, ToolsAreTheFramesCommandsInOrder) {
    size_t count = 0;
    const ControlPanelTool* tools = ControlPanelTools(count);
    const int expected[] = {kCmdMoveToStart,    kCmdMoveBackwardMultiple,
                            kCmdMoveToPrevious, kCmdMonitor,
                            kCmdRecord,         kCmdPause,
                            kCmdPlay,           kCmdStop,
                            kCmdMoveToNext,     kCmdMoveForwardMultiple,
                            kCmdMoveToEnd,      0,
                            kCmdNewLogFile,     kCmdOpenLogFile,
                            kCmdSaveLogFile,    0,
                            kCmdAddBookmark,    kCmdExport,
                            kCmdLogProperties};
    // This must stop the test on a mismatch, because the loop below runs to count and would read
    // past the end of expected if the tool table were longer.
    ASSERT_EQ(sizeof expected / sizeof expected[0], count);
    std::set<std::string> images;
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i], tools[i].Id);
        EXPECT_EQ(expected[i] == 0, tools[i].Kind == ControlPanelToolKind::kSeparator);
        if (expected[i] == 0) continue;
        const bool check = expected[i] == kCmdMonitor || expected[i] == kCmdRecord ||
                           expected[i] == kCmdPause || expected[i] == kCmdPlay ||
                           expected[i] == kCmdStop;
        EXPECT_EQ(check, tools[i].Kind == ControlPanelToolKind::kCheck);
        EXPECT_NE(std::string(), tools[i].ShortHelp);
        EXPECT_NE(std::string(), tools[i].LongHelp);
        // The insert fails for an image already in the set, so two tools sharing one picture are
        // reported with its name.
        EXPECT_TRUE(images.insert(tools[i].Image).second) << tools[i].Image;
    }
    EXPECT_EQ(std::string(), tools[17].Label);
    EXPECT_EQ(std::string("Export"), tools[17].ShortHelp);
}

// One pixel is kept free on each side, so 502 pixels leave 500: 100 frames get 5 each, while 1000
// frames would get half a pixel and are held at 3. The places fit frame * 500 / frames rounded
// down, plus 2, less half the width: frame 999 of 1000 gives 499 + 2 - 1 = 500. A single frame's
// marker is 500 wide and therefore starts left of the strip, at 0 + 2 - 250.
TEST(BookmarkMarkersTest, MarkerWidthAndPlaceAcrossTheStrip) {
    const struct {
        uint32_t Frame, Frames;
        int Width, X;
    } cases[] = {
        {0, 100, 5, 0},  {50, 100, 5, 250},   {99, 100, 5, 495},
        {0, 1000, 3, 1}, {999, 1000, 3, 500}, {0, 1, 500, -248},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Frame << " of " << c.Frames);
        const MarkerRect rect = BookmarkMarkerRect(c.Frame, c.Frames, 502, 8);
        EXPECT_EQ(c.Width, rect.Width);
        EXPECT_EQ(c.X, rect.X);
        EXPECT_EQ(1, rect.Y);
        EXPECT_EQ(6, rect.Height);
    }
    // A strip without room keeps the least width instead of wrapping round.
    EXPECT_EQ(3, BookmarkMarkerWidth(10, 0));
    // Without frames there is nothing to divide the strip by, and the least width is returned here
    // too.
    EXPECT_EQ(3, BookmarkMarkerWidth(0, 502));
}

// The result is the index in the bookmark array, not the frame number, and -1 when no marker is
// hit. Pixel 23 belongs to both of the first two markers, and the one with the lower index wins.
TEST(BookmarkMarkersTest, HitTestTakesTheEarlierOfOverlappingMarkers) {
    IntArray bookmarks;
    for (int32_t f : {10, 11, 60}) bookmarks.Add(f);
    // 100 frames over 202 pixels: markers 3 wide, frame 10 at 21..23, frame 11 at 23..25.
    EXPECT_EQ(21, BookmarkMarkerRect(10, 100, 202, 8).X);
    EXPECT_EQ(23, BookmarkMarkerRect(11, 100, 202, 8).X);
    EXPECT_EQ(0, HitTestBookmarkMarkers(bookmarks, 100, 202, 8, 23, 3));  // the overlap
    EXPECT_EQ(1, HitTestBookmarkMarkers(bookmarks, 100, 202, 8, 24, 3));
    EXPECT_EQ(-1, HitTestBookmarkMarkers(bookmarks, 100, 202, 8, 26, 3));  // right edge out
    EXPECT_EQ(0, HitTestBookmarkMarkers(bookmarks, 100, 202, 8, 21, 1));   // left, top edges in
    EXPECT_EQ(-1, HitTestBookmarkMarkers(bookmarks, 100, 202, 8, 21, 7));  // bottom edge out
    EXPECT_EQ(-1, HitTestBookmarkMarkers(bookmarks, 100, 202, 8, 21, 0));
    // Frame 60 starts at 120 + 2 - 1 = 121 and covers 121..123.
    EXPECT_EQ(2, HitTestBookmarkMarkers(bookmarks, 100, 202, 8, 122, 4));
    EXPECT_EQ(-1, HitTestBookmarkMarkers(IntArray(), 100, 202, 8, 23, 3));
}

// A typed frame past the end becomes the last index, so 100 of 100 gives 99. An empty log gives 0,
// as there is no last index to fall back on.
TEST(BookmarkMarkersTest, ToolTipAndFrameClamp) {
    EXPECT_EQ("Frame 12\nIdle", Utf8(BookmarkToolTip(12, "Idle")));
    const struct {
        int Typed;
        uint32_t Frames;
        int Shown;
    } cases[] = {{500, 100, 99}, {100, 100, 99}, {99, 100, 99}, {0, 100, 0}, {5, 0, 0}, {1, 1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Typed << " in " << c.Frames);
        EXPECT_EQ(c.Shown, ClampBookmarkFrame(c.Typed, c.Frames));
    }
}

}  // namespace

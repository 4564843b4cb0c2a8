// The display's own account of a top-level window, on the test display, where no window
// manager runs (the program tests under a manager cover the framed case).
#include "mainframe/frame_on_screen.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include "tests/app/app_gui_fixture.h"

namespace {

TEST(FrameOnScreenTest, TellsWhereTheWindowIsAndPlacesItsFrameOnRequest) {
    ORV_NEED_DISPLAY();
    wxFrame* frame =
        new wxFrame(nullptr, wxID_ANY, "Frame on screen", wxPoint(70, 60), wxSize(420, 300));
    FrameSighting sighting;
    ASSERT_TRUE(LookAtFrameOnScreen(*frame, sighting)) << "an X11 display tells";
    EXPECT_FALSE(sighting.Placed) << "not shown yet";

    frame->Show();
    ASSERT_TRUE(
        guitest::WaitFor([&] { return LookAtFrameOnScreen(*frame, sighting) && sighting.Placed; },
                         "the window on the screen"));
    EXPECT_TRUE(sighting.Unmanaged) << "the test display runs no window manager";
    EXPECT_FALSE(sighting.Special);
    EXPECT_EQ(ScreenRect(70, 60, 420, 300), sighting.Frame);

    // The inside is sized by the frame's extents; with no manager to draw that frame the
    // window itself starts at the frame's corner.
    ASSERT_TRUE(
        RequestFrameOnScreen(*frame, ScreenRect(150, 120, 500, 360), FrameExtents{2, 2, 10, 4}));
    const ScreenRect expected(150, 120, 496, 346);
    EXPECT_TRUE(guitest::WaitFor(
        [&] { return LookAtFrameOnScreen(*frame, sighting) && sighting.Frame == expected; },
        "the window at its new place"))
        << "last seen at " << sighting.Frame;

    frame->Hide();
    ASSERT_TRUE(
        guitest::WaitFor([&] { return LookAtFrameOnScreen(*frame, sighting) && !sighting.Placed; },
                         "the window off the screen"));
    frame->Destroy();
    PumpWindowEvents(true);
}

}  // namespace

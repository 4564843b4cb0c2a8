// Reading a window's property from the X server, on a window of the test's own on the test
// display: lists as long as a window manager's list of supported hints come back whole.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "tests/app/app_gui_fixture.h"

// After the toolkit's headers: Xlib's macros (None, Bool, Status) would spoil theirs.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "mainframe/frame_on_screen_x11.h"

namespace {

struct OwnXWindow {
    Display* display = XOpenDisplay(nullptr);
    Window window = display != nullptr ? XCreateSimpleWindow(display, DefaultRootWindow(display), 0,
                                                             0, 10, 10, 0, 0, 0)
                                       : 0;
    ~OwnXWindow() {
        if (display == nullptr) return;
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }
};

TEST(FrameOnScreenX11Test, ReadsEveryItemOfAWindowProperty) {
    ORV_NEED_DISPLAY();
    OwnXWindow own;
    ASSERT_NE(nullptr, own.display);
    const Atom property = XInternAtom(own.display, "ORV_TEST_LIST", False);
    for (const int length : {1, 4, 63, 64, 65, 85, 1000}) {
        std::vector<long> items(static_cast<size_t>(length));
        std::iota(items.begin(), items.end(), 1000L);
        XChangeProperty(own.display, own.window, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(items.data()), length);
        EXPECT_EQ(items, ScreenWindowProperty(own.display, own.window, property, XA_ATOM))
            << length << " items";
    }
    EXPECT_TRUE(ScreenWindowProperty(own.display, own.window, property, XA_CARDINAL).empty())
        << "a property of another type reads as none";
    XDeleteProperty(own.display, own.window, property);
    EXPECT_TRUE(ScreenWindowProperty(own.display, own.window, property, XA_ATOM).empty())
        << "a window without the property";
}

}  // namespace

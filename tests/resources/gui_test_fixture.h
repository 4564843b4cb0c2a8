// The toolkit start of every window test program and the waits of its tests. The toolkit
// starts once per program with the display (under xvfb-run), or without one, when only the
// tests that need no window can run. While it runs, a modal dialog that nobody ends fails the
// test that opened it and is cancelled, so the test finishes instead of hanging.
#ifndef ORV_TESTS_RESOURCES_GUI_TEST_FIXTURE_H
#define ORV_TESTS_RESOURCES_GUI_TEST_FIXTURE_H

#include <chrono>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/base/wait_until.h"

class wxImage;
class wxRect;
class wxWindow;

// True when the toolkit opened a display at start.
bool HaveDisplay();
// For a program that starts the toolkit with the display itself rather than through the test
// environment (a benchmark): from then on HaveDisplay is true and DrainEvents handles events,
// as in a window test program.
void NoteDisplayToolkitStarted();

// The first statement of a test (or its fixture's SetUp) that needs the display. Without one
// the test fails, naming itself, where ORV_REQUIRE_DISPLAY=1 is set (the full test run, whose
// virtual X server must have started), and is skipped elsewhere.
#define ORV_NEED_DISPLAY()                                                         \
    do {                                                                           \
        if (!HaveDisplay()) {                                                      \
            if (guitest::DisplayRequired()) FAIL() << guitest::NoDisplayMessage(); \
            GTEST_SKIP() << guitest::NoDisplayMessage();                           \
        }                                                                          \
    } while (false)

namespace guitest {

// True when ORV_REQUIRE_DISPLAY=1 is set.
bool DisplayRequired();
// "no display: <suite>.<test> needs one (run it under xvfb-run)".
std::string NoDisplayMessage();

// Handles what the toolkit has pending (window system events, queued events and, with idle,
// idle work such as deleting windows given to Destroy) until nothing is left, or for a moment
// of a stream of events that never pauses. It does not wait for anything still to come.
void DrainEvents(bool idle = true);

// Handles the toolkit's events until done() answers true; after the generous deadline of the
// tests' waits (or a longer one, for a wait that itself runs seconds of real time) it fails
// the test with "waited for <what>" and returns false.
bool WaitFor(const std::function<bool()>& done, const std::string& what,
             std::chrono::milliseconds deadline = testwait::kDeadline);

// Refreshes the window's top-level window and waits until it and every window in it that
// draws itself has been drawn, so that the screen shows them; a failure naming the window
// that never is.
bool WaitUntilPainted(wxWindow* window);

// Waits until every shown top-level window that overlaps the screen area has been drawn.
bool WaitUntilAreaPainted(const wxRect& area);

// The screen's pixels in the rectangle (screen coordinates) as the last paints left them.
wxImage ScreenImageOf(const wxRect& area);

// How long a modal dialog may stay open before the watchdog fails the test and cancels it.
constexpr std::chrono::milliseconds kModalDeadline{20000};

// Sets the watchdog's time for its lifetime (the watchdog's own tests).
class ScopedModalDeadline {
public:
    explicit ScopedModalDeadline(std::chrono::milliseconds deadline);
    ~ScopedModalDeadline();
    ScopedModalDeadline(const ScopedModalDeadline&) = delete;
    ScopedModalDeadline& operator=(const ScopedModalDeadline&) = delete;

private:
    std::chrono::milliseconds previous_;
};

}  // namespace guitest

#endif

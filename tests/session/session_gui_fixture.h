// The toolkit set-up of the session window tests and their helpers: key presses sent to a
// window, letting the toolkit draw, and screenshots of a screen area.
#ifndef ORV_TESTS_SESSION_SESSION_GUI_FIXTURE_H
#define ORV_TESTS_SESSION_SESSION_GUI_FIXTURE_H

#include <string>

#include <wx/gdicmn.h>
#include <wx/window.h>

namespace sessiontest {

// True when the toolkit opened a display (under xvfb-run).
bool HaveDisplay();

// Runs the toolkit's pending work (events, drawing) a few rounds.
void LetToolkitRun();

// Sends a character event with the key code to the window, as a key press would.
void PressKey(wxWindow* window, int keyCode);

// Saves the screen area as a PNG in the test build folder; returns its path, empty on failure.
std::string SaveScreenshot(const wxRect& area, const std::string& fileName);

}  // namespace sessiontest

#endif

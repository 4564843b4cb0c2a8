// Helpers of the settings window tests: letting the toolkit run and screenshots of a screen
// area. The toolkit itself is started by the built-in image tests' environment.
#ifndef ORV_TESTS_SETTINGS_SETTINGS_GUI_FIXTURE_H
#define ORV_TESTS_SETTINGS_SETTINGS_GUI_FIXTURE_H

#include <string>

#include <wx/gdicmn.h>

namespace settingstest {

// Runs the toolkit's pending work (events, drawing) a few rounds.
void Pump();

// Saves the screen area as a PNG in the test build folder; returns its path, empty on failure.
std::string SaveScreenshot(const wxRect& area, const std::string& fileName);

}  // namespace settingstest

#endif

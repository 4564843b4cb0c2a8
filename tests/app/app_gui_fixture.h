// Helpers of the window tests of the app folder and those above it: letting pending events
// run, screenshots and test translations. The toolkit start is the shared one.
#ifndef ORV_TESTS_APP_APP_GUI_FIXTURE_H
#define ORV_TESTS_APP_APP_GUI_FIXTURE_H

#include <map>
#include <string>

#include "tests/resources/gui_test_fixture.h"

class wxImage;
class wxRect;
class wxWindow;

// Handles the pending window events until none is left; with idle, also idle processing,
// where closed top-level windows are deleted. It waits for nothing still to come.
void PumpWindowEvents(bool idle = false);
// Saves what the window shows on the display, once it has been drawn, as a PNG under the test
// binary folder; false when it was not drawn or could not be written.
bool SaveWindowScreenshot(wxWindow* window, const std::string& name);
// The same, to the given path.
bool SaveWindowScreenshotAs(wxWindow* window, const std::string& path);
// The screen's pixels in the rectangle (screen coordinates) as the last paints left them.
using guitest::ScreenImageOf;
// Saves what the screen shows in the rectangle now, drawn or not, as a PNG at the path.
bool SaveScreenAreaAs(const wxRect& rect, const std::string& path);

// For its lifetime, the translation lookup answers the given English texts with the given
// translations (UTF-8), as a loaded message catalog does; other texts stay English.
class ScopedTestTranslations {
public:
    explicit ScopedTestTranslations(const std::map<std::string, std::string>& translations);
    ~ScopedTestTranslations();
    ScopedTestTranslations(const ScopedTestTranslations&) = delete;
    ScopedTestTranslations& operator=(const ScopedTestTranslations&) = delete;
};

#endif

// The toolkit start shared by the window tests of the app folder.
#ifndef ORV_TESTS_APP_APP_GUI_FIXTURE_H
#define ORV_TESTS_APP_APP_GUI_FIXTURE_H

#include <map>
#include <string>

// True when the toolkit started with a display (under xvfb-run); the window tests skip otherwise.
bool HaveDisplay();

class wxWindow;

// Handles the pending window events for about a fifth of a second; with idle, also runs idle
// processing, where closed top-level windows are deleted.
void PumpWindowEvents(bool idle = false);
// Saves what the window shows on the display as a PNG under the test binary folder; false when
// it could not be written.
bool SaveWindowScreenshot(wxWindow* window, const std::string& name);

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

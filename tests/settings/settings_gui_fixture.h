// Helpers of the settings window tests: letting the toolkit run and screenshots of a screen
// area, and a parent frame for dialog tests. The toolkit itself is started by the built-in image tests' environment.
#ifndef ORV_TESTS_SETTINGS_SETTINGS_GUI_FIXTURE_H
#define ORV_TESTS_SETTINGS_SETTINGS_GUI_FIXTURE_H

#include <string>

#include <gtest/gtest.h>
#include <wx/gdicmn.h>

class wxFrame;

namespace settingstest {

// Runs the toolkit's pending work (events, drawing) a few rounds.
void Pump();

// Saves the screen area as a PNG in the test build folder; returns its path, empty on failure.
std::string SaveScreenshot(const wxRect& area, const std::string& fileName);

// Dialog tests: a shown 800x600 frame at the screen's origin as the dialogs' parent. The test
// skips without a display.
class DialogParentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    wxFrame* frame_ = nullptr;
};

}  // namespace settingstest

#endif

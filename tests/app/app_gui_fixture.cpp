#include "tests/app/app_gui_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

namespace {

bool gHaveDisplay = false;

// Starts the toolkit with the display of xvfb-run; without one the window tests skip.
class ToolkitEnvironment : public testing::Environment {
public:
    void SetUp() override {
        wxImage::AddHandler(new wxPNGHandler);
        const char* display = std::getenv("DISPLAY");
        if (display != nullptr && *display != '\0') {
            static char name[] = "app_tests";
            static char* argv[] = {name, nullptr};
            int argc = 1;
            wxApp::SetInstance(new wxApp);
            gHaveDisplay = wxEntryStart(argc, argv);
            if (gHaveDisplay) wxTheApp->CallOnInit();
        }
        if (!gHaveDisplay) console_ = wxInitialize();
    }
    void TearDown() override {
        if (console_) {
            wxUninitialize();
        } else if (gHaveDisplay) {
            wxEntryCleanup();
        }
    }

private:
    bool console_ = false;
};

testing::Environment* const gEnvironment =
    testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

}  // namespace

bool HaveDisplay() { return gHaveDisplay; }

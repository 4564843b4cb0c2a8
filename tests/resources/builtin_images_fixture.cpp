/*
 * Brings the toolkit up around the whole test run and lists the pictures with the sizes the tests
 * expect. A global test environment, registered during static initialisation, starts the toolkit
 * before the first test and shuts it down after the last. Its start leaves a flag behind, which
 * HaveDisplay reports, so the answer means something only once the environment has been set up.
 * The picture table stands apart from this and needs no toolkit.
 */
#include "tests/resources/builtin_images_fixture.h"

#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

namespace {

// Set only by a successful start with a display; a console start leaves it false.
bool g_have_display = false;

// Registers the image handlers the program registers at start, and starts the toolkit with
// a display when there is one (under xvfb-run), else without.
class ToolkitEnvironment : public testing::Environment {
public:
    void SetUp() override {
        // wxImage takes ownership of the handlers; without them PNG and JPEG data could not be
        // decoded.
        wxImage::AddHandler(new wxPNGHandler);
        wxImage::AddHandler(new wxJPEGHandler);
        const char* display = std::getenv("DISPLAY");
        // An empty DISPLAY counts as none.
        if (display && *display) {
            // Static storage, so the argument strings outlive this method; the null that ends the
            // array is not counted in argc.
            static char name[] = "resources_tests";
            static char* argv[] = {name, nullptr};
            int argc = 1;
            // The application object has to be in place before wxEntryStart, which would otherwise
            // create one itself.
            wxApp::SetInstance(new wxApp);
            g_have_display = wxEntryStart(argc, argv);
            started_ = g_have_display;
        }
        // Reached without a display and also when the start with one failed, so tests that need no
        // window can still run.
        if (!started_) {
            started_ = wxInitialize();
            console_ = started_;
        }
    }
    void TearDown() override {
        // Each start has its own counterpart: wxUninitialize for wxInitialize, wxEntryCleanup for
        // wxEntryStart. If both starts failed, neither runs.
        if (console_) {
            wxUninitialize();
        } else if (started_) {
            wxEntryCleanup();
        }
    }

private:
    bool started_ = false;
    bool console_ = false;
};

// The variable exists so that the registration runs before RUN_ALL_TESTS, as the framework
// requires; the framework then owns the environment and deletes it.
testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

}  // namespace

bool HaveDisplay() { return g_have_display; }

// Built on the first call and kept, so the reference stays valid. Names must be unique, as the
// sheet test keys a map by them, and a new entry also needs a place on that sheet. Sizes are
// exact, width first: images/mil_on.png is 54 wide and 36 high.
const std::vector<ExpectedPicture>& ExpectedPictures() {
    static const std::vector<ExpectedPicture> pictures = {
        {"kestrix16x16.png", 16, 16},
        {"kestrix32x32.png", 32, 32},
        {"kestrix32x32_whitebg.png", 32, 32},
        {"images/kst_logo.png", 412, 65},
        {"images/privatelabel/hollin.png", 416, 80},
        {"images/privatelabel/hollin_300x50.png", 300, 50},
        // Main toolbar.
        {"images/document_plain.png", 24, 24},
        {"images/folder.png", 24, 24},
        {"images/disk_blue.png", 24, 24},
        {"images/car_compact_orange_24x24.png", 24, 24},
        {"images/connect_24.png", 24, 24},
        {"images/disconnect_24.png", 24, 24},
        {"images/fit_to_size.png", 24, 24},
        {"images/about.png", 24, 24},
        // Log-file and full-screen toolbars.
        {"images/media_beginning.png", 16, 16},
        {"images/media_rewind.png", 16, 16},
        {"images/media_step_back.png", 16, 16},
        {"images/bullet_ball_green.png", 16, 16},
        {"images/bullet_ball_red.png", 16, 16},
        {"images/media_pause.png", 16, 16},
        {"images/media_play_green.png", 16, 16},
        {"images/media_stop_red.png", 16, 16},
        {"images/media_step_forward.png", 16, 16},
        {"images/media_fast_forward.png", 16, 16},
        {"images/media_end.png", 16, 16},
        {"images/document_plain_green.png", 16, 16},
        {"images/folder_green.png", 16, 16},
        {"images/disk_green.png", 16, 16},
        {"images/bookmark_add.png", 16, 16},
        {"images/export1.png", 16, 16},
        {"images/import2_16x16.png", 16, 16},
        {"images/table_view.png", 16, 16},
        {"images/document_plain_16x16.png", 16, 16},
        {"images/folder_small_16x16.png", 16, 16},
        {"images/disk_blue_16x16.png", 16, 16},
        {"images/car_compact_orange_16x16.png", 16, 16},
        {"images/connect_16.png", 16, 16},
        {"images/disconnect_16.png", 16, 16},
        {"images/fit_to_size_16x16.png", 16, 16},
        // Dialogs, the trouble-code lamp and the dashboard toolbars.
        {"images/information2_48x48.png", 48, 48},
        {"images/mil_off.png", 54, 36},
        {"images/mil_on.png", 54, 36},
        {"images/folder_small.png", 16, 16},
        {"images/disk_blue_small.png", 16, 16},
        {"images/printer3_16x16.png", 16, 16},
        {"images/gauge.png", 16, 16},
        {"images/graph.png", 16, 16},
        {"images/table.png", 16, 16},
        {"images/map.png", 16, 16},
        {"images/export2_16x16.png", 16, 16},
        // Start pages.
        {"images/text.png", 32, 32},
        {"images/plug_info.png", 32, 32},
        {"images/car_sedan_orange.png", 32, 32},
        {"images/user1_information.png", 32, 32},
        {"images/table_sql_view.png", 32, 32},
        {"images/checks.png", 32, 32},
        {"images/sportscar_warning.png", 32, 32},
        {"images/car_sedan_grey_warning.png", 32, 32},
        {"images/environment.png", 32, 32},
        {"images/alarm.png", 32, 32},
        {"images/table_preferences.png", 32, 32},
        {"images/obdii_terminal.png", 32, 32},
        {"images/wheel.png", 32, 32},
        {"images/trafficlight_green.png", 32, 32},
        {"images/gauge_32x32.png", 32, 32},
        {"images/classic_dashboard.png", 32, 32},
        {"images/calculator.png", 32, 32},
        {"images/control_panel.png", 32, 32},
        {"images/edit_script_32.png", 32, 32},
        {"images/plug.png", 32, 32},
        {"images/wheel_new_32x32.png", 32, 32},
        {"images/line-chart_32x32.png", 32, 32},
        {"images/tables_maps_32x32.png", 32, 32},
        {"images/gauge_star_32x32.png", 32, 32},
        {"images/warning_48x48.png", 48, 48},
        {"images/connect_32.png", 32, 32},
        {"images/import2_128x128.png", 128, 128},
    };
    return pictures;
}

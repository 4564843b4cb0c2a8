#include "tests/settings/settings_gui_fixture.h"

#include "tests/resources/builtin_images_fixture.h"

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/utils.h>

namespace settingstest {

void Pump() {
    for (int i = 0; i < 10; ++i) {
        wxYield();
        wxMilliSleep(5);
    }
}

std::string SaveScreenshot(const wxRect& area, const std::string& fileName) {
    // A window shown or changed a moment ago is drawn over a few rounds of the event loop.
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        Pump();
    }
    wxBitmap shot(area.GetWidth(), area.GetHeight(), 24);
    {
        wxScreenDC screen;
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, area.GetWidth(), area.GetHeight(), &screen, area.GetX(), area.GetY());
    }
    if (!shot.IsOk()) return std::string();
    const std::string path = std::string(ORV_TEST_BINARY_DIR) + "/" + fileName;
    return shot.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG) ? path : std::string();
}

void DialogParentTest::SetUp() {
    if (!HaveDisplay()) GTEST_SKIP() << "no display: run under xvfb-run";
    frame_ = new wxFrame(nullptr, wxID_ANY, "Frame", wxPoint(0, 0), wxSize(800, 600));
    frame_->Show();
    Pump();
}

void DialogParentTest::TearDown() {
    if (frame_ != nullptr) {
        frame_->Destroy();
        Pump();
    }
}

}  // namespace settingstest

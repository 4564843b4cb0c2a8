/*
 * Drives real windows from test code: events are delivered or awaited here, and pictures are read
 * back from the screen rather than from the windows. The frame and dialog classes stand where the
 * program's own would and keep what reaches them, such as PID tables, error texts and list
 * replies, for a test to compare. Windows given to Destroy go only once events run, so Pump
 * follows a Destroy.
 */
#include "tests/settings/settings_gui_fixture.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/window.h>

#include "app/core/obdii_events.h"
#include "settings/config/plugin_manager_rules.h"
#include "tests/resources/builtin_images_fixture.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/resources/gui_test_fixture.h"

namespace settingstest {

TestMainFrame::TestMainFrame()
    : wxFrame(nullptr, wxID_ANY, "Frame", wxPoint(0, 0), wxSize(640, 480)) {
    Connect(wxID_ANY, EVT_PID_INFO_TABLE, wxEventHandler(TestMainFrame::OnPidTable));
}

void TestMainFrame::ReloadVehiclePidInfo(bool loadPidInfo, bool reapplyPidSettings) {
    ++reloads;
    PostVehiclePidInfoReload(loadPidInfo, reapplyPidSettings);
}

void TestMainFrame::OnPidTable(wxEvent& event) {
    // The event carries a bare array of GetCount entries that this handler has to free, so the ids
    // are copied out before the delete[].
    const auto& table = static_cast<const PidInfoTableEvent&>(event);
    std::vector<std::string> ids;
    for (uint32_t i = 0; i < table.GetCount(); ++i) ids.push_back(table.GetTable()[i].UniqueId);
    delete[] table.GetTable();
    tables.push_back(ids);
}

void Pump() {
    guitest::DrainEvents();
    // A window shown or resized settles in later events from the window system: it is drawn
    // at its place once it has.
    std::vector<wxWindow*> shown;
    // The shown windows are collected first, so a top-level window that comes or goes during the
    // waits cannot disturb a walk over wxTopLevelWindows.
    for (wxWindow* window : wxTopLevelWindows) {
        if (window->IsShownOnScreen()) shown.push_back(window);
    }
    for (wxWindow* window : shown) guitest::WaitUntilPainted(window);
}

bool Click(wxWindow* window, int id) {
    // The cast gives null both for an id that is not found and for a window that is no button.
    auto* button = dynamic_cast<wxButton*>(window->FindWindow(id));
    if (button == nullptr) return false;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    // ProcessEvent runs the handlers before it returns, so a test can check the effect of the
    // click right after Click.
    button->GetEventHandler()->ProcessEvent(click);
    return true;
}

std::string SaveScreenshot(const wxRect& area, const std::string& fileName) {
    if (!guitest::WaitUntilAreaPainted(area)) return std::string();
    const wxImage shot = guitest::ScreenImageOf(area);
    if (!shot.IsOk()) return std::string();
    const std::string path = std::string(ORV_TEST_BINARY_DIR) + "/" + fileName;
    return shot.SaveFile(path, wxBITMAP_TYPE_PNG) ? path : std::string();
}

bool SaveScreenshot(wxWindow* window, const std::string& name) {
    // The picture is taken from the screen, where a window lying over this one would be in it.
    window->Raise();
    if (!guitest::WaitUntilPainted(window)) return false;
    const wxImage shot = guitest::ScreenImageOf(window->GetScreenRect());
    const std::string path = std::string(ORV_TEST_BINARY_DIR) + "/" + name;
    return shot.IsOk() && shot.SaveFile(path, wxBITMAP_TYPE_PNG);
}

void DialogParentTest::SetUp() {
    ORV_NEED_DISPLAY();
    frame_ = new wxFrame(nullptr, wxID_ANY, "Frame", wxPoint(0, 0), wxSize(800, 600));
    frame_->Show();
    guitest::WaitFor([this] { return frame_->IsShownOnScreen(); }, "the parent frame to show");
}

void DialogParentTest::TearDown() {
    // Still null when SetUp ended before it made the frame.
    if (frame_ != nullptr) {
        frame_->Destroy();
        Pump();
    }
}

TestPluginManagerDialog::TestPluginManagerDialog(wxWindow* parent)
    : PluginManagerDialog(parent, kDialogId, "Plugin Manager", wxDefaultPosition, wxSize(400, 300),
                          wxCAPTION | wxSYSTEM_MENU | wxRESIZE_BORDER) {}

std::vector<std::string> TestPluginManagerDialog::Rows() {
    auto* list = dynamic_cast<wxListCtrl*>(FindWindow(kPluginListId));
    std::vector<std::string> rows;
    for (long i = 0; i < list->GetItemCount(); ++i) {
        rows.push_back(list->GetItemText(i, 0).utf8_string() + "|" +
                       list->GetItemText(i, 1).utf8_string());
    }
    return rows;
}

bool TestPluginManagerDialog::ChoosePluginFile(wxString& path) {
    if (!chooseOk) return false;
    path = chosenFile;
    return true;
}

void TestPluginManagerDialog::ShowError(const wxString& text) {
    errors.push_back(text.utf8_string());
}

bool TestPluginManagerDialog::TryBefore(wxEvent& event) {
    // TryBefore sees an event ahead of the dialog's own handlers; it only counts here and passes
    // the event on, so the reply is still handled.
    if (event.GetEventType() == EVT_PLUGIN_LIST) ++listReplies;
    return PluginManagerDialog::TryBefore(event);
}

bool PumpUntil(const std::function<bool()>& condition) {
    return guitest::WaitFor(condition, "the condition of the test");
}

}  // namespace settingstest

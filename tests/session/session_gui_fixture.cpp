#include "tests/session/session_gui_fixture.h"

#include <cstdlib>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>
#include <wx/utils.h>

namespace sessiontest {

namespace {

bool g_have_display = false;

class ToolkitEnvironment : public testing::Environment {
public:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (display && *display) {
            static char name[] = "session_tests";
            static char* argv[] = {name, nullptr};
            int argc = 1;
            wxApp::SetInstance(new wxApp);
            g_have_display = wxEntryStart(argc, argv);
            if (g_have_display) {
                wxTheApp->CallOnInit();
                wxImage::AddHandler(new wxPNGHandler);
            }
        }
    }
    void TearDown() override {
        if (g_have_display) wxEntryCleanup();
    }
};

testing::Environment* const g_environment =
    testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

}  // namespace

bool HaveDisplay() { return g_have_display; }

void LetToolkitRun() {
    for (int i = 0; i < 10; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxMilliSleep(10);
    }
}

void PressKey(wxWindow* window, int keyCode) {
    wxKeyEvent event(wxEVT_CHAR);
    event.m_keyCode = keyCode;
    event.SetEventObject(window);
    event.SetId(window->GetId());
    window->GetEventHandler()->ProcessEvent(event);
}

void ClickButton(wxWindow* parent, int id) {
    wxWindow* button = parent->FindWindow(id);
    ASSERT_NE(nullptr, button) << "no button " << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

int RunModal(wxDialog* dialog, std::function<void()> steps, bool* stillOpen) {
    dialog->CallAfter([dialog, steps, stillOpen] {
        LetToolkitRun();
        steps();
        if (dialog->IsModal()) {
            if (stillOpen != nullptr) *stillOpen = true;
            dialog->EndModal(-7);
        }
    });
    return dialog->ShowModal();
}

std::string SaveScreenshot(const wxRect& area, const std::string& fileName) {
    // A window shown a moment ago is drawn over a few rounds of the event loop.
    for (int i = 0; i < 5; ++i) LetToolkitRun();
    wxScreenDC screen;
    wxBitmap bitmap(area.width, area.height);
    {
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    const std::string path = std::string(ORV_TEST_BINARY_DIR) + "/" + fileName;
    if (!bitmap.SaveFile(path, wxBITMAP_TYPE_PNG)) return std::string();
    return path;
}

std::string SaveScreenshot(wxWindow* window, const std::string& fileName) {
    if (!window->IsShown()) window->Show();  // showing a dialog again initialises it again
    window->Raise();
    for (int i = 0; i < 3; ++i) {
        window->Refresh();
        window->Update();
        LetToolkitRun();
    }
    // The window's own pixels, not the screen's: where no window manager repaints the screen, a
    // window closed a moment ago may still show there.
    const wxSize size = window->GetSize();
    wxBitmap bitmap(size.x, size.y);
    {
        wxWindowDC source(window);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &source, 0, 0);
    }
    const std::string path = std::string(ORV_TEST_BINARY_DIR) + "/" + fileName;
    if (!bitmap.SaveFile(path, wxBITMAP_TYPE_PNG)) return std::string();
    return path;
}

int ModalScript::Enter(wxDialog* dialog) {
    if (auto* message = dynamic_cast<wxMessageDialogBase*>(dialog)) {
        messages.push_back({message->GetCaption().utf8_string(),
                            message->GetMessage().utf8_string(), message->GetMessageDialogStyle()});
        if (messageAnswers.empty()) return wxID_OK;
        const int answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    if (auto* entry = dynamic_cast<wxTextEntryDialog*>(dialog)) {
        // The message is shown in static texts, one per line.
        wxString text;
        for (wxWindow* child : entry->GetChildren()) {
            if (auto* label = dynamic_cast<wxStaticText*>(child)) {
                if (!text.empty()) text += "\n";
                text += label->GetLabel();
            }
        }
        textPrompts.push_back({entry->GetTitle().utf8_string(), text.utf8_string(), 0});
        if (textAnswers.empty()) return wxID_CANCEL;
        entry->SetValue(wxString::FromUTF8(textAnswers.front()));
        textAnswers.pop_front();
        return wxID_OK;
    }
    return onDialog ? onDialog(dialog) : wxID_NONE;
}

}  // namespace sessiontest

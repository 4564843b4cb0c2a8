/*
 * Drives windows as a user would, by building events and passing them through a window's handler,
 * so the reaction has already run when the helper returns. A modal dialog is either really run,
 * with RunModal queuing steps for its event loop, or answered by ModalScript from prepared
 * replies. The two work together: RunModal goes through ShowModal, so a live ModalScript is asked
 * about that dialog first. The screenshot helpers wait for painting and return an empty string
 * when the wait or the save fails.
 */
#include "tests/session/session_gui_fixture.h"

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcclient.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

namespace sessiontest {

void LetToolkitRun() { guitest::DrainEvents(); }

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
    // Queued before ShowModal so that it runs inside the modal loop. stillOpen is kept as a
    // pointer and must stay valid until ShowModal returns; it is only ever set to true, never
    // reset.
    dialog->CallAfter([dialog, steps, stillOpen] {
        guitest::WaitFor([dialog] { return dialog->IsShownOnScreen(); },
                         "dialog \"" + dialog->GetTitle().utf8_string() + "\" to show");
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
    if (!guitest::WaitUntilAreaPainted(area)) return std::string();
    const std::string path = std::string(ORV_TEST_BINARY_DIR) + "/" + fileName;
    if (!guitest::ScreenImageOf(area).SaveFile(path, wxBITMAP_TYPE_PNG)) return std::string();
    return path;
}

std::string SaveScreenshot(wxWindow* window, const std::string& fileName) {
    if (!window->IsShown()) window->Show();  // showing a dialog again initialises it again
    window->Raise();
    if (!guitest::WaitUntilPainted(window)) return std::string();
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

// Called by the toolkit before a modal dialog is shown. wxID_NONE lets it go on and show; another
// value becomes the result of ShowModal without the dialog appearing.
int ModalScript::Enter(wxDialog* dialog) {
    if (auto* message = dynamic_cast<wxMessageDialogBase*>(dialog)) {
        messages.push_back({message->GetCaption().utf8_string(),
                            message->GetMessage().utf8_string(), message->GetMessageDialogStyle()});
        // The message is recorded first, so a box that finds no prepared answer is still in
        // messages.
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
        // Put into the dialog itself, since the code that opened it reads the text from there
        // after wxID_OK.
        entry->SetValue(wxString::FromUTF8(textAnswers.front()));
        textAnswers.pop_front();
        return wxID_OK;
    }
    return onDialog ? onDialog(dialog) : wxID_NONE;
}

}  // namespace sessiontest

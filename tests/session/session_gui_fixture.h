// The toolkit set-up of the session window tests and their helpers: key presses sent to a
// window, letting the toolkit draw, and screenshots of a screen area.
#ifndef ORV_TESTS_SESSION_SESSION_GUI_FIXTURE_H
#define ORV_TESTS_SESSION_SESSION_GUI_FIXTURE_H

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/gdicmn.h>
#include <wx/modalhook.h>
#include <wx/window.h>

#include "tests/resources/gui_test_fixture.h"

namespace sessiontest {

using ::HaveDisplay;

// Runs the toolkit's pending work (events, drawing, idle work) until none is left.
void LetToolkitRun();

// Sends a character event with the key code to the window, as a key press would.
void PressKey(wxWindow* window, int keyCode);

// Sends the button's click to it, as a press of the button does; a failure when there is none.
void ClickButton(wxWindow* parent, int id);

// Runs the dialog modally with the steps done inside its loop (once it shows on the screen); a dialog the steps did not end is ended with -7, and stillOpen, when given, set.
// The modal result.
int RunModal(wxDialog* dialog, std::function<void()> steps, bool* stillOpen = nullptr);

// Saves the screen area, once pending drawing is done, as a PNG in the test build folder;
// returns its path, empty on failure.
std::string SaveScreenshot(const wxRect& area, const std::string& fileName);
// The window's screen area once it is shown on top and drawn; the area of a window destroyed
// a moment ago may otherwise still show in it.
std::string SaveScreenshot(wxWindow* window, const std::string& fileName);

// Stands in for the user at every modal dialog for its lifetime. A message box is not shown:
// its caption and message are kept and it answers the next of messageAnswers (wxID_OK when
// they have run out). A text-entry dialog is not shown either: it answers wxID_OK with the next
// of textAnswers, or wxID_CANCEL when they have run out. Any other dialog goes to onDialog,
// whose answer is returned without showing it; without onDialog, or when it answers
// wxID_NONE, the dialog is shown and runs.
class ModalScript : public wxModalDialogHook {
public:
    struct Message {
        std::string caption;
        std::string text;
        long style;
    };
    ModalScript() { Register(); }
    ~ModalScript() override { Unregister(); }

    std::deque<int> messageAnswers;
    std::deque<std::string> textAnswers;
    std::function<int(wxDialog*)> onDialog;
    std::vector<Message> messages;
    // Caption and message of every text-entry dialog.
    std::vector<Message> textPrompts;

protected:
    int Enter(wxDialog* dialog) override;
};

}  // namespace sessiontest

#endif

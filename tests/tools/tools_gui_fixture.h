// The tool tab tests' stand-in main frame (with page set-up margins for the reports), the
// commands the tabs posted as text, and the colour of a stretch of a rich text.
#ifndef ORV_TESTS_TOOLS_TOOLS_GUI_FIXTURE_H
#define ORV_TESTS_TOOLS_TOOLS_GUI_FIXTURE_H

#include <memory>
#include <string>
#include <vector>

#include <wx/cmndata.h>

#include "tests/app/stub_tab_host_fixture.h"

class wxTextCtrl;

namespace tooltest {

// With page set-up margins for the reports.
class ToolsHostFrame : public StubTabHostFrame {
public:
    ToolsHostFrame();
    const wxPageSetupDialogData* GetReportPageSetup() const override { return &pageSetup; }

    wxPageSetupDialogData pageSetup;
};

// The commands queued for the worker, taken off the queue: "start <type> <mode>", "stop",
// "j1979 <mode> <pid>" (hex), "custom <length>: <bytes in hex>", or the event type.
std::vector<std::string> TakeCommandTexts();

// "r,g,b" of the text colour at the position of the text.
std::string TextColourAt(wxTextCtrl* text, long position);
// The colours of the text's lines, "r,g,b" of each line's first character.
std::vector<std::string> LineColours(wxTextCtrl* text);

// Sends a click on the check box (its value toggled first, as a click does) or a button.
void ClickCheckBox(wxWindow* parent, int id);
void ClickButton(wxWindow* parent, int id);

// Saves the window's own pixels, once drawn, as a PNG in this folder's build folder; the path,
// empty when it could not be written.
std::string Screenshot(wxWindow* window, const std::string& name);

}  // namespace tooltest

#endif

#include "tests/tools/tools_gui_fixture.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_worker.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"

namespace tooltest {

// The four margins all differ, so mixing up two sides changes the result.
ToolsHostFrame::ToolsHostFrame() : StubTabHostFrame(wxSize(760, 560)) {
    pageSetup.SetMarginTopLeft(wxPoint(11, 12));
    pageSetup.SetMarginBottomRight(wxPoint(13, 14));
}

std::vector<std::string> TakeCommandTexts() {
    std::vector<std::string> texts;
    for (const auto& command : apptest::TakeQueuedCommands()) {
        // wxWidgets hands out these event types at run time, so they cannot be case labels. Each
        // cast below relies on its type being posted only with the matching event class.
        const wxEventType type = command->GetEventType();
        if (type == EVT_CMD_START_LOGGING) {
            const auto& start = static_cast<const StartLoggingCommandEvent&>(*command);
            texts.push_back("start " + std::to_string(start.GetSessionType()) + " " +
                            std::to_string(start.GetScanMode()));
        } else if (type == EVT_CMD_STOP_LOGGING) {
            texts.push_back("stop");
        } else if (type == EVT_CMD_SEND_J1979_MESSAGE) {
            const auto& send = static_cast<const SendJ1979MessageCommandEvent&>(*command);
            texts.push_back(
                wxString::Format("j1979 %02X %02X", send.GetMode(), send.GetPid()).utf8_string());
        } else if (type == EVT_CMD_SEND_CUSTOM_MESSAGE) {
            const auto& send = static_cast<const SendCustomMessageCommandEvent&>(*command);
            wxString text = wxString::Format("custom %u:", send.GetLength());
            // Bytes 2, 1 and 12 give "custom 3: 02 01 0C"; a length of 0 gives "custom 0:".
            for (uint32_t i = 0; i < send.GetLength(); ++i)
                text += wxString::Format(" %02X", send.GetByte(i));
            texts.push_back(text.utf8_string());
        } else {
            texts.push_back("event " + std::to_string(type));
        }
    }
    return texts;
}

std::string TextColourAt(wxTextCtrl* text, long position) {
    wxTextAttr style;
    if (!text->GetStyle(position, style) || !style.HasTextColour()) return "none";
    const wxColour colour = style.GetTextColour();
    return std::to_string(colour.Red()) + "," + std::to_string(colour.Green()) + "," +
           std::to_string(colour.Blue());
}

std::vector<std::string> LineColours(wxTextCtrl* text) {
    std::vector<std::string> colours;
    const wxString value = text->GetValue();
    long start = 0;
    // For "a\nb" the starts are 0 and 2. A final newline adds no entry, while a blank line in
    // between reports the colour of its own newline.
    while (start < static_cast<long>(value.length())) {
        colours.push_back(TextColourAt(text, start));
        const size_t end = value.find('\n', static_cast<size_t>(start));
        if (end == wxString::npos) break;
        start = static_cast<long>(end) + 1;
    }
    return colours;
}

void ClickCheckBox(wxWindow* parent, int id) {
    auto* box = wxDynamicCast(parent->FindWindow(id), wxCheckBox);
    // SetValue sends no event itself, so the value is changed first and the event then carries the
    // new state.
    box->SetValue(!box->GetValue());
    wxCommandEvent click(wxEVT_CHECKBOX, id);
    click.SetEventObject(box);
    click.SetInt(box->GetValue() ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(click);
}

void ClickButton(wxWindow* parent, int id) {
    wxWindow* button = parent->FindWindow(id);
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    // Going through the event handler lets the command event travel up to the parents, where a
    // window often handles its buttons.
    button->GetEventHandler()->ProcessEvent(click);
}

std::string Screenshot(wxWindow* window, const std::string& name) {
    const std::string path = std::string(ORV_TEST_BINARY_DIR) + "/" + name;
    return SaveWindowScreenshotAs(window, path) ? path : std::string();
}

}  // namespace tooltest

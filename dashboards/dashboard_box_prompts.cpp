/*
 * Puts the pickers and questions of dashboard boxes to the user and finds which prompts object a
 * window asks through. Each picker runs modally and writes its result to the caller's variables
 * only after OK, so a cancelled one leaves them as they were. The save path sends both its file
 * dialog and its replace question through the one prompts object it is given.
 */
#include <wx/colordlg.h>
#include <wx/fontdlg.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/core/frame_file_dialogs.h"
#include "app/core/global_accessors.h"
#include "dashboards/dashboard_box_host.h"
#include "session/select_parameter_dialog.h"

bool DashboardBoxPrompts::ChooseColour(wxWindow* parent, wxColour& colour) {
    wxColourData data;
    data.SetChooseFull(true);
    data.SetColour(colour);
    wxColourDialog dialog(parent, &data);
    if (dialog.ShowModal() != wxID_OK) return false;
    // The dialog works on its own copy of data, so the choice is read from the dialog and not from
    // data.
    colour = dialog.GetColourData().GetColour();
    return true;
}

bool DashboardBoxPrompts::ChooseFont(wxWindow* parent, wxFont& font, wxColour& colour) {
    wxFontData data;
    data.SetInitialFont(font);
    data.SetColour(colour);
    wxFontDialog dialog(parent, data);
    if (dialog.ShowModal() != wxID_OK) return false;
    font = dialog.GetFontData().GetChosenFont();
    colour = dialog.GetFontData().GetColour();
    return true;
}

bool DashboardBoxPrompts::ChooseParameter(wxWindow* parent, const wxString& title,
                                          wxString& uniqueId) {
    // The picker lists the open configuration's parameters; without one there is none.
    if (GetPidConfiguration() == nullptr) return false;
    SelectParameterDialog dialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                                 wxCAPTION | wxSYSTEM_MENU);
    // The caller's busy cursor covers the building; the user picks with the normal one.
    wxBusyCursorSuspender normalCursor;
    if (dialog.ShowModal() != wxID_OK) return false;
    uniqueId = dialog.GetSelectedPid();
    return true;
}

DashboardBoxPrompts& FindDashboardBoxPrompts(wxWindow* window) {
    // Up through dialogs to the windows they were opened over.
    for (wxWindow* at = window; at != nullptr; at = at->GetParent()) {
        // The test starts with window itself and casts across to a base that wxWindow does not
        // have, so the nearest host wins; a null window goes straight to the toolkit's prompts.
        if (auto* host = dynamic_cast<DashboardBoxHost*>(at)) return host->GetBoxPrompts();
    }
    return WindowDashboardBoxPrompts();
}

bool ChooseDashboardSavePath(DashboardBoxPrompts& prompts, const FrameFileDialogDef& def,
                             wxWindow* parent, wxString& path) {
    const auto choose = [&](wxString& typed) { return prompts.ChooseFile(def, parent, typed); };
    // Only wxYES permits the replacement; with No as the default button, a bare Enter keeps the
    // file.
    const auto mayReplace = [&](const wxString& file) {
        return prompts.ShowMessage(ReplaceFileQuestion(file), _("Confirm"),
                                   wxYES_NO | wxNO_DEFAULT | wxICON_WARNING | wxCENTRE,
                                   parent) == wxYES;
    };
    return ChooseSavePath(def, choose, mayReplace, path);
}

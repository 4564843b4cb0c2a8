/*
 * Shows the file dialog and the replace question, and joins the two for saving by handing them to
 * ChooseSavePath as callbacks.
 */
#include "app/frame_file_dialog.h"

#include <wx/filedlg.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

bool ShowFrameFileDialog(wxWindow* parent, const FrameFileDialogDef& def, wxString& path) {
    wxFileDialog dialog(parent, wxGetTranslation(def.Title), wxString(), wxString(),
                        wxGetTranslation(def.Filter), def.Save ? wxFD_SAVE : wxFD_OPEN,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    // On cancel the caller's path stays unchanged.
    if (dialog.ShowModal() != wxID_OK) return false;
    path = dialog.GetPath();
    return true;
}

bool AskReplaceFileBox(wxWindow* parent, const wxString& path) {
    // Any answer other than Yes counts as No.
    return wxMessageBox(ReplaceFileQuestion(path), _("Confirm"),
                        wxYES_NO | wxNO_DEFAULT | wxICON_WARNING | wxCENTRE, parent) == wxYES;
}

bool ShowFrameSaveDialog(wxWindow* parent, const FrameFileDialogDef& def, wxString& path) {
    // The callbacks capture by reference, so they are valid only during this call.
    return ChooseSavePath(
        def, [&](wxString& typed) { return ShowFrameFileDialog(parent, def, typed); },
        [&](const wxString& file) { return AskReplaceFileBox(parent, file); }, path);
}

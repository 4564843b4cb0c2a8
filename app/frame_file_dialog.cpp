#include "app/frame_file_dialog.h"

#include <wx/filedlg.h>
#include <wx/intl.h>

bool ShowFrameFileDialog(wxWindow* parent, const FrameFileDialogDef& def, wxString& path) {
    wxFileDialog dialog(parent, wxGetTranslation(def.Title), wxString(), wxString(),
                        wxGetTranslation(def.Filter), def.Save ? wxFD_SAVE : wxFD_OPEN,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK) return false;
    path = dialog.GetPath();
    return true;
}

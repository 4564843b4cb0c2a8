// The file dialog of a FrameFileDialogDef, as every prompts interface shows it.
#ifndef ORV_APP_FRAME_FILE_DIALOG_H
#define ORV_APP_FRAME_FILE_DIALOG_H

#include <wx/string.h>

#include "app/core/frame_file_dialogs.h"

class wxWindow;

// The dialog over the parent with the definition's title and filter (translated), in open or
// save mode (window name "filedlg"). No overwrite question: it would see the name before
// ChooseSavePath adds the extension. True with the chosen path on OK.
bool ShowFrameFileDialog(wxWindow* parent, const FrameFileDialogDef& def, wxString& path);

#endif

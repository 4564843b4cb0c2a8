// The file dialog of a FrameFileDialogDef and the replace question, as every prompts interface
// shows them.
#ifndef ORV_APP_FRAME_FILE_DIALOG_H
#define ORV_APP_FRAME_FILE_DIALOG_H

#include <wx/string.h>

#include "app/core/frame_file_dialogs.h"

class wxWindow;

// The dialog over the parent with the definition's title and filter (translated), in open or
// save mode (window name "filedlg"). No overwrite question: it would see the name before
// ChooseSavePath adds the extension. True with the chosen path on OK.
bool ShowFrameFileDialog(wxWindow* parent, const FrameFileDialogDef& def, wxString& path);

// The warning box over the parent that asks before the file at path is replaced
// (ReplaceFileQuestion, caption "Confirm", Yes and No with No the default). True on Yes.
bool AskReplaceFileBox(wxWindow* parent, const wxString& path);

// The save path of the definition through ChooseSavePath: ShowFrameFileDialog, the extension
// added to a name typed without one, then AskReplaceFileBox before a file of that name is
// replaced. True with the path to write.
bool ShowFrameSaveDialog(wxWindow* parent, const FrameFileDialogDef& def, wxString& path);

#endif

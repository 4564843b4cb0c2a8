// The file dialogs of the main frame's commands as data (title, filter, save or open mode and
// the extension a typed name without one gets), and that extension rule.
#ifndef ORV_APP_CORE_FRAME_FILE_DIALOGS_H
#define ORV_APP_CORE_FRAME_FILE_DIALOGS_H

#include <wx/string.h>

struct FrameFileDialogDef {
    const char* Title;  // English; translated where the dialog is shown
    // English, in the toolkit's "text|pattern|text|pattern" form; "All Files" is "*", which
    // also matches names without a dot.
    const char* Filter;
    bool Save;  // save mode with an overwrite prompt, else open mode
    const char* Extension;
};

const FrameFileDialogDef& OpenConfigurationDialog();
const FrameFileDialogDef& SaveConfigurationDialog();
const FrameFileDialogDef& TechnicalReportDialog();

// The path with "." and the extension added when its file name has no extension of its own.
wxString PathWithDefaultExtension(const wxString& path, const wxString& extension);

#endif

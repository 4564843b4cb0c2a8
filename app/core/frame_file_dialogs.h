// The file dialogs of the main frame's commands as data (title, filter, save or open mode and
// the extension a typed name without one gets), and that extension rule.
#ifndef ORV_APP_CORE_FRAME_FILE_DIALOGS_H
#define ORV_APP_CORE_FRAME_FILE_DIALOGS_H

#include <functional>

#include <wx/string.h>

struct FrameFileDialogDef {
    const char* Title;  // English; translated where the dialog is shown
    // English, in the toolkit's "text|pattern|text|pattern" form; "All Files" is "*", which
    // also matches names without a dot.
    const char* Filter;
    bool Save;  // save mode (ChooseSavePath asks before a file is replaced), else open mode
    const char* Extension;
};

const FrameFileDialogDef& OpenConfigurationDialog();
const FrameFileDialogDef& SaveConfigurationDialog();
const FrameFileDialogDef& TechnicalReportDialog();

// The path with "." and the extension added when its file name has no extension of its own.
wxString PathWithDefaultExtension(const wxString& path, const wxString& extension);

// The path a save dialog writes to. choose runs the file dialog (true with the typed path,
// false when cancelled); the typed path gets def.Extension when it has none, and only then is
// it checked: when a file of the completed name exists, mayReplace is asked about that path,
// and a No brings the file dialog back. So the toolkit's own overwrite question, which sees
// only the typed name, is not used. True with the path to write.
bool ChooseSavePath(const FrameFileDialogDef& def, const std::function<bool(wxString&)>& choose,
                    const std::function<bool(const wxString&)>& mayReplace, wxString& path);

// The question asked before the file at path is replaced, translated.
wxString ReplaceFileQuestion(const wxString& path);

#endif

/*
 * Holds the fixed dialog descriptions and settles the path a save goes to. ChooseSavePath passes
 * each typed name through PathWithDefaultExtension before it looks at the disk, so the existence
 * check and the replace question concern the completed path handed back to the caller. The dialog
 * and the question come in as callbacks, which keeps windows out of this code.
 */
#include "app/core/frame_file_dialogs.h"

#include <wx/filefn.h>
#include <wx/intl.h>

namespace {

const char kConfigurationFilter[] =
    wxTRANSLATE("Configuration Files (*.cfg)|*.cfg|All Files (*.*)|*");
const FrameFileDialogDef kOpenConfiguration = {wxTRANSLATE("Open Configuration"),
                                               kConfigurationFilter, false, "cfg"};
const FrameFileDialogDef kSaveConfiguration = {wxTRANSLATE("Save Configuration"),
                                               kConfigurationFilter, true, "cfg"};
const FrameFileDialogDef kTechnicalReport = {
    wxTRANSLATE("Save Technical Report"),
    wxTRANSLATE("Technical Report Files (*.tr)|*.tr|All Files (*.*)|*"), true, "tr"};

}  // namespace

const FrameFileDialogDef& OpenConfigurationDialog() { return kOpenConfiguration; }
const FrameFileDialogDef& SaveConfigurationDialog() { return kSaveConfiguration; }
const FrameFileDialogDef& TechnicalReportDialog() { return kTechnicalReport; }

wxString PathWithDefaultExtension(const wxString& path, const wxString& extension) {
    if (path.empty() || extension.empty()) return path;
    // Only the part after the last slash counts, so a dot in a directory does not pass for an
    // extension: "a.b/run" becomes "a.b/run.cfg".
    const size_t slash = path.find_last_of('/');
    const wxString name = slash == wxString::npos ? path : path.substr(slash + 1);
    // A leading dot names a hidden file, not an extension.
    const size_t dot = name.find_last_of('.');
    if (name.empty() || (dot != wxString::npos && dot > 0 && dot + 1 < name.length())) return path;
    // "run." already has its dot and becomes "run.cfg", not "run..cfg".
    if (dot != wxString::npos && dot + 1 == name.length()) return path + extension;
    return path + "." + extension;
}

bool ChooseSavePath(const FrameFileDialogDef& def, const std::function<bool(wxString&)>& choose,
                    const std::function<bool(const wxString&)>& mayReplace, wxString& path) {
    // Cancelling is the only way out without a path, and it leaves the caller's path untouched.
    for (;;) {
        wxString typed;
        if (!choose(typed)) return false;
        const wxString completed = PathWithDefaultExtension(typed, def.Extension);
        if (!wxFileExists(completed) || mayReplace(completed)) {
            path = completed;
            return true;
        }
    }
}

wxString ReplaceFileQuestion(const wxString& path) {
    return wxString::Format(_("A file named \"%s\" already exists.\nDo you want to replace it?"),
                            path);
}

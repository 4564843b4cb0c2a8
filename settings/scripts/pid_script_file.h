// PID script files (.psf): one script PID in an XML document under the edition's PID-script
// root, saved as a block stream with zlib compression. Loading takes a plain XML file as well
// and any root name, as long as the root holds a pid_script_file element. Paths are UTF-8.
#ifndef ORV_SETTINGS_SCRIPTS_PID_SCRIPT_FILE_H
#define ORV_SETTINGS_SCRIPTS_PID_SCRIPT_FILE_H

#include <wx/string.h>

#include "engine/obdii_pid_script_info.h"

enum class PidScriptFileResult {
    kOk,
    kLoadFailed,  // the file could not be read or parsed
    kInvalid,     // no root element, or no pid_script_file under it
};

// Writes a temporary file beside the target and renames it over the target, so that a save
// that fails keeps the previous file. False when anything failed.
bool WritePidScriptFile(const char* path, const PidScriptInfo& info);
// Fills info only on kOk; missing texts read "" and missing numbers 0.
PidScriptFileResult ReadPidScriptFile(const char* path, PidScriptInfo& info);

// The file dialogs' filter, translated, in the toolkit's form on this platform ("*" for all
// files), and the chosen path with ".psf" added when the user typed no extension.
wxString PidScriptFileWildcard();
wxString WithPidScriptExtension(const wxString& path);

// The error box texts, translated: "Failed to save PID script file!", "Failed to load PID
// script file!" and "Invalid PID script file!" (empty for kOk).
wxString PidScriptSaveErrorText();
wxString PidScriptLoadErrorText(PidScriptFileResult result);

#endif

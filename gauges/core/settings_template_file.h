// The template files of the settings dialogs (gauges .vgt, graphs .vrt): an XML document whose
// root, named after the kind, holds the item's description. Read with any letter case of the
// root's name; written as a block stream through the safe writer.
#ifndef ORV_GAUGES_CORE_SETTINGS_TEMPLATE_FILE_H
#define ORV_GAUGES_CORE_SETTINGS_TEMPLATE_FILE_H

#include <functional>

#include <wx/string.h>

#include "base/xml/xml_handles.h"

// Hands the root to read when the file loads and its root is named root (any case); false,
// without calling read, for a file that cannot be read, is not XML or has another root.
bool LoadSettingsTemplateFile(const wxString& path, const char* root,
                              const std::function<void(XmlElementHandle root)>& read);
// A new document with the root, filled by write, saved to path; false when the save failed,
// with any previous file kept.
bool SaveSettingsTemplateFile(const wxString& path, const char* root,
                              const std::function<void(XmlElementHandle root)>& write);

#endif

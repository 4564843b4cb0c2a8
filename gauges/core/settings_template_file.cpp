/*
 * Wraps XML files in a callback: the caller only ever sees the root element, and the document is
 * created and deleted here, so a handle reached through the root must not be kept after the
 * callback returns.
 */
#include "gauges/core/settings_template_file.h"

#include <cstdint>

#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"

namespace {

// The block stream with zlib blocks.
constexpr uint8_t kSettingsTemplateSaveType = 1;

}  // namespace

bool LoadSettingsTemplateFile(const wxString& path, const char* root,
                              const std::function<void(XmlElementHandle root)>& read) {
    XmlDocumentHandle document = LoadXmlDocument(path.fn_str());
    XmlElementHandle element = XmlGetRootElement(document);
    // The null test comes first, so an unreadable file never reaches the name lookup.
    const bool valid =
        element != nullptr && wxString(XmlGetElementName(element)).IsSameAs(root, false);
    if (valid) read(element);
    if (document != nullptr) XmlDeleteDocument(document);
    return valid;
}

bool SaveSettingsTemplateFile(const wxString& path, const char* root,
                              const std::function<void(XmlElementHandle root)>& write) {
    XmlDocumentHandle document = XmlNewDocument();
    write(XmlCreateRootElement(document, root));
    const bool saved = SaveXmlDocument(path.fn_str(), document, kSettingsTemplateSaveType);
    XmlDeleteDocument(document);
    return saved;
}

/*
 * Turns one script PID record into an XML document on disk and back, and supplies the texts and
 * file names that go with it. Writer and reader use the same element names, so a name changed in
 * one must change in the other. Both keep the document in a scope object, so each early return
 * frees it. The reader collects the values in a record of its own and hands it over at the end.
 */
#include "settings/scripts/pid_script_file.h"

#include <cstdint>

#include <wx/filename.h>
#include <wx/intl.h>

#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "settings/core/edition_profile.h"

namespace {

const char kScriptElement[] = "pid_script_file";
// Block stream with zlib compression.
const uint8_t kSaveType = 1;

// Deletes the document when the scope ends.
class DocumentScope {
public:
    explicit DocumentScope(XmlDocumentHandle document) : document_(document) {}
    ~DocumentScope() {
        if (document_ != nullptr) XmlDeleteDocument(document_);
    }
    // A copy would hold the same handle, and the document would be deleted twice.
    DocumentScope(const DocumentScope&) = delete;
    DocumentScope& operator=(const DocumentScope&) = delete;
    XmlDocumentHandle Get() const { return document_; }

private:
    XmlDocumentHandle document_;
};

}  // namespace

// The fields need no result check of their own here: the result tells whether the document, the
// script element and the final save succeeded.
bool WritePidScriptFile(const char* path, const PidScriptInfo& info) {
    DocumentScope document(XmlNewDocument());
    if (document.Get() == nullptr) return false;
    // The temporary buffer of utf8_str() lives until the end of this statement, so the name must
    // be used within this call.
    XmlElementHandle root =
        XmlCreateRootElement(document.Get(), GetEditionPidScriptRoot().utf8_str());
    XmlElementHandle script = XmlAddChildElement(root, kScriptElement);
    if (script == nullptr) return false;
    XmlSetChildText(script, "unique_id", info.UniqueId.c_str());
    XmlSetChildText(script, "name", info.Name.c_str());
    XmlSetChildText(script, "category", info.Category.c_str());
    XmlSetChildText(script, "manufacturer", info.Manufacturer.c_str());
    XmlSetChildText(script, "english_units", info.EnglishUnits.c_str());
    XmlSetChildText(script, "metric_units", info.MetricUnits.c_str());
    // The numbers are signed in the record and unsigned in the file. A value of -1 is passed on as
    // 4294967295, and the reader's cast turns that back into -1.
    XmlSetChildUInt32(script, "priority", static_cast<uint32_t>(info.Priority));
    XmlSetChildUInt32(script, "english_precision", static_cast<uint32_t>(info.EnglishPrecision));
    XmlSetChildUInt32(script, "metric_precision", static_cast<uint32_t>(info.MetricPrecision));
    XmlSetChildUInt32(script, "execution_order", static_cast<uint32_t>(info.ExecutionOrder));
    XmlSetChildText(script, "pid_script", info.PidScript.c_str());
    return SaveXmlDocument(path, document.Get(), kSaveType);
}

PidScriptFileResult ReadPidScriptFile(const char* path, PidScriptInfo& info) {
    DocumentScope document(LoadXmlDocument(path));
    if (document.Get() == nullptr) return PidScriptFileResult::kLoadFailed;
    XmlElementHandle script =
        XmlFindChildElement(XmlGetRootElement(document.Get()), kScriptElement);
    if (script == nullptr) return PidScriptFileResult::kInvalid;
    // Starts from a fresh record so that a failed read leaves the caller's untouched, and a good
    // one keeps nothing of what info held before.
    PidScriptInfo read;
    read.UniqueId = XmlGetChildText(script, "unique_id");
    read.Name = XmlGetChildText(script, "name");
    read.Category = XmlGetChildText(script, "category");
    read.Manufacturer = XmlGetChildText(script, "manufacturer");
    read.EnglishUnits = XmlGetChildText(script, "english_units");
    read.MetricUnits = XmlGetChildText(script, "metric_units");
    read.Priority = static_cast<int32_t>(XmlGetChildUInt32(script, "priority"));
    read.EnglishPrecision = static_cast<int32_t>(XmlGetChildUInt32(script, "english_precision"));
    read.MetricPrecision = static_cast<int32_t>(XmlGetChildUInt32(script, "metric_precision"));
    read.ExecutionOrder = static_cast<int32_t>(XmlGetChildUInt32(script, "execution_order"));
    read.PidScript = XmlGetChildText(script, "pid_script");
    info = read;
    return PidScriptFileResult::kOk;
}

wxString PidScriptSaveErrorText() { return wxGetTranslation("Failed to save PID script file!"); }

wxString PidScriptLoadErrorText(PidScriptFileResult result) {
    switch (result) {
        case PidScriptFileResult::kLoadFailed:
            return wxGetTranslation("Failed to load PID script file!");
        case PidScriptFileResult::kInvalid: return wxGetTranslation("Invalid PID script file!");
        case PidScriptFileResult::kOk: break;
    }
    return wxString();
}

// The filter is made of pairs, a description and then its pattern, split by "|". Only the
// descriptions go through translation; the patterns must stay as they are.
wxString PidScriptFileWildcard() {
    return wxGetTranslation("PID Script Files (*.psf)") + "|*.psf|" +
           wxGetTranslation("All Files (*)") + "|*";
}

// "rpm" becomes "rpm.psf" while "rpm.txt" stays. Only the last path part counts, so "a.b/rpm"
// still gets the suffix. An empty path is returned empty, so the caller can still tell that no
// file was chosen.
wxString WithPidScriptExtension(const wxString& path) {
    if (path.empty() || wxFileName(path).HasExt()) return path;
    return path + ".psf";
}

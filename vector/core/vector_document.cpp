/*
 * Converts between dashboard documents in XML and the object tree. A load opens the XML, checks
 * the envelope, the version and the requested passwords, then walks the elements recursively,
 * creating each child through the factory by its type id. A save runs the other way: it builds the
 * complete XML in memory, and only then hands it to a file or stream writer. Both report a
 * kZandelDoc result, and the first failure ends the work. Password entry and the busy cursor go
 * through one shared prompts pointer, which has to be installed before a load that should ask the
 * user.
 */
#include "vector/core/vector_document.h"

#include <cstring>
#include <functional>

#include "base/xml/tinyxml_settings_node.h"
#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "vector/core/vector_choice.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_line.h"
#include "vector/core/vector_needle.h"
#include "vector/core/vector_password.h"
#include "vector/core/vector_picture.h"
#include "vector/core/vector_shapes.h"
#include "vector/core/vector_text.h"
#include "vector/core/vector_tick_marks.h"

namespace {

// Borrowed, never deleted here; null means no busy cursor and empty password entries.
ZandelDocumentPrompts* gZandelDocumentPrompts = nullptr;

// The busy cursor of the installed prompts for one load or save.
class DocumentBusy {
public:
    // Keeps the pointer it began with, so EndBusy reaches the same object even if other prompts
    // are installed meanwhile.
    DocumentBusy() : prompts_(gZandelDocumentPrompts) {
        if (prompts_ != nullptr) prompts_->BeginBusy();
    }
    ~DocumentBusy() {
        if (prompts_ != nullptr) prompts_->EndBusy();
    }
    // A copy would call EndBusy a second time for a single BeginBusy.
    DocumentBusy(const DocumentBusy&) = delete;
    DocumentBusy& operator=(const DocumentBusy&) = delete;

private:
    ZandelDocumentPrompts* prompts_;
};

// A null element counts as a mismatch, so callers can pass the result of a lookup without testing
// it first.
bool DocumentNameIs(XmlSettingsNode* node, XmlElementHandle element, const char* name) {
    return element != nullptr && std::strcmp(node->GetElementName(element), name) == 0;
}

}  // namespace

ZandelObject* ZandelCreateObject(uint32_t typeId) {
    switch (typeId) {
        case kZandelDashboard: return new ZandelDashboard;
        case kZandelLayer: return new ZandelLayer;
        case kZandelContainer: return new ZandelContainer;
        case kZandelLine: return new ZandelLine;
        case kZandelEllipse: return new ZandelEllipse;
        case kZandelRectangle: return new ZandelRectangle;
        case kZandelRoundRectangle: return new ZandelRoundRectangle;
        case kZandelArc: return new ZandelArc;
        case kZandelPolygon: return new ZandelPolygon;
        case kZandelCurve: return new ZandelCurve;
        case kZandelWedge: return new ZandelWedge;
        case kZandelPath: return new ZandelPath;
        case kZandelPicture: return new ZandelPicture;
        case kZandelTickMarks: return new ZandelTickMarks;
        case kZandelText: return new ZandelText;
        case kZandelNeedle: return new ZandelNeedle;
        case kZandelCondition: return new ZandelCondition;
        case kZandelStateTracker: return new ZandelStateTracker;
        case kZandelStateItem: return new ZandelStateItem;
        // An id from a file can be any number; null lets the load stop with kZandelDocUnknownType.
        default: return nullptr;
    }
}

void InstallZandelDocumentPrompts(ZandelDocumentPrompts* prompts) {
    gZandelDocumentPrompts = prompts;
}

ZandelDocumentPrompts* GetZandelDocumentPrompts() { return gZandelDocumentPrompts; }

int ZandelDocumentSerializer::LoadFile(const char* path, ZandelObject* target, bool checkOpen,
                                       bool checkEdit) {
    // Lives until the function returns, so the early returns end the busy state too, and password
    // prompts appear while it is on.
    DocumentBusy busy;
    bool tooDeep = false;
    XmlDocumentHandle document = LoadXmlDocument(path, &tooDeep);
    // Nesting the XML layer refuses is far deeper than any dashboard may be.
    if (document == nullptr) return tooDeep ? kZandelDocNotDashboard : kZandelDocUnreadable;
    TinyXmlSettingsNode node;
    node.TakeDocument(document);
    XmlElementHandle root = node.RootElement();
    if (!DocumentNameIs(&node, root, "kst_zandel_tree")) return kZandelDocNotDashboard;
    return ParseDocument(&node, root, target, checkOpen, checkEdit);
}

int ZandelDocumentSerializer::SaveFile(const char* path, ZandelObject* object) {
    // Capturing the bare pointer is enough, because SaveWith calls the function before it returns
    // and does not keep it.
    return SaveWith(object, [path](XmlDocumentHandle document) {
        return SaveXmlDocument(path, document, kXmlSaveZlib);
    });
}

int ZandelDocumentSerializer::SaveToStream(ByteStream* stream, ZandelObject* object) {
    return SaveWith(object, [stream](XmlDocumentHandle document) {
        return SaveXmlDocumentToStream(stream, document, kXmlSaveZlib);
    });
}

int ZandelDocumentSerializer::SaveWith(ZandelObject* object,
                                       const std::function<bool(XmlDocumentHandle)>& write) {
    DocumentBusy busy;
    XmlDocumentHandle document = XmlNewDocument();
    int result = WriteHeader(XmlCreateRootElement(document, "kst_zandel_tree"), object);
    // The writer runs only after the tree was built. With a null object the result stays
    // kZandelDocNoObject and an existing file is not touched.
    if (result == kZandelDocOk && !write(document)) result = kZandelDocUnreadable;
    XmlDeleteDocument(document);
    return result;
}

// A missing or empty attribute means no password is set and passes without a prompt. Otherwise the
// user is asked once, with no retry: a wrong entry shows the message and returns the failure code
// given by the caller.
int ZandelDocumentSerializer::CheckPassword(XmlSettingsNode* node, XmlElementHandle header,
                                            const char* attribute, ZandelPasswordKind kind,
                                            int failure) {
    XmlAttributeHandle found = node->FindAttribute(header, attribute);
    if (found == nullptr) return kZandelDocOk;
    BaseString stored = node->GetAttributeValue(found);
    if (stored.IsEmpty()) return kZandelDocOk;
    ZandelDocumentPrompts* prompts = gZandelDocumentPrompts;
    // Without prompts the empty entry still goes through the comparison below.
    BaseString entry = prompts != nullptr ? prompts->AskPassword(kind) : BaseString();
    if (ZandelPasswordMatches(stored, entry)) return kZandelDocOk;
    if (prompts != nullptr) prompts->ShowInvalidPassword();
    return failure;
}

int ZandelDocumentSerializer::ParseDocument(XmlSettingsNode* node, XmlElementHandle parent,
                                            ZandelObject* target, bool checkOpen, bool checkEdit) {
    if (node == nullptr || parent == nullptr) return kZandelDocNotDashboard;
    XmlElementHandle header = node->FindChildElement(parent, "kst_zandelboard");
    if (header == nullptr) return kZandelDocNotDashboard;
    XmlAttributeHandle major = node->FindAttribute(header, "major_version");
    // The minor version only has to be present; its value is not compared. Major 1 with minor 7
    // loads, while major 2 with minor 0 gives kZandelDocWrongVersion.
    if (major == nullptr || node->FindAttribute(header, "minor_version") == nullptr) {
        return kZandelDocNotDashboard;
    }
    if (std::strcmp(node->GetAttributeValue(major), "1") != 0) return kZandelDocWrongVersion;
    // Both password checks come before LoadObject, so a refused password leaves the target as it
    // was. When both are requested, the open password is asked first.
    if (checkOpen) {
        int result = CheckPassword(node, header, "open_password", ZandelPasswordKind::kOpen,
                                   kZandelDocOpenPassword);
        if (result != kZandelDocOk) return result;
    }
    if (checkEdit) {
        int result = CheckPassword(node, header, "edit_password", ZandelPasswordKind::kEdit,
                                   kZandelDocEditPassword);
        if (result != kZandelDocOk) return result;
    }
    XmlElementHandle board = node->FindChildElement(header, "zandelboard_object");
    return LoadObject(node, node->FindChildElement(board, "zandel_object"), target);
}

int ZandelDocumentSerializer::LoadObject(XmlSettingsNode* node, XmlElementHandle element,
                                         ZandelObject* target) {
    return LoadObjectAt(node, element, target, 1);
}

int ZandelDocumentSerializer::LoadObjectAt(XmlSettingsNode* node, XmlElementHandle element,
                                           ZandelObject* target, int depth) {
    if (node == nullptr || target == nullptr) return kZandelDocNotDashboard;
    // The root has depth 1, so a chain of 256 objects loads and the 257th is refused. This bounds
    // the recursion whatever the file holds.
    if (depth > kZandelMaxObjectDepth) return kZandelDocNotDashboard;
    if (!DocumentNameIs(node, element, "zandel_object")) return kZandelDocNotDashboard;
    XmlElementHandle properties = node->FindChildElement(element, "zandel_object_properties");
    XmlElementHandle children = node->FindChildElement(element, "zandel_object_children");
    if (properties == nullptr || children == nullptr) return kZandelDocNotDashboard;
    // Checked before the target is changed: an outermost object of another kind leaves the
    // existing children and properties in place.
    if (node->GetChildUInt32(element, "zandel_object_type") != target->GetTypeId()) {
        return kZandelDocWrongType;
    }
    // A new dashboard already has its Background and Foreground layers; without this the loaded
    // layers would join them instead of replacing them.
    target->DeleteAllChildren();
    target->LoadProperties(node, properties);
    for (XmlElementHandle child = node->FirstChildElement(children); child != nullptr;
         child = node->NextSiblingElement(children, child)) {
        ZandelObject* object =
            ZandelCreateObject(node->GetChildUInt32(child, "zandel_object_type"));
        if (object == nullptr) return kZandelDocUnknownType;
        // Linked in before its own subtree is read, so if a nested load fails the child stays with
        // the partly filled target, which the caller destroys.
        target->AddChild(object);
        int result = LoadObjectAt(node, child, object, depth + 1);
        if (result != kZandelDocOk) return result;
    }
    return kZandelDocOk;
}

int ZandelDocumentSerializer::WriteHeader(XmlElementHandle parent, ZandelObject* object) {
    if (object == nullptr) return kZandelDocNoObject;
    BaseString openPassword;
    BaseString editPassword;
    if (auto* root = dynamic_cast<ZandelDashboard*>(object)) {
        // Has to precede the two getters, or a password still in the clear would be copied into
        // the header. It also changes the object being saved, which keeps the hashed form
        // afterwards. An object that is not a dashboard gets empty attributes, which a load
        // accepts without asking.
        root->HashPlainPasswords();
        openPassword = root->GetOpenPassword();
        editPassword = root->GetEditPassword();
    }
    XmlElementHandle header = XmlCreateElement("kst_zandelboard");
    XmlAddAttribute(header, "major_version", "1");
    XmlAddAttribute(header, "minor_version", "0");
    XmlAddAttribute(header, "open_password", openPassword.c_str());
    XmlAddAttribute(header, "edit_password", editPassword.c_str());
    XmlElementHandle board = XmlCreateElement("zandelboard_object");
    SaveObject(board, object);
    XmlLinkChildElement(header, board);
    XmlLinkChildElement(parent, header);
    return kZandelDocOk;
}

void ZandelDocumentSerializer::SaveObject(XmlElementHandle parent, ZandelObject* object) {
    if (object == nullptr) return;
    XmlElementHandle element = XmlCreateElement("zandel_object");
    XmlSetChildUInt32(element, "zandel_object_type", object->GetTypeId());
    XmlElementHandle properties = XmlCreateElement("zandel_object_properties");
    object->SaveProperties(properties);
    // Created even for an object without children, since LoadObjectAt refuses an element that
    // lacks it.
    XmlElementHandle children = XmlCreateElement("zandel_object_children");
    // Sibling order is kept in the file; for layers it decides which one is drawn on top.
    for (ZandelObject* child = object->GetFirstChild(); child != nullptr;
         child = child->GetNextSibling()) {
        SaveObject(children, child);
    }
    XmlLinkChildElement(element, properties);
    XmlLinkChildElement(element, children);
    XmlLinkChildElement(parent, element);
}

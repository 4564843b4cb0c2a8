/*
 * Flat functions over the object tree, the document serializer and the designer frame. Both loads
 * fill a fresh ZandelDashboard through a ZandelDocumentSerializer and hand it over only on
 * kZandelDocOk. The calls that need a root go through EntryRoot, so any other object yields false
 * or no effect. The designer calls share two file-level pointers, the installed factory and the
 * open frame, and delete neither.
 */
#include "vector/core/vector_entry.h"

#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_document.h"

namespace {

ZandelEditorFactory* gZandelEditorFactory = nullptr;
ZandelEditor* gZandelOpenEditor = nullptr;

ZandelDashboard* EntryRoot(ZandelObject* object) {
    // The type id is tested before the cast, and both must agree for a pointer to come back.
    if (object == nullptr || object->GetTypeId() != kZandelDashboard) return nullptr;
    return dynamic_cast<ZandelDashboard*>(object);
}

void EntryUpdateTree(ZandelObject* object) {
    object->UpdateValues();
    // The next sibling is read only after the child's whole subtree is done, so UpdateValues must
    // not take its object out of the tree.
    for (ZandelObject* child = object->GetFirstChild(); child != nullptr;
         child = child->GetNextSibling()) {
        EntryUpdateTree(child);
    }
}

}  // namespace

ZandelObject* ZandelLoadFile(const char* path) {
    auto* root = new ZandelDashboard;
    ZandelDocumentSerializer serializer;
    if (serializer.LoadFile(path, root, true, false) != kZandelDocOk) {
        delete root;
        return nullptr;
    }
    return root;
}

void ZandelDeleteObject(ZandelObject* object) { delete object; }

bool ZandelGetMaintainAspectRatio(ZandelObject* root) {
    ZandelDashboard* dashboard = EntryRoot(root);
    return dashboard != nullptr && dashboard->GetMaintainAspectRatio();
}

void ZandelSetZoom(ZandelObject* root, double zoom) {
    ZandelDashboard* dashboard = EntryRoot(root);
    if (dashboard != nullptr) dashboard->SetZoom(zoom);
}

void ZandelRenderUncached(ZandelObject* root, cairo_t* cr, int width, int height) {
    ZandelDashboard* dashboard = EntryRoot(root);
    if (dashboard != nullptr && cr != nullptr) dashboard->RenderUncached(cr, width, height);
}

void ZandelUpdateValues(ZandelObject* root) {
    if (root != nullptr) EntryUpdateTree(root);
}

bool ZandelSaveFile(ZandelObject* root, const char* path) {
    if (root == nullptr || path == nullptr) return false;
    ZandelDocumentSerializer serializer;
    return serializer.SaveFile(path, root) == kZandelDocOk;
}

ZandelObject* ZandelLoadNode(XmlSettingsNode* node, XmlElementHandle element) {
    auto* root = new ZandelDashboard;
    ZandelDocumentSerializer serializer;
    if (serializer.ParseDocument(node, element, root, false, false) != kZandelDocOk) {
        delete root;
        return nullptr;
    }
    return root;
}

bool ZandelSaveNode(ZandelObject* root, XmlElementHandle element) {
    if (root == nullptr) return false;
    ZandelDocumentSerializer serializer;
    return serializer.WriteHeader(element, root) == kZandelDocOk;
}

void InstallZandelEditorFactory(ZandelEditorFactory* factory) { gZandelEditorFactory = factory; }

void ZandelOpenEditor() {
    if (gZandelOpenEditor != nullptr) {
        gZandelOpenEditor->Raise();
        return;
    }
    // If CreateEditor gives null, the pointer stays null and the next call tries again.
    if (gZandelEditorFactory != nullptr) gZandelOpenEditor = gZandelEditorFactory->CreateEditor();
}

void ZandelCloseEditor() {
    ZandelEditor* editor = gZandelOpenEditor;
    // Forgotten before ForceClose, which may call back into ZandelEditorClosed; that call then
    // finds no match and changes nothing.
    gZandelOpenEditor = nullptr;
    if (editor != nullptr) editor->ForceClose();
}

void ZandelEditorClosed(ZandelEditor* editor) {
    // The comparison lets a late notice from an earlier frame leave a newer one registered.
    if (editor != nullptr && editor == gZandelOpenEditor) gZandelOpenEditor = nullptr;
}

ZandelEditor* ZandelGetOpenEditor() { return gZandelOpenEditor; }

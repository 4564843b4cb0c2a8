// The flat interface through which the rest of the program reaches vector dashboards: roots
// pass as opaque handles the caller owns, and the designer is opened and closed here. The
// value callbacks are registered through vector_value.h; drawing on a window is in
// vector/vector_render.h.
#ifndef ORV_VECTOR_CORE_VECTOR_ENTRY_H
#define ORV_VECTOR_CORE_VECTOR_ENTRY_H

#include <cairo.h>

#include "base/xml/xml_handles.h"

class XmlSettingsNode;
class ZandelObject;

// A new root loaded from the file, asking for an open password (an edit password is not
// checked); null when anything fails. The caller releases it with ZandelDeleteObject.
ZandelObject* ZandelLoadFile(const char* path);
// The object with its subtree; null is ignored.
void ZandelDeleteObject(ZandelObject* object);
// False for anything but a root.
bool ZandelGetMaintainAspectRatio(ZandelObject* root);
// The root's zoom: 0 fits the contents, 1.0 is 100 percent.
void ZandelSetZoom(ZandelObject* root, double zoom);
// For printing and export: the root drawn straight onto the context at that size, with a fit
// of its own, leaving its window caches alone.
void ZandelRenderUncached(ZandelObject* root, cairo_t* cr, int width, int height);
// UpdateValues on the object and then every descendant, depth first, parent before its
// children, children in order; hidden branches included.
void ZandelUpdateValues(ZandelObject* root);
bool ZandelSaveFile(ZandelObject* root, const char* path);
// A new root from the document under the element, without any password check; null on
// failure.
ZandelObject* ZandelLoadNode(XmlSettingsNode* node, XmlElementHandle element);
// The document appended to the element; false, writing nothing, for a null root.
bool ZandelSaveNode(ZandelObject* root, XmlElementHandle element);

// The designer frame, as the library sees it.
class ZandelEditor {
public:
    virtual ~ZandelEditor() = default;
    virtual void Raise() = 0;
    // Closes the frame without a veto; it may call ZandelEditorClosed while doing so.
    virtual void ForceClose() = 0;
};

// Makes and shows the designer frame; installed by the designer at start-up.
class ZandelEditorFactory {
public:
    virtual ~ZandelEditorFactory() = default;
    virtual ZandelEditor* CreateEditor() = 0;
};

// Null removes it; it must outlive its installation.
void InstallZandelEditorFactory(ZandelEditorFactory* factory);
// Raises the open designer, or makes one; nothing until a factory is installed.
void ZandelOpenEditor();
// Force-closes the open designer and forgets it.
void ZandelCloseEditor();
// The designer's own close calls this when it goes ahead, so the next open makes a new one.
void ZandelEditorClosed(ZandelEditor* editor);
// The open designer, or null.
ZandelEditor* ZandelGetOpenEditor();

#endif

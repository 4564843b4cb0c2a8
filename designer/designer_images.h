// The designer's own image archive, compiled in from the drawings in designer/images, and its
// two readers. The host's in-memory file system never sees it.
#ifndef ORV_DESIGNER_DESIGNER_IMAGES_H
#define ORV_DESIGNER_DESIGNER_IMAGES_H

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/string.h>

#include "resources/builtin_images.h"

// The archive bytes (generated at build time).
BuiltinArchive GetDesignerArchive();

// The entry of exactly that name decoded (any image format) at screen depth, or a null bitmap
// when there is no such entry or it does not decode. GUI thread only.
wxBitmap LoadDesignerBitmap(const wxString& name);
// The same as an icon, or a null icon.
wxIcon LoadDesignerIcon(const wxString& name);

#endif

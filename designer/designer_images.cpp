/*
 * Looks up named pictures in the designer's archive; no cache is kept here.
 */
#include "designer/designer_images.h"

wxBitmap LoadDesignerBitmap(const wxString& name) {
    return LoadBitmapFromZip(GetDesignerArchive(), name, wxBITMAP_TYPE_ANY);
}

wxIcon LoadDesignerIcon(const wxString& name) {
    return LoadIconFromZip(GetDesignerArchive(), name, wxBITMAP_TYPE_ANY);
}

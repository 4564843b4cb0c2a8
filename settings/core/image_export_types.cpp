/*
 * Gives the translated file-type texts and maps a selected one back to its bitmap type, so callers
 * must pass the same texts their items show.
 */
#include "settings/core/image_export_types.h"

#include <wx/intl.h>

wxString ImageTypeBmpText() { return _("BMP"); }
wxString ImageTypeJpegText() { return _("JPEG"); }
wxString ImageTypePngText() { return _("PNG"); }

int ImageTypeFromChoiceText(const wxString& selected, const wxString& bmpShown,
                            const wxString& jpegShown) {
    if (selected.IsSameAs(bmpShown, false)) return kImageTypeBmp;
    if (selected.IsSameAs(jpegShown, false)) return kImageTypeJpeg;
    return kImageTypePng;
}

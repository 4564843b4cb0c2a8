// The picture file types of the image export options: the toolkit's bitmap type numbers for
// BMP, PNG and JPEG, and the choice of one from the file-type text the user selected.
#ifndef ORV_SETTINGS_CORE_IMAGE_EXPORT_TYPES_H
#define ORV_SETTINGS_CORE_IMAGE_EXPORT_TYPES_H

#include <wx/string.h>

// The same numbers as wxBITMAP_TYPE_BMP, wxBITMAP_TYPE_PNG and wxBITMAP_TYPE_JPEG.
enum : int {
    kImageTypeBmp = 1,
    kImageTypePng = 15,
    kImageTypeJpeg = 17,
};

// The texts the file-type choice shows, translated: "BMP", "JPEG", "PNG".
wxString ImageTypeBmpText();
wxString ImageTypeJpegText();
wxString ImageTypePngText();

// The type of the selected text: BMP or JPEG when it equals the text their item shows (the
// translated text) without regard to case, PNG for anything else.
int ImageTypeFromChoiceText(const wxString& selected, const wxString& bmpShown,
                            const wxString& jpegShown);

#endif

// What the image row shows the user: the open-file dialog for a picture and the message when
// the chosen file is not one, behind one interface so that tests answer them. GUI thread only.
#ifndef ORV_DESIGNER_PROPERTIES_PROPERTY_IMAGE_PROMPTS_H
#define ORV_DESIGNER_PROPERTIES_PROPERTY_IMAGE_PROMPTS_H

#include <wx/string.h>

class wxWindow;

class ImagePropertyPrompts {
public:
    virtual ~ImagePropertyPrompts();
    // An open-file dialog over the parent (no default folder or file, the file must exist,
    // window name "filedlg"); true with the chosen path on OK.
    virtual bool ChooseImageFile(wxWindow* parent, const wxString& message,
                                 const wxString& wildcard, wxString& path) = 0;
    // An OK message box with the error icon over the parent.
    virtual void ShowError(wxWindow* parent, const wxString& text, const wxString& caption) = 0;
};

// Not owned; null restores the real dialogs.
void SetImagePropertyPrompts(ImagePropertyPrompts* prompts);
ImagePropertyPrompts& GetImagePropertyPrompts();

#endif

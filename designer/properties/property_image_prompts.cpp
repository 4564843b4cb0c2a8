/*
 * Supplies the real file dialog and error box, and lets a caller swap in another implementation
 * through one global pointer. The pointer is looked up on each GetImagePropertyPrompts call, so a
 * replacement takes effect from the next call.
 */
#include "designer/properties/property_image_prompts.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

namespace {

class WindowImagePropertyPrompts : public ImagePropertyPrompts {
public:
    bool ChooseImageFile(wxWindow* parent, const wxString& message, const wxString& wildcard,
                         wxString& path) override {
        wxFileDialog dialog(parent, message, wxString(), wxString(), wildcard,
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize,
                            "filedlg");
        // On cancel the caller's path keeps its old content.
        if (dialog.ShowModal() != wxID_OK) return false;
        path = dialog.GetPath();
        return true;
    }
    void ShowError(wxWindow* parent, const wxString& text, const wxString& caption) override {
        wxMessageBox(text, caption, wxOK | wxICON_ERROR, parent);
    }
};

// Null selects the real dialogs; an installed object must outlive its use here.
ImagePropertyPrompts* gImagePropertyPrompts = nullptr;

}  // namespace

ImagePropertyPrompts::~ImagePropertyPrompts() = default;

void SetImagePropertyPrompts(ImagePropertyPrompts* prompts) { gImagePropertyPrompts = prompts; }

ImagePropertyPrompts& GetImagePropertyPrompts() {
    static WindowImagePropertyPrompts windows;
    return gImagePropertyPrompts != nullptr ? *gImagePropertyPrompts : windows;
}

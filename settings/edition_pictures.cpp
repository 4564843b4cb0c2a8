/*
 * Loads the edition's pictures from the built-in archive by fixed entry names and fits a picture
 * into a static bitmap control. No result is kept here, so a repeated request goes back to the
 * archive loader.
 */
#include "settings/edition_pictures.h"

#include <wx/statbmp.h>

#include "resources/builtin_images.h"

namespace {

const char kWideLogo[] = "images/privatelabel/hollin.png";

wxImage Picture(const char* name) { return LoadImageFromArchive(name, wxBITMAP_TYPE_PNG); }

}  // namespace

wxIconBundle GetEditionIconBundle() {
    wxIconBundle bundle;
    // An icon that fails to load is left out, so the bundle can hold one icon or none.
    for (const char* name : {"kestrix16x16.png", "kestrix32x32.png"}) {
        wxIcon icon = LoadIconFromArchive(name, wxBITMAP_TYPE_PNG);
        if (icon.IsOk()) bundle.AddIcon(icon);
    }
    return bundle;
}

wxImage GetEditionSplashLogo() { return Picture(kWideLogo); }
wxImage GetEditionAboutLogo() { return Picture(kWideLogo); }
wxImage GetEditionAboutIcon() { return Picture("kestrix32x32.png"); }
wxImage GetEditionStartPageLogo() { return Picture(kWideLogo); }
wxImage GetEditionDynoLogo() { return Picture(kWideLogo); }
wxImage GetEditionDragStripLogo() { return Picture("images/privatelabel/hollin_300x50.png"); }

void ShowPicture(wxStaticBitmap* control, const wxImage& image, int margin) {
    if (image.IsOk()) {
        control->SetBitmap(wxBitmap(image));
        // The margin counts once per axis, not once per side: a 300 x 50 image with margin 10
        // gives 310 x 60.
        control->SetMinSize(wxSize(image.GetWidth() + margin, image.GetHeight() + margin));
    } else {
        control->SetBitmap(wxNullBitmap);
        control->SetMinSize(wxSize(margin, margin));
    }
}

// The edition profile's pictures, from the built-in image archive. Each place that shows a
// picture has its own accessor, so that an edition can give each its own. A missing archive
// entry gives an empty image. GUI thread only.
#ifndef ORV_SETTINGS_EDITION_PICTURES_H
#define ORV_SETTINGS_EDITION_PICTURES_H

#include <wx/iconbndl.h>
#include <wx/image.h>

wxIconBundle GetEditionIconBundle();  // the 16 and the 32 pixel product icons
wxImage GetEditionSplashLogo();
wxImage GetEditionAboutLogo();
wxImage GetEditionAboutIcon();
wxImage GetEditionStartPageLogo();
wxImage GetEditionDynoLogo();
wxImage GetEditionDragStripLogo();  // the drag strip printout's logo

class wxStaticBitmap;
// Shows the picture in the control and makes the control's minimum size the picture's size plus
// the margin; without a picture (an invalid image) the control shows none and its minimum size
// is the margin alone.
void ShowPicture(wxStaticBitmap* control, const wxImage& image, int margin);

#endif

#include "settings/control_sizes.h"

#include <algorithm>

#include <wx/string.h>
#include <wx/window.h>

namespace {

void GrowTo(wxWindow* control, int width, int height) {
    const wxSize given = control->GetSize();
    control->SetMinSize(wxSize(std::max(given.x, width), std::max(given.y, height)));
}

}  // namespace

void GrowToBestSize(wxWindow* control) {
    const wxSize best = control->GetBestSize();
    GrowTo(control, best.x, best.y);
}

void GrowToText(wxWindow* control, const wxString& text) {
    // A character's width and two pixels of frame on each side of the text.
    const int margins = 2 * control->GetCharWidth() + 4;
    GrowTo(control, control->GetTextExtent(text).x + margins, control->GetBestSize().y);
}

/*
 * Answers a request for a colour with the toolkit's colour dialog, unless another ColorStopPrompts
 * has been set in its place.
 */
#include "designer/editors/color_stop_prompts.h"

#include <wx/colordlg.h>
#include <wx/colour.h>

namespace {

class WindowColorStopPrompts : public ColorStopPrompts {
public:
    bool ChooseColor(wxWindow* parent, const RgbaColor& start, RgbaColor& chosen) override {
        wxColourData data;
        data.SetChooseFull(true);
        // The start's alpha is dropped here and the result gets 255 below, so opacity never passes
        // through the dialog.
        data.SetColour(wxColour(start.red, start.green, start.blue));
        wxColourDialog dialog(parent, &data);
        if (dialog.ShowModal() != wxID_OK) return false;
        const wxColour colour = dialog.GetColourData().GetColour();
        chosen = RgbaColor(colour.Red(), colour.Green(), colour.Blue(), 255);
        return true;
    }
};

ColorStopPrompts* gColorStopPrompts = nullptr;

}  // namespace

ColorStopPrompts::~ColorStopPrompts() = default;

void SetColorStopPrompts(ColorStopPrompts* prompts) { gColorStopPrompts = prompts; }

ColorStopPrompts& GetColorStopPrompts() {
    // Built on the first call and kept until exit, so the returned reference does not dangle.
    static WindowColorStopPrompts real;
    return gColorStopPrompts != nullptr ? *gColorStopPrompts : real;
}

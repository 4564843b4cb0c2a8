// The colour dialog of the colour-stop editor's Pick Color, behind one interface so that tests
// answer it. GUI thread only.
#ifndef ORV_DESIGNER_EDITORS_COLOR_STOP_PROMPTS_H
#define ORV_DESIGNER_EDITORS_COLOR_STOP_PROMPTS_H

#include "graphics/rgba_color.h"

class wxWindow;

class ColorStopPrompts {
public:
    virtual ~ColorStopPrompts();
    // The toolkit's colour dialog over the parent, modal, with its own title, asked for its
    // full mode (GTK's chooser has none and shows what it has) and starting from the colour;
    // true with the chosen colour, opaque, on OK.
    virtual bool ChooseColor(wxWindow* parent, const RgbaColor& start, RgbaColor& chosen) = 0;
};

// Not owned; null restores the real dialog.
void SetColorStopPrompts(ColorStopPrompts* prompts);
ColorStopPrompts& GetColorStopPrompts();

#endif

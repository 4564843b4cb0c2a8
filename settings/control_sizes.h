// Control sizes of the settings windows on this toolkit: the layouts name pixel sizes made for
// smaller fonts and narrower spin buttons, so a control grows to what it needs to show whole.
#ifndef ORV_SETTINGS_CONTROL_SIZES_H
#define ORV_SETTINGS_CONTROL_SIZES_H

class wxString;
class wxWindow;

// The control's minimum size becomes the larger of its given size and its best size, in each
// direction.
void GrowToBestSize(wxWindow* control);
// The same, with the width also large enough for the text in the control's font.
void GrowToText(wxWindow* control, const wxString& text);

#endif

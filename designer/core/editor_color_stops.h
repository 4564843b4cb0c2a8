// The colour-stop editor's entries and model: fields Offset, Red, Green, Blue and Opacity, one
// entry per gradient stop.
#ifndef ORV_DESIGNER_CORE_EDITOR_COLOR_STOPS_H
#define ORV_DESIGNER_CORE_EDITOR_COLOR_STOPS_H

#include <wx/string.h>

#include <cstddef>

#include "designer/core/editor_entry_list.h"
#include "vector/core/vector_lists.h"

// The entry of a stop: "[0.25, (255, 128, 0), 255]" (offset as FormatEditorOffset writes it,
// then red, green, blue and the opacity).
wxString ColorStopEntryText(const ZandelColorStop& stop);
// An entry read back into its stop; a text that holds no stop reads as offset 0, opaque black.
ZandelColorStop ReadColorStopEntry(const wxString& entry);

class ColorStopEditorModel : public ListEditorModel {
public:
    enum : size_t { kFieldOffset, kFieldRed, kFieldGreen, kFieldBlue, kFieldOpacity, kFieldCount };

    // A copy of the source, one entry added per stop in order: so the last stop is selected and
    // shown, and the flag is set when the source held a stop.
    explicit ColorStopEditorModel(const ZandelColorStopArray& source = ZandelColorStopArray());

    // Add Color Stop: an entry for the stop that the five fields give.
    void Add();
    // Pick Color: the colour the colour dialog starts from, red, green and blue read from their
    // fields, opaque.
    RgbaColor PickColorStart() const;
    // The colour chosen there (OK only): red, green and blue go into their fields; the Opacity
    // field, the entries and the flag stay.
    void TakePickedColor(const RgbaColor& color);
    // OK: the working list becomes the stops of the entries, in order.
    void Commit();
    const ZandelColorStopArray& Stops() const { return stops_; }

private:
    // Red, green and blue of the fields, opaque; and the three written into them.
    RgbaColor FieldsColor() const;
    void ShowColor(const RgbaColor& color);
    ZandelColorStop FieldsStop() const;
    void ShowEntry(const wxString& entry) override;
    bool UpdatedEntry(const wxString& entry, wxString& updated) const override;

    ZandelColorStopArray stops_;
};

#endif

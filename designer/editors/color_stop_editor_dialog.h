// The colour-stop editor: the modal dialog that the colour-stop row opens from its button. One
// entry per stop ("[0.25, (255, 128, 0), 255]"), the Offset, Red, Green, Blue and Opacity
// fields of the selected stop, Pick Color, which starts the colour dialog from the fields, and
// Add Color Stop.
#ifndef ORV_DESIGNER_EDITORS_COLOR_STOP_EDITOR_DIALOG_H
#define ORV_DESIGNER_EDITORS_COLOR_STOP_EDITOR_DIALOG_H

#include "designer/core/editor_color_stops.h"
#include "designer/editors/entry_list_dialog.h"

class ColorStopEditorDialog : public EntryListEditor<ColorStopEditorModel> {
public:
    static constexpr int kOffsetFieldId = 10033;
    static constexpr int kRedFieldId = 10001;
    static constexpr int kGreenFieldId = 10002;
    static constexpr int kBlueFieldId = 10000;
    static constexpr int kPickColorId = 10004;
    static constexpr int kOpacityFieldId = 10003;
    static constexpr int kAddColorStopId = 10034;

    // An empty list; Create makes the window.
    ColorStopEditorDialog() = default;
    // A copy of the source, one entry per stop: the last stop is selected and shown.
    ColorStopEditorDialog(const ZandelColorStopArray& source, wxWindow* parent, wxWindowID id,
                          const wxString& caption, const wxPoint& position = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize,
                          long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // The working list: the caller's copy until OK, the entries' stops after it.
    const ZandelColorStopArray& GetColorStops() const { return model_.Stops(); }

private:
    void CreateFieldRows(wxBoxSizer* top) override;

    void OnAdd(wxCommandEvent& event);
    void OnPickColor(wxCommandEvent& event);

    wxDECLARE_DYNAMIC_CLASS(ColorStopEditorDialog);
    wxDECLARE_EVENT_TABLE();
};

#endif

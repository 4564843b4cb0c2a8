/*
 * Lays out the field rows of the colour-stop dialog and turns its two own buttons into calls on
 * the model. The constructor runs Create, which builds the shared controls and calls back into
 * CreateFieldRows for the rows above the list. Both button handlers hand their work to the
 * inherited Act as a lambda, so the model call itself is all they contain.
 */
#include "designer/editors/color_stop_editor_dialog.h"

#include <wx/intl.h>
#include <wx/sizer.h>

#include "designer/editors/color_stop_prompts.h"

wxIMPLEMENT_DYNAMIC_CLASS(ColorStopEditorDialog, EntryListDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(ColorStopEditorDialog, EntryListDialog)
    EVT_BUTTON(ColorStopEditorDialog::kAddColorStopId, ColorStopEditorDialog::OnAdd)
    EVT_BUTTON(ColorStopEditorDialog::kPickColorId, ColorStopEditorDialog::OnPickColor)
wxEND_EVENT_TABLE()
    // clang-format on

    ColorStopEditorDialog::ColorStopEditorDialog(const ZandelColorStopArray& source,
                                                 wxWindow* parent, wxWindowID id,
                                                 const wxString& caption, const wxPoint& position,
                                                 const wxSize& size, long style)
    : EntryListEditor(source) {
    // Create has to run in this constructor body, because it reaches the virtual CreateFieldRows,
    // and a call made while a base class is still being constructed would not land in this class.
    // The base has taken the source by then, so Create can end by showing it.
    Create(parent, id, caption, position, size, style);
}

void ColorStopEditorDialog::CreateFieldRows(wxBoxSizer* top) {
    auto* group = new wxBoxSizer(wxVERTICAL);
    top->Add(group, 0, wxEXPAND);

    auto* offsetRow = new wxBoxSizer(wxHORIZONTAL);
    group->Add(offsetRow, 0, wxEXPAND | wxALL, 5);
    // AddField ties the text control to a model field index, so the rows may be rearranged on
    // screen without touching the model. A width of -1 leaves the toolkit's default.
    AddLabelledField(offsetRow, _("Offset:"),
                     AddField(ColorStopEditorModel::kFieldOffset, kOffsetFieldId, -1));

    auto* colorRow = new wxBoxSizer(wxHORIZONTAL);
    group->Add(colorRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    AddLabelledField(colorRow, _("Red:"),
                     AddField(ColorStopEditorModel::kFieldRed, kRedFieldId, 40));
    AddLabelledField(colorRow, _("Green:"),
                     AddField(ColorStopEditorModel::kFieldGreen, kGreenFieldId, 40));
    AddLabelledField(colorRow, _("Blue:"),
                     AddField(ColorStopEditorModel::kFieldBlue, kBlueFieldId, 40));
    AddRowButton(colorRow, kPickColorId, _("Pick Color"));

    auto* opacityRow = new wxBoxSizer(wxHORIZONTAL);
    group->Add(opacityRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    AddLabelledField(opacityRow, _("Opacity:"),
                     AddField(ColorStopEditorModel::kFieldOpacity, kOpacityFieldId, -1));
    AddRowButton(opacityRow, kAddColorStopId, _("Add Color Stop"));
}

void ColorStopEditorDialog::OnAdd(wxCommandEvent& /*event*/) {
    Act([this] { model_.Add(); });
}

// Only Red, Green and Blue take the chosen colour; a cancelled dialog changes nothing.
void ColorStopEditorDialog::OnPickColor(wxCommandEvent& /*event*/) {
    Act([this] {
        RgbaColor chosen;
        // The real prompt returns alpha 255 whatever the stop's opacity is, so the alpha of chosen
        // must not reach the Opacity field.
        if (GetColorStopPrompts().ChooseColor(this, model_.PickColorStart(), chosen)) {
            model_.TakePickedColor(chosen);
        }
    });
}

/*
 * Builds the X and Y row of the point list editor and turns Add and Pick into actions on its
 * model. Both handlers go through the base dialog, which takes the typed texts into the model
 * before the action and shows the model after it.
 */
#include "designer/editors/point_list_editor_dialog.h"

#include <wx/intl.h>
#include <wx/sizer.h>

// The base named is EntryListDialog, since the template in between has no wx class information.
wxIMPLEMENT_DYNAMIC_CLASS(wxArrayPointDoubleEditorDialog, EntryListDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxArrayPointDoubleEditorDialog, EntryListDialog)
    EVT_BUTTON(wxArrayPointDoubleEditorDialog::kAddId, wxArrayPointDoubleEditorDialog::OnAdd)
    EVT_BUTTON(wxArrayPointDoubleEditorDialog::kPickId, wxArrayPointDoubleEditorDialog::OnPick)
wxEND_EVENT_TABLE()
    // clang-format on

    wxArrayPointDoubleEditorDialog::wxArrayPointDoubleEditorDialog(const wxArrayPGPoint& source,
                                                                   wxWindow* parent, wxWindowID id,
                                                                   const wxString& caption,
                                                                   const wxPoint& position,
                                                                   const wxSize& size, long style)
    : EntryListEditor(source) {
    // Called here and not in a base constructor, where virtual calls would not reach this class's
    // CreateFieldRows.
    Create(parent, id, caption, position, size, style);
}

void wxArrayPointDoubleEditorDialog::CreateFieldRows(wxBoxSizer* top) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxEXPAND);
    AddLabelledField(row, _("X:"), AddField(PointListEditorModel::kFieldX, kXFieldId));
    AddLabelledField(row, _("Y:"), AddField(PointListEditorModel::kFieldY, kYFieldId));
    AddRowButton(row, kAddId, _("Add"));
    AddRowButton(row, kPickId, _("Pick"));
}

void wxArrayPointDoubleEditorDialog::OnAdd(wxCommandEvent& /*event*/) {
    // Add gets no values: Act has already put the fields' texts into the model.
    Act([this] { model_.Add(); });
}

// The picked point goes into the fields only; the user adds or updates an entry with it.
void wxArrayPointDoubleEditorDialog::OnPick(wxCommandEvent& /*event*/) {
    // A cancelled pick skips this lambda, but the model is still shown again.
    ActOnPick([this](const PGPoint& point, const ZandelObject* selected) {
        model_.TakePickedPoint(point, selected);
    });
}

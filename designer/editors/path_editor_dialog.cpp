/*
 * Builds the path editor's own controls and turns its buttons into actions on the path model. The
 * add buttons share one handler and the Pick buttons another; each handler derives a kind or a
 * point index from the id of the button pressed. The handlers do not touch the controls: they run
 * through Act or ActOnPick, which take the fields into the model first and show the model
 * afterwards.
 */
#include "designer/editors/path_editor_dialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace {

// The kind each add button gives its item, and the point each Pick button fills.
uint32_t PathDialogKindOf(int buttonId) {
    // Close Path (10032) has no case of its own but falls to the default, as would the id of a
    // further button bound to OnAddItem without a case here.
    switch (buttonId) {
        case PathEditorDialog::kMoveToId: return kPathMoveTo;
        case PathEditorDialog::kLineToId: return kPathLineTo;
        case PathEditorDialog::kCurveToId: return kPathCurveTo;
        default: return kPathClose;
    }
}

// The Pick ids are unevenly spaced (10003, 10005, 10008), so the zero-based point index is looked
// up and not computed. 10005 gives 1, the point of the X2 and Y2 row.
size_t PathDialogPointOf(int buttonId) {
    switch (buttonId) {
        case PathEditorDialog::kPick1Id: return 0;
        case PathEditorDialog::kPick2Id: return 1;
        default: return 2;
    }
}

}  // namespace

// The base named here is EntryListDialog, as the EntryListEditor template between the two declares
// no wx class information or event table.
wxIMPLEMENT_DYNAMIC_CLASS(PathEditorDialog, EntryListDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(PathEditorDialog, EntryListDialog)
    EVT_BUTTON(PathEditorDialog::kMoveToId, PathEditorDialog::OnAddItem)
    EVT_BUTTON(PathEditorDialog::kLineToId, PathEditorDialog::OnAddItem)
    EVT_BUTTON(PathEditorDialog::kCurveToId, PathEditorDialog::OnAddItem)
    EVT_BUTTON(PathEditorDialog::kClosePathId, PathEditorDialog::OnAddItem)
    EVT_BUTTON(PathEditorDialog::kPick1Id, PathEditorDialog::OnPick)
    EVT_BUTTON(PathEditorDialog::kPick2Id, PathEditorDialog::OnPick)
    EVT_BUTTON(PathEditorDialog::kPick3Id, PathEditorDialog::OnPick)
wxEND_EVENT_TABLE()
    // clang-format on

    PathEditorDialog::PathEditorDialog(const ZandelPathStructArray& source, wxWindow* parent,
                                       wxWindowID id, const wxString& caption,
                                       const wxPoint& position, const wxSize& size, long style)
    : EntryListEditor(source) {
    // The model is already filled from the source here, and virtual calls reach this class's
    // CreateFieldRows. In a base constructor they would not, so the call cannot move there.
    Create(parent, id, caption, position, size, style);
}

void PathEditorDialog::CreateFieldRows(wxBoxSizer* top) {
    auto* group = new wxBoxSizer(wxVERTICAL);
    top->Add(group, 0, wxEXPAND);
    // wxTRANSLATE only marks a label for the catalogue; wxGetTranslation looks it up when the loop
    // makes the control.
    const struct {
        size_t xField;
        int xId, yId, pickId;
        const char* xLabel;
        const char* yLabel;
    } rows[] = {
        {PathEditorModel::kFieldX1, kX1FieldId, kY1FieldId, kPick1Id, wxTRANSLATE("X1:"),
         wxTRANSLATE("Y1:")},
        {PathEditorModel::kFieldX2, kX2FieldId, kY2FieldId, kPick2Id, wxTRANSLATE("X2:"),
         wxTRANSLATE("Y2:")},
        {PathEditorModel::kFieldX3, kX3FieldId, kY3FieldId, kPick3Id, wxTRANSLATE("X3:"),
         wxTRANSLATE("Y3:")},
    };
    // The first row has its border on all sides, the others below and beside it.
    int rowBorder = wxALL;
    for (const auto& spec : rows) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        group->Add(row, 0, wxEXPAND | rowBorder, 5);
        AddLabelledField(row, wxGetTranslation(spec.xLabel), AddField(spec.xField, spec.xId));
        // The Y field is taken to be the model field right after its X, so the model's indexes
        // must keep each pair adjacent.
        AddLabelledField(row, wxGetTranslation(spec.yLabel), AddField(spec.xField + 1, spec.yId));
        AddRowButton(row, spec.pickId, _("Pick"));
        rowBorder = wxLEFT | wxRIGHT | wxBOTTOM;
    }
    auto* items = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Add Path Item..."));
    group->Add(items, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    const struct {
        int id;
        const char* label;
    } buttons[] = {{kMoveToId, wxTRANSLATE("Move To")},
                   {kLineToId, wxTRANSLATE("Line To")},
                   {kCurveToId, wxTRANSLATE("Curve To")},
                   {kClosePathId, wxTRANSLATE("Close Path")}};
    // The buttons are children of the static box, not of the dialog. Their clicks still reach the
    // dialog's event table, as command events travel up through the parents.
    for (const auto& button : buttons) {
        items->Add(new wxButton(items->GetStaticBox(), button.id, wxGetTranslation(button.label)),
                   0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }
}

void PathEditorDialog::OnAddItem(wxCommandEvent& event) {
    const uint32_t kind = PathDialogKindOf(event.GetId());
    Act([this, kind] { model_.AddItem(kind); });
}

// The picked point goes into the fields of its row only.
void PathEditorDialog::OnPick(wxCommandEvent& event) {
    // The index is worked out before the pick starts, and the lambda keeps it by value.
    const size_t pointIndex = PathDialogPointOf(event.GetId());
    ActOnPick([this, pointIndex](const PGPoint& point, const ZandelObject* selected) {
        model_.TakePickedPoint(pointIndex, point, selected);
    });
}

// The point list editor: the modal dialog that the point-list row opens from its button. One
// entry per point ("12.5, 40"), the X and Y fields of the selected point, Add, and Pick, which
// takes a point clicked on the designer's canvas into the fields.
#ifndef ORV_DESIGNER_EDITORS_POINT_LIST_EDITOR_DIALOG_H
#define ORV_DESIGNER_EDITORS_POINT_LIST_EDITOR_DIALOG_H

#include "designer/core/editor_point_list.h"
#include "designer/editors/entry_list_dialog.h"

class wxArrayPointDoubleEditorDialog : public EntryListEditor<PointListEditorModel> {
public:
    static constexpr int kXFieldId = 10014;
    static constexpr int kYFieldId = 10000;
    static constexpr int kAddId = 10015;
    static constexpr int kPickId = 10022;

    // An empty list; Create makes the window.
    wxArrayPointDoubleEditorDialog() = default;
    // A copy of the source, one entry per point: the last point is selected and shown.
    wxArrayPointDoubleEditorDialog(const wxArrayPGPoint& source, wxWindow* parent, wxWindowID id,
                                   const wxString& caption,
                                   const wxPoint& position = wxDefaultPosition,
                                   const wxSize& size = wxDefaultSize,
                                   long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // The working list: the caller's copy until OK, the entries' points after it.
    const wxArrayPGPoint& GetPointList() const { return model_.Points(); }

private:
    void CreateFieldRows(wxBoxSizer* top) override;

    void OnAdd(wxCommandEvent& event);
    void OnPick(wxCommandEvent& event);

    wxDECLARE_DYNAMIC_CLASS(wxArrayPointDoubleEditorDialog);
    wxDECLARE_EVENT_TABLE();
};

#endif

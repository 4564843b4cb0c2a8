// The path editor: the modal dialog that the path row opens from its button. One entry per path
// item ("line_to(10, 20.5);"), the fields X1 to Y3 of the up to three points of the selected
// item, a Pick button for each point, and the buttons that add an item of each kind.
#ifndef ORV_DESIGNER_EDITORS_PATH_EDITOR_DIALOG_H
#define ORV_DESIGNER_EDITORS_PATH_EDITOR_DIALOG_H

#include "designer/core/editor_path.h"
#include "designer/editors/entry_list_dialog.h"

class PathEditorDialog : public EntryListEditor<PathEditorModel> {
public:
    static constexpr int kX1FieldId = 10001;
    static constexpr int kY1FieldId = 10002;
    static constexpr int kPick1Id = 10003;
    static constexpr int kX2FieldId = 10000;
    static constexpr int kY2FieldId = 10004;
    static constexpr int kPick2Id = 10005;
    static constexpr int kX3FieldId = 10006;
    static constexpr int kY3FieldId = 10007;
    static constexpr int kPick3Id = 10008;
    static constexpr int kMoveToId = 10028;
    static constexpr int kLineToId = 10029;
    static constexpr int kCurveToId = 10031;
    static constexpr int kClosePathId = 10032;

    // An empty path; Create makes the window.
    PathEditorDialog() = default;
    // A copy of the source's items, one entry per item: the last item is selected and shown.
    PathEditorDialog(const ZandelPathStructArray& source, wxWindow* parent, wxWindowID id,
                     const wxString& caption, const wxPoint& position = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize,
                     long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // The working list: the caller's copy until OK, the entries' items after it.
    const ZandelPathStructArray& GetPathItems() const { return model_.Items(); }

private:
    void CreateFieldRows(wxBoxSizer* top) override;

    void OnAddItem(wxCommandEvent& event);
    void OnPick(wxCommandEvent& event);

    wxDECLARE_DYNAMIC_CLASS(PathEditorDialog);
    wxDECLARE_EVENT_TABLE();
};

#endif

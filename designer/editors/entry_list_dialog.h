// The scheme the designer's three list editor dialogs share: the fields of the edited entry
// above, the entry list with the Update, Remove, Up and Down buttons beside it, OK and Cancel
// below. The dialog is a view over its entry-list model: before each action it copies the
// fields' texts into the model, after it shows the model's entries, selection and fields again.
// The dialog blocks its controls' command events from its parent and fits its sizer. GUI thread
// only.
#ifndef ORV_DESIGNER_EDITORS_ENTRY_LIST_DIALOG_H
#define ORV_DESIGNER_EDITORS_ENTRY_LIST_DIALOG_H

#include <wx/dialog.h>

#include <cstddef>
#include <vector>

#include "designer/core/editor_entry_list.h"
#include "designer/core/property_text.h"

class wxBoxSizer;
class wxListBox;
class wxSizer;
class wxTextCtrl;
class ZandelObject;

class EntryListDialog : public wxDialog {
public:
    // The ids of the list and its buttons, the same in every list editor.
    static constexpr int kEntryListId = 10016;
    static constexpr int kUpdateId = 10017;
    static constexpr int kRemoveId = 10018;
    static constexpr int kUpId = 10019;
    static constexpr int kDownId = 10020;

    // Makes the window (name "dialog") and its controls, fits the dialog to its sizer, makes the
    // fitted size the least one (the size given is not kept) and centres it on its parent.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // Set by the fill of a non-empty list and by every change to the entries.
    bool IsModified() const { return Model().IsModified(); }

protected:
    EntryListDialog() = default;

    virtual ListEditorModel& Model() = 0;
    const ListEditorModel& Model() const { return const_cast<EntryListDialog*>(this)->Model(); }
    // Adds the rows above the list to the dialog's vertical sizer.
    virtual void CreateFieldRows(wxBoxSizer* top) = 0;
    // OK: the model's working list is rebuilt from its entries.
    virtual void CommitEntries() = 0;

    // A text field of the model's field of that index, 60 pixels wide unless told otherwise.
    wxTextCtrl* AddField(size_t modelField, wxWindowID id, int width = 60);
    // A label and its field in a row: both centred vertically with a 5-pixel border.
    void AddLabelledField(wxSizer* row, const wxString& label, wxTextCtrl* field);
    // A button of the row, centred vertically with a 5-pixel border.
    void AddRowButton(wxSizer* row, wxWindowID id, const wxString& label);

    // Runs an action of the dialog on its model: fields in, action, then everything shown.
    template <typename Action>
    void Act(Action action) {
        TakeFields();
        action();
        ShowModel();
    }
    // The Pick procedure: the dialog moves out of sight (it stays open and modal), the user
    // clicks a point on the designer's canvas, and the dialog comes back to its place. True
    // with the point in canvas units and the object selected in the designer; false when the
    // user cancelled or there is no canvas to pick on.
    bool PickCanvasPoint(PGPoint& point, const ZandelObject*& selected);
    // An action that runs the Pick procedure and hands a picked point, with the selected
    // object, to take(point, selected); a cancelled pick takes nothing.
    template <typename Take>
    void ActOnPick(Take take) {
        Act([this, &take] {
            PGPoint point{0.0, 0.0};
            const ZandelObject* selected = nullptr;
            if (PickCanvasPoint(point, selected)) take(point, selected);
        });
    }

private:
    void CreateControls();
    void TakeFields();
    void ShowModel();

    void OnSelect(wxCommandEvent& event);
    void OnUpdate(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnUp(wxCommandEvent& event);
    void OnDown(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnUpdateUpdate(wxUpdateUIEvent& event);
    void OnUpdateRemove(wxUpdateUIEvent& event);
    void OnUpdateUp(wxUpdateUIEvent& event);
    void OnUpdateDown(wxUpdateUIEvent& event);

    std::vector<wxTextCtrl*> fields_;
    wxListBox* entries_ = nullptr;

    wxDECLARE_ABSTRACT_CLASS(EntryListDialog);
    wxDECLARE_EVENT_TABLE();
};

// A list editor over a model of its own, made from the list it edits: the model is the
// dialog's, and OK commits it.
template <typename EditorModel>
class EntryListEditor : public EntryListDialog {
protected:
    EntryListEditor() = default;
    template <typename List>
    explicit EntryListEditor(const List& source) : model_(source) {}

    ListEditorModel& Model() override { return model_; }
    void CommitEntries() override { model_.Commit(); }

    EditorModel model_;
};

// Where the Pick procedure puts a dialog while the user picks: out of sight, as the dialog
// cannot be hidden without ending its modal loop.
constexpr int kEntryListPickAwayX = 4000;
constexpr int kEntryListPickAwayY = 4000;

#endif

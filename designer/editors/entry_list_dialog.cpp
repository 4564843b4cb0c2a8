/*
 * Runs a dialog that edits a list held by a model, with text fields for one entry, a list box of
 * all entries and buttons that act on them. Create builds the controls and then fills them through
 * ShowModel, which copies from the model to the screen; TakeFields carries the typed text the
 * other way. List and button handlers wrap a model call in Act, while OK takes the fields and
 * commits directly. The controls only mirror the model, so a change belongs in the model first and
 * is then shown.
 */
#include "designer/editors/entry_list_dialog.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "designer/properties/property_pick.h"

wxIMPLEMENT_ABSTRACT_CLASS(EntryListDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(EntryListDialog, wxDialog)
    EVT_LISTBOX(EntryListDialog::kEntryListId, EntryListDialog::OnSelect)
    EVT_BUTTON(EntryListDialog::kUpdateId, EntryListDialog::OnUpdate)
    EVT_BUTTON(EntryListDialog::kRemoveId, EntryListDialog::OnRemove)
    EVT_BUTTON(EntryListDialog::kUpId, EntryListDialog::OnUp)
    EVT_BUTTON(EntryListDialog::kDownId, EntryListDialog::OnDown)
    EVT_BUTTON(wxID_OK, EntryListDialog::OnOk)
    EVT_UPDATE_UI(EntryListDialog::kUpdateId, EntryListDialog::OnUpdateUpdate)
    EVT_UPDATE_UI(EntryListDialog::kRemoveId, EntryListDialog::OnUpdateRemove)
    EVT_UPDATE_UI(EntryListDialog::kUpId, EntryListDialog::OnUpdateUp)
    EVT_UPDATE_UI(EntryListDialog::kDownId, EntryListDialog::OnUpdateDown)
wxEND_EVENT_TABLE()
    // clang-format on

    bool EntryListDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                 const wxPoint& position, const wxSize& size, long style) {
    // Keeps command events from travelling on to the parent window, where another handler could
    // react to the same ids.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, position, size, style, "dialog")) return false;
    CreateControls();
    // Fit replaces the requested size with the one the controls need, and SetSizeHints makes that
    // the minimum. Centre comes after both because it needs the final size; it also overrides the
    // requested position, so a caller that wants another place has to move the dialog after
    // Create.
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre();
    ShowModel();
    return true;
}

void EntryListDialog::CreateControls() {
    // One slot per model field, null until AddField fills it. This must precede CreateFieldRows,
    // since AddField uses at(), which throws for an index outside the vector. A slot left null is
    // skipped by TakeFields and ShowModel.
    fields_.assign(Model().FieldCount(), nullptr);
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    CreateFieldRows(top);

    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
             0, wxEXPAND | wxALL, 5);

    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    // Proportion 1 gives the list row the extra height when the dialog grows; the other rows keep
    // theirs.
    top->Add(listRow, 1, wxEXPAND);
    entries_ = new wxListBox(this, kEntryListId, wxDefaultPosition, wxSize(175, 200), 0, nullptr,
                             wxLB_SINGLE);
    listRow->Add(entries_, 1, wxEXPAND | wxALL, 5);
    auto* column = new wxBoxSizer(wxVERTICAL);
    listRow->Add(column, 0, wxALIGN_TOP);
    const struct {
        int id;
        // wxTRANSLATE only marks the text for the message catalogue. The lookup happens in
        // wxGetTranslation below, in the language active when the dialog is built.
        const char* label;
    } buttons[] = {{kUpdateId, wxTRANSLATE("Update")},
                   {kRemoveId, wxTRANSLATE("Remove")},
                   {kUpId, wxTRANSLATE("Up")},
                   {kDownId, wxTRANSLATE("Down")}};
    for (const auto& button : buttons) {
        column->Add(new wxButton(this, button.id, wxGetTranslation(button.label)), 0,
                    wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    }

    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
             0, wxEXPAND | wxALL, 5);

    auto* buttonRow = new wxStdDialogButtonSizer;
    buttonRow->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    buttonRow->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    // The sizer lays out its buttons only at Realize, in the platform's usual order, so both must
    // be added before it.
    buttonRow->Realize();
    top->Add(buttonRow, 0, wxALIGN_RIGHT | wxALL, 5);
}

wxTextCtrl* EntryListDialog::AddField(size_t modelField, wxWindowID id, int width) {
    auto* field = new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxSize(width, -1));
    fields_.at(modelField) = field;
    return field;
}

void EntryListDialog::AddLabelledField(wxSizer* row, const wxString& label, wxTextCtrl* field) {
    row->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void EntryListDialog::AddRowButton(wxSizer* row, wxWindowID id, const wxString& label) {
    row->Add(new wxButton(this, id, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void EntryListDialog::TakeFields() {
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i] != nullptr) Model().SetField(i, fields_[i]->GetValue());
    }
}

void EntryListDialog::ShowModel() {
    // Only rows that differ are touched, rather than clearing and refilling the box. With 5 rows
    // shown and 3 entries, rows 4 and 3 are deleted from the end; with 3 rows shown and 5 entries,
    // the loop compares rows 0 to 2 and appends 3 and 4.
    const std::vector<wxString>& entries = Model().Entries();
    const unsigned int count = static_cast<unsigned int>(entries.size());
    while (entries_->GetCount() > count) entries_->Delete(entries_->GetCount() - 1);
    for (unsigned int i = 0; i < count; ++i) {
        if (i >= entries_->GetCount()) {
            entries_->Append(entries[i]);
        } else if (entries_->GetString(i) != entries[i]) {
            entries_->SetString(i, entries[i]);
        }
    }
    const int selection = Model().Selection();
    // The model's own marker for no selection is translated to the toolkit's, and EnsureVisible is
    // left out because it needs an existing row.
    if (selection == ListEditorModel::kNoSelection) {
        entries_->SetSelection(wxNOT_FOUND);
    } else {
        entries_->SetSelection(selection);
        entries_->EnsureVisible(selection);
    }
    // ChangeValue: a written field is not an edit of the user's.
    for (size_t i = 0; i < fields_.size(); ++i) {
        // A field that already shows the right text is not rewritten, which leaves its caret and
        // selection alone.
        if (fields_[i] != nullptr && fields_[i]->GetValue() != Model().Field(i)) {
            fields_[i]->ChangeValue(Model().Field(i));
        }
    }
}

bool EntryListDialog::PickCanvasPoint(PGPoint& point, const ZandelObject*& selected) {
    const wxPoint home = GetPosition();
    // The dialog is moved out of the way rather than hidden, because hiding a modal dialog ends
    // its modal loop. The old position is read first and restored whether or not a point was
    // picked.
    Move(kEntryListPickAwayX, kEntryListPickAwayY);
    bool picked = false;
    PropertyPickSource* source = GetPropertyPickSource();
    if (source != nullptr) {
        picked = source->PickPoint(point);
        // The selection is read after the pick, so it reflects a change made in the meantime; a
        // cancelled pick sets it to null.
        selected = picked ? source->GetSelectedObject() : nullptr;
    }
    Move(home);
    return picked;
}

void EntryListDialog::OnSelect(wxCommandEvent& /*event*/) {
    Act([this] { Model().Select(entries_->GetSelection()); });
}

void EntryListDialog::OnUpdate(wxCommandEvent& /*event*/) {
    Act([this] { Model().Update(); });
}

void EntryListDialog::OnRemove(wxCommandEvent& /*event*/) {
    Act([this] { Model().Remove(); });
}

void EntryListDialog::OnUp(wxCommandEvent& /*event*/) {
    Act([this] { Model().MoveUp(); });
}

void EntryListDialog::OnDown(wxCommandEvent& /*event*/) {
    Act([this] { Model().MoveDown(); });
}

// The toolkit's own OK processing ends the dialog after the list is rebuilt.
void EntryListDialog::OnOk(wxCommandEvent& event) {
    // The fields are read before the commit, so that the model holds the text as it stands when OK
    // is pressed.
    TakeFields();
    CommitEntries();
    event.Skip();
}

// The toolkit sends these update events repeatedly, mostly when idle, so the buttons follow the
// model without being enabled by hand after each change. The model's Can methods should therefore
// stay cheap and free of side effects.
void EntryListDialog::OnUpdateUpdate(wxUpdateUIEvent& event) { event.Enable(Model().CanUpdate()); }

void EntryListDialog::OnUpdateRemove(wxUpdateUIEvent& event) { event.Enable(Model().CanRemove()); }

void EntryListDialog::OnUpdateUp(wxUpdateUIEvent& event) { event.Enable(Model().CanMoveUp()); }

void EntryListDialog::OnUpdateDown(wxUpdateUIEvent& event) { event.Enable(Model().CanMoveDown()); }

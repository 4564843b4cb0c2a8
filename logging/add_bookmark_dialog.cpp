/*
 * Builds the bookmark dialog's controls in code and carries the frame number and note between its
 * members and those controls. The init handler copies the members into the controls and the OK
 * handler copies them back, so the caller must set them before showing the dialog, and Cancel
 * leaves them as they were. While the dialog is open, a changed number is held inside the current
 * log.
 */
#include "logging/add_bookmark_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "logging/core/bookmark_markers.h"

wxIMPLEMENT_DYNAMIC_CLASS(AddBookmarkDialog, wxDialog);

bool AddBookmarkDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position, const wxSize& size, long style) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, position, size, style, "dialog")) return false;
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_STATIC, _("Frame Number:")), 0,
             wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxLEFT, 5);
    // The fixed range bounds only the control; the log's own limit is applied in
    // OnFrameNumberChanged.
    frameNumberControl_ = new wxSpinCtrl(this, kFrameNumberId, "0", wxDefaultPosition,
                                         wxDefaultSize, wxSP_ARROW_KEYS, 0, 99999999, 0);
    row->Add(frameNumberControl_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    column->Add(row, 0, wxTOP, 5);
    column->Add(new wxStaticText(this, wxID_STATIC, _("Notes:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    notesControl_ =
        new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(350, 150),
                       wxTE_MULTILINE | wxTE_RICH2 | wxTE_NOHIDESEL | wxHSCROLL | wxSUNKEN_BORDER);
    column->Add(notesControl_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    wxButton* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    buttons->Realize();
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizer(column);
    column->Fit(this);
    column->SetSizeHints(this);
    Centre(wxBOTH);
    notesControl_->SetFocus();
    Bind(wxEVT_INIT_DIALOG, &AddBookmarkDialog::OnInitDialog, this);
    Bind(wxEVT_BUTTON, &AddBookmarkDialog::OnOK, this, wxID_OK);
    // Both events are bound because the arrows and typed digits can report a change through
    // different ones.
    Bind(wxEVT_SPINCTRL, &AddBookmarkDialog::OnFrameNumberChanged, this, kFrameNumberId);
    Bind(wxEVT_TEXT, &AddBookmarkDialog::OnFrameNumberChanged, this, kFrameNumberId);
    return true;
}

void AddBookmarkDialog::OnInitDialog(wxInitDialogEvent& event) {
    frameNumberControl_->SetValue(frameNumber_);
    // ChangeValue sets the text without sending a text event, unlike SetValue.
    notesControl_->ChangeValue(note_);
    if (editing_) {
        frameNumberControl_->Disable();
        SetTitle(_("Edit Bookmark"));
    }
    event.Skip();
}

void AddBookmarkDialog::OnOK(wxCommandEvent& event) {
    frameNumber_ = frameNumberControl_->GetValue();
    note_ = notesControl_->GetValue();
    // Skipping hands the click on to wxDialog, whose own handler closes the dialog with wxID_OK;
    // without it OK would not close.
    event.Skip();
}

void AddBookmarkDialog::OnFrameNumberChanged(wxCommandEvent&) {
    const LogFile* log = GetCurrentLogFile();
    const int value = frameNumberControl_->GetValue();
    // With 100 frames in the log, 250 becomes 99; with no log the count is 0 and a positive number
    // becomes 0.
    const int kept = ClampBookmarkFrame(value, log != nullptr ? log->GetFrameCount() : 0);
    // Writing only a differing value ends any repeated event, since the second pass finds the
    // number already kept.
    if (kept != value) frameNumberControl_->SetValue(kept);
}

wxWindow* BookmarkDialogParent(wxWindow* from) {
    if (wxWindow* frame = dynamic_cast<wxWindow*>(GetMainFrame())) return frame;
    return from != nullptr ? wxGetTopLevelParent(from) : nullptr;
}

// The dialog for a bookmark: the frame number (kept inside the current log) and the note of a
// new bookmark, or the note alone of an existing one (editing: the number is disabled and the
// title reads "Edit Bookmark"). The caller sets the members, shows the dialog modally and
// reads them back after wxID_OK.
#ifndef ORV_LOGGING_ADD_BOOKMARK_DIALOG_H
#define ORV_LOGGING_ADD_BOOKMARK_DIALOG_H

#include <cstdint>

#include <wx/dialog.h>
#include <wx/string.h>

class wxSpinCtrl;
class wxTextCtrl;

class AddBookmarkDialog : public wxDialog {
public:
    enum : int { kFrameNumberId = 10186 };

    AddBookmarkDialog() = default;
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX);

    void SetEditing(bool editing) { editing_ = editing; }
    bool IsEditing() const { return editing_; }
    void SetFrameNumber(int32_t frame) { frameNumber_ = frame; }
    int32_t GetFrameNumber() const { return frameNumber_; }
    void SetNote(const wxString& note) { note_ = note; }
    wxString GetNote() const { return note_; }

    wxSpinCtrl* GetFrameNumberControl() const { return frameNumberControl_; }
    wxTextCtrl* GetNotesControl() const { return notesControl_; }

private:
    void OnInitDialog(wxInitDialogEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnFrameNumberChanged(wxCommandEvent& event);

    wxSpinCtrl* frameNumberControl_ = nullptr;
    wxTextCtrl* notesControl_ = nullptr;
    bool editing_ = false;
    int32_t frameNumber_ = 0;
    wxString note_;

    wxDECLARE_DYNAMIC_CLASS(AddBookmarkDialog);
};

// The window the bookmark dialogs are shown over: the main frame, else the top-level window
// of from.
wxWindow* BookmarkDialogParent(wxWindow* from);

#endif

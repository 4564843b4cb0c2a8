// The log properties dialog: any frame of the current log with its times, pause flag and
// values (the viewer does not move the log's current frame), the vehicle and owner data the
// log holds, its name, and its notes, which OK stores. GUI thread only.
#ifndef ORV_LOGGING_LOG_FILE_PROPERTIES_DIALOG_H
#define ORV_LOGGING_LOG_FILE_PROPERTIES_DIALOG_H

#include <wx/dialog.h>

class LogFileManager;
class wxHtmlWindow;
class wxListCtrl;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

class LogFilePropertiesDialog : public wxDialog {
public:
    enum : int { kDialogId = 10080, kViewFrameId = 10265 };

    LogFilePropertiesDialog() = default;
    // Shows the manager's log and name; everything is read once, here.
    bool Create(wxWindow* parent, LogFileManager& manager, wxWindowID id = kDialogId,
                const wxString& title = wxString(), const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX);

    wxSpinCtrl* GetViewFrameControl() const { return viewFrame_; }
    wxTextCtrl* GetLastFrameText() const { return lastFrame_; }
    wxStaticText* GetStartLabel() const { return startLabel_; }
    wxListCtrl* GetFrameList() const { return frameList_; }
    wxHtmlWindow* GetVehiclePage() const { return vehiclePage_; }
    wxHtmlWindow* GetOwnerPage() const { return ownerPage_; }
    wxTextCtrl* GetFileNameText() const { return fileName_; }
    wxTextCtrl* GetNotesText() const { return notes_; }

    // Refills the frame viewer for the frame the view-frame control holds.
    void ShowFrame();

private:
    void CreateControls();
    void Fill();
    void OnViewFrameChanged(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    LogFileManager* manager_ = nullptr;
    wxSpinCtrl* viewFrame_ = nullptr;
    wxTextCtrl* lastFrame_ = nullptr;
    wxStaticText* startLabel_ = nullptr;
    wxListCtrl* frameList_ = nullptr;
    wxHtmlWindow* vehiclePage_ = nullptr;
    wxHtmlWindow* ownerPage_ = nullptr;
    wxTextCtrl* fileName_ = nullptr;
    wxTextCtrl* notes_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(LogFilePropertiesDialog);
};

#endif

// The status dialog: modeless, it shows the newest active status of the long operations (text,
// progress gauge, Cancel), disables every other window and shows the busy cursor while any
// status is active. The main frame creates it once and hands it every status event; what it
// shows is worked out by StatusList and StatusViewOf (app/core/status_scope.h).
#ifndef ORV_APP_STATUS_DIALOG_H
#define ORV_APP_STATUS_DIALOG_H

#include <memory>

#include <wx/dialog.h>
#include <wx/timer.h>

#include "app/core/status_scope.h"

class wxButton;
class wxGauge;
class wxSizer;
class wxStaticLine;
class wxStaticText;
class wxWindowDisabler;

class StatusDialog : public wxDialog {
public:
    enum : int {
        kTimerId = 10060,
        kDescriptionId = 10062,
        kGaugeId = 10063,
    };

    StatusDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                 const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = wxCAPTION | wxSYSTEM_MENU);
    ~StatusDialog() override;

    // An active status event: the status is added or refreshed and shown.
    void UpdateStatus(const StatusInfo& status);
    // An inactive one: the status is removed; the top is shown, or with none left the dialog
    // hides and the other windows are enabled again.
    void EndStatus(const StatusInfo& status);
    // The entry of the status, else the empty status. Any thread.
    StatusInfo GetStatus(const StatusInfo& status) const;
    StatusList& GetStatusList() { return list_; }

private:
    void CreateControls();
    // Puts the status into the displayed status and shows it.
    void ShowStatus(const StatusInfo& status);
    void Render(const StatusInfo& displayed);
    void EnterBusyState();
    void LeaveBusyState();
    void OnCancel(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnTimer(wxTimerEvent& event);

    wxSizer* mainSizer_ = nullptr;
    wxStaticText* description_ = nullptr;
    wxSizer* gaugeRow_ = nullptr;
    wxGauge* gauge_ = nullptr;
    wxSizer* timeBlock_ = nullptr;
    wxSizer* labelColumn_ = nullptr;
    wxStaticText* elapsedLabel_ = nullptr;
    wxStaticText* estimatedLabel_ = nullptr;
    wxStaticText* remainingLabel_ = nullptr;
    wxSizer* valueColumn_ = nullptr;
    wxStaticText* elapsedValue_ = nullptr;
    wxStaticText* estimatedValue_ = nullptr;
    wxStaticText* remainingValue_ = nullptr;
    wxSizer* buttonRow_ = nullptr;
    wxStaticLine* buttonLine_ = nullptr;
    wxButton* cancel_ = nullptr;

    StatusList list_;
    std::unique_ptr<wxWindowDisabler> disabler_;
    wxTimer timer_;

    wxDECLARE_CLASS(StatusDialog);
    wxDECLARE_EVENT_TABLE();
};

#endif

// The three dialogs that steer the user towards a vehicle connection: the "Connected" message
// after a connection, the "Connection Required" question of an operation that needs the
// vehicle, and the "Vehicle Connection" prompt at start-up. The message and the start-up prompt
// have a check box by which the user switches them off for good (a global setting of section
// "ConnectDialog"); while switched off their modal run answers at once without showing
// anything.
//
// The frame reaches the two notices through ConnectionPrompts, which tests replace. GUI thread
// only.
#ifndef ORV_SESSION_CONNECTION_PROMPT_DIALOGS_H
#define ORV_SESSION_CONNECTION_PROMPT_DIALOGS_H

#include <wx/dialog.h>

class wxCheckBox;

class ConnectionMessageDialog : public wxDialog {
public:
    enum : int { ID_DIALOG = 10056, ID_DONT_SHOW = 10000 };

    ConnectionMessageDialog() = default;
    ConnectionMessageDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                            const wxPoint& position = wxDefaultPosition,
                            const wxSize& size = wxSize(400, 300),
                            long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                const wxSize& size, long style);
    // wxID_OK at once while the message is switched off.
    int ShowModal() override;

    wxCheckBox* GetCheckBox() const { return dontShow_; }

private:
    void CreateControls();
    // A ticked box switches the message off.
    void OnOK(wxCommandEvent& event);

    wxCheckBox* dontShow_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(ConnectionMessageDialog);
    wxDECLARE_EVENT_TABLE();
};

class ConnectionRequiredDialog : public wxDialog {
public:
    enum : int { ID_DIALOG = 10391 };

    ConnectionRequiredDialog() = default;
    ConnectionRequiredDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& position = wxDefaultPosition,
                             const wxSize& size = wxSize(400, 300),
                             long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX |
                                          wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                const wxSize& size, long style);

private:
    void CreateControls();

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(ConnectionRequiredDialog);
};

class ConnectPromptDialog : public wxDialog {
public:
    enum : int { ID_DIALOG = 10386, ID_NEVER_ASK = 10000 };

    ConnectPromptDialog() = default;
    ConnectPromptDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                        const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxSize(400, 300),
                        long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                const wxSize& size, long style);
    // wxID_CANCEL at once while the prompt is switched off.
    int ShowModal() override;

    wxCheckBox* GetCheckBox() const { return neverAsk_; }

private:
    void CreateControls();
    // A ticked box switches the prompt off.
    void OnOK(wxCommandEvent& event);

    wxCheckBox* neverAsk_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(ConnectPromptDialog);
    wxDECLARE_EVENT_TABLE();
};

// What the frame shows around a connection.
class ConnectionPrompts {
public:
    virtual ~ConnectionPrompts();
    // The "Connected" message; its answer does not matter.
    virtual void ShowConnectionMessage(wxWindow* parent) = 0;
    // The start-up prompt; wxID_OK when the user wants to connect now.
    virtual int ShowConnectPrompt(wxWindow* parent) = 0;
};

// The two notices above, each made, run modally and destroyed.
class WindowConnectionPrompts : public ConnectionPrompts {
public:
    void ShowConnectionMessage(wxWindow* parent) override;
    int ShowConnectPrompt(wxWindow* parent) override;
};

// The connection-required question over the parent, made, run modally and destroyed; wxID_OK
// when the user wants to connect now.
int AskConnectionRequired(wxWindow* parent);

#endif

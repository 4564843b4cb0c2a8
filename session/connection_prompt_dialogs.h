// The two connection notices of the main frame: the "Connected" message shown after a vehicle
// connection, and the "Vehicle Connection" prompt at start-up that offers to connect. Each has
// a check box by which the user switches it off for good (a global setting); while switched
// off its modal run answers at once without showing anything.
//
// The frame reaches both through ConnectionPrompts, which tests replace. GUI thread only.
#ifndef ORV_SESSION_CONNECTION_PROMPT_DIALOGS_H
#define ORV_SESSION_CONNECTION_PROMPT_DIALOGS_H

#include <wx/dialog.h>

class wxCheckBox;

class ConnectionMessageDialog : public wxDialog {
public:
    enum : int { ID_DIALOG = 10056, ID_DONT_SHOW = 10000 };

    ConnectionMessageDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                            const wxPoint& position = wxDefaultPosition,
                            const wxSize& size = wxSize(400, 300),
                            long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
    // wxID_OK at once while the notice is switched off.
    int ShowModal() override;

private:
    void CreateControls();
    // A ticked box switches the notice off.
    void OnOK(wxCommandEvent& event);

    wxCheckBox* dontShow_ = nullptr;
};

class ConnectPromptDialog : public wxDialog {
public:
    enum : int { ID_DIALOG = 10386, ID_NEVER_ASK = 10000 };

    ConnectPromptDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                        const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxSize(400, 300),
                        long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    // wxID_CANCEL at once while the prompt is switched off.
    int ShowModal() override;

private:
    void CreateControls();
    void OnOK(wxCommandEvent& event);

    wxCheckBox* neverAsk_ = nullptr;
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

// The two dialogs above.
class WindowConnectionPrompts : public ConnectionPrompts {
public:
    void ShowConnectionMessage(wxWindow* parent) override;
    int ShowConnectPrompt(wxWindow* parent) override;
};

#endif

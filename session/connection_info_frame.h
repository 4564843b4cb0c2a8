// ConnectionInfoFrame: the OBD-II Settings tab. The user connects and disconnects here, sees
// the selected vehicle's detected on-board modules, chooses its primary ECU and diagnostic
// system, and edits the connection settings and the auxiliary input in two property grids. The
// grids follow the connection: while it is open every editable row is disabled and a timer
// shows its growing duration; the refresh also writes the connection text of the main frame's
// status bar (field 3). GUI thread only.
#ifndef ORV_SESSION_CONNECTION_INFO_FRAME_H
#define ORV_SESSION_CONNECTION_INFO_FRAME_H

#include <cstdint>
#include <memory>

#include <wx/timer.h>

#include "app/child_frame.h"

class VehicleManager;
class VehicleModuleInfoXml;
class wxChoice;
class wxImageList;
class wxPropertyGrid;
class wxPropertyGridEvent;
class wxScrolledWindow;
class wxTreeCtrl;
class wxUpdateUIEvent;

class ConnectionInfoFrame : public KestrixChildFrame {
public:
    enum : int {
        ID_FRAME = 14000,
        ID_AUX_INPUT_GRID = 14001,
        ID_DIAGNOSTIC_SYSTEM = 14002,
        ID_MODULE_TREE = 14003,
        ID_DETECT_MODULES = 14004,
        ID_CONNECT = 14005,
        ID_DISCONNECT = 14006,
        ID_CONNECTION_GRID = 14007,
        ID_PRIMARY_ECU = 14008,
        ID_PANEL = 14009,
        ID_TIMER = 10,
    };
    // The status bar field the connection text goes to.
    static constexpr int kStatusField = 3;

    ConnectionInfoFrame() = default;
    ConnectionInfoFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                        const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    ~ConnectionInfoFrame() override;
    bool Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                const wxPoint& position, const wxSize& size, long style);

    // A fixed-tab factory of the main frame.
    static KestrixChildFrame* Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                   const wxSize& size);

    // The vehicle manager whose database and selected vehicle the tab shows and edits (not
    // owned; null shows no vehicle), and its module-information document when its context
    // names one (else the main frame's). Without one set, the provider's manager of the moment
    // (the main frame creates its manager after its tabs).
    void SetVehicleManager(VehicleManager* manager) { manager_ = manager; }
    using VehicleManagerProvider = VehicleManager* (*)();
    static void SetVehicleManagerProvider(VehicleManagerProvider provider);

    // With modules the module tree and the two choices first; then both grids.
    void UpdateTab(bool modules);
    void UpdateModuleTree();
    void UpdateConnectionSettings();
    void UpdateAuxInputSettings();

    uint32_t GetConnectedSeconds() const { return connectedSeconds_; }
    bool IsTimerRunning() const { return timer_.IsRunning(); }
    wxTreeCtrl* GetModuleTree() const { return moduleTree_; }
    wxChoice* GetPrimaryEcuChoice() const { return primaryEcu_; }
    wxChoice* GetDiagnosticSystemChoice() const { return systems_; }
    wxPropertyGrid* GetConnectionGrid() const { return connectionGrid_; }
    wxPropertyGrid* GetAuxInputGrid() const { return auxGrid_; }

    // KestrixChildFrame.
    void OnConnected() override;
    void OnDisconnected() override;
    void OnVehicleInfoDetected() override { UpdateTab(true); }
    void OnConfigurationChanged() override { UpdateTab(true); }
    void OnVehicleChanged() override { UpdateTab(true); }

private:
    void CreateControls();
    void BuildConnectionSettingsGrid();
    void BuildAuxInputSettingsGrid();
    VehicleManager* Manager() const;
    VehicleModuleInfoXml* ModuleDocument() const;
    int32_t SelectedKey() const;
    // Sends the main frame's menu command.
    void SendFrameCommand(int commandId);
    void SetStatusBarText(const wxString& text);
    void ShowInfo(const wxString& text);

    void OnConnect(wxCommandEvent& event);
    void OnUpdateConnect(wxUpdateUIEvent& event);
    void OnDisconnect(wxCommandEvent& event);
    void OnUpdateDisconnect(wxUpdateUIEvent& event);
    void OnDetectModules(wxCommandEvent& event);
    void OnUpdateDetectModules(wxUpdateUIEvent& event);
    void OnPrimaryEcuChanged(wxCommandEvent& event);
    void OnDiagnosticSystemChanged(wxCommandEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnConnectionSettingChanged(wxPropertyGridEvent& event);
    void OnAuxInputSettingChanged(wxPropertyGridEvent& event);

    VehicleManager* manager_ = nullptr;
    wxScrolledWindow* panel_ = nullptr;
    wxTreeCtrl* moduleTree_ = nullptr;
    wxChoice* primaryEcu_ = nullptr;
    wxChoice* systems_ = nullptr;
    wxPropertyGrid* connectionGrid_ = nullptr;
    wxPropertyGrid* auxGrid_ = nullptr;
    wxTimer timer_;
    std::unique_ptr<wxImageList> images_;
    uint32_t connectedSeconds_ = 0;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(ConnectionInfoFrame);
    wxDECLARE_EVENT_TABLE();
};

#endif

// The Connect command of the main frame: the Connect dialog for the selected vehicle and the
// road its result takes (session/connection_commands.h).
#include <memory>

#include <wx/intl.h>

#include "app/core/frame_menu_tables.h"
#include "app/core/obdii_worker.h"
#include "mainframe/command_prompts.h"
#include "mainframe/kestrix_frame.h"
#include "session/connection_commands.h"
#include "session/connection_info_frame.h"
#include "session/vehicle_manager.h"

namespace {

class FrameConnectHost : public ConnectCommandHost {
public:
    explicit FrameConnectHost(KestrixFrame& frame) : frame_(frame) {}

    int RunConnectDialog(bool& auxOnly) override {
        return Prompts().RunConnectDialog(frame_.GetVehicleManager(), auxOnly);
    }
    void ShowObdiiSettingsTab() override { frame_.ShowObdiiSettingsTab(); }
    void ProcessMenuCommand(int commandId) override { frame_.ProcessMenuCommand(commandId); }
    void PostCommand(const wxEvent& command) override { PostObdiiCommand(command); }

private:
    CommandPrompts& Prompts() {
        CommandPrompts* installed = GetInstalledCommandPrompts();
        if (installed != nullptr) return *installed;
        if (!windows_) windows_.reset(new WindowCommandPrompts(&frame_));
        return *windows_;
    }

    KestrixFrame& frame_;
    std::unique_ptr<WindowCommandPrompts> windows_;
};

// The settings tab is made with the other tabs, before the frame's vehicle manager.
VehicleManager* ConnectVehicleManager() {
    KestrixFrame* frame = GetKestrixFrame();
    return frame != nullptr ? frame->GetVehicleManager() : nullptr;
}

}  // namespace

void KestrixFrame::BindConnectCommand() {
    ConnectionInfoFrame::SetVehicleManagerProvider(&ConnectVehicleManager);
    Bind(wxEVT_MENU, &KestrixFrame::OnConnectMenu, this, kCmdConnect);
}

void KestrixFrame::OnConnectMenu(wxCommandEvent&) {
    // The command is disabled while a connection is open; sent anyway, it does nothing.
    if (IsObdiiConnected()) return;
    FrameConnectHost host(*this);
    VehicleManager* manager = GetVehicleManager();
    RunConnectCommand(host, manager,
                      manager != nullptr ? manager->GetSelectedVehicleKey() : kNoVehicleKey);
}

/*
 * Holds the process-wide object pointers in atomics, so a getter on one thread sees a whole
 * pointer while another thread sets it. The atomics protect the pointers alone: nothing here owns,
 * deletes or keeps alive the objects. The main frame pointer has a lock as well, which the two
 * posting functions share with SetMainFrame.
 */
#include "app/core/global_accessors.h"

#include <atomic>

#include "base/recursive_lock.h"

namespace {

std::atomic<wxEvtHandler*> gMainFrame{nullptr};
std::atomic<GlobalSettings*> gGlobalSettings{nullptr};
std::atomic<ConnectionInfo*> gConnectionInfo{nullptr};
std::atomic<VehicleInfoData*> gVehicleInfoData{nullptr};
std::atomic<PidConfiguration*> gPidConfiguration{nullptr};
std::atomic<LogFile*> gCurrentLogFile{nullptr};
std::atomic<VehicleModuleInfoXml*> gVehicleModuleInfo{nullptr};
std::atomic<VehiclePidInfoXml*> gVehiclePidInfo{nullptr};

// Held while a notification is queued and while the frame pointer changes.
RecursiveLock* MainFrameLock() {
    // Made on first use, which C++ guarantees to happen once even with several threads, and never
    // freed here, so late callers still find it.
    static RecursiveLock* lock = CreateRecursiveLock(1);
    return lock;
}

}  // namespace

wxEvtHandler* GetMainFrame() { return gMainFrame.load(); }

void SetMainFrame(wxEvtHandler* frame) {
    const int rc = LockRecursiveLock(MainFrameLock());
    gMainFrame.store(frame);
    // The pointer is stored even when locking failed; only a lock that was really taken is
    // released.
    if (rc == 0) UnlockRecursiveLock(MainFrameLock());
}

bool PostMainFrameEvent(const wxEvent& event) {
    if (LockRecursiveLock(MainFrameLock()) != 0) return false;
    // Read under the lock and used before its release, so the frame cannot be cleared between the
    // test and the queuing.
    wxEvtHandler* frame = gMainFrame.load();
    if (frame != nullptr) frame->AddPendingEvent(event);
    UnlockRecursiveLock(MainFrameLock());
    return frame != nullptr;
}

bool CallAfterOnMainFrame(void (*function)()) {
    if (LockRecursiveLock(MainFrameLock()) != 0) return false;
    wxEvtHandler* frame = gMainFrame.load();
    // Queued under the same lock as an event; the function itself runs later, outside it.
    if (frame != nullptr) frame->CallAfter(function);
    UnlockRecursiveLock(MainFrameLock());
    return frame != nullptr;
}

GlobalSettings* GetGlobalSettings() { return gGlobalSettings.load(); }
void SetGlobalSettings(GlobalSettings* settings) { gGlobalSettings.store(settings); }

ConnectionInfo* GetConnectionInfo() { return gConnectionInfo.load(); }
void SetConnectionInfo(ConnectionInfo* info) { gConnectionInfo.store(info); }
VehicleInfoData* GetVehicleInfoData() { return gVehicleInfoData.load(); }
void SetVehicleInfoData(VehicleInfoData* data) { gVehicleInfoData.store(data); }
PidConfiguration* GetPidConfiguration() { return gPidConfiguration.load(); }
void SetPidConfiguration(PidConfiguration* configuration) {
    gPidConfiguration.store(configuration);
}

LogFile* GetCurrentLogFile() { return gCurrentLogFile.load(); }
void SetCurrentLogFile(LogFile* logFile) { gCurrentLogFile.store(logFile); }

VehicleModuleInfoXml* GetVehicleModuleInfo() { return gVehicleModuleInfo.load(); }
void SetVehicleModuleInfo(VehicleModuleInfoXml* document) { gVehicleModuleInfo.store(document); }
VehiclePidInfoXml* GetVehiclePidInfo() { return gVehiclePidInfo.load(); }
void SetVehiclePidInfo(VehiclePidInfoXml* document) { gVehiclePidInfo.store(document); }

// The process-wide objects that code anywhere reaches: the main frame's event handler, the
// application's global settings and the open configuration's parts. Each is a pointer set by
// its owner (the main frame in its member initialisation, the application for the global
// settings, the configuration file for its records, the main frame for the vehicle documents)
// and by tests. The accessors other than GetMainFrame assume their object exists.
#ifndef ORV_APP_CORE_GLOBAL_ACCESSORS_H
#define ORV_APP_CORE_GLOBAL_ACCESSORS_H

#include <wx/event.h>

class ConnectionInfo;
class GlobalSettings;
class LogFile;
class PidConfiguration;
class VehicleInfoData;
class VehicleModuleInfoXml;
class VehiclePidInfoXml;

// The main frame's event handler: null until the frame stores itself as the first act of its
// member initialisation, and null again from the first act of its destructor. Read on any
// thread.
wxEvtHandler* GetMainFrame();
void SetMainFrame(wxEvtHandler* frame);
// Queues a clone of the notification in the main frame (AddPendingEvent); false, nothing
// posted, when there is no main frame. Posting and SetMainFrame exclude each other, so once
// the frame has cleared the pointer no post is still reaching it.
bool PostMainFrameEvent(const wxEvent& event);
// Has the main frame run the function on the GUI thread when it next handles its pending
// events (wxEvtHandler::CallAfter); false when there is no main frame.
bool CallAfterOnMainFrame(void (*function)());

GlobalSettings* GetGlobalSettings();
void SetGlobalSettings(GlobalSettings* settings);

ConnectionInfo* GetConnectionInfo();
void SetConnectionInfo(ConnectionInfo* info);
VehicleInfoData* GetVehicleInfoData();
void SetVehicleInfoData(VehicleInfoData* data);
PidConfiguration* GetPidConfiguration();
void SetPidConfiguration(PidConfiguration* configuration);

// The current log file: the log-file manager's, set by the main frame.
LogFile* GetCurrentLogFile();
void SetCurrentLogFile(LogFile* logFile);

VehicleModuleInfoXml* GetVehicleModuleInfo();
void SetVehicleModuleInfo(VehicleModuleInfoXml* document);
VehiclePidInfoXml* GetVehiclePidInfo();
void SetVehiclePidInfo(VehiclePidInfoXml* document);

#endif

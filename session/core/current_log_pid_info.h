// The current log file's description of a PID. The log-file library keeps the one open log, so
// its entry point is the current log file; it takes the library's own lock, which is always
// taken after the caller's.
#ifndef ORV_SESSION_CORE_CURRENT_LOG_PID_INFO_H
#define ORV_SESSION_CORE_CURRENT_LOG_PID_INFO_H

#include "storage/log_pid_info.h"

// True and the description when the current log describes the PID, false otherwise.
bool GetCurrentLogPidInfo(const char* uniqueId, LogPidInfo& out);

#endif

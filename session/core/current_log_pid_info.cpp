/*
 * Forwards the lookup to the log-file library and returns its result.
 */
#include "session/core/current_log_pid_info.h"

#include "storage/log_file_api.h"

bool GetCurrentLogPidInfo(const char* uniqueId, LogPidInfo& out) {
    return LogFileApiGetPidInfo(uniqueId, out);
}

// The waits of the main frame's close, and the system-information lines of its start-up, as
// plain code without a display.
//
// A close waits for the worker three times (the logging session to stop, the connection to
// close, the thread to end). Each wait yields to the event loop so that the worker's
// notifications arrive, then sleeps a few milliseconds so that it does not spin a core, and
// gives up after a bound well above an adaptor's own close; the frame then asks the user
// whether to wait again or to close anyway.
#ifndef ORV_APP_CORE_FRAME_SHUTDOWN_H
#define ORV_APP_CORE_FRAME_SHUTDOWN_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/string.h>

// The steps of the close that wait for the worker.
enum class CloseWaitStep {
    kStopLogging,
    kCloseConnection,
    kQuitWorker,
};

// The bound of one wait.
constexpr int64_t kCloseWaitBoundMs = 15000;
// The pause of one pass after the yield.
constexpr uint32_t kCloseWaitSleepMs = 5;

// What a wait runs on: the yield to the event loop, the monotonic clock and the sleep. The
// defaults of the frame are the toolkit's safe yield, MonotonicTimeMs and SleepMs.
struct CloseWaitHooks {
    std::function<void()> yield;
    std::function<int64_t()> nowMs;
    std::function<void(uint32_t)> sleepMs;
};

// Passes of yield, test and sleep while busy() answers true, at most boundMs from the start;
// true when busy() answered false (tested once more after the last pass), false on the bound.
bool WaitWhileBusy(const std::function<bool()>& busy, const CloseWaitHooks& hooks, int64_t boundMs);

// The text of the box shown when the worker has not finished the step within the bound
// (translated).
wxString CloseWaitTimeoutText(CloseWaitStep step, int64_t boundMs);

// The values of the system-information lines the frame writes at start-up.
struct SystemInformation {
    wxString dateTime;  // 24 characters, "Thu Dec 17 07:13:36 2026"
    wxString productName;
    wxString versionString;
    wxString toolkitVersion;
    wxString osDescription;
    wxString osDirectory;
    int64_t freeMemoryBytes = 0;
    bool haveDiskSpace = false;
    uint64_t diskTotalBytes = 0;
    uint64_t diskFreeBytes = 0;
    wxString currentDirectory;
    unsigned long processId = 0;
    std::vector<wxString> arguments;
    wxString fullHostName;
    wxString hostName;
    wxString userId;
    wxString userName;
    wxString homeDirectory;
    wxString appName;
    wxString vendorName;
    wxString className;
    bool networkPresent = false;
    int screenWidth = 0;
    int screenHeight = 0;
};

// The lines in order; the first infoLines of them are info lines (technical log and console),
// the rest debug lines (technical log only).
std::vector<wxString> FormatSystemInformation(const SystemInformation& info, size_t* infoLines);

// The local time in the fixed 24-character layout of the C library's time-to-text conversion.
wxString FormatCTime(int64_t secondsSinceEpoch);

// The available memory in bytes of a /proc/meminfo text: MemAvailable, else MemFree plus
// Buffers and Cached; -1 when the text has none of them.
int64_t ParseAvailableMemory(const std::string& meminfo);

// ---- The Linux layer (os_system_info.cpp) ----

// ParseAvailableMemory of /proc/meminfo; -1 when it cannot be read.
int64_t ReadAvailableMemoryBytes();
// True when an interface other than the loopback is up.
bool IsNetworkPresent();
// Total and free bytes of the file system of the path; false when the query fails.
bool ReadDiskSpace(const std::string& path, uint64_t& totalBytes, uint64_t& freeBytes);

#endif

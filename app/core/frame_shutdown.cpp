/*
 * Supports the main frame at both ends of its life: bounded waits for the worker during a close,
 * and text for the start-up information lines. The caller passes in what the code works on, namely
 * the hooks, the values and the meminfo text, and nothing is kept between calls. A wait that
 * answers false leads to the text of CloseWaitTimeoutText, for which the caller passes the same
 * bound. The information lines are built from a filled SystemInformation, whose date has the
 * layout FormatCTime produces.
 */
#include "app/core/frame_shutdown.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <sstream>

#include <wx/intl.h>

bool WaitWhileBusy(const std::function<bool()>& busy, const CloseWaitHooks& hooks,
                   int64_t boundMs) {
    // The clock starts before the first test, so time spent in busy() and in the yield counts
    // against the bound. nowMs and sleepMs must be set, since calling an empty std::function
    // throws; only yield may be left empty.
    const int64_t start = hooks.nowMs();
    while (busy()) {
        // The bound is tested only between passes, so a long yield can overrun it. The last busy()
        // call lets work that ended during the final sleep count as finished. With a bound of 0,
        // busy() is asked twice and nothing yields or sleeps.
        if (hooks.nowMs() - start >= boundMs) return !busy();
        if (hooks.yield) hooks.yield();
        // The yield may have handled the very notification that ends the wait, so this test saves
        // a needless sleep.
        if (!busy()) return true;
        hooks.sleepMs(kCloseWaitSleepMs);
    }
    return true;
}

wxString CloseWaitTimeoutText(CloseWaitStep step, int64_t boundMs) {
    // Stays empty for a value outside the three steps, as the switch has no default.
    wxString what;
    switch (step) {
        case CloseWaitStep::kStopLogging: what = _("stopping the data logging session"); break;
        case CloseWaitStep::kCloseConnection: what = _("closing the vehicle connection"); break;
        case CloseWaitStep::kQuitWorker: what = _("ending the OBD-II worker thread"); break;
    }
    return wxString::Format(_("The OBD-II worker has not finished %s within %u seconds.\n\n"
                              "You can wait again, or close the program anyway. Closing anyway "
                              "saves the settings and ends the program at once."),
                            what, static_cast<unsigned>(boundMs / 1000));
}

std::vector<wxString> FormatSystemInformation(const SystemInformation& info, size_t* infoLines) {
    std::vector<wxString> lines;
    lines.push_back(info.dateTime);
    lines.push_back(wxString::Format("%s %s", info.productName, info.versionString));
    // Counted here, after the date and the product line, so the result is 2. A line added above
    // this point becomes an info line, one added below a debug line.
    if (infoLines) *infoLines = lines.size();
    lines.push_back(info.toolkitVersion);
    lines.push_back(info.osDescription);
    lines.push_back(wxString::Format("OS directory: %s", info.osDirectory));
    lines.push_back(
        wxString::Format("Free Memory: %lld Bytes", static_cast<long long>(info.freeMemoryBytes)));
    // Without disk figures the line is left out, not written with zeros, so the lines after it
    // have no fixed position.
    if (info.haveDiskSpace) {
        lines.push_back(wxString::Format("%llu Disk Total Bytes, %llu Disk Free Bytes",
                                         static_cast<unsigned long long>(info.diskTotalBytes),
                                         static_cast<unsigned long long>(info.diskFreeBytes)));
    }
    lines.push_back(wxString::Format("CWD: %s", info.currentDirectory));
    lines.push_back(wxString::Format("Process Id: %lu", info.processId));
    lines.push_back(wxString::Format("argc: %d", static_cast<int>(info.arguments.size())));
    for (size_t i = 0; i < info.arguments.size(); ++i) {
        lines.push_back(wxString::Format("argv[%d]: %s", static_cast<int>(i), info.arguments[i]));
    }
    lines.push_back(wxString::Format("Fully Qualified Domain Name (FQDN): %s", info.fullHostName));
    lines.push_back(wxString::Format("Hostname: %s", info.hostName));
    lines.push_back(wxString::Format("User id: %s", info.userId));
    lines.push_back(wxString::Format("User name: %s", info.userName));
    lines.push_back(wxString::Format("Home Directory: %s", info.homeDirectory));
    lines.push_back(wxString::Format("App name: %s", info.appName));
    lines.push_back(wxString::Format("Vendor name: %s", info.vendorName));
    lines.push_back(wxString::Format("Class name: %s", info.className));
    lines.push_back(wxString::Format("Network Present = %d", info.networkPresent ? 1 : 0));
    lines.push_back(wxString::Format("Screen Size: %dx%d", info.screenWidth, info.screenHeight));
    return lines;
}

wxString FormatCTime(int64_t secondsSinceEpoch) {
    const time_t seconds = static_cast<time_t>(secondsSinceEpoch);
    struct tm local;
    // An instant that cannot be converted gives an empty string, so callers cannot count on 24
    // characters.
    if (localtime_r(&seconds, &local) == nullptr) return wxString();
    // asctime's layout, written out so that the day and month names stay English whatever
    // the locale.
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[64];
    // The day of the month is padded with blanks to three places and so brings its own separator:
    // day 5 gives "Dec  5", day 17 "Dec 17". Unlike asctime's text, this one has no newline at the
    // end.
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[local.tm_wday % 7],
                  kMonths[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min,
                  local.tm_sec, 1900 + local.tm_year);
    return wxString::FromUTF8(text);
}

int64_t ParseAvailableMemory(const std::string& meminfo) {
    std::istringstream in(meminfo);
    std::string line;
    // -1 marks a field not seen, which keeps a real value of 0 apart from a missing line.
    int64_t available = -1, free = -1, buffers = -1, cached = -1;
    while (std::getline(in, line)) {
        char name[64];
        long long kilobytes = 0;
        char unit[8] = "";
        // Two converted fields are enough, so a line without a unit is still read; its unit stays
        // "" and its number is taken as bytes. "MemAvailable: 2048 kB" gives 2097152.
        if (std::sscanf(line.c_str(), "%63[^:]: %lld %7s", name, &kilobytes, unit) < 2) continue;
        const int64_t bytes =
            std::strcmp(unit, "kB") == 0 ? static_cast<int64_t>(kilobytes) * 1024 : kilobytes;
        if (std::strcmp(name, "MemAvailable") == 0) available = bytes;
        if (std::strcmp(name, "MemFree") == 0) free = bytes;
        if (std::strcmp(name, "Buffers") == 0) buffers = bytes;
        if (std::strcmp(name, "Cached") == 0) cached = bytes;
    }
    if (available >= 0) return available;
    // MemFree is required for the sum, while Buffers and Cached may be missing and then add
    // nothing: 100 kB free and 50 kB cached give 153600.
    if (free < 0) return -1;
    return free + (buffers > 0 ? buffers : 0) + (cached > 0 ? cached : 0);
}

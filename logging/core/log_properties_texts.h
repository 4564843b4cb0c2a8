// What the log properties dialog shows, without a display: the rows of its frame viewer for
// any frame of the log, the last frame it offers, its start line and the HTML of its vehicle
// and owner pages. Text read from the log is escaped before it goes into HTML.
#ifndef ORV_LOGGING_CORE_LOG_PROPERTIES_TEXTS_H
#define ORV_LOGGING_CORE_LOG_PROPERTIES_TEXTS_H

#include <cstdint>
#include <vector>

#include <wx/string.h>

class LogFile;
struct ObdiiPidInfo;
class ObdiiPidValue;
class PidConfiguration;

struct LogFrameViewerRow {
    wxString Label;
    wxString Value;
};

// The index of the last frame, 0 for an empty log; the viewer's range ends there.
uint32_t GetLastViewFrame(const LogFile& log);
// "Logging started on " and the log's start time ("Never" without one).
wxString FormatLogStartLabel(const LogFile& log);
// "62 (mph) 100 (km/h)" when the unit texts differ without regard to case, else "12.5 (V)";
// a PID without description has empty units and "%g" values.
wxString FormatFrameViewerValue(const ObdiiPidValue& value, const ObdiiPidInfo* info);
// Five rows of times, pause flag and value count, then one row per value of the frame.
std::vector<LogFrameViewerRow> BuildFrameViewerRows(const LogFile& log, uint32_t frame,
                                                    const PidConfiguration* configuration);
wxString BuildLogVehicleInfoHtml(const LogFile& log);
wxString BuildLogOwnerInfoHtml(const LogFile& log);

#endif

// What the main frame hands the diagnostic tabs beyond the tab base's notifications: the
// worker's trouble codes and their information and descriptions, the manufacturers of the
// parameter set, freeze frames, monitor status, and the rebuild of the vehicle information.
// A diagnostic tab derives from it besides KestrixChildFrame and overrides what it shows; the
// frame finds it on its fixed tab with a dynamic cast, so a tab without it is told nothing.
// GUI thread only.
#ifndef ORV_APP_DIAGNOSTIC_TAB_VIEW_H
#define ORV_APP_DIAGNOSTIC_TAB_VIEW_H

#include "base/arrays.h"

class FreezeFrameDataEvent;
class MonitorStatusEvent;
class TroubleCodeDescriptionEvent;
class TroubleCodeInfoEvent;
class TroubleCodesEvent;

class DiagnosticTabView {
public:
    virtual ~DiagnosticTabView() = default;
    virtual void ShowTroubleCodes(const TroubleCodesEvent& /*event*/) {}
    virtual void ShowTroubleCodeInfo(const TroubleCodeInfoEvent& /*event*/) {}
    virtual void ShowDescription(const TroubleCodeDescriptionEvent& /*event*/) {}
    virtual void SetManufacturers(const StringArray& /*manufacturers*/) {}
    virtual void ShowFreezeFrame(const FreezeFrameDataEvent& /*event*/) {}
    virtual void ShowMonitorStatus(const MonitorStatusEvent& /*event*/) {}
    virtual void UpdateInfo() {}
};

#endif

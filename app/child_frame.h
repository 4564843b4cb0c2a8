// The tab base: every tab of the main frame (start pages, fixed tabs, dashboard tabs) is a
// KestrixChildFrame, a page of the frame's AUI notebook. The frame calls the eighteen
// operations below on every tab in turn, and each tab overrides the ones it cares about; the
// defaults do nothing. Closing a tab goes through the frame's CloseTab, which decides whether
// it is hidden, destroyed or kept. GUI thread only.
#ifndef ORV_APP_CHILD_FRAME_H
#define ORV_APP_CHILD_FRAME_H

#include <cstdint>

#include <wx/defs.h>
// (tabmdi.h needs the toolkit settings of defs.h first)
#include <wx/aui/tabmdi.h>
// (complete, so that tabs may answer their printouts as wxHtmlPrintout*)
#include <wx/html/htmprint.h>

#include "base/xml/xml_handles.h"

class O2SensorResultsEvent;
class ObdiiMessageEvent;
class ObdiiPidValue;

// The logging states OnLoggingState receives.
enum : uint32_t {
    kLoggingStarted = 1,
    kLoggingStopped = 2,
    kLoggingPaused = 3,
    kLoggingResumed = 4,
};

class KestrixChildFrame : public wxAuiMDIChildFrame {
public:
    KestrixChildFrame() = default;
    ~KestrixChildFrame() override;

    // Creates the page (window name "frame") and centres it in the parent.
    bool Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_FRAME_STYLE);

    virtual void OnConnected() {}
    virtual void OnDisconnected() {}
    virtual void OnLoggingState(uint32_t /*state*/) {}
    // The value is valid during the call only.
    virtual void OnPidValue(const ObdiiPidValue* /*value*/) {}
    virtual void OnLogFrameComplete(int32_t /*frameIndex*/) {}
    virtual void OnPidInfoTable() {}
    virtual void OnVehicleInfoDetected() {}
    virtual void OnObdiiMessage(ObdiiMessageEvent& /*event*/) {}
    virtual void OnO2SensorResults(O2SensorResultsEvent& /*event*/) {}
    virtual void OnLogFileChanged() {}
    virtual void OnRefresh() {}
    // invalidate: drop cached drawings before redrawing.
    virtual void OnRedraw(bool /*invalidate*/) {}
    virtual void OnConfigurationChanged() {}
    virtual void OnVehicleChanged() {}
    // The tab's dynamic_tab_item_data element of the configuration document.
    virtual void SaveTabState(XmlElementHandle /*element*/) {}
    virtual void LoadTabState(XmlElementHandle /*element*/) {}
    virtual bool HasReport() { return false; }
    // A new printout of the tab's report, owned by the caller, or null.
    virtual wxPrintout* BuildPrintHtml() { return nullptr; }

protected:
    // A close that may be vetoed is vetoed and handed to the frame's CloseTab with
    // confirmation; one that may not goes on to the default processing, which destroys the tab.
    void OnClose(wxCloseEvent& event);

private:
    wxDECLARE_DYNAMIC_CLASS_NO_COPY(KestrixChildFrame);
    wxDECLARE_EVENT_TABLE();
};

#endif

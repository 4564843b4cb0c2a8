// What the tabs and the windows of the layers above the shell ask of the main frame: showing,
// closing and listing tabs, fanning refreshes and log-file changes out to them, and a few
// states. The main frame implements it; a tab finds it through its MDI parent (TabHostOf) and
// other code through the main frame pointer (GetTabHost). GUI thread only.
#ifndef ORV_APP_TAB_HOST_H
#define ORV_APP_TAB_HOST_H

#include <vector>

#include <wx/string.h>
// (complete, so that hosts may answer their printouts as wxHtmlPrintout*)
#include <wx/html/htmprint.h>

#include "app/core/main_frame_rules.h"

class KestrixChildFrame;
struct StatusInfo;
class wxPageSetupDialogData;
class wxWindow;

class KestrixTabHost {
public:
    virtual ~KestrixTabHost();

    // Shows the tab: selects its page, putting a closed child frame back as the last page first.
    virtual void ActivateTab(wxWindow* tab) = 0;
    // Closes a tab: a start page never (an error box), a dynamic tab is destroyed (after a
    // Yes to the question when confirm is set), a fixed tab only leaves the notebook.
    virtual void CloseTab(wxWindow* tab, bool confirm) = 0;
    // Takes a new dynamic tab (the frame destroys it when it is closed) and marks the
    // configuration modified.
    virtual void AddDynamicTab(KestrixChildFrame* tab) = 0;
    virtual void CloseDynamicTabs() = 0;
    // The fixed tabs in build order, then the dynamic tabs in the order they were added.
    virtual std::vector<KestrixChildFrame*> GetAllTabs() const = 0;
    virtual std::vector<KestrixChildFrame*> GetDynamicTabList() const = 0;
    // The selected notebook page, or null.
    virtual wxWindow* GetActiveTab() const = 0;
    virtual void ShowDiagnosticsStartPage() = 0;
    virtual void ShowObdiiSettingsTab() = 0;
    // OnRefresh then OnRedraw (reset) of every tab, after the data control panel and the Data
    // View tab.
    virtual void RefreshAllTabs(bool reset) = 0;
    // OnLogFileChanged of every tab.
    virtual void NotifyLogFileChanged() = 0;
    // The tab's HasReport and BuildPrintHtml when the window is a KestrixChildFrame, else
    // false and null. The caller owns the printout.
    virtual bool TabHasReport(wxWindow* window) const = 0;
    virtual wxPrintout* CreateTabPrintout(wxWindow* window) const = 0;
    virtual bool IsPlaybackActive() const = 0;
    // Rebuilds the window title from the configuration's and the log file's names and states.
    virtual void UpdateTitle() = 0;
    // Whether Cancel was pressed for the status in the status dialog.
    virtual bool IsStatusCancelled(const StatusInfo& status) const = 0;

    // Whether a tab's vehicle operation may be posted now: refused while data logging is
    // active or no vehicle is connected (the frame tells the user why and may offer to
    // connect; connectAfter says whether the operation then follows the connection). Without
    // the frame's prompts: connected and not logging.
    virtual bool CheckConnectionRequired(bool connectAfter);
    // The page set-up of printed reports; null for the toolkit's defaults.
    virtual const wxPageSetupDialogData* GetReportPageSetup() const { return nullptr; }
    // The vehicle printed reports are about; none by default.
    virtual ReportVehicle GetReportVehicle() const { return ReportVehicle(); }
    // After a tab added a bookmark to the current log: marks the log modified and repaints the
    // bookmark strip. Nothing by default.
    virtual void OnLogBookmarkAdded() {}
};

// The host of a tab: its MDI parent frame when that is the main frame, else null.
KestrixTabHost* TabHostOf(const KestrixChildFrame* tab);
// The main frame as the tab host, or null before it exists.
KestrixTabHost* GetTabHost();

#endif

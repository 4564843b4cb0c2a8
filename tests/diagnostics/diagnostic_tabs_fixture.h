// The diagnostic tab tests' stand-in main frame: an MDI parent frame that is the tabs' host,
// answers their connection check as the test sets it and counts the checks.
#ifndef ORV_TESTS_DIAGNOSTICS_DIAGNOSTIC_TABS_FIXTURE_H
#define ORV_TESTS_DIAGNOSTICS_DIAGNOSTIC_TABS_FIXTURE_H

#include <string>
#include <vector>

#include <wx/defs.h>
// (tabmdi.h needs the toolkit settings of defs.h first)
#include <wx/aui/tabmdi.h>

#include "app/tab_host.h"

class wxGrid;

namespace diagtest {

class TabsHostFrame : public wxAuiMDIParentFrame, public KestrixTabHost {
public:
    TabsHostFrame();
    // The tabs go first, while the notebook they ask for their page is whole.
    ~TabsHostFrame() override;

    bool connectionAnswer = true;
    std::vector<bool> connectionChecks;  // the connectAfter flag of each check

    bool CheckConnectionRequired(bool connectAfter) override;

    void ActivateTab(wxWindow* tab) override;
    void CloseTab(wxWindow*, bool) override {}
    void AddDynamicTab(KestrixChildFrame*) override {}
    void CloseDynamicTabs() override {}
    std::vector<KestrixChildFrame*> GetAllTabs() const override { return {}; }
    std::vector<KestrixChildFrame*> GetDynamicTabList() const override { return {}; }
    wxWindow* GetActiveTab() const override { return nullptr; }
    void ShowDiagnosticsStartPage() override {}
    void ShowObdiiSettingsTab() override {}
    void RefreshAllTabs(bool) override {}
    void NotifyLogFileChanged() override {}
    bool TabHasReport(wxWindow*) const override { return false; }
    wxHtmlPrintout* CreateTabPrintout(wxWindow*) const override { return nullptr; }
    bool IsPlaybackActive() const override { return false; }
    void UpdateTitle() override {}
    bool IsStatusCancelled(const StatusInfo&) const override { return false; }
};

// "r,g,b" of the colour.
std::string Rgb(const wxColour& colour);
// The status column of a monitor grid, "text/r,g,b" per row.
std::vector<std::string> StatusColumn(wxGrid* grid);

// Lays the window out, raises and draws it, and saves its own pixels (not the screen's, where
// a window closed a moment ago may still show) as a PNG in the test build folder.
bool SaveScreenshot(wxWindow* window, const std::string& fileName);

// The commands queued for the worker, taken out of the queue: their event types in order.
std::vector<wxEventType> TakeQueuedCommands(std::vector<wxEvent*>* commands = nullptr);

}  // namespace diagtest

#endif

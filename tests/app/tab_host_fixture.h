// A stand-in main frame for the window tests of the tabs: an MDI parent frame that is a tab
// host answering every question with nothing, no, or none. Tests derive from it to note or
// answer what their tab asks.
#ifndef ORV_TESTS_APP_TAB_HOST_FIXTURE_H
#define ORV_TESTS_APP_TAB_HOST_FIXTURE_H

#include <vector>

#include <wx/defs.h>
// (tabmdi.h needs the toolkit settings of defs.h first)
#include <wx/aui/tabmdi.h>

#include "app/tab_host.h"

class StandInTabHostFrame : public wxAuiMDIParentFrame, public KestrixTabHost {
public:
    explicit StandInTabHostFrame(const wxSize& size = wxSize(800, 600))
        : wxAuiMDIParentFrame(nullptr, wxID_ANY, "host", wxPoint(0, 0), size) {}

    void ActivateTab(wxWindow*) override {}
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

#endif

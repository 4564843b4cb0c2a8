// A stand-in main frame for window tests of tabs: an MDI parent frame that is the tabs' host and
// answers every host operation with nothing. Tests derive from it for what they need.
#ifndef ORV_TESTS_APP_STUB_TAB_HOST_FIXTURE_H
#define ORV_TESTS_APP_STUB_TAB_HOST_FIXTURE_H

#include <vector>

#include <wx/defs.h>
// (tabmdi.h needs the toolkit settings of defs.h first)
#include <wx/aui/tabmdi.h>

#include "app/tab_host.h"

class StubTabHostFrame : public wxAuiMDIParentFrame, public KestrixTabHost {
public:
    explicit StubTabHostFrame(const wxSize& size = wxSize(900, 700));
    // The tabs go first, while the notebook they ask for their page is whole.
    ~StubTabHostFrame() override;

    // Activates the child frame.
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

#endif

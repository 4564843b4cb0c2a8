// The window tests of the diagnostic screens: a stand-in main frame that hosts the tabs and
// answers their connection checks as a test tells it, the commands the tabs posted, and the
// worker's connection state set by hand.
#ifndef ORV_TESTS_DIAGNOSTICS_DIAGNOSTICS_GUI_FIXTURE_H
#define ORV_TESTS_DIAGNOSTICS_DIAGNOSTICS_GUI_FIXTURE_H

#include <memory>
#include <string>
#include <vector>

#include <wx/defs.h>
// (tabmdi.h needs the toolkit settings of defs.h first)
#include <wx/aui/tabmdi.h>

#include "app/tab_host.h"
#include "tests/diagnostics/core/trouble_code_fixture.h"

class wxListCtrl;

namespace diagtest {

class HostFrame : public wxAuiMDIParentFrame, public KestrixTabHost {
public:
    HostFrame();

    // What CheckConnectionRequired answers, and the flags it was asked with.
    bool allowOperation = true;
    std::vector<bool> connectAfterAsked;

    bool CheckConnectionRequired(bool connectAfter) override;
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

// The commands queued for the worker since the last call, as their class names with the
// payload: "scan:<names joined by |>", "info", "clear", "lookup:<code>:<names>", or the
// event's class name.
std::vector<std::string> TakeCommands();

// The rows of a code list as "DTC|Description|ECU".
std::vector<std::string> Rows(wxListCtrl* list);

// Sends the toolkit's log messages to stderr, where a test run shows them, in place of a
// message box that would wait for a click.
void LogToStderr();

// Saves the window's own pixels, once it is on top and drawn, as a PNG in this folder's build
// folder; its path, empty when it could not be written.
std::string Screenshot(wxWindow* window, const std::string& name);

// Sets the worker's connected flag.
void SetConnected(bool connected);

}  // namespace diagtest

#endif

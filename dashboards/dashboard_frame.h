// The tab of a classic dashboard: a toolbar over a dashboard view. As a dynamic tab of the main
// frame it feeds its items once per refresh, makes them drop their data when the log file
// changes, keeps its layout as its state in the configuration file and prints through the
// view's printout. The print tool runs the main frame's print command, which asks for the
// dashboard print options first. GUI thread only.
#ifndef ORV_DASHBOARDS_DASHBOARD_FRAME_H
#define ORV_DASHBOARDS_DASHBOARD_FRAME_H

#include <cstdint>

#include "app/child_frame.h"
#include "settings/config/configuration_frame.h"

class DashBoard;
class wxToolBar;

class DashboardFrame : public KestrixChildFrame, public ConfigurationTab {
public:
    enum : int {
        kTabId = 19500,
        kToolBarId = 19501,
        kLoadLayoutTool = 19502,
        kSaveLayoutTool = 19503,
        kAddGaugeTool = 19504,
        kAddGraphTool = 19505,
        kAddTableTool = 19506,
        kAddMapTool = 19507,
        kViewId = 19508,
        kPrintTool = 19509,
    };

    DashboardFrame() = default;
    DashboardFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                   const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxDEFAULT_FRAME_STYLE);
    bool Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_FRAME_STYLE);

    DashBoard* GetView() const { return view_; }
    wxToolBar* GetDashboardToolBar() const { return toolBar_; }

    // The main frame's notifications.
    void OnLogFileChanged() override;
    void OnRefresh() override;
    void OnRedraw(bool invalidate) override;
    void SaveTabState(XmlElementHandle element) override;
    void LoadTabState(XmlElementHandle element) override;
    bool HasReport() override { return true; }
    wxHtmlPrintout* BuildPrintHtml() override;

    // As a tab of the configuration file.
    wxString GetTitle() const override { return KestrixChildFrame::GetTitle(); }
    void SetTitle(const wxString& title) override { KestrixChildFrame::SetTitle(title); }
    uint32_t GetTabType() const override { return kClassicDashboardTabType; }
    void ReadLayout(XmlElementHandle element) override;
    void LoadLayoutFile(const wxString& path) override;

private:
    void CreateControls();
    void OnTool(wxCommandEvent& event);

    DashBoard* view_ = nullptr;
    wxToolBar* toolBar_ = nullptr;

    wxDECLARE_CLASS(DashboardFrame);
};

#endif

// The vector dashboard tab: a toolbar (open, save, print, export, the recent dashboards and the
// zoom) over a panel that paints the loaded dashboard. As a dynamic tab of the main frame it
// polls the dashboard's live values once per refresh, keeps the dashboard and its zoom as its
// state in the configuration file and prints a picture of it. GUI thread only.
#ifndef ORV_VECTOR_GAUGIX_FRAME_H
#define ORV_VECTOR_GAUGIX_FRAME_H

#include <cstdint>

#include <wx/panel.h>

#include "app/child_frame.h"
#include "settings/config/configuration_frame.h"

class GaugixFrame;
class ZandelObject;
class wxChoice;
class wxComboBox;
class wxImage;
class wxToolBar;

class GaugixRenderPanel : public wxPanel {
public:
    GaugixRenderPanel(GaugixFrame* tab, wxWindowID id);

    // The dashboard from the context's origin at the rectangle's size, or the "nothing loaded"
    // picture in the rectangle.
    void DrawDashboard(wxDC& dc, const wxRect& rect);

private:
    void OnPaint(wxPaintEvent& event);

    GaugixFrame* tab_;
};

class GaugixFrame : public KestrixChildFrame, public ConfigurationTab {
public:
    enum : int {
        kToolBarId = 20090,
        kOpenTool = 20091,
        kSaveTool = 20092,
        kPrintTool = 20000,
        kExportTool = 20001,
        kRecentCombo = 20093,
        kZoomLabel = 5105,
        kZoomChoice = 20081,
        kPanelId = 20094,
    };

    GaugixFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_FRAME_STYLE);
    ~GaugixFrame() override;

    ZandelObject* GetDashboard() const { return dashboard_; }
    void DeleteDashboard();
    // Loads the file in place of the current dashboard; a failure shows an error and leaves the
    // tab empty.
    void LoadDashboardFile(const wxString& path, bool addToRecent);
    // False, after an error box naming the path, when the file could not be written.
    bool SaveDashboardFile(const wxString& path);
    // The zoom choice's factor: 0 for "Auto".
    double GetZoomFactor() const;
    // Selects the entry for the factor and passes its factor to the dashboard.
    void SetZoom(double factor);
    // The image the export writes: the dashboard (or the empty picture) at that size, greyed
    // when asked. Null image for a size of nothing.
    wxImage RenderExportImage(int width, int height, bool greyscale);
    // Writes the image in the type's format through the safe writer; an error box names the
    // path on failure.
    bool ExportImageTo(const wxString& path, int width, int height, int type, bool greyscale);

    wxToolBar* GetGaugixToolBar() const { return toolBar_; }
    wxComboBox* GetRecentCombo() const { return recent_; }
    wxChoice* GetZoomChoice() const { return zoom_; }
    GaugixRenderPanel* GetRenderPanel() const { return panel_; }

    // The main frame's notifications.
    void OnRefresh() override;
    void OnRedraw(bool invalidate) override;
    void SaveTabState(XmlElementHandle element) override;
    void LoadTabState(XmlElementHandle element) override;
    bool HasReport() override { return true; }
    wxPrintout* BuildPrintHtml() override;

    // As a tab of the configuration file.
    wxString GetTitle() const override { return KestrixChildFrame::GetTitle(); }
    void SetTitle(const wxString& title) override { KestrixChildFrame::SetTitle(title); }
    uint32_t GetTabType() const override { return kVectorDashboardTabType; }
    void ReadLayout(XmlElementHandle /*element*/) override {}
    // A preset: loaded without joining the recent list.
    void LoadLayoutFile(const wxString& path) override { LoadDashboardFile(path, false); }

private:
    void CreateControls();
    void OnTool(wxCommandEvent& event);
    void OnZoomChoice(wxCommandEvent& event);
    void OnRecentSelected(wxCommandEvent& event);
    void OnRecentText(wxCommandEvent& event);
    void OnUpdateRecent(wxUpdateUIEvent& event);
    void OnCloseTab(wxCloseEvent& event);
    void OpenLayoutFile();
    void SaveLayoutFile();
    void ExportDashboardImage();
    void ApplyZoomToDashboard();
    void ShowError(const wxString& text);

    wxToolBar* toolBar_ = nullptr;
    wxComboBox* recent_ = nullptr;
    wxChoice* zoom_ = nullptr;
    GaugixRenderPanel* panel_ = nullptr;
    ZandelObject* dashboard_ = nullptr;
};

#endif

// The view of a classic dashboard: a box layout view whose boxes are all dashboard boxes. It
// adds items at a cascading position, feeds and redraws every item, marks the configuration
// modified when the layout changes (never as a settings dialog's preview), and reads and
// writes its layout as XML: a .vdl layout file, a dashboard tab's state inside a configuration
// file, or a version-1 configuration's fixed dashboards. GUI thread only.
#ifndef ORV_DASHBOARDS_DASH_BOARD_H
#define ORV_DASHBOARDS_DASH_BOARD_H

#include <cstdint>

#include <wx/string.h>

#include "base/xml/xml_handles.h"
#include "dashboards/box_layout_view.h"
#include "dashboards/dashboard_box_host.h"

class DashboardBox;
class DashboardItemInfo;

class DashBoard : public BoxLayoutView, public DashboardBoxHost {
public:
    DashBoard();
    DashBoard(wxWindow* parent, wxWindowID id = wxID_ANY,
              const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxHSCROLL | wxVSCROLL, const wxString& name = "DashBoard");

    // A box of the kind at the next cascading position (0, 5, ..., 50 percent, then 0 again),
    // a quarter of the view in each direction; marks modified.
    void AddItem(int32_t kind);
    // A box window of the kind at 0, 0, 200 × 200 (kind 0: a stand-in until ReadXml).
    DashboardBox* AddBox(int32_t kind);
    DashboardBox* GetBoxAt(int index) const;
    // SetItemInfo on box index, then marks modified.
    void SetItemInfo(int index, const DashboardItemInfo& info);
    void ResetAllData();
    void UpdateAllData();
    // force: every item's static layer is marked dirty first; then the boxes' refresh.
    void RedrawAll(bool force);
    // Removes every box and marks modified.
    void ClearLayout();

    void SetPreviewMode(bool preview) { preview_ = preview; }
    bool IsPreview() const override { return preview_; }
    // Unless a preview: the main frame's configuration file is marked modified.
    void MarkModified() override;
    // The questions and file dialogs of the view and its boxes; the toolkit's by default.
    DashboardBoxPrompts& GetBoxPrompts() override;
    void SetBoxPrompts(DashboardBoxPrompts* prompts) { prompts_ = prompts; }

    // Replaces the layout by the virtual_dashboard_layout inside parent (none: empty); box
    // elements that name no kind are skipped; marks modified.
    void ReadLayout(XmlElementHandle parent);
    // Appends a virtual_dashboard_layout holding every box, in order, to parent.
    void WriteLayout(XmlElementHandle parent) const;
    // A .vdl file (block stream or plain XML); anything else is reported and leaves the view.
    // True when it loaded.
    bool LoadLayoutFile(const wxString& path);
    // Writes the view to a .vdl file through the safe writer; a failure is reported. True when
    // it saved.
    bool SaveLayoutFile(const wxString& path);

    // The view's context-menu entries and the tab's toolbar.
    void RemoveAllBoxes() override;
    void LoadLayout() override;
    void SaveLayout() override;

private:
    bool preview_ = false;
    double nextX_ = 0, nextY_ = 0;
    DashboardBoxPrompts* prompts_ = nullptr;

    wxDECLARE_CLASS(DashBoard);
};

#endif

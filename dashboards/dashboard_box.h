// The box of a classic dashboard: a Box that owns one dashboard item and answers every box
// operation by asking it (drawing, caption, kind name, zooming, best size). It makes its item
// through the registry of item kinds, runs the kind's settings dialog on a working copy,
// removes itself after asking, and reads and writes its element of a layout. Its parent view
// is reached through DashboardBoxHost when the view implements it. GUI thread only.
#ifndef ORV_DASHBOARDS_DASHBOARD_BOX_H
#define ORV_DASHBOARDS_DASHBOARD_BOX_H

#include <cstdint>
#include <memory>

#include "base/xml/xml_handles.h"
#include "dashboards/box.h"

class DashboardBoxHost;
class DashboardBoxPrompts;
class DashboardItemInfo;

class DashboardBox : public Box {
public:
    DashboardBox();
    // Creates the window on the view, then the item of the kind.
    DashboardBox(int32_t kind, BoxLayoutView* parent, wxWindowID id = wxID_ANY,
                 const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = 0, const wxString& name = "box");
    bool Create(int32_t kind, BoxLayoutView* parent, wxWindowID id = wxID_ANY,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = 0, const wxString& name = "box");
    ~DashboardBox() override;

    // The item: the registered kind's, or a stand-in for a kind not registered. Never null.
    DashboardItemInfo* GetItemInfo() const { return item_.get(); }

    // Table-like kinds refresh their own window; the others repaint the box.
    void RefreshContent(bool force) override;
    // Asks for confirmation; on Yes marks the view modified and removes the box.
    void Remove() override;
    // Runs the kind's settings dialog on a working copy; on OK the item takes it.
    void ShowSettings() override;
    void ZoomIn() override;
    void ZoomOut() override;
    void DrawContent(wxDC& dc, const wxRect& rect, bool printing, bool transparentBackground,
                     bool blackText) override;
    wxString GetCaption() const override;
    wxString GetKindName() const override;
    // A zooming kind, on a view that is not a preview.
    bool CanZoom() const override;
    wxSize GetBestBoxSize() const override;

    // Copies an item of the same kind into the box's item and repaints the box.
    void SetItemInfo(const DashboardItemInfo& info);
    void SetItemDirty(bool dirty);
    void ResetData();
    void UpdateData();
    // Replaces the item by the one the box element describes and places the box at its
    // percent rectangle; false, with nothing changed, for an element that names no kind.
    bool ReadXml(XmlElementHandle boxElement);
    // Appends the box's element (kind, percent rectangle, the item's record) to parent.
    void WriteXml(XmlElementHandle parent) const;
    // The host view's questions and dialogs; the toolkit's on any other view.
    DashboardBoxPrompts& GetPrompts() const;

private:
    DashboardBoxHost* GetHost() const;
    std::unique_ptr<DashboardItemInfo> CreateItem(int32_t kind);
    void Zoom(bool in);

    std::unique_ptr<DashboardItemInfo> item_;

    wxDECLARE_CLASS(DashboardBox);
};

#endif

// The scrolled view a classic dashboard's boxes live on: its child windows are its boxes, in
// creation order. It places them from percent rectangles, re-places them when resized, tiles
// and snaps them, can lock them against the mouse, keeps the scrollable area reaching every box
// and offers the right-click menu that works on one box or on the whole view.
#ifndef ORV_DASHBOARDS_BOX_LAYOUT_VIEW_H
#define ORV_DASHBOARDS_BOX_LAYOUT_VIEW_H

#include <wx/bitmap.h>
#include <wx/scrolwin.h>

#include "dashboards/core/box_geometry.h"
#include "dashboards/core/dash_print_options.h"

class Box;
class KestrixTabHost;
class PictureReportPrintout;
class wxMenu;

class BoxLayoutView : public wxScrolledWindow {
public:
    BoxLayoutView();
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxHSCROLL | wxVSCROLL, const wxString& name = "BoxLayoutView");

    int GetBoxCount() const;
    Box* GetBox(int index) const;
    // Places the box at the percent rectangle, or at (0, 0, 25, 25) when a size is negative.
    void PlaceBox(Box* box, double x, double y, double width, double height);
    virtual void RemoveAllBoxes();
    virtual void LoadLayout() {}
    virtual void SaveLayout() {}
    void RefreshAllBoxes(bool force);

    void SetShowInnerCaptionButton(bool show);
    bool GetShowInnerCaptionButton() const { return showSettings_; }
    void SetShowOuterCaptionButton(bool show);
    bool GetShowOuterCaptionButton() const { return showClose_; }
    void SetContextMenuEnabled(bool enabled) { menuEnabled_ = enabled; }
    bool IsContextMenuEnabled() const { return menuEnabled_; }
    // Whether the boxes are re-placed from their percent rectangles when the view is resized.
    void SetAutoLayout(bool autoLayout) { boxAutoLayout_ = autoLayout; }
    bool GetBoxAutoLayout() const { return boxAutoLayout_; }
    bool IsLocked() const { return locked_; }
    int GetGridSize() const { return gridSize_; }

    void RelayoutBoxes();
    void UpdateScrollArea();
    void TileBoxes(bool horizontally);
    BoxRect PercentToPixelRect(const PercentRect& rect) const;
    // Pops the menu up at (x, y) in client coordinates, for the box or for the view (none).
    void ShowContextMenu(Box* box, int x, int y);
    Box* GetMenuTarget() const { return menuTarget_; }

    DashPrintOptions GetPrintOptions() const { return printOptions_; }
    void SetPrintOptions(const DashPrintOptions& options) { printOptions_ = options; }

    // Printing (box_layout_printout.cpp). A new printout the caller owns: the parent window's
    // title over one picture of the whole dashboard, or one page per box with its caption over
    // its picture, as the print options say, under the host's report header and footer and in
    // its margins, the pictures scaled to the host's printable page (GetReportPrintablePageSize).
    // The pictures stay in the memory file system while the printout lives.
    PictureReportPrintout* BuildHtmlPrintout(const KestrixTabHost* host);
    // The whole dashboard scaled to the printable page, laid out from the percent rectangles
    // on white; an invalid bitmap when the view or the page has a zero side.
    wxBitmap RenderViewToBitmap(const wxSize& printablePage);
    // The box's content drawn for printing at its best size, or at width × height when it has
    // none, on white, bordered when the options ask, scaled to width × height; an invalid
    // bitmap for a zero side or no such box.
    wxBitmap RenderBoxToBitmap(int index, int width, int height);

protected:
    // Shows the menu and returns once it has closed, after any chosen command has run.
    virtual void PopUpContextMenu(wxMenu& menu, const wxPoint& at);

private:
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnMenuCommand(wxCommandEvent& event);

    bool locked_ = false;
    int gridSize_ = 1;
    bool showSettings_ = true;
    bool showClose_ = true;
    bool menuEnabled_ = true;
    bool boxAutoLayout_ = true;
    Box* menuTarget_ = nullptr;
    DashPrintOptions printOptions_;

    wxDECLARE_CLASS(BoxLayoutView);
};

#endif

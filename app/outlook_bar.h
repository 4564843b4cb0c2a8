// A scrollable bar of command items in one column (or, with kOutlookBarHorizontal, one row),
// each a fixed cell with its label. Pointing at an item highlights it; pressing and releasing
// the left button on the same item issues the item's command id on the parent frame as a menu
// command. With kOutlookBarHelpText the parent frame's status bar shows the help text of the
// frame's menu item (or else toolbar tool) with that id. Geometry in outlook_bar_layout.h.
#ifndef ORV_APP_OUTLOOK_BAR_H
#define ORV_APP_OUTLOOK_BAR_H

#include <cstdint>
#include <vector>

#include <wx/arrstr.h>
#include <wx/scrolwin.h>

#include "app/core/outlook_bar_layout.h"

class wxFrame;

enum : long {
    kOutlookBarHorizontal = 1,
    kOutlookBarHelpText = 2,
};

// One item: its command id first, then what the drawing needs.
struct OutlookBarItem {
    int32_t commandId;
};

class wxOutlookBar : public wxScrolledWindow {
    wxDECLARE_CLASS(wxOutlookBar);

public:
    wxOutlookBar(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = 0);
    ~wxOutlookBar() override;

    void AddItem(const wxString& label, int32_t commandId);
    uint32_t GetItemCount() const { return itemCount_; }
    int32_t GetItemCommandId(uint32_t index) const { return items_[index]->commandId; }

    // Logical (scrolled) coordinates.
    wxRect GetItemRect(int index);
    int GetHalfMaxLabelWidth();
    void UpdateScrolling();
    int GetHoveredItem() const { return pointer_.Hovered(); }
    int GetPressedItem() const { return pointer_.Pressed(); }
    wxString GetItemHelpString(int index);

    void OnDraw(wxDC& dc) override;

private:
    OutlookBarMetrics Metrics();
    wxPoint LogicalPosition(const wxMouseEvent& event);
    wxFrame* ParentFrame() const;
    void UpdateHelpText();
    void Repaint();

    void OnSize(wxSizeEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnScrollWin(wxScrollWinEvent& event);
    void OnMouseCaptureLost(wxMouseCaptureLostEvent& event);

    uint32_t itemCount_ = 0;
    wxArrayString labels_;
    std::vector<OutlookBarItem*> items_;
    OutlookBarPointer pointer_;

    wxDECLARE_EVENT_TABLE();
};

#endif

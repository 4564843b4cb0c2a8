// The window switcher of the View menu: the notebook pages in one titled group, several
// columns of rows, the item after the selected page preselected. The dialog only chooses; the
// frame acts on the choice.
#ifndef ORV_MAINFRAME_PANE_SWITCHER_H
#define ORV_MAINFRAME_PANE_SWITCHER_H

#include <vector>

#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/string.h>

class wxAuiManager;
class wxListCtrl;

struct PaneSwitcherItem {
    wxString Title;
    wxBitmap Bitmap;
    wxWindow* Window = nullptr;
    int PageIndex = -1;  // -1: a pane, not a notebook page
};

class PaneSwitcherItems {
public:
    wxString GroupName = "pages";
    wxString GroupTitle;
    int RowsPerColumn = 12;
    std::vector<PaneSwitcherItem> Items;
    int Selection = -1;  // the preselected item
};

// Every page of every AUI notebook the manager's panes hold, in notebook order, each notebook
// once; the item after the selected page preselected, wrapping to the first.
PaneSwitcherItems CollectSwitcherPages(wxAuiManager& manager);

class PaneSwitcherDialog : public wxDialog {
public:
    PaneSwitcherDialog(wxWindow* parent, const PaneSwitcherItems& items, const wxString& title);
    // The chosen item, -1 for none.
    int GetSelection() const;

private:
    void CreateControls(const PaneSwitcherItems& items);

    wxListCtrl* list_ = nullptr;
};

#endif

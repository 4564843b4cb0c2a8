/*
 * Gathers notebook pages into one flat list and lets the user pick one of them in a dialog.
 * CollectSwitcherPages fills a PaneSwitcherItems, the dialog's constructor turns it into list rows
 * in the same order, and GetSelection gives back a row number. That number is an index into the
 * Items vector passed in, so the caller must keep the vector unchanged until it has used the
 * answer.
 */
#include "mainframe/pane_switcher.h"

#include <algorithm>
#include <set>

#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

PaneSwitcherItems CollectSwitcherPages(wxAuiManager& manager) {
    PaneSwitcherItems items;
    items.GroupTitle = _("Tab Windows");
    std::set<wxAuiNotebook*> visited;
    int selected = -1;
    wxAuiPaneInfoArray& panes = manager.GetAllPanes();
    for (size_t i = 0; i < panes.GetCount(); ++i) {
        wxAuiNotebook* notebook = wxDynamicCast(panes.Item(i).window, wxAuiNotebook);
        if (notebook == nullptr || !visited.insert(notebook).second) continue;
        for (size_t page = 0; page < notebook->GetPageCount(); ++page) {
            // GetSelection counts within one notebook, while selected counts over the whole list,
            // so the size before the push is this page's index. With several notebooks the last
            // one that has a selection wins.
            if (static_cast<int>(page) == notebook->GetSelection())
                selected = static_cast<int>(items.Items.size());
            PaneSwitcherItem item;
            item.Title = notebook->GetPageText(page);
            item.Bitmap = notebook->GetPageBitmap(page);
            item.Window = notebook->GetPage(page);
            item.PageIndex = static_cast<int>(page);
            items.Items.push_back(item);
        }
    }
    // The modulo wraps and must not see an empty list. With 5 items, selected 4 gives 0; with
    // nothing selected, -1 also gives 0.
    if (!items.Items.empty())
        items.Selection = (selected + 1) % static_cast<int>(items.Items.size());
    return items;
}

PaneSwitcherDialog::PaneSwitcherDialog(wxWindow* parent, const PaneSwitcherItems& items,
                                       const wxString& title) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
                     wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "dialog");
    CreateControls(items);
    Centre();
}

void PaneSwitcherDialog::CreateControls(const PaneSwitcherItems& items) {
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    wxStaticText* heading = new wxStaticText(this, wxID_ANY, items.GroupTitle);
    heading->SetFont(heading->GetFont().Bold());
    sizer->Add(heading, 0, wxALL, 8);

    // List mode fills a column top to bottom, then the next: the list's height holds the rows.
    list_ = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                           wxLC_LIST | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    wxImageList* images = new wxImageList(16, 16, true);
    for (size_t i = 0; i < items.Items.size(); ++i) {
        const PaneSwitcherItem& item = items.Items[i];
        int image = -1;
        // Image indices can lag behind item indices, because an item without a valid bitmap adds
        // none and keeps -1.
        if (item.Bitmap.IsOk()) image = images->Add(item.Bitmap);
        list_->InsertItem(static_cast<long>(i), item.Title, image);
    }
    // Hands the image list over to the control, which deletes it.
    list_->AssignImageList(images, wxIMAGE_LIST_SMALL);
    // 30 items with 12 rows per column ask for a height of 12 rows, 3 items for 3, and an empty
    // list still for 1.
    const int rowHeight = std::max(list_->GetCharHeight() + 6, 20);
    const int rows =
        std::max(1, std::min<int>(items.RowsPerColumn, static_cast<int>(items.Items.size())));
    list_->SetMinSize(wxSize(360, rows * rowHeight + 8));
    if (items.Selection >= 0 && items.Selection < static_cast<int>(items.Items.size())) {
        list_->SetItemState(items.Selection, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent&) { EndModal(wxID_OK); });
    sizer->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(sizer);
    list_->SetFocus();
}

// Cancel does not clear the selected row, so the caller has to check the dialog's result before
// using this index.
int PaneSwitcherDialog::GetSelection() const {
    return static_cast<int>(list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

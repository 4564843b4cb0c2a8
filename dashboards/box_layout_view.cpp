/*
 * Keeps child boxes laid out in a scrolling window. A percent rectangle is turned into pixels
 * against the client size and handed to the box through SetPixelRect; the boxes' pixel rectangles
 * are then gathered to size the scroll area, so UpdateScrollArea has to run after boxes have
 * moved. A resize takes this path again from the stored percentages. The context menu is the other
 * path: ShowContextMenu builds the items from the view's state and holds the box in menuTarget_
 * while the menu is open, and OnMenuCommand acts on that box or on the whole view.
 */
#include "dashboards/box_layout_view.h"

#include <vector>

#include <wx/dc.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "dashboards/box.h"
#include "dashboards/core/box_layout.h"

wxIMPLEMENT_CLASS(BoxLayoutView, wxScrolledWindow);

namespace {

// Calls itself for submenus, so the items may nest to any depth.
void AppendBoxMenuItems(wxMenu& menu, const std::vector<BoxMenuItem>& items) {
    for (const BoxMenuItem& item : items) {
        wxMenuItem* added = nullptr;
        switch (item.ItemKind) {
            // A separator leaves nothing to check or enable, so the loop moves on while added is
            // still null.
            case BoxMenuItem::Separator: menu.AppendSeparator(); continue;
            case BoxMenuItem::Submenu: {
                auto* sub = new wxMenu;
                AppendBoxMenuItems(*sub, item.Children);
                // Once appended, the submenu belongs to its parent menu and is deleted with it.
                added = menu.Append(item.Id, item.Label, sub, item.Help);
                break;
            }
            case BoxMenuItem::Check:
                added = menu.AppendCheckItem(item.Id, item.Label, item.Help);
                break;
            case BoxMenuItem::Normal: added = menu.Append(item.Id, item.Label, item.Help); break;
        }
        // wxWidgets allows Check on checkable items only, hence the test of the kind.
        if (item.ItemKind == BoxMenuItem::Check) added->Check(item.Checked);
        added->Enable(item.Enabled);
    }
}

}  // namespace

BoxLayoutView::BoxLayoutView() = default;

bool BoxLayoutView::Create(wxWindow* parent, wxWindowID id, const wxPoint& position,
                           const wxSize& size, long style, const wxString& name) {
    // With this style the background is cleared through erase events, which OnEraseBackground
    // answers.
    SetBackgroundStyle(wxBG_STYLE_ERASE);
    if (!wxScrolledWindow::Create(parent, id, position, size, style, name)) return false;
    Bind(wxEVT_ERASE_BACKGROUND, &BoxLayoutView::OnEraseBackground, this);
    Bind(wxEVT_SIZE, &BoxLayoutView::OnSize, this);
    for (const wxEventTypeTag<wxScrollWinEvent>& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
          wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
          wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &BoxLayoutView::OnScroll, this);
    Bind(wxEVT_RIGHT_DOWN, &BoxLayoutView::OnRightDown, this);
    // The whole range of ids is bound at once, so a new menu command reaches OnMenuCommand only if
    // its id lies between these two.
    Bind(wxEVT_MENU, &BoxLayoutView::OnMenuCommand, this, kBoxMenuSettings, kBoxMenuSaveLayout);
    return true;
}

int BoxLayoutView::GetBoxCount() const { return static_cast<int>(GetChildren().GetCount()); }

Box* BoxLayoutView::GetBox(int index) const {
    if (index < 0 || index >= GetBoxCount()) return nullptr;
    // The cast is unchecked: a child window that is not a Box must not be added to the view.
    return static_cast<Box*>(GetChildren()[index]);
}

void BoxLayoutView::PlaceBox(Box* box, double x, double y, double width, double height) {
    // The box is asked to recompute its percentages, so what it keeps matches the snapped pixels
    // rather than the numbers passed in.
    box->SetPixelRect(PercentToPixelRect(PlacementPercentRect(x, y, width, height)), true, true);
    UpdateScrollArea();
    box->Raise();
    box->Refresh(true);
    box->Update();
}

void BoxLayoutView::RemoveAllBoxes() {
    // Destroying a child takes it out of the view's child list, so the loop runs over a copy.
    std::vector<wxWindow*> boxes(GetChildren().begin(), GetChildren().end());
    for (wxWindow* box : boxes) box->Destroy();
    UpdateScrollArea();
}

void BoxLayoutView::RefreshAllBoxes(bool force) {
    // A hidden view skips the work unless forced.
    if (!IsShown() && !force) return;
    for (int i = 0; i < GetBoxCount(); ++i) GetBox(i)->RefreshContent(force);
}

void BoxLayoutView::SetShowInnerCaptionButton(bool show) {
    // The inner button is Settings and the outer one Close. On a hidden view the flag is stored
    // but no box is refreshed.
    showSettings_ = show;
    RefreshAllBoxes(false);
}

void BoxLayoutView::SetShowOuterCaptionButton(bool show) {
    showClose_ = show;
    RefreshAllBoxes(false);
}

// Without auto layout the boxes keep their pixel rectangles when the view changes size.
void BoxLayoutView::RelayoutBoxes() {
    if (!boxAutoLayout_) return;
    // Scrolling is switched off before the boxes are placed, so that an old scroll range does not
    // affect the layout; UpdateScrollArea sets range and rates again from the new rectangles.
    SetVirtualSize(GetSize());
    SetScrollRate(0, 0);
    for (int i = 0; i < GetBoxCount(); ++i) {
        Box* box = GetBox(i);
        // The percentages are not recomputed, so truncation does not add up over many resizes. For
        // example, 25 percent of 202 pixels gives 50; recomputed that would be about 24.75
        // percent, and at 400 pixels the box would get 99 instead of 100.
        box->SetPixelRect(PercentToPixelRect(box->GetPercentRect()), false, false);
    }
    UpdateScrollArea();
    RefreshAllBoxes(false);
}

void BoxLayoutView::UpdateScrollArea() {
    const wxSize client = GetClientSize();
    std::vector<BoxRect> rects;
    for (int i = 0; i < GetBoxCount(); ++i) rects.push_back(GetBox(i)->GetPixelRect());
    const BoxScrollArea area = ComputeBoxScrollArea(rects, client.x, client.y);
    SetVirtualSize(area.VirtualWidth, area.VirtualHeight);
    SetScrollRate(area.RateX, area.RateY);
}

void BoxLayoutView::TileBoxes(bool horizontally) {
    const wxSize client = GetClientSize();
    const std::vector<BoxRect> rects =
        TileBoxRects(GetBoxCount(), client.x, client.y, horizontally);
    // Rectangles go to the boxes by child index, so there must not be more of them than boxes:
    // GetBox answers null past the end.
    for (size_t i = 0; i < rects.size(); ++i)
        GetBox(static_cast<int>(i))->SetPixelRect(rects[i], true, true);
}

BoxRect BoxLayoutView::PercentToPixelRect(const PercentRect& rect) const {
    const wxSize client = GetClientSize();
    return PercentToPixel(rect, client.x, client.y);
}

void BoxLayoutView::ShowContextMenu(Box* box, int x, int y) {
    if (!menuEnabled_) return;
    BoxMenuContext context;
    context.HaveBox = box != nullptr;
    if (box != nullptr) {
        context.KindName = box->GetKindName();
        context.CanZoom = box->CanZoom();
    }
    context.Locked = locked_;
    context.GridSize = gridSize_;
    context.BoxCount = GetBoxCount();
    wxMenu menu;
    AppendBoxMenuItems(menu, BuildBoxMenuItems(context));
    // The target is set just for the time the menu is open. This relies on PopUpContextMenu
    // returning after the chosen command has run; clearing it earlier would leave the command
    // without its box.
    menuTarget_ = box;
    PopUpContextMenu(menu, wxPoint(x, y));
    menuTarget_ = nullptr;
}

void BoxLayoutView::PopUpContextMenu(wxMenu& menu, const wxPoint& at) { PopupMenu(&menu, at); }

void BoxLayoutView::OnEraseBackground(wxEraseEvent& event) {
    wxDC* dc = event.GetDC();
    if (dc == nullptr) return;
    const wxPen pen = dc->GetPen();
    const wxBrush brush = dc->GetBrush();
    dc->SetPen(*wxTRANSPARENT_PEN);
    dc->SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_APPWORKSPACE)));
    dc->DrawRectangle(wxPoint(0, 0), GetClientSize());
    // The DC belongs to the event, so its pen and brush are put back as they were found.
    dc->SetPen(pen);
    dc->SetBrush(brush);
}

void BoxLayoutView::OnSize(wxSizeEvent& event) {
    // A view 100 pixels wide or less is not laid out again; at 101 the boxes follow the size.
    if (GetSize().x > 100) RelayoutBoxes();
    event.Skip();
}

void BoxLayoutView::OnScroll(wxScrollWinEvent& event) {
    RefreshAllBoxes(false);
    // Skipping lets the scrolled window do the actual scrolling.
    event.Skip();
}

void BoxLayoutView::OnRightDown(wxMouseEvent& event) {
    // Client coordinates, so that the menu opens under the pointer on a scrolled view too.
    ShowContextMenu(nullptr, event.GetX(), event.GetY());
}

void BoxLayoutView::OnMenuCommand(wxCommandEvent& event) {
    Box* target = menuTarget_;
    const int id = event.GetId();
    switch (id) {
        case kBoxMenuSettings:
            if (target != nullptr) target->ShowSettings();
            break;
        case kBoxMenuRemove:
            // The box is about to go away, so the view drops its pointer first and uses the local
            // copy for the call.
            menuTarget_ = nullptr;
            if (target != nullptr) target->Remove();
            break;
        case kBoxMenuZoomIn:
            if (target != nullptr) target->ZoomIn();
            break;
        case kBoxMenuZoomOut:
            if (target != nullptr) target->ZoomOut();
            break;
        case kBoxMenuSquare:
            if (target != nullptr)
                target->SetPixelRect(SquareBoxRect(target->GetPixelRect()), true, true);
            break;
        case kBoxMenuLock: locked_ = !locked_; break;
        case kBoxMenuRemoveAll: RemoveAllBoxes(); break;
        case kBoxMenuTileHorizontally: TileBoxes(true); break;
        case kBoxMenuTileVertically: TileBoxes(false); break;
        case kBoxMenuSnapAll:
            for (int i = 0; i < GetBoxCount(); ++i) {
                Box* box = GetBox(i);
                // Passing a box its own rectangle is enough, because SetPixelRect snaps whatever
                // it is given to the grid.
                box->SetPixelRect(box->GetPixelRect(), true, true);
            }
            break;
        case kBoxMenuLoadLayout: LoadLayout(); break;
        case kBoxMenuSaveLayout: SaveLayout(); break;
        default:
            // Any other id may stand for a grid size. Choosing one moves no box here; it counts
            // from the next placement on. Ids that give no positive size are passed on.
            if (GridSizeOfBoxMenuId(id) > 0)
                gridSize_ = GridSizeOfBoxMenuId(id);
            else
                event.Skip();
            break;
    }
}

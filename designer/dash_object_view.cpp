/*
 * Shows a dashboard's objects as a tree and runs the popup menu's commands on the selected one.
 * The commands that add, move, paste or remove change the model and then adjust single items;
 * BuildTree makes the whole tree anew. Selecting an item sends control to OnSelChanged, which
 * refills the properties page and updates the canvas. Items hold plain pointers into the model, so
 * no item may outlive its object's use in the tree. The clipboard is a separate copy outside both
 * the model and the tree.
 */
#include "designer/dash_object_view.h"

#include <vector>

#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include "designer/core/object_tree_rules.h"
#include "designer/dash_edit_frame.h"
#include "designer/dash_object_properties.h"
#include "designer/designer_prompts.h"
#include "designer/zandelboard_view.h"
#include "vector/core/vector_dashboard.h"

wxIMPLEMENT_CLASS(DashObjectView, wxFrame);

DashObjectView::DashObjectView(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position, const wxSize& size, long style) {
    Create(parent, id, title, position, size, style);
}

// Defined here because clipboard_ can only be destroyed where ZandelObject is a complete type, and
// the header merely declares it.
DashObjectView::~DashObjectView() = default;

bool DashObjectView::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                            const wxPoint& position, const wxSize& size, long style) {
    if (!wxFrame::Create(parent, id, title, position, size, style, "frame")) return false;
    CreateControls();
    // The tree's size, not the one asked for, is the window's client size and its minimum.
    GetSizer()->Fit(this);
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    HideOnClose(this);
    // Items are made with bare type names, so labels and colours need their own pass once the tree
    // is built.
    BuildTree();
    UpdateItemLabels();
    return true;
}

void DashObjectView::CreateControls() {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    tree_ = new wxTreeCtrl(this, kTreeId, wxDefaultPosition, wxSize(200, 250),
                           wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE, wxDefaultValidator,
                           "treeCtrl");
    sizer->Add(tree_, 1, wxEXPAND);

    Bind(wxEVT_TREE_SEL_CHANGED, &DashObjectView::OnSelChanged, this, kTreeId);
    Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &DashObjectView::OnItemRightClick, this, kTreeId);
    using Handler = void (DashObjectView::*)(wxCommandEvent&);
    const struct {
        int id;
        Handler handler;
    } commands[] = {
        {kDashMenuNormalize, &DashObjectView::OnNormalizeChildren},
        {kDashMenuMoveUp, &DashObjectView::OnMoveObjectUp},
        {kDashMenuMoveDown, &DashObjectView::OnMoveObjectDown},
        {kDashMenuCopy, &DashObjectView::OnCopyObject},
        {kDashMenuCut, &DashObjectView::OnCutObject},
        {kDashMenuPasteBefore, &DashObjectView::OnPasteBefore},
        {kDashMenuPasteAfter, &DashObjectView::OnPasteAfter},
        {kDashMenuPasteAsChild, &DashObjectView::OnPasteAsChild},
        {kDashMenuDelete, &DashObjectView::OnDeleteObject},
    };
    for (const auto& command : commands) Bind(wxEVT_MENU, command.handler, this, command.id);
    // One handler serves the whole id range, ends included, and tells the kinds apart by the
    // event's id; a new kind's id must lie between these two.
    Bind(wxEVT_MENU, &DashObjectView::OnAddObject, this, kDashMenuAddLayer, kDashMenuAddStateItem);
}

DashEditFrame* DashObjectView::GetEditFrame() const {
    return dynamic_cast<DashEditFrame*>(GetParent());
}

ZandelObject* DashObjectView::ObjectOf(const wxTreeItemId& item) const {
    if (!item.IsOk()) return nullptr;
    auto* data = dynamic_cast<DashObjectTreeItemData*>(tree_->GetItemData(item));
    return data != nullptr ? data->GetObject() : nullptr;
}

ZandelObject* DashObjectView::GetSelectedObject() const {
    return tree_ != nullptr ? ObjectOf(tree_->GetSelection()) : nullptr;
}

wxTreeItemId DashObjectView::FindItem(const ZandelObject* object) const {
    // Depth first from the root item, as the items were made.
    std::vector<wxTreeItemId> pending;
    if (tree_->GetRootItem().IsOk()) pending.push_back(tree_->GetRootItem());
    while (!pending.empty()) {
        const wxTreeItemId item = pending.back();
        pending.pop_back();
        if (ObjectOf(item) == object) return item;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree_->GetFirstChild(item, cookie); child.IsOk();
             child = tree_->GetNextChild(item, cookie)) {
            pending.push_back(child);
        }
    }
    return wxTreeItemId();
}

void DashObjectView::BuildTree() {
    // This frees the item data but not the objects they point to, which belong to the model.
    tree_->DeleteAllItems();
    DashEditFrame* frame = GetEditFrame();
    ZandelObject* root = frame != nullptr ? frame->GetDashboard() : nullptr;
    if (root == nullptr) return;
    const wxTreeItemId rootItem =
        tree_->AddRoot(root->GetTypeName(), -1, -1, new DashObjectTreeItemData(root));
    AddChildItems(rootItem, root);
    tree_->Expand(rootItem);
    // The tree selects a new root item by itself, without telling: the page is filled here.
    tree_->SelectItem(rootItem);
    wxTreeEvent selected;
    OnSelChanged(selected);
}

// Children are appended in sibling order, so an item's position under its parent equals its
// object's position in the model. InsertObjectItem relies on that when it uses a model index as a
// tree position.
void DashObjectView::AddChildItems(const wxTreeItemId& item, ZandelObject* object) {
    for (ZandelObject* child = object->GetFirstChild(); child != nullptr;
         child = child->GetNextSibling()) {
        const wxTreeItemId childItem = tree_->AppendItem(item, child->GetTypeName(), -1, -1,
                                                         new DashObjectTreeItemData(child));
        AddChildItems(childItem, child);
    }
}

// The object's item at its place in the model among the parent item's children, with the
// items of its descendants.
wxTreeItemId DashObjectView::InsertObjectItem(const wxTreeItemId& parent, ZandelObject* object) {
    // The object must already be linked into the model, since its index is read from there.
    // InsertItem counts from zero: an object with two siblings before it goes in at 2, ahead of
    // the item that held that place.
    const wxTreeItemId item =
        tree_->InsertItem(parent, DashChildIndex(*object), object->GetTypeName(), -1, -1,
                          new DashObjectTreeItemData(object));
    AddChildItems(item, object);
    return item;
}

void DashObjectView::UpdateItemLabels(const wxTreeItemId& item) {
    const wxTreeItemId start = item.IsOk() ? item : tree_->GetRootItem();
    if (start.IsOk()) LabelItems(start);
    UpdateCanvasSelection();
}

void DashObjectView::LabelItems(const wxTreeItemId& item) {
    const ZandelObject* object = ObjectOf(item);
    if (object == nullptr) return;
    tree_->SetItemText(item, DashObjectItemLabel(*object));
    if (item != tree_->GetRootItem()) {
        const DashItemColour colour = DashObjectItemColour(*object);
        const RgbaColor rgb = DashItemColourRgb(colour);
        // The default colour is set explicitly, because an item coloured by an earlier pass would
        // otherwise keep that colour.
        tree_->SetItemTextColour(item, colour == DashItemColour::kDefault
                                           ? tree_->GetForegroundColour()
                                           : wxColour(rgb.red, rgb.green, rgb.blue));
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree_->GetFirstChild(item, cookie); child.IsOk();
         child = tree_->GetNextChild(item, cookie)) {
        LabelItems(child);
    }
}

void DashObjectView::UpdateCanvasSelection() {
    DashEditFrame* frame = GetEditFrame();
    if (frame != nullptr && frame->GetCanvas() != nullptr) frame->GetCanvas()->UpdateSelection();
}

void DashObjectView::OnSelChanged(wxTreeEvent&) {
    DashEditFrame* frame = GetEditFrame();
    if (frame == nullptr || frame->GetPropertiesFrame() == nullptr) return;
    frame->GetPropertiesFrame()->FillPage(GetSelectedObject());
    UpdateCanvasSelection();
}

wxTreeItemId DashObjectView::AddObject(const wxTreeItemId& parent, ZandelObject* object) {
    // The parent item must stand for an object; OnAddObject checks that before calling. The object
    // joins the model before an item shows it, because selecting the new item fills the page and
    // updates the canvas at once.
    ObjectOf(parent)->AddChild(object);
    const wxTreeItemId item = tree_->AppendItem(parent, object->GetTypeName(), -1, -1,
                                                new DashObjectTreeItemData(object));
    AddChildItems(item, object);
    SelectNewItem(item, true);
    MarkModified();
    return item;
}

void DashObjectView::SelectNewItem(const wxTreeItemId& item, bool relabel) {
    // New items carry only type names, so a relabel goes over the tree first. SelectItem then
    // sends the selection event, and OnSelChanged does the rest without a direct call.
    if (relabel) UpdateItemLabels();
    tree_->EnsureVisible(item);
    tree_->SelectItem(item);
}

void DashObjectView::MarkModified() {
    DashEditFrame* frame = GetEditFrame();
    if (frame == nullptr) return;
    frame->SetModified(true);
    frame->RefreshCanvas();
}

std::unique_ptr<wxMenu> DashObjectView::BuildPopupMenu() const {
    const ZandelObject* selected = GetSelectedObject();
    if (selected == nullptr) return nullptr;
    auto* add = new wxMenu;
    for (const DashMenuEntry& entry : DashAddObjectEntries(selected->GetTypeId())) {
        if (entry.id == 0) {
            add->AppendSeparator();
            continue;
        }
        // An entry without help passes an empty string instead of looking it up, since in a
        // gettext catalogue the empty message id stands for the header.
        add->Append(entry.id, wxGetTranslation(entry.label),
                    entry.help[0] != '\0' ? wxGetTranslation(entry.help) : wxString());
        add->Enable(entry.id, DashPopupItemEnabled(entry.id, *selected, clipboard_.get()));
    }
    auto menu = std::make_unique<wxMenu>();
    for (const DashMenuEntry& entry : DashPopupEntries()) {
        if (entry.id == 0) {
            menu->AppendSeparator();
        } else if (entry.id == kDashMenuAddObject) {
            // The menu takes ownership of the submenu here. This entry is not tested itself: the
            // kinds inside it were enabled one by one above.
            menu->Append(entry.id, wxGetTranslation(entry.label), add,
                         wxGetTranslation(entry.help));
        } else {
            menu->Append(entry.id, wxGetTranslation(entry.label), wxGetTranslation(entry.help));
            menu->Enable(entry.id, DashPopupItemEnabled(entry.id, *selected, clipboard_.get()));
        }
    }
    return menu;
}

void DashObjectView::OnItemRightClick(wxTreeEvent& event) {
    // The commands act on the selection, so the clicked item has to be selected before the menu is
    // built for it.
    if (event.GetItem().IsOk()) tree_->SelectItem(event.GetItem());
    std::unique_ptr<wxMenu> menu = BuildPopupMenu();
    if (menu) PopupMenu(menu.get());
}

// The moved object's item is made again at its new place; its items keep the plain kind names
// until the next relabel.
void DashObjectView::MoveSelected(bool up) {
    const wxTreeItemId item = tree_->GetSelection();
    ZandelObject* object = ObjectOf(item);
    // When the model refuses the move, the tree is not touched.
    if (object == nullptr || !(up ? MoveDashObjectUp(*object) : MoveDashObjectDown(*object)))
        return;
    // Read before the deletion, after which the item can no longer be asked for its parent.
    const wxTreeItemId parent = tree_->GetItemParent(item);
    tree_->Delete(item);
    SelectNewItem(InsertObjectItem(parent, object), false);
    MarkModified();
}

void DashObjectView::OnMoveObjectUp(wxCommandEvent&) { MoveSelected(true); }

void DashObjectView::OnMoveObjectDown(wxCommandEvent&) { MoveSelected(false); }

void DashObjectView::OnCopyObject(wxCommandEvent&) {
    const ZandelObject* object = GetSelectedObject();
    // The clipboard holds a clone rather than the object itself, so it outlives a deletion of the
    // original; reset frees the previous copy.
    if (object != nullptr) clipboard_.reset(object->Clone());
}

// The item goes first, then the object, so that no item or page is left pointing at it; the
// properties window and the canvas then learn that nothing is selected (the tree selects
// another item when it next idles).
void DashObjectView::RemoveSelected(bool keepCopy) {
    const wxTreeItemId item = tree_->GetSelection();
    ZandelObject* object = ObjectOf(item);
    // An object without a parent, the root, cannot be removed. The check comes before the clone,
    // so a refused cut keeps the earlier clipboard.
    if (object == nullptr || object->GetParent() == nullptr) return;
    if (keepCopy) clipboard_.reset(object->Clone());
    tree_->Delete(item);
    DeleteDashObject(object);
    wxTreeEvent none;
    OnSelChanged(none);
    MarkModified();
}

void DashObjectView::OnCutObject(wxCommandEvent&) { RemoveSelected(true); }

void DashObjectView::OnDeleteObject(wxCommandEvent&) {
    if (GetSelectedObject() == nullptr) return;
    if (!GetDesignerPrompts().Confirm(nullptr, DashDeleteQuestion(), DashConfirmCaption())) return;
    RemoveSelected(false);
}

void DashObjectView::PasteClipboard(ZandelObject* (*paste)(ZandelObject&, const ZandelObject&),
                                    bool asChild) {
    const wxTreeItemId item = tree_->GetSelection();
    ZandelObject* selected = ObjectOf(item);
    if (selected == nullptr || !clipboard_) return;
    // The clipboard is passed as const and stays in place, so it can be pasted again. On null the
    // tree is left as it is.
    ZandelObject* copy = paste(*selected, *clipboard_);
    if (copy == nullptr) return;
    // Pasted as a child, the copy's item goes under the selected item; pasted before or after, it
    // goes under the selection's parent, beside it. The exact position comes from the model.
    SelectNewItem(InsertObjectItem(asChild ? item : tree_->GetItemParent(item), copy), true);
    MarkModified();
}

void DashObjectView::OnPasteBefore(wxCommandEvent&) { PasteClipboard(&PasteCopyBefore, false); }

void DashObjectView::OnPasteAfter(wxCommandEvent&) { PasteClipboard(&PasteCopyAfter, false); }

void DashObjectView::OnPasteAsChild(wxCommandEvent&) { PasteClipboard(&PasteCopyAsChild, true); }

void DashObjectView::OnNormalizeChildren(wxCommandEvent&) {
    ZandelObject* selected = GetSelectedObject();
    if (selected == nullptr) return;
    if (!GetDesignerPrompts().Confirm(this, DashNormalizeQuestion(), DashConfirmCaption())) return;
    NormalizeDashObject(*selected);
    wxTreeEvent none;
    // The page still holds the values read before normalizing, and an edit reads the page back
    // into the object, so it is filled again from the object's present state. No item is rebuilt.
    OnSelChanged(none);
    MarkModified();
}

void DashObjectView::OnAddObject(wxCommandEvent& event) {
    const wxTreeItemId item = tree_->GetSelection();
    if (ObjectOf(item) == nullptr) return;
    // An id that makes no object gives null, and nothing changes.
    ZandelObject* object = NewDashObjectForMenuItem(event.GetId());
    if (object != nullptr) AddObject(item, object);
}

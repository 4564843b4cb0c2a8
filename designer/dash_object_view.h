// The designer's "Dashboard Object View": the edited dashboard as a tree, one item per object in
// drawing order, whose selection is the designer's current object. Its popup menu adds,
// reorders, copies, cuts, pastes, deletes and normalizes objects; each command changes the
// object model first and then mirrors the change in the tree.
#ifndef ORV_DESIGNER_DASH_OBJECT_VIEW_H
#define ORV_DESIGNER_DASH_OBJECT_VIEW_H

#include <memory>

#include <wx/frame.h>
#include <wx/treebase.h>

#include "designer/designer_tool_windows.h"

class DashEditFrame;
class wxMenu;
class wxTreeCtrl;
class wxTreeEvent;
class ZandelObject;

// The item data of every tree item: the object it stands for, which the model owns.
class DashObjectTreeItemData : public wxTreeItemData {
public:
    explicit DashObjectTreeItemData(ZandelObject* object) : object_(object) {}
    ZandelObject* GetObject() const { return object_; }

private:
    ZandelObject* object_;
};

class DashObjectView : public wxFrame {
public:
    enum : int { kTreeId = 10001 };

    DashObjectView(wxWindow* parent, wxWindowID id, const wxString& title,
                   const wxPoint& position = wxDefaultPosition,
                   const wxSize& size = wxSize(400, 300),
                   long style = kDesignerToolWindowStyle | wxRESIZE_BORDER);
    ~DashObjectView() override;
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                const wxSize& size, long style);

    // Rebuilds every item from the designer's document and selects the root item.
    void BuildTree();
    // Relabels and recolours the item and its descendants (the whole tree without one), then
    // updates the canvas.
    void UpdateItemLabels(const wxTreeItemId& item = wxTreeItemId());
    // The object of the selected item, or null.
    ZandelObject* GetSelectedObject() const;
    // Fills the properties window for the selected object (empties it when none is selected)
    // and updates the canvas. The event's content is not used.
    void OnSelChanged(wxTreeEvent& event);
    // Appends the object (with its children) as the last child of the item's object and of the
    // item, selects its new item, relabels the tree and marks the document modified.
    wxTreeItemId AddObject(const wxTreeItemId& parent, ZandelObject* object);
    // The document is modified, and the canvas repainted.
    void MarkModified();

    wxTreeCtrl* GetTree() const { return tree_; }
    // The object last copied or cut (owned here), or null.
    const ZandelObject* GetClipboard() const { return clipboard_.get(); }
    // The popup menu for the selected object, as the right click shows it.
    std::unique_ptr<wxMenu> BuildPopupMenu() const;
    // The item that stands for the object, or an invalid one.
    wxTreeItemId FindItem(const ZandelObject* object) const;

private:
    void CreateControls();
    DashEditFrame* GetEditFrame() const;
    ZandelObject* ObjectOf(const wxTreeItemId& item) const;
    void AddChildItems(const wxTreeItemId& item, ZandelObject* object);
    wxTreeItemId InsertObjectItem(const wxTreeItemId& parent, ZandelObject* object);
    void LabelItems(const wxTreeItemId& item);
    void UpdateCanvasSelection();
    // Selects the item of a pasted or moved object after it was put in place.
    void SelectNewItem(const wxTreeItemId& item, bool relabel);
    void RemoveSelected(bool keepCopy);
    void MoveSelected(bool up);
    // Pastes a copy of the clipboard where paste puts it, beside or inside the selection.
    void PasteClipboard(ZandelObject* (*paste)(ZandelObject&, const ZandelObject&), bool asChild);

    void OnItemRightClick(wxTreeEvent& event);
    void OnMoveObjectUp(wxCommandEvent& event);
    void OnMoveObjectDown(wxCommandEvent& event);
    void OnCopyObject(wxCommandEvent& event);
    void OnCutObject(wxCommandEvent& event);
    void OnPasteBefore(wxCommandEvent& event);
    void OnPasteAfter(wxCommandEvent& event);
    void OnPasteAsChild(wxCommandEvent& event);
    void OnDeleteObject(wxCommandEvent& event);
    void OnNormalizeChildren(wxCommandEvent& event);
    void OnAddObject(wxCommandEvent& event);

    wxTreeCtrl* tree_ = nullptr;
    std::unique_ptr<ZandelObject> clipboard_;

    wxDECLARE_CLASS(DashObjectView);
};

#endif

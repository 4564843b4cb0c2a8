// The "Alerts" tab: a tree of alerts and their conditions, the buttons that add and delete
// them, a property grid in which the selected item is edited and a legend of the state
// colours. The tree holds the alerts: each item carries its AlertTreeItemData, whose record
// the plain functions of tools/core evaluate, act on and read and write as the
// configuration's alerts_list. Alerts are evaluated on every refresh of the tabs and after
// every edit; every edit marks the configuration modified. GUI thread only.
#ifndef ORV_TOOLS_ALERTS_ALERTS_FRAME_H
#define ORV_TOOLS_ALERTS_ALERTS_FRAME_H

#include <functional>
#include <memory>

#include <wx/treebase.h>

#include "app/child_frame.h"
#include "base/xml/xml_handles.h"
#include "tools/core/alert_records.h"

class wxButton;
class wxPropertyGrid;
class wxPropertyGridEvent;
class wxTreeCtrl;
class wxTreeEvent;

// The record of one tree item; the tree owns it.
class AlertTreeItemData : public wxTreeItemData {
public:
    explicit AlertTreeItemData(std::unique_ptr<AlertRecord> record);
    AlertRecord& Record() { return *record_; }

private:
    std::unique_ptr<AlertRecord> record_;
};

class AlertsFrame : public KestrixChildFrame {
public:
    enum : int {
        kTreeId = 10190,
        kAddAlertId = 10258,
        kAddConditionId = 10289,
        kDeleteItemId = 10290,
        kGridId = 10291,
    };

    AlertsFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_FRAME_STYLE);
    void CreateControls();

    // A FixedTabFactory.
    static KestrixChildFrame* Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                   const wxSize& size);

    // Evaluates every alert in tree order: the state from its conditions, the actions, then
    // the alert's display.
    void EvaluateAllAlerts();
    int32_t EvaluateAlert(const wxTreeItemId& item);
    int32_t EvaluateCondition(const wxTreeItemId& item);
    void ApplyAlertActions(const wxTreeItemId& item, int32_t state);
    // Stores the state in the record and shows it: background colour and text.
    void UpdateItemDisplay(const wxTreeItemId& item, int32_t state);
    // The item's parent is (is not) the hidden root.
    bool IsAlertItem(const wxTreeItemId& item) const;
    bool IsConditionItem(const wxTreeItemId& item) const;
    // Null for the root or an invalid item.
    AlertRecord* GetRecord(const wxTreeItemId& item) const;

    // Replaces every alert by those of the alerts_data element (null: none), then evaluates.
    void ReadXml(XmlElementHandle alertsData);
    // A new, unattached alerts_list element; the caller owns it.
    XmlElementHandle WriteXml() const;
    void DeleteAllAlerts();
    void OnRefresh() override;

    // Fills the grid with the item's page (an empty grid for none).
    void ShowItemProperties(const wxTreeItemId& item);
    // Reads the whole page back into the item's record, then evaluates.
    void OnPropertyChanged(const wxTreeItemId& item);

    // Where the alerts' sounds play: the program's output unless one is set.
    void SetSoundOutput(SoundOutput* output) { sound_ = output; }
    // Message boxes: wxMessageBox centred over the tab unless a function is set, which gets
    // the text, the caption and the style bits and answers as wxMessageBox does.
    using MessageBoxFunction =
        std::function<int(const wxString& text, const wxString& caption, long style)>;
    void SetMessageBox(MessageBoxFunction function) { messageBox_ = std::move(function); }

    wxTreeCtrl* GetTree() const { return tree_; }
    wxPropertyGrid* GetGrid() const { return grid_; }

private:
    void OnTreeSelChanged(wxTreeEvent& event);
    void OnAddAlert(wxCommandEvent& event);
    void OnUpdateAddAlert(wxUpdateUIEvent& event);
    void OnAddCondition(wxCommandEvent& event);
    void OnUpdateAddCondition(wxUpdateUIEvent& event);
    void OnDeleteItem(wxCommandEvent& event);
    void OnUpdateDeleteItem(wxUpdateUIEvent& event);
    void OnUpdateGrid(wxUpdateUIEvent& event);
    void OnGridChanged(wxPropertyGridEvent& event);

    bool HasSelection() const;
    int ShowMessage(const wxString& text, const wxString& caption, long style);
    // Appends the record under the parent, makes it visible and selects it; evaluates, shows
    // its page and marks the configuration modified.
    void AddItem(const wxTreeItemId& parent, std::unique_ptr<AlertRecord> record,
                 const wxString& text);
    AlertContext Context();

    wxTreeCtrl* tree_ = nullptr;
    wxPropertyGrid* grid_ = nullptr;
    SoundOutput* sound_ = nullptr;
    MessageBoxFunction messageBox_;
    std::unique_ptr<AlertLog> log_;
    std::unique_ptr<AlertSession> session_;
};

#endif

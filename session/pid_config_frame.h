// PidConfigFrame: the PID Config tab. It lists the parameters of the PID information table in
// a virtual list under three filters and a supported-only switch, searches them, and lets the
// user choose which PIDs are scanned, in which units and at which priority, and start the
// validation of the vehicle's supported PIDs. The rows and the commands' decisions are
// PidConfigRows and PidConfigCommands (session/core); this class holds the controls and shows
// what they decide. GUI thread only.
#ifndef ORV_SESSION_PID_CONFIG_FRAME_H
#define ORV_SESSION_PID_CONFIG_FRAME_H

#include <memory>
#include <vector>

#include <wx/listctrl.h>

#include "app/child_frame.h"
#include "session/core/pid_config_commands.h"
#include "session/core/pid_config_rows.h"

class PidConfigFrame;
class PWSearchControl;
class PWSearchControlEvent;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxImageList;
class wxMenu;
class wxPanel;
class wxRadioButton;
class wxStatusBar;
class wxUpdateUIEvent;

// The tab's list: a virtual report list that asks its tab for every cell, and toggles a row
// when its state image is pressed.
class PidConfigCheckedListCtrl : public wxListCtrl {
public:
    PidConfigCheckedListCtrl() = default;
    PidConfigCheckedListCtrl(PidConfigFrame* tab, wxWindow* parent, wxWindowID id,
                             const wxPoint& position, const wxSize& size, long style);

    wxString OnGetItemText(long item, long column) const override;
    int OnGetItemImage(long item) const override;
    int OnGetItemColumnImage(long item, long column) const override;

private:
    void OnLeftDown(wxMouseEvent& event);

    PidConfigFrame* tab_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(PidConfigCheckedListCtrl);
    wxDECLARE_EVENT_TABLE();
};

class PidConfigFrame : public KestrixChildFrame {
public:
    enum : int {
        ID_FRAME = 13000,
        ID_ENGLISH = 13001,
        ID_METRIC = 13002,
        ID_SELECT_ALL = 13003,
        ID_SEARCH_ALL = 13004,
        ID_VALIDATE = 13005,
        ID_CHECK = 13006,
        ID_UNCHECK = 13007,
        ID_SUPPORTED_ONLY = 13008,
        ID_CATEGORY = 13009,
        ID_TYPE = 13010,
        ID_MANUFACTURER = 13011,
        ID_LIST = 13012,
        ID_STATUS_BAR = 13013,
        ID_SEARCH_SHOWN = 13014,
        ID_SEARCH = 10395,
        ID_MENU_ENGLISH = 15500,
        ID_MENU_METRIC = 15501,
        ID_MENU_CHECK = 15502,
        ID_MENU_UNCHECK = 15503,
        ID_MENU_PRIORITY_1 = 15504,
        ID_MENU_PRIORITY_2 = 15505,
        ID_MENU_PRIORITY_3 = 15506,
    };

    PidConfigFrame();
    // configuration: the PID configuration shown; null for the open configuration's.
    PidConfigFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                   const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxDEFAULT_FRAME_STYLE, PidConfiguration* configuration = nullptr);
    ~PidConfigFrame() override;

    // A fixed-tab factory of the main frame.
    static KestrixChildFrame* Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                   const wxSize& size);

    // KestrixChildFrame: a new table keeps the rows that still pass and adds the new ones.
    void OnPidInfoTable() override;

    // The virtual list's callbacks.
    wxString GetItemText(long row, long column) const;
    int GetItemImage(long row, long column) const;

    void RebuildList();
    void SortByColumn(int column);
    void RefreshRows();
    void UpdateCounts();
    void BuildSearchList();
    // Shows and selects the PID's row alone, or says why it cannot.
    void FindPid(const wxString& uniqueId);
    // Flips the row's PID between selected and not selected.
    void ToggleRow(long row);
    // The rows selected in the list, in list order.
    std::vector<long> GetSelectedRows() const;
    // The context menu with its marks and states for the selected rows; the caller owns it.
    wxMenu* BuildItemMenu() const;

    const PidConfigRows& GetRows() const { return *rows_; }
    PidConfigCheckedListCtrl* GetList() const { return list_; }
    wxComboBox* GetFilterCombo(PidConfigFilter filter) const;
    wxCheckBox* GetSupportedOnlyBox() const { return supportedOnly_; }
    wxStatusBar* GetStatusFields() const { return statusBar_; }
    PWSearchControl* GetSearchControl() const { return search_; }

    // The command handlers, also reached from the menu and the keys.
    void OnEnglishUnits(wxCommandEvent& event);
    void OnMetricUnits(wxCommandEvent& event);
    void OnCheck(wxCommandEvent& event);
    void OnUncheck(wxCommandEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnValidatePids(wxCommandEvent& event);

private:
    class Sink;

    bool Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                const wxPoint& position, const wxSize& size, long style);
    void CreateControls();
    void Init();
    // Reads the filters from the controls, rebuilds the rows and shows the result.
    void ApplyRebuild(const PidConfigRows::RebuildResult& result);
    void ApplyRows();
    void SetSelectedPriority(uint32_t priority);
    void SetUnitSystem(uint32_t unitSystem);
    void SetSelectedChecked(bool checked);
    // point: in the tab's coordinates.
    void ShowItemMenu(const wxPoint& point);

    void OnFilterChanged(wxCommandEvent& event);
    void OnColumnClick(wxListEvent& event);
    void OnSearchMatch(PWSearchControlEvent& event);
    void OnSearchScope(wxCommandEvent& event);
    void OnItemRightClick(wxListEvent& event);
    void OnListChar(wxKeyEvent& event);
    void OnPriority(wxCommandEvent& event);
    void OnUpdateNeedsSelection(wxUpdateUIEvent& event);

    std::unique_ptr<PidConfiguration> ownConfiguration_;  // when there is no open one
    PidConfiguration* configuration_ = nullptr;
    std::unique_ptr<PidConfigRows> rows_;
    std::unique_ptr<Sink> sink_;
    std::unique_ptr<PidConfigCommands> commands_;
    std::unique_ptr<wxImageList> images_;

    wxPanel* panel_ = nullptr;
    wxButton* english_ = nullptr;
    wxButton* metric_ = nullptr;
    wxButton* selectAll_ = nullptr;
    wxButton* check_ = nullptr;
    wxButton* uncheck_ = nullptr;
    wxCheckBox* supportedOnly_ = nullptr;
    PWSearchControl* search_ = nullptr;
    wxRadioButton* searchAll_ = nullptr;
    wxRadioButton* searchShown_ = nullptr;
    wxComboBox* combos_[3] = {nullptr, nullptr, nullptr};
    PidConfigCheckedListCtrl* list_ = nullptr;
    wxStatusBar* statusBar_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(PidConfigFrame);
    wxDECLARE_EVENT_TABLE();
};

#endif

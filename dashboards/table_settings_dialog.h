// The settings dialog of a table item: its parameters (rows) with their unit systems on the
// "General" page, its seven columns with show flag, width and alignment on the "Columns" page,
// a live preview of the table, and the .vtt table templates. It edits its own copy of the
// table; the caller takes the copy back on OK. The picker, the file dialogs and the questions
// go through the box prompts. GUI thread only.
#ifndef ORV_DASHBOARDS_TABLE_SETTINGS_DIALOG_H
#define ORV_DASHBOARDS_TABLE_SETTINGS_DIALOG_H

#include <wx/dialog.h>

#include "dashboards/dash_table_info.h"

class DashBoard;
class DashboardBoxPrompts;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxNotebook;
class wxRadioButton;
class wxSpinCtrl;
class wxSpinEvent;
class wxTextCtrl;

class TableSettingsDialog : public wxDialog {
public:
    enum {
        kDialogId = 20000,
        ID_NOTEBOOK = 20001,
        ID_GENERAL_PAGE = 20002,
        ID_COLUMNS_PAGE = 20012,
        ID_PARAMETER_LIST = 10307,
        ID_ADD_PARAMETER = 10308,
        ID_REMOVE_PARAMETER = 10309,
        ID_PARAMETER_UP = 10310,
        ID_PARAMETER_DOWN = 10311,
        ID_PID_TEXT = 10000,
        ID_SELECT_PID = 10001,
        ID_ENGLISH = 10002,
        ID_METRIC = 10003,
        ID_COLUMN_LIST = 10312,
        ID_SHOW_COLUMN = 10313,
        ID_WIDTH_TYPE = 10314,
        ID_WIDTH = 10315,
        ID_ALIGNMENT = 10316,
        ID_COLUMN_UP = 10317,
        ID_COLUMN_DOWN = 10318,
        ID_PREVIEW = 20008,
        ID_LOAD = 20009,
        ID_SAVE_AS = 20010,
        ID_RESET = 20011,
    };

    // Builds the dialog on the default table and its preview.
    TableSettingsDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                        const wxPoint& position, const wxSize& size, long style);

    // The questions, file dialogs and picker; the toolkit's by default.
    void SetPrompts(DashboardBoxPrompts* prompts) { prompts_ = prompts; }
    // The working table becomes a copy of info; every control and the preview follow.
    void SetTableInfo(DashTableInfo info);
    DashTableInfo GetTableInfo() const { return table_; }
    DashBoard* GetPreview() const { return preview_; }

    // The template files; false, with the table unchanged, when a file is refused or not
    // written (both reported).
    bool LoadTemplateFile(const wxString& path);
    bool SaveTemplateFile(const wxString& path);

private:
    void CreateControls();
    wxWindow* CreateGeneralPage(wxNotebook* notebook);
    wxWindow* CreateColumnsPage(wxNotebook* notebook);
    void SetUpPreview();
    DashboardBoxPrompts& Prompts() const;

    void RefreshAll();
    void RefreshParameterList();
    void RefreshColumnList();
    void UpdatePreview();
    // The selection of a list, -1 for none.
    int ParameterSelection() const;
    int ColumnSelection() const;
    void SelectParameter(int index);
    void SelectColumn(int index);
    TableColumnInfo* SelectedColumn();

    void OnParameterSelected(wxCommandEvent& event);
    void OnAddParameter(wxCommandEvent& event);
    void OnRemoveParameter(wxCommandEvent& event);
    void OnParameterUp(wxCommandEvent& event);
    void OnParameterDown(wxCommandEvent& event);
    void OnSelectPid(wxCommandEvent& event);
    void OnUnitSystem(wxCommandEvent& event);
    void OnColumnSelected(wxCommandEvent& event);
    void OnShowColumn(wxCommandEvent& event);
    void OnWidthType(wxCommandEvent& event);
    void OnWidthSpin(wxSpinEvent& event);
    void OnWidthText(wxCommandEvent& event);
    void OnAlignment(wxCommandEvent& event);
    void OnColumnUp(wxCommandEvent& event);
    void OnColumnDown(wxCommandEvent& event);
    void OnLoad(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnReset(wxCommandEvent& event);
    void StoreWidth(int value);

    DashTableInfo table_;
    DashboardBoxPrompts* prompts_ = nullptr;
    DashBoard* preview_ = nullptr;
    wxListBox* parameterList_ = nullptr;
    wxButton* removeParameter_ = nullptr;
    wxButton* parameterUp_ = nullptr;
    wxButton* parameterDown_ = nullptr;
    wxTextCtrl* pidText_ = nullptr;
    wxButton* selectPid_ = nullptr;
    wxRadioButton* english_ = nullptr;
    wxRadioButton* metric_ = nullptr;
    wxListBox* columnList_ = nullptr;
    wxCheckBox* showColumn_ = nullptr;
    wxChoice* widthType_ = nullptr;
    wxSpinCtrl* width_ = nullptr;
    wxChoice* alignment_ = nullptr;
    // The controls are being filled from the table: their events change nothing.
    bool refreshing_ = false;

    wxDECLARE_CLASS(TableSettingsDialog);
    wxDECLARE_EVENT_TABLE();
};

#endif

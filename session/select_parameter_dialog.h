// SelectParameterDialog: picks one parameter of the PID information table, with the category,
// type and manufacturer filters, the supported-only box and the search box, and returns its
// unique id. Reads the table, changes nothing; run modally on the GUI thread.
#ifndef ORV_SESSION_SELECT_PARAMETER_DIALOG_H
#define ORV_SESSION_SELECT_PARAMETER_DIALOG_H

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dialog.h>

#include "session/core/parameter_selection.h"

class PidConfiguration;
class PWSearchControl;
class PWSearchControlEvent;

class SelectParameterDialog : public wxDialog {
public:
    enum {
        ID_PARAMETER_COMBO = 10001,
        ID_CATEGORY_CHOICE = 10002,
        ID_TYPE_CHOICE = 10004,
        ID_MANUFACTURER_CHOICE = 10005,
        ID_SUPPORTED_ONLY = 10006,
        ID_SEARCH = 10395,
    };

    SelectParameterDialog() = default;
    // table: the PID information table to pick from; null for the open configuration's.
    SelectParameterDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                          const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize,
                          long style = wxCAPTION | wxSYSTEM_MENU,
                          const PidConfiguration* table = nullptr);

    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                const wxSize& size, long style);

    // The chosen unique id: empty until OK.
    const wxString& GetSelectedPid() const { return selectedPid_; }

    void RebuildParameterList();

    wxComboBox* GetParameterCombo() const { return parameterCombo_; }
    PWSearchControl* GetSearchControl() const { return search_; }
    wxChoice* GetCategoryChoice() const { return categoryChoice_; }
    wxChoice* GetTypeChoice() const { return typeChoice_; }
    wxChoice* GetManufacturerChoice() const { return manufacturerChoice_; }
    wxCheckBox* GetSupportedOnlyBox() const { return supportedOnly_; }

private:
    void CreateControls();
    void FillCategoryChoice();
    void FillTypeChoice();
    void FillManufacturerChoice();
    void FillChoice(wxChoice* choice, ParameterFilterKind kind);
    const PidConfiguration& Table() const;

    void OnSearchMatch(PWSearchControlEvent& event);
    void OnFilterChanged(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    const PidConfiguration* table_ = nullptr;
    wxComboBox* parameterCombo_ = nullptr;
    PWSearchControl* search_ = nullptr;
    wxChoice* categoryChoice_ = nullptr;
    wxChoice* typeChoice_ = nullptr;
    wxChoice* manufacturerChoice_ = nullptr;
    wxCheckBox* supportedOnly_ = nullptr;
    wxString selectedPid_;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(SelectParameterDialog);
    wxDECLARE_EVENT_TABLE();
};

#endif

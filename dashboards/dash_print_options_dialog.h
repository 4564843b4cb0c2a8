// The dialog shown before a dashboard is printed or previewed: black or coloured text,
// transparent or coloured backgrounds, the whole dashboard on one page or one item per page,
// and a border around each item. OK takes the four controls into the options; Cancel leaves
// them as given. GUI thread only.
#ifndef ORV_DASHBOARDS_DASH_PRINT_OPTIONS_DIALOG_H
#define ORV_DASHBOARDS_DASH_PRINT_OPTIONS_DIALOG_H

#include <cstdint>

#include <wx/dialog.h>

#include "dashboards/core/dash_print_options.h"

class wxCheckBox;
class wxRadioBox;

class DashPrintOptionsDialog : public wxDialog {
public:
    enum : int {
        kDialogId = 10361,
        kTextOptionsId = 10362,
        kBackgroundOptionsId = 10363,
        kBorderId = 10364,
        kPrintTypeId = 10367,
    };
    static constexpr long kStyle = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX;

    // Options 0, 0, 0 and no border; no window.
    DashPrintOptionsDialog() = default;
    DashPrintOptionsDialog(int32_t text, int32_t background, int32_t printType, bool border,
                           wxWindow* parent, wxWindowID id, const wxString& title,
                           const wxPoint& position = wxDefaultPosition,
                           const wxSize& size = wxSize(400, 300), long style = kStyle);
    // Builds the controls, fits and centres the dialog and shows the stored options.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = kStyle);

    // The options OK took, else those the dialog was given.
    DashPrintOptions GetOptions() const { return options_; }

    wxRadioBox* GetTextControl() const { return text_; }
    wxRadioBox* GetBackgroundControl() const { return background_; }
    wxRadioBox* GetPrintTypeControl() const { return printType_; }
    wxCheckBox* GetBorderControl() const { return border_; }

private:
    void CreateControls();
    void OnOK(wxCommandEvent& event);

    DashPrintOptions options_;
    wxRadioBox* text_ = nullptr;
    wxRadioBox* background_ = nullptr;
    wxRadioBox* printType_ = nullptr;
    wxCheckBox* border_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(DashPrintOptionsDialog);
};

// Shows the dialog over parent (id 10361, the title "Dashboard Print Options", 400 × 300,
// resizable with caption, system menu and close box) on the options; true with the chosen
// options stored in them on OK, false with them untouched otherwise.
bool RunDashPrintOptionsDialog(wxWindow* parent, DashPrintOptions& options);

#endif

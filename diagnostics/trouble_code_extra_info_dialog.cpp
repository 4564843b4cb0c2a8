/*
 * Lists a trouble code's extra information as description and value rows in a dialog with a Close
 * button. The constructor stores the event pointer and runs Create, which makes the controls,
 * fills the list once and then fits the window around it. Later changes to the event or the
 * connection do not reach an open dialog.
 */
#include "diagnostics/trouble_code_extra_info_dialog.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "app/core/obdii_events.h"
#include "app/list_columns.h"
#include "app/core/obdii_worker.h"
#include "diagnostics/core/trouble_code_texts.h"

wxIMPLEMENT_DYNAMIC_CLASS(TroubleCodeExtraInfoDialog, wxDialog);

namespace {

// The columns' widths when their texts need no more.
constexpr int kDescriptionWidth = 275;
// Both widths serve twice: as the columns' first widths and, in the same order, as input to the
// fitting in FillList.
constexpr int kValueWidth = 100;

}  // namespace

wxBEGIN_EVENT_TABLE(TroubleCodeExtraInfoDialog, wxDialog)
    EVT_BUTTON(wxID_CANCEL, TroubleCodeExtraInfoDialog::OnClose) wxEND_EVENT_TABLE()

        TroubleCodeExtraInfoDialog::TroubleCodeExtraInfoDialog(const TroubleCodeInfoEvent* info,
                                                               wxWindow* parent, wxWindowID id,
                                                               const wxString& title,
                                                               const wxPoint& position,
                                                               const wxSize& size, long style)
    : info_(info) {
    // info_ is already set by the initializer, which matters because Create fills the list from
    // it.
    Create(parent, id, title, position, size, style);
}

bool TroubleCodeExtraInfoDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                        const wxPoint& position, const wxSize& size, long style) {
    // Keeps command events of the dialog's controls from travelling on to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, position, size, style, "dialog")) return false;
    CreateControls();
    FillList();
    if (GetSizer() != nullptr) {
        // Comes after FillList, since filling can widen the list and the window has to be fitted
        // to the final width. SetSizeHints then makes that size the minimum.
        GetSizer()->Fit(this);
        GetSizer()->SetSizeHints(this);
    }
    Centre(wxBOTH);
    return true;
}

void TroubleCodeExtraInfoDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    list_ = new wxListCtrl(this, kIdList, wxDefaultPosition, wxSize(400, 200),
                           wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, "listCtrl");
    top->Add(list_, 1, wxEXPAND | wxALL, 5);
    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxSize(300, -1),
                              wxLI_HORIZONTAL),
             0, wxEXPAND | wxALL, 5);
    // With wxID_CANCEL as its id, the button is also what the Escape key triggers.
    top->Add(new wxButton(this, wxID_CANCEL, _("Close")), 0, wxALIGN_RIGHT | wxALL, 5);
    list_->InsertColumn(0, _("Description"), wxLIST_FORMAT_LEFT, kDescriptionWidth);
    list_->InsertColumn(1, _("Value"), wxLIST_FORMAT_RIGHT, kValueWidth);
}

void TroubleCodeExtraInfoDialog::FillList() {
    if (list_ == nullptr) return;
    // Takes the place of a null info_, so the rows are built from an empty event instead of a null
    // dereference.
    const TroubleCodeInfoEvent empty;
    const std::vector<ExtraInfoRow> rows =
        BuildExtraInfoRows(info_ != nullptr ? *info_ : empty, IsObdiiConnected());
    for (size_t i = 0; i < rows.size(); ++i) {
        // The value must go to the index InsertItem returns, which is where the control really put
        // the row.
        const long index = list_->InsertItem(static_cast<long>(i), rows[i].Description);
        list_->SetItem(index, 1, rows[i].Value);
    }
    // The box opens wide enough for the names and values whole.
    WidenListToColumns(list_, FitListColumns(list_, {kDescriptionWidth, kValueWidth}),
                       wxGetClientDisplayRect().width * 3 / 4);
}

// Skip passes the click on to wxDialog, whose own cancel handling closes the window; without it
// the button would do nothing.
void TroubleCodeExtraInfoDialog::OnClose(wxCommandEvent& event) { event.Skip(); }

/*
 * Builds a picker whose combo box lists the parameters that pass the current filters. Create makes
 * the controls, fills the three filter choices from the table and builds the first list. After
 * that, a change to a filter runs RebuildParameterList, which gives the matching texts to both the
 * combo box and the search control. A search match only moves the combo selection, so OnOk has a
 * single place to read the choice from. The id is recovered from the display text, not from a list
 * position, because the combo box sorts its entries.
 */
#include "session/select_parameter_dialog.h"

#include <vector>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "app/core/global_accessors.h"
#include "session/core/pid_configuration.h"
#include "session/search_control.h"

// Run-time creation uses the default constructor, which leaves the control pointers null, so
// Create must succeed before the other methods are used.
wxIMPLEMENT_DYNAMIC_CLASS(SelectParameterDialog, wxDialog);

wxBEGIN_EVENT_TABLE(SelectParameterDialog,
                    wxDialog) EVT_PWSEARCH(SelectParameterDialog::ID_SEARCH,
                                           SelectParameterDialog::OnSearchMatch)
    EVT_CHOICE(SelectParameterDialog::ID_CATEGORY_CHOICE, SelectParameterDialog::OnFilterChanged)
        EVT_CHOICE(SelectParameterDialog::ID_TYPE_CHOICE, SelectParameterDialog::OnFilterChanged)
            EVT_CHOICE(SelectParameterDialog::ID_MANUFACTURER_CHOICE,
                       SelectParameterDialog::OnFilterChanged)
                EVT_CHECKBOX(SelectParameterDialog::ID_SUPPORTED_ONLY,
                             SelectParameterDialog::OnFilterChanged)
                    EVT_BUTTON(wxID_OK, SelectParameterDialog::OnOk)
                        EVT_BUTTON(wxID_CANCEL, SelectParameterDialog::OnCancel) wxEND_EVENT_TABLE()

                            SelectParameterDialog::SelectParameterDialog(
                                wxWindow* parent, wxWindowID id, const wxString& title,
                                const wxPoint& pos, const wxSize& size, long style,
                                const PidConfiguration* table)
    : table_(table) {
    // table_ is already set by the initializer list; Create needs that, since it fills the lists
    // through Table().
    Create(parent, id, title, pos, size, style);
}

const PidConfiguration& SelectParameterDialog::Table() const {
    // The table passed in is borrowed and must outlive the dialog. Without one, the open
    // configuration is looked up on each call, and it must exist by then.
    return table_ != nullptr ? *table_ : *GetPidConfiguration();
}

bool SelectParameterDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                   const wxPoint& pos, const wxSize& size, long style) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    // On failure no control has been made and the pointers are still null.
    if (!wxDialog::Create(parent, id, title, pos, size, style, "dialog")) return false;
    CreateControls();
    // Fits the window to its contents and makes that its minimum size, so the size passed in
    // matters little.
    if (GetSizer() != nullptr) GetSizer()->SetSizeHints(this);
    Centre();
    FillCategoryChoice();
    FillTypeChoice();
    FillManufacturerChoice();
    // Must follow the three fills, because it reads their selections. Setting a selection from
    // code sends no choice event, so the first list has to be built explicitly.
    RebuildParameterList();
    Centre();
    // Escape does not close the dialog; Cancel and the window's close do.
    SetEscapeId(wxID_NONE);
    return true;
}

void SelectParameterDialog::CreateControls() {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    wxBoxSizer* parameterRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(parameterRow, 0, wxEXPAND | wxALL, 5);
    parameterRow->Add(new wxStaticText(this, wxID_STATIC, _("Select Parameter:")), 0,
                      wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // With wxCB_SORT an entry's position here can differ from its position in the listing; match
    // entries by text, never by listing index.
    parameterCombo_ = new wxComboBox(this, ID_PARAMETER_COMBO, wxEmptyString, wxDefaultPosition,
                                     wxDefaultSize, 0, nullptr, wxCB_READONLY | wxCB_SORT);
    parameterRow->Add(parameterCombo_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxStaticBoxSizer* findBox = new wxStaticBoxSizer(wxHORIZONTAL, this, _("Find Parameter"));
    top->Add(findBox, 0, wxEXPAND | wxALL, 5);
    findBox->Add(new wxStaticText(findBox->GetStaticBox(), wxID_STATIC, _("Search Text:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    search_ = new PWSearchControl(findBox->GetStaticBox(), ID_SEARCH, wxEmptyString);
    findBox->Add(search_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxStaticBoxSizer* filterBox = new wxStaticBoxSizer(wxVERTICAL, this, _("Filters"));
    top->Add(filterBox, 0, wxEXPAND | wxALL, 5);
    wxWindow* filters = filterBox->GetStaticBox();
    wxBoxSizer* choiceRow = new wxBoxSizer(wxHORIZONTAL);
    filterBox->Add(choiceRow, 0, wxALIGN_LEFT | wxALL, 0);
    // Each filter starts with this one entry selected, so there is a valid selection before
    // FillChoice adds the values from the table.
    const wxString all[] = {kParameterFilterAll};
    auto addChoice = [&](const wxString& label, int id) {
        choiceRow->Add(new wxStaticText(filters, wxID_STATIC, label), 0,
                       wxALIGN_CENTER_VERTICAL | wxALL, 5);
        wxChoice* choice = new wxChoice(filters, id, wxDefaultPosition, wxDefaultSize, 1, all);
        choice->SetSelection(0);
        choiceRow->Add(choice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return choice;
    };
    categoryChoice_ = addChoice(_("Category:"), ID_CATEGORY_CHOICE);
    typeChoice_ = addChoice(_("Type:"), ID_TYPE_CHOICE);
    manufacturerChoice_ = addChoice(_("Manufacturer:"), ID_MANUFACTURER_CHOICE);
    supportedOnly_ = new wxCheckBox(filters, ID_SUPPORTED_ONLY,
                                    _("Only show parameters supported by this vehicle"));
    // Set before the first rebuild, so the dialog opens with the supported parameters only.
    supportedOnly_->SetValue(true);
    filterBox->Add(supportedOnly_, 0, wxALIGN_LEFT | wxALL, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    wxButton* ok = new wxButton(this, wxID_OK, _("&OK"));
    ok->SetDefault();
    buttons->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, _("&Cancel")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                 5);
}

// Passes the entries already held and the current selection to FillParameterChoice, then brings
// the control in line with the result. If the choice holds 1 entry and 4 come back, entries 1 to 3
// are appended. The start index is read once, so the growing count does not disturb the loop.
void SelectParameterDialog::FillChoice(wxChoice* choice, ParameterFilterKind kind) {
    std::vector<wxString> items;
    for (unsigned int i = 0; i < choice->GetCount(); ++i) items.push_back(choice->GetString(i));
    ParameterChoiceItems filled =
        FillParameterChoice(Table(), kind, std::move(items), choice->GetStringSelection());
    // The held items come first and stay; only the new ones are appended.
    for (size_t i = choice->GetCount(); i < filled.items.size(); ++i) {
        choice->Append(filled.items[i]);
    }
    choice->SetSelection(filled.selection);
}

void SelectParameterDialog::FillCategoryChoice() {
    FillChoice(categoryChoice_, ParameterFilterKind::kCategory);
}

void SelectParameterDialog::FillTypeChoice() {
    FillChoice(typeChoice_, ParameterFilterKind::kType);
}

void SelectParameterDialog::FillManufacturerChoice() {
    FillChoice(manufacturerChoice_, ParameterFilterKind::kManufacturer);
}

void SelectParameterDialog::RebuildParameterList() {
    wxBusyCursor busy;
    // Repainting is held back until Thaw, so the list is not redrawn while it is emptied and
    // refilled.
    parameterCombo_->Freeze();
    parameterCombo_->Clear();

    ParameterFilter filter;
    filter.category = categoryChoice_->GetStringSelection();
    filter.type = typeChoice_->GetStringSelection();
    filter.manufacturer = manufacturerChoice_->GetStringSelection();
    filter.supportedOnly = supportedOnly_->GetValue();
    const ParameterListing listing = ListParameters(Table(), filter);

    wxArrayString texts;
    wxArrayString ids;
    // texts and ids are parallel: ids[i] belongs to texts[i], so both arrays must be filled in
    // step.
    for (size_t i = 0; i < listing.texts.size(); ++i) {
        texts.push_back(listing.texts[i]);
        ids.push_back(listing.ids[i]);
    }
    if (!texts.empty()) parameterCombo_->Append(texts);
    // The search control gets the pairs in listing order, unaffected by the sorting in the combo
    // box.
    search_->SetCandidates(texts, ids);
    search_->SetFilterOption(0);
    search_->SetNoMatchText(_("(no PID found)"));
    search_->Clear();

    parameterCombo_->Thaw();
    // The count is taken before the placeholder goes in, so it tells whether real parameters were
    // found. Either way there is at least one entry for SetSelection(0) below, and an earlier pick
    // is not kept across a rebuild.
    if (parameterCombo_->GetCount() > 0) {
        parameterCombo_->Enable();
    } else {
        parameterCombo_->Disable();
        parameterCombo_->Append(_("[no parameters]"));
    }
    parameterCombo_->SetSelection(0);
}

// Looks the matched text up in the sorted combo box, ignoring case, and selects the first equal
// entry. Without a match the selection stays as it was.
void SelectParameterDialog::OnSearchMatch(PWSearchControlEvent& event) {
    for (unsigned int i = 0; i < parameterCombo_->GetCount(); ++i) {
        if (parameterCombo_->GetString(i).IsSameAs(event.GetText(), false)) {
            parameterCombo_->SetSelection(i);
            return;
        }
    }
}

void SelectParameterDialog::OnFilterChanged(wxCommandEvent&) { RebuildParameterList(); }

void SelectParameterDialog::OnOk(wxCommandEvent&) {
    // Stored before the modal loop ends, so the opener can read it as soon as ShowModal returns.
    selectedPid_ = ParameterIdFromDisplayText(parameterCombo_->GetStringSelection());
    EndModal(wxID_OK);
}

void SelectParameterDialog::OnCancel(wxCommandEvent&) {
    // Puts back the default escape handling that Create had switched off, then closes without
    // touching selectedPid_.
    SetEscapeId(wxID_ANY);
    EndModal(wxID_CANCEL);
}

/*
 * Edits one vehicle's owner details in six text fields and tracks unsaved edits with a single
 * flag, modified_. LoadOwnerInfo fills the fields from the database and clears the flag, each text
 * handler sets it, and the update handlers derive the two buttons and the notice from it. Saving
 * passes a snapshot of the fields to SaveSelectedVehicle. The report reads the stored row again,
 * so unsaved edits are not printed. The vehicle is looked up anew for each load, save and report.
 */
#include "diagnostics/owner_info_frame.h"

#include <wx/button.h>
#include <wx/html/htmprint.h>
#include <wx/intl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/report_printout.h"
#include "app/tab_host.h"
#include "session/vehicle_manager.h"
#include "settings/core/edition_profile.h"

wxIMPLEMENT_DYNAMIC_CLASS(OwnerInfoFrame, KestrixChildFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(OwnerInfoFrame, KestrixChildFrame)
    EVT_TEXT(OwnerInfoFrame::kNameId, OwnerInfoFrame::OnNameChanged)
    EVT_TEXT(OwnerInfoFrame::kAddressId, OwnerInfoFrame::OnAddressChanged)
    EVT_TEXT(OwnerInfoFrame::kPhoneId, OwnerInfoFrame::OnPhoneChanged)
    EVT_TEXT(OwnerInfoFrame::kFaxId, OwnerInfoFrame::OnFaxChanged)
    EVT_TEXT(OwnerInfoFrame::kEmailId, OwnerInfoFrame::OnEmailChanged)
    EVT_TEXT(OwnerInfoFrame::kNotesId, OwnerInfoFrame::OnNotesChanged)
    EVT_BUTTON(OwnerInfoFrame::kSaveButtonId, OwnerInfoFrame::OnSaveChanges)
    EVT_BUTTON(OwnerInfoFrame::kClearButtonId, OwnerInfoFrame::OnClearChanges)
    EVT_UPDATE_UI(OwnerInfoFrame::kSaveButtonId, OwnerInfoFrame::OnUpdateSaveChanges)
    EVT_UPDATE_UI(OwnerInfoFrame::kClearButtonId, OwnerInfoFrame::OnUpdateClearChanges)
    EVT_UPDATE_UI(OwnerInfoFrame::kChangesNoticeId, OwnerInfoFrame::OnUpdateChangeNotice)
wxEND_EVENT_TABLE();
// clang-format on

OwnerInfoFrame::OwnerInfoFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position, const wxSize& size, long style) {
    Create(parent, id, title, position, size, style);
}

bool OwnerInfoFrame::Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                            const wxPoint& position, const wxSize& size, long style) {
    KestrixChildFrame::Create(parent, id, title, position, size, style);
    // Creates the six field pointers, which LoadOwnerInfo and GetShownValues use without a null
    // check; neither may run before this.
    CreateControls();
    // The page was sized before it had controls: lay them out now.
    Layout();
    Centre(wxBOTH);
    return true;
}

void OwnerInfoFrame::CreateControls() {
    auto* panel = new wxScrolledWindow(this, kPanelId, wxDefaultPosition, wxDefaultSize,
                                       wxHSCROLL | wxVSCROLL, "panel");
    // Scrolls in steps of one pixel when the fields do not fit the page.
    panel->SetScrollRate(1, 1);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    SetSizer(frameSizer);

    auto* outer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(outer);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    outer->Add(sizer, 1, wxEXPAND | wxALL, 5);

    auto* status = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Change Status"));
    sizer->Add(status, 0, wxEXPAND | wxALL, 5);
    wxWindow* statusBox = status->GetStaticBox();
    status->Add(new wxButton(statusBox, kSaveButtonId, _("Save Changes")), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 5);
    status->Add(new wxButton(statusBox, kClearButtonId, _("Clear Changes")), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Nothing hides the notice here; its visibility follows modified_ through
    // OnUpdateChangeNotice.
    auto* notice =
        new wxStaticText(statusBox, kChangesNoticeId,
                         _("You have made changes. You must click the save button to save them."));
    notice->SetForegroundColour(wxColour(255, 0, 0));
    status->Add(notice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* info = new wxStaticBoxSizer(wxVERTICAL, panel, _("Owner Information"));
    sizer->Add(info, 1, wxEXPAND | wxALL, 5);
    wxWindow* box = info->GetStaticBox();
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    // Column 1 holds the text fields and takes the spare width. Row 5, counted from zero, is the
    // sixth addField call, the notes, and takes the spare height. Adding or moving a field above
    // the notes means changing this index.
    grid->AddGrowableCol(1);
    grid->AddGrowableRow(5);
    info->Add(grid, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);

    // Adds two cells per call, label then field, which fills one row of the two-column grid. The
    // order of the calls is therefore the order on screen. A height of -1 leaves the control its
    // default height.
    auto addField = [&](const wxString& label, int id, long style, int height) {
        grid->Add(new wxStaticText(box, wxID_STATIC, label), 0,
                  wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* text = new wxTextCtrl(box, id, wxEmptyString, wxDefaultPosition, wxSize(-1, height),
                                    style, wxDefaultValidator, "text");
        grid->Add(text, id == kNotesId ? 1 : 0, wxEXPAND | wxALL, 5);
        return text;
    };
    // The multi-line fields take every key, tab and enter included.
    const long multiLine = wxTE_MULTILINE | wxWANTS_CHARS;
    name_ = addField(_("Name:"), kNameId, 0, -1);
    address_ = addField(_("Address:"), kAddressId, multiLine, 60);
    phone_ = addField(_("Phone:"), kPhoneId, 0, -1);
    fax_ = addField(_("Fax:"), kFaxId, 0, -1);
    email_ = addField(_("E-mail:"), kEmailId, 0, -1);
    notes_ = addField(_("Notes:"), kNotesId, multiLine, 200);
}

// Maps a control id to its field. Other ids, the buttons and the panel included, give null, so the
// caller must check.
wxTextCtrl* OwnerInfoFrame::GetText(int id) const {
    switch (id) {
        case kNameId: return name_;
        case kAddressId: return address_;
        case kPhoneId: return phone_;
        case kFaxId: return fax_;
        case kEmailId: return email_;
        case kNotesId: return notes_;
        default: return nullptr;
    }
}

void OwnerInfoFrame::LoadOwnerInfo() {
    const VehicleRecordAccess access = AccessSelectedVehicle(lookup_);
    OwnerInfoValues values;
    // Without a database, values stays as constructed and is still written to the fields below, so
    // the previous vehicle's owner does not remain on screen.
    if (access.Database != nullptr) values = ReadOwnerInfo(*access.Database, access.Key);
    name_->SetValue(values.Name);
    address_->SetValue(values.Address);
    phone_->SetValue(values.Phone);
    fax_->SetValue(values.Fax);
    email_->SetValue(values.Email);
    notes_->SetValue(values.Notes);
    // Setting the fields raised their change handlers.
    modified_ = false;
}

// Takes the text as typed, without trimming or checking it. A field added to the tab must be added
// here and in LoadOwnerInfo, or saving would miss it.
OwnerInfoValues OwnerInfoFrame::GetShownValues() const {
    OwnerInfoValues values;
    values.Name = name_->GetValue();
    values.Address = address_->GetValue();
    values.Phone = phone_->GetValue();
    values.Fax = fax_->GetValue();
    values.Email = email_->GetValue();
    values.Notes = notes_->GetValue();
    return values;
}

// The handlers do not compare with the stored text: typing a letter and deleting it again still
// counts as a change.
void OwnerInfoFrame::OnNameChanged(wxCommandEvent&) { modified_ = true; }
void OwnerInfoFrame::OnAddressChanged(wxCommandEvent&) { modified_ = true; }
void OwnerInfoFrame::OnPhoneChanged(wxCommandEvent&) { modified_ = true; }
void OwnerInfoFrame::OnFaxChanged(wxCommandEvent&) { modified_ = true; }
void OwnerInfoFrame::OnEmailChanged(wxCommandEvent&) { modified_ = true; }
void OwnerInfoFrame::OnNotesChanged(wxCommandEvent&) { modified_ = true; }

void OwnerInfoFrame::OnSaveChanges(wxCommandEvent&) {
    // Taken before the save, because a successful save makes this tab reload its fields. The
    // callback holds a reference to this snapshot, so it must outlive the call.
    const auto values = GetShownValues();
    if (SaveSelectedVehicle(this, lookup_, [&values](FleetDatabase& db, int32_t key) {
            return WriteOwnerInfo(db, key, values);
        })) {
        // Reached only when the save reports success; otherwise both buttons stay enabled and the
        // user can try again.
        modified_ = false;
    }
}

// Does not empty the fields: it puts the stored values back, without asking first.
void OwnerInfoFrame::OnClearChanges(wxCommandEvent&) { LoadOwnerInfo(); }

// Both buttons depend on the same flag, so they are enabled and disabled together.
void OwnerInfoFrame::OnUpdateSaveChanges(wxUpdateUIEvent& event) { event.Enable(modified_); }

void OwnerInfoFrame::OnUpdateClearChanges(wxUpdateUIEvent& event) { event.Enable(modified_); }

void OwnerInfoFrame::OnUpdateChangeNotice(wxUpdateUIEvent& event) { event.Show(modified_); }

wxString OwnerInfoFrame::BuildReportHtml() const {
    const VehicleRecordAccess access = AccessSelectedVehicle(lookup_);
    OwnerInfoValues values;
    // With no database the page is built from the values as constructed, so a report is still
    // produced.
    if (access.Database != nullptr) values = ReadOwnerInfo(*access.Database, access.Key);
    return BuildOwnerInfoPageHtml(values);
}

wxHtmlPrintout* OwnerInfoFrame::BuildPrintHtml() {
    return CreateReportPrintout(
        TabHostOf(this), wxString::Format(_("%s - Owner Info"), GetEditionProductNamePlain()),
        BuildReportHtml());
}

KestrixChildFrame* OwnerInfoFrame::Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                        const wxSize& size) {
    // The window belongs to its parent, which destroys it; the caller must not delete it.
    return new OwnerInfoFrame(frame, id, title, wxDefaultPosition, size);
}

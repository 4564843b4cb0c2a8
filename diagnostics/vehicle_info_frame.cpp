/*
 * Edits the selected vehicle's record in a form and writes it back on request. LoadVehicleInfo
 * copies the record into the controls, GetShownValues collects them again, and saving passes the
 * result to the database. Two flags steer this: modified_ drives the buttons and the red notice,
 * and converting_ stops the pounds and kilograms fields from answering each other's changes.
 * Pounds are what is stored; kilograms are worked out from them. Create leaves the form blank
 * until LoadVehicleInfo is called.
 */
#include "diagnostics/vehicle_info_frame.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/html/htmprint.h>
#include <wx/intl.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "app/report_printout.h"
#include "app/tab_host.h"
#include "session/vehicle_manager.h"
#include "settings/core/edition_profile.h"

namespace {

// The field where the main frame's status bar shows the vehicle.
constexpr int kDescriptionField = 2;

// Compares as unsigned before converting to int. A stored 4000000000 therefore gives kMaxWeight,
// where a direct cast would turn it negative.
int SpinValueOfPounds(uint32_t pounds) {
    return static_cast<int>(std::min<uint32_t>(pounds, static_cast<uint32_t>(kMaxWeight)));
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(VehicleInfoFrame, KestrixChildFrame);

// clang-format off
wxBEGIN_EVENT_TABLE(VehicleInfoFrame, KestrixChildFrame)
    EVT_TEXT(VehicleInfoFrame::kVinId, VehicleInfoFrame::OnTextChanged)
    EVT_TEXT(VehicleInfoFrame::kYearId, VehicleInfoFrame::OnTextChanged)
    EVT_TEXT(VehicleInfoFrame::kMakeId, VehicleInfoFrame::OnTextChanged)
    EVT_TEXT(VehicleInfoFrame::kModelId, VehicleInfoFrame::OnTextChanged)
    EVT_TEXT(VehicleInfoFrame::kTypeId, VehicleInfoFrame::OnTextChanged)
    EVT_TEXT(VehicleInfoFrame::kRegistrationId, VehicleInfoFrame::OnTextChanged)
    EVT_TEXT(VehicleInfoFrame::kEngineId, VehicleInfoFrame::OnTextChanged)
    EVT_TEXT(VehicleInfoFrame::kTransmissionId, VehicleInfoFrame::OnTextChanged)
    EVT_TEXT(VehicleInfoFrame::kNotesId, VehicleInfoFrame::OnTextChanged)
    EVT_SPINCTRL(VehicleInfoFrame::kPoundsId, VehicleInfoFrame::OnPoundsChanged)
    EVT_TEXT(VehicleInfoFrame::kPoundsId, VehicleInfoFrame::OnPoundsText)
    EVT_SPINCTRL(VehicleInfoFrame::kKilogramsId, VehicleInfoFrame::OnKilogramsChanged)
    EVT_TEXT(VehicleInfoFrame::kKilogramsId, VehicleInfoFrame::OnKilogramsText)
    EVT_BUTTON(VehicleInfoFrame::kSaveButtonId, VehicleInfoFrame::OnSaveChanges)
    EVT_BUTTON(VehicleInfoFrame::kClearButtonId, VehicleInfoFrame::OnClearChanges)
    EVT_UPDATE_UI(VehicleInfoFrame::kSaveButtonId, VehicleInfoFrame::OnUpdateSaveChanges)
    EVT_UPDATE_UI(VehicleInfoFrame::kClearButtonId, VehicleInfoFrame::OnUpdateClearChanges)
    EVT_UPDATE_UI(VehicleInfoFrame::kChangesNoticeId, VehicleInfoFrame::OnUpdateChangesMessage)
wxEND_EVENT_TABLE();
// clang-format on

VehicleInfoFrame::VehicleInfoFrame(wxAuiMDIParentFrame* parent, wxWindowID id,
                                   const wxString& title, const wxPoint& position,
                                   const wxSize& size, long style) {
    Create(parent, id, title, position, size, style);
}

bool VehicleInfoFrame::Create(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                              const wxPoint& position, const wxSize& size, long style) {
    KestrixChildFrame::Create(parent, id, title, position, size, style);
    CreateControls();
    // The page was sized before it had controls: lay them out now.
    Layout();
    Centre(wxBOTH);
    return true;
}

// The grid fills from left to right in two columns, so the order of the Add calls decides the
// layout: each row needs exactly one label cell followed by one field cell.
void VehicleInfoFrame::CreateControls() {
    auto* panel = new wxScrolledWindow(this, kPanelId, wxDefaultPosition, wxDefaultSize,
                                       wxHSCROLL | wxVSCROLL, "panel");
    panel->SetScrollRate(1, 1);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    SetSizer(frameSizer);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);

    auto* status = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Change Status"));
    sizer->Add(status, 0, wxEXPAND | wxALL, 5);
    // The controls are children of the box, not of the panel. Their command and update events
    // still travel up through the parents to this frame's event table.
    wxWindow* statusBox = status->GetStaticBox();
    status->Add(new wxButton(statusBox, kSaveButtonId, _("Save Changes")), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 5);
    status->Add(new wxButton(statusBox, kClearButtonId, _("Clear Changes")), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // No member is needed: OnUpdateChangesMessage shows or hides the notice through its id.
    auto* notice =
        new wxStaticText(statusBox, kChangesNoticeId,
                         _("You have made changes. You must click the save button to save them."));
    notice->SetForegroundColour(wxColour(255, 0, 0));
    status->Add(notice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* info = new wxStaticBoxSizer(wxHORIZONTAL, panel, _("Vehicle Information"));
    sizer->Add(info, 1, wxEXPAND | wxALL, 5);
    wxWindow* box = info->GetStaticBox();
    // Two columns and as many rows as get added. The second column takes the spare width, so the
    // fields grow and the labels do not.
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    info->Add(grid, 1, wxEXPAND | wxALL, 5);

    auto addLabel = [&](const wxString& text) {
        grid->Add(new wxStaticText(box, wxID_STATIC, text), 0,
                  wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    // Adds the label and its field together, which keeps the two grid columns paired.
    auto addText = [&](const wxString& label, int id) {
        addLabel(label);
        auto* text = new wxTextCtrl(box, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
        grid->Add(text, 0, wxEXPAND | wxALL, 5);
        return text;
    };
    vin_ = addText(_("VIN:"), kVinId);
    year_ = addText(_("Year:"), kYearId);
    make_ = addText(_("Make:"), kMakeId);
    model_ = addText(_("Model:"), kModelId);
    type_ = addText(_("Type:"), kTypeId);
    registration_ = addText(_("Registration:"), kRegistrationId);
    engine_ = addText(_("Engine:"), kEngineId);
    transmission_ = addText(_("Transmission:"), kTransmissionId);

    addLabel(_("Weight:"));
    // Both spin controls share this sizer, so the weight takes a single field cell and the row
    // count stays right.
    auto* weight = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(weight, 0, wxEXPAND | wxALL, 0);
    // The same upper limit applies to both units, although the same number means a different
    // weight in each.
    auto addSpin = [&](const wxString& label, int id) {
        weight->Add(new wxStaticText(box, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                    5);
        auto* spin = new wxSpinCtrl(box, id, "0", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS,
                                    0, kMaxWeight, 0);
        weight->Add(spin, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return spin;
    };
    pounds_ = addSpin(_("Pounds:"), kPoundsId);
    kilograms_ = addSpin(_("Kilograms:"), kKilogramsId);

    // Three labels stacked in one cell all stand beside the single notes box; there is just one
    // Notes value behind them.
    auto* notesLabels = new wxBoxSizer(wxVERTICAL);
    grid->Add(notesLabels, 0, wxALIGN_RIGHT | wxALL, 0);
    for (const wxString& label : {_("Notes:"), _("Modifications:"), _("Customizations:")}) {
        notesLabels->Add(new wxStaticText(box, wxID_STATIC, label), 0, wxALIGN_RIGHT | wxALL, 5);
    }
    notes_ = new wxTextCtrl(box, kNotesId, wxEmptyString, wxDefaultPosition, wxSize(-1, 200),
                            wxTE_MULTILINE | wxWANTS_CHARS);
    grid->Add(notes_, 1, wxEXPAND | wxALL, 5);
    // Rows count from 0: the eight text fields take rows 0 to 7, the weight row 8 and the notes
    // row 9. Adding a row above the notes means raising this number, or another row would take the
    // spare height.
    grid->AddGrowableRow(9);
}

// Covers the text fields only. The weight ids give null, because those controls are spin controls.
wxTextCtrl* VehicleInfoFrame::GetText(int id) const {
    switch (id) {
        case kVinId: return vin_;
        case kYearId: return year_;
        case kMakeId: return make_;
        case kModelId: return model_;
        case kTypeId: return type_;
        case kRegistrationId: return registration_;
        case kEngineId: return engine_;
        case kTransmissionId: return transmission_;
        case kNotesId: return notes_;
        default: return nullptr;
    }
}

// Overwrites the whole form, unsaved edits included. Without a database for the selected vehicle,
// the default values are shown, so nothing of the previous vehicle stays behind.
void VehicleInfoFrame::LoadVehicleInfo() {
    const VehicleRecordAccess access = AccessSelectedVehicle(lookup_);
    VehicleInfoValues values;
    if (access.Database != nullptr) values = ReadVehicleInfo(*access.Database, access.Key);
    vin_->SetValue(values.Vin);
    year_->SetValue(values.Year);
    make_->SetValue(values.Make);
    model_->SetValue(values.Model);
    type_->SetValue(values.Type);
    registration_->SetValue(values.Registration);
    engine_->SetValue(values.Engine);
    transmission_->SetValue(values.Transmission);
    // Setting either weight raises a text event. With the flag up those events are ignored;
    // otherwise the kilograms event would convert back and could change the pounds just loaded.
    converting_ = true;
    // A stored weight past the spin's range shows as its end.
    const int pounds = SpinValueOfPounds(values.WeightPounds);
    pounds_->SetValue(pounds);
    // Worked out from the limited pounds and not from the stored figure, so that the two fields
    // agree.
    kilograms_->SetValue(static_cast<int>(PoundsToKilograms(static_cast<uint32_t>(pounds))));
    converting_ = false;
    notes_->SetValue(values.Notes);
    // Uses the values as stored. The owner's name is needed only here; the form has no field for
    // it.
    ShowStatusDescription(DescribeVehicleForStatus(values.OwnerName, values.Year, values.Make,
                                                   values.Model, values.Type));
    // Setting the controls raised their change events.
    modified_ = false;
}

// Gathers what the form can edit, so OwnerName stays at its default. Kilograms are left out
// because pounds carry the weight.
VehicleInfoValues VehicleInfoFrame::GetShownValues() const {
    VehicleInfoValues values;
    values.Vin = vin_->GetValue();
    values.Year = year_->GetValue();
    values.Make = make_->GetValue();
    values.Model = model_->GetValue();
    values.Type = type_->GetValue();
    values.Registration = registration_->GetValue();
    values.Engine = engine_->GetValue();
    values.Transmission = transmission_->GetValue();
    // Keeps a negative number from wrapping round: -1 would become 4294967295 as unsigned.
    values.WeightPounds = static_cast<uint32_t>(std::max(0, pounds_->GetValue()));
    values.Notes = notes_->GetValue();
    return values;
}

// The description is silently dropped when there is no parent frame, no status bar, or fewer than
// three fields, since field 2 is the third.
void VehicleInfoFrame::ShowStatusDescription(const wxString& description) {
    wxFrame* frame = GetMDIParentFrame();
    wxStatusBar* bar = frame != nullptr ? frame->GetStatusBar() : nullptr;
    if (bar != nullptr && bar->GetFieldsCount() > kDescriptionField) {
        bar->SetStatusText(description, kDescriptionField);
    }
}

// Shared by the text fields and the notes. It does not compare with the stored record, so typing a
// value back to what it was still counts as a change.
void VehicleInfoFrame::OnTextChanged(wxCommandEvent&) { modified_ = true; }

// Keeps kilograms in step after a change of pounds. The flag is up only while the other field is
// being set, so that field's text event does not start a conversion back.
void VehicleInfoFrame::ConvertPounds() {
    converting_ = true;
    kilograms_->SetValue(static_cast<int>(
        PoundsToKilograms(static_cast<uint32_t>(std::max(0, pounds_->GetValue())))));
    converting_ = false;
    modified_ = true;
}

// The mirror of ConvertPounds. Since only pounds are saved, the weight entered here is stored as
// its converted value, and the next load works the kilograms out again from that.
void VehicleInfoFrame::ConvertKilograms() {
    converting_ = true;
    pounds_->SetValue(KilogramsToPounds(kilograms_->GetValue()));
    converting_ = false;
    modified_ = true;
}

// No converting_ check is needed: wxSpinCtrl sends this event for the user's changes and not for
// SetValue.
void VehicleInfoFrame::OnPoundsChanged(wxSpinEvent&) { ConvertPounds(); }

// Handles typed digits, but SetValue raises the same event. Without the check, the two fields
// would keep setting each other and could overwrite the number being typed.
void VehicleInfoFrame::OnPoundsText(wxCommandEvent&) {
    if (!converting_) ConvertPounds();
}

void VehicleInfoFrame::OnKilogramsChanged(wxSpinEvent&) { ConvertKilograms(); }

void VehicleInfoFrame::OnKilogramsText(wxCommandEvent&) {
    if (!converting_) ConvertKilograms();
}

void VehicleInfoFrame::OnSaveChanges(wxCommandEvent&) {
    // The values are taken once, before the save starts. The callback holds them by reference, so
    // it may run only during this call.
    const auto values = GetShownValues();
    if (SaveSelectedVehicle(this, lookup_, [&values](FleetDatabase& db, int32_t key) {
            return WriteVehicleInfo(db, key, values);
        })) {
        // Reached only if the save succeeded. After a failure the edits, the notice and both
        // buttons stay, and the user can save again.
        modified_ = false;
    }
}

// No earlier copy is kept: the record is read again from the database, which also resets
// modified_.
void VehicleInfoFrame::OnClearChanges(wxCommandEvent&) { LoadVehicleInfo(); }

// wxWidgets asks for the state again as it updates the interface, so code that changes modified_
// need not touch the buttons or the notice.
void VehicleInfoFrame::OnUpdateSaveChanges(wxUpdateUIEvent& event) { event.Enable(modified_); }

void VehicleInfoFrame::OnUpdateClearChanges(wxUpdateUIEvent& event) { event.Enable(modified_); }

void VehicleInfoFrame::OnUpdateChangesMessage(wxUpdateUIEvent& event) { event.Show(modified_); }

// Reads the database and not the controls, so unsaved edits do not appear in the report, and a
// stored weight is passed on without the spin control's limit. Without a database the page is
// built from default values.
wxString VehicleInfoFrame::BuildReportHtml() const {
    const VehicleRecordAccess access = AccessSelectedVehicle(lookup_);
    VehicleInfoValues values;
    if (access.Database != nullptr) values = ReadVehicleInfo(*access.Database, access.Key);
    return BuildVehicleInfoPageHtml(values);
}

wxHtmlPrintout* VehicleInfoFrame::BuildPrintHtml() {
    return CreateReportPrintout(
        TabHostOf(this), wxString::Format(_("%s - Vehicle Info"), GetEditionProductNamePlain()),
        BuildReportHtml());
}

// Builds the tab without loading a vehicle; the parent frame owns the result.
KestrixChildFrame* VehicleInfoFrame::Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                          const wxSize& size) {
    return new VehicleInfoFrame(frame, id, title, wxDefaultPosition, size);
}

/*
 * Edits the values of one vehicle and keeps its four drop-down boxes in step with the OBD-II
 * worker. The values are set before the dialog runs, and its initialization shows them and sends
 * the first requests. After that, a text change in a box copies all four texts into the values and
 * posts two commands, one for the matching lists and one for the vehicle key. The answers come
 * back as events to the dialog: lists refill the boxes without touching their text, and the key
 * goes into the values. OK checks the fields before it closes, and ending the dialog cuts off
 * further replies.
 */
#include "session/vehicle_settings_dialog.h"

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "settings/core/global_settings.h"

wxIMPLEMENT_DYNAMIC_CLASS(VehicleSettingsDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(VehicleSettingsDialog, wxDialog)
    EVT_INIT_DIALOG(VehicleSettingsDialog::OnInitDialog)
    EVT_TEXT(VehicleSettingsDialog::ID_YEAR, VehicleSettingsDialog::OnBoxText)
    EVT_TEXT(VehicleSettingsDialog::ID_MAKE, VehicleSettingsDialog::OnBoxText)
    EVT_TEXT(VehicleSettingsDialog::ID_MODEL, VehicleSettingsDialog::OnBoxText)
    EVT_TEXT(VehicleSettingsDialog::ID_TYPE, VehicleSettingsDialog::OnBoxText)
    EVT_CUSTOM(EVT_VEHICLE_LISTS, wxID_ANY, VehicleSettingsDialog::OnVehicleLists)
    EVT_CUSTOM(EVT_VEHICLE_KEY, wxID_ANY, VehicleSettingsDialog::OnVehicleKey)
    EVT_HYPERLINK(VehicleSettingsDialog::ID_CANT_FIND_LINK,
                  VehicleSettingsDialog::OnCantFindVehicle)
    EVT_BUTTON(wxID_OK, VehicleSettingsDialog::OnOk)
wxEND_EVENT_TABLE();
// clang-format on

namespace {

// The question of each box when "Other..." is picked: caption, message.
struct BoxPrompt {
    int id;
    const char* caption;
    const char* message;
};
// There is one entry for each box that GetBox knows, and OnBoxText depends on that when it looks
// up the prompt. The texts are only marked here and are translated when the question is shown.
const BoxPrompt kPrompts[] = {
    {VehicleSettingsDialog::ID_YEAR, wxTRANSLATE("Input Year"),
     wxTRANSLATE("Please type in the year:")},
    {VehicleSettingsDialog::ID_MAKE, wxTRANSLATE("Input Make"),
     wxTRANSLATE("Please type in the make:")},
    {VehicleSettingsDialog::ID_MODEL, wxTRANSLATE("Input Model"),
     wxTRANSLATE("Please type in the model:")},
    {VehicleSettingsDialog::ID_TYPE, wxTRANSLATE("Input Type"),
     wxTRANSLATE("Please type in the type:")},
};

// Holds a flag set for its scope.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), old_(flag) { flag_ = true; }
    // Restores the earlier value rather than false, so scopes can nest. While OnBoxText waits for
    // the user's answer with the flag set, a list reply can run FillComboBox; its inner scope then
    // ends with the flag still true, as the outer one needs.
    ~FlagScope() { flag_ = old_; }

private:
    bool& flag_;
    bool old_;
};

}  // namespace

// By default commands go to the worker. The other constructor delegates here, so both start with a
// working sink.
VehicleSettingsDialog::VehicleSettingsDialog()
    : sink_([](const wxEvent& command) { PostObdiiCommand(command); }) {}

VehicleSettingsDialog::VehicleSettingsDialog(wxWindow* parent, wxWindowID id,
                                             const wxString& caption, const wxPoint& pos,
                                             const wxSize& size, long style)
    : VehicleSettingsDialog() {
    Create(parent, id, caption, pos, size, style);
}

VehicleSettingsDialog::~VehicleSettingsDialog() = default;

bool VehicleSettingsDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                   const wxPoint& pos, const wxSize& size, long style) {
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, "dialog")) return false;
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre();
    // The name used last is only a default. A later SetValues replaces the whole set of values,
    // this name included.
    if (GlobalSettings* settings = GetGlobalSettings()) {
        values_.ownerName = settings->GetLastUsedOwnerName();
    }
    Layout();
    Fit();
    return true;
}

void VehicleSettingsDialog::CreateControls() {
    wxBoxSizer* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    wxBoxSizer* groups = new wxBoxSizer(wxHORIZONTAL);
    top->Add(groups, 1, wxEXPAND | wxALL, 5);

    wxStaticBoxSizer* details = new wxStaticBoxSizer(wxVERTICAL, this, _("Vehicle Details"));
    groups->Add(details, 1, wxEXPAND | wxALL, 5);
    // The controls inside each group are children of its static box, not of the dialog, so box and
    // contents belong together as windows.
    wxWindow* detailsBox = details->GetStaticBox();
    wxFlexGridSizer* detailGrid = new wxFlexGridSizer(2, 5, 5);
    detailGrid->AddGrowableCol(1);
    details->Add(detailGrid, 0, wxEXPAND | wxALL, 5);
    // Pairs each label and id with the address of the member that receives the box, so that one
    // loop creates all four. Every other method reads these members, which are null until this has
    // run.
    const struct {
        const char* label;
        int id;
        wxComboBox** box;
    } kBoxes[] = {
        {wxTRANSLATE("Year:"), ID_YEAR, &year_},
        {wxTRANSLATE("Make:"), ID_MAKE, &make_},
        {wxTRANSLATE("Model:"), ID_MODEL, &model_},
        {wxTRANSLATE("Type:"), ID_TYPE, &type_},
    };
    for (const auto& entry : kBoxes) {
        detailGrid->Add(new wxStaticText(detailsBox, wxID_STATIC, wxGetTranslation(entry.label)), 0,
                        wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
        *entry.box = new wxComboBox(detailsBox, entry.id, wxEmptyString, wxDefaultPosition,
                                    wxDefaultSize, 0, nullptr, wxCB_DROPDOWN);
        detailGrid->Add(*entry.box, 1, wxEXPAND);
    }
    details->Add(new wxStaticLine(detailsBox, wxID_STATIC), 0, wxEXPAND | wxLEFT | wxRIGHT, 20);
    details->Add(new wxHyperlinkCtrl(detailsBox, ID_CANT_FIND_LINK, _("Can't find your vehicle?"),
                                     wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                     wxHL_ALIGN_CENTRE | wxNO_BORDER),
                 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    details->Add(new wxStaticLine(detailsBox, wxID_STATIC), 0, wxEXPAND | wxLEFT | wxRIGHT, 20);

    wxStaticBoxSizer* other = new wxStaticBoxSizer(wxVERTICAL, this, _("Other Information"));
    groups->Add(other, 1, wxEXPAND | wxALL, 5);
    wxWindow* otherBox = other->GetStaticBox();
    wxFlexGridSizer* otherGrid = new wxFlexGridSizer(2, 5, 5);
    otherGrid->AddGrowableCol(1);
    other->Add(otherGrid, 0, wxEXPAND | wxALL, 5);
    otherGrid->Add(new wxStaticText(otherBox, wxID_STATIC, _("Owner Name:")), 0,
                   wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    ownerName_ = new wxTextCtrl(otherBox, ID_OWNER_NAME, wxEmptyString);
    otherGrid->Add(ownerName_, 1, wxEXPAND);
    otherGrid->Add(new wxStaticText(otherBox, wxID_STATIC, _("(Optional) VIN:")), 0,
                   wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
    vin_ = new wxTextCtrl(otherBox, ID_VIN, wxEmptyString);
    otherGrid->Add(vin_, 1, wxEXPAND);
    other->Add(new wxStaticText(otherBox, wxID_STATIC,
                                _("The software will automatically try to read\nthe VIN from the "
                                  "vehicle when you connect."),
                                wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL),
               0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    wxStdDialogButtonSizer* buttons = new wxStdDialogButtonSizer;
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    wxButton* ok = new wxButton(this, wxID_OK, _("&OK"));
    // Makes Enter in the form act as OK.
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    // Realize puts the buttons in the platform's usual order and has to come after they are all
    // added.
    buttons->Realize();
}

// Maps an event's id to its box. StoredValue maps the same four ids to the stored texts, so a new
// box needs an entry in both and in kPrompts.
wxComboBox* VehicleSettingsDialog::GetBox(int id) const {
    switch (id) {
        case ID_YEAR: return year_;
        case ID_MAKE: return make_;
        case ID_MODEL: return model_;
        case ID_TYPE: return type_;
        default: return nullptr;
    }
}

wxString* VehicleSettingsDialog::StoredValue(int id) {
    switch (id) {
        case ID_YEAR: return &values_.year;
        case ID_MAKE: return &values_.make;
        case ID_MODEL: return &values_.model;
        case ID_TYPE: return &values_.type;
        default: return nullptr;
    }
}

void VehicleSettingsDialog::PostCommand(const wxEvent& command) {
    // An empty sink drops the command silently, and the dialog then just gets no reply.
    if (sink_) sink_(command);
}

// The stored texts double as the record of what was last asked for: OnBoxText compares a box with
// them to see whether anything changed.
void VehicleSettingsDialog::CopyBoxTexts() {
    values_.year = year_->GetValue();
    values_.make = make_->GetValue();
    values_.model = model_->GetValue();
    values_.type = type_->GetValue();
}

void VehicleSettingsDialog::RequestVehicleLists() {
    CopyBoxTexts();
    // The dialog passes itself as the receiver, and the reply arrives in OnVehicleLists.
    PostCommand(
        GetVehicleListsCommandEvent(this, values_.year, values_.make, values_.model, values_.type));
}

void VehicleSettingsDialog::RequestVehicleKey() {
    CopyBoxTexts();
    // The reply arrives in OnVehicleKey; until then the stored key is the previous one.
    PostCommand(
        GetVehicleKeyCommandEvent(this, values_.year, values_.make, values_.model, values_.type));
}

void VehicleSettingsDialog::FillComboBox(wxComboBox* box, const StringArray& list) {
    wxArrayString items;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        items.Add(wxString::FromUTF8(list.Item(i)->c_str()));
    }
    // OnBoxText recognizes this entry by comparing with the same translated text, so the two must
    // stay identical.
    items.Add(_("Other..."));

    // Rebuilding the items can raise text events. Without the flag they would count as user input
    // and post new requests, whose replies would rebuild the items again.
    FlagScope changing(changingBoxes_);
    box->Freeze();
    // Clear discards the text along with the items, so text, insertion point and selection are
    // saved first. A reply can come while the user is typing, and the typing must go on
    // undisturbed.
    const wxString text = box->GetValue();
    const long insertionPoint = box->GetInsertionPoint();
    long from = 0, to = 0;
    box->GetSelection(&from, &to);
    box->Clear();
    box->Append(items);
    // The text goes back first, because the insertion point and the selection are positions within
    // it. The selection comes last, as setting the insertion point would drop it.
    box->ChangeValue(text);
    box->SetInsertionPoint(insertionPoint);
    box->SetSelection(from, to);
    box->Thaw();
    box->Refresh();
}

void VehicleSettingsDialog::EndModal(int retCode) {
    // From here on the worker's replies no longer reach the dialog, and none still queued in it
    // is handled.
    WithdrawObdiiReplyTarget(this);
    // Both reply handlers test this flag first. EndModal is virtual, so the default handling of
    // Cancel in a modal dialog comes through here as well as OnOk.
    ended_ = true;
    wxDialog::EndModal(retCode);
}

void VehicleSettingsDialog::OnInitDialog(wxInitDialogEvent& event) {
    {
        FlagScope changing(changingBoxes_);
        // ChangeValue sets the text without sending a text event, unlike SetValue.
        year_->ChangeValue(values_.year);
        make_->ChangeValue(values_.make);
        model_->ChangeValue(values_.model);
        type_->ChangeValue(values_.type);
        ownerName_->ChangeValue(values_.ownerName);
        vin_->ChangeValue(values_.vin);
    }
    // The requests read the boxes back into the values, so they must follow the lines that fill
    // the boxes; otherwise empty texts would overwrite the values set by the caller.
    RequestVehicleLists();
    RequestVehicleKey();
    event.Skip();
}

void VehicleSettingsDialog::OnBoxText(wxCommandEvent& event) {
    if (changingBoxes_) return;
    wxComboBox* box = GetBox(event.GetId());
    wxString* stored = StoredValue(event.GetId());
    if (box == nullptr || stored == nullptr) return;

    // Picking the last entry asks for a text instead of taking the entry's own words as the value.
    if (box->GetValue() == _("Other...")) {
        FlagScope changing(changingBoxes_);
        const BoxPrompt* prompt = nullptr;
        for (const BoxPrompt& p : kPrompts) {
            if (p.id == event.GetId()) prompt = &p;
        }
        // This runs a nested modal loop, during which the box still shows the picked entry; the
        // flag keeps any text event in that time from being handled.
        wxString answer =
            wxGetTextFromUser(wxGetTranslation(prompt->message), wxGetTranslation(prompt->caption),
                              wxEmptyString, this, wxDefaultCoord, wxDefaultCoord, true);
        // An empty answer, from Cancel or from an empty field, brings back the previous text. With
        // "2005" stored, the box shows "2005" again, the comparison below finds no change and
        // nothing is posted.
        if (answer.empty()) answer = *stored;
        // The search ignores case: typing "ford" when "Ford" is listed finds that item, and
        // selecting it puts the listed spelling in the box. An answer that is not found is added
        // as a new item.
        int item = box->FindString(answer, false);
        if (!answer.empty() && item == wxNOT_FOUND) item = box->Append(answer);
        box->ChangeValue(answer);
        if (item != wxNOT_FOUND) box->SetSelection(item);
    }
    // Any real change posts both requests, since the lists and the key each depend on all four
    // texts. The first request already updates the stored texts, so the comparison has to be made
    // once, before both.
    if (box->GetValue() != *stored) {
        RequestVehicleLists();
        RequestVehicleKey();
    }
}

void VehicleSettingsDialog::OnVehicleLists(wxEvent& event) {
    if (ended_) return;
    // The cast relies on the event table, which binds this handler to EVT_VEHICLE_LISTS alone.
    const VehicleListsEvent& lists = static_cast<const VehicleListsEvent&>(event);
    FillComboBox(year_, lists.GetYears());
    FillComboBox(make_, lists.GetMakes());
    FillComboBox(model_, lists.GetModels());
    FillComboBox(type_, lists.GetTypes());
}

void VehicleSettingsDialog::OnVehicleKey(wxEvent& event) {
    if (ended_) return;
    // Only the value is kept and no control shows it; the caller finds it through GetValues.
    values_.obdiiKey = static_cast<const VehicleKeyEvent&>(event).GetVehicleKey();
}

void VehicleSettingsDialog::OnCantFindVehicle(wxHyperlinkEvent& event) {
    (void)event;  // no address to open: only the message
    const char* const kPieces[] = {
        wxTRANSLATE("If you don't see your vehicle listed, then please contact us!\n"),
        "\n",
        wxTRANSLATE("Please note that we don't support all vehicle manufacturers at this time.\n"),
        wxTRANSLATE("Only contact us if we support your vehicle manufacturer, but you can't find "
                    "the vehicle.\n"),
        "\n",
        wxTRANSLATE("If we don't support your vehicle manufacturer at this time, you can still\n"),
        wxTRANSLATE("use the generic diagnostics on the vehicle. Just manually fill in the vehicle "
                    "details.\n"),
    };
    wxString text;
    // Each piece is translated on its own, so the pieces must match the catalogue's entries
    // exactly, line breaks included.
    for (const char* piece : kPieces) text += wxGetTranslation(piece);
    wxMessageBox(text, _("Can't find your vehicle?"), wxOK | wxICON_INFORMATION | wxCENTRE, this);
}

void VehicleSettingsDialog::OnOk(wxCommandEvent& event) {
    (void)event;
    // The values are taken from the controls before the checks. If a check fails, they are already
    // changed but the dialog stays open, and the next OK reads them again.
    CopyBoxTexts();
    values_.diagnosticType = kObdiiCompliantVehicle;
    values_.ownerName = ownerName_->GetValue();
    values_.vin = vin_->GetValue();
    // All four texts are required, but they may be typed freely and need not come from the lists.
    // The VIN is not checked, as it is optional.
    if (values_.year.empty() || values_.make.empty() || values_.model.empty() ||
        values_.type.empty()) {
        wxMessageBox(wxGetTranslation("Please fill in all the vehicle details. If your vehicle "
                                      "year, make, model, or type is not listed, please enter it "
                                      "manually."),
                     _("You have not selected a vehicle!"), wxOK | wxICON_ERROR | wxCENTRE, this);
        return;
    }
    if (values_.ownerName.empty()) {
        wxMessageBox(_("Please fill in the owner name."), _("Error"),
                     wxOK | wxICON_ERROR | wxCENTRE, this);
        return;
    }
    // The name is remembered only once every check has passed, so a rejected form does not change
    // the default that Create offers next time.
    if (GlobalSettings* settings = GetGlobalSettings()) {
        settings->SetLastUsedOwnerName(values_.ownerName);
    }
    EndModal(wxID_OK);
}

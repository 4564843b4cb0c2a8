/*
 * Builds the calculator window and carries input between its controls and the engine. A button's
 * ID is kFirstKeyId plus its CalcKey value, so one handler serves the keys and gets the key back
 * by subtraction. Key presses and box clicks change the engine first; ShowEngine then copies its
 * display text and box states back to the controls, which hold no state of their own that counts.
 * CreateControls has to run before anything touches the display or the boxes.
 */
#include "tools/calculator/pcalc.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include "resources/builtin_images.h"
#include "settings/core/edition_profile.h"

wxIMPLEMENT_CLASS(PCalc, wxFrame);

namespace {

// The default colour gives wxNullColour, which leaves the button with the toolkit's own text
// colour.
wxColour CalcKeyTextColour(CalcKeyColour colour) {
    switch (colour) {
        case CalcKeyColour::kMagenta: return wxColour(255, 0, 255);
        case CalcKeyColour::kRed: return wxColour(255, 0, 0);
        case CalcKeyColour::kBlue: return wxColour(0, 0, 255);
        case CalcKeyColour::kDefault: break;
    }
    return wxNullColour;
}

int CalcKeyId(CalcKey key) { return PCalc::kFirstKeyId + static_cast<int>(key); }

// A key of the size, wider when its label needs it (a translated one may).
wxButton* CalcKeyButton(wxWindow* parent, const CalcKeyInfo& info, const wxSize& size) {
    auto* button = new wxButton(parent, CalcKeyId(info.Key), wxGetTranslation(info.Label),
                                wxDefaultPosition, size, wxBU_EXACTFIT);
    button->SetForegroundColour(CalcKeyTextColour(info.Colour));
    wxSize fit = button->GetBestSize();
    // IncTo raises each dimension separately and never shrinks one: a best size of 50x23 against
    // 36x29 becomes 50x29.
    fit.IncTo(size);
    button->SetMinSize(fit);
    button->SetSize(fit);
    return button;
}

// A grid of keys, first to last in CalcKey order, with the 4-pixel gaps.
wxGridSizer* CalcKeyGrid(wxWindow* parent, int columns, CalcKey first, CalcKey last) {
    auto* grid = new wxGridSizer(columns, 4, 4);
    // Both ends are included, and the keys' places follow their enum values, so a key inserted
    // into CalcKey between first and last appears here and shifts those after it.
    for (int k = static_cast<int>(first); k <= static_cast<int>(last); ++k) {
        const CalcKeyInfo& info = GetCalcKeyInfo(static_cast<CalcKey>(k));
        grid->Add(CalcKeyButton(parent, info, wxSize(36, 29)), 0, wxEXPAND);
    }
    return grid;
}

}  // namespace

PCalc::PCalc(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
             const wxSize& size, long style) {
    // The base was default-constructed, so the window exists only from this call on; the child
    // controls need it as their parent.
    wxFrame::Create(parent, id, title, position, size, style, "frame");
    CreateControls();
    const wxIcon icon = LoadIconFromArchive("kestrix16x16.png", wxBITMAP_TYPE_PNG);
    if (icon.IsOk()) SetIcon(icon);
    // Fits the frame to its contents and makes that the minimum, so it needs the sizer set by
    // CreateControls and must precede Centre, which uses the final size.
    GetSizer()->SetSizeHints(this);
    Centre();
    SetTitle(wxString::Format(_("%s Calculator"), GetEditionProductName()));
    // The ID range includes its last value, hence the minus one.
    Bind(wxEVT_BUTTON, &PCalc::OnKey, this, kFirstKeyId,
         kFirstKeyId + static_cast<int>(kCalcKeyCount) - 1);
    Bind(wxEVT_CHECKBOX, &PCalc::OnBox, this, kInvId, kHypId);
}

void PCalc::CreateControls() {
    auto* panel = new wxPanel(this);
    auto* top = new wxBoxSizer(wxVERTICAL);
    display_ = new wxTextCtrl(panel, kDisplayId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxTE_RIGHT | wxTE_READONLY);
    top->Add(display_, 0, wxEXPAND | wxALL, 4);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* boxes = new wxStaticBoxSizer(wxHORIZONTAL, panel, wxEmptyString);
    inv_ = new wxCheckBox(boxes->GetStaticBox(), kInvId, _("Inv"));
    hyp_ = new wxCheckBox(boxes->GetStaticBox(), kHypId, _("Hyp"));
    boxes->Add(inv_, 0, wxALL, 2);
    boxes->Add(hyp_, 0, wxALL, 2);
    row->Add(boxes, 0, wxALIGN_CENTER_VERTICAL);
    row->AddStretchSpacer();
    // These three skip CalcKeyGrid and keep the standard button look, but their IDs follow the
    // same scheme, so OnKey handles them too.
    for (CalcKey key : {CalcKey::kBackspace, CalcKey::kAllClear, CalcKey::kClear}) {
        row->Add(new wxButton(panel, CalcKeyId(key), wxGetTranslation(GetCalcKeyInfo(key).Label)),
                 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    }
    top->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 4);

    auto* keys = new wxBoxSizer(wxHORIZONTAL);
    keys->Add(CalcKeyGrid(panel, 4, CalcKey::kSin, CalcKey::kMemoryClear), 0, wxRIGHT, 8);
    keys->Add(CalcKeyGrid(panel, 4, CalcKey::k7, CalcKey::kAdd), 0, wxRIGHT, 8);
    auto* logic = new wxBoxSizer(wxVERTICAL);
    // The "=" key's 76 pixels are two 36-pixel keys and the 4-pixel gap between them.
    logic->Add(CalcKeyGrid(panel, 2, CalcKey::kMod, CalcKey::kPi));
    // "=" spans the two columns above it.
    logic->Add(CalcKeyButton(panel, GetCalcKeyInfo(CalcKey::kEquals), wxSize(76, 29)), 0,
               wxEXPAND | wxTOP, 4);
    keys->Add(logic);
    top->Add(keys, 0, wxALL, 4);
    panel->SetSizer(top);

    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    SetSizer(frameSizer);
}

void PCalc::ShowEngine() {
    // ChangeValue sends no text event, and setting a check box from code sends no click, so this
    // cannot lead back into OnBox.
    display_->ChangeValue(wxString::FromUTF8(engine_.Display()));
    inv_->SetValue(engine_.InverseBox());
    hyp_->SetValue(engine_.HyperbolicBox());
}

void PCalc::PressKey(CalcKey key) {
    engine_.Press(key);
    ShowEngine();
    if (GetCalcKeyInfo(key).TakesFocus) display_->SetFocus();
}

void PCalc::OnKey(wxCommandEvent& event) {
    PressKey(static_cast<CalcKey>(event.GetId() - kFirstKeyId));
}

// The toolkit has already toggled the box, so its value is the new state.
void PCalc::OnBox(wxCommandEvent& event) {
    if (event.GetId() == kInvId) {
        engine_.SetInverseBox(inv_->GetValue());
    } else {
        engine_.SetHyperbolicBox(hyp_->GetValue());
    }
    ShowEngine();
}

/*
 * Creates the two windows that help a user whose Data View is empty: a white panel with red hints,
 * and a modal question with buttons for the next step. Both are built in two stages, a default
 * constructor and then Create, which makes the window, fills it with controls and fits it to them.
 * The panel has no state and handles no events. The dialog checks the global settings before it
 * appears, and its three answer buttons share one handler that stores the "never ask" tick and
 * ends the dialog with the button's id.
 */
#include "logging/data_view_overlay.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "app/core/global_accessors.h"
#include "resources/builtin_images.h"
#include "settings/core/global_settings.h"

wxIMPLEMENT_DYNAMIC_CLASS(DataViewOverlay, wxPanel);
wxIMPLEMENT_DYNAMIC_CLASS(DataViewPromptDialog, wxDialog);

bool DataViewOverlay::Create(wxWindow* parent, wxWindowID id, const wxPoint& position,
                             const wxSize& size, long style) {
    if (!wxPanel::Create(parent, id, position, size, style, "panel")) return false;
    CreateControls();
    // Fits the window to its contents and makes that the minimum size, so it has to follow
    // CreateControls; centring comes last because it depends on the final size.
    if (GetSizer() != nullptr) GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void DataViewOverlay::CreateControls() {
    SetBackgroundColour(wxColour(255, 255, 255));
    wxBoxSizer* row = new wxBoxSizer(wxHORIZONTAL);
    SetSizer(row);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    // The column takes the full width through its proportion of 1, while the alignment flag keeps
    // it in the middle of the height.
    row->Add(column, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Each whole text, line breaks included, is the key for the translation lookup in the loop.
    // Changing even one break means the catalogues need the new key.
    const char* const texts[] = {
        wxTRANSLATE("There is no data to display."),
        wxTRANSLATE("To view live or previously recorded sensor data, please\nstart data logging "
                    "by clicking the monitor or record\nbuttons on the toolbar below, or open a "
                    "previously\nsaved log file."),
        wxTRANSLATE("To select which parameters to monitor or record, please\ngo to the PID "
                    "Config tab to change the PID selector or\nmanage PID settings."),
    };
    for (const char* text : texts) {
        auto* label = new wxStaticText(this, wxID_STATIC, wxGetTranslation(text), wxDefaultPosition,
                                       wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL, "staticText");
        label->SetForegroundColour(wxColour(255, 0, 0));
        column->Add(label, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    }
}

bool DataViewPromptDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                  const wxPoint& position, const wxSize& size, long style) {
    // Keeps command events that the dialog leaves unhandled from travelling on to its parent
    // window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, position, size, style, "dialog")) return false;
    CreateControls();
    if (GetSizer() != nullptr) GetSizer()->SetSizeHints(this);
    Centre();
    // Close is left out of this list: its id is wxID_CANCEL, which wxDialog handles by itself, so
    // OnAnswer does not run for it. Binding after CreateControls also means neverAsk_ is set
    // before OnAnswer can read it.
    for (int answer : {kSelectPids, kMonitorData, kRecordData})
        Bind(wxEVT_BUTTON, &DataViewPromptDialog::OnAnswer, this, answer);
    return true;
}

void DataViewPromptDialog::CreateControls() {
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    SetSizer(column);
    // The bitmaps are children of the dialog, which destroys them; callers only place them in a
    // sizer.
    const auto image = [this](const char* name) {
        // A missing image leaves its control empty.
        return new wxStaticBitmap(this, wxID_STATIC,
                                  LoadBitmapFromArchive(name, wxBITMAP_TYPE_PNG));
    };

    wxBoxSizer* question = new wxBoxSizer(wxHORIZONTAL);
    column->Add(question, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP, 5);
    question->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    question->Add(new wxStaticText(this, wxID_STATIC,
                                   _("You are not currently monitoring or recording any sensor "
                                     "data.\nWould you like to select some PIDs or start data "
                                     "logging?")),
                  0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* pids = new wxBoxSizer(wxHORIZONTAL);
    column->Add(pids, 0, wxEXPAND | wxALL, 5);
    wxStaticBitmap* table = image("images/table_preferences.png");
    // The minimum size reserves 32 by 32 pixels even when the image is missing, so the text beside
    // it keeps its place. The balls below do the same with 16 by 16.
    table->SetMinSize(wxSize(32, 32));
    pids->Add(table, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    pids->Add(new wxStaticText(this, wxID_STATIC,
                               _("If you want to view or change your parameter selection,\nplease "
                                 "go to the PID Config tab.")),
              0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* logging = new wxBoxSizer(wxHORIZONTAL);
    column->Add(logging, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    wxBoxSizer* balls = new wxBoxSizer(wxVERTICAL);
    logging->Add(balls, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Green stands above red, in the order in which the text beside them mentions monitoring and
    // recording.
    for (const char* name : {"images/bullet_ball_green.png", "images/bullet_ball_red.png"}) {
        wxStaticBitmap* ball = image(name);
        ball->SetMinSize(wxSize(16, 16));
        balls->Add(ball, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    }
    logging->Add(new wxStaticText(this, wxID_STATIC,
                                  _("If you want to monitor or record sensor data, find the "
                                    "toolbar at\nthe bottom of the screen and click the green "
                                    "button to monitor\nsensor data or click the red button to "
                                    "record sensor data.")),
                 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    wxBoxSizer* never = new wxBoxSizer(wxHORIZONTAL);
    column->Add(never, 0, wxEXPAND | wxALL, 5);
    // An empty 20-pixel spacer indents the check box from the left edge.
    never->Add(20, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    neverAsk_ = new wxCheckBox(this, kNeverAskId, _("Never ask me this question again"),
                               wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "check");
    neverAsk_->SetValue(false);
    never->Add(neverAsk_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    column->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize,
                                 wxLI_HORIZONTAL, "staticLine"),
                0, wxEXPAND | wxALL, 5);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    column->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // Each id is both the button's window id and, through EndModal, the result of ShowModal. The
    // labels are marked here and translated when the buttons are made.
    const struct {
        int Id;
        const char* Label;
    } kButtons[] = {
        {kSelectPids, wxTRANSLATE("&Select PIDs")},
        {kMonitorData, wxTRANSLATE("&Monitor Data")},
        {kRecordData, wxTRANSLATE("&Record Data")},
        {wxID_CANCEL, wxTRANSLATE("&Close")},
    };
    bool first = true;
    for (const auto& button : kButtons) {
        // Only the first button has a left border. The others rely on the right border of their
        // neighbour, so the gap between two buttons is 5 pixels and not 10.
        buttons->Add(new wxButton(this, button.Id, wxGetTranslation(button.Label),
                                  wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                  "button"),
                     0, wxALIGN_CENTER_VERTICAL | (first ? wxALL : wxTOP | wxRIGHT | wxBOTTOM), 5);
        first = false;
    }
}

int DataViewPromptDialog::ShowModal() {
    // An unreadable setting answers its default, which asks.
    GlobalSettings* settings = GetGlobalSettings();
    // Returns the same result as Close, so a caller needs no separate case for a suppressed
    // question. Without a settings object the dialog is shown.
    if (settings != nullptr && !settings->GetShowDataViewPromptDialog()) return wxID_CANCEL;
    return wxDialog::ShowModal();
}

void DataViewPromptDialog::OnAnswer(wxCommandEvent& event) {
    // The tick is stored before the dialog ends, whichever of the three buttons was pressed. If
    // there is no settings object it is dropped and the dialog still ends normally.
    if (neverAsk_->GetValue()) {
        if (GlobalSettings* settings = GetGlobalSettings())
            settings->SetShowDataViewPromptDialog(false);
    }
    EndModal(event.GetId());
}

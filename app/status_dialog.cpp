/*
 * Shows the progress of running operations in one dialog while the program's other windows are
 * disabled. Each report goes into list_, whose answer says whether the busy state begins or ends
 * and which status to show. Render turns that status into control states and repaints at once. A
 * one-second timer renders the top status again, so that its times move on between reports, and
 * cleans up once the list is empty. The list's lock is recursive because these paths call each
 * other while holding it.
 */
#include "app/status_dialog.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "app/core/obdii_messages.h"
#include "base/clock.h"

wxIMPLEMENT_CLASS(StatusDialog, wxDialog);

wxBEGIN_EVENT_TABLE(StatusDialog, wxDialog) EVT_BUTTON(wxID_CANCEL, StatusDialog::OnCancel)
    EVT_CLOSE(StatusDialog::OnClose) EVT_TIMER(StatusDialog::kTimerId, StatusDialog::OnTimer)
        wxEND_EVENT_TABLE()

            namespace {
    // Shows or hides a window; true when that changed it.
    bool ShowWindow(wxWindow * window, bool show) {
        if (window->IsShown() == show) return false;
        window->Show(show);
        return true;
    }

    // Shows or hides an item of a sizer; true when that changed it.
    bool ShowItem(wxSizer * sizer, wxSizer * item, bool show) {
        if (sizer->IsShown(item) == show) return false;
        // The recursive flag reaches the controls in nested sizers, so showing a block also shows
        // rows in it that were hidden one by one.
        sizer->Show(item, show, true);
        return true;
    }

    bool SetText(wxStaticText * text, const wxString& value) {
        if (text->GetLabel() == value) return false;
        text->SetLabel(value);
        return true;
    }

}  // namespace

StatusDialog::StatusDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                           const wxPoint& position, const wxSize& size, long style)
    : timer_(this, kTimerId) {
    // Command events from the controls stop at this dialog and do not travel on to the parent's
    // handlers.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, title, position, size, style, "dialog");
    CreateControls();
    mainSizer_->Fit(this);
    mainSizer_->SetSizeHints(this);
    Centre(wxBOTH | wxCENTRE_ON_SCREEN);
}

StatusDialog::~StatusDialog() {
    timer_.Stop();
    // Destroyed while busy, the dialog must still give back its busy cursor: the toolkit counts
    // the begin calls, and one without its end would leave the hourglass on.
    if (disabler_) {
        disabler_.reset();
        wxEndBusyCursor();
    }
}

void StatusDialog::CreateControls() {
    mainSizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(mainSizer_);

    description_ = new wxStaticText(this, kDescriptionId, _("Status Description String"),
                                    wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    mainSizer_->Add(description_, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 8);

    gaugeRow_ = new wxBoxSizer(wxHORIZONTAL);
    gauge_ = new wxGauge(this, kGaugeId, 100, wxDefaultPosition, wxSize(400, 15), wxGA_HORIZONTAL);
    gauge_->SetValue(1);
    gaugeRow_->Add(gauge_, 1, wxALIGN_CENTER_VERTICAL);
    mainSizer_->Add(gaugeRow_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);

    timeBlock_ = new wxBoxSizer(wxVERTICAL);
    timeBlock_->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize,
                                     wxLI_HORIZONTAL),
                    0, wxEXPAND | wxBOTTOM, 4);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    labelColumn_ = new wxBoxSizer(wxVERTICAL);
    valueColumn_ = new wxBoxSizer(wxVERTICAL);
    elapsedLabel_ = new wxStaticText(this, wxID_STATIC, _("Elapsed:"));
    estimatedLabel_ = new wxStaticText(this, wxID_STATIC, _("Estimated:"));
    remainingLabel_ = new wxStaticText(this, wxID_STATIC, _("Remaining:"));
    elapsedValue_ = new wxStaticText(this, wxID_STATIC, _("00:00:00"));
    estimatedValue_ = new wxStaticText(this, wxID_STATIC, _("00:00:00"));
    remainingValue_ = new wxStaticText(this, wxID_STATIC, _("00:00:00"));
    for (wxStaticText* label : {elapsedLabel_, estimatedLabel_, remainingLabel_}) {
        labelColumn_->Add(label, 0, wxALIGN_RIGHT | wxBOTTOM, 2);
    }
    for (wxStaticText* value : {elapsedValue_, estimatedValue_, remainingValue_}) {
        valueColumn_->Add(value, 0, wxALIGN_LEFT | wxBOTTOM, 2);
    }
    columns->Add(labelColumn_, 0, wxRIGHT, 8);
    columns->Add(valueColumn_, 0);
    timeBlock_->Add(columns, 0, wxALIGN_CENTER_HORIZONTAL);
    mainSizer_->Add(timeBlock_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);

    buttonRow_ = new wxBoxSizer(wxVERTICAL);
    buttonLine_ =
        new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    buttonRow_->Add(buttonLine_, 0, wxEXPAND | wxBOTTOM, 8);
    cancel_ = new wxButton(this, wxID_CANCEL, _("&Cancel"));
    buttonRow_->Add(cancel_, 0, wxALIGN_CENTER_HORIZONTAL);
    mainSizer_->Add(buttonRow_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
}

void StatusDialog::UpdateStatus(const StatusInfo& status) {
    HeldRecursiveLock locker(list_.Lock());
    const StatusList::Change change = list_.Apply(status, true);
    // The other windows are disabled before Render brings the dialog up.
    if (change.enterBusy) EnterBusyState();
    if (change.show) Render(change.shown);
}

void StatusDialog::EndStatus(const StatusInfo& status) {
    HeldRecursiveLock locker(list_.Lock());
    const StatusList::Change change = list_.Apply(status, false);
    // Rendering comes before leaving the busy state because Render shows a hidden dialog: the
    // other way round, the dialog would be back on the screen after LeaveBusyState had hidden it.
    if (change.show) Render(change.shown);
    if (change.leaveBusy) LeaveBusyState();
}

StatusInfo StatusDialog::GetStatus(const StatusInfo& status) const {
    return list_.GetStatus(status);
}

void StatusDialog::EnterBusyState() {
    // disabler_ doubles as the busy flag, so that each begun busy cursor is matched by one end.
    if (disabler_) return;
    wxBeginBusyCursor(wxHOURGLASS_CURSOR);
    disabler_ = std::make_unique<wxWindowDisabler>(this);
    timer_.Start(1000, wxTIMER_CONTINUOUS);
}

void StatusDialog::LeaveBusyState() {
    if (!disabler_) return;
    // The other windows are enabled before the dialog hides. With all of them still disabled, the
    // window system could pass the activation to another program.
    disabler_.reset();
    wxEndBusyCursor();
    Hide();
}

void StatusDialog::ShowStatus(const StatusInfo& status) {
    HeldRecursiveLock locker(list_.Lock());
    Render(list_.SetDisplayed(status));
}

// Compares each control with the wanted view and touches only what differs, which avoids flicker
// when the timer renders the same status every second.
void StatusDialog::Render(const StatusInfo& displayed) {
    HeldRecursiveLock locker(list_.Lock());
    const StatusView view = StatusViewOf(displayed, CurrentTimeMs());
    // layout asks for a new arrangement and size, visible only for an immediate repaint. Moving
    // the gauge sets just the second, a new description both.
    bool layout = false;
    bool visible = false;

    if (description_->GetLabel() != view.Description) {
        description_->SetLabel(view.Description);
        layout = visible = true;
    }
    if (cancel_->IsEnabled() != view.CancelEnabled) {
        cancel_->Enable(view.CancelEnabled);
        visible = true;
    }
    if (ShowItem(mainSizer_, buttonRow_, view.ButtonRowShown)) layout = visible = true;

    if (gauge_->GetRange() != view.GaugeRange || gauge_->GetValue() != view.GaugeValue) {
        // The range goes first, as a value must lie within it: going from 50 of 100 to 300 of 400,
        // the value 300 would not fit the old range.
        gauge_->SetRange(view.GaugeRange);
        gauge_->SetValue(view.GaugeValue);
        visible = true;
    }
    if (ShowItem(mainSizer_, gaugeRow_, view.GaugeShown)) layout = visible = true;

    visible |= SetText(elapsedValue_, view.ElapsedText);
    visible |= SetText(estimatedValue_, view.EstimatedText);
    visible |= SetText(remainingValue_, view.RemainingText);

    if (ShowItem(mainSizer_, timeBlock_, view.TimeBlockShown)) layout = visible = true;
    // Runs after the block itself is shown, since that shows all three rows, and hides the
    // unwanted ones again.
    if (view.TimeBlockShown) {
        const struct {
            wxStaticText* label;
            wxStaticText* value;
            bool shown;
        } rows[] = {{elapsedLabel_, elapsedValue_, view.ElapsedRowShown},
                    {estimatedLabel_, estimatedValue_, view.EstimatedRowShown},
                    {remainingLabel_, remainingValue_, view.RemainingRowShown}};
        for (const auto& row : rows) {
            const bool changed = ShowWindow(row.label, row.shown);
            // The call stands left of the || so that the value is switched even when its label has
            // already changed.
            if (ShowWindow(row.value, row.shown) || changed) layout = visible = true;
        }
    }

    if (layout) {
        Layout();
        // The size hints follow, so that the dialog also shrinks when rows went away.
        mainSizer_->SetSizeHints(this);
    }
    if (!IsShown()) {
        Show();
        visible = true;
    }
    // Paints now, so that a caller that works on without returning to the event loop still shows
    // its progress.
    if (visible) Update();

    FlushConsoleMessages();
    if (wxWindow* frame = GetParent()) frame->Update();
}

void StatusDialog::OnCancel(wxCommandEvent&) {
    {
        HeldRecursiveLock locker(list_.Lock());
        list_.CancelDisplayed();
    }
    // Cancelling is only recorded in the list; the operation's status stays there. The button
    // remains off until a Render whose view enables it.
    cancel_->Disable();
    EnableCloseButton(false);
}

// The close box counts as Cancel where the displayed status allows it; otherwise the close is
// vetoed if it can be. Neither case hides the dialog here.
void StatusDialog::OnClose(wxCloseEvent& event) {
    if (list_.Displayed().CancelAllowed) {
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        OnCancel(cancel);
    } else if (event.CanVeto()) {
        event.Veto();
    }
}

void StatusDialog::OnTimer(wxTimerEvent&) {
    HeldRecursiveLock locker(list_.Lock());
    if (list_.Count() > 0) {
        // Shows the list's top status, which also brings the dialog back if it was hidden.
        ShowStatus(list_.Top());
        return;
    }
    if (list_.LeaveBusy()) LeaveBusyState();
    // LeaveBusyState returns early without a busy state, so a dialog shown through ShowStatus
    // alone is hidden here.
    if (IsShown()) Hide();
}

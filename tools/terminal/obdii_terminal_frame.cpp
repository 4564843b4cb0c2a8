/*
 * Messages go to the OBD-II worker from three notebook pages, and sent and received ones share one
 * log. Whether the terminal is on is not stored here: each update-UI pass asks for the connection
 * and session state again and enables the controls to match. Log entries are queued in view_ and
 * appended in batches, at idle time or by a one-shot timer. On the bitmask page the read-only hex
 * fields hold the bytes, and the bit boxes are an editing view of whichever byte is chosen.
 */
#include "tools/terminal/obdii_terminal_frame.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_messages.h"
#include "app/core/obdii_worker.h"
#include "app/report_printout.h"
#include "app/tab_host.h"
#include "settings/core/edition_profile.h"

namespace {

// The engine's logging mode of the terminal scan mode.
constexpr uint32_t kTerminalLoggingMode = 2;
// The shortest time between two appends of queued entries at idle time.
constexpr long kTerminalFlushGapMs = 100;

// The terminal is on: connected, with the worker's session a terminal session.
bool TerminalIsOn() { return IsObdiiConnected() && IsTerminalActive(); }

// Item i shows i in hex, so the index of an item is its byte value; OnSendJ1979 relies on this and
// reads the selection as the byte. The items are appended in one call inside Freeze and Thaw to
// avoid repeated repainting.
void FillHexChoice(wxChoice* choice, int selected) {
    choice->Freeze();
    wxArrayString items;
    for (int i = 0; i < 256; ++i) items.Add(wxString::Format("%02X", i));
    choice->Append(items);
    choice->Thaw();
    choice->SetSelection(selected);
}

}  // namespace

ObdiiTerminalFrame::ObdiiTerminalFrame(wxAuiMDIParentFrame* parent, wxWindowID id,
                                       const wxString& title, const wxPoint& position,
                                       const wxSize& size, long style) {
    // The window must exist before CreateControls can make children of it.
    KestrixChildFrame::Create(parent, id, title, position, size, style);
    CreateControls();
    // The page starts at mode 01 and PID 00.
    FillHexChoice(modeChoice_, 1);
    FillHexChoice(pidChoice_, 0);
    // No box is checked yet, so this fills the choice with just "(none)", selects it and disables
    // the bit boxes. It needs the byte boxes, fields and bit boxes that CreateControls made.
    RebuildByteChoice();
    BindHandlers();
}

ObdiiTerminalFrame::~ObdiiTerminalFrame() = default;

void ObdiiTerminalFrame::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    enableBox_ = new wxCheckBox(this, kEnableBoxId, _("Enable OBD-II Terminal"));
    top->Add(enableBox_, 0, wxALL, 5);

    auto* notebook = new wxNotebook(this, kNotebookId);
    top->Add(notebook, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    auto* j1979 = new wxPanel(notebook, kJ1979PageId);
    auto* j1979Grid = new wxFlexGridSizer(3, 5, 5);
    j1979Grid->Add(new wxStaticText(j1979, wxID_ANY, _("Mode:")));
    j1979Grid->Add(new wxStaticText(j1979, wxID_ANY, _("PID:")));
    // Fills the cell above the Send button, which keeps the labels over their choices in the three
    // columns.
    j1979Grid->AddSpacer(0);
    modeChoice_ = new wxChoice(j1979, kModeChoiceId);
    pidChoice_ = new wxChoice(j1979, kPidChoiceId);
    j1979Grid->Add(modeChoice_);
    j1979Grid->Add(pidChoice_);
    j1979Grid->Add(new wxButton(j1979, kJ1979SendId, _("Send")));
    auto* j1979Sizer = new wxBoxSizer(wxVERTICAL);
    j1979Sizer->Add(j1979Grid, 0, wxALL, 5);
    j1979->SetSizer(j1979Sizer);
    notebook->AddPage(j1979, _("SAE-J1979 Send"));

    auto* custom = new wxPanel(notebook, kCustomPageId);
    auto* customSizer = new wxBoxSizer(wxVERTICAL);
    customSizer->Add(
        new wxStaticText(custom, wxID_ANY,
                         _("Enter message data bytes in hex, with a space separating each byte:") +
                             "\n" + _("Example: ") + "\"68 6A F1 01 00\""),
        0, wxALL, 5);
    auto* customRow = new wxBoxSizer(wxHORIZONTAL);
    customText_ = new wxTextCtrl(custom, kCustomTextId, wxEmptyString);
    customRow->Add(customText_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    customRow->Add(new wxButton(custom, kCustomSendId, _("Send")));
    customSizer->Add(customRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    custom->SetSizer(customSizer);
    notebook->AddPage(custom, _("Custom Send"));

    auto* bitmask = new wxPanel(notebook, kBitmaskPageId);
    auto* bitmaskSizer = new wxBoxSizer(wxVERTICAL);
    auto* bitRow = new wxBoxSizer(wxHORIZONTAL);
    byteChoice_ = new wxChoice(bitmask, kByteChoiceId);
    bitRow->Add(byteChoice_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    // Bit 7 is placed first, so the row reads like a binary number. The array index is the bit
    // number, while the ids follow the screen order: bit 7 has kFirstBitBoxId and bit 0 has
    // kFirstBitBoxId + 7.
    for (int bit = 7; bit >= 0; --bit) {
        bitBoxes_[bit] =
            new wxCheckBox(bitmask, kFirstBitBoxId + 7 - bit, wxString::Format(_("Bit%d"), bit));
        bitRow->Add(bitBoxes_[bit], 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 3);
    }
    bitmaskSizer->Add(bitRow, 0, wxALL, 5);
    // Nine columns: the eight byte boxes and a spacer in the first row, their fields and the Send
    // button in the second.
    auto* byteGrid = new wxFlexGridSizer(9, 3, 3);
    const wxFont boldFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD);
    for (int k = 0; k < kTerminalBitmaskBytes; ++k) {
        byteBoxes_[k] = new wxCheckBox(bitmask, kFirstByteBoxId + k, BitmaskByteLabel(k));
        byteBoxes_[k]->SetFont(boldFont);
        byteGrid->Add(byteBoxes_[k]);
    }
    byteGrid->AddSpacer(0);
    for (int k = 0; k < kTerminalBitmaskBytes; ++k) {
        // Read-only for the user, so a byte changes only through the bit boxes and the field keeps
        // the form BitmaskFieldText gives it.
        byteFields_[k] = new wxTextCtrl(bitmask, kFirstByteFieldId + k, BitmaskFieldText(0),
                                        wxDefaultPosition, wxSize(40, -1), wxTE_READONLY);
        // 40 pixels, or what "$FF" needs inside the theme's frame.
        wxSize fieldSize =
            byteFields_[k]->GetSizeFromTextSize(byteFields_[k]->GetTextExtent("$FF"));
        fieldSize.IncTo(wxSize(40, -1));
        byteFields_[k]->SetMinSize(wxSize(fieldSize.x, -1));
        byteGrid->Add(byteFields_[k]);
    }
    byteGrid->Add(new wxButton(bitmask, kBitmaskSendId, _("Send")));
    bitmaskSizer->Add(byteGrid, 0, wxLEFT | wxRIGHT | wxBOTTOM, 5);
    bitmask->SetSizer(bitmaskSizer);
    notebook->AddPage(bitmask, _("Bitmask Send"));

    log_ = new LogTextCtrl(this, kLogId, wxVSCROLL | wxBORDER_SUNKEN);
    top->Add(log_, 1, wxEXPAND | wxALL, 5);
    // The view works on the log control, so it is made after it.
    view_ = std::make_unique<LogTextView>(log_);
    SetSizer(top);
    Layout();
}

void ObdiiTerminalFrame::BindHandlers() {
    Bind(wxEVT_CHECKBOX, &ObdiiTerminalFrame::OnEnableTerminal, this, kEnableBoxId);
    Bind(wxEVT_UPDATE_UI, &ObdiiTerminalFrame::OnUpdateEnableTerminal, this, kEnableBoxId);
    // Disabling a page's panel also disables the controls inside it, so the bound pages need no
    // handler for each child.
    for (int id : {static_cast<int>(kJ1979PageId), static_cast<int>(kCustomSendId),
                   static_cast<int>(kBitmaskPageId), static_cast<int>(kLogId)})
        Bind(wxEVT_UPDATE_UI, &ObdiiTerminalFrame::OnUpdateTerminalControl, this, id);
    Bind(wxEVT_BUTTON, &ObdiiTerminalFrame::OnSendJ1979, this, kJ1979SendId);
    Bind(wxEVT_BUTTON, &ObdiiTerminalFrame::OnSendCustom, this, kCustomSendId);
    Bind(wxEVT_CHOICE, &ObdiiTerminalFrame::OnByteSelected, this, kByteChoiceId);
    // Both ends of an id range are included, so this covers eight boxes.
    Bind(wxEVT_CHECKBOX, &ObdiiTerminalFrame::OnBitClicked, this, kFirstBitBoxId,
         kFirstBitBoxId + 7);
    Bind(wxEVT_CHECKBOX, &ObdiiTerminalFrame::OnByteChecked, this, kFirstByteBoxId,
         kFirstByteBoxId + kTerminalBitmaskBytes - 1);
    Bind(wxEVT_UPDATE_UI, &ObdiiTerminalFrame::OnUpdateByteBox, this, kFirstByteBoxId + 1,
         kFirstByteBoxId + kTerminalBitmaskBytes - 1);
    Bind(wxEVT_UPDATE_UI, &ObdiiTerminalFrame::OnUpdateByteField, this, kFirstByteFieldId,
         kFirstByteFieldId + kTerminalBitmaskBytes - 1);
    Bind(wxEVT_BUTTON, &ObdiiTerminalFrame::OnSendBitmask, this, kBitmaskSendId);
    Bind(wxEVT_IDLE, &ObdiiTerminalFrame::OnIdle, this);
    // The timer is its own event handler, so the lambda is bound on it and not on the frame.
    flushTimer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { FlushLog(); });
}

// The entry only waits here; it reaches the control at the next FlushLog.
void ObdiiTerminalFrame::AddEntry(LogTextColour colour, const wxString& entry) {
    view_->Queue(colour, entry);
}

void ObdiiTerminalFrame::FlushLog() {
    if (!view_->HasQueued()) return;
    // Frozen so that a batch of several runs is drawn once.
    log_->Freeze();
    view_->Flush();
    log_->Thaw();
    // Set only after a real append, because OnIdle measures the gap from here.
    lastFlush_ = std::chrono::steady_clock::now();
}

void ObdiiTerminalFrame::OnIdle(wxIdleEvent& event) {
    // Lets the other idle handlers run as well.
    event.Skip();
    // A running timer will flush what has been queued since it was started, so it is left to run
    // out and not restarted.
    if (!view_->HasQueued() || flushTimer_.IsRunning()) return;
    // At most one append a gap: under a stream of answers each append lays out and draws
    // the log's end again. The timer takes the entries of a stream that has stopped.
    const auto sinceLast = std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - lastFlush_)
                               .count();
    // If the last append was 30 ms ago the timer is set to 70 ms; from 100 ms on the entries are
    // appended at once.
    if (sinceLast >= kTerminalFlushGapMs) {
        FlushLog();
    } else {
        flushTimer_.StartOnce(static_cast<int>(kTerminalFlushGapMs - sinceLast));
    }
}

void ObdiiTerminalFrame::OnEnableTerminal(wxCommandEvent& /*event*/) {
    // The worker's state decides, not the box's new value; the next update-UI pass puts the
    // box back to that state.
    if (IsTerminalActive()) {
        PostObdiiCommand(StopLoggingCommandEvent());
    } else if (IsObdiiConnected() && !IsLoggingActive()) {
        // Reached only when connected with no logging active; during another logging session, or
        // without a connection, a click posts nothing.
        const StringArray ids = GetSessionPidSelection();
        PostObdiiCommand(StartLoggingCommandEvent(kLogSessionTerminal, kTerminalLoggingMode, ids));
    }
}

void ObdiiTerminalFrame::OnUpdateEnableTerminal(wxUpdateUIEvent& event) {
    const bool connected = IsObdiiConnected();
    const bool checked = connected && IsTerminalActive();
    event.Check(checked);
    // While the terminal runs the box stays enabled so that it can be switched off. Otherwise it
    // needs a connection and no other logging session.
    event.Enable(checked || (connected && !IsLoggingActive()));
}

void ObdiiTerminalFrame::OnUpdateTerminalControl(wxUpdateUIEvent& event) {
    event.Enable(TerminalIsOn());
}

void ObdiiTerminalFrame::OnUpdateByteBox(wxUpdateUIEvent& event) {
    // Box k is enabled when box k-1 is enabled and checked; box 1 follows its page.
    const int k = event.GetId() - kFirstByteBoxId;
    bool enabled = TerminalIsOn();
    // For Byte 3, k is 2 and boxes 0 and 1 must both be checked. An unchecked box therefore
    // disables every box after it, but does not clear their ticks.
    for (int j = 0; j < k && enabled; ++j) enabled = byteBoxes_[j]->GetValue();
    event.Enable(enabled);
}

void ObdiiTerminalFrame::OnUpdateByteField(wxUpdateUIEvent& event) {
    const int k = event.GetId() - kFirstByteFieldId;
    bool enabled = TerminalIsOn();
    // Unlike the box, the field also needs its own box checked, hence j <= k. While the terminal
    // is on, the enabled fields are thus exactly the bytes OnSendBitmask would send.
    for (int j = 0; j <= k && enabled; ++j) enabled = byteBoxes_[j]->GetValue();
    event.Enable(enabled);
}

void ObdiiTerminalFrame::OnSendJ1979(wxCommandEvent& /*event*/) {
    // The index is the byte itself: item 26 reads "1A".
    const auto mode = static_cast<uint8_t>(modeChoice_->GetSelection());
    const auto pid = static_cast<uint8_t>(pidChoice_->GetSelection());
    PostObdiiCommand(SendJ1979MessageCommandEvent(mode, pid));
    AddEntry(LogTextColour::kBlack, TerminalJ1979SentEntry(mode, pid));
}

void ObdiiTerminalFrame::OnSendCustom(wxCommandEvent& /*event*/) {
    std::vector<uint8_t> bytes;
    if (!ParseCustomMessage(customText_->GetValue(), bytes)) {
        // On failure nothing is posted or logged, and the typed text stays for correction.
        PrintErrorMessage(_("Failed to send OBD-II message! A message holds at most %u bytes."),
                          static_cast<unsigned>(kTerminalMaxMessageBytes));
        return;
    }
    // ParseCustomMessage allows at most 255 bytes, so the length fits its 8 bits.
    PostObdiiCommand(
        SendCustomMessageCommandEvent(static_cast<uint8_t>(bytes.size()), bytes.data()));
    // Logged when the command is posted, so the entry records the request and not an answer from
    // the vehicle.
    AddEntry(LogTextColour::kBlack, TerminalCustomSentEntry(bytes));
}

// Rebuilds the choice from the checked boxes while trying to keep the chosen byte. The selection
// is remembered by its label, because clearing the choice loses it, and the bit boxes are reloaded
// at the end since the chosen byte may have gone.
void ObdiiTerminalFrame::RebuildByteChoice() {
    const int selection = byteChoice_->GetSelection();
    const wxString remembered =
        selection == wxNOT_FOUND ? _("(none)") : byteChoice_->GetString(selection);
    bool checked[kTerminalBitmaskBytes];
    for (int k = 0; k < kTerminalBitmaskBytes; ++k) checked[k] = byteBoxes_[k]->GetValue();
    byteChoice_->Clear();
    for (const wxString& item : BitmaskChoiceItems(checked)) byteChoice_->Append(item);
    // With "Byte 3" chosen, unchecking box 2 leaves only "(none)" and "Byte 1". The label is then
    // not found, the choice is left without a selection and the bit boxes are disabled.
    byteChoice_->SetSelection(byteChoice_->FindString(remembered, true));
    LoadBitsFromSelectedByte();
}

// Finds the field by comparing labels, which both sides take from BitmaskByteLabel. The result is
// null when nothing is selected or the selection is "(none)", and callers must allow for that.
wxTextCtrl* ObdiiTerminalFrame::GetSelectedByteField() const {
    const int selection = byteChoice_->GetSelection();
    if (selection == wxNOT_FOUND) return nullptr;
    const wxString selected = byteChoice_->GetString(selection);
    for (int k = 0; k < kTerminalBitmaskBytes; ++k) {
        if (BitmaskByteLabel(k) == selected) return byteFields_[k];
    }
    return nullptr;
}

void ObdiiTerminalFrame::LoadBitsFromSelectedByte() {
    wxTextCtrl* field = GetSelectedByteField();
    // A field of "$05" sets bits 0 and 2; with no field all bits show clear.
    const uint8_t value = field != nullptr ? BitmaskFieldValue(field->GetValue()) : 0;
    for (int bit = 0; bit < 8; ++bit) {
        bitBoxes_[bit]->Enable(field != nullptr);
        // Setting a check box from code sends no checkbox event, so this does not run OnBitClicked
        // and write the field back.
        bitBoxes_[bit]->SetValue(((value >> bit) & 1) != 0);
    }
}

void ObdiiTerminalFrame::OnByteSelected(wxCommandEvent& /*event*/) { LoadBitsFromSelectedByte(); }

void ObdiiTerminalFrame::OnBitClicked(wxCommandEvent& /*event*/) {
    wxTextCtrl* field = GetSelectedByteField();
    if (field == nullptr) return;
    unsigned value = 0;
    for (int bit = 0; bit < 8; ++bit) {
        // The value is built anew from all eight boxes, not by flipping the clicked one: bits 7
        // and 0 give 0x81, shown as "$81".
        if (bitBoxes_[bit]->GetValue()) value |= 1u << bit;
    }
    const wxString text = BitmaskFieldText(static_cast<uint8_t>(value));
    // ChangeValue, unlike SetValue, sends no text event.
    if (field->GetValue() != text) field->ChangeValue(text);
}

// A tick can lengthen or shorten the unbroken run, and with it the list of bytes that can be
// chosen.
void ObdiiTerminalFrame::OnByteChecked(wxCommandEvent& /*event*/) { RebuildByteChoice(); }

void ObdiiTerminalFrame::OnSendBitmask(wxCommandEvent& /*event*/) {
    bool checked[kTerminalBitmaskBytes];
    for (int k = 0; k < kTerminalBitmaskBytes; ++k) checked[k] = byteBoxes_[k]->GetValue();
    std::vector<uint8_t> bytes;
    // Only the unbroken run is sent. A box after a gap may still be ticked, since it is merely
    // disabled, but its byte is left out.
    for (size_t k = 0; k < BitmaskMessageLength(checked); ++k)
        bytes.push_back(BitmaskFieldValue(byteFields_[k]->GetValue()));
    // At most eight bytes, so the length fits.
    PostObdiiCommand(
        SendCustomMessageCommandEvent(static_cast<uint8_t>(bytes.size()), bytes.data()));
    AddEntry(LogTextColour::kBlack, TerminalBitmaskSentEntry(bytes));
}

void ObdiiTerminalFrame::OnObdiiMessage(ObdiiMessageEvent& event) {
    std::vector<uint8_t> bytes(event.GetLength());
    // The event hands out one byte at a time, while TerminalReceivedEntry reads a contiguous
    // array. Received entries are blue, which sets them apart from the black sent ones.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = event.GetByte(static_cast<uint32_t>(i));
    AddEntry(LogTextColour::kBlue, TerminalReceivedEntry(bytes.data(), bytes.size()));
}

wxString ObdiiTerminalFrame::BuildReportHtml() {
    // Queued entries are not in the control yet, so without this flush the report would lack the
    // newest ones.
    FlushLog();
    return BuildTerminalReportHtml(log_->GetValue());
}

wxHtmlPrintout* ObdiiTerminalFrame::BuildPrintHtml() {
    return CreateReportPrintout(
        TabHostOf(this), wxString::Format(_("%s - OBD-II Terminal"), GetEditionProductNamePlain()),
        BuildReportHtml());
}

KestrixChildFrame* ObdiiTerminalFrame::Make(wxAuiMDIParentFrame* frame, int id,
                                            const wxString& title, const wxSize& size) {
    return new ObdiiTerminalFrame(frame, id, title, wxDefaultPosition, size);
}

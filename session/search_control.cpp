/*
 * Filters candidate strings against the text in a box and offers the matches in a popup list. Each
 * edit goes from the text box to the popup, which rebuilds its rows, and then the box shows or
 * hides the popup. A chosen row travels back to the box, which takes over its text, closes the
 * popup and sends the selection event. The two hold pointers to each other, and a timer in the
 * popup keeps it beside the box. After a choice, a flag keeps the popup closed until the next
 * edit.
 */
#include "session/search_control.h"

#include <algorithm>
#include <vector>

#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/utils.h>

wxIMPLEMENT_DYNAMIC_CLASS(PWSearchControlEvent, wxCommandEvent);
wxDEFINE_EVENT(EVT_PWSEARCH_SELECTED, PWSearchControlEvent);

namespace {

wxColour Colour(const SearchRowColour& colour) {
    return wxColour(colour.red, colour.green, colour.blue);
}

}  // namespace

// The list box's keys go to the popup.

wxBEGIN_EVENT_TABLE(PWSearchListKeyHandler, wxEvtHandler) EVT_CHAR(PWSearchListKeyHandler::OnChar)
    wxEND_EVENT_TABLE()

        void PWSearchListKeyHandler::OnChar(wxKeyEvent& event) {
    // The event is queued as a copy and handled after this one has finished. Without Skip the list
    // box does not act on the key itself; the popup answers it by giving the focus back to the
    // text box.
    if (popup_ == nullptr) {
        event.Skip();
        return;
    }
    popup_->GetEventHandler()->AddPendingEvent(event);
}

// The popup.

wxIMPLEMENT_DYNAMIC_CLASS(PWSearchControlPopup, wxPopupWindow);

wxBEGIN_EVENT_TABLE(PWSearchControlPopup, wxPopupWindow) EVT_CHAR(PWSearchControlPopup::OnChar)
    EVT_TIMER(wxID_ANY, PWSearchControlPopup::OnTimer)
        EVT_ERASE_BACKGROUND(PWSearchControlPopup::OnEraseBackground)
            EVT_LISTBOX_DCLICK(wxID_ANY, PWSearchControlPopup::OnListDoubleClick)
                wxEND_EVENT_TABLE()

                    PWSearchControlPopup::PWSearchControlPopup(wxWindow* parent)
    : wxPopupWindow(parent, wxBORDER_NONE), noMatchText_(_("(none)")) {
    SetName("frame");
    CreateListBox();
    timer_.SetOwner(this);
    // Fires every 50 ms for the popup's whole life; OnTimer returns at once while the popup is
    // hidden.
    timer_.Start(50);
}

PWSearchControlPopup::~PWSearchControlPopup() {
    timer_.Stop();
    // A pushed handler must come off before its window is destroyed, and the list box is destroyed
    // later, as a child, by the base class. The null tests cover the default constructor, which
    // creates neither object.
    if (listBox_ != nullptr && keyHandler_ != nullptr) {
        listBox_->RemoveEventHandler(keyHandler_);
        delete keyHandler_;
    }
}

void PWSearchControlPopup::CreateListBox() {
    listBox_ = new PWSearchListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxHLB_DEFAULT_STYLE | wxBORDER_NONE);
    listBox_->SetBackgroundColour(Colour(colours_.background));
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(listBox_, 1, wxEXPAND);
    SetSizer(sizer);
    keyHandler_ = new PWSearchListKeyHandler(this);
    listBox_->PushEventHandler(keyHandler_);
}

// Texts and keys are paired by index. The visible list does not change until the next Refilter or
// Rebuild.
void PWSearchControlPopup::SetCandidates(const wxArrayString& texts, const wxArrayString& keys) {
    candidateTexts_ = texts;
    candidateKeys_ = keys;
}

void PWSearchControlPopup::Refilter(const wxString& text, bool caseSensitive) {
    lastText_ = text;
    caseSensitive_ = caseSensitive;
    Rebuild();
}

int PWSearchControlPopup::MatchCandidate(const wxString& candidate) const {
    return MatchSearchCandidate(candidate, lastText_, caseSensitive_);
}

wxString PWSearchControlPopup::BuildRow(const wxString& candidate, int category) const {
    return BuildSearchRow(candidate, lastText_, category, caseSensitive_, colours_);
}

// rows_, rowTexts_ and rowKeys_ grow together, so a list box index is valid in all three.
// Candidates are grouped by category, 1 first, and any other category is dropped: candidates A, B,
// C, D with categories 2, 1, 0, 2 give the rows B, A, D.
void PWSearchControlPopup::Rebuild() {
    wxBusyCursor busy;
    rows_.clear();
    rowTexts_.clear();
    rowKeys_.clear();
    listBox_->SetSelection(wxNOT_FOUND);
    listBox_->Clear();
    // Empty text leaves the list with no rows at all, not even the no-match row.
    if (lastText_.empty()) return;

    // The matching candidates' indices by category, each in candidate order.
    std::vector<size_t> byCategory[3];
    for (size_t i = 0; i < candidateTexts_.size(); ++i) {
        const int category = MatchCandidate(candidateTexts_[i]);
        if (category >= 1 && category <= 3) byCategory[category - 1].push_back(i);
    }
    for (int category = 1; category <= 3; ++category) {
        for (size_t i : byCategory[category - 1]) {
            rows_.push_back(BuildRow(candidateTexts_[i], category));
            rowTexts_.push_back(candidateTexts_[i]);
            rowKeys_.push_back(i < candidateKeys_.size() ? candidateKeys_[i] : wxString());
        }
    }
    if (!rows_.empty()) {
        listBox_->Append(rows_);
    } else {
        // This row goes into the list box only. The row arrays stay empty, which is how
        // ChooseSelected tells it from a real match.
        listBox_->Append(BuildSearchNoMatchRow(noMatchText_, colours_));
    }
}

void PWSearchControlPopup::ChooseSelected() {
    const int selection = listBox_->GetSelection();
    // With the no-match row selected, selection is 0 and rowKeys_ has size 0, so the test fails
    // and nothing is sent.
    if (owner_ != nullptr && selection != wxNOT_FOUND &&
        static_cast<size_t>(selection) < rowKeys_.size()) {
        // Copies: choosing refilters, which rebuilds the rows.
        const wxString key = rowKeys_[selection];
        const wxString text = rowTexts_[selection];
        owner_->SelectCandidate(key, text);
    }
    listBox_->SetSelection(wxNOT_FOUND);
}

void PWSearchControlPopup::ChooseIfSingle() {
    // The no-match row also counts as one row here; ChooseSelected then rejects it.
    if (listBox_->GetCount() != 1) return;
    listBox_->SetSelection(0);
    ChooseSelected();
}

void PWSearchControlPopup::Reposition() {
    if (owner_ == nullptr || owner_->GetParent() == nullptr) return;
    const wxPoint at = owner_->GetParent()->ClientToScreen(owner_->GetPosition());
    const wxSize size = owner_->GetSize();
    std::vector<int> heights;
    // Measures no more than kSearchPopupMaxRows rows, so a long list does not slow down the timer,
    // which calls this on each tick while the popup is shown.
    const size_t count = std::min<size_t>(listBox_->GetCount(), kSearchPopupMaxRows);
    for (size_t i = 0; i < count; ++i) heights.push_back(listBox_->GetRowHeight(i));
    SearchPopupRect box;
    box.x = at.x;
    box.y = at.y;
    box.width = size.x;
    box.height = size.y;
    const SearchPopupRect popup = PlaceSearchPopup(box, SearchPopupListHeight(heights),
                                                   wxSystemSettings::GetMetric(wxSYS_SCREEN_Y));
    SetSize(popup.x, popup.y, popup.width, popup.height, wxSIZE_AUTO);
    // A hidden popup gets no size event: lay the list out before it is shown.
    Layout();
}

void PWSearchControlPopup::OnChar(wxKeyEvent& event) {
    if (owner_ == nullptr) {
        event.Skip();
        return;
    }
    owner_->SetFocus();
}

void PWSearchControlPopup::OnTimer(wxTimerEvent&) {
    if (!IsShown()) return;
    Reposition();
    listBox_->SetCursor(wxCursor(wxCURSOR_HAND));
    SetCursor(wxCursor(wxCURSOR_HAND));
}

void PWSearchControlPopup::OnEraseBackground(wxEraseEvent&) {}

void PWSearchControlPopup::OnListDoubleClick(wxCommandEvent&) { ChooseSelected(); }

// The text box.

wxIMPLEMENT_DYNAMIC_CLASS(PWSearchControl, wxTextCtrl);

wxBEGIN_EVENT_TABLE(PWSearchControl, wxTextCtrl) EVT_SET_FOCUS(PWSearchControl::OnSetFocus)
    EVT_KILL_FOCUS(PWSearchControl::OnKillFocus) EVT_TEXT(wxID_ANY, PWSearchControl::OnText)
        EVT_TEXT_ENTER(wxID_ANY, PWSearchControl::OnTextEnter) EVT_CHAR(PWSearchControl::OnChar)
            EVT_SIZE(PWSearchControl::OnSize) EVT_MOVE(PWSearchControl::OnMove) wxEND_EVENT_TABLE()

                PWSearchControl::PWSearchControl(wxWindow* parent, wxWindowID id,
                                                 const wxString& value, const wxPoint& pos,
                                                 const wxSize& size, long style,
                                                 const wxValidator& validator) {
    // Events sent during Create find popup_ still null, which is why the handlers test it. The
    // popup is created as a child of parent, not of this box, so it is destroyed with parent.
    wxTextCtrl::Create(parent, id, value, pos, size, style | wxTE_PROCESS_ENTER, validator, "text");
    popup_ = new PWSearchControlPopup(parent);
    popup_->SetOwner(this);
}

void PWSearchControl::SetCandidates(const wxArrayString& texts, const wxArrayString& keys) {
    popup_->SetCandidates(texts, keys);
}

void PWSearchControl::SetNoMatchText(const wxString& text) { popup_->SetNoMatchText(text); }

// The order matters: SetValue sends a text event, whose handler clears suppressed_ and may show
// the popup again. The flag is therefore set and the popup hidden only afterwards, and the
// selection event goes out last, when the box already holds its final text.
void PWSearchControl::SelectCandidate(const wxString& key, const wxString& text) {
    SetValue(text);
    SetInsertionPointEnd();
    suppressed_ = true;
    HidePopup();
    PWSearchControlEvent event(EVT_PWSEARCH_SELECTED, GetId());
    event.SetEventObject(this);
    event.SetText(text);
    event.SetKey(key);
    GetEventHandler()->ProcessEvent(event);
}

void PWSearchControl::OnTextChanged() {
    if (popup_ != nullptr) popup_->Refilter(GetValue(), caseSensitive_ != 0);
    suppressed_ = false;
}

// Also runs on focus, size and move events, so suppressed_ is what stops those from reopening the
// list after a choice.
void PWSearchControl::UpdatePopup() {
    if (popup_ == nullptr) return;
    if (!GetValue().empty() && !suppressed_) {
        ShowPopup();
    } else {
        HidePopup();
    }
}

void PWSearchControl::ShowPopup() {
    // Placed before it is shown, so that it does not appear at its previous position first.
    popup_->Reposition();
    if (!popup_->IsShown()) popup_->Show();
    // Setting the focus it already has would come back here through the focus event.
    if (FindFocus() != this) SetFocus();
}

void PWSearchControl::HidePopup() {
    if (popup_ != nullptr) popup_->Show(false);
}

void PWSearchControl::OnSetFocus(wxFocusEvent&) { UpdatePopup(); }

// Losing the focus leaves the popup open, so a click into the list does not close it before a row
// is chosen.
void PWSearchControl::OnKillFocus(wxFocusEvent&) {}

void PWSearchControl::OnText(wxCommandEvent&) {
    OnTextChanged();
    UpdatePopup();
}

void PWSearchControl::OnTextEnter(wxCommandEvent&) {
    if (popup_ != nullptr) popup_->ChooseIfSingle();
}

void PWSearchControl::OnChar(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
        // Escape does not set suppressed_, so the next edit, focus, size or move event shows the
        // popup again if the box has text. Keys other than Escape and Return must be skipped, or
        // typing would not reach the text control.
        case WXK_ESCAPE: HidePopup(); break;
        case WXK_RETURN:
            if (popup_ != nullptr) popup_->ChooseIfSingle();
            break;
        default: event.Skip(); break;
    }
}

void PWSearchControl::OnSize(wxSizeEvent& event) {
    UpdatePopup();
    event.Skip();
}

void PWSearchControl::OnMove(wxMoveEvent& event) {
    UpdatePopup();
    event.Skip();
}

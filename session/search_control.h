// PWSearchControl: a text box that finds one item of a long list by typing. While the user
// types, a borderless popup directly above or below the box lists the candidates matching the
// text, best first, with the matched characters highlighted; choosing a row puts its text in
// the box and sends EVT_PWSEARCH_SELECTED with the row's text and key to the parent.
//
// On GTK the popup is a wxPopupWindow: placed exactly where asked and never activated, so the
// box keeps the keyboard focus while the list is open.
#ifndef ORV_SESSION_SEARCH_CONTROL_H
#define ORV_SESSION_SEARCH_CONTROL_H

#include <wx/arrstr.h>
#include <wx/htmllbox.h>
#include <wx/popupwin.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "session/core/search_rows.h"

class PWSearchControl;
class PWSearchControlPopup;

// The choice of a row: the command fields (id the control's, object the control), then the
// row's text and key. Processed at once by the control's handler chain.
class PWSearchControlEvent : public wxCommandEvent {
public:
    PWSearchControlEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxCommandEvent(type, id) {}
    PWSearchControlEvent(const PWSearchControlEvent&) = default;

    const wxString& GetText() const { return text_; }
    const wxString& GetKey() const { return key_; }
    void SetText(const wxString& text) { text_ = text; }
    void SetKey(const wxString& key) { key_ = key; }
    // A whole copy, strings included, so that a posted event reaches its handler intact.
    wxEvent* Clone() const override { return new PWSearchControlEvent(*this); }

private:
    wxString text_;
    wxString key_;

    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(PWSearchControlEvent);
};

wxDECLARE_EVENT(EVT_PWSEARCH_SELECTED, PWSearchControlEvent);

typedef void (wxEvtHandler::*PWSearchControlEventFunction)(PWSearchControlEvent&);
// Event table entry: EVT_PWSEARCH(id, handler) for a handler taking a PWSearchControlEvent&.
#define EVT_PWSEARCH(id, fn)                    \
    wx__DECLARE_EVT1(EVT_PWSEARCH_SELECTED, id, \
                     wxEVENT_HANDLER_CAST(PWSearchControlEventFunction, fn))

// Pushed onto the popup's list box so that its character events reach the popup.
class PWSearchListKeyHandler : public wxEvtHandler {
public:
    explicit PWSearchListKeyHandler(PWSearchControlPopup* popup) : popup_(popup) {}

private:
    void OnChar(wxKeyEvent& event);

    PWSearchControlPopup* popup_;

    wxDECLARE_EVENT_TABLE();
};

// The popup's list box; also tells the height of a row that is not on screen.
class PWSearchListBox : public wxSimpleHtmlListBox {
public:
    PWSearchListBox() = default;
    PWSearchListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                    long style)
        : wxSimpleHtmlListBox(parent, id, pos, size, 0, nullptr, style) {}

    int GetRowHeight(size_t row) const { return static_cast<int>(OnMeasureItem(row)); }
};

class PWSearchControlPopup : public wxPopupWindow {
public:
    PWSearchControlPopup() = default;
    explicit PWSearchControlPopup(wxWindow* parent);
    ~PWSearchControlPopup() override;

    void SetOwner(PWSearchControl* owner) { owner_ = owner; }
    void SetNoMatchText(const wxString& text) { noMatchText_ = text; }
    void SetCandidates(const wxArrayString& texts, const wxArrayString& keys);
    // Stores the text and flag and rebuilds the list.
    void Refilter(const wxString& text, bool caseSensitive);
    void Rebuild();
    int MatchCandidate(const wxString& candidate) const;
    wxString BuildRow(const wxString& candidate, int category) const;
    // Chooses the only row; nothing with two or more rows or with the no-match row.
    void ChooseIfSingle();
    // Places the popup beside the owner's box.
    void Reposition();

    // What the list shows, for the owner and for tests.
    PWSearchListBox* GetListBox() const { return listBox_; }
    const wxArrayString& GetRows() const { return rows_; }
    const wxArrayString& GetRowTexts() const { return rowTexts_; }
    const wxArrayString& GetRowKeys() const { return rowKeys_; }

private:
    void CreateListBox();
    void ChooseSelected();
    void OnChar(wxKeyEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnListDoubleClick(wxCommandEvent& event);

    PWSearchListBox* listBox_ = nullptr;
    PWSearchListKeyHandler* keyHandler_ = nullptr;
    PWSearchControl* owner_ = nullptr;
    wxTimer timer_;
    SearchRowColours colours_;
    wxString noMatchText_;
    wxString lastText_;
    bool caseSensitive_ = false;
    wxArrayString candidateTexts_;
    wxArrayString candidateKeys_;
    wxArrayString rows_;
    wxArrayString rowTexts_;
    wxArrayString rowKeys_;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(PWSearchControlPopup);
    wxDECLARE_EVENT_TABLE();
};

class PWSearchControl : public wxTextCtrl {
public:
    PWSearchControl() = default;
    PWSearchControl(wxWindow* parent, wxWindowID id, const wxString& value = wxEmptyString,
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                    long style = 0, const wxValidator& validator = wxDefaultValidator);

    void SetCandidates(const wxArrayString& texts, const wxArrayString& keys);
    // Non-zero: matching minds letter case.
    void SetFilterOption(unsigned char caseSensitive) { caseSensitive_ = caseSensitive; }
    void SetNoMatchText(const wxString& text);
    // Puts the text in the box, keeps the popup closed until the next edit and sends
    // EVT_PWSEARCH_SELECTED with the text and key.
    virtual void SelectCandidate(const wxString& key, const wxString& text);

    void OnTextChanged();
    void UpdatePopup();
    void ShowPopup();
    void HidePopup();

    PWSearchControlPopup* GetPopup() const { return popup_; }

private:
    void OnSetFocus(wxFocusEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnText(wxCommandEvent& event);
    void OnTextEnter(wxCommandEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMove(wxMoveEvent& event);

    PWSearchControlPopup* popup_ = nullptr;
    bool suppressed_ = false;
    unsigned char caseSensitive_ = 0;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(PWSearchControl);
    wxDECLARE_EVENT_TABLE();
};

#endif

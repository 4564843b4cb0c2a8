// The search control in a frame: typing opens the popup with the matching rows, Enter and a
// double click choose, the parent gets the choice at once, Escape and an empty box hide.
#include "session/search_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include "tests/session/session_gui_fixture.h"

namespace {

using sessiontest::HaveDisplay;
using sessiontest::LetToolkitRun;
using sessiontest::PressKey;

// The id the control is created with. A choice must carry it back, and the posted event in the
// last test is built with it.
const int kSearchId = 10395;

// A copy of what one choice event carried, taken inside the handler because the event need not
// outlive it. The object pointer is only compared for identity with the control.
struct Choice {
    int id;
    wxObject* object;
    std::string text;
    std::string key;
};

class SearchControlTest : public testing::Test {
protected:
    // Shows a frame holding the control and a second text box, with two candidates loaded. The
    // pointers stay null if the display check ends the set-up early, so TearDown tests frame_
    // before using it.
    void SetUp() override {
        ORV_NEED_DISPLAY();
        frame_ = new wxFrame(nullptr, wxID_ANY, "Search", wxPoint(200, 300), wxSize(420, 120));
        panel_ = new wxPanel(frame_);
        search_ = new PWSearchControl(panel_, kSearchId, wxEmptyString, wxDefaultPosition,
                                      wxSize(360, -1));
        // Somewhere else for the focus to go, so that a test can leave the search box and come
        // back.
        other_ = new wxTextCtrl(panel_, wxID_ANY);
        wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(search_, 0, wxALL, 10);
        sizer->Add(other_, 0, wxALL, 10);
        panel_->SetSizer(sizer);
        // Bound on the control's parent, not on the control, so a choice is recorded only if it
        // reaches the panel.
        panel_->Bind(EVT_PWSEARCH_SELECTED, [this](PWSearchControlEvent& event) {
            choices_.push_back({event.GetId(), event.GetEventObject(),
                                event.GetText().utf8_string(), event.GetKey().utf8_string()});
        });
        // Two parallel arrays: the key at an index belongs to the text at the same index.
        wxArrayString texts, keys;
        texts.push_back("SAE.RPM: Engine RPM");
        keys.push_back("SAE.RPM");
        texts.push_back("SAE.VSS: Vehicle Speed");
        keys.push_back("SAE.VSS");
        search_->SetCandidates(texts, keys);
        search_->SetFilterOption(0);
        search_->SetNoMatchText("(no PID found)");
        frame_->Show();
        search_->SetFocus();
        // Lets the showing and the focus change finish, so that their events do not arrive in the
        // middle of a test's typing.
        LetToolkitRun();
    }
    void TearDown() override {
        if (frame_ != nullptr) frame_->Destroy();
        // Destroy only schedules a top-level window for deletion; running the toolkit lets it
        // really go before the next test opens its own frame.
        if (HaveDisplay()) LetToolkitRun();
    }

    // Adds to the text already there, one character at a time, so that "rpm" passes through "r"
    // and "rp" as it would when typed. These are text changes, not key events; keys go through
    // PressKey.
    void Type(const std::string& text) {
        for (char c : text) search_->AppendText(wxString(c));
    }
    PWSearchControlPopup* Popup() const { return search_->GetPopup(); }
    // The keys in row order. The row that says nothing matched contributes no key, so this can be
    // empty while the list box still has one row.
    std::vector<std::string> RowKeys() const {
        std::vector<std::string> keys;
        for (const wxString& key : Popup()->GetRowKeys()) keys.push_back(key.utf8_string());
        return keys;
    }

    wxFrame* frame_ = nullptr;
    wxPanel* panel_ = nullptr;
    PWSearchControl* search_ = nullptr;
    wxTextCtrl* other_ = nullptr;
    std::vector<Choice> choices_;
};

TEST_F(SearchControlTest, TypingShowsTheMatchesBesideTheBoxAndEnterChoosesTheOnlyOne) {
    Type("rpm");
    ASSERT_TRUE(Popup()->IsShown());
    // Lower-case "rpm" finds "SAE.RPM", so case is ignored; the speed candidate does not contain
    // it.
    EXPECT_EQ(std::vector<std::string>{"SAE.RPM"}, RowKeys());
    ASSERT_EQ(1u, Popup()->GetListBox()->GetCount());
    EXPECT_EQ("frame", Popup()->GetName());

    // GetPosition is relative to the panel, so the panel converts it to screen coordinates before
    // it is compared with the popup's screen rectangle.
    const wxRect box(panel_->ClientToScreen(search_->GetPosition()), search_->GetSize());
    const wxRect popup = Popup()->GetScreenRect();
    EXPECT_EQ(box.width, popup.width);
    EXPECT_EQ(box.x, popup.x);
    // Either side of the box will do, but with no gap or overlap. GetBottom is the last row inside
    // a rectangle: a box at y 100 with height 30 has bottom 129, so a popup below it starts at
    // 130.
    EXPECT_TRUE(popup.GetBottom() + 1 == box.y || popup.y == box.GetBottom() + 1)
        << "popup y " << popup.y << " height " << popup.height << ", box y " << box.y;
    const std::string shot =
        sessiontest::SaveScreenshot(box.Union(popup).Inflate(20), "search_control_popup.png");
    EXPECT_FALSE(shot.empty());

    // No row was selected first: Enter takes the row because it is the only one.
    PressKey(search_, WXK_RETURN);
    // Processed at once: no event loop ran since the key.
    ASSERT_EQ(1u, choices_.size());
    EXPECT_EQ(kSearchId, choices_[0].id);
    EXPECT_EQ(search_, choices_[0].object);
    EXPECT_EQ("SAE.RPM: Engine RPM", choices_[0].text);
    EXPECT_EQ("SAE.RPM", choices_[0].key);
    EXPECT_EQ("SAE.RPM: Engine RPM", search_->GetValue().utf8_string());
    // The caret is at the end of the filled-in text, so further typing appends to it.
    EXPECT_EQ(search_->GetLastPosition(), search_->GetInsertionPoint());
    EXPECT_FALSE(Popup()->IsShown());

    // Back in the box the popup stays closed until a key is typed.
    other_->SetFocus();
    LetToolkitRun();
    search_->SetFocus();
    LetToolkitRun();
    // The focus event is also handed to the control directly, so the check does not depend on the
    // desktop having really moved the focus.
    wxFocusEvent focus(wxEVT_SET_FOCUS, search_->GetId());
    focus.SetEventObject(search_);
    search_->GetEventHandler()->ProcessEvent(focus);
    EXPECT_FALSE(Popup()->IsShown());
    // One more character reopens the popup, but reopening is not a choice, so the count stays at
    // one.
    Type(" ");
    EXPECT_TRUE(Popup()->IsShown());
    EXPECT_EQ(1u, choices_.size());
}

TEST_F(SearchControlTest, EnterChoosesNothingWithTwoRowsOrTheNoMatchRow) {
    Type("e");
    // The letter occurs in both candidates, and with no exact match they keep the order they were
    // given in.
    EXPECT_EQ((std::vector<std::string>{"SAE.RPM", "SAE.VSS"}), RowKeys());
    // The popup is as tall as its rows, those off screen included.
    const int rowHeight = Popup()->GetListBox()->GetRowHeight(0);
    // Rules out rows that were never laid out: with heights of 0 the sum below could hold for an
    // empty popup.
    EXPECT_GT(rowHeight, 10);
    EXPECT_EQ(rowHeight + Popup()->GetListBox()->GetRowHeight(1), Popup()->GetSize().y);
    // With two rows and none selected Enter is ambiguous, so it neither chooses nor closes the
    // popup.
    PressKey(search_, WXK_RETURN);
    EXPECT_TRUE(choices_.empty());
    EXPECT_TRUE(Popup()->IsShown());

    // Type appends, so without this the box would hold "ezzz".
    search_->Clear();
    Type("zzz");
    ASSERT_TRUE(Popup()->IsShown());
    EXPECT_TRUE(RowKeys().empty());
    ASSERT_EQ(1u, Popup()->GetListBox()->GetCount());
    // The rows of this list box are HTML, so the message is looked for inside the string rather
    // than compared with all of it.
    EXPECT_NE(wxNOT_FOUND, Popup()->GetListBox()->GetString(0).Find("(no PID found)"));
    PressKey(search_, WXK_RETURN);
    EXPECT_TRUE(choices_.empty());
    EXPECT_EQ("zzz", search_->GetValue().utf8_string());
}

TEST_F(SearchControlTest, EscapeAndAnEmptyBoxHideThePopup) {
    Type("speed");
    ASSERT_TRUE(Popup()->IsShown());
    PressKey(search_, WXK_ESCAPE);
    EXPECT_FALSE(Popup()->IsShown());
    EXPECT_EQ("speed", search_->GetValue().utf8_string());

    // The text is now "speeds", which neither candidate contains, yet typing still opens the popup
    // again after Escape.
    Type("s");
    ASSERT_TRUE(Popup()->IsShown());
    search_->Clear();
    EXPECT_FALSE(Popup()->IsShown());
    EXPECT_EQ(0u, Popup()->GetListBox()->GetCount());
}

TEST_F(SearchControlTest, ExactMatchComesFirstAndADoubleClickChoosesTheSelectedRow) {
    wxArrayString texts, keys;
    texts.push_back("SAE.RPM: Engine RPM");
    keys.push_back("SAE.RPM");
    texts.push_back("Speed");
    texts.push_back("rpm");
    keys.push_back("X.SPEED");  // the last candidate has no key
    // Replaces the candidates from SetUp. With three texts and two keys, the last text is left
    // with an empty key.
    search_->SetCandidates(texts, keys);
    Type("RPM");
    // "RPM" equals the third candidate "rpm" apart from case, so that row moves ahead of the
    // earlier "SAE.RPM", which only contains it. "Speed" drops out.
    EXPECT_EQ((std::vector<std::string>{"", "SAE.RPM"}), RowKeys());
    EXPECT_EQ("rpm", Popup()->GetRowTexts()[0].utf8_string());

    wxSimpleHtmlListBox* list = Popup()->GetListBox();
    // Setting the selection from code sends no event, so the double click is sent by hand below.
    // Row 1 is used because taking the first row regardless would give the empty key of "rpm".
    list->SetSelection(1);
    wxCommandEvent click(wxEVT_LISTBOX_DCLICK, list->GetId());
    click.SetEventObject(list);
    click.SetInt(1);
    list->GetEventHandler()->ProcessEvent(click);
    ASSERT_EQ(1u, choices_.size());
    EXPECT_EQ("SAE.RPM", choices_[0].key);
    EXPECT_EQ("SAE.RPM: Engine RPM", choices_[0].text);
    EXPECT_FALSE(Popup()->IsShown());
}

TEST_F(SearchControlTest, APostedChoiceArrivesWithItsTextAndKey) {
    PWSearchControlEvent event(EVT_PWSEARCH_SELECTED, kSearchId);
    event.SetEventObject(search_);
    event.SetText("SAE.VSS: Vehicle Speed");
    event.SetKey("SAE.VSS");
    // A pending event is delivered as a clone, so the text and key arrive only if cloning the
    // event carries them over.
    panel_->GetEventHandler()->AddPendingEvent(event);
    LetToolkitRun();
    ASSERT_EQ(1u, choices_.size());
    EXPECT_EQ("SAE.VSS: Vehicle Speed", choices_[0].text);
    EXPECT_EQ("SAE.VSS", choices_[0].key);
}

}  // namespace

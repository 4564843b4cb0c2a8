// The calculator window under the display: its keys by id, their colours and sizes, the
// display and boxes following the engine, and where the keyboard focus goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "tests/app/app_gui_fixture.h"
#include "tests/tools/tools_gui_fixture.h"
#include "tools/calculator/pcalc.h"

namespace {

using tooltest::ClickButton;
using tooltest::ClickCheckBox;

// Every test makes its own parent frame and calculator. Keys are pressed either through button
// events, with Press, or by calling PressKey directly, and the results are read back from the real
// controls.
class PCalcTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before any window is made. googletest runs TearDown even when SetUp ends early, so
        // parent_ can still be null there, which is why TearDown tests it.
        ORV_NEED_DISPLAY();
        parent_ = new wxFrame(nullptr, wxID_ANY, "parent", wxDefaultPosition, wxSize(300, 200));
        parent_->Show();
        calc_ = new PCalc(parent_);
        calc_->Show();
        PumpWindowEvents();
    }
    void TearDown() override {
        // The calculator is a child of this frame and goes with it, so calc_ is not destroyed
        // separately. Destroy on a frame only queues the deletion, so events are pumped afterwards
        // to let it happen before the next test.
        if (parent_ != nullptr) parent_->Destroy();
        PumpWindowEvents(true);
    }
    // Ids follow the order of CalcKey, so inserting or moving an enumerator shifts the ids after
    // it. The first test spells ids out as numbers and would notice.
    int Id(CalcKey key) { return PCalc::kFirstKeyId + static_cast<int>(key); }
    void Press(std::initializer_list<CalcKey> keys) {
        for (CalcKey key : keys) ClickButton(calc_, Id(key));
    }
    std::string Display() { return calc_->GetDisplay()->GetValue().utf8_string(); }

    wxFrame* parent_ = nullptr;
    PCalc* calc_ = nullptr;
};

TEST_F(PCalcTest, TheWindowHasItsTitleIdsAndKeys) {
    EXPECT_EQ(PCalc::kWindowId, calc_->GetId());
    // The escaped bytes are the trade mark sign in UTF-8. The space after them also ends the last
    // hex escape, which would otherwise take in any hex digit that followed.
    EXPECT_EQ("Orvane\xE2\x84\xA2 Tessold Calculator", calc_->GetTitle().utf8_string());
    EXPECT_EQ("", Display()) << "the display starts empty";
    EXPECT_EQ(PCalc::kDisplayId, calc_->GetDisplay()->GetId());
    EXPECT_TRUE(calc_->GetDisplay()->HasFlag(wxTE_READONLY));
    EXPECT_TRUE(calc_->GetDisplay()->HasFlag(wxTE_RIGHT));
    const struct {
        int id;
        const char* label;
        std::string colour;
    } cases[] = {
        {28005, "Backspace", "default"}, {28006, "AC", "default"}, {28007, "C", "default"},
        {28008, "sin", "255,0,255"},     {28011, "M", "255,0,0"},  {28014, "n!", "255,0,255"},
        {28023, "MC", "255,0,0"},        {28024, "7", "0,0,255"},  {28027, "/", "255,0,0"},
        {28037, "+/-", "0,0,255"},       {28039, "+", "255,0,0"},  {28040, "Mod", "255,0,0"},
        {28045, "pi", "0,0,255"},        {28046, "=", "255,0,0"},
    };
    for (const auto& c : cases) {
        // The cast gives null both for a missing id and for a window that is not a button. The
        // ASSERT then ends the test before key is used.
        auto* key = wxDynamicCast(calc_->FindWindow(c.id), wxButton);
        ASSERT_NE(nullptr, key) << c.id;
        EXPECT_EQ(c.label, key->GetLabel().utf8_string()) << c.id;
        const wxColour colour = key->GetForegroundColour();
        const std::string rgb = std::to_string(colour.Red()) + "," +
                                std::to_string(colour.Green()) + "," +
                                std::to_string(colour.Blue());
        // The default text colour depends on the desktop theme, so the test checks only that the
        // key has no colour of its own.
        if (c.colour == "default") {
            EXPECT_FALSE(key->UseForegroundColour()) << c.label;
        } else {
            EXPECT_EQ(c.colour, rgb) << c.label;
        }
    }
    // 36 x 29, wider where the label needs it; "=" spans the two columns above it.
    EXPECT_EQ(wxSize(36, 29), calc_->FindWindow(28024)->GetSize());
    wxWindow* complKey = calc_->FindWindow(28044);
    wxWindow* equals = calc_->FindWindow(28046);
    EXPECT_GE(complKey->GetSize().x, complKey->GetBestSize().x);
    // Two keys of 36 come to 72, so 76 cannot be met by a key that covers one ordinary column. The
    // edge checks below tie it to the columns of both keys.
    EXPECT_GE(equals->GetSize().x, 76);
    EXPECT_EQ(calc_->FindWindow(28045)->GetRect().GetRight(), equals->GetRect().GetRight());
    EXPECT_EQ(complKey->GetRect().GetLeft(), equals->GetRect().GetLeft());
    EXPECT_EQ(calc_->GetSize(), calc_->GetMinSize()) << "sized to fit, and no smaller";
}

TEST_F(PCalcTest, ClicksRunTheEngineAndTheDisplayShowsIt) {
    // The expected -1 is 2 - 3: the operator pressed last joins the two numbers. Then 4 and = give
    // -1 - 4 = -5.
    Press({CalcKey::k2, CalcKey::kAdd, CalcKey::k3, CalcKey::kSubtract});
    EXPECT_EQ("-1", Display());
    Press({CalcKey::k4, CalcKey::kEquals});
    EXPECT_EQ("-5", Display());
    ClickCheckBox(calc_, PCalc::kInvId);
    Press({CalcKey::kAllClear});
    EXPECT_FALSE(calc_->GetInvBox()->GetValue()) << "AC unchecks the boxes";
    // The click toggles the box, so this turns Inv on only because AC turned it off. The sine key
    // then gives the inverse, and the arcsine of 1 is 90 in degrees.
    ClickCheckBox(calc_, PCalc::kInvId);
    Press({CalcKey::k1, CalcKey::kSin});
    EXPECT_EQ("90", Display());
    EXPECT_TRUE(calc_->GetInvBox()->GetValue());
    Press({CalcKey::k5, CalcKey::kMod, CalcKey::k0, CalcKey::kEquals});
    EXPECT_EQ("nan", Display());
}

TEST_F(PCalcTest, TheDisplayTakesTheFocusAfterMostKeys) {
    wxWindow* other = calc_->FindWindow(Id(CalcKey::k7));
    // One calculator runs through all the rows, so its entry carries over from row to row. Only
    // the focus is checked, not the display.
    const struct {
        CalcKey key;
        bool focus;
    } cases[] = {{CalcKey::kAdd, true},         {CalcKey::k5, false},     {CalcKey::kClear, false},
                 {CalcKey::kSin, true},         {CalcKey::kRoot, false},  {CalcKey::kNegate, false},
                 {CalcKey::kPoint, false},      {CalcKey::kEquals, true}, {CalcKey::kCompl, false},
                 {CalcKey::kMemoryRecall, true}};
    for (const auto& c : cases) {
        // An earlier row may have left the focus in the display, so it is put back on the 7 key
        // and waited for. Without that, a row could pass on the focus left by the one before.
        other->SetFocus();
        PumpWindowEvents();
        ASSERT_TRUE(guitest::WaitFor([&] { return wxWindow::FindFocus() == other; }, "focus"));
        calc_->PressKey(c.key);
        PumpWindowEvents();
        if (c.focus) {
            EXPECT_TRUE(guitest::WaitFor(
                [&] { return wxWindow::FindFocus() == calc_->GetDisplay(); }, "display focus"))
                << GetCalcKeyInfo(c.key).Label;
        } else {
            // There is no event to wait for when the focus should stay, so it is looked at once,
            // after the pumping above.
            EXPECT_EQ(other, wxWindow::FindFocus()) << GetCalcKeyInfo(c.key).Label;
        }
    }
}

TEST_F(PCalcTest, Screenshot) {
    // The number comes first and the degree second: the third root of 27 is 3.
    Press({CalcKey::k2, CalcKey::k7, CalcKey::kNthRoot, CalcKey::k3, CalcKey::kEquals});
    EXPECT_EQ("3", Display());
    EXPECT_FALSE(tooltest::Screenshot(calc_, "calculator.png").empty());
}

}  // namespace

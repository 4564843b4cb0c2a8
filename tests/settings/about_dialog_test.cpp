// The about box under a display: its texts, pictures and fonts from the edition, the fitted
// and centred size that follows the logo, and how OK, the close box and the About command end
// it.
#include "settings/about_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "settings/core/edition_profile.h"
#include "tests/resources/builtin_images_fixture.h"
#include "tests/settings/settings_gui_fixture.h"

namespace {

using settingstest::Pump;

// Gives gtest plain UTF-8 strings to compare and to print on a failure.
std::string AboutUtf8(const wxString& text) { return text.utf8_string(); }

using AboutDialogTest = settingstest::DialogParentTest;

TEST_F(AboutDialogTest, ShowsTheEditionFittedAndCentred) {
    // Created on the heap with the frame as parent: the test destroys it at its end, and if an
    // ASSERT returns early the frame still owns it.
    auto* dialog = new AboutDialog(frame_, wxID_ANY, "About...");
    // The class names come from wxWidgets' run-time type information, so this checks the class
    // declaration and not the window.
    EXPECT_EQ(dialog->GetClassInfo()->GetClassName(), wxString("AboutDialog"));
    EXPECT_EQ(dialog->GetClassInfo()->GetBaseClassName1(), wxString("wxDialog"));
    EXPECT_EQ(dialog->GetName(), "dialog");
    EXPECT_TRUE(dialog->HasExtraStyle(wxWS_EX_BLOCK_EVENTS));

    EXPECT_EQ(AboutUtf8(dialog->GetTitleLine()->GetLabel()),
              AboutUtf8(GetEditionProductName()) + " v1.0.0 (Build 100)");
    EXPECT_EQ(dialog->GetTitleLine()->GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
    // Only the weight differs from the toolkit's normal font; the face stays the same.
    EXPECT_EQ(dialog->GetTitleLine()->GetFont().GetFaceName(), wxNORMAL_FONT->GetFaceName());
    EXPECT_EQ(dialog->GetNoticeLine()->GetLabel(), GetEditionNoticeLine());
    EXPECT_EQ(dialog->GetWebAddressLine()->GetLabel(), GetEditionWebAddress());
    EXPECT_EQ(dialog->GetWebAddressLine()->GetForegroundColour(), wxColour(0, 0, 255));
    EXPECT_EQ(dialog->GetFont().GetPointSize(), 8);
    EXPECT_EQ(dialog->GetNoticeLine()->GetFont().GetPointSize(), 8) << "inherits the box's font";

    EXPECT_EQ(dialog->GetLogo()->GetBitmap().GetSize(), wxSize(416, 80));
    // Equal to the bitmap's size, so the edition's logo has no extra margin. The next test gives
    // it one.
    EXPECT_EQ(dialog->GetLogo()->GetMinSize(), wxSize(416, 80));
    EXPECT_EQ(dialog->GetLogo()->GetBackgroundColour(), *wxWHITE);
    EXPECT_EQ(dialog->GetIcon()->GetBitmap().GetSize(), wxSize(32, 32));
    auto* ok = dynamic_cast<wxButton*>(dialog->FindWindow(wxID_OK));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(dialog->GetDefaultItem(), ok);

    // Taken before Show(), so the later comparison can tell whether showing the box changed its
    // size.
    const wxSize built = dialog->GetClientSize();
    EXPECT_EQ(built, dialog->GetSizer()->GetMinSize()) << "fitted when built";
    dialog->Show();
    Pump();
    EXPECT_NE(dialog->GetSize(), wxSize(400, 300));
    EXPECT_EQ(dialog->GetClientSize(), built) << "showing keeps the fitted size";
    // The logo is 416 pixels wide and needs at least ten more around it, so the client area is 426
    // or wider.
    EXPECT_GE(dialog->GetClientSize().x, 416 + 10);
    const wxRect parent = frame_->GetScreenRect();
    const wxRect rect = dialog->GetScreenRect();
    // Centred with its content.
    EXPECT_LE(std::abs((rect.x + rect.width / 2) - (parent.x + parent.width / 2)), 1);
    EXPECT_LE(std::abs((rect.y + rect.height / 2) - (parent.y + parent.height / 2)), 1);
    // The notice line ("... All rights reserved.") whole inside the box.
    wxStaticText* notice = dialog->GetNoticeLine();
    // A control narrower than its text would cut it off. The next check keeps its right edge five
    // pixels inside the box.
    EXPECT_GE(notice->GetSize().x, notice->GetTextExtent(notice->GetLabel()).x);
    EXPECT_LE(notice->GetRect().GetRight(), dialog->GetClientSize().x - 5);
    EXPECT_NE(settingstest::SaveScreenshot(rect, "about_dialog.png"), "");
    dialog->Destroy();
}

TEST_F(AboutDialogTest, AWiderLogoWidensTheBox) {
    AboutDialog standard(frame_, wxID_ANY, "About...");
    AboutBoxContent content = GetEditionAboutBoxContent();
    content.Logo = wxImage(700, 90);
    content.LogoMargin = 4;
    AboutDialog wide(frame_, content, wxID_ANY, "About...");
    // The margin is added once to each dimension: 700 + 4 and 90 + 4.
    EXPECT_EQ(wide.GetLogo()->GetMinSize(), wxSize(704, 94));
    EXPECT_GT(wide.GetSize().x, standard.GetSize().x);
    EXPECT_GE(wide.GetClientSize().x, 704 + 10);
    EXPECT_EQ(wide.GetClientSize(), wide.GetSizer()->GetMinSize());

    // No logo: the control keeps only the margin.
    content.Logo = wxImage();
    AboutDialog none(frame_, content, wxID_ANY, "About...");
    EXPECT_EQ(none.GetLogo()->GetMinSize(), wxSize(4, 4));
    EXPECT_FALSE(none.GetLogo()->GetBitmap().IsOk());
}

TEST_F(AboutDialogTest, OkAndTheCloseBoxEndIt) {
    const struct {
        const char* name;
        bool close;
        // The close box must give wxID_CANCEL although the dialog has only an OK button to test.
        int result;
    } cases[] = {{"OK", false, wxID_OK}, {"close box", true, wxID_CANCEL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AboutDialog dialog(frame_, wxID_ANY, "About...");
        const wxString title = dialog.GetTitleLine()->GetLabel();
        // ShowModal() blocks, so the action is queued first and runs inside the modal loop. The
        // captured references stay valid because ShowModal() returns within the same round.
        dialog.CallAfter([&dialog, &c] {
            if (c.close) {
                dialog.Close();
                return;
            }
            wxWindow* ok = dialog.FindWindow(wxID_OK);
            wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
            click.SetEventObject(ok);
            // The made-up click starts at the button and, as a command event, travels up to the
            // dialog, as a real click would.
            ok->GetEventHandler()->ProcessEvent(click);
        });
        EXPECT_EQ(dialog.ShowModal(), c.result);
        EXPECT_EQ(dialog.GetTitleLine()->GetLabel(), title) << "nothing changed";
    }
}

TEST_F(AboutDialogTest, TheAboutCommandShowsTheBoxModally) {
    bool seen = false;
    // Queued before ShowAboutBox(), which returns only after this handler has ended the box.
    frame_->CallAfter([this, &seen] {
        // New children are appended to the parent's list, so the last one is the box just opened.
        auto* dialog = dynamic_cast<AboutDialog*>(frame_->GetChildren().GetLast()->GetData());
        ASSERT_NE(dialog, nullptr);
        seen = dialog->IsModal();
        EXPECT_EQ(dialog->GetTitle(), "About...");
        EXPECT_EQ(dialog->GetParent(), frame_);
        dialog->EndModal(wxID_OK);
    });
    ShowAboutBox(frame_);
    EXPECT_TRUE(seen);
    // Destruction of a dialog is deferred, so pending events run before the children are searched.
    Pump();
    for (wxWindow* child : frame_->GetChildren()) {
        EXPECT_EQ(dynamic_cast<AboutDialog*>(child), nullptr) << "destroyed when it closed";
    }
}

}  // namespace

#include "app/splash_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "resources/builtin_images.h"
#include "settings/core/edition_profile.h"
#include "tests/app/app_gui_fixture.h"

namespace {

class SplashScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        logo_ = LoadImageFromArchive("images/privatelabel/hollin.png", wxBITMAP_TYPE_PNG);
        ASSERT_TRUE(logo_.IsOk());
    }
    void TearDown() override {
        if (!splash_) return;
        const wxRect rect = splash_->GetScreenRect();
        splash_->Close(true);
        Pump();
        // Without a window manager nothing repaints the root window: its pixels would show
        // through any part of a later window that is not painted yet.
        wxScreenDC screen;
        screen.SetBrush(*wxBLACK_BRUSH);
        screen.SetPen(*wxBLACK_PEN);
        screen.DrawRectangle(rect);
    }
    void Open() {
        splash_ =
            new SplashScreenFrame(nullptr, SplashScreenFrame::kSplashScreenId, "Splash Screen",
                                  wxDefaultPosition, wxDefaultSize,
                                  wxSIMPLE_BORDER | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR, logo_);
        splash_->Show(true);
        splash_->Refresh(true);
        splash_->Update();
        Pump();
    }
    // With idle processing: a closed splash goes away only when it is deleted there.
    static void Pump() { PumpWindowEvents(true); }
    // Centred on the display within a pixel of rounding.
    void ExpectCentred() const {
        const wxRect screen = wxDisplay(0u).GetGeometry();
        const wxRect rect = splash_->GetRect();
        EXPECT_NEAR(screen.x + (screen.width - rect.width) / 2, rect.x, 1);
        EXPECT_NEAR(screen.y + (screen.height - rect.height) / 2, rect.y, 1);
    }
    void Screenshot(const char* name) { ASSERT_TRUE(SaveWindowScreenshot(splash_, name)) << name; }

    wxImage logo_;
    SplashScreenFrame* splash_ = nullptr;
};

TEST_F(SplashScreenTest, LongTranslatedProductLineWidensTheWindowCentredAgain) {
    ScopedTestTranslations translations(
        std::map<std::string, std::string>{{"%s %s", "%s %s, a longer translated line"}});
    Open();
    wxStaticText* product = splash_->GetProductLine();
    EXPECT_TRUE(product->GetLabel().EndsWith(", a longer translated line"));
    // In English the widest control is the notice line; the translated product line is wider.
    wxStaticText* notice = splash_->GetNoticeLine();
    const int englishWidest = std::max(logo_.GetWidth(), notice->GetSize().x);
    ASSERT_GT(product->GetTextExtent(product->GetLabel()).x, englishWidest);
    EXPECT_GT(splash_->GetClientSize().x, englishWidest + 10);
    EXPECT_GE(splash_->GetClientSize().x, product->GetRect().GetRight());
    // The whole line shows on one line in its bold 12-point font.
    EXPECT_GE(product->GetSize().x, product->GetBestSize().x);
    ExpectCentred();
    Screenshot("splash_screen_long_product_line.png");
}

TEST_F(SplashScreenTest, ShowsLogoProductNoticeAndAddressCentred) {
    Open();
    EXPECT_EQ("frame", splash_->GetName());
    EXPECT_EQ(wxColour(255, 255, 255), splash_->GetBackgroundColour());
    EXPECT_EQ(GetEditionProductName() + " " + GetEditionVersionString(),
              splash_->GetProductLine()->GetLabel());
    EXPECT_EQ(GetEditionNoticeLine(), splash_->GetNoticeLine()->GetLabel());
    EXPECT_EQ(GetEditionWebAddress(), splash_->GetWebAddressLine()->GetLabel());
    EXPECT_EQ(wxColour(0, 0, 255), splash_->GetWebAddressLine()->GetForegroundColour());
    const wxFont product = splash_->GetProductLine()->GetFont();
    EXPECT_EQ(12, product.GetPointSize());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, product.GetWeight());
    EXPECT_EQ(wxSize(logo_.GetWidth(), logo_.GetHeight()), splash_->GetLogo()->GetMinSize());
    // Fitted to its contents: the logo and every line are inside the window.
    const wxSize client = splash_->GetClientSize();
    for (wxWindow* control : {static_cast<wxWindow*>(splash_->GetLogo()),
                              static_cast<wxWindow*>(splash_->GetProductLine()),
                              static_cast<wxWindow*>(splash_->GetNoticeLine()),
                              static_cast<wxWindow*>(splash_->GetWebAddressLine())}) {
        const wxRect rect = control->GetRect();
        EXPECT_GE(rect.x, 0);
        EXPECT_LE(rect.GetRight(), client.x);
        EXPECT_LE(rect.GetBottom(), client.y);
    }
    EXPECT_GE(client.x, logo_.GetWidth());
    ExpectCentred();
    Screenshot("splash_screen.png");
}

TEST(VersionStringTest, IsTheEditionVersion) {
    EXPECT_EQ(GetEditionVersionString(), GetVersionString());
    EXPECT_EQ("v1.0.0 (Build 100)", GetVersionString());
}

}  // namespace

#include "app/splash_screen.h"

#include <wx/bitmap.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "settings/core/edition_profile.h"

wxIMPLEMENT_DYNAMIC_CLASS(SplashScreenFrame, wxFrame);

wxString GetVersionString() { return GetEditionVersionString(); }

SplashScreenFrame::SplashScreenFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& position, const wxSize& size, long style,
                                     const wxImage& logo) {
    Create(parent, id, title, position, size, style, logo);
}

bool SplashScreenFrame::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position, const wxSize& size, long style,
                               const wxImage& logo) {
    wxFrame::Create(parent, id, title, position, size, style, "frame");
    SetBackgroundColour(wxColour(255, 255, 255));
    CreateControls();
    if (GetSizer()) GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);

    productLine_->SetLabel(
        wxString::Format(_("%s %s"), GetEditionProductName(), GetVersionString()));
    noticeLine_->SetLabel(GetEditionNoticeLine());
    webAddressLine_->SetLabel(GetEditionWebAddress());
    if (logo.IsOk()) {
        logo_->SetBitmap(wxBitmap(logo));
        logo_->SetMinSize(wxSize(logo.GetWidth(), logo.GetHeight()));
    }

    Layout();
    Fit();
    Centre(wxBOTH);
    SetCursor(wxCursor(wxCURSOR_WAIT));
    return true;
}

void SplashScreenFrame::CreateControls() {
    wxBoxSizer* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);

    logo_ = new wxStaticBitmap(this, wxID_STATIC, wxNullBitmap, wxDefaultPosition, wxDefaultSize,
                               wxNO_BORDER);
    logo_->SetBackgroundColour(wxColour(255, 255, 255));
    sizer->Add(logo_, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    productLine_ = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    const wxFont& normal = *wxNORMAL_FONT;
    productLine_->SetFont(wxFont(12, normal.GetFamily(), normal.GetStyle(), wxFONTWEIGHT_BOLD,
                                 normal.GetUnderlined(), normal.GetFaceName()));
    sizer->Add(productLine_, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    noticeLine_ = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    sizer->Add(noticeLine_, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    webAddressLine_ = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    webAddressLine_->SetForegroundColour(wxColour(0, 0, 255));
    sizer->Add(webAddressLine_, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

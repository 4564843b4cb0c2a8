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
    // The toolkit applies the label's own font only when the window is shown, so its measure
    // before that is in the default font; the fit needs the width in the bold 12-point one,
    // and a pixel or two more than the text, or the toolkit wraps the line's last word away.
    const wxSize productExtent = productLine_->GetTextExtent(productLine_->GetLabel());
    productLine_->SetMinSize(wxSize(productExtent.x + 2, productExtent.y));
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

    // Not wrapped: a line laid out before the window is shown would otherwise keep its
    // wrapping at the default font's width and hide its end.
    productLine_ = new wxStaticText(this, wxID_STATIC, wxEmptyString, wxDefaultPosition,
                                    wxDefaultSize, wxST_ELLIPSIZE_END);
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

/*
 * Shows the about box in two stages: CreateControls builds the layout with empty texts and
 * pictures, then Create fills the controls from an AboutBoxContent and sizes the box to them. One
 * constructor takes that content from the edition profile, the other from its caller. ShowAboutBox
 * runs the box modally with the edition's content and returns when it closes.
 */
#include "settings/about_dialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "settings/core/about_box_text.h"
#include "settings/core/edition_profile.h"
#include "settings/edition_pictures.h"

// Not the dynamic variant: the class has no default constructor, so it cannot be created by name.
wxIMPLEMENT_CLASS(AboutDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(AboutDialog, wxDialog)
    EVT_BUTTON(wxID_OK, AboutDialog::OnOk)
wxEND_EVENT_TABLE();
// clang-format on

AboutBoxContent GetEditionAboutBoxContent() {
    AboutBoxContent content;
    content.Logo = GetEditionAboutLogo();
    content.Icon = GetEditionAboutIcon();
    content.TitleLine = GetAboutTitleLine();
    content.NoticeLine = GetEditionNoticeLine();
    content.WebAddress = GetEditionWebAddress();
    content.LogoMargin = GetEditionLogoMargin();
    return content;
}

AboutDialog::AboutDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                         const wxPoint& position, const wxSize& size, long style) {
    // The wxDialog base is default-constructed, so no window exists until Create runs.
    Create(parent, GetEditionAboutBoxContent(), id, title, position, size, style);
}

AboutDialog::AboutDialog(wxWindow* parent, const AboutBoxContent& content, wxWindowID id,
                         const wxString& title, const wxPoint& position, const wxSize& size,
                         long style) {
    Create(parent, content, id, title, position, size, style);
}

bool AboutDialog::Create(wxWindow* parent, const AboutBoxContent& content, wxWindowID id,
                         const wxString& title, const wxPoint& position, const wxSize& size,
                         long style) {
    // Command events of the box's controls stop here instead of propagating to the parent window.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, title, position, size, style, "dialog");
    // The box has no Cancel button: without this the toolkit would end it with the OK id when
    // the close box or Escape closes it.
    SetEscapeId(wxID_CANCEL);
    CreateControls();
    // Runs while the texts are empty and the pictures unset, so the minimum size it fixes is that
    // of the bare layout. The Fit below then sizes the box for the real content, so the size
    // passed in does not last.
    GetSizer()->SetSizeHints(this);

    titleLine_->SetLabel(content.TitleLine);
    noticeLine_->SetLabel(content.NoticeLine);
    webAddressLine_->SetLabel(content.WebAddress);
    // The margin widens only the logo's control: a logo of 200 by 80 with a margin of 10 asks for
    // 210 by 90. The icon gets no extra room.
    ShowPicture(logo_, content.Logo, content.LogoMargin);
    ShowPicture(icon_, content.Icon, 0);

    Layout();
    Fit();
    // Centred at its final size.
    Centre();
    return true;
}

void AboutDialog::CreateControls() {
    // Set before any child exists, because children take over the parent's font when they are
    // created.
    SetFont(
        wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, "Tahoma"));
    const wxString normalFace = wxNORMAL_FONT->GetFaceName();

    auto* top = new wxBoxSizer(wxVERTICAL);
    // The dialog owns the sizer and its child windows, so nothing created here is deleted by hand.
    SetSizer(top);

    logo_ = new wxStaticBitmap(this, wxID_STATIC, wxNullBitmap, wxDefaultPosition, wxDefaultSize,
                               wxSIMPLE_BORDER);
    // White fills whatever part of the control the logo leaves uncovered.
    logo_->SetBackgroundColour(wxColour(255, 255, 255));
    top->Add(logo_, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
             0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);

    auto* product = new wxBoxSizer(wxHORIZONTAL);
    top->Add(product, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT, 5);
    icon_ =
        new wxStaticBitmap(this, wxID_STATIC, wxNullBitmap, wxDefaultPosition, wxSize(32, 32), 0);
    product->Add(icon_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* lines = new wxBoxSizer(wxVERTICAL);
    product->Add(lines, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    titleLine_ = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    titleLine_->SetFont(
        wxFont(8, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, normalFace));
    lines->Add(titleLine_, 0, wxLEFT | wxRIGHT, 5);
    noticeLine_ = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    lines->Add(noticeLine_, 0, wxLEFT | wxRIGHT, 5);
    webAddressLine_ = new wxStaticText(this, wxID_STATIC, wxEmptyString);
    webAddressLine_->SetForegroundColour(wxColour(0, 0, 255));
    lines->Add(webAddressLine_, 0, wxLEFT | wxRIGHT, 5);

    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
             0, wxEXPAND | wxALL, 5);

    // The warning is not part of AboutBoxContent, so a box with other content shows it too. The
    // text comes from a call, hence wxGetTranslation and not the _() used for literals.
    auto* warning = new wxStaticText(this, wxID_STATIC, wxGetTranslation(GetAboutLegalWarning()),
                                     wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
    warning->SetFont(
        wxFont(7, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false, normalFace));
    top->Add(warning, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
             0, wxEXPAND | wxALL, 5);

    auto* ok = new wxButton(this, wxID_OK, _("OK"));
    ok->SetDefault();
    top->Add(ok, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

// Skip passes the click on to wxDialog's own OK handling, which ends the modal loop; without it
// the box would stay open.
void AboutDialog::OnOk(wxCommandEvent& event) { event.Skip(); }

void ShowAboutBox(wxWindow* parent) {
    AboutDialog dialog(parent, wxID_ANY, _("About..."), wxDefaultPosition, wxSize(400, 300));
    dialog.ShowModal();
}

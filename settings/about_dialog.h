// The about box: the edition's logo, its product icon, the product name with the version, the
// notice line, the web address and a legal warning, closed with OK. Every text and picture
// that differs between editions comes from the edition profile. GUI thread only.
#ifndef ORV_SETTINGS_ABOUT_DIALOG_H
#define ORV_SETTINGS_ABOUT_DIALOG_H

#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/string.h>

class wxStaticBitmap;
class wxStaticText;

// What the box shows.
struct AboutBoxContent {
    wxImage Logo;
    wxImage Icon;
    wxString TitleLine;
    wxString NoticeLine;
    wxString WebAddress;
    int LogoMargin = 0;  // added to the logo's width and height for its control's minimum size
};

// The content of this edition.
AboutBoxContent GetEditionAboutBoxContent();

class AboutDialog : public wxDialog {
public:
    AboutDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxDEFAULT_DIALOG_STYLE);
    // The same with other content.
    AboutDialog(wxWindow* parent, const AboutBoxContent& content, wxWindowID id,
                const wxString& title, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);

    // Builds the box, centres it, fills in the content and fits the box to it.
    bool Create(wxWindow* parent, const AboutBoxContent& content, wxWindowID id,
                const wxString& title, const wxPoint& position, const wxSize& size, long style);

    wxStaticBitmap* GetLogo() const { return logo_; }
    wxStaticBitmap* GetIcon() const { return icon_; }
    wxStaticText* GetTitleLine() const { return titleLine_; }
    wxStaticText* GetNoticeLine() const { return noticeLine_; }
    wxStaticText* GetWebAddressLine() const { return webAddressLine_; }

private:
    void CreateControls();
    void OnOk(wxCommandEvent& event);

    wxStaticBitmap* logo_ = nullptr;
    wxStaticBitmap* icon_ = nullptr;
    wxStaticText* titleLine_ = nullptr;
    wxStaticText* noticeLine_ = nullptr;
    wxStaticText* webAddressLine_ = nullptr;

    wxDECLARE_CLASS(AboutDialog);
    wxDECLARE_EVENT_TABLE();
};

// The About command: the box, modal, over the parent.
void ShowAboutBox(wxWindow* parent);

#endif

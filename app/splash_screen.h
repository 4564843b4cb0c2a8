// The splash screen: a white window on top of everything while the program starts, with the
// edition's logo, the product name and version, the notice line and the web address, under
// the wait cursor. Closing it destroys it. GetVersionString is the version text the splash,
// the about box and the reports share.
#ifndef ORV_APP_SPLASH_SCREEN_H
#define ORV_APP_SPLASH_SCREEN_H

#include <wx/frame.h>
#include <wx/image.h>

class wxStaticBitmap;
class wxStaticText;

// The edition's version text, "v1.0.0 (Build 100)".
wxString GetVersionString();

class SplashScreenFrame : public wxFrame {
public:
    enum : int { kSplashScreenId = 10029 };

    SplashScreenFrame() = default;
    // logo: the edition's splash logo (the edition's pictures live above this library).
    SplashScreenFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                      const wxPoint& position, const wxSize& size, long style, const wxImage& logo);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                const wxSize& size, long style, const wxImage& logo);

    wxStaticBitmap* GetLogo() const { return logo_; }
    wxStaticText* GetProductLine() const { return productLine_; }
    wxStaticText* GetNoticeLine() const { return noticeLine_; }
    wxStaticText* GetWebAddressLine() const { return webAddressLine_; }

private:
    void CreateControls();

    wxStaticBitmap* logo_ = nullptr;
    wxStaticText* productLine_ = nullptr;
    wxStaticText* noticeLine_ = nullptr;
    wxStaticText* webAddressLine_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(SplashScreenFrame);
};

#endif

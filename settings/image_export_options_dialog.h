// Asks, before a picture is exported, for its file type, greyscale and size. The caller asks
// for the file name, renders, converts and saves; the results are set by OK only and are read
// after ShowModal answered wxID_OK. Every showing starts from PNG, colour, 800 x 600.
#ifndef ORV_SETTINGS_IMAGE_EXPORT_OPTIONS_DIALOG_H
#define ORV_SETTINGS_IMAGE_EXPORT_OPTIONS_DIALOG_H

#include <cstdint>

#include <wx/dialog.h>

class wxCheckBox;
class wxChoice;
class wxSpinCtrl;

class ImageExportOptionsDialog : public wxDialog {
    wxDECLARE_DYNAMIC_CLASS(ImageExportOptionsDialog);

public:
    enum : int {
        kDialogId = 10033,
        kHeightId = 10034,
        kFileTypeId = 10037,
        kWidthId = 10053,
        kGreyscaleId = 10054,
    };

    ImageExportOptionsDialog() = default;
    ImageExportOptionsDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& position = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize,
                             long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX |
                                          wxRESIZE_BORDER);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                const wxSize& size, long style);

    // wxBITMAP_TYPE_BMP, wxBITMAP_TYPE_JPEG or wxBITMAP_TYPE_PNG.
    int32_t GetImageType() const { return imageType_; }
    bool IsGreyscale() const { return greyscale_; }
    int32_t GetImageWidth() const { return width_; }
    int32_t GetImageHeight() const { return height_; }

private:
    void CreateControls();
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);

    wxChoice* fileType_ = nullptr;
    wxCheckBox* greyscaleBox_ = nullptr;
    wxSpinCtrl* widthCtrl_ = nullptr;
    wxSpinCtrl* heightCtrl_ = nullptr;
    int32_t imageType_ = 0;
    bool greyscale_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;

    wxDECLARE_EVENT_TABLE();
};

#endif

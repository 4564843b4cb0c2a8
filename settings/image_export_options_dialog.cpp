/*
 * Collects the file type, greyscale flag and size for a picture export. Create builds the window
 * and CreateControls gives the controls their starting values. OnOk copies the control states into
 * plain members, and the getters read those members, not the controls. Until OK is pressed the
 * getters therefore give 0, false and 0 x 0, not the defaults seen on screen.
 */
#include "settings/image_export_options_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gdicmn.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include "settings/control_sizes.h"
#include "settings/core/image_export_types.h"

// The chosen type is kept as a plain integer that callers may use as a wxBitmapType, so the two
// sets of numbers must agree; a mismatch stops the build here.
static_assert(kImageTypeBmp == int{wxBITMAP_TYPE_BMP} &&
                  kImageTypeJpeg == int{wxBITMAP_TYPE_JPEG} &&
                  kImageTypePng == int{wxBITMAP_TYPE_PNG},
              "the export types are the toolkit's bitmap types");

// Creation by class name goes through the default constructor, which makes no window, so Create
// must be called afterwards.
wxIMPLEMENT_DYNAMIC_CLASS(ImageExportOptionsDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(ImageExportOptionsDialog, wxDialog)
    EVT_BUTTON(wxID_OK, ImageExportOptionsDialog::OnOk)
    EVT_BUTTON(wxID_CANCEL, ImageExportOptionsDialog::OnCancel)
wxEND_EVENT_TABLE()
    // clang-format on

    ImageExportOptionsDialog::ImageExportOptionsDialog(wxWindow* parent, wxWindowID id,
                                                       const wxString& title,
                                                       const wxPoint& position, const wxSize& size,
                                                       long style) {
    Create(parent, id, title, position, size, style);
}

bool ImageExportOptionsDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                      const wxPoint& position, const wxSize& size, long style) {
    // Keeps the controls' command events from travelling on to the parent window's handlers.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, title, position, size, style, "dialog")) return false;
    CreateControls();
    GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void ImageExportOptionsDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    auto* typeRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(typeRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
    typeRow->Add(new wxStaticText(this, wxID_STATIC, _("Image File Type:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
    wxArrayString types;
    types.Add(ImageTypeBmpText());
    types.Add(ImageTypeJpegText());
    types.Add(ImageTypePngText());
    fileType_ = new wxChoice(this, kFileTypeId, wxDefaultPosition, wxDefaultSize, types);
    // Selected by text, not by index, so the default stays PNG if the order of the entries above
    // changes.
    fileType_->SetStringSelection(ImageTypePngText());
    typeRow->Add(fileType_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    greyscaleBox_ = new wxCheckBox(this, kGreyscaleId, _("Greyscale"));
    greyscaleBox_->SetValue(false);
    typeRow->Add(greyscaleBox_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(sizeRow, 0, wxEXPAND | wxALL, 5);
    sizeRow->Add(new wxStaticText(this, wxID_STATIC, _("Width:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
    // The starting value is given both as text and as a number; change the two together. Width
    // accepts 100 to 4096, while height below goes down to 50.
    widthCtrl_ = new wxSpinCtrl(this, kWidthId, "800", wxDefaultPosition, wxSize(70, -1),
                                wxSP_ARROW_KEYS, 100, 4096, 800);
    GrowToBestSize(widthCtrl_);
    sizeRow->Add(widthCtrl_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP | wxBOTTOM, 5);
    sizeRow->Add(new wxStaticText(this, wxID_STATIC, _("Height:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
    heightCtrl_ = new wxSpinCtrl(this, kHeightId, "600", wxDefaultPosition, wxSize(70, -1),
                                 wxSP_ARROW_KEYS, 50, 4096, 600);
    GrowToBestSize(heightCtrl_);
    sizeRow->Add(heightCtrl_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* buttons = new wxStdDialogButtonSizer;
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    buttons->AddButton(new wxButton(this, wxID_OK, _("&OK")));
    buttons->AddButton(new wxButton(this, wxID_CANCEL, _("&Cancel")));
    // Realize puts the added buttons into the platform's usual order, so it must come after the
    // last AddButton.
    buttons->Realize();
}

void ImageExportOptionsDialog::OnOk(wxCommandEvent& event) {
    // The choice is translated back by comparing texts, so the list must be filled from the same
    // text functions that are passed here. The PNG text is not passed: a PNG choice is the one
    // that matches neither argument.
    imageType_ = ImageTypeFromChoiceText(fileType_->GetStringSelection(), ImageTypeBmpText(),
                                         ImageTypeJpegText());
    greyscale_ = greyscaleBox_->GetValue();
    width_ = widthCtrl_->GetValue();
    height_ = heightCtrl_->GetValue();
    // Lets wxDialog's own handler close the dialog with wxID_OK, after the results have been
    // copied.
    event.Skip();
}

// Leaves the result members as they were; the skipped event lets wxDialog end with wxID_CANCEL.
void ImageExportOptionsDialog::OnCancel(wxCommandEvent& event) { event.Skip(); }

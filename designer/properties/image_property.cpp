#include "designer/properties/image_property.h"

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/propgrid/propgrid.h>

#include "designer/core/property_text.h"
#include "designer/designer_prompts.h"

namespace {

// wxImage variants: the toolkit's own data, which shares the picture.
wxVariant ImagePropertyVariant(const wxImage& image) {
    wxVariant variant;
    variant << image;
    return variant;
}

bool ImagePropertyHoldsImage(const wxVariant& variant) {
    return !variant.IsNull() && variant.GetType() == "wxImage";
}

}  // namespace

wxPG_IMPLEMENT_PROPERTY_CLASS(wxImageProperty, wxEditorDialogProperty, TextCtrlAndButton);

wxImageProperty::wxImageProperty(const wxString& label, const wxString& name, const wxImage& image)
    : wxEditorDialogProperty(label, name) {
    SetValue(ImagePropertyVariant(image));
}

void wxImageProperty::OnSetValue() {
    if (!ImagePropertyHoldsImage(m_value)) {
        m_value = ImagePropertyVariant(image_);
        return;
    }
    image_ << m_value;
    if (image_.IsOk()) {
        thumbnail_ = image_.Scale(kThumbnailSize, kThumbnailSize, wxIMAGE_QUALITY_NORMAL);
        cellBitmap_ = wxBitmap();
    }
}

wxString wxImageProperty::ValueToString(wxVariant& /*value*/, int /*argFlags*/) const {
    return wxString();
}

bool wxImageProperty::StringToValue(wxVariant& /*variant*/, const wxString& /*text*/,
                                    int /*argFlags*/) const {
    return false;
}

// The thumbnail's width; the grid gives the cell the row's own height (it takes no taller
// image in a row).
wxSize wxImageProperty::OnMeasureImage(int /*item*/) const {
    return wxSize(kThumbnailSize, wxDefaultCoord);
}

void wxImageProperty::OnCustomPaint(wxDC& dc, const wxRect& rect, wxPGPaintData& paintData) {
    if (rect.x < 0 || rect.width <= 0 || rect.height <= 0) return;
    if (thumbnail_.IsOk()) {
        // The grid repaints the row often; the stretched thumbnail is made again only for a new
        // thumbnail or another cell size.
        if (!cellBitmap_.IsOk() || cellBitmap_.GetSize() != rect.GetSize()) {
            cellBitmap_ = wxBitmap(thumbnail_.Scale(rect.width, rect.height));
        }
        dc.DrawBitmap(cellBitmap_, rect.x, rect.y, false);
        paintData.m_drawnWidth = rect.width;
    } else {
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(rect);
    }
}

std::vector<wxString> wxImageProperty::RegisteredImageExtensions() {
    std::vector<wxString> extensions;
    for (wxList::compatibility_iterator node = wxImage::GetHandlers().GetFirst(); node;
         node = node->GetNext()) {
        const wxString extension = static_cast<wxImageHandler*>(node->GetData())->GetExtension();
        if (!extension.empty()) extensions.push_back(extension);
    }
    return extensions;
}

bool wxImageProperty::DisplayEditorDialog(wxPropertyGrid* grid, wxVariant& value) {
    DesignerPrompts& prompts = GetDesignerPrompts();
    wxString path;
    if (!prompts.ChooseImageFile(grid, wxGetTranslation("Load Image File"),
                                 BuildImageWildcard(RegisteredImageExtensions()), path)) {
        return false;
    }
    wxImage loaded;
    {
        // The message below says what went wrong; the loader's own log lines would only
        // repeat it in another window.
        wxLogNull quiet;
        loaded.LoadFile(path, wxBITMAP_TYPE_ANY);
    }
    if (!loaded.IsOk()) {
        wxString message = wxGetTranslation("The file \"%s\" could not be loaded as a picture.");
        message.Replace("%s", path);
        prompts.ShowError(grid, message, wxGetTranslation("Error"));
        return false;
    }
    value = ImagePropertyVariant(loaded);
    return true;
}

// The image row of the designer's property pages (a Picture's image, a brush's image
// pattern): its value is the picture itself, shared with the image it was set from, shown as
// a thumbnail in front of an empty row text. The button loads a new picture from a file; a file
// that does not load as a picture is reported and changes nothing. Typed text is ignored.
#ifndef ORV_DESIGNER_PROPERTIES_IMAGE_PROPERTY_H
#define ORV_DESIGNER_PROPERTIES_IMAGE_PROPERTY_H

#include <wx/bitmap.h>
#include <wx/image.h>
#include <wx/propgrid/property.h>
#include <wx/propgrid/props.h>

#include <vector>

class wxImageProperty : public wxEditorDialogProperty {
    WX_PG_DECLARE_PROPERTY_CLASS(wxImageProperty)
public:
    // The thumbnail's size in pixels, each way.
    static constexpr int kThumbnailSize = 64;

    wxImageProperty(const wxString& label = wxPG_LABEL, const wxString& name = wxPG_LABEL,
                    const wxImage& image = wxImage());

    const wxImage& GetImage() const { return image_; }
    // The picture squeezed to 64 x 64 pixels when the value was last set to a valid one.
    const wxImage& GetThumbnail() const { return thumbnail_; }

    // The value takes the variant's picture; a variant of another type leaves it.
    void OnSetValue() override;
    wxString ValueToString(wxVariant& value, int argFlags = 0) const override;
    bool StringToValue(wxVariant& variant, const wxString& text, int argFlags = 0) const override;
    wxSize OnMeasureImage(int item = -1) const override;
    // The thumbnail stretched over the cell, or a white cell without one.
    void OnCustomPaint(wxDC& dc, const wxRect& rect, wxPGPaintData& paintData) override;

    // The extensions of the image formats the toolkit has registered, in registration order.
    static std::vector<wxString> RegisteredImageExtensions();

protected:
    bool DisplayEditorDialog(wxPropertyGrid* grid, wxVariant& value) override;

private:
    wxImage image_;
    wxImage thumbnail_;
    wxBitmap cellBitmap_;  // the thumbnail as last stretched over the cell
};

#endif

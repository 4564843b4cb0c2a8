// The wxImage conversions of CairoImage: the only part of the graphics layer that needs
// wxWidgets (library graphics_wx).
#include <wx/image.h>

#include "graphics/cairo_image.h"

CairoImage CairoImage::CairoImageFromWx(const wxImage& image) {
    CairoImage result;
    result.AssignWxImage(image);
    return result;
}

// Leaves the object untouched when the source is invalid; a failed Allocate also ends the copy
// before a pixel is written.
void CairoImage::AssignWxImage(const wxImage& image) {
    if (!image.IsOk()) return;
    if (!Allocate(image.GetWidth(), image.GetHeight(), kPixelOrderArgb)) return;
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = pixels_ + i * 4;
        // Memory order is alpha, red, green, blue. wxImage keeps packed RGB triples and a separate
        // alpha plane, so pixel 2 reads rgb[6..8] and alpha[2] and fills pixels_[8..11].
        p[0] = alpha != nullptr ? alpha[i] : 255;
        p[1] = rgb[i * 3];
        p[2] = rgb[i * 3 + 1];
        p[3] = rgb[i * 3 + 2];
    }
}

wxImage CairoImage::ToWxImage() {
    if (IsEmpty()) return wxImage();
    // Converts this object itself, so it stays in this order after the call.
    SetPixelOrder(kPixelOrderArgb);
    wxImage image(width_, height_, false);
    if (!image.IsOk()) return wxImage();
    // Creates the alpha plane, so it must precede GetAlpha; the loop then writes each of its
    // bytes.
    image.SetAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = pixels_ + i * 4;
        alpha[i] = p[0];
        rgb[i * 3] = p[1];
        rgb[i * 3 + 1] = p[2];
        rgb[i * 3 + 2] = p[3];
    }
    return image;
}

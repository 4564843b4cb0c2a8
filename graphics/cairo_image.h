// CairoImage: the graphics layer's bitmap, width x height pixels of 4 bytes, rows one after
// the other, in one of the pixel orders below. Every operation that needs an order converts
// the pixels to it in place, so a straight-alpha round trip through a cairo surface loses
// precision on partly transparent pixels.
//
// The wxImage conversions live in the graphics_wx library (cairo_image_wx.cpp), so that the
// rest builds and runs without wxWidgets.
#ifndef ORV_GRAPHICS_CAIRO_IMAGE_H
#define ORV_GRAPHICS_CAIRO_IMAGE_H

#include <cairo.h>

#include <cstdint>

#include "base/xml/xml_handles.h"

class XmlSettingsNode;
class wxImage;

// Pixel orders: the bytes of one pixel in memory order and their alpha convention.
enum : int {
    kPixelOrderNone = 0,        // empty, or not described
    kPixelOrderArgb = 1,        // A, R, G, B straight: wxImage and the XML form
    kPixelOrderArgbPremul = 2,  // A, R, G, B premultiplied
    kPixelOrderBgra = 3,        // B, G, R, A straight
    kPixelOrderBgraPremul = 4,  // B, G, R, A premultiplied: CAIRO_FORMAT_ARGB32 here
};

class CairoImage {
public:
    // The largest image LoadXml takes: pixels a side and bytes in all.
    static constexpr int64_t kMaxLoadSide = 16384;
    static constexpr uint64_t kMaxLoadBytes = 256ull * 1024 * 1024;

    CairoImage() = default;  // empty: 0 x 0, order 0
    CairoImage(const CairoImage& other);
    CairoImage(CairoImage&& other) noexcept;
    CairoImage& operator=(const CairoImage& other);
    CairoImage& operator=(CairoImage&& other) noexcept;
    virtual ~CairoImage();

    // An image of that size with uninitialised pixels (the caller paints every pixel).
    static CairoImage CairoImageSized(int width, int height, int order);
    // As AssignWxImage on an empty image (graphics_wx).
    static CairoImage CairoImageFromWx(const wxImage& image);

    // Copies the other image's size, pixels and order; assigning to itself does nothing.
    void Assign(const CairoImage& other);
    // Releases the pixels and allocates new uninitialised ones. False, leaving the image
    // empty, for a size that is not positive, whose byte count exceeds 4 GiB or whose rows
    // exceed cairo's stride, or when memory runs out.
    bool Allocate(int width, int height, int order);
    void Release();

    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    int GetPixelOrder() const { return order_; }
    uint8_t* GetPixels() { return pixels_; }
    const uint8_t* GetPixels() const { return pixels_; }
    bool IsEmpty() const { return width_ == 0 || height_ == 0; }

    // graphics_wx: copies a valid wxImage as order 1 (alpha 255 where it has no alpha
    // channel); an invalid one leaves the image unchanged.
    void AssignWxImage(const wxImage& image);
    // graphics_wx: converts to order 1 and returns a wxImage with an alpha channel; an
    // invalid wxImage for an empty image.
    wxImage ToWxImage();

    // Converts to order 4 and returns an ARGB32 surface over the image's own pixels: the
    // image must outlive it and must not be converted or reallocated while it is in use.
    cairo_surface_t* CreateSurface();

    // Converts the pixels to the order; when the conversion is refused the recorded order
    // stays as it was.
    bool SetPixelOrder(int order);

    // Appends <name width=".." height=".."> holding the "image_rgba_data" blob of the pixels
    // in order 1. An empty image writes nothing.
    void SaveXml(XmlElementHandle parent, const char* name);
    // Empties the image, then takes the named child of parent when its width and height are
    // positive decimal integers within the limits above, width x height x 4 equals the blob's "data_blob_size" and the
    // blob decodes to exactly that many bytes; otherwise the image stays empty. Nothing of
    // the image's size is allocated before the blob has decoded.
    void LoadXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name);

private:
    uint8_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int order_ = kPixelOrderNone;
};

// Converts pixels in place between orders (see the table in cairo_image.cpp); false, with
// the pixels untouched, for a pair it does not convert.
bool ConvertPixelOrder(uint8_t* pixels, int width, int height, int from, int to);

// The three workers: each reads a pixel in the byte positions of `from` and writes it in
// those of `to`.
void PremultiplyPixels(uint8_t* pixels, int width, int height, int from, int to);
void UnpremultiplyPixels(uint8_t* pixels, int width, int height, int from, int to);
void ReorderPixels(uint8_t* pixels, int width, int height, int from, int to);

#endif

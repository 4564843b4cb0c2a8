/*
 * Stores a bitmap and converts its pixels in place between straight and premultiplied alpha and
 * between two byte orders. All conversions run through one pixel loop, which differs only in the
 * byte layouts and the work done per pixel. The image records which order its bytes are in, and
 * CreateSurface and SaveXml ask for the order they need before they use the pixels. Every size
 * passes through ByteCount before memory is allocated, and a failed allocation or load leaves an
 * empty image.
 */
#include "graphics/cairo_image.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/codec.h"
#include "base/xml/xml_helper_api.h"
#include "base/xml/xml_settings_node.h"

namespace {

const char kImageBlob[] = "image_rgba_data";

// Byte positions of alpha, red, green and blue in one pixel of an order.
struct Layout {
    int a, r, g, b;
};
// The values are positions, listed as a, r, g, b: {3, 2, 1, 0} puts blue first in memory and alpha
// last. Any order that is not one of the BGRA pair gets the ARGB layout.
Layout LayoutOf(int order) {
    if (order == kPixelOrderBgra || order == kPixelOrderBgraPremul) return {3, 2, 1, 0};
    return {0, 1, 2, 3};
}

bool IsStraight(int order) { return order == kPixelOrderArgb || order == kPixelOrderBgra; }
bool IsPremultiplied(int order) {
    return order == kPixelOrderArgbPremul || order == kPixelOrderBgraPremul;
}

// width x height x 4 when both are positive and the bytes fit the blob size type (and so the
// memory size type) and one row fits cairo's int stride; else 0.
uint64_t ByteCount(int64_t width, int64_t height) {
    if (width <= 0 || height <= 0) return 0;
    if (width > INT_MAX / 4) return 0;
    uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    // Compared before multiplying by 4, so the result fits 32 bits and SaveXml can narrow it
    // without loss. 32768 x 32768 is 1073741824 pixels, one more than the limit, and gives 0.
    if (bytes > UINT32_MAX / 4) return 0;
    return bytes * 4;
}

// A positive decimal integer made of digits only, at most limit; else 0.
int64_t PositiveDecimal(const char* text, int64_t limit) {
    if (text == nullptr || *text == '\0') return 0;
    int64_t value = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p < '0' || *p > '9') return 0;
        value = value * 10 + (*p - '0');
        // Checked after each digit, so value never exceeds the limit before the next
        // multiplication and cannot overflow however long the text is.
        if (value > limit) return 0;
    }
    return value;
}

template <typename Work>
void ForEachPixel(uint8_t* pixels, int width, int height, int from, int to, Work work) {
    if (pixels == nullptr || width <= 0 || height <= 0) return;
    Layout in = LayoutOf(from);
    Layout out = LayoutOf(to);
    uint64_t count = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    for (uint64_t i = 0; i < count; ++i) {
        uint8_t* p = pixels + i * 4;
        // All four bytes are read before any is written, because both layouts address the same
        // four bytes: writing alpha first could destroy a blue value not yet read.
        uint8_t a = p[in.a];
        uint8_t r = p[in.r];
        uint8_t g = p[in.g];
        uint8_t b = p[in.b];
        work(a, r, g, b);
        p[out.a] = a;
        p[out.r] = r;
        p[out.g] = g;
        p[out.b] = b;
    }
}

// Computes v x a / 255 rounded to nearest without a division. For v 200 and a 128, t is 25728, t
// >> 8 is 100, and 25828 >> 8 gives 100.
uint8_t Premultiply(uint8_t v, uint8_t a) {
    unsigned t = static_cast<unsigned>(v) * a + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

// The rounded inverse; a must not be 0. For v 100 and a 128 it gives 25564 / 128 = 199, so a
// colour of 200 comes back from the round trip as 199.
uint8_t Unpremultiply(uint8_t v, uint8_t a) {
    unsigned u = (static_cast<unsigned>(v) * 255 + a / 2) / a;
    return static_cast<uint8_t>(u > 255 ? 255 : u);  // a colour above its alpha is not valid
}

}  // namespace

void PremultiplyPixels(uint8_t* pixels, int width, int height, int from, int to) {
    ForEachPixel(pixels, width, height, from, to,
                 [](uint8_t& a, uint8_t& r, uint8_t& g, uint8_t& b) {
                     if (a == 0) {
                         // The colour of a fully transparent pixel is lost here, and converting
                         // back cannot restore it.
                         r = g = b = 0;
                     } else if (a != 255) {
                         r = Premultiply(r, a);
                         g = Premultiply(g, a);
                         b = Premultiply(b, a);
                     }
                 });
}

void UnpremultiplyPixels(uint8_t* pixels, int width, int height, int from, int to) {
    ForEachPixel(pixels, width, height, from, to,
                 [](uint8_t& a, uint8_t& r, uint8_t& g, uint8_t& b) {
                     if (a == 0) {
                         r = g = b = 0;
                     } else {
                         // Alpha is at least 1 here, so the division is defined. Alpha 255 needs
                         // no case of its own, since (v x 255 + 127) / 255 is v again.
                         r = Unpremultiply(r, a);
                         g = Unpremultiply(g, a);
                         b = Unpremultiply(b, a);
                     }
                 });
}

void ReorderPixels(uint8_t* pixels, int width, int height, int from, int to) {
    // The work is empty because reading in one layout and writing in the other already does the
    // reordering: bytes 10 20 30 40 become 40 30 20 10.
    ForEachPixel(pixels, width, height, from, to, [](uint8_t&, uint8_t&, uint8_t&, uint8_t&) {});
}

// from       to          work
// any        the same    nothing
// 0          any         nothing
// 1 or 3     2 or 4      premultiply
// 2 or 4     1 or 3      unpremultiply
// 1          3           reorder (and back)
// every other pair (2 to 4, 4 to 2, to 0, orders above 4) is refused.
bool ConvertPixelOrder(uint8_t* pixels, int width, int height, int from, int to) {
    if (from == to || from == kPixelOrderNone) return true;
    if (IsStraight(from) && IsPremultiplied(to)) {
        PremultiplyPixels(pixels, width, height, from, to);
        return true;
    }
    if (IsPremultiplied(from) && IsStraight(to)) {
        UnpremultiplyPixels(pixels, width, height, from, to);
        return true;
    }
    if (IsStraight(from) && IsStraight(to)) {
        ReorderPixels(pixels, width, height, from, to);
        return true;
    }
    return false;
}

CairoImage::CairoImage(const CairoImage& other) { Assign(other); }

CairoImage::CairoImage(CairoImage&& other) noexcept
    : pixels_(other.pixels_), width_(other.width_), height_(other.height_), order_(other.order_) {
    // The source must give up the pointer, or both destructors would delete the same pixels.
    other.pixels_ = nullptr;
    other.width_ = other.height_ = 0;
    other.order_ = kPixelOrderNone;
}

CairoImage& CairoImage::operator=(const CairoImage& other) {
    Assign(other);
    return *this;
}

CairoImage& CairoImage::operator=(CairoImage&& other) noexcept {
    // Without this test a move to itself would free the pixels and then lose them.
    if (this != &other) {
        Release();
        pixels_ = other.pixels_;
        width_ = other.width_;
        height_ = other.height_;
        order_ = other.order_;
        other.pixels_ = nullptr;
        other.width_ = other.height_ = 0;
        other.order_ = kPixelOrderNone;
    }
    return *this;
}

CairoImage::~CairoImage() { Release(); }

CairoImage CairoImage::CairoImageSized(int width, int height, int order) {
    CairoImage image;
    image.Allocate(width, height, order);
    return image;
}

void CairoImage::Assign(const CairoImage& other) {
    // Allocate releases the old pixels first, so copying an image onto itself would destroy its
    // own source.
    if (this == &other) return;
    if (other.IsEmpty() || !Allocate(other.width_, other.height_, other.order_)) {
        Release();
        return;
    }
    std::memcpy(pixels_, other.pixels_, ByteCount(width_, height_));
}

bool CairoImage::Allocate(int width, int height, int order) {
    // The old pixels go before the new size is checked, so a refused size also empties the image.
    // The fields below are set only once memory is there, which keeps a non-zero size tied to real
    // pixels.
    Release();
    uint64_t bytes = ByteCount(width, height);
    if (bytes == 0) return false;
    pixels_ = new (std::nothrow) uint8_t[bytes];
    if (pixels_ == nullptr) return false;
    width_ = width;
    height_ = height;
    order_ = order;
    return true;
}

void CairoImage::Release() {
    delete[] pixels_;
    pixels_ = nullptr;
    width_ = height_ = 0;
    order_ = kPixelOrderNone;
}

cairo_surface_t* CairoImage::CreateSurface() {
    // A repeated call finds the order already right and leaves the pixels alone. The caller
    // destroys the surface, which does not free the pixels.
    SetPixelOrder(kPixelOrderBgraPremul);
    return cairo_image_surface_create_for_data(pixels_, CAIRO_FORMAT_ARGB32, width_, height_,
                                               width_ * 4);
}

bool CairoImage::SetPixelOrder(int order) {
    if (!ConvertPixelOrder(pixels_, width_, height_, order_, order)) return false;
    order_ = order;
    return true;
}

void CairoImage::SaveXml(XmlElementHandle parent, const char* name) {
    if (IsEmpty() || parent == nullptr) return;
    // The conversion changes the image itself, which is why saving is not const.
    SetPixelOrder(kPixelOrderArgb);
    XmlElementHandle element = XmlAddChildElement(parent, name);
    if (element == nullptr) return;
    char number[16];
    std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(width_));
    XmlAddAttribute(element, "width", number);
    std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(height_));
    XmlAddAttribute(element, "height", number);
    XmlWriteBlob(element, kImageBlob, pixels_, static_cast<uint32_t>(ByteCount(width_, height_)));
}

void CairoImage::LoadXml(XmlSettingsNode* node, XmlElementHandle parent, const char* name) {
    // Emptied first, so that every early return below leaves an empty image and not the previous
    // one.
    Release();
    if (node == nullptr) return;
    XmlElementHandle element = node->FindChildElement(parent, name);
    if (element == nullptr) return;
    int64_t width =
        PositiveDecimal(node->GetAttributeValue(node->FindAttribute(element, "width")), INT_MAX);
    int64_t height =
        PositiveDecimal(node->GetAttributeValue(node->FindAttribute(element, "height")), INT_MAX);
    uint64_t bytes = ByteCount(width, height);
    // A small blob may declare a huge image: refuse one no dashboard needs before decoding.
    if (bytes == 0 || width > kMaxLoadSide || height > kMaxLoadSide || bytes > kMaxLoadBytes) {
        return;
    }
    XmlElementHandle blob = node->FindChildElement(element, kImageBlob);
    int64_t declared = PositiveDecimal(
        node->GetAttributeValue(node->FindAttribute(blob, "data_blob_size")), UINT32_MAX);
    // The declared size must agree with the dimensions: 100 x 50 pixels need exactly 20000 bytes.
    // A null or malformed number counts as 0 and is refused.
    if (declared <= 0 || static_cast<uint64_t>(declared) != bytes) return;

    // Decode first, bounded by the size the attributes promise: a blob that decodes short, to
    // more, or not at all costs no allocation of the image's size.
    uint8_t* decoded = nullptr;
    uint32_t length = 0;
    if (!node->DecodeChildBlob(element, kImageBlob, static_cast<uint32_t>(bytes), &decoded,
                               &length)) {
        return;
    }
    // The length is tested before Allocate, so the copy fills the new pixels exactly. The decoded
    // buffer is freed below whether or not it was used.
    if (length == bytes &&
        Allocate(static_cast<int>(width), static_cast<int>(height), kPixelOrderArgb)) {
        std::memcpy(pixels_, decoded, length);
    }
    FreeCodecBuffer(decoded);
}

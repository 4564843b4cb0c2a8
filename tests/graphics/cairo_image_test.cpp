// CairoImage: pixel orders, the cairo surface over the pixels, and the XML form with its
// refusals of damaged input.
#include "graphics/cairo_image.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "base/xml/pugixml_settings_node.h"
#include "base/xml/tinyxml_settings_node.h"
#include "base/xml/xml_helper_api.h"

// The largest single allocation through operator new while the probe is on: LoadXml must not
// allocate an image of the size a file merely declares.
namespace {
// The replaced operator new serves the whole test program, so both values are atomic, and the flag
// keeps allocations outside a measured stretch from counting.
std::atomic<bool> g_probe{false};
std::atomic<size_t> g_largest{0};
void* Record(size_t size) {
    if (g_probe.load()) {
        size_t seen = g_largest.load();
        // A failed exchange reloads seen with the current record, so the loop ends once a larger
        // size is already stored. With size 500 and seen 100, another thread storing 800 in
        // between makes seen 800, and 500 is dropped.
        while (size > seen && !g_largest.compare_exchange_weak(seen, size)) {
        }
    }
    // malloc(0) may return null, which the throwing forms below would turn into bad_alloc, so a
    // request for 0 bytes takes 1.
    return std::malloc(size == 0 ? 1 : size);
}
}  // namespace

// Record must not use operator new itself, or this would call itself without end; it therefore
// works on atomics and malloc alone.
void* operator new(size_t size) {
    void* p = Record(size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
void* operator new[](size_t size) {
    void* p = Record(size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
// The nothrow forms pass a null from malloc on to the caller instead of throwing. They go through
// Record too, so an allocation made this way also reaches the probe.
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Record(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Record(size); }
// These deletes pair with the news above, which take their memory from malloc.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
// The sized forms ignore the size, since free needs just the pointer.
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

namespace {

// The four bytes are stored in memory order; order decides which channel each one is. 128, 255, 0,
// 64 under kPixelOrderArgb is alpha 128, red 255, green 0, blue 64.
CairoImage OnePixel(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, int order) {
    CairoImage image = CairoImage::CairoImageSized(1, 1, order);
    uint8_t* p = image.GetPixels();
    p[0] = b0;
    p[1] = b1;
    p[2] = b2;
    p[3] = b3;
    return image;
}

// Copies the pixels with an explicit length, 4 bytes a pixel, so zero bytes do not end the string.
// The cast to size_t comes first, so the product is not formed in int.
std::string Bytes(const CairoImage& image) {
    return std::string(reinterpret_cast<const char*>(image.GetPixels()),
                       static_cast<size_t>(image.GetWidth()) * image.GetHeight() * 4);
}

TEST(CairoImageTest, StraightToPremultipliedAndBack) {
    CairoImage image = OnePixel(128, 255, 0, 64, kPixelOrderArgb);  // A, R, G, B
    // Each colour becomes colour * alpha / 255: red 255 * 128 / 255 = 128 and blue 64 * 128 / 255
    // = 32.1, stored as 32. On the way back blue is 32 * 255 / 128 = 63.75, which has to round to
    // 64 to give the original byte.
    ASSERT_TRUE(image.SetPixelOrder(kPixelOrderBgraPremul));
    EXPECT_EQ(kPixelOrderBgraPremul, image.GetPixelOrder());
    EXPECT_EQ(std::string("\x20\x00\x80\x80", 4), Bytes(image));  // B, G, R, A = 32, 0, 128, 128
    ASSERT_TRUE(image.SetPixelOrder(kPixelOrderArgb));
    EXPECT_EQ(std::string("\x80\xFF\x00\x40", 4), Bytes(image));
}

TEST(CairoImageTest, ConversionsPerPixel) {
    struct Case {
        const char* in;
        int from, to;
        const char* out;
    } cases[] = {
        {"\x00\xC8\x64\x32", kPixelOrderArgb, kPixelOrderBgraPremul, "\x00\x00\x00\x00"},
        {"\xFF\x01\x02\x03", kPixelOrderArgb, kPixelOrderBgraPremul, "\x03\x02\x01\xFF"},
        {"\xFF\x01\x02\x03", kPixelOrderArgb, kPixelOrderArgbPremul, "\xFF\x01\x02\x03"},
        {"\x01\x02\x03\x04", kPixelOrderArgb, kPixelOrderBgra, "\x04\x03\x02\x01"},
        {"\x01\x02\x03\x04", kPixelOrderBgra, kPixelOrderArgb, "\x04\x03\x02\x01"},
        // Premultiplied with alpha 0 loses its colour; a colour above its alpha clamps to 255.
        {"\x09\x08\x07\x00", kPixelOrderBgraPremul, kPixelOrderArgb, "\x00\x00\x00\x00"},
        {"\xC8\x0A\x00\x64", kPixelOrderBgraPremul, kPixelOrderArgb, "\x64\x00\x1A\xFF"},
        {"\x80\x40\x20\x10", kPixelOrderArgbPremul, kPixelOrderBgra, "\x20\x40\x80\x80"},
    };
    // Two rows pin the rounding of halves: green 10 under alpha 100 gives 25.5 and must become 26
    // (0x1A), and red 64 under alpha 128 gives 127.5 and must become 128. Blue 200 under alpha 100
    // would be 510 and is held at 255.
    for (const Case& c : cases) {
        CairoImage image = OnePixel(c.in[0], c.in[1], c.in[2], c.in[3], c.from);
        ASSERT_TRUE(image.SetPixelOrder(c.to)) << c.from << " to " << c.to;
        EXPECT_EQ(std::string(c.out, 4), Bytes(image)) << c.from << " to " << c.to;
    }
}

// Tries the codes 0 to 5 in both places. Equal codes are accepted, and so is any target from 0;
// the straight orders 1 and 3 reach 1 to 4, while the premultiplied 2 and 4 reach just the
// straight ones. A refused pair must leave the bytes as they were.
TEST(CairoImageTest, RefusedPairsChangeNothing) {
    for (int from = 0; from <= 5; ++from) {
        for (int to = 0; to <= 5; ++to) {
            bool straight = from == 1 || from == 3;
            bool premul = from == 2 || from == 4;
            bool expected = from == to || from == 0 || (straight && (to >= 1 && to <= 4)) ||
                            (premul && (to == 1 || to == 3));
            // Filled anew for each pair, so that an accepted conversion does not leak into the
            // next check. The bytes are 0x64, 0x5A, 0x50, 0x46 in hexadecimal.
            uint8_t pixel[4] = {100, 90, 80, 70};
            EXPECT_EQ(expected, ConvertPixelOrder(pixel, 1, 1, from, to)) << from << " to " << to;
            if (!expected) {
                EXPECT_EQ(0, std::memcmp("\x64\x5A\x50\x46", pixel, 4)) << from << " to " << to;
            }
        }
    }
    // The same rule through the image: going from one premultiplied order to the other is refused,
    // and the recorded order must stay in step with the untouched bytes.
    CairoImage image = OnePixel(100, 90, 80, 70, kPixelOrderArgbPremul);
    EXPECT_FALSE(image.SetPixelOrder(kPixelOrderBgraPremul));
    EXPECT_EQ(kPixelOrderArgbPremul, image.GetPixelOrder());
    EXPECT_EQ(std::string("\x64\x5A\x50\x46", 4), Bytes(image));
}

TEST(CairoImageTest, SurfaceDrawsIntoTheImage) {
    CairoImage image = CairoImage::CairoImageSized(4, 3, kPixelOrderArgb);
    // 4 * 3 pixels of 4 bytes make 48. Starting fully transparent means that what is read later
    // comes from cairo's drawing alone.
    std::memset(image.GetPixels(), 0, 48);
    cairo_surface_t* surface = image.CreateSurface();
    // CreateSurface converts the pixels in place to the order cairo draws in, so the image's order
    // changes as a side effect. The surface then works on the image's own memory, as the pointer
    // comparison below shows.
    EXPECT_EQ(kPixelOrderBgraPremul, image.GetPixelOrder());
    ASSERT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_status(surface));
    EXPECT_EQ(image.GetPixels(), cairo_image_surface_get_data(surface));
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgba(cr, 1, 0, 0, 0.5);
    cairo_rectangle(cr, 1, 1, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    // The context and surface go before the pixels are converted: cairo may hold drawing back
    // until a surface is flushed or finished, and the surface would misread pixels in another
    // order.
    cairo_surface_destroy(surface);
    ASSERT_TRUE(image.SetPixelOrder(kPixelOrderArgb));
    // Pixel (1, 1) in a row of 4 starts at byte (1 * 4 + 1) * 4 = 20. Red at half opacity is held
    // as 128 under alpha 128, and unpremultiplying brings it back to 255.
    const uint8_t* p = image.GetPixels() + (1 * 4 + 1) * 4;
    EXPECT_EQ(128, p[0]);  // alpha
    EXPECT_EQ(255, p[1]);  // red, unpremultiplied
    EXPECT_EQ(0, image.GetPixels()[3]);
}

TEST(CairoImageTest, CopiesAndReleases) {
    CairoImage a = OnePixel(1, 2, 3, 4, kPixelOrderBgra);
    CairoImage b;
    // Assign has to copy the pixels, not share them: the write to a below must not show in b.
    b.Assign(a);
    a.GetPixels()[0] = 9;
    EXPECT_EQ(1, b.GetPixels()[0]);
    EXPECT_EQ(kPixelOrderBgra, b.GetPixelOrder());
    // Assigning an image to itself must not free the pixels before they are copied.
    b.Assign(b);
    EXPECT_EQ(1, b.GetPixels()[0]);
    b.Release();
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(kPixelOrderNone, b.GetPixelOrder());
    EXPECT_EQ(nullptr, b.GetPixels());
    EXPECT_FALSE(b.Allocate(0, 5, kPixelOrderArgb));
    EXPECT_FALSE(b.Allocate(-2, 5, kPixelOrderArgb));
    // 70000 * 70000 is 4,900,000,000 pixels; in 32 bits that would wrap to 605,032,704 and look
    // like an acceptable count.
    EXPECT_FALSE(b.Allocate(70000, 70000, kPixelOrderArgb));  // over 4 GiB
    EXPECT_TRUE(b.IsEmpty());
}

// A document with one image element written by SaveXml, as text.
std::string SavedDocument(CairoImage& image) {
    TinyXmlSettingsNode node;
    EXPECT_TRUE(node.NewDocument());
    XmlElementHandle root = node.CreateRootElement("root");
    image.SaveXml(root, "picture");
    BaseString text;
    EXPECT_TRUE(node.SaveToText(text));
    return text.c_str();
}

TEST(CairoImageTest, XmlRoundTripThroughASavedDocument) {
    CairoImage image = CairoImage::CairoImageSized(3, 2, kPixelOrderArgb);
    // The step of 11 makes the 24 bytes differ from one another, the last wrapping from 256 to 0,
    // so a swapped channel or pixel shows up in the comparison.
    for (int i = 0; i < 24; ++i) image.GetPixels()[i] = static_cast<uint8_t>(i * 11 + 3);
    image.GetPixels()[0] = 255;  // one opaque pixel, the rest partly transparent
    std::string before = Bytes(image);
    std::string text = SavedDocument(image);
    EXPECT_NE(std::string::npos, text.find("<picture width=\"3\" height=\"2\">")) << text;
    EXPECT_NE(std::string::npos,
              text.find("<image_rgba_data data_blob_size=\"24\" encoding_type=\"104\">"))
        << text;

    TinyXmlSettingsNode tiny;
    PugiXmlSettingsNode pugi;
    for (XmlSettingsNode* node :
         {static_cast<XmlSettingsNode*>(&tiny), static_cast<XmlSettingsNode*>(&pugi)}) {
        ASSERT_TRUE(node->LoadFromText(text.c_str()));
        // Starts with another size, order and content, so the checks pass only if LoadXml replaces
        // all three.
        CairoImage loaded = OnePixel(1, 1, 1, 1, kPixelOrderBgra);
        loaded.LoadXml(node, node->RootElement(), "picture");
        EXPECT_EQ(3, loaded.GetWidth());
        EXPECT_EQ(2, loaded.GetHeight());
        EXPECT_EQ(kPixelOrderArgb, loaded.GetPixelOrder());
        EXPECT_EQ(before, Bytes(loaded));
    }

    // An image held for cairo is saved straight.
    CairoImage premul = OnePixel(128, 255, 0, 64, kPixelOrderArgb);
    // The pixel is now held as 32, 0, 128, 128; the loaded bytes must be the straight 128, 255, 0,
    // 64 again.
    premul.SetPixelOrder(kPixelOrderBgraPremul);
    std::string one = SavedDocument(premul);
    ASSERT_TRUE(tiny.LoadFromText(one.c_str()));
    CairoImage back;
    back.LoadXml(&tiny, tiny.RootElement(), "picture");
    EXPECT_EQ(std::string("\x80\xFF\x00\x40", 4), Bytes(back));
}

TEST(CairoImageTest, EmptyImageWritesNothingAndMissingElementLoadsEmpty) {
    CairoImage empty;
    std::string text = SavedDocument(empty);
    EXPECT_EQ(std::string::npos, text.find("picture")) << text;
    TinyXmlSettingsNode node;
    ASSERT_TRUE(node.LoadFromText(text.c_str()));
    // Starts non-empty, so a missing element has to clear the old picture instead of leaving it in
    // place.
    CairoImage image = OnePixel(1, 2, 3, 4, kPixelOrderArgb);
    image.LoadXml(&node, node.RootElement(), "picture");
    EXPECT_TRUE(image.IsEmpty());
    EXPECT_EQ(kPixelOrderNone, image.GetPixelOrder());
    image.LoadXml(nullptr, nullptr, "picture");
    EXPECT_TRUE(image.IsEmpty());
}

// An image element with the given attributes over a blob of blobBytes bytes whose declared
// size is declaredSize (text, as a file may hold anything).
std::string ImageDocument(const char* width, const char* height, uint32_t blobBytes,
                          const char* declaredSize, const char* blobText = nullptr) {
    TinyXmlSettingsNode node;
    EXPECT_TRUE(node.NewDocument());
    XmlElementHandle root = node.CreateRootElement("root");
    XmlElementHandle picture = XmlAddChildElement(root, "picture");
    XmlAddAttribute(picture, "width", width);
    XmlAddAttribute(picture, "height", height);
    std::string bytes(blobBytes, '\x7F');
    XmlElementHandle blob = XmlWriteBlob(picture, "image_rgba_data", bytes.data(), blobBytes);
    // Set after the blob is written, so the declared size can disagree with the bytes the blob
    // really holds.
    XmlSetAttribute(blob, "data_blob_size", declaredSize);
    if (blobText != nullptr) XmlSetElementText(blob, blobText);
    BaseString text;
    EXPECT_TRUE(node.SaveToText(text));
    return text.c_str();
}

TEST(CairoImageTest, DamagedImageElementsLoadEmpty) {
    // 4294967299 is 2^32 + 3 and would read as 3 if cut to 32 bits. The last two rows declare
    // exactly width * height * 4, 14,400,000,000 and 3,600,000,000 bytes, so the sizes agree with
    // each other and just the 24-byte blob gives them away; the smaller one even fits in 32
    // unsigned bits.
    struct Case {
        const char* what;
        std::string document;
    } cases[] = {
        {"width -1", ImageDocument("-1", "2", 24, "24")},
        {"width 0", ImageDocument("0", "2", 24, "24")},
        {"width abc", ImageDocument("abc", "2", 24, "24")},
        {"width 3x", ImageDocument("3x", "2", 24, "24")},
        {"height empty", ImageDocument("3", "", 24, "24")},
        {"width over int", ImageDocument("4294967299", "1", 24, "24")},
        {"blob one byte short", ImageDocument("3", "2", 23, "24")},
        {"blob one byte long", ImageDocument("3", "2", 25, "24")},
        {"declared size differs", ImageDocument("3", "2", 24, "20")},
        {"blob does not decode", ImageDocument("3", "2", 24, "24", "@@@ not base64 @@@")},
        {"60000 x 60000, small blob", ImageDocument("60000", "60000", 24, "24")},
        {"60000 x 60000, declared in full", ImageDocument("60000", "60000", 24, "14400000000")},
        {"30000 x 30000, declared in full", ImageDocument("30000", "30000", 24, "3600000000")},
    };
    for (const Case& c : cases) {
        TinyXmlSettingsNode node;
        ASSERT_TRUE(node.LoadFromText(c.document.c_str())) << c.what;
        CairoImage image = OnePixel(1, 2, 3, 4, kPixelOrderArgb);
        // The document is parsed before the probe opens, so the parser's own allocations do not
        // count, and the record of the previous case is cleared first.
        g_largest = 0;
        g_probe = true;
        image.LoadXml(&node, node.RootElement(), "picture");
        // Closed before the checks, whose messages may allocate as well.
        g_probe = false;
        EXPECT_TRUE(image.IsEmpty()) << c.what;
        EXPECT_EQ(nullptr, image.GetPixels()) << c.what;
        // 4096 bytes leaves room for handling a 24-byte blob but lies far below the declared
        // images of 60000 x 60000 and 30000 x 30000.
        EXPECT_LT(g_largest.load(), 4096u) << c.what;
    }

    // The probe sees an image that is allocated.
    TinyXmlSettingsNode node;
    // 100 * 50 * 4 = 20000, so this element is consistent and must load. Without this case, a
    // probe that recorded nothing would pass the limit above unnoticed.
    ASSERT_TRUE(node.LoadFromText(ImageDocument("100", "50", 20000, "20000").c_str()));
    CairoImage image;
    g_largest = 0;
    g_probe = true;
    image.LoadXml(&node, node.RootElement(), "picture");
    g_probe = false;
    EXPECT_EQ(100, image.GetWidth());
    EXPECT_GE(g_largest.load(), 20000u);
}

}  // namespace

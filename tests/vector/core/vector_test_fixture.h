// Test helpers of the vector object model: an opaque RGB24 surface whose context maps the
// 0..100 canvas onto it, a stand-in shape kind, a filled rectangle, a stand-in root, and a
// settings node that reads back what the writers wrote.
#ifndef ORV_TESTS_VECTOR_CORE_VECTOR_TEST_FIXTURE_H
#define ORV_TESTS_VECTOR_CORE_VECTOR_TEST_FIXTURE_H

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/xml/tinyxml_settings_node.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_shapes.h"

namespace vectortest {

// A white RGB24 surface of its own; the context's matrix maps 0..100 to the whole surface.
class CanvasSurface {
public:
    CanvasSurface(int width, int height);
    ~CanvasSurface();
    CanvasSurface(const CanvasSurface&) = delete;
    CanvasSurface& operator=(const CanvasSurface&) = delete;

    cairo_t* cr() const { return cr_; }
    const ZandelRenderContext& Context() const { return context_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // 0xRRGGBB of the pixel (flushes the surface first).
    uint32_t Pixel(int x, int y) const;
    // How dark the pixel is, 0 (white) to 1 (black), from its green channel.
    double Darkness(int x, int y) const { return 1.0 - ((Pixel(x, y) >> 8) & 0xFF) / 255.0; }
    // Every pixel, row by row.
    std::vector<uint32_t> Pixels() const;
    // Writes the surface as name.png into the test build folder; the path, empty on failure.
    std::string WritePng(const std::string& name) const;

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
    ZandelRenderContext context_;
    int width_;
    int height_;
};

// Channels of 0xRRGGBB.
inline int Red(uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFF); }
inline int Green(uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFF); }
inline int Blue(uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

// A stand-in for the shape kinds: a polyline through its points (closed when asked) that it
// fills with the brush and strokes with the pen, as every shape does. Its points follow
// TransformGeometry. It counts its draws.
class TestShape : public ZandelObject {
public:
    static constexpr uint32_t kTypeId = 9001;
    TestShape(std::vector<ZandelPoint> points, bool closed);
    // An axis-aligned rectangle, filled in the colour with no outline.
    static TestShape* Box(double x, double y, double w, double h, const RgbaColor& color);
    // A black open segment of the pen width (uniform off, so that it follows the canvas).
    static TestShape* Segment(ZandelPoint a, ZandelPoint b, double width);

    uint32_t GetTypeId() const override { return kTypeId; }
    ZandelObject* Clone() const override { return new TestShape(*this); }
    void Draw(const ZandelRenderContext& context) override;
    cairo_path_t* CreatePath(const ZandelRenderContext& context) override;
    void TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) override;

    const std::vector<ZandelPoint>& Points() const { return points_; }
    int DrawCount() const { return drawCount_; }

private:
    void AppendOutline(cairo_t* cr) const;

    std::vector<ZandelPoint> points_;
    bool closed_;
    int drawCount_ = 0;
};

// A rectangle of the shape kind centred on the point, filled in the colour without an
// outline.
ZandelRectangle* FilledRectangle(ZandelPoint centre, double width, double height,
                                 const RgbaColor& color);

// A stand-in root (type 1) that takes any child.
class TestRoot : public ZandelObject {
public:
    uint32_t GetTypeId() const override { return kZandelDashboard; }
};

// A document whose root element "properties" the writers fill and the node reads back after
// a round trip through the printed text.
class PropertyDoc {
public:
    PropertyDoc();
    XmlElementHandle Root() const { return root_; }
    // Prints the document and parses it again into the node; the new root element.
    XmlElementHandle Reparse();
    // Parses the text as the document.
    XmlElementHandle Parse(const std::string& text);
    XmlSettingsNode* Node() { return &node_; }
    // The number of children of the element with that name.
    int CountNamed(XmlElementHandle element, const char* name);
    // The names of the element's children in order, each followed by a space.
    std::string ChildNames(XmlElementHandle element);
    std::string Text();

private:
    TinyXmlSettingsNode node_;
    XmlElementHandle root_ = nullptr;
};

}  // namespace vectortest

#endif

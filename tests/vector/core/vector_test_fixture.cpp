/*
 * Gives the vector tests something to draw on, simple shapes to draw and a settings document to
 * save into and read back. A test hands a surface's context to an object's Draw or CreatePath,
 * then judges the pixels or the path. Shapes come back as raw pointers from new, so the caller
 * must own them or pass them on. The document helpers share one node and one root handle, and
 * parsing replaces that handle, so elements are looked up from the latest root.
 */
#include "tests/vector/core/vector_test_fixture.h"

#include <gtest/gtest.h>

#include "base/base_string.h"

namespace vectortest {

// The members are initialised in the order the class declares them, which context_ relies on
// because it takes cr_. White is painted before the scale is set; at 200 pixels wide, one canvas
// unit then spans two pixels.
CanvasSurface::CanvasSurface(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)),
      cr_(cairo_create(surface_)),
      context_(cr_, width, height),
      width_(width),
      height_(height) {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    cairo_scale(cr_, width / 100.0, height / 100.0);
}

CanvasSurface::~CanvasSurface() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

uint32_t CanvasSurface::Pixel(int x, int y) const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    // The stride is in bytes, so it is applied before the cast to 32-bit pixels. RGB24 leaves the
    // top byte undefined, hence the mask.
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    return row[x] & 0xFFFFFF;
}

std::vector<uint32_t> CanvasSurface::Pixels() const {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
}

std::string CanvasSurface::WritePng(const std::string& name) const {
    std::string path = std::string(ORV_VECTOR_TEST_PNG_DIR) + "/" + name + ".png";
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS ? path : "";
}

TestShape::TestShape(std::vector<ZandelPoint> points, bool closed)
    : points_(std::move(points)), closed_(closed) {}

TestShape* TestShape::Box(double x, double y, double w, double h, const RgbaColor& color) {
    auto* box = new TestShape({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, true);
    box->GetBrush().SetColor(color);
    box->GetPen().SetStyle(kPenTransparent);
    return box;
}

ZandelRectangle* FilledRectangle(ZandelPoint centre, double width, double height,
                                 const RgbaColor& color) {
    auto* rectangle = new ZandelRectangle;
    rectangle->SetCenter(centre);
    rectangle->SetWidth(width);
    rectangle->SetHeight(height);
    rectangle->GetBrush().SetStyle(kBrushSolid);
    rectangle->GetBrush().SetColor(color);
    rectangle->GetPen().SetStyle(kPenTransparent);
    return rectangle;
}

TestShape* TestShape::Segment(ZandelPoint a, ZandelPoint b, double width) {
    auto* segment = new TestShape({a, b}, false);
    segment->GetBrush().SetStyle(kBrushTransparent);
    segment->GetPen().SetWidth(width);
    segment->GetPen().SetUniformWidth(false);
    return segment;
}

void TestShape::AppendOutline(cairo_t* cr) const {
    for (size_t i = 0; i < points_.size(); ++i) {
        if (i == 0) {
            cairo_move_to(cr, points_[i].x, points_[i].y);
        } else {
            cairo_line_to(cr, points_[i].x, points_[i].y);
        }
    }
    if (closed_) cairo_close_path(cr);
}

void TestShape::Draw(const ZandelRenderContext& context) {
    ++drawCount_;
    cairo_new_path(context.cr);
    // One outline serves both the fill and the stroke; it is cleared before the children draw so
    // that theirs does not join it.
    AppendOutline(context.cr);
    GetBrush().Fill(context);
    GetPen().Stroke(context);
    cairo_new_path(context.cr);
    DrawChildren(context, false);
    ZandelObject::Draw(context);
}

cairo_path_t* TestShape::CreatePath(const ZandelRenderContext& context) {
    cairo_new_path(context.cr);
    AppendOutline(context.cr);
    // The copy belongs to the caller, who frees it with cairo_path_destroy; the context is left
    // without a path.
    cairo_path_t* path = cairo_copy_path(context.cr);
    cairo_new_path(context.cr);
    return path;
}

void TestShape::TransformGeometry(const cairo_matrix_t& matrix, double scaleX, double scaleY) {
    for (ZandelPoint& p : points_) cairo_matrix_transform_point(&matrix, &p.x, &p.y);
    ZandelObject::TransformGeometry(matrix, scaleX, scaleY);
}

PropertyDoc::PropertyDoc() {
    node_.NewDocument();
    root_ = node_.CreateRootElement("properties");
}

// The text is printed in full before parsing replaces the document, and handles taken earlier
// should give way to the returned root.
XmlElementHandle PropertyDoc::Reparse() { return Parse(Text()); }

XmlElementHandle PropertyDoc::Parse(const std::string& text) {
    EXPECT_TRUE(node_.LoadFromText(text.c_str())) << text;
    root_ = node_.RootElement();
    return root_;
}

int PropertyDoc::CountNamed(XmlElementHandle element, const char* name) {
    int count = 0;
    // Only direct children are walked, so a nested element of the same name is not counted.
    for (XmlElementHandle child = node_.FirstChildElement(element); child != nullptr;
         child = node_.NextSiblingElement(element, child)) {
        if (std::string(node_.GetElementName(child)) == name) ++count;
    }
    return count;
}

std::string PropertyDoc::ChildNames(XmlElementHandle element) {
    std::string names;
    for (XmlElementHandle child = node_.FirstChildElement(element); child != nullptr;
         child = node_.NextSiblingElement(element, child)) {
        names += std::string(node_.GetElementName(child)) + " ";
    }
    return names;
}

std::string PropertyDoc::Text() {
    BaseString text;
    EXPECT_TRUE(node_.SaveToText(text));
    return text.c_str();
}

}  // namespace vectortest

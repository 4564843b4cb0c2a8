/*
 * Gives the graphics tests a private image to draw on and ways to measure the result. A test draws
 * through the context of a TestSurface, then reads single pixels, or lets InkBounds and InkMass
 * scan an area through Coverage, which itself goes through Pixel. CopyPathElements looks at the
 * path instead and needs no drawing.
 */
#include "tests/graphics/graphics_test_fixture.h"

// The surface member is declared before the context member, so it is initialised first; the
// context is created from it.
TestSurface::TestSurface(int width, int height)
    : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)),
      width_(width),
      height_(height) {}

TestSurface::~TestSurface() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

// The coordinates are not checked; callers must stay inside the surface.
uint32_t TestSurface::Pixel(int x, int y) const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    // Rows lie stride bytes apart, which may be more than width * 4, so the row offset must use
    // the stride.
    return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
}

bool TestSurface::WritePng(const char* path) const {
    cairo_surface_flush(surface_);
    return cairo_surface_write_to_png(surface_, path) == CAIRO_STATUS_SUCCESS;
}

InkBox InkBounds(const TestSurface& s, double minCoverage, int x0, int y0, int x1, int y1) {
    InkBox box;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (s.Coverage(x, y) < minCoverage) continue;
            if (box.empty) {
                // The first pixel found sets all four edges; starting from the zeros of an empty
                // box would pull left and top to 0.
                box = InkBox{false, x, y, x, y};
            } else {
                box.left = x < box.left ? x : box.left;
                box.right = x > box.right ? x : box.right;
                box.top = y < box.top ? y : box.top;
                box.bottom = y > box.bottom ? y : box.bottom;
            }
        }
    }
    return box;
}

double InkMass(const TestSurface& s, int x0, int y0, int x1, int y1) {
    double mass = 0.0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) mass += s.Coverage(x, y);
    }
    return mass;
}

std::vector<PathElement> CopyPathElements(cairo_t* cr) {
    std::vector<PathElement> elements;
    cairo_path_t* path = cairo_copy_path(cr);
    // header.length counts the header and its points, so a curve advances by 4 entries and a close
    // by 1.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t* data = &path->data[i];
        PathElement element{data->header.type, {}};
        for (int j = 1; j < data->header.length; ++j) {
            element.xy.push_back(data[j].point.x);
            element.xy.push_back(data[j].point.y);
        }
        elements.push_back(element);
    }
    cairo_path_destroy(path);
    return elements;
}

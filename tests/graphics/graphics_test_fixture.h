// Test helpers of the graphics layer: an ARGB32 image surface with its context, and the
// elements of a context's path.
#ifndef ORV_TESTS_GRAPHICS_GRAPHICS_TEST_FIXTURE_H
#define ORV_TESTS_GRAPHICS_GRAPHICS_TEST_FIXTURE_H

#include <cairo.h>

#include <cstdint>
#include <vector>

// A transparent ARGB32 surface of its own and a context on it.
class TestSurface {
public:
    TestSurface(int width, int height);
    ~TestSurface();
    TestSurface(const TestSurface&) = delete;
    TestSurface& operator=(const TestSurface&) = delete;

    cairo_t* cr() const { return cr_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The premultiplied pixel as 0xAARRGGBB (flushes the surface first).
    uint32_t Pixel(int x, int y) const;
    // Alpha of the pixel, 0..1.
    double Coverage(int x, int y) const { return (Pixel(x, y) >> 24) / 255.0; }
    // Writes the surface as a PNG; true on success.
    bool WritePng(const char* path) const;

private:
    cairo_surface_t* surface_;
    cairo_t* cr_;
    int width_;
    int height_;
};

// The smallest pixel rectangle holding every pixel of at least that coverage within the given
// area of the surface; empty when there is none.
struct InkBox {
    bool empty = true;
    int left = 0;
    int top = 0;
    int right = 0;   // last column with ink
    int bottom = 0;  // last row with ink
    double CentreX() const { return (left + right + 1) / 2.0; }
    double CentreY() const { return (top + bottom + 1) / 2.0; }
};
InkBox InkBounds(const TestSurface& s, double minCoverage, int x0, int y0, int x1, int y1);
inline InkBox InkBounds(const TestSurface& s, double minCoverage) {
    return InkBounds(s, minCoverage, 0, 0, s.Width(), s.Height());
}
// The summed coverage of the pixels in [x0, x1) x [y0, y1).
double InkMass(const TestSurface& s, int x0, int y0, int x1, int y1);

struct PathElement {
    cairo_path_data_type_t type;
    std::vector<double> xy;  // x, y of each point
};

// The context's current path as cairo_copy_path gives it, in user space.
std::vector<PathElement> CopyPathElements(cairo_t* cr);

#endif

// The root's view and render pass: the letterbox, the zoom and the fit, window points, the
// pictures the layer caches give, which caches a change redraws, input the pass must survive,
// and the export entry that leaves the window's caches alone.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "tests/vector/core/vector_document_fixture.h"
#include "tests/vector/core/vector_test_fixture.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_shapes.h"

using vectortest::Blue;
using vectortest::CanvasSurface;
using vectortest::FilledRectangle;
using vectortest::Green;
using vectortest::Red;
using vectortest::TestShape;

namespace {

// The background of a new root. The tests read it as the colour of a pixel that nothing covers.
constexpr uint32_t kRenderGrey = 0x808080;
constexpr uint32_t kRenderRed = 0xFF0000;
constexpr uint32_t kRenderBlue = 0x0000FF;
constexpr uint32_t kRenderGreen = 0x00FF00;

// The cast gives null for a child that is not a layer, and the callers use the result unchecked,
// so the index must name a layer. A new root has two: 0 below, 1 above. The root keeps the layer;
// the pointer is borrowed.
ZandelLayer* RenderLayer(ZandelDashboard& root, int index) {
    return dynamic_cast<ZandelLayer*>(root.GetChild(index));
}

// The picture of every test below: red centred on (40, 50), 40 x 20, in the lower layer and
// blue centred on (70, 30), 20 x 20, in the upper.
std::unique_ptr<ZandelDashboard> TwoRectangleRoot() {
    auto root = std::make_unique<ZandelDashboard>();
    RenderLayer(*root, 0)->AddChild(FilledRectangle({40, 50}, 40, 20, {255, 0, 0, 255}));
    RenderLayer(*root, 1)->AddChild(FilledRectangle({70, 30}, 20, 20, {0, 0, 255, 255}));
    return root;
}

void SetRenderRatio(ZandelDashboard& root, bool maintain, double ratioX, double ratioY) {
    root.SetMaintainAspectRatio(maintain);
    root.SetAspectRatioX(ratioX);
    root.SetAspectRatioY(ratioY);
}

// Renders like a window: the canvas surface's context with the pixel matrix.
void RenderPixels(ZandelDashboard& root, CanvasSurface& canvas) {
    // Clears whatever matrix the context carries, so that the pixel size handed to Render is the
    // one scale that the caller supplies.
    cairo_identity_matrix(canvas.cr());
    root.Render(canvas.cr(), canvas.Width(), canvas.Height());
}

// The two rectangles, by probes inside each and on the grey around and between them.
void ExpectTwoRectanglePicture(const CanvasSurface& canvas) {
    // Whole pixels per canvas unit, so the probes fit canvases whose sides are multiples of 100.
    // At 400 the factor is 4, and the probe (40, 50) reads pixel (160, 200).
    int sx = canvas.Width() / 100;
    int sy = canvas.Height() / 100;
    EXPECT_EQ(canvas.Pixel(40 * sx, 50 * sy), kRenderRed);
    EXPECT_EQ(canvas.Pixel(70 * sx, 30 * sy), kRenderBlue);
    // Two corners, then points just off the boxes. Red covers 20 to 60 by 40 to 60, so (40, 35),
    // (40, 65) and (15, 50) lie above, below and left of it; blue covers 60 to 80 by 20 to 40, so
    // (70, 45) and (85, 30) lie below and right.
    const int grey[][2] = {{5, 5}, {95, 95}, {40, 35}, {40, 65}, {15, 50}, {70, 45}, {85, 30}};
    for (const auto& p : grey) {
        EXPECT_EQ(canvas.Pixel(p[0] * sx, p[1] * sy), kRenderGrey) << p[0] << ", " << p[1];
    }
}

// Distinct colours for the pointers: a change of one shows which picture came from where.
void SetBrushColor(ZandelObject* object, const RgbaColor& color) {
    // Works on a copy of the brush, which keeps its other settings, and hands it back through
    // SetBrush. The cache tests depend on that call marking the object as changed; editing the
    // copy alone would not reach it.
    ZandelBrush brush = object->GetBrush();
    brush.SetColor(color);
    object->SetBrush(brush);
}

TEST(VectorRender, ANewRootIsTheBackgroundEverywhere) {
    ZandelDashboard root;
    CanvasSurface canvas(400, 400);
    RenderPixels(root, canvas);
    // ASSERT stops at the first wrong pixel; with EXPECT a wrong background could report 160000
    // failures.
    for (uint32_t pixel : canvas.Pixels()) ASSERT_EQ(pixel, kRenderGrey);
}

TEST(VectorRender, TwoLayersDrawTheirRectanglesOverTheBackground) {
    auto root = TwoRectangleRoot();
    CanvasSurface canvas(400, 400);
    RenderPixels(*root, canvas);
    EXPECT_EQ(canvas.Pixel(160, 200), kRenderRed);
    EXPECT_EQ(canvas.Pixel(280, 120), kRenderBlue);
    ExpectTwoRectanglePicture(canvas);
}

TEST(VectorRender, TwoLayersMatchTheGoldenPicture) {
    auto root = TwoRectangleRoot();
    CanvasSurface canvas(400, 400);
    RenderPixels(*root, canvas);
    // Written before the comparison, so that the picture is there to look at when the comparison
    // fails.
    canvas.WritePng("vector_render_two_layers");
    std::string path = std::string(ORV_VECTOR_TEST_DATA_DIR) + "/vector_render_two_layers.png";
    cairo_surface_t* golden = cairo_image_surface_create_from_png(path.c_str());
    // Cairo returns an error surface and not null for a file it cannot read, so the status has to
    // be checked before the size and the data are used.
    ASSERT_EQ(cairo_surface_status(golden), CAIRO_STATUS_SUCCESS) << path;
    ASSERT_EQ(cairo_image_surface_get_width(golden), 400);
    ASSERT_EQ(cairo_image_surface_get_height(golden), 400);
    // Cairo wants a flush before the pixels of a surface are read directly, so that pending
    // drawing has reached memory.
    cairo_surface_flush(golden);
    const unsigned char* data = cairo_image_surface_get_data(golden);
    int stride = cairo_image_surface_get_stride(golden);
    int mismatches = 0;
    for (int y = 0; y < 400; ++y) {
        // Rows are found by the stride, which cairo may make larger than width * 4.
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < 400; ++x) {
            // Drops the top byte, which holds alpha or is unused depending on the format of the
            // file, so that the colours alone are compared.
            uint32_t want = row[x] & 0xFFFFFF;
            uint32_t got = canvas.Pixel(x, y);
            // Allows a difference of 2 in a channel for rounding: 0x80 against 0x82 passes,
            // against 0x83 it counts as a mismatch.
            if (std::abs(Red(want) - Red(got)) > 2 || std::abs(Green(want) - Green(got)) > 2 ||
                std::abs(Blue(want) - Blue(got)) > 2) {
                ++mismatches;
            }
        }
    }
    cairo_surface_destroy(golden);
    // The mismatches are counted over the whole picture first, so a failure tells one stray pixel
    // from a shifted shape.
    EXPECT_EQ(mismatches, 0);
}

// One window and the matrix expected for it, in units of the 100 x 100 canvas and not in pixels.
struct LetterboxCase {
    bool maintain;
    double ratioX, ratioY;
    double width, height;
    double x0, y0, xx, yy;
};

TEST(VectorRender, TheLetterboxCentresTheCanvasAtItsRatio) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A 2 : 1 canvas in a square window keeps its full width and half the height: yy is 0.5 and
    // the margin (100 - 50) / 2 = 25. At 1 : 1 in 800 x 400 the same happens in x. With the ratio
    // off, a ratio that is zero, negative or not finite, or a window without width, the matrix
    // stays the identity.
    const LetterboxCase cases[] = {
        {true, 2, 1, 400, 400, 0, 25, 1, 0.5}, {true, 1, 1, 800, 400, 25, 0, 0.5, 1},
        {true, 1, 2, 400, 400, 25, 0, 0.5, 1}, {true, 1, 1, 400, 400, 0, 0, 1, 1},
        {false, 2, 1, 400, 400, 0, 0, 1, 1},   {true, 0, 1, 400, 400, 0, 0, 1, 1},
        {true, nan, 1, 400, 400, 0, 0, 1, 1},  {true, -1, 1, 400, 400, 0, 0, 1, 1},
        {true, 1, inf, 400, 400, 0, 0, 1, 1},  {true, 2, 1, 0, 400, 0, 0, 1, 1},
    };
    CanvasSurface canvas(10, 10);
    for (const LetterboxCase& c : cases) {
        ZandelDashboard root;
        SetRenderRatio(root, c.maintain, c.ratioX, c.ratioY);
        cairo_identity_matrix(canvas.cr());
        root.ApplyAspectRatio(canvas.cr(), c.width, c.height);
        cairo_matrix_t m;
        cairo_get_matrix(canvas.cr(), &m);
        SCOPED_TRACE(testing::Message()
                     << c.ratioX << " : " << c.ratioY << " in " << c.width << " x " << c.height);
        EXPECT_DOUBLE_EQ(m.x0, c.x0);
        EXPECT_DOUBLE_EQ(m.y0, c.y0);
        EXPECT_DOUBLE_EQ(m.xx, c.xx);
        EXPECT_DOUBLE_EQ(m.yy, c.yy);
        // A zero or NaN that reached cairo's matrix would leave the context in error, and later
        // drawing on it would do nothing.
        EXPECT_EQ(cairo_status(canvas.cr()), CAIRO_STATUS_SUCCESS);
    }
}

TEST(VectorRender, AZoomScalesAboutTheCanvasCentre) {
    // The zoom, the scale and the offset, with offset = 50 - 50 * zoom so that the point (50, 50)
    // stays put: zoom 2 gives -50, 0.5 gives 25 and 4 gives -150.
    const double cases[][3] = {{2, 2, -50}, {0.5, 0.5, 25}, {1, 1, 0}, {4, 4, -150}};
    for (const auto& c : cases) {
        ZandelDashboard root;
        root.SetZoom(c[0]);
        // Stores the fit in the root, where the getters and ApplyFit below read it, so it has to
        // come first.
        root.ComputeFit(400, 400);
        SCOPED_TRACE(c[0]);
        EXPECT_DOUBLE_EQ(root.GetFitScaleX(), c[1]);
        EXPECT_DOUBLE_EQ(root.GetFitScaleY(), c[1]);
        EXPECT_DOUBLE_EQ(root.GetFitOffsetX(), c[2]);
        EXPECT_DOUBLE_EQ(root.GetFitOffsetY(), c[2]);
        // The render context's matrix: window scale, then the fit.
        cairo_matrix_t m;
        CanvasSurface canvas(10, 10);
        cairo_identity_matrix(canvas.cr());
        root.ApplyFit(canvas.cr());
        cairo_get_matrix(canvas.cr(), &m);
        EXPECT_DOUBLE_EQ(m.xx, c[1]);
        EXPECT_DOUBLE_EQ(m.x0, c[2]);
    }
}

struct ContentFitCase {
    bool maintain;  // at 2 : 1
    ZandelPoint centre;
    double width, height;
    double scale, offsetX, offsetY;
};

// Both fits fill rows 100..299 and every column: a 2 : 1 box spans the canvas in x and is
// centred in y; a square box at 2 : 1 spans the whole canvas, which the letterbox places.
TEST(VectorRender, ZoomZeroFitsTheContentsToTheCanvas) {
    // A 40 x 20 box takes the smaller of 100 / 40 and 100 / 20, so the scale is 2.5. Its centre
    // (40, 50) goes to (50, 50) with the offsets 50 - 100 = -50 and 50 - 125 = -75. The 10 x 10
    // box about (5, 5) scales by 10 and needs no offset.
    const ContentFitCase cases[] = {
        {false, {40, 50}, 40, 20, 2.5, -50, -75},
        {true, {5, 5}, 10, 10, 10, 0, 0},
    };
    for (const ContentFitCase& c : cases) {
        SCOPED_TRACE(c.maintain ? "ratio 2 : 1" : "no ratio");
        ZandelDashboard root;
        SetRenderRatio(root, c.maintain, 2, 1);
        RenderLayer(root, 0)->AddChild(
            FilledRectangle(c.centre, c.width, c.height, {255, 0, 0, 255}));
        // Zoom 0 asks for a fit to the contents. The render pass works it out, which is why the
        // getters are read after RenderPixels.
        root.SetZoom(0);
        CanvasSurface canvas(400, 400);
        RenderPixels(root, canvas);
        EXPECT_DOUBLE_EQ(root.GetFitScaleX(), c.scale);
        EXPECT_DOUBLE_EQ(root.GetFitScaleY(), c.scale);
        EXPECT_DOUBLE_EQ(root.GetFitOffsetX(), c.offsetX);
        EXPECT_DOUBLE_EQ(root.GetFitOffsetY(), c.offsetY);
        // Steps of 7 run from column 0 to column 399, so both side edges are among the samples.
        for (int x = 0; x < 400; x += 7) {
            ASSERT_EQ(canvas.Pixel(x, 100), kRenderRed) << x;
            ASSERT_EQ(canvas.Pixel(x, 200), kRenderRed) << x;
            ASSERT_EQ(canvas.Pixel(x, 299), kRenderRed) << x;
            // Rows 98 and 301 leave a pixel free next to the edges at 100 and 300, where
            // antialiasing may blend the colours.
            ASSERT_EQ(canvas.Pixel(x, 98), kRenderGrey) << x;
            ASSERT_EQ(canvas.Pixel(x, 301), kRenderGrey) << x;
        }
        EXPECT_EQ(canvas.Pixel(399, 200), kRenderRed);
    }
}

TEST(VectorRender, ZoomZeroWithoutContentIsTheIdentity) {
    // Empty layers; a layer holding only a hidden rectangle; a single point (an empty box).
    std::vector<std::function<void(ZandelDashboard&)>> setups = {
        [](ZandelDashboard&) {},
        [](ZandelDashboard& root) {
            // A box with a real size, so that a fit that counted hidden objects would give
            // something other than the identity.
            auto* hidden = FilledRectangle({40, 50}, 40, 20, {255, 0, 0, 255});
            hidden->SetVisible(false);
            RenderLayer(root, 0)->AddChild(hidden);
        },
        [](ZandelDashboard& root) {
            // Both points coincide, so the box has neither width nor height, and dividing the
            // canvas by it would give an infinite scale.
            RenderLayer(root, 0)->AddChild(new TestShape({{30, 30}, {30, 30}}, false));
        },
    };
    for (size_t i = 0; i < setups.size(); ++i) {
        ZandelDashboard root;
        setups[i](root);
        root.SetZoom(0);
        CanvasSurface canvas(400, 400);
        RenderPixels(root, canvas);
        SCOPED_TRACE(i);
        // Compared exactly: with nothing to fit, the result has to be the plain identity, with no
        // rounding left over from a calculation.
        EXPECT_EQ(root.GetFitScaleX(), 1.0);
        EXPECT_EQ(root.GetFitScaleY(), 1.0);
        EXPECT_EQ(root.GetFitOffsetX(), 0.0);
        EXPECT_EQ(root.GetFitOffsetY(), 0.0);
        EXPECT_EQ(canvas.Pixel(200, 200), kRenderGrey);
        EXPECT_EQ(cairo_status(canvas.cr()), CAIRO_STATUS_SUCCESS);
    }
}

TEST(VectorRender, SettingTheCurrentZoomLeavesTheRootClean) {
    ZandelDashboard root;
    CanvasSurface canvas(100, 100);
    RenderPixels(root, canvas);
    // The rest of the test means nothing unless the render has cleared the flag, hence ASSERT.
    ASSERT_FALSE(root.IsDirty());
    root.SetZoom(1.0);
    // The next double above 1.0. A zoom that differs by so little counts as unchanged, so rounding
    // in a caller does not cost a redraw.
    root.SetZoom(std::nextafter(1.0, 2.0));
    EXPECT_FALSE(root.IsDirty());
    EXPECT_FALSE(RenderLayer(root, 0)->IsDirty());
    // The opposite case: a real change does set the flag, so the checks above do not pass merely
    // because nothing sets it.
    root.SetZoom(1.5);
    EXPECT_TRUE(root.IsDirty());
    EXPECT_DOUBLE_EQ(root.GetZoom(), 1.5);
}

// A point and a window rectangle in pixels, and the canvas point expected for them, from 0 to 100
// on both axes.
struct WindowPointCase {
    bool maintain;
    double ratioX, ratioY;
    int x, y, left, top, width, height;
    double wantX, wantY;
};

TEST(VectorRender, WindowPointsMapIntoTheLetterbox) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The window's origin goes off first, then the letterbox. For (60, 70) in a 200 x 100 window
    // at (10, 20): 50 / 200 gives 25 and 50 / 100 gives 50. At 2 : 1 in a 400 x 400 window, y =
    // 150 is 37.5 units, and (37.5 - 25) / 0.5 = 25. A ratio that cannot be used counts as no
    // letterbox, and a window without width or height gives (0, 0) where a division by zero would
    // threaten.
    const WindowPointCase cases[] = {
        {false, 1, 1, 200, 100, 0, 0, 400, 400, 50, 25},
        {true, 2, 1, 200, 200, 0, 0, 400, 400, 50, 50},
        {true, 2, 1, 100, 150, 0, 0, 400, 400, 25, 25},
        {true, 1, 1, 400, 200, 0, 0, 800, 400, 50, 50},
        {true, 1, 1, 300, 100, 0, 0, 800, 400, 25, 25},
        {false, 1, 1, 60, 70, 10, 20, 200, 100, 25, 50},
        {true, nan, 1, 200, 100, 0, 0, 400, 400, 50, 25},
        {true, -1, 1, 200, 100, 0, 0, 400, 400, 50, 25},
        {true, 2, 1, 5, 5, 0, 0, 0, 400, 0, 0},
        {false, 1, 1, 5, 5, 0, 0, 400, 0, 0, 0},
    };
    for (const WindowPointCase& c : cases) {
        ZandelDashboard root;
        SetRenderRatio(root, c.maintain, c.ratioX, c.ratioY);
        ZandelPoint p = root.WindowToLogical(c.x, c.y, c.left, c.top, c.width, c.height);
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " in " << c.width << " x "
                                        << c.height << " at " << c.ratioX << " : " << c.ratioY);
        EXPECT_DOUBLE_EQ(p.x, c.wantX);
        EXPECT_DOUBLE_EQ(p.y, c.wantY);
    }
}

// A root whose layers each hold one counting box, the pictures of the two rectangles.
class VectorRenderCacheTest : public ::testing::Test {
protected:
    VectorRenderCacheTest() {
        // Box takes the left and top edges where FilledRectangle takes the centre: (20, 40) with
        // 40 x 20 is centred on (40, 50), so ExpectTwoRectanglePicture fits this root too. The
        // test keeps the pointers to read the draw counts.
        RenderLayer(root, 0)->AddChild(lower = TestShape::Box(20, 40, 40, 20, {255, 0, 0, 255}));
        RenderLayer(root, 1)->AddChild(upper = TestShape::Box(60, 20, 20, 20, {0, 0, 255, 255}));
    }
    // How often each layer's box was drawn, that is its cache redrawn.
    void ExpectDraws(int lowerDraws, int upperDraws) const {
        EXPECT_EQ(lower->DrawCount(), lowerDraws);
        EXPECT_EQ(upper->DrawCount(), upperDraws);
    }
    // Borrowed from the layer's cache, and null until the layer has been rendered. The tests
    // compare it to see whether a surface was kept.
    cairo_surface_t* Surface(int layer) {
        return RenderLayer(root, layer)->GetLayerCache().surface;
    }

    ZandelDashboard root;
    TestShape* lower;
    TestShape* upper;
    CanvasSurface canvas{400, 400};
};

TEST_F(VectorRenderCacheTest, OnlyTheChangedLayerAndThoseAboveAreRedrawn) {
    RenderPixels(root, canvas);
    ExpectTwoRectanglePicture(canvas);
    ExpectDraws(1, 1);
    cairo_surface_t* lowerSurface = Surface(0);
    cairo_surface_t* upperSurface = Surface(1);
    ASSERT_NE(lowerSurface, nullptr);
    ASSERT_NE(upperSurface, nullptr);
    EXPECT_NE(lowerSurface, upperSurface);

    // Nothing has changed since the first frame, so the same picture has to come from the caches
    // without a box being drawn.
    RenderPixels(root, canvas);
    ExpectDraws(1, 1);
    ExpectTwoRectanglePicture(canvas);

    SetBrushColor(upper, {0, 255, 0, 255});
    RenderPixels(root, canvas);
    // The change is in the upper layer, so the lower cache is used as it is and its count stays at
    // 1.
    ExpectDraws(1, 2);
    EXPECT_EQ(canvas.Pixel(280, 120), kRenderGreen);
    EXPECT_EQ(canvas.Pixel(160, 200), kRenderRed);

    SetBrushColor(lower, {0, 0, 255, 255});
    RenderPixels(root, canvas);
    // The upper box was not touched, yet its count goes from 2 to 3: a redraw of the lower layer
    // takes the layers above along.
    ExpectDraws(2, 3);
    EXPECT_EQ(canvas.Pixel(160, 200), kRenderBlue);
    EXPECT_EQ(canvas.Pixel(280, 120), kRenderGreen);
    // Overpainted, not remade.
    EXPECT_EQ(Surface(0), lowerSurface);
    EXPECT_EQ(Surface(1), upperSurface);
    EXPECT_FALSE(root.IsDirty());
}

TEST_F(VectorRenderCacheTest, HidingTheTopLayerShowsTheLowerCacheAsItIs) {
    RenderPixels(root, canvas);
    cairo_surface_t* lowerSurface = Surface(0);
    RenderLayer(root, 1)->SetVisible(false);
    RenderPixels(root, canvas);
    // Hiding a layer draws no box: the pass shows what the lower cache already holds.
    ExpectDraws(1, 1);
    EXPECT_EQ(Surface(0), lowerSurface);
    EXPECT_EQ(canvas.Pixel(160, 200), kRenderRed);
    EXPECT_EQ(canvas.Pixel(280, 120), kRenderGrey);

    RenderLayer(root, 1)->SetVisible(true);
    RenderPixels(root, canvas);
    // Showing the layer again redraws it, though nothing in it has changed. The lower count stays
    // at 1.
    ExpectDraws(1, 2);
    ExpectTwoRectanglePicture(canvas);
}

TEST_F(VectorRenderCacheTest, AResizeOrAZoomChangeRedrawsEveryCache) {
    RenderPixels(root, canvas);
    CanvasSurface smaller(200, 200);
    RenderPixels(root, smaller);
    // Both caches were made at 400 x 400, so neither can serve a 200 x 200 window, and each box is
    // drawn once more.
    ExpectDraws(2, 2);
    EXPECT_EQ(RenderLayer(root, 0)->GetLayerCache().width, 200);
    EXPECT_EQ(RenderLayer(root, 1)->GetLayerCache().height, 200);
    ExpectTwoRectanglePicture(smaller);

    root.SetZoom(2);
    RenderPixels(root, smaller);
    ExpectDraws(3, 3);
    // Scale 2 about (50, 50): the lower box's centre (40, 50) moves to (30, 50).
    EXPECT_EQ(smaller.Pixel(60, 100), kRenderRed);
    // The right edge of the lower box moves from 60 to 70 and the upper box from 20..40 to -10..30
    // in y, so the canvas point (90, 50) stays background.
    EXPECT_EQ(smaller.Pixel(180, 100), kRenderGrey);
}

TEST_F(VectorRenderCacheTest, AMinimisedWindowKeepsTheCaches) {
    RenderPixels(root, canvas);
    cairo_surface_t* lowerSurface = Surface(0);
    // Left pending on purpose: a render without area must neither draw the change nor lose it.
    SetBrushColor(upper, {0, 255, 0, 255});
    // One side at a time is zero, since a check of the width alone would let a window without
    // height through.
    for (const auto& size : {std::make_pair(0, 400), std::make_pair(400, 0)}) {
        root.Render(canvas.cr(), size.first, size.second);
    }
    // Neither call drew, dropped or resized a cache, so the way back from the taskbar costs no
    // full redraw.
    ExpectDraws(1, 1);
    EXPECT_EQ(Surface(0), lowerSurface);
    EXPECT_EQ(RenderLayer(root, 0)->GetLayerCache().width, 400);
    // Restored: only the pending change is drawn.
    RenderPixels(root, canvas);
    ExpectDraws(1, 2);
    EXPECT_EQ(canvas.Pixel(280, 120), kRenderGreen);
}

// A box whose drawing lasts until the clock has moved on by a few milliseconds.
class SlowBox : public TestShape {
public:
    SlowBox() : TestShape({{10, 10}, {20, 10}, {20, 20}}, true) {}
    void Draw(const ZandelRenderContext& context) override {
        // Waits on the clock itself and not for a guessed amount of work, so the reading is at
        // least 3 ms higher at the end however fast the machine is. The check on GetRenderTime
        // relies on the same 3.
        int64_t until = MonotonicTimeMs() + 3;
        while (MonotonicTimeMs() < until) {
        }
        TestShape::Draw(context);
    }
};

TEST_F(VectorRenderCacheTest, TheRenderTimeIsThatOfTheLastRedraw) {
    EXPECT_EQ(root.GetRenderTime(), 0);
    RenderLayer(root, 1)->AddChild(new SlowBox);
    RenderPixels(root, canvas);
    EXPECT_GE(root.GetRenderTime(), 3);
    // Clone hands over a new object through a base pointer, so the caller casts it back and has to
    // delete it; the unique_ptr does that.
    std::unique_ptr<ZandelDashboard> copy(static_cast<ZandelDashboard*>(root.Clone()));
    // The time belongs to a root's own rendering, and the copy has not rendered yet.
    EXPECT_EQ(copy->GetRenderTime(), 0);
}

TEST_F(VectorRenderCacheTest, CopiesRenderTheSamePictureWithCachesOfTheirOwn) {
    // A zoom other than the default, so that a copy that lost it would show both in GetZoom and in
    // the picture.
    root.SetZoom(0.5);
    RenderPixels(root, canvas);
    std::vector<uint32_t> original = canvas.Pixels();

    std::unique_ptr<ZandelDashboard> clone(static_cast<ZandelDashboard*>(root.Clone()));
    ZandelDashboard assigned;
    assigned.Assign(root);
    // The target of an assignment has to redraw, since nothing it rendered earlier shows its new
    // contents.
    EXPECT_TRUE(assigned.IsDirty());
    for (ZandelDashboard* copy : {clone.get(), &assigned}) {
        EXPECT_DOUBLE_EQ(copy->GetZoom(), 0.5);
        // A copy starts without a surface. Taking over the pointer would leave two layers in
        // charge of one surface.
        EXPECT_EQ(RenderLayer(*copy, 0)->GetLayerCache().surface, nullptr);
        CanvasSurface other(400, 400);
        RenderPixels(*copy, other);
        // Compares the whole picture pixel by pixel, which works because both are drawn by the
        // same code at the same size.
        EXPECT_EQ(other.Pixels(), original);
        for (int i = 0; i < 2; ++i) {
            EXPECT_NE(RenderLayer(*copy, i)->GetLayerCache().surface, nullptr);
            EXPECT_NE(RenderLayer(*copy, i)->GetLayerCache().surface, Surface(i));
        }
    }
    // The original's caches are untouched by the copies' renders.
    EXPECT_EQ(lower->DrawCount(), 1);
}

TEST_F(VectorRenderCacheTest, AnExportLeavesTheWindowCachesAndKeepsAChangePending) {
    RenderPixels(root, canvas);
    cairo_surface_t* lowerSurface = Surface(0);
    cairo_surface_t* upperSurface = Surface(1);
    // Changed before the export and not yet rendered, so that the test can see whether the export
    // uses up the change.
    SetBrushColor(lower, {0, 255, 0, 255});

    CanvasSurface exported(800, 600);
    cairo_identity_matrix(exported.cr());
    root.RenderUncached(exported.cr(), 800, 600);
    // The window's scale is 8 in x and 6 in y here, so the centre (40, 50) lands on (320, 300) and
    // (70, 30) on (560, 180). The green shows that the export draws the current state and not the
    // stale cache.
    EXPECT_EQ(exported.Pixel(320, 300), kRenderGreen);
    EXPECT_EQ(exported.Pixel(560, 180), kRenderBlue);
    EXPECT_EQ(exported.Pixel(40, 40), kRenderGrey);
    // The export has drawn the change but must leave the flags set; if it cleared them, the next
    // window frame would show the old red from its cache.
    EXPECT_TRUE(RenderLayer(root, 0)->IsDirty());
    EXPECT_TRUE(lower->IsDirty());

    RenderPixels(root, canvas);
    EXPECT_EQ(Surface(0), lowerSurface);
    EXPECT_EQ(Surface(1), upperSurface);
    // The export ran at 800 x 600, so a width of 400 shows that it did not resize the cache.
    EXPECT_EQ(RenderLayer(root, 0)->GetLayerCache().width, 400);
    EXPECT_EQ(canvas.Pixel(160, 200), kRenderGreen);
    EXPECT_EQ(canvas.Pixel(280, 120), kRenderBlue);
    EXPECT_EQ(lower->DrawCount(), 3);  // window, export, window again
}

// The counters the running program reads to see which caches a frame redrew: each counts its
// own layer's redraws, whatever else draws the boxes.
TEST_F(VectorRenderCacheTest, EachCacheCountsTheRedrawsOfItsLayer) {
    // Reads the counters afresh at each call, in the order lower, upper.
    const auto redraws = [&] {
        return std::make_pair(RenderLayer(root, 0)->GetLayerCache().redraws,
                              RenderLayer(root, 1)->GetLayerCache().redraws);
    };
    using Counts = std::pair<uint64_t, uint64_t>;
    RenderPixels(root, canvas);
    RenderPixels(root, canvas);
    // Two frames and one redraw each: the second frame is served from the caches.
    EXPECT_EQ(redraws(), Counts(1, 1));
    SetBrushColor(upper, {0, 255, 0, 255});
    RenderPixels(root, canvas);
    EXPECT_EQ(redraws(), Counts(1, 2));
    SetBrushColor(lower, {0, 255, 0, 255});
    RenderPixels(root, canvas);
    // A change below raises both counters, as the layer above is redrawn with it.
    EXPECT_EQ(redraws(), Counts(2, 3));

    SetBrushColor(upper, {255, 0, 0, 255});
    CanvasSurface exported(800, 600);
    cairo_identity_matrix(exported.cr());
    root.RenderUncached(exported.cr(), 800, 600);
    EXPECT_EQ(redraws(), Counts(2, 3)) << "an export redraws no cache";
    // Three redraws of the cache and one draw by the export. The box's own count therefore runs
    // ahead of the cache's counter, which stays at 3.
    EXPECT_EQ(upper->DrawCount(), 4);
    RenderPixels(root, canvas);
    EXPECT_EQ(redraws(), Counts(2, 4)) << "the pending change after the export";

    CanvasSurface smaller(200, 200);
    RenderPixels(root, smaller);
    // A new window size redraws both caches, so both counters go up by one.
    EXPECT_EQ(redraws(), Counts(3, 5));
    std::unique_ptr<ZandelDashboard> copy(static_cast<ZandelDashboard*>(root.Clone()));
    EXPECT_EQ(0u, RenderLayer(*copy, 0)->GetLayerCache().redraws);
    RenderPixels(*copy, canvas);
    EXPECT_EQ(1u, RenderLayer(*copy, 1)->GetLayerCache().redraws);
    EXPECT_EQ(redraws(), Counts(3, 5)) << "a copy's renders count on its own caches";
}

struct OutsideInputCase {
    const char* name;
    // Brings a fresh root into the state to be tested. It runs once for each zoom, so it must not
    // depend on an earlier call.
    std::function<void(ZandelDashboard&)> setup;
    int width, height;
    bool grey;  // the whole picture is the background
};

TEST(VectorRender, OutsideInputRendersAndLeavesTheContextUsable) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto ratio = [](double x) {
        // Captures x by value, because the returned function runs after the parameter is gone.
        return [x](ZandelDashboard& root) {
            root.SetMaintainAspectRatio(true);
            root.SetAspectRatioX(x);
            RenderLayer(root, 0)->AddChild(FilledRectangle({40, 50}, 40, 20, {255, 0, 0, 255}));
        };
    };
    const OutsideInputCase cases[] = {
        {"no children", [](ZandelDashboard& root) { root.DeleteAllChildren(); }, 400, 400, true},
        {"a rectangle child",
         [](ZandelDashboard& root) {
             root.DeleteAllChildren();
             // A rectangle placed directly under the root, where the layers belong. The pass
             // leaves it out and the picture stays background.
             root.AddChild(FilledRectangle({50, 50}, 40, 40, {255, 0, 0, 255}));
         },
         400, 400, true},
        {"only hidden layers",
         [](ZandelDashboard& root) {
             RenderLayer(root, 0)->AddChild(FilledRectangle({50, 50}, 40, 40, {255, 0, 0, 255}));
             RenderLayer(root, 0)->SetVisible(false);
             RenderLayer(root, 1)->SetVisible(false);
         },
         400, 400, true},
        {"ratio NaN : 1", ratio(nan), 400, 400, false},
        {"ratio -1 : 1", ratio(-1), 400, 400, false},
        {"width 0", [](ZandelDashboard&) {}, 0, 400, false},
        {"height 0", [](ZandelDashboard&) {}, 400, 0, false},
    };
    for (const OutsideInputCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Zoom 0 also sends the same input through the fit to the contents, which has to cope with
        // empty and hidden layers.
        for (double zoom : {1.0, 0.0}) {
            ZandelDashboard root;
            c.setup(root);
            root.SetZoom(zoom);
            // Rendering may change caches and flags but not the document, so its text is compared
            // before and after.
            std::string before = vectortest::DocumentText(&root);
            CanvasSurface canvas(400, 400);
            cairo_identity_matrix(canvas.cr());
            root.Render(canvas.cr(), c.width, c.height);
            // The second pass starts from the state the first one left behind, caches included,
            // and has to cope with that as well.
            root.Render(canvas.cr(), c.width, c.height);
            ASSERT_EQ(cairo_status(canvas.cr()), CAIRO_STATUS_SUCCESS);
            if (c.grey) {
                EXPECT_EQ(canvas.Pixel(200, 200), kRenderGrey);
                EXPECT_EQ(canvas.Pixel(5, 395), kRenderGrey);
            } else if (c.width == 0 || c.height == 0) {
                EXPECT_EQ(canvas.Pixel(200, 200), 0xFFFFFFu);  // nothing drawn
            } else if (zoom == 1.0) {
                // No letterbox: the rectangle where the canvas has it.
                EXPECT_EQ(canvas.Pixel(160, 200), kRenderRed);
                // The canvas point (40, 25) lies above the box, whose top is at 40. At zoom 0 the
                // box is scaled up, so positions are checked at zoom 1 alone.
                EXPECT_EQ(canvas.Pixel(160, 100), kRenderGrey);
            }
            EXPECT_EQ(vectortest::DocumentText(&root), before);
            // Painting over everything shows that the pass left no clip or error behind that would
            // keep the green from pixel (10, 10).
            cairo_set_source_rgb(canvas.cr(), 0, 1, 0);
            cairo_paint(canvas.cr());
            EXPECT_EQ(canvas.Pixel(10, 10), kRenderGreen);
        }
    }
}

TEST(VectorRender, TheStoredBackgroundKeepsItsAlpha) {
    ZandelDashboard root;
    // Alpha 0 would make the background invisible if it were used in drawing. The pass paints it
    // opaque: 10, 20, 30 is 0x0A141E.
    root.SetBackgroundColor({10, 20, 30, 0});
    std::string before = vectortest::PropertiesText(&root);
    CanvasSurface canvas(50, 50);
    RenderPixels(root, canvas);
    EXPECT_EQ(canvas.Pixel(25, 25), 0x0A141Eu);
    // Without layers there is no layer cache to show, so the root has to paint the same opaque
    // background by itself.
    root.DeleteAllChildren();
    RenderPixels(root, canvas);
    EXPECT_EQ(canvas.Pixel(25, 25), 0x0A141Eu);
    // The opaque painting must not write back to the stored colour, or the alpha would be lost at
    // the next save.
    EXPECT_EQ(root.GetBackgroundColor().alpha, 0);
    EXPECT_EQ(vectortest::PropertiesText(&root), before);
}

}  // namespace

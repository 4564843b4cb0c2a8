#include <gtest/gtest.h>

#include <string>

#include "designer/core/canvas_overlay.h"
#include "tests/designer/core/canvas_fixture.h"
#include "tests/vector/core/vector_test_fixture.h"

using canvastest::CanvasBench;
using vectortest::CanvasSurface;

namespace {

// A surface of the canvas's size, one colour all over, its matrix mapping pixels.
class PixelCanvas : public CanvasSurface {
public:
    explicit PixelCanvas(double grey) : CanvasSurface(canvastest::kSide, canvastest::kSide) {
        cairo_identity_matrix(cr());
        cairo_set_source_rgb(cr(), grey, grey, grey);
        cairo_paint(cr());
    }
};

}  // namespace

TEST(CanvasOverlayTest, HandlesAreWhiteAndTheOutlineDashesMove) {
    CanvasBench bench;
    bench.Select(bench.Add(new ZandelRectangle));
    PixelCanvas early(0.5);
    DrawSelectionOverlay(early.cr(), bench.Root(), canvastest::kSide, canvastest::kSide,
                         bench.selection, 0);
    EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_status(early.cr()));
    // Inside box 0 (26..33 x 6..13 pixels) and box 7 (167..174 x 107..114).
    EXPECT_EQ(0xFFFFFFu, early.Pixel(29, 9));
    EXPECT_EQ(0xFFFFFFu, early.Pixel(170, 110));
    // Inside the rectangle and away from everything: untouched.
    EXPECT_EQ(0x808080u, early.Pixel(100, 60));
    EXPECT_EQ(0x808080u, early.Pixel(300, 300));

    // Along the top edge (y = 20) the dashes are black and white; half a second later the
    // offset has moved by 10 pixels and the colours have swapped.
    PixelCanvas late(0.5);
    DrawSelectionOverlay(late.cr(), bench.Root(), canvastest::kSide, canvastest::kSide,
                         bench.selection, 500);
    int swapped = 0;
    int dashed = 0;
    for (int x = 45; x < 155; ++x) {
        const uint32_t before = early.Pixel(x, 20);
        const uint32_t after = late.Pixel(x, 20);
        if (before == 0x808080u) continue;
        ++dashed;
        if (after != before && after != 0x808080u) ++swapped;
    }
    EXPECT_GT(dashed, 80);
    EXPECT_GT(swapped, dashed * 3 / 4);
}

// A picture of the whole display over a rendered dashboard, left in the build folder: a
// rotated container with its rotation handle, the cross-hair across it.
TEST(CanvasOverlayTest, PictureOfTheDisplay) {
    CanvasBench bench;
    bench.options.aspectLock = false;
    ZandelContainer* container = bench.AddContainer(10, 10);
    container->SetRotationAngle(20);
    bench.Add(new ZandelRectangle, container);
    bench.Add(new ZandelEllipse, container);
    bench.Select(container);
    PixelCanvas canvas(1.0);
    bench.Root().Render(canvas.cr(), canvastest::kSide, canvastest::kSide);
    DrawSelectionOverlay(canvas.cr(), bench.Root(), canvastest::kSide, canvastest::kSide,
                         bench.selection, 0);
    DrawCanvasCrosshair(canvas.cr(), 300, 330, canvastest::kSide, canvastest::kSide);
    EXPECT_FALSE(canvas.WritePng("designer_canvas_overlay").empty());
    // The far end of the rotation handle, 200 pixels from the centre at 20 degrees.
    EXPECT_EQ(0xFFFFFFu, canvas.Pixel(200 + 188, 200 + 68));
}

TEST(CanvasOverlayTest, NothingSelectedDrawsNothing) {
    CanvasBench bench;
    bench.Select(nullptr);
    PixelCanvas canvas(0.25);
    const auto before = canvas.Pixels();
    DrawSelectionOverlay(canvas.cr(), bench.Root(), canvastest::kSide, canvastest::kSide,
                         bench.selection, 1234);
    DrawCanvasCrosshair(canvas.cr(), -1, 40, canvastest::kSide, canvastest::kSide);
    DrawCanvasCrosshair(canvas.cr(), 40, -1, canvastest::kSide, canvastest::kSide);
    EXPECT_EQ(before, canvas.Pixels());
}

TEST(CanvasOverlayTest, CrosshairIsTheDifferenceWithWhatIsBelow) {
    struct Case {
        double grey;
        uint32_t onLine;
        uint32_t off;
    } cases[] = {
        {1.0, 0x1F1F1Fu, 0xFFFFFFu},
        {0.0, 0xE0E0E0u, 0x000000u},
    };
    for (const Case& c : cases) {
        PixelCanvas canvas(c.grey);
        DrawCanvasCrosshair(canvas.cr(), 120, 250, canvastest::kSide, canvastest::kSide);
        for (int along : {0, 77, 399}) {
            EXPECT_EQ(c.onLine, canvas.Pixel(120, along)) << along;
            EXPECT_EQ(c.onLine, canvas.Pixel(along, 250)) << along;
        }
        EXPECT_EQ(c.off, canvas.Pixel(119, 10));
        EXPECT_EQ(c.off, canvas.Pixel(121, 10));
        EXPECT_EQ(c.off, canvas.Pixel(10, 249));
        EXPECT_EQ(c.off, canvas.Pixel(10, 251));
    }
}

TEST(CanvasOverlayTest, PointerTexts) {
    ZandelDashboard root;
    wxString x = "0.000";
    wxString y = "0.000";
    // Before the first motion the read-out keeps what the window shows.
    EXPECT_FALSE(CanvasPointerTexts(root, -1, -1, 400, 400, &x, &y));
    EXPECT_EQ("0.000", x);
    EXPECT_EQ("0.000", y);
    struct Case {
        int x, y;
        const char* expectedX;
        const char* expectedY;
    } cases[] = {
        {200, 100, "50.000", "25.000"},
        {123, 7, "30.750", "1.750"},
        {0, 399, "0.000", "99.750"},
        {-20, 450, "-5.000", "112.500"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(CanvasPointerTexts(root, c.x, c.y, 400, 400, &x, &y));
        EXPECT_EQ(c.expectedX, x);
        EXPECT_EQ(c.expectedY, y);
    }
    // In a letterbox the read-out counts from the box.
    root.SetMaintainAspectRatio(true);
    root.SetAspectRatioX(2);
    ASSERT_TRUE(CanvasPointerTexts(root, 200, 200, 400, 400, &x, &y));
    EXPECT_EQ("50.000", x);
    EXPECT_EQ("50.000", y);
    ASSERT_TRUE(CanvasPointerTexts(root, 200, 100, 400, 400, &x, &y));
    EXPECT_EQ("0.000", y);
}

TEST(CanvasOverlayTest, Texts) {
    EXPECT_EQ("Dashboard render time: 12 ms", CanvasRenderTimeText(12));
    EXPECT_EQ("Dashboard render time: 0 ms", CanvasRenderTimeText(-5));
    EXPECT_EQ(" Re-generating dashboard... ", CanvasRegeneratingText());
    struct Case {
        int width, height, points;
    } cases[] = {{800, 600, 21}, {1280, 1024, 34}, {10, 10, 1}, {0, 0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.points, CanvasRegeneratingPointSize(c.width, c.height))
            << c.width << " x " << c.height;
    }
}

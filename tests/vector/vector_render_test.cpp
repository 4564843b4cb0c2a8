// A dashboard drawn through a wx device context: the picture at the DC's size, and the DC's
// own drawing state untouched.
#include "vector/vector_render.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include <string>

#include "tests/vector/core/vector_test_fixture.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"

namespace {

wxColour RenderPixel(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

TEST(VectorRenderOnDc, TheDashboardFillsAMemoryDc) {
    ZandelDashboard root;
    // The expected pixels fit positions and sizes in percent, with the position as the centre. On
    // 400 pixels the red one spans 80 to 240 across and 160 to 240 down, the blue one 240 to 320
    // across and 80 to 160 down.
    root.GetChild(0)->AddChild(vectortest::FilledRectangle({40, 50}, 40, 20, {255, 0, 0, 255}));
    root.GetChild(1)->AddChild(vectortest::FilledRectangle({70, 30}, 20, 20, {0, 0, 255, 255}));
    wxBitmap bitmap(400, 400, 24);
    wxImage image;
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        RenderOnWindowDc(root, dc);
        RenderOnWindowDc(root, dc);  // from the caches
        // The DC still draws as it did.
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxGREEN_BRUSH);
        // Covers x 0 to 9 and y 390 to 399 in plain DC units. A scale, origin or clip left behind
        // by the drawing would move or hide it, and the check at (5, 395) would fail.
        dc.DrawRectangle(0, 390, 10, 10);
        // The bitmap must be released from the DC before it is converted to an image below.
        dc.SelectObject(wxNullBitmap);
    }
    image = bitmap.ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    // Saving needs a PNG handler. It is added only when none is registered, and wxImage then owns
    // it.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    image.SaveFile(std::string(ORV_TEST_BINARY_DIR) + "/vector_render_on_dc.png",
                   wxBITMAP_TYPE_PNG);
    EXPECT_EQ(RenderPixel(image, 160, 200), wxColour(255, 0, 0));
    EXPECT_EQ(RenderPixel(image, 280, 120), wxColour(0, 0, 255));
    // Two of these lie just outside a shape: (160, 140) is 20 pixels above the red one and (280,
    // 180) is 20 below the blue one.
    const int grey[][2] = {{20, 20}, {380, 380}, {160, 140}, {280, 180}, {200, 300}};
    for (const auto& p : grey) {
        EXPECT_EQ(RenderPixel(image, p[0], p[1]), wxColour(128, 128, 128)) << p[0] << ", " << p[1];
    }
    EXPECT_EQ(RenderPixel(image, 5, 395), wxColour(0, 255, 0));
    EXPECT_FALSE(root.IsDirty());
}

TEST(VectorRenderOnDc, TheEntryPointDrawsARootHandleAndNothingElse) {
    ZandelDashboard root;
    root.GetChild(1)->AddChild(vectortest::FilledRectangle({50, 50}, 20, 20, {0, 0, 255, 255}));
    ZandelLayer notARoot;
    wxBitmap bitmap(100, 100, 24);
    wxImage image;
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        // Neither call may draw, so the white from Clear must survive in the middle.
        ZandelRender(nullptr, dc);
        ZandelRender(&notARoot, dc);
        dc.SelectObject(wxNullBitmap);
    }
    image = bitmap.ConvertToImage();
    EXPECT_EQ(RenderPixel(image, 50, 50), wxColour(255, 255, 255));
    {
        // This DC is not cleared, so the grey at (10, 10) can only come from the dashboard itself.
        wxMemoryDC dc(bitmap);
        ZandelRender(&root, dc);
        dc.SelectObject(wxNullBitmap);
    }
    image = bitmap.ConvertToImage();
    EXPECT_EQ(RenderPixel(image, 50, 50), wxColour(0, 0, 255));
    EXPECT_EQ(RenderPixel(image, 10, 10), wxColour(128, 128, 128));
}

}  // namespace

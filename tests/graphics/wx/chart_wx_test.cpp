// Chart::Render on a wxMemoryDC: the device context's cairo context receives the same picture
// as an image surface. Needs a display (run under xvfb-run).
#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <string>
#include <vector>

#include "tests/graphics/chart_dyno_fixture.h"
#include "tests/resources/gui_test_fixture.h"

namespace {

// Packs the rows from top to bottom, each pixel as alpha, red, green, blue from the high byte
// down. Alpha is set to full: red 10, green 20, blue 30 gives 0xFF0A141E.
std::vector<uint32_t> ImagePixels(const wxImage& image) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            pixels.push_back(0xFF000000u | (uint32_t(image.GetRed(x, y)) << 16) |
                             (uint32_t(image.GetGreen(x, y)) << 8) | image.GetBlue(x, y));
        }
    }
    return pixels;
}

TEST(ChartWxTest, DynoChartOnAMemoryDcProbesAsOnAnImage) {
    // Has to come before the bitmap and device context, which need a display.
    ORV_NEED_DISPLAY();
    DynoTestSource source(DynoTestSamples());
    Chart chart;
    DynoChartParts parts = ConfigureDynoChart(&chart, &source, DynoTestLogo());
    wxBitmap bitmap(1000, 600, 24);
    ASSERT_TRUE(bitmap.IsOk());
    {
        // The inner scope ends the device context, which releases the bitmap, before the bitmap is
        // read back.
        wxMemoryDC dc(bitmap);
        ASSERT_TRUE(dc.IsOk());
        ASSERT_NE(nullptr, dc.GetHandle());
        chart.Render(dc, 1000, 600);
    }
    wxImage image = bitmap.ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    std::string path = std::string(ORV_TEST_BINARY_DIR) + "/chart_dyno_wx.png";
    // SaveFile can write PNG only once a handler for it is registered. wxImage takes ownership of
    // the handler.
    wxImage::AddHandler(new wxPNGHandler);
    EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG)) << path;
    // The probe returns a message per failed check, so one run reports them all.
    for (const std::string& failure :
         ProbeDynoChart(ImagePixels(image), 1000, 600, parts, source)) {
        ADD_FAILURE() << failure;
    }
    // The white background reached the bitmap's corners.
    EXPECT_EQ(255, image.GetRed(0, 0));
    EXPECT_EQ(255, image.GetBlue(999, 599));
}

TEST(ChartWxTest, ZeroSizeOnADcDrawsNothing) {
    ORV_NEED_DISPLAY();
    Chart chart;
    wxBitmap bitmap(20, 20, 24);
    {
        wxMemoryDC dc(bitmap);
        // Black shows up anything the chart draws, as its own background would be white.
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        chart.Render(dc, 0, 20);
    }
    // With a width of 0 the chart must not create a back buffer, even though the height is valid.
    EXPECT_EQ(nullptr, chart.GetBackBuffer().GetSurface());
    wxImage image = bitmap.ConvertToImage();
    EXPECT_EQ(0, image.GetRed(10, 10));
}

}  // namespace

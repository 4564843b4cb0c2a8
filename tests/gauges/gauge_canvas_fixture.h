// Test support for drawing gauges on a memory DC: a white canvas read back as an image, pixel
// probes and counts near a colour, PNG screenshots, and a fixture that holds a gauge on
// (50, 50, 400, 400) over a current log file and a PID table of engine speed (no decimals),
// air flow (two decimals) and the fuel system's text status.
#ifndef ORV_TESTS_GAUGES_GAUGE_CANVAS_FIXTURE_H
#define ORV_TESTS_GAUGES_GAUGE_CANVAS_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "gauges/virtual_gauge.h"
#include "session/core/pid_configuration.h"
#include "storage/log_file_api.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/logging/core/pid_values_fixture.h"

// A white bitmap in a memory DC, read back with the bitmap deselected.
class GaugeCanvas {
public:
    GaugeCanvas(int width, int height) : bitmap_(width, height, 24) {
        dc_.SelectObject(bitmap_);
        dc_.SetBackground(*wxWHITE_BRUSH);
        dc_.Clear();
    }
    wxMemoryDC& dc() { return dc_; }
    wxImage Image() {
        dc_.SelectObject(wxNullBitmap);
        wxImage image = bitmap_.ConvertToImage();
        dc_.SelectObject(bitmap_);
        return image;
    }

private:
    wxBitmap bitmap_;
    wxMemoryDC dc_;
};

struct Rgb {
    int r, g, b;
};

// Colours of the default gauge.
const Rgb kGreen{0, 192, 0}, kFace{64, 64, 64}, kNeedleFill{128, 128, 0}, kWhite{255, 255, 255},
    kBlack{0, 0, 0}, kOutline{224, 224, 224};

inline bool GaugeNear(const wxImage& image, int x, int y, Rgb c, int tolerance = 24) {
    return std::abs(image.GetRed(x, y) - c.r) + std::abs(image.GetGreen(x, y) - c.g) +
               std::abs(image.GetBlue(x, y) - c.b) <=
           tolerance;
}

inline std::string GaugePixel(const wxImage& image, int x, int y) {
    return "(" + std::to_string(image.GetRed(x, y)) + ", " + std::to_string(image.GetGreen(x, y)) +
           ", " + std::to_string(image.GetBlue(x, y)) + ") at " + std::to_string(x) + ", " +
           std::to_string(y);
}

// Pixels of the rectangle near the colour.
inline int GaugeCount(const wxImage& image, const wxRect& r, Rgb c, int tolerance = 60) {
    int count = 0;
    for (int x = r.x; x < r.x + r.width; ++x)
        for (int y = r.y; y < r.y + r.height; ++y) count += GaugeNear(image, x, y, c, tolerance);
    return count;
}

// The image as a PNG under the test binary folder.
inline bool SaveGaugeScreenshot(const wxImage& image, const std::string& name) {
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    return image.SaveFile(ORV_TEST_BINARY_DIR "/" + name, wxBITMAP_TYPE_PNG);
}

// The default gauge at (50, 50, 400, 400) on a 500 x 500 canvas, over an empty log file.
class GaugeItemFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        LogFileApiClear();
        ObdiiPidInfo* table = new ObdiiPidInfo[3];
        table[0] = logviewtest::Describe("SAE.RPM", "Engine RPM", 0, "rpm", 0, "rpm", 0);
        table[1] = logviewtest::Describe("SAE.MAF", "Air Flow", 0, "lb/min", 2, "g/s", 2);
        table[2] = logviewtest::Describe("SAE.FUELSYS", "Fuel System", 0, "", 0, "", 0);
        configuration_.SetPidInfoTable(3, table);
        SetPidConfiguration(&configuration_);
        SetCurrentLogFile(&log_);
        gauge_.SetRect(DashRect{50, 50, 400, 400});
        // Made once the display is known to be there.
        canvas_ = std::make_unique<GaugeCanvas>(500, 500);
    }
    void TearDown() override {
        SetCurrentLogFile(nullptr);
        SetPidConfiguration(nullptr);
        LogFileApiClear();
    }
    // One log frame holding the values.
    void FrameOf(std::initializer_list<ObdiiPidValue> values) {
        log_.BeginFrame(1700000000000ll + 100 * frames_++);
        for (const ObdiiPidValue& value : values) log_.AddPidValue(value);
        log_.EndFrame();
    }
    void Frame(double rpm) { FrameOf({logviewtest::Number("SAE.RPM", rpm, rpm)}); }
    // Engine speed on 0..8000 with labels in thousands.
    void OnRpm() {
        GaugeInfo& info = gauge_.GetGaugeInfo();
        info.parameter.unique_id = "SAE.RPM";
        info.range_maximum = 8000;
        info.gauge_multiplier = 1000;
        gauge_.SetDirty(true);
    }
    wxImage Draw(bool printing = false, bool transparent = false, bool black = false) {
        gauge_.Draw(canvas_->dc(), printing, transparent, black);
        return canvas_->Image();
    }

    LogFile log_;
    PidConfiguration configuration_;
    int frames_ = 0;
    VirtualGauge gauge_;
    std::unique_ptr<GaugeCanvas> canvas_;
};

#endif

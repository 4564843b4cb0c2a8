/*
 * Builds a complete two-curve chart with known data and checks its rendered pixels. The source
 * hands out data sets that walk a fixed list of samples, and ConfigureDynoChart ties axes, series
 * and legends together by name, returning pointers to the parts. Once the chart is drawn,
 * ProbeDynoChart uses those parts and the same samples to work out where ink must or must not be,
 * and returns a text for each failed check. The probe relies on the layout, colours and the gap at
 * 4000 rpm set here, so a change to one needs the other checked.
 */
#include "tests/graphics/chart_dyno_fixture.h"

#include <cmath>
#include <cstdio>

namespace {

// A cursor over the samples: First and Next move index_, and GetValue answers for the sample it
// stands on. An index of -1 means that no sample is selected.
class DynoTestSet : public ChartDataSet {
public:
    DynoTestSet(const std::vector<DynoTestSample>& samples, double start, double end, int flags)
        : ChartDataSet(start, end, flags), samples_(samples) {}

    bool First(double* x) override {
        // Reset first, so that when no sample reaches the range start, Next and GetValue also
        // return false.
        index_ = -1;
        for (size_t i = 0; i < samples_.size(); ++i) {
            // A sample exactly on the range start is included. With a start of 1050 the walk
            // begins at 1100.
            if (!(samples_[i].rpm < GetRangeStart())) {
                index_ = static_cast<int>(i);
                *x = samples_[i].rpm;
                return true;
            }
        }
        return false;
    }
    bool Next(double* x) override {
        if (index_ < 0) return false;
        ++index_;
        // The range end is included too: a sample at 6000 is still delivered when the range ends
        // at 6000.
        if (index_ >= static_cast<int>(samples_.size()) || samples_[index_].rpm > GetRangeEnd()) {
            return false;
        }
        *x = samples_[index_].rpm;
        return true;
    }
    // The x argument is ignored; the value comes from the sample under the cursor, so First or
    // Next must have returned true before. The series name picks the curve, and other names get no
    // value.
    bool GetValue(double* y, double, const ChartSeriesBase& series, int) override {
        if (index_ < 0 || index_ >= static_cast<int>(samples_.size())) return false;
        const DynoTestSample& s = samples_[index_];
        // This is how the gap arises: the sample still has its place in the walk but yields no
        // value.
        if (!s.hasValue) return false;
        if (series.GetName().EqualsText("HP")) {
            *y = s.power;
            return true;
        }
        if (series.GetName().EqualsText("TQ")) {
            *y = s.torque;
            return true;
        }
        return false;
    }
    bool QueryValue(double*, double, const ChartSeriesBase&) override { return false; }

private:
    // A reference to the source's list, not a copy, so the source must outlive the data sets it
    // creates.
    const std::vector<DynoTestSample>& samples_;
    int index_ = -1;
};

// Looks for one clearly red or blue pixel in the square of the given radius around (x, y),
// skipping positions outside the picture. A radius of 0 tests the single pixel.
bool Dominant(const std::vector<uint32_t>& pixels, int width, int x, int y, int radius, bool red) {
    int height = static_cast<int>(pixels.size()) / width;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            int px = x + dx;
            int py = y + dy;
            if (px < 0 || py < 0 || px >= width || py >= height) continue;
            Rgb c = ToRgb(pixels[py * width + px]);
            int main = red ? c.red : c.blue;
            // The wanted channel must lead both others by 80. Red at half strength over white is
            // about (255, 127, 127) and passes with a lead of 128, while greys, white and black
            // have no lead at all.
            if (main - c.green >= 80 && main - (red ? c.blue : c.red) >= 80) return true;
        }
    }
    return false;
}

}  // namespace

WhiteCanvas::WhiteCanvas() : s(1000, 1000) {
    cairo_set_source_rgb(s.cr(), 1, 1, 1);
    cairo_paint(s.cr());
    // The scale stays on the context, so later drawing uses units from 0 to 100 across the 1000
    // pixels.
    cairo_scale(s.cr(), 10, 10);
}

ChartDataSet* DynoTestSource::CreateDataSet(double xMinimum, double xMaximum, int flags) {
    // Each request is recorded, so a test can see which range and flags the chart asked for.
    requested.push_back({xMinimum, xMaximum, flags});
    return new DynoTestSet(samples_, xMinimum, xMaximum, flags);
}

// Makes 51 samples from 1000 to 6000 rpm, with t running from 0 to 1. Power climbs from 60 to
// about 395, and torque starts at 300, peaks near 324 and ends near 228, so both stay inside the 0
// to 500 axes.
std::vector<DynoTestSample> DynoTestSamples() {
    std::vector<DynoTestSample> samples;
    for (int rpm = 1000; rpm <= 6000; rpm += 100) {
        double t = (rpm - 1000) / 5000.0;
        double power = 60 + 340 * std::sin(t * 1.4);
        double torque = 300 + 60 * std::sin(t * 3.0) - 80 * t;
        // The sample at 4000 keeps its computed numbers but is marked as having no value, which
        // breaks both curves there.
        samples.push_back({double(rpm), power, torque, rpm != 4000});
    }
    return samples;
}

CairoImage DynoTestLogo() {
    // The left 20 columns are green (0, 160, 0) and the right 20 orange (255, 128, 0), both
    // opaque, so premultiplying leaves the colours unchanged. The probe looks for these two
    // halves.
    CairoImage image = CairoImage::CairoImageSized(40, 10, kPixelOrderArgb);
    uint8_t* p = image.GetPixels();
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 40; ++x, p += 4) {
            bool left = x < 20;
            p[0] = 255;
            p[1] = left ? 0 : 255;
            p[2] = left ? 160 : 128;
            p[3] = 0;
        }
    }
    return image;
}

// The objects created with new are handed to the chart, the area or a group and are not deleted
// here. The returned parts merely point at them, so they are of use only while the chart lives.
DynoChartParts ConfigureDynoChart(Chart* chart, ChartDataSource* source, const CairoImage& logo) {
    DynoChartParts parts;
    chart->SetBackgroundColor(RgbaColor(255, 255, 255, 255));

    auto* area = new ChartPlotArea(chart);
    area->SetShadow(true);
    // A local copy: the change takes effect through SetBorderLineStyle below. The minor tick and
    // legend fill styles are handled the same way.
    LineStyle border = area->GetBorderLineStyle();
    border.SetStyle(kLineSolid);
    border.SetWidth(0.1);
    area->SetBorderLineStyle(border);
    area->SetX(10);
    area->SetY(15);
    area->SetWidth(80);
    area->SetHeight(75);
    chart->AddPlotArea(area);
    parts.plotArea = area;

    ChartAxis* axes[3] = {new ChartAxis(area), new ChartAxis(area), new ChartAxis(area)};
    const char* titles[3] = {"Engine Speed (RPM x 1000)", "Power", "Torque"};
    axes[0]->SetMinimum(0);
    axes[0]->SetMaximum(6000);
    // Labels show the value divided by 1000, so the step of 500 rpm gives 0.0, 0.5, 1.0 and so on
    // up to 6.0.
    axes[0]->SetLabelScale(1000);
    for (int i = 1; i < 3; ++i) {
        axes[i]->SetMinimum(0);
        axes[i]->SetMaximum(500);
    }
    for (int i = 0; i < 3; ++i) {
        ChartAxis* axis = axes[i];
        axis->GetLabelItem().GetTextStyle().SetSize(1.5, 1.5);
        axis->GetTitle().GetTextStyle().SetSize(1.5, 1.5);
        axis->GetTitle().SetText(titles[i]);
        LineStyle minor = axis->GetMinorTickLineStyle();
        minor.SetStyle(kLineSolid);
        axis->SetMinorTickLineStyle(minor);
        double major = i == 0 ? 500 : 50;
        axis->GetMajorTicks().step = major;
        // Half the major step: 250 on the speed axis and 25 on the other two, so every second
        // minor tick falls on a major one.
        axis->GetMinorTicks().step = major / 2;
        axis->GetMajorGrid().step = major;
        axis->GetLabelSpacing().step = major;
    }
    axes[1]->SetName("HP");
    axes[1]->SetOrientation(kAxisVertical);
    axes[1]->SetSide(kAxisSideLow);
    axes[1]->SetPosition(10);
    // Canvas y grows downwards, so the axis starts at 90, the area's bottom edge (15 + 75), and
    // ends at 15, its top. A value of 250 lands midway at 52.5.
    axes[1]->SetStart(90);
    axes[1]->SetEnd(15);
    axes[1]->SetTitleOffset(8.0);
    axes[2]->SetName("TQ");
    axes[2]->SetOrientation(kAxisVertical);
    axes[2]->SetSide(kAxisSideHigh);
    // The torque axis stands on the area's right edge, 10 + 80 = 90, opposite the power axis at
    // 10.
    axes[2]->SetPosition(90);
    axes[2]->SetStart(90);
    axes[2]->SetEnd(15);
    axes[2]->SetTitleOffset(8.0);
    for (ChartAxis* axis : axes) area->AddAxis(axis);
    parts.rpmAxis = axes[0];
    parts.powerAxis = axes[1];
    parts.torqueAxis = axes[2];

    struct SeriesSetup {
        const char* name;
        RgbaColor line;
        RgbaColor fill;
        const char* label;
    };
    // The names do double duty: they select the value in the data set's GetValue and the vertical
    // axis for the group. They must match the axis names set above, letter for letter.
    const SeriesSetup setups[2] = {
        {"HP", RgbaColor(255, 0, 0, 255), RgbaColor(255, 0, 0, 128), "Power"},
        {"TQ", RgbaColor(0, 0, 255, 255), RgbaColor(0, 0, 255, 128), "Torque"}};
    for (int i = 0; i < 2; ++i) {
        // The vertical axis is named on the group, so each curve gets a group of its own to be
        // measured against its own axis.
        auto* group = new ChartSeriesGroup(area, source);
        auto* series = new ChartDataPidSeries;
        series->SetName(setups[i].name);
        series->GetLineStyle().SetColor(setups[i].line);
        series->GetFillStyle().SetColor(setups[i].fill);
        // Just a name at this point; the legend called L1 is added further down.
        series->SetLegendName("L1");
        series->SetLabel(setups[i].label);
        group->AddSeries(series);
        group->SetYAxisName(setups[i].name);
        group->SetLineMode(kLineModeSmooth);
        area->AddSeriesGroup(group);
        (i == 0 ? parts.powerSeries : parts.torqueSeries) = series;
    }

    auto* l1 = new ChartLegend;
    l1->SetName("L1");
    l1->SetX(12);
    l1->SetY(84);
    l1->SetWidth(35);
    l1->SetHeight(3.5);
    l1->SetColumns(2);
    l1->SetRows(1);
    l1->SetCellMargin(0.8);
    FillStyle fill = l1->GetFillStyle();
    fill.SetColor(RgbaColor(255, 255, 255, 128));
    l1->SetFillStyle(fill);
    chart->AddLegend(l1);
    parts.seriesLegend = l1;

    auto* l2 = new ChartLegend;
    l2->SetName("L2");
    l2->SetAutomatic(2);
    l2->SetX(55);
    l2->SetY(81);
    l2->SetWidth(34);
    l2->SetHeight(7);
    l2->SetColumns(1);
    l2->SetRows(2);
    l2->SetCellMargin(0.8);
    l2->SetFillStyle(fill);
    // Fixed texts, not computed from the samples, whose power ends near 395; the probe checks for
    // ink in these cells, not for the numbers.
    const char* maxima[2] = {"Max Power: 416.02 @ 5876 RPM", "Max Torque: 396.78 @ 4230 RPM"};
    for (const char* text : maxima) {
        auto* entry = new ChartLegendEntry;
        entry->label = text;
        l2->AddEntry(entry);
    }
    chart->AddLegend(l2);
    parts.maximaLegend = l2;

    auto* picture = new ChartPictureItem;
    picture->SetImage(logo);
    // The position is the picture's centre: at 40 x 10 it covers x from 10 to 50 and y from 2.5 to
    // 12.5, which puts the probe's points at x 20 and 40 in the middle of the two halves.
    picture->SetPosition({30, 7.5});
    picture->SetSize({40, 10});
    chart->AddPicture(picture);
    return parts;
}

// Takes red, green and blue from the low 24 bits and drops the top byte: 0xFF00A000 gives (0, 160,
// 0).
Rgb ToRgb(uint32_t pixel) {
    return {int((pixel >> 16) & 0xFF), int((pixel >> 8) & 0xFF), int(pixel & 0xFF)};
}

bool RedNear(const std::vector<uint32_t>& pixels, int width, int x, int y, int radius) {
    return Dominant(pixels, width, x, y, radius, true);
}

bool BlueNear(const std::vector<uint32_t>& pixels, int width, int x, int y, int radius) {
    return Dominant(pixels, width, x, y, radius, false);
}

// Returns one text per failed check, and an empty list when the picture is as expected. The pixels
// must be width * height values in row order, drawn from the chart that parts points into.
std::vector<std::string> ProbeDynoChart(const std::vector<uint32_t>& pixels, int width, int height,
                                        const DynoChartParts& parts, const DynoTestSource& source) {
    std::vector<std::string> failures;
    // Taking doubles lets callers pass rows and counts as integers: they are converted here and so
    // fit the floating-point conversions in the formats.
    auto fail = [&](const char* format, double a, double b) {
        char text[160];
        std::snprintf(text, sizeof text, format, a, b);
        failures.emplace_back(text);
    };
    // Canvas units run from 0 to 100 whatever the picture's size, and fractions are cut off: 63.33
    // in a width of 1000 is column 633.
    auto px = [&](double canvasX) { return static_cast<int>(canvasX * width / 100.0); };
    auto py = [&](double canvasY) { return static_cast<int>(canvasY * height / 100.0); };
    auto at = [&](int x, int y) { return ToRgb(pixels[y * width + x]); };

    // Two samples of each curve, where the axes put them.
    for (const DynoTestSample& s : source.Samples()) {
        // Exact comparison works because the speeds are whole numbers converted to double. The two
        // chosen samples lie on either side of the gap.
        if (s.rpm != 2500 && s.rpm != 5000) continue;
        int x = px(parts.rpmAxis->ValueToPosition(s.rpm));
        if (!RedNear(pixels, width, x, py(parts.powerAxis->ValueToPosition(s.power)), 1)) {
            fail("no power curve at %.0f rpm, %.1f", s.rpm, s.power);
        }
        if (!BlueNear(pixels, width, x, py(parts.torqueAxis->ValueToPosition(s.torque)), 1)) {
            fail("no torque curve at %.0f rpm, %.1f", s.rpm, s.torque);
        }
    }
    // Nothing of either curve in the column of the gap at 4000 rpm.
    int gap = px(parts.rpmAxis->ValueToPosition(4000));
    // Radius 0 keeps the check to this one column, so the curve ends on both sides of the gap are
    // not mistaken for ink in it. The first hit ends the search, giving one message instead of one
    // per row.
    for (int y = py(15); y < py(90); ++y) {
        if (RedNear(pixels, width, gap, y, 0) || BlueNear(pixels, width, gap, y, 0)) {
            fail("curve ink in the gap at column %.0f, row %.0f", gap, y);
            break;
        }
    }
    // The series legend: its shadow strip under the box, the power symbol in the left cell and
    // the torque symbol in the right one, at the middle of the cells' symbol areas.
    const ChartLegend& l1 = *parts.seriesLegend;
    // A quarter unit below the box: 84 + 3.5 + 0.25 = 87.75, halfway along its width at 29.5. The
    // grey must lie between 100 and 200, so neither bare white nor a black line passes as a
    // shadow.
    Rgb strip = at(px(l1.GetX() + l1.GetWidth() / 2), py(l1.GetY() + l1.GetHeight() + 0.25));
    if (strip.red > 200 || strip.red < 100)
        fail("no series legend shadow (%.0f, %.0f)", strip.red, 0);
    for (uint32_t i = 0; i < 2; ++i) {
        ChartRect cell = l1.GetCellRect(i);
        ChartRect symbol = ChartLegend::GetSymbolRect(cell);
        int x = px(symbol.x + symbol.width / 2);
        int y = py(symbol.y + symbol.height / 2);
        bool found = i == 0 ? RedNear(pixels, width, x, y, 1) : BlueNear(pixels, width, x, y, 1);
        if (!found) fail("no symbol in series legend cell %.0f at row %.0f", i, y);
    }
    // The maxima legend: its shadow, and text ink inside each of its two cells.
    const ChartLegend& l2 = *parts.maximaLegend;
    strip = at(px(l2.GetX() + l2.GetWidth() / 2), py(l2.GetY() + l2.GetHeight() + 0.25));
    if (strip.red > 200 || strip.red < 100)
        fail("no maxima legend shadow (%.0f, %.0f)", strip.red, 0);
    for (uint32_t i = 0; i < 2; ++i) {
        ChartRect cell = l2.GetCellRect(i);
        int dark = 0;
        for (int y = py(cell.y); y < py(cell.y + cell.height); ++y) {
            for (int x = px(cell.x); x < px(cell.x + cell.width); ++x) {
                // Low red marks a dark pixel. Requiring 50 of them in a cell keeps a few stray
                // dark pixels from passing as a line of text.
                if (at(x, y).red < 96) ++dark;
            }
        }
        if (dark < 50) fail("no text in maxima legend cell %.0f (%.0f dark pixels)", i, dark);
    }
    // The logo's two halves.
    Rgb green = at(px(20), py(7.5));
    Rgb orange = at(px(40), py(7.5));
    if (green.green < 140 || green.red > 20)
        fail("no logo green (%.0f, %.0f)", green.red, green.green);
    if (orange.red < 240 || orange.blue > 20)
        fail("no logo orange (%.0f, %.0f)", orange.red, orange.blue);
    return failures;
}

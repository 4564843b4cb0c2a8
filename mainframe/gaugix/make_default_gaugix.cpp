// Writes the vector dashboard the Gauges row opens: an RPM dial on "SAE.RPM" and a speed dial
// on "SAE.VSS" (km/h), each with ticks and labels, the needles on a layer of their own above
// the dials, and the aspect ratio kept. Run at build time into the program's data folder.
#include <cstdio>

#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_entry.h"
#include "vector/core/vector_lists.h"
#include "vector/core/vector_line.h"
#include "vector/core/vector_needle.h"
#include "vector/core/vector_shapes.h"
#include "vector/core/vector_text.h"
#include "vector/core/vector_tick_marks.h"

namespace {

const RgbaColor kDialFace(24, 24, 28, 255);
const RgbaColor kDialInk(236, 236, 228, 255);
const RgbaColor kNeedleRed(230, 40, 30, 255);

ZandelText* DefaultGaugixText(const char* string, ZandelPoint at, double height) {
    auto* text = new ZandelText;
    text->GetFont().SetFaceName("Default Internal");
    text->GetFont().SetSize(height, height);
    text->SetText(string);
    text->SetTextPosition(at);
    text->GetBrush().SetColor(kDialInk);
    return text;
}

ZandelEllipse* DefaultGaugixDisc(ZandelPoint centre, double radius, RgbaColor color) {
    auto* disc = new ZandelEllipse;
    disc->SetCenter(centre);
    disc->SetHorzRadius(radius);
    disc->SetVertRadius(radius);
    disc->GetBrush().SetColor(color);
    disc->GetPen().SetStyle(kPenTransparent);
    return disc;
}

// The dial's face, scale and caption on the dials' layer, its needle on the needles' layer.
// The scale and the needle both sweep 270 degrees from the lower left.
void AddDefaultGaugixDial(ZandelObject* dials, ZandelObject* needles, ZandelPoint centre,
                          const char* caption, const char* pid, int32_t unitSystem, double top,
                          uint32_t labelCount) {
    dials->AddChild(DefaultGaugixDisc(centre, 46, kDialFace));
    auto* major = new ZandelTickMarks;
    major->SetCircularCenterPoint(centre);
    major->SetCircularHorzRadius(42);
    major->SetCircularVertRadius(42);
    major->SetTickCount(labelCount);
    major->SetCircularLength(12);
    major->SetCircularLabelPosition(26);
    major->SetLabelStartRange(0);
    major->SetLabelEndRange(top);
    auto* tick = new ZandelLine;
    DoubleArray widths;
    widths.Add(1.5);
    tick->SetWidths(widths);
    tick->GetPen().SetColor(kDialInk);
    major->AddChild(tick);
    major->AddChild(DefaultGaugixText("%.0f", {0, 0}, 6));
    dials->AddChild(major);
    auto* minor = new ZandelTickMarks;
    minor->SetCircularCenterPoint(centre);
    minor->SetCircularHorzRadius(42);
    minor->SetCircularVertRadius(42);
    minor->SetTickCount((labelCount - 1) * 5 + 1);
    minor->SetCircularLength(6);
    minor->SetShowTickLabels(false);
    auto* minorTick = new ZandelLine;
    minorTick->GetPen().SetColor(kDialInk);
    minor->AddChild(minorTick);
    dials->AddChild(minor);
    dials->AddChild(DefaultGaugixText(caption, {centre.x, centre.y + 24}, 7));

    auto* needle = new ZandelNeedle;
    needle->SetCircularCenterPoint(centre);
    needle->SetCircularSweep(270);
    needle->SetCircularRangeStart(0);
    needle->SetCircularRangeEnd(top);
    ZandelObdiiValue value;
    value.SetPid(pid);
    value.SetValueType(4);
    value.SetUnitSystem(unitSystem);
    needle->SetValue(value);
    // A blade from the hub to the scale's zero, 135 degrees on screen.
    ZandelPointList points;
    AppendPointToList(points, {centre.x + 1.4, centre.y + 1.4});
    AppendPointToList(points, {centre.x - 27.6, centre.y + 27.6});
    AppendPointToList(points, {centre.x - 1.4, centre.y - 1.4});
    auto* blade = new ZandelPolygon;
    blade->SetPoints(points);
    DestroyPointList(points);
    blade->GetBrush().SetColor(kNeedleRed);
    blade->GetPen().SetStyle(kPenTransparent);
    needle->AddChild(blade);
    needles->AddChild(needle);
    needles->AddChild(DefaultGaugixDisc(centre, 4, RgbaColor(90, 90, 96, 255)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output.gxf>\n", argv[0]);
        return 2;
    }
    ZandelDashboard root;
    root.SetBackgroundColor(RgbaColor(0, 0, 0, 255));
    root.SetMaintainAspectRatio(true);
    ZandelObject* dials = root.GetChild(0);
    ZandelObject* needles = root.GetChild(1);
    AddDefaultGaugixDial(dials, needles, {50, 50}, "RPM", "SAE.RPM", 0, 8000, 9);
    AddDefaultGaugixDial(dials, needles, {150, 50}, "km/h", "SAE.VSS", 1, 240, 13);
    if (!ZandelSaveFile(&root, argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

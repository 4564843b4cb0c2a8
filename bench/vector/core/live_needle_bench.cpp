// A 1280 x 720 dashboard of three layers with 40 shapes and six needles on the top layer, each
// bound to a value of its own: one needle's value change (the value pass, then a render that
// redraws the top layer's cache) against a full render with every layer dirty. Reported: the
// ratio, fastest of five runs each, and both as frames per second. Run on one core
// (taskset -c 0); no display needed.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <wx/string.h>

#include <cstdio>
#include <cstring>

#include "bench/bench_timing.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_entry.h"
#include "vector/core/vector_needle.h"
#include "vector/core/vector_shapes.h"
#include "vector/core/vector_value.h"

namespace {

// Builds an off-screen dashboard for each benchmark run and times two ways of bringing its picture
// up to date. The values travel through globals: a step writes gNeedleValues, the value pass
// fetches them through BenchValue, and Render then draws the result. NeedleBench owns the
// dashboard and the cairo surface, and it renders once while being built, so the timed steps start
// from a finished picture. The two times are left in gChangeSeconds and gFullSeconds, which main
// compares after the benchmarks have run.
constexpr int kBenchNeedles = 6;
double gNeedleValues[kBenchNeedles] = {};
double gChangeSeconds = 0, gFullSeconds = 0;

double BenchValue(const wxString& pid, int32_t /*valueType*/, int32_t /*unitSystem*/) {
    long index = 0;
    // The number after the last dot picks the value: "BENCH.3" reads gNeedleValues[3]. An index
    // outside 0 to 5 gives 0.0 instead of reading past the array.
    pid.AfterLast('.').ToLong(&index);
    return index >= 0 && index < kBenchNeedles ? gNeedleValues[index] : 0.0;
}

ZandelObject* BenchRectangle(double x, double y, double w, double h, RgbaColor color) {
    auto* r = new ZandelRectangle;
    r->SetCenter({x, y});
    r->SetWidth(w);
    r->SetHeight(h);
    r->GetBrush().SetColor(color);
    return r;
}

ZandelObject* BenchEllipse(double x, double y, double radius, RgbaColor color) {
    auto* e = new ZandelEllipse;
    e->SetCenter({x, y});
    e->SetHorzRadius(radius);
    e->SetVertRadius(radius);
    e->GetBrush().SetColor(color);
    return e;
}

ZandelObject* BenchArc(double x, double y, double radius) {
    auto* a = new ZandelArc;
    a->SetCenter({x, y});
    a->SetHorzRadius(radius);
    a->SetVertRadius(radius);
    a->SetAngle(135);
    a->SetSweep(270);
    a->SetWidth(1.0);
    return a;
}

ZandelNeedle* BenchNeedle(int index, double x, double y) {
    auto* needle = new ZandelNeedle;
    needle->SetCircularCenterPoint({x, y});
    needle->SetCircularRangeEnd(8000);
    char pid[16];
    // The number written here must match the needle's place in gNeedleValues, since BenchValue
    // parses it back out of the name.
    std::snprintf(pid, sizeof pid, "BENCH.%d", index);
    needle->GetValue().SetPid(pid);
    auto* pointer = new ZandelPolygon;
    ZandelPointList points;
    // A thin triangle: its base, 1.2 high, stands on the needle's centre and its tip lies 11 to
    // the right, inside the arc of radius 12.
    AppendPointToList(points, {x, y - 0.6});
    AppendPointToList(points, {x + 11, y});
    AppendPointToList(points, {x, y + 0.6});
    pointer->SetPoints(points);
    pointer->GetBrush().SetColor({220, 30, 30, 255});
    needle->AddChild(pointer);
    return needle;
}

class NeedleBench {
public:
    NeedleBench() {
        // The callback has to be set before the value pass at the end of this constructor, which
        // is what asks for the needles' values.
        ZandelSetTypedValueCallback(2, &BenchValue);
        surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1280, 720);
        cr_ = cairo_create(surface_);
        root_.AddChild(new ZandelLayer);
        // Only one layer is added above, yet three are fetched: the dashboard already holds the
        // other two.
        ZandelObject* back = root_.GetChild(0);
        ZandelObject* middle = root_.GetChild(1);
        ZandelObject* top = root_.GetChild(2);
        back->AddChild(BenchRectangle(50, 50, 98, 98, {30, 30, 40, 255}));
        for (int i = 0; i < kBenchNeedles; ++i) {
            // Three columns by two rows: i = 4 gives x = 17 + 33 = 50 and y = 28 + 44 = 72.
            const double x = 17 + (i % 3) * 33, y = 28 + (i / 3) * 44;
            back->AddChild(BenchEllipse(x, y, 15, {60, 60, 70, 255}));
            back->AddChild(BenchEllipse(x, y, 13, {240, 240, 230, 255}));
            middle->AddChild(BenchArc(x, y, 12));
            middle->AddChild(BenchRectangle(x, y + 8, 8, 3, {20, 20, 20, 255}));
            middle->AddChild(BenchRectangle(x - 9, y + 9, 2, 2, {200, 0, 0, 255}));
            middle->AddChild(BenchRectangle(x + 9, y + 9, 2, 2, {0, 160, 0, 255}));
            top->AddChild(BenchEllipse(x, y, 1.5, {10, 10, 10, 255}));
            top->AddChild(BenchNeedle(i, x, y));
        }
        for (int i = 0; i < 3; ++i)
            back->AddChild(BenchRectangle(20 + 30 * i, 95, 25, 6, {90, 90, 90, 255}));
        ZandelUpdateValues(&root_);
        // This first render is kept out of the timing, so that OneNeedleChanges does not also pay
        // for drawing the layers for the first time.
        root_.Render(cr_, 1280, 720);
    }
    ~NeedleBench() {
        // The context goes before the surface it draws on; root_ is a member and outlives both.
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
        ZandelSetValueCallback(2, nullptr);
    }
    int ShapeCount() const {
        int count = 0;
        for (ZandelObject* layer = root_.GetFirstChild(); layer; layer = layer->GetNextSibling())
            count += layer->GetChildCount();
        // Takes the needles off the sum of the layers' children: 16 + 24 + 12 = 52, less 6, gives
        // 46, which includes the six small ellipses under the needles.
        return count - kBenchNeedles;
    }
    void OneNeedleChanges() {
        // The value climbs by 100 a step from 0 to 7900 and then starts over, so it stays below
        // the needle's range end of 8000 and differs from the step before.
        step_ = (step_ + 1) % 80;
        gNeedleValues[0] = step_ * 100.0;
        ZandelUpdateValues(&root_);
        root_.Render(cr_, 1280, 720);
    }
    void FullRender() {
        // No value changes here; marking the layers dirty is what forces Render to draw them all
        // again.
        for (ZandelObject* layer = root_.GetFirstChild(); layer; layer = layer->GetNextSibling())
            layer->SetDirty(true);
        root_.Render(cr_, 1280, 720);
    }

private:
    ZandelDashboard root_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    int step_ = 0;
};

void BM_OneNeedleChanges(benchmark::State& state) {
    NeedleBench bench;
    state.counters["shapes"] = bench.ShapeCount();
    // The dashboard is built before the timing helper is called, so only the step inside the
    // lambda is measured.
    BenchTimeFastest(state, gChangeSeconds, [&bench] { bench.OneNeedleChanges(); });
}

void BM_FullRender(benchmark::State& state) {
    NeedleBench bench;
    BenchTimeFastest(state, gFullSeconds, [&bench] { bench.FullRender(); });
}

BENCHMARK(BM_OneNeedleChanges)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRender)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark left out by a command line filter leaves its time at 0, and the divisions below
    // need both. A time of 0.002 s prints as 2000 us and 500 fps.
    if (gFullSeconds > 0 && gChangeSeconds > 0) {
        std::printf(
            "one needle's change / full render = %.3f (%.0f us, %.0f fps / %.0f us, %.0f fps), "
            "fastest of five runs\n",
            gChangeSeconds / gFullSeconds, gChangeSeconds * 1e6, 1 / gChangeSeconds,
            gFullSeconds * 1e6, 1 / gFullSeconds);
    }
    return 0;
}

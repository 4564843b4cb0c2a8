// One step of a handle drag on a 1280 x 720 canvas showing a dashboard of 40 shapes on two
// layers: the preview with its handles, the paint over the unchanged layer caches, the
// selection display and the cross-hair; against a full render with every layer dirty.
// Reported: the ratio, fastest of five runs each, and both as frames per second. Run on one
// core (taskset -c 0); no display needed. The window adds the copy of its back buffer.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <cstdio>

#include "bench/bench_timing.h"
#include "designer/core/canvas_drag.h"
#include "designer/core/canvas_overlay.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_shapes.h"

namespace {

constexpr int kDragBenchWidth = 1280;
constexpr int kDragBenchHeight = 720;
double gDragStepSeconds = 0, gDragFullSeconds = 0;

// 40 shapes in a grid of 8 x 5, rectangles and ellipses by turns, half on each layer.
ZandelObject* DragBenchScene(ZandelDashboard* root) {
    ZandelObject* picked = nullptr;
    for (int i = 0; i < 40; ++i) {
        const double x = 7 + (i % 8) * 12;
        const double y = 12 + (i / 8) * 19;
        const uint8_t shade = static_cast<uint8_t>(40 + i * 5);
        ZandelObject* shape = nullptr;
        if (i % 2 == 0) {
            auto* r = new ZandelRectangle;
            r->SetCenter({x, y});
            r->SetWidth(9);
            r->SetHeight(12);
            shape = r;
        } else {
            auto* e = new ZandelEllipse;
            e->SetCenter({x, y});
            e->SetHorzRadius(5);
            e->SetVertRadius(7);
            shape = e;
        }
        shape->GetBrush().SetColor({shade, 90, static_cast<uint8_t>(255 - shade), 255});
        root->GetChild(i < 20 ? 0 : 1)->AddChild(shape);
        if (i == 27) picked = shape;
    }
    return picked;
}

class DragBench {
public:
    DragBench()
        : surface_(
              cairo_image_surface_create(CAIRO_FORMAT_RGB24, kDragBenchWidth, kDragBenchHeight)),
          cr_(cairo_create(surface_)),
          scratch_(root_, kDragBenchWidth, kDragBenchHeight) {
        options_.aspectLock = false;
        ZandelObject* picked = DragBenchScene(&root_);
        root_.Render(cr_, kDragBenchWidth, kDragBenchHeight);
        BuildSelection(&selection_, picked, options_, scratch_);
        HandleCentre(selection_, 7, scratch_, &pressX_, &pressY_);
        drag_.Begin(selection_, 7, pressX_, pressY_, scratch_);
    }
    ~DragBench() {
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }
    void DragStep() {
        step_ = (step_ + 1) % 60;
        const int x = pressX_ + step_ * 3;
        const int y = pressY_ + step_ * 2;
        drag_.PreviewDrag(x, y, false, options_, scratch_, &selection_);
        root_.Render(cr_, kDragBenchWidth, kDragBenchHeight);
        DrawSelectionOverlay(cr_, root_, kDragBenchWidth, kDragBenchHeight, selection_,
                             step_ * 100);
        DrawCanvasCrosshair(cr_, x, y, kDragBenchWidth, kDragBenchHeight);
    }
    void FullRender() {
        for (ZandelObject* layer = root_.GetFirstChild(); layer; layer = layer->GetNextSibling())
            layer->SetDirty(true);
        root_.Render(cr_, kDragBenchWidth, kDragBenchHeight);
    }

private:
    ZandelDashboard root_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
    CanvasScratch scratch_;
    CanvasOptions options_;
    CanvasSelection selection_;
    CanvasDrag drag_;
    int pressX_ = 0;
    int pressY_ = 0;
    int step_ = 0;
};

void BM_DragStep(benchmark::State& state) {
    DragBench bench;
    BenchTimeFastest(state, gDragStepSeconds, [&bench] { bench.DragStep(); });
}

void BM_DragFullRender(benchmark::State& state) {
    DragBench bench;
    BenchTimeFastest(state, gDragFullSeconds, [&bench] { bench.FullRender(); });
}

BENCHMARK(BM_DragStep)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DragFullRender)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (gDragFullSeconds > 0 && gDragStepSeconds > 0) {
        std::printf("drag step / full render = %.3f (%.0f us, %.0f fps / %.0f us, %.0f fps), "
                    "fastest of five runs\n",
                    gDragStepSeconds / gDragFullSeconds, gDragStepSeconds * 1e6,
                    1 / gDragStepSeconds, gDragFullSeconds * 1e6, 1 / gDragFullSeconds);
    }
    return 0;
}

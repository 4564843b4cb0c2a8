// The designer canvas in its window, on the display (run under xvfb-run, on one core with
// taskset -c 0):
// - a drag step on a dashboard of 40 figures: the motion event (preview and handles) and the
//   paint it asks for, over unchanged layer caches, to the window; against a full render of
//   the dashboard at the canvas's size with every layer dirty, and against the window's repaint
//   after every layer was marked dirty. Fastest of five runs each, as a ratio and as frames
//   per second.
// - the program's CPU time over 10 s of wall time while the designer waits with the highlight
//   on (a figure selected, then the whole foreground layer), and the repaints it made. The
//   virtual X server's own CPU time is not counted.
#include <benchmark/benchmark.h>

#include <cairo.h>
#include <time.h>

#include <cstdio>

#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/treectrl.h>

#include "bench/bench_timing.h"
#include "bench/bench_toolkit.h"
#include "designer/core/canvas_selection.h"
#include "designer/core/frame_rules.h"
#include "designer/dash_edit_frame.h"
#include "designer/dash_object_view.h"
#include "designer/zandelboard_view.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_shapes.h"

namespace {

double gWindowStepSeconds = 0, gWindowFullSeconds = 0, gRenderFullSeconds = 0;

// Handles what the toolkit has pending, idle work included.
void CwbPump() {
    wxEventLoopBase* active = wxEventLoopBase::GetActive();
    for (int i = 0; i < 1000 && active->Pending(); ++i) active->Dispatch();
    wxTheApp->ProcessIdle();
}

// Runs the toolkit's event loop for that long, as the program's own loop would.
void CwbRunFor(int milliseconds) {
    wxGUIEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(milliseconds);
    loop.Run();
}

// 40 figures in a grid of 8 x 5, four kinds by turns, half on each layer; returns the one the
// drag resizes.
ZandelObject* CwbScene(ZandelDashboard* root) {
    ZandelObject* dragged = nullptr;
    for (int i = 0; i < 40; ++i) {
        const ZandelPoint centre{7.0 + (i % 8) * 12, 12.0 + (i / 8) * 19};
        auto box = [&centre](ZandelRectangle* r, double width, double height) {
            r->SetCenter(centre);
            r->SetWidth(width);
            r->SetHeight(height);
            return r;
        };
        auto round = [&centre](ZandelEllipticFigure* e, double rx, double ry) {
            e->SetCenter(centre);
            e->SetHorzRadius(rx);
            e->SetVertRadius(ry);
            return e;
        };
        ZandelObject* figure = nullptr;
        if (i % 4 == 0) {
            auto* rounded = new ZandelRoundRectangle;
            rounded->SetRadius(2);
            figure = box(rounded, 9, 12);
        } else if (i % 4 == 1) {
            figure = round(new ZandelWedge, 5, 7);
        } else if (i % 4 == 2) {
            figure = round(new ZandelEllipse, 4, 6);
        } else {
            figure = box(new ZandelRectangle, 8, 10);
        }
        const uint8_t shade = static_cast<uint8_t>(60 + i * 4);
        figure->GetBrush().SetColor({shade, 120, static_cast<uint8_t>(255 - shade), 255});
        root->GetChild(i < 20 ? 0 : 1)->AddChild(figure);
        if (i == 27) dragged = figure;
    }
    return dragged;
}

class CanvasWindowBench {
public:
    CanvasWindowBench() {
        frame_ = new DashEditFrame(nullptr, kDashEditFrameId, "Gaugix Editor");
        frame_->SetSize(0, 0, 1280, 800);
        canvas_ = frame_->GetCanvas();
        canvas_->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++paints_;
            event.Skip();
        });
        dragged_ = CwbScene(frame_->GetDashboard());
        frame_->GetObjectView()->BuildTree();
        CwbRunFor(500);
        Select(dragged_);
    }
    ~CanvasWindowBench() {
        frame_->Destroy();
        CwbPump();
    }

    void Select(ZandelObject* object) {
        DashObjectView* view = frame_->GetObjectView();
        view->GetTree()->SelectItem(view->FindItem(object));
        CwbPump();
    }
    ZandelObject* Dragged() const { return dragged_; }
    ZandelObject* Foreground() const { return frame_->GetDashboard()->GetChild(1); }
    wxSize CanvasSize() const { return canvas_->GetClientSize(); }
    long Paints() const { return paints_; }

    void BeginDrag() {
        const wxSize size = CanvasSize();
        const CanvasScratch scratch(*frame_->GetDashboard(), size.x, size.y);
        HandleCentre(canvas_->GetSelectionDisplay(), 7, scratch, &pressX_, &pressY_);
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetPosition(wxPoint(pressX_, pressY_));
        press.SetLeftDown(true);
        press.SetEventObject(canvas_);
        canvas_->ProcessWindowEvent(press);
        step_ = 0;
    }
    void EndDrag() {
        wxMouseEvent release(wxEVT_LEFT_UP);
        release.SetPosition(wxPoint(pressX_, pressY_));
        release.SetEventObject(canvas_);
        canvas_->ProcessWindowEvent(release);
        CwbPump();
    }
    bool Dragging() const { return canvas_->IsDragging(); }
    // One motion of the drag and the paint it asks for, done before it returns.
    void DragStep() {
        step_ = (step_ + 1) % 60;
        wxMouseEvent motion(wxEVT_MOTION);
        motion.SetPosition(wxPoint(pressX_ + step_ * 3, pressY_ + step_ * 2));
        motion.SetLeftDown(true);
        motion.SetEventObject(canvas_);
        canvas_->ProcessWindowEvent(motion);
        canvas_->Update();
    }
    void MarkLayersDirty() {
        for (ZandelObject* layer = frame_->GetDashboard()->GetFirstChild(); layer != nullptr;
             layer = layer->GetNextSibling()) {
            layer->SetDirty(true);
        }
    }
    void WindowFullRepaint() {
        MarkLayersDirty();
        canvas_->Refresh(false);
        canvas_->Update();
    }
    void RenderFull(cairo_t* cr) {
        MarkLayersDirty();
        const wxSize size = CanvasSize();
        frame_->GetDashboard()->Render(cr, size.x, size.y);
    }

private:
    DashEditFrame* frame_ = nullptr;
    ZandelboardView* canvas_ = nullptr;
    ZandelObject* dragged_ = nullptr;
    long paints_ = 0;
    int pressX_ = 0;
    int pressY_ = 0;
    int step_ = 0;
};

CanvasWindowBench* gBench = nullptr;

void BM_WindowDragStep(benchmark::State& state) {
    gBench->BeginDrag();
    if (!gBench->Dragging()) {
        state.SkipWithError("no drag started");
        return;
    }
    const long before = gBench->Paints();
    BenchTimeFastest(state, gWindowStepSeconds, [] { gBench->DragStep(); });
    state.counters["paints_per_step"] =
        static_cast<double>(gBench->Paints() - before) / static_cast<double>(state.iterations());
    gBench->EndDrag();
}

void BM_WindowFullRepaint(benchmark::State& state) {
    BenchTimeFastest(state, gWindowFullSeconds, [] { gBench->WindowFullRepaint(); });
}

void BM_FullRender(benchmark::State& state) {
    const wxSize size = gBench->CanvasSize();
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.x, size.y);
    cairo_t* cr = cairo_create(surface);
    BenchTimeFastest(state, gRenderFullSeconds, [cr] { gBench->RenderFull(cr); });
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

BENCHMARK(BM_WindowDragStep)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WindowFullRepaint)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullRender)->Repetitions(5)->Unit(benchmark::kMicrosecond);

void CwbReportIdle(const char* what, ZandelObject* selected) {
    gBench->Select(selected);
    CwbRunFor(1000);
    const long paints = gBench->Paints();
    const double cpu = BenchClockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double wall = BenchClockSeconds(CLOCK_MONOTONIC);
    CwbRunFor(10000);
    const double cpuSpent = BenchClockSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu;
    const double wallSpent = BenchClockSeconds(CLOCK_MONOTONIC) - wall;
    std::printf("idle, highlight on, %s selected: %.2f %% of a core (%.3f s CPU in %.1f s), "
                "%.1f repaints a second\n",
                what, 100 * cpuSpent / wallSpent, cpuSpent, wallSpent,
                static_cast<double>(gBench->Paints() - paints) / wallSpent);
}

}  // namespace

int main(int argc, char** argv) {
    if (!StartBenchToolkit("canvas_window_bench")) return 1;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        CanvasWindowBench bench;
        gBench = &bench;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        const wxSize size = bench.CanvasSize();
        if (gWindowStepSeconds > 0 && gRenderFullSeconds > 0 && gWindowFullSeconds > 0) {
            std::printf("canvas %d x %d, 40 figures: drag step in the window %.0f us (%.0f fps); "
                        "full render %.0f us (%.0f fps), ratio %.3f; window repaint with every "
                        "layer dirty %.0f us (%.0f fps), ratio %.3f; fastest of five runs\n",
                        size.x, size.y, gWindowStepSeconds * 1e6, 1 / gWindowStepSeconds,
                        gRenderFullSeconds * 1e6, 1 / gRenderFullSeconds,
                        gWindowStepSeconds / gRenderFullSeconds, gWindowFullSeconds * 1e6,
                        1 / gWindowFullSeconds, gWindowStepSeconds / gWindowFullSeconds);
        }
        CwbReportIdle("a figure", bench.Dragged());
        CwbReportIdle("the foreground layer", bench.Foreground());
        gBench = nullptr;
    }
    wxEntryCleanup();
    return 0;
}

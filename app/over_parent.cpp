#include "app/over_parent.h"

#include <cstdlib>
#include <memory>

#include <wx/timer.h>
#include <wx/toplevel.h>

#include "base/clock.h"

namespace {

constexpr int kCheckMs = 20;
constexpr int64_t kWatchMs = 2000;
constexpr int kSlackPx = 4;

// Re-centres its window while the manager may still place it.
class CentreWatch : public wxTimer {
public:
    explicit CentreWatch(wxTopLevelWindow* window) : window_(window) {}
    void Begin() {
        untilMs_ = MonotonicTimeMs() + kWatchMs;
        Start(kCheckMs);
    }
    void Notify() override {
        if (!window_->IsShown() || MonotonicTimeMs() > untilMs_) {
            Stop();
            return;
        }
        if (!IsCentredOnParent(window_)) window_->CentreOnParent();
    }

private:
    wxTopLevelWindow* window_;
    int64_t untilMs_ = 0;
};

}  // namespace

bool IsCentredOnParent(const wxTopLevelWindow* window) {
    const wxWindow* parent = window->GetParent();
    if (parent == nullptr || !parent->IsShown()) return true;
    const wxRect own = window->GetScreenRect();
    const wxRect over = parent->GetScreenRect();
    const wxPoint a(own.x + own.width / 2, own.y + own.height / 2);
    const wxPoint b(over.x + over.width / 2, over.y + over.height / 2);
    return std::abs(a.x - b.x) <= kSlackPx && std::abs(a.y - b.y) <= kSlackPx;
}

void KeepCentredOnParent(wxTopLevelWindow* window) {
    // Held by the two handlers, so freed with the window's event table; stopped when the
    // window goes, so that it never fires on a window that is being destroyed.
    auto watch = std::make_shared<CentreWatch>(window);
    window->Bind(wxEVT_SHOW, [window, watch](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown()) {
            watch->Stop();
            return;
        }
        window->CentreOnParent();
        watch->Begin();
    });
    window->Bind(wxEVT_DESTROY, [window, watch](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == window) watch->Stop();
    });
}

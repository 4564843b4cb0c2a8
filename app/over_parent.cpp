#include "app/over_parent.h"

#include <chrono>
#include <cstdlib>
#include <memory>

#include <wx/timer.h>
#include <wx/toplevel.h>

namespace {

constexpr int kCheckMs = 20;
constexpr auto kWatch = std::chrono::seconds(2);
constexpr int kSlackPx = 4;

// Re-centres its window while the manager may still place it; owned by the window.
class CentreWatch : public wxTimer {
public:
    explicit CentreWatch(wxTopLevelWindow* window) : window_(window) {}
    void Begin() {
        until_ = std::chrono::steady_clock::now() + kWatch;
        Start(kCheckMs);
    }
    void Notify() override {
        if (!window_->IsShown() || std::chrono::steady_clock::now() > until_) {
            Stop();
            return;
        }
        if (!IsCentredOnParent(window_)) window_->CentreOnParent();
    }

private:
    wxTopLevelWindow* window_;
    std::chrono::steady_clock::time_point until_;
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
    auto watch = std::make_shared<std::unique_ptr<CentreWatch>>(new CentreWatch(window));
    window->Bind(wxEVT_SHOW, [window, watch](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown()) {
            (*watch)->Stop();
            return;
        }
        window->CentreOnParent();
        (*watch)->Begin();
    });
    window->Bind(wxEVT_DESTROY, [window, watch](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == window) watch->reset();
    });
}

#include "tests/resources/gui_test_fixture.h"

#include <cairo.h>
#include <dlfcn.h>
#include <errno.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/control.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "tests/base/wait_until.h"

namespace {

bool gHaveDisplay = false;
std::chrono::milliseconds gModalDeadline = guitest::kModalDeadline;

// Watches every modal dialog the toolkit shows: one still open at its deadline fails the
// running test, naming the dialog, and is cancelled so that the test goes on.
class ModalWatchdog : public wxModalDialogHook, public wxEvtHandler {
public:
    ModalWatchdog() {
        Bind(wxEVT_TIMER, &ModalWatchdog::OnTimer, this);
        Register();
    }
    ~ModalWatchdog() override { Unregister(); }

protected:
    int Enter(wxDialog* dialog) override {
        auto timer = std::make_unique<wxTimer>(this);
        timer->StartOnce(static_cast<int>(gModalDeadline.count()));
        open_.push_back({dialog, std::move(timer)});
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        for (auto it = open_.begin(); it != open_.end(); ++it) {
            if (it->dialog == dialog) {
                open_.erase(it);
                return;
            }
        }
    }

private:
    struct Open {
        wxDialog* dialog;
        std::unique_ptr<wxTimer> timer;
    };

    void OnTimer(wxTimerEvent& event) {
        for (const Open& open : open_) {
            if (open.timer.get() == &event.GetTimer()) {
                End(open.dialog);
                return;
            }
        }
    }

    static void End(wxDialog* dialog) {
        auto* message = dynamic_cast<wxMessageDialogBase*>(dialog);
        const wxString title = message != nullptr ? message->GetCaption() : dialog->GetTitle();
        ADD_FAILURE() << "a modal dialog nobody answered: \"" << title.utf8_string() << "\" ("
                      << wxString(dialog->GetClassInfo()->GetClassName()).utf8_string()
                      << "), open " << gModalDeadline.count() << " ms; cancelled";
        if (dialog->IsModal()) {
            dialog->EndModal(wxID_CANCEL);
            return;
        }
        // The message box runs GTK's own dialog loop, which only a response ends. The GTK
        // headers are not installed with the toolkit's, so the call is found in the loaded
        // library.
        using Response = void (*)(void* dialog, int response);
        constexpr int kGtkResponseCancel = -6;
        auto response = reinterpret_cast<Response>(dlsym(RTLD_DEFAULT, "gtk_dialog_response"));
        if (response != nullptr && dialog->GetHandle() != nullptr) {
            response(dialog->GetHandle(), kGtkResponseCancel);
        }
    }

    std::vector<Open> open_;
};

// The full test run gives each window test a virtual X server of its own through ctest's
// resources ("displays", ids "x<display number>"), so that window tests run side by side while
// each has its own keyboard focus. The id "inherit" (the build's one-slot default) keeps the
// display the run was started with.
void TakeAllocatedDisplay() {
    const char* group = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAYS");
    if (group == nullptr) return;
    const std::string text(group);  // "id:x99,slots:1"
    const std::string prefix = "id:x";
    if (text.compare(0, prefix.size(), prefix) != 0) return;
    const std::string number = text.substr(prefix.size(), text.find(',') - prefix.size());
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return;
    setenv("DISPLAY", (":" + number).c_str(), 1);
}

// Starts the toolkit once for the program: with the display when there is one, else only its
// non-window part (images decode without a display). Registers the image handlers the program
// registers at start.
class ToolkitEnvironment : public testing::Environment {
public:
    void SetUp() override {
        wxImage::AddHandler(new wxPNGHandler);
        wxImage::AddHandler(new wxJPEGHandler);
        TakeAllocatedDisplay();
        const char* display = std::getenv("DISPLAY");
        if (display != nullptr && *display != '\0') {
            static char* argv[] = {program_invocation_short_name, nullptr};
            int argc = 1;
            wxApp::SetInstance(new wxApp);
            gHaveDisplay = wxEntryStart(argc, argv);
            if (gHaveDisplay) {
                wxTheApp->CallOnInit();
                watchdog_ = std::make_unique<ModalWatchdog>();
            }
        }
        if (!gHaveDisplay) console_ = wxInitialize();
    }
    void TearDown() override {
        watchdog_.reset();
        if (console_) {
            wxUninitialize();
        } else if (gHaveDisplay) {
            wxEntryCleanup();
        }
    }

private:
    bool console_ = false;
    std::unique_ptr<ModalWatchdog> watchdog_;
};

testing::Environment* const gEnvironment =
    testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// The running event loop (a modal dialog's), or for its lifetime one of its own: a test
// outside any dialog has none.
class ActiveLoop {
public:
    ActiveLoop() {
        if (wxEventLoopBase::GetActive() == nullptr) {
            own_ = std::make_unique<wxGUIEventLoop>();
            activator_ = std::make_unique<wxEventLoopActivator>(own_.get());
        }
    }
    wxEventLoopBase* operator->() const { return wxEventLoopBase::GetActive(); }

private:
    std::unique_ptr<wxGUIEventLoop> own_;
    std::unique_ptr<wxEventLoopActivator> activator_;
};

// Handles what is pending now; true when there was anything. A stream of events that never
// pauses is handled in slices, so that the callers still look at their conditions and deadlines.
bool HandlePending(ActiveLoop& loop, bool idle = true) {
    constexpr std::chrono::milliseconds kSlice{100};
    const auto end = std::chrono::steady_clock::now() + kSlice;
    bool any = false;
    while (loop->Pending() && std::chrono::steady_clock::now() < end) {
        loop->Dispatch();
        any = true;
    }
    if (wxTheApp->HasPendingEvents()) {
        wxTheApp->ProcessPendingEvents();
        any = true;
    }
    // Idle time is where windows given to Destroy are deleted and update events are sent.
    if (idle) wxTheApp->ProcessIdle();
    return any;
}

class PaintSpy : public wxEvtHandler {
public:
    void OnPaint(wxPaintEvent& event) {
        painted = true;
        event.Skip();
    }
    bool painted = false;
};

}  // namespace

bool HaveDisplay() { return gHaveDisplay; }

void NoteDisplayToolkitStarted() { gHaveDisplay = true; }

namespace guitest {

bool DisplayRequired() {
    const char* required = std::getenv("ORV_REQUIRE_DISPLAY");
    return required != nullptr && std::string(required) == "1";
}

std::string NoDisplayMessage() {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string name =
        test != nullptr ? std::string(test->test_suite_name()) + "." + test->name() : "a test";
    return "no display: " + name + " needs one (run it under xvfb-run)";
}

void DrainEvents(bool idle) {
    if (!gHaveDisplay) return;
    // A stream that never pauses (a live session on a busy machine) keeps the queue from ever
    // emptying: the drain follows it only for a moment. Tests that need something from the
    // stream wait for it with WaitFor.
    constexpr std::chrono::milliseconds kFollowStream{250};
    const auto end = std::chrono::steady_clock::now() + kFollowStream;
    ActiveLoop loop;
    while (HandlePending(loop, idle) && std::chrono::steady_clock::now() < end) {
    }
}

bool WaitFor(const std::function<bool()>& done, const std::string& what,
             std::chrono::milliseconds deadline) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    ActiveLoop loop;
    for (;;) {
        const bool handled = HandlePending(loop);
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) {
            ADD_FAILURE() << "waited " << deadline.count() << " ms for " << what;
            return false;
        }
        // Blocks until the next event arrives (a thread's queued event wakes the loop), and
        // asks again at least every few milliseconds for conditions no event announces.
        if (!handled) loop->DispatchTimeout(5);
    }
}

namespace {

// One refresh of the top-level window and the wait for its drawing.
bool PaintOnce(wxWindow* top) {
    // The windows the program draws itself (panels, canvases, the status bar; not controls,
    // which GTK draws without paint events even where they have a drawing area) that are on
    // the screen with pixels to draw and none such inside: what shows on top. A window that
    // such windows cover wholly may get no paint event at all.
    std::vector<wxWindow*> drawn;
    std::function<bool(wxWindow*)> collect = [&](wxWindow* w) {
        if (!w->IsShownOnScreen()) return false;
        bool inner = false;
        for (wxWindow* child : w->GetChildren()) {
            if (!child->IsTopLevel()) inner = collect(child) || inner;
        }
        const wxSize size = w->GetClientSize();
        const bool control =
            dynamic_cast<wxControl*>(w) != nullptr && dynamic_cast<wxStatusBar*>(w) == nullptr;
        const bool draws = w->m_wxwindow != nullptr && !control && size.x > 0 && size.y > 0;
        if (draws && !inner) drawn.push_back(w);
        return draws || inner;
    };
    collect(top);
    if (drawn.empty()) drawn.push_back(top);
    std::vector<std::unique_ptr<PaintSpy>> spies;
    for (wxWindow* w : drawn) {
        spies.push_back(std::make_unique<PaintSpy>());
        w->Bind(wxEVT_PAINT, &PaintSpy::OnPaint, spies.back().get());
        w->Refresh();
    }
    top->Refresh();
    wxWindow* waiting = top;
    const bool painted = WaitFor(
        [&] {
            top->Update();
            for (size_t i = 0; i < drawn.size(); ++i) {
                if (!spies[i]->painted) {
                    waiting = drawn[i];
                    return false;
                }
            }
            return true;
        },
        "window \"" + top->GetLabel().utf8_string() + "\" to be drawn");
    if (!painted) {
        ADD_FAILURE() << "not drawn: " << waiting->GetClassInfo()->GetClassName() << " \""
                      << waiting->GetName().utf8_string() << "\"";
    }
    for (size_t i = 0; i < drawn.size(); ++i) {
        drawn[i]->Unbind(wxEVT_PAINT, &PaintSpy::OnPaint, spies[i].get());
    }
    DrainEvents();
    return painted;
}

}  // namespace

bool WaitUntilPainted(wxWindow* window) {
    wxWindow* top = wxGetTopLevelParent(window);
    if (top == nullptr) top = window;
    // A window given a new size gets it from the window system in later events, and may be
    // drawn at a size on the way: drawn again until its place stays as it was.
    const auto end = std::chrono::steady_clock::now() + testwait::kDeadline;
    for (;;) {
        const wxRect place = top->GetScreenRect();
        if (!PaintOnce(top)) return false;
        if (top->GetScreenRect() == place) return true;
        if (std::chrono::steady_clock::now() >= end) {
            ADD_FAILURE() << "window \"" << top->GetLabel().utf8_string()
                          << "\" kept changing its place";
            return false;
        }
    }
}

bool WaitUntilAreaPainted(const wxRect& area) {
    DrainEvents();
    std::vector<wxWindow*> shown;
    for (wxWindow* window : wxTopLevelWindows) {
        if (window->IsShown() && window->GetScreenRect().Intersects(area)) shown.push_back(window);
    }
    bool painted = true;
    for (wxWindow* window : shown) painted = WaitUntilPainted(window) && painted;
    return painted;
}

wxImage ScreenImageOf(const wxRect& area) {
    wxBitmap shot(area.GetWidth(), area.GetHeight(), 24);
    {
        wxScreenDC screen;
        // The root window's surface is read once and kept as a snapshot until it is marked as
        // changed: without this every shot after the first of a process shows the first.
        if (auto* cairo = static_cast<cairo_t*>(screen.GetHandle())) {
            cairo_surface_mark_dirty(cairo_get_target(cairo));
        }
        wxMemoryDC memory(shot);
        memory.Blit(0, 0, area.GetWidth(), area.GetHeight(), &screen, area.GetX(), area.GetY());
    }
    return shot.ConvertToImage();
}

ScopedModalDeadline::ScopedModalDeadline(std::chrono::milliseconds deadline)
    : previous_(gModalDeadline) {
    gModalDeadline = deadline;
}

ScopedModalDeadline::~ScopedModalDeadline() { gModalDeadline = previous_; }

}  // namespace guitest

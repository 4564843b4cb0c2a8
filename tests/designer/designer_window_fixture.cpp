#include "tests/designer/designer_window_fixture.h"

#include <wx/display.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/treectrl.h>

#include "designer/core/frame_rules.h"
#include "designer/dash_edit_frame.h"
#include "designer/dash_object_properties.h"
#include "designer/dash_object_view.h"
#include "designer/designer_tool_windows.h"
#include "designer/zandelboard_view.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/resources/gui_test_fixture.h"
#include "vector/core/vector_container.h"
#include "vector/core/vector_dashboard.h"

namespace designertest {

void DesignerWindowTest::SetUp() {
    DesignerTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    canvas_ = frame_->GetCanvas();
    ASSERT_NE(canvas_, nullptr);
    // Without a window manager the frame is not maximised: a size of its own for the tests.
    frame_->SetSize(0, 0, 1000, 760);
    ASSERT_TRUE(guitest::WaitFor([&] { return canvas_->GetClientSize().GetWidth() > 900; },
                                 "the canvas to take the frame's client area"));
    // The tool windows float over the canvas: into the screen's bottom right corner, out of
    // the way of the pointer.
    const wxRect screen = wxGetClientDisplayRect();
    int x = screen.GetRight() - 60;
    for (wxFrame* window : {static_cast<wxFrame*>(frame_->GetPropertiesFrame()),
                            static_cast<wxFrame*>(frame_->GetObjectView()),
                            static_cast<wxFrame*>(frame_->GetXYPosFrame()),
                            static_cast<wxFrame*>(frame_->GetNeedleTester())}) {
        x -= window->GetSize().GetWidth() / 3;
        window->Move(x, screen.GetBottom() - window->GetSize().GetHeight() + 40);
    }
    ASSERT_TRUE(guitest::WaitUntilPainted(frame_));
    // Off the canvas, so that the first move of a test reaches it as a motion.
    sim_.MouseMove(0, 0);
    guitest::DrainEvents();
}

void DesignerWindowTest::TearDown() {
    if (HaveDisplay()) {
        // A test that stopped with the button held would leave it held for the next, and a
        // window destroyed while it holds the mouse would break the next test's input.
        if (wxGetMouseState().LeftIsDown()) sim_.MouseUp();
        while (wxWindow::GetCapture() != nullptr) wxWindow::GetCapture()->ReleaseMouse();
    }
    DesignerTest::TearDown();
}

ZandelLayer* DesignerWindowTest::Foreground() {
    return static_cast<ZandelLayer*>(frame_->GetDashboard()->GetChild(1));
}

void DesignerWindowTest::Append(ZandelObject* object, ZandelObject* parent) {
    (parent != nullptr ? parent : static_cast<ZandelObject*>(Foreground()))->AddChild(object);
    View()->BuildTree();
}

void DesignerWindowTest::SetOption(int id, bool on) {
    frame_->GetMenuBar()->Check(id, on);
    FrameCommand(id);
}

CanvasScratch DesignerWindowTest::Scratch() const {
    const wxSize size = canvas_->GetClientSize();
    return CanvasScratch(*frame_->GetDashboard(), size.GetWidth(), size.GetHeight());
}

wxPoint DesignerWindowTest::HandlePoint(int handle) const {
    int x = -1;
    int y = -1;
    const CanvasScratch scratch = Scratch();
    EXPECT_TRUE(HandleCentre(canvas_->GetSelectionDisplay(), handle, scratch, &x, &y))
        << "handle " << handle;
    return wxPoint(x, y);
}

wxPoint DesignerWindowTest::OnScreen(const wxPoint& client) const {
    return canvas_->ClientToScreen(client);
}

wxImage DesignerWindowTest::CaptureCanvas() {
    if (!guitest::WaitUntilPainted(canvas_)) return wxImage();
    return ReadCanvasScreen();
}

wxImage DesignerWindowTest::ReadCanvasScreen() {
    return guitest::ScreenImageOf(wxRect(OnScreen(wxPoint(0, 0)), canvas_->GetClientSize()));
}

bool DesignerWindowTest::SaveShot(wxWindow* window, const std::string& name) {
    return SaveWindowScreenshotAs(window, std::string(ORV_TEST_BINARY_DIR) + "/" + name);
}

bool DesignerWindowTest::MoveTo(const wxPoint& client, const std::string& what) {
    sim_.MouseMove(OnScreen(client));
    return guitest::WaitFor([&] { return canvas_->GetPointerPosition() == client; }, what);
}

bool DesignerWindowTest::PressHandle(int handle) {
    const wxPoint at = HandlePoint(handle);
    if (!MoveTo(at, "the pointer on handle " + std::to_string(handle))) return false;
    sim_.MouseDown();
    return guitest::WaitFor([&] { return canvas_->IsDragging(); },
                            "the drag of handle " + std::to_string(handle));
}

bool DesignerWindowTest::Release(const std::string& what) {
    sim_.MouseUp();
    return guitest::WaitFor([&] { return !canvas_->IsDragging(); }, what);
}

bool DesignerWindowTest::Escape(const std::string& what) {
    sim_.Char(WXK_ESCAPE);
    const bool ended = guitest::WaitFor([&] { return !canvas_->IsDragging(); }, what);
    // The button is let go afterwards; its release belongs to no drag.
    sim_.MouseUp();
    guitest::DrainEvents();
    return ended;
}

}  // namespace designertest

/*
 * Builds three small windows for the dashboard editor: a read-only pair of coordinates, a status
 * window that lets the user pick a point on the canvas, and a slider that moves the needles for a
 * test. Picking is the involved part: PickPoint hides other tool windows, captures the mouse and
 * runs its own event loop until a handler records a point or a cancel in pick_ and asks the loop
 * to end. loop_ is set only around that loop, and the handlers use it to tell a running pick from
 * an idle window. The editor frame is reached through the parent window.
 */
#include "designer/designer_tool_windows.h"

#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "designer/core/tool_window_tester.h"
#include "designer/dash_edit_frame.h"
#include "designer/dash_object_properties.h"
#include "designer/dash_object_view.h"
#include "designer/input_grab.h"
#include "designer/zandelboard_view.h"
#include "settings/control_sizes.h"
#include "vector/core/vector_dashboard.h"

wxIMPLEMENT_CLASS(XYPosFrame, wxFrame);
wxIMPLEMENT_CLASS(FloatingStatusFrame, wxFrame);
wxIMPLEMENT_CLASS(NeedleTesterFrame, wxFrame);

void HideOnClose(wxFrame* window) {
    window->Bind(wxEVT_CLOSE_WINDOW, [window](wxCloseEvent& event) {
        window->Hide();
        // The veto tells the caller of Close that the window stays. A close that cannot be vetoed
        // is skipped on to the default handler, which destroys the window.
        if (event.CanVeto()) {
            event.Veto();
            return;
        }
        event.Skip();
    });
}

namespace {

// Gives the window a vertical sizer to lay its controls in.
wxBoxSizer* DtwColumnSizer(wxWindow* window) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    window->SetSizer(sizer);
    return sizer;
}

// Once its controls are laid out: the size hints and the size of the window become those of
// its sizer's contents, it starts centred and its close box hides it.
void DtwFinishToolWindow(wxFrame* window) {
    window->GetSizer()->Fit(window);
    window->GetSizer()->SetSizeHints(window);
    window->Centre(wxBOTH);
    HideOnClose(window);
}

}  // namespace

XYPosFrame::XYPosFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& position, const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style, "frame") {
    CreateControls();
    DtwFinishToolWindow(this);
}

void XYPosFrame::CreateControls() {
    auto* sizer = DtwColumnSizer(this);
    auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
    sizer->Add(grid, 1, wxEXPAND);
    // The fields are 30 and 50 by 15 pixels, or as large as GTK's entries need to show the
    // longest text they hold.
    auto field = [this, grid](int id, const wxString& text, int width, long align,
                              const wxString& longest) {
        auto* control =
            new wxTextCtrl(this, id, text, wxDefaultPosition, wxSize(width, 15),
                           wxTE_READONLY | wxBORDER_STATIC | align, wxDefaultValidator, "text");
        GrowToText(control, longest);
        grid->Add(control, 0, wxEXPAND);
        return control;
    };
    // The fields start with "0.000" but are sized for a sign, three digits and three decimals, so
    // values up to that length fit without a new layout.
    const wxString longestValue = "-000.000";
    field(kXLabelId, _("X:"), 30, 0, _("X:"));
    x_ = field(kXValueId, _("0.000"), 50, wxTE_RIGHT, longestValue);
    field(kYLabelId, _("Y:"), 30, 0, _("Y:"));
    y_ = field(kYValueId, _("0.000"), 50, wxTE_RIGHT, longestValue);
}

void XYPosFrame::SetValues(const wxString& x, const wxString& y) {
    // Unchanged texts are not written again: the read-out follows every pointer motion.
    if (x_->GetValue() != x) x_->ChangeValue(x);
    // ChangeValue, unlike SetValue, sends no text event.
    if (y_->GetValue() != y) y_->ChangeValue(y);
}

wxString XYPosFrame::GetXText() const { return x_->GetValue(); }

wxString XYPosFrame::GetYText() const { return y_->GetValue(); }

FloatingStatusFrame::FloatingStatusFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& position, const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style, "frame") {
    CreateControls();
    DtwFinishToolWindow(this);
    // While the window holds the mouse capture, these also arrive for a pointer outside it, with
    // positions relative to this window that may be negative.
    Bind(wxEVT_LEFT_DOWN, &FloatingStatusFrame::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &FloatingStatusFrame::OnLeftUp, this);
    Bind(wxEVT_MOTION, &FloatingStatusFrame::OnMotion, this);
    // Keys reach the focused panel; a window manager may also hand them to the frame first.
    Bind(wxEVT_CHAR_HOOK, &FloatingStatusFrame::OnKey, this);
    panel_->Bind(wxEVT_CHAR, &FloatingStatusFrame::OnKey, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &FloatingStatusFrame::OnCaptureLost, this);
}

FloatingStatusFrame::~FloatingStatusFrame() {
    // Destroying a window that still holds the capture is an error in wxWidgets.
    if (HasCapture()) ReleaseMouse();
}

// The texts lie on a panel that fills the window: a panel takes the keyboard focus when it has
// no control that would, so Esc reaches the window.
void FloatingStatusFrame::CreateControls() {
    auto* frameSizer = DtwColumnSizer(this);
    panel_ = new wxPanel(this, wxID_ANY);
    panel_->SetBackgroundColour(wxColour(0, 255, 0));
    frameSizer->Add(panel_, 1, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel_->SetSizer(sizer);
    const long place = wxALIGN_CENTER_HORIZONTAL | wxALL;
    sizer->Add(5, 5, 0, place, 5);
    description_ =
        new wxStaticText(panel_, kTextId, _("Floating Status Frame Description Text"),
                         wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL, "staticText");
    sizer->Add(description_, 0, place, 5);
    sizer->Add(new wxStaticText(panel_, kTextId, _("Hit ESC to cancel..."), wxDefaultPosition,
                                wxDefaultSize, 0, "staticText"),
               0, place, 5);
    sizer->Add(5, 5, 0, place, 5);
}

void FloatingStatusFrame::SetDescription(const wxString& text) {
    description_->SetLabel(text);
    // A new text changes the room the contents need, so they are laid out again and the window is
    // then fitted to them.
    Layout();
    GetSizer()->Fit(this);
}

wxString FloatingStatusFrame::GetDescription() const { return description_->GetLabel(); }

DashEditFrame* FloatingStatusFrame::GetEditFrame() const {
    return dynamic_cast<DashEditFrame*>(GetParent());
}

ZandelboardView* FloatingStatusFrame::GetCanvas() const {
    DashEditFrame* frame = GetEditFrame();
    return frame != nullptr ? frame->GetCanvas() : nullptr;
}

// Returns which of the windows were visible, so that RestoreToolWindows brings back only those and
// a window the user had closed stays hidden. Without an editor frame nothing is hidden.
PickHiddenWindows FloatingStatusFrame::HideToolWindows() {
    PickHiddenWindows shown;
    DashEditFrame* frame = GetEditFrame();
    if (frame == nullptr) return shown;
    auto hide = [](wxFrame* window, bool* wasShown) {
        *wasShown = window != nullptr && window->IsShown();
        if (*wasShown) window->Hide();
    };
    hide(frame->GetObjectView(), &shown.objectView);
    hide(frame->GetPropertiesFrame(), &shown.properties);
    hide(frame->GetNeedleTester(), &shown.needleTester);
    frame->Raise();
    frame->SetFocus();
    panel_->SetFocus();
    return shown;
}

void FloatingStatusFrame::RestoreToolWindows() {
    DashEditFrame* frame = GetEditFrame();
    if (frame == nullptr) return;
    const PickHiddenWindows& shown = pick_.WindowsToShowAgain();
    if (shown.objectView && frame->GetObjectView() != nullptr) frame->GetObjectView()->Show();
    if (shown.properties && frame->GetPropertiesFrame() != nullptr) {
        frame->GetPropertiesFrame()->Show();
    }
    if (shown.needleTester && frame->GetNeedleTester() != nullptr) frame->GetNeedleTester()->Show();
}

bool FloatingStatusFrame::PickPoint(ZandelPoint& point) {
    // A second pick is refused while one is running, and point stays untouched.
    if (loop_ != nullptr) return false;
    pick_.Begin(HideToolWindows());
    SetTitle(_("Select Point"));
    SetDescription(_("Click to select point."));
    CentreOnScreen();
    // A modal dialog that asks for the point has disabled every other window.
    const bool wasEnabled = IsEnabled();
    Enable();
    wxFrame::Show(true);
    Raise();
    panel_->SetFocus();
    {
        // The block bounds the grab: it is destroyed before this window is hidden and the tool
        // windows return.
        ScopedInputGrab grab(this);
        CaptureMouse();
        // A loop of its own lets PickPoint wait for the user and still return like a plain
        // function call. loop_ points at this local object, so it is cleared before the block
        // ends.
        wxGUIEventLoop loop;
        loop_ = &loop;
        // Running the loop for a pick that is already done would wait for an exit that may not be
        // asked for again.
        if (!pick_.IsDone()) loop.Run();
        loop_ = nullptr;
        // The capture may have been lost during the pick, and ReleaseMouse must not be called
        // without it.
        if (HasCapture()) ReleaseMouse();
    }
    wxFrame::Show(false);
    if (!wasEnabled) Disable();
    RestoreToolWindows();
    return pick_.Finish(&point);
}

void FloatingStatusFrame::EndPick() {
    // The loop is set only while it runs; asked to exit, it ends also when the event came to a
    // loop nested in it (a dialog shown meanwhile).
    if (loop_ != nullptr) loop_->ScheduleExit();
}

// Hiding the window ends a running pick as a cancel. The close box comes here too, since Hide
// calls Show(false); without this the loop would run on behind a hidden window.
bool FloatingStatusFrame::Show(bool show) {
    if (!show && loop_ != nullptr) {
        pick_.Cancel();
        EndPick();
    }
    return wxFrame::Show(show);
}

wxPoint FloatingStatusFrame::ToCanvasClient(const wxPoint& own) const {
    const ZandelboardView* canvas = GetCanvas();
    // Goes through screen coordinates, the one system both windows share. With this window's
    // client area at 500, 300 on the screen and the canvas's at 200, 100, the own point 10, 10 is
    // 510, 310 on the screen and 310, 210 in the canvas.
    const wxPoint screen = ClientToScreen(own);
    return canvas != nullptr ? canvas->ScreenToClient(screen) : screen;
}

void FloatingStatusFrame::OnLeftDown(wxMouseEvent& event) {
    // The press belongs to the pick: nothing under the pointer may start a drag with it.
    if (!HasCapture()) event.Skip();
}

// Gives the canvas only while a pick runs and the mouse is captured, else null; the mouse handlers
// pass the event on when they get null.
ZandelboardView* FloatingStatusFrame::PickingCanvas() const {
    return HasCapture() && loop_ != nullptr ? GetCanvas() : nullptr;
}

// The point is taken on release, so the user may press, move to the place and let go there.
void FloatingStatusFrame::OnLeftUp(wxMouseEvent& event) {
    ZandelboardView* canvas = PickingCanvas();
    if (canvas == nullptr) {
        event.Skip();
        return;
    }
    const wxPoint client = ToCanvasClient(event.GetPosition());
    const wxSize size = canvas->GetClientSize();
    const ZandelPoint picked = canvas->GetDashboard()->WindowToLogical(
        client.x, client.y, 0, 0, size.GetWidth(), size.GetHeight());
    pick_.Pick(picked, client.x, client.y);
    EndPick();
}

void FloatingStatusFrame::OnMotion(wxMouseEvent& event) {
    ZandelboardView* canvas = PickingCanvas();
    if (canvas == nullptr) {
        event.Skip();
        return;
    }
    lastCrosshair_ = ToCanvasClient(event.GetPosition());
    canvas->MoveCrosshair(lastCrosshair_);

    // Out of the pointer's way: to the other half of the screen.
    int display = wxDisplay::GetFromWindow(this);
    if (display == wxNOT_FOUND) display = 0;
    const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetGeometry();
    // Taken before the move below, since the event's position is relative to the window's present
    // place.
    const wxPoint screen = ClientToScreen(event.GetPosition());
    const wxSize own = GetSize();
    // The position is worked out in the display's own coordinates, so the display's origin is
    // subtracted from the pointer and added to the result. On a display that starts at x 1920, a
    // pointer at 2000 goes in as 80, and a place of 500 becomes 2420.
    const DesignerPlace place = FloatingStatusPosition(area.width, area.height, own.x, own.y,
                                                       screen.x - area.x, screen.y - area.y);
    const wxPoint target(area.x + place.x, area.y + place.y);
    if (GetPosition() != target) Move(target);
}

void FloatingStatusFrame::OnKey(wxKeyEvent& event) {
    // Esc during a pick is not skipped, so a key taken by the frame's hook does not reach the
    // panel as well. Other keys, and Esc outside a pick, are passed on.
    if (loop_ == nullptr || event.GetKeyCode() != WXK_ESCAPE) {
        event.Skip();
        return;
    }
    pick_.Cancel();
    EndPick();
}

// Another program took the mouse: the release would never come, so the pick ends as Esc.
void FloatingStatusFrame::OnCaptureLost(wxMouseCaptureLostEvent&) {
    if (loop_ == nullptr) return;
    pick_.Cancel();
    EndPick();
}

NeedleTesterFrame::NeedleTesterFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& position, const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style, "frame") {
    CreateControls();
    DtwFinishToolWindow(this);
}

void NeedleTesterFrame::CreateControls() {
    auto* sizer = DtwColumnSizer(this);
    auto* panel = new wxPanel(this, kPanelId, wxDefaultPosition, wxDefaultSize,
                              wxSUNKEN_BORDER | wxTAB_TRAVERSAL, "panel");
    sizer->Add(panel, 1, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    panel->SetSizer(row);
    check_ = new wxCheckBox(panel, kCheckId, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                            wxDefaultValidator, "check");
    check_->SetValue(false);
    row->Add(check_, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    slider_ = new wxSlider(panel, kSliderId, 0, 0, 100, wxDefaultPosition, wxSize(200, -1),
                           wxSL_HORIZONTAL, wxDefaultValidator, "slider");
    row->Add(slider_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Both controls share a handler, which reads the two of them afresh, so it need not know which
    // one changed.
    Bind(wxEVT_CHECKBOX, &NeedleTesterFrame::OnTestValueChanged, this, kCheckId);
    Bind(wxEVT_SLIDER, &NeedleTesterFrame::OnTestValueChanged, this, kSliderId);
}

void NeedleTesterFrame::OnTestValueChanged(wxCommandEvent&) {
    auto* frame = dynamic_cast<DashEditFrame*>(GetParent());
    if (frame == nullptr || frame->GetDashboard() == nullptr) return;
    SetTestPositionRecursive(frame->GetDashboard(),
                             NeedleTestPosition(check_->IsChecked(), slider_->GetValue()));
    // Moved needles change the outline.
    frame->RefreshCanvas();
    if (frame->GetCanvas() != nullptr) frame->GetCanvas()->UpdateSelection();
}

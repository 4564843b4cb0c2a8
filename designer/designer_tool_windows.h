// The designer's three small tool windows: the XY position read-out, the point-picking status
// window and the needle tester. Each fits itself to its controls and starts centred on the
// screen; the frame then places it. Closing any designer tool window only hides it.
#ifndef ORV_DESIGNER_DESIGNER_TOOL_WINDOWS_H
#define ORV_DESIGNER_DESIGNER_TOOL_WINDOWS_H

#include <wx/frame.h>

#include "designer/core/tool_window_pick.h"
#include "vector/core/vector_lists.h"

class DashEditFrame;
class wxCheckBox;
class wxCommandEvent;
class wxGUIEventLoop;
class wxPanel;
class wxSlider;
class wxStaticText;
class wxTextCtrl;
class ZandelboardView;

// The style every designer tool window shares: caption, system menu and close box, a tool
// window floating on its parent.
constexpr long kDesignerToolWindowStyle =
    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT;

// Makes the window's close box hide it; a close that cannot be refused still destroys it.
void HideOnClose(wxFrame* window);

// "XY Pos": the pointer's position over the canvas in canvas units.
class XYPosFrame : public wxFrame {
public:
    enum : int { kXLabelId = 10008, kXValueId = 10009, kYLabelId = 10010, kYValueId = 10011 };

    XYPosFrame(wxWindow* parent, wxWindowID id, const wxString& title,
               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = kDesignerToolWindowStyle);

    // Shows the two texts; "0.000" each until the first call.
    void SetValues(const wxString& x, const wxString& y);
    wxString GetXText() const;
    wxString GetYText() const;

private:
    void CreateControls();

    wxTextCtrl* x_ = nullptr;
    wxTextCtrl* y_ = nullptr;

    wxDECLARE_CLASS(XYPosFrame);
};

// The window of point picking: a property editor asks for a point, and the next button
// release anywhere picks it on the canvas, or Esc cancels.
class FloatingStatusFrame : public wxFrame {
public:
    enum : int { kTextId = 5105 };

    FloatingStatusFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                        const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize,
                        long style = kDesignerToolWindowStyle | wxFRAME_NO_TASKBAR);
    ~FloatingStatusFrame() override;

    // Hides the object tree, the properties window and the needle tester, shows this window
    // and holds the mouse until a button release (true, the point in canvas units truncated to
    // three decimals) or Esc (false, the point untouched). It runs a nested event loop that
    // sleeps while nothing happens; every window's events go on being handled meanwhile.
    // False at once while a pick runs already.
    bool PickPoint(ZandelPoint& point);
    // Sets the upper text and fits the window to it.
    void SetDescription(const wxString& text);
    wxString GetDescription() const;
    bool IsPicking() const { return loop_ != nullptr; }

    // Hiding the window, as the frame does while it closes, ends a pick as Esc does.
    bool Show(bool show = true) override;

private:
    void CreateControls();
    DashEditFrame* GetEditFrame() const;
    ZandelboardView* GetCanvas() const;
    // The canvas while a pick holds the mouse, else null.
    ZandelboardView* PickingCanvas() const;
    PickHiddenWindows HideToolWindows();
    void RestoreToolWindows();
    // The event's point, given in this window's client pixels, in the canvas's.
    wxPoint ToCanvasClient(const wxPoint& own) const;
    void EndPick();

    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnKey(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    wxPanel* panel_ = nullptr;
    wxStaticText* description_ = nullptr;
    PointPick pick_;
    wxPoint lastCrosshair_{-1, -1};
    wxGUIEventLoop* loop_ = nullptr;

    wxDECLARE_CLASS(FloatingStatusFrame);
};

// "Needle Tester": a check box and a slider whose position, while the box is checked, every
// object of the document receives as its test value (0 while it is clear).
class NeedleTesterFrame : public wxFrame {
public:
    enum : int { kPanelId = 11001, kSliderId = 11002, kCheckId = 11003 };

    NeedleTesterFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                      const wxPoint& position = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize,
                      long style = kDesignerToolWindowStyle | wxRESIZE_BORDER | wxFRAME_NO_TASKBAR);

    wxCheckBox* GetCheckBox() const { return check_; }
    wxSlider* GetSlider() const { return slider_; }

private:
    void CreateControls();
    void OnTestValueChanged(wxCommandEvent& event);

    wxCheckBox* check_ = nullptr;
    wxSlider* slider_ = nullptr;

    wxDECLARE_CLASS(NeedleTesterFrame);
};

#endif

// The designer's three small tool windows, made as the frame builds them: the XY position
// read-out, the point-picking status window and the needle tester. Their controls come with
// the full tool windows; for now they are empty frames, and a pick is always cancelled.
// Closing any designer tool window only hides it.
#ifndef ORV_DESIGNER_DESIGNER_TOOL_WINDOWS_H
#define ORV_DESIGNER_DESIGNER_TOOL_WINDOWS_H

#include <wx/frame.h>

#include "vector/core/vector_lists.h"

// The style every designer tool window shares: caption, system menu and close box, a tool
// window floating on its parent.
constexpr long kDesignerToolWindowStyle =
    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxFRAME_TOOL_WINDOW | wxFRAME_FLOAT_ON_PARENT;

// Makes the window's close box hide it; a close that cannot be refused still destroys it.
void HideOnClose(wxFrame* window);

class XYPosFrame : public wxFrame {
public:
    XYPosFrame(wxWindow* parent, wxWindowID id, const wxString& title,
               const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
               long style = kDesignerToolWindowStyle);

private:
    wxDECLARE_CLASS(XYPosFrame);
};

class FloatingStatusFrame : public wxFrame {
public:
    FloatingStatusFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                        const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize,
                        long style = kDesignerToolWindowStyle | wxFRAME_NO_TASKBAR);

    // Lets the user click a point on the canvas; false when the pick was cancelled, leaving the
    // point as it was. Not built yet: always cancelled.
    bool PickPoint(ZandelPoint& point);

private:
    wxDECLARE_CLASS(FloatingStatusFrame);
};

class NeedleTesterFrame : public wxFrame {
public:
    NeedleTesterFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                      const wxPoint& position = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize,
                      long style = kDesignerToolWindowStyle | wxRESIZE_BORDER | wxFRAME_NO_TASKBAR);

private:
    wxDECLARE_CLASS(NeedleTesterFrame);
};

#endif

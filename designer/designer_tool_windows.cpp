#include "designer/designer_tool_windows.h"

wxIMPLEMENT_CLASS(XYPosFrame, wxFrame);
wxIMPLEMENT_CLASS(FloatingStatusFrame, wxFrame);
wxIMPLEMENT_CLASS(NeedleTesterFrame, wxFrame);

void HideOnClose(wxFrame* window) {
    window->Bind(wxEVT_CLOSE_WINDOW, [window](wxCloseEvent& event) {
        window->Hide();
        if (event.CanVeto()) {
            event.Veto();
            return;
        }
        event.Skip();
    });
}

XYPosFrame::XYPosFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                       const wxPoint& position, const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style, "frame") {
    HideOnClose(this);
}

FloatingStatusFrame::FloatingStatusFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& position, const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style, "frame") {
    HideOnClose(this);
}

bool FloatingStatusFrame::PickPoint(ZandelPoint&) { return false; }

NeedleTesterFrame::NeedleTesterFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                                     const wxPoint& position, const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style, "frame") {
    HideOnClose(this);
}

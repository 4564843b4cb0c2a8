// The designer's "Dashboard Object Properties" window: one property grid holding the page of
// the object selected in the object tree. An edit is read back into that object, and only into
// it: the window remembers whose page it shows.
#ifndef ORV_DESIGNER_DASH_OBJECT_PROPERTIES_H
#define ORV_DESIGNER_DASH_OBJECT_PROPERTIES_H

#include <wx/frame.h>

#include "designer/designer_tool_windows.h"

class wxPropertyGrid;
class wxPropertyGridEvent;
class ZandelObject;

class DashObjectProperties : public wxFrame {
public:
    enum : int { kGridId = 10012 };

    DashObjectProperties(wxWindow* parent, wxWindowID id, const wxString& title,
                         const wxPoint& position = wxDefaultPosition,
                         const wxSize& size = wxSize(300, 350),
                         long style = kDesignerToolWindowStyle | wxRESIZE_BORDER);
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                const wxSize& size, long style);

    wxPropertyGrid* GetGrid() const { return grid_; }
    // Clears the grid and, for an object, lays out its page with its current values (booleans
    // as check boxes); the page then belongs to that object. Null leaves the grid empty.
    void FillPage(ZandelObject* object);
    // The object whose page the grid holds, or null.
    ZandelObject* GetPageObject() const { return pageObject_; }

private:
    void CreateControls();
    void OnPropertyChanged(wxPropertyGridEvent& event);

    wxPropertyGrid* grid_ = nullptr;
    ZandelObject* pageObject_ = nullptr;  // compared, never followed while another is selected

    wxDECLARE_CLASS(DashObjectProperties);
};

#endif

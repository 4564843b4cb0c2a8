// What a dashboard box needs of the view it lives on: whether the view is a settings dialog's
// preview, the marking of the configuration as modified, and the questions it puts to the
// user, which tests answer. The dashboard view implements it beside BoxLayoutView; a box on
// any other view behaves as on a non-preview view with nothing to mark and asks through the
// toolkit's message boxes. GUI thread only.
#ifndef ORV_DASHBOARDS_DASHBOARD_BOX_HOST_H
#define ORV_DASHBOARDS_DASHBOARD_BOX_HOST_H

#include <wx/string.h>

class wxWindow;

class DashboardBoxPrompts {
public:
    virtual ~DashboardBoxPrompts() = default;
    // A message box over parent with the wxMessageBox style bits; the answer as wxMessageBox
    // gives it (wxYES, wxNO, wxOK, wxCANCEL).
    virtual int ShowMessage(const wxString& text, const wxString& caption, long style,
                            wxWindow* parent) = 0;
};

// The toolkit's message boxes.
DashboardBoxPrompts& WindowDashboardBoxPrompts();

class DashboardBoxHost {
public:
    virtual ~DashboardBoxHost() = default;
    virtual bool IsPreview() const = 0;
    // The layout changed; a preview marks nothing.
    virtual void MarkModified() = 0;
    virtual DashboardBoxPrompts& GetBoxPrompts() = 0;
};

#endif

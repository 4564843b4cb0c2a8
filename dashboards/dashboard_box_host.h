// What a dashboard box needs of the view it lives on: whether the view is a settings dialog's
// preview, the marking of the configuration as modified, and the questions and file dialogs
// it and its view put to the user, which tests answer. The dashboard view implements it
// beside BoxLayoutView; a box on any other view behaves as on a non-preview view with nothing
// to mark and asks through the toolkit's message boxes. GUI thread only.
#ifndef ORV_DASHBOARDS_DASHBOARD_BOX_HOST_H
#define ORV_DASHBOARDS_DASHBOARD_BOX_HOST_H

#include <wx/string.h>

class wxWindow;
struct FrameFileDialogDef;

class DashboardBoxPrompts {
public:
    virtual ~DashboardBoxPrompts() = default;
    // A message box over parent with the wxMessageBox style bits; the answer as wxMessageBox
    // gives it (wxYES, wxNO, wxOK, wxCANCEL).
    virtual int ShowMessage(const wxString& text, const wxString& caption, long style,
                            wxWindow* parent) = 0;
    // A file dialog over parent with the definition's translated title and filter, in its
    // mode, with no overwrite question of its own (ChooseSavePath asks about the completed
    // name); true with the path as typed on OK.
    virtual bool ChooseFile(const FrameFileDialogDef& def, wxWindow* parent, wxString& path) = 0;
};

// The toolkit's message boxes and file dialogs.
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

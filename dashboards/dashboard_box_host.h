// What a dashboard box needs of the view it lives on: whether the view is a settings dialog's
// preview, the marking of the configuration as modified, and the questions and file dialogs
// it and its view put to the user, which tests answer. The dashboard view implements it
// beside BoxLayoutView; a box on any other view behaves as on a non-preview view with nothing
// to mark and asks through the toolkit's message boxes. GUI thread only.
#ifndef ORV_DASHBOARDS_DASHBOARD_BOX_HOST_H
#define ORV_DASHBOARDS_DASHBOARD_BOX_HOST_H

#include <wx/string.h>

class wxColour;
class wxFont;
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

    // The pickers of the items' settings dialogs. Each body shows the toolkit's dialog, so a
    // host that answers only the questions above keeps working.
    // The colour dialog over parent, its custom-colour panel open, preset with colour; true
    // with the chosen colour in colour on OK.
    virtual bool ChooseColour(wxWindow* parent, wxColour& colour);
    // The font dialog over parent, preset with font and colour; true with the chosen font and
    // colour on OK (the caller decides whether it takes the colour).
    virtual bool ChooseFont(wxWindow* parent, wxFont& font, wxColour& colour);
    // The parameter picker of the open configuration's parameters over parent, with the
    // translated title; true with the chosen unique id on OK. The caller shows the busy
    // cursor while the picker is built; the picker itself shows the normal one.
    virtual bool ChooseParameter(wxWindow* parent, const wxString& title, wxString& uniqueId);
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

// The prompts of the nearest window from window up its parents (through dialogs to the windows
// they were opened over) that hosts dashboard boxes, so that a settings dialog over a box asks
// through the box's view; the toolkit's when none does.
DashboardBoxPrompts& FindDashboardBoxPrompts(wxWindow* window);
// The path a save dialog of the prompts writes to (ChooseSavePath): the file dialog of def,
// the extension added to a name typed without one, then the question before a file of the
// completed name is replaced. True with the path.
bool ChooseDashboardSavePath(DashboardBoxPrompts& prompts, const FrameFileDialogDef& def,
                             wxWindow* parent, wxString& path);

#endif

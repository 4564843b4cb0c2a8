// Test support for the dashboard boxes and the windows above them: scripted box prompts and
// file dialogs, a host view (a box layout view that is the boxes' host, with a preview flag and
// a count of the modifications it marked), a frame that shows it, a kind registered for a
// scope, an item that counts its drawing, and a kind whose items show one parameter's current
// value while the real item kinds are not there.
#ifndef ORV_TESTS_DASHBOARDS_DASHBOARD_BOX_FIXTURE_H
#define ORV_TESTS_DASHBOARDS_DASHBOARD_BOX_FIXTURE_H

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/frame.h>
#include <wx/modalhook.h>

#include "app/core/frame_file_dialogs.h"
#include "dashboards/box_layout_view.h"
#include "dashboards/dashboard_box_host.h"
#include "dashboards/dashboard_item_info.h"
#include "dashboards/dashboard_item_kinds.h"

class DashboardBox;

// Answers the box's message boxes, file dialogs and pickers from queues; a question with no
// answer queued fails the test and is answered wxNO, a file dialog or picker with none is
// cancelled.
class ScriptedBoxPrompts : public DashboardBoxPrompts {
public:
    struct Asked {
        wxString text, caption;
        long style = 0;
        wxWindow* parent = nullptr;
    };
    struct FileDialog {
        FrameFileDialogDef def{};
        wxWindow* parent = nullptr;
    };
    std::vector<int> answers;
    std::vector<Asked> asked;
    // The paths the file dialogs answer in turn; an empty one is Cancel.
    std::vector<wxString> files;
    std::vector<FileDialog> fileDialogs;

    // The pickers: what each was preset with, and their answers in turn; an empty answer is
    // Cancel.
    struct ColourDialog {
        wxColour preset;
        wxWindow* parent = nullptr;
    };
    std::vector<std::optional<wxColour>> colours;
    std::vector<ColourDialog> colourDialogs;
    struct FontChoice {
        wxFont font;
        wxColour colour;
    };
    struct FontDialog {
        wxFont preset;
        wxColour colour;
        wxWindow* parent = nullptr;
    };
    std::vector<std::optional<FontChoice>> fonts;
    std::vector<FontDialog> fontDialogs;
    struct ParameterDialog {
        wxString title;
        wxWindow* parent = nullptr;
        bool busy = false;  // the busy cursor was on
    };
    std::vector<wxString> parameters;  // unique ids; an empty one is Cancel
    std::vector<ParameterDialog> parameterDialogs;

    int ShowMessage(const wxString& text, const wxString& caption, long style,
                    wxWindow* parent) override;
    bool ChooseFile(const FrameFileDialogDef& def, wxWindow* parent, wxString& path) override;
    bool ChooseColour(wxWindow* parent, wxColour& colour) override;
    bool ChooseFont(wxWindow* parent, wxFont& font, wxColour& colour) override;
    bool ChooseParameter(wxWindow* parent, const wxString& title, wxString& uniqueId) override;
};

// Stands in for the user of the modal dialogs shown during its lifetime: once a dialog's modal
// loop runs, hands the dialog to act, which ends it; keeps each dialog's title and parent.
class ModalDialogUser : public wxModalDialogHook {
public:
    explicit ModalDialogUser(std::function<void(wxDialog*)> act);
    ~ModalDialogUser() override;
    std::vector<wxString> titles;
    std::vector<wxWindow*> parents;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    std::function<void(wxDialog*)> act_;
};

// A view that hosts dashboard boxes as the dashboard view does: a preview marks nothing.
class DashboardHostView : public BoxLayoutView, public DashboardBoxHost {
public:
    bool preview = false;
    int modified = 0;
    ScriptedBoxPrompts prompts;

    bool IsPreview() const override { return preview; }
    void MarkModified() override {
        if (!preview) ++modified;
    }
    DashboardBoxPrompts& GetBoxPrompts() override { return prompts; }
};

// A top-level frame whose client area is a host view.
class DashboardHostFrame : public wxFrame {
public:
    explicit DashboardHostFrame(const wxSize& clientSize = wxSize(600, 400));
    DashboardHostView* GetView() const { return view_; }
    // Shows the frame; true once the view has the client size and the frame has been drawn.
    bool ShowAndWait();
    // A box of the kind on the view at the pixel rectangle.
    DashboardBox* AddBox(int32_t kind, const BoxRect& rect);

private:
    wxSize clientSize_;
    DashboardHostView* view_ = nullptr;
};

// Registers a kind for its lifetime and puts back what was registered before (or nothing).
class ScopedDashboardItemKind {
public:
    explicit ScopedDashboardItemKind(const DashboardItemKind& kind);
    ~ScopedDashboardItemKind();
    ScopedDashboardItemKind(const ScopedDashboardItemKind&) = delete;
    ScopedDashboardItemKind& operator=(const ScopedDashboardItemKind&) = delete;

private:
    int32_t kind_;
    std::optional<DashboardItemKind> previous_;
};

// An item that fills its rectangle in one colour as its static layer, draws its text areas as
// its dynamic layer and counts both. Its SetDirty only stores the flag, so the text-area caches
// stay valid across static renderings unless a test clears them.
class CountingDashboardItem : public DashboardItemInfo {
public:
    struct Area {
        DashboardTextArea area;
        wxString text;
        bool border = false;
    };
    explicit CountingDashboardItem(int32_t kind);

    int staticRenders = 0, dynamicDraws = 0;
    // The dynamic layer asks this many times for a new static layer within a draw.
    int staticRequests = 0;
    wxColour fill = wxColour(40, 40, 40);
    std::vector<Area> areas;
    wxString description = "Counting item";
    int setting = 0;  // the record a settings dialog edits
    int zoomIns = 0, zoomOuts = 0;
    XmlElementHandle readFrom = nullptr;
    wxSize bestSize = wxSize(-1, -1);

    wxString GetDescription() const override { return description; }
    std::vector<wxString> GetParameterList() const override { return {}; }
    wxSize GetBestSize() const override { return bestSize; }
    void DrawStaticLayer(wxDC& dc) override;
    void DrawDynamicLayer(wxDC& dc) override;
    void ReadXml(XmlElementHandle element) override { readFrom = element; }
};

// A kind whose items are CountingDashboardItems, copied by assignment; no dialog, no zoom.
DashboardItemKind CountingDashboardItemKind(int32_t kind);

// An item that shows the current frame's value text of one parameter, black on white, in a
// text area over the middle of its rectangle, and counts the data calls of the dashboard.
// Its record, value_text_info, holds a caption and the parameter.
class ValueTextDashboardItem : public DashboardItemInfo {
public:
    explicit ValueTextDashboardItem(int32_t kind);

    DashboardParameter parameter;
    wxString caption;  // the description; the parameter's unique id when empty
    int updates = 0, resets = 0;
    wxString lastDrawnText;  // what the last dynamic layer showed

    wxString GetDescription() const override;
    std::vector<wxString> GetParameterList() const override { return {parameter.unique_id}; }
    void ResetData() override { ++resets; }
    void UpdateData() override { ++updates; }
    void DrawStaticLayer(wxDC& dc) override;
    void DrawDynamicLayer(wxDC& dc) override;
    void ReadXml(XmlElementHandle element) override;
    void WriteXml(XmlElementHandle element) const override;

private:
    DashboardTextArea area_;
};

// A kind (1 to 4) whose items are ValueTextDashboardItems, copied by assignment; no dialog, no
// zoom. Register it for a scope with ScopedDashboardItemKind, or for the program's life with
// RegisterValueTextDashboardKind.
DashboardItemKind ValueTextDashboardKind(int32_t kind);
void RegisterValueTextDashboardKind(int32_t kind);

#endif

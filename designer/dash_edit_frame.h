// The vector dashboard designer's frame: the menu bar, the canvas that owns the edited document,
// and five floating tool windows (object tree, properties, XY position, point-picking status,
// needle tester). It holds the file name and the modified flag and carries out New, Open, Save
// and Save As. At most one exists: the vector library's open-editor entry makes it through the
// factory installed here, and its close clears both its own and the library's reference.
#ifndef ORV_DESIGNER_DASH_EDIT_FRAME_H
#define ORV_DESIGNER_DASH_EDIT_FRAME_H

#include <wx/frame.h>

#include "vector/core/vector_entry.h"

class DashObjectProperties;
class DashObjectView;
class FloatingStatusFrame;
class NeedleTesterFrame;
class XYPosFrame;
class ZandelboardView;
class ZandelDashboard;

// The designer frame's style: the standard frame's without child clipping.
constexpr long kDashEditFrameStyle =
    wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER;

class DashEditFrame : public wxFrame {
public:
    DashEditFrame();
    DashEditFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                  long style = kDashEditFrameStyle);
    ~DashEditFrame() override;
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = kDashEditFrameStyle);

    ZandelboardView* GetCanvas() const { return canvas_; }
    // The edited document, owned by the canvas.
    ZandelDashboard* GetDashboard() const;
    // Repaints the canvas without erasing it.
    void RefreshCanvas();
    DashObjectView* GetObjectView() const { return objectView_; }
    XYPosFrame* GetXYPosFrame() const { return xyPos_; }
    DashObjectProperties* GetPropertiesFrame() const { return properties_; }
    FloatingStatusFrame* GetFloatingStatusFrame() const { return floatingStatus_; }
    NeedleTesterFrame* GetNeedleTester() const { return needleTester_; }

    // Sets the modified flag and the title.
    void SetModified(bool modified);
    bool IsModified() const { return modified_; }
    const wxString& GetFileName() const { return fileName_; }
    void UpdateTitle();
    // The save question; false when the command that asks must not go on: the user cancelled,
    // or chose to save and the save failed or Save As was cancelled.
    bool QuerySave();
    // Moves the tool windows to their places for the frame's present position and size.
    void PlaceToolWindows();

    // How the vector library sees this frame.
    ZandelEditor* GetEditorHandle() { return &handle_; }

private:
    class EditorHandle : public ZandelEditor {
    public:
        explicit EditorHandle(DashEditFrame* frame) : frame_(frame) {}
        void Raise() override;
        void ForceClose() override;

    private:
        DashEditFrame* frame_;
    };

    void Init();
    void CreateControls();
    void CreateToolWindows();
    // Rebuilds the object tree from the document and repaints.
    void ShowNewDocument();
    // False after an error box when the file could not be written; the name and the modified
    // flag then stay as they were.
    bool SaveTo(const wxString& path);
    bool SaveDocument();
    bool SaveDocumentAs();
    wxFrame* ViewWindow(int id) const;

    void OnNew(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnSaveAs(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnToggleView(wxCommandEvent& event);
    void OnUpdateView(wxUpdateUIEvent& event);
    void OnOption(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    ZandelboardView* canvas_ = nullptr;
    DashObjectView* objectView_ = nullptr;
    XYPosFrame* xyPos_ = nullptr;
    DashObjectProperties* properties_ = nullptr;
    FloatingStatusFrame* floatingStatus_ = nullptr;
    NeedleTesterFrame* needleTester_ = nullptr;
    wxString fileName_;
    bool modified_ = false;
    EditorHandle handle_{this};

    wxDECLARE_DYNAMIC_CLASS(DashEditFrame);
};

// The open designer frame, or null.
DashEditFrame* GetDashEditFrame();

// The factory that makes the designer frame for the vector library's open-editor entry;
// installed by the program at start-up, removed at its end.
void InstallDashEditorFactory();
void RemoveDashEditorFactory();

#endif

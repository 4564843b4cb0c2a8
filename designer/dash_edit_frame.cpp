/*
 * Builds the designer frame around a canvas and five tool windows and carries menu commands to the
 * document the canvas holds. The library's factory makes the frame, and a file-scope pointer lets
 * other code find it until it closes. New and Open pass through QuerySave before they replace the
 * document, then set name and flag and rebuild the tree; both kinds of save end in SaveTo. The
 * menus and the canvas are made first, the tool windows after the frame is shown, because they are
 * placed from its rectangle. An accepted close drops the outside references before the frame is
 * destroyed.
 */
#include "designer/dash_edit_frame.h"

#include <wx/iconbndl.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "designer/core/frame_rules.h"
#include "designer/dash_object_properties.h"
#include "designer/dash_object_view.h"
#include "designer/designer_images.h"
#include "designer/designer_prompts.h"
#include "designer/designer_tool_windows.h"
#include "designer/editors/designer_list_editors.h"
#include "designer/zandelboard_view.h"
#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_document.h"

// Creation by class name uses the default constructor, which only runs Init; a frame made that way
// needs a call of Create before it has a window.
wxIMPLEMENT_DYNAMIC_CLASS(DashEditFrame, wxFrame);

namespace {

// Set by the factory and cleared when the frame closes or is destroyed. It does not own the frame,
// which wxWidgets deletes.
DashEditFrame* gDashEditFrame = nullptr;

class DashEditorFactory : public ZandelEditorFactory {
public:
    ZandelEditor* CreateEditor() override {
        // The constructor runs the whole of Create, tool windows included, before the pointer
        // below is set, so code called during creation cannot yet reach this frame through
        // GetDashEditFrame.
        auto* frame = new DashEditFrame(nullptr, kDashEditFrameId, _("Gaugix Editor"));
        gDashEditFrame = frame;
        // The handle is a member of the frame and dies with it, so the library has to be told
        // through ZandelEditorClosed before that happens.
        return frame->GetEditorHandle();
    }
};

// Installed by address, so it has static storage and outlives the frames it makes.
DashEditorFactory gDashEditorFactory;

DesignerRect EditFrameRect(const wxFrame& frame) {
    const wxRect rect = frame.GetRect();
    return {rect.x, rect.y, rect.width, rect.height};
}

}  // namespace

DashEditFrame* GetDashEditFrame() { return gDashEditFrame; }

void InstallDashEditorFactory() { InstallZandelEditorFactory(&gDashEditorFactory); }

void RemoveDashEditorFactory() { InstallZandelEditorFactory(nullptr); }

void DashEditFrame::EditorHandle::Raise() {
    frame_->Raise();
    frame_->SetFocus();
}

// True makes CanVeto answer false in OnClose; QuerySave still runs first.
void DashEditFrame::EditorHandle::ForceClose() { frame_->Close(true); }

DashEditFrame::DashEditFrame() { Init(); }

DashEditFrame::DashEditFrame(wxWindow* parent, wxWindowID id, const wxString& title,
                             const wxPoint& position, const wxSize& size, long style) {
    // The child pointers must be null before Create starts, so that GetDashboard and RefreshCanvas
    // can be called while there is no canvas yet.
    Init();
    Create(parent, id, title, position, size, style);
}

DashEditFrame::~DashEditFrame() {
    // Covers a frame destroyed without a close event. The comparison keeps a frame that is not the
    // current one from clearing the pointer to the one that is.
    if (gDashEditFrame == this) gDashEditFrame = nullptr;
    RemoveDesignerListEditors();
    ZandelEditorClosed(&handle_);
}

void DashEditFrame::Init() {
    canvas_ = nullptr;
    objectView_ = nullptr;
    xyPos_ = nullptr;
    properties_ = nullptr;
    floatingStatus_ = nullptr;
    needleTester_ = nullptr;
    modified_ = false;
}

bool DashEditFrame::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                           const wxPoint& position, const wxSize& size, long style) {
    if (!wxFrame::Create(parent, id, title, position, size, style, "frame")) return false;
    CreateControls();
    SetIcon(LoadDesignerIcon("images/gauge16x16.png"));
    Centre();
    // The bundle replaces the single icon with both sizes, from which the window manager picks. An
    // image that failed to load is left out, and an empty bundle is not set, so the single icon
    // then stays.
    wxIconBundle icons;
    for (const char* name : {"images/gauge16x16.png", "images/gauge32x32.png"}) {
        const wxIcon icon = LoadDesignerIcon(name);
        if (icon.IsOk()) icons.AddIcon(icon);
    }
    if (!icons.IsEmpty()) SetIcons(icons);
    Bind(wxEVT_CLOSE_WINDOW, &DashEditFrame::OnClose, this);
    // Shown and maximized before CreateToolWindows, whose placement reads this frame's rectangle.
    Show(true);
    Maximize(true);
    CreateToolWindows();
    InstallDesignerListEditors();
    UpdateTitle();
    // Showing the tool windows may have taken the focus; this brings it back to the frame.
    SetFocus();
    return true;
}

void DashEditFrame::CreateControls() {
    auto* file = new wxMenu;
    file->Append(kDashMenuNew, _("&New\tCtrl+N"), _("Creates a new empty dashboard layout."));
    file->Append(kDashMenuOpen, _("&Open\tCtrl+O"), _("Load a dashboard layout from a file."));
    file->Append(kDashMenuSave, _("&Save\tCtrl+S"), _("Save this dashboard layout to a file."));
    file->Append(kDashMenuSaveAs, _("Save &As..."), _("Save this dashboard layout to a new file."));
    file->AppendSeparator();
    file->Append(kDashMenuExit, _("E&xit\tAlt+F4"), wxString());
    auto* view = new wxMenu;
    view->AppendCheckItem(kDashMenuViewObjectView, _("&Dashboard Object View"),
                          _("Shows or hides the dashboard object view window"));
    view->AppendCheckItem(kDashMenuViewXYPos, _("&XY Position"),
                          _("Shows or hides the XY position window"));
    view->AppendCheckItem(kDashMenuViewProperties, _("Dashboard Object &Properties"),
                          _("Shows or hides the dashboard object properties window"));
    view->AppendCheckItem(kDashMenuViewNeedleTester, _("&Needle Tester"),
                          _("Shows or hides the needle tester"));
    // The marks start on because CreateToolWindows shows these four windows. Afterwards
    // OnUpdateView sets each mark from the window's real visibility, so a window hidden by other
    // means loses its mark too.
    for (int id : {kDashMenuViewObjectView, kDashMenuViewXYPos, kDashMenuViewProperties,
                   kDashMenuViewNeedleTester}) {
        view->Check(id, true);
        Bind(wxEVT_MENU, &DashEditFrame::OnToggleView, this, id);
        Bind(wxEVT_UPDATE_UI, &DashEditFrame::OnUpdateView, this, id);
    }
    auto* options = new wxMenu;
    // No member of the frame holds these options: the check mark of the menu item is the state.
    // wxTRANSLATE only marks a label for the message catalogue; the lookup is made by
    // wxGetTranslation in the loop, in the language then in use.
    const struct {
        int id;
        const char* label;
        bool on;
    } optionItems[] = {
        {kDashMenuHighlightSelected, wxTRANSLATE("&Highlight Selected Object"), true},
        {kDashMenuHighlightChildren, wxTRANSLATE("Highlight &All Children of Selected Object"),
         false},
        {kDashMenuShowHandles, wxTRANSLATE("&Show Transform Control Boxes"), true},
        {kDashMenuCommitImmediately, wxTRANSLATE("&Commit Transformation Changes Immediately"),
         false},
        {kDashMenuLockAspect, wxTRANSLATE("&Lock Aspect Ratio While Transforming"), true},
    };
    for (const auto& item : optionItems) {
        options->AppendCheckItem(item.id, wxGetTranslation(item.label), wxString());
        options->Check(item.id, item.on);
        Bind(wxEVT_MENU, &DashEditFrame::OnOption, this, item.id);
    }
    auto* bar = new wxMenuBar;
    bar->Append(file, _("&File"));
    bar->Append(view, _("&View"));
    bar->Append(options, _("&Options"));
    SetMenuBar(bar);
    Bind(wxEVT_MENU, &DashEditFrame::OnNew, this, kDashMenuNew);
    Bind(wxEVT_MENU, &DashEditFrame::OnOpen, this, kDashMenuOpen);
    Bind(wxEVT_MENU, &DashEditFrame::OnSave, this, kDashMenuSave);
    Bind(wxEVT_MENU, &DashEditFrame::OnSaveAs, this, kDashMenuSaveAs);
    Bind(wxEVT_MENU, &DashEditFrame::OnExit, this, kDashMenuExit);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    // A child window belongs to its parent in wxWidgets, so the destructor deletes neither the
    // canvas nor the tool windows.
    canvas_ = new ZandelboardView(this, kDashCanvasId, wxDefaultPosition, wxDefaultSize,
                                  wxSUNKEN_BORDER | wxTAB_TRAVERSAL);
    sizer->Add(canvas_, 1, wxEXPAND);
    // The client area is drawn again with every repaint of the canvas on it: with a font and
    // colours of its own the frame does not ask GTK's style for them each time.
    SetOwnFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    SetOwnForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    SetOwnBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
}

void DashEditFrame::CreateToolWindows() {
    const long tool = kDesignerToolWindowStyle;
    properties_ =
        new DashObjectProperties(this, kDashPropertiesWindowId, _("Dashboard Object Properties"),
                                 wxDefaultPosition, wxSize(300, 350), tool | wxRESIZE_BORDER);
    objectView_ = new DashObjectView(this, kDashObjectViewId, _("Dashboard Object View"),
                                     wxDefaultPosition, wxSize(400, 300), tool | wxRESIZE_BORDER);
    xyPos_ = new XYPosFrame(this, kDashXYPosWindowId, _("XY Pos"), wxDefaultPosition, wxDefaultSize,
                            tool);
    floatingStatus_ =
        new FloatingStatusFrame(this, kDashFloatingStatusId, _("Floating Status Frame"),
                                wxDefaultPosition, wxSize(400, 300), tool | wxFRAME_NO_TASKBAR);
    needleTester_ =
        new NeedleTesterFrame(this, kDashNeedleTesterId, _("Needle Tester"), wxDefaultPosition,
                              wxSize(400, 300), tool | wxRESIZE_BORDER | wxFRAME_NO_TASKBAR);
    // Placed ahead of the Show calls so that the windows need not jump once visible. All of them
    // must exist by now, since the sizes of two enter the calculation.
    PlaceToolWindows();
    properties_->Show();
    objectView_->Show();
    xyPos_->Show();
    // Needed only during a point pick, so it starts hidden; it has no View menu item and
    // ViewWindow does not know it.
    floatingStatus_->Hide();
    needleTester_->Show();
}

void DashEditFrame::PlaceToolWindows() {
    const DesignerRect frame = EditFrameRect(*this);
    // The outer width counts, borders included, so it is read from the window and not taken from
    // the size passed at creation. The floating status window is not placed here, as it goes where
    // the pointer sends it during a pick.
    const wxSize own = properties_->GetSize();
    const DesignerPlace properties = PropertiesWindowPlace(frame, own.x, own.y);
    properties_->Move(properties.x, properties.y);
    const DesignerPlace view = ObjectViewPlace(frame);
    objectView_->Move(view.x, view.y);
    const DesignerPlace xy = XYPosWindowPlace();
    xyPos_->Move(xy.x, xy.y);
    const DesignerPlace tester = NeedleTesterPlace(frame, needleTester_->GetSize().x);
    needleTester_->Move(tester.x, tester.y);
}

ZandelDashboard* DashEditFrame::GetDashboard() const {
    return canvas_ != nullptr ? canvas_->GetDashboard() : nullptr;
}

void DashEditFrame::RefreshCanvas() {
    if (canvas_ != nullptr) canvas_->Refresh(false);
}

void DashEditFrame::SetModified(bool modified) {
    modified_ = modified;
    UpdateTitle();
}

// The title is derived from the name and the flag together. Code that changes fileName_ must do so
// before it calls SetModified, as SaveTo, OnNew and OnOpen do, or the title keeps the old name.
void DashEditFrame::UpdateTitle() { SetTitle(DesignerFrameTitle(fileName_, modified_)); }

bool DashEditFrame::QuerySave() {
    // The decision lies in DesignerQuerySave; the two lambdas only supply the question and the
    // save, and neither runs unless it is called. An unnamed document reaches Save As through
    // SaveDocument, so cancelling that dialog counts as a failed save.
    return DesignerQuerySave(
        modified_,
        [this] {
            return GetDesignerPrompts().AskSaveChanges(this, SaveChangesQuestion(),
                                                       SaveChangesCaption());
        },
        [this] { return SaveDocument(); });
}

bool DashEditFrame::SaveTo(const wxString& path) {
    ZandelDocumentSerializer serializer;
    // The UTF-8 buffer is a temporary that lives until the end of this condition, which is long
    // enough for the call.
    if (serializer.SaveFile(path.utf8_str(), GetDashboard()) != kZandelDocOk) {
        GetDesignerPrompts().ShowError(this, DesignerSaveErrorText(path), _("Error"));
        return false;
    }
    fileName_ = path;
    SetModified(false);
    return true;
}

bool DashEditFrame::SaveDocument() {
    if (fileName_.empty()) return SaveDocumentAs();
    return SaveTo(fileName_);
}

bool DashEditFrame::SaveDocumentAs() {
    wxString path;
    if (!ChooseDesignerSavePath(this, path)) return false;
    return SaveTo(path);
}

void DashEditFrame::ShowNewDocument() {
    objectView_->BuildTree();
    objectView_->UpdateItemLabels();
    RefreshCanvas();
}

void DashEditFrame::OnNew(wxCommandEvent&) {
    if (!QuerySave()) return;
    // The canvas's document is filled in place from an empty one, not exchanged, so a pointer got
    // from GetDashboard stays valid.
    GetDashboard()->Assign(ZandelDashboard());
    fileName_.clear();
    SetModified(false);
    ShowNewDocument();
}

void DashEditFrame::OnOpen(wxCommandEvent&) {
    // The question comes before the file dialog, so a save made here stands even when the dialog
    // is then cancelled.
    if (!QuerySave()) return;
    DesignerPrompts& prompts = GetDesignerPrompts();
    wxString path;
    if (!prompts.ChooseFile(this, DesignerOpenDialog(), path)) return;
    const int result = LoadDesignerDocument(path, *GetDashboard());
    // The load is given up for every result but success; LoadErrorNeedsBox decides only whether
    // the user is told.
    if (result != kZandelDocOk) {
        // The document, its name and its state stay as they were.
        if (LoadErrorNeedsBox(result))
            prompts.ShowError(this, DesignerLoadErrorText(path), _("Error"));
        return;
    }
    fileName_ = path;
    SetModified(false);
    ShowNewDocument();
    // Asked of the document just loaded, once the tree and the canvas have been told of it.
    if (GetDashboard()->GetMaintainAspectRatio())
        prompts.ShowInfo(this, AspectRatioNotice(), AspectRatioNoticeCaption());
}

void DashEditFrame::OnSave(wxCommandEvent&) { SaveDocument(); }

void DashEditFrame::OnSaveAs(wxCommandEvent&) { SaveDocumentAs(); }

// False makes this a close that OnClose may veto, so cancelling the save question keeps the frame
// open.
void DashEditFrame::OnExit(wxCommandEvent&) { Close(false); }

wxFrame* DashEditFrame::ViewWindow(int id) const {
    switch (id) {
        case kDashMenuViewObjectView: return objectView_;
        case kDashMenuViewXYPos: return xyPos_;
        case kDashMenuViewProperties: return properties_;
        case kDashMenuViewNeedleTester: return needleTester_;
        // Both callers test for null, which also comes back for a known id while the tool windows
        // are not made: the menu handlers are bound before them.
        default: return nullptr;
    }
}

void DashEditFrame::OnToggleView(wxCommandEvent& event) {
    wxFrame* window = ViewWindow(event.GetId());
    // Toggles from the window's visibility and not from the event's check state, so a mark that is
    // out of date cannot reverse the command.
    if (window != nullptr) window->Show(!window->IsShown());
}

void DashEditFrame::OnUpdateView(wxUpdateUIEvent& event) {
    wxFrame* window = ViewWindow(event.GetId());
    event.Check(window != nullptr && window->IsShown());
}

void DashEditFrame::OnOption(wxCommandEvent&) {
    // The menu item has already changed its own mark, so there is nothing to store; the canvas
    // only has to bring its selection display up to date.
    if (canvas_ != nullptr) canvas_->UpdateSelection();
}

// A close that cannot be refused goes on after the question whatever the answer.
void DashEditFrame::OnClose(wxCloseEvent& event) {
    // Nothing has been released yet, so a vetoed close leaves the frame in full working order.
    if (!QuerySave() && event.CanVeto()) {
        event.Veto();
        return;
    }
    // Not left to the destructor: wxWidgets deletes a closed frame later, in idle time, and until
    // then GetDashEditFrame and the library would still reach a frame on its way out.
    if (gDashEditFrame == this) gDashEditFrame = nullptr;
    RemoveDesignerListEditors();
    ZandelEditorClosed(&handle_);
    // The tool windows disappear at once, without waiting for the delayed deletion. The casts give
    // the list one element type, and the pointers are null if Create failed.
    for (wxFrame* window :
         {static_cast<wxFrame*>(objectView_), static_cast<wxFrame*>(xyPos_),
          static_cast<wxFrame*>(properties_), static_cast<wxFrame*>(floatingStatus_),
          static_cast<wxFrame*>(needleTester_)}) {
        if (window != nullptr) window->Hide();
    }
    // Passes the event on to the default handler, which destroys the frame; without it the frame
    // would stay open with its references already cleared.
    event.Skip();
}

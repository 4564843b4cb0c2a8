// The designer frame's rules that need no window: its title, the outcome of the save question,
// where its tool windows go, its file dialogs and message texts, and the load that replaces the
// edited document only when it succeeds.
#ifndef ORV_DESIGNER_CORE_FRAME_RULES_H
#define ORV_DESIGNER_CORE_FRAME_RULES_H

#include <functional>

#include <wx/string.h>

#include "app/core/frame_file_dialogs.h"
#include "designer/core/designer_pixels.h"

class ZandelDashboard;

// Window ids of the designer frame, its canvas and its tool windows.
enum : int {
    kDashEditFrameId = 10000,
    kDashCanvasId = 10004,
    kDashPropertiesWindowId = 10003,
    kDashObjectViewId = 10003,
    kDashXYPosWindowId = 10007,
    kDashFloatingStatusId = 10021,
    kDashNeedleTesterId = 11000,
};

// Menu item ids of the designer frame.
enum : int {
    kDashMenuNew = 10025,
    kDashMenuOpen = 10024,
    kDashMenuSave = 10023,
    kDashMenuSaveAs = 10005,
    kDashMenuExit = 10002,
    kDashMenuViewObjectView = 10006,
    kDashMenuViewXYPos = 10001,
    kDashMenuViewProperties = 10003,
    kDashMenuViewNeedleTester = 10030,
    kDashMenuHighlightSelected = 10027,
    kDashMenuHighlightChildren = 10007,
    kDashMenuShowHandles = 10035,
    kDashMenuCommitImmediately = 10008,
    kDashMenuLockAspect = 10009,
};

// "Gaugix Editor - [" then the path, or "New File" for an unnamed document, then " *" when
// modified, then "]" (translated pieces).
wxString DesignerFrameTitle(const wxString& fileName, bool modified);

enum class SaveChangesAnswer { kYes, kNo, kCancel };

// The question's text and caption (translated).
wxString SaveChangesQuestion();
wxString SaveChangesCaption();

// Whether a command that replaces or discards the document may go on. An unmodified document
// goes on without a question; otherwise ask() decides: Cancel stops, No goes on, and Yes runs
// save(), going on only when it saved, so a failed save or a cancelled Save As keeps the work.
bool DesignerQuerySave(bool modified, const std::function<SaveChangesAnswer()>& ask,
                       const std::function<bool()>& save);

// Where the tool windows go when the frame is built, from the frame's outer rectangle and the
// window's own outer size: the properties window at the bottom right, 5 % in from the right and
// 20 % up from the bottom; the object view at 5 % across and half-way down the screen; the XY
// window at (10, 60); the needle tester at the right like the properties window, 10 % down the
// screen.
DesignerPlace PropertiesWindowPlace(const DesignerRect& frame, int ownWidth, int ownHeight);
DesignerPlace ObjectViewPlace(const DesignerRect& frame);
DesignerPlace XYPosWindowPlace();
DesignerPlace NeedleTesterPlace(const DesignerRect& frame, int ownWidth);

// The designer's file dialogs: vector dashboard files, ".gxf" added to a typed name without an
// extension.
const FrameFileDialogDef& DesignerOpenDialog();
const FrameFileDialogDef& DesignerSaveDialog();

// The notice after opening a dashboard that keeps its aspect ratio, and its caption "Info".
wxString AspectRatioNotice();
wxString AspectRatioNoticeCaption();

// The error boxes of a failed load or save, naming the path.
wxString DesignerLoadErrorText(const wxString& path);
wxString DesignerSaveErrorText(const wxString& path);
// Whether a failed load's code gets the load error box: the password failures have had the
// serializer's own "Invalid Password!" box.
bool LoadErrorNeedsBox(int code);

// Reads the file into a new root, asking for the edit password only, and makes the document a
// copy of it only when the whole load succeeded; otherwise the document is left as it was.
// The serializer's result code.
int LoadDesignerDocument(const wxString& path, ZandelDashboard& document);

#endif

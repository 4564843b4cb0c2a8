/*
 * Works out the frame's texts, window positions and yes-or-no decisions from plain values, so
 * callers pass in rectangles, flags and callbacks. Message texts are looked up in the translations
 * at each call, while the dialog definitions hold English that is only marked for translation.
 * Loading fills a temporary root first and touches the caller's document as its last step.
 */
#include "designer/core/frame_rules.h"

#include <wx/intl.h>

#include "vector/core/vector_dashboard.h"
#include "vector/core/vector_document.h"

namespace {

// Marked but not translated: a constant at namespace scope exists before a locale is set, so the
// lookup has to happen where the text is shown.
const char kDesignerFileFilter[] = wxTRANSLATE("Gaugix Files (*.gxf)|*.gxf|All Files (*)|*");
const FrameFileDialogDef kDesignerOpenDialog = {wxTRANSLATE("Load Dashboard Layout"),
                                                kDesignerFileFilter, false, "gxf"};
const FrameFileDialogDef kDesignerSaveDialog = {wxTRANSLATE("Save Dashboard Layout"),
                                                kDesignerFileFilter, true, "gxf"};

}  // namespace

wxString DesignerFrameTitle(const wxString& fileName, bool modified) {
    wxString title = _("Gaugix Editor - ");
    // The opening bracket is part of the translated "[New File", so each alternative brings its
    // own. A modified a.gxf gives "Gaugix Editor - [a.gxf *]".
    title += fileName.empty() ? _("[New File") : "[" + fileName;
    if (modified) title += " *";
    title += "]";
    return title;
}

wxString SaveChangesQuestion() {
    return _("Your dashboard has been modified. Do you want to save your changes?");
}

wxString SaveChangesCaption() { return _("Save Changes?"); }

bool DesignerQuerySave(bool modified, const std::function<SaveChangesAnswer()>& ask,
                       const std::function<bool()>& save) {
    if (!modified) return true;
    switch (ask()) {
        case SaveChangesAnswer::kNo: return true;
        case SaveChangesAnswer::kYes: return save();
        case SaveChangesAnswer::kCancel: break;
    }
    return false;
}

DesignerPlace PropertiesWindowPlace(const DesignerRect& frame, int ownWidth, int ownHeight) {
    // The product is taken before the division, since 5 / 100 alone is 0 in integers. A frame at x
    // 100, 1000 wide, with a window 200 wide gives 100 + 1000 - 50 - 200 - 1 = 849.
    return {frame.x + frame.width - frame.width * 5 / 100 - ownWidth - 1,
            frame.y + frame.height - frame.height * 20 / 100 - ownHeight - 1};
}

// In screen coordinates, not offset by the frame's position.
DesignerPlace ObjectViewPlace(const DesignerRect& frame) {
    return {frame.width * 5 / 100, frame.height * 50 / 100};
}

DesignerPlace XYPosWindowPlace() { return {10, 60}; }

DesignerPlace NeedleTesterPlace(const DesignerRect& frame, int ownWidth) {
    // Only x follows the frame's position; y is a tenth of its height counted from the top of the
    // screen, 80 for a height of 800.
    return {frame.x + frame.width - frame.width * 5 / 100 - ownWidth - 1, frame.height * 10 / 100};
}

const FrameFileDialogDef& DesignerOpenDialog() { return kDesignerOpenDialog; }
const FrameFileDialogDef& DesignerSaveDialog() { return kDesignerSaveDialog; }

wxString AspectRatioNotice() {
    wxString text =
        _("You have just opened a dashboard that has the \"maintain aspect ratio\" flag turned "
          "on.\n");
    text += _("\n");
    text += _("In this mode, you have to be careful when positioning objects to make sure they "
              "don't\n");
    text += _("unintentionally get placed outside the visible region of the screen.\n");
    text += _("\n");
    text += _("As long as all your objects are within (0,0) - (100,100) they will always be "
              "visible.\n");
    return text;
}

wxString AspectRatioNoticeCaption() { return _("Info"); }

wxString DesignerLoadErrorText(const wxString& path) {
    return wxString::Format(_("Error loading dashboard file: %s"), path);
}

wxString DesignerSaveErrorText(const wxString& path) {
    return wxString::Format(_("Error saving dashboard file: %s"), path);
}

bool LoadErrorNeedsBox(int code) {
    return code != kZandelDocOk && code != kZandelDocOpenPassword && code != kZandelDocEditPassword;
}

int LoadDesignerDocument(const wxString& path, ZandelDashboard& document) {
    ZandelDashboard loaded;
    ZandelDocumentSerializer serializer;
    const int result = serializer.LoadFile(path.utf8_str(), &loaded, false, true);
    // The loaded root is destroyed on return, so its content is assigned and the document must
    // keep no pointer into it.
    if (result == kZandelDocOk) document.Assign(loaded);
    return result;
}

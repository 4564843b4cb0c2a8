// What the settings dialogs of the grid-like items (tables, maps) share: the preview box set
// up on the dialog's dashboard, the reading and writing of their template files with the
// refusal and failure messages, and the run of the dialog on a box's working copy. GUI thread
// only.
#ifndef ORV_DASHBOARDS_ITEM_SETTINGS_SUPPORT_H
#define ORV_DASHBOARDS_ITEM_SETTINGS_SUPPORT_H

#include <cstdint>
#include <functional>

#include <wx/string.h>

#include "base/xml/xml_handles.h"
#include "dashboards/dashboard_box.h"
#include "dashboards/dashboard_item_kinds.h"

class DashBoard;
class DashboardBoxPrompts;
class DashboardItemInfo;
class wxDialog;
class wxSizer;
class wxWindow;
struct FrameFileDialogDef;

// Below the dialog's notebook in top: the preview dashboard (at least 100 × 100, sunken border,
// taking all extra room) and the row of "Load", "Save As" and "Reset" on the left, "OK" and
// "Cancel" on the right. The preview, not yet set up.
DashBoard* AddItemPreviewAndButtons(wxDialog* dialog, wxSizer* top, int previewId, int loadId,
                                    int saveId, int resetId);

// Preview mode, no caption buttons, no context menu, no automatic layout, one box of the kind
// at 0, 0 sized 300 × 225.
void SetUpItemPreview(DashBoard* preview, int32_t kind);

// Reads the file; when it is a document whose root is named rootName (in any letter case),
// read gets the root. Otherwise the message (translated) is shown as an error over parent and
// the answer is false.
bool LoadItemTemplateFile(const wxString& path, const char* rootName,
                          const std::function<void(XmlElementHandle root)>& read,
                          DashboardBoxPrompts& prompts, wxWindow* parent, const char* invalid);
// A new document with the root rootName, filled by write, saved as a zlib block stream through
// the safe writer; a failure shows the message as an error and answers false.
bool SaveItemTemplateFile(const wxString& path, const char* rootName,
                          const std::function<void(XmlElementHandle root)>& write,
                          DashboardBoxPrompts& prompts, wxWindow* parent, const char* failed);

// The buttons' commands: the open dialog of def, then load with the chosen path; the save
// dialog of def (extension completed, overwrite asked), then save; the reset question
// (translated), true on Yes.
void ChooseItemTemplateToLoad(DashboardBoxPrompts& prompts, const FrameFileDialogDef& def,
                              wxWindow* parent, const std::function<bool(const wxString&)>& load);
void ChooseItemTemplateToSave(DashboardBoxPrompts& prompts, const FrameFileDialogDef& def,
                              wxWindow* parent, const std::function<bool(const wxString&)>& save);
bool ConfirmItemReset(DashboardBoxPrompts& prompts, wxWindow* parent, const char* question);

// The kind's settings run: Dialog is made over parent with the setup and the box's prompts,
// takes a copy of workingCopy, and on OK hands its result back into it.
template <typename Info, typename Dialog>
bool RunItemSettingsDialog(wxWindow* parent, const DashboardSettingsDialogSetup& setup,
                           DashboardItemInfo& workingCopy, void (Dialog::*set)(Info),
                           Info (Dialog::*get)() const) {
    auto* info = dynamic_cast<Info*>(&workingCopy);
    if (info == nullptr) return false;
    Dialog dialog(parent, setup.id, setup.title, wxDefaultPosition, setup.size, setup.style);
    if (auto* box = dynamic_cast<DashboardBox*>(parent)) dialog.SetPrompts(&box->GetPrompts());
    (dialog.*set)(*info);
    if (dialog.ShowModal() != wxID_OK) return false;
    *info = (dialog.*get)();
    return true;
}

// Assigns source to target when both are of the kind's class.
template <typename Info>
void AssignItemOfKind(DashboardItemInfo& target, const DashboardItemInfo& source) {
    auto* to = dynamic_cast<Info*>(&target);
    const auto* from = dynamic_cast<const Info*>(&source);
    if (to != nullptr && from != nullptr) *to = *from;
}

#endif

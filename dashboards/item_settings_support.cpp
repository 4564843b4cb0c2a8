/*
 * Gives the item settings dialogs their common layout, preview setup, template file handling and
 * reset question. The preview dashboard is first made and laid out, then set up in a separate call
 * that adds its single box. The two choosers only obtain a path and pass it to a callback; the
 * file functions then load or save one XML document and report failure themselves. What goes into
 * or comes out of the root element is left to the caller's callbacks, so no kind of item is known
 * here.
 */
#include "dashboards/item_settings_support.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "dashboards/dash_board.h"
#include "dashboards/dashboard_box_host.h"

namespace {

// The block stream with zlib blocks.
constexpr uint8_t kItemTemplateSaveType = 1;
// Wider and taller than kItemPreviewMinimum, so a preview shrunk to 100 × 100 shows part of the
// box and relies on its scroll styles.
const BoxRect kItemPreviewBox{0, 0, 300, 225};
const wxSize kItemPreviewMinimum(100, 100);
constexpr int kItemDialogBorder = 5;

wxSizerFlags ItemDialogFlags() { return wxSizerFlags().Border(wxALL, kItemDialogBorder); }

// message is the untranslated text, marked with wxTRANSLATE by the caller; it is looked up here,
// when the error is shown.
void ShowItemTemplateError(DashboardBoxPrompts& prompts, wxWindow* parent, const char* message) {
    prompts.ShowMessage(wxGetTranslation(message), _("Error"), wxOK | wxICON_ERROR | wxCENTRE,
                        parent);
}

}  // namespace

DashBoard* AddItemPreviewAndButtons(wxDialog* dialog, wxSizer* top, int previewId, int loadId,
                                    int saveId, int resetId) {
    auto* preview = new DashBoard(dialog, previewId, wxDefaultPosition, kItemPreviewMinimum,
                                  wxHSCROLL | wxVSCROLL | wxSUNKEN_BORDER);
    preview->SetMinSize(kItemPreviewMinimum);
    // The preview is the one entry here with a proportion, so extra height goes to it and not to
    // the button row.
    top->Add(preview, ItemDialogFlags().Proportion(1).Expand());
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(dialog, loadId, _("Load")), ItemDialogFlags());
    buttons->Add(new wxButton(dialog, saveId, _("Save As")), ItemDialogFlags());
    buttons->Add(new wxButton(dialog, resetId, _("Reset")), ItemDialogFlags());
    // The spacer takes the free width and so pushes OK and Cancel to the right edge.
    buttons->AddStretchSpacer(1);
    // wxDialog itself handles the standard ids wxID_OK and wxID_CANCEL, so these two need no
    // handler from the caller.
    buttons->Add(new wxButton(dialog, wxID_OK, _("OK")), ItemDialogFlags());
    buttons->Add(new wxButton(dialog, wxID_CANCEL, _("Cancel")), ItemDialogFlags());
    top->Add(buttons, wxSizerFlags().Expand());
    return preview;
}

// Expects a dashboard without boxes: the box just added is looked up at index 0.
void SetUpItemPreview(DashBoard* preview, int32_t kind) {
    preview->SetPreviewMode(true);
    preview->SetShowInnerCaptionButton(false);
    preview->SetShowOuterCaptionButton(false);
    preview->SetContextMenuEnabled(false);
    preview->SetAutoLayout(false);
    preview->AddItem(kind);
    if (DashboardBox* box = preview->GetBoxAt(0)) box->SetPixelRect(kItemPreviewBox, true, true);
}

bool LoadItemTemplateFile(const wxString& path, const char* rootName,
                          const std::function<void(XmlElementHandle root)>& read,
                          DashboardBoxPrompts& prompts, wxWindow* parent, const char* invalid) {
    XmlDocumentHandle document = LoadXmlDocument(path.fn_str());
    XmlElementHandle root = XmlGetRootElement(document);
    // The null test comes first, so the name is asked only of a root that exists.
    const bool valid =
        root != nullptr && wxString(XmlGetElementName(root)).IsSameAs(rootName, false);
    // read must take what it needs by value: the document that owns root is deleted on the next
    // step.
    if (valid) read(root);
    if (document != nullptr) XmlDeleteDocument(document);
    if (!valid) ShowItemTemplateError(prompts, parent, invalid);
    return valid;
}

bool SaveItemTemplateFile(const wxString& path, const char* rootName,
                          const std::function<void(XmlElementHandle root)>& write,
                          DashboardBoxPrompts& prompts, wxWindow* parent, const char* failed) {
    XmlDocumentHandle document = XmlNewDocument();
    write(XmlCreateRootElement(document, rootName));
    const bool saved = SaveXmlDocument(path.fn_str(), document, kItemTemplateSaveType);
    // Deleted after a failed save too, and before the message is shown.
    XmlDeleteDocument(document);
    if (!saved) ShowItemTemplateError(prompts, parent, failed);
    return saved;
}

void ChooseItemTemplateToLoad(DashboardBoxPrompts& prompts, const FrameFileDialogDef& def,
                              wxWindow* parent, const std::function<bool(const wxString&)>& load) {
    wxString path;
    // The answer of load is dropped because the loader has already reported a failure; a cancelled
    // dialog does nothing.
    if (prompts.ChooseFile(def, parent, path)) load(path);
}

void ChooseItemTemplateToSave(DashboardBoxPrompts& prompts, const FrameFileDialogDef& def,
                              wxWindow* parent, const std::function<bool(const wxString&)>& save) {
    wxString path;
    if (ChooseDashboardSavePath(prompts, def, parent, path)) save(path);
}

// An answer other than Yes counts as a refusal.
bool ConfirmItemReset(DashboardBoxPrompts& prompts, wxWindow* parent, const char* question) {
    return prompts.ShowMessage(wxGetTranslation(question), _("Confirm"),
                               wxYES_NO | wxICON_EXCLAMATION | wxCENTRE, parent) == wxYES;
}

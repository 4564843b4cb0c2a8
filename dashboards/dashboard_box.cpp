#include "dashboards/dashboard_box.h"

#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "app/core/frame_file_dialogs.h"
#include "app/frame_file_dialog.h"
#include "base/xml/xml_helper_api.h"
#include "dashboards/box_layout_view.h"
#include "dashboards/core/box_element.h"
#include "dashboards/dashboard_box_host.h"
#include "dashboards/dashboard_item_info.h"
#include "dashboards/dashboard_item_kinds.h"
#include "dashboards/dashboard_stand_in_item.h"

wxIMPLEMENT_CLASS(DashboardBox, Box);

namespace {

class WindowBoxPrompts : public DashboardBoxPrompts {
public:
    int ShowMessage(const wxString& text, const wxString& caption, long style,
                    wxWindow* parent) override {
        return wxMessageBox(text, caption, style, parent);
    }
    bool ChooseFile(const FrameFileDialogDef& def, wxWindow* parent, wxString& path) override {
        return ShowFrameFileDialog(parent, def, path);
    }
};

}  // namespace

DashboardBoxPrompts& WindowDashboardBoxPrompts() {
    // One shared object, made on first use, so the returned reference stays valid after the call.
    static WindowBoxPrompts prompts;
    return prompts;
}

// A stand-in until Create makes the kind's item, so that no event ever finds the box without
// one.
DashboardBox::DashboardBox() : item_(std::make_unique<DashboardStandInItem>(0)) {}

DashboardBox::DashboardBox(int32_t kind, BoxLayoutView* parent, wxWindowID id,
                           const wxPoint& position, const wxSize& size, long style,
                           const wxString& name)
    : DashboardBox() {
    Create(kind, parent, id, position, size, style, name);
}

bool DashboardBox::Create(int32_t kind, BoxLayoutView* parent, wxWindowID id,
                          const wxPoint& position, const wxSize& size, long style,
                          const wxString& name) {
    if (!Box::Create(parent, id, position, size, style, name)) return false;
    item_ = CreateItem(kind);
    return true;
}

// The item goes first: a table's or a map's window is a child of the box.
DashboardBox::~DashboardBox() { item_.reset(); }

std::unique_ptr<DashboardItemInfo> DashboardBox::CreateItem(int32_t kind) {
    const DashboardItemKind* registered = FindDashboardItemKind(kind);
    if (registered == nullptr) return std::make_unique<DashboardStandInItem>(kind);
    return registered->createForBox(*this);
}

DashboardBoxHost* DashboardBox::GetHost() const {
    // Null when there is no parent or the parent view is not a host; callers must allow for both.
    return dynamic_cast<DashboardBoxHost*>(GetParent());
}

DashboardBoxPrompts& DashboardBox::GetPrompts() const {
    DashboardBoxHost* host = GetHost();
    return host != nullptr ? host->GetBoxPrompts() : WindowDashboardBoxPrompts();
}

void DashboardBox::RefreshContent(bool force) {
    const DashboardItemKind* registered = FindDashboardItemKind(item_->GetKind());
    // A kind may be registered without a refresh function, in which case the base class does the
    // work.
    if (registered != nullptr && registered->refresh)
        registered->refresh(*this, *item_, force);
    else
        Box::RefreshContent(force);
}

void DashboardBox::Remove() {
    const int answer =
        GetPrompts().ShowMessage(_("Are you sure you want to remove this dashboard item?"),
                                 _("Confirm"), wxYES_NO | wxICON_EXCLAMATION | wxCENTRE, this);
    if (answer != wxYES) return;
    // The host is found through the parent, so it is told before removal begins.
    if (DashboardBoxHost* host = GetHost()) host->MarkModified();
    // Not destroyed at once: this runs inside the box's own button handler or the view's
    // pop-up menu, and the window goes once that has returned.
    Box::Remove();
}

void DashboardBox::ShowSettings() {
    std::unique_ptr<DashboardItemInfo> workingCopy;
    // A copy: the registry may change while the dialog runs.
    DashboardItemKind registered;
    DashboardSettingsDialogSetup setup;
    {
        // The inner block ends the busy cursor before the dialog runs. A kind without settings
        // leaves here, with nothing shown.
        wxBusyCursor busy;
        const DashboardItemKind* found = FindDashboardItemKind(item_->GetKind());
        if (found == nullptr || !found->runSettings) return;
        registered = *found;
        setup.title = wxGetTranslation(registered.dialogTitle);
        setup.id = registered.dialogId;
        setup.size = registered.dialogSize;
        // Made without a box, so edits in the dialog touch neither the live item nor its window
        // until the copy back.
        workingCopy = registered.create();
        registered.copy(*workingCopy, *item_);
    }
    if (!registered.runSettings(this, setup, *workingCopy)) return;
    // Kind and rectangle come from the live item again, so whatever the dialog left in those
    // fields cannot turn the box's item into another kind or move it.
    workingCopy->SetKind(item_->GetKind());
    workingCopy->SetRect(item_->GetRect());
    workingCopy->SetDirty(true);
    registered.copy(*item_, *workingCopy);
    if (DashboardBoxHost* host = GetHost()) host->MarkModified();
    Refresh(true);
}

void DashboardBox::Zoom(bool in) {
    const DashboardItemKind* registered = FindDashboardItemKind(item_->GetKind());
    if (registered == nullptr) return;
    // An empty function means this kind can't zoom in that direction, and the box is not
    // repainted.
    const auto& zoom = in ? registered->zoomIn : registered->zoomOut;
    if (!zoom) return;
    zoom(*item_);
    Refresh(true);
}

void DashboardBox::ZoomIn() { Zoom(true); }

void DashboardBox::ZoomOut() { Zoom(false); }

void DashboardBox::DrawContent(wxDC& dc, const wxRect& rect, bool printing,
                               bool transparentBackground, bool blackText) {
    item_->SetRect(DashRect{rect.x, rect.y, rect.width, rect.height});
    // A stand-in draws nothing, not even a static layer.
    if (dynamic_cast<DashboardStandInItem*>(item_.get()) != nullptr) return;
    item_->Draw(dc, printing, transparentBackground, blackText);
}

wxString DashboardBox::GetCaption() const { return item_->GetDescription(); }

wxString DashboardBox::GetKindName() const {
    const wxString name = DashboardKindName(item_->GetKind());
    return name.empty() ? Box::GetKindName() : wxGetTranslation(name);
}

bool DashboardBox::CanZoom() const {
    const DashboardItemKind* registered = FindDashboardItemKind(item_->GetKind());
    // Both directions are required, although Zoom itself needs just the one it is asked for.
    if (registered == nullptr || !registered->zoomIn || !registered->zoomOut) return false;
    const DashboardBoxHost* host = GetHost();
    // A view that is not a host counts as no preview, so zooming stays available.
    return host == nullptr || !host->IsPreview();
}

wxSize DashboardBox::GetBestBoxSize() const { return item_->GetBestSize(); }

void DashboardBox::SetItemInfo(const DashboardItemInfo& info) {
    // The kind's copy function expects two items of its own class; on a mismatch the call returns
    // with the item unchanged.
    wxCHECK_RET(info.GetKind() == item_->GetKind(), "an item of another kind");
    const DashboardItemKind* registered = FindDashboardItemKind(item_->GetKind());
    // For an unregistered kind no copy function exists, so just the base fields are taken over.
    if (registered != nullptr)
        registered->copy(*item_, info);
    else
        item_->AssignBaseFields(info);
    Refresh(true);
}

void DashboardBox::SetItemDirty(bool dirty) { item_->SetDirty(dirty); }

void DashboardBox::ResetData() { item_->ResetData(); }

void DashboardBox::UpdateData() { item_->UpdateData(); }

bool DashboardBox::ReadXml(XmlElementHandle boxElement) {
    // An element that names no kind leaves the box as it is; the layout reader skips it.
    const int32_t kind = DashboardKindFromElementName(wxString(XmlGetElementName(boxElement)));
    if (kind == 0) return false;
    const PercentRect rect = ReadBoxPercentRect(boxElement);
    // The new item is read completely while the old one is still in place, so the box has an item
    // throughout; the move below then destroys the old one, including a table's window.
    std::unique_ptr<DashboardItemInfo> item = CreateItem(kind);
    item->ReadXml(boxElement);
    item_ = std::move(item);
    SetPercentRect(rect);
    // The pixel rectangle is derived from the percentages just read, which keeps the two in step.
    SetPixelRect(PercentToPixelRect(rect), false, false);
    return true;
}

void DashboardBox::WriteXml(XmlElementHandle parent) const {
    XmlElementHandle element = CreateBoxElement(item_->GetKind(), GetPercentRect());
    if (element == nullptr) return;
    item_->WriteXml(element);
    // Once linked, the element belongs to the parent's tree. If linking fails nobody else holds
    // it, so it is deleted here.
    if (XmlLinkChildElement(parent, element) == nullptr) XmlDeleteElement(element);
}

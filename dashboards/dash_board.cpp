/*
 * Manages the boxes of a dashboard view: adding, clearing, refreshing, and saving or loading them
 * as a layout file. Loading runs from LoadLayout through LoadLayoutFile to ReadLayout, which
 * clears the view and builds one box per stored element; saving mirrors this through WriteLayout.
 * Changes to the content end in MarkModified, which does nothing for a preview. Questions,
 * messages and file choices go through GetBoxPrompts, so they can be replaced.
 */
#include "dashboards/dash_board.h"

#include <wx/intl.h>

#include "app/core/frame_file_dialogs.h"
#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "dashboards/dashboard_box.h"
#include "session/core/configuration_modified.h"

wxIMPLEMENT_CLASS(DashBoard, BoxLayoutView);

namespace {

const char kDashLayoutFileRoot[] = "virtual_dashboard_layout_file";
const char kDashLayoutElement[] = "virtual_dashboard_layout";
// The block stream with zlib blocks.
constexpr uint8_t kDashLayoutSaveType = 1;

// New boxes cascade from the top left in steps of 5 percent up to 50, then start again.
constexpr double kDashCascadeStep = 5;
constexpr double kDashCascadeLimit = 50;
constexpr double kDashNewBoxSize = 25;

// wxTRANSLATE only marks the text for the catalogue; the constant holds the untranslated string.
const char kDashLayoutFilter[] =
    wxTRANSLATE("Virtual Dashboard Layouts (*.vdl)|*.vdl|All Files (*.*)|*");
const FrameFileDialogDef kDashLoadLayoutDialog = {wxTRANSLATE("Load Virtual Dashboard Layout"),
                                                  kDashLayoutFilter, false, "vdl"};
const FrameFileDialogDef kDashSaveLayoutDialog = {wxTRANSLATE("Save Virtual Dashboard Layout"),
                                                  kDashLayoutFilter, true, "vdl"};

// The limit itself is still used: 45 gives 50, and 50 gives 0 because 55 is above it.
double NextCascadePosition(double position) {
    const double next = position + kDashCascadeStep;
    return next > kDashCascadeLimit ? 0 : next;
}

}  // namespace

DashBoard::DashBoard() = default;

DashBoard::DashBoard(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                     long style, const wxString& name) {
    Create(parent, id, position, size, style, name);
}

// The box takes the current position and the members move on for the next one: with nextX_ at 45
// this box is placed at 45 and the next at 50.
void DashBoard::AddItem(int32_t kind) {
    const double x = nextX_, y = nextY_;
    nextX_ = NextCascadePosition(x);
    nextY_ = NextCascadePosition(y);
    PlaceBox(AddBox(kind), x, y, kDashNewBoxSize, kDashNewBoxSize);
    MarkModified();
}

// The box is created as a child window of this view, and wxWidgets deletes children with their
// parent, so the returned pointer carries no ownership.
DashboardBox* DashBoard::AddBox(int32_t kind) {
    return new DashboardBox(kind, this, wxID_ANY, wxPoint(0, 0), wxSize(200, 200),
                            wxNO_BORDER | wxCLIP_CHILDREN | wxCLIP_SIBLINGS, wxEmptyString);
}

// Gives null for a box of another class as well, which is why the callers test each result.
DashboardBox* DashBoard::GetBoxAt(int index) const {
    return dynamic_cast<DashboardBox*>(GetBox(index));
}

void DashBoard::SetItemInfo(int index, const DashboardItemInfo& info) {
    DashboardBox* box = GetBoxAt(index);
    if (box == nullptr) return;
    box->SetItemInfo(info);
    MarkModified();
}

void DashBoard::ResetAllData() {
    for (int i = 0; i < GetBoxCount(); ++i) {
        if (DashboardBox* box = GetBoxAt(i)) box->ResetData();
    }
}

void DashBoard::UpdateAllData() {
    for (int i = 0; i < GetBoxCount(); ++i) {
        if (DashboardBox* box = GetBoxAt(i)) box->UpdateData();
    }
}

void DashBoard::RedrawAll(bool force) {
    // The dirty flags are set before the refresh, so the redraw it leads to already sees them.
    if (force) {
        for (int i = 0; i < GetBoxCount(); ++i) {
            if (DashboardBox* box = GetBoxAt(i)) box->SetItemDirty(true);
        }
    }
    RefreshAllBoxes(force);
}

// Clears without a question. RemoveAllBoxes calls this after a Yes, so an unqualified call here
// would ask again and loop back.
void DashBoard::ClearLayout() {
    // The view's own removal: the override asks first.
    BoxLayoutView::RemoveAllBoxes();
    MarkModified();
}

void DashBoard::MarkModified() {
    if (!preview_) SetConfigurationModified(true);
}

DashboardBoxPrompts& DashBoard::GetBoxPrompts() {
    return prompts_ != nullptr ? *prompts_ : WindowDashboardBoxPrompts();
}

// Replaces the content and does not merge: the old boxes go first, so a parent without the layout
// element leaves the dashboard empty.
void DashBoard::ReadLayout(XmlElementHandle parent) {
    ClearLayout();
    XmlElementHandle layout = XmlFindChildElement(parent, kDashLayoutElement);
    for (XmlElementHandle child = XmlGetFirstChildElement(layout); child != nullptr;
         child = XmlGetNextSiblingElement(layout, child)) {
        // A box must exist before it can read its element, so it starts with kind 0 and is
        // destroyed again when ReadXml refuses.
        DashboardBox* box = AddBox(0);
        // An element that names no kind is skipped.
        if (!box->ReadXml(child)) box->Destroy();
    }
    RelayoutBoxes();
    MarkModified();
}

void DashBoard::WriteLayout(XmlElementHandle parent) const {
    XmlElementHandle layout = XmlCreateElement(kDashLayoutElement);
    for (int i = 0; i < GetBoxCount(); ++i) {
        if (const DashboardBox* box = GetBoxAt(i)) box->WriteXml(layout);
    }
    // A layout that could not be linked has no owner in the document, so it is freed here.
    if (XmlLinkChildElement(parent, layout) == nullptr) XmlDeleteElement(layout);
}

bool DashBoard::LoadLayoutFile(const wxString& path) {
    XmlDocumentHandle document = LoadXmlDocument(path.fn_str());
    XmlElementHandle root = XmlGetRootElement(document);
    // The root name is compared without regard to case. This is settled before ReadLayout runs,
    // because that clears the view: a rejected file leaves the present boxes untouched.
    const bool valid =
        root != nullptr && wxString(XmlGetElementName(root)).IsSameAs(kDashLayoutFileRoot, false);
    if (valid) ReadLayout(root);
    // The root belongs to the document, so the document is deleted only after ReadLayout has
    // finished with it.
    if (document != nullptr) XmlDeleteDocument(document);
    if (!valid) {
        GetBoxPrompts().ShowMessage(_("Invalid virtual dashboard layout file!"), _("Error"),
                                    wxOK | wxICON_ERROR | wxCENTRE, this);
    }
    return valid;
}

bool DashBoard::SaveLayoutFile(const wxString& path) {
    XmlDocumentHandle document = XmlNewDocument();
    WriteLayout(XmlCreateRootElement(document, kDashLayoutFileRoot));
    const bool saved = SaveXmlDocument(path.fn_str(), document, kDashLayoutSaveType);
    // Deleted whether or not the save worked; only the flag is needed afterwards.
    XmlDeleteDocument(document);
    if (!saved) {
        GetBoxPrompts().ShowMessage(_("Error saving virtual dashboard layout file!"), _("Error"),
                                    wxOK | wxICON_ERROR | wxCENTRE, this);
    }
    return saved;
}

// The override that asks first; any answer but Yes leaves the boxes and the modified state alone.
void DashBoard::RemoveAllBoxes() {
    const int answer = GetBoxPrompts().ShowMessage(
        _("Are you sure you want to remove all the items from this dashboard?"), _("Confirm"),
        wxYES_NO | wxICON_EXCLAMATION | wxCENTRE, this);
    if (answer == wxYES) ClearLayout();
}

void DashBoard::LoadLayout() {
    wxString path;
    // When no file is chosen, nothing is loaded and the layout stays.
    if (GetBoxPrompts().ChooseFile(kDashLoadLayoutDialog, this, path)) LoadLayoutFile(path);
}

void DashBoard::SaveLayout() {
    wxString path;
    if (ChooseDashboardSavePath(GetBoxPrompts(), kDashSaveLayoutDialog, this, path))
        SaveLayoutFile(path);
}

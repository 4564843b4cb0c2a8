/*
 * Joins a table's record to the grid window that shows it. Assigning and loading change the record
 * and then force a full rebuild, while a new rectangle or a displaced window asks for the lighter
 * one, and frame values reach the grid through UpdateData. Without a box the window pointer stays
 * null and the window operations test for that, so the same class can serve as a settings dialog's
 * working copy. Registration at the end hands the factories, copy function and dialog to the box
 * code.
 */
#include "dashboards/dash_table_info.h"

#include <memory>

#include <wx/intl.h>

#include "app/core/global_accessors.h"
#include "base/base_string.h"
#include "dashboards/core/box_element.h"
#include "dashboards/dash_table_window.h"
#include "dashboards/dashboard_box.h"
#include "dashboards/dashboard_item_kinds.h"
#include "dashboards/item_settings_support.h"
#include "dashboards/table_settings_dialog.h"
#include "engine/core/obdii_pid_info.h"
#include "session/core/pid_configuration.h"

DashTableInfo::DashTableInfo() { SetKind(kDashKindTable); }

DashTableInfo::DashTableInfo(wxWindow* box) : DashTableInfo() {
    box_ = box;
    window_ =
        new DashTableWindow(this, box, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN);
    RefreshWindow();
}

// The box and window pointers keep their null defaults: two items sharing one window would both
// destroy it.
DashTableInfo::DashTableInfo(const DashTableInfo& other)
    : DashboardItemInfo(other), table_(other.table_) {}

DashTableInfo& DashTableInfo::operator=(const DashTableInfo& other) {
    if (this == &other) return *this;
    DashboardItemInfo::operator=(other);
    table_ = other.table_;
    RefreshWindow();
    return *this;
}

DashTableInfo::~DashTableInfo() {
    if (window_ == nullptr) return;
    // Detaching first leaves the window with a null item, so a rebuild or value update that still
    // reaches it returns early instead of using a half-destroyed item.
    window_->DetachItem();
    window_->Destroy();
}

void DashTableInfo::RefreshWindow() {
    if (window_ != nullptr) window_->RebuildTable(true);
}

wxSize DashTableInfo::GetBestSize() const {
    if (window_ == nullptr) return DashboardItemInfo::GetBestSize();
    const wxGrid* grid = window_->GetGrid();
    // Rows and label row share one height, so 3 rows at 20 pixels give (3 + 1) * 20 + 1 = 81.
    return wxSize(grid->GetSize().GetWidth() / 2,
                  (grid->GetNumberRows() + 1) * grid->GetColLabelSize() + 1);
}

void DashTableInfo::SetRect(const DashRect& rect) {
    DashboardItemInfo::SetRect(rect);
    table_.area.x = rect.x;
    table_.area.y = rect.y;
    // The size is compared before it is overwritten; a pure move changes x and y without marking
    // the item dirty here.
    if (rect.width != table_.area.width || rect.height != table_.area.height) {
        table_.area.width = rect.width;
        table_.area.height = rect.height;
        SetDirty(true);
    }
    if (window_ == nullptr) return;
    window_->SetSize(DashAreaRect(rect));
    window_->RebuildTable(false);
}

wxString DashTableInfo::GetDescription() const {
    const PidConfiguration* configuration = GetPidConfiguration();
    wxString description;
    for (const DashboardParameter& parameter : table_.parameters) {
        if (!description.empty()) description += ", ";
        description += parameter.unique_id;
        ObdiiPidInfo info;
        if (configuration != nullptr &&
            configuration->GetPidInfo(BaseString(parameter.unique_id.utf8_str().data()), info)) {
            description += wxString::Format(" [%s]", wxString::FromUTF8(info.Name));
        }
    }
    return description.empty() ? _("(none)") : description;
}

std::vector<wxString> DashTableInfo::GetParameterList() const {
    std::vector<wxString> ids;
    for (const DashboardParameter& parameter : table_.parameters)
        ids.push_back(parameter.unique_id);
    return ids;
}

void DashTableInfo::UpdateData() {
    if (window_ != nullptr) window_->UpdateValues();
}

void DashTableInfo::DrawDynamicLayer(wxDC& dc) {
    if (window_ == nullptr) return;
    const wxRect area = DashAreaRect(table_.area);
    // The window's real rectangle is compared, so a window already in place is neither resized nor
    // rebuilt on each draw.
    if (window_->GetRect() != area) {
        window_->SetSize(area);
        window_->RebuildTable(false);
    }
    if (IsPrinting()) window_->PrintGridInto(dc, table_.area);
}

void DashTableInfo::ReadXml(XmlElementHandle element) {
    ReadTableInfoXml(element, table_);
    RefreshWindow();
}

void DashTableInfo::WriteXml(XmlElementHandle element) const { WriteTableInfoXml(element, table_); }

void RegisterTableItemKind() {
    DashboardItemKind kind;
    kind.kind = kDashKindTable;
    // Passing the box builds the grid window as its child; the plain factory below makes an item
    // without one.
    kind.createForBox = [](DashboardBox& box) { return std::make_unique<DashTableInfo>(&box); };
    kind.create = [] { return std::make_unique<DashTableInfo>(); };
    kind.copy = AssignItemOfKind<DashTableInfo>;
    // Only a forced refresh rebuilds the grid; the frame's values arrive through UpdateData.
    kind.refresh = [](DashboardBox&, DashboardItemInfo& item, bool force) {
        auto* table = dynamic_cast<DashTableInfo*>(&item);
        if (force && table != nullptr) table->RefreshWindow();
    };
    // wxTRANSLATE merely marks the text for the catalogue; DashboardBox::ShowSettings translates
    // it when the dialog opens.
    kind.dialogTitle = wxTRANSLATE("Table Settings");
    kind.dialogId = TableSettingsDialog::kDialogId;
    kind.dialogSize = wxSize(400, 300);
    kind.runSettings = [](wxWindow* parent, const DashboardSettingsDialogSetup& setup,
                          DashboardItemInfo& workingCopy) {
        return RunItemSettingsDialog(parent, setup, workingCopy, &TableSettingsDialog::SetTableInfo,
                                     &TableSettingsDialog::GetTableInfo);
    };
    RegisterDashboardItemKind(kind);
}

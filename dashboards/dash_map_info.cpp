/*
 * Joins a map's record, its per-cell statistics and the window that shows them. UpdateData feeds
 * one sample into the statistics, gets back the cell it hit and has the window rewrite that cell
 * alone. ResetData empties the statistics and has the whole grid rebuilt; the constructors,
 * assignment and ReadXml end with it. The window holds a pointer back to the item and fetches
 * texts and colours through GetCellText and GetCellColour, so statistics must be up to date before
 * the window is told to draw. RegisterMapItemKind makes the item known to the boxes.
 */
#include "dashboards/dash_map_info.h"

#include <memory>

#include <wx/dc.h>
#include <wx/intl.h>

#include "app/core/global_accessors.h"
#include "base/base_string.h"
#include "dashboards/core/box_element.h"
#include "dashboards/dash_map_window.h"
#include "dashboards/dashboard_box.h"
#include "dashboards/dashboard_box_host.h"
#include "dashboards/dashboard_item_kinds.h"
#include "dashboards/item_settings_support.h"
#include "dashboards/map_settings_dialog.h"
#include "engine/core/obdii_pid_info.h"
#include "session/core/pid_configuration.h"

namespace {

wxString MapParameterId(const DashboardParameter& parameter) {
    return parameter.unique_id.empty() ? _("(none)") : parameter.unique_id;
}

// Gives "(none)" when no parameter is chosen, but an empty string when one is chosen and there is
// no configuration or it does not know the id.
wxString MapParameterName(const PidConfiguration* configuration,
                          const DashboardParameter& parameter) {
    if (parameter.unique_id.empty()) return _("(none)");
    ObdiiPidInfo info;
    if (configuration == nullptr ||
        !configuration->GetPidInfo(BaseString(parameter.unique_id.utf8_str().data()), info))
        return wxString();
    return wxString::FromUTF8(info.Name);
}

}  // namespace

DashMapInfo::DashMapInfo() {
    SetKind(kDashKindMap);
    ResetData();
}

DashMapInfo::DashMapInfo(wxWindow* box) {
    SetKind(kDashKindMap);
    box_ = box;
    // The window reads nothing through this pointer until ResetData below rebuilds it, by which
    // time the record, the statistics and box_ are in place.
    window_ =
        new DashMapWindow(this, box, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN);
    ResetData();
}

// box_ and window_ are left out of the copy and keep their null initialisers; two items sharing
// one window would both destroy it.
DashMapInfo::DashMapInfo(const DashMapInfo& other) : DashboardItemInfo(other), map_(other.map_) {
    ResetData();
}

DashMapInfo& DashMapInfo::operator=(const DashMapInfo& other) {
    // Without this test, assigning an item to itself would throw its statistics away in ResetData.
    if (this == &other) return *this;
    DashboardItemInfo::operator=(other);
    map_ = other.map_;
    ResetData();
    return *this;
}

DashMapInfo::~DashMapInfo() {
    if (window_ == nullptr) return;
    // Detached first, so that nothing the window does while it is destroyed reaches back into this
    // item.
    window_->DetachItem();
    window_->Destroy();
}

wxString DashMapInfo::GetCellText(int row, int column) const {
    return MapCellText(map_, statistics_, row, column);
}

wxColour DashMapInfo::GetCellColour(int row, int column) const {
    return DashColour(MapCellColour(map_, statistics_, row, column));
}

wxSize DashMapInfo::GetBestSize() const {
    // With 10 columns of 40 pixels the width is (10 + 1) * 40 + 1 = 441.
    return wxSize((map_.column_count + 1) * map_.column_size + 1,
                  (map_.row_count + 1) * map_.row_size + 1);
}

void DashMapInfo::SetRect(const DashRect& rect) {
    DashboardItemInfo::SetRect(rect);
    map_.area.x = rect.x;
    map_.area.y = rect.y;
    if (rect.width == map_.area.width && rect.height == map_.area.height) return;
    map_.area.width = rect.width;
    map_.area.height = rect.height;
    SetDirty(true);
    if (window_ != nullptr) window_->SetSize(DashAreaRect(rect));
}

wxString DashMapInfo::GetDescription() const {
    const PidConfiguration* configuration = GetPidConfiguration();
    const wxString times = _(" x ");
    return MapParameterId(map_.cell_value_pid) + times + MapParameterId(map_.column_pid) + times +
           MapParameterId(map_.row_pid) + _(" [") +
           MapParameterName(configuration, map_.cell_value_pid) + times +
           MapParameterName(configuration, map_.column_pid) + times +
           MapParameterName(configuration, map_.row_pid) + _("]");
}

std::vector<wxString> DashMapInfo::GetParameterList() const {
    // The order is column, row, cell value, while GetDescription puts the cell value first.
    return {map_.column_pid.unique_id, map_.row_pid.unique_id, map_.cell_value_pid.unique_id};
}

// The mode belongs to the dashboard and is looked up through the box's parent on each call. No
// box, or a parent that is no DashboardBoxHost, counts as not a preview.
bool DashMapInfo::OnPreview() const {
    if (box_ == nullptr) return false;
    const auto* host = dynamic_cast<const DashboardBoxHost*>(box_->GetParent());
    return host != nullptr && host->IsPreview();
}

void DashMapInfo::ResetData() {
    // The rebuild comes last because it reads every cell's text and colour from the statistics.
    statistics_.Reset(map_);
    if (OnPreview()) statistics_.FillDemoData(map_);
    if (window_ != nullptr) window_->RebuildMap();
}

void DashMapInfo::UpdateData() {
    const MapCell cell = statistics_.AddSample(map_, map_.column_pid.GetCurrentValue(),
                                               map_.row_pid.GetCurrentValue(),
                                               map_.cell_value_pid.GetCurrentValue());
    // A sample whose cell is not Inside leaves the window alone, so the cursor stays on the last
    // cell that was hit.
    if (cell.Inside() && window_ != nullptr) window_->UpdateCell(cell.row, cell.column);
}

void DashMapInfo::DrawStaticLayer(wxDC& dc) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(DashColour(map_.background_color)));
    dc.DrawRectangle(DashAreaRect(map_.area));
}

void DashMapInfo::DrawDynamicLayer(wxDC& dc) {
    if (window_ == nullptr) return;
    const wxRect area = DashAreaRect(map_.area);
    // Compares position as well as size, since SetRect does not pass a pure move on to the window.
    if (window_->GetRect() != area) window_->SetSize(area);
    // On screen the window paints itself as a child of the box; only a printout needs the grid
    // drawn onto dc.
    if (IsPrinting()) window_->PrintGridInto(dc, map_.area);
}

void DashMapInfo::ReadXml(XmlElementHandle element) {
    ReadMapInfoXml(element, map_);
    // The record read may have other row and column counts, which the old statistics and the
    // grid's present shape would not match.
    ResetData();
}

void DashMapInfo::WriteXml(XmlElementHandle element) const { WriteMapInfoXml(element, map_); }

void RegisterMapItemKind() {
    DashboardItemKind kind;
    kind.kind = kDashKindMap;
    kind.createForBox = [](DashboardBox& box) { return std::make_unique<DashMapInfo>(&box); };
    kind.create = [] { return std::make_unique<DashMapInfo>(); };
    kind.copy = AssignItemOfKind<DashMapInfo>;
    // wxTRANSLATE only marks the text for the message catalogue; the untranslated string is what
    // gets stored.
    kind.dialogTitle = wxTRANSLATE("Map Settings");
    kind.dialogId = MapSettingsDialog::kDialogId;
    kind.dialogSize = wxSize(400, 300);
    kind.runSettings = [](wxWindow* parent, const DashboardSettingsDialogSetup& setup,
                          DashboardItemInfo& workingCopy) {
        return RunItemSettingsDialog(parent, setup, workingCopy, &MapSettingsDialog::SetMapInfo,
                                     &MapSettingsDialog::GetMapInfo);
    };
    RegisterDashboardItemKind(kind);
}

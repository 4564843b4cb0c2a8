/*
 * Binds one gauge record to the dashboard's item interface, so that a box can draw, store, copy
 * and configure it through the base class. The constructor fills the record with defaults, ReadXml
 * loads it from the box element, and the two draw methods choose a renderer by gauge_type and hand
 * it the whole item. A size change runs from SetRect into SetDirty, which drops the cached text
 * bitmaps before the base class is told.
 */
#include "gauges/virtual_gauge.h"

#include <memory>

#include <wx/intl.h>

#include "app/core/global_accessors.h"
#include "base/base_string.h"
#include "dashboards/core/box_element.h"
#include "dashboards/dashboard_item_kinds.h"
#include "engine/core/obdii_pid_info.h"
#include "gauges/analog_gauge.h"
#include "gauges/bar_gauge.h"
#include "gauges/dial_gauge.h"
#include "gauges/digital_gauge.h"
#include "gauges/gauge_settings_dialog.h"
#include "session/core/pid_configuration.h"

VirtualGauge::VirtualGauge() {
    SetKind(kDashKindGauge);
    SetGaugeDefaults(gauge_);
}

VirtualGauge::~VirtualGauge() = default;

void VirtualGauge::SetDirty(bool dirty) {
    // The caches go whatever the argument is, so SetDirty(false) discards them too.
    for (DashboardTextArea& area : gauge_.text_areas) {
        area.cache.valid = false;
        area.cache.bitmap.reset();
    }
    DashboardItemInfo::SetDirty(dirty);
}

void VirtualGauge::SetRect(const DashRect& rect) {
    DashboardItemInfo::SetRect(rect);
    gauge_.area.x = rect.x;
    gauge_.area.y = rect.y;
    // The position is already stored here, so a pure move from x 10 to x 50 at 200 x 100 stops and
    // keeps the caches. A change to 240 x 100 goes on and drops them.
    if (rect.width == gauge_.area.width && rect.height == gauge_.area.height) return;
    gauge_.area.width = rect.width;
    gauge_.area.height = rect.height;
    SetDirty(true);
}

wxString VirtualGauge::GetDescription() const {
    const wxString& id = gauge_.parameter.unique_id;
    const PidConfiguration* configuration = GetPidConfiguration();
    ObdiiPidInfo info;
    if (configuration != nullptr &&
        configuration->GetPidInfo(BaseString(id.utf8_str().data()), info)) {
        return wxString::FromUTF8(info.Name);
    }
    if (!id.empty()) return id;
    return _("(invalid parameter)");
}

std::vector<wxString> VirtualGauge::GetParameterList() const {
    return {gauge_.parameter.unique_id};
}

void VirtualGauge::DrawStaticLayer(wxDC& dc) {
    // DrawDynamicLayer has the same switch: a new gauge type needs a case in both, or one of its
    // layers stays blank.
    switch (gauge_.gauge_type) {
        case kGaugeTypeDial: DrawDialGaugeStatic(dc, *this); break;
        case kGaugeTypeDigital: DrawDigitalGaugeStatic(dc, *this); break;
        case kGaugeTypeBar: DrawBarGaugeStatic(dc, *this); break;
        case kGaugeTypeAnalogMeter: DrawAnalogMeterStatic(dc, *this); break;
        default: break;
    }
}

void VirtualGauge::DrawDynamicLayer(wxDC& dc) {
    switch (gauge_.gauge_type) {
        case kGaugeTypeDial: DrawDialGaugeDynamic(dc, *this); break;
        case kGaugeTypeDigital: DrawDigitalGaugeDynamic(dc, *this); break;
        case kGaugeTypeBar: DrawBarGaugeDynamic(dc, *this); break;
        case kGaugeTypeAnalogMeter: DrawAnalogMeterDynamic(dc, *this); break;
        default: break;
    }
}

void VirtualGauge::ReadXml(XmlElementHandle element) { ReadGaugeInfoXml(element, gauge_); }

void VirtualGauge::WriteXml(XmlElementHandle element) const { WriteGaugeInfoXml(element, gauge_); }

void RegisterGaugeItemKind() {
    DashboardItemKind kind;
    kind.kind = kDashKindGauge;
    kind.createForBox = [](DashboardBox&) { return std::make_unique<VirtualGauge>(); };
    kind.create = [] { return std::make_unique<VirtualGauge>(); };
    // Both arguments arrive as base references. The pointer casts give null for another item type,
    // and the target is then left unchanged.
    kind.copy = [](DashboardItemInfo& target, const DashboardItemInfo& source) {
        auto* gauge = dynamic_cast<VirtualGauge*>(&target);
        const auto* from = dynamic_cast<const VirtualGauge*>(&source);
        if (gauge != nullptr && from != nullptr) *gauge = *from;
    };
    // wxTRANSLATE only marks the text for the message catalogue; the stored title is still the
    // untranslated one.
    kind.dialogTitle = wxTRANSLATE("Gauge Settings");
    kind.dialogId = GaugeSettingsDialog::ID_DIALOG;
    kind.runSettings = RunGaugeSettingsDialog;
    RegisterDashboardItemKind(kind);
}

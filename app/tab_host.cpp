#include "app/tab_host.h"

#include "app/child_frame.h"
#include "app/core/global_accessors.h"
#include "app/core/main_frame_rules.h"
#include "app/core/obdii_worker.h"

KestrixTabHost::~KestrixTabHost() = default;

bool KestrixTabHost::CheckConnectionRequired(bool /*connectAfter*/) {
    return IsObdiiConnected() && !IsLoggingActive();
}

wxPageSetupDialogData* KestrixTabHost::GetPageSetupData() const { return nullptr; }

wxString KestrixTabHost::GetReportHeaderHtml() const {
    return BuildReportHeaderHtml(GetReportVehicle());
}

KestrixTabHost* TabHostOf(const KestrixChildFrame* tab) {
    if (tab == nullptr) return nullptr;
    return dynamic_cast<KestrixTabHost*>(tab->GetMDIParentFrame());
}

KestrixTabHost* GetTabHost() { return dynamic_cast<KestrixTabHost*>(GetMainFrame()); }

/*
 * Reaches the main frame as a tab host through checked casts, so a frame of another class gives
 * null, and supplies the connection check without prompts.
 */
#include "app/tab_host.h"

#include "app/child_frame.h"
#include "app/core/global_accessors.h"
#include "app/core/obdii_worker.h"

KestrixTabHost::~KestrixTabHost() = default;

bool KestrixTabHost::CheckConnectionRequired(bool /*connectAfter*/) {
    return IsObdiiConnected() && !IsLoggingActive();
}

KestrixTabHost* TabHostOf(const KestrixChildFrame* tab) {
    if (tab == nullptr) return nullptr;
    return dynamic_cast<KestrixTabHost*>(tab->GetMDIParentFrame());
}

KestrixTabHost* GetTabHost() { return dynamic_cast<KestrixTabHost*>(GetMainFrame()); }

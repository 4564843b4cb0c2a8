#include "app/tab_host.h"

#include "app/child_frame.h"
#include "app/core/global_accessors.h"

KestrixTabHost::~KestrixTabHost() = default;

KestrixTabHost* TabHostOf(const KestrixChildFrame* tab) {
    if (tab == nullptr) return nullptr;
    return dynamic_cast<KestrixTabHost*>(tab->GetMDIParentFrame());
}

KestrixTabHost* GetTabHost() { return dynamic_cast<KestrixTabHost*>(GetMainFrame()); }

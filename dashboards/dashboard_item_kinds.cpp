/*
 * Keeps one registration per item kind in a map and hands out pointers into it. Such a pointer
 * outlives the registration of other kinds, as std::map does not move its entries, but not the
 * unregistering of its own.
 */
#include "dashboards/dashboard_item_kinds.h"

#include <map>

#include <wx/debug.h>

#include "dashboards/core/box_element.h"

namespace {

std::map<int32_t, DashboardItemKind>& RegisteredDashboardItemKinds() {
    // Built at the first call, so registering does not depend on the order of static
    // initialisation.
    static std::map<int32_t, DashboardItemKind> kinds;
    return kinds;
}

}  // namespace

void RegisterDashboardItemKind(const DashboardItemKind& kind) {
    wxCHECK_RET(!DashboardElementName(kind.kind).empty(), "a dashboard item kind needs a name");
    wxCHECK_RET(kind.createForBox && kind.create && kind.copy,
                "a dashboard item kind makes and copies its items");
    RegisteredDashboardItemKinds()[kind.kind] = kind;
}

void UnregisterDashboardItemKind(int32_t kind) { RegisteredDashboardItemKinds().erase(kind); }

const DashboardItemKind* FindDashboardItemKind(int32_t kind) {
    const auto& kinds = RegisteredDashboardItemKinds();
    const auto found = kinds.find(kind);
    return found != kinds.end() ? &found->second : nullptr;
}

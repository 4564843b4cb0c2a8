/*
 * Carries the contents of a box of an unregistered kind from reading to writing as deep copies, so
 * they do not depend on the lifetime of the document they were read from.
 */
#include "dashboards/dashboard_stand_in_item.h"

#include <wx/intl.h>

#include "base/xml/xml_helper_api.h"
#include "dashboards/core/box_element.h"

void DashboardStandInItem::ElementDeleter::operator()(XmlElementObject* element) const {
    XmlDeleteElement(element);
}

DashboardStandInItem::DashboardStandInItem(int32_t kind) { SetKind(kind); }

DashboardStandInItem::~DashboardStandInItem() = default;

wxString DashboardStandInItem::GetDescription() const {
    const wxString name = DashboardKindName(GetKind());
    return name.empty() ? _("(Unknown)") : wxGetTranslation(name);
}

void DashboardStandInItem::ReadXml(XmlElementHandle element) {
    // A second read replaces the children kept instead of adding to them.
    kept_.clear();
    const uint32_t count = XmlCountChildElements(element);
    for (uint32_t i = 0; i < count; ++i) {
        XmlElementHandle child = XmlGetChildElement(element, i);
        if (wxString(XmlGetElementName(child)) == "rect_double") continue;
        kept_.emplace_back(XmlCloneElement(child));
    }
}

void DashboardStandInItem::WriteXml(XmlElementHandle element) const {
    if (element == nullptr) return;
    // A fresh clone is linked each time, so kept_ still owns its elements and the item can be
    // written again.
    for (const auto& child : kept_) XmlLinkChildElement(element, XmlCloneElement(child.get()));
}

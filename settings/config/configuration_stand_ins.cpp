/*
 * Both classes own one detached element: reading frees the old one and keeps a deep copy, and
 * writing hands out further copies, so the kept tree is not shared with a caller's document.
 */
#include "settings/config/configuration_stand_ins.h"

#include "base/xml/tinyxml_support.h"
#include "base/xml/xml_helper_api.h"

XmlElementHandle CopyXmlElement(XmlElementHandle element) {
    if (element == nullptr) return nullptr;
    TiXmlNode* copy = TinyElement(element)->Clone();
    // Clone returns the general node type, so ToElement brings back the element type that the
    // handle stands for.
    return copy != nullptr ? ElementHandle(copy->ToElement()) : nullptr;
}

void CopyXmlChildren(XmlElementHandle source, XmlElementHandle target) {
    if (source == nullptr || target == nullptr) return;
    for (const TiXmlNode* child = TinyElement(source)->FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        // InsertEndChild stores its own clone of the node it is given, so the source stays intact
        // and text and comment nodes are carried over too.
        TinyElement(target)->InsertEndChild(*child);
    }
}

AlertsDataStandIn::~AlertsDataStandIn() { DeleteAllAlerts(); }

void AlertsDataStandIn::ReadXml(XmlElementHandle alertsData) {
    DeleteAllAlerts();
    alerts_ = CopyXmlElement(XmlGetFirstChildElement(alertsData));
}

XmlElementHandle AlertsDataStandIn::WriteXml() const {
    // The caller owns the result on both paths and has to attach or delete it.
    return alerts_ != nullptr ? CopyXmlElement(alerts_) : XmlCreateElement("alerts_list");
}

void AlertsDataStandIn::DeleteAllAlerts() {
    if (alerts_ != nullptr) XmlDeleteElement(alerts_);
    // The reset to null lets ReadXml, the destructor and outside callers run this repeatedly
    // without deleting the element twice.
    alerts_ = nullptr;
}

PlaceholderTab::PlaceholderTab(uint32_t tabType, const wxString& title)
    : tabType_(tabType), title_(title) {}

PlaceholderTab::~PlaceholderTab() {
    if (state_ != nullptr) XmlDeleteElement(state_);
}

void PlaceholderTab::SaveTabState(XmlElementHandle element) { CopyXmlChildren(state_, element); }

void PlaceholderTab::LoadTabState(XmlElementHandle element) {
    // A second load replaces the first; without this delete the earlier copy would leak.
    if (state_ != nullptr) XmlDeleteElement(state_);
    state_ = CopyXmlElement(element);
}

void PlaceholderTab::ReadLayout(XmlElementHandle element) { LoadTabState(element); }

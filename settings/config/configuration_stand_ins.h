// Stand-ins for the alerts tab and the dashboard tabs until those windows exist: each keeps a
// copy of the element it read and writes it back unchanged, so a configuration opened and
// saved again loses neither the user's alerts nor the dashboards' state.
#ifndef ORV_SETTINGS_CONFIG_CONFIGURATION_STAND_INS_H
#define ORV_SETTINGS_CONFIG_CONFIGURATION_STAND_INS_H

#include <cstdint>

#include <wx/string.h>

#include "base/xml/xml_handles.h"
#include "settings/config/configuration_frame.h"

// A deep copy of an element, unattached; null for null.
XmlElementHandle CopyXmlElement(XmlElementHandle element);
// Appends deep copies of every child node of source to target.
void CopyXmlChildren(XmlElementHandle source, XmlElementHandle target);

// The alerts of a configuration: the alerts_list element that alerts_data held.
class AlertsDataStandIn {
public:
    AlertsDataStandIn() = default;
    ~AlertsDataStandIn();
    AlertsDataStandIn(const AlertsDataStandIn&) = delete;
    AlertsDataStandIn& operator=(const AlertsDataStandIn&) = delete;

    // Keeps a copy of the first child element of alerts_data; none for null or an empty one.
    void ReadXml(XmlElementHandle alertsData);
    // A new unattached copy of what was read; an empty alerts_list when nothing was.
    XmlElementHandle WriteXml() const;
    void DeleteAllAlerts();

private:
    XmlElementHandle alerts_ = nullptr;
};

// A dashboard tab of type 1 or 2 that keeps its state element.
class PlaceholderTab : public ConfigurationTab {
public:
    PlaceholderTab(uint32_t tabType, const wxString& title);
    ~PlaceholderTab() override;
    PlaceholderTab(const PlaceholderTab&) = delete;
    PlaceholderTab& operator=(const PlaceholderTab&) = delete;

    wxString GetTitle() const override { return title_; }
    void SetTitle(const wxString& title) override { title_ = title; }
    uint32_t GetTabType() const override { return tabType_; }
    // Writes the children of the element it loaded (nothing when it loaded none).
    void SaveTabState(XmlElementHandle element) override;
    void LoadTabState(XmlElementHandle element) override;
    void ReadLayout(XmlElementHandle element) override;

private:
    uint32_t tabType_;
    wxString title_;
    XmlElementHandle state_ = nullptr;
};

#endif

// The item of a box whose kind is not registered (kind 0 included): it draws nothing, has no
// settings dialog, and keeps the box element's children other than rect_double as read, to
// write them back unchanged. A box always has an item; this one stands in for the missing.
#ifndef ORV_DASHBOARDS_DASHBOARD_STAND_IN_ITEM_H
#define ORV_DASHBOARDS_DASHBOARD_STAND_IN_ITEM_H

#include <cstdint>
#include <memory>
#include <vector>

#include "dashboards/dashboard_item_info.h"

class DashboardStandInItem : public DashboardItemInfo {
public:
    explicit DashboardStandInItem(int32_t kind);
    ~DashboardStandInItem() override;
    DashboardStandInItem(const DashboardStandInItem&) = delete;
    DashboardStandInItem& operator=(const DashboardStandInItem&) = delete;

    // The translated kind name, "(Unknown)" for a kind without one.
    wxString GetDescription() const override;
    std::vector<wxString> GetParameterList() const override { return {}; }
    void DrawStaticLayer(wxDC&) override {}
    void DrawDynamicLayer(wxDC&) override {}
    // Keeps deep copies of the element's children other than rect_double, in their order.
    void ReadXml(XmlElementHandle element) override;
    // Appends copies of the children kept.
    void WriteXml(XmlElementHandle element) const override;

private:
    struct ElementDeleter {
        void operator()(XmlElementObject* element) const;
    };
    std::vector<std::unique_ptr<XmlElementObject, ElementDeleter>> kept_;
};

#endif

// Tabs whose windows are not built yet: an empty page with the tab's title, id and size, and
// the vector dashboard tabs of a configuration, which keep their stored state unchanged so that
// a configuration opened and saved again loses nothing.
#ifndef ORV_MAINFRAME_PLACEHOLDER_TABS_H
#define ORV_MAINFRAME_PLACEHOLDER_TABS_H

#include <cstdint>

#include "app/child_frame.h"
#include "settings/config/configuration_frame.h"
#include "settings/config/configuration_stand_ins.h"

class PlaceholderTabFrame : public KestrixChildFrame {
public:
    PlaceholderTabFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                        const wxSize& size);

    // A FixedTabFactory.
    static KestrixChildFrame* Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                   const wxSize& size);
};

// A vector (type 2) dashboard tab of the configuration.
class PlaceholderDashboardFrame : public KestrixChildFrame, public ConfigurationTab {
public:
    PlaceholderDashboardFrame(wxAuiMDIParentFrame* parent, uint32_t tabType, wxWindowID id,
                              const wxString& title);

    wxString GetTitle() const override { return KestrixChildFrame::GetTitle(); }
    void SetTitle(const wxString& title) override;
    uint32_t GetTabType() const override { return state_.GetTabType(); }
    void SaveTabState(XmlElementHandle element) override { state_.SaveTabState(element); }
    void LoadTabState(XmlElementHandle element) override { state_.LoadTabState(element); }
    void ReadLayout(XmlElementHandle element) override { state_.ReadLayout(element); }

private:
    PlaceholderTab state_;
};

#endif

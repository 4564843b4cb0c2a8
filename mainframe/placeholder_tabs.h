// Tabs whose windows are not built yet: an empty page with the tab's title, id and size.
#ifndef ORV_MAINFRAME_PLACEHOLDER_TABS_H
#define ORV_MAINFRAME_PLACEHOLDER_TABS_H

#include "app/child_frame.h"

class PlaceholderTabFrame : public KestrixChildFrame {
public:
    PlaceholderTabFrame(wxAuiMDIParentFrame* parent, wxWindowID id, const wxString& title,
                        const wxSize& size);

    // A FixedTabFactory.
    static KestrixChildFrame* Make(wxAuiMDIParentFrame* frame, int id, const wxString& title,
                                   const wxSize& size);
};

#endif

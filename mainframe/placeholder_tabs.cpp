/*
 * Wraps the two-step creation of an empty child frame in a constructor, and that constructor in a
 * static function that can serve as a factory.
 */
#include "mainframe/placeholder_tabs.h"

PlaceholderTabFrame::PlaceholderTabFrame(wxAuiMDIParentFrame* parent, wxWindowID id,
                                         const wxString& title, const wxSize& size) {
    Create(parent, id, title, wxDefaultPosition, size);
}

KestrixChildFrame* PlaceholderTabFrame::Make(wxAuiMDIParentFrame* frame, int id,
                                             const wxString& title, const wxSize& size) {
    return new PlaceholderTabFrame(frame, id, title, size);
}

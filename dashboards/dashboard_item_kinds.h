// The registry of dashboard item kinds (1 gauge, 2 graph, 3 table, 4 map): how a dashboard box
// makes, copies, refreshes, zooms and edits the item of each kind. Each kind's library
// registers it by an explicit call that the program's start and the tests make (a static
// library drops objects that would register themselves). A kind that is not registered is
// held by a stand-in item. GUI thread only.
#ifndef ORV_DASHBOARDS_DASHBOARD_ITEM_KINDS_H
#define ORV_DASHBOARDS_DASHBOARD_ITEM_KINDS_H

#include <cstdint>
#include <functional>
#include <memory>

#include <wx/defs.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/toplevel.h>

class DashboardBox;
class DashboardItemInfo;
class wxWindow;

// The style every item settings dialog is created with.
constexpr long kDashboardSettingsDialogStyle =
    wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxMAXIMIZE_BOX | wxCLIP_CHILDREN;

// How a settings dialog is created: translated title, window id, size and style; the
// toolkit's default position.
struct DashboardSettingsDialogSetup {
    wxString title;
    wxWindowID id = wxID_ANY;
    wxSize size = wxDefaultSize;
    long style = kDashboardSettingsDialogStyle;
};

struct DashboardItemKind {
    int32_t kind = 0;
    // The item of a box (the table and the map put their grid window on it).
    std::function<std::unique_ptr<DashboardItemInfo>(DashboardBox& box)> createForBox;
    // A default item without a box: the working copy of the settings command.
    std::function<std::unique_ptr<DashboardItemInfo>()> create;
    // Assigns source to target, both of this kind: the base fields and the whole record.
    std::function<void(DashboardItemInfo& target, const DashboardItemInfo& source)> copy;
    // The box's content refresh; none: the box's own repaint.
    std::function<void(DashboardBox& box, DashboardItemInfo& item, bool force)> refresh;

    // The settings dialog: its untranslated title, window id and size; run creates the dialog
    // over parent with the setup, runs it modally on workingCopy (which takes the result on
    // OK) and answers whether it ended with OK. No run: the kind has no dialog.
    wxString dialogTitle;
    wxWindowID dialogId = wxID_ANY;
    wxSize dialogSize = wxDefaultSize;
    std::function<bool(wxWindow* parent, const DashboardSettingsDialogSetup& setup,
                       DashboardItemInfo& workingCopy)>
        runSettings;

    // Zooming; none: the kind does not zoom.
    std::function<void(DashboardItemInfo&item)> zoomIn, zoomOut;
};

// Registers the kind, replacing an earlier registration of it; a kind without an element name
// (box_element.h) or without its two factories and its copy is refused.
void RegisterDashboardItemKind(const DashboardItemKind& kind);
void UnregisterDashboardItemKind(int32_t kind);
// The registration of the kind; null when it is not registered.
const DashboardItemKind* FindDashboardItemKind(int32_t kind);

#endif

// The main frame's menu bar and its two toolbars, built from the tables of
// app/core/frame_menu_tables.h, and the removal of the items of edition features that are off.
#include <wx/accel.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include "app/core/frame_menu_tables.h"
#include "mainframe/kestrix_frame.h"
#include "resources/builtin_images.h"
#include "settings/core/edition_profile.h"

namespace {

// Edition features whose items the frame removes when they are off.
enum : uint32_t {
    // These values go as they are to IsEditionFeatureEnabled, so each must keep the number that
    // function knows; renumbering them for tidiness would remove the wrong items.
    kGaugixEditorFeature = 8,
    kCalculatorFeature = 10,
    kScriptEditorFeature = 11,
    kPluginManagerFeature = 12,
    kVehicleManagerFeature = 14,
    kUserHelpFeature = 17,
    kScriptApiHelpFeature = 18,
};

// GTK menus take no Ctrl+Tab; the frame's accelerator table carries it instead.
bool MenuTakesAccelerator(const char* accelerator) {
    // An empty string stands for no shortcut. The comparison is exact, so an entry spelled
    // "ctrl+tab" would still be put into the menu.
    return *accelerator != '\0' && wxString(accelerator) != "Ctrl+Tab";
}

// wxWidgets reads whatever follows the tab character in a menu label as the shortcut. Only the
// label is translated: "&Open" with "Ctrl+O" becomes the translated label, a tab and "Ctrl+O".
wxString MenuText(const MenuItemDef& item) {
    wxString text = wxGetTranslation(item.Label);
    if (MenuTakesAccelerator(item.Accelerator)) text << '\t' << item.Accelerator;
    return text;
}

// An empty text is returned without a lookup, because in gettext catalogues the entry of the empty
// message is the catalogue's header.
wxString Translated(const char* text) {
    return *text == '\0' ? wxString() : wxGetTranslation(text);
}

// Submenus are built by recursion, so a table must not reach itself through its Submenu pointers.
// The caller owns the returned menu until it is appended to a parent menu or to the bar.
wxMenu* BuildMenu(const MenuDef& def) {
    wxMenu* menu = new wxMenu;
    for (size_t i = 0; i < def.Count; ++i) {
        const MenuItemDef& item = def.Items[i];
        // Stays null for a separator, which keeps the Checked test after the switch away from it.
        wxMenuItem* added = nullptr;
        switch (item.Kind) {
            case MenuItemKind::kSeparator: menu->AppendSeparator(); break;
            case MenuItemKind::kSubmenu:
                // Submenu is dereferenced without a test: each kSubmenu entry needs a table behind
                // it.
                added = menu->Append(new wxMenuItem(menu, item.Id, MenuText(item),
                                                    Translated(item.Help), wxITEM_NORMAL,
                                                    BuildMenu(*item.Submenu)));
                break;
            case MenuItemKind::kNormal:
                added = menu->Append(item.Id, MenuText(item), Translated(item.Help));
                break;
            case MenuItemKind::kCheck:
                added = menu->AppendCheckItem(item.Id, MenuText(item), Translated(item.Help));
                break;
            case MenuItemKind::kRadio:
                added = menu->AppendRadioItem(item.Id, MenuText(item), Translated(item.Help));
                break;
        }
        // Only check and radio items can be checked in wxWidgets, so Checked belongs on those
        // kinds alone. On a radio item it also clears the others of its group, which is formed by
        // neighbouring radio items.
        if (added != nullptr && item.Checked) added->Check(true);
    }
    return menu;
}

// The bar comes back without Realize, so that a caller can still add controls; each caller must
// realize it once its content is complete. The parent window owns it.
wxToolBar* BuildToolBar(wxWindow* parent, int id, long style, const ToolBarDef& def) {
    wxToolBar* bar = new wxToolBar(parent, id, wxDefaultPosition, wxDefaultSize, style, "toolbar");
    bar->SetToolBitmapSize(wxSize(def.BitmapSize, def.BitmapSize));
    for (size_t i = 0; i < def.Count; ++i) {
        const ToolDef& tool = def.Tools[i];
        if (tool.Kind == MenuItemKind::kSeparator) {
            bar->AddSeparator();
            continue;
        }
        // Only kCheck gives a toggle button. Any other kind that gets here, kRadio included,
        // becomes a plain push button.
        bar->AddTool(tool.Id, wxGetTranslation(tool.Label),
                     LoadBitmapFromArchive(tool.Bitmap, wxBITMAP_TYPE_PNG), wxNullBitmap,
                     tool.Kind == MenuItemKind::kCheck ? wxITEM_CHECK : wxITEM_NORMAL,
                     wxGetTranslation(tool.ShortHelp), wxGetTranslation(tool.LongHelp));
    }
    return bar;
}

// The tool and the separator in front of it.
void DeleteToolWithSeparator(wxToolBar* bar, int id) {
    if (bar == nullptr) return;
    // The position has to be read before the deletion, since the id can't be found afterwards.
    const int position = bar->GetToolPos(id);
    if (position == wxNOT_FOUND) return;
    bar->DeleteTool(id);
    // Deleting a tool does not move those in front of it: with the tool at 5 and its separator at
    // 4, the separator is still at 4 now. A tool at position 0 has nothing in front.
    if (position > 0) {
        const wxToolBarToolBase* before = bar->GetToolByPos(position - 1);
        if (before != nullptr && before->IsSeparator()) bar->DeleteToolByPos(position - 1);
    }
    // A toolbar shows added or removed tools properly only after it is realized again.
    bar->Realize();
}

void DeleteMenuItem(wxMenu* menu, int id) {
    // The menu may be null and the id absent, so callers can pass any pair without checking first;
    // wxMenu::Delete itself expects an item that exists.
    if (menu != nullptr && menu->FindItem(id) != nullptr) menu->Delete(id);
}

constexpr long kToolBarStyle = wxTB_FLAT | wxTB_NODIVIDER | wxTB_HORIZONTAL | wxNO_BORDER;

}  // namespace

void KestrixFrame::CreateMenuBar() {
    wxMenuBar* bar = new wxMenuBar;
    // Matched by position to the order of FrameMenus(): entries 0, 1, 4 and 6 are kept for later
    // changes, the null ones are only appended to the bar. Reordering the table without this array
    // would make the members point at the wrong menus.
    wxMenu** kept[] = {&fileMenu_, &viewMenu_, nullptr, nullptr, &toolsMenu_, nullptr, &helpMenu_};
    const MenuDef* menus = FrameMenus();
    for (size_t i = 0; i < FrameMenuCount(); ++i) {
        wxMenu* menu = BuildMenu(menus[i]);
        // The bound lets the table grow beyond the array; further menus are appended without being
        // kept.
        if (i < sizeof(kept) / sizeof(kept[0]) && kept[i] != nullptr) *kept[i] = menu;
        bar->Append(menu, wxGetTranslation(menus[i].Title));
    }
    // The seven menus only: no window menu of the MDI frame's own.
    SetWindowMenu(nullptr);
    SetMenuBar(bar);
    // SetAcceleratorTable replaces the whole table, so another frame-wide shortcut has to join
    // this entry in one array, with the count raised.
    wxAcceleratorEntry switcher(wxACCEL_CTRL, WXK_TAB, kCmdSwitchWindow);
    SetAcceleratorTable(wxAcceleratorTable(1, &switcher));
}

// A plain child window rather than the frame's own toolbar slot: on GTK the slot packs the
// toolbar outside the client area, where the pane manager, which places it, cannot move it.
void KestrixFrame::CreateMainToolbar() {
    mainToolbar_ = BuildToolBar(this, kMainToolBarId, kToolBarStyle, MainToolBar());
    mainToolbar_->Realize();
}

void KestrixFrame::CreateFullScreenToolbar() {
    fullScreenToolbar_ = BuildToolBar(this, kFullScreenToolBarId, kToolBarStyle | wxCLIP_SIBLINGS,
                                      FullScreenToolBar());
    const FrameSliderControls& controls = FullScreenSliderControls();
    // Controls appear in the order they are added, here left label, slider, right label after the
    // table's tools, and all must be in place before Realize.
    fullScreenToolbar_->AddControl(new wxStaticText(
        fullScreenToolbar_, kFrameSliderLeftLabelId, wxGetTranslation(controls.LeftLabel),
        wxDefaultPosition, wxDefaultSize, 0, "staticText"));
    // The range starts as 0 to 0, so the slider has nowhere to move until a real range is set.
    // Only the width is fixed, at 200; -1 leaves the height to the toolkit.
    frameSlider_ = new wxSlider(fullScreenToolbar_, kCmdFrameSlider, 0, 0, 0, wxDefaultPosition,
                                wxSize(200, -1), wxSL_HORIZONTAL, wxDefaultValidator, "slider");
    fullScreenToolbar_->AddControl(frameSlider_);
    frameLabel_ = new wxStaticText(fullScreenToolbar_, kFrameSliderRightLabelId,
                                   wxGetTranslation(controls.RightLabel), wxDefaultPosition,
                                   wxDefaultSize, 0, "staticText");
    fullScreenToolbar_->AddControl(frameLabel_);
    fullScreenToolbar_->Realize();
}

// Works on finished menus and toolbars, so it has to run after they are created; a toolbar that is
// still null is skipped and would keep the items of disabled features if built later.
void KestrixFrame::RemoveDisabledFeatureItems() {
    const struct {
        uint32_t Feature;
        int Id;
    } toolsItems[] = {
        {kCalculatorFeature, kCmdCalculator},
        {kGaugixEditorFeature, kCmdGaugixEditor},
        {kScriptEditorFeature, kCmdScriptEditor},
        {kPluginManagerFeature, kCmdPluginManager},
    };
    // Records whether at least one tool feature is on. With only the script editor enabled, the
    // other entries go but the Tools menu stays; with all five features off, the whole menu is
    // removed.
    bool anyTool = false;
    for (const auto& item : toolsItems) {
        if (IsEditionFeatureEnabled(item.Feature)) {
            anyTool = true;
        } else {
            DeleteMenuItem(toolsMenu_, item.Id);
        }
    }
    // Handled apart from the table above because this feature has items in two menus and both
    // toolbars, and takes the log file manager's item with it.
    if (IsEditionFeatureEnabled(kVehicleManagerFeature)) {
        anyTool = true;
    } else {
        DeleteMenuItem(fileMenu_, kCmdVehicleManager);
        DeleteMenuItem(toolsMenu_, kCmdVehicleManager);
        DeleteMenuItem(toolsMenu_, kCmdLogFileManager);
        DeleteToolWithSeparator(mainToolbar_, kCmdVehicleManager);
        DeleteToolWithSeparator(fullScreenToolbar_, kCmdVehicleManager);
    }
    wxMenuBar* bar = GetMenuBar();
    if (!anyTool && bar != nullptr) {
        // The menu is found by its translated title, so this text must stay equal to the title the
        // menu was appended with.
        const int index = bar->FindMenu(wxGetTranslation("&Tools"));
        if (index != wxNOT_FOUND) {
            // Remove only detaches the menu and hands it back, so it is deleted here. The member
            // is cleared next, because DeleteMenuItem accepts a null menu but not a dangling one.
            delete bar->Remove(static_cast<size_t>(index));
            toolsMenu_ = nullptr;
        }
    }
    if (!IsEditionFeatureEnabled(kUserHelpFeature)) DeleteMenuItem(helpMenu_, kCmdHelp);
    if (!IsEditionFeatureEnabled(kScriptApiHelpFeature))
        DeleteMenuItem(helpMenu_, kCmdScriptApiReference);
}

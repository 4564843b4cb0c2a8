// The pieces the gauge and graph settings dialogs share: the way their controls are made (spins,
// colour swatches, read-only combo boxes, check boxes, pages and two-column grids), the
// "Text Areas" page with its controls, how a text area is shown there and how its controls'
// values are stored, and the colour and font pickers over a field. GUI thread only.
#ifndef ORV_GAUGES_SETTINGS_DIALOG_PARTS_H
#define ORV_GAUGES_SETTINGS_DIALOG_PARTS_H

#include <functional>
#include <initializer_list>

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "dashboards/core/dashboard_records.h"
#include "dashboards/dashboard_item_kinds.h"
#include "dashboards/item_settings_support.h"

class DashboardBoxPrompts;
class DashboardItemInfo;
struct DashboardSettingsDialogSetup;
struct FrameFileDialogDef;
class wxCheckBox;
class wxColour;
class wxComboBox;
class wxFlexGridSizer;
class wxFont;
class wxListBox;
class wxNotebook;
class wxPanel;
class wxSpinCtrl;
class wxTextCtrl;
class wxWindow;

// Marks a page rewrite, during which the controls' events are not the user's.
class SettingsDialogRefreshScope {
public:
    explicit SettingsDialogRefreshScope(int& depth) : depth_(depth) { ++depth_; }
    ~SettingsDialogRefreshScope() { --depth_; }
    SettingsDialogRefreshScope(const SettingsDialogRefreshScope&) = delete;
    SettingsDialogRefreshScope& operator=(const SettingsDialogRefreshScope&) = delete;

private:
    int& depth_;
};

// A spin control with arrow keys, text "0" and value 0 in the range.
wxSpinCtrl* SettingsDialogSpin(wxWindow* parent, int id, int minimum, int maximum,
                               const wxSize& size = wxDefaultSize);
// A read-only text box with no text whose background shows a colour.
wxTextCtrl* SettingsDialogSwatch(wxWindow* parent, int id, const wxSize& size = wxDefaultSize);
wxComboBox* SettingsDialogCombo(wxWindow* parent, int id, const wxArrayString& items);
// An unchecked check box.
wxCheckBox* SettingsDialogCheck(wxWindow* parent, int id, const wxString& label);
// The texts translated.
wxArrayString SettingsDialogItems(std::initializer_list<const char*> texts);
// A notebook page; a top-level one is 100 x 80 pixels and clips its children.
wxPanel* SettingsDialogPage(wxWindow* notebook, int id, bool topLevel);
// A two-column grid without gaps, its second column growing when asked.
wxFlexGridSizer* SettingsDialogGrid(bool growSecond = true);
// A right-aligned translated label and its control as one row of a two-column grid.
void SettingsDialogRow(wxFlexGridSizer* grid, wxWindow* page, const char* label, wxWindow* control);
// A row of a two-column grid with the translated label, the swatch and a "Pick Color" button:
// the swatch with proportion swatchProportion in a box that is the grid cell, added with the
// cell's proportion and flags. Returns the swatch.
wxTextCtrl* SettingsDialogColourRow(wxFlexGridSizer* grid, wxWindow* page, const char* label,
                                    int swatchId, int buttonId, int cellFlags,
                                    int swatchProportion = 1, int cellProportion = 0);

// The swatch shows the colour as its background.
void SettingsDialogShowColour(wxTextCtrl* swatch, const DashColor& color);
// The text, written only when it differs, without a change event.
void SettingsDialogSetText(wxTextCtrl* text, const wxString& value);
// The text area's font as the sample and the font dialog show it; a stored size of 0 (a file
// can hold it) shows at the normal size.
wxFont SettingsDialogAreaFont(const DashboardFont& font);

// The colour picker over parent preset with the field; OK stores the chosen colour. True on OK.
bool PickSettingsColour(DashboardBoxPrompts& prompts, wxWindow* parent, DashColor& field);
// The font picker over parent preset with the area's font and text colour; OK stores the
// chosen face, size, style, weight (by the records' weight rule) and underline, but not the
// font dialog's colour. True on OK.
bool PickSettingsFont(DashboardBoxPrompts& prompts, wxWindow* parent, DashboardFont& font);

// The template buttons. Load: the open dialog of def, then load with the chosen path; a false
// answer shows the translated invalid message as an error. Save: the save dialog of def (the
// extension added, the overwrite question asked), then save with the path; a false answer shows
// the translated failed message. Reset: the translated question; true on Yes.
void LoadSettingsTemplate(DashboardBoxPrompts& prompts, wxWindow* parent,
                          const FrameFileDialogDef& def, const char* invalidMessage,
                          const std::function<bool(const wxString& path)>& load);
void SaveSettingsTemplate(DashboardBoxPrompts& prompts, wxWindow* parent,
                          const FrameFileDialogDef& def, const char* failedMessage,
                          const std::function<bool(const wxString& path)>& save);

// A kind's settings command: the dialog over parent with the setup, handed the working copy
// (an Item, else nothing runs), which takes the dialog's result on OK; true when it ended with
// OK.
template <class Dialog, class Item, void (Dialog::*SetItem)(const Item&),
          Item (Dialog::*GetItem)() const>
bool RunItemSettingsDialog(wxWindow* parent, const DashboardSettingsDialogSetup& setup,
                           DashboardItemInfo& workingCopy) {
    auto* item = dynamic_cast<Item*>(&workingCopy);
    if (item == nullptr) return false;
    Dialog dialog(parent, setup.id, setup.title, wxDefaultPosition, setup.size, setup.style);
    (dialog.*SetItem)(*item);
    if (dialog.ShowModal() != wxID_OK) return false;
    *item = (dialog.*GetItem)();
    return true;
}

// The window ids of a "Text Areas" page.
struct TextAreaPageIds {
    int list, visible, highlightAll, sample, font, background, textColor, autoSizeFont,
        transparentBackground, horzJustify, vertJustify, minDigits, formatString, rotationAngle,
        left, top, width, height;
};

// The controls of a "Text Areas" page; null until the page is built.
struct TextAreaPageControls {
    wxListBox* list = nullptr;
    wxCheckBox *visible = nullptr, *highlightAll = nullptr;
    wxTextCtrl* sample = nullptr;
    wxCheckBox *autoSizeFont = nullptr, *transparentBackground = nullptr;
    wxComboBox *horzJustify = nullptr, *vertJustify = nullptr;
    wxSpinCtrl *minDigits = nullptr, *rotationAngle = nullptr;
    wxTextCtrl* formatString = nullptr;
    wxSpinCtrl *left = nullptr, *top = nullptr, *width = nullptr, *height = nullptr;

    // The list's selection, 0 when it has none or one beyond count.
    int Selected(int count) const;
    // Every control from the area. Visible, Left and Top are enabled only when placed; an area
    // that is not placed shows 0 for Left and Top.
    void Show(const DashboardTextArea& area, bool highlightAllAreas, bool placed);
};

// Builds the page "Text Areas" with the list of the translated area names on the notebook,
// adds it (not selected) and fills controls.
void BuildTextAreaPage(wxNotebook* notebook, int pageId, const TextAreaPageIds& ids,
                       const wxArrayString& names, TextAreaPageControls& controls);

// What a change of one of the page's controls stores into the area; false for an id that is
// no such control (the list, Highlight All and the buttons are the dialog's). The spins give
// value; Left and Top are stored only when placed.
bool StoreTextAreaSpin(const TextAreaPageIds& ids, int id, int value, bool placed,
                       DashboardTextArea& area);
bool StoreTextAreaControl(const TextAreaPageIds& ids, const TextAreaPageControls& controls, int id,
                          DashboardTextArea& area);

#endif

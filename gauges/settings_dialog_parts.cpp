/*
 * Builds the controls of a settings page and moves values between them and a dashboard record.
 * BuildTextAreaPage makes its page from the small factories above it and fills
 * TextAreaPageControls with pointers to windows that the wx window tree owns. Show then carries a
 * DashboardTextArea into those controls, and the two Store functions carry one changed control
 * back, picked by its window id. The pickers and template helpers go through DashboardBoxPrompts
 * and touch a record or run a callback only after the user confirms. The page must be built before
 * Show or StoreTextAreaControl runs, since both use the pointers unchecked.
 */
#include "gauges/settings_dialog_parts.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/font.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <utility>

#include "dashboards/dashboard_box_host.h"
#include "dashboards/dashboard_item_info.h"
#include "gauges/core/gauge_settings_rules.h"

wxSpinCtrl* SettingsDialogSpin(wxWindow* parent, int id, int minimum, int maximum,
                               const wxSize& size) {
    return new wxSpinCtrl(parent, id, "0", wxDefaultPosition, size, wxSP_ARROW_KEYS, minimum,
                          maximum, 0);
}

wxTextCtrl* SettingsDialogSwatch(wxWindow* parent, int id, const wxSize& size) {
    return new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, size, wxTE_READONLY);
}

wxComboBox* SettingsDialogCombo(wxWindow* parent, int id, const wxArrayString& items) {
    return new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, items,
                          wxCB_READONLY);
}

wxCheckBox* SettingsDialogCheck(wxWindow* parent, int id, const wxString& label) {
    auto* check = new wxCheckBox(parent, id, label);
    check->SetValue(false);
    return check;
}

// The translation is looked up on each call, so the texts follow the locale in force when the page
// is built.
wxArrayString SettingsDialogItems(std::initializer_list<const char*> texts) {
    wxArrayString items;
    for (const char* text : texts) items.Add(wxGetTranslation(text));
    return items;
}

wxPanel* SettingsDialogPage(wxWindow* notebook, int id, bool topLevel) {
    return new wxPanel(notebook, id, wxDefaultPosition, topLevel ? wxSize(100, 80) : wxDefaultSize,
                       topLevel ? wxTAB_TRAVERSAL | wxCLIP_CHILDREN : wxTAB_TRAVERSAL);
}

wxFlexGridSizer* SettingsDialogGrid(bool growSecond) {
    // Zero rows lets the sizer add as many as its cells need; column index 1 below is the second
    // column, the one holding the controls.
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    if (growSecond) grid->AddGrowableCol(1);
    return grid;
}

// The grid fills left to right, so a row exists only because exactly two cells are added here. A
// caller that adds a single cell by itself shifts every later label into the control column.
void SettingsDialogRow(wxFlexGridSizer* grid, wxWindow* page, const char* label,
                       wxWindow* control) {
    grid->Add(new wxStaticText(page, wxID_STATIC, wxGetTranslation(label)), 0,
              wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(control, 0, wxEXPAND | wxALL, 5);
}

wxTextCtrl* SettingsDialogColourRow(wxFlexGridSizer* grid, wxWindow* page, const char* label,
                                    int swatchId, int buttonId, int cellFlags, int swatchProportion,
                                    int cellProportion) {
    grid->Add(new wxStaticText(page, wxID_STATIC, wxGetTranslation(label)), 0,
              wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The box sizer counts as one cell, which keeps the row at two cells like SettingsDialogRow.
    // The border of 5 applies only to the sides named in cellFlags, so flags without wxALL or a
    // side flag give no border.
    grid->Add(row, cellProportion, cellFlags, 5);
    wxTextCtrl* swatch = SettingsDialogSwatch(page, swatchId);
    row->Add(swatch, swatchProportion, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->Add(new wxButton(page, buttonId, _("Pick Color")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return swatch;
}

void SettingsDialogShowColour(wxTextCtrl* swatch, const DashColor& color) {
    swatch->SetBackgroundColour(DashColour(color));
    // Setting a background colour does not by itself repaint a window already on screen, so the
    // new colour needs this call to show.
    swatch->Refresh();
}

void SettingsDialogSetText(wxTextCtrl* text, const wxString& value) {
    // ChangeValue sends no text event, so a page rewrite does not come back as an edit. Skipping
    // equal text also leaves the caret alone: when the user's typing is stored and the page is
    // rewritten from the record, the box already holds that text.
    if (text->GetValue() != value) text->ChangeValue(value);
}

wxFont SettingsDialogAreaFont(const DashboardFont& font) {
    // A negative size is replaced as well as 0. Only the font being made gets the substitute; the
    // record keeps its stored size.
    const int32_t size = font.font_size > 0 ? font.font_size : wxNORMAL_FONT->GetPointSize();
    return MakeDashboardFont(font, size);
}

bool PickSettingsColour(DashboardBoxPrompts& prompts, wxWindow* parent, DashColor& field) {
    // The picker works on a local copy, so a cancel leaves the field as it was. Only red, green
    // and blue are stored back; an alpha value is dropped.
    wxColour colour = DashColour(field);
    if (!prompts.ChooseColour(parent, colour)) return false;
    field = DashColor{colour.Red(), colour.Green(), colour.Blue()};
    return true;
}

bool PickSettingsFont(DashboardBoxPrompts& prompts, wxWindow* parent, DashboardFont& font) {
    // The dialog starts from the font as shown, with the normal size standing in for a stored 0.
    // Since the point size is stored on OK, such a record then gets a real size in place of its 0.
    wxFont chosen = SettingsDialogAreaFont(font);
    // The font dialog's colour is shown but not taken.
    wxColour colour = DashColour(font.font_color);
    // Nothing is written to the record before this test, so a cancel or an invalid font leaves all
    // its fields unchanged.
    if (!prompts.ChooseFont(parent, chosen, colour) || !chosen.IsOk()) return false;
    font.face_name = chosen.GetFaceName();
    font.font_size = chosen.GetPointSize();
    font.font_style = chosen.GetStyle();
    font.font_weight = StoredFontWeight(chosen.GetNumericWeight());
    font.is_underline = chosen.GetUnderlined();
    return true;
}

void LoadSettingsTemplate(DashboardBoxPrompts& prompts, wxWindow* parent,
                          const FrameFileDialogDef& def, const char* invalidMessage,
                          const std::function<bool(const wxString& path)>& load) {
    wxString path;
    // The order of the operands matters: a cancelled file dialog returns before load is called,
    // and a load that succeeds returns too. Only a chosen path whose load answers false reaches
    // the message.
    if (!prompts.ChooseFile(def, parent, path) || load(path)) return;
    prompts.ShowMessage(wxGetTranslation(invalidMessage), _("Error"),
                        wxOK | wxICON_ERROR | wxCENTRE, parent);
}

void SaveSettingsTemplate(DashboardBoxPrompts& prompts, wxWindow* parent,
                          const FrameFileDialogDef& def, const char* failedMessage,
                          const std::function<bool(const wxString& path)>& save) {
    wxString path;
    // As in loading, a cancel ends here without calling save and without a message; only a false
    // answer from save goes on to the error.
    if (!ChooseDashboardSavePath(prompts, def, parent, path) || save(path)) return;
    prompts.ShowMessage(wxGetTranslation(failedMessage), _("Error"), wxOK | wxICON_ERROR | wxCENTRE,
                        parent);
}

int TextAreaPageControls::Selected(int count) const {
    const int selection = list != nullptr ? list->GetSelection() : 0;
    // wxListBox gives -1 when nothing is selected, which becomes 0 here. With count 3, selection 2
    // stays 2 and selection 3 becomes 0. A count of 0 also yields 0, so the caller must have at
    // least one area before using the result as an index.
    return selection >= 0 && selection < count ? selection : 0;
}

void TextAreaPageControls::Show(const DashboardTextArea& area, bool highlightAllAreas,
                                bool placed) {
    visible->Enable(placed);
    visible->SetValue(area.active);
    sample->SetFont(SettingsDialogAreaFont(area.font_info));
    sample->SetBackgroundColour(DashColour(area.background_color));
    sample->SetForegroundColour(DashColour(area.font_info.font_color));
    sample->Refresh();
    autoSizeFont->SetValue(area.auto_size_font);
    transparentBackground->SetValue(area.transparent_background);
    // The record holds a justification code, not a combo row, so it is converted here;
    // StoreTextAreaControl converts the row back with the matching Code function.
    horzJustify->SetSelection(GaugeHorzJustificationItem(area.horz_justification));
    vertJustify->SetSelection(GaugeVertJustificationItem(area.vert_justification));
    minDigits->SetValue(area.min_digits);
    SettingsDialogSetText(formatString, area.format);
    highlightAll->SetValue(highlightAllAreas);
    left->Enable(placed);
    top->Enable(placed);
    // The 0 is for display only and the area's own x and y stay untouched. Width and height are
    // shown and remain editable whether or not the area is placed.
    left->SetValue(placed ? GaugeSpinValue(area.area.x) : 0);
    top->SetValue(placed ? GaugeSpinValue(area.area.y) : 0);
    width->SetValue(GaugeSpinValue(area.area.width));
    height->SetValue(GaugeSpinValue(area.area.height));
    rotationAngle->SetValue(GaugeSpinValue(area.rotation_angle));
}

void BuildTextAreaPage(wxNotebook* notebook, int pageId, const TextAreaPageIds& ids,
                       const wxArrayString& names, TextAreaPageControls& c) {
    wxPanel* page = SettingsDialogPage(notebook, pageId, true);
    page->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    page->GetSizer()->Add(row, 0, wxEXPAND | wxALL, 5);

    auto* listGroup = new wxStaticBoxSizer(wxVERTICAL, page, _("Text Area List"));
    row->Add(listGroup, 1, wxEXPAND | wxALL, 5);
    c.list = new wxListBox(page, ids.list, wxDefaultPosition, wxDefaultSize, names, wxLB_SINGLE);
    listGroup->Add(c.list, 1, wxEXPAND | wxALL, 5);
    c.visible = SettingsDialogCheck(page, ids.visible, _("Visible"));
    listGroup->Add(c.visible, 0, wxALL, 5);
    c.highlightAll = SettingsDialogCheck(page, ids.highlightAll, _("Highlight All"));
    listGroup->Add(c.highlightAll, 0, wxALL, 5);

    auto* rightColumn = new wxBoxSizer(wxVERTICAL);
    row->Add(rightColumn, 0, wxEXPAND, 5);
    auto* fontGroup = new wxStaticBoxSizer(wxVERTICAL, page, _("Font and Colors"));
    rightColumn->Add(fontGroup, 0, wxEXPAND | wxALL, 5);
    auto* fontRow = new wxBoxSizer(wxHORIZONTAL);
    fontGroup->Add(fontRow, 0, wxEXPAND, 5);
    c.sample = new wxTextCtrl(page, ids.sample, _("Sample Text"), wxDefaultPosition, wxDefaultSize,
                              wxTE_READONLY | wxTE_CENTRE);
    fontRow->Add(c.sample, 1, wxFIXED_MINSIZE | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // make_pair turns each literal into a const char*. Without that the three labels would be
    // arrays of different lengths and the braced list could not have a single element type.
    for (const auto& button :
         {std::make_pair(ids.font, "Font"), std::make_pair(ids.background, "Background Color"),
          std::make_pair(ids.textColor, "Text Color")}) {
        fontRow->Add(new wxButton(page, button.first, wxGetTranslation(button.second)), 0,
                     wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }
    auto* checkRow = new wxBoxSizer(wxHORIZONTAL);
    fontGroup->Add(checkRow, 0, wxEXPAND, 5);
    c.autoSizeFont = SettingsDialogCheck(page, ids.autoSizeFont, _("Auto Size Font"));
    checkRow->Add(c.autoSizeFont, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    c.transparentBackground =
        SettingsDialogCheck(page, ids.transparentBackground, _("Transparent Background"));
    checkRow->Add(c.transparentBackground, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* groups = new wxBoxSizer(wxHORIZONTAL);
    rightColumn->Add(groups, 1, wxEXPAND, 5);
    auto* formatting = new wxStaticBoxSizer(wxVERTICAL, page, _("Formatting"));
    groups->Add(formatting, 0, wxEXPAND | wxALL, 5);
    wxFlexGridSizer* grid = SettingsDialogGrid();
    formatting->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    // The row order is part of the contract with GaugeHorzJustificationItem and
    // GaugeHorzJustificationCode, which work on row numbers: Left is 0, Right 1, Center 2.
    // Reordering the texts alone would make the combo show and store the wrong justification.
    c.horzJustify = SettingsDialogCombo(page, ids.horzJustify,
                                        SettingsDialogItems({"Left", "Right", "Center"}));
    SettingsDialogRow(grid, page, "H Justify:", c.horzJustify);
    // Here too the rows are tied to the conversion functions by position: Top is 0, Bottom 1,
    // Center 2.
    c.vertJustify = SettingsDialogCombo(page, ids.vertJustify,
                                        SettingsDialogItems({"Top", "Bottom", "Center"}));
    SettingsDialogRow(grid, page, "V Justify:", c.vertJustify);
    c.minDigits = SettingsDialogSpin(page, ids.minDigits, 0, 10);
    SettingsDialogRow(grid, page, "Min Digits:", c.minDigits);
    c.formatString = new wxTextCtrl(page, ids.formatString);
    SettingsDialogRow(grid, page, "Format String:", c.formatString);
    c.rotationAngle = SettingsDialogSpin(page, ids.rotationAngle, 0, 360);
    SettingsDialogRow(grid, page, "Rotation Angle:", c.rotationAngle);

    auto* boundaries = new wxStaticBoxSizer(wxVERTICAL, page, _("Boundaries"));
    groups->Add(boundaries, 0, wxEXPAND | wxALL, 5);
    // The variable is reused for a second grid; the first already belongs to the formatting
    // group's sizer.
    grid = SettingsDialogGrid();
    boundaries->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    c.left = SettingsDialogSpin(page, ids.left, 0, 100);
    SettingsDialogRow(grid, page, "Left:", c.left);
    c.top = SettingsDialogSpin(page, ids.top, 0, 100);
    SettingsDialogRow(grid, page, "Top:", c.top);
    c.width = SettingsDialogSpin(page, ids.width, 0, 100);
    SettingsDialogRow(grid, page, "Width:", c.width);
    c.height = SettingsDialogSpin(page, ids.height, 0, 100);
    SettingsDialogRow(grid, page, "Height:", c.height);

    notebook->AddPage(page, _("Text Areas"), false);
}

// The ids are run-time members of the struct, not constants, so they are compared one by one
// instead of in a switch.
bool StoreTextAreaSpin(const TextAreaPageIds& ids, int id, int value, bool placed,
                       DashboardTextArea& area) {
    if (id == ids.minDigits) {
        area.min_digits = value;
    } else if (id == ids.rotationAngle) {
        area.rotation_angle = value;
    } else if (id == ids.left) {
        // For an area that is not placed the value is dropped but the answer is still true,
        // because the id was recognised. With id left, value 25 and placed false, x keeps its old
        // value and the caller sees a handled control.
        if (placed) area.area.x = value;
    } else if (id == ids.top) {
        if (placed) area.area.y = value;
    } else if (id == ids.width) {
        area.area.width = value;
    } else if (id == ids.height) {
        area.area.height = value;
    } else {
        return false;
    }
    return true;
}

bool StoreTextAreaControl(const TextAreaPageIds& ids, const TextAreaPageControls& c, int id,
                          DashboardTextArea& area) {
    if (id == ids.visible) {
        area.active = c.visible->GetValue();
    } else if (id == ids.autoSizeFont) {
        area.auto_size_font = c.autoSizeFont->GetValue();
    } else if (id == ids.transparentBackground) {
        area.transparent_background = c.transparentBackground->GetValue();
    } else if (id == ids.horzJustify) {
        area.horz_justification = GaugeHorzJustificationCode(c.horzJustify->GetSelection());
    } else if (id == ids.vertJustify) {
        area.vert_justification = GaugeVertJustificationCode(c.vertJustify->GetSelection());
    } else if (id == ids.formatString) {
        const wxString typed = c.formatString->GetValue();
        // Text equal to the stored format answers false although the id is known, so false here
        // also means that nothing changed. A caller can therefore take true as a sign that the
        // record was written.
        if (typed == area.format) return false;
        area.format = typed;
    } else {
        return false;
    }
    return true;
}

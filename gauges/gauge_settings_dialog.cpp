/*
 * Builds a tabbed editor for one gauge and keeps a working copy in step with its controls and a
 * live preview. An edit is converted, written into working_ and followed by a refresh of its page,
 * which reads the controls' values back from working_ and pushes a copy to the preview. Since
 * setting a control can send the same event as typing, refreshes run under a scope on refreshing_,
 * and the handlers that store control values ask Editing() first. The controls must exist before
 * any refresh, so the first one runs at the end of Create.
 */
#include "gauges/gauge_settings_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <initializer_list>
#include <utility>

#include "app/core/frame_file_dialogs.h"
#include "dashboards/core/box_element.h"
#include "dashboards/dash_board.h"
#include "dashboards/dashboard_box.h"
#include "dashboards/dashboard_box_host.h"
#include "dashboards/dashboard_item_kinds.h"
#include "gauges/core/gauge_settings_rules.h"
#include "gauges/settings_dialog_parts.h"

// This macro gives the class its wxWidgets run-time type information but no creation by name,
// which would need wxIMPLEMENT_DYNAMIC_CLASS.
wxIMPLEMENT_CLASS(GaugeSettingsDialog, wxDialog);

// In the band arrays index i is always the same row, so an event's id is turned back into a band
// by its position. The fifth row breaks the step of 5 between the others (10191, 10196, 10201,
// 10206, then 10212), so the band cannot be computed from the id. The event table repeats these
// numbers as literals, and both places have to change together.
const int GaugeSettingsDialog::kBandNumberIds[kGaugeBandCount] = {10115, 10116, 10117, 10118,
                                                                  10211};
const int GaugeSettingsDialog::kBandActiveIds[kGaugeBandCount] = {10191, 10196, 10201, 10206,
                                                                  10212};
const int GaugeSettingsDialog::kBandFromIds[kGaugeBandCount] = {10192, 10197, 10202, 10207, 10213};
const int GaugeSettingsDialog::kBandToLabelIds[kGaugeBandCount] = {10193, 10198, 10203, 10208,
                                                                   10214};
const int GaugeSettingsDialog::kBandToIds[kGaugeBandCount] = {10194, 10199, 10204, 10209, 10215};
const int GaugeSettingsDialog::kBandSwatchIds[kGaugeBandCount] = {10139, 10140, 10141, 10142,
                                                                  10143};
const int GaugeSettingsDialog::kBandButtonIds[kGaugeBandCount] = {10195, 10200, 10205, 10210,
                                                                  10216};
// In the tick arrays the index is the tick set: 0 large, 1 medium, 2 small, the order of the
// titles in CreateTicksPage. The event table repeats these ids as literals too.
const int GaugeSettingsDialog::kTickCountIds[kGaugeTickSetCount] = {10145, 10150, 10155};
const int GaugeSettingsDialog::kTickLengthIds[kGaugeTickSetCount] = {10146, 10151, 10156};
const int GaugeSettingsDialog::kTickWidthIds[kGaugeTickSetCount] = {10147, 10152, 10157};
const int GaugeSettingsDialog::kTickButtonIds[kGaugeTickSetCount] = {10148, 10153, 10158};
const int GaugeSettingsDialog::kTickSwatchIds[kGaugeTickSetCount] = {10149, 10154, 10159};

// The shared text-area page code gets its control ids from this table, both when the page is built
// and when an edit is stored. The values are matched by position, so their order must follow the
// fields of TextAreaPageIds.
const TextAreaPageIds GaugeSettingsDialog::kTextAreaIds = {ID_TEXT_AREA_LIST,
                                                           ID_TEXT_AREA_VISIBLE,
                                                           ID_HIGHLIGHT_ALL,
                                                           ID_SAMPLE_TEXT,
                                                           ID_FONT,
                                                           ID_TEXT_BACKGROUND,
                                                           ID_TEXT_COLOR,
                                                           ID_AUTO_SIZE_FONT,
                                                           ID_TRANSPARENT_BACKGROUND,
                                                           ID_HORZ_JUSTIFY,
                                                           ID_VERT_JUSTIFY,
                                                           ID_MIN_DIGITS,
                                                           ID_FORMAT_STRING,
                                                           ID_ROTATION_ANGLE,
                                                           ID_TEXT_AREA_LEFT,
                                                           ID_TEXT_AREA_TOP,
                                                           ID_TEXT_AREA_WIDTH,
                                                           ID_TEXT_AREA_HEIGHT};

namespace {

// wxTRANSLATE only marks a text for the message catalogue and yields it unchanged, so the
// translation has to be looked up where the text is used. The filter alternates descriptions and
// patterns, separated by bars.
const char kGaugeDialogTemplateFilter[] =
    wxTRANSLATE("Virtual Gauge Templates (*.vgt)|*.vgt|All Files (*)|*");
// The third value is what separates this definition from the saving one below: false here, true
// there.
const FrameFileDialogDef kGaugeDialogLoadTemplate = {wxTRANSLATE("Load Gauge"),
                                                     kGaugeDialogTemplateFilter, false, "vgt"};
const FrameFileDialogDef kGaugeDialogSaveTemplate = {wxTRANSLATE("Save Gauge"),
                                                     kGaugeDialogTemplateFilter, true, "vgt"};
// 80 pixels wide; GTK's spin buttons need more than 20 pixels of height, so theirs is kept.
const wxSize kGaugeDialogNeedleSpinSize(80, -1);

// The index of id in ids, or -1.
template <size_t N>
int GaugeDialogIndexOf(const int (&ids)[N], int id) {
    // The array's length is deduced from the argument, so the same function serves the band and
    // the tick arrays. In kBandActiveIds, for example, 10201 gives 2 and 10212 gives 4.
    for (size_t i = 0; i < N; ++i) {
        if (ids[i] == id) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// The event table's shorthand for the dialog.
using GaugeDlg = GaugeSettingsDialog;

// clang-format off
wxBEGIN_EVENT_TABLE(GaugeSettingsDialog, wxDialog)
    EVT_NOTEBOOK_PAGE_CHANGED(GaugeDlg::ID_SETTINGS_NOTEBOOK, GaugeDlg::OnPageChanged)
    EVT_BUTTON(GaugeDlg::ID_SELECT_PID, GaugeDlg::OnSelectParameter)
    EVT_RADIOBUTTON(GaugeDlg::ID_ENGLISH, GaugeDlg::OnUnitSystem)
    EVT_RADIOBUTTON(GaugeDlg::ID_METRIC, GaugeDlg::OnUnitSystem)
    EVT_COMBOBOX(GaugeDlg::ID_GAUGE_TYPE, GaugeDlg::OnGaugeTypeSelected)
    EVT_TEXT(GaugeDlg::ID_RANGE_MINIMUM, GaugeDlg::OnRangeText)
    EVT_TEXT(GaugeDlg::ID_RANGE_MAXIMUM, GaugeDlg::OnRangeText)
    EVT_BUTTON(GaugeDlg::ID_BACKGROUND_BUTTON, GaugeDlg::OnColourButton)
    EVT_BUTTON(GaugeDlg::ID_FACE_BUTTON, GaugeDlg::OnColourButton)
    EVT_BUTTON(GaugeDlg::ID_OUTLINE_BUTTON, GaugeDlg::OnColourButton)
    EVT_TEXT(GaugeDlg::ID_OUTLINE_WIDTH, GaugeDlg::OnMetricsSpinText)
    EVT_COMBOBOX(GaugeDlg::ID_MULTIPLIER, GaugeDlg::OnMultiplierSelected)
    EVT_TEXT(GaugeDlg::ID_MARGIN, GaugeDlg::OnMetricsSpinText)
    EVT_TEXT(GaugeDlg::ID_BORDER_OFFSET, GaugeDlg::OnMetricsSpinText)
    EVT_TEXT(GaugeDlg::ID_ARC_START, GaugeDlg::OnMetricsSpinText)
    EVT_TEXT(GaugeDlg::ID_ARC_SWEEP, GaugeDlg::OnMetricsSpinText)
    EVT_TEXT(GaugeDlg::ID_BAR_LEFT, GaugeDlg::OnMetricsSpinText)
    EVT_TEXT(GaugeDlg::ID_BAR_TOP, GaugeDlg::OnMetricsSpinText)
    EVT_TEXT(GaugeDlg::ID_BAR_WIDTH, GaugeDlg::OnMetricsSpinText)
    EVT_TEXT(GaugeDlg::ID_BAR_HEIGHT, GaugeDlg::OnMetricsSpinText)
    EVT_CHOICE(GaugeDlg::ID_BAR_ORIENTATION, GaugeDlg::OnBarChoice)
    EVT_CHOICE(GaugeDlg::ID_BAR_DIRECTION, GaugeDlg::OnBarChoice)
    EVT_CHOICE(GaugeDlg::ID_BAR_LABEL_POSITION, GaugeDlg::OnBarChoice)
    EVT_TEXT(GaugeDlg::ID_BAR_START_POSITION, GaugeDlg::OnMetricsNumberText)
    EVT_TEXT(GaugeDlg::ID_METER_RADIUS, GaugeDlg::OnMetricsNumberText)
    EVT_TEXT(GaugeDlg::ID_METER_CENTER_ANGLE, GaugeDlg::OnMetricsNumberText)
    EVT_TEXT(GaugeDlg::ID_METER_SWEEP, GaugeDlg::OnMetricsNumberText)
    EVT_TEXT(GaugeDlg::ID_METER_OFFSET_X, GaugeDlg::OnMetricsSpinText)
    EVT_TEXT(GaugeDlg::ID_METER_OFFSET_Y, GaugeDlg::OnMetricsSpinText)
    EVT_CHECKBOX(GaugeDlg::ID_DRAW_OUTER_BORDER, GaugeDlg::OnDrawOuterBorder)
    EVT_CHECKBOX(10191, GaugeDlg::OnBandActive)
    EVT_TEXT(10192, GaugeDlg::OnBandText)
    EVT_TEXT(10194, GaugeDlg::OnBandText)
    EVT_BUTTON(10195, GaugeDlg::OnColourButton)
    EVT_CHECKBOX(10196, GaugeDlg::OnBandActive)
    EVT_TEXT(10197, GaugeDlg::OnBandText)
    EVT_TEXT(10199, GaugeDlg::OnBandText)
    EVT_BUTTON(10200, GaugeDlg::OnColourButton)
    EVT_CHECKBOX(10201, GaugeDlg::OnBandActive)
    EVT_TEXT(10202, GaugeDlg::OnBandText)
    EVT_TEXT(10204, GaugeDlg::OnBandText)
    EVT_BUTTON(10205, GaugeDlg::OnColourButton)
    EVT_CHECKBOX(10206, GaugeDlg::OnBandActive)
    EVT_TEXT(10207, GaugeDlg::OnBandText)
    EVT_TEXT(10209, GaugeDlg::OnBandText)
    EVT_BUTTON(10210, GaugeDlg::OnColourButton)
    EVT_CHECKBOX(10212, GaugeDlg::OnBandActive)
    EVT_TEXT(10213, GaugeDlg::OnBandText)
    EVT_TEXT(10215, GaugeDlg::OnBandText)
    EVT_BUTTON(10216, GaugeDlg::OnColourButton)
    EVT_LISTBOX(GaugeDlg::ID_NEEDLE_LIST, GaugeDlg::OnNeedleSelected)
    EVT_CHECKBOX(GaugeDlg::ID_SHOW_PIVOT, GaugeDlg::OnShowPivot)
    EVT_CHECKBOX(GaugeDlg::ID_SHOW_NEEDLE, GaugeDlg::OnShowNeedle)
    EVT_BUTTON(GaugeDlg::ID_NEEDLE_BORDER_BUTTON, GaugeDlg::OnColourButton)
    EVT_BUTTON(GaugeDlg::ID_NEEDLE_FILL_BUTTON, GaugeDlg::OnColourButton)
    EVT_SPINCTRL(GaugeDlg::ID_NEEDLE_LENGTH, GaugeDlg::OnSpin)
    EVT_TEXT(GaugeDlg::ID_NEEDLE_LENGTH, GaugeDlg::OnSpinText)
    EVT_SPINCTRL(GaugeDlg::ID_NEEDLE_WIDTH, GaugeDlg::OnSpin)
    EVT_TEXT(GaugeDlg::ID_NEEDLE_WIDTH, GaugeDlg::OnSpinText)
    EVT_CHOICE(GaugeDlg::ID_NEEDLE_TYPE, GaugeDlg::OnNeedleType)
    EVT_LISTBOX(GaugeDlg::ID_TEXT_AREA_LIST, GaugeDlg::OnTextAreaSelected)
    EVT_CHECKBOX(GaugeDlg::ID_TEXT_AREA_VISIBLE, GaugeDlg::OnTextAreaControl)
    EVT_CHECKBOX(GaugeDlg::ID_HIGHLIGHT_ALL, GaugeDlg::OnHighlightAll)
    EVT_BUTTON(GaugeDlg::ID_FONT, GaugeDlg::OnFont)
    EVT_BUTTON(GaugeDlg::ID_TEXT_BACKGROUND, GaugeDlg::OnColourButton)
    EVT_BUTTON(GaugeDlg::ID_TEXT_COLOR, GaugeDlg::OnColourButton)
    EVT_CHECKBOX(GaugeDlg::ID_AUTO_SIZE_FONT, GaugeDlg::OnTextAreaControl)
    EVT_CHECKBOX(GaugeDlg::ID_TRANSPARENT_BACKGROUND, GaugeDlg::OnTextAreaControl)
    EVT_COMBOBOX(GaugeDlg::ID_HORZ_JUSTIFY, GaugeDlg::OnTextAreaControl)
    EVT_COMBOBOX(GaugeDlg::ID_VERT_JUSTIFY, GaugeDlg::OnTextAreaControl)
    EVT_SPINCTRL(GaugeDlg::ID_MIN_DIGITS, GaugeDlg::OnSpin)
    EVT_TEXT(GaugeDlg::ID_MIN_DIGITS, GaugeDlg::OnSpinText)
    EVT_TEXT(GaugeDlg::ID_FORMAT_STRING, GaugeDlg::OnTextAreaControl)
    EVT_SPINCTRL(GaugeDlg::ID_ROTATION_ANGLE, GaugeDlg::OnSpin)
    EVT_TEXT(GaugeDlg::ID_ROTATION_ANGLE, GaugeDlg::OnSpinText)
    EVT_SPINCTRL(GaugeDlg::ID_TEXT_AREA_LEFT, GaugeDlg::OnSpin)
    EVT_TEXT(GaugeDlg::ID_TEXT_AREA_LEFT, GaugeDlg::OnSpinText)
    EVT_SPINCTRL(GaugeDlg::ID_TEXT_AREA_TOP, GaugeDlg::OnSpin)
    EVT_TEXT(GaugeDlg::ID_TEXT_AREA_TOP, GaugeDlg::OnSpinText)
    EVT_SPINCTRL(GaugeDlg::ID_TEXT_AREA_WIDTH, GaugeDlg::OnSpin)
    EVT_TEXT(GaugeDlg::ID_TEXT_AREA_WIDTH, GaugeDlg::OnSpinText)
    EVT_SPINCTRL(GaugeDlg::ID_TEXT_AREA_HEIGHT, GaugeDlg::OnSpin)
    EVT_TEXT(GaugeDlg::ID_TEXT_AREA_HEIGHT, GaugeDlg::OnSpinText)
    EVT_SPINCTRL(10145, GaugeDlg::OnSpin)
    EVT_TEXT(10145, GaugeDlg::OnSpinText)
    EVT_SPINCTRL(10146, GaugeDlg::OnSpin)
    EVT_TEXT(10146, GaugeDlg::OnSpinText)
    EVT_SPINCTRL(10147, GaugeDlg::OnSpin)
    EVT_TEXT(10147, GaugeDlg::OnSpinText)
    EVT_SPINCTRL(GaugeDlg::ID_TICK_LABEL_OFFSET, GaugeDlg::OnSpin)
    EVT_TEXT(GaugeDlg::ID_TICK_LABEL_OFFSET, GaugeDlg::OnSpinText)
    EVT_BUTTON(10148, GaugeDlg::OnColourButton)
    EVT_SPINCTRL(10150, GaugeDlg::OnSpin)
    EVT_TEXT(10150, GaugeDlg::OnSpinText)
    EVT_SPINCTRL(10151, GaugeDlg::OnSpin)
    EVT_TEXT(10151, GaugeDlg::OnSpinText)
    EVT_SPINCTRL(10152, GaugeDlg::OnSpin)
    EVT_TEXT(10152, GaugeDlg::OnSpinText)
    EVT_BUTTON(10153, GaugeDlg::OnColourButton)
    EVT_SPINCTRL(10155, GaugeDlg::OnSpin)
    EVT_TEXT(10155, GaugeDlg::OnSpinText)
    EVT_SPINCTRL(10156, GaugeDlg::OnSpin)
    EVT_TEXT(10156, GaugeDlg::OnSpinText)
    EVT_SPINCTRL(10157, GaugeDlg::OnSpin)
    EVT_TEXT(10157, GaugeDlg::OnSpinText)
    EVT_BUTTON(10158, GaugeDlg::OnColourButton)
    EVT_BUTTON(GaugeDlg::ID_LOAD, GaugeDlg::LoadGaugeTemplate)
    EVT_BUTTON(GaugeDlg::ID_SAVE_AS, GaugeDlg::SaveGaugeTemplate)
    EVT_BUTTON(GaugeDlg::ID_RESET, GaugeDlg::ResetGauge)
    EVT_BUTTON(wxID_OK, GaugeDlg::OnOk)
    EVT_BUTTON(wxID_CANCEL, GaugeDlg::OnCancel)
wxEND_EVENT_TABLE()
    // clang-format on

    GaugeSettingsDialog::GaugeSettingsDialog(wxWindow* parent, wxWindowID id,
                                             const wxString& caption, const wxPoint& position,
                                             const wxSize& size, long style) {
    Create(parent, id, caption, position, size, style);
}

GaugeSettingsDialog::~GaugeSettingsDialog() = default;

// Works in a fixed order: the window, the controls, the fitted size, the preview's item, the list
// selections, and last the first full refresh. Each step uses what the ones before it made; the
// refresh, for instance, reads the list selections to know which needle and text area to show.
bool GaugeSettingsDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                 const wxPoint& position, const wxSize& size, long style) {
    // The control pointers start null (their initialisers); the controls' command events stay
    // in the dialog instead of reaching the box and the dashboard behind it.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    // If the window cannot be made, the method ends before any control is created and built_ is
    // not set.
    if (!wxDialog::Create(parent, id, caption, position, size, style)) return false;
    CreateControls();
    if (GetSizer() != nullptr) {
        // Fit gives the dialog the size its controls ask for, and SetSizeHints then makes that the
        // smallest size the user can drag it to.
        GetSizer()->Fit(this);
        GetSizer()->SetSizeHints(this);
    }
    Centre(wxBOTH);
    SetUpPreview();
    // Selecting an entry from code sends no list event, so these two lines fill no controls; the
    // refresh below does that.
    needleList_->SetSelection(0);
    textAreas_.list->SetSelection(0);
    // Set only when all controls exist. A notebook may report page changes while its pages are
    // still being added, and OnPageChanged ignores them as long as this is false.
    built_ = true;
    RefreshAllPages();
    return true;
}

// Reduces a complete dashboard to a picture of one gauge: preview mode, no caption buttons, no
// context menu and no automatic layout, with the single box set to a fixed pixel rectangle.
void GaugeSettingsDialog::SetUpPreview() {
    preview_->SetPreviewMode(true);
    preview_->SetShowInnerCaptionButton(false);
    preview_->SetShowOuterCaptionButton(false);
    preview_->SetContextMenuEnabled(false);
    preview_->SetAutoLayout(false);
    // The only item ever added to the preview, which is why UpdatePreview can address it as index
    // 0.
    preview_->AddItem(kDashKindGauge);
    // Without a box the dialog still works, only without a picture: UpdatePreview does nothing
    // while the box count is 0.
    if (DashboardBox* box = preview_->GetBoxAt(0))
        box->SetPixelRect(BoxRect{0, 0, kPreviewWidth, kPreviewHeight}, true, true);
}

void GaugeSettingsDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    auto* notebookBox = new wxBoxSizer(wxVERTICAL);
    top->Add(notebookBox, 0, wxEXPAND | wxALL, 5);
    // The page builders below use notebook_ as parent and append themselves to it, so it has to
    // exist first, and the order of their calls is the order of the tabs.
    notebook_ = new wxNotebook(this, ID_SETTINGS_NOTEBOOK, wxDefaultPosition, wxDefaultSize,
                               wxBK_TOP | wxCLIP_CHILDREN);
    CreateGeneralPage();
    CreateMetricsPage();
    CreateColorBandsPage();
    CreateNeedlesPage();
    CreateTextAreasPage();
    CreateTicksPage();
    notebookBox->Add(notebook_, 1, wxEXPAND | wxALL, 5);

    auto* previewBox = new wxBoxSizer(wxVERTICAL);
    top->Add(previewBox, 1, wxEXPAND | wxALL, 5);
    preview_ = new DashBoard(this, ID_PREVIEW, wxDefaultPosition, wxSize(100, 100),
                             wxSUNKEN_BORDER | wxHSCROLL | wxVSCROLL);
    // The fitted dialog shows the whole preview box; more height goes to the preview only.
    preview_->SetMinClientSize(wxSize(kPreviewWidth, kPreviewHeight));
    previewBox->Add(preview_, 1, wxEXPAND | wxALL, 5);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttonRow, 0, wxEXPAND, 5);
    auto* templateButtons = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(templateButtons, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The labels are translated in here, so the calls pass the plain English text.
    const auto addButton = [this](wxBoxSizer* row, int id, const char* label) {
        row->Add(new wxButton(this, id, wxGetTranslation(label)), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    addButton(templateButtons, ID_LOAD, "Load");
    addButton(templateButtons, ID_SAVE_AS, "Save As");
    addButton(templateButtons, ID_RESET, "Reset");
    auto* endButtons = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(endButtons, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    addButton(endButtons, wxID_OK, "OK");
    addButton(endButtons, wxID_CANCEL, "Cancel");
}

void GaugeSettingsDialog::CreateGeneralPage() {
    wxPanel* page = SettingsDialogPage(notebook_, ID_GENERAL_PAGE, true);
    auto* column = new wxBoxSizer(wxVERTICAL);
    page->SetSizer(column);

    auto* parameter = new wxStaticBoxSizer(wxVERTICAL, page, _("Parameter"));
    column->Add(parameter, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    auto* pidRow = new wxBoxSizer(wxHORIZONTAL);
    parameter->Add(pidRow, 1, wxEXPAND | wxALL, 5);
    pidRow->Add(new wxStaticText(page, wxID_STATIC, _("PID:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                5);
    pidText_ = new wxTextCtrl(page, ID_PID_TEXT, wxEmptyString, wxDefaultPosition, wxSize(150, -1),
                              wxTE_READONLY);
    pidRow->Add(pidText_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    pidRow->Add(new wxButton(page, ID_SELECT_PID, _("Select &PID")), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* unitRow = new wxBoxSizer(wxHORIZONTAL);
    parameter->Add(unitRow, 0, wxEXPAND | wxALL, 5);
    englishRadio_ = new wxRadioButton(page, ID_ENGLISH, _("English"));
    // Both radio buttons start off; RefreshGeneralPage turns on the one that the record's unit
    // system asks for.
    englishRadio_->SetValue(false);
    unitRow->Add(englishRadio_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    metricRadio_ = new wxRadioButton(page, ID_METRIC, _("Metric"));
    metricRadio_->SetValue(false);
    unitRow->Add(metricRadio_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* options = new wxStaticBoxSizer(wxHORIZONTAL, page, _("Gauge Options"));
    column->Add(options, 0, wxEXPAND | wxALL, 10);
    wxFlexGridSizer* grid = SettingsDialogGrid();
    options->Add(grid, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The position in this list is the gauge type code itself: 0 dial, 1 digital, 2 bar, 3 analog
    // meter. Reordering the names would make existing gauges show, and new choices store, the
    // wrong type.
    gaugeTypeCombo_ = SettingsDialogCombo(
        page, ID_GAUGE_TYPE,
        SettingsDialogItems({"Dial Gauge", "Digital Gauge", "Bar Gauge", "Analog Meter Gauge"}));
    SettingsDialogRow(grid, page, "Gauge Type:", gaugeTypeCombo_);
    rangeMinimumText_ = new wxTextCtrl(page, ID_RANGE_MINIMUM);
    SettingsDialogRow(grid, page, "Range Minimum:", rangeMinimumText_);
    rangeMaximumText_ = new wxTextCtrl(page, ID_RANGE_MAXIMUM);
    SettingsDialogRow(grid, page, "Range Maximum:", rangeMaximumText_);

    notebook_->AddPage(page, _("General"), false);
}

void GaugeSettingsDialog::CreateMetricsPage() {
    wxPanel* page = SettingsDialogPage(notebook_, ID_METRICS_PAGE, true);
    auto* column = new wxBoxSizer(wxVERTICAL);
    page->SetSizer(column);
    // The tabs for dial, bar and analog meter are all present whatever the gauge's type is.
    // Picking another type neither hides nor clears any of them, so the values of a type not in
    // use stay stored and editable.
    auto* metrics =
        new wxNotebook(page, ID_METRICS_NOTEBOOK, wxDefaultPosition, wxDefaultSize, wxBK_TOP);
    column->Add(metrics, 1, wxEXPAND | wxALL, 5);

    // "General": the colours and the widths every type shares.
    wxPanel* general = SettingsDialogPage(metrics, ID_METRICS_GENERAL_PAGE, false);
    general->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* colors = new wxStaticBoxSizer(wxVERTICAL, general, _("Colors"));
    general->GetSizer()->Add(colors, 0, wxEXPAND | wxALL, 5);
    wxFlexGridSizer* grid = SettingsDialogGrid();
    colors->Add(grid, 0, wxEXPAND | wxALL, 5);
    // The lambda holds grid by reference, and grid is pointed at other sizers further down for the
    // dial and meter tabs. It may therefore be called only in this section; a later call would add
    // its row to the wrong tab's sizer.
    const auto colourRow = [&](const char* label, int swatchId, int buttonId, int proportion) {
        return SettingsDialogColourRow(grid, general, label, swatchId, buttonId, wxEXPAND, 1,
                                       proportion);
    };
    backgroundSwatch_ =
        colourRow("Background Color:", ID_BACKGROUND_SWATCH, ID_BACKGROUND_BUTTON, 1);
    faceSwatch_ = colourRow("Face Color:", ID_FACE_SWATCH, ID_FACE_BUTTON, 0);
    outlineSwatch_ = colourRow("Outline Color:", ID_OUTLINE_SWATCH, ID_OUTLINE_BUTTON, 0);
    outlineWidthSpin_ = SettingsDialogSpin(general, ID_OUTLINE_WIDTH, 0, 100);
    SettingsDialogRow(grid, general, "Outline Width:", outlineWidthSpin_);
    // These entries are matched by text, not by position: RefreshMetricsPages searches for the
    // text GaugeMultiplierText gives, and OnMultiplierSelected converts the chosen text back. A
    // new entry needs both conversions to know it.
    multiplierCombo_ = SettingsDialogCombo(
        general, ID_MULTIPLIER, SettingsDialogItems({"1", "10", "100", "1000", "10000"}));
    SettingsDialogRow(grid, general, "Multiplier:", multiplierCombo_);
    marginSpin_ = SettingsDialogSpin(general, ID_MARGIN, 0, 100);
    SettingsDialogRow(grid, general, "Margin:", marginSpin_);
    borderOffsetSpin_ = SettingsDialogSpin(general, ID_BORDER_OFFSET, 0, 100);
    SettingsDialogRow(grid, general, "Border Offset:", borderOffsetSpin_);
    metrics->AddPage(general, _("General"), false);

    wxPanel* dial = SettingsDialogPage(metrics, ID_DIAL_PAGE, false);
    dial->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* dialGroup = new wxStaticBoxSizer(wxVERTICAL, dial, _("Dial Metrics"));
    dial->GetSizer()->Add(dialGroup, 0, wxEXPAND | wxALL, 5);
    grid = SettingsDialogGrid();
    dialGroup->Add(grid, 0, wxEXPAND | wxALL, 5);
    arcStartSpin_ = SettingsDialogSpin(dial, ID_ARC_START, 0, 360);
    SettingsDialogRow(grid, dial, "Arc Start:", arcStartSpin_);
    arcSweepSpin_ = SettingsDialogSpin(dial, ID_ARC_SWEEP, 0, 360);
    SettingsDialogRow(grid, dial, "Arc Sweep:", arcSweepSpin_);
    metrics->AddPage(dial, _("Dial"), false);

    wxPanel* bar = SettingsDialogPage(metrics, ID_BAR_PAGE, false);
    bar->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* barGroup = new wxStaticBoxSizer(wxHORIZONTAL, bar, _("Bar Metrics"));
    bar->GetSizer()->Add(barGroup, 0, wxEXPAND | wxALL, 5);
    wxFlexGridSizer* left = SettingsDialogGrid();
    barGroup->Add(left, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    barLeftSpin_ = SettingsDialogSpin(bar, ID_BAR_LEFT, 0, 100);
    SettingsDialogRow(left, bar, "Left:", barLeftSpin_);
    barTopSpin_ = SettingsDialogSpin(bar, ID_BAR_TOP, 0, 100);
    SettingsDialogRow(left, bar, "Top:", barTopSpin_);
    barWidthSpin_ = SettingsDialogSpin(bar, ID_BAR_WIDTH, 0, 100);
    SettingsDialogRow(left, bar, "Width:", barWidthSpin_);
    barHeightSpin_ = SettingsDialogSpin(bar, ID_BAR_HEIGHT, 0, 100);
    SettingsDialogRow(left, bar, "Height:", barHeightSpin_);
    wxFlexGridSizer* right = SettingsDialogGrid();
    barGroup->Add(right, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // This choice and the two after it list their entries in the order of the stored codes,
    // because OnBarChoice saves the bare index: Vertical is 1, Backward is 1 and Alternating
    // Second is 4.
    barOrientationChoice_ = new wxChoice(bar, ID_BAR_ORIENTATION, wxDefaultPosition, wxDefaultSize,
                                         SettingsDialogItems({"Horizontal", "Vertical"}));
    SettingsDialogRow(right, bar, "Orientation:", barOrientationChoice_);
    barDirectionChoice_ = new wxChoice(bar, ID_BAR_DIRECTION, wxDefaultPosition, wxDefaultSize,
                                       SettingsDialogItems({"Forward", "Backward"}));
    SettingsDialogRow(right, bar, "Direction:", barDirectionChoice_);
    barLabelPositionChoice_ =
        new wxChoice(bar, ID_BAR_LABEL_POSITION, wxDefaultPosition, wxDefaultSize,
                     SettingsDialogItems({"First Side", "Second Side", "Both Sides",
                                          "Alternating First", "Alternating Second"}));
    SettingsDialogRow(right, bar, "Label Position:", barLabelPositionChoice_);
    // A text field instead of a spin control, since the value is stored as a double and may have a
    // fraction. The radius, centre point angle and sweep of the meter are entered in the same way.
    barStartPositionText_ = new wxTextCtrl(bar, ID_BAR_START_POSITION);
    SettingsDialogRow(right, bar, "Start Position:", barStartPositionText_);
    metrics->AddPage(bar, _("Bar"), false);

    wxPanel* meter = SettingsDialogPage(metrics, ID_ANALOG_METER_PAGE, false);
    meter->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* meterGroup = new wxStaticBoxSizer(wxVERTICAL, meter, _("Analog Meter Metrics"));
    meter->GetSizer()->Add(meterGroup, 0, wxEXPAND | wxALL, 5);
    grid = SettingsDialogGrid();
    meterGroup->Add(grid, 1, wxEXPAND | wxALL, 5);
    meterRadiusText_ = new wxTextCtrl(meter, ID_METER_RADIUS);
    SettingsDialogRow(grid, meter, "Radius:", meterRadiusText_);
    meterCenterAngleText_ = new wxTextCtrl(meter, ID_METER_CENTER_ANGLE);
    SettingsDialogRow(grid, meter, "Center Point Angle:", meterCenterAngleText_);
    meterSweepText_ = new wxTextCtrl(meter, ID_METER_SWEEP);
    SettingsDialogRow(grid, meter, "Sweep:", meterSweepText_);
    // The two offsets are the only spin controls on these tabs that go below zero, and they are
    // stored with their sign.
    meterOffsetXSpin_ = SettingsDialogSpin(meter, ID_METER_OFFSET_X, -50, 50);
    SettingsDialogRow(grid, meter, "Offset X:", meterOffsetXSpin_);
    meterOffsetYSpin_ = SettingsDialogSpin(meter, ID_METER_OFFSET_Y, -50, 50);
    SettingsDialogRow(grid, meter, "Offset Y:", meterOffsetYSpin_);
    // A spacer fills the label's cell, so that the check box lands in the column of the controls.
    grid->Add(5, 5, 0, wxALIGN_CENTER | wxALL, 5);
    drawOuterBorderCheck_ =
        SettingsDialogCheck(meter, ID_DRAW_OUTER_BORDER, _("Draw Outer Border"));
    grid->Add(drawOuterBorderCheck_, 0, wxEXPAND | wxALL, 5);
    metrics->AddPage(meter, _("Analog Meter"), false);

    notebook_->AddPage(page, _("Metrics"), false);
}

void GaugeSettingsDialog::CreateColorBandsPage() {
    wxPanel* page = SettingsDialogPage(notebook_, ID_COLOR_BANDS_PAGE, true);
    page->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* group = new wxStaticBoxSizer(wxHORIZONTAL, page, _("Color Band Indicators"));
    page->GetSizer()->Add(group, 1, wxEXPAND | wxALL, 10);
    // A row has seven cells: number, check box, lower limit, the word "To", upper limit, swatch
    // and button. Columns 2 and 4, counted from zero, are the two limits, and they share the spare
    // width.
    auto* grid = new wxFlexGridSizer(kGaugeBandCount, 7, 0, 0);
    grid->AddGrowableCol(2);
    grid->AddGrowableCol(4);
    group->Add(grid, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    for (int i = 0; i < kGaugeBandCount; ++i) {
        // The number shown is one more than the array index, so the row "1." edits color_bands[0].
        grid->Add(new wxStaticText(page, kBandNumberIds[i], wxString::Format("%d.", i + 1)), 0,
                  wxALIGN_CENTER | wxALL, 5);
        bandActiveChecks_[i] = SettingsDialogCheck(page, kBandActiveIds[i], _("Color Band From"));
        grid->Add(bandActiveChecks_[i], 0, wxALIGN_CENTER | wxALL, 5);
        bandFromTexts_[i] = new wxTextCtrl(page, kBandFromIds[i]);
        grid->Add(bandFromTexts_[i], 1, wxEXPAND | wxALL, 5);
        grid->Add(new wxStaticText(page, kBandToLabelIds[i], _("To")), 0, wxALIGN_CENTER | wxALL,
                  5);
        bandToTexts_[i] = new wxTextCtrl(page, kBandToIds[i]);
        grid->Add(bandToTexts_[i], 1, wxEXPAND | wxALL, 5);
        bandSwatches_[i] = SettingsDialogSwatch(page, kBandSwatchIds[i], wxSize(50, -1));
        grid->Add(bandSwatches_[i], 0, wxALIGN_CENTER | wxALL, 5);
        bandButtons_[i] = new wxButton(page, kBandButtonIds[i], _("Pick Color"));
        grid->Add(bandButtons_[i], 0, wxALIGN_CENTER | wxALL, 5);
    }
    notebook_->AddPage(page, _("Color Bands"), false);
}

void GaugeSettingsDialog::CreateNeedlesPage() {
    wxPanel* page = SettingsDialogPage(notebook_, ID_NEEDLES_PAGE, true);
    page->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    page->GetSizer()->Add(row, 1, wxEXPAND | wxALL, 5);

    auto* leftColumn = new wxBoxSizer(wxVERTICAL);
    row->Add(leftColumn, 1, wxEXPAND | wxALL, 5);
    auto* listGroup = new wxStaticBoxSizer(wxVERTICAL, page, _("Needle List"));
    leftColumn->Add(listGroup, 1, wxEXPAND | wxALL, 5);
    // The position in this list is used directly as the index into needles, so the order has to
    // match that array. With other names in these places an edit would land on a different needle
    // from the one the user selected.
    needleList_ = new wxListBox(
        page, ID_NEEDLE_LIST, wxDefaultPosition, wxDefaultSize,
        SettingsDialogItems({"Main Needle", "Minimum Needle", "Maximum Needle", "Average Needle"}),
        wxLB_SINGLE);
    listGroup->Add(needleList_, 1, wxEXPAND | wxALL, 5);
    // The pivot flag belongs to the gauge as a whole, so this box keeps its state when another
    // needle is selected.
    showPivotCheck_ = SettingsDialogCheck(page, ID_SHOW_PIVOT, _("Show Pivot"));
    listGroup->Add(showPivotCheck_, 0, wxALL, 5);

    auto* rightColumn = new wxBoxSizer(wxVERTICAL);
    row->Add(rightColumn, 0, wxEXPAND | wxALL, 5);
    auto* settings = new wxStaticBoxSizer(wxVERTICAL, page, _("Needle Settings"));
    rightColumn->Add(settings, 1, wxEXPAND | wxALL, 5);
    showNeedleCheck_ = SettingsDialogCheck(page, ID_SHOW_NEEDLE, _("Show Needle"));
    settings->Add(showNeedleCheck_, 0, wxALL, 5);
    const auto colourRow = [&](int swatchId, int buttonId, const char* label) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        settings->Add(line, 0, wxEXPAND, 5);
        wxTextCtrl* swatch = SettingsDialogSwatch(page, swatchId);
        line->Add(swatch, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        line->Add(new wxButton(page, buttonId, wxGetTranslation(label)), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return swatch;
    };
    needleBorderSwatch_ =
        colourRow(ID_NEEDLE_BORDER_SWATCH, ID_NEEDLE_BORDER_BUTTON, "Border Color");
    needleFillSwatch_ = colourRow(ID_NEEDLE_FILL_SWATCH, ID_NEEDLE_FILL_BUTTON, "Fill Color");
    wxFlexGridSizer* grid = SettingsDialogGrid();
    settings->Add(grid, 0, wxEXPAND, 5);
    const auto gridRow = [&](const char* label, wxWindow* control) {
        grid->Add(new wxStaticText(page, wxID_STATIC, wxGetTranslation(label)), 0,
                  wxALIGN_CENTER | wxALL, 5);
        grid->Add(control, 0, wxEXPAND | wxALL, 5);
    };
    needleLengthSpin_ =
        SettingsDialogSpin(page, ID_NEEDLE_LENGTH, 0, 100, kGaugeDialogNeedleSpinSize);
    gridRow("Needle Length:", needleLengthSpin_);
    needleWidthSpin_ =
        SettingsDialogSpin(page, ID_NEEDLE_WIDTH, 0, 100, kGaugeDialogNeedleSpinSize);
    gridRow("Needle Width:", needleWidthSpin_);
    // The index is stored as the needle_type code: 0 for a triangle, 1 for a line.
    needleTypeChoice_ = new wxChoice(page, ID_NEEDLE_TYPE, wxDefaultPosition, wxDefaultSize,
                                     SettingsDialogItems({"Triangle", "Line"}));
    needleTypeChoice_->SetSelection(0);
    gridRow("Needle Type:", needleTypeChoice_);

    notebook_->AddPage(page, _("Needles"), false);
}

// Entry n of this list edits text_areas[n], so the names must stay in the order of that array. The
// shared builder fills textAreas_ with the controls it creates, and the selection, refresh and
// storing code later works through that structure.
void GaugeSettingsDialog::CreateTextAreasPage() {
    BuildTextAreaPage(notebook_, ID_TEXT_AREAS_PAGE, kTextAreaIds,
                      SettingsDialogItems({"Tick Labels", "Title", "Multiplier", "Units", "Value",
                                           "Max Value", "Min Value", "Average Value"}),
                      textAreas_);
}

void GaugeSettingsDialog::CreateTicksPage() {
    wxPanel* page = SettingsDialogPage(notebook_, ID_TICKS_PAGE, true);
    page->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    page->GetSizer()->Add(row, 1, wxEXPAND, 5);
    const char* const titles[kGaugeTickSetCount] = {"Large Ticks", "Medium Ticks", "Small Ticks"};
    for (int set = 0; set < kGaugeTickSetCount; ++set) {
        auto* group = new wxStaticBoxSizer(wxVERTICAL, page, wxGetTranslation(titles[set]));
        row->Add(group, 1, wxEXPAND | wxALL, 5);
        wxFlexGridSizer* grid = SettingsDialogGrid(false);
        group->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        tickCountSpins_[set] = SettingsDialogSpin(page, kTickCountIds[set], 0, 100);
        SettingsDialogRow(grid, page, "Tick Count:", tickCountSpins_[set]);
        tickLengthSpins_[set] = SettingsDialogSpin(page, kTickLengthIds[set], 0, 100);
        SettingsDialogRow(grid, page, "Length:", tickLengthSpins_[set]);
        tickWidthSpins_[set] = SettingsDialogSpin(page, kTickWidthIds[set], 0, 100);
        SettingsDialogRow(grid, page, "Width:", tickWidthSpins_[set]);
        // The label offset appears under the large ticks only, although it is stored in the
        // gauge's tick_number_width and not in any tick set.
        if (set == kGaugeTicksLarge) {
            grid->Add(new wxStaticText(page, wxID_STATIC, _("Label Offset:")), 0,
                      wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
            tickLabelOffsetSpin_ = SettingsDialogSpin(page, ID_TICK_LABEL_OFFSET, 0, 100);
            grid->Add(tickLabelOffsetSpin_, 0, wxALIGN_CENTER | wxALL, 5);
        }
        grid->Add(new wxButton(page, kTickButtonIds[set], _("Pick Color")), 0,
                  wxALIGN_CENTER | wxALL, 5);
        tickSwatches_[set] = SettingsDialogSwatch(page, kTickSwatchIds[set]);
        grid->Add(tickSwatches_[set], 0, wxEXPAND | wxALL, 5);
    }
    notebook_->AddPage(page, _("Ticks"), false);
}

// The prompts are looked up from the dialog's parent on each call and not kept here. The
// parameter, colour, font, template and reset handlers all get their questions to the user through
// this method.
DashboardBoxPrompts& GaugeSettingsDialog::Prompts() const {
    return FindDashboardBoxPrompts(GetParent());
}

// The result can be used as an index into needles without a further check. No selection (-1), a
// position past the end or a list not yet created all give 0, the main needle.
int GaugeSettingsDialog::SelectedNeedle() const {
    const int selection = needleList_ != nullptr ? needleList_->GetSelection() : 0;
    return selection >= 0 && selection < kGaugeNeedleCount ? selection : 0;
}

// The callers index text_areas with this value directly, so they rely on Selected keeping it
// within the count passed here.
int GaugeSettingsDialog::SelectedTextArea() const {
    return textAreas_.Selected(kGaugeTextAreaCount);
}

// Replaces the entire working copy; a loaded template and a reset come through here as well as the
// gauge to edit. The list selections are left alone, so the pages go on showing the same needle
// and text area, now with the new gauge's values.
void GaugeSettingsDialog::SetGaugeInfo(const VirtualGauge& gauge) {
    working_ = gauge;
    RefreshAllPages();
    UpdatePreview();
}

void GaugeSettingsDialog::UpdatePreview() {
    // While the dialog is being built there may be no preview yet, or one without its box, so an
    // early call simply does nothing.
    if (preview_ == nullptr || preview_->GetBoxCount() == 0) return;
    // The dirty mark is put on a copy, so working_, from which the result is taken, does not pick
    // it up from the preview.
    VirtualGauge pushed = working_;
    pushed.SetDirty(true);
    preview_->SetItemInfo(0, pushed);
}

// Needed when the whole gauge has been replaced. A single edit refreshes just the page it belongs
// to, and each page's refresh also brings the preview up to date.
void GaugeSettingsDialog::RefreshAllPages() {
    RefreshGeneralPage();
    RefreshMetricsPages();
    RefreshColorBandsPage();
    RefreshNeedlesPage();
    RefreshTextAreasPage();
    RefreshTicksPage();
    UpdatePreview();
}

void GaugeSettingsDialog::RefreshGeneralPage() {
    // The scope lasts to the end of the method and so covers the setters below.
    // wxTextCtrl::SetValue, for one, sends the same text event as typing does, and without the
    // mark a refresh could be taken for an edit and start another refresh.
    SettingsDialogRefreshScope scope(refreshing_);
    const GaugeInfo& g = working_.GetGaugeInfo();
    SettingsDialogSetText(pidText_, g.parameter.unique_id);
    // Code 1 is English, and whatever else is stored shows as Metric. A code other than 0 or 1 is
    // not corrected here; it stays until the user presses one of the radio buttons.
    englishRadio_->SetValue(g.parameter.unit_system == 1);
    metricRadio_->SetValue(g.parameter.unit_system != 1);
    // A type code past the end of the list leaves the box without a selection. The stored code is
    // kept until the user picks a type.
    gaugeTypeCombo_->SetSelection(
        g.gauge_type < gaugeTypeCombo_->GetCount() ? static_cast<int>(g.gauge_type) : wxNOT_FOUND);
    SettingsDialogSetText(rangeMinimumText_, GaugeNumberText(g.range_minimum));
    SettingsDialogSetText(rangeMaximumText_, GaugeNumberText(g.range_maximum));
    UpdatePreview();
}

void GaugeSettingsDialog::RefreshMetricsPages() {
    SettingsDialogRefreshScope scope(refreshing_);
    const GaugeInfo& g = working_.GetGaugeInfo();
    SettingsDialogShowColour(backgroundSwatch_, g.gauge_background_color);
    SettingsDialogShowColour(faceSwatch_, g.gauge_face_color);
    SettingsDialogShowColour(outlineSwatch_, g.gauge_outline_color);
    outlineWidthSpin_->SetValue(static_cast<int>(g.gauge_outline_width));
    // FindString gives wxNOT_FOUND for a multiplier that is not in the list. The box then shows no
    // selection, and the stored multiplier remains as it was.
    multiplierCombo_->SetSelection(
        multiplierCombo_->FindString(GaugeMultiplierText(g.gauge_multiplier), true));
    marginSpin_->SetValue(static_cast<int>(g.margin));
    borderOffsetSpin_->SetValue(static_cast<int>(g.border_offset));
    // The start angle goes through one conversion to be shown and another, in OnMetricsSpinText,
    // to be stored. Each edit is stored and shown again at once, so the two must undo each other
    // or the number would move while the user types.
    arcStartSpin_->SetValue(GaugeArcStartShown(g.arc_start));
    arcSweepSpin_->SetValue(GaugeSpinValue(g.arc_sweep));
    barLeftSpin_->SetValue(GaugeSpinValue(g.bar_area.x));
    barTopSpin_->SetValue(GaugeSpinValue(g.bar_area.y));
    barWidthSpin_->SetValue(GaugeSpinValue(g.bar_area.width));
    barHeightSpin_->SetValue(GaugeSpinValue(g.bar_area.height));
    // A code past the end of a list leaves the choice empty instead of selecting a wrong entry.
    // With two directions, for example, a stored 2 fails the test 2 < 2 and gives wxNOT_FOUND.
    const auto select = [](wxChoice* choice, uint32_t value) {
        choice->SetSelection(value < choice->GetCount() ? static_cast<int>(value) : wxNOT_FOUND);
    };
    select(barOrientationChoice_, g.bar_orientation);
    select(barDirectionChoice_, g.direction);
    select(barLabelPositionChoice_, g.bar_label_position);
    SettingsDialogSetText(barStartPositionText_, GaugeNumberText(g.bar_start_position));
    SettingsDialogSetText(meterRadiusText_, GaugeNumberText(g.analog_meter_radius));
    SettingsDialogSetText(meterCenterAngleText_, GaugeNumberText(g.center_point_angle));
    SettingsDialogSetText(meterSweepText_, GaugeNumberText(g.analog_meter_sweep));
    meterOffsetXSpin_->SetValue(g.analog_meter_offset_x);
    meterOffsetYSpin_->SetValue(g.analog_meter_offset_y);
    drawOuterBorderCheck_->SetValue(g.draw_outer_border);
    UpdatePreview();
}

void GaugeSettingsDialog::RefreshColorBandsPage() {
    SettingsDialogRefreshScope scope(refreshing_);
    const GaugeInfo& g = working_.GetGaugeInfo();
    for (int i = 0; i < kGaugeBandCount; ++i) {
        const ColorBandInfo& band = g.color_bands[i];
        bandActiveChecks_[i]->SetValue(band.active);
        // An inactive row's swatch keeps the colour it showed.
        if (band.active) SettingsDialogShowColour(bandSwatches_[i], band.color);
        // Switching a band off only greys its row. Its limits stay visible, and limits and colour
        // stay stored, so switching it on again brings the same band back.
        bandSwatches_[i]->Enable(band.active);
        bandFromTexts_[i]->Enable(band.active);
        bandToTexts_[i]->Enable(band.active);
        bandButtons_[i]->Enable(band.active);
        SettingsDialogSetText(bandFromTexts_[i], GaugeNumberText(band.range_minimum));
        SettingsDialogSetText(bandToTexts_[i], GaugeNumberText(band.range_maximum));
    }
    UpdatePreview();
}

void GaugeSettingsDialog::RefreshNeedlesPage() {
    SettingsDialogRefreshScope scope(refreshing_);
    const GaugeInfo& g = working_.GetGaugeInfo();
    // Apart from the pivot box, the controls on this page show just the selected needle, so the
    // page has to be refreshed after a change of selection as well as after an edit.
    const int n = SelectedNeedle();
    const NeedleInfo& needle = g.needles[n];
    // The main needle cannot be switched off here.
    showNeedleCheck_->Enable(n != kGaugeNeedleCurrent);
    showNeedleCheck_->SetValue(needle.active);
    showPivotCheck_->SetValue(g.show_pivot);
    SettingsDialogShowColour(needleBorderSwatch_, needle.outline_color);
    SettingsDialogShowColour(needleFillSwatch_, needle.color);
    needleLengthSpin_->SetValue(GaugeSpinValue(needle.length));
    needleWidthSpin_->SetValue(GaugeSpinValue(needle.width));
    needleTypeChoice_->SetSelection(needle.needle_type < needleTypeChoice_->GetCount()
                                        ? static_cast<int>(needle.needle_type)
                                        : wxNOT_FOUND);
    UpdatePreview();
}

void GaugeSettingsDialog::RefreshTextAreasPage() {
    SettingsDialogRefreshScope scope(refreshing_);
    const GaugeInfo& g = working_.GetGaugeInfo();
    // The page shows one area at a time. The flag for highlighting all areas is the exception: it
    // belongs to the gauge and looks the same for every selection.
    const int t = SelectedTextArea();
    // The tick labels are always shown, and the renderers place them label by label.
    textAreas_.Show(g.text_areas[t], g.highlight_all_text_areas, t != kGaugeAreaTickLabels);
    UpdatePreview();
}

void GaugeSettingsDialog::RefreshTicksPage() {
    SettingsDialogRefreshScope scope(refreshing_);
    const GaugeInfo& g = working_.GetGaugeInfo();
    // All tick sets are shown side by side, so unlike the needles and text areas this page depends
    // on no selection.
    for (int set = 0; set < kGaugeTickSetCount; ++set) {
        const TickInfo& ticks = g.ticks[set];
        tickCountSpins_[set]->SetValue(static_cast<int>(ticks.tick_count));
        tickLengthSpins_[set]->SetValue(static_cast<int>(ticks.tick_length));
        tickWidthSpins_[set]->SetValue(static_cast<int>(ticks.tick_width));
        SettingsDialogShowColour(tickSwatches_[set], ticks.tick_color);
    }
    tickLabelOffsetSpin_->SetValue(static_cast<int>(g.tick_number_width));
    UpdatePreview();
}

// Finds the control by its id, so that one handler can serve many spin controls. An id that is
// missing or belongs to another kind of control gives 0, because dynamic_cast turns both cases
// into a null pointer.
int GaugeSettingsDialog::SpinValue(int id) const {
    const auto* spin = dynamic_cast<const wxSpinCtrl*>(FindWindow(id));
    return spin != nullptr ? spin->GetValue() : 0;
}

void GaugeSettingsDialog::OnPageChanged(wxBookCtrlEvent& event) {
    // Skipped before any test, so the normal handling of the event goes on even when the rest of
    // this method ignores it.
    event.Skip();
    // The inner notebook's changes travel up too: only this notebook's count.
    if (event.GetEventObject() != notebook_ || !built_) return;
    GaugeInfo& g = working_.GetGaugeInfo();
    const int page = event.GetSelection();
    // The tab is recognised by its translated title and not by its position, so this text has to
    // stay equal to the title under which the text-area page was added. The frame around the
    // selected area is set only when that tab opens; opening another tab removes it.
    if (page >= 0 && notebook_->GetPageText(page) == _("Text Areas")) {
        HighlightOnlyGaugeTextArea(g, SelectedTextArea());
    } else {
        ClearGaugeHighlights(g);
    }
    // Runs whichever tab was opened, since this refresh is what carries the changed highlights to
    // the preview. It also picks up text-area values that an edit on another page has altered.
    if (preview_ != nullptr) RefreshTextAreasPage();
}

void GaugeSettingsDialog::OnSelectParameter(wxCommandEvent&) {
    // The busy cursor lasts until the method returns, so it also covers the time the prompt takes
    // to open.
    wxBusyCursor busy;
    wxString chosen;
    // A cancelled prompt changes nothing. A chosen PID replaces only the identifier: the unit
    // system and the range limits keep their values and are not fitted to the new parameter.
    if (Prompts().ChooseParameter(this, _("Select Parameter"), chosen)) {
        working_.GetGaugeInfo().parameter.unique_id = chosen;
        RefreshGeneralPage();
    }
}

void GaugeSettingsDialog::OnUnitSystem(wxCommandEvent& event) {
    if (!Editing()) return;
    // Both radio buttons arrive here, and the id of the one pressed decides what is stored: 1 for
    // English, 0 for Metric.
    working_.GetGaugeInfo().parameter.unit_system = event.GetId() == ID_ENGLISH ? 1 : 0;
    RefreshGeneralPage();
}

void GaugeSettingsDialog::OnGaugeTypeSelected(wxCommandEvent&) {
    if (!Editing()) return;
    const int selection = gaugeTypeCombo_->GetSelection();
    // No selection is -1, which the cast below would turn into the type code 4294967295.
    if (selection < 0) return;
    // The rule gets the whole record and may change more than this page shows. The text-area page
    // catches up when the user changes tabs, because OnPageChanged refreshes it each time.
    SetGaugeTypeAndValueFormat(working_.GetGaugeInfo(), static_cast<uint32_t>(selection));
    RefreshGeneralPage();
}

void GaugeSettingsDialog::OnRangeText(wxCommandEvent& event) {
    if (!Editing()) return;
    GaugeInfo& g = working_.GetGaugeInfo();
    double& field = event.GetId() == ID_RANGE_MINIMUM ? g.range_minimum : g.range_maximum;
    // The page is refreshed only when GaugeNumberEdit reports a change, so typing that leaves the
    // number as it is does not have the controls set again in the middle of the entry.
    if (GaugeNumberEdit(event.GetString(), field, field)) RefreshGeneralPage();
}

// Maps a colour button to the field of working_ that it edits, or to null for an id that is no
// colour button. For needles and text areas the field depends on the current list selection, so
// the pointer is meant for immediate use and not for keeping.
DashColor* GaugeSettingsDialog::ColourOfButton(int id) {
    GaugeInfo& g = working_.GetGaugeInfo();
    switch (id) {
        case ID_BACKGROUND_BUTTON: return &g.gauge_background_color;
        case ID_FACE_BUTTON: return &g.gauge_face_color;
        case ID_OUTLINE_BUTTON: return &g.gauge_outline_color;
        case ID_NEEDLE_BORDER_BUTTON: return &g.needles[SelectedNeedle()].outline_color;
        case ID_NEEDLE_FILL_BUTTON: return &g.needles[SelectedNeedle()].color;
        case ID_TEXT_BACKGROUND: return &g.text_areas[SelectedTextArea()].background_color;
        case ID_TEXT_COLOR: return &g.text_areas[SelectedTextArea()].font_info.font_color;
        default: break;
    }
    // The buttons that repeat per row are found by their place in the id arrays: 10205 is band 2
    // and 10153 is tick set 1.
    const int band = GaugeDialogIndexOf(kBandButtonIds, id);
    if (band >= 0) return &g.color_bands[band].color;
    const int set = GaugeDialogIndexOf(kTickButtonIds, id);
    if (set >= 0) return &g.ticks[set].tick_color;
    return nullptr;
}

// Has to be kept in step with ColourOfButton. An id that is neither in the switch nor a band
// button is taken for a tick button, which holds because OnColourButton has already returned for
// ids that ColourOfButton does not know.
void GaugeSettingsDialog::RefreshPageOfButton(int id) {
    switch (id) {
        case ID_BACKGROUND_BUTTON:
        case ID_FACE_BUTTON:
        case ID_OUTLINE_BUTTON: RefreshMetricsPages(); return;
        case ID_NEEDLE_BORDER_BUTTON:
        case ID_NEEDLE_FILL_BUTTON: RefreshNeedlesPage(); return;
        case ID_TEXT_BACKGROUND:
        case ID_TEXT_COLOR: RefreshTextAreasPage(); return;
        default: break;
    }
    if (GaugeDialogIndexOf(kBandButtonIds, id) >= 0)
        RefreshColorBandsPage();
    else
        RefreshTicksPage();
}

// Unlike the handlers of fields and lists, this one does not ask Editing(): a refresh sets no
// button, so the event comes from a press. The colour is picked straight into the field of the
// working copy.
void GaugeSettingsDialog::OnColourButton(wxCommandEvent& event) {
    const int id = event.GetId();
    DashColor* field = ColourOfButton(id);
    if (field == nullptr) return;
    if (PickSettingsColour(Prompts(), this, *field)) {
        // A new background colour would not be seen while the area is transparent, so picking one
        // also switches transparency off. A cancelled pick leaves the flag alone.
        if (id == ID_TEXT_BACKGROUND)
            working_.GetGaugeInfo().text_areas[SelectedTextArea()].transparent_background = false;
    }
    // Runs after a cancelled pick too; the page then just shows the stored values again.
    RefreshPageOfButton(id);
}

void GaugeSettingsDialog::OnMetricsSpinText(wxCommandEvent& event) {
    if (!Editing()) return;
    GaugeInfo& g = working_.GetGaugeInfo();
    // These controls are bound by their text event alone. That event carries a string, so the
    // number is read from the control itself.
    const int value = SpinValue(event.GetId());
    switch (event.GetId()) {
        case ID_OUTLINE_WIDTH: g.gauge_outline_width = GaugeUnsignedValue(value); break;
        case ID_MARGIN: g.margin = GaugeUnsignedValue(value); break;
        case ID_BORDER_OFFSET: g.border_offset = GaugeUnsignedValue(value); break;
        case ID_ARC_START: g.arc_start = GaugeArcStartFromShown(value); break;
        case ID_ARC_SWEEP: g.arc_sweep = value; break;
        case ID_BAR_LEFT: g.bar_area.x = value; break;
        case ID_BAR_TOP: g.bar_area.y = value; break;
        case ID_BAR_WIDTH: g.bar_area.width = value; break;
        case ID_BAR_HEIGHT: g.bar_area.height = value; break;
        // The offsets skip GaugeUnsignedValue, which the widths and margins above go through,
        // because they may be negative, down to -50.
        case ID_METER_OFFSET_X: g.analog_meter_offset_x = value; break;
        case ID_METER_OFFSET_Y: g.analog_meter_offset_y = value; break;
        // An id without a field has changed nothing, so it also skips the refresh.
        default: return;
    }
    RefreshMetricsPages();
}

void GaugeSettingsDialog::OnMultiplierSelected(wxCommandEvent&) {
    if (!Editing()) return;
    working_.GetGaugeInfo().gauge_multiplier =
        GaugeMultiplierFromText(multiplierCombo_->GetStringSelection());
    RefreshMetricsPages();
}

void GaugeSettingsDialog::OnBarChoice(wxCommandEvent& event) {
    if (!Editing()) return;
    // The control is taken from the event, which lets one handler serve three choices. The test
    // for a negative selection must come before the cast, since -1 would become a huge code.
    const auto* choice = dynamic_cast<wxChoice*>(event.GetEventObject());
    if (choice == nullptr || choice->GetSelection() < 0) return;
    const auto value = static_cast<uint32_t>(choice->GetSelection());
    GaugeInfo& g = working_.GetGaugeInfo();
    switch (event.GetId()) {
        case ID_BAR_ORIENTATION: g.bar_orientation = value; break;
        case ID_BAR_DIRECTION: g.direction = value; break;
        // The label position needs no case of its own, as it is the only other id the event table
        // sends to this handler.
        default: g.bar_label_position = value; break;
    }
    RefreshMetricsPages();
}

void GaugeSettingsDialog::OnMetricsNumberText(wxCommandEvent& event) {
    if (!Editing()) return;
    GaugeInfo& g = working_.GetGaugeInfo();
    // The switch only picks the field, and the one call at the end converts and stores. Returning
    // from the default case keeps that call from using a null pointer.
    double* field = nullptr;
    switch (event.GetId()) {
        case ID_BAR_START_POSITION: field = &g.bar_start_position; break;
        case ID_METER_RADIUS: field = &g.analog_meter_radius; break;
        case ID_METER_CENTER_ANGLE: field = &g.center_point_angle; break;
        case ID_METER_SWEEP: field = &g.analog_meter_sweep; break;
        default: return;
    }
    if (GaugeNumberEdit(event.GetString(), *field, *field)) RefreshMetricsPages();
}

void GaugeSettingsDialog::OnDrawOuterBorder(wxCommandEvent&) {
    if (!Editing()) return;
    working_.GetGaugeInfo().draw_outer_border = drawOuterBorderCheck_->GetValue();
    RefreshMetricsPages();
}

void GaugeSettingsDialog::OnBandActive(wxCommandEvent& event) {
    if (!Editing()) return;
    const int band = GaugeDialogIndexOf(kBandActiveIds, event.GetId());
    if (band < 0) return;
    working_.GetGaugeInfo().color_bands[band].active = bandActiveChecks_[band]->GetValue();
    // The refresh does more than update the preview here: it enables or greys the row's fields,
    // and for a band just switched on it shows the band's own colour in the swatch.
    RefreshColorBandsPage();
}

// Looks the id up among the lower limits first and then among the upper ones. Each kind is passed
// through its own rule together with the matching end of the gauge's range, so what is stored may
// differ from what was typed, and the refresh then shows the stored number.
void GaugeSettingsDialog::OnBandText(wxCommandEvent& event) {
    if (!Editing()) return;
    GaugeInfo& g = working_.GetGaugeInfo();
    const double typed = GaugeLeadingNumber(event.GetString());
    int band = GaugeDialogIndexOf(kBandFromIds, event.GetId());
    double value = 0;
    double* field = nullptr;
    if (band >= 0) {
        field = &g.color_bands[band].range_minimum;
        value = GaugeBandFromValue(typed, g.range_minimum);
    } else {
        band = GaugeDialogIndexOf(kBandToIds, event.GetId());
        if (band < 0) return;
        field = &g.color_bands[band].range_maximum;
        value = GaugeBandToValue(typed, g.range_maximum);
    }
    // Typing that leaves the value unchanged, such as a decimal point added after 20, ends here. A
    // refresh at that moment could replace the text the user is still entering.
    if (value == *field) return;
    *field = value;
    RefreshColorBandsPage();
}

void GaugeSettingsDialog::OnNeedleSelected(wxCommandEvent&) {
    if (!Editing()) return;
    // A selection stores nothing; the refresh loads the needle's controls from the newly selected
    // record.
    RefreshNeedlesPage();
}

void GaugeSettingsDialog::OnShowPivot(wxCommandEvent&) {
    if (!Editing()) return;
    working_.GetGaugeInfo().show_pivot = showPivotCheck_->GetValue();
    RefreshNeedlesPage();
}

void GaugeSettingsDialog::OnShowNeedle(wxCommandEvent&) {
    if (!Editing()) return;
    // The main needle is not switched off from here, since RefreshNeedlesPage disables the check
    // box while that needle is selected.
    working_.GetGaugeInfo().needles[SelectedNeedle()].active = showNeedleCheck_->GetValue();
    RefreshNeedlesPage();
}

// StoreSpin has already asked Editing() and passes on only the length and width ids, so an id that
// is not the length is taken as the width. The needle changed is the one selected in the list.
void GaugeSettingsDialog::StoreNeedleSpin(int id, int value) {
    NeedleInfo& needle = working_.GetGaugeInfo().needles[SelectedNeedle()];
    (id == ID_NEEDLE_LENGTH ? needle.length : needle.width) = GaugeNeedlePercent(value);
    RefreshNeedlesPage();
}

void GaugeSettingsDialog::OnNeedleType(wxCommandEvent&) {
    if (!Editing() || needleTypeChoice_->GetSelection() < 0) return;
    working_.GetGaugeInfo().needles[SelectedNeedle()].needle_type =
        static_cast<uint32_t>(needleTypeChoice_->GetSelection());
    RefreshNeedlesPage();
}

void GaugeSettingsDialog::OnTextAreaSelected(wxCommandEvent&) {
    if (!Editing()) return;
    // The highlight moves before the refresh, because the refresh is what sends the changed record
    // to the preview. In the other order the frame would stay around the previous area until the
    // next update.
    HighlightOnlyGaugeTextArea(working_.GetGaugeInfo(), SelectedTextArea());
    RefreshTextAreasPage();
}

void GaugeSettingsDialog::OnTextAreaControl(wxCommandEvent& event) {
    if (!Editing()) return;
    // The shared function finds the field by the control's id and writes it into the selected
    // area. The page is refreshed only if it reports that something was stored.
    if (StoreTextAreaControl(kTextAreaIds, textAreas_, event.GetId(),
                             working_.GetGaugeInfo().text_areas[SelectedTextArea()]))
        RefreshTextAreasPage();
}

void GaugeSettingsDialog::OnHighlightAll(wxCommandEvent&) {
    if (!Editing()) return;
    // The flags of the single areas are not touched, so unticking the box leaves in view whichever
    // of them are set.
    working_.GetGaugeInfo().highlight_all_text_areas = textAreas_.highlightAll->GetValue();
    RefreshTextAreasPage();
}

void GaugeSettingsDialog::OnFont(wxCommandEvent&) {
    // The prompt works directly on the selected area's font record in working_, so there is no
    // result to copy back, and the refresh can follow whatever the user answered.
    PickSettingsFont(Prompts(), this,
                     working_.GetGaugeInfo().text_areas[SelectedTextArea()].font_info);
    RefreshTextAreasPage();
}

// Tries the label offset first and then the count, length and width arrays in turn. False means
// the id is none of these, and StoreSpin goes on to the text areas. For example, 10151 is not
// among the counts but is at position 1 of the lengths, so it sets ticks[1].tick_length.
bool GaugeSettingsDialog::StoreTickSpin(int id, int value) {
    GaugeInfo& g = working_.GetGaugeInfo();
    const uint32_t stored = GaugeUnsignedValue(value);
    if (id == ID_TICK_LABEL_OFFSET) {
        g.tick_number_width = stored;
    } else if (int set = GaugeDialogIndexOf(kTickCountIds, id); set >= 0) {
        g.ticks[set].tick_count = stored;
    } else if (set = GaugeDialogIndexOf(kTickLengthIds, id); set >= 0) {
        // The variable declared in the first else-if condition stays in scope for the later
        // branches, which give it a new value each.
        g.ticks[set].tick_length = stored;
    } else if (set = GaugeDialogIndexOf(kTickWidthIds, id); set >= 0) {
        g.ticks[set].tick_width = stored;
    } else {
        return false;
    }
    RefreshTicksPage();
    return true;
}

// The common path of OnSpin and OnSpinText. The id decides the owner: the two needle spins first,
// then the tick spins, and whatever StoreTickSpin does not claim is offered to the text areas. One
// click may send both kinds of event; storing the same value a second time ends in the same state.
void GaugeSettingsDialog::StoreSpin(int id, int value) {
    if (!Editing()) return;
    if (id == ID_NEEDLE_LENGTH || id == ID_NEEDLE_WIDTH)
        StoreNeedleSpin(id, value);
    else if (!StoreTickSpin(id, value)) {
        const int t = SelectedTextArea();
        // The tick labels' position is the renderers'; their Left and Top stay at 0.
        if (StoreTextAreaSpin(kTextAreaIds, id, value, t != kGaugeAreaTickLabels,
                              working_.GetGaugeInfo().text_areas[t]))
            RefreshTextAreasPage();
    }
}

void GaugeSettingsDialog::OnSpin(wxSpinEvent& event) {
    // A spin event carries the new value itself, so the control need not be looked up.
    StoreSpin(event.GetId(), event.GetPosition());
}

void GaugeSettingsDialog::OnSpinText(wxCommandEvent& event) {
    // A text event has no number of its own, so the control is asked for it. Binding this event as
    // well lets typed digits take effect while the user is still in the field.
    StoreSpin(event.GetId(), SpinValue(event.GetId()));
}

void GaugeSettingsDialog::LoadGaugeTemplate(wxCommandEvent&) {
    LoadSettingsTemplate(Prompts(), this, kGaugeDialogLoadTemplate,
                         wxTRANSLATE("Invalid virtual gauge template file!"),
                         [this](const wxString& path) {
                             // The file is read into a fresh gauge, so a failed load leaves the
                             // working copy as it was. Returning false tells the shared helper
                             // that the file was no good. A successful load replaces the whole
                             // gauge, including its parameter.
                             VirtualGauge loaded;
                             if (!LoadGaugeTemplateFile(path, loaded.GetGaugeInfo())) return false;
                             SetGaugeInfo(loaded);
                             return true;
                         });
}

void GaugeSettingsDialog::SaveGaugeTemplate(wxCommandEvent&) {
    SaveSettingsTemplate(Prompts(), this, kGaugeDialogSaveTemplate,
                         wxTRANSLATE("Error saving virtual gauge template file!"),
                         [this](const wxString& path) {
                             // The first GetGaugeInfo is the dialog's and gives the gauge; the
                             // second is the gauge's and gives its record. The template gets the
                             // dialog's present state, even if the user later cancels.
                             return SaveGaugeTemplateFile(path, GetGaugeInfo().GetGaugeInfo());
                         });
}

// Once the user agrees, a default-constructed gauge replaces the working copy, so the chosen PID
// and the range go back to the defaults along with the look.
void GaugeSettingsDialog::ResetGauge(wxCommandEvent&) {
    if (ConfirmItemReset(
            Prompts(), this,
            wxTRANSLATE("Are you sure you want to reset this gauge back to the defaults?")))
        SetGaugeInfo(VirtualGauge());
}

void GaugeSettingsDialog::OnOk(wxCommandEvent& event) {
    // The frames only help while editing, so they are removed before the result is taken from the
    // dialog. Skipping the event afterwards leaves it to wxDialog's own OK handling to close the
    // window.
    ClearGaugeHighlights(working_.GetGaugeInfo());
    event.Skip();
}

// There is nothing to undo, as the edits went into working_ only; wxDialog's own handling of the
// skipped event closes the window.
void GaugeSettingsDialog::OnCancel(wxCommandEvent& event) { event.Skip(); }

// Connects the dashboard's general way of editing an item to this dialog: the helper is told which
// method takes the gauge in and which one gives it back. The working copy passed in has to be a
// VirtualGauge, the item type named here.
bool RunGaugeSettingsDialog(wxWindow* parent, const DashboardSettingsDialogSetup& setup,
                            DashboardItemInfo& workingCopy) {
    return RunItemSettingsDialog<GaugeSettingsDialog, VirtualGauge,
                                 &GaugeSettingsDialog::SetGaugeInfo,
                                 &GaugeSettingsDialog::GetGaugeInfo>(parent, setup, workingCopy);
}

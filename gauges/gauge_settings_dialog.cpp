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

wxIMPLEMENT_CLASS(GaugeSettingsDialog, wxDialog);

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
const int GaugeSettingsDialog::kTickCountIds[kGaugeTickSetCount] = {10145, 10150, 10155};
const int GaugeSettingsDialog::kTickLengthIds[kGaugeTickSetCount] = {10146, 10151, 10156};
const int GaugeSettingsDialog::kTickWidthIds[kGaugeTickSetCount] = {10147, 10152, 10157};
const int GaugeSettingsDialog::kTickButtonIds[kGaugeTickSetCount] = {10148, 10153, 10158};
const int GaugeSettingsDialog::kTickSwatchIds[kGaugeTickSetCount] = {10149, 10154, 10159};

namespace {

const char kGaugeDialogTemplateFilter[] =
    wxTRANSLATE("Virtual Gauge Templates (*.vgt)|*.vgt|All Files (*)|*");
const FrameFileDialogDef kGaugeDialogLoadTemplate = {wxTRANSLATE("Load Gauge"),
                                                     kGaugeDialogTemplateFilter, false, "vgt"};
const FrameFileDialogDef kGaugeDialogSaveTemplate = {wxTRANSLATE("Save Gauge"),
                                                     kGaugeDialogTemplateFilter, true, "vgt"};
constexpr long kGaugeDialogErrorStyle = wxOK | wxICON_ERROR | wxCENTRE;
// 80 pixels wide; GTK's spin buttons need more than 20 pixels of height, so theirs is kept.
const wxSize kGaugeDialogNeedleSpinSize(80, -1);

// The index of id in ids, or -1.
template <size_t N>
int GaugeDialogIndexOf(const int (&ids)[N], int id) {
    for (size_t i = 0; i < N; ++i) {
        if (ids[i] == id) return static_cast<int>(i);
    }
    return -1;
}

// Marks a page rewrite, during which the controls' events are not the user's.
class GaugeDialogRefreshScope {
public:
    explicit GaugeDialogRefreshScope(int& depth) : depth_(depth) { ++depth_; }
    ~GaugeDialogRefreshScope() { --depth_; }
    GaugeDialogRefreshScope(const GaugeDialogRefreshScope&) = delete;
    GaugeDialogRefreshScope& operator=(const GaugeDialogRefreshScope&) = delete;

private:
    int& depth_;
};

wxSpinCtrl* GaugeDialogSpin(wxWindow* parent, int id, int minimum, int maximum,
                            const wxSize& size = wxDefaultSize) {
    return new wxSpinCtrl(parent, id, "0", wxDefaultPosition, size, wxSP_ARROW_KEYS, minimum,
                          maximum, 0);
}

// A read-only text box with no text whose background shows a colour.
wxTextCtrl* GaugeDialogSwatch(wxWindow* parent, int id, const wxSize& size = wxDefaultSize) {
    return new wxTextCtrl(parent, id, wxEmptyString, wxDefaultPosition, size, wxTE_READONLY);
}

wxComboBox* GaugeDialogCombo(wxWindow* parent, int id, const wxArrayString& items) {
    return new wxComboBox(parent, id, wxEmptyString, wxDefaultPosition, wxDefaultSize, items,
                          wxCB_READONLY);
}

wxCheckBox* GaugeDialogCheck(wxWindow* parent, int id, const wxString& label) {
    auto* check = new wxCheckBox(parent, id, label);
    check->SetValue(false);
    return check;
}

wxArrayString GaugeDialogItems(std::initializer_list<const char*> texts) {
    wxArrayString items;
    for (const char* text : texts) items.Add(wxGetTranslation(text));
    return items;
}

wxPanel* GaugeDialogPage(wxWindow* notebook, int id, bool topLevel) {
    return new wxPanel(notebook, id, wxDefaultPosition, topLevel ? wxSize(100, 80) : wxDefaultSize,
                       topLevel ? wxTAB_TRAVERSAL | wxCLIP_CHILDREN : wxTAB_TRAVERSAL);
}

// A label and its control as one row of a two-column grid.
void GaugeDialogRow(wxFlexGridSizer* grid, wxWindow* page, const char* label, wxWindow* control) {
    grid->Add(new wxStaticText(page, wxID_STATIC, wxGetTranslation(label)), 0,
              wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid->Add(control, 0, wxEXPAND | wxALL, 5);
}

wxFlexGridSizer* GaugeDialogGrid(bool growSecond = true) {
    auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
    if (growSecond) grid->AddGrowableCol(1);
    return grid;
}

void GaugeDialogShowColour(wxTextCtrl* swatch, const DashColor& color) {
    swatch->SetBackgroundColour(DashColour(color));
    swatch->Refresh();
}

DashColor GaugeDialogDashColor(const wxColour& colour) {
    return DashColor{colour.Red(), colour.Green(), colour.Blue()};
}

void GaugeDialogSetCheck(wxCheckBox* check, bool value) { check->SetValue(value); }

// The text area's font as the sample and the font dialog show it; a stored size of 0 (a file
// can hold it) shows at the normal size.
wxFont GaugeDialogAreaFont(const DashboardFont& font) {
    const int32_t size = font.font_size > 0 ? font.font_size : wxNORMAL_FONT->GetPointSize();
    return MakeDashboardFont(font, size);
}

void GaugeDialogSetText(wxTextCtrl* text, const wxString& value) {
    if (text->GetValue() != value) text->ChangeValue(value);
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
    EVT_CHECKBOX(GaugeDlg::ID_TEXT_AREA_VISIBLE, GaugeDlg::OnTextAreaCheck)
    EVT_CHECKBOX(GaugeDlg::ID_HIGHLIGHT_ALL, GaugeDlg::OnHighlightAll)
    EVT_BUTTON(GaugeDlg::ID_FONT, GaugeDlg::OnFont)
    EVT_BUTTON(GaugeDlg::ID_TEXT_BACKGROUND, GaugeDlg::OnColourButton)
    EVT_BUTTON(GaugeDlg::ID_TEXT_COLOR, GaugeDlg::OnColourButton)
    EVT_CHECKBOX(GaugeDlg::ID_AUTO_SIZE_FONT, GaugeDlg::OnTextAreaCheck)
    EVT_CHECKBOX(GaugeDlg::ID_TRANSPARENT_BACKGROUND, GaugeDlg::OnTextAreaCheck)
    EVT_COMBOBOX(GaugeDlg::ID_HORZ_JUSTIFY, GaugeDlg::OnJustify)
    EVT_COMBOBOX(GaugeDlg::ID_VERT_JUSTIFY, GaugeDlg::OnJustify)
    EVT_SPINCTRL(GaugeDlg::ID_MIN_DIGITS, GaugeDlg::OnSpin)
    EVT_TEXT(GaugeDlg::ID_MIN_DIGITS, GaugeDlg::OnSpinText)
    EVT_TEXT(GaugeDlg::ID_FORMAT_STRING, GaugeDlg::OnFormatText)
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

bool GaugeSettingsDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                 const wxPoint& position, const wxSize& size, long style) {
    // The control pointers start null (their initialisers); the controls' command events stay
    // in the dialog instead of reaching the box and the dashboard behind it.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, id, caption, position, size, style)) return false;
    CreateControls();
    if (GetSizer() != nullptr) {
        GetSizer()->Fit(this);
        GetSizer()->SetSizeHints(this);
    }
    Centre(wxBOTH);
    SetUpPreview();
    needleList_->SetSelection(0);
    textAreaList_->SetSelection(0);
    built_ = true;
    RefreshAllPages();
    return true;
}

void GaugeSettingsDialog::SetUpPreview() {
    preview_->SetPreviewMode(true);
    preview_->SetShowInnerCaptionButton(false);
    preview_->SetShowOuterCaptionButton(false);
    preview_->SetContextMenuEnabled(false);
    preview_->SetAutoLayout(false);
    preview_->AddItem(kDashKindGauge);
    if (DashboardBox* box = preview_->GetBoxAt(0))
        box->SetPixelRect(BoxRect{0, 0, kPreviewWidth, kPreviewHeight}, true, true);
}

void GaugeSettingsDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    auto* notebookBox = new wxBoxSizer(wxVERTICAL);
    top->Add(notebookBox, 0, wxEXPAND | wxALL, 5);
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
    wxPanel* page = GaugeDialogPage(notebook_, ID_GENERAL_PAGE, true);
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
    englishRadio_->SetValue(false);
    unitRow->Add(englishRadio_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    metricRadio_ = new wxRadioButton(page, ID_METRIC, _("Metric"));
    metricRadio_->SetValue(false);
    unitRow->Add(metricRadio_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* options = new wxStaticBoxSizer(wxHORIZONTAL, page, _("Gauge Options"));
    column->Add(options, 0, wxEXPAND | wxALL, 10);
    wxFlexGridSizer* grid = GaugeDialogGrid();
    options->Add(grid, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    gaugeTypeCombo_ = GaugeDialogCombo(
        page, ID_GAUGE_TYPE,
        GaugeDialogItems({"Dial Gauge", "Digital Gauge", "Bar Gauge", "Analog Meter Gauge"}));
    GaugeDialogRow(grid, page, "Gauge Type:", gaugeTypeCombo_);
    rangeMinimumText_ = new wxTextCtrl(page, ID_RANGE_MINIMUM);
    GaugeDialogRow(grid, page, "Range Minimum:", rangeMinimumText_);
    rangeMaximumText_ = new wxTextCtrl(page, ID_RANGE_MAXIMUM);
    GaugeDialogRow(grid, page, "Range Maximum:", rangeMaximumText_);

    notebook_->AddPage(page, _("General"), false);
}

void GaugeSettingsDialog::CreateMetricsPage() {
    wxPanel* page = GaugeDialogPage(notebook_, ID_METRICS_PAGE, true);
    auto* column = new wxBoxSizer(wxVERTICAL);
    page->SetSizer(column);
    auto* metrics =
        new wxNotebook(page, ID_METRICS_NOTEBOOK, wxDefaultPosition, wxDefaultSize, wxBK_TOP);
    column->Add(metrics, 1, wxEXPAND | wxALL, 5);

    // "General": the colours and the widths every type shares.
    wxPanel* general = GaugeDialogPage(metrics, ID_METRICS_GENERAL_PAGE, false);
    general->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* colors = new wxStaticBoxSizer(wxVERTICAL, general, _("Colors"));
    general->GetSizer()->Add(colors, 0, wxEXPAND | wxALL, 5);
    wxFlexGridSizer* grid = GaugeDialogGrid();
    colors->Add(grid, 0, wxEXPAND | wxALL, 5);
    const auto colourRow = [&](const char* label, int swatchId, int buttonId, int proportion) {
        grid->Add(new wxStaticText(general, wxID_STATIC, wxGetTranslation(label)), 0,
                  wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        grid->Add(row, proportion, wxEXPAND, 5);
        wxTextCtrl* swatch = GaugeDialogSwatch(general, swatchId);
        row->Add(swatch, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        row->Add(new wxButton(general, buttonId, _("Pick Color")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return swatch;
    };
    backgroundSwatch_ =
        colourRow("Background Color:", ID_BACKGROUND_SWATCH, ID_BACKGROUND_BUTTON, 1);
    faceSwatch_ = colourRow("Face Color:", ID_FACE_SWATCH, ID_FACE_BUTTON, 0);
    outlineSwatch_ = colourRow("Outline Color:", ID_OUTLINE_SWATCH, ID_OUTLINE_BUTTON, 0);
    outlineWidthSpin_ = GaugeDialogSpin(general, ID_OUTLINE_WIDTH, 0, 100);
    GaugeDialogRow(grid, general, "Outline Width:", outlineWidthSpin_);
    multiplierCombo_ = GaugeDialogCombo(general, ID_MULTIPLIER,
                                        GaugeDialogItems({"1", "10", "100", "1000", "10000"}));
    GaugeDialogRow(grid, general, "Multiplier:", multiplierCombo_);
    marginSpin_ = GaugeDialogSpin(general, ID_MARGIN, 0, 100);
    GaugeDialogRow(grid, general, "Margin:", marginSpin_);
    borderOffsetSpin_ = GaugeDialogSpin(general, ID_BORDER_OFFSET, 0, 100);
    GaugeDialogRow(grid, general, "Border Offset:", borderOffsetSpin_);
    metrics->AddPage(general, _("General"), false);

    wxPanel* dial = GaugeDialogPage(metrics, ID_DIAL_PAGE, false);
    dial->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* dialGroup = new wxStaticBoxSizer(wxVERTICAL, dial, _("Dial Metrics"));
    dial->GetSizer()->Add(dialGroup, 0, wxEXPAND | wxALL, 5);
    grid = GaugeDialogGrid();
    dialGroup->Add(grid, 0, wxEXPAND | wxALL, 5);
    arcStartSpin_ = GaugeDialogSpin(dial, ID_ARC_START, 0, 360);
    GaugeDialogRow(grid, dial, "Arc Start:", arcStartSpin_);
    arcSweepSpin_ = GaugeDialogSpin(dial, ID_ARC_SWEEP, 0, 360);
    GaugeDialogRow(grid, dial, "Arc Sweep:", arcSweepSpin_);
    metrics->AddPage(dial, _("Dial"), false);

    wxPanel* bar = GaugeDialogPage(metrics, ID_BAR_PAGE, false);
    bar->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* barGroup = new wxStaticBoxSizer(wxHORIZONTAL, bar, _("Bar Metrics"));
    bar->GetSizer()->Add(barGroup, 0, wxEXPAND | wxALL, 5);
    wxFlexGridSizer* left = GaugeDialogGrid();
    barGroup->Add(left, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    barLeftSpin_ = GaugeDialogSpin(bar, ID_BAR_LEFT, 0, 100);
    GaugeDialogRow(left, bar, "Left:", barLeftSpin_);
    barTopSpin_ = GaugeDialogSpin(bar, ID_BAR_TOP, 0, 100);
    GaugeDialogRow(left, bar, "Top:", barTopSpin_);
    barWidthSpin_ = GaugeDialogSpin(bar, ID_BAR_WIDTH, 0, 100);
    GaugeDialogRow(left, bar, "Width:", barWidthSpin_);
    barHeightSpin_ = GaugeDialogSpin(bar, ID_BAR_HEIGHT, 0, 100);
    GaugeDialogRow(left, bar, "Height:", barHeightSpin_);
    wxFlexGridSizer* right = GaugeDialogGrid();
    barGroup->Add(right, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    barOrientationChoice_ = new wxChoice(bar, ID_BAR_ORIENTATION, wxDefaultPosition, wxDefaultSize,
                                         GaugeDialogItems({"Horizontal", "Vertical"}));
    GaugeDialogRow(right, bar, "Orientation:", barOrientationChoice_);
    barDirectionChoice_ = new wxChoice(bar, ID_BAR_DIRECTION, wxDefaultPosition, wxDefaultSize,
                                       GaugeDialogItems({"Forward", "Backward"}));
    GaugeDialogRow(right, bar, "Direction:", barDirectionChoice_);
    barLabelPositionChoice_ =
        new wxChoice(bar, ID_BAR_LABEL_POSITION, wxDefaultPosition, wxDefaultSize,
                     GaugeDialogItems({"First Side", "Second Side", "Both Sides",
                                       "Alternating First", "Alternating Second"}));
    GaugeDialogRow(right, bar, "Label Position:", barLabelPositionChoice_);
    barStartPositionText_ = new wxTextCtrl(bar, ID_BAR_START_POSITION);
    GaugeDialogRow(right, bar, "Start Position:", barStartPositionText_);
    metrics->AddPage(bar, _("Bar"), false);

    wxPanel* meter = GaugeDialogPage(metrics, ID_ANALOG_METER_PAGE, false);
    meter->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* meterGroup = new wxStaticBoxSizer(wxVERTICAL, meter, _("Analog Meter Metrics"));
    meter->GetSizer()->Add(meterGroup, 0, wxEXPAND | wxALL, 5);
    grid = GaugeDialogGrid();
    meterGroup->Add(grid, 1, wxEXPAND | wxALL, 5);
    meterRadiusText_ = new wxTextCtrl(meter, ID_METER_RADIUS);
    GaugeDialogRow(grid, meter, "Radius:", meterRadiusText_);
    meterCenterAngleText_ = new wxTextCtrl(meter, ID_METER_CENTER_ANGLE);
    GaugeDialogRow(grid, meter, "Center Point Angle:", meterCenterAngleText_);
    meterSweepText_ = new wxTextCtrl(meter, ID_METER_SWEEP);
    GaugeDialogRow(grid, meter, "Sweep:", meterSweepText_);
    meterOffsetXSpin_ = GaugeDialogSpin(meter, ID_METER_OFFSET_X, -50, 50);
    GaugeDialogRow(grid, meter, "Offset X:", meterOffsetXSpin_);
    meterOffsetYSpin_ = GaugeDialogSpin(meter, ID_METER_OFFSET_Y, -50, 50);
    GaugeDialogRow(grid, meter, "Offset Y:", meterOffsetYSpin_);
    grid->Add(5, 5, 0, wxALIGN_CENTER | wxALL, 5);
    drawOuterBorderCheck_ = GaugeDialogCheck(meter, ID_DRAW_OUTER_BORDER, _("Draw Outer Border"));
    grid->Add(drawOuterBorderCheck_, 0, wxEXPAND | wxALL, 5);
    metrics->AddPage(meter, _("Analog Meter"), false);

    notebook_->AddPage(page, _("Metrics"), false);
}

void GaugeSettingsDialog::CreateColorBandsPage() {
    wxPanel* page = GaugeDialogPage(notebook_, ID_COLOR_BANDS_PAGE, true);
    page->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* group = new wxStaticBoxSizer(wxHORIZONTAL, page, _("Color Band Indicators"));
    page->GetSizer()->Add(group, 1, wxEXPAND | wxALL, 10);
    auto* grid = new wxFlexGridSizer(kGaugeBandCount, 7, 0, 0);
    grid->AddGrowableCol(2);
    grid->AddGrowableCol(4);
    group->Add(grid, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    for (int i = 0; i < kGaugeBandCount; ++i) {
        grid->Add(new wxStaticText(page, kBandNumberIds[i], wxString::Format("%d.", i + 1)), 0,
                  wxALIGN_CENTER | wxALL, 5);
        bandActiveChecks_[i] = GaugeDialogCheck(page, kBandActiveIds[i], _("Color Band From"));
        grid->Add(bandActiveChecks_[i], 0, wxALIGN_CENTER | wxALL, 5);
        bandFromTexts_[i] = new wxTextCtrl(page, kBandFromIds[i]);
        grid->Add(bandFromTexts_[i], 1, wxEXPAND | wxALL, 5);
        grid->Add(new wxStaticText(page, kBandToLabelIds[i], _("To")), 0, wxALIGN_CENTER | wxALL,
                  5);
        bandToTexts_[i] = new wxTextCtrl(page, kBandToIds[i]);
        grid->Add(bandToTexts_[i], 1, wxEXPAND | wxALL, 5);
        bandSwatches_[i] = GaugeDialogSwatch(page, kBandSwatchIds[i], wxSize(50, -1));
        grid->Add(bandSwatches_[i], 0, wxALIGN_CENTER | wxALL, 5);
        bandButtons_[i] = new wxButton(page, kBandButtonIds[i], _("Pick Color"));
        grid->Add(bandButtons_[i], 0, wxALIGN_CENTER | wxALL, 5);
    }
    notebook_->AddPage(page, _("Color Bands"), false);
}

void GaugeSettingsDialog::CreateNeedlesPage() {
    wxPanel* page = GaugeDialogPage(notebook_, ID_NEEDLES_PAGE, true);
    page->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    page->GetSizer()->Add(row, 1, wxEXPAND | wxALL, 5);

    auto* leftColumn = new wxBoxSizer(wxVERTICAL);
    row->Add(leftColumn, 1, wxEXPAND | wxALL, 5);
    auto* listGroup = new wxStaticBoxSizer(wxVERTICAL, page, _("Needle List"));
    leftColumn->Add(listGroup, 1, wxEXPAND | wxALL, 5);
    needleList_ = new wxListBox(
        page, ID_NEEDLE_LIST, wxDefaultPosition, wxDefaultSize,
        GaugeDialogItems({"Main Needle", "Minimum Needle", "Maximum Needle", "Average Needle"}),
        wxLB_SINGLE);
    listGroup->Add(needleList_, 1, wxEXPAND | wxALL, 5);
    showPivotCheck_ = GaugeDialogCheck(page, ID_SHOW_PIVOT, _("Show Pivot"));
    listGroup->Add(showPivotCheck_, 0, wxALL, 5);

    auto* rightColumn = new wxBoxSizer(wxVERTICAL);
    row->Add(rightColumn, 0, wxEXPAND | wxALL, 5);
    auto* settings = new wxStaticBoxSizer(wxVERTICAL, page, _("Needle Settings"));
    rightColumn->Add(settings, 1, wxEXPAND | wxALL, 5);
    showNeedleCheck_ = GaugeDialogCheck(page, ID_SHOW_NEEDLE, _("Show Needle"));
    settings->Add(showNeedleCheck_, 0, wxALL, 5);
    const auto colourRow = [&](int swatchId, int buttonId, const char* label) {
        auto* line = new wxBoxSizer(wxHORIZONTAL);
        settings->Add(line, 0, wxEXPAND, 5);
        wxTextCtrl* swatch = GaugeDialogSwatch(page, swatchId);
        line->Add(swatch, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        line->Add(new wxButton(page, buttonId, wxGetTranslation(label)), 0,
                  wxALIGN_CENTER_VERTICAL | wxALL, 5);
        return swatch;
    };
    needleBorderSwatch_ =
        colourRow(ID_NEEDLE_BORDER_SWATCH, ID_NEEDLE_BORDER_BUTTON, "Border Color");
    needleFillSwatch_ = colourRow(ID_NEEDLE_FILL_SWATCH, ID_NEEDLE_FILL_BUTTON, "Fill Color");
    wxFlexGridSizer* grid = GaugeDialogGrid();
    settings->Add(grid, 0, wxEXPAND, 5);
    const auto gridRow = [&](const char* label, wxWindow* control) {
        grid->Add(new wxStaticText(page, wxID_STATIC, wxGetTranslation(label)), 0,
                  wxALIGN_CENTER | wxALL, 5);
        grid->Add(control, 0, wxEXPAND | wxALL, 5);
    };
    needleLengthSpin_ = GaugeDialogSpin(page, ID_NEEDLE_LENGTH, 0, 100, kGaugeDialogNeedleSpinSize);
    gridRow("Needle Length:", needleLengthSpin_);
    needleWidthSpin_ = GaugeDialogSpin(page, ID_NEEDLE_WIDTH, 0, 100, kGaugeDialogNeedleSpinSize);
    gridRow("Needle Width:", needleWidthSpin_);
    needleTypeChoice_ = new wxChoice(page, ID_NEEDLE_TYPE, wxDefaultPosition, wxDefaultSize,
                                     GaugeDialogItems({"Triangle", "Line"}));
    needleTypeChoice_->SetSelection(0);
    gridRow("Needle Type:", needleTypeChoice_);

    notebook_->AddPage(page, _("Needles"), false);
}

void GaugeSettingsDialog::CreateTextAreasPage() {
    wxPanel* page = GaugeDialogPage(notebook_, ID_TEXT_AREAS_PAGE, true);
    page->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    page->GetSizer()->Add(row, 0, wxEXPAND | wxALL, 5);

    auto* listGroup = new wxStaticBoxSizer(wxVERTICAL, page, _("Text Area List"));
    row->Add(listGroup, 1, wxEXPAND | wxALL, 5);
    textAreaList_ =
        new wxListBox(page, ID_TEXT_AREA_LIST, wxDefaultPosition, wxDefaultSize,
                      GaugeDialogItems({"Tick Labels", "Title", "Multiplier", "Units", "Value",
                                        "Max Value", "Min Value", "Average Value"}),
                      wxLB_SINGLE);
    listGroup->Add(textAreaList_, 1, wxEXPAND | wxALL, 5);
    textAreaVisibleCheck_ = GaugeDialogCheck(page, ID_TEXT_AREA_VISIBLE, _("Visible"));
    listGroup->Add(textAreaVisibleCheck_, 0, wxALL, 5);
    highlightAllCheck_ = GaugeDialogCheck(page, ID_HIGHLIGHT_ALL, _("Highlight All"));
    listGroup->Add(highlightAllCheck_, 0, wxALL, 5);

    auto* rightColumn = new wxBoxSizer(wxVERTICAL);
    row->Add(rightColumn, 0, wxEXPAND, 5);
    auto* fontGroup = new wxStaticBoxSizer(wxVERTICAL, page, _("Font and Colors"));
    rightColumn->Add(fontGroup, 0, wxEXPAND | wxALL, 5);
    auto* fontRow = new wxBoxSizer(wxHORIZONTAL);
    fontGroup->Add(fontRow, 0, wxEXPAND, 5);
    sampleText_ = new wxTextCtrl(page, ID_SAMPLE_TEXT, _("Sample Text"), wxDefaultPosition,
                                 wxDefaultSize, wxTE_READONLY | wxTE_CENTRE);
    fontRow->Add(sampleText_, 1, wxFIXED_MINSIZE | wxALIGN_CENTER_VERTICAL | wxALL, 5);
    for (const auto& button :
         {std::make_pair(ID_FONT, "Font"), std::make_pair(ID_TEXT_BACKGROUND, "Background Color"),
          std::make_pair(ID_TEXT_COLOR, "Text Color")}) {
        fontRow->Add(new wxButton(page, button.first, wxGetTranslation(button.second)), 0,
                     wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }
    auto* checkRow = new wxBoxSizer(wxHORIZONTAL);
    fontGroup->Add(checkRow, 0, wxEXPAND, 5);
    autoSizeFontCheck_ = GaugeDialogCheck(page, ID_AUTO_SIZE_FONT, _("Auto Size Font"));
    checkRow->Add(autoSizeFontCheck_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    transparentBackgroundCheck_ =
        GaugeDialogCheck(page, ID_TRANSPARENT_BACKGROUND, _("Transparent Background"));
    checkRow->Add(transparentBackgroundCheck_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* groups = new wxBoxSizer(wxHORIZONTAL);
    rightColumn->Add(groups, 1, wxEXPAND, 5);
    auto* formatting = new wxStaticBoxSizer(wxVERTICAL, page, _("Formatting"));
    groups->Add(formatting, 0, wxEXPAND | wxALL, 5);
    wxFlexGridSizer* grid = GaugeDialogGrid();
    formatting->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    horzJustifyCombo_ =
        GaugeDialogCombo(page, ID_HORZ_JUSTIFY, GaugeDialogItems({"Left", "Right", "Center"}));
    GaugeDialogRow(grid, page, "H Justify:", horzJustifyCombo_);
    vertJustifyCombo_ =
        GaugeDialogCombo(page, ID_VERT_JUSTIFY, GaugeDialogItems({"Top", "Bottom", "Center"}));
    GaugeDialogRow(grid, page, "V Justify:", vertJustifyCombo_);
    minDigitsSpin_ = GaugeDialogSpin(page, ID_MIN_DIGITS, 0, 10);
    GaugeDialogRow(grid, page, "Min Digits:", minDigitsSpin_);
    formatStringText_ = new wxTextCtrl(page, ID_FORMAT_STRING);
    GaugeDialogRow(grid, page, "Format String:", formatStringText_);
    rotationAngleSpin_ = GaugeDialogSpin(page, ID_ROTATION_ANGLE, 0, 360);
    GaugeDialogRow(grid, page, "Rotation Angle:", rotationAngleSpin_);

    auto* boundaries = new wxStaticBoxSizer(wxVERTICAL, page, _("Boundaries"));
    groups->Add(boundaries, 0, wxEXPAND | wxALL, 5);
    grid = GaugeDialogGrid();
    boundaries->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
    textAreaLeftSpin_ = GaugeDialogSpin(page, ID_TEXT_AREA_LEFT, 0, 100);
    GaugeDialogRow(grid, page, "Left:", textAreaLeftSpin_);
    textAreaTopSpin_ = GaugeDialogSpin(page, ID_TEXT_AREA_TOP, 0, 100);
    GaugeDialogRow(grid, page, "Top:", textAreaTopSpin_);
    textAreaWidthSpin_ = GaugeDialogSpin(page, ID_TEXT_AREA_WIDTH, 0, 100);
    GaugeDialogRow(grid, page, "Width:", textAreaWidthSpin_);
    textAreaHeightSpin_ = GaugeDialogSpin(page, ID_TEXT_AREA_HEIGHT, 0, 100);
    GaugeDialogRow(grid, page, "Height:", textAreaHeightSpin_);

    notebook_->AddPage(page, _("Text Areas"), false);
}

void GaugeSettingsDialog::CreateTicksPage() {
    wxPanel* page = GaugeDialogPage(notebook_, ID_TICKS_PAGE, true);
    page->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    page->GetSizer()->Add(row, 1, wxEXPAND, 5);
    const char* const titles[kGaugeTickSetCount] = {"Large Ticks", "Medium Ticks", "Small Ticks"};
    for (int set = 0; set < kGaugeTickSetCount; ++set) {
        auto* group = new wxStaticBoxSizer(wxVERTICAL, page, wxGetTranslation(titles[set]));
        row->Add(group, 1, wxEXPAND | wxALL, 5);
        wxFlexGridSizer* grid = GaugeDialogGrid(false);
        group->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
        tickCountSpins_[set] = GaugeDialogSpin(page, kTickCountIds[set], 0, 100);
        GaugeDialogRow(grid, page, "Tick Count:", tickCountSpins_[set]);
        tickLengthSpins_[set] = GaugeDialogSpin(page, kTickLengthIds[set], 0, 100);
        GaugeDialogRow(grid, page, "Length:", tickLengthSpins_[set]);
        tickWidthSpins_[set] = GaugeDialogSpin(page, kTickWidthIds[set], 0, 100);
        GaugeDialogRow(grid, page, "Width:", tickWidthSpins_[set]);
        if (set == kGaugeTicksLarge) {
            grid->Add(new wxStaticText(page, wxID_STATIC, _("Label Offset:")), 0,
                      wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
            tickLabelOffsetSpin_ = GaugeDialogSpin(page, ID_TICK_LABEL_OFFSET, 0, 100);
            grid->Add(tickLabelOffsetSpin_, 0, wxALIGN_CENTER | wxALL, 5);
        }
        grid->Add(new wxButton(page, kTickButtonIds[set], _("Pick Color")), 0,
                  wxALIGN_CENTER | wxALL, 5);
        tickSwatches_[set] = GaugeDialogSwatch(page, kTickSwatchIds[set]);
        grid->Add(tickSwatches_[set], 0, wxEXPAND | wxALL, 5);
    }
    notebook_->AddPage(page, _("Ticks"), false);
}

DashboardBoxPrompts& GaugeSettingsDialog::Prompts() const {
    return FindDashboardBoxPrompts(GetParent());
}

int GaugeSettingsDialog::SelectedNeedle() const {
    const int selection = needleList_ != nullptr ? needleList_->GetSelection() : 0;
    return selection >= 0 && selection < kGaugeNeedleCount ? selection : 0;
}

int GaugeSettingsDialog::SelectedTextArea() const {
    const int selection = textAreaList_ != nullptr ? textAreaList_->GetSelection() : 0;
    return selection >= 0 && selection < kGaugeTextAreaCount ? selection : 0;
}

void GaugeSettingsDialog::SetGaugeInfo(const VirtualGauge& gauge) {
    working_ = gauge;
    RefreshAllPages();
    UpdatePreview();
}

void GaugeSettingsDialog::UpdatePreview() {
    if (preview_ == nullptr || preview_->GetBoxCount() == 0) return;
    VirtualGauge pushed = working_;
    pushed.SetDirty(true);
    preview_->SetItemInfo(0, pushed);
}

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
    GaugeDialogRefreshScope scope(refreshing_);
    const GaugeInfo& g = working_.GetGaugeInfo();
    GaugeDialogSetText(pidText_, g.parameter.unique_id);
    englishRadio_->SetValue(g.parameter.unit_system == 1);
    metricRadio_->SetValue(g.parameter.unit_system != 1);
    gaugeTypeCombo_->SetSelection(
        g.gauge_type < gaugeTypeCombo_->GetCount() ? static_cast<int>(g.gauge_type) : wxNOT_FOUND);
    GaugeDialogSetText(rangeMinimumText_, GaugeNumberText(g.range_minimum));
    GaugeDialogSetText(rangeMaximumText_, GaugeNumberText(g.range_maximum));
    UpdatePreview();
}

void GaugeSettingsDialog::RefreshMetricsPages() {
    GaugeDialogRefreshScope scope(refreshing_);
    const GaugeInfo& g = working_.GetGaugeInfo();
    GaugeDialogShowColour(backgroundSwatch_, g.gauge_background_color);
    GaugeDialogShowColour(faceSwatch_, g.gauge_face_color);
    GaugeDialogShowColour(outlineSwatch_, g.gauge_outline_color);
    outlineWidthSpin_->SetValue(static_cast<int>(g.gauge_outline_width));
    multiplierCombo_->SetSelection(
        multiplierCombo_->FindString(GaugeMultiplierText(g.gauge_multiplier), true));
    marginSpin_->SetValue(static_cast<int>(g.margin));
    borderOffsetSpin_->SetValue(static_cast<int>(g.border_offset));
    arcStartSpin_->SetValue(GaugeArcStartShown(g.arc_start));
    arcSweepSpin_->SetValue(GaugeSpinValue(g.arc_sweep));
    barLeftSpin_->SetValue(GaugeSpinValue(g.bar_area.x));
    barTopSpin_->SetValue(GaugeSpinValue(g.bar_area.y));
    barWidthSpin_->SetValue(GaugeSpinValue(g.bar_area.width));
    barHeightSpin_->SetValue(GaugeSpinValue(g.bar_area.height));
    const auto select = [](wxChoice* choice, uint32_t value) {
        choice->SetSelection(value < choice->GetCount() ? static_cast<int>(value) : wxNOT_FOUND);
    };
    select(barOrientationChoice_, g.bar_orientation);
    select(barDirectionChoice_, g.direction);
    select(barLabelPositionChoice_, g.bar_label_position);
    GaugeDialogSetText(barStartPositionText_, GaugeNumberText(g.bar_start_position));
    GaugeDialogSetText(meterRadiusText_, GaugeNumberText(g.analog_meter_radius));
    GaugeDialogSetText(meterCenterAngleText_, GaugeNumberText(g.center_point_angle));
    GaugeDialogSetText(meterSweepText_, GaugeNumberText(g.analog_meter_sweep));
    meterOffsetXSpin_->SetValue(g.analog_meter_offset_x);
    meterOffsetYSpin_->SetValue(g.analog_meter_offset_y);
    GaugeDialogSetCheck(drawOuterBorderCheck_, g.draw_outer_border);
    UpdatePreview();
}

void GaugeSettingsDialog::RefreshColorBandsPage() {
    GaugeDialogRefreshScope scope(refreshing_);
    const GaugeInfo& g = working_.GetGaugeInfo();
    for (int i = 0; i < kGaugeBandCount; ++i) {
        const ColorBandInfo& band = g.color_bands[i];
        GaugeDialogSetCheck(bandActiveChecks_[i], band.active);
        // An inactive row's swatch keeps the colour it showed.
        if (band.active) GaugeDialogShowColour(bandSwatches_[i], band.color);
        bandSwatches_[i]->Enable(band.active);
        bandFromTexts_[i]->Enable(band.active);
        bandToTexts_[i]->Enable(band.active);
        bandButtons_[i]->Enable(band.active);
        GaugeDialogSetText(bandFromTexts_[i], GaugeNumberText(band.range_minimum));
        GaugeDialogSetText(bandToTexts_[i], GaugeNumberText(band.range_maximum));
    }
    UpdatePreview();
}

void GaugeSettingsDialog::RefreshNeedlesPage() {
    GaugeDialogRefreshScope scope(refreshing_);
    const GaugeInfo& g = working_.GetGaugeInfo();
    const int n = SelectedNeedle();
    const NeedleInfo& needle = g.needles[n];
    // The main needle cannot be switched off here.
    showNeedleCheck_->Enable(n != kGaugeNeedleCurrent);
    GaugeDialogSetCheck(showNeedleCheck_, needle.active);
    GaugeDialogSetCheck(showPivotCheck_, g.show_pivot);
    GaugeDialogShowColour(needleBorderSwatch_, needle.outline_color);
    GaugeDialogShowColour(needleFillSwatch_, needle.color);
    needleLengthSpin_->SetValue(GaugeSpinValue(needle.length));
    needleWidthSpin_->SetValue(GaugeSpinValue(needle.width));
    needleTypeChoice_->SetSelection(needle.needle_type < needleTypeChoice_->GetCount()
                                        ? static_cast<int>(needle.needle_type)
                                        : wxNOT_FOUND);
    UpdatePreview();
}

void GaugeSettingsDialog::RefreshTextAreasPage() {
    GaugeDialogRefreshScope scope(refreshing_);
    const GaugeInfo& g = working_.GetGaugeInfo();
    const int t = SelectedTextArea();
    const DashboardTextArea& area = g.text_areas[t];
    // The tick labels are always shown, and the renderers place them label by label.
    const bool placed = t != kGaugeAreaTickLabels;
    textAreaVisibleCheck_->Enable(placed);
    GaugeDialogSetCheck(textAreaVisibleCheck_, area.active);
    sampleText_->SetFont(GaugeDialogAreaFont(area.font_info));
    sampleText_->SetBackgroundColour(DashColour(area.background_color));
    sampleText_->SetForegroundColour(DashColour(area.font_info.font_color));
    sampleText_->Refresh();
    GaugeDialogSetCheck(autoSizeFontCheck_, area.auto_size_font);
    GaugeDialogSetCheck(transparentBackgroundCheck_, area.transparent_background);
    horzJustifyCombo_->SetSelection(GaugeHorzJustificationItem(area.horz_justification));
    vertJustifyCombo_->SetSelection(GaugeVertJustificationItem(area.vert_justification));
    minDigitsSpin_->SetValue(area.min_digits);
    GaugeDialogSetText(formatStringText_, area.format);
    GaugeDialogSetCheck(highlightAllCheck_, g.highlight_all_text_areas);
    textAreaLeftSpin_->Enable(placed);
    textAreaTopSpin_->Enable(placed);
    textAreaLeftSpin_->SetValue(placed ? GaugeSpinValue(area.area.x) : 0);
    textAreaTopSpin_->SetValue(placed ? GaugeSpinValue(area.area.y) : 0);
    textAreaWidthSpin_->SetValue(GaugeSpinValue(area.area.width));
    textAreaHeightSpin_->SetValue(GaugeSpinValue(area.area.height));
    rotationAngleSpin_->SetValue(GaugeSpinValue(area.rotation_angle));
    UpdatePreview();
}

void GaugeSettingsDialog::RefreshTicksPage() {
    GaugeDialogRefreshScope scope(refreshing_);
    const GaugeInfo& g = working_.GetGaugeInfo();
    for (int set = 0; set < kGaugeTickSetCount; ++set) {
        const TickInfo& ticks = g.ticks[set];
        tickCountSpins_[set]->SetValue(static_cast<int>(ticks.tick_count));
        tickLengthSpins_[set]->SetValue(static_cast<int>(ticks.tick_length));
        tickWidthSpins_[set]->SetValue(static_cast<int>(ticks.tick_width));
        GaugeDialogShowColour(tickSwatches_[set], ticks.tick_color);
    }
    tickLabelOffsetSpin_->SetValue(static_cast<int>(g.tick_number_width));
    UpdatePreview();
}

int GaugeSettingsDialog::SpinValue(int id) const {
    const auto* spin = dynamic_cast<const wxSpinCtrl*>(FindWindow(id));
    return spin != nullptr ? spin->GetValue() : 0;
}

void GaugeSettingsDialog::OnPageChanged(wxBookCtrlEvent& event) {
    event.Skip();
    // The inner notebook's changes travel up too: only this notebook's count.
    if (event.GetEventObject() != notebook_ || !built_) return;
    GaugeInfo& g = working_.GetGaugeInfo();
    const int page = event.GetSelection();
    if (page >= 0 && notebook_->GetPageText(page) == _("Text Areas")) {
        HighlightOnlyGaugeTextArea(g, SelectedTextArea());
    } else {
        ClearGaugeHighlights(g);
    }
    if (preview_ != nullptr) RefreshTextAreasPage();
}

void GaugeSettingsDialog::OnSelectParameter(wxCommandEvent&) {
    wxBusyCursor busy;
    wxString chosen;
    if (Prompts().ChooseParameter(this, _("Select Parameter"), chosen)) {
        working_.GetGaugeInfo().parameter.unique_id = chosen;
        RefreshGeneralPage();
    }
}

void GaugeSettingsDialog::OnUnitSystem(wxCommandEvent& event) {
    if (!Editing()) return;
    working_.GetGaugeInfo().parameter.unit_system = event.GetId() == ID_ENGLISH ? 1 : 0;
    RefreshGeneralPage();
}

void GaugeSettingsDialog::OnGaugeTypeSelected(wxCommandEvent&) {
    if (!Editing()) return;
    const int selection = gaugeTypeCombo_->GetSelection();
    if (selection < 0) return;
    SetGaugeTypeAndValueFormat(working_.GetGaugeInfo(), static_cast<uint32_t>(selection));
    RefreshGeneralPage();
}

void GaugeSettingsDialog::OnRangeText(wxCommandEvent& event) {
    if (!Editing()) return;
    GaugeInfo& g = working_.GetGaugeInfo();
    double& field = event.GetId() == ID_RANGE_MINIMUM ? g.range_minimum : g.range_maximum;
    if (GaugeNumberEdit(event.GetString(), field, field)) RefreshGeneralPage();
}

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
    const int band = GaugeDialogIndexOf(kBandButtonIds, id);
    if (band >= 0) return &g.color_bands[band].color;
    const int set = GaugeDialogIndexOf(kTickButtonIds, id);
    if (set >= 0) return &g.ticks[set].tick_color;
    return nullptr;
}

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

void GaugeSettingsDialog::OnColourButton(wxCommandEvent& event) {
    const int id = event.GetId();
    DashColor* field = ColourOfButton(id);
    if (field == nullptr) return;
    wxColour colour = DashColour(*field);
    if (Prompts().ChooseColour(this, colour)) {
        *field = GaugeDialogDashColor(colour);
        if (id == ID_TEXT_BACKGROUND)
            working_.GetGaugeInfo().text_areas[SelectedTextArea()].transparent_background = false;
    }
    RefreshPageOfButton(id);
}

void GaugeSettingsDialog::OnMetricsSpinText(wxCommandEvent& event) {
    if (!Editing()) return;
    GaugeInfo& g = working_.GetGaugeInfo();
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
        case ID_METER_OFFSET_X: g.analog_meter_offset_x = value; break;
        case ID_METER_OFFSET_Y: g.analog_meter_offset_y = value; break;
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
    const auto* choice = dynamic_cast<wxChoice*>(event.GetEventObject());
    if (choice == nullptr || choice->GetSelection() < 0) return;
    const auto value = static_cast<uint32_t>(choice->GetSelection());
    GaugeInfo& g = working_.GetGaugeInfo();
    switch (event.GetId()) {
        case ID_BAR_ORIENTATION: g.bar_orientation = value; break;
        case ID_BAR_DIRECTION: g.direction = value; break;
        default: g.bar_label_position = value; break;
    }
    RefreshMetricsPages();
}

void GaugeSettingsDialog::OnMetricsNumberText(wxCommandEvent& event) {
    if (!Editing()) return;
    GaugeInfo& g = working_.GetGaugeInfo();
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
    RefreshColorBandsPage();
}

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
    if (value == *field) return;
    *field = value;
    RefreshColorBandsPage();
}

void GaugeSettingsDialog::OnNeedleSelected(wxCommandEvent&) {
    if (!Editing()) return;
    RefreshNeedlesPage();
}

void GaugeSettingsDialog::OnShowPivot(wxCommandEvent&) {
    if (!Editing()) return;
    working_.GetGaugeInfo().show_pivot = showPivotCheck_->GetValue();
    RefreshNeedlesPage();
}

void GaugeSettingsDialog::OnShowNeedle(wxCommandEvent&) {
    if (!Editing()) return;
    working_.GetGaugeInfo().needles[SelectedNeedle()].active = showNeedleCheck_->GetValue();
    RefreshNeedlesPage();
}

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
    HighlightOnlyGaugeTextArea(working_.GetGaugeInfo(), SelectedTextArea());
    RefreshTextAreasPage();
}

void GaugeSettingsDialog::OnTextAreaCheck(wxCommandEvent& event) {
    if (!Editing()) return;
    DashboardTextArea& area = working_.GetGaugeInfo().text_areas[SelectedTextArea()];
    switch (event.GetId()) {
        case ID_TEXT_AREA_VISIBLE: area.active = textAreaVisibleCheck_->GetValue(); break;
        case ID_AUTO_SIZE_FONT: area.auto_size_font = autoSizeFontCheck_->GetValue(); break;
        default: area.transparent_background = transparentBackgroundCheck_->GetValue(); break;
    }
    RefreshTextAreasPage();
}

void GaugeSettingsDialog::OnHighlightAll(wxCommandEvent&) {
    if (!Editing()) return;
    working_.GetGaugeInfo().highlight_all_text_areas = highlightAllCheck_->GetValue();
    RefreshTextAreasPage();
}

void GaugeSettingsDialog::OnFont(wxCommandEvent&) {
    DashboardFont& font = working_.GetGaugeInfo().text_areas[SelectedTextArea()].font_info;
    wxFont chosen = GaugeDialogAreaFont(font);
    // The font dialog's colour is shown but not taken.
    wxColour colour = DashColour(font.font_color);
    if (Prompts().ChooseFont(this, chosen, colour) && chosen.IsOk()) {
        font.face_name = chosen.GetFaceName();
        font.font_size = chosen.GetPointSize();
        font.font_style = chosen.GetStyle();
        font.font_weight = StoredFontWeight(chosen.GetNumericWeight());
        font.is_underline = chosen.GetUnderlined();
    }
    RefreshTextAreasPage();
}

void GaugeSettingsDialog::OnJustify(wxCommandEvent& event) {
    if (!Editing()) return;
    DashboardTextArea& area = working_.GetGaugeInfo().text_areas[SelectedTextArea()];
    if (event.GetId() == ID_HORZ_JUSTIFY)
        area.horz_justification = GaugeHorzJustificationCode(horzJustifyCombo_->GetSelection());
    else
        area.vert_justification = GaugeVertJustificationCode(vertJustifyCombo_->GetSelection());
    RefreshTextAreasPage();
}

void GaugeSettingsDialog::StoreTextAreaSpin(int id, int value) {
    const int t = SelectedTextArea();
    DashboardTextArea& area = working_.GetGaugeInfo().text_areas[t];
    switch (id) {
        case ID_MIN_DIGITS: area.min_digits = value; break;
        case ID_ROTATION_ANGLE: area.rotation_angle = value; break;
        // The tick labels' position is the renderers'; their Left and Top stay at 0.
        case ID_TEXT_AREA_LEFT:
            if (t != kGaugeAreaTickLabels) area.area.x = value;
            break;
        case ID_TEXT_AREA_TOP:
            if (t != kGaugeAreaTickLabels) area.area.y = value;
            break;
        case ID_TEXT_AREA_WIDTH: area.area.width = value; break;
        case ID_TEXT_AREA_HEIGHT: area.area.height = value; break;
        default: return;
    }
    RefreshTextAreasPage();
}

void GaugeSettingsDialog::OnFormatText(wxCommandEvent& event) {
    if (!Editing()) return;
    wxString& format = working_.GetGaugeInfo().text_areas[SelectedTextArea()].format;
    if (event.GetString() == format) return;
    format = event.GetString();
    RefreshTextAreasPage();
}

bool GaugeSettingsDialog::StoreTickSpin(int id, int value) {
    GaugeInfo& g = working_.GetGaugeInfo();
    const uint32_t stored = GaugeUnsignedValue(value);
    if (id == ID_TICK_LABEL_OFFSET) {
        g.tick_number_width = stored;
    } else if (int set = GaugeDialogIndexOf(kTickCountIds, id); set >= 0) {
        g.ticks[set].tick_count = stored;
    } else if (set = GaugeDialogIndexOf(kTickLengthIds, id); set >= 0) {
        g.ticks[set].tick_length = stored;
    } else if (set = GaugeDialogIndexOf(kTickWidthIds, id); set >= 0) {
        g.ticks[set].tick_width = stored;
    } else {
        return false;
    }
    RefreshTicksPage();
    return true;
}

void GaugeSettingsDialog::StoreSpin(int id, int value) {
    if (!Editing()) return;
    if (id == ID_NEEDLE_LENGTH || id == ID_NEEDLE_WIDTH)
        StoreNeedleSpin(id, value);
    else if (!StoreTickSpin(id, value))
        StoreTextAreaSpin(id, value);
}

void GaugeSettingsDialog::OnSpin(wxSpinEvent& event) {
    StoreSpin(event.GetId(), event.GetPosition());
}

void GaugeSettingsDialog::OnSpinText(wxCommandEvent& event) {
    StoreSpin(event.GetId(), SpinValue(event.GetId()));
}

void GaugeSettingsDialog::LoadGaugeTemplate(wxCommandEvent&) {
    DashboardBoxPrompts& prompts = Prompts();
    wxString path;
    if (!prompts.ChooseFile(kGaugeDialogLoadTemplate, this, path)) return;
    VirtualGauge loaded;
    if (!LoadGaugeTemplateFile(path, loaded.GetGaugeInfo())) {
        prompts.ShowMessage(_("Invalid virtual gauge template file!"), _("Error"),
                            kGaugeDialogErrorStyle, this);
        return;
    }
    SetGaugeInfo(loaded);
}

void GaugeSettingsDialog::SaveGaugeTemplate(wxCommandEvent&) {
    DashboardBoxPrompts& prompts = Prompts();
    wxString path;
    if (!ChooseDashboardSavePath(prompts, kGaugeDialogSaveTemplate, this, path)) return;
    if (!SaveGaugeTemplateFile(path, GetGaugeInfo().GetGaugeInfo())) {
        prompts.ShowMessage(_("Error saving virtual gauge template file!"), _("Error"),
                            kGaugeDialogErrorStyle, this);
    }
}

void GaugeSettingsDialog::ResetGauge(wxCommandEvent&) {
    const int answer =
        Prompts().ShowMessage(_("Are you sure you want to reset this gauge back to the defaults?"),
                              _("Confirm"), wxYES_NO | wxICON_EXCLAMATION | wxCENTRE, this);
    if (answer != wxYES) return;
    SetGaugeInfo(VirtualGauge());
}

void GaugeSettingsDialog::OnOk(wxCommandEvent& event) {
    ClearGaugeHighlights(working_.GetGaugeInfo());
    event.Skip();
}

void GaugeSettingsDialog::OnCancel(wxCommandEvent& event) { event.Skip(); }

bool RunGaugeSettingsDialog(wxWindow* parent, const DashboardSettingsDialogSetup& setup,
                            DashboardItemInfo& workingCopy) {
    auto* gauge = dynamic_cast<VirtualGauge*>(&workingCopy);
    if (gauge == nullptr) return false;
    GaugeSettingsDialog dialog(parent, setup.id, setup.title, wxDefaultPosition, setup.size,
                               setup.style);
    dialog.SetGaugeInfo(*gauge);
    if (dialog.ShowModal() != wxID_OK) return false;
    *gauge = dialog.GetGaugeInfo();
    return true;
}

/*
 * Lets the user edit one line graph through notebook pages while a preview shows the result.
 * Control and picker handlers store edits into working_, mostly in the slot, grid, text area or
 * axis selected in a page's list, then rewrite that page from working_, which also pushes a marked
 * copy into the preview. Rewriting a page raises control events of its own, so refreshes run under
 * a counter and the edit handlers leave early while Editing() is false. Loading or resetting
 * replaces working_ as a whole. Controls, preview box and first selections must exist before
 * built_ is set and the pages are filled.
 */
#include "gauges/graph_settings_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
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

#include "app/core/frame_file_dialogs.h"
#include "dashboards/core/box_element.h"
#include "dashboards/dash_board.h"
#include "dashboards/dashboard_box.h"
#include "dashboards/dashboard_box_host.h"
#include "dashboards/dashboard_item_kinds.h"
#include "gauges/core/gauge_settings_rules.h"
#include "gauges/core/graph_settings_rules.h"

// The macro creates the dialog through its default constructor, so the class must stay
// constructible without arguments.
wxIMPLEMENT_DYNAMIC_CLASS(GraphSettingsDialog, wxDialog);

// clang-format off
const TextAreaPageIds GraphSettingsDialog::kTextAreaIds = {
    ID_TEXT_AREA_LIST, ID_TEXT_AREA_VISIBLE, ID_HIGHLIGHT_ALL, ID_SAMPLE_TEXT, ID_FONT,
    ID_TEXT_BACKGROUND, ID_TEXT_COLOR, ID_AUTO_SIZE_FONT, ID_TRANSPARENT_BACKGROUND,
    ID_HORZ_JUSTIFY, ID_VERT_JUSTIFY, ID_MIN_DIGITS, ID_FORMAT_STRING, ID_ROTATION_ANGLE,
    ID_TEXT_AREA_LEFT, ID_TEXT_AREA_TOP, ID_TEXT_AREA_WIDTH, ID_TEXT_AREA_HEIGHT};
// clang-format on

namespace {

// wxTRANSLATE only marks the text for the message catalogue and leaves it unchanged, as a static
// constant is set up before a translation is loaded. Descriptions and patterns alternate between
// the bars and must stay in pairs.
const char kGraphDialogTemplateFilter[] =
    wxTRANSLATE("Virtual Graph Templates (*.vrt)|*.vrt|All Files (*)|*");
// The two definitions share the filter and the extension. The flag is false for the dialog that
// opens a template and true for the one that saves.
const FrameFileDialogDef kGraphDialogLoadTemplate = {wxTRANSLATE("Load Graph"),
                                                     kGraphDialogTemplateFilter, false, "vrt"};
const FrameFileDialogDef kGraphDialogSaveTemplate = {wxTRANSLATE("Save Graph"),
                                                     kGraphDialogTemplateFilter, true, "vrt"};

wxChoice* GraphDialogChoice(wxWindow* parent, int id, const wxArrayString& items) {
    return new wxChoice(parent, id, wxDefaultPosition, wxDefaultSize, items);
}

// The pages select a style and read it back by its text, not by its position, so the order of the
// names has no effect on what is stored.
wxArrayString GraphDialogPenStyles() {
    wxArrayString items;
    for (const char* name : kGraphPenStyleNames) items.Add(wxGetTranslation(name));
    return items;
}

// The translated text with " %d" filled in for 1..count, after the first texts given.
wxArrayString GraphDialogNumbered(wxArrayString items, const char* format, int count) {
    // Numbering starts at 1 although slots count from 0. The first text "X-Axis" with "Y-Axis
    // PID%d" and a count of 8 gives nine entries, where "Y-Axis PID1" stands for slot 0.
    for (int i = 1; i <= count; ++i) items.Add(wxString::Format(wxGetTranslation(format), i));
    return items;
}

// A stored number beyond the list clears the selection instead of being passed on as an invalid
// index. With six marker types, a stored 9 shows as an empty choice and stays in the working copy
// until the user picks a type.
void GraphDialogSelect(wxChoice* choice, uint32_t index) {
    choice->SetSelection(index < choice->GetCount() ? static_cast<int>(index) : wxNOT_FOUND);
}

// A missing list, no selection or an index past count gives entry 0, so callers can use the result
// as an index without a test of their own.
int GraphDialogListSelection(const wxListBox* list, int count) {
    const int selection = list != nullptr ? list->GetSelection() : 0;
    return selection >= 0 && selection < count ? selection : 0;
}

}  // namespace

// The event table's shorthand for the dialog, and a spin control's two events.
using GraphDlg = GraphSettingsDialog;
// The arrows raise the spin event and typing raises the text event, so a spin control needs both
// entries to store every way of changing it.
#define GRAPH_SETTINGS_SPIN_EVENTS(id) \
    EVT_SPINCTRL(id, GraphDlg::OnSpin) \
    EVT_TEXT(id, GraphDlg::OnSpinText)

// clang-format off
wxBEGIN_EVENT_TABLE(GraphSettingsDialog, wxDialog)
    EVT_NOTEBOOK_PAGE_CHANGED(GraphDlg::ID_SETTINGS_NOTEBOOK, GraphDlg::OnPageChanged)
    EVT_LISTBOX(GraphDlg::ID_PARAMETER_LIST, GraphDlg::OnListSelected)
    EVT_CHECKBOX(GraphDlg::ID_PARAMETER_ACTIVE, GraphDlg::OnCheck)
    EVT_BUTTON(GraphDlg::ID_SELECT_PID, GraphDlg::OnSelectParameter)
    EVT_RADIOBUTTON(GraphDlg::ID_ENGLISH, GraphDlg::OnUnitSystem)
    EVT_RADIOBUTTON(GraphDlg::ID_METRIC, GraphDlg::OnUnitSystem)
    EVT_BUTTON(GraphDlg::ID_LINE_COLOR_BUTTON, GraphDlg::OnColourButton)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_LINE_WIDTH)
    EVT_CHOICE(GraphDlg::ID_LINE_STYLE, GraphDlg::OnChoice)
    EVT_CHECKBOX(GraphDlg::ID_SHOW_MARKER, GraphDlg::OnCheck)
    EVT_CHOICE(GraphDlg::ID_MARKER_TYPE, GraphDlg::OnChoice)
    EVT_BUTTON(GraphDlg::ID_MARKER_COLOR_BUTTON, GraphDlg::OnColourButton)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_MARKER_SIZE)
    EVT_BUTTON(GraphDlg::ID_BACKGROUND_BUTTON, GraphDlg::OnColourButton)
    EVT_BUTTON(GraphDlg::ID_GRAPH_AREA_BUTTON, GraphDlg::OnColourButton)
    EVT_BUTTON(GraphDlg::ID_OUTLINE_BUTTON, GraphDlg::OnColourButton)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_OUTLINE_WIDTH)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_GRAPH_AREA_LEFT)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_GRAPH_AREA_TOP)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_GRAPH_AREA_WIDTH)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_GRAPH_AREA_HEIGHT)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_ZOOM_FACTOR)
    EVT_CHECKBOX(GraphDlg::ID_SHOW_HIGHLIGHTER, GraphDlg::OnCheck)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_HIGHLIGHTER_WIDTH)
    EVT_LISTBOX(GraphDlg::ID_GRID_LINE_LIST, GraphDlg::OnListSelected)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_GRID_COUNT)
    EVT_BUTTON(GraphDlg::ID_GRID_COLOR_BUTTON, GraphDlg::OnColourButton)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_GRID_WIDTH)
    EVT_CHOICE(GraphDlg::ID_GRID_STYLE, GraphDlg::OnChoice)
    EVT_LISTBOX(GraphDlg::ID_TEXT_AREA_LIST, GraphDlg::OnTextAreaSelected)
    EVT_CHECKBOX(GraphDlg::ID_TEXT_AREA_VISIBLE, GraphDlg::OnTextAreaControl)
    EVT_CHECKBOX(GraphDlg::ID_HIGHLIGHT_ALL, GraphDlg::OnHighlightAll)
    EVT_BUTTON(GraphDlg::ID_FONT, GraphDlg::OnFont)
    EVT_BUTTON(GraphDlg::ID_TEXT_BACKGROUND, GraphDlg::OnColourButton)
    EVT_BUTTON(GraphDlg::ID_TEXT_COLOR, GraphDlg::OnColourButton)
    EVT_CHECKBOX(GraphDlg::ID_AUTO_SIZE_FONT, GraphDlg::OnTextAreaControl)
    EVT_CHECKBOX(GraphDlg::ID_TRANSPARENT_BACKGROUND, GraphDlg::OnTextAreaControl)
    EVT_COMBOBOX(GraphDlg::ID_HORZ_JUSTIFY, GraphDlg::OnTextAreaControl)
    EVT_COMBOBOX(GraphDlg::ID_VERT_JUSTIFY, GraphDlg::OnTextAreaControl)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_MIN_DIGITS)
    EVT_TEXT(GraphDlg::ID_FORMAT_STRING, GraphDlg::OnTextAreaControl)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_ROTATION_ANGLE)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_TEXT_AREA_LEFT)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_TEXT_AREA_TOP)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_TEXT_AREA_WIDTH)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_TEXT_AREA_HEIGHT)
    EVT_LISTBOX(GraphDlg::ID_AXIS_LIST, GraphDlg::OnListSelected)
    EVT_CHECKBOX(GraphDlg::ID_AXIS_ACTIVE, GraphDlg::OnCheck)
    EVT_TEXT(GraphDlg::ID_RANGE_MINIMUM, GraphDlg::OnRangeText)
    EVT_TEXT(GraphDlg::ID_RANGE_MAXIMUM, GraphDlg::OnRangeText)
    EVT_CHECKBOX(GraphDlg::ID_AUTO_ADJUST_RANGE, GraphDlg::OnCheck)
    EVT_TEXT(GraphDlg::ID_AUTO_ADJUST_INCREMENT, GraphDlg::OnRangeText)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_AXIS_POSITION)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_AXIS_SIZE)
    EVT_CHECKBOX(GraphDlg::ID_DRAW_AXIS_BASELINE, GraphDlg::OnCheck)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_TICK_COUNT)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_TICK_LENGTH)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_TICK_WIDTH)
    EVT_BUTTON(GraphDlg::ID_TICK_COLOR_BUTTON, GraphDlg::OnColourButton)
    GRAPH_SETTINGS_SPIN_EVENTS(GraphDlg::ID_LABEL_DISTANCE)
    EVT_CHECKBOX(GraphDlg::ID_KEEP_LABELS_INSIDE, GraphDlg::OnCheck)
    EVT_CHOICE(GraphDlg::ID_DIRECTION, GraphDlg::OnChoice)
    EVT_CHOICE(GraphDlg::ID_ORDER, GraphDlg::OnChoice)
    EVT_BUTTON(GraphDlg::ID_LOAD, GraphDlg::LoadGraphTemplate)
    EVT_BUTTON(GraphDlg::ID_SAVE_AS, GraphDlg::SaveGraphTemplate)
    EVT_BUTTON(GraphDlg::ID_RESET, GraphDlg::ResetGraph)
    EVT_BUTTON(wxID_OK, GraphDlg::OnOk)
    EVT_BUTTON(wxID_CANCEL, GraphDlg::OnCancel)
wxEND_EVENT_TABLE()
// clang-format on
#undef GRAPH_SETTINGS_SPIN_EVENTS

                                                                                                GraphSettingsDialog::GraphSettingsDialog(
                                                                                                    wxWindow*
                                                                                                        parent,
                                                                                                    wxWindowID
                                                                                                        id,
                                                                                                    const wxString&
                                                                                                        caption,
                                                                                                    const wxPoint&
                                                                                                        position,
                                                                                                    const wxSize&
                                                                                                        size,
                                                                                                    long
                                                                                                        style) {
    // Construction and creation are one step here: the controls exist and the pages are filled
    // with a default graph before SetGraphInfo brings in the real one.
    Create(parent, id, caption, position, size, style);
}

GraphSettingsDialog::~GraphSettingsDialog() = default;

// The steps depend on each other: the controls must exist before the dialog is fitted to them, the
// preview needs its box before a graph can be pushed, and the lists need a selection before the
// pages are written.
bool GraphSettingsDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                 const wxPoint& position, const wxSize& size, long style) {
    // The controls' command events stay in the dialog instead of reaching the box and the
    // dashboard behind it.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
    // On failure no control has been made yet, and built_ stays false.
    if (!wxDialog::Create(parent, id, caption, position, size, style)) return false;
    CreateControls();
    if (GetSizer() != nullptr) {
        // The size comes from the finished layout, and SetSizeHints makes that size the smallest
        // the user can drag the dialog to.
        GetSizer()->Fit(this);
        GetSizer()->SetSizeHints(this);
    }
    Centre(wxBOTH);
    SetUpPreview();
    // A single-selection list starts with nothing selected. Choosing the first entry makes the
    // list agree with the pages, which would show entry 0 anyway; setting it by code raises no
    // selection event.
    parameterList_->SetSelection(0);
    gridLineList_->SetSelection(0);
    textAreas_.list->SetSelection(0);
    axisList_->SetSelection(0);
    // This is set only now because filling the notebook and the controls can raise events, and the
    // handlers must not take those for edits.
    built_ = true;
    RefreshAllPages();
    return true;
}

// Turns a full dashboard into a still picture of one graph: no caption buttons, no context menu
// and one box at a fixed place. It must run after CreateControls, which makes preview_.
void GraphSettingsDialog::SetUpPreview() {
    preview_->SetPreviewMode(true);
    preview_->SetShowInnerCaptionButton(false);
    preview_->SetShowOuterCaptionButton(false);
    preview_->SetContextMenuEnabled(false);
    // Automatic layout is off because the box gets its rectangle by hand below.
    preview_->SetAutoLayout(false);
    // This item only provides the box. UpdatePreview later replaces its content, and it addresses
    // the box by index 0, so no other item may be added before it.
    preview_->AddItem(kDashKindGraph);
    // If no box was made, there is nothing to place, and UpdatePreview likewise returns when the
    // box count is 0.
    if (DashboardBox* box = preview_->GetBoxAt(0))
        box->SetPixelRect(BoxRect{0, 0, kPreviewWidth, kPreviewHeight}, true, true);
}

void GraphSettingsDialog::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);

    // The notebook has proportion 0 and the preview below has 1, so a taller dialog leaves the
    // pages at their fitted height.
    auto* notebookBox = new wxBoxSizer(wxVERTICAL);
    top->Add(notebookBox, 0, wxEXPAND | wxALL, 5);
    notebook_ = new wxNotebook(this, ID_SETTINGS_NOTEBOOK, wxDefaultPosition, wxDefaultSize,
                               wxBK_TOP | wxCLIP_CHILDREN);
    CreateGeneralPage();
    CreateMetricsPage();
    CreateGridLinesPage();
    // The calls nest from the inside out: the X axis entry, then eight entries each for Y axis
    // labels, titles, units and values, 33 in all. "Title PID1" is therefore index 9. A list index
    // is used directly as the text area's index, so this order must match that of the graph's text
    // areas.
    BuildTextAreaPage(notebook_, ID_TEXT_AREAS_PAGE, kTextAreaIds,
                      GraphDialogNumbered(
                          GraphDialogNumbered(
                              GraphDialogNumbered(
                                  GraphDialogNumbered(SettingsDialogItems({"X-Axis Tick Labels"}),
                                                      "Y-Axis Tick Labels PID%d", kGraphSlotCount),
                                  "Title PID%d", kGraphSlotCount),
                              "Units PID%d", kGraphSlotCount),
                          "Value PID%d", kGraphSlotCount),
                      textAreas_);
    CreateAxisInfoPage();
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
    // The buttons belong to the dialog itself, not to a page, so their events reach the event
    // table whichever page is open.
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

// The page has one set of controls for all slots. They show and edit the slot selected in the
// list, so changing the selection means rewriting the controls, not switching between panels.
void GraphSettingsDialog::CreateGeneralPage() {
    wxPanel* page = SettingsDialogPage(notebook_, ID_GENERAL_PAGE, true);
    page->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* group = new wxStaticBoxSizer(wxHORIZONTAL, page, _("Parameter Info"));
    page->GetSizer()->Add(group, 0, wxEXPAND | wxALL, 10);

    // The list takes the group's height, which shows all eight slots.
    auto* listColumn = new wxBoxSizer(wxVERTICAL);
    group->Add(listColumn, 0, wxEXPAND | wxALL, 5);
    parameterList_ =
        new wxListBox(page, ID_PARAMETER_LIST, wxDefaultPosition, wxDefaultSize,
                      GraphDialogNumbered({}, "Parameter %d", kGraphSlotCount), wxLB_SINGLE);
    listColumn->Add(parameterList_, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* lineColumn = new wxBoxSizer(wxVERTICAL);
    group->Add(lineColumn, 0, wxEXPAND | wxALL, 5);
    parameterActiveCheck_ = SettingsDialogCheck(page, ID_PARAMETER_ACTIVE, _("Active"));
    lineColumn->Add(parameterActiveCheck_, 0, wxALL, 5);
    auto* pidRow = new wxBoxSizer(wxHORIZONTAL);
    lineColumn->Add(pidRow, 0, wxEXPAND, 5);
    pidRow->Add(new wxStaticText(page, wxID_STATIC, _("PID:")), 0, wxALIGN_CENTER_VERTICAL | wxALL,
                5);
    // The text is read-only because a parameter is chosen through the picker, which goes through
    // SetGraphSlotParameter.
    pidText_ = new wxTextCtrl(page, ID_PID_TEXT, wxEmptyString, wxDefaultPosition, wxSize(150, -1),
                              wxTE_READONLY);
    pidRow->Add(pidText_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    pidRow->Add(new wxButton(page, ID_SELECT_PID, _("Select &PID")), 0,
                wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* unitRow = new wxBoxSizer(wxHORIZONTAL);
    lineColumn->Add(unitRow, 0, wxEXPAND, 5);
    // The two buttons follow each other under one parent and so form one group, in which choosing
    // one clears the other.
    englishRadio_ = new wxRadioButton(page, ID_ENGLISH, _("English"));
    englishRadio_->SetValue(false);
    unitRow->Add(englishRadio_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    metricRadio_ = new wxRadioButton(page, ID_METRIC, _("Metric"));
    metricRadio_->SetValue(false);
    unitRow->Add(metricRadio_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The variable is used again for the marker column further down, so rows added after that
    // point go into the second grid.
    wxFlexGridSizer* grid = SettingsDialogGrid();
    lineColumn->Add(grid, 0, wxEXPAND, 5);
    lineColorSwatch_ = SettingsDialogColourRow(grid, page, "Line Color:", ID_LINE_COLOR_SWATCH,
                                               ID_LINE_COLOR_BUTTON, wxEXPAND);
    lineWidthSpin_ = SettingsDialogSpin(page, ID_LINE_WIDTH, 0, 100);
    SettingsDialogRow(grid, page, "Line Width:", lineWidthSpin_);
    lineStyleChoice_ = GraphDialogChoice(page, ID_LINE_STYLE, GraphDialogPenStyles());
    SettingsDialogRow(grid, page, "Line Style:", lineStyleChoice_);

    auto* markerColumn = new wxBoxSizer(wxVERTICAL);
    group->Add(markerColumn, 0, wxEXPAND | wxALL, 5);
    showMarkerCheck_ = SettingsDialogCheck(page, ID_SHOW_MARKER, _("Show Marker"));
    markerColumn->Add(showMarkerCheck_, 0, wxALL, 5);
    grid = SettingsDialogGrid();
    markerColumn->Add(grid, 0, wxEXPAND, 5);
    // The position in this list is stored as marker_type, from 0 for "Square" to 5 for "Vertical
    // Line". Reordering the names or inserting one in the middle would change the meaning of
    // stored graphs.
    markerTypeChoice_ =
        GraphDialogChoice(page, ID_MARKER_TYPE,
                          SettingsDialogItems({"Square", "Diamond", "Triangle", "Circle",
                                               "Horizontal Line", "Vertical Line"}));
    SettingsDialogRow(grid, page, "Marker Type:", markerTypeChoice_);
    markerColorSwatch_ =
        SettingsDialogColourRow(grid, page, "Marker Color:", ID_MARKER_COLOR_SWATCH,
                                ID_MARKER_COLOR_BUTTON, wxALIGN_CENTER);
    markerSizeSpin_ = SettingsDialogSpin(page, ID_MARKER_SIZE, 0, 100);
    SettingsDialogRow(grid, page, "Marker Size:", markerSizeSpin_);

    notebook_->AddPage(page, _("General"), false);
}

// These controls edit fields of the graph as a whole, so the page has no list and does not depend
// on a selection.
void GraphSettingsDialog::CreateMetricsPage() {
    wxPanel* page = SettingsDialogPage(notebook_, ID_METRICS_PAGE, false);
    page->SetSizer(new wxBoxSizer(wxVERTICAL));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    page->GetSizer()->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);

    auto* colors = new wxStaticBoxSizer(wxVERTICAL, page, _("Colors"));
    row->Add(colors, 0, wxEXPAND | wxALL, 5);
    wxFlexGridSizer* grid = SettingsDialogGrid(false);
    colors->Add(grid, 1, wxEXPAND | wxALL, 5);
    backgroundSwatch_ = SettingsDialogColourRow(
        grid, page, "Background Color:", ID_BACKGROUND_SWATCH, ID_BACKGROUND_BUTTON, wxEXPAND);
    graphAreaSwatch_ = SettingsDialogColourRow(
        grid, page, "Graph Area Color:", ID_GRAPH_AREA_SWATCH, ID_GRAPH_AREA_BUTTON, wxEXPAND);
    outlineSwatch_ = SettingsDialogColourRow(grid, page, "Graph Outline Color:", ID_OUTLINE_SWATCH,
                                             ID_OUTLINE_BUTTON, wxEXPAND);
    outlineWidthSpin_ = SettingsDialogSpin(page, ID_OUTLINE_WIDTH, 0, 100);
    SettingsDialogRow(grid, page, "Outline Width:", outlineWidthSpin_);

    auto* area = new wxStaticBoxSizer(wxVERTICAL, page, _("Graph Area"));
    row->Add(area, 0, wxEXPAND | wxALL, 5);
    grid = SettingsDialogGrid(false);
    area->Add(grid, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // The helper captures grid by reference and must be called after grid has been set to the
    // second sizer. Called earlier, it would put its rows among the colours.
    const auto areaRow = [&](const char* label, int id) {
        grid->Add(new wxStaticText(page, wxID_STATIC, wxGetTranslation(label)), 0,
                  wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
        wxSpinCtrl* spin = SettingsDialogSpin(page, id, 0, 100);
        grid->Add(spin, 0, wxALIGN_CENTER | wxALL, 5);
        return spin;
    };
    graphAreaLeftSpin_ = areaRow("Left:", ID_GRAPH_AREA_LEFT);
    graphAreaTopSpin_ = areaRow("Top:", ID_GRAPH_AREA_TOP);
    graphAreaWidthSpin_ = areaRow("Width:", ID_GRAPH_AREA_WIDTH);
    graphAreaHeightSpin_ = areaRow("Height:", ID_GRAPH_AREA_HEIGHT);

    auto* metricsBox = new wxBoxSizer(wxVERTICAL);
    page->GetSizer()->Add(metricsBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    auto* metrics = new wxStaticBoxSizer(wxHORIZONTAL, page, _("Metrics"));
    metricsBox->Add(metrics, 0, wxALL, 5);
    const auto inRow = [&](wxWindow* control) {
        metrics->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    };
    inRow(new wxStaticText(page, wxID_STATIC, _("Zoom Factor:")));
    // The user enters a percentage, up to 1000. The graph keeps a factor, converted in
    // RefreshMetricsPage for showing and in StoreSpin for storing.
    zoomFactorSpin_ = SettingsDialogSpin(page, ID_ZOOM_FACTOR, 0, 1000);
    inRow(zoomFactorSpin_);
    showHighlighterCheck_ = SettingsDialogCheck(page, ID_SHOW_HIGHLIGHTER, _("Show Highlighter"));
    inRow(showHighlighterCheck_);
    inRow(new wxStaticText(page, wxID_STATIC, _("Highlighter Width:")));
    highlighterWidthSpin_ = SettingsDialogSpin(page, ID_HIGHLIGHTER_WIDTH, 0, 100);
    inRow(highlighterWidthSpin_);

    notebook_->AddPage(page, _("Metrics"), false);
}

// Both sets of grid lines share these controls, and the list decides which set they show and
// change.
void GraphSettingsDialog::CreateGridLinesPage() {
    wxPanel* page = SettingsDialogPage(notebook_, ID_GRID_LINES_PAGE, false);
    page->SetSizer(new wxBoxSizer(wxHORIZONTAL));
    auto* listColumn = new wxBoxSizer(wxVERTICAL);
    page->GetSizer()->Add(listColumn, 1, wxEXPAND | wxALL, 5);
    listColumn->Add(new wxStaticText(page, wxID_STATIC, _("Grid Lines:")), 0,
                    wxLEFT | wxRIGHT | wxTOP, 5);
    // The index goes straight to GraphSelectedGridLines, and SelectedGridLines accepts two
    // entries, so a longer list needs a change there too.
    gridLineList_ = new wxListBox(page, ID_GRID_LINE_LIST, wxDefaultPosition, wxDefaultSize,
                                  SettingsDialogItems({"Horizontal", "Vertical"}), wxLB_SINGLE);
    listColumn->Add(gridLineList_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);

    wxFlexGridSizer* grid = SettingsDialogGrid(false);
    page->GetSizer()->Add(grid, 0, wxEXPAND | wxALL, 5);
    gridCountSpin_ = SettingsDialogSpin(page, ID_GRID_COUNT, 0, 100);
    SettingsDialogRow(grid, page, "Count:", gridCountSpin_);
    gridColorSwatch_ = SettingsDialogColourRow(grid, page, "Color:", ID_GRID_COLOR_SWATCH,
                                               ID_GRID_COLOR_BUTTON, wxALIGN_CENTER, 0);
    gridWidthSpin_ = SettingsDialogSpin(page, ID_GRID_WIDTH, 0, 100);
    SettingsDialogRow(grid, page, "Width:", gridWidthSpin_);
    gridStyleChoice_ = GraphDialogChoice(page, ID_GRID_STYLE, GraphDialogPenStyles());
    SettingsDialogRow(grid, page, "Style:", gridStyleChoice_);

    notebook_->AddPage(page, _("Grid Lines"), false);
}

// One set of controls serves the X axis and the eight Y axes. The range fields are the exception,
// as RefreshAxisInfoPage enables them only for axes whose range can be edited.
void GraphSettingsDialog::CreateAxisInfoPage() {
    wxPanel* page = SettingsDialogPage(notebook_, ID_AXIS_INFO_PAGE, false);
    page->SetSizer(new wxBoxSizer(wxHORIZONTAL));
    auto* listGroup = new wxStaticBoxSizer(wxVERTICAL, page, _("Axis List"));
    page->GetSizer()->Add(listGroup, 1, wxEXPAND | wxALL, 5);
    // Index 0 is the X axis and index k + 1 is the Y axis of slot k. "Y-Axis PID3", for example,
    // is index 3 and belongs to slot 2.
    axisList_ = new wxListBox(page, ID_AXIS_LIST, wxDefaultPosition, wxDefaultSize,
                              GraphDialogNumbered(SettingsDialogItems({"X-Axis"}), "Y-Axis PID%d",
                                                  kGraphSlotCount),
                              wxLB_SINGLE);
    listGroup->Add(axisList_, 1, wxEXPAND | wxALL, 5);

    auto* infoGroup = new wxStaticBoxSizer(wxVERTICAL, page, _("Axis Info"));
    page->GetSizer()->Add(infoGroup, 0, wxEXPAND | wxALL, 5);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    infoGroup->Add(columns, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* first = new wxBoxSizer(wxVERTICAL);
    columns->Add(first, 0, wxEXPAND, 5);
    axisActiveCheck_ = SettingsDialogCheck(page, ID_AXIS_ACTIVE, _("Active"));
    first->Add(axisActiveCheck_, 0, wxALL, 5);
    wxFlexGridSizer* grid = SettingsDialogGrid();
    first->Add(grid, 0, wxEXPAND, 5);
    // Range and increment are text fields because they hold doubles, which an integer spin control
    // could not show.
    rangeMinimumText_ = new wxTextCtrl(page, ID_RANGE_MINIMUM);
    SettingsDialogRow(grid, page, "Range Minimum:", rangeMinimumText_);
    rangeMaximumText_ = new wxTextCtrl(page, ID_RANGE_MAXIMUM);
    SettingsDialogRow(grid, page, "Range Maximum:", rangeMaximumText_);
    autoAdjustRangeCheck_ = SettingsDialogCheck(page, ID_AUTO_ADJUST_RANGE, _("Auto Adjust Range"));
    first->Add(autoAdjustRangeCheck_, 0, wxALL, 5);
    auto* incrementRow = new wxBoxSizer(wxHORIZONTAL);
    first->Add(incrementRow, 0, wxEXPAND, 5);
    incrementRow->Add(new wxStaticText(page, wxID_STATIC, _("Auto Adjust Increment:")), 0,
                      wxALIGN_CENTER_VERTICAL | wxALL, 5);
    autoAdjustIncrementText_ = new wxTextCtrl(page, ID_AUTO_ADJUST_INCREMENT);
    incrementRow->Add(autoAdjustIncrementText_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    grid = SettingsDialogGrid();
    first->Add(grid, 0, wxEXPAND, 5);
    axisPositionSpin_ = SettingsDialogSpin(page, ID_AXIS_POSITION, 0, 100);
    SettingsDialogRow(grid, page, "Position:", axisPositionSpin_);
    axisSizeSpin_ = SettingsDialogSpin(page, ID_AXIS_SIZE, 0, 100);
    SettingsDialogRow(grid, page, "Size:", axisSizeSpin_);
    drawAxisBaselineCheck_ =
        SettingsDialogCheck(page, ID_DRAW_AXIS_BASELINE, _("Draw Axis Baseline"));
    first->Add(drawAxisBaselineCheck_, 0, wxALL, 5);

    auto* second = new wxBoxSizer(wxVERTICAL);
    columns->Add(second, 0, wxEXPAND, 5);
    grid = SettingsDialogGrid();
    second->Add(grid, 0, wxEXPAND, 5);
    tickCountSpin_ = SettingsDialogSpin(page, ID_TICK_COUNT, 0, 100);
    SettingsDialogRow(grid, page, "Tick Count:", tickCountSpin_);
    tickLengthSpin_ = SettingsDialogSpin(page, ID_TICK_LENGTH, 0, 100);
    SettingsDialogRow(grid, page, "Tick Length:", tickLengthSpin_);
    tickWidthSpin_ = SettingsDialogSpin(page, ID_TICK_WIDTH, 0, 100);
    SettingsDialogRow(grid, page, "Tick Width:", tickWidthSpin_);
    tickColorSwatch_ = SettingsDialogColourRow(grid, page, "Tick Color:", ID_TICK_COLOR_SWATCH,
                                               ID_TICK_COLOR_BUTTON, wxEXPAND, 0);
    labelDistanceSpin_ = SettingsDialogSpin(page, ID_LABEL_DISTANCE, 0, 100);
    SettingsDialogRow(grid, page, "Label Distance:", labelDistanceSpin_);
    keepLabelsInsideCheck_ =
        SettingsDialogCheck(page, ID_KEEP_LABELS_INSIDE, _("Keep Labels Inside Axis Area"));
    second->Add(keepLabelsInsideCheck_, 0, wxALL, 5);

    auto* orderBox = new wxBoxSizer(wxVERTICAL);
    infoGroup->Add(orderBox, 0, wxEXPAND | wxALL, 5);
    grid = SettingsDialogGrid();
    orderBox->Add(grid, 0, wxEXPAND, 5);
    // The index is stored as the direction. Each entry describes both kinds of axis, since one
    // field serves them: 0 runs left to right or top to bottom, 1 the other way.
    directionChoice_ = GraphDialogChoice(
        page, ID_DIRECTION,
        SettingsDialogItems({"Left to Right (X-Axis) or Top to Bottom (Y-Axis)",
                             "Right to Left (X-Axis) or Bottom to Top (Y-Axis)"}));
    SettingsDialogRow(grid, page, "Direction:", directionChoice_);
    // The index is stored as the axis's order, 0 for ticks before labels and 1 for labels before
    // ticks, so the two texts must keep their places.
    orderChoice_ = GraphDialogChoice(
        page, ID_ORDER,
        SettingsDialogItems({"Tickmarks Before Labels", "Labels Before Tickmarks"}));
    SettingsDialogRow(grid, page, "Order:", orderChoice_);

    notebook_->AddPage(page, _("Axis Info"), false);
}

// The search starts at the dialog's parent and is made anew for each use, so no reference is kept
// from one action to the next.
DashboardBoxPrompts& GraphSettingsDialog::Prompts() const {
    return FindDashboardBoxPrompts(GetParent());
}

// Gives slot 0 when nothing is selected, so an edit is stored into the first slot in that case.
int GraphSettingsDialog::SelectedSlot() const {
    return GraphDialogListSelection(parameterList_, kGraphSlotCount);
}

int GraphSettingsDialog::SelectedGridLines() const {
    return GraphDialogListSelection(gridLineList_, 2);
}

// The upper bound is the number of areas in the graph, not the number of list entries, which keeps
// the index inside the graph's array.
int GraphSettingsDialog::SelectedTextArea() const {
    return textAreas_.Selected(kGraphTextAreaCount);
}

// The result is a position in the axis list, where 0 means the X axis. It must not be used as a
// slot number, which is one lower for the Y axes.
int GraphSettingsDialog::SelectedAxis() const {
    return GraphDialogListSelection(axisList_, kGraphAxisListCount);
}

// The list selections stay as they are, so after a load or reset the pages show the same slot,
// grid, text area and axis of the new graph. Text area highlights are those the given graph
// carries.
void GraphSettingsDialog::SetGraphInfo(const VirtualGraph& graph) {
    working_ = graph;
    RefreshAllPages();
    UpdatePreview();
}

void GraphSettingsDialog::UpdatePreview() {
    // Pages can be refreshed before the preview holds a box, and there is then nothing to update.
    if (preview_ == nullptr || preview_->GetBoxCount() == 0) return;
    // The dirty mark goes on a copy, so the working copy that is later handed back or saved does
    // not carry it.
    VirtualGraph pushed = working_;
    pushed.SetDirty(true);
    preview_->SetItemInfo(0, pushed);
}

// Each page reads from working_ and its own list alone, so the pages may be refreshed in any
// order.
void GraphSettingsDialog::RefreshAllPages() {
    RefreshGeneralPage();
    RefreshMetricsPage();
    RefreshGridLinesPage();
    RefreshTextAreasPage();
    RefreshAxisInfoPage();
    UpdatePreview();
}

void GraphSettingsDialog::RefreshGeneralPage() {
    // The scope marks the controls as being rewritten until the method returns. Without it,
    // setting a spin or a text could raise an event that stores a half-written page back into the
    // graph. A counter is used, so scopes can nest.
    SettingsDialogRefreshScope scope(refreshing_);
    GraphInfo& g = working_.GetGraphInfo();
    // The parameter and its line are separate records, joined only by the slot index, so both must
    // be looked up with the same selection.
    const DashboardParameter& parameter = GraphSelectedParameter(g, SelectedSlot());
    const GraphParameterInfo& line = GraphSelectedLine(g, SelectedSlot());
    SettingsDialogSetText(pidText_, parameter.unique_id);
    englishRadio_->SetValue(parameter.unit_system == 1);
    // Any unit system other than 1 shows as metric, which agrees with the way the graph's drawing
    // chooses the values.
    metricRadio_->SetValue(parameter.unit_system != 1);
    parameterActiveCheck_->SetValue(line.active);
    SettingsDialogShowColour(lineColorSwatch_, line.line_color);
    lineWidthSpin_->SetValue(static_cast<int>(line.line_width));
    // The style is selected by its shown name because stored style numbers are toolkit codes, not
    // positions in the list.
    lineStyleChoice_->SetStringSelection(GraphPenStyleShown(line.line_style));
    showMarkerCheck_->SetValue(line.show_marker);
    GraphDialogSelect(markerTypeChoice_, line.marker_type);
    SettingsDialogShowColour(markerColorSwatch_, line.marker_color);
    markerSizeSpin_->SetValue(static_cast<int>(line.marker_size));
    UpdatePreview();
}

// Keep this in step with StoreSpin: a field stored there but not shown here would leave a stale
// number in its control after a load or reset.
void GraphSettingsDialog::RefreshMetricsPage() {
    SettingsDialogRefreshScope scope(refreshing_);
    const GraphInfo& g = working_.GetGraphInfo();
    SettingsDialogShowColour(backgroundSwatch_, g.graph_background_color);
    SettingsDialogShowColour(graphAreaSwatch_, g.graph_area_color);
    SettingsDialogShowColour(outlineSwatch_, g.graph_area_outline_color);
    outlineWidthSpin_->SetValue(static_cast<int>(g.graph_area_outline_width));
    graphAreaLeftSpin_->SetValue(g.graph_area_percent_rect.x);
    graphAreaTopSpin_->SetValue(g.graph_area_percent_rect.y);
    graphAreaWidthSpin_->SetValue(g.graph_area_percent_rect.width);
    graphAreaHeightSpin_->SetValue(g.graph_area_percent_rect.height);
    // The stored factor goes back to the percentage the user typed in, the reverse of
    // GraphZoomFromPercent in StoreSpin.
    zoomFactorSpin_->SetValue(GraphZoomPercentShown(g.zoom_factor));
    showHighlighterCheck_->SetValue(g.show_highlighter);
    highlighterWidthSpin_->SetValue(static_cast<int>(g.highlight_width));
    UpdatePreview();
}

// Called after an edit as well as after a change of the list selection, since in both cases the
// controls must show the selected set again.
void GraphSettingsDialog::RefreshGridLinesPage() {
    SettingsDialogRefreshScope scope(refreshing_);
    const GridLineInfo& grid = GraphSelectedGridLines(working_.GetGraphInfo(), SelectedGridLines());
    gridCountSpin_->SetValue(static_cast<int>(grid.count));
    SettingsDialogShowColour(gridColorSwatch_, grid.color);
    gridWidthSpin_->SetValue(static_cast<int>(grid.width));
    gridStyleChoice_->SetStringSelection(GraphPenStyleShown(grid.style));
    UpdatePreview();
}

void GraphSettingsDialog::RefreshTextAreasPage() {
    SettingsDialogRefreshScope scope(refreshing_);
    // The highlight-all state belongs to the whole graph, so it is passed beside the selected area
    // and shows the same whichever area is chosen.
    GraphInfo& g = working_.GetGraphInfo();
    // Every area of a graph, the tick labels' included, is placed by its own rectangle.
    textAreas_.Show(GraphSelectedTextArea(g, SelectedTextArea()), g.highlight_all_text_areas, true);
    UpdatePreview();
}

void GraphSettingsDialog::RefreshAxisInfoPage() {
    SettingsDialogRefreshScope scope(refreshing_);
    const AxisInfo& axis = GraphSelectedAxis(working_.GetGraphInfo(), SelectedAxis());
    axisActiveCheck_->SetValue(axis.active);
    // Axes whose range cannot be edited get their four range controls greyed out. The stored
    // numbers are still written into them below.
    const bool range = GraphAxisRangeEditable(SelectedAxis());
    for (wxWindow* control : std::initializer_list<wxWindow*>{
             rangeMinimumText_, rangeMaximumText_, autoAdjustRangeCheck_, autoAdjustIncrementText_})
        control->Enable(range);
    SettingsDialogSetText(rangeMinimumText_, GaugeNumberText(axis.range_minimum));
    SettingsDialogSetText(rangeMaximumText_, GaugeNumberText(axis.range_maximum));
    autoAdjustRangeCheck_->SetValue(axis.auto_adjust_range);
    SettingsDialogSetText(autoAdjustIncrementText_, GaugeNumberText(axis.auto_adjust_increment));
    // Direction and order are shown by index; a stored number the list does not have leaves the
    // choice empty.
    GraphDialogSelect(directionChoice_, axis.direction);
    GraphDialogSelect(orderChoice_, axis.order);
    axisPositionSpin_->SetValue(static_cast<int>(axis.position));
    axisSizeSpin_->SetValue(static_cast<int>(axis.size));
    tickCountSpin_->SetValue(static_cast<int>(axis.large_tick_count));
    tickLengthSpin_->SetValue(static_cast<int>(axis.large_tick_length));
    tickWidthSpin_->SetValue(static_cast<int>(axis.large_tick_width));
    SettingsDialogShowColour(tickColorSwatch_, axis.large_tick_color);
    labelDistanceSpin_->SetValue(static_cast<int>(axis.tick_label_distance_from_edge));
    keepLabelsInsideCheck_->SetValue(axis.keep_labels_inside_axis_area);
    drawAxisBaselineCheck_->SetValue(axis.draw_axis_base_line);
    UpdatePreview();
}

// An id that is missing or belongs to another kind of control gives 0 instead of a crash. A caller
// cannot tell that from a spin that stands at 0.
int GraphSettingsDialog::SpinValue(int id) const {
    const auto* spin = dynamic_cast<const wxSpinCtrl*>(FindWindow(id));
    return spin != nullptr ? spin->GetValue() : 0;
}

void GraphSettingsDialog::OnPageChanged(wxBookCtrlEvent& event) {
    // The notebook needs the event for its own page change, so it is passed on before the early
    // return.
    event.Skip();
    // Page events travel up through parent windows, so one from another notebook could arrive
    // here. Those raised while the pages are being added come before built_ is set.
    if (event.GetEventObject() != notebook_ || !built_) return;
    GraphInfo& g = working_.GetGraphInfo();
    const int page = event.GetSelection();
    // The page is recognised by its translated title, not by its position, so pages can be
    // reordered. Renaming it takes the same text here. A selection below 0 has no title to ask
    // for.
    if (page >= 0 && notebook_->GetPageText(page) == _("Text Areas")) {
        HighlightOnlyGraphTextArea(g, SelectedTextArea());
    } else {
        // Highlights help to find an area while its page is open, so moving to another page
        // removes them from the preview.
        ClearGraphHighlights(g);
    }
    // This runs for the other pages too, as it brings the changed highlights into both the text
    // area controls and the preview.
    if (preview_ != nullptr) RefreshTextAreasPage();
}

void GraphSettingsDialog::OnSelectParameter(wxCommandEvent&) {
    wxBusyCursor busy;
    wxString chosen;
    // A false result leaves the graph as it was. There is no Editing() test because rewriting a
    // page does not press the button.
    if (Prompts().ChooseParameter(this, _("Select Parameter"), chosen)) {
        SetGraphSlotParameter(working_.GetGraphInfo(), SelectedSlot(), chosen);
        RefreshGeneralPage();
    }
}

// Both radio buttons come here, and the sender's id decides the value. The guard matters because
// RefreshGeneralPage sets both buttons itself.
void GraphSettingsDialog::OnUnitSystem(wxCommandEvent& event) {
    if (!Editing()) return;
    GraphSelectedParameter(working_.GetGraphInfo(), SelectedSlot()).unit_system =
        event.GetId() == ID_ENGLISH ? 1 : 0;
    RefreshGeneralPage();
}

// A new selection changes nothing in the graph; it only means that the page must now show another
// element. The default case stands for the axis list.
void GraphSettingsDialog::OnListSelected(wxCommandEvent& event) {
    if (!Editing()) return;
    switch (event.GetId()) {
        case ID_PARAMETER_LIST: RefreshGeneralPage(); break;
        case ID_GRID_LINE_LIST: RefreshGridLinesPage(); break;
        default: RefreshAxisInfoPage(); break;
    }
}

void GraphSettingsDialog::OnTextAreaSelected(wxCommandEvent&) {
    if (!Editing()) return;
    // Text areas have their own handler because a selection here does change the working copy: the
    // highlight moves to the newly chosen area.
    HighlightOnlyGraphTextArea(working_.GetGraphInfo(), SelectedTextArea());
    RefreshTextAreasPage();
}

// The pointer leads into working_, for list pages to the element selected at the moment of the
// call. It should be used at once, before the selection changes or another graph is put in. An id
// that is no colour button gives null.
DashColor* GraphSettingsDialog::ColourOfButton(int id) {
    GraphInfo& g = working_.GetGraphInfo();
    switch (id) {
        case ID_LINE_COLOR_BUTTON: return &GraphSelectedLine(g, SelectedSlot()).line_color;
        case ID_MARKER_COLOR_BUTTON: return &GraphSelectedLine(g, SelectedSlot()).marker_color;
        case ID_BACKGROUND_BUTTON: return &g.graph_background_color;
        case ID_GRAPH_AREA_BUTTON: return &g.graph_area_color;
        case ID_OUTLINE_BUTTON: return &g.graph_area_outline_color;
        case ID_GRID_COLOR_BUTTON: return &GraphSelectedGridLines(g, SelectedGridLines()).color;
        case ID_TEXT_BACKGROUND:
            return &GraphSelectedTextArea(g, SelectedTextArea()).background_color;
        case ID_TEXT_COLOR:
            return &GraphSelectedTextArea(g, SelectedTextArea()).font_info.font_color;
        case ID_TICK_COLOR_BUTTON: return &GraphSelectedAxis(g, SelectedAxis()).large_tick_color;
        default: return nullptr;
    }
}

void GraphSettingsDialog::RefreshPageOf(int id) {
    const wxWindow* control = FindWindow(id);
    // The page is found as the direct parent of the control, so a control placed in a panel inside
    // the page would no longer refresh it. An id without a window becomes wxID_ANY, which matches
    // no page.
    switch (control != nullptr ? control->GetParent()->GetId() : wxID_ANY) {
        case ID_GENERAL_PAGE: RefreshGeneralPage(); break;
        case ID_METRICS_PAGE: RefreshMetricsPage(); break;
        case ID_GRID_LINES_PAGE: RefreshGridLinesPage(); break;
        case ID_TEXT_AREAS_PAGE: RefreshTextAreasPage(); break;
        case ID_AXIS_INFO_PAGE: RefreshAxisInfoPage(); break;
        default: break;
    }
}

void GraphSettingsDialog::OnColourButton(wxCommandEvent& event) {
    const int id = event.GetId();
    DashColor* field = ColourOfButton(id);
    if (field == nullptr) return;
    // Picking a background colour for a text area also switches its transparent background off,
    // since the chosen colour would not show otherwise. The other colour buttons have no such side
    // effect.
    if (PickSettingsColour(Prompts(), this, *field) && id == ID_TEXT_BACKGROUND) {
        GraphSelectedTextArea(working_.GetGraphInfo(), SelectedTextArea()).transparent_background =
            false;
    }
    // The page is rewritten whatever the picker returned; with an unchanged colour it just shows
    // the same values again.
    RefreshPageOf(id);
}

void GraphSettingsDialog::OnCheck(wxCommandEvent& event) {
    if (!Editing()) return;
    // The state is read from the control found by id, so the check boxes sent here need no member
    // lookup of their own.
    const auto* check = dynamic_cast<wxCheckBox*>(FindWindow(event.GetId()));
    if (check == nullptr) return;
    const bool on = check->GetValue();
    GraphInfo& g = working_.GetGraphInfo();
    // The line and the axis are looked up before the box is known. Both lookups follow list
    // selections that fall back to 0, so they are valid even when the event comes from another
    // page.
    GraphParameterInfo& line = GraphSelectedLine(g, SelectedSlot());
    AxisInfo& axis = GraphSelectedAxis(g, SelectedAxis());
    switch (event.GetId()) {
        case ID_PARAMETER_ACTIVE: line.active = on; break;
        case ID_SHOW_MARKER: line.show_marker = on; break;
        case ID_SHOW_HIGHLIGHTER: g.show_highlighter = on; break;
        case ID_AXIS_ACTIVE: axis.active = on; break;
        // This box goes through a function that receives the whole axis, not through a plain
        // assignment, so keep the call when changing the case.
        case ID_AUTO_ADJUST_RANGE: SetGraphAutoAdjustRange(axis, on); break;
        case ID_DRAW_AXIS_BASELINE: axis.draw_axis_base_line = on; break;
        case ID_KEEP_LABELS_INSIDE: axis.keep_labels_inside_axis_area = on; break;
        // An id without a case stores nothing, so it also skips the refresh.
        default: return;
    }
    RefreshPageOf(event.GetId());
}

void GraphSettingsDialog::OnChoice(wxCommandEvent& event) {
    if (!Editing()) return;
    const auto* choice = dynamic_cast<wxChoice*>(FindWindow(event.GetId()));
    // An empty choice returns -1, which the cast below would turn into 4294967295 and store as a
    // type or direction.
    if (choice == nullptr || choice->GetSelection() < 0) return;
    const auto index = static_cast<uint32_t>(choice->GetSelection());
    GraphInfo& g = working_.GetGraphInfo();
    switch (event.GetId()) {
        case ID_LINE_STYLE:
            // Pen styles are stored as the code belonging to the chosen name, while marker type,
            // direction and order store the index itself.
            GraphSelectedLine(g, SelectedSlot()).line_style =
                GraphPenStyleCode(choice->GetStringSelection());
            break;
        case ID_MARKER_TYPE: GraphSelectedLine(g, SelectedSlot()).marker_type = index; break;
        case ID_GRID_STYLE:
            GraphSelectedGridLines(g, SelectedGridLines()).style =
                GraphPenStyleCode(choice->GetStringSelection());
            break;
        case ID_DIRECTION: GraphSelectedAxis(g, SelectedAxis()).direction = index; break;
        case ID_ORDER: GraphSelectedAxis(g, SelectedAxis()).order = index; break;
        default: return;
    }
    RefreshPageOf(event.GetId());
}

void GraphSettingsDialog::OnRangeText(wxCommandEvent& event) {
    if (!Editing()) return;
    // A pointer to member lets one handler serve three fields. An id that is neither minimum nor
    // maximum means the increment, so a new text field sent here needs its own branch.
    double AxisInfo::*field = event.GetId() == ID_RANGE_MINIMUM ? &AxisInfo::range_minimum
                              : event.GetId() == ID_RANGE_MAXIMUM
                                  ? &AxisInfo::range_maximum
                                  : &AxisInfo::auto_adjust_increment;
    // The page is rewritten only when the edit reports success. Otherwise the controls are left
    // alone, so the user can go on typing in the field.
    if (GraphAxisNumberEdit(GraphSelectedAxis(working_.GetGraphInfo(), SelectedAxis()), field,
                            event.GetString()))
        RefreshAxisInfoPage();
}

void GraphSettingsDialog::OnTextAreaControl(wxCommandEvent& event) {
    if (!Editing()) return;
    // The shared helper works out from the id which field to change. If it reports false, the page
    // keeps its state and the preview is not updated.
    if (StoreTextAreaControl(kTextAreaIds, textAreas_, event.GetId(),
                             GraphSelectedTextArea(working_.GetGraphInfo(), SelectedTextArea())))
        RefreshTextAreasPage();
}

void GraphSettingsDialog::OnHighlightAll(wxCommandEvent&) {
    if (!Editing()) return;
    // The flag is set beside the highlights of single areas and does not alter them, so they count
    // again once the box is cleared.
    working_.GetGraphInfo().highlight_all_text_areas = textAreas_.highlightAll->GetValue();
    RefreshTextAreasPage();
}

void GraphSettingsDialog::OnFont(wxCommandEvent&) {
    // The font record is handed over for change in place. The result is not needed because the
    // page is rewritten either way.
    PickSettingsFont(Prompts(), this,
                     GraphSelectedTextArea(working_.GetGraphInfo(), SelectedTextArea()).font_info);
    RefreshTextAreasPage();
}

// Arrows and typing both end here, and one change may arrive twice. That does no harm, since
// storing the same number again gives the same graph.
void GraphSettingsDialog::StoreSpin(int id, int value) {
    if (!Editing()) return;
    GraphInfo& g = working_.GetGraphInfo();
    // Widths, counts and axis sizes are kept unsigned and take this converted number. The plot
    // rectangle and the zoom take the signed value as it came.
    const uint32_t stored = GaugeUnsignedValue(value);
    GraphParameterInfo& line = GraphSelectedLine(g, SelectedSlot());
    GridLineInfo& grid = GraphSelectedGridLines(g, SelectedGridLines());
    AxisInfo& axis = GraphSelectedAxis(g, SelectedAxis());
    switch (id) {
        case ID_LINE_WIDTH: line.line_width = stored; break;
        case ID_MARKER_SIZE: line.marker_size = stored; break;
        case ID_OUTLINE_WIDTH: g.graph_area_outline_width = stored; break;
        case ID_GRAPH_AREA_LEFT: g.graph_area_percent_rect.x = value; break;
        case ID_GRAPH_AREA_TOP: g.graph_area_percent_rect.y = value; break;
        case ID_GRAPH_AREA_WIDTH: g.graph_area_percent_rect.width = value; break;
        case ID_GRAPH_AREA_HEIGHT: g.graph_area_percent_rect.height = value; break;
        // A percentage from the control becomes the stored factor here, so the raw number must not
        // be assigned.
        case ID_ZOOM_FACTOR: g.zoom_factor = GraphZoomFromPercent(value); break;
        case ID_HIGHLIGHTER_WIDTH: g.highlight_width = stored; break;
        case ID_GRID_COUNT: grid.count = stored; break;
        case ID_GRID_WIDTH: grid.width = stored; break;
        case ID_AXIS_POSITION: axis.position = stored; break;
        case ID_AXIS_SIZE: axis.size = stored; break;
        case ID_TICK_COUNT: axis.large_tick_count = stored; break;
        case ID_TICK_LENGTH: axis.large_tick_length = stored; break;
        case ID_TICK_WIDTH: axis.large_tick_width = stored; break;
        case ID_LABEL_DISTANCE: axis.tick_label_distance_from_edge = stored; break;
        default:
            // Ids not handled above may be spins of the text area page. If the helper does not
            // know the id either, nothing has been stored and the refresh is skipped.
            if (!StoreTextAreaSpin(kTextAreaIds, id, value, true,
                                   GraphSelectedTextArea(g, SelectedTextArea())))
                return;
            break;
    }
    RefreshPageOf(id);
}

// The arrows' event carries the new number itself, so the control need not be asked.
void GraphSettingsDialog::OnSpin(wxSpinEvent& event) {
    StoreSpin(event.GetId(), event.GetPosition());
}

// A text event carries a string, so the number is read from the control, which parses and limits
// what was typed.
void GraphSettingsDialog::OnSpinText(wxCommandEvent& event) {
    StoreSpin(event.GetId(), SpinValue(event.GetId()));
}

void GraphSettingsDialog::LoadGraphTemplate(wxCommandEvent&) {
    LoadSettingsTemplate(Prompts(), this, kGraphDialogLoadTemplate,
                         wxTRANSLATE("Invalid virtual graph template file!"),
                         [this](const wxString& path) {
                             // The file is read into a fresh graph, so one that fails halfway
                             // leaves the working copy and the preview as they were. Only the
                             // GraphInfo part comes from the file.
                             VirtualGraph loaded;
                             // Returning false tells the shared loader that the file was refused,
                             // and the message above is meant for that case.
                             if (!LoadGraphTemplateFile(path, loaded.GetGraphInfo())) return false;
                             SetGraphInfo(loaded);
                             return true;
                         });
}

void GraphSettingsDialog::SaveGraphTemplate(wxCommandEvent&) {
    SaveSettingsTemplate(Prompts(), this, kGraphDialogSaveTemplate,
                         wxTRANSLATE("Error saving virtual graph template file!"),
                         [this](const wxString& path) {
                             // Writes the GraphInfo part of the working copy, the same part that
                             // loading fills, with the edits made so far even though OK has not
                             // been pressed.
                             return SaveGraphTemplateFile(path, GetGraphInfo().GetGraphInfo());
                         });
}

void GraphSettingsDialog::ResetGraph(wxCommandEvent&) {
    // The reset replaces the working copy with a newly constructed graph and needs a confirmed
    // question first. The item being edited is not touched until the dialog ends with OK.
    if (ConfirmItemReset(
            Prompts(), this,
            wxTRANSLATE("Are you sure you want to reset this graph back to the defaults?")))
        SetGraphInfo(VirtualGraph());
}

void GraphSettingsDialog::OnOk(wxCommandEvent& event) {
    // Highlights serve editing only and must be cleared before the result is taken, or an open
    // text area page would leave its area highlighted in the dashboard.
    ClearGraphHighlights(working_.GetGraphInfo());
    // Skipping hands the event to wxDialog, whose own handler closes the dialog with the OK
    // result. Without it the button would do nothing more.
    event.Skip();
}

// Passing the event on lets wxDialog end with Cancel. The edits need no undoing, as they were made
// in the working copy.
void GraphSettingsDialog::OnCancel(wxCommandEvent& event) { event.Skip(); }

bool RunGraphSettingsDialog(wxWindow* parent, const DashboardSettingsDialogSetup& setup,
                            DashboardItemInfo& workingCopy) {
    // The shared runner is given the dialog class, the item type and the two methods that carry
    // the graph in and out. They are template arguments, so a change of their signatures shows up
    // when this call is compiled.
    return RunItemSettingsDialog<GraphSettingsDialog, VirtualGraph,
                                 &GraphSettingsDialog::SetGraphInfo,
                                 &GraphSettingsDialog::GetGraphInfo>(parent, setup, workingCopy);
}

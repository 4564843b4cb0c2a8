/*
 * Holds the start pages' content as constant tables and hands out one page's definition at a time.
 * A page definition points to its row array, and a dashboard row points on to the tab description
 * it makes, so a reader goes from page to row to tab without searching. Texts marked with
 * wxTRANSLATE stay English here; the macro only marks them for the translation catalogue, and the
 * lookup happens when a page uses them. Everything is static and read-only, so the pointers stay
 * valid for the whole run.
 */
#include "settings/core/start_page_rows.h"

#include <iterator>

#include <wx/translation.h>

namespace {

// Short forms for the table rows. The action decides how a row's next two fields are read: kShow
// and kMenu use Target and leave Dashboard null, while kPreset and kNamed set Target to 0 and use
// Dashboard.
constexpr auto kShow = StartLinkAction::kShowFixedTab;
constexpr auto kMenu = StartLinkAction::kMenuCommand;
constexpr auto kPreset = StartLinkAction::kPresetDashboard;
constexpr auto kNamed = StartLinkAction::kNamedDashboard;

// Values for TabType. Each goes with one window id, kClassic with kClassicDashboardWindowId and
// kVector with kVectorDashboardWindowId, so change both fields together.
constexpr uint32_t kClassic = 1;
constexpr uint32_t kVector = 2;

// clang-format off
const StartPageRow kDiagnosticsRows[] = {
    {21524, "images/sportscar_warning.png", wxTRANSLATE("Trouble Codes"),
     wxTRANSLATE("Read and clear stored or pending trouble codes"),
     kShow, kTargetTroubleCodes, nullptr, 1},
    {21525, "images/table_sql_view.png", wxTRANSLATE("Data View"),
     wxTRANSLATE("Displays live or previously recorded sensor data"),
     kShow, kTargetDataView, nullptr, 0},
    {21526, "images/car_sedan_grey_warning.png", wxTRANSLATE("Freeze Frame Data"),
     wxTRANSLATE("Read the freeze frame (history) data"),
     kShow, kTargetFreezeFrameData, nullptr, 3},
    {21527, "images/environment.png", wxTRANSLATE("Oxygen Sensors"),
     wxTRANSLATE("View the oxygen sensor locations and test results"),
     kShow, kTargetOxygenSensors, nullptr, 4},
    {21528, "images/checks.png", wxTRANSLATE("Monitor Status"),
     wxTRANSLATE("Shows the status of emissions monitors"),
     kShow, kTargetMonitorStatus, nullptr, 2},
    {21529, "images/alarm.png", wxTRANSLATE("Alerts"),
     wxTRANSLATE("Allows you to set or modify audible live data alerts"),
     kShow, kTargetAlerts, nullptr, 13},
    {21500, "images/wheel_new_32x32.png", wxTRANSLATE("Tire Management"),
     wxTRANSLATE("Displays tire pressure, size, and other information"),
     kShow, kTargetTireManagement, nullptr, 16},
};

// Both rows need an edition feature, 6 and 7, so an edition with neither has no link to show on
// this page.
const StartPageRow kPerformanceRows[] = {
    {21512, "images/wheel.png", wxTRANSLATE("Dyno"),
     wxTRANSLATE("Measures your vehicles horsepower and torque"),
     kShow, kTargetDyno, nullptr, 6},
    {21513, "images/trafficlight_green.png", wxTRANSLATE("Drag Strip"),
     wxTRANSLATE("Measures your vehicles quarter mile time and speed"),
     kShow, kTargetDragStrip, nullptr, 7},
};

// Preset tabs fill TabTitle and PresetFile and leave the three prompt fields null, because the
// user is not asked for a name.
const NewDashboardTab kGaugesTab = {kVector, kVectorDashboardWindowId, wxTRANSLATE("Gaugix"),
    wxTRANSLATE("Gaugix"), "gaugix/default.gxf", nullptr, nullptr, nullptr};
// Created as "Dashboard", then retitled "Graphs". It shares its type, window id and creation title
// with kTablesAndMapsTab; only the later title and the preset file tell the two apart.
const NewDashboardTab kGraphsTab = {kClassic, kClassicDashboardWindowId,
    wxTRANSLATE("Dashboard"), wxTRANSLATE("Graphs"), "vdash/metric_graphs.vdl",
    nullptr, nullptr, nullptr};
const NewDashboardTab kTablesAndMapsTab = {kClassic, kClassicDashboardWindowId,
    wxTRANSLATE("Dashboard"), wxTRANSLATE("Tables & Maps"), "vdash/dashboard_c.vdl",
    nullptr, nullptr, nullptr};
// Named tabs are the reverse of presets: TabTitle and PresetFile are null, so code handling them
// must not read those fields, and the title comes from the prompt's answer.
const NewDashboardTab kNamedGaugixTab = {kVector, kVectorDashboardWindowId,
    wxTRANSLATE("Gaugix"), nullptr, nullptr, wxTRANSLATE("Tab Name"),
    wxTRANSLATE("Please give this Gaugix tab a name:"), "Gaugix"};
const NewDashboardTab kNamedClassicTab = {kClassic, kClassicDashboardWindowId,
    wxTRANSLATE("Dashboard"), nullptr, nullptr, wxTRANSLATE("Tab Name"),
    wxTRANSLATE("Please give this classic dashboard tab a name:"), "My Dashboard"};

// Rows depend on the kind of dashboard they make: feature 8 for the vector ones, 9 for the classic
// ones. The row title "Tables && Maps" doubles its ampersand, while the tab title in
// kTablesAndMapsTab has a single one.
const StartPageRow kDashboardsRows[] = {
    {21532, "images/gauge_32x32.png", wxTRANSLATE("Gauges"),
     wxTRANSLATE("Opens a new Gaugix gauges tab"), kPreset, 0, &kGaugesTab, 8},
    {21533, "images/line-chart_32x32.png", wxTRANSLATE("Graphs"),
     wxTRANSLATE("Opens a new graphs tab"), kPreset, 0, &kGraphsTab, 9},
    {21534, "images/tables_maps_32x32.png", wxTRANSLATE("Tables && Maps"),
     wxTRANSLATE("Opens a new tables and maps tab"), kPreset, 0, &kTablesAndMapsTab, 9},
    {21535, "images/gauge_star_32x32.png", wxTRANSLATE("Gaugix"),
     wxTRANSLATE("Creates a new Gaugix tab"), kNamed, 0, &kNamedGaugixTab, 8},
    {21536, "images/classic_dashboard.png", wxTRANSLATE("Classic Dashboard"),
     wxTRANSLATE("Creates a new classic dashboard tab"), kNamed, 0, &kNamedClassicTab, 9},
};

// The Tools menu's commands.
const StartPageRow kToolsRows[] = {
    {21502, "images/text.png", wxTRANSLATE("Console"),
     wxTRANSLATE("Shows the program status and error log"),
     kShow, kTargetConsole, nullptr, 0},
    {21511, "images/obdii_terminal.png", wxTRANSLATE("OBD-II Terminal"),
     wxTRANSLATE("Allows you to send custom OBD-II commands to the vehicle"),
     kShow, kTargetObdiiTerminal, nullptr, 5},
    {21519, "images/calculator.png", wxTRANSLATE("Calculator"),
     wxTRANSLATE("Opens the calculator tool"), kMenu, 10353, nullptr, 10},
    {21516, "images/control_panel.png", wxTRANSLATE("Dashboard Editor"),
     wxTRANSLATE("Opens the Gaugix dashboard editor"), kMenu, 10342, nullptr, 8},
    {21517, "images/edit_script_32.png", wxTRANSLATE("Script Editor"),
     wxTRANSLATE("Opens the custom parameter script editor"), kMenu, 10377, nullptr, 11},
    {21520, "images/plug.png", wxTRANSLATE("Plugin Manager"),
     wxTRANSLATE("Lets you add, remove, and adjust plugin settings"), kMenu, 10096, nullptr, 12},
};

// Feature 0 throughout, so these links appear in every edition.
const StartPageRow kSettingsRows[] = {
    {21503, "images/plug_info.png", wxTRANSLATE("OBD-II Settings"),
     wxTRANSLATE("Opens the OBD-II settings tab"), kShow, kTargetObdiiSettings, nullptr, 0},
    {21504, "images/car_sedan_orange.png", wxTRANSLATE("Vehicle Info"),
     wxTRANSLATE("Go here to add information about this vehicle"),
     kShow, kTargetVehicleInfo, nullptr, 0},
    {21505, "images/user1_information.png", wxTRANSLATE("Owner Info"),
     wxTRANSLATE("Go here to add information about the owner of this vehicle"),
     kShow, kTargetOwnerInfo, nullptr, 0},
    {21510, "images/table_preferences.png", wxTRANSLATE("PID Config"),
     wxTRANSLATE("Allows you to select which parameters get data logged"),
     kShow, kTargetPidConfig, nullptr, 0},
};

// Entries must stay in StartPage order, because GetStartPageDef uses the enum value as the index:
// kTools is 3 and so picks the fourth entry. Window and panel ids repeat between pages, so
// identify a page by its StartPage value. std::size keeps RowCount right when rows are added or
// removed.
const StartPageDef kPages[kStartPageCount] = {
    {StartPage::kDiagnostics, wxTRANSLATE("Diagnostics"), 21522, 21523,
     kDiagnosticsRows, std::size(kDiagnosticsRows)},
    {StartPage::kPerformance, wxTRANSLATE("Performance"), 21500, 21501,
     kPerformanceRows, std::size(kPerformanceRows)},
    {StartPage::kDashboards, wxTRANSLATE("Dashboards"), 21530, 21531,
     kDashboardsRows, std::size(kDashboardsRows)},
    {StartPage::kTools, wxTRANSLATE("Tools"), 21500, 21501, kToolsRows, std::size(kToolsRows)},
    {StartPage::kSettings, wxTRANSLATE("Settings"), 21500, 21501,
     kSettingsRows, std::size(kSettingsRows)},
};
// clang-format on

}  // namespace

// There is no range check, so page must be one of the five enumerators.
const StartPageDef& GetStartPageDef(StartPage page) { return kPages[static_cast<int>(page)]; }

// Blanks are not trimmed: "" gives false, but a single space gives true.
bool NamedDashboardAnswerMakesTab(const wxString& answer) { return !answer.empty(); }

// The five start pages as data: each page's tab title, ids and link rows (button id, picture,
// title, description, action and edition feature), and what the Dashboards page's rows make.
// The page windows are built from these tables, and tests walk them. Texts are the English
// originals; the pages pass them through the translation lookup.
#ifndef ORV_SETTINGS_CORE_START_PAGE_ROWS_H
#define ORV_SETTINGS_CORE_START_PAGE_ROWS_H

#include <cstddef>
#include <cstdint>

#include <wx/string.h>

// The start pages in the order the main frame builds them.
enum class StartPage { kDiagnostics, kPerformance, kDashboards, kTools, kSettings };
constexpr size_t kStartPageCount = 5;

// The main frame's fixed tabs that start-page rows show, by their place in the frame's build
// order (the five start pages take places 0 to 4).
enum StartPageTarget : int {
    kTargetConsole = 5,
    kTargetObdiiSettings = 6,
    kTargetVehicleInfo = 7,
    kTargetOwnerInfo = 8,
    kTargetDataView = 9,
    kTargetMonitorStatus = 10,
    kTargetTroubleCodes = 11,
    kTargetFreezeFrameData = 12,
    kTargetPidConfig = 13,
    kTargetObdiiTerminal = 14,
    kTargetDyno = 15,
    kTargetDragStrip = 16,
    kTargetOxygenSensors = 17,
    kTargetAlerts = 18,
    kTargetTireManagement = 19,
};

enum class StartLinkAction {
    kShowFixedTab,     // Target: the fixed tab's build place
    kMenuCommand,      // Target: the main frame's command id
    kPresetDashboard,  // Dashboard: the tab to make and its preset file
    kNamedDashboard,   // Dashboard: the tab to make and the name prompt
};

// The window ids and tab types of the two dashboard kinds the Dashboards page makes.
enum : int {
    kClassicDashboardWindowId = 19500,
    kVectorDashboardWindowId = 20089,
};

// A new dashboard tab of the Dashboards page.
struct NewDashboardTab {
    uint32_t TabType;           // 1 classic, 2 vector (the configuration file's tab types)
    int WindowId;               // kClassicDashboardWindowId or kVectorDashboardWindowId
    const char* CreationTitle;  // the title given at construction, translated
    const char* TabTitle;       // preset: the title it is given next, translated; else null
    const char* PresetFile;     // preset: the dashboard file, relative; else null
    const char* PromptCaption;  // named: the prompt's caption and message, translated
    const char* PromptMessage;
    const char* InitialName;  // named: the prompt's initial text, not translated
};

struct StartPageRow {
    int ButtonId;
    const char* Picture;  // 32x32 PNG in the built-in image archive
    const char* Title;    // "&&" stands for one "&"
    const char* Description;
    StartLinkAction Action;
    int Target;                        // see StartLinkAction; 0 for the dashboard actions
    const NewDashboardTab* Dashboard;  // the dashboard actions only, else null
    uint32_t Feature;                  // edition feature the row needs; 0: always shown
};

struct StartPageDef {
    StartPage Page;
    const char* Title;  // the tab's title
    int WindowId;
    int PanelId;
    const StartPageRow* Rows;
    size_t RowCount;
};

const StartPageDef& GetStartPageDef(StartPage page);

// The named-tab rule: the prompt's answer makes a tab only when it is not empty (Cancel gives an
// empty answer); the title is the answer exactly as typed, blanks included.
bool NamedDashboardAnswerMakesTab(const wxString& answer);

#endif

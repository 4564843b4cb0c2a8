// The main frame's command ids and the contents of its menu bar and two toolbars, as data: the
// frame builds its menus and tools from these tables, and tests compare what was built with
// them. Labels, accelerators and help texts are the English texts; they pass through the
// translation lookup where the frame uses them.
#ifndef ORV_APP_CORE_FRAME_MENU_TABLES_H
#define ORV_APP_CORE_FRAME_MENU_TABLES_H

#include <cstddef>

// The frame's command ids. Other windows issue some of them on the frame as if chosen from the
// menu (Connect, Stop, Monitor, Record).
enum FrameCommandId : int {
    // File
    kCmdVehicleManager = 10371,
    kCmdNewConfiguration = 10274,
    kCmdOpenConfiguration = 10275,
    kCmdSaveConfiguration = 10276,
    kCmdSaveConfigurationAs = 10277,
    kCmdPageSetup = 10357,
    kCmdPrintPreview = 10358,
    kCmdPrint = 10359,
    kCmdPreferences = 10043,
    kCmdExit = 10282,
    // View
    kCmdToolBar = 10032,
    kCmdStatusBar = 10036,
    kCmdDataControlPanel = 10035,
    kCmdSwitchWindow = 10399,
    kCmdFullScreen = 10087,
    // OBD-II
    kCmdConnect = 10022,
    kCmdDisconnect = 10023,
    // Logging
    kCmdMoveToStart = 10365,
    kCmdMoveBackwardMultiple = 10368,
    kCmdMoveToPrevious = 10366,
    kCmdMonitor = 10049,
    kCmdRecord = 10026,
    kCmdPause = 10051,
    kCmdPlay = 10024,
    kCmdStop = 10025,
    kCmdMoveToNext = 10004,
    kCmdMoveForwardMultiple = 10003,
    kCmdMoveToEnd = 10002,
    kCmdNewLogFile = 10278,
    kCmdOpenLogFile = 10279,
    kCmdSaveLogFile = 10280,
    kCmdSaveLogFileAs = 10281,
    kCmdAddBookmark = 10188,
    kCmdExport = 10299,
    kCmdDataImport = 10402,
    kCmdLogProperties = 10027,
    // Tools
    kCmdCalculator = 10353,
    kCmdGaugixEditor = 10342,
    kCmdScriptEditor = 10377,
    kCmdPluginManager = 10096,
    kCmdLogFileManager = 10009,
    // Language
    kCmdLanguageEnglish = 10081,
    kCmdLanguageGerman = 10082,
    kCmdLanguagePortuguese = 10168,
    kCmdLanguageDutch = 10169,
    kCmdLanguagePolish = 10000,
    kCmdLanguageItalian = 10006,
    kCmdLanguageSpanish = 10393,
    kCmdLanguageGreek = 10394,
    kCmdLanguageSwedish = 10008,
    // Help
    kCmdHelp = 10356,
    kCmdScriptApiReference = 10005,
    kCmdOnlineSupport = 10355,
    kCmdClearConsole = 10283,
    kCmdDebugOptions = 10284,
    kCmdAbout = 10287,
    // Debug Options
    kCmdDebuggingOff = 10285,
    kCmdDebugLevel1 = 10016,
    kCmdDebugLevel3 = 10048,
    kCmdDebugLevel5 = 10017,
    kCmdDebugLevel7 = 10018,
    kCmdDebugLevel9 = 10019,
    kCmdDebugTracing = 10020,
    kCmdProfileWindow = 10286,
    kCmdStartSequentialWriting = 10172,
    kCmdSaveTechLog = 10021,
    // The full-screen toolbar's frame slider.
    kCmdFrameSlider = 10039,
};

// Window ids of the bars and of the full-screen toolbar's controls.
enum : int {
    kMainToolBarId = 10251,
    kFullScreenToolBarId = 10034,
    kFrameSliderLeftLabelId = 5105,
    kFrameSliderRightLabelId = 10001,
};

enum class MenuItemKind { kNormal, kCheck, kRadio, kSeparator, kSubmenu };

struct MenuDef;

struct MenuItemDef {
    int Id;
    const char* Label;
    const char* Accelerator;  // empty: none
    MenuItemKind Kind;
    bool Checked;      // the check mark at creation
    const char* Help;  // status-bar help, empty: none
    const MenuDef* Submenu;
};

struct MenuDef {
    const char* Title;
    const MenuItemDef* Items;
    size_t Count;
};

// The seven menus in menu-bar order.
const MenuDef* FrameMenus();
size_t FrameMenuCount();
// The Debug Options submenu of the Help menu.
const MenuDef& DebugOptionsMenu();

// The menu item with the id in the menus and their submenus (the first one: the Vehicle
// Manager is in two menus); null when there is none.
const MenuItemDef* FindFrameMenuItem(int id);

// The language code a Language menu command stores ("EN", "DE", "PT", "NL", "PL", "IT", "ES",
// "EL", "SV"); null for any other id.
const char* LanguageCodeOfCommand(int id);

struct ToolDef {
    int Id;  // -1 for a separator
    const char* Label;
    MenuItemKind Kind;  // kNormal, kCheck or kSeparator
    const char* Bitmap;
    const char* ShortHelp;
    const char* LongHelp;
};

struct ToolBarDef {
    const ToolDef* Tools;
    size_t Count;
    int BitmapSize;  // square, in pixels
};

const ToolBarDef& MainToolBar();
const ToolBarDef& FullScreenToolBar();

// The three controls that follow the full-screen toolbar's tools.
struct FrameSliderControls {
    const char* LeftLabel;
    const char* RightLabel;  // replaced by the last frame number when the slider is updated
};
const FrameSliderControls& FullScreenSliderControls();

#endif

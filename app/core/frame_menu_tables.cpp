/*
 * Keeps the contents of the main frame's menu bar and two toolbars in constant arrays with
 * internal linkage, and hands them out through small accessor functions. The item arrays come
 * first, then the menu and toolbar records that pair each array with its length, since a bare
 * pointer carries no count. Menus and tools are tied together by command id alone: a tool repeats
 * the id of its menu item, so both raise the same command. Lookups by id walk the menus in bar
 * order and go down into submenus. Everything is static data, so the pointers and references
 * handed out stay valid for the whole run.
 */
#include "app/core/frame_menu_tables.h"

#include <wx/intl.h>

namespace {

// One-letter names for the item kinds keep the table rows short. kSubmenu has none, as it is
// written out in the single row of the Help menu that uses it.
constexpr MenuItemKind N = MenuItemKind::kNormal;
constexpr MenuItemKind C = MenuItemKind::kCheck;
constexpr MenuItemKind R = MenuItemKind::kRadio;
constexpr MenuItemKind S = MenuItemKind::kSeparator;

// The braces follow the field order of MenuItemDef, so a new field there needs a value here too.
// The texts are empty strings rather than null, and the id -1 belongs to no command; FindIn passes
// over these rows by their kind.
#define ORV_SEPARATOR \
    { -1, "", "", S, false, "", nullptr }

// Each row gives id, label, accelerator, kind, initial check mark, help and submenu. wxTRANSLATE
// only marks a literal for the message catalogue and leaves it in English, which is why it can
// stand in a static table. The configuration commands take Ctrl+Alt with N, O and S because the
// plain Ctrl combinations belong to the log file commands in kLoggingItems; the two sets must stay
// apart.
const MenuItemDef kFileItems[] = {
    {kCmdVehicleManager, wxTRANSLATE("&Vehicle Manager"), "", N, false,
     wxTRANSLATE("Opens the vehicle manager"), nullptr},
    {kCmdNewConfiguration, wxTRANSLATE("&New Configuration"), "Ctrl+Alt+N", N, false,
     wxTRANSLATE("Creates a new empty configuration file"), nullptr},
    {kCmdOpenConfiguration, wxTRANSLATE("&Open Configuration"), "Ctrl+Alt+O", N, false,
     wxTRANSLATE("Opens an existing configuration file"), nullptr},
    {kCmdSaveConfiguration, wxTRANSLATE("&Save Configuration"), "Ctrl+Alt+S", N, false,
     wxTRANSLATE("Saves the current configuration file"), nullptr},
    {kCmdSaveConfigurationAs, wxTRANSLATE("Save Configuration &As..."), "", N, false,
     wxTRANSLATE("Saves the current configuration file with a new name"), nullptr},
    ORV_SEPARATOR,
    {kCmdPageSetup, wxTRANSLATE("Page Set&up..."), "", N, false,
     wxTRANSLATE("Changes paper, headers and footers, orientation, and margins for this document"),
     nullptr},
    {kCmdPrintPreview, wxTRANSLATE("Print Pre&view..."), "", N, false,
     wxTRANSLATE("Previews how this document will print"), nullptr},
    {kCmdPrint, wxTRANSLATE("&Print..."), "Ctrl+P", N, false, wxTRANSLATE("Prints this document"),
     nullptr},
    ORV_SEPARATOR,
    {kCmdPreferences, wxTRANSLATE("P&references"), "", N, false,
     wxTRANSLATE("View or change application settings"), nullptr},
    ORV_SEPARATOR,
    {kCmdExit, wxTRANSLATE("&Exit"), "Alt+F4", N, false, wxTRANSLATE("Quit the program"), nullptr},
};

// The three bars start with their check mark set and Full Screen without it, so these values have
// to agree with what the frame shows when it is created. Switch Window has no help text: the empty
// string means none and needs no translation mark.
const MenuItemDef kViewItems[] = {
    {kCmdToolBar, wxTRANSLATE("&Tool Bar"), "", C, true, wxTRANSLATE("Shows or hides the toolbar"),
     nullptr},
    {kCmdStatusBar, wxTRANSLATE("&Status Bar"), "", C, true,
     wxTRANSLATE("Shows or hides the status bar"), nullptr},
    {kCmdDataControlPanel, wxTRANSLATE("&Data Control Panel"), "", C, true,
     wxTRANSLATE("Shows or hides the data control panel"), nullptr},
    ORV_SEPARATOR,
    {kCmdSwitchWindow, wxTRANSLATE("S&witch Window..."), "Ctrl+Tab", N, false, "", nullptr},
    ORV_SEPARATOR,
    {kCmdFullScreen, wxTRANSLATE("&Full Screen"), "Shift+F11", C, false,
     wxTRANSLATE("Toggles between normal and full screen mode"), nullptr},
};

// Both entries are plain commands, so the menu itself carries no mark for the state of the
// connection.
const MenuItemDef kObdiiItems[] = {
    {kCmdConnect, wxTRANSLATE("&Connect"), "", N, false,
     wxTRANSLATE("Attempts to establish an OBD-II connection with the vehicle"), nullptr},
    {kCmdDisconnect, wxTRANSLATE("&Disconnect"), "", N, false,
     wxTRANSLATE("Disconnects the OBD-II connection from the vehicle"), nullptr},
};

// Monitor, Record, Pause, Play and Stop are check items, so that the menu can show a state; all
// five start unchecked. They are not radio items, because a radio group holds one choice at a
// time, while Pause can apply on top of a recording, a monitoring session or a playback. The
// accelerators of this table are repeated by hand in the short helps of kFullScreenTools, so a
// changed key has to be changed there as well.
const MenuItemDef kLoggingItems[] = {
    {kCmdMoveToStart, wxTRANSLATE("Move to Start"), "Alt+Home", N, false,
     wxTRANSLATE("Move to the start of the log file"), nullptr},
    {kCmdMoveBackwardMultiple, wxTRANSLATE("Move Backward Multiple Frames"), "Alt+PgUp", N, false,
     wxTRANSLATE("Move backward multiple frames in the log file"), nullptr},
    {kCmdMoveToPrevious, wxTRANSLATE("Move to Previous Frame"), "Alt+Left", N, false,
     wxTRANSLATE("Move to the previous frame in the log file"), nullptr},
    {kCmdMonitor, wxTRANSLATE("&Monitor"), "F2", C, false,
     wxTRANSLATE("Starts monitoring real-time data"), nullptr},
    {kCmdRecord, wxTRANSLATE("&Record"), "F3", C, false,
     wxTRANSLATE("Starts recording real-time data to the end of the log file"), nullptr},
    {kCmdPause, wxTRANSLATE("P&ause"), "Ctrl+Space", C, false,
     wxTRANSLATE("Pauses or resumes recording, monitoring, or playback of real-time data"),
     nullptr},
    {kCmdPlay, wxTRANSLATE("&Play"), "", C, false,
     wxTRANSLATE("Plays back the real-time data starting from the current frame"), nullptr},
    {kCmdStop, wxTRANSLATE("&Stop"), "F4", C, false,
     wxTRANSLATE("Stops recording, monitoring, or playback of real-time data"), nullptr},
    {kCmdMoveToNext, wxTRANSLATE("Move to Next Frame"), "Alt+Right", N, false,
     wxTRANSLATE("Move to the next frame in the log file"), nullptr},
    {kCmdMoveForwardMultiple, wxTRANSLATE("Move Forward Multiple Frames"), "Alt+PgDn", N, false,
     wxTRANSLATE("Moves forward multiple frames in the log file"), nullptr},
    {kCmdMoveToEnd, wxTRANSLATE("Move to End"), "Alt+End", N, false,
     wxTRANSLATE("Move to the end of the log file"), nullptr},
    ORV_SEPARATOR,
    {kCmdNewLogFile, wxTRANSLATE("Ne&w Log File"), "Ctrl+N", N, false,
     wxTRANSLATE("Creates a new empty log file"), nullptr},
    {kCmdOpenLogFile, wxTRANSLATE("Open &Log File"), "Ctrl+O", N, false,
     wxTRANSLATE("Opens an existing log file for playback"), nullptr},
    {kCmdSaveLogFile, wxTRANSLATE("Save Log &File"), "Ctrl+S", N, false,
     wxTRANSLATE("Saves the current log file"), nullptr},
    {kCmdSaveLogFileAs, wxTRANSLATE("Save Lo&g File As..."), "", N, false,
     wxTRANSLATE("Saves the current log file with a new name"), nullptr},
    ORV_SEPARATOR,
    {kCmdAddBookmark, wxTRANSLATE("Add &Bookmark"), "F6", N, false,
     wxTRANSLATE("Adds a bookmark to the log file"), nullptr},
    {kCmdExport, wxTRANSLATE("&Export"), "", N, false,
     wxTRANSLATE("Exports data from the log file"), nullptr},
    {kCmdDataImport, wxTRANSLATE("Data &Import..."), "", N, false,
     wxTRANSLATE("Imports the data recorded by a data logger into the log file"), nullptr},
    {kCmdLogProperties, wxTRANSLATE("Proper&ties"), "", N, false,
     wxTRANSLATE("Shows the current log file's properties"), nullptr},
};

// The Vehicle Manager row repeats the id, label and help of the one in kFileItems. Choosing either
// raises the same command, and a lookup by id returns the File row because that menu is searched
// first.
const MenuItemDef kToolsItems[] = {
    {kCmdCalculator, wxTRANSLATE("&Calculator"), "", N, false,
     wxTRANSLATE("Opens the calculator tool"), nullptr},
    ORV_SEPARATOR,
    {kCmdGaugixEditor, wxTRANSLATE("&Gaugix Editor"), "", N, false,
     wxTRANSLATE("Opens the Gaugix dashboard editor"), nullptr},
    {kCmdScriptEditor, wxTRANSLATE("&Script Editor"), "", N, false,
     wxTRANSLATE("Opens the script editor"), nullptr},
    {kCmdPluginManager, wxTRANSLATE("&Plugin Manager"), "", N, false,
     wxTRANSLATE("Opens the plugin manager"), nullptr},
    {kCmdVehicleManager, wxTRANSLATE("&Vehicle Manager"), "", N, false,
     wxTRANSLATE("Opens the vehicle manager"), nullptr},
    {kCmdLogFileManager, wxTRANSLATE("&Log File Manager"), "", N, false,
     wxTRANSLATE("Opens the log file manager"), nullptr},
};

// Adjacent radio items form one group in wxWidgets, so a separator or an item of another kind
// between these rows would split the group and allow two languages to be marked at once. Exactly
// one row, English, starts checked. A language added here also needs its id in
// LanguageCodeOfCommand, which otherwise returns null for it. The mnemonics of Portuguese, Greek
// and Swedish avoid the first letter, since P, G and S are taken by Polish, German and Spanish.
const MenuItemDef kLanguageItems[] = {
    {kCmdLanguageEnglish, wxTRANSLATE("&English"), "", R, true,
     wxTRANSLATE("Displays text strings using the English language"), nullptr},
    {kCmdLanguageGerman, wxTRANSLATE("&German"), "", R, false,
     wxTRANSLATE("Displays text strings using the German language"), nullptr},
    {kCmdLanguagePortuguese, wxTRANSLATE("P&ortuguese"), "", R, false,
     wxTRANSLATE("Displays text strings using the Portuguese language"), nullptr},
    {kCmdLanguageDutch, wxTRANSLATE("&Dutch"), "", R, false,
     wxTRANSLATE("Displays text strings using the Dutch language"), nullptr},
    {kCmdLanguagePolish, wxTRANSLATE("&Polish"), "", R, false,
     wxTRANSLATE("Displays text strings using the Polish language"), nullptr},
    {kCmdLanguageItalian, wxTRANSLATE("&Italian"), "", R, false,
     wxTRANSLATE("Displays text strings using the Italian language"), nullptr},
    {kCmdLanguageSpanish, wxTRANSLATE("&Spanish"), "", R, false,
     wxTRANSLATE("Displays text strings using the Spanish language"), nullptr},
    {kCmdLanguageGreek, wxTRANSLATE("Gree&k"), "", R, false,
     wxTRANSLATE("Displays text strings using the Greek language"), nullptr},
    {kCmdLanguageSwedish, wxTRANSLATE("S&wedish"), "", R, false,
     wxTRANSLATE("Displays text strings using the Swedish language"), nullptr},
};

// The first six rows are one radio group, ended by the separator. The checked row is Debug Level
// 1, the second of the group, whereas wxWidgets by itself marks the first radio item; the Checked
// value therefore matters here and can't be left to the default. Tracing and the profile window
// are independent switches, hence check items outside the group.
const MenuItemDef kDebugItems[] = {
    {kCmdDebuggingOff, wxTRANSLATE("Debugging &Off"), "", R, false,
     wxTRANSLATE("Turns all debugging off"), nullptr},
    {kCmdDebugLevel1, wxTRANSLATE("Debug Level &1 (Info)"), "", R, true,
     wxTRANSLATE("Sets the debug level to 1"), nullptr},
    {kCmdDebugLevel3, wxTRANSLATE("Debug Level &3"), "", R, false,
     wxTRANSLATE("Sets the debug level to 3"), nullptr},
    {kCmdDebugLevel5, wxTRANSLATE("Debug Level &5 (OBD-II)"), "", R, false,
     wxTRANSLATE("Sets the debug level to 5"), nullptr},
    {kCmdDebugLevel7, wxTRANSLATE("Debug Level &7 (Interface)"), "", R, false,
     wxTRANSLATE("Sets the debug level to 7"), nullptr},
    {kCmdDebugLevel9, wxTRANSLATE("Debug Level &9 (Data Port)"), "", R, false,
     wxTRANSLATE("Sets the debug level to 9"), nullptr},
    ORV_SEPARATOR,
    {kCmdDebugTracing, wxTRANSLATE("Enable Debug &Tracing"), "", C, false,
     wxTRANSLATE("Toggles debug tracing on and off"), nullptr},
    ORV_SEPARATOR,
    {kCmdProfileWindow, wxTRANSLATE("&Profile Window"), "", C, false,
     wxTRANSLATE("Shows or hides the profile window"), nullptr},
    ORV_SEPARATOR,
    {kCmdStartSequentialWriting, wxTRANSLATE("Start Sequential Writing"), "", N, false, "",
     nullptr},
    ORV_SEPARATOR,
    {kCmdSaveTechLog, wxTRANSLATE("&Save Tech Log"), "", N, false,
     wxTRANSLATE("Saves a technical report file that can be sent to support"), nullptr},
};

// Stands ahead of kHelpItems because a row there takes its address. The count comes from sizeof,
// as the Menu helper is only declared further down; it covers separators too, like the other
// counts in these tables.
const MenuDef kDebugMenu = {wxTRANSLATE("&Debug Options"), kDebugItems,
                            sizeof(kDebugItems) / sizeof(kDebugItems[0])};

// The Debug Options row is the only one with a submenu pointer. It also has a command id of its
// own, so FindIn can return the row itself as well as the items below it.
const MenuItemDef kHelpItems[] = {
    {kCmdHelp, wxTRANSLATE("Help"), "F1", N, false, wxTRANSLATE("Opens the product documentation"),
     nullptr},
    {kCmdScriptApiReference, wxTRANSLATE("Script API Reference"), "", N, false,
     wxTRANSLATE("Opens the Javascript API documentation"), nullptr},
    {kCmdOnlineSupport, wxTRANSLATE("Online Support"), "", N, false,
     wxTRANSLATE("Launches your web browser and connects you to the product website"), nullptr},
    ORV_SEPARATOR,
    {kCmdClearConsole, wxTRANSLATE("&Clear Console Text"), "", N, false,
     wxTRANSLATE("Clears out the contents of the console window"), nullptr},
    {kCmdDebugOptions, wxTRANSLATE("&Debug Options"), "", MenuItemKind::kSubmenu, false, "",
     &kDebugMenu},
    ORV_SEPARATOR,
    {kCmdAbout, wxTRANSLATE("&About..."), "", N, false,
     wxTRANSLATE("Displays program information, version number, and copyright"), nullptr},
};

#undef ORV_SEPARATOR

// Taking the array by reference lets the compiler deduce n, so the count follows when rows are
// added or removed. A plain pointer would not compile here, which rules out a wrong length. With
// kObdiiItems, for example, n is 2; with kToolsItems it is 7, the separator included.
template <size_t n>
constexpr MenuDef Menu(const char* title, const MenuItemDef (&items)[n]) {
    return MenuDef{title, items, n};
}

// The order counts twice: it is the order of the menu bar, and it decides which row
// FindFrameMenuItem returns for an id present in more than one menu. Moving Tools ahead of File
// would make the Vehicle Manager lookup return the Tools row.
const MenuDef kMenus[] = {
    Menu(wxTRANSLATE("&File"), kFileItems),    Menu(wxTRANSLATE("&View"), kViewItems),
    Menu(wxTRANSLATE("&OBD-II"), kObdiiItems), Menu(wxTRANSLATE("&Logging"), kLoggingItems),
    Menu(wxTRANSLATE("&Tools"), kToolsItems),  Menu(wxTRANSLATE("La&nguage"), kLanguageItems),
    Menu(wxTRANSLATE("&Help"), kHelpItems),
};

// Second names for two of the kinds above, used in the tool tables; the separator macro below
// still uses S.
constexpr MenuItemKind T = MenuItemKind::kNormal;
constexpr MenuItemKind K = MenuItemKind::kCheck;

// A macro separate from the menu one, because ToolDef has the kind in third place and no
// accelerator, check mark or submenu field.
#define ORV_TOOL_SEPARATOR \
    { -1, "", S, "", "", "" }

// These help texts are shared by both toolbars, so the same tool can't describe itself differently
// in the two. They also match the menu help word for word, which lets one catalogue entry serve
// all three places; rewording one here alone would create a second message to translate.
const char kNewConfigurationHelp[] = wxTRANSLATE("Creates a new empty configuration file");
const char kOpenConfigurationHelp[] = wxTRANSLATE("Opens an existing configuration file");
const char kSaveConfigurationHelp[] = wxTRANSLATE("Saves the current configuration file");
const char kVehicleManagerHelp[] = wxTRANSLATE("Opens the vehicle manager");
const char kConnectHelp[] =
    wxTRANSLATE("Attempts to establish an OBD-II connection with the vehicle");
const char kDisconnectHelp[] = wxTRANSLATE("Disconnects the OBD-II connection from the vehicle");
const char kFullScreenHelp[] = wxTRANSLATE("Toggles between normal and full screen mode");

// Each row gives id, label, kind, bitmap path, short help and long help. The labels carry no
// ampersand, unlike the menu labels, so the two are separate messages in the catalogue. The kind
// must match that of the menu item with the same id: Full Screen is a check item in both, and the
// other tools here are plain.
const ToolDef kMainTools[] = {
    {kCmdNewConfiguration, wxTRANSLATE("New Configuration"), T, "images/document_plain.png",
     wxTRANSLATE("New Configuration"), kNewConfigurationHelp},
    {kCmdOpenConfiguration, wxTRANSLATE("Open Configuration"), T, "images/folder.png",
     wxTRANSLATE("Open Configuration"), kOpenConfigurationHelp},
    {kCmdSaveConfiguration, wxTRANSLATE("Save Configuration"), T, "images/disk_blue.png",
     wxTRANSLATE("Save Configuration"), kSaveConfigurationHelp},
    ORV_TOOL_SEPARATOR,
    {kCmdVehicleManager, wxTRANSLATE("Vehicle Manager"), T, "images/car_compact_orange_24x24.png",
     wxTRANSLATE("Vehicle Manager"), kVehicleManagerHelp},
    ORV_TOOL_SEPARATOR,
    {kCmdConnect, wxTRANSLATE("Connect"), T, "images/connect_24.png", wxTRANSLATE("Connect"),
     kConnectHelp},
    {kCmdDisconnect, wxTRANSLATE("Disconnect"), T, "images/disconnect_24.png",
     wxTRANSLATE("Disconnect"), kDisconnectHelp},
    ORV_TOOL_SEPARATOR,
    {kCmdFullScreen, wxTRANSLATE("Full Screen"), K, "images/fit_to_size.png",
     wxTRANSLATE("Full Screen Mode"), kFullScreenHelp},
    ORV_TOOL_SEPARATOR,
    {kCmdAbout, wxTRANSLATE("About"), T, "images/about.png", wxTRANSLATE("About"),
     wxTRANSLATE("Displays program information, version number, and copyright")},
};

// Repeats the main toolbar's tools except About with smaller bitmaps, then adds the playback and
// log file commands. The keys in brackets in the short helps are only text and do nothing by
// themselves; they have to match the accelerators in kLoggingItems, as in "Move to Start
// (Alt+Home)". Play has no key there and so none here. The closing separator divides the last tool
// from the slider controls that follow the table's tools.
const ToolDef kFullScreenTools[] = {
    {kCmdNewConfiguration, wxTRANSLATE("New Configuration"), T, "images/document_plain_16x16.png",
     wxTRANSLATE("New Configuration"), kNewConfigurationHelp},
    {kCmdOpenConfiguration, wxTRANSLATE("Open Configuration"), T, "images/folder_small_16x16.png",
     wxTRANSLATE("Open Configuration"), kOpenConfigurationHelp},
    {kCmdSaveConfiguration, wxTRANSLATE("Save Configuration"), T, "images/disk_blue_16x16.png",
     wxTRANSLATE("Save Configuration"), kSaveConfigurationHelp},
    ORV_TOOL_SEPARATOR,
    {kCmdVehicleManager, wxTRANSLATE("Vehicle Manager"), T, "images/car_compact_orange_16x16.png",
     wxTRANSLATE("Vehicle Manager"), kVehicleManagerHelp},
    ORV_TOOL_SEPARATOR,
    {kCmdConnect, wxTRANSLATE("Connect"), T, "images/connect_16.png", wxTRANSLATE("Connect"),
     kConnectHelp},
    {kCmdDisconnect, wxTRANSLATE("Disconnect"), T, "images/disconnect_16.png",
     wxTRANSLATE("Disconnect"), kDisconnectHelp},
    ORV_TOOL_SEPARATOR,
    {kCmdFullScreen, wxTRANSLATE("Full Screen"), K, "images/fit_to_size_16x16.png",
     wxTRANSLATE("Full Screen Mode"), kFullScreenHelp},
    ORV_TOOL_SEPARATOR,
    {kCmdMoveToStart, wxTRANSLATE("Move to Start"), T, "images/media_beginning.png",
     wxTRANSLATE("Move to Start (Alt+Home)"), wxTRANSLATE("Move to the start of the log file")},
    {kCmdMoveBackwardMultiple, wxTRANSLATE("Move Backward Multiple Frames"), T,
     "images/media_rewind.png", wxTRANSLATE("Move Backward Multiple Frames (Alt+PgUp)"),
     wxTRANSLATE("Move backward multiple frames in the log file")},
    {kCmdMoveToPrevious, wxTRANSLATE("Move to Previous Frame"), T, "images/media_step_back.png",
     wxTRANSLATE("Move to Previous Frame (Alt+Left)"),
     wxTRANSLATE("Move to the previous frame in the log file")},
    {kCmdMonitor, wxTRANSLATE("Monitor"), K, "images/bullet_ball_green.png",
     wxTRANSLATE("Monitor (F2)"), wxTRANSLATE("Starts monitoring real-time data")},
    {kCmdRecord, wxTRANSLATE("Record"), K, "images/bullet_ball_red.png", wxTRANSLATE("Record (F3)"),
     wxTRANSLATE("Starts recording log data to the end of the log file")},
    {kCmdPause, wxTRANSLATE("Pause"), K, "images/media_pause.png",
     wxTRANSLATE("Pause (Ctrl+Space)"),
     wxTRANSLATE("Pauses or resumes recording, monitoring, or playback of real-time data")},
    {kCmdPlay, wxTRANSLATE("Play"), K, "images/media_play_green.png", wxTRANSLATE("Play"),
     wxTRANSLATE("Plays back the log data starting from the current frame")},
    {kCmdStop, wxTRANSLATE("Stop"), K, "images/media_stop_red.png", wxTRANSLATE("Stop (F4)"),
     wxTRANSLATE("Stops recording or playback of log data")},
    {kCmdMoveToNext, wxTRANSLATE("Move to Next Frame"), T, "images/media_step_forward.png",
     wxTRANSLATE("Move to Next Frame (Alt+Right)"),
     wxTRANSLATE("Move to the next frame in the log file")},
    {kCmdMoveForwardMultiple, wxTRANSLATE("Move Forward Multiple Frames"), T,
     "images/media_fast_forward.png", wxTRANSLATE("Move Forward Multiple Frames (Alt+PgDn)"),
     wxTRANSLATE("Moves forward multiple frames in the log file")},
    {kCmdMoveToEnd, wxTRANSLATE("Move to End"), T, "images/media_end.png",
     wxTRANSLATE("Move to End (Alt+End)"), wxTRANSLATE("Move to the end of the log file")},
    ORV_TOOL_SEPARATOR,
    {kCmdNewLogFile, wxTRANSLATE("New Log File"), T, "images/document_plain_green.png",
     wxTRANSLATE("New Log File"), wxTRANSLATE("Creates a new empty log file")},
    {kCmdOpenLogFile, wxTRANSLATE("Open Log File"), T, "images/folder_green.png",
     wxTRANSLATE("Open Log File"), wxTRANSLATE("Opens an existing log file for playback")},
    {kCmdSaveLogFile, wxTRANSLATE("Save Log File"), T, "images/disk_green.png",
     wxTRANSLATE("Save Log File"), wxTRANSLATE("Saves the current log file")},
    ORV_TOOL_SEPARATOR,
};

#undef ORV_TOOL_SEPARATOR

// The last value is the bitmap edge in pixels and goes with the images named in the table:
// connect_24.png in this bar, connect_16.png in the full-screen one. Swapping a table means
// changing the size with it.
const ToolBarDef kMainToolBar = {kMainTools, sizeof(kMainTools) / sizeof(kMainTools[0]), 24};
const ToolBarDef kFullScreenToolBar = {kFullScreenTools,
                                       sizeof(kFullScreenTools) / sizeof(kFullScreenTools[0]), 16};

// The blanks are part of the message key, so a catalogue entry without them would not be found and
// the English text would be shown.
const FrameSliderControls kSliderControls = {wxTRANSLATE(" 0"), wxTRANSLATE("12345 ")};

// Searches depth first in table order: a row is compared before its submenu is entered, and the
// submenu is finished before the next row. For kCmdDebugLevel3 the Help rows are passed until
// Debug Options, whose submenu then gives its third row. The recursion ends because the tables
// contain no cycle; a submenu must not lead back to its own menu.
const MenuItemDef* FindIn(const MenuDef& menu, int id) {
    for (size_t i = 0; i < menu.Count; ++i) {
        const MenuItemDef& item = menu.Items[i];
        // Separators carry the id -1, which is also wxID_ANY. Without this test a search for -1
        // would return the first separator instead of null.
        if (item.Kind == MenuItemKind::kSeparator) continue;
        if (item.Id == id) return &item;
        // A miss in the submenu does not end the search: the loop goes on with the rows after it,
        // such as About behind Debug Options.
        if (item.Submenu != nullptr) {
            if (const MenuItemDef* found = FindIn(*item.Submenu, id)) return found;
        }
    }
    return nullptr;
}

}  // namespace

const MenuDef* FrameMenus() { return kMenus; }
// sizeof gives the length here because kMenus is still an array at this point; callers of
// FrameMenus receive only a pointer and need this count as their bound.
size_t FrameMenuCount() { return sizeof(kMenus) / sizeof(kMenus[0]); }
const MenuDef& DebugOptionsMenu() { return kDebugMenu; }

// Ids without a menu row give null, so the caller has to test the result; kCmdFrameSlider is one,
// as it belongs to the toolbar only.
const MenuItemDef* FindFrameMenuItem(int id) {
    for (const MenuDef& menu : kMenus) {
        if (const MenuItemDef* found = FindIn(menu, id)) return found;
    }
    return nullptr;
}

// A switch rather than arithmetic on the id, since the language ids are not consecutive: English
// is 10081, Portuguese 10168 and Polish 10000. The codes are stored by the language commands, so
// changing one here would no longer agree with a value stored earlier.
const char* LanguageCodeOfCommand(int id) {
    switch (id) {
        case kCmdLanguageEnglish: return "EN";
        case kCmdLanguageGerman: return "DE";
        case kCmdLanguagePortuguese: return "PT";
        case kCmdLanguageDutch: return "NL";
        case kCmdLanguagePolish: return "PL";
        case kCmdLanguageItalian: return "IT";
        case kCmdLanguageSpanish: return "ES";
        // The codes name languages, not countries: Greek is EL and Swedish is SV, where the
        // country codes would be GR and SE.
        case kCmdLanguageGreek: return "EL";
        case kCmdLanguageSwedish: return "SV";
        default: return nullptr;
    }
}

const ToolBarDef& MainToolBar() { return kMainToolBar; }
const ToolBarDef& FullScreenToolBar() { return kFullScreenToolBar; }
const FrameSliderControls& FullScreenSliderControls() { return kSliderControls; }

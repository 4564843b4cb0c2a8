/*
 * Drives a real main frame through its menu items, tool bars and events and checks what each one
 * visibly does. Prompts are answered by a recorder, so no test waits for a user; dialogs that come
 * up by themselves are cancelled from inside their own modal loops, and commands meant for the
 * worker are taken back off the queue and examined. The fixture installs the recorder before it
 * builds the frame, and sets the shared connection and session state by hand instead of talking to
 * a vehicle. The largest test walks the menu and tool-bar tables and compares a text of effects,
 * taken before and after each command.
 */
#include <cxxabi.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/htmprint.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include "app/child_frame.h"
#include "app/core/frame_menu_tables.h"
#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_messages.h"
#include "app/core/obdii_worker.h"
#include "mainframe/command_prompts.h"
#include "mainframe/kestrix_app.h"
#include "mainframe/kestrix_frame.h"
#include "mainframe/pane_switcher.h"
#include "app/status_dialog.h"
#include "base/block_stream.h"
#include "diagnostics/trouble_code_frame.h"
#include "engine/core/obdii_log.h"
#include "logging/log_file_control_panel.h"
#include "settings/about_dialog.h"
#include "settings/core/global_settings.h"
#include "settings/profile_window.h"
#include "settings/script_list_dialog.h"
#include "storage/log_file_api.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/mainframe/diagnostic_program_fixture.h"
#include "tests/mainframe/program_app_fixture.h"
#include "tools/calculator/pcalc.h"
#include "tools/console/console_frame.h"
#include "vector/core/vector_entry.h"

namespace {

// Needed after a step that leaves work for later: wxWidgets deletes a closed top-level window on a
// later pass through the event loop, and CallAfter callbacks wait for one too.
void CommandsPump() { PumpWindowEvents(true); }

using apptest::Utf8;

// Answers every prompt as told and keeps what was asked.
class CommandsRecordingPrompts : public CommandPrompts {
public:
    void ShowError(const wxString& text, const wxString& caption) override {
        // The tests compare whole strings, so the shape is fixed: kind, caption, text. Caption
        // "Error" with text "X" is kept as "error: Error: X".
        Shown.push_back("error: " + Utf8(caption) + ": " + Utf8(text));
    }
    void ShowNotice(const wxString& text, const wxString& caption) override {
        Shown.push_back("notice: " + Utf8(caption) + ": " + Utf8(text));
    }
    SaveAnswer AskSaveLog() override {
        Shown.push_back("save log?");
        // The answer is set beforehand by the test; unless a test changes it, it is Cancel.
        return SaveLogAnswer;
    }
    bool ChooseFile(const FrameFileDialogDef& def, wxString& path) override {
        // The suffix tells a save dialog from an open one, as in "file: Save Configuration
        // (save)".
        Shown.push_back(std::string("file: ") + def.Title + (def.Save ? " (save)" : " (open)"));
        // An empty answer plays the user who cancels. The path is then left as the caller passed
        // it, so a caller has to go by the returned value.
        if (FileAnswer.empty()) return false;
        path = wxString::FromUTF8(FileAnswer.c_str());
        return true;
    }
    void PageSetup(wxPageSetupDialogData&) override { Shown.push_back("page setup"); }
    void ShowPrintPreview(wxPrintout* preview, wxPrintout* printing, wxPrintData&,
                          const wxString& title) override {
        Shown.push_back("preview: " + Utf8(title));
        // Both printouts now belong to this method, as they would to a wxPrintPreview, and are
        // deleted below. What the tests want to know about them, whether they are two objects and
        // what they are called, is therefore copied out first.
        PreviewDistinct = preview != nullptr && printing != nullptr && preview != printing;
        PreviewTitles = Utf8(preview->GetTitle()) + "/" + Utf8(printing->GetTitle());
        delete preview;
        delete printing;
    }
    void Print(wxPrintout& printout, wxPrintDialogData&) override {
        // Unlike the preview, this printout comes by reference and stays the caller's to delete.
        Shown.push_back("print: " + Utf8(printout.GetTitle()));
    }
    bool AskDashPrintOptions(DashPrintOptions&) override {
        Shown.push_back("print options");
        // Declines and leaves the options as they came.
        return false;
    }
    bool ChooseSwitcherItem(const PaneSwitcherItems& items, int& selection) override {
        Shown.push_back("switcher");
        // Copied, so that a test can look at the offered items after the command has returned.
        Switcher = items;
        // Set even when the answer is negative; the returned false is what tells the caller that
        // nothing was chosen.
        selection = SwitcherAnswer;
        return SwitcherAnswer >= 0;
    }
    // Counted apart from Shown: the Connect dialog's own tests check what it does.
    int RunConnectDialog(VehicleManager*, bool& auxOnly) override {
        ++ConnectDialogs;
        auxOnly = false;
        return wxID_CANCEL;
    }
    int AskConnectionRequired() override {
        // Counted apart from Shown, so that a test can expect Shown to be empty after a connection
        // check that was refused for want of a connection.
        ++ConnectionQuestions;
        return wxID_CANCEL;
    }
    // The log-file manager's prompts: the chooser and the save-log dialog are cancelled.
    bool ChooseLogFile(const FrameFileDialogDef& def, const wxString&, wxWindow*,
                       wxString&) override {
        Shown.push_back(std::string("log file: ") + def.Title);
        return false;
    }
    // No also cancels the file dialog that comes back.
    bool AskReplaceFile(const wxString& path, wxWindow*) override {
        Shown.push_back("replace? " + Utf8(path));
        // The save commands open their file dialog again after a No. With the old answer still in
        // place the same name would come back and be asked about once more, without end; the
        // emptied answer cancels the second dialog.
        if (!ReplaceAnswer) FileAnswer.clear();
        return ReplaceAnswer;
    }
    wxString PromptLogPassword() override { return wxString(); }
    int ShowSaveLogDialog(wxString&, const wxString&) override {
        Shown.push_back("save-log dialog");
        return kLogDialogCancel;
    }
    int32_t ChooseVehicle(const wxString&) override { return -1; }
    // This count grows for the life of the recorder and is not cleared with Shown, so
    // CommandEffects remembers its value at Mark and reports the difference.
    int ConnectDialogs = 0;
    int ConnectionQuestions = 0;

    // In the order of asking. Tests clear it themselves between steps when they compare the whole
    // list.
    std::vector<std::string> Shown;
    SaveAnswer SaveLogAnswer = SaveAnswer::kCancel;
    std::string FileAnswer;  // empty: cancel
    bool ReplaceAnswer = false;
    bool PreviewDistinct = false;
    std::string PreviewTitles;
    PaneSwitcherItems Switcher;
    // An index into the offered items; a negative number closes the switcher without a choice.
    int SwitcherAnswer = -1;
};

// A tab with a report, for the print commands.
class ReportTab : public KestrixChildFrame {
public:
    explicit ReportTab(wxAuiMDIParentFrame* parent) {
        Create(parent, wxID_ANY, "Report Tab", wxDefaultPosition, wxSize(300, 200));
    }
    bool HasReport() override { return true; }
    // Each call builds a new printout that the caller must delete. The preview needs two separate
    // ones, which would fail if one stored object were handed out twice.
    wxHtmlPrintout* BuildPrintHtml() override {
        wxHtmlPrintout* printout = new wxHtmlPrintout("Report Tab");
        printout->SetHtmlText("<p>report</p>");
        return printout;
    }
};

// Notes every top-level window as it is shown, and ends each modal dialog from inside its
// modal loop with Cancel: the user who closes whatever comes up.
class ShownWindows : public wxEventFilter {
public:
    // The filter chain belongs to the whole application and holds this object's address. That is
    // why the destructor has to take it out again and why copying is ruled out.
    ShownWindows() { wxEvtHandler::AddFilter(this); }
    ~ShownWindows() override { wxEvtHandler::RemoveFilter(this); }
    ShownWindows(const ShownWindows&) = delete;
    ShownWindows& operator=(const ShownWindows&) = delete;

    int FilterEvent(wxEvent& event) override {
        // wxEVT_SHOW is sent for hiding as well, hence the second test. The type is compared first
        // because the cast is valid for that event type alone.
        if (event.GetEventType() != wxEVT_SHOW || !static_cast<wxShowEvent&>(event).IsShown())
            return Event_Skip;
        auto* window = wxDynamicCast(event.GetEventObject(), wxTopLevelWindow);
        // Shown panels and controls are of no interest here.
        if (window == nullptr) return Event_Skip;
        const bool dialog = wxDynamicCast(window, wxDialog) != nullptr;
        // Gives entries such as "dialog AboutDialog 'About...'". The class name comes from the
        // toolkit's own class information, so a class that does not declare itself there appears
        // under its base's name.
        Shown.push_back(std::string(dialog ? "dialog " : "window ") +
                        Utf8(window->GetClassInfo()->GetClassName()) + " '" +
                        Utf8(window->GetTitle()) + "'");
        if (dialog) {
            auto* shown = static_cast<wxDialog*>(window);
            // The show event arrives while ShowModal is still bringing the dialog up, too early to
            // end a loop that has not started. The queued call runs inside that loop. A modeless
            // dialog is not modal at that point either and stays open.
            shown->CallAfter([shown] {
                if (shown->IsModal()) shown->EndModal(wxID_CANCEL);
            });
        }
        // Skip lets the event go on to its normal handlers; the filter only watches.
        return Event_Skip;
    }

    std::vector<std::string> Shown;
};

std::string Basename(const wxString& path) {
    // "/x/open.cfg" gives "open.cfg", and a text without a slash comes back whole, the empty one
    // included. This keeps the program's folder out of the expected effects.
    const std::string text = Utf8(path);
    const size_t slash = text.rfind('/');
    return slash == std::string::npos ? text : text.substr(slash + 1);
}

std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    // A folder that cannot be opened reads as empty. Names that start with a dot are left out,
    // which also drops the entries for the folder itself and its parent. The names come back
    // sorted, being a set.
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] != '.') names.insert(entry->d_name);
        }
        closedir(dir);
    }
    return names;
}

std::string CommandName(const wxEvent& command) {
    int status = 0;
    // typeid on the reference gives the class of the actual object, not wxEvent. The readable name
    // is allocated with malloc and has to go back through free, which accepts the null pointer of
    // a failed call; in that case the raw type name is used.
    char* name = abi::__cxa_demangle(typeid(command).name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name != nullptr ? name : typeid(command).name();
    std::free(name);
    // Record and Monitor post the same class, so the session type is added to tell them apart:
    // "StartLoggingCommandEvent 1" for recording, 2 for monitoring.
    if (auto* start = dynamic_cast<const StartLoggingCommandEvent*>(&command))
        text += " " + std::to_string(start->GetSessionType());
    return text;
}

// What a command did, as "what: value" for a state that changed and "what value" for a thing
// that happened: a window shown, a prompt, a command to the worker, a file written, a web
// address opened, a close asked for.
class CommandEffects {
public:
    CommandEffects(KestrixFrame* frame, CommandsRecordingPrompts& prompts, ShownWindows& windows,
                   std::string folder)
        : frame_(frame), prompts_(prompts), windows_(windows), folder_(std::move(folder)) {
        // Keeps a web address from reaching a browser and notes it instead.
        frame_->SetUrlOpener([this](const wxString& url) { urls_.push_back(Utf8(url)); });
        // Handlers bound later are asked first, so this one sees a close before the frame's own
        // handling does and can stop it there.
        frame_->Bind(wxEVT_CLOSE_WINDOW, &CommandEffects::OnClose, this);
    }
    ~CommandEffects() {
        // Both hooks point at this object. They have to be gone before TearDown closes the frame
        // by force, or that close would call into an object that no longer exists.
        frame_->Unbind(wxEVT_CLOSE_WINDOW, &CommandEffects::OnClose, this);
        frame_->SetUrlOpener(nullptr);
    }
    CommandEffects(const CommandEffects&) = delete;
    CommandEffects& operator=(const CommandEffects&) = delete;

    // From now on.
    void Mark() {
        // Whatever the preparation queued, showed or asked is dropped here, so that it is not
        // counted as an effect of the command. The state is taken the same way, after the
        // preparation.
        apptest::TakeQueuedCommands();
        windows_.Shown.clear();
        prompts_.Shown.clear();
        connectDialogs_ = prompts_.ConnectDialogs;
        urls_.clear();
        closes_ = 0;
        files_ = FilesIn(folder_);
        state_ = State();
    }
    // Since Mark, in that order: what happened, then the states that changed.
    std::string Since() {
        // Joins the effects with "; " in a fixed order: windows, prompts, connect dialogs, worker
        // commands, new files, addresses, closes, changed states. Reading takes the commands off
        // the queue, so a second call without a new Mark would repeat the windows and prompts but
        // not the commands.
        std::vector<std::string> effects;
        for (const std::string& shown : windows_.Shown) effects.push_back(shown);
        for (const std::string& prompt : prompts_.Shown) effects.push_back("prompt " + prompt);
        for (int i = connectDialogs_; i < prompts_.ConnectDialogs; ++i)
            effects.push_back("prompt connect dialog");
        for (const auto& command : apptest::TakeQueuedCommands())
            effects.push_back("command " + CommandName(*command));
        // Only names that were not there at Mark count. A file written over leaves no entry:
        // saving the existing saved.cfg shows itself through "configuration modified: no" and the
        // default configuration instead.
        for (const std::string& name : FilesIn(folder_)) {
            if (files_.count(name) == 0) effects.push_back("file " + name);
        }
        for (const std::string& url : urls_) effects.push_back("url " + url);
        for (int i = 0; i < closes_; ++i) effects.push_back("close asked");
        // The map is sorted by key, which fixes the order of the changed states in the expected
        // texts: "configuration" before "default configuration", and "full screen" before
        // "full-screen toolbar", since a space sorts before a hyphen. Both snapshots hold the same
        // keys, so the lookup below does not add one.
        const std::map<std::string, std::string> now = State();
        for (const auto& field : now) {
            if (state_[field.first] != field.second)
                effects.push_back(field.first + ": " + field.second);
        }
        std::string text;
        for (const std::string& effect : effects) text += (text.empty() ? "" : "; ") + effect;
        // A word instead of an empty text, so that a handler without effect stands out in the
        // failure message.
        return text.empty() ? "nothing" : text;
    }

private:
    // The frame's states a command may change, by what the user sees them as.
    std::map<std::string, std::string> State() {
        auto shown = [](bool on) { return std::string(on ? "shown" : "hidden"); };
        wxAuiManager& panes = frame_->GetPaneManager();
        std::map<std::string, std::string> state;
        state["toolbar"] = shown(panes.GetPane(frame_->FindWindow(kMainToolBarId)).IsShown());
        state["full-screen toolbar"] =
            shown(panes.GetPane(frame_->FindWindow(kFullScreenToolBarId)).IsShown());
        state["data control panel"] = shown(panes.GetPane(frame_->GetDataControlPanel()).IsShown());
        state["status bar"] = shown(frame_->GetStatusBar()->IsShown());
        state["full screen"] = frame_->IsFullScreen() ? "on" : "off";
        // The window may not exist yet; that counts as hidden.
        wxWindow* profile = wxWindow::FindWindowById(ProfileWindow::kFrameId);
        state["profile window"] = shown(profile != nullptr && profile->IsShown());
        auto* tab = dynamic_cast<KestrixChildFrame*>(frame_->GetActiveTab());
        // An active page that is not one of the program's own tabs reads as "none", the same as no
        // page.
        state["tab"] = tab != nullptr ? Utf8(tab->GetTitle()) : "none";
        GlobalSettings* settings = GetGlobalSettings();
        state["language"] = Utf8(settings->GetLocale());
        state["default configuration"] = Basename(settings->GetDefaultConfigFile());
        ConfigurationFile& configuration = frame_->GetConfigurationFile();
        state["configuration"] =
            configuration.IsUntitled() ? "untitled" : Basename(configuration.GetFileName());
        state["configuration modified"] = configuration.IsModified() ? "yes" : "no";
        state["debug level"] = std::to_string(ObdiiGetLogLevel());
        state["tracing"] = IsTracing() ? "on" : "off";
        LogFile* log = GetCurrentLogFile();
        // An empty log reads "0 of 0"; a log of thirty frames at its end reads "29 of 30", as the
        // index starts at 0.
        state["frame"] = std::to_string(log->GetCurrentFrameIndex()) + " of " +
                         std::to_string(log->GetFrameCount());
        PlaybackClock& clock = frame_->GetPlaybackClock();
        // A paused clock still counts as playing, so the pause has to be looked for after that
        // test; IsPlaying alone would report both as the same.
        state["playback"] = !clock.IsPlaying() ? "stopped"
                            : clock.IsPaused() ? "paused"
                                               : "playing";
        // The cast also takes a null controller, and a controller may have no window yet; both
        // read as "closed".
        auto open = [](wxHelpControllerBase* help) {
            auto* html = dynamic_cast<wxHtmlHelpController*>(help);
            return std::string(html != nullptr && html->GetFrame() != nullptr ? "open" : "closed");
        };
        state["user help"] = open(frame_->GetUserHelp());
        state["script reference"] = open(frame_->GetScriptApiHelp());
        ConsoleFrame* console = frame_->GetConsoleFrame();
        // Three values, because a console that does not exist differs from an empty one: clearing
        // it must go from "text" to "empty".
        state["console"] = console == nullptr                           ? "none"
                           : console->GetTextCtrl()->GetValue().empty() ? "empty"
                                                                        : "text";
        return state;
    }
    // Exit asks; a close that can be refused is refused here, so that the frame stays.
    void OnClose(wxCloseEvent& event) {
        // A forced close cannot be refused. Skip passes it on to the frame's own handling, without
        // which the frame would not be destroyed.
        if (!event.CanVeto()) {
            event.Skip();
            return;
        }
        ++closes_;
        event.Veto();
    }

    // None of these is owned. The frame, the recorder and the window filter have to outlive this
    // object.
    KestrixFrame* const frame_;
    CommandsRecordingPrompts& prompts_;
    ShownWindows& windows_;
    const std::string folder_;
    int connectDialogs_ = 0;
    std::vector<std::string> urls_;
    int closes_ = 0;
    std::set<std::string> files_;
    std::map<std::string, std::string> state_;
};

class MainFrameCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        // Connection, session type and pause are shared by the whole process, so they are set to
        // "not connected, no session, not paused" before the frame is built and again in TearDown.
        // Commands left in the queue are thrown away for the same reason.
        apptest::SetSessionState(false, kLogSessionNone, 0);
        apptest::TakeQueuedCommands();
        LogFileApiClear();
        // Installed before the program and the frame exist, so that a prompt raised while they
        // start is already answered by the recorder.
        SetCommandPrompts(&prompts_);
        program_ = std::make_unique<ScopedProgramApp>();
        frame_ = new KestrixFrame(nullptr, KestrixFrame::kMainFrameId, "KESTRIX");
        frame_->SetSize(900, 600);
        program_->SetFrame(frame_);
        frame_->Show();
        CommandsPump();
    }
    void TearDown() override {
        // The frame is still null if SetUp stopped early, since googletest calls TearDown even
        // then. The order matters: close the frame, pump so that it is really deleted, then drop
        // the program it ran in, and take the recorder away last, as closing may still prompt.
        if (frame_) frame_->Close(true);
        CommandsPump();
        program_.reset();
        SetCommandPrompts(nullptr);
        apptest::SetSessionState(false, kLogSessionNone, 0);
        apptest::TakeQueuedCommands();
        LogFileApiClear();
    }
    static void BuildLog(int frames) {
        // Adds frames without values to the current log, stamped 100 apart: thirty of them run
        // from start to start + 2900. The log must be empty beforehand if the count is to match,
        // and it is left standing at frame 0.
        LogFile* log = GetCurrentLogFile();
        const int64_t start = 1600000000000;
        log->SetStartTime(start);
        for (int i = 0; i < frames; ++i) {
            log->BeginFrame(start + i * 100);
            log->EndFrame();
        }
        log->SetCurrentFrameIndex(0);
    }
    // Enabled and checked states of the menu item after the menus' update.
    std::string MenuState(int id) {
        wxMenuBar* bar = frame_->GetMenuBar();
        // The update handlers run here; without them the item would show the state from the last
        // time the menus were refreshed. The result is E or D for enabled or disabled, then C or U
        // for checked or unchecked if the item can be checked: "EC", "DU", or just "E" for a plain
        // command. The id must belong to an item of the bar.
        bar->UpdateMenus();
        wxMenuItem* item = bar->FindItem(id);
        std::string state = item->IsEnabled() ? "E" : "D";
        if (item->IsCheckable()) state += item->IsChecked() ? "C" : "U";
        return state;
    }
    std::string Path(const char* name) const { return program_->Folder() + "/" + name; }
    static bool Exists(const std::string& path) {
        struct stat st {};
        // An empty file counts as missing, so a file that was merely created does not pass for a
        // written one.
        return stat(path.c_str(), &st) == 0 && st.st_size > 0;
    }

    CommandsRecordingPrompts prompts_;
    std::unique_ptr<ScopedProgramApp> program_;
    // Not deleted by the fixture: the toolkit deletes the frame once it has been closed.
    KestrixFrame* frame_ = nullptr;
};

// The click on a menu item: a check item toggles, a radio item is checked, and the menu sends
// the command with the new state.
bool ChooseMenuItem(wxMenuBar* bar, int id) {
    wxMenuItem* item = bar->FindItem(id);
    if (item == nullptr) return false;
    // The value the toolkit uses for an item that has no checked state.
    int checked = -1;
    if (item->IsCheck()) {
        // The state changes before the event is sent, as with a real click, because handlers read
        // the new state from the event.
        item->Check(!item->IsChecked());
        checked = item->IsChecked() ? 1 : 0;
    } else if (item->IsRadio()) {
        item->Check(true);
        checked = 1;
    }
    // Sent by the menu that holds the item, which may be a submenu. The result is false when no
    // handler took the command, and the caller counts that as a failure just like a missing item.
    return item->GetMenu()->SendEvent(id, checked);
}

// The click on a tool: a check tool toggles first.
void ClickTool(wxToolBar* bar, int id) {
    const wxToolBarToolBase* tool = bar->FindById(id);
    ASSERT_NE(nullptr, tool) << id;
    // ToggleTool changes the state without sending an event; the click below sends it with the new
    // state.
    if (tool->CanBeToggled()) bar->ToggleTool(id, !bar->GetToolState(id));
    bar->OnLeftClick(id, bar->GetToolState(id));
}

// Each command of the menus and tool bars, chosen or clicked as the user does, with what it
// visibly does. A command with no entry fails, and so does one whose effect is not the listed
// one (a handler that does nothing leaves "nothing").
TEST_F(MainFrameCommandsTest, EveryMenuItemAndToolDoesWhatItSays) {
    struct Command {
        int Id;
        std::string Where;  // "menu" or the tool bar
    };
    std::vector<Command> commands;
    // A std::function and not a plain lambda, because it calls itself for submenus. The submenu's
    // own entry is not a command and is not collected.
    std::function<void(const MenuDef&)> collect = [&](const MenuDef& menu) {
        for (size_t i = 0; i < menu.Count; ++i) {
            const MenuItemDef& item = menu.Items[i];
            if (item.Kind == MenuItemKind::kSeparator) continue;
            if (item.Submenu != nullptr) {
                collect(*item.Submenu);
                continue;
            }
            commands.push_back({item.Id, "menu"});
        }
    };
    // A command that is in a menu and also on a tool bar is collected once for each place and
    // tried in each. Its Undo must therefore bring back the state it started from, or the second
    // round would see no change.
    for (size_t m = 0; m < FrameMenuCount(); ++m) collect(FrameMenus()[m]);
    const struct {
        const ToolBarDef* Def;
        int WindowId;
        const char* Name;
    } bars[] = {{&MainToolBar(), kMainToolBarId, "main tool bar"},
                {&FullScreenToolBar(), kFullScreenToolBarId, "full-screen tool bar"}};
    for (const auto& bar : bars) {
        for (size_t i = 0; i < bar.Def->Count; ++i) {
            if (bar.Def->Tools[i].Kind != MenuItemKind::kSeparator)
                commands.push_back({bar.Def->Tools[i].Id, bar.Name});
        }
    }

    // What the user and the machine bring: a vehicle in the fleet database, the help books, a
    // tab with a report, a log of thirty frames, the answers to the prompts.
    GlobalSettings* settings = GetGlobalSettings();
    // The path and the key have to be in the settings before the fleet database is opened below.
    settings->SetVehicleDatabasePath(wxString::FromUTF8(Path("fleet.db")));
    settings->SetLastSelectedVehicleKey(progtest::AddFleetVehicle(Path("fleet.db"), ""));
    frame_->OpenFleetDatabase();
    ASSERT_NE(nullptr, frame_->GetVehicleManager());
    frame_->InitializeHelp();
    ReportTab* report = new ReportTab(frame_);
    wxAuiNotebook* notebook = frame_->GetNotebook();
    // Creating the report tab may bring it to the front. The commands start from the first page;
    // the print entries activate the report themselves and return here, so that "tab" does not
    // change by accident.
    notebook->SetSelection(0);
    CommandsPump();
    wxAuiManager& panes = frame_->GetPaneManager();
    ConfigurationFile& configuration = frame_->GetConfigurationFile();
    LogFileManager& logs = frame_->GetLogFileManager();
    auto logAt = [&](uint32_t index) {
        // Record and New Log File leave an empty log behind, so the thirty frames are built again
        // when needed.
        if (GetCurrentLogFile()->GetFrameCount() == 0) BuildLog(30);
        GetCurrentLogFile()->SetCurrentFrameIndex(index);
        // An unmodified log lets Record and New Log File go ahead without the question whether to
        // save.
        logs.SetModified(false);
    };
    auto connected = [] { apptest::SetSessionState(true, kLogSessionNone, 0); };
    auto disconnected = [] { apptest::SetSessionState(false, kLogSessionNone, 0); };
    auto stop = [&] { frame_->GetPlaybackClock().Stop(); };
    auto showPane = [&](int id) {
        // Show only marks the pane; the manager applies it in Update.
        panes.GetPane(frame_->FindWindow(id)).Show();
        panes.Update();
    };
    auto closeHelp = [](wxHelpControllerBase* help) {
        auto* html = dynamic_cast<wxHtmlHelpController*>(help);
        // A forced close destroys the help window, so that the next help command finds it closed
        // and its opening shows up as a change.
        if (html != nullptr && html->GetFrame() != nullptr) html->GetFrame()->Close(true);
        PumpWindowEvents(true);
    };
    auto answerFile = [&](const char* name) {
        // Keeps the pointer, not a copy of the text, and runs later: pass string literals.
        return [this, name] { prompts_.FileAnswer = Path(name); };
    };
    auto noFile = [&] { prompts_.FileAnswer.clear(); };
    auto titled = [&](const char* name, bool modified) {
        return [this, &configuration, name, modified] {
            // Saving writes the file and gives the configuration its name. The modified mark is
            // set afterwards because a save clears it, and the default file is emptied so that a
            // command which stores it shows as a change.
            configuration.Save(wxString::FromUTF8(Path(name)));
            configuration.SetModified(modified);
            GetGlobalSettings()->SetDefaultConfigFile(wxString());
        };
    };
    auto language = [&](const char* before) {
        // Starts from another code than the one the command stores; with equal codes the language
        // state would not change and the effect would be missing.
        return [before] { GetGlobalSettings()->SetLocale(before); };
    };
    auto english = [&] {
        // Puts back all three places that hold the language: the stored setting, the running
        // program and the radio item in the menu.
        GetGlobalSettings()->SetLocale("EN");
        program_->App().SetLanguage("EN");
        frame_->GetMenuBar()->FindItem(kCmdLanguageEnglish)->Check(true);
    };
    const std::string notice =
        "prompt notice: Language Change: You have just changed the language. You will need to "
        "restart this application for this change to fully take effect.";
    // Each use opens another calculator; they go again before the next command.
    auto closeCalculators = [] {
        for (wxWindow* window : wxTopLevelWindows) {
            // Destroy on a top-level window only queues it for deletion, so the list can be walked
            // on; the pump below does the deleting.
            if (dynamic_cast<PCalc*>(window) != nullptr) window->Destroy();
        }
        CommandsPump();
    };

    auto closeDesigner = [] {
        ZandelCloseEditor();
        CommandsPump();
    };

    const struct Entry {
        // The whole text that CommandEffects gives must match, so an additional effect fails as
        // much as a missing one. Arrange runs before the snapshot and Undo after the effects have
        // been read, so neither shows in this text; both may be null.
        int Id;
        std::string Effect;
        std::function<void()> Arrange;
        std::function<void()> Undo;
    } table[] = {
        // File
        {kCmdVehicleManager, "dialog VehicleManagerDialog 'Vehicle Manager'", nullptr, nullptr},
        {kCmdNewConfiguration,
         "dialog StatusDialog 'Status'; "
         "command PidInfoChangedCommandEvent; "
         "command RequestPidInfoTableCommandEvent; "
         "configuration: untitled",
         titled("old.cfg", false), nullptr},
        {kCmdOpenConfiguration,
         "dialog StatusDialog 'Status'; "
         "prompt file: Open Configuration (open); "
         "command PidInfoChangedCommandEvent; "
         "command RequestPidInfoTableCommandEvent; "
         "configuration: open.cfg; "
         "default configuration: open.cfg",
         [&] {
             titled("open.cfg", false)();
             // Back to untitled after writing the file. Otherwise the configuration would be
             // called open.cfg before and after the command, and opening it would not show.
             configuration.New();
             answerFile("open.cfg")();
         },
         noFile},
        {kCmdSaveConfiguration,
         "dialog StatusDialog 'Status'; "
         "configuration modified: no; "
         "default configuration: saved.cfg",
         titled("saved.cfg", true), nullptr},
        {kCmdSaveConfigurationAs,
         "prompt file: Save Configuration (save); "
         "file as.cfg; "
         "configuration: as.cfg; "
         "default configuration: as.cfg",
         answerFile("as"), noFile},
        {kCmdPageSetup, "prompt page setup", nullptr, nullptr},
        {kCmdPrintPreview, "prompt preview: Orvane\u2122 Tessold Print Preview",
         [&] { frame_->ActivateTab(report); }, [&] { notebook->SetSelection(0); }},
        {kCmdPrint, "prompt print: Report Tab", [&] { frame_->ActivateTab(report); },
         [&] { notebook->SetSelection(0); }},
        {kCmdPreferences, "dialog PreferencesDialog 'Preferences'", nullptr, nullptr},
        {kCmdExit, "close asked", nullptr, nullptr},
        // View
        {kCmdToolBar, "toolbar: hidden", nullptr, [&] { showPane(kMainToolBarId); }},
        {kCmdStatusBar, "status bar: hidden", nullptr, [&] { frame_->GetStatusBar()->Show(); }},
        {kCmdDataControlPanel, "data control panel: hidden", nullptr,
         [&] {
             panes.GetPane(frame_->GetDataControlPanel()).Show();
             panes.Update();
         }},
        {kCmdSwitchWindow,
         "window DashboardsStartFrame 'Dashboards'; prompt switcher; tab: Dashboards",
         [&] { prompts_.SwitcherAnswer = 2; },
         [&] {
             // Back to a cancelled switcher and the first page. The answer 2 was the third page,
             // Dashboards, which is why that tab is expected.
             prompts_.SwitcherAnswer = -1;
             notebook->SetSelection(0);
         }},
        {kCmdFullScreen,
         "data control panel: hidden; "
         "full screen: on; "
         "full-screen toolbar: shown; "
         "status bar: hidden; "
         "toolbar: hidden",
         nullptr, [&] { frame_->ProcessMenuCommand(kCmdFullScreen); }},
        // OBD-II
        {kCmdConnect, "prompt connect dialog", nullptr, nullptr},
        {kCmdDisconnect, "command CloseConnectionCommandEvent", connected, disconnected},
        // Logging
        {kCmdMoveToStart, "frame: 0 of 30", [&] { logAt(12); }, nullptr},
        {kCmdMoveBackwardMultiple, "frame: 15 of 30", [&] { logAt(25); }, nullptr},
        {kCmdMoveToPrevious, "frame: 11 of 30", [&] { logAt(12); }, nullptr},
        {kCmdMoveToNext, "frame: 13 of 30", [&] { logAt(12); }, nullptr},
        {kCmdMoveForwardMultiple, "frame: 22 of 30", [&] { logAt(12); }, nullptr},
        {kCmdMoveToEnd, "frame: 29 of 30", [&] { logAt(12); }, nullptr},
        {kCmdMonitor, "command StartLoggingCommandEvent 2",
         [&] {
             // A log with frames is loaded although monitoring does not need one: no "frame"
             // change is expected, so the command must leave the log alone. Compare Record below,
             // which ends at "0 of 0".
             logAt(12);
             connected();
         },
         disconnected},
        {kCmdRecord, "command StartLoggingCommandEvent 1; frame: 0 of 0",
         [&] {
             // Also clears the modified mark, so that Record replaces the log without asking
             // first.
             logAt(12);
             connected();
         },
         disconnected},
        {kCmdPause, "playback: paused",
         [&] {
             logAt(12);
             // Playing starts before the snapshot, so the pause is the one change left to see.
             frame_->ProcessMenuCommand(kCmdPlay);
         },
         stop},
        {kCmdPlay, "playback: playing", [&] { logAt(12); }, stop},
        {kCmdStop, "playback: stopped",
         [&] {
             logAt(12);
             frame_->ProcessMenuCommand(kCmdPlay);
         },
         stop},
        {kCmdNewLogFile, "frame: 0 of 0", [&] { logAt(12); }, nullptr},
        {kCmdOpenLogFile, "dialog LogFileManagerDialog 'Log File Manager'", nullptr, nullptr},
        {kCmdSaveLogFile, "prompt save-log dialog",
         [&] {
             logAt(12);
             // After logAt, which clears the mark.
             logs.SetModified(true);
         },
         nullptr},
        {kCmdSaveLogFileAs, "prompt save-log dialog", [&] { logAt(12); }, nullptr},
        {kCmdAddBookmark, "dialog AddBookmarkDialog 'Add Bookmark'", [&] { logAt(12); }, nullptr},
        {kCmdExport, "dialog LogFileExportDialog 'Log File Export'", [&] { logAt(12); }, nullptr},
        {kCmdDataImport, "dialog DataImportWizard 'Data Import'", nullptr, nullptr},
        {kCmdLogProperties, "dialog LogFilePropertiesDialog 'Log File Properties'",
         [&] { logAt(12); }, nullptr},
        // Tools
        {kCmdCalculator, "window PCalc 'Orvane\xE2\x84\xA2 Tessold Calculator'", nullptr,
         closeCalculators},
        {kCmdGaugixEditor,
         "window DashEditFrame 'Gaugix Editor'; window DashObjectProperties 'Dashboard Object "
         "Properties'; window DashObjectView 'Dashboard Object View'; window XYPosFrame 'XY "
         "Pos'; window NeedleTesterFrame 'Needle Tester'",
         nullptr, closeDesigner},
        {kCmdScriptEditor, "dialog ScriptListDialog 'Script List'", nullptr, nullptr},
        {kCmdPluginManager,
         "dialog PluginManagerDialog 'Plugin Manager'; command GetPluginListCommandEvent", nullptr,
         nullptr},
        {kCmdLogFileManager, "dialog LogFileManagerDialog 'Log File Manager'", nullptr, nullptr},
        // Language
        {kCmdLanguageEnglish, notice + "; language: EN", language("DE"), english},
        {kCmdLanguageGerman, notice + "; language: DE", language("EN"), english},
        {kCmdLanguagePortuguese, notice + "; language: PT", language("EN"), english},
        {kCmdLanguageDutch, notice + "; language: NL", language("EN"), english},
        {kCmdLanguagePolish, notice + "; language: PL", language("EN"), english},
        {kCmdLanguageItalian, notice + "; language: IT", language("EN"), english},
        {kCmdLanguageSpanish, notice + "; language: ES", language("EN"), english},
        {kCmdLanguageGreek, notice + "; language: EL", language("EN"), english},
        {kCmdLanguageSwedish, notice + "; language: SV", language("EN"), english},
        // Help, and its debug options
        {kCmdHelp, "window wxHtmlHelpFrame 'Help'; user help: open", nullptr,
         [&] { closeHelp(frame_->GetUserHelp()); }},
        {kCmdScriptApiReference, "window wxHtmlHelpFrame 'Help'; script reference: open", nullptr,
         [&] { closeHelp(frame_->GetScriptApiHelp()); }},
        {kCmdOnlineSupport, "url https://www.example.org/orvanetessold", nullptr, nullptr},
        {kCmdClearConsole, "console: empty",
         [&] { frame_->AppendConsoleLine("a line", true, false, false, false); }, nullptr},
        {kCmdDebuggingOff, "debug level: 0", SetDebugLevel1, SetDebugLevel1},
        {kCmdDebugLevel1, "debug level: 1", SetDebugLevel3, SetDebugLevel1},
        {kCmdDebugLevel3, "debug level: 3", SetDebugLevel1, SetDebugLevel1},
        {kCmdDebugLevel5, "debug level: 5", SetDebugLevel1, SetDebugLevel1},
        {kCmdDebugLevel7, "debug level: 7", SetDebugLevel1, SetDebugLevel1},
        {kCmdDebugLevel9, "debug level: 9", SetDebugLevel1, SetDebugLevel1},
        {kCmdDebugTracing, "tracing: on", nullptr,
         [&] {
             SetTracing(false);
             // The check mark is put back by hand as well. If it stayed, the next click would
             // toggle it off and ask for tracing to end.
             frame_->GetMenuBar()->FindItem(kCmdDebugTracing)->Check(false);
         }},
        {kCmdProfileWindow, "window ProfileWindow 'Profile Window'; profile window: shown", nullptr,
         [] { wxWindow::FindWindowById(ProfileWindow::kFrameId)->Hide(); }},
        {kCmdStartSequentialWriting,
         "prompt file: Save Technical Report (save); file sequential.tr", answerFile("sequential"),
         noFile},
        {kCmdSaveTechLog, "prompt file: Save Technical Report (save); file support.tr",
         answerFile("support"), noFile},
        {kCmdAbout, "dialog AboutDialog 'About...'", nullptr, nullptr},
    };

    ShownWindows windows;
    // Declared after the window filter it refers to, so it is destroyed before it.
    CommandEffects effects(frame_, prompts_, windows, program_->Folder());
    std::set<int> used;
    for (const Command& command : commands) {
        const MenuItemDef* def = FindFrameMenuItem(command.Id);
        const std::string name =
            command.Where + " " + (def != nullptr ? def->Label : std::to_string(command.Id));
        SCOPED_TRACE(name);
        const Entry* entry = nullptr;
        for (const Entry& e : table) {
            if (e.Id == command.Id) entry = &e;
        }
        if (entry == nullptr) {
            // Reported without stopping, so that one run names each command that lacks an entry.
            ADD_FAILURE() << name << ": no effect listed";
            continue;
        }
        used.insert(command.Id);
        // Before Mark, so that what the preparation does is not taken for the command's work.
        if (entry->Arrange) entry->Arrange();
        effects.Mark();
        if (command.Where == "menu") {
            // Fails for a missing item and also when no handler took the command.
            EXPECT_TRUE(ChooseMenuItem(frame_->GetMenuBar(), command.Id)) << "no such item";
        } else {
            const int bar =
                command.Where == "main tool bar" ? kMainToolBarId : kFullScreenToolBarId;
            ClickTool(dynamic_cast<wxToolBar*>(frame_->FindWindow(bar)), command.Id);
        }
        // Read before the pump, so that what the command did by the time it returned is what
        // counts. Work it left pending runs in the pump below and is wiped out by the next Mark
        // instead of being blamed on the next command.
        const std::string done = effects.Since();
        CommandsPump();
        if (entry->Undo) entry->Undo();
        EXPECT_EQ(entry->Effect, done) << name;
    }
    // The other direction: an entry whose command is on no menu and no tool bar is out of date.
    // The set notes that a command was tried, not how often.
    for (const Entry& e : table) EXPECT_EQ(1u, used.count(e.Id)) << e.Id << " is no command";

    // A command nobody binds is not handled.
    wxCommandEvent unknown(wxEVT_MENU, 12345);
    unknown.SetEventObject(frame_);
    EXPECT_FALSE(frame_->GetEventHandler()->ProcessEvent(unknown));
    report->Close(true);
    CommandsPump();
}

TEST_F(MainFrameCommandsTest, ScriptEditorShowsTheScriptListModally) {
    bool shown = false;
    // ProcessEvent does not return until the dialog is closed, so the check is queued first and
    // runs inside the modal loop. The captured local is still alive then, because this test is
    // waiting in the call below. If the dialog came up modeless, it would be passed over and the
    // flag would stay false.
    frame_->CallAfter([this, &shown] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<ScriptListDialog*>(window);
            if (dialog == nullptr || !dialog->IsModal()) continue;
            shown = true;
            EXPECT_EQ("Script List", dialog->GetTitle());
            EXPECT_EQ(ScriptListDialog::kDialogId, dialog->GetId());
            EXPECT_EQ(frame_, dialog->GetParent());
            EXPECT_TRUE(dialog->HasFlag(wxRESIZE_BORDER));
            dialog->Close();  // the close box: nothing is stored
        }
    });
    wxCommandEvent event(wxEVT_MENU, kCmdScriptEditor);
    event.SetEventObject(frame_);
    EXPECT_TRUE(frame_->GetEventHandler()->ProcessEvent(event));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(apptest::TakeQueuedCommands().empty()) << "no reload without Close";
}

TEST_F(MainFrameCommandsTest, AboutShowsTheAboutBoxModally) {
    bool shown = false;
    // Queued ahead of the command, to run in the dialog's modal loop and end it there.
    frame_->CallAfter([this, &shown] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<AboutDialog*>(window);
            if (dialog == nullptr || !dialog->IsModal()) continue;
            shown = true;
            EXPECT_EQ(frame_, dialog->GetParent());
            dialog->EndModal(wxID_OK);
        }
    });
    wxCommandEvent event(wxEVT_MENU, kCmdAbout);
    event.SetEventObject(frame_);
    EXPECT_TRUE(frame_->GetEventHandler()->ProcessEvent(event));
    EXPECT_TRUE(shown);
}

TEST_F(MainFrameCommandsTest, ExitAsksTheFrameToCloseWithoutForce) {
    // Keeps the frame open once, then lets the test's own close through.
    struct CloseWatch {
        int Closes = 0;
        bool CouldVeto = false;
        void OnClose(wxCloseEvent& event) {
            ++Closes;
            // True shows that Exit asks with a close that may be refused, not a forced one.
            CouldVeto = event.CanVeto();
            if (event.CanVeto()) {
                event.Veto();
            } else {
                event.Skip();
            }
        }
    } watch;
    frame_->Bind(wxEVT_CLOSE_WINDOW, &CloseWatch::OnClose, &watch);
    frame_->ProcessMenuCommand(kCmdExit);
    // Taken off before the local goes out of scope; TearDown's forced close would otherwise call
    // it.
    frame_->Unbind(wxEVT_CLOSE_WINDOW, &CloseWatch::OnClose, &watch);
    EXPECT_EQ(1, watch.Closes);
    EXPECT_TRUE(watch.CouldVeto);
    EXPECT_TRUE(frame_->IsShown());
}

TEST_F(MainFrameCommandsTest, UpdateRulesOnTheFrame) {
    // A placeholder start page has no report: nothing to print.
    EXPECT_EQ("D", MenuState(kCmdPrint));
    EXPECT_EQ("D", MenuState(kCmdPrintPreview));
    EXPECT_EQ("E", MenuState(kCmdPageSetup));
    EXPECT_EQ("D", MenuState(kCmdSaveConfiguration));
    EXPECT_EQ("E", MenuState(kCmdConnect));
    EXPECT_EQ("D", MenuState(kCmdDisconnect));
    // Disabled and unchecked: monitoring needs a connection. Play below is disabled because the
    // log has no frames.
    EXPECT_EQ("DU", MenuState(kCmdMonitor));
    EXPECT_EQ("DU", MenuState(kCmdPlay));
    EXPECT_EQ("EC", MenuState(kCmdToolBar));
    EXPECT_EQ("EC", MenuState(kCmdStatusBar));
    EXPECT_EQ("EC", MenuState(kCmdDataControlPanel));
    EXPECT_EQ("EU", MenuState(kCmdFullScreen));

    // Second stage: connected, a log of thirty frames at its first one, and an unsaved
    // configuration.
    apptest::SetSessionState(true, kLogSessionNone, 0);
    BuildLog(30);
    frame_->GetConfigurationFile().SetModified(true);
    EXPECT_EQ("EU", MenuState(kCmdMonitor));
    EXPECT_EQ("EU", MenuState(kCmdRecord));
    // With nothing running, Stop is the checked one of the session commands.
    EXPECT_EQ("EC", MenuState(kCmdStop));
    EXPECT_EQ("EU", MenuState(kCmdPlay));
    EXPECT_EQ("E", MenuState(kCmdMoveToNext));
    // The log stands at frame 0, so it can go forward but is already at the start.
    EXPECT_EQ("D", MenuState(kCmdMoveToStart));
    EXPECT_EQ("E", MenuState(kCmdSaveConfiguration));
    EXPECT_EQ("D", MenuState(kCmdConnect));
    EXPECT_EQ("E", MenuState(kCmdDisconnect));

    // Third stage: during a session the log cannot be stepped and no other session can be started,
    // but it can be paused.
    apptest::SetSessionState(true, kLogSessionMonitoring, 0);
    EXPECT_EQ("DU", MenuState(kCmdRecord));
    EXPECT_EQ("EU", MenuState(kCmdPause));
    EXPECT_EQ("D", MenuState(kCmdMoveToNext));
    EXPECT_EQ("D", MenuState(kCmdScriptEditor));

    // The tools follow the same rules (a hidden toolbar is not updated: full-screen mode).
    wxToolBar* main = dynamic_cast<wxToolBar*>(frame_->FindWindow(kMainToolBarId));
    main->UpdateWindowUI();
    EXPECT_FALSE(main->GetToolEnabled(kCmdConnect));
    EXPECT_TRUE(main->GetToolEnabled(kCmdDisconnect));
    // Enters full-screen mode, which shows that tool bar; the same command further down leaves it
    // again.
    frame_->ProcessMenuCommand(kCmdFullScreen);
    CommandsPump();
    wxToolBar* full = dynamic_cast<wxToolBar*>(frame_->FindWindow(kFullScreenToolBarId));
    full->UpdateWindowUI();
    EXPECT_FALSE(full->GetToolEnabled(kCmdRecord));
    EXPECT_TRUE(full->GetToolEnabled(kCmdPause));
    EXPECT_FALSE(full->GetToolEnabled(kCmdMoveToNext));
    EXPECT_TRUE(full->GetToolState(kCmdMonitor));
    EXPECT_TRUE(full->GetToolState(kCmdFullScreen));
    frame_->ProcessMenuCommand(kCmdFullScreen);
    CommandsPump();
    // The full-screen toolbar's slider (the data control panel's has the same id).
    wxSlider* slider = dynamic_cast<wxSlider*>(
        frame_->FindWindow(kFullScreenToolBarId)->FindWindow(kCmdFrameSlider));
    slider->UpdateWindowUI();
    EXPECT_FALSE(slider->IsEnabled());
    // Leaves TearDown to close a frame without unsaved changes.
    frame_->GetConfigurationFile().SetModified(false);
}

TEST_F(MainFrameCommandsTest, PrintCommandsUseTheActiveTabsPrintouts) {
    ReportTab* tab = new ReportTab(frame_);
    frame_->ActivateTab(tab);
    CommandsPump();
    ASSERT_EQ(tab, frame_->GetActiveTab());
    EXPECT_EQ("E", MenuState(kCmdPrint));
    EXPECT_EQ("E", MenuState(kCmdPrintPreview));
    frame_->ProcessMenuCommand(kCmdPrintPreview);
    frame_->ProcessMenuCommand(kCmdPrint);
    frame_->ProcessMenuCommand(kCmdPageSetup);
    EXPECT_EQ((std::vector<std::string>{"preview: Orvane\u2122 Tessold Print Preview",
                                        "print: Report Tab", "page setup"}),
              prompts_.Shown);
    // The preview must get one printout for the screen and another for the printer, each with the
    // tab's title.
    EXPECT_TRUE(prompts_.PreviewDistinct);
    EXPECT_EQ("Report Tab/Report Tab", prompts_.PreviewTitles);
    tab->Close(true);  // a forced close deletes its page
    CommandsPump();
}

TEST_F(MainFrameCommandsTest, SaveConfigurationOnAnUntitledConfigurationOpensSaveAs) {
    ConfigurationFile& configuration = frame_->GetConfigurationFile();
    ASSERT_TRUE(configuration.IsUntitled());
    // Given without an extension; the command completes it to car.cfg.
    prompts_.FileAnswer = Path("car");
    frame_->ProcessMenuCommand(kCmdSaveConfiguration);
    EXPECT_EQ(std::vector<std::string>{"file: Save Configuration (save)"}, prompts_.Shown);
    const std::string saved = Path("car.cfg");
    EXPECT_TRUE(Exists(saved));
    EXPECT_FALSE(configuration.IsUntitled());
    EXPECT_EQ(saved, Utf8(GetGlobalSettings()->GetDefaultConfigFile()));

    // Titled, Save writes the same file again without asking.
    prompts_.Shown.clear();
    configuration.SetModified(true);
    frame_->ProcessMenuCommand(kCmdSaveConfiguration);
    EXPECT_TRUE(prompts_.Shown.empty());
    EXPECT_FALSE(configuration.IsModified());

    // A cancelled Open changes nothing; New forgets the default file.
    prompts_.FileAnswer.clear();
    frame_->ProcessMenuCommand(kCmdOpenConfiguration);
    // The list was cleared before the silent Save, so the open dialog is its one entry. This also
    // confirms again that Save asked nothing.
    EXPECT_EQ(std::vector<std::string>{"file: Open Configuration (open)"}, prompts_.Shown);
    EXPECT_EQ(saved, Utf8(GetGlobalSettings()->GetDefaultConfigFile()));
    frame_->ProcessMenuCommand(kCmdNewConfiguration);
    EXPECT_TRUE(configuration.IsUntitled());
    EXPECT_EQ("", Utf8(GetGlobalSettings()->GetDefaultConfigFile()));
    prompts_.FileAnswer = saved;
    frame_->ProcessMenuCommand(kCmdOpenConfiguration);
    EXPECT_FALSE(configuration.IsUntitled());
    EXPECT_EQ(saved, Utf8(GetGlobalSettings()->GetDefaultConfigFile()));
}

TEST_F(MainFrameCommandsTest, SaveCommandsAskAboutTheCompletedNameBeforeReplacingIt) {
    const auto read = [](const std::string& path) {
        // A file that is missing or cannot be read gives an empty text.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    struct Case {
        int Command;
        const char* Title;
        const char* File;  // what "trip" becomes
    };
    const Case cases[] = {
        {kCmdSaveConfigurationAs, "Save Configuration", "trip.cfg"},
        {kCmdSaveTechLog, "Save Technical Report", "trip.tr"},
        {kCmdStartSequentialWriting, "Save Technical Report", "trip.tr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Command);
        const std::string file = Path(c.File);
        // The unnamed stream closes at the end of this statement, so "old" is on disk before the
        // command runs. Each case writes it anew, as two of them share trip.tr.
        std::ofstream(file) << "old";
        const std::string dialog = std::string("file: ") + c.Title + " (save)";
        // No: the file stays, and the dialog that comes back is cancelled.
        prompts_.Shown.clear();
        prompts_.FileAnswer = Path("trip");
        prompts_.ReplaceAnswer = false;
        frame_->ProcessMenuCommand(c.Command);
        // The question names the completed file, trip.cfg or trip.tr, not the typed "trip". Asking
        // about the typed name would miss the file that is about to be replaced.
        EXPECT_EQ((std::vector<std::string>{dialog, "replace? " + file, dialog}), prompts_.Shown);
        EXPECT_EQ("old", read(file));
        // Nothing may be written under the name without its extension either.
        EXPECT_FALSE(Exists(Path("trip")));
        // Yes: written over.
        prompts_.Shown.clear();
        prompts_.FileAnswer = Path("trip");
        prompts_.ReplaceAnswer = true;
        frame_->ProcessMenuCommand(c.Command);
        EXPECT_EQ((std::vector<std::string>{dialog, "replace? " + file}), prompts_.Shown);
        // The new contents differ between the commands, so it is enough that the old text is gone.
        EXPECT_NE("old", read(file));
        EXPECT_FALSE(Exists(Path("trip")));
    }
}

TEST_F(MainFrameCommandsTest, ALanguageCommandStoresItsCodeAndShowsTheNoticeEachTime) {
    const std::string notice =
        "notice: Language Change: You have just changed the language. You will need to restart "
        "this application for this change to fully take effect.";
    frame_->ProcessMenuCommand(kCmdLanguageGerman);
    EXPECT_EQ("DE", Utf8(GetGlobalSettings()->GetLocale()));
    // The same language again: nothing changes, yet the notice is shown, which makes three notices
    // for three commands.
    frame_->ProcessMenuCommand(kCmdLanguageGerman);
    EXPECT_EQ("DE", Utf8(GetGlobalSettings()->GetLocale()));
    frame_->ProcessMenuCommand(kCmdLanguageSwedish);
    EXPECT_EQ("SV", Utf8(GetGlobalSettings()->GetLocale()));
    EXPECT_EQ((std::vector<std::string>{notice, notice, notice}), prompts_.Shown);
    frame_->ProcessMenuCommand(kCmdLanguageEnglish);
    EXPECT_EQ("EN", Utf8(GetGlobalSettings()->GetLocale()));
}

TEST_F(MainFrameCommandsTest, SaveTechLogWritesATechnicalReport) {
    // A known line in the technical log, looked for in the report further down.
    PrintInfoMessage("%s", "a line before the report");
    prompts_.FileAnswer = Path("support");
    frame_->ProcessMenuCommand(kCmdSaveTechLog);
    EXPECT_EQ(std::vector<std::string>{"file: Save Technical Report (save)"}, prompts_.Shown);
    const std::string path = Path("support.tr");
    int code = 0;
    // The opened stream belongs to the test and is closed through the pointer.
    std::unique_ptr<ByteStream> stream(OpenInputFile(path.c_str(), code));
    ASSERT_NE(nullptr, stream) << code;
    ASSERT_NE(kStreamKindFile, stream->GetKind());  // a block stream, not plain text
    std::string content;
    char buffer[256];
    for (;;) {
        uint32_t count = 0;
        const int rc = stream->Read(buffer, sizeof buffer, count);
        // Added before the return code is looked at, so that bytes delivered together with an
        // error or end code are not lost.
        content.append(buffer, count);
        if (rc != 0 || count == 0) break;
    }
    EXPECT_NE(std::string::npos, content.find("a line before the report"));
    // The command logs its own line before it writes the report, so the report contains it, with
    // the completed path.
    EXPECT_NE(std::string::npos, content.find("Saving techlog: " + path + "\n"));
    // A cancelled dialog writes nothing.
    prompts_.FileAnswer.clear();
    frame_->ProcessMenuCommand(kCmdSaveTechLog);
    // The name that would come out if a cancelled, empty answer were still given its extension.
    EXPECT_FALSE(Exists(Path(".tr")));
}

TEST_F(MainFrameCommandsTest, RecordOverAModifiedLogAsksFirst) {
    apptest::SetSessionState(true, kLogSessionNone, 0);
    BuildLog(30);
    LogFileManager& manager = frame_->GetLogFileManager();
    manager.SetModified(true);
    // Cancel keeps the thirty frames and queues nothing for the worker.
    prompts_.SaveLogAnswer = CommandPrompts::SaveAnswer::kCancel;
    frame_->ProcessMenuCommand(kCmdRecord);
    EXPECT_EQ(std::vector<std::string>{"save log?"}, prompts_.Shown);
    EXPECT_TRUE(apptest::TakeQueuedCommands().empty());
    EXPECT_EQ(30u, GetCurrentLogFile()->GetFrameCount());

    // Yes with the save cancelled keeps the log and starts nothing.
    prompts_.SaveLogAnswer = CommandPrompts::SaveAnswer::kYes;
    frame_->ProcessMenuCommand(kCmdRecord);
    // Looked up at the end of the list, since the save question comes before it. The recorder
    // cancels this dialog, so the save does not happen and the log has to stay, still marked
    // modified.
    EXPECT_EQ("save-log dialog", prompts_.Shown.back());
    EXPECT_TRUE(apptest::TakeQueuedCommands().empty());
    EXPECT_EQ(30u, GetCurrentLogFile()->GetFrameCount());
    EXPECT_TRUE(manager.IsModified());

    // No gives up the old log: a new, untitled one takes its place and the session starts.
    prompts_.SaveLogAnswer = CommandPrompts::SaveAnswer::kNo;
    frame_->ProcessMenuCommand(kCmdRecord);
    EXPECT_EQ(0u, GetCurrentLogFile()->GetFrameCount());
    // The new log holds the vehicle data copied into it, which marks it modified.
    EXPECT_TRUE(manager.IsModified());
    EXPECT_TRUE(manager.IsUntitled());
    auto commands = apptest::TakeQueuedCommands();
    ASSERT_EQ(1u, commands.size());
    // The cast is to a reference, so a command of another class throws and fails the test instead
    // of being read wrongly.
    EXPECT_EQ(1u, dynamic_cast<StartLoggingCommandEvent&>(*commands[0]).GetSessionType());

    // While that session is paused, Record lifts the pause.
    apptest::SetSessionState(true, kLogSessionRecording, 1);
    frame_->StartLoggingSession(kLogSessionRecording);
    EXPECT_FALSE(IsLoggingPaused());
    commands = apptest::TakeQueuedCommands();
    ASSERT_EQ(1u, commands.size());
    // Zero lifts the pause. One command is expected, so no second session is started over the
    // paused one.
    EXPECT_EQ(0u, dynamic_cast<PauseLoggingCommandEvent&>(*commands[0]).GetPause());
}

TEST_F(MainFrameCommandsTest, ConnectionRequiredAndDisconnect) {
    // Refused without a connection. Nothing goes into Shown for that, as the recorder counts the
    // connection question separately; the next checks rely on it.
    EXPECT_FALSE(frame_->CheckConnectionRequired(true));
    apptest::SetSessionState(true, kLogSessionNone, 0);
    EXPECT_TRUE(frame_->CheckConnectionRequired(false));
    EXPECT_TRUE(prompts_.Shown.empty());
    apptest::SetSessionState(true, kLogSessionMonitoring, 0);
    EXPECT_FALSE(frame_->CheckConnectionRequired(true));
    EXPECT_EQ((std::vector<std::string>{
                  "error: Error: You cannot perform this operation while data logging is active!"}),
              prompts_.Shown);

    // Allowed while monitoring: the connection is closed although a session is running.
    frame_->ProcessMenuCommand(kCmdDisconnect);
    auto commands = apptest::TakeQueuedCommands();
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ(EVT_CMD_CLOSE_CONNECTION, commands[0]->GetEventType());
    apptest::SetSessionState(false, kLogSessionNone, 0);
    frame_->ProcessMenuCommand(kCmdDisconnect);
    EXPECT_TRUE(apptest::TakeQueuedCommands().empty());

    frame_->OnConnect(true);
    commands = apptest::TakeQueuedCommands();
    ASSERT_EQ(1u, commands.size());
    // The flag given to OnConnect travels to the worker in the command.
    EXPECT_TRUE(dynamic_cast<OpenConnectionCommandEvent&>(*commands[0]).IsDummyConnection());
}

TEST_F(MainFrameCommandsTest, FrameMovesAndTheSliderOnThirtyFrames) {
    BuildLog(30);
    LogFile* log = GetCurrentLogFile();
    log->SetCurrentFrameIndex(25);
    frame_->ProcessMenuCommand(kCmdMoveBackwardMultiple);
    // The step is ten frames: 25 goes to 15.
    EXPECT_EQ(15u, log->GetCurrentFrameIndex());
    log->SetCurrentFrameIndex(4);
    frame_->ProcessMenuCommand(kCmdMoveBackwardMultiple);
    // Ten back from 4 would pass the start, so the move stops at 0. Below, ten on from 24 would be
    // 34 and stops at the last frame, 29.
    EXPECT_EQ(0u, log->GetCurrentFrameIndex());
    log->SetCurrentFrameIndex(24);
    frame_->ProcessMenuCommand(kCmdMoveForwardMultiple);
    EXPECT_EQ(29u, log->GetCurrentFrameIndex());
    // The refresh brought the full-screen toolbar's slider to the frame.
    wxSlider* slider = dynamic_cast<wxSlider*>(
        frame_->FindWindow(kFullScreenToolBarId)->FindWindow(kCmdFrameSlider));
    // The slider's range is the frame index, so thirty frames end at 29.
    EXPECT_EQ(29, slider->GetMax());
    EXPECT_EQ(29, slider->GetValue());

    // A slider event moves the log to every value the log does not stand at.
    auto slide = [&](int value) {
        slider->SetValue(value);
        // SetValue moves the slider without an event, so the event a user's drag would send is
        // built by hand.
        wxCommandEvent event(wxEVT_SLIDER, kCmdFrameSlider);
        event.SetEventObject(slider);
        event.SetInt(value);
        slider->GetEventHandler()->ProcessEvent(event);
    };
    slide(7);
    EXPECT_EQ(7u, log->GetCurrentFrameIndex());
    EXPECT_EQ(7, frame_->GetLastFrameSliderValue());
    // Moves the log without the slider knowing, which still holds 7. A second event for 7 must
    // move the log all the same; comparing with the last slider value instead of the log's frame
    // would ignore it.
    log->SetCurrentFrameIndex(12);
    slide(7);
    EXPECT_EQ(7u, log->GetCurrentFrameIndex());
}

TEST_F(MainFrameCommandsTest, PlayPausePlayOnTheFrameKeepsTheFrame) {
    BuildLog(30);
    LogFile* log = GetCurrentLogFile();
    log->SetCurrentFrameIndex(12);
    PlaybackClock& clock = frame_->GetPlaybackClock();
    frame_->ProcessMenuCommand(kCmdPlay);
    EXPECT_TRUE(clock.IsPlaying());
    frame_->ProcessMenuCommand(kCmdPause);
    EXPECT_TRUE(clock.IsPaused());
    EXPECT_EQ("EC", MenuState(kCmdPause));
    // Play on a paused clock lifts the pause and does not begin again, so the log still stands at
    // frame 12.
    frame_->ProcessMenuCommand(kCmdPlay);
    EXPECT_FALSE(clock.IsPaused());
    EXPECT_EQ(12u, log->GetCurrentFrameIndex());
    frame_->ProcessMenuCommand(kCmdStop);
    EXPECT_FALSE(clock.IsPlaying());
}

TEST_F(MainFrameCommandsTest, ViewTogglesAndTheWindowSwitcher) {
    wxAuiManager& panes = frame_->GetPaneManager();
    wxWindow* toolbar = frame_->FindWindow(kMainToolBarId);
    frame_->ProcessMenuCommand(kCmdToolBar);
    EXPECT_FALSE(panes.GetPane(toolbar).IsShown());
    EXPECT_EQ("EU", MenuState(kCmdToolBar));
    frame_->ProcessMenuCommand(kCmdToolBar);
    EXPECT_TRUE(panes.GetPane(toolbar).IsShown());
    frame_->ProcessMenuCommand(kCmdStatusBar);
    EXPECT_FALSE(frame_->GetStatusBar()->IsShown());
    EXPECT_EQ("EU", MenuState(kCmdStatusBar));
    frame_->ProcessMenuCommand(kCmdStatusBar);
    EXPECT_TRUE(frame_->GetStatusBar()->IsShown());
    frame_->ProcessMenuCommand(kCmdDataControlPanel);
    EXPECT_EQ("EU", MenuState(kCmdDataControlPanel));
    frame_->ProcessMenuCommand(kCmdDataControlPanel);
    EXPECT_EQ("EC", MenuState(kCmdDataControlPanel));

    // The five start pages, the page after the selected one preselected; the choice is shown.
    wxAuiNotebook* notebook = frame_->GetNotebook();
    // The last of the five pages, so that the page after it has to wrap round to the first.
    notebook->SetSelection(4);
    prompts_.SwitcherAnswer = 2;
    frame_->ProcessMenuCommand(kCmdSwitchWindow);
    ASSERT_EQ(std::vector<std::string>{"switcher"}, prompts_.Shown);
    const PaneSwitcherItems& items = prompts_.Switcher;
    EXPECT_EQ("pages", Utf8(items.GroupName));
    EXPECT_EQ("Tab Windows", Utf8(items.GroupTitle));
    EXPECT_EQ(12, items.RowsPerColumn);
    std::vector<std::string> titles;
    for (const PaneSwitcherItem& item : items.Items) titles.push_back(Utf8(item.Title));
    EXPECT_EQ(
        (std::vector<std::string>{"Diagnostics", "Performance", "Dashboards", "Tools", "Settings"}),
        titles);
    EXPECT_EQ(0, items.Selection);  // after the last page: the first
    EXPECT_EQ(2, notebook->GetSelection());
    // The chosen entry's window is now the active tab, so the list and the pages are in the same
    // order.
    EXPECT_EQ(items.Items[2].Window, frame_->GetActiveTab());
    notebook->SetSelection(1);
    frame_->ProcessMenuCommand(kCmdSwitchWindow);
    // From page 1 the next is 2; no wrapping this time.
    EXPECT_EQ(2, prompts_.Switcher.Selection);
}

TEST_F(MainFrameCommandsTest, StatusEventsReachTheStatusDialog) {
    StatusInfo status;
    status.Text = "Reading";
    status.StartTime = 123000;
    status.Id = 77;
    StatusEvent active(status, true);
    frame_->GetEventHandler()->ProcessEvent(active);
    // The dialog is asked with the same status that was sent. Once that status has ended it is no
    // longer found, and the Id comes back as 0.
    EXPECT_EQ(77u, frame_->GetStatusDialog()->GetStatus(status).Id);
    EXPECT_TRUE(frame_->GetStatusDialog()->IsShown());
    StatusEvent ended(status, false);
    frame_->GetEventHandler()->ProcessEvent(ended);
    EXPECT_EQ(0u, frame_->GetStatusDialog()->GetStatus(status).Id);
    // With its one status gone, the dialog hides itself again.
    EXPECT_FALSE(frame_->GetStatusDialog()->IsShown());
    CommandsPump();
}

TEST_F(MainFrameCommandsTest, TheTroubleCodesTabAsksTheFramesConnectionCheck) {
    auto* tab = dynamic_cast<TroubleCodeFrame*>(frame_->GetFixedTab(kTroubleCodesTab));
    ASSERT_NE(nullptr, tab);
    wxCommandEvent none;
    // Not connected: refused, nothing posted.
    tab->OnReadTroubleCodes(none);
    EXPECT_TRUE(apptest::TakeQueuedCommands().empty());
    // Logging: the frame says why.
    apptest::SetSessionState(true, kLogSessionMonitoring, 0);
    // The handler is called directly, so the refusal comes from the frame's connection check and
    // not from a disabled button.
    tab->OnReadTroubleCodes(none);
    EXPECT_TRUE(apptest::TakeQueuedCommands().empty());
    EXPECT_EQ((std::vector<std::string>{
                  "error: Error: You cannot perform this operation while data logging is active!"}),
              prompts_.Shown);
    apptest::SetSessionState(true, kLogSessionNone, 0);
    tab->OnReadTroubleCodes(none);
    const auto commands = apptest::TakeQueuedCommands();
    // The scan is queued first, then the request for the information about the codes.
    ASSERT_EQ(2u, commands.size());
    EXPECT_EQ(EVT_CMD_SCAN_TROUBLE_CODES, commands[0]->GetEventType());
    EXPECT_EQ(EVT_CMD_READ_TROUBLE_CODE_INFO, commands[1]->GetEventType());
    // Its report prints through the frame.
    EXPECT_TRUE(frame_->TabHasReport(tab));
    // The caller owns the printout the frame builds, so it is held in a pointer that deletes it.
    std::unique_ptr<wxPrintout> printout(frame_->CreateTabPrintout(tab));
    EXPECT_NE(nullptr, printout);
}

}  // namespace

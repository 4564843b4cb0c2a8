#include <algorithm>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/dialog.h>
#include <wx/html/htmprint.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/slider.h>
#include <wx/toolbar.h>

#include "app/child_frame.h"
#include "app/core/frame_menu_tables.h"
#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "mainframe/command_prompts.h"
#include "mainframe/kestrix_app.h"
#include "mainframe/kestrix_frame.h"
#include "mainframe/pane_switcher.h"
#include "app/status_dialog.h"
#include "base/block_stream.h"
#include "diagnostics/trouble_code_frame.h"
#include "settings/about_dialog.h"
#include "settings/core/global_settings.h"
#include "settings/script_list_dialog.h"
#include "storage/log_file_api.h"
#include "tests/app/app_gui_fixture.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/mainframe/program_app_fixture.h"

namespace {

void Pump() { PumpWindowEvents(true); }

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

// Answers every prompt as told and keeps what was asked.
class RecordingPrompts : public CommandPrompts {
public:
    void ShowError(const wxString& text, const wxString& caption) override {
        Shown.push_back("error: " + Utf8(caption) + ": " + Utf8(text));
    }
    void ShowNotice(const wxString& text, const wxString& caption) override {
        Shown.push_back("notice: " + Utf8(caption) + ": " + Utf8(text));
    }
    SaveAnswer AskSaveLog() override {
        Shown.push_back("save log?");
        return SaveLogAnswer;
    }
    bool ChooseFile(const FrameFileDialogDef& def, wxString& path) override {
        Shown.push_back(std::string("file: ") + def.Title + (def.Save ? " (save)" : " (open)"));
        if (FileAnswer.empty()) return false;
        path = wxString::FromUTF8(FileAnswer.c_str());
        return true;
    }
    void PageSetup(wxPageSetupDialogData&) override { Shown.push_back("page setup"); }
    void ShowPrintPreview(wxPrintout* preview, wxPrintout* printing, wxPrintData&,
                          const wxString& title) override {
        Shown.push_back("preview: " + Utf8(title));
        PreviewDistinct = preview != nullptr && printing != nullptr && preview != printing;
        PreviewTitles = Utf8(preview->GetTitle()) + "/" + Utf8(printing->GetTitle());
        delete preview;
        delete printing;
    }
    void Print(wxPrintout& printout, wxPrintDialogData&) override {
        Shown.push_back("print: " + Utf8(printout.GetTitle()));
    }
    bool ChooseSwitcherItem(const PaneSwitcherItems& items, int& selection) override {
        Shown.push_back("switcher");
        Switcher = items;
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
        if (!ReplaceAnswer) FileAnswer.clear();
        return ReplaceAnswer;
    }
    wxString PromptLogPassword() override { return wxString(); }
    int ShowSaveLogDialog(wxString&, const wxString&) override {
        Shown.push_back("save-log dialog");
        return kLogDialogCancel;
    }
    int32_t ChooseVehicle(const wxString&) override { return -1; }
    int ConnectDialogs = 0;
    int ConnectionQuestions = 0;

    std::vector<std::string> Shown;
    SaveAnswer SaveLogAnswer = SaveAnswer::kCancel;
    std::string FileAnswer;  // empty: cancel
    bool ReplaceAnswer = false;
    bool PreviewDistinct = false;
    std::string PreviewTitles;
    PaneSwitcherItems Switcher;
    int SwitcherAnswer = -1;
};

// A tab with a report, for the print commands.
class ReportTab : public KestrixChildFrame {
public:
    explicit ReportTab(wxAuiMDIParentFrame* parent) {
        Create(parent, wxID_ANY, "Report Tab", wxDefaultPosition, wxSize(300, 200));
    }
    bool HasReport() override { return true; }
    wxHtmlPrintout* BuildPrintHtml() override {
        wxHtmlPrintout* printout = new wxHtmlPrintout("Report Tab");
        printout->SetHtmlText("<p>report</p>");
        return printout;
    }
};

class MainFrameCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORV_NEED_DISPLAY();
        apptest::SetSessionState(false, kLogSessionNone, 0);
        apptest::TakeQueuedCommands();
        LogFileApiClear();
        SetCommandPrompts(&prompts_);
        program_ = std::make_unique<ScopedProgramApp>();
        frame_ = new KestrixFrame(nullptr, KestrixFrame::kMainFrameId, "KESTRIX");
        frame_->SetSize(900, 600);
        program_->SetFrame(frame_);
        frame_->Show();
        Pump();
    }
    void TearDown() override {
        if (frame_) frame_->Close(true);
        Pump();
        program_.reset();
        SetCommandPrompts(nullptr);
        apptest::SetSessionState(false, kLogSessionNone, 0);
        apptest::TakeQueuedCommands();
        LogFileApiClear();
    }
    static void BuildLog(int frames) {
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
        bar->UpdateMenus();
        wxMenuItem* item = bar->FindItem(id);
        std::string state = item->IsEnabled() ? "E" : "D";
        if (item->IsCheckable()) state += item->IsChecked() ? "C" : "U";
        return state;
    }
    std::string Path(const char* name) const { return program_->Folder() + "/" + name; }
    static bool Exists(const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 && st.st_size > 0;
    }

    RecordingPrompts prompts_;
    std::unique_ptr<ScopedProgramApp> program_;
    KestrixFrame* frame_ = nullptr;
};

TEST_F(MainFrameCommandsTest, EveryMenuItemAndToolHasAHandler) {
    std::vector<int> ids;
    std::function<void(const MenuDef&)> collect = [&](const MenuDef& menu) {
        for (size_t i = 0; i < menu.Count; ++i) {
            const MenuItemDef& item = menu.Items[i];
            if (item.Kind == MenuItemKind::kSeparator) continue;
            if (item.Submenu != nullptr) {
                collect(*item.Submenu);
                continue;
            }
            ids.push_back(item.Id);
        }
    };
    for (size_t m = 0; m < FrameMenuCount(); ++m) collect(FrameMenus()[m]);
    for (const ToolBarDef* bar : {&MainToolBar(), &FullScreenToolBar()}) {
        for (size_t i = 0; i < bar->Count; ++i) {
            if (bar->Tools[i].Kind != MenuItemKind::kSeparator) ids.push_back(bar->Tools[i].Id);
        }
    }
    // Whether the frame handled the command. Preferences, the plugin manager, the script list,
    // the about box, the bookmark dialog, the log manager, the data-import wizard, the log
    // export and the log properties show modal dialogs: each is ended from inside its modal loop.
    auto handled = [&](int id) {
        if (id == kCmdPreferences || id == kCmdPluginManager || id == kCmdScriptEditor ||
            id == kCmdAbout || id == kCmdAddBookmark || id == kCmdOpenLogFile ||
            id == kCmdLogFileManager || id == kCmdDataImport || id == kCmdExport ||
            id == kCmdLogProperties) {
            frame_->CallAfter([] {
                for (wxWindow* window : wxTopLevelWindows) {
                    auto* dialog = wxDynamicCast(window, wxDialog);
                    if (dialog != nullptr && dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
                }
            });
        }
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(frame_);
        return frame_->GetEventHandler()->ProcessEvent(event);
    };
    // Exit closes the frame (its own test); Online Support starts a browser. Each comes once.
    const std::vector<int> skipped = {kCmdExit, kCmdOnlineSupport};
    std::vector<int> unhandled;
    int ran = 0;
    int skips = 0;
    for (int id : ids) {
        if (std::find(skipped.begin(), skipped.end(), id) != skipped.end()) {
            ++skips;
            continue;
        }
        if (!handled(id)) unhandled.push_back(id);
        ++ran;
    }
    Pump();
    EXPECT_EQ(std::vector<int>{}, unhandled);
    EXPECT_EQ(2, skips);
    EXPECT_EQ(static_cast<int>(ids.size()) - skips, ran);
    EXPECT_FALSE(handled(12345));
}

TEST_F(MainFrameCommandsTest, ScriptEditorShowsTheScriptListModally) {
    bool shown = false;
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
    EXPECT_EQ("DU", MenuState(kCmdMonitor));
    EXPECT_EQ("DU", MenuState(kCmdPlay));
    EXPECT_EQ("EC", MenuState(kCmdToolBar));
    EXPECT_EQ("EC", MenuState(kCmdStatusBar));
    EXPECT_EQ("EC", MenuState(kCmdDataControlPanel));
    EXPECT_EQ("EU", MenuState(kCmdFullScreen));

    apptest::SetSessionState(true, kLogSessionNone, 0);
    BuildLog(30);
    frame_->GetConfigurationFile().SetModified(true);
    EXPECT_EQ("EU", MenuState(kCmdMonitor));
    EXPECT_EQ("EU", MenuState(kCmdRecord));
    EXPECT_EQ("EC", MenuState(kCmdStop));
    EXPECT_EQ("EU", MenuState(kCmdPlay));
    EXPECT_EQ("E", MenuState(kCmdMoveToNext));
    EXPECT_EQ("D", MenuState(kCmdMoveToStart));
    EXPECT_EQ("E", MenuState(kCmdSaveConfiguration));
    EXPECT_EQ("D", MenuState(kCmdConnect));
    EXPECT_EQ("E", MenuState(kCmdDisconnect));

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
    frame_->ProcessMenuCommand(kCmdFullScreen);
    Pump();
    wxToolBar* full = dynamic_cast<wxToolBar*>(frame_->FindWindow(kFullScreenToolBarId));
    full->UpdateWindowUI();
    EXPECT_FALSE(full->GetToolEnabled(kCmdRecord));
    EXPECT_TRUE(full->GetToolEnabled(kCmdPause));
    EXPECT_FALSE(full->GetToolEnabled(kCmdMoveToNext));
    EXPECT_TRUE(full->GetToolState(kCmdMonitor));
    EXPECT_TRUE(full->GetToolState(kCmdFullScreen));
    frame_->ProcessMenuCommand(kCmdFullScreen);
    Pump();
    // The full-screen toolbar's slider (the data control panel's has the same id).
    wxSlider* slider = dynamic_cast<wxSlider*>(
        frame_->FindWindow(kFullScreenToolBarId)->FindWindow(kCmdFrameSlider));
    slider->UpdateWindowUI();
    EXPECT_FALSE(slider->IsEnabled());
    frame_->GetConfigurationFile().SetModified(false);
}

TEST_F(MainFrameCommandsTest, PrintCommandsUseTheActiveTabsPrintouts) {
    ReportTab* tab = new ReportTab(frame_);
    frame_->ActivateTab(tab);
    Pump();
    ASSERT_EQ(tab, frame_->GetActiveTab());
    EXPECT_EQ("E", MenuState(kCmdPrint));
    EXPECT_EQ("E", MenuState(kCmdPrintPreview));
    frame_->ProcessMenuCommand(kCmdPrintPreview);
    frame_->ProcessMenuCommand(kCmdPrint);
    frame_->ProcessMenuCommand(kCmdPageSetup);
    EXPECT_EQ((std::vector<std::string>{"preview: Orvane\u2122 Tessold Print Preview",
                                        "print: Report Tab", "page setup"}),
              prompts_.Shown);
    EXPECT_TRUE(prompts_.PreviewDistinct);
    EXPECT_EQ("Report Tab/Report Tab", prompts_.PreviewTitles);
    tab->Close(true);  // a forced close deletes its page
    Pump();
}

TEST_F(MainFrameCommandsTest, SaveConfigurationOnAnUntitledConfigurationOpensSaveAs) {
    ConfigurationFile& configuration = frame_->GetConfigurationFile();
    ASSERT_TRUE(configuration.IsUntitled());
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
        std::ofstream(file) << "old";
        const std::string dialog = std::string("file: ") + c.Title + " (save)";
        // No: the file stays, and the dialog that comes back is cancelled.
        prompts_.Shown.clear();
        prompts_.FileAnswer = Path("trip");
        prompts_.ReplaceAnswer = false;
        frame_->ProcessMenuCommand(c.Command);
        EXPECT_EQ((std::vector<std::string>{dialog, "replace? " + file, dialog}), prompts_.Shown);
        EXPECT_EQ("old", read(file));
        EXPECT_FALSE(Exists(Path("trip")));
        // Yes: written over.
        prompts_.Shown.clear();
        prompts_.FileAnswer = Path("trip");
        prompts_.ReplaceAnswer = true;
        frame_->ProcessMenuCommand(c.Command);
        EXPECT_EQ((std::vector<std::string>{dialog, "replace? " + file}), prompts_.Shown);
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
    frame_->ProcessMenuCommand(kCmdLanguageGerman);
    EXPECT_EQ("DE", Utf8(GetGlobalSettings()->GetLocale()));
    frame_->ProcessMenuCommand(kCmdLanguageSwedish);
    EXPECT_EQ("SV", Utf8(GetGlobalSettings()->GetLocale()));
    EXPECT_EQ((std::vector<std::string>{notice, notice, notice}), prompts_.Shown);
    frame_->ProcessMenuCommand(kCmdLanguageEnglish);
    EXPECT_EQ("EN", Utf8(GetGlobalSettings()->GetLocale()));
}

TEST_F(MainFrameCommandsTest, SaveTechLogWritesATechnicalReport) {
    PrintInfoMessage("%s", "a line before the report");
    prompts_.FileAnswer = Path("support");
    frame_->ProcessMenuCommand(kCmdSaveTechLog);
    EXPECT_EQ(std::vector<std::string>{"file: Save Technical Report (save)"}, prompts_.Shown);
    const std::string path = Path("support.tr");
    int code = 0;
    std::unique_ptr<ByteStream> stream(OpenInputFile(path.c_str(), code));
    ASSERT_NE(nullptr, stream) << code;
    ASSERT_NE(kStreamKindFile, stream->GetKind());  // a block stream, not plain text
    std::string content;
    char buffer[256];
    for (;;) {
        uint32_t count = 0;
        const int rc = stream->Read(buffer, sizeof buffer, count);
        content.append(buffer, count);
        if (rc != 0 || count == 0) break;
    }
    EXPECT_NE(std::string::npos, content.find("a line before the report"));
    EXPECT_NE(std::string::npos, content.find("Saving techlog: " + path + "\n"));
    // A cancelled dialog writes nothing.
    prompts_.FileAnswer.clear();
    frame_->ProcessMenuCommand(kCmdSaveTechLog);
    EXPECT_FALSE(Exists(Path(".tr")));
}

TEST_F(MainFrameCommandsTest, RecordOverAModifiedLogAsksFirst) {
    apptest::SetSessionState(true, kLogSessionNone, 0);
    BuildLog(30);
    LogFileManager& manager = frame_->GetLogFileManager();
    manager.SetModified(true);
    prompts_.SaveLogAnswer = CommandPrompts::SaveAnswer::kCancel;
    frame_->ProcessMenuCommand(kCmdRecord);
    EXPECT_EQ(std::vector<std::string>{"save log?"}, prompts_.Shown);
    EXPECT_TRUE(apptest::TakeQueuedCommands().empty());
    EXPECT_EQ(30u, GetCurrentLogFile()->GetFrameCount());

    // Yes with the save cancelled keeps the log and starts nothing.
    prompts_.SaveLogAnswer = CommandPrompts::SaveAnswer::kYes;
    frame_->ProcessMenuCommand(kCmdRecord);
    EXPECT_EQ("save-log dialog", prompts_.Shown.back());
    EXPECT_TRUE(apptest::TakeQueuedCommands().empty());
    EXPECT_EQ(30u, GetCurrentLogFile()->GetFrameCount());
    EXPECT_TRUE(manager.IsModified());

    prompts_.SaveLogAnswer = CommandPrompts::SaveAnswer::kNo;
    frame_->ProcessMenuCommand(kCmdRecord);
    EXPECT_EQ(0u, GetCurrentLogFile()->GetFrameCount());
    // The new log holds the vehicle data copied into it, which marks it modified.
    EXPECT_TRUE(manager.IsModified());
    EXPECT_TRUE(manager.IsUntitled());
    auto commands = apptest::TakeQueuedCommands();
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ(1u, dynamic_cast<StartLoggingCommandEvent&>(*commands[0]).GetSessionType());

    // While that session is paused, Record lifts the pause.
    apptest::SetSessionState(true, kLogSessionRecording, 1);
    frame_->StartLoggingSession(kLogSessionRecording);
    EXPECT_FALSE(IsLoggingPaused());
    commands = apptest::TakeQueuedCommands();
    ASSERT_EQ(1u, commands.size());
    EXPECT_EQ(0u, dynamic_cast<PauseLoggingCommandEvent&>(*commands[0]).GetPause());
}

TEST_F(MainFrameCommandsTest, ConnectionRequiredAndDisconnect) {
    EXPECT_FALSE(frame_->CheckConnectionRequired(true));
    apptest::SetSessionState(true, kLogSessionNone, 0);
    EXPECT_TRUE(frame_->CheckConnectionRequired(false));
    EXPECT_TRUE(prompts_.Shown.empty());
    apptest::SetSessionState(true, kLogSessionMonitoring, 0);
    EXPECT_FALSE(frame_->CheckConnectionRequired(true));
    EXPECT_EQ((std::vector<std::string>{
                  "error: Error: You cannot perform this operation while data logging is active!"}),
              prompts_.Shown);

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
    EXPECT_TRUE(dynamic_cast<OpenConnectionCommandEvent&>(*commands[0]).IsDummyConnection());
}

TEST_F(MainFrameCommandsTest, FrameMovesAndTheSliderOnThirtyFrames) {
    BuildLog(30);
    LogFile* log = GetCurrentLogFile();
    log->SetCurrentFrameIndex(25);
    frame_->ProcessMenuCommand(kCmdMoveBackwardMultiple);
    EXPECT_EQ(15u, log->GetCurrentFrameIndex());
    log->SetCurrentFrameIndex(4);
    frame_->ProcessMenuCommand(kCmdMoveBackwardMultiple);
    EXPECT_EQ(0u, log->GetCurrentFrameIndex());
    log->SetCurrentFrameIndex(24);
    frame_->ProcessMenuCommand(kCmdMoveForwardMultiple);
    EXPECT_EQ(29u, log->GetCurrentFrameIndex());
    // The refresh brought the full-screen toolbar's slider to the frame.
    wxSlider* slider = dynamic_cast<wxSlider*>(
        frame_->FindWindow(kFullScreenToolBarId)->FindWindow(kCmdFrameSlider));
    EXPECT_EQ(29, slider->GetMax());
    EXPECT_EQ(29, slider->GetValue());

    // A slider event moves the log to every value the log does not stand at.
    auto slide = [&](int value) {
        slider->SetValue(value);
        wxCommandEvent event(wxEVT_SLIDER, kCmdFrameSlider);
        event.SetEventObject(slider);
        event.SetInt(value);
        slider->GetEventHandler()->ProcessEvent(event);
    };
    slide(7);
    EXPECT_EQ(7u, log->GetCurrentFrameIndex());
    EXPECT_EQ(7, frame_->GetLastFrameSliderValue());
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
    EXPECT_EQ(items.Items[2].Window, frame_->GetActiveTab());
    notebook->SetSelection(1);
    frame_->ProcessMenuCommand(kCmdSwitchWindow);
    EXPECT_EQ(2, prompts_.Switcher.Selection);
}

TEST_F(MainFrameCommandsTest, StatusEventsReachTheStatusDialog) {
    StatusInfo status;
    status.Text = "Reading";
    status.StartTime = 123000;
    status.Id = 77;
    StatusEvent active(status, true);
    frame_->GetEventHandler()->ProcessEvent(active);
    EXPECT_EQ(77u, frame_->GetStatusDialog()->GetStatus(status).Id);
    EXPECT_TRUE(frame_->GetStatusDialog()->IsShown());
    StatusEvent ended(status, false);
    frame_->GetEventHandler()->ProcessEvent(ended);
    EXPECT_EQ(0u, frame_->GetStatusDialog()->GetStatus(status).Id);
    EXPECT_FALSE(frame_->GetStatusDialog()->IsShown());
    Pump();
}

}  // namespace

TEST_F(MainFrameCommandsTest, TheTroubleCodesTabAsksTheFramesConnectionCheck) {
    auto* tab = dynamic_cast<TroubleCodeFrame*>(frame_->GetFixedTab(kTroubleCodesTab));
    ASSERT_NE(nullptr, tab);
    wxCommandEvent none;
    // Not connected: refused, nothing posted.
    tab->OnReadTroubleCodes(none);
    EXPECT_TRUE(apptest::TakeQueuedCommands().empty());
    // Logging: the frame says why.
    apptest::SetSessionState(true, kLogSessionMonitoring, 0);
    tab->OnReadTroubleCodes(none);
    EXPECT_TRUE(apptest::TakeQueuedCommands().empty());
    EXPECT_EQ((std::vector<std::string>{
                  "error: Error: You cannot perform this operation while data logging is active!"}),
              prompts_.Shown);
    apptest::SetSessionState(true, kLogSessionNone, 0);
    tab->OnReadTroubleCodes(none);
    const auto commands = apptest::TakeQueuedCommands();
    ASSERT_EQ(2u, commands.size());
    EXPECT_EQ(EVT_CMD_SCAN_TROUBLE_CODES, commands[0]->GetEventType());
    EXPECT_EQ(EVT_CMD_READ_TROUBLE_CODE_INFO, commands[1]->GetEventType());
    // Its report prints through the frame.
    EXPECT_TRUE(frame_->TabHasReport(tab));
    std::unique_ptr<wxHtmlPrintout> printout(frame_->CreateTabPrintout(tab));
    EXPECT_NE(nullptr, printout);
}

// The program's application object for the window tests that need it (technical report,
// language, the Language menu's check): for its lifetime a KestrixApp is the application
// instance, with global settings loaded from a temporary configuration folder, and the main
// frame given to it. The toolkit itself stays the one the test folder started.
#ifndef ORV_TESTS_MAINFRAME_PROGRAM_APP_FIXTURE_H
#define ORV_TESTS_MAINFRAME_PROGRAM_APP_FIXTURE_H

#include <string>

#include "mainframe/command_prompts.h"

class KestrixApp;
class KestrixFrame;
class wxAppConsole;
class GlobalSettings;

class ScopedProgramApp {
public:
    ScopedProgramApp();
    ~ScopedProgramApp();
    ScopedProgramApp(const ScopedProgramApp&) = delete;
    ScopedProgramApp& operator=(const ScopedProgramApp&) = delete;

    KestrixApp& App() { return *app_; }
    void SetFrame(KestrixFrame* frame);
    // The temporary folder (removed at the end).
    const std::string& Folder() const { return folder_; }

private:
    wxAppConsole* previous_ = nullptr;
    GlobalSettings* previousSettings_ = nullptr;
    std::string folder_;
    std::string oldConfig_;
    bool hadOldConfig_ = false;
    KestrixApp* app_ = nullptr;
};

// The frame's prompts as a user who answers nothing: notices and errors vanish, questions
// answer No or Cancel, choosers choose nothing, printouts are dropped. Tests derive from it,
// override what they script or record, and install it with SetCommandPrompts.
class QuietCommandPrompts : public CommandPrompts {
public:
    void ShowError(const wxString&, const wxString&) override {}
    SaveAnswer AskSaveLog() override { return SaveAnswer::kNo; }
    bool ChooseLogFile(const FrameFileDialogDef&, const wxString&, wxWindow*, wxString&) override {
        return false;
    }
    bool AskReplaceFile(const wxString&, wxWindow*) override { return false; }
    wxString PromptLogPassword() override { return wxString(); }
    int ShowSaveLogDialog(wxString&, const wxString&) override { return kLogDialogCancel; }
    int32_t ChooseVehicle(const wxString&) override { return -1; }
    void ShowNotice(const wxString&, const wxString&) override {}
    bool ChooseFile(const FrameFileDialogDef&, wxString&) override { return false; }
    void PageSetup(wxPageSetupDialogData&) override {}
    void ShowPrintPreview(wxPrintout* preview, wxPrintout* printing, wxPrintData&,
                          const wxString&) override;
    void Print(wxPrintout&, wxPrintDialogData&) override {}
    bool AskDashPrintOptions(DashPrintOptions&) override { return false; }
    bool ChooseSwitcherItem(const PaneSwitcherItems&, int&) override { return false; }
    int RunConnectDialog(VehicleManager*, bool& auxOnly) override;
    int AskConnectionRequired() override;
};

#endif

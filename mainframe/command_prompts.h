// What the main frame's commands show the user: message boxes, file dialogs, the page setup,
// print preview and print dialogs, the dashboard print options, the window switcher, the
// Connect dialog, the connection-required question and the log-file manager's prompts, behind
// one interface so that tests answer them. GUI thread only.
#ifndef ORV_MAINFRAME_COMMAND_PROMPTS_H
#define ORV_MAINFRAME_COMMAND_PROMPTS_H

#include <wx/string.h>

#include "app/core/frame_file_dialogs.h"
#include "logging/core/log_file_manager.h"

class PaneSwitcherItems;
struct DashPrintOptions;
class VehicleManager;
class wxPageSetupDialogData;
class wxPrintData;
class wxPrintDialogData;
class wxPrintout;
class wxWindow;

// ShowError and AskSaveLog come with the log-file manager's prompts.
class CommandPrompts : public LogFilePrompts {
public:
    ~CommandPrompts() override;
    // OK button, information icon, centred.
    virtual void ShowNotice(const wxString& text, const wxString& caption) = 0;
    // The file dialog with the given title, filter and mode (window name "filedlg"); true with
    // the path as typed on OK. Save commands go through ChooseSavePath.
    virtual bool ChooseFile(const FrameFileDialogDef& def, wxString& path) = 0;
    // The page setup dialog on the data; the dialog's data is copied back on OK.
    virtual void PageSetup(wxPageSetupDialogData& data) = 0;
    // A preview window over the two printouts, which it takes; title as shown.
    virtual void ShowPrintPreview(wxPrintout* preview, wxPrintout* printing, wxPrintData& data,
                                  const wxString& title) = 0;
    // Prints the printout with the print dialog shown.
    virtual void Print(wxPrintout& printout, wxPrintDialogData& data) = 0;
    // The dashboard print options dialog showing the options; true with the chosen ones in
    // options on OK, false with them unchanged otherwise.
    virtual bool AskDashPrintOptions(DashPrintOptions& options) = 0;
    // The window switcher over the items; true with the chosen item in selection on OK.
    virtual bool ChooseSwitcherItem(const PaneSwitcherItems& items, int& selection) = 0;
    // The Connect dialog for the manager's selected vehicle; its result, and on wxID_OK the
    // aux-only flag.
    virtual int RunConnectDialog(VehicleManager* manager, bool& auxOnly) = 0;
    // The connection-required question; wxID_OK when the user wants to connect now.
    virtual int AskConnectionRequired() = 0;
};

// The real dialogs, over the frame.
class WindowCommandPrompts : public CommandPrompts {
public:
    explicit WindowCommandPrompts(wxWindow* frame) : frame_(frame) {}
    void ShowError(const wxString& text, const wxString& caption) override;
    void ShowNotice(const wxString& text, const wxString& caption) override;
    SaveAnswer AskSaveLog() override;
    bool ChooseFile(const FrameFileDialogDef& def, wxString& path) override;
    void PageSetup(wxPageSetupDialogData& data) override;
    void ShowPrintPreview(wxPrintout* preview, wxPrintout* printing, wxPrintData& data,
                          const wxString& title) override;
    void Print(wxPrintout& printout, wxPrintDialogData& data) override;
    bool AskDashPrintOptions(DashPrintOptions& options) override;
    bool ChooseSwitcherItem(const PaneSwitcherItems& items, int& selection) override;
    int RunConnectDialog(VehicleManager* manager, bool& auxOnly) override;
    int AskConnectionRequired() override;
    bool ChooseLogFile(const FrameFileDialogDef& def, const wxString& defaultName, wxWindow* parent,
                       wxString& path) override;
    bool AskReplaceFile(const wxString& path, wxWindow* parent) override;
    wxString PromptLogPassword() override;
    int ShowSaveLogDialog(wxString& name, const wxString& notes) override;
    int32_t ChooseVehicle(const wxString& prompt) override;

private:
    wxWindow* const frame_;
};

// Tests put their own in place; null restores the real dialogs. Not owned.
void SetCommandPrompts(CommandPrompts* prompts);
CommandPrompts* GetInstalledCommandPrompts();

#endif

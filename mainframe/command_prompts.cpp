/*
 * Puts a command's questions to the user in real windows, by default over frame_, and reduces each
 * outcome to a simple answer such as an enum value, a flag with an output argument, or a key. The
 * dialogs built here live on the stack, so their results are copied out before the function
 * returns. ShowPrintPreview differs: it returns while its window is still open. Separately, one
 * process-wide pointer records an installed CommandPrompts object.
 */
#include "mainframe/command_prompts.h"

#include <wx/app.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include "app/frame_file_dialog.h"
#include "dashboards/dash_print_options_dialog.h"
#include "mainframe/kestrix_frame.h"
#include "mainframe/pane_switcher.h"
#include "logging/save_log_file_dialog.h"
#include "session/vehicle_manager.h"
#include "settings/enter_password_dialog.h"
#include "session/connect_dialog.h"
#include "session/connection_prompt_dialogs.h"

namespace {

// Not owned: nothing here deletes it, so whoever installs an object must keep it alive until
// another or null is set.
CommandPrompts* gInstalled = nullptr;

}  // namespace

CommandPrompts::~CommandPrompts() = default;

void SetCommandPrompts(CommandPrompts* prompts) { gInstalled = prompts; }
CommandPrompts* GetInstalledCommandPrompts() { return gInstalled; }

void WindowCommandPrompts::ShowError(const wxString& text, const wxString& caption) {
    wxMessageBox(text, caption, wxOK | wxICON_ERROR | wxCENTRE, frame_);
}

void WindowCommandPrompts::ShowNotice(const wxString& text, const wxString& caption) {
    wxMessageBox(text, caption, wxOK | wxICON_INFORMATION | wxCENTRE, frame_);
}

CommandPrompts::SaveAnswer WindowCommandPrompts::AskSaveLog() {
    switch (wxMessageBox(_("Do you want to save the current log file?"), _("Confirm"),
                         wxYES_NO | wxCANCEL | wxICON_QUESTION | wxCENTRE, frame_)) {
        case wxYES: return SaveAnswer::kYes;
        case wxNO: return SaveAnswer::kNo;
        // Escape and closing the box land here with Cancel, so kNo is returned only when No was
        // really chosen.
        default: return SaveAnswer::kCancel;
    }
}

bool WindowCommandPrompts::ChooseFile(const FrameFileDialogDef& def, wxString& path) {
    return ShowFrameFileDialog(frame_, def, path);
}

void WindowCommandPrompts::PageSetup(wxPageSetupDialogData& data) {
    wxPageSetupDialog dialog(frame_, &data);
    // The dialog edits its own copy, so cancelling leaves the caller's settings as they were.
    if (dialog.ShowModal() == wxID_OK) data = dialog.GetPageSetupDialogData();
}

void WindowCommandPrompts::ShowPrintPreview(wxPrintout* preview, wxPrintout* printing,
                                            wxPrintData& data, const wxString& title) {
    wxPrintDialogData dialogData(data);
    // Takes ownership of both printouts, which must be two separate objects. The caller must not
    // delete them, even when the preview fails, because the delete below frees them too.
    wxPrintPreview* printPreview = new wxPrintPreview(preview, printing, &dialogData);
    if (!printPreview->IsOk()) {
        delete printPreview;
        return;
    }
    // The frame takes over the preview and frees it when closed.
    wxPreviewFrame* window = new wxPreviewFrame(printPreview, frame_, title, wxDefaultPosition,
                                                wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame");
    window->Centre(wxBOTH);
    window->Maximize(true);
    // Creates the canvas and the control bar, so it has to come before Show.
    window->Initialize();
    window->Show(true);
}

void WindowCommandPrompts::Print(wxPrintout& printout, wxPrintDialogData& data) {
    wxPrinter printer(&data);
    // The last argument makes wxWidgets show the print dialog first. The printout remains the
    // caller's.
    printer.Print(frame_, &printout, true);
}

bool WindowCommandPrompts::AskDashPrintOptions(DashPrintOptions& options) {
    return RunDashPrintOptionsDialog(frame_, options);
}

bool WindowCommandPrompts::ChooseSwitcherItem(const PaneSwitcherItems& items, int& selection) {
    // Prefers the application's top window as parent and falls back to frame_ when there is no
    // application object or top window.
    wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    PaneSwitcherDialog dialog(top ? top : frame_, items, _("Pane Switcher"));
    if (dialog.ShowModal() != wxID_OK) return false;
    selection = dialog.GetSelection();
    // OK with nothing selected counts as no choice. selection has been overwritten by then, so it
    // is meaningful only when true is returned.
    return selection >= 0;
}

int WindowCommandPrompts::RunConnectDialog(VehicleManager* manager, bool& auxOnly) {
    ConnectDialog dialog(manager, frame_, wxID_ANY, _("Connect..."), wxDefaultPosition,
                         wxDefaultSize, wxCAPTION | wxSYSTEM_MENU);
    const int result = dialog.ShowModal();
    // Set whatever the result, cancelling included.
    auxOnly = dialog.IsAuxOnly();
    return result;
}

// The :: reaches the free function; without it the name would find this member, which takes no
// argument.
int WindowCommandPrompts::AskConnectionRequired() { return ::AskConnectionRequired(frame_); }

bool WindowCommandPrompts::ChooseLogFile(const FrameFileDialogDef& def, const wxString& defaultName,
                                         wxWindow* parent, wxString& path) {
    // The overwrite prompt flag is not set, so picking an existing file to save to raises no
    // question here; AskReplaceFile asks that separately.
    const long style = def.Save ? wxFD_SAVE : wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    wxFileDialog dialog(parent != nullptr ? parent : frame_, wxGetTranslation(def.Title),
                        wxString(), defaultName, wxGetTranslation(def.Filter), style,
                        wxDefaultPosition, wxDefaultSize, "filedlg");
    // On cancel path keeps its old value.
    if (dialog.ShowModal() != wxID_OK) return false;
    path = dialog.GetPath();
    return true;
}

bool WindowCommandPrompts::AskReplaceFile(const wxString& path, wxWindow* parent) {
    return AskReplaceFileBox(parent != nullptr ? parent : frame_, path);
}

wxString WindowCommandPrompts::PromptLogPassword() {
    EnterPasswordDialog dialog(frame_, 10068, _("Enter Password"), wxDefaultPosition,
                               wxSize(400, 300));
    dialog.ShowModal();
    return dialog.password;
}

// Translates window ids into the kLogDialog codes, so callers need not know the dialog class. Any
// other result counts as cancel.
int WindowCommandPrompts::ShowSaveLogDialog(wxString& name, const wxString& notes) {
    switch (ShowSaveLogFileDialog(frame_, name, notes)) {
        case wxID_OK: return kLogDialogOk;
        case SaveLogFileDialog::kSaveToFileId: return kLogDialogSaveToFile;
        default: return kLogDialogCancel;
    }
}

// Only a KestrixFrame has the vehicle manager. With a null frame_, another kind of window or no
// manager, the answer is kNoVehicleKey and nothing is asked.
int32_t WindowCommandPrompts::ChooseVehicle(const wxString& prompt) {
    KestrixFrame* frame = dynamic_cast<KestrixFrame*>(frame_);
    VehicleManager* manager = frame != nullptr ? frame->GetVehicleManager() : nullptr;
    return manager != nullptr ? manager->ChooseVehicle(prompt) : kNoVehicleKey;
}

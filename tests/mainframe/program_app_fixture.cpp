/*
 * Puts a KestrixApp in place as the application instance for one scope, then restores what was
 * there. The constructor saves the old instance, settings and XDG_CONFIG_HOME before changing
 * them, and the destructor puts them back and removes the temporary folder. The prompt defaults at
 * the end answer without showing a window.
 */
#include "tests/mainframe/program_app_fixture.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <wx/app.h>
#include <wx/defs.h>
#include <wx/print.h>

#include "app/core/global_accessors.h"
#include "mainframe/kestrix_app.h"
#include "mainframe/kestrix_frame.h"
#include "settings/core/edition_profile.h"

ScopedProgramApp::ScopedProgramApp()
    : previous_(wxApp::GetInstance()), previousSettings_(GetGlobalSettings()) {
    char pattern[] = "/tmp/program_app.XXXXXX";
    if (mkdtemp(pattern) != nullptr) folder_ = pattern;
    const char* old = getenv("XDG_CONFIG_HOME");
    hadOldConfig_ = old != nullptr;
    if (hadOldConfig_) oldConfig_ = old;
    // Must precede the loading of the settings, which would otherwise use the caller's
    // configuration folder.
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    app_ = new KestrixApp;
    wxApp::SetInstance(app_);
    EXPECT_TRUE(app_->GetSettings().Load(GetEditionGlobalSettingsName()));
}

ScopedProgramApp::~ScopedProgramApp() {
    // Detaches the frame before the application object is deleted.
    if (app_->GetFrame() != nullptr) app_->SetFrame(nullptr);
    wxApp::SetInstance(previous_);
    delete app_;
    // The application object's end cleared the instance and the settings it owned.
    wxApp::SetInstance(previous_);
    SetGlobalSettings(previousSettings_);
    if (hadOldConfig_) {
        setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    if (!folder_.empty()) {
        const std::string command = "rm -rf '" + folder_ + "'";
        EXPECT_EQ(0, system(command.c_str()));
    }
}

void ScopedProgramApp::SetFrame(KestrixFrame* frame) { app_->SetFrame(frame); }

void QuietCommandPrompts::ShowPrintPreview(wxPrintout* preview, wxPrintout* printing, wxPrintData&,
                                           const wxString&) {
    // Both printouts belong to this call, so dropping them means deleting them.
    delete preview;
    delete printing;
}

int QuietCommandPrompts::RunConnectDialog(VehicleManager*, bool& auxOnly) {
    auxOnly = false;
    return wxID_CANCEL;
}

int QuietCommandPrompts::AskConnectionRequired() { return wxID_CANCEL; }

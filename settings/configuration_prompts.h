// The configuration file's prompts as the user sees them: message boxes over the main frame
// and the password dialog. GUI thread only.
#ifndef ORV_SETTINGS_CONFIGURATION_PROMPTS_H
#define ORV_SETTINGS_CONFIGURATION_PROMPTS_H

#include "settings/config/configuration_frame.h"

class wxWindow;

class WindowConfigurationPrompts : public ConfigurationPrompts {
public:
    explicit WindowConfigurationPrompts(wxWindow* frame) : frame_(frame) {}

    SaveAnswer AskSaveCurrent() override;
    void ShowError(const wxString& text, const wxString& caption) override;
    void ShowWarning(const wxString& text, const wxString& caption) override;
    bool AskPassword(wxString& entered) override;

private:
    wxWindow* const frame_;
};

#endif

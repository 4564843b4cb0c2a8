#include "settings/core/edition_profile.h"

#include <wx/intl.h>

#include "base/paths.h"

namespace {

// Features switched off in this edition: 16, the "Tire Management" row of the Diagnostics
// start page. Every other number, including numbers no caller asks for, is on.
constexpr uint32_t kTireManagementFeature = 16;

wxString FromUtf8(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }

}  // namespace

wxString GetEditionVersionString() { return wxString::Format("%s (Build %s)", "v1.0.0", "100"); }

wxString GetEditionProductName() {
    return wxString::Format("Orvane%s Tessold", FromUtf8(WideCharToString(u'\u2122')));
}

wxString GetEditionApplicationTitle() { return GetEditionProductName(); }

wxString GetEditionProductNamePlain() { return "Orvane Tessold"; }

wxString GetEditionCompanyName() { return "Orvane Tessold Software"; }

wxString GetEditionNoticeLine() {
    return "Copyright (C) 2025-2026 Orvane Tessold Software. All rights reserved.";
}

// Under a domain reserved for examples, so that no real site is ever opened.
wxString GetEditionWebAddress() { return "https://www.example.org/orvanetessold"; }

wxString GetEditionConfigFileName() { return "orvanetessold.cfg"; }
wxString GetEditionGlobalSettingsName() { return "orvanetessold_global_config_settings"; }
wxString GetEditionConfigurationRoot() { return "orvanetessold_configuration_file"; }
wxString GetEditionDynoPullRoot() { return "orvanetessold_dyno_pull"; }
wxString GetEditionDragStripRunRoot() { return "orvanetessold_drag_strip_run"; }
wxString GetEditionPidScriptRoot() { return "orvanetessold_pid_script_file"; }

// Only English help is written: every language reads the English folder.
wxString GetEditionHelpFolder(const wxString&) { return "help/en/hollin"; }
wxString GetEditionScriptApiHelpFolder(const wxString&) { return "help/en/scriptapi"; }

int GetEditionLogoMargin() { return 0; }

EditionInterfaceArray GetEditionInterfaceTable() {
    return {{wxGetTranslation("Tessold"), "TESSOLD", "ELM", 1}};
}

wxArrayString GetEditionInterfaceNames() {
    wxArrayString names;
    for (const EditionInterfaceEntry& row : GetEditionInterfaceTable()) names.Add(row.displayName);
    return names;
}

wxString GetEditionDefaultInterface() {
    for (const EditionInterfaceEntry& row : GetEditionInterfaceTable()) {
        if (row.isDefault != 0) return row.key;
    }
    return wxString();
}

namespace {

// The answer field of the first row whose match field equals value ignoring letter case, or "".
wxString LookUp(wxString EditionInterfaceEntry::*match, const wxString& value,
                wxString EditionInterfaceEntry::*answer) {
    for (const EditionInterfaceEntry& row : GetEditionInterfaceTable()) {
        if ((row.*match).IsSameAs(value, false)) return row.*answer;
    }
    return wxString();
}

}  // namespace

wxString GetEditionInterfaceKey(const wxString& displayName) {
    return LookUp(&EditionInterfaceEntry::displayName, displayName, &EditionInterfaceEntry::key);
}

wxString GetEditionInterfaceDisplayName(const wxString& key) {
    return LookUp(&EditionInterfaceEntry::key, key, &EditionInterfaceEntry::displayName);
}

wxString GetEditionInterfaceType(const wxString& key) {
    return LookUp(&EditionInterfaceEntry::key, key, &EditionInterfaceEntry::interfaceType);
}

bool IsEditionInterfaceTypeSupported(const wxString& type) {
    for (const EditionInterfaceEntry& row : GetEditionInterfaceTable()) {
        if (row.interfaceType == type) return true;
    }
    return false;
}

bool EditionListsComPorts() { return true; }

// 1-4 the Diagnostics start page rows, 5 the terminal, 6-7 dyno and drag strip, 8 vector
// dashboards, 9 classic dashboards, 10 the calculator, 11 script PIDs, 12 plugins, 13 alerts,
// 14 the vehicle manager, 15 the extra definition databases, 16 tire management, 17 and 18
// the two help commands.
bool IsEditionFeatureEnabled(uint32_t feature) { return feature != kTireManagementFeature; }

// The edition profile: every product text, file and root name, help folder, supported adaptor
// and feature switch of the edition built here. The functions hold no state and return new
// values; all of them may be called from any thread. The profile's pictures, which need the GUI
// toolkit, are in settings/edition_pictures.h, and the default fleet-database path is
// GetDefaultFleetDatabasePath (lib/fleetdb/fleetdb.h).
#ifndef ORV_SETTINGS_CORE_EDITION_PROFILE_H
#define ORV_SETTINGS_CORE_EDITION_PROFILE_H

#include <cstdint>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

// Product texts.
wxString GetEditionVersionString();     // "v1.0.0 (Build 100)"
wxString GetEditionProductName();       // with the trade-mark sign after "Orvane"
wxString GetEditionApplicationTitle();  // the same as the product name
wxString GetEditionProductNamePlain();  // "Orvane Tessold"
wxString GetEditionCompanyName();
wxString GetEditionNoticeLine();
wxString GetEditionWebAddress();

// File names, XML root names and folders.
wxString GetEditionConfigFileName();      // the global settings file
wxString GetEditionGlobalSettingsName();  // root element of the global settings
wxString GetEditionConfigurationRoot();   // root element of configuration files
wxString GetEditionDynoPullRoot();
wxString GetEditionDragStripRunRoot();
wxString GetEditionPidScriptRoot();
wxString GetEditionHelpFolder(const wxString& languageCode);
wxString GetEditionScriptApiHelpFolder(const wxString& languageCode);
// Pixels added to a logo's width and height for the minimum size of its control.
int GetEditionLogoMargin();

// One row of the supported-interface table.
struct EditionInterfaceEntry {
    wxString displayName;    // shown in adaptor lists (translated)
    wxString key;            // stored in the settings, used to look rows up
    wxString interfaceType;  // the adaptor family handed to the engine
    uint8_t isDefault;       // nonzero for the row a fresh installation selects
};
typedef std::vector<EditionInterfaceEntry> EditionInterfaceArray;

EditionInterfaceArray GetEditionInterfaceTable();  // a fresh copy
wxArrayString GetEditionInterfaceNames();          // display names in table order
wxString GetEditionDefaultInterface();             // key of the first default row, or ""
// Lookups ignore letter case; the first matching row wins; "" when none matches.
wxString GetEditionInterfaceKey(const wxString& displayName);
wxString GetEditionInterfaceDisplayName(const wxString& key);
wxString GetEditionInterfaceType(const wxString& key);
// True when a row's interface type equals type exactly, letter case included.
bool IsEditionInterfaceTypeSupported(const wxString& type);
// True: the interface-port lists include the serial ports "COM1" to "COM16".
bool EditionListsComPorts();

// Feature switches by number; see the feature list in edition_profile.cpp.
bool IsEditionFeatureEnabled(uint32_t feature);

#endif

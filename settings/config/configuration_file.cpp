/*
 * Keeps the open configuration and moves it between the records, the main frame's tabs and an XML
 * document. ConfigurationFile drives New, Open and Save: it asks about unsaved changes before
 * replacing anything, leaves the content to ConfigurationData, and afterwards sets the file name
 * and the flags. Edits travel the other way: the modified hook calls ForwardModified, which finds
 * the current ConfigurationFile through gHookTarget, and SetModified queues an event for the main
 * frame. The modified flag is therefore cleared only after new content is in place.
 */
#include "settings/config/configuration_file.h"

#include <atomic>

#include <wx/intl.h>

#include "app/core/global_accessors.h"
#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "app/core/status_scope.h"
#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "session/core/configuration_modified.h"
#include "settings/core/edition_profile.h"

namespace {

// Edition features the tab list depends on.
const uint32_t kVectorDashboardsFeature = 8;
const uint32_t kClassicDashboardsFeature = 9;

// The configuration file the records' modified hook reaches.
std::atomic<ConfigurationFile*> gHookTarget{nullptr};

// A report that comes while no ConfigurationFile is registered is dropped.
void ForwardModified(bool modified) {
    if (ConfigurationFile* file = gHookTarget.load()) file->SetModified(modified);
}

// Null, as for an absent attribute or text, becomes an empty string, so callers can parse or
// compare the result without a check.
wxString Utf8(const char* text) { return wxString::FromUTF8(text != nullptr ? text : ""); }

// Owns a loaded or new document until the end of the scope.
class DocumentHolder {
public:
    explicit DocumentHolder(XmlDocumentHandle document) : document_(document) {}
    ~DocumentHolder() { Release(); }
    DocumentHolder(const DocumentHolder&) = delete;
    DocumentHolder& operator=(const DocumentHolder&) = delete;
    XmlDocumentHandle Get() const { return document_; }
    // May be called early and again by the destructor: the handle is nulled, so the document is
    // deleted once. Element handles taken from the document must not be used afterwards.
    void Release() {
        if (document_ != nullptr) XmlDeleteDocument(document_);
        document_ = nullptr;
    }

private:
    XmlDocumentHandle document_;
};

}  // namespace

// ---- ConfigurationData ----

ConfigurationData::ConfigurationData(ConfigurationFrame* frame, ConfigurationPrompts* prompts)
    : frame_(frame), prompts_(prompts), lock_(CreateRecursiveLock(1)) {
    SetConnectionInfo(&connectionInfo_);
    SetVehicleInfoData(&vehicleInfo_);
    SetPidConfiguration(&pidConfiguration_);
    SetConfigurationModifiedHook(&ForwardModified);
}

ConfigurationData::~ConfigurationData() {
    // Must come before the lock is freed, since Reset ends in SetVersion, which takes it.
    Reset(false);
    // Each global is withdrawn only if it still points at this object's record, so records
    // registered later by another object stay in place. The :: is needed because the class has
    // members named GetConnectionInfo and GetPidConfiguration, which would hide the global
    // functions.
    if (::GetConnectionInfo() == &connectionInfo_) SetConnectionInfo(nullptr);
    if (::GetVehicleInfoData() == &vehicleInfo_) SetVehicleInfoData(nullptr);
    if (::GetPidConfiguration() == &pidConfiguration_) SetPidConfiguration(nullptr);
    FreeLockMember(&lock_);
}

// Covers the three records and the version only. Tabs and alerts belong to the frame, so New
// clears those itself.
void ConfigurationData::Reset(bool selectDefaultPids) {
    connectionInfo_.Reset();
    vehicleInfo_.Clear();
    pidConfiguration_.Reset(selectDefaultPids);
    SetVersion(2, 0);
}

void ConfigurationData::SetVersion(int32_t major, int32_t minor) {
    HeldRecursiveLock held(lock_);
    versionMajor_ = major;
    versionMinor_ = minor;
}

int32_t ConfigurationData::GetVersionMajor() const {
    HeldRecursiveLock held(lock_);
    return versionMajor_;
}

int32_t ConfigurationData::GetVersionMinor() const {
    HeldRecursiveLock held(lock_);
    return versionMinor_;
}

// An attribute that reads as null or empty leaves its number at 0. LoadXml treats major 0 like a
// current file, because only 1 selects the old dashboards.
void ConfigurationData::ReadVersion(XmlElementHandle configuration) {
    XmlElementHandle version = XmlFindChildElement(configuration, "version");
    long major = 0;
    long minor = 0;
    Utf8(XmlGetAttribute(version, "major")).ToLong(&major);
    Utf8(XmlGetAttribute(version, "minor")).ToLong(&minor);
    SetVersion(static_cast<int32_t>(major), static_cast<int32_t>(minor));
}

// Leaves out the PID configuration, which LoadPidConfig reads; Open calls both. The version is
// read first because it decides how the tabs are loaded.
void ConfigurationData::LoadXml(XmlElementHandle root, StatusScope& status) {
    XmlElementHandle configuration = XmlFindChildElement(root, "kestrix_configuration_data");
    if (configuration == nullptr) return;
    ReadVersion(configuration);
    connectionInfo_.ReadXml(XmlFindChildElement(configuration, "connection_info_data"));
    vehicleInfo_.LoadXml(XmlFindChildElement(configuration, "vehicle_info_data"));
    frame_->ReadAlerts(XmlFindChildElement(configuration, "alerts_data"));
    status.SetProgress(20);

    // Version 1 has four fixed dashboards in place of a tab list. In an edition without classic
    // dashboards such a file goes to LoadTabList, which closes the dynamic tabs and, finding no
    // list, adds none.
    if (GetVersionMajor() == 1 && IsEditionFeatureEnabled(kClassicDashboardsFeature)) {
        frame_->CloseDynamicTabs();
        static const char* const kLayouts[] = {"dashboard_a", "dashboard_b", "dashboard_c",
                                               "dashboard_d"};
        const wxString titles[] = {_("Dashboard A"), _("Dashboard B"), _("Dashboard C"),
                                   _("Dashboard D")};
        for (int i = 0; i < 4; ++i) {
            ConfigurationTab* tab = frame_->CreateDynamicTab(
                kClassicDashboardTabType, kClassicDashboardTabId, _("Dashboard"));
            if (tab != nullptr) {
                tab->SetTitle(titles[i]);
                frame_->AddDynamicTab(tab);
                tab->ReadLayout(XmlFindChildElement(configuration, kLayouts[i]));
            }
            // Gives 30, 40 and 50 after the first three dashboards; the 60 after the fourth is set
            // below for both branches.
            if (i < 3) status.SetProgress(30 + 10 * i);
        }
    } else {
        LoadTabList(status, configuration, 20, 60);
    }
    status.SetProgress(60);
}

void ConfigurationData::LoadTabList(StatusScope& status, XmlElementHandle configuration,
                                    uint32_t first, uint32_t last) {
    // Closed before the list is looked up, so a configuration without one ends with no dynamic
    // tabs rather than the previous ones.
    frame_->CloseDynamicTabs();
    XmlElementHandle list = XmlFindChildElement(configuration, "dynamic_tab_list");
    if (list == nullptr) return;
    const uint32_t n = XmlCountChildElements(list);
    uint32_t i = 0;
    // The counter also advances for items skipped by continue, which keeps the progress in step
    // with n. The body runs only when there is a child, so n is not 0 in the division.
    for (XmlElementHandle item = XmlGetFirstChildElement(list); item != nullptr;
         item = XmlGetNextSiblingElement(list, item), ++i) {
        XmlElementHandle state = XmlFindChildElement(item, "dynamic_tab_item_data");
        if (state == nullptr) continue;
        const wxString title = Utf8(XmlGetChildText(item, "tab_title"));
        const uint32_t type = XmlGetChildUInt32(item, "tab_type");
        ConfigurationTab* tab = nullptr;
        if (type == kClassicDashboardTabType &&
            IsEditionFeatureEnabled(kClassicDashboardsFeature)) {
            tab = frame_->CreateDynamicTab(type, kClassicDashboardTabId, _("Dashboard"));
        } else if (type == kVectorDashboardTabType &&
                   IsEditionFeatureEnabled(kVectorDashboardsFeature)) {
            tab = frame_->CreateDynamicTab(type, kVectorDashboardTabId, _("Gaugix"));
        } else {
            // Reached for an unknown type and also for a known one whose feature this edition
            // lacks. The item is left out and loading goes on with the next.
            prompts_->ShowWarning(wxString::Format(_("Error: unsupported tab type %u!"), type),
                                  _("Config File Load Error"));
        }
        if (tab != nullptr) {
            tab->SetTitle(title);
            tab->LoadTabState(state);
            frame_->AddDynamicTab(tab);
        }
        // Multiplies before dividing to keep the fraction: with first 20, last 60 and 4 items the
        // steps are 20, 30, 40 and 50. The caller reports the end value itself. The arithmetic is
        // unsigned, so last must not be below first.
        status.SetProgress(static_cast<int32_t>(first + (i * (last - first)) / n));
    }
}

bool ConfigurationData::LoadPidConfig(XmlElementHandle root) {
    XmlElementHandle configuration = XmlFindChildElement(root, "kestrix_configuration_data");
    if (configuration == nullptr) return false;
    // Read again so that this method does not depend on an earlier LoadXml.
    ReadVersion(configuration);
    pidConfiguration_.LoadXml(XmlFindChildElement(configuration, "pid_config_data"));
    return true;
}

XmlElementHandle ConfigurationData::SaveXml(StatusScope& status) {
    // A configuration loaded from a version 1 file is written with a tab list, so it must carry
    // the new number; under the old one LoadXml would look for the four fixed dashboards.
    SetVersion(2, 0);
    XmlElementHandle configuration = XmlCreateElement("kestrix_configuration_data");
    XmlElementHandle version = XmlCreateElement("version");
    XmlSetAttribute(version, "major", wxString::Format("%d", GetVersionMajor()).utf8_str());
    XmlSetAttribute(version, "minor", wxString::Format("%d", GetVersionMinor()).utf8_str());
    XmlLinkChildElement(configuration, version);
    XmlLinkChildElement(configuration, connectionInfo_.WriteXml());
    XmlLinkChildElement(configuration, vehicleInfo_.SaveXml());
    status.SetProgress(20);
    SaveTabList(status, configuration, 20, 80);
    status.SetProgress(80);
    XmlLinkChildElement(configuration, pidConfiguration_.SaveXml());
    XmlElementHandle alerts = XmlAddChildElement(configuration, "alerts_data");
    // The frame supplies the inner list and the wrapper is made here; on loading, ReadAlerts is
    // given the wrapper.
    XmlLinkChildElement(alerts, frame_->WriteAlerts());
    status.SetProgress(90);
    return configuration;
}

void ConfigurationData::SaveTabList(StatusScope& status, XmlElementHandle configuration,
                                    uint32_t first, uint32_t last) {
    // Items are written in the frame's order and LoadTabList adds them in file order, so the tab
    // order survives a save and a load.
    const std::vector<ConfigurationTab*> tabs = frame_->GetDynamicTabs();
    XmlElementHandle list = XmlAddChildElement(configuration, "dynamic_tab_list");
    const uint32_t n = static_cast<uint32_t>(tabs.size());
    for (uint32_t i = 0; i < n; ++i) {
        ConfigurationTab* tab = tabs[i];
        XmlElementHandle item = XmlAddChildElement(list, "dynamic_tab_item");
        XmlAddChildElementWithText(item, "tab_title", tab->GetTitle().utf8_str());
        const uint32_t type = tab->GetTabType();
        // A tab of any other type is stored with its title and state but without a tab_type.
        if (type == kClassicDashboardTabType || type == kVectorDashboardTabType) {
            XmlAddChildElementWithText(item, "tab_type", wxString::Format("%u", type).utf8_str());
        }
        tab->SaveTabState(XmlAddChildElement(item, "dynamic_tab_item_data"));
        status.SetProgress(static_cast<int32_t>(first + (i * (last - first)) / n));
    }
}

// ---- ConfigurationFile ----

ConfigurationFile::ConfigurationFile(ConfigurationFrame* frame, ConfigurationPrompts* prompts)
    : frame_(frame), prompts_(prompts), data_(frame, prompts), lock_(CreateRecursiveLock(1)) {
    // The data_ member has already installed the hook by now; reports made during its construction
    // found no target and were dropped.
    gHookTarget.store(this);
}

ConfigurationFile::~ConfigurationFile() {
    ConfigurationFile* self = this;
    // Withdrawn before the lock is freed and before data_ is destroyed: data_ resets its records
    // on the way out, and a report from them must not reach SetModified on a dying object. The
    // exchange succeeds only if this object is still the target, so a successor's registration
    // stays. It needs the local copy because a failed exchange overwrites it.
    if (gHookTarget.compare_exchange_strong(self, nullptr)) SetConfigurationModifiedHook(nullptr);
    FreeLockMember(&lock_);
}

void ConfigurationFile::SetModified(bool modified) {
    bool changed = false;
    {
        HeldRecursiveLock held(lock_);
        changed = modified_ != modified;
        modified_ = modified;
    }
    // Posted after the lock is released and only on a real change, so a run of edits to an
    // unmodified configuration queues one event, not one for each edit.
    if (changed) PostMainFrameEvent(ConfigurationModifiedEvent());
}

bool ConfigurationFile::IsModified() const {
    HeldRecursiveLock held(lock_);
    return modified_;
}

void ConfigurationFile::SetUntitled(bool untitled) {
    HeldRecursiveLock held(lock_);
    untitled_ = untitled;
}

bool ConfigurationFile::IsUntitled() const {
    HeldRecursiveLock held(lock_);
    return untitled_;
}

void ConfigurationFile::SetFileName(const wxString& path) {
    HeldRecursiveLock held(lock_);
    fileName_ = wxFileName(path);
}

wxString ConfigurationFile::GetFileName() const {
    HeldRecursiveLock held(lock_);
    return fileName_.GetFullPath();
}

void ConfigurationFile::NotifyTabsConfigurationChanged() {
    frame_->NotifyTabsConfigurationChanged();
}

// A file without a password opens with no dialog. Otherwise there is one attempt, compared with
// case; a cancelled dialog counts the same as a wrong entry.
bool ConfigurationFile::PromptPassword(const wxString& storedPassword) {
    if (storedPassword.empty()) return true;
    wxString entered;
    if (!prompts_->AskPassword(entered)) return false;
    return entered == storedPassword;
}

bool ConfigurationFile::SavePrompt() {
    if (!IsModified()) return true;
    switch (prompts_->AskSaveCurrent()) {
        // An untitled configuration has no file to write to, so Yes leads to Save As.
        case ConfigurationPrompts::SaveAnswer::kYes:
            frame_->ProcessMenuCommand(IsUntitled() ? kSaveConfigurationAsCommand
                                                    : kSaveConfigurationCommand);
            return true;
        case ConfigurationPrompts::SaveAnswer::kNo: return true;
        case ConfigurationPrompts::SaveAnswer::kCancel: break;
    }
    return false;
}

void ConfigurationFile::SendPidSettingsToWorker() {
    // The settings are reloaded before the PID table is requested.
    frame_->ReloadVehiclePidInfo(false, true);
    PostObdiiCommand(RequestPidInfoTableCommandEvent());
}

bool ConfigurationFile::New() {
    if (!SavePrompt()) return false;
    StatusScope status(_("Creating New Configuration File..."), 100, 0, false);
    data_.Reset(true);
    SetFileName(wxString());
    SetUntitled(true);
    frame_->DeleteAllAlerts();
    // Comes before the dynamic tabs are closed, so they are notified as well.
    NotifyTabsConfigurationChanged();
    frame_->CloseDynamicTabs();
    status.SetProgress(20);
    // Follows the reset, the alert deletion and the closing of tabs, so that changes reported by
    // those steps do not leave the new configuration marked as modified.
    SetModified(false);
    frame_->RefreshAllTabs(false);
    frame_->UpdateTitle();
    status.SetProgress(90);
    SendPidSettingsToWorker();
    status.SetProgress(100);
    return true;
}

bool ConfigurationFile::Open(const wxString& path) {
    if (!SavePrompt()) return false;
    bool opened = false;
    {
        // The inner block ends this status display and the document before the failure message
        // appears and New starts a status of its own.
        StatusScope status(wxString::Format(_("Opening Configuration File: %s"), path), 100, 0,
                           false);
        DocumentHolder document(LoadXmlDocument(path.fn_str()));
        status.SetProgress(10);
        XmlElementHandle root = XmlGetRootElement(document.Get());
        if (root != nullptr) {
            // The root name is compared without case. On a mismatch nothing has been loaded yet,
            // so the current configuration stays as it was, unlike the failures handled at the
            // end.
            if (!Utf8(XmlGetElementName(root)).IsSameAs(GetEditionConfigurationRoot(), false)) {
                document.Release();
                prompts_->ShowError(_("Invalid configuration file!"), path);
                return false;
            }
            // A refused password leaves opened false and so ends like an unreadable file.
            if (PromptPassword(Utf8(XmlGetAttribute(root, "password")))) {
                data_.LoadXml(root, status);
                data_.LoadPidConfig(root);
                // Must follow LoadPidConfig, so that the settings sent are those of the file just
                // read.
                SendPidSettingsToWorker();
                document.Release();
                SetFileName(path);
                SetUntitled(false);
                // Cleared after both loads, which may have reported their changes through the
                // hook.
                SetModified(false);
                NotifyTabsConfigurationChanged();
                frame_->RefreshAllTabs(false);
                frame_->UpdateTitle();
                opened = true;
            }
        }
        status.SetProgress(100);
    }
    if (opened) return true;
    prompts_->ShowError(_("Failed to open configuration file!"), path);
    New();
    return false;
}

bool ConfigurationFile::Save(const wxString& path) {
    StatusScope status(wxString::Format(_("Saving Configuration File: %s"), path), 100, 0, false);
    DocumentHolder document(XmlNewDocument());
    XmlElementHandle root =
        XmlCreateRootElement(document.Get(), GetEditionConfigurationRoot().utf8_str());
    XmlSetAttribute(root, "password", "");
    status.SetProgress(10);
    // SaveXml returns an unattached element; linking it puts the content under this document's
    // root before the write.
    XmlLinkChildElement(root, data_.SaveXml(status));
    const bool written = SaveXmlDocument(path.fn_str(), document.Get(), 1);
    document.Release();
    status.SetProgress(100);
    if (written) {
        SetFileName(path);
        SetUntitled(false);
        SetModified(false);
    }
    // Needed even on success: saving an unmodified configuration under a new name changes no flag
    // in SetModified and so queues no event.
    frame_->UpdateTitle();
    if (!written) prompts_->ShowError(_("Failed to save configuration file!"), path);
    return written;
}

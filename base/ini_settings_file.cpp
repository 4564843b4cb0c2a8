/*
 * Keeps settings as a tree of root, section and key elements in one XML node object that lives as
 * long as the store. Load or Reset has to supply a document and set root_ before values can be
 * written. Readers go through FindSection and writers through SectionForWrite, then convert the
 * value with the node's typed child calls. Writes change only the tree in memory; Save puts it on
 * disk. Public calls nest under the lock, which therefore has to be recursive.
 */
#include "base/ini_settings_file.h"

#include <cstdio>
#include <cstring>

#include "base/paths.h"
#include "base/xml/tinyxml_settings_node.h"

IniSettingsFile::IniSettingsFile() : lock_(CreateRecursiveLock(1)), node_(nullptr), root_(nullptr) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    node_ = new TinyXmlSettingsNode(kXmlTextAnsi);
}

// The inner block ends the ScopedUnlock before FreeLockMember runs; in one scope the unlock would
// come last and touch a lock already freed.
IniSettingsFile::~IniSettingsFile() {
    {
        int rc = LockRecursiveLock(lock_);
        ScopedUnlock unlock(&lock_, rc);
        delete node_;
        node_ = nullptr;
        root_ = nullptr;
    }
    FreeLockMember(&lock_);
}

// The dot is looked for in the whole name, folder part included: "prefs" becomes "prefs.ini",
// while "prefs.xml" and "conf.d/prefs" stay as they are.
BaseString IniSettingsFile::BuildFilePath(const char* name) {
    BaseString path = GetUserFolder(true);
    path += name;
    if (std::strchr(name, '.') == nullptr) path += ".ini";
    return path;
}

bool IniSettingsFile::Load(const char* name, const char* rootName) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    // Without the lock the document is left untouched, so false can also mean that locking failed.
    if (rc != 0) return false;

    node_->CloseDocument();
    // The handle belongs to the document just closed, so it must not outlive it.
    root_ = nullptr;
    BaseString path = BuildFilePath(name);
    if (node_->LoadFromFile(path.c_str())) {
        root_ = node_->RootElement();
        // A file that parses but has a different root name is handled like an unreadable one:
        // root_ goes back to null and the code below sets the file aside.
        if (root_ != nullptr && std::strcmp(node_->GetElementName(root_), rootName) != 0) {
            root_ = nullptr;
        }
    }
    if (root_ != nullptr) return true;

    // Reached only without a usable root. Whether the file exists tells a first run (true) from a
    // damaged or foreign file (false); both end with an empty document.
    bool exists = FileExists(path);
    if (exists) {
        // Keep the user's file: the next Save would otherwise write the defaults over it.
        BaseString aside = path + ".bad";
        // "prefs.ini" becomes "prefs.ini.bad"; rename replaces a file already there, so only the
        // latest rejected one is kept.
        std::rename(path.c_str(), aside.c_str());
    }
    Reset(rootName);
    return !exists;
}

bool IniSettingsFile::Save(const char* name) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return false;
    BaseString path = BuildFilePath(name);
    return node_->SaveToFile(path.c_str(), 2);
}

// Load calls this with the lock held; any other caller sharing the store between threads must hold
// it through LockPtr. Root handles obtained earlier are invalid afterwards.
bool IniSettingsFile::Reset(const char* rootName) {
    node_->CloseDocument();
    node_->NewDocument();
    root_ = node_->CreateRootElement(rootName);
    return true;
}

// Checks the key as well as the section, so that readers convert only a key that is present and a
// missing one is not mistaken for a stored zero or empty text.
XmlElementHandle IniSettingsFile::FindSection(const char* section, const char* key) {
    XmlElementHandle sectionElement = node_->FindChildElement(root_, section);
    if (sectionElement == nullptr) return nullptr;
    if (node_->FindChildElement(sectionElement, key) == nullptr) return nullptr;
    return sectionElement;
}

bool IniSettingsFile::ReadString(const char* section, const char* key, BaseString& value) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return false;
    XmlElementHandle s = FindSection(section, key);
    if (s == nullptr) return false;
    value = node_->GetChildText(s, key);
    return true;
}

// ReadString leaves its output alone on failure, so the empty initial value is the default. A
// stored empty text looks the same here; use ReadString to tell them apart.
BaseString IniSettingsFile::GetString(const char* section, const char* key) {
    BaseString value;
    ReadString(section, key, value);
    return value;
}

bool IniSettingsFile::ReadChar(const char* section, const char* key, int8_t& value) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return false;
    XmlElementHandle s = FindSection(section, key);
    if (s == nullptr) return false;
    value = node_->GetChildInt8(s, key);
    return true;
}

bool IniSettingsFile::ReadUnsigned(const char* section, const char* key, uint32_t& value) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return false;
    XmlElementHandle s = FindSection(section, key);
    if (s == nullptr) return false;
    value = node_->GetChildUInt32(s, key);
    return true;
}

// Returns 0 for a missing key and for a stored 0 alike; ReadUnsigned tells them apart.
uint32_t IniSettingsFile::GetUnsigned(const char* section, const char* key) {
    uint32_t value = 0;
    ReadUnsigned(section, key, value);
    return value;
}

bool IniSettingsFile::ReadDouble(const char* section, const char* key, double& value) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return false;
    XmlElementHandle s = FindSection(section, key);
    if (s == nullptr) return false;
    value = node_->GetChildDouble(s, key);
    return true;
}

bool IniSettingsFile::ReadBool(const char* section, const char* key, int32_t& value) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return false;
    XmlElementHandle s = FindSection(section, key);
    if (s == nullptr) return false;
    value = node_->GetChildBool(s, key);
    return true;
}

// The old key elements go first, because the caller then adds a new one; this order keeps one
// element per key name. RemoveKey takes the lock a second time on the same thread.
XmlElementHandle IniSettingsFile::SectionForWrite(const char* section, const char* key) {
    RemoveKey(section, key);
    if (root_ == nullptr) return nullptr;
    XmlElementHandle s = node_->FindChildElement(root_, section);
    if (s == nullptr) s = node_->AddChildElement(root_, section);
    return s;
}

// Like the other writers, returns false when the lock cannot be taken as well as when there is no
// root. The change is lost unless Save follows.
bool IniSettingsFile::WriteString(const char* section, const char* key, const char* text) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return false;
    XmlElementHandle s = SectionForWrite(section, key);
    return s != nullptr && node_->SetChildText(s, key, text) != nullptr;
}

bool IniSettingsFile::WriteChar(const char* section, const char* key, int8_t value) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return false;
    XmlElementHandle s = SectionForWrite(section, key);
    return s != nullptr && node_->SetChildInt8(s, key, value) != nullptr;
}

bool IniSettingsFile::WriteUnsigned(const char* section, const char* key, uint32_t value) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return false;
    XmlElementHandle s = SectionForWrite(section, key);
    return s != nullptr && node_->SetChildUInt32(s, key, value) != nullptr;
}

bool IniSettingsFile::WriteDouble(const char* section, const char* key, double value) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return false;
    XmlElementHandle s = SectionForWrite(section, key);
    return s != nullptr && node_->SetChildDouble(s, key, value) != nullptr;
}

bool IniSettingsFile::WriteBool(const char* section, const char* key, bool value) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return false;
    XmlElementHandle s = SectionForWrite(section, key);
    return s != nullptr && node_->SetChildBool(s, key, value ? 1 : 0) != nullptr;
}

// Removes the key elements but leaves the section in place, even when it is now empty.
void IniSettingsFile::RemoveKey(const char* section, const char* key) {
    int rc = LockRecursiveLock(lock_);
    ScopedUnlock unlock(&lock_, rc);
    if (rc != 0) return;
    XmlElementHandle s = node_->FindChildElement(root_, section);
    if (s != nullptr) node_->RemoveChildElements(s, key);
}

// IniSettingsFile: the per-user settings store.
//
// Despite its name the store is an XML document: a root element whose children are sections
// and whose grandchildren are keys holding their values as text, by the XML value rules
// (booleans "yes"/"no"). After any write through this class a section holds at most one key
// element of a name. Files live in the per-user folder (GetUserFolder) and are saved as block
// streams with encoding 103; plain XML files are read too.
//
// Every operation takes the store's recursive lock for its whole duration, so the GUI thread
// and the worker thread may read and write at any time; a caller that needs several calls to
// happen together holds the lock at LockPtr across them.
//
// A missing file is not an error: Load starts an empty document with the given root. A file
// that cannot be read, or whose root has another name, is moved aside to "<file>.bad" (so the
// user's data is never overwritten by the defaults), replaced in memory by an empty document,
// and Load answers false. Nothing is saved automatically.
#ifndef ORV_BASE_INI_SETTINGS_FILE_H
#define ORV_BASE_INI_SETTINGS_FILE_H

#include <cstdint>

#include "base/base_string.h"
#include "base/recursive_lock.h"
#include "base/xml/xml_handles.h"

class XmlSettingsNode;

class IniSettingsFile {
public:
    IniSettingsFile();
    virtual ~IniSettingsFile();

    // Reads BuildFilePath(name) and keeps its root when it is named rootName; see above.
    virtual bool Load(const char* name, const char* rootName);
    // Saves to BuildFilePath(name) as a block stream (encoding 103), replacing the file only
    // when the whole document was written.
    virtual bool Save(const char* name);
    // A new empty document whose root element is named rootName. Takes no lock of its own.
    virtual bool Reset(const char* rootName);

    // The per-user folder followed by name; ".ini" is appended when name holds no dot.
    static BaseString BuildFilePath(const char* name);

    // Readers: false (output unchanged) when the section or the key is missing.
    bool ReadString(const char* section, const char* key, BaseString& value);
    BaseString GetString(const char* section, const char* key);  // "" when missing
    bool ReadChar(const char* section, const char* key, int8_t& value);
    bool ReadUnsigned(const char* section, const char* key, uint32_t& value);
    uint32_t GetUnsigned(const char* section, const char* key);  // 0 when missing
    bool ReadDouble(const char* section, const char* key, double& value);
    bool ReadBool(const char* section, const char* key, int32_t& value);  // 1 only for "yes"

    // Writers: remove every key element of that name, add the section when missing, then add
    // the key with the value. False only when there is no document (neither Load nor Reset).
    bool WriteString(const char* section, const char* key, const char* text);
    bool WriteChar(const char* section, const char* key, int8_t value);
    bool WriteUnsigned(const char* section, const char* key, uint32_t value);
    bool WriteDouble(const char* section, const char* key, double value);
    bool WriteBool(const char* section, const char* key, bool value);
    void RemoveKey(const char* section, const char* key);

    RecursiveLock** LockPtr() { return &lock_; }
    XmlSettingsNode* Node() { return node_; }
    XmlElementHandle Root() { return root_; }

    IniSettingsFile(const IniSettingsFile&) = delete;
    IniSettingsFile& operator=(const IniSettingsFile&) = delete;

private:
    // The key's section under the root, or null. Called under the lock.
    XmlElementHandle FindSection(const char* section, const char* key);
    // The section for a write, added when missing; null without a root. Called under the lock.
    XmlElementHandle SectionForWrite(const char* section, const char* key);

    RecursiveLock* lock_;
    XmlSettingsNode* node_;
    XmlElementHandle root_;
};

#endif

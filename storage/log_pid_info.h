// LogPidInfo: the description of one parameter kept inside a log; LogPidInfoList: the
// descriptions of a log in insertion order, found by exact (case-sensitive) unique id.
//
// The XML form (ToXml, FromXml) is the PID-description record of the log formats:
//   <log_file_pid_info major_version="1" minor_version="0">
//     <pid_info><unique_id/><data_id/><name/><english_units/><metric_units/>
//               <english_precision/><metric_precision/></pid_info> ...
#ifndef ORV_STORAGE_LOG_PID_INFO_H
#define ORV_STORAGE_LOG_PID_INFO_H

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"
#include "base/string_hash_map.h"

class LogFrame;

// A plain record copied by value; the field names are its XML element names.
struct LogPidInfo {
    static const uint32_t kDefaultPrecision = 6;  // also the most a read description keeps

    BaseString unique_id;  // as "SAE.RPM"
    BaseString data_id;
    BaseString name;  // display name
    BaseString english_units;
    BaseString metric_units;
    uint32_t english_precision = kDefaultPrecision;  // decimals
    uint32_t metric_precision = kDefaultPrecision;
};

class LogPidInfoList {
public:
    LogPidInfoList() = default;
    LogPidInfoList(const LogPidInfoList&) = delete;
    LogPidInfoList& operator=(const LogPidInfoList&) = delete;
    virtual ~LogPidInfoList();

    void Clear();
    uint32_t GetCount() const { return entries_.Count(); }
    // The list's own entry, null past the end.
    const LogPidInfo* GetAt(uint32_t index) const;
    bool Contains(const char* uniqueId) const { return IndexOf(uniqueId) >= 0; }
    int32_t IndexOf(const char* uniqueId) const;
    bool Get(const char* uniqueId, LogPidInfo& out) const;
    // Overwrites every field of the entry with that unique id, else appends a copy. The
    // entry's key is the uniqueId argument.
    void Set(const char* uniqueId, const LogPidInfo& info);
    // Appends a description (unique id and data id of the value, no name or units,
    // precisions 6) for every value of the frame whose unique id is not listed yet.
    void AddMissingFromFrame(const LogFrame& frame);
    // Makes this list a copy of other.
    void CopyFrom(const LogPidInfoList& other);
    // Exchanges the entries of the two lists.
    void Swap(LogPidInfoList& other);

    BaseString ToXml() const;
    // Clears the list, then reads every child element of the root as one entry; text that
    // does not parse leaves the list empty. Precisions absent or above 6 become 6.
    void FromXml(const BaseString& text);

private:
    void Append(LogPidInfo* entry);

    PtrArray entries_;     // owned LogPidInfo
    StringHashMap index_;  // unique id -> index in entries_ (as a pointer-sized number)
};

#endif

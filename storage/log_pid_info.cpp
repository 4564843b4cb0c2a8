/*
 * Keeps an ordered list of parameter descriptions together with a map from unique id to list
 * position, and turns the list into XML text and back. A lookup goes through the map to a position
 * and from there to the entry, so both must change together. Entries are added only at the end and
 * keep their position until the whole list is cleared, which is what keeps the stored positions
 * right.
 */
#include "storage/log_pid_info.h"

#include <cstdint>

#include "base/xml/pugixml_settings_node.h"
#include "base/xml/tinyxml_settings_node.h"
#include "storage/log_frame.h"

namespace {

// The map stores untyped pointers, so the position itself travels as the pointer value and must
// never be dereferenced or deleted. Position 0 looks like a null pointer, which is why IndexOf
// relies on the result of Find and not on the value.
void* IndexToValue(uint32_t index) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(index));
}
uint32_t ValueToIndex(void* value) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(value));
}

// A missing number and one above kDefaultPrecision both give kDefaultPrecision, so the default is
// also the upper limit.
uint32_t ReadPrecision(XmlSettingsNode& node, XmlElementHandle parent, const char* name) {
    uint32_t value = 0;
    if (!node.ReadChildUInt32(parent, name, &value) || value > LogPidInfo::kDefaultPrecision) {
        return LogPidInfo::kDefaultPrecision;
    }
    return value;
}

}  // namespace

LogPidInfoList::~LogPidInfoList() { Clear(); }

// The map holds positions and owns nothing, so only the entries are deleted. Pointers obtained
// from GetAt end here.
void LogPidInfoList::Clear() {
    for (uint32_t i = 0; i < entries_.Count(); ++i) {
        delete static_cast<LogPidInfo*>(*entries_.ItemPtr(i));
    }
    entries_.FreeStorage();
    index_.Clear();
}

const LogPidInfo* LogPidInfoList::GetAt(uint32_t index) const {
    if (index >= entries_.Count()) return nullptr;
    return static_cast<const LogPidInfo*>(*entries_.ItemPtr(index));
}

int32_t LogPidInfoList::IndexOf(const char* uniqueId) const {
    void* value = nullptr;
    if (!uniqueId || !index_.Find(BaseString(uniqueId), &value)) return -1;
    return static_cast<int32_t>(ValueToIndex(value));
}

bool LogPidInfoList::Get(const char* uniqueId, LogPidInfo& out) const {
    int32_t i = IndexOf(uniqueId);
    if (i < 0) return false;
    out = *GetAt(static_cast<uint32_t>(i));
    return true;
}

// Takes ownership of entry. The position is read before the entry is added: with three entries in
// the list, the new one is mapped to 3 and then stored there.
void LogPidInfoList::Append(LogPidInfo* entry) {
    index_.Insert(entry->unique_id, IndexToValue(entries_.Count()));
    entries_.Add(entry);
}

void LogPidInfoList::Set(const char* uniqueId, const LogPidInfo& info) {
    if (!uniqueId) return;
    int32_t i = IndexOf(uniqueId);
    // A known id has its entry overwritten in place, so its position stays and the map needs no
    // change.
    if (i >= 0) {
        LogPidInfo* entry = static_cast<LogPidInfo*>(*entries_.ItemPtr(static_cast<uint32_t>(i)));
        *entry = info;
        return;
    }
    LogPidInfo* entry = new LogPidInfo(info);
    // The map is keyed by the argument; keep the entry's id consistent with its key.
    index_.Insert(BaseString(uniqueId), IndexToValue(entries_.Count()));
    entries_.Add(entry);
}

// Only the two ids are known from a frame; the other fields keep the defaults of LogPidInfo.
// Entries already listed are left as they are.
void LogPidInfoList::AddMissingFromFrame(const LogFrame& frame) {
    for (uint32_t i = 0; i < frame.GetValueCount(); ++i) {
        const ObdiiPidValue* value = frame.ValueAt(i);
        if (Contains(value->UniqueId.c_str())) continue;
        LogPidInfo* entry = new LogPidInfo;
        entry->unique_id = value->UniqueId;
        entry->data_id = value->DataId;
        Append(entry);
    }
}

void LogPidInfoList::CopyFrom(const LogPidInfoList& other) {
    // Without this test Clear would empty the source before it is copied.
    if (&other == this) return;
    Clear();
    uint32_t bucket = 0;
    uint32_t position = 0;
    // Entries are copied in order; the keys come from the other list's map so that an entry
    // stored under a key other than its own id keeps that key.
    for (uint32_t i = 0; i < other.GetCount(); ++i) entries_.Add(new LogPidInfo(*other.GetAt(i)));
    void* value = nullptr;
    BaseString key;
    for (bool more = other.index_.First(bucket, position, &value, &key); more;
         more = other.index_.Next(bucket, position, &value, &key)) {
        // The positions can be taken over unchanged, because the entries were added in the same
        // order to an empty list.
        index_.Insert(key, value);
    }
}

// Exchanges the contents through three deep copies, so entry pointers taken earlier from either
// list are no longer valid afterwards.
void LogPidInfoList::Swap(LogPidInfoList& other) {
    if (&other == this) return;
    LogPidInfoList held;
    held.CopyFrom(*this);
    CopyFrom(other);
    other.CopyFrom(held);
}

// The result is empty when the document or its root cannot be made; an entry whose element cannot
// be added is left out and the rest are still written.
BaseString LogPidInfoList::ToXml() const {
    BaseString text;
    TinyXmlSettingsNode node(kXmlTextAnsi);
    if (!node.NewDocument()) return text;
    XmlElementHandle root = node.CreateRootElement("log_file_pid_info");
    if (!root) return text;
    node.SetAttributeText(root, "major_version", "1");
    node.SetAttributeText(root, "minor_version", "0");
    for (uint32_t i = 0; i < GetCount(); ++i) {
        const LogPidInfo* info = GetAt(i);
        XmlElementHandle element = node.AddChildElement(root, "pid_info");
        if (!element) continue;
        node.AddChildElementWithText(element, "unique_id", info->unique_id.c_str());
        node.AddChildElementWithText(element, "data_id", info->data_id.c_str());
        node.AddChildElementWithText(element, "name", info->name.c_str());
        node.AddChildElementWithText(element, "english_units", info->english_units.c_str());
        node.AddChildElementWithText(element, "metric_units", info->metric_units.c_str());
        node.SetChildUInt32(element, "english_precision", info->english_precision);
        node.SetChildUInt32(element, "metric_precision", info->metric_precision);
    }
    node.SaveToText(text);
    return text;
}

// The old entries go before the text is parsed, so text that does not load leaves an empty list.
void LogPidInfoList::FromXml(const BaseString& text) {
    Clear();
    PugiXmlSettingsNode node(kXmlTextAnsi);
    if (!node.LoadFromText(text)) return;
    XmlElementHandle root = node.RootElement();
    if (!root) return;
    node.GetAttributeUInt32(root, "major_version");  // read, not used
    node.GetAttributeUInt32(root, "minor_version");
    for (XmlElementHandle child = node.FirstChildElement(root); child;
         child = node.NextSiblingElement(root, child)) {
        // The read-only node also walks text nodes, which have no name: only elements count.
        const char* elementName = node.GetElementName(child);
        if (!elementName || !*elementName) continue;
        LogPidInfo info;
        info.unique_id = node.GetChildText(child, "unique_id");
        info.data_id = node.GetChildText(child, "data_id");
        info.name = node.GetChildText(child, "name");
        info.english_units = node.GetChildText(child, "english_units");
        info.metric_units = node.GetChildText(child, "metric_units");
        info.english_precision = ReadPrecision(node, child, "english_precision");
        info.metric_precision = ReadPrecision(node, child, "metric_precision");
        // A repeated id replaces the earlier entry: ids A, B, A give two entries, the first with
        // the data of the third element.
        Set(info.unique_id.c_str(), info);
    }
}

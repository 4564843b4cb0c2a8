/*
 * Keeps the PIDs in two structures that must agree: the array pids_ owns them and fixes their
 * order, while index_ holds borrowed pointers for lookup by id. AddParameter fills both and
 * RemoveAt and Clear empty both, so a change to one needs the matching change to the other.
 * Auxiliary-input PIDs come from a table of device types, whose codes go one by one through the
 * installed factory into AddParameter. The two validation methods build a temporary index of the
 * same PIDs and strike off those the XML names, so that what remains is the set it did not name.
 */
#include "engine/obdii_parameter_set.h"

#include <atomic>

#include "base/xml/xml_helper_api.h"
#include "engine/core/obdii_log.h"
#include "engine/obdii_pid.h"

namespace {

// Shared by all parameter sets in the process and null until a factory is installed;
// AddAuxInputParameters fails while it is null.
std::atomic<ObdiiAuxPidFactory> gAuxPidFactory{nullptr};

// The PIDs of one device type: its parameter type and its codes (channels for the analog
// inputs, each with kind).
struct AuxCode {
    uint32_t code;
    uint32_t kind;
};
struct AuxDevice {
    const char* name;
    uint32_t parameterType;
    const AuxCode* codes;
    uint32_t count;
};

const AuxCode kLm1Codes[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0},  {5, 0},
                             {6, 0}, {7, 0}, {8, 0}, {10, 0}, {11, 0}};
const AuxCode kAemCodes[] = {{1, 0}, {2, 0}};
const AuxCode kTechEdgeCodes[] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
const AuxCode kRavkoCodes[] = {{100, 0},  {101, 0},  {200, 0},  {201, 0},  {300, 0},
                               {301, 0},  {1000, 0}, {1001, 0}, {1002, 0}, {1003, 0},
                               {1004, 0}, {1005, 0}, {1006, 0}, {1007, 0}, {1008, 0},
                               {1009, 0}, {1010, 0}, {1011, 0}, {1012, 0}, {1013, 0},
                               {1014, 0}, {1015, 0}, {1016, 0}, {1017, 0}, {1018, 0}};
const AuxCode kZeitronixCodes[] = {{1, 0},  {2, 0},  {3, 0},  {4, 0},  {5, 0},
                                   {11, 0}, {12, 0}, {13, 0}, {14, 0}, {15, 0},
                                   {16, 0}, {17, 0}, {18, 0}, {19, 0}, {20, 0}};
const AuxCode kTempDaqCodes[] = {{1, 1}, {1, 2}, {2, 1}, {2, 2}, {3, 1}, {3, 2},
                                 {4, 1}, {4, 2}, {5, 1}, {5, 2}, {6, 1}, {6, 2}};
const AuxCode kEePodCodes[] = {{1, 3}, {2, 3}, {3, 3}, {4, 3}};

// Takes the count from the array itself, so a code added to a list needs no second edit; codes
// must be an array, since sizeof a pointer would give a wrong count.
#define ORV_AUX_DEVICE(name, type, codes) \
    { name, type, codes, static_cast<uint32_t>(sizeof codes / sizeof codes[0]) }

const AuxDevice kAuxDevices[] = {
    ORV_AUX_DEVICE("LM-1", ObdiiPid::kParameterTypeAuxLm1, kLm1Codes),
    ORV_AUX_DEVICE("AEM", ObdiiPid::kParameterTypeAuxAem, kAemCodes),
    ORV_AUX_DEVICE("TechEdge", ObdiiPid::kParameterTypeAuxTechEdge, kTechEdgeCodes),
    ORV_AUX_DEVICE("RAVKO", ObdiiPid::kParameterTypeAuxRavko, kRavkoCodes),
    ORV_AUX_DEVICE("Zeitronix", ObdiiPid::kParameterTypeAuxZeitronix, kZeitronixCodes),
    ORV_AUX_DEVICE("TempDAQ", ObdiiPid::kParameterTypeAuxJ2534Analog, kTempDaqCodes),
    ORV_AUX_DEVICE("EEPod", ObdiiPid::kParameterTypeAuxJ2534Analog, kEePodCodes),
};

#undef ORV_AUX_DEVICE

}  // namespace

void ObdiiSetAuxPidFactory(ObdiiAuxPidFactory factory) { gAuxPidFactory.store(factory); }

ObdiiParameterSet::ObdiiParameterSet(ObdiiLibraryContext* context) : context_(context) {}

ObdiiParameterSet::~ObdiiParameterSet() { Clear(); }

void ObdiiParameterSet::AddParameter(ObdiiPid* pid) {
    // The factory answers null when it has no PID for a code, so null is skipped here rather than
    // by the callers.
    if (pid == nullptr) return;
    pids_.Add(pid);
    index_.Insert(pid->GetUniqueId(), pid);
}

ObdiiPid* ObdiiParameterSet::GetAt(uint32_t index) const {
    return static_cast<ObdiiPid*>(*pids_.ItemPtr(index));
}

ObdiiPid* ObdiiParameterSet::Find(const char* uniqueId) const {
    return static_cast<ObdiiPid*>(index_.Lookup(BaseString(uniqueId ? uniqueId : "")));
}

// Walks the array rather than the index, because the index matches exact case only. An id found
// here in another case is therefore not found by Find.
int32_t ObdiiParameterSet::FindIndex(const char* uniqueId) const {
    const char* id = uniqueId ? uniqueId : "";
    for (uint32_t i = 0; i < pids_.Count(); ++i) {
        if (GetAt(i)->GetUniqueId().CompareNoCase(id) == 0) return static_cast<int32_t>(i);
    }
    return -1;
}

void ObdiiParameterSet::RemoveAt(uint32_t index) {
    if (index >= pids_.Count()) return;
    ObdiiPid* pid = GetAt(index);
    // The array slot goes first, so a rebuild below no longer meets this PID; the object itself
    // must live until the end, as its id is still needed as the key.
    pids_.RemoveAt(index);
    // Removing by key drops the first entry of that key, which is another PID's when two share
    // the id; the index would then keep a pointer to the deleted PID. Rebuild it instead.
    if (index_.Lookup(pid->GetUniqueId()) == pid) {
        index_.Remove(pid->GetUniqueId());
    } else {
        // With PIDs P and Q added in that order under one id, removing Q finds P in the index and
        // comes here; reinserting in array order keeps P the one that lookups return.
        index_.Clear();
        for (uint32_t i = 0; i < pids_.Count(); ++i)
            index_.Insert(GetAt(i)->GetUniqueId(), GetAt(i));
    }
    delete pid;
}

void ObdiiParameterSet::RemoveParameter(const char* uniqueId) {
    const int32_t index = FindIndex(uniqueId);
    if (index >= 0) RemoveAt(static_cast<uint32_t>(index));
}

void ObdiiParameterSet::Clear() {
    for (uint32_t i = 0; i < pids_.Count(); ++i) delete GetAt(i);
    pids_.FreeStorage();
    // The index holds the same pointers without owning them, so it is emptied too, or Find would
    // return deleted PIDs.
    index_.Clear();
}

bool ObdiiParameterSet::AddAuxInputParameters(ObdiiAuxInput* input, const char* deviceType) {
    const BaseString type(deviceType ? deviceType : "");
    const AuxDevice* device = nullptr;
    for (const AuxDevice& candidate : kAuxDevices) {
        if (type.CompareNoCase(candidate.name) == 0) {
            device = &candidate;
            break;
        }
    }
    if (device == nullptr) return false;
    ObdiiAuxPidFactory factory = gAuxPidFactory.load();
    if (factory == nullptr) {
        ObdiiLog(1, "No auxiliary-input parameters are available for %s.", device->name);
        return false;
    }
    // The result is true even when the factory had no PID for some codes, as AddParameter drops
    // those. Calling this twice for a device adds its PIDs twice.
    for (uint32_t i = 0; i < device->count; ++i)
        AddParameter(factory(context_, input, device->parameterType, device->codes[i].code,
                             device->codes[i].kind));
    return true;
}

void ObdiiParameterSet::BuildIndex(StringHashMap* index) const {
    for (uint32_t i = 0; i < pids_.Count(); ++i) index->Insert(GetAt(i)->GetUniqueId(), GetAt(i));
}

void ObdiiParameterSet::ReadValidationXml(XmlElementHandle element) {
    StringHashMap unnamed;
    BuildIndex(&unnamed);
    const uint32_t count = XmlCountChildElements(element);
    for (uint32_t i = 0; i < count; ++i) {
        XmlElementHandle child = XmlGetChildElement(element, i);
        const BaseString id(XmlGetAttribute(child, "id"));
        ObdiiPid* pid = static_cast<ObdiiPid*>(unnamed.Lookup(id));
        if (pid == nullptr) continue;
        // Struck off so that the loop after this one does not reset it.
        unnamed.Remove(id);
        pid->ReadValidEcusXml(child);
    }
    uint32_t bucket = 0;
    uint32_t position = 0;
    void* value = nullptr;
    for (bool more = unnamed.First(bucket, position, &value, nullptr); more;
         more = unnamed.Next(bucket, position, &value, nullptr))
        static_cast<ObdiiPid*>(value)->ResetValidation();
}

void ObdiiParameterSet::WriteValidationXml(XmlElementHandle element) {
    if (element == nullptr) return;
    StringHashMap unnamed;
    BuildIndex(&unnamed);
    uint32_t i = 0;
    // The count is read again on each pass because deleting a child shrinks it. After a deletion i
    // stays put: with children A, B and C, deleting B at 1 moves C to 1, and advancing would skip
    // it.
    while (i < XmlCountChildElements(element)) {
        XmlElementHandle child = XmlGetChildElement(element, i);
        const BaseString id(XmlGetAttribute(child, "id"));
        ObdiiPid* pid = static_cast<ObdiiPid*>(unnamed.Lookup(id));
        // Struck off whether the child is rewritten or deleted; a validated PID left in would get
        // a second child below.
        if (pid != nullptr) unnamed.Remove(id);
        if (pid == nullptr) {
            ++i;  // a PID this set does not know: kept as it is
        } else if (pid->HasValidEcuList()) {
            pid->WriteValidEcusXml(child);
            ++i;
        } else {
            XmlDeleteElement(child);
        }
    }
    uint32_t bucket = 0;
    uint32_t position = 0;
    void* value = nullptr;
    for (bool more = unnamed.First(bucket, position, &value, nullptr); more;
         more = unnamed.Next(bucket, position, &value, nullptr)) {
        ObdiiPid* pid = static_cast<ObdiiPid*>(value);
        if (!pid->HasValidEcuList()) continue;
        XmlElementHandle child = XmlAddChildElement(element, "pid");
        XmlSetAttribute(child, "id", pid->GetUniqueId().c_str());
        pid->WriteValidEcusXml(child);
    }
}

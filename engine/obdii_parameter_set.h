#ifndef ORV_ENGINE_OBDII_PARAMETER_SET_H
#define ORV_ENGINE_OBDII_PARAMETER_SET_H

#include <cstdint>

#include "base/arrays.h"
#include "base/string_hash_map.h"
#include "base/xml/xml_handles.h"

class ObdiiAuxInput;
class ObdiiLibraryContext;
class ObdiiPid;

// Makes one auxiliary-input PID for the input: its parameter type (10001 to 10006), its code
// (the channel for the SAE J2534 analog inputs) and, for the analog inputs only, its kind (0
// otherwise). The auxiliary-input unit installs it; null when it has no such PID.
typedef ObdiiPid* (*ObdiiAuxPidFactory)(ObdiiLibraryContext* context, ObdiiAuxInput* input,
                                        uint32_t parameterType, uint32_t code, uint32_t kind);
void ObdiiSetAuxPidFactory(ObdiiAuxPidFactory factory);

// Every PID the engine knows for the selected vehicle: database PIDs, plugin PIDs, user script
// PIDs and auxiliary-input PIDs. It owns them, keeps them in the order they were added, finds
// them by unique id, and saves and restores which ECUs answer which PID as XML.
class ObdiiParameterSet {
public:
    explicit ObdiiParameterSet(ObdiiLibraryContext* context);
    ~ObdiiParameterSet();  // deletes every PID

    // Takes ownership and indexes the PID by its unique id (an equal id already indexed wins
    // lookups).
    void AddParameter(ObdiiPid* pid);
    uint32_t GetCount() const { return pids_.Count(); }
    // No range check: callers test the count.
    ObdiiPid* GetAt(uint32_t index) const;
    // Through the index: exact id, the first PID added with it; null when none.
    ObdiiPid* Find(const char* uniqueId) const;
    // The first PID whose id equals the text without regard to case; -1 when none.
    int32_t FindIndex(const char* uniqueId) const;
    // Removes the PID from the set and the index, then deletes it; nothing past the end.
    void RemoveAt(uint32_t index);
    void RemoveParameter(const char* uniqueId);
    void Clear();

    // Adds the PIDs of a device type ("LM-1", "AEM", "TechEdge", "RAVKO", "Zeitronix",
    // "TempDAQ", "EEPod"; case ignored) for the input; false for any other name, and when no
    // auxiliary-input factory is installed.
    bool AddAuxInputParameters(ObdiiAuxInput* input, const char* deviceType);

    // Every child of the element names a PID by its "id" attribute; that PID reads its valid
    // ECUs from it. PIDs the element does not name are reset.
    void ReadValidationXml(XmlElementHandle element);
    // Rewrites the children of validated PIDs, deletes those of PIDs without a validation
    // result, keeps those of unknown PIDs, and appends a "pid" child for each validated PID
    // not yet named.
    void WriteValidationXml(XmlElementHandle element);

private:
    ObdiiParameterSet(const ObdiiParameterSet&) = delete;
    ObdiiParameterSet& operator=(const ObdiiParameterSet&) = delete;

    void BuildIndex(StringHashMap* index) const;

    ObdiiLibraryContext* context_;
    PtrArray pids_;  // owned
    StringHashMap index_;
};

#endif

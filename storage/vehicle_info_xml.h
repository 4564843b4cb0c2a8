// What the program has learned about one vehicle, as two small XML records kept as text in the
// vehicle's row of the fleet database: the module record (column MODULE_INFO) and the PID
// record (column PID_INFO).
//
//   root_element
//     vehicle_module_info_v1
//       module_info_detected_systems    system*  (text: a diagnostic system's name)
//       ecu_list                        ecu*     (module_address="%x" module_name protocol="%x")
//                                         ecu_data_info*  (data_name data_type="%u" data_value)
//
//   root_element
//     pid_info_v1
//       pid_settings                    (filled by the parameter configuration)
//       validated_systems               system*
//
// The elements between the root and the items are appended to their parent when first needed
// by a write; reads never add them, so reading a record leaves its text as it was (except that
// reading a module item completes its missing attributes). Each record owns one document, used
// by one thread at a time.
#ifndef ORV_STORAGE_VEHICLE_INFO_XML_H
#define ORV_STORAGE_VEHICLE_INFO_XML_H

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"
#include "base/xml/xml_handles.h"

// The common part: the owned document, its text form and the intermediate elements.
class VehicleInfoXmlDocument {
public:
    VehicleInfoXmlDocument(const VehicleInfoXmlDocument&) = delete;
    VehicleInfoXmlDocument& operator=(const VehicleInfoXmlDocument&) = delete;

    // A new document: the declaration and an empty "root_element".
    void Clear();
    // Replaces the document by the one parsed from the text; on failure Clear and false.
    bool FromString(const BaseString& text);
    BaseString ToString() const;

protected:
    VehicleInfoXmlDocument();
    ~VehicleInfoXmlDocument();

    // The parent's first child element of that name, appended when missing (create) or null.
    static XmlElementHandle ChildElement(XmlElementHandle parent, const char* name, bool create);
    // root_element / first / second, created on the way when asked to; null when missing.
    XmlElementHandle Section(const char* first, const char* second, bool create) const;
    // The texts of every element child.
    static StringArray ChildTexts(XmlElementHandle parent);

    XmlDocumentHandle document_;
};

class VehicleModuleInfoXml : public VehicleInfoXmlDocument {
public:
    VehicleModuleInfoXml() = default;

    StringArray GetDetectedSystems() const;
    bool HasDetectedSystem(const BaseString& name) const;  // exact match
    void AddDetectedSystem(const BaseString& name);

    bool HasEcu(uint32_t address) const;
    uint32_t GetEcuCount() const;
    // 0 when there is no such module or attribute.
    uint32_t GetEcuAddress(uint32_t index) const;
    BaseString GetEcuName(uint32_t index) const;
    uint32_t GetEcuDataInfoCount(uint32_t address) const;
    // False when the module or its index-th item is missing. A missing attribute of the item
    // is added first ("Unknown", "0", "None"), so the document is completed as it is read.
    bool GetEcuDataInfo(uint32_t address, uint32_t index, uint32_t& kind, BaseString& name,
                        BaseString& value);
    // An existing module only takes the new name; its protocol stays.
    void AddEcu(uint32_t address, const BaseString& moduleName, uint32_t protocol);
    // Nothing when the module is missing or holds this exact item already.
    void AddEcuDataInfo(uint32_t address, uint32_t kind, const BaseString& name,
                        const BaseString& value);
    bool HasEcuDataInfo(uint32_t address, uint32_t kind, const BaseString& name,
                        const BaseString& value);

private:
    XmlElementHandle EcuList(bool create) const;
    XmlElementHandle FindEcu(uint32_t address) const;
};

class VehiclePidInfoXml : public VehicleInfoXmlDocument {
public:
    VehiclePidInfoXml() = default;

    StringArray GetValidatedSystems() const;
    bool HasValidatedSystem(const BaseString& name) const;  // exact match
    void AddValidatedSystem(const BaseString& name);
    // The "pid_settings" element, created when missing; it stays owned by the document.
    XmlElementHandle GetPidSettingsNode();
};

#endif

/*
 * Keeps each vehicle record as an XML document in memory, read from text by FromString and written
 * back by ToString. The base class owns the document and walks from the root through two named
 * elements; the two derived classes look up and add items below them. The Add calls search for an
 * existing entry first, so repeating one adds no duplicate.
 */
#include "storage/vehicle_info_xml.h"

#include "base/text_conversion.h"
#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"

namespace {

// These names are the stored format. Changing one makes the matching parts of saved records
// impossible to find.
const char kRootName[] = "root_element";
const char kModuleRecord[] = "vehicle_module_info_v1";
const char kDetectedSystems[] = "module_info_detected_systems";
const char kEcuList[] = "ecu_list";
const char kEcu[] = "ecu";
const char kEcuDataInfo[] = "ecu_data_info";
const char kPidRecord[] = "pid_info_v1";
const char kPidSettings[] = "pid_settings";
const char kValidatedSystems[] = "validated_systems";
const char kSystem[] = "system";

const char kModuleAddress[] = "module_address";
const char kModuleName[] = "module_name";
const char kProtocol[] = "protocol";
const char kDataName[] = "data_name";
const char kDataType[] = "data_type";
const char kDataValue[] = "data_value";

// The helper functions return texts in a per-thread buffer that their next call reuses.
BaseString Attribute(XmlElementHandle element, const char* name) {
    return BaseString(XmlGetAttribute(element, name));
}

void AddAttributeIfMissing(XmlElementHandle element, const char* name, const char* value) {
    if (XmlFindAttribute(element, name) == nullptr) XmlAddAttribute(element, name, value);
}

bool ContainsExactly(const StringArray& names, const BaseString& name) {
    return names.Find(name, nullptr, true);
}

}  // namespace

// --- VehicleInfoXmlDocument ---

VehicleInfoXmlDocument::VehicleInfoXmlDocument() : document_(nullptr) { Clear(); }

VehicleInfoXmlDocument::~VehicleInfoXmlDocument() { XmlDeleteDocument(document_); }

// The constructor calls this with document_ still null, so XmlDeleteDocument has to accept null.
void VehicleInfoXmlDocument::Clear() {
    XmlDocumentHandle fresh = XmlNewDocument();
    XmlCreateRootElement(fresh, kRootName);
    XmlDeleteDocument(document_);
    document_ = fresh;
}

// Only the presence of a root element is tested, not its name. On failure the previous content is
// dropped too, and the record goes on as an empty one.
bool VehicleInfoXmlDocument::FromString(const BaseString& text) {
    XmlDocumentHandle parsed = LoadXmlDocumentFromText(text);
    // A document without any element could take no record.
    if (parsed == nullptr || XmlGetRootElement(parsed) == nullptr) {
        XmlDeleteDocument(parsed);
        Clear();
        return false;
    }
    XmlDeleteDocument(document_);
    document_ = parsed;
    return true;
}

BaseString VehicleInfoXmlDocument::ToString() const {
    BaseString text;
    // Clearing after a failed save keeps a partly written text from reaching the caller.
    if (!SaveXmlDocumentToText(text, document_)) text.Clear();
    return text;
}

XmlElementHandle VehicleInfoXmlDocument::ChildElement(XmlElementHandle parent, const char* name,
                                                      bool create) {
    if (parent == nullptr) return nullptr;
    XmlElementHandle child = XmlFindChildElement(parent, name);
    if (child == nullptr && create) child = XmlAddChildElement(parent, name);
    return child;
}

// Const although create adds elements: the tree behind the handle changes, document_ itself does
// not. On an empty record, asking for the ECU list with create adds vehicle_module_info_v1 and
// then ecu_list; without create the first miss makes the result null.
XmlElementHandle VehicleInfoXmlDocument::Section(const char* first, const char* second,
                                                 bool create) const {
    XmlElementHandle record = ChildElement(XmlGetRootElement(document_), first, create);
    return ChildElement(record, second, create);
}

StringArray VehicleInfoXmlDocument::ChildTexts(XmlElementHandle parent) {
    StringArray texts;
    // A missing section arrives here as null and has to count as no children. Element names are
    // not compared, so each child element adds one text.
    uint32_t count = XmlCountChildElements(parent);
    for (uint32_t i = 0; i < count; ++i) {
        texts.Add(BaseString(XmlGetElementText(XmlGetChildElement(parent, i))));
    }
    return texts;
}

// --- VehicleModuleInfoXml ---

StringArray VehicleModuleInfoXml::GetDetectedSystems() const {
    return ChildTexts(Section(kModuleRecord, kDetectedSystems, false));
}

bool VehicleModuleInfoXml::HasDetectedSystem(const BaseString& name) const {
    return ContainsExactly(GetDetectedSystems(), name);
}

void VehicleModuleInfoXml::AddDetectedSystem(const BaseString& name) {
    if (HasDetectedSystem(name)) return;
    XmlAddChildElementWithText(Section(kModuleRecord, kDetectedSystems, true), kSystem,
                               name.c_str());
}

XmlElementHandle VehicleModuleInfoXml::EcuList(bool create) const {
    return Section(kModuleRecord, kEcuList, create);
}

bool VehicleModuleInfoXml::HasEcu(uint32_t address) const { return FindEcu(address) != nullptr; }

uint32_t VehicleModuleInfoXml::GetEcuCount() const { return XmlCountChildElements(EcuList(false)); }

uint32_t VehicleModuleInfoXml::GetEcuAddress(uint32_t index) const {
    XmlElementHandle ecu = XmlGetChildElement(EcuList(false), index);
    if (ecu == nullptr) return 0;
    // Addresses are stored as hexadecimal digits without 0x: AddEcu writes 2016 as 7e0, and base
    // 16 turns that back into 2016.
    return static_cast<uint32_t>(Attribute(ecu, kModuleAddress).ToUnsignedLong(16));
}

BaseString VehicleModuleInfoXml::GetEcuName(uint32_t index) const {
    return Attribute(XmlGetChildElement(EcuList(false), index), kModuleName);
}

// The first module with the address wins. One without the address attribute reads as 0 and so
// matches a search for 0.
XmlElementHandle VehicleModuleInfoXml::FindEcu(uint32_t address) const {
    uint32_t count = GetEcuCount();
    for (uint32_t i = 0; i < count; ++i) {
        if (GetEcuAddress(i) == address) return XmlGetChildElement(EcuList(false), i);
    }
    return nullptr;
}

uint32_t VehicleModuleInfoXml::GetEcuDataInfoCount(uint32_t address) const {
    return XmlCountChildElements(FindEcu(address));
}

bool VehicleModuleInfoXml::GetEcuDataInfo(uint32_t address, uint32_t index, uint32_t& kind,
                                          BaseString& name, BaseString& value) {
    // Cleared first, so a false result leaves 0 and empty texts rather than the values of an
    // earlier item.
    kind = 0;
    name.Clear();
    value.Clear();
    XmlElementHandle item = XmlGetChildElement(FindEcu(address), index);
    if (item == nullptr) return false;
    // Missing attributes are filled in before the reads, so an item without data_type gives kind
    // 0, and the next ToString writes it out with that attribute.
    AddAttributeIfMissing(item, kDataName, "Unknown");
    AddAttributeIfMissing(item, kDataType, "0");
    AddAttributeIfMissing(item, kDataValue, "None");
    // Kinds are written with %u; parsing to 64 bits keeps values above 2147483647, such as
    // 4294967295.
    kind = static_cast<uint32_t>(TextToInt64(Attribute(item, kDataType).c_str()));
    name = Attribute(item, kDataName);
    value = Attribute(item, kDataValue);
    return true;
}

void VehicleModuleInfoXml::AddEcu(uint32_t address, const BaseString& moduleName,
                                  uint32_t protocol) {
    XmlElementHandle ecu = FindEcu(address);
    // Addresses stay unique in the list, since FindEcu would never reach a second element with the
    // same one.
    if (ecu != nullptr) {
        XmlSetAttribute(ecu, kModuleName, moduleName.c_str());
        return;
    }
    ecu = XmlAddChildElement(EcuList(true), kEcu);
    XmlAddAttribute(ecu, kModuleAddress, BaseString::Formatted("%x", address).c_str());
    XmlAddAttribute(ecu, kModuleName, moduleName.c_str());
    XmlAddAttribute(ecu, kProtocol, BaseString::Formatted("%x", protocol).c_str());
}

void VehicleModuleInfoXml::AddEcuDataInfo(uint32_t address, uint32_t kind, const BaseString& name,
                                          const BaseString& value) {
    XmlElementHandle ecu = FindEcu(address);
    // AddEcu must come first, as an item for an unknown address is dropped. The comparison goes
    // through GetEcuDataInfo, which completes missing attributes, so even a call that adds nothing
    // can change the saved text.
    if (ecu == nullptr || HasEcuDataInfo(address, kind, name, value)) return;
    XmlElementHandle item = XmlAddChildElement(ecu, kEcuDataInfo);
    XmlAddAttribute(item, kDataName, name.c_str());
    XmlAddAttribute(item, kDataType, BaseString::Formatted("%u", kind).c_str());
    XmlAddAttribute(item, kDataValue, value.c_str());
}

bool VehicleModuleInfoXml::HasEcuDataInfo(uint32_t address, uint32_t kind, const BaseString& name,
                                          const BaseString& value) {
    uint32_t count = GetEcuDataInfoCount(address);
    uint32_t itemKind = 0;
    BaseString itemName;
    BaseString itemValue;
    for (uint32_t i = 0; i < count; ++i) {
        if (!GetEcuDataInfo(address, i, itemKind, itemName, itemValue)) continue;
        // All three fields have to agree, so the same name with a new value becomes a second item
        // beside the old one.
        if (itemKind == kind && itemName.EqualsText(name.c_str()) &&
            itemValue.EqualsText(value.c_str())) {
            return true;
        }
    }
    return false;
}

// --- VehiclePidInfoXml ---

StringArray VehiclePidInfoXml::GetValidatedSystems() const {
    return ChildTexts(Section(kPidRecord, kValidatedSystems, false));
}

bool VehiclePidInfoXml::HasValidatedSystem(const BaseString& name) const {
    return ContainsExactly(GetValidatedSystems(), name);
}

void VehiclePidInfoXml::AddValidatedSystem(const BaseString& name) {
    if (HasValidatedSystem(name)) return;
    XmlAddChildElementWithText(Section(kPidRecord, kValidatedSystems, true), kSystem, name.c_str());
}

// Creates the element even for a caller that only reads, which changes the text of an empty
// record. The handle ends with the next Clear or FromString, so fetch it again after either.
XmlElementHandle VehiclePidInfoXml::GetPidSettingsNode() {
    return Section(kPidRecord, kPidSettings, true);
}

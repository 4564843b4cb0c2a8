/*
 * Turns a pull into an XML document and back, and wraps both directions in file input and output.
 * Saving builds a document, writes it and deletes it; loading parses a file, checks the root's
 * name, reads the samples and the vehicle data, and deletes the document again. The element names
 * stand as literals on the writing and on the reading side, so a rename has to be made in both,
 * and files saved before it would then lose that value. No state is kept between calls.
 */
#include "performance/core/dyno_pull_file.h"

#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "settings/core/edition_profile.h"

namespace {

wxString DynoFileText(XmlElementHandle parent, const char* name) {
    return wxString::FromUTF8(XmlGetChildText(parent, name));
}

void DynoFileSetText(XmlElementHandle parent, const char* name, const wxString& text) {
    XmlSetChildText(parent, name, text.utf8_str());
}

// The English and the metric form are both stored, as number and as text, so reading a sample back
// needs no unit conversion. DynoFileReadSample expects these same child names.
void DynoFileWriteSample(XmlElementHandle item, const ObdiiPidValue& value) {
    XmlSetChildText(item, "unique_id", value.UniqueId.c_str());
    XmlSetChildUInt32(item, "pid_value_type", value.PidValueType);
    XmlSetChildDouble(item, "english_value", value.EnglishValue);
    XmlSetChildDouble(item, "metric_value", value.MetricValue);
    XmlSetChildText(item, "english_value_string", value.EnglishValueString.c_str());
    XmlSetChildText(item, "metric_value_string", value.MetricValueString.c_str());
    XmlSetChildUInt32(item, "time_stamp", value.TimeStamp);
}

ObdiiPidValue DynoFileReadSample(XmlElementHandle item) {
    ObdiiPidValue value;
    value.UniqueId = BaseString(XmlGetChildText(item, "unique_id"));
    value.PidValueType = XmlGetChildUInt32(item, "pid_value_type");
    value.EnglishValue = XmlGetChildDouble(item, "english_value");
    value.MetricValue = XmlGetChildDouble(item, "metric_value");
    value.EnglishValueString = BaseString(XmlGetChildText(item, "english_value_string"));
    value.MetricValueString = BaseString(XmlGetChildText(item, "metric_value_string"));
    value.TimeStamp = XmlGetChildUInt32(item, "time_stamp");
    return value;
}

}  // namespace

XmlDocumentHandle BuildDynoPullDocument(const PidValueArray& samples, const DynoPullSpecs& specs) {
    XmlDocumentHandle document = XmlNewDocument();
    // The root's name comes from the edition profile, and ReadDynoPullDocument compares against
    // the same call. A file saved under an edition with another root name is therefore refused as
    // kInvalid.
    XmlElementHandle root = XmlCreateRootElement(document, GetEditionDynoPullRoot().utf8_str());
    XmlElementHandle list = XmlAddChildElement(root, "dyno_data_samples");
    // Items carry no index of their own: their position in the list is the only record of the
    // sample order.
    for (uint32_t i = 0; i < samples.Count(); ++i) {
        DynoFileWriteSample(XmlAddChildElement(list, "dyno_data_sample_item"), samples.Item(i));
    }
    XmlElementHandle user = XmlAddChildElement(root, "dyno_user_specs");
    XmlSetChildUInt32(user, "dyno_time", specs.DynoTime);
    XmlSetChildUInt32(user, "unit_system", specs.UnitSystem);
    DynoFileSetText(user, "tire_width", specs.TireWidth);
    DynoFileSetText(user, "tire_ratio", specs.TireRatio);
    DynoFileSetText(user, "rim_diameter", specs.RimDiameter);
    DynoFileSetText(user, "tire_diameter", specs.TireDiameter);
    DynoFileSetText(user, "final_drive_ratio", specs.FinalDriveRatio);
    DynoFileSetText(user, "vehicle_mass_pounds", specs.VehicleMassPounds);
    return document;
}

DynoPullLoad ReadDynoPullDocument(XmlDocumentHandle document, PidValueArray* samples,
                                  DynoPullSpecs* specs) {
    XmlElementHandle root = XmlGetRootElement(document);
    // The null test has to come first, because the second half reads the name from the root.
    if (root == nullptr ||
        wxString::FromUTF8(XmlGetElementName(root)).CmpNoCase(GetEditionDynoPullRoot()) != 0) {
        return DynoPullLoad::kInvalid;
    }
    // Samples and specs are collected in locals and assigned together at the end, so a caller
    // never sees the samples of one pull beside the vehicle data of another.
    PidValueArray loaded;
    XmlElementHandle list = XmlFindChildElement(root, "dyno_data_samples");
    const uint32_t count = XmlCountChildElements(list);
    for (uint32_t i = 0; i < count; ++i)
        loaded.Add(DynoFileReadSample(XmlGetChildElement(list, i)), 1);
    XmlElementHandle user = XmlFindChildElement(root, "dyno_user_specs");
    DynoPullSpecs read;
    read.DynoTime = XmlGetChildUInt32(user, "dyno_time");
    read.UnitSystem = XmlGetChildUInt32(user, "unit_system");
    read.TireWidth = DynoFileText(user, "tire_width");
    read.TireRatio = DynoFileText(user, "tire_ratio");
    read.RimDiameter = DynoFileText(user, "rim_diameter");
    read.TireDiameter = DynoFileText(user, "tire_diameter");
    read.FinalDriveRatio = DynoFileText(user, "final_drive_ratio");
    read.VehicleMassPounds = DynoFileText(user, "vehicle_mass_pounds");
    *samples = loaded;
    *specs = read;
    return DynoPullLoad::kLoaded;
}

bool SaveDynoPullFile(const wxString& path, const PidValueArray& samples,
                      const DynoPullSpecs& specs) {
    XmlDocumentHandle document = BuildDynoPullDocument(samples, specs);
    // The result is held in a variable so that the document is deleted after a failed save as well
    // as after a good one.
    const bool saved = SaveXmlDocument(path.utf8_str(), document, 1);
    XmlDeleteDocument(document);
    return saved;
}

DynoPullLoad LoadDynoPullFile(const wxString& path, PidValueArray* samples, DynoPullSpecs* specs) {
    XmlDocumentHandle document = LoadXmlDocument(path.utf8_str());
    if (document == nullptr) return DynoPullLoad::kUnreadable;
    // From here on this function owns the document, so it is deleted below whether the root was
    // accepted or not.
    const DynoPullLoad result = ReadDynoPullDocument(document, samples, specs);
    XmlDeleteDocument(document);
    return result;
}

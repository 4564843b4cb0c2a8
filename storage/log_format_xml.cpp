/*
 * Loads the XML form of a log and is the last reader in the chain, so input that no reader
 * recognises ends here as kLogNotALogFile. The whole document is parsed first; Read then checks
 * the root name, the password and the required sections before it stores anything.
 * ReadFrameElement builds one frame at a time from the data section, and AddFrame puts it into the
 * document.
 */
#include "storage/log_format_xml.h"

#include <cstring>

#include "base/xml/pugixml_settings_node.h"
#include "storage/log_format_records.h"

using logformat::FinalProgress;
using logformat::Progress;

namespace {

// Child nodes of any kind come back from the read-only node; only elements have a name.
bool IsElement(XmlSettingsNode& xml, XmlElementHandle node) {
    return *xml.GetElementName(node) != 0;
}

// The total is needed before the main loop as the divisor for progress, so the children are walked
// twice with the same element test.
uint32_t CountChildElements(XmlSettingsNode& xml, XmlElementHandle parent) {
    uint32_t n = 0;
    for (XmlElementHandle child = xml.FirstChildElement(parent); child;
         child = xml.NextSiblingElement(parent, child)) {
        if (IsElement(xml, child)) ++n;
    }
    return n;
}

LogFrame* ReadFrameElement(XmlSettingsNode& xml, XmlElementHandle element) {
    LogFrame* frame = new LogFrame;
    if (xml.GetChildBool(element, "pause_frame") == 1) frame->SetFlags(kLogFramePause);
    frame->SetTime(xml.GetChildUInt64(element, "frame_time"));
    for (XmlElementHandle child = xml.FirstChildElement(element); child;
         child = xml.NextSiblingElement(element, child)) {
        // The frame's time and pause elements are children too and are passed over here.
        if (std::strcmp(xml.GetElementName(child), "parameter_value") != 0) continue;
        ObdiiPidValue* value = new ObdiiPidValue;
        // Numbers and texts are both stored whatever the parameter, and the type is always number.
        value->PidValueType = ObdiiPidValue::kTypeNumber;
        // Each text is copied before the next call reuses the node's output buffer.
        value->UniqueId = xml.GetChildText(child, "pid");
        value->MetricValue = xml.GetChildDouble(child, "metric_value");
        value->EnglishValue = xml.GetChildDouble(child, "english_value");
        value->MetricValueString = xml.GetChildText(child, "metric_value_string");
        value->EnglishValueString = xml.GetChildText(child, "english_value_string");
        frame->AddValue(value, true);
    }
    return frame;
}

}  // namespace

int LogFileXmlFormat::Read(ByteStream* source, const char* password, LogProgressCallback callback,
                           void* user) {
    Clear();
    if (!Progress(callback, user, 0.0)) return kLogCancelled;
    PugiXmlSettingsNode xml(kXmlTextAnsi);
    // A null source gives the same code as unparsable input here, unlike in the binary readers.
    if (!source || !xml.LoadFromStream(source)) return kLogNotALogFile;
    if (!Progress(callback, user, 35.0)) return kLogCancelled;

    XmlElementHandle root = xml.RootElement();
    if (!root || BaseString(xml.GetElementName(root)).CompareNoCase("kst_log_file") != 0) {
        return kLogNotALogFile;
    }
    BaseString stored = xml.GetAttributeText(root, "password");
    int rc = logformat::CheckPassword(stored, password);
    if (rc != 0) return rc;

    XmlElementHandle vin = xml.FindChildElement(root, "vin");
    XmlElementHandle comment = xml.FindChildElement(root, "comment");
    XmlElementHandle extra = xml.FindChildElement(root, "extra_info");
    XmlElementHandle data = xml.FindChildElement(root, "log_file_data");
    // All four sections must exist, though they may be empty. The test precedes the first setter,
    // so a refused file leaves no VIN or comment behind.
    if (!vin || !comment || !extra || !data) return kLogNotALogFile;
    SetVin(xml.GetElementText(vin));
    SetComment(xml.GetElementText(comment));
    for (XmlElementHandle child = xml.FirstChildElement(extra); child;
         child = xml.NextSiblingElement(extra, child)) {
        BaseString name = xml.GetElementName(child);
        if (name.IsEmpty()) continue;
        BaseString value = xml.GetElementText(child);
        AddExtraInfo(name.c_str(), value.c_str());
    }

    SetStartTime(xml.GetChildUInt64(data, "log_file_start_time"));
    const uint32_t n = CountChildElements(xml, data);
    uint32_t j = 0;
    for (XmlElementHandle child = xml.FirstChildElement(data); child;
         child = xml.NextSiblingElement(data, child)) {
        if (!IsElement(xml, child)) continue;
        if (std::strcmp(xml.GetElementName(child), "log_data_frame") == 0) {
            if (!AddFrame(ReadFrameElement(xml, child))) return kLogWriteError;
        }
        // Parsing accounts for the first 35 percent. Elements other than frames count as well, so
        // j and n stay in step: with n = 4 the calls get 35, 51, 67 and 83. n cannot be 0 here,
        // because this child was counted.
        if (!Progress(callback, user, static_cast<double>(j) / n * 64.0 + 35.0)) {
            return kLogCancelled;
        }
        ++j;
    }
    SetCurrentFrame(0);
    xml.CloseDocument();
    FinalProgress(callback, user);
    return kLogOk;
}

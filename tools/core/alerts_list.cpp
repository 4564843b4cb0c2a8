/*
 * Converts alerts between their records and the XML of the configuration file. Reading walks the
 * children of alerts_list and, inside each, the children named condition, and returns every alert
 * with its conditions in document order. Writing appends one alert element at a time with the same
 * child names, so a name changed on one side has to change on the other. Alerts and conditions
 * share the type AlertRecord, and each side fills or writes only the fields that its kind uses.
 */
#include "tools/core/alerts_list.h"

#include <algorithm>
#include <string>

#include "base/codec.h"
#include "base/xml/tinyxml_settings_node.h"
#include "base/xml/xml_helper_api.h"

namespace {

wxString AlertsListText(XmlElementHandle parent, const char* name) {
    return wxString::FromUTF8(XmlGetChildText(parent, name));
}

// The UTF-8 buffer is a temporary that lives until the end of the statement, so its pointer may be
// used only within this call.
void AlertsListSetText(XmlElementHandle parent, const char* name, const wxString& text) {
    XmlSetChildText(parent, name, text.utf8_str().data());
}

// Decodes the blob bounded by the byte limit, so that a size attribute of any value costs
// no more than what the text decodes to.
void AlertsListReadSound(XmlElementHandle alert, AlertRecord& record) {
    TinyXmlSettingsNode node;
    uint8_t* decoded = nullptr;
    uint32_t length = 0;
    if (!node.DecodeChildBlob(alert, "sound_data", kAlertSoundByteLimit, &decoded, &length)) {
        return;
    }
    // The smaller of the two sizes wins: 300 decoded bytes with a stated size of 200 keep 200, and
    // with a stated size of 500 keep 300. The record takes its own copy, which is why the buffer
    // can be freed right after.
    record.SetSoundBytes(decoded, std::min(length, XmlGetBlobSize(alert, "sound_data")));
    FreeCodecBuffer(decoded);
}

std::unique_ptr<AlertRecord> AlertsListReadCondition(XmlElementHandle element) {
    auto condition = std::make_unique<AlertRecord>();
    condition->pid = AlertsListText(element, "pid");
    condition->metric = XmlGetChildBool(element, "metric") != 0;
    // An operator number outside the known ones is kept as read; AlertOperatorText has a fallback
    // text for it.
    condition->conditionOperator = XmlGetChildUInt32(element, "condition_operator");
    condition->value = AlertsListText(element, "condition_value");
    return condition;
}

}  // namespace

std::vector<AlertListEntry> ReadAlertsList(XmlElementHandle alertsData) {
    std::vector<AlertListEntry> entries;
    XmlElementHandle list = XmlFindChildElement(alertsData, "alerts_list");
    if (list == nullptr) return entries;
    for (XmlElementHandle element = XmlGetChildElement(list, 0); element != nullptr;
         element = XmlGetNextSiblingElement(list, element)) {
        AlertListEntry entry;
        // AlertRecord can be neither copied nor moved, so it lives on the heap and the entry owns
        // it by pointer. Its address stays the same when the entry moves into the vector.
        entry.alert = std::make_unique<AlertRecord>();
        AlertRecord& alert = *entry.alert;
        alert.name = AlertsListText(element, "alert_name");
        alert.playSound = XmlGetChildBool(element, "play_sound") != 0;
        alert.loopSound = XmlGetChildBool(element, "loop_sound") != 0;
        alert.soundFileName = AlertsListText(element, "sound_file_name");
        alert.addBookmark = XmlGetChildBool(element, "add_bookmark") != 0;
        AlertsListReadSound(element, alert);
        for (XmlElementHandle child = XmlGetChildElement(element, 0); child != nullptr;
             child = XmlGetNextSiblingElement(element, child)) {
            // The walk also meets alert_name, sound_data and the other value children, which this
            // test passes over. Building a string makes it compare the characters, not the
            // pointers.
            if (std::string(XmlGetElementName(child)) == "condition") {
                entry.conditions.push_back(AlertsListReadCondition(child));
            }
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

XmlElementHandle CreateAlertsListElement() { return XmlCreateElement("alerts_list"); }

// A record holds no link to its conditions, so the caller passes them, in the order in which they
// are to be read back.
void WriteAlertElement(XmlElementHandle alertsList, const AlertRecord& alert,
                       const std::vector<const AlertRecord*>& conditions) {
    XmlElementHandle element = XmlAddChildElement(alertsList, "alert");
    AlertsListSetText(element, "alert_name", alert.name);
    XmlSetChildBool(element, "play_sound", alert.playSound);
    XmlSetChildBool(element, "loop_sound", alert.loopSound);
    AlertsListSetText(element, "sound_file_name", alert.soundFileName);
    XmlSetChildBool(element, "add_bookmark", alert.addBookmark);
    // The file's original bytes are stored, not the sound built from them; reading passes them to
    // SetSoundBytes, which builds the sound again.
    const DataBuffer& bytes = alert.GetSoundBytes();
    XmlWriteBlob(element, "sound_data", bytes.Data(), bytes.Size());
    for (const AlertRecord* condition : conditions) {
        XmlElementHandle child = XmlAddChildElement(element, "condition");
        AlertsListSetText(child, "pid", condition->pid);
        XmlSetChildBool(child, "metric", condition->metric);
        XmlSetChildUInt32(child, "condition_operator", condition->conditionOperator);
        AlertsListSetText(child, "condition_value", condition->value);
    }
}

// The alerts_list element, with which the alerts are kept inside alerts_data of the
// configuration file: one child per alert (alert_name, play_sound, loop_sound,
// sound_file_name, add_bookmark, the sound file's bytes as the blob sound_data, then one
// condition element per condition with pid, metric, condition_operator and condition_value).
#ifndef ORV_TOOLS_CORE_ALERTS_LIST_H
#define ORV_TOOLS_CORE_ALERTS_LIST_H

#include <memory>
#include <vector>

#include "base/xml/xml_handles.h"
#include "tools/core/alert_records.h"

struct AlertListEntry {
    std::unique_ptr<AlertRecord> alert;
    std::vector<std::unique_ptr<AlertRecord>> conditions;
};

// The alerts of the alerts_list child of alerts_data, in document order. Every child element
// of alerts_list is an alert whatever its name; below an alert only the children named
// condition count. A missing value reads as the XML rules give it (empty, false, 0), not as
// the record's initial value. The sound bytes are the blob's decoded bytes, never more than
// its data_blob_size says nor than kAlertSoundByteLimit. Empty for null or without
// alerts_list.
std::vector<AlertListEntry> ReadAlertsList(XmlElementHandle alertsData);

// A new, unattached alerts_list element; WriteAlertElement appends one alert to it.
XmlElementHandle CreateAlertsListElement();
void WriteAlertElement(XmlElementHandle alertsList, const AlertRecord& alert,
                       const std::vector<const AlertRecord*>& conditions);

#endif

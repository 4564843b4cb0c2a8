/*
 * Turns a time slip into an XML document and back. Saving and loading walk one table that pairs
 * element names with members of the slip, so the two directions agree on the names, while the time
 * stamp, an integer, is handled outside the table. Each function owns its document handle and
 * deletes it itself once it has one.
 */
#include "performance/core/drag_run_file.h"

#include "base/xml/xml_document_io.h"
#include "base/xml/xml_helper_api.h"
#include "settings/core/edition_profile.h"

namespace {

// These names are the file format. With another slip element name, files saved earlier would load
// as kInvalid; with another field name, that value would read as 0.
const char kDragFileSlipElement[] = "time_slip_data";
const char kDragFileTimeElement[] = "time_slip_time";
const uint8_t kDragFileSaveType = 1;  // block stream, zlib

// Pairs an element name with a pointer to a member of type double. A new field of that type needs
// just one more row to be both saved and loaded.
struct DragFileField {
    const char* name;
    double TimeSlip::*field;
};

// After time_slip_time, in slip order.
const DragFileField kDragFileFields[] = {
    {"reaction_time", &TimeSlip::ReactionTime},
    {"sixty_foot_time", &TimeSlip::SixtyFootTime},
    {"zero_to_sixty_time", &TimeSlip::ZeroToSixtyTime},
    {"three_thirty_foot_time", &TimeSlip::ThreeThirtyFootTime},
    {"eighth_mile_time", &TimeSlip::EighthMileTime},
    {"eighth_mile_speed", &TimeSlip::EighthMileSpeed},
    {"thousand_foot_time", &TimeSlip::ThousandFootTime},
    {"quarter_mile_time", &TimeSlip::QuarterMileTime},
    {"quarter_mile_speed", &TimeSlip::QuarterMileSpeed},
    {"twenty_meter_time", &TimeSlip::TwentyMeterTime},
    {"zero_to_one_hundred_time", &TimeSlip::ZeroToOneHundredTime},
    {"one_hundred_meter_time", &TimeSlip::OneHundredMeterTime},
    {"two_hundred_meter_time", &TimeSlip::TwoHundredMeterTime},
    {"two_hundred_meter_speed", &TimeSlip::TwoHundredMeterSpeed},
    {"three_hundred_meter_time", &TimeSlip::ThreeHundredMeterTime},
    {"four_hundred_meter_time", &TimeSlip::FourHundredMeterTime},
    {"four_hundred_meter_speed", &TimeSlip::FourHundredMeterSpeed},
};

}  // namespace

DragRunFileResult LoadDragRunFile(const wxString& path, TimeSlip& slip) {
    XmlDocumentHandle document = LoadXmlDocument(path.fn_str());
    if (document == nullptr) return DragRunFileResult::kUnreadable;
    const XmlElementHandle root = XmlGetRootElement(document);
    const XmlElementHandle data = XmlFindChildElement(root, kDragFileSlipElement);
    DragRunFileResult result = DragRunFileResult::kInvalid;
    if (root != nullptr && data != nullptr &&
        wxString(XmlGetElementName(root)).CmpNoCase(GetEditionDragStripRunRoot()) == 0) {
        // The values go into a local slip first, so the caller's slip changes in one assignment
        // after the checks have passed.
        TimeSlip loaded;
        loaded.TimeSlipTime = XmlGetChildUInt32(data, kDragFileTimeElement);
        for (const DragFileField& field : kDragFileFields) {
            // The member access binds before the pointer-to-member operator, so this reads as
            // loaded.*(field.field).
            loaded.*field.field = XmlGetChildDouble(data, field.name);
        }
        slip = loaded;
        result = DragRunFileResult::kLoaded;
    }
    // Reached for both kLoaded and kInvalid; only the null document returns earlier, with nothing
    // to delete.
    XmlDeleteDocument(document);
    return result;
}

bool SaveDragRunFile(const wxString& path, const TimeSlip& slip) {
    XmlDocumentHandle document = XmlNewDocument();
    const XmlElementHandle root =
        XmlCreateRootElement(document, GetEditionDragStripRunRoot().mb_str());
    const XmlElementHandle data = XmlAddChildElement(root, kDragFileSlipElement);
    XmlSetChildUInt32(data, kDragFileTimeElement, slip.TimeSlipTime);
    for (const DragFileField& field : kDragFileFields) {
        XmlSetChildDouble(data, field.name, slip.*field.field);
    }
    // The result is kept in a variable because the document must still be deleted whether or not
    // the save succeeded.
    const bool saved = SaveXmlDocument(path.fn_str(), document, kDragFileSaveType);
    XmlDeleteDocument(document);
    return saved;
}

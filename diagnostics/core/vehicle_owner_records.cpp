/*
 * Carries the vehicle and owner fields between a fleet-database row and plain value structs, and
 * prints those structs as HTML pages. A signed key is checked before it becomes a row number; the
 * readers then fetch column by column, while the writers stop at the first error. Texts are
 * converted to and from UTF-8 on the way. The page builders work from a struct alone and do not
 * touch the database, so they print whatever values the caller passes in.
 */
#include "diagnostics/core/vehicle_owner_records.h"

#include <iterator>

#include <wx/intl.h>

#include "app/core/main_frame_rules.h"
#include "lib/fleetdb/fleetdb.h"

namespace {

wxString OwnerFromBase(const BaseString& text) { return wxString::FromUTF8(text.c_str()); }
BaseString ToBase(const wxString& text) { return BaseString(text.utf8_str()); }

using TextGetter = int (FleetDatabase::*)(uint32_t, BaseString&);
using TextSetter = int (FleetDatabase::*)(uint32_t, const BaseString&);

// The member pointer lets one helper serve the text columns of both tabs. The getter's result code
// is dropped: text starts empty, so a getter that fails without writing leaves the column empty.
wxString ReadText(FleetDatabase& db, uint32_t row, TextGetter get) {
    BaseString text;
    (db.*get)(row, text);
    return OwnerFromBase(text);
}

// No row can have a negative key: such a write fails as one for a key without a row does.
int NoVehicleResult(FleetDatabase& db) { return db.IsOpen() ? kFleetUpdateFailed : kFleetNotOpen; }

// One step of a write. The value is borrowed from the caller's struct, so a table of these must
// not outlive that struct.
struct TextColumn {
    TextSetter set;
    const wxString* value;
};

// There is no rollback: if the third of eight setters fails, the first two columns keep their new
// values, the other five are not tried and the third setter's code is returned.
int WriteTexts(FleetDatabase& db, uint32_t row, const TextColumn* columns, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const int rc = (db.*columns[i].set)(row, ToBase(*columns[i].value));
        if (rc != kFleetOk) return rc;
    }
    return kFleetOk;
}

const char kPageStart[] = "<html> <head> <title></title> </head> <body>";
const char kTableStart[] = "  <table border=1 cellspacing=0 cellpadding=0 width=\"99%\">";
const char kValueCell[] = "    <td width=\"70%\" valign=middle align=left>&nbsp;";

// Both texts go in as they are: labelCell is a complete, already translated cell, and value must
// have been escaped by the caller, or a less-than sign in it would be read as a tag.
void AddRow(wxString& html, const wxString& labelCell, const wxString& value) {
    html << "   <tr>" << labelCell << kValueCell << value << "    </td>"
         << "   </tr>";
}

}  // namespace

uint32_t PoundsToKilograms(uint32_t pounds) {
    // The factor is below 1, so the product fits a uint32_t for every input. 3000 pounds are about
    // 1360.78 kilograms and give 1360.
    return static_cast<uint32_t>(pounds * 0.4535923703803783);
}

int32_t KilogramsToPounds(int32_t kilograms) {
    if (kilograms <= 0) return 0;
    // The limit is tested on the double, before the cast, because converting a double that does
    // not fit an int32_t is undefined. It is reached at about 974 million kilograms. A round trip
    // can lose a unit: 1000 kilograms give 2204 pounds, and PoundsToKilograms(2204) gives 999.
    const double pounds = kilograms * 2.20462262;
    if (pounds >= static_cast<double>(kMaxWeight)) return kMaxWeight;
    return static_cast<int32_t>(pounds);
}

VehicleInfoValues ReadVehicleInfo(FleetDatabase& db, int32_t key) {
    VehicleInfoValues values;
    // Must come before the cast: -1 would turn into row 4294967295.
    if (key < 0) return values;
    const auto row = static_cast<uint32_t>(key);
    values.OwnerName = ReadText(db, row, &FleetDatabase::GetOwnerName);
    values.Vin = ReadText(db, row, &FleetDatabase::GetVin);
    values.Year = ReadText(db, row, &FleetDatabase::GetYear);
    values.Make = ReadText(db, row, &FleetDatabase::GetMake);
    values.Model = ReadText(db, row, &FleetDatabase::GetModel);
    values.Type = ReadText(db, row, &FleetDatabase::GetType);
    values.Registration = ReadText(db, row, &FleetDatabase::GetRegistration);
    values.Engine = ReadText(db, row, &FleetDatabase::GetEngine);
    values.Transmission = ReadText(db, row, &FleetDatabase::GetTransmission);
    uint32_t weight = 0;
    // Unlike the texts, the weight is taken over only on success, so a failed read leaves the
    // default 0.
    if (db.GetWeightPounds(row, weight) == kFleetOk) values.WeightPounds = weight;
    values.Notes = ReadText(db, row, &FleetDatabase::GetVehicleNotes);
    return values;
}

OwnerInfoValues ReadOwnerInfo(FleetDatabase& db, int32_t key) {
    OwnerInfoValues values;
    if (key < 0) return values;
    const auto row = static_cast<uint32_t>(key);
    values.Name = ReadText(db, row, &FleetDatabase::GetOwnerName);
    values.Address = ReadText(db, row, &FleetDatabase::GetOwnerAddress);
    values.Phone = ReadText(db, row, &FleetDatabase::GetOwnerPhone);
    values.Fax = ReadText(db, row, &FleetDatabase::GetOwnerFax);
    values.Email = ReadText(db, row, &FleetDatabase::GetOwnerEmail);
    values.Notes = ReadText(db, row, &FleetDatabase::GetOwnerNotes);
    return values;
}

int WriteVehicleInfo(FleetDatabase& db, int32_t key, const VehicleInfoValues& values) {
    if (key < 0) return NoVehicleResult(db);
    const auto row = static_cast<uint32_t>(key);
    // The order of this table is the order of the writes, and so decides which columns are already
    // stored when one fails. The weight is written outside it because its setter takes a number
    // and does not fit TextSetter; the notes follow the weight.
    const TextColumn texts[] = {
        {&FleetDatabase::SetVin, &values.Vin},
        {&FleetDatabase::SetYear, &values.Year},
        {&FleetDatabase::SetMake, &values.Make},
        {&FleetDatabase::SetModel, &values.Model},
        {&FleetDatabase::SetType, &values.Type},
        {&FleetDatabase::SetRegistration, &values.Registration},
        {&FleetDatabase::SetEngine, &values.Engine},
        {&FleetDatabase::SetTransmission, &values.Transmission},
    };
    int rc = WriteTexts(db, row, texts, std::size(texts));
    if (rc != kFleetOk) return rc;
    rc = db.SetWeightPounds(row, values.WeightPounds);
    if (rc != kFleetOk) return rc;
    return db.SetVehicleNotes(row, ToBase(values.Notes));
}

int WriteOwnerInfo(FleetDatabase& db, int32_t key, const OwnerInfoValues& values) {
    if (key < 0) return NoVehicleResult(db);
    const TextColumn texts[] = {
        {&FleetDatabase::SetOwnerName, &values.Name},
        {&FleetDatabase::SetOwnerAddress, &values.Address},
        {&FleetDatabase::SetOwnerPhone, &values.Phone},
        {&FleetDatabase::SetOwnerFax, &values.Fax},
        {&FleetDatabase::SetOwnerEmail, &values.Email},
        {&FleetDatabase::SetOwnerNotes, &values.Notes},
    };
    return WriteTexts(db, static_cast<uint32_t>(key), texts, std::size(texts));
}

wxString DescribeVehicleForStatus(const wxString& ownerName, const wxString& year,
                                  const wxString& make, const wxString& model,
                                  const wxString& type) {
    // Without this test a vehicle with no data would show just the separators. When only some
    // fields are empty the separators stay: a year of 2010 alone gives a dash, the year and three
    // trailing spaces.
    if (ownerName.empty() && year.empty() && make.empty() && model.empty() && type.empty()) {
        return wxString();
    }
    return wxString::Format("%s - %s %s %s %s", ownerName, year, make, model, type);
}

wxString PageCellText(const wxString& value, bool multiLine) {
    wxString text = EscapeHtmlText(value);
    // Escaping has to come first, or the inserted break tags would be escaped too. The space after
    // the break repeats the one that starts kValueCell, so the lines of a cell line up.
    if (multiLine) text.Replace("\n", "<br>&nbsp;");
    return text;
}

wxString BuildVehicleInfoPageHtml(const VehicleInfoValues& values) {
    const wxString weight = wxString::Format(_("Pounds: %u Kilograms: %u"), values.WeightPounds,
                                             PoundsToKilograms(values.WeightPounds));
    wxString html;
    html << kPageStart << _("  <h3><u>Vehicle&nbsp;Info</u></h3><br>") << "  <br>"
         << "  <font face=Verdana>" << kTableStart;
    // The label cell is translated together with its markup, so the whole string is the catalog
    // key: after a change to a space or attribute here, the label falls back to English until the
    // catalogs match.
    AddRow(html, _("    <td width=\"30%\" valign=middle align=right><b>VIN</b></td>"),
           PageCellText(values.Vin, false));
    AddRow(html, _("    <td width=\"30%\" valign=middle align=right><b>Year</b></td>"),
           PageCellText(values.Year, false));
    AddRow(html, _("    <td width=\"30%\" valign=middle align=right><b>Make</b></td>"),
           PageCellText(values.Make, false));
    AddRow(html, _("    <td width=\"30%\" valign=middle align=right><b>Model</b></td>"),
           PageCellText(values.Model, false));
    AddRow(html, _("    <td width=\"30%\" valign=middle align=right><b>Type</b></td>"),
           PageCellText(values.Type, false));
    AddRow(html, _("    <td width=\"30%\" valign=middle align=right><b>Registration</b></td>"),
           PageCellText(values.Registration, false));
    AddRow(html, _("    <td width=\"30%\" valign=middle align=right><b>Engine</b></td>"),
           PageCellText(values.Engine, false));
    AddRow(html, _("    <td width=\"30%\" valign=middle align=right><b>Transmission</b></td>"),
           PageCellText(values.Transmission, false));
    AddRow(html, _("    <td width=\"30%\" valign=middle align=right><b>Weight</b></td>"),
           PageCellText(weight, false));
    AddRow(html, _("    <td width=\"30%\" valign=middle align=right><b>Notes</b></td>"),
           PageCellText(values.Notes, true));
    html << "  </table>"
         << "  </font>"
         << " </body>"
         << "</html>";
    return html;
}

wxString BuildOwnerInfoPageHtml(const OwnerInfoValues& values) {
    wxString html;
    html << kPageStart << _("  <h3><u>Owner&nbsp;Info</u></h3><br>") << "  <br>"
         << "  <font face=Verdana>" << kTableStart;
    AddRow(html, _("    <td width=\"30%\" valign=middle align=right><b>Name</b></td>"),
           PageCellText(values.Name, false));
    // Address and notes may hold several lines, so these two rows ask PageCellText to keep the
    // line breaks.
    AddRow(html, _("    <td width=\"30%\" valign=middle align=right><b>Address</b></td>"),
           PageCellText(values.Address, true));
    AddRow(html, _("    <td width=\"30%\" valign=middle align=right><b>Phone</b></td>"),
           PageCellText(values.Phone, false));
    AddRow(html, _("    <td width=\"30%\" valign=middle align=right><b>Fax</b></td>"),
           PageCellText(values.Fax, false));
    AddRow(html, _("    <td width=\"30%\" valign=middle align=right><b>Email</b></td>"),
           PageCellText(values.Email, false));
    AddRow(html, _("    <td width=\"30%\" valign=middle align=right><b>Notes</b></td>"),
           PageCellText(values.Notes, true));
    html << "  </table>"
         << "  </font>"
         << "  <br>"
         << " </body>"
         << "</html>";
    return html;
}

// Parameter tables: one row per database PID.
//
// Columns: TYPE (100..200), DATA_ID (optional), UNIQUE_ID, NAME (translated), DESCRIPTION,
// CATEGORY, OBDII_TYPE, PARAMETER_ID, PID_LENGTH, START_BYTE, START_BIT, BIT_LENGTH, DATA_TYPE,
// ENGLISH_UNITS, METRIC_UNITS, ENGLISH_PRECISION, METRIC_PRECISION, PRIORITY, the five scripts
// PRESCAN_SCRIPT, POSTSCAN_SCRIPT, PRIMARY_VALIDATE_SCRIPT, SECONDARY_VALIDATE_SCRIPT,
// CONVERSION_SCRIPT, ECU_VARIANT (optional) and ENUM_VALUES (needed for ENM rows only).
#include "engine/obdii_database.h"

#include "engine/obdii_database_pid.h"
#include "engine/obdii_diagnostic_system.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_log.h"
#include "engine/obdii_parameter_set.h"
#include "engine/obdii_vehicle.h"
#include "storage/obdii_database_rows.h"

namespace {

// The widest field a raw value holds, and the highest bit of a byte.
const uint32_t kMaxFieldBits = 64;
const uint32_t kMaxStartBit = 7;

// Indexed by the script kind that LoadParameterFromCurrentRow passes to SetScriptText, so the
// order of these names must follow the numbering of the kinds.
const char* const kScriptColumns[ObdiiScriptPid::kScriptKindCount] = {
    "PRESCAN_SCRIPT", "POSTSCAN_SCRIPT", "PRIMARY_VALIDATE_SCRIPT", "SECONDARY_VALIDATE_SCRIPT",
    "CONVERSION_SCRIPT"};

// The "$" only selects the base and is skipped before reading: "$0C" is read as hexadecimal 0C and
// gives 12, "12" is read as decimal and gives 12 too.
uint32_t ReadAddressOrNumber(const BaseString& text) {
    return text.StartsWithChar('$') ? ObdiiDatabase::ParseNumber(text.c_str() + 1, 16)
                                    : ObdiiDatabase::ParseNumber(text.c_str(), 10);
}

// An enumeration key number: decimal, or hexadecimal after a leading "$".
uint32_t ReadEnumNumber(const BaseString& text) {
    // Blanks may follow a separator, as in "0=Off| $1F=On". With the blank left in place the "$"
    // would not be the first character and the key would be read as decimal.
    BaseString trimmed = text;
    trimmed.TrimLeft();
    return ReadAddressOrNumber(trimmed);
}

// Takes one text item from the front of rest: up to an unescaped "|" (consumed) or the end;
// a backslash escapes the next character (n, r and t stand for line feed, carriage return and
// tab).
BaseString TakeEnumText(BaseString* rest) {
    // With rest "Off|1=On" the item is "Off", p stops after the separator, used is 4 and rest
    // becomes "1=On".
    BaseString item;
    const char* p = rest->c_str();
    while (*p != '\0') {
        const char c = *p++;
        if (c == '|') break;
        if (c != '\\') {
            item.AppendChar(c);
            continue;
        }
        // The character after a backslash is taken here, before the loop can test it, so an
        // escaped "|" becomes part of the item instead of ending it. A lone backslash at the end
        // of the text is dropped.
        const char next = *p;
        if (next == '\0') break;
        ++p;
        switch (next) {
            case 'n': item.AppendChar('\n'); break;
            case 'r': item.AppendChar('\r'); break;
            case 't': item.AppendChar('\t'); break;
            default: item.AppendChar(next); break;
        }
    }
    // p points into the buffer of rest, so the distance has to be taken before rest is assigned
    // anew.
    const int32_t used = static_cast<int32_t>(p - rest->c_str());
    *rest = rest->Mid(used, rest->Length() - used);
    return item;
}

}  // namespace

// The one special text is not a plain hexadecimal number, so it is compared as a whole before the
// number reading gets a chance at it. "$22" goes on to the hexadecimal branch and gives 34; null
// is handled as empty text.
uint32_t ObdiiDatabase::ParseRequestType(const char* text) {
    const BaseString type(text ? text : "");
    if (type.CompareNoCase("$22_xx_01") == 0) return ObdiiPid::kRequestMode22Sub01;
    return ReadAddressOrNumber(type);
}

uint32_t ObdiiDatabase::ParseDataType(const char* text) {
    // The position in this table plus one is the data type code, so "BCD" at index 2 gives 3.
    // Reordering or inserting names changes the codes.
    static const char* const kNames[] = {"UNM", "SNM", "BCD", "BLN", "ASCII", "ENM", "OTHER"};
    const BaseString type(text ? text : "");
    for (uint32_t i = 0; i < sizeof kNames / sizeof kNames[0]; ++i) {
        if (type.CompareNoCase(kNames[i]) == 0) return i + 1;
    }
    return ObdiiPid::kDataTypeUnknown;
}

// A table that cannot be read adds 0 to the total and the next one is still tried. The total
// serves the log only, and a null system loads nothing.
bool ObdiiDatabase::LoadParameterSet(ObdiiDiagnosticSystem* system) {
    if (system == nullptr) return true;
    ObdiiLog(3, "Loading parameter set for diagnostic system: %s (%s)",
             system->GetSystemId().c_str(), system->GetSystemName().c_str());
    uint32_t total = 0;
    const StringArray& tables = system->GetParameterTables();
    for (uint32_t i = 0; i < tables.Count(); ++i)
        total += LoadParametersFromTable(system, tables.Item(i)->c_str());
    ObdiiLog(3, "Loaded %u OBD-II parameters.", total);
    return true;
}

uint32_t ObdiiDatabase::LoadParametersFromTable(ObdiiDiagnosticSystem* system, const char* table) {
    ObdiiLog(3, "Loading parameters from table: %s", table);
    StringArray variants;
    // Without a vehicle the variant list stays empty, and then only rows without an ECU_VARIANT
    // list are loaded.
    if (ObdiiVehicle* vehicle = GetVehicle()) variants = vehicle->GetEcuVariants();
    PSqlResultSet rows;
    if (!ExecuteQuery(BaseString::Formatted("SELECT * FROM %s;", table).c_str(), &rows)) return 0;
    uint32_t count = 0;
    while (ObdiiNextRow(rows)) {
        // Rows meant for other ECU variants are passed over silently; they are neither counted nor
        // logged as failures.
        if (!MatchesEcuVariants(rows, variants)) continue;
        if (LoadParameterFromCurrentRow(system, rows)) {
            ++count;
        } else {
            // The row may have been refused because this very column is missing. The read
            // therefore has its own handler: an exception leaving here would end the loop and lose
            // the rest of the table.
            BaseString id;
            try {
                id = rows.GetString(BaseString("UNIQUE_ID"));
            } catch (const PSqlException&) {
                id.Clear();
            }
            ObdiiLog(3, "ObdiiDatabase::LoadParametersFromTable(): Failed to load parameter: %s\n",
                     id.c_str());
        }
    }
    return count;
}

// For the list "A,-B", a vehicle with variant A matches, while one with A and B does not. A list
// holding only "-B" matches no vehicle at all, since an exclusion never sets matches.
bool ObdiiDatabase::MatchesEcuVariants(const PSqlResultSet& row,
                                       const StringArray& vehicleVariants) {
    StringArray entries;
    try {
        entries = GetColumnList(row, "ECU_VARIANT", ',');
    } catch (const PSqlException&) {
        entries.Clear();
    }
    // A missing column ends up here as well, because the handler above leaves the list empty.
    if (entries.Count() == 0) return true;
    bool matches = false;
    for (uint32_t v = 0; v < vehicleVariants.Count(); ++v) {
        const BaseString& variant = *vehicleVariants.Item(v);
        for (uint32_t e = 0; e < entries.Count(); ++e) {
            const BaseString& entry = *entries.Item(e);
            const bool exclusion = entry.StartsWithChar('-');
            const BaseString name = exclusion ? entry.AfterFirstChar('-') : entry;
            if (name.CompareNoCase(variant.c_str()) != 0) continue;
            // Returning at once lets an exclusion win over a plain entry matched earlier, whatever
            // the order of the entries or variants.
            if (exclusion) return false;
            matches = true;
        }
    }
    return matches;
}

// The text "0=Off|1-3=On|*=Unknown" adds the ranges 0 to 0 and 1 to 3 and sets the default to
// "Unknown". Each pass removes a key with its "=" or the whole remainder, so the loop ends on
// malformed text too.
void ObdiiDatabase::ParseEnumValues(ObdiiPid* pid, const char* text) {
    BaseString rest(text ? text : "");
    while (!rest.IsEmpty()) {
        BaseString key;
        const int32_t equals = rest.FindChar('=');
        // Without a "=" the whole remainder serves as the key. The range is still added, with an
        // empty text, and this pass is the last.
        if (equals < 0) {
            ObdiiLog(1, "Error in ENM values for PID: %s!!!!!", pid->GetUniqueId().c_str());
            key = rest;
            rest.Clear();
        } else {
            key = rest.Left(equals);
            rest = rest.Mid(equals + 1, rest.Length() - equals - 1);
        }
        if (key.EqualsText("*")) {
            pid->SetEnumDefault(TakeEnumText(&rest).c_str());
            continue;
        }
        uint32_t start;
        uint32_t end;
        // Both ends of a range are read on their own, so each may carry its own "$": "$10-$1F"
        // gives 16 to 31 and "8-$0F" gives 8 to 15.
        const int32_t dash = key.FindChar('-');
        if (dash < 0) {
            start = end = ReadEnumNumber(key);
        } else {
            start = ReadEnumNumber(key.Left(dash));
            end = ReadEnumNumber(key.Mid(dash + 1, key.Length() - dash - 1));
        }
        pid->AddEnumRange(start, end, TakeEnumText(&rest).c_str());
    }
}

bool ObdiiDatabase::LoadParameterFromCurrentRow(ObdiiDiagnosticSystem* system,
                                                const PSqlResultSet& row) {
    // Declared outside the try block so that the handler can delete a PID that was only partly
    // filled when a column read threw.
    ObdiiPidObdii* pid = nullptr;
    try {
        const int32_t type = row.GetInt(BaseString("TYPE"), 0);
        if (type < static_cast<int32_t>(ObdiiPid::kParameterTypeDatabaseFirst) ||
            type > static_cast<int32_t>(ObdiiPid::kParameterTypeDatabaseLast)) {
            ObdiiLog(3,
                     "ObdiiDatabase::LoadParameterFromCurrentRow(): Unknown parameter type: %d\n",
                     type);
            return false;
        }
        // Checked before the PID is created, so these early returns have nothing to free.
        ObdiiParameterSet* set = context_ != nullptr ? context_->GetParameterSet() : nullptr;
        if (set == nullptr || system == nullptr) return false;

        pid = new ObdiiPidObdii(context_);
        BaseString dataId;
        // The inner handler makes this column optional: its absence gives an empty data id, while
        // a throw from the required columns below refuses the row.
        try {
            dataId = row.GetString(BaseString("DATA_ID"));
        } catch (const PSqlException&) {
            dataId.Clear();
        }
        pid->SetDataId(dataId.c_str());
        pid->SetUniqueId(row.GetString(BaseString("UNIQUE_ID")).c_str());
        pid->SetName(GetTableTranslatedColumnString(row, "NAME").c_str());
        pid->SetDescription(row.GetString(BaseString("DESCRIPTION")).c_str());
        pid->SetCategory(row.GetString(BaseString("CATEGORY")).c_str());
        pid->SetManufacturer(system->GetManufacturerName().c_str());
        pid->SetParameterType(static_cast<uint32_t>(type));
        pid->SetRequestType(ParseRequestType(row.GetString(BaseString("OBDII_TYPE")).c_str()));
        pid->SetParameterId(
            static_cast<int32_t>(ReadAddressOrNumber(row.GetString(BaseString("PARAMETER_ID")))));
        // Addressing, target address, manufacturer and protocols come from the diagnostic system,
        // not from the row, so the PIDs of one system share them.
        pid->SetFunctional(system->IsFunctionalTarget());
        pid->SetTargetAddress(system->GetTargetAddress());
        pid->SetPidLength(static_cast<uint32_t>(row.GetInt(BaseString("PID_LENGTH"), 0)));
        pid->SetStartByte(static_cast<uint32_t>(row.GetInt(BaseString("START_BYTE"), 0)));
        // A negative number turns into a very large unsigned one, -1 into 4294967295, so the upper
        // limits tested below refuse negative start bits and bit lengths as well.
        pid->SetStartBit(static_cast<uint32_t>(row.GetInt(BaseString("START_BIT"), 0)));
        pid->SetBitLength(static_cast<uint32_t>(row.GetInt(BaseString("BIT_LENGTH"), 0)));
        // A field that does not fit the raw value would be cut apart with shifts wider than
        // the value, so the row is refused here rather than misread at every scan.
        if (pid->GetStartBit() > kMaxStartBit || pid->GetBitLength() > kMaxFieldBits) {
            ObdiiLog(3,
                     "ObdiiDatabase::LoadParameterFromCurrentRow(): Invalid field (start bit %u, "
                     "bit length %u) for PID: %s\n",
                     pid->GetStartBit(), pid->GetBitLength(), pid->GetUniqueId().c_str());
            delete pid;
            return false;
        }
        pid->SetDataType(ParseDataType(row.GetString(BaseString("DATA_TYPE")).c_str()));
        pid->SetProtocolSet(system->GetProtocolSet());
        pid->SetEnglishUnits(row.GetString(BaseString("ENGLISH_UNITS")).c_str());
        pid->SetMetricUnits(row.GetString(BaseString("METRIC_UNITS")).c_str());
        pid->SetDefaultEnglishPrecision(
            static_cast<uint32_t>(row.GetInt(BaseString("ENGLISH_PRECISION"), 0)));
        pid->SetDefaultMetricPrecision(
            static_cast<uint32_t>(row.GetInt(BaseString("METRIC_PRECISION"), 0)));
        pid->SetDefaultPriority(static_cast<uint32_t>(row.GetInt(BaseString("PRIORITY"), 0)));
        // All five script columns are read for every row that gets this far, so a table lacking
        // one of them has its rows refused by the outer handler.
        for (uint32_t kind = 0; kind < ObdiiScriptPid::kScriptKindCount; ++kind)
            pid->SetScriptText(kind, row.GetString(BaseString(kScriptColumns[kind])).c_str());
        if (pid->GetDataType() == ObdiiPid::kDataTypeEnm)
            ParseEnumValues(pid, row.GetString(BaseString("ENUM_VALUES")).c_str());

        pid->ResetValue();
        // The PID is handed over only when it is complete; from here on this function no longer
        // deletes it.
        set->AddParameter(pid);
        return true;
    } catch (const PSqlException& e) {
        ObdiiLog(3, "ObdiiDatabase::LoadParameterFromCurrentRow(): Unhandled SQL Exception: %s\n",
                 e.GetText().c_str());
        // Still null when the exception came from the TYPE column, in which case the delete does
        // nothing.
        delete pid;
        return false;
    }
}

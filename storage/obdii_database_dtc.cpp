// Trouble-code tables and module-name tables.
#include "engine/core/obdii_log.h"
#include "storage/obdii_database_reader.h"
#include "storage/obdii_database_rows.h"

// Reads trouble-code texts and module names from the tables of an open definition database. At
// opening, the list of trouble-code tables goes into two arrays in which one index holds a table
// and its manufacturer; a lookup by manufacturer finds the table there, queries it by code and
// turns the rows into text. Module names are found by comparing an address with the range in each
// row. The trouble-code class has no connection of its own and queries through Self(), so its
// objects must be the base part of an ObdiiDatabaseReader, as the cast is unchecked.
ObdiiDatabaseReader* ObdiiDatabaseDtc::Self() { return static_cast<ObdiiDatabaseReader*>(this); }

// Clears both arrays first, so a second opening does not add to the old list. A file without the
// master table succeeds with empty arrays. An exception while rows are read is logged but still
// counts as success, and the rows read before it stay usable.
bool ObdiiDatabaseDtc::OnDatabaseOpened() {
    dtcTables_.Clear();
    dtcManufacturers_.Clear();
    ObdiiDatabaseReader* self = Self();
    if (!self->TableExists("_DTC_MASTER_LIST_")) return true;
    PSqlResultSet rows;
    if (!self->ExecuteQuery("SELECT * FROM _DTC_MASTER_LIST_", &rows)) return false;
    try {
        while (rows.NextRow()) {
            // Both columns are read before either array grows. If the second read raises, neither
            // array has gained an entry, and the shared index still pairs tables with
            // manufacturers.
            const BaseString table = rows.GetString(BaseString("TABLE_NAME"));
            const BaseString manufacturer = rows.GetString(BaseString("MANUFACTURER_NAME"));
            dtcTables_.Add(table);
            dtcManufacturers_.Add(manufacturer);
        }
    } catch (const PSqlException& e) {
        ObdiiLog(3, "ObdiiDatabaseDtc::OnDatabaseOpened(): Unhandled SQL Exception: %s\n",
                 e.GetText().c_str());
    }
    ObdiiLog(3, "Loaded information about %u trouble code tables.\n", dtcTables_.Count());
    return true;
}

BaseString ObdiiDatabaseDtc::GetTroubleCodeDescriptionFromCurrentRow(const PSqlResultSet& row) {
    BaseString description;
    const BaseString language = Self()->GetColumnLanguage();
    try {
        if (!language.EqualsText("EN")) {
            // The inner try keeps a missing translated column from reaching the outer handler,
            // which would skip the plain column. With "DE", a table without DESCRIPTION_DE still
            // yields its DESCRIPTION.
            try {
                description =
                    row.GetString(BaseString::Formatted("DESCRIPTION_%s", language.c_str()));
            } catch (const PSqlException&) {
                description.Clear();
            }
        }
        if (description.IsEmpty()) description = row.GetString(BaseString("DESCRIPTION"));
    } catch (const PSqlException& e) {
        ObdiiLog(3,
                 "ObdiiDatabaseDtc::GetTroubleCodeDescriptionFromCurrentRow(): Unhandled SQL "
                 "Exception: %s\n",
                 e.GetText().c_str());
        description.Clear();
    }
    return description;
}

BaseString ObdiiDatabaseDtc::GetTroubleCodeManufacturerFromCurrentRow(const PSqlResultSet& row) {
    try {
        return row.GetString(BaseString("MANUFACTURER"));
    } catch (const PSqlException& e) {
        ObdiiLog(3,
                 "ObdiiDatabaseDtc::GetTroubleCodeManufacturerFromCurrentRow(): Unhandled SQL "
                 "Exception: %s\n",
                 e.GetText().c_str());
        return BaseString();
    }
}

bool ObdiiDatabaseDtc::LookupTroubleCode(const char* code, const char* table,
                                         BaseString* description, BaseString* manufacturer) {
    ObdiiDatabaseReader* self = Self();
    PSqlResultSet rows;
    const BaseString query = BaseString::Formatted("SELECT * FROM %s WHERE DTC = '%s'", table,
                                                   ObdiiDatabaseReader::QuoteSqlText(code).c_str());
    if (!self->ExecuteQuery(query.c_str(), &rows)) return false;
    // A row without a description is passed over, so a later row for the same code can still
    // answer. The outputs are written only on a match and keep their values otherwise.
    while (ObdiiNextRow(rows)) {
        const BaseString text = GetTroubleCodeDescriptionFromCurrentRow(rows);
        if (text.IsEmpty()) continue;
        if (description) *description = text;
        if (manufacturer) *manufacturer = GetTroubleCodeManufacturerFromCurrentRow(rows);
        return true;
    }
    return false;
}

bool ObdiiDatabaseDtc::FindTableForManufacturer(const char* manufacturer, BaseString* table) const {
    uint32_t index = 0;
    // A null name is searched as an empty one. The index found among the manufacturers is then
    // used on the table array.
    if (!dtcManufacturers_.Find(BaseString(manufacturer ? manufacturer : ""), &index, false))
        return false;
    if (table) *table = *dtcTables_.Item(index);
    return true;
}

bool ObdiiDatabaseDtc::LookupTroubleCodeByManufacturers(const char* code,
                                                        const StringArray& manufacturers,
                                                        StringArray* descriptions,
                                                        StringArray* rowManufacturers) {
    ObdiiDatabaseReader* self = Self();
    StringArray found;
    // A manufacturer without a table, or whose query fails, is skipped so that the others can
    // still contribute. A name listed twice adds its rows twice.
    for (uint32_t i = 0; i < manufacturers.Count(); ++i) {
        BaseString table;
        if (!FindTableForManufacturer(manufacturers.Item(i)->c_str(), &table)) continue;
        PSqlResultSet rows;
        const BaseString query =
            BaseString::Formatted("SELECT * FROM %s WHERE DTC = '%s'", table.c_str(),
                                  ObdiiDatabaseReader::QuoteSqlText(code).c_str());
        if (!self->ExecuteQuery(query.c_str(), &rows)) continue;
        while (ObdiiNextRow(rows)) {
            const BaseString text = GetTroubleCodeDescriptionFromCurrentRow(rows);
            if (text.IsEmpty()) continue;
            if (descriptions) descriptions->Add(text);
            // Added in step with the descriptions, so equal positions belong together if the
            // caller passes two lists of equal length.
            if (rowManufacturers)
                rowManufacturers->Add(GetTroubleCodeManufacturerFromCurrentRow(rows));
            found.Add(text);
        }
    }
    // Descriptions the caller's list already held count too. The local list decides only when no
    // description list was passed.
    return descriptions ? descriptions->Count() > 0 : found.Count() > 0;
}

bool ObdiiDatabaseReader::SearchModuleNameTable(const char* table, uint32_t address,
                                                BaseString* name) {
    PSqlResultSet rows;
    if (!ExecuteQuery(BaseString::Formatted("SELECT * FROM %s;", table).c_str(), &rows))
        return false;
    try {
        while (ObdiiNextRow(rows)) {
            const uint32_t start =
                ParseNumber(rows.GetString(BaseString("RANGE_START")).c_str(), 16);
            const uint32_t end = ParseNumber(rows.GetString(BaseString("RANGE_END")).c_str(), 16);
            // Both ends belong to the range: "7E0" to "7E7" is 2016 to 2023, so address 0x7E3
            // (2019) matches. The first matching row ends the search, even if its name is empty.
            if (start <= address && address <= end) {
                if (name) *name = GetTableTranslatedColumnString(rows, "NAME");
                return true;
            }
        }
    } catch (const PSqlException& e) {
        ObdiiLog(3, "ObdiiDatabase::SearchModuleNameTable(): Unhandled SQL Exception: %s\n",
                 e.GetText().c_str());
    }
    return false;
}

bool ObdiiDatabaseReader::FindModuleName(uint32_t address, const StringArray& tables,
                                         BaseString* name) {
    // The order of the tables is their priority. A table that cannot be read counts as one without
    // a match, and the search goes on.
    for (uint32_t i = 0; i < tables.Count(); ++i) {
        if (SearchModuleNameTable(tables.Item(i)->c_str(), address, name)) return true;
    }
    return false;
}

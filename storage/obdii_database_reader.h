// The reader of one OBD-II definition database: a read-only, page-encrypted SQLite file that
// lists vehicles, their diagnostic systems, the parameters (PIDs) of each system, trouble-code
// texts and module names. The engine keeps one reader per loaded file in its library context
// and asks each in turn.
//
// This unit reads the file: opening and checking it, queries, translated columns, the vehicle
// selection lists and keys, trouble-code texts and module names. Turning a vehicle's rows into
// the engine's vehicle, diagnostic-system and PID objects is the engine's ObdiiDatabase
// (engine/obdii_database.h), which derives from this reader.
//
// Master tables (column names exact; further columns are ignored):
//   _OBDII_MASTER_LIST_              COMPATIBILITY_LEVEL (must be 1), DATABASE_REVISION (not 0)
//   _VEHICLE_MASTER_LIST_            OBDII_KEY, YEAR, MAKE, MODEL, TYPE, VEHICLE_VARS,
//                                    ECU_VARIANT (optional), DIAGNOSTIC_SYSTEMS
//   _DIAGNOSTIC_SYSTEM_MASTER_LIST_  one row per SYSTEM_ID (see LoadDiagnosticSystem)
//   _DTC_MASTER_LIST_ (optional)     TABLE_NAME, MANUFACTURER_NAME
// Parameter, trouble-code and module-name tables have any name; the master tables list them.
//
// Translated columns: for a language other than "EN", NAME_xx is read first and the plain
// column when that is missing, NULL or empty. Only the ten languages the program ships are
// used to name a column; any other language reads the plain columns.
//
// Every operation runs on the worker thread and catches the wrapper's exceptions itself.
#ifndef ORV_STORAGE_OBDII_DATABASE_READER_H
#define ORV_STORAGE_OBDII_DATABASE_READER_H

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"
#include "engine/core/obdii_result_code.h"
#include "storage/psql.h"

class ObdiiDatabaseReader;

// The trouble-code side of a reader: the list of trouble-code tables with the manufacturer of
// each (from _DTC_MASTER_LIST_), code descriptions and manufacturers, and the module-name
// tables. A trouble-code table has the columns DTC, DESCRIPTION, DESCRIPTION_xx (optional)
// and MANUFACTURER; a module-name table RANGE_START, RANGE_END (hexadecimal digits) and NAME
// (translated).
class ObdiiDatabaseDtc {
public:
    // Called by Open: reads _DTC_MASTER_LIST_ when it exists. False only when its query fails.
    bool OnDatabaseOpened();
    // The first row of the table with that code and a non-empty description.
    bool LookupTroubleCode(const char* code, const char* table, BaseString* description,
                           BaseString* manufacturer);
    // For each manufacturer with a table, appends every described row of the code; true when
    // the descriptions list is not empty afterwards.
    bool LookupTroubleCodeByManufacturers(const char* code, const StringArray& manufacturers,
                                          StringArray* descriptions, StringArray* rowManufacturers);
    StringArray GetTroubleCodeManufacturers() const { return dtcManufacturers_; }
    const StringArray& GetTroubleCodeTables() const { return dtcTables_; }
    // The table of the first manufacturer entry equal to the name without regard to case.
    bool FindTableForManufacturer(const char* manufacturer, BaseString* table) const;
    // DESCRIPTION_xx (unless the language is EN), else DESCRIPTION; empty after an exception.
    BaseString GetTroubleCodeDescriptionFromCurrentRow(const PSqlResultSet& row);
    BaseString GetTroubleCodeManufacturerFromCurrentRow(const PSqlResultSet& row);

protected:
    ObdiiDatabaseDtc() = default;
    ~ObdiiDatabaseDtc() = default;

    StringArray dtcTables_;
    StringArray dtcManufacturers_;

private:
    ObdiiDatabaseReader* Self();
};

class ObdiiDatabaseReader : public ObdiiDatabaseDtc {
public:
    // The vehicle flag that adds the "OBDII_GENERIC" rows to a vehicle's rows.
    static const uint32_t kVehicleFlagGeneric = 0x1;
    static const char* const kGenericObdiiKey;  // "OBDII_GENERIC"

    // A closed reader.
    ObdiiDatabaseReader();
    virtual ~ObdiiDatabaseReader();  // closes the file

    // Opens the file read-only with either key kind and the pass phrase, then checks the
    // master list and reads the trouble-code table list. False (logged) at the first failure.
    bool Open(const char* path, const char* passPhrase);
    bool IsCompatible();
    // False on any exception (traced); the result set then holds no statement.
    bool ExecuteQuery(const char* query, PSqlResultSet* result);
    bool TableExists(const char* table);
    // Each single quote doubled, for use inside a single-quoted SQL literal.
    static BaseString QuoteSqlText(const char* text);
    // The translated read of a column; empty after an exception.
    BaseString GetTableTranslatedColumnString(const PSqlResultSet& row, const char* column);
    // The column split at the separator: items untrimmed, empty items kept, no item after a
    // trailing separator. A missing column raises.
    static StringArray GetColumnList(const PSqlResultSet& row, const char* column, char separator);
    // Splits a text the way GetColumnList splits a column.
    static StringArray SplitList(const BaseString& text, char separator);
    // The language used to name translated columns: the asked language (GetAskedLanguage) when
    // it is one of the ten known codes (upper-cased), else "EN".
    BaseString GetColumnLanguage() const;

    // ---- Vehicle selection ----
    // Distinct non-empty values in ascending order; an empty list (or the rows read so far)
    // after an error.
    StringArray GetYearList();
    StringArray GetMakeList(const char* year);
    StringArray GetModelList(const char* year, const char* make);
    StringArray GetTypeList(const char* year, const char* make, const char* model);
    // Appends the four lists to the caller's arrays; the type filter is not used. Always 0.
    ObdiiResultCode GetVehicleSelectionLists(const char* year, const char* make, const char* model,
                                             const char* type, StringArray* years,
                                             StringArray* makes, StringArray* models,
                                             StringArray* types);
    // 0 with the key of the first matching row; 53 when no row matches (the key is left as
    // it was) or the query fails. A second matching row is logged as a database error.
    ObdiiResultCode GetObdiiKeyForVehicle(const char* year, const char* make, const char* model,
                                          const char* type, BaseString* key);

    // An unsigned 32-bit number of base 10 or 16: leading spaces skipped, reading stopped at
    // the first character that is no digit of the base.
    static uint32_t ParseNumber(const char* text, uint32_t base);

    // ---- Module names ----
    // The first of the tables that names the address.
    bool FindModuleName(uint32_t address, const StringArray& tables, BaseString* name);
    bool SearchModuleNameTable(const char* table, uint32_t address, BaseString* name);

protected:
    // The language the user asked for; false when there is none (the plain columns are read).
    virtual bool GetAskedLanguage(BaseString* language) const;

private:
    ObdiiDatabaseReader(const ObdiiDatabaseReader&) = delete;
    ObdiiDatabaseReader& operator=(const ObdiiDatabaseReader&) = delete;

    // The rows of one distinct-value query, ascending; fn names the operation in the log.
    StringArray ReadDistinctValues(const BaseString& query, const char* fn);

    PSqlDatabase db_;
};

#endif

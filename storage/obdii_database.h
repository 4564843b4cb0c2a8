// The reader of one OBD-II definition database: a read-only, page-encrypted SQLite file that
// lists vehicles, their diagnostic systems, the parameters (PIDs) of each system, trouble-code
// texts and module names. The engine keeps one reader per loaded file in its library context
// and asks each in turn.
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
#ifndef ORV_STORAGE_OBDII_DATABASE_H
#define ORV_STORAGE_OBDII_DATABASE_H

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"
#include "engine/obdii_result_code.h"
#include "storage/psql.h"

class ObdiiDatabase;
class ObdiiDiagnosticSystem;
class ObdiiLibraryContext;
class ObdiiPid;
class ObdiiVehicle;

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
    ObdiiDatabase* Self();
};

class ObdiiDatabase : public ObdiiDatabaseDtc {
public:
    // The vehicle flag that adds the "OBDII_GENERIC" rows to a vehicle's rows.
    static const uint32_t kVehicleFlagGeneric = 0x1;
    static const char* const kGenericObdiiKey;  // "OBDII_GENERIC"

    // A closed reader of the context (not owned).
    explicit ObdiiDatabase(ObdiiLibraryContext* context);
    virtual ~ObdiiDatabase();  // closes the file

    ObdiiLibraryContext* GetContext() const { return context_; }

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
    // The language used to name translated columns: the context's when it is one of the ten
    // known codes (upper-cased), else "EN".
    BaseString GetColumnLanguage() const;

    // ---- Vehicle selection ----
    // Distinct non-empty values in ascending order; an empty list (or the rows read so far)
    // after an error.
    StringArray GetYearList();
    StringArray GetMakeList(const char* year);
    StringArray GetModelList(const char* year, const char* make);
    StringArray GetTypeList(const char* year, const char* make, const char* model);
    // Appends the four lists to the caller's arrays; the type filter is not used. Always 0.
    ObdiiResultCode GetVehicleSelectionLists(const char* year, const char* make,
                                             const char* model, const char* type,
                                             StringArray* years, StringArray* makes,
                                             StringArray* models, StringArray* types);
    // 0 with the key of the first matching row; 53 when no row matches (the key is left as
    // it was) or the query fails. A second matching row is logged as a database error.
    ObdiiResultCode GetObdiiKeyForVehicle(const char* year, const char* make, const char* model,
                                          const char* type, BaseString* key);

    // ---- The selected vehicle ----
    // The vehicle the loads fill: the one set here, else the library context's selected one.
    void SetVehicle(ObdiiVehicle* vehicle) { vehicle_ = vehicle; }
    ObdiiVehicle* GetVehicle() const;
    // "SELECT * FROM _VEHICLE_MASTER_LIST_ WHERE (OBDII_KEY = '<key>' [OR ... generic]);"
    BaseString BuildVehicleQuery();
    // Variables and ECU variants of every matching row, in row order. False when a variable
    // list is malformed or the rows cannot be read; true (nothing loaded) without the table.
    bool LoadVehicleInformation();
    // Every system the matching rows list, in order. False at the first system that fails.
    bool LoadDiagnosticSystems();
    // Reads the system's row and adds the system to the vehicle; an unknown id adds nothing
    // and succeeds; a duplicate id keeps the first system and fails.
    bool LoadDiagnosticSystem(const char* systemId);
    // name=value items separated by "|"; false (after adding the items before it) at an item
    // with an empty name or value.
    bool ParseVehicleVars(const char* text);
    // Adds every non-empty item of the "," list. Always true.
    bool ParseEcuVariants(const char* text);

    // ---- Parameters ----
    // Loads every parameter table of the system into the context's parameter set. Always true.
    bool LoadParameterSet(ObdiiDiagnosticSystem* system);
    // The number of parameters loaded from the table.
    uint32_t LoadParametersFromTable(ObdiiDiagnosticSystem* system, const char* table);
    // The row's ECU_VARIANT list against the vehicle's variants: an empty or missing list
    // matches; otherwise a plain entry naming a vehicle variant matches unless an exclusion
    // ("-" entry) names one. Case is ignored.
    static bool MatchesEcuVariants(const PSqlResultSet& row, const StringArray& vehicleVariants);
    // Builds one database PID from the row and adds it to the parameter set. False (logged,
    // nothing added) for a type outside 100..200, a missing required column, or a field the
    // raw value cannot hold (start bit above 7 or more than 64 bits).
    bool LoadParameterFromCurrentRow(ObdiiDiagnosticSystem* system, const PSqlResultSet& row);
    // Fills the PID's enumeration from an ENUM_VALUES text.
    static void ParseEnumValues(ObdiiPid* pid, const char* text);
    // OBDII_TYPE: "$22_xx_01" (any case) gives 0x220001, "$" hexadecimal, else decimal.
    static uint32_t ParseRequestType(const char* text);
    // DATA_TYPE names UNM 1, SNM 2, BCD 3, BLN 4, ASCII 5, ENM 6, OTHER 7 (any case), else 0.
    static uint32_t ParseDataType(const char* text);
    // An unsigned 32-bit number of base 10 or 16: leading spaces skipped, reading stopped at
    // the first character that is no digit of the base.
    static uint32_t ParseNumber(const char* text, uint32_t base);

    // ---- Module names ----
    // The first of the tables that names the address.
    bool FindModuleName(uint32_t address, const StringArray& tables, BaseString* name);
    bool SearchModuleNameTable(const char* table, uint32_t address, BaseString* name);

private:
    friend class ObdiiDatabaseDtc;

    ObdiiDatabase(const ObdiiDatabase&) = delete;
    ObdiiDatabase& operator=(const ObdiiDatabase&) = delete;

    // The rows of one distinct-value query, ascending; fn names the operation in the log.
    StringArray ReadDistinctValues(const BaseString& query, const char* fn);
    ObdiiDiagnosticSystem* ReadDiagnosticSystemRow(const PSqlResultSet& row);

    ObdiiLibraryContext* context_;
    PSqlDatabase db_;
    ObdiiVehicle* vehicle_;
};

#endif

// ObdiiDatabase: one OBD-II definition database as the engine uses it. The reader of the file
// (storage/obdii_database_reader.h) answers the queries; this class turns the selected vehicle's
// rows into the engine's objects: the vehicle's variables and ECU variants, its diagnostic
// systems and the parameters of each system. The context it belongs to gives the language of
// the translated columns, the selected vehicle and the parameter set.
//
// Every operation runs on the worker thread and catches the wrapper's exceptions itself.
#ifndef ORV_ENGINE_OBDII_DATABASE_H
#define ORV_ENGINE_OBDII_DATABASE_H

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"
#include "storage/obdii_database_reader.h"
#include "storage/psql.h"

class ObdiiDiagnosticSystem;
class ObdiiLibraryContext;
class ObdiiPid;
class ObdiiVehicle;

class ObdiiDatabase : public ObdiiDatabaseReader {
public:
    // A closed reader of the context (not owned).
    explicit ObdiiDatabase(ObdiiLibraryContext* context);

    ObdiiLibraryContext* GetContext() const { return context_; }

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

protected:
    // The context's language.
    bool GetAskedLanguage(BaseString* language) const override;

private:
    ObdiiDatabase(const ObdiiDatabase&) = delete;
    ObdiiDatabase& operator=(const ObdiiDatabase&) = delete;

    ObdiiDiagnosticSystem* ReadDiagnosticSystemRow(const PSqlResultSet& row);

    ObdiiLibraryContext* context_;
    ObdiiVehicle* vehicle_;
};

#endif

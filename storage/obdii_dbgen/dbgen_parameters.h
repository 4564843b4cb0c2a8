// The parameter rows the generator writes for the SAE J1979 service $01 signals: request
// description, field position, units, precisions, a description in our words and a
// CONVERSION script that scales the field into metric and English values.
#ifndef ORV_STORAGE_OBDII_DBGEN_DBGEN_PARAMETERS_H
#define ORV_STORAGE_OBDII_DBGEN_DBGEN_PARAMETERS_H

#include <cstdint>
#include <string>
#include <vector>

#include "storage/obdii_dbgen/dbgen_tsv.h"

struct ParameterRow {
    std::string uniqueId;
    std::string name;
    std::string description;
    std::string category;
    std::string obdiiType;
    std::string parameterId;
    int32_t pidLength = 0;
    int32_t startByte = 0;
    int32_t startBit = 0;
    int32_t bitLength = 0;
    std::string dataType;
    std::string englishUnits;
    std::string metricUnits;
    int32_t englishPrecision = 0;
    int32_t metricPrecision = 0;
    int32_t priority = 1;
    std::string conversionScript;
    std::string enumValues;  // ENM rows only
};

// One row per signal of the service $01 table, in table order. Throws std::runtime_error for a
// signal whose field, formula or enumeration the generator cannot describe.
std::vector<ParameterRow> BuildService01Parameters(const TsvTable& signals, const TsvTable& enums);

#endif

/*
 * Holds the source text of three example scripts and wraps each in a PidScriptInfo with its
 * identifier, units and precision. The scripts are plain string data here; the script engine runs
 * them later. GlobalSettings copies them into the user's settings once and records that with a
 * flag, so an edit to a text here does not reach settings that already carry the flag. In each
 * script, the PIDs read by the body are the ones named in its GetRequiredPids, and the two lists
 * have to stay in step.
 */
#include "settings/core/example_pid_scripts.h"

#include "settings/core/edition_profile.h"

namespace {

// Fuel mass is air mass divided by the air-fuel ratio, then turned into volume by the density.
// With SAE.MAF at 14.64 g/s and a ratio factor of 1, fuel is 1 g/s, or 1/720 l/s, which gives 5
// l/hr and about 1.321 gal/hr. Without a SAE.LAMBDA value the ratio stays at 14.64.
const char kFuelFlowScript[] =
    "function GetRequiredPids()\n"
    "{\n"
    "    Obdii.AddRequiredPid(\"SAE.LAMBDA\");\n"
    "    Obdii.AddRequiredPid(\"SAE.MAF\");\n"
    "}\n"
    "\n"
    "var AirFuelRatio = 14.64; // For gasoline vehicles\n"
    "var FuelDensityGramsPerLiter = 720; // For gasoline vehicles\n"
    "\n"
    "var CommandedEquivalenceRatio = Obdii.GetPidValueEnglish(\"SAE.LAMBDA\");\n"
    "if (CommandedEquivalenceRatio != null)\n"
    "{\n"
    "    AirFuelRatio = AirFuelRatio * CommandedEquivalenceRatio;\n"
    "}\n"
    "\n"
    "var FuelFlowGramsPerSecond = Obdii.GetPidValueMetric(\"SAE.MAF\") / AirFuelRatio;\n"
    "var FuelFlowLitersPerSecond = FuelFlowGramsPerSecond / FuelDensityGramsPerLiter;\n"
    "var FuelFlowGallonsPerSecond = FuelFlowLitersPerSecond * 0.26417;\n"
    "\n"
    "Obdii.PidValue.English = FuelFlowGallonsPerSecond * 3600; // Convert to gallons per hour\n"
    "Obdii.PidValue.Metric = FuelFlowLitersPerSecond * 3600; // Convert to liters per hour\n";

// Repeats the fuel flow calculation, since it does not read the other script's result, and divides
// the speed by it: 100 km/h at 5 l/hr gives 20 km/l. Zero flow would make that division
// meaningless, so both results become the text "N/A" instead of a number.
const char kFuelEconomyScript[] =
    "function GetRequiredPids()\n"
    "{\n"
    "    Obdii.AddRequiredPid(\"SAE.LAMBDA\");\n"
    "    Obdii.AddRequiredPid(\"SAE.MAF\");\n"
    "    Obdii.AddRequiredPid(\"SAE.VSS\");\n"
    "}\n"
    "\n"
    "var AirFuelRatio = 14.64; // For gasoline vehicles\n"
    "var FuelDensityGramsPerLiter = 720; // For gasoline vehicles\n"
    "\n"
    "var CommandedEquivalenceRatio = Obdii.GetPidValueEnglish(\"SAE.LAMBDA\");\n"
    "if (CommandedEquivalenceRatio != null)\n"
    "{\n"
    "    AirFuelRatio = AirFuelRatio * CommandedEquivalenceRatio;\n"
    "}\n"
    "\n"
    "var FuelFlowGramsPerSecond = Obdii.GetPidValueMetric(\"SAE.MAF\") / AirFuelRatio;\n"
    "var FuelFlowLitersPerSecond = FuelFlowGramsPerSecond / FuelDensityGramsPerLiter;\n"
    "var FuelFlowGallonsPerSecond = FuelFlowLitersPerSecond * 0.26417;\n"
    "\n"
    "var FuelFlowGallonsPerHour = FuelFlowGallonsPerSecond * 3600; // Convert to gallons per hour\n"
    "var FuelFlowLitersPerHour = FuelFlowLitersPerSecond * 3600; // Convert to liters per hour\n"
    "\n"
    "if (FuelFlowGallonsPerHour == 0 || FuelFlowLitersPerHour == 0)\n"
    "{\n"
    "    Obdii.PidValue.Metric = \"N/A\";\n"
    "    Obdii.PidValue.English = \"N/A\";\n"
    "}\n"
    "else\n"
    "{\n"
    "    Obdii.PidValue.Metric = Obdii.GetPidValueMetric(\"SAE.VSS\") / FuelFlowLitersPerHour;\n"
    "    Obdii.PidValue.English = Obdii.GetPidValueEnglish(\"SAE.VSS\") / FuelFlowGallonsPerHour;\n"
    "}\n";

// Boost is manifold pressure less barometric pressure, both first converted to PSI. Readings of
// 61.2 and 30.6 inHg become 30 and 15 PSI, so the boost is 15 PSI or about 1.03 bar; a manifold
// reading of 10.2 inHg gives -10 PSI, a vacuum.
const char kBoostScript[] =
    "function GetRequiredPids()\n"
    "{\n"
    "    Obdii.AddRequiredPid(\"SAE.MAP\");\n"
    "    Obdii.AddRequiredPid(\"SAE.BARO\");\n"
    "}\n"
    "\n"
    "// Script for scaling -15 to +20 PSI Boost Gauge\n"
    "\n"
    "var ManifoldRelativePressurePSI = Obdii.GetPidValueEnglish(\"SAE.MAP\") / 2.04; // inHg to PSI\n"
    "var BarometricPressurePSI = Obdii.GetPidValueEnglish(\"SAE.BARO\") / 2.04; // inHg to PSI\n"
    "// var ManifoldRelativePressurePSI = (Obdii.GetPidValueEnglish(\"SAE.MAP\") / 2.04) - 14.70;\n"
    "\n"
    "var BoostPSI = ManifoldRelativePressurePSI - BarometricPressurePSI; // Zero at atmospheric\n"
    "\n"
    "Obdii.PidValue.English = BoostPSI;\n"
    "Obdii.PidValue.Metric = BoostPSI / 14.50; // PSI to Bar\n";

// Fills in what the examples share: the manufacturer, a priority and an execution order of 1, and
// one precision used for both unit systems.
PidScriptInfo MakeExample(const char* id, const char* name, const char* category,
                          const char* englishUnits, const char* metricUnits, int32_t precision,
                          const char* script) {
    PidScriptInfo info;
    info.UniqueId = id;
    info.Name = name;
    info.Category = category;
    // The UTF-8 buffer is a temporary that lives until the end of this statement, so its pointer
    // must not be kept in a variable for later.
    info.Manufacturer = GetEditionProductNamePlain().utf8_str().data();
    info.EnglishUnits = englishUnits;
    info.MetricUnits = metricUnits;
    info.Priority = 1;
    info.EnglishPrecision = precision;
    info.MetricPrecision = precision;
    info.ExecutionOrder = 1;
    info.PidScript = script;
    return info;
}

}  // namespace

PidScriptInfo ExampleFuelFlowScript() {
    return MakeExample("SCRIPT.FUEL_FR", "Fuel Flow Rate", "Fuel", "gal./hr", "l/hr", 3,
                       kFuelFlowScript);
}

PidScriptInfo ExampleFuelEconomyScript() {
    return MakeExample("SCRIPT.FUEL_ECONOMY", "Instantaneous Fuel Economy", "Fuel", "mi/gal",
                       "km/l", 1, kFuelEconomyScript);
}

PidScriptInfo ExampleBoostScript() {
    return MakeExample("SCRIPT.BOOST", "Boost Pressure", "Airflow", "PSI", "BAR", 2, kBoostScript);
}

// The library context's script lookup installed in the PID-script context: database scripts
// read the selected vehicle's variables and other PIDs' raw values of the parameter set.
#include <gtest/gtest.h>

#include <string>

#include "engine/obdii_database_pid.h"
#include "engine/obdii_parameter_set.h"
#include "engine/obdii_vehicle.h"
#include "script/obdii_pid_script_context.h"
#include "tests/script/script_fixture.h"

namespace {

// Each expression goes through the script's String() into the PID's English value, so numbers,
// booleans and text can all be compared as strings with the third-party types left out of it.
TEST(VehicleScriptLookup, ScriptsReadVehicleVariablesAndOtherPids) {
    ScriptTestEngine engine;
    ASSERT_EQ(kObdiiSuccess, engine.CreateResult());
    ObdiiLibraryContext* library = engine.Library();
    ObdiiPidScriptContext* scripts = library->GetPidScriptContext();
    ASSERT_NE(nullptr, scripts);
    // The lookup comes from the library context itself and is taken out again on the last line of
    // the test.
    scripts->SetLookup(library->GetPidScriptLookup());

    ObdiiVehicle* vehicle = library->GetVehicle();
    vehicle->SetVehicle("2004", "Kestrel", "Tern", "", "KEY", 0);
    // A leading $ marks hexadecimal: $1F is 1 * 16 + 15 = 31, which the first case expects instead
    // of its default 5. The scripts ask for 'axles' and 'Ratio', so names match whatever their
    // case.
    vehicle->AddVehicleVariable("AXLES", "$1F");
    vehicle->AddVehicleVariable("RATIO", "3.25");
    ObdiiPidObdii* other = new ObdiiPidObdii(library);
    other->SetUniqueId("SAE.OTHER");
    // With the most significant byte first, the 16 bits read 0xAB * 256 + 0xCD = 43776 + 205 =
    // 43981. Only ECU 0x7E8 gets a value, so the case asking for 0x7E9 yields false.
    other->AddValidEcuWithRawValue(0x7E8, RawBytes({0xAB, 0xCD}, 16,
                                                   ObdiiRawValue::kMostSignificantFirst));
    library->GetParameterSet()->AddParameter(other);

    // No variable called MODEL was added, so that case returns its default. In the fourth case the
    // order inside the expression matters: the lookup on the left fills Obdii.RawValue before the
    // right side reads it.
    struct Case {
        const char* expression;
        const char* expected;
    } cases[] = {
        {"Obdii.GetVehicleVariableUint32('axles', 5)", "31"},
        {"Obdii.GetVehicleVariableFloat64('Ratio', 1)", "3.25"},
        {"Obdii.GetVehicleVariableString('MODEL', 'none')", "none"},
        {"Obdii.GetValidEcuRawValue('SAE.OTHER', 0x7E8) + ',' + Obdii.RawValue.GetBytesAsUint32()",
         "true,43981"},
        {"Obdii.GetValidEcuRawValue('SAE.OTHER', 0x7E9)", "false"},
    };
    FakePid pid("SAE.TEST");
    for (const Case& c : cases) {
        const std::string text = std::string("Obdii.PidValue.English = String(") + c.expression +
                                 "); Obdii.ScriptStatus = 0;";
        ASSERT_EQ(kObdiiSuccess, engine.RunScript(&pid, ObdiiScriptPid::kConversionScript, text))
            << c.expression;
        EXPECT_STREQ(c.expected, pid.value.EnglishValueString.c_str()) << c.expression;
    }
    // Reselecting the vehicle takes its variables away.
    vehicle->SetVehicle("2005", "Kestrel", "Tern", "", "KEY", 0);
    // Only the year differs from the first selection, yet AXLES is gone: the script gets its
    // default 5, not 31.
    ASSERT_EQ(kObdiiSuccess, engine.RunScript(&pid, ObdiiScriptPid::kConversionScript,
                                              "Obdii.PidValue.English = "
                                              "String(Obdii.GetVehicleVariableUint32('AXLES', 5)); "
                                              "Obdii.ScriptStatus = 0;"));
    EXPECT_STREQ("5", pid.value.EnglishValueString.c_str());
    engine.Release(&pid);
    scripts->SetLookup(nullptr);
}

}  // namespace

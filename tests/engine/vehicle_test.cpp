/*
 * Checks the vehicle record on its own and then as scripts reach it through the library context.
 * Selecting a vehicle fills its identity fields and empties its lists, so systems, variables and
 * ECU variants have to be added after the selection they belong to. Diagnostic systems come back
 * sorted by priority, while variables are text that is turned into a number at each lookup. The
 * last test goes through the context's lookup, which answers variable queries only while a vehicle
 * is selected.
 */
#include "engine/obdii_vehicle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/obdii_database_pid.h"
#include "engine/obdii_diagnostic_system.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_parameter_set.h"
#include "engine/obdii_script_pid.h"

namespace {

// Builds a system with its id and priority already set, because the vehicle's order is checked
// right after adding. Callers pass the raw pointer straight to AddDiagnosticSystem and keep no
// copy.
ObdiiDiagnosticSystem* System(ObdiiLibraryContext* context, const char* id, uint32_t priority) {
    ObdiiDiagnosticSystem* system = new ObdiiDiagnosticSystem(context, nullptr);
    system->SetSystemId(id);
    system->SetPriority(priority);
    return system;
}

// Walks the systems by index and copies their ids, so one comparison checks both the order and the
// count.
std::vector<std::string> Ids(const ObdiiVehicle& vehicle) {
    std::vector<std::string> ids;
    for (uint32_t i = 0; i < vehicle.GetDiagnosticSystemCount(); ++i)
        ids.push_back(vehicle.GetDiagnosticSystem(i)->GetSystemId().c_str());
    return ids;
}

TEST(ObdiiVehicle, SelectionAndClear) {
    ObdiiVehicle vehicle;
    EXPECT_FALSE(vehicle.IsSelected());
    EXPECT_EQ(kObdiiSuccess, vehicle.SetVehicle("2004", "Kestrel", "Tern", "2.0", "KEY_1", 1));
    EXPECT_TRUE(vehicle.IsSelected());
    EXPECT_STREQ("2004", vehicle.GetYear().c_str());
    EXPECT_STREQ("Kestrel", vehicle.GetMake().c_str());
    EXPECT_STREQ("Tern", vehicle.GetModel().c_str());
    EXPECT_STREQ("2.0", vehicle.GetType().c_str());
    EXPECT_STREQ("KEY_1", vehicle.GetObdiiKey().c_str());
    EXPECT_EQ(1u, vehicle.GetVehicleFlags());
    ObdiiLibraryContext context;
    // One entry goes into each list, so that the zero counts after the second selection prove
    // something was removed.
    vehicle.AddDiagnosticSystem(System(&context, "ECM", 1));
    vehicle.AddVehicleVariable("A", "1");
    vehicle.AddEcuVariant("V1");

    // Selecting again starts from nothing.
    vehicle.SetVehicle("2005", "Kestrel", "Tern", "", "KEY_2", 0);
    EXPECT_EQ(0u, vehicle.GetDiagnosticSystemCount());
    EXPECT_FALSE(vehicle.HasVehicleVariable("A"));
    EXPECT_EQ(0u, vehicle.GetEcuVariants().Count());
    EXPECT_STREQ("KEY_2", vehicle.GetObdiiKey().c_str());

    // Unlike a new selection, Clear also drops the identity fields, and IsSelected turns false
    // again.
    vehicle.Clear();
    EXPECT_FALSE(vehicle.IsSelected());
    EXPECT_TRUE(vehicle.GetYear().IsEmpty());
    EXPECT_TRUE(vehicle.GetObdiiKey().IsEmpty());
    EXPECT_EQ(0u, vehicle.GetVehicleFlags());
}

TEST(ObdiiVehicle, SystemsFollowPriorityAndIdsMatchExactly) {
    // Declared before the vehicle and so destroyed after it: the context outlives the list of
    // systems built on it.
    ObdiiLibraryContext context;
    ObdiiVehicle vehicle;
    vehicle.AddDiagnosticSystem(System(&context, "FIVE", 5));
    vehicle.AddDiagnosticSystem(System(&context, "ONE", 1));
    vehicle.AddDiagnosticSystem(System(&context, "THREE", 3));
    EXPECT_EQ((std::vector<std::string>{"ONE", "THREE", "FIVE"}), Ids(vehicle));
    // A priority stored as -1 reads as the largest unsigned number.
    vehicle.AddDiagnosticSystem(System(&context, "NEGATIVE", static_cast<uint32_t>(-1)));
    // Added last but listed first: the position comes from the priority, not from the order of the
    // calls.
    vehicle.AddDiagnosticSystem(System(&context, "ZERO", 0));
    EXPECT_EQ((std::vector<std::string>{"ZERO", "ONE", "THREE", "FIVE", "NEGATIVE"}), Ids(vehicle));
    // Five systems take indexes 0 to 4, so 5 is the first one past the end and gives null.
    EXPECT_EQ(nullptr, vehicle.GetDiagnosticSystem(5));

    ASSERT_NE(nullptr, vehicle.FindDiagnosticSystem("THREE"));
    EXPECT_STREQ("THREE", vehicle.FindDiagnosticSystem("THREE")->GetSystemId().c_str());
    // System ids are case-sensitive, unlike the variable names in the next test.
    EXPECT_EQ(nullptr, vehicle.FindDiagnosticSystem("three"));
    EXPECT_EQ(nullptr, vehicle.FindDiagnosticSystem("TWO"));
}

TEST(ObdiiVehicle, VariableLookups) {
    ObdiiVehicle vehicle;
    vehicle.AddVehicleVariable("Axles", "$1F");
    vehicle.AddVehicleVariable("AXLES", "7");
    vehicle.AddVehicleVariable("RATIO", " 3.25x");
    vehicle.AddVehicleVariable("GEARS", "42$7");
    vehicle.AddVehicleVariable("NONE", "abc");
    vehicle.AddVehicleVariable("NO_OBDII_MODE_09", "1");

    // All three outputs start with values no lookup here should give, so an output left unwritten
    // shows up.
    BaseString text("stale");
    uint32_t number = 99;
    double real = 9.9;
    // The first of two names that differ in case.
    EXPECT_TRUE(vehicle.GetVehicleVariableString("axles", &text));
    EXPECT_STREQ("$1F", text.c_str());
    // The name matches the second entry's spelling exactly, yet the first entry wins. Its "$"
    // marks hexadecimal: 1F is 1 * 16 + 15 = 31.
    EXPECT_TRUE(vehicle.GetVehicleVariableUint32("AXLES", &number));
    EXPECT_EQ(31u, number);
    // The floating-point reading does not take the "$" form: the same "$1F" is found but gives 0.
    EXPECT_TRUE(vehicle.GetVehicleVariableFloat64("axles", &real));
    EXPECT_EQ(0.0, real);

    // Leading space is skipped and the number ends at the first character that does not fit, so "
    // 3.25x" gives 3.25.
    EXPECT_TRUE(vehicle.GetVehicleVariableFloat64("ratio", &real));
    EXPECT_DOUBLE_EQ(3.25, real);
    EXPECT_TRUE(vehicle.GetVehicleVariableUint32("GEARS", &number));
    EXPECT_EQ(42u, number);  // a "$" after the digits ends the number
    EXPECT_TRUE(vehicle.GetVehicleVariableUint32("NONE", &number));
    EXPECT_EQ(0u, number);  // no digits: 0, but found

    EXPECT_FALSE(vehicle.GetVehicleVariableString("MISSING", &text));
    EXPECT_TRUE(text.IsEmpty());
    // The lookup before left 0 here, so a nonzero value is needed to see that a miss writes 0.
    number = 5;
    EXPECT_FALSE(vehicle.GetVehicleVariableUint32("MISSING", &number));
    EXPECT_EQ(0u, number);
    real = 5.0;
    EXPECT_FALSE(vehicle.GetVehicleVariableFloat64("MISSING", &real));
    EXPECT_EQ(0.0, real);

    EXPECT_TRUE(vehicle.HasVehicleVariable("no_obdii_mode_09"));
    // The whole name has to match; a prefix of a stored name is not enough.
    EXPECT_FALSE(vehicle.HasVehicleVariable("NO_OBDII"));

    vehicle.AddEcuVariant("V2");
    vehicle.AddEcuVariant("V1");
    ASSERT_EQ(2u, vehicle.GetEcuVariants().Count());
    // Variants keep the order in which they were added and are not sorted.
    EXPECT_STREQ("V2", vehicle.GetEcuVariants().Item(0)->c_str());
}

// The scripts of the definition databases reach the parameter set and the selected vehicle's
// variables through the context's lookup.
TEST(ObdiiVehicle, ContextScriptLookup) {
    ObdiiLibraryContext context;
    ObdiiPidScriptLookup* lookup = context.GetPidScriptLookup();
    ASSERT_NE(nullptr, lookup);
    BaseString value("stale");
    context.GetVehicle()->AddVehicleVariable("MAKE", "Kestrel");
    // No vehicle selected yet: no variables.
    EXPECT_FALSE(lookup->GetVehicleVariable("MAKE", &value));
    EXPECT_TRUE(value.IsEmpty());
    context.GetVehicle()->SetVehicle("2004", "Kestrel", "Tern", "", "KEY", 0);
    // The selection just made emptied the variables, so this one has to be added again.
    context.GetVehicle()->AddVehicleVariable("MAKE", "Kestrel");
    EXPECT_TRUE(lookup->GetVehicleVariable("make", &value));
    EXPECT_STREQ("Kestrel", value.c_str());
    // The selected model "Tern" is an identity field, not a variable, so the lookup does not find
    // it under this name.
    EXPECT_FALSE(lookup->GetVehicleVariable("MODEL", &value));

    ObdiiPidObdii* pid = new ObdiiPidObdii(&context);
    pid->SetUniqueId("SAE.RPM");
    context.GetParameterSet()->AddParameter(pid);
    // Pointers are compared, so the lookup must return the very object that was added, found by
    // its unique id.
    EXPECT_EQ(static_cast<ObdiiScriptPid*>(pid), lookup->FindPid("SAE.RPM"));
    EXPECT_EQ(nullptr, lookup->FindPid("SAE.VSS"));
}

}  // namespace

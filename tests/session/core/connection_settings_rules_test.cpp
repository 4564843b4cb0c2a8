// The Connect dialog's and the OBD-II settings tab's rules without a window: the
// diagnostic-system entries, the grid's clamps and auxiliary types, the vehicle values over a
// real fleet database file, the module tree and primary-ECU rows, duration and status text.
#include "session/core/connection_settings_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "storage/vehicle_info_xml.h"
#include "tests/session/core/fleet_file_fixture.h"

namespace {

using sessiontest::AddFleetVehicle;
using sessiontest::FleetFile;

// The texts are taken as UTF-8, the same encoding Strings uses on the way back, so a text passes
// through both unchanged.
wxArrayString Array(const std::vector<std::string>& texts) {
    wxArrayString out;
    for (const std::string& text : texts) out.Add(wxString::FromUTF8(text));
    return out;
}

// Converting to standard strings lets the tests compare against brace lists and gives readable
// output on a mismatch.
std::vector<std::string> Strings(const wxArrayString& texts) {
    std::vector<std::string> out;
    for (const wxString& text : texts) out.push_back(text.utf8_string());
    return out;
}

// The unknown entry appears in two cases: when there is neither a vehicle nor a matching id, and
// when the list is empty. An id that belongs to an existing vehicle but is not in a filled list
// adds no entry and selects nothing, giving -1.
TEST(DiagnosticSystemEntriesTest,
     TheDefaultIsSelectedOnlyByItsExactIdAndUnknownOnlyWithoutARowOrList) {
    const std::vector<std::string> ids = {"OBDII_GENERIC", "KESTREL_ENHANCED"};
    const std::vector<std::string> names = {"Generic OBD-II", "Kestrel Enhanced"};
    // The expected labels and ids run in parallel: the entry at an index has its label in one list
    // and its id in the other. The unknown entry carries the current id, so it is empty without a
    // vehicle but OBDII_GENERIC in the empty-list case.
    const struct {
        const char* what;
        bool exists;
        const char* current;
        std::vector<std::string> ids;
        std::vector<std::string> labels;
        std::vector<std::string> entryIds;
        int selected;
    } cases[] = {
        {"no vehicle: the read left the empty id",
         false,
         "",
         ids,
         {"Generic OBD-II", "Kestrel Enhanced", "Unknown Diagnostic System"},
         {"OBDII_GENERIC", "KESTREL_ENHANCED", ""},
         2},
        {"default in the list", true, "KESTREL_ENHANCED", ids, names, ids, 1},
        {"default not in a non-empty list", true, "OTHER_MAKER", ids, names, ids, -1},
        {"letter case counts", true, "obdii_generic", ids, names, ids, -1},
        {"empty list",
         true,
         "OBDII_GENERIC",
         {},
         {"Unknown Diagnostic System"},
         {"OBDII_GENERIC"},
         0},
        {"no vehicle but a matching id", false, "OBDII_GENERIC", ids, names, ids, 0},
    };
    for (const auto& c : cases) {
        // The names are dropped together with the ids, so both input lists have the same length in
        // the empty-list case.
        const DiagnosticSystemEntries entries =
            BuildDiagnosticSystemEntries(c.exists, c.current, Array(c.ids),
                                         Array(c.ids.empty() ? std::vector<std::string>{} : names));
        EXPECT_EQ(c.labels, Strings(entries.labels)) << c.what;
        EXPECT_EQ(c.entryIds, Strings(entries.ids)) << c.what;
        EXPECT_EQ(c.selected, entries.selected) << c.what;
    }
}

// The stored id is read back for the vehicle's key. A key of -1 and a key without a row both give
// an empty text, which is the id that the no-vehicle case above starts from.
TEST(DiagnosticSystemEntriesTest, TheDefaultComesFromTheVehicleRowAndIsEmptyWithoutOne) {
    FleetFile file;
    FleetDatabase db;
    ASSERT_TRUE(file.Open(db));
    const int32_t key = AddFleetVehicle(db, {"2004", "Kestrel", "Sable", "LX"});
    ASSERT_GE(key, 0);
    ASSERT_EQ(kFleetOk, db.SetDefaultDiagnosticSystem(static_cast<uint32_t>(key), "KESTREL_X"));
    EXPECT_EQ("KESTREL_X", ReadDefaultDiagnosticSystem(db, key));
    EXPECT_EQ("", ReadDefaultDiagnosticSystem(db, -1));
    // The new file holds a single vehicle, so the next key has no row.
    EXPECT_EQ("", ReadDefaultDiagnosticSystem(db, key + 1));
}

// Keep-alive is held within 1000 to 5000 and the timeout within 5 to 1000, bounds included. An
// entry of 500 therefore becomes 1000 for the first and stays 500 for the second, and 3000 stays
// 3000 for the first and becomes 1000 for the second.
TEST(ConnectionGridRulesTest, KeepAliveAndTimeoutMoveToTheWorkersBounds) {
    const struct {
        int64_t entered;
        uint32_t keepAlive;
        uint32_t timeout;
    } cases[] = {
        {-7, 1000, 5},       {0, 1000, 5},
        {4, 1000, 5},        {5, 1000, 5},
        {100, 1000, 100},    {500, 1000, 500},
        {999, 1000, 999},    {1000, 1000, 1000},
        {1001, 1001, 1000},  {3000, 3000, 1000},
        {5000, 5000, 1000},  {5001, 5000, 1000},
        {60000, 5000, 1000}, {4294967296LL, 5000, 1000},
    };
    // The last entry is 2 to the power of 32. Cut to 32 bits before clamping it would be 0 and
    // give the lower bounds, so the comparison has to be made on the 64-bit value.
    for (const auto& c : cases) {
        EXPECT_EQ(c.keepAlive, ClampKeepAliveInterval(c.entered)) << c.entered;
        EXPECT_EQ(c.timeout, ClampResponseTimeout(c.entered)) << c.entered;
    }
}

// Two mappings that work in opposite directions: stored key to shown name and shown name to stored
// key. Both ignore letter case and return the list's own spelling, apart from None, which is
// stored in capitals.
TEST(ConnectionGridRulesTest, AuxiliaryTypesShowTheirNameInAnyCaseAndStoreNoneAsNONE) {
    EXPECT_EQ((std::vector<std::string>{"None", "LM-1", "AEM", "TechEdge", "Zeitronix", "RAVKO"}),
              Strings(AuxInputTypeChoices()));
    const struct {
        const char* stored;
        const char* shown;
    } shows[] = {{"LM-1", "LM-1"},   {"lm-1", "LM-1"}, {"techedge", "TechEdge"},
                 {"RAVKO", "RAVKO"}, {"NONE", "None"}, {"None", "None"},
                 {"", "None"},       {"LM1", "None"}};
    // A stored text that matches no choice, such as LM1 without the hyphen, shows as None, just
    // like an empty one.
    for (const auto& c : shows) EXPECT_EQ(c.shown, AuxInputTypeDisplayName(c.stored)) << c.stored;
    const struct {
        const char* shown;
        const char* key;
    } keys[] = {{"None", "NONE"},           {"LM-1", "LM-1"},     {"aem", "AEM"},
                {"Zeitronix", "Zeitronix"}, {"Wideband", "NONE"}, {"", "NONE"}};
    // A name outside the choices, such as Wideband, is stored as NONE and not kept as typed.
    for (const auto& c : keys) EXPECT_EQ(c.key, AuxInputTypeKey(c.shown)) << c.shown;
}

// Two kinds of missing data give different results. A closed database leaves the defaults 3000,
// 200 and false, while an open one without a matching vehicle gives 0, 0 and false.
TEST(ConnectionGridRulesTest, VehicleValuesKeepTheDefaultsOnlyWhileTheDatabaseIsClosed) {
    FleetDatabase closed;
    const VehicleGridValues defaults = ReadVehicleGridValues(closed, 3);
    EXPECT_EQ(3000u, defaults.isoKwpKeepAliveInterval);
    EXPECT_EQ(200u, defaults.obdiiResponseTimeout);
    EXPECT_FALSE(defaults.disableMode09Support);

    FleetFile file;
    FleetDatabase db;
    ASSERT_TRUE(file.Open(db));
    const VehicleGridValues none = ReadVehicleGridValues(db, -1);
    EXPECT_EQ(0u, none.isoKwpKeepAliveInterval);
    EXPECT_EQ(0u, none.obdiiResponseTimeout);
    EXPECT_FALSE(none.disableMode09Support);
    // Writing without a vehicle changes no row.
    WriteVehicleGridValues(db, -1, VehicleGridValues{4000, 300, true});

    const int32_t key = AddFleetVehicle(db, {"2004", "Kestrel", "Sable", "LX"});
    ASSERT_GE(key, 0);
    // The values are in the order keep-alive interval, response timeout, mode 09 switch. They
    // differ from both the defaults and the zeros above, so reading them back proves that they
    // were stored.
    WriteVehicleGridValues(db, key, VehicleGridValues{4500, 350, true});
    const VehicleGridValues stored = ReadVehicleGridValues(db, key);
    EXPECT_EQ(4500u, stored.isoKwpKeepAliveInterval);
    EXPECT_EQ(350u, stored.obdiiResponseTimeout);
    EXPECT_TRUE(stored.disableMode09Support);
}

// Hours are not wrapped into days: 90000 seconds are 25 times 3600 and show as 25:00:00. In the
// same way 3661 is one hour, one minute and one second.
TEST(ConnectionGridRulesTest, DurationRunsPastADayAndTheStatusTextNamesTheSystem) {
    EXPECT_EQ("00:00:00", FormatConnectedDuration(0));
    EXPECT_EQ("00:00:59", FormatConnectedDuration(59));
    EXPECT_EQ("01:01:01", FormatConnectedDuration(3661));
    EXPECT_EQ("25:00:00", FormatConnectedDuration(90000));
    EXPECT_EQ("Connected: Generic OBD-II", ConnectionStatusText(true, "Generic OBD-II"));
    // Without a connection the system's name is left out, even though one is passed.
    EXPECT_EQ("Not Connected", ConnectionStatusText(false, "Generic OBD-II"));
}

// Adds two modules; the engine module's items in every letter case the images care about.
void FillTwoModules(VehicleModuleInfoXml& modules) {
    // Each module is added before its items, which refer to it by address. The order of these
    // calls is the order the tree and the primary-ECU rows are expected to have.
    modules.AddEcu(0x7E8, "Engine", 6);
    modules.AddEcuDataInfo(0x7E8, 2, "VIN", "1HGCM82633A004352");
    modules.AddEcuDataInfo(0x7E8, 4, "calid", "KS-1234");
    modules.AddEcuDataInfo(0x7E8, 6, "CVN", "0A1B2C3D");
    modules.AddEcuDataInfo(0x7E8, 9, "ECU Name", "ECM-Engine");
    modules.AddEcu(0x7E9, "Transmission", 6);
    modules.AddEcuDataInfo(0x7E9, 2, "vin", "1HGCM82633A004352");
}

// The image is chosen by the item's name without regard to letter case, but the label keeps the
// name as stored. That is why the second item shows calid in small letters and still gets the
// CALID image.
TEST(ModuleTreeRulesTest, ModulesInDocumentOrderWithTheirItemsImagesByNameInAnyCase) {
    EXPECT_EQ(kVinImage, ModuleDataItemImage("Vin"));
    EXPECT_EQ(kCalidImage, ModuleDataItemImage("CALID"));
    EXPECT_EQ(kCvnImage, ModuleDataItemImage("cvn"));
    // The whole name has to match; beginning with VIN is not enough.
    EXPECT_EQ(kNoModuleImage, ModuleDataItemImage("VIN2"));

    VehicleModuleInfoXml modules;
    FillTwoModules(modules);
    const std::vector<ModuleTreeModule> tree = BuildModuleTree(modules);
    // The size is asserted because the lines below index into the list.
    ASSERT_EQ(2u, tree.size());
    EXPECT_EQ(0x7E8u, tree[0].address);
    // The label is a dollar sign, the address in capital hexadecimal digits without leading zeros,
    // and the module's name.
    EXPECT_EQ("$7E8 - Engine", tree[0].label);
    ASSERT_EQ(4u, tree[0].items.size());
    EXPECT_EQ("VIN: 1HGCM82633A004352", tree[0].items[0].label);
    EXPECT_EQ(kVinImage, tree[0].items[0].image);
    EXPECT_EQ("calid: KS-1234", tree[0].items[1].label);
    EXPECT_EQ(kCalidImage, tree[0].items[1].image);
    EXPECT_EQ(kCvnImage, tree[0].items[2].image);
    // ECU Name is not one of the names with an image, so the item is listed without one.
    EXPECT_EQ(kNoModuleImage, tree[0].items[3].image);
    EXPECT_EQ("$7E9 - Transmission", tree[1].label);
    ASSERT_EQ(1u, tree[1].items.size());
    EXPECT_EQ("vin: 1HGCM82633A004352", tree[1].items[0].label);
    EXPECT_EQ(kVinImage, tree[1].items[0].image);
}

// The selected row is the one whose address equals the vehicle's, and -1 if no module has it. With
// no modules there is one row to show, and it is selected whatever the address.
TEST(ModuleTreeRulesTest, PrimaryEcuSelectsTheVehiclesAddressOrNothingAndNotAvailableAlone) {
    VehicleModuleInfoXml modules;
    FillTwoModules(modules);
    const PrimaryEcuEntries matched = BuildPrimaryEcuEntries(modules, 0x7E9);
    EXPECT_EQ((std::vector<std::string>{"$7E8 - Engine", "$7E9 - Transmission"}),
              Strings(matched.labels));
    EXPECT_EQ((std::vector<uint32_t>{0x7E8, 0x7E9}), matched.addresses);
    // Row 1 is the second module, whose address 0x7E9 was asked for.
    EXPECT_EQ(1, matched.selected);
    EXPECT_EQ(-1, BuildPrimaryEcuEntries(modules, 0x10).selected);
    EXPECT_EQ(-1, BuildPrimaryEcuEntries(modules, 0).selected);

    VehicleModuleInfoXml empty;
    const PrimaryEcuEntries none = BuildPrimaryEcuEntries(empty, 0x7E8);
    EXPECT_EQ((std::vector<std::string>{"Not Available"}), Strings(none.labels));
    // The placeholder row has address 0, so labels and addresses stay the same length.
    EXPECT_EQ((std::vector<uint32_t>{0}), none.addresses);
    EXPECT_EQ(0, none.selected);
    EXPECT_TRUE(BuildModuleTree(empty).empty());

    FleetFile file;
    FleetDatabase db;
    ASSERT_TRUE(file.Open(db));
    // Without a vehicle the address is 0, which selects no row in a filled list, as checked above.
    EXPECT_EQ(0u, ReadPrimaryEcuAddress(db, -1));
    const int32_t key = AddFleetVehicle(db, {"2004", "Kestrel", "Sable", "LX"});
    ASSERT_EQ(kFleetOk, db.SetPrimaryEcuAddress(static_cast<uint32_t>(key), 0x7E9));
    EXPECT_EQ(0x7E9u, ReadPrimaryEcuAddress(db, key));
}

}  // namespace

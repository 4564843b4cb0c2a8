// The engine facade without a vehicle link: every request's code before a connection, the
// null interface "DUMMY", the definition databases (the program's own files and small ones
// made here), vehicle selection, parameter information and settings, validation with PIDs of
// the test's own, the logging requests' states and the raw-message checks.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/obdii_internal_api.h"
#include "engine/obdii_library_context.h"
#include "engine/core/obdii_options.h"
#include "engine/obdii_parameter_set.h"
#include "engine/obdii_pid.h"
#include "engine/obdii_scan_mode.h"
#include "engine/obdii_vehicle.h"
#include "storage/pass_phrases.h"
#include "storage/psql.h"
#include "tests/engine/core/log_capture.h"

namespace {

using StateList = std::vector<std::pair<uint32_t, uint32_t>>;
// Every connection report as a pair of changed bits and state. The callbacks are plain functions
// without access to the fixture, so what they see goes into globals that SetUp clears.
StateList gFacadeStates;

int32_t FacadeOnConnectionState(uint32_t changed, uint32_t state) {
    gFacadeStates.emplace_back(changed, state);
    return 1;
}

// One validation progress report. The id is copied into a string, so the record does not depend on
// the caller's text after the callback returns.
struct Progress {
    std::string id;
    double percent;
};
std::vector<Progress> gProgress;
// What OnProgress returns: with 1 validation goes on, with 0 the running phase ends. SetUp puts it
// back to 1, so a test that cancels does not affect the next one.
int32_t gProgressAnswer = 1;

// The id is dereferenced without a check. The closing report of a validation carries an empty text
// and 100 percent, not a null pointer.
int32_t OnProgress(const BaseString* id, double percent, void*) {
    gProgress.push_back({id->c_str(), percent});
    return gProgressAnswer;
}

// Copies the list into a vector so that one EXPECT_EQ compares count, order and spelling together.
std::vector<std::string> FacadeTexts(const StringArray& list) {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < list.Count(); ++i) out.push_back(list.Item(i)->c_str());
    return out;
}

// Loads the four definition files with one pass phrase and stops at the first failure, returning
// its code; files loaded before that stay loaded. ORV_DATA_DIR has to be defined by the build as
// the folder that holds them.
ObdiiResultCode LoadProgramDatabases(ObdiiInternalAPI* api) {
    const BaseString pass = GetDefinitionDatabasePassPhrase();
    for (const char* name : {"pobdii.000", "pobdii.001", "pobdii.002", "pobdii.003"}) {
        const std::string path = std::string(ORV_DATA_DIR) + "/" + name;
        const ObdiiResultCode result = api->LoadDatabase(path.c_str(), pass.c_str());
        if (result != kObdiiSuccess) return result;
    }
    return kObdiiSuccess;
}

class FacadeTest : public ::testing::Test {
protected:
    // The globals are emptied before the callbacks are registered, so a test sees only its own
    // reports.
    void SetUp() override {
        gFacadeStates.clear();
        gProgress.clear();
        gProgressAnswer = 1;
        ASSERT_EQ(kObdiiSuccess, api_.Initialize("EN"));
        api_.SetCallback(ObdiiEventCallbacks::kNotifyConnectionState, &FacadeOnConnectionState);
        api_.SetCallback(ObdiiEventCallbacks::kReportValidationProgress, &OnProgress);
    }
    // Both calls are made whatever state the test left: stopping without logging just gives
    // kObdiiLoggingNotStarted, and closing without a connection succeeds.
    void TearDown() override {
        api_.StopLogging();
        api_.CloseConnection();
    }

    // The program's databases and the generic vehicle with its parameters.
    void SelectGeneric() {
        // The order matters: the vehicle comes from the databases, and LoadParameterSet gives
        // kObdiiNoVehicleSelected without one. A failed ASSERT leaves only this method, so callers
        // wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(kObdiiSuccess, LoadProgramDatabases(&api_));
        ASSERT_EQ(kObdiiSuccess,
                  api_.SelectVehicle("", "", "", "", "", ObdiiVehicle::kFlagGenericObdii));
        ASSERT_EQ(kObdiiSuccess, api_.LoadParameterSet());
    }

    // Names only the interface type; port and diagnostic system keep their defaults, since the
    // null interface connects without them.
    ObdiiResultCode ConnectDummy(const char* type = "DUMMY") {
        ObdiiConnectionInfo dummy;
        dummy.InterfaceType = type;
        return api_.OpenConnection(dummy);
    }

    // GoogleTest builds a new fixture for each test, so databases, vehicle and parameters do not
    // carry over.
    ObdiiInternalAPI api_;
};

// ---- Before a connection ----

struct NoLinkCase {
    const char* name;
    // The lambdas capture the test's local variables by reference, so the table must not outlive
    // the test body.
    std::function<ObdiiResultCode(ObdiiInternalAPI&)> call;
    // The two expected codes show which check comes first. StartLogging, for example, asks for a
    // vehicle before a connection, so its code changes once a vehicle is selected, while
    // StopLogging looks at neither and gives the same code twice.
    ObdiiResultCode withoutVehicle;
    ObdiiResultCode withVehicle;
};

// Runs one table of requests twice on the same facade, first without and then with a vehicle, and
// never opens a connection. After each call the facade must be neither connected nor logging.
TEST_F(FacadeTest, EveryRequestWithoutAConnectionGivesItsCode) {
    ObdiiPidValue value;
    BaseString text;
    uint32_t number = 0;
    ObdiiMonitorStatus monitors;
    ObdiiO2SensorLocations locations;
    ObdiiO2SensorTestResults results;
    // Five of these bytes are sent: a three-byte header and two data bytes. That is more than the
    // minimum of four, so the codes expected below are about the vehicle or the connection and not
    // the length.
    const uint8_t bytes[8] = {0x68, 0x6A, 0xF1, 0x01, 0x00};
    StringArray ids;
    ids.Add("SAE.RPM");
    ObdiiConnectionInfo elm;
    elm.InterfaceType = "ELM";
    // This path exists but is no serial terminal, so once a vehicle is selected the request gets
    // as far as the port and fails there.
    elm.PortName = "/dev/null";
    elm.DiagnosticSystemId = "OBDII_GENERIC";

    // Some requests fail on their argument before the connection matters. ScanParameterByIndex(0)
    // finds no parameter while the set is empty and reaches the connection check only after
    // SelectGeneric has filled it. GetTroubleCode(0) is out of range both times because the code
    // list stays empty.
    const NoLinkCase cases[] = {
        {"OpenConnection", [&](ObdiiInternalAPI& a) { return a.OpenConnection(elm); },
         kObdiiNoVehicleSelected, kObdiiDataPortOpenFailed},
        {"ScanParameter",
         [&](ObdiiInternalAPI& a) { return a.ScanParameter("SAE.RPM", &value, false, 0); },
         kObdiiInterfaceNotConnected, kObdiiInterfaceNotConnected},
        {"ScanParameterFreezeFrame",
         [&](ObdiiInternalAPI& a) { return a.ScanParameter("SAE.RPM", &value, true, 0); },
         kObdiiInterfaceNotConnected, kObdiiInterfaceNotConnected},
        {"ScanParameterByIndex",
         [&](ObdiiInternalAPI& a) { return a.ScanParameterByIndex(0, &value, false, 0); },
         kObdiiParameterNotFound, kObdiiInterfaceNotConnected},
        {"ScanParameterByDataId",
         [&](ObdiiInternalAPI& a) { return a.ScanParameterByDataId("X", &value); },
         kObdiiInterfaceNotConnected, kObdiiInterfaceNotConnected},
        {"ValidateParameters",
         [&](ObdiiInternalAPI& a) { return a.ValidateParameters(1, nullptr); },
         kObdiiNoVehicleSelected, kObdiiInterfaceNotConnected},
        {"StartLogging", [&](ObdiiInternalAPI& a) { return a.StartLogging(1, ids); },
         kObdiiNoVehicleSelected, kObdiiInterfaceNotConnected},
        {"StopLogging", [&](ObdiiInternalAPI& a) { return a.StopLogging(); },
         kObdiiLoggingNotStarted, kObdiiLoggingNotStarted},
        {"PauseLogging", [&](ObdiiInternalAPI& a) { return a.PauseLogging(); },
         kObdiiLoggingNotStarted, kObdiiLoggingNotStarted},
        {"ResumeLogging", [&](ObdiiInternalAPI& a) { return a.ResumeLogging(); },
         kObdiiLoggingNotStarted, kObdiiLoggingNotStarted},
        {"SendCustomMessage", [&](ObdiiInternalAPI& a) { return a.SendCustomMessage(5, bytes); },
         kObdiiNoVehicleSelected, kObdiiInterfaceNotConnected},
        {"SendJ1979Message", [&](ObdiiInternalAPI& a) { return a.SendJ1979Message(1, 0); },
         kObdiiNoVehicleSelected, kObdiiInterfaceNotConnected},
        {"ReadVin", [&](ObdiiInternalAPI& a) { return a.ReadVin(&text); }, kObdiiNoVehicleSelected,
         kObdiiInterfaceNotConnected},
        {"ReadModuleInfo", [&](ObdiiInternalAPI& a) { return a.ReadModuleInfo(); },
         kObdiiNoVehicleSelected, kObdiiInterfaceNotConnected},
        {"ReadMonitorStatus", [&](ObdiiInternalAPI& a) { return a.ReadMonitorStatus(&monitors); },
         kObdiiNoVehicleSelected, kObdiiInterfaceNotConnected},
        {"ReadO2SensorsPresent",
         [&](ObdiiInternalAPI& a) { return a.ReadO2SensorsPresent(&locations); },
         kObdiiNoVehicleSelected, kObdiiInterfaceNotConnected},
        {"ReadO2SensorTestResults",
         [&](ObdiiInternalAPI& a) { return a.ReadO2SensorTestResults(1, 1, 1, &results); },
         kObdiiInterfaceNotConnected, kObdiiInterfaceNotConnected},
        {"ScanCurrentTroubleCodes",
         [&](ObdiiInternalAPI& a) { return a.ScanCurrentTroubleCodes(); },
         kObdiiInterfaceNotConnected, kObdiiInterfaceNotConnected},
        {"ScanPendingTroubleCodes",
         [&](ObdiiInternalAPI& a) { return a.ScanPendingTroubleCodes(); },
         kObdiiInterfaceNotConnected, kObdiiInterfaceNotConnected},
        {"ClearTroubleCodes", [&](ObdiiInternalAPI& a) { return a.ClearTroubleCodes(); },
         kObdiiInterfaceNotConnected, kObdiiInterfaceNotConnected},
        {"GetTroubleCode",
         [&](ObdiiInternalAPI& a) { return a.GetTroubleCode(0, &text, &text, &number); },
         kObdiiIndexOutOfRange, kObdiiIndexOutOfRange},
        {"GetModuleData",
         [&](ObdiiInternalAPI& a) { return a.GetModuleData(0x7E8, 0, &number, &text, &text); },
         kObdiiModuleInfoValueNotFound, kObdiiModuleInfoValueNotFound},
        {"LoadParameterSet", [&](ObdiiInternalAPI& a) { return a.LoadParameterSet(); },
         kObdiiNoVehicleSelected, kObdiiSuccess},
        {"GetDiagnosticSystemList",
         [&](ObdiiInternalAPI& a) {
             // Only the result code is compared, so the two lists need not outlive the call.
             StringArray x, y;
             return a.GetDiagnosticSystemList(&x, &y);
         },
         kObdiiNoVehicleSelected, kObdiiSuccess},
        {"CloseConnection", [&](ObdiiInternalAPI& a) { return a.CloseConnection(); }, kObdiiSuccess,
         kObdiiSuccess},
        {"ObdiiWorker", [&](ObdiiInternalAPI& a) { return a.ObdiiWorker(); }, kObdiiSuccess,
         kObdiiSuccess},
    };
    // The pass without a vehicle has to come first, because the selection made for the second pass
    // stays for the rest of the test.
    for (bool withVehicle : {false, true}) {
        if (withVehicle) {
            ASSERT_NO_FATAL_FAILURE(SelectGeneric());
        }
        for (const NoLinkCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withVehicle ? " with vehicle" : ""));
            EXPECT_EQ(withVehicle ? c.withVehicle : c.withoutVehicle, c.call(api_));
            // Checked after every request, so a failed OpenConnection or StartLogging that left
            // something half open is reported under its own name.
            EXPECT_FALSE(api_.IsConnected());
            EXPECT_FALSE(api_.IsLogging());
        }
    }
    // Without a connection the plain getters give neutral values instead of an error: no protocol,
    // an empty port name, start time 0 and empty lists.
    EXPECT_EQ(kProtocolNone, api_.GetActiveProtocol());
    EXPECT_STREQ("", api_.GetDataPortName(&text).c_str());
    EXPECT_EQ(0, api_.GetLoggingStartTime());
    EXPECT_EQ(0u, api_.GetModuleCount());
    EXPECT_EQ(0u, api_.GetTroubleCodeCount());
    // Only the closes reported anything: no adaptor, no vehicle, not reconnecting.
    for (const auto& state : gFacadeStates) EXPECT_EQ(std::make_pair(7u, 0u), state);
}

TEST_F(FacadeTest, CallbackSlotsOptionsAndResultTexts) {
    // Slot 9 is outside the callback table. A null function for a valid slot is accepted, as the
    // next line shows.
    EXPECT_EQ(kObdiiIndexOutOfRange, api_.SetCallback(9, &FacadeOnConnectionState));
    EXPECT_EQ(kObdiiSuccess, api_.SetCallback(ObdiiEventCallbacks::kReportProgress, nullptr));
    // This option has a name in ObdiiOptions, yet the facade refuses it with the same code as the
    // bare number 13.
    EXPECT_EQ(kObdiiUnknownOption, api_.SetOption(ObdiiOptions::kTessoldResponseTimeout, 500));
    EXPECT_EQ(kObdiiUnknownOption, api_.SetOption(13, 1));
    EXPECT_EQ(kObdiiSuccess, api_.SetOption(ObdiiOptions::kWorkerTimeout, 10));
    uint32_t value = 0;
    // Reading back through the context shows that SetOption wrote to the options object the engine
    // itself uses, not to a copy in the facade.
    ObdiiOptions* options = api_.GetContext()->GetOptions();
    ASSERT_EQ(kObdiiSuccess, options->GetOptionUint32(ObdiiOptions::kWorkerTimeout, &value));
    EXPECT_EQ(10u, value);
    EXPECT_STREQ(GetResultCodeText(kObdiiMessageTooShort),
                 ObdiiInternalAPI::GetResultCodeText(kObdiiMessageTooShort));
    EXPECT_STRNE("", ObdiiInternalAPI::GetResultCodeText(kObdiiInterfaceNotConnected));
}

// Fixes the order of the checks in OpenConnection: the diagnostic system's id, then the port, then
// the interface type. The first request has both a wrong id and a port that cannot be opened, and
// the id's code is the one returned.
TEST_F(FacadeTest, UnknownDiagnosticSystemCreatesNoDriver) {
    ASSERT_NO_FATAL_FAILURE(SelectGeneric());
    ObdiiConnectionInfo elm;
    elm.InterfaceType = "ELM";
    elm.PortName = "/dev/null/not-a-port";
    elm.DiagnosticSystemId = "obdii_generic";  // ids compare exactly
    EXPECT_EQ(kObdiiInvalidDiagnosticSystem, api_.OpenConnection(elm));
    // A driver type nobody builds, on a port that opens: the factory's code, no callback.
    elm.DiagnosticSystemId = "OBDII_GENERIC";
    elm.InterfaceType = "NOSUCH";
    elm.PortName = "AUTO";
    EXPECT_EQ(kObdiiInvalidInterfaceType, api_.OpenConnection(elm));
    // The type is still unknown, but now the port's code is returned, so the port is opened before
    // the type is looked at. The path can never exist because /dev/null is not a folder.
    elm.PortName = "/dev/null/not-a-port";
    EXPECT_EQ(kObdiiDataPortOpenFailed, api_.OpenConnection(elm));
    // None of the three refused requests may call the connection callback.
    EXPECT_TRUE(gFacadeStates.empty());
    EXPECT_FALSE(api_.IsConnected());
}

// ---- The null interface ----

TEST_F(FacadeTest, DummyConnectsWithoutAVehicleInAnyLetterCase) {
    // Every round closes what it opened, so each spelling starts from an unconnected facade.
    for (const char* type : {"DUMMY", "dummy", "Dummy"}) {
        SCOPED_TRACE(type);
        gFacadeStates.clear();
        ASSERT_EQ(kObdiiSuccess, ConnectDummy(type));
        // Changed bits 3 and state 1: the two lowest bits are reported and only the lowest is set,
        // for the adaptor, since there is no vehicle.
        EXPECT_EQ(StateList({{3, 1}}), gFacadeStates);
        EXPECT_TRUE(api_.IsConnected());
        EXPECT_EQ(kProtocolNone, api_.GetActiveProtocol());
        EXPECT_EQ(nullptr, api_.GetContext()->GetDiagnosticSystem());
        // The null interface never loses its link.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(kObdiiSuccess, api_.ObdiiWorker());
        // Even with an interface connected, a message needs a selected vehicle, and that is the
        // code returned.
        EXPECT_EQ(kObdiiNoVehicleSelected, api_.SendJ1979Message(1, 0));
        EXPECT_EQ(kObdiiSuccess, api_.CloseConnection());
        // The close adds a report of all three bits, each of them now clear.
        EXPECT_EQ(StateList({{3, 1}, {7, 0}}), gFacadeStates);
        EXPECT_FALSE(api_.IsConnected());
    }
}

TEST_F(FacadeTest, CustomMessageLengthFollowsTheProtocolsHeader) {
    ASSERT_NO_FATAL_FAILURE(SelectGeneric());
    ASSERT_EQ(kObdiiSuccess, ConnectDummy());
    // Not ISO 15765: three header bytes and at least one data byte. The null interface takes
    // nothing, so a long enough message fails to send.
    const uint8_t bytes[] = {0x68, 0x6A, 0xF1, 0x01, 0x0D};
    // Three bytes are a header without data, so the message is refused before sending. With a
    // fourth byte the length is enough, and the code changes to the one for a failed send.
    EXPECT_EQ(kObdiiMessageTooShort, api_.SendCustomMessage(3, bytes));
    EXPECT_EQ(kObdiiCommunicationError, api_.SendCustomMessage(4, bytes));
    // Only the low 8 bits of the length count: 0x103 is 3.
    EXPECT_EQ(kObdiiMessageTooShort, api_.SendCustomMessage(0x103, bytes));
    // Null data is reported as a message that is too short, although the length of five would be
    // enough.
    EXPECT_EQ(kObdiiMessageTooShort, api_.SendCustomMessage(5, nullptr));
    // The caller gives only mode and PID here, so there is no length to refuse and the request
    // goes straight to the failing send.
    EXPECT_EQ(kObdiiCommunicationError, api_.SendJ1979Message(1, 0x0D));
}

// ---- Databases and vehicles ----

class FacadeDatabaseTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        // mkdtemp writes the folder's final name over the six X characters, so this must be a
        // writable array and not a pointer to a literal.
        char folder[] = "/tmp/orv_facade_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(folder));
        folder_ = folder;
    }
    // The base class first stops logging and closes the connection. The databases are then
    // unloaded before their files are deleted, and rmdir comes last because it removes only an
    // empty folder.
    void TearDown() override {
        FacadeTest::TearDown();
        api_.UnloadDatabases();
        for (const std::string& path : files_) std::remove(path.c_str());
        rmdir(folder_.c_str());
    }

    // Creates an encrypted database in the test's folder, runs the SQL on it and returns its path.
    // It is closed before returning, so LoadDatabase opens a finished file, and the path is noted
    // in files_ for TearDown to delete.
    std::string Make(const std::string& name, const std::string& sql) {
        const std::string path = folder_ + "/" + name;
        PSqlDatabase db;
        db.Open(path.c_str(), 0x02 | 0x04, PSqlDatabase::kEncryptionAes128, kPass);
        db.ExecuteUpdate(sql.c_str());
        db.Close();
        files_.push_back(path);
        return path;
    }

    // The files are encrypted with this phrase, so LoadDatabase must be given the same one.
    static constexpr const char* kPass = "facade";
    std::string folder_;
    std::vector<std::string> files_;
};

// Every database made here starts with this table. It is also enough on its own: the file "good"
// holds nothing else and loads.
const char kFacadeMaster[] =
    "CREATE TABLE _OBDII_MASTER_LIST_ (COMPATIBILITY_LEVEL INTEGER, DATABASE_REVISION INTEGER);"
    "INSERT INTO _OBDII_MASTER_LIST_ VALUES (1, 1);";
// The rows are inserted without column names, so their values must keep this column order.
// OBDII_KEY is not declared unique.
const char kVehicleTable[] =
    "CREATE TABLE _VEHICLE_MASTER_LIST_ (OBDII_KEY TEXT, YEAR TEXT, MAKE TEXT, MODEL TEXT, "
    "TYPE TEXT, VEHICLE_VARS TEXT, ECU_VARIANT TEXT, DIAGNOSTIC_SYSTEMS TEXT);";
// FacadeSystemRow gives its 19 values in this order, so a column added here needs a value there
// too. SYSTEM_ID carries no unique constraint, which lets a test insert the same system twice.
const char kSystemTable[] =
    "CREATE TABLE _DIAGNOSTIC_SYSTEM_MASTER_LIST_ (SYSTEM_ID TEXT, COMMENT TEXT, SYSTEM_NAME "
    "TEXT, MANUFACTURER_NAME TEXT, SYSTEM_PRIORITY INTEGER, TARGET_ADDRESS TEXT, "
    "RESPONSE_ADDRESS TEXT, PROTOCOL TEXT, FILTERS TEXT, MODULE_NAMES TEXT, SCAN_MODES TEXT, "
    "PARAMETERS TEXT, DTC_DESCRIPTIONS TEXT, READ_DTC_MODES TEXT, PENDING_DTC_MODES TEXT, "
    "CLEAR_DTC_MODES TEXT, ECU_INFO_MODES TEXT, ECU_PING TEXT, DIAGNOSTIC_SESSION TEXT);";

// Builds one insert statement, so "SYS_A" gets the name "System SYS_A". The id is pasted between
// quotes as it is and must not contain a quote itself.
std::string FacadeSystemRow(const char* id, int priority) {
    return std::string("INSERT INTO _DIAGNOSTIC_SYSTEM_MASTER_LIST_ VALUES ('") + id +
           "', '', 'System " + id + "', 'Maker', " + std::to_string(priority) +
           ", 'FUNC', '', 'ALL_OBDII', '', '', 'OBDII', '', 'T_A', 'OBDII', 'OBDII', 'OBDII', "
           "'OBDII', 'OBDII', '');";
}

// Creates the list of description tables and one table for it to name. The P0100 row is inserted
// twice on purpose, so the description test can show that equal rows come out once.
std::string DtcTables(const char* table, const char* maker, const char* description) {
    return std::string("CREATE TABLE _DTC_MASTER_LIST_ (TABLE_NAME TEXT, MANUFACTURER_NAME "
                       "TEXT);") +
           "INSERT INTO _DTC_MASTER_LIST_ VALUES ('" + table + "', '" + maker + "');" +
           "CREATE TABLE " + table + " (DTC TEXT, DESCRIPTION TEXT, MANUFACTURER TEXT);" +
           "INSERT INTO " + table + " VALUES ('P0100', '" + description + "', '" + maker + "');" +
           "INSERT INTO " + table + " VALUES ('P0100', '" + description + "', '" + maker + "');";
}

// One file loads; the same file with a wrong phrase, a missing file and a null path all give the
// open error. The count of 1 afterwards shows that no failed attempt was kept.
TEST_F(FacadeDatabaseTest, LoadingKeepsOnlyDatabasesThatOpen) {
    const std::string good = Make("good", kFacadeMaster);
    EXPECT_EQ(kObdiiSuccess, api_.LoadDatabase(good.c_str(), kPass));
    EXPECT_EQ(kObdiiDatabaseOpenError, api_.LoadDatabase(good.c_str(), "wrong"));
    EXPECT_EQ(kObdiiDatabaseOpenError, api_.LoadDatabase((folder_ + "/absent").c_str(), kPass));
    EXPECT_EQ(kObdiiDatabaseOpenError, api_.LoadDatabase(nullptr, nullptr));
    EXPECT_EQ(1u, api_.GetContext()->GetDatabaseCount());
    EXPECT_EQ(kObdiiSuccess, api_.UnloadDatabases());
    EXPECT_EQ(0u, api_.GetContext()->GetDatabaseCount());
}

// Loads two files that overlap in vehicles, systems and manufacturers, then checks how the facade
// merges them: selection lists, key lookup, vehicle loading and trouble-code texts. The steps
// depend on each other, because the files stay loaded throughout and each SelectVehicle replaces
// the vehicle before it.
TEST_F(FacadeDatabaseTest, SelectionListsKeyLookupAndVehicleLoadsOverTwoFiles) {
    // Both files hold two rows of SYS_A, so loading it fails in each (the first row is kept);
    // file B also gives K4 a malformed variable list.
    const std::string a =
        Make("a", std::string(kFacadeMaster) + kVehicleTable +
                      "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('K1', '2004', 'Zeta', 'Mk2', "
                      "'Coupe', 'A=1', '', 'SYS_A');"
                      "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('K2', '2004', 'alpha', 'One', "
                      "'', '', '', 'SYS_A');"
                      "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('K4', '1999', 'Zeta', 'Mk1', "
                      "'', '', '', 'SYS_A');" +
                      kSystemTable + FacadeSystemRow("SYS_A", 2) + FacadeSystemRow("SYS_A", 2) +
                      FacadeSystemRow("SYS_B", 1) + DtcTables("T_A", "Acme", "Desc A"));
    // K3 is only in this file. In K4's list 'B=2|C' the second item has no equals sign, which
    // makes it malformed. The maker ACME differs from file A's Acme only in letter case, and table
    // T_C is listed for Other but never created.
    const std::string b =
        Make("b", std::string(kFacadeMaster) + kVehicleTable +
                      "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('K1', '2004', 'Zeta', 'Mk2', "
                      "'Coupe', '', '', 'SYS_A');"
                      "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('K3', '2004', 'Beta', 'X', "
                      "'', '', '', 'SYS_B');"
                      "INSERT INTO _VEHICLE_MASTER_LIST_ VALUES ('K4', '1999', 'Zeta', 'Mk1', "
                      "'', 'B=2|C', '', 'SYS_A');" +
                      kSystemTable + FacadeSystemRow("SYS_A", 2) + FacadeSystemRow("SYS_A", 2) +
                      FacadeSystemRow("SYS_B", 1) + DtcTables("T_B", "ACME", "Desc B") +
                      "INSERT INTO _DTC_MASTER_LIST_ VALUES ('T_C', 'Other');");
    ASSERT_EQ(kObdiiSuccess, api_.LoadDatabase(a.c_str(), kPass));
    // File A must be loaded first, because the expected results take the first spelling and the
    // first description from it.
    ASSERT_EQ(kObdiiSuccess, api_.LoadDatabase(b.c_str(), kPass));

    StringArray years, makes, models, types;
    // An entry left from earlier use must be gone afterwards, which shows that the call empties
    // its lists before filling them.
    years.Add("stale");
    ASSERT_EQ(kObdiiSuccess, api_.GetVehicleSelectionLists("2004", "Zeta", "Mk2", "", &years,
                                                           &makes, &models, &types));
    EXPECT_EQ((std::vector<std::string>{"1999", "2004"}), FacadeTexts(years));
    // The makes of 2004 from both files, each once and sorted without regard to letter case; a
    // plain byte order would put alpha last. The models are narrowed by year and make, so Mk1 of
    // 1999 is absent, while the years are not narrowed at all.
    EXPECT_EQ((std::vector<std::string>{"alpha", "Beta", "Zeta"}), FacadeTexts(makes));
    EXPECT_EQ((std::vector<std::string>{"Mk2"}), FacadeTexts(models));
    EXPECT_EQ((std::vector<std::string>{"Coupe"}), FacadeTexts(types));

    // The starting text shows that a failed lookup leaves the caller's key as it was.
    BaseString key("unchanged");
    EXPECT_EQ(kObdiiNotFound, api_.FindVehicleKey("2004", "Nobody", "X", "", &key));
    EXPECT_STREQ("unchanged", key.c_str());
    // Only file B has this vehicle, so the lookup has to go on past the first file.
    EXPECT_EQ(kObdiiSuccess, api_.FindVehicleKey("2004", "Beta", "X", "", &key));
    EXPECT_STREQ("K3", key.c_str());

    // Both files fail the systems of K1 (310); K4 also fails its variables in file B (312).
    // What was loaded stays.
    EXPECT_EQ(kObdiiDiagnosticSystemsLoadError,
              api_.SelectVehicle("2004", "Zeta", "Mk2", "Coupe", "K1", 0));
    StringArray ids, names;
    ASSERT_EQ(kObdiiSuccess, api_.GetDiagnosticSystemList(&ids, &names));
    // SYS_A appears once for each file: K1 has a row in both, and each kept the first of its two
    // equal system rows despite the error.
    EXPECT_EQ((std::vector<std::string>{"SYS_A", "SYS_A"}), FacadeTexts(ids));
    EXPECT_EQ((std::vector<std::string>{"System SYS_A", "System SYS_A"}), FacadeTexts(names));
    EXPECT_EQ(kObdiiVehicleSettingsLoadError,
              api_.SelectVehicle("1999", "Zeta", "Mk1", "", "K4", 0));
    EXPECT_EQ(kObdiiSuccess, api_.SelectVehicle("2004", "Beta", "X", "", "K3", 0));
    ASSERT_EQ(kObdiiSuccess, api_.GetDiagnosticSystemList(&ids, &names));
    // SYS_B has a row in both files but is listed once, since only file B has a vehicle row for
    // K3. The systems of the vehicles selected before are gone.
    EXPECT_EQ((std::vector<std::string>{"SYS_B"}), FacadeTexts(ids));

    // Trouble-code manufacturers: each once, first spelling and place kept.
    StringArray makers;
    makers.Add("stale");
    EXPECT_EQ((std::vector<std::string>{"Acme", "Other"}),
              FacadeTexts(api_.GetTroubleCodeManufacturers(&makers)));
    // Descriptions: every database that has the code for those makers, each row once.
    StringArray wanted;
    // Two spellings of one maker meet two equal P0100 rows in each file, yet one line per file
    // must remain. The manufacturer keeps the spelling of its own database.
    wanted.Add("acme");
    wanted.Add("Acme");
    EXPECT_STREQ("<tr><td><b>Acme</b></td><td>Desc A</td></tr>"
                 "<tr><td><b>ACME</b></td><td>Desc B</td></tr>",
                 api_.GetTroubleCodeDescriptionHtml("P0100", wanted));
    // A code that no table has gives an empty text and not a null pointer.
    EXPECT_STREQ("", api_.GetTroubleCodeDescriptionHtml("P0999", wanted));
    StringArray others;
    others.Add("Other");
    // Other is known only through T_C, a table that does not exist, and this also ends in an empty
    // text.
    EXPECT_STREQ("", api_.GetTroubleCodeDescriptionHtml("P0100", others));

    // Unloading drops the vehicle whose systems came from those files.
    EXPECT_EQ(kObdiiSuccess, api_.UnloadDatabases());
    EXPECT_EQ(kObdiiNoVehicleSelected, api_.GetDiagnosticSystemList(&ids, &names));
}

// Compares exact texts from the program's own data files, so editing the generic system's name,
// the list of manufacturers or the P0143 description there means changing this test as well.
TEST_F(FacadeTest, ProgramDatabasesSelectTheGenericVehicle) {
    ASSERT_NO_FATAL_FAILURE(SelectGeneric());
    StringArray ids, names;
    ASSERT_EQ(kObdiiSuccess, api_.GetDiagnosticSystemList(&ids, &names));
    EXPECT_EQ((std::vector<std::string>{"OBDII_GENERIC"}), FacadeTexts(ids));
    EXPECT_EQ((std::vector<std::string>{"Generic OBD-II (SAE J1979)"}), FacadeTexts(names));
    StringArray years, makes, models, types;
    ASSERT_EQ(kObdiiSuccess,
              api_.GetVehicleSelectionLists("", "", "", "", &years, &makes, &models, &types));
    EXPECT_EQ(0u, years.Count());  // the generic row has no year
    StringArray makers;
    EXPECT_EQ((std::vector<std::string>{"Generic"}),
              FacadeTexts(api_.GetTroubleCodeManufacturers(&makers)));
    StringArray generic;
    generic.Add("Generic");
    EXPECT_STREQ("<tr><td><b>Generic</b></td><td>O2 Sensor Circuit Low Voltage (Bank 1 Sensor "
                 "3)</td></tr>",
                 api_.GetTroubleCodeDescriptionHtml("P0143", generic));
}

// ---- Parameters ----

// A parameter of the test's own: its primary validation answers from a table.
class FacadeTestPid : public ObdiiPid {
public:
    // The result given as primary is what validation will answer. The tests pass objects made with
    // new to AddParameter and do not delete them.
    FacadeTestPid(ObdiiLibraryContext* context, const char* id, uint32_t type,
                  ObdiiResultCode primary = kObdiiSuccess)
        : ObdiiPid(context), primary_(primary) {
        SetUniqueId(id);
        SetParameterType(type);
        ResetValue();
    }
    // False until a primary validation has succeeded, so a new PID counts as unsupported and
    // StartLogging leaves it out.
    bool IsSupported() const override { return supported_; }
    // Answers without sending anything, which lets validation succeed on the null interface, where
    // a real request would fail. The flag is set in both directions, so every run decides support
    // afresh.
    ObdiiResultCode DefaultPrimaryValidate() override {
        supported_ = primary_ == kObdiiSuccess;
        return primary_;
    }

private:
    ObdiiResultCode primary_;
    bool supported_ = false;
};

TEST_F(FacadeTest, ParameterInformationAndSettings) {
    ASSERT_NO_FATAL_FAILURE(SelectGeneric());
    // A lower limit instead of an exact count, so parameters can be added to the databases without
    // breaking the test.
    ASSERT_GT(api_.GetParameterCount(), 300u);
    ObdiiPidInfo info;
    ASSERT_EQ(kObdiiSuccess, api_.GetParameterInfo("SAE.RPM", &info));
    EXPECT_STREQ("SAE.RPM", info.UniqueId);
    EXPECT_STREQ("Engine speed", info.Name);
    EXPECT_STREQ("Engine", info.Category);
    EXPECT_STREQ("rpm", info.MetricUnits);
    EXPECT_STREQ("rpm", info.EnglishUnits);
    EXPECT_EQ(0u, info.Supported);  // not validated
    EXPECT_GE(info.ParameterType, 100u);
    EXPECT_LE(info.ParameterType, 200u);
    EXPECT_EQ(kObdiiParameterNotFound, api_.GetParameterInfo("SAE.NOPE", &info));
    // Valid indexes end at the count minus one, so the count itself is the first one out of range.
    EXPECT_EQ(kObdiiParameterIndexOutOfRange,
              api_.GetParameterInfoByIndex(api_.GetParameterCount(), &info));
    ASSERT_EQ(kObdiiSuccess, api_.GetParameterInfoByIndex(0, &info));

    // An auxiliary type reads 10000; a long name is cut to the record's field.
    ObdiiLibraryContext* context = api_.GetContext();
    FacadeTestPid* aux =
        new FacadeTestPid(context, "AUX.LONG", ObdiiPid::kParameterTypeAuxTechEdge);
    // 200 characters go in and 127 come back, which leaves room for the terminator in a field of
    // 128.
    aux->SetName(std::string(200, 'n').c_str());
    context->GetParameterSet()->AddParameter(aux);
    ASSERT_EQ(kObdiiSuccess, api_.GetParameterInfo("AUX.LONG", &info));
    EXPECT_EQ(10000u, info.ParameterType);
    EXPECT_EQ(std::string(127, 'n'), info.Name);

    // Settings round trip, by record and one by one.
    ASSERT_EQ(kObdiiSuccess, api_.GetParameterInfo("SAE.VSS", &info));
    // The record just read is edited and written back: its UniqueId tells SetParameterSettings
    // which PID is meant, and the fields not touched here keep the values they were read with.
    info.UnitSystem = 1;
    info.MetricPrecision = 3;
    info.EnglishPrecision = 2;
    info.Priority = 3;
    ASSERT_EQ(kObdiiSuccess, api_.SetParameterSettings(info));
    // A separate record, so the values compared come from the engine and not from the one that was
    // filled in above.
    ObdiiPidInfo back;
    ASSERT_EQ(kObdiiSuccess, api_.GetParameterInfo("SAE.VSS", &back));
    EXPECT_EQ(1u, back.UnitSystem);
    EXPECT_EQ(3u, back.MetricPrecision);
    EXPECT_EQ(2u, back.EnglishPrecision);
    EXPECT_EQ(3u, back.Priority);
    EXPECT_EQ(kObdiiSuccess, api_.SetParameterUnitSystem("SAE.VSS", 0));
    EXPECT_EQ(kObdiiSuccess, api_.SetParameterPriority("SAE.VSS", 2));
    ASSERT_EQ(kObdiiSuccess, api_.GetParameterInfo("SAE.VSS", &back));
    EXPECT_EQ(0u, back.UnitSystem);
    EXPECT_EQ(2u, back.Priority);
    EXPECT_EQ(kObdiiParameterNotFound, api_.SetParameterUnitSystem("SAE.NOPE", 1));
    // A null id is treated like an unknown one.
    EXPECT_EQ(kObdiiParameterNotFound, api_.SetParameterPriority(nullptr, 1));
    // A record whose id fills its field without a terminator names no PID.
    ObdiiPidInfo unterminated;
    // Fills the whole field including its last byte, so a search for the id must stop at the
    // field's size and not run on to the next zero byte.
    std::fill(unterminated.UniqueId, unterminated.UniqueId + sizeof unterminated.UniqueId, 'x');
    EXPECT_EQ(kObdiiParameterNotFound, api_.SetParameterSettings(unterminated));

    // Script PIDs go, the others stay.
    const uint32_t count = api_.GetParameterCount();
    // The count above already includes AUX.LONG, so getting the same number after the removal
    // means that only the script PID went.
    context->GetParameterSet()->AddParameter(
        new FacadeTestPid(context, "SCRIPT.ONE", ObdiiPid::kParameterTypeScript));
    EXPECT_EQ(kObdiiSuccess, api_.RemovePidScripts());
    EXPECT_EQ(count, api_.GetParameterCount());
    EXPECT_EQ(kObdiiParameterNotFound, api_.GetParameterInfo("SCRIPT.ONE", &info));
}

// Without a script engine no script PID is made: a script that is not empty does not compile,
// an empty one is refused as such, and nothing joins the parameter set.
TEST_F(FacadeTest, ScriptPidsWithoutAScriptEngine) {
    PidScriptInfo info;
    info.UniqueId = "SCRIPT.000";
    info.PidScript = "Obdii.PidValue.English = 1; Obdii.PidValue.Metric = 1;";
    BaseString text;
    // Testing and adding refuse the script with the same code; only the test also returns a
    // message text.
    EXPECT_EQ(kObdiiScriptCompileError, api_.ParameterTestPidScript(info, &text));
    EXPECT_STREQ("No script engine is available.", text.c_str());
    EXPECT_EQ(kObdiiScriptCompileError, api_.ParameterAddPidScript(info));
    // The empty script gets its own code and text although no engine is there, so this check comes
    // before any attempt to compile.
    info.PidScript = "";
    EXPECT_EQ(kObdiiScriptEmpty, api_.ParameterTestPidScript(info, &text));
    EXPECT_STREQ("Error: script is empty!", text.c_str());
    EXPECT_EQ(kObdiiScriptEmpty, api_.ParameterAddPidScript(info));
    // This test selects no vehicle, so the parameter set was empty from the start and must still
    // be.
    EXPECT_EQ(0u, api_.GetParameterCount());
}

// Validation over PIDs of the test's own, on the null interface.
class FacadeValidationTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        // ValidateParameters needs both a vehicle and a connection, or it gives the codes from the
        // table of unconnected requests.
        ASSERT_NO_FATAL_FAILURE(SelectGeneric());
        ASSERT_EQ(kObdiiSuccess, ConnectDummy());
        ObdiiLibraryContext* context = api_.GetContext();
        // Has to come after SelectGeneric, which fills the set with the program's parameters. With
        // only three PIDs left, of which T.A fails and two succeed, every progress value can be
        // worked out by hand.
        context->GetParameterSet()->Clear();
        context->GetParameterSet()->AddParameter(
            new FacadeTestPid(context, "T.A", 100, kObdiiNoResponse));
        context->GetParameterSet()->AddParameter(new FacadeTestPid(context, "T.B", 100));
        context->GetParameterSet()->AddParameter(new FacadeTestPid(context, "T.C", 100));
    }
};

// Turns the records into pairs, because Progress has no comparison operator and EXPECT_EQ on the
// vectors needs one.
std::vector<std::pair<std::string, double>> ProgressSeen() {
    std::vector<std::pair<std::string, double>> out;
    for (const Progress& p : gProgress) out.emplace_back(p.id, p.percent);
    return out;
}

TEST_F(FacadeValidationTest, FailedPrimaryValidationLeavesTheSecondaryPhase) {
    // Has to exist before the validation runs, since the checks below look for messages written
    // during it.
    LogCapture log(3);
    // The primary phase covers 0 to 90 percent and the secondary the last 10. With T.A gone two
    // PIDs remain, so T.C at index 1 gives 90 * 1 / 2 = 45, and in the second phase 90 + 10 * 1 /
    // 2 = 95. The end is reported with an empty id.
    ASSERT_EQ(kObdiiSuccess, api_.ValidateParameters(ObdiiPid::kValidationNormal, nullptr));
    // T.A fails and is removed, so T.B takes its index 0.
    EXPECT_EQ(
        (std::vector<std::pair<std::string, double>>{
            {"T.A", 0.0}, {"T.B", 0.0}, {"T.C", 45.0}, {"T.B", 90.0}, {"T.C", 95.0}, {"", 100.0}}),
        ProgressSeen());
    EXPECT_TRUE(log.Contains("Performing primary validation for PID: T.A"));
    EXPECT_TRUE(
        log.Contains("Primary validation failed, removing PID from secondary validation list!"));
    EXPECT_FALSE(log.Contains("Performing secondary validation for PID: T.A"));
    EXPECT_TRUE(log.Contains("Performing secondary validation for PID: T.B"));
    EXPECT_TRUE(log.Contains("PID: T.C is supported!"));
    EXPECT_TRUE(log.Contains("Dumping supported PID list:"));
    EXPECT_TRUE(log.Contains("T.B is supported!"));
    ObdiiPidInfo info;
    ASSERT_EQ(kObdiiSuccess, api_.GetParameterInfo("T.B", &info));
    EXPECT_EQ(1u, info.Supported);
    // T.A left only the list for the secondary phase. It is still in the parameter set, so its
    // information can be read and shows it as unsupported.
    ASSERT_EQ(kObdiiSuccess, api_.GetParameterInfo("T.A", &info));
    EXPECT_EQ(0u, info.Supported);
}

TEST_F(FacadeValidationTest, CancelAtTheFirstPidStillReportsTheEnd) {
    // Every report is now answered with 0. The primary phase stops before T.A is tried, so nothing
    // is removed and the secondary phase begins with T.A at 90 percent and stops there too. The
    // request still returns success.
    gProgressAnswer = 0;
    EXPECT_EQ(kObdiiSuccess, api_.ValidateParameters(ObdiiPid::kValidationNormal, nullptr));
    // Each phase ends at its first report; nothing was validated.
    EXPECT_EQ(
        (std::vector<std::pair<std::string, double>>{{"T.A", 0.0}, {"T.A", 90.0}, {"", 100.0}}),
        ProgressSeen());
    ObdiiPidInfo info;
    ASSERT_EQ(kObdiiSuccess, api_.GetParameterInfo("T.B", &info));
    // T.B would have passed, so a 0 here shows that its validation never ran.
    EXPECT_EQ(0u, info.Supported);
}

TEST_F(FacadeValidationTest, LoggingRequestsFollowTheScanModesState) {
    StringArray ids;
    // Four entries but two PIDs: T.B comes three times, once in lower case.
    for (const char* id : {"T.B", "t.b", "T.C", "T.B"}) ids.Add(BaseString(id));
    EXPECT_EQ(kObdiiUnsupportedScanMode, api_.StartLogging(7, ids));
    EXPECT_FALSE(api_.IsLogging());
    // Nothing validated: every PID is left out, the start fails and no scan mode stays.
    EXPECT_EQ(kObdiiParameterListEmpty,
              api_.StartLogging(ObdiiScanMode::kLoggingModeSinglePid, ids));
    EXPECT_FALSE(api_.IsLogging());

    // Marks T.B and T.C as supported, which is what lets the same list that just failed start now.
    ASSERT_EQ(kObdiiSuccess, api_.ValidateParameters(ObdiiPid::kValidationNormal, nullptr));
    // Taken before the start as a lower limit, because the exact start time cannot be known.
    const int64_t before = CurrentTimeMs();
    ASSERT_EQ(kObdiiSuccess, api_.StartLogging(ObdiiScanMode::kLoggingModeSinglePid, ids));
    ASSERT_TRUE(api_.IsLogging());
    EXPECT_GE(api_.GetLoggingStartTime(), before);
    // Duplicates go, whatever their letter case: each PID is logged once.
    EXPECT_EQ(2u, api_.GetContext()->GetScanMode()->GetScannedPidCount());

    // While logging runs, a second start is refused, and so are loading, validating and removing
    // parameters, which would change the PIDs being scanned.
    EXPECT_EQ(kObdiiLoggingAlreadyStarted,
              api_.StartLogging(ObdiiScanMode::kLoggingModeSinglePid, ids));
    EXPECT_EQ(kObdiiLoggingNotStopped, api_.LoadParameterSet());
    EXPECT_EQ(kObdiiLoggingNotStopped, api_.ValidateParameters(1, nullptr));
    EXPECT_EQ(kObdiiLoggingNotStopped, api_.RemovePidScripts());
    // Resuming works only from the paused state and pausing only from the running one, so each is
    // tried once in the wrong state and once in the right one.
    EXPECT_EQ(kObdiiLoggingNotPaused, api_.ResumeLogging());
    EXPECT_EQ(kObdiiSuccess, api_.PauseLogging());
    EXPECT_EQ(kObdiiLoggingAlreadyPaused, api_.PauseLogging());
    EXPECT_EQ(kObdiiSuccess, api_.ResumeLogging());
    EXPECT_EQ(kObdiiSuccess, api_.StopLogging());
    EXPECT_FALSE(api_.IsLogging());
    // Stopping sets the start time back to 0, the same value as before any logging.
    EXPECT_EQ(0, api_.GetLoggingStartTime());
    EXPECT_EQ(kObdiiLoggingNotStarted, api_.StopLogging());
}

}  // namespace

// The parameter lookups of the dashboard items over a real current log file and PID
// configuration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/global_accessors.h"
#include "app/core/log_file.h"
#include "dashboards/core/dashboard_records.h"
#include "engine/core/obdii_pid_info.h"
#include "session/core/pid_configuration.h"
#include "storage/log_file_api.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/logging/core/pid_values_fixture.h"

namespace {

using logviewtest::Number;
using logviewtest::Utf8;

// Checks what a DashboardParameter answers about its PID: title, units, current value and text,
// and the minimum, maximum and average. The parameter holds just an id and a unit system; its
// answers come from the process-wide current log file and PID configuration, which the fixture
// installs before each test and removes afterwards. Units need the configuration, numbers need the
// log, and the number of decimals in a text comes from both. Unit system 0 selects the metric side
// and 1 the English side.
DashboardParameter ParameterOf(const char* id, int32_t unitSystem = 0) {
    DashboardParameter parameter;
    parameter.unique_id = id;
    parameter.unit_system = unitSystem;
    return parameter;
}

// Two frames of RPM, VSS, a boost PID the configuration does not describe and a text gear;
// the configuration describes RPM and VSS with their own precisions.
class DashboardParameterTest : public ::testing::Test {
protected:
    // The log and the configuration have to be filled and installed here because the parameters
    // find them through the global accessors, not through an argument.
    void SetUp() override {
        apptest::StartToolkit();
        LogFileApiClear();
        log_.SetStartTime(1700000000000ll);
        ObdiiPidInfo* table = new ObdiiPidInfo[2];
        table[0] = logviewtest::Describe("SAE.RPM", "Engine RPM", 0, "rpm", 0, "1/min", 1);
        // VSS has one decimal in mph and none in km/h, while RPM has it the other way round, so a
        // test can tell which side's precision was used.
        table[1] = logviewtest::Describe("SAE.VSS", "Vehicle speed", 1, "mph", 1, "km/h", 0);
        configuration_.SetPidInfoTable(2, table);
        SetCurrentLogFile(&log_);
        SetPidConfiguration(&configuration_);
        // Number takes the English value first and the metric value second: 30 mph beside 48.28
        // km/h.
        Frame({Number("SAE.RPM", 1000, 1000), Number("SAE.VSS", 30, 48.28),
               Number("X.BOOST", 1.25, 8.61)});
        Frame({Number("SAE.RPM", 2000, 2000), Number("SAE.VSS", 62.14, 100),
               Number("X.BOOST", 2.5, 17.2), logviewtest::Text("SAE.GEAR", "third", "3rd")});
    }
    void TearDown() override {
        // The globals point at members of this fixture, so they are cleared before those members
        // are destroyed.
        SetCurrentLogFile(nullptr);
        SetPidConfiguration(nullptr);
        LogFileApiClear();
    }
    void Frame(const std::vector<ObdiiPidValue>& values) {
        // The index is used before it is raised, so the first frame sits exactly at the start time
        // and the second 100 later.
        log_.BeginFrame(1700000000000ll + 100 * frames_++);
        for (const ObdiiPidValue& value : values) log_.AddPidValue(value);
        log_.EndFrame();
    }

    LogFile log_;
    PidConfiguration configuration_;
    int frames_ = 0;
};

// Only the part up to the first dot is dropped, so "A.B.C" gives "B.C". An id without a dot, or
// with nothing after it, gives the quoted placeholder.
TEST_F(DashboardParameterTest, TitleIsTheNameAfterTheFirstDot) {
    const struct {
        const char* id;
        const char* title;
    } cases[] = {
        {"SAE.RPM", "RPM"},   {"A.B.C", "B.C"},      {".X", "X"},
        {"SAE", "\"TITLE\""}, {"SAE.", "\"TITLE\""}, {"", "\"TITLE\""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.title, Utf8(ParameterOf(c.id).GetTitleText())) << c.id;
}

// Unit system 2 gives the English units as 1 does. A logged PID without a description gets the
// same placeholder as an unknown one.
TEST_F(DashboardParameterTest, UnitsOfTheConfiguredPidInTheChosenSystem) {
    const struct {
        const char* id;
        int32_t unitSystem;
        const char* units;
    } cases[] = {
        {"SAE.VSS", 0, "km/h"},       {"SAE.VSS", 1, "mph"},
        {"SAE.VSS", 2, "mph"},        {"SAE.RPM", 0, "1/min"},
        {"SAE.RPM", 1, "rpm"},        {"X.BOOST", 0, "\"UNITS\""},  // logged, but not described
        {"SAE.NONE", 1, "\"UNITS\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.units, Utf8(ParameterOf(c.id, c.unitSystem).GetUnitsText()))
            << c.id << " " << c.unitSystem;
    }
}

// No frame is selected here, so the current value is that of the second frame. The averages are
// plain means over both frames: (48.28 + 100) / 2 = 74.14 and (8.61 + 17.2) / 2 = 12.905.
TEST_F(DashboardParameterTest, CurrentValuesAndStatisticsInBothUnitSystems) {
    const struct {
        const char* id;
        int32_t unitSystem;
        double current;
        const char* text;
        double minimum, maximum, average;
    } cases[] = {
        {"SAE.VSS", 0, 100, "100", 48.28, 100, 74.14},
        {"SAE.VSS", 1, 62.14, "62.1", 30, 62.14, 46.07},
        {"SAE.RPM", 0, 2000, "2000.0", 1000, 2000, 1500},
        {"SAE.RPM", 1, 2000, "2000", 1000, 2000, 1500},
        {"X.BOOST", 0, 17.2, "17.2", 8.61, 17.2, 12.905},
        // A text value has no number and no statistics, but shows its text.
        {"SAE.GEAR", 0, 0, "3rd", 0, 0, 0},
        {"SAE.GEAR", 1, 0, "third", 0, 0, 0},
        {"SAE.NONE", 0, 0, "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const DashboardParameter parameter = ParameterOf(c.id, c.unitSystem);
        const std::string where = std::string(c.id) + " " + std::to_string(c.unitSystem);
        EXPECT_DOUBLE_EQ(c.current, parameter.GetCurrentValue()) << where;
        EXPECT_EQ(c.text, Utf8(parameter.GetCurrentValueText())) << where;
        EXPECT_DOUBLE_EQ(c.minimum, parameter.GetMinimumValue()) << where;
        EXPECT_DOUBLE_EQ(c.maximum, parameter.GetMaximumValue()) << where;
        EXPECT_DOUBLE_EQ(c.average, parameter.GetAverageValue()) << where;
    }
}

TEST_F(DashboardParameterTest, TheCurrentFrameIsTheOnePlaybackSelects) {
    log_.SetCurrentFrameIndex(0);
    const DashboardParameter speed = ParameterOf("SAE.VSS");
    EXPECT_DOUBLE_EQ(48.28, speed.GetCurrentValue());
    // With no decimals for km/h, 48.28 is shown as "48".
    EXPECT_EQ("48", Utf8(speed.GetCurrentValueText()));
    EXPECT_EQ("", Utf8(ParameterOf("SAE.GEAR").GetCurrentValueText())) << "not in the first frame";
    EXPECT_DOUBLE_EQ(100, speed.GetMaximumValue()) << "statistics cover the whole log";
}

TEST_F(DashboardParameterTest, NoLogFileGivesNoValues) {
    // The configuration stays installed, which is why the units at the end still read "km/h" while
    // the numbers fall to 0.
    SetCurrentLogFile(nullptr);
    const DashboardParameter speed = ParameterOf("SAE.VSS");
    EXPECT_EQ(0, speed.GetCurrentValue());
    EXPECT_EQ("", Utf8(speed.GetCurrentValueText()));
    EXPECT_EQ(0, speed.GetAverageValue());
    EXPECT_EQ("km/h", Utf8(speed.GetUnitsText()));
}

}  // namespace

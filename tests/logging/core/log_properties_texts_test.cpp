/*
 * Checks the texts built from a LogFile: the rows of the frame viewer, the label with the start
 * time, a value with its units, and the HTML pages about vehicle and owner. The fixture switches
 * the time zone to UTC, clears the log storage and describes two PIDs; a test then records frames
 * or sets properties on the fixture's log and compares the UTF-8 output with literal strings.
 * LogFileApiClear runs before and after each test, and the old time zone is put back last.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/core/log_file.h"
#include "engine/core/obdii_pid_info.h"
#include "engine/core/obdii_pid_value.h"
#include "logging/core/log_properties_texts.h"
#include "session/core/pid_configuration.h"
#include "storage/log_file_api.h"
#include "tests/app/core/app_core_fixture.h"
#include "tests/logging/core/pid_values_fixture.h"

namespace {

using logviewtest::Number;
using logviewtest::Utf8;

// Both unit systems get the same precision, and the name stays empty because the tests here find a
// PID by its id.
ObdiiPidInfo Units(const char* id, const char* english, const char* metric, uint32_t precision) {
    return logviewtest::Describe(id, "", 0, english, precision, metric, precision);
}

// 22:13:20 UTC on Nov 14 2023, in milliseconds. The first recorded frame comes 1500 ms later,
// hence the absolute time 22:13:21.500.
constexpr int64_t kPropertiesStart = 1700000000000ll;

class LogPropertiesTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::StartToolkit();
        // The value is copied because setenv may invalidate the pointer from getenv. hadTz_ tells
        // an unset variable from an empty one, so that TearDown can restore either.
        oldTz_ = getenv("TZ") ? getenv("TZ") : "";
        hadTz_ = getenv("TZ") != nullptr;
        setenv("TZ", "UTC", 1);
        // The C library takes up the changed TZ here; without UTC the expected clock times would
        // depend on the machine.
        tzset();
        LogFileApiClear();
        // X.RAW, which Record also logs, has no entry on purpose: its row shows the fallback with
        // empty units, "0.5 ()".
        ObdiiPidInfo* table = new ObdiiPidInfo[2];
        table[0] = Units("SAE.VSS", "mph", "km/h", 0);
        table[1] = Units("SAE.VPWR", "V", "v", 1);
        configuration_.SetPidInfoTable(2, table);
    }
    void TearDown() override {
        LogFileApiClear();
        if (hadTz_)
            setenv("TZ", oldTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Frames 250 ms apart after a first frame 1.5 s after the start; frame 3 a pause frame.
    void Record(uint32_t frames) {
        log_.SetStartTime(kPropertiesStart);
        for (uint32_t i = 0; i < frames; ++i) {
            // Frame 3 lies 1500 + 3 * 250 = 2250 ms after the start, which the viewer shows as
            // 00:00:02.250.
            log_.BeginFrame(kPropertiesStart + 1500 + 250 * i);
            log_.AddPidValue(Number("SAE.VSS", 62.137, 100));
            log_.AddPidValue(Number("SAE.VPWR", 12.5, 12.5));
            log_.AddPidValue(Number("X.RAW", 0.5, 7));
            // The mark applies to the frame still open, so it has to come before EndFrame.
            if (i == 3) log_.MarkPauseFrame();
            log_.EndFrame();
        }
    }
    std::vector<std::string> Rows(uint32_t frame) {
        std::vector<std::string> lines;
        for (const LogFrameViewerRow& row : BuildFrameViewerRows(log_, frame, &configuration_))
            lines.push_back(Utf8(row.Label) + "|" + Utf8(row.Value));
        return lines;
    }

    std::string oldTz_;
    bool hadTz_ = false;
    LogFile log_;
    PidConfiguration configuration_;
};

TEST_F(LogPropertiesTextsTest, FrameViewerOfALongLog) {
    Record(250);
    // An index away from both ends, so that building rows for frames 0, 3 and 4 would show if it
    // moved the log's current frame.
    log_.SetCurrentFrameIndex(120);
    EXPECT_EQ(249u, GetLastViewFrame(log_));
    // Frame 0: its delta is its time since the start.
    EXPECT_EQ((std::vector<std::string>{
                  "Frame Time|00:00:01.500", "Frame Time (Absolute)|22:13:21.500",
                  "Frame Time (Delta)|00:00:01.500", "Pause Frame|No", "Parameter Count|3",
                  "SAE.VSS|62 (mph) 100 (km/h)", "SAE.VPWR|12.5 (V)", "X.RAW|0.5 ()"}),
              Rows(0));
    const std::vector<std::string> pause = Rows(3);
    EXPECT_EQ("Frame Time|00:00:02.250", pause[0]);
    EXPECT_EQ("Frame Time (Delta)|00:00:00.250", pause[2]);
    EXPECT_EQ("Pause Frame|Yes", pause[3]);
    EXPECT_EQ("Pause Frame|No", Rows(4)[3]);
    EXPECT_EQ(120u, log_.GetCurrentFrameIndex()) << "the viewer does not move the log";
    EXPECT_EQ("Logging started on Nov 14 2023 10:13 PM", Utf8(FormatLogStartLabel(log_)));
}

TEST_F(LogPropertiesTextsTest, AnEmptyLogShowsFrameZeroWithoutValues) {
    // With no frames the last index is 0 and not count - 1, which would wrap around in an unsigned
    // type.
    EXPECT_EQ(0u, GetLastViewFrame(log_));
    EXPECT_EQ((std::vector<std::string>{
                  "Frame Time|00:00:00.000", "Frame Time (Absolute)|00:00:00.000",
                  "Frame Time (Delta)|00:00:00.000", "Pause Frame|No", "Parameter Count|0"}),
              Rows(0));
    EXPECT_EQ("Logging started on Never", Utf8(FormatLogStartLabel(log_)));
}

TEST_F(LogPropertiesTextsTest, ValueTextsCompareTheUnitsWithoutRegardToCase) {
    const ObdiiPidInfo speed = Units("S", "mph", "km/h", 0);
    const ObdiiPidInfo volts = Units("V", "V", "v", 1);
    const ObdiiPidInfo same = Units("T", "s", "s", 2);
    const ObdiiPidValue text = logviewtest::Text("F", "closed loop", "geschlossen");
    // Units that differ only in case count as one, so "V" and "v" give a single English value,
    // while mph and km/h give both. Precision 0 turns 62.137 into 62. Without a description the
    // English number stands alone with empty units, and text values follow the same unit rule.
    const struct {
        ObdiiPidValue value;
        const ObdiiPidInfo* info;
        const char* shown;
    } cases[] = {
        {Number("S", 62.137, 100), &speed, "62 (mph) 100 (km/h)"},
        {Number("V", 12.5, 12.5), &volts, "12.5 (V)"},
        {Number("T", 1.5, 1.5), &same, "1.50 (s)"},
        {Number("X", 0.25, 4), nullptr, "0.25 ()"},
        {text, &speed, "closed loop (mph) geschlossen (km/h)"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shown, Utf8(FormatFrameViewerValue(c.value, c.info)));
}

const char kPageHead[] = "<html> <head> <title></title> </head> <body>";
const char kTableHead[] =
    "  <br>  <font face=Verdana>  <table border=1 cellspacing=0 cellpadding=0 width=\"99%\">";
const char kPageTail[] = "  </table>  </font>  <br> </body></html>";

// Inserts both texts as they are, so an expected value must already be written in its escaped
// form.
std::string InfoRow(const std::string& label, const std::string& value) {
    return "   <tr>    <td width=\"30%\" valign=middle align=right><b>" + label +
           "</b></td>    <td width=\"70%\" valign=middle align=left>&nbsp;" + value +
           "    </td>   </tr>";
}

TEST_F(LogPropertiesTextsTest, VehicleAndOwnerPagesEscapeTheLogsTexts) {
    log_.SetVin("1HGCM82633A004352");
    log_.SetRegistration("KX-42");
    log_.SetVehicleYear("2004");
    log_.SetVehicleMake("Make");
    log_.SetVehicleModel("Model <i>S</i>");
    log_.SetEngine("V6 & turbo");
    log_.SetTransmission("Manual");
    log_.SetWeightPounds(3000);
    log_.SetWeightKilograms(1361);
    log_.SetOwnerName("Ada <Lovelace>");
    // The line break must become <br>&nbsp; while the markup typed by the user is escaped: the
    // page's own tags must survive and those of the log must not.
    log_.SetOwnerAddress("12 Harbour Road\nPort <a href=x>Town</a>");
    log_.SetOwnerPhone("555-0100");
    // An empty property keeps its row, with just the &nbsp; in the value cell.
    log_.SetOwnerFax("");
    log_.SetOwnerEmail("ada@example.com");

    EXPECT_EQ(std::string(kPageHead) + "  <h3><u>Vehicle&nbsp;Info</u></h3><br>" + kTableHead +
                  InfoRow("VIN", "1HGCM82633A004352") + InfoRow("Registration", "KX-42") +
                  InfoRow("Year", "2004") + InfoRow("Make", "Make") +
                  InfoRow("Model", "Model &lt;i&gt;S&lt;/i&gt;") +
                  InfoRow("Engine", "V6 &amp; turbo") + InfoRow("Transmission", "Manual") +
                  InfoRow("Weight", "Pounds: 3000 Kilograms: 1361") + kPageTail,
              Utf8(BuildLogVehicleInfoHtml(log_)));
    EXPECT_EQ(std::string(kPageHead) + "  <h3><u>Owner&nbsp;Info</u></h3><br>" + kTableHead +
                  InfoRow("Name", "Ada &lt;Lovelace&gt;") +
                  InfoRow("Address",
                          "12 Harbour Road<br>&nbsp;Port &lt;a href=x&gt;Town&lt;/a&gt;") +
                  InfoRow("Phone", "555-0100") + InfoRow("Fax", "") +
                  InfoRow("Email", "ada@example.com") + kPageTail,
              Utf8(BuildLogOwnerInfoHtml(log_)));
}

}  // namespace

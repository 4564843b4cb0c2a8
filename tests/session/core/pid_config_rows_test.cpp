/*
 * Checks how the PID list is filtered, sorted, counted and searched, and what the commands on its
 * rows post, all against ten known records. After changing a filter, the supported switch or the
 * table, a test calls RebuildList to bring the rows up to date, and the result tells what changed.
 * The first fixture holds the configuration and the rows that read from it; the second derives
 * from it and adds the commands, a recording sink and a counter for the modified flag. The sink
 * only records, so options posted by one command never reach the table that the next one reads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/core/pid_config_commands.h"
#include "session/core/pid_config_rows.h"
#include "session/core/pid_configuration.h"
#include "tests/session/core/pid_config_fixture.h"
#include "tests/session/core/session_core_fixture.h"

namespace {

using sessiontest::InstallTenPidTable;
using sessiontest::ModifiedRecorder;
using sessiontest::RecordingPidConfigSink;

std::string RowUtf8(const wxString& text) { return std::string(text.utf8_str()); }

// Returns the ids in display order, so a comparison checks both which rows are listed and how they
// are sorted.
std::vector<std::string> RowIds(const PidConfigRows& rows) {
    std::vector<std::string> ids;
    for (size_t i = 0; i < rows.GetRowCount(); ++i) {
        ids.push_back(RowUtf8(rows.GetRowId(static_cast<long>(i))));
    }
    return ids;
}

std::vector<std::string> RowTexts(const std::vector<wxString>& texts) {
    std::vector<std::string> out;
    for (const wxString& text : texts) out.push_back(RowUtf8(text));
    return out;
}

class PidConfigRowsTest : public ::testing::Test {
protected:
    // Starts with no PID selected, so the default selection cannot affect images, counts or
    // toggles.
    void SetUp() override {
        configuration_.Reset(false);
        InstallTenPidTable(configuration_);
    }
    // Looks the row up again at each call, so the helper stays right after a sort or a rebuild has
    // moved the id.
    std::string Cell(const char* id, int column) const {
        return RowUtf8(rows_.GetCellText(rows_.FindRow(id), column));
    }

    PidConfiguration configuration_;
    // Must stay declared after the configuration, which it is constructed from.
    PidConfigRows rows_{configuration_};
};

// Of the ten records, ACME.TFT and BOLT.WSS drop out as unsupported and BOLT.CNT and SCR.LOAD as
// internal, which leaves six. No filter or switch is set first, so this also pins the initial
// state: all categories, types and manufacturers, supported PIDs only.
TEST_F(PidConfigRowsTest, TheFirstTableListsSupportedNonInternalPidsSortedById) {
    const PidConfigRows::RebuildResult result = rows_.RebuildList();
    EXPECT_TRUE(result.rowsChanged);
    EXPECT_EQ((std::vector<std::string>{"ACME.BAT", "AUX.AFR", "SAE.ECT", "SAE.MAP", "SAE.RPM",
                                        "SAE.VSS"}),
              RowIds(rows_));
    // The row index follows the order; an id that is not listed has no row.
    EXPECT_EQ(4, rows_.FindRow("SAE.RPM"));
    // ACME.TFT is missing because it is unsupported, BOLT.CNT because it is internal although
    // supported.
    EXPECT_EQ(-1, rows_.FindRow("ACME.TFT"));
    EXPECT_EQ(-1, rows_.FindRow("BOLT.CNT"));
    // The same table again changes nothing.
    EXPECT_FALSE(rows_.RebuildList().rowsChanged);
}

TEST_F(PidConfigRowsTest, FiltersAndTheSupportedSwitchChooseTheRows) {
    rows_.RebuildList();
    const struct {
        const char* category;
        const char* type;
        const char* manufacturer;
        bool supportedOnly;
        std::vector<std::string> ids;
    } cases[] = {
        // Every non-"Internal" row (the lower-case "internal" one too stays out).
        {"All",
         "All",
         "All",
         false,
         {"ACME.BAT", "ACME.TFT", "AUX.AFR", "BOLT.WSS", "SAE.ECT", "SAE.MAP", "SAE.RPM",
          "SAE.VSS"}},
        // Type "Engine" keeps type 110 only, not the transmission's 111.
        {"All", "Engine", "All", false, {"SAE.ECT", "SAE.MAP", "SAE.RPM"}},
        {"All", "engine", "All", false, {"SAE.ECT", "SAE.MAP", "SAE.RPM"}},
        // The category compares without regard to case: "Engine" and "engine" rows.
        {"ENGINE", "All", "All", true, {"SAE.ECT", "SAE.MAP", "SAE.RPM"}},
        {"All", "All", "acme", false, {"ACME.BAT", "ACME.TFT"}},
        {"All", "All", "acme", true, {"ACME.BAT"}},
        {"Brakes", "ABS", "Bolt", false, {"BOLT.WSS"}},
        {"Brakes", "ABS", "Bolt", true, {}},
        // "Internal" is never listed, even when named; an unknown type name lists nothing.
        {"Internal", "All", "All", false, {}},
        {"All", "Unknown", "All", false, {}},
    };
    // Each case sets all three filters and the switch, since they persist in the same rows object
    // and would otherwise carry over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.category) + "/" + c.type + "/" + c.manufacturer);
        rows_.SetFilter(PidConfigFilter::kCategory, c.category);
        rows_.SetFilter(PidConfigFilter::kType, c.type);
        rows_.SetFilter(PidConfigFilter::kManufacturer, c.manufacturer);
        rows_.SetSupportedOnly(c.supportedOnly);
        rows_.RebuildList();
        EXPECT_EQ(c.ids, RowIds(rows_));
    }
}

// Follows the combo items through four rebuilds. Only values not yet known are reported as added,
// in table order, while GetChoiceItems returns the full sorted list including "All". Nothing that
// leaves the rows ever leaves the combos.
TEST_F(PidConfigRowsTest, TheCombosOnlyGrowAndAllSortsAmongThem) {
    // The indexes of the added lists are 0 for category, 1 for type and 2 for manufacturer.
    // "Engine" and "engine" count as two categories here, although the category filter treats them
    // as equal.
    PidConfigRows::RebuildResult first = rows_.RebuildList();
    // What the first (supported) rows brought, in the order they came.
    EXPECT_EQ((std::vector<std::string>{"Speed", "Engine", "engine", "Electrical", "Aux"}),
              RowTexts(first.added[0]));
    EXPECT_EQ((std::vector<std::string>{"Generic", "Engine", "Generic Electronics", "Aux Input"}),
              RowTexts(first.added[1]));
    // Records with an empty manufacturer add no item, so Acme, from ACME.BAT, is the only one.
    EXPECT_EQ((std::vector<std::string>{"Acme"}), RowTexts(first.added[2]));
    EXPECT_TRUE(first.ChoicesAdded());

    // The switch off brings the unsupported rows' values; "Internal" never.
    rows_.SetSupportedOnly(false);
    // Turning the switch off brings in ACME.TFT and BOLT.WSS, and only the values new with these
    // two are reported: Acme was already known from ACME.BAT.
    PidConfigRows::RebuildResult second = rows_.RebuildList();
    EXPECT_EQ((std::vector<std::string>{"Transmission", "Brakes"}), RowTexts(second.added[0]));
    EXPECT_EQ((std::vector<std::string>{"Transmission", "ABS"}), RowTexts(second.added[1]));
    EXPECT_EQ((std::vector<std::string>{"Bolt"}), RowTexts(second.added[2]));

    // A narrow filter drops rows but no combo item.
    rows_.SetFilter(PidConfigFilter::kManufacturer, "Bolt");
    PidConfigRows::RebuildResult third = rows_.RebuildList();
    EXPECT_TRUE(third.rowsChanged);
    EXPECT_FALSE(third.ChoicesAdded());
    EXPECT_EQ((std::vector<std::string>{"ABS", "All", "Aux Input", "Engine", "Generic",
                                        "Generic Electronics", "Transmission"}),
              RowTexts(rows_.GetChoiceItems(PidConfigFilter::kType)));
    EXPECT_EQ((std::vector<std::string>{"Acme", "All", "Bolt"}),
              RowTexts(rows_.GetChoiceItems(PidConfigFilter::kManufacturer)));
    const std::vector<std::string> categories =
        RowTexts(rows_.GetChoiceItems(PidConfigFilter::kCategory));
    // "All" plus the five categories of the first rebuild and the two of the second make eight.
    EXPECT_EQ(8u, categories.size());
    EXPECT_EQ("All", categories[0]) << "before Aux and the rest";
    EXPECT_EQ("Aux", categories[1]);

    // A new table without those values keeps every item.
    configuration_.SetPidInfoTable(0, nullptr);
    EXPECT_FALSE(rows_.RebuildList().ChoicesAdded());
    EXPECT_EQ(8u, rows_.GetChoiceItems(PidConfigFilter::kCategory).size());
    EXPECT_EQ(0u, rows_.GetRowCount());
}

// Checks the text of each column and the state image of the first one. Both are looked up in the
// configuration when asked for: a selection shows without a rebuild, and a replaced table blanks
// the rows at once.
TEST_F(PidConfigRowsTest, CellTextsAndStateImages) {
    rows_.SetSupportedOnly(false);
    rows_.RebuildList();
    // The shown unit first, then English and metric: SAE.VSS is shown in English units.
    EXPECT_EQ("mph  (mph,km/h)", Cell("SAE.VSS", kPidColumnUnits));
    EXPECT_EQ("km/h  (mph,km/h)", Cell("BOLT.WSS", kPidColumnUnits));
    EXPECT_EQ("F  (F,C)", Cell("SAE.ECT", kPidColumnUnits));
    // Equal in any case: one unit, the shown one.
    EXPECT_EQ("RPM", Cell("SAE.RPM", kPidColumnUnits));
    // ACME.BAT has units "V" and "v" and is shown in metric, so the metric spelling is the one
    // that remains.
    EXPECT_EQ("v", Cell("ACME.BAT", kPidColumnUnits));
    EXPECT_EQ("AFR", Cell("AUX.AFR", kPidColumnUnits));

    EXPECT_EQ("SAE.VSS", Cell("SAE.VSS", kPidColumnId));
    EXPECT_EQ("Vehicle Speed", Cell("SAE.VSS", kPidColumnName));
    EXPECT_EQ("Speed", Cell("SAE.VSS", kPidColumnCategory));
    EXPECT_EQ("Generic Electronics", Cell("ACME.BAT", kPidColumnType));
    EXPECT_EQ("Acme", Cell("ACME.BAT", kPidColumnManufacturer));
    EXPECT_EQ("10", Cell("ACME.BAT", kPidColumnPriority));

    // One supported and one unsupported PID are selected, so that together with two unselected
    // rows all four combinations of the image are covered.
    configuration_.SelectPid("SAE.VSS");
    configuration_.SelectPid("ACME.TFT");
    EXPECT_EQ(kPidImageCheckedSupported, rows_.GetCellImage(rows_.FindRow("SAE.VSS"), 0));
    EXPECT_EQ(kPidImageCheckedUnsupported, rows_.GetCellImage(rows_.FindRow("ACME.TFT"), 0));
    EXPECT_EQ(kPidImageUncheckedSupported, rows_.GetCellImage(rows_.FindRow("SAE.RPM"), 0));
    EXPECT_EQ(kPidImageUncheckedUnsupported, rows_.GetCellImage(rows_.FindRow("BOLT.WSS"), 0));
    // Only the first column carries a state image.
    EXPECT_EQ(kPidImageNone, rows_.GetCellImage(rows_.FindRow("SAE.VSS"), kPidColumnName));

    // A row whose record went with a new table shows nothing until the rebuild drops it.
    configuration_.SetPidInfoTable(0, nullptr);
    EXPECT_EQ("", RowUtf8(rows_.GetCellText(0, kPidColumnId)));
    EXPECT_EQ(kPidImageNone, rows_.GetCellImage(0, 0));
    // A row number past the end gives an empty text, just as a row without a record does.
    EXPECT_EQ("", RowUtf8(rows_.GetCellText(99, kPidColumnId)));
    // The eight rows stayed in the list until now, so this rebuild is the one that reports the
    // change.
    EXPECT_TRUE(rows_.RebuildList().rowsChanged);
    EXPECT_EQ(0u, rows_.GetRowCount());
}

// Sorts all eight non-internal rows by priority, name and units in turn. SortByColumn takes effect
// at once, without a rebuild, and its column is remembered for later rebuilds.
TEST_F(PidConfigRowsTest, ColumnsSortAscendingByTheirKeys) {
    rows_.SetSupportedOnly(false);
    rows_.RebuildList();
    rows_.SortByColumn(kPidColumnPriority);
    EXPECT_EQ(kPidColumnPriority, rows_.GetSortColumn());
    std::vector<std::string> priorities;
    for (size_t i = 0; i < rows_.GetRowCount(); ++i)
        priorities.push_back(RowUtf8(rows_.GetCellText(static_cast<long>(i), kPidColumnPriority)));
    // By number: 10 comes last, not after 1.
    EXPECT_EQ((std::vector<std::string>{"1", "1", "1", "2", "2", "2", "3", "10"}), priorities);

    rows_.SortByColumn(kPidColumnName);
    EXPECT_EQ("AUX.AFR", RowUtf8(rows_.GetRowId(0)));   // "Air Fuel Ratio"
    EXPECT_EQ("BOLT.WSS", RowUtf8(rows_.GetRowId(7)));  // "Wheel Speed"
    // Units by the bare shown unit, without regard to case: AFR, C, F, km/h, kPa, mph, RPM, v.
    rows_.SortByColumn(kPidColumnUnits);
    EXPECT_EQ((std::vector<std::string>{"AUX.AFR", "ACME.TFT", "SAE.ECT", "BOLT.WSS", "SAE.MAP",
                                        "SAE.VSS", "SAE.RPM", "ACME.BAT"}),
              RowIds(rows_));
    // The row index follows every sort.
    for (size_t i = 0; i < rows_.GetRowCount(); ++i)
        EXPECT_EQ(static_cast<long>(i), rows_.FindRow(rows_.GetRowId(static_cast<long>(i))));
    // A later rebuild that adds rows sorts by the remembered column.
    rows_.SetSupportedOnly(true);
    // This rebuild shrinks the list to the six supported rows, so that the next one really adds
    // two and has to sort them in. By units AUX.AFR comes first; sorting by id would put ACME.BAT
    // there.
    rows_.RebuildList();
    rows_.SetSupportedOnly(false);
    rows_.RebuildList();
    EXPECT_EQ("AUX.AFR", RowUtf8(rows_.GetRowId(0)));
}

// Checks the four status texts before and after the first count. The initial texts say "Supported"
// and "Selected", the later ones "Total Supported" and "Total Selected", so the two sets are not
// interchangeable.
TEST_F(PidConfigRowsTest, StatusCounts) {
    EXPECT_EQ((std::vector<std::string>{"Visible PIDs: 0", "Total PIDs: 0", "Supported PIDs: 0",
                                        "Selected PIDs: 0"}),
              RowTexts(PidConfigRows::InitialStatusTexts()));
    configuration_.SelectPid("SAE.RPM");
    // Unsupported, hence not visible in this list, but still counted as selected: the total covers
    // the whole table, not the shown rows.
    configuration_.SelectPid("ACME.TFT");
    configuration_.SelectPid("BOLT.CNT");  // internal: not counted
    rows_.RebuildList();
    // Ten records less the two internal ones give a total of 8, of which 6 are supported. With no
    // filter set, the same 6 are visible.
    EXPECT_EQ((std::vector<std::string>{"Visible PIDs: 6", "Total PIDs: 8",
                                        "Total Supported PIDs: 6", "Total Selected PIDs: 2"}),
              RowTexts(PidConfigRows::StatusTexts(rows_.GetCounts())));

    // A configuration that never received a table must count as zero everywhere and still use the
    // later wording.
    PidConfiguration empty;
    PidConfigRows none(empty);
    none.RebuildList();
    EXPECT_EQ((std::vector<std::string>{"Visible PIDs: 0", "Total PIDs: 0",
                                        "Total Supported PIDs: 0", "Total Selected PIDs: 0"}),
              RowTexts(PidConfigRows::StatusTexts(none.GetCounts())));
}

// Candidates come either from the whole table, in table order and regardless of filters, or from
// the listed rows in their order. Ids and texts are parallel lists.
TEST_F(PidConfigRowsTest, SearchCandidatesOfAllPidsOrOfTheList) {
    rows_.RebuildList();
    const ParameterListing all = rows_.SearchCandidates(true);
    ASSERT_EQ(10u, all.ids.size()) << "internal ones included, in table order";
    EXPECT_EQ("SAE.VSS", RowUtf8(all.ids[0]));
    EXPECT_EQ("SAE.VSS: Vehicle Speed (mph,km/h)", RowUtf8(all.texts[0]));
    // For units equal apart from case, the search text keeps the English spelling, "rpm", whereas
    // the list's unit cell shows "RPM" for this metric record.
    EXPECT_EQ("SAE.RPM: Engine RPM (rpm)", RowUtf8(all.texts[1]));
    // With both units empty, the parentheses are left out altogether.
    EXPECT_EQ("BOLT.CNT: Frame Counter", RowUtf8(all.texts[3]));
    const ParameterListing shown = rows_.SearchCandidates(false);
    EXPECT_EQ(RowTexts(std::vector<wxString>(shown.ids)), RowIds(rows_));
    EXPECT_EQ("ACME.BAT: Battery Voltage (V)", RowUtf8(shown.texts[0]));
}

// FindPid relaxes only what hides the PID, rebuilds the list itself and reports what it changed.
// The steps build on each other: the filters are reset first, then the supported switch goes off,
// and the last search runs with the switch already off.
TEST_F(PidConfigRowsTest, FindPidMakesThePidListedOrSaysWhyNot) {
    rows_.RebuildList();
    rows_.SetFilter(PidConfigFilter::kCategory, "Speed");
    rows_.RebuildList();
    ASSERT_EQ(std::vector<std::string>{"SAE.VSS"}, RowIds(rows_));

    // Filtered out: the combos go back to "All".
    PidConfigRows::FindResult found = rows_.FindPid("SAE.RPM");
    EXPECT_EQ(PidConfigRows::FindOutcome::kFound, found.outcome);
    EXPECT_TRUE(found.filtersReset);
    // SAE.RPM is supported, so resetting the filters is enough and the switch stays on; that is
    // why six rows are listed afterwards and not eight.
    EXPECT_FALSE(found.switchCleared);
    EXPECT_EQ("All", RowUtf8(rows_.GetFilter(PidConfigFilter::kCategory)));
    EXPECT_EQ("SAE.RPM", RowUtf8(rows_.GetRowId(found.row)));
    EXPECT_EQ(6u, rows_.GetRowCount());

    // Listed already: found without a change.
    found = rows_.FindPid("SAE.ECT");
    EXPECT_EQ(PidConfigRows::FindOutcome::kFound, found.outcome);
    EXPECT_FALSE(found.filtersReset);
    EXPECT_EQ("SAE.ECT", RowUtf8(rows_.GetRowId(found.row)));

    // Unsupported while only supported ones show: the switch goes off.
    found = rows_.FindPid("ACME.TFT");
    EXPECT_EQ(PidConfigRows::FindOutcome::kFound, found.outcome);
    EXPECT_TRUE(found.switchCleared);
    EXPECT_FALSE(found.filtersReset);
    EXPECT_FALSE(rows_.IsSupportedOnly());
    EXPECT_EQ("ACME.TFT", RowUtf8(rows_.GetRowId(found.row)));

    // An id missing from the table is invalid, which differs from the not-found outcome below.
    EXPECT_EQ(PidConfigRows::FindOutcome::kInvalid, rows_.FindPid("NOPE.PID").outcome);
    // Sets a filter that hides the internal PID as well, so the search has something to reset
    // before it gives up.
    rows_.SetFilter(PidConfigFilter::kType, "ABS");
    rows_.RebuildList();
    // BOLT.CNT is in the table, but an internal PID is not listed under any filter. The search
    // therefore fails with row -1, and the filters stay reset all the same.
    found = rows_.FindPid("BOLT.CNT");
    EXPECT_EQ(PidConfigRows::FindOutcome::kNotFound, found.outcome);
    EXPECT_TRUE(found.filtersReset);
    EXPECT_EQ(-1, found.row);
}

// ---- Commands ----

class PidConfigCommandsTest : public PidConfigRowsTest {
protected:
    // Lists all eight non-internal rows, so unsupported PIDs can be used in commands too. The
    // modified counter restarts last, so each test counts from the end of the setup.
    void SetUp() override {
        PidConfigRowsTest::SetUp();
        rows_.SetSupportedOnly(false);
        rows_.RebuildList();
        modified_.Restart();
    }
    // Commands take row numbers, not ids. A number holds only until the list is sorted or rebuilt,
    // so tests ask for it by id.
    long Row(const char* id) const { return rows_.FindRow(id); }

    RecordingPidConfigSink sink_;
    // Constructed from the sink declared above and from the base fixture's configuration and rows,
    // so it must come after the sink.
    PidConfigCommands commands_{configuration_, rows_, sink_};
    ModifiedRecorder modified_;
};

// The records are posted one by one in the order of the rows given, then a single refresh, table
// request and restart follow for the whole command. Likewise the modified flag is set once, not
// once per row.
TEST_F(PidConfigCommandsTest, PriorityTwoOnThreeRowsPostsEachWholeRecordThenTableAndRestart) {
    commands_.SetPriority({Row("SAE.VSS"), Row("ACME.TFT"), Row("SAE.MAP")}, 2);
    EXPECT_EQ((std::vector<std::string>{
                  "options:SAE.VSS:unit=1:priority=2", "options:ACME.TFT:unit=0:priority=2",
                  "options:SAE.MAP:unit=0:priority=2", "refresh:false", "table", "restart"}),
              sink_.calls);
    // The whole record travels: only the priority differs from the table's.
    ASSERT_EQ(3u, sink_.records.size());
    // ACME.TFT already has priority 2 in the table, so its record being sent shows that the
    // command does not skip rows whose value stays the same.
    ObdiiPidInfo expected = sessiontest::TenPidRecord("ACME.TFT");
    expected.Priority = 2;
    const ObdiiPidInfo& sent = sink_.records[1];
    EXPECT_STREQ(expected.Name, sent.Name);
    EXPECT_STREQ(expected.Manufacturer, sent.Manufacturer);
    EXPECT_STREQ(expected.EnglishUnits, sent.EnglishUnits);
    EXPECT_EQ(expected.MetricPrecision, sent.MetricPrecision);
    EXPECT_EQ(expected.EnglishPrecision, sent.EnglishPrecision);
    EXPECT_EQ(expected.ParameterType, sent.ParameterType);
    // An unsupported PID keeps its supported mark of 0 on the way; changing an option must not
    // turn it into a supported one.
    EXPECT_EQ(0u, sent.Supported);
    EXPECT_EQ(1, modified_.Marked());
    // Nothing changed here: the worker records the options.
    EXPECT_EQ(0u, configuration_.GetPidOptionCount());
}

// Runs the same two rows through both unit systems. SAE.RPM starts as metric and SAE.ECT as
// English, so in each pass one of them already has the requested unit and is posted nonetheless,
// with its own priority unchanged.
TEST_F(PidConfigCommandsTest, EnglishAndMetricPostTheUnitSystemWithoutARestart) {
    const struct {
        uint32_t unit;
        const char* expected;
    } cases[] = {{1, "options:SAE.RPM:unit=1:priority=1"},
                 {0, "options:SAE.RPM:unit=0:priority=1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        // Calls and marks are cleared for each pass, so the counts below belong to one command.
        sink_.calls.clear();
        modified_.Restart();
        commands_.SetUnitSystem({Row("SAE.RPM"), Row("SAE.ECT")}, c.unit);
        // Two options, one refresh and one table request make four calls; a restart would be a
        // fifth.
        ASSERT_EQ(4u, sink_.calls.size());
        EXPECT_EQ(c.expected, sink_.calls[0]);
        EXPECT_EQ(c.unit == 1 ? "options:SAE.ECT:unit=1:priority=2"
                              : "options:SAE.ECT:unit=0:priority=2",
                  sink_.calls[1]);
        EXPECT_EQ("refresh:false", sink_.calls[2]);
        EXPECT_EQ("table", sink_.calls[3]);
        EXPECT_EQ(1, modified_.Marked());
    }
}

// Toggling works row by row: each call flips one PID and posts its own restart, unlike Check and
// Uncheck, which post one for the whole group. Two of the four PIDs start selected, so both
// directions are covered, for supported and unsupported PIDs alike.
TEST_F(PidConfigCommandsTest, SpaceOnFourRowsTogglesEachAndPostsFourRestarts) {
    configuration_.SelectPid("SAE.RPM");
    configuration_.SelectPid("ACME.TFT");
    for (const char* id : {"SAE.RPM", "SAE.VSS", "ACME.TFT", "BOLT.WSS"})
        EXPECT_TRUE(commands_.ToggleRow(Row(id)));
    EXPECT_EQ(std::vector<std::string>(4, "restart"), sink_.calls);
    EXPECT_FALSE(configuration_.IsPidSelected("SAE.RPM"));
    EXPECT_TRUE(configuration_.IsPidSelected("SAE.VSS"));
    EXPECT_FALSE(configuration_.IsPidSelected("ACME.TFT"));
    EXPECT_TRUE(configuration_.IsPidSelected("BOLT.WSS"));
    // A row past the list: nothing.
    EXPECT_FALSE(commands_.ToggleRow(42));
    EXPECT_EQ(4u, sink_.calls.size());
}

// Check and Uncheck return the rows they really changed, in the order given, and leave the others
// alone. Each posts one restart however many rows it changed.
TEST_F(PidConfigCommandsTest, CheckAndUncheckChangeOnlyTheRowsThatNeedIt) {
    configuration_.SelectPid("SAE.RPM");
    modified_.Restart();
    // SAE.RPM is selected beforehand, so it must be missing from the returned rows and add no
    // mark.
    const std::vector<long> rows = {Row("SAE.RPM"), Row("SAE.VSS"), Row("BOLT.WSS")};
    EXPECT_EQ((std::vector<long>{Row("SAE.VSS"), Row("BOLT.WSS")}), commands_.Check(rows));
    for (const char* id : {"SAE.RPM", "SAE.VSS", "BOLT.WSS"})
        EXPECT_TRUE(configuration_.IsPidSelected(id)) << id;
    EXPECT_EQ(std::vector<std::string>{"restart"}, sink_.calls);
    EXPECT_EQ(3, modified_.Marked()) << "two selections and the command's own mark";

    sink_.calls.clear();
    // SAE.ECT was not selected, so only SAE.VSS is returned.
    EXPECT_EQ((std::vector<long>{Row("SAE.VSS")}),
              commands_.Uncheck({Row("SAE.VSS"), Row("SAE.ECT")}));
    EXPECT_FALSE(configuration_.IsPidSelected("SAE.VSS"));
    EXPECT_FALSE(configuration_.IsPidSelected("SAE.ECT"));
    EXPECT_TRUE(configuration_.IsPidSelected("SAE.RPM"));
    EXPECT_EQ(std::vector<std::string>{"restart"}, sink_.calls);
}

// The marks are the union over the given rows: a mark is on as soon as one row has that value, so
// English and metric, or several priorities, can be on together.
TEST_F(PidConfigCommandsTest, TheMenuMarksFollowTheSelectedRecords) {
    // SAE.VSS English priority 3, SAE.RPM metric priority 1.
    PidConfigMenuState mixed = commands_.MenuState({Row("SAE.VSS"), Row("SAE.RPM")});
    EXPECT_TRUE(mixed.enabled);
    EXPECT_TRUE(mixed.english);
    EXPECT_TRUE(mixed.metric);
    EXPECT_TRUE(mixed.priority1);
    EXPECT_FALSE(mixed.priority2);
    EXPECT_TRUE(mixed.priority3);
    // Priorities other than 2 and 3 (0 and 10 here) check "Priority &1".
    PidConfigMenuState other = commands_.MenuState({Row("ACME.BAT"), Row("SAE.ECT")});
    EXPECT_TRUE(other.priority1);
    EXPECT_TRUE(other.priority2);
    EXPECT_FALSE(other.priority3);
    EXPECT_TRUE(other.english);
    EXPECT_TRUE(other.metric);
    // Without rows the menu is disabled and no mark is left on.
    PidConfigMenuState none = commands_.MenuState({});
    EXPECT_FALSE(none.enabled);
    EXPECT_FALSE(none.english || none.metric || none.priority1 || none.priority2 || none.priority3);
}

// The command stops at the first refusal. A failed connection check means the dialog is not even
// opened, and a cancelled dialog means nothing is posted; after confirmation, the scan type chosen
// there and the vehicle's PID text go out together.
TEST_F(PidConfigCommandsTest, ValidatePidsChecksTheConnectionAndPostsOnlyAfterConfirmation) {
    const struct {
        bool connectionOk;
        bool dialogOk;
        uint32_t scanType;
        std::vector<std::string> calls;
    } cases[] = {
        {false, true, 1, {"check"}},
        {true, false, 1, {"check", "dialog"}},
        {true, true, 1, {"check", "dialog", "detect:1:<vehicle_pid_info/>"}},
        {true, true, 2, {"check", "dialog", "detect:2:<vehicle_pid_info/>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.connectionOk << c.dialogOk << c.scanType);
        sink_.calls.clear();
        sink_.connectionOk = c.connectionOk;
        sink_.dialogOk = c.dialogOk;
        // The dialog hands this value back only when it is confirmed, so the two refused cases do
        // not use it.
        sink_.dialogScanType = c.scanType;
        commands_.ValidatePids();
        EXPECT_EQ(c.calls, sink_.calls);
    }
    // Starting a scan does not change the configuration, so none of the four cases may set the
    // modified flag.
    EXPECT_EQ(0, modified_.Marked());
}

}  // namespace

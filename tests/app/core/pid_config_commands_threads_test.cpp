// The PID Config tab's commands against the real worker while it monitors the simulated
// vehicle: the worker applies the options to the engine, records them in the PID configuration
// and restarts the session with its selection, while this thread, as the GUI, installs every
// table the worker sends, reads the rows' cells and changes the selection.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_worker.h"
#include "session/core/pid_config_commands.h"
#include "session/core/pid_config_rows.h"
#include "tests/app/core/command_fixture.h"

namespace {

// The commands' sink as the tab's: worker commands only, no frame.
class WorkerSink : public PidConfigCommandSink {
public:
    void PostSetPidOptions(const ObdiiPidInfo& record) override {
        PostObdiiCommand(SetPidOptionsCommandEvent(record));
    }
    void PostRequestPidInfoTable() override { PostObdiiCommand(RequestPidInfoTableCommandEvent()); }
    void PostRestartLogging() override { PostObdiiCommand(RestartLoggingCommandEvent()); }
    void PostDetectSupportedPids(uint32_t, const BaseString&) override {}
    void RefreshAllTabs(bool) override {}
    bool CheckConnectionRequired() override { return false; }
    bool RunValidateDialog(uint32_t&) override { return false; }
    BaseString GetVehiclePidInfoText() override { return BaseString(); }
};

class PidConfigCommandsThreadsTest : public cmdtest::CommandTest {
protected:
    // Installs every table the worker posted since the last call, as the main frame does.
    int InstallTables() {
        frame_->Drain();
        int installed = 0;
        for (; seen_ < frame_->Events().size(); ++seen_) {
            auto* table = dynamic_cast<PidInfoTableEvent*>(frame_->Events()[seen_].get());
            if (table == nullptr) continue;
            pids_.SetPidInfoTable(table->GetCount(), table->GetTable());
            ++installed;
        }
        return installed;
    }
    // Waits until the commands posted so far have run (a table asked for behind them), then
    // installs what came.
    int SettleAndInstall() {
        const size_t from = EventCount();
        PostObdiiCommand(RequestPidInfoTableCommandEvent());
        EXPECT_GE(WaitFor(EVT_PID_INFO_TABLE, from), 0);
        return InstallTables();
    }
    size_t seen_ = 0;
};

TEST_F(PidConfigCommandsThreadsTest, OptionsAndRestartsRunWhileTheGuiSwapsTablesAndReadsRows) {
    ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
    ASSERT_NO_FATAL_FAILURE(StartSimulator());
    ASSERT_NO_FATAL_FAILURE(Connect());
    // The engine scans only validated PIDs.
    const size_t validating = EventCount();
    PostObdiiCommand(DetectSupportedPidsCommandEvent(1, ""));
    ASSERT_GE(WaitFor(EVT_PID_VALIDATION_DONE, validating), 0);
    seen_ = EventCount();
    PostObdiiCommand(RequestPidInfoTableCommandEvent());
    ASSERT_GE(WaitFor(EVT_PID_INFO_TABLE, seen_), 0);
    ASSERT_EQ(1, InstallTables());
    ASSERT_GT(pids_.GetPidInfoCount(), 10u);

    pids_.SelectPid("SAE.RPM");
    pids_.SelectPid("SAE.VSS");
    StringArray ids;
    ids.Add(BaseString("SAE.RPM"));
    ids.Add(BaseString("SAE.VSS"));
    const size_t started = EventCount();
    PostObdiiCommand(StartLoggingCommandEvent(kLogSessionMonitoring, 1, ids));
    ASSERT_GE(WaitFor(EVT_LOGGING_STATE, started), 0);
    ASSERT_TRUE(IsLoggingActive());

    PidConfigRows rows(pids_);
    rows.SetSupportedOnly(false);
    rows.RebuildList();
    ASSERT_GT(rows.GetRowCount(), 3u);
    WorkerSink sink;
    PidConfigCommands commands(pids_, rows, sink);

    // The last priority and unit system given to each row's PID.
    std::map<std::string, std::pair<uint32_t, uint32_t>> expected;
    const long count = static_cast<long>(rows.GetRowCount());
    int tables = 0;
    for (int round = 0; round < 40; ++round) {
        const long row = round % count;
        const std::string id(rows.GetRowId(row).utf8_str());
        const uint32_t priority = 1 + round % 3;
        const uint32_t unit = round % 2;
        commands.SetPriority({row}, priority);
        commands.SetUnitSystem({row}, unit);
        commands.ToggleRow((row + 1) % count);
        // The unit record carries the priority the table had; the worker stores both.
        expected[id] = {priority, unit};
        tables += InstallTables();
        rows.RebuildList();
        for (long r = 0; r < static_cast<long>(rows.GetRowCount()); ++r) {
            for (int column = 0; column < kPidColumnCount; ++column) rows.GetCellText(r, column);
            rows.GetCellImage(r, 0);
        }
        rows.GetCounts();
        rows.SearchCandidates(true);
        if (round % 5 == 0) rows.SortByColumn(round % kPidColumnCount);
    }
    tables += SettleAndInstall();
    EXPECT_GT(tables, 0);
    EXPECT_TRUE(IsLoggingActive()) << "every restart started the session again";
    size_t values = 0;
    for (size_t i = started; i < frame_->Events().size(); ++i) {
        if (frame_->Events()[i]->GetEventType() == EVT_PID_VALUE) ++values;
    }
    EXPECT_GT(values, 0u) << "the session scanned the vehicle meanwhile";

    // The worker recorded the options; the unit commands carried the table's priority of the
    // moment, so only the unit system is certain for each id.
    std::set<std::string> recorded;
    for (uint32_t i = 0; i < pids_.GetPidOptionCount(); ++i) {
        const PidOption option = pids_.GetPidOption(i);
        const std::string id = option.unique_id.c_str();
        recorded.insert(id);
        auto found = expected.find(id);
        ASSERT_NE(expected.end(), found) << id;
        EXPECT_EQ(found->second.second, option.unit_system) << id;
        EXPECT_GE(option.priority, 1u);
        EXPECT_LE(option.priority, 3u);
    }
    EXPECT_EQ(expected.size(), recorded.size());

    const size_t stopped = EventCount();
    PostObdiiCommand(StopLoggingCommandEvent());
    ASSERT_GE(WaitFor(EVT_LOGGING_STATE, stopped), 0);
    SettleAndInstall();
}

}  // namespace

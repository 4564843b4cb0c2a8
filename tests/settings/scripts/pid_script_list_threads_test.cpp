// Close on the real worker: the stored script PIDs are loaded into the engine's parameter set
// and the PID table that follows lists them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/core/obdii_command_events.h"
#include "app/core/obdii_events.h"
#include "app/core/obdii_messages.h"
#include "app/core/obdii_worker.h"
#include "settings/core/global_settings.h"
#include "settings/scripts/pid_script_list.h"
#include "tests/settings/scripts/settings_scripts_fixture.h"

// The worker is a detached toolkit thread, and the message printers of both threads read the
// local clock: the same reports as in the worker's own threads tests are silenced (locks that
// the finished thread took, destroyed at exit; the C library's time-zone lock).
extern "C" const char* __tsan_default_suppressions() {
    return "race:pthread_mutex_destroy\nrace:pthread_rwlock_destroy\nrace:tzset_internal\n";
}

namespace {

class StoreOnWorkerTest : public scriptstest::ConfigFolderCommandTest {
protected:
    // The ids of the PID table the worker posts after the given event count.
    std::vector<std::string> TableIdsAfter(size_t from) {
        const int index = WaitFor(EVT_PID_INFO_TABLE, from);
        if (index < 0) return {};
        const auto& table = EventAt<PidInfoTableEvent>(index);
        std::vector<std::string> ids;
        for (uint32_t i = 0; i < table.GetCount(); ++i) ids.push_back(table.GetTable()[i].UniqueId);
        delete[] table.GetTable();
        return ids;
    }
};

int CountOf(const std::vector<std::string>& ids, const std::string& id) {
    return static_cast<int>(std::count(ids.begin(), ids.end(), id));
}

TEST_F(StoreOnWorkerTest, CloseLoadsTheStoredScriptsAndTheTableListsThem) {
    ASSERT_NO_FATAL_FAILURE(SelectNoVehicle());
    PidScriptInfoArray records;
    records.push_back(MakeDefaultScriptPid("SCRIPT.000"));
    records.push_back(MakeDefaultScriptPid("SCRIPT.001"));
    records.push_back(MakeDefaultScriptPid("SCRIPT.BROKEN"));
    records.back().PidScript = "Obdii.PidValue.English = (;";
    records.back().ExecutionOrder = 2;
    records[1].ExecutionOrder = 3;

    apptest::MessageRecorder messages;
    const size_t from = EventCount();
    EXPECT_TRUE(StorePidScripts(settings_, records));
    const std::vector<std::string> ids = TableIdsAfter(from);
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "Loading PID scripts..."));
    EXPECT_EQ(1, messages.Count(ObdiiMessageKind::kInfo, "Loaded 2 PID scripts."));
    EXPECT_EQ(1, CountOf(ids, "SCRIPT.000"));
    EXPECT_EQ(1, CountOf(ids, "SCRIPT.001"));
    EXPECT_EQ(0, CountOf(ids, "SCRIPT.BROKEN"));
    EXPECT_TRUE(std::filesystem::exists(SettingsFile()));

    // Storing a shorter list takes the others out of the engine again.
    records.erase(records.begin());
    records.pop_back();
    apptest::MessageRecorder again;
    const size_t next = EventCount();
    EXPECT_TRUE(StorePidScripts(settings_, records));
    const std::vector<std::string> after = TableIdsAfter(next);
    EXPECT_EQ(1, again.Count(ObdiiMessageKind::kInfo, "Loaded 1 PID scripts."));
    EXPECT_EQ(0, CountOf(after, "SCRIPT.000"));
    EXPECT_EQ(1, CountOf(after, "SCRIPT.001"));
}

}  // namespace

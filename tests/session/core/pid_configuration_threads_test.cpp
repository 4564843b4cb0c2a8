// The worker thread and the GUI thread on one PidConfiguration: the worker records options,
// reads the selection, walks the options by index and formats values from the table while the
// GUI thread swaps tables, changes the selection and resets the configuration.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "session/core/pid_configuration.h"
#include "tests/session/core/session_core_fixture.h"

namespace {

const uint32_t kRounds = 1500;
const uint32_t kIds = 12;

// Table number marker: rows PID.0 ... PID.<n-1>, every field carrying the marker.
ObdiiPidInfo* MarkedTable(uint32_t marker, uint32_t* count) {
    *count = kIds - marker % 4;
    ObdiiPidInfo* rows = new ObdiiPidInfo[*count];
    for (uint32_t r = 0; r < *count; ++r) {
        ObdiiPidInfo& row = rows[r];
        std::snprintf(row.UniqueId, sizeof(row.UniqueId), "PID.%u", r);
        std::snprintf(row.Name, sizeof(row.Name), "table %u row %u", marker, r);
        std::snprintf(row.Category, sizeof(row.Category), "T%u", marker);
        std::snprintf(row.MetricUnits, sizeof(row.MetricUnits), "m%u", marker);
        row.Supported = marker;
        row.ParameterType = marker;
        row.MetricPrecision = marker;
        row.EnglishPrecision = marker;
        row.Priority = r;
    }
    return rows;
}

// True when every field of the record belongs to one row of one table.
bool IsWholeRow(const ObdiiPidInfo& info) {
    uint32_t marker = info.Supported;
    uint32_t r = info.Priority;
    char expected[128];
    std::snprintf(expected, sizeof(expected), "PID.%u", r);
    if (std::strcmp(info.UniqueId, expected) != 0) return false;
    std::snprintf(expected, sizeof(expected), "table %u row %u", marker, r);
    if (std::strcmp(info.Name, expected) != 0) return false;
    std::snprintf(expected, sizeof(expected), "T%u", marker);
    if (std::strcmp(info.Category, expected) != 0) return false;
    std::snprintf(expected, sizeof(expected), "m%u", marker);
    return std::strcmp(info.MetricUnits, expected) == 0 && info.ParameterType == marker &&
           info.MetricPrecision == marker && info.EnglishPrecision == marker;
}

// Options OPT.j carry j in both numbers.
PidOption MarkedOption(uint32_t j) {
    PidOption option;
    option.unique_id.Format("OPT.%u", j);
    option.unit_system = j % 2;
    option.priority = 1 + j % 3;
    return option;
}

bool IsWholeOption(const PidOption& option) {
    unsigned j = 0;
    if (std::sscanf(option.unique_id.Text(), "OPT.%u", &j) != 1) return false;
    PidOption expected = MarkedOption(j);
    return option.unique_id.EqualsText(expected.unique_id.Text()) &&
           option.unit_system == expected.unit_system && option.priority == expected.priority;
}

bool IsKnownSelection(const char* id) {
    for (const char* known : {"SAE.RPM", "SAE.VSS", "SAE.MAP", "SAE.IAT", "SAE.ECT"}) {
        if (std::strcmp(id, known) == 0) return true;
    }
    unsigned k = 0;
    return std::sscanf(id, "SEL.%u", &k) == 1;
}

// Failures seen on either thread, reported on the test's thread.
class Failures {
public:
    void Add(const std::string& what) {
        std::lock_guard<std::mutex> hold(mutex_);
        if (count_++ < 10) text_ += what + "\n";
    }
    int Count() {
        std::lock_guard<std::mutex> hold(mutex_);
        return count_;
    }
    std::string Text() {
        std::lock_guard<std::mutex> hold(mutex_);
        return text_;
    }

private:
    std::mutex mutex_;
    int count_ = 0;
    std::string text_;
};

TEST(PidConfigurationThreadsTest, WorkerReadsStayWholeWhileTheGuiSwapsAndResets) {
    sessiontest::ModifiedRecorder recorder;
    PidConfiguration config;
    config.Reset(true);
    Failures failures;
    // Each thread runs at least kRounds rounds and goes on until the other has too, so that
    // the two overlap whatever the scheduling; ten times that bounds the run.
    std::atomic<uint32_t> workerRounds{0};
    std::atomic<uint32_t> guiRounds{0};
    std::atomic<uint32_t> optionsPastTheEnd{0};

    std::thread worker([&] {
        for (uint32_t k = 0; k < 10 * kRounds && (k < kRounds || guiRounds < kRounds); ++k) {
            config.SetPidOptions(MarkedOption(k % 7));

            StringArray selected = config.GetSelectedPids();
            for (uint32_t i = 0; i < selected.Count(); ++i) {
                if (!IsKnownSelection(selected.Item(i)->Text())) {
                    failures.Add(std::string("unknown selection ") + selected.Item(i)->Text());
                }
                for (uint32_t j = i + 1; j < selected.Count(); ++j) {
                    if (selected.Item(i)->EqualsText(selected.Item(j)->Text())) {
                        failures.Add(std::string("selected twice ") + selected.Item(i)->Text());
                    }
                }
            }

            // The worker's option walk: the count first, then each index.
            uint32_t count = config.GetPidOptionCount();
            for (uint32_t i = 0; i < count; ++i) {
                PidOption option = config.GetPidOption(i);
                if (option.unique_id.IsEmpty()) {
                    ++optionsPastTheEnd;  // reset meanwhile: an empty option
                    if (option.unit_system != 0 || option.priority != 0) {
                        failures.Add("an option past the end that is not empty");
                    }
                } else if (!IsWholeOption(option)) {
                    failures.Add(std::string("torn option ") + option.unique_id.Text());
                }
            }

            // Formatting values: by id and by row.
            ObdiiPidInfo info;
            BaseString id = BaseString::Formatted("PID.%u", k % kIds);
            if (config.GetPidInfo(id, info) && !IsWholeRow(info)) {
                failures.Add(std::string("torn record ") + info.UniqueId + " / " + info.Name);
            }
            if (config.GetPidInfoByIndex(static_cast<int32_t>(k % kIds), info) &&
                !IsWholeRow(info)) {
                failures.Add(std::string("torn row ") + info.UniqueId + " / " + info.Name);
            }
            if (config.GetPidInfo("LOG.NOWHERE", info)) failures.Add("an id found nowhere");
            ++workerRounds;
        }
    });

    std::thread gui([&] {
        for (uint32_t k = 0; k < 10 * kRounds && (k < kRounds || workerRounds < kRounds); ++k) {
            uint32_t count = 0;
            ObdiiPidInfo* table = MarkedTable(k + 1, &count);
            config.SetPidInfoTable(count, table);
            config.SelectPid(BaseString::Formatted("SEL.%u", k % 9));
            config.DeselectPid(BaseString::Formatted("SEL.%u", (k + 4) % 9));
            if (k % 40 == 39) config.Reset(k % 80 == 39);
            ++guiRounds;
        }
    });
    worker.join();
    gui.join();

    EXPECT_EQ(failures.Count(), 0) << failures.Text();
    EXPECT_GE(workerRounds.load(), kRounds);
    EXPECT_GE(guiRounds.load(), kRounds);
    EXPECT_GT(recorder.Marked(), 0);
}

}  // namespace

// The fleet database used from the GUI thread and the worker thread at once.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/byte_stream.h"
#include "tests/lib/fleetdb/fleetdb_fixture.h"
#include "lib/fleetdb/fleetdb.h"

namespace {

using namespace fleettest;

// Runs the fleet database from two threads and checks that no statement, key or count is lost or
// mixed up. The first test shares one object between the threads, the second opens one object per
// thread on the same file. While the threads run they only add to an atomic failure count and to
// vectors of their own, so the test needs no lock. Totals and distinct keys are checked after the
// joins.
class FleetThreadsTest : public FleetTest {};

// One object shared by two threads, as the vehicle manager's database is: transactions of
// one thread must never take in the statements of the other.
TEST_F(FleetThreadsTest, SharedObjectServesBothThreadsWithoutMixingTheirWork) {
    FleetDatabase fleet;
    ASSERT_EQ(kFleetOk, fleet.Open(database_.c_str(), kFleetOpenCreate));
    uint32_t firstVehicle = 0;
    ASSERT_EQ(kFleetOk, fleet.AddVehicle(firstVehicle, "1", 0, "2000", "A", "B", "C"));
    constexpr int kRounds = 40;
    // The threads count failures instead of using ASSERT, which would leave only the lambda and
    // not the test.
    std::atomic<int> failures{0};
    std::vector<uint32_t> vehicleKeys, logKeys;

    std::thread gui([&] {
        for (int i = 0; i < kRounds; ++i) {
            uint32_t key = 0;
            if (fleet.AddVehicle(key, "7", 1, "2010", "Make", "Model", "Type") != kFleetOk) {
                ++failures;
                continue;
            }
            vehicleKeys.push_back(key);
            std::string name = "Owner " + std::to_string(i);
            BaseString back;
            if (fleet.SetOwnerName(key, name.c_str()) != kFleetOk ||
                fleet.GetOwnerName(key, back) != kFleetOk || name != back.c_str()) {
                ++failures;
            }
            IntArray keys;
            if (fleet.GetVehicleKeyList(keys) != kFleetOk) ++failures;
        }
    });
    std::thread worker([&] {
        for (int i = 0; i < kRounds; ++i) {
            // Sizes run from 2000 to 2000 + 39 * 37 = 3443 bytes, so data of another round would
            // fail the comparison below.
            std::vector<uint8_t> bytes = PatternBytes(2000 + i * 37, i);
            uint32_t key = 0;
            if (fleet.AddLogFile(key, firstVehicle, "log", i, "", bytes.size(), bytes.data()) !=
                kFleetOk) {
                ++failures;
                continue;
            }
            logKeys.push_back(key);
            MemoryStream* stream = nullptr;
            if (fleet.GetLogFileData(key, stream) != kFleetOk) {
                ++failures;
                continue;
            }
            std::vector<uint8_t> back(bytes.size());
            uint32_t count = 0;
            if (stream->Read(back.data(), back.size(), count) != kStreamOk || back != bytes) {
                ++failures;
            }
            // The stream from GetLogFileData belongs to the caller and is freed in each round that
            // got one.
            delete stream;
            if (fleet.RenameLogFile(key, "renamed") != kFleetOk) ++failures;
        }
    });
    // No ASSERT may stand between starting the threads and these joins: it would return from the
    // test, and destroying a joinable std::thread ends the process.
    gui.join();
    worker.join();

    EXPECT_EQ(0, failures.load());
    EXPECT_TRUE(SinkLines().empty()) << SinkLines().front();
    const size_t rounds = kRounds;
    // A set drops duplicates, so it reaches 40 only if every add succeeded with a new key.
    EXPECT_EQ(rounds, std::set<uint32_t>(vehicleKeys.begin(), vehicleKeys.end()).size());
    EXPECT_EQ(rounds, std::set<uint32_t>(logKeys.begin(), logKeys.end()).size());
    IntArray keys;
    ASSERT_EQ(kFleetOk, fleet.GetVehicleKeyList(keys));
    // The vehicle added before the threads started makes it 40 + 1 = 41.
    EXPECT_EQ(static_cast<uint32_t>(kRounds + 1), keys.Count());
    ASSERT_EQ(kFleetOk, fleet.GetLogFileKeyList(keys));
    // The array held 41 vehicle keys before the call, so 40 also shows that the list is replaced,
    // not appended to.
    EXPECT_EQ(static_cast<uint32_t>(kRounds), keys.Count());
}

// Two connections on one file: the counters are read and advanced under SQLite's write lock.
TEST_F(FleetThreadsTest, TwoConnectionsNeverHandOutTheSameKey) {
    {
        FleetDatabase creator;
        ASSERT_EQ(kFleetOk, creator.Open(database_.c_str(), kFleetOpenCreate));
    }
    constexpr int kPerThread = 25;
    std::vector<uint32_t> keys[2];
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        // t is captured by value because the loop changes it while the thread runs.
        threads.emplace_back([&, t] {
            FleetDatabase fleet;
            if (fleet.Open(database_.c_str(), 0) != kFleetOk) {
                ++failures;
                return;
            }
            for (int i = 0; i < kPerThread; ++i) {
                uint32_t key = 0;
                uint8_t byte = static_cast<uint8_t>(i);
                // key first takes the new vehicle's key, then the log file's, so the keys
                // collected below are log file keys.
                if (fleet.AddVehicle(key, "", 0, "", "", "", "") != kFleetOk ||
                    fleet.AddLogFile(key, key, "", 0, "", 1, &byte) != kFleetOk) {
                    ++failures;
                    continue;
                }
                keys[t].push_back(key);
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(0, failures.load());
    std::set<uint32_t> all(keys[0].begin(), keys[0].end());
    all.insert(keys[1].begin(), keys[1].end());
    EXPECT_EQ(static_cast<size_t>(2 * kPerThread), all.size());
    // Each counter was advanced 2 * 25 = 50 times; a lost update would leave it lower.
    EXPECT_EQ(std::vector<std::string>{"50|50"},
              RowsOf(database_, "SELECT NEXT_VEHICLE_KEY, NEXT_LOGFILE_KEY FROM "
                                "_FLEET_MASTER_LIST_;"));
}

}  // namespace

// Two threads share one settings store: every call takes the store's lock, so the document is
// never touched by both at once (run under ThreadSanitizer too).
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "base/ini_settings_file.h"
#include "base/xml/xml_settings_node.h"
#include "tests/base/xml/xml_test_fixture.h"

namespace {

class SettingsStoreThreadsTest : public TempFolderTest {};

constexpr int kCalls = 10000;
// Five store calls per iteration.
constexpr int kIterations = kCalls / 5;

TEST_F(SettingsStoreThreadsTest, TwoThreadsTenThousandCallsEach) {
    IniSettingsFile store;
    ASSERT_TRUE(store.Load("threads", "root"));
    ASSERT_TRUE(store.WriteUnsigned("shared", "counter", 0));

    // Each thread makes kCalls calls: its own keys, a shared section, and read-modify-write
    // sequences under the store's lock, which only stay exact if the lock excludes the other.
    auto work = [&store](const char* own, bool* ok) {
        *ok = true;
        for (int i = 0; i < kIterations; ++i) {
            const std::string key = "k" + std::to_string(i % 16);
            store.WriteUnsigned(own, key.c_str(), static_cast<uint32_t>(i));
            uint32_t back = 0;
            if (!store.ReadUnsigned(own, key.c_str(), back) || back != static_cast<uint32_t>(i)) {
                *ok = false;
            }
            store.WriteString("shared", own, std::to_string(i).c_str());
            int rc = LockRecursiveLock(*store.LockPtr());
            ScopedUnlock unlock(store.LockPtr(), rc);
            if (rc != 0) {
                *ok = false;
                continue;
            }
            store.WriteUnsigned("shared", "counter", store.GetUnsigned("shared", "counter") + 1);
        }
    };
    bool okA = false, okB = false;
    std::thread a(work, "a", &okA);
    std::thread b(work, "b", &okB);
    a.join();
    b.join();

    EXPECT_TRUE(okA);
    EXPECT_TRUE(okB);
    EXPECT_EQ(2u * (kIterations), store.GetUnsigned("shared", "counter"));
    EXPECT_STREQ(std::to_string(kIterations - 1).c_str(), store.GetString("shared", "a").c_str());
    XmlElementHandle section = store.Node()->FindChildElement(store.Root(), "a");
    EXPECT_EQ(16u, store.Node()->CountChildElements(section));
    ASSERT_TRUE(store.Save("threads"));
    IniSettingsFile again;
    ASSERT_TRUE(again.Load("threads", "root"));
    EXPECT_EQ(2u * (kIterations), again.GetUnsigned("shared", "counter"));
}

}  // namespace

/*
 * Compares script PID records field by field, and gives each command test a settings folder of its
 * own by pointing XDG_CONFIG_HOME at a fresh temporary folder. The base fixture runs entirely
 * inside that change: SetUp sets the variable before the base starts, and TearDown stops the base
 * before it restores the variable and deletes the folder.
 */
#include "tests/settings/scripts/settings_scripts_fixture.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>

namespace scriptstest {

void ExpectSamePidScript(const PidScriptInfo& expected, const PidScriptInfo& actual) {
    EXPECT_STREQ(expected.UniqueId.c_str(), actual.UniqueId.c_str());
    EXPECT_STREQ(expected.Name.c_str(), actual.Name.c_str());
    EXPECT_STREQ(expected.Category.c_str(), actual.Category.c_str());
    EXPECT_STREQ(expected.Manufacturer.c_str(), actual.Manufacturer.c_str());
    EXPECT_STREQ(expected.EnglishUnits.c_str(), actual.EnglishUnits.c_str());
    EXPECT_STREQ(expected.MetricUnits.c_str(), actual.MetricUnits.c_str());
    EXPECT_EQ(expected.Priority, actual.Priority);
    EXPECT_EQ(expected.EnglishPrecision, actual.EnglishPrecision);
    EXPECT_EQ(expected.MetricPrecision, actual.MetricPrecision);
    EXPECT_EQ(expected.ExecutionOrder, actual.ExecutionOrder);
    EXPECT_STREQ(expected.PidScript.c_str(), actual.PidScript.c_str());
}

void ConfigFolderCommandTest::SetUp() {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/orv_scripts_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    dir_ = pattern;
    if (const char* v = std::getenv("XDG_CONFIG_HOME")) saved_ = v;
    // Keeps an unset variable apart from an empty one, since TearDown unsets the first and
    // restores the second.
    had_ = std::getenv("XDG_CONFIG_HOME") != nullptr;
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    cmdtest::CommandTest::SetUp();
}

void ConfigFolderCommandTest::TearDown() {
    cmdtest::CommandTest::TearDown();
    if (had_)
        setenv("XDG_CONFIG_HOME", saved_.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

}  // namespace scriptstest

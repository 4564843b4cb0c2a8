// Shared helpers of the script list tests: a field-by-field comparison of script PID records,
// and the worker on the program's facade with the per-user folder in a temporary folder, so
// that the settings file Close saves lands there.
#ifndef ORV_TESTS_SETTINGS_SCRIPTS_SETTINGS_SCRIPTS_FIXTURE_H
#define ORV_TESTS_SETTINGS_SCRIPTS_SETTINGS_SCRIPTS_FIXTURE_H

#include <string>

#include "engine/obdii_pid_script_info.h"
#include "tests/app/core/command_fixture.h"

namespace scriptstest {

void ExpectSamePidScript(const PidScriptInfo& expected, const PidScriptInfo& actual);

class ConfigFolderCommandTest : public cmdtest::CommandTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The settings file the global settings save.
    std::string SettingsFile() const { return dir_ + "/orvanetessold/orvanetessold.cfg"; }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }

    std::string dir_;

private:
    std::string saved_;
    bool had_ = false;
};

}  // namespace scriptstest

#endif

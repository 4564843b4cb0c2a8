// Shared helpers of the XML tests: a temporary folder that is also the home and per-user
// configuration folder for the test's duration, and whole-file reads and writes.
#ifndef ORV_TESTS_BASE_XML_XML_TEST_FIXTURE_H
#define ORV_TESTS_BASE_XML_XML_TEST_FIXTURE_H

#include <gtest/gtest.h>

#include <string>

class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A path inside the temporary folder.
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    // The per-user folder the settings store uses.
    std::string UserFolder() const { return dir_ + "/config/orvanetessold"; }

    std::string dir_;

private:
    std::string savedHome_, savedConfig_;
    bool hadHome_ = false, hadConfig_ = false;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileIsThere(const std::string& path);
// Names of the entries of a folder, sorted.
std::string ListFolder(const std::string& path);
// Runs a Python check of the test folder with Debian's interpreter; its exit status.
int RunPythonCheck(const std::string& script, const std::string& arguments);

#endif

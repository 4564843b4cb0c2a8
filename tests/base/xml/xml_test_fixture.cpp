/*
 * Gives a test a fresh temporary folder, points HOME and XDG_CONFIG_HOME at it, and afterwards
 * restores both variables and deletes the folder. The environment belongs to the whole process, so
 * the old values wait in the fixture between SetUp and TearDown. The free functions work on plain
 * paths; a missing file or folder reads as empty text or false, not as an exception.
 */
#include "tests/base/xml/xml_test_fixture.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

void TempFolderTest::SetUp() {
    // mkdtemp replaces the six X in place, so the pattern has to be a writable array.
    char pattern[] = "/tmp/orv_xml_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    dir_ = pattern;
    if (const char* v = std::getenv("HOME")) {
        // The flag keeps a variable set to an empty value apart from an unset one. The value is
        // copied before setenv below, which may invalidate the pointer from getenv.
        hadHome_ = true;
        savedHome_ = v;
    }
    if (const char* v = std::getenv("XDG_CONFIG_HOME")) {
        hadConfig_ = true;
        savedConfig_ = v;
    }
    // Never the real folders: the settings store writes below the temporary folder.
    setenv("HOME", dir_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
}

void TempFolderTest::TearDown() {
    if (hadHome_)
        setenv("HOME", savedHome_.c_str(), 1);
    else
        unsetenv("HOME");
    if (hadConfig_)
        setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

// A file that cannot be opened gives an empty string, just as an empty file does; FileIsThere
// tells the two apart.
std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileIsThere(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

std::string ListFolder(const std::string& path) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(path, ec)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so sorting makes the joined text comparable.
    std::sort(names.begin(), names.end());
    std::string joined;
    for (const auto& n : names) joined += (joined.empty() ? "" : " ") + n;
    return joined;
}

int RunPythonCheck(const std::string& script, const std::string& arguments) {
    std::string command =
        "/usr/bin/python3 " + std::string(ORV_TEST_SOURCE_DIR) + "/" + script + " " + arguments;
    int status = std::system(command.c_str());
    // -1 marks a run that did not exit by itself, such as one ended by a signal; it cannot clash
    // with an exit status, which is 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A fresh scratch folder per test, removed afterwards, with helpers to write, read and list
// its files.
#ifndef ORV_TESTS_BASE_STREAM_FOLDER_FIXTURE_H
#define ORV_TESTS_BASE_STREAM_FOLDER_FIXTURE_H

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class StreamFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/orv_stream_XXXXXX";
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and
        // pattern holds the real folder name afterwards.
        ASSERT_NE(nullptr, mkdtemp(&pattern[0]));
        dir_ = pattern;
    }
    void TearDown() override {
        // Names() has read the whole list before the first removal. std::remove also deletes empty
        // subfolders, and rmdir works only once nothing is left inside.
        for (const std::string& name : Names()) std::remove((dir_ + "/" + name).c_str());
        rmdir(dir_.c_str());
    }
    std::string PathOf(const std::string& name) const { return dir_ + "/" + name; }
    void WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string, just like an empty one; use Exists to tell them
    // apart.
    std::string ReadFile(const std::string& name) {
        std::ifstream in(PathOf(name), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    bool Exists(const std::string& name) { return access(PathOf(name).c_str(), F_OK) == 0; }
    // The order is whatever readdir yields, so a test that expects more than one name should sort
    // them before comparing.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        if (DIR* d = opendir(dir_.c_str())) {
            while (dirent* e = readdir(d)) {
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
                    names.push_back(e->d_name);
                }
            }
            closedir(d);
        }
        return names;
    }
    std::string dir_;
};

#endif

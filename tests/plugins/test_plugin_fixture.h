// The tests' plugin library seen from a test: its controls, reached through a handle of the
// test's own on the same file (so the library and its record stay loaded between the host's
// loads), and the paths of its variants.
#ifndef ORV_TESTS_PLUGINS_TEST_PLUGIN_FIXTURE_H
#define ORV_TESTS_PLUGINS_TEST_PLUGIN_FIXTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include "base/dynamic_library.h"

struct TestPluginLibrary {
    std::string path;
    DynamicLibrary* handle = nullptr;  // kept loaded for the process
    void (*Reset)() = nullptr;
    uint32_t (*CallCount)() = nullptr;
    const char* (*Call)(uint32_t) = nullptr;
    uint32_t (*ProbeCount)() = nullptr;
    const char* (*Probe)(uint32_t) = nullptr;
    void (*SetResult)(const char*, uint32_t) = nullptr;
    void (*SetPidCount)(uint32_t) = nullptr;
    void (*SetPidId)(uint32_t, const char*) = nullptr;
    void (*SetUnterminated)(int) = nullptr;
    void (*SetNullTexts)(int) = nullptr;
    void (*SetNumber)(const char*, double, double) = nullptr;
    void (*SetText)(const char*, const char*, const char*) = nullptr;
    uint32_t (*AskStaleHandle)(uint32_t*) = nullptr;

    std::vector<std::string> Calls() const;
    // The recorded calls that begin with the prefix, in order.
    std::vector<std::string> CallsOf(const std::string& prefix) const;
    std::vector<std::string> ProbeResults() const;
};

// The library at that path with its controls resolved, reset; loaded once per process.
TestPluginLibrary& TestPlugin(const char* path);

#endif

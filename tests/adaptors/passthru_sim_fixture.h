// What the pass-through driver's tests share: the tests' pass-through library seen from the test
// (its controls and the record of the calls it received), and a temporary home folder and system
// folder holding device files. Header only, so that the engine's tests can use it as well.
#ifndef ORV_TESTS_ADAPTORS_PASSTHRU_SIM_FIXTURE_H
#define ORV_TESTS_ADAPTORS_PASSTHRU_SIM_FIXTURE_H

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "adaptors/j2534_devices.h"
#include "base/dynamic_library.h"
#include "tests/sim/sim_vehicle.h"

namespace passthru_test {

struct SimLibrary {
    std::string path;
    DynamicLibrary* handle = nullptr;  // kept loaded for the process
    void (*Reset)() = nullptr;
    uint32_t (*CallCount)() = nullptr;
    const char* (*Call)(uint32_t) = nullptr;
    uint32_t (*ReadCount)() = nullptr;
    void (*SetBus)(uint32_t, uint32_t, uint32_t) = nullptr;
    sim::Vehicle* (*Vehicle)() = nullptr;
    void (*Fail)(const char*, int32_t) = nullptr;
    void (*FailAfter)(const char*, uint32_t, int32_t) = nullptr;
    void (*LongTexts)(int) = nullptr;
    void (*TxIndications)(int) = nullptr;
    int (*Inject)(uint32_t, uint32_t, uint32_t, const uint8_t*, uint32_t) = nullptr;
    const char* (*DebugEnvironment)() = nullptr;
    void (*SetReadings)(const uint32_t*, const uint32_t*) = nullptr;
    void (*SetTempDaqCount)(uint32_t) = nullptr;
    uint32_t (*OpenChannelCount)() = nullptr;
    int (*DeviceOpen)() = nullptr;

    std::vector<std::string> Calls() const {
        std::vector<std::string> out;
        const uint32_t n = CallCount();
        for (uint32_t i = 0; i < n; ++i) out.push_back(Call(i));
        return out;
    }
    // The recorded calls that begin with the prefix, in order.
    std::vector<std::string> CallsOf(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& c : Calls()) {
            if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
        }
        return out;
    }
    bool Has(const std::string& call) const {
        for (const std::string& c : Calls()) {
            if (c == call) return true;
        }
        return false;
    }
};

template <typename F>
void ResolveOrDie(DynamicLibrary* library, const char* name, F* out) {
    void* symbol = library->FindSymbol(name, nullptr);
    if (symbol == nullptr) {
        std::fprintf(stderr, "test library lacks %s\n", name);
        abort();
    }
    *out = reinterpret_cast<F>(symbol);
}

// The library at that path, loaded once and kept loaded, so that its record outlives the
// driver's own loading and unloading. Reset on every call.
inline SimLibrary& Sim(const char* path) {
    static std::map<std::string, SimLibrary>* libraries = new std::map<std::string, SimLibrary>;
    auto it = libraries->find(path);
    if (it == libraries->end()) {
        DynamicLibraryError error;
        DynamicLibrary* library = LoadDynamicLibrary(path, &error);  // kept for the process
        if (library == nullptr) {
            std::fprintf(stderr, "cannot load %s: %s\n", path, error.text.c_str());
            abort();
        }
        SimLibrary s;
        s.path = path;
        s.handle = library;
        ResolveOrDie(library, "PtSimReset", &s.Reset);
        ResolveOrDie(library, "PtSimCallCount", &s.CallCount);
        ResolveOrDie(library, "PtSimCall", &s.Call);
        ResolveOrDie(library, "PtSimReadCount", &s.ReadCount);
        ResolveOrDie(library, "PtSimSetBus", &s.SetBus);
        ResolveOrDie(library, "PtSimVehicle", &s.Vehicle);
        ResolveOrDie(library, "PtSimFail", &s.Fail);
        ResolveOrDie(library, "PtSimFailAfter", &s.FailAfter);
        ResolveOrDie(library, "PtSimLongTexts", &s.LongTexts);
        ResolveOrDie(library, "PtSimTxIndications", &s.TxIndications);
        ResolveOrDie(library, "PtSimInject", &s.Inject);
        ResolveOrDie(library, "PtSimDebugEnvironment", &s.DebugEnvironment);
        ResolveOrDie(library, "PtSimSetReadings", &s.SetReadings);
        ResolveOrDie(library, "PtSimSetTempDaqCount", &s.SetTempDaqCount);
        ResolveOrDie(library, "PtSimOpenChannelCount", &s.OpenChannelCount);
        ResolveOrDie(library, "PtSimDeviceOpen", &s.DeviceOpen);
        it = libraries->emplace(path, s).first;
    }
    it->second.Reset();
    return it->second;
}

// A device file's text; an empty version leaves "ApiVersion" out.
inline std::string DeviceJson(const std::string& name, const std::string& library,
                              const std::string& version = "") {
    std::string text = "{\"Name\": \"" + name + "\", \"Vendor\": \"Test Vendor\", " +
                       "\"FunctionLibrary\": \"" + library + "\"";
    if (!version.empty()) text += ", \"ApiVersion\": \"" + version + "\"";
    return text + "}";
}

// A temporary HOME (with .passthru/) and system device folder for one test; the previous HOME
// and the default system folder come back on destruction.
class DeviceFolders {
public:
    DeviceFolders() {
        char pattern[] = "/tmp/orv_passthru_XXXXXX";
        root_ = mkdtemp(pattern);
        std::filesystem::create_directories(root_ + "/home/.passthru");
        std::filesystem::create_directories(root_ + "/etc");
        if (const char* home = getenv("HOME")) old_home_ = home, had_home_ = true;
        setenv("HOME", (root_ + "/home").c_str(), 1);
        SetJ2534SystemDeviceFolder((root_ + "/etc").c_str());
    }
    ~DeviceFolders() {
        if (had_home_) {
            setenv("HOME", old_home_.c_str(), 1);
        } else {
            unsetenv("HOME");
        }
        SetJ2534SystemDeviceFolder(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    DeviceFolders(const DeviceFolders&) = delete;
    DeviceFolders& operator=(const DeviceFolders&) = delete;

    void AddHome(const std::string& file, const std::string& text) {
        Write(root_ + "/home/.passthru/" + file, text);
    }
    void AddSystem(const std::string& file, const std::string& text) {
        Write(root_ + "/etc/" + file, text);
    }
    void RemoveHomeFolder() { std::filesystem::remove_all(root_ + "/home/.passthru"); }
    std::string HomeFolder() const { return root_ + "/home/.passthru"; }
    std::string SystemFolder() const { return root_ + "/etc"; }

private:
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path) << text;
    }

    std::string root_;
    std::string old_home_;
    bool had_home_ = false;
};

}  // namespace passthru_test

#endif  // ORV_TESTS_ADAPTORS_PASSTHRU_SIM_FIXTURE_H

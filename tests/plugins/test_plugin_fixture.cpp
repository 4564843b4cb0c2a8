/*
 * Loads a plugin file once per path, looks up its control functions by name and hands out the same
 * table of pointers on later requests, with the plugin reset each time. The member functions turn
 * the plugin's indexed C strings into vectors owned by the test, calling through pointers that are
 * filled only after a successful load.
 */
#include "tests/plugins/test_plugin_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

// The cast takes its type from the member behind out, so that member's signature must match the
// export. A missing symbol fails the test but lets the other lookups go on.
template <typename F>
void Resolve(DynamicLibrary* library, const char* name, F* out) {
    *out = reinterpret_cast<F>(library->FindSymbol(name, nullptr));
    if (*out == nullptr) ADD_FAILURE() << "the tests' plugin lacks " << name;
}

}  // namespace

// Copies each text, since the pointers the plugin returns lead into its own record, which a reset
// clears.
std::vector<std::string> TestPluginLibrary::Calls() const {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < CallCount(); ++i) out.push_back(Call(i));
    return out;
}

std::vector<std::string> TestPluginLibrary::CallsOf(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const std::string& call : Calls()) {
        // An empty prefix keeps every call; "Plugin_GetPid" keeps both "Plugin_GetPidCount" and
        // "Plugin_GetPidInfo(0)".
        if (call.compare(0, prefix.size(), prefix) == 0) out.push_back(call);
    }
    return out;
}

std::vector<std::string> TestPluginLibrary::ProbeResults() const {
    std::vector<std::string> out;
    for (uint32_t i = 0; i < ProbeCount(); ++i) out.push_back(Probe(i));
    return out;
}

TestPluginLibrary& TestPlugin(const char* path) {
    // Kept for the whole process, handles included.
    static auto* libraries = new std::map<std::string, std::unique_ptr<TestPluginLibrary>>;
    std::unique_ptr<TestPluginLibrary>& entry = (*libraries)[path];
    if (!entry) {
        entry.reset(new TestPluginLibrary);
        entry->path = path;
        DynamicLibraryError error;
        entry->handle = LoadDynamicLibrary(path, &error);
        if (entry->handle == nullptr) {
            ADD_FAILURE() << "cannot load " << path << ": " << error.text.c_str();
            return *entry;
        }
        DynamicLibrary* l = entry->handle;
        Resolve(l, "TestPlugin_Reset", &entry->Reset);
        Resolve(l, "TestPlugin_CallCount", &entry->CallCount);
        Resolve(l, "TestPlugin_Call", &entry->Call);
        Resolve(l, "TestPlugin_ProbeCount", &entry->ProbeCount);
        Resolve(l, "TestPlugin_Probe", &entry->Probe);
        Resolve(l, "TestPlugin_SetResult", &entry->SetResult);
        Resolve(l, "TestPlugin_SetPidCount", &entry->SetPidCount);
        Resolve(l, "TestPlugin_SetPidId", &entry->SetPidId);
        Resolve(l, "TestPlugin_SetUnterminated", &entry->SetUnterminated);
        Resolve(l, "TestPlugin_SetNullTexts", &entry->SetNullTexts);
        Resolve(l, "TestPlugin_SetNumber", &entry->SetNumber);
        Resolve(l, "TestPlugin_SetText", &entry->SetText);
        Resolve(l, "TestPlugin_AskStaleHandle", &entry->AskStaleHandle);
    }
    // Null after a failed load; such an entry stays in the map and is returned without a second
    // attempt.
    if (entry->Reset) entry->Reset();
    return *entry;
}

#include "engine/obdii_plugin_host.h"

#include <atomic>

#include "base/arrays.h"

ObdiiPluginHost::~ObdiiPluginHost() = default;

namespace {

// No plugin unit: nothing loads and nothing is ever loaded.
class NoPluginHost : public ObdiiPluginHost {
public:
    ObdiiResultCode LoadPlugin(ObdiiLibraryContext*, const char*) override {
        return kObdiiPluginLoadFailed;
    }
    ObdiiResultCode UnloadPlugin(ObdiiLibraryContext*, const char*) override {
        return kObdiiPluginNotLoaded;
    }
    void GetPluginList(ObdiiLibraryContext*, StringArray* paths, StringArray* names) override {
        if (paths) paths->Clear();
        if (names) names->Clear();
    }
    ObdiiResultCode ShowPluginSettings(ObdiiLibraryContext*, const char*) override {
        return kObdiiPluginNotLoaded;
    }
    void AddPluginParameters(ObdiiLibraryContext*) override {}
    ObdiiPluginCalls CallPlugins(ObdiiLibraryContext*, Call) override { return {}; }
    ObdiiPluginCalls StartPluginLogging(ObdiiLibraryContext*, const StringArray&) override {
        return {};
    }
};

NoPluginHost gNoPluginHost;
std::atomic<ObdiiPluginHost*> gPluginHost{&gNoPluginHost};

}  // namespace

// Ownership stays with the caller: the replaced host is not deleted here. Code that fetched the
// old pointer earlier goes on using it, so that host has to outlive such calls.
void ObdiiSetPluginHost(ObdiiPluginHost* host) { gPluginHost.store(host ? host : &gNoPluginHost); }

ObdiiPluginHost* ObdiiGetPluginHost() { return gPluginHost.load(); }

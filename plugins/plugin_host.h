// The plugin unit's side of the facade's plugin requests: the implementation of ObdiiPluginHost
// over the context's ObdiiPluginList.
#ifndef ORV_PLUGINS_PLUGIN_HOST_H
#define ORV_PLUGINS_PLUGIN_HOST_H

#include "engine/obdii_plugin_host.h"

class PluginLibraryHost : public ObdiiPluginHost {
public:
    ObdiiResultCode LoadPlugin(ObdiiLibraryContext* context, const char* path) override;
    ObdiiResultCode UnloadPlugin(ObdiiLibraryContext* context, const char* path) override;
    void GetPluginList(ObdiiLibraryContext* context, StringArray* paths,
                       StringArray* names) override;
    ObdiiResultCode ShowPluginSettings(ObdiiLibraryContext* context, const char* path) override;
    void AddPluginParameters(ObdiiLibraryContext* context) override;
    ObdiiPluginCalls CallPlugins(ObdiiLibraryContext* context, Call call) override;
    ObdiiPluginCalls StartPluginLogging(ObdiiLibraryContext* context,
                                        const StringArray& uniqueIds) override;
};

// Makes the one PluginLibraryHost the engine's plugin host (ObdiiSetPluginHost). The shell calls
// it at start-up, before the facade loads any plugin.
void InstallPluginHost();

#endif

#ifndef ORV_ENGINE_OBDII_PLUGIN_HOST_H
#define ORV_ENGINE_OBDII_PLUGIN_HOST_H

#include <cstdint>

#include "engine/core/obdii_result_code.h"

class ObdiiLibraryContext;
class StringArray;

// What one round of calls over the loaded plugins gave.
struct ObdiiPluginCalls {
    uint32_t called = 0;                   // plugins called
    uint32_t failed = 0;                   // of them, those that answered nonzero
    ObdiiResultCode last = kObdiiSuccess;  // the last plugin's result
};

// What the facade asks of the plugin unit, which keeps the loaded plugins in the context's
// plugin list. The unit installs its implementation with ObdiiSetPluginHost; without one no
// plugin loads (1000), none is found (1007) and the rounds of calls call nothing.
class ObdiiPluginHost {
public:
    // The calls that every loaded plugin gets in load order at the facade's fixed points.
    enum Call : uint32_t {
        kOpenConnection,
        kCloseConnection,
        kWorker,
        kLoggingStop,
        kLoggingPause,
        kLoggingResume,
    };

    virtual ~ObdiiPluginHost();

    // 0; 1008 when a plugin of that file is loaded; the loading codes 1000-1004.
    virtual ObdiiResultCode LoadPlugin(ObdiiLibraryContext* context, const char* path) = 0;
    // Removes and deletes the plugin of that file (its PIDs go too): 0, or 1007.
    virtual ObdiiResultCode UnloadPlugin(ObdiiLibraryContext* context, const char* path) = 0;
    // File name and display name of every plugin, in load order (both lists emptied first).
    virtual void GetPluginList(ObdiiLibraryContext* context, StringArray* paths,
                               StringArray* names) = 0;
    // The plugin's settings dialog: its result (0 or 1006), or 1007.
    virtual ObdiiResultCode ShowPluginSettings(ObdiiLibraryContext* context, const char* path) = 0;
    // Every plugin adds its PIDs to the parameter set (replacing the ones it added before).
    virtual void AddPluginParameters(ObdiiLibraryContext* context) = 0;
    virtual ObdiiPluginCalls CallPlugins(ObdiiLibraryContext* context, Call call) = 0;
    // Every plugin's logging start with the plugin's own ids of the list.
    virtual ObdiiPluginCalls StartPluginLogging(ObdiiLibraryContext* context,
                                                const StringArray& uniqueIds) = 0;
};

// Installs the plugin host (null goes back to the host without plugins).
void ObdiiSetPluginHost(ObdiiPluginHost* host);
ObdiiPluginHost* ObdiiGetPluginHost();

#endif

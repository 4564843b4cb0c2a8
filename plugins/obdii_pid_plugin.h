#ifndef ORV_PLUGINS_OBDII_PID_PLUGIN_H
#define ORV_PLUGINS_OBDII_PID_PLUGIN_H

#include "plugins/plugin_api.h"
#include "engine/obdii_pid.h"

class ObdiiPlugin;

// A parameter that a plugin supplies: the plugin answers whether it is supported and gives its
// values; nothing is sent to the vehicle for it.
class ObdiiPidPlugin : public ObdiiPid {
public:
    // Takes identity, units and precisions from the plugin's record (texts read within their
    // fields), priority 1.
    ObdiiPidPlugin(ObdiiLibraryContext* context, ObdiiPlugin* plugin, const PluginPidInfo& info);
    // Tells its plugin that it is gone.
    ~ObdiiPidPlugin() override;

    ObdiiPlugin* GetPlugin() const { return plugin_; }
    // The plugin no longer knows this PID; it will not be told of its deletion.
    void DetachPlugin() { plugin_ = nullptr; }

    uint32_t GetParameterType() const override { return kParameterTypePlugin; }
    bool IsSupported() const override;
    ObdiiResultCode DefaultPreScan() override { return kObdiiSuccess; }
    ObdiiResultCode DefaultPostScan() override { return kObdiiSuccess; }
    ObdiiResultCode DefaultPrimaryValidate() override { return kObdiiSuccess; }
    // The plugin's value becomes the PID's value; a failure (1006) leaves the value as it was.
    ObdiiResultCode DefaultScaleValue() override;
    // 406 for a freeze frame, else the base's scan.
    ObdiiResultCode ScanOnce(bool freezeFrame, uint32_t frameNumber) override;

private:
    ObdiiPlugin* plugin_;
};

// A text field of a plugin's record: up to its terminator, never past its width.
BaseString PluginFieldText(const char* field, size_t width);

#endif

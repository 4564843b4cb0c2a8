// The engine as the drivers see it, for driver tests that stand below the engine: the default
// options, the callbacks and a diagnostic system the test chooses.
#ifndef ORV_TESTS_ADAPTORS_LINK_HOST_FIXTURE_H
#define ORV_TESTS_ADAPTORS_LINK_HOST_FIXTURE_H

#include "adaptors/link_host.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/core/obdii_options.h"

class TestLinkHost : public ObdiiLinkHost {
public:
    ObdiiOptions* GetOptions() override { return &options_; }
    ObdiiEventCallbacks* GetEventCallbacks() override { return &callbacks_; }
    ObdiiDiagnosticSystem* GetDiagnosticSystem() const override { return system_; }
    void SetDiagnosticSystem(ObdiiDiagnosticSystem* system) { system_ = system; }

private:
    ObdiiOptions options_;
    ObdiiEventCallbacks callbacks_;
    ObdiiDiagnosticSystem* system_ = nullptr;
};

#endif

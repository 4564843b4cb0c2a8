// ObdiiLinkHost: what the link layer and the drivers ask of the engine around them: its numbered
// options, the callbacks through which a driver reports the adaptor's connection state, and the
// active diagnostic system that the vehicle ping runs on. The engine's library context implements
// it; the adaptor tests give a small one of their own.
#ifndef ORV_ADAPTORS_LINK_HOST_H
#define ORV_ADAPTORS_LINK_HOST_H

class ObdiiDiagnosticSystem;
class ObdiiEventCallbacks;
class ObdiiOptions;

class ObdiiLinkHost {
public:
    virtual ~ObdiiLinkHost() {}

    virtual ObdiiOptions* GetOptions() = 0;
    virtual ObdiiEventCallbacks* GetEventCallbacks() = 0;
    // Null while no diagnostic system is active; the link layer only hands it to the ping that
    // the diagnostic-system unit installs.
    virtual ObdiiDiagnosticSystem* GetDiagnosticSystem() const = 0;
};

#endif

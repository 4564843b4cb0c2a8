#ifndef ORV_ENGINE_OBDII_LIBRARY_CONTEXT_H
#define ORV_ENGINE_OBDII_LIBRARY_CONTEXT_H

#include <cstddef>
#include <cstdint>

#include "adaptors/link_host.h"
#include "base/arrays.h"
#include "base/base_string.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/core/obdii_message.h"
#include "engine/core/obdii_options.h"
#include "engine/core/obdii_owned_ptr.h"
#include "engine/core/obdii_result_code.h"
#include "engine/obdii_script_host.h"

// Engine objects that other units define; the context holds or owns them by pointer.
class ObdiiInterface;
class ObdiiDiagnosticSystem;
class ObdiiDtcService;
class ObdiiDtcList;
class ObdiiParameterSet;
class ObdiiO2Service;
class VehicleModuleInfoXml;
class ObdiiPluginList;
class ObdiiVehicle;
class ObdiiScanMode;
class ObdiiAuxInput;
class ObdiiDatabase;
class ObdiiPidScriptLookup;

// The object that holds all state of the engine. The facade owns one; every engine object that
// needs a neighbour keeps a pointer to it. Only the worker thread touches it.
//
// The interface, the databases and the auxiliary inputs are created and deleted by facade
// operations; the context only keeps them. Everything else it owns.
class ObdiiLibraryContext final : public ObdiiLinkHost {
public:
    // Sizes the script runtimes are created with.
    static const uint32_t kScriptRuntimeBytes = 65536;
    static const uint32_t kScriptStackChunkBytes = 4096;

    ObdiiLibraryContext();
    ~ObdiiLibraryContext() override;

    void GetLanguage(BaseString* language) const;
    void SetLanguage(const char* language);

    ObdiiOptions* GetOptions() override { return &options_; }

    ObdiiInterface* GetInterface() const { return interface_; }
    // Stores the interface (the old one is not deleted here), empties the response list and
    // ends any lost-link state.
    void SetInterface(ObdiiInterface* interface);

    // The lost-link state of the engine step: set when the link is found lost, cleared when it
    // is back. Meanwhile the scan mode starts nothing, and reconnect tries wait their turn.
    struct LostLink {
        bool lost = false;
        int64_t nextTryMs = 0;  // monotonic time of the next try
        uint32_t delayMs = 0;   // the wait before the try after that
    };
    LostLink* GetLostLink() { return &lostLink_; }
    bool IsLinkLost() const { return lostLink_.lost; }

    ObdiiDiagnosticSystem* GetDiagnosticSystem() const override { return diagnosticSystem_; }
    void SetDiagnosticSystem(ObdiiDiagnosticSystem* system) { diagnosticSystem_ = system; }

    // The trouble-code and monitor/oxygen-sensor services, the trouble-code list, the parameter
    // set, the module-information document (empty) and the vehicle (no vehicle selected) exist
    // from construction on.
    ObdiiDtcService* GetDtcService() const { return dtcService_.Get(); }
    ObdiiO2Service* GetO2Service() const { return o2Service_.Get(); }
    ObdiiDtcList* GetDtcList() const { return dtcList_.Get(); }
    ObdiiParameterSet* GetParameterSet() const { return parameterSet_.Get(); }
    ObdiiVehicle* GetVehicle() const { return vehicle_.Get(); }
    VehicleModuleInfoXml* GetModuleInfo() const { return moduleInfo_.Get(); }
    // Replaces the document (the previous one is deleted).
    template <typename D>
    void SetModuleInfo(D* document) {
        moduleInfo_.Reset(document);
    }
    // Null until the plugin unit creates it here. Setting one deletes the previous one first.
    ObdiiPluginList* GetPluginList() const { return pluginList_.Get(); }
    template <typename L>
    void SetPluginList(L* list) {
        pluginList_.Reset(list);
    }

    // What the definition-database scripts look up beyond their own PID: the parameter set's
    // PIDs by unique id and the selected vehicle's variables. The script host installs it in the
    // PID-script context it creates for this library context (ObdiiPidScriptContext::SetLookup).
    ObdiiPidScriptLookup* GetPidScriptLookup() const { return scriptLookup_.Get(); }

    ObdiiEventCallbacks* GetEventCallbacks() override { return &eventCallbacks_; }
    ObdiiMessageList* GetResponseList() { return &responseList_; }

    // The scan mode exists while logging. Setting one deletes the previous one first.
    ObdiiScanMode* GetScanMode() const { return scanMode_.Get(); }
    template <typename M>
    void SetScanMode(M* scanMode) {
        scanMode_.Reset(scanMode);
    }
    void SetScanMode(std::nullptr_t) { scanMode_.Reset(); }

    uint32_t GetAuxInputCount() const { return auxInputs_.Count(); }
    // Null for an index past the end.
    ObdiiAuxInput* GetAuxInput(uint32_t index) const;
    void AddAuxInput(ObdiiAuxInput* input);
    // Removes the input from the list and returns it without deleting it; null for an index past
    // the end.
    ObdiiAuxInput* RemoveAuxInput(uint32_t index);
    // The first live input of the type code (ObdiiAuxInput::Type); null when none.
    ObdiiAuxInput* FindAuxInputByType(uint32_t type) const;

    // The device of a running data-logger import. Setting one deletes the previous one first.
    ObdiiAuxInput* GetDataImport() const { return dataImport_.Get(); }
    template <typename D>
    void SetDataImport(D* device) {
        dataImport_.Reset(device);
    }
    void SetDataImport(std::nullptr_t) { dataImport_.Reset(); }

    uint32_t GetDatabaseCount() const { return databases_.Count(); }
    // Null for an index past the end.
    ObdiiDatabase* GetDatabase(uint32_t index) const;
    void AddDatabase(ObdiiDatabase* database);
    // Removes the database from the list and returns it without deleting it; null for an index
    // past the end.
    ObdiiDatabase* RemoveDatabase(uint32_t index);

    // Creates the PID-script runtime, engine context and context object, then the same three of
    // the public-script side: 0, or 50 at the first step that fails (what was created stays until
    // DestroyScriptRuntimes).
    ObdiiResultCode CreateScriptRuntimes();
    // Destroys the PID-script context object, engine context and runtime, then the public-script
    // ones; missing ones are skipped. Always 0.
    ObdiiResultCode DestroyScriptRuntimes();
    ScriptEngineContext* GetPidScriptEngine() const { return pidScriptEngine_; }
    ObdiiPidScriptContext* GetPidScriptContext() const { return pidScriptContext_; }
    ScriptEngineContext* GetPublicScriptEngine() const { return publicScriptEngine_; }
    ObdiiPublicScriptContext* GetPublicScriptContext() const { return publicScriptContext_; }
    // The script host this context was made with.
    ObdiiScriptHost* GetScriptHost() const { return scriptHost_; }

private:
    ObdiiLibraryContext(const ObdiiLibraryContext&) = delete;
    ObdiiLibraryContext& operator=(const ObdiiLibraryContext&) = delete;

    BaseString language_;
    ObdiiOptions options_;
    ObdiiInterface* interface_ = nullptr;
    LostLink lostLink_;
    ObdiiDiagnosticSystem* diagnosticSystem_ = nullptr;  // owned by the vehicle
    ObdiiOwnedPtr<ObdiiDtcService> dtcService_;
    ObdiiOwnedPtr<ObdiiDtcList> dtcList_;
    ObdiiOwnedPtr<ObdiiParameterSet> parameterSet_;
    ObdiiOwnedPtr<ObdiiO2Service> o2Service_;
    ObdiiOwnedPtr<VehicleModuleInfoXml> moduleInfo_;
    ObdiiEventCallbacks eventCallbacks_;
    ObdiiOwnedPtr<ObdiiPluginList> pluginList_;
    ObdiiOwnedPtr<ObdiiVehicle> vehicle_;
    ObdiiOwnedPtr<ObdiiPidScriptLookup> scriptLookup_;
    ObdiiOwnedPtr<ObdiiScanMode> scanMode_;
    PtrArray auxInputs_;
    ObdiiOwnedPtr<ObdiiAuxInput> dataImport_;
    PtrArray databases_;
    ObdiiMessageList responseList_;

    ObdiiScriptHost* scriptHost_;
    ScriptRuntime* pidScriptRuntime_ = nullptr;
    ScriptEngineContext* pidScriptEngine_ = nullptr;
    ObdiiPidScriptContext* pidScriptContext_ = nullptr;
    ScriptRuntime* publicScriptRuntime_ = nullptr;
    ScriptEngineContext* publicScriptEngine_ = nullptr;
    ObdiiPublicScriptContext* publicScriptContext_ = nullptr;
};

#endif

#ifndef ORV_ENGINE_OBDII_VEHICLE_INFO_H
#define ORV_ENGINE_OBDII_VEHICLE_INFO_H

#include <cstdint>

#include "base/base_string.h"
#include "engine/core/obdii_result_code.h"
#include "engine/obdii_vehicle_info_reader.h"

class ObdiiLibraryContext;
class VehicleModuleInfoXml;

// The vehicle information of the selected vehicle's control modules, recorded in a module-
// information document: the library context's, or a target document while ReadVin with one
// runs. An ECU is recorded with its module name (the diagnostic system's module-name lookup)
// and the interface's current protocol.
class ObdiiVehicleInfo : public ObdiiVehicleInfoReader {
public:
    explicit ObdiiVehicleInfo(ObdiiLibraryContext* context);
    ~ObdiiVehicleInfo() override;

    using ObdiiVehicleInfoReader::ReadVin;
    // The VIN methods into the target document (the context's when null), which is forgotten
    // afterwards.
    ObdiiResultCode ReadVin(ObdiiDiagnosticSystem* system, VehicleModuleInfoXml* target);

    // The document results go to now.
    VehicleModuleInfoXml* GetDocument() const;

    // The library context's module-information document (an empty one is made if the context
    // has none).
    static VehicleModuleInfoXml* GetContextDocument(ObdiiLibraryContext* context);
    // The value of the first VIN item, searching the ECUs and their items in order.
    static bool FindFirstVin(VehicleModuleInfoXml* document, BaseString* vin);

    // The facade's VIN read: the VIN methods of the vehicle's first diagnostic system into a
    // fresh document, and the first VIN found. 0; 107 without an interface, 80 when the vehicle
    // has no diagnostic system, 201 when no VIN was found.
    static ObdiiResultCode ReadVehicleVin(ObdiiLibraryContext* context, BaseString* vin);
    // The facade's module read: empties the context's document, then every usable diagnostic
    // system of the vehicle detects its ECU information into it. 0; 107 and 80 as above.
    static ObdiiResultCode ReadVehicleModuleInfo(ObdiiLibraryContext* context);

protected:
    void RecordEcu(uint32_t ecuAddress) override;
    void RecordEcuData(uint32_t ecuAddress, uint32_t dataType, const char* name,
                       const BaseString& value) override;
    uint32_t GetRecordedEcuCount() const override;

private:
    VehicleModuleInfoXml* target_;
};

#endif

// The two factories that build a driver from its type name.
#include <strings.h>

#include "adaptors/autotap_driver.h"
#include "adaptors/avt_driver.h"
#include "adaptors/elm32x_driver.h"
#include "adaptors/interface_base.h"
#include "adaptors/j2534_driver.h"
#include "adaptors/ozen_driver.h"
#include "adaptors/t16_driver.h"
#include "adaptors/ports/data_port.h"
#include "engine/core/obdii_log.h"

namespace {

typedef ObdiiInterface* (*NewDriverFunction)(const BaseString& name, ObdiiDataPort* port);

struct DriverType {
    const char* type;  // compared without regard to case
    bool uses_port;    // false: the driver reaches its device without a data port (J2534)
    NewDriverFunction create;
};

// The drivers of this build, in the order the automatic port search tries them (ELM, T16,
// Autotap, Ozen, J2534, AVT838, AVT841). Each driver adds its row when it is built; a type
// without a row is refused with 112.
const DriverType kDriverTypes[] = {
    {"ELM", true, &NewObdiiInterfaceElm32x},      {"T16", true, &NewObdiiInterfaceT16},
    {"Autotap", true, &NewObdiiInterfaceAutotap}, {"Ozen", true, &NewObdiiInterfaceOzen},
    {"J2534", false, &NewObdiiInterfaceJ2534},    {"AVT838", true, &NewObdiiInterfaceAvt838},
    {"AVT841", true, &NewObdiiInterfaceAvt841},
};

const DriverType* FindDriverType(const BaseString& type) {
    for (const DriverType& d : kDriverTypes) {
        if (d.type != nullptr && type.CompareNoCase(d.type) == 0) return &d;
    }
    return nullptr;
}

}  // namespace

ObdiiResultCode CreateObdiiInterface(const BaseString& type, const BaseString& name,
                                     const BaseString& port_name, ObdiiLinkHost* context,
                                     ObdiiInterface** out) {
    *out = nullptr;
    const DriverType* driver = FindDriverType(type);
    ObdiiDataPort* port = nullptr;
    const bool t21_name = type.CompareNoCase("T16") == 0 && port_name.CompareNoCase("USB") == 0;
    if (type.CompareNoCase("J2534") != 0) {
        port = CreateObdiiDataPort(t21_name ? BaseString("T21-USB-HID") : port_name);
        if (port == nullptr) return kObdiiDataPortOpenFailed;
    }
    if (driver == nullptr) {
        ObdiiLog(1, "ERROR: Unknown interface type!\n");
        delete port;  // the device is not left open behind a refused type
        return kObdiiInvalidInterfaceType;
    }
    ObdiiInterface* created = driver->create(name, driver->uses_port ? port : nullptr);
    if (!driver->uses_port) delete port;
    if (created != nullptr) {
        created->SetContext(context);
        // A reconnect opens the port again by this name.
        if (driver->uses_port)
            created->SetDataPortName(t21_name ? BaseString("T21-USB-HID") : port_name);
    }
    *out = created;
    return kObdiiSuccess;
}

ObdiiInterface* CreateObdiiInterfaceAutoPort(const BaseString& type, const BaseString& name,
                                             ObdiiLinkHost* context) {
    const DriverType* driver = FindDriverType(type);
    if (driver == nullptr) {
        ObdiiLog(1, "ERROR: Unknown interface type!\n");
        return nullptr;
    }
    ObdiiInterface* created = driver->create(name, nullptr);
    if (created != nullptr) created->SetContext(context);
    return created;
}

// A scripted vehicle link for the diagnostic-service tests: the PID tests' fake driver (answers
// from a function, a fake monotonic clock that empty waits advance) with answers in the header
// form of its protocol and a record of the message filters it was asked for; and a rig of a
// library context connected through it with a selected vehicle of one diagnostic system.
#ifndef ORV_TESTS_ENGINE_SERVICES_FAKE_LINK_H
#define ORV_TESTS_ENGINE_SERVICES_FAKE_LINK_H

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/obdii_diagnostic_system.h"
#include "engine/obdii_library_context.h"
#include "engine/obdii_vehicle.h"
#include "tests/engine/pid_fake_vehicle_link.h"

namespace servicestest {

using pidtest::DataOf;
using pidtest::Now;

struct FilterCall {
    std::string kind;
    uint32_t first;
    uint32_t second;
};

class ServiceLink : public pidtest::FakeVehicleLink {
public:
    // An answer of the ECU in the header form of the link's protocol: the 4-byte identifier on
    // CAN 11-bit, 18 DA F1 ECU on CAN 29-bit, 48 6B ECU on the other buses.
    ObdiiMessage Reply(uint32_t ecu, std::vector<uint8_t> data) const {
        ObdiiMessage m;
        const uint32_t type = GetProtocolType(protocol);
        if (type == kProtocolTypeIso15765_11Bit) return pidtest::EcuAnswer(ecu, data);
        const uint8_t can29[4] = {0x18, 0xDA, 0xF1, static_cast<uint8_t>(ecu)};
        const uint8_t bus[3] = {0x48, 0x6B, static_cast<uint8_t>(ecu)};
        if (type == kProtocolTypeIso15765_29Bit) {
            m.SetHeaderBytes(4, can29);
        } else {
            m.SetHeaderBytes(3, bus);
        }
        m.SetDataBytes(static_cast<uint32_t>(data.size()), data.data());
        return m;
    }

    ObdiiResultCode ApplyPassFilter(uint32_t first, uint32_t second) override {
        return Filter("PASS", first, second);
    }
    ObdiiResultCode ApplyPassMixedModeFilter(uint32_t first, uint32_t second) override {
        return Filter("PASS_MIXEDMODE", first, second);
    }
    ObdiiResultCode ApplyFlowFilter(uint32_t first, uint32_t second) override {
        return Filter("FLOW", first, second);
    }

    std::vector<FilterCall> filters;
    // Results of the filter calls in order; 0 once used up.
    std::deque<ObdiiResultCode> filter_results;

private:
    ObdiiResultCode Filter(const char* kind, uint32_t first, uint32_t second) {
        filters.push_back({kind, first, second});
        if (filter_results.empty()) return kObdiiSuccess;
        ObdiiResultCode result = filter_results.front();
        filter_results.pop_front();
        return result;
    }
};

// A context connected through the link, with a selected vehicle that owns one diagnostic
// system on ALL_OBDII with the target address $7E0 and the response address $7E8.
class ServiceRig {
public:
    explicit ServiceRig(ObdiiProtocolCode protocol = kProtocolObdiiIso15765_11Bit500) {
        link.protocol = protocol;
        link.answer_delay_ms = 1;
        link.SetContext(&context);
        context.SetInterface(&link);
        context.GetVehicle()->SetVehicle("2004", "Kestrel", "Tern", "", "KEY", 0);
        system = new ObdiiDiagnosticSystem(&context, nullptr);
        system->SetSystemId("ECM");
        system->SetSystemName("Engine");
        system->SetProtocolName("ALL_OBDII");
        system->SetTargetAddressText("$7E0");
        system->SetResponseAddressText("$7E8");
        system->SetEcuPingMode("OBDII");
        context.GetVehicle()->AddDiagnosticSystem(system);
        context.SetDiagnosticSystem(system);
    }
    ~ServiceRig() {
        context.SetDiagnosticSystem(nullptr);
        context.SetInterface(nullptr);
    }
    ServiceRig(const ServiceRig&) = delete;
    ServiceRig& operator=(const ServiceRig&) = delete;

    static StringArray List(std::initializer_list<const char*> items) {
        StringArray list;
        for (const char* item : items) list.Add(BaseString(item));
        return list;
    }

    pidtest::FakeClock clock;
    ObdiiLibraryContext context;
    ServiceLink link;
    ObdiiDiagnosticSystem* system;  // owned by the vehicle
};

}  // namespace servicestest

#endif  // ORV_TESTS_ENGINE_SERVICES_FAKE_LINK_H

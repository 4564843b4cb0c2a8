// The pass-through driver's connection: opening the device, the protocol search with the raw-CAN
// ECU search, the built-in and the database's message filters, sending and receiving.
#include "adaptors/j2534_driver.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "adaptors/ports/data_port.h"
#include "base/clock.h"
#include "base/dynamic_library.h"
#include "engine/core/obdii_event_callbacks.h"
#include "engine/core/obdii_log.h"
#include "engine/core/obdii_translate.h"

#define TR(text) ObdiiTranslateText(text)

namespace {

// Shared by the whole process, not held per driver object: a function set through SetSleepFunction
// affects all drivers until it is set back to null.
ObdiiInterfaceJ2534::SleepFunction gSleep = nullptr;

void Pause(uint32_t ms) {
    if (gSleep != nullptr) {
        gSleep(ms);
    } else {
        SleepMs(ms);
    }
}

// True for the raw CAN ids as well as the ISO 15765 ones. The receive path uses it to choose a
// 4-byte CAN id as header instead of the 3-byte header of the other protocols.
bool IsCanCarrying(uint32_t id) {
    return id == J2534_CAN || id == J2534_ISO15765 || id == J2534_CAN_PS ||
           id == J2534_ISO15765_PS || id == J2534_SW_ISO15765_PS || id == J2534_SW_CAN_PS;
}

bool IsIso15765Id(uint32_t id) {
    return id == J2534_ISO15765 || id == J2534_ISO15765_PS || id == J2534_SW_ISO15765_PS;
}

// Writes the id with its high byte first, the order CAN ids take at the start of a pass-through
// message: 0x7E8 becomes 00 00 07 E8. IdOf is the inverse.
void PutId(uint8_t* data, uint32_t id) {
    data[0] = static_cast<uint8_t>(id >> 24);
    data[1] = static_cast<uint8_t>(id >> 16);
    data[2] = static_cast<uint8_t>(id >> 8);
    data[3] = static_cast<uint8_t>(id);
}

// The casts come before the shifts because a uint8_t is promoted to signed int, and a first byte
// of 0x80 or more shifted by 24 would run into the sign bit.
uint32_t IdOf(const uint8_t* data) {
    return (uint32_t(data[0]) << 24) | (uint32_t(data[1]) << 16) | (uint32_t(data[2]) << 8) |
           data[3];
}

// Clears the whole structure first, so the status and timestamp fields and the unused data bytes
// are zero. The size is not checked here: it must not exceed the Data array, and data must hold
// that many bytes.
void SetMessage(PASSTHRU_MSG* m, uint32_t protocol_id, uint32_t tx_flags, uint32_t size,
                const uint8_t* data) {
    std::memset(m, 0, sizeof(*m));
    m->ProtocolID = protocol_id;
    m->TxFlags = tx_flags;
    m->DataSize = size;
    std::memcpy(m->Data, data, size);
}

// IntArray holds signed values, while ids and protocol codes are unsigned. Callers cast on the way
// in and back again on the way out, which keeps the bit pattern.
int32_t At(const IntArray& a, uint32_t i) { return *a.ItemPtr(i); }

}  // namespace

// Takes ownership of the port and destroys it at once, so the caller must not use it afterwards.
// The caller owns the returned driver.
ObdiiInterface* NewObdiiInterfaceJ2534(const BaseString& name, ObdiiDataPort* port) {
    delete port;  // the driver reaches its device through the vendor library
    return new ObdiiInterfaceJ2534(name);
}

ObdiiInterfaceJ2534::ObdiiInterfaceJ2534(const BaseString& name) : ObdiiInterface(name) {}

ObdiiInterfaceJ2534::~ObdiiInterfaceJ2534() {
    // The facade deletes a driver whose filters or ECU ping failed without closing it: the
    // device must not stay claimed, nor the library's threads run in unloaded code.
    ShutDownDevice();
    UnloadJ2534Dll();
}

// Passing null brings back SleepMs, since Pause tests the pointer at the time of the call.
void ObdiiInterfaceJ2534::SetSleepFunction(SleepFunction sleep) { gSleep = sleep; }

// Undoes the opening in reverse: the channel goes before the device it was opened on. The library
// stays loaded because both calls go through it, so callers unload it afterwards and not before.
void ObdiiInterfaceJ2534::ShutDownDevice() {
    if (library_ == nullptr) return;
    if (channel_open_) DisconnectJ2534Device();
    if (device_open_) CloseJ2534Device();
}

// ---- Protocol code to connect parameters ----

uint32_t ObdiiInterfaceJ2534::ProtocolIdOf(ObdiiProtocolCode code) {
    // Bits 8 to 15 of the code tell whether connector pins are named. If so, the pin-switched
    // (_PS) variant of the same protocol is chosen, and J1962PinsOf supplies the pins.
    const bool switched = (code & 0xFF00) != 0;
    switch (GetProtocolType(code)) {
        case 0x10: return switched ? J2534_J1850VPW_PS : J2534_J1850VPW;
        case 0x11: return switched ? J2534_J1850PWM_PS : J2534_J1850PWM;
        // Two protocol types share the ISO 9141 channel; what sets them apart, such as the baud
        // rate and the initialisation flags, comes from other bits of the code.
        case 0x12:
        case 0x20: return switched ? J2534_ISO9141_PS : J2534_ISO9141;
        case 0x13: return switched ? J2534_ISO14230_PS : J2534_ISO14230;
        case 0x14:
        case 0x15: return switched ? J2534_ISO15765_PS : J2534_ISO15765;
        // Zero means that pass-through has no protocol for this type; TryToConnectOnProtocol
        // rejects it before touching the device.
        default: return 0;
    }
}

uint32_t ObdiiInterfaceJ2534::ConnectFlagsOf(ObdiiProtocolCode code) {
    // Types 0x14 and 0x15 both map to ISO 15765. This flag is what separates them: 0x15 uses
    // 29-bit ids, 0x14 the 11-bit ones.
    return GetProtocolType(code) == 0x15 ? uint32_t(J2534_CAN_29BIT_ID) : 0u;
}

uint32_t ObdiiInterfaceJ2534::BaudRateOf(ObdiiProtocolCode code) {
    // The rate comes from the top byte alone, whatever the protocol type. A code of the form
    // 0x41xxxxxx gives 500000; an unlisted byte gives 0.
    switch (code >> 24) {
        case 0x10: return 10416;
        case 0x11: return 41666;
        case 0x12: return 83333;
        case 0x20: return 4800;
        case 0x21: return 9600;
        case 0x22: return 10400;
        case 0x23: return 19200;
        case 0x40: return 1000000;
        case 0x41: return 500000;
        case 0x42: return 250000;
        case 0x43: return 125000;
        default: return 0;
    }
}

uint32_t ObdiiInterfaceJ2534::J1962PinsOf(ObdiiProtocolCode code) {
    // Uses the same test as ProtocolIdOf, so a pin value other than 0 goes together with a
    // pin-switched protocol id. Pins 3 and 11, for example, pack into 0x030B.
    if ((code & 0xFF00) == 0) return 0;
    return ((GetConnectorPin1(code) & 0xFF) << 8) | (GetConnectorPin2(code) & 0xFF);
}

// ---- Opening and closing ----

ObdiiResultCode ObdiiInterfaceJ2534::OpenConnection(ObdiiProtocolCode protocol) {
    // A driver opened twice does not leave its first device claimed.
    ShutDownDevice();
    UnloadJ2534Dll();
    if (!EnumJ2534DevicesAndLoadDll()) return kObdiiInterfaceCommFailure;
    if (!OpenJ2534Device()) {
        UnloadJ2534Dll();
        return kObdiiInterfaceCommFailure;
    }
    // A driver may run without a context, in which case no state is reported. The two arguments of
    // the notification are the bit concerned and its new value, so 0 below reports the adaptor as
    // absent.
    ObdiiEventCallbacks* callbacks = GetContext() ? GetContext()->GetEventCallbacks() : nullptr;
    // Reading the version shows that the opened device really answers. This happens before the
    // adaptor is reported present and before time is spent on the protocol search.
    if (!ReadJ2534Version()) {
        CloseJ2534Device();
        UnloadJ2534Dll();
        if (callbacks) callbacks->NotifyConnectionState(ObdiiEventCallbacks::kAdaptorPresent, 0);
        return kObdiiInterfaceCommFailure;
    }
    if (callbacks)
        callbacks->NotifyConnectionState(ObdiiEventCallbacks::kAdaptorPresent,
                                         ObdiiEventCallbacks::kAdaptorPresent);
    const ObdiiResultCode result = TryToConnectWithObdiiProtocol(protocol);
    if (result != kObdiiSuccess) {
        // There is no channel to disconnect here: each failed attempt in the search has already
        // dropped its own. The device and the library are what remain.
        CloseJ2534Device();
        UnloadJ2534Dll();
        return result;
    }
    // Late answers to the search's probe may still be queued; clearing both buffers keeps them out
    // of the first receive. From here on a channel is open, so the failure path has to disconnect
    // it first.
    if (!IoctlJ2534ClearTxBuffer() || !IoctlJ2534ClearRxBuffer()) {
        DisconnectJ2534Device();
        CloseJ2534Device();
        UnloadJ2534Dll();
        return kObdiiInterfaceCommFailure;
    }
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInterfaceJ2534::CloseConnection() {
    ShutDownDevice();
    UnloadJ2534Dll();
    // Forgetting the protocol id makes IsIso15765Connection false, so the filter methods refuse
    // work until the next successful connection.
    connected_protocol_id_ = 0;
    connect_flags_ = 0;
    baud_rate_ = 0;
    can_mixed_format_ = 0;
    current_protocol_ = 0;
    return kObdiiSuccess;
}

ObdiiResultCode ObdiiInterfaceJ2534::PingInterface() {
    // The library test comes first because the version can't be read without one. The ping reaches
    // the device, not the vehicle, so it says nothing about the ECUs.
    if (library_ != nullptr && ReadJ2534Version()) {
        ObdiiLog(5, "Interface ping successful!");
        return kObdiiSuccess;
    }
    ObdiiLog(1, "Interface ping failed!");
    return kObdiiInterfaceCommFailure;
}

ObdiiResultCode ObdiiInterfaceJ2534::ReEstablishVehicleCommunications() {
    // The old channel is dropped before the ping, as the protocol will be connected afresh in
    // either case. A device that no longer answers is closed and reopened with the library still
    // loaded, without a new device choice.
    if (channel_open_) DisconnectJ2534Device();
    if (PingInterface() != kObdiiSuccess) {
        if (device_open_) CloseJ2534Device();
        if (!OpenJ2534Device()) return kObdiiInterfaceCommFailure;
    }
    // Retries just the protocol that was found earlier instead of searching again. A failure
    // leaves current_protocol_ as it was, so a later call can try the same one.
    if (!TryToConnectOnProtocol(current_protocol_)) return kObdiiProtocolDetectError;
    if (!IoctlJ2534ClearTxBuffer() || !IoctlJ2534ClearRxBuffer()) return kObdiiInterfaceCommFailure;
    return kObdiiSuccess;
}

// ---- Protocol search ----

ObdiiResultCode ObdiiInterfaceJ2534::TryToConnectWithObdiiProtocol(ObdiiProtocolCode code) {
    IntArray list;
    // One code can stand for several protocols, so it is expanded into a list first. The order of
    // that list is the order of the attempts.
    if (AddProtocolsFromCode(code, list) != kObdiiSuccess) {
        ObdiiLog(1, "Error adding or expanding special protocol value!!! Failing...");
        return kObdiiInvalidProtocol;
    }
    ObdiiLog(3, "Will try to connect on the following %u protocols:", list.Count());
    bool supported = false;
    for (uint32_t i = 0; i < list.Count(); ++i) {
        const ObdiiProtocolCode entry = static_cast<uint32_t>(At(list, i));
        ObdiiLog(3, "%s (0x%08x)", GetProtocolName(entry), entry);
        const uint32_t type = GetProtocolType(entry);
        // These types are the ones ProtocolIdOf can map, so the two must be changed together. One
        // supported entry is enough to go on; unsupported entries in a mixed list simply fail
        // their own attempt later.
        if ((type >= 0x10 && type <= 0x15) || type == 0x20) supported = true;
    }
    if (!supported) {
        ObdiiLog(1, "%s",
                 TR("Error: this protocol is not (currently) supported by J2534 "
                    "interfaces."));
        return kObdiiProtocolNotSupported;
    }
    for (uint32_t i = 0; i < list.Count(); ++i) {
        const ObdiiProtocolCode entry = static_cast<uint32_t>(At(list, i));
        // The first protocol that passes connection, initialisation, filters and probe wins, and
        // the remaining entries are not tried.
        if (TryToConnectOnProtocol(entry)) {
            current_protocol_ = entry;
            return kObdiiSuccess;
        }
    }
    connected_protocol_id_ = 0;
    connect_flags_ = 0;
    baud_rate_ = 0;
    can_mixed_format_ = 0;
    current_protocol_ = 0;
    return kObdiiProtocolDetectError;
}

// Tries one protocol from start to finish: ECU search where needed, connect, initialisation,
// filters, then the probe. It returns true with the channel open, or false with the channel closed
// and the connection fields zeroed. current_protocol_ is left to the caller.
bool ObdiiInterfaceJ2534::TryToConnectOnProtocol(ObdiiProtocolCode code) {
    const uint32_t protocol_id = ProtocolIdOf(code);
    if (protocol_id == 0) {
        ObdiiLog(1, "Invalid protocol value (%u)", code);
        return false;
    }
    const uint32_t flags = ConnectFlagsOf(code);
    const uint32_t baud = BaudRateOf(code);
    const uint32_t pins = J1962PinsOf(code);
    // Stored before the connection exists because the filters and the probe request read
    // connect_flags_ to choose between 11-bit and 29-bit ids.
    connect_flags_ = flags;
    baud_rate_ = baud;

    const std::string dashes(118, '-');
    ObdiiLog(7, "%s", dashes.c_str());
    if (IsCanCarrying(protocol_id)) {
        ObdiiLog(7,
                 "Trying to connect with %s (%s)...    (Baud Rate: %u Flags: 0x%08x Pins: "
                 "0x%04x)",
                 GetJ2534ProtocolName(protocol_id),
                 (flags & J2534_CAN_29BIT_ID) ? "29-bit Id" : "11-bit Id", baud, flags, pins);
    } else {
        ObdiiLog(7, "Trying to connect with %s...    (Baud Rate: %u Flags: 0x%08x Pins: 0x%04x)",
                 GetJ2534ProtocolName(protocol_id), baud, flags, pins);
    }
    ObdiiLog(7, "%s", dashes.c_str());

    bool ok = true;
    // The flow-control filters set later need the ECU addresses, so the search on raw CAN has to
    // run first. Pin-switched ISO 15765 skips it, since it gets no built-in filters.
    if (protocol_id == J2534_ISO15765) {
        // A search without result ends the attempt for an OBD-II protocol. Other protocols go on
        // to connect, because their ECUs need not answer an OBD-II request.
        if (!BuildCANObdiiEcuTable(flags, baud, pins) && (code & kProtocolFlagObdii) != 0) {
            ObdiiLog(3, "Failed to build CAN OBD-II ECU table for OBD-II protocol!");
            ok = false;
        }
    }
    if (ok && ConnectJ2534Device(protocol_id, flags, baud, pins)) {
        // The filters and the probe go by the id of the channel being tried.
        connected_protocol_id_ = protocol_id;
        const char* failure = nullptr;
        // The order matters: the initialisation wakes the bus, the filters let replies through,
        // and only then can the probe be answered. The first failing step ends the chain and names
        // the reason for the log.
        if (!DoProtocolSpecificInit(protocol_id, code)) {
            failure = "Failed to do protocol specific initialization, disconnecting!";
        } else if (!ApplyJ2534MessageFilters(protocol_id)) {
            failure = "Failed to apply message filters, disconnecting!";
        } else if (!SendJ2534Mode01Pid00Msg(protocol_id, code)) {
            failure = "Failed to get Mode $01 Pid $00 response, disconnecting!";
        }
        if (failure == nullptr) {
            ObdiiLog(3, "%s connection successful!", GetJ2534ProtocolName(protocol_id));
            ConfigureTempDAQ();
            return true;
        }
        ObdiiLog(3, "%s", failure);
        if (channel_open_) DisconnectJ2534Device();
    }
    ObdiiLog(3, "Failed to connect, trying next protocol...");
    connected_protocol_id_ = 0;
    connect_flags_ = 0;
    baud_rate_ = 0;
    return false;
}

// Opens a temporary raw CAN channel, sends the Mode $01 PID $00 request to all ECUs and collects
// the ids that answer in can_ecu_table_. Every path out disconnects that channel, because the real
// ISO 15765 connection follows on the same pins. Returns true when at least one ECU was found.
bool ObdiiInterfaceJ2534::BuildCANObdiiEcuTable(uint32_t flags, uint32_t baud_rate, uint32_t pins) {
    // Emptied before anything can fail, so ECUs from an earlier search don't end up in the filters
    // of this one.
    can_ecu_table_ = IntArray();
    if (!ConnectJ2534Device(J2534_CAN, flags, baud_rate, pins)) return false;
    const bool bit29 = (flags & J2534_CAN_29BIT_ID) != 0;
    // With 11-bit ids the low four bits are left open, which passes 0x7E0 to 0x7EF. With 29-bit
    // ids the last byte is open, which passes 0x18DAF100 to 0x18DAF1FF: any ECU answering tester
    // 0xF1.
    const uint8_t mask11[] = {0xFF, 0xFF, 0xFF, 0xF0}, pattern11[] = {0x00, 0x00, 0x07, 0xE0};
    const uint8_t mask29[] = {0xFF, 0xFF, 0xFF, 0x00}, pattern29[] = {0x18, 0xDA, 0xF1, 0x00};
    PASSTHRU_MSG mask, pattern;
    SetMessage(&mask, J2534_CAN, flags, 4, bit29 ? mask29 : mask11);
    SetMessage(&pattern, J2534_CAN, flags, 4, bit29 ? pattern29 : pattern11);
    uint32_t filter_id = 0;
    // A pass-through channel delivers no messages until a filter lets them in, so this has to be
    // in place before the request goes out.
    if (!StartJ2534MsgFilter(J2534_PASS_FILTER, &mask, &pattern, nullptr, &filter_id, false)) {
        DisconnectJ2534Device();
        return false;
    }
    PASSTHRU_MSG request;
    // GetMode01Pid00Msg reads the member and not this method's parameter, so the member is set for
    // the duration of the call and restored on both paths.
    const uint32_t saved_flags = connect_flags_;
    connect_flags_ = flags;
    if (!IoctlJ2534ClearTxBuffer() || !IoctlJ2534ClearRxBuffer() ||
        !GetMode01Pid00Msg(J2534_CAN, &request) || !WriteJ2534Msg(&request, 500)) {
        connect_flags_ = saved_flags;
        StopJ2534MsgFilter(filter_id);
        DisconnectJ2534Device();
        return false;
    }
    connect_flags_ = saved_flags;
    Stopwatch watch;
    watch.Start();
    PASSTHRU_MSG reply;
    // Several ECUs may answer one request, so reading goes on after the first reply. It ends when
    // a read brings nothing within 200 ms or when 500 ms have passed; the time is checked between
    // reads, so the last one can run slightly beyond.
    while (watch.ElapsedMs() < 500) {
        if (!ReadJ2534Msg(&reply, 200, false)) break;
        if (!IsValidMode01Pid00MsgReply(reply, J2534_CAN)) continue;
        // For 29-bit ids the last byte is the ECU's address: 18 DA F1 10 is stored as 0x10. For
        // 11-bit ids the whole response id is stored, such as 0x7E8. ApplyJ2534MessageFilters
        // relies on this difference.
        const uint32_t ecu = bit29 ? reply.Data[3] : IdOf(reply.Data);
        // An ECU that replies twice is stored once; otherwise it would get two identical
        // flow-control filters.
        if (!can_ecu_table_.Find(static_cast<int32_t>(ecu), nullptr)) {
            can_ecu_table_.Add(static_cast<int32_t>(ecu));
            ObdiiLog(3, "Found CAN OBD-II ECU address: 0x%02x", ecu);
        }
    }
    StopJ2534MsgFilter(filter_id);
    DisconnectJ2534Device();
    if (can_ecu_table_.Count() == 0) {
        ObdiiLog(3, "Found no CAN OBD-II ECU addresses!");
        return false;
    }
    return true;
}

bool ObdiiInterfaceJ2534::DoProtocolSpecificInit(uint32_t protocol_id, ObdiiProtocolCode code) {
    (void)protocol_id;
    // The flags in the code decide, not the protocol id. If both the slow and the fast flag are
    // set, both initialisations run, the slow one first.
    if (code & kProtocolFlagSlowInit) {
        if (!IoctlJ2534FiveBaudInit()) {
            ObdiiLog(3, "DoProtocolSpecificInit() Failed to do 5 baud init, sleeping for 5 sec. "
                        "to wait for ECU to go back to normal.");
            // Blocks the calling thread for the full five seconds, so that the next attempt
            // doesn't meet an ECU still busy with the failed one.
            Pause(5000);
            return false;
        }
    }
    if (code & kProtocolFlagFastInit) return IoctlJ2534FastInit();
    // On J1850 PWM the device must know which addresses to accept. 0xF1 is the tester address used
    // as source in the probe request, and 0x6B is the functional address that
    // IsValidMode01Pid00MsgReply expects in the answer.
    if ((code & kProtocolFlagSlowInit) == 0 && GetProtocolType(code) == kProtocolTypeJ1850Pwm)
        return IoctlJ2534SetConfigNodeAddress(0xF1) && IoctlJ2534AddToFunctMsgLookupTable(0x6B);
    return true;
}

bool ObdiiInterfaceJ2534::StartFilter(uint32_t type, uint32_t protocol_id, uint32_t tx_flags,
                                      uint32_t size, const uint8_t* mask, const uint8_t* pattern,
                                      const uint8_t* flow, bool remember) {
    // Mask, pattern and flow message share protocol, flags and size, so they are built from the
    // same arguments. f stays unset without a flow address, and null is passed in its place. The
    // filter id is not handed back, so callers can't stop a single filter started here.
    PASSTHRU_MSG m, p, f;
    SetMessage(&m, protocol_id, tx_flags, size, mask);
    SetMessage(&p, protocol_id, tx_flags, size, pattern);
    if (flow != nullptr) SetMessage(&f, protocol_id, tx_flags, size, flow);
    uint32_t id = 0;
    return StartJ2534MsgFilter(type, &m, &p, flow != nullptr ? &f : nullptr, &id, remember);
}

bool ObdiiInterfaceJ2534::ApplyJ2534MessageFilters(uint32_t protocol_id) {
    // Reduces the connect flags to the id width, the one part that also belongs in a message's
    // transmit flags. ISO 15765 adds padding, so that short frames are filled up to eight bytes.
    const uint32_t can_flags = connect_flags_ & J2534_CAN_29BIT_ID;
    const uint32_t iso_flags = can_flags | J2534_ISO15765_FRAME_PAD;
    const bool bit29 = can_flags != 0;
    bool ok = false;
    switch (protocol_id) {
        case J2534_J1850VPW:
        case J2534_J1850PWM:
        case J2534_ISO9141: {
            // A message passes when one of the three filters matches. The first ignores the lowest
            // bit of the second byte, so it takes both 0x6A and 0x6B there; the others take 0xF1
            // as second or as third byte.
            const uint8_t m1[] = {0x00, 0xFE, 0x00}, p1[] = {0x00, 0x6A, 0x00};
            const uint8_t m2[] = {0x00, 0xFF, 0x00}, p2[] = {0x00, 0xF1, 0x00};
            const uint8_t m3[] = {0x00, 0x00, 0xFF}, p3[] = {0x00, 0x00, 0xF1};
            ok = StartFilter(J2534_PASS_FILTER, protocol_id, 0, 3, m1, p1, nullptr, false) &&
                 StartFilter(J2534_PASS_FILTER, protocol_id, 0, 3, m2, p2, nullptr, false) &&
                 StartFilter(J2534_PASS_FILTER, protocol_id, 0, 3, m3, p3, nullptr, false);
            break;
        }
        case J2534_ISO14230: {
            // This one-byte filter passes messages whose first byte has its top bit set, whatever
            // the addresses. The other two look for tester 0xF1 in the second or the third byte.
            const uint8_t m1[] = {0x80}, p1[] = {0x80};
            const uint8_t m2[] = {0x00, 0xFF, 0x00}, p2[] = {0x00, 0xF1, 0x00};
            const uint8_t m3[] = {0x00, 0x00, 0xFF}, p3[] = {0x00, 0x00, 0xF1};
            ok = StartFilter(J2534_PASS_FILTER, protocol_id, 0, 1, m1, p1, nullptr, false) &&
                 StartFilter(J2534_PASS_FILTER, protocol_id, 0, 3, m2, p2, nullptr, false) &&
                 StartFilter(J2534_PASS_FILTER, protocol_id, 0, 3, m3, p3, nullptr, false);
            break;
        }
        case J2534_ISO15765: {
            ok = true;
            if (api_version_ == kApi0202) {
                // The broad filter for this interface version: with 29-bit ids the mask 0xFE
                // leaves one bit open and passes 0x18DAxxxx and 0x18DBxxxx; with 11-bit ids it
                // passes 0x7C0 to 0x7FF.
                const uint8_t m29[] = {0xFF, 0xFE, 0x00, 0x00}, p29[] = {0x18, 0xDA, 0x00, 0x00};
                const uint8_t m11[] = {0x00, 0x00, 0x07, 0xC0}, p11[] = {0x00, 0x00, 0x07, 0xC0};
                ok = StartFilter(J2534_PASS_FILTER, protocol_id, 0, 4, bit29 ? m29 : m11,
                                 bit29 ? p29 : p11, nullptr, false);
            } else {
                ok = false;  // with no ECU nothing is started, which fails
            }
            // All bits are compared, so a flow-control filter belongs to exactly one response id.
            const uint8_t mask[] = {0xFF, 0xFF, 0xFF, 0xFF};
            for (uint32_t i = 0; i < can_ecu_table_.Count(); ++i) {
                const uint32_t ecu = static_cast<uint32_t>(At(can_ecu_table_, i));
                uint8_t pattern[4], flow[4];
                if (bit29) {
                    // The last two bytes are target and source, so they swap between the
                    // directions. ECU 0x10 answers with 18 DA F1 10, and flow control goes back to
                    // it on 18 DA 10 F1.
                    const uint8_t p[] = {0x18, 0xDA, 0xF1, static_cast<uint8_t>(ecu)};
                    const uint8_t f[] = {0x18, 0xDA, static_cast<uint8_t>(ecu), 0xF1};
                    std::memcpy(pattern, p, 4);
                    std::memcpy(flow, f, 4);
                } else {
                    PutId(pattern, ecu);
                    // An 11-bit OBD-II ECU listens eight below the id it answers on: response
                    // 0x7E8 gives request 0x7E0.
                    PutId(flow, ecu - 8);
                }
                ok = StartFilter(J2534_FLOW_CONTROL_FILTER, protocol_id, iso_flags, 4, mask,
                                 pattern, flow, false);
            }
            break;
        }
        default:
            // Treats the pin-switched ids as one continuous range. Returning true lets the
            // connection go on without filters; they then have to come through ApplyFlowFilter or
            // ApplyPassMixedModeFilter.
            if (protocol_id >= J2534_J1850VPW_PS && protocol_id <= J2534_GM_UART_PS) {
                ObdiiLog(3, "ApplyJ2534MessageFilters() doesn't have any pre-defined filters for "
                            "pin-switched protocols! Hopefully the diagnostic system has filters "
                            "set.");
                return true;
            }
            ObdiiLog(1, "%s", TR("ApplyJ2534MessageFilters() is unimplemented for this protocol!"));
            ok = false;
    }
    ObdiiLog(3, "%s",
             ok ? "Successfully applied SAE-J2534 message filters!"
                : "Failed to apply SAE-J2534 message filters!");
    return ok;
}

// Builds the request for the supported PIDs in the form the channel expects. For CAN it depends on
// connect_flags_, which must be set beforehand. On an unknown protocol it returns false and leaves
// the message untouched.
bool ObdiiInterfaceJ2534::GetMode01Pid00Msg(uint32_t protocol_id, PASSTHRU_MSG* m) {
    const bool bit29 = (connect_flags_ & J2534_CAN_29BIT_ID) != 0;
    // The functional request ids, which address all OBD-II ECUs at once: 0x7DF for 11-bit and
    // 0x18DB33F1 for 29-bit.
    const uint8_t id11[] = {0x00, 0x00, 0x07, 0xDF}, id29[] = {0x18, 0xDB, 0x33, 0xF1};
    switch (protocol_id) {
        case J2534_J1850VPW:
        case J2534_ISO9141: {
            const uint8_t d[] = {0x68, 0x6A, 0xF1, 0x01, 0x00};
            SetMessage(m, protocol_id, 0, 5, d);
            return true;
        }
        case J2534_J1850PWM: {
            const uint8_t d[] = {0x61, 0x6A, 0xF1, 0x01, 0x00};
            SetMessage(m, protocol_id, 0, 5, d);
            return true;
        }
        case J2534_ISO14230: {
            // The low six bits of 0xC2 give the length, 2, for the two bytes 01 00. A longer
            // request would need another first byte.
            const uint8_t d[] = {0xC2, 0x33, 0xF1, 0x01, 0x00};
            SetMessage(m, protocol_id, 0, 5, d);
            return true;
        }
        case J2534_CAN: {
            // Four id bytes plus a full eight-byte CAN frame. On raw CAN nobody adds the transport
            // header, so 0x02 is written by hand as the single-frame length that counts 01 00.
            uint8_t d[12] = {0, 0, 0, 0, 0x02, 0x01, 0x00, 0, 0, 0, 0, 0};
            std::memcpy(d, bit29 ? id29 : id11, 4);
            SetMessage(m, protocol_id, connect_flags_ & J2534_CAN_29BIT_ID, 12, d);
            return true;
        }
        case J2534_ISO15765: {
            // Here the length byte is missing on purpose: on an ISO 15765 channel the transport
            // layer adds it, along with the padding requested by the flag.
            uint8_t d[6] = {0, 0, 0, 0, 0x01, 0x00};
            std::memcpy(d, bit29 ? id29 : id11, 4);
            SetMessage(m, protocol_id,
                       (connect_flags_ & J2534_CAN_29BIT_ID) | J2534_ISO15765_FRAME_PAD, 6, d);
            return true;
        }
        default:
            ObdiiLog(1, "%s", TR("GetMode01Pid00Msg() is unimplemented for this protocol!"));
            return false;
    }
}

// A positive reply repeats the mode plus 0x40 and then the PID, so 41 00 is looked for right
// behind the header. The size is tested first, which keeps the check from reading bytes the
// message didn't deliver.
bool ObdiiInterfaceJ2534::IsValidMode01Pid00MsgReply(const PASSTHRU_MSG& m, uint32_t protocol_id) {
    bool valid = false;
    const uint32_t size = m.DataSize;
    switch (protocol_id) {
        case J2534_J1850VPW:
        case J2534_J1850PWM:
        case J2534_ISO9141:
            valid = size >= 5 && m.Data[1] == 0x6B && m.Data[3] == 0x41 && m.Data[4] == 0x00;
            break;
        case J2534_ISO14230:
            valid = size >= 5 && m.Data[1] == 0xF1 && m.Data[3] == 0x41 && m.Data[4] == 0x00;
            break;
        // Raw CAN still carries the transport length at index 4, so 41 00 sits at 5 and 6. In 00
        // 00 07 E8 06 41 00 the size is 7, the minimum. On ISO 15765 that byte is stripped and the
        // positions move down by one.
        case J2534_CAN: valid = size >= 7 && m.Data[5] == 0x41 && m.Data[6] == 0x00; break;
        case J2534_ISO15765: valid = size >= 6 && m.Data[4] == 0x41 && m.Data[5] == 0x00; break;
        default:
            ObdiiLog(1, "%s",
                     TR("IsValidMode01Pid00MsgReply() is unimplemented for this protocol!"));
            return false;
    }
    ObdiiLog(7, valid ? "Found valid Mode $01 Pid $00 message reply!"
                      : "Invalid Mode $01 Pid $00 message reply!");
    return valid;
}

bool ObdiiInterfaceJ2534::SendJ2534Mode01Pid00Msg(uint32_t protocol_id, ObdiiProtocolCode code) {
    // Without the OBD-II flag nothing is sent, and success means just that connecting,
    // initialising and filtering worked, not that an ECU answered.
    if ((code & kProtocolFlagObdii) == 0) {
        ObdiiLog(3, "SendJ2534Mode01Pid00Msg() This protocol isn't an OBD-II protocol, and "
                    "requires no Mode $01 Pid $00 support. Returning success!");
        return true;
    }
    // Old messages are removed first, so that a reply to an earlier request can't pass for an
    // answer to this one.
    if (!IoctlJ2534ClearTxBuffer() || !IoctlJ2534ClearRxBuffer()) return false;
    PASSTHRU_MSG request;
    if (!GetMode01Pid00Msg(protocol_id, &request)) {
        ObdiiLog(3, "Failed to get Mode $01 Pid $00 message!");
        return false;
    }
    if (!WriteJ2534Msg(&request, 500)) {
        ObdiiLog(3, "Failed to send Mode $01 Pid $00 message!");
        return false;
    }
    Stopwatch watch;
    watch.Start();
    PASSTHRU_MSG reply;
    while (watch.ElapsedMs() < 500) {
        // Unlike the ECU search, an empty read doesn't end the wait, since one valid reply is
        // enough and may come late. Messages that don't match are read and dropped.
        if (!ReadJ2534Msg(&reply, 200, false)) continue;
        if (IsValidMode01Pid00MsgReply(reply, protocol_id)) {
            ObdiiLog(3, "Got Mode $01 Pid $00 message reply!");
            return true;
        }
    }
    return false;
}

// ---- The database's filters ----

bool ObdiiInterfaceJ2534::IsIso15765Connection() const {
    return IsIso15765Id(connected_protocol_id_);
}

// Sets up one ECU conversation. With 11-bit ids first is the response id and second the request
// id, such as 0x7E8 and 0x7E0; with 29-bit ids they are the one-byte ECU and tester addresses,
// such as 0x10 and 0xF1.
ObdiiResultCode ObdiiInterfaceJ2534::ApplyFlowFilter(uint32_t first, uint32_t second) {
    if (!IsIso15765Connection()) return kObdiiInvalidProtocol;
    uint32_t index = 0;
    // The two lists run in parallel: the index found in one is used in the other. Asking again for
    // a known pair succeeds without a second filter, while the same response id with another
    // partner is refused.
    if (flow_response_ids_.Find(static_cast<int32_t>(first), &index)) {
        return static_cast<uint32_t>(At(flow_request_ids_, index)) == second
                   ? kObdiiSuccess
                   : kObdiiInvalidMessageFilter;
    }
    const bool bit29 = (connect_flags_ & J2534_CAN_29BIT_ID) != 0;
    const uint8_t mask[] = {0xFF, 0xFF, 0xFF, 0xFF};
    uint8_t pattern[4], flow[4];
    if (bit29) {
        // With first 0x10 and second 0xF1 this gives the pattern 18 DA F1 10 and the flow id 18 DA
        // 10 F1, the same layout as the built-in filters.
        const uint8_t p[] = {0x18, 0xDA, static_cast<uint8_t>(second), static_cast<uint8_t>(first)};
        const uint8_t f[] = {0x18, 0xDA, static_cast<uint8_t>(first), static_cast<uint8_t>(second)};
        std::memcpy(pattern, p, 4);
        std::memcpy(flow, f, 4);
    } else {
        PutId(pattern, first);
        PutId(flow, second);
    }
    const uint32_t tx = (connect_flags_ & J2534_CAN_29BIT_ID) | J2534_ISO15765_FRAME_PAD;
    return StartFilter(J2534_FLOW_CONTROL_FILTER, connected_protocol_id_, tx, 4, mask, pattern,
                       flow, false)
               ? kObdiiSuccess
               : kObdiiInvalidMessageFilter;
}

// Lets raw CAN frames through next to the ISO 15765 traffic; first is the id pattern and second
// its mask. Repeating a known pair succeeds, but the same pattern with a different mask is
// refused.
ObdiiResultCode ObdiiInterfaceJ2534::ApplyPassMixedModeFilter(uint32_t first, uint32_t second) {
    if (!IsIso15765Connection()) return kObdiiInvalidProtocol;
    uint32_t index = 0;
    if (mixed_patterns_.Find(static_cast<int32_t>(first), &index)) {
        return static_cast<uint32_t>(At(mixed_masks_, index)) == second
                   ? kObdiiSuccess
                   : kObdiiInvalidMessageFilter;
    }
    // Done while mixed mode is still off, before the first such filter. The order is fixed: switch
    // the mode on, clear the device's filters, then set the built-in ones again. Clearing after
    // the new filter was set would remove it too.
    if (can_mixed_format_ == J2534_CAN_MIXED_FORMAT_OFF) {
        if (!IoctlJ2534SetConfigCanMixedFormat(J2534_CAN_MIXED_FORMAT_ON))
            return kObdiiProtocolNotSupported;
        ObdiiLog(3, "MIXED-MODE CAN ENABLED: APPLYING FILTER BUG WORKAROUND...");
        if (!IoctlJ2534ClearMsgFilters()) {
            ObdiiLog(1, "FAILED TO APPLY MIXED-MODE CAN FILTER BUG WORKAROUND: Failed to clear "
                        "message filters!");
            return kObdiiProtocolNotSupported;
        }
        // The device forgot every filter: so do the lists, before the built-in ones come back.
        flow_response_ids_ = IntArray();
        flow_request_ids_ = IntArray();
        if (!ApplyJ2534MessageFilters(connected_protocol_id_)) {
            ObdiiLog(1, "FAILED TO APPLY MIXED-MODE CAN FILTER BUG WORKAROUND: Failed to set "
                        "message filters!");
            return kObdiiProtocolNotSupported;
        }
        ObdiiLog(3, "MIXED-MODE CAN FILTER BUG WORKAROUND APPLIED SUCCESSFULLY!");
    }
    uint8_t mask[4], pattern[4];
    PutId(mask, second);
    PutId(pattern, first);
    const uint32_t tx = (connect_flags_ & J2534_CAN_29BIT_ID) | J2534_ISO15765_FRAME_PAD;
    return StartFilter(J2534_PASS_FILTER, connected_protocol_id_, tx, 4, mask, pattern, nullptr,
                       true)
               ? kObdiiSuccess
               : kObdiiInvalidMessageFilter;
}

// ---- Sending and receiving ----

int ObdiiInterfaceJ2534::RealSendObdiiMessage(const ObdiiMessage& message) {
    // A nonzero flag marks a raw CAN frame, the same mark the receive path puts on such frames.
    // Without mixed mode the channel can't carry them, so the message is refused with 0.
    const bool raw = message.GetFlag() != 0;
    if (raw && can_mixed_format_ == J2534_CAN_MIXED_FORMAT_OFF) return 0;
    const bool bit29 = (connect_flags_ & J2534_CAN_29BIT_ID) != 0;
    // A message to a single ECU needs a flow-control filter for that ECU on ISO 15765. Functional
    // messages go to many ECUs and raw frames bypass the transport layer, so both are exempt.
    if (IsIso15765Connection() && !raw &&
        message.GetMessageType() != ObdiiMessage::kTypeFunctional) {
        // The address to look up sits in different lists. With 29-bit ids it is the ECU byte,
        // stored as the response side; with 11-bit ids it is the request id, such as 0x7E0.
        const IntArray& known = bit29 ? flow_response_ids_ : flow_request_ids_;
        if (!known.Find(static_cast<int32_t>(message.GetEcuAddress()), nullptr)) {
            ObdiiLog(5, "No flow-control filter for ECU 0x%X: message not sent.",
                     message.GetEcuAddress());
            return 0;
        }
    }
    uint32_t protocol_id = connected_protocol_id_;
    uint32_t tx = 0;
    const uint32_t can_flags = connect_flags_ & J2534_CAN_29BIT_ID;
    // In mixed mode one channel carries two kinds of message, and the protocol id of the message
    // tells the library which one it is. Raw frames therefore take the CAN id that matches the
    // connected ISO 15765 variant.
    switch (connected_protocol_id_) {
        case J2534_CAN:
        case J2534_CAN_PS:
        case J2534_SW_CAN_PS: tx = can_flags; break;
        case J2534_ISO15765:
            protocol_id = raw ? J2534_CAN : J2534_ISO15765;
            tx = can_flags | J2534_ISO15765_FRAME_PAD;
            break;
        case J2534_ISO15765_PS:
            protocol_id = raw ? J2534_CAN_PS : J2534_ISO15765_PS;
            tx = can_flags | J2534_ISO15765_FRAME_PAD;
            break;
        case J2534_SW_ISO15765_PS:
            protocol_id = raw ? J2534_SW_CAN_PS : J2534_SW_ISO15765_PS;
            tx = can_flags | J2534_ISO15765_FRAME_PAD;
            break;
        default: break;
    }
    PASSTHRU_MSG out;
    std::memset(&out, 0, sizeof(out));
    out.ProtocolID = protocol_id;
    out.TxFlags = tx;
    const uint32_t header = message.GetHeaderLength();
    const uint32_t data = message.GetDataLength();
    // The library expects header and payload as one run of bytes, with DataSize covering both;
    // together they must fit the Data array.
    std::memcpy(out.Data, message.GetHeaderBytes(), header);
    std::memcpy(out.Data + header, message.GetDataBytes(), data);
    out.DataSize = header + data;
    // With a timeout of 0 the call doesn't wait for transmission, so 1 means that the library took
    // the message, not that it has reached the bus.
    return WriteJ2534Msg(&out, 0) ? 1 : 0;
}

int ObdiiInterfaceJ2534::RealReceivePendingObdiiMessages(uint32_t timeout_ms) {
    ObdiiLog(9, "ObdiiInterfaceJ2534::RealReceivePendingObdiiMessages() Timeout = %u", timeout_ms);
    const uint32_t header = IsCanCarrying(connected_protocol_id_) ? 4 : 3;
    // The protocol id that raw frames bear on this channel, the counterpart of the choice made
    // when sending. It stays 0 on channels that are not ISO 15765, which turns the raw mark off
    // below.
    uint32_t raw_sibling = 0;
    if (connected_protocol_id_ == J2534_ISO15765) raw_sibling = J2534_CAN;
    if (connected_protocol_id_ == J2534_ISO15765_PS) raw_sibling = J2534_CAN_PS;
    if (connected_protocol_id_ == J2534_SW_ISO15765_PS) raw_sibling = J2534_SW_CAN_PS;
    // Heap storage: ten messages of 4 KiB each are too much for a worker's stack frame.
    std::unique_ptr<PASSTHRU_MSG[]> batch(new PASSTHRU_MSG[kReadBatch]);
    int delivered = 0;
    uint32_t returned = 0;
    do {
        std::memset(batch.get(), 0, sizeof(PASSTHRU_MSG) * kReadBatch);
        uint32_t count = kReadBatch;
        returned = 0;
        // In a do-while loop, continue jumps to the condition. As returned was just reset to 0, a
        // failed read that reports no count ends the loop instead of repeating it.
        if (!ReadMultipleJ2534Msgs(batch.get(), &count, 0, false, &returned)) continue;
        for (uint32_t i = 0; i < count; ++i) {
            const PASSTHRU_MSG& m = batch[i];
            // What the library returns must fit the data array and the message it becomes.
            if (m.DataSize < header || !IsWithinBounds(m) ||
                m.DataSize - header > ObdiiMessage::kMaxDataBytes) {
                ObdiiLog(1, "Invalid OBD-II message received from J2534 interface!");
                continue;
            }
            ObdiiMessage message;
            message.SetHeaderBytes(header, m.Data);
            message.SetDataBytes(m.DataSize - header, m.Data + header);
            // The time is the host's clock at the moment of unpacking, not the device's own
            // timestamp, so messages of one batch can share a value.
            message.SetTimeStamp(static_cast<uint64_t>(NowMs()));
            message.SetProtocol(current_protocol_);
            // Marks a frame as raw when its protocol id differs from the channel's in the expected
            // way. The flag lets the receiver tell it from a reassembled ISO 15765 message, whose
            // data has no transport bytes.
            if (can_mixed_format_ != J2534_CAN_MIXED_FORMAT_OFF && raw_sibling != 0 &&
                m.ProtocolID == raw_sibling) {
                ObdiiLog(5, "Received raw CAN message (mixed-mode CAN)!");
                message.SetFlag(1);
            }
            OnMessageReceived(message);
            ++delivered;
        }
        // A full batch (indications included) may have left more waiting.
    } while (returned == kReadBatch);
    return delivered;
}

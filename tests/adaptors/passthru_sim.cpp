// A pass-through library of the tests' own, over the simulated vehicle: the driver loads it like
// a vendor's library. The vehicle sits on one bus (raw CAN and ISO 15765 with 11- or 29-bit ids
// at a set bit rate, J1850 VPW or PWM, ISO 9141 or ISO 14230) and answers only a channel that
// matches it; the analog-input controls of the TempDAQ and EEPod devices answer set readings.
// Every call is recorded with its arguments as a line of text, read through the PtSim exports.
//
// Built in variants from this one source: PT_SIM_API_0202 gives the 02.02 forms of the calls,
// PT_SIM_NO_IOCTL leaves PassThruIoctl out.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "adaptors/j2534_types.h"
#include "tests/sim/sim_vehicle.h"

// C linkage leaves the names unmangled, so a loader can look them up by plain text such as
// "PtSimReset". Default visibility keeps them exported even when the library is built with hidden
// symbols.
#define PT_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// One message filter as PassThruStartMsgFilter stores it. The mask and pattern have equal lengths
// of at most 12 bytes, which Matches depends on; flow stays empty when the caller gave no
// flow-control message.
struct Filter {
    uint32_t type;
    std::vector<uint8_t> mask, pattern, flow;
};

// One connected channel. The protocol, flags and bit rate are fixed at connect time and decide in
// OnVehicleBus whether the vehicle hears it; the filters and the receive queue go away with it on
// disconnect or close.
struct Channel {
    uint32_t protocol = 0, flags = 0, baud = 0;
    bool initialised = false;  // five-baud or fast init done (K-line)
    uint32_t mixed = 0;        // CAN_MIXED_FORMAT: raw CAN frames on an ISO 15765 channel
    std::map<uint32_t, Filter> filters;
    std::deque<PASSTHRU_MSG> rx;
};

// Everything the library remembers between calls. PtSimReset replaces the whole object, so the
// initial values here are also what each test starts from after a reset.
struct State {
    std::vector<std::string> calls;
    // Counts each PassThruReadMsgs call, including those that find nothing. Such empty reads add
    // no line to calls, so polling does not bury the other entries.
    uint32_t reads = 0;
    sim::Vehicle vehicle;
    uint32_t bus_protocol = J2534_ISO15765;  // the vehicle's bus: 1-4, or 6 for CAN
    uint32_t bus_flags = 0;                  // CAN_29BIT_ID on 29-bit CAN
    uint32_t bus_baud = 500000;
    bool device_open = false;
    std::map<uint32_t, Channel> channels;
    // Ids count up and are not reused before a reset, so a stale channel or filter id is rejected
    // instead of hitting a newer one. last_channel starts at 0, an id no channel gets, since they
    // begin at 100.
    uint32_t next_channel = 100, next_filter = 1, last_channel = 0;
    std::map<std::string, int32_t> failures;
    std::map<std::string, std::pair<uint32_t, int32_t>> failures_after;  // calls left, code
    std::string last_error;
    bool long_texts = false;
    bool tx_indications = true;
    std::string debug_env = "<not read>";
    // Entry i answers control 0x10010 + i, and in eepod entry i answers 0x10000 + i.
    uint32_t tempdaq[6] = {0, 0, 0, 0, 0, 0};
    uint32_t eepod[4] = {0, 0, 0, 0};
    uint32_t tempdaq_count = 4;  // the count the TempDAQ control reports
};

// Guards gState itself as well as its contents, because PtSimReset deletes the object and sets a
// new pointer. Take the lock before reading the pointer.
std::recursive_mutex gMutex;
State* gState = new State;  // never freed: the library may be unloaded while a test holds it

const uint32_t kDeviceId = 1;
// The index is the vehicle's ECU number: ECU 0 answers as 0x10 and ECU 1 as 0x18, in 29-bit ids
// and in the three-byte headers. An ECU with a higher number would need an entry here.
const uint8_t kEcuAddress[] = {0x10, 0x18};

// Gives the bytes as upper-case pairs with single spaces, so 0x01, 0x0C becomes "01 0C". The
// four-byte buffer holds exactly a space, two digits and the terminating zero. A size of 0 gives
// an empty string.
std::string Hex(const uint8_t* data, uint32_t size) {
    std::string out;
    char b[4];
    for (uint32_t i = 0; i < size; ++i) {
        std::snprintf(b, sizeof(b), i ? " %02X" : "%02X", data[i]);
        out += b;
    }
    return out;
}

void Record(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Lines longer than 511 characters are cut off by vsnprintf, so callers shorten message data
// before passing it in. Tests compare these lines as text, which makes every format string part of
// what they rely on.
void Record(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    gState->calls.push_back(line);
}

// A failure forced by the test for this call, else 0.
int32_t Forced(const char* call) {
    // A delayed failure counts down here and turns into a lasting one. With 2 calls left, the
    // first call lowers it to 1, the second to 0, and the third moves the code into failures,
    // where the lookup below finds it at once.
    auto later = gState->failures_after.find(call);
    if (later != gState->failures_after.end()) {
        if (later->second.first == 0) {
            gState->failures[call] = later->second.second;
            gState->failures_after.erase(later);
        } else {
            --later->second.first;
        }
    }
    auto it = gState->failures.find(call);
    if (it == gState->failures.end()) return J2534_STATUS_NOERROR;
    // Forced failures also leave a text behind, so that a following PassThruGetLastError has
    // something to report.
    gState->last_error = "simulated failure of " + it->first;
    return it->second;
}

// The pointer stays good while the channel is in the map; adding other channels does not move it,
// but disconnect, close and reset end it. Null means the id is unknown.
Channel* FindChannel(uint32_t id) {
    auto it = gState->channels.find(id);
    return it == gState->channels.end() ? nullptr : &it->second;
}

bool Matches(const Filter& f, const uint8_t* data, uint32_t size) {
    // Only the start of the frame is compared, so longer frames can match but shorter ones cannot.
    // An empty mask matches everything.
    if (size < f.mask.size()) return false;
    for (size_t i = 0; i < f.mask.size(); ++i) {
        // The pattern is not masked, so a pattern bit set where the mask has 0 makes the filter
        // match nothing. Mask FF FF FF FF with pattern 00 00 07 E8 passes frames whose id is
        // 0x7E8.
        if ((data[i] & f.mask[i]) != f.pattern[i]) return false;
    }
    return true;
}

// Reads the CAN id from the first four bytes, highest first: 00 00 07 E0 gives 0x7E0. The caller
// must have checked that four bytes are there.
uint32_t IdOf(const uint8_t* d) {
    return (uint32_t(d[0]) << 24) | (uint32_t(d[1]) << 16) | (uint32_t(d[2]) << 8) | d[3];
}

bool IsCan(uint32_t protocol) { return protocol == J2534_CAN || protocol == J2534_ISO15765; }

// The channel reaches the vehicle: same bus, same id length, same bit rate.
bool OnVehicleBus(const Channel& c) {
    const State& s = *gState;
    // A CAN vehicle is reached by raw CAN and ISO 15765 channels alike, so its bus is stored as
    // the one value J2534_ISO15765. Of the connect flags only the id length counts; bus_flags must
    // therefore hold exactly that flag or 0.
    if (s.bus_protocol == J2534_ISO15765) {
        return IsCan(c.protocol) && (c.flags & J2534_CAN_29BIT_ID) == s.bus_flags &&
               c.baud == s.bus_baud;
    }
    if (c.protocol != s.bus_protocol || c.baud != s.bus_baud) return false;
    // The two J1850 kinds can talk right after connecting. The K-line protocols stay silent until
    // a five-baud or fast init has set initialised through PassThruIoctl.
    return c.protocol == J2534_J1850VPW || c.protocol == J2534_J1850PWM || c.initialised;
}

// Queues a message without looking at filters; Deliver does that first for vehicle frames, while
// transmit indications come here directly. The data must fit the message's Data array.
void Push(Channel* c, uint32_t protocol, uint32_t rx_status, const std::vector<uint8_t>& data) {
    PASSTHRU_MSG m;
    std::memset(&m, 0, sizeof(m));
    m.ProtocolID = protocol;
    m.RxStatus = rx_status;
    m.DataSize = static_cast<uint32_t>(data.size());
    std::memcpy(m.Data, data.data(), data.size());
    c->rx.push_back(m);
}

// Delivers a frame the vehicle sent when a filter lets it through to this channel.
void Deliver(Channel* c, const std::vector<uint8_t>& frame) {
    bool pass = false;
    // An ISO 15765 channel receives only through flow-control filters and the other channels only
    // through pass filters. Filters of other types are stored but have no say here. With no
    // matching filter the frame is dropped, and with several it is still queued once.
    for (const auto& entry : c->filters) {
        const Filter& f = entry.second;
        const bool flow = f.type == J2534_FLOW_CONTROL_FILTER;
        if (c->protocol == J2534_ISO15765 && !flow) continue;
        if (c->protocol != J2534_ISO15765 && f.type != J2534_PASS_FILTER) continue;
        if (Matches(f, frame.data(), static_cast<uint32_t>(frame.size()))) pass = true;
    }
    if (pass) Push(c, c->protocol, 0, frame);
}

// The vehicle's answers to one written message.
void Answer(Channel* c, const PASSTHRU_MSG& m) {
    // A wrong bus, id length or bit rate is not an error for the writer: the write succeeds and no
    // answer arrives, as when nobody is listening on the wire.
    if (!OnVehicleBus(*c)) return;
    const bool bit29 = (c->flags & J2534_CAN_29BIT_ID) != 0;
    std::vector<uint8_t> request;
    int ecu = sim::Vehicle::kAllEcus;
    if (IsCan(c->protocol)) {
        // Four id bytes and at least one byte of payload are needed; this also makes the reads of
        // the id and of Data[4] below valid.
        if (m.DataSize < 5) return;
        const uint32_t id = IdOf(m.Data);
        if (bit29) {
            if (id == 0x18DB33F1) {
                ecu = sim::Vehicle::kAllEcus;
            } else if ((id & 0xFFFF00FF) == 0x18DA00F1) {
                // The target address is the second-lowest byte of the id. For 0x18DA10F1 it is
                // 0x10, which selects ECU 0; 0x18 selects ECU 1, and any other address becomes -2
                // and is dropped below.
                const uint8_t address = static_cast<uint8_t>(id >> 8);
                ecu = address == kEcuAddress[0] ? 0 : address == kEcuAddress[1] ? 1 : -2;
            } else {
                return;
            }
        } else if (id == 0x7DF) {
            ecu = sim::Vehicle::kAllEcus;
        } else if (id >= 0x7E0 && id <= 0x7E7) {
            ecu = static_cast<int>(id - 0x7E0);
        } else {
            return;
        }
        // The 11-bit range yields 0 to 7, so numbers the vehicle does not have are stopped here
        // before Vehicle::Answer sees them.
        if (ecu == -2 || ecu >= sim::Vehicle::kMaxEcus) return;
        if (c->protocol == J2534_CAN) {
            // On raw CAN the caller does the ISO 15765 framing itself, and the byte after the id
            // must be a single-frame length. For 02 01 00 the length is 2, at least 7 bytes of
            // data are needed, and the request is 01 00. Lengths of 0 or above 7, which covers the
            // start of a multi-frame message, get no answer.
            const uint32_t length = m.Data[4];
            if (length == 0 || length > 7 || 5 + length > m.DataSize) return;
            request.assign(m.Data + 5, m.Data + 5 + length);
        } else {
            // On an ISO 15765 channel the device does the framing, so everything after the id is
            // the request.
            request.assign(m.Data + 4, m.Data + m.DataSize);
        }
    } else {
        // Outside CAN a three-byte header comes before the request. Its contents are not examined,
        // so ecu keeps its initial value and the request goes to all ECUs.
        if (m.DataSize < 4) return;
        request.assign(m.Data + 3, m.Data + m.DataSize);
    }
    for (const sim::EcuReply& reply : gState->vehicle.Answer(request, ecu, IsCan(c->protocol))) {
        std::vector<uint8_t> frame;
        const uint8_t address = kEcuAddress[reply.ecu];
        if (IsCan(c->protocol)) {
            // ECU 0 answers from 0x18DAF110 with 29-bit ids and from 0x7E8 with 11-bit ids; ECU 1
            // from 0x18DAF118 and 0x7E9.
            const uint32_t id = bit29 ? 0x18DAF100u | address : 0x7E8u + reply.ecu;
            frame = {uint8_t(id >> 24), uint8_t(id >> 16), uint8_t(id >> 8), uint8_t(id)};
            if (c->protocol == J2534_CAN) {
                if (reply.data.size() > 7) continue;  // single frames only on raw CAN
                frame.push_back(static_cast<uint8_t>(reply.data.size()));
                frame.insert(frame.end(), reply.data.begin(), reply.data.end());
                // Pads to four id bytes plus the eight data bytes of a full CAN frame. At most 7
                // reply bytes are present here, so this never cuts any off.
                frame.resize(12, 0x00);
            } else {
                frame.insert(frame.end(), reply.data.begin(), reply.data.end());
            }
        } else {
            switch (c->protocol) {
                case J2534_J1850VPW:
                case J2534_ISO9141: frame = {0x48, 0x6B, address}; break;
                case J2534_J1850PWM: frame = {0x41, 0x6B, address}; break;
                default:
                    // ISO 14230 carries the payload length in the low bits of the first byte: a
                    // reply of 6 bytes gives 0x86.
                    frame = {static_cast<uint8_t>(0x80 | reply.data.size()), 0xF1, address};
                    break;
            }
            frame.insert(frame.end(), reply.data.begin(), reply.data.end());
        }
        Deliver(c, frame);
    }
}

#ifndef PT_SIM_NO_IOCTL
// Lists the parameters as pairs in hexadecimal, such as "0x1=0x1F4 0x3=0x0". It runs before the
// arguments are checked, so a missing list has to give a text too.
std::string ConfigText(const SCONFIG_LIST* list) {
    std::string out;
    if (list == nullptr || list->ConfigPtr == nullptr) return "null";
    char b[48];
    for (uint32_t i = 0; i < list->NumOfParams; ++i) {
        std::snprintf(b, sizeof(b), "%s0x%X=0x%X", i ? " " : "", list->ConfigPtr[i].Parameter,
                      list->ConfigPtr[i].Value);
        out += b;
    }
    return out;
}
#endif

void FillText(char* out, const char* text, char fill) {
    if (gState->long_texts) {
        // Exactly J2534_VERSION_TEXT bytes are written, so the caller's buffer must be at least
        // that large. This tests that the driver does not count on a terminating zero.
        std::memset(out, fill, J2534_VERSION_TEXT);  // no terminating zero
    } else {
        std::snprintf(out, J2534_VERSION_TEXT, "%s", text);
    }
}

int32_t ReadVersionCommon(char* firmware, char* dll, char* api) {
    // Read ahead of the forced failure and the null check, so a test sees the variable's state
    // even when the version call then fails.
    const char* env = getenv("DTDLLDEBUG");
    gState->debug_env = env != nullptr ? env : "<unset>";
    if (int32_t code = Forced("PassThruReadVersion")) return code;
    if (firmware == nullptr || dll == nullptr || api == nullptr) return J2534_ERR_NULL_PARAMETER;
    FillText(firmware, "sim firmware 1.0", 'F');
    FillText(dll, "sim library 1.0", 'D');
#ifdef PT_SIM_API_0202
    FillText(api, "02.02", 'A');
#else
    FillText(api, "04.04", 'A');
#endif
    return J2534_STATUS_NOERROR;
}

// Shared by both forms of PassThruConnect. A channel that does not fit the vehicle's bus is still
// opened, since the mismatch shows only as missing answers. On any error *channel is left
// untouched.
int32_t ConnectCommon(uint32_t protocol, uint32_t flags, uint32_t baud, uint32_t* channel) {
    if (int32_t code = Forced("PassThruConnect")) return code;
    if (channel == nullptr) return J2534_ERR_NULL_PARAMETER;
    // Two ranges are accepted: the basic protocols and the pin-selectable ones from
    // J2534_J1850VPW_PS to J2534_GM_UART_PS. No channel of the second range matches the vehicle,
    // so it can connect but hears nothing from it.
    const bool known = (protocol >= J2534_J1850VPW && protocol <= J2534_ISO15765) ||
                       (protocol >= J2534_J1850VPW_PS && protocol <= J2534_GM_UART_PS);
    if (!known) return J2534_ERR_INVALID_PROTOCOL_ID;
    Channel c;
    c.protocol = protocol;
    c.flags = flags;
    c.baud = baud;
    *channel = gState->next_channel++;
    gState->channels[*channel] = c;
    gState->last_channel = *channel;
    return J2534_STATUS_NOERROR;
}

#ifndef PT_SIM_NO_IOCTL
// One SET_CONFIG or control on a channel or on the device.
int32_t Ioctl(uint32_t handle, uint32_t id, void* input, void* output) {
    if (int32_t code = Forced("PassThruIoctl")) return code;
    Channel* c = FindChannel(handle);
    // Only SET_CONFIG makes use of this. The other controls need a real channel, apart from the
    // EEPod ones, which demand handle 0.
    const bool device = handle == kDeviceId || handle == 0;
    // Analog inputs of the TempDAQ (0x10010-0x10015) and EEPod (0x10000-0x10003) devices.
    if (id >= 0x10010 && id <= 0x10015) {
        uint32_t* count = static_cast<uint32_t*>(input);
        uint32_t* readings = static_cast<uint32_t*>(output);
        if (c == nullptr) return J2534_ERR_INVALID_CHANNEL_ID;
        // The count is input and output: on entry it gives the room in readings, which must be at
        // least 4, and on return the number the device claims to have.
        if (count == nullptr || readings == nullptr || *count < 4) return J2534_ERR_NULL_PARAMETER;
        // The last of the readings is the newest; the count the device reports may be any.
        const uint32_t filled = std::min(*count, gState->tempdaq_count);
        for (uint32_t i = 0; i < filled; ++i)
            readings[i] = i + 1 == filled ? gState->tempdaq[id - 0x10010] : 1;
        *count = gState->tempdaq_count;
        return J2534_STATUS_NOERROR;
    }
    if (id >= 0x10000 && id <= 0x10003) {
        if (handle != 0) return J2534_ERR_INVALID_CHANNEL_ID;
        if (output == nullptr) return J2534_ERR_NULL_PARAMETER;
        *static_cast<uint32_t*>(output) = gState->eepod[id - 0x10000];
        return J2534_STATUS_NOERROR;
    }
    if (id == J2534_SET_CONFIG) {
        const SCONFIG_LIST* list = static_cast<const SCONFIG_LIST*>(input);
        if (list == nullptr || list->ConfigPtr == nullptr) return J2534_ERR_NULL_PARAMETER;
        if (c == nullptr && !device) return J2534_ERR_INVALID_CHANNEL_ID;
        // On the device handle there is no channel and the list is only checked for null. On a
        // channel just the mixed-format setting is kept; other parameters are accepted and can be
        // seen in the recorded call.
        for (uint32_t i = 0; c != nullptr && i < list->NumOfParams; ++i) {
            if (list->ConfigPtr[i].Parameter == J2534_CAN_MIXED_FORMAT)
                c->mixed = list->ConfigPtr[i].Value;
        }
        return J2534_STATUS_NOERROR;
    }
    if (c == nullptr) return J2534_ERR_INVALID_CHANNEL_ID;
    switch (id) {
        case J2534_CLEAR_TX_BUFFER: return J2534_STATUS_NOERROR;
        case J2534_CLEAR_RX_BUFFER: c->rx.clear(); return J2534_STATUS_NOERROR;
        case J2534_CLEAR_MSG_FILTERS: c->filters.clear(); return J2534_STATUS_NOERROR;
        case J2534_ADD_TO_FUNCT_MSG_LOOKUP_TABLE: return J2534_STATUS_NOERROR;
        case J2534_FIVE_BAUD_INIT: {
            const SBYTE_ARRAY* in = static_cast<const SBYTE_ARRAY*>(input);
            SBYTE_ARRAY* out = static_cast<SBYTE_ARRAY*>(output);
            if (in == nullptr || out == nullptr || out->NumOfBytes < 2)
                return J2534_ERR_NULL_PARAMETER;
            const bool kline = c->protocol == J2534_ISO9141 || c->protocol == J2534_ISO14230;
            // The init works only on a K-line channel with the vehicle's own protocol and bit
            // rate. The address sent is recorded but does not affect the result.
            if (!kline || c->protocol != gState->bus_protocol || c->baud != gState->bus_baud) {
                gState->last_error = "no key bytes after the 5-baud address";
                return J2534_ERR_FAILED;
            }
            out->BytePtr[0] = 0x08;
            out->BytePtr[1] = 0x08;
            // From here on OnVehicleBus lets this channel's requests through.
            c->initialised = true;
            return J2534_STATUS_NOERROR;
        }
        case J2534_FAST_INIT: {
            const PASSTHRU_MSG* in = static_cast<const PASSTHRU_MSG*>(input);
            PASSTHRU_MSG* out = static_cast<PASSTHRU_MSG*>(output);
            if (in == nullptr || out == nullptr) return J2534_ERR_NULL_PARAMETER;
            // Fast init exists only for ISO 14230, so an ISO 9141 channel times out here even on
            // its own bus.
            if (c->protocol != J2534_ISO14230 || gState->bus_protocol != J2534_ISO14230 ||
                c->baud != gState->bus_baud)
                return J2534_ERR_TIMEOUT;
            const uint8_t answer[] = {0x83, 0xF1, 0x10, 0xC1, 0xE9, 0x8F};
            // Clears the whole message first so that no field keeps a value from the caller's
            // earlier use of it.
            std::memset(out, 0, sizeof(*out));
            out->ProtocolID = J2534_ISO14230;
            out->DataSize = sizeof(answer);
            std::memcpy(out->Data, answer, sizeof(answer));
            c->initialised = true;
            return J2534_STATUS_NOERROR;
        }
        default: return J2534_ERR_INVALID_IOCTL_ID;
    }
}

// Describes the control for the record before Ioctl validates anything, so null input must be
// survivable. Controls without a name here appear as their number, for example "0x10010".
std::string IoctlText(uint32_t id, void* input) {
    switch (id) {
        case J2534_SET_CONFIG:
            return "SET_CONFIG " + ConfigText(static_cast<const SCONFIG_LIST*>(input));
        case J2534_CLEAR_TX_BUFFER: return "CLEAR_TX_BUFFER";
        case J2534_CLEAR_RX_BUFFER: return "CLEAR_RX_BUFFER";
        case J2534_CLEAR_MSG_FILTERS: return "CLEAR_MSG_FILTERS";
        case J2534_ADD_TO_FUNCT_MSG_LOOKUP_TABLE:
        case J2534_FIVE_BAUD_INIT: {
            const SBYTE_ARRAY* in = static_cast<const SBYTE_ARRAY*>(input);
            std::string bytes = in && in->BytePtr ? Hex(in->BytePtr, in->NumOfBytes) : "null";
            return (id == J2534_FIVE_BAUD_INIT ? "FIVE_BAUD_INIT " : "ADD_TO_FUNCT ") + bytes;
        }
        case J2534_FAST_INIT: {
            const PASSTHRU_MSG* in = static_cast<const PASSTHRU_MSG*>(input);
            return "FAST_INIT " +
                   (in ? Hex(in->Data, std::min<uint32_t>(in->DataSize, 16)) : std::string("null"));
        }
        default: {
            char b[24];
            std::snprintf(b, sizeof(b), "0x%X", id);
            return b;
        }
    }
}

#endif  // PT_SIM_NO_IOCTL

}  // namespace

// ---- The pass-through calls ----

PT_EXPORT int32_t PassThruOpen(void* name, uint32_t* device) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    // Only whether a name was given is recorded, not the name itself, whose type is an untyped
    // pointer.
    Record("PassThruOpen(%s)", name ? "name" : "NULL");
    if (int32_t code = Forced("PassThruOpen")) return code;
    if (device == nullptr) return J2534_ERR_NULL_PARAMETER;
    // One open at a time: a second one fails until PassThruClose, which lets a test notice a
    // driver that forgets to close.
    if (gState->device_open) return J2534_ERR_DEVICE_IN_USE;
    gState->device_open = true;
    *device = kDeviceId;
    return J2534_STATUS_NOERROR;
}

PT_EXPORT int32_t PassThruClose(uint32_t device) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Record("PassThruClose(%u)", device);
    if (device != kDeviceId || !gState->device_open) return J2534_ERR_INVALID_DEVICE_ID;
    gState->device_open = false;
    // Closing takes all channels with it, including their filters and queued messages. The record
    // of calls, the vehicle and forced failures stay.
    gState->channels.clear();
    return J2534_STATUS_NOERROR;
}

#ifdef PT_SIM_API_0202
PT_EXPORT int32_t PassThruConnect(uint32_t protocol, uint32_t flags, uint32_t* channel) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Record("PassThruConnect(%u, 0x%X)", protocol, flags);
    // A 02.02 device keeps the rate of the protocol's standard.
    uint32_t baud = 500000;
    if (protocol == J2534_J1850VPW) baud = 10416;
    if (protocol == J2534_J1850PWM) baud = 41666;
    if (protocol == J2534_ISO9141 || protocol == J2534_ISO14230) baud = 10400;
    return ConnectCommon(protocol, flags, baud, channel);
}

PT_EXPORT int32_t PassThruSetProgrammingVoltage(uint32_t pin, uint32_t voltage) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Record("PassThruSetProgrammingVoltage(%u, %u)", pin, voltage);
    return J2534_STATUS_NOERROR;
}

PT_EXPORT int32_t PassThruReadVersion(char* firmware, char* dll, char* api) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Record("PassThruReadVersion()");
    return ReadVersionCommon(firmware, dll, api);
}
#else
PT_EXPORT int32_t PassThruConnect(uint32_t device, uint32_t protocol, uint32_t flags, uint32_t baud,
                                  uint32_t* channel) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Record("PassThruConnect(%u, %u, 0x%X, %u)", device, protocol, flags, baud);
    // This form names the device, so connecting needs a successful PassThruOpen first.
    if (device != kDeviceId || !gState->device_open) return J2534_ERR_INVALID_DEVICE_ID;
    return ConnectCommon(protocol, flags, baud, channel);
}

PT_EXPORT int32_t PassThruSetProgrammingVoltage(uint32_t device, uint32_t pin, uint32_t voltage) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Record("PassThruSetProgrammingVoltage(%u, %u, %u)", device, pin, voltage);
    return J2534_STATUS_NOERROR;
}

PT_EXPORT int32_t PassThruReadVersion(uint32_t device, char* firmware, char* dll, char* api) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Record("PassThruReadVersion(%u)", device);
    if (device != kDeviceId || !gState->device_open) return J2534_ERR_INVALID_DEVICE_ID;
    return ReadVersionCommon(firmware, dll, api);
}
#endif

PT_EXPORT int32_t PassThruDisconnect(uint32_t channel) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Record("PassThruDisconnect(%u)", channel);
    // Erasing also drops the channel's filters and unread messages. A second disconnect of the
    // same id fails, since ids are not given out again.
    if (gState->channels.erase(channel) == 0) return J2534_ERR_INVALID_CHANNEL_ID;
    return J2534_STATUS_NOERROR;
}

PT_EXPORT int32_t PassThruReadMsgs(uint32_t channel, PASSTHRU_MSG* messages, uint32_t* count,
                                   uint32_t timeout) {
    // A unique_lock, unlike the lock_guard used elsewhere, can be released before the wait below.
    std::unique_lock<std::recursive_mutex> lock(gMutex);
    ++gState->reads;
    Channel* c = FindChannel(channel);
    if (c == nullptr) return J2534_ERR_INVALID_CHANNEL_ID;
    if (messages == nullptr || count == nullptr) return J2534_ERR_NULL_PARAMETER;
    if (c->rx.empty()) {
        *count = 0;
        // Waits as a device does, so that polling loops do not spin.
        lock.unlock();
        // The wait is capped at 50 ms, so a timeout of 1000 returns after about 50 ms. With the
        // lock released, other calls can go on meanwhile; nothing from gState may be touched after
        // this point. A message queued during the wait is picked up by the next read.
        if (timeout > 0) usleep(std::min<uint32_t>(timeout, 50) * 1000);
        return J2534_ERR_BUFFER_EMPTY;
    }
    // Returns what is there, up to the room given, without waiting for more: asking for 10 with 3
    // queued gives 3 and no error.
    const uint32_t n = std::min<uint32_t>(*count, static_cast<uint32_t>(c->rx.size()));
    for (uint32_t i = 0; i < n; ++i) {
        messages[i] = c->rx.front();
        c->rx.pop_front();
    }
    *count = n;
    Record("PassThruReadMsgs(%u) -> %u", channel, n);
    return J2534_STATUS_NOERROR;
}

PT_EXPORT int32_t PassThruWriteMsgs(uint32_t channel, PASSTHRU_MSG* messages, uint32_t* count,
                                    uint32_t timeout) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    if (messages == nullptr || count == nullptr) return J2534_ERR_NULL_PARAMETER;
    const PASSTHRU_MSG& m = messages[0];
    // Only the first message is recorded, cut to 64 bytes, together with the count asked for. The
    // record is made before the forced failure, so a rejected write still shows up.
    Record("PassThruWriteMsgs(%u, %u, 0x%X, %s, %u, %u)", channel, m.ProtocolID, m.TxFlags,
           Hex(m.Data, std::min<uint32_t>(m.DataSize, 64)).c_str(), *count, timeout);
    if (int32_t code = Forced("PassThruWriteMsgs")) return code;
    Channel* c = FindChannel(channel);
    if (c == nullptr) return J2534_ERR_INVALID_CHANNEL_ID;
    // Messages are handled in order and the first bad one ends the call. Those before it have
    // already been sent, and their answers stay queued.
    for (uint32_t i = 0; i < *count; ++i) {
        const PASSTHRU_MSG& w = messages[i];
        // Keeps the byte ranges taken from Data here and in Answer inside the message.
        if (w.DataSize > J2534_MAX_MSG_DATA) return J2534_ERR_INVALID_MSG;
        if (c->protocol == J2534_ISO15765 && w.ProtocolID == J2534_ISO15765) {
            if (w.DataSize < 4) return J2534_ERR_INVALID_MSG;
            // A physical request needs the flow-control filter of its id.
            const uint32_t id = IdOf(w.Data);
            // The functional ids address all ECUs and need no filter. For a physical id such as
            // 0x7E0, some flow-control filter on this channel must have the flow bytes 00 00 07
            // E0.
            const bool functional = id == 0x7DF || id == 0x18DB33F1;
            bool known = functional;
            for (const auto& entry : c->filters) {
                const Filter& f = entry.second;
                if (f.type == J2534_FLOW_CONTROL_FILTER && f.flow.size() == 4 &&
                    IdOf(f.flow.data()) == id)
                    known = true;
            }
            if (!known) return J2534_ERR_NO_FLOW_CONTROL;
            // The indication holds just the four id bytes and is queued ahead of the answers, so a
            // reader meets it first and has to skip it. It does not pass through the filters.
            if (gState->tx_indications)
                Push(c, J2534_ISO15765, J2534_TX_INDICATION,
                     std::vector<uint8_t>(w.Data, w.Data + 4));
        } else if (w.ProtocolID != c->protocol &&
                   !(c->protocol == J2534_ISO15765 && w.ProtocolID == J2534_CAN && c->mixed)) {
            return J2534_ERR_MSG_PROTOCOL_ID;
        }
        Answer(c, w);
    }
    return J2534_STATUS_NOERROR;
}

PT_EXPORT int32_t PassThruStartPeriodicMsg(uint32_t channel, PASSTHRU_MSG*, uint32_t* id,
                                           uint32_t interval) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Record("PassThruStartPeriodicMsg(%u, %u)", channel, interval);
    // An id is written although the call fails, so a caller must go by the return code and not by
    // the id.
    if (id) *id = 1;
    return J2534_ERR_NOT_SUPPORTED;
}

PT_EXPORT int32_t PassThruStopPeriodicMsg(uint32_t channel, uint32_t id) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Record("PassThruStopPeriodicMsg(%u, %u)", channel, id);
    return J2534_ERR_NOT_SUPPORTED;
}

PT_EXPORT int32_t PassThruStartMsgFilter(uint32_t channel, uint32_t type, PASSTHRU_MSG* mask,
                                         PASSTHRU_MSG* pattern, PASSTHRU_MSG* flow,
                                         uint32_t* filter) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    const uint32_t size = mask ? std::min<uint32_t>(mask->DataSize, 12) : 0;
    // The strings from Hex are temporaries that live until this whole statement ends, so passing
    // their c_str() straight to Record is valid. Missing messages appear as "null" and do not stop
    // the recording.
    Record("PassThruStartMsgFilter(%u, %u, %u, 0x%X, %s, %s, %s)", channel, type,
           mask ? mask->ProtocolID : 0, mask ? mask->TxFlags : 0,
           mask ? Hex(mask->Data, size).c_str() : "null",
           pattern ? Hex(pattern->Data, std::min<uint32_t>(pattern->DataSize, 12)).c_str() : "null",
           flow ? Hex(flow->Data, std::min<uint32_t>(flow->DataSize, 12)).c_str() : "null");
    if (int32_t code = Forced("PassThruStartMsgFilter")) return code;
    Channel* c = FindChannel(channel);
    if (c == nullptr) return J2534_ERR_INVALID_CHANNEL_ID;
    if (mask == nullptr || pattern == nullptr || filter == nullptr) return J2534_ERR_NULL_PARAMETER;
    // Flow-control filters belong to ISO 15765 channels alone and need the flow message, whose id
    // PassThruWriteMsgs later looks for.
    if (type == J2534_FLOW_CONTROL_FILTER && (flow == nullptr || c->protocol != J2534_ISO15765))
        return J2534_ERR_INVALID_MSG;
    // Equal lengths let Matches walk the mask and pattern with one index. Twelve bytes is also the
    // size of a whole raw CAN frame here: four of id and eight of data.
    if (mask->DataSize != pattern->DataSize || mask->DataSize > 12) return J2534_ERR_INVALID_MSG;
    Filter f;
    f.type = type;
    f.mask.assign(mask->Data, mask->Data + mask->DataSize);
    f.pattern.assign(pattern->Data, pattern->Data + pattern->DataSize);
    if (flow) f.flow.assign(flow->Data, flow->Data + std::min<uint32_t>(flow->DataSize, 12));
    *filter = gState->next_filter++;
    c->filters[*filter] = f;
    return J2534_STATUS_NOERROR;
}

PT_EXPORT int32_t PassThruStopMsgFilter(uint32_t channel, uint32_t filter) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Record("PassThruStopMsgFilter(%u, %u)", channel, filter);
    Channel* c = FindChannel(channel);
    // Filters are looked up within their channel, so a valid filter id given with another
    // channel's id is refused.
    if (c == nullptr) return J2534_ERR_INVALID_CHANNEL_ID;
    if (c->filters.erase(filter) == 0) return J2534_ERR_INVALID_FILTER_ID;
    return J2534_STATUS_NOERROR;
}

PT_EXPORT int32_t PassThruGetLastError(char* text) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    Record("PassThruGetLastError()");
    if (text == nullptr) return J2534_ERR_NULL_PARAMETER;
    if (gState->long_texts) {
        std::memset(text, 'E', 2000);  // fills the caller's whole buffer, no terminating zero
    } else {
        // The text is set by forced failures and by a failed five-baud init. Other errors leave it
        // unchanged, so it can be older than the last return code, and success does not clear it.
        std::snprintf(text, J2534_VERSION_TEXT, "%s", gState->last_error.c_str());
    }
    return J2534_STATUS_NOERROR;
}

#ifndef PT_SIM_NO_IOCTL
PT_EXPORT int32_t PassThruIoctl(uint32_t handle, uint32_t id, void* input, void* output) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    // Recorded ahead of the call, so the line shows the input as the driver passed it and is there
    // even when the control fails.
    Record("PassThruIoctl(%u, %s)", handle, IoctlText(id, input).c_str());
    return Ioctl(handle, id, input, output);
}
#endif

// ---- The tests' controls ----

PT_EXPORT void PtSimReset() {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    // Ends the life of pointers handed out earlier by PtSimCall, PtSimVehicle and
    // PtSimDebugEnvironment. Open channels, forced failures and bus settings go too, and channel
    // ids start again at 100.
    delete gState;
    gState = new State;
}

PT_EXPORT uint32_t PtSimCallCount() {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    return static_cast<uint32_t>(gState->calls.size());
}

// Valid until the next call into the library.
PT_EXPORT const char* PtSimCall(uint32_t index) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    return index < gState->calls.size() ? gState->calls[index].c_str() : nullptr;
}

PT_EXPORT uint32_t PtSimReadCount() {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    return gState->reads;
}

// The vehicle's bus: protocol 1-4, or 6 for CAN with flags CAN_29BIT_ID or 0; the bit rate.
PT_EXPORT void PtSimSetBus(uint32_t protocol, uint32_t flags, uint32_t baud) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    // Takes effect at the next write, also for channels already open, because OnVehicleBus
    // compares with these values each time. A K-line channel keeps its initialised state.
    gState->bus_protocol = protocol;
    gState->bus_flags = flags;
    gState->bus_baud = baud;
}

// The vehicle lives inside gState, so the pointer must be fetched again after PtSimReset.
PT_EXPORT sim::Vehicle* PtSimVehicle() { return &gState->vehicle; }

// Makes a call return this code from now on (0 lifts it).
PT_EXPORT void PtSimFail(const char* call, int32_t code) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    if (code == 0) {
        // Lifts only a failure already in force; one still counting down from PtSimFailAfter
        // remains. Names take effect for the calls that ask Forced: open, connect, read version,
        // ioctl, write and start filter.
        gState->failures.erase(call);
    } else {
        gState->failures[call] = code;
    }
}

// Lets a call succeed `calls` more times, then makes it return the code from then on.
PT_EXPORT void PtSimFailAfter(const char* call, uint32_t calls, int32_t code) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    // A count of 0 makes the very next call fail. Setting it again replaces the earlier countdown
    // for that call.
    gState->failures_after[call] = std::make_pair(calls, code);
}

// Version and last-error texts that fill their buffers without a terminating zero.
PT_EXPORT void PtSimLongTexts(int on) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    gState->long_texts = on != 0;
}

PT_EXPORT void PtSimTxIndications(int on) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    gState->tx_indications = on != 0;
}

// Queues a message as received on the newest channel, with the DataSize given (which may lie).
PT_EXPORT int PtSimInject(uint32_t protocol, uint32_t rx_status, uint32_t data_size,
                          const uint8_t* data, uint32_t length) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    // Only the most recently connected channel is tried. If it has been disconnected the result is
    // 0, even when older channels are still open.
    Channel* c = FindChannel(gState->last_channel);
    if (c == nullptr) return 0;
    PASSTHRU_MSG m;
    std::memset(&m, 0, sizeof(m));
    m.ProtocolID = protocol;
    m.RxStatus = rx_status;
    m.DataSize = data_size;
    // The copy is limited by the real length and the buffer, independently of data_size. A test
    // can thus claim 5000 bytes while supplying 4, to see how the driver treats the size. Filters
    // are bypassed.
    std::memcpy(m.Data, data, std::min<uint32_t>(length, J2534_MAX_MSG_DATA));
    c->rx.push_back(m);
    return 1;
}

// "DTDLLDEBUG" as the library last saw it ("<unset>" when absent).
PT_EXPORT const char* PtSimDebugEnvironment() {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    // The pointer is good until the next version call or reset, either of which may replace the
    // string.
    return gState->debug_env.c_str();
}

PT_EXPORT void PtSimSetReadings(const uint32_t* tempdaq, const uint32_t* eepod) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    // Six values are read from tempdaq and four from eepod; a null pointer leaves that device's
    // readings as they were.
    if (tempdaq) std::memcpy(gState->tempdaq, tempdaq, sizeof(gState->tempdaq));
    if (eepod) std::memcpy(gState->eepod, eepod, sizeof(gState->eepod));
}

PT_EXPORT void PtSimSetTempDaqCount(uint32_t count) {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    // Changes the count the control reports and how many readings it fills, up to the caller's
    // room. With 0 nothing is written to the readings.
    gState->tempdaq_count = count;
}

PT_EXPORT uint32_t PtSimOpenChannelCount() {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    // Lets a test check that the driver disconnected what it connected; since PassThruClose also
    // empties the map, look before closing to tell the two apart.
    return static_cast<uint32_t>(gState->channels.size());
}

PT_EXPORT int PtSimDeviceOpen() {
    std::lock_guard<std::recursive_mutex> lock(gMutex);
    return gState->device_open ? 1 : 0;
}

#ifndef ORV_ENGINE_CORE_OBDII_PROTOCOL_H
#define ORV_ENGINE_CORE_OBDII_PROTOCOL_H

#include <cstdint>

#include "base/arrays.h"
#include "engine/core/obdii_result_code.h"

// A vehicle protocol is named by a 32-bit code 0xPPFFVVTT: PP the physical layer and bit rate,
// FF the flags, VV a variant byte and TT the protocol type. A protocol set is an IntArray of
// codes. The header, message-type and ECU-address rules of a message go by the type alone.
typedef uint32_t ObdiiProtocolCode;

enum : ObdiiProtocolCode {
    kProtocolNone = 0,
    kProtocolAllObdii = 1,  // the set of the eleven legislated protocols

    kProtocolObdiiJ1850Vpw = 0x10010010,
    kProtocolObdiiJ1850Pwm = 0x11010011,
    kProtocolObdiiIso9141SlowInit = 0x22030012,
    kProtocolObdiiIso14230SlowInit = 0x22030013,
    kProtocolObdiiIso14230FastInit = 0x22050013,
    kProtocolObdiiIso15765_11Bit500 = 0x41010014,
    kProtocolObdiiIso15765_29Bit500 = 0x41010015,
    kProtocolObdiiIso15765_11Bit250 = 0x42010014,
    kProtocolObdiiIso15765_29Bit250 = 0x42010015,
    kProtocolObdiiIso15765_11Bit125 = 0x43010014,
    kProtocolObdiiIso15765_29Bit125 = 0x43010015,
    kProtocolJ1850Vpw = 0x10000010,
    kProtocolJ1850Pwm = 0x11000011,
    kProtocolIso9141NoInit = 0x22000012,
    kProtocolIso14230NoInit = 0x22000013,
    kProtocolIso15765_11Bit500 = 0x41000014,
    kProtocolIso15765_29Bit500 = 0x41000015,
    kProtocolIso15765_11Bit250 = 0x42000014,
    kProtocolIso15765_29Bit250 = 0x42000015,
    kProtocolIso15765_11Bit125 = 0x43000014,
    kProtocolIso15765_29Bit125 = 0x43000015,
    kProtocolFordIso9141 = 0x22000020,
    kProtocolFordUbp = 0x21000321,
    kProtocolFordMsCan = 0x43003B14,
};

// Flag bits of a code.
enum : uint32_t {
    kProtocolFlagObdii = 0x10000,     // legislated OBD-II protocol
    kProtocolFlagSlowInit = 0x20000,  // 5-baud initialisation
    kProtocolFlagFastInit = 0x40000,  // fast initialisation
};

// Protocol types: the low byte of a code.
enum : uint32_t {
    kProtocolTypeJ1850Vpw = 0x10,
    kProtocolTypeJ1850Pwm = 0x11,
    kProtocolTypeIso9141 = 0x12,
    kProtocolTypeIso14230 = 0x13,
    kProtocolTypeIso15765_11Bit = 0x14,
    kProtocolTypeIso15765_29Bit = 0x15,
    kProtocolTypeFordIso9141 = 0x20,
    kProtocolTypeFordUbp = 0x21,
};

inline uint32_t GetProtocolType(ObdiiProtocolCode code) { return code & 0xFF; }

// Code 0 gives 110 and adds nothing; code 1 appends the eleven OBD-II codes; any other code is
// appended unchanged. Duplicates are then removed from the whole set, the first of equal values
// kept.
ObdiiResultCode AddProtocolsFromCode(ObdiiProtocolCode code, IntArray& set);
// Appends the code of the first table row of that exact name (a set row is expanded as above,
// any other row's code is appended without removing duplicates); 110 when no row has the name.
ObdiiResultCode AddProtocolsFromName(const char* name, IntArray& set);
// The code of the first row of that exact name; otherwise 110 with the code 0xFFFFFFFF.
ObdiiResultCode GetProtocolCode(const char* name, ObdiiProtocolCode* code);
// The name of the first row with exactly that code, else "UNKNOWN PROTOCOL".
const char* GetProtocolName(ObdiiProtocolCode code);
bool IsSameProtocolType(ObdiiProtocolCode a, ObdiiProtocolCode b);
// True when some code of the set has the code's protocol type.
bool IsProtocolTypeInSet(const IntArray& set, ObdiiProtocolCode code);
// Connector pins a pass-through device switches to for the row with exactly that code, else 0.
uint32_t GetConnectorPin1(ObdiiProtocolCode code);
uint32_t GetConnectorPin2(ObdiiProtocolCode code);

#endif

/*
 * Translates between protocol names and codes, builds protocol sets and looks up connector pins
 * from one constant table. Lookups scan that table from the top and take the first match, and the
 * public functions turn a missing row into an error code, a fallback name or pin 0. Set building
 * appends to the caller's array, so existing entries stay ahead of new ones. The type comparisons
 * use only the low byte of a code and don't consult the table.
 */
#include "engine/core/obdii_protocol.h"

#include <cstring>

namespace {

struct ProtocolRow {
    const char* name;
    ObdiiProtocolCode code;
    bool isSet;
    uint32_t pin1;
    uint32_t pin2;
};

// A protocol needs a row here for its name and pins to be found, but AddProtocolsFromCode also
// accepts codes that have no row.
const ProtocolRow kProtocolTable[] = {
    {"ALL_OBDII", kProtocolAllObdii, true, 0, 0},
    {"OBDII_J1850VPW", kProtocolObdiiJ1850Vpw, false, 0, 0},
    {"OBDII_J1850PWM", kProtocolObdiiJ1850Pwm, false, 0, 0},
    {"OBDII_ISO9141_SLOW_INIT", kProtocolObdiiIso9141SlowInit, false, 0, 0},
    {"OBDII_ISO14230_SLOW_INIT", kProtocolObdiiIso14230SlowInit, false, 0, 0},
    {"OBDII_ISO14230_FAST_INIT", kProtocolObdiiIso14230FastInit, false, 0, 0},
    {"OBDII_ISO15765_11BIT_500", kProtocolObdiiIso15765_11Bit500, false, 0, 0},
    {"OBDII_ISO15765_29BIT_500", kProtocolObdiiIso15765_29Bit500, false, 0, 0},
    {"OBDII_ISO15765_11BIT_250", kProtocolObdiiIso15765_11Bit250, false, 0, 0},
    {"OBDII_ISO15765_29BIT_250", kProtocolObdiiIso15765_29Bit250, false, 0, 0},
    {"OBDII_ISO15765_11BIT_125", kProtocolObdiiIso15765_11Bit125, false, 0, 0},
    {"OBDII_ISO15765_29BIT_125", kProtocolObdiiIso15765_29Bit125, false, 0, 0},
    {"J1850VPW", kProtocolJ1850Vpw, false, 0, 0},
    {"J1850PWM", kProtocolJ1850Pwm, false, 0, 0},
    {"ISO9141_NO_INIT", kProtocolIso9141NoInit, false, 0, 0},
    {"ISO14230_NO_INIT", kProtocolIso14230NoInit, false, 0, 0},
    {"ISO15765_11BIT_500", kProtocolIso15765_11Bit500, false, 0, 0},
    {"ISO15765_29BIT_500", kProtocolIso15765_29Bit500, false, 0, 0},
    {"ISO15765_11BIT_250", kProtocolIso15765_11Bit250, false, 0, 0},
    {"ISO15765_29BIT_250", kProtocolIso15765_29Bit250, false, 0, 0},
    {"ISO15765_11BIT_125", kProtocolIso15765_11Bit125, false, 0, 0},
    {"ISO15765_29BIT_125", kProtocolIso15765_29Bit125, false, 0, 0},
    {"FORD_ISO9141", kProtocolFordIso9141, false, 0, 0},
    {"FORD_UBP", kProtocolFordUbp, false, 3, 0},
    {"FORD_MSCAN", kProtocolFordMsCan, false, 3, 11},
};

// The legislated protocols in the order in which "ALL_OBDII" expands.
const ObdiiProtocolCode kAllObdiiOrder[] = {
    kProtocolObdiiIso15765_11Bit500, kProtocolObdiiIso15765_29Bit500,
    kProtocolObdiiJ1850Vpw,          kProtocolObdiiJ1850Pwm,
    kProtocolObdiiIso9141SlowInit,   kProtocolObdiiIso14230FastInit,
    kProtocolObdiiIso14230SlowInit,  kProtocolObdiiIso15765_11Bit250,
    kProtocolObdiiIso15765_29Bit250, kProtocolObdiiIso15765_11Bit125,
    kProtocolObdiiIso15765_29Bit125,
};

const ProtocolRow* FindRowByName(const char* name) {
    if (name == nullptr) return nullptr;
    for (const ProtocolRow& row : kProtocolTable)
        if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

// Compares all 32 bits, so 0x41010014 and 0x41000014 find different rows although their type is
// the same.
const ProtocolRow* FindRowByCode(ObdiiProtocolCode code) {
    for (const ProtocolRow& row : kProtocolTable)
        if (row.code == code) return &row;
    return nullptr;
}

void AppendCode(IntArray& set, ObdiiProtocolCode code) { set.Add(static_cast<int32_t>(code)); }

}  // namespace

ObdiiResultCode AddProtocolsFromCode(ObdiiProtocolCode code, IntArray& set) {
    if (code == kProtocolNone) return kObdiiInvalidProtocol;
    if (code == kProtocolAllObdii) {
        for (ObdiiProtocolCode member : kAllObdiiOrder) AppendCode(set, member);
    } else {
        AppendCode(set, code);
    }
    // Expanding code 1 into a set that holds only 0x11010011 leaves that code first and drops its
    // second copy, giving eleven codes rather than twelve.
    set.RemoveDuplicates();
    return kObdiiSuccess;
}

ObdiiResultCode AddProtocolsFromName(const char* name, IntArray& set) {
    const ProtocolRow* row = FindRowByName(name);
    if (row == nullptr) return kObdiiInvalidProtocol;
    // A set row must be expanded: appended as it stands, code 1 would have type 0x01, which
    // matches no real protocol in the type checks.
    if (row->isSet) return AddProtocolsFromCode(row->code, set);
    AppendCode(set, row->code);
    return kObdiiSuccess;
}

ObdiiResultCode GetProtocolCode(const char* name, ObdiiProtocolCode* code) {
    const ProtocolRow* row = FindRowByName(name);
    if (row == nullptr) {
        // The caller's variable is overwritten on failure too, with a value that no row uses.
        if (code) *code = 0xFFFFFFFFu;
        return kObdiiInvalidProtocol;
    }
    if (code) *code = row->code;
    return kObdiiSuccess;
}

const char* GetProtocolName(ObdiiProtocolCode code) {
    const ProtocolRow* row = FindRowByCode(code);
    return row ? row->name : "UNKNOWN PROTOCOL";
}

bool IsSameProtocolType(ObdiiProtocolCode a, ObdiiProtocolCode b) {
    return GetProtocolType(a) == GetProtocolType(b);
}

bool IsProtocolTypeInSet(const IntArray& set, ObdiiProtocolCode code) {
    // An empty set matches nothing. Bit rate and flags don't count, so a set holding 0x41010014
    // also matches FORD_MSCAN, 0x43003B14, through type 0x14.
    for (uint32_t i = 0; i < set.Count(); ++i)
        if (IsSameProtocolType(static_cast<ObdiiProtocolCode>(*set.ItemPtr(i)), code)) return true;
    return false;
}

uint32_t GetConnectorPin1(ObdiiProtocolCode code) {
    // A result of 0 means either an unknown code or a row without a pin; FORD_UBP gives 3 here and
    // 0 for the second pin.
    const ProtocolRow* row = FindRowByCode(code);
    return row ? row->pin1 : 0;
}

uint32_t GetConnectorPin2(ObdiiProtocolCode code) {
    const ProtocolRow* row = FindRowByCode(code);
    return row ? row->pin2 : 0;
}

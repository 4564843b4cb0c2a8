/*
 * Checks the table that ties protocol names to 32-bit codes and connector pins, and the functions
 * that build protocol sets from it. Lookups are tested in both directions against a copy of the
 * table kept here. The set functions append to an IntArray owned by the caller, whose order and
 * duplicates matter, so its content is compared as a whole vector. The last test covers the looser
 * comparison by protocol type, which ignores all but the low byte of a code.
 */
#include "engine/core/obdii_protocol.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the set in its own order, so comparing the result checks order and repeats as well as
// membership.
std::vector<uint32_t> Codes(const IntArray& set) {
    std::vector<uint32_t> codes;
    for (uint32_t i = 0; i < set.Count(); ++i)
        codes.push_back(static_cast<uint32_t>(*set.ItemPtr(i)));
    return codes;
}

// The order is the one in which ALL_OBDII expands, not numeric order; the comparisons go element
// by element, so moving an entry breaks them.
const std::vector<uint32_t> kAllObdii = {0x41010014, 0x41010015, 0x10010010, 0x11010011,
                                         0x22030012, 0x22050013, 0x22030013, 0x42010014,
                                         0x42010015, 0x43010014, 0x43010015};

struct Row {
    const char* name;
    uint32_t code;
    uint32_t pin1, pin2;
};

// Pins are 0 where a protocol names none; here that is every row except FORD_UBP, with one pin,
// and FORD_MSCAN, with two.
const Row kRows[] = {
    {"ALL_OBDII", 0x00000001, 0, 0},
    {"OBDII_J1850VPW", 0x10010010, 0, 0},
    {"OBDII_J1850PWM", 0x11010011, 0, 0},
    {"OBDII_ISO9141_SLOW_INIT", 0x22030012, 0, 0},
    {"OBDII_ISO14230_SLOW_INIT", 0x22030013, 0, 0},
    {"OBDII_ISO14230_FAST_INIT", 0x22050013, 0, 0},
    {"OBDII_ISO15765_11BIT_500", 0x41010014, 0, 0},
    {"OBDII_ISO15765_29BIT_500", 0x41010015, 0, 0},
    {"OBDII_ISO15765_11BIT_250", 0x42010014, 0, 0},
    {"OBDII_ISO15765_29BIT_250", 0x42010015, 0, 0},
    {"OBDII_ISO15765_11BIT_125", 0x43010014, 0, 0},
    {"OBDII_ISO15765_29BIT_125", 0x43010015, 0, 0},
    {"J1850VPW", 0x10000010, 0, 0},
    {"J1850PWM", 0x11000011, 0, 0},
    {"ISO9141_NO_INIT", 0x22000012, 0, 0},
    {"ISO14230_NO_INIT", 0x22000013, 0, 0},
    {"ISO15765_11BIT_500", 0x41000014, 0, 0},
    {"ISO15765_29BIT_500", 0x41000015, 0, 0},
    {"ISO15765_11BIT_250", 0x42000014, 0, 0},
    {"ISO15765_29BIT_250", 0x42000015, 0, 0},
    {"ISO15765_11BIT_125", 0x43000014, 0, 0},
    {"ISO15765_29BIT_125", 0x43000015, 0, 0},
    {"FORD_ISO9141", 0x22000020, 0, 0},
    {"FORD_UBP", 0x21000321, 3, 0},
    {"FORD_MSCAN", 0x43003B14, 3, 11},
};

TEST(ObdiiProtocolTable, EveryRowMapsNameCodeAndPins) {
    for (const Row& row : kRows) {
        uint32_t code = 0;
        EXPECT_EQ(0u, GetProtocolCode(row.name, &code)) << row.name;
        EXPECT_EQ(row.code, code) << row.name;
        // The reverse lookup works only while no two rows share a code.
        EXPECT_STREQ(row.name, GetProtocolName(row.code));
        EXPECT_EQ(row.pin1, GetConnectorPin1(row.code)) << row.name;
        EXPECT_EQ(row.pin2, GetConnectorPin2(row.code)) << row.name;
    }
}

TEST(ObdiiProtocolTable, FlagsOfTheRows) {
    for (const Row& row : kRows) {
        // This row stands for a set of protocols, so its code is left out of the bit checks.
        if (row.code == kProtocolAllObdii) continue;
        // A search from position 0 backwards matches only a prefix, so OBDII_ further inside a
        // name would not count.
        const bool obdii = std::string(row.name).rfind("OBDII_", 0) == 0;
        EXPECT_EQ(obdii, (row.code & kProtocolFlagObdii) != 0) << row.name;
        // Example: 0x22030012 is a slow-init code and 0x22050013 a fast-init one. Both carry the
        // OBDII bit 0x00010000; they differ in 0x00020000 for slow and 0x00040000 for fast.
        const bool slow = std::string(row.name).find("SLOW_INIT") != std::string::npos;
        EXPECT_EQ(slow, (row.code & kProtocolFlagSlowInit) != 0) << row.name;
        const bool fast = std::string(row.name).find("FAST_INIT") != std::string::npos;
        EXPECT_EQ(fast, (row.code & kProtocolFlagFastInit) != 0) << row.name;
    }
}

TEST(ObdiiProtocolTable, UnknownNamesAndCodes) {
    // Preset to another value to show that a failed lookup overwrites the output with 0xFFFFFFFF.
    uint32_t code = 5;
    EXPECT_EQ(kObdiiInvalidProtocol, GetProtocolCode("obdii_j1850vpw", &code));  // case matters
    EXPECT_EQ(0xFFFFFFFFu, code);
    code = 5;
    EXPECT_EQ(kObdiiInvalidProtocol, GetProtocolCode("", &code));
    EXPECT_EQ(0xFFFFFFFFu, code);
    EXPECT_EQ(kObdiiInvalidProtocol, GetProtocolCode(nullptr, &code));
    EXPECT_STREQ("UNKNOWN PROTOCOL", GetProtocolName(0x41010016));
    EXPECT_STREQ("UNKNOWN PROTOCOL", GetProtocolName(0));
    EXPECT_EQ(0u, GetConnectorPin1(0x12345678));
    // This code is in the table but has no second pin. It gives the same 0 as an unknown code, so
    // 0 does not tell the two apart.
    EXPECT_EQ(0u, GetConnectorPin2(0x21000321));
}

TEST(AddProtocolsFromCode, AllObdiiExpandsToTheElevenCodesInOrder) {
    IntArray set;
    EXPECT_EQ(0u, AddProtocolsFromCode(kProtocolAllObdii, set));
    EXPECT_EQ(kAllObdii, Codes(set));
    EXPECT_EQ(0u, AddProtocolsFromCode(kProtocolAllObdii, set));  // again: unchanged
    EXPECT_EQ(kAllObdii, Codes(set));
}

TEST(AddProtocolsFromCode, OtherCodesAreAppendedAndDuplicatesDropped) {
    IntArray set;
    EXPECT_EQ(0u, AddProtocolsFromCode(kProtocolFordUbp, set));
    EXPECT_EQ(0u, AddProtocolsFromCode(0x99000099, set));  // need not be in the table
    EXPECT_EQ(0u, AddProtocolsFromCode(kProtocolObdiiJ1850Vpw, set));
    EXPECT_EQ(0u, AddProtocolsFromCode(kProtocolAllObdii, set));
    // The first occurrence keeps its place: 0x10010010 stays third, where it was added alone, and
    // the expansion adds the other ten codes behind it.
    std::vector<uint32_t> expected = {0x21000321, 0x99000099, 0x10010010};
    for (uint32_t c : kAllObdii)
        if (c != 0x10010010) expected.push_back(c);
    EXPECT_EQ(expected, Codes(set));
}

TEST(AddProtocolsFromCode, CodeZeroAddsNothing) {
    IntArray set;
    // Code 0 is refused, unlike 0x99000099 above, which is accepted without a table entry.
    EXPECT_EQ(kObdiiInvalidProtocol, AddProtocolsFromCode(kProtocolNone, set));
    EXPECT_EQ(0u, set.Count());
}

TEST(AddProtocolsFromName, SetRowsExpandOtherRowsAppend) {
    IntArray set;
    EXPECT_EQ(0u, AddProtocolsFromName("FORD_MSCAN", set));
    EXPECT_EQ(0u, AddProtocolsFromName("FORD_MSCAN", set));  // no duplicate removal
    EXPECT_EQ(std::vector<uint32_t>({0x43003B14, 0x43003B14}), Codes(set));
    EXPECT_EQ(0u, AddProtocolsFromName("ALL_OBDII", set));
    // The set row removes duplicates over the whole set.
    std::vector<uint32_t> expected = {0x43003B14};
    // The two FORD_MSCAN entries have shrunk to one, followed by the eleven expanded codes.
    expected.insert(expected.end(), kAllObdii.begin(), kAllObdii.end());
    EXPECT_EQ(expected, Codes(set));
    EXPECT_EQ(kObdiiInvalidProtocol, AddProtocolsFromName("NOPE", set));
    EXPECT_EQ(expected, Codes(set));
}

TEST(ProtocolType, SameTypeGoesByTheLowByte) {
    // The codes are 0x43003B14 and 0x43000014: different values with the same low byte 0x14.
    EXPECT_NE(kProtocolFordMsCan, kProtocolIso15765_11Bit125);
    EXPECT_TRUE(IsSameProtocolType(kProtocolFordMsCan, kProtocolIso15765_11Bit125));
    EXPECT_EQ(0x14u, GetProtocolType(kProtocolFordMsCan));
    // The same bus speed does not make the same type: the low bytes are 0x14 for 11-bit and 0x15
    // for 29-bit identifiers.
    EXPECT_FALSE(
        IsSameProtocolType(kProtocolObdiiIso15765_11Bit500, kProtocolObdiiIso15765_29Bit500));

    IntArray set;
    AddProtocolsFromCode(kProtocolAllObdii, set);
    // Neither this code nor the next is in the set itself. 0x42000015 matches through the low byte
    // of 0x41010015, and 0x22000013 through that of 0x22030013.
    EXPECT_TRUE(IsProtocolTypeInSet(set, kProtocolIso15765_29Bit250));
    EXPECT_TRUE(IsProtocolTypeInSet(set, kProtocolIso14230NoInit));
    // The expanded set has the low bytes 0x10 to 0x15, so types 0x21 and 0x20 find no partner.
    EXPECT_FALSE(IsProtocolTypeInSet(set, kProtocolFordUbp));
    EXPECT_FALSE(IsProtocolTypeInSet(set, kProtocolFordIso9141));
    EXPECT_FALSE(IsProtocolTypeInSet(IntArray(), kProtocolObdiiJ1850Vpw));
}

}  // namespace

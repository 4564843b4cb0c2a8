/*
 * Checks how a 16-bit trouble code turns into text and how the code list removes duplicates,
 * without any vehicle or driver. The code tests format values and copy objects, where the text
 * must follow the code. The list tests add pairs of code and ECU address, then look them up by
 * index and by code alone.
 */
#include "engine/obdii_dtc.h"

#include <gtest/gtest.h>

namespace {

// The top two bits choose P, C, B or U and the other 14 print as four hex digits: 0x8456 is binary
// 10 followed by 0x0456, so B0456. The last digits are hex, as P3ABC shows.
TEST(ObdiiDtc, FormatsLetterAndNumber) {
    struct Case {
        uint16_t code;
        const char* text;
        char letter;
    } cases[] = {
        {0x0000, "P0000", 'P'}, {0x0301, "P0301", 'P'}, {0x4123, "C0123", 'C'},
        {0x8456, "B0456", 'B'}, {0xC100, "U0100", 'U'}, {0xFFFF, "U3FFF", 'U'},
        {0x3ABC, "P3ABC", 'P'},
    };
    for (const Case& c : cases) {
        ObdiiDtc dtc;
        dtc.FormatCode(c.code);
        EXPECT_EQ(c.code, dtc.GetCode());
        EXPECT_STREQ(c.text, dtc.GetCodeText().c_str());
        EXPECT_EQ(c.letter, dtc.GetCodeLetter()) << c.text;
        EXPECT_STREQ(c.text, ObdiiDtc::CodeText(c.code).c_str());
    }
}

TEST(ObdiiDtc, DefaultAndCopiesKeepTextWithCode) {
    ObdiiDtc dtc;
    EXPECT_EQ(0u, dtc.GetCode());
    EXPECT_STREQ("P0000", dtc.GetCodeText().c_str());
    EXPECT_EQ(0u, dtc.GetEcuAddress());

    ObdiiDtc source(0xC100, 0x7E8);
    ObdiiDtc copy(source);
    EXPECT_STREQ("U0100", copy.GetCodeText().c_str());
    EXPECT_EQ(0x7E8u, copy.GetEcuAddress());
    dtc = source;
    EXPECT_STREQ("U0100", dtc.GetCodeText().c_str());
    EXPECT_EQ(0x7E8u, dtc.GetEcuAddress());
    // The copy is independent of its source.
    source.FormatCode(0x0301);
    source.SetEcuAddress(0x10);
    EXPECT_STREQ("U0100", dtc.GetCodeText().c_str());
    EXPECT_EQ(0x7E8u, dtc.GetEcuAddress());
}

TEST(ObdiiDtcList, OneEntryPerCodeAndEcu) {
    ObdiiDtcList list;
    EXPECT_TRUE(list.AddDtc(ObdiiDtc(0x0301, 0x10)));
    // The same code from the same ECU is refused and the count stays at one; the same code from
    // 0x18 below is a new entry.
    EXPECT_FALSE(list.AddDtc(ObdiiDtc(0x0301, 0x10)));
    EXPECT_EQ(1u, list.GetCount());
    EXPECT_TRUE(list.AddDtc(ObdiiDtc(0x0301, 0x18)));
    EXPECT_TRUE(list.AddDtc(ObdiiDtc(0x0143, 0x10)));
    ASSERT_EQ(3u, list.GetCount());
    // In the order added.
    EXPECT_EQ(0x10u, list.GetAt(0).GetEcuAddress());
    EXPECT_EQ(0x18u, list.GetAt(1).GetEcuAddress());
    EXPECT_STREQ("P0143", list.GetAt(2).GetCodeText().c_str());

    // This lookup ignores the ECU address, unlike AddDtc.
    EXPECT_TRUE(list.ContainsCode(0x0301));
    EXPECT_TRUE(list.ContainsCode(0x0143));
    EXPECT_FALSE(list.ContainsCode(0x0302));

    // Past the end: a default code.
    const ObdiiDtc past = list.GetAt(3);
    EXPECT_STREQ("P0000", past.GetCodeText().c_str());
    EXPECT_EQ(0u, past.GetEcuAddress());

    list.Clear();
    EXPECT_EQ(0u, list.GetCount());
    EXPECT_FALSE(list.ContainsCode(0x0301));
    // Clear also forgets which pairs were seen, so the first one can be added again.
    EXPECT_TRUE(list.AddDtc(ObdiiDtc(0x0301, 0x10)));
}

}  // namespace

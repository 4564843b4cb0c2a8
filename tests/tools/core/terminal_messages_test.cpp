// The terminal's custom messages as typed, the bitmask page's rules, the log entries and the
// report's page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/core/terminal_messages.h"

namespace {

std::string TerminalUtf8(const wxString& text) { return std::string(text.utf8_str()); }

// Each space ends a piece, and an empty piece counts as a zero byte, but nothing is added after a
// space that ends the text. So " 01" gives 00 01, "01 " gives just 01, and "01  " gives 01 00, the
// second space ending an empty piece.
TEST(TerminalMessagesTest, CustomTextIsSplitAtSingleSpacesOneBytePerPiece) {
    const struct {
        const char* text;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"01 02", {0x01, 0x02}},
        {" 01", {0x00, 0x01}},
        {"01 ", {0x01}},
        {"01  ", {0x01, 0x00}},
        {"01  02", {0x01, 0x00, 0x02}},
        {"0x1F 123 1G ZZ", {0x1F, 0x23, 0x01, 0x00}},
        {"", {}},
        {"68 6A F1 01 00", {0x68, 0x6A, 0xF1, 0x01, 0x00}},
        {"\t7f 0X0a ff0", {0x7F, 0x0A, 0xF0}},
    };
    for (const auto& c : cases) {
        // The leftover 0xEE shows that the parser replaces the vector's content instead of
        // appending; without it the empty text would pass even if the output were never touched.
        std::vector<uint8_t> bytes{0xEE};
        EXPECT_TRUE(ParseCustomMessage(c.text, bytes)) << c.text;
        EXPECT_EQ(c.bytes, bytes) << '"' << c.text << '"';
    }
}

// Digits are read up to the first character that is not hexadecimal, and only the low byte is
// kept: "123" is 0x123 and gives 0x23, "1G" stops after the 1. "0x0x5" reads the 0 after its
// prefix and stops at the second x. The long piece would overflow any integer type, yet still
// gives its last two digits.
TEST(TerminalMessagesTest, HexPiecesKeepTheLowByteOfTheirLeadingDigits) {
    const struct {
        const char* piece;
        int value;
    } cases[] = {{"1F", 0x1F},  {"123", 0x23},  {"1G", 0x01},
                 {"ZZ", 0x00},  {"0x", 0x00},   {"0xZ", 0x00},
                 {"  9", 0x09}, {"-1", 0x00},   {"ABCDEF0123456789ABCDEF12", 0x12},
                 {"$81", 0x00}, {"0x0x5", 0x00}};
    for (const auto& c : cases) EXPECT_EQ(c.value, ParseTerminalHexByte(c.piece)) << c.piece;
}

TEST(TerminalMessagesTest, AMessageOfMoreThan255PiecesIsRefused) {
    // Joins the pieces with single spaces and puts none at the end, so the text holds exactly the
    // given number of pieces.
    const auto pieces = [](int count) {
        wxString text;
        for (int i = 0; i < count; ++i)
            text += wxString::Format(i == 0 ? "%02X" : " %02X", i & 0xFF);
        return text;
    };
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(ParseCustomMessage(pieces(255), bytes));
    ASSERT_EQ(255u, bytes.size());
    // Pieces count up from 00, so the last of 255 is 254, or 0xFE: none was lost or moved.
    EXPECT_EQ(0xFE, bytes[254]);
    EXPECT_FALSE(ParseCustomMessage(pieces(256), bytes));
    // The vector still held 255 bytes from the call before; a refusal has to empty it so that no
    // old message can be sent.
    EXPECT_TRUE(bytes.empty());
    // Empty pieces count as well: 256 of them from 255 spaces and one more piece.
    EXPECT_FALSE(ParseCustomMessage(wxString(' ', 255) + "01", bytes));
    // 254 spaces end 254 empty pieces and "01" is the 255th, the most a message may hold.
    EXPECT_TRUE(ParseCustomMessage(wxString(' ', 254) + "01", bytes));
    EXPECT_EQ(255u, bytes.size());
}

TEST(TerminalMessagesTest, BitmaskLengthIsTheUnbrokenRunOfCheckedBytesFromTheFirst) {
    // Array elements not listed in a row are false, so {true, true} means that bytes 3 to 8 are
    // unchecked.
    const struct {
        bool checked[kTerminalBitmaskBytes];
        size_t length;
        std::vector<std::string> items;
    } cases[] = {
        {{}, 0, {"(none)"}},
        {{true, true}, 2, {"(none)", "Byte 1", "Byte 2"}},
        {{true, false, true}, 1, {"(none)", "Byte 1"}},
        {{false, true, true}, 0, {"(none)"}},
        {{true, true, true, true, true, true, true, true},
         8,
         {"(none)", "Byte 1", "Byte 2", "Byte 3", "Byte 4", "Byte 5", "Byte 6", "Byte 7",
          "Byte 8"}},
    };
    // The choice list is tied to the length: "(none)" comes first, followed by one item for each
    // byte in the run. A checked byte after a gap, as in the third row, gets no item.
    for (const auto& c : cases) {
        EXPECT_EQ(c.length, BitmaskMessageLength(c.checked));
        std::vector<std::string> items;
        for (const wxString& item : BitmaskChoiceItems(c.checked))
            items.push_back(TerminalUtf8(item));
        EXPECT_EQ(c.items, items);
    }
}

TEST(TerminalMessagesTest, ByteFieldsReadWithoutTheirDollarSigns) {
    EXPECT_EQ("$81", TerminalUtf8(BitmaskFieldText(0x81)));
    EXPECT_EQ("$00", TerminalUtf8(BitmaskFieldText(0)));
    // Dollar signs are dropped wherever they stand, so "$$f$f" reads as "ff". An empty field
    // counts as 0, and of "$1FF" the low byte remains.
    const struct {
        const char* text;
        int value;
    } cases[] = {{"$81", 0x81}, {"$00", 0}, {"$$f$f", 0xFF}, {"", 0}, {"$1FF", 0xFF}};
    for (const auto& c : cases) EXPECT_EQ(c.value, BitmaskFieldValue(c.text)) << c.text;
}

TEST(TerminalMessagesTest, LogEntriesListEveryByteAndEndTheLine) {
    const uint8_t answer[] = {0x48, 0x6B, 0x10, 0x41, 0x00, 0xBE, 0x1F, 0xB8, 0x10};
    EXPECT_EQ("Received OBD-II message: $48 $6B $10 $41 $00 $BE $1F $B8 $10\n",
              TerminalUtf8(TerminalReceivedEntry(answer, sizeof(answer))));
    // A null pointer is fine with a length of 0; the entry then ends right after the colon, with
    // no trailing space.
    EXPECT_EQ("Received OBD-II message:\n", TerminalUtf8(TerminalReceivedEntry(nullptr, 0)));
    EXPECT_EQ("Sent OBD-II SAE-J1979 message: Mode: $01 Pid: $00\n",
              TerminalUtf8(TerminalJ1979SentEntry(1, 0)));
    EXPECT_EQ("Sent OBD-II custom message: $68 $6A $F1 $01 $0C\n",
              TerminalUtf8(TerminalCustomSentEntry({0x68, 0x6A, 0xF1, 0x01, 0x0C})));
    EXPECT_EQ("Sent OBD-II custom message:\n", TerminalUtf8(TerminalCustomSentEntry({})));
    EXPECT_EQ("Sent OBD-II bitmask message: $81 $00\n",
              TerminalUtf8(TerminalBitmaskSentEntry({0x81, 0x00})));

    // A received message holds up to 4 header and 256 data bytes: every one is shown.
    std::vector<uint8_t> longest(260);
    // The values wrap after 255, so the last four of the 260 bytes are 00 to 03 and a cut at 256
    // would show.
    for (size_t i = 0; i < longest.size(); ++i) longest[i] = static_cast<uint8_t>(i);
    const std::string entry = TerminalUtf8(TerminalReceivedEntry(longest.data(), longest.size()));
    // Each byte adds four characters, such as " $FF", and the line feed one more: 24 + 1040 + 1 =
    // 1065.
    EXPECT_EQ(std::string("Received OBD-II message:").size() + 260 * 4 + 1, entry.size());
    // 21 characters are the last five bytes at four each, plus the line feed.
    EXPECT_EQ(" $FF $00 $01 $02 $03\n", entry.substr(entry.size() - 21));
}

TEST(TerminalMessagesTest, TheReportListsEachLogLineEscaped) {
    // Every line feed becomes <br>, and the markup characters of the log text are escaped while
    // the page's own tags stay as they are.
    EXPECT_EQ(
        "<html> <head> <title></title> </head> <body>  <h3><u>OBD-II Terminal</u></h3><br>  <br>"
        "  <font face=Verdana size=-1>Sent OBD-II SAE-J1979 message: Mode: $01 Pid: $00<br>"
        "Received OBD-II message: $41 $00<br>a &lt;b&gt; &amp; &quot;c&quot;<br>  </font>"
        " </body></html>",
        TerminalUtf8(BuildTerminalReportHtml("Sent OBD-II SAE-J1979 message: Mode: $01 Pid: $00\n"
                                             "Received OBD-II message: $41 $00\n"
                                             "a <b> & \"c\"\n")));
    EXPECT_EQ(
        "<html> <head> <title></title> </head> <body>  <h3><u>OBD-II Terminal</u></h3><br>  <br>"
        "  <font face=Verdana size=-1>  </font> </body></html>",
        TerminalUtf8(BuildTerminalReportHtml("")));
}

TEST(TerminalMessagesTest, TextLinesAreSplitAtTheirLineFeeds) {
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {{"", {}}, {"a\n", {"a"}}, {"a\nb", {"a", "b"}}, {"\n\nc\n", {"", "", "c"}}};
    // A line feed ends a line rather than separating two, so "a\n" is one line and not two, while
    // blank lines in front of "c" are kept.
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        for (const wxString& line : SplitTextLines(c.text)) lines.push_back(TerminalUtf8(line));
        EXPECT_EQ(c.lines, lines) << c.text;
    }
}

}  // namespace

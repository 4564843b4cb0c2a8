// The terminal's plain parts: a custom message typed as hex pieces, the bitmask page's length,
// bits and byte texts, the log entries of sent and received messages and the report's page.
#ifndef ORV_TOOLS_CORE_TERMINAL_MESSAGES_H
#define ORV_TOOLS_CORE_TERMINAL_MESSAGES_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/string.h>

// The longest message a send command holds (its length is 8 bits wide).
constexpr size_t kTerminalMaxMessageBytes = 255;
// The bitmask page's bytes.
constexpr int kTerminalBitmaskBytes = 8;

// The low 8 bits of the piece read as an unsigned base-16 number from its start: leading white
// space skipped, an optional "0x" accepted, reading stopped at the first character that is not
// a hex digit; 0 when nothing converts.
uint8_t ParseTerminalHexByte(const wxString& piece);

// The text split at single spaces, one byte per piece (empty pieces are 00, a trailing single
// space ends the text); false, with bytes emptied, when it has more pieces than a message holds.
bool ParseCustomMessage(const wxString& text, std::vector<uint8_t>& bytes);

// The bitmask message's length: the checked boxes in an unbroken run from the first.
size_t BitmaskMessageLength(const bool (&checked)[kTerminalBitmaskBytes]);
// A byte field's value: its text with every "$" removed, read as a hex byte.
uint8_t BitmaskFieldValue(const wxString& fieldText);
// "$%02X".
wxString BitmaskFieldText(uint8_t value);
// The byte choice's items: "(none)", then the byte boxes' labels "Byte 1" on while checked
// (translated).
std::vector<wxString> BitmaskChoiceItems(const bool (&checked)[kTerminalBitmaskBytes]);
// "Byte k" (translated) of byte box index 0 to 7.
wxString BitmaskByteLabel(int index);

// The log entries, each ending with its line feed.
wxString TerminalJ1979SentEntry(uint8_t mode, uint8_t pid);
wxString TerminalCustomSentEntry(const std::vector<uint8_t>& bytes);
wxString TerminalBitmaskSentEntry(const std::vector<uint8_t>& bytes);
wxString TerminalReceivedEntry(const uint8_t* bytes, size_t length);

// The report's page of the log text: each line followed by "<br>", escaped.
wxString BuildTerminalReportHtml(const wxString& logText);
// The lines of a text whose lines each end with a line feed (a last line without one counts).
std::vector<wxString> SplitTextLines(const wxString& text);

#endif

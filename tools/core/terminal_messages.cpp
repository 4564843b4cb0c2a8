/*
 * Text typed by the user becomes message bytes here, and message bytes become log entries and a
 * report page. Custom pieces and bitmask fields share ParseTerminalHexByte, so both follow the
 * same lenient hex rules. The sent custom, sent bitmask and received entries share
 * TerminalByteRun, which gives them one layout and the closing line feed that SplitTextLines later
 * cuts at.
 */
#include "tools/core/terminal_messages.h"

#include <wx/intl.h>

#include "app/core/main_frame_rules.h"

namespace {

int TerminalHexDigit(wxUniChar c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a') + 10;
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A') + 10;
    return -1;
}

bool TerminalIsSpace(wxUniChar c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

wxString TerminalByteRun(const wxString& prefix, const uint8_t* bytes, size_t length) {
    wxString text = prefix;
    // Bytes 68 and 6A add " $68 $6A"; a length of 0 leaves just the prefix and the line feed.
    for (size_t i = 0; i < length; ++i) text += wxString::Format(" $%02X", bytes[i]);
    text += "\n";
    return text;
}

}  // namespace

uint8_t ParseTerminalHexByte(const wxString& piece) {
    size_t i = 0;
    const size_t n = piece.length();
    while (i < n && TerminalIsSpace(piece[i])) ++i;
    // Needs a character after the 0, so a lone "0" is still read as a digit, while "0x" alone
    // gives 0.
    if (i + 1 < n && piece[i] == '0' && (piece[i + 1] == 'x' || piece[i + 1] == 'X')) i += 2;
    // Only the low 8 bits are kept, so the sum may wrap as the number grows.
    unsigned value = 0;
    for (; i < n; ++i) {
        const int digit = TerminalHexDigit(piece[i]);
        if (digit < 0) break;
        // "1FF" goes 01, 1F, FF. Masking at each step gives the same result as masking at the end,
        // since higher digits do not affect the low 8 bits.
        value = (value * 16 + static_cast<unsigned>(digit)) & 0xFF;
    }
    return static_cast<uint8_t>(value);
}

bool ParseCustomMessage(const wxString& text, std::vector<uint8_t>& bytes) {
    bytes.clear();
    wxString rest = text;
    while (!rest.empty()) {
        // Tested before a piece is added, so 255 pieces pass and a 256th fails.
        if (bytes.size() == kTerminalMaxMessageBytes) {
            bytes.clear();
            return false;
        }
        const int space = rest.Find(' ');
        const wxString piece = space == wxNOT_FOUND ? rest : rest.Left(space);
        // "68  6A" with two spaces gives 68, 00, 6A, while "68 " leaves an empty rest and gives
        // just 68.
        rest = space == wxNOT_FOUND ? wxString() : rest.Mid(space + 1);
        bytes.push_back(ParseTerminalHexByte(piece));
    }
    return true;
}

// With boxes 1, 2 and 4 checked the length is 2, as box 3 breaks the run.
size_t BitmaskMessageLength(const bool (&checked)[kTerminalBitmaskBytes]) {
    size_t length = 0;
    while (length < kTerminalBitmaskBytes && checked[length]) ++length;
    return length;
}

uint8_t BitmaskFieldValue(const wxString& fieldText) {
    wxString digits = fieldText;
    // The hex reader stops at "$", so "$4F" would otherwise read as 0.
    digits.Replace("$", "");
    return ParseTerminalHexByte(digits);
}

wxString BitmaskFieldText(uint8_t value) { return wxString::Format("$%02X", value); }

wxString BitmaskByteLabel(int index) {
    // wxTRANSLATE only marks the labels for the message catalogue; the translation itself is
    // looked up at each call.
    static const char* const labels[kTerminalBitmaskBytes] = {
        wxTRANSLATE("Byte 1"), wxTRANSLATE("Byte 2"), wxTRANSLATE("Byte 3"), wxTRANSLATE("Byte 4"),
        wxTRANSLATE("Byte 5"), wxTRANSLATE("Byte 6"), wxTRANSLATE("Byte 7"), wxTRANSLATE("Byte 8")};
    return wxGetTranslation(labels[index]);
}

std::vector<wxString> BitmaskChoiceItems(const bool (&checked)[kTerminalBitmaskBytes]) {
    std::vector<wxString> items{_("(none)")};
    for (size_t k = 0; k < BitmaskMessageLength(checked); ++k)
        items.push_back(BitmaskByteLabel(static_cast<int>(k)));
    return items;
}

wxString TerminalJ1979SentEntry(uint8_t mode, uint8_t pid) {
    return wxString::Format(_("Sent OBD-II SAE-J1979 message: Mode: $%02X Pid: $%02X\n"), mode,
                            pid);
}

wxString TerminalCustomSentEntry(const std::vector<uint8_t>& bytes) {
    return TerminalByteRun(_("Sent OBD-II custom message:"), bytes.data(), bytes.size());
}

wxString TerminalBitmaskSentEntry(const std::vector<uint8_t>& bytes) {
    return TerminalByteRun(_("Sent OBD-II bitmask message:"), bytes.data(), bytes.size());
}

wxString TerminalReceivedEntry(const uint8_t* bytes, size_t length) {
    return TerminalByteRun(_("Received OBD-II message:"), bytes, length);
}

std::vector<wxString> SplitTextLines(const wxString& text) {
    std::vector<wxString> lines;
    size_t start = 0;
    // "a\n\nb" gives "a", an empty line and "b"; "a\n" gives only "a", because start then equals
    // the length.
    while (start < text.length()) {
        const size_t end = text.find('\n', start);
        if (end == wxString::npos) {
            lines.push_back(text.Mid(start));
            break;
        }
        lines.push_back(text.Mid(start, end - start));
        start = end + 1;
    }
    return lines;
}

wxString BuildTerminalReportHtml(const wxString& logText) {
    wxString html = "<html> <head> <title></title> </head> <body>";
    html += _("  <h3><u>OBD-II Terminal</u></h3><br>");
    html += "  <br>  <font face=Verdana size=-1>";
    // Escaped before the tag is added, so that "<br>" itself stays markup.
    for (const wxString& line : SplitTextLines(logText)) html += EscapeHtmlText(line) + "<br>";
    html += "  </font> </body></html>";
    return html;
}

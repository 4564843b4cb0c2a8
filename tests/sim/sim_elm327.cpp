/*
 * Plays an ELM-style interpreter on a serial line. OnBytes gathers characters into lines; OnLine
 * logs each line and hands it to AtCommand, which changes settings, or to Request, which opens a
 * protocol through Connect when none is open, asks the vehicle and formats the replies. Text
 * leaves through Out, which adds line feeds, and OutRaw, which turns it into noise when the two
 * line rates differ. OnBytes holds the state mutex for the whole exchange, sleeps included, so the
 * private helpers take no lock and the public getters wait for it to end.
 */
#include "tests/sim/sim_elm327.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace sim {
namespace {

// ECU source addresses: engine, transmission.
const uint8_t kElmEcuAddress[Vehicle::kMaxEcus] = {0x10, 0x18};
// Has to differ from the ECU indexes and from Vehicle::kAllEcus, because Request skips the vehicle
// on this value.
const int kNoEcu = -2;

// The chip's own times (reset, bus initialisation, protocol search, the vehicle's answer, its
// time-out): the sleeps stand for a slow device, they synchronise nothing.
void SleepMs(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool ElmIsCan(int protocol) { return protocol >= 6 && protocol <= 9; }
bool ElmIs29Bit(int protocol) { return protocol == 7 || protocol == 9; }
bool IsIso(int protocol) { return protocol >= 3 && protocol <= 5; }
bool IsJ1850(int protocol) { return protocol == 1 || protocol == 2; }

// Lower-case digits give -1; OnLine turns commands into upper case before they get here.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool AllHex(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return HexValue(c) >= 0; });
}

// A hexadecimal argument of exactly `digits` digits (0 for any count of one or two).
bool ParseHex(const std::string& s, size_t digits, unsigned* value) {
    // On failure *value is left untouched, so callers have to test the result before they use it.
    if (s.empty() || (digits != 0 && s.size() != digits) || (digits == 0 && s.size() > 2) ||
        !AllHex(s)) {
        return false;
    }
    *value = 0;
    for (char c : s) *value = *value * 16 + static_cast<unsigned>(HexValue(c));
    return true;
}

// A protocol argument: a digit 1-9 (0 allowed where `zero_ok`).
int ProtocolDigit(const std::string& s, bool zero_ok) {
    if (s.size() != 1 || s[0] < '0' || s[0] > '9') return -1;
    int n = s[0] - '0';
    return n == 0 && !zero_ok ? -1 : n;
}

// SAE J1850 CRC-8: polynomial x^8 + x^4 + x^3 + x^2 + 1, preset and inverted.
uint8_t J1850Crc(const std::vector<uint8_t>& bytes) {
    // Bits go in highest first. 0x1D is the polynomial without its x^8 term, which the shift
    // pushes out of the byte.
    uint8_t crc = 0xFF;
    for (uint8_t b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 0x80) ? static_cast<uint8_t>((crc << 1) ^ 0x1D)
                               : static_cast<uint8_t>(crc << 1);
    }
    return static_cast<uint8_t>(~crc);
}

uint8_t IsoChecksum(const std::vector<uint8_t>& bytes) {
    // The sum is kept modulo 256: 48 6B 10 41 00 adds up to 0x104 and gives 04.
    unsigned sum = 0;
    for (uint8_t b : bytes) sum += b;
    return static_cast<uint8_t>(sum);
}

bool ParseVersion(const std::string& id, int* major, int* minor) {
    // Takes the first "v", digit, point, digit, so "ELM327 v1.5" gives 1 and 5. Writing the bound
    // as i + 3 < size also holds for texts shorter than four characters. Without a match both
    // outputs keep their values.
    for (size_t i = 0; i + 3 < id.size(); ++i) {
        if ((id[i] == 'v' || id[i] == 'V') && isdigit(static_cast<unsigned char>(id[i + 1])) &&
            id[i + 2] == '.' && isdigit(static_cast<unsigned char>(id[i + 3]))) {
            *major = id[i + 1] - '0';
            *minor = id[i + 3] - '0';
            return true;
        }
    }
    return false;
}

}  // namespace

Elm327::Elm327(Link* link, Vehicle* vehicle) : Elm327(link, vehicle, Config()) {}

Elm327::Elm327(Link* link, Vehicle* vehicle, const Config& config)
    : Adaptor(link), vehicle_(vehicle), config_(config) {
    const std::string& id = config_.identity;
    if (id.find("AGV") != std::string::npos) {
        dialect_ = kAgv;
    } else if (id.find("OBDKey") != std::string::npos) {
        dialect_ = kObdKey;
    } else if (id.find("OBDPro") != std::string::npos) {
        dialect_ = kObdPro;
    } else {
        dialect_ = kElm;
    }
    if (id.compare(0, 6, "ELM320") == 0) {
        chip_protocols_ = {1};
    } else if (id.compare(0, 6, "ELM322") == 0) {
        chip_protocols_ = {2};
    } else if (id.compare(0, 6, "ELM323") == 0 || id.find("AGV2055") != std::string::npos) {
        // Connect tells the ISO chip from the J1850 chips by this list having more than one entry.
        chip_protocols_ = {3, 4, 5};
    } else {
        chip_protocols_ = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    }
    ParseVersion(id, &major_, &minor_);
    ResetState();
    // A new chip has no stored protocol, so it starts on automatic whatever ResetState took from
    // memory.
    saved_ = 0;
    setting_ = 0;
    setting_auto_ = true;
    SetPaced(config_.paced);
}

// Stops while this class is still whole, so that OnBytes does not run on members already
// destroyed.
Elm327::~Elm327() { Stop(); }

// Texts are used in the order queued, one for each well-formed request. AT commands and malformed
// requests use none up, and Request adds the closing returns and the prompt.
void Elm327::ForceAnswer(const std::string& text) {
    std::lock_guard<std::mutex> lock(state_mutex_);
    forced_.push_back(text);
}

void Elm327::SetSplitPrompt(int gap_ms) {
    std::lock_guard<std::mutex> lock(state_mutex_);
    split_prompt_ms_ = gap_ms;
}

std::vector<Elm327::Command> Elm327::Commands() const {
    std::lock_guard<std::mutex> lock(state_mutex_);
    return commands_;
}

// Gives lines as they were typed, before OnLine strips spaces and changes case. A bare carriage
// return shows up as an empty string.
std::vector<std::string> Elm327::HeardLines() const {
    std::lock_guard<std::mutex> lock(state_mutex_);
    std::vector<std::string> lines;
    for (const Command& c : commands_) {
        if (c.heard) lines.push_back(c.line);
    }
    return lines;
}

void Elm327::ClearCommands() {
    std::lock_guard<std::mutex> lock(state_mutex_);
    commands_.clear();
}

bool Elm327::EchoOn() const {
    std::lock_guard<std::mutex> lock(state_mutex_);
    return echo_;
}

bool Elm327::HeadersOn() const {
    std::lock_guard<std::mutex> lock(state_mutex_);
    return headers_;
}

bool Elm327::LineFeedsOn() const {
    std::lock_guard<std::mutex> lock(state_mutex_);
    return linefeeds_;
}

unsigned Elm327::UartBaud() const {
    std::lock_guard<std::mutex> lock(state_mutex_);
    return uart_baud_;
}

int Elm327::CurrentProtocol() const {
    std::lock_guard<std::mutex> lock(state_mutex_);
    return current_;
}

uint8_t Elm327::TimeoutValue() const {
    std::lock_guard<std::mutex> lock(state_mutex_);
    return timeout_;
}

std::string Elm327::HeaderText() const {
    std::lock_guard<std::mutex> lock(state_mutex_);
    return header_text_;
}

// What ATZ (and power-up) restores. The protocol comes back from memory when memory is on.
void Elm327::ResetState() {
    // The memory switch, the saved protocol and the last command are not touched, so they outlive
    // an ATZ.
    uart_baud_ = config_.baud;
    echo_ = true;
    linefeeds_ = false;
    headers_ = false;
    spaces_ = true;
    timeout_ = 0x32;
    brt_ms_ = 75;
    // With memory on and 6 saved the chip comes back fixed on protocol 6; with memory off or
    // nothing saved it comes back automatic.
    setting_ = memory_ ? saved_ : 0;
    setting_auto_ = setting_ == 0;
    // Zero means no protocol is open, which makes the next request go through Connect again.
    current_ = 0;
    current_auto_ = false;
    header_set_ = false;
    header_text_.clear();
    line_.clear();
    line_garbled_ = false;
}

unsigned Elm327::DriverRate() const {
    LineSettings line;
    return GetLineSettings(&line) ? line.baud : 0;
}

// Within the 3% a UART tolerates; sockets have no rate.
bool Elm327::RateMatches() const {
    LineSettings line;
    if (uart_baud_ == 0 || !GetLineSettings(&line)) return true;
    // Larger minus smaller, since unsigned values would wrap below zero. The tolerance is 3% of
    // the chip's rate, multiplied out to stay in integers: at 9600 a difference of 288 still
    // passes and 289 does not.
    unsigned diff = line.baud > uart_baud_ ? line.baud - uart_baud_ : uart_baud_ - line.baud;
    return diff * 100 <= uart_baud_ * 3;
}

void Elm327::OutRaw(const std::string& bytes) {
    if (RateMatches()) {
        Reply(bytes);
        return;
    }
    // Characters sent at a rate the other side does not listen at arrive as noise.
    std::string noise;
    // The length stays the same, but with the top bit set no byte can pass for a carriage return
    // or a prompt: 0x3E becomes 0xBE.
    for (char c : bytes) noise += static_cast<char>(static_cast<uint8_t>(c) | 0x80);
    Reply(noise);
}

void Elm327::Out(const std::string& text) {
    std::string bytes;
    for (char c : text) {
        bytes += c;
        if (c == '\r' && linefeeds_) bytes += '\n';
    }
    // Only text that ends in the prompt is split; the rest of it goes out first and the prompt
    // follows after the gap, as a separate write.
    if (split_prompt_ms_ > 0 && !bytes.empty() && bytes.back() == '>') {
        bytes.pop_back();
        if (!bytes.empty()) OutRaw(bytes);
        SleepMs(split_prompt_ms_);
        OutRaw(">");
        return;
    }
    if (!bytes.empty()) OutRaw(bytes);
}

void Elm327::OnBytes(const uint8_t* data, size_t size) {
    std::lock_guard<std::mutex> lock(state_mutex_);
    const bool heard = RateMatches();
    for (size_t i = 0; i < size; ++i) {
        const uint8_t b = data[i];
        // One byte at the wrong rate spoils its whole line, the closing return included. The mark
        // is a member because a line can be spread over several calls.
        if (!heard) line_garbled_ = true;
        if (b == '\r') {
            std::string line;
            // The line and its mark are taken out before OnLine runs, so the next line starts
            // empty whatever the command does to the state.
            line.swap(line_);
            bool line_heard = !line_garbled_;
            line_garbled_ = false;
            previous_control_ = 0;
            OnLine(line, line_heard);
            continue;
        }
        if (b < 0x20 || b == 0x7F) {
            // Control characters are ignored, except the two probe bytes of a Ready-or-Not adaptor.
            if (heard && config_.ready_or_not && previous_control_ == 0x01 && b == 0x03) {
                // The length is passed because the answer ends in zero bytes, at which a plain C
                // string would stop. The two probe bytes must follow each other directly, though
                // they may come in separate calls.
                OutRaw(std::string("\x01\x83\x00\x00", 4));
                previous_control_ = 0;
            } else {
                previous_control_ = b;
            }
            continue;
        }
        previous_control_ = 0;
        line_ += static_cast<char>(b);
    }
}

void Elm327::OnLine(const std::string& raw, bool heard) {
    // Logged before the test, so that Commands also shows lines sent at the wrong rate, along with
    // that rate.
    commands_.push_back({DriverRate(), heard, raw});
    if (!heard) return;
    // Fixed before the command runs: ATE0 is itself still echoed and ATE1 is not. The echo is the
    // raw text, spaces and case included.
    const std::string echo = echo_ ? raw + "\r" : std::string();
    // A carriage return alone repeats the last command, as the chip's data sheet says.
    std::string cmd;
    for (char c : raw.empty() ? last_command_ : raw) {
        // "at sh 7e0" becomes "ATSH7E0", so the matching further on needs just one spelling.
        if (c != ' ') cmd += static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    // A line of spaces leaves the last command in place and gets a bare prompt.
    if (!cmd.empty()) last_command_ = cmd;
    if (cmd.empty()) {
        Out(echo + ">");
    } else if (cmd.compare(0, 2, "AT") == 0) {
        // The echo is handed over because commands that change the rate or reset the chip must
        // write it themselves, before the change.
        std::string answer = AtCommand(cmd.substr(2), echo);
        if (!answer.empty()) Out(echo + answer + "\r\r>");
    } else {
        Request(cmd, echo);
    }
}

// The answer text of an AT command, or empty when the command wrote its own answer.
std::string Elm327::AtCommand(const std::string& cmd, const std::string& echo) {
    const bool agv_like = dialect_ == kAgv || dialect_ == kObdKey;
    // Matches the name plus exactly one digit, 0 or 1. "E0" fits, while "E" and "E00" fall through
    // to the final "?". The value is written only on a match.
    auto flag = [&](const char* name, bool* value) -> bool {
        std::string n(name);
        if (cmd.size() != n.size() + 1 || cmd.compare(0, n.size(), n) != 0) return false;
        if (cmd.back() != '0' && cmd.back() != '1') return false;
        *value = cmd.back() == '1';
        return true;
    };
    auto starts = [&](const char* prefix) { return cmd.compare(0, strlen(prefix), prefix) == 0; };
    bool on = false;

    if (cmd == "Z" || cmd == "WS") {
        // The echo leaves under the old rate and line-feed setting; the identity follows under the
        // restored ones.
        Out(echo);
        SleepMs(config_.reset_ms);
        ResetState();
        Out("\r\r" + config_.identity + "\r\r>");
        return std::string();
    }
    if (cmd == "I") return config_.identity;
    if (cmd == "@1") return "OBDII to RS232 Interpreter";
    if (cmd == "RV") return "12.6V";
    // Echo, line feeds, the line rate and the open protocol stay as they are, unlike after ATZ.
    if (cmd == "D") {
        headers_ = false;
        spaces_ = true;
        timeout_ = 0x32;
        header_set_ = false;
        header_text_.clear();
        return "OK";
    }
    if (flag("E", &on)) {
        echo_ = on;
        return "OK";
    }
    if (flag("L", &on)) {
        linefeeds_ = on;
        return "OK";
    }
    if (flag("H", &on)) {
        headers_ = on;
        return "OK";
    }
    if (flag("S", &on)) {
        spaces_ = on;
        return "OK";
    }
    if (Is327() && flag("M", &on)) {
        memory_ = on;
        return "OK";
    }
    // Accepted but stored nowhere: FormatReply gives the same lines for either value.
    if (Is327() && !agv_like && flag("CAF", &on)) return "OK";
    if (Is327() && agv_like && flag("CA", &on)) return "OK";
    if (starts("ST") && !agv_like) {
        unsigned value;
        if (!ParseHex(cmd.substr(2), 2, &value)) return "?";
        timeout_ = static_cast<uint8_t>(value);
        return "OK";
    }
    // The argument is checked for form and then dropped.
    if (starts("SW")) {
        unsigned value;
        return ParseHex(cmd.substr(2), 2, &value) ? "OK" : "?";
    }
    if (starts("SH")) {
        const std::string arg = cmd.substr(2);
        if ((arg.size() != 3 && arg.size() != 6) || !AllHex(arg)) return "?";
        // Padding puts an 11-bit identifier into the last two header bytes, where Target looks for
        // it: "7E0" becomes 00 07 E0. HeaderText still returns what was typed.
        std::string six = arg.size() == 3 ? "000" + arg : arg;
        for (int i = 0; i < 3; ++i) {
            header_[i] = static_cast<uint8_t>(HexValue(six[2 * i]) * 16 + HexValue(six[2 * i + 1]));
        }
        header_set_ = true;
        header_text_ = arg;
        return "OK";
    }
    // With setting 0 no protocol is selected, so an idle chip stays unconnected and the next
    // request still runs Connect.
    if (cmd == "BI") {
        // Bypass the initialisation: the selected protocol counts as connected from now on.
        if (setting_ != 0) current_ = setting_;
        return "OK";
    }
    if (Is327()) {
        if (cmd == "PC") {
            current_ = 0;
            return "OK";
        }
        // SP h, SP Ah (and SPA h), TP h, TP Ah; PA h on the AGV and OBDKey.
        const bool sp = !agv_like && starts("SP");
        const bool tp = starts("TP");
        const bool pa = agv_like && starts("PA");
        if (sp || tp || pa) {
            std::string arg = cmd.substr(2);
            bool automatic = pa;
            if (!pa && !arg.empty() && arg[0] == 'A') {
                automatic = true;
                arg = arg.substr(1);
            }
            // SP0, SPA0 and TPA0 are accepted, while TP0 is refused with "?".
            int n = ProtocolDigit(arg, sp || automatic);
            if (n < 0) return "?";
            // Nothing goes on the bus yet. Clearing current_ below makes the next request connect,
            // and saved_ changes only once that succeeds with memory on. SP6 is fixed on 6; SPA6
            // searches and can end on another protocol.
            setting_ = n;
            setting_auto_ = automatic || n == 0;
            current_ = 0;
            return "OK";
        }
        if (cmd == "DP") return Describe(current_ != 0 ? current_ : setting_);
        const bool dpn = dialect_ == kAgv ? cmd == "N" : cmd == "DPN";
        if (dpn) {
            // An open protocol takes precedence over the setting, and so does its own automatic
            // mark. After a search that found 6 the answer is "A6", or "F6" on an AGV; after SP6
            // it is "6".
            int n = current_ != 0 ? current_ : setting_;
            bool automatic = current_ != 0 ? current_auto_ : setting_auto_;
            std::string text = automatic ? (dialect_ == kAgv ? "F" : "A") : "";
            return text + static_cast<char>('0' + n);
        }
    }
    if (starts("BRT")) {
        unsigned value;
        if (!ParseHex(cmd.substr(3), 2, &value)) return "?";
        // The argument counts steps of 5 ms, so 0F gives the default 75 ms. Zero stands for 256
        // steps.
        brt_ms_ = value == 0 ? 1280 : value * 5;
        return "OK";
    }
    if (starts("BRD")) {
        unsigned divisor;
        const bool genuine =
            dialect_ == kElm && Is327() && (major_ > 1 || (major_ == 1 && minor_ >= 2));
        // The lower limit of 8 caps the rate at 500000 baud and keeps zero out of the division in
        // BaudDivisor. A refused command leaves the rate alone.
        if (!genuine || !config_.baud_divisor || !ParseHex(cmd.substr(3), 2, &divisor) ||
            divisor < 8) {
            return "?";
        }
        BaudDivisor(divisor, echo);
        return std::string();
    }
    if (dialect_ == kObdPro && starts("SCS")) {
        static const unsigned kRates[] = {9600, 14400, 19200, 38400, 57600, 115200, 128000};
        int code = ProtocolDigit(cmd.substr(3), false);
        if (code < 1 || code > 7) return "?";
        // Answered before the switch, so the driver can read the OK at the old rate. Unlike BRD,
        // the new rate holds at once with no confirmation.
        Out(echo + "OK\r\r>");
        uart_baud_ = kRates[code - 1];
        return std::string();
    }
    return "?";
}

// ATBRD: "OK" at the old rate, then the identification at the new rate; the new rate holds
// only when the driver confirms with a carriage return at that rate within the BRT time.
void Elm327::BaudDivisor(unsigned divisor, const std::string& echo) {
    const unsigned old_baud = uart_baud_;
    Out(echo + "OK\r");
    // A divisor of hex 23 is 35 and gives 114285 baud, which RateMatches accepts for a driver at
    // 115200.
    uart_baud_ = 4000000u / divisor;
    // The driver switches its side once it has read the OK.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(brt_ms_);
    while (!RateMatches() && std::chrono::steady_clock::now() < deadline) SleepMs(1);
    // Sent even when the driver has not followed in time; OutRaw then delivers it as noise.
    Out(config_.identity + "\r");
    bool confirmed = false;
    // The wait for the confirmation gets a full BRT time of its own, counted from after the
    // identification.
    deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(brt_ms_);
    while (!confirmed && std::chrono::steady_clock::now() < deadline) {
        uint8_t buffer[64];
        // Read straight from the link, because this runs inside OnBytes and the confirmation
        // cannot arrive there as a line. Bytes other than a carriage return are dropped.
        int n = link()->Read(buffer, sizeof buffer, 1);
        if (n < 0) return;
        for (int i = 0; i < n; ++i) {
            if (buffer[i] == '\r') {
                // Logged as an empty line with the driver's rate, so that a test can see at which
                // rate the confirmation came.
                commands_.push_back({DriverRate(), RateMatches(), std::string()});
                confirmed = RateMatches();
            }
        }
    }
    if (confirmed) {
        Out("OK\r\r>");
    } else {
        // Restored before the prompt goes out, so that a driver which is back at the old rate can
        // read it.
        uart_baud_ = old_baud;
        Out("\r>");
    }
}

std::string Elm327::Describe(int protocol) const {
    // The empty first entry lets the protocol number serve directly as the index, in both tables.
    static const char* const kElmTexts[] = {
        "",
        "SAE J1850 PWM",
        "SAE J1850 VPW",
        "ISO 9141-2",
        "ISO 14230-4 (KWP 5BAUD)",
        "ISO 14230-4 (KWP FAST)",
        "ISO 15765-4 (CAN 11/500)",
        "ISO 15765-4 (CAN 29/500)",
        "ISO 15765-4 (CAN 11/250)",
        "ISO 15765-4 (CAN 29/250)",
    };
    static const char* const kObdKeyTexts[] = {
        "",
        "SAE J1850 PWM (41.6 Kbaud)",
        "SAE J1850 VPW (10.4 Kbaud)",
        "ISO 9141-2 (5 baud init)",
        "ISO 14230-4 KWP (slow init)",
        "ISO 14230-4 KWP (fast init)",
        "ISO 15765-4 CAN (11 bit ID, 500K baud)",
        "ISO 15765-4 CAN (29 bit ID, 500K baud)",
        "ISO 15765-4 CAN (11 bit ID, 250K baud)",
        "ISO 15765-4 CAN (29 bit ID, 250K baud)",
    };
    if (protocol < 1 || protocol > 9) return "AUTO";
    std::string text = dialect_ == kObdKey ? kObdKeyTexts[protocol] : kElmTexts[protocol];
    // The mark follows the open protocol if there is one, else the setting: after SPA6 the text is
    // "AUTO, ISO 15765-4 (CAN 11/500)".
    const bool automatic = current_ != 0 ? current_auto_ : setting_auto_;
    return automatic ? "AUTO, " + text : text;
}

bool Elm327::Supports(int protocol) const {
    return std::find(chip_protocols_.begin(), chip_protocols_.end(), protocol) !=
           chip_protocols_.end();
}

// The ECU the header addresses, Vehicle::kAllEcus for a functional header, kNoEcu for none.
int Elm327::Target() const {
    // The header bytes mean different things on each bus, so Request calls this after Connect has
    // set current_.
    if (!header_set_) return Vehicle::kAllEcus;
    auto by_address = [](uint8_t address) {
        for (int i = 0; i < Vehicle::kMaxEcus; ++i) {
            if (kElmEcuAddress[i] == address) return i;
        }
        return kNoEcu;
    };
    if (ElmIsCan(current_) && !ElmIs29Bit(current_)) {
        // The mask keeps the 11 identifier bits: a header of 00 07 E1 gives 7E1 and so ECU 1.
        unsigned id = ((header_[1] << 8) | header_[2]) & 0x7FF;
        if (id == 0x7DF) return Vehicle::kAllEcus;
        if (id >= 0x7E0 && id < 0x7E0 + Vehicle::kMaxEcus) return static_cast<int>(id - 0x7E0);
        return kNoEcu;
    }
    if (ElmIs29Bit(current_)) {
        // DB 33 F1 addresses all ECUs and DA 10 F1 only the engine.
        if (header_[0] == 0xDB && header_[1] == 0x33) return Vehicle::kAllEcus;
        return header_[0] == 0xDA ? by_address(header_[1]) : kNoEcu;
    }
    // Outside CAN the second byte is the target: 6A and 33 are the functional addresses, anything
    // else has to be an ECU's own.
    if (header_[1] == 0x6A || header_[1] == 0x33) return Vehicle::kAllEcus;
    return by_address(header_[1]);
}

std::string Elm327::Bytes(const std::vector<uint8_t>& bytes) const {
    std::string text;
    char hex[4];
    for (uint8_t b : bytes) {
        snprintf(hex, sizeof hex, "%02X", b);
        text += hex;
        // The last byte gets its space too, so a spaced line ends in a space before the return.
        if (spaces_) text += ' ';
    }
    return text;
}

// The lines of one ECU's answer on the connected protocol, each ending in a carriage return.
std::string Elm327::FormatReply(const EcuReply& reply) const {
    const uint8_t address = kElmEcuAddress[reply.ecu];
    const std::vector<uint8_t>& data = reply.data;
    if (!ElmIsCan(current_)) {
        std::vector<uint8_t> frame;
        if (current_ == 1) {
            frame = {0x41, 0x6B, address};
        } else if (current_ == 2 || current_ == 3) {
            frame = {0x48, 0x6B, address};
        } else {
            // The low six bits carry the data length: six data bytes give 86 F1 10.
            frame = {static_cast<uint8_t>(0x80 | (data.size() & 0x3F)), 0xF1, address};
        }
        frame.insert(frame.end(), data.begin(), data.end());
        // The check byte covers header and data, so it has to be computed before headers off cuts
        // the frame down to the data.
        frame.push_back(IsJ1850(current_) ? J1850Crc(frame) : IsoChecksum(frame));
        if (!headers_) frame.assign(data.begin(), data.end());
        return Bytes(frame) + "\r";
    }
    std::string id;
    if (ElmIs29Bit(current_)) {
        id = Bytes({0x18, 0xDA, 0xF1, address});
    } else if (dialect_ == kObdKey) {
        // The OBDKey prints the identifier as two bytes, 07 E8, where the others print the three
        // digits 7E8.
        id = Bytes({0x07, static_cast<uint8_t>(0xE8 + reply.ecu)});
    } else {
        char text[8];
        snprintf(text, sizeof text, "%03X", 0x7E8 + reply.ecu);
        id = std::string(text) + (spaces_ ? " " : "");
    }
    // ISO 15765-2 frames: a single frame, or a first frame and consecutive frames padded to 8.
    std::vector<std::vector<uint8_t>> frames;
    if (data.size() <= 7) {
        std::vector<uint8_t> f = {static_cast<uint8_t>(data.size())};
        f.insert(f.end(), data.begin(), data.end());
        frames.push_back(f);
    } else {
        // Twenty data bytes give 10 14 with six bytes, then 21 and 22 with seven each.
        std::vector<uint8_t> f = {static_cast<uint8_t>(0x10 | ((data.size() >> 8) & 0x0F)),
                                  static_cast<uint8_t>(data.size())};
        f.insert(f.end(), data.begin(), data.begin() + 6);
        frames.push_back(f);
        uint8_t sequence = 1;
        for (size_t pos = 6; pos < data.size(); pos += 7) {
            std::vector<uint8_t> c = {static_cast<uint8_t>(0x20 | (sequence++ & 0x0F))};
            size_t end = std::min(data.size(), pos + 7);
            c.insert(c.end(), data.begin() + pos, data.begin() + end);
            c.resize(8, 0x00);
            frames.push_back(c);
        }
    }
    std::string text;
    if (headers_) {
        for (const std::vector<uint8_t>& f : frames) text += id + Bytes(f) + "\r";
        return text;
    }
    // Taken from the data and not from the frame, which leaves out the length byte.
    if (frames.size() == 1) return Bytes(std::vector<uint8_t>(data.begin(), data.end())) + "\r";
    // Without headers a multi-frame answer is its length and numbered lines.
    char length[8];
    snprintf(length, sizeof length, "%03X", static_cast<unsigned>(data.size()));
    text = std::string(length) + "\r";
    for (size_t i = 0; i < frames.size(); ++i) {
        std::vector<uint8_t> body(frames[i].begin() + (i == 0 ? 2 : 1), frames[i].end());
        char number[8];
        snprintf(number, sizeof number, "%X:", static_cast<unsigned>(i & 0x0F));
        text += std::string(number) + (spaces_ ? " " : "") + Bytes(body) + "\r";
    }
    return text;
}

// Opens the protocol for the first request: the search, a bus initialisation or a fixed
// protocol. On failure the error text is appended to *out.
bool Elm327::Connect(std::string* out) {
    // On failure current_ stays 0, so the next request tries again. A configured protocol of 0, or
    // one the chip lacks, counts as no vehicle.
    const int car = config_.protocol;
    const bool car_ok = car >= 1 && car <= 9 && Supports(car);
    if (!Is327()) {
        // The single-protocol chips find their vehicle on the first request.
        const bool iso = chip_protocols_.size() > 1;
        if (iso) {
            *out += "BUS INIT: ";
            // What is ready, the echo included, goes out before the sleep, so the driver sees
            // progress while the bus wakes. Clearing *out keeps the caller from sending it twice.
            Out(*out);
            out->clear();
            SleepMs(config_.bus_init_ms);
            *out += car_ok ? "...OK\r" : "...ERROR";
        }
        if (!car_ok) {
            if (!iso) *out += "NO DATA";
            return false;
        }
        current_ = car;
        return true;
    }
    if (setting_auto_) {
        *out += "SEARCHING...\r";
        Out(*out);
        out->clear();
        // An ISO vehicle makes the search longer by its bus initialisation.
        SleepMs(config_.search_ms + (car_ok && IsIso(car) ? config_.bus_init_ms : 0));
        if (!car_ok) {
            *out += "UNABLE TO CONNECT";
            return false;
        }
        current_ = car;
        current_auto_ = true;
        // Kept for the next ResetState; until then the setting itself remains automatic.
        if (memory_) saved_ = car;
        return true;
    }
    const int p = setting_;
    if (IsIso(p)) {
        *out += "BUS INIT: ";
        Out(*out);
        out->clear();
        SleepMs(config_.bus_init_ms);
        // A fixed setting is 1 to 9, so this also catches a configured protocol of 0.
        if (p != car) {
            *out += "...ERROR";
            return false;
        }
        *out += "...OK\r";
    } else if (p != car) {
        // A wrong CAN protocol fails at once, whereas a wrong J1850 one is noticed only when the
        // time-out has passed.
        if (ElmIsCan(p)) {
            *out += "CAN ERROR";
        } else {
            Out(*out);
            out->clear();
            SleepMs(static_cast<int>(WaitMs()));
            *out += "NO DATA";
        }
        return false;
    }
    current_ = p;
    current_auto_ = false;
    if (memory_) saved_ = p;
    return true;
}

void Elm327::Request(const std::string& cmd, const std::string& echo) {
    const bool genuine = dialect_ == kElm && Is327();
    // From version 1.3 an odd last digit is the number of answers to wait for; other chips refuse
    // an odd count of digits.
    const bool count_digit = genuine && (major_ > 1 || (major_ == 1 && minor_ >= 3));
    std::string digits = cmd;
    unsigned limit = 0;
    if (!AllHex(digits) || (digits.size() % 2 != 0 && !count_digit)) {
        Out(echo + "?\r\r>");
        return;
    }
    if (digits.size() % 2 != 0) {
        // "010C1" asks for 01 0C and one answer. A last digit of 0 sets no limit.
        limit = static_cast<unsigned>(HexValue(digits.back()));
        digits.pop_back();
    }
    std::vector<uint8_t> request;
    for (size_t i = 0; i + 1 < digits.size(); i += 2) {
        request.push_back(static_cast<uint8_t>(HexValue(digits[i]) * 16 + HexValue(digits[i + 1])));
    }
    // Seven bytes are the most that a single CAN frame carries. A lone digit leaves no request at
    // all and is refused here too.
    if (request.empty() || request.size() > 7) {
        Out(echo + "?\r\r>");
        return;
    }
    std::string out = echo;
    // Comes before Connect, so a forced answer needs no vehicle and leaves the protocol state
    // alone.
    if (!forced_.empty()) {
        out += forced_.front() + "\r\r>";
        forced_.pop_front();
        Out(out);
        return;
    }
    if (current_ == 0 && !Connect(&out)) {
        Out(out + "\r\r>");
        return;
    }
    // Applies to service 01 and looks at the first PID only. The answer comes without the time-out
    // wait.
    if (request.size() >= 2 && request[0] == 0x01 &&
        std::find(config_.no_data_pids.begin(), config_.no_data_pids.end(), request[1]) !=
            config_.no_data_pids.end()) {
        Out(out + "NO DATA\r\r>");
        return;
    }
    std::vector<EcuReply> replies;
    const int target = Target();
    // After ATBI the open protocol can be another than the vehicle's; then no one answers and the
    // result is "NO DATA".
    if (current_ == config_.protocol && target != kNoEcu) {
        replies = vehicle_->Answer(request, target, ElmIsCan(current_));
    }
    SleepMs(config_.vehicle_ms);
    unsigned sent = 0;
    for (const EcuReply& reply : replies) {
        if (limit != 0 && sent == limit) break;
        // Sends the earlier answer before the pause, so the driver sees a real gap between two
        // ECUs.
        if (sent > 0 && config_.later_ecu_ms > 0) {
            Out(out);
            out.clear();
            SleepMs(config_.later_ecu_ms);
        }
        out += FormatReply(reply);
        ++sent;
    }
    // Reaching the requested count skips the time-out, so the prompt follows the last answer
    // directly.
    if (limit == 0 || sent < limit) {
        // Without the count the chip listens for further answers until its time-out.
        Out(out);
        out.clear();
        SleepMs(static_cast<int>(WaitMs()));
    }
    if (sent == 0) out += "NO DATA\r";
    // Each answer already ends in a return, so one more makes the blank line before the prompt.
    Out(out + "\r>");
}

}  // namespace sim

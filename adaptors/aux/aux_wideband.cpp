// The drivers that read until the line is quiet and parse each batch on its own: LM-1/LC-1,
// AEM UEGO and TechEdge.
#include <cstdlib>
#include <string>

#include "adaptors/aux/aux_devices.h"
#include "adaptors/ports/serial_port.h"
#include "engine/core/obdii_log.h"

namespace {

// All three drivers in this unit log at this level. The packet dumps compare it with the current
// level before they loop, so the per-word log calls are not made when tracing is off.
const uint32_t kWidebandDriverLevel = 7;

// The bits of the word selected by the mask, packed together lowest first.
uint32_t GatherBits(uint32_t word, uint32_t mask) {
    // Only the low 16 bits are examined. With mask 0x017F, word 0x0113 gives 0x13 from bits 0 to
    // 6, and bit 8 lands on output bit 7, so the result is 19 + 128 = 147.
    uint32_t out = 0;
    uint32_t bit = 0;
    for (uint32_t i = 0; i < 16; ++i) {
        // The output position does not advance for a bit outside the mask; that is what closes the
        // gap.
        if (!(mask & (1u << i))) continue;
        if (word & (1u << i)) out |= 1u << bit;
        ++bit;
    }
    return out;
}

// Turns the raw lambda field into a number according to the function code. The code comes from
// four bits, so 8 to 15 are possible and end in the default case. The LM-1 and LC-1 readings share
// this and differ only for code 7.
double LambdaByFunction(const ObdiiAuxInputLm1::Fields& f, bool lc1) {
    switch (f.function) {
        // A raw 500 reads as 500 * 0.001 + 0.5 = 1.0, and a raw 0 as 0.5.
        case 0: return f.lambda * 0.001 + 0.5;
        case 1:
        case 4: return f.lambda * 0.1;
        // These two codes answer 0.0, while codes without a reading answer -1.0, so a caller can
        // tell the two groups apart.
        case 2:
        case 3: return 0.0;
        case 5:
        case 6: return static_cast<double>(f.lambda);
        case 7: return lc1 ? -1.0 : f.lambda * 0.1;
        default: return -1.0;
    }
}

}  // namespace

// ---- LM-1 / LC-1 ----

ObdiiAuxInputLm1::ObdiiAuxInputLm1(ObdiiLinkHost* host, ObdiiDataPort* port)
    : ObdiiAuxInput(host, port) {
    ApplyLineSettings(19200, ObdiiDataPortRs232::kParityNone);
}

ObdiiResultCode ObdiiAuxInputLm1::Worker() {
    // The 16 limits a single read, not the batch, which goes on growing until the line falls
    // quiet.
    const std::vector<uint8_t> bytes = ReadUntilQuiet(16);
    if (bytes.empty()) return kObdiiSuccess;
    ObdiiLog(kWidebandDriverLevel, "Read %u bytes of data from the LM-1.",
             static_cast<unsigned>(bytes.size()));
    ProcessBatch(bytes);
    return kObdiiSuccess;
}

// The count is split around bit 7, which belongs to the protocol 2 marker. Bit 8 of the header
// moves down to bit 7 of the count and the low seven bits stay, so 0xA381 gives 128 + 1 = 129, and
// the highest count is 255.
uint32_t ObdiiAuxInputLm1::HeaderWordCount(uint16_t header) {
    return ((header >> 8) & 1u) << 7 | (header & 0x7Fu);
}

// Splits the batch into words and keeps the last packet that begins in it. Each new start word
// clears what was collected before, so earlier packets of the same batch are dropped in favour of
// the newest.
void ObdiiAuxInputLm1::ProcessBatch(const std::vector<uint8_t>& bytes) {
    ObdiiLog(kWidebandDriverLevel, "Processing %u bytes of received data from the LM-1.",
             static_cast<unsigned>(bytes.size()));
    std::vector<uint16_t> words;
    // Words arrive high byte first, so 0xB2 0x84 becomes 0xB284. An odd last byte has no partner
    // and is left out.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        words.push_back(static_cast<uint16_t>(bytes[i] << 8 | bytes[i + 1]));
    std::vector<uint16_t> packet;
    bool started = false;
    bool protocol2 = false;
    uint16_t header = 0;
    for (size_t i = 0; i < words.size(); ++i) {
        const uint16_t w = words[i];
        // A word with the top bit clear continues the current packet. Such words are also
        // collected before any start word, but they are then either cleared by the next start word
        // or refused at the end because started is still false.
        if (!(w & 0x8000)) {
            packet.push_back(w);
            continue;
        }
        packet.clear();
        started = true;
        // All three marker bits must be set. 0xB284 passes and announces four words.
        if ((w & 0x2280) == 0x2280) {
            ObdiiLog(kWidebandDriverLevel, "Found serial protocol 2.");
            const uint32_t count = HeaderWordCount(w);
            ObdiiLog(kWidebandDriverLevel, "Data word count is %u.", count);
            // These words are taken by count, without looking at their top bit, because the
            // payload can itself hold an LM-1 start word that the outer loop would take for a new
            // packet. The shared index moves along, so the outer loop resumes after the payload. A
            // batch that ends early ends the copy too.
            for (uint32_t k = 0; k < count && i + 1 < words.size(); ++k)
                packet.push_back(words[++i]);
            protocol2 = true;
            header = w;
        } else {
            // Here the start word is stored, because it carries the recording flag, function code
            // and multiplier that ParseLm1 reads as word 0. A protocol 2 header is not stored with
            // its payload.
            packet.push_back(w);
            protocol2 = false;
            header = 0;
        }
    }
    // The members change only for a packet that had a start word and holds at least one word. A
    // protocol 2 header with a count of 0 and nothing after it fails here, and the previous packet
    // and frame time stay.
    if (started && !packet.empty()) {
        packet_ = packet;
        protocol2_ = protocol2;
        header_ = header;
        MarkFrame();
        if (ObdiiGetLogLevel() >= kWidebandDriverLevel) {
            ObdiiLog(kWidebandDriverLevel, "Dumping received LM-1 packet (%u words):",
                     static_cast<unsigned>(packet_.size()));
            for (size_t k = 0; k < packet_.size(); ++k)
                ObdiiLog(kWidebandDriverLevel, "Data word %u: 0x%04X", static_cast<unsigned>(k),
                         packet_[k]);
        }
    } else if (packet.empty()) {
        ObdiiLog(kWidebandDriverLevel,
                 "Error: data packet was empty. Using old data packet instead.");
    } else {
        ObdiiLog(kWidebandDriverLevel, "Error: start of packet word not found. This data packet is "
                                       "probably corrupt. Using old data packet instead.");
    }
    // This runs even when the batch gave no new packet. Parsing the kept packet again yields the
    // same fields, and an empty one changes nothing.
    ParsePacket();
}

void ObdiiAuxInputLm1::ParsePacket() {
    ObdiiLog(kWidebandDriverLevel, "Parsing last data packet.");
    // Without protocol 2 the packet begins with its start word, so the fields sit at fixed places:
    // function, lambda, battery and five auxiliary words, eight in all.
    if (!protocol2_) {
        ParseLm1(0, 8);
        return;
    }
    // The packet size serves as the "not found" value for the LM-1 start position.
    size_t lm1 = packet_.size();
    for (size_t i = 0; i < packet_.size(); ++i) {
        if (packet_[i] & 0x8000) {
            lm1 = i;
            break;
        }
    }
    if (lm1 < packet_.size()) {
        // An LM-1 section has at most eight words but stops early at a word with bits 14 and 9
        // set, which begins an LC-1 section. If that word is at index 3 of a section starting at
        // 0, only words 0 to 2 are read and the auxiliary fields keep their values.
        size_t end = lm1 + 8;
        for (size_t i = lm1 + 1; i < packet_.size() && i < lm1 + 8; ++i) {
            if ((packet_[i] & 0x4200) == 0x4200) {
                end = i;
                break;
            }
        }
        ParseLm1(lm1, end);
    }
    // Only the first LC-1 section is parsed. Requiring a clear top bit keeps an LM-1 start word
    // from being taken for one.
    for (size_t i = 0; i < packet_.size(); ++i) {
        if (!(packet_[i] & 0x8000) && (packet_[i] & 0x4200) == 0x4200) {
            ParseLc1(i);
            break;
        }
    }
}

// Reads the section from start up to, but not including, end. A field whose word is absent keeps
// the value of an earlier packet.
void ObdiiAuxInputLm1::ParseLm1(size_t start, size_t end) {
    ObdiiLog(kWidebandDriverLevel, "Parsing last LM-1 data packet.");
    // Both limits are needed, since ParsePacket can pass an end that lies beyond the words
    // actually received.
    auto has = [&](size_t k) { return start + k < end && start + k < packet_.size(); };
    auto word = [&](size_t k) { return static_cast<uint32_t>(packet_[start + k]); };
    // Start word 0x8113 gives recording false, function 0 and multiplier 147, which GetLm1Afr
    // scales to 14.7.
    if (has(0)) {
        lm1_.recording = GatherBits(word(0), 0x4000) == 1;
        lm1_.function = GatherBits(word(0), 0x3C00);
        lm1_.afrMultiplier = GatherBits(word(0), 0x017F);
    }
    // Thirteen bits with bit 7 left out: 0x0374 gives 0x74 = 116 from the low part and 3 * 128 =
    // 384 from the high part, together 500, or lambda 1.0 under function 0.
    if (has(1)) lm1_.lambda = GatherBits(word(1), 0x3F7F);
    if (has(2)) {
        // The divider has three bits, 0 to 7, and the battery reading ten, 0 to 1023.
        // GetBatteryVoltage needs both.
        lm1_.batteryDivider = GatherBits(word(2), 0x3800);
        lm1_.battery = GatherBits(word(2), 0x077F);
    }
    for (size_t k = 0; k < 5; ++k) {
        if (has(3 + k)) lm1_.aux[k] = GatherBits(word(3 + k), 0x077F);
    }
    if (ObdiiGetLogLevel() >= kWidebandDriverLevel) {
        ObdiiLog(kWidebandDriverLevel, "Dumping parsed LM-1 packet:");
        ObdiiLog(kWidebandDriverLevel, "Recording to flash: %s", lm1_.recording ? "true" : "false");
        ObdiiLog(kWidebandDriverLevel, "Func/Status: 0x%04X", lm1_.function);
        ObdiiLog(kWidebandDriverLevel, "AFR Multiplier: 0x%04X", lm1_.afrMultiplier);
        ObdiiLog(kWidebandDriverLevel, "Lambda: 0x%04X", lm1_.lambda);
        ObdiiLog(kWidebandDriverLevel, "Battery Divider: 0x%04X", lm1_.batteryDivider);
        ObdiiLog(kWidebandDriverLevel, "Battery Voltage: 0x%04X", lm1_.battery);
        for (unsigned k = 0; k < 5; ++k)
            ObdiiLog(kWidebandDriverLevel, "AUX%u: 0x%04X", k + 1, lm1_.aux[k]);
    }
}

// The caller passes the index of an existing word, so the first read needs no check. The second
// word may be cut off, and then the old lambda stays beside the new function code.
void ObdiiAuxInputLm1::ParseLc1(size_t start) {
    ObdiiLog(kWidebandDriverLevel, "Parsing last LC-1 data packet.");
    lc1_.function = GatherBits(packet_[start], 0x3C00);
    lc1_.afrMultiplier = GatherBits(packet_[start], 0x017F);
    if (start + 1 < packet_.size()) lc1_.lambda = GatherBits(packet_[start + 1], 0x3F7F);
    if (ObdiiGetLogLevel() >= kWidebandDriverLevel) {
        ObdiiLog(kWidebandDriverLevel, "Dumping parsed LC-1 packet:");
        ObdiiLog(kWidebandDriverLevel, "Func/Status: 0x%04X", lc1_.function);
        ObdiiLog(kWidebandDriverLevel, "AFR Multiplier: 0x%04X", lc1_.afrMultiplier);
        ObdiiLog(kWidebandDriverLevel, "Lambda: 0x%04X", lc1_.lambda);
    }
}

double ObdiiAuxInputLm1::GetLm1Lambda() const { return LambdaByFunction(lm1_, false); }
double ObdiiAuxInputLm1::GetLc1Lambda() const { return LambdaByFunction(lc1_, true); }
// A ratio exists only under function 0; under other codes the raw field is not a lambda of that
// scale. Lambda 1.0 with multiplier 147 gives 1.0 * 147 * 0.1 = 14.7.
double ObdiiAuxInputLm1::GetLm1Afr() const {
    return lm1_.function != 0 ? 0.0 : GetLm1Lambda() * lm1_.afrMultiplier * 0.1;
}
double ObdiiAuxInputLm1::GetLc1Afr() const {
    return lc1_.function != 0 ? 0.0 : GetLc1Lambda() * lc1_.afrMultiplier * 0.1;
}
// The factor is 5 / 1023, volts per count of a ten-bit reading. A full reading of 1023 with
// divider 3 gives 15 V.
double ObdiiAuxInputLm1::GetBatteryVoltage() const {
    return lm1_.battery * lm1_.batteryDivider * 0.004887585532746823;
}
// The index counts from 0, although the log names the same channels from AUX1. An index past the
// last channel answers 0.
double ObdiiAuxInputLm1::GetAuxVoltage(uint32_t index) const {
    return index < 5 ? lm1_.aux[index] * 5.0 / 1023.0 : 0.0;
}

// ---- AEM UEGO ----

ObdiiAuxInputAem::ObdiiAuxInputAem(ObdiiLinkHost* host, ObdiiDataPort* port)
    : ObdiiAuxInput(host, port) {
    ApplyLineSettings(9600, ObdiiDataPortRs232::kParityNone);
}

ObdiiResultCode ObdiiAuxInputAem::Worker() {
    const std::vector<uint8_t> bytes = ReadUntilQuiet(16);
    if (bytes.empty()) return kObdiiSuccess;
    ObdiiLog(kWidebandDriverLevel, "Read %u bytes of data from the AEM UEGO controller.",
             static_cast<unsigned>(bytes.size()));
    ProcessBatch(bytes);
    return kObdiiSuccess;
}

void ObdiiAuxInputAem::ProcessBatch(const std::vector<uint8_t>& bytes) {
    ObdiiLog(kWidebandDriverLevel,
             "Processing %u bytes of received data from the AEM UEGO controller.",
             static_cast<unsigned>(bytes.size()));
    // The text line is local to the batch, so characters after the last line feed are not carried
    // into the next one.
    std::string line;
    for (uint8_t byte : bytes) {
        if (byte != 0x0A) {
            if (byte != '\r') line += static_cast<char>(byte);
            continue;
        }
        ObdiiLog(kWidebandDriverLevel, "Processing line: %s.", line.c_str());
        bool valid = true;
        // One character other than a digit or a point, a minus sign for example, rejects the whole
        // line, and the earlier readings and frame time stay.
        for (char c : line) {
            if ((c < '0' || c > '9') && c != '.') {
                ObdiiLog(kWidebandDriverLevel, "Aborting!!! Found invalid character: %c.", c);
                valid = false;
                break;
            }
        }
        if (valid) {
            MarkFrame();
            // Only digits and points remain, so the C locale's reading is the same everywhere.
            const double number = std::strtod(line.c_str(), nullptr);
            // The line does not say which quantity it holds, so its size decides: 14.7 is stored
            // as a ratio and 1.02 as lambda. The other field keeps its last value.
            if (number >= 5.0)
                afr_ = number;
            else
                lambda_ = number;
        }
        line.clear();
    }
}

// ---- TechEdge ----

namespace {

// Row i stands for lambda 0.69 + 0.01 * i, from 0.69 to 1.40. The voltages must rise from row to
// row, because Lookup stops at the first match from the top. LookupLambda repeats the row count
// and scale, so they must change together with the table.
const double kLambdaVolts[72] = {1.399, 1.445, 1.495, 1.543, 1.589, 1.634, 1.678, 1.721, 1.762,
                                 1.802, 1.842, 1.88,  1.918, 1.954, 1.99,  2.025, 2.059, 2.092,
                                 2.125, 2.157, 2.188, 2.218, 2.248, 2.277, 2.305, 2.333, 2.36,
                                 2.387, 2.413, 2.438, 2.463, 2.487, 2.507, 2.52,  2.533, 2.546,
                                 2.559, 2.572, 2.584, 2.596, 2.608, 2.62,  2.631, 2.642, 2.653,
                                 2.664, 2.675, 2.686, 2.696, 2.706, 2.716, 2.726, 2.735, 2.745,
                                 2.754, 2.763, 2.772, 2.781, 2.79,  2.799, 2.807, 2.815, 2.824,
                                 2.832, 2.84,  2.848, 2.855, 2.863, 2.87,  2.878, 2.885, 2.892};
// Row i stands for a ratio of 10.1 + 0.1 * i, from 10.1 to 20.7, under the same rules as the
// lambda table.
const double kAfrVolts[107] = {1.399, 1.422, 1.457, 1.491, 1.524, 1.556, 1.587, 1.618, 1.648, 1.678,
                               1.707, 1.735, 1.763, 1.791, 1.818, 1.844, 1.871, 1.896, 1.922, 1.947,
                               1.971, 1.995, 2.019, 2.042, 2.065, 2.088, 2.11,  2.132, 2.154, 2.175,
                               2.196, 2.217, 2.237, 2.257, 2.277, 2.296, 2.315, 2.334, 2.353, 2.371,
                               2.389, 2.406, 2.424, 2.441, 2.458, 2.474, 2.491, 2.504, 2.514, 2.523,
                               2.532, 2.541, 2.549, 2.558, 2.567, 2.575, 2.583, 2.592, 2.6,   2.608,
                               2.616, 2.624, 2.632, 2.639, 2.647, 2.654, 2.662, 2.669, 2.676, 2.684,
                               2.691, 2.698, 2.704, 2.711, 2.718, 2.725, 2.731, 2.738, 2.744, 2.751,
                               2.757, 2.763, 2.769, 2.775, 2.781, 2.787, 2.793, 2.799, 2.805, 2.81,
                               2.816, 2.822, 2.827, 2.833, 2.838, 2.844, 2.849, 2.854, 2.859, 2.865,
                               2.87,  2.875, 2.88,  2.885, 2.89,  2.895, 2.899};

// From the last row down, the first row whose voltage is not above v; 0 below the first row.
double Lookup(const double* volts, int rows, double first, double step, double v) {
    // There is no interpolation. In the lambda table 2.0 V lies between row 14 (1.99) and row 15
    // (2.025), so row 14 is taken and the answer is 0.69 + 0.14 = 0.83. A voltage above the last
    // row gets the last row's value.
    for (int i = rows - 1; i >= 0; --i) {
        if (volts[i] <= v) return first + step * i;
    }
    return 0.0;
}

bool CheckFrame(const std::vector<uint8_t>& bytes, size_t at, size_t length, const char* name) {
    // The caller keeps at below the size, so the unsigned difference cannot wrap. This test must
    // come first, because the later ones read up to length bytes from at.
    if (bytes.size() - at < length) {
        ObdiiLog(kWidebandDriverLevel, "%s frame is too short!", name);
        return false;
    }
    if (bytes[at] != 0x5A || bytes[at + 1] != 0xA5) {
        ObdiiLog(kWidebandDriverLevel, "%s invalid header bytes!", name);
        return false;
    }
    // The low byte of the sum over the whole frame must be 0xFF. The header bytes 0x5A + 0xA5
    // already make 0xFF, so the remaining bytes have to add up to a multiple of 256.
    uint32_t sum = 0;
    for (size_t i = 0; i < length; ++i) sum += bytes[at + i];
    if ((sum & 0xFF) != 0xFF) {
        ObdiiLog(kWidebandDriverLevel, "%s invalid checksum!", name);
        return false;
    }
    ObdiiLog(kWidebandDriverLevel, "%s found valid frame!", name);
    return true;
}

}  // namespace

ObdiiAuxInputTechEdge::ObdiiAuxInputTechEdge(ObdiiLinkHost* host, ObdiiDataPort* port)
    : ObdiiAuxInput(host, port) {
    ApplyLineSettings(19200, ObdiiDataPortRs232::kParityNone);
}

ObdiiResultCode ObdiiAuxInputTechEdge::Worker() {
    const std::vector<uint8_t> bytes = ReadUntilQuiet(256);
    if (bytes.empty()) return kObdiiSuccess;
    ObdiiLog(kWidebandDriverLevel, "Read %u bytes of data from the TechEdge.",
             static_cast<unsigned>(bytes.size()));
    ProcessBatch(bytes);
    return kObdiiSuccess;
}

// Searches the batch for frames of 12 or 28 bytes and keeps the last valid one. The short form is
// tried first at each 0x5A, the long form only when that fails.
void ObdiiAuxInputTechEdge::ProcessBatch(const std::vector<uint8_t>& bytes) {
    ObdiiLog(kWidebandDriverLevel, "Processing %u bytes of received data from the TechEdge.",
             static_cast<unsigned>(bytes.size()));
    std::vector<uint8_t> found;
    uint32_t foundType = 0;
    size_t at = 0;
    while (at < bytes.size()) {
        if (bytes[at] == 0x5A) {
            if (CheckFrame(bytes, at, 12, "ObdiiAuxInputTechEdge::IsValidFrameType1_5()")) {
                found.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + 12));
                foundType = 1;
                // Skipping the whole frame keeps a 0x5A among its data from being tried as a new
                // start.
                at += 12;
                continue;
            }
            if (CheckFrame(bytes, at, 28, "ObdiiAuxInputTechEdge::IsValidFrameType2_0()")) {
                found.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                             bytes.begin() + static_cast<std::ptrdiff_t>(at + 28));
                foundType = 2;
                at += 28;
                continue;
            }
        }
        // After a failed match the search moves on by one byte only, since a real header may begin
        // inside the rejected bytes.
        ++at;
    }
    if (foundType == 0) {
        ObdiiLog(kWidebandDriverLevel,
                 "Error: start of frame byte not found. This data frame is probably "
                 "corrupt. Using old data frame instead (if any).");
        return;
    }
    frame_ = found;
    frameType_ = foundType;
    MarkFrame();
    if (ObdiiGetLogLevel() >= kWidebandDriverLevel) {
        ObdiiLog(kWidebandDriverLevel, "Dumping received TechEdge frame (%u bytes):",
                 static_cast<unsigned>(frame_.size()));
        for (size_t i = 0; i < frame_.size(); ++i)
            ObdiiLog(kWidebandDriverLevel, "Data byte %u: 0x%02X", static_cast<unsigned>(i),
                     frame_[i]);
    }
}

// n is the 1-based position of the high byte, so Word(6) joins frame_[5] and frame_[6]. A position
// outside the frame, or no frame yet, answers 0.
uint32_t ObdiiAuxInputTechEdge::Word(uint32_t n) const {
    if (n < 1 || n >= frame_.size()) return 0;
    return static_cast<uint32_t>(frame_[n - 1] << 8 | frame_[n]);
}

double ObdiiAuxInputTechEdge::GetLambda() const {
    if (frameType_ == 2) {
        const uint32_t w = Word(6);
        // Two scales that meet at 5.0: 4096 gives 4096 / 8192 + 0.5 = 1.0, and 0x9000 = 36864
        // gives exactly 5.0, from where each count is worth 1/128.
        return w <= 0x8FFF ? w / 8192.0 + 0.5 : (static_cast<double>(w) - 36864.0) / 128.0 + 5.0;
    }
    // The short frame carries a voltage instead of lambda. A count of 3277 is about 2.0 V, which
    // the table turns into 0.83.
    if (frameType_ == 1) return LookupLambda(Word(4) * 5.0 / 8192.0);
    return 0.0;
}

// The long frame's ratio is its lambda times 14.7. The short frame uses its own table on the same
// voltage: 2.0 V gives row 21, or 12.2.
double ObdiiAuxInputTechEdge::GetAfr() const {
    if (frameType_ == 2) return GetLambda() * 14.7;
    if (frameType_ == 1) return LookupAfr(Word(4) * 5.0 / 8192.0);
    return 0.0;
}

// Channels count from 1, and entry 0 of each table only fills the unused place. A 0 elsewhere
// marks a channel the frame type does not carry, such as the third one in the short frame.
double ObdiiAuxInputTechEdge::GetUserVoltage(uint32_t index) const {
    static const uint32_t kWords15[4] = {0, 6, 8, 0};
    static const uint32_t kWords20[4] = {0, 10, 12, 14};
    if (index < 1 || index > 3 || frameType_ == 0) return 0.0;
    const uint32_t n = frameType_ == 1 ? kWords15[index] : kWords20[index];
    if (n == 0) return 0.0;
    // The low three bits are dropped, leaving a 13-bit count: 0x8000 becomes 4096, or 2.5 V.
    return (Word(n) >> 3) * 5.0 / 8192.0;
}

double ObdiiAuxInputTechEdge::LookupLambda(double volts) {
    return Lookup(kLambdaVolts, 72, 0.69, 0.01, volts);
}

double ObdiiAuxInputTechEdge::LookupAfr(double volts) {
    return Lookup(kAfrVolts, 107, 10.1, 0.1, volts);
}

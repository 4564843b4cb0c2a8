/*
 * Answers one-byte commands with three bytes, the command and a 16-bit value, and vehicle requests
 * with a block of 0x02, a count and records. OnBytes switches between the two through
 * expect_request_: Command acknowledges 0x02 with 0x06, and the bytes after it are taken whole as
 * the request. found_ selects the record layout; command 0x07 sets it, 0x08 clears it, and while
 * it is 0 a request gets an empty block unless an answer is forced. The logs, the pending faults
 * and found_ are guarded by mutex_.
 */
#include "tests/sim/sim_ozen.h"

#include <algorithm>

#include "tests/sim/sim_can_frames.h"

namespace sim {
namespace {

const uint8_t kOzenEcuAddress[Vehicle::kMaxEcus] = {0x10, 0x18};

// A range test that expects a single bit: 0x0040, 0x0080, 0x0100 and 0x0200 pass, while 0x0020
// falls to the three-byte headers.
bool OzenIsCan(uint16_t bits) { return bits >= 0x0040 && bits <= 0x0200; }
bool OzenIs29Bit(uint16_t bits) { return bits == 0x0100 || bits == 0x0200; }

std::vector<uint8_t> OzenKLineHeader(uint16_t bits, uint8_t ecu) {
    switch (bits) {
        case 0x0010: return {0x41, 0x6B, ecu};
        case 0x0004:
        case 0x0008: return {0x83, 0xF1, ecu};
        default: return {0x48, 0x6B, ecu};
    }
}

}  // namespace

Ozen::Ozen(Link* link, Vehicle* vehicle, const Config& config)
    : Adaptor(link), vehicle_(vehicle), config_(config), found_(config.found) {}

// Stop is called here because once this destructor ends the Ozen members are gone and OnBytes can
// no longer be reached.
Ozen::~Ozen() { Stop(); }

void Ozen::OverstateNextCount(uint8_t extra) {
    std::lock_guard<std::mutex> lock(mutex_);
    overstate_ = extra;
}

void Ozen::ForceNextData(const std::string& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    forced_ = bytes;
}

std::vector<uint8_t> Ozen::Commands() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

std::vector<std::vector<uint8_t>> Ozen::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void Ozen::ClearHeard() {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.clear();
    requests_.clear();
}

uint16_t Ozen::FoundBits() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return found_;
}

std::string Ozen::VehicleData(uint16_t bits, const std::vector<EcuReply>& replies) {
    std::string records;
    for (const EcuReply& reply : replies) {
        if (OzenIsCan(bits)) {
            const std::vector<uint8_t> id = CanAnswerId(reply.ecu, OzenIs29Bit(bits));
            for (const std::vector<uint8_t>& frame : IsoTpFrames(reply.data)) {
                records.append(id.begin(), id.end());
                // 10- or 12-byte records: the identifier, the PCI byte and seven data bytes.
                records.append(frame.begin(), frame.end());
            }
            continue;
        }
        // Fixed ten-byte record: three header bytes, at most six of data, zero fill. At bits
        // 0x0001, ECU 0 answering 41 0C 1A F8 gives 48 6B 10 41 0C 1A F8 00 00 00, sent after 02
        // 0A. Longer replies are cut, not continued.
        std::vector<uint8_t> record = OzenKLineHeader(bits, kOzenEcuAddress[reply.ecu]);
        record.insert(record.end(), reply.data.begin(),
                      reply.data.begin() + std::min<size_t>(reply.data.size(), 6));
        record.resize(10, 0x00);
        records.append(record.begin(), record.end());
    }
    // Keeps the count within one byte. The cut can fall inside a record: 26 records of ten bytes
    // leave 25 whole ones and four bytes.
    records.resize(std::min<size_t>(records.size(), 254));
    return std::string{'\x02', static_cast<char>(records.size())} + records;
}

void Ozen::OnBytes(const uint8_t* data, size_t size) {
    LineSettings line;
    // At a wrong rate the whole piece is lost and a pending 0x02 is forgotten. Links without line
    // settings skip this test.
    if (config_.baud != 0 && link()->GetLineSettings(&line) && line.baud != config_.baud) {
        expect_request_ = false;
        return;
    }
    if (expect_request_) {
        // The request follows the acknowledged 0x02 as one piece.
        expect_request_ = false;
        const std::vector<uint8_t> request(data, data + size);
        std::string out;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
            if (!forced_.empty()) {
                // The swap empties forced_, so it serves one request. It goes out as given, and
                // even when nothing is connected.
                out.swap(forced_);
            } else if (found_ == 0) {
                // The length is needed because the second byte is zero and would otherwise end the
                // string.
                out = std::string("\x02\x00", 2);
            }
        }
        if (out.empty()) {
            // FoundBits takes mutex_ itself, and a std::mutex cannot be locked twice by one
            // thread, so the block above must have released it.
            const uint16_t bits = FoundBits();
            out = VehicleData(bits, vehicle_->Answer(request, Vehicle::kAllEcus, OzenIsCan(bits)));
            std::lock_guard<std::mutex> lock(mutex_);
            if (overstate_ > 0 && out.size() > 1) {
                // Only the count changes: 0x0A with an extra of 5 announces 15 bytes while ten
                // follow.
                out[1] = static_cast<char>(static_cast<uint8_t>(out[1]) + overstate_);
                overstate_ = 0;
            }
        }
        Reply(out);
        return;
    }
    for (size_t i = 0; i < size; ++i) {
        const std::string reply = Command(data[i]);
        if (!reply.empty()) Reply(reply);
        if (data[i] == 0x02) {
            expect_request_ = true;
            // The rest of this piece, if the host did not wait for the acknowledgement.
            if (i + 1 < size) OnBytes(data + i + 1, size - i - 1);
            return;
        }
    }
}

// Every byte is logged, but an unknown one returns an empty string and so gets no reply.
std::string Ozen::Command(uint8_t command) {
    std::lock_guard<std::mutex> lock(mutex_);
    commands_.push_back(command);
    uint16_t value = 0;
    switch (command) {
        case 0x02: return std::string(1, '\x06');
        case 0x03: value = config_.serial; break;
        case 0x04: value = config_.version; break;
        case 0x05: value = found_; break;
        case 0x06: value = config_.chip_ident; break;
        case 0x07:
            found_ = config_.connect;
            value = found_;
            break;
        case 0x08:
            // The value is read before the clearing, so the reply still carries the old bits.
            value = found_;
            found_ = 0;
            break;
        default: return std::string();
    }
    // High byte first: command 0x05 with found_ at 0x0040 gives 05 00 40.
    return std::string{static_cast<char>(command), static_cast<char>(value >> 8),
                       static_cast<char>(value & 0xFF)};
}

}  // namespace sim

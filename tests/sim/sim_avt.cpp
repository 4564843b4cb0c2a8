/*
 * Turns the driver's byte stream into packets and produces the adaptor's replies. Bytes that come
 * at another rate than the configured one are counted and thrown away; the rest gather in a buffer
 * until the header and its length show a whole packet, which is then logged and answered. One
 * mutex guards the log, counters, mode and pending faults, which tests reach from outside while
 * the simulator thread answers.
 */
#include "tests/sim/sim_avt.h"

namespace sim {
namespace {

const uint8_t kAvtEcuAddress[Vehicle::kMaxEcus] = {0x10, 0x18};

// The size of the packet at the start of bytes (header and length bytes included), 0 while its
// length bytes are missing; a header of length 0 counts as one byte.
size_t PacketSize(const std::string& bytes) {
    // The string must not be empty: its terminator would read as a zero header and give size 1.
    // The loop in OnBytes tests for that first.
    const uint8_t h = static_cast<uint8_t>(bytes[0]);
    if (h == 0x11) return bytes.size() < 2 ? 0 : 2 + static_cast<uint8_t>(bytes[1]);
    if (h == 0x12) {
        if (bytes.size() < 3) return 0;
        return 3 + (static_cast<size_t>(static_cast<uint8_t>(bytes[1])) << 8 |
                    static_cast<uint8_t>(bytes[2]));
    }
    // The low nibble counts the bytes after the header, so 0x52 gives a size of 3 and 0xD0 a size
    // of 1.
    return 1 + (h & 0x0F);
}

}  // namespace

Avt::Avt(Link* link, Vehicle* vehicle, const Config& config)
    : Adaptor(link), vehicle_(vehicle), config_(config), mode_(config.mode) {}

Avt::~Avt() { Stop(); }

void Avt::WrongAcknowledgement() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++wrong_ack_;
}

void Avt::WrongModeAnswer() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++wrong_mode_;
}

std::vector<std::vector<uint8_t>> Avt::Packets() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return packets_;
}

std::vector<uint8_t> Avt::Headers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<uint8_t> out;
    for (const auto& p : packets_) out.push_back(p[0]);
    return out;
}

void Avt::ClearPackets() {
    std::lock_guard<std::mutex> lock(mutex_);
    packets_.clear();
}

size_t Avt::UnheardBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unheard_;
}

std::string Avt::VehiclePacket(uint8_t status, const std::vector<uint8_t>& bytes) {
    std::string out;
    const size_t n = bytes.size() + 1;
    // The count includes the status byte, so up to 14 message bytes fit the one-byte header and 15
    // need the 0x11 form.
    if (n <= 15) {
        out += static_cast<char>(n);
    } else {
        out += '\x11';
        out += static_cast<char>(n);
    }
    out += static_cast<char>(status);
    out.append(bytes.begin(), bytes.end());
    return out;
}

std::vector<unsigned> Avt::Rates() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return rates_;
}

void Avt::OnBytes(const uint8_t* data, size_t size) {
    LineSettings line;
    const bool have_line = link()->GetLineSettings(&line);
    if (have_line) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Going from 115200 to 57600 and back gives three entries, since the rate is compared with
        // the last one only.
        if (rates_.empty() || rates_.back() != line.baud) rates_.push_back(line.baud);
    }
    if (config_.baud != 0 && have_line && line.baud != config_.baud) {
        // Drops a half-received packet, so that its start is not joined to bytes heard later at
        // the right rate.
        pending_.clear();
        std::lock_guard<std::mutex> lock(mutex_);
        unheard_ += size;
        return;
    }
    pending_.append(reinterpret_cast<const char*>(data), size);
    while (!pending_.empty()) {
        const size_t n = PacketSize(pending_);
        // An incomplete packet stays in pending_ for the next call.
        if (n == 0 || pending_.size() < n) break;
        const std::vector<uint8_t> packet(pending_.begin(), pending_.begin() + n);
        pending_.erase(0, n);
        const std::string reply = Answer(packet);
        if (!reply.empty()) Reply(reply);
    }
}

std::string Avt::Answer(const std::vector<uint8_t>& packet) {
    std::lock_guard<std::mutex> lock(mutex_);
    packets_.push_back(packet);
    const uint8_t h = packet[0];
    if (h == 0xD0) {
        if (wrong_mode_ > 0) {
            --wrong_mode_;
            return std::string{'\x81', static_cast<char>(mode_)};
        }
        return std::string{'\x91', static_cast<char>(mode_)};
    }
    if (h == 0xE1 && packet.size() == 2) {
        if (config_.model == 841 && packet[1] == 0x33) mode_ = 0x07;
        return std::string{'\x91', static_cast<char>(mode_)};
    }
    if (h == 0x52 && packet.size() == 3 && packet[1] == 0x40) {
        uint8_t value = packet[2];
        if (wrong_ack_ > 0) {
            --wrong_ack_;
            // Flipping the lowest bit gives a value that differs from the one sent, whatever that
            // was: 01 becomes 00.
            value ^= 1;
        }
        return std::string{'\x62', '\x40', static_cast<char>(value)};
    }
    if (h == 0xF1 && packet.size() == 2 && packet[1] == 0xA5) {
        if (config_.model != 841) return std::string();
        mode_ = config_.mode;
        return std::string{'\x91', static_cast<char>(mode_), '\x92', '\x04', '\x00'};
    }
    // Below five bytes nothing follows the three header bytes. From 05 68 6A F1 01 00 the request
    // is 01 00.
    if ((h >> 4) != 0 || packet.size() < 5 || !config_.bus) return std::string();
    // A J1850 VPW message: three header bytes, then the request.
    const std::vector<uint8_t> request(packet.begin() + 4, packet.end());
    std::string out;
    for (const EcuReply& reply : vehicle_->Answer(request, Vehicle::kAllEcus, false)) {
        std::vector<uint8_t> bytes = {0x48, 0x6B, kAvtEcuAddress[reply.ecu]};
        bytes.insert(bytes.end(), reply.data.begin(), reply.data.end());
        out += VehiclePacket(config_.status, bytes);
    }
    return out;
}

}  // namespace sim

/*
 * Plays an adaptor that speaks in checksummed binary messages of two parts. OnBytes collects bytes
 * and cuts out complete messages, Answer logs each one and chooses the reply by its first byte,
 * and VehicleAnswer passes requests on to the simulated vehicle. Replies are built by Frame and
 * sent through the base class. The log, the preset answers and the counters are shared with other
 * threads under mutex_, while pending_ is used on the simulator's thread alone. Bytes sent at a
 * rate other than baud_ are counted but not understood.
 */
#include "tests/sim/sim_autotap.h"

#include <algorithm>
#include <thread>

#include "tests/sim/sim_can_frames.h"

namespace sim {
namespace {

// Indexed by the ECU number of a reply; the value becomes the third header byte of answers outside
// CAN.
const uint8_t kAutotapEcuAddress[Vehicle::kMaxEcus] = {0x10, 0x18};

bool AutotapIsCan(uint8_t protocol) { return protocol >= 6 && protocol <= 9; }
bool AutotapIs29Bit(uint8_t protocol) { return protocol == 7 || protocol == 9; }

std::vector<uint8_t> AutotapKLineHeader(uint8_t protocol, uint8_t ecu, size_t length) {
    switch (protocol) {
        case 2: return {0x41, 0x6B, ecu};
        // Here the first byte also carries the data length in its low six bits: 6 bytes give 0x86.
        // The cap at 0x3F keeps a long reply from spilling into the upper two bits.
        case 5: return {static_cast<uint8_t>(0x80 | std::min<size_t>(length, 0x3F)), 0xF1, ecu};
        default: return {0x48, 0x6B, ecu};
    }
}

}  // namespace

Autotap::Autotap(Link* link, Vehicle* vehicle, const Config& config)
    : Adaptor(link), vehicle_(vehicle), config_(config), baud_(config.baud) {}

// The thread calls this class's OnBytes, so it has to end before the members go.
Autotap::~Autotap() { Stop(); }

void Autotap::ShortVersionAnswer() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Each call shortens one more version reply, so two calls affect the next two.
    ++short_version_;
}

void Autotap::SetModelAnswer(const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    // These bytes follow the response byte as they are. The separate flag lets an empty vector
    // count as a preset answer too.
    model_answer_ = bytes;
    model_set_ = true;
}

void Autotap::SetSerialAnswer(const std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    serial_answer_ = bytes;
    serial_set_ = true;
}

std::vector<Autotap::Message> Autotap::Messages() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return messages_;
}

std::vector<uint8_t> Autotap::Commands() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<uint8_t> out;
    // 0xFF stands in for a message whose first part is empty, so that the entries keep the same
    // positions as in Messages().
    for (const Message& m : messages_) out.push_back(m.part1.empty() ? 0xFF : m.part1[0]);
    return out;
}

void Autotap::ClearMessages() {
    std::lock_guard<std::mutex> lock(mutex_);
    messages_.clear();
}

size_t Autotap::UnheardBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unheard_;
}

// Layout: start byte 0x01, length and bytes of the first part, length and bytes of the second,
// then the low byte of the sum of all before it. Frame({0xB5}, {}) is 01 01 B5 00 B7. Each length
// is a single byte, so a part may hold at most 255 bytes.
std::string Autotap::Frame(const std::vector<uint8_t>& part1, const std::vector<uint8_t>& part2) {
    std::string out;
    out += '\x01';
    out += static_cast<char>(part1.size());
    out.append(part1.begin(), part1.end());
    out += static_cast<char>(part2.size());
    out.append(part2.begin(), part2.end());
    unsigned sum = 0;
    // The cast matters where char is signed: bytes from 0x80 up would otherwise be added as
    // negative numbers.
    for (char c : out) sum += static_cast<uint8_t>(c);
    out += static_cast<char>(sum & 0xFF);
    return out;
}

void Autotap::OnBytes(const uint8_t* data, size_t size) {
    LineSettings line;
    // A link that reports no line settings skips this check and is heard at any rate.
    if (link()->GetLineSettings(&line) && line.baud != baud_.load()) {
        pending_.clear();  // sent at another rate: not heard
        std::lock_guard<std::mutex> lock(mutex_);
        unheard_ += size;
        return;
    }
    pending_.append(reinterpret_cast<const char*>(data), size);
    for (;;) {
        const size_t start = pending_.find('\x01');
        if (start == std::string::npos) {
            // Without a start byte nothing here can begin a message, so all of it is dropped.
            pending_.clear();
            return;
        }
        pending_.erase(0, start);
        auto at = [&](size_t i) { return static_cast<uint8_t>(pending_[i]); };
        if (pending_.size() < 2) return;
        const size_t l1 = at(1);
        // The second length sits behind the first part, so 3 + l1 bytes are needed before it can
        // be read. An incomplete message stays in pending_ until more arrives.
        if (pending_.size() < 3 + l1) return;
        const size_t l2 = at(2 + l1);
        // The 4 covers the start byte, both lengths and the checksum. For 01 01 35 00 37, l1 is 1,
        // l2 is 0 and the total is 5; the first four bytes add up to 0x37.
        const size_t total = 4 + l1 + l2;
        if (pending_.size() < total) return;
        unsigned sum = 0;
        for (size_t i = 0; i + 1 < total; ++i) sum += at(i);
        if ((sum & 0xFF) != at(total - 1)) {
            // Only the start byte goes, because the true start of a message may lie among the
            // bytes wrongly taken for this one.
            pending_.erase(0, 1);  // not a message: look for the next start byte
            continue;
        }
        Message message;
        message.part1.assign(pending_.begin() + 2, pending_.begin() + 2 + l1);
        message.part2.assign(pending_.begin() + 3 + l1, pending_.begin() + 3 + l1 + l2);
        pending_.erase(0, total);
        const std::string reply = Answer(message);
        // The divisor takes effect with its answer (set first, so that whoever has read the
        // answer finds the new rate in place).
        if (!reply.empty() && message.part1.size() == 3 && message.part1[0] == 0x07) {
            // The divisor comes high byte first: 00 0C is 12. Values other than 12 and 2 are
            // answered as well but leave baud_ unchanged.
            const unsigned divisor = message.part1[1] << 8 | message.part1[2];
            if (divisor == 12) baud_ = 19200;
            if (divisor == 2) baud_ = 115200;
        }
        if (!reply.empty()) Reply(reply);
    }
}

std::string Autotap::Answer(const Message& message) {
    // A unique_lock, so that the vehicle requests below can let go of it early.
    std::unique_lock<std::mutex> lock(mutex_);
    // Logged before any decision, so messages that get no reply also show up in Messages().
    messages_.push_back(message);
    if (message.part1.empty()) return std::string();
    const uint8_t command = message.part1[0];
    // While detection lasts, messages are logged and left unanswered.
    if (std::chrono::steady_clock::now() < detecting_until_) return std::string();
    // A reply carries its command plus 0x80: 0x22 is answered with 0xA2.
    const uint8_t response = static_cast<uint8_t>(command + 0x80);
    switch (command) {
        case 0x00:
            if (short_version_ > 0) {
                --short_version_;
                // The shortened form leaves out the low byte of the minor version.
                return Frame({response, config_.major, static_cast<uint8_t>(config_.minor >> 8)},
                             {});
            }
            return Frame({response, config_.major, static_cast<uint8_t>(config_.minor >> 8),
                          static_cast<uint8_t>(config_.minor & 0xFF)},
                         {});
        case 0x01: return Frame({response, config_.date[0], config_.date[1], config_.date[2]}, {});
        case 0x02: {
            std::vector<uint8_t> part1 = {response};
            if (model_set_) {
                part1.insert(part1.end(), model_answer_.begin(), model_answer_.end());
            } else {
                part1.insert(part1.end(), config_.model.begin(), config_.model.end());
            }
            return Frame(part1, {});
        }
        case 0x03: return Frame({response, config_.protocol}, {});
        case 0x04: {
            std::vector<uint8_t> part1 = {response};
            if (serial_set_) {
                part1.insert(part1.end(), serial_answer_.begin(), serial_answer_.end());
            } else {
                part1.insert(part1.end(), config_.serial.begin(), config_.serial.end());
            }
            return Frame(part1, {});
        }
        case 0x07:
            // OnBytes changes the rate only after a reply that is not empty, so a command of the
            // wrong length changes nothing.
            if (message.part1.size() != 3) return std::string();
            return Frame({response, message.part1[1], message.part1[2]}, {});
        case 0x13: return Frame({response, config_.supported}, {});
        case 0x22:
            // The acknowledgement itself goes out at once; the quiet period applies to the
            // messages after it.
            detecting_until_ =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(config_.autodetect_ms);
            return Frame({response}, {});
        case 0x35: return Frame({response}, {});
        case 0x40:
        // VehicleAnswer works from the configuration, the message and the vehicle, so the log and
        // counters need not stay locked meanwhile.
        case 0x41: lock.unlock(); return VehicleAnswer(message);
        default: return std::string();
    }
}

std::string Autotap::VehicleAnswer(const Message& message) {
    const uint8_t protocol = config_.protocol;
    const bool functional = message.part1[0] == 0x40;
    const std::vector<uint8_t>& p2 = message.part2;
    std::vector<uint8_t> request;
    if (AutotapIsCan(protocol)) {
        const size_t id = AutotapIs29Bit(protocol) ? 4 : 2;
        if (functional) {
            // The identifier, the data length, the data.
            if (p2.size() <= id) return std::string();
            // The stated length is cut to the bytes really present. With a two-byte identifier, 07
            // DF 02 01 0C has length 2 and yields the request 01 0C.
            const size_t length = std::min<size_t>(p2[id], p2.size() - id - 1);
            request.assign(p2.begin() + id + 1, p2.begin() + id + 1 + length);
        } else if (p2.size() > 4) {
            // For 0x41 on CAN four bytes are skipped whatever the identifier's width, and no
            // length byte is read.
            request.assign(p2.begin() + 4, p2.end());
        }
    } else if (p2.size() > 3) {
        // Outside CAN the first three bytes are the header: 68 6A F1 01 0C yields 01 0C.
        request.assign(p2.begin() + 3, p2.end());
    }
    // Protocol 0 means that no vehicle answers.
    if (protocol == 0) return std::string();
    std::string out;
    const uint8_t response = static_cast<uint8_t>(message.part1[0] + 0x80);
    // The messages of all answering ECUs are joined into one string, so they leave as a single
    // reply and queued garbage comes once, before the first.
    for (const EcuReply& reply :
         vehicle_->Answer(request, Vehicle::kAllEcus, AutotapIsCan(protocol))) {
        if (AutotapIsCan(protocol)) {
            const std::vector<uint8_t> id = CanAnswerId(reply.ecu, AutotapIs29Bit(protocol));
            // Each CAN frame gets a message of its own with the identifier repeated, so a long
            // answer becomes several messages.
            for (const std::vector<uint8_t>& frame : IsoTpFrames(reply.data)) {
                std::vector<uint8_t> part2 = id;
                part2.insert(part2.end(), frame.begin(), frame.end());
                out += Frame({response}, part2);
            }
            continue;
        }
        std::vector<uint8_t> part2 =
            AutotapKLineHeader(protocol, kAutotapEcuAddress[reply.ecu], reply.data.size());
        part2.insert(part2.end(), reply.data.begin(), reply.data.end());
        out += Frame({response}, part2);
    }
    return out;
}

}  // namespace sim

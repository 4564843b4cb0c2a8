/*
 * Plays a diagnostic adaptor: OnBytes cuts the link's bytes into fixed-size frames, Answer checks
 * address and sum and applies queued faults, and Request looks the command up, asks the Vehicle
 * and wraps each ECU reply in a response frame. mutex_ guards the fault queues, request log and
 * counters shared with the test's thread, while pending_ stays with the simulator thread. ISO 9141
 * and KWP commands get vehicle answers only after an initialising command, and that state lasts
 * for the object's life. Calling Answer directly bypasses the rate check, truncation and delay.
 */
#include "tests/sim/sim_t16.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace sim {
namespace {

// Indexed by EcuReply::ecu; raising kMaxEcus without adding addresses here would leave the new
// entries 0.
const uint8_t kT16EcuAddress[Vehicle::kMaxEcus] = {0x10, 0x18};
const size_t kRequestSize = 15;
const size_t kResponseSize = 14;
const size_t kUsbSize = 16;

// The bus family a send command talks on, and whether it initialises the bus first and takes
// only the first answer.
struct Command {
    uint8_t code;
    T16::Bus bus;  // kIso9141 stands for ISO 9141 and KWP alike for 0x81
    bool init;
    bool first_only;
};

const Command kCommands[] = {
    {0x01, T16::Bus::kIso9141, true, false},  {0x10, T16::Bus::kIso9141, false, false},
    {0x81, T16::Bus::kIso9141, false, true},  {0x49, T16::Bus::kJ1850Vpw, false, false},
    {0x82, T16::Bus::kJ1850Vpw, false, true}, {0x80, T16::Bus::kJ1850Pwm, false, false},
    {0x84, T16::Bus::kJ1850Pwm, false, true}, {0x85, T16::Bus::kKwpSlow, true, false},
    {0x87, T16::Bus::kKwpFast, true, false},  {0x88, T16::Bus::kKwpSlow, false, false},
    {0xA0, T16::Bus::kCan, false, false},
};

bool IsKwp(T16::Bus bus) { return bus == T16::Bus::kKwpSlow || bus == T16::Bus::kKwpFast; }

uint8_t NoResponseCode(T16::Bus bus) {
    switch (bus) {
        case T16::Bus::kJ1850Vpw:
        case T16::Bus::kJ1850Pwm: return 7;
        case T16::Bus::kIso9141: return 5;
        case T16::Bus::kCan: return 22;
        default: return 12;
    }
}

// These go to the host and are separate from the send commands: 0x88 marks a CAN answer here but
// is a KWP request in kCommands.
uint8_t ResponseCommand(T16::Bus bus) {
    switch (bus) {
        case T16::Bus::kJ1850Vpw: return 0x82;
        case T16::Bus::kJ1850Pwm: return 0x84;
        case T16::Bus::kCan: return 0x88;
        default: return 0x81;
    }
}

}  // namespace

T16::T16(Link* link, Vehicle* vehicle, const Config& config)
    : Adaptor(link), vehicle_(vehicle), config_(config) {}

// Stop is called here because the base destructor runs after T16's members and its OnBytes
// override are gone.
T16::~T16() { Stop(); }

void T16::ForceError(uint8_t code) {
    std::lock_guard<std::mutex> lock(mutex_);
    forced_.push_back(code);
}

void T16::AppendError(uint8_t code) {
    std::lock_guard<std::mutex> lock(mutex_);
    appended_.push_back(code);
}

void T16::CorruptNextSum() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++corrupt_;
}

void T16::TruncateNext(size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    truncate_.push_back(bytes);
}

void T16::SetAnswerDelay(int ms) {
    std::lock_guard<std::mutex> lock(mutex_);
    delay_ms_ = ms;
}

std::vector<std::vector<uint8_t>> T16::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<uint8_t> T16::Commands() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<uint8_t> out;
    for (const auto& r : requests_) out.push_back(r[1]);
    return out;
}

void T16::ClearRequests() {
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

size_t T16::UnheardBytes() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return unheard_;
}

bool T16::BusInitialised() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return initialised_;
}

// Covers bytes 1 to 13, leaving out the destination byte 0 and the sum byte 14; carries beyond
// eight bits are dropped.
uint8_t T16::RequestSum(const uint8_t* frame) {
    unsigned sum = 0;
    for (size_t i = 1; i <= 13; ++i) sum += frame[i];
    return static_cast<uint8_t>(sum);
}

std::vector<uint8_t> T16::ResponseFrame(uint8_t address, uint8_t command,
                                        const std::vector<uint8_t>& data, bool usb) {
    std::vector<uint8_t> frame(usb ? kUsbSize : kResponseSize, 0);
    frame[0] = address;
    frame[1] = command;
    // Data beyond 11 bytes is cut so that it cannot reach the sum at index 13; shorter data leaves
    // zeros. Command 0x83 with the single data byte 60 sums to 0x83 + 0x3C = 0xBF.
    std::copy(data.begin(), data.begin() + std::min<size_t>(data.size(), 11), frame.begin() + 2);
    unsigned sum = 0;
    for (size_t i = 1; i <= 12; ++i) sum += frame[i];
    frame[13] = static_cast<uint8_t>(sum);
    return frame;
}

std::string T16::Frame(uint8_t command, const std::vector<uint8_t>& data) const {
    std::vector<uint8_t> frame = ResponseFrame(config_.address, command, data, config_.usb);
    return std::string(frame.begin(), frame.end());
}

std::string T16::Error(uint8_t code) const {
    return Frame(0x80, {config_.version, code, config_.capabilities});
}

void T16::OnBytes(const uint8_t* data, size_t size) {
    LineSettings line;
    if (config_.baud != 0 && link()->GetLineSettings(&line) && line.baud != config_.baud) {
        pending_.clear();  // sent at another rate: not heard
        std::lock_guard<std::mutex> lock(mutex_);
        unheard_ += size;
        return;
    }
    pending_.append(reinterpret_cast<const char*>(data), size);
    const size_t frame_size = config_.usb ? kUsbSize : kRequestSize;
    // Framing is by count alone: one read may complete several frames, and a partial one waits in
    // pending_ for the next call.
    while (pending_.size() >= frame_size) {
        const std::string frame = pending_.substr(0, frame_size);
        pending_.erase(0, frame_size);
        std::string reply = Answer(reinterpret_cast<const uint8_t*>(frame.data()), frame.size());
        int delay_ms = 0;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // A silent answer does not use up a queued truncation.
            if (!reply.empty() && !truncate_.empty()) {
                reply.resize(std::min(reply.size(), truncate_.front()));
                truncate_.pop_front();
            }
            // Copied out so that the sleep below runs without the lock and does not hold up the
            // test's calls.
            delay_ms = delay_ms_;
        }
        // An adaptor that answers late.
        if (delay_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        if (!reply.empty()) Reply(reply);
    }
}

std::string T16::Answer(const uint8_t* frame, size_t size) {
    if (size < kRequestSize || frame[0] != config_.address) return std::string();
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.emplace_back(frame, frame + size);
    std::string out;
    // A bad sum is logged but leaves forced and appended errors queued. A forced error skips
    // Request, so it neither initialises the bus nor uses up an appended error.
    if (RequestSum(frame) != frame[14]) {
        out = Error(2);
    } else if (!forced_.empty()) {
        out = Error(forced_.front());
        forced_.pop_front();
    } else {
        out = Request(frame[1], frame);
        if (!appended_.empty()) {
            out += Error(appended_.front());
            appended_.pop_front();
        }
    }
    if (corrupt_ > 0 && out.size() > 13) {
        --corrupt_;
        // XOR with a non-zero value changes the first frame's sum whatever it was.
        out[13] = static_cast<char>(out[13] ^ 0x5A);
    }
    return out;
}

std::string T16::Request(uint8_t command, const uint8_t* frame) {
    if (command == 0x83) return Frame(0x83, {config_.battery});
    const Command* cmd = nullptr;
    for (const Command& c : kCommands) {
        if (c.code == command) cmd = &c;
    }
    if (cmd == nullptr) return Error(0);  // not implemented in this interface
    Bus bus = cmd->bus;
    if (command == 0x81 && IsKwp(config_.bus)) bus = config_.bus;
    // Slow and fast KWP are told apart only when initialising: 0x88 works on a fast bus, but 0x87
    // on a slow one gets error 12.
    const bool same = bus == config_.bus || (IsKwp(bus) && IsKwp(config_.bus) && !cmd->init);
    if (!same) return Error(NoResponseCode(bus));
    if (cmd->init) {
        // Set before the vehicle is asked, so the bus counts as initialised even if no ECU
        // answers.
        initialised_ = true;
    } else if ((bus == Bus::kIso9141 || IsKwp(bus)) && !initialised_) {
        return Error(NoResponseCode(bus));
    }
    const bool can = bus == Bus::kCan;
    const uint8_t count = frame[2];
    std::vector<uint8_t> request;
    if (can) {
        const uint8_t length = std::min<uint8_t>(frame[3], 7);
        request.assign(frame + 4, frame + 4 + length);
    } else if (count > 3 && count <= 11) {
        // count includes three header bytes: 5 takes frame[6] and frame[7], and the limit 11 ends
        // at frame[13], just before the sum. Any other count leaves the request empty, which ends
        // in the no-response error.
        request.assign(frame + 6, frame + 3 + count);
    }
    std::vector<EcuReply> replies = vehicle_->Answer(request, Vehicle::kAllEcus, can);
    if (replies.empty()) return Error(NoResponseCode(bus));
    if (cmd->first_only) replies.resize(1);
    std::string out;
    for (const EcuReply& reply : replies) {
        const uint8_t ecu = kT16EcuAddress[reply.ecu];
        std::vector<uint8_t> data;
        // Header and payload must fit the frame's 11 data bytes: 3 + 8, or 4 + 7 on CAN.
        size_t room = 8;
        switch (bus) {
            case Bus::kJ1850Vpw: data = {0x48, 0x6B, ecu}; break;
            case Bus::kJ1850Pwm: data = {0x41, 0x6B, ecu}; break;
            case Bus::kIso9141: data = {0x48, 0x6B, ecu}; break;
            case Bus::kCan:
                data = {0x00, 0x00, 0x07, static_cast<uint8_t>(0xE0 + (ecu == 0x10 ? 8 : 9))};
                room = 7;
                break;
            default:
                data = {static_cast<uint8_t>(0x80 | std::min<size_t>(reply.data.size(), room)),
                        0xF1, ecu};
                break;
        }
        data.insert(data.end(), reply.data.begin(),
                    reply.data.begin() + std::min(reply.data.size(), room));
        out += Frame(ResponseCommand(bus), data);
    }
    return out;
}

}  // namespace sim

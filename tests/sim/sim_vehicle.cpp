/*
 * Holds the state of a simulated car and turns J1979 request bytes into ECU replies. Setters
 * change the state, clamping or padding where the wire format needs it; Answer drops silent modes
 * and hands the request to AnswerEcu for each ECU addressed, which builds the reply itself or
 * through Mode01, Mode02, AnswerCodes or AnswerO2Tests. The setters, getters and Answer take
 * mutex_ once, and the helpers they call rely on it being held and must not lock it again. ECU 0
 * is the engine ECU and alone reports the lamp, counters, freeze frame and oxygen-sensor tests.
 */
#include "tests/sim/sim_vehicle.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

// Bit of a PID in its supported-PID bitmap (PID 01 is the most significant bit of the first of
// the four bytes after the request's PID).
void SetSupportedBit(uint8_t pid, uint8_t* bitmap) {
    // PID 0x0C gives bit 11, so byte 1 gets 0x80 >> 3 = 0x10. PID 0x20 is the last bit of its map,
    // hence the pid - 1.
    int bit = (pid - 1) % 32;
    bitmap[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
}

void Push16(int value, std::vector<uint8_t>* out) {
    // Clamping keeps an out-of-range counter from wrapping: 70000 goes out as FF FF and -5 as 00
    // 00.
    const unsigned v = static_cast<unsigned>(std::min(0xFFFF, std::max(0, value)));
    out->push_back(static_cast<uint8_t>(v >> 8));
    out->push_back(static_cast<uint8_t>(v));
}

}  // namespace

Vehicle::Vehicle() {
    // With these lists Mode 01 PID 00 answers 88 18 00 10 from the engine ECU and 80 00 00 00 from
    // the second one.
    ecus_[0].pids = {0x01, 0x05, 0x0C, 0x0D, 0x1C};
    ecus_[0].has_vin = true;
    ecus_[1].pids = {0x01};
}

void Vehicle::SetSpeed(int kmh) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The fixed speed shows only while no profile is set; it is one byte on the wire, hence 0 to
    // 255.
    speed_ = std::min(255, std::max(0, kmh));
}

void Vehicle::SetSpeedProfile(const std::vector<SpeedPoint>& corners) {
    std::lock_guard<std::mutex> lock(mutex_);
    profile_ = corners;
    // A new profile waits at time 0 until StartSpeedProfile sets the clock, even if an earlier one
    // was running.
    profile_started_ = false;
}

void Vehicle::StartSpeedProfile() {
    std::lock_guard<std::mutex> lock(mutex_);
    profile_started_ = true;
    profile_start_ = std::chrono::steady_clock::now();
}

int Vehicle::ProfileSpeedAt(double ms) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return SpeedAtLocked(ms);
}

int Vehicle::CurrentSpeed() const {
    double ms = 0.0;
    if (profile_started_) {
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                       profile_start_)
                 .count();
    }
    return SpeedAtLocked(ms);
}

int Vehicle::SpeedAtLocked(double ms) const {
    if (profile_.empty()) return speed_;
    // The last corner's speed stays in force once all corners have passed, and the first corner's
    // speed holds before it.
    double kmh = profile_.back().kmh;
    if (ms <= profile_.front().ms) {
        kmh = profile_.front().kmh;
    } else {
        for (size_t i = 1; i < profile_.size(); ++i) {
            const SpeedPoint& a = profile_[i - 1];
            const SpeedPoint& b = profile_[i];
            if (ms > b.ms) continue;
            // Linear between the corners around ms: from 0 km/h at 0 ms to 50 km/h at 1000 ms, 500
            // ms gives 25. Where two corners share a time the speed jumps: the first one's value
            // counts at that instant and the second one's just after it.
            kmh = b.ms > a.ms ? a.kmh + (b.kmh - a.kmh) * (ms - a.ms) / (b.ms - a.ms) : b.kmh;
            break;
        }
    }
    return static_cast<int>(std::min(255L, std::max(0L, std::lround(kmh))));
}

void Vehicle::SetRpm(double rpm) {
    std::lock_guard<std::mutex> lock(mutex_);
    // PID 0C sends four times the rpm in 16 bits, and 16383.75 x 4 = 65535 is the most that fits.
    rpm_ = std::min(16383.75, std::max(0.0, rpm));
}

void Vehicle::SetCoolant(int celsius) {
    std::lock_guard<std::mutex> lock(mutex_);
    // PID 05 sends the temperature plus 40 in one byte, so -40 becomes 0 and 215 becomes 255.
    coolant_ = std::min(215, std::max(-40, celsius));
}

void Vehicle::SetVin(const std::string& vin) {
    std::lock_guard<std::mutex> lock(mutex_);
    vin_ = vin;
    // Longer strings are cut and shorter ones padded, because the split VIN answer relies on
    // exactly 17 characters.
    vin_.resize(17, '0');
}

void Vehicle::SetDtcs(int ecu, const std::vector<uint16_t>& codes) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ecu >= 0 && ecu < kMaxEcus) ecus_[ecu].dtcs = codes;
}

void Vehicle::SetEcuCount(int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    ecu_count_ = std::min(kMaxEcus, std::max(1, count));
}

void Vehicle::SetPendingDtcs(int ecu, const std::vector<uint16_t>& codes) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ecu >= 0 && ecu < kMaxEcus) ecus_[ecu].pending = codes;
}

void Vehicle::SetMil(bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    mil_ = on;
}

void Vehicle::SetCounters(const Counters& counters) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces all counters, including the freeze-frame code that StoreFreezeFrame put there.
    counters_ = counters;
    std::vector<uint8_t>& pids = ecus_[0].pids;
    // With the supported-PID maps $20 and $40 that lead to them.
    for (uint8_t pid : {0x02, 0x20, 0x21, 0x30, 0x31, 0x40, 0x4D, 0x4E}) {
        if (std::find(pids.begin(), pids.end(), pid) == pids.end()) pids.push_back(pid);
    }
}

void Vehicle::SetSilentModes(const std::vector<uint8_t>& modes) {
    std::lock_guard<std::mutex> lock(mutex_);
    silent_modes_ = modes;
}

std::vector<uint16_t> Vehicle::PendingDtcs(int ecu) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ecu >= 0 && ecu < kMaxEcus ? ecus_[ecu].pending : std::vector<uint16_t>();
}

bool Vehicle::Mil() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mil_;
}

void Vehicle::SetMonitorBytes(uint8_t b, uint8_t c, uint8_t d) {
    std::lock_guard<std::mutex> lock(mutex_);
    monitors_[0] = b;
    monitors_[1] = c;
    monitors_[2] = d;
}

void Vehicle::SetSilentPids(const std::vector<uint8_t>& pids) {
    std::lock_guard<std::mutex> lock(mutex_);
    silent_pids_ = pids;
}

// Adds to the engine ECU only and takes no lock: SetO2Sensors and StoreFreezeFrame call it while
// holding mutex_, which one thread may not lock twice.
void Vehicle::AddPid(uint8_t pid) {
    std::vector<uint8_t>& pids = ecus_[0].pids;
    if (std::find(pids.begin(), pids.end(), pid) == pids.end()) pids.push_back(pid);
}

void Vehicle::SetO2Sensors(bool pid1D, uint8_t present, uint8_t fuel1, uint8_t fuel2) {
    std::lock_guard<std::mutex> lock(mutex_);
    o2_pid1D_ = pid1D;
    o2_present_ = present;
    fuel_[0] = fuel1;
    fuel_[1] = fuel2;
    std::vector<uint8_t>& pids = ecus_[0].pids;
    // Both PIDs go before the chosen one is added, so that only one of them is supported at a
    // time. The same choice decides in AnswerO2Tests how a sensor index maps to bank and sensor.
    pids.erase(std::remove_if(pids.begin(), pids.end(),
                              [](uint8_t pid) { return pid == 0x13 || pid == 0x1D; }),
               pids.end());
    AddPid(0x03);
    AddPid(pid1D ? 0x1D : 0x13);
}

void Vehicle::SetO2Test(int index, int testId, double value, double minimum, double maximum) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Sensors count from 0 but test ids from 1, hence testId - 1 below; anything outside the 8 by
    // 10 table is ignored.
    if (index < 0 || index >= 8 || testId < 1 || testId > 10) return;
    o2_tests_[index][testId - 1] = {true, value, minimum, maximum};
}

void Vehicle::StoreFreezeFrame(uint16_t dtc, const std::vector<uint8_t>& pids) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A snapshot, so later SetRpm calls or profile changes do not touch Mode 02 answers.
    // CurrentSpeed is used because Speed would lock mutex_ again.
    freeze_frame_ = {true, dtc, pids, CurrentSpeed(), rpm_, coolant_};
    // Mode 01 PID 02 reads the code from the counters, so it is stored there as well as in the
    // frame.
    counters_.freeze_frame_dtc = dtc;
    AddPid(0x02);
}

int Vehicle::Speed() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return CurrentSpeed();
}

double Vehicle::Rpm() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return rpm_;
}

int Vehicle::Coolant() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return coolant_;
}

std::string Vehicle::Vin() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return vin_;
}

std::vector<uint16_t> Vehicle::Dtcs(int ecu) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ecu >= 0 && ecu < kMaxEcus ? ecus_[ecu].dtcs : std::vector<uint16_t>();
}

int Vehicle::EcuCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ecu_count_;
}

// One lock spans all ECUs, so no setter can change the state between their replies. An empty
// result means silence: an empty request, a silent mode, or no addressed ECU with something to
// say.
std::vector<EcuReply> Vehicle::Answer(const std::vector<uint8_t>& request, int ecu, bool can) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<EcuReply> out;
    if (request.empty()) return out;
    if (std::find(silent_modes_.begin(), silent_modes_.end(), request[0]) != silent_modes_.end())
        return out;
    for (int i = 0; i < ecu_count_; ++i) {
        if (ecu == kAllEcus || ecu == i) AnswerEcu(i, request, can, &out);
    }
    return out;
}

bool Vehicle::Mode01(const Ecu& ecu, uint8_t pid, std::vector<uint8_t>* out) const {
    if (pid % 0x20 == 0) {
        // Supported PIDs pid+1 .. pid+0x20.
        uint8_t bitmap[4] = {0, 0, 0, 0};
        bool any = false;
        for (uint8_t p : ecu.pids) {
            if (p > pid && p <= pid + 0x20) {
                SetSupportedBit(p, bitmap);
                any = true;
            }
        }
        // An empty map is sent for PID 00 only; for a higher map PID the ECU gives no value.
        if (!any && pid != 0) return false;
        out->insert(out->end(), bitmap, bitmap + 4);
        return true;
    }
    if (std::find(ecu.pids.begin(), ecu.pids.end(), pid) == ecu.pids.end()) return false;
    // Checked after the map branch, so a silent PID still shows as supported but yields no value.
    if (std::find(silent_pids_.begin(), silent_pids_.end(), pid) != silent_pids_.end())
        return false;
    switch (pid) {
        case 0x01: {
            // The lamp bit is the vehicle's own: stored codes alone do not light it.
            const bool lamp = mil_ && &ecu == &ecus_[0];
            // Seven bits of count share the byte with the lamp: lamp on and two codes give 0x82,
            // and more than 127 codes still read as 127.
            uint8_t count = static_cast<uint8_t>(std::min<size_t>(ecu.dtcs.size(), 0x7F));
            out->push_back(static_cast<uint8_t>((lamp ? 0x80 : 0x00) | count));
            // Spark ignition; by default misfire, fuel and component monitors.
            out->insert(out->end(), monitors_, monitors_ + 3);
            return true;
        }
        case 0x03: out->insert(out->end(), fuel_, fuel_ + 2); return true;
        case 0x13:
        case 0x1D:
            if (&ecu != &ecus_[0]) return false;
            out->push_back(o2_present_);
            return true;
        case 0x05: out->push_back(static_cast<uint8_t>(coolant_ + 40)); return true;
        case 0x0C: {
            // 1726 rpm gives 6904 = 0x1AF8, sent as 1A F8.
            unsigned raw = static_cast<unsigned>(std::lround(rpm_ * 4.0));
            out->push_back(static_cast<uint8_t>(raw >> 8));
            out->push_back(static_cast<uint8_t>(raw));
            return true;
        }
        case 0x0D: out->push_back(static_cast<uint8_t>(CurrentSpeed())); return true;
        case 0x1C:
            out->push_back(0x01);  // OBD II as defined by CARB
            return true;
        case 0x02: Push16(counters_.freeze_frame_dtc, out); return true;
        case 0x21: Push16(counters_.mil_distance, out); return true;
        case 0x30: out->push_back(static_cast<uint8_t>(counters_.warm_ups)); return true;
        case 0x31: Push16(counters_.clear_distance, out); return true;
        case 0x4D: Push16(counters_.mil_minutes, out); return true;
        case 0x4E: Push16(counters_.clear_minutes, out); return true;
        default: return false;
    }
}

void Vehicle::AnswerCodes(int index, uint8_t reply_mode, const std::vector<uint16_t>& codes,
                          bool can, std::vector<EcuReply>* out) {
    // CAN puts a count and all codes in one reply; with no codes that is just the mode byte and
    // 00.
    if (can) {
        std::vector<uint8_t> data = {reply_mode, static_cast<uint8_t>(codes.size())};
        for (uint16_t code : codes) {
            data.push_back(static_cast<uint8_t>(code >> 8));
            data.push_back(static_cast<uint8_t>(code));
        }
        out->push_back({index, data});
        return;
    }
    size_t i = 0;
    // Outside CAN each message holds exactly three codes, filled up with zeros: four codes make
    // two messages, the second with one code and two zero pairs. The do loop still sends one
    // all-zero message when there are no codes.
    do {
        std::vector<uint8_t> data = {reply_mode};
        for (int k = 0; k < 3; ++k, ++i) {
            uint16_t code = i < codes.size() ? codes[i] : 0;
            data.push_back(static_cast<uint8_t>(code >> 8));
            data.push_back(static_cast<uint8_t>(code));
        }
        out->push_back({index, data});
    } while (i < codes.size());
}

bool Vehicle::Mode02(uint8_t pid, std::vector<uint8_t>* out) const {
    const FreezeFrame& frame = freeze_frame_;
    // PID 02 is held whatever the list says, since the frame's code is stored with it.
    auto holds = [&frame](uint8_t p) {
        return p == 0x02 || std::find(frame.pids.begin(), frame.pids.end(), p) != frame.pids.end();
    };
    if (pid == 0x00) {
        uint8_t bitmap[4] = {0, 0, 0, 0};
        SetSupportedBit(0x02, bitmap);
        for (uint8_t p : frame.pids) {
            // PID 0 is skipped because pid - 1 would be negative, and PIDs above 0x20 because they
            // would wrap into this map.
            if (p > 0 && p <= 0x20) SetSupportedBit(p, bitmap);
        }
        out->insert(out->end(), bitmap, bitmap + 4);
        return true;
    }
    if (!holds(pid)) return false;
    switch (pid) {
        case 0x02:
            out->push_back(static_cast<uint8_t>(frame.dtc >> 8));
            out->push_back(static_cast<uint8_t>(frame.dtc));
            return true;
        case 0x05: out->push_back(static_cast<uint8_t>(frame.coolant + 40)); return true;
        case 0x0C: {
            unsigned raw = static_cast<unsigned>(std::lround(frame.rpm * 4.0));
            out->push_back(static_cast<uint8_t>(raw >> 8));
            out->push_back(static_cast<uint8_t>(raw));
            return true;
        }
        case 0x0D: out->push_back(static_cast<uint8_t>(frame.speed)); return true;
        default: return false;
    }
}

void Vehicle::AnswerO2Tests(int index, const std::vector<uint8_t>& request, bool can,
                            std::vector<EcuReply>* out) const {
    const uint8_t mode = request[0];
    const uint8_t reply_mode = static_cast<uint8_t>(mode + 0x40);
    auto refuse = [&](uint8_t code) { out->push_back({index, {0x7F, mode, code}}); };
    // True for Mode 05 on CAN and for Mode 06 off it, the two refused pairings.
    if ((mode == 0x05) == can) {
        refuse(0x11);  // Mode $05 only outside CAN, Mode $06 only on it
        return;
    }
    if (mode == 0x05) {
        // 05 TID MASK: value, minimum and maximum as single bytes in the test's scale.
        if (request.size() < 3) return refuse(0x12);
        const int tid = request[1];
        int sensor = -1;
        for (int k = 0; k < 8; ++k) {
            // Matches a mask with exactly one bit set: 0x04 gives sensor 2, while 0x00 or 0x03
            // leaves -1 and is refused.
            if (request[2] == (1u << k)) sensor = k;
        }
        if (tid < 1 || tid > 10 || sensor < 0 || !o2_tests_[sensor][tid - 1].set) {
            return refuse(0x12);
        }
        const O2Test& test = o2_tests_[sensor][tid - 1];
        const double scale = tid <= 4 ? 0.005 : tid <= 6 ? 0.004 : tid <= 8 ? 0.005 : 0.04;
        auto count = [scale](double v) {
            // 0.45 V in test 1 is 0.45 / 0.005 = 90; results beyond one byte stay at 255.
            return static_cast<uint8_t>(std::min(255L, std::max(0L, std::lround(v / scale))));
        };
        out->push_back({index,
                        {reply_mode, request[1], request[2], count(test.value), count(test.minimum),
                         count(test.maximum)}});
        return;
    }
    // 06 MID: the sensor's monitor id is (bank - 1) x 4 + sensor; one 9-byte record per test,
    // volts in 0.122 mV (unit 0x0A), seconds in ms (unit 0x10).
    if (request.size() < 2) return refuse(0x12);
    std::vector<uint8_t> data = {reply_mode};
    for (int k = 0; k < 8; ++k) {
        // With PID 1D a bank has two sensors, otherwise four: index 2 is monitor id 5 in the first
        // case and 3 in the second.
        const int bank = o2_pid1D_ ? k / 2 + 1 : k / 4 + 1;
        const int sensor = o2_pid1D_ ? k % 2 + 1 : k % 4 + 1;
        if ((bank - 1) * 4 + sensor != request[1]) continue;
        for (int tid = 1; tid <= 10; ++tid) {
            const O2Test& test = o2_tests_[k][tid - 1];
            if (!test.set) continue;
            const bool volts = tid <= 4 || tid == 7 || tid == 8;
            const double scale = volts ? 0.000122 : 0.001;
            data.push_back(request[1]);
            data.push_back(static_cast<uint8_t>(tid));
            data.push_back(volts ? 0x0A : 0x10);
            for (double v : {test.value, test.minimum, test.maximum}) {
                // 0.45 V divided by 0.000122 rounds to 3689, sent as 0E 69; 0.1 s gives 100, sent
                // as 00 64.
                const long raw = std::min(0xFFFFL, std::max(0L, std::lround(v / scale)));
                data.push_back(static_cast<uint8_t>(raw >> 8));
                data.push_back(static_cast<uint8_t>(raw));
            }
        }
    }
    // Just the mode byte means that no sensor has this monitor id or that none of its tests is
    // set.
    if (data.size() == 1) return refuse(0x12);
    out->push_back({index, data});
}

void Vehicle::AnswerEcu(int index, const std::vector<uint8_t>& request, bool can,
                        std::vector<EcuReply>* out) {
    Ecu& ecu = ecus_[index];
    const uint8_t mode = request[0];
    const uint8_t reply_mode = static_cast<uint8_t>(mode + 0x40);
    switch (mode) {
        case 0x01: {
            // Several PIDs in one request are answered together, each PID followed by its value.
            std::vector<uint8_t> data = {reply_mode};
            for (size_t i = 1; i < request.size(); ++i) {
                std::vector<uint8_t> value;
                // PIDs without a value drop out of the answer, and if none is left the ECU stays
                // silent.
                if (!Mode01(ecu, request[i], &value)) continue;
                data.push_back(request[i]);
                data.insert(data.end(), value.begin(), value.end());
            }
            if (request.size() < 2 || data.size() == 1) return;
            out->push_back({index, data});
            return;
        }
        case 0x03: AnswerCodes(index, reply_mode, ecu.dtcs, can, out); return;
        case 0x07: AnswerCodes(index, reply_mode, ecu.pending, can, out); return;
        case 0x04:
            ecu.dtcs.clear();
            ecu.pending.clear();
            // Each ECU clears its own codes, but the vehicle-wide state goes with the engine ECU.
            // The PID list stays, so PIDs added by SetCounters still answer, now from default
            // counters.
            if (index == 0) {
                mil_ = false;
                counters_ = Counters();
                freeze_frame_ = FreezeFrame();
            }
            out->push_back({index, {reply_mode}});
            return;
        case 0x02: {
            // 02 PID FRAME: the engine ECU's frame 0 only.
            if (index != 0 || request.size() < 3) return;
            std::vector<uint8_t> value;
            if (!freeze_frame_.stored || request[2] != 0 || !Mode02(request[1], &value)) {
                out->push_back({index, {0x7F, mode, 0x12}});
                return;
            }
            std::vector<uint8_t> data = {reply_mode, request[1], request[2]};
            data.insert(data.end(), value.begin(), value.end());
            out->push_back({index, data});
            return;
        }
        case 0x05:
        case 0x06:
            if (index == 0) AnswerO2Tests(index, request, can, out);
            return;
        case 0x09: {
            if (request.size() < 2 || !ecu.has_vin) return;
            const uint8_t pid = request[1];
            if (pid == 0x00) {
                const uint8_t supported =
                    can ? 0x40 : 0xC0;  // PID 02, and PID 01 where the VIN is split
                out->push_back({index, {reply_mode, 0x00, supported, 0x00, 0x00, 0x00}});
            } else if (pid == 0x01 && !can) {
                out->push_back({index, {reply_mode, 0x01, 0x05}});
            } else if (pid == 0x02 && can) {
                std::vector<uint8_t> data = {reply_mode, 0x02, 0x01};
                data.insert(data.end(), vin_.begin(), vin_.end());
                out->push_back({index, data});
            } else if (pid == 0x02) {
                // Five messages numbered 1-5 of four bytes each; the first is padded with three zeros.
                std::string padded = std::string(3, '\0') + vin_;
                for (int n = 0; n < 5; ++n) {
                    std::vector<uint8_t> data = {reply_mode, 0x02, static_cast<uint8_t>(n + 1)};
                    // Three zeros and 17 characters make 20 bytes, so the fifth slice ends exactly
                    // at the string's end. Message 1 is 49 02 01 00 00 00 and the first VIN
                    // character.
                    data.insert(data.end(), padded.begin() + 4 * n, padded.begin() + 4 * n + 4);
                    out->push_back({index, data});
                }
            }
            return;
        }
        default:
            // Service not supported, from the engine ECU only.
            if (index == 0) out->push_back({index, {0x7F, mode, 0x11}});
            return;
    }
}

}  // namespace sim

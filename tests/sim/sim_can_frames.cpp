/*
 * Builds the eight-byte CAN frames and the answer identifier with which a simulated adaptor passes
 * on one ECU's reply.
 */
#include "tests/sim/sim_can_frames.h"

#include <algorithm>

namespace sim {

std::vector<std::vector<uint8_t>> IsoTpFrames(const std::vector<uint8_t>& data) {
    std::vector<std::vector<uint8_t>> frames;
    if (data.size() <= 7) {
        std::vector<uint8_t> f = {static_cast<uint8_t>(data.size())};
        f.insert(f.end(), data.begin(), data.end());
        f.resize(8, 0x00);
        frames.push_back(f);
        return frames;
    }
    // The 12-bit length spans both bytes: ten data bytes give 10 0A and six bytes, then 21, four
    // bytes and three zeros.
    std::vector<uint8_t> f = {static_cast<uint8_t>(0x10 | ((data.size() >> 8) & 0x0F)),
                              static_cast<uint8_t>(data.size())};
    f.insert(f.end(), data.begin(), data.begin() + 6);
    frames.push_back(f);
    uint8_t sequence = 1;
    for (size_t pos = 6; pos < data.size(); pos += 7) {
        // The sequence starts at 1 and goes from 0x2F back to 0x20.
        std::vector<uint8_t> c = {static_cast<uint8_t>(0x20 | (sequence++ & 0x0F))};
        c.insert(c.end(), data.begin() + pos, data.begin() + std::min(data.size(), pos + 7));
        c.resize(8, 0x00);
        frames.push_back(c);
    }
    return frames;
}

std::vector<uint8_t> CanAnswerId(int ecu, bool extended) {
    const uint8_t address = ecu == 0 ? 0x10 : 0x18;
    if (extended) return {0x18, 0xDA, 0xF1, address};
    return {0x07, static_cast<uint8_t>(0xE8 + ecu)};
}

}  // namespace sim

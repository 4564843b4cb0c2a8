// ISO 15765-2 framing of one ECU answer for simulated adaptors that pass CAN frames one by one:
// a single frame, or a first frame and its consecutive frames, each 8 bytes (PCI byte first,
// padded with zeros).
#ifndef ORV_TESTS_SIM_SIM_CAN_FRAMES_H
#define ORV_TESTS_SIM_SIM_CAN_FRAMES_H

#include <cstdint>
#include <vector>

namespace sim {

std::vector<std::vector<uint8_t>> IsoTpFrames(const std::vector<uint8_t>& data);

// The identifier of an ECU's answer: 07 E8+n on 11-bit CAN, 18 DA F1 address on 29-bit CAN.
std::vector<uint8_t> CanAnswerId(int ecu, bool extended);

}  // namespace sim

#endif  // ORV_TESTS_SIM_SIM_CAN_FRAMES_H

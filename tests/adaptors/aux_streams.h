// Byte streams of the auxiliary-input devices, built field by field as each device sends them,
// and a wait that runs an input's worker until a condition holds. Header only, so that the
// engine's and the auxiliary PIDs' tests use the same streams.
#ifndef ORV_TESTS_ADAPTORS_AUX_STREAMS_H
#define ORV_TESTS_ADAPTORS_AUX_STREAMS_H

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "adaptors/aux/aux_input.h"
#include "tests/base/wait_until.h"

namespace aux_test {

typedef std::vector<uint8_t> Bytes;

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

inline Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A Zeitronix frame: 00 01 02, AFR x 10, EGT, RPM timer, manifold word, throttle, user input;
// the two unused bytes are not 0 so that they never look like a frame start.
inline Bytes ZeitronixFrame(uint8_t afr, uint16_t egt, uint16_t timer, uint16_t manifold,
                            uint8_t throttle, uint8_t user) {
    return {0x00,
            0x01,
            0x02,
            afr,
            static_cast<uint8_t>(egt & 0xFF),
            static_cast<uint8_t>(egt >> 8),
            static_cast<uint8_t>(timer & 0xFF),
            static_cast<uint8_t>(timer >> 8),
            static_cast<uint8_t>(manifold & 0xFF),
            static_cast<uint8_t>(manifold >> 8),
            throttle,
            user,
            0x33,
            0x44};
}

struct RavkoReading {
    uint16_t address;
    uint8_t instance;
    uint16_t value;
};

// A RAVKO frame: start byte 0x80, five 6-bit bytes per reading, stop byte 0x40.
inline Bytes RavkoFrame(const std::vector<RavkoReading>& readings) {
    Bytes out{0x80};
    for (const RavkoReading& r : readings) {
        out.push_back(static_cast<uint8_t>((r.address >> 6) & 0x3F));
        out.push_back(static_cast<uint8_t>(r.address & 0x3F));
        out.push_back(static_cast<uint8_t>(r.instance & 0x3F));
        out.push_back(static_cast<uint8_t>((r.value >> 6) & 0x3F));
        out.push_back(static_cast<uint8_t>(r.value & 0x3F));
    }
    out.push_back(0x40);
    return out;
}

// A TechEdge frame of `length` bytes (12 for type 1.5, 28 for 2.0): header 5A A5, the words
// given (word n = bytes n-1 and n, big-endian), filler 0x01, and a last byte that makes the
// sum 0xFF.
inline Bytes TechEdgeFrame(size_t length, const std::vector<std::pair<uint32_t, uint16_t>>& words) {
    Bytes out(length, 0x01);
    out[0] = 0x5A;
    out[1] = 0xA5;
    for (const auto& w : words) {
        out[w.first - 1] = static_cast<uint8_t>(w.second >> 8);
        out[w.first] = static_cast<uint8_t>(w.second & 0xFF);
    }
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < length; ++i) sum += out[i];
    out[length - 1] = static_cast<uint8_t>(0xFF - (sum & 0xFF));
    return out;
}

inline Bytes Words(const std::vector<uint16_t>& words) {
    Bytes out;
    for (uint16_t w : words) {
        out.push_back(static_cast<uint8_t>(w >> 8));
        out.push_back(static_cast<uint8_t>(w & 0xFF));
    }
    return out;
}

// Runs the worker until the condition holds or the tests' deadline has passed (a bound for a
// stalled test, not a timing check); true when it held.
inline bool RunUntil(ObdiiAuxInput* input, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + testwait::kDeadline;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return done();
        input->Worker();
    }
    return true;
}

}  // namespace aux_test

#endif

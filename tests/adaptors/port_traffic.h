// A data port's traffic in tests. What a driver's data port wrote, read from the port's trace
// (log level 9): a test compares it with what the simulator has handled, so that "nothing more
// was sent" is checked once every byte that went out has been taken in, not after a pause. And
// what came in, read until it is all there.
#ifndef ORV_TESTS_ADAPTORS_PORT_TRAFFIC_H
#define ORV_TESTS_ADAPTORS_PORT_TRAFFIC_H

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "adaptors/ports/data_port.h"
#include "tests/base/wait_until.h"
#include "tests/engine/core/log_capture.h"

namespace port_traffic {

// Bytes traced as sent: one for each "<port>: SENT: 0x.." line, the count of each
// "<port>: SENT: BUF: ... [..] N bytes total" line.
inline size_t SentBytes(const LogCapture& log) {
    size_t total = 0;
    for (const LogLine& line : log.Lines()) {
        const std::string& text = line.text;
        if (text.find(": SENT: BUF:") != std::string::npos) {
            const size_t tail = text.rfind("] ");
            unsigned count = 0;
            if (tail != std::string::npos &&
                std::sscanf(text.c_str() + tail, "] %u bytes total", &count) == 1) {
                total += count;
            }
        } else if (text.find(": SENT: 0x") != std::string::npos) {
            ++total;
        }
    }
    return total;
}

// Reads the port byte by byte until `expected` bytes came (or the tests' deadline passed).
inline std::string PortRead(ObdiiDataPort* port, size_t expected) {
    std::string got;
    testwait::WaitUntil([&] {
        uint8_t b;
        if (port->ReadByte(&b)) got += static_cast<char>(b);
        return got.size() >= expected;
    });
    return got;
}

}  // namespace port_traffic

#endif

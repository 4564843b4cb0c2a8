/*
 * Filters and formats diagnostic text and hands it to the installed callbacks. ObdiiLog is gated
 * by a level and ObdiiTrace by an on/off switch; both test their gate first, then the callback,
 * and format last, so a suppressed line costs little. ObdiiHexDump builds its rows itself and
 * sends each through ObdiiLog. The four settings are independent atomics, so changing two of them
 * is not one step for a thread that is logging.
 */
#include "engine/core/obdii_log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "base/base_string.h"

namespace {

// Plain words shared between the GUI thread (switches) and the worker (lines): atomics with
// relaxed order, so reading them costs what a plain load costs.
std::atomic<uint8_t> gLogLevel{0};
std::atomic<bool> gTraceEnabled{false};
std::atomic<ObdiiLogCallback> gLogCallback{nullptr};
std::atomic<ObdiiTraceCallback> gTraceCallback{nullptr};

inline bool LevelPasses(uint32_t level) {
    // Only the low byte counts: level 0x101 is judged as 1, while the callback still receives the
    // full value.
    return static_cast<uint8_t>(level) <= gLogLevel.load(std::memory_order_relaxed);
}

}  // namespace

void ObdiiLog(uint32_t level, const char* format, ...) {
    if (!LevelPasses(level)) return;
    // The pointer is loaded once into a local, so the null test and the call use the same value
    // even if another thread replaces the callback in between.
    ObdiiLogCallback callback = gLogCallback.load(std::memory_order_relaxed);
    if (callback == nullptr || format == nullptr) return;
    BaseString text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    // The text belongs to the local string and is gone after the return, so a callback that needs
    // it later must copy it.
    callback(level, text.c_str());
}

void ObdiiTrace(const char* format, ...) {
    if (!gTraceEnabled.load(std::memory_order_relaxed)) return;
    ObdiiTraceCallback callback = gTraceCallback.load(std::memory_order_relaxed);
    if (callback == nullptr || format == nullptr) return;
    BaseString text;
    va_list args;
    va_start(args, format);
    text.FormatV(format, args);
    va_end(args);
    callback(text.c_str());
}

void ObdiiSetLogCallback(ObdiiLogCallback callback) {
    gLogCallback.store(callback, std::memory_order_relaxed);
}

void ObdiiSetTraceCallback(ObdiiTraceCallback callback) {
    gTraceCallback.store(callback, std::memory_order_relaxed);
}

void ObdiiSetLogLevel(uint8_t level) { gLogLevel.store(level, std::memory_order_relaxed); }

uint8_t ObdiiGetLogLevel() { return gLogLevel.load(std::memory_order_relaxed); }

void ObdiiEnableTrace(bool on) { gTraceEnabled.store(on, std::memory_order_relaxed); }

bool ObdiiIsTraceEnabled() { return gTraceEnabled.load(std::memory_order_relaxed); }

void ObdiiHexDump(uint32_t level, const ByteArray& bytes) {
    const uint32_t count = bytes.Count();
    // Testing the level here as well spares building rows that ObdiiLog would drop.
    if (count == 0 || !LevelPasses(level)) return;
    const uint8_t* data = bytes.ItemPtr(0);
    // Up to 10 offset characters, 16 x 3 hex columns, 16 character columns and the terminator.
    char line[10 + 48 + 16 + 1];
    for (uint32_t offset = 0; offset < count; offset += 16) {
        // A 32-bit offset gives at most 8 hex digits plus ": ", so the 11 bytes hold it with its
        // terminator and the returned length never runs past the text. Offset 16 gives "0010: ".
        char* p = line + std::snprintf(line, 11, "%04X: ", static_cast<unsigned>(offset));
        for (uint32_t i = 0; i < 16; ++i) {
            if (offset + i < count) {
                static const char kHex[] = "0123456789ABCDEF";
                uint8_t b = data[offset + i];
                *p++ = kHex[b >> 4];
                *p++ = kHex[b & 0x0F];
                *p++ = ' ';
            } else {
                *p++ = ' ';
                *p++ = ' ';
                *p++ = ' ';
            }
        }
        for (uint32_t i = 0; i < 16; ++i) {
            if (offset + i >= count) {
                *p++ = ' ';
            } else {
                uint8_t b = data[offset + i];
                *p++ = (b < 0x20 || b >= 0x80) ? '.' : static_cast<char>(b);
            }
        }
        *p = '\0';
        // The row is passed as an argument, not as the format, because its character column may
        // contain a percent sign.
        ObdiiLog(level, "%s\n", line);
    }
}

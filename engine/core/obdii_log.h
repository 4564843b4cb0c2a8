#ifndef ORV_ENGINE_CORE_OBDII_LOG_H
#define ORV_ENGINE_CORE_OBDII_LOG_H

#include <cstdint>

#include "base/arrays.h"
#include "base/base_string.h"

// The engine's two diagnostic channels. Both end in callbacks that the shell installs; the
// engine keeps no log file. A line of level L is written when the low byte of L is not greater
// than the log level; it is formatted only then, and only when a callback is installed.
//
// The switches may be changed by the GUI thread while the worker writes lines; a line may then be
// judged against the old or the new setting.

// Levels in use: 0 always passes, 1 errors and warnings, 3 progress, 5 link detail,
// 7 function entry, 9 everything.
typedef void (*ObdiiLogCallback)(uint32_t level, const char* text);
typedef void (*ObdiiTraceCallback)(const char* text);

void ObdiiLog(uint32_t level, const char* format, ...) ORV_PRINTF_FORMAT(2, 3);
// Written only while tracing is on; the arguments are not formatted otherwise.
void ObdiiTrace(const char* format, ...) ORV_PRINTF_FORMAT(1, 2);

void ObdiiSetLogCallback(ObdiiLogCallback callback);
void ObdiiSetTraceCallback(ObdiiTraceCallback callback);
void ObdiiSetLogLevel(uint8_t level);
uint8_t ObdiiGetLogLevel();
void ObdiiEnableTrace(bool on);
bool ObdiiIsTraceEnabled();

// Logs the bytes at the given level in lines of 16: the offset, the bytes in hex and the bytes
// as characters ("." for control and non-ASCII bytes). Nothing for an empty buffer.
void ObdiiHexDump(uint32_t level, const ByteArray& bytes);

#endif

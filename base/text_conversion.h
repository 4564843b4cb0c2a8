// Conversions between the narrow set, UTF-8, UTF-16 and Latin-1, and between numbers and text.
//
// The narrow ("ANSI") set is UTF-8, so the ANSI<->UTF-8 converters pass bytes through and
// WideToAnsi is UTF-16 to UTF-8. Every converter empties its output first; a null or empty
// input gives an empty output. A maximum count limits the input units read (bytes, or UTF-16
// code units); -1 means no limit. Numbers are written and read the same way in every locale.
#ifndef ORV_BASE_TEXT_CONVERSION_H
#define ORV_BASE_TEXT_CONVERSION_H

#include <cstdint>

#include "base/base_string.h"

// Narrow text <-> UTF-8.
void AnsiToUtf8(const BaseString& in, BaseString& out);
BaseString AnsiToUtf8String(const BaseString& in);
void Utf8ToAnsi(const BaseString& in, BaseString& out);
BaseString Utf8ToAnsiString(const BaseString& in);
void AnsiToUtf8Core(const char* text, BaseString& out, int32_t max);
void Utf8ToAnsiCore(const char* text, BaseString& out, int32_t max);

// UTF-16 <-> UTF-8. A surrogate pair becomes one four-byte sequence and a four-byte sequence
// becomes a surrogate pair; an unpaired surrogate is written as its own three-byte form.
void WideToUtf8(const char16_t* text, BaseString& out, int32_t max);
void Utf8ToWide(const char* text, WideString& out, int32_t max);
void WideToAnsi(const char16_t* text, BaseString& out, int32_t max);
BaseString WideToAnsiString(const WideString& in);

// Latin-1 <-> UTF-8: a byte is the code point of the same value; decoding keeps the low 8 bits
// of each code point.
void Latin1ToUtf8(const char* bytes, BaseString& out, int32_t max);
void Utf8ToLatin1(const char* text, BaseString& out, int32_t max);

// Decimal text to double: optional white space and sign, digits with at most one '.', an
// optional exponent. Stops at the first character it cannot use; *end (when given) is the
// character after the last one used, or text itself when no digit was read.
double TextToDouble(const char* text, const char** end);
double TextToDoubleAlias(const char* text);

// Writes value with exactly six decimals (rounded) when its fraction is not zero, and with no
// decimals otherwise; "Inf" for an infinity, "NaN" for a NaN (both answer false). False with
// nothing written for a null buffer or a size below 4. The text never exceeds size bytes,
// terminator included.
bool DoubleToText(char* buffer, int32_t size, double value);

// Optional white space and sign, then decimal digits; wraps around modulo 2^64.
int64_t TextToInt64(const char* text);
int64_t TextToInt64Alias(const char* text);

// Integer writers: the caller provides room for the longest result (65 bytes for radix 2).
// Digits above 9 are lower-case letters. Only radix 10 writes a sign.
char* UInt64ToText(uint64_t value, char* buffer, int radix);
char* Int64ToText(int64_t value, char* buffer, int radix);
char* UInt32ToText(uint32_t value, char* buffer, int radix);
char* Int64ToTextCore(uint64_t value, char* buffer, int radix, bool negative);

// 0-9 for '0'-'9', else -1.
int DecimalDigitValue(char c);

#endif

// Text modes and text conversion of the XML layer.
//
// Inside a document all text is UTF-8; callers pass and receive text in one of four modes.
// Mode 2 passes UTF-16 strings (char16_t, zero-terminated) through the same char pointer
// parameters. Any other mode makes every conversion yield a null pointer.
//
// XmlToUtf8 and XmlFromUtf8 are the conversions of the free XML functions (mode 1, ANSI). Each
// thread converts into buffers of its own, kept in one global ThreadBufferTable, so a text
// they return stays valid until the same thread's next conversion, whatever other threads do.
#ifndef ORV_BASE_XML_XML_TEXT_H
#define ORV_BASE_XML_XML_TEXT_H

#include <cstdint>

#include "base/base_string.h"

enum XmlTextMode : int32_t {
    kXmlTextLatin1 = 0,  // each byte is one code point
    kXmlTextAnsi = 1,    // the narrow set (UTF-8 on this platform)
    kXmlTextUtf16 = 2,   // char16_t strings behind char pointers
    kXmlTextUtf8 = 3,    // no conversion
};

// The text mode of the free XML functions.
constexpr int32_t kXmlHelperTextMode = kXmlTextAnsi;

// An empty text valid in every mode (two zero bytes, so also an empty UTF-16 string).
extern const char kXmlEmptyText[2];

// Converts a caller's text to UTF-8 into buffer and returns buffer's text; mode 3 returns the
// text itself. Null for a null text or an unknown mode.
const char* XmlConvertToUtf8(int32_t mode, const char* text, BaseString& buffer);
// Converts UTF-8 to the mode into buffer (modes 0, 1) or wide (mode 2) and returns that text;
// mode 3 returns utf8 itself. Null for a null text or an unknown mode.
const char* XmlConvertFromUtf8(int32_t mode, const char* utf8, BaseString& buffer,
                               WideString& wide);

// The calling thread's conversions (mode 1) into its input or output buffer.
const char* XmlToUtf8(const char* text);
const char* XmlFromUtf8(const char* utf8);

#endif
